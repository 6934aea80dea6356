// Queries, states, events and cached updates on the real backends.
#include "platform/data/Query.h"
#include "platform/data/SqlRows.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>
#include <QTest>

using namespace data;

namespace {

// Covers text, two-decimal amounts, dates and timestamps. NOME's NOT NULL is what
// databaseErrorIsClean breaks on purpose.
const QString kCreate =
    QStringLiteral("CREATE TABLE T_ITEM (ID INTEGER PRIMARY KEY, NOME VARCHAR(40) NOT NULL, VALOR NUMERIC(15,2), "
                   "DIA DATE, MOMENTO TIMESTAMP)");

} // namespace

// Runs Query, Cursor and Connection against a fresh TestDatabase that init builds before each test
// and cleanup drops after it.
class TestQuery : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Set in init from the test database and used by every test and the count helper.
    Connection conn;

    // The condition is pasted into the SQL text, so only constant test text is passed. The default
    // counts every row.
    int count(const QString &where = QStringLiteral("1 = 1"))
    {
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE ") + where).toInt();
    }

private slots:
    void init()
    {
        // Each test starts from a new schema-only database, so rows left by one test never reach
        // the next.
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::SchemaOnly);
        ORVIK_REQUIRE_DATABASE(*db);
        conn = db->connection();
        conn.execute(kCreate);
        // Rows 1 to 3 get VALOR 10.25, 20.5 and 30.75, which sum to 61.50. They get dates on 1, 2
        // and 3 December 2026 at 14:30:15, and the later counts rely on these values.
        for (int i = 1; i <= 3; ++i) {
            conn.execute(QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR, DIA, MOMENTO) "
                                        "VALUES (:ID, :NOME, :VALOR, :DIA, :MOMENTO)"),
                         {{"ID", i},
                          {"NOME", QStringLiteral("Item %1").arg(i)},
                          {"VALOR", 10.25 * i},
                          {"DIA", QDate(2026, 12, i)},
                          {"MOMENTO", QDateTime(QDate(2026, 12, i), QTime(14, 30, 15))}});
        }
    }
    // Drops the database after each test, whether it passed or failed.
    void cleanup() { db.reset(); }

    // Field names match in any case. NUMERIC reads as Float, and DATE and TIMESTAMP keep separate
    // types.
    void openReadsTypedFieldsByAnyCase()
    {
        Query q(conn, {QStringLiteral("SELECT ID, NOME, VALOR, DIA, MOMENTO"), QStringLiteral("FROM T_ITEM"),
                       QStringLiteral("ORDER BY ID")});
        q.open();
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Item 1"));
        QCOMPARE(q.fieldByName(QStringLiteral("Valor")).type(), FieldType::Float);
        QCOMPARE(q.fieldByName(QStringLiteral("VALOR")).asFloat(), 10.25);
        QCOMPARE(q.fieldByName(QStringLiteral("DIA")).type(), FieldType::Date);
        QCOMPARE(q.fieldByName(QStringLiteral("DIA")).asDate(), QDate(2026, 12, 1));
        QCOMPARE(q.fieldByName(QStringLiteral("MOMENTO")).type(), FieldType::DateTime);
        QCOMPARE(q.fieldByName(QStringLiteral("MOMENTO")).asDateTime(),
                 QDateTime(QDate(2026, 12, 1), QTime(14, 30, 15)));
        QCOMPARE(q.fieldByName(QStringLiteral("DIA")).displayText(), QStringLiteral("01/12/2026"));
        // findField gives a null for an unknown name, while fieldByName throws a DatabaseError for
        // it.
        QVERIFY(!q.findField(QStringLiteral("NADA")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.fieldByName(QStringLiteral("NADA")));
    }

    void valuesReadAsTheDriverReadsThem_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantList>("values");

        // A default QVariant inserts NULL. The repeated, blank and empty strings check that each
        // reads back as the driver gives it.
        const QVariant null;
        QTest::addRow("text") << "VARCHAR(40)" << QVariantList{QStringLiteral("A"),
                                                               QStringLiteral("A"),
                                                               QStringLiteral("Ação Nº 1"),
                                                               QStringLiteral("Ação Nº 1"),
                                                               null,
                                                               QStringLiteral("A"),
                                                               QStringLiteral("tab\there\\"),
                                                               QStringLiteral(" "),
                                                               QStringLiteral(""),
                                                               null,
                                                               QStringLiteral(""),
                                                               QStringLiteral("12.50")};
        QTest::addRow("integer") << "INTEGER" << QVariantList{0, -7, 2147483647, null, 42};
        QTest::addRow("big integer") << "BIGINT"
                                     << QVariantList{qint64(9007199254740993), qint64(-9007199254740993), null,
                                                     qint64(0)};
        // Amounts as doubles, from a cent to the largest value that fits NUMERIC(15,2).
        QTest::addRow("amount") << "NUMERIC(15,2)" << QVariantList{1234.56, -0.01, null, 0.0, 9999999999999.99};
        // Past the second decimal and past a double's digits.
        QTest::addRow("exact amount") << "NUMERIC"
                                      << QVariantList{QStringLiteral("123.455"),
                                                      QStringLiteral("-123.455"),
                                                      QStringLiteral("0.005"),
                                                      QStringLiteral("1.994999"),
                                                      QStringLiteral("12345678901234.567891"),
                                                      null,
                                                      QStringLiteral("237"),
                                                      QStringLiteral("-0.10"),
                                                      QStringLiteral("0.1"),
                                                      QStringLiteral("123456789012345678901234567890.125")};
        QTest::addRow("double") << "DOUBLE PRECISION" << QVariantList{0.1, -1234.5, 1e-7, 1e20, null, 2.0 / 3.0, 0.0};
        QTest::addRow("day") << "DATE"
                             << QVariantList{QDate(2026, 12, 1), QDate(2026, 12, 1), null, QDate(1890, 1, 1),
                                             QDate(2300, 1, 1)};
        QTest::addRow("moment") << "TIMESTAMP"
                                << QVariantList{QDateTime(QDate(2026, 12, 1), QTime(14, 30, 15)), null,
                                                QDateTime(QDate(2026, 12, 1), QTime(0, 0))};
    }

    // The dataset reads its rows from the engine; every value must be what
    // the driver's value becomes in the field, type included.
    void valuesReadAsTheDriverReadsThem()
    {
        QFETCH(QString, type);
        QFETCH(QVariantList, values);
        // A table per data row, with the column type from the row placed in the DDL text.
        conn.execute(QStringLiteral("CREATE TABLE T_VALORES (ORDEM INTEGER, V %1)").arg(type));
        for (int i = 0; i < values.size(); ++i)
            conn.execute(QStringLiteral("INSERT INTO T_VALORES (ORDEM, V) VALUES (:ORDEM, :V)"),
                         {{"ORDEM", i}, {"V", values.at(i)}});
        // ORDEM is the second column so the cursor's integer reader can check that rows come back
        // in insertion order.
        const QString select = QStringLiteral("SELECT V, ORDEM FROM T_VALORES ORDER BY ORDEM");
        Query q(conn, {select});
        q.open();
        QSqlQuery plain(conn.database());
        QVERIFY(plain.exec(select));
        const Field &field = q.field(0);
        for (int row = 0; row < values.size(); ++row) {
            QVERIFY(plain.next());
            // The expected value is the driver's value put through the field's own coerce. Type,
            // nullness and value must all match what the dataset holds.
            const QVariant expected = field.coerce(plain.value(0));
            const QVariant read = q.valueAt(row, 0);
            QCOMPARE(read.metaType(), expected.metaType());
            QCOMPARE(read.isNull(), expected.isNull());
            QCOMPARE(read, expected);
            // Nullness must also match what was inserted, so a NULL never turns into an empty
            // value or back.
            QCOMPARE(read.isNull(), values.at(row).isNull());
        }
        QVERIFY(!plain.next());
        plain.finish();

        // The import's cursor reads rows natively too: each typed reader must
        // give what the conversions of the driver's value gave (amounts as
        // exact decimal text on PostgreSQL, as the cursor asks of the driver).
        QSqlQuery driver(conn.database());
        driver.setForwardOnly(true);
        if (conn.backend() == Backend::Postgres)
            driver.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QVERIFY(driver.exec(select));
        // Every driver value is collected first and the driver query finished before the Cursor
        // opens on the same connection.
        QVariantList driven;
        while (driver.next())
            driven << driver.value(0);
        driver.finish();
        Cursor cursor(conn, select);
        for (int row = 0; row < driven.size(); ++row) {
            QVERIFY(cursor.next());
            const QVariant &expected = driven.at(row);
            const QVariant value = cursor.value(0);
            QCOMPARE(value.metaType(), expected.metaType());
            QCOMPARE(value.isNull(), expected.isNull());
            QCOMPARE(value, expected);
            const QString text = cursor.text(0);
            // textOf, intOf, centsOf and dateOf are the conversions each typed reader must agree
            // with. This includes a null text for a NULL value.
            QCOMPARE(text, textOf(expected));
            QCOMPARE(text.isNull(), textOf(expected).isNull());
            QCOMPARE(cursor.integer(0), intOf(expected));
            QCOMPARE(cursor.cents(0), centsOf(expected));
            QCOMPARE(cursor.date(0), dateOf(expected));
            QCOMPARE(cursor.integer(1), std::optional<qint64>(row));
        }
        QVERIFY(!cursor.next());
        // Reading through the cursor to the end leaves no transaction open.
        QVERIFY(!conn.inTransaction());
    }

    void navigation()
    {
        Query q(conn, {QStringLiteral("SELECT ID FROM T_ITEM ORDER BY ID")});
        q.open();
        QList<qint64> seen;
        // next() past the last row sets eof, which ends the loop after the three IDs.
        for (q.first(); !q.eof(); q.next())
            seen << q.fieldByName(QStringLiteral("ID")).asInteger();
        QCOMPARE(seen, (QList<qint64>{1, 2, 3}));
        q.last();
        QCOMPARE(q.row(), 2);
        // eof is already true on the last row after last(), without moving past it.
        QVERIFY(q.eof());
        q.prior();
        QCOMPARE(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
        q.prior();
        q.prior();
        // The second prior moves to row 0, and the third stays there and sets bof.
        QVERIFY(q.bof());
        QCOMPARE(q.row(), 0);
        // A successful locate moves the current row to the match, and a failed one returns false.
        QVERIFY(q.locate(QStringLiteral("ID"), 3));
        QCOMPARE(q.row(), 2);
        QVERIFY(!q.locate(QStringLiteral("ID"), 99));
        q.close();
        QVERIFY(!q.isActive());
        // Closing drops the rows, so the count is zero.
        QCOMPARE(q.recordCount(), 0);
    }

    // An empty result sets row -1, both eof and bof, and null fields. afterScroll does not fire on
    // open.
    void emptyResult()
    {
        Query q(conn, {QStringLiteral("SELECT ID FROM T_ITEM WHERE ID < 0")});
        int scrolls = 0;
        q.events.afterScroll = [&](DataSet &) { ++scrolls; };
        q.open();
        QVERIFY(q.isEmpty());
        QVERIFY(q.eof() && q.bof());
        QCOMPARE(q.row(), -1);
        QVERIFY(q.fieldByName(QStringLiteral("ID")).isNull());
        QCOMPARE(scrolls, 0);
    }

    void paramsSurviveTextChangesAndBindDates()
    {
        Query q(conn);
        // Parameters can be set before the SQL text. paramNames then lists the names in the order
        // the text uses them.
        q.setParam(QStringLiteral("DE"), QDate(2026, 12, 2));
        q.setParam(QStringLiteral("ATE"), QDate(2026, 12, 3));
        q.setSql(QStringList{QStringLiteral("SELECT ID FROM T_ITEM"), QStringLiteral("WHERE DIA BETWEEN :DE AND :ATE"),
                             QStringLiteral("ORDER BY ID")});
        QCOMPARE(q.paramNames(), (QStringList{"DE", "ATE"}));
        q.open();
        // Only days 2 and 3 fall in the range, so the query returns two rows.
        QCOMPARE(q.recordCount(), 2);
        // A new text keeps the values of the names it still holds.
        QStringList lines = q.sql();
        // Index 2 puts the new condition after the WHERE line and before ORDER BY. setSql leaves
        // the query closed.
        lines.insert(2, QStringLiteral("AND NOME <> :NOME"));
        q.setSql(lines);
        QVERIFY(!q.isActive());
        // "nome" binds :NOME, so parameter names match in any case.
        q.setParam(QStringLiteral("nome"), QStringLiteral("Item 3"));
        q.open();
        // Item 3 is excluded, which leaves only ID 2.
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.fieldByName(QStringLiteral("ID")).asInteger(), 2);
        // Date-times compare with timestamps.
        Query t(conn, {QStringLiteral("SELECT COUNT(*) AS N FROM T_ITEM WHERE MOMENTO > :T")});
        // Only row 3's timestamp is later than 2 December at 14:30:15, so the count is 1.
        t.setParam(QStringLiteral("T"), QDateTime(QDate(2026, 12, 2), QTime(14, 30, 15)));
        t.open();
        QCOMPARE(t.fieldByName(QStringLiteral("N")).asInteger(), 1);
    }

    void missingParamIsAClearError()
    {
        Query q(conn, {QStringLiteral("SELECT ID FROM T_ITEM WHERE ID = :ID")});
        try {
            q.open();
            QFAIL("opened without a parameter value");
        } catch (const DatabaseError &e) {
            // The error message names the parameter that has no value, and the query stays closed.
            QVERIFY(e.message().contains(u"ID"));
        }
        QVERIFY(!q.isActive());
    }

    void quoteInValueIsData()
    {
        // The quote and the DELETE in the value stay data because they are bound. Four rows
        // remaining shows nothing else ran.
        conn.execute(QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (9, :N)"),
                     {{"N", QStringLiteral("D'Ávila'; DELETE FROM T_ITEM; --")}});
        Query q(conn, {QStringLiteral("SELECT ID FROM T_ITEM WHERE NOME = :N")});
        q.setParam(QStringLiteral("N"), QStringLiteral("D'Ávila'; DELETE FROM T_ITEM; --"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(count(), 4);
    }

    void expressionTypesComeFromDefinitions()
    {
        Query q(conn, {QStringLiteral("SELECT MAX(DIA) AS ULTIMO, SUM(VALOR) AS TOTAL, COUNT(*) AS N FROM T_ITEM")});
        // Aggregate columns take their type and mask from defineField. TOTAL is 10.25 + 20.5 +
        // 30.75 = 61.50, shown as "61,50". N has no definition and still reads as an integer.
        q.defineField(QStringLiteral("ULTIMO"), FieldType::Date);
        q.defineField(QStringLiteral("TOTAL"), FieldType::Float, QStringLiteral("###,###,##0.00"));
        q.open();
        QCOMPARE(q.fieldByName(QStringLiteral("ULTIMO")).asDate(), QDate(2026, 12, 3));
        QCOMPARE(q.fieldByName(QStringLiteral("TOTAL")).displayText(), QStringLiteral("61,50"));
        QCOMPARE(q.fieldByName(QStringLiteral("N")).asInteger(), 3);
    }

    void eventsAndStates()
    {
        Query q(conn, {QStringLiteral("SELECT ID, NOME, VALOR FROM T_ITEM ORDER BY ID")});
        q.setCachedUpdates(true);
        QStringList log;
        q.events.beforeInsert = [&](DataSet &) { log << "beforeInsert"; };
        // onNewRecord runs between beforeInsert and afterInsert, and the field values it sets are
        // the new row's defaults.
        q.events.onNewRecord = [&](DataSet &ds) {
            log << "onNewRecord";
            ds.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("novo"));
        };
        q.events.afterInsert = [&](DataSet &) { log << "afterInsert"; };
        q.events.beforePost = [&](DataSet &) { log << "beforePost"; };
        q.events.afterPost = [&](DataSet &) { log << "afterPost"; };
        q.events.afterCancel = [&](DataSet &) { log << "afterCancel"; };
        q.open();
        q.append();
        QCOMPARE(q.state(), DataSetState::Insert);
        // append adds the row at once, so the count is 4 while the insert is open.
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("novo"));
        // Whoever follows the rows sees the insert over when the row goes.
        QList<DataSetState> seen;
        // The handler records the state at every row change that cancel causes, and none of them
        // may still report Insert.
        const auto follow = QObject::connect(&q, &DataSet::currentChanged, [&] { seen << q.state(); });
        q.cancel();
        QObject::disconnect(follow);
        QVERIFY(!seen.isEmpty());
        QVERIFY(!seen.contains(DataSetState::Insert));
        QCOMPARE(q.recordCount(), 3);
        QCOMPARE(q.state(), DataSetState::Browse);
        // Cancel fires no post events, so the log holds only the insert hooks and afterCancel.
        QCOMPARE(log, (QStringList{"beforeInsert", "onNewRecord", "afterInsert", "afterCancel"}));

        // Editing outside edit state is refused; cancel restores the row.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("x")));
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("mudado"));
        QVERIFY(q.fieldByName(QStringLiteral("NOME")).isModified());
        // oldValue keeps the value the row had before the edit.
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("Item 1"));
        q.cancel();
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Item 1"));

        // A before-post hook that aborts keeps the row in edit state.
        q.events.beforePost = [](DataSet &) { throw Abort(); };
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("recusado"));
        QVERIFY_THROWS_EXCEPTION(Abort, q.post());
        QCOMPARE(q.state(), DataSetState::Edit);
        // The aborted post keeps the new text, and the cancel below restores the row and leaves
        // Edit.
        QCOMPARE(q.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("recusado"));
        q.cancel();
    }

    void cachedUpdatesApplyThroughStatements()
    {
        Query q(conn, {QStringLiteral("SELECT ID, NOME, VALOR, DIA FROM T_ITEM ORDER BY ID")});
        q.setCachedUpdates(true);
        // The three statements are insert, update and delete. The OLD_ prefix binds the value the
        // field had when fetched, which is needed because ID itself changes.
        q.setUpdateSql({{QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR, DIA)"),
                         QStringLiteral("VALUES (:ID, :NOME, ROUND(:VALOR, 2), :DIA)")},
                        {QStringLiteral("UPDATE T_ITEM SET ID = :ID, NOME = :NOME, VALOR = ROUND(:VALOR, 2)"),
                         QStringLiteral("WHERE ID = :OLD_ID")},
                        {QStringLiteral("DELETE FROM T_ITEM WHERE ID = :OLD_ID")}});
        q.open();
        q.edit(); // row 1: key changes, so the OLD_ value must find it
        q.fieldByName(QStringLiteral("ID")).setValue(10);
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("um"));
        q.post();
        q.next();
        // next() moved from row 0, whose ID is now 10, to the row with ID 2, and that row is
        // deleted.
        q.deleteRecord(); // row 2
        q.append();
        q.fieldByName(QStringLiteral("ID")).setValue(4);
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("quatro"));
        // 7.125 goes through ROUND(:VALOR, 2) in the insert statement.
        q.fieldByName(QStringLiteral("VALOR")).setValue(7.125);
        q.fieldByName(QStringLiteral("DIA")).setValue(QDate(2026, 12, 24));
        q.post();
        QVERIFY(q.updatesPending());
        QCOMPARE(count(), 3); // nothing written before applying

        // applyUpdates runs inside the caller's transaction. commitUpdates after the commit is
        // what clears the pending log.
        conn.startTransaction();
        q.applyUpdates();
        conn.commit();
        q.commitUpdates();
        QVERIFY(!q.updatesPending());
        QCOMPARE(count(QStringLiteral("ID = 10 AND NOME = 'um'")), 1);
        QCOMPARE(count(QStringLiteral("ID = 2")), 0);
        // Only the first ten characters of the returned text are compared, so date and timestamp
        // text both match.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT DIA FROM T_ITEM WHERE ID = 4")).toString().left(10),
                 QStringLiteral("2026-12-24"));
        // The row with key 1 is gone because the update moved it to 10.
        QCOMPARE(count(QStringLiteral("ID = 1")), 0);
    }

    void failedApplyKeepsTheLog()
    {
        Query q(conn, {QStringLiteral("SELECT ID, NOME FROM T_ITEM ORDER BY ID")});
        q.setCachedUpdates(true);
        // Only an insert statement is given, and the update and delete statements are left empty.
        q.setUpdateSql({{QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (:ID, :NOME)")}, {}, {}});
        q.open();
        q.append();
        q.fieldByName(QStringLiteral("ID")).setValue(1); // duplicate key
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("repetido"));
        q.post();
        conn.startTransaction();
        QVERIFY(conn.inTransaction());
        try {
            q.applyUpdates();
            QFAIL("duplicate key accepted");
        } catch (const DatabaseError &e) {
            QVERIFY(!e.message().isEmpty());
            // The caller rolls back after a failed apply. The pending log survives, and
            // cancelUpdates then drops the unwritten row.
            conn.rollback();
        }
        QVERIFY(!conn.inTransaction());
        QVERIFY(q.updatesPending());
        q.cancelUpdates();
        QCOMPARE(q.recordCount(), 3);
        QVERIFY(!q.updatesPending());
    }

    void withoutCacheAPostWritesAtOnce()
    {
        Query q(conn, {QStringLiteral("SELECT ID, NOME FROM T_ITEM ORDER BY ID")});
        // Without cached updates each post and delete runs its statement right away.
        q.setUpdateSql({{QStringLiteral("INSERT INTO T_ITEM (ID, NOME) VALUES (:ID, :NOME)")},
                        {QStringLiteral("UPDATE T_ITEM SET NOME = :NOME WHERE ID = :OLD_ID")},
                        {QStringLiteral("DELETE FROM T_ITEM WHERE ID = :OLD_ID")}});
        q.open();
        q.edit();
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("gravado"));
        q.post();
        QCOMPARE(count(QStringLiteral("NOME = 'gravado'")), 1);
        // Deletes the current row, the one just renamed, leaving two rows.
        q.deleteRecord();
        QCOMPARE(count(), 2);
        // A refused write leaves the row in edit state.
        q.append();
        q.fieldByName(QStringLiteral("ID")).setValue(2);
        q.fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("dup"));
        // The duplicate ID 2 fails at once, and the row stays in Insert so it can be fixed or
        // cancelled.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.post());
        QCOMPARE(q.state(), DataSetState::Insert);
        // Cancel removes the row that was never written, and the count stays 2.
        q.cancel();
        QCOMPARE(count(), 2);
    }

    void transactions()
    {
        // An open query leaves no transaction behind it.
        Query open(conn, {QStringLiteral("SELECT ID FROM T_ITEM ORDER BY ID")});
        open.open();
        QVERIFY(!conn.inTransaction());
        QVERIFY(!conn.inTransaction());
        // startTransaction and rollback undo the DELETE, so all three rows remain.
        conn.startTransaction();
        QVERIFY(conn.inTransaction());
        conn.execute(QStringLiteral("DELETE FROM T_ITEM"));
        conn.rollback();
        QCOMPARE(count(), 3);
        // A transaction opened by a plain statement is seen too.
        conn.execute(QStringLiteral("BEGIN"));
        QVERIFY(conn.inTransaction());
        conn.execute(QStringLiteral("DELETE FROM T_ITEM WHERE ID = 1"));
        conn.commit();
        QVERIFY(!conn.inTransaction());
        QCOMPARE(count(), 2);
    }

    void databaseErrorIsClean()
    {
        try {
            // Leaving NOME out breaks its NOT NULL.
            conn.execute(QStringLiteral("INSERT INTO T_ITEM (ID) VALUES (50)"));
            QFAIL("null name accepted");
        } catch (const DatabaseError &e) {
            // The message has no "ERROR" prefix and no line breaks. nativeText is at least as long
            // as the message, so it keeps the full driver text.
            QVERIFY2(!e.message().startsWith(u"ERROR"), qPrintable(e.message()));
            QVERIFY(!e.message().contains(u'\n'));
            QVERIFY(e.nativeText().size() >= e.message().size());
        }
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
