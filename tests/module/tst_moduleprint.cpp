// The statement list's "&Imprime" in the module as a host loads it: through
// the library's entry points, the print window opens and shows its preview.
// F1 in the list and in the print window shows the clerks' guide.
#include "../host/ModalProbe.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLibrary>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <cstdint>

namespace {

// Returns the first visible top-level window with that object name; hidden windows with the name
// are skipped, so a closed window gives nullptr.
QWidget *topLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Clicks the toolbar button of the named action with the mouse, as a user would. The action must
// exist, be enabled and be shown on some toolbar, or the test fails. A QVERIFY or QFAIL here
// returns from this helper only.
void clickAction(QWidget *window, const QString &name)
{
    auto *action = window->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    for (QToolBar *bar : window->findChildren<QToolBar *>())
        if (QWidget *button = bar->widgetForAction(action)) {
            QVERIFY(action->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(name + QStringLiteral(" has no button")));
}

// What the desktop was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Every URL passed to open, in call order; two are expected, one for each F1.
    QList<QUrl> urls;

public slots:
    // The slot's name and its QUrl argument are what setUrlHandler is given, so file URLs arrive
    // here.
    void open(const QUrl &url) { urls << url; }
};

} // namespace

class TestModulePrint : public QObject
{
    Q_OBJECT

private slots:
    void listPrintOpensThePrintWindowAndItsPreview()
    {
        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        session::ServerRoutines(db.connection()).setCurrentCompany(1);
        UrlRecorder help; // what F1 opens
        // File URLs go to help's open slot instead of the desktop, so F1 opens nothing and its URL
        // is only recorded.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &help, "open");

        QLibrary library(QStringLiteral(ORVIK_MODULE_LIBRARY));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using DBSyncFn = void (*)(std::intptr_t, std::intptr_t, std::intptr_t);
        using ExFn = void (*)(std::intptr_t, bool);
        using ExitFn = void (*)();
        const auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        const auto ex = reinterpret_cast<ExFn>(library.resolve("Ex_F_ExtratoBancario"));
        const auto libExit = reinterpret_cast<ExitFn>(library.resolve("LibExit"));
        QVERIFY(dbSync && ex && libExit);

        // The connection name's bytes are kept in this local array, so they stay valid for the
        // whole test.
        const QByteArray connection = db.connection().name().toUtf8();
        dbSync(0, reinterpret_cast<std::intptr_t>(connection.constData()), 0);
        ex(0, false); // modeless: shown at once
        QWidget *list = topLevel(QStringLiteral("F_ExtratoBancario"));
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto *from = list->findChild<QDateEdit *>(QStringLiteral("DataInicial"));
        auto *account = list->findChild<QLineEdit *>(QStringLiteral("Edit_Conta"));
        QVERIFY(from && account);
        from->setDate(from->date().addDays(-12));
        account->setFocus();
        QTest::keyClicks(account, QStringLiteral("45678"));
        from->setFocus();
        QApplication::processEvents();
        // F1 in the list supplies the first of the two recorded URLs.
        QTest::keyClick(from, Qt::Key_F1);

        QStringList windows, previews;
        // The probe runs for each modal window. F1 goes to the focused widget, or to the window
        // itself when nothing has focus, and records the second URL; then the preview is opened
        // and a nested probe collects its titles.
        ModalProbe probe([&](QWidget *modal) {
            windows << modal->objectName();
            QVERIFY(QTest::qWaitForWindowActive(modal));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal, Qt::Key_F1);
            // The preview opens inside this call: a probe of its own sees it.
            ModalProbe preview;
            clickAction(modal, QStringLiteral("B_Visualiza"));
            previews = preview.titles;
        });
        // Only the print window should reach the probe; its title and object name are checked
        // below, and the preview's title is collected by the nested probe.
        clickAction(list, QStringLiteral("B_Print"));
        QCOMPARE(probe.titles, QStringList{QStringLiteral("Imprime Extrato Bancário")});
        QCOMPARE(windows, QStringList{QStringLiteral("F_ExtratoBancarioRelatorio")});
        QCOMPARE(previews, QStringList{QStringLiteral("Visualização")});
        // Both were released when they closed.
        QTRY_VERIFY(!topLevel(QStringLiteral("F_ExtratoBancarioRelatorio")));
        // allWidgets includes hidden widgets, so this proves the print window was deleted and not
        // merely hidden.
        for (QWidget *widget : QApplication::allWidgets())
            QVERIFY(widget->objectName() != QStringLiteral("F_ExtratoBancarioRelatorio"));

        // F1 in the list and in the print window: the guide, in Portuguese.
        QCOMPARE(help.urls.size(), 2);
        // Each URL must name a guide file that exists on disk.
        for (const QUrl &url : std::as_const(help.urls)) {
            QVERIFY2(url.toLocalFile().endsWith(QStringLiteral("/guia/guia.md")), qPrintable(url.toString()));
            QVERIFY(QFileInfo::exists(url.toLocalFile()));
        }
        // Unset before help, a local, is destroyed at the end of the test.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        list->close();
        libExit();
    }
};

QTEST_MAIN(TestModulePrint)
#include "tst_moduleprint.moc"
