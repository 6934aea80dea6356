#include "import/HistorySuggestions.h"

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace import {

namespace {

// Words that join the ones that matter (banks abbreviate them freely), and
// months.
bool isDroppedWord(QStringView word)
{
    static const QSet<QString> joining = {
        QStringLiteral("DE"), QStringLiteral("DA"), QStringLiteral("DO"), QStringLiteral("DAS"), QStringLiteral("DOS"),
        QStringLiteral("E"), QStringLiteral("EM"), QStringLiteral("NO"), QStringLiteral("NA"), QStringLiteral("P"),
        QStringLiteral("A"), QStringLiteral("O"), QStringLiteral("AO"), QStringLiteral("COM"), QStringLiteral("PARA"),
        QStringLiteral("POR"),
        // Months vary from line to line like dates.
        QStringLiteral("JAN"), QStringLiteral("FEV"), QStringLiteral("MAR"), QStringLiteral("ABR"),
        QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
        QStringLiteral("SET"), QStringLiteral("OUT"), QStringLiteral("NOV"), QStringLiteral("DEZ")};
    return joining.contains(word.toString());
}

// A word cut short by the bank's field ("CART" for "CARTAO") still counts,
// a little less than the whole word.
constexpr double kCutWord = 0.8;
constexpr qsizetype kShortestCut = 3;
// Other banks word the same movement differently.
constexpr double kOtherBank = 0.85;
// A history's description is written for people, not by the bank: it
// counts less than a bank's text.
constexpr double kDescription = 0.9;
// A description holding only the line's first word: above the threshold
// when that word is whole, below it when cut short.
constexpr double kLeadWord = 0.75;
// Rules scored in full for a line: the ones that gathered most of its words.
constexpr std::size_t kFullyScored = 48;

// The words banks abbreviate each their own way, read as one: a rule
// written "PAGTO" suggests itself for "PAGAMENTO" and "PGTO" alike.
QString sameWord(const QString &word)
{
    static const QHash<QString, QString> forms = [] {
        const QList<QStringList> groups = {
            {QStringLiteral("PAGAMENTO"), QStringLiteral("PAGTO"), QStringLiteral("PGTO"), QStringLiteral("PAG"),
             QStringLiteral("PGT")},
            {QStringLiteral("CHEQUE"), QStringLiteral("CH"), QStringLiteral("CHQ")},
            {QStringLiteral("TRANSFERENCIA"), QStringLiteral("TRANSF"), QStringLiteral("TRANSFER"),
             QStringLiteral("TRF")},
            {QStringLiteral("DEPOSITO"), QStringLiteral("DEP"), QStringLiteral("DEPOS")},
            {QStringLiteral("RECEBIDO"), QStringLiteral("RECEBIDA"), QStringLiteral("REC"), QStringLiteral("RECEB")},
            {QStringLiteral("ENVIADO"), QStringLiteral("ENVIADA"), QStringLiteral("ENV")},
            {QStringLiteral("TARIFA"), QStringLiteral("TAR"), QStringLiteral("TARIFAS")},
            {QStringLiteral("DEBITO"), QStringLiteral("DEB")},
            {QStringLiteral("CREDITO"), QStringLiteral("CRED")},
            {QStringLiteral("TITULO"), QStringLiteral("TIT")},
            {QStringLiteral("APLICACAO"), QStringLiteral("APLIC")},
            {QStringLiteral("RESGATE"), QStringLiteral("RES"), QStringLiteral("RESG")},
            {QStringLiteral("COMPRA"), QStringLiteral("COMPRAS")},
            // Both are the interbank transfer, the history the clerk picks for either.
            {QStringLiteral("TED"), QStringLiteral("DOC")},
        };
        QHash<QString, QString> h;
        for (const QStringList &g : groups)
            for (const QString &w : g)
                h.insert(w, g.first());
        return h;
    }();
    return forms.value(word, word);
}

bool isCutOf(const QString &part, const QString &whole)
{
    return part.size() >= kShortestCut && part.size() < whole.size() && whole.startsWith(part);
}

// Long words with the same beginning are one word with different endings
// ("RDCARDMC", "RDCARDVS"; "TRANSFERIDO", "TRANSFERENCIA").
constexpr qsizetype kStem = 6;

bool isAlike(const QString &a, const QString &b)
{
    return isCutOf(a, b) || isCutOf(b, a) ||
           (a != b && a.size() >= kStem && b.size() >= kStem &&
            QStringView(a).left(kStem) == QStringView(b).left(kStem));
}

} // namespace

QStringList bankTextWords(const QString &text)
{
    // Accents off: decompose, then keep the base letters.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const QString plain = (ascii ? text : text.normalized(QString::NormalizationForm_D)).toUpper();
    QStringList words;
    QString word;
    bool hasDigit = false;
    const auto flush = [&] {
        // A word with a digit is a number, a date, a document or a code.
        if (!word.isEmpty() && !hasDigit && !isDroppedWord(word))
            words << word;
        word.clear();
        hasDigit = false;
    };
    for (const QChar c : plain) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetter())
            word += c;
        else if (c.isDigit())
            hasDigit = true;
        else
            flush();
    }
    flush();
    return words;
}

