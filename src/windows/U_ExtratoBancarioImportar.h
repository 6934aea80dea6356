#pragma once

#include "framework/C_Filter5.h"
#include "import/ImportSession.h"
#include "registers/ImportRegisters.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSettings;
class QToolButton;

namespace framework {
class SpeedButton;
}

namespace windows {

class TF_ExtratoBancario;
class TF_ExtratoBancarioImportacaoExtrato;

// What the import windows take from the module.
struct ExtratoBancarioImportarServices
{
    // The TXT layout document handed to the desktop's opener.
    QString layoutTxt;
    // Told when the dialog and the review window open (the window) and
    // close (null).
    std::function<void(QWidget *)> dialogOpened;
    std::function<void(QWidget *)> reviewOpened;
    // The review's "&Cadastrar": the register's entry window for a request.
    std::function<bool(const registers::RegisterRequest &, QWidget *)> registerRequested;
};

// "Informe o arquivo do extrato a ser importado...": the file, its layout and
// the period of an import for the account selected in the statement list.
// OK checks the inputs, runs the import and opens the review window; the
// list is refreshed whichever way the dialog closes.
class TF_ExtratoBancarioImportar : public framework::TFilter5
{
    Q_OBJECT

public:
    TF_ExtratoBancarioImportar(TF_ExtratoBancario &listWindow, ExtratoBancarioImportarServices services = {},
                               QWidget *parent = nullptr);
    ~TF_ExtratoBancarioImportar() override;

    double Sequencial_Conta_Corrente = 0;
    double sequencial_agencia = 0;

    QLineEdit *edArquivo = nullptr;
    QToolButton *b_arquivo = nullptr;
    QGroupBox *RadioGroup1 = nullptr;         // "Padrão Febraban", "OFX", "TXT"
    QGroupBox *rdgOpcoesImportacao = nullptr; // whole file, "Somente período"
    QDateEdit *edtDataInicial = nullptr;
    QDateEdit *edtDataFinal = nullptr;
    framework::SpeedButton *B_LayoutTXT = nullptr;
    // "Somente dias ainda não importados", remembered per user.
    QCheckBox *chkSomenteDiasNovos = nullptr;
    // The files orvik-import --inbox left in the inbox's pendentes/, the
    // inbox folder remembered per user. A click takes a file, a double
    // click imports it; committed, it moves to importados/.
    QGroupBox *GB_Pendentes = nullptr;
    QLineEdit *edPastaEntrada = nullptr;
    QToolButton *b_pastaEntrada = nullptr;
    QListWidget *lstPendentes = nullptr;

    int layoutIndex() const;
    int optionIndex() const;

    // The import of the last OK (none before it).
    import::ImportSession *session() const { return session_.get();
}

    void SpeedButton2Click() override;
void b_arquivoClick();
void RadioGroup1Click();
void rdgOpcoesImportacaoClick();
void B_LayoutTXTClick();
void b_pastaEntradaClick();
void edPastaEntradaExit();
void lstPendentesClick();
void lstPendentesDblClick();
// Lists the inbox's pending files again.
void refreshPendingFiles();
// Opens the review window on the import just read and returns when it
// closes.
void Tela_ImportacaoExtrato();

void done(int result) override;

protected:
void showEvent(QShowEvent *event) override;
void retranslateUi() override;

private:
void FormShow();
void FormClose();
void addNewDaysOption(QGridLayout *grid);
void addPendingFiles(QGridLayout *grid);
void retranslatePendingFiles();
// A committed file of the inbox's pendentes/ goes to importados/.
void finishPendingFile(const QString &caminho);
static QSettings userSettings();
// Compares the chosen layout with what the file's first bytes look like
// and asks when they plainly disagree; false: the user stopped.
bool confirmLayout(const QString &caminho);
// When the file names another registered active account of the company,
// asks whether to import into it (Sim by default): that account, or none.
std::optional<import::SelectedAccount> askFileAccount(const data::Connection &conn, const QString &caminho);

TF_ExtratoBancario &listWindow_;
ExtratoBancarioImportarServices services_;
QButtonGroup *layouts_ = nullptr;
QButtonGroup *importOptions_ = nullptr;
QLabel *fileLabel_ = nullptr;
QLabel *inboxLabel_ = nullptr;
QString listedInbox_; // the inbox folder whose files the list shows
std::unique_ptr<import::ImportSession> session_;
bool shown_ = false;
}; // namespace windows

} // namespace windows
