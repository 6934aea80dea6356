// The statement list window over the demo statements: opening, the account
// box and its lookup, the row step by situation and origin, undo import and
// undo reconciliation.
#include "../framework/DialogDriver.h"
#include "../framework/GridWindowSupport.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "framework/U_Preview.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/report/Document.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioDetalhe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace windows;
using testsupport::choose;

namespace {

// Reads the five header labels in a fixed order (L_ContaCorrente, L_Banco, L_BancoDescricao,
// L_Agencia, L_AgenciaDescricao) and joins them with '|', so one comparison checks them all; a
// window with no account gives "-|-|-|-|-", and an account shown with empty labels gives "||||".
QString labels(const TF_ExtratoBancario &w)
{
    QStringList out;
    for (const QLabel *l : {w.L_ContaCorrente, w.L_Banco, w.L_BancoDescricao, w.L_Agencia, w.L_AgenciaDescricao})
        out << l->text();
    return out.join(u'|');
}

} // namespace

// Each test slot gets a fresh demo database, lookup dialog and window from init(), and cleanup()
// destroys them, so no slot sees rows another slot inserted or deleted; errors gathers the text of
// every exception the error handler receives, and most slots end by asserting it is empty.
class TestStatementList : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The test owns the lookup and hands it to the window through ExtratoBancarioServices, so a
    // slot can arm gridtest::whileModal on it before the window opens it.
    std::unique_ptr<framework::TF_PesquisaGlobal5> lookup;
    std::unique_ptr<TF_ExtratoBancario> w;
    // Filled only by the handler that errorGuard installs; init() clears it, so a slot sees only
    // its own errors.
    QStringList errors;
    // Held in a unique_ptr so cleanup() can remove the handler before the database is released.
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;

    // Every call asks db for its connection, so the lookup's factory and the window work on the
    // same test database.
    data::Connection conn() const { return db->connection(); }

    // Types an account number into the box and leaves it.
    void typeAccount(const QString &number)
    {
        // Focus and selectAll come first so the typed digits replace whatever the box held instead
        // of adding to it.
        w->Edit_Conta->setFocus();
        w->Edit_Conta->selectAll();
        // An empty number cannot be typed, so the selected text is deleted with the Delete key
        // instead.
        if (number.isEmpty())
            QTest::keyClick(w->Edit_Conta, Qt::Key_Delete);
        else
            QTest::keyClicks(w->Edit_Conta, number);
        // Moving focus to DataInicial is what makes the box lose focus, and that is the point at
        // which the window checks the number.
        w->DataInicial->setFocus();
        // Lets queued events run, so the account check, any message and the list refresh finish
        // before the caller asserts.
        QApplication::processEvents();
    }
    // The period of the demo statements of account 1 (the last 12 days).
    void widePeriod() { w->DataInicial->setDate(w->DataFinal->date().addDays(-12)); }
    // Sets the twelve-day period before typing the account, so the list read when the box is left
    // already covers it; in that period account 45678 shows 4 statements, as
    // accountTypedWithOneMatch checks.
    void chooseAccountWide()
    {
        widePeriod();
        typeAccount(QStringLiteral("45678"));
    }
    // Leaves MainTable on the first row whose SITUACAO and ORIGEM both match, reading from row 0
    // upward; when nothing matches it returns false with the table left on the last row it tried.
    bool onRow(const QString &situacao, const QString &origem)
    {
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            if (w->MainTable->value(QStringLiteral("SITUACAO")).toString() == situacao &&
                w->MainTable->fieldByName(QStringLiteral("ORIGEM")).asString() == origem)
                return true;
        }
        return false;
    }
    // Measures the toolbar widget that shows B_Importar, since the action itself has no width.
    int importWidth() const { return w->ToolBar1->widgetForAction(w->B_Importar)->width(); }
    // The import button has a fixed width per caption: at least the design's
    // (57 or 110) and never less than the caption needs at the strip's font.
    void checkImportWidth(int designWidth) const
    {
        // Equal minimum and maximum widths mean the button has a fixed width, so a longer caption
        // cannot push the buttons after it.
        const QWidget *button = w->ToolBar1->widgetForAction(w->B_Importar);
        QCOMPARE(button->minimumWidth(), button->maximumWidth());
        QVERIFY(importWidth() >= designWidth);
        // The caption is printed on failure so the language or row that produced a too-narrow
        // button can be seen.
        QVERIFY2(importWidth() >= button->sizeHint().width(), qPrintable(w->B_Importar->text()));
    }
    // Counts rows straight in the database, apart from the window's table; the condition is
    // appended as given, so callers build it from an ID read off the current row.
    int statements(const QString &where) const
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ") + where).toInt();
    }

