/*
 * Runs the criteria filter for a list query. Each criterion is one row of an in-memory store
 * (connector, column, operator, two values), and each row is shown as a panel of combo boxes and
 * edits that is rebuilt whenever rows are added, removed or reset. run copies the remembered
 * criteria in, calls Filtro, and copies them back only when the filter was applied. Filtro chooses
 * the columns, saves the query's parameter values by position and runs the dialog modally; OK
 * accepts only when checkedText builds the WHERE lines without error and a test query on the
 * server opens. The accepted text then replaces the query's text, the saved parameters are set
 * again by position and the query reopens; edits reach the store through writeField, which sets
 * writing_ so its own posts do not rebuild the panels being typed in.
 */
#include "framework/C_FiltroGlobal2.h"

#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace framework {

namespace {

// The connectors and operators as the window's language shows them; the
// criteria keep the Portuguese words, from which the SQL is built.
const char *const kWordSources[] = {
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "E"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "OU"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "CONTENDO"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "DENTRO"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "DIFERENTE"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "ENTRE"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "FINALIZADO"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "IGUAL"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "INICIADO"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "MAIOR"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "MAIOR IGUAL"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "MENOR"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "MENOR IGUAL"),
    QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "NULO"),
};

// Finds the stored word among the marked sources and returns its translation. A word missing from
// the table is shown as it is stored.
QString shownWord(const QString &word)
{
    for (const char *source : kWordSources) {
        if (word == QLatin1String(source))
            return QCoreApplication::translate("framework::TF_FiltroGlobal2", source);
    }
    return word;
}

// Items showing the words, each keeping its word as the item's data.
void addWords(QComboBox *combo, const QStringList &words, const QString &current)
{
    for (const QString &word : words)
        combo->addItem(shownWord(word), word);
    // The current item is found by the stored word, not by the shown text. A word missing from the
    // items gives index -1, which leaves the box with no selection.
    combo->setCurrentIndex(combo->findData(current));
    // The list shows a longer translation whole.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
}

// Returns the stored Portuguese word from the item data, so the criteria and the SQL do not depend
// on the shown language.
QString wordOf(const QComboBox *combo)
{
    return combo->currentData().toString();
}

// These are the field names of the criteria store. criterionFields lists them in this order, and
// copyRows depends on that order because it copies by field position.
const QString kConector = QStringLiteral("CONECTOR");
const QString kCampo = QStringLiteral("CAMPO");
const QString kOperador = QStringLiteral("OPERADOR");
const QString kValor1 = QStringLiteral("VALOR1");
const QString kValor2 = QStringLiteral("VALOR2");

// These size the scroll area to eight rows: 8 × 30 + 4 = 244 pixels high.
constexpr int kVisibleRows = 8;
constexpr int kRowHeight = 30;
// Widths of the row panel's controls, shared by the header labels.
constexpr int kConnectorWidth = 56;
constexpr int kFieldWidth = 180;
constexpr int kOperatorWidth = 130;
constexpr int kValueWidth = 150;

