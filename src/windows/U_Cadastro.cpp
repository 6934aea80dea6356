/*
 * A generic register window driven by a CadastroDescription. The three descriptions (agencies,
 * current accounts, history correspondences) supply grid columns, entry fields and defaults, and
 * registers:: supplies the SQL, field definitions, rules and ids for each Register. TF_Cadastro
 * lists the rows read-only in a grid and hands new and changed rows to TF_CadastroDetalhe, which
 * builds one control per field. The detail window's commit hook increments saves_; the list
 * compares saves_ before and after each entry to decide whether to reread and return to the saved
 * key. Before each post the row is normalised, locked, checked for a refusal and given an id. A
 * Refused exception is caught by the button and close handlers and shown as a warning.
 */
#include "windows/U_Cadastro.h"

#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/Handler.h"
#include "framework/KeyPreview.h"
#include "framework/Permissions.h"
#include "framework/SpeedButton.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"
#include "session/SessionRoutines.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace windows {

using framework::handler;
using registers::Reference;
using registers::Register;

namespace {

// The captions of the descriptions below, translated where they are shown.
const char *const kContext = "windows::TF_Cadastro";

// Uses the same context string as the QT_TRANSLATE_NOOP markers below, so the stored captions find
// their translations; changing one without the other leaves captions untranslated.
QString shown(const char *caption)
{
    return QCoreApplication::translate(kContext, caption);
}

// Base builder; the others call it and then change the kind. Width 0 lets the edit stretch over
// the line, and maxLength 0 leaves the edit's length unset.
CadastroField text(const char *field, const char *caption, const char *name, int width, int maxLength)
{
    CadastroField f;
    f.field = QString::fromLatin1(field);
    f.caption = caption;
    f.name = QString::fromLatin1(name);
    f.width = width;
    f.maxLength = maxLength;
    return f;
}

CadastroField number(const char *field, const char *caption, const char *name, int width)
{
    CadastroField f = text(field, caption, name, width, 0);
    f.kind = CadastroField::Kind::Number;
    return f;
}

// References use a fixed 80-pixel code edit, followed by a lookup button and a description label.
CadastroField reference(const char *field, const char *caption, const char *name, Reference which)
{
    CadastroField f = text(field, caption, name, 80, 0);
    f.kind = CadastroField::Kind::Reference;
    f.reference = which;
    return f;
}

// on/off are the exact values written to the field: "S"/"N" for ATIVA and 1/0 for
// ATUALIZA_EXTRATO. showRow also compares them as strings.
CadastroField check(const char *field, const char *caption, const char *name, QVariant on, QVariant off)
{
    CadastroField f = text(field, caption, name, 0, 0);
    f.kind = CadastroField::Kind::Check;
    f.checked = std::move(on);
    f.unchecked = std::move(off);
    return f;
}

CadastroColumn column(const char *field, const char *caption, int width)
{
    return {QString::fromLatin1(field), caption, width};
}

// Columns of Portuguese words the SQL gives (DESC_ATIVA, DESC_FORMA_BUSCA):
// the quick listing prints them as they are, the grid in the window's
// language.
bool isWordColumn(const QString &field)
{
    return field == u"DESC_ATIVA" || field == u"DESC_FORMA_BUSCA";
}

// "Iniciado por" and "Igual" become matchKindDescription(1) and (0), the same texts as the choice
// combo's items for data 1 and 0. Words not listed here pass through unchanged.
QString shownWord(const QString &word)
{
    if (word == u"Iniciado por")
        return registers::matchKindDescription(1);
    if (word == u"Igual")
        return registers::matchKindDescription(0);
    if (word == u"Sim")
        return TF_Cadastro::tr("Sim");
    if (word == u"Não")
        return TF_Cadastro::tr("Não");
    return word;
}

} // namespace

