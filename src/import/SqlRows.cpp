/*
 * Converts amounts, days, texts and integers between the import's C++ values and what either
 * database driver binds or returns, and wraps QSqlQuery in two ways. Cursor runs one SELECT
 * forward only: it rewrites named parameters into the driver's positional ones and binds them in
 * the order the rewrite reports. BulkInsert holds rows in a flat value list and sends them once a
 * full statement's worth is there. flush must follow the last add, or the rows still held are
 * never written.
 */
#include "import/SqlRows.h"

#include "platform/data/SqlError.h"
#include "platform/data/SqlParams.h"

#include <QSqlRecord>
#include <cstdlib>

namespace importer::db {

QString decimalText(Cents cents)
{
    // C++ division truncates toward zero, so both parts are taken as magnitudes and the sign is
    // added once. -5 gives "0.05" and then "-0.05"; -12345 gives "123.45" and then "-123.45".
    const Cents whole = std::abs(cents / 100);
    const Cents part = std::abs(cents % 100);
    QString text = QString::number(whole) + u'.' + QString::number(part).rightJustified(2, u'0');
    return cents < 0 ? u'-' + text : text;
}

namespace {

std::optional<Cents> centsOfText(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    // The sign is split off so that the digit loop and the rounding work on the magnitude.
    // Negating afterwards makes the rounding go half away from zero.
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // Exponent form ("1e+20") only comes from doubles: go through double.
    if (text.contains(u'e') || text.contains(u'E')) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        const Cents c = qRound64(d * 100.0);
        return negative ? -c : c;
    }
    // Example "12.345": whole is 12, cents is 34, and the third decimal 5 sets roundUp, giving
    // 1235. Digits past the third decimal are ignored. A second point, or any other character such
    // as a comma, gives no value.
    Cents whole = 0;
    Cents cents = 0;
    int decimals = 0;
    bool roundUp = false;
    bool point = false;
    for (const QChar ch : text) {
        if (ch == u'.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (!ch.isDigit())
            return std::nullopt;
        const int digit = ch.digitValue();
        if (!point) {
            whole = whole * 10 + digit;
        } else if (decimals < 2) {
            cents = cents * 10 + digit;
            ++decimals;
        } else if (decimals == 2) {
            roundUp = digit >= 5;
            ++decimals;
        }
    }
    // Pads short fractions: "-0.5" has cents 5 after one decimal, which becomes 50 and then -50.
    // "7" gives 700.
    while (decimals < 2) {
        cents *= 10;
        ++decimals;
    }
    Cents total = whole * 100 + cents + (roundUp ? 1 : 0);
    return negative ? -total : total;
}

} // namespace

std::optional<Cents> centsOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Integer types are whole units, so 7 becomes 700. Floating types are rounded to the nearest
    // cent. Anything else, including the decimal text that HighPrecision returns, goes through the
    // text parser.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong() * 100;
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(value.toDouble() * 100.0);
    default:
        return centsOfText(value.toString());
    }
}

QDate dateOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Text with a time after the day is cut to its first ten characters. Anything that is not an
    // ISO day gives an invalid QDate.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

QVariant textValue(const std::optional<QString> &text)
{
    // Returns a typed null, so the driver binds a null of text type; an empty text is stored as
    // null as well.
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

QString textOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole double is written without a fraction, so 12.0 gives "12".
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
    const qint64 n = value.toLongLong(&ok);
    if (ok)
        return n;
    // Text such as "12.7" fails the integer parse and falls back to double, truncated toward zero
    // to 12.
    const double d = value.toDouble(&ok);
    if (ok)
        return static_cast<qint64>(d);
    return std::nullopt;
}

Cursor::Cursor(const data::Connection &conn, const QString &sql, const QVariantMap &params)
    : query_(conn.database())
{
    // Parameter names are matched case-insensitively. A placeholder with no value in params throws
    // a DatabaseError that names it.
    auto valueOf = [&](const QString &name) {
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        throw data::DatabaseError(QStringLiteral("Parâmetro sem valor: %1").arg(name));
    };
    const data::PositionalSql positional = data::toPositional(sql, conn.backend(), valueOf);
    // Both settings come before exec. HighPrecision makes NUMERIC values come back as text rather
    // than doubles, which centsOf reads exactly.
    query_.setForwardOnly(true);
    query_.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query_.prepare(positional.text))
        throw data::databaseError(query_.lastError());
    for (const QString &name : positional.order)
        query_.addBindValue(data::toDriverValue(valueOf(name), conn.backend()));
    if (!query_.exec())
        throw data::databaseError(query_.lastError());
}

bool Cursor::next()
{
    // QSqlQuery::next returns false both at the end and on failure. The error state tells the two
    // apart, and only a failure throws.
    if (query_.next())
        return true;
    if (query_.lastError().isValid())
        throw data::databaseError(query_.lastError());
    return false;
}

int Cursor::column(const QString &name) const
{
    return query_.record().indexOf(name);
}

BulkInsert::BulkInsert(const data::Connection &conn, const QString &table,
                       const QStringList &columns, int rowsPerStatement)
    : conn_(conn), table_(table), columns_(columns), rowsPerStatement_(rowsPerStatement),
      full_(conn.database())
{
    pending_.reserve(static_cast<qsizetype>(rowsPerStatement_) * columns_.size());
}

QString BulkInsert::statementFor(int rows) const
{
    // Example: columns A and B with 3 rows give "INSERT INTO T (A, B) VALUES (?, ?), (?, ?), (?,
    // ?)".
    QString group = QStringLiteral("(");
    for (qsizetype c = 0; c < columns_.size(); ++c)
        group += c == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    group += u')';
    QString sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") +
                  columns_.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QStringLiteral(", ");
        sql += group;
    }
    return sql;
}

void BulkInsert::run(QSqlQuery &query, int rows)
{
    const qsizetype count = static_cast<qsizetype>(rows) * columns_.size();
    // pending_ holds the rows back to back in column order, so value i belongs to placeholder i.
    // The count is rows times columns.
    for (qsizetype i = 0; i < count; ++i)
        query.bindValue(static_cast<int>(i), data::toDriverValue(pending_.at(i), conn_.backend()));
    if (!query.exec())
        throw data::databaseError(query.lastError());
    written_ += rows;
    pending_.clear();
}

void BulkInsert::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == columns_.size());
    // Example: with 13 columns and 64 rows per statement, the 64th row brings pending_ to 832
    // values and sends them.
    pending_.append(row);
    if (pending_.size() < static_cast<qsizetype>(rowsPerStatement_) * columns_.size())
        return;
    // The full statement is prepared the first time it is needed and reused for every later full
    // batch.
    if (!fullPrepared_) {
        if (!full_.prepare(statementFor(rowsPerStatement_)))
            throw data::databaseError(full_.lastError());
        fullPrepared_ = true;
    }
    run(full_, rowsPerStatement_);
}

void BulkInsert::flush()
{
    if (pending_.isEmpty())
        return;
    // A one-off statement sized to the rest: 70 rows at 64 per statement write 64 through add and
    // the last 6 here.
    const int rows = static_cast<int>(pending_.size() / columns_.size());
    QSqlQuery rest(conn_.database());
    if (!rest.prepare(statementFor(rows)))
        throw data::databaseError(rest.lastError());
    run(rest, rows);
}

} // namespace importer::db
