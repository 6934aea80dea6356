/*
 * Converts amounts between integer cents and text. decimalText writes exact decimal text. centsOf
 * reads cents from integers, doubles or decimal text, and parses the text digit by digit so no
 * double rounding enters.
 */
#include "platform/data/Money.h"

#include <QVariant>
#include <cstdlib>

namespace data {

QString decimalText(Cents cents)
{
    // Both the quotient and the remainder are made positive and the sign is added once. For -1234,
    // whole is 12 and part is 34, giving "-12.34". For -5, whole is 0 and part is 5, giving
    // "-0.05".
    const Cents whole = std::abs(cents / 100);
    const Cents part = std::abs(cents % 100);
    QString text = QString::number(whole) + u'.' + QString::number(part).rightJustified(2, u'0');
    return cents < 0 ? u'-' + text : text;
}

namespace {

std::optional<Cents> centsOfText(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == u'-' || text.front() == u'+') {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // Exponent form ("1e+20") only comes from doubles: go through double.
    if (text.contains(u'e') || text.contains(u'E')) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        const Cents c = qRound64(d * 100.0);
        return negative ? -c : c;
    }
    Cents whole = 0;
    Cents cents = 0;
    int decimals = 0;
    bool roundUp = false;
    bool point = false;
    for (const QChar ch : text) {
        if (ch == u'.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (!ch.isDigit())
            return std::nullopt;
        const int digit = ch.digitValue();
        if (!point) {
            whole = whole * 10 + digit;
        } else if (decimals < 2) {
            cents = cents * 10 + digit;
            ++decimals;
        } else if (decimals == 2) {
            // Only the third decimal digit decides rounding, and later digits are ignored. "1.005"
            // gives 101 and "1.0049" gives 100. The sign is applied afterwards, so a half rounds
            // away from zero.
            roundUp = digit >= 5;
            ++decimals;
        }
    }
    // Pads short fractions: "7.5" gives cents 50, so the total is 750.
    while (decimals < 2) {
        cents *= 10;
        ++decimals;
    }
    Cents total = whole * 100 + cents + (roundUp ? 1 : 0);
    return negative ? -total : total;
}

} // namespace

std::optional<Cents> centsOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers are whole units: 12 gives 1200.
        return value.toLongLong() * 100;
    case QMetaType::Double:
    case QMetaType::Float:
        return qRound64(value.toDouble() * 100.0);
    default:
        return centsOfText(value.toString());
    }
}

} // namespace data
