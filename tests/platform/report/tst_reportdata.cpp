// Reports over the module's queries, on both backends: the rows print in
// the query's order and filter, values in their display formats, and the
// datasets are left where they were.
#include "PdfProbe.h"
#include "platform/data/Query.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

// Prints a report over a live query on the test database and compares the PDF's text with the rows
// the query selects.
class TestReportData : public QObject
{
    Q_OBJECT

private slots:
    void printsTheQueryAsLoaded()
    {
        testsupport::TestDatabase db;
        ORVIK_REQUIRE_DATABASE(db);
        data::Connection conn = db.connection();
        // DIA holds a date and CRIADO a timestamp, so that both the default and an explicit date
        // display format are exercised.
        conn.execute(QStringLiteral("CREATE TABLE T_MOV (ID INTEGER PRIMARY KEY, CONTA VARCHAR(10), "
                                    "VALOR NUMERIC(15,2), DIA DATE, CRIADO TIMESTAMP, DOC VARCHAR(10))"));
        // Four rows, three of them in account 111. The last has a null DOC, to show that an empty
        // field prints nothing.
        const struct
        {
            int id;
            const char *conta;
            double valor;
            int day;
            const char *doc;
        } rows[] = {{1, "111", 15.5, 3, "A1"},
                    {2, "222", -1234.5, 4, "B2"},
                    {3, "111", 99999.99, 5, "C3"},
                    {4, "111", 0.01, 6, nullptr}};
        for (const auto &r : rows) {
            // Named parameters are bound row by row, and a null doc pointer becomes an invalid
            // QVariant, which is stored as NULL.
            conn.execute(QStringLiteral("INSERT INTO T_MOV VALUES (:ID, :CONTA, :VALOR, :DIA, :CRIADO, :DOC)"),
                         {{"ID", r.id},
                          {"CONTA", QString::fromLatin1(r.conta)},
                          {"VALOR", r.valor},
                          {"DIA", QDate(2026, 12, r.day)},
                          {"CRIADO", QDateTime(QDate(2026, 12, r.day), QTime(9, 45, 30))},
                          {"DOC", r.doc ? QVariant(QString::fromLatin1(r.doc)) : QVariant()}});
        }
        // The list as a window would have it: filtered and ordered by a title click.
        data::Query list(conn, {QStringLiteral("SELECT ID, VALOR, DIA, CRIADO, DOC FROM T_MOV"),
                                QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE CONTA = '111'"),
                                QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY VALOR DESC")});
        list.open();
        // The cursor is moved off the first row before printing, and the report must leave it
        // there.
        list.setRow(1);
        int scrolls = 0;
        // Counts the scroll events fired during printing. The test expects none, so the report
        // must walk the rows without triggering afterScroll.
        list.events.afterScroll = [&](data::DataSet &) { ++scrolls; };
        // A header dataset prints its current row.
        data::Query account(conn, {QStringLiteral("SELECT DISTINCT CONTA FROM T_MOV ORDER BY CONTA")});
        account.open();
        // last() puts account on its final row, index 1, whose CONTA is the value the page header
        // prints.
        account.last();

        Report report;
        // The Detail band runs once for each row of list, while account is only read at its
        // current row.
        report.setDataSet(&list);
        Band &header = report.addBand(BandKind::PageHeader, 10);
        header.addLabel({0, 0, 20, 8}, QStringLiteral("Conta:"));
        header.addDataText({20, 0, 30, 8}, &account, QStringLiteral("CONTA"));
        Band &detail = report.addBand(BandKind::Detail, 6);
        detail.addDataText({0, 0, 10, 6}, &list, QStringLiteral("ID"));
        // The format has a positive and a negative section. The output uses dot thousands and
        // comma decimals, so 99999.99 prints as 99.999,99.
        detail.addDataText({15, 0, 35, 6}, &list, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00"))
            .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // No format is given, so DIA prints in the default date form, which is day/month/year in
        // the expected text.
        detail.addDataText({55, 0, 25, 6}, &list, QStringLiteral("DIA"));
        detail.addDataText({85, 0, 40, 6}, &list, QStringLiteral("CRIADO"), QStringLiteral("DD/MM/YYYY HH:MM"));
        detail.addDataText({130, 0, 20, 6}, &list, QStringLiteral("DOC"));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lista.pdf"));
        // printToPdf returns the number of pages, and the three rows fit on one.
        QCOMPARE(printToPdf(report, file), 1);
        QStringList text;
        for (const QString &line : pdfprobe::text(file).split(u'\n')) {
            if (!line.simplified().isEmpty())
                text << line.simplified();
        }
        // The WHERE clause filters out row 2, and ORDER BY VALOR DESC prints row 3 first, then 1,
        // then 4.
        const QStringList expected{
            QStringLiteral("Conta: 222"), QStringLiteral("3 99.999,99 05/12/2026 05/12/2026 09:45 C3"),
            QStringLiteral("1 15,50 03/12/2026 03/12/2026 09:45 A1"),
            QStringLiteral("4 0,01 06/12/2026 06/12/2026 09:45"), // no document: nothing printed
        };
        QCOMPARE(text, expected);
        // Both cursors are back where they were, and no scroll event fired.
        QCOMPARE(list.row(), 1);
        QCOMPARE(account.row(), 1);
        QCOMPARE(scrolls, 0);
    }
};

QTEST_MAIN(TestReportData)
#include "tst_reportdata.moc"
