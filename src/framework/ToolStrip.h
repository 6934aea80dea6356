#pragma once

#include "platform/widgets/Icons.h"

#include <QWidget>

class QFrame;
class QToolBar;

namespace framework {

class SpeedButton;

// The white strip at the top of every window of the framework: a spacer
// (`Panel_TopToolBar`), the tool bar (`ToolBar1`) with its buttons and a
// bottom line (`Bevel_Panel`).
class ToolStrip : public QWidget
{
    Q_OBJECT

public:
    explicit ToolStrip(QWidget *parent = nullptr, int buttonHeight = 26);

    // Adds a button before `before` (or at the end). `hint` may be empty.
    SpeedButton *addButton(const QString &caption, const QString &hint, widgets::IconId icon,
                           QAction *before = nullptr);
    // A divider between groups of buttons.
    QAction *addDivider(QAction *before = nullptr);
    // A blank gap of `width` pixels.
    QAction *addGap(int width, QAction *before = nullptr);
    // Gives the button of `button` one width that fits every caption it
    // takes (at least `minimum`), so that a change of caption moves no
    // button after it.
    void fitCaptions(QAction *button, const QStringList &captions, int minimum = 0);

    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *Panel_Separator_1 = nullptr;

private:
    int buttonHeight_;
};

// Lays a framework window out: `top` (its tool strip, or a panel holding
// it) across the top, and below it a new client area that takes the rest;
// returns the client area.
QWidget *layOutWindow(QWidget *window, QWidget *top);

} // namespace framework
