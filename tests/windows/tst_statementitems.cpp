// The statement items window opened from the list window over the demo
// statements: a statement entered by hand, the date lock, the modes, the
// item commands, and the item checks as the window applies them.
#include "../framework/GridWindowSupport.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioDetalhe.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace windows;
using statements::items::ItemColumn;

class TestStatementItems : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Lookup window built over the test connection and handed to the list window through
    // services.pesquisaGlobal5 as a non-owning pointer, so it has to outlive w; cleanup resets w
    // first.
    std::unique_ptr<framework::TF_PesquisaGlobal5> lookup;
    std::unique_ptr<TF_ExtratoBancario> w;
    // Texts of the exceptions the scoped handler caught, other than data::Abort; cleared in init,
    // printed by cleanup whenever it is not empty, and checked by most tests to be empty.
    QStringList errors;
    // Messages a test copies from its recorder, printed by cleanup only when that test failed.
    QStringList lastMessages;
    // Installed in init and reset in cleanup only after the windows, so it is still in place while
    // they are destroyed.
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;

    // The test database's connection, used for setup SQL and for counting stored rows apart from
    // the window's datasets.
    data::Connection conn() const { return db->connection(); }
    // The items window held by the list window; valid only while w exists.
    TF_ExtratoBancarioDetalhe &d() const { return *w->F_ExtratoBancarioDetalhe; }
    // The items window's dataset; set, value, editable and newLine all act on its current row.
    data::Query &items() const { return *d().Q_Item; }

    // Sets the period to run from daysBack days before the final date up to it, types the account
    // number and runs the account box's exit handler with PesquisarConta set; the tests then read
    // the statements from MainTable. A daysBack of 1 on account 123456 gives an empty list for the
    // tests that enter a statement by hand, while the default 12 on account 45678 reaches the demo
    // statements.
    void chooseAccount(const QString &number, int daysBack = 12)
    {
        w->DataInicial->setDate(w->DataFinal->date().addDays(-daysBack));
        w->Edit_Conta->setText(number);
        w->PesquisarConta = true;
        w->Edit_ContaExit();
    }
    // Walks MainTable from its first row and stops on the first one whose SITUACAO and ORIGEM
    // match, leaving it current so that B_Altera opens that statement. The tests use "A"/"M" for
    // an open manual statement, "A"/"A" for an open automatic one and "C"/"A" for a reconciled
    // one.
    bool onRow(const QString &situacao, const QString &origem)
    {
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            if (w->MainTable->value(QStringLiteral("SITUACAO")).toString() == situacao &&
                w->MainTable->fieldByName(QStringLiteral("ORIGEM")).asString() == origem)
                return true;
        }
        // No match leaves MainTable on its last row, or unmoved when it is empty.
        return false;
    }
    // Runs `script` inside the items window that `open` shows modally.
    void inDetail(QAction *open, std::function<void()> script)
    {
        // Set only inside the script, so the QVERIFY after trigger fails when the window never
        // reached its modal state and the script never ran.
        bool ran = false;
        gridtest::whileModal(&d(), [&] {
            script();
            ran = true;
        });
        // Returns once the modal window has closed; every script below ends with B_Sair or
        // B_Grava.
        open->trigger();
        QVERIFY(ran);
    }
    // Writes the field straight through the dataset, without the grid's cell editor, so none of
    // the checks a cell runs when it is left take part.
    void set(ItemColumn c, const QVariant &v) { items().fieldByName(statements::items::fieldName(c)).setValue(v); }
    QVariant value(ItemColumn c) const { return items().value(statements::items::fieldName(c)); }
    // True only when the grid model flags the cell at the dataset's current row, in the column
    // gridColumn maps c to, as Qt::ItemIsEditable.
    bool editable(ItemColumn c) const
    {
        return d().itemModel->flags(d().itemModel->index(items().row(), d().gridColumn(c))) & Qt::ItemIsEditable;
    }
    // A new line with a history chosen as the lookup chooses it.
    void newLine(int historico, double valor)
    {
        d().b_Adiciona->trigger();
        QCOMPARE(items().state(), data::DataSetState::Insert);
        set(ItemColumn::Historico, historico);
        d().AplicaPadraoHistorico();
        set(ItemColumn::Valor, valor);
    }
    // Counts the stored lines of statement id as the connection sees them, whatever the window's
    // datasets hold; tests compare it before and after a save.
    int itemCount(const QVariant &id) const
    {
        return conn()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = :ID"),
                {{QStringLiteral("ID"), id}})
            .toInt();
    }

