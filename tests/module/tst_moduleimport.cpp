// A real bank file imported in the module as a host loads it: the statement
// list's "I&mportar", the dialog, the review with one line corrected, "&Grava"
// and the new statements in the list, with key and mouse events only.
#include "ModuleTestSupport.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cstdint>
#include <functional>

using namespace moduletest;

namespace {

// The texts of a model's row, joined by "|".
QString rowText(const QAbstractItemModel *model, int row)
{
    // Reads the display text of every column in the row, so one string can be compared against a
    // whole line, for example "DEP DINHEIRO|000000|Crédito|947,58"; a model with no columns yields
    // an empty string.
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells.join(u'|');
}

// The sample's account, agency 278-2 of bank 341, and the rules of the
// company for its texts. "DEPOSITO DINHEIRO" is left unmapped, so the review
// opens with one inconsistent line.
void registerSampleAccount(data::Connection conn)
{
    // Agency 278 with digit 2 of bank 341 and account 92471 of company 1 match the sample file,
    // and the list's account edit later gets 92471. History 20 is inserted ahead of rule 903,
    // which names it. Rule 904 sets only a debit history and leaves the credit one NULL.
    const QStringList statements{
        QStringLiteral("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, DIGITO, "
                       "NOME) VALUES (10, 341, 278, '2', 'Itaú Centro')"),
        QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, "
                       "NUMERO_CONTA, DIGITO, NOME, ATIVA, CODIGO_EMPRESA, SALDO_INICIAL) "
                       "VALUES (10, 10, 92471, NULL, 'Itaú Movimento', 'S', 1, 0)"),
        QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
                       "GERAR_MOVIMENTO_BANCARIO, GERA_CREDITO_INDEFINIDO, PERMITE_ALTERAR_ESPECIE, "
                       "CODIGO_ESPECIE_MOVIMENTO, PERMITE_ALTERAR_EMPENHO, CODIGO_EMPENHO, "
                       "PERMITE_ALTERAR_OBJETO_CUSTO, CODIGO_OBJETO_CUSTO) "
                       "VALUES (20, 'RECEBIMENTO CARTAO', 1, 0, 0, 'CRE', 0, NULL, 0, NULL)"),
        QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTORICO_CONCILIACAO, "
                       "CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, "
                       "CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB) VALUES "
                       "(900, 341, 'APLIC AUT MAIS', 0, 1, 8, NULL), "
                       "(901, 341, 'PAGO APLIC', 1, 1, 8, NULL), "
                       "(902, 341, '033.000', 1, 1, 10, NULL), "
                       "(903, 341, 'RD', 1, 1, 20, NULL), "
                       "(904, 341, 'CH VALOR SUP', 1, 1, NULL, 1), "
                       "(905, 341, 'OMPENSADO', 1, 1, NULL, 5)"),
    };
    // The whole setup goes in one transaction, committed before the module is loaded and its
    // windows read these rows.
    conn.startTransaction();
    for (const QString &sql : statements)
        conn.execute(sql);
    conn.commit();
}

} // namespace

