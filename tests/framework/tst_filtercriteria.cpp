// Criteria filter: condition texts by column kind, the filter section, the
// split of a list text and the test statement; the texts then run on the
// real backends.
#include "framework/FilterCriteria.h"
#include "framework/SqlMarkers.h"
#include "platform/data/Query.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace framework;

namespace {

// Drives the pure FilterCriteria functions. conditionLine turns a Criterion and a column kind into
// one WHERE line or an error code. whereSection prefixes the W marker and "WHERE " to the
// condition lines. valueText parses numbers typed the Brazilian way. describeCriteria phrases a
// filter in words. splitForFilter separates the base query from an old filter while keeping the
// ordering. runsOnTheServer then builds a real T_ITEM table in its own database and checks which
// IDs each filter returns.
const QString W = QStringLiteral("/* Clausula WHERE */");
const QString O = QStringLiteral("/* Clausula ORDER BY */");

// Fills Criterion in member order: connector, field, operator, first value and second value. The
// second value defaults to empty and is read only by ENTRE.
Criterion row(const char *conector, const char *campo, const char *operador, const char *v1, const char *v2 = "")
{
    return {QString::fromUtf8(conector), QString::fromUtf8(campo), QString::fromUtf8(operador), QString::fromUtf8(v1),
            QString::fromUtf8(v2)};
}

// Column kinds by test name, so whereSection can be tested without a database.
ColumnKind kindOfTestColumn(const QString &campo)
{
    if (campo == u"DIA")
        return ColumnKind::DateTime;
    if (campo == u"ID" || campo == u"VALOR")
        return ColumnKind::Number;
    return ColumnKind::Text;
}

} // namespace

class TestFilterCriteria : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;

    // Rows chosen so that each server case picks a distinct set of IDs.
    void fillItems();
    // Runs the filter as the dialog does: column names and kinds as the list
    // query reports them (PostgreSQL: lower case), the test statement first.
    QStringList idsFor(QList<Criterion> rows)
    {
        // The three-line base that splitForFilter and filterTestStatement work on.
        const QStringList base{"SELECT * FROM (", "SELECT ID, NOME, VALOR, DIA FROM T_ITEM", ") T"};
        data::Query listQuery(db->connection(), base);
        listQuery.open();
        for (Criterion &r : rows)
            r.CAMPO = listQuery.fieldByName(r.CAMPO).name();
        const auto kindOf = [&](const QString &campo) { return columnKindOf(listQuery.fieldByName(campo).type()); };
        CriterionError error = CriterionError::None;
        const QStringList where = whereSection(rows, kindOf, error);
        // Any criterion error becomes the single entry "error", so a case expecting a refusal
        // could list that.
        if (error != CriterionError::None)
            return {QStringLiteral("error")};
        // The test statement ends in a false condition, so opening it makes the server parse the
        // filter text.
        data::Query test(db->connection(), filterTestStatement(base + where, !rows.isEmpty()));
        test.open(); // throws when the server refuses the text (with OU it may return rows)

        const QString id = listQuery.fieldByName(QStringLiteral("ID")).name();
        // Splitting a statement ordered by ID yields the base text and the ordering block, and the
        // filter goes between them.
        const FilterSplit split = splitForFilter(base + QStringList{O, "ORDER BY " + quotedField(id)});
        listQuery.setSql(split.text + where + split.ordering);
        listQuery.open();
        QStringList ids;
        for (listQuery.first(); !listQuery.eof(); listQuery.next()) {
            ids << listQuery.value(id).toString();
            // More IDs than records means eof never turned true; the loop stops with a marker
            // value instead of running on.
            if (ids.size() > listQuery.recordCount())
                return {QStringLiteral("eof never came")};
        }
        return ids;
    }