// Makes the edit read-only rather than disabled, so it can still take focus and receive the
// presses that eventFilter watches. The cursor shows whether typing is allowed.
void setEditable(QLineEdit *edit, bool editable)
{
    edit->setReadOnly(!editable);
    edit->setCursor(editable ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The store is opened at once so that copyRows can append to it before Filtro runs.
    // afterInsert fills in the defaults of every new row.
    Q_Criterio = new data::MemTable(criterionFields(), this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->events.afterInsert = [this](data::DataSet &) { Q_CriterioAfterInsert(); };
    Q_Criterio->open();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel_ToolBar = new ToolStrip(this, 25);
    layout->addWidget(Panel_ToolBar);
    B_OK = Panel_ToolBar->addButton({}, {}, widgets::IconId::Ok);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_Cancela = Panel_ToolBar->addButton({}, {}, widgets::IconId::Cancel);
    B_Cancela->setObjectName(QStringLiteral("B_Cancela"));
    connect(B_OK, &QAction::triggered, this, &TF_FiltroGlobal2::B_OK1Click);
    connect(B_Cancela, &QAction::triggered, this, &TF_FiltroGlobal2::B_Cancela1Click);

    // Header: the title, the column captions and the navigator.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *header = new QGridLayout(Panel2);
    header->setContentsMargins(10, 8, 10, 2);
    header->setHorizontalSpacing(4);
    header->setVerticalSpacing(4);
    auto *title = new QLabel(Panel2);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 0, 0, 1, 4);
    auto *navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    const auto navButton = [this, navigator](const char *name, widgets::IconId icon) {
        auto *button = new QToolButton(Panel2);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(widgets::icon(icon));
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        navigator->addWidget(button);
        return button;
    };
    navigatorInsert = navButton("navigatorInsert", widgets::IconId::Add);
    navigatorDelete = navButton("navigatorDelete", widgets::IconId::Remove);
    header->addLayout(navigator, 0, 4, Qt::AlignRight);
    connect(navigatorInsert, &QToolButton::clicked, this, &TF_FiltroGlobal2::insertRow);
    connect(navigatorDelete, &QToolButton::clicked, this, &TF_FiltroGlobal2::deleteRow);
    // Adds four caption labels on the second header row; the fourth spans columns 3 and 4, over
    // both value edits. The title is prepended afterwards, so headerLabels_ holds 0 title, 1
    // connector (given no text), 2 field, 3 operator, 4 value.
    for (int c = 0; c < 4; ++c) {
        auto *label = new QLabel(Panel2);
        headerLabels_ << label;
        header->addWidget(label, 1, c == 3 ? 3 : c, 1, c == 3 ? 2 : 1);
    }
    headerLabels_.prepend(title);
    // These minimum widths match the fixed widths of the row controls, so the captions line up
    // over them.
    header->setColumnMinimumWidth(0, kConnectorWidth);
    header->setColumnMinimumWidth(1, kFieldWidth);
    header->setColumnMinimumWidth(2, kOperatorWidth);
    header->setColumnMinimumWidth(3, kValueWidth);
    header->setColumnMinimumWidth(4, kValueWidth);
    layout->addWidget(Panel2);

    // The repeating row panel.
    DBCtrlGrid1 = new QScrollArea(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setWidgetResizable(true);
    DBCtrlGrid1->setFocusPolicy(Qt::NoFocus);
    DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBCtrlGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rowsHost_ = new QWidget(DBCtrlGrid1);
    rowsHost_->setBackgroundRole(QPalette::Base);
    rowsHost_->setAutoFillBackground(true);
    rowsLayout_ = new QVBoxLayout(rowsHost_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch(1);
    DBCtrlGrid1->setWidget(rowsHost_);
    // One row panel holds five controls, four gaps of 4 and side margins of 6: 56 + 180 + 130 +
    // 300 + 16 + 12 = 694. The scroll bar's width and 4 for the frame are added to that.
    const int width = kConnectorWidth + kFieldWidth + kOperatorWidth + 2 * kValueWidth + 4 * 4 + 2 * 6;
    DBCtrlGrid1->setFixedSize(width + DBCtrlGrid1->verticalScrollBar()->sizeHint().width() + 4,
                              kVisibleRows * kRowHeight + 4);
    auto *gridArea = new QHBoxLayout;
    gridArea->setContentsMargins(4, 2, 4, 10);
    gridArea->addWidget(DBCtrlGrid1);
    layout->addLayout(gridArea);
    // The dialog takes its layout's size and cannot be resized, which matches the fixed-size
    // window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Resetting, inserting or removing rows in the store rebuilds every panel from scratch.
    connect(Q_Criterio, &data::DataSet::reset, this, &TF_FiltroGlobal2::rebuildRows);
    connect(Q_Criterio, &data::DataSet::rowInserted, this, &TF_FiltroGlobal2::rebuildRows);
    connect(Q_Criterio, &data::DataSet::rowRemoved, this, &TF_FiltroGlobal2::rebuildRows);
    // A change posted by writeField does not rebuild the panels. A rebuild would delete the
    // control whose signal is still running.
    connect(Q_Criterio, &data::DataSet::rowChanged, this, [this] {
        if (!writing_)
            rebuildRows();
    });
    // A change of the current row only repaints the panels' backgrounds.
    connect(Q_Criterio, &data::DataSet::currentChanged, this, &TF_FiltroGlobal2::markCurrent);

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });
    retranslateUi();
}

// Disconnecting keeps any signal the store sends while the children are destroyed from reaching
// rebuildRows or markCurrent.
TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    // The rows go before the store they show.
    Q_Criterio->disconnect(this);
}

