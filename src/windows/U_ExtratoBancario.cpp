/*
 * Drives the bank statement list window. FormShow fills the company box and sets the period to
 * yesterday through today on the server's date. An account is then chosen either by typing its
 * number (checked when the field loses focus) or through the lookup (button or F3). Choosing one
 * sets Sequencial_Conta_Corrente, fills the bank and agency labels from Q_Conta and calls
 * B_LocalizaClick, which reopens MainTable for that account and period. After each open or scroll,
 * the command buttons and their captions follow the current row's situation and origin. New,
 * change and delete go through the detail window, while undoing an import or a reconciliation
 * calls server routines. The flags PesquisarConta, v_conta_duplicada, accountAssigned_,
 * undoImport_, details_ and newAllowed_ carry this state between the handlers.
 */
#include "windows/U_ExtratoBancario.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBGrid.h"
#include "framework/DateEdit.h"
#include "framework/Handler.h"
#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "framework/ToolStrip.h"
#include "host/WidgetRoutines.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/report/Report.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"
#include "windows/ExtratoBancarioReports.h"
#include "windows/U_ExtratoBancarioDetalhe.h"
#include "windows/U_ExtratoBancarioImportacoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace windows {

using framework::SpeedButton;

using framework::handler;

namespace {

// Placeholder text for the account, bank and agency labels when no account is shown. bankShown
// treats it the same as an empty label.
const QString kNone = QStringLiteral("-");

// Lists the companies the session is permitted to see. The caption puts the code, padded by
// to_char, in parentheses before the company name, and the rows are sorted by that caption.
// FormShow loads them into DBLookupComboBox1 with the code as item data.
QStringList companySql()
{
    return {QStringLiteral("SELECT codigo_empresa,"),
            QStringLiteral("       '(' || to_char(codigo_empresa,'09') || ') ' || razao_social razao_social"),
            QStringLiteral("  FROM ORVIK_FIS.EMPRESA"),
            QStringLiteral(" WHERE ") + session::ServerRoutines::permissaoEmpresaSql(QStringLiteral("codigo_empresa")) +
                QStringLiteral(" = 1"),
            QStringLiteral(" ORDER BY 2")};
}

// Reads one account by its sequence together with its bank and agency. Only active accounts match,
// so an inactive or unknown id gives an empty result, which showAccount turns into blank labels
// and a disabled import command.
QStringList accountSql()
{
    return {
        QStringLiteral("SELECT C.sequencial_conta_corrente, C.numero_conta, C.nome nome_conta,"),
        QStringLiteral(
            "       C.numero_conta || CASE WHEN C.digito IS NULL THEN '' ELSE '-' || C.digito END contadigito,"),
        QStringLiteral("       B.codigo_banco, B.nome nome_banco, A.codigo_agencia, A.nome nome_agencia,"),
        QStringLiteral("       A.sequencial_agencia"),
        QStringLiteral("  FROM ORVIK_FIN.CONTA_CORRENTE C"),
        QStringLiteral("  JOIN ORVIK_FIN.AGENCIA A ON A.sequencial_agencia = C.sequencial_agencia"),
        QStringLiteral("  JOIN ORVIK_FIN.BANCO B ON B.codigo_banco = A.codigo_banco"),
        QStringLiteral(" WHERE C.sequencial_conta_corrente = :sequencial_conta_corrente"),
        QStringLiteral("   AND C.ativa = 'S'"),
    };
}

// Makes an SQL string literal by doubling embedded single quotes. For example, d'agua becomes
// 'd''agua'.
QString quoted(const QString &text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

// Colours follow the situation code: blue for open, red for divergent, green for reconciled. Any
// other code gets an invalid QColor, and the grid then returns no foreground for that row.
QColor situationColour(const QString &situacao)
{
    if (situacao == statements::records::kSituationOpen)
        return QColor(0, 0, 255);
    if (situacao == statements::records::kSituationDivergent)
        return QColor(210, 0, 0);
    if (situacao == statements::records::kSituationReconciled)
        return QColor(0, 128, 0);
    return {};
}

} // namespace

// The steps run in dependency order. The queries must exist before the grid model binds
// DS_MainTable, and retranslateUi runs last because it writes captions into every control built
// above.
TF_ExtratoBancario::TF_ExtratoBancario(const data::Connection &connection, ExtratoBancarioServices services,
                                       QWidget *parent)
    : TF_EntryGrid5(connection, parent), services_(std::move(services))
{
    setObjectName(QStringLiteral("F_ExtratoBancario"));
    createQueries(connection);
    createToolbar();
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(createSelectionPanel());
    // The filter panel sits between the selection panel and the grid.
    layout->addWidget(Panel_Filtro); // what the list leaves out, right above it
    createGrid();
    layout->addWidget(DBGrid1, 1);
    connectControls();

    F_ExtratoBancarioDetalhe = new TF_ExtratoBancarioDetalhe(this);
    retranslateUi();
    resize(1100, 560);
}

// Sets up the list query with its fields and parameters, the account and company lookups, and the
// check report's item query.
void TF_ExtratoBancario::createQueries(const data::Connection &connection)
{
    // The list of one account in a period; a filter or a title click
    // extends it after its last line.
    QStringList sql = statements::records::statementListSql();
    // These markers let the base class's filter and title-click sorting add clauses after the
    // fixed statement.
    sql << framework::whereMarker() << framework::orderByMarker();
    MainTable->setSql(sql);
    for (const data::FieldDef &def : statements::records::statementListFields())
        MainTable->defineField(def);
    // The debit and credit totals use the money mask for display.
    MainTable->defineField(QStringLiteral("VALOR_DEBITO"), data::FieldType::Float, data::kMoneyMask);
    MainTable->defineField(QStringLiteral("VALOR_CREDITO"), data::FieldType::Float, data::kMoneyMask);
    // With account 0 and null dates the list reads nothing until an account is chosen.
    MainTable->setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), 0.0);
    MainTable->setParam(QStringLiteral("DATA_INICIAL"), QDate());
    MainTable->setParam(QStringLiteral("DATA_FINAL"), QDate());
    MainTable->setUpdateSql(statements::records::headerUpdateSql());
    // Scrolling re-evaluates the commands for the new row, and inserting fills the new header row
    // from the account shown.
    MainTable->events.afterScroll = [this](data::DataSet &) { MainTableAfterScroll(); };
    MainTable->events.afterInsert = [this](data::DataSet &) { MainTableAfterInsert(); };

    Q_Empresa = new data::Query(connection, companySql(), this);
    Q_Conta = new data::Query(connection, accountSql(), this);
    Q_ExtratoBancario = new data::Query(connection, statements::records::reportItemsSql(), this);
    for (const data::FieldDef &def : statements::records::reportItemsFields())
        Q_ExtratoBancario->defineField(def);
    // The check report's items are those of the list's current statement.
    Q_ExtratoBancario->events.beforeOpen = [this](data::DataSet &) {
        // When the list is empty the parameter is null, so the check report has no items.
        Q_ExtratoBancario->setParam(QStringLiteral("id_extrato_bancario"),
                                    MainTable->isEmpty() ? QVariant()
                                                         : MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")));
    };
}