private slots:
    void conditionLine_data();
    void conditionLine();
    void operatorsAndConnectors();
    void whereSectionBadRows();
    void numberValues_data();
    void numberValues();
    void description_data();
    void description();
    void splitKeepsOrdering_data();
    void splitKeepsOrdering();
    void messages();
    void runsOnTheServer_data();
    void runsOnTheServer();
};

void TestFilterCriteria::conditionLine_data()
{
    QTest::addColumn<Criterion>("criterion");
    QTest::addColumn<bool>("first");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("error");

    // Kinds and errors travel through the table as int and are cast back in conditionLine.
    const int text = int(ColumnKind::Text), date = int(ColumnKind::DateTime), number = int(ColumnKind::Number);
    const int ok = int(CriterionError::None), badDate = int(CriterionError::InvalidDate),
              badNumber = int(CriterionError::InvalidNumber);

    // clang-format off
    QTest::addRow("INICIADO on text") << row("E", "NOME_BANCO", "INICIADO", "ab") << true << text
        << "  \"NOME_BANCO\" LIKE 'ab%'" << ok;
    // Blanks around the field and the value are trimmed before quoting.
    QTest::addRow("CONTENDO, trimmed") << row("E", " NOME ", "CONTENDO", " ab ") << true << text
        << "  \"NOME\" LIKE '%ab%'" << ok;
    QTest::addRow("FINALIZADO") << row("E", "NOME", "FINALIZADO", "ab") << true << text
        << "  \"NOME\" LIKE '%ab'" << ok;
    QTest::addRow("quote doubled") << row("E", "NOME", "IGUAL", "D'Ávila") << true << text
        << "  \"NOME\" = 'D''Ávila'" << ok;
    // The quote is doubled, so the whole text stays inside one string literal.
    QTest::addRow("quote in a pattern") << row("E", "NOME", "CONTENDO", "'; DROP TABLE X; --") << true << text
        << "  \"NOME\" LIKE '%''; DROP TABLE X; --%'" << ok;
    QTest::addRow("ENTRE on dates") << row("E", "DIA", "ENTRE", "01/01/2024", "31/01/2024") << true << date
        << "  \"DIA\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', 'DD-MM-YYYY')" << ok;
    // "5/3/2024" is padded to "05/03/2024" before it reaches TO_DATE.
    QTest::addRow("date without leading zeros") << row("E", "DIA", "MAIOR IGUAL", "5/3/2024") << true << date
        << "  \"DIA\" >= TO_DATE('05/03/2024', 'DD-MM-YYYY')" << ok;
    // Text items are quoted one by one, with no blank after the commas.
    QTest::addRow("DENTRO on text") << row("E", "SITUACAO", "DENTRO", "A,B") << true << text
        << "  \"SITUACAO\" IN ('A','B')" << ok;
    // Items already quoted are not quoted twice, and blanks around them are removed.
    QTest::addRow("DENTRO, items quoted and spaced") << row("E", "SITUACAO", "DENTRO", "'A' , 'B'") << true << text
        << "  \"SITUACAO\" IN ('A','B')" << ok;
    QTest::addRow("DENTRO on numbers") << row("E", "ID", "DENTRO", "1, 2,3") << true << number
        << "  \"ID\" IN (1,2,3)" << ok;
    // NULO ignores the typed value; the line ends with a trailing blank.
    QTest::addRow("NULO: no value") << row("E", "DIA", "NULO", "ignored") << true << date
        << "  \"DIA\" IS NULL " << ok;
    // The point groups thousands and the comma marks decimals: "-1.234,5" becomes -1234.5.
    QTest::addRow("number as typed in Brazil") << row("E", "VALOR", "MENOR", "-1.234,5") << true << number
        << "  \"VALOR\" < -1234.5" << ok;
    // Later rows put AND or OR before the two spaces.
    QTest::addRow("second row E") << row("E", "ID", "DIFERENTE", "3") << false << number
        << "AND  \"ID\" <> 3" << ok;
    QTest::addRow("second row OU") << row("OU", "ID", "MAIOR", "3") << false << number
        << "OR  \"ID\" > 3" << ok;
    QTest::addRow("connector ignored on the first row") << row("OU", "ID", "MENOR IGUAL", "3") << true << number
        << "  \"ID\" <= 3" << ok;
    // A date that does not exist is refused with an empty line.
    QTest::addRow("invalid date") << row("E", "DIA", "IGUAL", "31/02/2024") << true << date << "" << badDate;
    // A pattern operator on a date column is reported as a bad date.
    QTest::addRow("LIKE on a date") << row("E", "DIA", "INICIADO", "01/01/2024") << true << date << "" << badDate;
    QTest::addRow("ENTRE, second date invalid") << row("E", "DIA", "ENTRE", "01/01/2024", "") << true << date
        << "" << badDate;
    // A group after a point must have three digits, so "12.5" is refused.
    QTest::addRow("a point is not the decimal mark") << row("E", "VALOR", "IGUAL", "12.5") << true << number
        << "" << badNumber;
    QTest::addRow("LIKE on a number") << row("E", "ID", "CONTENDO", "1") << true << number << ""
        << int(CriterionError::PatternOnNumber);
    QTest::addRow("text in a number list") << row("E", "ID", "DENTRO", "1,x") << true << number << "" << badNumber;
    QTest::addRow("unknown operator") << row("E", "ID", "PARECIDO", "1") << true << number << ""
        << int(CriterionError::UnknownOperator);
    // clang-format on
}

