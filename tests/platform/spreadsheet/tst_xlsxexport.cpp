// A query written to an xlsx file and read back: the header row of display
// labels, numbers, whole numbers, dates and date-times as typed cells,
// nulls as empty cells, an empty query as the header alone, one more sheet
// per export, and a failed export that leaves the old file alone.
#include "platform/data/Query.h"
#include "platform/spreadsheet/XlsxExport.h"
#include "support/TestDatabase.h"
#include "support/XlsxContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using spreadsheet::XlsxWorkbook;
using testsupport::readXlsx;
using testsupport::XlsxContents;

namespace {

// Days since the spreadsheet's day zero.
QString serial(const QDate &date)
{
    // Days are counted from 1899-12-30. For example, 1900-01-01 gives 2, and 2024-01-05 gives the
    // serial that the D2 and E2 expectations are built on.
    return QString::number(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

// Each test gets a new database and a new temporary folder from init, and cleanup releases them
// again.
class TestXlsxExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The exported files are written here. The folder is replaced in init, so it starts empty in
    // every test, and failureKeepsTheOldFile relies on that when it lists the folder.
    std::unique_ptr<QTemporaryDir> folder;

    // Builds and opens a query over T_EXP. Each field definition sets the display label that
    // becomes the header cell, and VALOR also gets a display format.
    std::unique_ptr<data::Query> query(const QString &condition = {})
    {
        // The condition is joined straight onto "FROM T_EXP", so it must begin with a space, as "
        // WHERE 1 = 0" does; ORDER BY ID keeps row 1 above row 2 in the sheet.
        auto q = std::make_unique<data::Query>(
            db->connection(), QStringList{QStringLiteral("SELECT ID, NOME, VALOR, DIA, MOMENTO FROM T_EXP") + condition,
                                          QStringLiteral("ORDER BY ID")});
        // Captures q by reference, so each call adds one field definition to the query before
        // open.
        const auto define = [&q](const char *name, data::FieldType type, const QString &label,
                                 const QString &format = {}) {
            data::FieldDef def(QString::fromLatin1(name), type);
            def.displayLabel = label;
            // Only VALOR gets a format here, yet the test expects date formats on DIA and MOMENTO,
            // so those come from the field types.
            def.displayFormat = format;
            q->defineField(def);
        };
        define("ID", data::FieldType::Integer, QStringLiteral("Código"));
        define("NOME", data::FieldType::String, QStringLiteral("Nome"));
        define("VALOR", data::FieldType::Float, QStringLiteral("Valor"), QStringLiteral("###,###,##0.00"));
        define("DIA", data::FieldType::Date, QStringLiteral("Data"));
        define("MOMENTO", data::FieldType::DateTime, QStringLiteral("Criação"));
        // Opened only after every field is defined, so the definitions apply to the rows read.
        q->open();
        return q;
    }

    // Needs the folder made in init, so it works only inside a test.
    QString path(const QString &name) const { return folder->filePath(name); }

private slots:
    // Runs before every test and creates two rows: one with every column filled, and one with
    // NOME, DIA and MOMENTO left null.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>();
        ORVIK_REQUIRE_DATABASE(*db);
        folder = std::make_unique<QTemporaryDir>();
        data::Connection c = db->connection();
        // VALOR is NUMERIC(15,2) in the table but is defined as Float in the query, and the export
        // writes it as a number cell.
        c.execute(QStringLiteral("CREATE TABLE T_EXP (ID INTEGER, NOME VARCHAR(40), VALOR NUMERIC(15,2), "
                                 "DIA DATE, MOMENTO TIMESTAMP)"));
        // The name holds &, double quotes and angle brackets, all of which must be escaped in the
        // sheet's XML, and it has to come back unchanged as a string cell.
        c.execute(QStringLiteral("INSERT INTO T_EXP (ID, NOME, VALOR, DIA, MOMENTO) "
                                 "VALUES (1, :NOME, 1234.5, :DIA, :MOMENTO)"),
                  {{QStringLiteral("NOME"), QStringLiteral("Tarifa & \"juros\" <mês>")},
                   {QStringLiteral("DIA"), QDate(2024, 1, 5)},
                   {QStringLiteral("MOMENTO"), QDateTime(QDate(2024, 1, 5), QTime(13, 30))}});
        // Row 2 supplies the null cells and a negative number for the later checks.
        c.execute(QStringLiteral("INSERT INTO T_EXP (ID, NOME, VALOR, DIA, MOMENTO) VALUES (2, NULL, -7, NULL, NULL)"));
    }
    void cleanup()
    {
        // The folder goes first, then the database; init builds both again for the next test.
        folder.reset();
        db.reset();
    }

    void typedCells()
    {
        const auto q = query();
        // Moves to the first row, so the check after write shows whether the export put the
        // position back.
        q->setRow(1);
        XlsxWorkbook book;
        // The first name is used for the first sheet; the %1 pattern names the later sheets,
        // giving Planilha2, Planilha3 and so on.
        book.setSheetNames(QStringLiteral("Relatório"), QStringLiteral("Planilha%1"));
        book.write(*q, path(QStringLiteral("saida.xlsx")));
        QCOMPARE(q->row(), 1); // the query stays where it was

        const XlsxContents x = readXlsx(path(QStringLiteral("saida.xlsx")));
        // Any read problem shows up in x.error, which is printed if the check fails.
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.sheetNames.first(), QStringLiteral("Relatório"));

        const QStringList header{"Código", "Nome", "Valor", "Data", "Criação"};
        QCOMPARE(x.row(1).size(), header.size());
        for (int c = 0; c < header.size(); ++c) {
            // Builds A1 to E1 by adding the column index to 'A'; for example, c = 2 gives C1.
            const QString ref = QString(QChar(u'A' + c)) + u'1';
            // Header cells must not be numeric, even when the column below them holds numbers.
            QVERIFY2(x.cells.value(ref).type != u"n", qPrintable(ref));
            QCOMPARE(x.cells.value(ref).value, header.at(c));
        }

        const QString day = serial(QDate(2024, 1, 5));
        // Each tuple is a cell reference, a cell type ("n" number, "s" string), the raw value and
        // the number format. C2 holds 1234.5 without padding, because the two decimals come only
        // from the format.
        const QList<std::tuple<QString, QString, QString, QString>> expected{
            {"A2", "n", "1", ""},
            {"B2", "s", "Tarifa & \"juros\" <mês>", ""},
            {"C2", "n", "1234.5", "###,###,##0.00"},
            {"D2", "n", day, "dd/mm/yyyy"},
            {"E2", "n", day + ".5625", "dd/mm/yyyy hh:mm:ss"}, // 13:30 is 0.5625 of a day
            {"A3", "n", "2", ""},
            {"C3", "n", "-7", "###,###,##0.00"},
        };
        for (const auto &[ref, type, value, format] : expected) {
            const testsupport::XlsxCell cell = x.cells.value(ref);
            QCOMPARE(cell.type, type);
            QCOMPARE(cell.value, value);
            QCOMPARE(cell.numberFormat, format);
        }
        // nulls leave their cells out
        QCOMPARE(x.row(3), (QStringList{"A3", "C3"}));
        // One header row plus the two table rows.
        QCOMPARE(x.lastRow(), 3);
    }

