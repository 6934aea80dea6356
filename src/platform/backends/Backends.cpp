#include "platform/backends/Backends.h"

#include "platform/backends/SqliteFunctions.h"
#include "platform/data/NativeHandle.h"
#include "platform/data/SessionTables.h"
#include "platform/data/SqlError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace backends {
namespace {

// Files of a SQLite database folder.
const QString mainFile = QStringLiteral("principal.db");
const char *const schemaNames[] = {"ORVIK", "ORVIK_FIN", "ORVIK_FIS", "ORVIK_GER"};

// The import history scripts are named once because they serve both the full installs below and
// the version 3 upgrades.
const QString sqliteImportHistoryScript = QStringLiteral(":/schema/sqlite/03_import_history.sql");
const QString postgresImportHistoryScript = QStringLiteral(":/schema/postgres/04_import_history.sql");
const QString importHistoryFillScript = QStringLiteral(":/schema/common/import_history_fill.sql");
// installSchema runs these in this order inside one transaction, so the tables exist before the
// reference data is inserted.
const QStringList sqliteSchemaScripts = {
    QStringLiteral(":/schema/sqlite/01_tables.sql"),
    sqliteImportHistoryScript,
    QStringLiteral(":/schema/common/reference_data.sql"),
};
// 03_routines is also rerun by the version 2 upgrade, which replaces the routines.
const QStringList postgresSchemaScripts = {
    QStringLiteral(":/schema/postgres/01_base.sql"),      QStringLiteral(":/schema/postgres/02_tables.sql"),
    QStringLiteral(":/schema/postgres/03_routines.sql"),  postgresImportHistoryScript,
    QStringLiteral(":/schema/common/reference_data.sql"),
};
// Run by installDemoData and included in scriptsFingerprint.
const QString demoScript = QStringLiteral(":/schema/common/demo_data.sql");
// Run on every SQLite connection to create its session tables; its text is read once per process.
const QString sqliteSessionScript = QStringLiteral(":/schema/sqlite/02_session.sql");

// What brings a PostgreSQL database from the version before to `version`.
struct Upgrade
{
    // The version written to VERSAO_ESQUEMA after the scripts succeed; an entry at or below the
    // database's current version is skipped.
    int version;
    // Run in order on the native handle, inside the upgrade transaction.
    QStringList scripts;
};
// Kept in ascending version order, because each entry is checked against the version the previous
// one wrote: a database at 1 runs 2 then 3, and one at 2 runs only 3.
const Upgrade postgresUpgrades[] = {
    {2, {QStringLiteral(":/schema/postgres/upgrade_2.sql"), QStringLiteral(":/schema/postgres/03_routines.sql")}},
    {3, {postgresImportHistoryScript, QStringLiteral(":/schema/postgres/upgrade_3.sql"), importHistoryFillScript}},
};
// Version 2 changed nothing on SQLite.
const Upgrade sqliteUpgrades[] = {
    {3, {sqliteImportHistoryScript, importHistoryFillScript}},
};
// Sessions opening an old database at once upgrade it one after the other.
constexpr qint64 kUpgradeLockKey = 0x4F52564B5550;

// Resource scripts are decoded as UTF-8; a missing path throws a DatabaseError that names it.
QString readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw data::DatabaseError(QStringLiteral("Script do banco de dados não encontrado: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// PQexec accepts a text of several statements; on failure the primary message becomes the error's
// message, the full text its detail, and the SQLSTATE decides the busy flag.
void postgresExec(PGconn *conn, const QString &sql)
{
    PGresult *result = PQexec(conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString full = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const bool busy = state && data::isBusyCode(QString::fromLatin1(state));
        // A result with no primary field falls back to the full error text.
        const QString message = primary ? QString::fromUtf8(primary) : full;
        // The result is cleared before throwing so it is freed on the error path too.
        PQclear(result);
        throw data::DatabaseError::raw(message, full, busy);
    }
    PQclear(result);
}

// The user name handed to the registered SQLite functions: the effective uid's account name
// upper-cased ("clerk" gives "CLERK"), else USER, else LOGNAME, else "ORVIK".
QString operatingSystemUser()
{
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name).toUpper();
    const QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    return user.isEmpty() ? QStringLiteral("ORVIK") : user.toUpper();
}

// Doubles embedded quotes and wraps the name, so my"db becomes "my""db".
QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The inner scope destroys the local QSqlDatabase before removeDatabase, which Qt warns about
// while a handle to the connection is still alive.
void discard(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// ---------------------------------------------------------------- SQLite

void prepareSqliteSession(const QSqlDatabase &db, const QString &folder)
{
    // Runs right after the file opens and before any module query; any throw reaches openSqlite,
    // which discards the connection.
    sqlite3 *native = data::sqliteHandle(db);
    for (const char *schema : schemaNames) {
        // For example, ORVIK_FIN in folder /data becomes /data/orvik_fin.db.
        const QString path = QDir(folder).filePath(QString::fromLatin1(schema).toLower() + u".db");
        sqlite3_stmt *stmt = nullptr;
        // Only the fixed schema name is concatenated into the text; the path is bound as ?1, so
        // quotes in a folder name need no escaping.
        const QByteArray sql = QByteArray("ATTACH DATABASE ?1 AS ") + schema;
        int rc = sqlite3_prepare_v2(native, sql.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray file = path.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array ends with this
            // iteration.
            sqlite3_bind_text(stmt, 1, file.constData(), static_cast<int>(file.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
        }
        // Finalize runs whether or not prepare succeeded, so a failed attach leaks no statement.
        sqlite3_finalize(stmt);
        // Attaching reads the schemas, so another connection's lock makes it
        // busy like any statement.
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            // The thrown error keeps the path, SQLite's own message and its busy flag, so callers
            // can tell lock contention from a real fault.
            const data::DatabaseError cause = data::sqliteError(native);
            throw data::DatabaseError(QStringLiteral("Falha ao anexar %1: %2").arg(path, cause.message()), {},
                                      cause.busy());
        }
    }
    // Rollback journals (not WAL) keep a commit atomic across the attached
    // files.
    // LIKE compares letter case as the server does; a double-quoted name
    // that matches no column is an error, not a text.
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // Both DML and DDL get the same rule, so scripts and queries treat double quotes alike.
    sqlite3_db_config(native, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    QString pragmas = QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA trusted_schema = ON;"
                                     "PRAGMA case_sensitive_like = ON;"
                                     "PRAGMA main.journal_mode = DELETE;");
    for (const char *schema : schemaNames)
        pragmas += QStringLiteral("PRAGMA %1.journal_mode = DELETE;").arg(QLatin1String(schema));
    sqlite::exec(native, pragmas);
    sqlite::registerFunctions(native, operatingSystemUser());
    // DUAL lives in the temporary schema and is filled only when empty, so it always holds the
    // single row 'X'.
    sqlite::exec(native, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR(1));"
                                        "INSERT INTO DUAL SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM DUAL);"));
    // The static read happens on the first SQLite session; later sessions reuse the text.
    static const QString sessionTables = readScript(sqliteSessionScript);
    sqlite::exec(native, sessionTables);
}

// Brings an older database to kSchemaVersion in one transaction. BEGIN
// IMMEDIATE makes programs opening it at once wait for each other; the
// version is read again under that lock.
void upgradeSqlite(const data::Connection &conn)
{
    // A database without the module's tables is left to installSchema, and a current one needs no
    // lock.
    if (!hasSchema(conn) || schemaVersion(conn) >= kSchemaVersion)
        return;
    sqlite3 *native = data::sqliteHandle(conn.database());
    // IMMEDIATE takes the write lock at once, so a second program waits here, up to its busy
    // timeout, rather than failing midway.
    sqlite::exec(native, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const Upgrade &upgrade : sqliteUpgrades) {
            // Re-read under the lock: if another program finished the upgrade meanwhile, every
            // entry is skipped.
            if (schemaVersion(conn) >= upgrade.version)
                continue;
            for (const QString &path : upgrade.scripts)
                sqlite::exec(native, readScript(path));
            // The version row shares the transaction with its scripts, so a rollback undoes both
            // together.
            sqlite::exec(native,
                         QStringLiteral("INSERT INTO ORVIK.VERSAO_ESQUEMA (VERSAO) VALUES (%1)").arg(upgrade.version));
        }
        sqlite::exec(native, QStringLiteral("COMMIT"));
    } catch (...) {
        // The rollback's own result is ignored so that the original exception is the one rethrown.
        sqlite3_exec(native, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// OpenExisting requires the main file to exist; any other mode creates the folder when the file is
// missing and lets SQLite create the file on open.
data::Connection openSqlite(const Location &location, const QString &name, OpenMode mode)
{
    const QDir folder(location.folder);
    const QString path = folder.filePath(mainFile);
    if (!QFileInfo::exists(path)) {
        if (mode == OpenMode::OpenExisting)
            throw data::DatabaseError(QStringLiteral("Banco de dados não encontrado em %1").arg(location.folder));
        if (!QDir().mkpath(location.folder))
            throw data::DatabaseError(QStringLiteral("Não foi possível criar a pasta %1").arg(location.folder));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The busy timeout makes a locked database wait instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sqliteBusyTimeoutMs()));
        try {
            if (!db.open())
                throw data::databaseError(db.lastError());
            prepareSqliteSession(db, location.folder);
            // The upgrade runs only after the session is prepared, because it reads the attached
            // ORVIK schema.
            upgradeSqlite(data::Connection(name));
        } catch (...) {
            // The local handle is released first so that discard() can remove the connection.
            db = QSqlDatabase();
            discard(name);
            throw;
        }
    }
    return data::Connection(name);
}

} // namespace

// A non-negative integer from the environment wins, 0 included; "abc" or "-5" falls back to
// kSqliteBusyTimeoutMs.
int sqliteBusyTimeoutMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("ORVIK_SQLITE_BUSY_TIMEOUT_MS", &ok);
    return ok && fromEnvironment >= 0 ? fromEnvironment : kSqliteBusyTimeoutMs;
}