void TestFilterCriteria::conditionLine()
{
    QFETCH(Criterion, criterion);
    QFETCH(bool, first);
    QFETCH(int, kind);
    QFETCH(QString, expected);
    QFETCH(int, error);

    CriterionError got = CriterionError::None;
    QCOMPARE(framework::conditionLine(criterion, first, static_cast<ColumnKind>(kind), got), expected);
    QCOMPARE(int(got), error);
}

void TestFilterCriteria::operatorsAndConnectors()
{
    // Twelve operators, listed in alphabetical order, each with a non-empty SQL operator.
    QCOMPARE(filterOperators().size(), 12);
    QStringList sorted = filterOperators();
    sorted.sort();
    QCOMPARE(filterOperators(), sorted);
    for (const QString &op : filterOperators())
        QVERIFY2(!sqlOperator(op).isEmpty(), qPrintable(op));

    // A fresh criterion defaults to the connector E and the operator IGUAL.
    const Criterion fresh;
    QCOMPARE(fresh.CONECTOR, QStringLiteral("E"));
    QCOMPARE(fresh.OPERADOR, QStringLiteral("IGUAL"));

    CriterionError error = CriterionError::None;
    const QStringList where =
        whereSection({row("E", "ID", "IGUAL", "1"), row("E", "NOME", "IGUAL", "b"), row("OU", "ID", "IGUAL", "3")},
                     kindOfTestColumn, error);
    // The first row carries no connector, and each later row begins with its own.
    QCOMPARE(where, (QStringList{W, "WHERE ", "  \"ID\" = 1", "AND  \"NOME\" = 'b'", "OR  \"ID\" = 3"}));
    // No rows give no section at all, not even the W marker.
    QCOMPARE(whereSection({}, kindOfTestColumn, error), QStringList());
}

