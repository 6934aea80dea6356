/*
 * Reviews an imported bank statement before it is written: the header shows the file's account,
 * bank and agency, the tab bar shows one tab per statement day, the grid shows that day's lines,
 * and labels below show the balance findings and the totals. MovimentoExtratoModel holds the lines
 * of the day on show plus at most one pending history edit. btnAlterarClick writes that edit
 * through the session, checks the inconsistencies again, and rebuilds the whole window through
 * HabilitaBotao, which recreates the tabs and reloads a day. While the history editor of a marked
 * line is open, suggestions are looked up once per bank, type and text, and listed in a panel over
 * the grid; Up, Down, clicks and Ctrl+Enter pick and accept them. A remember box can also turn a
 * correction into a rule for exact text or for a beginning. Saving runs checkCommit and then
 * commit, and any other way out asks first and abandons the session.
 */
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"

#include "framework/Handler.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "import/MessageText.h"
#include "import/RememberedCorrection.h"
#include "import/RuleFamily.h"
#include "platform/data/DisplayFormat.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/StepProgress.h"
#include "platform/widgets/WaitCursor.h"
#include "session/SessionRoutines.h"
#include "windows/RB_Inconsistencias.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace windows {

using framework::handler;

namespace {

// Amounts arrive as whole cents and are divided by 100 before the money mask formats them, so
// 12345 cents is formatted as 123.45.
QString money(import::Cents cents)
{
    return data::formatFloat(data::kMoneyMask, double(cents) / 100.0);
}

// Maps an outcome to a message box kind. Warning and Information keep their kind; Error and every
// other kind in the enum show as an error.
widgets::MessageKind kindOf(const import::ImportOutcome &outcome)
{
    switch (outcome.kind) {
    case import::ImportOutcome::Kind::Warning:
        return widgets::MessageKind::Warning;
    case import::ImportOutcome::Kind::Information:
        return widgets::MessageKind::Information;
    default:
        return widgets::MessageKind::Error;
    }
}

// The history cell's editor: the window lists the line's suggestions under
// it while it is open, and Up and Down choose among them.
class HistoryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Set by the window; called with the new line editor and its cell each time an editor is
    // created. When unset, editors open with no suggestion list.
    std::function<void(QLineEdit *, const QModelIndex &)> opened;
    // Up (-1) or Down (1); true when the list took the key.
    std::function<bool(int)> moved;

    // Only a QLineEdit editor triggers `opened`, so the suggestion panel appears only for text
    // editors. The editor is returned unchanged, and the view goes on owning it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && opened)
            opened(line, index);
        return editor;
    }

protected:
    // The base delegate filters the events of its own editors, so this sees every key typed in the
    // history cell. Only Up and Down without modifiers are offered to `moved`, and only when it
    // answers true is the key eaten; otherwise the editor and the view get it as usual, including
    // Tab, Enter and Escape through the base class.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && moved) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) &&
                moved(key->key() == Qt::Key_Down ? 1 : -1))
                return true;
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }
};

// Runs `hidden` when the watched widget hides: an item view hides an editor
// it closes (however it closes it) and deletes it later.
class HideWatcher : public QObject
{
public:
    // Parented to the watched widget, so the watcher is deleted together with the editor and needs
    // no other owner.
    HideWatcher(QWidget *watched, std::function<void()> hidden) : QObject(watched), hidden_(std::move(hidden))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            hidden_();
        // Always false: the hide event still reaches the widget itself.
        return false;
    }

private:
    std::function<void()> hidden_;
};

// The key of a line's text for the suggestions: the same text of the same
// bank and type gets the same ones.
QString suggestionKey(const import::ReviewLine &line)
{
    // For example, bank 341, type "C" and text "PIX REC" give "341|C|PIX REC". The text is not
    // trimmed here, so texts that differ only in spaces get separate keys and separate lookups.
    return QString::number(line.banco) + u'|' + line.tipo + u'|' + line.historico;
}

} // namespace

// ---------------------------------------------------------------- grid model

void MovimentoExtratoModel::setLines(QList<import::ReviewLine> lines)
{
    // A reset drops any pending history edit along with the old lines, so callers that switch days
    // save the pending line first.
    beginResetModel();
    lines_ = std::move(lines);
    changed_.reset();
    newHistory_.clear();
    endResetModel();
}

// Drops the pending edit without writing it. The dataChanged makes the view show the stored
// history again and, through the window's connection, hides the remember offer again.
void MovimentoExtratoModel::discardChange()
{
    if (!changed_)
        return;
    const int row = *changed_;
    changed_.reset();
    emit dataChanged(index(row, Historico), index(row, Historico));
}

// A flat table: only the invisible root has rows.
int MovimentoExtratoModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

int MovimentoExtratoModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MovimentoExtratoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The index is taken to be in range; `at` asserts on a row past the end.
    const import::ReviewLine &l = lines_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Historico:
            // The pending text shows only on the pending row; an empty `changed_` never equals a
            // row, so every other row shows its stored history.
            return changed_ == index.row() ? newHistory_ : l.historico;
        case Documento:
            return l.numeroDocumento;
        case Especie:
            // The type column shows the type description passed through the message text lookup
            // rather than the raw type.
            return import::messages::shown(l.descTipo);
        case Valor:
            return money(l.valor);
        }
        break;
    case Qt::ForegroundRole:
        // A marked line is red in every column, not only in the history one.
        if (l.marked())
            return QBrush(Qt::red);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Valor)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant MovimentoExtratoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions are supplied here; every other header request goes to the
    // base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Historico:
        return tr("Histórico");
    case Documento:
        return tr("Documento");
    case Especie:
        return tr("Espécie");
    case Valor:
        return tr("Valor");
    }
    return {};
}

Qt::ItemFlags MovimentoExtratoModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the history column can be edited, and only while the window has not locked the history.
    if (editable_ && index.column() == Historico)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MovimentoExtratoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Writes stay in the model as the pending edit; nothing reaches the session until the window
    // saves the line.
    if (role != Qt::EditRole || index.column() != Historico || !editable_)
        return false;
    const QString text = value.toString();
    // One pending line at a time: the window saves a line before another is edited.
    if (changed_ && *changed_ != index.row())
        return false;
    // An editor closed with the stored text unchanged marks nothing pending. Once a row is
    // pending, setting it back to its stored text keeps it pending.
    if (!changed_ && text == lines_.at(index.row()).historico)
        return true;
    changed_ = index.row();
    newHistory_ = text;
    emit dataChanged(index, index);
    return true;
}

// ---------------------------------------------------------------- window