CadastroDescription agenciaDescription()
{
    CadastroDescription d;
    d.which = Register::Agency;
    d.objectName = QStringLiteral("F_Agencia");
    d.title = QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Agências");
    d.columns = {column("CODIGO_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Banco"), 60),
                 column("NOME_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Nome do Banco"), 200),
                 column("CODIGO_AGENCIA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Agência"), 70),
                 column("DIGITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Dígito"), 50),
                 column("NOME", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Nome"), 300)};
    d.fields = {reference("CODIGO_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Banco"), "Banco", Reference::Bank),
                number("CODIGO_AGENCIA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Agência"), "Agencia", 80),
                text("DIGITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Dígito"), "Digito", 40, 2),
                text("NOME", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Nome"), "Nome", 0, 80)};
    // Agencies have no defaults: the map is empty, so AfterInsert sets only prefilled values.
    d.defaults = [](const data::Connection &) { return QVariantMap(); };
    return d;
}

CadastroDescription contaCorrenteDescription()
{
    CadastroDescription d;
    d.which = Register::Account;
    d.objectName = QStringLiteral("F_ContaCorrente");
    d.title = QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Contas Correntes");
    // The list shows AGENCIA and NOME_AGENCIA from the list SQL, while the entry edits
    // SEQUENCIAL_AGENCIA through the agency lookup.
    d.columns = {column("CODIGO_EMPRESA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Empresa"), 60),
                 column("CODIGO_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Banco"), 55),
                 column("AGENCIA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Agência"), 70),
                 column("NOME_AGENCIA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Nome da Agência"), 170),
                 column("NUMERO_CONTA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Conta"), 90),
                 column("DIGITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Dígito"), 50),
                 column("NOME", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Descrição"), 220),
                 column("DESC_ATIVA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Ativa"), 55)};
    d.fields = {
        reference("CODIGO_EMPRESA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Empresa"), "Empresa",
                  Reference::Company),
        reference("SEQUENCIAL_AGENCIA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Agência"), "Agencia",
                  Reference::Agency),
        number("NUMERO_CONTA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Número da Conta"), "NumeroConta", 110),
        text("DIGITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Dígito"), "Digito", 40, 2),
        text("NOME", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Descrição"), "Descricao", 0, 80),
        check("ATIVA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Ativa"), "Ativa", QStringLiteral("S"),
              QStringLiteral("N"))};
    // Evaluated for each inserted row on the table's own connection: the session's current company
    // and an active account.
    d.defaults = [](const data::Connection &conn) {
        return QVariantMap{{QStringLiteral("CODIGO_EMPRESA"), session::EmpresaAtual(conn)},
                           {QStringLiteral("ATIVA"), QStringLiteral("S")}};
    };
    return d;
}

CadastroDescription correspondenciaDescription()
{
    CadastroDescription d;
    d.which = Register::Correspondence;
    d.objectName = QStringLiteral("F_CorrespondenciaHistorico");
    d.title = QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Correspondências de Histórico");
    d.columns = {column("CODIGO_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Banco"), 55),
                 column("HISTORICO_CORRESPONDENTE", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Texto do Banco"), 220),
                 column("DESC_FORMA_BUSCA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Busca"), 90),
                 column("CODIGO_HISTORICO_BANCARIO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Crédito"), 60),
                 column("DESC_CREDITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Histórico de Crédito"), 170),
                 column("CODIGO_HISTORICO_BANCARIO_DEB", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Débito"), 60),
                 column("DESC_DEBITO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Histórico de Débito"), 170),
                 column("DESC_ATIVA", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Ativa"), 55)};
    // Built as text and then switched to Choice. The width fixes the combo's width, and the stored
    // values are the combo's item data 0 and 1.
    CadastroField kind =
        text("FORMA_BUSCA_HIST_BANCARIO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Busca"), "FormaBusca", 160, 0);
    kind.kind = CadastroField::Kind::Choice;
    d.fields = {
        reference("CODIGO_BANCO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Banco"), "Banco", Reference::Bank),
        text("HISTORICO_CORRESPONDENTE", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Texto do Banco"), "TextoBanco", 0,
             200),
        kind,
        reference("CODIGO_HISTORICO_BANCARIO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Histórico de Crédito"),
                  "HistoricoCredito", Reference::BankHistory),
        reference("CODIGO_HISTORICO_BANCARIO_DEB", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Histórico de Débito"),
                  "HistoricoDebito", Reference::BankHistory),
        check("ATUALIZA_EXTRATO", QT_TRANSLATE_NOOP("windows::TF_Cadastro", "Ativa"), "Ativa", 1, 0)};
    d.defaults = [](const data::Connection &) {
        return QVariantMap{{QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), 0}, {QStringLiteral("ATUALIZA_EXTRATO"), 1}};
    };
    return d;
}

