// Imports of several sessions at once: each stages, checks and commits only
// its own file's lines, and a review left open keeps nobody else waiting.

#include "PipelineTestSupport.h"
#include "platform/backends/Backends.h"
#include "platform/data/Money.h"
#include "platform/data/SqlError.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

using namespace import;
using namespace pipelinetest;

namespace {

// Three more Bradesco accounts of company 1 (agency 1234-5) beside the
// demo's 123456-7, so four imports can each have an account of their own.
struct TestAccount
{
    qint64 id;
    QString numero;
    QString digito;
};
const QList<TestAccount> kAccounts = {{kAccountBradesco, QStringLiteral("123456"), QStringLiteral("7")},
                                      {101, QStringLiteral("111111"), QStringLiteral("1")},
                                      {102, QStringLiteral("222222"), QStringLiteral("2")},
                                      {103, QStringLiteral("333333"), QStringLiteral("3")}};

void addAccounts(const data::Connection &conn)
{
    for (const TestAccount &c : kAccounts.mid(1))
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE\n"
                                    " (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME,\n"
                                    "  ATIVA, CODIGO_EMPRESA)\n"
                                    "VALUES (:ID, 2, :NUMERO, :DIGITO, 'Teste', 'S', 1)"),
                     {{QStringLiteral("ID"), c.id},
                      {QStringLiteral("NUMERO"), c.numero.toLongLong()},
                      {QStringLiteral("DIGITO"), c.digito}});
}

// `count` lines of the account from `first` on, debits and credits, up to
// 200 a day (all in 2023, away from the demo statements);
// documents start with `tag` so each file's items are its own.
QList<CnabLine> lines(const TestAccount &c, QDate first, int count, const QString &tag)
{
    QList<CnabLine> out;
    for (int i = 0; i < count; ++i) {
        CnabLine l = cnabLine(first.addDays(i / 200), 100 + i, i % 2 ? 'C' : 'D',
                              i % 2 ? QStringLiteral("PIX RECEBIDO") : QStringLiteral("TARIFA BANCARIA"),
                              tag + QString::number(i));
        l.conta = c.numero.rightJustified(12, u'0');
        l.digitoConta = c.digito;
        out << l;
    }
    return out;
}

QByteArray ofx(const TestAccount &c, const QList<CnabLine> &lines)
{
    QList<OfxTransaction> t;
    for (const CnabLine &l : lines)
        t.append({l.tipo == 'D' ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT"), l.day,
                  (l.tipo == 'D' ? QStringLiteral("-") : QString()) + data::decimalText(l.valor), l.documento,
                  l.documento, l.historico});
    return ofxFile(QStringLiteral("237"), c.numero + u'-' + c.digito, t);
}

const QDate kEnd(2024, 1, 1);

// The account's committed items, "day|document|cents", sorted.
QStringList committed(const data::Connection &conn, qint64 conta)
{
    QStringList out;
    data::Cursor q(
        conn,
        QStringLiteral("SELECT e.DATA_MOVIMENTO, i.DOCUMENTO, i.VALOR\n"
                       "  FROM ORVIK_FIN.EXTRATO_BANCARIO e\n"
                       "  JOIN ORVIK_FIN.EXTRATO_BANCARIO_ITEM i ON i.ID_EXTRATO_BANCARIO = e.ID_EXTRATO_BANCARIO\n"
                       " WHERE e.SEQUENCIAL_CONTA_CORRENTE = :CONTA AND e.DATA_MOVIMENTO < :FIM\n"
                       " ORDER BY e.DATA_MOVIMENTO, i.DOCUMENTO"),
        {{QStringLiteral("CONTA"), conta}, {QStringLiteral("FIM"), kEnd}});
    while (q.next())
        out << QStringLiteral("%1|%2|%3")
                   .arg(data::dateOf(q.value(0)).toString(Qt::ISODate), q.value(1).toString())
                   .arg(data::centsOf(q.value(2)).value_or(-1));
    out.sort();
    return out;
}

QStringList expected(const QList<CnabLine> &lines)
{
    QStringList out;
    for (const CnabLine &l : lines)
        out << QStringLiteral("%1|%2|%3").arg(l.day.toString(Qt::ISODate), l.documento).arg(l.valor);
    out.sort();
    return out;
}

void removeStatements(const data::Connection &conn)
{
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO IN\n"
                                " (SELECT ID_EXTRATO_BANCARIO FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                                "   WHERE DATA_MOVIMENTO < :FIM)"),
                 {{QStringLiteral("FIM"), kEnd}});
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO < :FIM"),
                 {{QStringLiteral("FIM"), kEnd}});
}

