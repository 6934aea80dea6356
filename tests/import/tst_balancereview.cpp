// The bank's balances against the lines of an import, on the database: what
// the review gets, and that the finding neither blocks the commit nor
// writes to the inconsistency log.

#include "PipelineTestSupport.h"
#include "import/StagingChecks.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

// Registered so these enum, optional and Period values can be carried as QTest data columns in
// reviewed_data and read back with QFETCH in reviewed.
Q_DECLARE_METATYPE(import::BalanceState)
Q_DECLARE_METATYPE(import::BalanceGap)
Q_DECLARE_METATYPE(import::Layout)
Q_DECLARE_METATYPE(std::optional<import::Cents>)
Q_DECLARE_METATYPE(std::optional<import::Period>)

namespace {

// Consistent lines of demo account 2 on two days: 2.50 and 12.90 debited,
// 1,500.00 credited.
QList<CnabLine> consistent()
{
    // The removal rows in reviewed_data take record 3 as the 1,500.00 credit and record 4 as the
    // 12.90 debit, so they rely on this order.
    return {cnabLine(kDay1, 250, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
            cnabLine(kDay1, 150000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2")),
            cnabLine(kDay2, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("3"))};
}

// The CNAB file without its record `index` (0 header, 1 lot header, 2.. lines).
QByteArray without(const QByteArray &file, int index)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeAt(index);
    return lines.join('\n');
}

QByteArray withoutTotals(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    // The lot trailer is the last record but one (then the file trailer, then
    // the empty end).
    QByteArray &trailer = lines[lines.size() - 3];
    // Zeroing this span of the lot trailer is what the "cnab lot without totals" row expects to be
    // reported as NotChecked with gap NoTotals.
    trailer.replace(176, 36, QByteArray(36, '0'));
    return lines.join('\n');
}

// Uses the same kDay1 to kDay3 window that cleanup deletes; reviewed only needs the count to be
// above zero after the commit.
qint64 statementCount(const data::Connection &conn)
{
    return count(conn,
                 QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO "
                                "BETWEEN :A AND :B"),
                 {{QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay3}});
}

} // namespace

// Runs each reviewed_data row as a full import and commit on one demo database, and removes the
// committed statements between rows.
class TestBalanceReview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reviewed_data();
    void reviewed();

private:
    // Created once in initTestCase and kept for the whole run; conn_ is taken from it, and init
    // checks it again before every row.
    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    // Holds the import files; every row writes its bytes under the same name, saldo.ret.
    QTemporaryDir dir_;
};

void TestBalanceReview::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
}

void TestBalanceReview::init()
{
    ORVIK_REQUIRE_DATABASE(*db_);
    DesfazTransacao(conn_);
}

void TestBalanceReview::cleanup()
{
    DesfazTransacao(conn_);
    // Each row commits, so its statements must go here, or the item count in the next row would
    // also see them.
    conn_.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO BETWEEN :A AND :B"),
                  {{QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay3}});
}

