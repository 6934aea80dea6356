#pragma once

#include "framework/C_Consult_Form5.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;

namespace data {
class DataSet;
}

namespace framework {

class PrintableReport;
class TF_Print_Form5;

// The export window: a file path and a format; "&Salvar" writes the query
// to a spreadsheet or the report to a PDF file.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT

public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel *L_Caminho = nullptr;
    QLineEdit *caminho = nullptr;
    SpeedButton *b_arquivo = nullptr;
    QLabel *L_Formato = nullptr;
    QComboBox *cxComboFormaExportar = nullptr;

    // The data for the spreadsheet and the report for the PDF (not owned).
    // The format list offers what was given: "Excel" for a query, "PDF" for
    // a report; with neither, "&Salvar" is disabled.
    data::DataSet *Q_Registro = nullptr;
    PrintableReport *ppRelatorio = nullptr;
    void setSources(data::DataSet *query, PrintableReport *report);

    // The formats, as the list's item data.
    static constexpr int FormatExcel = 0;
    static constexpr int FormatPdf = 1;

public slots:
    // "&Salvar": runs the export.
    void B_LocalizaClick() override;
    // Chooses the file in the save dialog.
    void b_arquivoClick();

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void fillFormats();

    // The print base whose export operations this window runs.
    TF_Print_Form5 *printBase_ = nullptr;
};

} // namespace framework
