#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

class DataSet;

enum class FieldType { Unknown, String, Integer, Float, Date, DateTime, Blob, Memo, Boolean };

// What a window may declare about a field before the dataset opens: the type
// (SQLite does not report the type of an expression), how it is shown and
// whether it may be edited. Unset parts keep what the database reports.
struct FieldDef
{
    FieldDef() = default;
    FieldDef(QString fieldName, FieldType fieldType) : name(std::move(fieldName)), type(fieldType) {}

    QString name;
    FieldType type = FieldType::Unknown;
    QString displayLabel;
    QString displayFormat;
    bool visible = true;
    bool readOnly = false;
};

// One column of a dataset, read and written on the dataset's current row.
class Field
{
public:
    Field(DataSet *owner, int index, FieldDef def);

    const QString &name() const { return def_.name; }
    FieldType type() const { return def_.type; }
    int index() const { return index_; }
    DataSet &dataSet() const { return *owner_; }

    QVariant value() const;
    // Needs the dataset in edit or insert state; throws otherwise.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    // The value as read from the database (or as last applied).
    QVariant oldValue() const;
    bool isNull() const;
    // Written since the current edit or insert began.
    bool isModified() const;

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;
    bool asBoolean() const;
    // The value as a grid shows it: display format, dates "dd/mm/yyyy".
    QString displayText() const;

    QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
    void setDisplayLabel(const QString &label) { def_.displayLabel = label; }
    const QString &displayFormat() const { return def_.displayFormat; }
    void setDisplayFormat(const QString &format) { def_.displayFormat = format; }
    bool isVisible() const { return def_.visible; }
    void setVisible(bool visible) { def_.visible = visible; }
    bool isReadOnly() const { return def_.readOnly; }
    void setReadOnly(bool readOnly) { def_.readOnly = readOnly; }
    const FieldDef &definition() const { return def_; }

    // Normalises a value read from or written to the field to its type
    // (ISO text to dates on SQLite, integers to doubles for Float fields).
    QVariant coerce(const QVariant &value) const;
    // True when coerce would hand the value back as it is.
    bool holdsOwnType(const QVariant &value) const;
    QString format(const QVariant &value) const;

private:
    DataSet *owner_;
    int index_;
    FieldDef def_;
};

} // namespace data
