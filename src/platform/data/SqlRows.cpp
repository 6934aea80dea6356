/*
 * Gives the data layer fast paths beside the dataset. Cursor reads a parameterised query row by
 * row, over a raw SQLite statement on SQLite and a forward-only QSqlQuery elsewhere, and hands all
 * reading to rows_. BulkInsert writes many rows: through COPY when built from a table and column
 * list on PostgreSQL, otherwise by collecting values into multi-row INSERT statements that are
 * prepared once and reused. execWithBytes runs one statement whose byte arrays go to PostgreSQL as
 * binary, and small helpers convert values between QVariant, text, integers and days.
 */
#include "platform/data/SqlRows.h"

#include "platform/data/NativeHandle.h"
#include "platform/data/NativeValues.h"
#include "platform/data/Query.h"
#include "platform/data/SessionTables.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlParams.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <cstdlib>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace data {

namespace {

// The server's error of a result (which is cleared), busy when a lock was
// not granted or a deadlock was broken.
data::DatabaseError postgresError(PGresult *result, PGconn *conn)
{
    // Without a result the connection's last error text is used, and the message has no primary
    // field and no SQLSTATE, so busy is false.
    const char *text = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    const QString full = QString::fromUtf8(text).trimmed();
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = primary ? QString::fromUtf8(primary) : full;
    const bool busy = state && isBusyCode(QString::fromLatin1(state));
    // The result is freed here, so callers must not touch it after this call.
    PQclear(result);
    return data::DatabaseError::raw(message, full, busy);
}

// Reads the results of a statement to the end; the first failure is thrown.
void drainResults(PGconn *conn, PGresult *result)
{
    std::optional<data::DatabaseError> failure;
    // Every result is read until PQgetResult returns null, so the connection is left ready for its
    // next command; the first failure is kept and later ones are freed.
    while (result) {
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            if (!failure)
                failure = postgresError(result, conn);
            else
                PQclear(result);
        } else {
            PQclear(result);
        }
        result = PQgetResult(conn);
    }
    if (failure)
        throw *failure;
}

// COPY's text format: backslash, tab, newline and carriage return escaped;
// everything else as UTF-8 bytes.
void appendCopyText(QByteArray &out, const QByteArray &utf8)
{
    const char *p = utf8.constData();
    const char *end = p + utf8.size();
    const char *run = p;
    // Unescaped bytes are copied in runs between escapes, e.g. "a<TAB>b" becomes "a", then
    // backslash-t, then "b".
    for (; p != end; ++p) {
        const char c = *p;
        const char *escape = c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : nullptr;
        if (!escape)
            continue;
        out.append(run, p - run);
        out.append(escape, 2);
        run = p + 1;
    }
    out.append(run, end - run);
}

void appendCopyValue(QByteArray &out, const QVariant &v)
{
    if (v.isNull()) {
        // COPY's text format reads \N as NULL.
        out.append("\\N", 2);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        out.append(QByteArray::number(v.toLongLong()));
        return;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        out.append(QByteArray::number(v.toULongLong()));
        return;
    case QMetaType::Bool:
        out.append(v.toBool() ? 't' : 'f');
        return;
    case QMetaType::Double:
        // The shortest text that reads back as the same double.
        out.append(QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        return;
    case QMetaType::QByteArray: {
        // bytea's hex input, its backslash escaped for COPY.
        out.append("\\\\x", 3);
        out.append(static_cast<const QByteArray *>(v.constData())->toHex());
        return;
    }
    case QMetaType::QString:
        appendCopyText(out, static_cast<const QString *>(v.constData())->toUtf8());
        return;
    default:
        // Any other type goes in as its string form, escaped like text.
        appendCopyText(out, v.toString().toUtf8());
        return;
    }
}

// Rows are sent in chunks of about this size, each a whole COPY.
constexpr qsizetype kCopyChunkBytes = 4 * 1024 * 1024;

} // namespace

// Text is read from its first ten characters as an ISO day, so a date-time string also gives its
// day; unreadable text gives an invalid QDate.
QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

const QVariant &DayText::operator()(QDate day)
{
    // Caches the text of the last day, so a run of rows with the same day converts it once; the
    // returned reference holds until the next call.
    if (day != day_ || text_.isNull()) {
        day_ = day;
        text_ = day.isValid() ? data::toDriverValue(day, backend_) : QVariant(QMetaType(QMetaType::QString));
    }
    return text_;
}

QVariant textValue(const std::optional<QString> &text)
{
    // An empty text is stored as a string-typed null, the same as no text.
    if (!text || text->isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return *text;
}

QVariant textValue(const QString &text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return text;
}

QVariant intValue(const std::optional<qint64> &value)
{
    if (!value)
        return QVariant(QMetaType(QMetaType::LongLong));
    return QVariant(*value);
}

// Whole-number doubles lose their fraction part, e.g. 3.0 gives "3" while 2.5 gives "2.5".
QString textOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return QString::number(static_cast<qint64>(d));
    }
    return value.toString();
}

