/*
 * Data-driven tests that fix how the SQL helpers in the data namespace read named placeholders and
 * rewrite SQL for each backend. parameterNames must list each :name once, in first-seen order,
 * while skipping string literals, double-quoted names, comments and :: casts. toPositional turns
 * every occurrence into ? and records one name per occurrence, adding casts only on Postgres and
 * only for date and date-time values. sessionTablesMapped moves the session's own tables to the
 * temp schema on SQLite and leaves Postgres text unchanged, while toDriverValue turns dates into
 * text for SQLite. Each _data slot feeds its test slot one row per tag, read back with QFETCH.
 */
#include "platform/data/SessionTables.h"
#include "platform/data/SqlParams.h"

#include <QDate>
#include <QTest>

using namespace data;

class TestSqlParams : public QObject
{
    Q_OBJECT

private slots:
    void names_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        // Wraps addRow so that each case fits on one line: the tag names the QTest row, and the
        // names arrive as a brace list that becomes a QStringList.
        auto row = [](const char *tag, const char *sql, QStringList names) {
            QTest::addRow("%s", tag) << QString::fromUtf8(sql) << names;
        };
        row("plain", "select * from t where a = :A and b = :b", {"A", "b"});
        // :X occurs twice but is listed once, and the order follows first appearance, so X comes
        // before y.
        row("repeated once listed", "decode(:X,0,null,:X) + :y", {"X", "y"});
        // A name may begin with a digit, so :1 counts as a parameter.
        row("numeric name", "select f(:1) from dual", {"1"});
        row("quoted text skipped", "where a = ':NOT' and b = :YES", {"YES"});
        row("double quotes skipped", "select 1 \":ALIAS\" from dual where x = :P", {"P"});
        row("line comment skipped", "select 1 -- :NOT\nfrom dual where :P = 1", {"P"});
        row("block comment skipped", "/* Clausula WHERE :NOT */ where :P = 1", {"P"});
        // The :: of a cast is not a parameter, so :P is read while ::text and x::int add nothing,
        // leaving just P.
        row("postgres cast", "select :P::text, x::int from t", {"P"});
        // Colons inside a string literal, such as a time of day, produce no names, so the expected
        // list is empty.
        row("time literal", "select '12:30:00' from dual", {});
        // A doubled single quote keeps the literal open, so :NOT is still quoted text and only P,
        // after the literal ends, is found.
        row("escaped quote", "where a = 'it''s :NOT' and :P", {"P"});
    }
    void names()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(parameterNames(sql), names);
    }

    void positionalKeepsOrderAndRepeats()
    {
        // Every parameter gets the same integer value, and on Sqlite no cast depends on it, so
        // only the rewritten text and the order matter.
        auto valueOf = [](const QString &) { return QVariant(1); };
        const PositionalSql p =
            toPositional(QStringLiteral("values (:A, decode(:B,0,null,:B), ':A')"), Backend::Sqlite, valueOf);
        // Unlike parameterNames, order keeps one entry per occurrence, so B appears twice and
        // values are bound by position; the quoted ':A' stays text.
        QCOMPARE(p.text, QStringLiteral("values (?, decode(?,0,null,?), ':A')"));
        QCOMPARE(p.order, (QStringList{"A", "B", "B"}));
    }

    void postgresTypesDatePlaceholders()
    {
        // The value's type chooses the rewrite: D yields a QDate, T a QDateTime, and any other
        // name yields a string.
        auto valueOf = [](const QString &name) {
            if (name == u"D")
                return QVariant(QDate(2026, 1, 2));
            if (name == u"T")
                return QVariant(QDateTime(QDate(2026, 1, 2), QTime(14, 0)));
            return QVariant(QStringLiteral("x"));
        };
        // On Postgres the placeholder is wrapped in CAST AS DATE or AS TIMESTAMP to match the
        // bound value's type, and a string stays a bare ?. Sqlite never adds casts.
        const QString sql = QStringLiteral("select trunc(:D), trunc(:T), :S");
        QCOMPARE(toPositional(sql, Backend::Postgres, valueOf).text,
                 QStringLiteral("select trunc(CAST(? AS DATE)), trunc(CAST(? AS TIMESTAMP)), ?"));
        QCOMPARE(toPositional(sql, Backend::Sqlite, valueOf).text, QStringLiteral("select trunc(?), trunc(?), ?"));
    }

    // The session's own tables are the connection's temp tables on SQLite.
    void sessionTables_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        auto row = [](const char *tag, const char *sql, const char *sqlite) {
            QTest::addRow("%s", tag) << QString::fromUtf8(sql) << QString::fromUtf8(sqlite);
        };
        // A schema-qualified session table becomes temp.<table>, with its schema name dropped.
        row("staging", "DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO", "DELETE FROM temp.TEMP_EXTRATO_BANCARIO");
        // Matching ignores case, so lower-case schema and table names are mapped too, and each
        // table keeps the case it was written in.
        row("lower case, joined",
            "select 1 from orvik_fin.temp_erro_extrato_bancario e join ORVIK.CLAUSULA_IN c on 1=1",
            "select 1 from temp.temp_erro_extrato_bancario e join temp.CLAUSULA_IN c on 1=1");
        row("hand-off and accounting lists",
            "INSERT INTO ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO SELECT * FROM ORVIK_FIS.INCONSISTENCIA_PENDENTE;"
            "DELETE FROM ORVIK.ORVIK_SESSION",
            "INSERT INTO temp.INCONSISTENCIA_CONTABILIZACAO SELECT * FROM temp.INCONSISTENCIA_PENDENTE;"
            "DELETE FROM temp.ORVIK_SESSION");
        // Only exact table names are mapped: a shared table, and a longer name that merely starts
        // with a session table's name, keep their schema.
        row("shared tables stay", "select * from ORVIK_FIN.EXTRATO_BANCARIO, ORVIK_FIN.TEMP_EXTRATO_BANCARIO_X",
            "select * from ORVIK_FIN.EXTRATO_BANCARIO, ORVIK_FIN.TEMP_EXTRATO_BANCARIO_X");
        // Text inside quotes and comments stays as written, and only the reference after FROM is
        // rewritten.
        row("quoted text and comments stay",
            "select 'ORVIK.CLAUSULA_IN' from ORVIK.CLAUSULA_IN -- ORVIK.CLAUSULA_IN\n/* ORVIK.ORVIK_SESSION */",
            "select 'ORVIK.CLAUSULA_IN' from temp.CLAUSULA_IN -- ORVIK.CLAUSULA_IN\n/* ORVIK.ORVIK_SESSION */");
    }
    void sessionTables()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        QCOMPARE(sessionTablesMapped(sql, Backend::Sqlite), sqlite);
        // Postgres gets the SQL back unchanged.
        QCOMPARE(sessionTablesMapped(sql, Backend::Postgres), sql);
    }

    void driverValues()
    {
        // SQLite receives a date as zero-padded ISO text, so day 5 becomes 05.
        QCOMPARE(toDriverValue(QDate(2026, 12, 5), Backend::Sqlite), QVariant(QStringLiteral("2026-12-05")));
        // A date-time becomes the date, a space, and the time to the second.
        QCOMPARE(toDriverValue(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 9)), Backend::Sqlite),
                 QVariant(QStringLiteral("2026-12-05 14:03:09")));
        // A null date variant stays null on Postgres instead of becoming a value.
        QVERIFY(toDriverValue(QVariant(QMetaType(QMetaType::QDate)), Backend::Postgres).isNull());
        // Values that are not dates pass through unchanged.
        QCOMPARE(toDriverValue(15.5, Backend::Postgres), QVariant(15.5));
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestSqlParams)
#include "tst_sqlparams.moc"