class TestModuleImport : public QObject
{
    Q_OBJECT

private slots:
    void sampleFileFromTheListToItsStatements()
    {
        const QString samples = testsupport::samplesPath();
        // An empty samples path means the shared samples are absent, so the test is skipped rather
        // than failed.
        if (samples.isEmpty())
            QSKIP("the shared sample files are not present (ORVIK_SAMPLES_DIR)");
        // Two days of a real Itaú return: 2 lines on 17/05/2013, 28 on 20/05/2013.
        const QString path = samples + QStringLiteral("/cnab240/itau341_autogeral_BL21053B.RET");
        QVERIFY2(QFile::exists(path), qPrintable(path));

        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        const data::Connection conn = db.connection();
        // Company 1 is made current, the same CODIGO_EMPRESA the sample account is stored under.
        session::ServerRoutines(conn).setCurrentCompany(1);
        registerSampleAccount(conn);

        // The module is loaded as a host would load it and is driven only through exports resolved
        // by name. Each pointer type must match the export's signature, because reinterpret_cast
        // checks nothing.
        QLibrary library(QStringLiteral(ORVIK_MODULE_LIBRARY));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using DBSyncFn = void (*)(std::intptr_t, std::intptr_t, std::intptr_t);
        using ExFn = void (*)(std::intptr_t, bool);
        using ExitFn = void (*)();
        const auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        const auto ex = reinterpret_cast<ExFn>(library.resolve("Ex_F_ExtratoBancario"));
        const auto libExit = reinterpret_cast<ExitFn>(library.resolve("LibExit"));
        QVERIFY(dbSync && ex && libExit);

        // DBSync receives the connection's name as a pointer to UTF-8 bytes; the array is a local
        // of the test, so those bytes stay valid until the test ends.
        const QByteArray connection = conn.name().toUtf8();
        dbSync(0, reinterpret_cast<std::intptr_t>(connection.constData()), 0);
        // False opens the list modeless, so the call returns and the window is then looked up by
        // its object name.
        ex(0, false);
        QWidget *list = topLevel(QStringLiteral("F_ExtratoBancario"));
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto *from = child<QDateEdit>(list, "DataInicial");
        auto *to = child<QDateEdit>(list, "DataFinal");
        auto *account = child<QLineEdit>(list, "Edit_Conta");
        auto *grid = list->findChild<QTableView *>();
        QVERIFY(from && to && account && grid);
        // The period must hold both days of the file, 17/05/2013 and 20/05/2013.
        from->setDate(QDate(2013, 5, 1));
        to->setDate(QDate(2013, 5, 31));
        // The account is typed and focus is then moved to another edit, because the edit acts on
        // its text only when focus leaves it; processEvents lets that happen. After it, L_Banco
        // shows bank 341 and the grid is still empty.
        account->setFocus();
        QTest::keyClicks(account, QStringLiteral("92471"));
        from->setFocus();
        QApplication::processEvents();
        QCOMPARE(child<QLabel>(list, "L_Banco")->text(), QStringLiteral("341"));
        QCOMPARE(grid->model()->rowCount(), 0);

        // These are filled inside the modal handlers and compared only after the import click
        // returns, so a handler that never runs leaves them short and the comparisons fail.
        QStringList titles, reviewStates, tabs, corrected;
        // Gathers the texts of the message boxes shown during the import; boxes.texts is compared
        // below.
        MessageBoxes boxes;
        // Each handler is registered before the click that opens its window: this one before
        // B_Importar, and the review's, nested inside it, before the dialog's SpeedButton2.
        whenModal(QStringLiteral("F_ExtratoBancarioImportar"), [&](QDialog *dialog) {
            titles << dialog->windowTitle();
            auto *file = child<QLineEdit>(dialog, "edArquivo");
            QVERIFY(file);
            file->setFocus();
            QTest::keyClicks(file, path);

            whenModal(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"), [&](QDialog *review) {
                titles << review->windowTitle();
                auto *state = child<QLabel>(review, "Lbl_Inconsistencia");
                auto *days = child<QTabBar>(review, "TabControl_Data");
                auto *view = child<QTableView>(review, "View_Inconsistencia");
                auto *changeButton = child<QToolButton>(review, "btnAlterar");
                QVERIFY(state && days && view && changeButton);
                QCOMPARE(child<QLabel>(review, "Lbl_Conta")->text(), QStringLiteral("92471"));
                QCOMPARE(child<QLabel>(review, "Lbl_Agencia")->text(), QStringLiteral("278"));
                // 30 lines: the 2 of 17/05 plus the 28 of 20/05.
                QCOMPARE(child<QLabel>(review, "Lbl_Lancamentos")->text(), QStringLiteral("30"));
                reviewStates << state->text();
                // The tab texts are the file's dates, expected in file order.
                for (int i = 0; i < days->count(); ++i)
                    tabs << days->tabText(i);

                // The second day holds the red line.
                QTest::mouseClick(days, Qt::LeftButton, {}, days->tabRect(1).center());
                // This is the second tab's model, holding the 28 lines of 20/05. An unmapped line
                // is found by its red foreground, and the loop keeps the last red row it meets.
                QAbstractItemModel *lines = view->model();
                QCOMPARE(lines->rowCount(), 28);
                int red = -1;
                for (int row = 0; row < lines->rowCount(); ++row)
                    if (lines->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red))
                        red = row;
                QVERIFY(red >= 0);
                QCOMPARE(lines->index(red, 0).data().toString(), QStringLiteral("DEPOSITO DINHEIRO"));

                // The row is scrolled into view first so that its visualRect lies inside the
                // viewport, where the click lands on it.
                const QModelIndex cell = lines->index(red, 0);
                view->scrollTo(cell);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                QCOMPARE(view->currentIndex().row(), red);
                // F2 opens the cell editor, a QLineEdit under the viewport. selectAll makes the
                // typed text replace the old one, and Return commits it.
                QTest::keyClick(view, Qt::Key_F2);
                auto *editor = view->viewport()->findChild<QLineEdit *>();
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, QStringLiteral("dep dinheiro"));
                QTest::keyClick(editor, Qt::Key_Return);
                QApplication::processEvents();
                // btnAlterar checks the lines again after the edit, and the state label is read a
                // second time, expected to report success.
                QTest::mouseClick(changeButton, Qt::LeftButton);
                reviewStates << state->text();
                // The text was typed in lower case but is looked for as "DEP DINHEIRO", so the
                // review is expected to store it upper-cased; the whole row then checks the other
                // columns too.
                for (int row = 0; row < lines->rowCount(); ++row)
                    if (lines->index(row, 0).data().toString() == QStringLiteral("DEP DINHEIRO"))
                        corrected << rowText(lines, row);

                // B_Grava commits and closes the review, and QTRY waits until the review is
                // hidden.
                clickAction(review, QStringLiteral("B_Grava"));
                QTRY_VERIFY(!review->isVisible());
            });
            // SpeedButton2 is the click that leads to the review handled above.
            clickAction(dialog, QStringLiteral("SpeedButton2"));
            // The commit closed the dialog as well.
            QTRY_VERIFY(!dialog->isVisible());
        });
        clickAction(list, QStringLiteral("B_Importar"));
        // The titles are expected in opening order: the file dialog first, then the review.
        QCOMPARE(titles, (QStringList{QStringLiteral("Informe o arquivo do extrato a ser importado..."),
                                      QStringLiteral("Importação de Extrato")}));
        QCOMPARE(reviewStates,
                 (QStringList{QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"),
                              QStringLiteral("Extrato Importado com Sucesso!")}));
        QCOMPARE(tabs, (QStringList{QStringLiteral("17/05/2013"), QStringLiteral("20/05/2013")}));
        // Exactly one row carries the corrected text.
        QCOMPARE(corrected, QStringList{QStringLiteral("DEP DINHEIRO|000000|Crédito|947,58")});
        // Exactly one message box is expected, its text including the trailing space.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("Arquivo Importado com Sucesso! ")});

        // The list shows both statements; the items of identical lines summed.
        QTRY_COMPARE(grid->model()->rowCount(), 2);
        QStringList listed;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            listed << rowText(grid->model(), row);
        // listed.value returns an empty string for a missing row, so a short list fails here with
        // every row printed instead of crashing.
        QVERIFY2(listed.value(0).contains(QStringLiteral("17/05/2013")), qPrintable(listed.join(u'\n')));
        QVERIFY2(listed.value(1).contains(QStringLiteral("20/05/2013")), qPrintable(listed.join(u'\n')));
        QStringList stored;
        // Totals for account 10, grouped by date and origin with item count and item sum; each
        // date is expected exactly once, with origin A.
        data::Cursor q(conn, QStringLiteral("SELECT E.DATA_MOVIMENTO, E.ORIGEM, COUNT(I.ID_EXTRATO_BANCARIO_ITEM), "
                                            "SUM(I.VALOR) FROM ORVIK_FIN.EXTRATO_BANCARIO E "
                                            "JOIN ORVIK_FIN.EXTRATO_BANCARIO_ITEM I "
                                            "ON I.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO "
                                            "WHERE E.SEQUENCIAL_CONTA_CORRENTE = 10 "
                                            "GROUP BY E.DATA_MOVIMENTO, E.ORIGEM ORDER BY E.DATA_MOVIMENTO"));
        // Each row becomes date|origin|count|sum, the sum read in cents and printed as a decimal;
        // a NULL sum counts as 0.
        while (q.next())
            stored << data::dateOf(q.value(0)).toString(Qt::ISODate) + u'|' + data::textOf(q.value(1)) + u'|' +
                          data::textOf(q.value(2)) + u'|' + data::decimalText(data::centsOf(q.value(3)).value_or(0));
        // 17/05: 5,392.21 + 0.01; 20/05: the other 28 lines, debits and
        // credits alike, as 16 items.
        QCOMPARE(stored,
                 (QStringList{QStringLiteral("2013-05-17|A|2|5392.22"), QStringLiteral("2013-05-20|A|16|42272.02")}));

        // The list is closed before LibExit, so none of the module's windows is still open when it
        // exits.
        list->close();
        libExit();
    }
};

QTEST_MAIN(TestModuleImport)
#include "tst_moduleimport.moc"