std::optional<qint64> intOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    // Integer conversion is tried first; text such as "2.7" fails it and then truncates through
    // double to 2.
    const qint64 n = value.toLongLong(&ok);
    if (ok)
        return n;
    const double d = value.toDouble(&ok);
    if (ok)
        return static_cast<qint64>(d);
    return std::nullopt;
}

namespace {

sqlite3 *nativeHandle(const data::Connection &conn)
{
    return sqliteHandle(conn.database());
}

// Binds a value as the SQLite driver does (it has been through
// data::toDriverValue: days are ISO text). With `keep` false the text is
// copied; with true it must outlive the statement's next step.
int bindNative(sqlite3_stmt *stmt, int index, const QVariant &v, bool keep)
{
    // Null values bind as SQL NULL whatever their type; booleans bind as 0 or 1.
    if (v.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), static_cast<int>(bytes->size()),
                                 keep ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        const auto *str = static_cast<const QString *>(v.constData());
        // The length is in bytes, two per UTF-16 unit.
        return sqlite3_bind_text16(stmt, index, str->utf16(), static_cast<int>(str->size() * qsizetype(sizeof(QChar))),
                                   keep ? SQLITE_STATIC : SQLITE_TRANSIENT);
    }
    default: {
        const QString str = v.toString();
        // The converted string is local, so it is always copied whatever keep says.
        return sqlite3_bind_text16(stmt, index, str.utf16(), static_cast<int>(str.size() * qsizetype(sizeof(QChar))),
                                   SQLITE_TRANSIENT);
    }
    }
}

} // namespace

Cursor::Cursor(const data::Connection &conn, const QString &sql, const QVariantMap &params)
{
    // Parameter names match the map's keys in any letter case; a name with no key throws before
    // anything runs.
    auto valueOf = [&](const QString &name) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        throw data::DatabaseError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
    };
    const data::PositionalSql positional = data::toPositional(sql, conn.backend(), valueOf);

    if (conn.backend() == data::Backend::Sqlite) {
        db_ = nativeHandle(conn);
        const QByteArray text = positional.text.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw sqliteError(db_);
        for (int i = 0; i < positional.order.size(); ++i) {
            const QVariant v = data::toDriverValue(valueOf(positional.order.at(i)), conn.backend());
            // SQLite parameters count from 1.
            if (bindNative(stmt_, i + 1, v, false) != SQLITE_OK)
                throw sqliteError(db_);
        }
        // Both paths end with rows_ set, so next, value and the typed getters below always have a
        // reader.
        rows_.emplace(stmt_);
        return;
    }

    query_ = QSqlQuery(conn.database());
    // Rows are read once in order; high precision asks the driver not to round numeric values into
    // doubles.
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query_.prepare(positional.text))
        throw data::databaseError(query_.lastError());
    for (const QString &name : positional.order)
        query_.addBindValue(data::toDriverValue(valueOf(name), conn.backend()));
    if (!query_.exec())
        throw data::databaseError(query_.lastError());
    rows_.emplace(query_, conn.backend());
}

// Only the SQLite path owns a raw statement to finalize.
Cursor::~Cursor()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

bool Cursor::next()
{
    return rows_->next();
}

QVariant Cursor::value(int column) const
{
    return rows_->value(column);
}

int Cursor::column(const QString &name) const
{
    return rows_->column(name);
}

bool Cursor::isNull(int column) const
{
    return rows_->isNull(column);
}

QString Cursor::text(int column)
{
    return rows_->text(column);
}

std::optional<qint64> Cursor::integer(int column) const
{
    return rows_->integer(column);
}

std::optional<Cents> Cursor::cents(int column) const
{
    return rows_->cents(column);
}

QDate Cursor::date(int column) const
{
    return rows_->date(column);
}

