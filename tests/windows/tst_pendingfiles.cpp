// The import dialog's pending files: a file orvik-import --inbox left in
// pendentes/ is listed, opened with a double click, corrected in the review
// and committed, then moved to importados/ without its reports.
#include "../import/PipelineTestSupport.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/FileDialog.h"
#include "session/ServerRoutines.h"
#include "support/ModalWindow.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QApplication>
#include <QDateEdit>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace windows;
using namespace pipelinetest;

namespace {

// Events are processed first so the action's toolbar button exists and is laid out. When the
// action is not on the bar, widgetForAction gives null and QVERIFY fails. QVERIFY returns only
// from this helper, so the caller carries on after a failure.
void click(QToolBar *bar, QAction *action)
{
    QApplication::processEvents();
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A double click as a hand makes it: a click, then the second press.
void doubleClick(QListWidget *list, int row)
{
    // The centre of the row's rectangle is in viewport coordinates, which is why both events go to
    // the viewport and not to the list.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // This plain click makes the row current before the double click arrives.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Item texts in row order. An empty list gives an empty QStringList.
QStringList listed(QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Every file under the folder, relative and sorted.
QStringList tree(const QString &folder)
{
    // QDir::Files leaves out directories, so empty pendentes/ or importados/ folders never show.
    // Sorting keeps the comparisons independent of the iteration order. For example, a file at
    // inbox/pendentes/a.ret gives "pendentes/a.ret".
    QStringList names;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

// init builds a fresh demo database, error handler, message recorder and list window for each test
// function, and cleanup tears them down. dir lives for the whole run and holds both the settings
// and the inbox.
class TestPendingFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The bank statement list window. Its "I&mportar" button opens the import dialog in every
    // test.
    std::unique_ptr<TF_ExtratoBancario> listWindow;
    // Records the text of each message box shown. answerNext queues the answers that later boxes
    // receive, in order.
    std::unique_ptr<widgets::MessageRecorder> messages;
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;
    // Exception texts caught by errorGuard. Most tests require this to be empty at the end.
    QStringList errors;
    // Shared by all tests. cleanup deletes its config and entrada folders so the next test starts
    // with no saved folder and an empty inbox.
    QTemporaryDir dir;
    // dir/entrada. It is set in init and passed to orvik-import as its inbox.
    QString inbox;

    data::Connection conn() const { return db->connection(); }

    // Opens the dialog from the list window's "I&mportar"; `step` runs in it.
    void runImport(std::function<void(TF_ExtratoBancarioImportar *)> step)
    {
        // Proves that the modal callback ran. If the dialog never opened, the QVERIFY after the
        // click fails.
        bool ran = false;
        // This is armed before the click that opens the dialog, so step runs while the dialog is
        // shown and modal.
        testsupport::whenModal<TF_ExtratoBancarioImportar>([&ran, step](TF_ExtratoBancarioImportar *d) {
            ran = true;
            step(d);
            // A dialog that is still open (nothing committed) is closed with SpeedButton1, which
            // lets the opening click return. After a commit the dialog is already hidden, so no
            // second click is made.
            if (d->isVisible())
                click(d->ToolBar1, d->SpeedButton1);
        });
        click(listWindow->ToolBar1, listWindow->B_Importar);
        QVERIFY(ran);
    }

    // The inbox sorts a file with an unmapped text into pendentes/ (by
    // default one of the list's account, with a consistent line too).
    void fillInbox(const QString &name = QStringLiteral("sem-historico.ret"),
                   const QByteArray &bytes =
                       cnabFile(Cnab::Bank237,
                                {cnabLine(kDay1, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                 cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))}))
    {
        // The entrada folder must exist before writeFile puts the file in it. writeFile's path is
        // relative to dir, so "entrada/" + name lands in inbox.
        QDir().mkpath(inbox);
        writeFile(dir, QStringLiteral("entrada/") + name, bytes);
        QProcess p;
        // Runs the orvik-import executable against this test's database with the same inbox. A
        // settle time of 0 ms keeps the run from waiting on the file.
        p.start(QStringLiteral(ORVIK_IMPORT_EXE),
                {QStringLiteral("--database"), db->location().toString(), QStringLiteral("--inbox"), inbox,
                 QStringLiteral("--settle-ms"), QStringLiteral("0")});
        // Waits at most 120000 ms, which is two minutes.
        QVERIFY(p.waitForFinished(120000));
        // This run is expected to end with exit code 1, the file having been sorted as pending.
        // Any other code fails the test, with the tool's standard output as the message.
        QVERIFY2(p.exitCode() == 1, p.readAllStandardOutput().constData());
        // The inbox must then hold exactly the file and its .json and .txt reports under
        // pendentes/, with nothing left at the top.
        QCOMPARE(tree(inbox), (QStringList{QStringLiteral("pendentes/") + name,
                                           QStringLiteral("pendentes/") + name + QStringLiteral(".json"),
                                           QStringLiteral("pendentes/") + name + QStringLiteral(".txt")}));
    }

private slots:
    void init()
    {
        // Redirects user settings into the temporary dir, so the saved importacao/pastaEntrada
        // never touches the real user's settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
        inbox = dir.filePath(QStringLiteral("entrada"));
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        // Company 1 becomes current before any window opens.
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        // Collects each exception's text instead of letting it surface.
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        messages = std::make_unique<widgets::MessageRecorder>();
        listWindow = std::make_unique<TF_ExtratoBancario>(conn(), ExtratoBancarioServices{});
        listWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(listWindow.get()));
        // The list window is given a 2023 period and account 123456.
        listWindow->DataInicial->setDate(QDate(2023, 1, 1));
        listWindow->DataFinal->setDate(QDate(2023, 12, 31));
        listWindow->Edit_Conta->setFocus();
        QTest::keyClicks(listWindow->Edit_Conta, QStringLiteral("123456"));
        // Moving the focus off Edit_Conta is what makes the window resolve the typed account.
        // L_Banco then shows bank 237, the bank of fillInbox's default Bank237 file.
        listWindow->DataInicial->setFocus();
        QApplication::processEvents();
        QCOMPARE(listWindow->L_Banco->text(), QStringLiteral("237"));
    }
    void cleanup()
    {
        // The window goes before the recorder, the error handler and the database it was opened
        // with.
        listWindow.reset();
        messages.reset();
        errorGuard.reset();
        db.reset();
        // Only these two folders are removed. The temporary dir itself stays for the next test.
        QDir(dir.filePath(QStringLiteral("config"))).removeRecursively();
        QDir(inbox).removeRecursively();
    }

    // The inbox folder typed once is listed and kept for the next opening;
    // a click takes the file and its layout.
    void folderTypedListsItsPendingFiles()
    {
        fillInbox();
        runImport([&](TF_ExtratoBancarioImportar *d) {
            // The settings were just cleared, so no folder is known and the group shows an empty
            // list.
            QVERIFY(d->GB_Pendentes->isVisible());
            QCOMPARE(d->lstPendentes->count(), 0);
            // Focus goes where typing is once the dialog is the active window.
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Focus is set explicitly so keyClicks reach the edit. QTRY_VERIFY waits until the
            // window system has moved the focus.
            d->edPastaEntrada->setFocus();
            QTRY_VERIFY(d->edPastaEntrada->hasFocus());
            QTest::keyClicks(d->edPastaEntrada, inbox);
            // Tab leaves the edit, and the list is checked right after that.
            QTest::keyClick(d->edPastaEntrada, Qt::Key_Tab);
            QCOMPARE(listed(d->lstPendentes), QStringList{QStringLiteral("sem-historico.ret")});
            // The tooltip reports 2 inconsistencies, and the default file has two lines.
            QCOMPARE(d->lstPendentes->item(0)->toolTip(), QStringLiteral("Inconsistências: 2"));

            // A click fills the file; the content picks the layout.
            d->RadioGroup1->findChild<QRadioButton *>(QStringLiteral("item1"))->setChecked(true);
            QTest::mouseClick(d->lstPendentes->viewport(), Qt::LeftButton, {},
                              d->lstPendentes->visualItemRect(d->lstPendentes->item(0)).center());
            // The full path is inbox + "/pendentes/" + the file name.
            QCOMPARE(d->edArquivo->text(), inbox + QStringLiteral("/pendentes/sem-historico.ret"));
            QCOMPARE(d->layoutIndex(), 0);
        });
        // A second opening must show the folder typed in the first one and list the same file
        // again.
        runImport([&](TF_ExtratoBancarioImportar *d) {
            QCOMPARE(d->edPastaEntrada->text(), inbox);
            QCOMPARE(listed(d->lstPendentes), QStringList{QStringLiteral("sem-historico.ret")});
        });

        // Chosen with the folder button as well.
        QDir().mkpath(dir.filePath(QStringLiteral("outra")));
        // Answers only folder requests, with dir/outra. Any other file dialog gets an empty
        // string.
        widgets::ScopedFileDialogHandler chooser([this](const widgets::FileDialogRequest &request) {
            return request.mode == widgets::FileDialogMode::Directory ? dir.filePath(QStringLiteral("outra"))
                                                                      : QString();
        });
        runImport([&](TF_ExtratoBancarioImportar *d) {
            QTest::mouseClick(d->b_pastaEntrada, Qt::LeftButton);
            QCOMPARE(d->edPastaEntrada->text(), dir.filePath(QStringLiteral("outra")));
            // outra has no pending files, so the list is empty.
            QCOMPARE(d->lstPendentes->count(), 0);
        });
        // The last chosen folder is what is stored under orvik/orvikextrato, key
        // importacao/pastaEntrada.
        QCOMPARE(QSettings(QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("orvikextrato"))
                     .value(QStringLiteral("importacao/pastaEntrada"))
                     .toString(),
                 dir.filePath(QStringLiteral("outra")));
    }

    // A double click opens the review; corrected and committed, the file
    // goes to importados/ and its reports away.
    void pendingFileCorrectedAndCommitted()
    {
        fillInbox();
        // The folder is preset in the settings, so the dialog lists the file when it opens and
        // nothing has to be typed.
        QSettings(QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("orvikextrato"))
            .setValue(QStringLiteral("importacao/pastaEntrada"), inbox);
        bool reviewed = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            QCOMPARE(listed(d->lstPendentes), QStringList{QStringLiteral("sem-historico.ret")});
            // The review window is armed before the double click that opens it.
            testsupport::whenModal<TF_ExtratoBancarioImportacaoExtrato>([&](TF_ExtratoBancarioImportacaoExtrato *r) {
                reviewed = true;
                QCOMPARE(r->Lbl_Conta->text(), QStringLiteral("123456-7"));
                // Saving is disabled while the unmapped line is still uncorrected.
                QVERIFY(!r->B_Grava->isEnabled());
                int row = -1;
                // Looks for the row whose historico is "SERVICO XYZ". If the text appears more
                // than once, the last match wins. The row stays -1 when it is absent.
                for (int i = 0; i < r->Q_MovimentoExtrato->rowCount(); ++i)
                    if (r->Q_MovimentoExtrato->line(i).historico == u"SERVICO XYZ")
                        row = i;
                QVERIFY(row >= 0);
                r->View_Inconsistencia->setFocus();
                // F2 opens the editor on column 0 of that row. The editor is then found as the
                // visible QLineEdit inside the viewport.
                r->View_Inconsistencia->setCurrentIndex(r->Q_MovimentoExtrato->index(row, 0));
                QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
                QLineEdit *editor = nullptr;
                for (QLineEdit *e : r->View_Inconsistencia->viewport()->findChildren<QLineEdit *>())
                    if (e->isVisible())
                        editor = e;
                QVERIFY(editor);
                // Everything is selected so that the typed text replaces the old text instead of
                // being appended to it.
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("pix recebido"));
                QTest::keyClick(editor, Qt::Key_Return);
                // QTRY_COMPARE waits until the edited text reaches the model as changedHistory.
                QTRY_COMPARE(r->Q_MovimentoExtrato->changedHistory(), QStringLiteral("pix recebido"));
                // btnAlterar applies the correction. After it, no errors may have been raised and
                // saving must be enabled.
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                QVERIFY(r->B_Grava->isEnabled());
                click(r->ToolBar1, r->B_Grava);
            });
            doubleClick(d->lstPendentes, 0);
            // A commit closes the import dialog. If it is still open, the recorded messages and
            // errors are printed.
            QVERIFY2(!d->isVisible(), qPrintable(messages->texts().join(u'\n') + errors.join(u'\n')));
        });
        QVERIFY(reviewed);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(messages->texts().last(), QStringLiteral("Arquivo Importado com Sucesso! "));
        // Only the .ret file moves to importados/. Its two reports are gone.
        QCOMPARE(tree(inbox), QStringList{QStringLiteral("importados/sem-historico.ret")});
        // The statement is checked in the database for account sequence 2 on kDay1, the day of the
        // file's lines.
        QCOMPARE(count(conn(),
                       QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE "
                                      "SEQUENCIAL_CONTA_CORRENTE = 2 AND DATA_MOVIMENTO = :DIA"),
                       {{QStringLiteral("DIA"), kDay1}}),
                 1);
    }

    // A pending file of another of the company's accounts: the dialog offers
    // the file's account, as for any file, and the review works on it.
    void pendingFileOfAnotherAccount()
    {
        // A single-line file from another bank, on kDay2, for a different account than the list
        // window's.
        fillInbox(
            QStringLiteral("bb.ret"),
            cnabFile(Cnab::OtherBanks, {bbLine(kDay2, 700, 'C', QStringLiteral("CREDITO XPTO"), QStringLiteral("5"))}));
        QSettings(QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("orvikextrato"))
            .setValue(QStringLiteral("importacao/pastaEntrada"), inbox);
        QString account;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            // The review only records the account shown and then leaves without saving.
            testsupport::whenModal<TF_ExtratoBancarioImportacaoExtrato>([&](TF_ExtratoBancarioImportacaoExtrato *r) {
                account = r->Lbl_Conta->text();
                click(r->ToolBar1, r->B_Sair);
            });
            // Queued answer to the question about the file's account, which is asked before the
            // review opens.
            messages->answerNext(QMessageBox::Yes);
            doubleClick(d->lstPendentes, 0);
        });
        QCOMPARE(messages->texts().first(),
                 QStringLiteral("O arquivo é da conta 3064-3 / 45678-9 (BB Conta Movimento). Importar nessa conta?"));
        // The review shows the file's account, 45678-9, and not the list window's 123456-7.
        QCOMPARE(account, QStringLiteral("45678-9"));
        // Nothing was committed, so the file and its two reports are still there.
        QCOMPARE(tree(inbox).size(), 3);
    }

    // Left without committing, the file stays pending with its reports.
    void leftUncommittedStaysPending()
    {
        fillInbox();
        QSettings(QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("orvikextrato"))
            .setValue(QStringLiteral("importacao/pastaEntrada"), inbox);
        bool reviewed = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            testsupport::whenModal<TF_ExtratoBancarioImportacaoExtrato>([&](TF_ExtratoBancarioImportacaoExtrato *r) {
                reviewed = true;
                click(r->ToolBar1, r->B_Sair);
            });
            doubleClick(d->lstPendentes, 0);
            // Leaving the review keeps the import dialog open. runImport then closes it with
            // SpeedButton1.
            QVERIFY(d->isVisible());
        });
        QVERIFY(reviewed);
        // The file and both reports are still pending.
        QCOMPARE(tree(inbox).size(), 3);
    }
};

QTEST_MAIN(TestPendingFiles)
#include "tst_pendingfiles.moc"
