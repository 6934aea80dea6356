// Suggestions for the unmapped lines of a large review: 10,000 lines of
// varied texts against 5,000 correspondences, as the review asks for them
// once it has painted.
#include "BenchSupport.h"
#include "import/HistorySuggestions.h"

#include <QCoreApplication>
#include <QHash>
#include <QRandomGenerator>
#include <cstdio>

namespace {

// The first word of every generated text; the chart in main also takes its descriptions from this
// list, indexed by history number modulo its size.
const char *const kKinds[] = {
    "PIX RECEBIDO", "PIX ENVIADO",      "TED RECEBIDA", "TED ENVIADA",      "PAGTO BOLETO",      "COMPRA CARTAO",
    "TARIFA",       "DEP DINHEIRO",     "SAQUE",        "RENDIMENTO APLIC", "DEBITO AUTOMATICO", "TRANSF ENTRE CONTAS",
    "ESTORNO",      "CHEQUE COMPENSADO"};
const char *const kNames[] = {"JOAO",     "MARIA",    "SILVA",   "SOUZA",    "MERCADO", "FARMACIA", "POSTO",
                              "ENERGIA",  "TELEFONE", "ALUGUEL", "CENTRAL",  "NORTE",   "SUL",      "COMERCIO",
                              "SERVICOS", "LTDA",     "EIRELI",  "OLIVEIRA", "SANTOS",  "PEREIRA",  "LIMA"};

// Builds one text as a kind, then the given number of names, then a number below 100000; with
// words = 2 this gives something like "TARIFA SILVA LTDA 4821".
QString text(QRandomGenerator &random, int words)
{
    QString t = QString::fromLatin1(kKinds[random.bounded(int(std::size(kKinds)))]);
    for (int i = 0; i < words; ++i)
        t += u' ' + QString::fromLatin1(kNames[random.bounded(int(std::size(kNames)))]);
    t += QStringLiteral(" %1").arg(random.bounded(100000));
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // toInt gives 0 for an argument that is not a number, so such an argument yields zero lines or
    // zero rules.
    const int lines = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 10000;
    const int ruleCount = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5000;
    // A fixed seed, so every run builds the same rules and texts and timings can be compared
    // between runs.
    QRandomGenerator random(20261218);
    QList<import::SuggestionRule> rules;
    for (int r = 0; r < ruleCount; ++r) {
        import::SuggestionRule rule;
        // Banks cycle through 341, 342 and 343, while suggest below is only ever asked about bank
        // 341.
        rule.banco = 341 + r % 3;
        rule.text = text(random, 1 + r % 3);
        rule.beginsWith = r % 4 == 0;
        // Credit histories fall in 100..196 and debit histories in 200..288, both inside the
        // chart's range of 100..288.
        rule.creditHistory = 100 + r % 97;
        rule.debitHistory = 200 + r % 89;
        rules << rule;
    }
    // The chart: a description for each history, read as weak rules.
    QHash<qint64, QString> chart;
    for (qint64 h = 100; h < 289; ++h)
        chart.insert(h, QString::fromLatin1(kKinds[h % qint64(std::size(kKinds))]).toLower());
    // The description rules are appended to the text rules, so the suggester built below indexes
    // both together.
    rules += import::descriptionRules(chart, rules);
    QStringList texts;
    for (int l = 0; l < lines; ++l)
        texts << text(random, 2 + l % 3);

    qsizetype suggested = 0;
    // Only construction is timed here; each suggester built in the lambda is thrown away.
    const double buildMs = bench::medianMs(5, {}, [&] { import::HistorySuggester s(rules); });
    const import::HistorySuggester suggester(rules);
    const double suggestMs = bench::medianMs(5, {}, [&] {
        // Reset on each of the five runs, so the count printed afterwards is that of a single
        // pass.
        suggested = 0;
        for (int l = 0; l < lines; ++l)
            suggested += suggester.suggest(341, texts.at(l), l % 2 ? u'C' : u'D').isEmpty() ? 0 : 1;
    });
    std::printf("%d rules, %d lines; median of 5 runs\n", ruleCount, lines);
    std::printf("index the rules   %8.1f ms\n", buildMs);
    std::printf("suggest all lines %8.1f ms  (%lld lines with a suggestion; goal: under 1000 ms)\n", suggestMs,
                static_cast<long long>(suggested));
    return 0;
}
