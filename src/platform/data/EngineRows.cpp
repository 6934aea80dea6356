/*
 * Reads result rows from one of three sources behind one interface: a raw SQLite statement, a
 * QSqlQuery whose SQLite statement it steps itself, or a QSqlQuery over PostgreSQL whose libpq
 * result it reads directly where the column kind allows. Any other case falls back to the driver's
 * values. Callers call next() before reading each row. The typed readers (text, integer, cents,
 * date) read the current row, and appendRow copies the whole row into a list. Each column keeps a
 * cache of recent texts, so equal strings on different rows can share one QString.
 */
#include "platform/data/EngineRows.h"

#include "platform/data/NativeHandle.h"
#include "platform/data/NativeValues.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlRows.h"

#include <QSqlRecord>
#include <QSqlResult>
#include <cstring>
#include <iterator>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace data {

namespace {

// Numeric text as a QString over a buffer on the stack, so centsOf and intOf
// read it exactly as they read the driver's value, without allocating.
QVariant numericText(char16_t (&wide)[40], const char *text, int size)
{
    // Text longer than the buffer is copied instead. Otherwise each byte is widened to one UTF-16
    // unit, and the QString points into wide without copying, so it must be used up before the
    // caller's buffer goes out of scope.
    if (size > static_cast<int>(std::size(wide)))
        return QVariant(QString::fromLatin1(text, size));
    for (int i = 0; i < size; ++i)
        wide[i] = static_cast<unsigned char>(text[i]);
    return QVariant(QString::fromRawData(reinterpret_cast<const QChar *>(wide), size));
}

} // namespace

// Each next() steps this statement, starting with its first row.
EngineRows::EngineRows(sqlite3_stmt *stmt) : source_(Source::Sqlite), stmt_(stmt) {}

EngineRows::EngineRows(QSqlQuery &query, Backend backend) : source_(Source::Driver), query_(&query)
{
    // PostgreSQL rows are fetched by the driver, and next() then reads its libpq result natively.
    if (backend == Backend::Postgres) {
        source_ = Source::Postgres;
        return;
    }
    auto *stmt = nativeHandle<sqlite3_stmt>(query.result()->handle());
    // A busy statement has already been stepped onto a row that has not been read here, so the
    // first next() reports that row instead of stepping past it; without LowPrecisionDouble every
    // value comes from the driver.
    if (stmt && sqlite3_stmt_busy(stmt) && query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble) {
        source_ = Source::Sqlite;
        stmt_ = stmt;
        firstPending_ = true;
    }
}

bool EngineRows::next()
{
    if (source_ == Source::Sqlite) {
        if (firstPending_) {
            firstPending_ = false;
            return true;
        }
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Any other step result is an engine error, raised from the connection's state.
        throw sqliteError(sqlite3_db_handle(stmt_));
    }
    // Cleared first so that a finished or failed fetch leaves no stale libpq result for the typed
    // readers.
    row_ = nullptr;
    if (!query_->next()) {
        if (query_->lastError().isValid())
            throw databaseError(query_->lastError());
        // The driver stops at the last row with the statement's end still
        // unread, and the session's transaction state would read active.
        if (source_ == Source::Postgres)
            drainPostgres(query_->driver());
        return false;
    }
    if (source_ != Source::Postgres)
        return true;
    row_ = nativeHandle<PGresult>(query_->result()->handle());
    // In forward-only mode the current row is read at index 0 of the result; otherwise the query's
    // position indexes the whole result.
    rowIndex_ = query_->isForwardOnly() ? 0 : query_->at();
    // Column kinds are worked out once, from the first row's result types and the precision
    // policy, and reused for every later row.
    if (row_ && kinds_.empty())
        for (int c = 0; c < PQnfields(row_); ++c)
            kinds_.push_back(pgValueKind(PQftype(row_, c), query_->numericalPrecisionPolicy()));
    return true;
}

PgValueKind EngineRows::kind(int column) const
{
    // With no native result, or a column out of range, the value is read through the driver.
    if (!row_ || column < 0 || static_cast<std::size_t>(column) >= kinds_.size())
        return PgValueKind::Driver;
    return kinds_[static_cast<std::size_t>(column)];
}

