#include "import/Encoding.h"
#include "import/FieldConversion.h"
#include "import/ReaderDispatch.h"

#include <QTest>

using namespace importer;

Q_DECLARE_METATYPE(importer::Layout)
Q_DECLARE_METATYPE(importer::ReaderKind)

class TestReaderBasics : public QObject
{
    Q_OBJECT

private slots:
    void windows1252();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void lines_data();
    void lines();
    void integers_data();
    void integers();
    void cents_data();
    void cents();
    void dates_data();
    void dates();
    void dispatch_data();
    void dispatch();
    void profiles();
    void emptyCheck();
};

void TestReaderBasics::windows1252()
{
    QCOMPARE(decodeWindows1252("\x80\x9c\xc9\xe7\x41"), QStringLiteral("€œÉçA"));
    // The five bytes Windows leaves undefined map to the C1 controls.
    QCOMPARE(decodeWindows1252("\x81\x8d\x8f\x90\x9d"),
             QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"));
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    QCOMPARE(encodeWindows1252(decodeWindows1252(all)), all);
    QCOMPARE(encodeWindows1252(u"Ação €5 ✓"), QByteArray("A\xe7\xe3o \x80"
                                                         "5 ?"));
}

void TestReaderBasics::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("none: Windows-1252") << QByteArray("a\xe7\xe3o") << "ação";
    QTest::addRow("UTF-8") << QByteArray("\xef\xbb\xbf"
                                         "a\xc3\xa7\xc3\xa3o")
                           << "ação";
    QTest::addRow("UTF-16 LE") << QByteArray("\xff\xfe"
                                             "a\0\xe7\0",
                                             6)
                               << "aç";
    QTest::addRow("UTF-16 BE") << QByteArray("\xfe\xff\0a\0\xe7", 6) << "aç";
    QTest::addRow("UTF-8 without mark is single-byte") << QByteArray("\xc3\xa7") << "Ã§";
}

void TestReaderBasics::byteOrderMarks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeWithByteOrderMark(bytes), text);
}

void TestReaderBasics::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QStringList{"ab", "cd"};
    QTest::addRow("LF, no final end") << QByteArray("ab\ncd") << QStringList{"ab", "cd"};
    QTest::addRow("lone CR") << QByteArray("ab\rcd") << QStringList{"ab", "cd"};
    QTest::addRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    QTest::addRow("blank last line") << QByteArray("ab\r\n\r\n") << QStringList{"ab", ""};
    QTest::addRow("LF CR is two ends") << QByteArray("ab\n\rcd") << QStringList{"ab", "", "cd"};
    QTest::addRow("empty") << QByteArray() << QStringList{};
    QTest::addRow("one line end") << QByteArray("\n") << QStringList{""};
}

void TestReaderBasics::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    QStringList fromBytes;
    for (const LineSpan &s : splitLines(QByteArrayView(bytes)))
        fromBytes << QString::fromLatin1(bytes.mid(s.start, s.length));
    QCOMPARE(fromBytes, lines);

    const QString text = QString::fromLatin1(bytes);
    QStringList fromText;
    for (const LineSpan &s : splitLines(QStringView(text)))
        fromText << text.mid(s.start, s.length);
    QCOMPARE(fromText, lines);
}

void TestReaderBasics::integers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    QTest::addRow("leading zeros") << QByteArray("000123") << true << qint64(123);
    QTest::addRow("blanks around") << QByteArray(" 12 ") << true << qint64(12);
    QTest::addRow("sign") << QByteArray("-5") << true << qint64(-5);
    QTest::addRow("largest") << QByteArray("9223372036854775807") << true
                             << qint64(9223372036854775807);
    QTest::addRow("overflow") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::addRow("far overflow") << QByteArray("99999999999999999999") << false << qint64(0);
    QTest::addRow("empty") << QByteArray() << false << qint64(0);
    QTest::addRow("blanks only") << QByteArray("   ") << false << qint64(0);
    QTest::addRow("letter") << QByteArray("12A4") << false << qint64(0);
    QTest::addRow("inner blank") << QByteArray("1 2") << false << qint64(0);
    QTest::addRow("sign only") << QByteArray("+") << false << qint64(0);
    QTest::addRow("high byte") << QByteArray("1\xb2") << false << qint64(0);
}

void TestReaderBasics::integers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    const auto fromBytes = conv::toInteger(QByteArrayView(text));
    QCOMPARE(fromBytes.has_value(), valid);
    if (valid)
        QCOMPARE(*fromBytes, value);
    const QString asText = decodeWindows1252(text);
    QCOMPARE(conv::toInteger(QStringView(asText)), fromBytes);
}

void TestReaderBasics::cents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("cents");

    auto ok = [](const char *text, qint64 cents) {
        QTest::addRow("%s", text) << QString::fromLatin1(text) << true << cents;
    };
    auto bad = [](const char *text) {
        QTest::addRow("%s", text) << QString::fromLatin1(text) << false << qint64(0);
    };
    ok("-50.00", -5000);
    ok("100,25", 10025);
    ok("-50", -5000);
    ok("0.07", 7);
    ok(".5", 50);
    ok("12.", 1200);
    ok(" 7.1 ", 710);
    ok("+3", 300);
    ok("0.005", 1);
    ok("-0.005", -1);
    ok("0.0049", 0);
    ok("1.995", 200);
    ok("1E2", 10000);
    ok("1.5e-1", 15);
    ok("000000000000000001.50", 150);
    ok("9999999999999999.99", 999999999999999999);
    bad("1.234,56");
    bad("$120");
    bad("");
    bad(".");
    bad("-");
    bad("1,2.3");
    bad("12 3");
    bad("1e");
    bad("99999999999999999.99");
}

