// orvik-import --inbox on a demo database: where each file of the folder
// ends, the reports beside it, the summary and the exit status; a second
// run, two runs at once and a killed run.

#include "PipelineTestSupport.h"
#include "import/ImportHistory.h"
#include "import/InboxFolder.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace import;
using namespace pipelinetest;

namespace {

// Runs the orvik-import executable as a child process against a database with demo data, created
// once for the whole test case, and a fresh temporary folder per test. Each test writes files into
// that folder with the helpers below, calls run(), which builds the argument list through
// inboxArguments() and waits for the process, then checks the printed lines, the exit status, the
// folder's layout through snapshot() and the count of import rows through imports(). Because the
// database is shared, imports() is only compared as a difference from a count taken before the
// run.
struct Run
{
    // Stays -1 only if a Run is built without a process; run() always fills it from
    // QProcess::exitCode().
    int exit = -1;
    // Standard output decoded as UTF-8; the inbox lines and summary are compared against it line
    // by line.
    QString out;
    // Standard error, kept apart from out because QProcess reads the two channels separately by
    // default.
    QString err;
};

// Every file under the folder with its SHA-256, relative and sorted; the
// lock file, which only ever holds nothing, is left out.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // QDir::Hidden is needed so the dot-named lock file is seen and can be skipped explicitly, and
    // Subdirectories reaches importados/, pendentes/ and recusados/.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys come out as "importados/itau.ofx", so they compare directly with the expected
        // lists; QMap keeps them sorted, which is what makes keys() match those lists in order.
        const QString name = QDir(folder).relativeFilePath(path);
        if (name == u".lock")
            continue;
        QFile f(path);
        // qFatal aborts the whole test binary, not just the current test.
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        // Hashing the content makes two snapshots equal only if no file was moved, added, removed
        // or rewritten.
        files.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    return files;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as an empty array, so a comparison fails instead of
    // crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // WriteOnly truncates an existing file, which is how later tests replace a file's content
    // under the same name.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A consistent file of demo account 123456-7 (Bradesco) for one day.
QByteArray bradescoDay(QDate day, const QString &document)
{
    // The document argument is suffixed per line so each line carries its own document, and
    // different letters give different bytes for otherwise equal days.
    return cnabFile(Cnab::Bank237, {cnabLine(day, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), document + u'1'),
                                    cnabLine(day, 150000, 'C', QStringLiteral("PIX RECEBIDO"), document + u'2')});
}

// A file of demo account 98765-4 (Itaú, agency 912).
QByteArray itauOfx()
{
    return ofxFile(QStringLiteral("341"), QStringLiteral("98765-4"),
                   {OfxTransaction{QStringLiteral("CREDIT"), kDay1, QStringLiteral("250.00"), QStringLiteral("F1"),
                                   QStringLiteral("77"), QStringLiteral("DEP DINHEIRO")}});
}

// Bradesco again, with a text no correspondence maps: one inconsistency.
QByteArray bradescoUnmapped()
{
    return cnabFile(Cnab::Bank237, {cnabLine(kDay2, 4000, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("91"))});
}

} // namespace

class TestImportInbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void sortsTheFolderThenChangesNothing();
    void takenNamesAndFilesImportedBefore();
    void realSampleFiles();
    void refusedForItsAccount_data();
    void refusedForItsAccount();
    void aFileStillGrowingWaits();
    void twoRunsAtOnceImportEachFileOnce();
    void aKilledRunLosesNoFile();
    void wrongUsage_data();
    void wrongUsage();

private:
    // settleMs defaults to 0, so tests that don't pass it ask the run not to wait on files.
    Run run(const QStringList &extra = {}, int settleMs = 0);
    // Extra arguments are appended after the fixed options, so a positional file or a repeated
    // option lands last.
    QStringList inboxArguments(const QStringList &extra, int settleMs) const;
    // Counts every import row in the shared database, including those of earlier tests.
    qint64 imports() const;
    // Takes relative paths with subfolders too, e.g. "importados/extrato-2.ret".
    QString in(const QString &name) const { return dir_->filePath(name); }

    // Lives for the whole test case; rows inserted by one test, such as the Itaú account in
    // realSampleFiles, remain for the tests after it.
    std::unique_ptr<testsupport::TestDatabase> db_;
    // Replaced in init(); the previous QTemporaryDir is destroyed and, by default, removes its
    // folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestImportInbox::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
}