QList<data::FieldDef> TF_FiltroGlobal2::criterionFields()
{
    return {data::FieldDef(kConector, data::FieldType::String), data::FieldDef(kCampo, data::FieldType::String),
            data::FieldDef(kOperador, data::FieldType::String), data::FieldDef(kValor1, data::FieldType::String),
            data::FieldDef(kValor2, data::FieldType::String)};
}

// Replaces every row of `to` with the rows of `from`, matching fields by position up to the
// smaller field count. If `from` is inactive, `to` is left open and empty. When `to` is this
// dialog's store, each append runs afterInsert, and the copied values then overwrite those
// defaults.
void TF_FiltroGlobal2::copyRows(data::DataSet &from, data::DataSet &to)
{
    if (!to.isActive())
        to.open();
    // Deletes from the first row until the data set is empty.
    while (!to.isEmpty()) {
        to.first();
        to.deleteRecord();
    }
    if (!from.isActive())
        return;
    const int fields = qMin(from.fieldCount(), to.fieldCount());
    for (int row = 0; row < from.recordCount(); ++row) {
        to.append();
        for (int f = 0; f < fields; ++f)
            to.field(f).setValue(from.valueAt(row, f));
        to.post();
    }
    // Leaves the data set on its first row whenever any rows were copied.
    if (!to.isEmpty())
        to.first();
}

// Creates the dialog for one run. When `reference` is given, it points at the dialog while the
// dialog is open. ClearReference's destructor clears it on every way out, exceptions included, and
// it runs before the dialog is deleted because it is declared later. The remembered criteria are
// overwritten only on OK, so a cancel keeps them as they were.
bool TF_FiltroGlobal2::run(QWidget *owner, data::Query &MainTable, data::DataSet &remembered,
                           QPointer<TF_FiltroGlobal2> *reference, const QList<FilterColumn> &columns)
{
    std::unique_ptr<TF_FiltroGlobal2> dialog(new TF_FiltroGlobal2(owner));
    dialog->setColumns(columns);
    if (reference)
        *reference = dialog.get();
    struct ClearReference
    {
        QPointer<TF_FiltroGlobal2> *reference;
        ~ClearReference()
        {
            if (reference)
                *reference = nullptr;
        }
    } clearReference{reference};
    copyRows(remembered, *dialog->Q_Criterio);
    dialog->Filtro(MainTable);
    if (dialog->OK)
        copyRows(*dialog->Q_Criterio, remembered);
    return dialog->OK;
}

void TF_FiltroGlobal2::retranslateUi()
{
    setWindowTitle(tr("Filtro"));
    B_OK->setCaption(tr("&OK"));
    B_Cancela->setCaption(tr("&Cancela"));
    headerLabels_.at(0)->setProperty("text", tr("Critério de Seleção"));
    headerLabels_.at(2)->setProperty("text", tr("Campo"));
    headerLabels_.at(3)->setProperty("text", tr("Operador"));
    headerLabels_.at(4)->setProperty("text", tr("Valor"));
    navigatorInsert->setToolTip(tr("Inserir critério"));
    navigatorDelete->setToolTip(tr("Excluir critério"));
}

void TF_FiltroGlobal2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// ---- rows ------------------------------------------------------------------

QList<Criterion> TF_FiltroGlobal2::criteria() const
{
    // Reads every stored row by index without moving the current row, so it can run while a row's
    // control is being edited.
    QList<Criterion> list;
    const auto text = [this](int row, const QString &name) {
        return Q_Criterio->valueAt(row, Q_Criterio->fieldByName(name).index()).toString();
    };
    for (int row = 0; row < Q_Criterio->recordCount(); ++row)
        list.append(
            {text(row, kConector), text(row, kCampo), text(row, kOperador), text(row, kValor1), text(row, kValor2)});
    return list;
}

