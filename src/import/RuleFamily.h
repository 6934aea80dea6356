#pragma once

// Rules for a family of bank texts: the beginning a "begins with"
// correspondence keeps from one text, and how many texts such a rule covers.
// No database: the review and the command line pass the file's texts.

#include <QString>
#include <QStringList>

namespace import {

// The beginning of `text` (upper case, trimmed) that stays the same from line
// to line of its kind: cut before the first word holding a digit (numbers,
// dates, documents), after a known kind that a name follows ("PIX RECEBIDO
// JOAO" keeps "PIX RECEBIDO"), or at the longest beginning of two words or
// more shared with one of `otherTexts` (the file's other unmapped texts);
// the shortest of these. The whole text when nothing varies.
QString familyPrefix(const QString &text, const QStringList &otherTexts = {});

// How many of `texts` a rule with `ruleText` maps, compared as the check
// compares: the text in upper case equal to the rule's, or beginning with it.
qsizetype linesCovered(const QString &ruleText, bool beginsWith, const QStringList &texts);

} // namespace import
