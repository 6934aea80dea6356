/*
 * Reads SQLite text and libpq cells straight from the engines, producing the types the Qt drivers
 * produce. isoDay and sameText serve row readers that parse stored days and reuse strings already
 * built. pgValueKind chooses, from a column's type Oid and the precision policy, how pgValue
 * converts that column's cell text. It can be settled once per column and then pgValue applied to
 * each cell; the Driver kind means the caller must read that column through the driver instead.
 * drainPostgres consumes the results still pending on a session so its transaction state settles.
 */
#include "platform/data/NativeValues.h"

#include "platform/data/NativeHandle.h"

#include <QSqlDriver>
#include <cstdlib>
#include <libpq-fe.h>

namespace data {

std::optional<QDate> isoDay(const char *text, int size)
{
    // Text under 10 bytes is an invalid day, not "nothing". A byte of 0x80 or above in the first
    // 10 gives nothing, and the caller falls back to its QString parsing.
    if (size < 10)
        return QDate();
    for (int i = 0; i < 10; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return std::nullopt;
    if (text[4] != '-' || text[7] != '-')
        return QDate();
    const auto digits = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    return QDate(digits(0, 4), digits(5, 2), digits(8, 2));
}

bool sameText(const QString &text, const char *utf8, int size)
{
    if (text.size() != size)
        return false;
    const auto *units = text.utf16();
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80 || units[i] != static_cast<unsigned char>(utf8[i]))
            return false;
    return true;
}

void drainPostgres(const QSqlDatabase &db) noexcept
{
    if (db.isOpen())
        drainPostgres(db.driver());
}

void drainPostgres(const QSqlDriver *driver) noexcept
{
    PGconn *conn = driver && driver->isOpen() ? nativeHandle<PGconn>(driver->handle()) : nullptr;
    if (!conn)
        return;
    // PQgetResult returns null once nothing is pending; each result in between is freed.
    while (PGresult *result = PQgetResult(conn))
        PQclear(result);
}

PgValueKind pgValueKind(Oid type, QSql::NumericalPrecisionPolicy policy)
{
    switch (type) {
    case 16:
        return PgValueKind::Bool; // bool
    case 20:
        return PgValueKind::LongLong; // int8
    case 21:
    case 23:
    case 26:
        return PgValueKind::Int; // int2, int4, oid
    case 700:
    case 701: // float4, float8
        // Under the other policies, float columns are left to the driver.
        return policy == QSql::LowPrecisionDouble || policy == QSql::HighPrecision ? PgValueKind::Double
                                                                                   : PgValueKind::Driver;
    case 1700: // numeric
        // For numeric, LowPrecisionDouble gives a double, HighPrecision keeps the text, and any
        // other policy is left to the driver.
        return policy == QSql::LowPrecisionDouble ? PgValueKind::Double
               : policy == QSql::HighPrecision    ? PgValueKind::NumericText
                                                  : PgValueKind::Driver;
    case 1082:
        return PgValueKind::Date; // date
    case 25:
    case 1042:
    case 1043:
    case 19:
        return PgValueKind::Text; // text, char, varchar, name
    default:
        return PgValueKind::Driver;
    }
}

namespace {

// Decimal text as QByteArray::toDouble reads it. Up to 15 digits (below
// 2^53) and a power of ten up to 10^22 are both exact doubles, and one IEEE
// division rounds their quotient correctly, as the full conversion does; the
// rest (more digits, exponents, NaN) goes through the full conversion.
double decimalDouble(const char *text, int size, bool *ok)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = size > 0 && text[0] == '-';
    qint64 mantissa = 0;
    int digits = 0;
    int whole = 0;
    int decimals = -1; // -1: no point yet
    for (int i = negative ? 1 : 0; i < size; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + (c - '0');
            // More than 15 digits could exceed a double's exact range, so such text takes the full
            // conversion.
            if (++digits > 15)
                break;
            if (decimals >= 0)
                ++decimals;
            else
                ++whole;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            // An exponent, a second point, a sign after the first character or a letter (as in
            // "NaN") forces the full conversion.
            digits = 16; // not plain decimal text
            break;
        }
    }
    // whole == 0 covers empty text, a lone "-" and ".5"; decimals == 0 is a trailing point such as
    // "5.". All of these take the full conversion.
    if (whole == 0 || digits > 15 || decimals == 0)
        return QByteArray::fromRawData(text, size).toDouble(ok);
    *ok = true;
    // With "-12.34", mantissa is 1234 and decimals is 2, so d is 1234 / 1e2 = 12.34, negated
    // below. decimals never exceeds 15, which is the last entry of kPowers.
    const double d = decimals > 0 ? static_cast<double>(mantissa) / kPowers[decimals] : static_cast<double>(mantissa);
    return negative ? -d : d;
}

} // namespace

QVariant pgValue(const PGresult *result, int row, int column, PgValueKind kind)
{
    // The typed nulls in the order of PgValueKind's members. NumericText's null is a Double even
    // though its values are text.
    static const QMetaType types[] = {QMetaType(),
                                      QMetaType(QMetaType::QString),
                                      QMetaType(QMetaType::Bool),
                                      QMetaType(QMetaType::Int),
                                      QMetaType(QMetaType::LongLong),
                                      QMetaType(QMetaType::Double),
                                      QMetaType(QMetaType::Double),
                                      QMetaType(QMetaType::QDate)};
    if (PQgetisnull(result, row, column))
        return QVariant(types[static_cast<int>(kind)]);
    const char *text = PQgetvalue(result, row, column);
    const int size = PQgetlength(result, row, column);
    switch (kind) {
    case PgValueKind::Bool:
        // Only 't' reads as true.
        return QVariant(text[0] == 't');
    case PgValueKind::Int:
        return QVariant(std::atoi(text));
    case PgValueKind::LongLong: {
        // As the driver gives it: unsigned when not negative.
        const QByteArray digits = QByteArray::fromRawData(text, size);
        // A non-negative int8 arrives as unsigned, for example "42" gives qulonglong 42.
        return text[0] == '-' ? QVariant(digits.toLongLong()) : QVariant(digits.toULongLong());
    }
    case PgValueKind::Double: {
        bool ok = false;
        const double d = decimalDouble(text, size, &ok);
        if (ok)
            return QVariant(d);
        // When decimalDouble fails, the special spellings are matched without regard to case;
        // anything else gives an invalid QVariant.
        if (qstricmp(text, "NaN") == 0)
            return QVariant(qQNaN());
        if (qstricmp(text, "Infinity") == 0)
            return QVariant(qInf());
        if (qstricmp(text, "-Infinity") == 0)
            return QVariant(-qInf());
        return QVariant();
    }
    case PgValueKind::NumericText:
        return QVariant(QString::fromLatin1(text, size));
    case PgValueKind::Date:
        // Exactly 10 ASCII characters forming a valid day take the fast path; everything else is
        // left to Qt's ISO-date parsing.
        if (const std::optional<QDate> day = isoDay(text, size); size == 10 && day && day->isValid())
            return QVariant(*day);
        return QVariant(QDate::fromString(QString::fromLatin1(text, size), Qt::ISODate));
    case PgValueKind::Text:
        return QVariant(QString::fromUtf8(text, size));
    case PgValueKind::Driver:
        break;
    }
    // The Driver kind has no conversion here and gives an invalid QVariant.
    return {};
}

} // namespace data