// A value that matches no case falls through to the agency description.
CadastroDescription cadastroDescription(Register which)
{
    switch (which) {
    case Register::Agency:
        return agenciaDescription();
    case Register::Account:
        return contaCorrenteDescription();
    case Register::Correspondence:
        return correspondenciaDescription();
    }
    return agenciaDescription();
}

// ------------------------------------------------------------------ list

TF_Cadastro::TF_Cadastro(const data::Connection &connection, CadastroDescription description, Services services,
                         QWidget *parent)
    : TF_EntryGrid5(connection, parent), description_(std::move(description)), services_(std::move(services))
{
    // Also the prefix of the entry window's object name, which is built from it.
    setObjectName(description_.objectName);

    // The list SQL, field definitions and update SQL all come from the register's table, and the
    // three hooks route writes through this window's checks.
    const registers::RegisterTable table = registers::registerTable(description_.which);
    MainTable->setSql(table.listSql);
    for (const data::FieldDef &def : table.fields)
        MainTable->defineField(def);
    MainTable->setUpdateSql(table.updateSql);
    MainTable->events.beforePost = [this](data::DataSet &) { MainTableBeforePost(); };
    MainTable->events.beforeDelete = [this](data::DataSet &) { MainTableBeforeDelete(); };
    MainTable->events.afterInsert = [this](data::DataSet &) { MainTableAfterInsert(); };

    // The global search button stays hidden; lookups are made per reference field in the entry
    // window.
    B_Pesquisa_Principal->setVisible(false);
    B_Pesquisa_Principal->setEnabled(false);
    connect(B_Novo, &QAction::triggered, this, [this] { handler([this] { B_NovoClick(); }); });

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 8);
    DBGrid1 = new framework::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Read-only, so the grid never writes; every change goes through the entry window.
    auto *model = new data::DataSetModel(DS_MainTable, DBGrid1);
    model->setReadOnly(true);
    QList<data::DataSetModel::Column> columns;
    for (const CadastroColumn &c : std::as_const(description_.columns))
        columns.append({c.field, {}, isWordColumn(c.field) ? Qt::AlignCenter : Qt::Alignment()});
    model->setColumns(columns);
    // Only DisplayRole of the word columns is replaced, with the translated word; every other cell
    // and role gets an empty QVariant from this hook.
    model->cellRole = [this, model](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole)
            return {};
        const QString name = model->columns().value(column).field;
        const data::Field *f = isWordColumn(name) ? MainTable->findField(name) : nullptr;
        // Reads by row index rather than the current record, so each grid row shows its own value.
        return f ? QVariant(shownWord(MainTable->valueAt(row, f->index()).toString())) : QVariant();
    };
    model->onError = [](std::exception_ptr e) { widgets::reportError(e); };
    DBGrid1->setModel(model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(DBGrid1, 1);
    Grid = DBGrid1;
    connect(DBGrid1, &framework::DBGrid::titleClick, this, [this](int c) { CliqueTitulo(DBGrid1, c); });
    // Double-click edits only while B_Altera is enabled, the same condition as the button itself.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        handler([this] {
            if (B_Altera->isEnabled())
                B_AlteraClick();
        });
    });
    keyPreview()->setEnabled(true);

    // Built after DS_MainTable, the object name and the description are set, since the entry
    // window's constructor reads all three. It is deleted in the destructor.
    F_Detalhe = new TF_CadastroDetalhe(this);
    retranslateUi();
    // 60 pixels of frame plus the column widths, at least 640; e.g. agencies give 60 + 680 = 740.
    int width = 60;
    for (const CadastroColumn &c : std::as_const(description_.columns))
        width += c.width;
    resize(std::max(width, 640), 460);
}

