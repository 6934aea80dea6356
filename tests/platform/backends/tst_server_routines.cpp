// Each server routine gives what its caller relies on, on both backends,
// reached through session::ServerRoutines.
#include "Fixture.h"
#include "TestDatabase.h"
#include "platform/backends/Backends.h"
#include "session/ServerRoutines.h"

#include <QtTest/QTest>
#include <memory>

using session::ServerRoutines;
using testsupport::TestDatabase;

namespace {

// Builds named bind values from name/value pairs. A repeated name keeps the last value, because
// QMap::insert replaces.
QVariantMap params(std::initializer_list<std::pair<const char *, QVariant>> list)
{
    QVariantMap map;
    for (const auto &[name, value] : list)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

// Compares money as whole cents, so float error cannot break equality. For example, 1450.05 * 100
// gives about 145004.99999, which qRound64 turns into 145005.
qint64 cents(double amount)
{
    return qRound64(amount * 100.0);
}

// Runs a query with optional named binds and returns its single value as an int.
int count(const data::Connection &conn, const QString &sql, const QVariantMap &values = {})
{
    return conn.scalar(sql, values).toInt();
}

// Statements of account 100: one open import with items, one reconciled
// and one divergent with generated movements, on three days of May 2024.
const char *const statementsSql = R"SQL(
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM,
    DATA_CONCILIACAO, USUARIO_CONCILIACAO) VALUES
    (1, 100, TO_DATE('10/05/2024', 'DD/MM/YYYY'), 'A', 'A', NULL, NULL),
    (2, 100, TO_DATE('11/05/2024', 'DD/MM/YYYY'), 'C', 'A', TO_DATETIME('12/05/2024 09:30:00', 'DD/MM/YYYY HH24:MI:SS'), 'JOAO'),
    (3, 100, TO_DATE('12/05/2024', 'DD/MM/YYYY'), 'D', 'M', TO_DATETIME('13/05/2024 10:00:00', 'DD/MM/YYYY HH24:MI:SS'), 'ANA'),
    (4, 200, TO_DATE('10/05/2024', 'DD/MM/YYYY'), 'A', 'M', NULL, NULL);
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO,
    DOCUMENTO, VALOR, CODIGO_ESPECIE_MOVIMENTO, ORIGEM, ID_MOVIMENTO_GERADO) VALUES
    (1, 1, 2, '001', 250.10, 'CRE', 'A', NULL),
    (2, 1, 1, '002', 100.05, 'DEB', 'A', NULL),
    (3, 1, 2, '003', 300.00, 'CH', 'A', NULL),
    (4, 2, 1, '004', 50.00, 'CHE', 'A', 9001),
    (5, 2, 2, '005', 10.00, 'CRE', 'A', 9002),
    (6, 3, 2, '006', 0.01, 'CRE', NULL, 9003),
    (7, 4, 2, '007', 777.77, 'CRE', NULL, NULL);
)SQL";

} // namespace

// Test suite for session::ServerRoutines. shared_ holds the fixture plus the statements of account
// 100 and serves the tests that only read or whose calls are refused. Tests that change rows build
// their own TestDatabase, so they cannot disturb one another.
class TstServerRoutines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void companyIsPerSession();
    void permissionFlags_data();
    void permissionFlags();
    void companyPermission();
    void errorTexts();
    void errorTextsOfRealRefusals_data();
    void errorTextsOfRealRefusals();
    void digitsOnly_data();
    void digitsOnly();
    void deleteImportedStatement();
    void deleteRefusesReconciled();
    void deleteLeavesCommitToCaller();
    void undoReconciliation_data();
    void undoReconciliation();
    void undoReconciliationRefuses_data();
    void undoReconciliationRefuses();
    void balances_data();
    void balances();
    void accountChildren();
    void accountingInconsistencies();
    void nlsParameters();

private:
    // Fixture and statements, for the tests that read or are refused.
    std::unique_ptr<TestDatabase> shared_;
};

// The fixture and the statements run as one script. The statement rows come after the fixture
// text.
void TstServerRoutines::initTestCase()
{
    shared_ = std::make_unique<TestDatabase>();
    ORVIK_REQUIRE_DATABASE(*shared_);
    backends::runScript(shared_->connection(), fixtureSql() + QString::fromUtf8(statementsSql));
}

void TstServerRoutines::cleanupTestCase()
{
    shared_.reset();
}

