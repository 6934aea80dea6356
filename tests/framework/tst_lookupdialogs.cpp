// The single-choice lookup dialogs driven with keys and clicks on a real
// database: search with its case mode and bound value, one-row choice,
// cancel, ROWID columns, title clicks, the second variant's differences and
// the first variant's own contract; the account lookup of the statement
// list window on the demo data.
#include "DialogDriver.h"
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/SqlMarkers.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace framework;
using testsupport::clickTitle;
using testsupport::whileShown;

namespace {

const QStringList kAccountsSql{QStringLiteral("SELECT ID \"Código\", NOME \"Nome\" FROM T_CONTA")};

QStringList gridColumn(const DBGrid *grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

void clickButton(QToolBar *bar, QAction *action)
{
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

} // namespace

class TestLookupDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    ConnectionProvider connection = [this] { return db->connection(); };
    int errors = 0;
    std::unique_ptr<widgets::ScopedErrorHandler> errorHandler;

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE T_CONTA (ID INTEGER, NOME VARCHAR(40))"));
        const char *names[] = {"Conta Movimento", "conta poupanca", "Caixa", "Aplicacao Conta", "D'Avila Comercio"};
        for (int i = 0; i < 5; ++i)
            c.execute(QStringLiteral("INSERT INTO T_CONTA (ID, NOME) VALUES (:ID, :NOME)"),
                      {{QStringLiteral("ID"), i + 1}, {QStringLiteral("NOME"), QString::fromUtf8(names[i])}});
        errors = 0;
        errorHandler = std::make_unique<widgets::ScopedErrorHandler>([this](std::exception_ptr e) {
            ++errors;
            qWarning("error window: %s", qPrintable(widgets::errorText(e)));
        });
    }
    void cleanup()
    {
        errorHandler.reset();
        db.reset();
    }

