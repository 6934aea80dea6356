/*
 * Checks the shared pieces under the statement readers: Windows-1252 and text-encoding detection,
 * line splitting, and the integer, cents and date conversions in conv. It also covers how a reader
 * is chosen by layout and bank code, the per-reader profiles, and the outcome for the empty check.
 * fixedWidthNumbers and controlCharacters run whole reads through readStatementFile via readWith,
 * on fixtures altered with readertest::patched at a record and column. Expected staged rows are
 * compared as readertest::rowText strings.
 */
#include "ReaderTestSupport.h"
#include "import/Encoding.h"
#include "import/FieldConversion.h"
#include "import/OfxImport.h"
#include "import/ReaderDispatch.h"

#include <QTest>

using namespace import;
using readertest::patched;

// The enums must be registered as metatypes to serve as QTest columns through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(import::Layout)
Q_DECLARE_METATYPE(import::ReaderKind)

class TestReaderBasics : public QObject
{
    Q_OBJECT

private slots:
    void windows1252();
    void textEncoding_data();
    void textEncoding();
    void lines_data();
    void lines();
    void integers_data();
    void integers();
    void fixedWidthNumbers_data();
    void fixedWidthNumbers();
    void controlCharacters_data();
    void controlCharacters();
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
    QCOMPARE(decodeWindows1252("\x81\x8d\x8f\x90\x9d"), QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"));
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    // Decoding all 256 byte values and encoding them again gives the same bytes, so the decoding
    // is one-to-one.
    QCOMPARE(encodeWindows1252(decodeWindows1252(all)), all);
    // Characters with no Windows-1252 byte, such as the check mark, encode as '?'.
    QCOMPARE(encodeWindows1252(u"Ação €5 ✓"), QByteArray("A\xe7\xe3o \x80"
                                                         "5 ?"));
}

void TestReaderBasics::textEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Bytes without a mark that are not well-formed UTF-8 read as Windows-1252.
    QTest::addRow("Windows-1252") << QByteArray("a\xe7\xe3o") << "ação";
    QTest::addRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf"
                                              "a\xc3\xa7\xc3\xa3o")
                                << "ação";
    // The explicit length 6 keeps the embedded NUL bytes, which would otherwise end the literal
    // early.
    QTest::addRow("UTF-16 LE") << QByteArray("\xff\xfe"
                                             "a\0\xe7\0",
                                             6)
                               << "aç";
    QTest::addRow("UTF-16 BE") << QByteArray("\xfe\xff\0a\0\xe7", 6) << "aç";
    // Without a mark, valid UTF-8 with multi-byte sequences is UTF-8.
    QTest::addRow("UTF-8 without mark") << QByteArray("A\xc3\x87\xc3\x83O \xe2\x82\xac \xf0\x9f\x98\x80")
                                        << "AÇÃO € \U0001F600";
    QTest::addRow("ASCII") << QByteArray("TARIFA") << "TARIFA";
    // Anything that is not well-formed UTF-8 stays single-byte, whole.
    QTest::addRow("UTF-8 beside a single-byte accent") << QByteArray("\xc3\xa7 \xe7") << "Ã§ ç";
    // A multi-byte sequence cut off by the end makes the whole input single-byte, not just its
    // tail.
    QTest::addRow("sequence cut by the end") << QByteArray("a\xc3\xa7\xc3") << "aÃ§Ã";
    // Overlong forms, surrogates and code points past U+10FFFF are all refused as UTF-8, so each
    // of these inputs is read one byte per character.
    QTest::addRow("overlong slash") << QByteArray("\xc0\xaf") << "À¯";
    QTest::addRow("surrogate") << QByteArray("\xed\xa0\x80") << "í\u00a0€";
    QTest::addRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "ô\u0090€€";
    QTest::addRow("lone continuation byte") << QByteArray("\xa7") << "§";
}

void TestReaderBasics::textEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeText(bytes), text);
}

