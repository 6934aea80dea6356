#pragma once

class QString;
class QWidget;

namespace framework {

// What the print base and the export window need of a report. A report of
// the report engine is handed to them through this interface.
class PrintableReport
{
public:
    virtual ~PrintableReport() = default;

    // Shows the report in the preview window, modally; returns when the user
    // closes it. Errors of the engine leave as exceptions.
    virtual void preview(QWidget *parent) = 0;

    // Prints every page into a PDF file at `path`, without a print dialog;
    // an existing file is replaced. Errors leave as exceptions.
    virtual void printToPdf(const QString &path) = 0;
};

} // namespace framework
