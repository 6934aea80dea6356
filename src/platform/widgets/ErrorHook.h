#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace widgets {

// The application-wide error handler: where every error that a window does
// not handle itself ends. Qt lets no exception cross its event loop, so each
// event handler of a window runs its body through guarded(), and item models
// route the errors of their edits to reportError().
using ErrorHandler = std::function<void(std::exception_ptr)>;

// Installs `handler` and returns the one it replaces. An empty handler puts
// back the plain default, which writes the error to the log.
ErrorHandler setErrorHandler(ErrorHandler handler);

// Hands `error` to the installed handler. Never throws: an error raised by
// the handler itself is written to the log.
void reportError(std::exception_ptr error) noexcept;

// Runs `body`; whatever it throws goes to reportError().
template<typename Body> void guarded(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        reportError(std::current_exception());
    }
}

// The text of an error: what() of a standard exception (UTF-8), a fixed
// text for anything else.
QString errorText(std::exception_ptr error);

// Installs a handler for its lifetime, then puts back the previous one.
class ScopedErrorHandler
{
public:
    explicit ScopedErrorHandler(ErrorHandler handler) : previous_(setErrorHandler(std::move(handler))) {}
    ~ScopedErrorHandler() { setErrorHandler(std::move(previous_)); }
    ScopedErrorHandler(const ScopedErrorHandler &) = delete;
    ScopedErrorHandler &operator=(const ScopedErrorHandler &) = delete;

private:
    ErrorHandler previous_;
};

} // namespace widgets
