/*
 * Turns numbers and dates into display text and reads typed grouped numbers back. A number mask is
 * split into sections. Each section is parsed into prefix, suffix and digit counts, then rendered
 * from the value's magnitude with "." grouping and "," decimals, and the sign comes from the
 * section chosen. Date masks are matched token by token on an upper-cased copy, while literals are
 * copied from the original mask. readGroupedNumber checks group sizes and decimal count before it
 * produces plain SQL numeric text.
 */
#include "platform/data/DisplayFormat.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace data {
namespace {

// prefix and suffix are the text before the first and after the last placeholder; minInt counts
// '0' before the point, maxDec every digit after it, and minDec the position of the last '0'
// there.
struct Section
{
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
};

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u',' || c == u'.';
}

// "###,###,##0.00" gives an empty prefix and suffix, grouping on, minInt 1, maxDec 2 and minDec 2;
// "0.0#" gives minInt 1, maxDec 2 and minDec 1. A section with no placeholder is all prefix, so a
// section "-" renders as just "-".
Section parseSection(const QString &text)
{
    Section s;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPlaceholder(text[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        s.prefix = text;
        return s;
    }
    s.prefix = text.left(first);
    s.suffix = text.mid(last + 1);
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                s.grouping = true;
        } else if (!afterPoint) {
            // A '#' before the point adds nothing; only '0' forces integer digits.
            if (c == u'0')
                ++s.minInt;
        } else {
            ++s.maxDec;
            if (c == u'0')
                s.minDec = s.maxDec;
        }
    }
    return s;
}

QString render(const Section &s, double magnitude)
{
    // The magnitude is scaled to a whole count of the last shown decimal, then split by integer
    // division. With "###,###,##0.00" and 1234.5, scaled is 123450, the integer part "1234" and
    // the decimals "50", which group to "1.234,50".
    const double scale = std::pow(10.0, s.maxDec);
    // Half away from zero on the last shown decimal.
    const auto scaled = static_cast<qint64>(std::floor(magnitude * scale + 0.5 + 1e-9));
    const auto divisor = static_cast<qint64>(scale);
    QString intPart = QString::number(scaled / divisor);
    QString decPart = s.maxDec > 0 ? QString::number(scaled % divisor).rightJustified(s.maxDec, u'0') : QString();
    // Optional decimals are trimmed, but never below minDec digits: with "0.0#", 2.5 renders "50"
    // as decimals and drops to "2,5".
    while (decPart.size() > s.minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    // With no '0' before the point a zero integer part disappears, so "#.00" and 0.5 give ",50".
    if (intPart == u"0" && s.minInt == 0)
        intPart.clear();
    if (intPart.size() < s.minInt)
        intPart = intPart.rightJustified(s.minInt, u'0');
    if (s.grouping) {
        // Dots go in from the right every three digits, so "1234567" becomes "1.234.567".
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, u'.');
    }
    QString out = s.prefix + intPart;
    if (!decPart.isEmpty())
        out += u',' + decPart;
    return out + s.suffix;
}

} // namespace

