/*
 * Reaches the native SQLite and libpq connections behind Qt SQL sessions and throws DatabaseError
 * when a session has none. Also turns SQLite's last error into a DatabaseError and reads one
 * SQLite cell as the Qt driver types it.
 */
#include "platform/data/NativeHandle.h"

#include "platform/data/Connection.h"

#include <QSqlDriver>
#include <sqlite3.h>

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

DatabaseError sqliteError(sqlite3 *db)
{
    // Masking keeps SQLite's primary result code, so extended busy or locked codes also mark the
    // error as busy.
    const int code = sqlite3_errcode(db) & 0xff;
    return DatabaseError::raw(QString::fromUtf8(sqlite3_errmsg(db)), {}, code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

QVariant sqliteColumnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        // SQL NULL becomes a null QString whatever the column holds.
        return QVariant(QMetaType(QMetaType::QString));
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(stmt, column)));
    }
    default: {
        const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(stmt, column));
        // Text is read as UTF-16, and its byte count is halved to get the number of code units.
        return QVariant(QString::fromUtf16(text, sqlite3_column_bytes16(stmt, column) / 2));
    }
    }
}

} // namespace data
