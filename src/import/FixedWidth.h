#pragma once

// Field access for the fixed-width single-byte layouts (CNAB-240, TXT).

#include "import/Encoding.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace importer::fixed {

// The field (p, n) of a line, p counted from 1.
inline QByteArrayView field(QByteArrayView line, qsizetype position, qsizetype length)
{
    return line.sliced(position - 1, length);
}

// A one-character field as text, shared rather than allocated per line.
QString oneChar(char byte);

// The database's TRIM / LTRIM(x, '0') on raw bytes, decoded; empty text is NULL.
std::optional<QString> trimmedText(QByteArrayView bytes);
std::optional<QString> upperTrimmedText(QByteArrayView bytes);
std::optional<QString> withoutLeadingZeros(QByteArrayView bytes);

} // namespace importer::fixed
