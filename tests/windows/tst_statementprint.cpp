// Printing from the statement list: the print window's two reports, read
// back from the PDF the print dialog writes (list order after a title sort,
// origin codes, the account digit, the logo), and the guard against a
// second preview.
#include "../host/ModalProbe.h"
#include "../platform/report/PdfProbe.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/data/Query.h"
#include "platform/report/PrintOutput.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"
#include "support/XlsxContents.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioRelatorio.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

using namespace windows;

namespace {

// Clicks the widget the toolbar made for the action, so the press goes through the same button a
// user would press; if the action has no widget on that bar, the failed QVERIFY records the
// failure and returns from this helper only.
void clickStrip(QToolBar *bar, QAction *button)
{
    QWidget *widget = bar->widgetForAction(button);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Builds a 60 by 30 dark blue image and encodes it in memory in the given format, so a test can
// store real picture bytes as the company logo without any file on disk.
QByteArray picture(const char *format)
{
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, format);
    return bytes;
}

// Images placed in a PDF (pdfimages -list has two header lines).
int imageCount(const QString &path)
{
    // Empty lines are dropped before counting, so a PDF with one image gives three lines and a
    // count of 1, and a PDF with none gives 0.
    const QStringList lines =
        pdfprobe::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n', Qt::SkipEmptyParts);
    return int(lines.size()) - 2;
}

} // namespace