// The current company starts at 0 and belongs to one connection. setCurrentCompany(2.0) reads back
// as 2. The other connection starts at 0, and setting it to 7 leaves the first at 2.
void TstServerRoutines::companyIsPerSession()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const ServerRoutines routines(db.connection());
    QCOMPARE(routines.currentCompany(), 0);
    routines.setCurrentCompany(5);
    QCOMPARE(routines.currentCompany(), 5);
    routines.setCurrentCompany(2.0);
    QCOMPARE(routines.currentCompany(), 2);

    const ServerRoutines other(db.openSecondConnection());
    QCOMPARE(other.currentCompany(), 0);
    other.setCurrentCompany(7);
    QCOMPARE(routines.currentCompany(), 2);
    // Usable inside a query, as the logo lookup does.
    backends::runScript(db.connection(), fixtureSql());
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM ORVIK_FIS.EMPRESA WHERE CODIGO_EMPRESA = ") +
                         ServerRoutines::currentCompanySql())
                 .toString(),
             QStringLiteral("Filial Teste"));
}

// Each row gives SQL that writes permission rows, or nothing, plus the three flags expected
// afterwards.
void TstServerRoutines::permissionFlags_data()
{
    QTest::addColumn<QString>("rowsSql");
    QTest::addColumn<bool>("noInsert");
    QTest::addColumn<bool>("noUpdate");
    QTest::addColumn<bool>("noDelete");
    // With no permission row for the user, every flag is false, meaning permitted.
    QTest::addRow("no row permits") << "" << false << false << false;
    QTest::addRow("insert forbidden") << "INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, "
                                         "NO_UPDATE, NO_DELETE) SELECT DB_USER(), 1, 0, 0 FROM DUAL"
                                      << true << false << false;
    QTest::addRow("null counts as permitted")
        << "INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) SELECT "
           "DB_USER(), NULL, 1, 1 FROM DUAL"
        << false << true << true;
    // A row for another user is ignored. The other rows use DB_USER() to tie the row to the login
    // of this connection.
    QTest::addRow("another user's row")
        << "INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
           "('OUTRO', 1, 1, 1)"
        << false << false << false;
}

// Each data row builds a fresh database, so permission rows from earlier rows never add up.
void TstServerRoutines::permissionFlags()
{
    QFETCH(QString, rowsSql);
    QFETCH(bool, noInsert);
    QFETCH(bool, noUpdate);
    QFETCH(bool, noDelete);
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    if (!rowsSql.isEmpty())
        db.connection().execute(rowsSql);
    const ServerRoutines routines(db.connection());
    QCOMPARE(routines.noInsert(), noInsert);
    QCOMPARE(routines.noUpdate(), noUpdate);
    QCOMPARE(routines.noDelete(), noDelete);
    // The master list reads the three at once, NVL'ed.
    const QString sql =
        QStringLiteral("SELECT COALESCE(%1,0) + 2 * COALESCE(%2,0) + 4 * COALESCE(%3,0) FROM DUAL")
            .arg(ServerRoutines::noInsertSql(), ServerRoutines::noUpdateSql(), ServerRoutines::noDeleteSql());
    QCOMPARE(db.connection().scalar(sql).toInt(), int(noInsert) + 2 * int(noUpdate) + 4 * int(noDelete));
}

// Rows written: this user is barred from company 2, another user is barred from company 1, and
// this user is explicitly allowed company 3. A company without a row, such as 99, counts as
// allowed.
void TstServerRoutines::companyPermission()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql() + QStringLiteral(R"SQL(
INSERT INTO ORVIK.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) SELECT DB_USER(), 2, 0 FROM DUAL;
INSERT INTO ORVIK.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) VALUES ('OUTRO', 1, 0);
INSERT INTO ORVIK.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) SELECT DB_USER(), 3, 1 FROM DUAL;
)SQL"));
    const ServerRoutines routines(conn);
    QVERIFY(routines.permissaoEmpresa(1)); // only another user is barred
    QVERIFY(!routines.permissaoEmpresa(2));
    QVERIFY(routines.permissaoEmpresa(3));  // explicit permission
    QVERIFY(routines.permissaoEmpresa(99)); // no row
    // The company list filters with it.
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.EMPRESA WHERE ") +
                             ServerRoutines::permissaoEmpresaSql(QStringLiteral("CODIGO_EMPRESA")) +
                             QStringLiteral(" = 1")),
             1);
}