// Every new row starts with the connector "E" and the operator "IGUAL". The column becomes
// CampoDefault only when empty; CampoDefault stays empty until Filtro sets it.
void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->fieldByName(kConector).setValue(QStringLiteral("E"));
    Q_Criterio->fieldByName(kOperador).setValue(QStringLiteral("IGUAL"));
    if (Q_Criterio->fieldByName(kCampo).asString().isEmpty())
        Q_Criterio->fieldByName(kCampo).setValue(CampoDefault);
}

// An empty store gets an append; otherwise the row is inserted. The insert signal has already
// rebuilt the panels after the post, so focus goes to the column box of the panel at the store's
// current row, and the scroll area brings that panel into view.
void TF_FiltroGlobal2::insertRow()
{
    if (Q_Criterio->isEmpty())
        Q_Criterio->append();
    else
        Q_Criterio->insert();
    Q_Criterio->post();
    const int row = Q_Criterio->row();
    if (row >= 0 && row < rows_.size()) {
        rows_.at(row).DBComboBox1->setFocus();
        DBCtrlGrid1->ensureWidgetVisible(rows_.at(row).panel);
    }
}

// Deletes the current row, and the removal signal rebuilds the panels. On an empty store it does
// nothing.
void TF_FiltroGlobal2::deleteRow()
{
    if (Q_Criterio->isEmpty())
        return;
    Q_Criterio->deleteRecord();
}

// A negative row means the current row. An index outside rows_ gives a default RowPanel, so
// callers must check it before use.
TF_FiltroGlobal2::RowPanel TF_FiltroGlobal2::rowPanel(int row) const
{
    if (row < 0)
        row = Q_Criterio->row();
    return rows_.value(row);
}

