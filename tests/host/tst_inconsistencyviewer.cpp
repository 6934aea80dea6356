// The accounting inconsistency viewer on both backends: a closable window
// of the framework (Esc and "&Sair", Enter walking the grid), the grid's
// titles and cut descriptions, the footer "Total:,0", and the report header
// texts read when it is created.
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "session/ServerRoutines.h"
#include "host/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Query.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using host::TF_ProcessarContabilizacaoInconsistencia;

class TestInconsistencyViewer : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;

    // `count` inconsistencies of one day, the first with a long description.
    void addInconsistencies(int count)
    {
        conn.execute(
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 FROM DUAL UNION ALL SELECT I + 1 FROM "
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
        QTest::addRow("thousands") << 1234 << "Total:1.234";
    }
    void gridAndFooter()
    {
        QFETCH(int, rows);
        addInconsistencies(rows);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        viewer.Q_Inconsistencia->close();
        viewer.Q_Inconsistencia->open();
        QTEST(viewer.L_Total->text(), "footer");

        const QAbstractItemModel *model = viewer.DBGrid1->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles,
                 (QStringList{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
        QCOMPARE(model->rowCount(), rows);
        QCOMPARE(model->index(0, 5).data().toString(), QString(250, u'a'));
        // the report prints the whole description
        QCOMPARE(viewer.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO_ERRO"))
                     .asString()
                     .size(),
                 300);
    }

    // A closable window of the framework: Esc closes it, Enter walks the
    // grid's columns; printing stays hidden until the window has its report.
    void closableWindow()
    {
        addInconsistencies(2);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        QVERIFY(qobject_cast<framework::TF_Single_Form5 *>(&viewer));
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
        QCOMPARE(viewer.B_Sair->text(), QStringLiteral("&Sair"));
        QVERIFY(!viewer.B_Imprime->isVisible());
        viewer.Q_Inconsistencia->open();
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        viewer.DBGrid1->setFocus();
        viewer.DBGrid1->setSelectedIndex(0);
        QTest::keyClick(viewer.DBGrid1, Qt::Key_Return);
        QCOMPARE(viewer.DBGrid1->selectedIndex(), 1);
        QTest::keyClick(viewer.DBGrid1, Qt::Key_Escape);
        QVERIFY(!viewer.isVisible());
    }

    // The header texts: the current company's name in upper case, and the
    // server's date twice.
    void reportHeaderTexts()
    {
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                                    "VALUES (7, 'Comércio Exemplo Ltda')"));
        session::ServerRoutines(conn).setEmpresa(7);
        TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        QCOMPARE(viewer.sEmpresaContabil, QStringLiteral("COMÉRCIO EXEMPLO LTDA"));
        const QRegularExpressionMatch period =
            QRegularExpression(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) a (\\d\\d/\\d\\d/\\d{4})$"))
                .match(viewer.sPeriodoContabil);
        QVERIFY2(period.hasMatch(), qPrintable(viewer.sPeriodoContabil));
        QCOMPARE(period.captured(1), period.captured(2));
        const QDate day = QDate::fromString(period.captured(1), QStringLiteral("dd/MM/yyyy"));
        QVERIFY(qAbs(day.daysTo(QDate::currentDate())) <= 1);
    }
};

QTEST_MAIN(TestInconsistencyViewer)
#include "tst_inconsistencyviewer.moc"
