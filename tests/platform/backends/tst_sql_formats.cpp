// The SQLite side of TO_CHAR/TO_DATE (expected texts are what PostgreSQL
// gives for the same call) and the reading of database addresses.
#include "platform/backends/Backends.h"
#include "platform/backends/SqlFormats.h"

#include <QtTest/QTest>

using namespace backends;

// Each test reads formats:: or parseLocation results against fixed expectations. The *_data slots
// feed their paired slot one row at a time, and QTest names each row.
class TstSqlFormats : public QObject
{
    Q_OBJECT

private slots:
    void numberTemplate_data();
    void numberTemplate();
    void dateTemplateReads_data();
    void dateTemplateReads();
    void dateTemplateRefuses_data();
    void dateTemplateRefuses();
    void dateTemplateWrites();
    void isoText_data();
    void isoText();
    void location_data();
    void location();
    void locationWithoutDatabase();
};

// Each row holds a value, a TO_CHAR number template and the exact text expected. The lambda names
// the row after the template and the value, so a failing row shows both.
void TstSqlFormats::numberTemplate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    auto row = [](double value, const char *pattern, const char *expected) {
        QTest::addRow("%s of %g", pattern, value)
            << value << QString::fromLatin1(pattern) << QString::fromLatin1(expected);
    };
    // With a positive value the first character is a blank sign slot, which the -1 row below fills
    // with a minus.
    row(1, "09", " 01"); // company codes in the company list
    row(-1, "09", "-01");
    // 123 needs three digits and the template has two, so every digit slot becomes '#'. The sign
    // slot stays a blank.
    row(123, "09", " ##"); // too wide for the template
    // 1.5 rounds up to 2, so the half goes away from zero.
    row(1.5, "09", " 02"); // rounds half away from zero
    row(7, "00", " 07");
    // A zero still prints a 0 in the last slot. The result is the blank sign slot, two blank 9s,
    // then "0", which is four characters.
    row(0, "999", "   0");
    // The minus moves right next to the first printed digit, so the unused 9 slot and the sign
    // slot are blanks to its left.
    row(-5, "990", "  -5");
    // The FM prefix drops the sign slot, so no leading blank appears, while the 0s still pad with
    // zeros.
    row(12, "FM009", "012");
    row(1234.5, "9,999.99", " 1,234.50");
    // Leading 9s that print no digit become blanks, and so does the group comma between them. The
    // sign slot, four digit slots and the comma give six characters.
    row(5, "9,999", "     5");
    // The 0 before the point forces a leading zero, and ".99" pads the half to two decimals.
    row(0.5, "0.99", " 0.50");
    // The value rounds to -1234.57. One 9 stays unused, so one blank comes before the floating
    // minus.
    row(-1234.567, "99999.99", " -1234.57");
    // 99.999 rounds to 100.00, which no longer fits "99.99". The digits become '#' while the point
    // keeps its place.
    row(99.999, "99.99", " ##.##");
}

// QCOMPARE checks the whole text, so leading blanks and the '#' overflow marks must match exactly.
void TstSqlFormats::numberTemplate()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formats::formatNumber(value, pattern), expected);
}

// Each row holds input text, a TO_DATE template and the expected local QDateTime. Rows without a
// time expect midnight, as jan31 does.
void TstSqlFormats::dateTemplateReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime jan31(QDate(2024, 1, 31), QTime(0, 0));
    QTest::addRow("day first") << "31/01/2024"
                               << "DD/MM/YYYY" << jan31;
    // The filter builder writes slashes against a template with hyphens.
    QTest::addRow("any separator") << "31/01/2024"
                                   << "DD-MM-YYYY" << jan31;
    QTest::addRow("iso") << "2024-01-31"
                         << "YYYY-MM-DD" << jan31;
    // Day and month given as one digit still fill the two-digit DD and MM fields.
    QTest::addRow("single digits") << "3/1/2024"
                                   << "DD/MM/YYYY" << QDateTime(QDate(2024, 1, 3), QTime(0, 0));
    QTest::addRow("with time") << "31/01/2024 13:45:10"
                               << "DD/MM/YYYY HH24:MI:SS" << QDateTime(QDate(2024, 1, 31), QTime(13, 45, 10));
    // Time fields in the template that the text leaves out read as zero, so the result is
    // midnight.
    QTest::addRow("time left out") << "31/01/2024"
                                   << "DD/MM/YYYY HH24:MI:SS" << jan31;
    // Text after the last template field is dropped rather than refused.
    QTest::addRow("trailing text ignored") << "31/01/2024 10:00"
                                           << "DD/MM/YYYY" << jan31;
    // Template letters match without regard to case.
    QTest::addRow("lower case template") << "29/02/2024"
                                         << "dd/mm/yyyy" << QDateTime(QDate(2024, 2, 29), QTime(0, 0));
    // This row reads the two-digit year 69 as 2069.
    QTest::addRow("two-digit year") << "01/02/69"
                                    << "DD/MM/YY" << QDateTime(QDate(2069, 2, 1), QTime(0, 0));
}

// parseDateTime returns an optional, and each of these rows must give a value equal to the
// expected moment.
void TstSqlFormats::dateTemplateReads()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QDateTime, expected);
    const auto value = formats::parseDateTime(text, pattern);
    QVERIFY(value.has_value());
    QCOMPARE(*value, expected);
}

