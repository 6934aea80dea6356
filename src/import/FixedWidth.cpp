/*
 * Turns the bytes of fixed-width lines into text, numbers and dates. The text helpers decode
 * through bankText and follow the database's trimming rules, where empty text is NULL. readNumber
 * and readDate set the ReadResult outcome to an error naming the line, the field and the offending
 * text, so the caller only has to stop on false or on an empty value.
 */
#include "import/FixedWidth.h"

#include "import/FieldConversion.h"
#include "import/Outcome.h"

#include <array>

namespace import::fixed {

namespace {

QByteArrayView trimSpaces(QByteArrayView bytes)
{
    qsizetype i = 0;
    qsizetype end = bytes.size();
    while (i < end && bytes[i] == ' ')
        ++i;
    while (end > i && bytes[end - 1] == ' ')
        --end;
    return bytes.sliced(i, end - i);
}

} // namespace

std::optional<QString> oneChar(char byte)
{
    // Built once, on the first call, with one entry per byte value. Bytes that bankText turns into
    // empty text, such as control bytes, stay without a value.
    static const std::array<std::optional<QString>, 256> table = [] {
        std::array<std::optional<QString>, 256> t;
        for (std::size_t b = 0; b < t.size(); ++b) {
            const char c = static_cast<char>(b);
            const QString text = bankText(QByteArrayView(&c, 1));
            if (!text.isEmpty())
                t[b] = text;
        }
        return t;
    }();
    // The cast to unsigned char maps negative char values to indexes 128 to 255.
    return table[static_cast<unsigned char>(byte)];
}

std::optional<QString> trimmedText(QByteArrayView bytes)
{
    const QString text = bankText(trimSpaces(bytes));
    // Again on the text: a dropped control may have stood beside a blank.
    const QStringView trimmed = conv::trimSpaces(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Returns the decoded text itself when the second trim removed nothing.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

std::optional<QString> upperTrimmedText(QByteArrayView bytes)
{
    // Upper-casing never turns a character into a space, so trimming first
    // gives the same text as trimming after.
    auto text = trimmedText(bytes);
    if (!text)
        return std::nullopt;
    return std::move(*text).toUpper();
}

// Blanks are not trimmed, so a leading space stops the zero skip. Example: "00120" gives "120",
// and "0000" or an empty field gives no value.
std::optional<QString> withoutLeadingZeros(QByteArrayView bytes)
{
    const QString text = bankText(bytes);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i == text.size())
        return std::nullopt;
    return i == 0 ? text : text.sliced(i);
}

bool readNumber(QByteArrayView line, qsizetype lineNo, const NumberField &f, qint64 &value, ReadResult &result)
{
    const QByteArrayView text = field(line, f.position, f.length);
    if (const auto number = conv::toUnsigned(text)) {
        value = *number;
        return true;
    }
    // The field is named by its name, position and length, for example "NAME (24, 12)". On
    // failure, value is left untouched.
    const QString label = QStringLiteral("%1 (%2, %3)").arg(QString::fromUtf8(f.name)).arg(f.position).arg(f.length);
    result.outcome = ImportOutcome::error(messages::invalidNumber(lineNo, label, decodeWindows1252(text)));
    return false;
}

std::optional<QDate> readDate(QByteArrayView day, QByteArrayView month, QByteArrayView year, qsizetype lineNo,
                              const QString &fieldName, ReadResult &result)
{
    const auto date = conv::toDate(day, month, year);
    if (!date) {
        // Shows the raw bytes of the three fields as dd/mm/yyyy, even when they are not digits.
        const QString text = decodeWindows1252(day) + QLatin1Char('/') + decodeWindows1252(month) + QLatin1Char('/') +
                             decodeWindows1252(year);
        result.outcome = ImportOutcome::error(messages::invalidDate(lineNo, fieldName, text));
    }
    return date;
}

} // namespace import::fixed
