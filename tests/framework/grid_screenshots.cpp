// Writes a picture of the master list window and of the detail grid window,
// over the demo statements, into the folder given as argument:
//   QT_QPA_PLATFORM=offscreen grid_screenshots docs/screenshots
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "session/SessionRoutines.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace framework;

namespace {

// Every save ANDs its result into this flag, so one failed picture makes main return 1 while the
// later pictures are still attempted.
bool ok = true;

void save(QWidget *window, const QString &path)
{
    ok &= testsupport::saveScreenshot(window, path);
}

// Display mask shared by the money fields of both windows, so debit, credit and item values are
// formatted the same way.
const QString kMoney = QStringLiteral("###,###,##0.00");

// A statement list as the statement window shows it, without its account
// and period controls.
class StatementList : public TF_EntryGrid5
{
public:
    // Everything is set up here, before show: the query text, the types of the computed columns,
    // and the grid with its model. main relies on DBGrid1 existing as soon as construction ends.
    explicit StatementList(const data::Connection &connection) : TF_EntryGrid5(connection)
    {
        setWindowTitle(QStringLiteral("Lançamento de Extrato Bancário"));
        // The outer SELECT * FROM (...) T turns the aliases NOME_CONTA, DESC_SITUACAO,
        // DESC_ORIGEM, QTDE, DEBITOS and CREDITOS into plain columns of T. QTDE counts the
        // statement's items. DEBITOS and CREDITOS add up item values whose movement kind has TIPO
        // 'D' or 'C'. COALESCE makes a statement with no items show 0 rather than null, and treats
        // a null ORIGEM as 'M', so it reads Manual.
        MainTable->setSql(
            QStringList{QStringLiteral("SELECT * FROM ("),
                        QStringLiteral("SELECT E.ID_EXTRATO_BANCARIO, E.DATA_MOVIMENTO, C.NUMERO_CONTA, C.NOME "
                                       "NOME_CONTA,"),
                        QStringLiteral("  CASE E.SITUACAO WHEN 'A' THEN 'Aberto' WHEN 'D' THEN 'Divergente' ELSE "
                                       "'Conciliado' END DESC_SITUACAO,"),
                        QStringLiteral("  CASE COALESCE(E.ORIGEM, 'M') WHEN 'M' THEN 'Manual' ELSE 'Automático' END "
                                       "DESC_ORIGEM,"),
                        QStringLiteral("  (SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I"),
                        QStringLiteral("    WHERE I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO) QTDE,"),
                        QStringLiteral("  (SELECT COALESCE(SUM(I.VALOR), 0) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I"),
                        QStringLiteral("    JOIN ORVIK_FIN.ESPECIE_MOVIMENTO EM ON EM.CODIGO_ESPECIE_MOVIMENTO = "
                                       "I.CODIGO_ESPECIE_MOVIMENTO"),
                        QStringLiteral("    WHERE I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO AND EM.TIPO = 'D') "
                                       "DEBITOS,"),
                        QStringLiteral("  (SELECT COALESCE(SUM(I.VALOR), 0) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I"),
                        QStringLiteral("    JOIN ORVIK_FIN.ESPECIE_MOVIMENTO EM ON EM.CODIGO_ESPECIE_MOVIMENTO = "
                                       "I.CODIGO_ESPECIE_MOVIMENTO"),
                        QStringLiteral("    WHERE I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO AND EM.TIPO = 'C') "
                                       "CREDITOS"),
                        QStringLiteral("FROM ORVIK_FIN.EXTRATO_BANCARIO E"),
                        QStringLiteral("JOIN ORVIK_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
                                       "E.SEQUENCIAL_CONTA_CORRENTE"),
                        QStringLiteral(") T")});
        // Only these four computed columns get an explicit type here. Money columns take kMoney as
        // their display format.
        MainTable->defineField(QStringLiteral("DATA_MOVIMENTO"), data::FieldType::Date);
        MainTable->defineField(QStringLiteral("QTDE"), data::FieldType::Integer);
        MainTable->defineField(QStringLiteral("DEBITOS"), data::FieldType::Float, kMoney);
        MainTable->defineField(QStringLiteral("CREDITOS"), data::FieldType::Float, kMoney);

        // The layout and the grid go into clientArea() rather than the window itself, so the
        // inherited frame around the client area stays in place.
        auto *layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(8, 8, 8, 8);
        DBGrid1 = new DBGrid(clientArea());
        // The model reads the inherited DS_MainTable and is parented to the grid, so it is
        // destroyed with it.
        auto *model = new data::DataSetModel(DS_MainTable, DBGrid1);
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        // Each entry is field name, caption and alignment; empty braces keep the default
        // alignment. The order here is the grid's column order, and main's width table indexes it
        // from 0 (Data) to 6 (Débitos).
        model->setColumns({{QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("Data"), {}},
                           {QStringLiteral("NUMERO_CONTA"), QStringLiteral("Conta"), right},
                           {QStringLiteral("NOME_CONTA"), QStringLiteral("Nome da Conta"), {}},
                           {QStringLiteral("DESC_SITUACAO"), QStringLiteral("Situação"), {}},
                           {QStringLiteral("DESC_ORIGEM"), QStringLiteral("Origem"), {}},
                           {QStringLiteral("QTDE"), QStringLiteral("Itens"), right},
                           {QStringLiteral("DEBITOS"), QStringLiteral("Débitos"), right},
                           {QStringLiteral("CREDITOS"), QStringLiteral("Créditos"), right}});
        DBGrid1->setModel(model);
        layout->addWidget(DBGrid1);
        // A title click passes the column index to the inherited CliqueTitulo. main makes the same
        // call directly for column 0.
        connect(DBGrid1, &DBGrid::titleClick, this, [this](int column) { CliqueTitulo(DBGrid1, column); });
        // The inherited Grid member points to the same grid, so base-class code that uses Grid
        // acts on this grid.
        Grid = DBGrid1;
        keyPreview()->setEnabled(true);
        resize(860, 380);
    }

