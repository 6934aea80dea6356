// The account a bank file names, read from each layout (real files and small
// ones written for a case), and the registered account it is.

#include "PipelineTestSupport.h"
#include "import/FileAccount.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

// Q_DECLARE_METATYPE registers these types so QTest data columns and QFETCH can carry them,
// including the std::optional wrappers that matched_data uses for "nothing named" and "any
// company".
Q_DECLARE_METATYPE(import::Layout)
Q_DECLARE_METATYPE(import::FileAccountMatch::Kind)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<import::NamedAccount>)

namespace {

// "bank|agency-digit|account-digit|run together", or "nenhuma".
QString described(const std::optional<NamedAccount> &a)
{
    // An empty optional prints as "nenhuma", so a row can expect "the file names no account" with
    // one string.
    if (!a)
        return QStringLiteral("nenhuma");
    // Four fields joined by '|': bank code, agency with its digit, account with its digit, then
    // the run-together identifier. An empty part leaves two bars side by side, so
    // "237||34545|34545" means no agency was read. The expected strings show a digit after a
    // hyphen, and no hyphen when there is no digit.
    return QStringList{a->codigoBanco, withDigit(a->codigoAgencia, a->digitoAgencia),
                       withDigit(a->contaCorrente, a->digitoConta), a->agencyAndAccount}
        .join(u'|');
}

QByteArray sample(const QString &relative)
{
    // Paths are relative to the shared samples directory. qFatal stops the whole run rather than
    // failing one row, so each file listed in namedInSamples_data must exist whenever
    // samplesPath() is not empty.
    QFile file(QDir(testsupport::samplesPath()).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read sample %s", qPrintable(relative));
    return file.readAll();
}

// A CNAB-240 file whose file header carries `fields` at 53 to 71 (agency,
// digit, account, digit as the bank writes them) over a line of demo account 2.
QByteArray cnabWithHeader(const QString &banco, const QString &fields)
{
    // Starts from cnabFile's bank-237 file with one debit line of 100. The header's bank code and
    // account fields are then overwritten in place, so the lot header keeps naming the demo
    // account.
    QByteArray file =
        cnabFile(Cnab::Bank237, {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
    // Bytes 0 to 2 hold the bank code. The callers pass three characters, so the record keeps its
    // length.
    file.replace(0, 3, banco.toLatin1());
    // Offset 52 is position 53 in the layout's 1-based numbering. The 19 characters the callers
    // pass cover 53 to 71: agency (5), agency digit (1), account (12) and account digit (1).
    file.replace(52, fields.size(), fields.toLatin1());
    return file;
}

// Each part not passed stays an empty string. An empty bank, agency or digit is how matched_data
// says the file did not name that part.
NamedAccount named(const char *banco, const char *agencia, const char *conta, const char *digito = "",
                   const char *digitoAgencia = "", const char *runTogether = "")
{
    NamedAccount a;
    a.codigoBanco = QString::fromLatin1(banco);
    a.codigoAgencia = QString::fromLatin1(agencia);
    a.contaCorrente = QString::fromLatin1(conta);
    a.digitoConta = QString::fromLatin1(digito);
    a.digitoAgencia = QString::fromLatin1(digitoAgencia);
    a.agencyAndAccount = QString::fromLatin1(runTogether);
    return a;
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the slot of the
// same name.
class TestFileAccount : public QObject
{
    Q_OBJECT

private slots:
    void namedInSamples_data();
    void namedInSamples();
    void namedInFixtures_data();
    void namedInFixtures();
    void matched_data();
    void matched();
    void sampleFileMatchesItsRegisteredAccount();

private:
    // Returns the demo database plus one extra account, which matched and
    // sampleFileMatchesItsRegisteredAccount rely on.
    std::unique_ptr<testsupport::TestDatabase> openDemo();
};

void TestFileAccount::namedInSamples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("expected");

    // The data tag is the file path, so a failing row names the sample it read.
    auto row = [](const char *file, Layout layout, const char *expected) {
        QTest::addRow("%s", file) << QString::fromLatin1(file) << layout << QString::fromUtf8(expected);
    };
    const auto cnab = Layout::Febraban;
    const auto ofx = Layout::Ofx;
    // Itaú writes the agency's digit at 58 and the account's at 72, where
    // the layout keeps the agency-and-account digit: the account has none.
    row("cnab240/itau341_autogeral_BL21053B.RET", cnab, "341|278-2|92471|");
    // A second return file from the same agency, naming another account.
    row("cnab240/itau341_autogeral_BL22053A.RET", cnab, "341|278-2|90749|");
    // Same agency and account under two bank codes: the expected values differ only in the first
    // field, and here both digits are read.
    row("cnab240/synthetic_marcodpt_conciliacao_bb.txt", cnab, "1|679-9|2726711-0|");
    row("cnab240/synthetic_marcodpt_conciliacao_santander.txt", cnab, "33|679-9|2726711-0|");
    // Not statements: a 400-character layout, and a collection return whose
    // header leaves the account zero-filled.
    row("cnab240/negative_cnab400_synthetic_marcodpt_retorno_cobranca_itau.txt", cnab, "nenhuma");
    // The collection return names no account, so the reading must return an empty optional rather
    // than an all-zero account.
    row("cnab240/negative_cobranca_bb001_dattos_IEDCBR_181227_STY_001_2814485_001235.ret", cnab, "nenhuma");
    // OFX names no agency here, so the second field is empty. An identifier with a hyphen keeps
    // its digit and leaves the run-together field empty.
    row("ofx/bb001_annacruz_bb.ofx", ofx, "1||12345-6|");
    // An identifier of digits only is read as the account and also kept whole as the run-together
    // identifier.
    row("ofx/bradesco237_annacruz_bradesco.ofx", ofx, "237||34545|34545");
    row("ofx/santander033_adelarcubs_extrato_santander.ofx", ofx, "33||1234123412342134|1234123412342134");
    // No BANKID: the bank is not said.
    row("ofx/nubank260_cc_ofxtools_br_nubank_cc.ofx", ofx, "||11111111-UUID-UUID-UUID-111111111111|");
    // An identifier that is no number names nothing the import could use.
    row("ofx/us_ofxparse_checking.ofx", ofx, "nenhuma");
    // A malformed OFX sample must yield no account rather than a failure.
    row("ofx/negative_libofx_heap-buffer-overflow-1.ofx", ofx, "nenhuma");
    // A CNAB file read as OFX says nothing.
    row("cnab240/itau341_autogeral_BL21053B.RET", ofx, "nenhuma");
}

void TestFileAccount::namedInSamples()
{
    // The sample files are optional, so without them the test is skipped instead of calling qFatal
    // in sample().
    if (testsupport::samplesPath().isEmpty())
        QSKIP("the shared sample files are not present");
    QFETCH(QString, file);
    QFETCH(Layout, layout);
    QFETCH(QString, expected);
    // Compares through described, so one string checks every part of the reading at once.
    QCOMPARE(described(namedAccount(sample(file), layout)), expected);
}

void TestFileAccount::namedInFixtures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("expected");

    // The test files leave the file header blank: the lot header names it.
    QTest::addRow("cnab lot header") << cnabFile(Cnab::Bank237,
                                                 {cnabLine(kDay1, 100, 'D', QStringLiteral("X"), QStringLiteral("1"))})
                                     << Layout::Febraban << QStringLiteral("237|1234-5|123456-7|");
    // Once the file header is filled, its account is taken over the lot header's 237 one. Leading
    // zeros are dropped ("00912" gives 912, "000000098765" gives 98765), and blank digits give no
    // digit.
    QTest::addRow("cnab file header first")
        << cnabWithHeader(QStringLiteral("341"), QStringLiteral("00912 000000098765 ")) << Layout::Febraban
        << QStringLiteral("341|912|98765|");
    // A letter in the account field rejects the file header. The reading then falls back to the
    // lot header and gives the same result as the "cnab lot header" row.
    QTest::addRow("cnab header with letters in the account")
        << cnabWithHeader(QStringLiteral("341"), QStringLiteral("00912 0000000A8765 ")) << Layout::Febraban
        << QStringLiteral("237|1234-5|123456-7|");
    // A single blank record has the right length but no lot header to fall back on.
    QTest::addRow("cnab without lot header") << QByteArray(240, ' ') << Layout::Febraban << QStringLiteral("nenhuma");
    // A 10-byte line is not a 240-character record, so the file is not read as CNAB-240 at all.
    QTest::addRow("cnab lines of another length")
        << QByteArray("34100000\r\n") << Layout::Febraban << QStringLiteral("nenhuma");

    // t sets no conta, so txtFile's default account is used. The expected strings show it read as
    // 341, 912-0 and 98765-4.
    TxtLine t;
    t.day = kDay1;
    t.valor = 100;
    t.categoria = QStringLiteral("200");
    t.historico = QStringLiteral("DEP");
    // Two movements of the same account name that account.
    QTest::addRow("txt movements") << txtFile({t, t}) << Layout::Txt << QStringLiteral("341|912-0|98765-4|");
    TxtLine other = t;
    // Only the second line's account changes, so the file names two accounts and the reading gives
    // none rather than picking one.
    other.conta = QStringLiteral("0000000000000012345");
    QTest::addRow("txt of two accounts") << txtFile({t, other}) << Layout::Txt << QStringLiteral("nenhuma");
    // With no movement lines, nothing in the file names an account.
    QTest::addRow("txt balance only") << txtFile({}) << Layout::Txt << QStringLiteral("nenhuma");

    // One debit transaction is shared by every OFX row, so only the bank and ACCTID differ between
    // them.
    const QList<OfxTransaction> one{{QStringLiteral("DEBIT"), kDay1, QStringLiteral("-1.00"), QStringLiteral("1"),
                                     QString(), QStringLiteral("TARIFA")}};
    // The bank "0341" reads back as 341, with its leading zero dropped.
    QByteArray branch = ofxFile(QStringLiteral("0341"), QStringLiteral("98765-4"), one);
    // Inserts a BRANCHID element just before ACCTID. The branch "0912" becomes agency 912 with no
    // digit, while the account keeps "98765-4" and no run-together value.
    branch.replace("<ACCTID>", "<BRANCHID>0912</BRANCHID>\r\n<ACCTID>");
    QTest::addRow("ofx with branch") << branch << Layout::Ofx << QStringLiteral("341|912|98765-4|");
    // For "3064/45678" the part after the slash becomes the account and the part before it fills
    // the last field, with no agency field set.
    QTest::addRow("ofx with slash") << ofxFile(QStringLiteral("1"), QStringLiteral("3064/45678"), one) << Layout::Ofx
                                    << QStringLiteral("1||45678|3064");
    // The import takes the last account a file names.
    QTest::addRow("ofx of two statements") << ofxFile(QStringLiteral("1"), QStringLiteral("45678-9"), one) + "\r\n" +
                                                  ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), one)
                                           << Layout::Ofx << QStringLiteral("237||123456-7|");
    // Lowering the ACCTID opening tag must not hide the account: tag names are matched without
    // regard to case.
    QByteArray lowerCase = ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), one);
    lowerCase.replace("<ACCTID>", "<acctid>");
    QTest::addRow("ofx with a lower-case tag") << lowerCase << Layout::Ofx << QStringLiteral("237||123456-7|");
    // An empty ACCTID names nothing, even though a bank is given.
    QTest::addRow("ofx without account") << ofxFile(QStringLiteral("1"), QString(), one) << Layout::Ofx
                                         << QStringLiteral("nenhuma");
}

