#include "platform/backends/SqlFormats.h"

#include <cmath>

namespace backends::formats {
namespace {

enum class Token { None, Year4, Year2, Month, Day, Hour24, Hour12, Minute, Second };

struct TokenName
{
    const char16_t *text;
    Token token;
};

// Longest names first so "HH24" wins over "HH".
constexpr TokenName tokenNames[] = {
    {u"YYYY", Token::Year4}, {u"HH24", Token::Hour24}, {u"HH12", Token::Hour12},
    {u"YY", Token::Year2},   {u"MM", Token::Month},    {u"DD", Token::Day},
    {u"HH", Token::Hour12},  {u"MI", Token::Minute},   {u"SS", Token::Second},
};

Token tokenAt(const QString &pattern, qsizetype at, qsizetype *length)
{
    for (const TokenName &name : tokenNames) {
        const QStringView view(name.text);
        if (QStringView(pattern).mid(at).startsWith(view, Qt::CaseInsensitive)) {
            *length = view.size();
            return name.token;
        }
    }
    *length = 1;
    return Token::None;
}

int width(Token token)
{
    return token == Token::Year4 ? 4 : 2;
}

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString pad(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QDateTime> parseDateTime(const QString &text, const QString &pattern, QString *error)
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool hasYear = false;
    int fieldsRead = 0;
    qsizetype t = 0;
    while (t < text.size() && text[t].isSpace())
        ++t;
    const auto invalid = [&] {
        fail(error, QStringLiteral("Data inválida: '%1' (formato %2)").arg(text, pattern));
        return std::optional<QDateTime>();
    };
    // Input that ends early leaves the remaining fields at their defaults.
    for (qsizetype p = 0; p < pattern.size() && t < text.size();) {
        qsizetype length = 0;
        const Token token = tokenAt(pattern, p, &length);
        if (token == Token::None) {
            const QChar c = pattern[p];
            if (!c.isLetterOrNumber()) {
                if (t < text.size() && !text[t].isLetterOrNumber())
                    ++t;
            } else if (t < text.size() && text[t].toUpper() == c.toUpper()) {
                ++t;
            } else {
                return invalid();
            }
            p += length;
            continue;
        }
        int value = 0;
        int digits = 0;
        while (digits < width(token) && t < text.size() && text[t].isDigit()) {
            value = value * 10 + text[t].digitValue();
            ++t;
            ++digits;
        }
        if (digits == 0)
            return invalid();
        ++fieldsRead;
        switch (token) {
        case Token::Year4:
            year = value;
            hasYear = true;
            break;
        case Token::Year2:
            year = value < 70 ? 2000 + value : 1900 + value;
            hasYear = true;
            break;
        case Token::Month:
            month = value;
            break;
        case Token::Day:
            day = value;
            break;
        case Token::Hour24:
            hour = value;
            break;
        case Token::Hour12:
            hour = value == 12 ? 0 : value;
            break;
        case Token::Minute:
            minute = value;
            break;
        case Token::Second:
            second = value;
            break;
        case Token::None:
            break;
        }
        p += length;
    }
    if (fieldsRead == 0)
        return invalid();
    if (!hasYear)
        year = QDate::currentDate().year();
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        return invalid();
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return invalid();
    return QDateTime(date, time);
}

std::optional<QDateTime> parseIso(const QString &text, bool *hasTime)
{
    const QString s = text.trimmed();
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-')
        return std::nullopt;
    const QDate date = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    if (s.size() == 10) {
        if (hasTime)
            *hasTime = false;
        return QDateTime(date, QTime(0, 0));
    }
    if (s[10] != u' ' && s[10] != u'T')
        return std::nullopt;
    QStringView rest = QStringView(s).mid(11);
    // Fractions of a second and a zone suffix are dropped: whole seconds only.
    if (const qsizetype dot = rest.indexOf(u'.'); dot >= 0)
        rest = rest.left(dot);
    if (rest.endsWith(u'Z'))
        rest.chop(1);
    QTime time = QTime::fromString(rest.toString(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest.toString(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    if (hasTime)
        *hasTime = true;
    return QDateTime(date, time);
}

QString formatDateTime(const QDateTime &value, const QString &pattern)
{
    QString out;
    const QDate d = value.date();
    const QTime tm = value.time();
    for (qsizetype p = 0; p < pattern.size();) {
        qsizetype length = 0;
        switch (tokenAt(pattern, p, &length)) {
        case Token::Year4:
            out += pad(d.year(), 4);
            break;
        case Token::Year2:
            out += pad(d.year() % 100, 2);
            break;
        case Token::Month:
            out += pad(d.month(), 2);
            break;
        case Token::Day:
            out += pad(d.day(), 2);
            break;
        case Token::Hour24:
            out += pad(tm.hour(), 2);
            break;
        case Token::Hour12:
            out += pad(tm.hour() % 12 == 0 ? 12 : tm.hour() % 12, 2);
            break;
        case Token::Minute:
            out += pad(tm.minute(), 2);
            break;
        case Token::Second:
            out += pad(tm.second(), 2);
            break;
        case Token::None:
            out += pattern[p];
            break;
        }
        p += length;
    }
    return out;
}

QString formatNumber(double value, const QString &pattern)
{
    QString body = pattern;
    const bool fillMode = body.startsWith(QLatin1String("FM"), Qt::CaseInsensitive);
    if (fillMode)
        body = body.mid(2);

    // Split the template at the decimal mark.
    qsizetype decimalAt = -1;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == u'.' || body[i].toUpper() == u'D') {
            decimalAt = i;
            break;
        }
    }
    const QString intPattern = decimalAt < 0 ? body : body.left(decimalAt);
    const QString fracPattern = decimalAt < 0 ? QString() : body.mid(decimalAt + 1);
    int fracDigits = 0;
    for (QChar c : fracPattern)
        if (c == u'9' || c == u'0')
            ++fracDigits;
    int intSlots = 0;
    qsizetype firstZero = -1;
    for (qsizetype i = 0; i < intPattern.size(); ++i) {
        if (intPattern[i] == u'9' || intPattern[i] == u'0') {
            ++intSlots;
            if (intPattern[i] == u'0' && firstZero < 0)
                firstZero = i;
        }
    }

    const bool negative = value < 0;
    const long double scaled = std::round(std::fabs(static_cast<long double>(value)) * std::pow(10.0L, fracDigits));
    QString digits = QString::number(static_cast<qulonglong>(scaled));
    if (digits.size() <= fracDigits)
        digits = QString(fracDigits - digits.size() + 1, u'0') + digits;
    QString intDigits = digits.left(digits.size() - fracDigits);
    const QString fracText = digits.right(fracDigits);
    if (intDigits == u"0" && fracDigits > 0)
        intDigits.clear();

    const bool overflow = intDigits.size() > intSlots;
    QString intOut;
    int fromRight = 0;
    for (qsizetype i = intPattern.size() - 1; i >= 0; --i) {
        const QChar c = intPattern[i];
        if (c == u'9' || c == u'0') {
            QChar put = u' ';
            if (overflow)
                put = u'#';
            else if (fromRight < intDigits.size())
                put = intDigits[intDigits.size() - 1 - fromRight];
            else if (firstZero >= 0 && i >= firstZero)
                put = u'0';
            intOut.prepend(put);
            ++fromRight;
        } else if (c == u',' || c.toUpper() == u'G') {
            // A group mark shows only between digits.
            const bool digitLeft = [&] {
                for (qsizetype j = i - 1; j >= 0; --j)
                    if (intPattern[j] == u'9' || intPattern[j] == u'0')
                        return overflow || fromRight < intDigits.size() || (firstZero >= 0 && j >= firstZero);
                return false;
            }();
            intOut.prepend(digitLeft ? (overflow ? u'#' : u',') : u' ');
        } else {
            intOut.prepend(c);
        }
    }
    qsizetype firstShown = 0;
    while (firstShown < intOut.size() && intOut[firstShown] == u' ')
        ++firstShown;
    intOut.insert(firstShown, negative && !overflow ? u'-' : u' ');

    QString out = intOut;
    if (decimalAt >= 0) {
        out += u'.';
        out += overflow ? QString(fracDigits, u'#') : fracText;
    }
    return fillMode ? out.trimmed() : out;
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace backends::formats
