#pragma once

#include "framework/LookupSearch.h"
#include "platform/data/Connection.h"

#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace data {
class DataSetModel;
class DataSource;
class Query;
} // namespace data

namespace framework {

class DBGrid;
class KeyPreview;
class SpeedButton;
class ToolStrip;

// The session connection a module-wide dialog runs its query on; asked on
// every use, because the dialogs live from module load on, before the host
// hands its connection over.
using ConnectionProvider = std::function<data::Connection()>;

// Search panel of the lookup dialogs: the search text, the search column,
// the operator and the case mode.
class LookupSearchPanel : public QWidget
{
    Q_OBJECT

public:
    LookupSearchPanel(const QStringList &operators, QWidget *parent = nullptr);

    QLineEdit *Word_Search = nullptr;
    QComboBox *ComboBox1 = nullptr; // search column
    QComboBox *ComboBox2 = nullptr; // operator
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

    CaseMode caseMode() const;
    // The chosen operator as the search takes it ("Iniciado", "=", ...),
    // whatever the language shows.
    QString matchMode() const;
    // Where a dialog puts a control of its own: beside the search box
    // (row 0) or after the case modes (row 1).
    void addTrailingWidget(QWidget *widget, int row = 1);

    void retranslateUi();
};

// The single-choice lookup dialog: a caller's statement wrapped between the
// two query-text markers, shown in a read-only grid, narrowed by a search
// whose value is always bound, ordered by a title click. TF_PesquisaGlobal5
// and TF_PesquisaGlobal2 are its two variants; TF_PesquisaGlobal5Report
// builds on the first through the protected steps below.
class LookupDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Variant { Five, Two };

    LookupDialog(Variant variant, ConnectionProvider connection, QWidget *parent);
    ~LookupDialog() override;

    // The query of the dialog, on the current session connection.
    data::Query &Query();

    ToolStrip *Panel_ToolBar = nullptr;
    QToolBar *ToolBar2 = nullptr;
    SpeedButton *B_OK = nullptr;
    SpeedButton *B_Cancela = nullptr;
    QAction *ToolButton2 = nullptr;    // variant 5: divider
    SpeedButton *B_Localiza = nullptr; // variant 5: search button of the strip
    SpeedButton *B_Tabela = nullptr;   // variant 5: hidden, no behaviour
    QToolButton *B_Pesquisa = nullptr; // variant 2: search button of the panel
    LookupSearchPanel *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    DBGrid *DBGrid1 = nullptr;
    data::DataSource *DataSource1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr; // F3
    QAction *OK1 = nullptr;        // Enter
    QAction *Cancela1 = nullptr;   // Esc
    QMenu *PopupMenu2 = nullptr;   // variant 5: menu of the search box
    QAction *Localizar1 = nullptr; // Enter in the search box (variant 2: on the panel)

    // 1 while the search panel is in use (variant 5).
    int Tag = 0;

public slots:
    void B_OKClick();
    void B_CancelaClick();
    // Runs the search (the variant-2 button runs the same).
    virtual void B_LocalizaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);

protected:
    // What a derived dialog supplies in place of the shared parts.
    struct Parts
    {
        // The grid's model over the data source; empty: a read-only
        // DataSetModel.
        std::function<data::DataSetModel *(data::DataSource *)> model;
        // A title click orders the rows by that column.
        bool titleOrdering = true;
    };

    LookupDialog(Variant variant, ConnectionProvider connection, QWidget *parent, const Parts &parts);

    // Open, steps shared by both variants: builds and opens the text, sets
    // up the search panel by style, runs the dialog; the chosen value or null.
    // The same statement opened again keeps the search text (another
    // statement starts a new search); with the same defaults it also keeps
    // the search column and operator, and a kept text opens the list
    // already searched, so what the panel says and what the grid lists
    // always agree.
    QVariant run(const QStringList &sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                 const QString &orderField, const QVariantMap &params);

    // The steps of an Open. The text opened with its parameters (closed
    // again when it fails to open).
    data::Query &openStatement(const QStringList &sql, const QVariantMap &params = {});
    // The search panel, its strip button and its menu item shown or hidden.
    void showSearch(bool search);
    // The search column list and the preselections (both 1-based).
    void setSearchColumns(const QStringList &names, int defaultField, int defaultOperator);
    // The modal run: `readChoice` runs once the user accepted; the query is
    // closed at the end either way.
    void runModal(const std::function<void()> &readChoice);

    // The query as it stands (null before the first use), for const readers.
    const data::Query *currentQuery() const { return query_.get(); }
    data::DataSetModel *gridModel() const { return model_; }

    // Called on each new query: the shared dialogs fit the columns after
    // every open.
    virtual void setUpQuery(data::Query &query);
    // The text a search runs: the query's own with the condition line.
    virtual QStringList searchStatement(const QString &whereLine);
    // A double click on a row: OK.
    virtual void DBGrid1DblClick();

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void retranslateUi();

private:
    bool FormKeyPress(QKeyEvent *key);
    void Word_SearchChange();
    // The search of the panel's text, column, operator and case mode, run
    // on the query; B_LocalizaClick adds the one-row choice.
    void runSearch();
    void QueryAfterOpen();

    Variant variant_;
    ConnectionProvider connection_;
    std::unique_ptr<data::Query> query_;
    data::DataSetModel *model_ = nullptr;
    KeyPreview *keyPreview_ = nullptr;
    int resultField_ = 1;
    // The last call, to know the same lookup opened again.
    struct LastCall
    {
        QStringList sql;
        int defaultField = 0;
        int defaultOperator = 0;
        bool operator==(const LastCall &) const = default;
    } lastCall_;
};

} // namespace framework