// A number value as a Brazilian clerk types it: "." groups thousands, ","
// marks the decimals; what reads neither way is refused, never guessed.
void TestFilterCriteria::numberValues_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // empty: refused

    // clang-format off
    QTest::addRow("grouped with decimals") << "1.000,00" << "1000.00";
    QTest::addRow("decimal comma") << "1000,00" << "1000.00";
    // Text without a comma has no decimal part, so nothing is added.
    QTest::addRow("whole") << "1000" << "1000";
    QTest::addRow("grouped whole") << "1.000" << "1000";
    // Every group after the first point has exactly three digits.
    QTest::addRow("millions") << "12.345.678,9" << "12345678.9";
    QTest::addRow("negative") << "-1.234,56" << "-1234.56";
    QTest::addRow("decimals only") << ",5" << "0.5";
    QTest::addRow("leading zeros") << "007" << "7";
    // The minus sign is dropped from zero, but the typed decimals are kept.
    QTest::addRow("minus zero") << "-0,00" << "0.00";
    QTest::addRow("blanks around") << " 1.000,5 " << "1000.5";
    QTest::addRow("a point as decimal mark") << "12.5" << "";
    // "1.00" has a group of two after the point and is refused, not read as a decimal.
    QTest::addRow("group of two") << "1.00" << "";
    QTest::addRow("English grouping") << "1,000.00" << "";
    QTest::addRow("two decimal commas") << "1,0,0" << "";
    QTest::addRow("a blank inside") << "1 000" << "";
    QTest::addRow("a letter") << "10x" << "";
    QTest::addRow("a sign alone") << "-" << "";
    QTest::addRow("empty") << "" << "";
    // clang-format on
}

void TestFilterCriteria::numberValues()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    CriterionError error = CriterionError::None;
    QCOMPARE(valueText(typed, ColumnKind::Number, error), written);
    // The error is InvalidNumber exactly when the text is refused, and None otherwise.
    QCOMPARE(error, written.isEmpty() ? CriterionError::InvalidNumber : CriterionError::None);
}

// What a filter says, by captions, with each operator's phrase and the
// connectors in words.
void TestFilterCriteria::description_data()
{
    QTest::addColumn<QList<Criterion>>("rows");
    QTest::addColumn<QString>("said");

    // clang-format off
    QTest::addRow("one row") << QList<Criterion>{row("E", "VALOR", "MAIOR", " 1.000,00 ")}
        << "Valor maior que 1.000,00";
    // The first row's OU is not spoken; the later E and OU read as "e" and "ou". Fields without a
    // caption appear under their own name.
    QTest::addRow("connectors") << QList<Criterion>{row("OU", "VALOR", "MENOR IGUAL", "5"),
                                                    row("E", "NOME", "CONTENDO", "ab"),
                                                    row("OU", "DIA", "NULO", "x")}
        << "Valor menor ou igual a 5 e Nome contém ab ou DIA vazio";
    QTest::addRow("ENTRE and DENTRO") << QList<Criterion>{row("E", "DIA", "ENTRE", "01/01/2024", "31/01/2024"),
                                                          row("E", "ID", "DENTRO", "1,2")}
        << "DIA entre 01/01/2024 e 31/01/2024 e ID em (1,2)";
    QTest::addRow("the other phrases") << QList<Criterion>{row("E", "NOME", "INICIADO", "a"),
                                                           row("E", "NOME", "FINALIZADO", "b"),
                                                           row("E", "ID", "DIFERENTE", "3"),
                                                           row("E", "ID", "IGUAL", "4"),
                                                           row("E", "ID", "MAIOR IGUAL", "5"),
                                                           row("E", "ID", "MENOR", "6")}
        << "Nome começa com a e Nome termina com b e ID diferente de 3 e ID igual a 4 e ID maior ou igual a 5 "
           "e ID menor que 6";
    // clang-format on
}

void TestFilterCriteria::description()
{
    QFETCH(QList<Criterion>, rows);
    const auto captionOf = [](const QString &campo) {
        if (campo == u"VALOR")
            return QStringLiteral("Valor");
        if (campo == u"NOME")
            return QStringLiteral("Nome");
        return QString(); // the name stands in
    };
    // QTEST compares the result with the row's "said" column.
    QTEST(describeCriteria(rows, captionOf), "said");
}

