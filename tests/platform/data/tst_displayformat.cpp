/*
 * Checks the display formatters. Float masks are rendered with dot grouping and comma decimals,
 * covering rounding, negative sections and literal text. Date and number defaults are checked, and
 * so are date-time masks with tokens in either case, quoted literals and an empty mask. Each data
 * slot names its rows after the mask, so a failure points at the mask that broke.
 */
#include "platform/data/DisplayFormat.h"

#include <QTest>

using namespace data;

class TestDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void floats_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        auto row = [](const char *mask, double value, const char *text) {
            QTest::addRow("%s|%g", mask, value) << QString::fromUtf8(mask) << value << QString::fromUtf8(text);
        };
        row("###,###,##0.00", 1234567.891, "1.234.567,89");
        row("###,###,##0.00", 0, "0,00");
        row("###,###,##0.00", 15.5, "15,50");
        row("###,###,##0.00", -3.25, "-3,25");
        // 0.005 rounds up to "0,01". -0.001 rounds to zero and loses its minus.
        row("###,###,##0.00", 0.005, "0,01");
        row("###,###,##0.00", -0.001, "0,00");
        // The part after ';' formats negatives. 999.999 rounds up into a new thousands group.
        row(",0.00;-,0.00", -1234.5, "-1.234,50");
        row(",0.00;-,0.00", 999.999, "1.000,00");
        row("#,0.00;-#,0.00", 12, "12,00");
        // Text before the digits is kept as written.
        row("Total:,0", 1234, "Total:1.234");
        // '#' decimals drop trailing zeros, so 2.5 shows one decimal.
        row("0.##", 2.5, "2,5");
        row("000", 7, "007");
    }
    void floats()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatFloat(mask, value), text);
    }

    void dates()
    {
        QCOMPARE(formatDate(QDate(2026, 1, 2)), QStringLiteral("02/01/2026"));
        QCOMPARE(formatDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("02/01/2026"));
        QCOMPARE(formatDateTime(QDateTime(QDate(2026, 1, 2), QTime(14, 5, 6))), QStringLiteral("02/01/2026 14:05:06"));
        QCOMPARE(formatNumber(15.5), QStringLiteral("15,5"));
    }

    void dateMasks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        auto row = [](const char *mask, const char *text) {
            QTest::addRow("%s", mask) << QString::fromUtf8(mask) << QString::fromUtf8(text);
        };
        // 2026-03-04 07:08:09
        row("DD/MM/YYYY HH:MM", "04/03/2026 07:08");
        row("dd/mm/yyyy", "04/03/2026");
        row("HH:NN:SS", "07:08:09");
        row("HH:MI DD/MM", "07:08 04/03"); // the day ends the hour: MM is the month again
        row("YY-MM", "26-03");
        row("'Emitido em' DD", "Emitido em 04"); // quoted: the "mi" is no minute
        // An empty mask falls back to the full date and time.
        row("", "04/03/2026 07:08:09");
    }
    void dateMasks()
    {
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatDateTimeMask(mask, QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9))), text);
        // An invalid QDateTime gives a null string for every mask.
        QCOMPARE(formatDateTimeMask(mask, QDateTime()), QString());
    }
};

QTEST_GUILESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
