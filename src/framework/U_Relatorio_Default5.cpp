/*
 * Builds the default report frame that the listings share: a portrait page with 10 mm margins, a
 * header band with a logo, a title and a rule, and a footer band with a rule, the product line,
 * the print date-time and the page number. Element positions are computed from the body width.
 * toLandscape stretches the elements in bandWide_ and shifts the four right-hand footer texts. The
 * logo comes from a process-wide provider that each report copies at construction, and it is
 * loaded at most once per report, before the first preview, print or PDF output.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/ReportPrintable.h"
#include "platform/report/PrintOutput.h"

namespace framework {

namespace {

LogoProvider &installedLogoProvider()
{
    // One provider per process, created empty on first use; companyLogoProvider hands out copies,
    // so a report built earlier keeps the provider it was given.
    static LogoProvider provider;
    return provider;
}

} // namespace

void setCompanyLogoProvider(LogoProvider provider)
{
    installedLogoProvider() = std::move(provider);
}

LogoProvider companyLogoProvider()
{
    return installedLogoProvider();
}

TF_Relatorio_Default5::TF_Relatorio_Default5(LogoProvider logo) : logo_(std::move(logo))
{
    QuickRep.title = tr("Visualização");
    QuickRep.page.orientation = report::Orientation::Portrait;
    QuickRep.page.marginsMm = QMarginsF(10, 10, 10, 10);
    QuickRep.page.font = QFont(QStringLiteral("Arial"), 10);
    QuickRep.page.printIfEmpty = true;
    // Body width of the portrait page, the basis of every horizontal position below.
    const double width = QuickRep.page.bodyWidthMm();

    QRBand2 = &QuickRep.addBand(report::BandKind::PageHeader, 20, QStringLiteral("QRBand2"));
    QRBand2->printOnFirstPage = true;
    QRImage1 = &QRBand2->addImage({0, 0, 40, 17}, QImage(), report::ImageFit::Stretch);
    QRImage1->name = QStringLiteral("QRImage1");
    QRLabel1 = &QRBand2->addLabel({45, 4, width - 45, 9}, tr("Título do Relatório"));
    QRLabel1->name = QStringLiteral("QRLabel1");
    QRLabel1->setPointSize(14).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRShape2 = &QRBand2->addLine({0, 18, width, 1}, report::LineSide::Top);
    QRShape2->name = QStringLiteral("QRShape2");

    QRBand4 = &QuickRep.addBand(report::BandKind::PageFooter, 8, QStringLiteral("QRBand4"));
    QRBand4->printOnLastPage = true;
    ShapeRodape = &QRBand4->addLine({0, 0.5, width, 1}, report::LineSide::Top);
    ShapeRodape->name = QStringLiteral("ShapeRodape");
    // The footer texts chain back from the right edge: the product line ends at width − 97,
    // "Emissão:" ends where the date starts (width − 77), the date ends at width − 42, "Página:"
    // ends at width − 15, and the page number ends exactly at width.
    productLine = &QRBand4->addLabel({0, 2, width - 97, 5}, productName());
    productLine->name = QStringLiteral("productLine");
    // Both texts sit on the right half, so that they keep their place from
    // the right edge when a listing turns the page.
    QRLabel5 = &QRBand4->addLabel({width - 95, 2, 18, 5}, tr("Emissão:"));
    QRLabel5->name = QStringLiteral("QRLabel5");
    QRSysData1 = &QRBand4->addSystemText({width - 77, 2, 35, 5}, report::SystemField::PrintDateTime,
                                         QStringLiteral("DD/MM/YYYY HH:MM"));
    QRSysData1->name = QStringLiteral("QRSysData1");
    QRLabel6 = &QRBand4->addLabel({width - 35, 2, 20, 5}, tr("Página:"));
    QRLabel6->name = QStringLiteral("QRLabel6");
    QRLabel6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRSysData2 = &QRBand4->addSystemText({width - 14, 2, 14, 5}, report::SystemField::PageNumber);
    QRSysData2->name = QStringLiteral("QRSysData2");
    QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Only these three span the body width, and toLandscape widens them by the width gained.
    bandWide_ = {QRLabel1, QRShape2, ShapeRodape};
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

QString TF_Relatorio_Default5::productName()
{
    return tr("Orvik Extrato Bancário %1").arg(QStringLiteral(ORVIK_VERSION));
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    loadLogo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    loadLogo();
}

void TF_Relatorio_Default5::loadLogo()
{
    // logoTag_ is set before the provider runs, so a provider that throws is not called again. An
    // invisible image does not set the tag, so the logo still loads once the image is shown.
    if (!QRImage1->visible || logoTag_ != 0)
        return;
    logoTag_ = 1;
    // A logo that cannot be read leaves the image empty, without a message.
    try {
        if (logo_)
            QRImage1->image = logo_();
    } catch (...) {
        QRImage1->image = QImage();
    }
}

void TF_Relatorio_Default5::toLandscape()
{
    if (QuickRep.page.orientation == report::Orientation::Landscape)
        return;
    const double portrait = QuickRep.page.bodyWidthMm();
    QuickRep.page.orientation = report::Orientation::Landscape;
    // For example, if the body grows from 190 to 277 mm, gained is 87: the title and both rules
    // widen by 87 mm, and the four footer texts move 87 mm right, keeping their distance from the
    // right edge.
    const double gained = QuickRep.page.bodyWidthMm() - portrait;
    for (report::Element *e : bandWide_)
        e->rectMm.setWidth(e->rectMm.width() + gained);
    for (report::Element *e : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        e->rectMm.translate(gained, 0);
}

void TF_Relatorio_Default5::preview(QWidget *parent)
{
    // Each output path loads the logo first, so the header image is in place whichever output runs
    // first.
    QuickRepBeforePrint();
    ReportPrintable(QuickRep).preview(parent);
}

void TF_Relatorio_Default5::printToPdf(const QString &path)
{
    QuickRepBeforePrint();
    ReportPrintable(QuickRep).printToPdf(path);
}

int TF_Relatorio_Default5::print(QWidget *parent)
{
    QuickRepBeforePrint();
    return report::printWithDialog(QuickRep, parent);
}

} // namespace framework