TF_ExtratoBancarioImportacaoExtrato::TF_ExtratoBancarioImportacaoExtrato(import::ImportSession &session,
                                                                         QWidget *parent)
    : TF_Single_Form5(parent), session_(session)
{
    // Build order matters: the header must come before the totals, since both add captions that
    // retranslateUi names by position; rememberOptions_ and the grid exist before the layout takes
    // them; connectControls runs last because it connects all of them.
    setObjectName(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"));
    resize(820, 560);
    createToolbar();
    auto *layout = new QVBoxLayout(clientArea());
    layout->addLayout(createHeader());
    layout->addLayout(createDayTabs());
    layout->addWidget(rememberOptions_);
    createGrid();
    layout->addWidget(View_Inconsistencia, 1);
    layout->addLayout(createTotals());
    connectControls();

    // Called by qualified name so this class's version runs. It sets every caption, and since
    // shown_ is still false it leaves the state label for the first show.
    TF_ExtratoBancarioImportacaoExtrato::retranslateUi();
}

void TF_ExtratoBancarioImportacaoExtrato::createToolbar()
{
    // Saving stays disabled until HabilitaBotao finds no inconsistencies.
    B_Grava = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Save, B_Sair);
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    B_Grava->setEnabled(false);
    B_Inconsistencia = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Print, B_Sair);
    B_Inconsistencia->setObjectName(QStringLiteral("B_Inconsistencia"));
    B_Cadastrar = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::New, B_Sair);
    B_Cadastrar->setObjectName(QStringLiteral("B_Cadastrar"));
    // Hidden until HabilitaBotao shows it, which it does only when registerRequested is set.
    B_Cadastrar->setVisible(false);
}

// The account, bank and agency of the file, and "Alterar".
QLayout *TF_ExtratoBancarioImportacaoExtrato::createHeader()
{
    auto *header = new QHBoxLayout;
    // Each call adds a caption label to captions_ and a bold value label beside it. The captions
    // get their text only in retranslateUi, by position: these three come first, then the three
    // from createTotals.
    auto caption = [this, header](const char *name) {
        auto *c = new QLabel(clientArea());
        captions_.append(c);
        header->addWidget(c);
        auto *value = new QLabel(clientArea());
        value->setObjectName(QLatin1String(name));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setMinimumWidth(80);
        header->addWidget(value);
        return value;
    };
    Lbl_Conta = caption("Lbl_Conta");
    Lbl_Banco = caption("Lbl_Banco");
    Lbl_Agencia = caption("Lbl_Agencia");
    header->addStretch(1);
    btnAlterar = new QToolButton(clientArea());
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnAlterar->setIcon(widgets::icon(widgets::IconId::Edit));
    btnAlterar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAlterar->setFocusPolicy(Qt::NoFocus);
    header->addWidget(btnAlterar);
    return header;
}

QLayout *TF_ExtratoBancarioImportacaoExtrato::createDayTabs()
{
    // Tabs without pages: the current tab only picks which day the grid shows. Their texts come
    // from markImportedDays.
    TabControl_Data = new QTabBar(clientArea());
    TabControl_Data->setObjectName(QStringLiteral("TabControl_Data"));
    TabControl_Data->setDocumentMode(true);
    TabControl_Data->setExpanding(false);
    TabControl_Data->setDrawBase(false);
    TabControl_Data->setUsesScrollButtons(true);
    TabControl_Data->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 10px; border: 1px solid palette(mid);"
                                                  " margin-right: 2px; }"
                                                  "QTabBar::tab:selected { background: palette(highlight);"
                                                  " color: palette(highlighted-text); }"));
    // The remember box sits right under "Alterar", beside the day tabs: in
    // the header row it would widen the window whenever it shows.
    auto *days = new QHBoxLayout;
    days->addWidget(TabControl_Data, 1);
    // Hidden until offerRemember has a correction it can turn into a rule.
    chkLembrarCorrespondencia = new QCheckBox(clientArea());
    chkLembrarCorrespondencia->setObjectName(QStringLiteral("chkLembrarCorrespondencia"));
    chkLembrarCorrespondencia->setVisible(false);
    days->addWidget(chkLembrarCorrespondencia, 0, Qt::AlignRight | Qt::AlignVCenter);

    // The kind of rule on a line of its own, under the box, while it is checked.
    rememberOptions_ = new QWidget(clientArea());
    rememberOptions_->setObjectName(QStringLiteral("Panel_Lembrar"));
    auto *options = new QHBoxLayout(rememberOptions_);
    options->setContentsMargins(0, 0, 0, 0);
    options->addStretch(1);
    RB_TextoIgual = new QRadioButton(rememberOptions_);
    RB_TextoIgual->setObjectName(QStringLiteral("RB_TextoIgual"));
    // Exact text is the default kind of rule; the beginning field stays disabled until "Começa
    // com" is checked, as showCoverage sets it.
    RB_TextoIgual->setChecked(true);
    options->addWidget(RB_TextoIgual);
    RB_ComecaCom = new QRadioButton(rememberOptions_);
    RB_ComecaCom->setObjectName(QStringLiteral("RB_ComecaCom"));
    options->addWidget(RB_ComecaCom);
    Edit_ComecaCom = new QLineEdit(rememberOptions_);
    Edit_ComecaCom->setObjectName(QStringLiteral("Edit_ComecaCom"));
    Edit_ComecaCom->setMinimumWidth(200);
    Edit_ComecaCom->setEnabled(false);
    options->addWidget(Edit_ComecaCom);
    Lbl_LinhasCobertas = new QLabel(rememberOptions_);
    Lbl_LinhasCobertas->setObjectName(QStringLiteral("Lbl_LinhasCobertas"));
    options->addWidget(Lbl_LinhasCobertas);
    rememberOptions_->setVisible(false);
    return days;
}