// The pattern is found inside a longer upper-case text, so the match ignores case. Unknown text
// comes back unchanged, and an empty text stays empty.
void TstServerRoutines::errorTexts()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    conn.execute(QStringLiteral("INSERT INTO ORVIK.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM, PRIORIDADE) "
                                "VALUES (1000, 'saldo insuficiente', 'A conta não tem saldo.', 5)"));
    const ServerRoutines routines(conn);
    QCOMPARE(routines.mensagemErro(QStringLiteral("ERRO: SALDO INSUFICIENTE na conta 7")),
             QStringLiteral("A conta não tem saldo."));
    // Nothing known: the raw text itself, quotes and all.
    const QString raw = QStringLiteral("Falha inesperada ao gravar 'O''Brien' (código 42)");
    QCOMPARE(routines.mensagemErro(raw), raw);
    QCOMPARE(routines.mensagemErro(QString()), QString());
    // A specific pattern wins over a generic one found in the same text.
    QCOMPARE(routines.mensagemErro(QStringLiteral("new row violates check constraint \"ck_extrato_situacao\"")),
             QStringLiteral("Situação do extrato bancário inválida. Use A (Aberto), D (Divergente) "
                            "ou C (Conciliado)."));
}

// Each SQL breaks a rule on the shared database. Under ORVIK_TEST_BACKEND=postgres, a missing
// referenced row and dependent rows get separate texts. The other backend gets one combined text
// for both.
void TstServerRoutines::errorTextsOfRealRefusals_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::addRow("situation") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SITUACAO = 'X'"
                               << "Situação do extrato bancário inválida. Use A (Aberto), D "
                                  "(Divergente) ou C (Conciliado).";
    // Bank 237 already exists, so inserting it again is a duplicate.
    QTest::addRow("duplicate") << "INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Outro')"
                               << "Registro já cadastrado.";
    QTest::addRow("missing account")
        << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SEQUENCIAL_CONTA_CORRENTE = 999"
        << (qEnvironmentVariable("ORVIK_TEST_BACKEND") == u"postgres"
                ? "O registro informado não está cadastrado."
                : "Operação recusada: o registro informado não está cadastrado ou outros registros "
                  "dependem dele.");
    QTest::addRow("statement in use")
        << "DELETE FROM ORVIK_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = 100"
        << (qEnvironmentVariable("ORVIK_TEST_BACKEND") == u"postgres"
                ? "O registro não pode ser excluído ou alterado porque outros registros dependem "
                  "dele."
                : "Operação recusada: o registro informado não está cadastrado ou outros registros "
                  "dependem dele.");
    QTest::addRow("required") << "UPDATE ORVIK_FIN.BANCO SET NOME = NULL"
                              << "Campo obrigatório não informado.";
}

// An empty raw text means the statement was not refused, and QVERIFY then fails. Each statement
// fails as a whole, so the shared rows stay as they were for later tests.
void TstServerRoutines::errorTextsOfRealRefusals()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    TestDatabase &db = *shared_;
    const data::Connection conn = db.connection();
    QString raw;
    try {
        conn.execute(sql);
    } catch (const data::DatabaseError &e) {
        raw = e.message();
    }
    QVERIFY(!raw.isEmpty());
    QCOMPARE(ServerRoutines(conn).mensagemErro(raw), expected);
}

// soNumero keeps only the digits, in order. Leading zeros stay, as in "0730...", and text with no
// digits gives an empty string.
void TstServerRoutines::digitsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::addRow("account with digit") << "12.345-6"
                                        << "123456";
    QTest::addRow("agency and account") << "0730/00000001234-5"
                                        << "0730000000012345";
    QTest::addRow("letters and blanks") << " a1 b2 c3 "
                                        << "123";
    QTest::addRow("no digits") << "abc"
                               << "";
    QTest::addRow("accents and quotes") << "nº 4'5\""
                                        << "45";
}

void TstServerRoutines::digitsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    TestDatabase &db = *shared_;
    QCOMPARE(ServerRoutines(db.connection()).soNumero(text), digits);
}

// Statement 1 is the open import with items 1 to 3. Deleting it removes those items, leaving 3
// statements and 7 − 3 = 4 items.
void TstServerRoutines::deleteImportedStatement()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql() + QString::fromUtf8(statementsSql));
    ServerRoutines(conn).excluiExtratoBancario(1);
    QCOMPARE(
        count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 1")),
        0);
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                        "WHERE ID_EXTRATO_BANCARIO = 1")),
             0);
    // The others stay.
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")), 3);
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM")), 4);
    // Already gone: nothing to do, no error.
    ServerRoutines(conn).excluiExtratoBancario(1);
}