TF_Cadastro::~TF_Cadastro()
{
    delete F_Detalhe;
}

// Returns early while the description has no title or the grid is not yet built; otherwise column
// titles are set by position and widths are reapplied.
void TF_Cadastro::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    if (!description_.title)
        return;
    setWindowTitle(shown(description_.title));
    if (!DBGrid1)
        return;
    auto *model = DBGrid1->dataSetModel();
    QList<data::DataSetModel::Column> columns = model->columns();
    // Bounded by both lists, so a model with fewer columns than the description is not overrun.
    for (qsizetype i = 0; i < columns.size() && i < description_.columns.size(); ++i)
        columns[i].title = shown(description_.columns.at(i).caption);
    model->setColumns(columns);
    for (int i = 0; i < description_.columns.size(); ++i)
        DBGrid1->setColumnWidth(i, description_.columns.at(i).width);
}

// Null when services_ has no factory; openLookup then does nothing.
framework::TF_PesquisaGlobal5 *TF_Cadastro::pesquisaGlobal5() const
{
    return services_.pesquisaGlobal5 ? services_.pesquisaGlobal5() : nullptr;
}

void TF_Cadastro::FormShow()
{
    TF_EntryGrid5::FormShow();
    DBGrid1->setFocus();
}

// Keys are upper-cased, so a field named codigo_banco is passed on as CODIGO_BANCO.
QVariantMap TF_Cadastro::rowValues() const
{
    QVariantMap row;
    for (const QString &name : MainTable->fieldNames())
        row.insert(name.toUpper(), MainTable->value(name));
    return row;
}

// Defaults are applied first and prefill_ overrides them key by key; keys with no matching field
// are skipped. E.g. an account prefilled with {ATIVA: "N"} keeps the default company but starts
// inactive.
void TF_Cadastro::MainTableAfterInsert()
{
    QVariantMap values = description_.defaults(MainTable->connection());
    for (auto it = prefill_.cbegin(); it != prefill_.cend(); ++it)
        values.insert(it.key(), it.value());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (data::Field *f = MainTable->findField(it.key()))
            f->setValue(it.value());
}

void TF_Cadastro::MainTableBeforePost()
{
    // Runs inside the entry window's write transaction (TF_DetailGrid5::Grava).
    const data::Connection conn = MainTable->connection();
    // Normalised values are written back only where they differ, so unchanged fields are left as
    // they are.
    const QVariantMap row = registers::normalised(description_.which, rowValues());
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (data::Field *f = MainTable->findField(it.key()); f && f->value() != it.value())
            f->setValue(it.value());
    // The lock is taken before the refusal check and before nextId, so both run after it.
    registers::lockWrites(conn, description_.which);
    const QString refusal = registers::writeRefusal(conn, description_.which, row);
    // The exception leaves the post through the data set and reaches refusing, B_ExcluiClick or
    // FormClose, which show its message.
    if (!refusal.isEmpty())
        throw Refused(refusal);
    // Only a new row receives a key; an edited row keeps its own.
    if (MainTable->state() == data::DataSetState::Insert)
        MainTable->fieldByName(registers::registerTable(description_.which).keyField)
            .setValue(registers::nextId(conn, description_.which));
}

void TF_Cadastro::MainTableBeforeDelete()
{
    const QString refusal = registers::deleteRefusal(MainTable->connection(), description_.which, rowValues());
    if (!refusal.isEmpty())
        throw Refused(refusal);
}

// Close and open re-run the list SQL; locating the key brings the cursor back to the saved row. A
// null key leaves the cursor wherever open puts it.
void TF_Cadastro::reread(const QVariant &key)
{
    const widgets::WaitCursor wait;
    MainTable->close();
    MainTable->open();
    if (!key.isNull())
        MainTable->locate(registers::registerTable(description_.which).keyField, key);
}

