// Suggestions from the company's own correspondences: the rules read from
// the database (those in use, with how often the company chose their
// histories), and the staged texts without a history, each with the rules
// closest to it; a text a rule maps is not among them.

#include "PipelineTestSupport.h"
#include "import/HistorySuggestionsDb.h"
#include "import/RememberedCorrection.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

namespace {

// Eight lines of bank 237 on one day, each with its own document number. The text "PIX RECEBIDO
// MARIA SOUZA" appears twice, so the unmapped list counts 2 lines for it. Seven texts are
// distinct, and the test expects six of them unmapped once "TARIFA BANCARIA" is left out.
QByteArray sampleFile()
{
    // Fixes every line to kDay1 and turns the Latin-1 literals into QString, so each entry below
    // reads as value in cents, type, text and document.
    const auto line = [](Cents valor, char tipo, const char *text, const char *doc) {
        return cnabLine(kDay1, valor, tipo, QString::fromLatin1(text), QString::fromLatin1(doc));
    };
    return cnabFile(Cnab::Bank237,
                    {line(1000, 'C', "PIX RECEBIDO MARIA SOUZA", "1"), line(1100, 'C', "PIX RECEBIDO MARIA SOUZA", "2"),
                     line(1200, 'D', "PIX ENVIADO FARMACIA", "3"), line(1300, 'D', "TARIFA BANCARIA", "4"),
                     line(1400, 'C', "DEBITO AUTOMATICO LUZ", "5"), line(1500, 'D', "ZZQX WKLM", "6"),
                     line(1600, 'C', "TED RECEBIDA JOAO", "7"), line(1700, 'C', "SERVICO XYZ ABC", "8")});
}

// Linear search for the first rule whose bank and text are both exactly equal; the text comparison
// is case-sensitive. The pointer returned points into the list, so it stays valid only while that
// list lives. Returns nullptr when no rule matches.
const SuggestionRule *findRule(const QList<SuggestionRule> &rules, qint64 banco, const QString &text)
{
    for (const SuggestionRule &r : rules) {
        if (r.banco == banco && r.text == text)
            return &r;
    }
    return nullptr;
}

} // namespace

