// Staging tables, the scratch list and the host's hand-off rows belong to one
// database session: two users importing at once never see each other's rows
// (PostgreSQL: views over the session's rows; SQLite: the connection's temp
// tables).
#include "TestDatabase.h"
#include "platform/backends/Backends.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest/QTest>

using testsupport::TestDatabase;

namespace {

QVariantMap params(std::initializer_list<std::pair<const char *, QVariant>> list)
{
    QVariantMap map;
    for (const auto &[name, value] : list)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

// One staged line, one inconsistency, one register entry and one hand-off
// row, marked with the session's own document number.
void stage(const data::Connection &conn, const QString &documento, const QDate &day)
{
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.TEMP_EXTRATO_BANCARIO (banco, agencia, digito_agencia, conta, "
                                "digito_conta, data_lancamento, valor, tipo, historico, numero_documento, "
                                "saldo_inicial, "
                                "total_debito, total_credito) VALUES (237, 1234, NULL, 123456, '7', :DATA, 10.50, 'D', "
                                "'TARIFA BANCARIA', :DOC, 0, 10.50, 0)"),
                 params({{"DATA", day}, {"DOC", documento}}));
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO (erro, solucao, tipo, historico, "
                                "numero_documento, data_movimento) VALUES ('Histórico Bancário não configurado no "
                                "Sistema!', 'Cadastrar', 'H', NULL, :DOC, :DATA)"),
                 params({{"DATA", day}, {"DOC", documento}}));
    conn.execute(QStringLiteral("INSERT INTO ORVIK.CLAUSULA_IN ( CHAVE , CARACTER ) VALUES ( :CHAVE , :DADOS )"),
                 params({{"CHAVE", 7}, {"DADOS", day.toString(QStringLiteral("dd/MM/yyyy"))}}));
    conn.execute(QStringLiteral("INSERT INTO ORVIK.ORVIK_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                                "('*BDE*LANGUAGE', :V, 1)"),
                 params({{"V", documento}}));
}

// What the session sees: its documents, inconsistencies, register and hand-off.
QString seen(const data::Connection &conn)
{
    const auto text = [&](const char *sql) { return conn.scalar(QString::fromLatin1(sql)).toString(); };
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(text("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"),
             text("SELECT MIN(numero_documento) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"),
             text("SELECT MIN(numero_documento) FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"),
             text("SELECT MIN(CARACTER) FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 7"),
             text("SELECT MIN(C_VALUE) FROM ORVIK.ORVIK_SESSION WHERE NAME LIKE '*BDE*%'"));
}

} // namespace

class TstSessionPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void twoSessionsStagingAtOnce();
    void clearingTouchesOnlyOwnRows();
    void rowsOfEndedSessionsAreCleared();
};

void TstSessionPrivacy::twoSessionsStagingAtOnce()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    data::Connection ana = db.connection();
    data::Connection bruno = db.openSecondConnection();

    // Both import inside their open transactions, interleaved. (A SQLite
    // transaction takes the shared files' write lock, which one of the two
    // would wait for: there each statement commits on its own.)
    const bool server = db.backend() == data::Backend::Postgres;
    if (server) {
        ana.startTransaction();
        bruno.startTransaction();
    }
    stage(ana, QStringLiteral("ANA"), QDate(2024, 5, 10));
    stage(bruno, QStringLiteral("BRUNO"), QDate(2024, 5, 11));
    stage(bruno, QStringLiteral("BRUNO"), QDate(2024, 5, 12));
    QCOMPARE(seen(ana), QStringLiteral("1|ANA|ANA|10/05/2024|ANA"));
    QCOMPARE(seen(bruno), QStringLiteral("2|BRUNO|BRUNO|11/05/2024|BRUNO"));
    if (server) {
        ana.commit();
        bruno.commit();
    }
    QCOMPARE(seen(ana), QStringLiteral("1|ANA|ANA|10/05/2024|ANA"));
    QCOMPARE(seen(bruno), QStringLiteral("2|BRUNO|BRUNO|11/05/2024|BRUNO"));
    // Reading by day finds only the session's own lines.
    QCOMPARE(ana.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO WHERE "
                                       "data_lancamento = :D"),
                        params({{"D", QDate(2024, 5, 11)}}))
                 .toInt(),
             0);
}

void TstSessionPrivacy::clearingTouchesOnlyOwnRows()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection ana = db.connection();
    const data::Connection bruno = db.openSecondConnection();
    stage(ana, QStringLiteral("ANA"), QDate(2024, 5, 10));
    stage(bruno, QStringLiteral("BRUNO"), QDate(2024, 5, 11));

    // The readers' clearing block and LimpaClausulaIn, run by Ana.
    QCOMPARE(ana.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 1);
    ana.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    ana.execute(QStringLiteral("DELETE FROM ORVIK.CLAUSULA_IN WHERE CHAVE = :Chave"), params({{"Chave", 7}}));
    ana.execute(QStringLiteral("DELETE FROM ORVIK.ORVIK_SESSION WHERE NAME LIKE '*BDE*%'"));
    // A correction of a history text touches only her lines as well.
    QCOMPARE(ana.execute(QStringLiteral("UPDATE ORVIK_FIN.TEMP_EXTRATO_BANCARIO SET historico = 'X'")), 0);

    QCOMPARE(seen(ana), QStringLiteral("0||||"));
    QCOMPARE(seen(bruno), QStringLiteral("1|BRUNO|BRUNO|11/05/2024|BRUNO"));
}

void TstSessionPrivacy::rowsOfEndedSessionsAreCleared()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection ana = db.connection();
    stage(ana, QStringLiteral("ANA"), QDate(2024, 5, 10));

    // Bruno stages and leaves; his server process goes away shortly after.
    {
        const data::Connection bruno = db.openSecondConnection();
        stage(bruno, QStringLiteral("BRUNO"), QDate(2024, 5, 11));
        const bool server = db.backend() == data::Backend::Postgres;
        const int pid = server ? bruno.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() : 0;
        backends::close(bruno.name());
        QElapsedTimer waited;
        waited.start();
        while (server &&
               ana.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :P"), params({{"P", pid}}))
                       .toInt() > 0) {
            QVERIFY2(waited.elapsed() < 10000, "the closed session's server process did not end");
            QThread::msleep(20);
        }
    }
    // The next session to start sees nothing of what he left behind (on
    // PostgreSQL it clears his rows; SQLite's went with his connection).
    const data::Connection carla = db.openSecondConnection();
    QCOMPARE(seen(carla), QStringLiteral("0||||"));
    if (db.backend() == data::Backend::Postgres) {
        QCOMPARE(carla.scalar(QStringLiteral("SELECT COUNT(*) FROM orvik_fin.temp_extrato_bancario_dados")).toInt(), 1);
        QCOMPARE(carla.scalar(QStringLiteral("SELECT COUNT(*) FROM orvik.clausula_in_dados")).toInt(), 1);
    }
    QCOMPARE(seen(ana), QStringLiteral("1|ANA|ANA|10/05/2024|ANA"));
}

QTEST_GUILESS_MAIN(TstSessionPrivacy)
#include "tst_session_privacy.moc"
