// The in-memory row store and the item model that views bind to.
#include "platform/data/Connection.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/MemTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace data;

// Checks MemTable's row store and how DataSetModel, through a DataSource, follows appends, edits,
// deletes, closes and a swap of the dataset.
class TestDataSetModel : public QObject
{
    Q_OBJECT

    static QList<FieldDef> fields()
    {
        FieldDef ativo{QStringLiteral("ATIVO"), FieldType::String};
        FieldDef valor{QStringLiteral("VALOR"), FieldType::Float};
        valor.displayFormat = QStringLiteral("###,###,##0.00");
        valor.displayLabel = QStringLiteral("Valor");
        FieldDef oculto{QStringLiteral("OCULTO"), FieldType::Integer};
        oculto.visible = false;
        return {ativo, valor, oculto};
    }

private slots:
    // Rows live only while the table is open, and close followed by open leaves it empty.
    void memTableHoldsRowsUntilClosed()
    {
        MemTable t(fields());
        t.open();
        QVERIFY(t.isEmpty());
        // VALOR gets 0, 1.5 and 3.0 in the three rows.
        for (int i = 0; i < 3; ++i) {
            t.append();
            t.fieldByName(QStringLiteral("VALOR")).setValue(i * 1.5);
            t.post();
        }
        QCOMPARE(t.recordCount(), 3);
        t.first();
        // Deleting the first row, whose VALOR is 0, leaves the current row on the next one, whose
        // VALOR is 1.5.
        t.deleteRecord();
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.fieldByName(QStringLiteral("VALOR")).asFloat(), 1.5);
        t.close();
        t.open();
        QVERIFY(t.isEmpty());
    }

    void modelFollowsTheDataSet()
    {
        MemTable t(fields());
        DataSource source(&t);
        DataSetModel model(&source);
        // The tester checks the model's consistency on every signal it emits during the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.open();
        QCOMPARE(model.columnCount(), 2); // the hidden field is not a column
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Valor"));

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        t.append();
        t.fieldByName(QStringLiteral("VALOR")).setValue(1234.5);
        t.post();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 1);
        // The display text uses the mask with dot grouping and comma decimals, while EditRole
        // gives back the raw double.
        QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("1.234,50"));
        QCOMPARE(model.data(model.index(0, 1), Qt::EditRole).toDouble(), 1234.5);

        // Editing a cell edits the field on that row.
        t.append();
        t.post();
        // The dataset sits on row 1, so setData on row 0 must move it there and put it in Edit
        // before writing ATIVO.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("S"), Qt::EditRole));
        QCOMPARE(t.row(), 0);
        QCOMPARE(t.state(), DataSetState::Edit);
        QCOMPARE(t.fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
        t.post();

        // Deleting the second row leaves one row, and closing the table leaves the model with
        // none.
        t.last();
        t.deleteRecord();
        QCOMPARE(model.rowCount(), 1);
        t.close();
        QCOMPARE(model.rowCount(), 0);
    }

    void readOnlyAndFailedEdits()
    {
        MemTable t(fields());
        DataSource source(&t);
        DataSetModel model(&source);
        t.open();
        t.append();
        t.post();
        // Only field 0 becomes read-only, so its column loses ItemIsEditable and VALOR keeps it.
        t.field(0).setReadOnly(true);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

        int errors = 0;
        model.onError = [&](std::exception_ptr) { ++errors; };
        // Abort thrown from beforeEdit reaches the model's onError once. setData then returns
        // false and the dataset stays in Browse.
        t.events.beforeEdit = [](DataSet &) { throw Abort(); };
        QVERIFY(!model.setData(model.index(0, 1), 5.0, Qt::EditRole));
        QCOMPARE(errors, 1);
        QCOMPARE(t.state(), DataSetState::Browse);
    }

    void swappingTheDataSet()
    {
        MemTable a(fields()), b(fields());
        a.open();
        b.open();
        b.append();
        b.post();
        DataSource source(&a);
        DataSetModel model(&source);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        // After the swap the model shows b's single row without any call on the model itself.
        source.setDataSet(&b);
        QCOMPARE(model.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataSetModel)
#include "tst_datasetmodel.moc"