    // Public so main can set column widths and the current row after construction.
    DBGrid *DBGrid1 = nullptr;
};

// One statement: its header from the list's current row and its items.
class StatementDetail : public TF_DetailGrid5
{
public:
    // header is the list's data source and is not owned here; its current row supplies the edits
    // and the item filter. items_ uses the same connection as the list.
    StatementDetail(const data::Connection &connection, data::DataSource *header)
        : TF_DetailGrid5(session::RegistroAlterado), items_(connection)
    {
        setWindowTitle(QStringLiteral("Detalhes Lançamento de Extrato Bancário"));
        // The :ID_EXTRATO_BANCARIO parameter is only bound in FormShow, so the items query is not
        // opened here.
        items_.setSql(
            QStringList{QStringLiteral("SELECT H.DESCRICAO, I.DOCUMENTO, I.CODIGO_ESPECIE_MOVIMENTO, I.VALOR"),
                        QStringLiteral("FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I"),
                        QStringLiteral("JOIN ORVIK_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = "
                                       "I.CODIGO_HISTORICO_BANCARIO"),
                        QStringLiteral("WHERE I.ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO"),
                        QStringLiteral("ORDER BY I.ID_EXTRATO_BANCARIO_ITEM")});
        items_.defineField(QStringLiteral("VALOR"), data::FieldType::Float, kMoney);
        // Kept so FormShow can read the id of the header's current row.
        header_ = header;

        auto *layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(8, 8, 8, 8);
        auto *box = new QGroupBox(QStringLiteral("Extrato"), clientArea());
        auto *form = new QFormLayout(box);
        // Builds a DBEdit bound to one header field, adds it as a form row with the caption, and
        // returns it so the caller can change it. It captures by reference, which only holds while
        // the constructor is running.
        auto field = [&](const char *name, const QString &caption) {
            auto *edit = new DBEdit(box);
            edit->setDataSource(header);
            edit->setDataField(QString::fromLatin1(name));
            form->addRow(caption, edit);
            return edit;
        };
        // Only the date stays editable: the account is read-only, the situation is disabled, and
        // FirstTabField points at the date edit.
        field("NOME_CONTA", QStringLiteral("Conta Corrente"))->setReadOnly(true);
        FirstTabField = field("DATA_MOVIMENTO", QStringLiteral("&Data"));
        field("DESC_SITUACAO", QStringLiteral("Situação"))->setEnabled(false);
        layout->addWidget(box);

        auto *grid = new DBGrid(clientArea());
        // The item data source is parented to the window and the model to the grid, so both go
        // away with the detail window.
        auto *model = new data::DataSetModel(new data::DataSource(&items_, this), grid);
        model->setColumns({{QStringLiteral("DESCRICAO"), QStringLiteral("Histórico"), {}},
                           {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), {}},
                           {QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), QStringLiteral("Espécie"), Qt::AlignCenter},
                           {QStringLiteral("VALOR"), QStringLiteral("Valor"), Qt::AlignRight | Qt::AlignVCenter}});
        grid->setModel(model);
        // Only Histórico and Documento get fixed widths; Espécie and Valor keep their defaults.
        grid->setColumnWidth(0, 260);
        grid->setColumnWidth(1, 110);
        layout->addWidget(grid, 1);
        attachItemMenu(grid);
        resize(640, 420);
    }

