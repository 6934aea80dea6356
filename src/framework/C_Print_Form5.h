#pragma once

#include "framework/C_Global_Form5.h"
#include "platform/spreadsheet/XlsxExport.h"

class QPrintDialog;

namespace data {
class DataSet;
}

namespace framework {

class KeyPreview;
class PrintableReport;
class SpeedButton;

// The base of the small windows where the user sets a report's options and
// shows it on screen or prints it. A derived window overrides the two click
// handlers; the base runs them so that a click while one of them is still
// running is ignored, and commits the value being typed first. The class
// also carries the export operations of the export window.
class TF_Print_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Print_Form5(QWidget *parent = nullptr);

    SpeedButton *B_Visualiza = nullptr;
    SpeedButton *B_Imprime = nullptr;
    SpeedButton *B_Exportar = nullptr; // hidden; see B_ExportarClick
    SpeedButton *B_Envia = nullptr;    // hidden
    SpeedButton *B_Sair = nullptr;

    // The printer dialog (pages may be chosen), created on first use.
    QPrintDialog *PrintDialog1();

    // The spreadsheet written by exportar_excel2; it keeps its sheet count
    // from one export to the next.
    spreadsheet::XlsxWorkbook XLS;

    // A wrapped click is running.
    bool BotaoClicado = false;

    // Shows `Report` in the preview window, modally.
    void Preview(QObject *Sender, PrintableReport &Report);

    // Opens the export window for a query and a report (either may be null:
    // the window then offers only the other format) and runs it modally.
    // The column count is accepted for the callers' sake and not used.
    void exportar_relatorio(data::DataSet *Q_Registro, PrintableReport *ppRelatorio, int NumeroTotalColunas);

    // Writes the query to an xlsx file and offers to open it; failures end
    // with a message.
    void exportar_excel2(const data::DataSet &Q_Registro, const QString &caminho);

    // Writes the report to a PDF file, asking before it replaces a file;
    // errors of the report leave as exceptions.
    void exportar_pdf(PrintableReport &ppRelatorio, const QString &caminho);

public slots:
    virtual void B_SairClick();
    // Opens the export window on exportQuery() and exportReport(). The
    // button is hidden: a derived window that gives a source shows it.
    virtual void B_ExportarClick();

protected:
    // The derived window's handlers of "&Visualiza" and "&Imprime" (empty
    // here). `Sender` is the button pressed, so one handler may serve both.
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);

    // Sees the key presses meant for the controls first; true swallows the
    // key. The base applies the Enter rule.
    virtual bool FormKeyPress(QKeyEvent *key);

    // What "E&xportar" exports (none here).
    virtual data::DataSet *exportQuery() { return nullptr; }
    virtual PrintableReport *exportReport() { return nullptr; }

    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void runWrapped(QObject *sender, void (TF_Print_Form5::*handler)(QObject *));
    void openSpreadsheet(const QString &caminho);
    QWidget *messageParent();

    KeyPreview *keyPreview_ = nullptr;
    QPrintDialog *printDialog_ = nullptr;
};

} // namespace framework