// Builds head_ as "INSERT INTO T (A, B) VALUES " and group_ as "(?, ?)", with one slot per column
// in order.
BulkInsert::BulkInsert(const data::Connection &conn, const QString &table, const QStringList &columns,
                       int rowsPerStatement)
    : conn_(conn), head_(QStringLiteral("INSERT INTO ") + data::sessionTablesMapped(table, conn.backend()) +
                         QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ")),
      names_(columns), rowsPerStatement_(rowsPerStatement)
{
    group_ = QStringLiteral("(");
    for (qsizetype c = 0; c < columns.size(); ++c) {
        group_ += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
        slots_.push_back(static_cast<int>(c));
    }
    group_ += u')';
    // On PostgreSQL the rows go through COPY, which needs no prepared statement, so init() is
    // skipped.
    if (conn.backend() == data::Backend::Postgres) {
        pg_ = postgresHandle(conn.database());
        copySql_ = (QStringLiteral("COPY ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                    QStringLiteral(") FROM STDIN"))
                       .toUtf8();
        return;
    }
    init();
}

// Takes a one-row INSERT with :NAME values; the last "VALUES" splits the head from the value
// group.
BulkInsert::BulkInsert(const data::Connection &conn, const QStringList &insertSql, int rowsPerStatement)
    : conn_(conn), rowsPerStatement_(rowsPerStatement)
{
    const QString text = insertSql.join(u'\n');
    const qsizetype values = text.lastIndexOf(QStringLiteral("VALUES"), -1, Qt::CaseInsensitive);
    if (values < 0)
        throw data::DatabaseError(QStringLiteral("Not a one-row INSERT: ") + text);
    head_ = text.left(values + 6) + u' ';
    // No typed placeholders: the columns type the values.
    const data::PositionalSql positional =
        data::toPositional(text.mid(values + 6).trimmed(), conn.backend(), [](const QString &) { return QVariant(); });
    // E.g. "(:A, :B, :A)" gives group "(?, ?, ?)", names_ [A, B] and slots [0, 1, 0]; rows passed
    // to add hold one value per distinct name in names_ order.
    group_ = positional.text;
    names_ = data::parameterNames(text.mid(values + 6));
    for (const QString &name : positional.order)
        slots_.push_back(static_cast<int>(names_.indexOf(name)));
    init();
}

// Picks the writer: the raw SQLite handle, or a QSqlQuery on the connection for other backends.
void BulkInsert::init()
{
    if (conn_.backend() == data::Backend::Sqlite)
        db_ = nativeHandle(conn_);
    else
        full_ = QSqlQuery(conn_.database());
    pending_.reserve(static_cast<qsizetype>(rowsPerStatement_) * names_.size());
}

BulkInsert::~BulkInsert()
{
    if (native_)
        sqlite3_finalize(native_);
}

// E.g. three rows give head_ followed by "(?, ?), (?, ?), (?, ?)".
QString BulkInsert::statementFor(int rows) const
{
    QString sql = head_;
    sql.reserve(head_.size() + rows * (group_.size() + 2));
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QStringLiteral(", ");
        sql += group_;
    }
    return sql;
}

// Values are converted in place so the SQLite bindings made without copying keep pointing at live
// data until the step.
void BulkInsert::runNative(sqlite3_stmt *stmt, int rows)
{
    // pending_ holds the values until after the step.
    for (QVariant &value : pending_)
        value = data::toDriverValue(value, conn_.backend());
    const qsizetype perRow = names_.size();
    int index = 1;
    for (int r = 0; r < rows; ++r) {
        for (const int slot : slots_) {
            // Row r's value for placeholder slot lies at pending_[r * perRow + slot]; SQLite
            // indexes count from 1 across the whole statement.
            if (bindNative(stmt, index++, pending_.at(r * perRow + slot), true) != SQLITE_OK)
                throw sqliteError(db_);
        }
    }
    const int rc = sqlite3_step(stmt);
    // Reset and clearing run before the result check, so the reused statement is ready for the
    // next batch either way and no binding points into pending_ once it is cleared.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE)
        throw sqliteError(db_);
    written_ += rows;
    pending_.clear();
}

void BulkInsert::run(QSqlQuery &query, int rows)
{
    const qsizetype perRow = names_.size();
    int index = 0;
    // Qt's positional binding counts from 0.
    for (int r = 0; r < rows; ++r) {
        for (const int slot : slots_)
            query.bindValue(index++, data::toDriverValue(pending_.at(r * perRow + slot), conn_.backend()));
    }
    if (!query.exec())
        throw data::databaseError(query.lastError());
    written_ += rows;
    pending_.clear();
}

sqlite3_stmt *BulkInsert::prepareNative(int rows)
{
    const QByteArray text = statementFor(rows).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        throw sqliteError(db_);
    return stmt;
}

void BulkInsert::appendCopyRow(const QVariantList &row)
{
    // One line per row with tab-separated values; each value first goes through toDriverValue, so
    // dates arrive as text.
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            copyData_.append('\t');
        appendCopyValue(copyData_, data::toDriverValue(row.at(c), data::Backend::Postgres));
    }
    copyData_.append('\n');
    ++copyRows_;
}

