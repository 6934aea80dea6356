#pragma once

// What the pictures of the module's windows start from: the demo database
// with its company chosen, and messages and errors printed instead of shown
// (nothing may stop the pictures), an error marking the run as failed.

#include "TestDatabase.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"

namespace testsupport {

class ScreenshotSession
{
public:
    // Questions are answered Yes when `yesToQuestions`, else Ok.
    explicit ScreenshotSession(bool yesToQuestions = false);

    // False (with the reason printed) when the database could not be made.
    bool ready() const;
    data::Connection connection() const { return db_.connection(); }
    // An error was reported since the session began.
    bool failed() const { return failed_; }

private:
    TestDatabase db_{TestDatabase::WithDemoData};
    bool failed_ = false;
    widgets::ScopedMessageHandler messages_;
    widgets::ScopedErrorHandler errors_;
};

} // namespace testsupport
