// The reader pipeline on the database: staging, the check query and its
// rules, the log, the reconciled-day register, the OFX look-ups and the
// review's re-check. Runs on both backends over the demo data.

#include "PipelineTestSupport.h"
#include "import/OfxLookupsDb.h"
#include "import/StagingChecks.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

// Each type that goes into a QTest data column or comes out through QFETCH must be declared as a
// metatype. That includes `std::optional<Period>` in stops_data, where an empty optional means no
// period.
Q_DECLARE_METATYPE(pipelinetest::CnabLine)
Q_DECLARE_METATYPE(QList<pipelinetest::CnabLine>)
Q_DECLARE_METATYPE(pipelinetest::Cnab)
Q_DECLARE_METATYPE(import::Layout)
Q_DECLARE_METATYPE(std::optional<import::Period>)

namespace {

// A line of demo account 1 (bank 1, 3064-3, 45678-9) as other banks' files write it.
CnabLine cnabLineBB(QDate day, Cents valor, char tipo, const QString &historico, const QString &documento)
{
    // Date, value, type, history and document are left as cnabLine gives them; only the bank,
    // agency and account fields are replaced.
    CnabLine l = cnabLine(day, valor, tipo, historico, documento);
    l.banco = QStringLiteral("001");
    l.agencia = QStringLiteral("03064");
    l.digitoAgencia = QStringLiteral("3");
    // The account is zero-padded to twelve characters, the width the CNAB writer expects for this
    // field.
    l.conta = QStringLiteral("000000045678");
    l.digitoConta = QStringLiteral("9");
    return l;
}

// Builds an expected log row in the same `|`-joined form that logLines(conn_) returns, with the
// date as dd/MM/yyyy. For example, `log("C", e, s, {}, "2")` gives "C|e|s||2|" followed by kDay1.
// An empty history leaves two bars side by side.
QString log(const QString &tipo, const QString &erro, const QString &solucao, const QString &historico,
            const QString &documento, QDate day = kDay1)
{
    return QStringList{tipo, erro, solucao, historico, documento, day.toString(QStringLiteral("dd/MM/yyyy"))}.join(
        u'|');
}

// The check's texts are compared character for character, trailing blanks included:
// kBradescoSolution and kGoBack both end in a space.
const QString kBankMismatch = QStringLiteral("Arquivo Inválido! Código do Banco não Confere!");
const QString kBradescoSolution = QStringLiteral("Verificar se o banco informado no arquivo é o 237 - Bradesco. ");
const QString kGoBack = QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. ");
const QString kAgencyNotConfigured = QStringLiteral("Agência não configurada no Sistema!");
const QString kAccountNotConfigured = QStringLiteral("Conta Corrente não configurada no Sistema!");
const QString kHistoryNotConfigured = QStringLiteral("Histórico Bancário não configurado no Sistema!");
const QString kInvalidSpecies = QStringLiteral("Espécie de Movimento Inválida!");

// The account is quoted as the file writes it, number and digit joined by a dash, as in
// accountMismatch("999999-0").
QString accountMismatch(const QString &conta)
{
    return QStringLiteral("A Conta Corrente informada na tela é diferente da que está no arquivo (") + conta +
           QStringLiteral(")!");
}

// `suffix` carries the bank part of the text: " e Banco 237. " for bank-237 rows, and " e Banco 1.
// " when the screen's account is bank 1.
QString historySolution(const QString &descTipo, const QString &historico, const QString &suffix)
{
    return QStringLiteral("Cadastrar o Histórico Bancário Correspondente de ") + descTipo +
           QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário, para o histórico ") + historico + suffix;
}

// The argument order differs from the text's order. speciesSolution("TED ENVIADA", "Débito", {},
// "11") names "nenhuma" as the species and "11" as the code.
QString speciesSolution(const QString &historico, const QString &descTipo, const QString &speciesDescription,
                        const QString &code)
{
    // An empty species or code is said, not left as a gap.
    return QStringLiteral("A Espécie de Movimento encontrada para o histórico ") + historico + QStringLiteral(" é ") +
           descTipo + QStringLiteral(". Esta não confere com a espécie ") +
           (speciesDescription.isEmpty() ? QStringLiteral("nenhuma") : speciesDescription) +
           QStringLiteral(" configurada no Sistema para o Histórico Correspondente ") +
           (code.isEmpty() ? QStringLiteral("nenhum") : code) + QStringLiteral(". É necessário reconfigurar! ");
}

} // namespace

// Database tests of the import pipeline, one slot per behaviour. Each `_data` slot feeds its
// namesake a table through QFETCH. The database and `conn_` are built once in initTestCase and
// shared by every slot. So each slot must leave the connection and the staging tables the way
// `init()` and `cleanup()` expect.
class TestImportPipeline : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class, so the demo database and the two extra rules are shared by
    // every test below.
    void initTestCase();
    // Runs before each test slot.
    void init();
    // Runs after each test slot; it keeps the shared database reusable by the next test.
    void cleanup();

    void checkRules_data();
    void checkRules();
    void duplicateLinesBecomeOneCheckedRow();
    void ruleNineForTheLastDayOnly_data();
    void ruleNineForTheLastDayOnly();
    void stops_data();
    void stops();
    void logOutlivesRollback();
    void reconciledDays();
    void ofxSpeciesMapping();
    void ofxAccountResolution_data();
    void ofxAccountResolution();
    void inconsistencyListOrder();
    void lineMarks_data();
    void lineMarks();
    void historyCorrection();
    void textsStoredExactly_data();
    void textsStoredExactly();
    void accentsInTxtHistory();
    void controlCharactersDropped_data();
    void controlCharactersDropped();
    void reviewDaysAndTotals();

private:
    // Imports `lines` through a Febraban-layout session of account `conta`. `layout` only picks
    // which CNAB writer builds the bytes.
    ImportOutcome importCnab(qint64 conta, Cnab layout, const QList<CnabLine> &lines,
                             std::optional<Period> period = std::nullopt);
    // Goes through a real file in `dir_` and the session's file path, not through
    // importFile(bytes).
    ImportOutcome importBytes(ImportSession &s, const QString &name, const QByteArray &bytes);

    // Owns the database for the whole run. It is created in initTestCase, not per test, so tests
    // must undo what they add.
    std::unique_ptr<testsupport::TestDatabase> db_;
    // The single connection shared by every test and every session opened in them.
    data::Connection conn_;
    // Holds the files written by importBytes for the lifetime of the test object.
    QTemporaryDir dir_;
};

