// How good the suggestions are on real bank texts: the texts of every
// statement file in the shared samples, each labelled with the history a
// clerk would choose, against the correspondences the company has for part
// of them (suggestion_corpus.tsv). The texts those rules already map are left
// out; the rest are the review's red lines. Prints the three shares and an
// estimate of the corrections a clerk types in the samples' reviews.
#include "import/HistorySuggestions.h"
#include "import/RuleFamily.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <cstdio>

namespace {

// One labelled text of the corpus: its file, bank, side ('D' for debit, anything else read as
// credit by historyFor), bank text and the history wanted.
struct Line
{
    QString file;
    qint64 banco = 0;
    QChar tipo;
    QString text;
    QString history;
};

struct Corpus
{
    QList<import::SuggestionRule> rules;
    QHash<qint64, QString> chart; // the bank histories' descriptions
    QList<Line> lines;
};

// Lines are tab-separated and chosen by their first field, each kind with a fixed field count.
// Other lines are skipped without notice. An empty history column leaves that side of the rule
// unset.
std::optional<Corpus> readCorpus(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    Corpus corpus;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u'\t');
        if (f.value(0) == u"history" && f.size() == 3) {
            corpus.chart.insert(f.at(1).toLongLong(), f.at(2));
        } else if (f.value(0) == u"rule" && f.size() == 6) {
            import::SuggestionRule rule;
            rule.banco = f.at(1).toLongLong();
            rule.beginsWith = f.at(2) == u"1";
            rule.text = f.at(3);
            if (!f.at(4).isEmpty())
                rule.creditHistory = f.at(4);
            if (!f.at(5).isEmpty())
                rule.debitHistory = f.at(5);
            corpus.rules << rule;
        } else if (f.value(0) == u"line" && f.size() == 6) {
            corpus.lines.append({f.at(1), f.at(2).toLongLong(), f.at(3).at(0), f.at(4), f.at(5)});
        }
    }
    return corpus;
}

QString historyFor(const import::SuggestionRule &rule, QChar tipo)
{
    return (tipo == u'D' ? rule.debitHistory : rule.creditHistory).toString();
}

// The rule of the line's bank the check maps the text with, if any.
const import::SuggestionRule *mappingRule(const QList<import::SuggestionRule> &rules, const Line &line)
{
    // Among the rules of the line's bank that cover its text, an equal-text rule beats a
    // begins-with rule, and within one kind the longer text wins. On a tie the earlier rule in the
    // list is kept. For example, begins-with "PIX" and equal-text "PIX RECEBIDO" both covering
    // "PIX RECEBIDO" give the second.
    const import::SuggestionRule *found = nullptr;
    for (const import::SuggestionRule &rule : rules) {
        if (rule.banco != line.banco || import::linesCovered(rule.text, rule.beginsWith, {line.text}) == 0)
            continue;
        if (!found || (!rule.beginsWith && found->beginsWith) ||
            (rule.beginsWith == found->beginsWith && rule.text.size() > found->text.size()))
            found = &rule;
    }
    return found;
}

QString key(const Line &line)
{
    // Bank, side and trimmed upper-case text, e.g. "237|D|TARIFA", so " tarifa " and "TARIFA" of
    // one bank and side count once.
    return QStringLiteral("%1|%2|%3").arg(line.banco).arg(line.tipo).arg(line.text.trimmed().toUpper());
}

double share(int part, int whole)
{
    // 0 for an empty whole instead of dividing by zero; 8 of 10 gives 80.0.
    return whole ? 100.0 * part / whole : 0.0;
}

// Whether one of the words of `a` is one of `b`'s, whole or cut short.
bool shareAWord(const QStringList &a, const QStringList &b)
{
    // A prefix counts only from three characters: "TAR" matches "TARIFA", "TA" does not. Shorter
    // words match only when equal.
    const auto cut = [](const QString &part, const QString &whole) {
        return part.size() >= 3 && whole.startsWith(part);
    };
    for (const QString &x : a) {
        for (const QString &y : b) {
            if (cut(x, y) || cut(y, x) || x == y)
                return true;
        }
    }
    return false;
}

struct Quality
{
    // All counts are of distinct red texts. The first group covers texts some rule answers for
    // their side, and the last group those no rule does.
    int withAnswer = 0, firstRight = 0, amongThree = 0, wrongFirst = 0;
    int reachable = 0, reachedFirst = 0; // a rule with the right history shares a word with the text
    int withoutAnswer = 0, noSuggestion = 0;
};

