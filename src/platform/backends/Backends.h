#pragma once

#include "platform/data/Connection.h"

#include <QByteArray>
#include <QString>

// Opening a database on either backend and preparing its sessions.
//
// SQLite: a database is a folder holding a main file and one file per schema
// (ORVIK, ORVIK_FIN, ORVIK_FIS, ORVIK_GER) attached under the schema's name;
// the common functions, the server routines and DUAL are registered on each
// connection. PostgreSQL: the schema scripts create the same objects on the
// server; each session gets the date style the module needs.
namespace backends {

// Where a database is: a folder (SQLite) or a PostgreSQL address,
//   postgresql://user[:password]@host[:port]/dbname
//   postgresql:///dbname?host=/socket/dir&port=N&user=U
struct Location
{
    data::Backend backend = data::Backend::Sqlite;
    QString folder; // SQLite
    QString host;   // PostgreSQL: host name or socket folder
    int port = 5432;
    QString user;
    QString password;
    QString database;

    // The same location as text (without the password).
    QString toString() const;
};

// Throws data::DatabaseError for a postgresql: address that names no database.
Location parseLocation(const QString &text);

enum class OpenMode {
    OpenExisting,   // a missing database is an error
    CreateIfMissing // SQLite: the folder and its files; PostgreSQL: CREATE DATABASE
};

// How long a SQLite statement waits for another connection's lock before it
// fails as busy: long enough for another user's import of a large file
// (reading, checks and commit) to end, short enough that a session left
// holding the lock is reported within a minute. ORVIK_SQLITE_BUSY_TIMEOUT_MS
// overrides it (milliseconds).
inline constexpr int kSqliteBusyTimeoutMs = 60000;
int sqliteBusyTimeoutMs();

// Adds the QSqlDatabase under connectionName, opens it and prepares the
// session. On failure nothing stays registered and data::DatabaseError is
// thrown.
data::Connection open(const Location &location, const QString &connectionName, OpenMode mode = OpenMode::OpenExisting);

// Closes the connection and removes its name (no copies of the QSqlDatabase
// may be alive).
void close(const QString &connectionName);

bool hasSchema(const data::Connection &conn);

// The schema version the scripts build; ORVIK.VERSAO_ESQUEMA holds a row for
// every version a database went through. Version 2 changed PostgreSQL only
// (the server routines in public); version 3 adds the import history on
// both, filled from the files the statements already hold. Opening an older
// database upgrades it (on PostgreSQL when its owner opens it).
inline constexpr int kSchemaVersion = 3;
// The database's version: its greatest row.
int schemaVersion(const data::Connection &conn);

// Creates the schemas, tables, sequences, routines and reference rows, in one
// transaction of its own (none may be open on conn).
void installSchema(const data::Connection &conn);

// Adds the demo companies, banks, accounts, histories, statements... (dates
// relative to the server's date), in one transaction of its own.
void installDemoData(const data::Connection &conn);

// The user the SQLite session acts as (DB_USER(), creation and permission
// rows): the operating system's user until set. PostgreSQL sessions are
// their login user; calling this there throws data::DatabaseError.
void setSessionUser(const data::Connection &conn, const QString &user);

// Changes whenever a schema or demo script changes: lets test support cache
// built databases.
QByteArray scriptsFingerprint();

// Runs a whole script (several statements) on the native handle: for
// maintenance and tests. Throws data::DatabaseError at the first failing
// statement.
void runScript(const data::Connection &conn, const QString &sql);

} // namespace backends