// Each test its own folder; the database and its imports are shared, so
// each test uses days of its own.
void TestImportInbox::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

QStringList TestImportInbox::inboxArguments(const QStringList &extra, int settleMs) const
{
    // --settle-ms is always passed, even as 0, so every inbox run has an explicit wait.
    return QStringList{QStringLiteral("--database"),  db_->location().toString(),
                       QStringLiteral("--inbox"),     dir_->path(),
                       QStringLiteral("--settle-ms"), QString::number(settleMs)} +
           extra;
}

Run TestImportInbox::run(const QStringList &extra, int settleMs)
{
    QProcess p;
    // ORVIK_IMPORT_EXE is the build's path to the executable under test.
    p.start(QStringLiteral(ORVIK_IMPORT_EXE), inboxArguments(extra, settleMs));
    // Three minutes; a hung process aborts the whole binary instead of leaving the child behind.
    if (!p.waitForFinished(180000))
        qFatal("orvik-import did not finish");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

qint64 TestImportInbox::imports() const
{
    return count(db_->connection(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.IMPORTACAO_EXTRATO"));
}

// The folder of a morning: each file where it belongs, the reports the
// command line prints for that file alone, the summary; then a second run
// that finds nothing to do.
void TestImportInbox::sortsTheFolderThenChangesNothing()
{
    // Five files: two consistent statements, one with an unmapped text, one with no layout, and a
    // truncated one under a .part name.
    write(in(QStringLiteral("bradesco.ret")), bradescoDay(kDay1, QStringLiteral("A")));
    write(in(QStringLiteral("itau.ofx")), itauOfx());
    write(in(QStringLiteral("sem-historico.ret")), bradescoUnmapped());
    write(in(QStringLiteral("lixo.bin")), "isto não é um extrato\r\n");
    write(in(QStringLiteral("chegando.ret.part")), bradescoDay(kDay3, QStringLiteral("P")).left(300));
    const qint64 importsBefore = imports();

    // A 300 ms settle lets the run check that the files are no longer changing before taking them.
    const Run first = run({}, 300);
    // Exit 2 is expected because the folder held a refused and a pending file.
    QVERIFY2(first.exit == 2, qPrintable(first.out + first.err));
    // The status words are padded to 11 columns: "importado" has 9 letters plus 2 spaces,
    // "recusado" and "pendente" 8 plus 3, "aguardando" 10 plus 1.
    QCOMPARE(
        first.out.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("importado  bradesco.ret -> importados/bradesco.ret: conta 123456-7, 1 extrato(s)"),
                     QStringLiteral("importado  itau.ofx -> importados/itau.ofx: conta 98765-4, 1 extrato(s)"),
                     QStringLiteral("recusado   lixo.bin -> recusados/lixo.bin: O conteúdo não é de nenhum dos três "
                                    "leiautes (CNAB-240, OFX ou TXT); primeira linha: \"isto não é um extrato\"."),
                     QStringLiteral("pendente   sem-historico.ret -> pendentes/sem-historico.ret: conta 123456-7, 2 "
                                    "inconsistência(s)"),
                     QStringLiteral("aguardando chegando.ret.part: nome de arquivo temporário"),
                     QStringLiteral("Importados: 2; pendentes: 1; recusados: 1; aguardando: 1; com falha: 0.")}));
    // The .part file stays at the top level; pending and refused files get .txt and .json reports
    // beside them, and imported files get none.
    QCOMPARE(snapshot(dir_->path()).keys(),
             (QStringList{QStringLiteral("chegando.ret.part"), QStringLiteral("importados/bradesco.ret"),
                          QStringLiteral("importados/itau.ofx"), QStringLiteral("pendentes/sem-historico.ret"),
                          QStringLiteral("pendentes/sem-historico.ret.json"),
                          QStringLiteral("pendentes/sem-historico.ret.txt"), QStringLiteral("recusados/lixo.bin"),
                          QStringLiteral("recusados/lixo.bin.json"), QStringLiteral("recusados/lixo.bin.txt")}));
    // Only the two consistent files add import rows; the pending one does not.
    QCOMPARE(imports(), importsBefore + 2);
    QCOMPARE(listImports(db_->connection(), kAccountItau).size(), 1);
    // The moved file keeps its bytes unchanged.
    QCOMPARE(read(in(QStringLiteral("importados/bradesco.ret"))), bradescoDay(kDay1, QStringLiteral("A")));

    // The pending file's reports are what orvik-import prints for that file
    // alone (into the account it names), but for where it was when read.
    QProcess single;
    const QString pendingPath = in(QStringLiteral("pendentes/sem-historico.ret"));
    // Single-file mode, without --inbox, on the file now sitting in pendentes/.
    single.start(QStringLiteral(ORVIK_IMPORT_EXE),
                 {QStringLiteral("--database"), db_->location().toString(), pendingPath});
    QVERIFY(single.waitForFinished(120000));
    // The single-file run exits 1 for a file with inconsistencies, while the inbox run exited 2.
    QCOMPARE(single.exitCode(), 1);
    const QString alone = QString::fromUtf8(single.readAllStandardOutput());
    const QString report = QString::fromUtf8(read(pendingPath + QStringLiteral(".txt")));
    QVERIFY2(report.contains(QStringLiteral("SERVICO XYZ")), qPrintable(report));
    // The report names the file where it was when read, at the top level, so that path is swapped
    // for the pending path before comparing; the copy is needed because replace() edits in place.
    QCOMPARE(QString(report).replace(in(QStringLiteral("sem-historico.ret")), pendingPath), alone);

    // The same QProcess is reused for a second run, now with --json.
    single.start(QStringLiteral(ORVIK_IMPORT_EXE),
                 {QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--json"), pendingPath});
    QVERIFY(single.waitForFinished(120000));
    QJsonObject aloneJson = QJsonDocument::fromJson(single.readAllStandardOutput()).object();
    QJsonObject reportJson = QJsonDocument::fromJson(read(pendingPath + QStringLiteral(".json"))).object();
    // The JSON report keeps the original location and the single-file exit code 1.
    QCOMPARE(reportJson.value(QStringLiteral("arquivo")).toString(), in(QStringLiteral("sem-historico.ret")));
    QCOMPARE(reportJson.value(QStringLiteral("codigoSaida")).toInt(), 1);
    // "arquivo" is the only key expected to differ, so it is removed from both before the objects
    // are compared whole.
    aloneJson.remove(QStringLiteral("arquivo"));
    reportJson.remove(QStringLiteral("arquivo"));
    QCOMPARE(reportJson, aloneJson);

    // The refused file's reason, as text and JSON.
    QCOMPARE(QString::fromUtf8(read(in(QStringLiteral("recusados/lixo.bin.txt")))),
             QStringLiteral("O conteúdo não é de nenhum dos três leiautes (CNAB-240, OFX ou TXT); primeira linha: "
                            "\"isto não é um extrato\".\n"));
    const QJsonObject refused = QJsonDocument::fromJson(read(in(QStringLiteral("recusados/lixo.bin.json")))).object();
    // A refused file's JSON report carries exit code 2 and a message of type "erro".
    QCOMPARE(refused.value(QStringLiteral("codigoSaida")).toInt(), 2);
    QCOMPARE(refused.value(QStringLiteral("mensagem")).toObject().value(QStringLiteral("tipo")).toString(),
             QStringLiteral("erro"));

    // Again: nothing moves, nothing is written, nothing to report.
    const QMap<QString, QByteArray> before = snapshot(dir_->path());
    // With --json the summary comes out as one JSON object on standard output.
    const Run second = run({QStringLiteral("--json")}, 300);
    // Exit 0: a file that is still waiting does not raise the status, unlike the refused and
    // pending files of the first run.
    QVERIFY2(second.exit == 0, qPrintable(second.out + second.err));
    // Equal hashes also show that no report in pendentes/ or recusados/ was rewritten.
    QCOMPARE(snapshot(dir_->path()), before);
    QCOMPARE(imports(), importsBefore + 2);
    const QJsonObject summary = QJsonDocument::fromJson(second.out.toUtf8()).object();
    QCOMPARE(summary.value(QStringLiteral("codigoSaida")).toInt(), 0);
    // Compact serialisation makes the check exact: only the .part file appears, as waiting.
    QCOMPARE(QJsonDocument(summary.value(QStringLiteral("arquivos")).toArray()).toJson(QJsonDocument::Compact),
             QByteArray(R"([{"arquivo":"chegando.ret.part","situacao":"aguardando","texto":"nome de arquivo )"
                        R"(temporário"}])"));
}

// The same bytes again are refused, naming the first import; another file
// of the same name is imported beside the first, numbered.
void TestImportInbox::takenNamesAndFilesImportedBefore()
{
    // A day of its own, so the first import cannot collide with another test's.
    const QDate day(2023, 2, 6);
    write(in(QStringLiteral("extrato.ret")), bradescoDay(day, QStringLiteral("T")));
    QCOMPARE(run().exit, 0);

    // Same name and the same bytes as the file already imported.
    write(in(QStringLiteral("extrato.ret")), bradescoDay(day, QStringLiteral("T")));
    const Run same = run();
    QVERIFY2(same.exit == 2, qPrintable(same.out + same.err));
    // Only the prefix is fixed; the rest of the line names the earlier import.
    QVERIFY2(same.out.startsWith(QStringLiteral("recusado   extrato.ret -> recusados/extrato.ret: Este arquivo já foi "
                                                "importado em ")),
             qPrintable(same.out));
    QVERIFY(QString::fromUtf8(read(in(QStringLiteral("recusados/extrato.ret.txt"))))
                .contains(QStringLiteral("Este arquivo já foi importado em ")));

    // New content under the same name: importados/extrato.ret is taken, so the run numbers the new
    // file extrato-2.ret.
    write(in(QStringLiteral("extrato.ret")), bradescoDay(day.addDays(1), QStringLiteral("U")));
    const Run next = run();
    QVERIFY2(next.exit == 0, qPrintable(next.out + next.err));
    QVERIFY2(next.out.startsWith(QStringLiteral("importado  extrato.ret -> importados/extrato-2.ret: ")),
             qPrintable(next.out));
    // The first import's file is neither overwritten nor moved.
    QCOMPARE(read(in(QStringLiteral("importados/extrato.ret"))), bradescoDay(day, QStringLiteral("T")));
    QCOMPARE(read(in(QStringLiteral("importados/extrato-2.ret"))), bradescoDay(day.addDays(1), QStringLiteral("U")));
}

// Every shared real bank file in one folder, with the account of the Itaú
// returns registered: each file lands once, in one of the three folders,
// with its reports beside it when pending or refused; the files that are
// no statement are refused; a second run changes nothing.
void TestImportInbox::realSampleFiles()
{
    const QString samples = testsupport::samplesPath();
    // QSKIP ends this test as skipped and lets the others run.
    if (samples.isEmpty())
        QSKIP("the shared sample files are not present (ORVIK_SAMPLES_DIR)");
    QStringList names;
    for (const QString &sub : {QStringLiteral("cnab240"), QStringLiteral("ofx")}) {
        const QDir from(samples + u'/' + sub);
        for (const QString &name : from.entryList(QDir::Files, QDir::Name)) {
            // Both subfolders are copied flat into one folder; QFile::copy refuses to overwrite,
            // so a name present in both fails here.
            QVERIFY(QFile::copy(from.filePath(name), in(name)));
            names << name;
        }
    }
    // Guards against an empty or partial sample set making the loop below vacuous.
    QVERIFY(names.size() > 10);
    data::Connection conn = db_->connection();
    // Registers an agency and an account for the sample Itaú returns; the rows are committed and
    // stay in the shared database.
    conn.startTransaction();
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, "
                                "DIGITO, NOME) VALUES (10, 341, 278, '2', 'Itaú Centro')"));
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, "
                                "SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME, ATIVA, CODIGO_EMPRESA, "
                                "SALDO_INICIAL) VALUES (10, 10, 92471, NULL, 'Itaú Movimento', 'S', 1, 0)"));
    conn.commit();

    const Run first = run();
    // Exit 2 because the samples include files that are not statements.
    QVERIFY2(first.exit == 2, qPrintable(first.out + first.err));
    const QStringList files = snapshot(dir_->path()).keys();
    int itauTaken = 0;
    for (const QString &name : std::as_const(names)) {
        QStringList places;
        for (const char *folder : {kInboxImported, kInboxPending, kInboxRefused})
            if (files.contains(QString::fromLatin1(folder) + u'/' + name))
                places << QString::fromLatin1(folder);
        // Each sample must land in exactly one of the three folders; zero means it stayed behind
        // or vanished.
        QVERIFY2(places.size() == 1, qPrintable(name + QStringLiteral(": ") + places.join(u',')));
        // Pending and refused files must have both reports beside them.
        if (places.first() != QLatin1String(kInboxImported)) {
            for (const QString &report : {QStringLiteral(".txt"), QStringLiteral(".json")})
                QVERIFY2(files.contains(places.first() + u'/' + name + report), qPrintable(name + report));
        }
        if (name.startsWith(u"negative_"))
            QVERIFY2(places.first() == QLatin1String(kInboxRefused), qPrintable(name));
        // An Itaú return that is imported or pending found the account registered above.
        if (name.startsWith(u"itau341_") && name.endsWith(u".RET") && places.first() != QLatin1String(kInboxRefused))
            ++itauTaken;
        // The printed line must name the file and the folder it really went to.
        QVERIFY2(first.out.contains(QStringLiteral(" %1 -> %2/%1").arg(name, places.first())), qPrintable(first.out));
    }
    QVERIFY2(itauTaken > 0, qPrintable(first.out));

    // A second run over the sorted folder must exit 0 and leave every hash as it was.
    const QMap<QString, QByteArray> before = snapshot(dir_->path());
    const Run second = run();
    QCOMPARE(second.exit, 0);
    QCOMPARE(snapshot(dir_->path()), before);
}

