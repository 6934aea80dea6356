// The multi-select lookup driven with clicks and keys on both backends:
// select all / clear / invert and the marks returned in result order, the
// one-row result, the active/inactive filter with its message and row
// colours, single selection, and parameters reset after every call.
#include "DialogDriver.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/DBGrid.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

using namespace framework;
using testsupport::whileShown;

namespace {

// The statement shape the multi-select dialog expects: the leading 0 SEL becomes the check column,
// then code and name, with ATIVO last as the active flag. Chosen rows come back as their code
// values.
const QString kMultiple = QStringLiteral("SELECT 0 SEL, CODIGO \"Código\", NOME \"Nome\", ATIVO FROM T_CLI");

QStringList marks(TF_PesquisaGlobal5Report &dialog)
{
    QStringList values;
    // Column 0 is the check column, and each row's state becomes "1" or "0" for compact
    // comparison.
    const QAbstractItemModel *model = dialog.cxGrid1DBTableView1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "1" : "0");
    return values;
}

QStringList names(TF_PesquisaGlobal5Report &dialog)
{
    QStringList values;
    const QAbstractItemModel *model = dialog.cxGrid1DBTableView1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, 2).data().toString();
    return values;
}

// Ticks or unticks a row's box: a click on its row, Space on its box.
void toggleMark(TF_PesquisaGlobal5Report &dialog, int row)
{
    QTableView *view = dialog.cxGrid1DBTableView1;
    // The click on column 1 makes the row current without touching its box. Moving the current
    // index to column 0 then lets Space toggle that box.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 1)).center());
    view->setCurrentIndex(view->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Space);
}

bool sameAsReset(const TParametrosPesquisa &p)
{
    // These are the defaults that every Open must restore: empty SQL, result field 1, default
    // field 2, default operator 3, no active-flag name and single selection.
    return p.Sql.isEmpty() && p.ResultField.toInt() == 1 && p.DefaultField.toInt() == 2 &&
           p.DefaultOperator.toInt() == 3 && p.nomeCampoAtivo.isEmpty() && !p.utilizaMultiplasSelecao;
}

} // namespace

