#pragma once

#include "framework/C_Form5.h"
#include "platform/data/Connection.h"

class QLabel;

namespace data {
class DataSetModel;
class DataSource;
class Query;
} // namespace data

namespace framework {
class DBGrid;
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
    explicit TF_ProcessarContabilizacaoInconsistencia(const data::Connection &conn,
                                                      QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    data::Query *Q_Inconsistencia = nullptr;
    data::DataSource *DS_Inconsistencia = nullptr;
    framework::DBGrid *DBGrid1 = nullptr;
    // The footer under "Empresa": the row count, "Total:,0".
    QLabel *L_Total = nullptr;
    // "&Imprime" prints the report; hidden until the window has one.
    framework::SpeedButton *B_Imprime = nullptr;

    // Report header texts: the company's name, and the server date twice
    // ("dd/mm/yyyy a dd/mm/yyyy").
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The error window's step: create, reopen the query, show modally when
    // it has rows, release.
    static void Mostra(const data::Connection &conn);

protected:
    void retranslateUi() override;

private:
    void showTotal();

    data::DataSetModel *model_ = nullptr;
};

} // namespace host