// Creates the database once for the whole run. Per-test cleanup then deletes the statements that
// the tests add.
void TestImportPipeline::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    // conn_ is kept for all tests. The two rules inserted next stay for the whole run: 900 lets
    // stops_data drop every OFX row in the check query, and 901 gives accentsInTxtHistory an
    // accented rule for bank 341.
    conn_ = db_->connection();
    // A rule whose debit history has a credit species: its debit lines are
    // dropped by the check query. And a rule with an accent in its text.
    conn_.execute(QStringLiteral(
        "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
        " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,\n"
        "  ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB) VALUES\n"
        " (900, 237, 'ESPECIE TROCADA', 0, 1, NULL, 2),\n"
        " (901, 341, 'TARIFA SERVIÇO', 0, 1, NULL, 1)"));
}

void TestImportPipeline::init()
{
    ORVIK_REQUIRE_DATABASE(*db_);
    // DesfazTransacao is called on the shared connection at both ends of every test, so no test
    // starts from what the previous one left open.
    DesfazTransacao(conn_);
}

void TestImportPipeline::cleanup()
{
    // Statements a test added on the test days.
    DesfazTransacao(conn_);
    // The range starts on 2022-12-01, so the 15/12/2022 statement of reconciledDays is deleted
    // too, as well as those on the kDay dates of 2023.
    conn_.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO BETWEEN :A AND :B"),
                  {{QStringLiteral("A"), QDate(2022, 12, 1)}, {QStringLiteral("B"), QDate(2023, 12, 31)}});
}

ImportOutcome TestImportPipeline::importBytes(ImportSession &s, const QString &name, const QByteArray &bytes)
{
    // writeFile returns the path of the file it wrote in `dir_`, and the session imports from that
    // path.
    s.setFilePath(writeFile(dir_, name, bytes));
    return s.importFile();
}

ImportOutcome TestImportPipeline::importCnab(qint64 conta, Cnab layout, const QList<CnabLine> &lines,
                                             std::optional<Period> period)
{
    // Always the Febraban layout: both Cnab::Bank237 and Cnab::OtherBanks files go through this
    // reader.
    ImportSession s = session(conn_, conta, Layout::Febraban);
    // With std::nullopt no period is set. A period drops lines outside it: in reviewDaysAndTotals
    // the kDay1 line of a kDay2–kDay3 period is not counted.
    s.setPeriod(period);
    return importBytes(s, QStringLiteral("extrato.ret"), cnabFile(layout, lines));
}

