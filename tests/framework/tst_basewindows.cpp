/*
 * Checks the tool strip, the closing routes and the final result of three base windows: the single
 * form, the consult form and the filter dialog. makeWindow builds a window from a kind name,
 * stripOf turns its ToolBar1 into strings that can be compared, and addEdit puts one line edit
 * into a client area so that keys and focus have a target. Data-driven slots feed each case
 * through QFETCH. The interactive tests wait until the window is active before they set focus and
 * send input, because key clicks go through the active window.
 */
#include "framework/C_Consult_Form5.h"
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "framework/SpeedButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// Any kind other than "single" or "consult" gives the filter dialog, and the "filter" data rows
// rely on that fallback.
std::unique_ptr<QWidget> makeWindow(const QString &kind)
{
    if (kind == u"single")
        return std::make_unique<TF_Single_Form5>();
    if (kind == u"consult")
        return std::make_unique<TF_Consult_Form5>();
    return std::make_unique<TFilter5>();
}

// "name|caption|hint|visible" for each button of the strip, left to right.
QStringList stripOf(QWidget *window)
{
    QStringList buttons;
    // Each window passed in must hold a QToolBar with the object name ToolBar1.
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    for (QAction *action : bar->actions()) {
        // Actions that are not SpeedButtons, such as separators, are skipped, so the list holds
        // only SpeedButtons in strip order.
        auto *button = qobject_cast<SpeedButton *>(action);
        if (!button)
            continue;
        // Visibility is read from the action, so a button the window hides is still listed, marked
        // "hidden", as b_grafico is in the consult row.
        buttons << QStringList{button->objectName(), button->iconText(), button->statusTip(),
                               button->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")}
                       .join(u'|');
    }
    return buttons;
}

QLineEdit *addEdit(QWidget *area)
{
    // The layout takes the area as its parent, so the area must have no layout yet. The edit is a
    // child of the area and is deleted with the window.
    auto *layout = new QVBoxLayout(area);
    auto *edit = new QLineEdit(area);
    layout->addWidget(edit);
    return edit;
}

} // namespace

class TestBaseWindows : public QObject
{
    Q_OBJECT

private slots:
    void toolStrip_data();
    void toolStrip();
    void closing_data();
    void closing();
    void localizaCommitsTheEditedControl();
    void filterEndsWithResult_data();
    void filterEndsWithResult();
};

void TestBaseWindows::toolStrip_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("buttons");

    QTest::addRow("single") << "single" << QStringList{"B_Sair|&Sair|Fechar a tela|shown"};
    // The consult form has five buttons, and one of them exists but is hidden. Its B_Sair tip
    // differs from the single form's tip.
    QTest::addRow("consult") << "consult"
                             << QStringList{"B_Localiza|&Localizar|Localiza um registro|shown",
                                            "b_detalhe|&Detalhes|Exibir detalhes do item selecionado|shown",
                                            "b_imprime|&Imprime|Imprimir os dados da consulta|shown",
                                            "b_grafico|&Gráfico|Exibir o gráfico da consulta|hidden",
                                            "B_Sair|&Sair|Fechar a janela|shown"};
    // SpeedButton2 comes before SpeedButton1 on the strip. Both have empty status tips, so the
    // third field is empty.
    QTest::addRow("filter") << "filter" << QStringList{"SpeedButton2|&OK||shown", "SpeedButton1|&Cancela||shown"};
}

void TestBaseWindows::toolStrip()
{
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    auto w = makeWindow(window);
    w->show();
    QCOMPARE(stripOf(w.get()), buttons);

    // The buttons never take the focus and show their accelerator.
    auto *bar = w->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    for (QAction *action : bar->actions()) {
        if (auto *button = qobject_cast<SpeedButton *>(action)) {
            // widgetForAction gives the widget the toolbar made for the action. A null widget or
            // one that is not a QToolButton fails the QVERIFY.
            auto *tool = qobject_cast<QToolButton *>(bar->widgetForAction(button));
            QVERIFY(tool);
            QCOMPARE(tool->focusPolicy(), Qt::NoFocus);
            // The tool button shows the action's icon text with its & marker, for example "&Sair",
            // so Alt plus that letter reaches it.
            QCOMPARE(tool->text(), button->iconText());
        }
    }
    // Only the two form windows are checked for the default title. The filter dialog's title is
    // not tested.
    if (window != u"filter")
        QCOMPARE(w->windowTitle(), QStringLiteral("<Inserir um Título>"));
}