void TestReaderBasics::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QStringList{"ab", "cd"};
    QTest::addRow("LF, no final end") << QByteArray("ab\ncd") << QStringList{"ab", "cd"};
    QTest::addRow("lone CR") << QByteArray("ab\rcd") << QStringList{"ab", "cd"};
    QTest::addRow("mixed") << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    // A blank line before the final terminator is kept; only the final terminator opens no line.
    QTest::addRow("blank last line") << QByteArray("ab\r\n\r\n") << QStringList{"ab", ""};
    // LF then CR counts as two line ends, while CR then LF counts as one.
    QTest::addRow("LF CR is two ends") << QByteArray("ab\n\rcd") << QStringList{"ab", "", "cd"};
    QTest::addRow("empty") << QByteArray() << QStringList{};
    // A lone "\n" gives one empty line, while empty input gives none.
    QTest::addRow("one line end") << QByteArray("\n") << QStringList{""};
}

void TestReaderBasics::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    QStringList fromBytes;
    // splitLines has byte and text overloads that must agree. Each LineSpan is an offset and
    // length into the input it was given, without the terminator.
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
    // The largest qint64 still reads; one more (next row) is refused rather than wrapping.
    QTest::addRow("largest") << QByteArray("9223372036854775807") << true << qint64(9223372036854775807);
    QTest::addRow("overflow") << QByteArray("9223372036854775808") << false << qint64(0);
    QTest::addRow("far overflow") << QByteArray("99999999999999999999") << false << qint64(0);
    QTest::addRow("empty") << QByteArray() << false << qint64(0);
    QTest::addRow("blanks only") << QByteArray("   ") << false << qint64(0);
    QTest::addRow("letter") << QByteArray("12A4") << false << qint64(0);
    QTest::addRow("inner blank") << QByteArray("1 2") << false << qint64(0);
    QTest::addRow("sign only") << QByteArray("+") << false << qint64(0);
    // The high byte decodes to a non-digit character, so the whole text is refused.
    QTest::addRow("high byte") << QByteArray("1\xb2") << false << qint64(0);
}

void TestReaderBasics::integers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);

    // toInteger works on text, so the raw bytes are decoded as Windows-1252 first.
    const auto number = conv::toInteger(QStringView(decodeWindows1252(text)));
    QCOMPARE(number.has_value(), valid);
    if (valid)
        QCOMPARE(*number, value);
}

namespace {

// Every species exists, CRE as a credit and the rest as debits; no account
// is registered.
class AnySpecies : public OfxLookups
{
public:
    std::optional<QString> speciesType(const QString &code) override
    {
        // Any code other than "CRE", including an empty one, resolves as a debit, so species
        // lookups never fail in these reads.
        return code == QLatin1String("CRE") ? QStringLiteral("C") : QStringLiteral("D");
    }
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &) override { return std::nullopt; }
};

ReadResult readWith(ReaderKind kind, const QByteArray &bytes)
{
    ReaderOptions options;
    // The staged rows of the OFX and TXT reads begin with this 341, while the CNAB rows show 237,
    // read from the file.
    options.bankCode = QStringLiteral("341");
    AnySpecies lookups;
    return readStatementFile(kind, bytes, options, &lookups);
}

} // namespace