// Each row gives the account on screen, the CNAB writer, the file's lines, and every log row the
// check must write, in logLines order.
void TestImportPipeline::checkRules_data()
{
    QTest::addColumn<qint64>("conta");
    QTest::addColumn<Cnab>("layout");
    QTest::addColumn<QList<CnabLine>>("lines");
    QTest::addColumn<QStringList>("expected");

    // Ends the rule-5 solutions of the bank-237 rows below. The other-banks row uses " e Banco 1.
    // " instead.
    const QString suffix237 = QStringLiteral(" e Banco 237. ");

    // The lower-case "tarifa bancaria" still finds its rule, so history matching does not depend
    // on case.
    QTest::addRow("consistent lines log nothing")
        << kAccountBradesco << Cnab::Bank237
        << QList<CnabLine>{cnabLine(kDay1, 1000, 'D', QStringLiteral("tarifa bancaria"), QStringLiteral("0000012345")),
                           cnabLine(kDay1, 20000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("0000000777"))}
        << QStringList{};

    // Only the bank changes to 001. Agency 1234-5 is then unknown for that bank, which adds an A
    // row to the B row and the two C rows.
    CnabLine otherBank = cnabLine(kDay1, 500, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("0000000001"));
    otherBank.banco = QStringLiteral("001");
    QTest::addRow("another bank's file: rule 1, and rules 2 to 4 for its unknown agency")
        << kAccountBradesco << Cnab::Bank237 << QList<CnabLine>{otherBank}
        << QStringList{
               log(QStringLiteral("A"), kAgencyNotConfigured,
                   QStringLiteral("Cadastrar a Agência 1234-5 no Cadastro de Agência. "), {}, QStringLiteral("1")),
               log(QStringLiteral("B"), kBankMismatch, kBradescoSolution, {}, QStringLiteral("1")),
               log(QStringLiteral("C"), accountMismatch(QStringLiteral("123456-7")), kGoBack, {}, QStringLiteral("1")),
               log(QStringLiteral("C"), kAccountNotConfigured,
                   QStringLiteral("Cadastrar a Conta Corrente 123456-7 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("1"))};

    // The agency is registered but account 999999-0 is not, so only the two C rows appear and no A
    // row.
    CnabLine newAccount = cnabLine(kDay1, 500, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("0000000002"));
    newAccount.conta = QStringLiteral("000000999999");
    newAccount.digitoConta = QStringLiteral("0");
    QTest::addRow("registered agency, unknown account: rules 2 and 4, not 3")
        << kAccountBradesco << Cnab::Bank237 << QList<CnabLine>{newAccount}
        << QStringList{
               log(QStringLiteral("C"), accountMismatch(QStringLiteral("999999-0")), kGoBack, {}, QStringLiteral("2")),
               log(QStringLiteral("C"), kAccountNotConfigured,
                   QStringLiteral("Cadastrar a Conta Corrente 999999-0 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("2"))};

    // A blank agency digit is kept, not trimmed, so the solution names agency 1234 "sem dígito"
    // and asks for it to be registered.
    CnabLine blankDigit = cnabLine(kDay1, 700, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("0000000005"));
    blankDigit.digitoAgencia = QStringLiteral(" ");
    QTest::addRow("bank 237 keeps a blank agency digit, which matches no agency")
        << kAccountBradesco << Cnab::Bank237 << QList<CnabLine>{blankDigit}
        << QStringList{
               log(QStringLiteral("A"), kAgencyNotConfigured,
                   QStringLiteral("Cadastrar a Agência 1234 sem dígito no Cadastro de Agência. "), {},
                   QStringLiteral("5")),
               log(QStringLiteral("C"), accountMismatch(QStringLiteral("123456-7")), kGoBack, {}, QStringLiteral("5")),
               log(QStringLiteral("C"), kAccountNotConfigured,
                   QStringLiteral("Cadastrar a Conta Corrente 123456-7 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("5"))};

    // No rule at all for the history, so both species and code are empty: the E row says "nenhuma"
    // and "nenhum", and the H row ends with suffix237.
    QTest::addRow("unregistered history: rules 5 and 6, species and code empty")
        << kAccountBradesco << Cnab::Bank237
        << QList<CnabLine>{cnabLine(kDay1, 300, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("0000000003"))}
        << QStringList{log(QStringLiteral("E"), kInvalidSpecies,
                           speciesSolution(QStringLiteral("SERVICO XYZ"), QStringLiteral("Débito"), {}, {}),
                           QStringLiteral("SERVICO XYZ"), QStringLiteral("3")),
                       log(QStringLiteral("H"), kHistoryNotConfigured,
                           historySolution(QStringLiteral("Débito"), QStringLiteral("SERVICO XYZ"), suffix237), {},
                           QStringLiteral("3"))};

    // PIX RECEBIDO has a rule, but it is used here as a debit with no debit history. The middle
    // row's solution is written out with its double blanks because it is compared exactly.
    QTest::addRow("exact rule without a debit history: rules 5, 6 and 7")
        << kAccountBradesco << Cnab::Bank237
        << QList<CnabLine>{cnabLine(kDay1, 400, 'D', QStringLiteral("PIX RECEBIDO"), QStringLiteral("0000000004"))}
        << QStringList{log(QStringLiteral("E"), kInvalidSpecies,
                           speciesSolution(QStringLiteral("PIX RECEBIDO"), QStringLiteral("Débito"), {}, {}),
                           QStringLiteral("PIX RECEBIDO"), QStringLiteral("4")),
                       log(QStringLiteral("E"),
                           QStringLiteral("Histórico Bancário de Débito não configurado no Sistema!"),
                           QStringLiteral("Cadastrar o Histórico de Débito no Cadastro de Bancos na Guia Extrato "
                                          "Bancário para o campo Histórico Bancário Débito, para o histórico "
                                          "PIX RECEBIDO  e Banco 237.  "),
                           QStringLiteral("PIX RECEBIDO"), QStringLiteral("4")),
                       log(QStringLiteral("H"), kHistoryNotConfigured,
                           historySolution(QStringLiteral("Débito"), QStringLiteral("PIX RECEBIDO"), suffix237), {},
                           QStringLiteral("4"))};

    // The TED ENVIADA prefix rule gives code 11 but no species, so only the species row (E) is
    // written.
    QTest::addRow("prefix rule whose history has no species: rule 6 alone")
        << kAccountBB << Cnab::OtherBanks
        << QList<CnabLine>{cnabLineBB(kDay1, 900, 'D', QStringLiteral("TED ENVIADA"), QStringLiteral("D1"))}
        << QStringList{
               log(QStringLiteral("E"), kInvalidSpecies,
                   speciesSolution(QStringLiteral("TED ENVIADA"), QStringLiteral("Débito"), {}, QStringLiteral("11")),
                   QStringLiteral("TED ENVIADA"), QStringLiteral("D1"))};

    // The file's account 45678-9 is registered, but the screen has another account, so only the
    // mismatch row is written.
    QTest::addRow("another registered account than the one on screen: rule 2 alone")
        << kAccountItau << Cnab::OtherBanks
        << QList<CnabLine>{cnabLineBB(kDay1, 900, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("D2"))}
        << QStringList{
               log(QStringLiteral("C"), accountMismatch(QStringLiteral("45678-9")), kGoBack, {}, QStringLiteral("D2"))};

    // The file says bank 001, yet the suffix reads "Banco 1", the bank code of the screen's
    // account as a plain number.
    QTest::addRow("other banks: rule 5 ends with the bank code of the screen")
        << kAccountBB << Cnab::OtherBanks
        << QList<CnabLine>{cnabLineBB(kDay1, 100, 'C', QStringLiteral("CREDITO XPTO"), QStringLiteral("D3"))}
        << QStringList{log(QStringLiteral("E"), kInvalidSpecies,
                           speciesSolution(QStringLiteral("CREDITO XPTO"), QStringLiteral("Crédito"), {}, {}),
                           QStringLiteral("CREDITO XPTO"), QStringLiteral("D3")),
                       log(QStringLiteral("H"), kHistoryNotConfigured,
                           historySolution(QStringLiteral("Crédito"), QStringLiteral("CREDITO XPTO"),
                                           QStringLiteral(" e Banco 1. ")),
                           {}, QStringLiteral("D3"))};
}

void TestImportPipeline::checkRules()
{
    QFETCH(qint64, conta);
    QFETCH(Cnab, layout);
    QFETCH(QList<CnabLine>, lines);
    QFETCH(QStringList, expected);

    // Logged inconsistencies do not fail the import: the outcome stays ok with empty text, and the
    // rules are checked through the log alone.
    const ImportOutcome outcome = importCnab(conta, layout, lines);
    QCOMPARE(outcome.text, QString());
    QVERIFY(outcome.ok());
    // The whole list is compared, so a missing, extra or reordered row fails the case.
    QCOMPARE(logLines(conn_), expected);
}

void TestImportPipeline::duplicateLinesBecomeOneCheckedRow()
{
    // The two lines share day kDay1, document "9" and history, and differ only in value.
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    const ImportOutcome outcome = importBytes(
        s, QStringLiteral("duplicadas.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(kDay1, 1000, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("9")),
                                 cnabLine(kDay1, 550, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("9"))}));
    QVERIFY(outcome.ok());
    // Both file lines are staged, 1000 and 550.
    QCOMPARE(s.stagedCount(), 2);
    // The check query groups them into one row whose value is the sum, 1000 + 550 = 1550 cents.
    QCOMPARE(s.checkedRows().size(), 1);
    QCOMPARE(s.checkedRows().first().valor, Cents(1550));
    // Rules 5 and 6, once each.
    QCOMPARE(logLines(conn_).size(), 2);
}

// Rule nine looks only at the file's last day. The expected row carries document "33" and day
// kDay3 of the last line.
void TestImportPipeline::ruleNineForTheLastDayOnly_data()
{
    QTest::addColumn<QList<QDate>>("existing");
    QTest::addColumn<QStringList>("expected");

    const QString erro = QStringLiteral("Já Existe Extrato Bancário para essa Data e Conta!");
    QTest::addRow("statement on the last day")
        << QList<QDate>{kDay3}
        << QStringList{log(QStringLiteral("C"), erro,
                           QStringLiteral("Excluir o Extrato existente para a data 12/01/2023 e Conta 123456-7."), {},
                           QStringLiteral("33"), kDay3)};
    // Statements on both kDay1 and kDay3 still give a single row: kDay1 is not the last day, so it
    // is not reported.
    QTest::addRow("statement on the first and last day: logged once")
        << QList<QDate>{kDay1, kDay3}
        << QStringList{log(QStringLiteral("C"), erro,
                           QStringLiteral("Excluir o Extrato existente para a data 12/01/2023 e Conta 123456-7."), {},
                           QStringLiteral("33"), kDay3)};
    // An existing statement on kDay2, a day inside the file but not the last, gives no row.
    QTest::addRow("statement on an earlier day only: not reported") << QList<QDate>{kDay2} << QStringList{};
}

void TestImportPipeline::ruleNineForTheLastDayOnly()
{
    QFETCH(QList<QDate>, existing);
    QFETCH(QStringList, expected);

    // The existing statements are committed before the import starts.
    conn_.startTransaction();
    for (const QDate &day : existing)
        insertStatement(conn_, kAccountBradesco, day, QStringLiteral("A"));
    conn_.commit();

    const ImportOutcome outcome =
        importCnab(kAccountBradesco, Cnab::Bank237,
                   {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("11")),
                    cnabLine(kDay2, 200, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("22")),
                    cnabLine(kDay3, 300, 'C', QStringLiteral("DEP DINHEIRO"), QStringLiteral("33"))});
    QVERIFY(outcome.ok());
    QCOMPARE(logLines(conn_), expected);
}

void TestImportPipeline::stops_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<Period>>("period");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("previousRowsKept");

    // A single bank-237 line on kDay1, the base of the CNAB rows.
    const QByteArray cnab =
        cnabFile(Cnab::Bank237, {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
    QByteArray shortLine = cnab;
    // Inserts a line after the first CRLF that is too short for the layout, so the reader refuses
    // the file.
    shortLine.insert(shortLine.indexOf("\r\n") + 2, "linha curta\r\n");

    // The only line falls outside kDay2–kDay3. The staging was already cleared when this is found,
    // so the previous rows are gone even though the kind is Information.
    QTest::addRow("no line in the period: the previous rows are gone")
        << Layout::Febraban << cnab << std::optional<Period>(Period{kDay2, kDay3})
        << int(ImportOutcome::Kind::Information) << QStringLiteral("Não existe dados para o período selecionado.! ")
        << false;
    QTest::addRow("a short line: nothing touched")
        << Layout::Febraban << shortLine << std::optional<Period>() << int(ImportOutcome::Kind::Error)
        << QStringLiteral("Estrutura do arquivo inválida!") << true;
    // PAYMENT is registered but FOO is not. The refusal comes before the staging is cleared, so
    // the two previous rows stay.
    QTest::addRow("OFX: unregistered species stops before the clearing")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("PAYMENT"),
                     kDay1,
                     QStringLiteral("-10.00"),
                     QStringLiteral("F1"),
                     {},
                     QStringLiteral("X")},
                    {QStringLiteral("FOO"),
                     kDay1,
                     QStringLiteral("-10.00"),
                     QStringLiteral("F2"),
                     {},
                     QStringLiteral("X")}})
        << std::optional<Period>() << int(ImportOutcome::Kind::Error)
        << QStringLiteral("A Espécie de Movimento FOO não foi Cadastrada. Por favor, verique!") << true;
    // Rule 900 gives ESPECIE TROCADA's debit history a credit species, so the check query drops
    // the only row. By then the staging was cleared.
    QTest::addRow("OFX: every row dropped by the check query")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"),
                     kDay1,
                     QStringLiteral("-10.00"),
                     QStringLiteral("F1"),
                     {},
                     QStringLiteral("ESPECIE TROCADA")}})
        << std::optional<Period>() << int(ImportOutcome::Kind::Error)
        << QStringLiteral("Estrutura do Arquivo inválida! ") << false;
    QTest::addRow("OFX: nothing in the period")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"),
                     kDay1,
                     QStringLiteral("-10.00"),
                     QStringLiteral("F1"),
                     {},
                     QStringLiteral("TARIFA BANCARIA")}})
        << std::optional<Period>(Period{kDay2, kDay3}) << int(ImportOutcome::Kind::Information)
        << QStringLiteral("Não existe dados para o período selecionado.! ") << false;
}