QVariant EngineRows::value(int column) const
{
    if (source_ == Source::Sqlite)
        return sqliteColumnValue(stmt_, column);
    const PgValueKind k = kind(column);
    return k == PgValueKind::Driver ? query_->value(column) : pgValue(row_, rowIndex_, column, k);
}

bool EngineRows::isNull(int column) const
{
    if (source_ == Source::Sqlite)
        return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
    return row_ ? PQgetisnull(row_, rowIndex_, column) != 0 : query_->isNull(column);
}

int EngineRows::column(const QString &name) const
{
    // Driver columns resolve through the record; SQLite names compare case-insensitively, the
    // first match wins, and no match gives -1.
    if (source_ != Source::Sqlite)
        return query_->record().indexOf(name);
    const int count = sqlite3_column_count(stmt_);
    for (int c = 0; c < count; ++c)
        if (name.compare(QString::fromUtf8(sqlite3_column_name(stmt_, c)), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

EngineRows::RecentTexts &EngineRows::recent(int column)
{
    // Grows the per-column cache on demand so text() can serve any column index.
    if (recent_.size() <= static_cast<std::size_t>(column))
        recent_.resize(static_cast<std::size_t>(column) + 1);
    return recent_[static_cast<std::size_t>(column)];
}

const QString &EngineRows::sharedUtf8(RecentTexts &texts, const char *utf8, int size, int depth)
{
    // An equal text already held is returned as is, so a value repeated across rows shares one
    // QString instead of allocating again.
    if (const QString *known = texts.find(depth, [&](const QString &k) { return sameText(k, utf8, size); }))
        return *known;
    return texts.keep(QString::fromUtf8(utf8, size));
}

const QString &EngineRows::sharedUtf16(RecentTexts &texts, const char16_t *text, int bytes, int depth)
{
    // Equal means the same byte length and the same UTF-16 units; bytes counts bytes, so the
    // character count is half of it.
    const auto same = [&](const QString &k) {
        return k.size() * 2 == bytes && std::memcmp(k.utf16(), text, static_cast<std::size_t>(bytes)) == 0;
    };
    if (const QString *known = texts.find(depth, same))
        return *known;
    return texts.keep(QString::fromUtf16(text, bytes / 2));
}

QVariant EngineRows::sharedValue(RecentTexts &texts, QVariant value)
{
    // Only non-null strings are shared; every other value passes through unchanged.
    if (value.metaType().id() != QMetaType::QString || value.isNull())
        return value;
    // The driver's own string is kept, not copied.
    const auto *text = static_cast<const QString *>(value.constData());
    if (const QString *known = texts.find(kRowDepth, [text](const QString &k) { return k == *text; }))
        return QVariant(*known);
    texts.keep(*text);
    return value;
}

void EngineRows::appendRow(QList<QVariant> &values, const std::vector<bool> &asDay)
{
    // Sized to the column count first, so both row readers can index recent_[c] directly.
    if (recent_.size() < asDay.size())
        recent_.resize(asDay.size());
    values.reserve(static_cast<qsizetype>(asDay.size()));
    if (source_ == Source::Sqlite)
        appendSqliteRow(values, asDay);
    else
        appendPostgresRow(values, asDay.size());
}

void EngineRows::appendSqliteRow(QList<QVariant> &values, const std::vector<bool> &asDay)
{
    const int columns = static_cast<int>(asDay.size());
    for (int c = 0; c < columns; ++c) {
        // Non-text values take the plain conversion. Text columns flagged asDay become a QDate
        // when they parse as an ISO day and keep the plain value otherwise, and any other text
        // goes through the UTF-16 cache.
        if (sqlite3_column_type(stmt_, c) != SQLITE_TEXT) {
            values.append(sqliteColumnValue(stmt_, c));
        } else if (asDay[static_cast<std::size_t>(c)]) {
            // The day as the field would parse it, without the text.
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
            const std::optional<QDate> day = isoDay(text, sqlite3_column_bytes(stmt_, c));
            values.append(day ? QVariant(*day) : sqliteColumnValue(stmt_, c));
        } else {
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(stmt_, c));
            values.append(QVariant(
                sharedUtf16(recent_[static_cast<std::size_t>(c)], text, sqlite3_column_bytes16(stmt_, c), kRowDepth)));
        }
    }
}

void EngineRows::appendPostgresRow(QList<QVariant> &values, std::size_t columnCount)
{
    const int columns = static_cast<int>(columnCount);
    // Without the driver's result (another driver, or none yet) every value
    // is the driver's.
    const bool native = row_ && kinds_.size() >= columnCount;
    for (int c = 0; c < columns; ++c) {
        // Kinds other than Driver and Text convert natively. A null Text value becomes a null
        // string that still has the QString type, and any other Text value goes through the UTF-8
        // cache.
        const PgValueKind k = native ? kinds_[static_cast<std::size_t>(c)] : PgValueKind::Driver;
        if (k == PgValueKind::Driver)
            values.append(sharedValue(recent_[static_cast<std::size_t>(c)], query_->value(c)));
        else if (k != PgValueKind::Text)
            values.append(pgValue(row_, rowIndex_, c, k));
        else if (PQgetisnull(row_, rowIndex_, c))
            values.append(QVariant(QMetaType(QMetaType::QString)));
        else
            values.append(QVariant(sharedUtf8(recent_[static_cast<std::size_t>(c)], PQgetvalue(row_, rowIndex_, c),
                                              PQgetlength(row_, rowIndex_, c), kRowDepth)));
    }
}

QString EngineRows::text(int column)
{
    if (source_ == Source::Sqlite) {
        // Floats go through textOf so their text matches the converted value; integers, text and
        // blobs are read as their stored UTF-8.
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_FLOAT:
            return textOf(value(column));
        default:
            // UTF-8 as stored: asking for UTF-16 would convert every value.
            return sharedUtf8(recent(column), reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                              sqlite3_column_bytes(stmt_, column));
        }
    }
    // Non-text kinds and nulls are read through value() and textOf.
    if (kind(column) != PgValueKind::Text || PQgetisnull(row_, rowIndex_, column))
        return textOf(value(column));
    return sharedUtf8(recent(column), PQgetvalue(row_, rowIndex_, column), PQgetlength(row_, rowIndex_, column));
}

std::optional<qint64> EngineRows::integer(int column) const
{
    // SQLite integers are read directly; floats and text convert through intOf.
    if (source_ == Source::Sqlite) {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return static_cast<qint64>(sqlite3_column_int64(stmt_, column));
        default:
            return intOf(value(column));
        }
    }
    // A non-null NumericText value is converted from libpq's text through the stack buffer without
    // allocating; other kinds go through value().
    if (kind(column) != PgValueKind::NumericText || PQgetisnull(row_, rowIndex_, column))
        return intOf(value(column));
    char16_t wide[40];
    return intOf(numericText(wide, PQgetvalue(row_, rowIndex_, column), PQgetlength(row_, rowIndex_, column)));
}