namespace {

// ---------------------------------------------------------------- PostgreSQL

void configurePostgres(QSqlDatabase &db, const Location &location, const QString &database)
{
    // The database name is a parameter so createPostgresDatabase can reach the "postgres"
    // maintenance database with the same credentials.
    db.setHostName(location.host);
    db.setPort(location.port);
    db.setUserName(location.user);
    db.setPassword(location.password);
    db.setDatabaseName(database);
    // libpq's connect_timeout is in seconds.
    db.setConnectOptions(QStringLiteral("connect_timeout=15"));
}

void createPostgresDatabase(const Location &location)
{
    // The Location's address makes this temporary name distinct from the caller's connection name.
    const QString admin = QStringLiteral("orvik_criacao_%1").arg(quintptr(&location));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
        configurePostgres(db, location, QStringLiteral("postgres"));
        QString failure;
        if (!db.open()) {
            failure = data::databaseMessage(db.lastError());
        } else {
            QSqlQuery query(db);
            // CREATE DATABASE takes no bind parameters, so the name is quoted as an identifier
            // instead.
            if (!query.exec(QStringLiteral("CREATE DATABASE %1").arg(quoteIdentifier(location.database))))
                failure = data::databaseMessage(query.lastError());
        }
        // The temporary connection is removed before any throw, so it never outlives the call.
        db = QSqlDatabase();
        discard(admin);
        if (!failure.isEmpty())
            throw data::DatabaseError(
                QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(location.database, failure));
    }
}

