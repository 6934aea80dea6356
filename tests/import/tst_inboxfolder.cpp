// The inbox's folder work without a database: which files are ready, the
// lock, moves that never replace, and the pending files with their reports.

#include "import/InboxFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

using namespace import;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under the folder, relative, sorted.
QStringList tree(const QString &folder)
{
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo &f :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (f.isDir()) {
            for (const QString &inner : tree(f.absoluteFilePath()))
                names << f.fileName() + u'/' + inner;
        } else {
            names << f.fileName();
        }
    }
    return names;
}

} // namespace

class TestInboxFolder : public QObject
{
    Q_OBJECT

private slots:
    void temporaryNames_data();
    void temporaryNames();
    void scanWaitsForGrowingAndTemporaryFiles();
    void placeNeverReplaces();
    void placeKeepsTheFileWhenTheFolderCannotBeMade();
    void pendingFilesAndTheirReports();
    void lockKeepsASecondRunOut();
    void aRunWithNothingToDoLeavesNoChange();
};

void TestInboxFolder::temporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::addRow("CNAB return") << "BL21053A.RET" << false;
    QTest::addRow("OFX") << "extrato.ofx" << false;
    QTest::addRow("no extension") << "extrato" << false;
    QTest::addRow(".part of a transfer") << "extrato.ret.part" << true;
    QTest::addRow(".PART upper case") << "EXTRATO.RET.PART" << true;
    QTest::addRow(".tmp") << "extrato.tmp" << true;
    QTest::addRow("editor's backup") << "extrato.ofx~" << true;
    QTest::addRow("browser download") << "extrato.ofx.crdownload" << true;
    QTest::addRow("WinSCP") << "extrato.ofx.filepart" << true;
    QTest::addRow("rsync's hidden name") << ".extrato.ofx.Xa81Qz" << true;
    QTest::addRow("part inside the name") << "extrato.part.ret" << false;
}

void TestInboxFolder::temporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(isTemporaryName(name), temporary);
}

// A file written while the scan waits is growing, and so is an empty one;
// one that sat still is ready; transfer names and hidden files never are.
void TestInboxFolder::scanWaitsForGrowingAndTemporaryFiles()
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("parado.ret")), "still");
    write(dir.filePath(QStringLiteral("chegando.ret")), "first part");
    write(dir.filePath(QStringLiteral("transferindo.ret.part")), "partial");
    write(dir.filePath(QStringLiteral("vazio.ret")), "");
    write(dir.filePath(QStringLiteral(".oculto")), "hidden");
    write(dir.filePath(QStringLiteral("importados/antigo.ret")), "old");

    std::atomic<bool> stop = false;
    std::thread writer([&] {
        QFile f(dir.filePath(QStringLiteral("chegando.ret")));
        if (!f.open(QIODevice::Append))
            return;
        while (!stop) {
            f.write("more ");
            f.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    const InboxScan scan = scanInbox(dir.path(), 400);
    stop = true;
    writer.join();

    QCOMPARE(scan.ready, QStringList{QStringLiteral("parado.ret")});
    QCOMPARE(scan.growing, (QStringList{QStringLiteral("chegando.ret"), QStringLiteral("vazio.ret")}));
    QCOMPARE(scan.temporary, QStringList{QStringLiteral("transferindo.ret.part")});

    // Without a wait nothing can be seen growing.
    QCOMPARE(scanInbox(dir.path(), 0).ready,
             (QStringList{QStringLiteral("chegando.ret"), QStringLiteral("parado.ret")}));
}

// A taken name, or a taken report of that name, gives the next number; what
// is there keeps its bytes.
void TestInboxFolder::placeNeverReplaces()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("pendentes"));
    write(target + QStringLiteral("/extrato.ret"), "first");
    write(target + QStringLiteral("/extrato-2.ret.json"), "a report left behind");
    write(dir.filePath(QStringLiteral("extrato.ret")), "second");

    const QList<InboxReport> reports{{QString::fromLatin1(kReportText), "texto\n"},
                                     {QString::fromLatin1(kReportJson), "{}\n"}};
    const PlacedFile placed = placeFile(dir.filePath(QStringLiteral("extrato.ret")), target, reports);
    QVERIFY2(placed.outcome.ok(), qPrintable(placed.outcome.text));
    QCOMPARE(placed.path, target + QStringLiteral("/extrato-3.ret"));
    QCOMPARE(tree(dir.path()),
             (QStringList{QStringLiteral("pendentes/extrato-2.ret.json"), QStringLiteral("pendentes/extrato-3.ret"),
                          QStringLiteral("pendentes/extrato-3.ret.json"), QStringLiteral("pendentes/extrato-3.ret.txt"),
                          QStringLiteral("pendentes/extrato.ret")}));
    QCOMPARE(read(target + QStringLiteral("/extrato.ret")), QByteArray("first"));
    QCOMPARE(read(target + QStringLiteral("/extrato-2.ret.json")), QByteArray("a report left behind"));
    QCOMPARE(read(target + QStringLiteral("/extrato-3.ret")), QByteArray("second"));
    QCOMPARE(read(target + QStringLiteral("/extrato-3.ret.txt")), QByteArray("texto\n"));

    // Without reports only the file's own name counts; a name without an
    // extension is numbered at its end.
    write(dir.filePath(QStringLiteral("extrato.ret")), "third");
    QCOMPARE(placeFile(dir.filePath(QStringLiteral("extrato.ret")), target).path,
             target + QStringLiteral("/extrato-2.ret"));
    write(target + QStringLiteral("/EXTRATO"), "x");
    write(dir.filePath(QStringLiteral("EXTRATO")), "y");
    QCOMPARE(placeFile(dir.filePath(QStringLiteral("EXTRATO")), target).path, target + QStringLiteral("/EXTRATO-2"));
}