void TestFileAccount::namedInFixtures()
{
    QFETCH(QByteArray, file);
    QFETCH(Layout, layout);
    QFETCH(QString, expected);
    // Same check as namedInSamples, but on bytes built in memory, so no skip is needed.
    QCOMPARE(described(namedAccount(file, layout)), expected);
}

std::unique_ptr<testsupport::TestDatabase> TestFileAccount::openDemo()
{
    // Returned as-is when the database is not Ready, so the caller's ORVIK_REQUIRE_DATABASE
    // handles it before any insert runs.
    auto db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    if (db->status() != testsupport::TestDatabase::Status::Ready)
        return db;
    // Account 98765 again, at a Banco do Brasil agency and without a digit:
    // only bank and agency tell it from Itaú's 98765-4.
    db->connection().execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE\n"
                       " (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME, ATIVA,\n"
                       "  CODIGO_EMPRESA)\n"
                       "VALUES (7, 1, 98765, NULL, 'BB Reserva', 'S', 2)"));
    // The caller owns the database. Every call builds a fresh one, so one row's inserts never
    // reach another row.
    return db;
}

void TestFileAccount::matched_data()
{
    using Kind = FileAccountMatch::Kind;
    // An optional, so the "none named" row can pass std::nullopt. The company column is optional
    // too, and empty means any company.
    QTest::addColumn<std::optional<NamedAccount>>("file");
    QTest::addColumn<std::optional<qint64>>("company");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<qint64>("account");
    QTest::addColumn<QString>("label");

    // An empty optional: the match is not limited to any company.
    const std::optional<qint64> any;
    // account 0 and an empty label are the defaults for rows expected to match no single account.
    auto row = [&](const char *name, std::optional<NamedAccount> file, std::optional<qint64> company, Kind kind,
                   qint64 account = 0, const char *label = "") {
        QTest::addRow("%s", name) << file << company << kind << account << QString::fromUtf8(label);
    };
    row("none named", std::nullopt, any, Kind::NoneNamed);
    // Every part given matches demo account 2. The label reads "agency-digit / account-digit
    // (name)".
    row("all of it", named("237", "1234", "123456", "7", "5"), any, Kind::One, 2,
        "1234-5 / 123456-7 (Bradesco Cobrança)");
    // Digits the file leaves empty do not prevent the match.
    row("no digits", named("237", "1234", "123456"), any, Kind::One, 2, "1234-5 / 123456-7 (Bradesco Cobrança)");
    // Account 2 belongs to company 1, as the company check in matched expects.
    row("of the company", named("237", "1234", "123456"), 1, Kind::One, 2, "1234-5 / 123456-7 (Bradesco Cobrança)");
    // Limiting the match to company 2 drops account 2, leaving nothing.
    row("of another company", named("237", "1234", "123456"), 2, Kind::NotRegistered);
    // A digit that is given and differs rules the account out, unlike an empty one.
    row("other account digit", named("237", "1234", "123456", "8"), any, Kind::NotRegistered);
    row("other agency digit", named("237", "1234", "123456", "7", "9"), any, Kind::NotRegistered);
    row("other agency", named("237", "1235", "123456"), any, Kind::NotRegistered);
    row("other bank", named("341", "1234", "123456"), any, Kind::NotRegistered);
    // Expects no match for 654321-0.
    row("closed account", named("237", "1234", "654321", "0"), any, Kind::NotRegistered);
    // 98765 is Itaú's 98765-4 and BB's 98765 without digit.
    row("number alone", named("", "", "98765"), any, Kind::Several);
    // Account 7 was registered with a NULL digit, so the file's digit 4 does not rule it out, and
    // both accounts remain.
    row("digit the other has not", named("", "", "98765", "4"), any, Kind::Several);
    // Bank 341 leaves only account 3.
    row("told apart by bank", named("341", "", "98765", "4"), any, Kind::One, 3,
        "912 / 98765-4 (Itaú Filial Campinas)");
    // Agency 3064 leaves only account 7. The label shows the agency digit 3 from the registration,
    // although the file gave none.
    row("told apart by agency", named("", "3064", "98765"), any, Kind::One, 7, "3064-3 / 98765 (BB Reserva)");
    // Accounts 3 and 7 belong to company 2, so limiting to company 1 leaves none.
    row("told apart by company", named("", "", "98765"), 1, Kind::NotRegistered);
    // An OFX identifier of agency and account run together, as the OFX
    // import's account query reads it.
    row("run together", named("1", "", "30643456789", "", "", "30643456789"), any, Kind::One, 1,
        "3064-3 / 45678-9 (BB Conta Movimento)");
    // The same identifier under bank 237 finds nothing, so the bank is still checked when matching
    // run-together values.
    row("run together of another bank", named("237", "", "30643456789", "", "", "30643456789"), any,
        Kind::NotRegistered);
}

