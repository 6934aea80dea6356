// The print base and the export window, driven with clicks and keys on both
// backends: a click while another one runs is ignored, a failing handler
// clears the guard before the error window; the export window's empty-path
// message, the spreadsheet written and offered for viewing (and the warning
// when nothing opens it), the PDF path rule and overwrite question, and the
// formats offered by what the caller gave.
#include "framework/C_Print_Form5.h"
#include "framework/PrintableReport.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/OpenDocument.h"
#include "support/TestDatabase.h"
#include "support/XlsxContents.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// A report that writes a small file as its PDF and records its previews.
class StandInReport : public PrintableReport
{
public:
    // previews records the parent each preview was given. pdfs records each path written. fail
    // makes printToPdf throw before it touches the file.
    QList<QWidget *> previews;
    QStringList pdfs;
    bool fail = false;

    void preview(QWidget *parent) override { previews << parent; }
    // Writes a fixed marker, so a test can tell a newly written file from an old one by its bytes.
    // It throws when fail is set or when the path cannot be opened.
    void printToPdf(const QString &path) override
    {
        if (fail)
            throw std::runtime_error("falha do relatório");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write");
        file.write("%PDF-1.4 stand-in");
        pdfs << path;
    }
};

// A print window whose handlers run what the test gives them.
class PrintWindow : public TF_Print_Form5
{
public:
    // Hooks run after the base handler. An empty hook is skipped, so a window without hooks
    // behaves like the base.
    std::function<void(QObject *)> onPreview, onPrint;

protected:
    void B_VisualizaClick(QObject *sender) override
    {
        // The base handler runs first, then the hook. secondClickIgnored relies on BotaoClicado
        // still being set while this wrapped click runs.
        TF_Print_Form5::B_VisualizaClick(sender);
        if (onPreview)
            onPreview(sender);
    }
    void B_ImprimeClick(QObject *sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        if (onPrint)
            onPrint(sender);
    }
};

