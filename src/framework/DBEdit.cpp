#include "framework/DBEdit.h"

#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/widgets/ErrorHook.h"

#include <QFocusEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace framework {

namespace {

// The typed text as a value of the field's type; a text that is not one
// throws, so that a wrong value is never stored as a null.
QVariant valueOf(const data::Field &field, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QVariant value;
    switch (field.type()) {
    case data::FieldType::Float: {
        bool ok = false;
        const double number = QLocale().toDouble(text, &ok);
        value = ok ? QVariant(number) : field.coerce(text);
        break;
    }
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
        // A date box's mask leaves its separators in a box cleared.
        if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return {};
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        value = field.coerce(date.isValid() ? QVariant(date) : QVariant(text));
        // A day the calendar has not (31/02) reads as an invalid date, which
        // is no null: refused below rather than stored as an empty date.
        if (!value.toDate().isValid())
            value = QVariant();
        break;
    }
    case data::FieldType::Integer:
    case data::FieldType::Boolean:
        value = field.coerce(text);
        break;
    default:
        return typed;
    }
    if (value.isNull())
        throw data::DatabaseError(
            DBEdit::tr("\"%1\" não é um valor válido para o campo %2.").arg(typed, field.displayLabel()));
    return value;
}

} // namespace

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        typed_ = true;
        refused_.clear();
        widgets::guarded([this] { startEdit(); });
    });
}

void DBEdit::setDataSource(data::DataSource *source)
{
    for (const auto &link : std::as_const(links_))
        disconnect(link);
    links_.clear();
    source_ = source;
    if (source) {
        for (auto signal : {&data::DataSource::reset, &data::DataSource::dataSetChanged})
            links_ << connect(source, signal, this, &DBEdit::showField);
        links_ << connect(source, &data::DataSource::currentChanged, this, &DBEdit::showField);
        links_ << connect(source, &data::DataSource::rowChanged, this, [this](int row) {
            const data::DataSet *ds = source_ ? source_->dataSet() : nullptr;
            if (ds && ds->row() == row && !typed_)
                showField();
        });
        links_ << connect(source, &data::DataSource::stateChanged, this, [this] {
            const data::DataSet *ds = source_ ? source_->dataSet() : nullptr;
            if (ds && !ds->isEditing()) // a cancel or a post shows the stored value
                showField();
        });
    }
    showField();
}

void DBEdit::setDataField(const QString &fieldName)
{
    fieldName_ = fieldName;
    showField();
}

data::Field *DBEdit::field() const
{
    const data::DataSet *ds = source_ ? source_->dataSet() : nullptr;
    if (!ds || !ds->isActive() || ds->row() < 0)
        return nullptr;
    return ds->findField(fieldName_);
}

void DBEdit::showField()
{
    typed_ = false;
    refused_.clear();
    const data::Field *f = field();
    setText(f ? f->displayText() : QString());
}

void DBEdit::startEdit()
{
    data::DataSet *ds = source_ ? source_->dataSet() : nullptr;
    if (ds && ds->isActive() && !ds->isEditing())
        ds->edit();
}

void DBEdit::updateRecord()
{
    if (!typed_)
        return;
    data::Field *f = field();
    if (!f)
        return;
    startEdit();
    f->setValue(valueOf(*f, text()));
    typed_ = false;
}

void DBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A masked box (a date) is typed from its start, whatever cell of the
    // mask a click landed on; a drag that selected text keeps it.
    if (event->button() == Qt::LeftButton && !inputMask().isEmpty() && !hasSelectedText())
        setCursorPosition(0);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a menu taking the focus is not leaving the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    bool refused = true;
    widgets::guarded([this, &refused] {
        updateRecord();
        refused = false;
        if (OnExit)
            OnExit(this);
    });
    // A text that is no value of the field: the box keeps it and the focus,
    // for the clerk to mend.
    if (refused) {
        refused_ = text();
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
}

} // namespace framework
