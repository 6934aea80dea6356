// Whether a statement file's lines add up to the balances the bank wrote in
// it: CNAB-240 lots (opening balance, closing balance and totals), OFX
// statements (LEDGERBAL only) and the TXT layout (opening balance only).

#include "PipelineTestSupport.h"
#include "ReaderTestSupport.h"
#include "import/BalanceCheck.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;
using readertest::joined;
using readertest::patched;
using readertest::records;
using readertest::without;

// QTest data columns and QFETCH can carry only types registered with Qt's metatype system, and the
// enum and optional columns below need that.
Q_DECLARE_METATYPE(import::BalanceState)
Q_DECLARE_METATYPE(import::BalanceGap)
Q_DECLARE_METATYPE(std::optional<import::Cents>)

namespace {

// Opening 500.00; a credit of 100.00 and a debit of 25.50 on 10/01/2023:
// records 0 header, 1 lot header, 2 credit, 3 debit, 4 lot trailer, 5 trailer.
QByteArray lot(Cents opening = 50000)
{
    // cnabFile writes the lot trailer's closing balance as opening + credits − debits, so the
    // untouched lot balances. For example, 50000 + 10000 − 2550 = 57450, and with the default
    // opening that is the closing every cnab240 row expects.
    return cnabFile(Cnab::OtherBanks,
                    {cnabLine(kDay1, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("1")),
                     cnabLine(kDay1, 2550, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))},
                    opening);
}

// Ten credits of 18 nines each: their sum does not fit in 64 bits.
QByteArray hugeCredits()
{
    // Record 2 is the credit detail. Byte offset 150 is its 1-based value field at 151, 18 digits
    // wide.
    QList<QByteArray> lines = records(lot());
    lines[2].replace(150, 18, QByteArray(18, '9'));
    // Each pass inserts a copy of the patched credit at index 2, giving ten credit records before
    // the debit. The lot trailer keeps the totals of the original lot.
    for (int i = 0; i < 9; ++i)
        lines.insert(2, lines[2]);
    return joined(lines);
}

} // namespace

// Each slot calls checkBalances on bytes built in memory or read from the shared samples. It then
// inspects the BalanceFinding list, or its balanceText, that comes back.
class TestBalanceCheck : public QObject
{
    Q_OBJECT

private slots:
    void cnab240_data();
    void cnab240();
    void twoLotsAreTwoFindings();
    void sumsBeyond64Bits();
    void ofx_data();
    void ofx();
    void txtHasNoClosingBalance();
    void samples_data();
    void samples();
};