// Every row of stops_data ends in State::Refused. `previousRowsKept` tells whether the refusal
// came before or after the staging was cleared.
void TestImportPipeline::stops()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, file);
    QFETCH(std::optional<Period>, period);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, previousRowsKept);

    // A previous import leaves its rows.
    QVERIFY(importCnab(kAccountBradesco, Cnab::Bank237,
                       {cnabLine(kDay3, 100, 'D', QStringLiteral("ANTERIOR"), QStringLiteral("1")),
                        cnabLine(kDay3, 200, 'D', QStringLiteral("ANTERIOR"), QStringLiteral("2"))})
                .ok());
    // Commits the previous import's rows when a transaction is still open, so they are still there
    // for the stop under test.
    if (conn_.inTransaction())
        conn_.commit();

    ImportSession s = session(conn_, kAccountBradesco, layout);
    s.setPeriod(period);
    const ImportOutcome outcome = importBytes(s, QStringLiteral("parada"), file);
    QCOMPARE(outcome.text, message);
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(s.state(), ImportSession::State::Refused);
    // The two ANTERIOR rows are counted: 2 when the stop came before the clearing, 0 after it.
    const qint64 previousRows = count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                            "WHERE HISTORICO = 'ANTERIOR'"));
    QCOMPARE(previousRows, previousRowsKept ? 2 : 0);
}

