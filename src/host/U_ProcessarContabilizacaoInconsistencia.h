#pragma once

#include "framework/C_Form5.h"
#include "platform/data/Connection.h"

class QLabel;

#include <memory>

namespace data {
class DataSetModel;
class DataSource;
class Query;
} // namespace data

namespace report {
struct Element;
}

namespace framework {
class DBGrid;
class TF_Relatorio_Default5;
class SpeedButton;
} // namespace framework

namespace host {

// The accounting inconsistencies the server recorded for the session, in a
// read-only grid, for the error window's accounting branch.
class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5
{
    Q_OBJECT

public:
    // Reads the company name and the server date for the report header.
    explicit TF_ProcessarContabilizacaoInconsistencia(const data::Connection &conn, QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    data::Query *Q_Inconsistencia = nullptr;
    data::DataSource *DS_Inconsistencia = nullptr;
    framework::DBGrid *DBGrid1 = nullptr;
    // The footer under "Empresa": the row count, "Total:,0".
    QLabel *L_Total = nullptr;
    // "&Imprime" prints the report (print dialog, then the printer).
    framework::SpeedButton *B_Imprime = nullptr;
    // The report: company and period, then every row with its whole
    // description.
    std::unique_ptr<framework::TF_Relatorio_Default5> QuickRep_Inconsistencia;
    report::Element *QRLabelEmpresa = nullptr;
    report::Element *QRLabelPeriodo = nullptr;

    // Report header texts: the company's name, and the server date twice
    // ("dd/mm/yyyy a dd/mm/yyyy").
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The error window's step: create, reopen the query, show modally when
    // it has rows, release.
    static void showInconsistencies(const data::Connection &conn);

public slots:
    void B_ImprimeClick();
    // Sets the report's "Empresa:" and "Período:" texts from the two fields.
    void QuickRepBeforePrint();

protected:
    void retranslateUi() override;

private:
    void showTotal();
    void buildReport(const data::Connection &conn);

    data::DataSetModel *model_ = nullptr;
};

} // namespace host