// Statement 2 is reconciled, so deleting it is refused. The message names its day as 11/05/2024,
// and its two items, 4 and 5, remain.
void TstServerRoutines::deleteRefusesReconciled()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql() + QString::fromUtf8(statementsSql));
    QString message;
    try {
        ServerRoutines(conn).excluiExtratoBancario(2);
    } catch (const data::DatabaseError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(QStringLiteral("O extrato bancário do dia 11/05/2024 está conciliado e não pode ser "
                                             "excluído. Desfaça a conciliação antes.")),
             qPrintable(message));
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                        "WHERE ID_EXTRATO_BANCARIO = 2")),
             2);
    // The error window shows it as it is.
    QVERIFY(ServerRoutines(conn).mensagemErro(message).contains(QStringLiteral("Desfaça a conciliação antes.")));
}

// The routine runs inside the caller's transaction without ending it. After the rollback, all 3
// items of statement 1 are back.
void TstServerRoutines::deleteLeavesCommitToCaller()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql() + QString::fromUtf8(statementsSql));
    conn.startTransaction();
    ServerRoutines(conn).excluiExtratoBancario(1);
    QVERIFY(conn.inTransaction());
    conn.rollback();
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                        "WHERE ID_EXTRATO_BANCARIO = 1")),
             3);
}

// Statement 2 is reconciled and statement 3 is divergent; both have items with generated
// movements.
void TstServerRoutines::undoReconciliation_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addRow("reconciled") << qint64(2);
    QTest::addRow("divergent") << qint64(3);
}

// After the undo, the statement is open again, the reconciliation date and user are cleared, and
// no item keeps a generated movement. The items stay: 2 on statement 2 and 1 on statement 3.
void TstServerRoutines::undoReconciliation()
{
    QFETCH(qint64, id);
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql() + QString::fromUtf8(statementsSql));
    // As the list window does it: in a transaction the caller commits.
    conn.startTransaction();
    ServerRoutines(conn).desfazerConciliacao(id);
    conn.commit();
    const QVariantMap key = params({{"ID", id}});
    QCOMPARE(count(conn,
                   QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = :ID "
                                  "AND SITUACAO = 'A' AND DATA_CONCILIACAO IS NULL AND USUARIO_CONCILIACAO IS NULL"),
                   key),
             1);
    QCOMPARE(count(conn,
                   QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                  "WHERE ID_EXTRATO_BANCARIO = :ID AND ID_MOVIMENTO_GERADO IS NOT NULL"),
                   key),
             0);
    // Items themselves are untouched.
    QCOMPARE(count(conn,
                   QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM WHERE "
                                  "ID_EXTRATO_BANCARIO = :ID"),
                   key),
             id == 2 ? 2 : 1);
}

// Statement 1 is open, so there is nothing to undo; statement 99 does not exist.
void TstServerRoutines::undoReconciliationRefuses_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("message");
    QTest::addRow("open statement") << qint64(1)
                                    << "O extrato bancário não está conciliado: não há conciliação a desfazer.";
    QTest::addRow("missing statement") << qint64(99) << "Extrato bancário 99 não encontrado.";
}

// This runs on the shared database, and a refused undo changes nothing there. contains() allows
// extra text around the expected message. An empty text, meaning no refusal, fails the check.
void TstServerRoutines::undoReconciliationRefuses()
{
    QFETCH(qint64, id);
    QFETCH(QString, message);
    TestDatabase &db = *shared_;
    const data::Connection conn = db.connection();
    QString raised;
    try {
        ServerRoutines(conn).desfazerConciliacao(id);
    } catch (const data::DatabaseError &e) {
        raised = e.message();
    }
    QVERIFY2(raised.contains(message), qPrintable(raised));
}

