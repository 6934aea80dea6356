// Opening databases: what is created, what is refused and how a lost
// connection reads to the user.
#include "TestDatabase.h"
#include "host/ServerRoutines.h"
#include "platform/backends/Backends.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest/QTest>

using testsupport::TestDatabase;

class TstBackendOpen : public QObject
{
    Q_OBJECT

private slots:
    void missingDatabaseIsRefused();
    void createIfMissingBuildsAnEmptyDatabase();
    void connectionNameTakenIsRefused();
    void reopenedDatabaseKeepsItsData();
    void lostConnectionReadsAsSuch();
};

namespace {

backends::Location missingLocation(const TestDatabase &db, const QTemporaryDir &dir)
{
    backends::Location location = db.location();
    if (location.backend == data::Backend::Sqlite)
        location.folder = dir.filePath(QStringLiteral("nao_existe"));
    else
        location.database =
            QStringLiteral("orvik_nao_existe_%1").arg(QCoreApplication::applicationPid());
    return location;
}

} // namespace

void TstBackendOpen::missingDatabaseIsRefused()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    QTemporaryDir dir;
    const backends::Location location = missingLocation(db, dir);
    QString message;
    try {
        backends::open(location, QStringLiteral("ausente"));
    } catch (const data::DatabaseError &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(db.backend() == data::Backend::Sqlite ? location.folder
                                                                    : location.database),
             qPrintable(message));
    // Nothing stays registered, and nothing was created.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("ausente")));
    if (db.backend() == data::Backend::Sqlite)
        QVERIFY(!QDir(location.folder).exists());
}

void TstBackendOpen::createIfMissingBuildsAnEmptyDatabase()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    QTemporaryDir dir;
    const backends::Location location = missingLocation(db, dir);
    {
        const data::Connection conn =
            backends::open(location, QStringLiteral("nova"), backends::OpenMode::CreateIfMissing);
        QVERIFY(!backends::hasSchema(conn));
        backends::installSchema(conn);
        QVERIFY(backends::hasSchema(conn));
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
        QCOMPARE(
            conn.scalar(QStringLiteral("SELECT PLANO_CONTAS_UNIFICADO FROM ORVIK.CONFIG_ORVIK"))
                .toInt(),
            0);
    }
    backends::close(QStringLiteral("nova"));
    if (db.backend() == data::Backend::Postgres) {
        // Leave the server as found.
        db.connection().execute(
            QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(location.database));
    }
}

void TstBackendOpen::connectionNameTakenIsRefused()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError,
                             backends::open(db.location(), db.connection().name()));
    // The open connection is untouched.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
}

void TstBackendOpen::reopenedDatabaseKeepsItsData()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    db.connection().execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'Itaú')"));
    const data::Connection again = db.openSecondConnection();
    QVERIFY(backends::hasSchema(again));
    QCOMPARE(
        again.scalar(QStringLiteral("SELECT NOME FROM ORVIK_FIN.BANCO WHERE CODIGO_BANCO = 341"))
            .toString(),
        QStringLiteral("Itaú"));
}

void TstBackendOpen::lostConnectionReadsAsSuch()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    if (db.backend() == data::Backend::Sqlite)
        QSKIP("SQLite: no server connection to lose.");
    const data::Connection victim = db.openSecondConnection();
    const QVariant pid = victim.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    db.connection().scalar(QStringLiteral("SELECT pg_terminate_backend(:PID)"),
                           {{QStringLiteral("PID"), pid}});
    QString raw;
    try {
        victim.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL"));
    } catch (const data::DatabaseError &e) {
        raw = e.message();
    }
    QVERIFY(!raw.isEmpty());
    QCOMPARE(host::ServerRoutines(db.connection()).mensagemErro(raw),
             QStringLiteral(
                 "A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente."));
}

QTEST_GUILESS_MAIN(TstBackendOpen)
#include "tst_backend_open.moc"