Quality measure(const Corpus &corpus, bool verbose)
{
    // Built once from the company rules plus rules derived from the chart's descriptions, so every
    // text is judged against the same set.
    const import::HistorySuggester suggester(corpus.rules + import::descriptionRules(corpus.chart, corpus.rules));
    Quality q;
    QSet<QString> seen;
    for (const Line &line : corpus.lines) {
        // Texts a company rule already maps are left out, whatever history that rule gives, and so
        // are repeats of a key.
        if (mappingRule(corpus.rules, line) || seen.contains(key(line)))
            continue;
        seen.insert(key(line));
        // Answerable when some rule gives the wanted history for this side. Otherwise the right
        // outcome is no suggestion at all.
        const bool answerable = std::any_of(corpus.rules.cbegin(), corpus.rules.cend(), [&](const auto &rule) {
            return historyFor(rule, line.tipo) == line.history;
        });
        const QList<import::HistorySuggestion> found = suggester.suggest(line.banco, line.text, line.tipo);
        if (verbose) {
            QString got;
            for (const import::HistorySuggestion &s : found)
                got +=
                    QStringLiteral(" %1 %2 (%3)")
                        .arg(s.history.toString(), QString::number(s.confidence, 'f', 2), suggester.rule(s.rule).text);
            std::printf("%s %lld %c %-40s want %s%s:%s\n", answerable ? "A" : "-", static_cast<long long>(line.banco),
                        line.tipo.toLatin1(), qPrintable(line.text.simplified()), qPrintable(line.history),
                        found.value(0).history.toString() == line.history ? "" : " MISS", qPrintable(got));
        }
        if (!answerable) {
            ++q.withoutAnswer;
            q.noSuggestion += found.isEmpty() ? 1 : 0;
            continue;
        }
        ++q.withAnswer;
        const QStringList words = import::bankTextWords(line.text);
        const bool reachable = std::any_of(corpus.rules.cbegin(), corpus.rules.cend(), [&](const auto &rule) {
            return historyFor(rule, line.tipo) == line.history && shareAWord(words, import::bankTextWords(rule.text));
        });
        q.reachable += reachable ? 1 : 0;
        if (reachable && !found.isEmpty() && found.first().history.toString() == line.history)
            ++q.reachedFirst;
        // An answerable text with no suggestion counts as neither right nor wrong, so firstRight +
        // wrongFirst can fall short of withAnswer.
        if (found.isEmpty())
            continue;
        if (found.first().history.toString() == line.history)
            ++q.firstRight;
        else
            ++q.wrongFirst;
        // Counts a match at any position of the returned list; the bool adds as 0 or 1.
        q.amongThree += std::any_of(found.cbegin(), found.cend(), [&](const import::HistorySuggestion &s) {
            return s.history.toString() == line.history;
        });
    }
    return q;
}

// The samples' reviews one file after another, the clerk correcting each red
// text once per file and remembering it: before, as an equal-text rule and
// typing every history; after, taking a right first suggestion with one key
// and remembering the family's beginning as a begins-with rule.
struct Labour
{
    int redLines = 0, typed = 0, taken = 0, coveredByFamily = 0, misMapped = 0;
};