void TF_ExtratoBancarioImportacaoExtrato::createGrid()
{
    // One model for the whole window; showDay replaces its lines whenever the day changes.
    Q_MovimentoExtrato = new MovimentoExtratoModel(this);
    View_Inconsistencia = new QTableView(clientArea());
    View_Inconsistencia->setObjectName(QStringLiteral("View_Inconsistencia"));
    View_Inconsistencia->setModel(Q_MovimentoExtrato);
    View_Inconsistencia->setSelectionBehavior(QAbstractItemView::SelectRows);
    View_Inconsistencia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key typed on a row opens the history editor, so typing starts a correction directly.
    View_Inconsistencia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    // Rows a little taller than the font, with the row header hidden.
    View_Inconsistencia->verticalHeader()->setDefaultSectionSize(View_Inconsistencia->fontMetrics().height() + 6);
    View_Inconsistencia->verticalHeader()->hide();
    View_Inconsistencia->horizontalHeader()->setSectionResizeMode(MovimentoExtratoModel::Historico,
                                                                  QHeaderView::Stretch);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Documento, 120);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Especie, 90);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Valor, 120);

    auto *delegate = new HistoryDelegate(View_Inconsistencia);
    // Runs through handler like every slot of the window, since the lookup of suggestions reads
    // the database.
    delegate->opened = [this](QLineEdit *editor, const QModelIndex &index) {
        handler([&] { editorOpened(editor, index); });
    };
    // Not wrapped: its answer goes straight back to the editor's key filter.
    delegate->moved = [this](int step) { return moveSuggestion(step); };
    View_Inconsistencia->setItemDelegate(delegate);
    // Hides the panel when the view closes the editor; the HideWatcher covers closes that do not
    // pass through this signal.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { editorClosed(); });

    // Over the grid, so it takes no room while no editor is open; it never
    // takes the focus from the editor.
    Panel_Sugestoes = new QFrame(View_Inconsistencia->viewport());
    Panel_Sugestoes->setObjectName(QStringLiteral("Panel_Sugestoes"));
    Panel_Sugestoes->setFrameShape(QFrame::StyledPanel);
    Panel_Sugestoes->setAutoFillBackground(true);
    Panel_Sugestoes->setFocusPolicy(Qt::NoFocus);
    auto *panel = new QVBoxLayout(Panel_Sugestoes);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(2);
    captionSuggestions_ = new QLabel(Panel_Sugestoes);
    panel->addWidget(captionSuggestions_);
    List_Sugestoes = new QTreeWidget(Panel_Sugestoes);
    List_Sugestoes->setObjectName(QStringLiteral("List_Sugestoes"));
    List_Sugestoes->setFocusPolicy(Qt::NoFocus);
    List_Sugestoes->setRootIsDecorated(false);
    List_Sugestoes->setUniformRowHeights(true);
    List_Sugestoes->setColumnCount(4);
    // No scroll bars: editorOpened sets the list high enough for all of its rows.
    List_Sugestoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List_Sugestoes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List_Sugestoes->header()->setStretchLastSection(true);
    List_Sugestoes->header()->setSectionsMovable(false);
    List_Sugestoes->setColumnWidth(0, 70);
    List_Sugestoes->setColumnWidth(1, 200);
    List_Sugestoes->setColumnWidth(2, 80);
    panel->addWidget(List_Sugestoes);
    Panel_Sugestoes->hide();
    // A click only puts the suggestion in the editor; a double click also accepts it, which saves
    // the line.
    connect(List_Sugestoes, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        handler([&] { chooseSuggestion(List_Sugestoes->indexOfTopLevelItem(item)); });
    });
    connect(List_Sugestoes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        handler([&] {
            chooseSuggestion(List_Sugestoes->indexOfTopLevelItem(item));
            AceitaSugestaoClick();
        });
    });

    // Ctrl+Return and the keypad Ctrl+Enter both accept, anywhere in the window, with or without
    // an editor open.
    AceitaSugestao = new QAction(this);
    AceitaSugestao->setObjectName(QStringLiteral("AceitaSugestao"));
    AceitaSugestao->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AceitaSugestao->setShortcutContext(Qt::WindowShortcut);
    addAction(AceitaSugestao);
}

// The state of the review and the totals of the day.
QLayout *TF_ExtratoBancarioImportacaoExtrato::createTotals()
{
    auto *bottom = new QHBoxLayout;
    Lbl_Inconsistencia = new QLabel(clientArea());
    Lbl_Inconsistencia->setObjectName(QStringLiteral("Lbl_Inconsistencia"));
    QFont bold = Lbl_Inconsistencia->font();
    bold.setBold(true);
    Lbl_Inconsistencia->setFont(bold);
    Lbl_Inconsistencia->setWordWrap(true);
    auto *stateBox = new QVBoxLayout;
    stateBox->addWidget(Lbl_Inconsistencia);
    Lbl_ConciliacaoSaldo = new QLabel(clientArea());
    Lbl_ConciliacaoSaldo->setObjectName(QStringLiteral("Lbl_ConciliacaoSaldo"));
    Lbl_ConciliacaoSaldo->setWordWrap(true);
    Lbl_ConciliacaoSaldo->setTextFormat(Qt::RichText);
    Lbl_ConciliacaoSaldo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stateBox->addWidget(Lbl_ConciliacaoSaldo);
    stateBox->addStretch(1);
    bottom->addLayout(stateBox, 1);
    totalsBox_ = new QGroupBox(clientArea());
    auto *totalsGrid = new QGridLayout(totalsBox_);
    // Same as the header's helper: a caption in column 0, and a right-aligned value in column 1 of
    // the given row.
    auto total = [this, totalsGrid](int row, const char *name) {
        auto *c = new QLabel(totalsBox_);
        captions_.append(c);
        auto *value = new QLabel(totalsBox_);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        totalsGrid->addWidget(c, row, 0);
        totalsGrid->addWidget(value, row, 1);
        return value;
    };
    Lbl_Lancamentos = total(0, "Lbl_Lancamentos");
    Lbl_Credito = total(1, "Lbl_Credito");
    Lbl_Debito = total(2, "Lbl_Debito");
    bottom->addWidget(totalsBox_);
    return bottom;
}

void TF_ExtratoBancarioImportacaoExtrato::connectControls()
{
    // Each slot runs through handler, as every action in this window does.
    connect(B_Grava, &QAction::triggered, this, [this] { handler([this] { B_GravaClick(); }); });
    connect(B_Inconsistencia, &QAction::triggered, this, [this] { handler([this] { B_InconsistenciaClick(); }); });
    connect(B_Cadastrar, &QAction::triggered, this, [this] { handler([this] { B_CadastrarClick(); }); });
    connect(btnAlterar, &QToolButton::clicked, this, [this] { handler([this] { btnAlterarClick(); }); });
    connect(TabControl_Data, &QTabBar::currentChanged, this, [this] { handler([this] { TabControl_DataChange(); }); });
    // Leaving an edited line saves it, as the grid of the design posts it.
    connect(View_Inconsistencia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                // Only a move away from the pending row triggers a save. The save is queued
                // because it ends by resetting the model, which must not happen inside the
                // selection model's own signal.
                if (previous.isValid() && Q_MovimentoExtrato->changedLine() == previous.row())
                    QMetaObject::invokeMethod(
                        this, [this] { handler([this] { btnAlterarClick(); }); }, Qt::QueuedConnection);
            });
    // Any data change and any reset may add or drop the pending line, so the offer is worked out
    // again each time.
    connect(Q_MovimentoExtrato, &QAbstractItemModel::dataChanged, this,
            [this] { handler([this] { offerRemember(); }); });
    connect(Q_MovimentoExtrato, &QAbstractItemModel::modelReset, this,
            [this] { handler([this] { offerRemember(); }); });
    connect(AceitaSugestao, &QAction::triggered, this, [this] { handler([this] { AceitaSugestaoClick(); }); });
    // The number of covered lines follows the box, the kind of rule and the typed beginning.
    connect(chkLembrarCorrespondencia, &QCheckBox::toggled, this, [this] { handler([this] { showCoverage(); }); });
    connect(RB_ComecaCom, &QRadioButton::toggled, this, [this] { handler([this] { showCoverage(); }); });
    connect(Edit_ComecaCom, &QLineEdit::textChanged, this, [this] { handler([this] { showCoverage(); }); });
}

