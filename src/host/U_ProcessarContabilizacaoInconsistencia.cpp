#include "host/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "session/SessionRoutines.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace host {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(
    const data::Connection &conn, QWidget *parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(820, 420);

    sEmpresaContabil = session::NomeDaEmpresa(conn, session::EmpresaAtual(conn).toDouble());
    const QString hoje = data::formatDate(session::DataHoraServidor(conn).date());
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;

    // Printing comes with the window's report: until then the button stays
    // hidden rather than doing nothing.
    B_Imprime = Panel_ToolBar->addButton(QString(), QString(), ui::IconId::Print, B_Sair);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Imprime->setVisible(false);

    Q_Inconsistencia =
        new data::Query(conn,
                        {QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
                         QStringLiteral("  FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
                         QStringLiteral(" ORDER BY I.DATA, I.ESPECIE")},
                        this);
    Q_Inconsistencia->defineField(QStringLiteral("DESCRICAO"), data::FieldType::String);
    Q_Inconsistencia->events.afterOpen = [this](data::DataSet &) { showTotal(); };
    Q_Inconsistencia->events.afterClose = [this](data::DataSet &) { showTotal(); };
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);

    model_ = new data::DataSetModel(DS_Inconsistencia, this);
    model_->setReadOnly(true);
    model_->onError = ui::reportError;

    QWidget *area = clientArea();
    DBGrid1 = new framework::DBGrid(area);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();

    L_Total = new QLabel(area);
    L_Total->setObjectName(QStringLiteral("L_Total"));

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(4, 0, 0, 0); // under the first column, "Empresa"
    footer->addWidget(L_Total);
    footer->addStretch(1);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(footer);

    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    framework::TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setCaption(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    model_->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), tr("Empresa"), Qt::AlignCenter},
        {QStringLiteral("DATA"), tr("Data"), Qt::AlignCenter},
        {QStringLiteral("CHAVE"), tr("Chave"), Qt::AlignCenter},
        {QStringLiteral("ESPECIE"), tr("Espécie"), Qt::AlignCenter},
        {QStringLiteral("DOCUMENTO"), tr("Documento"), Qt::AlignCenter},
        {QStringLiteral("DESCRICAO"), tr("Descrição"), Qt::AlignCenter},
    });
    showTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::showTotal()
{
    const int rows = Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0;
    L_Total->setText(data::formatFloat(tr("Total:,0"), rows));
}

void TF_ProcessarContabilizacaoInconsistencia::Mostra(const data::Connection &conn)
{
    TF_ProcessarContabilizacaoInconsistencia viewer(conn);
    viewer.Q_Inconsistencia->close();
    viewer.Q_Inconsistencia->open();
    if (!viewer.Q_Inconsistencia->isEmpty())
        viewer.exec();
}

} // namespace host
