/*
 * Lists every row of ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO in a read-only grid with a row-count
 * footer, and prints the same rows as a report. The constructor reads the company name and the
 * server date, then builds the query, its model and grid, and the report bound to that same query.
 * The query's open and close events refresh the footer, and retranslateUi sets every caption and
 * grid title. showInconsistencies is the entry point: it builds the window on the stack, reopens
 * the query and runs the window modally only when there are rows. Report titles are filled in just
 * before each print.
 */
#include "host/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Relatorio_Default5.h"
#include "host/WidgetRoutines.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "session/SessionRoutines.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace host {

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(const data::Connection &conn,
                                                                                   QWidget *parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    resize(820, 420);

    // The company name and the period are read once, here; QuickRepBeforePrint only copies them
    // into the report labels.
    sEmpresaContabil = session::NomeDaEmpresa(conn, session::EmpresaAtual(conn).toDouble());
    const QString today = data::formatDate(session::DataHoraServidor(conn).date());
    // Both ends are the same server date, so the header always shows a one-day period taken from
    // the server's clock, not the local one.
    sPeriodoContabil = today + QStringLiteral(" a ") + today;

    B_Imprime = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Print, B_Sair);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    connect(B_Imprime, &QAction::triggered, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    // The query has no WHERE clause, so every row of the table is listed, by date and then
    // species. It is not opened here; showInconsistencies opens it.
    Q_Inconsistencia = new data::Query(conn,
                                       {QStringLiteral("SELECT I.*, SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO"),
                                        QStringLiteral("  FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO I"),
                                        QStringLiteral(" ORDER BY I.DATA, I.ESPECIE")},
                                       this);
    // DESCRICAO is the computed first 250 characters, shown in the grid; the report prints the
    // whole DESCRICAO_ERRO instead.
    Q_Inconsistencia->defineField(QStringLiteral("DESCRICAO"), data::FieldType::String);
    // Both events refresh the footer, so the count follows the query whether it is opened or
    // closed.
    Q_Inconsistencia->events.afterOpen = [this](data::DataSet &) { showTotal(); };
    Q_Inconsistencia->events.afterClose = [this](data::DataSet &) { showTotal(); };
    DS_Inconsistencia = new data::DataSource(Q_Inconsistencia, this);

    model_ = new data::DataSetModel(DS_Inconsistencia, this);
    model_->setReadOnly(true);
    // Errors raised by the model are passed to widgets::reportError.
    model_->onError = widgets::reportError;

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

    // The report binds to Q_Inconsistencia, so it must be built after the query exists.
    buildReport(conn);
    // Called with its class name so this class's version runs; it needs model_, L_Total and
    // B_Imprime, all created above.
    TF_ProcessarContabilizacaoInconsistencia::retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::buildReport(const data::Connection &conn)
{
    // The logo callback keeps its own copy of conn, so the report can fetch the logo when it needs
    // it.
    QuickRep_Inconsistencia =
        std::make_unique<framework::TF_Relatorio_Default5>([conn] { return LogotipoDaEmpresa(conn); });
    report::Report &r = QuickRep_Inconsistencia->QuickRep;
    r.setDataSet(Q_Inconsistencia);
    // Every position below is given in the page body's millimetres; the header and the description
    // column stretch to this width.
    const double width = r.page.bodyWidthMm();

    // Company, period and the column titles on every page.
    report::Band &heading = r.addBand(report::BandKind::ColumnHeader, 19, QStringLiteral("QRBandCabecalho"));
    // The header labels start empty; QuickRepBeforePrint writes their texts.
    QRLabelEmpresa = &heading.addLabel({0, 1, width, 5}, QString());
    QRLabelEmpresa->name = QStringLiteral("QRLabelEmpresa");
    QRLabelPeriodo = &heading.addLabel({0, 6, width, 5}, QString());
    QRLabelPeriodo->name = QStringLiteral("QRLabelPeriodo");
    heading.addLine({0, 18.5, width, 0.5}, report::LineSide::Top);

    // Empresa, Data, Chave, Espécie, Documento on one line; the description
    // takes the rest of the width and grows to its whole text.
    struct Column
    {
        const char *field;
        double left, width;
        Qt::Alignment align;
    };
    // Each column starts 3 mm after the one before it: 0 + 16 + 3 = 19, 19 + 20 + 3 = 42, 42 + 24
    // + 3 = 69, 69 + 18 + 3 = 90, and 90 + 24 + 3 = 117, where the description begins.
    const Column columns[] = {
        {"CODIGO_EMPRESA", 0, 16, Qt::AlignRight}, {"DATA", 19, 20, Qt::AlignLeft},
        {"CHAVE", 42, 24, Qt::AlignLeft},          {"ESPECIE", 69, 18, Qt::AlignLeft},
        {"DOCUMENTO", 90, 24, Qt::AlignLeft},
    };
    report::Band &detail = r.addBand(report::BandKind::Detail, 5.5, QStringLiteral("DetailBand1"));
    for (const Column &c : columns) {
        detail.addDataText({c.left, 0.5, c.width, 5}, Q_Inconsistencia, QString::fromLatin1(c.field))
            .setAlignment(c.align | Qt::AlignVCenter);
        // Each title label is named after its field, so QuickRepBeforePrint can find it with
        // element() and set its translated text.
        heading.addLabel({c.left, 13, c.width, 5}, QString()).setBold().setAlignment(c.align | Qt::AlignVCenter).name =
            QString::fromLatin1(c.field);
    }
    // A memo that prints the full DESCRICAO_ERRO and takes the page width left after 117 mm.
    detail.addDataMemo({117, 0.5, width - 117, 5}, Q_Inconsistencia, QStringLiteral("DESCRICAO_ERRO"));
    heading.addLabel({117, 13, width - 117, 5}, QString()).setBold().name = QStringLiteral("DESCRICAO_ERRO");
}

void TF_ProcessarContabilizacaoInconsistencia::QuickRepBeforePrint()
{
    report::Report &r = QuickRep_Inconsistencia->QuickRep;
    // Titles are set with tr at print time, so a change of language after construction still
    // reaches the report.
    r.title = tr("Inconsistências Contábeis");
    QuickRep_Inconsistencia->QRLabel1->text = tr("Inconsistências Contábeis");
    QRLabelEmpresa->text = tr("Empresa:") + u' ' + sEmpresaContabil;
    QRLabelPeriodo->text = tr("Período:") + u' ' + sPeriodoContabil;
    // Looks the band up by the name buildReport gave it.
    report::Band *heading = r.bandByName(QStringLiteral("QRBandCabecalho"));
    const std::pair<const char *, QString> titles[] = {
        {"CODIGO_EMPRESA", tr("Empresa")}, {"DATA", tr("Data")},           {"CHAVE", tr("Chave")},
        {"ESPECIE", tr("Espécie")},        {"DOCUMENTO", tr("Documento")}, {"DESCRICAO_ERRO", tr("Descrição")},
    };
    for (const auto &[name, title] : titles)
        heading->element(QString::fromLatin1(name))->text = title;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // The header texts are refreshed before every print, not only the first.
    widgets::guarded([this] {
        QuickRepBeforePrint();
        QuickRep_Inconsistencia->print(this);
    });
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    framework::TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setCaption(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    // Titles are centred by the model; cells keep their field's alignment,
    // so a long description reads from its start.
    model_->setColumns({
        {QStringLiteral("CODIGO_EMPRESA"), tr("Empresa")},
        {QStringLiteral("DATA"), tr("Data")},
        {QStringLiteral("CHAVE"), tr("Chave")},
        {QStringLiteral("ESPECIE"), tr("Espécie")},
        {QStringLiteral("DOCUMENTO"), tr("Documento")},
        {QStringLiteral("DESCRICAO"), tr("Descrição")},
    });
    // The footer text is translated too, so it is rebuilt after a change of language.
    showTotal();
}

void TF_ProcessarContabilizacaoInconsistencia::showTotal()
{
    // An inactive query counts as zero rows, so the count is never read from a closed data set.
    const int rows = Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0;
    L_Total->setText(data::formatFloat(tr("Total:,0"), rows));
}

void TF_ProcessarContabilizacaoInconsistencia::showInconsistencies(const data::Connection &conn)
{
    // Lives on the stack: the window and its query are released when this function returns.
    TF_ProcessarContabilizacaoInconsistencia viewer(conn);
    // Closing before opening forces a fresh read from the server whatever state the query is in;
    // each step also refreshes the footer.
    viewer.Q_Inconsistencia->close();
    viewer.Q_Inconsistencia->open();
    // When there are no rows, no window is shown and the function returns quietly.
    if (!viewer.Q_Inconsistencia->isEmpty())
        viewer.exec();
}

} // namespace host