Labour review(const Corpus &corpus, bool withSuggestions)
{
    // A working copy: rules remembered in one file stay for the files after it.
    QList<import::SuggestionRule> rules = corpus.rules;
    Labour labour;
    QStringList files;
    // Files in their order of first appearance in the corpus.
    for (const Line &line : corpus.lines) {
        if (!files.contains(line.file))
            files << line.file;
    }
    for (const QString &file : std::as_const(files)) {
        QList<Line> red;
        for (const Line &line : corpus.lines) {
            if (line.file != file)
                continue;
            // Lines mapped to the wrong history count as misMapped and are not red. Unmapped lines
            // are the file's red lines.
            const import::SuggestionRule *rule = mappingRule(rules, line);
            if (!rule)
                red << line;
            else if (historyFor(*rule, line.tipo) != line.history)
                ++labour.misMapped; // a family rule gave another history: the clerk retypes it
        }
        labour.redLines += static_cast<int>(red.size());
        QStringList redTexts;
        for (const Line &line : std::as_const(red))
            redTexts << line.text;
        // Rebuilt per file from the rules so far, so corrections feed suggestions in later files
        // only, not within the file being reviewed.
        const import::HistorySuggester suggester(rules + import::descriptionRules(corpus.chart, rules));
        QSet<QString> corrected;
        for (const Line &line : std::as_const(red)) {
            if (corrected.contains(key(line)))
                continue;
            // A rule remembered earlier in this file may now cover the line. With the right
            // history it is covered; with a wrong one the line is still corrected.
            const import::SuggestionRule *now = mappingRule(rules, line);
            if (now && historyFor(*now, line.tipo) == line.history) {
                ++labour.coveredByFamily;
                continue;
            }
            corrected.insert(key(line));
            const QList<import::HistorySuggestion> found = withSuggestions
                                                               ? suggester.suggest(line.banco, line.text, line.tipo)
                                                               : QList<import::HistorySuggestion>{};
            if (!found.isEmpty() && found.first().history.toString() == line.history)
                ++labour.taken;
            else
                ++labour.typed;
            import::SuggestionRule remembered;
            remembered.banco = line.banco;
            if (withSuggestions) {
                QStringList others = redTexts;
                others.removeAll(line.text);
                // The remembered text is the family prefix shared with the file's other red texts.
                // It is a begins-with rule only when that prefix differs from the whole trimmed,
                // upper-case text.
                remembered.text = import::familyPrefix(line.text, others);
                remembered.beginsWith = remembered.text != line.text.trimmed().toUpper();
            } else {
                remembered.text = line.text.trimmed().toUpper();
            }
            (line.tipo == u'D' ? remembered.debitHistory : remembered.creditHistory) = line.history;
            // Prepended, so on a tie in mappingRule the newest rule wins.
            rules.prepend(remembered);
        }
    }
    return labour;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument, the path is the ORVIK_SUGGESTION_CORPUS value fixed at build time.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ORVIK_SUGGESTION_CORPUS);
    const std::optional<Corpus> corpus = readCorpus(path);
    if (!corpus || corpus->lines.isEmpty()) {
        std::fprintf(stderr, "Não foi possível ler o corpus %s\n", qPrintable(path));
        return 1;
    }
    // Only whether the variable is set matters; its value is ignored.
    const bool verbose = qEnvironmentVariableIsSet("ORVIK_BENCH_VERBOSE");
    const Quality q = measure(*corpus, verbose);
    std::printf("%lld texts, %lld rules; distinct red texts: %d with a right answer among the rules, %d without\n",
                static_cast<long long>(corpus->lines.size()), static_cast<long long>(corpus->rules.size()),
                q.withAnswer, q.withoutAnswer);
    std::printf("first suggestion right      %5.1f%%  (%d of %d; goal: 80%%)\n", share(q.firstRight, q.withAnswer),
                q.firstRight, q.withAnswer);
    std::printf("right one among the three   %5.1f%%  (%d of %d)\n", share(q.amongThree, q.withAnswer), q.amongThree,
                q.withAnswer);
    std::printf("first suggestion wrong      %5.1f%%  (%d of %d)\n", share(q.wrongFirst, q.withAnswer), q.wrongFirst,
                q.withAnswer);
    std::printf("  of the texts sharing a word with a rule of the right history: %5.1f%% (%d of %d)\n",
                share(q.reachedFirst, q.reachable), q.reachedFirst, q.reachable);
    std::printf("no answer, no suggestion    %5.1f%%  (%d of %d; goal: 90%%)\n", share(q.noSuggestion, q.withoutAnswer),
                q.noSuggestion, q.withoutAnswer);

    // Both runs start from the corpus rules alone, so the two labour counts compare like for like.
    const Labour before = review(*corpus, false);
    const Labour after = review(*corpus, true);
    std::printf("\nThe samples' reviews in file order, each red text corrected once per file and remembered:\n");
    std::printf("  before: %d red lines, %d histories typed\n", before.redLines, before.typed);
    std::printf("  after:  %d red lines, %d histories typed, %d first suggestions taken, %d texts covered by a family "
                "rule of the same file, %d lines a family rule mapped wrongly\n",
                after.redLines, after.typed, after.taken, after.coveredByFamily, after.misMapped);
    return 0;
}