// Entry point for other windows. With NO_Insert set it warns and returns false before anything
// opens. prefill_ holds the values only during NovoRegistro, so later inserts get defaults alone.
// It returns true once a save has been committed and does not reread.
bool TF_Cadastro::newRecord(const QVariantMap &values)
{
    if (framework::readPermissions(MainTable->connection()).NO_Insert) {
        widgets::message(widgets::MessageKind::Warning,
                         tr("Você não tem permissão para incluir em %1. Nada foi gravado.").arg(windowTitle()),
                         QMessageBox::Ok, {}, parentWidget() ? parentWidget() : this);
        return false;
    }
    if (!MainTable->isActive())
        MainTable->open();
    prefill_ = values;
    const int before = saves_;
    F_Detalhe->NovoRegistro(MainTable);
    prefill_.clear();
    return saves_ > before;
}

// saves_ rises only when a non-delete commit happens, so a cancelled entry leaves the list
// untouched. After a save the current row's key is used to reread.
void TF_Cadastro::B_NovoClick()
{
    if (!B_Novo->isEnabled())
        return;
    const int before = saves_;
    F_Detalhe->NovoRegistro(MainTable);
    if (saves_ > before)
        reread(MainTable->value(registers::registerTable(description_.which).keyField));
}

void TF_Cadastro::B_AlteraClick()
{
    TF_EntryGrid5::B_AlteraClick();
    if (!MainTable->isActive() || MainTable->isEmpty())
        return;
    // The key is taken before the entry window opens, so reread returns to this row.
    const QVariant key = MainTable->value(registers::registerTable(description_.which).keyField);
    const int before = saves_;
    F_Detalhe->AlteraRegistro(MainTable);
    if (saves_ > before)
        reread(key);
}

// The guards run after the base step. A refused delete is shown here; deletes never raise saves_,
// so no reread follows.
void TF_Cadastro::B_ExcluiClick()
{
    TF_EntryGrid5::B_ExcluiClick();
    if (!MainTable->isActive() || MainTable->isEmpty() || !B_Exclui->isEnabled())
        return;
    try {
        F_Detalhe->ExcluiRegistro(MainTable, true);
    } catch (const Refused &refused) {
        // Rolled back and nothing held: the row stays listed.
        widgets::message(widgets::MessageKind::Warning, refused.message, QMessageBox::Ok, {}, this);
    }
}

void TF_Cadastro::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    // Keeps the current row across the reread; an empty or closed table passes a null key.
    reread(MainTable->isActive() && !MainTable->isEmpty()
               ? MainTable->value(registers::registerTable(description_.which).keyField)
               : QVariant());
}

// ------------------------------------------------------------------ entry

TF_CadastroDetalhe::TF_CadastroDetalhe(TF_Cadastro *listWindow)
    : TF_DetailGrid5(session::RegistroAlterado, listWindow), listWindow_(listWindow)
{
    // E.g. "F_AgenciaDetalhe" for the agency list.
    setObjectName(listWindow->objectName() + QStringLiteral("Detalhe"));
    // A save is counted once its transaction is about to commit.
    OnCommit = [this](bool deleting) {
        // Deletes are not counted, so only inserts and changes trigger the list's reread.
        if (!deleting)
            ++listWindow_->saves_;
    };
    buildControls();
    retranslateUi();
    resize(620, sizeHint().height());
}

