// The demo database holds what a new user needs to try every path of the
// module, consistently on both backends.
#include "TestDatabase.h"
#include "platform/backends/Backends.h"
#include "session/ServerRoutines.h"

#include <QtTest/QTest>
#include <memory>

using testsupport::TestDatabase;

// Test suite for the demo database. It builds one database with the demo rows in initTestCase, and
// every test reads that same instance. installsOnlyOnce runs last and only tries installs that
// must fail, so the earlier checks see the demo rows untouched.
class TstDemoData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void facts_data();
    void facts();
    void statementsLieInThePast();
    void everyBankMapsItsTexts();
    void commitmentsMatchTheUnifiedChart();
    void sequencesContinueAfterDemoRows();
    void installsOnlyOnce();

private:
    // Reads the single value of a query as an int. A NULL or non-numeric result reads as 0 under
    // QVariant::toInt, so a query that finds nothing can look like a count of zero.
    int count(const QString &sql) const { return db_->connection().scalar(sql).toInt(); }

    // Created in initTestCase and released in cleanupTestCase; all tests share it.
    std::unique_ptr<TestDatabase> db_;
};

void TstDemoData::initTestCase()
{
    // WithDemoData asks the test database to load the demo rows on top of the schema.
    db_ = std::make_unique<TestDatabase>(TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
}

void TstDemoData::cleanupTestCase()
{
    db_.reset();
}

// Each row names a fact, gives a query that returns one number and gives the number it must equal.
// For example, "the five banks" expects 5, so each of the five listed bank codes must exist.
void TstDemoData::facts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("expected");
    // The name is passed as an argument to "%s", not used as the format itself, so a '%' in a row
    // name stays literal.
    auto row = [](const char *name, const char *sql, int expected) {
        QTest::addRow("%s", name) << QString::fromUtf8(sql) << expected;
    };
    row("branch of company 1",
        "SELECT COUNT(*) FROM ORVIK_FIS.FILIAL WHERE CODIGO_EMPRESA = 1 AND CODIGO_EMPRESA_FILIAL "
        "= 2",
        1);
    row("the five banks", "SELECT COUNT(*) FROM ORVIK_FIN.BANCO WHERE CODIGO_BANCO IN (1, 237, 341, 637, 748)", 5);
    // Counts the distinct banks reached through agencies that have an account. A result of 5 means
    // accounts are spread over five banks, not just that five accounts exist.
    row("an account per bank",
        "SELECT COUNT(DISTINCT A.CODIGO_BANCO) FROM ORVIK_FIN.CONTA_CORRENTE C "
        "JOIN ORVIK_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA",
        5);
    row("one inactive account", "SELECT COUNT(*) FROM ORVIK_FIN.CONTA_CORRENTE WHERE ATIVA = 'N'", 1);
    row("one OFX mask with memo end",
        "SELECT COUNT(*) FROM ORVIK_FIN.CONTA_CORRENTE WHERE FORMATO_CONTA_ARQUIVO_OFX IS NOT NULL "
        "AND POSICAO_FINAL_TAG_MEMO_OFX > 0",
        1);
    // The CASE maps each of the 15 listed species codes to the kind it must have. Any other code
    // maps to NULL and never matches, so 15 means every listed code exists with the right kind.
    // Note that 'CHE' is a debit while 'CH' is a credit.
    row("OFX species and their kinds",
        "SELECT COUNT(*) FROM ORVIK_FIN.ESPECIE_MOVIMENTO WHERE TIPO = CASE "
        "CODIGO_ESPECIE_MOVIMENTO "
        "WHEN 'DEB' THEN 'D' WHEN 'CRE' THEN 'C' WHEN 'CHE' THEN 'D' WHEN 'CH' THEN 'C' WHEN 'INT' "
        "THEN 'C' "
        "WHEN 'FEE' THEN 'D' WHEN 'SRV' THEN 'D' WHEN 'DEP' THEN 'C' WHEN 'ATM' THEN 'D' WHEN "
        "'POS' THEN 'D' "
        "WHEN 'PAY' THEN 'D' WHEN 'CAS' THEN 'D' WHEN 'DIR' THEN 'D' WHEN 'DIV' THEN 'C' WHEN "
        "'REP' THEN 'D' END",
        15);
    row("cheques clear later", "SELECT COUNT(*) FROM ORVIK_FIN.ESPECIE_MOVIMENTO WHERE COMPENSACAO = 1", 2);
    row("histories with a default species",
        "SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_BANCARIO WHERE CODIGO_ESPECIE_MOVIMENTO IS NOT "
        "NULL",
        12);
    row("histories generating undefined credit",
        "SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_BANCARIO WHERE GERA_CREDITO_INDEFINIDO = 1", 4);
    row("histories locking the commitment",
        "SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_BANCARIO WHERE PERMITE_ALTERAR_EMPENHO = 0 AND "
        "CODIGO_EMPENHO IS NOT NULL",
        3);
    // A count of 3 distinct values means each situation A, D and C appears on at least one
    // statement.
    row("statements by situation",
        "SELECT COUNT(DISTINCT SITUACAO) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SITUACAO IN ('A', "
        "'D', 'C')",
        3);
    row("manual and imported statements",
        "SELECT COUNT(DISTINCT ORIGEM) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ORIGEM IN ('M', 'A')", 2);
    row("a statement of unknown origin", "SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ORIGEM IS NULL", 1);
    row("a statement without items",
        "SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO E WHERE NOT EXISTS "
        "(SELECT 1 FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I WHERE I.ID_EXTRATO_BANCARIO = "
        "E.ID_EXTRATO_BANCARIO)",
        1);
    // COALESCE counts a statement of unknown origin as manual. Zero means no imported item hangs
    // under a manual or unknown-origin statement.
    row("imported items of imported statements only",
        "SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I JOIN ORVIK_FIN.EXTRATO_BANCARIO E "
        "ON E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO WHERE I.ORIGEM = 'A' AND "
        "COALESCE(E.ORIGEM, 'M') <> 'A'",
        0);
    // Both reconciled ('C') and divergent ('D') statements must carry the date and the user.
    row("reconciled statements carry date and user",
        "SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SITUACAO IN ('C', 'D') "
        "AND (DATA_CONCILIACAO IS NULL OR USUARIO_CONCILIACAO IS NULL)",
        0);
    row("accounts with apportionment",
        "SELECT COUNT(DISTINCT CODIGO_CONTA_CONTABIL) FROM ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO", 3);
    // The inner query keeps accounts with more than one cost-object row; the outer query counts
    // those accounts.
    row("an account with several cost objects",
        "SELECT COUNT(*) FROM (SELECT CODIGO_CONTA_CONTABIL FROM "
        "ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO "
        "GROUP BY CODIGO_CONTA_CONTABIL HAVING COUNT(*) > 1) X",
        1);
    row("inactive cost object", "SELECT COUNT(*) FROM ORVIK_GER.OBJETO_CUSTO WHERE ATIVO = 0", 1);
    // The OR counts a commitment matching both conditions only once.
    row("inactive and non-financial commitments",
        "SELECT COUNT(*) FROM ORVIK_GER.EMPENHO WHERE ATIVO = 0 OR TIPO_EMPENHO_FINANCEIRO = 0", 2);
    row("customers", "SELECT COUNT(*) FROM ORVIK_FIN.CLIENTE", 4);
    // Not a count: reads the chart flag itself and expects it on.
    row("unified chart", "SELECT PLANO_CONTAS_UNIFICADO FROM ORVIK.CONFIG_ORVIK", 1);
}

