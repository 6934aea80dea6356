// The module's lifetime through its application object: the session
// hand-off of DBSync, the clock rule of Ex_F_ExtratoBancario with the server
// clock moved through the backend, the error handler before and after
// DBSync, and LibExit.
#include "ModalProbe.h"
#include "framework/U_Relatorio_Default5.h"
#include "host/ModuleContext.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace host;
using namespace session;

namespace {

// The statement list window's stand-in: counts how often it is shown.
struct ShowCounter
{
    // One counter is shared by every ProbeWindow of a test, so it counts the shows of all the
    // windows the module builds. It is reset in init and on each retry of the clock test.
    int shown = 0;
};

// The window returned by makeExtratoBancario in these tests. Each show adds one to the counter,
// and with closeWhenShown set it rejects itself on the next turn of the event loop, so a modal
// exec returns without any user.
class ProbeWindow : public QDialog
{
public:
    ProbeWindow(ShowCounter &counter, bool closeWhenShown) : counter_(counter), closeWhenShown_(closeWhenShown) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        ++counter_.shown;
        if (closeWhenShown_)
            QTimer::singleShot(0, this, &QDialog::reject);
        QDialog::showEvent(event);
    }

private:
    ShowCounter &counter_;
    bool closeWhenShown_;
};

// Gives the workstation's current UTC offset as sign, hours and minutes. For example, -10800 s is
// 180 minutes and gives "-03:00", and +19800 s is 330 minutes and gives "+05:30".
QString utcOffsetText()
{
    const int seconds = QDateTime::currentDateTime().offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(minutes / 60, 2, 10, QChar(u'0'))
        .arg(minutes % 60, 2, 10, QChar(u'0'));
}

} // namespace

class TestModuleContext : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;
    QTemporaryDir hostFolder;
    ShowCounter counter;
    // The factory reads this flag each time it builds a window, so a change made before a call
    // affects only windows built after it.
    bool closeWhenShown = true;

    std::unique_ptr<ModuleContext> newContext(ModuleParts parts = {})
    {
        // The factory is filled in only when the caller left it empty, so
        // libExitReleasesTheModuleObjects can pass its own parts and still get the ProbeWindow.
        if (!parts.makeExtratoBancario)
            parts.makeExtratoBancario = [this](ModuleContext &) { return new ProbeWindow(counter, closeWhenShown); };
        return std::make_unique<ModuleContext>(std::move(parts), ModuleSettings{{}, hostFolder.path()});
    }

    void addSessionRow(const QString &name, const QString &value, int order)
    {
        // DBSync reads the ORVIK_SESSION rows. The order number goes into N_VALUE, and
        // sessionHandOff shows that the rows come out in that order: LANGUAGE (1) comes before
        // DEFAULT COMPANY (2), although LANGUAGE is inserted second.
        conn.execute(
            QStringLiteral("INSERT INTO ORVIK.ORVIK_SESSION (NAME, C_VALUE, N_VALUE) "
                           "VALUES (:NAME, :VALOR, :ORDEM)"),
            {{QStringLiteral("NAME"), name}, {QStringLiteral("VALOR"), value}, {QStringLiteral("ORDEM"), order}});
    }

    void setServerClock(qint64 seconds)
    {
        // Row 1 of AJUSTE_RELOGIO holds the server clock's shift in seconds. A positive value puts
        // the server ahead, as the test rows name it.
        conn.execute(QStringLiteral("UPDATE ORVIK.AJUSTE_RELOGIO SET SEGUNDOS = :S WHERE ID = 1"),
                     {{QStringLiteral("S"), seconds}});
    }

