#pragma once

#include "framework/C_Form5.h"
#include "import/ImportSession.h"

#include <QAbstractTableModel>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTabBar;
class QTableView;
class QToolButton;

namespace statements {

// The staged lines of one day as the review grid shows them; only the
// history is editable, and an edit is held until the line is saved.
class MovimentoExtratoModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Historico, Documento, Especie, Valor, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setLinhas(QList<importer::LinhaExtrato> linhas);
    const importer::LinhaExtrato &linha(int row) const { return linhas_.at(row); }
    void setEditavel(bool editavel) { editavel_ = editavel; }
    // The line whose history was edited and not saved yet, with the new text.
    std::optional<int> linhaAlterada() const { return alterada_; }
    QString historicoAlterado() const { return novoHistorico_; }
    void descartaAlteracao();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QList<importer::LinhaExtrato> linhas_;
    bool editavel_ = true;
    std::optional<int> alterada_;
    QString novoHistorico_;
};

// "Importação de Extrato": the imported file by day, its inconsistencies
// and totals; corrects history texts and commits the file ("&Grava").
class TF_ExtratoBancarioImportacaoExtrato : public framework::TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ExtratoBancarioImportacaoExtrato(importer::ImportSession &session,
                                                 QWidget *parent = nullptr);

    QLabel *Lbl_Conta = nullptr;
    QLabel *Lbl_Banco = nullptr;
    QLabel *Lbl_Agencia = nullptr;
    framework::SpeedButton *B_Grava = nullptr;
    framework::SpeedButton *B_Inconsistencia = nullptr;
    QToolButton *btnAlterar = nullptr;
    // Offered while the pending correction's text has a rule of the line's
    // bank: the line's own text is then remembered with the correction.
    QCheckBox *chkLembrarCorrespondencia = nullptr;
    QTabBar *TabControl_Data = nullptr;
    QTableView *View_Inconsistencia = nullptr;
    MovimentoExtratoModel *Q_MovimentoExtrato = nullptr;
    QLabel *Lbl_Inconsistencia = nullptr;
    // Whether the file's lines add up to the bank's own balances (informs only).
    QLabel *Lbl_ConciliacaoSaldo = nullptr;
    QLabel *Lbl_Lancamentos = nullptr;
    QLabel *Lbl_Credito = nullptr;
    QLabel *Lbl_Debito = nullptr;

    bool gravada() const { return gravada_; }

    void HabilitaBotao();
    void TabControl_DataChange();
    // Saves the line being edited; false when the save failed or the
    // re-check refused (the window is then left as it was).
    bool btnAlterarClick();
    void B_GravaClick();
    void B_InconsistenciaClick();
    void B_SairClick() override;
    void done(int result) override;

    // Shows the inconsistency report; unset, RB_Inconsistencias in a preview.
    std::function<void(importer::ImportSession &, QWidget *)> mostraInconsistencias;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    void abreTotais();
    void abreMovimento(QDate dia);
    void ofereceLembranca();
    void mostraConciliacaoSaldo();
    QString textoSaldo(const importer::BalanceFinding &saldo) const;

    importer::ImportSession &session_;
    QGroupBox *totais_ = nullptr;
    QList<QLabel *> captions_;
    QList<QDate> dias_;
    bool shown_ = false;
    bool historicoTravado_ = false;
    bool gravada_ = false;
};

} // namespace statements
