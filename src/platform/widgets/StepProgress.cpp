/*
 * Times the operation from construction and creates its box lazily, on the first step at or after
 * showAfterMs. The box is deleted with the object unless its parent has already deleted it; in
 * that case the QPointer is null and the delete does nothing.
 */
#include "platform/widgets/StepProgress.h"

#include <QCoreApplication>

namespace widgets {

StepProgress::StepProgress(QWidget *parent, int showAfterMs) : parent_(parent), showAfterMs_(showAfterMs)
{
    elapsed_.start();
}

StepProgress::~StepProgress()
{
    delete dialog_.data();
}

void StepProgress::step(const QString &text)
{
    // With 1000 ms, a step at 400 ms shows nothing and one at 1200 ms opens the box.
    if (!dialog_ && elapsed_.elapsed() >= showAfterMs_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setObjectName(QStringLiteral("StepProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setCancelButton(nullptr);
        dialog_->setRange(0, 0); // how long a step takes is not known
        // Shown at once, since the delay has already been counted by elapsed_.
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(280);
    }
    if (dialog_) {
        dialog_->setLabelText(text);
        dialog_->show();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace widgets
