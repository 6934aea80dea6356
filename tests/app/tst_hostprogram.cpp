// The host program as a user starts it: the real executable, offscreen,
// closing each window as soon as it shows.
#include "platform/backends/Backends.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one run of the host program.
struct Run
{
    // Stays -1 when the run did not finish in time; -2 when the process crashed.
    int exitCode = -1;
    QStringList steps; // the program's log lines, without their prefix
};

// Starts the host program with the given arguments and environment, waits up to two minutes, and
// keeps only the standard error lines that carry the program's log prefix. On a timeout the
// process is killed and the result has exit code -1 and no steps.
Run runProgram(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVIK_HOST_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits again after the kill so the QProcess is not destroyed while the process still
        // runs.
        process.waitForFinished();
        return run;
    }
    // A crash maps to -2, so it never matches an exit code a test expects.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    const QString log = QString::fromLocal8Bit(process.readAllStandardError());
    for (const QString &line : log.split(u'\n')) {
        // mid(7) drops the seven characters of "orvik: "; "orvik: LibExit" becomes "LibExit".
        if (line.startsWith(QStringLiteral("orvik: ")))
            run.steps << line.mid(7);
    }
    return run;
}

// The steps that must appear, in this order (others may come between).
bool inOrder(const QStringList &steps, const QStringList &expected)
{
    // `at` counts expected prefixes found so far and only moves on the next one. Steps {"a1", "x",
    // "b2"} with expected {"a", "b"}: "a1" makes it 1, "x" leaves it, "b2" makes it 2, so true;
    // expected {"b", "a"} ends at 1 and gives false.
    qsizetype at = 0;
    for (const QString &step : steps) {
        if (at < expected.size() && step.startsWith(expected.at(at)))
            ++at;
    }
    return at == expected.size();
}

} // namespace

