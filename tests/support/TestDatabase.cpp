/*
 * Creates a throw-away database for each TestDatabase, on SQLite or PostgreSQL as
 * ORVIK_TEST_BACKEND picks, and removes it in the destructor. SQLite gets a new set of files in a
 * temporary folder, with the schema and, optionally, the demo data installed directly. PostgreSQL
 * clones a template database named after the scripts' fingerprint. One process builds that
 * template while holding a server-wide advisory lock, working through an AdminSession on the
 * maintenance database. The test's connections are recorded in connectionNames_ so the destructor
 * can close them before dropping the server database. A DatabaseError in the constructor becomes a
 * Fail status with a problem text rather than an exception.
 */
#include "TestDatabase.h"

#include "platform/data/SqlError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <atomic>

namespace testsupport {
namespace {

// Atomic so that names made at the same moment on different threads still differ.
std::atomic<int> counter{0};

// Joins the prefix, process id, a per-process counter and a random number, so names differ both
// between processes and within one. They serve as Qt connection names and as PostgreSQL database
// names.
QString uniqueName(const char *prefix)
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->bounded(1000000));
}

// Serialises template building and copying between test processes.
constexpr qint64 templateLockKey = 0x4F52564B;

// A session on the server's maintenance database, for CREATE/DROP DATABASE.
class AdminSession
{
public:
    explicit AdminSession(const backends::Location &server) : name_(uniqueName("orvik_admin"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setDatabaseName(QStringLiteral("postgres"));
        // On failure the local handle is released before closing the name, so no copy of the
        // connection is still held when the name is closed.
        if (!db.open()) {
            const QString message = data::databaseMessage(db.lastError());
            db = QSqlDatabase();
            backends::close(name_);
            throw data::DatabaseError(QStringLiteral("Servidor PostgreSQL de teste inacessível: %1").arg(message));
        }
        // Keeps notices below warning level, such as those from DROP DATABASE IF EXISTS, out of
        // the test output.
        exec(QStringLiteral("SET client_min_messages = warning"));
    }
    ~AdminSession() { backends::close(name_); }
    AdminSession(const AdminSession &) = delete;
    AdminSession &operator=(const AdminSession &) = delete;

    void exec(const QString &sql) const
    {
        // Passing false fetches the registered connection without trying to open it again.
        QSqlQuery query(QSqlDatabase::database(name_, false));
        if (!query.exec(sql))
            throw data::databaseError(query.lastError());
    }
    bool databaseExists(const QString &database) const
    {
        QSqlQuery query(QSqlDatabase::database(name_, false));
        query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        query.addBindValue(database);
        if (!query.exec())
            throw data::databaseError(query.lastError());
        // True exactly when the catalog has a row with that name.
        return query.next();
    }

private:
    QString name_;
};

QString quoted(const QString &identifier)
{
    // Quoting keeps the identifier's exact case in CREATE, DROP and ALTER DATABASE.
    return u'"' + identifier + u'"';
}

// A throw-away SQLite database need not wait for the disk on every commit.
void skipSync(const data::Connection &conn)
{
    // Only SQLite connections are changed; the script turns off synchronous writes for the main
    // schema and the four named schemas.
    if (conn.backend() == data::Backend::Sqlite)
        backends::runScript(conn,
                            QStringLiteral("PRAGMA main.synchronous = OFF; PRAGMA ORVIK.synchronous = OFF;"
                                           "PRAGMA ORVIK_FIN.synchronous = OFF; PRAGMA ORVIK_FIS.synchronous = OFF;"
                                           "PRAGMA ORVIK_GER.synchronous = OFF;"));
}

} // namespace

QString sourcePath(const QString &relative)
{
    // ORVIK_SOURCE_DIR, when set and non-empty, replaces the root fixed at build time.
    QString root = qEnvironmentVariable("ORVIK_SOURCE_DIR");
    if (root.isEmpty())
        root = QStringLiteral(ORVIK_DEFAULT_SOURCE_DIR);
    return QDir(root).filePath(relative);
}

QString samplesPath()
{
    const QString set = qEnvironmentVariable("ORVIK_SAMPLES_DIR");
    const QDir dir(set.isEmpty() ? sourcePath(QStringLiteral("../shared/samples")) : set);
    // An empty string tells callers that there is no samples folder; otherwise links and ".." are
    // resolved.
    return dir.exists() ? dir.canonicalPath() : QString();
}

TestDatabase::TestDatabase(Content content)
{
    // Compared in lower case, so POSTGRES also selects the server. SQLite is used when the
    // variable is unset.
    const QString backend = qEnvironmentVariable("ORVIK_TEST_BACKEND", QStringLiteral("sqlite")).toLower();
    try {
        if (backend == u"sqlite") {
            openSqlite(content);
        } else if (backend == u"postgres" || backend == u"postgresql") {
            openPostgres(content);
        } else {
            status_ = Status::Fail;
            problem_ = QStringLiteral("ORVIK_TEST_BACKEND desconhecido: %1 (use sqlite ou postgres)").arg(backend);
        }
    } catch (const data::DatabaseError &e) {
        status_ = Status::Fail;
        problem_ = QStringLiteral("Banco de dados de teste não pôde ser criado: %1").arg(e.nativeText());
    }
}

