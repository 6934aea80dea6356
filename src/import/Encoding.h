#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace import {

// Bank files are single-byte text in Windows-1252: Latin-1 plus 32 printable
// characters in 0x80-0x9F. The five bytes Windows leaves undefined there map to
// the C1 control characters of the same value, so every byte round-trips.
QString decodeWindows1252(QByteArrayView bytes);
char16_t windows1252Char(unsigned char byte);

// Characters without a Windows-1252 byte become '?'.
QByteArray encodeWindows1252(QStringView text);

enum class TextEncoding { Windows1252, Utf8, Utf16LE, Utf16BE };

// How a file's text is encoded, and where it starts (after its byte-order
// mark). A byte-order mark decides; without one, bytes that are valid UTF-8
// and hold at least one multi-byte sequence are UTF-8, whatever an OFX header
// declares (banks declare USASCII/1252 over UTF-8 bodies, and text with
// accents in Windows-1252 is practically never valid UTF-8); anything else is
// Windows-1252.
struct TextForm
{
    TextEncoding encoding = TextEncoding::Windows1252;
    qsizetype start = 0;
};
TextForm detectText(QByteArrayView bytes);

// The whole file as text, in the encoding detectText finds. The mark itself
// is not part of the text.
QString decodeText(QByteArrayView bytes);

// Removes NUL and the other C0 control characters but TAB from a text read
// from a bank file. PostgreSQL refuses NUL in a text where SQLite keeps it,
// and no bank means any of them; the readers stage and look up texts without
// them, so a file gives the same rows on both databases.
void dropControls(QString &text);

// A field of a single-byte file as the readers stage it: Windows-1252,
// controls dropped.
QString bankText(QByteArrayView bytes);

// A file's text for the line scanners, decoded a stretch at a time so that
// no copy of the whole file is made: line ends and tags are ASCII, so they
// are found in the bytes of a UTF-8 or Windows-1252 file alike. A UTF-16
// file is converted to UTF-8 once.
class ScannedText
{
public:
    explicit ScannedText(const QByteArray &file);
    QByteArrayView bytes() const { return m_bytes; }
    // The stretch of bytes() as text, controls dropped, into `out` (whose
    // storage is reused from one line to the next).
    void decode(QByteArrayView stretch, QString &out) const;

private:
    QByteArray m_file; // the file (shared, not copied) or its UTF-8 form
    QByteArrayView m_bytes;
    bool m_utf8 = false;
};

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

} // namespace import