void TstDemoData::facts()
{
    QFETCH(QString, sql);
    QFETCH(int, expected);
    QCOMPARE(count(sql), expected);
}

// These expectations are tied to the day the test runs. No statement may fall today or later, and
// exactly nine fall within the last ten days.
void TstDemoData::statementsLieInThePast()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE "
                                  "DATA_MOVIMENTO >= TRUNC(SYSDATE())")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO "
                                  "WHERE DATA_MOVIMENTO >= ADD_DAYS(TRUNC(SYSDATE()), -10)")),
             9);
    // One statement per account and day.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO "
                                  "FROM ORVIK_FIN.EXTRATO_BANCARIO GROUP BY SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO "
                                  "HAVING COUNT(*) > 1) X")),
             0);
}

// Runs 5 banks × 2 search kinds = 10 checks. Each pair needs at least one mapping, and a NULL
// ATUALIZA_EXTRATO counts as 1. The failure message names the pair that is missing.
void TstDemoData::everyBankMapsItsTexts()
{
    for (int bank : {1, 237, 341, 637, 748}) {
        for (int kind : {0, 1}) {
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                          "WHERE CODIGO_BANCO = %1 AND FORMA_BUSCA_HIST_BANCARIO = %2 "
                                          "AND COALESCE(ATUALIZA_EXTRATO, 1) = 1")
                               .arg(bank)
                               .arg(kind)) > 0,
                     qPrintable(QStringLiteral("bank %1, kind %2").arg(bank).arg(kind)));
        }
    }
    // Texts are kept in upper case, as the check query compares them.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                  "WHERE HISTORICO_CORRESPONDENTE <> UPPER(HISTORICO_CORRESPONDENTE)")),
             0);
}