void TestImportPipeline::logOutlivesRollback()
{
    // Bank 237 stages without committing; the log's commit takes the rows along.
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    // The unregistered SERVICO XYZ gives two log rows (rules 5 and 6). Committing them also
    // commits the staged row.
    QVERIFY(importBytes(s, QStringLiteral("log.ret"),
                        cnabFile(Cnab::Bank237,
                                 {cnabLine(kDay1, 100, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("1"))}))
                .ok());
    s.abandon();
    // Both log rows survive abandon(), and the staged line they were committed with survives too:
    // one row.
    QCOMPARE(logLines(conn_).size(), 2);
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 1);

    // Without any inconsistency nothing of the import is committed by it on
    // PostgreSQL, where leaving the review undoes it; SQLite commits every
    // step so the review holds no lock (the rows are the connection's own).
    ImportSession ok = session(conn_, kAccountBradesco, Layout::Febraban);
    // A file with no inconsistency: two mapped lines on kDay1 with different documents.
    QVERIFY(importBytes(ok, QStringLiteral("ok.ret"),
                        cnabFile(Cnab::Bank237,
                                 {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                  cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))}))
                .ok());
    // The new import replaced the one earlier staged row with its own two.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 2);
    ok.abandon();
    // On PostgreSQL abandon() rolls back to the single row committed with the log: 1. On SQLite
    // each step was committed, so both rows stay: 2.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")),
             conn_.backend() == data::Backend::Postgres ? 1 : 2);
}

void TestImportPipeline::reconciledDays()
{
    // Reconciled statements on 15/12/2022 and 02/01/2023: listed as text,
    // so the later year comes first.
    const QDate december(2022, 12, 15);
    const QDate january(2023, 1, 2);
    // Status "C" marks the two statements as reconciled.
    conn_.startTransaction();
    insertStatement(conn_, kAccountBradesco, december, QStringLiteral("C"));
    insertStatement(conn_, kAccountBradesco, january, QStringLiteral("C"));
    conn_.commit();
    const QString expected = QStringLiteral(
        "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) 02/01/2023,15/12/2022 "
        "conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!");

    // OFX: refused at once, the dialog closes, the log outlives the rollback.
    ImportSession ofx = session(conn_, kAccountBradesco, Layout::Ofx);
    // Three OFX lines on the two reconciled days. Both january lines show up in the message as one
    // date.
    const ImportOutcome refused = importBytes(ofx, QStringLiteral("conciliado.ofx"),
                                              ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                                                      {{QStringLiteral("DEBIT"),
                                                        december,
                                                        QStringLiteral("-10.00"),
                                                        QStringLiteral("F1"),
                                                        {},
                                                        QStringLiteral("SERVICO XYZ")},
                                                       {QStringLiteral("DEBIT"),
                                                        january,
                                                        QStringLiteral("-10.00"),
                                                        QStringLiteral("F2"),
                                                        {},
                                                        QStringLiteral("TARIFA BANCARIA")},
                                                       {QStringLiteral("DEBIT"),
                                                        january,
                                                        QStringLiteral("-10.00"),
                                                        QStringLiteral("F3"),
                                                        {},
                                                        QStringLiteral("TARIFA BANCARIA")}}));
    QCOMPARE(refused.text, expected);
    // A Warning, not an Error, and the session ends Cancelled rather than Refused.
    QCOMPARE(refused.kind, ImportOutcome::Kind::Warning);
    QCOMPARE(ofx.state(), ImportSession::State::Cancelled);
    // Nothing is left open on the shared connection after the refusal.
    QVERIFY(!conn_.inTransaction());
    // The two log rows are those of SERVICO XYZ, rules 5 and 6, and they survive the cancellation.
    QCOMPARE(logLines(conn_).size(), 2);

    // CNAB: reaches the review; the commit refuses it before looking at the
    // existing statements (there are some on both days).
    ImportSession cnab = session(conn_, kAccountBradesco, Layout::Febraban);
    // The same two days in a CNAB file are not refused at import: the check happens at commit.
    QVERIFY(importBytes(cnab, QStringLiteral("conciliado.ret"),
                        cnabFile(Cnab::Bank237,
                                 {cnabLine(december, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                  cnabLine(january, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))}))
                .ok());
    // The review is open at this point.
    QCOMPARE(cnab.state(), ImportSession::State::InReview);
    const CommitResult commit = cnab.commit();
    QCOMPARE(commit.status, CommitResult::Status::Refused);
    QCOMPARE(commit.outcome.text, expected);
    // The review's re-check refuses too.
    QCOMPARE(cnab.recheckInconsistencies().text, expected);
    // The session is left without a commit.
    cnab.abandon();
}

