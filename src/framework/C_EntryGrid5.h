#pragma once

#include "framework/FilterCriteria.h"
#include "framework/U_Listagem5.h"
#include "platform/data/Connection.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class QTableView;
class QToolBar;

namespace data {
class DataSource;
class MemTable;
class Query;
} // namespace data

namespace framework {

class DBGrid;
class KeyPreview;
class SpeedButton;
class TF_FiltroGlobal2;
class ToolStrip;
class UpdateSqlObject;

// The master list window: one query (`MainTable`) listed in a grid that the
// derived window supplies, the tool strip and popup menu to create, change,
// delete, locate, filter and print, the buttons enabled by the user's
// permissions and by whether a record is current, the remembered criteria
// filter and ordering by a click on a grid title.
//
// A derived window sets its caption, the text and parameters of
// `MainTable`, the statements of `UPD_MainTable`, puts a grid on
// `DS_MainTable` with its title click bound to CliqueTitulo (and sets `Grid`
// for the quick listing), binds B_Novo and overrides B_AlteraClick,
// B_ExcluiClick and B_LocalizaClick calling the base first. FormShow and the
// MainTable handlers it overrides call the base. MainTable's after-open,
// after-post and after-delete events belong to the base (override
// MainTableAfterOpen and its siblings); its other events are free.
class TF_EntryGrid5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_EntryGrid5(const data::Connection &connection, QWidget *parent = nullptr);
    ~TF_EntryGrid5() override; // closes MainTable

    // Tool strip (the strip owns its parts; the panel holds the strip).
    QWidget *Template_Panel1 = nullptr;
    ToolStrip *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

    QAction *Template_Separator1 = nullptr;
    SpeedButton *B_Novo = nullptr;
    SpeedButton *B_Altera = nullptr;
    SpeedButton *B_Exclui = nullptr;
    QAction *Template_Separator2 = nullptr;
    SpeedButton *B_Localiza = nullptr;
    SpeedButton *B_Pesquisa_Principal = nullptr; // hidden
    SpeedButton *B_Filtro = nullptr;
    SpeedButton *B_Print = nullptr;
    QAction *Template_Separator3 = nullptr;
    SpeedButton *B_Sair = nullptr;

    // Each item performs the click of its button.
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;   // Ins
    QAction *Altera1 = nullptr; // Alt+Enter
    QAction *Exclui1 = nullptr; // Ctrl+Del
    QAction *N1 = nullptr;
    QAction *Filtro1 = nullptr;       // Ctrl+F
    QAction *LimparFiltro1 = nullptr; // Ctrl+Shift+F, while a filter is in force
    QAction *Imprime1 = nullptr;      // Ctrl+P
    QAction *N2 = nullptr;
    QAction *Sair1 = nullptr; // Alt+F4

    // The list: cached updates, written by a detail window through the
    // statements of UPD_MainTable.
    data::Query *MainTable = nullptr;
    data::DataSource *DS_MainTable = nullptr;
    UpdateSqlObject *UPD_MainTable = nullptr;
    // The criteria of the last successful filter, until the window closes.
    data::MemTable *Q_Criterio_Filtro2 = nullptr;

    // Permissions, read on every show before MainTable opens.
    bool NO_Insert = false;
    bool NO_Update = false; // not read here: detail windows read their own
    bool NO_Delete = false;

    // What the quick listing prints: the first one set.
    QPointer<DBGrid> Grid;
    QPointer<QTableView> cxGridTV;
    QPointer<QTableView> cxGridBandTV;
    // The criteria dialog while it is open.
    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;

    // The filter in force, said in words, with the command that clears it;
    // shown only while there is one. It sits under the tool strip; a derived
    // window may put it in its own layout instead (above its grid).
    QFrame *Panel_Filtro = nullptr;
    QLabel *L_Filtro = nullptr;
    QToolButton *B_LimparFiltro = nullptr;
    // True while a criteria filter narrows MainTable.
    bool filterInForce() const;

    // Where a derived window puts its controls (it gives it a layout).
    QWidget *clientArea() const { return clientArea_; }
    // The Enter rule; off in the base, a derived window turns it on.
    KeyPreview *keyPreview() const { return keyPreview_; }

    // Enables the buttons and their menu items by the permissions and by
    // whether MainTable has a current record. A hidden button keeps its state.
    void Ativa_Desativa_Botoes();

    // Title click of a data grid on MainTable (bind the grid's titleClick):
    // orders by the clicked column, ascending, keeping the filter.
    void CliqueTitulo(DBGrid *grid, int column);
    // Header click of a sortable view: orders by the view's focused column,
    // descending when it is shown ascending and ascending otherwise, and
    // shows the new direction in the header.
    void CliqueTituloCxGrid(QTableView *view, int column);

public slots:
    virtual void B_AlteraClick();   // nothing in the base
    virtual void B_ExcluiClick();   // nothing in the base
    virtual void B_LocalizaClick(); // commits the control being edited
    virtual void B_FiltroClick();   // criteria filter on MainTable
    virtual void B_PrintClick();    // quick listing of the grid
    virtual void B_SairClick();     // closes the window
    // Takes the criteria filter off MainTable (the ordering stays) and
    // forgets its criteria.
    void LimparFiltroClick();

    void Novo1Click();
    void Altera1Click();
    void Exclui1Click();
    void Filtro1Click();
    void Imprime1Click();
    void Sair1Click();

protected:
    // Opens an empty criteria store, reads the permissions, opens MainTable
    // with the parameter values it has and applies the enabling rules.
    // Failures reach the error window.
    virtual void FormShow();
    // Forgets the remembered criteria; the window is only hidden.
    virtual void FormClose();
    // Sees the key presses of the window's controls first (when the key
    // preview is on); returns true when the key is swallowed.
    virtual bool FormKeyPress(QKeyEvent *key);

    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

    // Shows the quick listing of `source` under `title` ("Listagem " and
    // the caption) in the preview.
    virtual void showQuickListing(QTableView *source, TF_Listagem5::Source kind, const QString &title);

    virtual void retranslateUi();
    // The columns the criteria filter offers: the grid's shown columns by
    // their titles; none (every column by its name) without a grid.
    virtual QList<FilterColumn> filterColumns() const;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The filter bar follows the remembered criteria.
    void showFilter();
    // MainTable's text without its filter section, reopened when `reopen`.
    void dropFilter(bool reopen);

    bool filterLeft_ = false; // closed with a filter in force
    QWidget *clientArea_ = nullptr;
    KeyPreview *keyPreview_ = nullptr;
    bool closing_ = false;
};

} // namespace framework
