// The import dialog and its review window, driven from the statement list
// with key and mouse events: the dialog's input checks and dispatch, the
// review's days, corrections, commit and leaving.
#include "../import/PipelineTestSupport.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "import/ImportHistory.h"
#include "platform/data/Query.h"
#include "platform/data/SqlRows.h"
#include "platform/report/Document.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDocument.h"
#include "session/ServerRoutines.h"
#include "support/ModalWindow.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>

using namespace windows;
using namespace pipelinetest;

namespace {

// Pending events are processed first, so the toolbar's button for the action exists and shows its
// current visibility. `QVERIFY` inside this helper returns only from the helper: on failure the
// caller goes on, with the failure recorded.
void click(QToolBar *bar, QAction *action)
{
    QApplication::processEvents();
    QWidget *button = bar->widgetForAction(action);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Radio buttons are found by their object names "item0", "item1", and so on. The click is at x =
// 6, mid-height, inside the button.
void clickRadio(QGroupBox *box, int item)
{
    auto *radio = box->findChild<QRadioButton *>(QStringLiteral("item%1").arg(item));
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

} // namespace

// Each test function starts from a fresh demo database and a shown statement list. The list covers
// all of 2023 for the account typed as "123456", which is bank 237, account 2. The import dialog
// is opened from the list's "I&mportar". Message boxes are recorded and answered instead of shown,
// and errors reported through the hook are collected. Modal windows are driven through callbacks
// registered before the click that opens them.
class TestImportWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Recreated in every `init` and destroyed first in `cleanup`.
    std::unique_ptr<TF_ExtratoBancario> listWindow;
    // Records each message and answers it. `answerNext` sets the reply to the next question;
    // without one, the recorder's own default applies.
    std::unique_ptr<widgets::MessageRecorder> messages;
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;
    QStringList errors;
    QStringList opened;
    // `QPointer` becomes null once the widget is deleted. `!dialogRef` after an import therefore
    // shows the dialog was destroyed, not just hidden.
    QPointer<QWidget> dialogRef;
    QPointer<QWidget> reviewRef;
    QTemporaryDir dir;

    data::Connection conn() const { return db->connection(); }
    // Reset to 0 in `init` before `statements()` is first called, so that call returns the
    // absolute count, which then becomes the base.
    qint64 statementsBefore = 0;
    // Statements of account 2 added since the test began.
    qint64 statements() const
    {
        // The count minus the base taken in `init`. For example, 5 rows at the start and 8 now
        // gives 3.
        return count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE "
                                            "SEQUENCIAL_CONTA_CORRENTE = 2")) -
               statementsBefore;
    }
    // Every call writes the same "extrato.ret" in `dir`, replacing the previous content. Tests
    // that import twice reuse the returned path.
    QString file(const QList<CnabLine> &lines)
    {
        return writeFile(dir, QStringLiteral("extrato.ret"), cnabFile(Cnab::Bank237, lines));
    }

    // Opens the dialog from the list window's "I&mportar"; `step` runs in it.
    void runImport(std::function<void(TF_ExtratoBancarioImportar *)> step)
    {
        bool ran = false;
        testsupport::whenModal<TF_ExtratoBancarioImportar>([&ran, step](TF_ExtratoBancarioImportar *d) {
            ran = true;
            step(d);
            if (d->isVisible())
                click(d->ToolBar1, d->SpeedButton1);
        });
        click(listWindow->ToolBar1, listWindow->B_Importar);
        QVERIFY(ran);
    }
    // Types the path and presses OK; `review` runs in the review window.
    static void ok(TF_ExtratoBancarioImportar *d, const QString &path,
                   std::function<void(TF_ExtratoBancarioImportacaoExtrato *)> review = {})
    {
        d->edArquivo->setFocus();
        d->edArquivo->selectAll();
        QTest::keyClicks(d->edArquivo, path);
        if (review)
            testsupport::whenModal<TF_ExtratoBancarioImportacaoExtrato>(
                [review](TF_ExtratoBancarioImportacaoExtrato *r) {
                    review(r);
                    if (r->isVisible()) {
                        // Leave without asking, whatever the state.
                        r->B_Grava->setEnabled(false);
                        click(r->ToolBar1, r->B_Sair);
                    }
                });
        click(d->ToolBar1, d->SpeedButton2);
    }
    // Tab captions in order; one tab per day of the file.
    static QStringList tabs(TF_ExtratoBancarioImportacaoExtrato *r)
    {
        QStringList out;
        for (int i = 0; i < r->TabControl_Data->count(); ++i)
            out << r->TabControl_Data->tabText(i);
        return out;
    }
    // The history cell's open editor (a closed one lingers until deleted).
    static QLineEdit *cellEditor(TF_ExtratoBancarioImportacaoExtrato *r)
    {
        for (QLineEdit *editor : r->View_Inconsistencia->viewport()->findChildren<QLineEdit *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    // Types `text` into the history cell of the line that reads `historico`
    // (F2, then Return), leaving the correction pending.
    static void editHistory(TF_ExtratoBancarioImportacaoExtrato *r, const QString &historico, const QString &text)
    {
        int row = -1;
        for (int i = 0; i < r->Q_MovimentoExtrato->rowCount(); ++i)
            if (r->Q_MovimentoExtrato->line(i).historico == historico)
                row = i;
        QVERIFY(row >= 0);
        r->View_Inconsistencia->setFocus();
        r->View_Inconsistencia->setCurrentIndex(r->Q_MovimentoExtrato->index(row, 0));
        // An editor closed before is deleted later: the open one is visible.
        QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : r->View_Inconsistencia->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text queued after the key.
        QTRY_COMPARE(r->Q_MovimentoExtrato->changedHistory(), text);
    }
    // The bank 237 rules for a text.
    qint64 ruleCount(const QString &text) const
    {
        return count(conn(),
                     QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                    "WHERE CODIGO_BANCO = 237 AND HISTORICO_CORRESPONDENTE = :TEXTO"),
                     {{QStringLiteral("TEXTO"), text}});
    }
    // Rows without a foreground brush give an invalid value. That converts to a default brush,
    // whose colour is black, so such rows never compare equal to red.
    static QColor colour(TF_ExtratoBancarioImportacaoExtrato *r, int row)
    {
        return r->Q_MovimentoExtrato->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    // Index of the first line reading `historico`, or -1 if none does.
    static int rowOf(TF_ExtratoBancarioImportacaoExtrato *r, const QString &historico)
    {
        for (int i = 0; i < r->Q_MovimentoExtrato->rowCount(); ++i)
            if (r->Q_MovimentoExtrato->line(i).historico == historico)
                return i;
        return -1;
    }
    // Any foreground value at all counts as red here, not only the exact red colour.
    static bool isRed(TF_ExtratoBancarioImportacaoExtrato *r, const QString &historico)
    {
        const int row = rowOf(r, historico);
        return row >= 0 && r->Q_MovimentoExtrato->index(row, 0).data(Qt::ForegroundRole).isValid();
    }
    // Opens the history editor of the line that reads `historico` with F2.
    static QLineEdit *openEditor(TF_ExtratoBancarioImportacaoExtrato *r, const QString &historico)
    {
        const int row = rowOf(r, historico);
        if (row < 0)
            return nullptr;
        r->View_Inconsistencia->setFocus();
        r->View_Inconsistencia->setCurrentIndex(r->Q_MovimentoExtrato->index(row, 0));
        QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
        return cellEditor(r);
    }
    // A row past the end of the list gives an empty list, so `value(i)` on it yields empty
    // strings.
    static QStringList listedRow(TF_ExtratoBancarioImportacaoExtrato *r, int row)
    {
        QStringList out;
        if (QTreeWidgetItem *item = r->List_Sugestoes->topLevelItem(row))
            for (int c = 0; c < r->List_Sugestoes->columnCount(); ++c)
                out << item->text(c);
        return out;
    }

private slots:
    // Each test gets a new database, company 1, and empty error and opened-document lists. The
    // services record the dialog and the review as they open, and point "&Layout TXT" at a fixed
    // path. The period spans 2023, so January statements of the demo files show in the list. The
    // account is typed and then left, and bank "237" confirms account 2 was taken.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        opened.clear();
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        messages = std::make_unique<widgets::MessageRecorder>();
        ExtratoBancarioServices services;
        services.importDialog.layoutTxt = QStringLiteral("/doc/layout-txt.md");
        services.importDialog.dialogOpened = [this](QWidget *w) { dialogRef = w; };
        services.importDialog.reviewOpened = [this](QWidget *w) { reviewRef = w; };
        listWindow = std::make_unique<TF_ExtratoBancario>(conn(), services);
        listWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(listWindow.get()));
        listWindow->DataInicial->setDate(QDate(2023, 1, 1));
        listWindow->DataFinal->setDate(QDate(2023, 12, 31));
        listWindow->Edit_Conta->setFocus();
        QTest::keyClicks(listWindow->Edit_Conta, QStringLiteral("123456"));
        listWindow->DataInicial->setFocus();
        QApplication::processEvents();
        QCOMPARE(listWindow->L_Banco->text(), QStringLiteral("237"));
        QVERIFY(listWindow->B_Importar->isEnabled());
        statementsBefore = 0;
        statementsBefore = statements();
    }
    // Windows go before the recorders and the hook, and the database last, so nothing still shown
    // uses a closed connection.
    void cleanup()
    {
        listWindow.reset();
        messages.reset();
        errorGuard.reset();
        db.reset();
    }

    // The period boxes take typing: a click in the box and the digits fill
    // the date; Tab leaves the box for the next one.
    void periodTyped()
    {
        // Switching the radio to the period option enables the date boxes. Each box's inner line
        // edit is clicked 12 pixels from its right end. The digits "01112026" then fill day, month
        // and year as 01/11/2026, and Tab must move focus out.
        runImport([&](TF_ExtratoBancarioImportar *d) {
            clickRadio(d->rdgOpcoesImportacao, 1);
            for (QDateEdit *box : {d->edtDataInicial, d->edtDataFinal}) {
                auto *text = box->findChild<QLineEdit *>();
                QVERIFY(text);
                QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 12, text->height() / 2));
                QTRY_VERIFY(box->hasFocus());
                QApplication::processEvents();
                QTest::keyClicks(QApplication::focusWidget(),
                                 box == d->edtDataInicial ? QStringLiteral("01112026") : QStringLiteral("15112026"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTRY_VERIFY(!box->hasFocus());
            }
            QCOMPARE(d->edtDataInicial->date(), QDate(2026, 11, 1));
            QCOMPARE(d->edtDataFinal->date(), QDate(2026, 11, 15));
        });
    }

    // The same bytes imported before: the question comes before reading and
    // Enter keeps the file out; Yes reads it into the review.
    void sameFileAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addRow("no") << false;
        QTest::addRow("yes") << true;
    }
    void sameFileAsksFirst()
    {
        // A first import of the same bytes is committed through the session. The earlier record is
        // then found by the SHA-256 of a file built from identical lines, so its content must be
        // the same. In both cases only that first import counts: on Yes the review closes without
        // "&Grava".
        QFETCH(bool, yes);
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
        {
            import::ImportSession first = pipelinetest::session(conn(), kAccountBradesco, import::Layout::Febraban);
            first.setFilePath(path);
            QVERIFY(first.importFile().ok());
            QCOMPARE(first.commit().status, import::CommitResult::Status::Committed);
        }
        const import::ImportRecord previous = *import::findImportedFile(
            conn(), kAccountBradesco,
            import::fileSha256(cnabFile(
                Cnab::Bank237, {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))})));
        messages->answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
        bool reviewed = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            // No review may open on No: nothing waits for one then.
            if (yes)
                ok(d, path, [&reviewed](TF_ExtratoBancarioImportacaoExtrato *) { reviewed = true; });
            else
                ok(d, path);
            // The dialog stays open after either answer: on No nothing is read, and on Yes the
            // review was left without saving.
            QVERIFY(d->isVisible());
        });
        QVERIFY(!messages->messages().isEmpty());
        const widgets::MessageRequest &question = messages->messages().first();
        QCOMPARE(question.text, import::messages::alreadyImported(previous));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(reviewed, yes);
        if (!yes)
            QCOMPARE(messages->messages().size(), 1);
        QCOMPARE(statements(), 1);
        QVERIFY(errors.isEmpty());
    }

    // The messages arrive in order: indexes 0 to 3 are blank path, missing file, folder, and
    // reversed period. The dialog opens with the period disabled and set to today, and "&Layout
    // TXT" hidden. The browse checks rely on `path`, typed by the period check, still being in the
    // box. After the dialog closes, exactly those four messages must have been shown.
    void inputChecks()
    {
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            QCOMPARE(dialogRef.data(), d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Informe o arquivo do extrato a ser importado..."));
            QVERIFY(!d->B_LayoutTXT->isVisible());
            QVERIFY(!d->edtDataInicial->isEnabled());
            QCOMPARE(d->edtDataInicial->date(), QDate::currentDate());

            // A path of spaces only.
            ok(d, QStringLiteral("   "));
            QCOMPARE(messages->texts().value(0),
                     QStringLiteral("É necessário informar um arquivo para ser importado !"));
            ok(d, dir.filePath(QStringLiteral("nada.ret")));
            QCOMPARE(messages->texts().value(1), QStringLiteral("Arquivo Inexistente !"));
            // A folder is there but is no file to import.
            ok(d, dir.path());
            // Only the start of the folder message is fixed; the rest may name the path.
            QVERIFY(messages->texts().value(2).startsWith(
                QStringLiteral("O caminho informado não é um arquivo comum e não pode ser importado")));

            // The period: switching the option resets both dates to today.
            clickRadio(d->rdgOpcoesImportacao, 1);
            QVERIFY(d->edtDataInicial->isEnabled());
            // 20 January after 5 January, so the period is refused before the file is read, and
            // focus returns to the start date, or its inner editor.
            d->edtDataInicial->setDate(QDate(2023, 1, 20));
            d->edtDataFinal->setDate(QDate(2023, 1, 5));
            ok(d, path);
            QCOMPARE(
                messages->texts().value(3),
                QStringLiteral("ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique."));
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus == d->edtDataInicial || d->edtDataInicial->isAncestorOf(focus));
            // Going back to the whole-file option resets both dates to today and disables the end
            // date. Switching to the period again keeps today.
            clickRadio(d->rdgOpcoesImportacao, 0);
            QCOMPARE(d->edtDataInicial->date(), QDate::currentDate());
            QCOMPARE(d->edtDataFinal->date(), QDate::currentDate());
            QVERIFY(!d->edtDataFinal->isEnabled());
            clickRadio(d->rdgOpcoesImportacao, 1);
            QCOMPARE(d->edtDataInicial->date(), QDate::currentDate());

            // "&Layout TXT" only for TXT; it opens the configured document.
            clickRadio(d->RadioGroup1, 2);
            QVERIFY(d->B_LayoutTXT->isVisible());
            // The opener records the path instead of opening anything, and returns success.
            widgets::ScopedDocumentOpener opener([this](const QString &p) {
                opened << p;
                return true;
            });
            click(d->ToolBar1, d->B_LayoutTXT);
            QCOMPARE(opened, QStringList{QStringLiteral("/doc/layout-txt.md")});
            clickRadio(d->RadioGroup1, 1);
            QVERIFY(!d->B_LayoutTXT->isVisible());

            // A cancelled browse keeps the box; a chosen file replaces it.
            widgets::FileDialogRecorder files;
            // No answer has been queued for this first browse, so the recorder cancels it. The
            // second browse gets the queued file name.
            QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
            QCOMPARE(d->edArquivo->text(), path);
            files.answerNext(QStringLiteral("/tmp/escolhido.ofx"));
            QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
            QCOMPARE(d->edArquivo->text(), QStringLiteral("/tmp/escolhido.ofx"));
        });
        // The dialog is deleted once closed, not merely hidden.
        QVERIFY(!dialogRef);
        QCOMPARE(messages->texts().size(), 4);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // The browse dialog keeps its four filters in their order and selects
    // the chosen layout's filter and extension.
    void browseFollowsTheLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::addRow("Febraban") << 0 << "Arquivos Texto (*.ret)"
                                  << "ret";
        QTest::addRow("OFX") << 1 << "Arquivos OFX (*.ofx)"
                             << "ofx";
        QTest::addRow("TXT") << 2 << "Arquivos Texto (*.txt)"
                             << "txt";
    }
    // Indexes 0, 1 and 2 are Febraban, OFX and TXT. The filter list keeps the same order whatever
    // the layout; only the selected filter and the default suffix change. Febraban and TXT differ
    // only by the extension. No answer is queued, so the browse is cancelled and the dialog is
    // closed by `runImport`.
    void browseFollowsTheLayout()
    {
        QFETCH(int, layout);
        widgets::FileDialogRecorder files;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            clickRadio(d->RadioGroup1, layout);
            QTest::mouseClick(d->b_arquivo, Qt::LeftButton);
        });
        QCOMPARE(files.requests().size(), 1);
        const widgets::FileDialogRequest &request = files.requests().first();
        QCOMPARE(request.caption, QStringLiteral("Selecione o arquivo a ser importado"));
        QCOMPARE(request.filter, QStringLiteral("Arquivos Texto (*.ret);;Arquivos Texto (*.txt);;"
                                                "Arquivos OFX (*.ofx);;Todos (*.*)"));
        QTEST(request.selectedFilter, "filter");
        QTEST(request.defaultSuffix, "suffix");
    }

    // Closing the dialog in any way refreshes the list, imported or not.
    void everyCloseRefreshesTheList()
    {
        // A statement dated 1 March 2023, within the list's period, is inserted behind the list's
        // back. It is committed if the connection opened a transaction. Escape closes the dialog
        // without importing, and the list must still show one more row, so it was read again.
        const int before = listWindow->MainTable->recordCount();
        conn().execute(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                      "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                                      "VALUES (9001, 2, '2023-03-01', 'A', 'M')"));
        if (conn().inTransaction())
            conn().commit();
        runImport([](TF_ExtratoBancarioImportar *d) { QTest::keyClick(d, Qt::Key_Escape); });
        QCOMPARE(listWindow->MainTable->recordCount(), before + 1);
    }

    // The typed path is the one imported; a bank code other than exactly
    // "237" or "637" goes to the other banks' reader.
    void dispatchByBankText_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<int>("reader");
        QTest::addRow("237") << QStringLiteral("237") << int(import::ReaderKind::Febraban237);
        QTest::addRow("0237") << QStringLiteral("0237") << int(import::ReaderKind::Febraban);
    }
    // The bank code is set in the label directly. "0237" is not exactly "237", so it goes to the
    // general Febraban reader. The empty review callback just lets `ok` close the review.
    void dispatchByBankText()
    {
        QFETCH(QString, banco);
        QFETCH(int, reader);
        listWindow->L_Banco->setText(banco);
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [](TF_ExtratoBancarioImportacaoExtrato *) {});
            // After OK the dialog keeps the session it read with, including the typed path.
            QVERIFY(d->session());
            QCOMPARE(int(d->session()->readerKind()), reader);
            QCOMPARE(d->session()->filePath(), path);
        });
    }

    // One day: one tab; "&Grava" writes one statement, closes both windows and
    // the list shows it.
    void oneDayOneStatement()
    {
        // Amounts are in cents. The debits are 1000 + 550 = 1550, shown as "15,50", and the credit
        // 10000 is "100,00". The two debits share history and document "1", so they are stored as
        // one item of 15.5 while still counted as three lines.
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 550, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2"))});
        bool reviewed = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                reviewed = true;
                QCOMPARE(reviewRef.data(), r);
                QCOMPARE(r->Lbl_Banco->text(), QStringLiteral("237"));
                QCOMPARE(r->Lbl_Conta->text(), QStringLiteral("123456-7"));
                QCOMPARE(tabs(r), QStringList{QStringLiteral("10/01/2023")});
                QVERIFY(r->B_Grava->isEnabled());
                // Nothing to correct, so "Alterar" is disabled.
                QVERIFY(!r->btnAlterar->isEnabled());
                QCOMPARE(r->Lbl_Inconsistencia->text(), QStringLiteral("Extrato Importado com Sucesso!"));
                QCOMPARE(r->Lbl_Lancamentos->text(), QStringLiteral("3"));
                QCOMPARE(r->Lbl_Credito->text(), QStringLiteral("100,00"));
                QCOMPARE(r->Lbl_Debito->text(), QStringLiteral("15,50"));
                click(r->ToolBar1, r->B_Grava);
            });
        });
        QVERIFY(reviewed);
        // After "&Grava" the review is deleted, not hidden.
        QVERIFY(!reviewRef);
        // The success message ends with a space.
        QCOMPARE(messages->texts().last(), QStringLiteral("Arquivo Importado com Sucesso! "));
        QCOMPARE(statements(), 1);
        // The list was read again and shows the new statement.
        QCOMPARE(listWindow->MainTable->recordCount(), 1);
        // Two identical lines became one item with their sum.
        QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I JOIN "
                                              "ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                                              "I.ID_EXTRATO_BANCARIO WHERE E.SEQUENCIAL_CONTA_CORRENTE = 2 "
                                              "AND I.VALOR = 15.5")),
                 1);
    }

    void threeDaysThreeStatements()
    {
        // Three days give three tabs. A click in the middle of the second tab shows 11/01's single
        // credit. After "&Grava" each of the three statements stores the whole file's bytes,
        // compared here with the file on disk.
        const QString path =
            file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                  cnabLine(kDay2, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2")),
                  cnabLine(kDay3, 12345, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("4"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QCOMPARE(tabs(r), (QStringList{QStringLiteral("10/01/2023"), QStringLiteral("11/01/2023"),
                                               QStringLiteral("12/01/2023")}));
                QTest::mouseClick(r->TabControl_Data, Qt::LeftButton, {}, r->TabControl_Data->tabRect(1).center());
                QCOMPARE(r->Q_MovimentoExtrato->rowCount(), 1);
                QCOMPARE(r->Q_MovimentoExtrato->index(0, 0).data().toString(), QStringLiteral("PIX RECEBIDO"));
                click(r->ToolBar1, r->B_Grava);
            });
        });
        QCOMPARE(statements(), 3);
        QFile read(path);
        QVERIFY(read.open(QIODevice::ReadOnly));
        const QByteArray bytes = read.readAll();
        data::Cursor q(conn(), QStringLiteral("SELECT ARQUIVO_IMPORTADO FROM ORVIK_FIN.EXTRATO_BANCARIO "
                                              "WHERE SEQUENCIAL_CONTA_CORRENTE = 2 AND ARQUIVO_IMPORTADO IS NOT NULL"));
        int stored = 0;
        while (q.next()) {
            QCOMPARE(q.value(0).toByteArray(), bytes);
            ++stored;
        }
        QCOMPARE(stored, 3);
    }

    // After "Alterar" the day is read again: the corrected line stays the
    // current one, wherever the day's rows put it.
    void correctedLineStaysCurrent()
    {
        // The document number identifies the corrected line after the day is read again, when its
        // text has turned uppercase and its row may have moved.
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("SERVICO ABC"), QStringLiteral("1")),
                                   cnabLine(kDay1, 500, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2")),
                                   cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                int row = -1;
                for (int i = 0; i < r->Q_MovimentoExtrato->rowCount(); ++i)
                    if (r->Q_MovimentoExtrato->index(i, 0).data().toString() == u"SERVICO XYZ")
                        row = i;
                // Row greater than 0, so staying current is not just staying on the first row.
                QVERIFY(row > 0);
                const QString document =
                    r->Q_MovimentoExtrato->index(row, MovimentoExtratoModel::Documento).data().toString();
                editHistory(r, QStringLiteral("SERVICO XYZ"), QStringLiteral("pix recebido"));
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                QVERIFY(r->btnAlterar->isEnabled()); // "SERVICO ABC" is still to correct
                const int current = r->View_Inconsistencia->currentIndex().row();
                QCOMPARE(r->Q_MovimentoExtrato->index(current, 0).data().toString(), QStringLiteral("PIX RECEBIDO"));
                QCOMPARE(r->Q_MovimentoExtrato->index(current, MovimentoExtratoModel::Documento).data().toString(),
                         document);
                messages->answerNext(QMessageBox::Yes);
                click(r->ToolBar1, r->B_Sair);
            });
        });
    }

    // A line with an unmapped history is red; correcting it to a
    // mapped history clears it and, being the last, readies the window.
    void correctionTurnsTheLineNormal()
    {
        // The unmapped "SERVICO XYZ" line is the red one. It blocks "&Grava", enables "Alterar",
        // and gives the inconsistency state text.
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(!r->B_Grava->isEnabled());
                QVERIFY(r->btnAlterar->isEnabled());
                QCOMPARE(r->Lbl_Inconsistencia->text(),
                         QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"));
                int red = -1;
                for (int row = 0; row < r->Q_MovimentoExtrato->rowCount(); ++row)
                    if (colour(r, row) == QColor(Qt::red))
                        red = row;
                QVERIFY(red >= 0);
                QCOMPARE(r->Q_MovimentoExtrato->index(red, 0).data().toString(), QStringLiteral("SERVICO XYZ"));

                const QModelIndex cell = r->Q_MovimentoExtrato->index(red, 0);
                r->View_Inconsistencia->setFocus();
                r->View_Inconsistencia->setCurrentIndex(cell);
                QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
                QLineEdit *editor = cellEditor(r);
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("pix recebido"));
                QTest::keyClick(editor, Qt::Key_Return);
                // After "Alterar" no line is red, "&Grava" is enabled, "Alterar" is disabled, and
                // the saved cell can no longer be edited.
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);

                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                for (int row = 0; row < r->Q_MovimentoExtrato->rowCount(); ++row)
                    QVERIFY(colour(r, row) != QColor(Qt::red));
                QVERIFY(r->B_Grava->isEnabled());
                QVERIFY(!r->btnAlterar->isEnabled());
                QVERIFY(!(r->Q_MovimentoExtrato->flags(cell) & Qt::ItemIsEditable));
                QCOMPARE(r->Lbl_Inconsistencia->text(), QStringLiteral("Extrato Importado com Sucesso!"));

                // Leaving with "&Grava" enabled asks; No stays.
                messages->answerNext(QMessageBox::No);
                click(r->ToolBar1, r->B_Sair);
                QVERIFY(r->isVisible());
                QCOMPARE(messages->texts().last(),
                         QStringLiteral("Deseja realmente sair sem gravar o extrato importado?"));
                // Enter keeps the review: the question's default is No.
                QCOMPARE(messages->messages().last().defaultButton, QMessageBox::No);
                messages->answerNext(QMessageBox::Yes);
                click(r->ToolBar1, r->B_Sair);
                QVERIFY(!r->isVisible());
            });
            // Leaving the review without saving returns to the still-open dialog.
            QVERIFY(d->isVisible());
        });
        // No statement was written, but the saved correction stays in the staging table under its
        // uppercase text.
        QCOMPARE(statements(), 0);
        // The committed correction stays staged.
        QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO WHERE "
                                              "HISTORICO = 'PIX RECEBIDO'")),
                 1);
    }

    // "&Inconsistências" saves the line being edited first; leaving with
    // "&Grava" disabled does not ask.
    void reportSavesFirstAndLeavingWithoutAsking()
    {
        // Inconsistencies are counted through `showInconsistencies` instead of opening a window.
        // The typed text is not confirmed with Return. Still, "&Inconsistências" must write it to
        // the staging table first. "&Grava" stays disabled because "SERVICO ABC" is still
        // unmapped, so "&Sair" adds no message.
        const QString path = file({cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5")),
                                   cnabLine(kDay1, 800, 'C', QStringLiteral("SERVICO ABC"), QStringLiteral("6"))});
        int shown = 0;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                r->showInconsistencies = [&](import::ImportSession &, QWidget *) { ++shown; };
                QVERIFY(!r->B_Grava->isEnabled());
                r->View_Inconsistencia->setFocus();
                r->View_Inconsistencia->setCurrentIndex(r->Q_MovimentoExtrato->index(0, 0));
                QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
                QLineEdit *editor = cellEditor(r);
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("pix recebido"));
                click(r->ToolBar1, r->B_Inconsistencia);
                QCOMPARE(shown, 1);
                QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                      "WHERE HISTORICO = 'PIX RECEBIDO'")),
                         1);
                QVERIFY(!r->B_Grava->isEnabled());
                const int asked = int(messages->texts().size());
                click(r->ToolBar1, r->B_Sair);
                QVERIFY(!r->isVisible());
                QCOMPARE(int(messages->texts().size()), asked);
            });
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // "&Grava" refuses a day already imported (the message broken into two
    // lines; the re-check logs an existing statement only for the last day)
    // and, before that check, a reconciled day: the reconciled refusal is the
    // one shown when the file has both. Nothing is written and the window
    // stays.
    void gravaRefuses_data()
    {
        // First row: an open manual statement already exists on 10/01, and the file covers 10 and
        // 11 January. Second row: 11/01 has an open manual statement and 10/01 a reconciled
        // imported one, and the file covers three days. The reconciled refusal is the one shown.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("message");
        QTest::addRow("existing statement")
            << QStringLiteral("(9002, 2, '2023-01-10', 'A', 'M')") << 2
            << QStringLiteral("Já existe um Extrato Importado para a data 10/01/2023 nesta mesma Conta "
                              "Corrente! É necessário excluí-lo\npara conseguir importa-lo novamete! "
                              "Por favor, verifique!");
        QTest::addRow("reconciled day before existing statement")
            << QStringLiteral("(9003, 2, '2023-01-11', 'A', 'M'), (9004, 2, '2023-01-10', 'C', 'A')") << 3
            << QStringLiteral("Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) "
                              "dia(s) 10/01/2023 conciliado(s). É Necessário Desfazer a Conciliação "
                              "Manualmente. Por favor verifique!");
    }

    // `before` is taken after the insert, so the inserted rows are part of the base. "&Grava" is
    // enabled at first; the refusal comes only with the click.
    void gravaRefuses()
    {
        QFETCH(QString, existing);
        QFETCH(int, days);
        QFETCH(QString, message);
        conn().execute(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                      "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES ") +
                       existing);
        if (conn().inTransaction())
            conn().commit();
        const qint64 before = statements();
        // The first `days` entries are used, with document numbers 1, 2 and 3.
        const QDate fileDays[] = {kDay1, kDay2, kDay3};
        QList<CnabLine> lines;
        for (int i = 0; i < days; ++i)
            lines << cnabLine(fileDays[i], 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QString::number(i + 1));
        const QString path = file(lines);
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(r->B_Grava->isEnabled());
                click(r->ToolBar1, r->B_Grava);
                QVERIFY(r->isVisible());
                QCOMPARE(messages->texts().last(), message);
            });
        });
        QCOMPARE(statements(), before);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // Correcting a line to a mapped text offers to remember the bank's own
    // text, unchecked; checked, "Alterar" writes the rule with the
    // correction and the next import of the file needs no correction.
    void rememberedCorrection()
    {
        // The box stays hidden until the line is corrected to a text that has a rule. "nada
        // configurado" has none, "pix recebido" has one. Checked, "Alterar" writes a rule for the
        // bank's own text, so the second import of the same file needs no correction. Only that
        // second import is saved, since the first review is left by `ok` without "&Grava".
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QCheckBox *box = r->chkLembrarCorrespondencia;
                QVERIFY(!box->isVisible());
                const int width = r->width();
                editHistory(r, QStringLiteral("SERVICO XYZ"), QStringLiteral("nada configurado"));
                QVERIFY(!box->isVisible()); // no rule for that text
                editHistory(r, QStringLiteral("SERVICO XYZ"), QStringLiteral("pix recebido"));
                QVERIFY(box->isVisible());
                QVERIFY(!box->isChecked());
                // Right under "Alterar", and the window keeps its width.
                QCOMPARE(box->mapTo(r, box->rect().topRight()).x(),
                         r->btnAlterar->mapTo(r, r->btnAlterar->rect().topRight()).x());
                QVERIFY(box->mapTo(r, QPoint()).y() > r->btnAlterar->mapTo(r, r->btnAlterar->rect().bottomLeft()).y());
                QCOMPARE(r->width(), width);
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QVERIFY(box->isChecked());
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                QVERIFY(r->B_Grava->isEnabled());
                QVERIFY(!box->isVisible());
            });
        });
        QCOMPARE(ruleCount(QStringLiteral("SERVICO XYZ")), 1);

        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(r->B_Grava->isEnabled());
                QCOMPARE(r->Lbl_Inconsistencia->text(), QStringLiteral("Extrato Importado com Sucesso!"));
                click(r->ToolBar1, r->B_Grava);
                QVERIFY(!r->isVisible());
            });
        });
        QCOMPARE(statements(), 1);
    }

    // A red line's history editor lists its suggestions first (history,
    // description, confidence, rule); Ctrl+Enter takes the first, in the
    // editor or on the grid, the line is saved and turns black. A line
    // without a suggestion gets no list and the key changes nothing.
    void suggestionTakenWithOneKey_data()
    {
        QTest::addColumn<bool>("inEditor");
        QTest::addRow("in the editor") << true;
        QTest::addRow("on the grid") << false;
    }
    // Three lines: a mapped debit, a credit from a payer with suggestions, and a credit whose text
    // has none. Ctrl+Return is a window shortcut, so the review is made active first. In the
    // editor, Down picks the first suggestion and writes it in. On the grid, Escape first closes
    // the editor and the list. Either way Ctrl+Return saves the first suggestion: the payer's text
    // is gone, the line is black and stays current, and the unrelated line stays red.
    void suggestionTakenWithOneKey()
    {
        QFETCH(bool, inEditor);
        const QString payer = QStringLiteral("PIX RECEBIDO JOAO SILVA");
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 700, 'C', payer, QStringLiteral("5")),
                                   cnabLine(kDay1, 800, 'C', QStringLiteral("ZZQW KLMN"), QStringLiteral("6"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                // The key is the window's shortcut: the window is the active
                // one (offscreen windows are not activated by themselves).
                QApplication::setActiveWindow(r);
                QVERIFY(QTest::qWaitForWindowActive(r));
                QVERIFY(isRed(r, payer));
                QVERIFY(!r->Panel_Sugestoes->isVisible());

                // Nothing alike: no list, and the key leaves the line as it is.
                QLineEdit *editor = openEditor(r, QStringLiteral("ZZQW KLMN"));
                QVERIFY(editor);
                QVERIFY(!r->Panel_Sugestoes->isVisible());
                // With no suggestions, Ctrl+Return leaves the line red. Escape then closes its
                // editor before the next one opens.
                QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
                QVERIFY(isRed(r, QStringLiteral("ZZQW KLMN")));
                QTest::keyClick(editor, Qt::Key_Escape);

                editor = openEditor(r, payer);
                QVERIFY(editor);
                QVERIFY(r->Panel_Sugestoes->isVisible());
                // Right under the cell being edited.
                QCOMPARE(r->Panel_Sugestoes->geometry().top(),
                         r->View_Inconsistencia->visualRect(r->View_Inconsistencia->currentIndex()).bottom() + 1);
                const QStringList first = listedRow(r, 0);
                QCOMPARE(first.value(0), QStringLiteral("2"));
                QCOMPARE(first.value(1), QStringLiteral("PIX RECEBIDO"));
                // The confidence reads like "75%". Dropping the percent sign leaves the number,
                // which must be at least 60.
                QVERIFY2(first.value(2).endsWith(u'%') && first.value(2).chopped(1).toInt() >= 60,
                         qPrintable(first.value(2)));
                QCOMPARE(first.value(3), QStringLiteral("PIX RECEBIDO"));
                // A suggestion is only for a line's own type: no debit history.
                for (int i = 0; i < r->List_Sugestoes->topLevelItemCount(); ++i)
                    QVERIFY(listedRow(r, i).value(0) != QStringLiteral("3"));
                if (inEditor) {
                    // Down chooses in the list and writes the choice into the editor.
                    QTest::keyClick(editor, Qt::Key_Down);
                    QCOMPARE(r->List_Sugestoes->currentItem(), r->List_Sugestoes->topLevelItem(0));
                    QCOMPARE(editor->text(), QStringLiteral("PIX RECEBIDO"));
                    QVERIFY(editor->isVisible());
                } else {
                    QTest::keyClick(editor, Qt::Key_Escape);
                    QTRY_VERIFY(!r->Panel_Sugestoes->isVisible());
                    QVERIFY(r->View_Inconsistencia->hasFocus());
                }
                QTest::keyClick(inEditor ? static_cast<QWidget *>(editor) : r->View_Inconsistencia, Qt::Key_Return,
                                Qt::ControlModifier);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                QVERIFY(!r->Panel_Sugestoes->isVisible());
                QCOMPARE(rowOf(r, payer), -1);
                QVERIFY(rowOf(r, QStringLiteral("PIX RECEBIDO")) >= 0);
                QVERIFY(!isRed(r, QStringLiteral("PIX RECEBIDO")));
                QVERIFY(isRed(r, QStringLiteral("ZZQW KLMN")));
                // The saved line stays the current one.
                QCOMPARE(r->View_Inconsistencia->currentIndex().row(), rowOf(r, QStringLiteral("PIX RECEBIDO")));
            });
        });
        // Only the saved line was written to the staging table; the other red line was not.
        QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                              "WHERE HISTORICO = 'PIX RECEBIDO'")),
                 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A suggestion chosen with the mouse, then remembered as a begins-with
    // rule: the beginning is proposed from the text, the count of lines it
    // covers follows the typing, a beginning that is not the line's is
    // refused, and the rule maps the file's other payers and the next file's.
    void familyRuleFromTheReview()
    {
        // All three payers begin with "PIX RECEBIDO". A mouse click on the first suggestion fills
        // the editor, and Return makes it the pending correction.
        const QStringList payers = {QStringLiteral("PIX RECEBIDO JOAO SILVA"),
                                    QStringLiteral("PIX RECEBIDO MARIA SOUZA"),
                                    QStringLiteral("PIX RECEBIDO ANA COSTA")};
        const QString path = file({cnabLine(kDay1, 700, 'C', payers.at(0), QStringLiteral("5")),
                                   cnabLine(kDay1, 800, 'C', payers.at(1), QStringLiteral("6")),
                                   cnabLine(kDay1, 900, 'C', payers.at(2), QStringLiteral("7"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QApplication::setActiveWindow(r);
                QVERIFY(QTest::qWaitForWindowActive(r));
                QLineEdit *editor = openEditor(r, payers.at(0));
                QVERIFY(editor);
                QVERIFY(r->Panel_Sugestoes->isVisible());
                QTreeWidget *list = r->List_Sugestoes;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(0)).center());
                // The click leaves the editor open, with the suggestion's text.
                QVERIFY(editor->isVisible() && editor->hasFocus());
                QCOMPARE(editor->text(), QStringLiteral("PIX RECEBIDO"));
                QTest::keyClick(editor, Qt::Key_Return);
                QTRY_COMPARE(r->Q_MovimentoExtrato->changedHistory(), QStringLiteral("PIX RECEBIDO"));

                QCheckBox *box = r->chkLembrarCorrespondencia;
                QVERIFY(box->isVisible());
                QVERIFY(!r->RB_ComecaCom->isVisible());
                // Checking the box shows the choice, with exact text selected, covering 1 line.
                // "Begins with" enables the beginning box, prefilled "PIX RECEBIDO", which covers
                // all 3 lines.
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QVERIFY(r->RB_TextoIgual->isVisible() && r->RB_TextoIgual->isChecked());
                QVERIFY(r->Lbl_LinhasCobertas->text().startsWith(QStringLiteral("cobre 1 linha(s)")));
                QVERIFY(!r->Edit_ComecaCom->isEnabled());
                QTest::mouseClick(r->RB_ComecaCom, Qt::LeftButton, {}, QPoint(6, r->RB_ComecaCom->height() / 2));
                QVERIFY(r->RB_ComecaCom->isChecked());
                QVERIFY(r->Edit_ComecaCom->isEnabled());
                QCOMPARE(r->Edit_ComecaCom->text(), QStringLiteral("PIX RECEBIDO"));
                QVERIFY(r->Lbl_LinhasCobertas->text().startsWith(QStringLiteral("cobre 3 linha(s)")));
                QTest::mouseClick(r->Edit_ComecaCom, Qt::LeftButton);
                QTest::keyClick(r->Edit_ComecaCom, Qt::Key_End);
                // "PIX RECEBIDO M" matches only "PIX RECEBIDO MARIA SOUZA", so 1 line. It is not
                // the edited line's beginning, so "Alterar" refuses it. Two Backspaces restore
                // "PIX RECEBIDO" and its 3 lines.
                QTest::keyClicks(r->Edit_ComecaCom, QStringLiteral(" M"));
                QVERIFY(r->Lbl_LinhasCobertas->text().startsWith(QStringLiteral("cobre 1 linha(s)")));
                // Not this line's beginning: refused, nothing written, still pending.
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QCOMPARE(messages->texts().last(),
                         QStringLiteral("\"PIX RECEBIDO M\" não é o começo do histórico \"PIX RECEBIDO JOAO SILVA\" "
                                        "desta linha. Nada foi gravado."));
                QCOMPARE(r->Q_MovimentoExtrato->changedHistory(), QStringLiteral("PIX RECEBIDO"));
                QTest::keyClick(r->Edit_ComecaCom, Qt::Key_Backspace);
                QTest::keyClick(r->Edit_ComecaCom, Qt::Key_Backspace);
                QVERIFY(r->Lbl_LinhasCobertas->text().startsWith(QStringLiteral("cobre 3 linha(s)")));
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                for (const QString &p : payers.mid(1))
                    QVERIFY2(!isRed(r, p), qPrintable(p));
                QVERIFY(r->B_Grava->isEnabled());
                QVERIFY(!r->RB_ComecaCom->isVisible());
            });
        });
        // The rule is stored with `FORMA_BUSCA_HIST_BANCARIO` = 1 and `CODIGO_HISTORICO_BANCARIO`
        // = 2, the code of the chosen suggestion.
        QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                              "WHERE CODIGO_BANCO = 237 AND HISTORICO_CORRESPONDENTE = 'PIX RECEBIDO' "
                                              "AND FORMA_BUSCA_HIST_BANCARIO = 1 AND CODIGO_HISTORICO_BANCARIO = 2")),
                 1);

        // A new payer on another day needs no correction, because the begins-with rule maps it.
        const QString next = writeFile(
            dir, QStringLiteral("proximo.ret"),
            cnabFile(Cnab::Bank237,
                     {cnabLine(kDay2, 500, 'C', QStringLiteral("PIX RECEBIDO CARLOS LIMA"), QStringLiteral("8"))}));
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, next, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(r->B_Grava->isEnabled());
                QVERIFY(!isRed(r, QStringLiteral("PIX RECEBIDO CARLOS LIMA")));
            });
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // Without the insert permission the box is refused with its message and
    // nothing is written; unchecked, the same correction is saved alone.
    void rememberWithoutInsertPermission()
    {
        // `NO_INSERT` = 1 forbids writing the rule. With the box checked, "Alterar" refuses and
        // writes nothing: the staging line still reads "SERVICO XYZ", and the correction and the
        // box stay as they were. Unchecked, the same correction is saved without a rule.
        conn().execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                      "SELECT DB_USER(), 1, 0, 0 FROM DUAL"));
        const QString path = file({cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QCheckBox *box = r->chkLembrarCorrespondencia;
                editHistory(r, QStringLiteral("SERVICO XYZ"), QStringLiteral("pix recebido"));
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QCOMPARE(messages->texts().last(),
                         QStringLiteral("Você não tem permissão para incluir a correspondência do histórico "
                                        "\"SERVICO XYZ\". Nada foi gravado."));
                QVERIFY(!r->B_Grava->isEnabled());
                QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                      "WHERE HISTORICO = 'SERVICO XYZ'")),
                         1);
                // The correction is still pending and the box still on.
                QCOMPARE(r->Q_MovimentoExtrato->changedHistory(), QStringLiteral("pix recebido"));
                QVERIFY(box->isVisible() && box->isChecked());

                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
                QVERIFY(r->B_Grava->isEnabled());
            });
        });
        QCOMPARE(ruleCount(QStringLiteral("SERVICO XYZ")), 0);
    }

    // The database refuses the second day's statement: the failure is shown
    // in a plain box, the review stays open with nothing stored, and once the
    // cause is gone the same review commits all three days.
    void failureOnTheSecondDayLeavesNothing()
    {
        // Each backend gets its own trigger that rejects statements dated 11 January 2023, the
        // second day of the file. It is committed if the connection had a transaction open. The
        // first "&Grava" must leave no statement and no item and keep the review open. The refusal
        // is a plain box. After the trigger is dropped, the same review commits three statements
        // with one item each.
        const bool postgres = db->backend() == data::Backend::Postgres;
        if (postgres) {
            conn().execute(QStringLiteral(
                "CREATE FUNCTION orvik_fin.tg_dia_bloqueado() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                "BEGIN\n"
                "  IF NEW.data_movimento = DATE '2023-01-11' THEN RAISE EXCEPTION 'dia bloqueado para teste'; END IF;\n"
                "  RETURN NEW;\n"
                "END $$"));
            conn().execute(
                QStringLiteral("CREATE TRIGGER tg_dia_bloqueado BEFORE INSERT ON orvik_fin.extrato_bancario\n"
                               "FOR EACH ROW EXECUTE FUNCTION orvik_fin.tg_dia_bloqueado()"));
        } else {
            conn().execute(
                QStringLiteral("CREATE TRIGGER ORVIK_FIN.TG_DIA_BLOQUEADO BEFORE INSERT ON EXTRATO_BANCARIO\n"
                               "WHEN NEW.DATA_MOVIMENTO = '2023-01-11'\n"
                               "BEGIN SELECT RAISE(ABORT, 'dia bloqueado para teste'); END"));
        }
        if (conn().inTransaction())
            conn().commit();
        const qint64 itemsBefore =
            count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM"));
        const QString path =
            file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                  cnabLine(kDay2, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2")),
                  cnabLine(kDay3, 12345, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("4"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                click(r->ToolBar1, r->B_Grava);
                QVERIFY(r->isVisible());
                QVERIFY(r->B_Grava->isEnabled());
                const QString failure = messages->texts().last();
                QVERIFY2(failure.startsWith(QStringLiteral("Processo Cancelado!\n")), qPrintable(failure));
                QVERIFY2(failure.contains(QStringLiteral("dia bloqueado para teste")), qPrintable(failure));
                QCOMPARE(messages->messages().last().kind, widgets::MessageKind::Plain);
                QCOMPARE(statements(), 0);
                QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM")),
                         itemsBefore);

                // The trigger is dropped while the review is still open, so the second "&Grava"
                // runs in the same review.
                conn().execute(postgres ? QStringLiteral("DROP TRIGGER tg_dia_bloqueado ON orvik_fin.extrato_bancario")
                                        : QStringLiteral("DROP TRIGGER ORVIK_FIN.TG_DIA_BLOQUEADO"));
                click(r->ToolBar1, r->B_Grava);
                QVERIFY(!r->isVisible());
            });
        });
        QCOMPARE(messages->texts().last(), QStringLiteral("Arquivo Importado com Sucesso! "));
        QCOMPARE(statements(), 3);
        QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM")),
                 itemsBefore + 3);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // The database refuses the corrected text: the error window tells why,
    // the line is back in edit mode with the typed text, and another text
    // saves.
    void failedCorrectionSaveKeepsTheLineInEditMode()
    {
        // A trigger rejects updates of the staging history to "RECUSADO", the uppercase form the
        // typed "recusado" is stored in. The refused save is reported once through the error hook.
        // It reopens the editor on the same red row with the typed text, and the staging line
        // keeps its original text. A second text then saves without a further error.
        if (db->backend() == data::Backend::Postgres) {
            conn().execute(QStringLiteral(
                "CREATE FUNCTION orvik_fin.tg_historico_recusado() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                "BEGIN\n"
                "  IF NEW.historico = 'RECUSADO' THEN RAISE EXCEPTION 'historico recusado para teste'; END IF;\n"
                "  RETURN NEW;\n"
                "END $$"));
            conn().execute(QStringLiteral(
                "CREATE TRIGGER tg_historico_recusado BEFORE UPDATE ON orvik_fin.temp_extrato_bancario_dados\n"
                "FOR EACH ROW EXECUTE FUNCTION orvik_fin.tg_historico_recusado()"));
        } else {
            conn().execute(
                QStringLiteral("CREATE TEMP TRIGGER TG_HISTORICO_RECUSADO BEFORE UPDATE ON TEMP_EXTRATO_BANCARIO\n"
                               "WHEN NEW.HISTORICO = 'RECUSADO'\n"
                               "BEGIN SELECT RAISE(ABORT, 'historico recusado para teste'); END"));
        }
        if (conn().inTransaction())
            conn().commit();
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                int red = -1;
                for (int row = 0; row < r->Q_MovimentoExtrato->rowCount(); ++row)
                    if (colour(r, row) == QColor(Qt::red))
                        red = row;
                QVERIFY(red >= 0);
                const QModelIndex cell = r->Q_MovimentoExtrato->index(red, 0);
                r->View_Inconsistencia->setFocus();
                r->View_Inconsistencia->setCurrentIndex(cell);
                QTest::keyClick(r->View_Inconsistencia, Qt::Key_F2);
                QLineEdit *editor = cellEditor(r);
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("recusado"));
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);

                QCOMPARE(errors.size(), 1);
                QVERIFY2(errors.first().contains(QStringLiteral("historico recusado para teste")),
                         qPrintable(errors.first()));
                editor = cellEditor(r);
                QVERIFY(editor);
                QCOMPARE(editor->text(), QStringLiteral("recusado"));
                QCOMPARE(r->View_Inconsistencia->currentIndex().row(), red);
                QCOMPARE(colour(r, red), QColor(Qt::red));
                QVERIFY(!r->B_Grava->isEnabled());
                QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                      "WHERE HISTORICO = 'SERVICO XYZ'")),
                         1);

                // The user types another text in the same editor and saves.
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("pix recebido"));
                QTest::keyClick(editor, Qt::Key_Return);
                QTest::mouseClick(r->btnAlterar, Qt::LeftButton);
                QCOMPARE(errors.size(), 1);
                QVERIFY(r->B_Grava->isEnabled());
                QCOMPARE(count(conn(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                      "WHERE HISTORICO = 'PIX RECEBIDO'")),
                         1);
            });
        });
    }

    // "&Inconsistências" shows this import's inconsistencies in the report
    // preview.
    void inconsistencyReportInThePreview()
    {
        const QString path = file({cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                   cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
        QString title;
        QStringList texts;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(r->B_Inconsistencia->isEnabled());
                // The preview's callback is registered before the click. It reads the title, lays
                // out every page of the shown report, collects the page texts, and closes the
                // preview with its own "&Sair".
                testsupport::whenModal<framework::TF_Preview>([&](framework::TF_Preview *preview) {
                    title = preview->windowTitle();
                    if (const report::Report *shown = preview->ppViewer1->report()) {
                        report::Document document(*shown);
                        document.layoutAll();
                        for (int page = 0; page < document.pageCount(); ++page)
                            texts += document.pageTexts(page);
                    }
                    click(preview->ToolBar1->ToolBar1, preview->B_Sair);
                });
                click(r->ToolBar1, r->B_Inconsistencia);
                QVERIFY(r->isVisible());
            });
        });
        QCOMPARE(title, QStringLiteral("Visualização"));
        // The report lists the unmapped "SERVICO XYZ" with its reason and leaves out the mapped
        // "TARIFA BANCARIA" line.
        QVERIFY2(texts.join(u' ').contains(QStringLiteral("Histórico Bancário não configurado no Sistema!")),
                 qPrintable(texts.join(u'\n')));
        QVERIFY2(texts.join(u' ').contains(QStringLiteral("SERVICO XYZ")), qPrintable(texts.join(u'\n')));
        QVERIFY2(!texts.join(u' ').contains(QStringLiteral("TARIFA BANCARIA")), qPrintable(texts.join(u'\n')));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // The state area tells whether the file's lines add up to its own
    // balances; a difference is shown with its figures and blocks nothing.
    void balanceInTheStateArea_data()
    {
        // The file's opening balance is 1.000,00, with a 10,00 debit on the first day and a 100,00
        // credit on the second. Agreeing lines: 1.000,00 + 100,00 − 10,00 = 1.090,00. With the
        // credit line removed, the expected balance is 990,00 against the file's 1.090,00, a
        // difference of 100,00. The file's own totals still read 100,00 and 10,00.
        QTest::addColumn<bool>("lineLost");
        QTest::addColumn<QString>("shown");
        QTest::addRow("balances agree") << false
                                        << QStringLiteral("Saldo confere (conta 1234-5 / 123456-7 em 11/01/2023): "
                                                          "inicial 1.000,00 + créditos 100,00 − débitos 10,00 = "
                                                          "saldo final 1.090,00.");
        QTest::addRow("a credit line lost")
            << true
            << QStringLiteral("Saldo não confere (conta 1234-5 / 123456-7 em 11/01/2023): esperado 990,00 (inicial "
                              "1.000,00 + créditos 0,00 − débitos 10,00), saldo final do arquivo 1.090,00, diferença "
                              "100,00. Totais do arquivo: créditos 100,00, débitos 10,00.");
    }
    void balanceInTheStateArea()
    {
        QFETCH(bool, lineLost);
        QFETCH(QString, shown);
        QByteArray bytes = cnabFile(Cnab::Bank237,
                                    {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                     cnabLine(kDay2, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2"))},
                                    100000);
        if (lineLost) {
            // Removes the fourth record of the file, which the expected text shows to be the
            // 100,00 credit line.
            QList<QByteArray> records = bytes.split('\n');
            records.removeAt(3);
            bytes = records.join('\n');
        }
        const QString path = writeFile(dir, QStringLiteral("saldo.ret"), bytes);
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                QVERIFY(r->Lbl_ConciliacaoSaldo->isVisible());
                QTextDocument text;
                text.setHtml(r->Lbl_ConciliacaoSaldo->text());
                QCOMPARE(text.toPlainText(), shown);
                // A colour of its own, apart from the state line's red and green.
                QVERIFY(r->Lbl_ConciliacaoSaldo->text().contains(lineLost ? QStringLiteral("rgb(200, 100, 0)")
                                                                          : QStringLiteral("rgb(0, 90, 170)")));
                QCOMPARE(r->Lbl_Inconsistencia->text(), QStringLiteral("Extrato Importado com Sucesso!"));
                QVERIFY(r->B_Grava->isEnabled());
                click(r->ToolBar1, r->B_Grava);
            });
        });
        // With the credit line gone only the first day remains, so one statement instead of two.
        // The difference did not block "&Grava".
        QCOMPARE(statements(), lineLost ? 1 : 2);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // OK compares the chosen layout with the file's first bytes and asks
    // when they plainly disagree.
    void layoutQuestion_data()
    {
        // `chosen` and `layoutAfter` are layout indexes: 0 Febraban, 1 OFX, 2 TXT. A guessed
        // layout is asked with Yes, No and Cancel. Yes switches to it, No reads the file as
        // chosen, Cancel reads nothing. Content matching none of the three is asked with Yes and
        // No only. Yes reads it anyway, and on both such rows the read ends in the structure
        // refusal.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("layoutAfter");
        QTest::addColumn<bool>("reviewed");
        QTest::addColumn<QString>("refusal");

        const QByteArray cnab = cnabFile(
            Cnab::Bank237, {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
        const QByteArray ofx = ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                                       {{QStringLiteral("DEBIT"),
                                         kDay1,
                                         QStringLiteral("-10.00"),
                                         QStringLiteral("F1"),
                                         {},
                                         QStringLiteral("TARIFA BANCARIA")}});
        const QByteArray neither("Extrato de janeiro\r\nconta 123456-7\r\n");
        const QString asOfx = QStringLiteral("Este arquivo parece ser OFX. Importar como OFX?");
        const QString asCnab =
            QStringLiteral("Este arquivo parece ser Padrão Febraban. Importar como Padrão Febraban?");
        const QString none = QStringLiteral(
            "O conteúdo deste arquivo não parece ser de nenhum dos leiautes (Padrão Febraban, OFX, TXT). O leiaute "
            "escolhido é Padrão Febraban.\nPrimeira linha: \"Extrato de janeiro\"\nImportar como Padrão Febraban "
            "mesmo assim?");
        const QString structure = QStringLiteral("Estrutura do arquivo inválida!");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        const int cancel = QMessageBox::Cancel;

        QTest::addRow("same layout: no question") << 0 << cnab << yes << QString() << 0 << true << QString();
        QTest::addRow("ofx chosen as febraban, yes") << 0 << ofx << yes << asOfx << 1 << true << QString();
        QTest::addRow("ofx chosen as febraban, no") << 0 << ofx << no << asOfx << 0 << false << structure;
        QTest::addRow("ofx chosen as febraban, cancel") << 0 << ofx << cancel << asOfx << 0 << false << QString();
        QTest::addRow("cnab chosen as txt, yes") << 2 << cnab << yes << asCnab << 0 << true << QString();
        QTest::addRow("none of the three, yes") << 0 << neither << yes << none << 0 << false << structure;
        QTest::addRow("none of the three, no") << 0 << neither << no << none << 0 << false << QString();
    }
    void layoutQuestion()
    {
        QFETCH(int, chosen);
        QFETCH(QByteArray, content);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(int, layoutAfter);
        QFETCH(bool, reviewed);
        QFETCH(QString, refusal);

        const QString path = writeFile(dir, QStringLiteral("leiaute.ret"), content);
        bool reviewOpened = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            clickRadio(d->RadioGroup1, chosen);
            messages->answerNext(QMessageBox::StandardButton(answer));
            if (reviewed)
                ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *) { reviewOpened = true; });
            else
                ok(d, path);
            QCOMPARE(d->layoutIndex(), layoutAfter);
            QCOMPARE(d->B_LayoutTXT->isVisible(), layoutAfter == 2);
            QStringList expected;
            if (!asked.isEmpty())
                expected << asked;
            if (!refusal.isEmpty())
                expected << refusal;
            QCOMPARE(messages->texts(), expected);
            if (!asked.isEmpty())
                QCOMPARE(messages->messages().first().buttons,
                         asked.startsWith(QStringLiteral("Este arquivo parece"))
                             ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                             : QMessageBox::Yes | QMessageBox::No);
            // Cancel and No before reading leave no import behind.
            QCOMPARE(d->session() != nullptr, reviewed || !refusal.isEmpty());
            if (d->session())
                QCOMPARE(int(d->session()->layout()), layoutAfter);
        });
        QCOMPARE(reviewOpened, reviewed);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A file of another account of the company: before reading, the real
    // question offers the file's account with Sim as Enter's button. Sim:
    // the review and the commit are that account's, and the list keeps
    // showing its own account. Não: the chosen account, as before (the
    // checks name the difference).
    void fileOfAnotherAccount_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addRow("Enter: the file's account") << true;
        QTest::addRow("Não: the chosen account") << false;
    }
    // The file is an other-banks file of account 1. An empty message handler makes its question a
    // real box. The box is read, and the handler is dropped inside the callback, so later messages
    // are recorded again. Enter answers with the default Yes. Yes moves the review, the commit and
    // the import record to account 1. No keeps account 2, whose review has "&Grava" disabled.
    // Either way no statement reaches account 2, and the list keeps its account and rows.
    void fileOfAnotherAccount()
    {
        QFETCH(bool, yes);
        const QByteArray bytes = cnabFile(
            Cnab::OtherBanks, {bbLine(kDay1, 2500, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("1"))});
        const QString path = writeFile(dir, QStringLiteral("bb.ret"), bytes);
        const QString ofAccountOne =
            QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = 1");
        const qint64 bbBefore = count(conn(), ofAccountOne);
        const int listed = listWindow->MainTable->recordCount();

        // The question is a real message box; the messages after it are
        // recorded again.
        std::optional<widgets::ScopedMessageHandler> realBoxes(std::in_place, widgets::MessageHandler{});
        QString asked;
        QMessageBox::StandardButton enterButton = QMessageBox::NoButton;
        QMessageBox::StandardButtons buttons;
        testsupport::whenModal<QMessageBox>([&](QMessageBox *box) {
            asked = box->text();
            buttons = box->standardButtons();
            enterButton = box->standardButton(box->defaultButton());
            realBoxes.reset();
            if (yes)
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        bool reviewed = false;
        runImport([&](TF_ExtratoBancarioImportar *d) {
            ok(d, path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                reviewed = true;
                QCOMPARE(r->Lbl_Conta->text(), yes ? QStringLiteral("45678-9") : QStringLiteral("123456-7"));
                QCOMPARE(r->Lbl_Banco->text(), yes ? QStringLiteral("1") : QStringLiteral("237"));
                QCOMPARE(r->Lbl_Agencia->text(), yes ? QStringLiteral("3064") : QStringLiteral("1234"));
                // The account number is compared as a double: 1 for the file's account, 2 for the
                // chosen one.
                QCOMPARE(d->Sequencial_Conta_Corrente, yes ? 1.0 : 2.0);
                QCOMPARE(r->B_Grava->isEnabled(), yes);
                if (yes)
                    click(r->ToolBar1, r->B_Grava);
            });
        });
        QVERIFY(reviewed);
        QCOMPARE(asked, QStringLiteral("O arquivo é da conta 3064-3 / 45678-9 (BB Conta Movimento). "
                                       "Importar nessa conta?"));
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(enterButton, QMessageBox::Yes);
        // Account 1 gains one statement on Yes and none on No.
        QCOMPARE(count(conn(), ofAccountOne), bbBefore + (yes ? 1 : 0));
        QCOMPARE(statements(), 0);
        if (yes) {
            QCOMPARE(messages->texts().last(), QStringLiteral("Arquivo Importado com Sucesso! "));
            QVERIFY(import::findImportedFile(conn(), kAccountBB, import::fileSha256(bytes)));
        }
        // The list still shows its account, with none of the other's rows.
        QCOMPARE(listWindow->L_Banco->text(), QStringLiteral("237"));
        QCOMPARE(listWindow->MainTable->recordCount(), listed);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

// Creates the application and runs every private slot as a test, with `init` and `cleanup` around
// each.
QTEST_MAIN(TestImportWindows)
#include "tst_importwindows.moc"