// One grid row per field: the caption in column 0 and a horizontal line of controls in column 1.
// Text, number and reference fields become DBEdits bound to the list's DS_MainTable. Choice and
// check fields are plain widgets that write through setField and are refreshed by showRow.
void TF_CadastroDetalhe::buildControls()
{
    auto *grid = new QGridLayout(clientArea());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    data::DataSource *source = listWindow_->DS_MainTable;
    int row = 0;
    for (const CadastroField &field : listWindow_->description().fields) {
        auto *caption = new QLabel(clientArea());
        captions_.insert(field.field, caption);
        grid->addWidget(caption, row, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        QWidget *control = nullptr;
        switch (field.kind) {
        case CadastroField::Kind::Text:
        case CadastroField::Kind::Number:
        case CadastroField::Kind::Reference: {
            auto *edit = new framework::DBEdit(clientArea());
            edit->setObjectName(QStringLiteral("DBEdit_") + field.name);
            edit->setDataSource(source);
            edit->setDataField(field.field);
            if (field.maxLength > 0)
                edit->setMaxLength(field.maxLength);
            // Numbers and reference codes are right-aligned.
            if (field.kind != CadastroField::Kind::Text)
                edit->setAlignment(Qt::AlignRight);
            if (field.width > 0)
                edit->setFixedWidth(field.width);
            // A zero width gives the edit stretch 1, so it fills the line.
            line->addWidget(edit, field.width > 0 ? 0 : 1);
            control = edit;
            if (field.kind == CadastroField::Kind::Reference) {
                auto *button = new QToolButton(clientArea());
                button->setObjectName(QStringLiteral("b_") + field.name);
                button->setText(QStringLiteral("..."));
                button->setFocusPolicy(Qt::NoFocus);
                // field is captured by value, so the lambda keeps its own copy of the description
                // entry.
                connect(button, &QToolButton::clicked, this, [this, field] { handler([&] { openLookup(field); }); });
                auto *label = new QLabel(clientArea());
                label->setObjectName(QStringLiteral("L_") + field.name);
                label->setFrameShape(QFrame::StyledPanel);
                label->setMinimumWidth(280);
                descriptions_.insert(field.field, label);
                line->addWidget(button);
                line->addWidget(label, 1);
                // Leaving the code edit refreshes the description label; the event filter adds F3
                // for the lookup.
                edit->OnExit = [this, field](framework::DBEdit *) { showDescription(field); };
                edit->installEventFilter(this);
            } else if (field.width > 0) {
                line->addStretch(1);
            }
            break;
        }
        case CadastroField::Kind::Choice: {
            auto *combo = new QComboBox(clientArea());
            combo->setObjectName(QStringLiteral("DBComboBox_") + field.name);
            // Item data 0 and 1 are the stored values; retranslateUi fills in the texts.
            combo->addItem(QString(), 0);
            combo->addItem(QString(), 1);
            combo->setFixedWidth(field.width);
            // activated fires only on a user choice, not on showRow's setCurrentIndex, so showing
            // a row never writes it.
            connect(combo, &QComboBox::activated, this, [this, field, combo](int index) {
                handler([&] { setField(field.field, combo->itemData(index)); });
            });
            line->addWidget(combo);
            line->addStretch(1);
            control = combo;
            break;
        }
        case CadastroField::Kind::Check: {
            auto *box = new QCheckBox(clientArea());
            box->setObjectName(QStringLiteral("DBCheckBox_") + field.name);
            // toggled also fires on showRow's setChecked, hence the showing_ guard.
            connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
                if (!showing_)
                    handler([&] { setField(field.field, on ? field.checked : field.unchecked); });
            });
            line->addWidget(box);
            line->addStretch(1);
            control = box;
            break;
        }
        }
        caption->setBuddy(control);
        controls_.insert(field.field, control);
        // The first field's control is the one the entry window starts on.
        if (!FirstTabField)
            FirstTabField = control;
        grid->addLayout(line, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // An empty stretching row keeps the controls at the top when the window is taller.
    grid->setRowStretch(row, 1);
}

void TF_CadastroDetalhe::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    if (!listWindow_)
        return;
    setWindowTitle(shown(listWindow_->description().title));
    for (const CadastroField &field : listWindow_->description().fields) {
        if (QLabel *caption = captions_.value(field.field))
            caption->setText(shown(field.caption));
        if (auto *combo = qobject_cast<QComboBox *>(controls_.value(field.field))) {
            combo->setItemText(0, registers::matchKindDescription(0));
            combo->setItemText(1, registers::matchKindDescription(1));
        }
        // Found by the object name buildControls gave it; fields without a button are skipped.
        if (auto *button = findChild<QToolButton *>(QStringLiteral("b_") + field.name))
            button->setToolTip(tr("Pesquisar (F3)"));
    }
}

void TF_CadastroDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    showRow();
}

