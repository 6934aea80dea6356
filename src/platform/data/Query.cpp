/*
 * Runs a multi-line SQL text with named parameters as a dataset. setSql stores the lines, joins
 * them with newlines and marks the statement unprepared, while parameter values stay in params_
 * under upper-case keys across text changes. bound() rewrites the text to positional placeholders,
 * prepares query_ again only when the text or the PostgreSQL date typing of the values has
 * changed, and binds the current values; execSql and openRows both run through it. openRows reads
 * every row into the dataset and settles each column's field type, and writeChange runs the update
 * statements of an edit on their own one-off query.
 */
#include "platform/data/Query.h"

#include "platform/data/EngineRows.h"
#include "platform/data/NativeHandle.h"
#include "platform/data/NativeValues.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlParams.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <optional>
#include <sqlite3.h>

namespace data {

// query_ starts as an empty query on the connection's database; bound() replaces it before its
// first use.
Query::Query(const Connection &connection, QObject *parent)
    : DataSet(parent), connection_(connection), query_(connection.database())
{}

// Delegates to the first constructor, so setSql can close and reset a fully built object.
Query::Query(const Connection &connection, const QStringList &sql, QObject *parent) : Query(connection, parent)
{
    setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QStringList &lines)
{
    // The dataset is closed before the text changes, so rows read by the old statement never stand
    // beside the new text.
    close();
    sql_ = lines;
    text_ = lines.join(u'\n');
    // Forces bound() to prepare again on next use; parameter values in params_ are kept.
    prepared_ = false;
}

QStringList Query::paramNames() const
{
    return parameterNames(sqlText());
}

bool Query::hasParam(const QString &name) const
{
    return paramNames().contains(name, Qt::CaseInsensitive);
}

QVariant Query::param(const QString &name) const
{
    return params_.value(name.toUpper());
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Callers mostly write names in upper case already: skip the copy then.
    const auto it = params_.find(name);
    // A hit can only happen when the name is already upper case, since every key is; otherwise
    // insert stores it under the upper-case key, replacing any value the same name had in another
    // case.
    if (it != params_.end())
        *it = value;
    else
        params_.insert(name.toUpper(), value);
}

void Query::clearParams()
{
    params_.clear();
}

// Used where a missing value must fail loudly instead of binding a null.
QVariant Query::valueOrThrow(const QString &name) const
{
    const auto it = params_.constFind(name.toUpper());
    if (it == params_.cend())
        throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(name));
    return *it;
}

QString Query::typeSignature() const
{
    // Only PostgreSQL writes typed placeholders, so only there does the
    // statement depend on the value types.
    if (connection_.backend() != Backend::Postgres)
        return {};
    // One letter per placeholder in bound order, e.g. a date, an integer and a date-time give
    // "D-T"; bound() compares it to decide whether the prepared CASTs still match.
    QString signature;
    for (const QString &key : boundKeys_) {
        const int id = params_.value(key).metaType().id();
        signature += id == QMetaType::QDate ? u'D' : id == QMetaType::QDateTime ? u'T' : u'-';
    }
    return signature;
}

