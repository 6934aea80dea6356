/*
 * Lists the bank statement imports, one row per imported file, newest first, with a lower grid
 * showing the statements of the selected import. Moving to another row reloads that lower grid
 * through `showCurrentImport`, which also enables or disables the two commands this window adds.
 * "Salvar arquivo original" writes the stored bytes of the import to a chosen path. "Desfazer
 * importação" removes the statements that may be removed, then reloads the list.
 * `addImportHistoryCommand` puts a Ctrl+H command on the statement list window; it opens this
 * window modally for that window's account and refreshes the list afterwards.
 */
#include "windows/U_ExtratoBancarioImportacoes.h"

#include "framework/DBGrid.h"
#include "framework/Handler.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "framework/ToolStrip.h"
#include "import/ImportHistory.h"
#include "import/ImportTypes.h"
#include "import/LayoutRecognition.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"
#include "statements/StatementRecords.h"
#include "windows/U_ExtratoBancario.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QVBoxLayout>

namespace windows {

using framework::handler;

namespace {

// Makes the grid read-only with whole-row selection, and passes any error the model meets to the
// shared error report. Widths are applied by position, so each entry of `widths` sizes the column
// with the same index.
void setUpGrid(framework::DBGrid *grid, data::DataSetModel *model, const QList<int> &widths)
{
    model->setReadOnly(true);
    model->onError = [](std::exception_ptr e) { widgets::reportError(e); };
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setAlternatingRowColors(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setDefaultSectionSize(22);
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths.at(c));
}

// Replaces titles in column order and stops at the shorter of the two lists: extra titles are
// ignored, and columns without a title keep the one they had.
void setTitles(framework::DBGrid *grid, const QStringList &titles)
{
    auto *model = grid->dataSetModel();
    QList<data::DataSetModel::Column> columns = model->columns();
    for (qsizetype i = 0; i < columns.size() && i < titles.size(); ++i)
        columns[i].title = titles.at(i);
    model->setColumns(columns);
}

} // namespace

// The order matters: `buildGrids` needs `DS_Extratos` from `buildQueries` and the buttons from
// `buildToolStrip`, and `retranslateUi` runs last so that every caption and title it sets exists.
TF_ExtratoBancarioImportacoes::TF_ExtratoBancarioImportacoes(const data::Connection &connection,
                                                             const QVariant &sequencialContaCorrente, QWidget *parent)
    : TF_EntryGrid5(connection, parent)
{
    setObjectName(QStringLiteral("F_ExtratoBancarioImportacoes"));
    buildQueries(sequencialContaCorrente);
    buildToolStrip();
    buildGrids();
    retranslateUi();
    resize(1000, 560);
}

void TF_ExtratoBancarioImportacoes::buildQueries(const QVariant &sequencialContaCorrente)
{
    // A filter or a title click extends the list after its last line.
    QStringList sql = import::importListSql(!sequencialContaCorrente.isNull());
    // The fixed order puts the latest import first, and the higher id first when two imports share
    // the same date.
    sql << framework::whereMarker() << framework::orderByMarker()
        << QStringLiteral(" ORDER BY \"DATA_IMPORTACAO\" DESC, \"ID_IMPORTACAO_EXTRATO\" DESC");
    MainTable->setSql(sql);
    for (const data::FieldDef &def : import::importListFields())
        MainTable->defineField(def);
    if (!sequencialContaCorrente.isNull())
        MainTable->setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), sequencialContaCorrente.toLongLong());
    // Each move in the list reloads the lower grid; the call goes through `handler`, so any
    // failure is handled there instead of escaping the dataset's event.
    MainTable->events.afterScroll = [this](data::DataSet &) { handler([this] { showCurrentImport(); }); };

    Q_Extratos = new data::Query(MainTable->connection(), import::importStatementsSql(), this);
    for (const data::FieldDef &def : import::importStatementsFields())
        Q_Extratos->defineField(def);
    // Starts with id 0, the same value `currentImport` returns when no import is current.
    Q_Extratos->setParam(QStringLiteral("ID_IMPORTACAO_EXTRATO"), qint64(0));
    DS_Extratos = new data::DataSource(Q_Extratos, this);
}

