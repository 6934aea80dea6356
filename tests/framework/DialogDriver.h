#pragma once

// Drives a modal dialog from inside its own run: `actions` runs once the
// dialog is shown and active; a dialog still open afterwards is cancelled,
// so a failed check never leaves the test hanging in exec().
#include <QComboBox>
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

// Picks the entry of a drop-down list showing `text` with the keyboard, as
// a user does; false when there is none.
inline bool choose(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == text;
}

} // namespace testsupport
