#pragma once

#include "framework/C_Print_Form5.h"

#include <QPointer>
#include <QVariant>
#include <memory>

class QRadioButton;

namespace report {
class Report;
}

namespace framework {
class ReportPrintable;
}

namespace windows {

class TF_ExtratoBancario;

// "Imprime Extrato Bancário": prints the statement list of the list
// window ("Listagem") or the check report of its current statement
// ("Conferência"), on screen or on the printer, or exports it through the
// export window: the report's rows as a spreadsheet, or the report as a PDF.
class TF_ExtratoBancarioRelatorio : public framework::TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_ExtratoBancarioRelatorio(TF_ExtratoBancario &listWindow, QWidget *parent = nullptr);
    ~TF_ExtratoBancarioRelatorio() override;

    // Creates the window for `listWindow`'s account, shows it modally and
    // releases it; `reference` points at it while it lives.
    static void openFor(TF_ExtratoBancario &listWindow, QPointer<QWidget> *reference = nullptr);

    QRadioButton *RB_Listagem = nullptr;
    QRadioButton *RB_Conferencia = nullptr;
    // The account handed over by the list window.
    QVariant SequencialContaCorrente;

protected:
    void B_VisualizaClick(QObject *Sender) override;
    void B_ImprimeClick(QObject *Sender) override;
    void retranslateUi() override;
    data::DataSet *exportQuery() override;
    framework::PrintableReport *exportReport() override;

public slots:
    void B_ExportarClick() override;

private:
    // The one handler of both buttons.
    void printReport(QObject *Sender);
    // The chosen report over freshly read rows.
    std::unique_ptr<report::Report> chosenReport();

    TF_ExtratoBancario &listWindow_;
    // What "E&xportar" hands to the export window while it is open.
    std::unique_ptr<report::Report> exported_;
    std::unique_ptr<framework::ReportPrintable> exportedPrintable_;
};

} // namespace windows
