// The report preview driven with real key events.
#include "../platform/report/PdfProbe.h"
#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "framework/U_Preview.h"
#include "platform/data/MemTable.h"
#include "platform/report/PrintOutput.h"
#include "platform/report/Report.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/ErrorHook.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

using framework::TF_Preview;
using report::ScreenViewer;

namespace {

// 100 records at 30 a page: four pages, each taller than the window.
struct Fixture
{
    // A single integer column. The constructor fills it with 1 to 100 in order, so the fourth page
    // holds the last ten rows, 91 to 100.
    data::MemTable table{QList<data::FieldDef>{{QStringLiteral("CODIGO"), data::FieldType::Integer}}};
    report::Report report{QStringLiteral("Teste")};

    Fixture()
    {
        table.open();
        for (int i = 1; i <= 100; ++i) {
            table.append();
            table.fieldByName(QStringLiteral("CODIGO")).setValue(i);
            table.post();
        }
        // The page footer prints 'Página:' beside the page-number system field, and the detail
        // band prints CODIGO once per record.
        report.setDataSet(&table);
        report::Band &header = report.addBand(report::BandKind::PageHeader, 20);
        header.addLabel({0, 0, 190, 10}, QStringLiteral("Título do Relatório"));
        report::Band &footer = report.addBand(report::BandKind::PageFooter, 10);
        footer.addLabel({150, 2, 20, 6}, QStringLiteral("Página:"));
        footer.addSystemText({170, 2, 20, 6}, report::SystemField::PageNumber);
        report::Band &detail = report.addBand(report::BandKind::Detail, 8);
        detail.addDataText({0, 0, 30, 8}, &table, QStringLiteral("CODIGO"));
    }
};

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<Fixture> data_;
    // Created fresh in init and destroyed in cleanup, window before data, because the viewer keeps
    // a pointer to data_'s report.
    std::unique_ptr<TF_Preview> w_;

    ScreenViewer *viewer() const { return w_->ppViewer1; }
    framework::TNumEdit *box() const { return w_->NumEdit1; }

    // Types a page number into the box and presses Enter.
    void typePage(int page)
    {
        box()->setFocus();
        // Ctrl+A selects the box's text, so the digits typed next replace the old page number
        // instead of being appended to it.
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box(), QString::number(page));
        // Return commits the number, and the viewer moves to that page.
        QTest::keyClick(box(), Qt::Key_Return);
    }

