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
// active-flag column. The marks live in memory only. The strip, the search
// panel, the menus and the keys are those of LookupDialog's first variant;
// the grid is DBGrid1, under its own name here.
class TF_PesquisaGlobal5Report : public LookupDialog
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

    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    DBGrid *cxGrid1DBTableView1 = nullptr; // column 0: grdColunSelecionado; last: grdAtivo

    // Colour of a cell's text (row colours): the selected row is drawn
    // white on the highlight; inactive rows red while the filter is shown.
    QColor cellTextColour(int row) const;

public slots:
    // Asks for a situation first when the filter is shown.
    void B_LocalizaClick() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void setUpQuery(data::Query &query) override;
    QStringList searchStatement(const QString &whereLine) override;
    void DBGrid1DblClick() override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override; // FormCloseQuery
    void retranslateUi() override;

private:
    class Model;
    enum class Mark { All, None, Invert };

    void resetParameters();
    QStringList statementText() const;
    void markRows(Mark mark);
    std::optional<QStringList> chosenValues() const;

    Model *model_ = nullptr;
    // Of the running call.
    QString sql_;
    QString selField_;    // "SEL" as the query reports it, with multiple selection
    QString activeField_; // the active-flag column, or empty
    QString resultField_;
    bool multiple_ = false;
};

} // namespace framework