// A file whose account takes no file goes to recusados/ with the reason;
// --company keeps the other companies' accounts out.
void TestImportInbox::refusedForItsAccount_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("reason");
    const QList<OfxTransaction> deposit{OfxTransaction{QStringLiteral("CREDIT"),
                                                       QDate(2023, 8, 1),
                                                       QStringLiteral("10.00"),
                                                       QStringLiteral("R1"),
                                                       {},
                                                       QStringLiteral("DEP DINHEIRO")}};
    // An account number unknown to the database.
    QTest::addRow("an account not registered")
        << ofxFile(QStringLiteral("341"), QStringLiteral("55555-5"), deposit) << QStringList{}
        << "O arquivo é da conta 55555-5 do banco 341, que não está cadastrada entre as contas correntes ativas.";
    // --company 1 is expected to exclude the demo Itaú account, so a file that otherwise imports
    // is refused.
    QTest::addRow("another company's account")
        << itauOfx() << QStringList{QStringLiteral("--company"), QStringLiteral("1")}
        << "O arquivo é da conta 98765-4 do banco 341, que não está cadastrada entre as contas correntes ativas.";
    // An empty account string in the file gives a third reason.
    QTest::addRow("no account named") << ofxFile(QStringLiteral("341"), QString(), deposit) << QStringList{}
                                      << "O arquivo não informa a conta corrente a que pertence.";
}

