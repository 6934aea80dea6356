/*
 * Builds the two bank-statement reports as report::Report objects. Each one starts from
 * newReport's landscape page, which has equal margins and Arial 9. It then gets a page header
 * built here, a column-title band and a detail band from addColumns, and a page footer from
 * addFooter. The caller's data sets are passed to the report by address. listing's header reads
 * the current row of a second data set, while checkReport's header prints the fixed strings of
 * CheckReportHeader. Every caption goes through tr while the report is being built.
 */
#include "windows/ExtratoBancarioReports.h"

#include "statements/StatementRecords.h"

#include <QCoreApplication>

namespace windows {

namespace {

// Format of the debit, credit and value columns: a thousands separator and two decimals, with a
// separate section after the semicolon for negative amounts.
const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
// Format handed to the footer's print date/time field.
const QString kIssueTime = QStringLiteral("DD/MM/YYYY HH:MM");
// Page margin in mm on all four sides; RB_Inconsistencias sets the same 6.35 as a literal.
constexpr double kMargin = 6.35;
constexpr double kGap = 2.5; // between two columns
// Height in mm of one text line. The band heights are derived from it, and the header loops step y
// by it.
constexpr double kLine = 5;
// Point size shared by column titles, detail cells and every footer text.
constexpr double kDetailPoints = 8;

} // namespace

// Only the common page setup; each caller adds its own bands afterwards and reads bodyWidthMm from
// the page set here.
std::unique_ptr<report::Report> ExtratoBancarioReports::newReport(const QString &title)
{
    auto r = std::make_unique<report::Report>(title);
    r->page.orientation = report::Orientation::Landscape;
    r->page.marginsMm = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    r->page.font = QFont(QStringLiteral("Arial"), 9);
    return r;
}

// The column titles and the detail line of a list of columns, left to right.
void ExtratoBancarioReports::addColumns(report::Report &r, const data::DataSet &dataSet,
                                        std::initializer_list<Column> list)
{
    // The title band is kLine + 1.5 = 6.5 mm: the titles sit at 0.5..5.5 and the rule at 6. The
    // detail band is kLine - 0.8 = 4.2 mm, the same as its data texts, so rows follow each other
    // without a gap.
    auto &titles = r.addBand(report::BandKind::ColumnHeader, kLine + 1.5, QStringLiteral("Titulos"));
    auto &detail = r.addBand(report::BandKind::Detail, kLine - 0.8, QStringLiteral("Detalhe"));
    // Running left edge. Each column advances it by its width plus kGap, e.g. listing's second
    // column starts at 12 + 2.5 = 14.5.
    double x = 0;
    for (const Column &c : list) {
        // Title and cell share one alignment, so right-aligned numbers sit under right-aligned
        // titles.
        const Qt::Alignment a = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        titles.addLabel({x, 0.5, c.width, kLine}, tr(c.title)).setAlignment(a).setBold().setPointSize(kDetailPoints);
        auto &e = detail.addDataText({x, 0, c.width, kLine - 0.8}, &dataSet, QString::fromLatin1(c.field), c.format);
        e.setAlignment(a).setPointSize(kDetailPoints);
        // The cell is named after its field so a caller can find it later with element(field), as
        // listing does for DESCRICAO_SITUACAO.
        e.name = QString::fromLatin1(c.field);
        x += c.width + kGap;
    }
    // The rule spans the whole body width, whatever the columns add up to.
    titles.addLine({0, kLine + 1, r.page.bodyWidthMm(), 0}, report::LineSide::Top);
}

// User, issue time and page number under a rule.
void ExtratoBancarioReports::addFooter(report::Report &r, const QString &user)
{
    const double w = r.page.bodyWidthMm();
    // 7 mm band: rule at 0.5, texts at 1.5..6.5.
    auto &footer = r.addBand(report::BandKind::PageFooter, 7, QStringLiteral("Rodape"));
    footer.addLine({0, 0.5, w, 0}, report::LineSide::Top);
    footer.addLabel({0, 1.5, 120, kLine}, tr("Usuário: ") + user).setPointSize(kDetailPoints).name =
        QStringLiteral("Usuario");
    // A 50 mm box starting at w/2 - 25 is centred on the body.
    footer.addSystemText({w / 2 - 25, 1.5, 50, kLine}, report::SystemField::PrintDateTime, kIssueTime)
        .setAlignment(Qt::AlignCenter)
        .setPointSize(kDetailPoints);
    // The caption box ends at w - 15, leaving 1 mm before the 14 mm page-number box that ends at
    // the right edge.
    footer.addLabel({w - 40, 1.5, 25, kLine}, tr("Página:"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setPointSize(kDetailPoints);
    footer.addSystemText({w - 14, 1.5, 14, kLine}, report::SystemField::PageNumber)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setPointSize(kDetailPoints);
}

std::unique_ptr<report::Report> ExtratoBancarioReports::listing(const data::DataSet &list, const data::DataSet &account,
                                                                const QString &user)
{
    auto r = newReport(tr("Listagem Lançamento de Extrato Bancário"));
    // The report runs over `list`, one detail line per row; `account` is read only by the header
    // texts.
    r->setDataSet(&list);
    const double w = r->page.bodyWidthMm();

    // 30 mm header: a 10 mm framed title, then three 5 mm lines from y 12.5 that end at 27.5.
    auto &header = r->addBand(report::BandKind::PageHeader, 30, QStringLiteral("Cabecalho"));
    header.addFrame({0, 0, w, 10}, 0.4);
    header.addLabel({0, 0, w, 10}, tr("Listagem Lançamento de Extrato Bancário"))
        .setAlignment(Qt::AlignCenter)
        .setBold()
        .setPointSize(13);
    // Code right-aligned, a hyphen, the name.
    const struct
    {
        const char *caption, *codeField, *nameField;
    } lines[] = {{QT_TR_NOOP("Banco:"), "CODIGO_BANCO", "NOME_BANCO"},
                 {QT_TR_NOOP("Agência:"), "CODIGO_AGENCIA", "NOME_AGENCIA"},
                 {QT_TR_NOOP("Conta:"), "NUMERO_CONTA", "NOME_CONTA"}};
    double y = 12.5;
    for (const auto &l : lines) {
        header.addLabel({0, y, 18, kLine}, tr(l.caption)).setBold();
        // Code box 18..38, hyphen 39..42, name from 43, so codes of different lengths keep the
        // hyphen in one place.
        header.addDataText({18, y, 20, kLine}, &account, QString::fromLatin1(l.codeField))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header.addLabel({39, y, 3, kLine}, QStringLiteral("-")).setAlignment(Qt::AlignCenter);
        header.addDataText({43, y, 150, kLine}, &account, QString::fromLatin1(l.nameField));
        y += kLine;
    }

    // Widths add up to 261 mm plus nine gaps of 2.5, i.e. 283.5 mm from the left margin.
    addColumns(*r, list,
               {{QT_TR_NOOP("Origem"), "ORIGEM", 12, false, {}},
                {QT_TR_NOOP("Data"), "DATA_MOVIMENTO", 20, false, {}},
                {QT_TR_NOOP("Lançamento"), "LANCAMENTO", 20, true, {}},
                {QT_TR_NOOP("Total Débito"), "VALOR_DEBITO", 28, true, kAmount},
                {QT_TR_NOOP("Total Crédito"), "VALOR_CREDITO", 28, true, kAmount},
                {QT_TR_NOOP("Situação"), "DESCRICAO_SITUACAO", 24, false, {}},
                {QT_TR_NOOP("Data Criação"), "DATA_CRIACAO", 30, false, {}},
                {QT_TR_NOOP("Usuário Criação"), "USUARIO_CRIACAO", 35, false, {}},
                {QT_TR_NOOP("Dt."), "DATA_CONCILIACAO", 30, false, {}},
                {QT_TR_NOOP("Usuário"), "USUARIO_CONCILIACAO", 34, false, {}}});
    // This lookup depends on addColumns naming the band "Detalhe" and the cell after its field;
    // renaming either breaks it. The hook prints the situation through shownDescription, as
    // checkReport does for its header value.
    r->bandByName(QStringLiteral("Detalhe"))->element(QStringLiteral("DESCRICAO_SITUACAO"))->shown =
        &statements::records::shownDescription;
    addFooter(*r, user);
    return r;
}

std::unique_ptr<report::Report> ExtratoBancarioReports::checkReport(const data::DataSet &items,
                                                                    const CheckReportHeader &headerValues)
{
    auto r = newReport(tr("Conferência Extrato Bancário"));
    r->setDataSet(&items);
    const double w = r->page.bodyWidthMm();

    auto &header = r->addBand(report::BandKind::PageHeader, 38, QStringLiteral("Cabecalho"));
    // The logo box (0..18 mm high) lies under the full-width title label; only the logo's
    // visibility changes, not the layout.
    auto &logo = header.addImage({0, 0, 40, 18}, headerValues.logo);
    logo.name = QStringLiteral("Logotipo");
    // A null image is hidden, so a report without a logo prints only the title in that area.
    logo.visible = !headerValues.logo.isNull();
    header.addLabel({0, 2, w, 9}, tr("Conferência Extrato Bancário"))
        .setAlignment(Qt::AlignCenter)
        .setBold()
        .setPointSize(14);
    // left[i] and right[i] share line i. The loop below is fixed at 3, so both arrays must keep
    // three entries.
    const struct
    {
        const char *caption;
        QString value;
    } left[] = {{QT_TR_NOOP("Empresa:"), headerValues.company},
                {QT_TR_NOOP("Data:"), headerValues.date},
                {QT_TR_NOOP("Conta Corrente:"), headerValues.account}},
      right[] = {{QT_TR_NOOP("Banco:"), headerValues.bank},
                 {QT_TR_NOOP("Agência:"), headerValues.agency},
                 {QT_TR_NOOP("Situação:"), statements::records::shownDescription(headerValues.situation)}};
    // Starts at 20, below the 18 mm logo box; the three lines end at 35, inside the 38 mm band.
    double y = 20;
    for (std::size_t i = 0; i < 3; ++i) {
        header.addLabel({0, y, 28, kLine}, tr(left[i].caption)).setBold();
        header.addLabel({28, y, 122, kLine}, left[i].value);
        // The right-hand pair starts at 155; its value runs from 175 to the body's right edge.
        header.addLabel({155, y, 20, kLine}, tr(right[i].caption)).setBold();
        header.addLabel({175, y, w - 175, kLine}, right[i].value);
        y += kLine;
    }

    // Widths add up to 262 mm plus eight gaps of 2.5, i.e. 282 mm.
    addColumns(*r, items,
               {{QT_TR_NOOP("Histórico"), "CODIGO_HISTORICO_BANCARIO", 16, true, {}},
                {QT_TR_NOOP("Descrição"), "DESCRICAO_HIST_BANCARIO", 50, false, {}},
                {QT_TR_NOOP("Documento"), "DOCUMENTO", 24, false, {}},
                {QT_TR_NOOP("Espécie"), "CODIGO_ESPECIE_MOVIMENTO", 14, false, {}},
                {QT_TR_NOOP("Valor"), "VALOR", 26, true, kAmount},
                {QT_TR_NOOP("Conta Contábil"), "CODIGO_EMPENHO", 24, true, {}}, // "Cuenta Contable" fits
                {QT_TR_NOOP("Descrição"), "DESCRICAO_EMPENHO", 46, false, {}},
                {QT_TR_NOOP("Objeto"), "CODIGO_OBJETO_CUSTO", 16, true, {}},
                {QT_TR_NOOP("Descrição"), "DESCRICAO_OBJETOCUSTO", 46, false, {}}});
    addFooter(*r, headerValues.user);
    return r;
}

} // namespace windows