    void emptyQueryGivesTheHeaderOnly()
    {
        // No row matches, yet the header must still be written with all five labels.
        const auto q = query(QStringLiteral(" WHERE 1 = 0"));
        XlsxWorkbook book;
        book.write(*q, path(QStringLiteral("vazia.xlsx")));
        const XlsxContents x = readXlsx(path(QStringLiteral("vazia.xlsx")));
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.lastRow(), 1);
        QCOMPARE(x.row(1).size(), 5);
        QCOMPARE(x.cells.value(QStringLiteral("A1")).value, QStringLiteral("Código"));
    }

    // The same workbook writes one more empty sheet each time, over an
    // existing file without asking.
    void everyExportAppendsASheet()
    {
        const auto q = query();
        XlsxWorkbook book;
        book.setSheetNames(QStringLiteral("Relatório"), QStringLiteral("Planilha%1"));
        const QString file = path(QStringLiteral("duas.xlsx"));
        book.write(*q, file);
        // The first write already produces two sheets: the named one and Planilha2.
        QCOMPARE(readXlsx(file).sheetNames, (QStringList{"Relatório", "Planilha2"}));
        // The second write to the same file adds Planilha3, while lastRow still reports 3.
        book.write(*q, file);
        const XlsxContents x = readXlsx(file);
        QCOMPARE(x.sheetNames, (QStringList{"Relatório", "Planilha2", "Planilha3"}));
        QCOMPARE(x.lastRow(), 3);
    }

    // A workbook that cannot be written leaves the old file as it was and
    // no half-written file beside it.
    void failureKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("sheetName");
        QTest::addColumn<bool>("closedQuery");
        // Each data row fails for its own reason: a sheet name containing a slash, or a query that
        // was opened and then closed.
        QTest::addRow("invalid sheet name") << QStringLiteral("a/b") << false;
        QTest::addRow("closed query") << QStringLiteral("Relatório") << true;
    }
    void failureKeepsTheOldFile()
    {
        QFETCH(QString, sheetName);
        QFETCH(bool, closedQuery);
        const QString file = path(QStringLiteral("antiga.xlsx"));
        {
            // The old file is written and closed inside its own scope, so its bytes are on disk
            // before the export tries to replace it.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        const auto q = query();
        if (closedQuery)
            q->close();
        XlsxWorkbook book;
        book.setSheetNames(sheetName, QStringLiteral("Planilha%1"));
        // The checks below run only if write throws XlsxError.
        QVERIFY_THROWS_EXCEPTION(spreadsheet::XlsxError, book.write(*q, file));
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
        // Hidden files are listed too, so any leftover temporary file next to the target, even one
        // whose name starts with a dot, would break the comparison.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"antiga.xlsx"});
    }

    void missingFolderFails()
    {
        const auto q = query();
        XlsxWorkbook book;
        // The nao/existe folders are never created. No sheet names are set here, so the book's own
        // defaults apply.
        QVERIFY_THROWS_EXCEPTION(spreadsheet::XlsxError, book.write(*q, path(QStringLiteral("nao/existe/saida.xlsx"))));
    }
};

QTEST_GUILESS_MAIN(TestXlsxExport)
#include "tst_xlsxexport.moc"