void TestFileAccount::matched()
{
    QFETCH(std::optional<NamedAccount>, file);
    QFETCH(std::optional<qint64>, company);
    QFETCH(FileAccountMatch::Kind, kind);
    QFETCH(qint64, account);
    QFETCH(QString, label);

    // A fresh database for each row, so account 7 and any other change start from the same state
    // every time.
    const auto db = openDemo();
    ORVIK_REQUIRE_DATABASE(*db);
    const FileAccountMatch m = matchFileAccount(db->connection(), company, file);
    QCOMPARE(m.kind, kind);
    QCOMPARE(m.sequencialContaCorrente, account);
    QCOMPARE(m.label, label);
    // The match hands back the account the file named, unchanged.
    QCOMPARE(m.named, file);
    if (kind == FileAccountMatch::Kind::One)
        QCOMPARE(m.codigoEmpresa, account == 2 || account == 1 ? 1 : 2);
    if (kind == FileAccountMatch::Kind::Several) {
        // Both the ids and the labels come in the order 3 then 7.
        QCOMPARE(m.severalAccounts, (QList<qint64>{3, 7}));
        QCOMPARE(m.severalLabels, (QStringList{QStringLiteral("912 / 98765-4 (Itaú Filial Campinas)"),
                                               QStringLiteral("3064-3 / 98765 (BB Reserva)")}));
        // Imported into one of them, the file says nothing against it.
        QVERIFY(otherAccountNotice(m, 7).isEmpty());
        // Account 2 is not among the candidates, so importing into it gets a notice.
        QVERIFY(!otherAccountNotice(m, 2).isEmpty());
    }
    // Only a file of one registered account goes into it unasked.
    QCOMPARE(fileAccountRefusal(m).isEmpty(), kind == FileAccountMatch::Kind::One);
    // Only a single match yields a notice. account + 100 stands for any other account, and the
    // notice quotes the match's label.
    if (kind == FileAccountMatch::Kind::One) {
        QVERIFY(otherAccountNotice(m, account).isEmpty());
        QCOMPARE(otherAccountNotice(m, account + 100),
                 QStringLiteral("Atenção: o arquivo é da conta %1, não da conta escolhida.").arg(label));
    }
}

