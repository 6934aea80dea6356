// The program a user starts: opens the database (creating the demo one on
// first start), hands the session over to the bank statement module and
// opens its window, as the suite's host application does; with --main-window
// a main window whose menus open the statement window and the registers.
#include "module/ModuleApi.h"
#include "platform/backends/Backends.h"
#include "platform/data/Connection.h"
#include "session/ServerRoutines.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibrary>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// The database connection is registered under this name. main hands it to the module's DBSync
// entry as a pointer to its UTF-8 bytes and closes the connection by this name at the end, so all
// three uses must stay the same string.
const QString kConnectionName = QStringLiteral("orvik_host");

// These are the process statuses main returns: 1 when an option value is rejected, 2 when opening
// the database or writing the session rows throws, 3 when the library lacks any of the four entry
// points, and 4 when the module throws once loaded.
enum ExitCode { Ok = 0, BadOptions = 1, DatabaseFailed = 2, ModuleMissing = 3, ModuleFailed = 4 };

// Flushes after every line, so the log reaches stderr at once instead of waiting in the buffer
// while a window keeps the process running.
void log(const QString &line)
{
    std::fprintf(stderr, "orvik: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// Holds the command line as parseOptions leaves it. Language and company start at 1 like the
// parser's defaults, and demoData stays true unless --no-demo-data is given.
struct Options
{
    QString database;
    int language = 1;
    int company = 1;
    QString user;
    bool modeless = false;
    QStringList params;
    QString module;
    bool demoData = true;
    bool quitAfterShow = false;
    bool mainWindow = false;
};

// QStandardPaths builds the data location from the application name, so describeApplication must
// run first or the folder differs.
QString defaultDatabaseFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("database"));
}

// The database when --database is not given: "[database] location=" of the
// user's ~/.config/orvik/orvik.conf, else of /etc/xdg/orvik/orvik.conf (where
// an administrator names the company's server for every user), else the
// user's own SQLite folder.
QString defaultDatabase()
{
    const QSettings settings(QStringLiteral("orvik"), QStringLiteral("orvik"));
    // The value is trimmed, so a location of only blanks counts as unset and falls back to the
    // per-user SQLite folder.
    const QString configured = settings.value(QStringLiteral("database/location")).toString().trimmed();
    return configured.isEmpty() ? defaultDatabaseFolder() : configured;
}

