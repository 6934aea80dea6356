#include "windows/U_ExtratoBancarioRelatorio.h"

#include "framework/SpeedButton.h"
#include "framework/U_Preview.h"
#include "platform/data/Query.h"
#include "platform/report/PrintOutput.h"
#include "platform/report/Report.h"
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
    RB_Listagem->setChecked(true);
    RB_Conferencia = new QRadioButton(clientArea());
    RB_Conferencia->setObjectName(QStringLiteral("RB_Conferencia"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(RB_Listagem);
    layout->addWidget(RB_Conferencia);
    layout->addStretch();
    resize(360, 170);
    TF_ExtratoBancarioRelatorio::retranslateUi();
}

void TF_ExtratoBancarioRelatorio::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Imprime Extrato Bancário"));
    RB_Listagem->setText(tr("Listagem"));
    RB_Conferencia->setText(tr("Conferência"));
}

void TF_ExtratoBancarioRelatorio::openFor(TF_ExtratoBancario &listWindow, QPointer<QWidget> *reference)
{
    const auto window = std::make_unique<TF_ExtratoBancarioRelatorio>(listWindow);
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

void TF_ExtratoBancarioRelatorio::printReport(QObject *Sender)
{
    std::unique_ptr<report::Report> report;
    if (RB_Listagem->isChecked()) {
        listWindow_.Q_Conta->close();
        listWindow_.Q_Conta->setParam(QStringLiteral("sequencial_conta_corrente"),
                                 SequencialContaCorrente.toDouble());
        listWindow_.Q_Conta->open();
        report = listWindow_.ppReport1();
    } else {
        listWindow_.Q_ExtratoBancario->close();
        listWindow_.Q_ExtratoBancario->open();
        report = listWindow_.ppReportConferencia();
    }
    if (Sender == B_Visualiza) {
        // Released also when the preview fails.
        const auto preview = std::make_unique<framework::TF_Preview>(this);
        preview->Execute(*report);
    } else {
        report::printWithDialog(*report, this);
    }
}

} // namespace windows
