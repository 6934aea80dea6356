#pragma once

// Reads back what an xlsx file holds, for tests: the sheet names and the
// cells of the first sheet with their type, value and number format. The
// parts are taken out of the zip with python3's zipfile (Qt reads no zip).
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>

namespace testsupport {

struct XlsxCell
{
    QString type;         // "s" shared text, "str"/"inlineStr" text, "n" number
    QString value;        // the text, or the number as written
    QString numberFormat; // the cell's format code, empty for General
};

struct XlsxContents
{
    QString error; // empty when the file was read
    QStringList sheetNames;
    QMap<QString, XlsxCell> cells; // first sheet, by reference ("A1")

    // References of the cells in the given row of the first sheet.
    QStringList row(int number) const
    {
        QStringList refs;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            QString digits = it.key();
            digits.remove(QRegularExpression(QStringLiteral("^[A-Z]+")));
            if (digits.toInt() == number)
                refs << it.key();
        }
        return refs;
    }
    int lastRow() const
    {
        int last = 0;
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            QString digits = it.key();
            digits.remove(QRegularExpression(QStringLiteral("^[A-Z]+")));
            last = std::max(last, digits.toInt());
        }
        return last;
    }
};

// The named parts of a zip file (an absent part reads as empty), with one
// run of python3.
inline QList<QByteArray> zipEntries(const QString &zipPath, const QStringList &entries, QString *error)
{
    // The system's own interpreter when there is one: a version manager's
    // shim costs half a second a run.
    const QString system = QStringLiteral("/usr/bin/python3");
    QProcess python;
    python.start(QFileInfo::exists(system) ? system : QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("import sys, zipfile\n"
                                            "z = zipfile.ZipFile(sys.argv[1])\n"
                                            "names = z.namelist()\n"
                                            "for e in sys.argv[2:]:\n"
                                            "    d = z.read(e) if e in names else b''\n"
                                            "    sys.stdout.buffer.write(b'%d\\n' % len(d) + d)\n"),
                             zipPath} +
                     entries);
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *error = QStringLiteral("cannot read %1: %2").arg(zipPath, QString::fromUtf8(python.readAllStandardError()));
        return {};
    }
    const QByteArray out = python.readAllStandardOutput();
    QList<QByteArray> parts;
    qsizetype at = 0;
    while (parts.size() < entries.size()) {
        const qsizetype newline = out.indexOf('\n', at);
        if (newline < 0) {
            *error = QStringLiteral("short output reading %1").arg(zipPath);
            return {};
        }
        const qsizetype size = out.mid(at, newline - at).toLongLong();
        parts << out.mid(newline + 1, size);
        at = newline + 1 + size;
    }
    return parts;
}

inline XlsxContents readXlsx(const QString &path)
{
    XlsxContents out;
    const QList<QByteArray> parts =
        zipEntries(path,
                   {QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/sharedStrings.xml"),
                    QStringLiteral("xl/styles.xml"), QStringLiteral("xl/worksheets/sheet1.xml")},
                   &out.error);
    if (!out.error.isEmpty())
        return out;
    const QByteArray &workbook = parts.at(0);
    const QByteArray &strings = parts.at(1);
    const QByteArray &styles = parts.at(2);
    const QByteArray &sheet = parts.at(3);
    if (workbook.isEmpty() || styles.isEmpty() || sheet.isEmpty()) {
        out.error = QStringLiteral("%1 lacks a workbook part").arg(path);
        return out;
    }
    for (QXmlStreamReader xml(workbook); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            out.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
    }

    QStringList shared;
    for (QXmlStreamReader xml(strings); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            shared << QString();
        else if (xml.isStartElement() && xml.name() == u"t")
            shared.last() += xml.readElementText();
    }

    // Style index -> number format code.
    QHash<int, QString> codes;
    QList<int> styleFormats;
    bool inCellXfs = false;
    for (QXmlStreamReader xml(styles); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                         xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.isStartElement() && xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf")
            styleFormats << xml.attributes().value(QLatin1String("numFmtId")).toInt();
    }

    QString ref;
    XlsxCell cell;
    for (QXmlStreamReader xml(sheet); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            cell = XlsxCell{};
            cell.type = xml.attributes().hasAttribute(QLatin1String("t"))
                            ? xml.attributes().value(QLatin1String("t")).toString()
                            : QStringLiteral("n");
            const int style = xml.attributes().value(QLatin1String("s")).toInt();
            cell.numberFormat = codes.value(styleFormats.value(style));
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t")) {
            cell.value = xml.readElementText();
            if (cell.type == u"s")
                cell.value = shared.value(cell.value.toInt());
        } else if (xml.isEndElement() && xml.name() == u"c") {
            out.cells.insert(ref, cell);
        }
    }
    return out;
}

} // namespace testsupport
