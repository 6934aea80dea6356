#pragma once

#include "framework/C_Print_Form5.h"

#include <QPointer>
#include <QVariant>

class QRadioButton;

namespace windows {

class TF_ExtratoBancario;

// "Imprime Extrato Bancário": prints the statement list of the list
// window ("Listagem") or the check report of its current statement
// ("Conferência"), on screen or on the printer.
class TF_ExtratoBancarioRelatorio : public framework::TF_Print_Form5
{
    Q_OBJECT

public:
    explicit TF_ExtratoBancarioRelatorio(TF_ExtratoBancario &listWindow, QWidget *parent = nullptr);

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

private:
    // The one handler of both buttons.
    void printReport(QObject *Sender);

    TF_ExtratoBancario &listWindow_;
};

} // namespace windows