void TestBalanceCheck::cnab240_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<BalanceState>("state");
    QTest::addColumn<BalanceGap>("gap");
    QTest::addColumn<std::optional<Cents>>("expected");
    QTest::addColumn<std::optional<Cents>>("difference");

    const auto agrees = BalanceState::Agrees;
    const auto differs = BalanceState::Differs;
    const auto notChecked = BalanceState::NotChecked;
    using C = std::optional<Cents>;
    // Expected is opening + credits − debits = 50000 + 10000 − 2550 = 57450. Difference is the
    // file's closing minus that expected value, here 0.
    QTest::addRow("balances agree") << lot() << agrees << BalanceGap::None << C(57450) << C(0);
    // A negative opening is written with sign D: −80000 + 10000 − 2550 = −72550. The trailer's
    // closing also comes out negative, so this lot agrees too.
    QTest::addRow("debit balances agree") << lot(-80000) << agrees << BalanceGap::None << C(-72550) << C(0);
    // A lost line shows as its own amount: plus for a credit, minus for a debit.
    QTest::addRow("credit line removed") << without(lot(), 2) << differs << BalanceGap::None << C(47450) << C(10000);
    // Without the debit, expected is 50000 + 10000 = 60000. The trailer still says 57450, so the
    // difference is 57450 − 60000 = −2550.
    QTest::addRow("debit line removed") << without(lot(), 3) << differs << BalanceGap::None << C(60000) << C(-2550);
    // The closing balance agrees but the trailer's credit total does not.
    QTest::addRow("credit total differs")
        << patched(lot(), 4, 195, "000000000000010001") << differs << BalanceGap::None << C(57450) << C(0);
    // The trailer's value 57450 is now read as −57450. The difference is −57450 − 57450 = −114900.
    // The row above patches the credit total to 10001 and shows that Differs can come from the
    // totals alone, with a difference of 0.
    QTest::addRow("closing balance sign")
        << patched(lot(), 4, 169, "D") << differs << BalanceGap::None << C(57450) << C(-114900);
    // Zero debit and credit totals count as absent. The state is then NotChecked, yet expected and
    // difference are still computed from the closing balance.
    QTest::addRow("trailer without totals")
        << patched(patched(lot(), 4, 177, QByteArray(18, '0')), 4, 195, QByteArray(18, '0')) << notChecked
        << BalanceGap::NoTotals << C(57450) << C(0);
    // 36 blanks cover both 18-digit total fields, at 177 and 195.
    QTest::addRow("trailer with blank totals")
        << patched(lot(), 4, 177, QByteArray(36, ' ')) << notChecked << BalanceGap::NoTotals << C(57450) << C(0);
    // With no lot trailer there is no closing balance, so the difference stays empty.
    QTest::addRow("lot without trailer") << without(lot(), 4) << notChecked << BalanceGap::NoTrailer << C(57450) << C();
    // A non-digit in the closing field leaves no closing value, so the difference is empty, not 0.
    QTest::addRow("closing balance not a number")
        << patched(lot(), 4, 151, "12345678901234567X") << notChecked << BalanceGap::Unreadable << C(57450) << C();
    // An empty lot agrees when its closing balance is its opening one.
    QTest::addRow("empty lot") << cnabFile(Cnab::OtherBanks, {}, 1234) << agrees << BalanceGap::None << C(1234) << C(0);
}

void TestBalanceCheck::cnab240()
{
    QFETCH(QByteArray, file);
    QFETCH(BalanceState, state);
    QFETCH(BalanceGap, gap);
    QFETCH(std::optional<Cents>, expected);
    QFETCH(std::optional<Cents>, difference);

    const QList<BalanceFinding> found = checkBalances(file, Layout::Febraban);
    QCOMPARE(found.size(), 1);
    const BalanceFinding &f = found.first();
    QCOMPARE(f.state, state);
    QCOMPARE(f.gap, gap);
    QCOMPARE(f.expected(), expected);
    QCOMPARE(f.difference(), difference);
    // line is the 1-based record number of the lot's header: record index 1 here.
    QCOMPARE(f.line, 2);
}

void TestBalanceCheck::twoLotsAreTwoFindings()
{
    // The second lot of another account lost its debit line.
    QList<QByteArray> first = records(lot());
    CnabLine other = cnabLine(kDay2, 700, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("3"));
    other.conta = QStringLiteral("000000654321");
    other.digitoConta = QStringLiteral("0");
    QList<QByteArray> second = records(cnabFile(Cnab::OtherBanks, {other}, 100));
    // The joined file holds the first file's header, lot header, both details and lot trailer,
    // then the second lot's header and trailer and the second file's trailer. The second lot's
    // debit is dropped, as is the first file's trailer.
    QList<QByteArray> lines = first.mid(0, 5) + QList<QByteArray>{second[1], second[3], second[4]};
    const QList<BalanceFinding> found = checkBalances(joined(lines), Layout::Febraban);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].state, BalanceState::Agrees);
    QCOMPARE(found[0].day, kDay1);
    QCOMPARE(found[1].state, BalanceState::Differs);
    // The second lot's trailer closing is 100 − 700 = −600, against an expected 100, giving −700.
    // The account text drops the leading zeros of agency and account.
    QCOMPARE(found[1].account, QStringLiteral("1234-5 / 654321-0"));
    // The second lot header sits at index 5, right after the first file's five records.
    QCOMPARE(found[1].line, 6);
    QCOMPARE(found[1].difference(), std::optional<Cents>(-700));
    QCOMPARE(found[1].fileDebits, std::optional<Cents>(700));
    QCOMPARE(found[1].debits, Cents(0));
}

