#include "import/Encoding.h"

#include <array>

namespace importer {

namespace {

// 0x80-0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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
            if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
                ++i;
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < size)
        lines.push_back({start, size - start});
    return lines;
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

QString decodeWithByteOrderMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    const bool le = bytes.startsWith("\xFF\xFE");
    const bool be = bytes.startsWith("\xFE\xFF");
    if (le || be) {
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData()) + 2;
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned hi = le ? in[2 * i + 1] : in[2 * i];
            const unsigned lo = le ? in[2 * i] : in[2 * i + 1];
            out[i] = static_cast<char16_t>((hi << 8) | lo);
        }
        return text;
    }
    return decodeWindows1252(bytes);
}

std::vector<LineSpan> splitLines(QByteArrayView bytes)
{
    return splitAny(bytes);
}

std::vector<LineSpan> splitLines(QStringView text)
{
    return splitAny(text);
}

} // namespace importer
