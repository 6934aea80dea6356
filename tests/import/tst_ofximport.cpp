/*
 * These are unit tests of the OFX reader. mapSpecies and splitAccountId are checked directly from
 * tables of inputs. ImportaOFX is run over fixture files with FakeLookups, which answers species
 * and account lookups from in-memory data and records every query. Each read is judged by its
 * staged rows in text form, its totals, whether staging was cleared, and, for refusals, the exact
 * error text. The same fixture is reused under different periods and lookup contents to isolate
 * single transactions.
 */
#include "ReaderTestSupport.h"
#include "import/OfxImport.h"

#include <QHash>
#include <QTest>

using namespace import;
using readertest::rowTexts;

// These types are registered as metatypes so they can be columns in the QTest data tables below.
Q_DECLARE_METATYPE(import::ReaderOptions)
Q_DECLARE_METATYPE(import::FileTotals)

namespace {

// Species and accounts as a small registry would hold them.
class FakeLookups : public OfxLookups
{
public:
    // Maps each registered species code to its type, 'D' or 'C'. A code missing from this map
    // makes speciesType return nullopt, and checkWithoutCh removes "CH" to reach that case.
    QHash<QString, QString> species{{"DEB", "D"}, {"CRE", "C"}, {"CHE", "D"}, {"CH", "C"}};
    // Returned by every findAccount call. Left as nullopt, it means no registered account is
    // found.
    std::optional<OfxResolvedAccount> account;
    // Every account query and every species code asked for, in call order, so tests can count and
    // inspect them.
    QList<OfxAccountQuery> queries;
    QStringList speciesAsked;

    std::optional<QString> speciesType(const QString &code) override
    {
        speciesAsked << code;
        if (!species.contains(code))
            return std::nullopt;
        return species.value(code);
    }
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &query) override
    {
        queries << query;
        return account;
    }
};

QByteArray ofxFixture(const QString &name)
{
    return readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/ofx/") + name));
}

// The period is set only when `first` is valid. Passing only `first` gives a period whose end is
// an invalid date.
ReaderOptions withBank(const QString &bankCode, QDate first = {}, QDate last = {})
{
    ReaderOptions options;
    options.bankCode = bankCode;
    if (first.isValid())
        options.period = {first, last};
    return options;
}

} // namespace

class TestOfxImport : public QObject
{
    Q_OBJECT

private slots:
    void speciesMapping_data();
    void speciesMapping();
    void accountSplit_data();
    void accountSplit();
    void stagedRows_data();
    void stagedRows();
    void resolvedAccount();
    void checkWithoutCh();
    void refusals_data();
    void refusals();
};

void TestOfxImport::speciesMapping_data()
{
    QTest::addColumn<QString>("movType");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<bool>("secondPass");
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("used");

    // For XFER the sign picks the code and the amount becomes positive: -5000 gives "DEB" with
    // 5000, and +5000 gives "CRE".
    QTest::addRow("XFER out") << "XFER" << qint64(-5000) << true << "DEB" << qint64(5000);
    QTest::addRow("XFER in") << "XFER" << qint64(5000) << true << "CRE" << qint64(5000);
    // Zero counts as a debit.
    QTest::addRow("OTHER of zero is a debit") << "OTHER" << qint64(0) << false << "DEB" << qint64(0);
    // Unlike XFER, DEBIT keeps its negative amount.
    QTest::addRow("DEBIT keeps its sign") << "DEBIT" << qint64(-5000) << true << "DEB" << qint64(-5000);
    // A positive CHECK maps to "CHE" on the first pass and "CH" on the second. A negative CHECK
    // stays "CHE" on both passes.
    QTest::addRow("CHECK, first pass") << "CHECK" << qint64(3000) << false << "CHE" << qint64(3000);
    QTest::addRow("CHECK, second pass") << "CHECK" << qint64(3000) << true << "CH" << qint64(3000);
    QTest::addRow("negative CHECK stays CHE") << "CHECK" << qint64(-3000) << true << "CHE" << qint64(-3000);
    // Letter case carries over into the code: "debit" gives "deb". A two-letter type that is not
    // one of these passes through unchanged.
    QTest::addRow("case kept") << "debit" << qint64(-1) << true << "deb" << qint64(-1);
    QTest::addRow("short type") << "DP" << qint64(1) << true << "DP" << qint64(1);
}

void TestOfxImport::speciesMapping()
{
    QFETCH(QString, movType);
    QFETCH(qint64, amount);
    QFETCH(bool, secondPass);
    QFETCH(QString, code);
    QFETCH(qint64, used);

    const SpeciesMapping m = mapSpecies(movType, amount, secondPass);
    QCOMPARE(m.code, code);
    QCOMPARE(m.amount, used);
}