// Deletes every panel, then builds one panel per stored row. Each panel is inserted at its index,
// above the closing stretch, so the rows stack from the top. Because the old panels are gone after
// this, the handlers capture their panel and find its row with rowOf when they fire, instead of
// keeping an index.
void TF_FiltroGlobal2::rebuildRows()
{
    for (const RowPanel &row : std::as_const(rows_))
        delete row.panel;
    rows_.clear();
    if (!Q_Criterio->isActive())
        return;
    const QList<Criterion> list = criteria();
    for (int i = 0; i < list.size(); ++i) {
        const Criterion &c = list.at(i);
        RowPanel row;
        row.panel = new QWidget(rowsHost_);
        row.panel->setObjectName(QStringLiteral("RowPanel%1").arg(i + 1));
        row.panel->setAutoFillBackground(true);
        row.panel->setFixedHeight(kRowHeight);
        auto *line = new QHBoxLayout(row.panel);
        line->setContentsMargins(6, 3, 6, 3);
        line->setSpacing(4);

        row.DBComboBox3 = new QComboBox(row.panel);
        row.DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
        // Trims the stored values, so padded strings still match an item.
        addWords(row.DBComboBox3, {QStringLiteral("E"), QStringLiteral("OU")}, c.CONECTOR.trimmed());
        row.DBComboBox3->setFixedWidth(kConnectorWidth);
        row.DBComboBox1 = new QComboBox(row.panel);
        row.DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
        for (const FilterColumn &column : std::as_const(columns_))
            row.DBComboBox1->addItem(column.caption, column.name);
        // MatchFixedString compares the column name without regard to case, so a remembered name
        // written in a different case still selects its item.
        int field = row.DBComboBox1->findData(c.CAMPO.trimmed(), Qt::UserRole, Qt::MatchFixedString);
        if (field < 0 && !c.CAMPO.trimmed().isEmpty()) {
            // a remembered column the list no longer offers keeps its name
            row.DBComboBox1->addItem(c.CAMPO.trimmed(), c.CAMPO.trimmed());
            field = row.DBComboBox1->count() - 1;
        }
        // If the stored column is empty, the index stays -1 and the box shows no selection.
        row.DBComboBox1->setCurrentIndex(field);
        row.DBComboBox1->setFixedWidth(kFieldWidth);
        // Widens the popup list to the longest caption plus 24, while the box itself keeps its
        // fixed width.
        row.DBComboBox1->view()->setMinimumWidth(row.DBComboBox1->view()->sizeHintForColumn(0) + 24);
        row.DBComboBox2 = new QComboBox(row.panel);
        row.DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
        addWords(row.DBComboBox2, filterOperators(), c.OPERADOR.trimmed()); // sorted by the words
        row.DBComboBox2->setFixedWidth(kOperatorWidth);
        row.DBEdit1 = new QLineEdit(c.VALOR1, row.panel);
        row.DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
        row.DBEdit1->setMaxLength(40);
        row.DBEdit1->setFixedWidth(kValueWidth);
        row.DBEdit2 = new QLineEdit(c.VALOR2, row.panel);
        row.DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
        row.DBEdit2->setMaxLength(40);
        row.DBEdit2->setFixedWidth(kValueWidth);
        line->addWidget(row.DBComboBox3);
        line->addWidget(row.DBComboBox1);
        line->addWidget(row.DBComboBox2);
        line->addWidget(row.DBEdit1);
        line->addWidget(row.DBEdit2);
        line->addStretch(1);

        // The edits follow the operator: the first is read-only for NULO, and the second is
        // writable only for ENTRE. For example, MAIOR leaves VALOR1 writable and VALOR2 read-only.
        const QString op = c.OPERADOR.trimmed();
        setEditable(row.DBEdit1, op != u"NULO");
        setEditable(row.DBEdit2, op == u"ENTRE");

        // Each handler writes the stored word rather than the shown text, into the row its panel
        // occupies when the signal fires.
        connect(
            row.DBComboBox3, &QComboBox::currentIndexChanged, this,
            [this, panel = row.panel, combo = row.DBComboBox3] { writeField(rowOf(panel), kConector, wordOf(combo)); });
        connect(row.DBComboBox1, &QComboBox::currentIndexChanged, this,
                [this, panel = row.panel, combo = row.DBComboBox1] {
                    writeField(rowOf(panel), kCampo, combo->currentData().toString());
                });
        // The operator is written first. DBComboBox2Change then clears the edits, and those clears
        // write empty values through the edits' textChanged handlers.
        connect(row.DBComboBox2, &QComboBox::currentIndexChanged, this,
                [this, panel = row.panel, combo = row.DBComboBox2] {
                    const int r = rowOf(panel);
                    writeField(r, kOperador, wordOf(combo));
                    DBComboBox2Change(r);
                });
        connect(row.DBEdit1, &QLineEdit::textChanged, this,
                [this, panel = row.panel](const QString &text) { writeField(rowOf(panel), kValor1, text); });
        connect(row.DBEdit2, &QLineEdit::textChanged, this,
                [this, panel = row.panel](const QString &text) { writeField(rowOf(panel), kValor2, text); });
        // Watches focus and presses on every control, so that entering a row makes it current.
        for (QWidget *control : {static_cast<QWidget *>(row.DBComboBox3), static_cast<QWidget *>(row.DBComboBox1),
                                 static_cast<QWidget *>(row.DBComboBox2), static_cast<QWidget *>(row.DBEdit1),
                                 static_cast<QWidget *>(row.DBEdit2)})
            control->installEventFilter(this);

        rowsLayout_->insertWidget(i, row.panel);
        row.panel->show();
        rows_.append(row);
    }
    // Marks the current row on the new panels.
    markCurrent();
}

// Returns the index of the panel that is, or contains, the control, or -1 when no panel matches.
// The search is linear over the rows.
int TF_FiltroGlobal2::rowOf(const QObject *control) const
{
    for (int i = 0; i < rows_.size(); ++i) {
        const QWidget *panel = rows_.at(i).panel;
        if (control == panel ||
            (control && control->isWidgetType() && panel->isAncestorOf(static_cast<const QWidget *>(control))))
            return i;
    }
    return -1;
}

// Moves the store to the row and posts only when the value differs, so repeated signals with the
// same text post nothing. Moving the row also repaints the current-row marking through
// currentChanged. A row outside the store is ignored.
void TF_FiltroGlobal2::writeField(int row, const QString &field, const QString &value)
{
    if (row < 0 || row >= Q_Criterio->recordCount())
        return;
    writing_ = true;
    Q_Criterio->setRow(row);
    if (Q_Criterio->fieldByName(field).asString() != value) {
        Q_Criterio->edit();
        Q_Criterio->fieldByName(field).setValue(value);
        Q_Criterio->post();
    }
    writing_ = false;
}

