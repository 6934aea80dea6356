#pragma once

#include "framework/PrintableReport.h"

namespace report {
class Report;
}

namespace framework {

// A report of the engine seen as a `PrintableReport`: the preview is
// `TF_Preview`, created, run and released; the PDF is the engine's own,
// written without a dialog. The report is only pointed at and must outlive
// the wrapper.
class ReportPrintable : public PrintableReport
{
public:
    explicit ReportPrintable(const report::Report &report) : report_(report) {}

    void preview(QWidget *parent) override;
    void printToPdf(const QString &path) override;

    const report::Report &report() const { return report_; }

private:
    const report::Report &report_;
};

} // namespace framework