void TF_ExtratoBancarioImportacoes::buildToolStrip()
{
    // Imports are made by the import dialog and changed by nobody: the
    // strip keeps locate, filter, print and exit.
    for (framework::SpeedButton *b : {B_Novo, B_Altera, B_Exclui, B_Pesquisa_Principal}) {
        // Both hidden and disabled, so the base form's commands cannot reach them either.
        b->setVisible(false);
        b->setEnabled(false);
    }
    for (QAction *a : {Novo1, Altera1, Exclui1})
        a->setVisible(false);
    // Both new buttons go after `Template_Separator3`; they stay disabled until
    // `showCurrentImport` finds statements.
    B_SalvarArquivo = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Save, Template_Separator3);
    B_SalvarArquivo->setObjectName(QStringLiteral("B_SalvarArquivo"));
    B_DesfazerImportacao = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Cancel, Template_Separator3);
    B_DesfazerImportacao->setObjectName(QStringLiteral("B_DesfazerImportacao"));
    connect(B_SalvarArquivo, &QAction::triggered, this, [this] { handler([this] { B_SalvarArquivoClick(); }); });
    connect(B_DesfazerImportacao, &QAction::triggered, this,
            [this] { handler([this] { B_DesfazerImportacaoClick(); }); });
}

void TF_ExtratoBancarioImportacoes::buildGrids()
{
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    DBGrid1 = new framework::DBGrid(clientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto *model = new data::DataSetModel(DS_MainTable, DBGrid1);
    model->setColumns({{QStringLiteral("CONTA"), {}, {}},
                       {QStringLiteral("DATA_INICIAL"), {}, centre},
                       {QStringLiteral("DATA_FINAL"), {}, centre},
                       {QStringLiteral("NOME_ARQUIVO"), {}, {}},
                       {QStringLiteral("LEIAUTE"), {}, {}},
                       {QStringLiteral("QUANTIDADE_DIAS"), {}, right},
                       {QStringLiteral("EXTRATOS"), {}, right},
                       {QStringLiteral("USUARIO_IMPORTACAO"), {}, {}},
                       {QStringLiteral("DATA_IMPORTACAO"), {}, centre}});
    // Overrides only the display text of the LEIAUTE column and returns an empty variant for every
    // other cell and role. A code that `layoutFromCode` does not recognise shows as empty text;
    // Febraban gets its own caption, and other layouts use `layoutName`.
    model->cellRole = [this, model](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole || model->columns().value(column).field != u"LEIAUTE")
            return {};
        const data::Field *f = MainTable->findField(QStringLiteral("LEIAUTE"));
        const std::optional<import::Layout> l =
            f ? import::layoutFromCode(MainTable->valueAt(row, f->index()).toString()) : std::nullopt;
        if (!l)
            return QString();
        return *l == import::Layout::Febraban ? tr("Padrão Febraban") : import::layoutName(*l);
    };
    // Nine widths, one for each of the nine columns set above.
    setUpGrid(DBGrid1, model, {90, 84, 84, 200, 130, 50, 80, 116, 136});
    // Stretch factors 3 and 2 give the import list three fifths of the spare height and the
    // statements two fifths.
    layout->addWidget(DBGrid1, 3);
    // Makes this grid the one the base form works with.
    Grid = DBGrid1;
    connect(DBGrid1, &framework::DBGrid::titleClick, this, [this](int column) { CliqueTitulo(DBGrid1, column); });

    statementsCaption_ = new QLabel(clientArea());
    layout->addWidget(statementsCaption_);
    DBGridExtratos = new framework::DBGrid(clientArea());
    DBGridExtratos->setObjectName(QStringLiteral("DBGridExtratos"));
    auto *statements = new data::DataSetModel(DS_Extratos, DBGridExtratos);
    statements->setColumns({{QStringLiteral("DATA_MOVIMENTO"), {}, centre},
                            {QStringLiteral("DESCRICAO_SITUACAO"), {}, {}},
                            {QStringLiteral("LANCAMENTO"), {}, right},
                            {QStringLiteral("DATA_CONCILIACAO"), {}, centre},
                            {QStringLiteral("USUARIO_CONCILIACAO"), {}, {}}});
    // The situation column shows the text `shownDescription` gives for the stored code, not the
    // raw value.
    statements->cellRole = [this, statements](int row, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole || statements->columns().value(column).field != u"DESCRICAO_SITUACAO")
            return {};
        const data::Field *f = Q_Extratos->findField(QStringLiteral("DESCRICAO_SITUACAO"));
        return f ? QVariant(statements::records::shownDescription(Q_Extratos->valueAt(row, f->index()).toString()))
                 : QVariant();
    };
    setUpGrid(DBGridExtratos, statements, {84, 100, 90, 136, 130});
    layout->addWidget(DBGridExtratos, 2);
    setTabOrder(DBGrid1, DBGridExtratos);
}

