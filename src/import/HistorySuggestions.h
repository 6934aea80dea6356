#pragma once

// Suggestions for a bank text that no correspondence maps: the registered
// correspondences whose texts come closest to it, best first, each with a
// confidence. No database here: the caller reads the rules once and asks for
// as many lines as the review holds.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <vector>

namespace import {

// A bank text reduced to the words that say what kind of line it is: upper
// case without accents; numbers, dates, amounts and document numbers
// dropped; punctuation and joining words ("DE", "DA", "P"...) gone.
QStringList bankTextWords(const QString &text);

// A correspondence as the suggestions weigh it.
struct SuggestionRule
{
    qint64 banco = 0;
    QString text;            // the bank's text the rule maps
    bool beginsWith = false; // the rule maps every text beginning with `text`
    QVariant creditHistory;  // the histories it gives a credit and a debit
    QVariant debitHistory;
    int chosen = 0; // times the company chose it before, where known
    // Not a bank's text: the history's own description in the company's
    // chart, which says what kind of line the history is for.
    bool description = false;
};

// The chart's descriptions as weak rules of no bank, each for the sides
// (credit, debit) the company's correspondences use its history on: a
// history no correspondence gives a debit is never suggested for one. A
// description of a history no correspondence uses is kept without a side.
QList<SuggestionRule> descriptionRules(const QHash<qint64, QString> &descriptions, const QList<SuggestionRule> &rules);

struct HistorySuggestion
{
    int rule = -1;           // index into the rules given to the suggester
    QVariant history;        // the rule's history for the line's type
    double confidence = 0.0; // 0 to 1
};

class HistorySuggester
{
public:
    // Below this nothing is suggested: a wrong guess costs the clerk more
    // than no guess.
    static constexpr double kThreshold = 0.6;

    explicit HistorySuggester(QList<SuggestionRule> rules);

    // Up to `most` suggestions for a line of bank `banco` with text `text`
    // and type 'C' or 'D', one per history, best first. The bank's own
    // rules count fully, other banks' a little less.
    QList<HistorySuggestion> suggest(qint64 banco, const QString &text, QChar tipo, int most = 3) const;

    const SuggestionRule &rule(int index) const { return rules_.at(index); }
    qsizetype ruleCount() const { return rules_.size(); }

private:
    struct Words
    {
        std::vector<int> ids; // word ids in order; -1 for a word no rule has
        QStringList texts;
    };
    Words wordsOf(const QString &text) const;
    double weight(int id, qsizetype position) const;
    template<typename F> void forEachAlike(const QString &word, F f) const;
    double score(const Words &line, int rule, QChar tipo) const;

    QList<SuggestionRule> rules_;
    std::vector<Words> ruleWords_;
    QHash<QString, int> wordIds_;
    std::vector<double> rarity_;                           // per word id
    std::vector<std::array<int, 2>> inDescriptions_;       // per word id: credit and debit descriptions holding it
    std::vector<std::vector<int>> postings_;               // rules holding each word id
    QStringList sortedWords_;                              // for words cut short in a text
    std::vector<double> ruleWeight_;                       // the weight of each rule's words
    std::vector<std::vector<int>> related_;                // per word id: its cut forms and extensions
    std::vector<std::pair<QString, QString>> historyKeys_; // credit and debit history of each rule
};

} // namespace import
