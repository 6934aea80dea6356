#pragma once

#include "framework/PrintableReport.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QImage>
#include <functional>

namespace framework {

// Where the page frame takes the company's logo from. The framework cannot
// read it itself (the routine lives in the host layer): the module installs
// a provider once it has its connection; without one the logo stays empty.
using LogoProvider = std::function<QImage()>;
void setCompanyLogoProvider(LogoProvider provider);
LogoProvider companyLogoProvider();

// The page frame of the simple reports: title and company logo at the top,
// the product line, "Emissão:" with the print date and "Página:" with the
// page number at the bottom. A4 portrait, margins 10 mm, Arial 10.
class TF_Relatorio_Default5 : public PrintableReport
{
    Q_DECLARE_TR_FUNCTIONS(TF_Relatorio_Default5)

public:
    explicit TF_Relatorio_Default5(LogoProvider logo = companyLogoProvider());
    ~TF_Relatorio_Default5() override;
    TF_Relatorio_Default5(const TF_Relatorio_Default5 &) = delete;
    TF_Relatorio_Default5 &operator=(const TF_Relatorio_Default5 &) = delete;

    report::Report QuickRep;

    // Page header: the title (set by the caller), the logo and a line.
    report::Band *QRBand2 = nullptr;
    report::Element *QRLabel1 = nullptr;
    report::Element *QRImage1 = nullptr;
    report::Element *QRShape2 = nullptr;
    // Page footer.
    report::Band *QRBand4 = nullptr;
    report::Element *QRLabel5 = nullptr;
    report::Element *QRSysData1 = nullptr;
    report::Element *QRLabel6 = nullptr;
    report::Element *QRSysData2 = nullptr;
    report::Element *ShapeRodape = nullptr;
    // The product line, at the footer's left.
    report::Element *productLine = nullptr;

    // "Orvik Extrato Bancário" and the module's version.
    static QString productName();

    // Loads the logo, once per report (the image's "tag").
    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    // Turns the page to landscape: the band-wide elements grow and the
    // footer's texts keep their distance from the right edge.
    void toLandscape();

    // Previews (TF_Preview) or writes the report to a PDF, logo loaded first.
    void preview(QWidget *parent) override;
    void printToPdf(const QString &path) override;
    // The print dialog, then the printer; returns the pages printed (0 when
    // the user cancelled).
    int print(QWidget *parent);

protected:
    // Elements that span the whole band and grow with a landscape page.
    std::vector<report::Element *> bandWide_;

private:
    void loadLogo();

    LogoProvider logo_;
    int logoTag_ = 0;
};

} // namespace framework
