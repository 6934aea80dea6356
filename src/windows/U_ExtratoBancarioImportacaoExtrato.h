#pragma once

#include "framework/C_Form5.h"
#include "import/HistorySuggestionsDb.h"
#include "import/ImportSession.h"
#include "registers/ImportRegisters.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QAction;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;
class QTabBar;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace windows {

// The staged lines of one day as the review grid shows them; only the
// history is editable, and an edit is held until the line is saved.
class MovimentoExtratoModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Historico, Documento, Especie, Valor, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setLines(QList<import::ReviewLine> lines);
    const import::ReviewLine &line(int row) const { return lines_.at(row); }
    void setEditable(bool editable) { editable_ = editable; }
    // The line whose history was edited and not saved yet, with the new text.
    std::optional<int> changedLine() const { return changed_; }
    QString changedHistory() const { return newHistory_; }
    void discardChange();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    QList<import::ReviewLine> lines_;
    bool editable_ = true;
    std::optional<int> changed_;
    QString newHistory_;
};

// "Importação de Extrato": the imported file by day, its inconsistencies
// and totals; corrects history texts and commits the file ("&Grava").
class TF_ExtratoBancarioImportacaoExtrato : public framework::TF_Single_Form5
{
    Q_OBJECT

public:
    explicit TF_ExtratoBancarioImportacaoExtrato(import::ImportSession &session, QWidget *parent = nullptr);

    QLabel *Lbl_Conta = nullptr;
    QLabel *Lbl_Banco = nullptr;
    QLabel *Lbl_Agencia = nullptr;
    framework::SpeedButton *B_Grava = nullptr;
    framework::SpeedButton *B_Inconsistencia = nullptr;
    // Opens the register an inconsistency asks for (the agency or account
    // of the file, or a correspondence for a bank text) with the file's
    // values; the file is checked again afterwards.
    framework::SpeedButton *B_Cadastrar = nullptr;
    QToolButton *btnAlterar = nullptr;
    // Offered while the pending correction's text has a rule of the line's
    // bank: the line's own text is then remembered with the correction.
    QCheckBox *chkLembrarCorrespondencia = nullptr;
    // While the box is checked: the rule for the same text, or for every
    // text beginning as `Edit_ComecaCom` says, and how many lines of the
    // file without a history it would map.
    QRadioButton *RB_TextoIgual = nullptr;
    QRadioButton *RB_ComecaCom = nullptr;
    QLineEdit *Edit_ComecaCom = nullptr;
    QLabel *Lbl_LinhasCobertas = nullptr;
    // Under the history cell being edited on a red line: the suggestions for
    // its text (history, description, confidence, the rule), best first.
    QFrame *Panel_Sugestoes = nullptr;
    QTreeWidget *List_Sugestoes = nullptr;
    // Ctrl+Enter: takes the suggestion chosen in the list, else the first,
    // and saves the line.
    QAction *AceitaSugestao = nullptr;
    QTabBar *TabControl_Data = nullptr;
    QTableView *View_Inconsistencia = nullptr;
    MovimentoExtratoModel *Q_MovimentoExtrato = nullptr;
    QLabel *Lbl_Inconsistencia = nullptr;
    // Whether the file's lines add up to the bank's own balances (informs only).
    QLabel *Lbl_ConciliacaoSaldo = nullptr;
    QLabel *Lbl_Lancamentos = nullptr;
    QLabel *Lbl_Credito = nullptr;
    QLabel *Lbl_Debito = nullptr;

    bool committed() const { return committed_; }

    void HabilitaBotao();
    // The day tabs' texts: the date, marked when imported alike before.
    void markImportedDays();
    void TabControl_DataChange();
    // Saves the line being edited; false when the save failed or the
    // re-check refused (the window is then left as it was).
    bool btnAlterarClick();
    // Writes the current line's suggestion (the chosen one, else the first)
    // as its history and saves it; false when there is none or the save failed.
    bool AceitaSugestaoClick();
    void B_GravaClick();
    void B_InconsistenciaClick();
    void B_CadastrarClick();
    void B_SairClick() override;
    void done(int result) override;

    // Shows the inconsistency report; unset, RB_Inconsistencias in a preview.
    std::function<void(import::ImportSession &, QWidget *)> showInconsistencies;
    // Shows the register's entry window for the request; true when a row
    // was saved. Unset, "&Cadastrar" stays hidden.
    std::function<bool(const registers::RegisterRequest &, QWidget *)> registerRequested;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    // The constructor's steps.
    void createToolbar();
    QLayout *createHeader();
    QLayout *createDayTabs();
    void createGrid();
    QLayout *createTotals();
    void connectControls();

    void showTotals();
    void showDay(QDate day);
    void offerRemember();
    void showCoverage();
    // The file's lines of bank `banco` that no rule gives a history.
    QStringList unmappedTexts(qint64 banco) const;
    // Read when first needed, so the window shows before the rules are read.
    const import::ReviewSuggestions &suggestions();
    QList<import::LineSuggestion> suggestionsFor(const import::ReviewLine &line);
    void forgetSuggestions();
    void editorOpened(QLineEdit *editor, const QModelIndex &index);
    void editorClosed();
    // The suggestion panel and its parts: a click in any leaves the focus in the editor.
    QList<QWidget *> suggestionParts() const;
    // Moves the choice in the list by `step` and writes it into the editor.
    bool moveSuggestion(int step);
    void chooseSuggestion(int index);
    std::optional<registers::RegisterRequest> registerRequest() const;
    void showBalanceFindings();
    QString findingText(const import::BalanceFinding &finding) const;

    import::ImportSession &session_;
    QGroupBox *totalsBox_ = nullptr;
    QList<QLabel *> captions_;
    QList<QDate> days_;
    std::optional<import::ReviewSuggestions> suggestions_;
    QHash<QString, QList<import::LineSuggestion>> lineSuggestions_;
    QList<import::LineSuggestion> listed_; // what List_Sugestoes shows
    QPointer<QLineEdit> editor_;           // the open history editor
    int editorRow_ = -1;
    QString offeredFor_; // the line the remember box was last offered for
    QWidget *rememberOptions_ = nullptr;
    QLabel *captionSuggestions_ = nullptr;
    bool shown_ = false;
    bool historyLocked_ = false;
    bool committed_ = false;
};

} // namespace windows
