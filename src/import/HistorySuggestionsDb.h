#pragma once

// The suggestions' side in the database: the correspondences the company
// keeps (with the rules remembered from corrections), and the staged texts
// no correspondence maps, each with what the suggester finds for it.

#include "import/HistorySuggestions.h"
#include "platform/data/Connection.h"

#include <QList>
#include <QString>

namespace import {

// Every correspondence in use with a text (HISTORICO_CONCILIACAO_EXTRATO),
// each with `chosen`: how many other rules of its bank lead to the same bank
// histories, every remembered correction being one more.
QList<SuggestionRule> readSuggestionRules(const data::Connection &conn);

struct SuggestedHistory
{
    qint64 codigoHistoricoBancario = 0;
    qint64 banco = 0;                // the rule's bank
    QString historicoCorrespondente; // the rule's text
    bool beginsWith = false;
    double confidence = 0.0;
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

} // namespace import
