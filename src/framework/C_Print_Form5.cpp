/*
 * Builds the report-options toolbar and runs the derived window's preview and print handlers
 * through runWrapped. runWrapped commits the value being typed, turns away a second click while
 * one is still running, and sends any exception to the error window. The export button opens
 * TF_RelatorioExportar on exportQuery() and exportReport(). That window calls back into
 * exportar_excel2 and exportar_pdf, whose messages take their parent from messageParent. A
 * KeyPreview passes each key to FormKeyPress before the focused control sees it.
 */
#include "framework/C_Print_Form5.h"

#include "framework/KeyPreview.h"
#include "framework/PrintableReport.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDocument.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

namespace framework {

TF_Print_Form5::TF_Print_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    // Fixed single border, system menu only. Without CustomizeWindowHint the
    // X11 window managers add their default buttons (minimise, maximise).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    B_Visualiza = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Preview);
    B_Visualiza->setObjectName(QStringLiteral("B_Visualiza"));
    B_Imprime = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Print);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    B_Exportar = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Export);
    B_Exportar->setObjectName(QStringLiteral("B_Exportar"));
    B_Exportar->setVisible(false);
    B_Envia = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Mail);
    B_Envia->setObjectName(QStringLiteral("B_Envia"));
    B_Envia->setVisible(false);
    Panel_ToolBar->addDivider();
    B_Sair = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Exit);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));

    // The wrapped buttons: the derived handlers run through runWrapped.
    connect(B_Visualiza, &QAction::triggered, this,
            [this] { runWrapped(B_Visualiza, &TF_Print_Form5::B_VisualizaClick); });
    connect(B_Imprime, &QAction::triggered, this, [this] { runWrapped(B_Imprime, &TF_Print_Form5::B_ImprimeClick); });
    // Exit and export are connected directly, so BotaoClicado never blocks them; B_ExportarClick
    // commits the edit and catches its own errors.
    connect(B_Sair, &QAction::triggered, this, &TF_Print_Form5::B_SairClick);
    connect(B_Exportar, &QAction::triggered, this, &TF_Print_Form5::B_ExportarClick);

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });

    // Called qualified: a constructor reaches only this class's version anyway, and every button
    // it captions already exists here.
    TF_Print_Form5::retranslateUi();
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    // Fixed at the size the derived window chose: the border cannot resize
    // it, and a window of one size offers no maximise.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    TF_Global_Form5::showEvent(event);
}

void TF_Print_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setCaption(tr("&Visualiza"));
    B_Visualiza->setHint(tr("Exibir o relatório em vídeo"));
    B_Imprime->setCaption(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    B_Exportar->setCaption(tr("E&xportar"));
    B_Exportar->setHint(tr("Exportar"));
    B_Envia->setCaption(tr("&Envia"));
    B_Envia->setHint(tr("Enviar E-mail"));
    B_Sair->setCaption(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    // The export window reads the sheet name when it writes.
    XLS.setSheetNames(tr("Relatório"), tr("Planilha%1"));
}

void TF_Print_Form5::runWrapped(QObject *sender, void (TF_Print_Form5::*handler)(QObject *))
{
    // Runs before the re-entry check, so even an ignored click commits the value being typed.
    clearActiveControl(this);
    if (BotaoClicado)
        return; // a click while another one is still running
    // Raised before the handler runs, so a click that a nested event loop delivers (a modal
    // preview, a dialog) returns at the check above.
    BotaoClicado = true;
    // The handler may close and delete this window inside such a loop; the guarded pointer is then
    // null and the flag of a freed object is never written.
    const QPointer<TF_Print_Form5> self(this);
    std::exception_ptr failure;
    try {
        (this->*handler)(sender);
    } catch (...) {
        // Held rather than reported inside the catch, so the flag is cleared before the error
        // window's own event loop can deliver another click.
        failure = std::current_exception();
    }
    if (self)
        BotaoClicado = false;
    if (failure)
        widgets::reportError(failure);
}

void TF_Print_Form5::B_VisualizaClick(QObject *) {}

void TF_Print_Form5::B_ImprimeClick(QObject *) {}

void TF_Print_Form5::B_SairClick()
{
    close();
}

void TF_Print_Form5::B_ExportarClick()
{
    clearActiveControl(this);
    widgets::guarded([this] {
        // Both sources may be null, as they are in this base; the export window then never opens
        // and the click does nothing.
        data::DataSet *query = exportQuery();
        PrintableReport *report = exportReport();
        // The column count is 0 when only a report is given; exportar_relatorio ignores it either
        // way.
        if (query || report)
            exportar_relatorio(query, report, query ? query->fieldCount() : 0);
    });
}

bool TF_Print_Form5::FormKeyPress(QKeyEvent *key)
{
    // Only Enter is examined; any other key returns false and reaches the control.
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::SingleForm);
}