    // "Contendo" in upper-case mode on "conta": Upper of the column against
    // the bound %CONTA%; the ordering of a title click stays; the text typed
    // is still there on the next call, all selected.
    void searchContendoUpperCase()
    {
        TF_PesquisaGlobal5 dialog(connection);
        whileShown(&dialog, [&] {
            QCOMPARE(QApplication::focusWidget(), dialog.Word_Search);
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
            QVERIFY(dialog.RadioMaiuscula->isChecked());
            QVERIFY(!dialog.B_Localiza->isEnabled());

            clickTitle(dialog.DBGrid1->horizontalHeader(), 0); // order by "Código"
            QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("conta"));
            QVERIFY(dialog.B_Localiza->isEnabled());
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);

            const QStringList sql = dialog.Query().sql();
            QVERIFY(sql.contains(QStringLiteral("WHERE Upper(\"Nome\") LIKE :WordSearch")));
            QCOMPARE(sql.last(), QStringLiteral("ORDER BY \"Código\""));
            QCOMPARE(dialog.Query().param(QStringLiteral("WordSearch")).toString(), QStringLiteral("%CONTA%"));
            QCOMPARE(gridColumn(dialog.DBGrid1, 0), (QStringList{"1", "2", "4"}));
            QCOMPARE(QApplication::focusWidget(), dialog.DBGrid1);
            QCOMPARE(dialog.Query().row(), 0);

            // a title click keeps the search; the grid's Enter chooses the row
            clickTitle(dialog.DBGrid1->horizontalHeader(), 1);
            QVERIFY(dialog.Query().sql().contains(QStringLiteral("WHERE Upper(\"Nome\") LIKE :WordSearch")));
            QCOMPARE(gridColumn(dialog.DBGrid1, 1),
                     (QStringList{"Aplicacao Conta", "Conta Movimento", "conta poupanca"}));
            dialog.DBGrid1->setFocus();
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        });
        const QVariant chosen = dialog.Open(kAccountsSql, 1, 2, 3, pgStyle::pgWordSearch, {});
        QCOMPARE(chosen.toInt(), 1);
        QVERIFY(!dialog.Query().isActive());
        QCOMPARE(errors, 0);

        whileShown(&dialog, [&] {
            QCOMPARE(dialog.Word_Search->text(), QStringLiteral("conta"));
            QCOMPARE(dialog.Word_Search->selectedText(), QStringLiteral("conta"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        });
        QVERIFY(dialog.Open(kAccountsSql, 1, 2, 1, pgStyle::pgWordSearch, {}).isNull());
    }

    // A search that finds one row chooses it at once; so does a search text
    // with a quote, which travels as a bound value.
    void oneRowIsChosenAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("id");
        QTest::addRow("plain") << QStringLiteral("caixa") << 3;
        QTest::addRow("single quote") << QStringLiteral("d'av") << 5;
        QTest::addRow("quote and statement text") << QStringLiteral("' OR '1'='1") << 0;
    }
    void oneRowIsChosenAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(int, id);
        TF_PesquisaGlobal5 dialog(connection);
        bool stillOpen = false;
        int rows = -1;
        whileShown(&dialog, [&] {
            dialog.Word_Search->clear();
            QTest::keyClicks(dialog.Word_Search, typed);
            QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
            stillOpen = dialog.isVisible();
            rows = dialog.Query().recordCount();
        });
        const QVariant chosen = dialog.Open(kAccountsSql, 1, 2, 3, pgStyle::pgWordSearch, {});
        QCOMPARE(errors, 0);
        if (id == 0) { // nothing found: the empty grid stays, cancel returns null
            QVERIFY(stillOpen);
            QCOMPARE(rows, 0);
            QVERIFY(chosen.isNull());
        } else {
            QVERIFY(!stillOpen);
            QCOMPARE(chosen.toInt(), id);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void cancelReturnsNull_data()
    {
        QTest::addColumn<int>("how");
        QTest::addRow("Esc") << 0;
        QTest::addRow("Cancela button") << 1;
        QTest::addRow("window closed") << 2;
    }
    void cancelReturnsNull()
    {
        QFETCH(int, how);
        TF_PesquisaGlobal5 dialog(connection);
        whileShown(&dialog, [&] {
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Down); // a row is current
            if (how == 0)
                QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
            else if (how == 1)
                clickButton(dialog.ToolBar2, dialog.B_Cancela);
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
        });
        QVERIFY(dialog.Open(kAccountsSql, 1, 2, 3, pgStyle::pgWordSearch, {}).isNull());
    }

    // A "rowid" column is neither shown nor searchable in the fifth variant;
    // the second lists and shows it.
    void rowidColumns()
    {
        const QStringList sql{QStringLiteral("SELECT ID \"rowid\", NOME \"Nome\" FROM T_CONTA")};
        TF_PesquisaGlobal5 five(connection);
        whileShown(&five, [&] {
            QCOMPARE(five.ComboBox1->count(), 1);
            QCOMPARE(five.ComboBox1->currentText(), QStringLiteral("Nome"));
            QVERIFY(five.DBGrid1->isColumnHidden(0));
            QVERIFY(!five.DBGrid1->isColumnHidden(1));
            five.DBGrid1->setFocus();
            QTest::keyClick(five.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(five.Open(sql, 1, 1, 3, pgStyle::pgWordSearch, {}).isNull(), false);

        TF_PesquisaGlobal2 two(connection);
        whileShown(&two, [&] {
            QCOMPARE(two.ComboBox1->count(), 2);
            QVERIFY(!two.DBGrid1->isColumnHidden(0));
        });
        two.Open(sql, 1, 1, 1, pgStyle::pgWordSearch);
    }

    // Grid only: no search panel, the grid has the focus, Enter chooses.
    void singleStyle()
    {
        TF_PesquisaGlobal5 dialog(connection, nullptr);
        whileShown(&dialog, [&] {
            QVERIFY(dialog.Panel1->isHidden());
            QVERIFY(!dialog.Pesquisar1->isEnabled());
            QCOMPARE(dialog.Tag, 0);
            QCOMPARE(QApplication::focusWidget(), dialog.DBGrid1);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_F3); // no search without the panel
            QCOMPARE(dialog.Query().sql().count(whereMarker()), 1);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        });
        const QVariant chosen = dialog.Open(kAccountsSql, 2, 1, 1, pgStyle::pgSingle, QStringLiteral("Nome"));
        QCOMPARE(chosen.toString(),
                 QStringLiteral("Aplicacao Conta")); // first by the initial ordering
    }

    void failingStatementThrowsBeforeShowing()
    {
        TF_PesquisaGlobal5 dialog(connection);
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, dialog.Open(QStringLiteral("SELECT NADA FROM T_INEXISTENTE"), 1,
                                                                  1, 1, pgStyle::pgWordSearch));
        QVERIFY(!dialog.isVisible());
    }

    // The second variant: "Contendo" first, the panel's button and Enter on
    // the panel search, a one-row result waits for the user.
    void secondVariant()
    {
        TF_PesquisaGlobal2 dialog(connection);
        QVariant chosen;
        whileShown(&dialog, [&] {
            QCOMPARE(dialog.ComboBox2->itemText(0), QStringLiteral("Contendo"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
            QVERIFY(dialog.B_Pesquisa->isEnabled());
            QCOMPARE(dialog.Pesquisar1->text(), QStringLiteral("&Pesquisar"));
            QCOMPARE(QApplication::focusWidget(), dialog.Word_Search);
            QVERIFY(!dialog.Query().sql().last().startsWith(QStringLiteral("ORDER BY")));

            QTest::keyClicks(dialog.Word_Search, QStringLiteral("caixa"));
            QTest::mouseClick(dialog.B_Pesquisa, Qt::LeftButton);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.Query().recordCount(), 1);

            dialog.Word_Search->setText(QStringLiteral("conta"));
            dialog.RadioIdentico->setFocus();
            QTest::keyClick(dialog.RadioIdentico, Qt::Key_Return); // Enter on the panel searches
            QCOMPARE(dialog.Query().param(QStringLiteral("WordSearch")).toString(), QStringLiteral("%CONTA%"));
            QCOMPARE(dialog.Query().recordCount(), 3);
            QCOMPARE(QApplication::focusWidget(), dialog.DBGrid1);
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        });
        chosen = dialog.Open(kAccountsSql, 2, 2, 1, pgStyle::pgWordSearch);
        QVERIFY(!chosen.isNull());
        QVERIFY(chosen.toString().contains(QStringLiteral("onta")));
        QCOMPARE(errors, 0);
    }

    // The first variant: the caller's statement with :WordSearch, the three
    // pattern modes, alternating title clicks, the whole row kept.
    void firstVariant()
    {
        TF_PesquisaGlobal dialog(connection);
        dialog.Query().setSql(QStringLiteral("SELECT ID, NOME FROM T_CONTA WHERE UPPER(NOME) LIKE :WordSearch"));
        dialog.ResultField = 1;
        dialog.WordSearch = true;
        dialog.Word_Search->setText(QStringLiteral("left from before"));
        QVariant result;
        whileShown(&dialog, [&] {
            QVERIFY(dialog.Word_Search->text().isEmpty());
            QCOMPARE(dialog.Query().recordCount(), 5);
            QCOMPARE(QApplication::focusWidget(), dialog.Word_Search);

            dialog.RadioButton2->setChecked(true); // "Iniciado por"
            QTest::keyClicks(dialog.Word_Search, QStringLiteral(" conta "));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            QCOMPARE(dialog.Query().param(QStringLiteral("WordSearch")).toString(), QStringLiteral("CONTA%"));
            QCOMPARE(dialog.Query().recordCount(), 2);

            const QString nome = quotedField(dialog.DBGrid1->fieldName(1));
            clickTitle(dialog.DBGrid1->horizontalHeader(), 1);
            QVERIFY(dialog.Query().sqlText().endsWith(" order by " + nome + " ASC /* ORDER ASC */"));
            QCOMPARE(gridColumn(dialog.DBGrid1, 1), (QStringList{"Conta Movimento", "conta poupanca"}));
            clickTitle(dialog.DBGrid1->horizontalHeader(), 1);
            QVERIFY(dialog.Query().sqlText().endsWith(" order by " + nome + " DESC /* ORDER DESC */"));
            QCOMPARE(gridColumn(dialog.DBGrid1, 1), (QStringList{"conta poupanca", "Conta Movimento"}));
            QCOMPARE(dialog.Query().recordCount(), 2); // the condition and its value stay

            QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
        });
        dialog.Open(result);
        QCOMPARE(result.toInt(), 2);
        QCOMPARE(dialog.GetResults(2).toString(), QStringLiteral("conta poupanca"));
        QVERIFY(dialog.GetResults(3).isNull());

        whileShown(&dialog, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        dialog.Open(result);
        QVERIFY(result.isNull());
        QCOMPARE(errors, 0);
    }

    void firstVariantRejectedOrderingPutsTextBack()
    {
        TF_PesquisaGlobal dialog(connection);
        // an ordering the server refuses after this statement's last line
        const QString sql = QStringLiteral("SELECT ID, NOME FROM T_CONTA WHERE NOME LIKE :WordSearch LIMIT 3");
        dialog.Query().setSql(sql);
        widgets::MessageRecorder messages;
        whileShown(&dialog, [&] {
            clickTitle(dialog.DBGrid1->horizontalHeader(), 1);
            QCOMPARE(messages.texts(), QStringList{QStringLiteral("Erro no filtro!")});
            QCOMPARE(dialog.Query().sqlText(), sql);
            QVERIFY(dialog.Query().isActive());
        });
        QVariant result;
        dialog.Open(result);
    }

    // The statement list window's account lookup on the demo data: the
    // account number is a number column searched with "Iniciado".
    void accountLookup()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        const QStringList sql{
            QStringLiteral("SELECT CC.NUMERO_CONTA \"Número Conta\", CC.NOME \"Nome\", AG.NOME \"Agência\","),
            QStringLiteral("       CC.SEQUENCIAL_CONTA_CORRENTE \"ID\""),
            QStringLiteral("FROM ORVIK_FIN.CONTA_CORRENTE CC"),
            QStringLiteral("JOIN ORVIK_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
            QStringLiteral("WHERE CC.ATIVA = 'S' AND CC.CODIGO_EMPRESA = 1")};
        TF_PesquisaGlobal5 dialog(connection);
        whileShown(&dialog, [&] {
            QCOMPARE(dialog.Query().recordCount(), 3);
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Número Conta"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Iniciado"));
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("12"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        });
        QCOMPARE(dialog.Open(sql, 4, 1, 1, pgStyle::pgWordSearch, {}).toInt(), 2);
        QCOMPARE(errors, 0);
    }

    // The account lookup opened, searched, closed and opened again: the
    // second opening shows the search as the user left it, text, column,
    // operator and the rows they find together, and looks like the search
    // did (every column as wide, the id column filled, no scrollbar).
    // Other defaults take the caller's column and operator for the kept
    // text; another statement starts a new search.
    void accountLookupSecondOpeningLikeFirst()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        const QStringList sql{
            QStringLiteral("SELECT CC.NUMERO_CONTA \"Número Conta\", CC.NOME \"Nome\", AG.NOME \"Agência\","),
            QStringLiteral("       CC.SEQUENCIAL_CONTA_CORRENTE \"ID\""),
            QStringLiteral("FROM ORVIK_FIN.CONTA_CORRENTE CC"),
            QStringLiteral("JOIN ORVIK_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
            QStringLiteral("WHERE CC.ATIVA = 'S' AND CC.CODIGO_EMPRESA = 1")};
        TF_PesquisaGlobal5 dialog(connection);
        dialog.resize(640, 420);
        struct Look
        {
            QList<int> widths;
            QStringList ids;
            bool scrollbar = false;
        };
        const auto look = [&] {
            Look seen;
            for (int column = 0; column < dialog.DBGrid1->model()->columnCount(); ++column)
                seen.widths << dialog.DBGrid1->columnWidth(column);
            seen.ids = gridColumn(dialog.DBGrid1, 3);
            seen.scrollbar = dialog.DBGrid1->horizontalScrollBar()->isVisible();
            return seen;
        };
        Look first, searched, second;
        whileShown(&dialog, [&] {
            first = look();
            dialog.ComboBox1->setFocus();
            QTest::keyClick(dialog.ComboBox1, Qt::Key_Down); // "Nome"
            dialog.ComboBox2->setFocus();
            QTest::keyClick(dialog.ComboBox2, Qt::Key_Down);
            QTest::keyClick(dialog.ComboBox2, Qt::Key_Down); // "Contendo"
            dialog.Word_Search->setFocus();
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("co"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            searched = look();
            QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
        });
        QVERIFY(dialog.Open(sql, 4, 1, 1, pgStyle::pgWordSearch, {}).isNull());
        whileShown(&dialog, [&] {
            second = look();
            QCOMPARE(dialog.Word_Search->text(), QStringLiteral("co"));
            QCOMPARE(dialog.Word_Search->selectedText(), QStringLiteral("co"));
            QVERIFY(dialog.B_Localiza->isEnabled());
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));
            QCOMPARE(dialog.Query().param(QStringLiteral("WordSearch")).toString(), QStringLiteral("%CO%"));
            // another search from here starts from what is shown
            QTest::keyClicks(dialog.Word_Search, QStringLiteral("Brades"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        });
        QCOMPARE(dialog.Open(sql, 4, 1, 1, pgStyle::pgWordSearch, {}).toInt(), 2); // the one row found
        QCOMPARE(first.ids, (QStringList{"1", "2", "4"}));
        QCOMPARE(searched.ids, (QStringList{"1", "2"}));
        QCOMPARE(second.ids, searched.ids);
        QCOMPARE(second.widths, searched.widths);
        for (const Look &seen : {first, searched, second})
            QVERIFY(!seen.scrollbar);

        // Another statement or other defaults: the caller's column and
        // operator, the kept text searched with them.
        whileShown(&dialog, [&] {
            QCOMPARE(dialog.Word_Search->text(), QStringLiteral("Brades"));
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Iniciado"));
            QCOMPARE(gridColumn(dialog.DBGrid1, 3), QStringList{"2"}); // listed, not chosen
        });
        QVERIFY(dialog.Open(sql, 4, 2, 1, pgStyle::pgWordSearch, {}).isNull());

        // Another statement (the accounts sharing a typed number) is a
        // lookup of its own: a new search over all its rows.
        whileShown(&dialog, [&] {
            QCOMPARE(dialog.Word_Search->text(), QString());
            QVERIFY(!dialog.B_Localiza->isEnabled());
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Número Conta"));
            QCOMPARE(gridColumn(dialog.DBGrid1, 3), (QStringList{"1", "4"}));
        });
        QVERIFY(dialog
                    .Open(sql + QStringList{QStringLiteral("AND CC.SEQUENCIAL_CONTA_CORRENTE <> 2")}, 4, 1, 1,
                          pgStyle::pgWordSearch, {})
                    .isNull());
        QCOMPARE(errors, 0);
    }

    // Captions follow the chosen language, also on windows already open.
    void captionsTranslated()
    {
        TF_PesquisaGlobal5 five(connection);
        TF_PesquisaGlobal5Report report(connection);
        TF_FiltroGlobal2 filter;
        widgets::LanguageSwitcher language;
        QVERIFY(language.setLanguage(3));
        QCoreApplication::processEvents();
        QCOMPARE(five.B_Cancela->text(), QStringLiteral("&Cancel"));
        QCOMPARE(five.RadioMaiuscula->text(), QStringLiteral("&Upper case"));
        QCOMPARE(report.chkInativos->text(), QStringLiteral("Inactive"));
        QCOMPARE(filter.windowTitle(), QStringLiteral("Filter"));
        // The match modes are shown translated and searched by their word.
        QCOMPARE(five.ComboBox2->itemText(0), QStringLiteral("Starts with"));
        QCOMPARE(five.ComboBox2->itemText(2), QStringLiteral("Contains"));
        five.ComboBox2->setCurrentIndex(1);
        QCOMPARE(five.Panel1->matchMode(), QStringLiteral("Finalizado"));
        QCOMPARE(report.ComboBox2->itemText(0), QStringLiteral("Starts with"));
        QVERIFY(language.setLanguage(2));
        QCoreApplication::processEvents();
        QCOMPARE(five.windowTitle(), QStringLiteral("Búsqueda "));
        QCOMPARE(report.b_InverterSelecao->toolTip(), QStringLiteral("Invertir selección"));
        QCOMPARE(five.ComboBox2->itemText(2), QStringLiteral("Contiene"));
        QVERIFY(language.setLanguage(1));
        QCoreApplication::processEvents();
        QCOMPARE(five.B_Localiza->text(), QStringLiteral("&Localizar"));
    }
};

QTEST_MAIN(TestLookupDialogs)
#include "tst_lookupdialogs.moc"
