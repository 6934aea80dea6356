/*
 * A lookup dialog over a query the caller writes. It has a search panel with a text box and three
 * match modes, a read-only grid bound through DataSource1 and model_, and menus and keys that
 * search, accept or cancel. Query() builds the query on first use and rebuilds it when the session
 * connection's name changes, rebinding the grid each time. Showing the dialog clears the text,
 * binds the WordSearch parameter and reopens the query, and each search does the same with the
 * typed text. Open runs the dialog modally and, on OK, copies the current row into Results for
 * GetResults.
 */
#include "framework/C_PesquisaGlobal.h"

#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/LookupParts.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

TF_PesquisaGlobal::TF_PesquisaGlobal(ConnectionProvider connection, QWidget *parent)
    : QDialog(parent), connection_(std::move(connection))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setSizeGripEnabled(true);
    resize(600, 400);

    const LookupTop top = addLookupTop(this);
    QVBoxLayout *layout = top.layout;
    Panel_ToolBar = top.strip;
    B_OK = top.ok;
    B_Cancela = top.cancel;

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(8, 8, 8, 4);
    auto *searchRow = new QHBoxLayout;
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setIcon(widgets::icon(widgets::IconId::Search));
    B_Pesquisa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_Pesquisa->setFocusPolicy(Qt::NoFocus);
    searchRow->addWidget(Word_Search, 1);
    searchRow->addWidget(B_Pesquisa);
    panel->addLayout(searchRow);
    auto *modes = new QHBoxLayout;
    modes->setSpacing(14);
    Label1 = new QLabel(Panel1);
    RadioButton1 = new QRadioButton(Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    panel->addLayout(modes);
    layout->addWidget(Panel1);

    // The source starts with no data set; Query() attaches one on first use.
    DataSource1 = new data::DataSource(nullptr, this);
    model_ = new data::DataSetModel(DataSource1, this);
    model_->setReadOnly(true);
    model_->onError = widgets::reportError;
    DBGrid1 = addLookupGrid(this, layout, model_);

    const LookupMenus menus = addLookupMenus(this, DBGrid1, Panel1, "Pesquisar2");
    PopupMenu1 = menus.main;
    Pesquisar1 = menus.search;
    OK1 = menus.ok;
    Cancela1 = menus.cancel;
    PopupMenu2 = menus.panel;
    Pesquisar2 = menus.panelSearch;

    // Every search entry point (button, menu, panel menu) runs B_PesquisaClick through this same
    // guarded call.
    const auto search = [this] { widgets::guarded([this] { B_PesquisaClick(); }); };
    connect(B_OK, &QAction::triggered, this, &TF_PesquisaGlobal::B_OKClick);
    connect(B_Cancela, &QAction::triggered, this, &TF_PesquisaGlobal::B_CancelaClick);
    connect(B_Pesquisa, &QToolButton::clicked, this, search);
    connect(Pesquisar1, &QAction::triggered, this, search);
    connect(OK1, &QAction::triggered, this, &TF_PesquisaGlobal::B_OKClick);
    connect(Cancela1, &QAction::triggered, this, &TF_PesquisaGlobal::B_CancelaClick);
    // The panel's search also moves focus to the grid, so the next Enter falls outside Panel1 and
    // FormKeyPress turns it into OK.
    connect(Pesquisar2, &QAction::triggered, this, [this, search] {
        search();
        DBGrid1->setFocus();
    });
    // A double click accepts whatever row is current, and Open reads that row.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal::B_OKClick);
    connect(DBGrid1, &DBGrid::titleClick, this,
            [this](int column) { widgets::guarded([&] { DBGrid1TitleClick(column); }); });

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });
    retranslateUi();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

data::Query &TF_PesquisaGlobal::Query()
{
    // The provider is asked on every call, so the query follows a change of session; connections
    // are compared by name only.
    const data::Connection connection = connection_();
    if (!query_ || query_->connection().name() != connection.name()) {
        // The source is detached first because the assignment below destroys the old query while
        // the source would still point at it.
        DataSource1->setDataSet(nullptr);
        query_ = std::make_unique<data::Query>(connection);
        // After each open, every column is fitted to its contents plus 16 pixels, capped at 320: a
        // 100-pixel fit becomes 116, and a 310-pixel fit becomes 320 rather than 326.
        query_->events.afterOpen = [this](data::DataSet &) {
            DBGrid1->resizeColumnsToContents();
            for (int column = 0; column < DBGrid1->model()->columnCount(); ++column)
                DBGrid1->setColumnWidth(column, qMin(DBGrid1->columnWidth(column) + 16, 320));
        };
        DataSource1->setDataSet(query_.get());
    }
    return *query_;
}

