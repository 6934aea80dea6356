#include "platform/widgets/ErrorHook.h"

#include <QDebug>

namespace widgets {

namespace {

// One handler for the process. A module that installs its own puts back the
// previous one when it goes.
ErrorHandler &installed()
{
    static ErrorHandler handler;
    return handler;
}

void logError(std::exception_ptr error) noexcept
{
    try {
        qWarning().noquote() << "Unhandled error:" << errorText(error);
    } catch (...) {
    }
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    return std::exchange(installed(), std::move(handler));
}

void reportError(std::exception_ptr error) noexcept
{
    // A copy: the handler may replace itself while it runs.
    ErrorHandler handler = installed();
    if (!handler) {
        logError(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        logError(error);
        logError(std::current_exception());
    }
}

QString errorText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erro desconhecido.");
    }
}

} // namespace widgets
