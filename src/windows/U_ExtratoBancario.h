#pragma once

#include "framework/C_EntryGrid5.h"
#include "registers/Registers.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QImage>
#include <QVariant>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace framework {
class TF_PesquisaGlobal5;
}

namespace report {
class Report;
}

namespace windows {

class TF_ExtratoBancario;
class TF_ExtratoBancarioDetalhe;

// What the statement list window takes from the module: the shared lookup
// dialog and the windows of later steps (import dialog, print window).
struct ExtratoBancarioServices
{
    std::function<framework::TF_PesquisaGlobal5 *()> pesquisaGlobal5;
    // The import dialog's settings and the module's references to it.
    ExtratoBancarioImportarServices importDialog;
    // Opens the print window for the window's account.
    std::function<void(TF_ExtratoBancario &)> openPrintWindow;
    // Opens a register's list window over this one ("Cadastros" in the
    // pop-up menu); unset, the menu is not offered.
    std::function<void(registers::Register, QWidget *)> openRegister;
};

// "Lançamento de Extrato Bancário": the statements of one account in a
// period, coloured by situation, with the commands to create, open, delete,
// import, undo an import and undo a reconciliation. Other windows read the
// current account selection from it (Sequencial_Conta_Corrente, L_Banco,
// Q_Conta, MainTable, DS_MainTable).
class TF_ExtratoBancario : public framework::TF_EntryGrid5
{
    Q_OBJECT

public:
    TF_ExtratoBancario(const data::Connection &connection, ExtratoBancarioServices services, QWidget *parent = nullptr);
    ~TF_ExtratoBancario() override;

    // The account chosen: null when none (also before the first choice;
    // `accountAssigned` tells the two apart).
    QVariant Sequencial_Conta_Corrente;
    bool accountAssigned() const { return accountAssigned_; }
    bool PesquisarConta = false;
    bool v_conta_duplicada = false;
    bool tela_conciliacao = false;

    QComboBox *DBLookupComboBox1 = nullptr;
    QLineEdit *Edit_Conta = nullptr;
    QToolButton *b_Conta = nullptr;
    QLabel *L_ContaCorrente = nullptr;
    QLabel *L_Banco = nullptr;
    QLabel *L_BancoDescricao = nullptr;
    QLabel *L_Agencia = nullptr;
    QLabel *L_AgenciaDescricao = nullptr;
    QDateEdit *DataInicial = nullptr;
    QDateEdit *DataFinal = nullptr;
    framework::DBGrid *DBGrid1 = nullptr;
    framework::SpeedButton *B_Importar = nullptr;
    framework::SpeedButton *B_DesfazerConciliacao = nullptr;
    // "Importar extrato..." (Ctrl+I) in the pop-up menu: enabled whenever an
    // account is chosen, whatever the current row, unlike B_Importar.
    QAction *ImportarExtrato1 = nullptr;
    // "Cadastros": the registers an import needs (agencies, accounts,
    // correspondences of bank texts).
    QMenu *Cadastros1 = nullptr;
    QAction *Agencias1 = nullptr;
    QAction *ContasCorrentes1 = nullptr;
    QAction *Correspondencias1 = nullptr;

    data::Query *Q_Empresa = nullptr;
    data::Query *Q_Conta = nullptr;
    data::Query *Q_ExtratoBancario = nullptr;

    // The items window, created with this window and released with it.
    TF_ExtratoBancarioDetalhe *F_ExtratoBancarioDetalhe = nullptr;

    // The company chosen in the combo (null when none).
    QVariant codigoEmpresa() const;
    framework::TF_PesquisaGlobal5 *pesquisaGlobal5() const;

    void HabilitaImportar(bool enable);
    void Edit_ContaExit();
    void b_ContaClick();
    void B_NovoClick();
    void B_ImportarClick();
    // The import dialog for the chosen account.
    void openImport();
    void B_DesfazerConciliacaoClick();
    void DBGrid1DblClick();

    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    void B_PrintClick() override;

    // The two reports of the print window, described afresh for each print:
    // the list as loaded (rows, order and filter on screen) with the
    // account of Q_Conta, and the items of Q_ExtratoBancario with the
    // current statement's header. They point at this window's datasets.
    std::unique_ptr<report::Report> ppReport1();
    std::unique_ptr<report::Report> ppReportConferencia();

protected:
    void FormShow() override;
    void MainTableAfterOpen() override;
    void MainTableAfterScroll();
    void MainTableAfterInsert();
    void retranslateUi() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's steps.
    void createQueries(const data::Connection &connection);
    void createToolbar();
    QWidget *createSelectionPanel();
    void createGrid();
    void connectControls();

    void clearAccount();
    // No account: the labels blanked and the list emptied, so no command
    // acts on the statement of the account shown before.
    void forgetAccount();
    void showAccount();
    bool bankShown() const;
    void setNewEnabled(bool enabled);
    // The captions that tell the commands apart, kept as states so that a
    // change of language keeps them.
    void setImportCaption(bool undo);
    void setChangeCaption(bool details);

    ExtratoBancarioServices services_;
    bool accountAssigned_ = false;
    bool newAllowed_ = false;
    bool undoImport_ = false;
    bool details_ = false;
    QLabel *companyCaption_ = nullptr;
    QLabel *accountCaption_ = nullptr;
    QLabel *bankCaption_ = nullptr;
    QLabel *agencyCaption_ = nullptr;
    QLabel *periodCaption_ = nullptr;
    QLabel *toCaption_ = nullptr;
    QAction *importDivider_ = nullptr;
    // The company logo of the check report, read once per window.
    bool logoLoaded_ = false;
    QImage logo_;
};

} // namespace windows