void TestImportPipeline::ofxSpeciesMapping()
{
    // Four OFX transactions on kDay1, each of a different kind.
    ImportSession s = session(conn_, kAccountBradesco, Layout::Ofx);
    QVERIFY(importBytes(s, QStringLiteral("especies.ofx"),
                        ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                                {{QStringLiteral("XFER"),
                                  kDay1,
                                  QStringLiteral("-50.00"),
                                  QStringLiteral("F1"),
                                  {},
                                  QStringLiteral("TRANSF A")},
                                 {QStringLiteral("XFER"),
                                  kDay1,
                                  QStringLiteral("50,00"),
                                  QStringLiteral("F2"),
                                  {},
                                  QStringLiteral("TRANSF B")},
                                 {QStringLiteral("DEBIT"), kDay1, QStringLiteral("-20.00"), QStringLiteral("F3"),
                                  QStringLiteral("77"), QStringLiteral("Tarifa")},
                                 {QStringLiteral("CHECK"),
                                  kDay1,
                                  QStringLiteral("30.00"),
                                  QStringLiteral("F-4"),
                                  {},
                                  QStringLiteral("CHEQUE")}}))
                .ok());
    QStringList rows;
    data::Cursor q(conn_,
                   QStringLiteral("SELECT NUMERO_DOCUMENTO, TIPO, VALOR, HISTORICO, TOTAL_DEBITO, TOTAL_CREDITO,\n"
                                  "       AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA\n"
                                  "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO ORDER BY NUMERO_DOCUMENTO"));
    while (q.next()) {
        QStringList r;
        // Columns 2, 4 and 5 hold money and are printed from cents through decimalText. The rest
        // are read as text.
        for (int c = 0; c < 10; ++c)
            r << (c == 2 || c == 4 || c == 5 ? data::decimalText(*data::centsOf(q.value(c)))
                                             : data::textOf(q.value(c)));
        rows << r.join(u'|');
    }
    // XFER -50 is a debit of 50 (DEB), +50 a credit (CRE); DEBIT keeps its
    // species; a positive CHECK is staged under CH (credit); the FITID stands
    // in for a missing document; the account comes from the registry.
    QCOMPARE(rows, (QStringList{
                       "77|D|20.00|TARIFA|60.00|50.00|1234|5|123456|7",
                       "F-4|C|30.00|CHEQUE|60.00|50.00|1234|5|123456|7",
                       "F1|D|50.00|TRANSF A|60.00|50.00|1234|5|123456|7",
                       "F2|C|50.00|TRANSF B|60.00|50.00|1234|5|123456|7",
                   }));
}

void TestImportPipeline::ofxAccountResolution_data()
{
    QTest::addColumn<qint64>("selectedAccount");
    QTest::addColumn<QString>("bankId");
    QTest::addColumn<QString>("accountId");
    QTest::addColumn<QString>("staged"); // agencia|digito_agencia|conta|digito_conta

    // The number in parentheses is the resolution case the account text falls under.
    QTest::addRow("number and digit (1)") << kAccountBradesco << "237"
                                          << "123456-7"
                                          << "1234|5|123456|7";
    QTest::addRow("number without digit (2)") << kAccountBradesco << "237"
                                              << "123456"
                                              << "1234|5|123456|7";
    QTest::addRow("agency/number (2)") << kAccountBradesco << "237"
                                       << "1234/123456"
                                       << "1234|5|123456|7";
    // For the bank-341 account, the run-together forms below all resolve to agency 912 with no
    // digit and account 98765-4.
    QTest::addRow("agency, digits and account run together (3)") << kAccountItau << "341"
                                                                 << "91200987654"
                                                                 << "912||98765|4";
    QTest::addRow("agency and account run together (4)") << kAccountItau << "341"
                                                         << "912987654"
                                                         << "912||98765|4";
    QTest::addRow("agency, digit 0 and account run together (4)") << kAccountItau << "341"
                                                                  << "9120987654"
                                                                  << "912||98765|4";
    // An empty BANKID falls back to the bank of the selected account.
    QTest::addRow("no BANKID: the bank of the screen") << kAccountBradesco << ""
                                                       << "123456-7"
                                                       << "1234|5|123456|7";
    // An account not in the registry is split at the dash as written, and the agency is left
    // empty.
    QTest::addRow("unknown account: staged as split, no agency") << kAccountBradesco << "237"
                                                                 << "555-1"
                                                                 << "||555|1";
}

