#include "platform/data/NativeHandle.h"

#include "platform/data/Connection.h"

#include <QSqlDriver>

namespace data {

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    auto *native = db.driver() ? nativeHandle<sqlite3>(db.driver()->handle()) : nullptr;
    if (!native)
        throw DatabaseError(QStringLiteral("Conexão de banco de dados fechada."));
    return native;
}

PGconn *postgresHandle(const QSqlDatabase &db)
{
    auto *native = db.driver() ? nativeHandle<PGconn>(db.driver()->handle()) : nullptr;
    if (!native)
        throw DatabaseError(QStringLiteral("Conexão de banco de dados fechada."));
    return native;
}

} // namespace data
