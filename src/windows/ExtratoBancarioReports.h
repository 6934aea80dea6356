#pragma once

#include "platform/report/Report.h"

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
std::unique_ptr<report::Report> relatorioListagem(const data::DataSet &lista, const data::DataSet &conta,
                                                  const QString &usuario);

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

// "Conferência": one line per item of `itens`.
std::unique_ptr<report::Report> relatorioConferencia(const data::DataSet &itens,
                                                     const CabecalhoConferencia &cabecalho);

} // namespace statements
