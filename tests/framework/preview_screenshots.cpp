// Writes pictures of the report preview in Portuguese, Spanish and English
// and a sample report as PDF (turn its pages into PNG with pdftoppm):
//   QT_QPA_PLATFORM=offscreen preview_screenshots docs/screenshots
#include "framework/NumEdit.h"
#include "framework/U_Preview.h"
#include "platform/data/MemTable.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/Language.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

using namespace report;

namespace {

// A company logo drawn here (the module reads the real one from the database).
QImage sampleLogo()
{
    // The transparent fill keeps everything outside the rounded square, the circle and the text
    // see-through.
    QImage logo(400, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x3a, 0x68));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 152, 152), 30, 30);
    p.setBrush(QColor(0xe0, 0xa8, 0x1e));
    p.drawEllipse(QRectF(40, 40, 80, 80));
    p.setPen(QColor(0x1f, 0x3a, 0x68));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(170, 0, 230, 160), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orvik"));
    return logo;
}

// One source row of the sample: type, error and solution as UTF-8 literals.
struct Inconsistency
{
    const char *tipo, *erro, *solucao;
};

// The last solution text is long enough that its memo wraps over several lines.
const Inconsistency kRows[] = {
    {"Agência", "Agência 3120 informada no arquivo não está cadastrada para o banco 237.",
     "Cadastre a agência no banco ou corrija a agência da conta corrente informada no arquivo."},
    {"Banco", "Banco 341 do arquivo difere do banco da conta corrente selecionada.",
     "Verifique se o arquivo pertence à conta corrente selecionada na tela de extratos."},
    {"Conta", "Conta corrente 45678-9 não encontrada.",
     "Cadastre a conta corrente ou selecione a conta correta antes de importar o arquivo."},
    {"Histórico", "Histórico \"TARIFA PACOTE SERVICOS\" sem correspondência para o banco 237.",
     "Cadastre a correspondência do histórico bancário ou corrija o texto do histórico na revisão "
     "da importação; depois de corrigido, o arquivo é verificado outra vez e a inconsistência some "
     "da lista quando o histórico passa a ter correspondência com um histórico do sistema."},
};

// The table is returned owned, but the Report only gets a raw pointer to it, so main keeps it
// alive for as long as the sample is printed and previewed. The loop writes 2 + 2 + 2 + 18 = 24
// rows, with the types in the same order as kRows.
std::unique_ptr<data::MemTable> sampleRows()
{
    auto table =
        std::make_unique<data::MemTable>(QList<data::FieldDef>{{QStringLiteral("TIPO"), data::FieldType::String},
                                                               {QStringLiteral("ERRO"), data::FieldType::Memo},
                                                               {QStringLiteral("SOLUCAO"), data::FieldType::Memo}});
    table->open();
    // Enough lines for the "Histórico" group to go on to a second page.
    for (const Inconsistency &row : kRows) {
        // Compares the UTF-8 bytes of the type with the literal, so only the Histórico row gets 18
        // copies.
        const int copies = QByteArray(row.tipo) == "Histórico" ? 18 : 2;
        for (int i = 0; i < copies; ++i) {
            table->append();
            table->fieldByName(QStringLiteral("TIPO")).setValue(QString::fromUtf8(row.tipo));
            table->fieldByName(QStringLiteral("ERRO"))
                .setValue(
                    QString(QStringLiteral("Linha %1: ").arg(table->recordCount()) + QString::fromUtf8(row.erro)));
            table->fieldByName(QStringLiteral("SOLUCAO")).setValue(QString::fromUtf8(row.solucao));
            table->post();
        }
    }
    table->first();
    return table;
}

