#pragma once

// Reads back what an xlsx file holds, for tests: the sheet names and the
// cells of the first sheet with their type, value and number format. The
// parts are taken out of the zip with python3's zipfile (Qt reads no zip).
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QRegularExpression>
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

inline QByteArray zipEntry(const QString &zipPath, const QString &entry, QString *error)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))"),
                  zipPath, entry});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *error = QStringLiteral("cannot read %1 from %2: %3")
                     .arg(entry, zipPath, QString::fromUtf8(python.readAllStandardError()));
        return {};
    }
    return python.readAllStandardOutput();
}

inline XlsxContents readXlsx(const QString &path)
{
    XlsxContents out;
    const QByteArray workbook = zipEntry(path, QStringLiteral("xl/workbook.xml"), &out.error);
    if (!out.error.isEmpty())
        return out;
    for (QXmlStreamReader xml(workbook); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            out.sheetNames << xml.attributes().value(QLatin1String("name")).toString();
    }

    QStringList shared;
    QString ignored;
    const QByteArray strings = zipEntry(path, QStringLiteral("xl/sharedStrings.xml"), &ignored);
    for (QXmlStreamReader xml(strings); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            shared << QString();
        else if (xml.isStartElement() && xml.name() == u"t")
            shared.last() += xml.readElementText();
    }

    // Style index -> number format code.
    QHash<int, QString> codes;
    QList<int> styleFormats;
    const QByteArray styles = zipEntry(path, QStringLiteral("xl/styles.xml"), &out.error);
    if (!out.error.isEmpty())
        return out;
    bool inCellXfs = false;
    for (QXmlStreamReader xml(styles); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(), xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.isStartElement() && xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf")
            styleFormats << xml.attributes().value(QLatin1String("numFmtId")).toInt();
    }

    const QByteArray sheet = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"), &out.error);
    if (!out.error.isEmpty())
        return out;
    QString ref;
    XlsxCell cell;
    for (QXmlStreamReader xml(sheet); !xml.atEnd();) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            cell = XlsxCell{};
            cell.type = xml.attributes().hasAttribute(QLatin1String("t")) ? xml.attributes().value(QLatin1String("t")).toString()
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