class TestHistorySuggestionsDb : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so each row gets a fresh
    // demo database. Each row remembers the same correspondence again, and without a fresh
    // database that would pile up. The connection is taken only after the macro has checked the
    // database.
    void init()
    {
        db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db_);
        conn_ = db_->connection();
    }
    // Drops the database after each row; conn_ is reassigned by the next init before it is used
    // again.
    void cleanup() { db_.reset(); }

    void rulesInUseWithTheCompanysChoices()
    {
        // Remembering SERVICO XYZ as PIX RECEBIDO for bank 237 creates the pair whose choice
        // counts are checked below.
        const ImportOutcome remembered =
            rememberCorrespondences(conn_, {{237, QStringLiteral("SERVICO XYZ"), QStringLiteral("PIX RECEBIDO")}});
        QVERIFY2(remembered.ok(), qPrintable(remembered.text));
        // The rules are read after the remember call, so the new rule and the count it adds are
        // both in the list.
        const QList<SuggestionRule> rules = readSuggestionRules(conn_);
        // Switched off: never suggested. In use by default (null): suggested.
        QVERIFY(!findRule(rules, 1, QStringLiteral("TARIFA")));
        // A bank 1 rule that gives only a credit history: 4 for credit, no valid debit history.
        const SuggestionRule *deposit = findRule(rules, 1, QStringLiteral("DEPOSITO DINHEIRO"));
        QVERIFY(deposit);
        QCOMPARE(deposit->creditHistory.toLongLong(), 4);
        QVERIFY(!deposit->debitHistory.isValid());
        // A begins-with rule of bank 237 giving debit history 5; the null check is in the same
        // QVERIFY as the flag.
        const SuggestionRule *cheque = findRule(rules, 237, QStringLiteral("CHEQUE"));
        QVERIFY(cheque && cheque->beginsWith);
        QCOMPARE(cheque->debitHistory.toLongLong(), 5);
        // The remembered rule and the one it copied count each other as a choice.
        const SuggestionRule *pix = findRule(rules, 237, QStringLiteral("PIX RECEBIDO"));
        const SuggestionRule *servico = findRule(rules, 237, QStringLiteral("SERVICO XYZ"));
        QVERIFY(pix && servico);
        QCOMPARE(pix->chosen, 1);
        QCOMPARE(servico->chosen, 1);
        // A rule nobody chose still appears, with a count of 0.
        QCOMPARE(findRule(rules, 341, QStringLiteral("PIX TRANSF"))->chosen, 0);
    }

    void unmappedLinesAndTheirSuggestions_data()
    {
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("lines");
        // The history of the first suggestion; 0 means no suggestion is expected, and then
        // ruleText is empty.
        QTest::addColumn<int>("history"); // first suggestion, 0: none
        QTest::addColumn<QString>("ruleText");

        QTest::addRow("another payer, two lines") << "PIX RECEBIDO MARIA SOUZA"
                                                  << "C" << 2 << 2 << "PIX RECEBIDO";
        QTest::addRow("another payee") << "PIX ENVIADO FARMACIA"
                                       << "D" << 1 << 3 << "PIX ENVIADO";
        QTest::addRow("the bank's equal rule") << "TED RECEBIDA JOAO"
                                               << "C" << 1 << 10 << "TED RECEBIDA";
        // SERVICO XYZ ABC comes closest to the remembered SERVICO XYZ, which maps to history 2
        // (PIX RECEBIDO's), so the remembered rule is suggested.
        QTest::addRow("a remembered correction") << "SERVICO XYZ ABC"
                                                 << "C" << 1 << 2 << "SERVICO XYZ";
        // The text is listed because no credit history is mapped for it, yet it gets no
        // suggestion.
        QTest::addRow("mapped, but without a credit history") << "DEBITO AUTOMATICO LUZ"
                                                              << "C" << 1 << 0 << "";
        QTest::addRow("nothing alike") << "ZZQX WKLM"
                                       << "D" << 1 << 0 << "";
    }
    void unmappedLinesAndTheirSuggestions()
    {
        QFETCH(QString, historico);
        QFETCH(QString, tipo);
        QFETCH(int, lines);
        QFETCH(int, history);
        QFETCH(QString, ruleText);
        // The database is fresh for each row, so the remembered correspondence has to be written
        // again here.
        QVERIFY(rememberCorrespondences(conn_, {{237, QStringLiteral("SERVICO XYZ"), QStringLiteral("PIX RECEBIDO")}})
                    .ok());
        // The import must stop at InReview. That leaves the sample's lines staged rather than
        // committed, and the staged texts are what unmappedHistorySuggestions reads.
        ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
        s.setFilePath(writeFile(dir_, QStringLiteral("extrato.ret"), sampleFile()));
        const ImportOutcome imported = s.importFile();
        QVERIFY2(s.state() == ImportSession::State::InReview, qPrintable(imported.text));

        const QList<UnmappedHistory> unmapped = unmappedHistorySuggestions(conn_);
        QStringList texts;
        // The texts are collected in list order, so an index into texts is also an index into
        // unmapped.
        for (const UnmappedHistory &u : unmapped)
            texts << u.historico;
        // Mapped with a history for its type: not there.
        QVERIFY(!texts.contains(QStringLiteral("TARIFA BANCARIA")));
        // 7 distinct texts in the sample minus TARIFA BANCARIA, which is mapped, gives 6.
        QCOMPARE(texts.size(), 6);
        const qsizetype at = texts.indexOf(historico);
        QVERIFY2(at >= 0, qPrintable(texts.join(u',')));
        const UnmappedHistory &u = unmapped.at(at);
        QCOMPARE(u.banco, 237);
        // The tipo column is stored as a string; only its first character is compared with the
        // row's type.
        QCOMPARE(u.tipo, tipo.at(0));
        QCOMPARE(u.lines, qsizetype(lines));
        if (history == 0) {
            // On failure this prints the first suggestion's text. value(0) returns an empty
            // default when the list is empty.
            QVERIFY2(u.suggestions.isEmpty(), qPrintable(u.suggestions.value(0).historicoCorrespondente));
            return;
        }
        QVERIFY(!u.suggestions.isEmpty());
        QCOMPARE(u.suggestions.first().codigoHistoricoBancario, history);
        QCOMPARE(u.suggestions.first().historicoCorrespondente, ruleText);
        QCOMPARE(u.suggestions.first().banco, 237);
        // The first suggestion must reach the suggester's threshold, not just exist.
        QVERIFY(u.suggestions.first().confidence >= HistorySuggester::kThreshold);
    }

    // What the review offers a line: the history with its description, and
    // the text of the line's own bank that maps to it; a history no rule of
    // the line's bank gives is left out, since a correction could not reach it.
    void reviewLineSuggestions_data()
    {
        QTest::addColumn<qint64>("banco");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("history"); // first suggestion, 0: none
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("correction");
        QTest::addColumn<bool>("fromDescription");

        QTest::addRow("the bank's own rule") << qint64(237) << "PIX RECEBIDO MARIA SOUZA"
                                             << "C" << 2 << "PIX RECEBIDO"
                                             << "PIX RECEBIDO" << false;
        // A bank 341 line reaches history 2 through another bank's rule. The correction offered is
        // bank 341's own text for that history, PIX TRANSF.
        QTest::addRow("another bank's rule, this bank's text") << qint64(341) << "CREDITO PIX JOAO"
                                                               << "C" << 2 << "PIX RECEBIDO"
                                                               << "PIX TRANSF" << false;
        // Bank 748 has no rule for the history the matcher finds, so nothing is offered.
        QTest::addRow("no rule of this bank for the history") << qint64(748) << "RENDIMENTO APLICACAO AUT"
                                                              << "C" << 0 << ""
                                                              << "" << false;
        // No rule's text is close; the history's description names the line.
        QTest::addRow("the history's description, this bank's text") << qint64(341) << "BOLETO LUZ 0326"
                                                                     << "D" << 9 << "PAGAMENTO DE BOLETO"
                                                                     << "SISPAG" << true;
    }
    void reviewLineSuggestions()
    {
        QFETCH(qint64, banco);
        QFETCH(QString, historico);
        QFETCH(QString, tipo);
        QFETCH(int, history);
        QFETCH(QString, descricao);
        QFETCH(QString, correction);
        QFETCH(bool, fromDescription);
        // The suggestions are built over the same connection, so they see the demo rules as
        // loaded.
        const ReviewSuggestions suggestions(conn_);
        const QList<LineSuggestion> found = suggestions.forLine(banco, historico, tipo.at(0));
        // When nothing is expected, the raw suggester must still find a match. That shows the
        // empty result comes from filtering by the line's bank, not from a failed match.
        if (history == 0) {
            // The matcher finds one, but only in other banks' rules.
            QVERIFY(!suggestions.suggester().suggest(banco, historico, tipo.at(0)).isEmpty());
            // On failure this prints the correction that was offered when none was expected.
            QVERIFY2(found.isEmpty(), qPrintable(found.value(0).correction));
            return;
        }
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().codigoHistoricoBancario, history);
        QCOMPARE(found.first().descricao, descricao);
        QCOMPARE(found.first().correction, correction);
        // fromDescription says whether the match came from the history's description rather than a
        // rule's text.
        QCOMPARE(found.first().fromDescription, fromDescription);
        QVERIFY(found.first().confidence >= HistorySuggester::kThreshold);
    }

private:
    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestHistorySuggestionsDb)
#include "tst_historysuggestionsdb.moc"