void TestOfxImport::accountSplit_data()
{
    QTest::addColumn<QString>("accountId");
    QTest::addColumn<qint64>("bank");
    QTest::addColumn<QString>("number"); // empty when it does not convert
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("agencyAccount");

    // Only the first '-' splits, so "12-34-5" gives number 12 and digit "34-5", and the blanks
    // around a digit are trimmed. With '/', the part after it is the number and the part before it
    // is kept as agencyAndAccount.
    QTest::addRow("number-digit") << "12345-6" << qint64(1) << "12345"
                                  << "6"
                                  << "";
    QTest::addRow("digit trimmed") << "12345- 6 " << qint64(1) << "12345"
                                   << "6"
                                   << "";
    QTest::addRow("only the first '-' splits") << "12-34-5" << qint64(1) << "12"
                                               << "34-5"
                                               << "";
    QTest::addRow("agency/account") << "98765/4321" << qint64(1) << "4321"
                                    << ""
                                    << "98765";
    // Bank 748 splits fixed-width identifiers. With 17 characters, "12340000987654321" gives
    // agency text "1234", number 98765432 and digit "1".
    QTest::addRow("748, 16 characters") << "0001123456789012" << qint64(748) << "112345678901"
                                        << "2"
                                        << "0000";
    QTest::addRow("748, 17 characters") << "12340000987654321" << qint64(748) << "98765432"
                                        << "1"
                                        << "1234";
    // Zeros are counted before the blank is trimmed, so the text ends one short.
    QTest::addRow("748 with a blank") << " 001123456789012" << qint64(748) << "123456789012"
                                      << ""
                                      << "0001";
    // For any other bank, a 16-character identifier is not split. Its numeric value drops the
    // leading zeros, and the whole text is kept as agencyAndAccount.
    QTest::addRow("16 characters of another bank") << "0001123456789012" << qint64(33) << "1123456789012"
                                                   << ""
                                                   << "0001123456789012";
    QTest::addRow("plain digits") << "555" << qint64(1) << "555"
                                  << ""
                                  << "555";
    // An identifier that does not convert leaves numeroConta unset. The test shows that as an
    // empty number, while the text is still kept whole.
    QTest::addRow("not a number") << "1452687~7" << qint64(1) << ""
                                  << ""
                                  << "1452687~7";
    QTest::addRow("empty") << "" << qint64(1) << ""
                           << ""
                           << "";
}

void TestOfxImport::accountSplit()
{
    QFETCH(QString, accountId);
    QFETCH(qint64, bank);
    QFETCH(QString, number);
    QFETCH(QString, digit);
    QFETCH(QString, agencyAccount);

    const OfxAccountSplit s = splitAccountId(accountId, bank);
    // numeroConta is optional, and an empty string stands for "not set" in the table.
    QCOMPARE(s.numeroConta ? QString::number(*s.numeroConta) : QString(), number);
    QCOMPARE(s.digitoConta, digit);
    QCOMPARE(s.agencyAndAccount, agencyAccount);
}

