/*
 * Converts fields read from bank files into integers, cents and dates, and trims text. toInteger
 * and toUnsigned share digitsValue, which works on UTF-16 text or on bytes through the unit
 * overloads and refuses values past the largest qint64. toCents reads a decimal with either mark
 * and an optional exponent, and rounds it to cents with integer arithmetic only. The converters
 * return std::nullopt on text they cannot read.
 */
#include "import/FieldConversion.h"

#include <QVarLengthArray>
#include <limits>

namespace import::conv {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

char16_t unit(QChar c)
{
    return c.unicode();
}

// The byte goes through unsigned char, so a byte of 0x80 or more is not negative and cannot pass
// as a digit.
char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// The digits text[i, end) as a number; fails on anything but a digit, on no
// digit at all and past 64 bits.
template<typename Text> std::optional<qint64> digitsValue(const Text &text, qsizetype i, qsizetype end)
{
    if (i == end)
        return std::nullopt;
    quint64 value = 0;
    constexpr auto limit = static_cast<quint64>(std::numeric_limits<qint64>::max());
    for (; i < end; ++i) {
        const char16_t c = unit(text[i]);
        if (!isDigit(c))
            return std::nullopt;
        const quint64 digit = c - u'0';
        // Checked before multiplying, so value * 10 + digit never exceeds qint64's maximum: with
        // value 922337203685477580, a last digit 7 is accepted and 8 refused.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return static_cast<qint64>(value);
}

} // namespace

std::optional<qint64> toInteger(QStringView text)
{
    // Only U+0020 is trimmed, and a single sign is allowed. The most negative qint64 is refused,
    // as its magnitude is past the maximum that digitsValue accepts.
    text = trimSpaces(text);
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    const auto value = digitsValue(text, 0, text.size());
    if (value && negative)
        return -*value;
    return value;
}

std::optional<qint64> toUnsigned(QByteArrayView field)
{
    qsizetype i = 0;
    // Leading spaces are skipped, but trailing ones fail, and no sign is accepted.
    while (i < field.size() && field[i] == ' ')
        ++i;
    return digitsValue(field, i, field.size());
}

std::optional<qint64> toCents(QStringView text)
{
    text = trimSpaces(text);
    qsizetype i = 0;
    const qsizetype end = text.size();
    bool negative = false;
    if (i < end && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The value is 0.d1d2d3... times ten to `pointPos`, with d1 the first
    // significant digit.
    QVarLengthArray<char, 40> digits;
    bool anyDigit = false;
    bool hasMark = false;
    // integerDigits counts significant digits before the mark; zerosAfterMark counts the zeros
    // after the mark that come before the first significant digit.
    qint64 integerDigits = 0;
    qint64 zerosAfterMark = 0;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        if (isDigit(c)) {
            anyDigit = true;
            if (digits.isEmpty() && c == u'0') {
                if (hasMark)
                    ++zerosAfterMark;
                continue;
            }
            // Digits past 40 are dropped; only the first 19 can matter, as centsDigits is at most
            // 18.
            if (digits.size() < 40)
                digits.append(static_cast<char>(c - u'0'));
            if (!hasMark)
                ++integerDigits;
        } else if ((c == u'.' || c == u',') && !hasMark) {
            hasMark = true;
        } else {
            // Any other character ends the mantissa; only an exponent may follow it.
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    qint64 exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (text[i] == u'-' || text[i] == u'+')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i == end)
            return std::nullopt;
        for (; i < end; ++i) {
            const char16_t c = text[i].unicode();
            if (!isDigit(c))
                return std::nullopt;
            // Large exponents stop growing at 100000, which is enough to push centsDigits past 18
            // (refused) or below zero (giving 0).
            if (exponent < 100000)
                exponent = exponent * 10 + (c - u'0');
        }
        if (expNegative)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;
    // The text holds only zeros: the result is 0, and any sign is dropped.
    if (digits.isEmpty())
        return 0;
    // For "12,345": digits 1 2 3 4 5, pointPos 2, centsDigits 4, cents 1234, and the fifth digit 5
    // rounds it to 1235. For "0.005": zerosAfterMark 2, pointPos -2, centsDigits 0, and the 5
    // rounds 0 up to 1.
    const qint64 pointPos = integerDigits > 0 ? integerDigits : -zerosAfterMark;
    // The first `centsDigits` significant digits are the cents; the next one rounds.
    const qint64 centsDigits = pointPos + exponent + 2;
    // With at most 18 digits, the cents and the rounding carry stay below qint64's maximum.
    if (centsDigits > 18)
        return std::nullopt;
    qint64 cents = 0;
    for (qint64 k = 0; k < centsDigits; ++k)
        cents = cents * 10 + (k < digits.size() ? digits[k] : 0);
    // Rounds half away from zero, since the sign is applied only afterwards.
    if (centsDigits >= 0 && centsDigits < digits.size() && digits[centsDigits] >= 5)
        ++cents;
    return negative ? -cents : cents;
}

std::optional<QDate> toDate(QByteArrayView day, QByteArrayView month, QByteArrayView year)
{
    auto number = [](QByteArrayView part) -> int {
        if (part.isEmpty())
            return -1;
        int value = 0;
        for (const char c : part) {
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int d = number(day);
    const int m = number(month);
    const int y = number(year);
    // An empty or non-digit part gives -1 and is refused here. Day or month 0 pass this check but
    // make an invalid QDate; year 0 is refused outright.
    if (d < 0 || m < 0 || y < 1)
        return std::nullopt;
    const QDate date(y, m, d);
    // Day 31 of month 2, for example, gives an invalid date and so no value.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QStringView trimSpaces(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == u' ')
        ++i;
    while (end > i && text[end - 1] == u' ')
        --end;
    return text.sliced(i, end - i);
}

QStringView trimBlanks(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    // Unlike trimSpaces, this also trims tabs, CR, LF, NUL and every other unit up to 0x20.
    while (i < end && text[i].unicode() <= 0x20)
        ++i;
    while (end > i && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(i, end - i);
}

} // namespace import::conv