// Returns false with error set only for values the parser cannot check itself: a language outside
// 1..3, a company below 1, or a --param without a name. Help, version, unknown options and missing
// values are handled inside process().
bool parseOptions(const QCoreApplication &app, Options &options, QString &error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Bank statements (Lançamento de Extrato Bancário): opens the database, hands the session to the "
                       "statement module and opens its window.\n"
                       "Example: orvik --database postgresql://maria@servidor/financeiro --language 2\n"
                       "orvik --version prints the version; orvik --help this text."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("The database: a SQLite folder, or a PostgreSQL address such as "
                       "postgresql://user@server:5432/dbname or postgresql:///dbname?host=/socket/dir. "
                       "A missing SQLite folder is created. Default: \"[database] location=\" of "
                       "~/.config/orvik/orvik.conf or /etc/xdg/orvik/orvik.conf, else %1. "
                       "Example: --database postgresql://maria@servidor:5432/financeiro")
            .arg(QDir::toNativeSeparators(defaultDatabaseFolder())),
        QStringLiteral("folder|address"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Interface language: 1 Portuguese (default), 2 Spanish, 3 English. "
                       "Example: --language 3"),
        QStringLiteral("1|2|3"), QStringLiteral("1"));
    const QCommandLineOption company(QStringLiteral("company"),
                                     QStringLiteral("The session's current company, also handed to the module "
                                                    "as DEFAULT COMPANY. Default: 1. Example: --company 2"),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption user(QStringLiteral("user"),
                                  QStringLiteral("Name the SQLite session works under (creation and permission "
                                                 "records). Default: the operating system's user. A PostgreSQL "
                                                 "address names its own user. Example: --user maria"),
                                  QStringLiteral("name"));
    const QCommandLineOption modeless(QStringLiteral("modeless"),
                                      QStringLiteral("Open the statement window without blocking (the program "
                                                     "ends when it is closed). Default: modal. Example: --modeless"));
    const QCommandLineOption param(QStringLiteral("param"),
                                   QStringLiteral("An extra parameter row for the module; may be repeated. "
                                                  "Example: --param APLICACAO=FIN"),
                                   QStringLiteral("NAME=VALUE"));
    const QCommandLineOption module(
        QStringLiteral("module"),
        QStringLiteral("The module library to load. Default: liborvikextrato.so beside "
                       "this program, else the installed one, %1 from this program's folder. "
                       "Example: --module /opt/orvik/liborvikextrato.so")
            .arg(QStringLiteral(ORVIK_MODULE_FROM_BIN "/liborvikextrato.so")),
        QStringLiteral("path"));
    const QCommandLineOption noDemo(
        QStringLiteral("no-demo-data"),
        QStringLiteral("Create a new database with the schema only, without the demo "
                       "companies, accounts and statements. Example: --no-demo-data --database ~/vazio"));
    const QCommandLineOption quitAfterShow(
        QStringLiteral("quit-after-show"),
        QStringLiteral("Close every window as soon as it is shown (unattended "
                       "checks); errors go to the log only. Example: --quit-after-show"));
    const QCommandLineOption mainWindow(
        QStringLiteral("main-window"),
        QStringLiteral("Open the program's main window instead of the statement window alone: its menus open the "
                       "statement window (Extrato) and the registers of agencies, current accounts and bank text "
                       "correspondences (Cadastros). Example: --main-window"));
    parser.addOptions({database, language, company, user, modeless, param, module, noDemo, quitAfterShow, mainWindow});
    // process() prints and ends the program on --help, --version or a malformed command line, so
    // nothing below runs in those cases.
    parser.process(app);

    options.database = parser.isSet(database) ? parser.value(database) : defaultDatabase();
    bool ok = false;
    // toInt clears ok on text such as "two", so that text is refused like an out-of-range number:
    // --language 4 and --language two both fail.
    options.language = parser.value(language).toInt(&ok);
    if (!ok || options.language < 1 || options.language > 3) {
        error = QStringLiteral("--language must be 1, 2 or 3");
        return false;
    }
    options.company = parser.value(company).toInt(&ok);
    if (!ok || options.company < 1) {
        error = QStringLiteral("--company must be a positive company code");
        return false;
    }
    options.user = parser.value(user);
    options.modeless = parser.isSet(modeless);
    options.params = parser.values(param);
    for (const QString &p : std::as_const(options.params)) {
        // indexOf gives -1 without '=' and 0 for an empty name, so "APLICACAO" and "=FIN" are
        // refused while "APLICACAO=" passes with an empty value.
        if (p.indexOf(u'=') <= 0) {
            error = QStringLiteral("--param needs NAME=VALUE, not '%1'").arg(p);
            return false;
        }
    }
    options.module = parser.value(module);
    options.demoData = !parser.isSet(noDemo);
    options.quitAfterShow = parser.isSet(quitAfterShow);
    options.mainWindow = parser.isSet(mainWindow);
    return true;
}

// Tells the user (unless nobody is watching) and the log.
int fail(const Options &options, ExitCode code, const QString &text)
{
    log(QStringLiteral("error: ") + text);
    // A message box waits for a click, which an unattended run would never give.
    if (!options.quitAfterShow)
        QMessageBox::critical(nullptr, QStringLiteral("Extrato Bancário"), text);
    return code;
}

// Closes each window as soon as it shows, after logging its title.
class QuitAfterShow : public QObject
{
public:
    // The filter is installed on the application, so it sees the events of every object. It
    // returns false so the show still reaches the widget, and it closes only top-level windows and
    // dialogs, not popups or tooltips.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::WindowType type = widget->windowType();
            if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
                log(QStringLiteral("window shown: ") + widget->windowTitle());
                // The close is queued instead of done inside the show event, so the show finishes
                // first. Passing the widget as context drops the call if the widget is destroyed
                // before the queue runs.
                QTimer::singleShot(0, widget, [widget] { widget->close(); });
            }
        }
        return false;
    }
};

// Opens or creates the database and installs the schema (and the demo data, unless --no-demo-data)
// only where none exists. It then applies --user and prepares the session as the suite's login
// does. Failures leave as exceptions, which main reports as exit 2.
data::Connection openDatabase(const Options &options)
{
    const backends::Location location = backends::parseLocation(options.database);
    // Taken before open, which may create the SQLite folder; a server address always counts as
    // existing. It only picks the word of the log line.
    const bool existed = location.backend != data::Backend::Sqlite || QFileInfo::exists(location.folder);
    const data::Connection conn = backends::open(location, kConnectionName, backends::OpenMode::CreateIfMissing);
    // Demo data goes in only together with a fresh schema, so an existing database never receives
    // it.
    if (!backends::hasSchema(conn)) {
        backends::installSchema(conn);
        if (options.demoData)
            backends::installDemoData(conn);
        log(QStringLiteral("database %1 created%2")
                .arg(location.toString(), options.demoData ? QStringLiteral(" with the demo data") : QString()));
    } else {
        log(QStringLiteral("database %1 %2").arg(location.toString(), existed ? u"opened" : u"created"));
    }
    if (!options.user.isEmpty()) {
        // A PostgreSQL session user comes from its address, so --user there is an error rather
        // than being ignored.
        if (conn.backend() != data::Backend::Sqlite)
            throw data::DatabaseError(QStringLiteral("--user applies to SQLite databases; a PostgreSQL address "
                                                     "names its own user"));
        backends::setSessionUser(conn, options.user);
    }
    // The session as the suite's login leaves it: formats and company.
    const session::ServerRoutines server(conn);
    server.setNlsParameters();
    server.setCurrentCompany(options.company);
    return conn;
}

