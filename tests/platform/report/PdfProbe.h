#pragma once

// Reads a PDF back with the poppler tools (pdftotext, pdfinfo, pdffonts),
// so tests check what a reader of the file sees.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

namespace pdfprobe {

inline QString run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        qWarning("%s is missing (poppler-utils, installed by scripts/setup-debian.sh)", qPrintable(tool));
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of pages `first`..`last` (1-based; 0 = to the end), in reading
// order with the layout kept.
inline QString text(const QString &path, int first = 1, int last = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(first)};
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

// Page `page` as a PNG picture at `dpi` (pdftoppm), for looking at.
inline bool pageToPng(const QString &pdf, const QString &png, int page = 1, int dpi = 70)
{
    QString base = png;
    if (base.endsWith(QStringLiteral(".png")))
        base.chop(4);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                            QString::number(page), QStringLiteral("-l"), QString::number(page),
                            QStringLiteral("-singlefile"), pdf, base});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

inline QString info(const QString &path, const QString &key)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(out).captured(1).trimmed();
}

inline int pages(const QString &path)
{
    return info(path, QStringLiteral("Pages")).toInt();
}

inline QString fonts(const QString &path)
{
    return run(QStringLiteral("pdffonts"), {path});
}

// Words with their boxes in points: (text, xMin, yMin, xMax, yMax) per
// word, from pdftotext -bbox.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

inline QList<Word> words(const QString &path, int page)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> result;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        result.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return result;
}

} // namespace pdfprobe
