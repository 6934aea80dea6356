#pragma once

#include <functional>

class QPrinter;
class QWidget;

namespace report {

class Report;

// Prints the report on a printer already set up (its page range, copies
// and output file are kept; paper and orientation come from the report).
// Returns the number of pages printed.
int printReport(const Report &report, QPrinter &printer);

// The print dialog: the user chooses the printer, the pages or a file.
// Tests install a handler that answers it (true to print).
using PrintDialogHandler = std::function<bool(QPrinter &printer)>;

class ScopedPrintDialogHandler
{
public:
    explicit ScopedPrintDialogHandler(PrintDialogHandler handler);
    ~ScopedPrintDialogHandler();
    ScopedPrintDialogHandler(const ScopedPrintDialogHandler &) = delete;
    ScopedPrintDialogHandler &operator=(const ScopedPrintDialogHandler &) = delete;

private:
    PrintDialogHandler previous_;
};

// Shows the print dialog (printing to a file allowed, page numbers
// allowed) and prints when the user confirms. Returns the pages printed,
// 0 when cancelled.
int printWithDialog(const Report &report, QWidget *parent = nullptr);

} // namespace report