// The current row's panel is drawn as selected.
void TF_FiltroGlobal2::markCurrent()
{
    // A current row of -1 marks no panel.
    const int current = Q_Criterio->row();
    for (int i = 0; i < rows_.size(); ++i) {
        QWidget *panel = rows_.at(i).panel;
        panel->setBackgroundRole(i == current ? QPalette::AlternateBase : QPalette::Base);
    }
}

// Clears the values the new operator cannot use before locking the edits. NULO clears both edits,
// since it is not ENTRE either. For example, switching ENTRE to IGUAL empties VALOR2 and keeps
// VALOR1.
void TF_FiltroGlobal2::DBComboBox2Change(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    const RowPanel &panel = rows_.at(row);
    const QString op = wordOf(panel.DBComboBox2);
    if (op == u"NULO")
        panel.DBEdit1->clear();
    if (op != u"ENTRE")
        panel.DBEdit2->clear();
    setEditable(panel.DBEdit1, op != u"NULO");
    setEditable(panel.DBEdit2, op == u"ENTRE");
}

// Applies the edit's state again from the operator currently shown; eventFilter calls this on a
// press.
void TF_FiltroGlobal2::DBEdit1Click(int row)
{
    if (row >= 0 && row < rows_.size())
        setEditable(rows_.at(row).DBEdit1, wordOf(rows_.at(row).DBComboBox2) != u"NULO");
}

void TF_FiltroGlobal2::DBEdit2Click(int row)
{
    if (row >= 0 && row < rows_.size())
        setEditable(rows_.at(row).DBEdit2, wordOf(rows_.at(row).DBComboBox2) == u"ENTRE");
}

// Focus entering a row's control makes that row current in the store. A press on the first edit,
// and a press or focus on the second edit, checks again whether the edit may be typed in. Every
// event goes on to QDialog::eventFilter, so nothing is swallowed.
bool TF_FiltroGlobal2::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const int row = rowOf(watched);
        if (row >= 0) {
            if (type == QEvent::FocusIn && Q_Criterio->row() != row)
                Q_Criterio->setRow(row);
            if (watched == rows_.at(row).DBEdit1 && type != QEvent::FocusIn)
                DBEdit1Click(row);
            if (watched == rows_.at(row).DBEdit2)
                DBEdit2Click(row);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TF_FiltroGlobal2::FormKeyPress(QKeyEvent *key)
{
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::Filter);
}

// Commits the control being edited so its last text reaches the store, then builds and tests the
// filter. accepted_ keeps the text that Filtro applies. Without list_, that is outside Filtro, it
// simply accepts.
void TF_FiltroGlobal2::B_OK1Click()
{
    clearActiveControl(this);
    if (list_) {
        accepted_ = checkedText();
        if (accepted_.isEmpty())
            return; // told why; the rows stay as typed
    }
    accept();
}

// Commits the edit and rejects, so Filtro leaves the list as it was.
void TF_FiltroGlobal2::B_Cancela1Click()
{
    clearActiveControl(this);
    reject();
}

// ---- Filtro ----------------------------------------------------------------