// The host's parameter rows, in the order the module reads them.
void writeSessionRows(const data::Connection &conn, const Options &options)
{
    // Rows are named with the *BDE* prefix, and N_VALUE holds their 1-based order. With --company
    // 2 --param APLICACAO=FIN the table gets *BDE*LANGUAGE=1 (1), *BDE*DEFAULT COMPANY=2 (2) and
    // *BDE*APLICACAO=FIN (3).
    QStringList rows{QStringLiteral("LANGUAGE=%1").arg(options.language),
                     QStringLiteral("DEFAULT COMPANY=%1").arg(options.company)};
    rows += options.params;
    // Earlier host rows are deleted first, so rows of a previous run, including old --param rows,
    // never mix with this run's.
    conn.execute(QStringLiteral("DELETE FROM ORVIK.ORVIK_SESSION WHERE NAME LIKE '*BDE*%'"));
    int order = 0;
    for (const QString &row : std::as_const(rows)) {
        // The first '=' splits the name from the value, and parseOptions already ensured at least
        // one character comes before it. For example, A=B=C gives name A and value B=C.
        const qsizetype eq = row.indexOf(u'=');
        conn.execute(QStringLiteral("INSERT INTO ORVIK.ORVIK_SESSION (NAME, C_VALUE, N_VALUE) "
                                    "VALUES (:NAME, :VALOR, :ORDEM)"),
                     {{QStringLiteral("NAME"), QString(QStringLiteral("*BDE*") + row.left(eq))},
                      {QStringLiteral("VALOR"), row.mid(eq + 1)},
                      {QStringLiteral("ORDEM"), ++order}});
    }
}

QString modulePath(const Options &options)
{
    // The order is --module as given, then the library beside the program, then the build-time
    // relative path. cleanPath folds any .. segments the joined path holds.
    if (!options.module.isEmpty())
        return options.module;
    // Beside the program in the build, in the library folder once installed.
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString beside = bin.filePath(QStringLiteral("liborvikextrato.so"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(bin.filePath(QStringLiteral(ORVIK_MODULE_FROM_BIN "/liborvikextrato.so")));
}

// Sets the name QStandardPaths uses for the default database folder and the version --version
// prints; both parseOptions calls depend on them.
void describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("orvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVIK_VERSION));
}

// --help and --version need no display.
void answerInformationRequests(int argc, char **argv)
{
    // Runs before QApplication exists. On an information option it builds a QCoreApplication and
    // parses, and process() prints the text and ends the program there.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "-?" || arg == "--version" || arg == "-v") {
            QCoreApplication app(argc, argv);
            describeApplication();
            Options options;
            QString error;
            parseOptions(app, options, error); // prints and exits
        }
    }
}

