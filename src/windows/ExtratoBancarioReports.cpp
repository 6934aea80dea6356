#include "windows/ExtratoBancarioReports.h"

#include <QCoreApplication>

namespace statements {

namespace {

const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
const QString kIssueTime = QStringLiteral("DD/MM/YYYY HH:MM");
constexpr double kMargin = 6.35;
constexpr double kGap = 2.5; // between two columns
constexpr double kLine = 5;
constexpr double kDetailPoints = 8;

} // namespace

std::unique_ptr<report::Report> ExtratoBancarioReports::novoRelatorio(const QString &titulo)
{
    auto r = std::make_unique<report::Report>(titulo);
    r->page.orientation = report::Orientation::Landscape;
    r->page.marginsMm = QMarginsF(kMargin, kMargin, kMargin, kMargin);
    r->page.font = QFont(QStringLiteral("Arial"), 9);
    return r;
}

// The column titles and the detail line of a list of columns, left to right.
void ExtratoBancarioReports::colunas(report::Report &r, const data::DataSet &dados,
                                     std::initializer_list<Coluna> lista)
{
    auto &titulos =
        r.addBand(report::BandKind::ColumnHeader, kLine + 1.5, QStringLiteral("Titulos"));
    auto &detalhe = r.addBand(report::BandKind::Detail, kLine - 0.8, QStringLiteral("Detalhe"));
    double x = 0;
    for (const Coluna &c : lista) {
        const Qt::Alignment a = (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        titulos.addLabel({x, 0.5, c.largura, kLine}, tr(c.titulo))
            .setAlignment(a)
            .setBold()
            .setPointSize(kDetailPoints);
        auto &e = detalhe.addDataText({x, 0, c.largura, kLine - 0.8}, &dados,
                                      QString::fromLatin1(c.campo), c.formato);
        e.setAlignment(a).setPointSize(kDetailPoints);
        e.name = QString::fromLatin1(c.campo);
        x += c.largura + kGap;
    }
    titulos.addLine({0, kLine + 1, r.page.bodyWidthMm(), 0}, report::LineSide::Top);
}

// User, issue time and page number under a rule.
void ExtratoBancarioReports::rodape(report::Report &r, const QString &usuario)
{
    const double w = r.page.bodyWidthMm();
    auto &footer = r.addBand(report::BandKind::PageFooter, 7, QStringLiteral("Rodape"));
    footer.addLine({0, 0.5, w, 0}, report::LineSide::Top);
    footer.addLabel({0, 1.5, 120, kLine}, tr("Usuário: ") + usuario)
        .setPointSize(kDetailPoints)
        .name = QStringLiteral("Usuario");
    footer
        .addSystemText({w / 2 - 25, 1.5, 50, kLine}, report::SystemField::PrintDateTime, kIssueTime)
        .setAlignment(Qt::AlignCenter)
        .setPointSize(kDetailPoints);
    footer.addLabel({w - 40, 1.5, 25, kLine}, tr("Página:"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setPointSize(kDetailPoints);
    footer.addSystemText({w - 14, 1.5, 14, kLine}, report::SystemField::PageNumber)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter)
        .setPointSize(kDetailPoints);
}

std::unique_ptr<report::Report> ExtratoBancarioReports::listagem(const data::DataSet &lista,
                                                                 const data::DataSet &conta,
                                                                 const QString &usuario)
{
    auto r = novoRelatorio(tr("Listagem Lançamento de Extrato Bancário"));
    r->setDataSet(&lista);
    const double w = r->page.bodyWidthMm();

    auto &header = r->addBand(report::BandKind::PageHeader, 30, QStringLiteral("Cabecalho"));
    header.addFrame({0, 0, w, 10}, 0.4);
    header.addLabel({0, 0, w, 10}, tr("Listagem Lançamento de Extrato Bancário"))
        .setAlignment(Qt::AlignCenter)
        .setBold()
        .setPointSize(13);
    // Code right-aligned, a hyphen, the name.
    const struct
    {
        const char *legenda, *codigo, *nome;
    } linhas[] = {{QT_TR_NOOP("Banco:"), "CODIGO_BANCO", "NOME_BANCO"},
                  {QT_TR_NOOP("Agência:"), "CODIGO_AGENCIA", "NOME_AGENCIA"},
                  {QT_TR_NOOP("Conta:"), "NUMERO_CONTA", "NOME_CONTA"}};
    double y = 12.5;
    for (const auto &l : linhas) {
        header.addLabel({0, y, 18, kLine}, tr(l.legenda)).setBold();
        header.addDataText({18, y, 20, kLine}, &conta, QString::fromLatin1(l.codigo))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        header.addLabel({39, y, 3, kLine}, QStringLiteral("-")).setAlignment(Qt::AlignCenter);
        header.addDataText({43, y, 150, kLine}, &conta, QString::fromLatin1(l.nome));
        y += kLine;
    }

    colunas(*r, lista,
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
    rodape(*r, usuario);
    return r;
}

std::unique_ptr<report::Report>
ExtratoBancarioReports::conferencia(const data::DataSet &itens,
                                    const CabecalhoConferencia &cabecalho)
{
    auto r = novoRelatorio(tr("Conferência Extrato Bancário"));
    r->setDataSet(&itens);
    const double w = r->page.bodyWidthMm();

    auto &header = r->addBand(report::BandKind::PageHeader, 38, QStringLiteral("Cabecalho"));
    auto &logo = header.addImage({0, 0, 40, 18}, cabecalho.logotipo);
    logo.name = QStringLiteral("Logotipo");
    logo.visible = !cabecalho.logotipo.isNull();
    header.addLabel({0, 2, w, 9}, tr("Conferência Extrato Bancário"))
        .setAlignment(Qt::AlignCenter)
        .setBold()
        .setPointSize(14);
    const struct
    {
        const char *legenda;
        QString valor;
    } esquerda[] = {{QT_TR_NOOP("Empresa:"), cabecalho.empresa},
                    {QT_TR_NOOP("Data:"), cabecalho.data},
                    {QT_TR_NOOP("Conta Corrente:"), cabecalho.contaCorrente}},
      direita[] = {{QT_TR_NOOP("Banco:"), cabecalho.banco},
                   {QT_TR_NOOP("Agência:"), cabecalho.agencia},
                   {QT_TR_NOOP("Situação:"), cabecalho.situacao}};
    double y = 20;
    for (std::size_t i = 0; i < 3; ++i) {
        header.addLabel({0, y, 28, kLine}, tr(esquerda[i].legenda)).setBold();
        header.addLabel({28, y, 122, kLine}, esquerda[i].valor);
        header.addLabel({155, y, 20, kLine}, tr(direita[i].legenda)).setBold();
        header.addLabel({175, y, w - 175, kLine}, direita[i].valor);
        y += kLine;
    }

    colunas(*r, itens,
            {{QT_TR_NOOP("Histórico"), "CODIGO_HISTORICO_BANCARIO", 16, true, {}},
             {QT_TR_NOOP("Descrição"), "DESCRICAO_HIST_BANCARIO", 52, false, {}},
             {QT_TR_NOOP("Documento"), "DOCUMENTO", 24, false, {}},
             {QT_TR_NOOP("Espécie"), "CODIGO_ESPECIE_MOVIMENTO", 14, false, {}},
             {QT_TR_NOOP("Valor"), "VALOR", 26, true, kAmount},
             {QT_TR_NOOP("Conta Contábil"), "CODIGO_EMPENHO", 22, true, {}},
             {QT_TR_NOOP("Descrição"), "DESCRICAO_EMPENHO", 46, false, {}},
             {QT_TR_NOOP("Objeto"), "CODIGO_OBJETO_CUSTO", 16, true, {}},
             {QT_TR_NOOP("Descrição"), "DESCRICAO_OBJETOCUSTO", 46, false, {}}});
    rodape(*r, cabecalho.usuario);
    return r;
}

} // namespace statements
