/*
 * Builds a session whose handlers live only as long as it does: each message is printed and
 * answered, and each error is printed and sets failed_. Company 1 is chosen only when the demo
 * database is ready.
 */
#include "ScreenshotSession.h"

#include "session/ServerRoutines.h"

#include <cstdio>

namespace testsupport {

ScreenshotSession::ScreenshotSession(bool yesToQuestions)
    : messages_([yesToQuestions](const widgets::MessageRequest &m) {
          std::printf("message: %s\n", qPrintable(m.text));
          // Yes is returned only when the session was built with yesToQuestions and the message
          // offers a Yes button; every other message gets Ok.
          return yesToQuestions && (m.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
      }),
      errors_([this](std::exception_ptr e) {
          std::printf("error: %s\n", qPrintable(widgets::errorText(e)));
          failed_ = true;
      })
{
    if (db_.status() == TestDatabase::Status::Ready)
        session::ServerRoutines(db_.connection()).setCurrentCompany(1);
}

bool ScreenshotSession::ready() const
{
    if (db_.status() == TestDatabase::Status::Ready)
        return true;
    std::printf("no database: %s\n", qPrintable(db_.problem()));
    return false;
}

} // namespace testsupport