void TF_ExtratoBancarioImportacaoExtrato::markImportedDays()
{
    // A day imported alike before is shown, marked, and not written.
    if (!TabControl_Data)
        return;
    // The loop stops at the shorter of tabs and days. An invalid colour gives the tab its default
    // text colour again, so a day that is no longer imported loses the grey.
    for (int tab = 0; tab < TabControl_Data->count() && tab < days_.size(); ++tab) {
        const QDate day = days_.at(tab);
        const bool imported = session_.importedDays().contains(day);
        TabControl_Data->setTabText(tab, imported ? tr("%1 (já importado)").arg(data::formatDate(day))
                                                  : data::formatDate(day));
        TabControl_Data->setTabTextColor(tab, imported ? palette().color(QPalette::Disabled, QPalette::WindowText)
                                                       : QColor());
    }
}

void TF_ExtratoBancarioImportacaoExtrato::retranslateUi()
{
    // The base captions first, then the tab texts in the new language.
    TF_Single_Form5::retranslateUi();
    markImportedDays();
    setWindowTitle(tr("Importação de Extrato"));
    B_Grava->setCaption(tr("&Grava"));
    B_Grava->setHint(tr("Gravar"));
    B_Inconsistencia->setCaption(tr("&Inconsistências"));
    B_Inconsistencia->setHint(tr("Relatório de Inconsistências"));
    B_Cadastrar->setCaption(tr("&Cadastrar"));
    B_Cadastrar->setHint(tr("Cadastrar a agência, a conta ou a correspondência que a inconsistência pede"));
    btnAlterar->setText(tr("Alterar"));
    btnAlterar->setToolTip(tr("Alterar"));
    chkLembrarCorrespondencia->setText(tr("Lembrar esta correspondência para os próximos arquivos"));
    RB_TextoIgual->setText(tr("Texto igual"));
    RB_ComecaCom->setText(tr("Começa com"));
    captionSuggestions_->setText(tr("Sugestões (Ctrl+Enter aceita a primeira)"));
    List_Sugestoes->setHeaderLabels({tr("Histórico"), tr("Descrição"), tr("Confiança"), tr("Correspondência")});
    AceitaSugestao->setText(tr("Aceitar a sugestão"));
    // Rewrites the coverage label in the new language as well.
    showCoverage();
    const QStringList texts = {tr("Conta Corrente"), tr("Banco"),   tr("Agência"),
                               tr("Lançamentos"),    tr("Crédito"), tr("Débito")};
    // `value` gives an empty text for a caption past the list, instead of failing.
    for (int i = 0; i < captions_.size(); ++i)
        captions_[i]->setText(texts.value(i));
    totalsBox_->setTitle(tr("Totais"));
    // Before the first show HabilitaBotao has not run, so there is no state to describe yet.
    if (shown_) {
        Lbl_Inconsistencia->setText(session_.hasInconsistencies()
                                        ? tr("Extrato Importado com Inconsistências! Por favor verifique!")
                                        : tr("Extrato Importado com Sucesso!"));
        showBalanceFindings();
    }
}

void TF_ExtratoBancarioImportacaoExtrato::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    // Only the first show loads the review; later shows, after the window is minimized and
    // restored, keep what is on screen.
    if (shown_)
        return;
    shown_ = true;
    handler([this] {
        showTotals();
        showBalanceFindings();
        HabilitaBotao();
    });
}

void TF_ExtratoBancarioImportacaoExtrato::showTotals()
{
    // The count of lines and the credit and debit totals, formatted from cents.
    const import::ReviewTotals t = session_.totals();
    Lbl_Lancamentos->setText(QString::number(t.qtdeLancamento));
    Lbl_Credito->setText(money(t.totalCredito));
    Lbl_Debito->setText(money(t.totalDebito));
}

QString TF_ExtratoBancarioImportacaoExtrato::findingText(const import::BalanceFinding &finding) const
{
    using import::BalanceGap;
    using import::BalanceState;
    // A missing account shows as "?", and the day is named only when the finding has a valid one.
    const QString conta = finding.account.isEmpty() ? QStringLiteral("?") : finding.account;
    const QString where = finding.day.isValid() ? tr("conta %1 em %2").arg(conta, data::formatDate(finding.day))
                                                : tr("conta %1").arg(conta);
    switch (finding.state) {
    // For this state the opening and closing balances are dereferenced, so they must be set; for
    // example opening 1000.00, credits 250.00 and debits 100.00 read as a final balance of
    // 1150.00.
    case BalanceState::Agrees:
        return tr("Saldo confere (%1): inicial %2 + créditos %3 − débitos %4 = saldo final %5.")
            .arg(where, money(*finding.opening), money(finding.credits), money(finding.debits),
                 money(*finding.closing));
    case BalanceState::Differs: {
        // Shows what the computed balance should have been next to the file's own final balance,
        // with the difference between them.
        QString text = tr("Saldo não confere (%1): esperado %2 (inicial %3 + créditos %4 − débitos %5), "
                          "saldo final do arquivo %6, diferença %7.")
                           .arg(where, money(*finding.expected()), money(*finding.opening), money(finding.credits),
                                money(finding.debits), money(*finding.closing), money(*finding.difference()));
        // The file's own totals are added only when they disagree with the summed lines, since
        // they may explain the gap.
        if (!finding.totalsMatch())
            text += u' ' + tr("Totais do arquivo: créditos %1, débitos %2.")
                               .arg(money(*finding.fileCredits), money(*finding.fileDebits));
        return text;
    }
    case BalanceState::NotChecked:
        break;
    }
    // Only NotChecked reaches here: the gap says why nothing was compared, and an unreadable value
    // and no gap share one wording.
    QString reason;
    switch (finding.gap) {
    case BalanceGap::NoTotals:
        reason = tr("o trailer do lote não traz os totais");
        break;
    case BalanceGap::NoTrailer:
        reason = tr("o lote não tem trailer");
        break;
    case BalanceGap::NoOpeningBalance:
        reason = tr("o OFX não traz saldo inicial");
        break;
    case BalanceGap::NoClosingBalance:
        reason = tr("o arquivo não traz saldo final");
        break;
    case BalanceGap::Unreadable:
    case BalanceGap::None:
        reason = tr("saldo ou valor ilegível");
        break;
    }
    QString text = tr("Saldo não conferido (%1): %2.").arg(where, reason);
    // Adds what is known despite the gap: the expected and final balances when both exist, or
    // else, with a final balance but no opening one, the opening balance the lines imply.
    if (finding.expected() && finding.closing)
        text += u' ' +
                tr("Esperado %1, saldo final do arquivo %2.").arg(money(*finding.expected()), money(*finding.closing));
    else if (finding.closing && !finding.opening)
        text += u' ' + tr("Saldo final %1, créditos %2, débitos %3: saldo inicial implícito %4.")
                           .arg(money(*finding.closing), money(finding.credits), money(finding.debits),
                                money(*finding.impliedOpening()));
    return text;
}