void BulkInsert::sendCopy()
{
    // No rows, no COPY statement.
    if (copyRows_ == 0)
        return;
    PGresult *start = PQexec(pg_, copySql_.constData());
    // When the server does not enter COPY mode, a server error in its results is thrown first,
    // otherwise the connection's error.
    if (PQresultStatus(start) != PGRES_COPY_IN) {
        drainResults(pg_, start);
        throw postgresError(nullptr, pg_);
    }
    PQclear(start);
    // The whole buffered chunk goes in one call.
    const bool sent = PQputCopyData(pg_, copyData_.constData(), static_cast<int>(copyData_.size())) == 1;
    // Ending with an error text makes the server give the COPY up.
    if (PQputCopyEnd(pg_, sent ? nullptr : "client could not send the rows") != 1)
        throw postgresError(nullptr, pg_);
    // The COPY's final result carries the server's error, if any, and is thrown from here.
    drainResults(pg_, PQgetResult(pg_));
    if (!sent)
        throw postgresError(nullptr, pg_);
    // Counts and buffer are updated only after success, so a failed chunk keeps its rows buffered.
    written_ += copyRows_;
    copyRows_ = 0;
    copyData_.clear();
}

void BulkInsert::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == names_.size());
    if (pg_) {
        appendCopyRow(row);
        // Checked after each row, so a chunk can pass the limit by one row.
        if (copyData_.size() >= kCopyChunkBytes)
            sendCopy();
        return;
    }
    pending_.append(row);
    // E.g. 100 rows per statement and 3 columns: every 300th value runs a full statement.
    if (pending_.size() < static_cast<qsizetype>(rowsPerStatement_) * names_.size())
        return;
    if (db_) {
        // The full-size statement is prepared once and reused for every full batch.
        if (!native_)
            native_ = prepareNative(rowsPerStatement_);
        runNative(native_, rowsPerStatement_);
        return;
    }
    if (!fullPrepared_) {
        if (!full_.prepare(statementFor(rowsPerStatement_)))
            throw data::databaseError(full_.lastError());
        fullPrepared_ = true;
    }
    run(full_, rowsPerStatement_);
}

void BulkInsert::flush()
{
    if (pg_) {
        sendCopy();
        return;
    }
    if (pending_.isEmpty())
        return;
    // The rows left over from full batches, e.g. 250 rows with 100 per statement leaves 50 here.
    const int rows = static_cast<int>(pending_.size() / names_.size());
    if (db_) {
        // The remainder gets its own statement sized to it, finalized on success and on failure
        // alike.
        sqlite3_stmt *rest = prepareNative(rows);
        try {
            runNative(rest, rows);
        } catch (...) {
            sqlite3_finalize(rest);
            throw;
        }
        sqlite3_finalize(rest);
        return;
    }
    // Kept with the object: freeing it inside a failed PostgreSQL
    // transaction would fail.
    rest_ = QSqlQuery(conn_.database());
    if (!rest_.prepare(statementFor(rows)))
        throw data::databaseError(rest_.lastError());
    run(rest_, rows);
}

void execWithBytes(const data::Connection &conn, const QStringList &sql, const QVariantMap &params)
{
    // A name missing from params gives a null value on the PostgreSQL path below, which is sent as
    // NULL.
    const auto valueOf = [&params](const QString &name) { return params.value(name); };
    const QString text = sql.join(u'\n');
    // Other backends run the text through Query, which binds byte arrays through the Qt driver.
    if (conn.backend() != data::Backend::Postgres) {
        data::Query q(conn, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
        return;
    }
    // libpq's own call takes numbered "$n" placeholders.
    const data::PositionalSql positional =
        data::toPositional(text, conn.backend(), valueOf, data::Placeholders::Numbered);
    const QByteArray statement = positional.text.toUtf8();
    const auto count = positional.order.size();
    // texts keeps each value's bytes alive until PQexecParams has run; a null value keeps a null
    // pointer, which libpq sends as NULL.
    std::vector<QByteArray> texts(static_cast<std::size_t>(count));
    std::vector<const char *> values(static_cast<std::size_t>(count), nullptr);
    std::vector<int> lengths(static_cast<std::size_t>(count), 0);
    std::vector<int> formats(static_cast<std::size_t>(count), 0);
    for (qsizetype i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QVariant v = data::toDriverValue(valueOf(positional.order.at(i)), conn.backend());
        if (v.isNull())
            continue;
        if (v.metaType().id() == QMetaType::QByteArray) {
            texts[k] = v.toByteArray();
            formats[k] = 1; // binary: the bytes as they are
        } else {
            texts[k] = v.toString().toUtf8();
        }
        values[k] = texts[k].constData();
        lengths[k] = static_cast<int>(texts[k].size());
    }
    // No parameter types are given, so the server infers them; results come back as text.
    PGresult *result = PQexecParams(postgresHandle(conn.database()), statement.constData(), static_cast<int>(count),
                                    nullptr, values.data(), lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw postgresError(result, postgresHandle(conn.database()));
    PQclear(result);
}

} // namespace data
