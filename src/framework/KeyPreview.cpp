#include "framework/KeyPreview.h"

#include "framework/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

namespace framework {

namespace {

// The window's own tab-order walk (QWidget::focusNextPrevChild is protected).
struct FocusWalk : QWidget
{
    static bool next(QWidget *window)
    {
        bool (QWidget::*walk)(bool) = &FocusWalk::focusNextPrevChild;
        return (window->*walk)(true);
    }
};

QWidget *focusedControl(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == window || focus->window() != window)
        return nullptr;
    return focus;
}

DBGrid *gridOf(QWidget *control, QWidget *window)
{
    for (QWidget *w = control; w && w != window; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DBGrid *>(w))
            return grid;
    }
    return nullptr;
}

bool isMultiLine(const QWidget *control)
{
    return qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control);
}

} // namespace

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (!enabled_ || event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *target = static_cast<QWidget *>(watched);
    if (target->window() != window_)
        return false;
    // Once per key press: at the focused control, or at the window itself when
    // no control has the focus (a key a control ignores comes here again on
    // its way up to the window).
    QWidget *focus = focusedControl(window_);
    if (target != (focus ? focus : window_))
        return false;
    return handler_(static_cast<QKeyEvent *>(event));
}

bool isEnterKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

bool applyEnterRule(QWidget *window, EnterVariant variant)
{
    QWidget *focus = focusedControl(window);
    if (!focus) {
        if (variant != EnterVariant::Filter)
            FocusWalk::next(window);
        return true;
    }
    if (DBGrid *grid = gridOf(focus, window)) {
        // Moving the current cell also writes and closes an open cell editor;
        // the key is then spent, else it goes on to the grid.
        grid->selectNextColumn();
        return focus != grid;
    }
    if (variant == EnterVariant::SingleForm && isMultiLine(focus))
        return false;
    if (variant == EnterVariant::Filter) {
        try {
            FocusWalk::next(window);
        } catch (...) {
            // an OK/Cancel dialog ignores what a control's exit raises here
        }
    } else {
        FocusWalk::next(window);
    }
    return true;
}

void clearActiveControl(QWidget *window)
{
    if (QWidget *focus = window->focusWidget())
        focus->clearFocus();
}

} // namespace framework