void TestFilterCriteria::whereSectionBadRows()
{
    CriterionError error = CriterionError::None;
    // One bad row empties the whole section, even when other rows are valid.
    const QStringList where =
        whereSection({row("E", "ID", "IGUAL", "1"), row("E", "DIA", "IGUAL", "ontem"), row("E", "VALOR", "IGUAL", "x")},
                     kindOfTestColumn, error);
    QCOMPARE(where, QStringList());
    QCOMPARE(error, CriterionError::InvalidDate);

    // A bad number does not hide a bad date in a later row; alone it fails
    // the whole section.
    QCOMPARE(
        whereSection({row("E", "VALOR", "IGUAL", "x"), row("E", "DIA", "IGUAL", "ontem")}, kindOfTestColumn, error),
        QStringList());
    // The bad date is reported even though the bad number comes first.
    QCOMPARE(error, CriterionError::InvalidDate);
    QCOMPARE(whereSection({row("E", "VALOR", "IGUAL", "x"), row("E", "NOME", "IGUAL", "b")}, kindOfTestColumn, error),
             QStringList());
    QCOMPARE(error, CriterionError::InvalidNumber);
}

void TestFilterCriteria::splitKeepsOrdering_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QStringList>("ordering");

    const QStringList base{"SELECT * FROM (", "SELECT A FROM T", ")"};
    QTest::addRow("no markers") << base << base << QStringList();
    // An old WHERE block is dropped from the text, and with no O marker there is no ordering to
    // keep.
    QTest::addRow("old filter goes") << base + QStringList{W, "WHERE ", "  \"A\" = 1"} << base << QStringList();
    QTest::addRow("ordering kept apart") << base + QStringList{W, "WHERE ", "  \"A\" = 1", O, "ORDER BY \"A\""} << base
                                         << QStringList{O, "ORDER BY \"A\""};
    QTest::addRow("title click without filter")
        << base + QStringList{W, O, "ORDER BY \"A\" DESC"} << base << QStringList{O, "ORDER BY \"A\" DESC"};
    // Marker text that shares the first line with the select is not taken as a marker.
    QTest::addRow("markers on line 0 are not markers")
        << QStringList{"/* Clausula WHERE */ SELECT A FROM T"} << QStringList{"/* Clausula WHERE */ SELECT A FROM T"}
        << QStringList();
}

void TestFilterCriteria::splitKeepsOrdering()
{
    QFETCH(QStringList, sql);
    QFETCH(QStringList, text);
    QFETCH(QStringList, ordering);
    const FilterSplit split = splitForFilter(sql);
    QCOMPARE(split.text, text);
    QCOMPARE(split.ordering, ordering);

    // A title click after the new filter keeps the filter lines.
    const QStringList filtered = split.text + QStringList{W, "WHERE ", "  \"A\" = 2"} + split.ordering;
    // The title click must leave the text, W, WHERE and condition lines as they were, and add no
    // second W.
    const QStringList clicked = orderedByTitle(filtered, QStringLiteral("A"), TitleOrdering::List);
    QCOMPARE(clicked.mid(0, split.text.size() + 3), filtered.mid(0, split.text.size() + 3));
    QCOMPARE(clicked.count(W), 1);
}