void TestBalanceCheck::sumsBeyond64Bits()
{
    // Not checked rather than a wrapped-around sum called a difference.
    const QList<BalanceFinding> found = checkBalances(hugeCredits(), Layout::Febraban);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].state, BalanceState::NotChecked);
    QCOMPARE(found[0].gap, BalanceGap::Unreadable);
    // Even an overflowed lot yields a printable summary.
    QVERIFY(!balanceText(found[0]).isEmpty());
}

void TestBalanceCheck::ofx_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<BalanceGap>("gap");
    QTest::addColumn<std::optional<Cents>>("closing");
    QTest::addColumn<std::optional<Cents>>("impliedOpening");
    QTest::addColumn<QDate>("day");

    // The amounts are written with a comma and a dot. Both decimal separators must parse, to 10000
    // and 2550.
    const QList<OfxTransaction> lines{
        {QStringLiteral("CREDIT"), kDay1, QStringLiteral("100,00"), QStringLiteral("1"), {}, QStringLiteral("PIX")},
        {QStringLiteral("DEBIT"), kDay2, QStringLiteral("-25.50"), QStringLiteral("2"), {}, QStringLiteral("TARIFA")}};
    using C = std::optional<Cents>;
    // OFX has no opening balance: LEDGERBAL gives the closing one, and the
    // opening it implies is shown, never called an agreement.
    QTest::addRow("with LEDGERBAL") << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), lines,
                                               QStringLiteral("574.50"), kDay2)
                                    << BalanceGap::NoOpeningBalance << C(57450) << C(50000) << kDay2;
    // The implied opening is closing − credits + debits = −1000 − 10000 + 2550 = −8450. For the
    // row above it is 57450 − 10000 + 2550 = 50000.
    QTest::addRow("negative LEDGERBAL") << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), lines,
                                                   QStringLiteral("-10,00"), kDay2)
                                        << BalanceGap::NoOpeningBalance << C(-1000) << C(-8450) << kDay2;
    // Without LEDGERBAL there is no closing balance, no implied opening and no as-of day.
    QTest::addRow("without LEDGERBAL") << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), lines)
                                       << BalanceGap::NoClosingBalance << C() << C() << QDate();
}

void TestBalanceCheck::ofx()
{
    QFETCH(QByteArray, file);
    QFETCH(BalanceGap, gap);
    QFETCH(std::optional<Cents>, closing);
    QFETCH(std::optional<Cents>, impliedOpening);
    QFETCH(QDate, day);

    const QList<BalanceFinding> found = checkBalances(file, Layout::Ofx);
    QCOMPARE(found.size(), 1);
    const BalanceFinding &f = found.first();
    QCOMPARE(f.state, BalanceState::NotChecked);
    QCOMPARE(f.gap, gap);
    // The account text is ACCTID as written. The BANKID is not part of it.
    QCOMPARE(f.account, QStringLiteral("123456-7"));
    QCOMPARE(f.credits, Cents(10000));
    QCOMPARE(f.debits, Cents(2550));
    QCOMPARE(f.lineCount, 2);
    QCOMPARE(f.closing, closing);
    QCOMPARE(f.impliedOpening(), impliedOpening);
    QCOMPARE(f.day, day);
    // OFX findings never carry a difference, whether or not LEDGERBAL is present.
    QCOMPARE(f.difference(), std::optional<Cents>());
}

