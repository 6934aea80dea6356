// The module's text helpers: blanks are spaces only.
#include "session/StringRoutines.h"

#include <QTest>

// Tests for the text helpers. Only the space character counts as a blank: tabs are kept wherever
// they stand.
class TestStringRoutines : public QObject
{
    Q_OBJECT

private slots:
    void trimming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("both");
        // The row name goes through "%s", so a name is never read as a format string. The four
        // strings are decoded from UTF-8.
        auto addRow = [](const char *name, const char *text, const char *left, const char *right, const char *both) {
            QTest::addRow("%s", name) << QString::fromUtf8(text) << QString::fromUtf8(left) << QString::fromUtf8(right)
                                      << QString::fromUtf8(both);
        };
        addRow("three blanks then x", "   x", "x", "   x", "x");
        // A string of blanks only becomes empty under all three helpers.
        addRow("only blanks", "    ", "", "", "");
        addRow("empty", "", "", "", "");
        addRow("blanks around", "  a b  ", "a b  ", "  a b", "a b");
        // Tabs at the edges are not trimmed, so all three helpers return the text unchanged.
        addRow("tabs are not blanks", "\t x \t", "\t x \t", "\t x \t", "\t x \t");
        // Only the outer spaces go. The tabs next to them stop the trimming: " \tx\t " loses one
        // space on each side.
        addRow("blank then tab", " \tx\t ", "\tx\t ", " \tx\t", "\tx\t");
    }
    void trimming()
    {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, both);
        QCOMPARE(session::TiraEspacosEsquerda(text), left);
        QCOMPARE(session::TiraEspacosDireita(text), right);
        QCOMPARE(session::TiraEspacos(text), both);
    }

    void testReplica()
    {
        // Replica repeats a character count times.
        QCOMPARE(session::Replica(u'0', 3), QStringLiteral("000"));
        QCOMPARE(session::Replica(u'x', 1), QStringLiteral("x"));
        // A count of zero or less gives an empty string.
        QCOMPARE(session::Replica(u'0', 0), QString());
        QCOMPARE(session::Replica(u'0', -2), QString());
    }

    void testZerosEsquerda_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // Zeros are added on the left up to the width: "7" at width 3 becomes "007".
        QTest::addRow("7 in 3") << QStringLiteral("7") << 3 << QStringLiteral("007");
        // Text longer than the width is not cut.
        QTest::addRow("longer than width") << QStringLiteral("abcdef") << 3 << QStringLiteral("abcdef");
        // The zeros are counted before the blank goes.
        QTest::addRow("blank then 7") << QStringLiteral(" 7") << 3 << QStringLiteral("07");
        // Text already at the width gets no zeros.
        QTest::addRow("exact width") << QStringLiteral("123") << 3 << QStringLiteral("123");
        // " abcd " is six characters, more than the width 3, so no zeros are added. Its blanks are
        // still removed.
        QTest::addRow("longer text with blanks") << QStringLiteral(" abcd ") << 3 << QStringLiteral("abcd");
        // Empty text is filled entirely with zeros.
        QTest::addRow("empty") << QString() << 2 << QStringLiteral("00");
    }
    void testZerosEsquerda()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(session::ZerosEsquerda(text, width), expected);
    }

    void testTrocaCaracter()
    {
        // TrocaCaracter replaces every occurrence of the first character with the second.
        QCOMPARE(session::TrocaCaracter(QStringLiteral("12-34"), u'-', u' '), QStringLiteral("12 34"));
        QCOMPARE(session::TrocaCaracter(QStringLiteral("a-b-c"), u'-', u'.'), QStringLiteral("a.b.c"));
        // Text without the character, and empty text, come back unchanged.
        QCOMPARE(session::TrocaCaracter(QStringLiteral("abc"), u'-', u' '), QStringLiteral("abc"));
        QCOMPARE(session::TrocaCaracter(QString(), u'-', u' '), QString());
    }
};

QTEST_GUILESS_MAIN(TestStringRoutines)
#include "tst_stringroutines.moc"