private slots:
    // Runs before each test: a fresh database with the demo data, company 1 made current, an error
    // handler, the lookup window and the list window shown and active.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        // As the module's handler: a silent cancellation is no error.
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const data::Abort &) {
            } catch (...) {
                errors << widgets::errorText(e);
            }
        });
        // The lambda calls conn() each time, so the lookup always uses the current test's
        // connection.
        lookup = std::make_unique<framework::TF_PesquisaGlobal5>([this] { return conn(); });
        ExtratoBancarioServices services;
        // Hands out the raw pointer of lookup; the list window holds no ownership of it.
        services.pesquisaGlobal5 = [this] { return lookup.get(); };
        w = std::make_unique<TF_ExtratoBancario>(conn(), services);
        w->show();
        // Keyboard and focus steps in the tests need the window to be active first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Runs after each test: prints the diagnostics, then tears down in order: windows first
    // because they hold the connection and the lookup pointer, then the error handler, and the
    // database last.
    void cleanup()
    {
        if (QTest::currentTestFailed())
            qWarning() << "messages:" << lastMessages;
        if (!errors.isEmpty())
            qWarning() << "errors:" << errors;
        w.reset();
        lookup.reset();
        errorGuard.reset();
        db.reset();
    }

    // A statement entered by hand: two lines saved, the date locked after
    // the first, listed with its count and totals.
    void newStatementWithTwoItems()
    {
        // A one-day period on this account lists nothing, which the QVERIFY on the next line
        // requires.
        chooseAccount(QStringLiteral("123456"), 1);
        QVERIFY(w->MainTable->isEmpty());
        // Captured inside the modal script and checked only after the window has closed.
        bool dateOpenBefore = false, dateLockedAfter = false;
        inDetail(w->B_Novo, [&] {
            QCOMPARE(d().windowTitle(), QStringLiteral("Detalhes Lançamento de Extrato Bancário"));
            QVERIFY(d().RB_Aberto->isChecked());
            // The column kept as Empenho in the enum is headed "Conta Contábil" in the grid.
            QCOMPARE(d().itemModel->headerData(d().gridColumn(ItemColumn::Empenho), Qt::Horizontal, Qt::DisplayRole)
                         .toString(),
                     QStringLiteral("Conta Contábil"));
            // The date box is still editable before any line exists.
            dateOpenBefore = !d().DBEdit_Data->isReadOnly();
            newLine(1, 12.5); // tariff: debit, its commitment by default
            QCOMPARE(value(ItemColumn::Especie).toString(), QStringLiteral("TAR"));
            QCOMPARE(value(ItemColumn::Documento).toString(), QStringLiteral("."));
            QCOMPARE(value(ItemColumn::Empenho).toInt(), 3101);
            // Adding a second line while the first is in Insert posts the first one, and from then
            // on the date box is read-only.
            newLine(8, 100.0); // the first line is saved on the way
            dateLockedAfter = d().DBEdit_Data->isReadOnly();
            // B_Grava saves and closes. The list then shows one statement with LANCAMENTO 2 for
            // the two lines, the 12.50 of history 1 as debit and the 100.00 of history 8 as
            // credit, both shown with a decimal comma, and origin "Manual".
            d().B_Grava->trigger();
        });
        QVERIFY(dateOpenBefore);
        QVERIFY(dateLockedAfter);
        QVERIFY(errors.isEmpty());
        QCOMPARE(w->MainTable->recordCount(), 1);
        QCOMPARE(w->MainTable->value(QStringLiteral("LANCAMENTO")).toInt(), 2);
        QCOMPARE(w->MainTable->fieldByName(QStringLiteral("VALOR_DEBITO")).displayText(), QStringLiteral("12,50"));
        QCOMPARE(w->MainTable->fieldByName(QStringLiteral("VALOR_CREDITO")).displayText(), QStringLiteral("100,00"));
        QCOMPARE(w->MainTable->value(QStringLiteral("DESC_ORIGEM")).toString(), QStringLiteral("Manual"));
        // The save leaves no transaction open on the connection.
        QVERIFY(!conn().inTransaction());
    }

    // The new statement's date typed as a clerk types it: a click in the
    // box and the digits fill it, Tab leaves it. A day the calendar has not
    // is refused in the box, naming the box, and the date is not blanked;
    // closing the window then keeps it open without a second message.
    void headerDateTyped_data()
    {
        // digits is what the clerk types, with no separators; valid says whether the day exists.
        // The first row is two days before today, and the second is a day no calendar has.
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("valid");
        // Derived from today, so the row stays valid on any run.
        QTest::addRow("a day") << QDate::currentDate().addDays(-2).toString(QStringLiteral("ddMMyyyy")) << true;
        QTest::addRow("31 February") << QStringLiteral("31022026") << false;
    }
    void headerDateTyped()
    {
        QFETCH(QString, digits);
        QFETCH(bool, valid);
        chooseAccount(QStringLiteral("123456"), 1);
        widgets::MessageRecorder messages;
        QString typed;
        bool leftBox = false, textKept = false;
        QVariant before, stored;
        QStringList errorsAtTab, errorsAtClose;
        bool openAfterClose = false, keptAfterClose = false;
        inDetail(w->B_Novo, [&] {
            QLineEdit *box = d().DBEdit_Data;
            before = w->MainTable->value(QStringLiteral("DATA_MOVIMENTO"));
            // Clicks near the right end of the box; the processEvents that follows lets the box
            // move its cursor to the start, so the digits fill it from the first position.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 10, box->height() / 2));
            QTRY_VERIFY(box->hasFocus());
            QApplication::processEvents(); // the click's cursor goes to the start
            // The box adds the separators itself; the check after the window closes expects
            // "ddMMyyyy" digits to show as "dd/MM/yyyy", with slashes after the second and fourth
            // digit.
            QTest::keyClicks(box, digits);
            typed = box->text();
            // Tab runs the box's exit check. A valid day lets the focus go and stores
            // DATA_MOVIMENTO; a refused one keeps the focus and the typed text.
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            leftBox = !box->hasFocus();
            textKept = box->text() == typed;
            stored = w->MainTable->value(QStringLiteral("DATA_MOVIMENTO"));
            // Snapshot taken at Tab, compared later with the one taken after B_Sair to prove that
            // closing adds no second refusal.
            errorsAtTab = errors;
            // On a refused date B_Sair leaves the window open, with the box keeping its text and
            // its focus.
            d().B_Sair->trigger();
            QApplication::processEvents();
            errorsAtClose = errors;
            openAfterClose = d().isVisible();
            keptAfterClose = box->text() == typed && box->hasFocus();
        });
        QCOMPARE(typed, digits.left(2) + u'/' + digits.mid(2, 2) + u'/' + digits.mid(4));
        if (valid) {
            // The valid case ends here; everything below checks only the refusal.
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
            QVERIFY(leftBox);
            QCOMPARE(stored.toDate(), QDate::fromString(digits, QStringLiteral("ddMMyyyy")));
            return;
        }
        // The refusal reaches the error handler rather than the message recorder, naming the field
        // "Data" and quoting the text as the box shows it.
        QCOMPARE(errorsAtTab, QStringList{QStringLiteral("\"31/02/2026\" não é um valor válido para o campo Data.")});
        QVERIFY(!leftBox);
        QVERIFY(textKept);
        // "&Sair" on the refused date: the window stays on it, and the
        // refusal the box showed is not shown a second time
        QCOMPARE(errorsAtClose, errorsAtTab);
        QVERIFY(openAfterClose);
        QVERIFY(keptAfterClose);
        // DATA_MOVIMENTO still holds what it had before the click, so the refused text never
        // reached the field.
        QCOMPARE(stored, before);
        // Cleared because this refusal is expected, so cleanup does not print it as an error.
        errors.clear();
    }

    // "&Exclui" on an empty grid: the warning, nothing else.
    void excluiOnEmptyGrid()
    {
        // A new statement has no lines, so B_Exclui finds nothing to delete.
        chooseAccount(QStringLiteral("123456"), 1);
        widgets::MessageRecorder messages;
        inDetail(w->B_Novo, [&] {
            d().b_Exclui->trigger();
            d().B_Sair->trigger();
        });
        // QList::value gives a default entry when nothing was recorded, so a missing warning fails
        // the comparison rather than the test crashing.
        QCOMPARE(messages.messages().value(0).text, QStringLiteral("Não existe nenhum registro para ser excluído!"));
        QCOMPARE(messages.messages().value(0).title, QStringLiteral(".:: Advertência ::."));
        QCOMPARE(messages.messages().value(0).kind, widgets::MessageKind::Warning);
    }

    // "&Grava" on a line without history drops the line; "&Exclui" deletes
    // the current line at once, without a question.
    void gravaWithoutHistoryAndExclui()
    {
        // Account 45678 over the default twelve days; onRow then picks its open manual statement.
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        // Database count taken before the window opens; the later counts are compared against it.
        const int before = itemCount(id);
        widgets::MessageRecorder messages;
        inDetail(w->B_Altera, [&] {
            // A line with a document but no history; B_Grava saves and closes, dropping the line,
            // and the stored count stays unchanged.
            d().b_Adiciona->trigger();
            set(ItemColumn::Documento, QStringLiteral("X"));
            d().B_Grava->trigger();
        });
        QCOMPARE(itemCount(id), before);
        // The list is read again after the window closes, so the statement has to be found again
        // before it can be reopened.
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M"))); // the list was read again
        inDetail(w->B_Altera, [&] {
            items().first();
            QVERIFY(d().b_Exclui->isEnabled());
            // The dataset holds exactly the stored lines, so its count matches the database count
            // taken earlier.
            QCOMPARE(items().recordCount(), before);
            // Deletes at once: the count falls by one right away, and no question is recorded, as
            // the empty text list checked after the window closes shows.
            d().b_Exclui->trigger();
            QCOMPARE(items().recordCount(), before - 1);
            // The deletion only reaches the database through B_Grava, after which the stored count
            // is one less.
            d().B_Grava->trigger();
        });
        lastMessages = messages.texts();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(itemCount(id), before - 1);
        QVERIFY(errors.isEmpty());
    }

    // An automatic line: the history is editable, document, species and
    // amount are not.
    void automaticLineOnlyHistory()
    {
        // Opens the open automatic statement; its lines carry ORIGEM "A".
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A")));
        inDetail(w->B_Altera, [&] {
            QVERIFY(!items().isEmpty());
            QCOMPARE(items().value(QStringLiteral("ORIGEM")).toString(), QStringLiteral("A"));
            // On an automatic line, b_Modifica enters Edit but the model leaves only the history
            // cell editable.
            d().b_Modifica->trigger();
            QCOMPARE(items().state(), data::DataSetState::Edit);
            QVERIFY(editable(ItemColumn::Historico));
            QVERIFY(!editable(ItemColumn::Documento));
            QVERIFY(!editable(ItemColumn::Especie));
            QVERIFY(!editable(ItemColumn::Valor));
            QVERIFY(!editable(ItemColumn::Descricao));
            QVERIFY(!editable(ItemColumn::Origem));
            d().B_Sair->trigger();
        });
    }

    // Typing a history whose undefined-credit flag differs is refused when
    // the cell is left, and the line keeps what it had.
    void historyChangeRefused_data()
    {
        // Each row gives the line's current history, the code the clerk types in its place and the
        // refusal expected. The messages say that history 2 generates undefined credit while 1 and
        // 3 do not, so both changes cross that flag.
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addRow("H3") << 1 << "2"
                            << "O Histórico não pode ser alterado pois o novo historico Gera Crédito Indefinido, "
                               "divergindo do anterior! Faça um novo lançamento";
        QTest::addRow("H4") << 2 << "3"
                            << "O Histórico não pode ser alterado pois o novo historico Não Gera Crédito "
                               "Indefinido, divergindo do anterior! Faça um novo lançamento";
    }
    void historyChangeRefused()
    {
        QFETCH(int, from);
        QFETCH(QString, typed);
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        // A line of the history `from`, listed first.
        conn().execute(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
                                      "ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR, "
                                      "CODIGO_ESPECIE_MOVIMENTO) SELECT -1, :ID, H.CODIGO_HISTORICO_BANCARIO, "
                                      "'DOC', 10, H.CODIGO_ESPECIE_MOVIMENTO FROM ORVIK_FIN.HISTORICO_BANCARIO H "
                                      "WHERE H.CODIGO_HISTORICO_BANCARIO = :H"),
                       {{QStringLiteral("ID"), w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"))},
                        {QStringLiteral("H"), from}});
        widgets::MessageRecorder messages;
        QVariant descricao, especie, empenho;
        inDetail(w->B_Altera, [&] {
            QCOMPARE(value(ItemColumn::Historico).toInt(), from);
            descricao = value(ItemColumn::Descricao);
            especie = value(ItemColumn::Especie);
            empenho = value(ItemColumn::Empenho);
            d().b_Modifica->trigger();
            // b_Modifica puts the current cell on the history column, so the typed keys go there.
            QCOMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Historico));
            // The first key opens the cell editor holding that text; Return in the editor commits
            // it to the field, which the next checks confirm before Enter on the view leaves the
            // cell and runs the check.
            QTest::keyClicks(d().view, typed); // typing opens the cell editor
            QApplication::processEvents();
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_Return); // commits
            QCOMPARE(value(ItemColumn::Historico).toString(), typed);
            QTest::keyClick(d().view, Qt::Key_Return); // Enter leaves the cell
            // The refusal comes after the key event, hence QTRY. History, description, species and
            // commitment are all back to what the line had.
            QTRY_COMPARE(messages.texts().size(), 1);
            QCOMPARE(value(ItemColumn::Historico).toInt(), from);
            QCOMPARE(value(ItemColumn::Descricao), descricao);
            QCOMPARE(value(ItemColumn::Especie), especie);
            QCOMPARE(value(ItemColumn::Empenho), empenho);
            // The current cell returns to the history column after the refusal.
            QTRY_COMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Historico));
            d().B_Sair->trigger();
        });
        QFETCH(QString, message);
        QCOMPARE(messages.texts().value(0), message);
    }

    // Enter walks the cells of a line being edited and passes the
    // description by.
    void enterSkipsDescription()
    {
        // Opens the open manual statement to walk its cells.
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        widgets::MessageRecorder messages;
        inDetail(w->B_Altera, [&] {
            d().b_Modifica->trigger();
            QCOMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Historico));
            QTRY_VERIFY(d().view->hasFocus());
            QTest::keyClick(d().view, Qt::Key_Return);
            lastMessages = messages.texts();
            // QTRY because the move to the document cell happens after the Return key event; the
            // description cell is passed over on the way.
            QTRY_COMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Documento));
            d().B_Sair->trigger();
        });
    }

    // Save checks with the unified chart, through "&Grava": S3 by the
    // commitment's permite_movimento_bancario, S7 without cost object, S8
    // dropping the cost object of an account without cost centres.
    void saveChecks_data()
    {
        // historico and empenho build the line; objeto is the cost object set on it; an empty
        // message means the save passes; objetoGravado is the cost object expected in the
        // database, null meaning none.
        QTest::addColumn<int>("historico");
        QTest::addColumn<QVariant>("empenho");
        QTest::addColumn<QVariant>("objeto");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariant>("objetoGravado");
        const QVariant none;
        // Passes with cost object 1 kept as it was.
        QTest::addRow("S3 empty passes") << 3 << QVariant(3102) << QVariant(1) << QString() << QVariant(1);
        // Refused with an error, and nothing saved.
        QTest::addRow("S3 zero refused") << 3 << QVariant(4102) << none
                                         << QStringLiteral("Empenho não permitido!\nO Histórico informado gera "
                                                           "Movimento Bancário porém o Empenho não permite essa "
                                                           "geração.")
                                         << none;
        // Refused for history 9 with commitment 3103 and no cost object.
        QTest::addRow("S7 no cost object") << 9 << QVariant(3103) << none
                                           << QStringLiteral("Objeto de Custo não permitido para esta Conta "
                                                             "Contábil! Verificar Tabela de Rateio! ")
                                           << none;
        // Passes, but the stored cost object is null although 1 was set.
        QTest::addRow("S8 dropped") << 3 << QVariant(3101) << QVariant(1) << QString() << none;
    }
    void saveChecks()
    {
        QFETCH(int, historico);
        QFETCH(QVariant, empenho);
        QFETCH(QVariant, objeto);
        QFETCH(QString, message);
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        widgets::MessageRecorder messages;
        QVariant itemId;
        bool stillOpen = false;
        inDetail(w->B_Altera, [&] {
            newLine(historico, 50.0);
            // Read before saving, so the new line's key is already set while it is being inserted;
            // it finds the row afterwards.
            itemId = items().value(QStringLiteral("ID_EXTRATO_BANCARIO_ITEM"));
            set(ItemColumn::Empenho, empenho);
            set(ItemColumn::ObjetoCusto, objeto);
            // A passing save closes the window. A refusal keeps it open with the line still
            // editing, and B_Sair then closes it with the stored count unchanged.
            d().B_Grava->trigger();
            stillOpen = d().isVisible();
            if (stillOpen)
                QVERIFY(items().isEditing());
            d().B_Sair->trigger();
        });
        QVERIFY(errors.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(messages.texts().isEmpty());
            QVERIFY(!stillOpen);
            QCOMPARE(itemCount(id), before + 1);
            QFETCH(QVariant, objetoGravado);
            const QVariant stored =
                conn().scalar(QStringLiteral("SELECT CODIGO_OBJETO_CUSTO FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM "
                                             "WHERE ID_EXTRATO_BANCARIO_ITEM = :ID"),
                              {{QStringLiteral("ID"), itemId}});
            // Nullness is compared first, since toInt() of a null gives 0 and would hide a
            // difference.
            QCOMPARE(stored.isNull(), objetoGravado.isNull());
            if (!objetoGravado.isNull())
                QCOMPARE(stored.toInt(), objetoGravado.toInt());
        } else {
            lastMessages = messages.texts();
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Error);
            QVERIFY(stillOpen);
            QCOMPARE(itemCount(id), before);
        }
    }

    // An amount typed into "Espécie" (the cursor landed there) is no
    // species: refused when the cell is left and again on "&Grava", with
    // the focus on the species, and nothing reaches the database.
    void unregisteredSpeciesRefused()
    {
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        // The species cell holds the typed amount text, which the refusal quotes back.
        const QString refusal = QStringLiteral("A Espécie de Movimento 150,00 não foi Cadastrada. Por favor, verique!");
        widgets::MessageRecorder messages;
        inDetail(w->B_Altera, [&] {
            // History 3 is used because it lets the species change.
            newLine(3, 150.0); // a history that lets the species change
            QApplication::processEvents();
            const QModelIndex cell = d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Especie));
            d().view->setCurrentIndex(cell);
            d().view->setFocus();
            QTRY_VERIFY(d().view->hasFocus());
            // Lets the exit checks of the cell just left run before typing; none may have produced
            // a message yet.
            QApplication::processEvents(); // the checks of the cell left run first
            QCOMPARE(messages.texts(), QStringList());
            // The first key opens the editor; typing "50,00" into it makes "150,00", which Return
            // commits to the species field.
            QTest::keyClicks(d().view, QStringLiteral("1")); // typing opens the cell editor
            QApplication::processEvents();
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("50,00"));
            QTest::keyClick(editor, Qt::Key_Return); // commits
            QCOMPARE(value(ItemColumn::Especie).toString(), QStringLiteral("150,00"));
            // Leaving the cell gives the refusal and the current cell goes back to the species.
            QTest::keyClick(d().view, Qt::Key_Return); // Enter leaves the cell
            QTRY_COMPARE(messages.texts().size(), 1);
            QCOMPARE(messages.texts().value(0), refusal);
            QTRY_COMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Especie));

            // B_Grava checks the same species synchronously, so the second refusal is already
            // recorded with no QTRY; the window stays open and the line stays in edit.
            d().B_Grava->trigger();
            QCOMPARE(messages.texts().size(), 2);
            QCOMPARE(messages.texts().value(1), refusal);
            QVERIFY(d().isVisible());
            QVERIFY(items().isEditing());
            lastMessages = messages.texts();
            d().B_Sair->trigger();
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(itemCount(id), before);
    }

    // A history code that names nothing, typed with real keys: refused in
    // its cell, the line keeps no other history's description, and "&Grava"
    // refuses it with the same message rather than the database's.
    void unknownHistoryTyped()
    {
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        // The only message expected in this test, from the cell and from B_Grava alike.
        const QString unknown = QStringLiteral("Histórico Bancário inexistente !");
        widgets::MessageRecorder messages;
        QString knownDescription, leftDescription;
        bool stillOpen = false;
        inDetail(w->B_Altera, [&] {
            d().b_Adiciona->trigger();
            QApplication::processEvents();
            d().view->setFocus();
            // Puts the current cell on the history of the current row. The first character opens
            // an editor, checked to be a widget other than the view, and the rest is typed into
            // it. Return commits and a second Return leaves the cell, running its check.
            auto typeHistory = [&](const QString &code) {
                d().view->setCurrentIndex(d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Historico)));
                QApplication::processEvents();
                QTest::keyClicks(d().view, code.left(1)); // typing opens the cell editor
                QWidget *editor = QApplication::focusWidget();
                QVERIFY(editor && editor != d().view);
                QTest::keyClicks(editor, code.mid(1));
                QTest::keyClick(editor, Qt::Key_Return);   // commits
                QTest::keyClick(d().view, Qt::Key_Return); // leaves the cell
                QApplication::processEvents();
            };
            typeHistory(QStringLiteral("1"));
            // History 1 fills the description; QTRY because it is filled after the cell is left.
            QTRY_VERIFY(!value(ItemColumn::Descricao).toString().isEmpty());
            knownDescription = value(ItemColumn::Descricao).toString();
            // Code 999 is refused once; the field keeps 999, but the description is emptied
            // instead of keeping history 1's.
            typeHistory(QStringLiteral("999"));
            QTRY_COMPARE(messages.texts().size(), 1);
            QCOMPARE(value(ItemColumn::Historico).toInt(), 999);
            leftDescription = value(ItemColumn::Descricao).toString();
            set(ItemColumn::Valor, 10.0);
            d().B_Grava->trigger();
            QApplication::processEvents();
            stillOpen = d().isVisible() && items().isEditing();
            lastMessages = messages.texts();
            d().B_Sair->trigger();
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QVERIFY(!knownDescription.isEmpty());
        QCOMPARE(leftDescription, QString());
        // At least the cell's refusal and B_Grava's; every recorded text must be the same refusal.
        QVERIFY(messages.texts().size() >= 2);
        for (const QString &text : messages.texts())
            QCOMPARE(text, unknown);
        QVERIFY(stillOpen);
        QCOMPARE(itemCount(id), before);
    }

    // A reconciled statement opened with "Det&alhes": nothing can change.
    void reconciledIsViewOnly()
    {
        // Opens the reconciled automatic statement; for it the list button reads "Det&alhes".
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("C"), QStringLiteral("A")));
        QCOMPARE(w->B_Altera->text(), QStringLiteral("Det&alhes"));
        inDetail(w->B_Altera, [&] {
            QVERIFY(d().RB_Conciliado->isChecked());
            QVERIFY(!d().b_Adiciona->isEnabled());
            QVERIFY(!d().b_Modifica->isEnabled());
            QVERIFY(!d().b_Exclui->isEnabled());
            QVERIFY(!d().B_Grava->isEnabled());
            QVERIFY(!d().B_Novo->isEnabled());
            QVERIFY(!items().isEmpty());
            // Casts each int from 0 up to ItemColumn::Cliente to the enum and checks that its cell
            // is not editable.
            for (int c = 0; c <= static_cast<int>(ItemColumn::Cliente); ++c)
                QVERIFY(!editable(static_cast<ItemColumn>(c)));
            // Typing into the grid starts no edit on a reconciled statement.
            QTest::keyClicks(d().view, QStringLiteral("5"));
            QVERIFY(!items().isEditing());
            d().B_Sair->trigger();
        });
        // The list window reuses this items window, so the save command must be enabled again once
        // the view-only visit ends.
        QVERIFY(w->F_ExtratoBancarioDetalhe->B_Grava->isEnabled()); // given back after the view
    }
    // The amount cell reads what a Brazilian clerk types, with real keys:
    // a thousands dot is no decimal mark, and a text that reads two ways
    // is refused with the cell kept open as typed, nothing saved.
    void amountAsTyped_data()
    {
        // typed is entered with real keys, leaveKey is Tab or Return, and a null stored means the
        // text is refused. A dot is accepted only as a thousands mark, so "1.000" gives 1000 and
        // "1.000,50" gives 1000.5, while "1,000.50", "1.00,5" and "12.5" are refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("leaveKey");
        QTest::addColumn<QVariant>("stored"); // null: refused

        QTest::addRow("1.000,50 Tab") << "1.000,50" << int(Qt::Key_Tab) << QVariant(1000.5);
        QTest::addRow("1000,50 Enter") << "1000,50" << int(Qt::Key_Return) << QVariant(1000.5);
        QTest::addRow("1000 Tab") << "1000" << int(Qt::Key_Tab) << QVariant(1000.0);
        QTest::addRow("1.000 Enter") << "1.000" << int(Qt::Key_Return) << QVariant(1000.0);
        QTest::addRow("1,000.50 Tab") << "1,000.50" << int(Qt::Key_Tab) << QVariant();
        QTest::addRow("1.00,5 Enter") << "1.00,5" << int(Qt::Key_Return) << QVariant();
        QTest::addRow("12.5 Enter") << "12.5" << int(Qt::Key_Return) << QVariant();
    }
    void amountAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(int, leaveKey);
        QFETCH(QVariant, stored);
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        widgets::MessageRecorder messages;
        QString reopenedText, editingText;
        bool stillOpen = false;
        inDetail(w->B_Altera, [&] {
            d().b_Adiciona->trigger();
            set(ItemColumn::Historico, 1);
            d().AplicaPadraoHistorico();
            QApplication::processEvents(); // the new line's cell is chosen
            d().view->setFocus();
            d().view->setCurrentIndex(d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Valor)));
            // Moving to the amount cell runs the history cell's exit check first; processEvents
            // lets it finish.
            QApplication::processEvents();             // the history cell's exit check
            // The first character opens the numeric editor, which must then show the whole typed
            // text unchanged.
            QTest::keyClicks(d().view, typed.left(1)); // typing opens the cell editor
            QApplication::processEvents();
            auto *editor = qobject_cast<framework::TNumEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            QTest::keyClicks(editor, typed.mid(1));
            QCOMPARE(editor->text(), typed);
            QTest::keyClick(editor, Qt::Key(leaveKey));
            // Refused: one message, the field stays null and the editor is open again with the
            // text as typed. B_Grava then refuses it a second time, and the window stays open with
            // the line still editing.
            if (stored.isNull()) {
                QTRY_COMPARE(messages.texts().size(), 1);
                QVERIFY(value(ItemColumn::Valor).isNull());
                auto *again = qobject_cast<framework::TNumEdit *>(QApplication::focusWidget());
                reopenedText = again ? again->text() : QString();
                d().B_Grava->trigger(); // refused again, nothing posted
                QTRY_COMPARE(messages.texts().size(), 2);
                stillOpen = d().isVisible() && items().isEditing();
                d().B_Sair->trigger();
                return;
            }
            QCOMPARE(value(ItemColumn::Valor).toDouble(), stored.toDouble());
            // Editing again shows the decimal comma, as the grid does.
            d().view->setCurrentIndex(d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Valor)));
            QTest::keyClick(d().view, Qt::Key_F2);
            if (auto *edit = qobject_cast<framework::TNumEdit *>(QApplication::focusWidget()))
                editingText = edit->text();
            // With a null widget QTest sends Escape to the focused widget, closing the editor
            // opened by F2.
            QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Escape);
            d().B_Grava->trigger();
        });
        lastMessages = messages.texts();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        if (stored.isNull()) {
            // The same text is expected at the cell and at B_Grava, quoting what was typed.
            const QString refusal = QStringLiteral("Valor \"%1\" não reconhecido. Digite os centavos após a vírgula e, "
                                                   "se quiser, os milhares separados por ponto: 1.000,50 ou 1000,50.")
                                        .arg(typed);
            QCOMPARE(messages.texts(), (QStringList{refusal, refusal}));
            QCOMPARE(reopenedText, typed);
            QVERIFY(stillOpen);
            QCOMPARE(itemCount(id), before);
            return;
        }
        QVERIFY(messages.texts().isEmpty());
        QCOMPARE(editingText, QString::number(stored.toDouble(), 'f', 2).replace(u'.', u','));
        QCOMPARE(itemCount(id), before + 1);
        // Ordered by descending item key, so the newest line comes first.
        const QVariant saved = conn().scalar(
            QStringLiteral("SELECT VALOR FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = :ID "
                           "ORDER BY ID_EXTRATO_BANCARIO_ITEM DESC"),
            {{QStringLiteral("ID"), id}});
        QCOMPARE(saved.toDouble(), stored.toDouble());
    }

    // The same refusals with the real message box, answered with Enter as
    // a clerk would: the box comes once per refusal, the cell stays open
    // with the text, and a click on another cell refuses it the same way.
    void amountRefusedWithMessageBox()
    {
        // Same refusal as above but through a real QMessageBox, so the nested modal loops take
        // part.
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        QStringList boxes;
        // Every 10 ms it records the text of a modal QMessageBox and answers it with Return. The
        // modal items window is not a QMessageBox, so the cast skips it.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, this, [&boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start();
        QString afterEnter, afterClick;
        qsizetype boxesAfterEnter = 0;
        inDetail(w->B_Altera, [&] {
            d().b_Adiciona->trigger();
            set(ItemColumn::Historico, 1);
            d().AplicaPadraoHistorico();
            QApplication::processEvents();
            const QModelIndex amount = d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Valor));
            d().view->setFocus();
            d().view->setCurrentIndex(amount);
            QApplication::processEvents();
            QTest::keyClicks(d().view, QStringLiteral("1"));
            QApplication::processEvents();
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(qobject_cast<framework::TNumEdit *>(editor));
            QTest::keyClicks(editor, QStringLiteral(",000.50"));
            // The box opens and is answered inside the key event's nested loop, so exactly one box
            // is counted right after.
            QTest::keyClick(editor, Qt::Key_Return); // the box comes and goes inside the key
            QApplication::processEvents();
            boxesAfterEnter = boxes.size();
            // Reads the editor still open on the amount cell, which keeps the text as typed.
            if (auto *open = qobject_cast<framework::TNumEdit *>(d().view->indexWidget(amount)))
                afterEnter = open->text();

            const QModelIndex document = d().itemModel->index(items().row(), d().gridColumn(ItemColumn::Documento));
            // A click on the document cell tries to leave the amount and brings the same refusal,
            // leaving the editor open with the same text.
            QTest::mouseClick(d().view->viewport(), Qt::LeftButton, {}, d().view->visualRect(document).center());
            QTRY_COMPARE(boxes.size(), 2);
            QTRY_VERIFY(qobject_cast<framework::TNumEdit *>(d().view->indexWidget(amount)));
            afterClick = qobject_cast<framework::TNumEdit *>(d().view->indexWidget(amount))->text();
            d().B_Sair->trigger();
        });
        // The timer keeps running for 100 ms after the window closes, so a box arriving late would
        // raise the count above two.
        QTest::qWait(100); // nothing refused after the window closed
        answer.stop();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(boxesAfterEnter, qsizetype(1));
        QCOMPARE(afterEnter, QStringLiteral("1,000.50"));
        QCOMPARE(afterClick, QStringLiteral("1,000.50"));
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes.at(0).startsWith(QStringLiteral("Valor \"1,000.50\" não reconhecido.")));
        QCOMPARE(boxes.at(1), boxes.at(0));
        QCOMPARE(itemCount(id), before);
    }

    // S1: a line without amount is not saved; the header is kept in edit
    // state, the line too, and the focus goes to the amount.
    void saveWithoutAmount()
    {
        // History 1 with no amount, saved at once.
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        widgets::MessageRecorder messages;
        inDetail(w->B_Altera, [&] {
            d().b_Adiciona->trigger();
            set(ItemColumn::Historico, 1);
            d().AplicaPadraoHistorico();
            // Refused with "Valor inválido. !" as an error. The window, the line and the list's
            // header row all stay in edit, and the current cell moves to the amount, hence QTRY.
            d().B_Grava->trigger();
            QVERIFY(d().isVisible());
            QVERIFY(items().isEditing());
            QVERIFY(w->MainTable->isEditing());
            QTRY_COMPARE(d().view->currentIndex().column(), d().gridColumn(ItemColumn::Valor));
            d().B_Sair->trigger();
        });
        lastMessages = messages.texts();
        QCOMPARE(messages.texts().value(0), QStringLiteral("Valor inválido. !"));
        QCOMPARE(messages.messages().value(0).kind, widgets::MessageKind::Error);
        QCOMPARE(itemCount(id), before);
        QVERIFY(errors.isEmpty());
    }

    // M1: an automatic line whose history now has another species cannot be
    // modified; once the history has the line's species again, it can.
    void automaticLineWithChangedSpecies()
    {
        // A first visit only reads the automatic line's history and species.
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A")));
        QVariant historico, especie;
        inDetail(w->B_Altera, [&] {
            historico = value(ItemColumn::Historico);
            especie = value(ItemColumn::Especie);
            d().B_Sair->trigger();
        });
        QVERIFY(!historico.isNull());
        const QString setSpecies = QStringLiteral("UPDATE ORVIK_FIN.HISTORICO_BANCARIO SET CODIGO_ESPECIE_MOVIMENTO = "
                                                  ":E WHERE CODIGO_HISTORICO_BANCARIO = :H");
        // The smallest species code other than the line's; the history is then switched to it in
        // the database.
        const QVariant otherSpecies =
            conn().scalar(QStringLiteral("SELECT MIN(CODIGO_ESPECIE_MOVIMENTO) FROM ORVIK_FIN.ESPECIE_MOVIMENTO "
                                         "WHERE CODIGO_ESPECIE_MOVIMENTO <> :E"),
                          {{QStringLiteral("E"), especie}});
        conn().execute(setSpecies, {{QStringLiteral("E"), otherSpecies}, {QStringLiteral("H"), historico}});

        widgets::MessageRecorder messages;
        bool refusedStaysBrowsing = false, allowedEdits = false;
        // The list is read again after the first window closed, so the statement has to be found
        // again.
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A"))); // the list was read again
        inDetail(w->B_Altera, [&] {
            QCOMPARE(value(ItemColumn::Historico), historico);
            // Refused with an error and the line stays browsing. Restoring the history's species
            // while the window is open then lets the second b_Modifica enter Edit, so the check
            // reads the history's species as it is at that moment.
            d().b_Modifica->trigger();
            refusedStaysBrowsing = !items().isEditing();
            conn().execute(setSpecies, {{QStringLiteral("E"), especie}, {QStringLiteral("H"), historico}});
            d().b_Modifica->trigger();
            allowedEdits = items().state() == data::DataSetState::Edit;
            d().B_Sair->trigger();
        });
        lastMessages = messages.texts();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Quando a Origem foi Automático, Só é pemitido alterar o Histórico para "
                                            "o mesmo tipo de Espécie do Histórico anterior. Verifique!")});
        QCOMPARE(messages.messages().value(0).kind, widgets::MessageKind::Error);
        QVERIFY(refusedStaysBrowsing);
        QVERIFY(allowedEdits);
    }

    // A user who may not change records sees an open statement read-only:
    // no item command, no line editable, nothing to save.
    void noChangePermission()
    {
        // A permission row for the current database user with NO_UPDATE 1 and inserting and
        // deleting left at 0.
        conn().execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                      "SELECT DB_USER(), 0, 1, 0 FROM DUAL"));
        chooseAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const int before = itemCount(id);
        inDetail(w->B_Altera, [&] {
            // QTRY because the commands are disabled only after the window has opened; B_Sair
            // stays enabled so the window can be closed.
            QTRY_VERIFY(!d().B_Grava->isEnabled());
            QVERIFY(!d().b_Adiciona->isEnabled());
            QVERIFY(!d().b_Modifica->isEnabled());
            QVERIFY(!d().b_Exclui->isEnabled());
            QVERIFY(d().B_Sair->isEnabled());
            QVERIFY(!items().isEmpty());
            // Neither typing nor b_Adiciona puts the dataset into an editing state.
            QTest::keyClicks(d().view, QStringLiteral("5"));
            QVERIFY(!items().isEditing());
            d().b_Adiciona->trigger();
            QVERIFY(!items().isEditing());
            d().B_Sair->trigger();
        });
        QCOMPARE(itemCount(id), before);
        QVERIFY(errors.isEmpty());
    }
};

// Creates the application and runs each private slot as a test, with init before and cleanup after
// each one, and the data rows supplied by the matching _data slot.
QTEST_MAIN(TestStatementItems)
#include "tst_statementitems.moc"