void buildSample(Report &report, const data::DataSet *rows)
{
    report.title = QStringLiteral("Relatório de Inconsistências");
    report.page.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    // A fixed print time keeps the emission shown in the footer identical on every run.
    report.printDateTime = QDateTime(QDate(2026, 12, 15), QTime(10, 30));
    report.setDataSet(rows);
    // Positions are {x, y, width, height} inside each band. width is the page body width, so width
    // - 45 starting at x = 45 ends exactly at the right margin.
    const double width = report.page.bodyWidthMm();

    // Bands are added as page header (30), group header (11), detail (7), summary (12) and page
    // footer (9). Heights use the same unit as the positions.
    Band &header = report.addBand(BandKind::PageHeader, 30);
    header.addImage({0, 0, 40, 16}, sampleLogo());
    header.addLabel({45, 0, width - 45, 10}, QStringLiteral("Relatório de Inconsistências"))
        .setPointSize(14)
        .setBold()
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addLabel({45, 10, width - 45, 6}, QStringLiteral("Banco 237 - Conta 45678-9 - arquivo EXTRATO0312.RET"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addLabel({0, 22, 90, 6}, QStringLiteral("Erro")).setBold();
    header.addLabel({100, 22, 90, 6}, QStringLiteral("Solução")).setBold();
    // The rule sits at y = 29, the bottom of the 30-high header, under the Erro and Solução
    // captions.
    header.addLine({0, 29, width, 0}, LineSide::Top, 0.4);

    Band &group = report.addBand(BandKind::GroupHeader, 11);
    // Grouped on TIPO. Rows of the same type are contiguous because sampleRows writes them
    // together.
    group.groupField = QStringLiteral("TIPO");
    group.addFrame({0, 2, width, 7}, 0.3).background = QColor(0xee, 0xf2, 0xf8);
    group.addLabel({2, 2, 14, 7}, QStringLiteral("Tipo:")).setBold();
    group.addDataText({16, 2, 100, 7}, rows, QStringLiteral("TIPO")).setBold();

    Band &detail = report.addBand(BandKind::Detail, 7);
    detail.addDataMemo({0, 1, 95, 5}, rows, QStringLiteral("ERRO"));
    detail.addDataMemo({100, 1, width - 100, 5}, rows, QStringLiteral("SOLUCAO"));
    // A light rule at 6.8 sits just inside the 7-high detail band, separating consecutive rows.
    detail.addLine({0, 6.8, width, 0}, LineSide::Top, 0.1).color = QColor(0xb0, 0xb0, 0xb0);

    Band &summary = report.addBand(BandKind::Summary, 12);
    summary.addLine({0, 2, width, 0}, LineSide::Top, 0.4);
    summary.addLabel({0, 4, 80, 6}, QStringLiteral("Número de inconsistências encontradas: ")).setBold();
    // Shows the count of detail rows printed, 24 for this sample.
    summary.addSystemText({80, 4, 20, 6}, SystemField::DetailCount).setBold();

    Band &footer = report.addBand(BandKind::PageFooter, 9);
    footer.addLine({0, 1, width, 0}, LineSide::Top, 0.3);
    footer.addLabel({0, 2, 16, 6}, QStringLiteral("Emissão:"));
    footer.addSystemText({16, 2, 40, 6}, SystemField::PrintDateTime, QStringLiteral("DD/MM/YYYY HH:MM"));
    footer.addLabel({70, 2, 60, 6}, QStringLiteral("Usuário: ORVIK")).setAlignment(Qt::AlignCenter);
    footer.addLabel({width - 35, 2, 20, 6}, QStringLiteral("Página:")).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With width 14 starting at width - 14, the page number ends at the right margin, just right
    // of the "Página:" label.
    footer.addSystemText({width - 14, 2, 14, 6}, SystemField::PageNumber);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);
    bool ok = true;

    auto rows = sampleRows();
    Report sample;
    buildSample(sample, rows.get());
    const QString pdf = folder.filePath(QStringLiteral("report_sample.pdf"));
    // Returns the page count. Any result of 0 or less makes main return 1 regardless of the
    // pictures.
    const int pages = printToPdf(sample, pdf);
    std::printf("wrote %s (%d pages)\n", qPrintable(pdf), pages);

    widgets::LanguageSwitcher language;
    const struct
    {
        int language;
        const char *file;
    } shots[] = {{1, "TF_Preview.png"}, {2, "TF_Preview_es.png"}, {3, "TF_Preview_en.png"}};
    for (const auto &shot : shots) {
        // A failed language switch also counts as a failure in ok.
        ok &= language.setLanguage(shot.language);
        framework::TF_Preview preview;
        preview.ppViewer1->setReport(&sample);
        preview.resize(1000, 760);
        preview.show();
        // Lets show take effect before the focus change and the grab.
        QApplication::processEvents();
        preview.NumEdit1->setFocus(); // generates every page: the status shows the count
        ok &= testsupport::saveScreenshot(&preview, folder.filePath(QString::fromLatin1(shot.file)));
    }
    // The whole-page zoom, on the last page, in Portuguese.
    ok &= language.setLanguage(1);
    framework::TF_Preview whole;
    whole.ppViewer1->setReport(&sample);
    whole.resize(1000, 760);
    whole.show();
    QApplication::processEvents();
    whole.ComboZoom->setFocus();
    // Both the combo's index and its change handler are set directly, so the shown choice and the
    // applied zoom agree.
    whole.ComboZoom->setCurrentIndex(framework::TF_Preview::PaginaInteira);
    whole.ComboZoomChange(framework::TF_Preview::PaginaInteira);
    whole.SpeedButton6Click();
    ok &= testsupport::saveScreenshot(&whole, folder.filePath(QStringLiteral("TF_Preview_pagina_inteira.png")));
    return ok && pages > 0 ? 0 : 1;
}