// Upgrades run when the owner of the routines opens the database: only it
// may replace them. Anyone else is told who has to open it first: the
// import needs the history tables of version 3, and before version 2 the
// routines may be out of their reach.
void upgradePostgres(const data::Connection &conn)
{
    if (schemaVersion(conn) >= kSchemaVersion)
        return;
    // Selects the module's routines (an orvik prefix plus a double underscore in the module's
    // schemas); it is shared by the privilege check and by the owner lookup.
    const QString routines =
        QStringLiteral("  FROM pg_catalog.pg_proc p\n"
                       "  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace\n"
                       " WHERE n.nspname IN ('public', 'orvik', 'orvik_fin', 'orvik_fis', 'orvik_ger')\n"
                       "   AND p.proname ~ '^orvik(_fin|_fis|_ger)?__'");
    // True when the user may create in public and orvik_fin, insert versions, and act as every
    // routine's owner; with no routines bool_and yields NULL, and COALESCE turns that into true.
    const bool mayUpgrade =
        conn.scalar(QStringLiteral("SELECT has_schema_privilege('public', 'CREATE')\n"
                                   "       AND has_schema_privilege('orvik_fin', 'CREATE')\n"
                                   "       AND has_table_privilege('orvik.versao_esquema', 'INSERT')\n"
                                   "       AND COALESCE(bool_and(pg_has_role(p.proowner, 'USAGE')), true)\n") +
                    routines)
            .toBool();
    if (!mayUpgrade) {
        // The message names the alphabetically lowest routine owner.
        throw data::DatabaseError(
            QStringLiteral("O banco de dados foi criado por uma versão anterior do programa e precisa ser "
                           "atualizado: abra-o uma vez com o usuário %1, dono das suas rotinas.")
                .arg(conn.scalar(QStringLiteral("SELECT MIN(pg_get_userbyid(p.proowner))\n") + routines).toString()));
    }
    PGconn *native = data::postgresHandle(conn.database());
    // The transaction-scoped advisory lock is released at COMMIT or ROLLBACK; concurrent sessions
    // wait on it before re-reading the version.
    postgresExec(native, QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(%1);").arg(kUpgradeLockKey));
    try {
        for (const Upgrade &upgrade : postgresUpgrades) {
            // Re-read under the lock so an upgrade done meanwhile by another session is not
            // repeated.
            if (schemaVersion(conn) >= upgrade.version)
                continue;
            for (const QString &path : upgrade.scripts)
                postgresExec(native, readScript(path));
            postgresExec(native,
                         QStringLiteral("INSERT INTO orvik.versao_esquema (versao) VALUES (%1)").arg(upgrade.version));
        }
        postgresExec(native, QStringLiteral("COMMIT"));
    } catch (...) {
        postgresExec(native, QStringLiteral("ROLLBACK"));
        throw;
    }
}

void preparePostgresSession(const data::Connection &conn)
{
    PGconn *native = data::postgresHandle(conn.database());
    // Applied to every session, with or without the module's tables, so dates are exchanged as ISO
    // and read day-first.
    postgresExec(native, QStringLiteral("SET client_min_messages = warning; SET datestyle = 'ISO, DMY';"));
    if (hasSchema(conn)) {
        // The session routine is called only after the upgrade, so it runs in its current version.
        upgradePostgres(conn);
        postgresExec(native, QStringLiteral("SELECT orvik__inicia_sessao()"));
    }
}

data::Connection openPostgres(const Location &location, const QString &name, OpenMode mode)
{
    if (location.database.isEmpty())
        throw data::DatabaseError(QStringLiteral("Endereço PostgreSQL sem o nome do banco de dados."));
    // The loop runs at most twice: a first failure caused by a missing database under
    // CreateIfMissing creates the database and retries, and any other failure throws.
    for (int attempt = 0;; ++attempt) {
        QString failure;
        bool missing = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            configurePostgres(db, location, location.database);
            if (db.open()) {
                try {
                    // A failure after the connection opened is not retried: the connection is
                    // discarded and the error rethrown.
                    preparePostgresSession(data::Connection(name));
                    return data::Connection(name);
                } catch (...) {
                    db = QSqlDatabase();
                    discard(name);
                    throw;
                }
            }
            const QSqlError error = db.lastError();
            failure = data::databaseMessage(error);
            // The server's wording, in English or Portuguese messages.
            missing = error.text().contains(QLatin1String("does not exist")) ||
                      error.text().contains(QStringLiteral("não existe"));
            db = QSqlDatabase();
            discard(name);
        }
        // Any failure other than a missing database, any mode but CreateIfMissing, or a second
        // attempt throws with the location and the server's message.
        if (!missing || mode != OpenMode::CreateIfMissing || attempt > 0)
            throw data::DatabaseError(
                QStringLiteral("Não foi possível conectar ao banco de dados %1: %2").arg(location.toString(), failure));
        createPostgresDatabase(location);
    }
}

