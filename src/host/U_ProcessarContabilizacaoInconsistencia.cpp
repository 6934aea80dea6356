#include "host/U_ProcessarContabilizacaoInconsistencia.h"

#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(const data::Connection &conn,
                                                                                   QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    resize(820, 420);

    Q_Inconsistencia = new data::Query(
        conn,
        {QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
         QStringLiteral("  FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
         QStringLiteral(" ORDER BY I.DATA, I.ESPECIE")},
        this);
    Q_Inconsistencia->defineField(QStringLiteral("DESCRICAO"), data::FieldType::String);
    Q_Inconsistencia->events.afterOpen = [this](data::DataSet &ds) {
        L_Total->setText(tr("Total: %1").arg(ds.recordCount()));
    };
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);

    model_ = new data::DataSetModel(DS_Inconsistencia, this);
    model_->setReadOnly(true);
    model_->onError = ui::reportError;
    model_->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), tr("Empresa"), Qt::AlignCenter},
        {QStringLiteral("DATA"), tr("Data"), Qt::AlignCenter},
        {QStringLiteral("CHAVE"), tr("Chave"), Qt::AlignCenter},
        {QStringLiteral("ESPECIE"), tr("Espécie"), Qt::AlignCenter},
        {QStringLiteral("DOCUMENTO"), tr("Documento"), Qt::AlignCenter},
        {QStringLiteral("DESCRICAO"), tr("Descrição"), Qt::AlignCenter},
    });

    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();

    B_Sair = new QToolButton(this);
    B_Sair->setText(tr("&Sair"));
    B_Sair->setAutoRaise(true);
    B_Sair->setFocusPolicy(Qt::NoFocus);
    B_Sair->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(B_Sair, &QToolButton::clicked, this, &QDialog::reject);

    L_Total = new QLabel(this);

    auto *bar = new QHBoxLayout;
    bar->addWidget(B_Sair);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(L_Total);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::Mostra(const data::Connection &conn)
{
    TF_ProcessarContabilizacaoInconsistencia viewer(conn);
    viewer.Q_Inconsistencia->close();
    viewer.Q_Inconsistencia->open();
    if (!viewer.Q_Inconsistencia->isEmpty())
        viewer.exec();
}

} // namespace host
