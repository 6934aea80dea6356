/*
 * Runs the items window of one bank statement: a header of read-only edits bound to the list
 * window's DS_MainTable (account, bank, agency, date, situation) over an editable grid of the
 * statement's lines held in Q_Item. ItemDelegate supplies the cell editors, a numeric edit for the
 * amount and a lookup button plus F3 for the code columns, and refuses amounts it cannot read.
 * Leaving a cell, posting a line and each lookup call rules in statements::items. Their
 * CheckResult goes through apply(), which writes values back, sets which fields are read-only,
 * shows the message and throws data::Abort to stop the action. Item commands first save the header
 * (Grava) and put MainTable back into edit. FormShow reopens Q_Item for the current header's ID,
 * so the header row must be current before the window is shown.
 */
#include "windows/U_ExtratoBancarioDetalhe.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/Handler.h"
#include "framework/KeyPreview.h"
#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "host/WidgetRoutines.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/MessageBox.h"
#include "session/SessionRoutines.h"
#include "statements/ItemData.h"
#include "statements/ItemLookups.h"
#include "statements/StatementRecords.h"
#include "windows/U_ExtratoBancario.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace windows {

using statements::items::ItemColumn;

using framework::handler;

namespace {

// The grid's widths, each widened to its title where a language's title
// is longer ("Cuenta Contable").
void setColumnWidths(QTableView *view, const QList<data::DataSetModel::Column> &columns)
{
    // One width per grid column, in the order given to setColumns. A title wider than its entry
    // wins: a title that measures 100 px needs 116 px with the 16 px of padding, so the first
    // column grows from 82 to 116.
    const int widths[] = {82, 72, 220, 100, 60, 100, 100, 80, 70};
    const QFontMetrics metrics(view->horizontalHeader()->font());
    // The count is fixed at nine. A column with no title in `columns` keeps its fixed width.
    for (int c = 0; c < 9; ++c) {
        const int title = c < columns.size() ? metrics.horizontalAdvance(columns.at(c).title) + 16 : 0;
        view->setColumnWidth(c, std::max(widths[c], title));
    }
}

// The five code columns that open a lookup. The other columns (origin, description, document,
// amount) get a plain editor.
bool hasLookup(ItemColumn c)
{
    return c == ItemColumn::Historico || c == ItemColumn::Especie || c == ItemColumn::Empenho ||
           c == ItemColumn::ObjetoCusto || c == ItemColumn::Cliente;
}

// Cell editors: a lookup button (and F3) on the code columns, a numeric
// edit on the amount.
class ItemDelegate : public QStyledItemDelegate
{
public:
    // Parented to the window, so the delegate is deleted with it.
    ItemDelegate(TF_ExtratoBancarioDetalhe *window) : QStyledItemDelegate(window), window_(window) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The grid column is mapped through itemColumn, which clamps it into the enum's range.
        const ItemColumn column = window_->itemColumn(index.column());
        if (column == ItemColumn::Valor) {
            auto *edit = new framework::TNumEdit(parent);
            // The grid shows amounts the Brazilian way whatever the
            // language, so the cell reads them so too.
            edit->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
            // Grouped entry lets the user type thousands separators. Two decimals hold the cents.
            edit->setGroupedEntry(true);
            edit->setDecimals(2);
            edit->setFrame(false);
            return edit;
        }
        // Only a QLineEdit on a lookup column gets the search button; any other editor comes back
        // as the base class made it.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && hasLookup(column)) {
            QAction *button = line->addAction(widgets::icon(widgets::IconId::Search), QLineEdit::TrailingPosition);
            button->setToolTip(TF_ExtratoBancarioDetalhe::tr("Pesquisar (F3)"));
            auto *self = const_cast<ItemDelegate *>(this);
            // The typed text is committed and the editor closed before the lookup. The lookup
            // waits one turn of the event loop, so the editor is gone and the row holds the value
            // when openLookup reads it. handler reports what the lookup throws.
            QObject::connect(button, &QAction::triggered, line, [self, line, column] {
                emit self->commitData(line);
                emit self->closeEditor(line);
                QTimer::singleShot(0, self->window_,
                                   [w = self->window_, column] { handler([w, column] { w->openLookup(column); }); });
            });
            // The window's eventFilter catches F3 in this editor. The property tells it which
            // column to look up.
            line->installEventFilter(window_);
            line->setProperty("orvikLookupColumn", static_cast<int>(column));
        }
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *num = qobject_cast<framework::TNumEdit *>(editor)) {
            // A null amount clears the edit, so an empty cell opens empty rather than showing 0.
            const QVariant v = index.data(Qt::EditRole);
            if (v.isNull())
                num->clear();
            else
                num->setValue(v.toDouble());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *num = qobject_cast<framework::TNumEdit *>(editor)) {
            // An amount that cannot be read leaves the model untouched. The refusal is deferred
            // because this runs while the editor is closing.
            if (!num->acceptable()) {
                // The editor is being closed: the message waits until it is.
                window_->refuseAmountLeft(num->text());
                return;
            }
            // Empty text writes null, not zero.
            model->setData(index, num->text().trimmed().isEmpty() ? QVariant() : QVariant(num->value()), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // QStyledItemDelegate installs this filter on each editor it creates. It commits and closes
    // the editor on Enter, Tab and focus loss unless this override stops it first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *num = qobject_cast<framework::TNumEdit *>(watched);
        if (num && !num->acceptable()) {
            // Enter or Tab on an amount that does not read one way only:
            // refused, the cell stays open with the text.
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                    window_->refuseAmount(num->text());
                    // Returning true swallows the key, so the base class never commits and the
                    // cell stays in edit with the refused text.
                    return true;
                }
            }
            // A message box or a menu over the window takes the focus for a
            // while; committing then would refuse again and close the cell
            // under the box.
            if (event->type() == QEvent::FocusOut) {
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
                // Returning false here skips the base class's commit, so the editor survives while
                // the box or menu holds the focus.
                if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                    return false;
            }
        }
        // All other events, and every event on an acceptable amount, take the base class's
        // commit-and-close handling.
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    TF_ExtratoBancarioDetalhe *window_;
};

} // namespace

