// Which layout a file's first bytes show: every shared real bank file, every
// reader fixture, and the forms in between.

#include "ReaderTestSupport.h"
#include "import/LayoutRecognition.h"
#include "support/TestDatabase.h"

#include <QDirIterator>
#include <QHash>
#include <QTest>

using namespace import;

namespace {

// "none" when the content is none of the three layouts.
QString guessed(const QByteArray &bytes)
{
    // Maps the optional layout to its display name, so every expectation in these tests is one of
    // the strings "Padrão Febraban", "TXT", "OFX" or "none".
    const LayoutGuess guess = recognizeLayout(bytes);
    return guess.layout ? layoutName(*guess.layout) : QStringLiteral("none");
}

// Builds one fixed-width record: `length` blanks with `start` written over the front. The `type`
// character goes to column 0 only when `start` is empty, so with a start the record type comes
// from `start` itself. For example, line('1', 200) is "1" followed by 199 blanks, and line('0',
// 240, "34100000") is those eight characters followed by 232 blanks.
QByteArray line(char type, int length, const QByteArray &start = {})
{
    QByteArray l(length, ' ');
    l.replace(0, start.size(), start);
    if (start.isEmpty())
        l[0] = type;
    return l;
}

// A 240-character header starting "34100000". Some forms rows overwrite its characters 3 to 6 with
// blanks or "0001" to make the "blank lot" and "another lot" cases.
QByteArray cnabHeader()
{
    QByteArray h = line('0', 240, "34100000");
    return h;
}

} // namespace

// Each private slot runs as a test; forms() runs once per row that forms_data() adds.
class TestLayoutRecognition : public QObject
{
    Q_OBJECT

private slots:
    void sharedSamples();
    void fixtures();
    void forms_data();
    void forms();
    void firstLineShown();
};

// Skipped when the shared samples are absent. Otherwise every file directly inside cnab240 and ofx
// must have an entry in the table, so a new sample file fails here until it is listed. A table
// entry with no file on disk is not reported.
void TestLayoutRecognition::sharedSamples()
{
    const QString dir = testsupport::samplesPath();
    if (dir.isEmpty())
        QSKIP("the shared sample files are not present");
    // Every file of the folders must be named here. The broken OFX files are
    // OFX by their form; the OFX import refuses them by their content.
    const QHash<QString, QString> expected{
        {"cnab240/itau341_autogeral_BL21053A.RET", "Padrão Febraban"},
        {"cnab240/itau341_autogeral_BL21053B.RET", "Padrão Febraban"},
        {"cnab240/itau341_autogeral_BL22053A.RET", "Padrão Febraban"},
        {"cnab240/itau341_autogeral_BL22053B.RET", "Padrão Febraban"},
        {"cnab240/synthetic_marcodpt_conciliacao_bb.txt", "Padrão Febraban"},
        {"cnab240/synthetic_marcodpt_conciliacao_bradesco.txt", "Padrão Febraban"},
        {"cnab240/synthetic_marcodpt_conciliacao_caixa.txt", "Padrão Febraban"},
        {"cnab240/synthetic_marcodpt_conciliacao_santander.txt", "Padrão Febraban"},
        // A 400-character collection return, and a CNAB-240 collection return
        // (lot of segments T and U): not statements.
        {"cnab240/negative_cnab400_synthetic_marcodpt_retorno_cobranca_itau.txt", "none"},
        {"cnab240/negative_cobranca_bb001_dattos_IEDCBR_181227_STY_001_2814485_001235.ret", "none"},
        {"ofx/bb001_annacruz_bb.ofx", "OFX"},
        {"ofx/bb001_asgrim_ofxdata-bb.ofx", "OFX"},
        {"ofx/bradesco237_annacruz_bradesco.ofx", "OFX"},
        {"ofx/caixa104_adelarcubs_extrato_caixa.ofx", "OFX"},
        {"ofx/itau341_adelarcubs_extrato_itau.ofx", "OFX"},
        {"ofx/itau341_adelarcubs_extrato_itau_iso.ofx", "OFX"},
        {"ofx/negative_libofx_heap-buffer-overflow-1.ofx", "OFX"},
        {"ofx/negative_ofxparse_decimal_error.ofx", "OFX"},
        {"ofx/nubank260_cc_ofxtools_br_nubank_cc.ofx", "OFX"},
        {"ofx/real0356_annacruz_sample.ofx", "OFX"},
        {"ofx/santander033_adelarcubs_extrato_santander.ofx", "OFX"},
        {"ofx/sicredi748_style_conversorofx_sicredi_anon.ofx", "OFX"},
        {"ofx/us_ofxparse_checking.ofx", "OFX"},
        {"ofx/us_ofxtools_stmtrs_v200.ofx", "OFX"},
    };
    QStringList seen;
    for (const QString &sub : {QStringLiteral("cnab240"), QStringLiteral("ofx")}) {
        // QDir::Files without the Subdirectories flag, so only files directly in each folder are
        // checked.
        QDirIterator it(dir + u'/' + sub, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = sub + u'/' + it.fileName();
            seen << name;
            // Checked before comparing. Otherwise an unlisted file would be compared against the
            // empty string that value() gives for a missing key.
            QVERIFY2(expected.contains(name), qPrintable(name + QStringLiteral(": not in the table")));
            QCOMPARE(guessed(readertest::fixture(path)), expected.value(name));
        }
    }
    // Without this check, an empty samples folder would pass with nothing compared.
    QVERIFY(!seen.isEmpty());
}

