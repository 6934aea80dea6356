/*
 * Checks a chosen import path before anything reads it, with the error texts for each failure
 * filled from the shared message table.
 */
#include "import/ImportFile.h"

#include "import/MessageText.h"

#include <QFileInfo>

namespace import {

namespace messages {

QString noFileGiven()
{
    return fill(text::noFileGiven);
}

QString fileNotFound()
{
    return fill(text::fileNotFound);
}

QString notARegularFile(const QString &path)
{
    return fill(text::notARegularFile, {path});
}

QString fileUnreadable(const QString &path)
{
    return fill(text::fileUnreadable, {path});
}

} // namespace messages

ImportOutcome checkFile(const QString &path)
{
    // A blank or all-space path fails here. The checks run in this order, so a missing path never
    // reaches the regular-file test, and success is a default-constructed outcome.
    if (path.trimmed().isEmpty())
        return ImportOutcome::error(messages::noFileGiven());
    const QFileInfo info(path);
    if (!info.exists())
        return ImportOutcome::error(messages::fileNotFound());
    if (!info.isFile())
        return ImportOutcome::error(messages::notARegularFile(path));
    return {};
}

} // namespace import