void TF_ExtratoBancarioImportacaoExtrato::showBalanceFindings()
{
    using import::BalanceState;
    // Each statement in its own colour: amber where the file disagrees with
    // itself, blue where it agrees, grey where it could not be checked.
    auto colour = [](BalanceState state) {
        switch (state) {
        case BalanceState::Agrees:
            return QStringLiteral("rgb(0, 90, 170)");
        case BalanceState::Differs:
            return QStringLiteral("rgb(200, 100, 0)");
        case BalanceState::NotChecked:
            break;
        }
        return QStringLiteral("rgb(100, 100, 100)");
    };
    // The label is rich text, so each finding is HTML-escaped and wrapped in a coloured span.
    const QList<import::BalanceFinding> &findings = session_.balanceFindings();
    QStringList lines;
    qsizetype agreeing = 0;
    constexpr qsizetype kShown = 3;
    for (const import::BalanceFinding &s : findings) {
        // Statements that agree are counted once there are several.
        if (s.state == BalanceState::Agrees && findings.size() > 1) {
            ++agreeing;
            continue;
        }
        // At most three findings that differ or were not checked are spelled out.
        if (lines.size() < kShown)
            lines << QStringLiteral("<span style=\"color: %1\">%2</span>")
                         .arg(colour(s.state), findingText(s).toHtmlEscaped());
    }
    // Findings that neither agree nor were spelled out. For example, 6 findings with 2 agreeing
    // give 3 shown lines and 6 - 2 - 3 = 1 omitted, then a line saying 2 batches agree.
    const qsizetype omitted = findings.size() - agreeing - lines.size();
    if (omitted > 0)
        lines << QStringLiteral("<span style=\"color: %1\">%2</span>")
                     .arg(colour(BalanceState::Differs),
                          tr("… e mais %1 lote(s) que não conferem ou não foram conferidos.")
                              .arg(omitted)
                              .toHtmlEscaped());
    if (agreeing > 0)
        lines << QStringLiteral("<span style=\"color: %1\">%2</span>")
                     .arg(colour(BalanceState::Agrees),
                          tr("Saldo confere em %1 lote(s) do arquivo.").arg(agreeing).toHtmlEscaped());
    // A file with no balances gets one grey line rather than an empty label.
    if (findings.isEmpty())
        lines << QStringLiteral("<span style=\"color: %1\">%2</span>")
                     .arg(colour(BalanceState::NotChecked),
                          tr("Saldo não conferido: o arquivo não traz saldos.").toHtmlEscaped());
    Lbl_ConciliacaoSaldo->setText(lines.join(QStringLiteral("<br>")));
}

void TF_ExtratoBancarioImportacaoExtrato::HabilitaBotao()
{
    // Refreshes the whole window from the session; it runs on the first show and after every save
    // or re-check.
    days_ = session_.days();
    const bool inconsistent = session_.hasInconsistencies();
    // Saving is possible only without inconsistencies; the report and "Alterar" only with them.
    B_Grava->setEnabled(!inconsistent);
    B_Inconsistencia->setEnabled(inconsistent);
    B_Cadastrar->setVisible(bool(registerRequested));
    // Enabled only when there are inconsistencies, a callback, and something the callback can
    // register.
    B_Cadastrar->setEnabled(inconsistent && registerRequested && registerRequest().has_value());
    btnAlterar->setEnabled(inconsistent);
    if (inconsistent) {
        Lbl_Inconsistencia->setText(tr("Extrato Importado com Inconsistências! Por favor verifique!"));
        Lbl_Inconsistencia->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    } else {
        // The ready state is final: the history stays locked.
        historyLocked_ = true;
        Lbl_Inconsistencia->setText(tr("Extrato Importado com Sucesso!"));
        Lbl_Inconsistencia->setStyleSheet(QStringLiteral("color: rgb(12, 192, 52);"));
    }
    Q_MovimentoExtrato->setEditable(!historyLocked_);

    // Blocked so that removing and adding tabs does not run TabControl_DataChange, which would try
    // to save and reload for each change.
    const QSignalBlocker block(TabControl_Data);
    while (TabControl_Data->count() > 0)
        TabControl_Data->removeTab(0);
    View_Inconsistencia->setVisible(true);
    btnAlterar->setVisible(true);
    // Empty tabs, one per day; markImportedDays gives them their texts.
    for (qsizetype i = 0; i < days_.size(); ++i)
        TabControl_Data->addTab(QString());
    markImportedDays();
    if (!days_.isEmpty())
        TabControl_Data->setCurrentIndex(0);
    // With no days, `value(0)` gives an invalid date and showDay leaves the grid empty.
    showDay(days_.value(0));
}

void TF_ExtratoBancarioImportacaoExtrato::TabControl_DataChange()
{
    const int index = TabControl_Data->currentIndex();
    // -1 when there are no tabs.
    if (index < 0)
        return;
    // A pending correction of the day being left is saved first.
    if (Q_MovimentoExtrato->changedLine() && !btnAlterarClick())
        return;
    // The index is read again because a save rebuilds the tabs and may choose another one.
    showDay(days_.value(TabControl_Data->currentIndex()));
}

std::optional<registers::RegisterRequest> TF_ExtratoBancarioImportacaoExtrato::registerRequest() const
{
    // The line the user is on goes first among the bank texts.
    std::optional<std::pair<qint64, QString>> preferred;
    // The current line, when there is one, is preferred among the bank texts.
    const QModelIndex current = View_Inconsistencia->currentIndex();
    if (current.isValid() && current.row() < Q_MovimentoExtrato->rowCount()) {
        const import::ReviewLine &line = Q_MovimentoExtrato->line(current.row());
        preferred = std::pair{line.banco, line.historico};
    }
    return registers::nextRegisterRequest(session_.checkedRows(), session_.account().codigoEmpresa, preferred);
}

void TF_ExtratoBancarioImportacaoExtrato::B_CadastrarClick()
{
    // Also reached by the shortcut of a disabled or hidden action, so it checks again.
    if (!registerRequested || !B_Cadastrar->isEnabled())
        return;
    // A pending correction is saved first: the refresh below would drop it.
    if (Q_MovimentoExtrato->changedLine() && !btnAlterarClick())
        return;
    const std::optional<registers::RegisterRequest> request = registerRequest();
    if (!request)
        return;
    // Remembered so the same day can be shown again after the refresh.
    const int day = TabControl_Data->currentIndex();
    registerRequested(*request, this);
    // A new register can change what is suggested, so the suggestions are looked up again.
    forgetSuggestions();
    // Checked again whether or not a row was saved: a refused save rolled
    // back what the review's transaction held.
    import::ImportOutcome outcome;
    {
        widgets::WaitCursor wait;
        // The wait cursor lasts only for the re-check.
        outcome = session_.recheckInconsistencies();
    }
    if (!outcome.ok()) {
        widgets::message(kindOf(outcome), outcome.text, QMessageBox::Ok, {}, this);
        return;
    }
    HabilitaBotao();
    // HabilitaBotao has already shown the first day, so only a later tab is restored.
    if (day > 0 && day < TabControl_Data->count())
        TabControl_Data->setCurrentIndex(day);
}

