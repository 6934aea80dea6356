// Suggestions for bank texts without a correspondence: the words that say
// what a line is decide, the varying rest (names, numbers, dates) does not,
// and a line nothing resembles gets no suggestion at all.
#include "import/HistorySuggestions.h"

#include <QTest>

using namespace import;

namespace {

// A small bank's worth of rules: histories 1xx are credits, 2xx debits.
QList<SuggestionRule> rules()
{
    // A zero credit or debit leaves that history unset, so the rule serves only the other side.
    // descriptionSides reads this through isValid().
    const auto rule = [](qint64 banco, const char *text, bool beginsWith, int credit, int debit) {
        SuggestionRule r;
        r.banco = banco;
        r.text = QString::fromUtf8(text);
        r.beginsWith = beginsWith;
        if (credit)
            r.creditHistory = credit;
        if (debit)
            r.debitHistory = debit;
        return r;
    };
    // Every rule is for bank 341 except the deposit rule for bank 237. Four of them (tariff, card
    // purchase, TED, boleto payment) are marked beginsWith.
    return {
        rule(341, "PIX RECEBIDO JOAO DA SILVA", false, 101, 0),
        rule(341, "PIX ENVIADO MERCADO CENTRAL", false, 0, 201),
        rule(341, "TARIFA PACOTE SERVICOS", true, 0, 202),
        rule(341, "COMPRA COM CARTAO", true, 0, 203),
        rule(341, "RENDIMENTO APLICACAO AUTOMATICA", false, 102, 0),
        rule(341, "SAQUE NO TERMINAL", false, 0, 204),
        rule(341, "TED RECEBIDA", true, 103, 0),
        rule(237, "DEP DINHEIRO AG", false, 104, 0),
        rule(341, "PAGAMENTO BOLETO", true, 0, 205),
        rule(341, "PAGTO CONTA TELEFONE", false, 0, 206),
        rule(341, "PAGTO REALVISA", false, 0, 207),
        rule(341, "LIQ COBRANCA SIMPLES", false, 105, 0),
        rule(341, "REDE MASTER", false, 106, 0),
        rule(341, "RDCARDVS 0456", false, 107, 0),
    };
}

// The company's chart: descriptions of histories the rules use, and of two
// no rule uses.
QHash<qint64, QString> chart()
{
    // Histories 108 and 208 are used by no rule. The others here are each used by one rule.
    return {
        {101, QStringLiteral("PIX recebido")},
        {203, QStringLiteral("Compra com cartão de débito")},
        {207, QStringLiteral("Fatura de cartão de crédito")},
        {105, QStringLiteral("Recebimento de cliente")},
        {106, QStringLiteral("Recebimento de vendas com cartão")},
        {108, QStringLiteral("Estorno de lançamento")},
        {208, QStringLiteral("Empréstimo e parcelas")},
    };
}

QList<SuggestionRule> rulesAndChart()
{
    // descriptionRules receives the bank rules so it can learn which side each history is used on.
    // Its weak rules are appended after the bank's own.
    const QList<SuggestionRule> bankRules = rules();
    return bankRules + descriptionRules(chart(), bankRules);
}

} // namespace