QString formatFloat(const QString &mask, double value)
{
    if (mask.isEmpty())
        return formatNumber(value);
    // Sections after the third are ignored; a missing or empty negative section falls back to the
    // positive one with a "-" added.
    const QStringList sections = mask.split(u';');
    const Section positive = parseSection(sections.value(0));
    // The negative section gets the magnitude, so any sign has to be written in it as a literal,
    // as in ",0.00;(,0.00)".
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        const Section negative = parseSection(sections[1]);
        return render(negative, -value);
    }
    const QString text = render(positive, std::fabs(value));
    // The zero section applies whenever the positive rendering of the magnitude equals that of
    // zero, so with ",0.00;;nil" a value of 0.004 also shows "nil".
    if (sections.size() > 2 && !sections[2].isEmpty() && render(positive, std::fabs(value)) == render(positive, 0.0)) {
        return render(parseSection(sections[2]), 0.0);
    }
    // A negative value that rounds to zero shows without its sign.
    if (value < 0 && text != render(positive, 0.0))
        return u'-' + text;
    return text;
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    // A date-time exactly at midnight is shown as a bare date.
    if (dateTime.time() == QTime(0, 0))
        return formatDate(dateTime.date());
    return dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString formatDateTimeMask(const QString &mask, const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    if (mask.isEmpty())
        return formatDateTime(dateTime);
    const QString upper = mask.toUpper();
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    const auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    QString out;
    bool afterHour = false; // "MM" after an hour means minutes
    for (qsizetype i = 0; i < upper.size();) {
        const QStringView rest = QStringView(upper).mid(i);
        // A quote opens a literal copied from the original mask up to the matching quote; an
        // unclosed quote takes the rest of the mask.
        if (rest.front() == u'"' || rest.front() == u'\'') {
            const qsizetype close = mask.indexOf(rest.front(), i + 1);
            const qsizetype end = close < 0 ? mask.size() : close;
            out += QStringView(mask).mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (rest.startsWith(u"YYYY")) {
            out += QString::number(date.year()).rightJustified(4, u'0');
            afterHour = false;
            i += 4;
        } else if (rest.startsWith(u"YY")) {
            out += two(date.year() % 100);
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"MM")) {
            // Literals and SS leave afterHour alone, so in "HH:MM" the colon does not stop MM from
            // reading as minutes, while any date or minute token after the hour clears it.
            out += afterHour ? two(time.minute()) : two(date.month());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"DD")) {
            out += two(date.day());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"HH")) {
            out += two(time.hour());
            afterHour = true;
            i += 2;
        } else if (rest.startsWith(u"NN") || rest.startsWith(u"MI")) {
            out += two(time.minute());
            afterHour = false;
            i += 2;
        } else if (rest.startsWith(u"SS")) {
            out += two(time.second());
            i += 2;
        } else {
            out += mask.at(i); // literal, in the mask's own case
            ++i;
        }
    }
    return out;
}

QString formatNumber(double value)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows "0,3". Exponent form falls
    // back to two fixed decimals, so 1e20 shows "100000000000000000000,00" and 1e-7 shows "0,00".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e'))
        text = QString::number(value, 'f', 2);
    return text.replace(u'.', u',');
}

std::optional<QString> readGroupedNumber(const QString &text, QChar groupSeparator, QChar decimalSeparator,
                                         int decimals)
{
    // With '.', ',' and 2 decimals, " -1.000,50 " is trimmed and loses its sign, splits at the
    // comma into "1.000" and "50", joins its groups to "1000" and returns "-1000.50".
    QStringView rest = QStringView(text).trimmed();
    const bool negative = rest.startsWith(u'-');
    if (negative)
        rest = rest.mid(1);
    const qsizetype mark = rest.indexOf(decimalSeparator);
    const QStringView whole = mark < 0 ? rest : rest.left(mark);
    const QStringView fraction = mark < 0 ? QStringView() : rest.mid(mark + 1);
    auto allDigits = [](QStringView part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "-" or "," alone has neither part and is refused; ",5" reads as "0.5" once the empty whole
    // becomes "0".
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // A decimal mark is refused outright when no decimals are allowed.
    if (!allDigits(fraction) || fraction.size() > decimals || (mark >= 0 && decimals == 0))
        return std::nullopt;
    QString digits;
    if (whole.contains(groupSeparator)) {
        // "1.000" and "12.345.678": a first group of one to three digits,
        // then groups of exactly three ("12.5" could be either reading).
        const QList<QStringView> groups = whole.split(groupSeparator);
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const QStringView g = groups.at(i);
            // "12.5" fails here, because its second group has one digit instead of three.
            const bool sized = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
            if (!sized || !allDigits(g))
                return std::nullopt;
            digits += g;
        }
    } else {
        if (!allDigits(whole))
            return std::nullopt;
        digits = whole.toString();
    }
    // Leading zeros are dropped down to one digit, so "007" becomes "7" and "000" becomes "0".
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    QString plain = digits;
    if (!fraction.isEmpty())
        plain += u'.' + fraction.toString();
    // A negative zero such as "-0,00" loses its sign and gives "0.00".
    const bool zero = std::all_of(plain.begin(), plain.end(), [](QChar c) { return c == u'0' || c == u'.'; });
    return negative && !zero ? u'-' + plain : plain;
}

} // namespace data