void TF_CadastroDetalhe::showRow()
{
    if (!MainTable || !MainTable->isActive())
        return;
    showing_ = true;
    // Resets showing_ even if a value read throws.
    const auto done = qScopeGuard([this] { showing_ = false; });
    for (const CadastroField &field : listWindow_->description().fields) {
        const QVariant value = MainTable->value(field.field);
        if (auto *combo = qobject_cast<QComboBox *>(controls_.value(field.field)))
            combo->setCurrentIndex(std::max(0, combo->findData(value.toInt())));
        else if (auto *box = qobject_cast<QCheckBox *>(controls_.value(field.field)))
            box->setChecked(value.isNull() ? field.checked == QVariant(1)
                                           : value == field.checked || value.toString() == field.checked.toString());
        else if (field.kind == CadastroField::Kind::Reference)
            showDescription(field);
    }
}

void TF_CadastroDetalhe::showDescription(const CadastroField &field)
{
    QLabel *label = descriptions_.value(field.field);
    if (!label || !MainTable || !MainTable->isActive())
        return;
    const QVariant code = MainTable->value(field.field);
    // A null or blank code clears the label; no lookup is made.
    if (code.isNull() || code.toString().trimmed().isEmpty()) {
        label->clear();
        return;
    }
    const std::optional<QString> text = registers::describe(MainTable->connection(), field.reference, code);
    // An unknown code shows notRegistered's text instead of an empty label.
    label->setText(text ? *text : registers::notRegistered(field.reference, code));
}

void TF_CadastroDetalhe::setField(const QString &field, const QVariant &value)
{
    if (!MainTable || !MainTable->isActive())
        return;
    // Puts the row into edit mode first, so a combo or check change on a browsed row starts an
    // edit.
    if (!MainTable->isEditing())
        MainTable->edit();
    MainTable->fieldByName(field).setValue(value);
}

void TF_CadastroDetalhe::openLookup(const CadastroField &field)
{
    framework::TF_PesquisaGlobal5 *lookup = listWindow_->pesquisaGlobal5();
    if (!lookup || !MainTable || !MainTable->isActive())
        return;
    QStringList titles;
    switch (field.reference) {
    case Reference::Bank:
        titles = {tr("Código"), tr("Nome")};
        break;
    case Reference::Agency:
        titles = {tr("Código"), tr("Banco"), tr("Agência"), tr("Nome")};
        break;
    case Reference::Company:
        titles = {tr("Código"), tr("Razão Social")};
        break;
    case Reference::BankHistory:
        titles = {tr("Código"), tr("Descrição"), tr("Espécie")};
        break;
    }
    // A null result means the lookup returned nothing, so the field is left unchanged.
    const QVariant code =
        lookup->Open(registers::lookupSql(field.reference, titles), 1, 2, 3, framework::pgStyle::pgWordSearch);
    if (code.isNull())
        return;
    setField(field.field, code);
    showDescription(field);
}

bool TF_CadastroDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    // F3 counts only on a reference field's edit; the key is consumed there, and every other event
    // goes to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3)
        for (const CadastroField &field : listWindow_->description().fields)
            if (controls_.value(field.field) == watched && field.kind == CadastroField::Kind::Reference) {
                handler([&] { openLookup(field); });
                return true;
            }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// Wraps a write of the entry window so a refusal becomes a warning instead of leaving the handler.
template<typename Write> void TF_CadastroDetalhe::refusing(Write &&write)
{
    try {
        write();
    } catch (const TF_Cadastro::Refused &refused) {
        // The write has been rolled back: the message holds no lock. The
        // button's remaining steps (closing, a new row) are skipped.
        widgets::message(widgets::MessageKind::Warning, refused.message, QMessageBox::Ok, {}, this);
    }
}

void TF_CadastroDetalhe::B_NovoClick()
{
    refusing([this] { TF_DetailGrid5::B_NovoClick(); });
}

void TF_CadastroDetalhe::B_GravaClick()
{
    refusing([this] { TF_DetailGrid5::B_GravaClick(); });
}

void TF_CadastroDetalhe::FormClose(QCloseEvent *event)
{
    try {
        TF_DetailGrid5::FormClose(event);
    } catch (const TF_Cadastro::Refused &refused) {
        // Ignoring the event keeps the window open on a refused row, so it can be corrected or
        // cancelled.
        event->ignore();
        widgets::message(widgets::MessageKind::Warning, refused.message, QMessageBox::Ok, {}, this);
    }
}

} // namespace windows