// The suite's main window, as far as this module goes: "Extrato" opens the
// statement window, "Cadastros" the registers an import needs.
void runMainWindow(const Options &options, Ex_F_ExtratoBancarioFunction openStatements,
                   Ex_F_CadastroFunction openRegister)
{
    // Blocks in the event loop until the window closes through its Sair menu or the title bar. The
    // window lives on this function's stack, so every action and the lambdas that reference it end
    // with it.
    QMainWindow window;
    window.setObjectName(QStringLiteral("orvik_main"));
    window.setWindowTitle(QStringLiteral("Orvik"));
    window.resize(640, 120);
    // Module calls can throw. Catching here logs the error and shows it over the window, so a
    // failing entry leaves the menus usable instead of the exception crossing Qt's event loop.
    const auto guardedCall = [&options, &window](const std::function<void()> &call) {
        try {
            call();
        } catch (const std::exception &e) {
            log(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
            if (!options.quitAfterShow)
                QMessageBox::critical(&window, QStringLiteral("Extrato Bancário"), QString::fromUtf8(e.what()));
        }
    };
    QMenu *statements = window.menuBar()->addMenu(QStringLiteral("&Extrato"));
    // The second argument true asks for the modal window, as main passes !modeless; the call
    // returns when that window closes.
    statements->addAction(QStringLiteral("&Lançamento de Extrato Bancário..."), &window,
                          [=] { guardedCall([=] { openStatements(0, true); }); });
    QMenu *registersMenu = window.menuBar()->addMenu(QStringLiteral("&Cadastros"));
    const struct
    {
        const char *caption;
        int number;
    } registerItems[] = {{"&Agências...", module::kCadastroAgencia},
                         {"&Contas Correntes...", module::kCadastroContaCorrente},
                         {"C&orrespondências de Histórico...", module::kCadastroCorrespondencia}};
    for (const auto &item : registerItems) {
        const int number = item.number;
        registersMenu->addAction(QString::fromUtf8(item.caption), &window,
                                 [=] { guardedCall([=] { openRegister(0, number, true); }); });
    }
    window.menuBar()->addMenu(QStringLiteral("&Sair"))->addAction(QStringLiteral("&Sair"), &window, &QWidget::close);
    window.show();
    QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Answered before QApplication, which would need a display; a --help or --version run never
    // gets past this call.
    answerInformationRequests(argc, argv);
    QApplication app(argc, argv);
    describeApplication();
    // The installed menu entry and icon: the desktop matches the windows to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvik"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("orvik")));

    Options options;
    QString error;
    // Only the value checks of parseOptions come back here. They go to the log alone, without a
    // message box, and end with exit 1.
    if (!parseOptions(app, options, error)) {
        log(QStringLiteral("error: ") + error + QStringLiteral(" (see --help)"));
        return BadOptions;
    }
    QuitAfterShow closer;
    // Installed before any window exists, so the module's windows are caught from their first
    // show.
    if (options.quitAfterShow)
        app.installEventFilter(&closer);

    data::Connection conn;
    try {
        conn = openDatabase(options);
        writeSessionRows(conn, options);
    } catch (const std::exception &e) {
        return fail(options, DatabaseFailed,
                    QStringLiteral("Não foi possível abrir o banco de dados %1:\n%2")
                        .arg(options.database, QString::fromUtf8(e.what())));
    }

    // resolve() loads the library on first use. A single missing entry point is enough to stop
    // with exit 3, and errorString then explains the last failure.
    QLibrary library(modulePath(options));
    const auto syncEntry = reinterpret_cast<DBSyncFunction>(library.resolve(module::kDBSync));
    const auto openWindow =
        reinterpret_cast<Ex_F_ExtratoBancarioFunction>(library.resolve(module::kEx_F_ExtratoBancario));
    const auto exitEntry = reinterpret_cast<LibExitFunction>(library.resolve(module::kLibExit));
    const auto openRegister = reinterpret_cast<Ex_F_CadastroFunction>(library.resolve(module::kEx_F_Cadastro));
    if (!syncEntry || !openWindow || !exitEntry || !openRegister)
        return fail(options, ModuleMissing,
                    QStringLiteral("Não foi possível carregar o módulo de extrato bancário %1:\n%2")
                        .arg(library.fileName(), library.errorString()));
    log(QStringLiteral("module %1 loaded").arg(library.fileName()));

    int code = Ok;
    try {
        log(QStringLiteral("DBSync"));
        // The module receives the connection name as the address of these UTF-8 bytes. The array
        // stays in scope through the whole try block, so the address stays valid while the windows
        // run.
        const QByteArray handle = kConnectionName.toUtf8();
        syncEntry(0, reinterpret_cast<std::intptr_t>(handle.constData()), 0);
        if (options.mainWindow) {
            log(QStringLiteral("main window"));
            runMainWindow(options, openWindow, openRegister);
        } else {
            log(options.modeless ? QStringLiteral("Ex_F_ExtratoBancario(modeless)")
                                 : QStringLiteral("Ex_F_ExtratoBancario(modal)"));
            // A modal call returns only after the window closes. A modeless one returns with the
            // window shown, so the event loop still has to run below.
            openWindow(0, !options.modeless);
            // The loop runs only when a top-level window is visible: with none shown, no window
            // would ever close and exec would never return.
            if (options.modeless && !QApplication::topLevelWidgets().isEmpty()) {
                bool anyVisible = false;
                for (const QWidget *w : QApplication::topLevelWidgets())
                    anyVisible = anyVisible || w->isVisible();
                if (anyVisible)
                    QApplication::exec();
            }
        }
    } catch (const std::exception &e) {
        // A module failure still falls through to LibExit and the cleanup below, unlike the
        // earlier failures, which return at once.
        code = fail(options, ModuleFailed, QString::fromUtf8(e.what()));
    }

    // Order matters on the way out: LibExit runs while the library is still loaded, and conn drops
    // its handle before the connection it names is closed.
    log(QStringLiteral("LibExit"));
    exitEntry();
    library.unload();
    conn = data::Connection();
    backends::close(kConnectionName);
    return code;
}