QSqlQuery &Query::bound()
{
    // setSql clears prepared_, so a new text always re-prepares; with an unchanged text only a
    // change of date typing does, e.g. a parameter that held a QDate and now holds a string turns
    // "D" into "-".
    if (!prepared_ || typeSignature() != preparedSignature_) {
        auto valueOf = [this](const QString &name) { return params_.value(name.toUpper()); };
        // On PostgreSQL the current values decide which placeholders get a CAST, which is why the
        // signature must match.
        const PositionalSql positional = toPositional(text_, connection_.backend(), valueOf);
        boundKeys_.clear();
        for (const QString &name : positional.order)
            boundKeys_.append(name.toUpper());
        // A fresh QSqlQuery drops the old prepared statement together with any result still
        // attached to it.
        query_ = QSqlQuery(connection_.database());
        // PostgreSQL's forward-only results arrive row by row and keep the
        // session busy until drained; a whole result leaves it idle at once,
        // so the transaction state reads true as soon as the rows are in.
        query_.setForwardOnly(connection_.backend() != Backend::Postgres);
        if (!query_.prepare(positional.text)) {
            prepared_ = false;
            throw databaseError(query_.lastError());
        }
        prepared_ = true;
        // Computed after boundKeys_ was rebuilt above, so it describes the statement just
        // prepared.
        preparedSignature_ = typeSignature();
    }
    // Values are bound on every call, so a parameter changed since the last prepare takes effect
    // without preparing again; placeholder i gets the value of boundKeys_[i], and a name that
    // repeats is bound once per occurrence.
    for (int i = 0; i < boundKeys_.size(); ++i) {
        const auto it = params_.constFind(boundKeys_[i]);
        if (it == params_.cend())
            throw DatabaseError(QStringLiteral("Parâmetro '%1' sem valor.").arg(boundKeys_[i]));
        query_.bindValue(i, toDriverValue(*it, connection_.backend()));
    }
    return query_;
}

int Query::execSql()
{
    QSqlQuery &q = bound();
    if (!q.exec())
        throw databaseError(q.lastError());
    const int affected = q.numRowsAffected();
    // Releases the result so the prepared statement can run again and the session holds no open
    // cursor.
    q.finish();
    return affected;
}

namespace {

// Maps SQLite's declared column type to a FieldType by substring, in this order: e.g. "BIGINT"
// gives Integer, "NUMERIC(12,2)" Float, "VARCHAR(40)" String; a null declaration, as for an
// expression column, gives Unknown.
FieldType typeFromDeclared(const char *declared)
{
    if (!declared)
        return FieldType::Unknown;
    const QByteArray t = QByteArray(declared).toUpper();
    if (t == "DATE")
        return FieldType::Date;
    // Tested before the INT check, so "DATETIME" and any "TIMESTAMP..." never fall into Integer.
    if (t.startsWith("TIMESTAMP") || t == "DATETIME")
        return FieldType::DateTime;
    if (t.contains("INT"))
        return FieldType::Integer;
    if (t.startsWith("NUMERIC") || t.startsWith("DECIMAL") || t.contains("REAL") || t.contains("DOUB") ||
        t.contains("FLOA"))
        return FieldType::Float;
    if (t.contains("CLOB"))
        return FieldType::Memo;
    if (t.contains("BLOB") || t.contains("BYTEA"))
        return FieldType::Blob;
    return FieldType::String;
}

// Used for the driver's column types and, through typeFromValues, for single SQLite values; any
// other type id gives Unknown.
FieldType typeFromMeta(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QString:
        return FieldType::String;
    default:
        return FieldType::Unknown;
    }
}

// An SQLite expression column has no declared type: take it from its values.
FieldType typeFromValues(const std::vector<DataSet::Row> &rows, int column)
{
    // Any String or Blob value decides at once; a Float makes the column Float whatever integers
    // came before; otherwise the first non-null value's type holds. Values 1, 2.5, 3 give Float; a
    // column of nulls only gives String.
    FieldType type = FieldType::Unknown;
    for (const auto &row : rows) {
        const QVariant &v = row.values[column];
        if (v.isNull())
            continue;
        const FieldType t = typeFromMeta(v.metaType().id());
        if (t == FieldType::String || t == FieldType::Blob)
            return t;
        if (t == FieldType::Float)
            type = FieldType::Float;
        else if (type == FieldType::Unknown)
            type = t;
    }
    return type == FieldType::Unknown ? FieldType::String : type;
}

} // namespace