QPrintDialog *TF_Print_Form5::PrintDialog1()
{
    // Parented to this window, so it is deleted with it; the page-range option is set once and
    // kept across later prints.
    if (!printDialog_) {
        printDialog_ = new QPrintDialog(this);
        printDialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return printDialog_;
}

void TF_Print_Form5::Preview(QObject *, PrintableReport &Report)
{
    Report.preview(this);
}

void TF_Print_Form5::exportar_relatorio(data::DataSet *Q_Registro, PrintableReport *ppRelatorio, int)
{
    // The window is destroyed when this call returns, even if exec throws, and it also leaves this
    // window's children then.
    const auto window = std::make_unique<TF_RelatorioExportar>(this);
    window->setSources(Q_Registro, ppRelatorio);
    window->exec();
}

// A hidden form with a parent puts its messages over that parent; a visible form, or one without a
// parent, uses itself.
QWidget *TF_Print_Form5::messageParent()
{
    // The export window runs these operations on a print base it never shows.
    return isVisible() || !parentWidget() ? this : parentWidget();
}

void TF_Print_Form5::exportar_excel2(const data::DataSet &Q_Registro, const QString &caminho)
{
    try {
        // Only std::exception failures become the installation message; any other exception leaves
        // this method.
        XLS.write(Q_Registro, caminho);
    } catch (const std::exception &) {
        widgets::message(widgets::MessageKind::Information,
                         tr("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                            "Office ou OpenOffice."),
                         QMessageBox::Ok, {}, messageParent());
        return;
    }
    // Reached only after the file was written; answering No ends the export.
    const auto answer = widgets::message(
        widgets::MessageKind::Confirmation, tr("Exportação concluída! ") + u'\n' + tr("Deseja visualizar a planilha?"),
        QMessageBox::Yes | QMessageBox::No, tr(".:: Processo Concluído ::."), messageParent());
    if (answer == QMessageBox::Yes)
        openSpreadsheet(caminho);
}

void TF_Print_Form5::openSpreadsheet(const QString &caminho)
{
    // A false result means no program could open the file; the user is told which ones to install.
    if (widgets::openSpreadsheet(caminho))
        return;
    widgets::message(widgets::MessageKind::Warning,
                     tr("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.") + u'\n' +
                         tr("Verifique se algum destes softwares estão instalado!"),
                     QMessageBox::Ok, tr(".:: Advertência ::."), messageParent());
}

void TF_Print_Form5::exportar_pdf(PrintableReport &ppRelatorio, const QString &caminho)
{
    if (QFileInfo::exists(caminho)) {
        // No is the default button, so pressing Enter keeps the existing file.
        const auto answer = widgets::message(widgets::MessageKind::Warning,
                                             tr("O Arquivo informado já existe. ") + u'\n' +
                                                 tr("Deseja sobrescrever o arquivo existente?"),
                                             QMessageBox::Yes | QMessageBox::No, {}, messageParent(), QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    // An exception from the report skips the success message below.
    ppRelatorio.printToPdf(caminho);
    widgets::message(widgets::MessageKind::Information, tr("Relatório exportado com sucesso"), QMessageBox::Ok, {},
                     messageParent());
}

} // namespace framework
