#include "import/LayoutRecognition.h"

#include "import/Encoding.h"

#include <vector>

namespace import {

namespace {

// Lines looked at for the record types of the fixed-width layouts.
constexpr std::size_t kProbeLines = 20;

bool allDigits(QByteArrayView bytes)
{
    for (char c : bytes)
        if (c < '0' || c > '9')
            return false;
    return !bytes.isEmpty();
}

bool isCnab240Statement(QByteArrayView probe, const std::vector<LineSpan> &lines)
{
    if (lines.empty() || lines[0].length != 240)
        return false;
    const QByteArrayView header = probe.sliced(lines[0].start, 240);
    // The header's lot is "0000", or left blank as some banks write it (the
    // readers never look at it).
    const QByteArrayView lot = header.sliced(3, 4);
    if (!allDigits(header.first(3)) || (lot != "0000" && lot != "    ") || header[7] != '0')
        return false;
    // A collection return or another service names its own operation in
    // its lot header ("T", "R", "C"...); a blank one says nothing. A line of
    // another length is the reader's to refuse.
    for (std::size_t i = 1; i < std::min(lines.size(), kProbeLines); ++i) {
        const QByteArrayView line = probe.sliced(lines[i].start, lines[i].length);
        if (line.size() == 240 && line[7] == '1')
            return line[8] == 'E' || line[8] == ' ';
    }
    return true;
}

bool isTxt(QByteArrayView probe, const std::vector<LineSpan> &lines)
{
    bool recordSeen = false;
    const std::size_t n = std::min(lines.size(), kProbeLines);
    for (std::size_t i = 0; i < n; ++i) {
        const QByteArrayView line = probe.sliced(lines[i].start, lines[i].length);
        if (line.size() != 200) {
            // The first line sets the form; a later odd one is the reader's to refuse.
            if (i == 0)
                return false;
            continue;
        }
        recordSeen = recordSeen || line[0] == '1' || line[0] == '2';
    }
    return recordSeen;
}

bool isOfx(const QString &text)
{
    const QStringView start = QStringView(text).trimmed();
    if (start.startsWith(u"OFXHEADER", Qt::CaseInsensitive) || start.startsWith(u"<OFX>", Qt::CaseInsensitive))
        return true;
    return start.startsWith(u"<?xml", Qt::CaseInsensitive) &&
           (start.contains(u"<?OFX", Qt::CaseInsensitive) || start.contains(u"<OFX>", Qt::CaseInsensitive));
}

QString shown(QStringView line)
{
    QString text;
    for (QChar c : line.first(std::min<qsizetype>(line.size(), 80)))
        text += c.isPrint() || c == u' ' ? c : QChar(u'·');
    if (line.size() > 80)
        text += u'…';
    return text;
}

} // namespace

LayoutGuess recognizeLayout(const QByteArray &file)
{
    LayoutGuess guess;
    const QByteArray probe = file.left(kLayoutProbeBytes);
    const QString text = decodeText(probe);
    for (const LineSpan &span : splitLines(text)) {
        const QStringView line = QStringView(text).sliced(span.start, span.length);
        if (!line.trimmed().isEmpty()) {
            guess.firstLine = shown(line);
            break;
        }
    }
    const std::vector<LineSpan> lines = splitLines(QByteArrayView(probe));
    if (isOfx(text))
        guess.layout = Layout::Ofx;
    else if (isCnab240Statement(probe, lines))
        guess.layout = Layout::Febraban;
    else if (isTxt(probe, lines))
        guess.layout = Layout::Txt;
    return guess;
}

QString layoutName(Layout layout)
{
    switch (layout) {
    case Layout::Febraban:
        return QStringLiteral("Padrão Febraban");
    case Layout::Ofx:
        return QStringLiteral("OFX");
    case Layout::Txt:
        return QStringLiteral("TXT");
    }
    return {};
}

} // namespace import
