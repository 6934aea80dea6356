#pragma once

#include <QAction>

namespace framework {

// A tool-strip button: an action shown by the strip's tool bar as a flat
// button that never takes the focus. Its own class, so that code acting on
// "the speed buttons of a window" can tell them from menu items.
class SpeedButton : public QAction
{
    Q_OBJECT

public:
    explicit SpeedButton(QObject *parent = nullptr) : QAction(parent) {}

    // The caption, "&" marking the accelerator letter (Alt + letter).
    void setCaption(const QString &caption)
    {
        setText(caption);
        setIconText(caption); // keeps the "&": the tool button shows it as its mnemonic
    }
    void setHint(const QString &hint)
    {
        setToolTip(hint);
        setStatusTip(hint);
    }
};

} // namespace framework
