#pragma once

// Drives a modal dialog from inside its own run: `actions` runs once the
// dialog is shown and active; a dialog still open afterwards is cancelled,
// so a failed check never leaves the test hanging in exec().
#include <QDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

namespace testsupport {

template<typename Actions> void whileShown(QDialog *dialog, Actions actions)
{
    QTimer::singleShot(0, dialog, [dialog, actions] {
        if (QTest::qWaitForWindowActive(dialog))
            actions();
        else
            QTest::qFail("the dialog never became active", __FILE__, __LINE__);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// A click in the middle of a column title.
inline void clickTitle(QHeaderView *header, int column)
{
    const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}

} // namespace testsupport
