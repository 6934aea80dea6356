// The clock rule of the modal statement window, at its exact boundaries.
#include "session/ClockRule.h"

#include <QTest>

using session::serverClockAcceptable;

class TestClockRule : public QObject
{
    Q_OBJECT

private slots:
    void boundaries_data()
    {
        QTest::addColumn<qint64>("serverAheadMs");
        QTest::addColumn<bool>("acceptable");
        constexpr qint64 hour = 3600 * 1000;
        QTest::addRow("same time") << qint64(0) << true;
        QTest::addRow("3h ahead") << 3 * hour << true;
        QTest::addRow("3h behind") << -3 * hour << true;
        QTest::addRow("3h 1s ahead") << 3 * hour + 1000 << false;
        QTest::addRow("3h 1s behind") << -3 * hour - 1000 << false;
        QTest::addRow("10h ahead") << 10 * hour << false;
        QTest::addRow("2h59m59s behind") << -3 * hour + 1000 << true;
    }
    void boundaries()
    {
        QFETCH(qint64, serverAheadMs);
        QFETCH(bool, acceptable);
        const QDateTime local(QDate(2026, 3, 10), QTime(12, 0, 0));
        QCOMPARE(serverClockAcceptable(local.addMSecs(serverAheadMs), local), acceptable);
    }

    // The server gives whole seconds: the workstation's fraction of a second
    // does not push an exact difference over the edge in either direction.
    void fractionsOfTheLocalSecondDoNotCount()
    {
        const QDateTime server(QDate(2026, 3, 10), QTime(15, 0, 0));
        QVERIFY(serverClockAcceptable(server, QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0, 999))));
        QVERIFY(serverClockAcceptable(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)),
                                      QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0, 999))));
        QVERIFY(!serverClockAcceptable(server, QDateTime(QDate(2026, 3, 10), QTime(11, 59, 59, 999))));
    }

    // Wall-clock readings: a difference across midnight and the time zone
    // of either value play no part.
    void acrossMidnightAndZones()
    {
        const QDateTime local(QDate(2026, 3, 10), QTime(23, 0, 0), Qt::LocalTime);
        QVERIFY(serverClockAcceptable(QDateTime(QDate(2026, 3, 11), QTime(2, 0, 0), Qt::UTC), local));
        QVERIFY(!serverClockAcceptable(QDateTime(QDate(2026, 3, 11), QTime(2, 0, 1), Qt::UTC), local));
    }
};

QTEST_GUILESS_MAIN(TestClockRule)
#include "tst_clockrule.moc"