// The previous balance is the opening plus every item of account 100 dated before the day, cleared
// or not. For 11/05 that is 100000 + 25010 − 10005 + 30000 = 145005; for 12/05 it is 145005 − 5000
// + 1000 = 141005. The uncleared value counts only clearing items of that day: +30000 on 10/05 and
// −5000 on 11/05. Account 200's 777.77 never counts.
void TstServerRoutines::balances_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<qint64>("previousBalance");
    QTest::addColumn<qint64>("notCleared");
    // Opening 1000.00; 10/05: +250.10 -100.05 +300.00 (cheque deposit, clears
    // later); 11/05: -50.00 (cheque, clears later) +10.00; 12/05: +0.01.
    QTest::addRow("before any statement") << QDate(2024, 5, 1) << qint64(100000) << qint64(0);
    QTest::addRow("first day") << QDate(2024, 5, 10) << qint64(100000) << qint64(30000);
    QTest::addRow("second day") << QDate(2024, 5, 11) << qint64(145005) << qint64(-5000);
    QTest::addRow("third day") << QDate(2024, 5, 12) << qint64(141005) << qint64(0);
    QTest::addRow("after all") << QDate(2024, 6, 1) << qint64(141006) << qint64(0);
}

// Both results come back as doubles and are compared in cents.
void TstServerRoutines::balances()
{
    QFETCH(QDate, day);
    QFETCH(qint64, previousBalance);
    QFETCH(qint64, notCleared);
    TestDatabase &db = *shared_;
    const ServerRoutines routines(db.connection());
    QCOMPARE(cents(routines.saldoAnterior(100, day)), previousBalance);
    QCOMPARE(cents(routines.valorNaoCompensado(100, day)), notCleared);
}

// Account 30 has children and 31 has none. An unknown account, 999, also has none. The SQL form,
// compared with 0, finds two leaf accounts in the fixture.
void TstServerRoutines::accountChildren()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql());
    const ServerRoutines routines(conn);
    QVERIFY(routines.possuiFilhos(30));
    QVERIFY(!routines.possuiFilhos(31));
    QVERIFY(!routines.possuiFilhos(999));
    // The commitment lookup keeps leaf accounts only.
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.CONTA_CONTABIL C WHERE ") +
                             ServerRoutines::possuiFilhosSql(QStringLiteral("C.CODIGO_CONTA_CONTABIL")) +
                             QStringLiteral(" = 0")),
             2);
}

// Two pending rows are written, one with a 300-character description. Recording copies the pending
// rows into the recorded list, and clearing empties only the pending table. Recording again with
// nothing pending adds no rows, so the count stays 2.
void TstServerRoutines::accountingInconsistencies()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    const QString pending = QStringLiteral("INSERT INTO ORVIK_FIS.INCONSISTENCIA_PENDENTE (CODIGO_EMPRESA, DATA, "
                                           "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                           "VALUES (1, :DATA, :CHAVE, 'EXT', '000123', :ERRO)");
    conn.execute(pending, params({{"DATA", QDate(2024, 5, 10)},
                                  {"CHAVE", QStringLiteral("EXT-1")},
                                  {"ERRO", QStringLiteral("Conta contábil sem contrapartida")}}));
    conn.execute(
        pending,
        params({{"DATA", QDate(2024, 5, 11)}, {"CHAVE", QStringLiteral("EXT-2")}, {"ERRO", QString(300, u'x')}}));
    const ServerRoutines routines(conn);
    routines.gravaInconsistenciaContabil();
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                        "WHERE CODIGO_EMPRESA = 1 AND ESPECIE = 'EXT' AND DOCUMENTO = '000123'")),
             2);
    QCOMPARE(conn.scalar(QStringLiteral("SELECT DESCRICAO_ERRO FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                        "WHERE DATA = :DATA"),
                         params({{"DATA", QDate(2024, 5, 10)}}))
                 .toString(),
             QStringLiteral("Conta contábil sem contrapartida"));
    routines.zeraInconsistenciaContabil();
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.INCONSISTENCIA_PENDENTE")), 0);
    // The recorded list is emptied by the error window itself.
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")), 2);
    routines.gravaInconsistenciaContabil();
    QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")), 2);
}

// After setNlsParameters, a date bound as the text "03/04/2024" is stored as 3 April. The ISO form
// written back makes the day-first order visible.
void TstServerRoutines::nlsParameters()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    ServerRoutines(conn).setNlsParameters();
    // Dates bound as text are read day first afterwards.
    conn.execute(QStringLiteral("INSERT INTO ORVIK.CLAUSULA_IN (CHAVE, DATA) VALUES (1, :D)"),
                 params({{"D", QStringLiteral("03/04/2024")}}));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT TO_CHAR(DATA, 'YYYY-MM-DD') FROM ORVIK.CLAUSULA_IN")).toString(),
             QStringLiteral("2024-04-03"));
}

QTEST_GUILESS_MAIN(TstServerRoutines)
#include "tst_server_routines.moc"