private slots:
    void init()
    {
        counter = {};
        closeWhenShown = true;
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        conn = db->connection();
        // The server's wall clock in the workstation's time zone, so the
        // only difference between them is the adjustment a test makes.
        if (conn.backend() == data::Backend::Postgres)
            conn.execute(QStringLiteral("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(utcOffsetText()));
    }
    void cleanup() { db.reset(); }

    // Right after loading and before any DBSync, the error window and the data module exist.
    // Database1 is neither attached nor connected, its list holds only DEFAULT COMPANY=1, the
    // language is Portuguese, and no statement window exists yet.
    void loadCreatesTheModuleObjectsClosed()
    {
        const auto module = newContext();
        QVERIFY(module->F_Erro);
        QVERIFY(module->DataModule_Library);
        QVERIFY(!module->DataModule_Library->Database1.isAttached());
        QVERIFY(!module->DataModule_Library->Database1.isConnected());
        QCOMPARE(module->DataModule_Library->Database1.Params(), QStringList{QStringLiteral("DEFAULT COMPANY=1")});
        QCOMPARE(module->DataModule_Library->siLangDispatcher_Main.language(), widgets::Language::Portuguese);
        QVERIFY(!module->F_ExtratoBancario);
    }

    void sessionHandOff()
    {
        addSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 2);
        addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
        const auto module = newContext();
        // DBSync attaches Database1 to the host's connection by name. It builds the list from the
        // rows, in N_VALUE order and without the *BDE* prefix, sets language 2, which is Spanish,
        // and deletes the session rows.
        module->DBSync(conn.name());

        const SessionDatabase &database = module->DataModule_Library->Database1;
        QVERIFY(database.isAttached());
        QCOMPARE(module->Data_Base().name(), conn.name());
        QCOMPARE(database.Params(), (QStringList{QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=5")}));
        QCOMPARE(module->DataModule_Library->siLangDispatcher_Main.language(), widgets::Language::Spanish);
        // The error window's new title is checked with QTRY_COMPARE, which processes events while
        // it waits, so the title need not have changed by the time DBSync returns.
        QTRY_COMPARE(module->F_Erro->windowTitle(), QStringLiteral("Mensaje"));
        QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK.ORVIK_SESSION")).toInt(), 0);
    }

    // The simple reports' logo: the current company's, read on the session
    // once the host handed it over; nothing once the module is gone.
    void companyLogoForReports()
    {
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        conn.execute(QStringLiteral("UPDATE ORVIK_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1"),
                     {{QStringLiteral("LOGO"), bytes}});
        session::ServerRoutines(conn).setCurrentCompany(1);
        {
            const auto module = newContext();
            // The logo provider is registered as soon as the module exists. It can return company
            // 1's logo after DBSync has handed the session over.
            QVERIFY(framework::companyLogoProvider());
            module->DBSync(conn.name());
            QCOMPARE(framework::companyLogoProvider()().size(), QSize(24, 12));
        }
        // Destroying the module unregisters the provider.
        QVERIFY(!framework::companyLogoProvider());
    }

    // A second DBSync finds only rows written since; none empties the list
    // and brings Portuguese back.
    void noRowsGiveAnEmptyListAndPortuguese()
    {
        addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
        const auto module = newContext();
        module->DBSync(conn.name());
        QCOMPARE(module->DataModule_Library->siLangDispatcher_Main.language(), widgets::Language::English);

        // The first DBSync deleted the session rows, so the second finds none. The list is
        // emptied, Portuguese returns, and the error window goes back to "Mensagem".
        module->DBSync(conn.name());
        QCOMPARE(module->DataModule_Library->Database1.Params(), QStringList());
        QCOMPARE(module->DataModule_Library->siLangDispatcher_Main.language(), widgets::Language::Portuguese);
        QTRY_COMPARE(module->F_Erro->windowTitle(), QStringLiteral("Mensagem"));
    }

    void languageValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("language");
        // Every "*BDE*" is removed from the name, so "*BDE*LANG*BDE*UAGE" becomes LANGUAGE. Values
        // that are not numbers or are out of range still enter the list as written but give
        // language 1. The name keeps its case in the line and still sets the language.
        QTest::addRow("marker twice") << QStringLiteral("*BDE*LANG*BDE*UAGE") << QStringLiteral("2")
                                      << QStringLiteral("LANGUAGE=2") << 2;
        QTest::addRow("not a number") << QStringLiteral("*BDE*LANGUAGE") << QStringLiteral("dois")
                                      << QStringLiteral("LANGUAGE=dois") << 1;
        QTest::addRow("out of range") << QStringLiteral("*BDE*LANGUAGE") << QStringLiteral("7")
                                      << QStringLiteral("LANGUAGE=7") << 1;
        QTest::addRow("English") << QStringLiteral("*BDE*language") << QStringLiteral("3")
                                 << QStringLiteral("language=3") << 3;
    }
    void languageValues()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, line);
        QFETCH(int, language);
        addSessionRow(name, value, 1);
        const auto module = newContext();
        module->DBSync(conn.name());
        QCOMPARE(module->DataModule_Library->Database1.Params(), QStringList{line});
        QCOMPARE(int(module->DataModule_Library->siLangDispatcher_Main.language()), language);
    }

    void dbSyncFailuresReachTheHost()
    {
        const auto module = newContext();
        // A connection name with no open connection behind it makes DBSync throw DatabaseError to
        // the caller. The error window and the data module survive, and Database1 is not attached.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, module->DBSync(QStringLiteral("no_such_connection")));
        QVERIFY(module->F_Erro);
        QVERIFY(module->DataModule_Library);
        QVERIFY(!module->DataModule_Library->Database1.isAttached());
    }

    // The server clock moved through the backend by exactly 3 hours, and by
    // 3 hours and one second, each way.
    void clockRuleThroughTheBackend_data()
    {
        QTest::addColumn<qint64>("serverAhead");
        QTest::addColumn<bool>("opens");
        // The boundary is inclusive: a difference of exactly 10800 s (3 h) either way still opens
        // the window, and one second more either way refuses.
        QTest::addRow("3h ahead") << qint64(10800) << true;
        QTest::addRow("3h behind") << qint64(-10800) << true;
        QTest::addRow("3h 1s ahead") << qint64(10801) << false;
        QTest::addRow("3h 1s behind") << qint64(-10801) << false;
    }
    void clockRuleThroughTheBackend()
    {
        QFETCH(qint64, serverAhead);
        QFETCH(bool, opens);
        const auto module = newContext();
        module->DBSync(conn.name());
        setServerClock(serverAhead);

        widgets::MessageRecorder messages;
        // Both clocks tick in whole seconds: a run that straddles a second
        // boundary is repeated.
        for (int attempt = 0; attempt < 5; ++attempt) {
            counter = {};
            messages.clear();
            const QDateTime before = DataHoraServidor(conn);
            module->Ex_F_ExtratoBancario(true);
            // The loop stops at the first attempt whose two server readings fall in the same
            // second. Otherwise it retries, up to five attempts in all.
            if (DataHoraServidor(conn) == before)
                break;
        }
        QCOMPARE(counter.shown, opens ? 1 : 0);
        if (opens) {
            // When the window opens, no message is shown. When it does not, one Warning with only
            // an Ok button is shown and the window is never shown.
            QCOMPARE(messages.texts(), QStringList());
        } else {
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
            QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Warning);
            QCOMPARE(messages.messages().first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        // Destroyed on return either way.
        QVERIFY(!module->F_ExtratoBancario);
    }

    void modelessOpensWithoutComparison()
    {
        // The windows are left open, and the modeless path makes no clock comparison, so a 10-hour
        // shift still opens without any message.
        closeWhenShown = false;
        auto module = newContext();
        module->DBSync(conn.name());
        setServerClock(10 * 3600);
        widgets::MessageRecorder messages;

        module->Ex_F_ExtratoBancario(false);
        QPointer<QDialog> first = module->F_ExtratoBancario;
        QVERIFY(first);
        QVERIFY(first->isVisible());
        // Each modeless call builds a new window. F_ExtratoBancario points to the newest, while
        // the earlier window stays alive and visible.
        module->Ex_F_ExtratoBancario(false);
        QVERIFY(module->F_ExtratoBancario != first);
        QVERIFY(module->F_ExtratoBancario->isVisible());
        QCOMPARE(counter.shown, 2);
        QCOMPARE(messages.texts(), QStringList());

        // Closing hides; the window lives until the module goes.
        first->close();
        QVERIFY(first);
        QVERIFY(!first->isVisible());
        // LibExit does not destroy the statement windows. Both go only when the module itself is
        // destroyed.
        module->LibExit();
        QVERIFY(first);
        const QPointer<QDialog> second = module->F_ExtratoBancario;
        module.reset();
        QVERIFY(!first);
        QVERIFY(!second);
    }

    void serverClockFailureReachesTheHost()
    {
        const data::Connection other = db->openSecondConnection();
        const auto module = newContext();
        module->DBSync(other.name());
        other.database().close();
        // Reading the server clock fails on the closed connection and DatabaseError reaches the
        // caller. The window was already built and is held by the module, but it was never shown.
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, module->Ex_F_ExtratoBancario(true));
        QCOMPARE(counter.shown, 0);
        QVERIFY(module->F_ExtratoBancario); // still owned by the module
    }

    void errorsBeforeAndAfterDBSync()
    {
        const auto module = newContext();
        widgets::MessageRecorder messages;
        const auto raiseCheckError = [] {
            widgets::guarded([] {
                throw data::DatabaseError(QStringLiteral("new row violates check constraint \"ck_extrato_situacao\""));
            });
        };
        // Loaded only: a plain message with the raw text; Abort says nothing.
        raiseCheckError();
        // data::Abort shows nothing, before DBSync or after.
        widgets::guarded([] { throw data::Abort(); });
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("new row violates check constraint \"ck_extrato_situacao\"")});

        // Synchronised: the error window, with the server's text for it.
        module->DBSync(conn.name());
        messages.clear();
        QString shown;
        // The probe sees every modal window. Only the error window's memo is kept.
        ModalProbe probe([&](QWidget *w) {
            if (w == module->F_Erro)
                shown = module->F_Erro->Memo1->toPlainText();
        });
        raiseCheckError();
        widgets::guarded([] { throw data::Abort(); });
        QCOMPARE(probe.titles, QStringList{QStringLiteral("Mensagem")});
        QCOMPARE(shown, QStringLiteral("Situação do extrato bancário inválida. Use A (Aberto), D (Divergente) ou C "
                                       "(Conciliado)."));
        QCOMPARE(module->F_Erro->sMensagemTecnica,
                 QStringLiteral("new row violates check constraint \"ck_extrato_situacao\""));
        // Once the error window handles the error, no plain message is shown as well.
        QCOMPARE(messages.texts(), QStringList());
    }

    // The error window cannot ask the server (the session is gone): the
    // user still learns what happened, and nothing escapes the event loop.
    void errorWindowFailureFallsBackToAPlainMessage()
    {
        const data::Connection other = db->openSecondConnection();
        const auto module = newContext();
        module->DBSync(other.name());
        other.database().close();
        widgets::MessageRecorder messages;
        ModalProbe probe;
        // The warning logged when the error window fails is expected here. Without ignoreMessage
        // it would make the test fail.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error window failed:")));
        widgets::guarded([] { throw std::runtime_error("falha original"); });
        QCOMPARE(probe.titles, QStringList());
        QCOMPARE(messages.texts().size(), 1);
        // The fallback is a single plain message of kind Error, and no modal window is opened.
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Error);
    }

    void libExitReleasesTheModuleObjects()
    {
        ModuleParts parts;
        // Each lookup factory returns a new dialog without a parent, so only the module decides
        // when it is destroyed.
        const auto lookup = [](ModuleContext &) { return new QDialog; };
        parts.makePesquisaGlobal = lookup;
        parts.makePesquisaGlobal2 = lookup;
        parts.makePesquisaGlobal5 = lookup;
        parts.makePesquisaGlobal5Report = lookup;
        auto module = newContext(parts);
        module->DBSync(conn.name());
        const QPointer<QWidget> p1 = module->F_PesquisaGlobal, p2 = module->F_PesquisaGlobal2,
                                p5 = module->F_PesquisaGlobal5, report = module->F_PesquisaGlobal5Report;
        QVERIFY(p1 && p2 && p5 && report);

        module->LibExit();
        // LibExit destroys three of the lookup windows, the error window and the data module. The
        // report lookup survives until the module itself is reset.
        QVERIFY(!p1 && !p2 && !p5);
        QVERIFY(!module->F_PesquisaGlobal5);
        QVERIFY(!module->F_Erro);
        QVERIFY(!module->DataModule_Library);
        QVERIFY(report); // goes with the application object
        // Errors no longer reach a window that is gone.
        widgets::MessageRecorder messages;
        // After LibExit, guarded shows the raw text as a plain message, because the error window
        // is gone.
        widgets::guarded([] { throw std::runtime_error("depois do LibExit"); });
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("depois do LibExit")});

        module.reset();
        QVERIFY(!report);
        // The host attached, so its connection stays open.
        QVERIFY(conn.isValid());
    }
};

QTEST_MAIN(TestModuleContext)
#include "tst_modulecontext.moc"