// The subquery keeps accounts of company 2 or of any company that has company 2 as a branch.
// possuiFilhosSql(...) = 0 then keeps only leaf accounts among them.
void TstDemoData::commitmentsMatchTheUnifiedChart()
{
    // Every active financial commitment of a leaf account visible to the
    // branch (company 2, which uses company 1's chart) is offered by the
    // commitment lookup with the unified chart.
    const QString visible =
        QStringLiteral("SELECT COUNT(*) FROM ORVIK_GER.EMPENHO E WHERE E.ATIVO = 1 AND "
                       "E.TIPO_EMPENHO_FINANCEIRO = 1 "
                       "AND E.CODIGO_EMPENHO IN (SELECT C.CONTA FROM ORVIK_FIS.CONTA_CONTABIL C "
                       "WHERE (C.CODIGO_EMPRESA = 2 OR C.CODIGO_EMPRESA IN (SELECT "
                       "F.CODIGO_EMPRESA FROM ORVIK_FIS.FILIAL F "
                       "WHERE F.CODIGO_EMPRESA_FILIAL = 2)) AND %1 = 0)")
            .arg(session::ServerRoutines::possuiFilhosSql(QStringLiteral("C.CODIGO_CONTA_CONTABIL")));
    QCOMPARE(count(visible), 6);
    // Every commitment linked to an account must carry that account's CONTA as its code.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_GER.EMPENHO E JOIN ORVIK_FIS.CONTA_CONTABIL C "
                             "ON C.CODIGO_CONTA_CONTABIL = E.ID_CONTA_CONTABIL WHERE C.CONTA <> E.CODIGO_EMPENHO")),
        0);
}

// NEXTVAL advances each sequence. Its value must exceed the highest demo id, or the next real
// insert would collide with a demo row.
void TstDemoData::sequencesContinueAfterDemoRows()
{
    const data::Connection conn = db_->connection();
    const qint64 header =
        conn.scalar(QStringLiteral("SELECT NEXTVAL('ORVIK_FIN.SQ_EXTRATO_BANCARIO') FROM DUAL")).toLongLong();
    QVERIFY(
        header >
        conn.scalar(QStringLiteral("SELECT MAX(ID_EXTRATO_BANCARIO) FROM ORVIK_FIN.EXTRATO_BANCARIO")).toLongLong());
    const qint64 item =
        conn.scalar(QStringLiteral("SELECT NEXTVAL('ORVIK_FIN.SQ_EXTRATO_BANCARIO_ITEM') FROM DUAL")).toLongLong();
    QVERIFY(item >
            conn.scalar(QStringLiteral("SELECT MAX(ID_EXTRATO_BANCARIO_ITEM) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM"))
                .toLongLong());
}

// The schema and the demo data are both already present, so each install must throw a
// DatabaseError.
void TstDemoData::installsOnlyOnce()
{
    const data::Connection conn = db_->connection();
    QVERIFY(backends::hasSchema(conn));
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, backends::installSchema(conn));
    // A second demo load is refused whole: nothing half-written.
    const int statements = count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, backends::installDemoData(conn));
    // The failed load must not leave a transaction open on the shared connection.
    QVERIFY(!conn.inTransaction());
    // An unchanged statement count shows the refused load wrote nothing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")), statements);
}

QTEST_GUILESS_MAIN(TstDemoData)
#include "tst_demo_data.moc"