void TestBalanceCheck::txtHasNoClosingBalance()
{
    TxtLine credit;
    credit.day = kDay1;
    credit.valor = 2000;
    credit.categoria = QStringLiteral("200");
    TxtLine debit = credit;
    debit.valor = 300;
    // Category 200 makes the first line a credit and 105 makes this one a debit, so the sums are
    // 2000 and 300.
    debit.categoria = QStringLiteral("105");
    const QList<BalanceFinding> found = checkBalances(txtFile({credit, debit}), Layout::Txt);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].state, BalanceState::NotChecked);
    QCOMPARE(found[0].gap, BalanceGap::NoClosingBalance);
    // The TXT balance record always writes a zero balance, so the opening read back is 0.
    QCOMPARE(found[0].opening, std::optional<Cents>(0));
    QCOMPARE(found[0].credits, Cents(2000));
    QCOMPARE(found[0].debits, Cents(300));
    // The movement's account field is zero-padded to 19 digits, and the text shows it without
    // leading zeros.
    QCOMPARE(found[0].account, QStringLiteral("912-0 / 98765-4"));
}

void TestBalanceCheck::samples_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("findings");

    // Real returns balance lot by lot; the generated ones do not.
    auto row = [](const char *file, Layout layout, const char *findings) {
        QTest::addRow("%s", file) << QString::fromLatin1(file) << layout << QString::fromUtf8(findings);
    };
    row("cnab240/itau341_autogeral_BL21053A.RET", Layout::Febraban,
        "Conta 278-2 / 90749 em 20/05/2013: saldo confere; saldo inicial 50,00, créditos 6,01, débitos 0,00, "
        "esperado 56,01, saldo final do arquivo 56,01, diferença 0,00.");
    row("cnab240/itau341_autogeral_BL21053B.RET", Layout::Febraban,
        "Conta 278-2 / 92471 em 20/05/2013: saldo confere; saldo inicial -5.382,22, créditos 30.141,14, "
        "débitos 17.523,10, esperado 7.235,82, saldo final do arquivo 7.235,82, diferença 0,00.");
    row("cnab240/itau341_autogeral_BL22053A.RET", Layout::Febraban,
        "Conta 278-2 / 90749 em 21/05/2013: saldo confere; saldo inicial 56,01, créditos 0,00, débitos 0,00, "
        "esperado 56,01, saldo final do arquivo 56,01, diferença 0,00.");
    row("cnab240/itau341_autogeral_BL22053B.RET", Layout::Febraban,
        "Conta 278-2 / 92471 em 21/05/2013: saldo confere; saldo inicial 7.235,82, créditos 10.830,83, "
        "débitos 25.105,07, esperado -7.038,42, saldo final do arquivo -7.038,42, diferença 0,00.");
    // Expected is 932.410,81 + 11.323,07 − 16.336,22 = 927.397,66. The difference is 211.365,49 −
    // 927.397,66 = −716.032,17.
    row("cnab240/synthetic_marcodpt_conciliacao_bb.txt", Layout::Febraban,
        "Conta 679-9 / 2726711-0 em 24/11/2022: saldo NÃO confere; saldo inicial 932.410,81, créditos "
        "11.323,07, débitos 16.336,22, esperado 927.397,66, saldo final do arquivo 211.365,49, "
        "diferença -716.032,17.");
    // The implied opening is 207,70 − 0,00 + 301,52 = 509,22.
    row("ofx/caixa104_adelarcubs_extrato_caixa.ofx", Layout::Ofx,
        "Conta 213412341 em 21/09/2015: saldo não conferido (o OFX não traz saldo inicial); créditos "
        "0,00, débitos 301,52, saldo final do arquivo 207,70, saldo inicial implícito 509,22.");
}

void TestBalanceCheck::samples()
{
    QFETCH(QString, file);
    QFETCH(Layout, layout);
    QFETCH(QString, findings);

    const QString dir = testsupport::samplesPath();
    // The samples live outside the repository, so the test is skipped rather than failed when they
    // are absent.
    if (dir.isEmpty())
        QSKIP("the shared sample files are not present");
    QStringList texts;
    for (const BalanceFinding &f : checkBalances(readertest::fixture(dir + u'/' + file), layout))
        texts << balanceText(f);
    // The findings of a file are joined by newlines. Every sample here expects exactly one.
    QCOMPARE(texts.join(u'\n'), findings);
}

// The tests run without creating a GUI application.
QTEST_GUILESS_MAIN(TestBalanceCheck)
#include "tst_balancecheck.moc"
