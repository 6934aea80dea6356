/*
 * Builds a modal pick-from-list dialog over a query. It has a toolbar with OK and Cancel (plus
 * search buttons in Variant::Five), a search panel, and a read-only grid on a DataSetModel. run
 * opens the caller's statement, fills the panel's column and mode choices, runs the dialog and
 * returns one field of the chosen row, closing the query on the way out. Searches and title clicks
 * rewrite the query's SQL and reopen it, and each opening resizes the grid's columns through
 * QueryAfterOpen. A KeyPreview handles Enter, which means search inside the search area and OK
 * elsewhere. Query() builds a new query whenever the connection's name changes.
 */
#include "framework/LookupDialog.h"

#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/LookupParts.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "framework/ToolStrip.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

// ---- search panel ----------------------------------------------------------

LookupSearchPanel::LookupSearchPanel(const QStringList &operators, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);

    Word_Search = new QLineEdit(this);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(220);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(150);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The match modes shown in the window's language; each item keeps the
    // Portuguese word the search is built from as its data.
    for (const QString &op : operators)
        ComboBox2->addItem(op, op);
    ComboBox2->setMinimumWidth(100);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    layout->addWidget(Word_Search, 0, 0);
    layout->addWidget(ComboBox1, 0, 1);
    layout->addWidget(ComboBox2, 0, 2);
    layout->setColumnStretch(0, 1);

    auto *modes = new QHBoxLayout;
    modes->setSpacing(14);
    RadioMaiuscula = new QRadioButton(this);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    // Maiuscula starts checked, so a new panel searches in that case mode.
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(this);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(this);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    modes->addWidget(RadioMaiuscula);
    modes->addWidget(RadioMinuscula);
    modes->addWidget(RadioIdentico);
    modes->addStretch(1);
    layout->addLayout(modes, 1, 0, 1, 3);

    // Sets the texts shown for the items; until then each item shows the raw word it was added
    // with.
    retranslateUi();
}

CaseMode LookupSearchPanel::caseMode() const
{
    // Maiuscula is the fallback whenever neither of the other two is checked.
    if (RadioMinuscula->isChecked())
        return CaseMode::Minuscula;
    if (RadioIdentico->isChecked())
        return CaseMode::Identico;
    return CaseMode::Maiuscula;
}

void LookupSearchPanel::addTrailingWidget(QWidget *widget, int row)
{
    // Relies on the layout built in the constructor: a grid with the combos on row 0 and the radio
    // buttons' box layout at row 1, column 0.
    auto *layout = static_cast<QGridLayout *>(this->layout());
    if (row == 0) {
        // Row 0 places the widget in grid column 3, after the match-mode combo.
        layout->addWidget(widget, 0, 3);
        return;
    }
    auto *modes = static_cast<QHBoxLayout *>(layout->itemAtPosition(1, 0)->layout());
    // Any other row appends to the radios' row, after its stretch, so the widget sits at the right
    // end.
    modes->addWidget(widget);
}

QString LookupSearchPanel::matchMode() const
{
    // Returns the stored word rather than the shown text, so translation never changes the search
    // that is built.
    return ComboBox2->currentData().toString();
}

void LookupSearchPanel::retranslateUi()
{
    // Only these three words get a translation; any other operator is shown as passed in. The
    // lookup reads the stored data, so running this again after a language change is harmless.
    static const char *const modes[] = {QT_TR_NOOP("Iniciado"), QT_TR_NOOP("Finalizado"), QT_TR_NOOP("Contendo")};
    for (int i = 0; i < ComboBox2->count(); ++i) {
        const QString op = ComboBox2->itemData(i).toString();
        QString shown = op;
        for (const char *mode : modes) {
            if (op == QLatin1String(mode))
                shown = tr(mode);
        }
        ComboBox2->setItemText(i, shown);
    }
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
}

// ---- dialog ----------------------------------------------------------------

namespace {

// A slot body whose errors reach the application-wide error window.
template<typename Body> auto guardedSlot(Body body)
{
    // The body is copied into the lambda, so it outlives the call that made the slot.
    return [body] { widgets::guarded(body); };
}

} // namespace

LookupDialog::LookupDialog(Variant variant, ConnectionProvider connection, QWidget *parent)
    : LookupDialog(variant, std::move(connection), parent, Parts())
{}