protected:
    // The base FormShow runs first. Then the items are closed, re-bound to the header's current
    // ID_EXTRATO_BANCARIO and reopened. Without the close and reopen, the grid would keep the
    // items of whichever statement was shown before.
    void FormShow() override
    {
        TF_DetailGrid5::FormShow();
        items_.close();
        items_.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"),
                        header_->dataSet()->value(QStringLiteral("ID_EXTRATO_BANCARIO")));
        items_.open();
    }

private:
    // Declared before header_ and built in the initializer list from the same connection as the
    // list.
    data::Query items_;
    data::DataSource *header_ = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);

    // Any status other than Ready prints the problem and exits with 1 before any window is
    // created.
    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
    if (db.status() != testsupport::TestDatabase::Status::Ready) {
        std::printf("no database: %s\n", qPrintable(db.problem()));
        return 1;
    }

    StatementList list(db.connection());
    list.show();
    // Called after show and before the widths are set. This has the same effect as clicking the
    // Data title.
    list.CliqueTitulo(list.DBGrid1, 0);
    // Seven widths cover columns 0 to 6; the eighth column, Créditos, keeps its default width.
    const int widths[] = {88, 78, 180, 92, 92, 50, 100};
    for (int c = 0; c < 7; ++c)
        list.DBGrid1->setColumnWidth(c, widths[c]);
    // Selects the seventh row's account name, so this assumes the demo data has at least seven
    // statements.
    list.DBGrid1->setCurrentIndex(list.DBGrid1->model()->index(6, 2));
    save(&list, folder.filePath(QStringLiteral("TF_EntryGrid5.png")));

    // The detail reads the list's DS_MainTable, so its header edits and its item filter follow the
    // row selected above.
    StatementDetail detail(db.connection(), list.DS_MainTable);
    // The timer has to be armed before AlteraRegistro, because that call blocks in the dialog's
    // modal run. After 50 ms it saves the picture and rejects the dialog, which lets
    // AlteraRegistro return. Being parented to the detail, the timer cannot fire after the detail
    // is gone.
    QTimer::singleShot(50, &detail, [&] {
        save(&detail, folder.filePath(QStringLiteral("TF_DetailGrid5.png")));
        detail.done(QDialog::Rejected);
    });
    detail.AlteraRegistro(list.MainTable);
    return ok ? 0 : 1;
}