// The steps run in dependency order. createGrid needs DS_Item from createItemsQuery, and
// connectControls needs the grid's selection model and the item buttons. retranslateUi runs last,
// once every caption it fills exists.
TF_ExtratoBancarioDetalhe::TF_ExtratoBancarioDetalhe(TF_ExtratoBancario *listWindow)
    : TF_DetailGrid5(session::RegistroAlterado, listWindow), listWindow_(listWindow)
{
    setObjectName(QStringLiteral("F_ExtratoBancarioDetalhe"));
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(createHeaderPanel(listWindow->DS_MainTable));
    // The lines use the same connection as the list window's main table.
    createItemsQuery(listWindow->MainTable->connection());
    createGrid();
    createItemButtons();
    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    body->addWidget(view, 1);
    body->addWidget(Panel_Itens);
    layout->addLayout(body, 1);
    connectControls();

    FirstTabField = view;
    retranslateUi();
    resize(980, 480);
}

// The statement's account, bank, agency, date and situation.
QWidget *TF_ExtratoBancarioDetalhe::createHeaderPanel(data::DataSource *header)
{
    auto *panel = new QWidget(clientArea());
    panel->setObjectName(QStringLiteral("Panel_Cabecalho"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Each edit is bound to the header data source. Width 0 leaves the edit free to stretch, and
    // column 2 is the stretching column.
    auto field = [&](const char *name, int width) {
        auto *edit = new framework::DBEdit(panel);
        edit->setObjectName(QStringLiteral("DBEdit_") + QString::fromLatin1(name));
        edit->setDataSource(header);
        edit->setDataField(QString::fromLatin1(name));
        if (width > 0)
            edit->setFixedWidth(width);
        return edit;
    };
    DBEdit_NumeroConta = field("NUMERO_CONTA", 90);
    DBEdit_NomeConta = field("NOME_CONTA", 0);
    DBEdit_CodigoBanco = field("CODIGO_BANCO", 90);
    DBEdit_NomeBanco = field("NOME_BANCO", 0);
    DBEdit_CodigoAgencia = field("CODIGO_AGENCIA", 90);
    DBEdit_NomeAgencia = field("NOME_AGENCIA", 0);
    // The six descriptive fields are read-only and skipped by Tab. Only the date can ever be typed
    // into.
    for (framework::DBEdit *e : {DBEdit_NumeroConta, DBEdit_NomeConta, DBEdit_CodigoBanco, DBEdit_NomeBanco,
                                 DBEdit_CodigoAgencia, DBEdit_NomeAgencia}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // The date is left editable here. FormShow unlocks it for a new statement with no lines and
    // locks it in every other case.
    DBEdit_Data = field("DATA_MOVIMENTO", 90);
    // Two digits, slash, two digits, slash, four digits, with '_' shown in the empty places.
    DBEdit_Data->setInputMask(QStringLiteral("99/99/9999;_"));
    accountCaption_ = new QLabel(panel);
    bankCaption_ = new QLabel(panel);
    agencyCaption_ = new QLabel(panel);
    captionData_ = new QLabel(panel);
    // With the date edit as buddy, the label's mnemonic moves the focus to the date.
    captionData_->setBuddy(DBEdit_Data);

    // The situation is shown, never chosen: the group stays disabled, and FormShow checks the
    // radio that matches SITUACAO.
    DBRadioGroup_Situacao = new QGroupBox(panel);
    DBRadioGroup_Situacao->setObjectName(QStringLiteral("DBRadioGroup_Situacao"));
    auto *radios = new QHBoxLayout(DBRadioGroup_Situacao);
    radios->setContentsMargins(8, 4, 8, 4);
    RB_Aberto = new QRadioButton(DBRadioGroup_Situacao);
    RB_Conciliado = new QRadioButton(DBRadioGroup_Situacao);
    RB_Divergente = new QRadioButton(DBRadioGroup_Situacao);
    for (QRadioButton *r : {RB_Aberto, RB_Conciliado, RB_Divergente})
        radios->addWidget(r);
    DBRadioGroup_Situacao->setEnabled(false);

    grid->addWidget(accountCaption_, 0, 0);
    grid->addWidget(DBEdit_NumeroConta, 0, 1);
    grid->addWidget(DBEdit_NomeConta, 0, 2);
    grid->addWidget(captionData_, 0, 3);
    grid->addWidget(DBEdit_Data, 0, 4);
    grid->addWidget(bankCaption_, 1, 0);
    grid->addWidget(DBEdit_CodigoBanco, 1, 1);
    grid->addWidget(DBEdit_NomeBanco, 1, 2);
    // The situation group spans rows 1 and 2 across columns 3 and 4, beside the bank and agency
    // rows.
    grid->addWidget(DBRadioGroup_Situacao, 1, 3, 2, 2, Qt::AlignTop);
    grid->addWidget(agencyCaption_, 2, 0);
    grid->addWidget(DBEdit_CodigoAgencia, 2, 1);
    grid->addWidget(DBEdit_NomeAgencia, 2, 2);
    grid->setColumnStretch(2, 1);
    return panel;
}

void TF_ExtratoBancarioDetalhe::createItemsQuery(const data::Connection &conn)
{
    // The statement's lines, filtered by the ID_EXTRATO_BANCARIO parameter that FormShow sets
    // before each open.
    Q_Item = new data::Query(conn, statements::records::itemsSql(), this);
    Q_Item->setObjectName(QStringLiteral("Q_Item"));
    for (const data::FieldDef &def : statements::records::itemsFields())
        Q_Item->defineField(def);
    // VALOR is defined after the shared fields, as a float shown with the money mask.
    Q_Item->defineField(QStringLiteral("VALOR"), data::FieldType::Float, data::kMoneyMask);
    Q_Item->setUpdateSql(statements::records::itemUpdateSql());
    Q_Item->setCachedUpdates(false); // each line is written when it is saved
    // A new line gets its defaults, a post is checked, and the date locks once a line is saved.
    // Each scroll recomputes the editable columns for the new row's origin and history.
    Q_Item->events.onNewRecord = [this](data::DataSet &) { Q_ItemNewRecord(); };
    Q_Item->events.beforePost = [this](data::DataSet &) { Q_ItemBeforePost(); };
    Q_Item->events.afterPost = [this](data::DataSet &) { Q_ItemAfterPost(); };
    Q_Item->events.afterScroll = [this](data::DataSet &) { handler([this] { HabilitaColunas(); }); };
    DS_Item = new data::DataSource(Q_Item, this);
}

void TF_ExtratoBancarioDetalhe::createGrid()
{
    view = new framework::DBGrid(clientArea());
    view->setObjectName(QStringLiteral("view"));
    // The model reads and writes Q_Item through DS_Item.
    itemModel = new data::DataSetModel(DS_Item, view);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    // The columns must follow the order of ItemColumn. gridColumn casts the enum straight to a
    // grid index, and the titles in retranslateUi and the widths in setColumnWidths follow the
    // same order.
    itemModel->setColumns({{QStringLiteral("DESC_ORIGEM"), {}, {}},
                           {QStringLiteral("CODIGO_HISTORICO_BANCARIO"), {}, right},
                           {QStringLiteral("DESCRICAO"), {}, {}},
                           {QStringLiteral("DOCUMENTO"), {}, {}},
                           {QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), {}, centre},
                           {QStringLiteral("VALOR"), {}, right},
                           {QStringLiteral("CODIGO_EMPENHO"), {}, right},
                           {QStringLiteral("CODIGO_OBJETO_CUSTO"), {}, right},
                           {QStringLiteral("CODIGO_CLIENTE"), {}, right}});
    // Only the displayed text of DESC_ORIGEM is replaced, translated from the stored value. Every
    // other cell and role gets an empty value here.
    itemModel->cellRole = [this](int row, int column, int role) -> QVariant {
        // The SQL's Portuguese origin, in the window's language.
        if (role != Qt::DisplayRole || itemModel->columns().value(column).field != u"DESC_ORIGEM")
            return {};
        const data::Field *f = Q_Item->findField(QStringLiteral("DESC_ORIGEM"));
        return f ? QVariant(statements::records::shownDescription(Q_Item->valueAt(row, f->index()).toString()))
                 : QVariant();
    };
    // Errors from the model are rethrown inside handler, so they are reported the same way as
    // errors from the window's commands.
    itemModel->onError = [](std::exception_ptr e) { handler([&] { std::rethrow_exception(e); }); };
    view->setModel(itemModel);
    view->setItemDelegate(new ItemDelegate(this));
    view->setAlternatingRowColors(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::AlternateBase, QColor(0xee, 0xee, 0xee));
    view->setPalette(pal);
    // Single-cell selection keeps the current index on one column. F3 and the cell-leave checks
    // both read that column.
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double click, on the edit key, or on any typed key.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setColumnWidths(view, itemModel->columns());
    // The window filters the grid's keys for F3 on a lookup column.
    view->installEventFilter(this);
}

// The item commands beside the grid.
void TF_ExtratoBancarioDetalhe::createItemButtons()
{
    Panel_Itens = new QToolBar(clientArea());
    Panel_Itens->setObjectName(QStringLiteral("Panel_Itens"));
    Panel_Itens->setOrientation(Qt::Vertical);
    Panel_Itens->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Panel_Itens->setIconSize(QSize(20, 20));
    // Each command is a SpeedButton on the vertical bar. Its button takes no focus, so a click
    // leaves the focus, and any open cell editor, where it was.
    auto command = [this](const char *name, widgets::IconId icon, void (TF_ExtratoBancarioDetalhe::*click)()) {
        auto *b = new framework::SpeedButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(widgets::icon(icon));
        Panel_Itens->addAction(b);
        if (QWidget *w = Panel_Itens->widgetForAction(b))
            w->setFocusPolicy(Qt::NoFocus);
        // The click runs the member function inside handler, which reports what it throws.
        connect(b, &QAction::triggered, this, [this, click] { handler([this, click] { (this->*click)(); }); });
        return b;
    };
    b_Adiciona = command("b_Adiciona", widgets::IconId::Add, &TF_ExtratoBancarioDetalhe::b_AdicionaClick);
    b_Modifica = command("b_Modifica", widgets::IconId::Edit, &TF_ExtratoBancarioDetalhe::b_ModificaClick);
    b_Exclui = command("b_Exclui", widgets::IconId::Remove, &TF_ExtratoBancarioDetalhe::b_ExcluiClick);
}

void TF_ExtratoBancarioDetalhe::connectControls()
{
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // Moves made by focusColumn set inCellCheck_ and are not treated as leaving a
                // cell. Neither is the first current cell, which has no cell before it.
                if (inCellCheck_ || !before.isValid())
                    return;
                if (now.column() == before.column() && now.row() == before.row())
                    return;
                const int from = before.column();
                // The check of the cell left waits one turn of the event loop, so the move has
                // finished before cellLeft reads the row.
                QTimer::singleShot(0, this, [this, from] { handler([this, from] { cellLeft(from); }); });
                // The description only shows the history's text: the cursor passes it by.
                if (now.column() == gridColumn(ItemColumn::Descricao) && now.row() == before.row()) {
                    // Moving right onto the description goes on to the document, and moving left
                    // goes back to the history. For example, from column 1 to column 2 gives
                    // Documento.
                    const ItemColumn next = from < now.column() ? ItemColumn::Documento : ItemColumn::Historico;
                    QTimer::singleShot(0, this, [this, next] {
                        // The skip happens only if the cursor is still on the description when the
                        // deferred call runs.
                        if (view->currentIndex().column() == gridColumn(ItemColumn::Descricao))
                            focusColumn(next);
                    });
                }
            });

    // The menu items trigger the buttons, so the enabled check at the top of each click handler
    // also covers the menu.
    connect(Adiciona1, &QAction::triggered, this, [this] { b_Adiciona->trigger(); });
    connect(Modifica1, &QAction::triggered, this, [this] { b_Modifica->trigger(); });
    connect(Exclui1, &QAction::triggered, this, [this] { b_Exclui->trigger(); });
    Modifica1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    attachItemMenu(view);
}

