/*
 * Data-driven checks of ImportaTXT on fixture files under ../data/txt. Accepted files must give
 * the expected staged rows, compared as pipe-joined texts from rowTexts, and the three file
 * totals. Refused files must give an error naming line, field and text, the expected
 * stagingCleared flag and no lines. Both check slots load bytes through readertest::fixture from a
 * path found by QFINDTESTDATA.
 */
#include "ReaderTestSupport.h"
#include "import/TxtReader.h"

#include <QTest>

using namespace import;
using readertest::period;
using readertest::rowTexts;

// ReaderOptions and FileTotals are used as table columns, which QTest only accepts for registered
// metatypes.
Q_DECLARE_METATYPE(import::ReaderOptions)
Q_DECLARE_METATYPE(import::FileTotals)

class TestTxtReader : public QObject
{
    Q_OBJECT

private slots:
    void stagedRows_data();
    void stagedRows();
    void refusals_data();
    void refusals();
};

void TestTxtReader::stagedRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReaderOptions>("options");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<FileTotals>("totals");

    // Category 199 is a debit and 200 a credit; the history keeps its case; a
    // zero document at 75 falls back to 195; year digits 99 are 2099.
    QTest::addRow("categories, history case, documents, year 20YY")
        << "txt/basico.txt" << ReaderOptions{}
        << QStringList{"341|123|4|56789|0|2024-03-01|1999|D|Tarifa Mensal|1234",
                       "341|123|4|56789|0|2024-03-02|2000|C|Deposito em Dinheiro|4567",
                       "341|123|4|56789|0|2099-03-03|50|D|Juros|NULL"}
        << FileTotals{-98765, 2049, 2000};
    // The rows on 10 and 20 May are both kept, while totals 400 and 600 still count the movements
    // outside the period.
    QTest::addRow("period: both ends included, totals from every movement")
        << "txt/periodo.txt" << period(QDate(2024, 5, 10), QDate(2024, 5, 20))
        << QStringList{"341|123|4|56789|0|2024-05-10|200|C|PRIMEIRO|NULL",
                       "341|123|4|56789|0|2024-05-20|300|D|ULTIMO|NULL"}
        << FileTotals{0, 400, 600};
}

void TestTxtReader::stagedRows()
{
    QFETCH(QString, file);
    QFETCH(ReaderOptions, options);
    QFETCH(QStringList, rows);
    QFETCH(FileTotals, totals);

    const ReadResult result =
        ImportaTXT(readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/") + file)), options);
    // Comparing the message first prints the refusal text when a file meant to be accepted is
    // refused.
    QCOMPARE(result.outcome.text, QString());
    QVERIFY(result.ok());
    QCOMPARE(rowTexts(result), rows);
    QCOMPARE(result.totals.saldoInicial, totals.saldoInicial);
    QCOMPARE(result.totals.totalDebito, totals.totalDebito);
    QCOMPARE(result.totals.totalCredito, totals.totalCredito);
}

void TestTxtReader::refusals_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cleared");

    QTest::addRow("blank last line") << "txt/linha_em_branco_no_fim.txt"
                                     << QStringLiteral("Estrutura do arquivo inválida!") << false;
    // The bad category is refused in the first pass, before staging is cleared, so cleared is
    // false.
    QTest::addRow("category is read in the first pass")
        << "txt/categoria_invalida.txt"
        << QStringLiteral("Linha 2, campo categoria (43, 3): \"1A9\" não é um número válido.") << false;
    // The impossible date is refused after staging was cleared, unlike the two first-pass
    // refusals.
    QTest::addRow("29 February of a common year")
        << "txt/data_invalida.txt"
        << QStringLiteral("Linha 2, campo data do lançamento (81, 6): \"29/02/2023\" não é uma data válida.") << true;
}

void TestTxtReader::refusals()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    QFETCH(bool, cleared);

    const ReadResult result =
        ImportaTXT(readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/") + file)), ReaderOptions{});
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Error);
    QCOMPARE(result.outcome.text, message);
    QCOMPARE(result.stagingCleared, cleared);
    // A refusal never leaves staged lines behind.
    QVERIFY(result.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestTxtReader)
#include "tst_txtreader.moc"
