/*
 * Tests the Enter key rule in three windows: the single form, the filter dialog, and
 * ListLikeWindow, a bare QDialog that holds only a KeyPreview with the EntryGrid variant.
 * makeWindow builds one window by kind and fills its client area through addFields with a line
 * edit, a multi-line box and a second line edit. The fields are named so that focusedName can
 * report where the focus is. The cases check where focus goes after Return and whether the box
 * received the new line. In grids they check which column Return moves to and whether the editor's
 * value was committed first.
 */
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// A master-list-like window: only the key preview with the list's variant.
class ListLikeWindow : public QDialog
{
public:
    ListLikeWindow()
    {
        // The KeyPreview is parented to the dialog. Its callback returns true only for an Enter
        // key that applyEnterRule handled with the EntryGrid variant.
        new KeyPreview(
            this, [this](QKeyEvent *key) { return isEnterKey(key) && applyEnterRule(this, EnterVariant::EntryGrid); });
    }
    // Gives ListLikeWindow the same clientArea call the framework windows have, so makeWindow can
    // fill all three windows the same way.
    QWidget *clientArea() { return this; }
};

struct Fields
{
    QLineEdit *first = nullptr;
    QPlainTextEdit *memo = nullptr;
    QLineEdit *last = nullptr;
};

// The fields are created in the order first, memo, last, which sets Qt's default focus chain that
// the Enter cases move along.
Fields addFields(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    Fields f;
    f.first = new QLineEdit(area);
    f.first->setObjectName(QStringLiteral("first"));
    f.memo = new QPlainTextEdit(area);
    f.memo->setObjectName(QStringLiteral("memo"));
    f.last = new QLineEdit(area);
    f.last->setObjectName(QStringLiteral("last"));
    layout->addWidget(f.first);
    layout->addWidget(f.memo);
    layout->addWidget(f.last);
    return f;
}

// Any kind other than "single" or "filter" gives ListLikeWindow, and the "list" data rows rely on
// that.
std::unique_ptr<QWidget> makeWindow(const QString &kind, Fields &fields)
{
    if (kind == u"single") {
        auto w = std::make_unique<TF_Single_Form5>();
        fields = addFields(w->clientArea());
        return w;
    }
    if (kind == u"filter") {
        auto w = std::make_unique<TFilter5>();
        fields = addFields(w->clientArea());
        return w;
    }
    auto w = std::make_unique<ListLikeWindow>();
    fields = addFields(w->clientArea());
    return w;
}

QString focusedName()
{
    QWidget *f = QApplication::focusWidget();
    // Returns "none" when no widget has focus, matching the "none" value used in the start and
    // expected columns.
    return f ? f->objectName() : QStringLiteral("none");
}

} // namespace

class TestEnterRule : public QObject
{
    Q_OBJECT

private slots:
    void enterMovesFocus_data();
    void enterMovesFocus();
    void otherKeysPassUnchanged();
    void gridEnterMovesColumn_data();
    void gridEnterMovesColumn();
    void gridEditorEnterCommitsAndMoves();
};

void TestEnterRule::enterMovesFocus_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("memoText");

    QTest::addRow("single: edit -> next") << "single"
                                          << "first"
                                          << "memo"
                                          << "";
    // In the single form Return is left to the multi-line box: the box keeps focus and its text
    // becomes "\n". In the list and filter windows Return leaves the box for the last field
    // instead.
    QTest::addRow("single: multi-line box keeps its new line") << "single"
                                                               << "memo"
                                                               << "memo"
                                                               << "\n";
    QTest::addRow("single: nothing focused -> first control") << "single"
                                                              << "none"
                                                              << "first"
                                                              << "";
    QTest::addRow("list: multi-line box -> next") << "list"
                                                  << "memo"
                                                  << "last"
                                                  << "";
    QTest::addRow("list: nothing focused -> first control") << "list"
                                                            << "none"
                                                            << "first"
                                                            << "";
    QTest::addRow("filter: edit -> next") << "filter"
                                          << "first"
                                          << "memo"
                                          << "";
    QTest::addRow("filter: multi-line box -> next") << "filter"
                                                    << "memo"
                                                    << "last"
                                                    << "";
    // The filter dialog differs from the other two windows here: with no focus, Return moves
    // nothing, while the others focus the first control.
    QTest::addRow("filter: nothing focused -> nothing happens") << "filter"
                                                                << "none"
                                                                << "none"
                                                                << "";
}