void TF_ExtratoBancarioImportacoes::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(tr("Importações de Extrato Bancário"));
    // `retranslateUi` can run before the added buttons or the grids exist; each guard skips the
    // parts that are not built yet.
    if (!B_SalvarArquivo)
        return;
    B_SalvarArquivo->setCaption(tr("&Salvar arquivo original..."));
    B_SalvarArquivo->setHint(tr("Grava no disco o arquivo importado, byte a byte"));
    B_DesfazerImportacao->setCaption(tr("&Desfazer importação do arquivo"));
    B_DesfazerImportacao->setHint(tr("Exclui os extratos desta importação que não estão conciliados"));
    if (!DBGrid1)
        return;
    statementsCaption_->setText(tr("Extratos da importação"));
    setTitles(DBGrid1, {tr("Conta"), tr("Data Inicial"), tr("Data Final"), tr("Arquivo"), tr("Layout"), tr("Dias"),
                        tr("Extratos"), tr("Usuário"), tr("Data Importação")});
    setTitles(DBGridExtratos,
              {tr("Data"), tr("Situação"), tr("Lançamentos"), tr("Dt Conciliação"), tr("Usuário Conciliação")});
}

void TF_ExtratoBancarioImportacoes::FormShow()
{
    TF_EntryGrid5::FormShow();
    // The import list gets the focus each time the window is shown.
    DBGrid1->setFocus();
}

void TF_ExtratoBancarioImportacoes::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    // Also called here, so the lower grid and the buttons match the current row as soon as the
    // list opens.
    showCurrentImport();
}

qint64 TF_ExtratoBancarioImportacoes::currentImport() const
{
    // A closed or empty list gives 0; every caller treats 0 as "nothing to act on".
    if (!MainTable->isActive() || MainTable->isEmpty())
        return 0;
    return MainTable->value(QStringLiteral("ID_IMPORTACAO_EXTRATO")).toLongLong();
}

void TF_ExtratoBancarioImportacoes::showCurrentImport()
{
    const qint64 id = currentImport();
    // The query is closed before its parameter changes and is then reopened, so the grid shows
    // only the statements of the current import (none for 0).
    Q_Extratos->close();
    Q_Extratos->setParam(QStringLiteral("ID_IMPORTACAO_EXTRATO"), id);
    Q_Extratos->open();
    const bool hasStatements = !Q_Extratos->isEmpty();
    B_SalvarArquivo->setEnabled(hasStatements);
    // Undoing also requires that `NO_Delete` is not set; saving the file requires only that the
    // import has statements.
    B_DesfazerImportacao->setEnabled(hasStatements && !NO_Delete);
}

void TF_ExtratoBancarioImportacoes::B_SalvarArquivoClick()
{
    const qint64 id = currentImport();
    if (id == 0)
        return;
    const QByteArray bytes = import::importedFileBytes(MainTable->connection(), id);
    // The warning appears only when there are no stored bytes and the import also has no
    // statements.
    if (bytes.isEmpty() && Q_Extratos->isEmpty()) {
        widgets::message(widgets::MessageKind::Warning, import::messages::originalFileGone(), QMessageBox::Ok, {},
                         this);
        return;
    }
    widgets::FileDialogRequest request;
    request.mode = widgets::FileDialogMode::Save;
    request.caption = tr("Salvar arquivo original");
    // The dialog starts from the file name recorded for the import.
    request.directory = MainTable->value(QStringLiteral("NOME_ARQUIVO")).toString();
    request.filter = tr("Todos (*.*)");
    request.parent = this;
    const QString path = widgets::fileDialog(request);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // Written beside the target and renamed over it: a failure never leaves
    // a file half-written.
    QSaveFile file(path);
    // A failure in any of opening, writing every byte or committing is reported with
    // `errorString`, and no success message follows.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        widgets::message(widgets::MessageKind::Error,
                         tr("Não foi possível gravar o arquivo %1: %2").arg(path, file.errorString()), QMessageBox::Ok,
                         {}, this);
        return;
    }
    widgets::message(widgets::MessageKind::Information,
                     tr("Arquivo gravado em %1 (%2 bytes).").arg(path).arg(bytes.size()), QMessageBox::Ok, {}, this);
}