void TF_ExtratoBancario::createToolbar()
{
    // Tool strip: import and undo reconciliation after a divider.
    B_Pesquisa_Principal->setVisible(false);
    B_Pesquisa_Principal->setEnabled(false);
    // The divider and both buttons are placed relative to Template_Separator3.
    importDivider_ = Panel_ToolBar->addDivider(Template_Separator3);
    B_Importar = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Table, Template_Separator3);
    B_Importar->setObjectName(QStringLiteral("B_Importar"));
    B_DesfazerConciliacao =
        Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Cancel, Template_Separator3);
    B_DesfazerConciliacao->setObjectName(QStringLiteral("B_DesfazerConciliacao"));
    // Every command runs through handler, so the click handlers here stay short.
    connect(B_Novo, &QAction::triggered, this, [this] { handler([this] { B_NovoClick(); }); });
    connect(B_Importar, &QAction::triggered, this, [this] { handler([this] { B_ImportarClick(); }); });
    connect(B_DesfazerConciliacao, &QAction::triggered, this,
            [this] { handler([this] { B_DesfazerConciliacaoClick(); }); });

    ImportarExtrato1 = new QAction(this);
    ImportarExtrato1->setObjectName(QStringLiteral("ImportarExtrato1"));
    ImportarExtrato1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // Import stays disabled until showAccount finds an active account.
    ImportarExtrato1->setEnabled(false);
    // Placed before N1 in the popup menu, next to the register submenu.
    PopupMenu1->insertAction(N1, ImportarExtrato1);
    addAction(ImportarExtrato1); // the shortcut works without opening the menu
    connect(ImportarExtrato1, &QAction::triggered, this, [this] { handler([this] { openImport(); }); });
    addImportHistoryCommand(*this);

    Cadastros1 = new QMenu(this);
    Cadastros1->setObjectName(QStringLiteral("Cadastros1"));
    // Builds one menu item that opens a register window through the service. Afterwards the
    // current account is read again, because its name, bank or agency may have been edited there.
    const auto registerItem = [this](const char *name, registers::Register which) {
        auto *item = Cadastros1->addAction(QString());
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, [this, which] {
            handler([this, which] {
                services_.openRegister(which, this);
                // A register may have changed the account shown.
                if (accountAssigned_ && !Sequencial_Conta_Corrente.isNull())
                    showAccount();
            });
        });
        return item;
    };
    Agencias1 = registerItem("Agencias1", registers::Register::Agency);
    ContasCorrentes1 = registerItem("ContasCorrentes1", registers::Register::Account);
    Correspondencias1 = registerItem("Correspondencias1", registers::Register::Correspondence);
    // The items are always created so retranslateUi can name them, but the submenu is only shown
    // when an openRegister service was supplied.
    if (services_.openRegister)
        PopupMenu1->insertMenu(N1, Cadastros1);
}