void TF_ExtratoBancarioImportacaoExtrato::showDay(QDate day)
{
    // A day with no valid date shows an empty grid.
    Q_MovimentoExtrato->setLines(day.isValid() ? session_.dayLines(day) : QList<import::ReviewLine>{});
    // The first row becomes current, so the accept shortcut and the register request have a line
    // to work on.
    if (Q_MovimentoExtrato->rowCount() > 0)
        View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(0, MovimentoExtratoModel::Historico));
}

void TF_ExtratoBancarioImportacaoExtrato::offerRemember()
{
    // Hidden and unchecked while nothing is offered, so each offer starts off.
    const std::optional<int> row = Q_MovimentoExtrato->changedLine();
    bool offer = false;
    // Offered only for a pending correction while editing is allowed, when the stored text is not
    // blank and a rule for the new text exists for the line's bank.
    if (row && !historyLocked_) {
        const import::ReviewLine &line = Q_MovimentoExtrato->line(*row);
        offer =
            !line.historico.trimmed().isEmpty() &&
            import::ruleForHistory(session_.connection(), line.banco, Q_MovimentoExtrato->changedHistory()).has_value();
    }
    // Hiding the box unchecks it too, so a later offer never starts checked.
    if (!offer)
        chkLembrarCorrespondencia->setChecked(false);
    chkLembrarCorrespondencia->setVisible(offer);
    if (!offer) {
        offeredFor_.clear();
    } else if (const import::ReviewLine &line = Q_MovimentoExtrato->line(*row);
               suggestionKey(line) + line.numeroDocumento + line.dataLancamento.toString() != offeredFor_) {
        // A new line: the same text first, the beginning proposed from the
        // file's other texts without a history.
        offeredFor_ = suggestionKey(line) + line.numeroDocumento + line.dataLancamento.toString();
        // The other unmapped texts of the same bank, without repeats and without this line's own,
        // from which familyPrefix proposes a common beginning.
        QStringList others = unmappedTexts(line.banco);
        others.removeDuplicates();
        others.removeAll(line.historico.trimmed().toUpper());
        RB_TextoIgual->setChecked(true);
        Edit_ComecaCom->setText(import::familyPrefix(line.historico, others));
    }
    showCoverage();
}

void TF_ExtratoBancarioImportacaoExtrato::showCoverage()
{
    const std::optional<int> row = Q_MovimentoExtrato->changedLine();
    // isHidden rather than isVisible: the box counts as shown whenever offerRemember has shown it,
    // even while the window itself is not visible.
    const bool on = row && !chkLembrarCorrespondencia->isHidden() && chkLembrarCorrespondencia->isChecked();
    rememberOptions_->setVisible(on);
    // The beginning field follows the radio choice even while the options are hidden.
    Edit_ComecaCom->setEnabled(RB_ComecaCom->isChecked());
    if (!on)
        return;
    const import::ReviewLine &line = Q_MovimentoExtrato->line(*row);
    const bool beginsWith = RB_ComecaCom->isChecked();
    // Counts the unmapped lines of the same bank that the rule would cover: the typed beginning as
    // a prefix, or the line's own text matched exactly.
    const qsizetype covered = import::linesCovered(beginsWith ? Edit_ComecaCom->text() : line.historico, beginsWith,
                                                   unmappedTexts(line.banco));
    Lbl_LinhasCobertas->setText(tr("cobre %1 linha(s) sem histórico deste arquivo").arg(covered));
}

QStringList TF_ExtratoBancarioImportacaoExtrato::unmappedTexts(qint64 banco) const
{
    QStringList texts;
    // Rows of the bank that still have no bank history code, trimmed and upper-cased; repeats are
    // kept here.
    for (const import::CheckedRow &r : session_.checkedRows())
        if (r.banco == banco && !r.codigoHistoricoBancario)
            texts << r.historico.trimmed().toUpper();
    return texts;
}

const import::ReviewSuggestions &TF_ExtratoBancarioImportacaoExtrato::suggestions()
{
    // Built on first use and kept until forgetSuggestions drops it.
    if (!suggestions_)
        suggestions_.emplace(session_.connection());
    return *suggestions_;
}

QList<import::LineSuggestion> TF_ExtratoBancarioImportacaoExtrato::suggestionsFor(const import::ReviewLine &line)
{
    const QString key = suggestionKey(line);
    // Lines of the same bank, type and text share one lookup until the cache is cleared.
    const auto found = lineSuggestions_.constFind(key);
    if (found != lineSuggestions_.cend())
        return *found;
    // Only the first letter of the trimmed, upper-cased type is passed on, so " d " becomes 'D';
    // an empty type counts as 'C'.
    const QString tipo = line.tipo.trimmed().toUpper();
    QList<import::LineSuggestion> list =
        suggestions().forLine(line.banco, line.historico, tipo.isEmpty() ? QChar(u'C') : tipo.at(0));
    lineSuggestions_.insert(key, list);
    return list;
}

void TF_ExtratoBancarioImportacaoExtrato::forgetSuggestions()
{
    // A new rule changes what is suggested.
    suggestions_.reset();
    lineSuggestions_.clear();
}

