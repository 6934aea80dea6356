// Opening databases: what is created, what is refused and how a lost
// connection reads to the user.
#include "TestDatabase.h"
#include "platform/backends/Backends.h"
#include "session/ServerRoutines.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest/QTest>

using testsupport::TestDatabase;

// Each slot opens its own TestDatabase; the PostgreSQL-only and SQLite-only cases skip themselves
// on the other backend.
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
    void everyGrantedRoleReachesTheRoutines_data();
    void everyGrantedRoleReachesTheRoutines();
};

namespace {

// Copies the test database's location and points it at something absent: for SQLite a folder
// inside a fresh temporary directory, otherwise a database name made unique by the process id, for
// example orvik_nao_existe_4242.
backends::Location missingLocation(const TestDatabase &db, const QTemporaryDir &dir)
{
    backends::Location location = db.location();
    if (location.backend == data::Backend::Sqlite)
        location.folder = dir.filePath(QStringLiteral("nao_existe"));
    else
        location.database = QStringLiteral("orvik_nao_existe_%1").arg(QCoreApplication::applicationPid());
    return location;
}

// A database and a login role made for one test, dropped with it.
struct ServerScratch
{
    // Connection used by the destructor to drop the scratch database and role.
    data::Connection admin;
    QString database;
    QString role;
    // Names of open connections that the destructor must close before dropping anything.
    QStringList connections;

    // Runs when a test ends, even after a failed check. Errors are only logged, because an
    // exception escaping a destructor would terminate the program.
    ~ServerScratch()
    {
        for (const QString &name : std::as_const(connections))
            backends::close(name);
        try {
            // WITH (FORCE) ends any session still using the database, so the drop does not wait on
            // it.
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(database));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(role));
        } catch (const data::DatabaseError &e) {
            qWarning("%s", qPrintable(e.nativeText()));
        }
    }
    data::Connection open(const backends::Location &location, const QString &name)
    {
        // The name is recorded only after open succeeds, so a refused open leaves nothing to
        // close.
        const data::Connection conn = backends::open(location, name);
        connections << name;
        return conn;
    }
    void close(const QString &name)
    {
        backends::close(name);
        // removeAll clears every entry, even one recorded twice.
        connections.removeAll(name);
    }
};

// Names of the module's routines outside public, where no role but their
// creator finds them.
QString routinesOutsidePublic(const data::Connection &conn)
{
    // string_agg yields NULL when nothing matches, which reads as an empty string. The pattern
    // covers names starting with orvik__ and with orvik_fin__, orvik_fis__ or orvik_ger__.
    return conn
        .scalar(QStringLiteral("SELECT string_agg(n.nspname || '.' || p.proname, ', ')\n"
                               "  FROM pg_catalog.pg_proc p\n"
                               "  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace\n"
                               " WHERE p.proname ~ '^orvik(_fin|_fis|_ger)?__' AND n.nspname <> 'public'"))
        .toString();
}

} // namespace

void TstBackendOpen::missingDatabaseIsRefused()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    QTemporaryDir dir;
    const backends::Location location = missingLocation(db, dir);
    QString message;
    // If open did not throw, message stays empty and the check below fails.
    try {
        backends::open(location, QStringLiteral("ausente"));
    } catch (const data::DatabaseError &e) {
        message = e.message();
    }
    // The refusal must name the folder or the database that was asked for.
    QVERIFY2(message.contains(db.backend() == data::Backend::Sqlite ? location.folder : location.database),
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
        // The block ends the Connection's lifetime before the name is closed below.
        const data::Connection conn =
            backends::open(location, QStringLiteral("nova"), backends::OpenMode::CreateIfMissing);
        QVERIFY(!backends::hasSchema(conn));
        backends::installSchema(conn);
        QVERIFY(backends::hasSchema(conn));
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
        // A freshly installed configuration starts with the unified chart flag at 0.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT PLANO_CONTAS_UNIFICADO FROM ORVIK.CONFIG_ORVIK")).toInt(), 0);
    }
    backends::close(QStringLiteral("nova"));
    if (db.backend() == data::Backend::Postgres) {
        // Leave the server as found.
        db.connection().execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(location.database));
    }
}

void TstBackendOpen::connectionNameTakenIsRefused()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    // Reusing a connection name that is still open is refused with DatabaseError.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, backends::open(db.location(), db.connection().name()));
    // The open connection is untouched.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
}