// Each fixture folder name maps to the one layout all its files must show, whatever their readers
// later make of them.
void TestLayoutRecognition::fixtures()
{
    // The readers' own fixtures, also those they refuse for a bad field or a
    // short line: the form still shows the layout.
    const QString data = QFINDTESTDATA("../data");
    // QFINDTESTDATA gives an empty string when the folder cannot be found.
    QVERIFY(!data.isEmpty());
    const QHash<QString, QString> byFolder{{"cnab240", "Padrão Febraban"}, {"txt", "TXT"}, {"ofx", "OFX"}};
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        QDirIterator files(data + u'/' + it.key(), QDir::Files);
        // Each of the three folders must hold at least one file, so a folder that is empty or
        // missing fails instead of passing with nothing checked.
        QVERIFY(files.hasNext());
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(guessed(readertest::fixture(path)) == it.value(), qPrintable(path));
        }
    }
}

void TestLayoutRecognition::forms_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("layout");

    // These two lot records match up to "34100011" and differ in the character after it ('E'
    // against 'T'), which is what separates the statement row from the collection row below.
    const QByteArray statementLot = line('1', 240, "34100011E0440031");
    const QByteArray collectionLot = line('1', 240, "34100011T0100020");
    // Neither empty input nor input made only of blank lines shows any layout.
    QTest::addRow("empty") << QByteArray() << "none";
    QTest::addRow("blank lines") << QByteArray("\r\n\r\n") << "none";
    QTest::addRow("cnab240 header alone") << cnabHeader() + "\r\n"
                                          << "Padrão Febraban";
    // A header whose lot characters are blank still counts when a statement lot follows. The
    // "another lot" row, with "0001" there and nothing after it, does not count.
    QTest::addRow("cnab240 header with a blank lot")
        << QByteArray(cnabHeader()).replace(3, 4, "    ") + "\r\n" + statementLot + "\r\n"
        << "Padrão Febraban";
    QTest::addRow("cnab240 header with another lot") << QByteArray(cnabHeader()).replace(3, 4, "0001") << "none";
    QTest::addRow("cnab240 statement lot") << cnabHeader() + "\n" + statementLot + "\n"
                                           << "Padrão Febraban";
    QTest::addRow("cnab240 collection lot") << cnabHeader() + "\n" + collectionLot + "\n"
                                            << "none";
    // A lot record with blanks after "34100011" is accepted like a statement lot. Only an explicit
    // collection operation is turned away.
    QTest::addRow("cnab240 lot without operation") << cnabHeader() + "\n" + line('1', 240, "34100011") + "\n"
                                                   << "Padrão Febraban";
    // A lot record with no header before it is not Febraban.
    QTest::addRow("cnab240 lot header first") << statementLot + "\n"
                                              << "none";
    QTest::addRow("cnab240 letters for a bank") << line('0', 240, "AB100000") << "none";
    // One character short of 240 is enough to refuse, so the header length must be exact.
    QTest::addRow("cnab240 header of 239") << cnabHeader().left(239) << "none";
    QTest::addRow("cnab400") << line('0', 400, "02RETORNO") << "none";
    // 200-character records starting '1' then '2', or '0' then '2', read as TXT. The next row,
    // with records starting '7' and '9', has the same length but is refused.
    QTest::addRow("txt balance") << line('1', 200) + "\r\n" + line('2', 200) << "TXT";
    QTest::addRow("txt header then movement") << line('0', 200) + "\n" + line('2', 200) << "TXT";
    QTest::addRow("200 characters of another kind") << line('7', 200) + "\n" + line('9', 200) << "none";
    QTest::addRow("ofx 1 header") << QByteArray("OFXHEADER:100\r\nDATA:OFXSGML\r\n") << "OFX";
    // Blank lines and leading spaces before the element are skipped, and the next row shows that
    // case does not matter.
    QTest::addRow("ofx element after blanks") << QByteArray("\r\n  <OFX>\r\n<SIGNONMSGSRSV1>") << "OFX";
    QTest::addRow("ofx lower case") << QByteArray("<ofx><signonmsgsrsv1>") << "OFX";
    // An OFX 2 processing instruction after the XML declaration is OFX. The next row shows that a
    // plain XML declaration alone is not.
    QTest::addRow("ofx 2 declaration")
        << QByteArray("<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"200\"?>\n<OFX>") << "OFX";
    QTest::addRow("other xml") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>") << "none";
    // A UTF-16 little-endian byte-order mark followed by 12 bytes, which are the six UTF-16 units
    // of "<OFX>\n".
    QTest::addRow("ofx utf-16 with mark")
        << QByteArray("\xff\xfe", 2) + QByteArray::fromRawData(reinterpret_cast<const char *>(u"<OFX>\n"), 12) << "OFX";
    // "<OFX>" only counts on the first line that is not blank. Text above it hides it.
    QTest::addRow("ofx named further down") << QByteArray("Extrato\n<OFX>\n") << "none";
    QTest::addRow("pdf") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n") << "none";
}

void TestLayoutRecognition::forms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, layout);
    QCOMPARE(guessed(bytes), layout);
}

// Leading blank lines are skipped. The control byte 0x01 is shown as '·', and everything after the
// first newline is dropped.
void TestLayoutRecognition::firstLineShown()
{
    // The first line that is not blank, cut, with its control bytes visible.
    const LayoutGuess pdf = recognizeLayout(QByteArray("\n\n%PDF-1.4\x01x\n2"));
    QCOMPARE(pdf.firstLine, QStringLiteral("%PDF-1.4·x"));
    // A 400-character line is cut to 80 characters plus an ellipsis.
    const LayoutGuess longLine = recognizeLayout(QByteArray(400, 'A'));
    QCOMPARE(longLine.firstLine, QString(80, u'A') + u'…');
    // The lone byte 0xE3, which is not valid UTF-8, comes out as 'ã' rather than as a replacement
    // character.
    const LayoutGuess latin = recognizeLayout(QByteArray("Cart\xe3o"));
    QCOMPARE(latin.firstLine, QStringLiteral("Cartão"));
}

// Runs under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestLayoutRecognition)
#include "tst_layoutrecognition.moc"
