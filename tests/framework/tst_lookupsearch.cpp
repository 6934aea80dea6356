// Lookup search texts: the wrapped statement, the search condition by
// column type and case mode (the typed text only ever in the bound value),
// the search section rewrite, and the first variant's title-click split.
#include "framework/LookupSearch.h"
#include "framework/SqlMarkers.h"

#include <QDate>
#include <QTest>

using namespace framework;

namespace {
// W and O are the two marker lines that every wrapped lookup statement ends with; the tests below
// compare whole line lists against them, so they must match the text the library writes.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");
} // namespace

class TestLookupSearch : public QObject
{
    Q_OBJECT

private slots:
    // The caller's lines go in unchanged between "SELECT * FROM (" and ") T", followed by the
    // WHERE marker and then the ORDER BY marker. With an order column the last line instead orders
    // by that name trimmed and double-quoted, so " Nome " gives ORDER BY "Nome".
    void statementHasBothMarkers()
    {
        const QStringList caller{"SELECT NUMERO_CONTA \"Número Conta\"", "FROM ORVIK_FIN.CONTA_CORRENTE"};
        QCOMPARE(lookupStatement(caller), (QStringList{"SELECT * FROM (", caller[0], caller[1], ") T", W, O}));
        QCOMPARE(lookupStatement(caller, QStringLiteral(" Nome ")).last(), QStringLiteral("ORDER BY \"Nome\""));
    }

    // Each row gives a column type, a case mode, the operator as picked and the typed text, and
    // expects the WHERE line, which always ends in :WordSearch, plus the bound value. Contendo
    // puts % on both sides, Iniciado after and Finalizado before.
    void condition_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariant>("value");