QList<SuggestionRule> descriptionRules(const QHash<qint64, QString> &descriptions, const QList<SuggestionRule> &rules)
{
    QSet<QString> credits;
    QSet<QString> debits;
    for (const SuggestionRule &rule : rules) {
        if (rule.creditHistory.isValid())
            credits.insert(rule.creditHistory.toString());
        if (rule.debitHistory.isValid())
            debits.insert(rule.debitHistory.toString());
    }
    QList<qint64> codes = descriptions.keys();
    std::sort(codes.begin(), codes.end());
    QList<SuggestionRule> out;
    for (const qint64 code : std::as_const(codes)) {
        const QString key = QString::number(code);
        // A description with no side still tells the others' words apart.
        SuggestionRule rule;
        rule.text = descriptions.value(code);
        rule.description = true;
        if (credits.contains(key))
            rule.creditHistory = code;
        if (debits.contains(key))
            rule.debitHistory = code;
        out.append(rule);
    }
    return out;
}

// Calls `f` with the id of each rule word alike to `word`, other than itself.
template<typename F> void HistorySuggester::forEachAlike(const QString &word, F f) const
{
    if (word.size() < kShortestCut)
        return;
    // Rule words beginning with the word, or with its stem when it has one.
    const QString start = word.size() >= kStem ? word.left(kStem) : word;
    for (auto it = std::lower_bound(sortedWords_.cbegin(), sortedWords_.cend(), start);
         it != sortedWords_.cend() && it->startsWith(start); ++it) {
        if (*it != word)
            f(wordIds_.value(*it));
    }
    // Rule words the word begins with, shorter than any stem.
    for (qsizetype len = kShortestCut; len < std::min(word.size(), kStem); ++len) {
        const auto it = wordIds_.constFind(word.left(len));
        if (it != wordIds_.cend())
            f(*it);
    }
}

HistorySuggester::HistorySuggester(QList<SuggestionRule> rules) : rules_(std::move(rules))
{
    ruleWords_.reserve(static_cast<std::size_t>(rules_.size()));
    for (qsizetype r = 0; r < rules_.size(); ++r) {
        Words words;
        for (const QString &w : bankTextWords(rules_.at(r).text))
            words.texts << sameWord(w);
        QSet<int> seen;
        for (const QString &w : std::as_const(words.texts)) {
            auto it = wordIds_.find(w);
            if (it == wordIds_.end()) {
                it = wordIds_.insert(w, static_cast<int>(postings_.size()));
                postings_.emplace_back();
                sortedWords_ << w;
            }
            words.ids.push_back(*it);
            if (!seen.contains(*it)) {
                seen.insert(*it);
                postings_[static_cast<std::size_t>(*it)].push_back(static_cast<int>(r));
            }
        }
        ruleWords_.push_back(std::move(words));
    }
    // Words most rules share ("PIX", "PAGTO") tell less than the word that
    // sets a rule apart ("RECEBIDO", "ENVIADO").
    const double n = static_cast<double>(std::max<qsizetype>(rules_.size(), 1));
    rarity_.reserve(postings_.size());
    for (const auto &p : postings_)
        rarity_.push_back(1.0 + std::log((n + 1.0) / (static_cast<double>(p.size()) + 1.0)));

    sortedWords_.sort();
    // Each word's cut forms, extensions and words of the same stem among the
    // rules' words.
    related_.resize(postings_.size());
    for (auto it = wordIds_.cbegin(); it != wordIds_.cend(); ++it)
        forEachAlike(it.key(), [&](int other) { related_[static_cast<std::size_t>(it.value())].push_back(other); });
    // How many descriptions of each side hold each word: one that several
    // share ("RECEBIMENTO" in two credits) does not tell them apart.
    inDescriptions_.assign(postings_.size(), {0, 0});
    for (std::size_t r = 0; r < ruleWords_.size(); ++r) {
        const SuggestionRule &rule = rules_.at(static_cast<qsizetype>(r));
        if (!rule.description)
            continue;
        for (const int id : QSet<int>(ruleWords_[r].ids.cbegin(), ruleWords_[r].ids.cend())) {
            inDescriptions_[static_cast<std::size_t>(id)][0] += rule.creditHistory.isValid() ? 1 : 0;
            inDescriptions_[static_cast<std::size_t>(id)][1] += rule.debitHistory.isValid() ? 1 : 0;
        }
    }
    historyKeys_.reserve(static_cast<std::size_t>(rules_.size()));
    for (const SuggestionRule &rule : std::as_const(rules_))
        historyKeys_.emplace_back(rule.creditHistory.toString(), rule.debitHistory.toString());
    ruleWeight_.reserve(ruleWords_.size());
    for (const Words &words : ruleWords_) {
        double total = 1e-9;
        for (std::size_t j = 0; j < words.ids.size(); ++j)
            total += weight(words.ids[j], static_cast<qsizetype>(j));
        ruleWeight_.push_back(total);
    }
}

