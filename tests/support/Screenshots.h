#pragma once

// The common parts of the programs that write pictures of windows
// (docs/screenshots): where the pictures go, and grabbing one.

#include <QDir>
#include <QString>

class QWidget;

namespace testsupport {

// The pictures' folder: the first argument, else the current folder. Sets
// the Brazilian locale the module sets at load.
QDir screenshotFolder(int argc, char **argv);

// Shows `window`, lets it paint, grabs it into `path` and prints what was
// written; false when the picture could not be saved.
bool saveScreenshot(QWidget *window, const QString &path);

} // namespace testsupport