        const int text = int(data::FieldType::String), integer = int(data::FieldType::Integer),
                  date = int(data::FieldType::Date);
        const int upper = int(CaseMode::Maiuscula), lower = int(CaseMode::Minuscula), same = int(CaseMode::Identico);
        const QString p = QStringLiteral(":WordSearch");
        // clang-format off
        QTest::addRow("Contendo, upper case") << text << upper << "Contendo" << "conta"
            << QString(QStringLiteral("WHERE Upper(\"Nome\") LIKE ") + p) << QVariant(QStringLiteral("%CONTA%"));
        // Blanks are trimmed before the case change: "  ABC " becomes "abc" and then "abc%".
        QTest::addRow("Iniciado, lower case, trimmed") << text << lower << "Iniciado" << "  ABC "
            << QString(QStringLiteral("WHERE Lower(\"Nome\") LIKE ") + p) << QVariant(QStringLiteral("abc%"));
        QTest::addRow("Finalizado, as typed") << text << same << "Finalizado" << "Ab"
            << QString(QStringLiteral("WHERE \"Nome\" LIKE ") + p) << QVariant(QStringLiteral("%Ab"));
        // The apostrophe is not doubled, because the typed text never reaches the SQL, only the
        // bound value.
        QTest::addRow("quote stays in the value") << text << upper << "Contendo" << "d'ávila"
            << QString(QStringLiteral("WHERE Upper(\"Nome\") LIKE ") + p) << QVariant(QStringLiteral("%D'ÁVILA%"));
        QTest::addRow("comparison on text") << text << upper << ">=" << "m"
            << QString(QStringLiteral("WHERE Upper(\"Nome\") >= ") + p) << QVariant(QStringLiteral("M"));
        // A comparison operator on an integer column leaves the column uncast and binds the text
        // converted to qlonglong, so "12" becomes 12.
        QTest::addRow("number compared as number") << integer << upper << "<" << "12"
            << QString(QStringLiteral("WHERE \"Nome\" < ") + p) << QVariant(qlonglong(12));
        // A pattern on an integer column casts the column to VARCHAR(60) so LIKE can work on text,
        // and the bound value stays a string.
        QTest::addRow("number with a pattern") << integer << upper << "Iniciado" << "12"
            << QString(QStringLiteral("WHERE CAST(\"Nome\" AS VARCHAR(60)) LIKE ") + p) << QVariant(QStringLiteral("12%"));
        // Text that is not a number falls back to the cast column and an upper-cased string, so
        // "x1" is bound as "X1".
        QTest::addRow("number against text") << integer << upper << "=" << "x1"
            << QString(QStringLiteral("WHERE CAST(\"Nome\" AS VARCHAR(60)) = ") + p) << QVariant(QStringLiteral("X1"));
        // Day/month/year text parses to a real date: "05/03/2024" is bound as 5 March 2024.
        QTest::addRow("date compared as date") << date << upper << "=" << "05/03/2024"
            << QString(QStringLiteral("WHERE \"Nome\" = ") + p) << QVariant(QDate(2024, 3, 5));
        // A pattern on a date column formats the column as DD/MM/YYYY, so a fragment such as
        // "/2024" matches the displayed form.
        QTest::addRow("date with a pattern") << date << upper << "Finalizado" << "/2024"
            << QString(QStringLiteral("WHERE TO_CHAR(\"Nome\", 'DD/MM/YYYY') LIKE ") + p) << QVariant(QStringLiteral("%/2024"));
        // clang-format on
    }

    void condition()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QString, op);
        QFETCH(QString, typed);
        // The column name is fixed to Nome, and type and mode travel through the data table as int
        // and are cast back here.
        const LookupCondition c =
            lookupCondition(QStringLiteral("Nome"), data::FieldType(type), CaseMode(mode), op, typed);
        QTEST(c.whereLine, "line");
        QTEST(c.value, "value");
    }

    void quotedColumnName()
    {
        const LookupCondition c = lookupCondition(QStringLiteral("a\"b"), data::FieldType::String, CaseMode::Identico,
                                                  QStringLiteral("="), QStringLiteral("x"));
        // A double quote inside the name is doubled inside the quoted identifier.
        QCOMPARE(c.whereLine, QStringLiteral("WHERE \"a\"\"b\" = :WordSearch"));
    }

    void searchReplacesOnlyTheSearchSection()
    {
        const QStringList base = lookupStatement({QStringLiteral("SELECT 1 A")});
        const QStringList ordered = base + QStringList{"ORDER BY \"A\""};
        // The condition goes between the two markers, and everything after the ORDER BY marker is
        // kept.
        const QStringList once = withLookupCondition(ordered, QStringLiteral("WHERE 1"));
        QCOMPARE(once, (QStringList{"SELECT * FROM (", "SELECT 1 A", ") T", W, "WHERE 1", O, "ORDER BY \"A\""}));
        // A second condition replaces the first one rather than adding to it.
        QCOMPARE(withLookupCondition(once, QStringLiteral("WHERE 2")),
                 (QStringList{"SELECT * FROM (", "SELECT 1 A", ") T", W, "WHERE 2", O, "ORDER BY \"A\""}));
    }

    void splitTitleClick_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // Each click appends a lowercase order by clause on the quoted field, with a direction
        // comment. ASC on the same field turns into DESC, DESC turns back into ASC, and another
        // field starts again at ASC. An existing ORDER BY is found whatever its case.
        const QString cond = QStringLiteral("select * from t where nome like :WordSearch");
        // clang-format off
        QTest::addRow("first click ascending") << cond << "NOME"
            << "select * from t where nome like :WordSearch order by \"NOME\" ASC /* ORDER ASC */";
        QTest::addRow("second click descending") << QString(cond + QStringLiteral(" order by \"NOME\" ASC /* ORDER ASC */")) << "NOME"
            << "select * from t where nome like :WordSearch order by \"NOME\" DESC /* ORDER DESC */";
        QTest::addRow("third click ascending again") << QString(cond + QStringLiteral(" order by \"NOME\" DESC /* ORDER DESC */")) << "NOME"
            << "select * from t where nome like :WordSearch order by \"NOME\" ASC /* ORDER ASC */";
        QTest::addRow("another column") << QString(cond + QStringLiteral(" order by \"NOME\" ASC /* ORDER ASC */")) << "ID"
            << "select * from t where nome like :WordSearch order by \"ID\" ASC /* ORDER ASC */";
        QTest::addRow("no condition, upper-case keywords") << "SELECT * FROM T ORDER BY ID" << "NOME"
            << "SELECT * FROM T order by \"NOME\" ASC /* ORDER ASC */";
        // An order by on exactly the quoted name, with no direction comment, is removed and
        // nothing is added.
        QTest::addRow("ordering exactly the quoted name") << "select * from t order by \"NOME\"" << "NOME"
            << "select * from t";
        // clang-format on
    }

    void splitTitleClick()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QTEST(splitOrderedByTitle(sql, field), "expected");
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestLookupSearch)
#include "tst_lookupsearch.moc"