void TstBackendOpen::reopenedDatabaseKeepsItsData()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    db.connection().execute(QStringLiteral("INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (341, 'Itaú')"));
    // A second connection on the same location must find the schema and the row written by the
    // first.
    const data::Connection again = db.openSecondConnection();
    QVERIFY(backends::hasSchema(again));
    QCOMPARE(again.scalar(QStringLiteral("SELECT NOME FROM ORVIK_FIN.BANCO WHERE CODIGO_BANCO = 341")).toString(),
             QStringLiteral("Itaú"));
}

void TstBackendOpen::sqliteFolderHoldsOneFilePerSchema()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    if (db.backend() != data::Backend::Sqlite)
        QSKIP("PostgreSQL: schemas of one server database.");
    const data::Connection conn = db.connection();
    // main and the four attached schemas are each checked, since each one is a separate file with
    // its own journal mode.
    for (const char *schema : {"main", "ORVIK", "ORVIK_FIN", "ORVIK_FIS", "ORVIK_GER"}) {
        // A rollback journal: one commit spans the files atomically.
        QCOMPARE(conn.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(QLatin1String(schema))).toString(),
                 QStringLiteral("delete"));
    }
    QCOMPARE(conn.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // Only *.db files in the database folder are listed, sorted by name, so the comparison does
    // not depend on directory order.
    const QStringList files = QDir(db.location().folder).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    QCOMPARE(files,
             QStringList({QStringLiteral("orvik.db"), QStringLiteral("orvik_fin.db"), QStringLiteral("orvik_fis.db"),
                          QStringLiteral("orvik_ger.db"), QStringLiteral("principal.db")}));
    // A transaction writing to two files commits or rolls back as one.
    data::Connection writer = db.connection();
    writer.startTransaction();
    writer.execute(QStringLiteral("INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"));
    writer.execute(QStringLiteral("INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (1, 'B')"));
    // Both inserts were in one transaction; after the rollback neither company nor bank may
    // remain.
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
    // Ends the victim's server process from the main connection, so the victim's next query fails
    // at the server.
    db.connection().scalar(QStringLiteral("SELECT pg_terminate_backend(:PID)"), {{QStringLiteral("PID"), pid}});
    QString raw;
    try {
        victim.scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL"));
    } catch (const data::DatabaseError &e) {
        raw = e.message();
    }
    QVERIFY(!raw.isEmpty());
    // The raw driver error must map to the fixed lost-connection message shown to the user.
    QCOMPARE(session::ServerRoutines(db.connection()).mensagemErro(raw),
             QStringLiteral("A conexão com o banco de dados foi perdida. Feche o módulo e entre novamente."));
}

void TstBackendOpen::everyGrantedRoleReachesTheRoutines_data()
{
    QTest::addColumn<bool>("oldRoutines");
    // One row builds the database at the current layout; the other rebuilds the version-1 layout
    // first so that the upgrade path is exercised.
    QTest::addRow("database built by an owner named orvik") << false;
    QTest::addRow("version 1, routines in schema orvik: upgraded when the owner opens it") << true;
}

