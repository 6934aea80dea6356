#include "framework/C_DetailGrid5.h"

#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/Permissions.h"
#include "framework/SpeedButton.h"
#include "framework/TitleClick.h"
#include "framework/ToolStrip.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

namespace framework {

namespace {

bool isExactly(const QObject *object, const QMetaObject &meta)
{
    return object->metaObject() == &meta;
}

// An item of a popup menu: a plain action (not a subclass such as a speed
// button) that some menu shows.
bool isMenuItem(const QObject *object)
{
    if (!isExactly(object, QAction::staticMetaObject))
        return false;
    const auto *action = static_cast<const QAction *>(object);
    for (const QObject *shownBy : action->associatedObjects()) {
        if (qobject_cast<const QMenu *>(shownBy))
            return true;
    }
    return false;
}

bool canTakeFocus(const QWidget *widget)
{
    return widget && widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(RecordCheck recordChangedCheck, QWidget *parent)
    : QDialog(parent), recordChangedCheck_(std::move(recordChangedCheck))
{
    setObjectName(QStringLiteral("F_DetailGrid5"));
    // Fixed single border, system menu and minimise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);

    Panel_ToolBar = new ToolStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    clientArea_ = layOutWindow(this, Panel_ToolBar);

    Template_Separator1 = Panel_ToolBar->addGap(5);
    B_Novo = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::New);
    B_Novo->setObjectName(QStringLiteral("B_Novo"));
    B_Grava = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Save);
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    Template_Separator2 = Panel_ToolBar->addDivider();
    B_Sair = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Exit);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    connect(B_Novo, &QAction::triggered, this, [this] { widgets::guarded([this] { B_NovoClick(); }); });
    connect(B_Grava, &QAction::triggered, this, [this] { widgets::guarded([this] { B_GravaClick(); }); });
    connect(B_Sair, &QAction::triggered, this, [this] { widgets::guarded([this] { B_SairClick(); }); });

    auto item = [](QMenu *menu, const char *name, const QKeySequence &shortcut) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        return a;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Novo1 = item(PopupMenu1, "Novo1", QKeySequence(Qt::Key_Insert));
    Grava1 = item(PopupMenu1, "Grava1", QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = item(PopupMenu1, "Sair1", QKeySequence(Qt::Key_Escape));
    addActions({Novo1, Grava1, Sair1}); // the shortcuts work without opening the menu
    connect(Novo1, &QAction::triggered, this, &TF_DetailGrid5::Novo1Click);
    connect(Grava1, &QAction::triggered, this, &TF_DetailGrid5::Grava1Click);
    connect(Sair1, &QAction::triggered, this, &TF_DetailGrid5::Sair1Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Adiciona1 = item(PopupMenu2, "Adiciona1", QKeySequence(Qt::Key_Insert));
    Modifica1 = item(PopupMenu2, "Modifica1", QKeySequence(Qt::Key_Return));
    Exclui1 = item(PopupMenu2, "Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // FormCreate: the hooks do nothing until a derived window sets them.
    OnCommit = [](bool) {};
    OnCancel = [] {};
    OnShow = [this] { FormShow(); };
    SavedObjects.resize(1);

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });

    TF_DetailGrid5::retranslateUi();
}

TF_DetailGrid5::~TF_DetailGrid5() = default;

void TF_DetailGrid5::retranslateUi()
{
    B_Novo->setCaption(tr("&Novo"));
    B_Novo->setHint(tr("Gravar e inserir um registro"));
    B_Grava->setCaption(tr("&Grava"));
    B_Grava->setHint(tr("Gravar e fechar a tela"));
    B_Sair->setCaption(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_DetailGrid5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->exec(event->globalPos());
}

void TF_DetailGrid5::attachItemMenu(QWidget *grid)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        // A scroll area reports the position in its viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(grid);
        PopupMenu2->exec((area ? area->viewport() : grid)->mapToGlobal(pos));
    });
    for (QAction *a : PopupMenu2->actions()) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        grid->addAction(a);
    }
    // Two actions on the same keys would cancel each other: while the focus
    // is in the grid, the window's items with a key of the grid's menu step
    // aside.
    connect(qApp, &QApplication::focusChanged, grid, [this, grid](QWidget *, QWidget *now) {
        const bool inGrid = now && (now == grid || grid->isAncestorOf(now));
        for (QAction *windowItem : {Novo1, Grava1, Sair1}) {
            bool clash = false;
            for (const QAction *gridItem : PopupMenu2->actions())
                clash = clash || (!gridItem->shortcut().isEmpty() && gridItem->shortcut() == windowItem->shortcut());
            windowItem->setShortcutContext(inGrid && clash ? Qt::WidgetShortcut : Qt::WindowShortcut);
        }
    });
}

