#include "framework/DateEdit.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace framework {

DateEdit::DateEdit(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lineEdit()->installEventFilter(this);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A click leaves the cursor where it landed, inside a full section that
    // takes no more digits: once the click is done, the day is selected. A
    // drag that selected text keeps it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && !lineEdit()->hasSelectedText())
                setSelectedSection(QDateTimeEdit::DaySection);
        });
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

} // namespace framework