void TestOfxImport::stagedRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReaderOptions>("options");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<FileTotals>("totals");

    // Totals by species type with the mapped sign: DEBIT -50, XFER -50 (+50),
    // CHECK +30 validated as CHE (D) and OTHER 0 sum to 30 of debits.
    QTest::addRow("species mapping, documents, totals")
        << "sgml_basico.ofx" << withBank("341")
        << QStringList{"341|NULL|NULL|12345|6|2024-03-05|5000|D|TARIFA PACOTE|000123",
                       "341|NULL|NULL|12345|6|2024-03-06|10025|C|DEPOSITO|F002",
                       "341|NULL|NULL|12345|6|2024-03-07|5000|D|TRANSF ENVIADA|F003",
                       "341|NULL|NULL|12345|6|2024-03-07|5000|C|TRANSF RECEBIDA|F004",
                       "341|NULL|NULL|12345|6|2024-03-08|3000|C|CHEQUE|777",
                       "341|NULL|NULL|12345|6|2024-03-09|0|D|ZERO|R6"}
        << FileTotals{0, 3000, 15025};
    // A period from 6 to 7 March keeps three rows. Credits are still 10025 + 5000 = 15025, and the
    // debits are the one 5000 transfer.
    QTest::addRow("period: totals of the period's transactions only")
        << "sgml_basico.ofx" << withBank("341", QDate(2024, 3, 6), QDate(2024, 3, 7))
        << QStringList{"341|NULL|NULL|12345|6|2024-03-06|10025|C|DEPOSITO|F002",
                       "341|NULL|NULL|12345|6|2024-03-07|5000|D|TRANSF ENVIADA|F003",
                       "341|NULL|NULL|12345|6|2024-03-07|5000|C|TRANSF RECEBIDA|F004"}
        << FileTotals{0, 5000, 15025};
    // Without a BANKID, the "104" passed in the options becomes the bank of each row.
    QTest::addRow("no BANKID: the dialog's bank; FITID as document")
        << "tags_fechados_sem_bankid.ofx" << withBank("104")
        << QStringList{"104|NULL|NULL|4321|NULL|2024-03-10|750|D|PAGAMENTO|12 34",
                       "104|NULL|NULL|4321|NULL|2024-03-11|800|C|CREDITO|AB-1"}
        << FileTotals{0, 750, 800};
    // The same file is refused in refusals() for its unregistered species. Here the period leaves
    // that transaction out, and the read succeeds with one row.
    QTest::addRow("an unregistered species outside the period is not asked")
        << "especie_desconhecida.ofx" << withBank("341", QDate(2024, 3, 5), QDate(2024, 3, 5))
        << QStringList{"341|NULL|NULL|12345|6|2024-03-05|100|D|X|X"} << FileTotals{0, 100, 0};
    const QStringList bank21{"21|NULL|NULL|4444|1|2024-03-13|1000|C|TRANSFERÊNCIA RECEBIDA|B1",
                             "21|NULL|NULL|4444|1|2024-03-14|200|D|SAÍDA|B2"};
    QTest::addRow("bank 21 memo in UTF-8")
        << "banco21_utf8.ofx" << withBank("21") << bank21 << FileTotals{0, 200, 1000};

    // One statement in every line shape stages the same rows: DTUSER skipped,
    // a closed FITID starting with "-" as document, REFNUM, NAME and PAYEEID
    // in their places.
    const QStringList shape{"341|NULL|NULL|12345|6|2024-03-05|5000|D|TARIFA PACOTE|2024 0305 1",
                            "341|NULL|NULL|12345|6|2024-03-06|10025|C|DEPOSITO|R2",
                            "341|NULL|NULL|12345|6|2024-03-07|5000|D|TRANSF ENVIADA|F003",
                            "341|NULL|NULL|12345|6|2024-03-08|3000|C|CHEQUE|777"};
    // Five fixtures with different line layouts must each give the same four rows and the same
    // totals.
    for (const char *file : {"forma_uma_tag_por_linha.ofx", "forma_duas_tags_por_linha.ofx", "forma_uma_linha_sgml.ofx",
                             "forma_xml_uma_tag_por_linha.ofx", "forma_uma_linha_xml.ofx"}) {
        QTest::addRow("line shape: %s", file) << file << withBank("341") << shape << FileTotals{0, 3000, 10025};
    }
    QTest::addRow("line shape: bank 21, body on one line")
        << "forma_banco21_uma_linha.ofx" << withBank("21") << bank21 << FileTotals{0, 200, 1000};
    // A transaction tag and its type on the same line still yields the row.
    QTest::addRow("<STMTTRN><TRNTYPE>CREDIT on one line")
        << "stmttrn_trntype_mesma_linha.ofx" << withBank("341")
        << QStringList{"341|NULL|NULL|12345|6|2024-03-06|10025|C|PIX RECEBIDO|F002"} << FileTotals{0, 0, 10025};
}

void TestOfxImport::stagedRows()
{
    QFETCH(QString, file);
    QFETCH(ReaderOptions, options);
    QFETCH(QStringList, rows);
    QFETCH(FileTotals, totals);

    FakeLookups lookups;
    const ReadResult result = ImportaOFX(ofxFixture(file), options, lookups);
    // An empty outcome text marks a clean read. Staging must have been cleared before the rows
    // were added.
    QCOMPARE(result.outcome.text, QString());
    QVERIFY(result.stagingCleared);
    QCOMPARE(rowTexts(result), rows);
    QCOMPARE(result.totals, totals);
    // The account is the file's: resolved once, not per transaction.
    QCOMPARE(lookups.queries.size(), rows.isEmpty() ? 0 : 1);
}

void TestOfxImport::resolvedAccount()
{
    FakeLookups lookups;
    // The lookup returns a registered account. The row then takes its number, digit and 1500, as
    // the expected text below shows.
    lookups.account = OfxResolvedAccount{12345, QStringLiteral("6"), 1500, QStringLiteral(" ")};
    const ReadResult result =
        ImportaOFX(ofxFixture(QStringLiteral("tags_fechados_sem_bankid.ofx")), withBank("104"), lookups);
    QVERIFY(result.ok());
    QCOMPARE(lookups.queries.size(), 1);
    const OfxAccountQuery &q = lookups.queries.first();
    // The query carries the file's own split account: number 4321, no digit, the bank 104 from the
    // options, and "98765" as agencyAndAccount.
    QCOMPARE(q.numeroConta, 4321);
    QCOMPARE(q.digitoConta, QString());
    QCOMPARE(q.codigoBanco, 104);
    QCOMPARE(q.agencyAndAccount, QStringLiteral("98765"));
    // The registered account replaces the file's; a blank agency digit is NULL.
    QCOMPARE(readertest::rowText(result.lines.first()),
             QStringLiteral("104|1500|NULL|12345|6|2024-03-10|750|D|PAGAMENTO|12 34"));
}

