#include <QTest>
class TestSampleFiles : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_GUILESS_MAIN(TestSampleFiles)
#include "tst_samplefiles.moc"