void TF_FiltroGlobal2::Filtro(data::Query &MTable)
{
    // The columns of the list.
    if (!MTable.isActive())
        MTable.open();
    // The offered columns take priority. Without them, every field of the opened query is offered
    // under its own name. The first column becomes the default for new rows.
    columns_.clear();
    if (offered_.isEmpty()) {
        for (const QString &name : MTable.fieldNames())
            columns_.append({name, name});
    } else {
        columns_ = offered_;
    }
    CampoDefault = columns_.isEmpty() ? QString() : columns_.first().name;
    // Rebuilds now because copyRows filled the panels before columns_ was set, so their column
    // boxes were empty.
    rebuildRows();

    // Its parameter values, by position.
    const QStringList paramNames = MTable.paramNames();
    // Saves the values in paramNames order and sets them again by position later. A parameter
    // beyond the saved count gets an empty QVariant from value().
    ParametersValues.clear();
    for (const QString &name : paramNames)
        ParametersValues << MTable.param(name);
    // On every way out, exceptions from exec or open included, the saved values are dropped and
    // list_ is cleared.
    struct ClearValues
    {
        QVariantList &values;
        data::Query *&list;
        ~ClearValues()
        {
            values.clear();
            list = nullptr;
        }
    } clearValues{ParametersValues, list_};

    // The modal run; "&OK" closes it only on criteria that passed.
    if (!Q_Criterio->isEmpty())
        Q_Criterio->first();
    // OK turns true only after the query reopens with the new text. An exception from that open
    // leaves it false.
    OK = false;
    list_ = &MTable;
    accepted_.clear();
    // A cancel, or an acceptance without checked text, leaves the list's text and state unchanged.
    if (exec() != QDialog::Accepted || accepted_.isEmpty())
        return;

    // The list with its new filter.
    MTable.setSql(accepted_);
    const QStringList names = MTable.paramNames();
    for (int i = 0; i < names.size(); ++i)
        MTable.setParam(names.at(i), ParametersValues.value(i));
    MTable.open();
    OK = true;
}

// Keeps the query's own lines without their filter section, adds the WHERE lines built from the
// rows, and puts the kept ordering last. Each column's kind comes from the query's field type, and
// a name the query lacks is treated as text. An empty return is a refusal, and the message has
// already been shown.
QStringList TF_FiltroGlobal2::checkedText()
{
    data::Query &MTable = *list_;
    // The new text: the list's own lines, the filter, the ordering.
    const FilterSplit split = splitForFilter(MTable.sql());
    const QList<Criterion> rows = criteria();
    const auto kindOf = [&MTable](const QString &campo) {
        const data::Field *field = MTable.findField(campo);
        return columnKindOf(field ? field->type() : data::FieldType::String);
    };
    CriterionError error = CriterionError::None;
    int errorRow = -1;
    const QStringList where = whereSection(rows, kindOf, error, &errorRow);
    // A row error names the row by its column caption, moves to that row, then focuses and selects
    // its first value. An error with no row index skips this and reaches the general message
    // below, because the test is not run.
    if (error != CriterionError::None && errorRow >= 0) {
        const Criterion &row = rows.at(errorRow);
        QString caption = row.CAMPO.trimmed();
        for (const FilterColumn &column : std::as_const(columns_)) {
            // Finds the caption without regard to case; if no column matches, the trimmed stored
            // name is used instead.
            if (column.name.compare(row.CAMPO.trimmed(), Qt::CaseInsensitive) == 0) {
                caption = column.caption;
                break;
            }
        }
        widgets::message(widgets::MessageKind::Error, criterionErrorMessage(error, row, caption), QMessageBox::Ok, {},
                         this);
        // If the row has no panel, only the message is shown.
        if (errorRow < rows_.size()) {
            Q_Criterio->setRow(errorRow);
            rows_.at(errorRow).DBEdit1->setFocus();
            rows_.at(errorRow).DBEdit1->selectAll();
        }
        return {};
    }
    const QStringList filtered = split.text + where;

    // The test run, with the list's parameters.
    bool passed = false;
    // Opens the filtered text on the list's own connection, with the list's parameters set by
    // position, and closes it at once. Any exception counts as a refused filter.
    if (error == CriterionError::None) {
        try {
            data::Query QryTeste(MTable.connection(), filterTestStatement(filtered, !rows.isEmpty()));
            const QStringList testNames = QryTeste.paramNames();
            for (int i = 0; i < testNames.size(); ++i)
                QryTeste.setParam(testNames.at(i), ParametersValues.value(i));
            QryTeste.open();
            QryTeste.close();
            passed = true;
        } catch (...) {
            // the server refused the criteria
        }
    }
    if (!passed) {
        widgets::message(widgets::MessageKind::Error, criteriaErrorMessage(), QMessageBox::Ok, {}, this);
        return {};
    }
    // The test ran without the ordering; the applied text puts the ordering back at the end.
    return filtered + split.ordering;
}

} // namespace framework