// One whole import on a connection of its own, in a thread of its own.
struct OtherImport
{
    backends::Location location;
    qint64 conta = 0;
    Layout layout = Layout::Febraban;
    QByteArray bytes;
    bool commit = false;

    std::atomic<bool> done = false;
    ImportOutcome outcome;
    CommitResult commitResult;
    QString failure;

    void run()
    {
        const QString name = QStringLiteral("orvik_outra_importacao");
        try {
            {
                const data::Connection conn = backends::open(location, name);
                ImportSession s = session(conn, conta, layout);
                outcome = s.importFile(bytes);
                if (outcome.ok() && commit)
                    commitResult = s.commit();
            }
        } catch (const data::DatabaseError &e) {
            failure = e.message();
        }
        backends::close(name);
        done = true;
    }
};

} // namespace

class TestImportIsolation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anotherImportBetweenStagingAndCheck_data();
    void anotherImportBetweenStagingAndCheck();
    void openReviewKeepsNobodyWaiting();
    void fourImportsAtOnce();

private:
    std::unique_ptr<testsupport::TestDatabase> db_;
    QTemporaryDir dir_;
};

void TestImportIsolation::init()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    addAccounts(db_->connection());
}

void TestImportIsolation::cleanup()
{
    db_.reset();
}

void TestImportIsolation::anotherImportBetweenStagingAndCheck_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("otherAccount"); // index in kAccounts
    QTest::addColumn<bool>("otherCommits");

    for (const Layout layout : {Layout::Ofx, Layout::Febraban}) {
        const char *name = layout == Layout::Ofx ? "OFX" : "CNAB";
        QTest::addRow("%s, other account committed", name) << layout << 1 << true;
        QTest::addRow("%s, other account only checked", name) << layout << 1 << false;
        QTest::addRow("%s, same account, other day, only checked", name) << layout << 0 << false;
    }
}

// One import is held right after its lines are staged while another reads,
// stages, checks and maybe commits a file of its own; then the first goes on.
// (On SQLite the second waits for the first's write lock, on PostgreSQL it
// runs to its end meanwhile: either way each commits exactly its own lines.)
void TestImportIsolation::anotherImportBetweenStagingAndCheck()
{
    QFETCH(Layout, layout);
    QFETCH(int, otherAccount);
    QFETCH(bool, otherCommits);
    const TestAccount mine = kAccounts.at(0);
    const TestAccount theirs = kAccounts.at(otherAccount);
    const QList<CnabLine> myLines = lines(mine, kDay1, 300, QStringLiteral("A"));
    const QList<CnabLine> theirLines = lines(theirs, kDay3.addDays(30), 2, QStringLiteral("B"));
    const auto file = [&](const TestAccount &c, const QList<CnabLine> &l) {
        return layout == Layout::Ofx ? ofx(c, l) : cnabFile(Cnab::Bank237, l);
    };

    OtherImport other;
    other.location = db_->location();
    other.conta = theirs.id;
    other.layout = layout;
    other.bytes = file(theirs, theirLines);
    other.commit = otherCommits;
    std::unique_ptr<QThread> thread;

    ImportSession s = session(db_->connection(), mine.id, layout);
    s.onStepStarted = [&](ImportSession::Step step) {
        if (step != ImportSession::Step::Checking || thread)
            return;
        thread.reset(QThread::create([&] { other.run(); }));
        thread->start();
        // SQLite: the other waits for this one's write lock, no use waiting long.
        const int patience = db_->backend() == data::Backend::Sqlite ? 500 : 5000;
        QElapsedTimer waited;
        waited.start();
        while (!other.done && waited.elapsed() < patience)
            QThread::msleep(10);
    };
    const ImportOutcome outcome = s.importFile(file(mine, myLines));
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    QCOMPARE(s.stagedCount(), myLines.size());
    const CommitResult mineCommitted = s.commit();
    QVERIFY2(mineCommitted.status == CommitResult::Status::Committed, qPrintable(mineCommitted.outcome.text));
    QVERIFY(thread->wait(120000));
    QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
    QVERIFY2(other.outcome.ok(), qPrintable(other.outcome.text));
    if (otherCommits)
        QVERIFY2(other.commitResult.status == CommitResult::Status::Committed,
                 qPrintable(other.commitResult.outcome.text));

    const data::Connection conn = db_->connection();
    if (theirs.id == mine.id) {
        QCOMPARE(committed(conn, mine.id), expected(myLines));
    } else {
        QCOMPARE(committed(conn, mine.id), expected(myLines));
        QCOMPARE(committed(conn, theirs.id), otherCommits ? expected(theirLines) : QStringList());
    }
}

