#pragma once

// Helpers of the list and detail window tests: a modal run driven from
// inside its own event loop, and clicks on tool buttons and grid titles.

#include "framework/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace gridtest {

// Runs `script` once the dialog that `find` names is the active modal
// window, inside its modal run. A dialog the script leaves open is then
// ended without questions, so a failing script cannot hang the test.
inline void whenModal(QObject *context, std::function<QDialog *()> find, std::function<void()> script)
{
    auto *timer = new QTimer(context);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, context, [timer, find, script] {
        QDialog *dialog = find();
        if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
            return;
        timer->stop();
        timer->deleteLater();
        dialog->activateWindow();
        if (QTest::qWaitForWindowActive(dialog))
            script();
        else
            QTest::qFail("the modal window did not become active", __FILE__, __LINE__);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    timer->start();
}

inline void whileModal(QDialog *dialog, std::function<void()> script)
{
    whenModal(
        dialog, [dialog] { return dialog; }, std::move(script));
}

// Answers the next real message box (no handler installed) with the Enter
// key, as a user who does not read it would; its text goes to `text`.
inline void answerWithEnter(QObject *context, QString *text)
{
    whenModal(
        context, [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
        [text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            *text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
}

// Makes `window` the active one and waits until it stays so: under load the
// offscreen platform may deliver an earlier activation of another window
// after a modal window's own.
inline bool keepActive(QWidget *window)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool active = QTest::qWaitFor(
            [window] {
                if (QApplication::activeWindow() != window)
                    window->activateWindow();
                return QApplication::activeWindow() == window;
            },
            2000);
        if (!active)
            return false;
        QTest::qWait(20);
        if (QApplication::activeWindow() == window)
            return true;
    }
    return false;
}

// A mouse click on the tool button that shows `action`.
inline void clickButton(QToolBar *bar, QAction *action)
{
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

inline void clickTitle(framework::DBGrid *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

} // namespace gridtest
