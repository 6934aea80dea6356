// The detail window over a real list query: the four entry operations, the
// write protocol and its transaction, the close question, the read-only
// mode and the exit check of the field being edited.
#include "GridWindowSupport.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_EntryGrid5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// Subclasses the read-only mode must leave alone.
class CustomButton : public SpeedButton
{
    Q_OBJECT

public:
    using SpeedButton::SpeedButton;
};

// readOnlyView reads this grid last. kReadOnly expects it to stay rw, while items, a plain DBGrid,
// turns ro.
class CustomGrid : public DBGrid
{
    Q_OBJECT

public:
    using DBGrid::DBGrid;
};

// A detail window as a derived window builds one: two fields of the list's
// current row, an item grid with its menu, and one more command of each
// kind.
class RecordWindow : public TF_DetailGrid5
{
public:
    // The window is built before any record operation. Each test queues its checks with
    // gridtest::whileModal and then calls NovoRegistro, AlteraRegistro, ConsultaRegistro or
    // ExcluiRegistro with the list.
    explicit RecordWindow(data::DataSource *list) : TF_DetailGrid5(session::RegistroAlterado)
    {
        setWindowTitle(QStringLiteral("Registro"));
        // b_Adiciona is added through Panel_ToolBar, while b_Custom goes straight onto ToolBar1 as
        // a subclass. This gives the read-only mode one command of each kind.
        b_Adiciona = Panel_ToolBar->addButton(QStringLiteral("&Adiciona"), {}, widgets::IconId::Add);
        b_Custom = new CustomButton(this);
        b_Custom->setCaption(QStringLiteral("&Outro"));
        ToolBar1->addAction(b_Custom);

        // Both edits and both grids use the same list, through its DataSource or a DataSetModel on
        // it. They all show the list's current row, and typing in nome changes the list's buffer.
        auto *layout = new QVBoxLayout(clientArea());
        nome = new DBEdit(clientArea());
        nome->setDataSource(list);
        nome->setDataField(QStringLiteral("NOME"));
        valor = new DBEdit(clientArea());
        valor->setDataSource(list);
        valor->setDataField(QStringLiteral("VALOR"));
        items = new DBGrid(clientArea());
        items->setModel(new data::DataSetModel(list, items));
        other = new CustomGrid(clientArea());
        other->setModel(new data::DataSetModel(list, other));
        for (QWidget *w : std::initializer_list<QWidget *>{nome, valor, items, other})
            layout->addWidget(w);
        // Only items gets the item menu. Adiciona1, Modifica1 and Exclui1 belong to that menu, and
        // itemMenuShortcuts shows that Ins inside items triggers Adiciona1.
        attachItemMenu(items);
        // The window gives this field focus on showing, which closeQuestion checks before typing.
        FirstTabField = nome;
    }

    DBEdit *nome = nullptr;
    DBEdit *valor = nullptr;
    DBGrid *items = nullptr;
    CustomGrid *other = nullptr;
    SpeedButton *b_Adiciona = nullptr;
    CustomButton *b_Custom = nullptr;
    // Counts the FormShow calls. An opening adds one, and a Novo restart inside the window adds
    // another, so novoSavesAndStartsAnother sees 2.
    int shows = 0;

protected:
    // The base handler runs first, so the count rises only after it returns normally.
    void FormShow() override
    {
        TF_DetailGrid5::FormShow();
        ++shows;
    }
};

QString onOff(const QAction *a)
{
    return a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
}

// States of everything the read-only mode may touch, in a fixed order.
QString readOnlyView(const RecordWindow &w)
{
    QStringList out;
    // The casts give the braced list one element type. The order is B_Novo, B_Grava, b_Adiciona,
    // B_Sair, b_Custom, and both constants below follow it.
    for (const QAction *a : {static_cast<const QAction *>(w.B_Novo), static_cast<const QAction *>(w.B_Grava),
                             static_cast<const QAction *>(w.b_Adiciona), static_cast<const QAction *>(w.B_Sair),
                             static_cast<const QAction *>(w.b_Custom)})
        out << onOff(a);
    out << QStringLiteral("|");
    for (const QAction *a : {w.Novo1, w.Grava1, w.Sair1, w.Adiciona1, w.Modifica1, w.Exclui1})
        out << onOff(a);
    out << QStringLiteral("|");
    // A grid reads "ro" only when its edit triggers are exactly NoEditTriggers. Any other set
    // reads "rw".
    for (const DBGrid *g : {static_cast<const DBGrid *>(w.items), static_cast<const DBGrid *>(w.other)})
        out << (g->editTriggers() == QAbstractItemView::NoEditTriggers ? QStringLiteral("ro") : QStringLiteral("rw"));
    return out.join(u' ');
}