void TestImportPipeline::ofxAccountResolution()
{
    QFETCH(qint64, selectedAccount);
    QFETCH(QString, bankId);
    QFETCH(QString, accountId);
    QFETCH(QString, staged);

    ImportSession s = session(conn_, selectedAccount, Layout::Ofx);
    QVERIFY(importBytes(s, QStringLiteral("conta.ofx"),
                        ofxFile(bankId, accountId,
                                {{QStringLiteral("DEBIT"),
                                  kDay1,
                                  QStringLiteral("-1.00"),
                                  QStringLiteral("F1"),
                                  {},
                                  QStringLiteral("TARIFA")}}))
                .ok());
    data::Cursor q(
        conn_,
        QStringLiteral("SELECT AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    // Only the first staged row is compared; the file has one transaction.
    QVERIFY(q.next());
    QCOMPARE((QStringList{data::textOf(q.value(0)), data::textOf(q.value(1)), data::textOf(q.value(2)),
                          data::textOf(q.value(3))}
                  .join(u'|')),
             staged);
}

void TestImportPipeline::inconsistencyListOrder()
{
    conn_.startTransaction();
    // Each GravaInconsistencia call writes one log row. Type C is written twice with the same
    // texts.
    clearStaging(conn_);
    for (const QString &t : {QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("E"), QStringLiteral("C"),
                             QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")})
        GravaInconsistencia(
            conn_, {QStringLiteral("erro ") + t, QStringLiteral("solução ") + t, t, {}, QStringLiteral("1"), kDay1});
    // The rows are read back after DesfazTransacao, so the list comes from rows that outlived it.
    DesfazTransacao(conn_);
    // Six entries from seven rows: the two identical C rows give one. The order follows the type
    // letter, and each letter is shown by its name.
    QList<ListedInconsistency> expected{
        {QStringLiteral("erro A"), QStringLiteral("solução A"), QStringLiteral("Agência")},
        {QStringLiteral("erro B"), QStringLiteral("solução B"), QStringLiteral("Banco")},
        {QStringLiteral("erro C"), QStringLiteral("solução C"), QStringLiteral("Conta")},
        {QStringLiteral("erro E"), QStringLiteral("solução E"), QStringLiteral("Espécie de Movimento")},
        {QStringLiteral("erro H"), QStringLiteral("solução H"), QStringLiteral("Histórico")},
        {QStringLiteral("erro S"), QStringLiteral("solução S"), QStringLiteral("Saldo")},
    };
    QCOMPARE(listInconsistencies(conn_), expected);
}

void TestImportPipeline::lineMarks_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QStringList>("logged"); // histories of log rows of the line's document and day
    QTest::addColumn<QString>("mark");

    // "N" when the history has a rule, whatever the log says.
    QTest::addRow("mapped history, whatever the log") << "TARIFA BANCARIA" << QStringList{"TARIFA BANCARIA"} << "N";
    QTest::addRow("mapped by prefix") << "PAGTO COBRANCA 123" << QStringList{"X"} << "N";
    // "E" when a log row of the same document and day carries the line's own text.
    QTest::addRow("log carries the line's text") << "SERVICO XYZ" << QStringList{"", "SERVICO XYZ"} << "E";
    // "I" when the log rows of the line carry only another text. Here the difference is case
    // alone.
    QTest::addRow("log carries another text") << "servico xyz" << QStringList{"SERVICO XYZ"} << "I";
    // Log rows with empty texts do not mark the line.
    QTest::addRow("log without texts") << "SERVICO XYZ" << QStringList{"", ""} << "N";
    QTest::addRow("no log") << "SERVICO XYZ" << QStringList{} << "N";
}

void TestImportPipeline::lineMarks()
{
    QFETCH(QString, historico);
    QFETCH(QStringList, logged);
    QFETCH(QString, mark);

    conn_.startTransaction();
    clearStaging(conn_);
    StagingLine line;
    line.banco = 237;
    line.conta = 123456;
    line.dataLancamento = kDay1;
    line.valor = 100;
    line.tipo = QStringLiteral("D");
    line.historico = historico;
    line.numeroDocumento = QStringLiteral("55");
    // The line is written straight into the staging with no file totals, so no import runs before
    // the review reads it.
    writeStaging(conn_, {line}, {});
    QList<Inconsistency> log;
    for (const QString &h : logged)
        log.append({QStringLiteral("e"), QStringLiteral("s"), QStringLiteral("E"), h, QStringLiteral("55"), kDay1});
    // A log row of another day never marks the line.
    log.append({QStringLiteral("e"), QStringLiteral("s"), QStringLiteral("E"), historico, QStringLiteral("55"), kDay2});
    writeInconsistencies(conn_, log);

    // A new session reads whatever is staged; nothing is imported through it.
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    const QList<ReviewLine> lines = s.dayLines(kDay1);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(QString(lines.first().inconsistencia), mark);
    // Leaves the connection as init found it.
    DesfazTransacao(conn_);
}

void TestImportPipeline::historyCorrection()
{
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    // Three lines on kDay1. Only the credit SERVICO XYZ lacks a rule.
    QVERIFY(importBytes(s, QStringLiteral("correcao.ret"),
                        cnabFile(Cnab::Bank237,
                                 {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                  cnabLine(kDay1, 250, 'D', QStringLiteral("TARIFA X"), QStringLiteral("0000000002")),
                                  cnabLine(kDay1, 300, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("3"))}))
                .ok());
    // "TARIFA X" is mapped by the prefix rule "TAR"; "SERVICO XYZ" is not.
    QVERIFY(s.hasInconsistencies());
    QList<ReviewLine> lines = s.dayLines(kDay1);
    QCOMPARE(lines.size(), 3);
    const auto marked = std::find_if(lines.cbegin(), lines.cend(), [](const ReviewLine &l) { return l.marked(); });
    QVERIFY(marked != lines.cend());
    QCOMPARE(marked->historico, QStringLiteral("SERVICO XYZ"));
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const ReviewLine &l) { return l.marked(); }), 1);

    // The correction is committed and re-checked; typed in lower case, it
    // is stored in upper case like the readers' texts.
    QCOMPARE(s.correctHistory(*marked, QStringLiteral("pix recebido")).text, QString());
    QVERIFY(!s.hasInconsistencies());
    lines = s.dayLines(kDay1);
    QVERIFY(std::none_of(lines.cbegin(), lines.cend(), [](const ReviewLine &l) { return l.marked(); }));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [](const ReviewLine &l) { return l.historico == QStringLiteral("PIX RECEBIDO"); }));
    // Committed: leaving the review keeps it.
    s.abandon();
    QCOMPARE(count(conn_, QStringLiteral(
                              "SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO WHERE HISTORICO = 'PIX RECEBIDO'")),
             1);

    // A line that is no longer there.
    ReviewLine gone = lines.first();
    gone.historico = QStringLiteral("NAO EXISTE");
    ImportSession again = session(conn_, kAccountBradesco, Layout::Febraban);
    QCOMPARE(again.correctHistory(gone, QStringLiteral("X")).text, messages::lineNotFound());
}

void TestImportPipeline::textsStoredExactly_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("documento"); // empty: stored as null

    // Quotes inside both texts.
    QTest::addRow("quotes") << QStringLiteral("O'REILLY \"AGENCIA\" ''") << QStringLiteral("D'1");
    // Tab and all three line-break forms.
    QTest::addRow("tab and newlines") << QStringLiteral("A\tB\nC\r\nD\rE") << QStringLiteral("1\t2");
    // Backslash sequences, including ones that a COPY text stream would read as escapes or nulls.
    QTest::addRow("backslashes") << QStringLiteral("C:\\TEMP\\N \\N \\\\ \\t \\x41 \\.") << QStringLiteral("\\N");
    // A line that is just "\." inside the history and the document.
    QTest::addRow("the end-of-data mark on a line of its own") << QStringLiteral("A\n\\.\nB") << QStringLiteral("\\.");
    QTest::addRow("non-ASCII") << QStringLiteral("AÇÃO É ÚNICA ñ € \u00A0 \U0001F600 \u0080") << QStringLiteral("Nº 5");
    QTest::addRow("null document") << QStringLiteral("TARIFA BANCARIA") << QString();
    // Leading, trailing and doubled blanks must not be trimmed.
    QTest::addRow("blanks kept") << QStringLiteral("  TWO  BLANKS  ") << QStringLiteral(" 7 ");
}

