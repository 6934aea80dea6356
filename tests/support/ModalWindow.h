#pragma once

// Window tests drive a modal window from a timer: its exec() runs its own
// event loop, so the script must be waiting before the window opens.

#include <QApplication>
#include <QTimer>
#include <functional>

namespace testsupport {

// Runs `step` once on the modal window of type T as soon as it is the active
// one, looking every `intervalMs`.
template<typename T> void whenModal(std::function<void(T *)> step, int intervalMs = 10)
{
    auto *timer = new QTimer;
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step(w);
        }
    });
    timer->start();
}

} // namespace testsupport