// Each row must be refused. The rows cover a day Feb lacks, 13 in the MM slot, letters, hour 24
// under HH24, and empty text.
void TstSqlFormats::dateTemplateRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addRow("no such day") << "31/02/2024"
                                 << "DD/MM/YYYY";
    QTest::addRow("month 13") << "01/13/2024"
                              << "DD/MM/YYYY";
    QTest::addRow("letters") << "abc"
                             << "DD/MM/YYYY";
    QTest::addRow("hour 24") << "01/01/2024 24:00:00"
                             << "DD/MM/YYYY HH24:MI:SS";
    QTest::addRow("empty") << ""
                           << "DD/MM/YYYY";
}

// A refusal must leave the optional empty and put a message starting with "Data inválida" in the
// error out-parameter.
void TstSqlFormats::dateTemplateRefuses()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QString error;
    QVERIFY(!formats::parseDateTime(text, pattern, &error).has_value());
    QVERIFY2(error.startsWith(u"Data inválida"), qPrintable(error));
}

void TstSqlFormats::dateTemplateWrites()
{
    // The value is 5 March 2024 at 14:07:09, with every part below ten except the year and the
    // hour.
    const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9));
    QCOMPARE(formats::formatDateTime(value, QStringLiteral("DD/MM/YYYY")), QStringLiteral("05/03/2024"));
    QCOMPARE(formats::formatDateTime(value, QStringLiteral("DD/MM/YYYY HH24:MI:SS")),
             QStringLiteral("05/03/2024 14:07:09"));
    QCOMPARE(formats::formatDateTime(value, QStringLiteral("YYYY-MM-DD")), QStringLiteral("2024-03-05"));
    // Plain HH is the 12-hour clock, so 14 prints as "02". MI is the minutes.
    QCOMPARE(formats::formatDateTime(value, QStringLiteral("HH:MI")), QStringLiteral("02:07"));
}

// hasTime says whether the text carried a time part. expected is checked only on valid rows, so
// invalid rows hold an empty QDateTime.
void TstSqlFormats::isoText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("hasTime");
    QTest::addColumn<QDateTime>("expected");
    QTest::addRow("day") << "2024-01-31" << true << false << QDateTime(QDate(2024, 1, 31), QTime(0, 0));
    QTest::addRow("day and time") << "2024-01-31 08:09:10" << true << true
                                  << QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10));
    // A 'T' separator and a fractional second are both accepted. The expected value has no
    // milliseconds, so the fraction is not kept.
    QTest::addRow("T and fraction") << "2024-01-31T08:09:10.250" << true << true
                                    << QDateTime(QDate(2024, 1, 31), QTime(8, 9, 10));
    QTest::addRow("day first is not iso") << "31/01/2024" << false << false << QDateTime();
    QTest::addRow("no such day") << "2024-02-30" << false << false << QDateTime();
}

// withTime starts false and is compared only when parsing succeeds.
void TstSqlFormats::isoText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, hasTime);
    QFETCH(QDateTime, expected);
    bool withTime = false;
    const auto value = formats::parseIso(text, &withTime);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(*value, expected);
        QCOMPARE(withTime, hasTime);
    }
}

// Folder rows fill only the folder column. For them the port, user and database columns are never
// compared.
void TstSqlFormats::location_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("folderOrHost");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    // The trailing slash of a folder path is dropped, and plain text without a scheme does not
    // select Postgres.
    QTest::addRow("folder") << "/home/ana/Orvik/demo/" << false << "/home/ana/Orvik/demo" << 5432 << ""
                            << "";
    QTest::addRow("server") << "postgresql://ana@db.empresa.local:5433/financeiro" << true << "db.empresa.local" << 5433
                            << "ana"
                            << "financeiro";
    // With no port in the address, the port reads as 5432.
    QTest::addRow("default port") << "postgresql://ana@servidor/financeiro" << true << "servidor" << 5432 << "ana"
                                  << "financeiro";
    // In the socket form the database comes from the path and host, port and user from query
    // parameters. The host is percent-decoded, so %20 becomes a space.
    QTest::addRow("socket") << "postgresql:///orvik_teste?host=/tmp/pg%20sock&port=5444&user=orvik" << true
                            << "/tmp/pg sock" << 5444 << "orvik"
                            << "orvik_teste";
}

void TstSqlFormats::location()
{
    QFETCH(QString, text);
    QFETCH(bool, postgres);
    QFETCH(QString, folderOrHost);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    const Location location = parseLocation(text);
    QCOMPARE(location.backend == data::Backend::Postgres, postgres);
    // Postgres rows compare the host and folder rows compare the folder.
    QCOMPARE(postgres ? location.host : location.folder, folderOrHost);
    if (postgres) {
        QCOMPARE(location.port, port);
        QCOMPARE(location.user, user);
        QCOMPARE(location.database, database);
        // The text form reads back as the same place.
        const Location again = parseLocation(location.toString());
        QCOMPARE(again.host, location.host);
        QCOMPARE(again.port, location.port);
        QCOMPARE(again.database, location.database);
    }
}

void TstSqlFormats::locationWithoutDatabase()
{
    // An address whose path names no database is refused with a DatabaseError, and so is a
    // non-numeric port parameter.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, parseLocation(QStringLiteral("postgresql://ana@servidor/")));
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError,
                             parseLocation(QStringLiteral("postgresql:///base?host=/tmp&port=abc")));
}

QTEST_GUILESS_MAIN(TstSqlFormats)
#include "tst_sql_formats.moc"