// Lays out a grid of three rows: company and bank on row 0, account and agency on row 1, and the
// period on row 2. Columns 1 and 3 take the spare width.
QWidget *TF_ExtratoBancario::createSelectionPanel()
{
    // Selection panel: company, account with its bank and agency, period.
    auto *panel = new QWidget(clientArea());
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // The buddy lets a caption's mnemonic move focus to its control.
    auto caption = [panel](QWidget *buddy) {
        auto *label = new QLabel(panel);
        label->setBuddy(buddy);
        return label;
    };
    // Value labels start with kNone and can be selected with the mouse so their text can be
    // copied. The account name is shown in bold.
    auto value = [panel](const char *name, bool bold = false) {
        auto *label = new QLabel(kNone, panel);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        return label;
    };

    DBLookupComboBox1 = new QComboBox(panel);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(280);
    companyCaption_ = caption(DBLookupComboBox1);

    Edit_Conta = new QLineEdit(panel);
    Edit_Conta->setObjectName(QStringLiteral("Edit_Conta"));
    Edit_Conta->setMaximumWidth(110);
    // The event filter handles leaving this field (account check) and F3 (lookup).
    Edit_Conta->installEventFilter(this);
    b_Conta = new QToolButton(panel);
    b_Conta->setObjectName(QStringLiteral("b_Conta"));
    b_Conta->setText(QStringLiteral("..."));
    // NoFocus keeps the tab order running from the account field straight to the dates.
    b_Conta->setFocusPolicy(Qt::NoFocus);
    accountCaption_ = caption(Edit_Conta);
    L_ContaCorrente = value("L_ContaCorrente", true);

    L_Banco = value("L_Banco");
    L_BancoDescricao = value("L_BancoDescricao");
    bankCaption_ = new QLabel(panel);
    L_Agencia = value("L_Agencia");
    L_AgenciaDescricao = value("L_AgenciaDescricao");
    agencyCaption_ = new QLabel(panel);

    auto dateEdit = [panel](const char *name) {
        auto *edit = new framework::DateEdit(panel);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setMinimumWidth(110);
        return edit;
    };
    DataInicial = dateEdit("DataInicial");
    DataFinal = dateEdit("DataFinal");
    // Leaving the final date reruns the search, as handled in eventFilter.
    DataFinal->installEventFilter(this);
    periodCaption_ = caption(DataInicial);
    toCaption_ = new QLabel(panel);

    auto *accountRow = new QHBoxLayout;
    accountRow->setSpacing(2);
    accountRow->addWidget(Edit_Conta);
    accountRow->addWidget(b_Conta);
    accountRow->addSpacing(8);
    accountRow->addWidget(L_ContaCorrente, 1);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(DataInicial);
    periodRow->addWidget(toCaption_);
    periodRow->addWidget(DataFinal);
    periodRow->addStretch(1);
    // Gives the bank and agency codes a minimum width so the names beside them line up across the
    // two rows.
    for (QLabel *code : {L_Banco, L_Agencia})
        code->setMinimumWidth(44);
    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(L_Banco);
    bankRow->addWidget(L_BancoDescricao, 1);
    auto *agencyRow = new QHBoxLayout;
    agencyRow->addWidget(L_Agencia);
    agencyRow->addWidget(L_AgenciaDescricao, 1);

    grid->addWidget(companyCaption_, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(bankCaption_, 0, 2);
    grid->addLayout(bankRow, 0, 3);
    grid->addWidget(accountCaption_, 1, 0);
    grid->addLayout(accountRow, 1, 1);
    grid->addWidget(agencyCaption_, 1, 2);
    grid->addLayout(agencyRow, 1, 3);
    grid->addWidget(periodCaption_, 2, 0);
    grid->addLayout(periodRow, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

// Builds a read-only grid over DS_MainTable with ten columns. Titles come later in retranslateUi.
void TF_ExtratoBancario::createGrid()
{
    DBGrid1 = new framework::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *model = new data::DataSetModel(DS_MainTable, DBGrid1);
    model->setReadOnly(true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    model->setColumns({{QStringLiteral("DESC_ORIGEM"), {}, {}},
                       {QStringLiteral("DATA_MOVIMENTO"), {}, centre},
                       {QStringLiteral("LANCAMENTO"), {}, right},
                       {QStringLiteral("VALOR_DEBITO"), {}, right},
                       {QStringLiteral("VALOR_CREDITO"), {}, right},
                       {QStringLiteral("DESCRICAO_SITUACAO"), {}, {}},
                       {QStringLiteral("DATA_CRIACAO"), {}, centre},
                       {QStringLiteral("USUARIO_CRIACAO"), {}, {}},
                       {QStringLiteral("DATA_CONCILIACAO"), {}, centre},
                       {QStringLiteral("USUARIO_CONCILIACAO"), {}, {}}});
    // For the display role, only the origin and situation columns are replaced with
    // shownDescription of the stored text. Every other column and role returns an invalid
    // QVariant, except the foreground role.
    model->cellRole = [this, model](int row, int column, int role) -> QVariant {
        if (role == Qt::DisplayRole) {
            // The SQL's Portuguese descriptions, in the window's language.
            const QString name = model->columns().value(column).field;
            if (name != u"DESC_ORIGEM" && name != u"DESCRICAO_SITUACAO")
                return {};
            const data::Field *f = MainTable->findField(name);
            return f ? QVariant(statements::records::shownDescription(MainTable->valueAt(row, f->index()).toString()))
                     : QVariant();
        }
        if (role != Qt::ForegroundRole)
            return {};
        // The text colour comes from the row's SITUACAO, looked up by field index each time
        // because the grid's columns do not include it.
        const data::Field *f = MainTable->findField(QStringLiteral("SITUACAO"));
        if (!f)
            return {};
        const QColor colour = situationColour(MainTable->valueAt(row, f->index()).toString());
        return colour.isValid() ? QVariant(colour) : QVariant();
    };
    // Errors raised inside the model are reported rather than propagated through the view.
    model->onError = [](std::exception_ptr e) { widgets::reportError(e); };
    DBGrid1->setModel(model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    // The widths match the column order set above, from origin through the reconciliation user.
    const int widths[] = {84, 84, 90, 105, 105, 84, 136, 116, 136, 130};
    for (int c = 0; c < 10; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    // Grid is the base class's grid, which is also used by printing and title sorting.
    Grid = DBGrid1;
}

// Connects grid clicks, account edits and the lookup button, and fixes the tab order through the
// selection panel into the grid.
void TF_ExtratoBancario::connectControls()
{
    connect(DBGrid1, &framework::DBGrid::titleClick, this, [this](int column) { CliqueTitulo(DBGrid1, column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { handler([this] { DBGrid1DblClick(); }); });

    // textEdited fires only for the user's typing, not for setText. So only a typed number
    // triggers the lookup on exit, and it also ends any restriction to a duplicated number.
    connect(Edit_Conta, &QLineEdit::textEdited, this, [this] {
        PesquisarConta = true;
        v_conta_duplicada = false;
    });
    // Changing the company means the typed number must be checked again on exit.
    connect(DBLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { PesquisarConta = true; });
    connect(b_Conta, &QToolButton::clicked, this, [this] { handler([this] { b_ContaClick(); }); });

    setTabOrder(DBLookupComboBox1, Edit_Conta);
    setTabOrder(Edit_Conta, DataInicial);
    setTabOrder(DataInicial, DataFinal);
    setTabOrder(DataFinal, DBGrid1);
    // Key preview lets the window's shortcuts see keys before the focused control does.
    keyPreview()->setEnabled(true);
}

TF_ExtratoBancario::~TF_ExtratoBancario()
{
    // The detail window was created with this window as its argument in the constructor and is
    // deleted here explicitly.
    delete F_ExtratoBancarioDetalhe;
}

void TF_ExtratoBancario::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Lançamento de Extrato Bancário"));
    // Covers a call made before the selection panel exists. Everything below needs its controls.
    if (!companyCaption_)
        return;
    companyCaption_->setText(tr("Empresa"));
    accountCaption_->setText(tr("Conta Corrente"));
    bankCaption_->setText(tr("Banco"));
    agencyCaption_->setText(tr("Agência"));
    periodCaption_->setText(tr("Período"));
    toCaption_->setText(tr("a"));
    b_Conta->setToolTip(tr("Pesquisar conta corrente (F3)"));
    // Reapplies both switching captions from their stored state, so a language change keeps the
    // caption the current row chose.
    setImportCaption(undoImport_);
    B_Importar->setHint(tr("Importar Extrato Bancário"));
    B_DesfazerConciliacao->setCaption(tr("&Desfazer Conciliação"));
    ImportarExtrato1->setText(tr("Importar e&xtrato..."));
    Cadastros1->setTitle(tr("&Cadastros"));
    Agencias1->setText(tr("&Agências..."));
    ContasCorrentes1->setText(tr("&Contas Correntes..."));
    Correspondencias1->setText(tr("C&orrespondências de Histórico..."));
    setChangeCaption(details_);
    // The two buttons whose caption follows the row keep one width, so the
    // buttons after them stay where the clerk found them.
    Panel_ToolBar->fitCaptions(B_Importar, {tr("I&mportar"), tr("Desfazer I&mportar")}, 110);
    Panel_ToolBar->fitCaptions(B_Altera, {tr("&Altera"), tr("Det&alhes")});
    // The statement's date box names it so when it refuses a text.
    data::FieldDef date(QStringLiteral("DATA_MOVIMENTO"), data::FieldType::Date);
    date.displayLabel = tr("Data");
    MainTable->defineField(date);
    if (data::Field *f = MainTable->findField(date.name))
        f->setDisplayLabel(date.displayLabel);

    // The column titles are rebuilt by replacing the model's column list. The loop stops at
    // whichever list is shorter.
    auto *model = DBGrid1->dataSetModel();
    QList<data::DataSetModel::Column> columns = model->columns();
    const QStringList titles{
        tr("Origem"),   tr("Data"),         tr("Lançamentos"),     tr("Total Débito"),   tr("Total Crédito"),
        tr("Situação"), tr("Data Criação"), tr("Usuário Criação"), tr("Dt Conciliação"), tr("Usuário Conciliação")};
    for (qsizetype i = 0; i < columns.size() && i < titles.size(); ++i)
        columns[i].title = titles.at(i);
    model->setColumns(columns);
    // The widths are applied again after the columns are replaced.
    const int widths[] = {84, 84, 90, 105, 105, 84, 136, 116, 136, 130};
    for (int c = 0; c < 10; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

framework::TF_PesquisaGlobal5 *TF_ExtratoBancario::pesquisaGlobal5() const
{
    // Null when no lookup service was supplied. b_ContaClick then does nothing.
    return services_.pesquisaGlobal5 ? services_.pesquisaGlobal5() : nullptr;
}

QVariant TF_ExtratoBancario::codigoEmpresa() const
{
    // Null when no company is selected, for example when the session's current company is not in
    // the permitted list. Callers convert this null to 0.
    return DBLookupComboBox1->currentIndex() < 0 ? QVariant() : DBLookupComboBox1->currentData();
}

// Stores the mode. When true, B_ImportarClick undoes the current statement's import instead of
// opening the import dialog.
void TF_ExtratoBancario::setImportCaption(bool undo)
{
    undoImport_ = undo;
    B_Importar->setCaption(undo ? tr("Desfazer I&mportar") : tr("I&mportar"));
}

// Stores the mode. In details mode B_AlteraClick opens the row for viewing only. The popup menu
// item copies the button's text.
void TF_ExtratoBancario::setChangeCaption(bool details)
{
    details_ = details;
    B_Altera->setCaption(details ? tr("Det&alhes") : tr("&Altera"));
    Altera1->setText(B_Altera->text());
}

// newAllowed_ remembers the account-based permission so MainTableAfterOpen can reapply it after
// the base class's handling.
void TF_ExtratoBancario::setNewEnabled(bool enabled)
{
    newAllowed_ = enabled;
    B_Novo->setEnabled(enabled);
    Novo1->setEnabled(enabled);
}

bool TF_ExtratoBancario::bankShown() const
{
    // True only for a real bank code. After clearAccount the label shows "-", and after
    // showAccount of an unknown account it is empty; both give false.
    return !L_Banco->text().isEmpty() && L_Banco->text() != kNone;
}

// Showing -------------------------------------------------------------------

void TF_ExtratoBancario::FormShow()
{
    // The company list is read again on every show so the permissions are current.
    Q_Empresa->close();
    Q_Empresa->open();
    DBLookupComboBox1->clear();
    for (Q_Empresa->first(); !Q_Empresa->eof(); Q_Empresa->next())
        DBLookupComboBox1->addItem(Q_Empresa->value(QStringLiteral("razao_social")).toString(),
                                   Q_Empresa->value(QStringLiteral("codigo_empresa")).toInt());
    const QVariant current = session::EmpresaAtual(MainTable->connection());
    // findData gives -1 when the session's company is not in the list, which leaves no company
    // selected.
    DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(current.toInt()));

    // The base class's show runs after the company box is filled. The New and undo-reconciliation
    // commands are turned off after it, since no account is chosen yet.
    TF_EntryGrid5::FormShow();
    setNewEnabled(false);
    B_DesfazerConciliacao->setEnabled(false);
    const QDate today = session::DataHoraServidor(MainTable->connection()).date();
    // The default period is yesterday through today on the server's date, not the workstation's.
    DataInicial->setDate(today.addDays(-1));
    DataFinal->setDate(today);
    HabilitaImportar(false);
    // Prevents a focus change during showing from triggering an account lookup.
    PesquisarConta = false;
    if (DBLookupComboBox1->isEnabled())
        DBLookupComboBox1->setFocus();
}

void TF_ExtratoBancario::HabilitaImportar(bool enable)
{
    // Its width fits both captions (retranslateUi), whichever it shows.
    B_Importar->setEnabled(enable);
}

// Account -------------------------------------------------------------------

void TF_ExtratoBancario::clearAccount()
{
    // Resets every account label to the placeholder and turns off the import menu command. The
    // account id is left as it is.
    for (QLabel *l : {L_ContaCorrente, L_Banco, L_BancoDescricao, L_Agencia, L_AgenciaDescricao})
        l->setText(kNone);
    ImportarExtrato1->setEnabled(false);
}

void TF_ExtratoBancario::forgetAccount()
{
    // A null id with accountAssigned_ true marks the account as deliberately cleared, which makes
    // B_LocalizaClick return without reading.
    Sequencial_Conta_Corrente = QVariant();
    accountAssigned_ = true;
    clearAccount();
    setNewEnabled(false);
    if (MainTable->isActive()) {
        // The list of no account is empty; reading it so leaves the
        // commands as an empty list sets them.
        MainTable->close();
        // Account 0 matches no statement.
        MainTable->setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), 0.0);
        MainTable->open();
    }
    HabilitaImportar(false);
    // With no account, import is off and its caption returns to plain import.
    setImportCaption(false);
}

void TF_ExtratoBancario::showAccount()
{
    Q_Conta->close();
    // Fills the labels from the current id. An empty result leaves the labels blank rather than
    // "-" and disables import from the menu.
    Q_Conta->setParam(QStringLiteral("sequencial_conta_corrente"), Sequencial_Conta_Corrente.toDouble());
    Q_Conta->open();
    auto text = [this](const char *field) {
        return Q_Conta->isEmpty() ? QString() : Q_Conta->fieldByName(QString::fromLatin1(field)).asString();
    };
    L_ContaCorrente->setText(text("nome_conta"));
    L_Banco->setText(text("codigo_banco"));
    L_BancoDescricao->setText(text("nome_banco"));
    L_Agencia->setText(text("codigo_agencia"));
    L_AgenciaDescricao->setText(text("nome_agencia"));
    ImportarExtrato1->setEnabled(!Q_Conta->isEmpty());
}

// Runs when the account field loses focus, and only if the number was edited or the company
// changed since the last check.
void TF_ExtratoBancario::Edit_ContaExit()
{
    if (!PesquisarConta)
        return;
    PesquisarConta = false;
    const data::Connection conn = MainTable->connection();
    // An emptied field clears the account and the list.
    if (Edit_Conta->text().isEmpty()) {
        Edit_Conta->clear();
        forgetAccount();
    } else {
        try {
            const QString conta = Edit_Conta->text();
            const QVariant empresa = codigoEmpresa();
            // Counts accounts with this number in the selected company, whichever agency they
            // belong to. Exactly one is taken directly, none is refused, and more than one opens
            // the lookup restricted to this number.
            const int count =
                conn.scalar(QStringLiteral("SELECT COUNT(1) QTDE FROM ORVIK_FIN.CONTA_CORRENTE C "
                                           "JOIN ORVIK_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                                           "WHERE C.NUMERO_CONTA = :CONTA AND C.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
                            {{QStringLiteral("CONTA"), conta}, {QStringLiteral("CODIGO_EMPRESA"), empresa.toDouble()}})
                    .toInt();
            if (count == 1) {
                // Reads the account's sequence by number, limited to the selected company by the
                // quoted filter.
                Sequencial_Conta_Corrente =
                    session::BuscaCampo(conn, QStringLiteral("ORVIK_FIN.CONTA_CORRENTE"),
                                        QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), QStringLiteral("NUMERO_CONTA"),
                                        QStringLiteral("codigo_empresa = ") + quoted(empresa.toString()), conta);
                accountAssigned_ = true;
                if (!Sequencial_Conta_Corrente.isNull()) {
                    showAccount();
                    setNewEnabled(!NO_Insert);
                } else {
                    widgets::message(widgets::MessageKind::Error, tr("Conta não encontrada! Por favor, verifique!"),
                                     QMessageBox::Ok, {}, this);
                    Edit_Conta->setFocus();
                }
            } else if (count == 0) {
                widgets::message(widgets::MessageKind::Error,
                                 tr("Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!"),
                                 QMessageBox::Ok, {}, this);
                Edit_Conta->clear();
                // The typed number is dropped, but the id held from before stays.
                setNewEnabled(false);
                Edit_Conta->setFocus();
            } else {
                // The lookup then shows only the accounts with this number, so the clerk can
                // choose the agency.
                v_conta_duplicada = true;
                b_ContaClick();
            }
        } catch (const data::DatabaseError &) {
            // A number the database cannot compare: as no account.
            Edit_Conta->clear();
            forgetAccount();
        }
    }
    // Reruns the search whenever an account id is held, including one kept from an earlier choice.
    if (!Sequencial_Conta_Corrente.isNull())
        B_LocalizaClick();
}

// Opens the global lookup of the selected company's active accounts and makes the chosen row the
// current account.
void TF_ExtratoBancario::b_ContaClick()
{
    framework::TF_PesquisaGlobal5 *lookup = pesquisaGlobal5();
    if (!lookup)
        return;
    // The aliases are the grid's column titles, in the window's language.
    const auto title = [](const QString &text) -> QString {
        return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    QStringList sql{QStringLiteral("SELECT C.NUMERO_CONTA ") + title(tr("Número Conta")) + QStringLiteral(", C.NOME ") +
                        title(tr("Nome")) + QStringLiteral(", A.NOME ") + title(tr("Agência")) + u',',
                    QStringLiteral("       C.SEQUENCIAL_CONTA_CORRENTE \"ID\""),
                    QStringLiteral("  FROM ORVIK_FIN.CONTA_CORRENTE C"),
                    QStringLiteral("  JOIN ORVIK_FIN.AGENCIA A ON A.sequencial_agencia = C.sequencial_agencia"),
                    QStringLiteral(" WHERE C.ativa = 'S'"),
                    QStringLiteral("   AND C.codigo_empresa = ") + QString::number(codigoEmpresa().toLongLong())};
    if (v_conta_duplicada)
        sql << QStringLiteral("   AND C.numero_conta = ") + quoted(Edit_Conta->text());
    // A null result means nothing was chosen, and the account is then cleared.
    const QVariant id = lookup->Open(sql, 4, 1, 1, framework::pgStyle::pgWordSearch);
    if (id.isNull()) {
        Edit_Conta->setText(QStringLiteral(" "));
        forgetAccount();
        return;
    }
    Sequencial_Conta_Corrente = id;
    accountAssigned_ = true;
    v_conta_duplicada = false;
    showAccount();
    // The field shows the number as read from the database, not what was typed.
    Edit_Conta->setText(Q_Conta->isEmpty() ? QString()
                                           : Q_Conta->fieldByName(QStringLiteral("numero_conta")).asString());
    // Prevents the focus leaving the field right after this from checking the number again.
    PesquisarConta = false;
    setNewEnabled(!NO_Insert);
    B_LocalizaClick(); // the list follows the account in the header
}

bool TF_ExtratoBancario::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Conta) {
        if (event->type() == QEvent::FocusOut)
            handler([this] { Edit_ContaExit(); });
        else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
            handler([this] { b_ContaClick(); });
            return true;
        }
    } else if (watched == DataFinal && event->type() == QEvent::FocusOut) {
        // Opening the calendar popup or switching windows also takes focus away, but neither
        // should rerun the search.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            handler([this] { B_LocalizaClick(); });
    }
    return TF_EntryGrid5::eventFilter(watched, event);
}

// Search and row step --------------------------------------------------------

void TF_ExtratoBancario::B_LocalizaClick()
{
    // The base class's search runs first.
    TF_EntryGrid5::B_LocalizaClick();
    // Returns when the account was cleared. Before any account was ever assigned, the null id
    // becomes 0 and the list reads empty.
    if (accountAssigned_ && Sequencial_Conta_Corrente.isNull())
        return;
    {
        // The wait cursor lasts only while the list is being reopened.
        const widgets::WaitCursor wait;
        MainTable->close();
        MainTable->setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), Sequencial_Conta_Corrente.toDouble());
        MainTable->setParam(QStringLiteral("DATA_INICIAL"), DataInicial->date());
        MainTable->setParam(QStringLiteral("DATA_FINAL"), DataFinal->date());
        MainTable->open();
    }
    // With a bank shown, an empty list resets the caption to plain import and enables it, while a
    // non-empty list disables it. With no bank, an empty list disables import and a non-empty one
    // leaves it as it was.
    const bool empty = MainTable->isEmpty();
    if (bankShown()) {
        if (empty)
            setImportCaption(false);
        HabilitaImportar(empty);
    } else if (empty) {
        HabilitaImportar(false);
    }
}

void TF_ExtratoBancario::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    // "&Novo" follows the account selection, not the list.
    B_Novo->setEnabled(newAllowed_ && !NO_Insert);
    Novo1->setEnabled(B_Novo->isEnabled());
    if (!MainTable->isEmpty()) {
        // A non-empty list sets the commands from its current row.
        MainTableAfterScroll();
        return;
    }
    B_DesfazerConciliacao->setEnabled(false);
    // No row: the captions of no statement.
    setChangeCaption(false);
    setImportCaption(false);
}

// Sets the delete, change, undo-reconciliation and import commands from the current row. It is
// skipped while a row is being edited, so filling in a new row leaves them unchanged.
void TF_ExtratoBancario::MainTableAfterScroll()
{
    if (!MainTable->isActive() || MainTable->isEmpty() || MainTable->isEditing())
        return;
    const QString situacao = MainTable->value(QStringLiteral("SITUACAO")).toString();
    const QString origem = MainTable->value(QStringLiteral("ORIGEM")).toString();
    const bool reconciled = situacao == statements::records::kSituationReconciled;
    // A reconciled row cannot be deleted, opens in details mode, and can only undo its
    // reconciliation. A divergent row can also undo reconciliation and, given the delete
    // permission, be deleted.
    B_Exclui->setEnabled(!reconciled && !NO_Delete);
    setChangeCaption(reconciled);
    Exclui1->setEnabled(B_Exclui->isEnabled());
    B_DesfazerConciliacao->setEnabled(reconciled || situacao == statements::records::kSituationDivergent);
    if (reconciled) {
        // This is the button itself, not HabilitaImportar.
        B_Importar->setEnabled(false);
        return;
    }
    if (!bankShown()) {
        HabilitaImportar(false);
        return;
    }
    // An automatically imported row offers to undo its import, and a manual row offers a new
    // import.
    setImportCaption(origem == statements::records::kOriginAutomatic);
    HabilitaImportar(true);
}

// Fills a new header row: a new id from the statement sequence, the account as shown in the panel,
// situation open, origin manual, and a movement date of yesterday on the server's date.
void TF_ExtratoBancario::MainTableAfterInsert()
{
    const data::Connection conn = MainTable->connection();
    auto set = [this](const char *field, const QVariant &value) {
        MainTable->fieldByName(QString::fromLatin1(field)).setValue(value);
    };
    set("ID_EXTRATO_BANCARIO", session::ProximaSequencia(conn, statements::records::kStatementSequence));
    set("SEQUENCIAL_CONTA_CORRENTE", Sequencial_Conta_Corrente);
    set("NUMERO_CONTA", Edit_Conta->text().trimmed());
    set("NOME_CONTA", L_ContaCorrente->text());
    set("CODIGO_BANCO", L_Banco->text());
    set("NOME_BANCO", L_BancoDescricao->text());
    set("CODIGO_AGENCIA", L_Agencia->text());
    set("NOME_AGENCIA", L_AgenciaDescricao->text());
    set("SITUACAO", statements::records::kSituationOpen);
    set("ORIGEM", statements::records::kOriginManual);
    set("DESC_ORIGEM", statements::records::originDescription(statements::records::kOriginManual));
    set("DESCRICAO_SITUACAO", statements::records::situationDescription(statements::records::kSituationOpen));
    set("DATA_MOVIMENTO", session::DataHoraServidor(conn).date().addDays(-1));
}

// Commands --------------------------------------------------------------------

void TF_ExtratoBancario::B_NovoClick()
{
    // Returns when New is disabled, because this handler is also reached through the toolbar
    // connection and the menu.
    if (!B_Novo->isEnabled())
        return;
    // Checks a typed number again before inserting, so the new row uses the account the field
    // names.
    if (!Edit_Conta->text().isEmpty()) {
        PesquisarConta = true;
        Edit_ContaExit();
    }
    // A refused number empties the field, and then no row is opened. The list is read again in
    // either case.
    if (!Edit_Conta->text().isEmpty())
        F_ExtratoBancarioDetalhe->NovoRegistro(MainTable);
    B_LocalizaClick();
}

void TF_ExtratoBancario::B_AlteraClick()
{
    // The base class runs first. The detail window then opens the current row for change, or for
    // viewing only in details mode.
    TF_EntryGrid5::B_AlteraClick();
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    if (!details_)
        F_ExtratoBancarioDetalhe->AlteraRegistro(MainTable);
    else
        F_ExtratoBancarioDetalhe->ConsultaRegistro(MainTable);
    B_LocalizaClick();
}

void TF_ExtratoBancario::DBGrid1DblClick()
{
    // A double click opens the row only when the change command is available.
    if (MainTable->isActive() && !MainTable->isEmpty() && B_Altera->isEnabled())
        B_AlteraClick();
}

void TF_ExtratoBancario::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    // Reconciled rows have delete disabled by MainTableAfterScroll, so they are never passed on
    // here.
    if (!MainTable->isActive() || MainTable->isEmpty() || !B_Exclui->isEnabled())
        return;
    F_ExtratoBancarioDetalhe->ExcluiRegistro(MainTable, true);
}