void TestBaseWindows::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Esc in a field") << "esc";
    QTest::addRow("accelerator Alt+S") << "alt+s";
    QTest::addRow("menu item Sair1") << "menu";
    QTest::addRow("tool button click") << "click";
}

void TestBaseWindows::closing()
{
    QFETCH(QString, how);
    // Every closing route runs on the consult form. Each case passes only if the window ends up
    // hidden.
    TF_Consult_Form5 w;
    QLineEdit *edit = addEdit(w.clientArea());
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();

    if (how == u"esc") {
        QTest::keyClick(edit, Qt::Key_Escape);
    } else if (how == u"alt+s") {
        // Alt+S is sent to the edit and not to the button, so the accelerator of "&Sair" must work
        // while a field has focus.
        QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    } else if (how == u"menu") {
        // The menu case first checks that Sair1 really is in PopupMenu3, so triggering it tests
        // the menu wiring and not only a free-standing action.
        QVERIFY(w.PopupMenu3->actions().contains(w.Sair1));
        w.Sair1->trigger();
    } else {
        QTest::mouseClick(w.ToolBar1->widgetForAction(w.B_Sair), Qt::LeftButton);
    }
    // QTRY_VERIFY processes events while it polls, so a close that finishes through a queued step
    // is still seen.
    QTRY_VERIFY(!w.isVisible());
}

void TestBaseWindows::localizaCommitsTheEditedControl()
{
    TF_Consult_Form5 w;
    QLineEdit *edit = addEdit(w.clientArea());
    // The spy is attached before anything happens. Typing alone does not emit editingFinished, so
    // the count reflects only focus leaving the field.
    QSignalSpy committed(edit, &QLineEdit::editingFinished);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("abc"));

    // Clicking B_Localiza must take focus from the edit, which commits it exactly once, while the
    // window stays open.
    QTest::mouseClick(w.ToolBar1->widgetForAction(w.B_Localiza), Qt::LeftButton);
    QCOMPARE(committed.count(), 1);
    QVERIFY(!edit->hasFocus());
    QVERIFY(w.isVisible());
}

void TestBaseWindows::filterEndsWithResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addRow("OK button") << "ok" << int(QDialog::Accepted);
    QTest::addRow("Alt+O") << "alt+o" << int(QDialog::Accepted);
    QTest::addRow("Cancela button") << "cancel" << int(QDialog::Rejected);
    QTest::addRow("Alt+C") << "alt+c" << int(QDialog::Rejected);
}

void TestBaseWindows::filterEndsWithResult()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    TFilter5 dialog;
    QLineEdit *edit = addEdit(dialog.clientArea());
    QSignalSpy committed(edit, &QLineEdit::editingFinished);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // open() shows the dialog window-modally and returns at once, so the test can go on driving
    // it. The finished signal marks its end.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("01/02/2024"));

    if (how == u"ok")
        QTest::mouseClick(dialog.ToolBar1->widgetForAction(dialog.SpeedButton2), Qt::LeftButton);
    else if (how == u"cancel")
        QTest::mouseClick(dialog.ToolBar1->widgetForAction(dialog.SpeedButton1), Qt::LeftButton);
    else
        QTest::keyClick(edit, how == u"alt+o" ? Qt::Key_O : Qt::Key_C, Qt::AltModifier);

    QTRY_COMPARE(finished.count(), 1);
    // The expected result was stored as an int in the data table, so result() is compared with
    // that int.
    QCOMPARE(dialog.result(), result);
    QCOMPARE(committed.count(), 1); // the field was left before the dialog ended
}

QTEST_MAIN(TestBaseWindows)
#include "tst_basewindows.moc"