void TF_ExtratoBancarioImportacaoExtrato::editorOpened(QLineEdit *editor, const QModelIndex &index)
{
    // Each editor starts with an empty list and a hidden panel, whatever the previous editor
    // showed.
    editor_ = editor;
    editorRow_ = index.row();
    listed_.clear();
    List_Sugestoes->clear();
    Panel_Sugestoes->hide();
    // The QPointer keeps the watcher from touching the panel after the window's widgets are gone,
    // since editors also hide while they are being destroyed.
    const QPointer<QFrame> panelAlive = Panel_Sugestoes;
    new HideWatcher(editor, [this, panelAlive] {
        if (panelAlive)
            editorClosed();
    });
    // The watcher is installed before these checks, so editorClosed runs even for editors that
    // list nothing.
    if (historyLocked_ || index.row() < 0 || index.row() >= Q_MovimentoExtrato->rowCount())
        return;
    const import::ReviewLine &line = Q_MovimentoExtrato->line(index.row());
    // Only marked lines get suggestions.
    if (!line.marked())
        return;
    listed_ = suggestionsFor(line);
    if (listed_.isEmpty())
        return;
    for (const import::LineSuggestion &s : std::as_const(listed_)) {
        // The rule column is built in steps: for example, a beginning rule "TARIFA" from bank 1
        // shown on a line of another bank reads "TARIFA (começa com) (banco 1)". A confidence of
        // 0.873 shows as "87%".
        QString rule = s.historicoCorrespondente;
        if (s.fromDescription)
            rule = tr("a descrição do histórico");
        if (s.beginsWith)
            rule = tr("%1 (começa com)").arg(rule);
        if (s.banco != line.banco && !s.fromDescription)
            rule = tr("%1 (banco %2)").arg(rule).arg(s.banco);
        auto *item = new QTreeWidgetItem(List_Sugestoes, {QString::number(s.codigoHistoricoBancario), s.descricao,
                                                          QStringLiteral("%1%").arg(qRound(s.confidence * 100)), rule});
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Clicks in the list leave the focus in the editor, which stays open.
    for (QWidget *w : suggestionParts())
        w->setFocusProxy(editor);

    QWidget *viewport = View_Inconsistencia->viewport();
    const QRect cell = View_Inconsistencia->visualRect(index);
    // Header, one row per suggestion, and both frames: for example a 24 pixel header, three 20
    // pixel rows and a 1 pixel frame give 24 + 60 + 2 = 86.
    const int listHeight = List_Sugestoes->header()->sizeHint().height() +
                           int(listed_.size()) * List_Sugestoes->sizeHintForRow(0) + 2 * List_Sugestoes->frameWidth();
    List_Sugestoes->setFixedHeight(listHeight);
    // No wider than 640 pixels or than the room to the right of the cell.
    const int width = std::min(viewport->width() - cell.left(), 640);
    Panel_Sugestoes->resize(width, Panel_Sugestoes->sizeHint().height());
    int top = cell.bottom() + 1;
    // Below the cell, unless it would overflow the viewport and there is room above the cell.
    if (top + Panel_Sugestoes->height() > viewport->height() && cell.top() >= Panel_Sugestoes->height())
        top = cell.top() - Panel_Sugestoes->height();
    Panel_Sugestoes->move(cell.left(), top);
    Panel_Sugestoes->show();
    Panel_Sugestoes->raise();
}

QList<QWidget *> TF_ExtratoBancarioImportacaoExtrato::suggestionParts() const
{
    // Every widget of the panel that could take a click, so each one gets the editor as focus
    // proxy.
    return {Panel_Sugestoes, captionSuggestions_, List_Sugestoes, List_Sugestoes->viewport(), List_Sugestoes->header()};
}

void TF_ExtratoBancarioImportacaoExtrato::editorClosed()
{
    // Without its proxies first: hiding a widget whose proxy has the focus
    // would move the focus on.
    for (QWidget *w : suggestionParts())
        w->setFocusProxy(nullptr);
    Panel_Sugestoes->hide();
    // With no editor, accepting works on the current row through the model instead.
    editor_ = nullptr;
    editorRow_ = -1;
}

bool TF_ExtratoBancarioImportacaoExtrato::moveSuggestion(int step)
{
    // False hands the key back, so the editor and the view handle it as usual.
    if (!editor_ || Panel_Sugestoes->isHidden() || listed_.isEmpty())
        return false;
    // With no current item, Down starts at the first suggestion and Up at the last: with three
    // suggestions, Up gives 3 - 1 = 2. The clamp keeps the choice at either end instead of
    // wrapping.
    const int current = List_Sugestoes->currentItem()
                            ? List_Sugestoes->indexOfTopLevelItem(List_Sugestoes->currentItem())
                            : (step > 0 ? -1 : int(listed_.size()));
    chooseSuggestion(std::clamp(current + step, 0, int(listed_.size()) - 1));
    return true;
}

void TF_ExtratoBancarioImportacaoExtrato::chooseSuggestion(int index)
{
    if (index < 0 || index >= listed_.size())
        return;
    // Only the editor's text changes; the model gets it when the editor commits or when
    // btnAlterarClick commits it.
    List_Sugestoes->setCurrentItem(List_Sugestoes->topLevelItem(index));
    if (editor_)
        editor_->setText(listed_.at(index).correction);
}

bool TF_ExtratoBancarioImportacaoExtrato::AceitaSugestaoClick()
{
    if (historyLocked_)
        return false;
    // The row of the open editor, or else the current row of the grid.
    const int row = editor_ ? editorRow_ : View_Inconsistencia->currentIndex().row();
    if (row < 0 || row >= Q_MovimentoExtrato->rowCount())
        return false;
    // A copy, since the save below replaces the model's lines.
    const import::ReviewLine line = Q_MovimentoExtrato->line(row);
    if (!line.marked())
        return false;
    const QList<import::LineSuggestion> list = suggestionsFor(line);
    // The first suggestion unless the panel is open with a chosen item, as the panel's caption
    // says.
    int chosen = 0;
    if (editor_ && !Panel_Sugestoes->isHidden() && List_Sugestoes->currentItem())
        chosen = List_Sugestoes->indexOfTopLevelItem(List_Sugestoes->currentItem());
    if (chosen < 0 || chosen >= list.size())
        return false;
    const QString text = list.at(chosen).correction;
    // An open editor is committed by btnAlterarClick; without one the text goes to the model,
    // which refuses it while another row is pending.
    if (editor_)
        editor_->setText(text);
    else if (!Q_MovimentoExtrato->setData(Q_MovimentoExtrato->index(row, MovimentoExtratoModel::Historico), text,
                                          Qt::EditRole))
        return false;
    return btnAlterarClick();
}

bool TF_ExtratoBancarioImportacaoExtrato::btnAlterarClick()
{
    // A cell still being typed in is written to the model first.
    const QList<QWidget *> editors =
        View_Inconsistencia->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (!editor->isVisible())
            continue;
        QMetaObject::invokeMethod(View_Inconsistencia, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(View_Inconsistencia, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // Nothing pending: the re-check and the refresh still run, as after a save.
    const std::optional<int> row = Q_MovimentoExtrato->changedLine();
    if (!row) {
        // Nothing changed: the re-check and refresh still run, as after a save.
        const import::ImportOutcome outcome = session_.recheckInconsistencies();
        if (!outcome.ok()) {
            widgets::message(kindOf(outcome), import::messages::shown(outcome.text), QMessageBox::Ok, {}, this);
            return false;
        }
        HabilitaBotao();
        return true;
    }
    const import::ReviewLine line = Q_MovimentoExtrato->line(*row);
    const QString text = Q_MovimentoExtrato->changedHistory();
    const QDate day = line.dataLancamento;
    // isHidden, as in showCoverage, so the box counts whenever offerRemember has shown it.
    const bool remember = !chkLembrarCorrespondencia->isHidden() && chkLembrarCorrespondencia->isChecked();
    import::RememberedCorrection rule{line.banco, line.historico, text};
    if (remember && RB_ComecaCom->isChecked()) {
        // The beginning is trimmed and upper-cased, and the line's own text must start with it:
        // for "TARIFA PACOTE SERVICOS", "TARIFA" passes and "PIX" is refused before anything is
        // written.
        rule.original = Edit_ComecaCom->text().trimmed().toUpper();
        rule.beginsWith = true;
        // A beginning that is not this line's would map other texts and
        // leave this one out.
        QString refusal;
        if (rule.original.isEmpty())
            refusal = tr("Informe o começo do histórico que a correspondência deve lembrar.");
        else if (!line.historico.trimmed().toUpper().startsWith(rule.original))
            refusal = tr("\"%1\" não é o começo do histórico \"%2\" desta linha. Nada foi gravado.")
                          .arg(rule.original, line.historico.trimmed());
        if (!refusal.isEmpty()) {
            // The pending row becomes current again, so the warning refers to the line on screen.
            View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(*row, MovimentoExtratoModel::Historico));
            widgets::message(widgets::MessageKind::Warning, refusal, QMessageBox::Ok, {}, this);
            Edit_ComecaCom->setFocus();
            return false;
        }
    }
    if (remember) {
        // Refused before anything is written: the correction stays pending,
        // so it can be saved without remembering.
        const import::ImportOutcome refusal = import::canRemember(session_.connection(), rule);
        if (!refusal.ok()) {
            View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(*row, MovimentoExtratoModel::Historico));
            widgets::message(widgets::MessageKind::Warning, import::messages::shown(refusal.text), QMessageBox::Ok, {},
                             this);
            return false;
        }
    }
    import::ImportOutcome outcome;
    {
        widgets::WaitCursor wait;
        // The rule is written together with the correction only when the box is checked.
        outcome = remember ? session_.correctHistory(line, text, rule) : session_.correctHistory(line, text);
    }
    // Even when the re-check warns, the rule was written, so the suggestions are looked up again.
    if (remember && outcome.kind != import::ImportOutcome::Kind::Error)
        forgetSuggestions();
    if (outcome.kind == import::ImportOutcome::Kind::Error) {
        // The save failed: the error window, and the line back in edit mode.
        widgets::reportError(std::make_exception_ptr(data::DatabaseError(import::messages::shown(outcome.text))));
        // The pending edit was not discarded, so the editor opens again with the new text.
        const QModelIndex cell = Q_MovimentoExtrato->index(*row, MovimentoExtratoModel::Historico);
        View_Inconsistencia->setCurrentIndex(cell);
        View_Inconsistencia->edit(cell);
        return false;
    }
    // The session now holds the correction; the reload below shows it as stored.
    Q_MovimentoExtrato->discardChange();
    // The correction was written but the re-check refused, so the window keeps its old state.
    if (!outcome.ok()) {
        // The re-check refused (reconciled days): the window is not refreshed.
        widgets::message(kindOf(outcome), import::messages::shown(outcome.text), QMessageBox::Ok, {}, this);
        return false;
    }
    // HabilitaBotao shows the first day, so a correction on a later day brings that day back;
    // indexOf gives -1 when the day is gone.
    HabilitaBotao();
    if (const int tab = int(days_.indexOf(day)); tab > 0) {
        // Blocked so TabControl_DataChange does not run for this change.
        const QSignalBlocker block(TabControl_Data);
        TabControl_Data->setCurrentIndex(tab);
        showDay(day);
    }
    // The day is read again and its rows may have moved: the corrected line
    // stays the current one rather than the first.
    for (int r = 0; r < Q_MovimentoExtrato->rowCount(); ++r) {
        const import::ReviewLine &shown = Q_MovimentoExtrato->line(r);
        if (shown.historico.compare(text.trimmed(), Qt::CaseInsensitive) == 0 && shown.valor == line.valor &&
            shown.tipo == line.tipo && shown.numeroDocumento == line.numeroDocumento) {
            View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(r, MovimentoExtratoModel::Historico));
            break;
        }
    }
    return true;
}

