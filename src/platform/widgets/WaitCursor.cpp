/*
 * Pushes one override cursor on construction and pops it on destruction, so nested instances
 * stack.
 */
#include "platform/widgets/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace widgets {

WaitCursor::WaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace widgets
