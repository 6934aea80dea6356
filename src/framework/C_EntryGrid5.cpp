/*
 * Builds the list window: a tool strip of buttons mirrored by a popup menu whose shortcuts work
 * without opening it, a cached-updates query `MainTable` with its data source and update object,
 * and a criteria table shown as a pale filter bar. Each non-spontaneous show reopens the criteria,
 * strips a filter left from the last close, reads permissions, reopens `MainTable` and refreshes
 * the buttons. Closing forgets the criteria and marks the filter for removal on the next show.
 * `Ativa_Desativa_Botoes` reruns after every open, post and delete of `MainTable` and copies each
 * button's own enabled state to its menu item. Title clicks reorder the grid's query, and the
 * filter button runs the global filter dialog and redraws the bar.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/Permissions.h"
#include "framework/SpeedButton.h"
#include "framework/TitleClick.h"
#include "framework/ToolStrip.h"
#include "framework/UpdateSqlObject.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace framework {

namespace {

// The enabled state of a button as its window set it. Qt reports a hidden
// action as disabled and keeps the state it was given for when it shows
// again; that kept state is read by showing it for a moment.
bool ownEnabledState(QAction *button)
{
    // A visible button is read directly; only a hidden one needs the show-and-hide round trip
    // below.
    if (button->isVisible())
        return button->isEnabled();
    // Blocks the action's signals while it is briefly made visible, so the round trip sends out no
    // change notification.
    const QSignalBlocker quiet(button);
    button->setVisible(true);
    const bool enabled = button->isEnabled();
    button->setVisible(false);
    return enabled;
}

} // namespace

// The order matters: the strip and the client area come first, then the buttons on the strip, the
// menu, the data objects and the filter bar, which is slotted into the layout that `layOutWindow`
// gave the window.
TF_EntryGrid5::TF_EntryGrid5(const data::Connection &connection, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    auto *panelLayout = new QVBoxLayout(Template_Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    Panel_ToolBar = new ToolStrip(Template_Panel1);
    panelLayout->addWidget(Panel_ToolBar);
    // The strip's own parts are exposed under the window's member names, so a derived window
    // reaches them directly.
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    clientArea_ = layOutWindow(this, Template_Panel1);

    auto button = [this](const char *name, widgets::IconId icon) {
        SpeedButton *b = Panel_ToolBar->addButton(QString(), QString(), icon);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    Template_Separator1 = Panel_ToolBar->addGap(5);
    B_Novo = button("B_Novo", widgets::IconId::New);
    B_Altera = button("B_Altera", widgets::IconId::Edit);
    B_Exclui = button("B_Exclui", widgets::IconId::Delete);
    Template_Separator2 = Panel_ToolBar->addDivider();
    B_Localiza = button("B_Localiza", widgets::IconId::Search);
    B_Pesquisa_Principal = button("B_Pesquisa_Principal", widgets::IconId::Search);
    // The second search button starts hidden, and `Ativa_Desativa_Botoes` never changes its state.
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = button("B_Filtro", widgets::IconId::Filter);
    B_Print = button("B_Print", widgets::IconId::Print);
    Template_Separator3 = Panel_ToolBar->addDivider();
    B_Sair = button("B_Sair", widgets::IconId::Exit);

    connect(B_Altera, &QAction::triggered, this, [this] { widgets::guarded([this] { B_AlteraClick(); }); });
    connect(B_Exclui, &QAction::triggered, this, [this] { widgets::guarded([this] { B_ExcluiClick(); }); });
    connect(B_Localiza, &QAction::triggered, this, [this] { widgets::guarded([this] { B_LocalizaClick(); }); });
    connect(B_Filtro, &QAction::triggered, this, [this] { widgets::guarded([this] { B_FiltroClick(); }); });
    connect(B_Print, &QAction::triggered, this, [this] { widgets::guarded([this] { B_PrintClick(); }); });
    connect(B_Sair, &QAction::triggered, this, [this] { widgets::guarded([this] { B_SairClick(); }); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Builds one menu item whose slot is one of the `*1Click` methods; those trigger the matching
    // tool button, so menu, shortcut and button share one handler.
    auto item = [this](const char *name, const QKeySequence &shortcut, void (TF_EntryGrid5::*click)()) {
        QAction *a = PopupMenu1->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        addAction(a); // the shortcut works without opening the menu
        connect(a, &QAction::triggered, this, click);
        return a;
    };
    Novo1 = item("Novo1", QKeySequence(Qt::Key_Insert), &TF_EntryGrid5::Novo1Click);
    Altera1 = item("Altera1", QKeySequence(Qt::ALT | Qt::Key_Return), &TF_EntryGrid5::Altera1Click);
    Exclui1 = item("Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TF_EntryGrid5::Exclui1Click);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Filtro1 = item("Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F), &TF_EntryGrid5::Filtro1Click);
    LimparFiltro1 =
        item("LimparFiltro1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &TF_EntryGrid5::LimparFiltroClick);
    Imprime1 = item("Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P), &TF_EntryGrid5::Imprime1Click);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    Sair1 = item("Sair1", QKeySequence(Qt::ALT | Qt::Key_F4), &TF_EntryGrid5::Sair1Click);

    MainTable = new data::Query(connection, this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // With cached updates on, edits are held in the dataset instead of being written at once.
    MainTable->setCachedUpdates(true);
    // All three handlers only rerun `Ativa_Desativa_Botoes`; the destructor clears them before the
    // window goes away.
    MainTable->events.afterOpen = [this](data::DataSet &) { MainTableAfterOpen(); };
    MainTable->events.afterPost = [this](data::DataSet &) { MainTableAfterPost(); };
    MainTable->events.afterDelete = [this](data::DataSet &) { MainTableAfterDelete(); };
    DS_MainTable = new data::DataSource(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    UPD_MainTable = new UpdateSqlObject(MainTable, this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));

    // The criteria table uses the filter dialog's field layout; `showFilter` reads CONECTOR,
    // CAMPO, OPERADOR, VALOR1 and VALOR2 from it.
    Q_Criterio_Filtro2 = new data::MemTable(TF_FiltroGlobal2::criterionFields(), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));

    // The filter bar: a pale band, so a list with rows left out never looks
    // like the whole list.
    Panel_Filtro = new QFrame(this);
    Panel_Filtro->setObjectName(QStringLiteral("Panel_Filtro"));
    Panel_Filtro->setFrameShape(QFrame::StyledPanel);
    Panel_Filtro->setAutoFillBackground(true);
    QPalette band = Panel_Filtro->palette();
    band.setColor(QPalette::Window, QColor(255, 246, 204));
    band.setColor(QPalette::WindowText, QColor(60, 45, 0));
    Panel_Filtro->setPalette(band);
    auto *bar = new QHBoxLayout(Panel_Filtro);
    bar->setContentsMargins(6, 2, 4, 2);
    bar->setSpacing(6);
    auto *filterIcon = new QLabel(Panel_Filtro);
    filterIcon->setPixmap(widgets::icon(widgets::IconId::Filter).pixmap(16, 16));
    L_Filtro = new QLabel(Panel_Filtro);
    L_Filtro->setObjectName(QStringLiteral("L_Filtro"));
    L_Filtro->setTextFormat(Qt::PlainText);
    L_Filtro->setMinimumWidth(1); // a long filter is cut, never widens the window
    B_LimparFiltro = new QToolButton(Panel_Filtro);
    B_LimparFiltro->setObjectName(QStringLiteral("B_LimparFiltro"));
    B_LimparFiltro->setIcon(widgets::icon(widgets::IconId::Cancel));
    B_LimparFiltro->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_LimparFiltro->setAutoRaise(true);
    // With no focus policy, clicking the button leaves the focus where it was.
    B_LimparFiltro->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(filterIcon);
    bar->addWidget(L_Filtro, 1);
    bar->addWidget(B_LimparFiltro);
    // Index 1 puts the bar right below the first item of the window's layout; if that layout is
    // not a `QVBoxLayout`, the bar is never placed.
    if (auto *windowLayout = qobject_cast<QVBoxLayout *>(layout()))
        windowLayout->insertWidget(1, Panel_Filtro);
    // Stays hidden until `showFilter` finds criteria rows.
    Panel_Filtro->hide();
    connect(B_LimparFiltro, &QToolButton::clicked, this, &TF_EntryGrid5::LimparFiltroClick);

    // Key presses are handed to `FormKeyPress`; the preview is created disabled.
    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });
    keyPreview_->setEnabled(false);

    // The qualified call names the base version; inside a constructor a derived override would not
    // run anyway.
    TF_EntryGrid5::retranslateUi();
    // `MainTable` is not open yet, so Altera, Exclui and Print start disabled and only Novo
    // follows `NO_Insert`.
    Ativa_Desativa_Botoes(); // nothing is current until the first show
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // The handlers reach into the window, which is going away.
    MainTable->events = {};
    MainTable->close();
}

// Sets every caption, hint and menu text; `changeEvent` reruns it when the language changes.
void TF_EntryGrid5::retranslateUi()
{
    B_Novo->setCaption(tr("&Novo"));
    B_Novo->setHint(tr("Cria um novo registro"));
    B_Altera->setCaption(tr("&Altera"));
    B_Altera->setHint(tr("Altera o registro corrente"));
    B_Exclui->setCaption(tr("&Exclui"));
    B_Exclui->setHint(tr("Exclui o registro corrente"));
    B_Localiza->setCaption(tr("&Localiza"));
    B_Localiza->setHint(tr("Localiza um registro"));
    B_Pesquisa_Principal->setCaption(tr("&Pesquisa"));
    B_Pesquisa_Principal->setHint(tr("Localiza um registro"));
    B_Filtro->setCaption(tr("&Filtro"));
    B_Filtro->setHint(tr("Filtra os dados"));
    B_Print->setCaption(tr("&Imprime"));
    B_Print->setHint(tr("Imprime relatório de conferência"));
    B_Sair->setCaption(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    LimparFiltro1->setText(tr("&Limpar filtro"));
    B_LimparFiltro->setText(tr("Limpar filtro"));
    B_LimparFiltro->setToolTip(tr("Mostra todos os registros de novo (Ctrl+Shift+F)"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

void TF_EntryGrid5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        showFilter(); // after the derived window's titles
    }
    QDialog::changeEvent(event);
}

// Lifecycle ------------------------------------------------------------------

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows caused by the program run `FormShow`; a spontaneous show, such as the window
    // system restoring a minimized window, leaves the data alone.
    if (!event->spontaneous())
        widgets::guarded([this] { FormShow(); });
}

void TF_EntryGrid5::FormShow()
{
    // `FormClose` left the criteria table closed, so `filterInForce` was false until this reopen.
    Q_Criterio_Filtro2->close();
    Q_Criterio_Filtro2->open();
    // `std::exchange` reads and clears the flag in one step. A filter in force at the last close
    // is stripped from `MainTable`'s SQL without reopening, because the query is reopened below
    // anyway.
    if (std::exchange(filterLeft_, false))
        dropFilter(false);
    showFilter();
    // No event runs in the middle of showing: a close arriving then would be
    // lost before a modal run starts, and leave it waiting for ever.
    const PermissionFlags flags = readPermissions(MainTable->connection());
    NO_Insert = flags.NO_Insert;
    NO_Update = flags.NO_Update;
    NO_Delete = flags.NO_Delete;
    // Closing first forces a fresh query even when `MainTable` was already open.
    MainTable->close();
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    FormClose();
    // `QDialog::closeEvent` calls `reject()`; while `closing_` is set, `reject` goes to the base
    // instead of calling `close()` again, which would recurse.
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

// Esc and the system menu close through closeEvent, like B_Sair.
void TF_EntryGrid5::reject()
{
    // When called from `closeEvent`, this ends the dialog. Any other reject, such as Esc, becomes
    // `close()` and so passes through `closeEvent` and `FormClose` first.
    if (closing_)
        QDialog::reject();
    else
        close();
}

void TF_EntryGrid5::FormClose()
{
    // The criteria are forgotten, and so is the filter they made (when the
    // window shows again): a list with rows left out by criteria no one can
    // see would pass for the whole list.
    filterLeft_ = filterInForce();
    Q_Criterio_Filtro2->close();
    showFilter();
}

bool TF_EntryGrid5::FormKeyPress(QKeyEvent *key)
{
    // Returns true only for an Enter key that `applyEnterRule` handled; every other key is passed
    // on.
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::EntryGrid);
}

void TF_EntryGrid5::contextMenuEvent(QContextMenuEvent *event)
{
    // A right-click anywhere in the window opens `PopupMenu1` at the pointer; `exec` returns when
    // the menu closes.
    PopupMenu1->exec(event->globalPos());
}

// Enabling -------------------------------------------------------------------

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // `B_Novo` follows only `NO_Insert`, and unlike the others it does so even while hidden.
    B_Novo->setEnabled(!NO_Insert);
    // A row is current when `MainTable` is open and not empty; for example, an open query with
    // zero rows disables Altera, Exclui and Print.
    const bool current = MainTable->isActive() && !MainTable->isEmpty();
    auto set = [](SpeedButton *button, bool enabled) {
        if (button->isVisible()) // a button a derived window hid keeps its state
            button->setEnabled(enabled);
    };
    set(B_Altera, current);
    set(B_Exclui, current && !NO_Delete);
    set(B_Print, current);
    // Each item copies its button's own state, even for a hidden button: a button disabled and
    // then hidden by a derived window keeps its item disabled.
    Novo1->setEnabled(ownEnabledState(B_Novo));
    Altera1->setEnabled(ownEnabledState(B_Altera));
    Exclui1->setEnabled(ownEnabledState(B_Exclui));
    Imprime1->setEnabled(ownEnabledState(B_Print));
    Filtro1->setEnabled(true);
    // Clearing the filter is offered only while criteria rows exist.
    LimparFiltro1->setEnabled(filterInForce());
    Sair1->setEnabled(true);
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

// Buttons and menu -----------------------------------------------------------

void TF_EntryGrid5::B_AlteraClick() {}

void TF_EntryGrid5::B_ExcluiClick() {}

void TF_EntryGrid5::B_LocalizaClick()
{
    clearActiveControl(this);
}

void TF_EntryGrid5::B_SairClick()
{
    // `close()` passes through `closeEvent`, so `FormClose` runs as it does for Esc.
    close();
}

void TF_EntryGrid5::B_PrintClick()
{
    // The print source is chosen in order: `Grid` first, then `cxGridTV`, then `cxGridBandTV`;
    // with none of them set, the button does nothing.
    QTableView *source = Grid;
    TF_Listagem5::Source kind = TF_Listagem5::Source::Grid;
    if (!source && cxGridTV) {
        source = cxGridTV;
        kind = TF_Listagem5::Source::TableView;
    } else if (!source && cxGridBandTV) {
        source = cxGridBandTV;
        kind = TF_Listagem5::Source::BandedTableView;
    }
    if (!source)
        return;
    // The report title is "Listagem " followed by the window title.
    showQuickListing(source, kind, tr("Listagem ") + windowTitle());
}

void TF_EntryGrid5::showQuickListing(QTableView *source, TF_Listagem5::Source kind, const QString &title)
{
    // The listing is built on the stack and destroyed when this method returns.
    TF_Listagem5 listing;
    listing.CriaRelatorio(source, kind);
    listing.QRLabel1->text = title;
    listing.preview(this);
}

void TF_EntryGrid5::Novo1Click()
{
    // The menu item fires the tool button's own triggered handler, so both paths run the same
    // code.
    B_Novo->trigger();
}

void TF_EntryGrid5::Altera1Click()
{
    B_Altera->trigger();
}

void TF_EntryGrid5::Exclui1Click()
{
    B_Exclui->trigger();
}

void TF_EntryGrid5::Filtro1Click()
{
    B_Filtro->trigger();
}

void TF_EntryGrid5::Imprime1Click()
{
    B_Print->trigger();
}

void TF_EntryGrid5::Sair1Click()
{
    B_Sair->trigger();
}

// Ordering -------------------------------------------------------------------

void TF_EntryGrid5::CliqueTitulo(DBGrid *grid, int column)
{
    // Orders the grid's query ascending by the clicked column's field and marks that column; a
    // grid whose dataset is not a `data::Query` is ignored.
    widgets::guarded([&] {
        if (auto *query = qobject_cast<data::Query *>(grid->dataSet())) {
            openOrderedByTitle(*query, grid->fieldName(column), TitleOrdering::List);
            grid->showOrderColumn(column);
        }
    });
}

void TF_EntryGrid5::CliqueTituloCxGrid(QTableView *view, int column)
{
    widgets::guarded([&] {
        auto *model = qobject_cast<data::DataSetModel *>(view->model());
        auto *query = model ? qobject_cast<data::Query *>(model->dataSet()) : nullptr;
        if (!query)
            return;
        // The view's focused column decides; the clicked one only stands in
        // while the view has no current cell.
        const int focused = view->currentIndex().isValid() ? view->currentIndex().column() : column;
        // The field name is found in one of three ways: the `DBGrid`'s own mapping, the model's
        // field index while the query is open, or the model's column definition. An empty name
        // stops here.
        QString fieldName;
        if (auto *grid = qobject_cast<DBGrid *>(view))
            fieldName = grid->fieldName(focused);
        else if (const int f = model->fieldIndexOfColumn(focused); f >= 0 && query->isActive())
            fieldName = query->field(f).name();
        else if (focused >= 0 && focused < model->columns().size())
            fieldName = model->columns().at(focused).field;
        if (fieldName.isEmpty())
            return;
        QHeaderView *header = view->horizontalHeader();
        // The order toggles. For example, an indicator showing ascending on focused column 2 leads
        // to descending on column 2; any other indicator state gives ascending.
        const bool shownAscending = header->isSortIndicatorShown() && header->sortIndicatorSection() == focused &&
                                    header->sortIndicatorOrder() == Qt::AscendingOrder;
        openOrderedByTitle(*query, fieldName, TitleOrdering::Toggling, shownAscending);
        header->setSortIndicatorShown(true);
        header->setSortIndicator(focused, shownAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

// Criteria filter ------------------------------------------------------------

void TF_EntryGrid5::B_FiltroClick()
{
    // The dialog gets the remembered rows and gives them back only when the
    // list was filtered anew; it is released in every case.
    TF_FiltroGlobal2::run(this, *MainTable, *Q_Criterio_Filtro2, &F_FiltroGlobal2, filterColumns());
    // The bar is redrawn after the dialog whether or not the criteria changed.
    showFilter();
}

QList<FilterColumn> TF_EntryGrid5::filterColumns() const
{
    QList<FilterColumn> columns;
    // Only `Grid` supplies filter columns: each column that has a field name and is not hidden,
    // captioned by its header text or, when that is empty, by the field name.
    const DBGrid *grid = Grid;
    if (!grid || !grid->model())
        return columns;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        const QString name = grid->fieldName(column);
        if (name.isEmpty() || grid->isColumnHidden(column))
            continue;
        QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
        columns.append({name, caption.isEmpty() ? name : caption});
    }
    return columns;
}

bool TF_EntryGrid5::filterInForce() const
{
    // A filter counts as in force only while the criteria table is open and holds at least one
    // row.
    return Q_Criterio_Filtro2->isActive() && !Q_Criterio_Filtro2->isEmpty();
}

void TF_EntryGrid5::showFilter()
{
    LimparFiltro1->setEnabled(filterInForce());
    if (!filterInForce()) {
        Panel_Filtro->hide();
        L_Filtro->clear();
        return;
    }
    QList<Criterion> rows;
    // Reads one named column of one criteria row as text.
    const auto text = [this](int row, const char *name) {
        return Q_Criterio_Filtro2->valueAt(row, Q_Criterio_Filtro2->fieldByName(QString::fromLatin1(name)).index())
            .toString();
    };
    for (int row = 0; row < Q_Criterio_Filtro2->recordCount(); ++row)
        rows.append({text(row, "CONECTOR"), text(row, "CAMPO"), text(row, "OPERADOR"), text(row, "VALOR1"),
                     text(row, "VALOR2")});
    const QList<FilterColumn> columns = filterColumns();
    // Fields are matched to captions without regard to case; a field that is not among the grid's
    // visible columns gets an empty caption for `describeCriteria` to handle.
    const QString said = describeCriteria(rows, [&columns](const QString &campo) {
        for (const FilterColumn &column : columns) {
            if (column.name.compare(campo, Qt::CaseInsensitive) == 0)
                return column.caption;
        }
        return QString();
    });
    L_Filtro->setText(tr("Filtro: %1").arg(said));
    // The tooltip repeats the whole text, because the label can be cut short.
    L_Filtro->setToolTip(L_Filtro->text());
    Panel_Filtro->show();
}

void TF_EntryGrid5::dropFilter(bool reopen)
{
    // The SQL is rebuilt from the split's text and ordering parts, and the parameter values are
    // saved by name before `setSql` and restored after it.
    const FilterSplit split = splitForFilter(MainTable->sql());
    QVariantList values;
    const QStringList names = MainTable->paramNames();
    for (const QString &name : names)
        values << MainTable->param(name);
    const bool wasOpen = MainTable->isActive();
    MainTable->setSql(split.text + split.ordering);
    for (int i = 0; i < names.size(); ++i)
        MainTable->setParam(names.at(i), values.value(i));
    // Reopens only when asked and when the query was open before; `FormShow` passes false because
    // it opens the query itself.
    if (reopen && wasOpen)
        MainTable->open();
}

void TF_EntryGrid5::LimparFiltroClick()
{
    // With no criteria in force there is nothing to clear.
    if (!filterInForce())
        return;
    widgets::guarded([this] {
        // The query is rebuilt and reopened first, then the criteria are emptied, and `showFilter`
        // hides the bar.
        dropFilter(true);
        Q_Criterio_Filtro2->close();
        Q_Criterio_Filtro2->open();
        showFilter();
    });
}

} // namespace framework