// Showing ------------------------------------------------------------------

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (OnShow)
        widgets::guarded([this] { OnShow(); });
    // Every show counts as an activation, also where the window system
    // reports none (a window shown again may still count as the active one).
    activatedSinceShow_ = false;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !activatedSinceShow_)
            activate();
    });
}

bool TF_DetailGrid5::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        activate();
    return handled;
}

void TF_DetailGrid5::activate()
{
    activatedSinceShow_ = true;
    widgets::guarded([this] { FormActivate(); });
}

void TF_DetailGrid5::FormShow()
{
    if (canTakeFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::FormActivate()
{
    if (SaveObjectsNow)
        saveObjects();
}

// Read-only mode -------------------------------------------------------------

// Leaves only closing possible: every speed button but B_Sair and every menu
// item but Sair1 disabled, every data grid read-only. Only these exact
// classes count; subclasses are left alone.
void TF_DetailGrid5::saveObjects()
{
    setVisible(true);
    // Still read-only from an earlier view: the states saved then are put
    // back first, so that NovoRegistro restores the window as it was before
    // the first view and not as the last view left it.
    if (SavedObjectsCount > 0)
        restoreObjects();
    SavedObjects.resize(1);
    SavedObjects[0] = TSavedObject();
    SavedObjects[0].OnShow = OnShow;
    OnShow = nullptr;
    SavedObjectsCount = 1;
    const QList<QObject *> components = findChildren<QObject *>();
    for (QObject *component : components) {
        TSavedObject entry;
        entry.SavedObject = component;
        entry.SavedClass = QString::fromLatin1(component->metaObject()->className());
        if ((isExactly(component, SpeedButton::staticMetaObject) && component != B_Sair) ||
            (isMenuItem(component) && component != Sair1)) {
            auto *action = static_cast<QAction *>(component);
            entry.Enabled = action->isEnabled();
            action->setEnabled(false);
        } else if (isExactly(component, DBGrid::staticMetaObject)) {
            auto *grid = static_cast<DBGrid *>(component);
            entry.EditTriggers = grid->editTriggers();
            entry.ReadOnly = entry.EditTriggers == QAbstractItemView::NoEditTriggers;
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else {
            continue;
        }
        SavedObjects.append(entry);
        ++SavedObjectsCount;
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid5::restoreObjects()
{
    const QString speedButton = QString::fromLatin1(SpeedButton::staticMetaObject.className());
    const QString menuItem = QString::fromLatin1(QAction::staticMetaObject.className());
    const QString dataGrid = QString::fromLatin1(DBGrid::staticMetaObject.className());
    for (int i = 0; i < SavedObjectsCount && i < SavedObjects.size(); ++i) {
        const TSavedObject &entry = SavedObjects.at(i);
        if (i == 0) {
            OnShow = entry.OnShow;
            continue;
        }
        if (!entry.SavedObject)
            continue;
        if (entry.SavedClass == speedButton || entry.SavedClass == menuItem)
            static_cast<QAction *>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        else if (entry.SavedClass == dataGrid)
            static_cast<DBGrid *>(entry.SavedObject.data())->setEditTriggers(entry.EditTriggers);
    }
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::giveShowHandlerBack()
{
    if (!OnShow && !SavedObjects.isEmpty())
        OnShow = SavedObjects.at(0).OnShow;
}

// Entry operations -----------------------------------------------------------

void TF_DetailGrid5::readPermissions()
{
    const PermissionFlags flags = framework::readPermissions(MainTable->connection());
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
}

void TF_DetailGrid5::cancelPendingRow()
{
    if (MainTable && MainTable->isEditing())
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(data::Query *MTable)
{
    MainTable = MTable;
    readPermissions();
    restoreObjects();
    Novo();
    exec();
    cancelPendingRow();
}

void TF_DetailGrid5::AlteraRegistro(data::Query *MTable)
{
    MainTable = MTable;
    readPermissions();
    giveShowHandlerBack();
    SaveObjectsNow = NO_Update;
    Altera();
    exec();
    cancelPendingRow();
}

void TF_DetailGrid5::ConsultaRegistro(data::Query *MTable)
{
    MainTable = MTable;
    giveShowHandlerBack();
    const QList<QAction *> viewOnly{B_Grava, B_Novo, Grava1, Novo1};
    QList<bool> before;
    for (QAction *a : viewOnly) {
        before << a->isEnabled();
        a->setEnabled(false);
    }
    exec();
    for (qsizetype i = 0; i < viewOnly.size(); ++i)
        viewOnly.at(i)->setEnabled(before.at(i));
}

void TF_DetailGrid5::ExcluiRegistro(data::Query *MTable, bool Pergunta, QMessageBox::StandardButton Retorno)
{
    const QMessageBox::StandardButton answer =
        Pergunta ? widgets::message(widgets::MessageKind::Confirmation, tr("Deseja excluir registro?"),
                                    QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No)
                 : Retorno;
    if (answer != QMessageBox::Yes)
        return;
    MainTable = MTable;
    data::Connection connection = MainTable->connection();
    if (!connection.inTransaction())
        connection.startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        if (connection.inTransaction())
            connection.commit();
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

// Writing --------------------------------------------------------------------

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    if (!MainTable)
        return;
    data::Connection connection = MainTable->connection();
    if (!connection.inTransaction())
        connection.startTransaction();
    try {
        MainTable->post();
        MainTable->applyUpdates();
        OnCommit(false);
        if (connection.inTransaction())
            connection.commit();
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        // Back to editing so the user can correct the row; the error to
        // report is the one that stopped the save.
        try {
            MainTable->edit();
        } catch (...) {
        }
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    if (MainTable)
        MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    QPointer<QWidget> control = focusWidget();
    // An open cell editor belongs to its grid: the grid gets the focus back.
    for (QWidget *w = control; w && w != this; w = w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            control = view;
            break;
        }
    }
    QPointer<DBEdit> edit = qobject_cast<DBEdit *>(control.data());
    std::function<void(DBEdit *)> exitHandler;
    if (edit)
        exitHandler = std::exchange(edit->OnExit, nullptr);
    auto restore = [&] {
        if (edit)
            edit->OnExit = exitHandler;
        if (canTakeFocus(control))
            control->setFocus(Qt::OtherFocusReason);
    };
    try {
        // The text is written here rather than by the focus change, so that
        // a value the field refuses stops the caller instead of only being
        // reported.
        if (edit)
            edit->updateRecord();
        clearActiveControl(this);
        if (exitHandler && edit)
            exitHandler(edit);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Buttons --------------------------------------------------------------------

void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (OnShow)
        OnShow();
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

void TF_DetailGrid5::Novo1Click()
{
    B_Novo->trigger();
}

void TF_DetailGrid5::Grava1Click()
{
    B_Grava->trigger();
}

void TF_DetailGrid5::Sair1Click()
{
    B_Sair->trigger();
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent *key)
{
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::SingleForm);
}

void TF_DetailGrid5::CliqueTitulo(DBGrid *grid, int column)
{
    widgets::guarded([&] {
        if (auto *query = qobject_cast<data::Query *>(grid->dataSet())) {
            openOrderedByTitle(*query, grid->fieldName(column), TitleOrdering::Consult);
            grid->showOrderColumn(column);
        }
    });
}

// Closing --------------------------------------------------------------------

void TF_DetailGrid5::FormClose(QCloseEvent *event)
{
    if (!MainTable || NO_Update)
        return;
    if (MainTable->isEditing()) {
        // A box whose text was refused as the focus left it has said so
        // already: the window stays open on it without saying it again.
        if (const auto *edit = qobject_cast<const DBEdit *>(focusWidget()); edit && edit->refusalShown())
            throw data::Abort();
        ExecutaOnExit();
    }
    // A row being inserted joins the change log when posted; until then only
    // its values tell whether there is something to save.
    const bool pending = MainTable->state() != data::DataSetState::Insert && MainTable->updatesPending();
    if (!MainTable->cachedUpdates() || !(pending || recordChangedCheck_(MainTable)))
        return;
    switch (widgets::message(widgets::MessageKind::Confirmation, tr("Dados alterados. Deseja gravar o registro?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {}, this)) {
    case QMessageBox::Yes:
        Grava();
        break;
    case QMessageBox::No:
        Cancela();
        break;
    default:
        event->ignore();
        break;
    }
}

void TF_DetailGrid5::closeEvent(QCloseEvent *event)
{
    event->accept();
    try {
        FormClose(event);
    } catch (const data::Abort &) {
        event->ignore(); // the user was told already
    } catch (...) {
        event->ignore(); // a failed save or exit check keeps the window open
        widgets::reportError(std::current_exception());
    }
    if (!event->isAccepted())
        return;
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

// Esc and the system menu close through closeEvent, like B_Sair.
void TF_DetailGrid5::reject()
{
    if (closing_)
        QDialog::reject();
    else
        close();
}

} // namespace framework