void TestReaderBasics::fixedWidthNumbers_data()
{
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: read
    QTest::addColumn<qint64>("valor");    // of the first staged row, when read

    // basico.ret: record 1 lot header, 2 debit, 3 credit, 5 lot trailer;
    // basico.txt: record 2 a debit movement.
    const QByteArray cnab = READER_FIXTURE("cnab240/basico.ret");
    const QByteArray txt = READER_FIXTURE("txt/basico.txt");
    // The message names the file line, one past the patched record: record 3 is reported as "Linha
    // 4". The field label gives the column and width the patch wrote, such as "valor (151, 18)".
    auto refused = [](const char *name, ReaderKind kind, const QByteArray &bytes, int line, const char *field,
                      const QByteArray &text) {
        QTest::addRow("%s", name) << kind << bytes
                                  << QStringLiteral("Linha %1, campo %2: \"%3\" não é um número válido.")
                                         .arg(line)
                                         .arg(QString::fromUtf8(field), QString::fromLatin1(text))
                                  << qint64(0);
    };
    // The layouts' numbers are unsigned and zero-filled.
    const QByteArray minus = "-00000000000001000";
    refused("CNAB credit amount with a minus sign", ReaderKind::Febraban, patched(cnab, 3, 151, minus), 4,
            "valor (151, 18)", minus);
    refused("CNAB amount with a plus sign", ReaderKind::Febraban237, patched(cnab, 2, 151, "+00000000000001000"), 3,
            "valor (151, 18)", "+00000000000001000");
    // Blanks after the digits, or among them, are refused, while leading blanks alone are accepted
    // (see the last two rows).
    refused("CNAB amount between blanks", ReaderKind::Febraban637, patched(cnab, 3, 151, "        1000      "), 4,
            "valor (151, 18)", "        1000      ");
    refused("CNAB amount with a blank after its digits", ReaderKind::Febraban,
            patched(cnab, 3, 151, "00000000000001000 "), 4, "valor (151, 18)", "00000000000001000 ");
    refused("CNAB amount with a blank among its digits", ReaderKind::Febraban,
            patched(cnab, 3, 151, "0000000000000 1000"), 4, "valor (151, 18)", "0000000000000 1000");
    refused("CNAB account with a sign", ReaderKind::Febraban237, patched(cnab, 2, 59, "-00000012345"), 3,
            "conta (59, 12)", "-00000012345");
    refused("CNAB lot balance with a sign", ReaderKind::Febraban, patched(cnab, 1, 151, "-00000000000012345"), 2,
            "saldo inicial (151, 18)", "-00000000000012345");
    refused("CNAB lot total with a sign", ReaderKind::Febraban, patched(cnab, 5, 177, "-00000000000015076"), 6,
            "total de débitos (177, 18)", "-00000000000015076");
    refused("TXT amount with a sign", ReaderKind::Txt, patched(txt, 2, 87, "-00000000000001999"), 3, "valor (87, 18)",
            "-00000000000001999");
    refused("TXT category between blanks", ReaderKind::Txt, patched(txt, 2, 43, " 1 "), 3, "categoria (43, 3)", " 1 ");
    // Blanks before the digits read as they always did.
    QTest::addRow("CNAB amount with leading blanks")
        << ReaderKind::Febraban << patched(cnab, 2, 151, "             54321") << QString() << qint64(54321);
    QTest::addRow("TXT amount with leading blanks")
        << ReaderKind::Txt << patched(txt, 2, 87, "              2500") << QString() << qint64(2500);
}

