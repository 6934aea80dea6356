#pragma once

#include <QDateEdit>

namespace framework {

// A date box as a clerk types in it: a click in the box starts the typing
// at the day, so "01112026" fills the whole date, and Tab leaves the box
// instead of walking its day, month and year.
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};

} // namespace framework
