#pragma once

#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <memory>

namespace data {
class DataSet;
}

namespace statements {

// The two reports of the statement list window, laid out on A4 landscape.
// They are built afresh for each print, so their captions follow the
// language of the moment.

// "Listagem": one line per statement of `lista` in the order it holds its
// rows; the bank, agency and account lines read the current row of `conta`.
std::unique_ptr<report::Report>
relatorioListagem(const data::DataSet &lista, const data::DataSet &conta, const QString &usuario);

// The header values of the check report, as the list window shows them.
struct CabecalhoConferencia
{
    QString empresa;
    QString data;
    QString contaCorrente;
    QString banco;
    QString agencia;
    QString situacao;
    QString usuario;
    QImage logotipo; // null: printed without a logo
};

class ExtratoBancarioReports
{
    Q_DECLARE_TR_FUNCTIONS(statements::ExtratoBancarioReports)

public:
    // "Listagem": one line per statement of `lista` in the order it holds
    // its rows; the bank, agency and account lines read the current row of
    // `conta`.
    static std::unique_ptr<report::Report>
    listagem(const data::DataSet &lista, const data::DataSet &conta, const QString &usuario);
    // "Conferência": one line per item of `itens`.
    static std::unique_ptr<report::Report> conferencia(const data::DataSet &itens,
                                                       const CabecalhoConferencia &cabecalho);

private:
    struct Coluna
    {
        const char *titulo;
        const char *campo;
        double largura;
        bool direita;
        QString formato;
    };
    static std::unique_ptr<report::Report> novoRelatorio(const QString &titulo);
    // The column titles and the detail line, left to right.
    static void colunas(report::Report &r, const data::DataSet &dados,
                        std::initializer_list<Coluna> lista);
    // User, issue time and page number under a rule.
    static void rodape(report::Report &r, const QString &usuario);
};

} // namespace statements