std::optional<Cents> EngineRows::cents(int column) const
{
    if (source_ == Source::Sqlite) {
        switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            // Whole numbers scale exactly, so 7 becomes 700 cents; a float is rounded to the
            // nearest cent, so 2.5 becomes 250.
            return static_cast<Cents>(sqlite3_column_int64(stmt_, column)) * 100;
        case SQLITE_FLOAT:
            return qRound64(sqlite3_column_double(stmt_, column) * 100.0);
        default:
            return centsOf(value(column));
        }
    }
    if (kind(column) != PgValueKind::NumericText || PQgetisnull(row_, rowIndex_, column))
        return centsOf(value(column));
    char16_t wide[40];
    return centsOf(numericText(wide, PQgetvalue(row_, rowIndex_, column), PQgetlength(row_, rowIndex_, column)));
}

QDate EngineRows::date(int column) const
{
    // A SQLite text value that parses to a valid ISO day is returned directly; any other value,
    // and any text that fails to parse, goes through dateOf.
    if (source_ == Source::Sqlite && sqlite3_column_type(stmt_, column) == SQLITE_TEXT) {
        // "YYYY-MM-DD": what SQLite stores for a day.
        const std::optional<QDate> day = isoDay(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                                                sqlite3_column_bytes(stmt_, column));
        if (day && day->isValid())
            return *day;
    }
    return dateOf(value(column));
}

} // namespace data
