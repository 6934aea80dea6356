#pragma once

#include "platform/data/Connection.h"
#include "platform/widgets/ErrorHook.h"

#include <utility>

namespace framework {

// Runs a window's event handler: a failure goes to the error handler, a
// silent cancellation (data::Abort, the user was already told) just ends it.
template<typename Body> void handler(Body &&body) noexcept
{
    widgets::guarded([&] {
        try {
            std::forward<Body>(body)();
        } catch (const data::Abort &) {
        }
    });
}

} // namespace framework