void TestReaderBasics::fixedWidthNumbers()
{
    QFETCH(ReaderKind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(qint64, valor);

    const ReadResult result = readWith(kind, bytes);
    QCOMPARE(result.outcome.text, message);
    if (message.isEmpty())
        QCOMPARE(result.lines.value(0).valor, valor);
}

void TestReaderBasics::controlCharacters_data()
{
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("row"); // the first staged row

    const QByteArray cnab = READER_FIXTURE("cnab240/basico.ret");
    const QByteArray txt = READER_FIXTURE("txt/basico.txt");
    QByteArray ofx = READER_FIXTURE("ofx/sgml_basico.ofx");
    // The explicit length of 15 keeps the embedded NUL in the replacement.
    ofx.replace("<TRNTYPE>DEBIT", QByteArray("<TRNTYPE>DEB\0IT", 15));
    // The staged OFX row shows this memo as "TARIFA PACOTE" in upper case, though TYMOFXReader
    // alone keeps "tarifa pacote".
    ofx.replace("tarifa pacote", QByteArray("tarifa\0 pacote\x1b", 15));

    // NUL and the other C0 controls but TAB are dropped from every text, then
    // the text is trimmed as before.
    QTest::addRow("CNAB 237 history") << ReaderKind::Febraban237
                                      << patched(cnab, 2, 177, QByteArray("TARIFA \0BANCARIA \0\x01      ", 25))
                                      << "237|1234|5|12345|6|2024-03-05|15075|D|TARIFA BANCARIA|12345";
    // DEL (0x7f) is not a C0 control, so it stays in the document while the NUL and 0x1f are
    // dropped.
    QTest::addRow("CNAB 237 document") << ReaderKind::Febraban237
                                       << patched(cnab, 2, 212,
                                                  QByteArray("00000\x7f"
                                                             "12\0\x1f",
                                                             10))
                                       << "237|1234|5|12345|6|2024-03-05|15075|D|TARIFA  BANCARIA|\x7f"
                                          "12";
    // An agency digit that is only a NUL becomes empty once controls are dropped, and the row
    // shows it as NULL.
    QTest::addRow("CNAB other banks: agency digit NUL is NULL, document")
        << ReaderKind::Febraban << patched(patched(cnab, 2, 58, QByteArray(1, '\0')), 2, 202, "\x1f")
        << "237|1234|NULL|12345|6|2024-03-05|15075|D|ARIFA  BANCARIA|0000007770000012345";
    // BEL is dropped but TAB stays inside the history.
    QTest::addRow("TXT history keeps TAB") << ReaderKind::Txt << patched(txt, 2, 50, "Tarifa\x07\tMensal")
                                           << "341|123|4|56789|0|2024-03-01|1999|D|Tarifa\tMensal|1234";
    QTest::addRow("OFX type and memo") << ReaderKind::Ofx << ofx
                                       << "341|NULL|NULL|12345|6|2024-03-05|5000|D|TARIFA PACOTE|000123";
}

void TestReaderBasics::controlCharacters()
{
    QFETCH(ReaderKind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, row);

    const ReadResult result = readWith(kind, bytes);
    QCOMPARE(result.outcome.text, QString());
    QVERIFY(!result.lines.isEmpty());
    QCOMPARE(readertest::rowText(result.lines.first()), row);
}

void TestReaderBasics::cents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("cents");

    auto ok = [](const char *text, qint64 cents) {
        QTest::addRow("%s", text) << QString::fromLatin1(text) << true << cents;
    };
    auto bad = [](const char *text) { QTest::addRow("%s", text) << QString::fromLatin1(text) << false << qint64(0); };
    ok("-50.00", -5000);
    ok("100,25", 10025);
    // A value without decimals is whole units: "-50" is -5000 cents.
    ok("-50", -5000);
    ok("0.07", 7);
    ok(".5", 50);
    ok("12.", 1200);
    ok(" 7.1 ", 710);
    ok("+3", 300);
    // Half a cent rounds away from zero: 0.005 gives 1 and -0.005 gives -1, while 0.0049 gives 0
    // and 1.995 gives 200.
    ok("0.005", 1);
    ok("-0.005", -1);
    ok("0.0049", 0);
    ok("1.995", 200);
    // Exponents are accepted: "1E2" is 100.00, and "1.5e-1" is 0.15, or 15 cents.
    ok("1E2", 10000);
    ok("1.5e-1", 15);
    ok("000000000000000001.50", 150);
    // 16 integer digits plus two decimals is the largest row accepted; 17 integer digits (last bad
    // row) is refused.
    ok("9999999999999999.99", 999999999999999999);
    // A decimal comma is accepted alone, but grouping with both '.' and ',' is refused.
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

    QTest::addRow("valid") << QByteArray("05") << QByteArray("03") << QByteArray("2024") << QDate(2024, 3, 5);
    QTest::addRow("leap day") << QByteArray("29") << QByteArray("02") << QByteArray("2024") << QDate(2024, 2, 29);
    // The day must exist in that month and year, so 29/02 is valid only in a leap year.
    QTest::addRow("no leap day") << QByteArray("29") << QByteArray("02") << QByteArray("2023") << QDate();
    QTest::addRow("day 0") << QByteArray("00") << QByteArray("03") << QByteArray("2024") << QDate();
    QTest::addRow("month 13") << QByteArray("01") << QByteArray("13") << QByteArray("2024") << QDate();
    // Year 0000 is refused, as is a blank inside a field or an empty field.
    QTest::addRow("year 0") << QByteArray("01") << QByteArray("01") << QByteArray("0000") << QDate();
    QTest::addRow("blank") << QByteArray(" 1") << QByteArray("01") << QByteArray("2024") << QDate();
    QTest::addRow("empty") << QByteArray() << QByteArray("01") << QByteArray("2024") << QDate();
}

