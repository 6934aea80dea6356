#pragma once

#include "platform/data/Connection.h"

#include <QDialog>

class QLabel;
class QTableView;
class QToolButton;

namespace data {
class DataSetModel;
class DataSource;
class Query;
} // namespace data

namespace host {

// The accounting inconsistencies the server recorded for the session, in a
// read-only grid, for the error window's accounting branch. (Printing them
// comes with the report engine.)
class TF_ProcessarContabilizacaoInconsistencia : public QDialog
{
    Q_OBJECT

public:
    explicit TF_ProcessarContabilizacaoInconsistencia(const data::Connection &conn, QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    data::Query *Q_Inconsistencia = nullptr;
    data::DataSource *DS_Inconsistencia = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *L_Total = nullptr;
    QToolButton *B_Sair = nullptr;

    // The error window's step: create, reopen the query, show modally when
    // it has rows, release.
    static void Mostra(const data::Connection &conn);

private:
    data::DataSetModel *model_ = nullptr;
};

} // namespace host
