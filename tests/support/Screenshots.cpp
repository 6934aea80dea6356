/*
 * Gives the screenshot programs their output folder and locale, and saves a grab of a window while
 * printing each result.
 */
#include "support/Screenshots.h"

#include <QApplication>
#include <QLocale>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace testsupport {

QDir screenshotFolder(int argc, char **argv)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
}

bool saveScreenshot(QWidget *window, const QString &path)
{
    window->show();
    // Handles pending events so the shown window is laid out and painted before grab() captures
    // it.
    QApplication::processEvents();
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    std::fflush(stdout);
    return saved;
}

} // namespace testsupport