void TestReaderBasics::dates()
{
    QFETCH(QByteArray, day);
    QFETCH(QByteArray, month);
    QFETCH(QByteArray, year);
    QFETCH(QDate, date);
    // value_or maps a refused date to an invalid QDate, so one column covers both outcomes.
    QCOMPARE(conv::toDate(day, month, year).value_or(QDate()), date);
}

void TestReaderBasics::dispatch_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("bankCode");
    QTest::addColumn<ReaderKind>("kind");

    QTest::addRow("Febraban 237") << Layout::Febraban << "237" << ReaderKind::Febraban237;
    QTest::addRow("Febraban 637") << Layout::Febraban << "637" << ReaderKind::Febraban637;
    // The bank code is compared as text, so "0237" does not select the 237 reader.
    QTest::addRow("Febraban 0237 is another bank") << Layout::Febraban << "0237" << ReaderKind::Febraban;
    QTest::addRow("Febraban 341") << Layout::Febraban << "341" << ReaderKind::Febraban;
    // OFX and TXT layouts choose their reader regardless of bank code.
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
    // The history and species suffixes carry the bank code passed in, with different spacing for
    // each reader.
    const ReaderProfile b237 = readerProfile(ReaderKind::Febraban237, QStringLiteral("237"));
    QCOMPARE(b237.requiredBank, 237);
    QCOMPARE(b237.historySuffix, QStringLiteral(" e Banco 237. "));
    QCOMPARE(b237.speciesSuffix, QStringLiteral("  e Banco 237.  "));
    QVERIFY(!b237.commitsEachRow);

    // The 637 profile requires bank 637 even when the given bank code is empty.
    const ReaderProfile b637 = readerProfile(ReaderKind::Febraban637, QString());
    QCOMPARE(b637.requiredBank, 637);
    QCOMPARE(b637.bankSolution, QStringLiteral("Verificar se o banco informado no arquivo é o 637 - Sofisa. "));
    QCOMPARE(b637.speciesSuffix, QStringLiteral(" e Banco 637. "));
    QVERIFY(b637.commitsEachRow);

    const ReaderProfile ofx = readerProfile(ReaderKind::Ofx, QStringLiteral("001"));
    // The OFX profile requires no bank, commits each row and refuses reconciled days.
    QVERIFY(!ofx.requiredBank);
    QCOMPARE(ofx.historySuffix, QStringLiteral(" e Banco 001. "));
    QVERIFY(ofx.commitsEachRow);
    QVERIFY(ofx.refusesReconciledDays);

    const ReaderProfile txt = readerProfile(ReaderKind::Txt, QStringLiteral("341"));
    QCOMPARE(txt.speciesSuffix, QStringLiteral(" e Banco 341. "));
    QVERIFY(!txt.commitsEachRow);
    // The generic Febraban reader commits each row, unlike the 237 and TXT readers.
    QVERIFY(readerProfile(ReaderKind::Febraban, QStringLiteral("341")).commitsEachRow);
}

void TestReaderBasics::emptyCheck()
{
    const ImportOutcome noData =
        ImportOutcome::information(QStringLiteral("Não existe dados para o período selecionado.! "));
    // The same information outcome comes back for Febraban237 with 0 and for TXT with 3; only OFX
    // with 1 becomes the structure error.
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Febraban237, 0), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Txt, 3), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Ofx, 0), noData);
    QCOMPARE(outcomeForEmptyCheck(ReaderKind::Ofx, 1),
             ImportOutcome::error(QStringLiteral("Estrutura do Arquivo inválida! ")));
}

// Runs the slots without a GUI application; the .moc include is needed because the QObject class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReaderBasics)
#include "tst_readerbasics.moc"