void TF_PesquisaGlobal::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setCaption(tr("&OK"));
    B_Cancela->setCaption(tr("&Cancela"));
    Label1->setText(tr("Modo de Pesquisa:"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Pesquisar2->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_PesquisaGlobal::Open(QVariant &Result)
{
    // Cleared first, so a cancel, an inactive query or an empty result all leave Result null.
    Result = QVariant();
    const bool accepted = exec() == QDialog::Accepted;
    data::Query &query = Query();
    if (!accepted || !query.isActive() || query.isEmpty())
        return;
    // Results is only replaced on a successful OK; after a cancel it still holds the previous
    // accepted row.
    Results.clear();
    for (int i = 0; i < query.fieldCount(); ++i)
        Results << query.field(i).value();
    // For example, ResultField 2 on a row (10, 'ABC') gives 'ABC', and a ResultField outside the
    // row gives null.
    Result = GetResults(ResultField);
}

QVariant TF_PesquisaGlobal::GetResults(int Index) const
{
    // The index is 1-based: 0, a negative index or one past the last column gives a null QVariant.
    return Index >= 1 && Index <= Results.size() ? Results.at(Index - 1) : QVariant();
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each showing starts from empty text, so the first open binds a pattern of wildcards alone,
    // such as '%%' in contents mode.
    Word_Search->clear();
    // Without WordSearch the panel is hidden and the F3 search action is disabled, and focus goes
    // to the grid instead.
    Pesquisar1->setEnabled(WordSearch);
    Panel1->setVisible(WordSearch);
    if (WordSearch)
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
    // The query is closed before it is reopened, so a query left active by an earlier showing runs
    // again with the freshly bound parameter.
    widgets::guarded([this] {
        data::Query &query = Query();
        setSearchParameter();
        query.close();
        query.open();
    });
}

void TF_PesquisaGlobal::setSearchParameter()
{
    // The text is trimmed and upper-cased, so ' abc ' becomes 'ABC'. It then becomes 'ABC%' in
    // 'Iniciado por' mode, '%ABC' in 'Finalizado por' mode, and '%ABC%' otherwise.
    const QString text = Word_Search->text().trimmed().toUpper();
    const QString pattern = RadioButton2->isChecked()   ? QString(text + u'%')
                            : RadioButton3->isChecked() ? QString(u'%' + text)
                                                        : QString(u'%' + text + u'%');
    Query().setParam(QStringLiteral("WordSearch"), pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    data::Query &query = Query();
    // The wait cursor is held for the whole scope, covering the close and reopen.
    widgets::WaitCursor hourglass;
    setSearchParameter();
    query.close();
    query.open();
}

void TF_PesquisaGlobal::B_OKClick()
{
    accept();
}

void TF_PesquisaGlobal::B_CancelaClick()
{
    reject();
}

bool TF_PesquisaGlobal::FormKeyPress(QKeyEvent *key)
{
    // Menu shortcuts (cancel and search) are checked first, then Enter; any other key goes on to
    // the focused control.
    if (lookupMenuKey(key, Cancela1, Pesquisar1))
        return true;
    if (!isEnterKey(key))
        return false;
    // Enter inside the search panel searches and moves focus to the grid; anywhere else it accepts
    // the current row.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && Panel1->isAncestorOf(focus))
        Pesquisar2->trigger();
    else
        OK1->trigger();
    return true;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    data::Query &query = Query();
    // The statement is kept so it can be put back if the reordered one fails to open.
    const QStringList previous = query.sql();
    {
        widgets::WaitCursor hourglass;
        // The statement is joined into one text and passed with the clicked column's field name to
        // splitOrderedByTitle, and the result becomes the new statement.
        query.setSql(splitOrderedByTitle(previous.join(u'\n'), DBGrid1->fieldName(column)));
        // On success the method returns inside the scope, so the wait cursor ends there. Any
        // exception from the open is swallowed and falls through to the error path below, after
        // the cursor has ended.
        try {
            query.open();
            return;
        } catch (...) {
        }
    }
    // After the message, the previous statement is restored and reopened; an exception from that
    // reopen leaves this method, and the title-click connection wraps the call in guarded.
    widgets::message(widgets::MessageKind::Error, tr("Erro no filtro!"), QMessageBox::Ok, {}, this);
    query.setSql(previous);
    query.open();
}

} // namespace framework
