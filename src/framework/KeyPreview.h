#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace framework {

// Gives a window the key presses aimed at its controls before the controls
// see them. The handler returns true to swallow the key ("set it to none").
class KeyPreview : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<bool(QKeyEvent *)>;

    KeyPreview(QWidget *window, Handler handler);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    Handler handler_;
    bool enabled_ = true;
};

// How a window class treats Enter beyond the common rule.
enum class EnterVariant {
    SingleForm, // single, detail and print windows: a multi-line box keeps its Enter
    EntryGrid,  // master list: Enter leaves a multi-line box too
    Filter,     // OK/Cancel dialogs: as EntryGrid; with nothing focused, nothing happens
};

// The Enter rule: outside a data grid the focus moves to the next control in
// tab order (the first one when nothing is focused); inside a data grid the
// current cell moves one column to the right, wrapping, and the key goes on
// to the grid. Returns true when the key is swallowed. Other keys are not
// this function's business: call it for Enter and Return only.
bool applyEnterRule(QWidget *window, EnterVariant variant);

// True for Enter and Return without Alt or Ctrl (those are shortcuts).
bool isEnterKey(const QKeyEvent *key);

// Takes the focus away from the window's focused control, so that its exit
// handling runs and an open grid editor writes its value ("active control
// to none").
void clearActiveControl(QWidget *window);

} // namespace framework
