#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolBar;

namespace data {
class DataSet;
class Query;
} // namespace data

namespace framework {

class DBGrid;
class KeyPreview;
class SpeedButton;
class ToolStrip;

// One entry of the state kept by the read-only mode.
struct TSavedObject
{
    QPointer<QObject> SavedObject;
    // The exact class of the object: SpeedButton, QAction (a menu item) or
    // DBGrid, as QMetaObject::className() gives it. A subclass is another
    // class when it declares Q_OBJECT (it has a meta-object of its own).
    QString SavedClass;
    bool Enabled = false;                         // buttons and menu items
    bool ReadOnly = false;                        // grids
    QAbstractItemView::EditTriggers EditTriggers; // a grid's triggers before
    std::function<void()> OnShow;                 // entry 0: the window's show handler
};

// The modal window that shows and edits one record of a master list: the
// current row of the list's `MainTable`, handed over by one of the four
// entry operations. It writes the record in one transaction (Grava), asks
// about unsaved changes on close, and shows itself read-only to a user who
// may not change records.
//
// A derived window binds its data controls to the list's data source, sets
// `FirstTabField`, and extends FormShow (calling the base first). Its item
// grid takes PopupMenu2 (see attachItemMenu).
class TF_DetailGrid5 : public QDialog
{
    Q_OBJECT

public:
    // The unsaved-changes test of the close question: the module's
    // RegistroAlterado (host/SessionRoutines.h), which lives above this layer.
    using RecordCheck = std::function<bool(const data::DataSet *)>;

    explicit TF_DetailGrid5(RecordCheck recordChangedCheck, QWidget *parent = nullptr);
    ~TF_DetailGrid5() override;

    // Where a derived window puts its controls (it gives it a layout).
    QWidget *clientArea() const { return clientArea_; }

    // Tool strip (owned by the strip).
    ToolStrip *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QAction *Template_Separator1 = nullptr;
    SpeedButton *B_Novo = nullptr;
    SpeedButton *B_Grava = nullptr;
    QAction *Template_Separator2 = nullptr;
    SpeedButton *B_Sair = nullptr;

    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;  // Ins
    QAction *Grava1 = nullptr; // Ctrl+S
    QAction *N1 = nullptr;
    QAction *Sair1 = nullptr; // Esc
    // The item grid's menu: no handlers here, the derived window binds them.
    QMenu *PopupMenu2 = nullptr;
    QAction *Adiciona1 = nullptr; // Ins
    QAction *Modifica1 = nullptr; // Enter
    QAction *Exclui1 = nullptr;   // Ctrl+Del

    // The record's dataset: the list window's MainTable, set by every entry
    // operation.
    data::Query *MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Gets the focus on every show.
    QPointer<QWidget> FirstTabField;
    // Called inside the write transaction after the changes were applied
    // and before the commit: false for a save, true for a delete.
    std::function<void(bool)> OnCommit;
    // Never called by the base.
    std::function<void()> OnCancel;
    // The show handler: FormShow unless the read-only mode took it away.
    std::function<void()> OnShow;

    // Read-only mode: entry 0 keeps the show handler, the others the
    // buttons, menu items and grids it changed.
    QList<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0; // entries in use, entry 0 included
    bool SaveObjectsNow = false;

    // Entry operations, called by the list window with its MainTable.
    void NovoRegistro(data::Query *MTable);
    void AlteraRegistro(data::Query *MTable);
    void ConsultaRegistro(data::Query *MTable);
    // Deletes the current record without showing the window; asks first
    // when `Pergunta`, else uses `Retorno` as the answer.
    void ExcluiRegistro(data::Query *MTable, bool Pergunta, QMessageBox::StandardButton Retorno = QMessageBox::No);

    void Novo();   // inserts a row into MainTable
    void Altera(); // puts MainTable into edit state
    // Posts, applies the cached changes and commits, in one transaction;
    // on failure rolls back, leaves the row in edit state and rethrows.
    void Grava();
    void Cancela(); // discards every cached change of MainTable
    // Commits the field being edited, running its exit checks once (their
    // error propagates); the field keeps the focus.
    void ExecutaOnExit();

    // Title click of a data grid: orders its query by the column, ascending.
    void CliqueTitulo(DBGrid *grid, int column);

    // Gives `grid` the item menu: its context menu and, while the focus is
    // in it, the menu's shortcuts (which then win over the window's).
    void attachItemMenu(QWidget *grid);

public slots:
    virtual void B_NovoClick();  // save, insert, prepare the new row as on opening
    virtual void B_GravaClick(); // save and close
    virtual void B_SairClick();  // close (the close question applies)
    void Novo1Click();
    void Grava1Click();
    void Sair1Click();

protected:
    // Focuses FirstTabField.
    virtual void FormShow();
    // Enters the read-only mode when an entry operation asked for it.
    virtual void FormActivate();
    // The close question; ignoring the event keeps the window open.
    virtual void FormClose(QCloseEvent *event);
    virtual bool FormKeyPress(QKeyEvent *key);

    virtual void retranslateUi();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void readPermissions();
    void giveShowHandlerBack();
    void saveObjects();
    void restoreObjects();
    void cancelPendingRow();
    void activate();

    RecordCheck recordChangedCheck_;
    QWidget *clientArea_ = nullptr;
    KeyPreview *keyPreview_ = nullptr;
    bool closing_ = false;
    bool activatedSinceShow_ = false;
};

} // namespace framework
