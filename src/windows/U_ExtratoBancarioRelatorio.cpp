/*
 * Shows a modal dialog where the user picks the statement list ("Listagem") or the check report
 * ("Conferência") of a statement list window, then previews, prints or exports it. Both print
 * buttons go through printReport, which calls chosenReport to reopen the needed query on the list
 * window and take that window's report. The export button builds the same report with a printable
 * wrapper and keeps both alive only while the base class's export runs, so exportQuery and
 * exportReport can hand them to the export window. The dialog keeps a reference to the list
 * window, which must outlive it.
 */
#include "windows/U_ExtratoBancarioRelatorio.h"

#include "framework/ReportPrintable.h"
#include "framework/SpeedButton.h"
#include "framework/U_Preview.h"
#include "platform/data/Query.h"
#include "platform/report/PrintOutput.h"
#include "platform/report/Report.h"
#include "platform/widgets/ErrorHook.h"
#include "windows/U_ExtratoBancario.h"

#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace windows {

TF_ExtratoBancarioRelatorio::TF_ExtratoBancarioRelatorio(TF_ExtratoBancario &listWindow, QWidget *parent)
    : TF_Print_Form5(parent), listWindow_(listWindow)
{
    setObjectName(QStringLiteral("F_ExtratoBancarioRelatorio"));
    RB_Listagem = new QRadioButton(clientArea());
    RB_Listagem->setObjectName(QStringLiteral("RB_Listagem"));
    // Listagem starts checked, so chosenReport takes the list branch unless the user picks
    // Conferência.
    RB_Listagem->setChecked(true);
    RB_Conferencia = new QRadioButton(clientArea());
    RB_Conferencia->setObjectName(QStringLiteral("RB_Conferencia"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(RB_Listagem);
    layout->addWidget(RB_Conferencia);
    layout->addStretch();
    // Our addition: the statements reach a spreadsheet through the export window.
    B_Exportar->setVisible(true);
    resize(420, 170);
    TF_ExtratoBancarioRelatorio::retranslateUi();
}

TF_ExtratoBancarioRelatorio::~TF_ExtratoBancarioRelatorio() = default;

void TF_ExtratoBancarioRelatorio::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Imprime Extrato Bancário"));
    RB_Listagem->setText(tr("Listagem"));
    RB_Conferencia->setText(tr("Conferência"));
}

void TF_ExtratoBancarioRelatorio::openFor(TF_ExtratoBancario &listWindow, QPointer<QWidget> *reference)
{
    // The unique_ptr destroys the window when openFor returns after exec ends; a QPointer in
    // `reference` then reads null because it tracks the QObject's deletion.
    const auto window = std::make_unique<TF_ExtratoBancarioRelatorio>(listWindow);
    // Copied before exec, since chosenReport reads SequencialContaCorrente each time the list
    // report is built.
    window->SequencialContaCorrente = listWindow.Sequencial_Conta_Corrente;
    if (reference)
        *reference = window.get();
    window->exec();
}

void TF_ExtratoBancarioRelatorio::B_VisualizaClick(QObject *Sender)
{
    printReport(Sender);
}

void TF_ExtratoBancarioRelatorio::B_ImprimeClick(QObject *Sender)
{
    printReport(Sender);
}

std::unique_ptr<report::Report> TF_ExtratoBancarioRelatorio::chosenReport()
{
    if (RB_Listagem->isChecked()) {
        // Closing, setting the parameter and reopening makes the query reread rows for this
        // account instead of keeping rows from an earlier open.
        listWindow_.Q_Conta->close();
        listWindow_.Q_Conta->setParam(QStringLiteral("sequencial_conta_corrente"), SequencialContaCorrente.toDouble());
        listWindow_.Q_Conta->open();
        return listWindow_.ppReport1();
    }
    // Reopened with no parameter set here, so it reads rows for whatever the list window's query
    // is already set to.
    listWindow_.Q_ExtratoBancario->close();
    listWindow_.Q_ExtratoBancario->open();
    return listWindow_.ppReportConferencia();
}

void TF_ExtratoBancarioRelatorio::B_ExportarClick()
{
    // The report is built before the export window opens and lives until
    // it closes: the window prints it when PDF is chosen.
    widgets::guarded([this] {
        // If the block stops before the wrapper is made, exportedPrintable_ stays empty and the
        // base export below is skipped.
        exported_ = chosenReport();
        exportedPrintable_ = std::make_unique<framework::ReportPrintable>(*exported_);
    });
    if (exportedPrintable_)
        TF_Print_Form5::B_ExportarClick();
    // The wrapper goes first because it was built over *exported_.
    exportedPrintable_.reset();
    exported_.reset();
}

data::DataSet *TF_ExtratoBancarioRelatorio::exportQuery()
{
    // Outside an export run exported_ is empty, so no data set is offered.
    if (!exported_)
        return nullptr;
    // The list export hands over MainTable, not Q_Conta, which chosenReport reopened.
    if (RB_Listagem->isChecked())
        return listWindow_.MainTable;
    return listWindow_.Q_ExtratoBancario;
}

framework::PrintableReport *TF_ExtratoBancarioRelatorio::exportReport()
{
    return exportedPrintable_.get();
}

void TF_ExtratoBancarioRelatorio::printReport(QObject *Sender)
{
    const std::unique_ptr<report::Report> report = chosenReport();
    // Any sender other than B_Visualiza prints through the printer dialog.
    if (Sender == B_Visualiza) {
        // Released also when the preview fails.
        const auto preview = std::make_unique<framework::TF_Preview>(this);
        preview->Execute(*report);
    } else {
        report::printWithDialog(*report, this);
    }
}

} // namespace windows
