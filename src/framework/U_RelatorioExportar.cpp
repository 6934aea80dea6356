/*
 * Builds the export window on the consult-form frame: it hides the frame's detail and print
 * buttons and turns its search button into a save button. The window holds a path box with a
 * file-chooser button and a format list. setSources hands it the dataset and the report, and
 * fillFormats rebuilds the list from whatever was given. On save, the path is checked and the
 * chosen format's export runs through a print base that the window owns.
 */
#include "framework/U_RelatorioExportar.h"

#include "framework/C_Print_Form5.h"
#include "framework/SpeedButton.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace framework {

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    // Parented to the window, so Qt deletes it together with the window.
    printBase_ = new TF_Print_Form5(this);

    B_Localiza->setIcon(widgets::icon(widgets::IconId::Save));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    QWidget *area = clientArea();
    L_Caminho = new QLabel(area);
    caminho = new QLineEdit(area);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setMinimumWidth(360);
    L_Caminho->setBuddy(caminho);

    b_arquivo = new SpeedButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(widgets::icon(widgets::IconId::Folder));
    auto *fileButton = new QToolButton(area);
    fileButton->setDefaultAction(b_arquivo);
    fileButton->setFocusPolicy(Qt::NoFocus);
    fileButton->setAutoRaise(true);
    fileButton->setIconSize(QSize(20, 20));
    connect(b_arquivo, &QAction::triggered, this, &TF_RelatorioExportar::b_arquivoClick);

    L_Formato = new QLabel(area);
    cxComboFormaExportar = new QComboBox(area);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    L_Formato->setBuddy(cxComboFormaExportar);

    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(L_Caminho, 0, 0, 1, 2);
    grid->addWidget(caminho, 1, 0);
    grid->addWidget(fileButton, 1, 1);
    grid->addWidget(L_Formato, 2, 0, 1, 2);
    grid->addWidget(cxComboFormaExportar, 3, 0, Qt::AlignLeft);
    cxComboFormaExportar->setMinimumWidth(160);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(4, 1);

    // The texts are set while the format list is still empty; fillFormats then adds its items with
    // names that are already translated.
    TF_RelatorioExportar::retranslateUi();
    fillFormats();
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;

void TF_RelatorioExportar::retranslateUi()
{
    TF_Consult_Form5::retranslateUi();
    setWindowTitle(tr("Exportar"));
    B_Localiza->setCaption(tr("&Salvar"));
    B_Localiza->setHint(tr("Salvar"));
    L_Caminho->setText(tr("Caminho"));
    b_arquivo->setHint(tr("Escolher o arquivo"));
    L_Formato->setText(tr("Formato"));
    // Only the formats present in the list get new text; a missing format yields -1 from findData,
    // and that item is left alone.
    cxComboFormaExportar->setItemText(cxComboFormaExportar->findData(FormatExcel), tr("Excel"));
    cxComboFormaExportar->setItemText(cxComboFormaExportar->findData(FormatPdf), tr("PDF"));
}

void TF_RelatorioExportar::setSources(data::DataSet *query, PrintableReport *report)
{
    Q_Registro = query;
    ppRelatorio = report;
    fillFormats();
}

void TF_RelatorioExportar::fillFormats()
{
    cxComboFormaExportar->clear();
    if (Q_Registro)
        cxComboFormaExportar->addItem(tr("Excel"), FormatExcel);
    if (ppRelatorio)
        cxComboFormaExportar->addItem(tr("PDF"), FormatPdf);
    // Index 0 is Excel when a dataset was given and PDF otherwise; with neither, the list is empty
    // and the index stays -1.
    cxComboFormaExportar->setCurrentIndex(0);
    // Nothing to export: nothing to save.
    B_Localiza->setEnabled(Q_Registro || ppRelatorio);
}

void TF_RelatorioExportar::showEvent(QShowEvent *event)
{
    TF_Consult_Form5::showEvent(event);
    cxComboFormaExportar->setCurrentIndex(0); // "Excel" when offered
}

void TF_RelatorioExportar::b_arquivoClick()
{
    QString chosen = widgets::fileDialog(widgets::FileDialogMode::Save, tr("Salvar"), caminho->text(),
                                         tr("Planilha do Excel (*.xlsx);;Todos os arquivos (*)"), this);
    if (chosen.isEmpty())
        return;
    // A name without a suffix, such as "saida", becomes "saida.xlsx"; a name with any suffix is
    // kept as typed.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".xlsx"); // the dialog's default extension
    caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    // The base handler runs first, then the export.
    TF_Consult_Form5::B_LocalizaClick();
    widgets::guarded([this] {
        if (caminho->text().isEmpty()) {
            widgets::message(widgets::MessageKind::Information,
                             tr("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
                             QMessageBox::Ok, {}, this);
            caminho->setFocus();
            return;
        }
        // The item data is the format number, and each branch also checks its own source. The PDF
        // file name is the box's text plus ".pdf", so "saida" is written as "saida.pdf".
        const int format = cxComboFormaExportar->currentData().toInt();
        if (format == FormatPdf && ppRelatorio)
            printBase_->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
        else if (format == FormatExcel && Q_Registro)
            printBase_->exportar_excel2(*Q_Registro, caminho->text());
    });
}

} // namespace framework