void TestBalanceReview::reviewed_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<Period>>("period");
    QTest::addColumn<BalanceState>("state");
    QTest::addColumn<BalanceGap>("gap");
    QTest::addColumn<std::optional<Cents>>("difference");
    QTest::addColumn<std::optional<Cents>>("closing");
    QTest::addColumn<int>("items");

    using C = std::optional<Cents>;
    // Closing 158460 = 10000 − 250 + 150000 − 1290, the 10000 passed here plus the net of the
    // three lines; the CNAB rows all keep it, because removing a detail record leaves the trailers
    // as they were.
    const QByteArray cnab = cnabFile(Cnab::Bank237, consistent(), 10000);
    QTest::addRow("cnab balances agree") << Layout::Febraban << cnab << std::optional<Period>() << BalanceState::Agrees
                                         << BalanceGap::None << C(0) << C(158460) << 3;
    // The lost line is missing from the review and from the balance alike.
    QTest::addRow("cnab credit line removed")
        << Layout::Febraban << without(cnab, 3) << std::optional<Period>() << BalanceState::Differs << BalanceGap::None
        << C(150000) << C(158460) << 2;
    // Removing record 4 drops the 12.90 debit, so the difference is −1290, opposite in sign to the
    // +150000 of the removed credit.
    QTest::addRow("cnab debit line removed") << Layout::Febraban << without(cnab, 4) << std::optional<Period>()
                                             << BalanceState::Differs << BalanceGap::None << C(-1290) << C(158460) << 2;
    // With the totals zeroed there is nothing to compare against, yet the difference still reads 0
    // and all 3 lines are staged.
    QTest::addRow("cnab lot without totals")
        << Layout::Febraban << withoutTotals(cnab) << std::optional<Period>() << BalanceState::NotChecked
        << BalanceGap::NoTotals << C(0) << C(158460) << 3;
    // The bank's balances cover the whole file, whatever the period imported.
    QTest::addRow("cnab period of one day") << Layout::Febraban << cnab << std::optional<Period>(Period{kDay2, kDay2})
                                            << BalanceState::Agrees << BalanceGap::None << C(0) << C(158460) << 1;

    // Two debits, 2.50 on kDay1 and 12.90 on kDay2; both OFX rows expect the difference to be
    // unset.
    const QList<OfxTransaction> ofxLines{{QStringLiteral("DEBIT"),
                                          kDay1,
                                          QStringLiteral("-2.50"),
                                          QStringLiteral("F1"),
                                          {},
                                          QStringLiteral("TARIFA BANCARIA")},
                                         {QStringLiteral("DEBIT"),
                                          kDay2,
                                          QStringLiteral("-12.90"),
                                          QStringLiteral("F2"),
                                          {},
                                          QStringLiteral("TARIFA BANCARIA")}};
    // The "84.60" ledger balance becomes closing 8460 cents, but without an opening balance the
    // check cannot run.
    QTest::addRow("ofx with LEDGERBAL") << Layout::Ofx
                                        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), ofxLines,
                                                   QStringLiteral("84.60"), kDay2)
                                        << std::optional<Period>() << BalanceState::NotChecked
                                        << BalanceGap::NoOpeningBalance << C() << C(8460) << 2;
    // Without a ledger balance, both the closing balance and the difference stay unset.
    QTest::addRow("ofx without LEDGERBAL")
        << Layout::Ofx << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), ofxLines)
        << std::optional<Period>() << BalanceState::NotChecked << BalanceGap::NoClosingBalance << C() << C() << 2;
}

void TestBalanceReview::reviewed()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, file);
    QFETCH(std::optional<Period>, period);
    QFETCH(BalanceState, state);
    QFETCH(BalanceGap, gap);
    QFETCH(std::optional<Cents>, difference);
    QFETCH(std::optional<Cents>, closing);
    QFETCH(int, items);

    // Each row uses a new session on the Bradesco demo account with that row's layout; an unset
    // period imports every line of the file.
    ImportSession s = session(conn_, kAccountBradesco, layout);
    s.setPeriod(period);
    s.setFilePath(writeFile(dir_, QStringLiteral("saldo.ret"), file));
    // The import must succeed in every row, even when the balances differ; its text is shown on
    // failure.
    const ImportOutcome imported = s.importFile();
    QVERIFY2(imported.ok(), qPrintable(imported.text));

    // Each import is expected to give exactly one balance finding, whatever its state.
    const QList<BalanceFinding> &found = s.balanceFindings();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].state, state);
    QCOMPARE(found[0].gap, gap);
    QCOMPARE(found[0].difference(), difference);
    QCOMPARE(found[0].closing, closing);

    // Informs only: no kind "S" in the log, nothing refused.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO WHERE TIPO = 'S'")),
             0);
    // A balance finding alone must not mark the session inconsistent; on failure the log lines are
    // printed to show why.
    QVERIFY2(!s.hasInconsistencies(), qPrintable(logLines(conn_).join(u'\n')));
    // checkCommit must already report Committed before the real commit runs, and the commit must
    // then agree.
    QCOMPARE(s.checkCommit().status, CommitResult::Status::Committed);
    const CommitResult done = s.commit();
    QCOMPARE(done.status, CommitResult::Status::Committed);
    // The items in the window must match the row: 3 for the whole CNAB file, 2 after a removal or
    // for OFX, 1 for the one-day period.
    QCOMPARE(count(conn_,
                   QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I JOIN "
                                  "ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                                  "I.ID_EXTRATO_BANCARIO WHERE E.DATA_MOVIMENTO BETWEEN :A AND :B"),
                   {{QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay3}}),
             qint64(items));
    QVERIFY(statementCount(conn_) > 0);
}

QTEST_GUILESS_MAIN(TestBalanceReview)
#include "tst_balancereview.moc"
