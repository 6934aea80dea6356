/*
 * Reads and writes one column of the owning DataSet's current row and turns values into the
 * field's declared FieldType. The typed readers (asString, asInteger and the rest) and the display
 * text all start from value(). coerce normalises any value read or written to the type, and
 * holdsOwnType is its quick check. Stored dates arrive as ISO text on SQLite, so a hand-written
 * parser turns them into QDate and QDateTime without going through general string parsing.
 */
#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/DisplayFormat.h"

namespace data {

Field::Field(DataSet *owner, int index, FieldDef def) : owner_(owner), index_(index), def_(std::move(def)) {}

QVariant Field::value() const
{
    // Nothing is cached here: each call asks the dataset for its current row, so a field always
    // follows the dataset's moves.
    return owner_->valueAt(owner_->row(), index_);
}

void Field::setValue(const QVariant &value)
{
    owner_->setFieldValue(index_, value);
}

QVariant Field::oldValue() const
{
    return owner_->oldValue(index_);
}

bool Field::isNull() const
{
    return value().isNull();
}

bool Field::isModified() const
{
    return owner_->isFieldModified(index_);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // Only Date, DateTime and Float go through the display formatters, and they ignore
    // displayFormat here. Every other type is QVariant's own text.
    switch (def_.type) {
    case FieldType::Date:
        return formatDate(v.toDate());
    case FieldType::DateTime:
        return formatDateTime(v.toDateTime());
    case FieldType::Float:
        return formatNumber(v.toDouble());
    default:
        return v.toString();
    }
}

double Field::asFloat() const
{
    return value().toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::Double)
        return qRound64(v.toDouble());
    return v.toLongLong();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

bool Field::asBoolean() const
{
    return value().toBool();
}

QString Field::format(const QVariant &v) const
{
    if (v.isNull())
        return {};
    switch (def_.type) {
    case FieldType::Float:
    case FieldType::Integer:
        // With no display format, an Integer prints its digits and a Float goes through
        // formatNumber. With a format, both go through formatFloat on the double value, so an
        // Integer 1234 is formatted as 1234.0.
        return def_.displayFormat.isEmpty()
                   ? (def_.type == FieldType::Integer ? QString::number(v.toLongLong()) : formatNumber(v.toDouble()))
                   : formatFloat(def_.displayFormat, v.toDouble());
    case FieldType::Date:
        return formatDate(v.toDate());
    case FieldType::DateTime:
        return formatDateTime(v.toDateTime());
    case FieldType::Blob:
        // A Blob never shows its bytes, only this placeholder.
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString Field::displayText() const
{
    return format(value());
}

namespace {

// Reads `count` decimal digits starting at `from`. Any other character gives -1, so the QDate or
// QTime built from it is invalid. The caller guarantees from + count is within the text: parseDate
// checks for 10 characters, parseDateTime for 19 or 23.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// Stored as "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" (a "T" also accepted);
// read by hand because this runs for every date of every row read.
QDate parseDate(QStringView t)
{
    // Text under 10 characters, or without dashes at positions 4 and 7, gives a null QDate.
    // Anything after the day, such as a time, is ignored here.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return {};
    // A non-digit in the month or day makes digits return -1, which gives an invalid QDate.
    return QDate(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
}

QDateTime parseDateTime(QStringView t)
{
    const QDate date = parseDate(t);
    // An invalid day gives an invalid QDateTime. A day with no time part (under 19 characters)
    // becomes midnight of that day.
    if (!date.isValid() || t.size() < 19)
        return date.startOfDay();
    // Milliseconds are read only when there are at least 23 characters and a '.' at position 19,
    // and then exactly three digits. A non-digit gives -1, which std::max turns into 0. The
    // separator at position 10 is never checked, so both 'T' and a space are accepted.
    const int ms = t.size() >= 23 && t[19] == u'.' ? digits(t, 20, 3) : 0;
    return QDateTime(date, QTime(digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2), std::max(ms, 0)));
}

} // namespace

namespace {

// The QMetaType id a value of each FieldType holds after coerce. Unknown maps to UnknownType,
// which no real value matches.
int metaTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return QMetaType::QString;
    case FieldType::Integer:
        return QMetaType::LongLong;
    case FieldType::Float:
        return QMetaType::Double;
    case FieldType::Date:
        return QMetaType::QDate;
    case FieldType::DateTime:
        return QMetaType::QDateTime;
    case FieldType::Blob:
        return QMetaType::QByteArray;
    case FieldType::Boolean:
        return QMetaType::Bool;
    case FieldType::Unknown:
        break;
    }
    return QMetaType::UnknownType;
}

} // namespace

bool Field::holdsOwnType(const QVariant &v) const
{
    // A null value fails this test even when its type matches, so coerce always builds the typed
    // null for it.
    return v.metaType().id() == metaTypeOf(def_.type) && !v.isNull();
}

QVariant Field::coerce(const QVariant &v) const
{
    const int id = v.metaType().id();
    if (id == metaTypeOf(def_.type) && !v.isNull())
        return v; // the common case when reading: nothing to convert
    switch (def_.type) {
    case FieldType::Float:
        if (id == QMetaType::Double && !v.isNull())
            return v;
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::Double));
        // Text is trimmed and a decimal comma becomes a point, so " 3,5 " gives 3.5. Text that
        // does not parse gives a null Double, not 0.
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
            return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
        }
        return v.toDouble();
    case FieldType::Integer:
        if (id == QMetaType::LongLong && !v.isNull())
            return v;
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::LongLong));
        // A Double written to an Integer field is rounded: 2.6 gives 3.
        if (id == QMetaType::Double)
            return qRound64(v.toDouble());
        // Text that is not a whole number, such as "3.5", gives a null LongLong.
        if (id == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
        }
        return v.toLongLong();
    case FieldType::Date:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QDate));
        // Text goes through parseDate, so "YYYY-MM-DD HH:MM:SS" keeps its day and any other layout
        // gives an invalid QDate.
        if (id == QMetaType::QString)
            return parseDate(v.toString());
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v.toDate();
    case FieldType::DateTime:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QDateTime));
        if (id == QMetaType::QString)
            return parseDateTime(v.toString());
        // A day becomes its midnight.
        if (id == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v.toDateTime();
    case FieldType::String:
    case FieldType::Memo:
        if (id == QMetaType::QString)
            return v;
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QString));
        // A Date becomes the same text the grid shows; other types become QVariant's text.
        if (id == QMetaType::QDate)
            return formatDate(v.toDate());
        return v.toString();
    case FieldType::Blob:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QByteArray));
        return v.toByteArray();
    case FieldType::Boolean:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::Bool));
        return v.toBool();
    case FieldType::Unknown:
        break;
    }
    // An Unknown field keeps the value exactly as given.
    return v;
}

} // namespace data