// The temporary home is shared by all test functions, which QtTest runs in declaration order;
// firstStartCreatesTheDemoDatabase needs to run before anything else writes there.
class TestHostProgram : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    QProcessEnvironment environment;

    // Any value other than "postgres", unset included, counts as SQLite.
    bool onSqlite() const { return qEnvironmentVariable("ORVIK_TEST_BACKEND") != u"postgres"; }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // A machine that never ran the program: an empty home.
        environment = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG folders point into the temporary home, so the program's database and
        // orvik.conf land there instead of in the user's own folders.
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // Lets the program show its windows with no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void firstStartCreatesTheDemoDatabase()
    {
        if (!onSqlite())
            QSKIP("the default database is a SQLite folder");
        const QString folder = home.filePath(QStringLiteral("data/orvik/database"));
        const Run first = runProgram(
            {QStringLiteral("--quit-after-show"), QStringLiteral("--company"), QStringLiteral("2")}, environment);
        QVERIFY2(first.exitCode == 0, qPrintable(first.steps.join(u'\n')));
        // The database must be created before any module loads, and the statement window must open
        // modally and show before the program ends.
        QVERIFY2(
            inOrder(first.steps,
                    {QStringLiteral("database ") + folder + QStringLiteral(" created with the demo data"),
                     QStringLiteral("module "), QStringLiteral("DBSync"), QStringLiteral("Ex_F_ExtratoBancario(modal)"),
                     QStringLiteral("window shown: Lançamento de Extrato Bancário"), QStringLiteral("LibExit")}),
            qPrintable(first.steps.join(u'\n')));

        int statements = 0;
        {
            const data::Connection conn = backends::open(backends::parseLocation(folder), QStringLiteral("check"));
            // The demo data must hold two company rows.
            QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIS.EMPRESA")).toInt(), 2);
            statements = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")).toInt();
            QVERIFY(statements > 0);
            // The module consumed the parameter rows.
            QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK.ORVIK_SESSION")).toInt(), 0);
        }
        // The check connection is closed before the second run opens the same folder.
        backends::close(QStringLiteral("check"));

        // The second start opens what is there, in English this time.
        const Run second = runProgram({QStringLiteral("--quit-after-show"), QStringLiteral("--modeless"),
                                       QStringLiteral("--language"), QStringLiteral("3")},
                                      environment);
        QCOMPARE(second.exitCode, 0);
        // "opened" instead of "created" proves the second run reused the first run's folder.
        QVERIFY2(inOrder(second.steps, {QStringLiteral("database ") + folder + QStringLiteral(" opened"),
                                        QStringLiteral("DBSync"), QStringLiteral("Ex_F_ExtratoBancario(modeless)"),
                                        QStringLiteral("window shown: "), QStringLiteral("LibExit")}),
                 qPrintable(second.steps.join(u'\n')));
        // With --language 3 the Portuguese title must not appear.
        QVERIFY(!second.steps.contains(QStringLiteral("window shown: Lançamento de Extrato Bancário")));
        const data::Connection conn = backends::open(backends::parseLocation(folder), QStringLiteral("check"));
        // An unchanged count shows the second start added no statements.
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")).toInt(), statements);
        backends::close(QStringLiteral("check"));
    }

    // --main-window: the main window with its menus instead of the
    // statement window alone.
    void opensTheMainWindow()
    {
        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        const Run run = runProgram({QStringLiteral("--database"), db.location().toString(),
                                    QStringLiteral("--quit-after-show"), QStringLiteral("--main-window")},
                                   environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.steps.join(u'\n')));
        QVERIFY2(inOrder(run.steps, {QStringLiteral("DBSync"), QStringLiteral("main window"),
                                     QStringLiteral("window shown: Orvik"), QStringLiteral("LibExit")}),
                 qPrintable(run.steps.join(u'\n')));
        // In main window mode the statement window must not be opened by itself.
        QVERIFY(!run.steps.contains(QStringLiteral("Ex_F_ExtratoBancario(modal)")));
    }

    void runsOnTheDatabaseItIsGiven()
    {
        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        const QStringList arguments{QStringLiteral("--database"), db.location().toString(),
                                    QStringLiteral("--quit-after-show"), QStringLiteral("--param"),
                                    QStringLiteral("APLICACAO=TESTE")};
        const Run run = runProgram(arguments, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.steps.join(u'\n')));
        QVERIFY2(inOrder(run.steps,
                         {QStringLiteral("database ") + db.location().toString() + QStringLiteral(" opened"),
                          QStringLiteral("DBSync"), QStringLiteral("Ex_F_ExtratoBancario(modal)"),
                          QStringLiteral("window shown: Lançamento de Extrato Bancário"), QStringLiteral("LibExit")}),
                 qPrintable(run.steps.join(u'\n')));
    }

    void failuresEndWithAClearMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Each kind of failure has its own exit code: 1 for a bad argument, 2 for a database that
        // cannot be opened, 3 for a module that cannot be loaded.
        QTest::addRow("language") << QStringList{QStringLiteral("--language"), QStringLiteral("5")} << 1
                                  << QStringLiteral("error: --language must be 1, 2 or 3");
        QTest::addRow("param") << QStringList{QStringLiteral("--param"), QStringLiteral("SEMIGUAL")} << 1
                               << QStringLiteral("error: --param needs NAME=VALUE");
        QTest::addRow("server") << QStringList{QStringLiteral("--database"),
                                               QStringLiteral("postgresql:///orvik?host=/nonexistent/socket")}
                                << 2 << QStringLiteral("error: Não foi possível abrir o banco de dados");
        // A new folder without demo data can be created, so the run gets as far as the module, a
        // file that never exists.
        QTest::addRow("module") << QStringList{QStringLiteral("--database"), home.filePath(QStringLiteral("outro")),
                                               QStringLiteral("--no-demo-data"), QStringLiteral("--module"),
                                               home.filePath(QStringLiteral("nenhum.so"))}
                                << 3 << QStringLiteral("error: Não foi possível carregar o módulo");
    }
    void failuresEndWithAClearMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // QFETCH gives a local copy, so appending --quit-after-show leaves the data row as it is.
        const Run run = runProgram(arguments << QStringLiteral("--quit-after-show"), environment);
        QCOMPARE(run.exitCode, exitCode);
        // With one expected step, the message only has to start some log line.
        QVERIFY2(inOrder(run.steps, {message}), qPrintable(run.steps.join(u'\n')));
    }

    void helpDocumentsEveryOption()
    {
        QProcess process;
        QProcessEnvironment noDisplay = environment;
        // Without a platform or display setting, --help must still answer and exit with 0.
        noDisplay.remove(QStringLiteral("QT_QPA_PLATFORM"));
        noDisplay.remove(QStringLiteral("DISPLAY"));
        process.setProcessEnvironment(noDisplay);
        process.start(QStringLiteral(ORVIK_HOST_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // simplified() turns line breaks and runs of spaces into single spaces, so an example
        // still matches after the help text wraps.
        const QString help = QString::fromUtf8(process.readAllStandardOutput()).simplified();
        for (const char *option : {"--database", "--language", "--company", "--user", "--modeless", "--param",
                                   "--module", "--no-demo-data", "--quit-after-show"})
            QVERIFY2(help.contains(QStringLiteral("Example: ") + QString::fromLatin1(option)), option);
        for (const char *example : {"orvik --help", "orvik --version"})
            QVERIFY2(help.contains(QString::fromLatin1(example)), example);
    }

    // An administrator names the database in orvik.conf; --database still wins.
    void configuredDatabaseIsTheDefault()
    {
        if (!onSqlite())
            QSKIP("the configured database here is a SQLite folder");
        const QString configFile = home.filePath(QStringLiteral("config/orvik/orvik.conf"));
        const QString configured = home.filePath(QStringLiteral("configurada"));
        {
            // The inner scope destroys QSettings, which writes the file before the program starts.
            QSettings settings(configFile, QSettings::IniFormat);
            settings.setValue(QStringLiteral("database/location"), configured);
        }
        // Removes the file however the test ends, so no later run reads this location.
        const auto removeConfig = qScopeGuard([&] { QFile::remove(configFile); });

        const Run byConfig =
            runProgram({QStringLiteral("--quit-after-show"), QStringLiteral("--no-demo-data")}, environment);
        QCOMPARE(byConfig.exitCode, 0);
        // The configured folder is created without demo data and the program goes on to show its
        // window.
        QVERIFY2(inOrder(byConfig.steps, {QStringLiteral("database ") + configured + QStringLiteral(" created"),
                                          QStringLiteral("window shown: ")}),
                 qPrintable(byConfig.steps.join(u'\n')));

        const QString given = home.filePath(QStringLiteral("dada"));
        const Run byOption = runProgram({QStringLiteral("--quit-after-show"), QStringLiteral("--no-demo-data"),
                                         QStringLiteral("--database"), given},
                                        environment);
        QCOMPARE(byOption.exitCode, 0);
        // --database wins over the configured location.
        QVERIFY2(inOrder(byOption.steps, {QStringLiteral("database ") + given + QStringLiteral(" created")}),
                 qPrintable(byOption.steps.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestHostProgram)
#include "tst_hostprogram.moc"
