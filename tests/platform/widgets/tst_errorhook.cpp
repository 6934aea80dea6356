// The application-wide error hook: guarded handler bodies, the installed
// handler and its restoration, a failing handler.
#include "platform/widgets/ErrorHook.h"

#include <QTest>
#include <stdexcept>

// guarded runs a callable and passes whatever it throws to the handler of the most recent
// ScopedErrorHandler still alive.
class TestErrorHook : public QObject
{
    Q_OBJECT

private slots:
    void guardedHandsErrorsToTheInstalledHandler()
    {
        QStringList seen;
        // The handler turns the exception_ptr into text with errorText and stays installed until
        // the end of this function.
        widgets::ScopedErrorHandler handler([&](std::exception_ptr e) { seen << widgets::errorText(e); });
        bool ranOn = false;
        widgets::guarded([&] {
            ranOn = true;
            throw std::runtime_error("Conta não encontrada");
        });
        widgets::guarded([] {}); // nothing thrown, nothing reported
        QVERIFY(ranOn);
        QCOMPARE(seen, QStringList{QStringLiteral("Conta não encontrada")});
    }

    void scopedHandlersNestAndRestore()
    {
        QStringList seen;
        widgets::ScopedErrorHandler outer([&](std::exception_ptr) { seen << QStringLiteral("outer"); });
        {
            widgets::ScopedErrorHandler inner([&](std::exception_ptr) { seen << QStringLiteral("inner"); });
            // Only the inner handler sees this throw; once its scope ends, outer is current again
            // for throw 2, so seen reads inner and then outer.
            widgets::guarded([] { throw 1; });
        }
        widgets::guarded([] { throw 2; });
        QCOMPARE(seen, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    }

    void aFailingHandlerDoesNotEscape()
    {
        widgets::ScopedErrorHandler handler([](std::exception_ptr) { throw std::logic_error("handler broke"); });
        QTest::ignoreMessage(QtWarningMsg, "Unhandled error: original");
        QTest::ignoreMessage(QtWarningMsg, "Unhandled error: handler broke");
        // Both the original error and the handler's own error are expected as warnings, and the
        // test finishes only if neither exception gets out of guarded.
        widgets::guarded([] { throw std::runtime_error("original"); });
    }

    void withoutHandlerTheErrorIsLogged()
    {
        widgets::ScopedErrorHandler none({});
        QTest::ignoreMessage(QtWarningMsg, "Unhandled error: Erro desconhecido.");
        // The handler is empty, and 42 is not a std::exception, so the logged text is the fallback
        // message.
        widgets::guarded([] { throw 42; });
    }
};

QTEST_GUILESS_MAIN(TestErrorHook)
#include "tst_errorhook.moc"
