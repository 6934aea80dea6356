/*
 * Trims and pads text by scanning for the space character from either end; TiraEspacos and
 * ZerosEsquerda are built on the one-sided trims.
 */
#include "session/StringRoutines.h"

namespace session {

namespace {
constexpr QChar kBlank = u' ';
}

QString TiraEspacosDireita(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == kBlank)
        --end;
    return s.left(end);
}

QString TiraEspacosEsquerda(const QString &s)
{
    qsizetype start = 0;
    while (start < s.size() && s.at(start) == kBlank)
        ++start;
    return s.mid(start);
}

QString TiraEspacos(const QString &s)
{
    return TiraEspacosEsquerda(TiraEspacosDireita(s));
}

QString Replica(QChar c, int n)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString ZerosEsquerda(const QString &s, int width)
{
    // The count uses the untrimmed length: " 12" with width 5 gets two zeros and becomes "0012".
    return Replica(u'0', width - static_cast<int>(s.size())) + TiraEspacos(s);
}

QString TrocaCaracter(const QString &s, QChar x, QChar y)
{
    QString result = s;
    result.replace(x, y);
    return result;
}

} // namespace session
