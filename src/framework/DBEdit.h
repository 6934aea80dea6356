#pragma once

#include "platform/data/DataSource.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace data {
class Field;
}

namespace framework {

// A single-line edit bound to one field of a data source: it shows the field
// of the current row, typing puts the dataset into edit state, and the text
// is written into the field when the edit loses the focus; then its exit
// handler (`OnExit`) runs. Errors of either step go to the error window;
// the detail window calls the handler itself when it needs its error
// (TF_DetailGrid5::ExecutaOnExit).
class DBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

    void setDataSource(data::DataSource *source);
    data::DataSource *dataSource() const { return source_; }
    void setDataField(const QString &fieldName);
    const QString &dataField() const { return fieldName_; }

    // The exit handler: the checks of the field, run when the edit loses
    // the focus, after the text was written. May throw.
    std::function<void(DBEdit *sender)> OnExit;

    // Writes the typed text into the field (nothing when nothing was typed).
    // Throws when the text is not a value of the field's type.
    void updateRecord();
    // True while the box holds, unchanged, a text whose refusal it showed
    // when the focus left it: a later check of the same text has nothing
    // new to tell.
    bool refusalShown() const { return typed_ && !refused_.isNull() && text() == refused_; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    data::Field *field() const;
    void showField();
    void startEdit();

    QPointer<data::DataSource> source_;
    QString fieldName_;
    bool typed_ = false;
    QString refused_; // the text refused on leaving the box
    QList<QMetaObject::Connection> links_;
};

} // namespace framework