void TestFileAccount::sampleFileMatchesItsRegisteredAccount()
{
    if (testsupport::samplesPath().isEmpty())
        QSKIP("the shared sample files are not present");
    // openDemo's extra account is not needed here, but it keeps the demo data the same as in
    // matched.
    const auto db = openDemo();
    ORVIK_REQUIRE_DATABASE(*db);
    const data::Connection conn = db->connection();
    const QByteArray file = sample(QStringLiteral("cnab240/itau341_autogeral_BL21053B.RET"));
    // From namedInSamples, this file reads as 278-2 / 92471 of bank 341. No such account exists in
    // the demo data, so the refusal quotes the file's own agency, account and bank.
    const FileAccountMatch unknown = matchFileAccount(conn, std::nullopt, namedAccount(file, Layout::Febraban));
    QCOMPARE(unknown.kind, FileAccountMatch::Kind::NotRegistered);
    QCOMPARE(fileAccountRefusal(unknown), QStringLiteral("O arquivo é da conta 278-2 / 92471 do banco 341, que não "
                                                         "está cadastrada entre as contas correntes ativas."));

    // Registered with the digit the bank writes at 72: the file gives none
    // at 71, so the registered one decides nothing.
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA,\n"
                                " DIGITO, NOME) VALUES (6, 341, 278, '2', 'Campinas Norte')"));
    // Placed at the new agency 6 for company 2, with a registered digit '7' the file does not
    // give.
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE\n"
                                " (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME, ATIVA,\n"
                                "  CODIGO_EMPRESA)\n"
                                "VALUES (8, 6, 92471, '7', 'Itaú Autogeral', 'S', 2)"));
    // Limited to company 2, which owns account 8. An empty account digit in the file does not
    // clash with the registered '7'.
    const FileAccountMatch m = matchFileAccount(conn, 2, namedAccount(file, Layout::Febraban));
    QCOMPARE(m.kind, FileAccountMatch::Kind::One);
    QCOMPARE(m.sequencialContaCorrente, 8);
    // The label uses the registered digits, agency 2 and account 7.
    QCOMPARE(m.label, QStringLiteral("278-2 / 92471-7 (Itaú Autogeral)"));
    // text() renders the file's reading alone, so the account digit the file omitted stays absent.
    QCOMPARE(m.named->text(), QStringLiteral("278-2 / 92471"));
}

// QTEST_GUILESS_MAIN runs the tests with no GUI application. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFileAccount)
#include "tst_fileaccount.moc"