LookupDialog::LookupDialog(Variant variant, ConnectionProvider connection, QWidget *parent, const Parts &parts)
    : QDialog(parent), variant_(variant), connection_(std::move(connection))
{
    setSizeGripEnabled(true);
    resize(640, 420);

    const LookupTop top = addLookupTop(this);
    QVBoxLayout *layout = top.layout;
    Panel_ToolBar = top.strip;
    ToolBar2 = Panel_ToolBar->ToolBar1;
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    B_OK = top.ok;
    B_Cancela = top.cancel;
    if (variant_ == Variant::Five) {
        ToolButton2 = Panel_ToolBar->addDivider();
        B_Localiza = Panel_ToolBar->addButton({}, {}, widgets::IconId::Search);
        B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
        // Localizar starts disabled; Word_SearchChange enables it once there is text to search
        // for.
        B_Localiza->setEnabled(false);
        B_Tabela = Panel_ToolBar->addButton({}, {}, widgets::IconId::Table);
        B_Tabela->setObjectName(QStringLiteral("B_Tabela"));
        B_Tabela->setVisible(false);
    }

    // Five gets lookupOperators and the other variants get lookupOperators2; the panel shows them
    // in the order given.
    Panel1 = new LookupSearchPanel(variant_ == Variant::Five ? lookupOperators() : lookupOperators2(), this);
    Word_Search = Panel1->Word_Search;
    ComboBox1 = Panel1->ComboBox1;
    ComboBox2 = Panel1->ComboBox2;
    RadioMaiuscula = Panel1->RadioMaiuscula;
    RadioMinuscula = Panel1->RadioMinuscula;
    RadioIdentico = Panel1->RadioIdentico;
    layout->addWidget(Panel1);
    if (variant_ == Variant::Two) {
        B_Pesquisa = new QToolButton(Panel1);
        B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
        B_Pesquisa->setIcon(widgets::icon(widgets::IconId::Search));
        B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The button takes no focus, so clicking it leaves the focus in the search area and Enter
        // keeps meaning search.
        B_Pesquisa->setFocusPolicy(Qt::NoFocus);
        Panel1->addTrailingWidget(B_Pesquisa);
        connect(B_Pesquisa, &QToolButton::clicked, this, guardedSlot([this] { B_LocalizaClick(); }));
    }

    // The source starts with no dataset; Query() attaches one on first use.
    DataSource1 = new data::DataSource(nullptr, this);
    // A caller-supplied model is built over DataSource1 and used as given. The default model is
    // read-only and reports its errors through widgets::reportError.
    if (parts.model) {
        model_ = parts.model(DataSource1);
    } else {
        model_ = new data::DataSetModel(DataSource1, this);
        model_->setReadOnly(true);
        model_->onError = widgets::reportError;
    }
    DBGrid1 = addLookupGrid(this, layout, model_);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    // Title clicks reorder the list only when the parts ask for it; otherwise titleClick is left
    // unconnected.
    if (parts.titleOrdering)
        connect(DBGrid1, &DBGrid::titleClick, this,
                [this](int column) { widgets::guarded([&] { DBGrid1TitleClick(column); }); });

    // Menus: their shortcuts are shown in the menus; the keys themselves are
    // dispatched by FormKeyPress, so Enter can mean search or OK by focus.
    QWidget *searchArea = variant_ == Variant::Five ? static_cast<QWidget *>(Word_Search) : Panel1;
    const LookupMenus menus = addLookupMenus(this, DBGrid1, searchArea, "Localizar1");
    PopupMenu1 = menus.main;
    Pesquisar1 = menus.search;
    OK1 = menus.ok;
    Cancela1 = menus.cancel;
    PopupMenu2 = menus.panel;
    Localizar1 = menus.panelSearch;
    connect(Pesquisar1, &QAction::triggered, this, guardedSlot([this] { B_LocalizaClick(); }));
    connect(OK1, &QAction::triggered, this, [this] { B_OKClick(); });
    connect(Cancela1, &QAction::triggered, this, [this] { B_CancelaClick(); });
    connect(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });

    connect(B_OK, &QAction::triggered, this, [this] { B_OKClick(); });
    connect(B_Cancela, &QAction::triggered, this, [this] { B_CancelaClick(); });
    if (B_Localiza)
        connect(B_Localiza, &QAction::triggered, this, guardedSlot([this] { B_LocalizaClick(); }));
    // Every edit re-runs the check that enables Localizar.
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });
    // Focusing the dialog focuses the search box.
    setFocusProxy(Word_Search);
    LookupDialog::retranslateUi();
}

LookupDialog::~LookupDialog() = default;

data::Query &LookupDialog::Query()
{
    const data::Connection connection = connection_();
    // connection_ is asked again on every call, and the query is rebuilt only when the
    // connection's name differs.
    if (!query_ || query_->connection().name() != connection.name()) {
        // The source is emptied before make_unique replaces and destroys the old query, so the
        // model never points at a destroyed dataset.
        DataSource1->setDataSet(nullptr);
        query_ = std::make_unique<data::Query>(connection);
        setUpQuery(*query_);
        DataSource1->setDataSet(query_.get());
    }
    return *query_;
}