void TF_ExtratoBancario::openImport()
{
    // One dialog per import, released when it closes.
    TF_ExtratoBancarioImportar dialog(*this, services_.importDialog);
    // The service is told of the dialog while it is open. The scope guard tells it null
    // afterwards, even when exec throws.
    if (services_.importDialog.dialogOpened)
        services_.importDialog.dialogOpened(&dialog);
    const auto closed = qScopeGuard([this] {
        if (services_.importDialog.dialogOpened)
            services_.importDialog.dialogOpened(nullptr);
    });
    dialog.exec();
}

void TF_ExtratoBancario::B_ImportarClick()
{
    // In import mode this opens the dialog. In undo mode it removes the current statement after a
    // confirmation that defaults to No.
    if (!undoImport_) {
        openImport();
        return;
    }
    if (MainTable->isEmpty())
        return;
    // The confirmation names the statement's movement date.
    const QDate day = MainTable->fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDate();
    if (widgets::message(widgets::MessageKind::Confirmation,
                         tr("Deseja desfazer a importação do arquivo de extrato bancário do dia : ") +
                             data::formatDate(day) + QStringLiteral(" ?"),
                         QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No) != QMessageBox::Yes)
        return;
    const qint64 id = MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toLongLong();
    data::Connection conn = MainTable->connection();
    // The server deletes the statement by its id.
    session::ServerRoutines(conn).excluiExtratoBancario(id);
    // The server block ends with its own commit.
    if (conn.inTransaction())
        conn.commit();
    widgets::message(widgets::MessageKind::Information, tr("Exclusão do extrato bancário concluído! "), QMessageBox::Ok,
                     {}, this);
    B_LocalizaClick();
}

