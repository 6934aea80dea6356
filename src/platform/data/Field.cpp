#include "platform/data/Field.h"

#include "platform/data/DataSet.h"
#include "platform/data/DisplayFormat.h"

namespace data {

Field::Field(DataSet *owner, int index, FieldDef def) : owner_(owner), index_(index), def_(std::move(def))
{
}

QVariant Field::value() const
{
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
        return def_.displayFormat.isEmpty() ? (def_.type == FieldType::Integer
                                                   ? QString::number(v.toLongLong())
                                                   : formatNumber(v.toDouble()))
                                            : formatFloat(def_.displayFormat, v.toDouble());
    case FieldType::Date:
        return formatDate(v.toDate());
    case FieldType::DateTime:
        return formatDateTime(v.toDateTime());
    case FieldType::Blob:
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

QDateTime parseDateTime(const QString &text)
{
    // Stored as "YYYY-MM-DD HH:MM:SS" (or with a "T"); a day alone is midnight.
    QString t = text;
    if (t.size() == 10)
        return QDate::fromString(t, Qt::ISODate).startOfDay();
    t.replace(u' ', u'T');
    return QDateTime::fromString(t, Qt::ISODateWithMs);
}

} // namespace

QVariant Field::coerce(const QVariant &v) const
{
    const int id = v.metaType().id();
    switch (def_.type) {
    case FieldType::Float:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::Double));
        if (id == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().replace(u',', u'.').toDouble(&ok);
            return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
        }
        return v.toDouble();
    case FieldType::Integer:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::LongLong));
        if (id == QMetaType::Double)
            return qRound64(v.toDouble());
        if (id == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(n) : QVariant(QMetaType(QMetaType::LongLong));
        }
        return v.toLongLong();
    case FieldType::Date:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QDate));
        if (id == QMetaType::QString)
            return parseDateTime(v.toString()).date();
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v.toDate();
    case FieldType::DateTime:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QDateTime));
        if (id == QMetaType::QString)
            return parseDateTime(v.toString());
        if (id == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v.toDateTime();
    case FieldType::String:
    case FieldType::Memo:
        if (v.isNull())
            return QVariant(QMetaType(QMetaType::QString));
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
    return v;
}

} // namespace data