// init gives each test a fresh table and an error handler that counts reported errors instead of
// showing them, so errors must still be 0 at the end.
class TestMultiSelect : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The lambda reads db at call time, so it reaches the database that init creates after this
    // member was built.
    ConnectionProvider connection = [this] { return db->connection(); };
    int errors = 0;
    std::unique_ptr<widgets::ScopedErrorHandler> errorHandler;

    void setMultiple(TF_PesquisaGlobal5Report &dialog)
    {
        dialog.parametrosPesquisa.Sql = kMultiple;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        c.execute(QStringLiteral("CREATE TABLE T_CLI (CODIGO INTEGER, NOME VARCHAR(40), ATIVO INTEGER)"));
        // Five rows, two of them inactive (Gama and Alfa Filial). The first active-only search
        // therefore shows 3 rows, and both situations together show 5.
        c.execute(QStringLiteral("INSERT INTO T_CLI (CODIGO, NOME, ATIVO) VALUES (1, 'Alfa', 1), (2, 'Beta', 1),"
                                 " (3, 'Gama', 0), (4, 'Delta', 1), (5, 'Alfa Filial', 0)"));
        errors = 0;
        errorHandler = std::make_unique<widgets::ScopedErrorHandler>([this](std::exception_ptr e) {
            ++errors;
            qWarning("error window: %s", qPrintable(widgets::errorText(e)));
        });
    }
    void cleanup()
    {
        // The handler is released before the database, the reverse of the order init builds them.
        errorHandler.reset();
        db.reset();
    }

    // Select all then invert leaves nothing marked; a ticked box and an
    // invert give the other rows, returned in result order.
    void selectAllClearInvert()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        setMultiple(dialog);
        // The checks run once the dialog is shown, while Open below blocks. The final Return
        // confirms the marks.
        whileShown(&dialog, [&] {
            QTRY_COMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(),
                         3); // first search: active only
            QVERIFY(!dialog.pnlMultiplasSelecao->isHidden());
            QVERIFY(!dialog.pnlAtivo->isHidden());
            QVERIFY(!dialog.cxGrid1DBTableView1->isColumnHidden(0));
            QVERIFY(dialog.cxGrid1DBTableView1->isColumnHidden(3)); // the active flag
            // Two search columns are offered, and the name is preselected with the Contendo
            // operator.
            QCOMPARE(dialog.ComboBox1->count(), 2);
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Nome"));
            QCOMPARE(dialog.ComboBox2->currentText(), QStringLiteral("Contendo"));

            QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton);
            QCOMPARE(marks(dialog), (QStringList{"1", "1", "1"}));
            // Invert flips each row, so all three marks go from ticked to unticked.
            QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton);
            QCOMPARE(marks(dialog), (QStringList{"0", "0", "0"}));
            QTest::mouseClick(dialog.b_SelecionarTodos, Qt::LeftButton);
            QTest::mouseClick(dialog.b_DesmarcarTodos, Qt::LeftButton);
            QCOMPARE(marks(dialog), (QStringList{"0", "0", "0"}));

            toggleMark(dialog, 1);
            QCOMPARE(marks(dialog), (QStringList{"0", "1", "0"}));
            dialog.cxGrid1DBTableView1->setCurrentIndex(dialog.cxGrid1DBTableView1->model()->index(2, 1));
            QTest::mouseClick(dialog.b_InverterSelecao, Qt::LeftButton);
            QCOMPARE(marks(dialog), (QStringList{"1", "0", "1"}));
            // After the invert, the current row is still the one set two lines above.
            QCOMPARE(dialog.Query().row(), 2); // back on the row it was on
            dialog.cxGrid1DBTableView1->setFocus();
            QTest::keyClick(dialog.cxGrid1DBTableView1, Qt::Key_Return);
        });
        const std::optional<QStringList> chosen = dialog.Open();
        QVERIFY(chosen);
        // Beta was ticked, so the invert leaves Alfa and Delta, returned as codes 1 and 4 in grid
        // order.
        QCOMPARE(*chosen, (QStringList{"1", "4"}));
        QVERIFY(sameAsReset(dialog.parametrosPesquisa));
        QCOMPARE(errors, 0);
    }

    // A double click marks its row and confirms.
    void doubleClickMarksAndConfirms()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        setMultiple(dialog);
        whileShown(&dialog, [&] {
            QTRY_COMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 3);
            toggleMark(dialog, 0);
            QTableView *view = dialog.cxGrid1DBTableView1;
            // Alfa is ticked first, then a double click on Delta's name cell marks Delta and
            // confirms, which gives 1 and 4.
            const QPoint cell = view->visualRect(view->model()->index(2, 2)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        });
        QCOMPARE(dialog.Open().value_or(QStringList{"none"}), (QStringList{"1", "4"}));
    }

    // With one row found the row is returned at once, marked or not.
    void oneRowIsReturnedUnmarked()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        setMultiple(dialog);
        // "delt" matches only Delta, so the first search returns at once without any user input.
        dialog.Word_Search->setText(QStringLiteral("delt"));
        // (a safety net only: the first search ends the run by itself)
        QTimer::singleShot(5000, &dialog, [&] { dialog.reject(); });
        const std::optional<QStringList> chosen = dialog.Open();
        // The single found row is returned even though it was never marked.
        QCOMPARE(chosen.value_or(QStringList{"none"}), QStringList{"4"});
        // the search text stays for the next call
        QCOMPARE(dialog.Word_Search->text(), QStringLiteral("delt"));
    }

    // Both situations unticked: the message, and the rows stay; inactive
    // rows are drawn red.
    void situationFilter()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        setMultiple(dialog);
        widgets::MessageRecorder messages;
        whileShown(&dialog, [&] {
            QTRY_COMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 3);
            // Inativos is already unticked, so unticking Ativos as well raises the information
            // message and keeps the three rows on screen.
            QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
            QVERIFY(!dialog.chkAtivos->isChecked());
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
            QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Information);
            QCOMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 3);

            QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
            QCOMPARE(names(dialog), (QStringList{"Gama", "Alfa Filial"}));
            QCOMPARE(dialog.cellTextColour(0), QColor(Qt::red));
            // The last SQL line must filter on the flag value 0.
            QVERIFY(dialog.Query().sql().last().contains(QStringLiteral("= 0")));

            QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
            QCOMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 5);
            QCOMPARE(dialog.cellTextColour(0), QColor(Qt::black)); // Alfa, active

            // a search with a quote: bound, finds nothing, breaks nothing
            QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
            // The quotes are only part of the bound value, so nothing matches and no error is
            // reported.
            dialog.Word_Search->setText(QStringLiteral("a' OR 'x'='x"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            QCOMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 0);
            QTest::mouseClick(dialog.Word_Search, Qt::LeftButton);
            dialog.Word_Search->setText(QStringLiteral("ALFA"));
            QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
            // Upper-case text still finds both Alfa rows under the default case mode.
            QCOMPARE(names(dialog), (QStringList{"Alfa", "Alfa Filial"}));
            // Escape cancels, so Open returns nothing.
            QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
        });
        QVERIFY(!dialog.Open());
        QCOMPARE(errors, 0);
    }

    // Single selection: no selection column or buttons, the value of the
    // result column of the chosen row.
    void singleSelection()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        dialog.parametrosPesquisa.Sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM T_CLI");
        // ResultField 2 returns the name column, and DefaultField 1 preselects the code in
        // ComboBox1. Column 0 stays hidden in single selection, and the statement's columns show
        // as 1 and 2.
        dialog.parametrosPesquisa.ResultField = 2;
        dialog.parametrosPesquisa.DefaultField = 1;
        whileShown(&dialog, [&] {
            QTRY_COMPARE(dialog.cxGrid1DBTableView1->model()->rowCount(), 5);
            QVERIFY(dialog.pnlMultiplasSelecao->isHidden());
            QVERIFY(dialog.pnlAtivo->isHidden());
            QVERIFY(dialog.cxGrid1DBTableView1->isColumnHidden(0));
            QVERIFY(!dialog.cxGrid1DBTableView1->isColumnHidden(1));
            QVERIFY(dialog.cxGrid1DBTableView1->isColumnHidden(3));
            QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("Código"));
            QCOMPARE(dialog.cellTextColour(2), QColor(Qt::black));
            QTableView *view = dialog.cxGrid1DBTableView1;
            const QPoint cell = view->visualRect(view->model()->index(1, 2)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        });
        QCOMPARE(dialog.Open().value_or(QStringList{"none"}), QStringList{"Beta"});
    }

    // The view hides its columns from the length of the column list without
    // the active flag on: the flag itself when the statement ends with it,
    // else the statement's last column.
    void hiddenColumns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QList<int>>("shown");
        QTest::addRow("flag last, multiple") << kMultiple << true << QList<int>{0, 1, 2};
        QTest::addRow("flag first, multiple")
            << QStringLiteral("SELECT 0 SEL, ATIVO, CODIGO \"Código\", NOME \"Nome\" FROM T_CLI") << true
            << QList<int>{0, 1, 2};
        // The flag is not last here, so the statement's last column, Nome, is hidden and ATIVO
        // stays visible at column 2.
        QTest::addRow("flag in the middle, single")
            << QStringLiteral("SELECT CODIGO \"Código\", ATIVO, NOME \"Nome\" FROM T_CLI") << false << QList<int>{1, 2};
        QTest::addRow("no flag, single") << QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM T_CLI")
                                         << false << QList<int>{1, 2};
    }
    void hiddenColumns()
    {
        QFETCH(QString, sql);
        QFETCH(bool, multiple);
        TF_PesquisaGlobal5Report dialog(connection);
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multiple;
        QList<int> shown;
        // The hidden columns are read as soon as the dialog is shown, and Escape then closes it.
        whileShown(&dialog, [&] {
            QTableView *view = dialog.cxGrid1DBTableView1;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (!view->isColumnHidden(c))
                    shown << c;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(!dialog.Open());
        QTEST(shown, "shown");
        QCOMPARE(errors, 0);
    }

    // Cancel and failures return nothing and leave default parameters.
    void cancelAndFailureReset()
    {
        TF_PesquisaGlobal5Report dialog(connection);
        setMultiple(dialog);
        // A non-default ResultField shows that cancelling still resets the parameters.
        dialog.parametrosPesquisa.ResultField = 2;
        whileShown(&dialog, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        QVERIFY(!dialog.Open());
        QVERIFY(sameAsReset(dialog.parametrosPesquisa));

        widgets::MessageRecorder messages;
        // A failing statement returns nothing without showing the dialog, raises no message box
        // and no error window, and still resets the parameters.
        dialog.parametrosPesquisa.Sql = QStringLiteral("SELECT NADA FROM T_INEXISTENTE");
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        QVERIFY(!dialog.Open());
        QVERIFY(!dialog.isVisible());
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(sameAsReset(dialog.parametrosPesquisa));
        QCOMPARE(errors, 0);
    }
};

// QTEST_MAIN runs init and cleanup around each test slot.
QTEST_MAIN(TestMultiSelect)
#include "tst_multiselect.moc"