private slots:
    void init()
    {
        data_ = std::make_unique<Fixture>();
        w_ = std::make_unique<TF_Preview>();
        // The report is attached before the window is shown. The first test expects page 1 on
        // screen with generations() still at 0.
        viewer()->setReport(&data_->report);
        // At 900x650 each page is taller than the view. The Page Up and Page Down tests rely on
        // this through a scroll maximum above 0.
        w_->resize(900, 650);
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
    }
    void cleanup()
    {
        w_.reset();
        data_.reset();
    }

    void showsTheFirstPageWithoutGeneratingAll()
    {
        QCOMPARE(viewer()->absolutePageNo(), 1);
        QVERIFY(!viewer()->isComplete());
        QCOMPARE(viewer()->generations(), 0);
        QVERIFY(!w_->Executed);
        QCOMPARE(w_->ComboZoom->currentText(), QStringLiteral("Largura da Página"));
        QCOMPARE(viewer()->zoomMode(), ScreenViewer::ZoomMode::PageWidth);
        QCOMPARE(box()->value(), 1.0);
        // Before a full generation the status shows no total ('Página 1'). After generation it
        // reads 'Página 3 de 4'.
        QCOMPARE(w_->L_Status->text(), QStringLiteral("Página 1"));
        QVERIFY(viewer()->hasFocus());
    }

    void enteringTheBoxGeneratesOnce()
    {
        typePage(3); // the first entry generates every page
        QCOMPARE(viewer()->generations(), 1);
        QVERIFY(w_->Executed);
        QCOMPARE(viewer()->absolutePageNo(), 3);
        QCOMPARE(w_->L_Status->text(), QStringLiteral("Página 3 de 4"));

        // Focus leaves the box first, so typePage's setFocus is a fresh entry. That entry must not
        // cause a second generation.
        viewer()->setFocus();
        typePage(2); // a second entry in the same showing does not
        QCOMPARE(viewer()->generations(), 1);
        QCOMPARE(viewer()->absolutePageNo(), 2);

        // A new showing generates again on its first entry.
        w_->hide();
        w_->show();
        QApplication::setActiveWindow(w_.get()); // offscreen windows are not activated again by themselves
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        // Hiding clears Executed, so the next entry into the box generates again. generations()
        // goes from 1 to 2 while the page stays 2.
        QVERIFY(!w_->Executed);
        box()->setFocus();
        QCOMPARE(viewer()->generations(), 2);
        QCOMPARE(viewer()->absolutePageNo(), 2);
    }

    void leavingTheBoxGoesToItsPage()
    {
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box(), QStringLiteral("4"));
        // Typing alone does not move the viewer. The page changes only on Enter or when focus
        // leaves the box.
        QCOMPARE(viewer()->absolutePageNo(), 1);
        viewer()->setFocus(); // leaving without Enter
        QCOMPARE(viewer()->absolutePageNo(), 4);

        typePage(99); // past the end: the last page, and the box says so
        QCOMPARE(viewer()->absolutePageNo(), 4);
        // The out-of-range request is clamped to 4, and the box text is rewritten to match.
        QCOMPARE(box()->text(), QStringLiteral("4"));
    }

    void pageUpAtTheTopShowsTheBottomOfThePreviousPage()
    {
        typePage(2);
        QVERIFY(viewer()->atPageTop());
        // A positive scroll maximum proves the page is taller than the view, so the top and bottom
        // positions differ.
        QVERIFY(viewer()->verticalScrollBar()->maximum() > 0);
        // The keys go to the box, yet the viewer scrolls and changes page. The box passes Page
        // Up/Down, Home, End and the arrows on to the viewer.
        QTest::keyClick(box(), Qt::Key_PageUp);
        QCOMPARE(viewer()->absolutePageNo(), 1);
        QVERIFY(viewer()->atPageBottom());
        QCOMPARE(box()->value(), 1.0);

        // Not at the top: ten steps up, same page.
        const int bottom = viewer()->verticalScrollBar()->value();
        QTest::keyClick(box(), Qt::Key_PageUp);
        QCOMPARE(viewer()->absolutePageNo(), 1);
        // Away from the top, Page Up scrolls ten vertical steps. With a step of s pixels the bar
        // goes from bottom to bottom − 10s.
        QCOMPARE(viewer()->verticalScrollBar()->value(), bottom - 10 * viewer()->verticalStep());
        // Page Up at the top of the first page stays there.
        QTest::keyClick(box(), Qt::Key_Home);
        QTest::keyClick(box(), Qt::Key_PageUp);
        QCOMPARE(viewer()->absolutePageNo(), 1);
        QVERIFY(viewer()->atPageTop());
    }

    void pageDownWalksThroughThePages()
    {
        box()->setFocus();
        QTest::keyClick(box(), Qt::Key_PageDown); // ten steps down
        // Starting from the top of page 1, the bar ends at exactly ten steps.
        QCOMPARE(viewer()->verticalScrollBar()->value(), 10 * viewer()->verticalStep());
        QCOMPARE(viewer()->absolutePageNo(), 1);
        QTest::keyClick(box(), Qt::Key_End);
        QVERIFY(viewer()->atPageBottom());
        QTest::keyClick(box(), Qt::Key_PageDown); // at the bottom: the next page, from its top
        QCOMPARE(viewer()->absolutePageNo(), 2);
        QVERIFY(viewer()->atPageTop());

        // Ctrl+End jumps to the last page, while End alone scrolls to the bottom of the current
        // page.
        QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(viewer()->absolutePageNo(), 4);
        QTest::keyClick(box(), Qt::Key_End);
        QTest::keyClick(box(), Qt::Key_PageDown); // bottom of the last page: nothing moves
        QCOMPARE(viewer()->absolutePageNo(), 4);
        QVERIFY(viewer()->atPageBottom());

        QTest::keyClick(box(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(viewer()->absolutePageNo(), 1);
        QTest::keyClick(box(), Qt::Key_Home);
        QVERIFY(viewer()->atPageTop());
        const int top = viewer()->verticalScrollBar()->value();
        QTest::keyClick(box(), Qt::Key_Down);
        // Down scrolls by exactly one vertical step.
        QCOMPARE(viewer()->verticalScrollBar()->value(), top + viewer()->verticalStep());
        // Ctrl with another modifier is not Ctrl alone: End scrolls, the page stays.
        QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(viewer()->absolutePageNo(), 1);
    }

    void pageButtons()
    {
        // Triggering the actions directly: 6 goes to the last page, 4 to the previous, 3 to the
        // first and 5 to the next, giving pages 4, 3, 1 and 2 in turn.
        w_->SpeedButton6->trigger();
        QCOMPARE(viewer()->absolutePageNo(), 4);
        QCOMPARE(box()->value(), 4.0);
        w_->SpeedButton4->trigger();
        QCOMPARE(viewer()->absolutePageNo(), 3);
        w_->SpeedButton3->trigger();
        QCOMPARE(viewer()->absolutePageNo(), 1);
        w_->SpeedButton5->trigger();
        QCOMPARE(viewer()->absolutePageNo(), 2);
        QCOMPARE(w_->L_Status->text(), QStringLiteral("Página 2 de 4"));
    }

    void zoomChoices()
    {
        // Each choice made with the keyboard on the list; the focus then
        // goes to the page box, so the list is focused again each time.
        QList<QSize> sizes;
        // Index 0 is the starting page-width choice. Each Down moves one index, so the loop visits
        // 1 to count−1 and records the page size for each.
        for (int i = 1; i < w_->ComboZoom->count(); ++i) {
            w_->ComboZoom->setFocus();
            QTest::keyClick(w_->ComboZoom, Qt::Key_Down);
            QCOMPARE(w_->ComboZoom->currentIndex(), i);
            QVERIFY(box()->hasFocus());
            sizes << viewer()->pageSizeInPixels();
        }
        // The loop ends on the last choice, and the test expects the viewer to report 150 percent
        // for it.
        QCOMPARE(viewer()->zoomPercent(), 150);
        // sizes is offset by one because the loop starts at index 1. The TF_Preview constants are
        // the combo's indices.
        const QSize normal = sizes.at(TF_Preview::TamanhoNormal - 1);
        const QSize hundred = sizes.at(TF_Preview::Zoom100 - 1);
        QCOMPARE(normal, hundred);
        // 100 %: A4 at the screen's resolution.
        QCOMPARE(normal.width(), qRound(210 / 25.4 * viewer()->logicalDpiX()));
        QCOMPARE(sizes.at(TF_Preview::Zoom50 - 1).width(), qRound(normal.width() / 2.0));
        // Whole page: all of it in the view.
        const QSize whole = sizes.at(TF_Preview::PaginaInteira - 1);
        // The whole-page height plus the kSurround margin above and below must fit inside the
        // viewport height.
        QVERIFY(whole.height() + 2 * ScreenViewer::kSurround <= viewer()->viewport()->height());
    }

    void menuShortcuts()
    {
        box()->setFocus();
        // The menu shortcuts act from whichever widget holds focus: Ctrl+Z from the box, then
        // Ctrl+G from the combo.
        QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier); // Zoom
        QVERIFY(w_->ComboZoom->hasFocus());
        QTest::keyClick(w_->ComboZoom, Qt::Key_G, Qt::ControlModifier); // Ir para página ...
        QVERIFY(box()->hasFocus());
        QTest::keyClick(box(), Qt::Key_Escape); // Sair
        QVERIFY(!w_->isVisible());
    }

    void printsToAFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("impresso.pdf"));
        int asked = 0;
        // The handler gets the QPrinter when printing asks for its dialog. It counts the call,
        // points output at a PDF file and returns true to go on printing.
        const report::ScopedPrintDialogHandler answer([&](QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        QTest::keyClick(viewer(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(asked, 1);
        // Four PDF pages are expected, with '100' on page 4 because rows 91 to 100 land there.
        QCOMPARE(pdfprobe::pages(file), 4);
        QVERIFY(pdfprobe::text(file, 4, 4).contains(QStringLiteral("100")));

        // The user cancels: nothing is printed.
        const report::ScopedPrintDialogHandler cancel([&](QPrinter &) { return false; });
        // The file from the first print is removed, so its absence afterwards proves the cancelled
        // print wrote nothing.
        QFile::remove(file);
        w_->B_Imprime->trigger();
        QVERIFY(!QFile::exists(file));
    }

    void printingErrorsGoToTheErrorWindow()
    {
        QString reported;
        const widgets::ScopedErrorHandler errors([&](std::exception_ptr e) { reported = widgets::errorText(e); });
        const report::ScopedPrintDialogHandler answer([](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            // A folder that does not exist makes starting the print fail. The error text reaches
            // the scoped error handler, and the preview stays open.
            printer.setOutputFileName(QStringLiteral("/no/such/folder/x.pdf"));
            return true;
        });
        w_->B_Imprime->trigger();
        QCOMPARE(reported, QStringLiteral("Não foi possível iniciar a impressão em /no/such/folder/x.pdf."));
        QVERIFY(w_->isVisible());
    }

    void executeShowsModallyUntilClosed()
    {
        TF_Preview modal;
        bool wasModal = false;
        bool wasMaximised = false;
        int page = 0;
        // Execute runs its own modal loop and returns only when the window closes. The checks
        // therefore run from a zero-delay timer inside that loop, and they end with Escape so
        // Execute returns.
        QTimer::singleShot(0, &modal, [&] {
            wasModal = modal.isModal() && modal.isVisible();
            wasMaximised = modal.windowState().testFlag(Qt::WindowMaximized);
            page = modal.ppViewer1->absolutePageNo();
            QTest::keyClick(modal.ppViewer1, Qt::Key_Escape);
        });
        modal.Execute(data_->report);
        QVERIFY(wasModal);
        QVERIFY(wasMaximised);
        QCOMPARE(page, 1);
        QVERIFY(!modal.isVisible());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