void TF_ExtratoBancarioImportacaoExtrato::B_GravaClick()
{
    import::CommitResult result = session_.checkCommit();
    if (result.status == import::CommitResult::Status::Committed) {
        widgets::StepProgress progress(this);
        progress.step(tr("Gravando"));
        // The box shows once the writing has taken a second.
        session_.onStepStarted = [this, &progress](import::ImportSession::Step) { progress.step(tr("Gravando")); };
        const auto forget = qScopeGuard([this] { session_.onStepStarted = nullptr; });
        result = session_.commit();
    }
    switch (result.status) {
    // Nothing to show: the window already lists the inconsistencies.
    case import::CommitResult::Status::HasInconsistencies:
        return;
    case import::CommitResult::Status::Refused:
        widgets::message(widgets::MessageKind::Warning, import::messages::shown(result.outcome.text), QMessageBox::Ok,
                         {}, this);
        return;
    case import::CommitResult::Status::Busy:
        // Another user's work held the database: nothing was written, the
        // review stays open to try again.
        widgets::message(widgets::MessageKind::Warning, import::messages::shown(result.outcome.text), QMessageBox::Ok,
                         {}, this);
        return;
    case import::CommitResult::Status::Failed:
        // A plain box: the window stays open and the user may try again.
        widgets::message(widgets::MessageKind::Plain, import::messages::shown(result.outcome.text), QMessageBox::Ok, {},
                         this);
        return;
    case import::CommitResult::Status::Committed:
        break;
    }
    // Marking the commit lets done() close without asking and without abandoning.
    widgets::message(widgets::MessageKind::Information, import::messages::shown(result.outcome.text), QMessageBox::Ok,
                     {}, this);
    committed_ = true;
    close();
}

void TF_ExtratoBancarioImportacaoExtrato::B_InconsistenciaClick()
{
    // Saves any pending line, which also re-checks, so the report reflects the latest correction.
    if (!btnAlterarClick())
        return;
    if (!session_.hasInconsistencies()) {
        widgets::message(widgets::MessageKind::Information, tr("Não existe Inconsistências"), QMessageBox::Ok, {},
                         this);
        return;
    }
    // When a report callback is set it replaces the built-in report.
    if (showInconsistencies) {
        showInconsistencies(session_, this);
        return;
    }
    // The report lists the inconsistencies with the current user and the suggestions for histories
    // that have no mapping.
    const RB_Inconsistencias rb(session_.inconsistencies(), session::UsuarioAtual(session_.connection()),
                                import::unmappedHistorySuggestions(session_.connection(), suggestions().suggester()));
    framework::TF_Preview preview(this);
    preview.Execute(rb.report());
}

void TF_ExtratoBancarioImportacaoExtrato::B_SairClick()
{
    // Goes through done() like every other way out.
    close();
}

void TF_ExtratoBancarioImportacaoExtrato::done(int result)
{
    // Every way out (button, Esc, the title bar) asks and undoes alike.
    if (!committed_ && B_Grava->isEnabled() &&
        widgets::message(widgets::MessageKind::Confirmation,
                         tr("Deseja realmente sair sem gravar o extrato importado?"),
                         QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!committed_)
        handler([this] { session_.abandon(); });
    TF_Single_Form5::done(result);
}

} // namespace windows
