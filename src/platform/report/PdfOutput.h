#pragma once

#include <QString>

namespace report {

class Report;

// Writes the report to a PDF file, page by page (only the page being
// written is held). Returns the number of pages; with none (an empty
// report not printed when empty) no file is written. Throws ReportError
// when the file cannot be written.
int printToPdf(const Report &report, const QString &path);

} // namespace report