void TestImportInbox::refusedForItsAccount()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, extra);
    QFETCH(QString, reason);
    write(in(QStringLiteral("conta.ofx")), bytes);
    const qint64 importsBefore = imports();
    const Run r = run(extra);
    QVERIFY2(r.exit == 2, qPrintable(r.out + r.err));
    // Only the first line is compared; the summary follows it.
    QCOMPARE(r.out.split(u'\n').first(), QStringLiteral("recusado   conta.ofx -> recusados/conta.ofx: ") + reason);
    QCOMPARE(QString::fromUtf8(read(in(QStringLiteral("recusados/conta.ofx.txt")))), reason + u'\n');
    const QJsonObject json = QJsonDocument::fromJson(read(in(QStringLiteral("recusados/conta.ofx.json")))).object();
    // The JSON report has contaDoArquivo even in the row whose file names no account.
    QVERIFY(json.contains(QStringLiteral("contaDoArquivo")));
    // A refused file adds no import row.
    QCOMPARE(imports(), importsBefore);
}

// A file the bank's transfer is still writing stays for the next run, which
// takes it once it is whole.
void TestImportInbox::aFileStillGrowingWaits()
{
    const QByteArray whole = bradescoDay(QDate(2023, 3, 7), QStringLiteral("G"));
    const QString path = in(QStringLiteral("crescendo.ret"));
    // Starts with the first 100 bytes; the thread below appends the rest.
    write(path, whole.left(100));
    std::atomic<bool> stop = false;
    // Appends 40 bytes every 60 ms and flushes each time, so the file's size keeps changing while
    // the run looks at it.
    std::thread writer([&] {
        QFile f(path);
        if (!f.open(QIODevice::Append))
            return;
        // Stops early once the run has returned, so the file may still be incomplete afterwards.
        for (qsizetype at = 100; at < whole.size() && !stop; at += 40) {
            f.write(whole.mid(at, 40));
            f.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
    });
    // Started while the file grows (it takes about 1.5 s to be whole).
    const Run growing = run({}, 500);
    stop = true;
    // Joined before checking, so the writer cannot touch the file during the second run.
    writer.join();
    // A file that is only waiting leaves the exit status at 0.
    QVERIFY2(growing.exit == 0, qPrintable(growing.out + growing.err));
    QCOMPARE(growing.out, QStringLiteral("aguardando crescendo.ret: ainda sendo gravado\n"
                                         "Importados: 0; pendentes: 0; recusados: 0; aguardando: 1; com falha: 0.\n"));
    QVERIFY(QFileInfo::exists(path));

    // Overwrites with the complete bytes, whatever the writer got to.
    write(path, whole);
    // whole_ is named apart from the whole byte array above.
    const Run whole_ = run({}, 200);
    QVERIFY2(whole_.exit == 0, qPrintable(whole_.out + whole_.err));
    QVERIFY(whole_.out.startsWith(QStringLiteral("importado  crescendo.ret -> importados/crescendo.ret: ")));
}

// Two runs started together: one waits for the other's lock, so each file
// is imported once and lands once.
void TestImportInbox::twoRunsAtOnceImportEachFileOnce()
{
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names << QStringLiteral("dia%1.ret").arg(i);
        // Six different days and document letters, so no two files share bytes.
        write(in(names.last()), bradescoDay(QDate(2023, 4, 3).addDays(i), QStringLiteral("D%1").arg(i)));
    }
    const qint64 importsBefore = imports();
    QProcess a;
    QProcess b;
    // Both start before either finishes; the lock decides which one sorts the folder first.
    a.start(QStringLiteral(ORVIK_IMPORT_EXE), inboxArguments({}, 200));
    b.start(QStringLiteral(ORVIK_IMPORT_EXE), inboxArguments({}, 200));
    QVERIFY(a.waitForFinished(180000));
    // Both are waited on before either output is read.
    QVERIFY(b.waitForFinished(180000));
    const QString outA = QString::fromUtf8(a.readAllStandardOutput());
    const QString outB = QString::fromUtf8(b.readAllStandardOutput());
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    for (const QString &name : std::as_const(names)) {
        const QString line = QStringLiteral("importado  %1 -> importados/%1: ").arg(name);
        // Each file's imported line must appear exactly once across the two outputs together,
        // whichever run printed it.
        QVERIFY2(outA.count(line) + outB.count(line) == 1, qPrintable(outA + outB));
    }
    // Six new rows in total: no file imported by both runs.
    QCOMPARE(imports(), importsBefore + names.size());
    QStringList landed = snapshot(dir_->path()).keys();
    QStringList expected;
    for (const QString &name : std::as_const(names))
        expected << QStringLiteral("importados/") + name;
    // Only the six files in importados/, sorted like the expected list, with no report or
    // leftover; the lock file is excluded by snapshot().
    QCOMPARE(landed, expected);
}

