/*
 * Wraps a QSqlDatabase connection registered under a name. The constructor resolves that name once
 * and picks the backend from the driver name; every later call fetches the database again by the
 * same name. Transaction state is read from the native handle rather than tracked here, so it
 * reflects whatever the session's statements did. execute and scalar bind named parameters
 * positionally through the shared run helper and raise DatabaseError on any failure.
 */
#include "platform/data/Connection.h"

#include "platform/data/NativeHandle.h"
#include "platform/data/SessionTables.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlParams.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace data {

// An empty nativeText falls back to the message, so the technical copy is never emptier than the
// message itself.
DatabaseError::DatabaseError(const QString &message, const QString &nativeText, bool busy)
    : std::runtime_error(message.toStdString()), message_(message),
      nativeText_(nativeText.isEmpty() ? message : nativeText), busy_(busy)
{}

DatabaseError DatabaseError::raw(const QString &databaseText, const QString &nativeText, bool busy)
{
    DatabaseError error(databaseText, nativeText, busy);
    // Set after construction, so only errors built through raw report isRaw().
    error.raw_ = true;
    return error;
}

Connection::Connection(const QString &connectionName) : name_(connectionName)
{
    // The false argument looks the connection up without opening it; a name that was never
    // registered gives an invalid database.
    const QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isValid())
        throw DatabaseError(QStringLiteral("Conexão de banco de dados inexistente: %1").arg(name_));
    // Any driver other than QPSQL is treated as SQLite.
    backend_ = db.driverName() == u"QPSQL" ? Backend::Postgres : Backend::Sqlite;
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(name_, false);
}

bool Connection::isValid() const
{
    return !name_.isEmpty() && database().isOpen();
}

bool Connection::inTransaction() const
{
    const QSqlDatabase db = database();
    if (!db.isOpen())
        return false;
    const QVariant handle = db.driver()->handle();
    if (backend_ == Backend::Sqlite) {
        auto *native = nativeHandle<sqlite3>(handle);
        // sqlite3_get_autocommit returns 0 while a transaction is open; a missing handle counts as
        // no transaction.
        return native && sqlite3_get_autocommit(native) == 0;
    }
    auto *native = nativeHandle<PGconn>(handle);
    if (!native)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(native);
    // INERROR counts because a failed transaction stays open until it is rolled back; IDLE and
    // UNKNOWN do not.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

void Connection::startTransaction()
{
    QSqlDatabase db = database();
    if (backend_ == Backend::Sqlite) {
        // The write lock from the start: a transaction that read first and
        // then asks for it can only fail (with a busy database) while another
        // one waits for it to let go of its read lock. Waiting at BEGIN holds
        // nothing, so the busy timeout serialises writers instead.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw databaseError(begin.lastError());
        return;
    }
    if (!db.transaction())
        throw databaseError(db.lastError());
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        throw databaseError(db.lastError());
}

void Connection::rollback()
{
    QSqlDatabase db = database();
    if (!db.rollback())
        throw databaseError(db.lastError());
}

namespace {

QSqlQuery run(const Connection &conn, const QString &sql, const QVariantMap &params)
{
    // Names match case-insensitively by a linear scan, so :Id finds a key "ID"; a name without a
    // value throws before anything is prepared.
    auto valueOf = [&](const QString &name) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        throw DatabaseError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
    };
    const PositionalSql positional = toPositional(sql, conn.backend(), valueOf);
    QSqlQuery query(conn.database());
    query.setForwardOnly(true);
    if (!query.prepare(positional.text))
        throw databaseError(query.lastError());
    for (const QString &name : positional.order)
        query.addBindValue(toDriverValue(valueOf(name), conn.backend()));
    if (!query.exec())
        throw databaseError(query.lastError());
    return query;
}

} // namespace

int Connection::execute(const QString &sql, const QVariantMap &params) const
{
    // Only when there are no values and no placeholders does the statement run directly, with
    // session tables mapped; anything with parameters goes through run.
    if (params.isEmpty() && parameterNames(sql).isEmpty()) {
        QSqlQuery query(database());
        if (!query.exec(sessionTablesMapped(sql, backend_)))
            throw databaseError(query.lastError());
        // Qt reports -1 when the driver cannot tell how many rows were affected.
        return query.numRowsAffected();
    }
    return run(*this, sql, params).numRowsAffected();
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params) const
{
    QSqlQuery query = run(*this, sql, params);
    // Rows after the first are never read, since the query is forward-only.
    return query.next() ? query.value(0) : QVariant();
}

} // namespace data
