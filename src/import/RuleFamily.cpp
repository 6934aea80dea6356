#include "import/RuleFamily.h"

#include <QRegularExpression>
#include <algorithm>

namespace import {

namespace {

// Kinds of movement the bank follows with the other party's name.
const QStringList &namedKinds()
{
    static const QStringList kinds = {QStringLiteral("PIX RECEBIDO"),
                                      QStringLiteral("PIX RECEBIDA"),
                                      QStringLiteral("PIX ENVIADO"),
                                      QStringLiteral("PIX ENVIADA"),
                                      QStringLiteral("PIX RECEB"),
                                      QStringLiteral("PIX ENV"),
                                      QStringLiteral("RECEBIMENTO PIX"),
                                      QStringLiteral("PAGAMENTO PIX"),
                                      QStringLiteral("PIX QRS"),
                                      QStringLiteral("TED RECEBIDA"),
                                      QStringLiteral("TED ENVIADA"),
                                      QStringLiteral("DOC RECEBIDO"),
                                      QStringLiteral("DOC ENVIADO"),
                                      QStringLiteral("TRANSF RECEBIDA"),
                                      QStringLiteral("TRANSF ENVIADA"),
                                      QStringLiteral("TRANSFERENCIA RECEBIDA"),
                                      QStringLiteral("TRANSFERENCIA ENVIADA")};
    return kinds;
}

// Where each whitespace-separated word of `text` ends.
QList<qsizetype> wordEnds(const QString &text)
{
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace() && (i + 1 == text.size() || text.at(i + 1).isSpace()))
            ends << i + 1;
    }
    return ends;
}

// Accents off, so "TRANSFERÊNCIA" is the kind "TRANSFERENCIA"; same length
// for the letters the banks use.
QString plain(const QString &upper)
{
    QString out;
    out.reserve(upper.size());
    for (const QChar c : upper) {
        const QString d = QString(c).normalized(QString::NormalizationForm_D);
        out += d.isEmpty() ? c : d.at(0);
    }
    return out;
}

} // namespace

QString familyPrefix(const QString &text, const QStringList &otherTexts)
{
    const QString upper = text.trimmed().toUpper();
    const QList<qsizetype> ends = wordEnds(upper);
    qsizetype cut = upper.size();

    // Before the first word with a digit, if a word stays.
    static const QRegularExpression digitWord(QStringLiteral("\\S*\\d"));
    const QRegularExpressionMatch digit = digitWord.match(upper);
    if (digit.hasMatch()) {
        QString before = upper.left(digit.capturedStart());
        // Punctuation glued to the number ("RSHOP-TREVO -03/09") goes with it.
        while (!before.isEmpty() && (before.back().isSpace() || before.back().isPunct()))
            before.chop(1);
        if (!before.isEmpty())
            cut = std::min(cut, before.size());
    }

    // After a known kind followed by more words.
    const QString accentless = plain(upper);
    for (const QString &kind : namedKinds()) {
        if (accentless.startsWith(kind) && ends.contains(kind.size()) && ends.last() > kind.size())
            cut = std::min(cut, kind.size());
    }

    // The longest beginning of whole words (two at least) shared with another
    // text, when something follows it in this one.
    for (const QString &other : otherTexts) {
        const QString o = other.trimmed().toUpper();
        qsizetype shared = 0;
        while (shared < upper.size() && shared < o.size() && upper.at(shared) == o.at(shared))
            ++shared;
        const bool wholeInOther = shared == o.size() || o.at(shared).isSpace();
        qsizetype words = 0;
        qsizetype end = 0;
        for (const qsizetype e : ends) {
            if (e > shared)
                break;
            if (e == shared && !wholeInOther)
                break;
            ++words;
            end = e;
        }
        if (words >= 2 && end < ends.last())
            cut = std::min(cut, end);
    }
    return upper.left(cut).trimmed();
}

qsizetype linesCovered(const QString &ruleText, bool beginsWith, const QStringList &texts)
{
    const QString rule = ruleText.trimmed().toUpper();
    if (rule.isEmpty())
        return 0;
    return std::count_if(texts.cbegin(), texts.cend(), [&](const QString &text) {
        const QString upper = text.toUpper();
        return beginsWith ? upper.startsWith(rule) : upper == rule;
    });
}

} // namespace import