void TestReaderBasics::cents()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, cents);

    const auto value = conv::toCents(text);
    QCOMPARE(value.has_value(), valid);
    if (valid)
        QCOMPARE(*value, cents);
}

void TestReaderBasics::dates_data()
{
    QTest::addColumn<QByteArray>("day");
    QTest::addColumn<QByteArray>("month");
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<QDate>("date");

    QTest::addRow("valid") << QByteArray("05") << QByteArray("03") << QByteArray("2024")
                           << QDate(2024, 3, 5);
    QTest::addRow("leap day") << QByteArray("29") << QByteArray("02") << QByteArray("2024")
                              << QDate(2024, 2, 29);
    QTest::addRow("no leap day") << QByteArray("29") << QByteArray("02") << QByteArray("2023")
                                 << QDate();
    QTest::addRow("day 0") << QByteArray("00") << QByteArray("03") << QByteArray("2024") << QDate();
    QTest::addRow("month 13") << QByteArray("01") << QByteArray("13") << QByteArray("2024")
                              << QDate();
    QTest::addRow("year 0") << QByteArray("01") << QByteArray("01") << QByteArray("0000")
                            << QDate();
    QTest::addRow("blank") << QByteArray(" 1") << QByteArray("01") << QByteArray("2024") << QDate();
    QTest::addRow("empty") << QByteArray() << QByteArray("01") << QByteArray("2024") << QDate();
}

void TestReaderBasics::dates()
{
    QFETCH(QByteArray, day);
    QFETCH(QByteArray, month);
    QFETCH(QByteArray, year);
    QFETCH(QDate, date);
    QCOMPARE(conv::toDate(day, month, year).value_or(QDate()), date);
}

void TestReaderBasics::dispatch_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("bankCode");
    QTest::addColumn<ReaderKind>("kind");

    QTest::addRow("Febraban 237") << Layout::Febraban << "237" << ReaderKind::Febraban237;
    QTest::addRow("Febraban 637") << Layout::Febraban << "637" << ReaderKind::Febraban637;
    QTest::addRow("Febraban 0237 is another bank")
        << Layout::Febraban << "0237" << ReaderKind::Febraban;
    QTest::addRow("Febraban 341") << Layout::Febraban << "341" << ReaderKind::Febraban;
    QTest::addRow("OFX whatever the bank") << Layout::Ofx << "237" << ReaderKind::Ofx;
    QTest::addRow("TXT whatever the bank") << Layout::Txt << "637" << ReaderKind::Txt;
}

void TestReaderBasics::dispatch()
{
    QFETCH(Layout, layout);
    QFETCH(QString, bankCode);
    QFETCH(ReaderKind, kind);
    QCOMPARE(readerFor(layout, bankCode), kind);
}

void TestReaderBasics::profiles()
{
    const ReaderProfile b237 = readerProfile(ReaderKind::Febraban237, QStringLiteral("237"));
    QCOMPARE(b237.requiredBank, 237);
    QCOMPARE(b237.suffixHistorico, QStringLiteral(" e Banco 237. "));
    QCOMPARE(b237.suffixEspecie, QStringLiteral("  e Banco 237.  "));
    QVERIFY(!b237.commitsEachRow);

    const ReaderProfile b637 = readerProfile(ReaderKind::Febraban637, QString());
    QCOMPARE(b637.requiredBank, 637);
    QCOMPARE(b637.bankSolution,
             QStringLiteral("Verificar se o banco informado no arquivo é o 637 - Sofisa. "));
    QCOMPARE(b637.suffixEspecie, QStringLiteral(" e Banco 637. "));
    QVERIFY(b637.commitsEachRow);

    const ReaderProfile ofx = readerProfile(ReaderKind::Ofx, QStringLiteral("001"));
    QVERIFY(!ofx.requiredBank);
    QCOMPARE(ofx.suffixHistorico, QStringLiteral(" e Banco 001. "));
    QVERIFY(ofx.commitsEachRow);
    QVERIFY(ofx.refusesReconciledDays);

    const ReaderProfile txt = readerProfile(ReaderKind::Txt, QStringLiteral("341"));
    QCOMPARE(txt.suffixEspecie, QStringLiteral(" e Banco 341. "));
    QVERIFY(!txt.commitsEachRow);
    QVERIFY(readerProfile(ReaderKind::Febraban, QStringLiteral("341")).commitsEachRow);
}

void TestReaderBasics::emptyCheck()
{
    const ImportOutcome noData = ImportOutcome::information(
        QStringLiteral("Não existe dados para o período selecionado.! "));
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Febraban237, 0), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Txt, 3), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Ofx, 0), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Ofx, 1),
             ImportOutcome::error(QStringLiteral("Estrutura do Arquivo inválida! ")));
}

QTEST_GUILESS_MAIN(TestReaderBasics)
#include "tst_readerbasics.moc"
