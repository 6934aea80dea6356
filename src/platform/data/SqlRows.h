#pragma once

// Rows at the engine's speed: reading rows forward only, one prepared
// multi-row insert reused for many rows, and the conversions of values
// between C++ and either backend. The import reads and writes its 100,000-row
// files through these; the windows use Query.

#include "platform/data/Connection.h"
#include "platform/data/EngineRows.h"
#include "platform/data/Money.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace data {

// A day read back: QDate (PostgreSQL) or ISO text (SQLite).
QDate dateOf(const QVariant &value);
// A day as the drivers take it (ISO text); the text of the day before is
// reused, as rows come grouped by day.
class DayText
{
public:
    explicit DayText(data::Backend backend) : backend_(backend) {}
    const QVariant &operator()(QDate day);

private:
    data::Backend backend_;
    QDate day_;
    QVariant text_;
};

// Text as the suite's data holds it: an empty text is null.
QVariant textValue(const std::optional<QString> &text);
QVariant textValue(const QString &text);
QVariant intValue(const std::optional<qint64> &value);
// Null, or the value's text (numbers without a decimal part when whole).
QString textOf(const QVariant &value);
std::optional<qint64> intOf(const QVariant &value);

// A SELECT run forward only, with named parameters bound as the data layer
// binds them, read through EngineRows. Amounts come back exactly: decimal
// text on PostgreSQL, the stored double on SQLite. On SQLite the statement is
// prepared on the engine itself: the check query returns a row per line of
// the file, and the driver's per-value copies would cost more than the query.
class Cursor
{
public:
    Cursor(const data::Connection &conn, const QString &sql, const QVariantMap &params = {});
    Cursor(const data::Connection &conn, const QStringList &sql, const QVariantMap &params = {})
        : Cursor(conn, sql.join(u'\n'), params)
    {}
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    bool next();
    // Column by position, or by name (case-insensitive; -1 when missing).
    QVariant value(int column) const;
    int column(const QString &name) const;
    bool isNull(int column) const;

    // The same, converted as textOf, intOf, centsOf and dateOf do. A text
    // equal to one of the column's last few is shared, not copied.
    QString text(int column);
    std::optional<qint64> integer(int column) const;
    std::optional<Cents> cents(int column) const;
    QDate date(int column) const;

private:
    QSqlQuery query_;
    sqlite3_stmt *stmt_ = nullptr;
    sqlite3 *db_ = nullptr;
    std::optional<EngineRows> rows_;
};

// Many rows into one table, at the engine's own speed. Values are given per
// row, in column order; every column takes the value as it is (the callers
// have already applied the insert's expressions).
// - SQLite: one INSERT of `rowsPerStatement` value groups, prepared once on
//   the engine's statement (a last, shorter statement takes the rest): the
//   driver's bookkeeping of each bound value costs more than the insert.
// - PostgreSQL: COPY ... FROM STDIN in text format on the session's
//   connection, inside its transaction; a file of 100,000 lines stages
//   100,000 rows and may log twice as many, and COPY takes them in a fraction
//   of what even multi-row INSERTs cost the server to parse and plan. Rows
//   are sent in chunks, each a whole COPY, so the connection is free for
//   other statements between add() calls. COPY writes to tables only: give
//   the table behind a view.
class BulkInsert
{
public:
    BulkInsert(const data::Connection &conn, const QString &table, const QStringList &columns,
               int rowsPerStatement = 64);
    // The same for an "INSERT ... VALUES (...)" of one row with named
    // parameters and expressions: its value group is repeated per row, as
    // multi-row INSERTs on both backends (COPY cannot run expressions). A
    // row's values are given in the order of parameterNames().
    BulkInsert(const data::Connection &conn, const QStringList &insertSql, int rowsPerStatement = 64);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    const QStringList &parameterNames() const { return names_; }
    void add(const QVariantList &row);
    // Writes the rows still held. Call it before reading the table back.
    void flush();
    qsizetype written() const { return written_; }

private:
    QString statementFor(int rows) const;
    void run(QSqlQuery &query, int rows);
    sqlite3_stmt *prepareNative(int rows);
    void runNative(sqlite3_stmt *stmt, int rows);
    void init();
    void appendCopyRow(const QVariantList &row);
    void sendCopy();

    data::Connection conn_;
    QString head_;  // "INSERT INTO t (columns) VALUES "
    QString group_; // one row's values, with "?" placeholders
    QStringList names_;
    std::vector<int> slots_; // the value of a row each "?" of the group takes
    int rowsPerStatement_;
    QSqlQuery full_;
    QSqlQuery rest_;
    bool fullPrepared_ = false;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *native_ = nullptr;
    QVariantList pending_;
    qsizetype written_ = 0;
    pg_conn *pg_ = nullptr; // set when the rows go by COPY
    QByteArray copySql_;
    QByteArray copyData_; // rows in COPY's text format, not yet sent
    qsizetype copyRows_ = 0;
};

// Runs a statement that stores raw bytes (an imported file). On PostgreSQL
// the bytes go as a binary parameter of the protocol: the SQL layer would
// send them as escaped text several times their size for the server to parse.
void execWithBytes(const data::Connection &conn, const QStringList &sql, const QVariantMap &params);

} // namespace data
