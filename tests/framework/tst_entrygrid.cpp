// The master list window over a real query: enabling by permissions and
// rows, shortcuts, title clicks, quick listing hook, criteria lifetime.
#include "GridWindowSupport.h"
#include "framework/C_EntryGrid5.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/DBGrid.h"
#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "framework/UpdateSqlObject.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/report/Document.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// Exercises TF_EntryGrid5 through BankList, a subclass that points MainTable at T_BANCO, puts a
// DBGrid over DS_MainTable and logs what it is asked to do in `clicks` and `listings` instead of
// always opening dialogs. Each slot gets a fresh database and an empty T_BANCO from init. A test
// writes permission and bank rows first, then builds and shows the window, whose rules read them.
// Button state is read back as strings by states() and menuStates(). Filtering and ordering are
// checked by comparing MainTable->sql() with kListSql plus the W and O marker lines that the
// window appends.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");
// The list query wraps the select in a derived table, and anything the window adds comes after
// these three lines, so sql().mid(kListSql.size()) yields only the added filter and ordering
// lines.
const QStringList kListSql{"SELECT * FROM (", "SELECT CODIGO, NOME, VALOR FROM T_BANCO", ") T"};

// A list window as a derived window builds one.
class BankList : public TF_EntryGrid5
{
public:
    // The title set here reaches the quick listing, where quickListing expects "Listagem Bancos".
    explicit BankList(const data::Connection &connection) : TF_EntryGrid5(connection)
    {
        setWindowTitle(QStringLiteral("Bancos"));
        MainTable->setSql(kListSql);
        // Gives the update object a statement for T_BANCO deletes; buttonsFollowWrites deletes a
        // row through MainTable.
        UPD_MainTable->setDeleteSql({QStringLiteral("DELETE FROM T_BANCO WHERE CODIGO = :OLD_CODIGO")});
        auto *layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        grid = new DBGrid(clientArea());
        // `column()` reads rows through this model, so list comparisons see the order in which the
        // reopened query returned rows.
        model = new data::DataSetModel(DS_MainTable, this);
        grid->setModel(model);
        // Qt's default tab chain follows creation order (edit, memo, grid), which is the path
        // enterRule expects Enter to walk.
        layout->addWidget(edit);
        layout->addWidget(memo);
        layout->addWidget(grid);
        // Routes header clicks to CliqueTitulo, which rewrites the ordering block of MainTable's
        // SQL; the title-click tests check the result.
        connect(grid, &DBGrid::titleClick, this, [this](int column) { CliqueTitulo(grid, column); });
        // Logged from the action's own signal, so it is recorded only when B_Novo triggers; a
        // disabled action does not fire its shortcut, which is why "Ins, insert forbidden" expects
        // no click.
        connect(B_Novo, &QAction::triggered, this, [this] { clicks << QStringLiteral("Novo"); });
        resize(560, 360);
    }

    // Runs the base handler first, then logs, so "Altera" shows that the override was reached by
    // the key or button.
    void B_AlteraClick() override
    {
        TF_EntryGrid5::B_AlteraClick();
        clicks << QStringLiteral("Altera");
    }
    void B_ExcluiClick() override
    {
        TF_EntryGrid5::B_ExcluiClick();
        clicks << QStringLiteral("Exclui");
    }
    // Always logs, but opens the real filter dialog only when realFilter is set; tests that set no
    // modal handler would otherwise block on the dialog.
    void B_FiltroClick() override
    {
        clicks << QStringLiteral("Filtro");
        if (realFilter)
            TF_EntryGrid5::B_FiltroClick();
    }

    // Display text of column `c`, row by row, in model order.
    QStringList column(int c) const
    {
        QStringList values;
        for (int row = 0; row < model->rowCount(); ++row)
            values << model->data(model->index(row, c), Qt::DisplayRole).toString();
        return values;
    }