// Killed at some moment of its work, a run leaves each file in the folder
// or in importados/, never gone and never in both; the next run takes the
// rest, and no file is imported twice.
void TestImportInbox::aKilledRunLosesNoFile()
{
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        names << QStringLiteral("k%1.ret").arg(i);
        write(in(names.last()), bradescoDay(QDate(2023, 5, 2).addDays(i), QStringLiteral("K%1").arg(i)));
    }
    const qint64 importsBefore = imports();
    QProcess p;
    // Settle 0 so the run starts taking files at once.
    p.start(QStringLiteral(ORVIK_IMPORT_EXE), inboxArguments({}, 0));
    QVERIFY(p.waitForStarted());
    // Killed as soon as its first file lands, with the others to go.
    const QDir imported(in(QStringLiteral("importados")));
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms, up to a minute, for the first file in importados/; entryList with
    // QDir::Files ignores subfolders.
    while (imported.entryList(QDir::Files).isEmpty() && waited.elapsed() < 60000)
        QThread::msleep(2);
    // QProcess::kill ends the process without letting it clean up.
    p.kill();
    p.waitForFinished();

    // For each name, counts its copies at the top level, in importados/ or in recusados/ and
    // yields "name:count".
    auto where = [this, &names] {
        QStringList places;
        const QStringList files = snapshot(dir_->path()).keys();
        for (const QString &name : std::as_const(names)) {
            const qsizetype found = std::count_if(files.cbegin(), files.cend(), [&name](const QString &f) {
                return f == name || f == QStringLiteral("importados/") + name ||
                       f == QStringLiteral("recusados/") + name;
            });
            places << QStringLiteral("%1:%2").arg(name).arg(found);
        }
        return places;
    };
    QStringList once;
    for (const QString &name : std::as_const(names))
        once << name + QStringLiteral(":1");
    // Right after the kill, each file must exist exactly once: not lost and not duplicated.
    QCOMPARE(where(), once);
    const qint64 importedByTheKilledRun = imports() - importsBefore;
    qInfo() << "the killed run imported" << importedByTheKilledRun << "of" << names.size();

    // The lock died with the run: the next one neither waits nor fails.
    const Run next = run();
    // Exit 2 is allowed because a file caught by the kill may be refused as already imported.
    QVERIFY2(next.exit == 0 || next.exit == 2, qPrintable(next.out + next.err));
    // No waiting message on stderr means the next run found no lock held.
    QVERIFY(!next.err.contains(QStringLiteral("aguardando")));
    QCOMPARE(where(), once);
    // Every file has left the top level.
    for (const QString &name : std::as_const(names))
        QVERIFY2(!QFileInfo::exists(in(name)), qPrintable(name));
    // Refused only as imported before: the one file the kill may have caught
    // between its commit and its move.
    const QStringList refused =
        snapshot(dir_->path()).keys().filter(QRegularExpression(QStringLiteral("^recusados/k\\d.ret$")));
    QVERIFY2(refused.size() <= 1, qPrintable(refused.join(u' ')));
    // Eight rows in total: each file imported once, counting both runs.
    QCOMPARE(imports() - importsBefore, names.size());
}

