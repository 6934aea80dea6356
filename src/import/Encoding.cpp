/*
 * Turns the bytes of bank files into text. It detects the encoding from a byte-order mark, or else
 * from whether the bytes are well-formed UTF-8 with a multi-byte sequence, and decodes UTF-8,
 * UTF-16 of either byte order or Windows-1252. Text goes back to Windows-1252 through the same
 * 32-entry table that decoding uses. ScannedText holds a file as UTF-8 or Windows-1252 bytes, so
 * scanners can find ASCII line ends and tags in the bytes and decode only the stretches they need.
 * splitLines gives line spans for bytes and UTF-16 text alike.
 */
#include "import/Encoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace import {

namespace {

// 0x80-0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Shared by both splitLines overloads, since CR and LF compare the same as bytes or as UTF-16
// units; the reserve is only a guess of one line per 64 units.
template<typename Text> std::vector<LineSpan> splitAny(const Text &text)
{
    std::vector<LineSpan> lines;
    const qsizetype size = text.size();
    lines.reserve(static_cast<std::size_t>(size / 64 + 1));
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const auto c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back({start, i - start});
            // CR LF counts as one terminator, while a lone CR ends a line by itself: "a\r\rb"
            // gives a, an empty line and b.
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last terminator forms a line; a trailing terminator leaves start equal to
    // size and adds nothing.
    if (start < size)
        lines.push_back({start, size - start});
    return lines;
}

// UTF-16 of either byte order as it is, lone surrogates included.
QString fromUtf16(QByteArrayView bytes, bool littleEndian)
{
    // An odd final byte is dropped, as units rounds down.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned hi = littleEndian ? in[2 * i + 1] : in[2 * i];
        const unsigned lo = littleEndian ? in[2 * i] : in[2 * i + 1];
        out[i] = static_cast<char16_t>((hi << 8) | lo);
    }
    return text;
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF, no sequence cut by the end) with at least one multi-byte sequence.
bool isMultiByteUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool multiByte = false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        qsizetype length = 0;
        // Only the second byte gets a narrowed range: leads 0xE0 and 0xF0 raise its floor to
        // exclude overlong forms, 0xED lowers its ceiling to exclude surrogates, and 0xF4 lowers
        // it to stop at U+10FFFF. Leads 0xC0, 0xC1 and any above 0xF4 are refused outright.
        unsigned char low = 0x80; // the range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length check catches a sequence cut by the end before any byte past it is read.
        if (n - i < length || p[i + 1] < low || p[i + 1] > high)
            return false;
        // The third and fourth bytes need only be continuation bytes of the form 10xxxxxx.
        for (qsizetype k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        multiByte = true;
        i += length;
    }
    // Pure ASCII returns false, so it is read as Windows-1252, which gives the same text for it.
    return multiByte;
}

} // namespace

char16_t windows1252Char(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHighControls[byte - 0x80];
    return byte;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // Latin-1 first (vectorised in Qt), then the few 0x80-0x9F characters.
    QString text = QString::fromLatin1(bytes);
    // Latin-1 gives each byte its own value as a code unit, so only units in 0x80-0x9F need the
    // table; the undefined bytes map back to themselves.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && u < 0xA0)
            c = QChar(kHighControls[u - 0x80]);
    }
    return text;
}

QByteArray encodeWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char b = '?';
        // Units up to 0x7F and from 0xA0 to 0xFF are their own byte; all others are looked up in
        // the table, so its five control characters round-trip. Each UTF-16 unit gives one byte,
        // so a character above U+FFFF becomes two '?'.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            b = static_cast<char>(c);
        } else {
            for (std::size_t k = 0; k < kHighControls.size(); ++k) {
                if (kHighControls[k] == c) {
                    b = static_cast<char>(0x80 + k);
                    break;
                }
            }
        }
        bytes[i] = b;
    }
    return bytes;
}

TextForm detectText(QByteArrayView bytes)
{
    // A mark wins over the content; without one, the whole file is scanned for UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextEncoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextEncoding::Utf16BE, 2};
    return {isMultiByteUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252, 0};
}

QString decodeText(QByteArrayView bytes)
{
    const TextForm form = detectText(bytes);
    const QByteArrayView text = bytes.sliced(form.start);
    switch (form.encoding) {
    case TextEncoding::Utf8:
        return QString::fromUtf8(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return fromUtf16(text, form.encoding == TextEncoding::Utf16LE);
    case TextEncoding::Windows1252:
        break;
    }
    return decodeWindows1252(text);
}

void dropControls(QString &text)
{
    // CR, LF and NUL are removed as well; only TAB is kept.
    auto isControl = [](QChar c) { return c.unicode() < 0x20 && c != u'\t'; };
    // Most texts have none: look before writing.
    if (std::any_of(text.cbegin(), text.cend(), isControl))
        text.removeIf(isControl);
}

QString bankText(QByteArrayView bytes)
{
    QString text = decodeWindows1252(bytes);
    dropControls(text);
    return text;
}

ScannedText::ScannedText(const QByteArray &file)
{
    const TextForm form = detectText(file);
    switch (form.encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        // UTF-16 is sliced past its mark before conversion, so m_bytes is the whole UTF-8 copy
        // without a mark, and decode treats it as UTF-8.
        m_file = fromUtf16(QByteArrayView(file).sliced(form.start), form.encoding == TextEncoding::Utf16LE).toUtf8();
        m_bytes = m_file;
        m_utf8 = true;
        return;
    case TextEncoding::Utf8:
    case TextEncoding::Windows1252:
        m_file = file;
        // m_bytes views m_file's data past the mark.
        m_bytes = QByteArrayView(m_file).sliced(form.start);
        m_utf8 = form.encoding == TextEncoding::Utf8;
        return;
    }
}

void ScannedText::decode(QByteArrayView stretch, QString &out) const
{
    // UTF-8 never needs more UTF-16 units than it has bytes.
    out.resize(stretch.size());
    if (m_utf8) {
        // Stateless: each stretch is decoded on its own, so a stretch must begin and end on whole
        // UTF-8 sequences, as cuts at ASCII line ends or tags do.
        QStringDecoder toUtf16(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QChar *end = toUtf16.appendToBuffer(out.data(), stretch);
        // The buffer was sized to the byte count; truncating at the point where the decoder
        // stopped drops the unused units.
        out.truncate(end - out.constData());
    } else {
        // Windows-1252 gives one unit per byte, so the size set above is exact.
        QChar *to = out.data();
        for (qsizetype i = 0; i < stretch.size(); ++i)
            to[i] = QChar(windows1252Char(static_cast<unsigned char>(stretch[i])));
    }
    dropControls(out);
}

std::vector<LineSpan> splitLines(QByteArrayView bytes)
{
    return splitAny(bytes);
}

std::vector<LineSpan> splitLines(QStringView text)
{
    return splitAny(text);
}

} // namespace import