void TestInboxFolder::placeKeepsTheFileWhenTheFolderCannotBeMade()
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("recusados")), "a file where the folder should be");
    write(dir.filePath(QStringLiteral("lixo.bin")), "garbage");
    const PlacedFile placed =
        placeFile(dir.filePath(QStringLiteral("lixo.bin")), dir.filePath(QStringLiteral("recusados")),
                  {{QString::fromLatin1(kReportText), "motivo\n"}});
    QCOMPARE(placed.outcome.kind, ImportOutcome::Kind::Error);
    QVERIFY2(placed.outcome.text.startsWith(QStringLiteral("Não é possível gravar na pasta \"")),
             qPrintable(placed.outcome.text));
    QCOMPARE(placed.path, dir.filePath(QStringLiteral("lixo.bin")));
    QCOMPARE(read(dir.filePath(QStringLiteral("lixo.bin"))), QByteArray("garbage"));
}

// The reports beside a pending file are not pending files; a TXT file of
// the bank is, reports or not. Finished, a file goes to importados/ and its
// reports go away.
void TestInboxFolder::pendingFilesAndTheirReports()
{
    QTemporaryDir dir;
    const QString pending = dir.filePath(QStringLiteral("pendentes"));
    for (const char *name :
         {"b.ret", "b.ret.txt", "b.ret.json", "a.txt", "a.txt.txt", "a.txt.json", "sozinho.txt", "c.ofx.part"})
        write(pending + u'/' + QString::fromLatin1(name), name);
    write(dir.filePath(QStringLiteral("importados/b.ret")), "imported before");

    QCOMPARE(pendingFiles(dir.path()),
             (QStringList{pending + QStringLiteral("/a.txt"), pending + QStringLiteral("/b.ret"),
                          pending + QStringLiteral("/sozinho.txt")}));

    const PlacedFile finished = finishPendingFile(pending + QStringLiteral("/b.ret"));
    QVERIFY2(finished.outcome.ok(), qPrintable(finished.outcome.text));
    QCOMPARE(finished.path, dir.filePath(QStringLiteral("importados/b-2.ret")));
    QCOMPARE(read(finished.path), QByteArray("b.ret"));
    QCOMPARE(tree(dir.path()),
             (QStringList{QStringLiteral("importados/b-2.ret"), QStringLiteral("importados/b.ret"),
                          QStringLiteral("pendentes/a.txt"), QStringLiteral("pendentes/a.txt.json"),
                          QStringLiteral("pendentes/a.txt.txt"), QStringLiteral("pendentes/c.ofx.part"),
                          QStringLiteral("pendentes/sozinho.txt")}));
}

// flock conflicts between two opens even in one process, as between two
// runs; closing (or dying) lets the other in.
void TestInboxFolder::lockKeepsASecondRunOut()
{
    QTemporaryDir dir;
    auto first = std::make_unique<InboxLock>(dir.path());
    QVERIFY(first->tryLock());
    InboxLock second(dir.path());
    QVERIFY(!second.tryLock());
    QVERIFY(second.error().isEmpty());
    first.reset();
    QVERIFY(second.tryLock());

    InboxLock nowhere(dir.filePath(QStringLiteral("sem-pasta")));
    QVERIFY(!nowhere.lock());
    QVERIFY2(nowhere.error().startsWith(QStringLiteral("Não é possível gravar na pasta \"")),
             qPrintable(nowhere.error()));
}

// A path unit starts a run on what PathChanged watches (the inotify events
// below); a run that finds nothing to take must cause none of them, or it
// would start the next run itself, forever.
void TestInboxFolder::aRunWithNothingToDoLeavesNoChange()
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("chegando.ret.part")), "partial");
    InboxLock(dir.path()).lock(); // the lock file exists after a first run

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const uint32_t pathChanged = IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_MOVED_FROM | IN_MOVED_TO;
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), pathChanged) >= 0);
    {
        InboxLock lock(dir.path());
        QVERIFY(lock.lock());
        const InboxScan scan = scanInbox(dir.path(), 50);
        QCOMPARE(scan.temporary, QStringList{QStringLiteral("chegando.ret.part")});
        QVERIFY(pendingFiles(dir.path()).isEmpty());
    }
    char events[4096];
    const ssize_t read = ::read(watch, events, sizeof events);
    const int error = errno;
    ::close(watch);
    QCOMPARE(read, ssize_t(-1));
    QCOMPARE(error, EAGAIN);
}

QTEST_GUILESS_MAIN(TestInboxFolder)
#include "tst_inboxfolder.moc"