TF_ExtratoBancarioDetalhe::~TF_ExtratoBancarioDetalhe() = default;

void TF_ExtratoBancarioDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Detalhes Lançamento de Extrato Bancário"));
    // The guard returns early if this is called before the constructor has built the captions.
    if (!accountCaption_)
        return;
    accountCaption_->setText(tr("Conta Corrente"));
    bankCaption_->setText(tr("Banco"));
    agencyCaption_->setText(tr("Agência"));
    captionData_->setText(tr("Data"));
    DBRadioGroup_Situacao->setTitle(tr("Situação"));
    RB_Aberto->setText(tr("Aberto"));
    RB_Conciliado->setText(tr("Conciliado"));
    RB_Divergente->setText(tr("Divergente"));
    b_Adiciona->setText(tr("&Adiciona"));
    b_Adiciona->setHint(tr("Inclui itens de Critério"));
    b_Modifica->setText(tr("&Modifica"));
    b_Modifica->setHint(tr("Altera item de Critério"));
    b_Exclui->setText(tr("&Exclui"));
    b_Exclui->setHint(tr("Exclui item de Critério"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
    QList<data::DataSetModel::Column> columns = itemModel->columns();
    // Titles are listed in column order. The commitment column's title depends on
    // plano_contas_unificado, and applyColumns may replace it later.
    const QStringList titles{tr("Origem"),
                             tr("Histórico"),
                             tr("Descrição"),
                             tr("Documento"),
                             tr("Espécie"),
                             tr("Valor"),
                             statements::items::commitmentCaption(plano_contas_unificado),
                             tr("Obj. Custo"),
                             tr("Cliente")};
    // Titles are assigned by position, which relies on both lists having nine entries.
    for (qsizetype i = 0; i < columns.size(); ++i)
        columns[i].title = titles.at(i);
    itemModel->setColumns(columns);
    // Widths are recomputed because a translated title may be wider than the fixed width.
    setColumnWidths(view, columns);
}

// Helpers ---------------------------------------------------------------------

int TF_ExtratoBancarioDetalhe::gridColumn(ItemColumn column) const
{
    // Grid columns are laid out in ItemColumn order, so the enum value is the grid index.
    return static_cast<int>(column);
}

ItemColumn TF_ExtratoBancarioDetalhe::itemColumn(int column) const
{
    // Out-of-range columns are clamped into 0 to Cliente. The -1 of an invalid index becomes 0,
    // the first grid column.
    return static_cast<ItemColumn>(qBound(0, column, static_cast<int>(ItemColumn::Cliente)));
}

bool TF_ExtratoBancarioDetalhe::columnEditable(ItemColumn column) const
{
    // A column is editable only while the query is open, its field exists and is not read-only,
    // and the model is not read-only (the model is read-only for a reconciled statement).
    if (!Q_Item->isActive())
        return false;
    const data::Field *f = Q_Item->findField(statements::items::fieldName(column));
    return f && !f->isReadOnly() && !itemModel->isReadOnly();
}

QString TF_ExtratoBancarioDetalhe::situacao() const
{
    // Gives an empty string when the header dataset is missing or closed.
    return MainTable && MainTable->isActive() ? MainTable->value(QStringLiteral("SITUACAO")).toString() : QString();
}

bool TF_ExtratoBancarioDetalhe::headerIsInsert() const
{
    return MainTable && MainTable->state() == data::DataSetState::Insert;
}

statements::items::ItemCheckContext TF_ExtratoBancarioDetalhe::checkContext() const
{
    // The context the item rules need: connection, header situation, chart-of-accounts flag and
    // the company chosen in the list window.
    statements::items::ItemCheckContext ctx;
    ctx.conn = Q_Item->connection();
    ctx.situacao = situacao();
    ctx.planoContasUnificado = plano_contas_unificado;
    ctx.codigoEmpresa = listWindow_->codigoEmpresa();
    return ctx;
}

statements::items::ItemLine TF_ExtratoBancarioDetalhe::currentLine() const
{
    // Takes a snapshot of Q_Item's current row.
    return statements::items::ItemLine::fromDataSet(*Q_Item);
}

void TF_ExtratoBancarioDetalhe::applyColumns(const statements::items::ColumnRules &rules)
{
    // Read-only flags live on the fields, which exist only while the query is open.
    if (!Q_Item->isActive())
        return;
    for (int c = 0; c <= static_cast<int>(ItemColumn::Cliente); ++c) {
        const auto column = static_cast<ItemColumn>(c);
        // A column with no rule keeps its current read-only state.
        if (const auto editable = rules.of(column)) {
            if (data::Field *f = Q_Item->findField(statements::items::fieldName(column)))
                f->setReadOnly(!*editable);
        }
    }
    // Origin and description are always read-only, whatever the rules say.
    for (ItemColumn fixed : {ItemColumn::Origem, ItemColumn::Descricao}) {
        if (data::Field *f = Q_Item->findField(statements::items::fieldName(fixed)))
            f->setReadOnly(true);
    }
    // The commitment title is replaced only when the rules give one and it differs. This avoids
    // resetting the model's columns on every scroll.
    if (!rules.commitmentCaption.isEmpty()) {
        QList<data::DataSetModel::Column> columns = itemModel->columns();
        const int c = gridColumn(ItemColumn::Empenho);
        if (columns.at(c).title != rules.commitmentCaption) {
            columns[c].title = rules.commitmentCaption;
            itemModel->setColumns(columns);
            setColumnWidths(view, columns);
        }
    }
}

void TF_ExtratoBancarioDetalhe::focusColumn(ItemColumn column)
{
    // There is no row to move to, so nothing happens.
    if (Q_Item->row() < 0)
        return;
    // The flag stops the currentChanged handler from checking the cell being left during this
    // programmatic move.
    inCellCheck_ = true;
    view->setCurrentIndex(itemModel->index(Q_Item->row(), gridColumn(column)));
    inCellCheck_ = false;
    if (!view->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
}

void TF_ExtratoBancarioDetalhe::apply(const statements::items::CheckResult &result)
{
    // Values are written only to a row in edit.
    if (Q_Item->isEditing())
        statements::items::applyValues(result, *Q_Item);
    if (result.columns)
        applyColumns(*result.columns);
    if (!result.refused)
        return;
    widgets::message(result.kind == statements::items::Severity::Warning ? widgets::MessageKind::Warning
                                                                         : widgets::MessageKind::Error,
                     result.message, QMessageBox::Ok, {}, this);
    if (result.focus)
        focusColumn(*result.focus);
    // Throwing Abort stops the caller: the post, the lookup or the command that asked for the
    // check.
    throw data::Abort();
}

// Rules -----------------------------------------------------------------------

void TF_ExtratoBancarioDetalhe::AplicaPadraoHistorico()
{
    // Applies the history's defaults to the current line. A refusal throws out of here.
    apply(statements::items::AplicaPadraoHistorico(Q_Item->connection(), currentLine()));
}

bool TF_ExtratoBancarioDetalhe::EspecieDiferente(const QVariant &codigoHistorico)
{
    return statements::items::EspecieDiferente(Q_Item->connection(), codigoHistorico,
                                               Q_Item->value(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")));
}

void TF_ExtratoBancarioDetalhe::HabilitaColunas()
{
    if (!Q_Item->isActive())
        return;
    // An empty query counts as a manual line with no history.
    const QString origem = Q_Item->isEmpty() ? statements::records::kOriginManual : currentLine().origem;
    applyColumns(statements::items::HabilitaColunas(
        Q_Item->connection(), plano_contas_unificado, Q_Item->isEmpty(), origem,
        Q_Item->isEmpty() ? QVariant() : Q_Item->value(QStringLiteral("CODIGO_HISTORICO_BANCARIO"))));
}

void TF_ExtratoBancarioDetalhe::refuseAmount(const QString &typed)
{
    // The flag is read by B_GravaClick to abort the save. The showing flag keeps a second box from
    // opening while one is up.
    amountRefused_ = true;
    if (amountRefusalShowing_)
        return;
    amountRefusalShowing_ = true;
    // The guard clears the flag even when the message throws.
    const auto done = qScopeGuard([this] { amountRefusalShowing_ = false; });
    handler([&] {
        widgets::message(widgets::MessageKind::Error,
                         tr("Valor \"%1\" não reconhecido. Digite os centavos após a vírgula e, se quiser, "
                            "os milhares separados por ponto: 1.000,50 ou 1000,50.")
                             .arg(typed),
                         QMessageBox::Ok, {}, this);
    });
}

void TF_ExtratoBancarioDetalhe::refuseAmountLeft(const QString &typed)
{
    // Repeated calls before the deferred refusal runs collapse into one.
    amountRefused_ = true;
    if (amountRefusalPending_)
        return;
    amountRefusalPending_ = true;
    QTimer::singleShot(0, this, [this, typed] {
        amountRefusalPending_ = false;
        // A window closed meanwhile has dropped the line: nothing to refuse.
        if (!isVisible() || !Q_Item->isActive() || !Q_Item->isEditing())
            return;
        refuseAmount(typed);
        // Once the box is dismissed, the line may no longer be in edit.
        if (!Q_Item->isActive() || !Q_Item->isEditing())
            return;
        const QModelIndex cell = itemModel->index(Q_Item->row(), gridColumn(ItemColumn::Valor));
        // The editor was closed by the commit, so it is reopened on the amount of the same row.
        if (!view->indexWidget(cell)) {
            focusColumn(ItemColumn::Valor);
            view->edit(cell);
        }
        // The refused text is put back and selected, so the user can correct it.
        if (auto *num = qobject_cast<framework::TNumEdit *>(view->indexWidget(cell))) {
            num->setText(typed);
            num->selectAll();
            num->setFocus(Qt::OtherFocusReason);
        }
    });
}

void TF_ExtratoBancarioDetalhe::cellLeft(int fromColumn)
{
    if (!Q_Item->isActive() || !Q_Item->isEditing() || fromColumn < 0)
        return;
    // Only the lookup columns are checked with the rules, and whether the user changed the field
    // is passed along. Any other column only recomputes which columns are editable.
    const ItemColumn column = itemColumn(fromColumn);
    switch (column) {
    case ItemColumn::Historico:
    case ItemColumn::Especie:
    case ItemColumn::Empenho:
    case ItemColumn::ObjetoCusto:
    case ItemColumn::Cliente: {
        const data::Field &f = Q_Item->fieldByName(statements::items::fieldName(column));
        const bool edited = f.isModified();
        apply(statements::items::checkCellLeft(checkContext(), currentLine(), column, columnEditable(column), edited));
        break;
    }
    default:
        HabilitaColunas();
        break;
    }
}

// Items query ---------------------------------------------------------------------

void TF_ExtratoBancarioDetalhe::Q_ItemNewRecord()
{
    // A new line gets its ID from the item sequence and the header's ID, and is marked with the
    // manual origin and that origin's description.
    auto set = [this](const char *field, const QVariant &value) {
        Q_Item->fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("ID_EXTRATO_BANCARIO_ITEM",
        session::ProximaSequencia(Q_Item->connection(), statements::records::kItemSequence));
    set("ID_EXTRATO_BANCARIO", MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")));
    set("ORIGEM", statements::records::kOriginManual);
    set("DESC_ORIGEM", statements::records::originDescription(statements::records::kOriginManual));
    // The new row's columns are made editable according to the manual origin straight away.
    applyColumns(statements::items::columnsByOrigin(plano_contas_unificado, statements::records::kOriginManual));
    gridInsertAllowed_ = true;
    // The focus moves to the history once the insert has settled, and only if the row is still
    // being inserted.
    QTimer::singleShot(0, this, [this] {
        if (Q_Item->state() == data::DataSetState::Insert)
            focusColumn(ItemColumn::Historico);
    });
}

void TF_ExtratoBancarioDetalhe::Q_ItemBeforePost()
{
    const statements::items::CheckResult result = statements::items::checkBeforePost(checkContext(), currentLine());
    // Values the check supplies are written even when the post is refused.
    statements::items::applyValues(result, *Q_Item);
    if (!result.refused)
        return;
    widgets::message(result.kind == statements::items::Severity::Warning ? widgets::MessageKind::Warning
                                                                         : widgets::MessageKind::Error,
                     result.message, QMessageBox::Ok, {}, this);
    // When the check asks for it and the header is in edit, the header is saved and put back into
    // edit, while the line stays unposted.
    if (result.performModifica && MainTable && MainTable->isEditing()) {
        // The header is saved and kept editable; the line stays as it is.
        widgets::guarded([this] {
            Grava();
            MainTable->edit();
        });
    }
    if (result.focus)
        QTimer::singleShot(0, this, [this, focus = *result.focus] { focusColumn(focus); });
    throw data::Abort();
}

void TF_ExtratoBancarioDetalhe::Q_ItemAfterPost()
{
    gridInsertAllowed_ = true;
    // Once a line is saved, the statement date can no longer be changed.
    lockDate();
}

void TF_ExtratoBancarioDetalhe::lockDate()
{
    DBEdit_Data->setReadOnly(true);
    // The locked date is painted with the window colour, so it looks inactive while keeping its
    // text readable.
    QPalette pal = DBEdit_Data->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    DBEdit_Data->setPalette(pal);
}

// Showing -------------------------------------------------------------------------

void TF_ExtratoBancarioDetalhe::FormShow()
{
    // Reads the chart-of-accounts flag, then reopens the lines for the header row that is current
    // now.
    TF_DetailGrid5::FormShow();
    const data::Connection conn = Q_Item->connection();
    plano_contas_unificado = statements::items::readPlanoContasUnificado(conn);

    Q_Item->close();
    Q_Item->setParam(QStringLiteral("ID_EXTRATO_BANCARIO"),
                     MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toDouble());
    Q_Item->open();

    // The date is typed only for a new statement with no lines. The default palette undoes the
    // colour set by lockDate.
    if (headerIsInsert() && Q_Item->isEmpty()) {
        DBEdit_Data->setReadOnly(false);
        DBEdit_Data->setFocusPolicy(Qt::StrongFocus);
        DBEdit_Data->setPalette(QPalette());
        DBEdit_Data->setFocus();
    } else {
        lockDate();
    }

    // A reconciled statement is shown only: item buttons and menu items are disabled, the model is
    // read-only and no key or click opens an editor.
    const bool reconciled = situacao() == statements::records::kSituationReconciled;
    host::HabilitaControles(view, true);
    b_Adiciona->setEnabled(!reconciled);
    b_Modifica->setEnabled(!reconciled);
    b_Exclui->setEnabled(!reconciled);
    Adiciona1->setEnabled(!reconciled);
    Modifica1->setEnabled(!reconciled);
    Exclui1->setEnabled(!reconciled);
    itemModel->setReadOnly(reconciled);
    view->setEditTriggers(reconciled ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);

    DBRadioGroup_Situacao->setEnabled(false);
    const QString s = situacao();
    RB_Aberto->setChecked(s == statements::records::kSituationOpen);
    RB_Conciliado->setChecked(s == statements::records::kSituationReconciled);
    RB_Divergente->setChecked(s == statements::records::kSituationDivergent);

    // Column rules are set first by the current line's origin, then refined by its history in
    // HabilitaColunas.
    const QString origem = Q_Item->isEmpty() ? statements::records::kOriginManual : currentLine().origem;
    applyColumns(statements::items::columnsByOrigin(plano_contas_unificado, origem));
    HabilitaColunas();
    // The cursor starts on the history column of the current row.
    if (!Q_Item->isEmpty())
        view->setCurrentIndex(itemModel->index(Q_Item->row(), gridColumn(ItemColumn::Historico)));
}

void TF_ExtratoBancarioDetalhe::FormClose(QCloseEvent *event)
{
    TF_DetailGrid5::FormClose(event);
    // Nothing is reset if the base class kept the window open.
    if (!event->isAccepted())
        return;
    if (Q_Item->isEditing())
        Q_Item->cancel();
    host::HabilitaControles(clientArea(), true);
    DBRadioGroup_Situacao->setEnabled(false);
    for (QAction *a : {Grava1, Adiciona1, Modifica1, Exclui1})
        a->setEnabled(true);
    // History, document and amount go back to read-only. The next FormShow and scroll recompute
    // them.
    for (ItemColumn c : {ItemColumn::Historico, ItemColumn::Documento, ItemColumn::Valor}) {
        if (data::Field *f = Q_Item->findField(statements::items::fieldName(c)))
            f->setReadOnly(true);
    }
}

// Commands -------------------------------------------------------------------------

void TF_ExtratoBancarioDetalhe::saveHeaderAndEdit()
{
    // An open line is posted first; a refusal from Q_ItemBeforePost throws Abort and stops the
    // command. The header is then saved and put back into edit, so the lines that follow still
    // belong to an editable statement.
    if (Q_Item->isEditing())
        Q_Item->post();
    ExecutaOnExit();
    Grava();
    MainTable->edit();
}

void TF_ExtratoBancarioDetalhe::b_AdicionaClick()
{
    // The menu items and shortcuts reach this handler too, so the enabled state is checked here.
    if (!b_Adiciona->isEnabled())
        return;
    saveHeaderAndEdit();
    // append fires Q_ItemNewRecord, which fills the defaults.
    Q_Item->append();
}

void TF_ExtratoBancarioDetalhe::b_ModificaClick()
{
    if (!b_Modifica->isEnabled() || !Q_Item->isActive() || Q_Item->isEmpty())
        return;
    const statements::items::ItemLine line = currentLine();
    // Automatic lines must pass a check before they can be modified. A refusal makes apply show
    // the message and throw.
    if (line.isAutomatic()) {
        const statements::items::CheckResult m1 = statements::items::checkModifica(checkContext(), line);
        if (m1.refused) {
            apply(m1);
            return;
        }
    }
    saveHeaderAndEdit();
    if (!Q_Item->isEditing())
        Q_Item->edit();
    // Editable columns are recomputed for the row now in edit.
    HabilitaColunas();
    focusColumn(ItemColumn::Historico);
}

void TF_ExtratoBancarioDetalhe::b_ExcluiClick()
{
    if (!b_Exclui->isEnabled())
        return;
    // An empty list gets a warning, not a delete.
    if (!Q_Item->isActive() || Q_Item->isEmpty()) {
        widgets::message(widgets::MessageKind::Warning, tr("Não existe nenhum registro para ser excluído!"),
                         QMessageBox::Ok, tr(".:: Advertência ::."), this);
        return;
    }
    // A line not yet saved is only cancelled; nothing reaches the database.
    if (Q_Item->state() == data::DataSetState::Insert) {
        Q_Item->cancel();
        return;
    }
    // A pending edit is cancelled, the header is saved and put back into edit, and then the line
    // is deleted. With cached updates off, the delete is written at once.
    if (Q_Item->isEditing())
        Q_Item->cancel();
    ExecutaOnExit();
    Grava();
    MainTable->edit();
    Q_Item->deleteRecord();
}

void TF_ExtratoBancarioDetalhe::B_GravaClick()
{
    if (!B_Grava->isEnabled())
        return;
    // A line without history is dropped rather than checked; this comes
    // first so that nothing posts it on the way.
    if (Q_Item->isActive() && Q_Item->row() >= 0 &&
        !statements::items::isFilled(Q_Item->value(QStringLiteral("CODIGO_HISTORICO_BANCARIO")))) {
        if (Q_Item->state() == data::DataSetState::Insert) {
            Q_Item->cancel();
        } else {
            if (Q_Item->isEditing())
                Q_Item->cancel();
            Q_Item->deleteRecord();
        }
    }
    // Moving the focus to the grid commits any open cell editor. If the amount is refused, the
    // delegate sets the flag again and the save is aborted with the cell left open.
    amountRefused_ = false;
    if (view->isAncestorOf(focusWidget()))
        view->setFocus(); // commits the open cell editor
    if (amountRefused_)
        throw data::Abort();
    ExecutaOnExit();
    // The line is posted through Q_ItemBeforePost's checks before the header is saved and the
    // window closed.
    if (Q_Item->isEditing())
        Q_Item->post();
    Grava();
    close();
}

void TF_ExtratoBancarioDetalhe::B_SairClick()
{
    // An unsaved new line is dropped. Other pending edits are cancelled in FormClose once the
    // close is accepted.
    if (Q_Item->state() == data::DataSetState::Insert)
        Q_Item->cancel();
    close();
}

// Lookups ---------------------------------------------------------------------------

void TF_ExtratoBancarioDetalhe::openLookup(ItemColumn column)
{
    // A lookup opens only on a line in edit, in a column that is currently editable.
    if (!Q_Item->isActive() || !Q_Item->isEditing() || !columnEditable(column))
        return;
    // The shared lookup dialog comes from the list window. Without it, nothing happens.
    framework::TF_PesquisaGlobal5 *lookup = listWindow_->pesquisaGlobal5();
    if (!lookup)
        return;
    const data::Connection conn = Q_Item->connection();
    // Every lookup opens as a word search. A null result leaves the row as it was.
    auto open = [lookup](const statements::items::LookupStatement &l) {
        return lookup->Open(l.sql, l.resultField, l.defaultField, l.defaultOperator, framework::pgStyle::pgWordSearch,
                            {}, l.params);
    };
    auto set = [this](ItemColumn c, const QVariant &v) {
        Q_Item->fieldByName(statements::items::fieldName(c)).setValue(v);
    };

    switch (column) {
    case ItemColumn::Historico: {
        // Whether the history lookup may open depends on the header's situation.
        if (!statements::items::historyLookupAllowed(situacao()))
            return;
        const QVariant v = open(statements::items::historyLookup());
        if (v.isNull())
            return;
        set(ItemColumn::Historico, v);
        set(ItemColumn::Descricao,
            session::BuscaCampo(conn, QStringLiteral("ORVIK_FIN.HISTORICO_BANCARIO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("CODIGO_HISTORICO_BANCARIO"), {}, v));
        // The history's defaults may be refused. The refusal throws, and the focus stays where it
        // was.
        AplicaPadraoHistorico();
        focusColumn(ItemColumn::Documento);
        break;
    }
    case ItemColumn::Especie: {
        const statements::items::HistoryState state = statements::items::readHistoryState(
            conn, Q_Item->isEmpty(), Q_Item->value(QStringLiteral("CODIGO_HISTORICO_BANCARIO")));
        // Depending on the line's origin and its history, the species lookup opens, does nothing,
        // or the species field becomes read-only.
        switch (statements::items::speciesLookupGate(currentLine().origem, state)) {
        case statements::items::SpeciesLookupGate::MakeReadOnly:
            Q_Item->fieldByName(statements::items::fieldName(column)).setReadOnly(true);
            return;
        case statements::items::SpeciesLookupGate::Nothing:
            return;
        case statements::items::SpeciesLookupGate::Open:
            break;
        }
        const QVariant v = open(statements::items::speciesLookup());
        if (v.isNull())
            return;
        set(ItemColumn::Especie, v.toString());
        focusColumn(ItemColumn::Valor);
        break;
    }
    case ItemColumn::Empenho: {
        const QVariant v =
            open(statements::items::commitmentLookup(plano_contas_unificado, listWindow_->codigoEmpresa()));
        if (v.isNull())
            return;
        set(ItemColumn::Empenho, v);
        focusColumn(ItemColumn::ObjetoCusto);
        break;
    }
    case ItemColumn::ObjetoCusto: {
        // The cost objects offered depend on the commitment already on the line and on the chosen
        // company.
        const QVariant v = open(statements::items::costObjectLookup(conn, plano_contas_unificado,
                                                                    Q_Item->value(QStringLiteral("CODIGO_EMPENHO")),
                                                                    listWindow_->codigoEmpresa()));
        if (v.isNull())
            return;
        set(ItemColumn::ObjetoCusto, v);
        focusColumn(ItemColumn::Cliente);
        break;
    }
    case ItemColumn::Cliente: {
        const QVariant v = open(statements::items::customerLookup());
        if (v.isNull())
            return;
        set(ItemColumn::Cliente, v);
        gridInsertAllowed_ = true;
        break;
    }
    default:
        break;
    }
}

bool TF_ExtratoBancarioDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    // F3 on the grid opens the current column's lookup. F3 in a lookup cell editor closes the
    // editor first.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (watched == view) {
            const ItemColumn column = itemColumn(view->currentIndex().column());
            if (hasLookup(column)) {
                handler([this, column] { openLookup(column); });
                return true;
            }
        } else if (auto *line = qobject_cast<QLineEdit *>(watched);
                   line && line->property("orvikLookupColumn").isValid()) {
            // The column was stored on the editor by ItemDelegate::createEditor.
            const auto column = static_cast<ItemColumn>(line->property("orvikLookupColumn").toInt());
            // Close the editor with its value written, then look up.
            view->setFocus();
            QTimer::singleShot(0, this, [this, column] { handler([this, column] { openLookup(column); }); });
            return true;
        }
    }
    // Every other event goes to the base window's filter.
    return TF_DetailGrid5::eventFilter(watched, event);
}

} // namespace windows