void TestOfxImport::checkWithoutCh()
{
    // CHE validates the first pass; with no CH registered the row has no type,
    // which the species check of the pipeline then reports.
    FakeLookups lookups;
    // Without "CH", the second species pass for the positive CHECK finds no type.
    lookups.species.remove(QStringLiteral("CH"));
    // The single-day period of 8 March leaves only the CHECK transaction. Its 3000 goes into the
    // debit total.
    const ReadResult result = ImportaOFX(ofxFixture(QStringLiteral("sgml_basico.ofx")),
                                         withBank("341", QDate(2024, 3, 8), QDate(2024, 3, 8)), lookups);
    QVERIFY(result.ok());
    QCOMPARE(rowTexts(result), QStringList{"341|NULL|NULL|12345|6|2024-03-08|3000|NULL|CHEQUE|777"});
    QCOMPARE(result.totals, (FileTotals{0, 3000, 0}));
}

void TestOfxImport::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReaderOptions>("options");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cleared");

    // No OFX statement at all is a fault of the file, said before anything
    // is cleared, not "no data in the period".
    const QString structure = QStringLiteral("Estrutura do Arquivo inválida! ");
    // The noise is generated as (i * 7919 + 13) % 256, so every run uses the same 4096 bytes.
    QByteArray noise(4096, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 256);
    QTest::addRow("no <OFX>") << ofxFixture("sem_tag_ofx.ofx") << withBank("341") << structure << false;
    QTest::addRow("bytes of no text") << noise << withBank("341") << structure << false;
    // Three million bytes of nested tags with no OFX content must be refused as a structure fault,
    // like the other unreadable inputs.
    QTest::addRow("a million nested tags")
        << QByteArray("<A>").repeated(1000000) << withBank("341") << structure << false;
    // An OFX header and an <OFX> element with no statement, followed by a thousand stray <MEMO>
    // lines, is still a structure fault.
    QTest::addRow("<OFX> without a statement")
        << QByteArray("OFXHEADER:100\n\n<OFX>\n<SIGNONMSGSRSV1>\n</SIGNONMSGSRSV1>\n</OFX>\n") +
               QByteArray("<MEMO>X\n").repeated(1000)
        << withBank("341") << structure << false;
    QTest::addRow("empty file") << QByteArray() << withBank("341") << structure << false;
    QTest::addRow("transaction without a type")
        << ofxFixture("sgml_basico.ofx").replace("<TRNTYPE>CREDIT", "<NAME>CREDIT") << withBank("341")
        << structure + QStringLiteral("A transação que começa na linha 32 não tem <TRNTYPE>.") << false;
    // The last column says whether staging was cleared before the refusal. An unregistered species
    // and a bad date refuse with staging untouched, while a non-numeric account or bank code
    // refuses after it was cleared.
    QTest::addRow("unregistered species: before clearing")
        << ofxFixture("especie_desconhecida.ofx") << withBank("341")
        << QStringLiteral("A Espécie de Movimento POS não foi Cadastrada. Por favor, verique!") << false;
    QTest::addRow("account identifier that is not a number: after clearing")
        << ofxFixture("conta_nao_numerica.ofx") << withBank("1")
        << QStringLiteral("Linha 18, campo <ACCTID>: \"1452687~7\" não é um número válido.") << true;
    QTest::addRow("no BANKID and a bank code that is not a number")
        << ofxFixture("tags_fechados_sem_bankid.ofx") << withBank("abc")
        << QStringLiteral("O código do banco \"abc\" não é um número válido.") << true;
    QTest::addRow("reader conversion error")
        << ofxFixture("data_invalida.ofx") << withBank("341")
        << QStringLiteral("Linha 26, campo <DTPOSTED>: \"20241301\" não é uma data válida.") << false;
}

void TestOfxImport::refusals()
{
    // Each row fetches the input bytes, the options, the expected message and the expected cleared
    // flag.
    QFETCH(QByteArray, bytes);
    QFETCH(ReaderOptions, options);
    QFETCH(QString, message);
    QFETCH(bool, cleared);

    FakeLookups lookups;
    const ReadResult result = ImportaOFX(bytes, options, lookups);
    // Every refusal is an Error with exactly the expected text, the expected cleared flag, and no
    // staged lines.
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Error);
    QCOMPARE(result.outcome.text, message);
    QCOMPARE(result.stagingCleared, cleared);
    QVERIFY(result.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestOfxImport)
#include "tst_ofximport.moc"
