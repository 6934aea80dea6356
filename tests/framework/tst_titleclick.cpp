// Title clicks on a consult window's grid rewrite and reopen the real query.
#include "framework/C_Consult_Form5.h"
#include "framework/DBGrid.h"
#include "framework/SqlMarkers.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "support/TestDatabase.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace framework;

namespace {

// These copy the marker text so the tests can build the query text expected after each click.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

// The consult window of the test: one grid over one query.
struct Window
{
    // Members are initialized in declaration order, so query exists before source takes its
    // address, and source before model. Members are destroyed in reverse order, so the form and
    // its grid go before the model they show.
    explicit Window(const data::Connection &connection, const QStringList &sql)
        : query(connection, sql), source(&query), model(&source)
    {
        QList<data::DataSetModel::Column> columns;
        // Columns are named after the three selected fields; the other two Column members are left
        // empty.
        for (const char *field : {"ID", "NOME", "VALOR"})
            columns.append({QString::fromLatin1(field), {}, {}});
        model.setColumns(columns);
        auto *layout = new QVBoxLayout(form.clientArea());
        // The grid is parented to the form's client area, so the raw pointer is never deleted
        // here.
        grid = new DBGrid(form.clientArea());
        layout->addWidget(grid);
        grid->setModel(&model);
        // Forwards the grid's title click to the form's CliqueTitulo with the grid and column
        // index; this is the path the test exercises.
        QObject::connect(grid, &DBGrid::titleClick, &form, [this](int column) { form.CliqueTitulo(grid, column); });
    }

    // Clicks the middle of a header section through the header viewport, so the real mouse
    // handling emits titleClick. For a section at x 100 with width 80, the point is x 140.
    void clickTitle(int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }

    // Reads each row's display text in column c straight from the model, giving what the grid
    // shows.
    QStringList column(int c) const
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.data(model.index(row, c), Qt::DisplayRole).toString();
        return values;
    }

    data::Query query;
    data::DataSource source;
    data::DataSetModel model;
    TF_Consult_Form5 form;
    DBGrid *grid = nullptr;
};

} // namespace

class TestTitleClick : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;

private slots:
    // Runs before each test with a fresh database and table.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        data::Connection c = db->connection();
        // Rows are chosen so that ordering by NOME gives a, b, c and ordering by VALOR (10, 20,
        // 30) gives NOME c, a, b.
        c.execute(QStringLiteral("CREATE TABLE T_CONTA (ID INTEGER, NOME VARCHAR(20), VALOR INTEGER)"));
        c.execute(QStringLiteral("INSERT INTO T_CONTA (ID, NOME, VALOR) VALUES (1, 'b', 30)"));
        c.execute(QStringLiteral("INSERT INTO T_CONTA (ID, NOME, VALOR) VALUES (2, 'c', 10)"));
        c.execute(QStringLiteral("INSERT INTO T_CONTA (ID, NOME, VALOR) VALUES (3, 'a', 20)"));
    }
    // Drops the database after each test so the next init starts empty.
    void cleanup() { db.reset(); }

    void clicksKeepOneOrderingBlock()
    {
        // The inner select is wrapped, so appended WHERE and ORDER BY lines apply to the outer
        // select; :MINIMO checks that parameters survive the rewrite.
        const QStringList base{"SELECT * FROM (", "SELECT ID, NOME, VALOR FROM T_CONTA WHERE ID > :MINIMO", ") T"};
        Window w(db->connection(), base);
        w.query.setParam(QStringLiteral("MINIMO"), 0);
        w.query.open();
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        // The expected ORDER BY uses the field name the grid reports, quoted as the rewrite quotes
        // it.
        const QString nome = quotedField(w.grid->fieldName(1));
        const QString valor = quotedField(w.grid->fieldName(2));

        w.clickTitle(1);
        QCOMPARE(w.query.sql(), base + (QStringList{W, O, "ORDER BY " + nome}));
        QVERIFY(w.query.isActive());
        QCOMPARE(w.column(1), (QStringList{"a", "b", "c"}));

        // A second click on the same column leaves the text unchanged, since the consult form adds
        // no direction.
        w.clickTitle(1);
        QCOMPARE(w.query.sql(), base + (QStringList{W, O, "ORDER BY " + nome}));

        w.clickTitle(2);
        QCOMPARE(w.query.sql(), base + (QStringList{W, O, "ORDER BY " + valor}));
        QCOMPARE(w.column(1), (QStringList{"c", "a", "b"}));
        QCOMPARE(w.query.param(QStringLiteral("MINIMO")).toInt(), 0); // parameters survive
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // After LIMIT 2 the appended ORDER BY makes the text fail to open, driving the error path.
    void failedOpenReportsAndRestoresCursor()
    {
        // A text that does not accept an ORDER BY after its last line.
        const QStringList base{"SELECT ID, NOME, VALOR FROM T_CONTA", "LIMIT 2"};
        Window w(db->connection(), base);
        w.query.open();
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));

        const QString nome = quotedField(w.grid->fieldName(1));
        int errors = 0;
        // Counts each reported error and checks, inside the handler, that the wait cursor was
        // already removed.
        widgets::ScopedErrorHandler handler([&](std::exception_ptr) {
            ++errors;
            // the hourglass is gone before the error window shows
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        });
        w.clickTitle(1);
        QCOMPARE(errors, 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The query stays closed, but its text keeps the rewritten ordering line.
        QVERIFY(!w.query.isActive());
        QCOMPARE(w.query.sql().last(), "ORDER BY " + nome);
        // The grid still reports the field name after the failed reopen.
        QCOMPARE(quotedField(w.grid->fieldName(1)), nome); // the name as the open query reported it

        // The next click rewrites the text again: still one ordering block.
        w.clickTitle(2);
        QCOMPARE(errors, 2);
        // Rewriting a text whose last open failed still leaves one ordering block and one WHERE
        // marker.
        QCOMPARE(w.query.sql().count(O), 1);
        QCOMPARE(w.query.sql().count(W), 1);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

QTEST_MAIN(TestTitleClick)
#include "tst_titleclick.moc"