void TestEnterRule::enterMovesFocus()
{
    QFETCH(QString, window);
    QFETCH(QString, start);
    QFETCH(QString, expected);
    QFETCH(QString, memoText);

    Fields f;
    auto w = makeWindow(window, f);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Focus is cleared from whatever widget holds it, and Return then goes to the window itself.
    if (start == u"none") {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        QCOMPARE(focusedName(), QStringLiteral("none"));
        QTest::keyClick(w.get(), Qt::Key_Return);
    } else {
        w->findChild<QWidget *>(start)->setFocus();
        QCOMPARE(focusedName(), start);
        // Return is sent to the widget that holds focus, so the window sees it on the same path as
        // a user's key press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(focusedName(), expected);
    QCOMPARE(f.memo->toPlainText(), memoText);
    QVERIFY(w->isVisible()); // Enter never ends the dialog
}

void TestEnterRule::otherKeysPassUnchanged()
{
    TF_Single_Form5 w;
    const Fields f = addFields(w.clientArea());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    f.first->setFocus();
    // Plain letters stay in the field and focus stays put, so ordinary keys pass through the rule
    // untouched.
    QTest::keyClicks(f.first, QStringLiteral("abc"));
    QCOMPARE(f.first->text(), QStringLiteral("abc"));
    QCOMPARE(focusedName(), QStringLiteral("first"));
    // Ctrl+Enter is not the navigation key.
    QTest::keyClick(f.first, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(focusedName(), QStringLiteral("first"));
}

void TestEnterRule::gridEnterMovesColumn_data()
{
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<int>("hiddenColumn");
    QTest::addColumn<int>("expectedColumn");

    // The grid has four columns, 0 to 3. From 3, Return wraps to 0. Hidden columns are skipped, so
    // 0 with column 1 hidden goes to 2, and the wrap from 3 with column 0 hidden lands on 1.
    QTest::addRow("first -> second") << 0 << -1 << 1;
    QTest::addRow("last wraps to first") << 3 << -1 << 0;
    QTest::addRow("hidden column skipped") << 0 << 1 << 2;
    QTest::addRow("wrap skips a hidden first column") << 3 << 0 << 1;
}

void TestEnterRule::gridEnterMovesColumn()
{
    QFETCH(int, startColumn);
    QFETCH(int, hiddenColumn);
    QFETCH(int, expectedColumn);

    TF_Single_Form5 w;
    auto *layout = new QVBoxLayout(w.clientArea());
    auto *before = new QLineEdit(w.clientArea());
    auto *grid = new DBGrid(w.clientArea());
    layout->addWidget(before);
    layout->addWidget(grid);
    QStandardItemModel model(3, 4);
    grid->setModel(&model);
    if (hiddenColumn >= 0)
        grid->setColumnHidden(hiddenColumn, true);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    grid->setFocus();
    grid->setCurrentIndex(model.index(1, startColumn));
    // The spy is created after setup, so it counts only this Return. A count of 1 shows the grid
    // itself also received the key.
    QSignalSpy reachedGrid(grid, &QAbstractItemView::activated);
    QTest::keyClick(grid, Qt::Key_Return);

    QCOMPARE(grid->currentIndex().row(), 1);
    // The row stays at 1 and only the column changes. selectedIndex gives the grid's current
    // column.
    QCOMPARE(grid->selectedIndex(), expectedColumn);
    QCOMPARE(QApplication::focusWidget(), grid);
    QCOMPARE(reachedGrid.count(), 1); // the key was left to the grid
}

void TestEnterRule::gridEditorEnterCommitsAndMoves()
{
    TF_Single_Form5 w;
    auto *layout = new QVBoxLayout(w.clientArea());
    auto *grid = new DBGrid(w.clientArea());
    layout->addWidget(grid);
    QStandardItemModel model(2, 2);
    grid->setModel(&model);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));

    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 1));
    // edit() opens the delegate's editor, which takes focus inside the grid, as the QVERIFY below
    // checks.
    grid->edit(model.index(0, 1));
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("12,5"));
    QTest::keyClick(editor, Qt::Key_Return);

    // QStandardItemModel keeps the editor's text, so the exact string "12,5" must arrive before
    // the move.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("12,5"));
    // The editor was in the last column, so Return commits and wraps to column 0 of the same row.
    QCOMPARE(grid->currentIndex(), model.index(0, 0));
    // The editor closes and focus returns through events, so both checks poll.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QTRY_COMPARE(w.findChildren<QLineEdit *>().count(), 0); // editor closed
}

QTEST_MAIN(TestEnterRule)
#include "tst_enterrule.moc"