void TestFilterCriteria::messages()
{
    QCOMPARE(invalidDateMessage(), QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"));
    QCOMPARE(criteriaErrorMessage(), QStringLiteral("Erro no Critério de Seleção!"));
    // With filter rows present the false condition joins with AND; without rows it starts its own
    // WHERE.
    QCOMPARE(filterTestStatement({"SELECT 1"}, true), (QStringList{"SELECT 1", "AND 1 = 0"}));
    QCOMPARE(filterTestStatement({"SELECT 1"}, false), (QStringList{"SELECT 1", "WHERE 1 = 0"}));
}

void TestFilterCriteria::runsOnTheServer_data()
{
    QTest::addColumn<QList<Criterion>>("rows");
    QTest::addColumn<QStringList>("ids");

    // Item data: ID 1 value 5, day 2024-01-01; ID 2 value 20, day 2024-01-31; ID 3 "Conta A" 30,
    // day 2024-02-01; ID 4 "Conta B" 40, no day.
    QTest::addRow("no rows: everything") << QList<Criterion>{} << QStringList{"1", "2", "3", "4"};
    // SQL gives AND precedence over OR: VALOR > 10 AND name LIKE 'Con%' selects 3 and 4, and OR ID
    // = 1 adds 1.
    QTest::addRow("E then OU: (A AND B) OR C")
        << QList<Criterion>{row("E", "VALOR", "MAIOR", "10"), row("E", "NOME", "INICIADO", "Con"),
                            row("OU", "ID", "IGUAL", "1")}
        << QStringList{"1", "3", "4"};
    // ID = 1 OR (VALOR > 10 AND name LIKE '%B') gives 1 and 4.
    QTest::addRow("OU then E: A OR (B AND C)")
        << QList<Criterion>{row("E", "ID", "IGUAL", "1"), row("OU", "VALOR", "MAIOR", "10"),
                            row("E", "NOME", "FINALIZADO", "B")}
        << QStringList{"1", "4"};
    QTest::addRow("single quote filters for itself")
        << QList<Criterion>{row("E", "NOME", "CONTENDO", "D'Á")} << QStringList{"2"};
    // BETWEEN includes both ends, so the items dated on the 1st and the 31st are both kept.
    QTest::addRow("ENTRE on dates") << QList<Criterion>{row("E", "DIA", "ENTRE", "01/01/2024", "31/01/2024")}
                                    << QStringList{"1", "2"};
    // Quoted and unquoted items in one list both match.
    QTest::addRow("DENTRO on text") << QList<Criterion>{row("E", "NOME", "DENTRO", "Conta A,'Conta B'")}
                                    << QStringList{"3", "4"};
    QTest::addRow("DENTRO on numbers") << QList<Criterion>{row("E", "ID", "DENTRO", "2,4")} << QStringList{"2", "4"};
    // Only item 4 has no date.
    QTest::addRow("NULO") << QList<Criterion>{row("E", "DIA", "NULO", "")} << QStringList{"4"};
}

void TestFilterCriteria::runsOnTheServer()
{
    QFETCH(QList<Criterion>, rows);
    QFETCH(QStringList, ids);

    // The database is created here, not in init, so only this slot needs a server.
    db = std::make_unique<testsupport::TestDatabase>();
    ORVIK_REQUIRE_DATABASE(*db);
    // A server error fails the row with the server's own text instead of escaping the test.
    try {
        fillItems();
        QCOMPARE(idsFor(rows), ids);
    } catch (const data::DatabaseError &e) {
        QFAIL(qPrintable(e.nativeText()));
    }
    db.reset();
}

void TestFilterCriteria::fillItems()
{
    data::Connection c = db->connection();
    c.execute(QStringLiteral("CREATE TABLE T_ITEM (ID INTEGER, NOME VARCHAR(20), VALOR NUMERIC(15,2), DIA DATE)"));
    const QString insert =
        QStringLiteral("INSERT INTO T_ITEM (ID, NOME, VALOR, DIA) VALUES (:ID, :NOME, :VALOR, :DIA)");
    c.execute(insert, {{"ID", 1}, {"NOME", "Banco"}, {"VALOR", 5}, {"DIA", QDate(2024, 1, 1)}});
    c.execute(insert, {{"ID", 2}, {"NOME", "D'Ávila"}, {"VALOR", 20}, {"DIA", QDate(2024, 1, 31)}});
    c.execute(insert, {{"ID", 3}, {"NOME", "Conta A"}, {"VALOR", 30}, {"DIA", QDate(2024, 2, 1)}});
    // An invalid QVariant writes NULL to DIA for the NULO case.
    c.execute(insert, {{"ID", 4}, {"NOME", "Conta B"}, {"VALOR", 40}, {"DIA", QVariant()}});
}

QTEST_MAIN(TestFilterCriteria)
#include "tst_filtercriteria.moc"