void runInOwnTransaction(const data::Connection &conn, const QStringList &scripts)
{
    // BEGIN cannot nest inside an open transaction, so the call is refused rather than mixed into
    // the caller's work.
    if (conn.inTransaction())
        throw data::DatabaseError(QStringLiteral("Instalação do banco de dados com uma transação aberta."));
    // All scripts are joined after one BEGIN and run as a single text; COMMIT is sent separately
    // only if every script succeeded.
    QString text = QStringLiteral("BEGIN;\n");
    for (const QString &path : scripts)
        text += readScript(path) + u'\n';
    try {
        runScript(conn, text);
        runScript(conn, QStringLiteral("COMMIT;"));
    } catch (...) {
        // Rolls back only if a failing script left the transaction open.
        if (conn.inTransaction())
            runScript(conn, QStringLiteral("ROLLBACK;"));
        throw;
    }
}

} // namespace

QString Location::toString() const
{
    if (backend == data::Backend::Sqlite)
        return folder;
    // Keeps '/' readable, so a socket folder stays legible in the query.
    const auto encoded = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, "/")); };
    // A socket folder cannot be the URL's host: it goes in the query.
    if (host.startsWith(u'/')) {
        QString text = QStringLiteral("postgresql:///") + encoded(database) + QStringLiteral("?host=") + encoded(host) +
                       QStringLiteral("&port=") + QString::number(port);
        if (!user.isEmpty())
            text += QStringLiteral("&user=") + encoded(user);
        return text;
    }
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(user);
    url.setHost(host);
    url.setPort(port);
    url.setPath(u'/' + database);
    return url.toString(QUrl::FullyEncoded);
}