HistorySuggester::Words HistorySuggester::wordsOf(const QString &text) const
{
    Words words;
    for (const QString &w : bankTextWords(text))
        words.texts << sameWord(w);
    for (const QString &w : std::as_const(words.texts))
        words.ids.push_back(wordIds_.value(w, -1));
    return words;
}

double HistorySuggester::weight(int id, qsizetype position) const
{
    // The first words say what the line is; the rest name who and what.
    const double place = 1.0 / (1.0 + 0.5 * static_cast<double>(position));
    const double rarity = id >= 0 ? rarity_[static_cast<std::size_t>(id)] : 1.0;
    return place * rarity;
}

// How much of the line and of the rule the other holds, each word weighed by
// its place and its rarity: 1 for the same words, 0 for none in common. A
// begins-with rule is compared with as many of the line's first words.
double HistorySuggester::score(const Words &line, int rule, QChar tipo) const
{
    const QString sideWord = tipo == u'D' ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    const Words &rw = ruleWords_[static_cast<std::size_t>(rule)];
    if (rw.texts.isEmpty() || line.texts.isEmpty())
        return 0.0;
    const qsizetype lineLength =
        rules_.at(rule).beginsWith ? std::min(line.texts.size(), rw.texts.size()) : line.texts.size();
    const auto isRelated = [this](int id, int other) {
        const std::vector<int> &cuts = related_[static_cast<std::size_t>(id)];
        return other >= 0 && std::find(cuts.cbegin(), cuts.cend(), other) != cuts.cend();
    };
    const auto matchIn = [&isRelated](const Words &from, qsizetype at, const Words &others) {
        const int id = from.ids[static_cast<std::size_t>(at)];
        const QString &word = from.texts.at(at);
        double best = 0.0;
        for (qsizetype i = 0; i < others.texts.size(); ++i) {
            const int other = others.ids[static_cast<std::size_t>(i)];
            if (id >= 0 && other == id)
                return 1.0;
            if (best != 0.0)
                continue;
            // A word no rule has is compared by its letters, on either side.
            if (id >= 0 && other >= 0 ? isRelated(id, other) : isAlike(word, others.texts.at(i)))
                best = kCutWord;
        }
        return best;
    };
    double shared = 0.0;
    double total = 0.0;
    const bool description = rules_.at(rule).description;
    const auto sharing = [&](int id) {
        return id >= 0 ? std::max(1, inDescriptions_[static_cast<std::size_t>(id)][tipo == u'D' ? 1 : 0]) : 1;
    };
    // The line's first word says what kind of line it is: found in one
    // description alone, that description is a fair guess.
    double lead = 0.0;
    for (qsizetype i = 0; description && i < lineLength; ++i) {
        if (line.texts.at(i) == sideWord)
            continue;
        const int id = line.ids[static_cast<std::size_t>(i)];
        lead = kLeadWord * matchIn(line, i, rw) / sharing(id);
        break;
    }
    for (qsizetype i = 0; i < lineLength; ++i) {
        const int id = line.ids[static_cast<std::size_t>(i)];
        // "DEB" on a debit only repeats the line's type; a description
        // naming it ("Compra com cartão de débito") is no closer for it.
        if (description && line.texts.at(i) == sideWord)
            continue;
        const double w = weight(id, i);
        total += w;
        const double match = matchIn(line, i, rw);
        shared += description ? w * match / sharing(id) : w * match;
    }
    // A description's words beyond the line's cost nothing.
    if (description)
        return std::max(lead, total > 0.0 ? shared / total : 0.0);
    for (qsizetype j = 0; j < rw.texts.size(); ++j) {
        const double w = weight(rw.ids[static_cast<std::size_t>(j)], j);
        total += w;
        shared += w * matchIn(rw, j, line);
    }
    return total > 0.0 ? shared / total : 0.0;
}