void LookupDialog::setUpQuery(data::Query &query)
{
    // Every opening of the query, whether by run, a search or a title click, re-runs
    // QueryAfterOpen.
    query.events.afterOpen = [this](data::DataSet &) { QueryAfterOpen(); };
}

void LookupDialog::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setCaption(tr("&OK"));
    B_Cancela->setCaption(tr("&Cancela"));
    if (B_Localiza) {
        B_Localiza->setCaption(tr("&Localizar"));
        B_Localiza->setHint(tr("Localiza um registro"));
        B_Tabela->setCaption(tr("&Tabela"));
    }
    if (B_Pesquisa)
        B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(variant_ == Variant::Five ? tr("&Localizar") : tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(variant_ == Variant::Five ? tr("Localizar") : tr("&Localizar"));
    Panel1->retranslateUi();
}

void LookupDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QVariant LookupDialog::run(const QStringList &sql, int resultField, int defaultField, int defaultOperator,
                           pgStyle style, const QString &orderField, const QVariantMap &params)
{
    // The ordering field applies only to Five. A failed open throws out of run before anything
    // else changes.
    data::Query &query =
        openStatement(lookupStatement(sql, variant_ == Variant::Five ? orderField : QString()), params);
    resultField_ = resultField;

    const bool searchPanel = style == pgStyle::pgWordSearch;
    showSearch(searchPanel);
    const LastCall call{sql, defaultField, defaultOperator};
    // again means the same statement, default field and default operator as the previous call. The
    // kept column and operator are read before setSearchColumns resets them.
    const bool again = call == lastCall_;
    const bool otherStatement = sql != lastCall_.sql;
    lastCall_ = call;
    if (searchPanel) {
        const QString keptColumn = ComboBox1->currentText();
        const int keptOperator = ComboBox2->currentIndex();
        setSearchColumns(query.fieldNames(), defaultField, defaultOperator);
        if (variant_ == Variant::Five) {
            for (int i = 0; i < ComboBox1->count(); ++i) {
                // The first column named ROWID, in any case, is removed from the search choices.
                if (ComboBox1->itemText(i).toUpper() == u"ROWID") {
                    ComboBox1->removeItem(i);
                    break;
                }
            }
        }
        if (again) {
            // The lookup the caller opened before: as the user left it.
            if (const int column = ComboBox1->findText(keptColumn); column >= 0)
                ComboBox1->setCurrentIndex(column);
            ComboBox2->setCurrentIndex(keptOperator);
        }
        // Another statement is another lookup (accounts, then a history, or
        // the accounts sharing a typed number): a search of its own.
        if (otherStatement)
            Word_Search->clear();
        // A kept text lists what it finds, without choosing a lone row: the
        // user opened the lookup to choose.
        if (!Word_Search->text().isEmpty())
            runSearch();
    }
    // Brings the state of Localizar in line with any text kept from the last call.
    Word_SearchChange();

    QVariant chosen;
    runModal([&] {
        // resultField_ is 1-based. The value is read only after OK, on an open and non-empty
        // query, with a field number between 1 and fieldCount; otherwise run returns a null
        // QVariant.
        if (query.isActive() && !query.isEmpty() && resultField_ >= 1 && resultField_ <= query.fieldCount())
            chosen = query.field(resultField_ - 1).value();
    });
    return chosen;
}

data::Query &LookupDialog::openStatement(const QStringList &sql, const QVariantMap &params)
{
    data::Query &query = Query();
    // Closed before the SQL and parameters change, so the open query is never altered while
    // active.
    query.close();
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.setParam(it.key(), it.value());
    try {
        query.open();
    } catch (...) {
        // A failed open leaves the query closed before the error goes back to the caller.
        query.close();
        throw;
    }
    return query;
}

void LookupDialog::showSearch(bool search)
{
    if (B_Localiza)
        B_Localiza->setVisible(search);
    Panel1->setVisible(search);
    Pesquisar1->setEnabled(search);
    // Tag records whether the search panel is shown; showEvent reads it to choose the focus.
    if (variant_ == Variant::Five)
        Tag = search ? 1 : 0;
}

