#pragma once

// Text-to-number and text-to-date conversions shared by the readers. They
// return no value where the conversion fails; the reader turns that into a
// message naming the line, the field and the text.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace import::conv {

// A whole number: optional blanks, an optional sign, digits, optional blanks.
// Empty text, blanks only, anything else or an overflow of 64 bits fail.
std::optional<qint64> toInteger(QStringView text);

// A numeric field of the fixed-width layouts, which are unsigned and
// zero-filled: digits to the field's end, blanks allowed only before them.
// A sign, a blank among or after the digits, blanks only, anything else or
// an overflow of 64 bits fail.
std::optional<qint64> toUnsigned(QByteArrayView field);

// A decimal number with '.' or ',' as the one decimal mark and an optional
// exponent, in cents; digits past the second decimal round half away from zero.
std::optional<qint64> toCents(QStringView text);

// Day, month and year as digits only (no blanks, no sign).
std::optional<QDate> toDate(QByteArrayView day, QByteArrayView month, QByteArrayView year);

// Spaces only, as the database's TRIM and LTRIM do.
QStringView trimSpaces(QStringView text);
// Spaces and control characters, as the platform's Trim does.
QStringView trimBlanks(QStringView text);

} // namespace import::conv
