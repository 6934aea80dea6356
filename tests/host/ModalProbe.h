#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Watches for modal windows while a test is blocked in one: each one that
// opens is recorded, handed to `inspect`, and closed unless `inspect`
// closed it itself.
class ModalProbe : public QObject
{
public:
    explicit ModalProbe(std::function<void(QWidget *)> inspect = {}) : inspect_(std::move(inspect))
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start();
    }

    QStringList titles; // window titles, in the order they opened

private:
    void poll()
    {
        if (handled_ && !handled_->isVisible())
            handled_ = nullptr; // the same window may open again
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_ || !modal->isVisible())
            return;
        handled_ = modal;
        titles << modal->windowTitle();
        if (inspect_)
            inspect_(modal);
        if (modal->isVisible()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    std::function<void(QWidget *)> inspect_;
    QPointer<QWidget> handled_;
    QTimer timer_;
};
