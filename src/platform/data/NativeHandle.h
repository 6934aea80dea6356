#pragma once

// The drivers' own handles (sqlite3, PGconn, sqlite3_stmt), for the few
// places that need what Qt SQL does not offer: SQL functions, transaction
// state, declared column types, engine-level statements.

#include <QSqlDatabase>
#include <QVariant>

struct sqlite3;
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

} // namespace data
