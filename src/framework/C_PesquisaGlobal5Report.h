#pragma once

#include "framework/LookupDialog.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QFrame;

namespace framework {

// The call parameters of the multi-select lookup; reset after every call.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;              // 1-based, counted without the selection column
    QVariant DefaultField = 2;             // 1-based, in the search column list
    QVariant DefaultOperator = 3;          // "Contendo"
    QString nomeCampoAtivo;                // active-flag column (1 active, 0 inactive), or empty
    pgStyle Style = pgStyle::pgWordSearch; // not used: the search panel is always shown
    bool utilizaMultiplasSelecao = false;
};

// The lookup for report parameters: the search of TF_PesquisaGlobal5, a
// selection column with select all / clear / invert when several rows may
// be chosen, and an "Ativos" / "Inativos" filter when the statement has an
// active-flag column. The marks live in memory only.
class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ViewColumns = 10; // the selection column and nine more

    explicit TF_PesquisaGlobal5Report(ConnectionProvider connection, QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    // Set before every call: a call resets them.
    TParametrosPesquisa parametrosPesquisa;

    // Runs the dialog with parametrosPesquisa. Single selection: the text of
    // column ResultField of the chosen row. Multiple selection: with a
    // one-row result that row's value whatever its mark, otherwise the values
    // of the marked rows in result order. Nothing when the user cancels or
    // anything fails (no message is shown then).
    std::optional<QStringList> Open();

    data::Query &Query();

    ToolStrip *Panel_ToolBar = nullptr;
    SpeedButton *B_OK = nullptr;
    SpeedButton *B_Cancela = nullptr;
    QAction *ToolButton2 = nullptr;
    SpeedButton *B_Localiza = nullptr;
    SpeedButton *B_Tabela = nullptr; // hidden
    LookupSearchPanel *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    DBGrid *cxGrid1DBTableView1 = nullptr; // column 0: grdColunSelecionado; last: grdAtivo
    data::DataSource *DataSource1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;
    int Tag = 0;

    // Colour of a cell's text (row colours): the selected row is drawn
    // white on the highlight; inactive rows red while the filter is shown.
    QColor cellTextColour(int row) const;

public slots:
    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override; // FormCloseQuery
    void changeEvent(QEvent *event) override;
    void retranslateUi();

private:
    class Model;
    enum class Mark { All, None, Invert };

    void resetParameters();
    QStringList statementText() const;
    void markRows(Mark mark);
    bool FormKeyPress(QKeyEvent *key);
    void cxGrid1DBTableView1DblClick();
    void Localizar1Click();
    std::optional<QStringList> chosenValues() const;

    ConnectionProvider connection_;
    std::unique_ptr<data::Query> query_;
    Model *model_ = nullptr;
    KeyPreview *keyPreview_ = nullptr;
    // Of the running call.
    QString sql_;
    QString selField_;    // "SEL" as the query reports it, with multiple selection
    QString activeField_; // the active-flag column, or empty
    QString resultField_;
    bool multiple_ = false;
};

} // namespace framework
