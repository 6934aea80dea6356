#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace data {

enum class Backend { Sqlite, Postgres };

// A statement or connection failure. message() is the database's own text
// (what the error window translates) or one of the module's sentences;
// nativeText() keeps everything the driver said, for the technical copy.
class DatabaseError : public std::runtime_error
{
public:
    // `message` is the module's own sentence.
    DatabaseError(const QString &message, const QString &nativeText = {}, bool busy = false);
    // `databaseText` is what the engine or the driver said, in its words.
    static DatabaseError raw(const QString &databaseText, const QString &nativeText = {}, bool busy = false);

    const QString &message() const { return message_; }
    const QString &nativeText() const { return nativeText_; }
    // message() is the database's text, not a sentence of ours
    // (data::userMessage puts one before it).
    bool isRaw() const { return raw_; }
    // Another session holds what this one needed (SQLite's busy or locked
    // database, a PostgreSQL lock that was not granted or a deadlock): nothing
    // is wrong with the statement, and trying again later may work.
    bool busy() const { return busy_; }

private:
    QString message_;
    QString nativeText_;
    bool busy_ = false;
    bool raw_ = false;
};

// Silent cancellation of the running action: the caller has already told the
// user why (or nothing needs to be said).
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "aborted"; }
};

// The session connection: an open QSqlDatabase, known by its connection name
// (the handle a host passes to the module), and the backend behind it.
class Connection
{
public:
    Connection() = default;
    explicit Connection(const QString &connectionName);

    QString name() const { return name_; }
    QSqlDatabase database() const;
    Backend backend() const { return backend_; }
    bool isValid() const;

    // Transactions on the session, asked of the database itself, so a
    // transaction opened or ended by any statement of the session counts.
    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // Runs one statement without a dataset: a write, a DDL or a server block.
    // Values are bound by name as in Query.
    int execute(const QString &sql, const QVariantMap &params = {}) const;
    // First column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantMap &params = {}) const;

private:
    QString name_;
    Backend backend_ = Backend::Sqlite;
};

} // namespace data
