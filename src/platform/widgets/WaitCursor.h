#pragma once

namespace widgets {

// Shows the hourglass for its lifetime; the previous cursor comes back on
// every way out of the scope, exceptions included.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace widgets