void LookupDialog::setSearchColumns(const QStringList &names, int defaultField, int defaultOperator)
{
    ComboBox1->clear();
    ComboBox1->addItems(names);
    // Both defaults are 1-based: defaultField 2 selects the second column, and 0 gives index -1,
    // which means no selection.
    ComboBox1->setCurrentIndex(defaultField - 1);
    ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void LookupDialog::runModal(const std::function<void()> &readChoice)
{
    // The guard closes the query on every way out of runModal, including an exception. readChoice
    // runs before the guard's destructor, so it still sees the open query.
    struct CloseAtEnd
    {
        data::Query &query;
        ~CloseAtEnd() { query.close(); }
    } closeAtEnd{Query()};
    if (exec() == QDialog::Accepted)
        readChoice();
}

void LookupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Five is neither centred nor checked for an enabled search box; only Tag decides the focus.
    if (variant_ == Variant::Five) {
        if (Tag == 1) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
        return;
    }
    // The other variants are centred on the screen's available area before the focus is chosen.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    if (Panel1->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

bool LookupDialog::FormKeyPress(QKeyEvent *key)
{
    // The cancel and search shortcuts are tried first, before the Enter test.
    if (lookupMenuKey(key, Cancela1, Pesquisar1))
        return true;
    if (!isEnterKey(key))
        return false;
    const QWidget *focus = QApplication::focusWidget();
    // In Five only the search box counts as the search area; in the other variants any focused
    // widget inside the panel does, such as the combos or the radio buttons.
    const bool inSearch = variant_ == Variant::Five ? focus == Word_Search : focus && Panel1->isAncestorOf(focus);
    if (inSearch)
        Localizar1->trigger();
    else
        OK1->trigger();
    // Enter is always swallowed here, so it never reaches the grid or the box that has the focus.
    return true;
}

void LookupDialog::B_OKClick()
{
    accept();
}

void LookupDialog::B_CancelaClick()
{
    reject();
}

void LookupDialog::Word_SearchChange()
{
    if (B_Localiza)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void LookupDialog::B_LocalizaClick()
{
    runSearch();
    const data::Query &query = Query();
    // A single hit picks the row and closes the dialog only in Five; two or more hits go to the
    // first row; no hits leave the grid empty.
    if (query.recordCount() == 1 && variant_ == Variant::Five)
        B_OKClick();
    else if (query.recordCount() >= 2)
        Query().first();
}

void LookupDialog::runSearch()
{
    data::Query &query = Query();
    {
        // The hourglass lasts only for the scope of these braces, so it is gone once the search
        // has opened.
        widgets::WaitCursor hourglass;
        const QString column = ComboBox1->currentText();
        // The column's type is looked up only on an open query; otherwise it counts as Unknown.
        const data::Field *field = query.isActive() ? query.findField(column) : nullptr;
        const LookupCondition condition = lookupCondition(column, field ? field->type() : data::FieldType::Unknown,
                                                          Panel1->caseMode(), Panel1->matchMode(), Word_Search->text());
        // The new statement is built from the query's current SQL by withLookupCondition, and the
        // typed value goes in as a parameter.
        query.setSql(searchStatement(condition.whereLine));
        query.setParam(lookupParamName(), condition.value);
        query.open();
    }
}

QStringList LookupDialog::searchStatement(const QString &whereLine)
{
    return withLookupCondition(Query().sql(), whereLine);
}

void LookupDialog::DBGrid1DblClick()
{
    B_OKClick();
}

void LookupDialog::Localizar1Click()
{
    widgets::guarded([this] { B_LocalizaClick(); });
    DBGrid1->setFocus();
}

void LookupDialog::DBGrid1TitleClick(int column)
{
    data::Query &query = Query();
    // fieldName still answers while the dataset is closed, through the names the grid cached.
    const QString field = DBGrid1->fieldName(column);
    widgets::WaitCursor hourglass;
    QStringList lines = query.sql();
    const int order = markerLine(lines, orderByMarker());
    // An existing ordering section is cut off (only a marker above the first line counts) before
    // the new marker and ORDER BY are added.
    if (order > 0)
        lines = lines.mid(0, order);
    lines << orderByMarker() << QStringLiteral("ORDER BY ") + quotedField(field);
    query.setSql(lines);
    query.open();
}

void LookupDialog::QueryAfterOpen()
{
    for (int column = 0; column < model_->columnCount(); ++column) {
        const bool rowid = DBGrid1->fieldName(column).toUpper() == u"ROWID";
        // ROWID columns are hidden only in Five; in the other variants every column, ROWID
        // included, is shown again.
        DBGrid1->setColumnHidden(column, rowid && variant_ == Variant::Five);
    }
    // The last column stretches over the free width; measured stretched, it
    // would grow on every opening until it left the view.
    QHeaderView *header = DBGrid1->horizontalHeader();
    const bool stretch = header->stretchLastSection();
    header->setStretchLastSection(false);
    DBGrid1->resizeColumnsToContents();
    for (int column = 0; column < model_->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, qMin(DBGrid1->columnWidth(column) + 16, 320));
    header->setStretchLastSection(stretch);
}

} // namespace framework