void TestImportInbox::wrongUsage_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    QTest::addRow("an account") << QStringList{QStringLiteral("--account-id"), QStringLiteral("2")}
                                << "--inbox não aceita --account-id: cada arquivo vai para a conta que informa e é "
                                   "gravado quando não tem inconsistências.";
    QTest::addRow("a file") << QStringList{QStringLiteral("extrato.ret")}
                            << "Com --inbox, informe a pasta e nenhum arquivo.";
    QTest::addRow("a negative wait") << QStringList{QStringLiteral("--settle-ms"), QStringLiteral("-1")}
                                     << "--settle-ms: use de 0 a 3600000 milissegundos.";
}

void TestImportInbox::wrongUsage()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    // A file in the folder, to show a wrong call leaves it where it is.
    write(in(QStringLiteral("extrato.ret")), bradescoDay(QDate(2023, 6, 5), QStringLiteral("W")));
    const Run r = run(extra);
    // Exit 3 marks a wrong call, distinct from 0, 1 and 2.
    QCOMPARE(r.exit, 3);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Nothing was moved.
    QVERIFY(QFileInfo::exists(in(QStringLiteral("extrato.ret"))));

    // Not a folder.
    QProcess p;
    // --inbox names a file, and no --settle-ms is given.
    p.start(QStringLiteral(ORVIK_IMPORT_EXE), {QStringLiteral("--database"), db_->location().toString(),
                                               QStringLiteral("--inbox"), in(QStringLiteral("extrato.ret"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 3);
    // The whole of stderr is fixed: the program name, the quoted path, a newline.
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
             QStringLiteral("orvik-import: \"%1\" não é uma pasta.\n").arg(in(QStringLiteral("extrato.ret"))));
}

// Builds a main with a QCoreApplication only; no GUI is needed.
QTEST_GUILESS_MAIN(TestImportInbox)
#include "tst_importinbox.moc"
