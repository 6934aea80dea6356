#pragma once

// What the tests of the loaded module share: finding its windows, clicking
// their tool buttons, running a step inside a modal window and answering
// the message boxes, with key and mouse events only.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace moduletest {

inline QWidget *topLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

inline void clickAction(QWidget *window, const QString &name)
{
    auto *action = window->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    QApplication::processEvents();
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        if (QWidget *button = bar->widgetForAction(action)) {
            QVERIFY2(action->isEnabled(), qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(name + QStringLiteral(" has no button")));
}

template<typename T> T *child(QWidget *window, const QString &name)
{
    auto *widget = window->findChild<T *>(name);
    if (!widget)
        qWarning("no %s", qPrintable(name));
    return widget;
}

// Runs `step` once on the modal window named `name` as soon as it is the
// active one; whatever the step leaves open is then closed, so that a failed
// check does not leave the test waiting in a window.
inline void whenModal(const QString &name, std::function<void(QDialog *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, step] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || dialog->objectName() != name)
            return;
        timer->stop();
        timer->deleteLater();
        step(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// Answers every message box while it lives: Yes where asked, else OK; the
// texts in order.
class MessageBoxes : public QObject
{
public:
    MessageBoxes()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->accept();
        });
        timer_.start();
    }
    QStringList texts;

private:
    QTimer timer_;
};

} // namespace moduletest
