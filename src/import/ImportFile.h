#pragma once

#include "import/Outcome.h"

#include <QString>

namespace import {

namespace messages {
QString noFileGiven();
QString fileNotFound();
QString notARegularFile(const QString &path);
QString fileUnreadable(const QString &path);
} // namespace messages

// The file chosen for an import, before anything reads it: a path given,
// something there, and a regular file. A folder, a device or a pipe is not
// one (reading a pipe would wait for a writer, a device may never end). The
// import dialog, orvik-import and ImportSession all check through here.
ImportOutcome checkFile(const QString &path);

} // namespace import