// Each test gets a fresh demo database and list window from init(), set to account 45678 with four
// statements, and loses them in cleanup(); the temporary directory and the file counter live as
// long as the test object, across all tests.
class TestStatementPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Owned here because the services handed to the list window return only a raw pointer to it.
    std::unique_ptr<framework::TF_PesquisaGlobal5> lookup;
    std::unique_ptr<TF_ExtratoBancario> w;
    // Filled by errorGuard with the text of every error raised through the error handler; tests
    // require it to be empty after printing or exporting.
    QStringList errors;
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;
    QTemporaryDir dir;
    // Titles of the modal windows seen during the last printPdf call, in the order they opened.
    QStringList modalTitles;

    // Valid only between init() and cleanup(), while db exists.
    data::Connection conn() const { return db->connection(); }

    // Account 45678 over the days of its demo statements.
    void chooseAccount()
    {
        // Twelve days back from the end date keeps the statements from 10 and 7 days ago in range;
        // focus is then moved off the account field and events are processed, so whatever the
        // window does on leaving the field has run before the list is read.
        w->DataInicial->setDate(w->DataFinal->date().addDays(-12));
        w->Edit_Conta->setFocus();
        QTest::keyClicks(w->Edit_Conta, QStringLiteral("45678"));
        w->DataInicial->setFocus();
        QApplication::processEvents();
    }
    // Clicks the header at the middle of the column's section, in both directions;
    // sectionViewportPosition already allows for any horizontal scroll.
    void clickTitle(int column)
    {
        QHeaderView *header = w->DBGrid1->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }
    // Walks MainTable row by row and leaves its cursor on the first statement dated that many days
    // before the end date; if none matches, the test fails.
    void selectStatementDaysAgo(int days)
    {
        const QDate day = w->DataFinal->date().addDays(-days);
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            if (w->MainTable->value(QStringLiteral("DATA_MOVIMENTO")).toDate() == day)
                return;
        }
        QFAIL("statement not listed");
    }
    // Closing and reopening rereads the rows, so changes the test wrote straight to the database
    // show in the list.
    void refresh()
    {
        w->MainTable->close();
        w->MainTable->open();
    }

    // Presses the list's "&Imprime", chooses the report and prints it
    // through the print dialog into a PDF; returns the file's path.
    QString printPdf(bool checkReport)
    {
        // The counter gives every print a new name in the shared directory, for example
        // relatorio1.pdf and then relatorio2.pdf.
        const QString path = dir.filePath(QStringLiteral("relatorio%1.pdf").arg(++printed_));
        // Answers the print dialog as if accepted, with PDF output into path, so nothing goes to a
        // real printer.
        report::ScopedPrintDialogHandler dialog([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        // Runs for each modal opened during the click below; modals that are not the statement
        // print window are left alone.
        ModalProbe probe([&](QWidget *modal) {
            auto *window = qobject_cast<TF_ExtratoBancarioRelatorio *>(modal);
            if (!window)
                return;
            // The print window must carry the list's current account sequence.
            QCOMPARE(window->SequencialContaCorrente, w->Sequencial_Conta_Corrente);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // On the indicator: the button is wider than its text.
            QRadioButton *choice = checkReport ? window->RB_Conferencia : window->RB_Listagem;
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            QVERIFY(choice->isChecked());
            // Printing starts while the print window is still running modally inside the list's
            // click.
            clickStrip(window->Panel_ToolBar->ToolBar1, window->B_Imprime);
        });
        // Returns once the print window has closed, so probe.titles then holds every modal seen.
        clickStrip(w->ToolBar1, w->B_Print);
        modalTitles = probe.titles;
        return path;
    }
    // Shared by printPdf and exportsTheChosenReport, so printed and exported file names never
    // repeat within dir.
    int printed_ = 0;

private slots:
    // Order matters: the database and company come first, the error hook before any window, and
    // the lookup before the services that hand it out.
    void init()
    {
        QVERIFY(dir.isValid());
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        // Company 1 is the one whose logo checkReportLogo changes.
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        lookup = std::make_unique<framework::TF_PesquisaGlobal5>([this] { return conn(); });
        ExtratoBancarioServices services;
        services.pesquisaGlobal5 = [this] { return lookup.get(); };
        // Opens the real statement print window for the list window, which the tests then drive
        // through ModalProbe.
        services.openPrintWindow = [](TF_ExtratoBancario &listWindow) {
            TF_ExtratoBancarioRelatorio::openFor(listWindow);
        };
        w = std::make_unique<TF_ExtratoBancario>(conn(), services);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        chooseAccount();
        // Every test relies on the four demo statements of this account being listed.
        QCOMPARE(w->MainTable->recordCount(), 4);
    }
    // The window goes first, since it uses the lookup and the connection; the database goes last.
    void cleanup()
    {
        w.reset();
        lookup.reset();
        errorGuard.reset();
        db.reset();
    }

    // The list prints the rows as the grid holds them after a title sort,
    // with the stored origin code ("M", "A", nothing for a null origin).
    void listFollowsTheSortAndPrintsOriginCodes()
    {
        const QDate today = w->DataFinal->date();
        // Clearing the "M" origins makes the null-origin case appear in the printed list.
        conn().execute(QStringLiteral("UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET ORIGEM = NULL "
                                      "WHERE SEQUENCIAL_CONTA_CORRENTE = 1 AND ORIGEM = 'M'"));
        refresh();
        clickTitle(5); // "Situação"
        QStringList days, expected;
        // Builds, in grid order, each row's day and the first word its printed line should have:
        // the origin code, or the day itself when the origin is empty.
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            days << w->MainTable->value(QStringLiteral("DATA_MOVIMENTO"))
                        .toDate()
                        .toString(QStringLiteral("dd/MM/yyyy"));
            // A null origin leaves the column empty: the line starts with its day.
            const QString origem = w->MainTable->fieldByName(QStringLiteral("ORIGEM")).asString();
            expected << (origem.isEmpty() ? days.last() : origem);
        }
        // Three of the four rows keep origin "A", so exactly one row has a null origin after the
        // update.
        QCOMPARE(expected.count(QStringLiteral("A")), 3);
        // Aberto (twice), Conciliado, Divergente: not the order by day.
        QCOMPARE(days.mid(2), (QStringList{today.addDays(-10).toString(QStringLiteral("dd/MM/yyyy")),
                                           today.addDays(-7).toString(QStringLiteral("dd/MM/yyyy"))}));

        // false chooses the listing rather than the check report.
        const QString text = pdfprobe::text(printPdf(false));
        QCOMPARE(modalTitles, QStringList{QStringLiteral("Imprime Extrato Bancário")});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(text.contains(QStringLiteral("Listagem Lançamento de Extrato Bancário")));
        QVERIFY(text.contains(QStringLiteral("Usuário: ") + session::UsuarioAtual(conn())));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Conta:\\s+45678\\s+-\\s+BB Conta Movimento"))));
        int last = -1;
        QStringList origins;
        const QStringList lines = text.split(u'\n');
        // For each day in grid order, finds the first line with that day that is not the "Data
        // Criação" line; the index must rise, so the printed order matches the sorted grid, and a
        // missing day fails as well, since -1 is never above last.
        for (const QString &day : days) {
            int at = -1;
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(day) && !lines[i].contains(QStringLiteral("Data Criação")))
                    at = at < 0 ? i : at;
            QVERIFY2(at > last, qPrintable(day + QStringLiteral(" out of order:\n") + text));
            last = at;
            // The line's first word is the printed origin code, or the day when the origin column
            // is empty.
            origins << lines[at].trimmed().section(u' ', 0, 0);
        }
        QCOMPARE(origins, expected);
    }

    void checkReportHeader_data()
    {
        // A null QVariant writes NULL into DIGITO, the case without a digit.
        QTest::addColumn<QVariant>("digito");
        QTest::addColumn<QString>("conta");
        // The right-hand column's "Situação:" follows on the same line.
        QTest::addRow("with digit") << QVariant(QStringLiteral("9"))
                                    << QStringLiteral("Conta Corrente: 45678 - 9 Situação:");
        QTest::addRow("without digit") << QVariant() << QStringLiteral("Conta Corrente: 45678 - Situação:");
    }
    void checkReportHeader()
    {
        QFETCH(QVariant, digito);
        QFETCH(QString, conta);
        conn().execute(QStringLiteral("UPDATE ORVIK_FIN.CONTA_CORRENTE SET DIGITO = :D WHERE "
                                      "SEQUENCIAL_CONTA_CORRENTE = 1"),
                       {{QStringLiteral("D"), digito}});
        refresh();
        // Ten days back is the reconciled statement, which has items.
        selectStatementDaysAgo(10);
        const QString text = pdfprobe::text(printPdf(true));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY2(text.contains(QStringLiteral("Conferência Extrato Bancário")), qPrintable(text));
        // Runs of spaces from the report layout are collapsed, so "Conta Corrente:   45678  -  9
        // Situação:" matches "Conta Corrente: 45678 - 9 Situação:".
        QVERIFY2(QString(text).replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" ")).contains(conta),
                 qPrintable(text));
        QVERIFY(text.contains(w->DBLookupComboBox1->currentText()));
        QVERIFY(text.contains(QStringLiteral("Conciliado")));
        QVERIFY(text.contains(w->DataFinal->date().addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))));
        // The items of that statement only, amounts in the report's format.
        const int items =
            conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                       "WHERE ID_EXTRATO_BANCARIO = :ID"),
                        {{QStringLiteral("ID"), w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"))}})
                .toInt();
        QVERIFY(items > 0);
        QCOMPARE(w->Q_ExtratoBancario->recordCount(), items);
        // Either decimal separator is accepted, since it follows the locale.
        QVERIFY(text.contains(QStringLiteral("45,90")) || text.contains(QStringLiteral("45.90")));
    }

    // The logo is read once per list window; a company without one, or with
    // an unreadable one, prints the check report without it.
    void checkReportLogo_data()
    {
        QTest::addColumn<QByteArray>("logo");
        QTest::addColumn<int>("images");
        QTest::addRow("picture") << picture("PNG") << 1;
        QTest::addRow("none") << QByteArray() << 0;
        QTest::addRow("unreadable") << QByteArray("not a picture") << 0;
    }
    void checkReportLogo()
    {
        QFETCH(QByteArray, logo);
        QFETCH(int, images);
        // An empty logo is stored as NULL rather than as zero bytes.
        conn().execute(QStringLiteral("UPDATE ORVIK_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"),
                       {{QStringLiteral("L"), logo.isEmpty() ? QVariant() : QVariant(logo)}});
        const QString first = printPdf(true);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(pdfprobe::text(first).contains(QStringLiteral("Conferência Extrato Bancário")));
        QCOMPARE(imageCount(first), images);
        // Changing the company's logo now changes nothing in this window.
        conn().execute(QStringLiteral("UPDATE ORVIK_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1"),
                       {{QStringLiteral("L"), images ? QVariant() : QVariant(picture("PNG"))}});
        QCOMPARE(imageCount(printPdf(true)), images);
    }

    // The statement print window keeps the base's fixed dialog with the
    // system menu only.
    void printWindowIsAFixedDialog()
    {
        Qt::WindowFlags flags;
        bool fixed = false;
        ModalProbe probe([&](QWidget *modal) {
            QVERIFY(qobject_cast<TF_ExtratoBancarioRelatorio *>(modal));
            flags = modal->windowFlags();
            // Fixed means minimum, maximum and current size are all equal.
            fixed = modal->minimumSize() == modal->maximumSize() && modal->size() == modal->maximumSize();
            modal->close();
        });
        clickStrip(w->ToolBar1, w->B_Print);
        QCOMPARE(probe.titles.size(), 1);
        // The hint bits must match exactly, so any extra button such as minimize or maximize
        // fails.
        QCOMPARE(flags & ~Qt::WindowType_Mask, Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                   Qt::MSWindowsFixedSizeDialogHint);
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(fixed);
    }

    // "E&xportar" takes the chosen report to the export window: its rows
    // as a spreadsheet of typed cells, read back against the rows, or the
    // report itself as a PDF.
    void exportsTheChosenReport_data()
    {
        QTest::addColumn<bool>("checkReport");
        QTest::addColumn<bool>("pdf");
        QTest::addRow("listing, xlsx") << false << false;
        QTest::addRow("check report, xlsx") << true << false;
        QTest::addRow("check report, pdf") << true << true;
    }
    void exportsTheChosenReport()
    {
        QFETCH(bool, checkReport);
        QFETCH(bool, pdf);
        selectStatementDaysAgo(10); // the reconciled import, with items
        // The export window adds ".pdf" to the path typed for a PDF.
        const QString typed = dir.filePath(
            QStringLiteral("exportado%1%2").arg(++printed_).arg(pdf ? QString() : QStringLiteral(".xlsx")));
        const QString path = pdf ? typed + QStringLiteral(".pdf") : typed;
        widgets::MessageRecorder messages;
        // Only the spreadsheet export asks whether to open the file; the PDF export just reports
        // success.
        if (!pdf)
            messages.answerNext(QMessageBox::No); // the spreadsheet is not opened
        QStringList exportTitles;
        ModalProbe probe([&](QWidget *modal) {
            auto *window = qobject_cast<TF_ExtratoBancarioRelatorio *>(modal);
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QRadioButton *choice = checkReport ? window->RB_Conferencia : window->RB_Listagem;
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
            // The export window is a second modal opened inside the print window's own modal loop,
            // so it needs a probe of its own.
            ModalProbe inner([&](QWidget *exportModal) {
                auto *exporter = qobject_cast<framework::TF_RelatorioExportar *>(exportModal);
                QVERIFY(exporter);
                QVERIFY(QTest::qWaitForWindowExposed(exporter));
                QCOMPARE(exporter->cxComboFormaExportar->count(), 2); // both sources given
                if (pdf) {
                    exporter->cxComboFormaExportar->setFocus();
                    // One step down moves the choice from Excel to PDF, as the next check
                    // confirms.
                    QTest::keyClick(exporter->cxComboFormaExportar, Qt::Key_Down);
                }
                QCOMPARE(exporter->cxComboFormaExportar->currentText(),
                         pdf ? QStringLiteral("PDF") : QStringLiteral("Excel"));
                QTest::mouseClick(exporter->caminho, Qt::LeftButton);
                QTest::keyClicks(exporter->caminho, typed);
                // The export is expected to have written the file once this window and the print
                // window have closed.
                clickStrip(exporter->Panel_ToolBar->ToolBar1, exporter->B_Localiza);
            });
            clickStrip(window->Panel_ToolBar->ToolBar1, window->B_Exportar);
            exportTitles = inner.titles;
        });
        clickStrip(w->ToolBar1, w->B_Print);
        QCOMPARE(probe.titles.size(), 1);
        QCOMPARE(exportTitles.size(), 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(QFileInfo::exists(path));
        if (pdf) {
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("Relatório exportado com sucesso")});
            QVERIFY(pdfprobe::text(path).contains(QStringLiteral("Conferência Extrato Bancário")));
            return;
        }
        QCOMPARE(messages.texts().value(0), QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"));

        // Every row and column of the report's rows, typed as the field is.
        const data::DataSet &rows =
            checkReport ? static_cast<const data::DataSet &>(*w->Q_ExtratoBancario) : *w->MainTable;
        QVERIFY(rows.recordCount() > 0);
        const testsupport::XlsxContents x = testsupport::readXlsx(path);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        // Row 1 holds the headers, so four records end on row 5.
        QCOMPARE(x.lastRow(), rows.recordCount() + 1);
        // Turns a zero-based column and a one-based row into an A1 reference in base 26 without a
        // zero digit: column 0 gives "A", 25 gives "Z", 26 gives "AA".
        const auto reference = [](int column, int row) -> QString {
            QString letters;
            for (int n = column + 1; n > 0; n = (n - 1) / 26)
                letters.prepend(QChar(u'A' + (n - 1) % 26));
            return letters + QString::number(row);
        };
        int numbers = 0, dates = 0, texts = 0;
        for (int c = 0; c < rows.fieldCount(); ++c) {
            const data::Field &field = rows.field(c);
            // The header row carries each field's display label.
            QCOMPARE(x.cells.value(reference(c, 1)).value, field.displayLabel());
            for (int r = 0; r < rows.recordCount(); ++r) {
                const QString ref = reference(c, r + 2);
                const QVariant value = field.coerce(rows.valueAt(r, c));
                const testsupport::XlsxCell cell = x.cells.value(ref);
                // A null value must leave its cell out of the sheet entirely.
                if (value.isNull()) {
                    QVERIFY2(!x.cells.contains(ref), qPrintable(ref));
                    continue;
                }
                switch (field.type()) {
                case data::FieldType::Integer:
                case data::FieldType::Float:
                    QCOMPARE(cell.type, QStringLiteral("n"));
                    QCOMPARE(cell.value.toDouble(), value.toDouble());
                    ++numbers;
                    break;
                // Dates are serial day numbers counted from 1899-12-30, so 1900-01-01 is 2; only
                // the whole-day part is compared, and the format must start with the day.
                case data::FieldType::Date:
                case data::FieldType::DateTime:
                    QCOMPARE(cell.type, QStringLiteral("n"));
                    QCOMPARE(cell.value.section(u'.', 0, 0).toLongLong(),
                             QDate(1899, 12, 30).daysTo(value.toDateTime().date()));
                    QVERIFY2(cell.numberFormat.startsWith(QStringLiteral("dd/mm/yyyy")), qPrintable(ref));
                    ++dates;
                    break;
                // Any other field type must be text, written exactly as the field formats it.
                default:
                    QVERIFY2(cell.type != u"n", qPrintable(ref));
                    QCOMPARE(cell.value, field.format(value));
                    ++texts;
                }
            }
        }
        // The list has its days; the items have no date of their own.
        QVERIFY(numbers > 0 && texts > 0 && (checkReport || dates > 0));
        if (checkReport) {
            // The amounts keep their cents (the demo statement's 45.90).
            const int valor = rows.findField(QStringLiteral("VALOR"))->index();
            QStringList amounts;
            for (int r = 0; r < rows.recordCount(); ++r)
                amounts << x.cells.value(reference(valor, r + 2)).value;
            // 45.90 is stored as a number, which reads back as "45.9" with no trailing zero.
            QVERIFY2(amounts.contains(QStringLiteral("45.9")), qPrintable(amounts.join(u' ')));
        }
    }

    // "&Visualiza" shows the preview and releases it; a second click while
    // the first preview is open is ignored.
    void secondPreviewClickIsIgnored()
    {
        // Counts preview windows opened; it must end at 1.
        int previews = 0;
        QStringList inner;
        ModalProbe probe([&](QWidget *modal) {
            auto *window = qobject_cast<TF_ExtratoBancarioRelatorio *>(modal);
            QVERIFY(window);
            // A timer does not fire again while its own slot runs: the
            // preview opened from here needs a probe of its own.
            ModalProbe previewProbe([&](QWidget *preview) {
                QVERIFY(qobject_cast<framework::TF_Preview *>(preview));
                ++previews;
                // Triggered while the first preview is still shown modally; this second request
                // must open nothing.
                window->B_Visualiza->trigger(); // the first is still running
            });
            clickStrip(window->Panel_ToolBar->ToolBar1, window->B_Visualiza);
            inner = previewProbe.titles;
            // Once the preview has closed, no preview remains as a child of the print window.
            QCOMPARE(window->findChildren<framework::TF_Preview *>().size(), 0); // released
        });
        clickStrip(w->ToolBar1, w->B_Print);
        QCOMPARE(previews, 1);
        QCOMPARE(probe.titles, QStringList{QStringLiteral("Imprime Extrato Bancário")});
        // Only one preview modal was seen inside the print window.
        QCOMPARE(inner, QStringList{QStringLiteral("Visualização")});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

// Creates the application and runs each private slot as a test, with init() before and cleanup()
// after each one, once per data row.
QTEST_MAIN(TestStatementPrint)
#include "tst_statementprint.moc"
