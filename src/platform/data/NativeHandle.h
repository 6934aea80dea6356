#pragma once

// The drivers' own handles (sqlite3, PGconn, sqlite3_stmt), for the few
// places that need what Qt SQL does not offer: SQL functions, transaction
// state, declared column types, engine-level statements.

#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
typedef struct pg_conn PGconn;

namespace data {

// What a Qt SQL handle (QSqlDriver::handle(), QSqlResult::handle()) holds:
// a pointer to the native object, or nothing.
template<typename Handle> Handle *nativeHandle(const QVariant &handle)
{
    return handle.isValid() ? *static_cast<Handle *const *>(handle.data()) : nullptr;
}

// The session's native connection; throws DatabaseError when it is closed.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
PGconn *postgresHandle(const QSqlDatabase &db);

class DatabaseError;
// The engine's text of the last failure on the handle; busy when another
// connection held the lock.
DatabaseError sqliteError(sqlite3 *db);

// A value of the statement's current row as the Qt SQLite driver gives it
// (integer as qint64, real as double, text as QString, blob as QByteArray,
// null as a null QString).
QVariant sqliteColumnValue(sqlite3_stmt *stmt, int column);

} // namespace data