void TF_ExtratoBancario::B_DesfazerConciliacaoClick()
{
    if (MainTable->isEmpty())
        return;
    if (widgets::message(widgets::MessageKind::Confirmation, tr("Deseja desfazer a conciliação?"),
                         QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No) != QMessageBox::Yes)
        return;
    data::Connection conn = MainTable->connection();
    // Uses the open transaction if there is one, otherwise starts one. A failure rolls it back and
    // is rethrown, so the list is only reread after success.
    if (!conn.inTransaction())
        conn.startTransaction();
    try {
        session::ServerRoutines(conn).desfazerConciliacao(
            MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toLongLong());
        if (conn.inTransaction())
            conn.commit();
    } catch (...) {
        if (conn.inTransaction())
            conn.rollback();
        throw;
    }
    B_LocalizaClick();
}

void TF_ExtratoBancario::B_PrintClick()
{
    // Grid is set to DBGrid1 again before the print window reads it.
    Grid = DBGrid1;
    if (services_.openPrintWindow)
        services_.openPrintWindow(*this);
}

std::unique_ptr<report::Report> TF_ExtratoBancario::ppReport1()
{
    // The listing report uses the list as shown, the current account and the session user.
    return ExtratoBancarioReports::listing(*MainTable, *Q_Conta, session::UsuarioAtual(MainTable->connection()));
}

