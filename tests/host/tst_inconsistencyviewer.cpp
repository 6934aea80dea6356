// The accounting inconsistency viewer on both backends: a closable window
// of the framework (Esc and "&Sair", Enter walking the grid), the grid's
// titles and cut descriptions, the footer "Total:,0", and the report header
// texts read when it is created.
#include "../platform/report/PdfProbe.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "host/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Query.h"
#include "platform/report/PrintOutput.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

using host::TF_ProcessarContabilizacaoInconsistencia;

// Every test starts from a schema-only database. Rows go straight into
// INCONSISTENCIA_CONTABILIZACAO, and the viewer's query reads them from there, as the row counts
// below show.
class TestInconsistencyViewer : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;

    // `count` inconsistencies of one day, the first with a long description.
    void addInconsistencies(int count)
    {
        // A recursive CTE yields the numbers 1 to COUNT, and each number becomes one row of
        // company 1, all on the same day. Only row 1 carries the 300-character description, 250
        // 'a' followed by 50 'b'; the other rows say "curta".
        conn.execute(QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM "
                                    "N WHERE I < :COUNT) "
                                    "INSERT INTO ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                    "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                    "SELECT 1, :DATA, 'EXT-1', 'EXTRATO', 'DOC', CASE WHEN I = 1 THEN "
                                    ":LONGA ELSE 'curta' END "
                                    "FROM N"),
                     {{QStringLiteral("COUNT"), QVariant(count)},
                      {QStringLiteral("DATA"), QVariant(QDate(2026, 3, 2))},
                      {QStringLiteral("LONGA"), QVariant(QString(250, u'a') + QString(50, u'b'))}});
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::SchemaOnly);
        ORVIK_REQUIRE_DATABASE(*db);
        conn = db->connection();
    }
    void cleanup() { db.reset(); }

    void gridAndFooter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("footer");
        QTest::addRow("two") << 2 << "Total:2";
        // The footer groups thousands with a dot: 1234 rows show as "Total:1.234".
        QTest::addRow("thousands") << 1234 << "Total:1.234";
    }
    void gridAndFooter()
    {
        QFETCH(int, rows);
        addInconsistencies(rows);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        // The query is closed and opened again so that the footer is checked after a reopen, not
        // only as it was computed when the viewer was built.
        viewer.Q_Inconsistencia->close();
        viewer.Q_Inconsistencia->open();
        QTEST(viewer.L_Total->text(), "footer");

        const QAbstractItemModel *model = viewer.DBGrid1->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(model->rowCount(), rows);
        // The grid shows only the first 250 characters of the description, all 'a'. The field
        // itself, checked at the end, keeps all 300.
        QCOMPARE(model->index(0, 5).data().toString(), QString(250, u'a'));
        // Only the titles are centred: the company code right, the texts
        // (the long description too) from the left.
        const auto horizontal = [](const QVariant &v) { return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask; };
        for (int c = 0; c < model->columnCount(); ++c) {
            QCOMPARE(horizontal(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)), Qt::AlignHCenter);
            QCOMPARE(horizontal(model->index(0, c).data(Qt::TextAlignmentRole)),
                     c == 0 ? Qt::AlignRight : Qt::AlignLeft);
        }
        // the report prints the whole description
        QCOMPARE(viewer.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString().size(), 300);
    }

    // A closable window of the framework: Esc closes it, Enter walks the
    // grid's columns; "&Imprime" is there.
    void closableWindow()
    {
        addInconsistencies(2);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        QVERIFY(qobject_cast<framework::TF_Single_Form5 *>(&viewer));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(viewer.B_Sair->text(), QStringLiteral("&Sair"));
        QVERIFY(viewer.B_Imprime->isVisible());
        QCOMPARE(viewer.B_Imprime->text(), QStringLiteral("&Imprime"));
        viewer.Q_Inconsistencia->open();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        viewer.DBGrid1->setFocus();
        // From column 0, one Return moves the grid's selection to column 1 and does not move it to
        // the next row.
        viewer.DBGrid1->setSelectedIndex(0);
        QTest::keyClick(viewer.DBGrid1, Qt::Key_Return);
        QCOMPARE(viewer.DBGrid1->selectedIndex(), 1);
        QTest::keyClick(viewer.DBGrid1, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    // "&Imprime" goes to the printer (here a PDF file) with the company, the
    // period and every description whole; a cancelled dialog prints nothing.
    void printsTheReport()
    {
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                    "VALUES (7, 'Comércio Exemplo Ltda')"));
        // Company 7 becomes the current company of the session, so the report header prints its
        // name.
        session::ServerRoutines(conn).setCurrentCompany(7);
        addInconsistencies(40);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        viewer.Q_Inconsistencia->open();
        // Row 3 is current before printing. It must still be current afterwards, even though all
        // 40 rows are printed.
        viewer.Q_Inconsistencia->setRow(3);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("inconsistencias.pdf"));
        int asked = 0;
        {
            // While this handler exists it answers the print dialog: it counts the call, sends the
            // printer to a PDF file and returns true so that printing goes on. Leaving the block
            // removes it.
            const report::ScopedPrintDialogHandler answer([&](QPrinter &printer) {
                ++asked;
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
                return true;
            });
            QTest::mouseClick(viewer.Panel_ToolBar->ToolBar1->widgetForAction(viewer.B_Imprime), Qt::LeftButton);
        }
        QCOMPARE(asked, 1);
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.Q_Inconsistencia->row(), 3);
        const QString text = pdfprobe::text(file);
        QVERIFY2(text.contains(QStringLiteral("Empresa: COMÉRCIO EXEMPLO LTDA")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Período: ") + viewer.sPeriodoContabil));
        QVERIFY(text.contains(QStringLiteral("Inconsistências Contábeis")));
        // Of the 40 rows, 39 carry "curta", so each row's description appears in the PDF exactly
        // once.
        QCOMPARE(text.count(QStringLiteral("curta")), 39);
        QString packed = text;
        // Whitespace is removed before searching, because the 300-character description and other
        // texts may be broken across lines in the PDF.
        packed.remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY(packed.contains(QString(250, u'a') + QString(50, u'b')));
        QVERIFY(packed.contains(QStringLiteral("EXT-1")));
        QVERIFY(packed.contains(QStringLiteral("02/03/2026")));

        QFile::remove(file);
        // The handler returns false, which cancels printing. The file was removed just before, so
        // finding it again would mean something was printed.
        const report::ScopedPrintDialogHandler cancel([](QPrinter &) { return false; });
        viewer.B_Imprime->trigger();
        QVERIFY(!QFile::exists(file));
    }

    // The header texts: the current company's name in upper case, and the
    // server's date twice.
    void reportHeaderTexts()
    {
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                    "VALUES (7, 'Comércio Exemplo Ltda')"));
        session::ServerRoutines(conn).setCurrentCompany(7);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        // The header texts are read when the viewer is constructed, without printing. The company
        // name is upper-cased.
        QCOMPARE(viewer.sEmpresaContabil, QStringLiteral("COMÉRCIO EXEMPLO LTDA"));
        const QRegularExpressionMatch period =
            QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a (\\d\\d/\\d\\d/\\d{4})$"))
                .match(viewer.sPeriodoContabil);
        QVERIFY2(period.hasMatch(), qPrintable(viewer.sPeriodoContabil));
        // The period starts and ends on the same server date. The date may be one day away from
        // the workstation's date, to allow for midnight and time zones.
        QCOMPARE(period.captured(1), period.captured(2));
        const QDate day = QDate::fromString(period.captured(1), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(qAbs(day.daysTo(QDate::currentDate())) <= 1);
    }
};

QTEST_MAIN(TestInconsistencyViewer)
#include "tst_inconsistencyviewer.moc"
