/*
 * Forwards the PrintableReport calls for the referenced report: preview runs a TF_Preview on the
 * stack, and the PDF comes from the engine's printToPdf.
 */
#include "framework/ReportPrintable.h"

#include "framework/U_Preview.h"
#include "platform/report/PdfOutput.h"

namespace framework {

void ReportPrintable::preview(QWidget *parent)
{
    TF_Preview preview(parent);
    preview.Execute(report_);
}

void ReportPrintable::printToPdf(const QString &path)
{
    report::printToPdf(report_, path);
}

} // namespace framework