QList<HistorySuggestion> HistorySuggester::suggest(qint64 banco, const QString &text, QChar tipo, int most) const
{
    const Words line = wordsOf(text);
    // Rules sharing a word, whole or cut, gather the line's weight of it;
    // only the best of them are scored in full.
    // Scratch of the thread, emptied again below: one per line would cost
    // more than the gathering.
    thread_local std::vector<double> gathered;
    if (gathered.size() < static_cast<std::size_t>(rules_.size()))
        gathered.assign(static_cast<std::size_t>(rules_.size()), 0.0);
    std::vector<int> touched;
    const auto gather = [&](int id, double w) {
        for (const int r : postings_[static_cast<std::size_t>(id)]) {
            double &g = gathered[static_cast<std::size_t>(r)];
            if (g == 0.0)
                touched.push_back(r);
            g += w;
        }
    };
    for (qsizetype i = 0; i < line.texts.size(); ++i) {
        const int id = line.ids[static_cast<std::size_t>(i)];
        const double w = weight(id, i);
        if (id >= 0)
            gather(id, w);
        if (id >= 0) {
            for (const int cut : related_[static_cast<std::size_t>(id)])
                gather(cut, w * kCutWord);
            continue;
        }
        const QString &word = line.texts.at(i);
        if (word.size() < kShortestCut)
            continue;
        forEachAlike(word, [&](int other) { gather(other, w * kCutWord); });
    }
    const auto gatheredShare = [&](int r) {
        return gathered[static_cast<std::size_t>(r)] / ruleWeight_[static_cast<std::size_t>(r)];
    };
    const auto clear = qScopeGuard([&] {
        for (const int r : touched)
            gathered[static_cast<std::size_t>(r)] = 0.0;
    });
    if (touched.size() > kFullyScored) {
        std::nth_element(touched.begin(), touched.begin() + kFullyScored, touched.end(),
                         [&](int x, int y) { return gatheredShare(x) > gatheredShare(y); });
    }
    const std::size_t scored = std::min(touched.size(), kFullyScored);

    // One entry per history: the best rule giving it, a little more when
    // other rules close enough give it too.
    struct Best
    {
        int rule;
        double score;
        double support;
        int chosen;
    };
    QHash<QString, Best> byHistory;
    for (std::size_t k = 0; k < scored; ++k) {
        const int r = touched[k];
        const SuggestionRule &rule = rules_.at(r);
        const QString &key = tipo == u'D' ? historyKeys_[static_cast<std::size_t>(r)].second
                                          : historyKeys_[static_cast<std::size_t>(r)].first;
        if (key.isEmpty())
            continue;
        double s = score(line, r, tipo);
        if (rule.description)
            s *= kDescription;
        else if (rule.banco != banco)
            s *= kOtherBank;
        auto it = byHistory.find(key);
        if (it == byHistory.end()) {
            byHistory.insert(key, {r, s, 0.0, rule.chosen});
        } else {
            const double low = std::min(s, it->score);
            if (s > it->score) {
                it->rule = r;
                it->score = s;
            }
            it->support += low;
            it->chosen += rule.chosen;
        }
    }
    QList<HistorySuggestion> out;
    for (const Best &b : std::as_const(byHistory)) {
        // Agreement and the company's earlier choices close part of the gap
        // to 1, never more than a tenth.
        const double boost = std::min(0.1, 0.05 * b.support + 0.02 * std::log1p(b.chosen));
        const double confidence = std::min(1.0, b.score + boost * (1.0 - b.score));
        if (confidence < kThreshold)
            continue;
        const SuggestionRule &rule = rules_.at(b.rule);
        out.append({b.rule, tipo == u'D' ? rule.debitHistory : rule.creditHistory, confidence});
    }
    std::sort(out.begin(), out.end(), [](const HistorySuggestion &a, const HistorySuggestion &b) {
        return a.confidence != b.confidence ? a.confidence > b.confidence : a.rule < b.rule;
    });
    if (out.size() > most)
        out.resize(most);
    return out;
}

} // namespace import
