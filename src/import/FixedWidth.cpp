#include "import/FixedWidth.h"

#include "import/FieldConversion.h"
#include "import/Outcome.h"

#include <array>

namespace importer::fixed {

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

QString oneChar(char byte)
{
    static const std::array<QString, 256> table = [] {
        std::array<QString, 256> t;
        for (std::size_t b = 0; b < t.size(); ++b)
            t[b] = QString(QChar(windows1252Char(static_cast<unsigned char>(b))));
        return t;
    }();
    return table[static_cast<unsigned char>(byte)];
}

std::optional<QString> trimmedText(QByteArrayView bytes)
{
    bytes = trimSpaces(bytes);
    if (bytes.isEmpty())
        return std::nullopt;
    return decodeWindows1252(bytes);
}

std::optional<QString> upperTrimmedText(QByteArrayView bytes)
{
    // Upper-casing never turns a character into a space, so trimming the bytes
    // first gives the same text as trimming after.
    bytes = trimSpaces(bytes);
    if (bytes.isEmpty())
        return std::nullopt;
    return decodeWindows1252(bytes).toUpper();
}

std::optional<QString> withoutLeadingZeros(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == '0')
        ++i;
    if (i == bytes.size())
        return std::nullopt;
    return decodeWindows1252(bytes.sliced(i));
}

bool readNumber(QByteArrayView line, qsizetype lineNo, const NumberField &f, qint64 &value,
                ReadResult &result)
{
    const QByteArrayView text = field(line, f.position, f.length);
    if (const auto number = conv::toInteger(text)) {
        value = *number;
        return true;
    }
    const QString label =
        QStringLiteral("%1 (%2, %3)").arg(QString::fromUtf8(f.name)).arg(f.position).arg(f.length);
    result.outcome =
        ImportOutcome::error(messages::numeroInvalido(lineNo, label, decodeWindows1252(text)));
    return false;
}

std::optional<QDate> readDate(QByteArrayView day, QByteArrayView month, QByteArrayView year,
                              qsizetype lineNo, const QString &fieldName, ReadResult &result)
{
    const auto date = conv::toDate(day, month, year);
    if (!date) {
        const QString text = decodeWindows1252(day) + QLatin1Char('/') + decodeWindows1252(month) +
                             QLatin1Char('/') + decodeWindows1252(year);
        result.outcome = ImportOutcome::error(messages::dataInvalida(lineNo, fieldName, text));
    }
    return date;
}

} // namespace importer::fixed