// The rows come from bound(), so the parameters in params_ must be set before the dataset opens.
void Query::openRows(QList<FieldDef> &fields, std::vector<Row> &rows)
{
    QSqlQuery &q = bound();
    // PostgreSQL: every row is read here before anything else runs on the
    // session, so the rows may come one by one (the driver's forward-only
    // results) instead of as one whole result held beside the dataset's rows
    // while they are read; the result is drained below, leaving the session
    // idle as a whole result would.
    const bool postgres = connection_.backend() == Backend::Postgres;
    if (postgres)
        q.setForwardOnly(true);
    // Declared before finish below, so it runs after q.finish(): the session is drained and the
    // forward-only setting that bound() chose for PostgreSQL is restored.
    const auto restore = qScopeGuard([&] {
        if (postgres) {
            drainPostgres(connection_.database());
            q.setForwardOnly(false);
        }
    });
    if (!q.exec())
        throw databaseError(q.lastError());

    const QSqlRecord record = q.record();
    const int columns = record.count();
    std::vector<bool> fromValues(static_cast<std::size_t>(columns), false);
    sqlite3_stmt *stmt = nullptr;
    if (connection_.backend() == Backend::Sqlite)
        stmt = nativeHandle<sqlite3_stmt>(q.result()->handle());
    for (int c = 0; c < columns; ++c) {
        FieldDef def;
        def.name = record.fieldName(c);
        if (stmt) {
            def.type = typeFromDeclared(sqlite3_column_decltype(stmt, c));
            // Expression columns are typed from the rows after they are read.
            fromValues[static_cast<std::size_t>(c)] = def.type == FieldType::Unknown;
        } else {
            def.type = typeFromMeta(record.field(c).metaType().id());
        }
        fields.append(def);
    }
    // Days are read as days where the column will be a date: what the window
    // declared wins, as DataSet::open applies it.
    std::vector<bool> asDay(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        FieldType type = fields[c].type;
        // Checked against every declared field, so the last declared match with a known type wins;
        // e.g. a column the driver reports as a date-time but the window declares Date is read as
        // days.
        for (const FieldDef &declared : fieldDefs())
            if (declared.type != FieldType::Unknown && declared.name.compare(fields[c].name, Qt::CaseInsensitive) == 0)
                type = declared.type;
        asDay[static_cast<std::size_t>(c)] = type == FieldType::Date;
    }
    // Releases the result even when reading a row throws.
    const auto finish = qScopeGuard([&q] { q.finish(); });
    EngineRows reader(q, connection_.backend());
    while (reader.next()) {
        Row row;
        reader.appendRow(row.values, asDay);
        rows.push_back(std::move(row));
    }
    // Runs after all rows are in, as typeFromValues needs them.
    for (int c = 0; c < columns; ++c)
        if (fromValues[static_cast<std::size_t>(c)])
            fields[c].type = typeFromValues(rows, c);
}

// Runs the insert, modify or delete statement for one row; an edit kind without a statement is not
// written at all.
void Query::writeChange(Change change, const Row &row)
{
    const QStringList &lines = change == Change::Insert   ? updateSql().insertSql
                               : change == Change::Modify ? updateSql().modifySql
                                                          : updateSql().deleteSql;
    if (lines.isEmpty())
        return;
    // Parameter values for the update statement: "OLD_NAME" reads the row's original value of
    // field NAME, a field name reads its current value, and any other name falls back to the
    // query's own parameters and throws when that has none.
    auto valueOf = [&](const QString &name) -> QVariant {
        const bool old = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        const Field *f = findField(old ? name.mid(4) : name);
        if (!f)
            return valueOrThrow(name);
        // Both lookups use the field's index into the row's value lists.
        return old ? row.original.value(f->index()) : row.values.value(f->index());
    };
    // The values also type the placeholders here, so on PostgreSQL a date field's placeholder gets
    // its CAST.
    const PositionalSql positional = toPositional(lines.join(u'\n'), connection_.backend(), valueOf);
    // A new statement per call; it is prepared, bound and run once.
    QSqlQuery q(connection_.database());
    if (!q.prepare(positional.text))
        throw databaseError(q.lastError());
    // valueOf is asked again per placeholder, so a name used twice is bound at each of its
    // positions.
    for (int i = 0; i < positional.order.size(); ++i)
        q.bindValue(i, toDriverValue(valueOf(positional.order[i]), connection_.backend()));
    if (!q.exec())
        throw databaseError(q.lastError());
}

} // namespace data
