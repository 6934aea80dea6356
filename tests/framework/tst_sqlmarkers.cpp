/*
 * Table-driven Qt tests for the SQL marker helpers. markerLine should give the index of the line
 * holding the WHERE or ORDER BY marker comment. quotedField should quote a field name.
 * orderedByTitle should rewrite a query's line list after a title click, under each TitleOrdering
 * variant. Each _data method builds rows that its paired test fetches and compares, and the last
 * test chains three rewrites to check that ordering blocks never stack up.
 */
#include "framework/SqlMarkers.h"

#include <QTest>

using framework::orderedByTitle;
using framework::TitleOrdering;

namespace {

// W and O are the exact marker lines that the expected outputs of the rewrite contain, so rows can
// be built by appending them to the bare query.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

// Converts UTF-8 literals into a QStringList so rows can be written as brace lists; an empty list
// gives an empty QStringList.
QStringList lines(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *l : list)
        result << QString::fromUtf8(l);
    return result;
}

} // namespace

class TestSqlMarkers : public QObject
{
    Q_OBJECT

private slots:
    void markerLine_data();
    void markerLine();
    void quotedField_data();
    void quotedField();
    void titleClick_data();
    void titleClick();
    void repeatedClicksKeepOneOrderingBlock();
};

void TestSqlMarkers::markerLine_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<int>("where");
    QTest::addColumn<int>("order");

    // A missing marker is reported as -1 for both kinds.
    QTest::addRow("none") << lines({"SELECT * FROM (", "SELECT 1 FROM DUAL", ")"}) << -1 << -1;
    QTest::addRow("both") << lines({"SELECT * FROM (", "x", ")", "/* Clausula WHERE */", "WHERE 1=1",
                                    "/* Clausula ORDER BY */", "ORDER BY 1"})
                          << 3 << 5;
    QTest::addRow("last line wins") << lines(
                                           {"SELECT", "/* Clausula WHERE */", "AND 1 = 1", "x /* Clausula WHERE */ y"})
                                    << 3 << -1;
    // A marker found only at index 0 is reported as -1, so the first line never counts as a marker
    // line.
    QTest::addRow("only on line 0 counts as absent") << lines({"/* Clausula WHERE */ SELECT", "FROM DUAL"}) << -1 << -1;
    // Lowercase marker text does not match.
    QTest::addRow("case-sensitive") << lines({"SELECT", "/* clausula where */"}) << -1 << -1;
}

void TestSqlMarkers::markerLine()
{
    QFETCH(QStringList, sql);
    QFETCH(int, where);
    QFETCH(int, order);
    QCOMPARE(framework::markerLine(sql, framework::whereMarker()), where);
    QCOMPARE(framework::markerLine(sql, framework::orderByMarker()), order);
}

void TestSqlMarkers::quotedField_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    QTest::addRow("plain") << "DATA_MOVIMENTO"
                           << "\"DATA_MOVIMENTO\"";
    QTest::addRow("alias with blank") << "Número Conta"
                                      << "\"Número Conta\"";
    // An inner double quote is doubled, so A"B becomes "A""B".
    QTest::addRow("inner quote doubled") << "A\"B"
                                         << "\"A\"\"B\"";
}

void TestSqlMarkers::quotedField()
{
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(framework::quotedField(name), quoted);
}

void TestSqlMarkers::titleClick_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");

    const QStringList bare = lines({"SELECT * FROM (", "SELECT A, B FROM T", ")"});
    // The variant column is an int, so the enum is stored as int here and cast back in titleClick.
    const auto v = [](TitleOrdering t) { return static_cast<int>(t); };

    // With no markers, W, O and the ORDER BY line are appended after the untouched query; List
    // with ascending false adds no ASC or DESC.
    QTest::addRow("list, no markers: WHERE, ORDER BY marker and line appended")
        << bare << v(TitleOrdering::List) << false << bare + QStringList{W, O, "ORDER BY \"A\""};
    // An existing filter block between W and O is kept as is, and only the line after O is
    // replaced.
    QTest::addRow("list, filter present: filter kept, no second WHERE")
        << bare + QStringList{W, "WHERE ", "  \"A\" = 1", O, "ORDER BY \"B\""} << v(TitleOrdering::List) << false
        << bare + QStringList{W, "WHERE ", "  \"A\" = 1", O, "ORDER BY \"A\""};
    QTest::addRow("consult, no markers") << bare << v(TitleOrdering::Consult) << false
                                         << bare + QStringList{W, O, "ORDER BY \"A\""};
    // With W present but no O, Consult appends a full W, O, ORDER BY block after the existing W.
    QTest::addRow("consult, WHERE marker but no ORDER BY: a second WHERE marker")
        << bare + QStringList{W} << v(TitleOrdering::Consult) << false << bare + QStringList{W, W, O, "ORDER BY \"A\""};
    QTest::addRow("consult, both markers: only the ordering replaced")
        << bare + QStringList{W, O, "ORDER BY \"B\""} << v(TitleOrdering::Consult) << false
        << bare + QStringList{W, O, "ORDER BY \"A\""};
    // Toggling flips the shown direction: ascending true yields DESC, and an unsorted column
    // yields ASC.
    QTest::addRow("toggling, shown ascending: DESC")
        << bare + QStringList{W, O, "ORDER BY \"A\" ASC"} << v(TitleOrdering::Toggling) << true
        << bare + QStringList{W, O, "ORDER BY \"A\" DESC"};
    QTest::addRow("toggling, not sorted: ASC")
        << bare << v(TitleOrdering::Toggling) << false << bare + QStringList{W, O, "ORDER BY \"A\" ASC"};
    QTest::addRow("ordering marker on line 0 is not a marker")
        << lines({"/* Clausula ORDER BY */ SELECT A FROM T"}) << v(TitleOrdering::Consult) << false
        << lines({"/* Clausula ORDER BY */ SELECT A FROM T"}) + QStringList{W, O, "ORDER BY \"A\""};
}

void TestSqlMarkers::titleClick()
{
    QFETCH(QStringList, sql);
    QFETCH(int, variant);
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);
    QCOMPARE(orderedByTitle(sql, QStringLiteral("A"), static_cast<TitleOrdering>(variant), ascending), expected);
}

// Clicks A, A again as ascending, then B, for every variant. Each run must end with one W and one
// O, the first three lines unchanged, and O just before the final ORDER BY line. startsWith is
// used because Toggling adds ASC or DESC.
void TestSqlMarkers::repeatedClicksKeepOneOrderingBlock()
{
    const QStringList bare = lines({"SELECT * FROM (", "SELECT A, B FROM T", ")"});
    for (auto variant : {TitleOrdering::Consult, TitleOrdering::List, TitleOrdering::Toggling}) {
        // Called without the ascending argument, so orderedByTitle supplies a default for it.
        QStringList sql = orderedByTitle(bare, QStringLiteral("A"), variant);
        sql = orderedByTitle(sql, QStringLiteral("A"), variant, true);
        sql = orderedByTitle(sql, QStringLiteral("B"), variant);
        QCOMPARE(sql.count(O), 1);
        QCOMPARE(sql.count(W), 1);
        QCOMPARE(sql.mid(0, 3), bare);
        QCOMPARE(sql.at(sql.size() - 2), O);
        QVERIFY(sql.last().startsWith(QStringLiteral("ORDER BY \"B\"")));
    }
}

QTEST_GUILESS_MAIN(TestSqlMarkers)
#include "tst_sqlmarkers.moc"