    QLineEdit *edit = nullptr;
    QPlainTextEdit *memo = nullptr;
    DBGrid *grid = nullptr;
    data::DataSetModel *model = nullptr;
    QStringList clicks;
    // Each entry is "sourceObjectName|title", one per quick listing request.
    QStringList listings;
    // When false, B_FiltroClick only logs; criteria tests set it to run the dialog.
    bool realFilter = false;

protected:
    // Logs every request and forwards to the base only when realListing is set; the base opens the
    // preview window.
    void showQuickListing(QTableView *source, TF_Listagem5::Source kind, const QString &title) override
    {
        listings << QStringLiteral("%1|%2").arg(source->objectName(), title);
        if (realListing)
            TF_EntryGrid5::showQuickListing(source, kind, title);
    }

public:
    // Set only by quickListingInThePreview, which handles the modal preview.
    bool realListing = false;
};

// "on" or "off" for each of the buttons that the enabling rules set, in the
// order Novo, Altera, Exclui, Print. A hidden button is shown for a moment:
// Qt reports hidden actions as disabled and keeps their own state apart.
QString states(const BankList &w)
{
    QStringList out;
    for (QAction *a : {static_cast<QAction *>(w.B_Novo), static_cast<QAction *>(w.B_Altera),
                       static_cast<QAction *>(w.B_Exclui), static_cast<QAction *>(w.B_Print)}) {
        const bool hidden = !a->isVisible();
        a->setVisible(true);
        out << (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        // Restores the visibility read at the start, so a hidden Print stays hidden for later
        // checks.
        a->setVisible(!hidden);
    }
    return out.join(u' ');
}

// Same order as states(): Novo1, Altera1, Exclui1, Imprime1, so both strings are compared with one
// expected value.
QString menuStates(const BankList &w)
{
    QStringList out;
    for (const QAction *a : {w.Novo1, w.Altera1, w.Exclui1, w.Imprime1})
        out << (a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
    return out.join(u' ');
}

} // namespace

// Slots run in order with init before and cleanup after each; every BankList is a local, so it is
// destroyed before cleanup drops the database.
class TestEntryGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;

    // `flags` is the SQL text for NO_INSERT, NO_UPDATE and NO_DELETE, for example "1, 0, 0" to
    // forbid inserting. An empty string writes no row, and the data rows expect that to allow
    // everything, as do NULL values.
    void permissions(const QString &flags)
    {
        if (flags.isEmpty())
            return;
        db->connection().execute(
            QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                           "SELECT DB_USER(), %1 FROM DUAL")
                .arg(flags));
    }

    // Inserted in CODIGO order 237, 1, 341. That is also the NOME order, while VALOR (30, 10, 20)
    // sorts them as 1, 341, 237, so a sort by value can be seen in the result.
    void fillBanks()
    {
        data::Connection c = db->connection();
        c.execute(QStringLiteral("INSERT INTO T_BANCO (CODIGO, NOME, VALOR) VALUES (237, 'Bradesco', 30)"));
        c.execute(QStringLiteral("INSERT INTO T_BANCO (CODIGO, NOME, VALOR) VALUES (1, 'Brasil', 10)"));
        c.execute(QStringLiteral("INSERT INTO T_BANCO (CODIGO, NOME, VALOR) VALUES (341, 'Itau', 20)"));
    }

    // Key sequences go to the active window, so each test waits for activation before sending
    // shortcuts.
    static void showAndWait(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    // A new database per slot keeps permission and bank rows from leaking between tests.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        db->connection().execute(
            QStringLiteral("CREATE TABLE T_BANCO (CODIGO INTEGER, NOME VARCHAR(40), VALOR INTEGER)"));
    }
    void cleanup() { db.reset(); }

    // `expected` lists Novo, Altera, Exclui and Print in that order. For example, "rows, delete
    // forbidden" (0, 0, 1) turns only Exclui off, an empty list leaves only Novo on, and
    // forbidding insert on an empty list turns all four off.
    void enablingRules_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("rows");
        // An empty string leaves Print visible; otherwise Print is hidden with that state before
        // the window is shown.
        QTest::addColumn<QString>("hidePrint"); // "", "on" or "off": state of the hidden button
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty list") << "" << false << ""
                                    << "on off off off";
        QTest::addRow("rows") << "" << true << ""
                              << "on on on on";
        QTest::addRow("rows, delete forbidden") << "0, 0, 1" << true << ""
                                                << "on on off on";
        QTest::addRow("empty, insert forbidden") << "1, 0, 0" << false << ""
                                                 << "off off off off";
        QTest::addRow("update forbidden keeps Altera") << "0, 1, 0" << true << ""
                                                       << "on on on on";
        QTest::addRow("nulls permit") << "NULL, NULL, NULL" << true << ""
                                      << "on on on on";
        QTest::addRow("hidden print stays off with rows") << "" << true << "off"
                                                          << "on on on off";
        QTest::addRow("hidden print stays on, empty list") << "" << false << "on"
                                                           << "on off off on";
    }

    void enablingRules()
    {
        QFETCH(QString, flags);
        QFETCH(bool, rows);
        QFETCH(QString, hidePrint);
        QFETCH(QString, expected);
        permissions(flags);
        if (rows)
            fillBanks();
        // Built after the permission and bank rows exist, because showing the window reads them.
        BankList w(db->connection());
        // Earlier states that the rules must overwrite, or keep when hidden.
        for (QAction *a :
             {static_cast<QAction *>(w.B_Novo), static_cast<QAction *>(w.B_Altera), static_cast<QAction *>(w.B_Exclui)})
            a->setEnabled(!a->isEnabled());
        // The rules that run on show must leave a hidden Print as it was set here, whatever the
        // rows.
        if (!hidePrint.isEmpty()) {
            w.B_Print->setVisible(false);
            w.B_Print->setEnabled(hidePrint == u"on");
        }
        // Showing opens the list and applies the enabling rules over the inverted states set
        // above.
        showAndWait(w);
        QCOMPARE(states(w), expected);
        QCOMPARE(menuStates(w), expected); // the items follow their buttons
        QVERIFY(w.Filtro1->isEnabled());
        QVERIFY(w.Sair1->isEnabled());
        // The main search button is hidden in this window whatever the data.
        QVERIFY(!w.B_Pesquisa_Principal->isVisible());
    }

    // The after-post and after-delete events keep the buttons in step with
    // the rows a detail window writes.
    void buttonsFollowWrites()
    {
        db->connection().execute(QStringLiteral("INSERT INTO T_BANCO (CODIGO, NOME, VALOR) VALUES (1, 'Brasil', 10)"));
        BankList w(db->connection());
        showAndWait(w);
        QCOMPARE(states(w), "on on on on");
        // Deleting the only row leaves the list empty, so Altera, Exclui and Print go off without
        // reopening the window.
        w.MainTable->deleteRecord();
        QCOMPARE(states(w), "on off off off");
        QCOMPARE(menuStates(w), "on off off off");
        // A new row posted brings the count back to one and the buttons back on.
        w.MainTable->append();
        w.MainTable->fieldByName(QStringLiteral("CODIGO")).setValue(2);
        w.MainTable->post();
        QCOMPARE(states(w), "on on on on");
    }

    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("Ins") << QKeySequence(Qt::Key_Insert) << "" << QStringList{"Novo"};
        QTest::addRow("Ins, insert forbidden") << QKeySequence(Qt::Key_Insert) << "1, 0, 0" << QStringList{};
        QTest::addRow("Alt+Enter") << QKeySequence(Qt::ALT | Qt::Key_Return) << "" << QStringList{"Altera"};
        QTest::addRow("Ctrl+Del") << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "" << QStringList{"Exclui"};
        QTest::addRow("Ctrl+Del, delete forbidden")
            << QKeySequence(Qt::CTRL | Qt::Key_Delete) << "0, 0, 1" << QStringList{};
        // Everything is forbidden here, yet Ctrl+F still logs "Filtro": permissions do not gate
        // the filter.
        QTest::addRow("Ctrl+F") << QKeySequence(Qt::CTRL | Qt::Key_F) << "1, 1, 1" << QStringList{"Filtro"};
    }

    void shortcuts()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, flags);
        QFETCH(QStringList, expected);
        permissions(flags);
        fillBanks();
        BankList w(db->connection());
        showAndWait(w);
        // Focus sits on the grid, not a text box that might take Insert or Delete itself.
        w.grid->setFocus();
        QTest::keySequence(&w, key);
        QCOMPARE(w.clicks, expected);
    }

    void sairClosesAndForgetsCriteria()
    {
        BankList w(db->connection());
        showAndWait(w);
        // Showing the window opens the criteria dataset; a row is posted so closing has something
        // to forget.
        QVERIFY(w.Q_Criterio_Filtro2->isActive());
        w.Q_Criterio_Filtro2->append();
        w.Q_Criterio_Filtro2->fieldByName(QStringLiteral("CAMPO")).setValue(QStringLiteral("NOME"));
        w.Q_Criterio_Filtro2->post();

        // Alt+F4 closes the window but keeps the object, so it can be shown again below.
        QTest::keySequence(&w, QKeySequence(Qt::ALT | Qt::Key_F4));
        QVERIFY(!w.isVisible());
        QVERIFY(!w.Q_Criterio_Filtro2->isActive());
        QVERIFY(w.MainTable->isActive()); // only destroying the window closes the list

        // Showing again reopens the criteria with no rows.
        showAndWait(w);
        QVERIFY(w.Q_Criterio_Filtro2->isActive());
        QVERIFY(w.Q_Criterio_Filtro2->isEmpty());

        gridtest::clickButton(w.ToolBar1, w.B_Sair);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.Q_Criterio_Filtro2->isActive());
    }

    void titleClicksKeepOneOrderingBlock()
    {
        fillBanks();
        BankList w(db->connection());
        showAndWait(w);
        // Field names come from the grid as the backend reports them, and are quoted the way the
        // window quotes them in ORDER BY.
        const QString nome = quotedField(w.grid->fieldName(1));
        const QString valor = quotedField(w.grid->fieldName(2));

        // One click adds an empty W marker and one ordering line. A second click on the same
        // column leaves the SQL unchanged, not reversed.
        gridtest::clickTitle(w.grid, 1);
        QCOMPARE(w.MainTable->sql(), (kListSql + QStringList{W, O, "ORDER BY " + nome}));
        QCOMPARE(w.column(1), (QStringList{"Bradesco", "Brasil", "Itau"}));
        gridtest::clickTitle(w.grid, 1);
        QCOMPARE(w.MainTable->sql(), (kListSql + QStringList{W, O, "ORDER BY " + nome}));

        // A different column replaces the ordering line rather than adding one; by VALOR the rows
        // come back as codes 1, 341, 237.
        gridtest::clickTitle(w.grid, 2);
        QCOMPARE(w.MainTable->sql(), (kListSql + QStringList{W, O, "ORDER BY " + valor}));
        QCOMPARE(w.column(1), (QStringList{"Brasil", "Itau", "Bradesco"}));
        QCOMPARE(states(w), "on on on on"); // reopening re-applied the rules
        // The busy cursor set around the reopen must be removed afterwards.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A list filtered earlier: the click replaces only the ordering block,
    // and adds no second WHERE marker.
    void titleClickKeepsFilter()
    {
        fillBanks();
        BankList w(db->connection());
        // Two leading spaces match the condition lines that whereSection writes.
        const QString filtered = QStringLiteral("  CODIGO > 1");
        w.MainTable->setSql((kListSql + QStringList{W, "WHERE ", filtered, O, "ORDER BY CODIGO"}));
        showAndWait(w);
        gridtest::clickTitle(w.grid, 1);
        QCOMPARE(w.MainTable->sql(),
                 (kListSql + QStringList{W, "WHERE ", filtered, O, "ORDER BY " + quotedField(w.grid->fieldName(1))}));
        // CODIGO > 1 drops code 1, and the two remaining rows come back sorted by name.
        QCOMPARE(w.column(1), (QStringList{"Bradesco", "Itau"}));
    }

    void toggledOrdering()
    {
        fillBanks();
        BankList w(db->connection());
        showAndWait(w);
        const QString valor = quotedField(w.grid->fieldName(2));
        // CliqueTituloCxGrid ignores its column argument here and sorts by the grid's current
        // column, VALOR.
        w.grid->setCurrentIndex(w.model->index(0, 2)); // the focused column decides
        // The first call sorts ASC, the next DESC and the next ASC again. The SQL keeps a single O
        // marker throughout.
        w.CliqueTituloCxGrid(w.grid, 0);
        QCOMPARE(w.MainTable->sql(), (kListSql + QStringList{W, O, "ORDER BY " + valor + " ASC"}));
        QCOMPARE(w.column(2), (QStringList{"10", "20", "30"}));
        w.CliqueTituloCxGrid(w.grid, 0);
        QCOMPARE(w.MainTable->sql(), (kListSql + QStringList{W, O, "ORDER BY " + valor + " DESC"}));
        QCOMPARE(w.column(2), (QStringList{"30", "20", "10"}));
        w.CliqueTituloCxGrid(w.grid, 0);
        QCOMPARE(w.MainTable->sql().last(), "ORDER BY " + valor + " ASC");
        QCOMPARE(w.MainTable->sql().count(O), 1);
    }

    // The criteria go to the dialog and come back only when it filtered;
    // they last until the window closes. Orderings survive filtering.
    void criteriaFilterRoundTrip()
    {
        fillBanks();
        widgets::MessageRecorder messages;
        BankList w(db->connection());
        w.realFilter = true;
        showAndWait(w);
        // Sorted by VALOR before filtering, to show that the filter keeps that ordering.
        gridtest::clickTitle(w.grid, 2);
        const QStringList ordering{O, "ORDER BY " + quotedField(w.grid->fieldName(2))};
        // Returns the dialog held by the window. It is null once the dialog has been released,
        // which the first filter checks.
        auto dialog = [&w] { return static_cast<QDialog *>(w.F_FiltroGlobal2.data()); };
        const QString firstField = w.grid->fieldName(0);

        // A first criterion, typed into the dialog.
        gridtest::whenModal(&w, dialog, [&] {
            TF_FiltroGlobal2 *f = w.F_FiltroGlobal2;
            QCOMPARE(f->rowPanelCount(), 0);
            QTest::mouseClick(f->navigatorInsert, Qt::LeftButton);
            QCOMPARE(f->rowPanelCount(), 1);
            // MAIOR with value 1 on the dialog's default field, which the WHERE line shows is the
            // grid's first column: CODIGO > 1 leaves codes 341 and 237, still ordered by VALOR
            // (20, 30).
            f->rowPanel(0).DBComboBox2->setCurrentText(QStringLiteral("MAIOR"));
            QTest::keyClicks(f->rowPanel(0).DBEdit1, QStringLiteral("1"));
            gridtest::clickButton(f->Panel_ToolBar->ToolBar1, f->B_OK);
        });
        gridtest::clickButton(w.ToolBar1, w.B_Filtro);
        QVERIFY(!w.F_FiltroGlobal2); // released
        QCOMPARE(w.column(1), (QStringList{"Itau", "Bradesco"}));
        QCOMPARE(w.MainTable->sql().mid(kListSql.size()),
                 (QStringList{W, "WHERE ", "  " + quotedField(firstField) + " > 1"} + ordering));
        // The confirmed row is copied back into the window's criteria dataset.
        QCOMPARE(w.Q_Criterio_Filtro2->recordCount(), 1);
        // in force, and said so under the tool strip (a list without a grid
        // to take captions from names its columns)
        QVERIFY(w.Panel_Filtro->isVisible());
        QCOMPARE(w.L_Filtro->text(), QStringLiteral("Filtro: ") + firstField + QStringLiteral(" maior que 1"));
        QVERIFY(w.LimparFiltro1->isEnabled());

        // Shown again next time; cancelling changes nothing.
        const QStringList filtered = w.MainTable->sql();
        gridtest::whenModal(&w, dialog, [&] {
            TF_FiltroGlobal2 *f = w.F_FiltroGlobal2;
            QCOMPARE(f->rowPanelCount(), 1);
            QCOMPARE(f->rowPanel(0).DBComboBox2->currentText(), "MAIOR");
            QCOMPARE(f->rowPanel(0).DBEdit1->text(), "1");
            QTest::mouseClick(f->navigatorDelete, Qt::LeftButton);
            gridtest::clickButton(f->Panel_ToolBar->ToolBar1, f->B_Cancela);
        });
        // The dialog took activation, and Ctrl+F needs the list window active.
        showAndWait(w); // active again after the dialog, for the shortcut
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_F));
        // One "Filtro" from the button and one from the shortcut.
        QVERIFY(w.clicks.count(QStringLiteral("Filtro")) == 2);
        QCOMPARE(w.MainTable->sql(), filtered);
        QCOMPARE(w.Q_Criterio_Filtro2->recordCount(), 1);
        QCOMPARE(w.Q_Criterio_Filtro2->value(QStringLiteral("VALOR1")).toString(), "1");

        // Confirming with no rows removes the filter and keeps the ordering.
        gridtest::whenModal(&w, dialog, [&] {
            TF_FiltroGlobal2 *f = w.F_FiltroGlobal2;
            QTest::mouseClick(f->navigatorDelete, Qt::LeftButton);
            QCOMPARE(f->rowPanelCount(), 0);
            gridtest::clickButton(f->Panel_ToolBar->ToolBar1, f->B_OK);
        });
        gridtest::clickButton(w.ToolBar1, w.B_Filtro);
        QCOMPARE(messages.texts(), QStringList{});
        QCOMPARE(w.MainTable->sql(), kListSql + ordering);
        QCOMPARE(w.column(1), (QStringList{"Brasil", "Itau", "Bradesco"}));
        QVERIFY(w.Q_Criterio_Filtro2->isEmpty());
        QVERIFY(!w.Panel_Filtro->isVisible());
        QVERIFY(!w.LimparFiltro1->isEnabled());
        QCOMPARE(states(w), "on on on on");
    }

    // Closing the window forgets the criteria, and the filter they made.
    void criteriaForgottenWhenClosed()
    {
        fillBanks();
        BankList w(db->connection());
        w.realFilter = true;
        showAndWait(w);
        auto dialog = [&w] { return static_cast<QDialog *>(w.F_FiltroGlobal2.data()); };
        gridtest::whenModal(&w, dialog, [&] {
            TF_FiltroGlobal2 *f = w.F_FiltroGlobal2;
            QTest::mouseClick(f->navigatorInsert, Qt::LeftButton);
            // With the dialog's default field and operator, the value 237 leaves a single row.
            QTest::keyClicks(f->rowPanel(0).DBEdit1, QStringLiteral("237"));
            gridtest::clickButton(f->Panel_ToolBar->ToolBar1, f->B_OK);
        });
        gridtest::clickButton(w.ToolBar1, w.B_Filtro);
        QCOMPARE(w.column(1), QStringList{"Bradesco"});
        QVERIFY(w.Panel_Filtro->isVisible());

        // the filter goes with its criteria: shown again, the list is whole
        // and nothing is said
        w.close();
        showAndWait(w);
        QCOMPARE(w.column(1).size(), 3);
        QCOMPARE(w.MainTable->sql(), kListSql);
        QVERIFY(!w.Panel_Filtro->isVisible());
        int rowsShown = -1;
        // The dialog opened after reopening shows no criterion rows.
        gridtest::whenModal(&w, dialog, [&] { rowsShown = w.F_FiltroGlobal2->rowPanelCount(); });
        gridtest::clickButton(w.ToolBar1, w.B_Filtro);
        QCOMPARE(rowsShown, 0);
    }

    void quickListing()
    {
        fillBanks();
        BankList w(db->connection());
        showAndWait(w);
        // The object name identifies the source in each `listings` entry.
        w.grid->setObjectName(QStringLiteral("DBGrid1"));
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        // With Grid unset, Ctrl+P reaches no listing at all.
        QCOMPARE(w.listings, QStringList{}); // no grid set: nothing happens

        w.Grid = w.grid;
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(w.listings, QStringList{"DBGrid1|Listagem Bancos"});
    }

    // Ctrl+P shows the listing of the grid in the preview; Esc closes it.
    void quickListingInThePreview()
    {
        fillBanks();
        BankList w(db->connection());
        w.realListing = true;
        showAndWait(w);
        w.Grid = w.grid;
        QStringList texts;
        // The preview is found as the active modal widget, because it runs its own loop while
        // Ctrl+P is handled.
        gridtest::whenModal(
            &w, [] { return qobject_cast<TF_Preview *>(QApplication::activeModalWidget()); },
            [&texts] {
                auto *preview = qobject_cast<TF_Preview *>(QApplication::activeModalWidget());
                QVERIFY(preview->ppViewer1->report());
                QCOMPARE(preview->ppViewer1->absolutePageNo(), 1);
                report::Document document(*preview->ppViewer1->report());
                // Lays out page 0 before its texts are read.
                document.layoutUpTo(0);
                texts = document.pageTexts(0);
                // Esc must close the preview and return control to the list.
                QTest::keyClick(preview, Qt::Key_Escape);
                QVERIFY(!preview->isVisible());
            });
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_P));
        QStringList expectedTexts{QStringLiteral("Listagem Bancos"), QStringLiteral("Bradesco"),
                                  QStringLiteral("Página:"), QStringLiteral("Emissão:")};
        // The listing must carry the grid's header titles, in addition to the window title, a row
        // value and the page and date labels.
        for (int c = 0; c < w.model->columnCount(); ++c) // the grid's own titles
            expectedTexts << w.model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(w.model->columnCount(), 3);
        for (const QString &expected : expectedTexts)
            QVERIFY2(texts.contains(expected), qPrintable(expected + u'\n' + texts.join(u'|')));
        QVERIFY(w.isVisible());
        // Printing must not change the rows the list holds.
        QCOMPARE(w.MainTable->recordCount(), w.model->rowCount()); // the list is untouched
    }

    void enterRule()
    {
        BankList w(db->connection());
        showAndWait(w);
        w.memo->setFocus();
        // With key preview off, Enter in the memo inserts a newline and focus stays put.
        QTest::keyClick(w.memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.memo); // key preview off in the base
        QCOMPARE(w.memo->toPlainText(), "\n");

        // With key preview on, Enter moves focus to the next widget in the tab chain instead of
        // reaching the widget.
        w.keyPreview()->setEnabled(true);
        w.edit->setFocus();
        QTest::keyClick(w.edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.memo);
        // The memo's text is still the single newline typed earlier, because this Enter moved
        // focus to the grid.
        QTest::keyClick(w.memo, Qt::Key_Return); // a multi-line box does not keep Enter here
        QCOMPARE(QApplication::focusWidget(), w.grid);
        QCOMPARE(w.memo->toPlainText(), "\n");
    }

    void failedOpenReachesErrorWindow()
    {
        BankList w(db->connection());
        // Opening fails on show because the table does not exist; the handler collects the error
        // instead of an error window.
        w.MainTable->setSql(QStringList{"SELECT * FROM T_NAO_EXISTE"});
        QStringList errors;
        widgets::ScopedErrorHandler handler([&](std::exception_ptr e) { errors << widgets::errorText(e); });
        showAndWait(w);
        // A single failed open gives a single error.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(states(w), "on off off off"); // from the constructor's defaults: nothing current
    }
};

// QTEST_MAIN builds the QApplication that the widgets and shortcuts need.
QTEST_MAIN(TestEntryGrid)
#include "tst_entrygrid.moc"
