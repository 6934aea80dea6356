/*
 * Prints a report on a QPrinter, optionally after a print dialog that tests can replace through
 * one shared handler. printWithDialog sets the printer's paper and document name, asks the handler
 * or a QPrintDialog, then calls printReport. printReport lays out only as far as the chosen range
 * needs and paints page by page.
 */
#include "platform/report/PrintOutput.h"

#include "platform/report/Document.h"
#include "platform/report/PageLayout.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace report {

namespace {

PrintDialogHandler &dialogHandler()
{
    // A function-local static, so every caller sees the same handler; it stays empty until a
    // ScopedPrintDialogHandler installs one.
    static PrintDialogHandler handler;
    return handler;
}

} // namespace

int printReport(const Report &report, QPrinter &printer)
{
    Document document(report);
    printer.setFullPage(true); // the report places its own margins
    printer.setPageLayout(pageLayout(report.page));
    if (printer.docName().isEmpty())
        printer.setDocName(report.title);

    int from = 1;
    int to = 0; // 0: to the end
    // fromPage 0 means no range was chosen. With pages 3 to 5, from is 3 and to is 5, and the loop
    // paints the 0-based indexes 2, 3 and 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    document.layoutUpTo(from - 1);
    // A range that starts past the report's last page prints nothing, and the painter is never
    // begun on the printer.
    if (document.pageCount() < from)
        return 0;
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw ReportError(
            QCoreApplication::translate("report::Document", "Não foi possível iniciar a impressão em %1.")
                .arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    }
    int printed = 0;
    // Each page is laid out just before it is painted; the loop stops at the range's end or when
    // the report runs out of pages.
    for (int index = from - 1; (to == 0 || index < to); ++index) {
        document.layoutUpTo(index);
        if (index >= document.pageCount())
            break;
        if (printed > 0)
            printer.newPage();
        document.paintPageOnDevice(index, painter);
        ++printed;
    }
    painter.end();
    return printed;
}

// Keeps the handler it replaces, and the destructor puts it back, so nested scopes restore their
// handlers in turn.
ScopedPrintDialogHandler::ScopedPrintDialogHandler(PrintDialogHandler handler)
    : previous_(std::exchange(dialogHandler(), std::move(handler)))
{}

ScopedPrintDialogHandler::~ScopedPrintDialogHandler()
{
    dialogHandler() = std::move(previous_);
}

int printWithDialog(const Report &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(report.page));
    printer.setDocName(report.title);
    bool accepted = false;
    if (dialogHandler()) {
        accepted = dialogHandler()(printer);
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        // The dialog opens before any page is laid out, so the page count is unknown; 9999 only
        // bounds the numbers the user may enter.
        dialog.setMinMax(1, 9999);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    return accepted ? printReport(report, printer) : 0;
}

} // namespace report