// Every command is on and both grids are editable. This is what a new-record opening must show.
const QString kAllEnabled = QStringLiteral("on on on on on | on on on on on on | rw rw");
// Only B_Sair, b_Custom and Sair1 stay on. The items grid becomes ro, while the CustomGrid keeps
// rw.
const QString kReadOnly = QStringLiteral("off off off on on | off off on off off off | ro rw");

} // namespace

class TestDetailGrid : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The query is owned here, and source points at it, so cleanup resets source first.
    std::unique_ptr<data::Query> list;
    std::unique_ptr<data::DataSource> source;

    // Reads the table through the connection, not through the list's cache, so it shows only what
    // was really written.
    QString storedName(int id) const
    {
        return db->connection()
            .scalar(QStringLiteral("SELECT NOME FROM T_REGISTRO WHERE ID = :ID"), {{QStringLiteral("ID"), id}})
            .toString();
    }
    int storedCount() const
    {
        return db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM T_REGISTRO")).toInt();
    }
    // Writes a permission row for the current database user with NO_UPDATE set. After this the
    // tests expect AlteraRegistro to open read-only, while NovoRegistro still opens fully enabled.
    void forbidUpdate()
    {
        db->connection().execute(
            QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                           "SELECT DB_USER(), 0, 1, 0 FROM DUAL"));
    }
    // Selecting all first makes the typed text replace the value instead of adding to it. For
    // example, "Alfa" retyped with "Gama" reads "Gama".
    static void retype(DBEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

private slots:
    // init and cleanup run around every test function, so each one starts with rows 1 Alfa 10 and
    // 2 Beta 20 in a fresh database.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        // CK_NOME refuses the name PROIBIDO. failedSaveRollsBack uses this to make the database
        // itself reject the update.
        c.execute(QStringLiteral("CREATE TABLE T_REGISTRO (ID INTEGER PRIMARY KEY, NOME VARCHAR(40) NOT NULL, "
                                 "VALOR INTEGER, CONSTRAINT CK_NOME CHECK (NOME <> 'PROIBIDO'))"));
        c.execute(QStringLiteral("INSERT INTO T_REGISTRO (ID, NOME, VALOR) VALUES (1, 'Alfa', 10)"));
        c.execute(QStringLiteral("INSERT INTO T_REGISTRO (ID, NOME, VALOR) VALUES (2, 'Beta', 20)"));

        // The list window's query: cached updates written by the detail window.
        list = std::make_unique<data::Query>(
            c, QStringList{QStringLiteral("SELECT ID, NOME, VALOR FROM T_REGISTRO ORDER BY ID")});
        // With cached updates, edits stay in the query until they are applied. storedName
        // therefore shows a change only after the window has written it.
        list->setCachedUpdates(true);
        // UPDATE and DELETE find the row through :OLD_ID, its ID before editing.
        list->setUpdateSql({{QStringLiteral("INSERT INTO T_REGISTRO (ID, NOME, VALOR) VALUES (:ID, :NOME, :VALOR)")},
                            {QStringLiteral("UPDATE T_REGISTRO SET NOME = :NOME, VALOR = :VALOR WHERE ID = :OLD_ID")},
                            {QStringLiteral("DELETE FROM T_REGISTRO WHERE ID = :OLD_ID")}});
        // The record count already includes the new row. With the two seed rows, the first insert
        // gets ID 103, as novoSavesAndStartsAnother expects.
        list->events.onNewRecord = [this](data::DataSet &ds) {
            ds.fieldByName(QStringLiteral("ID")).setValue(100 + ds.recordCount());
        };
        list->open();
        source = std::make_unique<data::DataSource>(list.get());
    }
    void cleanup()
    {
        // Teardown runs in reverse order of creation: the source before the query it watches, and
        // the query before the database connection.
        source.reset();
        list.reset();
        db.reset();
    }

    // A user who may not change records sees a window where only closing
    // works, is never asked on close, and leaves the row as it was; the next
    // new record gets everything back, however many views came before.
    void readOnlyModeAndItsUndo()
    {
        forbidUpdate();
        widgets::MessageRecorder messages;
        RecordWindow w(source.get());
        // Two read-only views in a row must each leave everything untouched, and the second view
        // must find the same states as the first.
        for (int view = 1; view <= 2; ++view) {
            QString seen;
            // The lambda is handed over first and runs while the following operation shows the
            // window. Checks on what it saw come after that operation returns.
            gridtest::whileModal(&w, [&] {
                seen = readOnlyView(w);
                // In read-only mode the window's OnShow is unset. The new-record run below expects
                // it to be set again.
                QVERIFY(!w.OnShow);
                retype(w.nome, QStringLiteral("Mudado"));
                // Esc after typing closes the window without a question. The typed text is
                // dropped, so both the list and the table still say Alfa.
                QTest::keyClick(w.nome, Qt::Key_Escape);
                QVERIFY(!w.isVisible());
            });
            w.AlteraRegistro(list.get());
            QCOMPARE(seen, kReadOnly);
            QCOMPARE(w.shows, view); // the show handler came back for the new show
            QCOMPARE(messages.texts(), QStringList{});
            QVERIFY(!list->isEditing());
            QCOMPARE(list->value(QStringLiteral("NOME")).toString(), "Alfa");
            QCOMPARE(storedName(1), "Alfa");
        }

        QString seen;
        gridtest::whileModal(&w, [&] {
            seen = readOnlyView(w);
            QVERIFY(w.OnShow);
            // NovoRegistro has put the list into Insert before the window shows.
            QCOMPARE(list->state(), data::DataSetState::Insert);
        });
        w.NovoRegistro(list.get());
        QCOMPARE(seen, kAllEnabled);
        QCOMPARE(w.shows, 3);
        QCOMPARE(w.SavedObjectsCount, 0);
        QCOMPARE(list->recordCount(), 2); // the row left inserting was cancelled
    }

    void viewGivesBackOwnStates()
    {
        RecordWindow w(source.get());
        // The test switches B_Novo off itself. ConsultaRegistro must give back that off state
        // rather than switch the button on.
        w.B_Novo->setEnabled(false);
        QString seen;
        gridtest::whileModal(&w, [&] { seen = readOnlyView(w); });
        w.ConsultaRegistro(list.get());
        // While viewing, B_Novo, B_Grava, Novo1 and Grava1 are off. The other commands stay on and
        // both grids stay rw, unlike in the read-only mode.
        QCOMPARE(seen, QStringLiteral("off off on on on | off off on on on on | rw rw"));
        QCOMPARE(list->state(), data::DataSetState::Browse);
        // After closing, B_Novo keeps the off state the test gave it, and everything else is on.
        QCOMPARE(readOnlyView(w), QStringLiteral("off on on on on | on on on on on on | rw rw"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("stored");
        // An empty typed value means no retyping, so Esc meets an unchanged row.
        QTest::addRow("nothing changed, no question") << "" << int(QMessageBox::NoButton) << false << true << "Alfa";
        QTest::addRow("Yes saves") << "Gama" << int(QMessageBox::Yes) << true << true << "Gama";
        QTest::addRow("No discards") << "Gama" << int(QMessageBox::No) << true << true << "Alfa";
        QTest::addRow("Cancel keeps the window") << "Gama" << int(QMessageBox::Cancel) << true << false << "Alfa";
        // Retyping the same text "Alfa" counts as no change, so no question is asked.
        QTest::addRow("same text again, no question")
            << "Alfa" << int(QMessageBox::NoButton) << false << true << "Alfa";
    }

    // The field is still being edited when the window closes: it is
    // committed first, so the question sees the change.
    void closeQuestion()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        QFETCH(QString, stored);
        widgets::MessageRecorder messages;
        // Rows that expect no question prime no answer, so an unexpected question would show up in
        // messages.texts().
        if (answer != QMessageBox::NoButton)
            messages.answerNext(static_cast<QMessageBox::StandardButton>(answer));
        RecordWindow w(source.get());
        bool stayedOpen = false;
        gridtest::whileModal(&w, [&] {
            QCOMPARE(QApplication::focusWidget(), w.nome); // FirstTabField
            if (!typed.isEmpty())
                retype(w.nome, typed);
            QTest::keyClick(w.nome, Qt::Key_Escape);
            // Only Cancel keeps the window open. The field then keeps focus and the typed text,
            // and the list stays in Edit.
            stayedOpen = w.isVisible();
            if (stayedOpen) {
                QCOMPARE(QApplication::focusWidget(), w.nome);
                QCOMPARE(w.nome->text(), typed);
                QCOMPARE(list->state(), data::DataSetState::Edit);
            }
        });
        // Whatever the answer, once the window closes the list is out of edit, has nothing pending
        // and no transaction is open. Its NOME also matches the table.
        w.AlteraRegistro(list.get());
        QCOMPARE(stayedOpen, !closed);
        if (asked) {
            QCOMPARE(messages.texts(), QStringList{"Dados alterados. Deseja gravar o registro?"});
            QCOMPARE(messages.messages().at(0).kind, widgets::MessageKind::Confirmation);
            QCOMPARE(messages.messages().at(0).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        } else {
            QCOMPARE(messages.texts(), QStringList{});
        }
        QCOMPARE(storedName(1), stored);
        QVERIFY(!list->isEditing());
        QVERIFY(!list->updatesPending());
        QCOMPARE(list->value(QStringLiteral("NOME")).toString(), stored);
        QVERIFY(!db->connection().inTransaction());
    }

    void failedSaveRollsBack_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refuseCommit");
        // There are two failure points: the check constraint rejecting the UPDATE, and OnCommit
        // throwing after the UPDATE ran. Both must roll back and keep the edit.
        QTest::addRow("the database refuses the row") << "PROIBIDO" << false;
        QTest::addRow("OnCommit refuses after the update ran") << "Gama" << true;
    }

    void failedSaveRollsBack()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refuseCommit);
        QStringList errors;
        // The handler collects each error as text, so a failed save is counted and the test goes
        // on.
        widgets::ScopedErrorHandler handler([&](std::exception_ptr e) { errors << widgets::errorText(e); });
        RecordWindow w(source.get());
        QList<bool> commits;
        // OnCommit receives whether the write is a delete. A save passes false, which the final
        // check confirms.
        w.OnCommit = [&](bool deleting) {
            commits << deleting;
            if (refuseCommit)
                throw data::DatabaseError(QStringLiteral("recusado"));
        };
        gridtest::whileModal(&w, [&] {
            retype(w.nome, typed);
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            QCOMPARE(errors.size(), 1);
            QVERIFY(w.isVisible());
            QCOMPARE(list->state(), data::DataSetState::Edit);
            // The list still holds the typed value in Edit state, so the user can correct it in
            // place.
            QCOMPARE(list->value(QStringLiteral("NOME")).toString(), typed);
            QVERIFY(!db->connection().inTransaction());
            QCOMPARE(storedName(1), "Alfa");

            // Corrected, the same button saves and closes.
            refuseCommit = false;
            retype(w.nome, QStringLiteral("Delta"));
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            QVERIFY(!w.isVisible());
        });
        w.AlteraRegistro(list.get());
        // The count is still 1, so the corrected save added no error.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(storedName(1), "Delta");
        QCOMPARE(commits.last(), false);
        QVERIFY(!list->updatesPending());
        QVERIFY(!db->connection().inTransaction());
    }

    void novoSavesAndStartsAnother()
    {
        widgets::MessageRecorder messages;
        // Only one answer is primed. Esc on the second new row asks once, and No drops that row.
        messages.answerNext(QMessageBox::No);
        RecordWindow w(source.get());
        gridtest::whileModal(&w, [&] {
            retype(w.nome, QStringLiteral("Gama"));
            // Ins writes the edited Gama row and prepares another new row: FormShow runs again,
            // and focus returns to an empty nome.
            QTest::keyClick(w.nome, Qt::Key_Insert); // Novo1
            QCOMPARE(w.shows, 2);                    // prepared as on opening
            QCOMPARE(list->state(), data::DataSetState::Insert);
            QCOMPARE(QApplication::focusWidget(), w.nome);
            QCOMPARE(w.nome->text(), QString());
            QTest::keyClick(w.nome, Qt::Key_Escape);
        });
        w.NovoRegistro(list.get());
        // The two seed rows plus Gama make 3 rows, and Gama has the ID 103 from onNewRecord.
        QCOMPARE(storedCount(), 3);
        QCOMPARE(storedName(103), "Gama"); // keyed when inserted, as the third row
        // The second new row (its key already set) was worth a question; No dropped it.
        QCOMPARE(messages.texts().size(), 1);
        // A count of 3 shows the dropped second row was cancelled and not kept in the cache.
        QCOMPARE(list->recordCount(), 3);
        QVERIFY(!list->updatesPending());
    }

    void testExcluiRegistro_data()
    {
        QTest::addColumn<bool>("pergunta");
        QTest::addColumn<int>("answer"); // the user's answer, or Retorno
        QTest::addColumn<bool>("deleted");
        QTest::addRow("asked, Yes") << true << int(QMessageBox::Yes) << true;
        QTest::addRow("asked, No") << true << int(QMessageBox::No) << false;
        QTest::addRow("not asked, Retorno Yes") << false << int(QMessageBox::Yes) << true;
        QTest::addRow("not asked, Retorno No") << false << int(QMessageBox::No) << false;
    }

    void testExcluiRegistro()
    {
        QFETCH(bool, pergunta);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        widgets::MessageRecorder messages;
        const auto button = static_cast<QMessageBox::StandardButton>(answer);
        if (pergunta)
            messages.answerNext(button);
        RecordWindow w(source.get());
        QList<bool> commits;
        w.OnCommit = [&](bool deleting) { commits << deleting; };
        // When asking, the primed answer decides and the No passed here does not, as the Yes row
        // shows by deleting. Without asking, the passed button alone decides.
        w.ExcluiRegistro(list.get(), pergunta, pergunta ? QMessageBox::No : button);
        QCOMPARE(messages.texts(), pergunta ? QStringList{"Deseja excluir registro?"} : QStringList{});
        // A delete leaves one of the two seed rows, in both the table and the list.
        QCOMPARE(storedCount(), deleted ? 1 : 2);
        QCOMPARE(list->recordCount(), deleted ? 1 : 2);
        // OnCommit runs once, with true, on a delete. It does not run at all when the delete is
        // refused.
        QCOMPARE(commits, deleted ? QList<bool>{true} : QList<bool>{});
        QVERIFY(!list->updatesPending());
        QVERIFY(!w.isVisible());
    }

    void failedDeleteGivesTheRowBack()
    {
        RecordWindow w(source.get());
        // Throwing from OnCommit lets the exception leave ExcluiRegistro. The table and list must
        // still hold both rows, with nothing pending and no transaction open.
        w.OnCommit = [](bool) { throw data::DatabaseError(QStringLiteral("recusado")); };
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, w.ExcluiRegistro(list.get(), false, QMessageBox::Yes));
        QCOMPARE(storedCount(), 2);
        QCOMPARE(list->recordCount(), 2);
        QVERIFY(!list->updatesPending());
        QVERIFY(!db->connection().inTransaction());
    }

    // The field's own check runs once, and its refusal stops the save with
    // the focus back in the field.
    void exitCheckStopsSave()
    {
        QStringList errors;
        widgets::ScopedErrorHandler handler([&](std::exception_ptr e) { errors << widgets::errorText(e); });
        RecordWindow w(source.get());
        int checks = 0;
        // The handler throws for names that start with X. The checks counter shows the check runs
        // once per save, and not again when the window closes.
        w.nome->OnExit = [&](DBEdit *sender) {
            ++checks;
            if (sender->text().startsWith(u'X'))
                throw data::DatabaseError(QStringLiteral("Nome inválido"));
        };
        gridtest::whileModal(&w, [&] {
            retype(w.nome, QStringLiteral("Xis"));
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            QCOMPARE(checks, 1);
            QCOMPARE(errors, QStringList{"Nome inválido"});
            QVERIFY(w.isVisible());
            QCOMPARE(QApplication::focusWidget(), w.nome);
            QVERIFY(w.nome->OnExit); // attached again
            QCOMPARE(storedName(1), "Alfa");

            retype(w.nome, QStringLiteral("Zeta"));
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            // The count is 2: the second save ran the check once more and added no extra run on
            // closing.
            QCOMPARE(checks, 2);
            QVERIFY(!w.isVisible());
        });
        w.AlteraRegistro(list.get());
        QCOMPARE(storedName(1), "Zeta");
    }

    void translatedTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // The language ids 1, 2 and 3 go to setLanguage. Each expected list follows the order of
        // the comparison below: B_Novo icon text, B_Grava tip, Adiciona1 text, the entry window's
        // B_Altera icon text, its B_Print tip, and the delete question.
        QTest::addRow("Portuguese") << 1
                                    << QStringList{
                                           "&Novo",   "Gravar e fechar a tela",           "&Adiciona",
                                           "&Altera", "Imprime relatório de conferência", "Deseja excluir registro?"};
        QTest::addRow("Spanish")
            << 2 << QStringList{"&Nuevo",     "Grabar y cerrar la pantalla",       "&Agregar",
                                "&Modificar", "Imprime el informe de conferencia", "¿Desea eliminar el registro?"};
        QTest::addRow("English") << 3 << QStringList{"&New",  "Save and close the screen",  "&Add",
                                                     "&Edit", "Prints the checking report", "Delete the record?"};
    }

    // Both windows take a language chosen while they exist.
    void translatedTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        RecordWindow detail(source.get());
        TF_EntryGrid5 entry(db->connection());
        widgets::LanguageSwitcher switcher;
        QVERIFY(switcher.setLanguage(language));
        QCoreApplication::processEvents(); // the windows hear of it by a posted event
        widgets::MessageRecorder messages;
        messages.answerNext(QMessageBox::No);
        // Answering No keeps the row, while the recorder captures the delete question in the
        // chosen language.
        detail.ExcluiRegistro(list.get(), true);
        QCOMPARE((QStringList{detail.B_Novo->iconText(), detail.B_Grava->toolTip(), detail.Adiciona1->text(),
                              entry.B_Altera->iconText(), entry.B_Print->toolTip(), messages.texts().value(0)}),
                 expected);
    }

    // A text that is not a value of the field's type is refused, not stored
    // as a null.
    void wrongValueStopsSave()
    {
        QStringList errors;
        widgets::ScopedErrorHandler handler([&](std::exception_ptr e) { errors << widgets::errorText(e); });
        RecordWindow w(source.get());
        gridtest::whileModal(&w, [&] {
            // "12x" is not an integer for VALOR. The error names the value and the field, and the
            // upper-case comparison ignores letter case.
            retype(w.valor, QStringLiteral("12x"));
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.at(0).toUpper(), QStringLiteral("\"12X\" NÃO É UM VALOR VÁLIDO PARA O CAMPO VALOR."));
            QVERIFY(w.isVisible());
            // Focus goes back to valor, the field with the bad text, so it can be corrected there.
            QCOMPARE(QApplication::focusWidget(), w.valor);
            retype(w.valor, QStringLiteral("35"));
            gridtest::clickButton(w.ToolBar1, w.B_Grava);
            QVERIFY(!w.isVisible());
        });
        w.AlteraRegistro(list.get());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT VALOR FROM T_REGISTRO WHERE ID = 1")).toInt(), 35);
    }

    // Ins is the window's Novo, but the item grid's Adiciona inside the grid.
    void itemMenuShortcuts()
    {
        RecordWindow w(source.get());
        // The window is shown with show() instead of through a record operation, and MainTable is
        // set by hand beforehand.
        w.MainTable = list.get();
        QSignalSpy newSpy(w.Novo1, &QAction::triggered);
        QSignalSpy addSpy(w.Adiciona1, &QAction::triggered);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.items->setFocus();
        // Inside items, Ins triggers only Adiciona1. In the valor field, Ins triggers only Novo1.
        QTest::keyClick(w.items, Qt::Key_Insert);
        QCOMPARE(addSpy.size(), 1);
        QCOMPARE(newSpy.size(), 0);
        w.valor->setFocus();
        QTest::keyClick(w.valor, Qt::Key_Insert);
        QCOMPARE(addSpy.size(), 1);
        QCOMPARE(newSpy.size(), 1);
        // No record operation ends this window, so done(Rejected) closes it.
        w.done(QDialog::Rejected);
    }
};

QTEST_MAIN(TestDetailGrid)
#include "tst_detailgrid.moc"