private slots:
    // Runs before each slot, so every test starts on a fresh copy of the demo data.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        // Checks the database before anything below uses the connection.
        ORVIK_REQUIRE_DATABASE(*db);
        // Company 1 is current, which is why account 98765 (company 2) is rejected and only
        // company-1 accounts match in the lookup.
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        // Installed before the window is built, so an exception raised while the window is
        // constructed is also recorded in errors.
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        // The factory captures this and calls conn() each time it runs.
        lookup = std::make_unique<framework::TF_PesquisaGlobal5>([this] { return conn(); });
        ExtratoBancarioServices services;
        // The window asks this service for its lookup dialog, and it gets the test's instance.
        services.pesquisaGlobal5 = [this] { return lookup.get(); };
        w = std::make_unique<TF_ExtratoBancario>(conn(), services);
        w->show();
        // Keys and focus changes sent by QTest only reach the window once it is active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Destroys the window first, because it holds the lookup and the connection; the database goes
    // last, after everything that uses it.
    void cleanup()
    {
        w.reset();
        lookup.reset();
        errorGuard.reset();
        db.reset();
    }

    // Checks the state before any account is chosen: a period from yesterday to today by the
    // server's date, an empty but active list, commands off, and the import caption at its design
    // width of 57.
    void opensEmptyWithYesterdayAndToday()
    {
        const QDate today = session::DataHoraServidor(conn()).date();
        QCOMPARE(w->windowTitle(), QStringLiteral("Lançamento de Extrato Bancário"));
        QCOMPARE(w->DBLookupComboBox1->currentText(), QStringLiteral("( 01) Distribuidora Serra Azul Ltda"));
        QCOMPARE(w->DataInicial->date(), today.addDays(-1));
        QCOMPARE(w->DataFinal->date(), today);
        QVERIFY(w->MainTable->isActive());
        QVERIFY(w->MainTable->isEmpty());
        QVERIFY(!w->B_Novo->isEnabled());
        QVERIFY(!w->B_DesfazerConciliacao->isEnabled());
        QVERIFY(!w->B_Importar->isEnabled());
        QVERIFY(!w->B_Pesquisa_Principal->isVisible());
        QCOMPARE(w->B_Importar->text(), QStringLiteral("I&mportar"));
        checkImportWidth(57);
        QCOMPARE(labels(*w), QStringLiteral("-|-|-|-|-"));
        QVERIFY(errors.isEmpty());
    }

    // One account with this number in company 1, so no lookup opens: the window keeps account 1,
    // fills the labels and lists 4 statements in the wide period.
    void accountTypedWithOneMatch()
    {
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        QCOMPARE(w->Sequencial_Conta_Corrente.toInt(), 1);
        QCOMPARE(labels(*w), QStringLiteral("BB Conta Movimento|1|Banco do Brasil S.A.|3064|Centro São Paulo"));
        QCOMPARE(w->Edit_Conta->text(), QStringLiteral("45678"));
        QVERIFY(w->B_Novo->isEnabled());
        QCOMPARE(w->MainTable->recordCount(), 4);
        QVERIFY(errors.isEmpty());
    }

    // An unknown number: the message, the box emptied, the selection kept.
    void accountUnknownNumber()
    {
        // Account 45678 is chosen first, so there is a selection that the rejected number must
        // leave in place.
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        // Records the message box instead of showing it, so the test is not blocked by a modal
        // dialog.
        widgets::MessageRecorder messages;
        typeAccount(QStringLiteral("98765")); // an account of company 2
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "Conta não encontrada ou não pertence a esta empresa! Por favor, verifique!")});
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Error);
        // The rejected number is cleared from the box, but Sequencial_Conta_Corrente stays 1 and
        // L_Banco still shows that account's bank.
        QCOMPARE(w->Edit_Conta->text(), QString());
        QVERIFY(!w->B_Novo->isEnabled());
        QCOMPARE(w->Sequencial_Conta_Corrente.toInt(), 1);
        QCOMPARE(w->L_Banco->text(), QStringLiteral("1"));
    }

    // A number that two accounts share opens the lookup restricted to it;
    // the choice is taken and then the list refreshed.
    void accountSharedNumberOpensRestrictedLookup()
    {
        // Adds account 7 in company 1 with the same number 45678, so typing that number matches
        // two accounts.
        conn().execute(QStringLiteral(
            "INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
            "DIGITO, NOME, ATIVA, CODIGO_EMPRESA) VALUES (7, 3, 45678, '1', 'Itaú Mesmo Número', 'S', 1)"));
        widePeriod();
        int rows = -1;
        // Armed before typing, because the lookup opens modally while typeAccount runs; the
        // callback counts the offered rows and takes the second with Down and Return.
        gridtest::whileModal(lookup.get(), [&] {
            rows = lookup->DBGrid1->model()->rowCount();
            lookup->DBGrid1->setFocus();
            QTest::keyClick(lookup->DBGrid1, Qt::Key_Down);
            QTest::keyClick(lookup->DBGrid1, Qt::Key_Return);
        });
        typeAccount(QStringLiteral("45678"));
        QCOMPARE(rows, 2);
        QVERIFY(!w->v_conta_duplicada);
        // Which of the two accounts is the second row depends on the lookup's order, so either 1
        // or 7 is accepted.
        QVERIFY(w->Sequencial_Conta_Corrente.toInt() == 1 || w->Sequencial_Conta_Corrente.toInt() == 7);
        QCOMPARE(w->Edit_Conta->text(), QStringLiteral("45678"));
        QVERIFY(w->L_Banco->text() != QStringLiteral("-"));
        QVERIFY(w->B_Novo->isEnabled());
        // The list's SEQUENCIAL_CONTA_CORRENTE parameter must equal the chosen account, which
        // shows the list was read again after the choice.
        QCOMPARE(w->MainTable->param(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).toInt(),
                 w->Sequencial_Conta_Corrente.toInt());
        QVERIFY(errors.isEmpty());
    }

    // Cancelling the lookup leaves one blank; leaving the box then finds no
    // account with that number.
    void lookupCancelledLeavesABlank()
    {
        // Escape cancels the lookup that the b_Conta click then opens.
        gridtest::whileModal(lookup.get(), [&] { QTest::keyClick(lookup->DBGrid1, Qt::Key_Escape); });
        QTest::mouseClick(w->b_Conta, Qt::LeftButton);
        // After the cancel the box holds a single space, not an empty string, and no account is
        // shown.
        QCOMPARE(w->Edit_Conta->text(), QStringLiteral(" "));
        QCOMPARE(labels(*w), QStringLiteral("-|-|-|-|-"));
        QVERIFY(!w->B_Novo->isEnabled());
    }

    // An inactive account is selected without labels; its statements are
    // listed and import stays off since no bank is shown.
    void inactiveAccountSelectedWithEmptyLabels()
    {
        // No wide period here, so the statement is dated on the server's today and falls inside
        // the default yesterday-to-today period.
        const QDate today = session::DataHoraServidor(conn()).date();
        conn().execute(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                      "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                                      "VALUES (900, 6, :DIA, 'A', 'M')"),
                       {{QStringLiteral("DIA"), today}});
        // Account 654321 is account 6, whose labels come back empty instead of "-".
        typeAccount(QStringLiteral("654321"));
        QCOMPARE(w->Sequencial_Conta_Corrente.toInt(), 6);
        QCOMPARE(labels(*w), QStringLiteral("||||"));
        QCOMPARE(w->MainTable->recordCount(), 1);
        // Import stays off even though the list has a row, because no bank is shown for this
        // account.
        QVERIFY(!w->B_Importar->isEnabled());
        QVERIFY(errors.isEmpty());
    }

    // The period boxes take typing: a click anywhere in the box and the
    // digits fill the date; Tab goes on to the next box.
    void periodTyped()
    {
        // The same steps run for both boxes; for DataInicial the test also checks that Tab moves
        // on to DataFinal.
        for (QDateEdit *box : {w->DataInicial, w->DataFinal}) {
            auto *text = box->findChild<QLineEdit *>();
            QVERIFY(text);
            // The click lands 12 pixels from the right edge, in the year section, so the test
            // shows that typing fills the whole date wherever the click falls.
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 12, text->height() / 2)); // the year
            QTRY_VERIFY(box->hasFocus());
            QApplication::processEvents();
            // Keys go to the focused widget, which can be the inner editor and not the QDateEdit
            // itself; the eight digits fill day, month and year in that order, as the comparison
            // below shows.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01112026"));
            QCOMPARE(box->date(), QDate(2026, 11, 1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY(!box->hasFocus());
            if (box == w->DataInicial)
                QVERIFY(w->DataFinal->hasFocus());
        }
    }

    // Account 123456 has nothing yesterday or today, so the empty list offers plain import at the
    // design width of 57.
    void emptyPeriodOffersImport()
    {
        typeAccount(QStringLiteral("123456")); // account 2: nothing yesterday or today
        QVERIFY(w->MainTable->isEmpty());
        QCOMPARE(w->B_Importar->text(), QStringLiteral("I&mportar"));
        QVERIFY(w->B_Importar->isEnabled());
        checkImportWidth(57);
    }

    // One row per kind of statement row; an empty importCaption or a width of -1 means that value
    // is not checked for the reconciled row.
    void rowStep_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("changeCaption");
        QTest::addColumn<QString>("importCaption");
        QTest::addColumn<bool>("importarOn");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("excluiOn");
        QTest::addColumn<bool>("desfazOn");
        QTest::addRow("automatic open") << "A"
                                        << "A"
                                        << "&Altera"
                                        << "Desfazer I&mportar" << true << 110 << true << false;
        QTest::addRow("manual open") << "A"
                                     << "M"
                                     << "&Altera"
                                     << "I&mportar" << true << 57 << true << false;
        QTest::addRow("automatic divergent") << "D"
                                             << "A"
                                             << "&Altera"
                                             << "Desfazer I&mportar" << true << 110 << true << true;
        QTest::addRow("reconciled") << "C"
                                    << "A"
                                    << "Det&alhes"
                                    << "" << false << -1 << false << true;
    }
    // Each data row chooses account 45678 over the wide period, moves to the first row with the
    // given SITUACAO and ORIGEM, and compares the commands with the expected state.
    void rowStep()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, origem);
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        const QString captionBefore = w->B_Importar->text();
        QVERIFY(onRow(situacao, origem));
        QTEST(w->B_Altera->text(), "changeCaption");
        QFETCH(QString, importCaption);
        // With an empty expected caption the button's text is compared with itself, so no caption
        // is required for that row.
        QCOMPARE(w->B_Importar->text(), importCaption.isEmpty() ? w->B_Importar->text() : importCaption);
        QTEST(w->B_Importar->isEnabled(), "importarOn");
        QFETCH(int, width);
        if (width > 0)
            checkImportWidth(width);
        QTEST(w->B_Exclui->isEnabled(), "excluiOn");
        // The menu entry Exclui1 must be enabled exactly when the toolbar button B_Exclui is.
        QCOMPARE(w->Exclui1->isEnabled(), w->B_Exclui->isEnabled());
        QTEST(w->B_DesfazerConciliacao->isEnabled(), "desfazOn");
        Q_UNUSED(captionBefore);
    }

    // Clicking from row to row changes the captions ("&Altera" and
    // "Det&alhes", "I&mportar" and "Desfazer I&mportar") and moves no
    // button, in each language; a list left empty shows the captions of no
    // statement, not those of the last row.
    void buttonsKeepTheirPlace_data()
    {
        // Language codes given to LanguageSwitcher: 1 for pt, 2 for es and 3 for en, as the row
        // names say.
        QTest::addColumn<int>("language");
        QTest::addRow("pt") << 1;
        QTest::addRow("es") << 2;
        QTest::addRow("en") << 3;
    }
    void buttonsKeepTheirPlace()
    {
        QFETCH(int, language);
        widgets::LanguageSwitcher switcher;
        QVERIFY(switcher.setLanguage(language));
        QCoreApplication::processEvents();
        // Captions read before any account is chosen: these are the captions with no statement,
        // which the empty list must bring back.
        const QString change = w->B_Altera->text();
        const QString import = w->B_Importar->text();
        chooseAccountWide();
        // Right edges of the visible toolbar buttons; a caption that resized any button would move
        // the edges of the buttons after it.
        auto places = [this] {
            QList<int> xs;
            for (QAction *a : w->ToolBar1->actions()) {
                if (QWidget *button = w->ToolBar1->widgetForAction(a); button && button->isVisible())
                    xs << button->geometry().right();
            }
            return xs;
        };
        QList<int> first;
        QStringList captions;
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            // Clicks column 1 of each row with the mouse, so the row changes the way a user
            // changes it and not through setRow.
            const QRect row = w->DBGrid1->visualRect(w->DBGrid1->model()->index(r, 1));
            QTest::mouseClick(w->DBGrid1->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(w->MainTable->row(), r);
            captions << w->B_Altera->text() + u'|' + w->B_Importar->text();
            if (first.isEmpty())
                first = places();
            QCOMPARE(places(), first);
        }
        captions.removeDuplicates();
        // At least three distinct caption pairs among the rows show that the rows did switch the
        // captions.
        QVERIFY2(captions.size() >= 3, qPrintable(captions.join(u' '))); // the captions did change

        // Ends on the reconciled row, whose change caption differs from the one with no statement,
        // so going back to it is a real change.
        QVERIFY(onRow(QStringLiteral("C"), QStringLiteral("A")));
        QVERIFY(w->B_Altera->text() != change);
        // Back to a one-day period, in which account 123456 lists nothing.
        w->DataInicial->setDate(w->DataFinal->date().addDays(-1));
        typeAccount(QStringLiteral("123456")); // nothing yesterday or today
        QVERIFY(w->MainTable->isEmpty());
        QCOMPARE(w->B_Altera->text(), change);
        QCOMPARE(w->B_Importar->text(), import);
        QVERIFY(!w->B_Altera->isEnabled());
        QCOMPARE(places(), first);
        // Sets the language back to 1 before the slot ends.
        QVERIFY(switcher.setLanguage(1));
    }

    // A title click orders the list by its column, and the title shows it:
    // the sort indicator follows the last click, ascending as the list is.
    void orderingColumnShown()
    {
        // Columns 4, 1 and 1 are clicked: the indicator moves to the new column, and a second
        // click on the same column keeps it ascending.
        chooseAccountWide();
        QHeaderView *header = w->DBGrid1->horizontalHeader();
        QVERIFY(!header->isSortIndicatorShown());
        for (int column : {4, 1, 1}) {
            gridtest::clickTitle(w->DBGrid1, column);
            QVERIFY(header->isSortIndicatorShown());
            QCOMPARE(header->sortIndicatorSection(), column);
            QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        }
        // After the last click on column 1 the statements must come in non-decreasing
        // DATA_MOVIMENTO, read straight from MainTable.
        const int date = w->MainTable->findField(QStringLiteral("DATA_MOVIMENTO"))->index();
        for (int r = 1; r < w->MainTable->recordCount(); ++r)
            QVERIFY(w->MainTable->valueAt(r - 1, date).toDate() <= w->MainTable->valueAt(r, date).toDate());
        QVERIFY(errors.isEmpty());
    }

    // A criteria filter in force is said above the list, in words and by
    // the grid's captions, with the command that takes it off; it stays
    // from account to account, in sight, until cleared by the bar's button
    // or the menu's shortcut, which bring every row back.
    void filterInForceIsShown_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::addRow("Limpar filtro") << false;
        QTest::addRow("Ctrl+Shift+F") << true;
    }
    // Runs once per way of clearing the filter: the toolbar button or Ctrl+Shift+F.
    void filterInForceIsShown()
    {
        QFETCH(bool, byShortcut);
        chooseAccountWide();
        // Counts the rows with VALOR_CREDITO above 1000 before filtering; requiring some but not
        // all makes sure the filter visibly narrows the list.
        const int all = w->MainTable->recordCount();
        const int credit = w->MainTable->findField(QStringLiteral("VALOR_CREDITO"))->index();
        int above = 0;
        for (int r = 0; r < all; ++r)
            above += w->MainTable->valueAt(r, credit).toDouble() > 1000 ? 1 : 0;
        QVERIFY(above > 0 && above < all);
        QVERIFY(!w->Panel_Filtro->isVisible());
        QVERIFY(!w->LimparFiltro1->isEnabled());

        QStringList offered;
        gridtest::whenModal(
            w.get(), [] { return qobject_cast<framework::TF_FiltroGlobal2 *>(QApplication::activeModalWidget()); },
            [&] {
                auto *dialog = qobject_cast<framework::TF_FiltroGlobal2 *>(QApplication::activeModalWidget());
                // navigatorInsert adds a criteria row; the row that rowPanel(-1) returns is filled
                // with a field, an operator and a value.
                QTest::mouseClick(dialog->navigatorInsert, Qt::LeftButton);
                const framework::TF_FiltroGlobal2::RowPanel row = dialog->rowPanel(-1);
                // The offered field names are kept, to check that the grid's captions are offered,
                // "Origem" first, and not column names such as VALOR_CREDITO.
                for (int i = 0; i < row.DBComboBox1->count(); ++i)
                    offered << row.DBComboBox1->itemText(i);
                QVERIFY(choose(row.DBComboBox1, QStringLiteral("Total Crédito")));
                QVERIFY(choose(row.DBComboBox2, QStringLiteral("MAIOR")));
                QTest::mouseClick(row.DBEdit1, Qt::LeftButton);
                QTest::keyClicks(row.DBEdit1, QStringLiteral("1.000,00"));
                QTest::mouseClick(dialog->Panel_ToolBar->ToolBar1->widgetForAction(dialog->B_OK), Qt::LeftButton);
            });
        w->DBGrid1->setFocus();
        QTest::keyClick(w->DBGrid1, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(offered.first(), QStringLiteral("Origem"));
        QVERIFY(offered.contains(QStringLiteral("Total Crédito")));
        QVERIFY(!offered.contains(QStringLiteral("VALOR_CREDITO")));

        QCOMPARE(w->MainTable->recordCount(), above);
        QVERIFY(w->Panel_Filtro->isVisible());
        QCOMPARE(w->L_Filtro->text(), QStringLiteral("Filtro: Total Crédito maior que 1.000,00"));
        QVERIFY(w->B_LimparFiltro->isVisible());
        QVERIFY(w->LimparFiltro1->isEnabled());
        // the bar sits right above the grid
        QVERIFY(w->Panel_Filtro->geometry().bottom() <= w->DBGrid1->geometry().top());

        // another account: the filter still narrows the list, and says so
        QVERIFY(gridtest::keepActive(w.get()));
        // Another account, to show the filter and its bar stay in place across account changes;
        // going back to 45678 gives the same narrowed count as before.
        typeAccount(QStringLiteral("123456"));
        QCOMPARE(w->L_ContaCorrente->text(), QStringLiteral("Bradesco Cobrança"));
        QVERIFY(w->Panel_Filtro->isVisible());
        typeAccount(QStringLiteral("45678"));
        QCOMPARE(w->MainTable->recordCount(), above);

        if (byShortcut) {
            w->DBGrid1->setFocus();
            QTest::keyClick(w->DBGrid1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QTest::mouseClick(w->B_LimparFiltro, Qt::LeftButton);
        }
        QVERIFY(!w->Panel_Filtro->isVisible());
        QVERIFY(!w->LimparFiltro1->isEnabled());
        QCOMPARE(w->MainTable->recordCount(), all);
        // Clearing removes the criterion from the list's SQL and empties Q_Criterio_Filtro2, not
        // only the visible rows.
        QVERIFY(!w->MainTable->sql().join(u'\n').contains(QStringLiteral("1000")));
        QCOMPARE(w->Q_Criterio_Filtro2->recordCount(), 0);
        QVERIFY(errors.isEmpty());
    }

    // A user without delete permission never gets "&Exclui".
    void noDeletePermission()
    {
        // Adds a permission row for the current database user with NO_INSERT and NO_DELETE set to
        // 1.
        conn().execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, "
                                      "NO_DELETE) SELECT DB_USER(), 1, 0, 1 FROM DUAL"));
        // The window is hidden and shown again after the permission row is in place, before any
        // account is chosen.
        w->hide();
        w->show();
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        // B_Novo stays off too, with NO_INSERT set to 1.
        QVERIFY(!w->B_Novo->isEnabled());
        // Goes through every statement, since B_Exclui must be off on each kind of row.
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            QVERIFY(!w->B_Exclui->isEnabled());
        }
    }

    void undoImport_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addRow("no") << false;
        QTest::addRow("yes") << true;
    }
    // Undoes the import of an automatic open row, answered No in one data row and Yes in the
    // other.
    void undoImport()
    {
        QFETCH(bool, yes);
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A")));
        // ID and day are read before the click, because answering Yes deletes the row they come
        // from.
        const QVariant id = w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO"));
        const QString day = data::formatDate(w->MainTable->fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDate());
        widgets::MessageRecorder messages;
        // The recorder answers the next question with the given button, so no dialog waits for the
        // user.
        messages.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
        gridtest::clickButton(w->ToolBar1, w->B_Importar);
        QCOMPARE(messages.texts().value(0),
                 QStringLiteral("Deseja desfazer a importação do arquivo de extrato bancário do dia : ") + day +
                     QStringLiteral(" ?"));
        const QString where = QStringLiteral("ID_EXTRATO_BANCARIO = ") + id.toString();
        if (yes) {
            // Yes gives a second message confirming the deletion; the statement is gone from the
            // database and the list drops from 4 to 3.
            QCOMPARE(messages.texts().value(1), QStringLiteral("Exclusão do extrato bancário concluído! "));
            QCOMPARE(statements(where), 0);
            QCOMPARE(w->MainTable->recordCount(), 3);
        } else {
            // No gives only the question, and both the database and the list keep the statement.
            QCOMPARE(messages.texts().size(), 1);
            QCOMPARE(statements(where), 1);
            QCOMPARE(w->MainTable->recordCount(), 4);
        }
        // Either answer must leave no transaction open on the connection.
        QVERIFY(!conn().inTransaction());
        QVERIFY(errors.isEmpty());
    }

    // A question whose Yes deletes or undoes answers No to Enter: the
    // statement stays as it was.
    void destructiveQuestionsDefaultToNo_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::addRow("undo import") << "A"
                                     << "A"
                                     << "B_Importar"
                                     << "Deseja desfazer a importação do arquivo de extrato bancário do dia : ";
        QTest::addRow("undo reconciliation") << "C"
                                             << "A"
                                             << "B_DesfazerConciliacao"
                                             << "Deseja desfazer a conciliação?";
        QTest::addRow("delete") << "A"
                                << "M"
                                << "B_Exclui"
                                << "Deseja excluir registro?";
    }
    // Each data row finds its command by object name, checks it is enabled on its row, then
    // answers the question with Enter.
    void destructiveQuestionsDefaultToNo()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, origem);
        QFETCH(QString, command);
        QFETCH(QString, question);
        chooseAccountWide();
        QVERIFY(onRow(situacao, origem));
        // The condition also requires the original SITUACAO, so a statement that was changed but
        // not deleted is caught as well.
        const QString where = QStringLiteral("ID_EXTRATO_BANCARIO = ") +
                              w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toString() +
                              QStringLiteral(" AND SITUACAO = '") + situacao + u'\'';
        auto *action = w->findChild<QAction *>(command);
        QVERIFY(action && action->isEnabled());
        QString asked;
        // Records the question's text into asked and presses Enter on it, so the test checks the
        // default button, not an answer chosen by the test.
        gridtest::answerWithEnter(w.get(), &asked);
        gridtest::clickButton(w->ToolBar1, action);
        QVERIFY2(asked.startsWith(question), qPrintable(asked));
        QCOMPARE(statements(where), 1);
        // The list still holds all 4 statements of account 45678 after Enter.
        QCOMPARE(w->MainTable->recordCount(), 4);
        QVERIFY(errors.isEmpty());
    }

    // The list follows the account in the header: another account picked
    // in the lookup lists its own statements, a cancelled lookup lists none
    // and leaves no command that would act on a statement.
    void lookupChangesTheListWithTheAccount()
    {
        // Starts on account 45678 on the reconciled row, where undo reconciliation is enabled, so
        // switching accounts must change what the commands act on.
        chooseAccountWide();
        QCOMPARE(w->MainTable->recordCount(), 4);
        QVERIFY(onRow(QStringLiteral("C"), QStringLiteral("A")));
        QVERIFY(w->B_DesfazerConciliacao->isEnabled());
        // The target account's key is read from the database, so the test need not know the demo
        // key of 123456.
        const int otherAccount = conn()
                                     .scalar(QStringLiteral("SELECT SEQUENCIAL_CONTA_CORRENTE FROM "
                                                            "ORVIK_FIN.CONTA_CORRENTE WHERE NUMERO_CONTA = 123456"))
                                     .toInt();
        gridtest::whileModal(lookup.get(), [&] {
            lookup->DBGrid1->setFocus();
            // Makes current the lookup row whose first column is 123456, then Return takes it.
            for (int r = 0; r < lookup->DBGrid1->model()->rowCount(); ++r) {
                if (lookup->DBGrid1->model()->index(r, 0).data().toString() == u"123456") {
                    lookup->DBGrid1->setCurrentIndex(lookup->DBGrid1->model()->index(r, 0));
                    break;
                }
            }
            QTest::keyClick(lookup->DBGrid1, Qt::Key_Return);
        });
        QTest::mouseClick(w->b_Conta, Qt::LeftButton);
        QCOMPARE(w->Edit_Conta->text(), QStringLiteral("123456"));
        QCOMPARE(w->Sequencial_Conta_Corrente.toInt(), otherAccount);
        QCOMPARE(w->MainTable->param(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).toInt(), otherAccount);
        // Every listed statement belongs to the new account, and none are left from the old one.
        for (int r = 0; r < w->MainTable->recordCount(); ++r) {
            w->MainTable->setRow(r);
            QCOMPARE(w->MainTable->value(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).toInt(), otherAccount);
        }

        // Lists account 45678 again, so the cancelled lookup below has a non-empty list to clear.
        chooseAccountWide();
        QVERIFY(!w->MainTable->isEmpty());
        gridtest::whileModal(lookup.get(), [&] { QTest::keyClick(lookup->DBGrid1, Qt::Key_Escape); });
        QTest::mouseClick(w->b_Conta, Qt::LeftButton);
        QCOMPARE(w->Edit_Conta->text(), QStringLiteral(" "));
        QCOMPARE(labels(*w), QStringLiteral("-|-|-|-|-"));
        QVERIFY(w->MainTable->isEmpty());
        // Checks both toolbar actions and menu entries, since either can act on a statement; the
        // failing action's name is printed.
        for (QAction *a : {static_cast<QAction *>(w->B_Altera), static_cast<QAction *>(w->B_Exclui),
                           static_cast<QAction *>(w->B_Importar), static_cast<QAction *>(w->B_DesfazerConciliacao),
                           static_cast<QAction *>(w->B_Novo), w->Exclui1, w->Altera1, w->ImportarExtrato1})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(errors.isEmpty());
    }

    // "Importar extrato..." (Ctrl+I) opens the import dialog whenever an
    // account is chosen, even on an imported statement's row where the
    // button reads "Desfazer I&mportar".
    void importCommandWithAnAccount()
    {
        // Before any account is chosen the import entry is off, sits in PopupMenu1 and carries
        // Ctrl+I.
        QVERIFY(!w->ImportarExtrato1->isEnabled());
        QVERIFY(w->PopupMenu1->actions().contains(w->ImportarExtrato1));
        QCOMPARE(w->ImportarExtrato1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
        chooseAccountWide();
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A")));
        // Makes the grid's current index match the table's row, so the shortcut typed into the
        // grid acts with that row current.
        w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(w->MainTable->row(), 0));
        QCOMPARE(w->B_Importar->text(), QStringLiteral("Desfazer I&mportar"));
        QVERIFY(w->ImportarExtrato1->isEnabled());
        QWidget *opened = nullptr;
        QString caption;
        // Armed before Ctrl+I; the callback records the object name of the modal dialog that
        // opens.
        gridtest::whenModal(
            w.get(), [] { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); },
            [&] {
                opened = QApplication::activeModalWidget();
                caption = opened->objectName();
            });
        w->DBGrid1->setFocus();
        QTest::keyClick(w->DBGrid1, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(caption, QStringLiteral("F_ExtratoBancarioImportar"));
        // Opening the import dialog leaves the list of 4 statements unchanged.
        QCOMPARE(w->MainTable->recordCount(), 4);
        QVERIFY(errors.isEmpty());
    }

    void undoReconciliation_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addRow("no") << false;
        QTest::addRow("yes") << true;
    }
    // Undoes the reconciliation of a reconciled row, answered No in one data row and Yes in the
    // other.
    void undoReconciliation()
    {
        QFETCH(bool, yes);
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("C"), QStringLiteral("A")));
        // The condition requires SITUACAO 'C', so after Yes the statement no longer counts,
        // whether it was changed or removed.
        const QString where = QStringLiteral("SITUACAO = 'C' AND ID_EXTRATO_BANCARIO = ") +
                              w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toString();
        widgets::MessageRecorder messages;
        messages.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
        gridtest::clickButton(w->ToolBar1, w->B_DesfazerConciliacao);
        // Only the question is shown, with no further message for either answer.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja desfazer a conciliação?")});
        QCOMPARE(statements(where), yes ? 0 : 1);
        QVERIFY(!conn().inTransaction());
        QVERIFY(errors.isEmpty());
    }

    // The master list's quick listing over this window's grid: the preview
    // shows the grid's titles and the statements on screen.
    void quickListingOfTheGrid()
    {
        // The current row is saved to check at the end that printing does not move it.
        chooseAccountWide();
        QVERIFY(w->MainTable->recordCount() > 0);
        const int row = w->MainTable->row();
        QStringList titles;
        // Header captions are read from the grid model, to compare with the texts on the preview's
        // first page.
        for (int c = 0; c < w->DBGrid1->model()->columnCount(); ++c)
            titles << w->DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        QStringList texts;
        QString title;
        bool landscape = false;
        // Armed before the print call; inside the preview the callback reads the report's title
        // and orientation, lays out page 0, collects its texts and closes with Escape.
        gridtest::whenModal(
            w.get(), [] { return qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget()); },
            [&] {
                auto *preview = qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget());
                const report::Report *shown = preview->ppViewer1->report();
                QVERIFY(shown);
                title = shown->title;
                landscape = shown->page.orientation == report::Orientation::Landscape;
                report::Document document(*shown);
                document.layoutUpTo(0);
                texts = document.pageTexts(0);
                QTest::keyClick(preview, Qt::Key_Escape);
            });
        // Grid is set to DBGrid1 so the listing prints this grid; the call names TF_EntryGrid5's
        // B_PrintClick to reach that version directly.
        w->Grid = w->DBGrid1;
        w->framework::TF_EntryGrid5::B_PrintClick();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(title, QStringLiteral("Visualização"));
        QVERIFY2(texts.contains(QStringLiteral("Listagem Lançamento de Extrato Bancário")),
                 qPrintable(texts.join(u'|')));
        // Ten columns of 1,074 pixels: landscape, and the last one does not fit.
        QCOMPARE(titles.size(), 10);
        QVERIFY(landscape);
        // The first nine titles appear on the page and the tenth does not.
        for (const QString &t : titles.mid(0, 9))
            QVERIFY2(texts.contains(t), qPrintable(t + u'\n' + texts.join(u'|')));
        QVERIFY(!texts.contains(titles.last()));
        // The first grid row's column-1 text must appear on the printed page.
        const QString firstDate = w->DBGrid1->model()->index(0, 1).data().toString();
        QVERIFY2(texts.contains(firstDate), qPrintable(firstDate));
        QCOMPARE(w->MainTable->row(), row); // printing leaves the current row alone
    }

    // "&Exclui" asks, then deletes the statement without reading the list
    // again.
    void deleteStatement()
    {
        // The manual open row is used because, per rowStep, B_Exclui is enabled there.
        chooseAccountWide();
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M")));
        const QString where = QStringLiteral("ID_EXTRATO_BANCARIO = ") +
                              w->MainTable->value(QStringLiteral("ID_EXTRATO_BANCARIO")).toString();
        widgets::MessageRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        gridtest::clickButton(w->ToolBar1, w->B_Exclui);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        QCOMPARE(statements(where), 0);
        // The list shows 3 rows right after the deletion, one fewer than the 4 before.
        QCOMPARE(w->MainTable->recordCount(), 3);
        QVERIFY(!conn().inTransaction());
    }

    // A language chosen while the window is open: captions, titles and
    // messages follow, and the row's commands keep their meaning.
    void translatedTexts_data()
    {
        // Expected texts in the order the test collects them: window title, change caption, import
        // caption, column 3 title, undo-reconciliation question, origin and situation; an empty
        // entry is not compared.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("pt") << 1
                            << QStringList{
                                   "Lançamento de Extrato Bancário", "Det&alhes",  "Desfazer I&mportar", "Total Débito",
                                   "Deseja desfazer a conciliação?", "Automático", "Conciliado"};
        QTest::addRow("es") << 2 << QStringList{"",
                                                "Det&alles",
                                                "Deshacer I&mportar",
                                                "Total Débito",
                                                "¿Desea deshacer la conciliación?",
                                                "Automático",
                                                "Conciliado"};
        QTest::addRow("en") << 3
                            << QStringList{
                                   "",          "Det&ails",  "Undo I&mport", "Total Debit", "Undo the reconciliation?",
                                   "Automatic", "Reconciled"};
    }
    // Each language is switched on with the reconciled row already listed, so already-built
    // captions and grid texts must follow the change.
    void translatedTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        // The same twelve-day period that widePeriod sets.
        w->DataInicial->setDate(w->DataFinal->date().addDays(-12));
        typeAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("C"), QStringLiteral("A")));
        widgets::LanguageSwitcher switcher;
        QVERIFY(switcher.setLanguage(language));
        QCoreApplication::processEvents();
        const QString changeCaption = w->B_Altera->text();
        // The grid's origin and situation of the reconciled row.
        const QAbstractItemModel *grid = w->DBGrid1->model();
        // Display texts of column 0 and column 5 on the reconciled row, as the grid shows them in
        // the new language.
        const QString origem = grid->index(w->MainTable->row(), 0).data().toString();
        const QString situacao = grid->index(w->MainTable->row(), 5).data().toString();
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("A")));
        const QString importCaption = w->B_Importar->text();
        // Width 110 is the design width for the undo caption, checked in every language.
        checkImportWidth(110); // the undo caption whole in every language
        widgets::MessageRecorder messages;
        messages.answerNext(QMessageBox::No);
        // On the automatic open row this button is off (see rowStep), so it is enabled by hand
        // just to record its question; the answer is No.
        w->B_DesfazerConciliacao->setEnabled(true);
        gridtest::clickButton(w->ToolBar1, w->B_DesfazerConciliacao);
        const QStringList got{w->windowTitle(),
                              changeCaption,
                              importCaption,
                              w->DBGrid1->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                              messages.texts().value(0),
                              origem,
                              situacao};
        for (int i = 0; i < expected.size(); ++i) {
            if (!expected.at(i).isEmpty())
                QCOMPARE(got.at(i), expected.at(i));
        }
        QVERIFY(w->windowTitle() != QStringLiteral("Lançamento de Extrato Bancário") || language == 1);
    }

    // A failing undo is rolled back and reaches the error window.
    void undoReconciliationFailureRollsBack()
    {
        // On a manual open row, which is not reconciled, the button is enabled by hand and the
        // undo is sent anyway.
        widePeriod();
        typeAccount(QStringLiteral("45678"));
        QVERIFY(onRow(QStringLiteral("A"), QStringLiteral("M"))); // not reconciled: the server refuses
        widgets::MessageRecorder messages;
        w->B_DesfazerConciliacao->setEnabled(true);
        gridtest::clickButton(w->ToolBar1, w->B_DesfazerConciliacao);
        // Exactly one error reaches the handler, and no transaction is left open after the
        // failure.
        QCOMPARE(errors.size(), 1);
        QVERIFY(!conn().inTransaction());
    }
};

// Builds the application object and runs every private slot, with init and cleanup around each;
// the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestStatementList)
#include "tst_statementlist.moc"
