#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace importer {

// Bank files are single-byte text in Windows-1252: Latin-1 plus 32 printable
// characters in 0x80-0x9F. The five bytes Windows leaves undefined there map to
// the C1 control characters of the same value, so every byte round-trips.
QString decodeWindows1252(QByteArrayView bytes);
char16_t windows1252Char(unsigned char byte);

// Characters without a Windows-1252 byte become '?'.
QByteArray encodeWindows1252(QStringView text);

// A file loaded as text: a byte-order mark selects UTF-8 or UTF-16 (LE/BE),
// otherwise the bytes are Windows-1252. The mark itself is not part of the text.
QString decodeWithByteOrderMark(const QByteArray &bytes);

// One line of a text, without its terminator.
struct LineSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// Lines end at CR LF, LF or a lone CR; a terminator at the very end does not
// open another (empty) line, an empty text has no lines.
std::vector<LineSpan> splitLines(QByteArrayView bytes);
std::vector<LineSpan> splitLines(QStringView text);

} // namespace importer
