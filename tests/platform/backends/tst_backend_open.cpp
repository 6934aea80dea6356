// Opening databases: what is created, what is refused and how a lost
// connection reads to the user.
#include "TestDatabase.h"
#include "session/ServerRoutines.h"
#include "platform/backends/Backends.h"

#include <QDir>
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
    void sqliteFolderHoldsOneFilePerSchema();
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

void TstBackendOpen::sqliteFolderHoldsOneFilePerSchema()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    if (db.backend() != data::Backend::Sqlite)
        QSKIP("PostgreSQL: schemas of one server database.");
    const data::Connection conn = db.connection();
    for (const char *schema : {"main", "ORVIK", "ORVIK_FIN", "ORVIK_FIS", "ORVIK_GER"}) {
        // A rollback journal: one commit spans the files atomically.
        QCOMPARE(conn.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(QLatin1String(schema)))
                     .toString(),
                 QStringLiteral("delete"));
    }
    QCOMPARE(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    const QStringList files =
        QDir(db.location().folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    QCOMPARE(files, QStringList({QStringLiteral("orvik.db"), QStringLiteral("orvik_fin.db"),
                                 QStringLiteral("orvik_fis.db"), QStringLiteral("orvik_ger.db"),
                                 QStringLiteral("principal.db")}));
    // A transaction writing to two files commits or rolls back as one.
    data::Connection writer = db.connection();
    writer.startTransaction();
    writer.execute(QStringLiteral(
        "INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"));
    writer.execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'B')"));
    writer.rollback();
    QCOMPARE(conn.scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM ORVIK_FIS.EMPRESA) + "
                                        "(SELECT COUNT(*) FROM ORVIK_FIN.BANCO) FROM DUAL"))
                 .toInt(),
             0);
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
    QCOMPARE(session::ServerRoutines(db.connection()).mensagemErro(raw),
             QStringLiteral(
                 "A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente."));
}

QTEST_GUILESS_MAIN(TstBackendOpen)
#include "tst_backend_open.moc"
