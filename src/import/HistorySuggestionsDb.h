#pragma once

// The suggestions' side in the database: the correspondences the company
// keeps (with the rules remembered from corrections), and the staged texts
// no correspondence maps, each with what the suggester finds for it.

#include "import/HistorySuggestions.h"
#include "platform/data/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

namespace import {

// Every correspondence in use with a text (HISTORICO_CONCILIACAO_EXTRATO),
// each with `chosen`: how many other rules of its bank lead to the same bank
// histories, every remembered correction being one more; then the bank
// histories' descriptions as weak rules (descriptionRules).
QList<SuggestionRule> readSuggestionRules(const data::Connection &conn);

// The bank histories' descriptions (HISTORICO_BANCARIO) by code.
QHash<qint64, QString> readHistoryDescriptions(const data::Connection &conn);

struct SuggestedHistory
{
    qint64 codigoHistoricoBancario = 0;
    qint64 banco = 0;                // the rule's bank
    QString historicoCorrespondente; // the rule's text
    bool beginsWith = false;
    double confidence = 0.0;
    bool fromDescription = false; // the rule is the history's description, of no bank
};

// One staged text without a history: no rule of its bank maps it, or the rule
// that does gives none for the line's type.
struct UnmappedHistory
{
    qint64 banco = 0;
    QString historico; // upper case, as the check compares it
    QChar tipo;        // 'C' or 'D'
    qsizetype lines = 0;
    QList<SuggestedHistory> suggestions; // best first, at most three
};

// The staged texts without a history, in text order, with their suggestions
// from `rules` (readSuggestionRules when not given).
QList<UnmappedHistory> unmappedHistorySuggestions(const data::Connection &conn);
QList<UnmappedHistory> unmappedHistorySuggestions(const data::Connection &conn, const HistorySuggester &suggester);

// A suggestion for one line of the review: what the history editor lists
// and the text that, written as the line's history, makes the check map it.
struct LineSuggestion
{
    qint64 codigoHistoricoBancario = 0;
    QString descricao; // the bank history's description
    double confidence = 0.0;
    qint64 banco = 0;                // the bank of the rule it comes from
    QString historicoCorrespondente; // that rule's text
    bool beginsWith = false;
    bool fromDescription = false; // the rule is the history's description, of no bank
    QString correction;           // a rule text of the line's bank leading to the history
};

// The suggestions of one review: the company's rules and the bank
// histories' descriptions, read once (a remembered rule asks for a new one).
class ReviewSuggestions
{
public:
    explicit ReviewSuggestions(const data::Connection &conn);

    // Up to three for a line of `banco`, best first. A suggestion from
    // another bank's rule is kept only when a rule of `banco` leads to the
    // same history: a correction can only name a text of the line's bank.
    QList<LineSuggestion> forLine(qint64 banco, const QString &historico, QChar tipo) const;
    const HistorySuggester &suggester() const { return suggester_; }

private:
    HistorySuggester suggester_;
    QHash<qint64, QString> descriptions_;
};

} // namespace import