Location parseLocation(const QString &text)
{
    Location location;
    const QString trimmed = text.trimmed();
    // Any text without either URL prefix (in any letter case) is taken as a SQLite folder.
    if (!trimmed.startsWith(QLatin1String("postgresql:"), Qt::CaseInsensitive) &&
        !trimmed.startsWith(QLatin1String("postgres:"), Qt::CaseInsensitive)) {
        location.backend = data::Backend::Sqlite;
        location.folder = QDir::cleanPath(trimmed);
        return location;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        throw data::DatabaseError(QStringLiteral("Endereço PostgreSQL inválido: %1").arg(trimmed));
    const QUrlQuery query(url);
    location.backend = data::Backend::Postgres;
    location.host = url.host();
    // An absent port defaults to PostgreSQL's 5432.
    location.port = url.port(5432);
    location.user = url.userName();
    location.password = url.password();
    // The database is the path without its leading slash: /orvik gives orvik, while /a/b is
    // rejected below.
    location.database = url.path().mid(1);
    // Query items override the URL's own parts, which is how a socket folder and its port come
    // back from toString().
    if (query.hasQueryItem(QStringLiteral("host")))
        location.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("port"))) {
        bool ok = false;
        // A port item that is not an integer throws instead of becoming 0.
        location.port = query.queryItemValue(QStringLiteral("port")).toInt(&ok);
        if (!ok)
            throw data::DatabaseError(QStringLiteral("Porta inválida no endereço PostgreSQL: %1").arg(trimmed));
    }
    if (query.hasQueryItem(QStringLiteral("user")))
        location.user = query.queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("password")))
        location.password = query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    if (location.database.isEmpty() || location.database.contains(u'/'))
        throw data::DatabaseError(QStringLiteral("Endereço PostgreSQL sem o nome do banco de dados: %1").arg(trimmed));
    return location;
}

