#pragma once

#include <QChar>
#include <QString>

namespace session {

// The module's small text helpers. A blank is the space character only:
// tabs and other white space are kept.

QString TiraEspacosDireita(const QString &s);
QString TiraEspacosEsquerda(const QString &s);
// Right, then left.
QString TiraEspacos(const QString &s);
// `c` repeated `n` times; empty when n <= 0.
QString Replica(QChar c, int n);
// Zeros counted on `s` as given, then `s` without its blanks: a text with
// blanks comes out shorter than `width`, a longer one comes back uncut.
QString ZerosEsquerda(const QString &s, int width);
// Every `x` replaced by `y`.
QString TrocaCaracter(const QString &s, QChar x, QChar y);

} // namespace session