// Clicks the tool button the toolbar made for the action, so the click goes through the real
// button rather than QAction::trigger. QVERIFY returns from the enclosing function on failure,
// which is why this helper returns void.
void clickStrip(TF_Global_Form5 &window, QAction *button)
{
    QWidget *widget = window.Panel_ToolBar->ToolBar1->widgetForAction(button);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// activateWindow comes before the wait so keyboard focus can land in the window. Returning bool
// lets callers wrap the call in QVERIFY.
bool showAndWait(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be read yields empty bytes, which differ from both the written marker and
    // 'old'.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Message texts the export window is expected to show, compared exactly. They are kept as UTF-8
// and converted with fromUtf8 at each comparison.
const char *const kEmptyPath = "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";
const char *const kDone = "Exportação concluída! \nDeseja visualizar a planilha?";
const char *const kCannotOpen = "Não foi possível iniciar o Microsoft Excel ou o "
                                "OpenOffice.\nVerifique se algum destes softwares estão instalado!";
const char *const kWriteError = "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o "
                                "programa: Office ou OpenOffice.";
const char *const kExists = "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
const char *const kPdfDone = "Relatório exportado com sucesso";

} // namespace

class TestPrintExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    std::unique_ptr<data::Query> query;
    std::unique_ptr<QTemporaryDir> folder;
    // init assigns a fresh StandInReport, so previews, pdfs and fail start empty in each test.
    StandInReport report;
    QStringList errors;
    std::unique_ptr<widgets::ScopedErrorHandler> errorHandler;
    QStringList opened;
    // The opener lambda reads this at call time, so a data row can set it after init and before
    // the export runs.
    bool openerStarts = true;
    std::unique_ptr<widgets::ScopedDocumentOpener> opener;

    // Paths inside the temporary folder, which is removed together with the files in it.
    QString path(const QString &name) const { return folder->filePath(name); }

    // An export window on the query and the stand-in report, shown, with
    // `typed` typed into the path box.
    std::unique_ptr<TF_RelatorioExportar> exportWindow(const QString &typed)
    {
        auto window = std::make_unique<TF_RelatorioExportar>();
        window->setSources(query.get(), &report);
        // setSources comes before showing, so the format list is filled by then. A window that
        // never becomes active yields nullptr, which callers check with QVERIFY.
        if (!showAndWait(*window))
            return nullptr;
        // The click focuses the path box so keyClicks lands there. An empty typed string leaves
        // the box empty.
        QTest::mouseClick(window->caminho, Qt::LeftButton);
        QTest::keyClicks(window->caminho, typed);
        return window;
    }

    void choosePdf(TF_RelatorioExportar &window)
    {
        window.cxComboFormaExportar->setFocus();
        // Down from the first entry selects the second one. With both sources given, the list is
        // the spreadsheet format followed by PDF, so this picks PDF.
        QTest::keyClick(window.cxComboFormaExportar, Qt::Key_Down);
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE T_EXP (ID INTEGER, NOME VARCHAR(40), DIA DATE)"));
        // Two rows, the second with a NULL date, so the export meets a null cell. The first row's
        // date is bound as a parameter.
        c.execute(QStringLiteral("INSERT INTO T_EXP (ID, NOME, DIA) VALUES (1, 'Alfa', :DIA), (2, 'Beta', NULL)"),
                  {{QStringLiteral("DIA"), QDate(2024, 3, 1)}});
        query = std::make_unique<data::Query>(
            c, QStringList{QStringLiteral("SELECT ID, NOME, DIA FROM T_EXP ORDER BY ID")});
        query->open();
        folder = std::make_unique<QTemporaryDir>();
        report = StandInReport();
        errors.clear();
        // Every error reaching the error window is stored as text. Tests compare errors with what
        // they expect, or check that it stays empty.
        errorHandler = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        opened.clear();
        openerStarts = true;
        // Records each path the export asks to open and reports success or failure according to
        // openerStarts.
        opener = std::make_unique<widgets::ScopedDocumentOpener>([this](const QString &file) {
            opened << file;
            return openerStarts;
        });
    }
    void cleanup()
    {
        // Torn down handlers first, then the query before the folder and before the database its
        // connection came from.
        opener.reset();
        errorHandler.reset();
        query.reset();
        folder.reset();
        db.reset();
    }

    void printBaseLooks()
    {
        PrintWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Relatorio"));
        QVERIFY(window.B_Visualiza->isVisible());
        QVERIFY(window.B_Imprime->isVisible());
        // Exportar and Envia start hidden, and BotaoClicado starts false on a fresh window.
        QVERIFY(!window.B_Exportar->isVisible());
        QVERIFY(!window.B_Envia->isVisible());
        QCOMPARE(window.B_Visualiza->text(), QStringLiteral("&Visualiza"));
        QCOMPARE(window.B_Visualiza->toolTip(), QStringLiteral("Exibir o relatório em vídeo"));
        QCOMPARE(window.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
        QCOMPARE(window.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
        QVERIFY(!window.BotaoClicado);
    }

    // A fixed dialog with the system menu only: title, menu and close, no
    // minimise or maximise, whatever the window manager's defaults; shown,
    // it keeps the size it was given.
    void printWindowIsAFixedDialog()
    {
        PrintWindow window;
        window.resize(360, 170);
        const Qt::WindowFlags flags = window.windowFlags();
        // WindowType_Mask keeps only the window-type bits and drops the hints, so the type must be
        // exactly Dialog.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        for (Qt::WindowType hint :
             {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
            QVERIFY2(flags.testFlag(hint), qPrintable(QString::number(hint, 16)));
        for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                    Qt::WindowContextHelpButtonHint, Qt::WindowStaysOnTopHint})
            QVERIFY2(!flags.testFlag(hint), qPrintable(QString::number(hint, 16)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Equal minimum and maximum sizes mean a fixed size. The requested 360x170 is kept unless
        // the layout's minimum size hint is larger, hence expandedTo.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(window.size(), QSize(360, 170).expandedTo(window.minimumSizeHint()));
    }

    // A click on either button while a wrapped click runs does nothing; the
    // sender tells the buttons apart; afterwards a click runs again.
    void secondClickIgnored()
    {
        PrintWindow window;
        QVERIFY(showAndWait(window));
        QList<QObject *> previewed, printed;
        bool guardUp = false;
        window.onPrint = [&](QObject *sender) { printed << sender; };
        // The nested clicks happen inside the first handler while the guard is up. The test
        // expects both to be dropped, including the one on the other button.
        window.onPreview = [&](QObject *sender) {
            previewed << sender;
            if (previewed.size() == 1) {
                guardUp = window.BotaoClicado;
                clickStrip(window, window.B_Visualiza); // while the first still runs
                clickStrip(window, window.B_Imprime);
            }
        };
        clickStrip(window, window.B_Visualiza);
        QCOMPARE(previewed, QList<QObject *>{window.B_Visualiza});
        QVERIFY(printed.isEmpty());
        QVERIFY(guardUp);
        QVERIFY(!window.BotaoClicado);

        // Once the first click has ended, a print click and a preview click both run. printed
        // holds B_Imprime and previewed grows to 2.
        clickStrip(window, window.B_Imprime);
        clickStrip(window, window.B_Visualiza);
        QCOMPARE(printed, QList<QObject *>{window.B_Imprime});
        QCOMPARE(previewed.size(), 2);
    }

    // A failing handler: the guard is down when the error window gets the
    // error, and the next click runs.
    void failureClearsTheGuard()
    {
        PrintWindow window;
        QVERIFY(showAndWait(window));
        bool guardAtError = true;
        errorHandler.reset(); // the fixture's handler goes first
        // This handler reads BotaoClicado at the moment the error is reported. That shows the
        // guard was cleared before the error window got the error.
        errorHandler = std::make_unique<widgets::ScopedErrorHandler>([&](std::exception_ptr e) {
            guardAtError = window.BotaoClicado;
            errors << widgets::errorText(e);
        });
        int runs = 0;
        window.onPrint = [&](QObject *) {
            // Only the first run throws, so the second click shows that a fresh click runs after a
            // failure.
            if (++runs == 1)
                throw std::runtime_error("impressora indisponível");
        };
        clickStrip(window, window.B_Imprime);
        QCOMPARE(errors, QStringList{QStringLiteral("impressora indisponível")});
        QVERIFY(!guardAtError);
        clickStrip(window, window.B_Imprime);
        QCOMPARE(runs, 2);
    }

    // The value being typed is committed (its edit loses the focus) before
    // the handler runs.
    void clickCommitsTheTypedValue()
    {
        PrintWindow window;
        // The edit sits in clientArea under a layout, which gives it a size so it can be clicked.
        auto *edit = new QLineEdit(window.clientArea());
        (new QVBoxLayout(window.clientArea()))->addWidget(edit);
        QVERIFY(showAndWait(window));
        QStringList order;
        // editingFinished fires when the line edit loses focus. Recording its text next to the
        // handler's entry shows the order of the two.
        connect(edit, &QLineEdit::editingFinished, &window, [&] { order << "commit:" + edit->text(); });
        window.onPreview = [&](QObject *) { order << "handler"; };
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, "12");
        clickStrip(window, window.B_Visualiza);
        QCOMPARE(order, (QStringList{"commit:12", "handler"}));
    }

    void previewGetsTheReport()
    {
        PrintWindow window;
        // The hook hands the report to Preview. The report records the parent it received, which
        // the test expects to be this window.
        window.onPreview = [&](QObject *sender) { window.Preview(sender, report); };
        QVERIFY(showAndWait(window));
        clickStrip(window, window.B_Visualiza);
        QCOMPARE(report.previews, QList<QWidget *>{&window});
    }

    // exportar_relatorio runs the export window modally with the sources
    // and releases it.
    void exportarRelatorioRunsTheWindow()
    {
        PrintWindow window;
        QPointer<TF_RelatorioExportar> seen;
        QStringList formats;
        // exportar_relatorio blocks in a modal loop, so the checks run from a timer inside it. An
        // early return leaves formats empty, which fails the comparison below.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<TF_RelatorioExportar *>(QApplication::activeModalWidget());
            if (!seen)
                return;
            QCOMPARE(seen->windowTitle(), QStringLiteral("Exportar"));
            QCOMPARE(seen->Q_Registro, query.get());
            QCOMPARE(seen->ppRelatorio, &report);
            for (int i = 0; i < seen->cxComboFormaExportar->count(); ++i)
                formats << seen->cxComboFormaExportar->itemText(i);
            QTest::keyClick(seen, Qt::Key_Escape);
        });
        window.exportar_relatorio(query.get(), &report, 3);
        QCOMPARE(formats, (QStringList{"Excel", "PDF"}));
        // A QPointer clears when its object is deleted. Null here means the window was destroyed
        // after it closed.
        QVERIFY(seen.isNull()); // released
    }

    // "E&xportar", shown by a window that gives a query, opens the export
    // window on it.
    void exportButtonOpensTheWindow()
    {
        // A local subclass whose exportQuery returns a data set. With a query but no report, only
        // the spreadsheet format is expected.
        struct ExportingWindow : PrintWindow
        {
            data::DataSet *source = nullptr;
            data::DataSet *exportQuery() override { return source; }
        } window;
        window.source = query.get();
        // Exportar is hidden by default, so it is shown here to make it clickable.
        window.B_Exportar->setVisible(true);
        QVERIFY(showAndWait(window));
        QStringList formats;
        QTimer::singleShot(0, [&] {
            auto *seen = qobject_cast<TF_RelatorioExportar *>(QApplication::activeModalWidget());
            if (!seen)
                return;
            for (int i = 0; i < seen->cxComboFormaExportar->count(); ++i)
                formats << seen->cxComboFormaExportar->itemText(i);
            // reject closes the modal export window, which lets the click handler return.
            seen->reject();
        });
        clickStrip(window, window.B_Exportar);
        QCOMPARE(formats, QStringList{"Excel"});
    }

    // An empty path: the message, the window stays, the focus in the box.
    void emptyPathAsksForIt()
    {
        // The recorder captures each message's text, title, kind, buttons and parent, and answers
        // with any buttons queued through answerNext.
        widgets::MessageRecorder messages;
        const auto window = exportWindow(QString());
        QVERIFY(window);
        QVERIFY(window->B_Localiza->isVisible());
        QCOMPARE(window->B_Localiza->text(), QStringLiteral("&Salvar"));
        QVERIFY(!window->b_detalhe->isVisible());
        QVERIFY(!window->b_imprime->isVisible());
        QVERIFY(!window->b_grafico->isVisible());
        QCOMPARE(window->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));

        // Saving with an empty path gives one information message. Nothing is written, the window
        // stays open and focus returns to caminho.
        clickStrip(*window, window->B_Localiza);
        QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kEmptyPath)});
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Information);
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::focusWidget(), window->caminho);
        QVERIFY(report.pdfs.isEmpty());
    }

    // The spreadsheet is written, then offered for viewing: No leaves it,
    // Yes opens it, and a file nothing opens ends with the warning.
    void spreadsheetOfferedForViewing_data()
    {
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("warns");
        QTest::addRow("no") << false << true << false << false;
        QTest::addRow("yes") << true << true << true << false;
        QTest::addRow("yes, nothing opens it") << true << false << true << true;
    }
    void spreadsheetOfferedForViewing()
    {
        QFETCH(bool, answerYes);
        QFETCH(bool, starts);
        QFETCH(bool, opens);
        QFETCH(bool, warns);
        // openerStarts and the answer are set before the export. answerNext queues the reply for
        // the next question.
        openerStarts = starts;
        widgets::MessageRecorder messages;
        messages.answerNext(answerYes ? QMessageBox::Yes : QMessageBox::No);
        const QString file = path(QStringLiteral("extrato.xlsx"));
        const auto window = exportWindow(file);
        QVERIFY(window);
        clickStrip(*window, window->B_Localiza);

        // Checking for at least one message first ensures first() below has an entry.
        QVERIFY(messages.messages().size() >= 1);
        const widgets::MessageRequest question = messages.messages().first();
        QCOMPARE(question.text, QString::fromUtf8(kDone));
        QCOMPARE(question.title, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(question.kind, widgets::MessageKind::Confirmation);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // The question's parent is the export window, the one on screen.
        QCOMPARE(question.parent, window.get()); // over the window the user sees
        QCOMPARE(opened, opens ? QStringList{file} : QStringList());
        // A second message, the warning, appears only when the opener reports failure.
        QCOMPARE(messages.messages().size(), warns ? 2 : 1);
        if (warns) {
            const widgets::MessageRequest warning = messages.messages().last();
            QCOMPARE(warning.text, QString::fromUtf8(kCannotOpen));
            QCOMPARE(warning.title, QStringLiteral(".:: Advertência ::."));
            QCOMPARE(warning.kind, widgets::MessageKind::Warning);
        }

        const testsupport::XlsxContents x = testsupport::readXlsx(file);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.sheetNames.first(), QStringLiteral("Relatório"));
        // Three rows: one heading row plus the two data rows. B2 holds NOME from the first row,
        // since the columns run ID, NOME, DIA.
        QCOMPARE(x.lastRow(), 3);
        QCOMPARE(x.cells.value(QStringLiteral("B2")).value, QStringLiteral("Alfa"));
        QVERIFY(window->isVisible());
    }

    // Over an existing file without a question; each export through the
    // same window adds a sheet.
    void spreadsheetOverwritesAndAddsSheets()
    {
        const QString file = path(QStringLiteral("antiga.xlsx"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A file that is not a workbook already sits at the path. The test expects it replaced
            // without the overwrite question.
            old.write("not a workbook");
        }
        widgets::MessageRecorder messages;
        // Two No answers are queued, one for the done question of each of the two exports.
        messages.answerNext(QMessageBox::No);
        messages.answerNext(QMessageBox::No);
        const auto window = exportWindow(file);
        QVERIFY(window);
        clickStrip(*window, window->B_Localiza);
        QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kDone)});
        // The first export leaves two sheets, 'Relatório' and 'Planilha2'. The next export through
        // the same window adds 'Planilha3'.
        QCOMPARE(testsupport::readXlsx(file).sheetNames, (QStringList{"Relatório", "Planilha2"}));
        clickStrip(*window, window->B_Localiza);
        QCOMPARE(testsupport::readXlsx(file).sheetNames, (QStringList{"Relatório", "Planilha2", "Planilha3"}));
        // Only two messages in total: one done question per export and no overwrite question.
        QCOMPARE(messages.texts().size(), 2);
    }

    void spreadsheetThatCannotBeWritten()
    {
        widgets::MessageRecorder messages;
        // The subfolder does not exist, so the spreadsheet cannot be written. The test expects one
        // information message, no error and nothing opened.
        const auto window = exportWindow(path(QStringLiteral("nao/existe.xlsx")));
        QVERIFY(window);
        clickStrip(*window, window->B_Localiza);
        QCOMPARE(messages.texts(), QStringList{QString::fromUtf8(kWriteError)});
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Information);
        QVERIFY(opened.isEmpty());
        QVERIFY(errors.isEmpty());
    }

    // The PDF goes to the typed path plus ".pdf", also when it already ends
    // so; an existing file is replaced only after a Yes.
    void pdfPathAndOverwrite_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("answerYes");
        QTest::addRow("suffix added") << "relatorio"
                                      << "relatorio.pdf" << false << false;
        // The suffix is appended unconditionally, so 'relatorio.pdf' becomes 'relatorio.pdf.pdf'.
        QTest::addRow("suffix added twice") << "relatorio.pdf"
                                            << "relatorio.pdf.pdf" << false << false;
        QTest::addRow("existing, no") << "relatorio"
                                      << "relatorio.pdf" << true << false;
        QTest::addRow("existing, yes") << "relatorio"
                                       << "relatorio.pdf" << true << true;
    }
    void pdfPathAndOverwrite()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(bool, exists);
        QFETCH(bool, answerYes);
        // target is built from the written name, so the existing file is created exactly where the
        // export will write.
        const QString target = path(written);
        if (exists) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        widgets::MessageRecorder messages;
        messages.answerNext(answerYes ? QMessageBox::Yes : QMessageBox::No);
        const auto window = exportWindow(path(typed));
        QVERIFY(window);
        choosePdf(*window);
        QCOMPARE(window->cxComboFormaExportar->currentText(), QStringLiteral("PDF"));
        clickStrip(*window, window->B_Localiza);

        QStringList expected;
        if (exists)
            expected << QString::fromUtf8(kExists);
        // The success message follows only when writing goes ahead, which happens when no file was
        // there or the answer was Yes.
        if (!exists || answerYes)
            expected << QString::fromUtf8(kPdfDone);
        QCOMPARE(messages.texts(), expected);
        if (exists) {
            QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Warning);
            QCOMPARE(messages.messages().first().buttons, QMessageBox::Yes | QMessageBox::No);
        }
        const bool writes = !exists || answerYes;
        QCOMPARE(report.pdfs, writes ? QStringList{target} : QStringList());
        // The bytes show which file remains: the report's marker after writing, or 'old' when No
        // kept it.
        QCOMPARE(contents(target), writes ? QByteArray("%PDF-1.4 stand-in") : QByteArray("old"));
        QVERIFY(errors.isEmpty());
    }

    // A report error reaches the error window; no success message.
    void pdfErrorReachesTheErrorWindow()
    {
        // With fail set, printToPdf throws before opening the target.
        report.fail = true;
        widgets::MessageRecorder messages;
        const auto window = exportWindow(path(QStringLiteral("relatorio")));
        QVERIFY(window);
        choosePdf(*window);
        clickStrip(*window, window->B_Localiza);
        // The exception text reaches the error handler unchanged. No success message is shown, and
        // the window stays open.
        QCOMPARE(errors, QStringList{QStringLiteral("falha do relatório")});
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(window->isVisible());
    }

    // The file button: the chosen name (with "xlsx" when it has no
    // extension) goes into the path box; cancelling keeps the box.
    void fileButtonFillsThePath()
    {
        widgets::FileDialogRecorder files;
        files.answerNext(path(QStringLiteral("saida")));
        // The second answer is an empty string, the result of a cancelled dialog.
        files.answerNext(QString());
        const auto window = exportWindow(QStringLiteral("x"));
        QVERIFY(window);
        QWidget *button = nullptr;
        // b_arquivo is an action, so the test finds the tool button showing it and clicks that
        // with the mouse.
        for (QToolButton *tool : window->findChildren<QToolButton *>()) {
            if (tool->defaultAction() == window->b_arquivo)
                button = tool;
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // 'saida' has no extension, so xlsx is appended and the box gets saida.xlsx.
        QCOMPARE(window->caminho->text(), path(QStringLiteral("saida.xlsx")));
        QCOMPARE(files.requests().first().mode, widgets::FileDialogMode::Save);
        QTest::mouseClick(button, Qt::LeftButton);
        // The cancelled second dialog leaves the box as it was.
        QCOMPARE(window->caminho->text(), path(QStringLiteral("saida.xlsx")));
    }

    // The format list offers what the caller gave; with nothing, "&Salvar"
    // is disabled. A new showing selects the first format again.
    void formatsFollowTheSources()
    {
        TF_RelatorioExportar window;
        const auto items = [&] {
            QStringList list;
            for (int i = 0; i < window.cxComboFormaExportar->count(); ++i)
                list << window.cxComboFormaExportar->itemText(i);
            return list;
        };
        // With no sources the list is empty and the save button is disabled.
        QVERIFY(!window.B_Localiza->isEnabled());
        window.setSources(query.get(), nullptr);
        QCOMPARE(items(), QStringList{"Excel"});
        QVERIFY(window.B_Localiza->isEnabled());
        window.setSources(nullptr, &report);
        QCOMPARE(items(), QStringList{"PDF"});
        window.setSources(query.get(), &report);
        // The second format is selected before showing. Showing must select index 0, the
        // spreadsheet format, again.
        window.cxComboFormaExportar->setCurrentIndex(1);
        QVERIFY(showAndWait(window));
        QCOMPARE(window.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
    }
};

QTEST_MAIN(TestPrintExport)
#include "tst_printexport.moc"