data::Connection open(const Location &location, const QString &connectionName, OpenMode mode)
{
    // An already registered name is refused rather than replaced, so an open connection is never
    // closed by a second open.
    if (QSqlDatabase::contains(connectionName))
        throw data::DatabaseError(QStringLiteral("Conexão %1 já está aberta.").arg(connectionName));
    return location.backend == data::Backend::Sqlite ? openSqlite(location, connectionName, mode)
                                                     : openPostgres(location, connectionName, mode);
}

void close(const QString &connectionName)
{
    discard(connectionName);
}

bool hasSchema(const data::Connection &conn)
{
    // SQLite compares the upper-cased table name; PostgreSQL checks its lowercase catalog entry in
    // schema orvik.
    const QString sql = conn.backend() == data::Backend::Sqlite
                            ? QStringLiteral("SELECT count(*) FROM ORVIK.sqlite_master "
                                             "WHERE type = 'table' AND upper(name) = 'VERSAO_ESQUEMA'")
                            : QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables "
                                             "WHERE schemaname = 'orvik' AND tablename = 'versao_esquema'");
    return conn.scalar(sql).toInt() > 0;
}

int schemaVersion(const data::Connection &conn)
{
    // A table with no rows gives NULL, which toInt reads as 0.
    return conn.scalar(QStringLiteral("SELECT MAX(VERSAO) FROM ORVIK.VERSAO_ESQUEMA")).toInt();
}

void installSchema(const data::Connection &conn)
{
    // Refused when the tables exist, so the scripts never run over an installed schema.
    if (hasSchema(conn))
        throw data::DatabaseError(QStringLiteral("O banco de dados já possui as tabelas do módulo."));
    runInOwnTransaction(conn, conn.backend() == data::Backend::Sqlite ? sqliteSchemaScripts : postgresSchemaScripts);
}

void installDemoData(const data::Connection &conn)
{
    runInOwnTransaction(conn, {demoScript});
}

void setSessionUser(const data::Connection &conn, const QString &user)
{
    // Only SQLite sessions take a chosen user, through its registered SET_DB_USER function.
    if (conn.backend() != data::Backend::Sqlite)
        throw data::DatabaseError(QStringLiteral("No PostgreSQL o usuário da sessão é o usuário do login."));
    conn.scalar(QStringLiteral("SELECT SET_DB_USER(:USUARIO)"), {{QStringLiteral("USUARIO"), user}});
}

// A SHA-1 hex digest over both install lists, then the session and demo scripts, in fixed order;
// upgrade-only scripts are not part of it, and reference_data is hashed once per list.
QByteArray scriptsFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList all = sqliteSchemaScripts + postgresSchemaScripts;
    all << sqliteSessionScript << demoScript;
    for (const QString &path : all)
        hash.addData(readScript(path).toUtf8());
    return hash.result().toHex();
}

void runScript(const data::Connection &conn, const QString &sql)
{
    // SQLite text goes through sessionTablesMapped before it runs; PostgreSQL text runs unchanged.
    if (conn.backend() == data::Backend::Sqlite)
        sqlite::exec(data::sqliteHandle(conn.database()), data::sessionTablesMapped(sql, conn.backend()));
    else
        postgresExec(data::postgresHandle(conn.database()), sql);
}

} // namespace backends