void TF_ExtratoBancarioImportacoes::B_DesfazerImportacaoClick()
{
    const qint64 id = currentImport();
    if (id == 0)
        return;
    // An import that can no longer be read ends the command silently.
    const std::optional<import::ImportRecord> record = import::readImport(MainTable->connection(), id);
    if (!record)
        return;
    const import::UndoImportPlan plan = import::planUndoImport(MainTable->connection(), id);
    // `planUndoImport` decides what may be removed; when nothing can be removed, the user is told
    // so and nothing changes.
    if (plan.removable.isEmpty()) {
        widgets::message(widgets::MessageKind::Warning, import::messages::nothingToUndo(), QMessageBox::Ok, {}, this);
        return;
    }
    // The question quotes the removable count and the days kept; No is the default button, and any
    // answer other than Yes cancels.
    if (widgets::message(widgets::MessageKind::Confirmation,
                         import::messages::undoImportQuestion(*record, plan.removable.size(), plan.keptDays),
                         QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No) != QMessageBox::Yes)
        return;
    import::UndoImportResult result;
    {
        // The wait cursor is scoped to the undo alone, so the result message shows with the normal
        // cursor.
        const widgets::WaitCursor wait;
        result = import::undoImport(MainTable->connection(), id);
    }
    // The outcome text is shown in both cases; only the message kind depends on whether the status
    // is `Undone`.
    widgets::message(result.status == import::UndoImportResult::Status::Undone ? widgets::MessageKind::Information
                                                                               : widgets::MessageKind::Error,
                     result.outcome.text, QMessageBox::Ok, {}, this);
    // Reloads the list, because the undo changes what it shows.
    B_LocalizaClick();
}

void TF_ExtratoBancarioImportacoes::B_LocalizaClick()
{
    TF_EntryGrid5::B_LocalizaClick();
    // Reopening the list reads it again with the current filter and order, and the wait cursor
    // covers the read.
    const widgets::WaitCursor wait;
    MainTable->close();
    MainTable->open();
}

namespace {

// The command's caption follows the list window's language.
class ImportHistoryCaption : public QObject
{
public:
    explicit ImportHistoryCaption(QAction *action) : QObject(action), action_(action) { update(); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            update();
        // The event is passed on unchanged, so the window still handles it too.
        return QObject::eventFilter(watched, event);
    }

private:
    void update() { action_->setText(TF_ExtratoBancarioImportacoes::tr("&Histórico de importações...")); }

    QAction *action_;
};

} // namespace

void addImportHistoryCommand(TF_ExtratoBancario &list)
{
    auto *action = new QAction(&list);
    action->setObjectName(QStringLiteral("ImportacoesExtrato1"));
    // Ctrl+H opens this window from the statement list.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    list.installEventFilter(new ImportHistoryCaption(action));
    // Inserted in the popup menu before `N1`.
    list.PopupMenu1->insertAction(list.N1, action);
    list.addAction(action); // the shortcut works without opening the menu
    QObject::connect(action, &QAction::triggered, &list, [&list] {
        handler([&list] {
            // Modal, using the list window's connection and account, and destroyed when this block
            // ends.
            TF_ExtratoBancarioImportacoes window(list.MainTable->connection(), list.Sequencial_Conta_Corrente, &list);
            window.exec();
            // An undone import changes the list behind.
            list.B_LocalizaClick();
        });
    });
}

} // namespace windows