// The default search path ("$user", public) starts with schema orvik for a
// role named orvik, the one that usually builds the database; every other
// role granted the tables must reach the same routines.
void TstBackendOpen::everyGrantedRoleReachesTheRoutines()
{
    QFETCH(bool, oldRoutines);
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    // Checked before the skip, so SQLite also confirms the current schema version.
    QCOMPARE(backends::schemaVersion(db.connection()), backends::kSchemaVersion);
    if (db.backend() != data::Backend::Postgres)
        QSKIP("SQLite: one user, no search path.");

    ServerScratch scratch;
    scratch.admin = db.connection();
    // The process id and the row's flag keep the scratch names of the two rows and of parallel
    // runs apart.
    const QString tag = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(oldRoutines);
    scratch.database = QStringLiteral("orvik_papeis_") + tag;
    scratch.role = QStringLiteral("orvik_outro_") + tag;
    backends::Location owner = db.location();
    owner.database = scratch.database;
    {
        const data::Connection conn =
            backends::open(owner, QStringLiteral("dono"), backends::OpenMode::CreateIfMissing);
        // open was called directly here, so the name is recorded by hand so that the destructor
        // closes it even after a failed check.
        scratch.connections << QStringLiteral("dono");
        // What "$user", public is for a creator named orvik, whatever this
        // server's user is called.
        conn.execute(QStringLiteral("SET search_path = orvik, public"));
        backends::installSchema(conn);
        // The block finds every public function matching the module prefix and moves it to schema
        // orvik, passing identity arguments so that each overload moves; it then drops the objects
        // of later versions and their version rows.
        if (oldRoutines) {
            // As the scripts before version 2 left them.
            backends::runScript(
                conn, QStringLiteral(
                          "DO $$ DECLARE r record; BEGIN\n"
                          "  FOR r IN SELECT p.proname, pg_get_function_identity_arguments(p.oid) AS a\n"
                          "             FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace\n"
                          "            WHERE n.nspname = 'public' AND p.proname ~ '^orvik(_fin|_fis|_ger)?__' LOOP\n"
                          "    EXECUTE format('ALTER FUNCTION public.%I(%s) SET SCHEMA orvik', r.proname, r.a);\n"
                          "  END LOOP;\n"
                          "END $$;\n"
                          "DROP TABLE orvik_fin.importacao_extrato_bancario, orvik_fin.importacao_extrato;\n"
                          "DROP SEQUENCE orvik_fin.sq_importacao_extrato;\n"
                          "DROP FUNCTION public.sha256_hex(bytea);\n"
                          "DELETE FROM orvik.versao_esquema WHERE versao > 1;"));
        }
        // The role gets schema usage, DML on existing tables and sequence use, but no grant on
        // functions; in the old-routines row the import tables do not exist while these grants
        // run.
        conn.execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN").arg(scratch.role));
        backends::runScript(conn,
                            QStringLiteral("GRANT USAGE ON SCHEMA orvik, orvik_fin, orvik_fis, orvik_ger TO \"%1\";\n"
                                           "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA\n"
                                           "      orvik, orvik_fin, orvik_fis, orvik_ger, public TO \"%1\";\n"
                                           "GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA\n"
                                           "      orvik, orvik_fin, orvik_fis, orvik_ger TO \"%1\";")
                                .arg(scratch.role));
        // Routines outside public exist only in the old-routines row.
        QCOMPARE(routinesOutsidePublic(conn).isEmpty(), !oldRoutines);
    }
    // The owner's connection is closed before the other role tries to open.
    scratch.close(QStringLiteral("dono"));

    backends::Location other = owner;
    other.user = scratch.role;
    if (oldRoutines) {
        // Out of the other role's reach until the owner opens the database.
        QString refused;
        try {
            scratch.open(other, QStringLiteral("outro"));
        } catch (const data::DatabaseError &e) {
            refused = e.message();
        }
        // The refusal must say that an earlier version built the database and name the owner who
        // can upgrade it.
        QVERIFY2(refused.startsWith(QStringLiteral("O banco de dados foi criado por uma versão anterior")) &&
                     refused.contains(owner.user),
                 qPrintable(refused));
        // Opening as the owner upgrades to the current version and moves every routine back into
        // public.
        const data::Connection conn = scratch.open(owner, QStringLiteral("dono"));
        QCOMPARE(backends::schemaVersion(conn), backends::kSchemaVersion);
        QCOMPARE(routinesOutsidePublic(conn), QString());
        scratch.close(QStringLiteral("dono"));
    }

    const data::Connection conn = scratch.open(other, QStringLiteral("outro"));
    // Confirms that the session really runs as the granted role and not as the owner.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT current_user")).toString(), scratch.role);
    const session::ServerRoutines routines(conn);
    // Each routine call must resolve through the other role's search path: formatting is stripped
    // to digits ("12.345-6" gives "123456"), and an empty database gives a prior balance of 0.
    QVERIFY(!routines.noInsert());
    QCOMPARE(routines.soNumero(QStringLiteral("12.345-6")), QStringLiteral("123456"));
    QCOMPARE(routines.saldoAnterior(1, QDate(2024, 1, 1)), 0.0);
    QCOMPARE(backends::schemaVersion(conn), backends::kSchemaVersion);
    // The import history, new in version 3, has the statement table's grants.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM orvik_fin.importacao_extrato")).toInt(), 0);
    // In the old-routines row these objects were recreated after the grants ran, so reading them
    // shows that the upgrade gives them the role's access.
    QVERIFY(conn.scalar(QStringLiteral("SELECT nextval('orvik_fin.sq_importacao_extrato')")).toLongLong() > 0);
}

// Creates a QCoreApplication-only main; the moc output for this file's Q_OBJECT class is included
// right after.
QTEST_GUILESS_MAIN(TstBackendOpen)
#include "tst_backend_open.moc"
