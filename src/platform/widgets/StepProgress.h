#pragma once

#include "platform/widgets/WaitCursor.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace widgets {

// A long operation on the window's thread: the hourglass for its lifetime,
// and, once it has taken more than a second, a small box naming the step it
// is in. Each step lets the windows repaint (user input stays queued).
class StepProgress
{
public:
    explicit StepProgress(QWidget *parent, int showAfterMs = 1000);
    ~StepProgress();
    StepProgress(const StepProgress &) = delete;
    StepProgress &operator=(const StepProgress &) = delete;

    void step(const QString &text);
    // The box, once shown (tests and screenshots look at it).
    QProgressDialog *dialog() const { return dialog_; }

private:
    WaitCursor wait_;
    QWidget *parent_;
    int showAfterMs_;
    QElapsedTimer elapsed_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace widgets