// The staging rows and the log are written by COPY on PostgreSQL and by the
// engine's statement on SQLite: every character comes back as it went in,
// and an empty document is a null.
void TestImportPipeline::textsStoredExactly()
{
    QFETCH(QString, historico);
    QFETCH(QString, documento);

    conn_.startTransaction();
    clearStaging(conn_);
    StagingLine line;
    line.banco = 237;
    line.conta = 123456;
    line.dataLancamento = kDay1;
    line.valor = -12345;
    line.tipo = QStringLiteral("D");
    line.historico = historico;
    if (!documento.isEmpty())
        line.numeroDocumento = documento;
    // The line's value is negative on purpose. The file totals are passed separately, and the
    // third one, 300, is read back as TOTAL_CREDITO.
    writeStaging(conn_, {line}, {100, 200, 300});
    // The log row uses the same text as error, solution and history, so every character also goes
    // through the log's write path.
    writeInconsistencies(conn_, {{historico, historico + QStringLiteral(" (solução)"), QStringLiteral("H"), historico,
                                  documento, kDay1}});

    data::Cursor staged(conn_, QStringLiteral("SELECT HISTORICO, NUMERO_DOCUMENTO, VALOR, TOTAL_CREDITO, "
                                              "DATA_LANCAMENTO, DIGITO_AGENCIA FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    QVERIFY(staged.next());
    QCOMPARE(staged.value(0).toString(), historico);
    QCOMPARE(staged.value(1).isNull(), documento.isEmpty());
    QCOMPARE(staged.value(1).toString(), documento);
    QCOMPARE(staged.cents(2), std::optional<Cents>(-12345));
    QCOMPARE(staged.cents(3), std::optional<Cents>(300));
    QCOMPARE(staged.date(4), kDay1);
    // No agency digit was set on the line, so the column stays null.
    QVERIFY(staged.value(5).isNull());
    QVERIFY(!staged.next());

    data::Cursor logged(conn_, QStringLiteral("SELECT ERRO, SOLUCAO, HISTORICO, NUMERO_DOCUMENTO, DATA_MOVIMENTO "
                                              "FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    QVERIFY(logged.next());
    QCOMPARE(logged.value(0).toString(), historico);
    QCOMPARE(logged.value(1).toString(), historico + QStringLiteral(" (solução)"));
    QCOMPARE(logged.value(2).toString(), historico);
    QCOMPARE(logged.value(3).isNull(), documento.isEmpty());
    QCOMPARE(logged.value(3).toString(), documento);
    QCOMPARE(logged.date(4), kDay1);
    QVERIFY(!logged.next());
    // Undoes the direct writes of this test.
    DesfazTransacao(conn_);
}

void TestImportPipeline::controlCharactersDropped_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("file");

    // PostgreSQL refuses NUL in a text where SQLite stores it: the readers
    // drop it, so both databases import the same lines.
    const QChar nul(0);
    // A NUL inside the CNAB history.
    QTest::addRow("CNAB-240 history") << Layout::Febraban
                                      << cnabFile(Cnab::Bank237, {cnabLine(kDay1, 1000, 'D',
                                                                           QStringLiteral("TARIFA") + nul +
                                                                               QStringLiteral(" BANCARIA"),
                                                                           QStringLiteral("1"))});
    // A NUL in the document and the memo, and a trailing \x01 in the memo. Both are dropped,
    // leaving '1' and 'TARIFA BANCARIA'.
    QTest::addRow("OFX memo and document")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"), kDay1, QStringLiteral("-10.00"), QStringLiteral("F1"),
                     QStringLiteral("1") + nul, QStringLiteral("TARIFA") + nul + QStringLiteral(" BANCARIA\x01")}});
}

void TestImportPipeline::controlCharactersDropped()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, file);

    ImportSession s = session(conn_, kAccountBradesco, layout);
    const ImportOutcome outcome = importBytes(s, QStringLiteral("controles"), file);
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    // Exactly one row, with the control characters gone, on either backend.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                         "WHERE HISTORICO = 'TARIFA BANCARIA' AND NUMERO_DOCUMENTO = '1'")),
             1);
}

void TestImportPipeline::accentsInTxtHistory()
{
    // The TXT layout stages its history as written; the check compares it
    // upper-cased by the database, which folds accented letters on both
    // backends, so a mixed-case accented history finds its rule.
    TxtLine l;
    // Both lines share day and value and differ in category, history and document.
    l.day = kDay1;
    l.valor = 990;
    l.categoria = QStringLiteral("105");
    l.historico = QStringLiteral("Tarifa Serviço");
    l.documento = QStringLiteral("000321");
    TxtLine ascii = l;
    ascii.categoria = QStringLiteral("200");
    ascii.historico = QStringLiteral("Dep Dinheiro");
    ascii.documento = QStringLiteral("000322");

    ImportSession s = session(conn_, kAccountItau, Layout::Txt);
    // No inconsistency for either line: the accented history finds rule 901 of initTestCase.
    QVERIFY(importBytes(s, QStringLiteral("acentos.txt"), txtFile({l, ascii})).ok());
    QVERIFY(!s.hasInconsistencies());
    s.abandon();
}

void TestImportPipeline::reviewDaysAndTotals()
{
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    // The period leaves out kDay1, the day of the first line.
    s.setPeriod(Period{kDay2, kDay3});
    QVERIFY(importBytes(s, QStringLiteral("dias.ret"),
                        cnabFile(Cnab::Bank237,
                                 {cnabLine(kDay1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                  cnabLine(kDay3, 250, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2")),
                                  cnabLine(kDay2, 300, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("3")),
                                  cnabLine(kDay3, 1000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("4"))}))
                .ok());
    // Only days with lines inside the period are listed.
    QCOMPARE(s.days(), (QList<QDate>{kDay2, kDay3}));
    // The review totals count the lines inside the period: 3 lines, debit 250, credit 300 + 1000 =
    // 1300.
    const ReviewTotals t = s.totals();
    QCOMPARE(t.qtdeLancamento, 3);
    QCOMPARE(t.totalDebito, Cents(250));
    QCOMPARE(t.totalCredito, Cents(1300));
    // kDay3 holds the 250 debit and the 1000 credit.
    QCOMPARE(s.dayLines(kDay3).size(), 2);
    // The file's own totals stay those of the whole file.
    QCOMPARE(
        *data::centsOf(conn_.scalar(QStringLiteral("SELECT MAX(TOTAL_DEBITO) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"))),
        Cents(350));
    // The session is left without a commit.
    s.abandon();
}

QTEST_GUILESS_MAIN(TestImportPipeline)
#include "tst_importpipeline.moc"