void TestDatabase::openSqlite(Content content)
{
    // The folder holds the SQLite files for the object's lifetime and is removed with folder_
    // after the destructor body runs.
    folder_ = std::make_unique<QTemporaryDir>();
    if (!folder_->isValid())
        throw data::DatabaseError(QStringLiteral("Pasta temporária indisponível: %1").arg(folder_->errorString()));
    location_.backend = data::Backend::Sqlite;
    location_.folder = folder_->path();
    const QString name = uniqueName("orvik_test");
    connection_ = backends::open(location_, name, backends::OpenMode::CreateIfMissing);
    connectionNames_ << name;
    // Sync is turned off before the schema is installed, so the install itself does not wait on
    // the disk.
    skipSync(connection_);
    backends::installSchema(connection_);
    if (content == WithDemoData)
        backends::installDemoData(connection_);
}

void TestDatabase::openPostgres(Content content)
{
    location_.backend = data::Backend::Postgres;
    location_.host = qEnvironmentVariable("ORVIK_PG_HOST");
    location_.user = qEnvironmentVariable("ORVIK_PG_USER");
    const QString port = qEnvironmentVariable("ORVIK_PG_PORT");
    if (location_.host.isEmpty() || port.isEmpty() || location_.user.isEmpty()) {
        problem_ = QStringLiteral("Servidor PostgreSQL de teste não configurado "
                                  "(ORVIK_PG_HOST, ORVIK_PG_PORT, ORVIK_PG_USER).");
        // Without host, port and user the test is skipped, unless ORVIK_REQUIRE_POSTGRES is
        // exactly "1", which makes it a failure.
        status_ = qEnvironmentVariable("ORVIK_REQUIRE_POSTGRES") == u"1" ? Status::Fail : Status::Skip;
        return;
    }
    // Text that is not a number gives port 0.
    location_.port = port.toInt();

    // Templates are named after the scripts they were built from (and, with
    // demo data, the day: its dates follow the server's date).
    QString templateName = QStringLiteral("orvik_tpl_%1_%2")
                               .arg(content == WithDemoData ? QStringLiteral("demo") : QStringLiteral("schema"),
                                    QString::fromLatin1(backends::scriptsFingerprint().left(12)));
    // The day is appended so that a demo template built on an earlier day is not reused.
    if (content == WithDemoData)
        templateName += u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    location_.database = uniqueName("orvik_test");

    AdminSession admin(location_);
    // Blocks until no other session holds the key, so only one process builds a missing template
    // and nobody clones it while it is being built.
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(templateLockKey));
    try {
        if (!admin.databaseExists(templateName)) {
            // The template is built under a separate name and renamed only when complete, so a
            // half-built database is never taken as the template. A leftover build database is
            // dropped first.
            const QString building = templateName + QStringLiteral("_obra");
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(building)));
            // Cloning template0 starts from an empty database.
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(quoted(building)));
            backends::Location buildLocation = location_;
            buildLocation.database = building;
            const QString buildName = uniqueName("orvik_template");
            try {
                const data::Connection conn = backends::open(buildLocation, buildName);
                backends::installSchema(conn);
                if (content == WithDemoData)
                    backends::installDemoData(conn);
            } catch (...) {
                backends::close(buildName);
                throw;
            }
            // The build connection is closed before the rename, since PostgreSQL will not rename a
            // database that still has open connections.
            backends::close(buildName);
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(building), quoted(templateName)));
        }
        admin.exec(
            QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(quoted(location_.database), quoted(templateName)));
        // Set only after CREATE succeeds, so the destructor drops only a database that this object
        // made.
        serverDatabaseCreated_ = true;
    } catch (...) {
        // On any failure the lock is released before the error passes on, so other processes are
        // not left waiting.
        admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(templateLockKey));
        throw;
    }
    admin.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(templateLockKey));

    // The test's own connection is opened after unlocking, so the lock covers only the template
    // work.
    const QString name = uniqueName("orvik_test");
    connection_ = backends::open(location_, name);
    connectionNames_ << name;
}

TestDatabase::~TestDatabase()
{
    // Clears this object's handle first so that no copy is held here when the names below are
    // closed.
    connection_ = data::Connection();
    for (const QString &name : std::as_const(connectionNames_))
        backends::close(name);
    // Only a server database made by this object is dropped. SQLite files go away with the
    // temporary folder.
    if (serverDatabaseCreated_) {
        try {
            AdminSession admin(location_);
            // FORCE ends any sessions still attached to the database, such as connections a test
            // left open.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted(location_.database)));
        } catch (const data::DatabaseError &e) {
            qWarning("Banco de dados de teste %s não foi removido: %s", qPrintable(location_.database),
                     qPrintable(e.message()));
        }
    }
}

data::Connection TestDatabase::openSecondConnection()
{
    // Each extra connection gets its own name, recorded so the destructor closes it. On SQLite it
    // also has sync turned off.
    const QString name = uniqueName("orvik_test");
    data::Connection conn = backends::open(location_, name);
    connectionNames_ << name;
    skipSync(conn);
    return conn;
}

QString TestDatabase::backendName() const
{
    // Any backend other than Postgres is reported as sqlite.
    return location_.backend == data::Backend::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

} // namespace testsupport