std::unique_ptr<report::Report> TF_ExtratoBancario::ppReportConferencia()
{
    // The logo is read only once per window. A null result is kept too, so a missing logo is not
    // looked up again.
    if (!logoLoaded_) {
        logoLoaded_ = true;
        logo_ = host::LogotipoDaEmpresa(MainTable->connection()); // null when missing or unreadable
    }
    CheckReportHeader headerValues;
    headerValues.company = DBLookupComboBox1->currentText();
    // With an empty list, the date, account and situation stay empty, while the company, bank,
    // agency and user are still filled.
    if (!MainTable->isEmpty()) {
        auto text = [this](const char *field) { return MainTable->fieldByName(QString::fromLatin1(field)).asString(); };
        headerValues.date = text("DATA_MOVIMENTO");
        // The account reads as number, " - ", digit, so a missing digit leaves a trailing dash.
        headerValues.account = text("NUMERO_CONTA") + QStringLiteral(" - ") + text("DIGITO");
        headerValues.situation = text("DESCRICAO_SITUACAO");
    }
    headerValues.bank = L_Banco->text() + QStringLiteral(" - ") + L_BancoDescricao->text();
    headerValues.agency = L_Agencia->text() + QStringLiteral(" - ") + L_AgenciaDescricao->text();
    headerValues.user = session::UsuarioAtual(MainTable->connection());
    headerValues.logo = logo_;
    return ExtratoBancarioReports::checkReport(*Q_ExtratoBancario, headerValues);
}

} // namespace windows