class TestHistorySuggestions : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // Words come back in upper case with accents removed, split at spaces, dots and slashes.
        QTest::addRow("accents, case, punctuation")
            << "Pagto. Serviços/água" << QStringList{"PAGTO", "SERVICOS", "AGUA"};
        // Every token holding a digit is dropped: "637.0001", "26/03" and "DOC123".
        QTest::addRow("numbers, dates and documents dropped")
            << "TED 637.0001 26/03 DOC123 FULANO" << QStringList{"TED", "FULANO"};
        // "P/", "DE" and the month "MAR" are dropped.
        QTest::addRow("joining words and months dropped")
            << "TRANSF P/ CONTA DE TERCEIRO MAR" << QStringList{"TRANSF", "CONTA", "TERCEIRO"};
        // Only numbers and punctuation leave an empty list.
        QTest::addRow("nothing left") << "123 - 45/67" << QStringList{};
    }
    void words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(bankTextWords(text), words);
    }

    void firstSuggestion_data()
    {
        QTest::addColumn<qint64>("banco");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("history"); // 0: no suggestion at all

        // The payer's name differs, but the words PIX RECEBIDO match, giving 101.
        QTest::addRow("another payer of the same kind") << qint64(341) << "PIX RECEBIDO MARIA SOUZA"
                                                        << "C" << 101;
        QTest::addRow("another payee") << qint64(341) << "PIX ENVIADO FARMACIA BOA VISTA"
                                       << "D" << 201;
        // "CART" is accepted as a shortened "CARTAO", and the date is ignored.
        QTest::addRow("text cut short by the bank") << qint64(341) << "COMPRA COM CART 12/03"
                                                    << "D" << 203;
        // "MAR/26" is dropped as a month and a number.
        QTest::addRow("tariff with a month in it") << qint64(341) << "TARIFA PACOTE SERVICOS MAR/26"
                                                   << "D" << 202;
        QTest::addRow("telephone bill with its month") << qint64(341) << "PAGTO CONTA TELEFONE DEZ"
                                                       << "D" << 206;
        QTest::addRow("accents and lower case") << qint64(341) << "Rendimento Aplicação Automática"
                                                << "C" << 102;
        // Bank 104 has no rule of its own. The expected 104 comes from bank 237's rule.
        QTest::addRow("another bank's wording") << qint64(104) << "DEP DINHEIRO AG 0001"
                                                << "C" << 104;
        // The same word as each bank abbreviates it.
        QTest::addRow("PGTO for PAGTO") << qint64(341) << "PGTO CONTA TELEFONE 0312"
                                        << "D" << 206;
        // "PAGTO" is matched against the "PAGAMENTO BOLETO" rule, giving 205.
        QTest::addRow("PAGTO for PAGAMENTO") << qint64(341) << "PAGTO BOLETO 123456"
                                             << "D" << 205;
        // "DEPOSITO" is matched against the rule's "DEP", giving 104.
        QTest::addRow("DEPOSITO for DEP") << qint64(237) << "DEPOSITO DINHEIRO AG 0001"
                                          << "C" << 104;
        // DOC counts as the rule's TED, giving the TED credit history 103.
        QTest::addRow("DOC as the interbank transfer") << qint64(341) << "DOC RECEBIDA 033.0001 BANCO"
                                                       << "C" << 103;
        // The only close rule is credit-only, so a 'D' line gets nothing.
        QTest::addRow("debit line never gets a credit history") << qint64(341) << "PIX RECEBIDO DEVOLVIDO"
                                                                << "D" << 0;
        QTest::addRow("nothing alike") << qint64(341) << "ESTORNO JUROS CHEQUE ESPECIAL"
                                       << "D" << 0;
        // Only PIX is shared with the PIX rules, and that alone must not produce a suggestion.
        QTest::addRow("one shared common word is not enough") << qint64(341) << "PIX AGENDADO CANCELADO"
                                                              << "D" << 0;
        // No words remain, so nothing can match.
        QTest::addRow("only numbers") << qint64(341) << "000123 26/03"
                                      << "C" << 0;
        // A long word with the same beginning, another ending.
        QTest::addRow("same stem") << qint64(341) << "RDCARDMC 0789"
                                   << "C" << 107;
        // The chart's descriptions as weak rules.
        QTest::addRow("description holding the line's first word") << qint64(341) << "FATURA ELO 0326"
                                                                   << "D" << 207;
        // FATURA opens the description of 207, and 207 is offered on the debit side because PAGTO
        // REALVISA uses it for debits.
        QTest::addRow("description holding only the first word") << qint64(341) << "FATURA MASTER BLACK"
                                                                 << "D" << 207;
        // RECEBIMENTO opens the descriptions of both 105 and 106, so neither is suggested.
        QTest::addRow("a first word two descriptions share") << qint64(341) << "RECEBIMENTO DIVERSOS"
                                                             << "C" << 0;
        // DEBITO appears in the description of 203, yet the row expects no suggestion.
        QTest::addRow("the line's type word matches nothing") << qint64(341) << "DEBITO AVULSO XPTO"
                                                              << "D" << 0;
        // History 108 is used by no rule, so its description is offered on neither side.
        QTest::addRow("description of a history no rule uses") << qint64(341) << "ESTORNO LANCAMENTO"
                                                               << "C" << 0;
        QTest::addRow("description of a history no rule uses, debit") << qint64(341) << "EMPRESTIMO PARCELAS"
                                                                      << "D" << 0;
    }
    void firstSuggestion()
    {
        QFETCH(qint64, banco);
        QFETCH(QString, text);
        QFETCH(QString, tipo);
        QFETCH(int, history);
        // Each row builds a suggester from the bank rules followed by the chart's description
        // rules.
        const HistorySuggester suggester(rulesAndChart());
        // tipo holds "C" or "D", and only its first character is passed.
        const QList<HistorySuggestion> found = suggester.suggest(banco, text, tipo.at(0));
        if (history == 0) {
            // When the row expects nothing, the message shows what was suggested. value(0) gives a
            // default only if the list is empty, which then passes anyway.
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("suggested %1 (%2)")
                                                     .arg(found.value(0).history.toString())
                                                     .arg(found.value(0).confidence)));
            return;
        }
        QVERIFY2(!found.isEmpty(), "no suggestion");
        QCOMPARE(found.first().history.toInt(), history);
        // The first suggestion must lie between kThreshold and 1.0, and the loop below checks the
        // list is sorted by falling confidence.
        QVERIFY(found.first().confidence >= HistorySuggester::kThreshold);
        QVERIFY(found.first().confidence <= 1.0);
        for (qsizetype i = 1; i < found.size(); ++i)
            QVERIFY(found.at(i - 1).confidence >= found.at(i).confidence);
    }

    // A description is offered on the sides the company's rules use its
    // history on, and on none for a history no rule uses.
    void descriptionSides()
    {
        QHash<QString, QString> sides;
        for (const SuggestionRule &r : descriptionRules(chart(), rules())) {
            // Every description rule has bank 0 and is flagged as a description.
            QVERIFY(r.description && r.banco == 0);
            sides.insert(r.text, QString(r.creditHistory.isValid() ? "C" : "") + (r.debitHistory.isValid() ? "D" : ""));
        }
        // One rule per chart entry, including the two histories no rule uses.
        QCOMPARE(sides.size(), chart().size());
        QCOMPARE(sides.value("PIX recebido"), "C");
        QCOMPARE(sides.value("Compra com cartão de débito"), "D");
        QCOMPARE(sides.value("Estorno de lançamento"), "");
        QCOMPARE(sides.value("Empréstimo e parcelas"), "");
    }

    void atMostThreeOnePerHistory()
    {
        QList<SuggestionRule> many;
        // Six rules, A to F, with histories 100, 101, 102, 103, 100 and 101.
        for (int i = 0; i < 6; ++i) {
            SuggestionRule r;
            r.banco = 341;
            r.text = QStringLiteral("PIX RECEBIDO CLIENTE %1").arg(QChar(u'A' + i));
            r.creditHistory = 100 + i % 4; // two rules share each of 100 and 101
            many << r;
        }
        // The line differs from every rule only in its last word, so all six rules resemble it.
        const QList<HistorySuggestion> found =
            HistorySuggester(many).suggest(341, QStringLiteral("PIX RECEBIDO CLIENTE Z"), u'C');
        // Capped at three results, and the set below proves the three histories are distinct.
        QCOMPARE(found.size(), 3);
        QSet<int> histories;
        for (const HistorySuggestion &s : found)
            histories.insert(s.history.toInt());
        QCOMPARE(histories.size(), 3);
        // Two rules agreeing on a history outrank one alone.
        QVERIFY(histories.contains(100) && histories.contains(101));
    }
};

// Runs the suite without a GUI application. The moc include supplies the Q_OBJECT code for the
// class declared in this file.
QTEST_GUILESS_MAIN(TestHistorySuggestions)
#include "tst_historysuggestions.moc"