// A review of a long file stays open on one connection; another opens the
// database, reads the statement list and imports into another account
// without waiting for it. The review then commits its own lines, not the
// other's.
void TestImportIsolation::openReviewKeepsNobodyWaiting()
{
    const data::Connection conn = db_->connection();
    ImportSession review = session(conn, kAccounts.at(0).id, Layout::Febraban);
    const QList<CnabLine> longFile = lines(kAccounts.at(0), kDay1, 20000, QStringLiteral("R"));
    QVERIFY(review.importFile(cnabFile(Cnab::Bank237, longFile)).ok());
    QCOMPARE(review.state(), ImportSession::State::InReview);
    // The review's own reads go on as the user moves between days.
    QVERIFY(!review.dayLines(kDay1).isEmpty());

    qputenv("ORVIK_SQLITE_BUSY_TIMEOUT_MS", "2000");
    const QString name = QStringLiteral("orvik_outro_usuario");
    {
        QElapsedTimer took;
        took.start();
        const data::Connection second = backends::open(db_->location(), name);
        QVERIFY(second.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")).toInt() > 0);
        const QList<CnabLine> small = lines(kAccounts.at(1), kDay1, 4, QStringLiteral("S"));
        ImportSession s = session(second, kAccounts.at(1).id, Layout::Febraban);
        const ImportOutcome outcome = s.importFile(cnabFile(Cnab::Bank237, small));
        QVERIFY2(outcome.ok(), qPrintable(outcome.text));
        const CommitResult result = s.commit();
        QVERIFY2(result.status == CommitResult::Status::Committed, qPrintable(result.outcome.text));
        QCOMPARE(committed(second, kAccounts.at(1).id), expected(small));
        QVERIFY2(took.elapsed() < 10000, qPrintable(QString::number(took.elapsed())));
    }
    backends::close(name);
    qunsetenv("ORVIK_SQLITE_BUSY_TIMEOUT_MS");

    // The review still commits its own file afterwards.
    const CommitResult result = review.commit();
    QVERIFY2(result.status == CommitResult::Status::Committed, qPrintable(result.outcome.text));
    QCOMPARE(committed(conn, kAccounts.at(0).id), expected(longFile));
}

// Four orvik-import processes, four files, four accounts, started together
// round after round: every one commits, and each account ends with what a
// one-at-a-time import gives it.
void TestImportIsolation::fourImportsAtOnce()
{
    QStringList paths;
    QList<QStringList> wanted;
    for (int i = 0; i < kAccounts.size(); ++i) {
        const QList<CnabLine> l = lines(kAccounts.at(i), kDay1, 40 + 10 * i, QStringLiteral("Q%1-").arg(i));
        const bool asOfx = i % 2 == 1;
        paths << writeFile(dir_, QStringLiteral("conta%1.%2").arg(i).arg(asOfx ? "ofx" : "ret"),
                           asOfx ? ofx(kAccounts.at(i), l) : cnabFile(Cnab::Bank237, l));
        wanted << expected(l);
    }
    const auto start = [&](int i) {
        auto *p = new QProcess;
        p->start(QStringLiteral(ORVIK_IMPORT_EXE),
                 {QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                  QString::number(kAccounts.at(i).id), QStringLiteral("--commit"), paths.at(i)});
        return p;
    };
    const data::Connection conn = db_->connection();

    // The control: one at a time.
    for (int i = 0; i < kAccounts.size(); ++i) {
        std::unique_ptr<QProcess> p(start(i));
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardOutput().constData());
        QCOMPARE(committed(conn, kAccounts.at(i).id), wanted.at(i));
    }
    removeStatements(conn);

    for (int round = 0; round < 20; ++round) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < kAccounts.size(); ++i)
            running.emplace_back(start(i));
        for (int i = 0; i < kAccounts.size(); ++i) {
            QProcess &p = *running.at(static_cast<size_t>(i));
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, qPrintable(QStringLiteral("round %1, account %2: %3%4")
                                                       .arg(round)
                                                       .arg(i)
                                                       .arg(QString::fromUtf8(p.readAllStandardOutput()),
                                                            QString::fromUtf8(p.readAllStandardError()))));
        }
        for (int i = 0; i < kAccounts.size(); ++i)
            QCOMPARE(committed(conn, kAccounts.at(i).id), wanted.at(i));
        removeStatements(conn);
    }
}

QTEST_GUILESS_MAIN(TestImportIsolation)
#include "tst_importisolation.moc"
