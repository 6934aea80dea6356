/*
 * Turns the company's correspondences and bank history descriptions into the rules a
 * HistorySuggester weighs, and turns its suggestions into the records the review and the
 * unmapped-text listing show. readSuggestionRules feeds the suggester, and readHistoryDescriptions
 * supplies both the weak description rules and the text shown beside each suggested code.
 * unmappedHistorySuggestions groups the staged lines that have no history for their type and asks
 * the suggester about each group. ReviewSuggestions reads rules and descriptions once in its
 * constructor, then answers line by line through forLine, which keeps only suggestions that can be
 * written as a text of the line's own bank.
 */
#include "import/HistorySuggestionsDb.h"

#include "import/StagingChecks.h"
#include "platform/data/SqlRows.h"

namespace import {

// ESCOLHIDA counts the other rows of the same bank whose credit and debit histories both equal
// this row's, with COALESCE to -1 making a null match a null: if three other rows of its bank
// share both histories, a rule gets chosen = 3. Only rows with a non-empty text, at least one
// history and ATUALIZA_EXTRATO null or 1 are read, ordered by id so the suggester's rule indexes
// follow that order.
QList<SuggestionRule> readSuggestionRules(const data::Connection &conn)
{
    data::Cursor q(
        conn, QStringLiteral("SELECT hc.CODIGO_BANCO, hc.HISTORICO_CORRESPONDENTE, hc.FORMA_BUSCA_HIST_BANCARIO,\n"
                             "       hc.CODIGO_HISTORICO_BANCARIO, hc.CODIGO_HISTORICO_BANCARIO_DEB,\n"
                             "       (SELECT COUNT(*)\n"
                             "          FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO o\n"
                             "         WHERE o.CODIGO_BANCO = hc.CODIGO_BANCO\n"
                             "           AND o.ID_HISTORICO_CONCILIACAO <> hc.ID_HISTORICO_CONCILIACAO\n"
                             "           AND COALESCE(o.CODIGO_HISTORICO_BANCARIO, -1) =\n"
                             "               COALESCE(hc.CODIGO_HISTORICO_BANCARIO, -1)\n"
                             "           AND COALESCE(o.CODIGO_HISTORICO_BANCARIO_DEB, -1) =\n"
                             "               COALESCE(hc.CODIGO_HISTORICO_BANCARIO_DEB, -1)) ESCOLHIDA\n"
                             "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
                             " WHERE (hc.ATUALIZA_EXTRATO IS NULL OR hc.ATUALIZA_EXTRATO = 1)\n"
                             "   AND hc.HISTORICO_CORRESPONDENTE IS NOT NULL AND hc.HISTORICO_CORRESPONDENTE <> ''\n"
                             "   AND (hc.CODIGO_HISTORICO_BANCARIO IS NOT NULL\n"
                             "        OR hc.CODIGO_HISTORICO_BANCARIO_DEB IS NOT NULL)\n"
                             " ORDER BY hc.ID_HISTORICO_CONCILIACAO"));
    QList<SuggestionRule> rules;
    while (q.next()) {
        SuggestionRule r;
        // A null bank becomes 0, and a null count becomes 0 below.
        r.banco = q.integer(0).value_or(0);
        r.text = q.text(1);
        // Only the value 1 marks a beginning rule; null or any other value gives an equal-text
        // rule.
        r.beginsWith = q.integer(2).value_or(0) == 1;
        // A null history stays an invalid QVariant, so forLine can tell a missing side (isValid
        // false) apart from a real code.
        if (const std::optional<qint64> c = q.integer(3))
            r.creditHistory = *c;
        if (const std::optional<qint64> d = q.integer(4))
            r.debitHistory = *d;
        r.chosen = static_cast<int>(q.integer(5).value_or(0));
        rules.append(r);
    }
    // The description rules come from the rules just read and go after them, so indexes below
    // rules.size() are bank rules and the rest are descriptions.
    return rules + descriptionRules(readHistoryDescriptions(conn), rules);
}

QHash<qint64, QString> readHistoryDescriptions(const data::Connection &conn)
{
    data::Cursor q(conn,
                   QStringLiteral("SELECT CODIGO_HISTORICO_BANCARIO, DESCRICAO FROM ORVIK_FIN.HISTORICO_BANCARIO"));
    QHash<qint64, QString> descriptions;
    // A null code lands under key 0, and a repeated code keeps the last description read, because
    // insert replaces.
    while (q.next())
        descriptions.insert(q.integer(0).value_or(0), q.text(1));
    return descriptions;
}

QList<UnmappedHistory> unmappedHistorySuggestions(const data::Connection &conn)
{
    // Builds a suggester for this one call only; a caller that asks several times can pass its own
    // suggester to the other overload and avoid reading the rules again.
    return unmappedHistorySuggestions(conn, HistorySuggester(readSuggestionRules(conn)));
}

// Groups staged lines by bank, upper-cased text and type, and keeps only those that no
// correspondence matches through sql::ruleMatches with a history for the type: a 'D' line needs
// the debit history, and any other type needs the credit one.
QList<UnmappedHistory> unmappedHistorySuggestions(const data::Connection &conn, const HistorySuggester &suggester)
{
    // A rule maps a line only with a history for the line's type.
    data::Cursor q(conn, QStringLiteral("SELECT t.BANCO, UPPER(t.HISTORICO) HISTORICO, t.TIPO, COUNT(*) LINHAS\n"
                                        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t\n"
                                        " WHERE t.HISTORICO IS NOT NULL AND t.HISTORICO <> ''\n"
                                        "   AND NOT EXISTS (SELECT 1\n"
                                        "                     FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
                                        "                    WHERE ") +
                             sql::ruleMatches(QStringLiteral("t.BANCO"), QStringLiteral("UPPER(t.HISTORICO)")) +
                             QStringLiteral("\n                      AND CASE t.TIPO WHEN 'D' THEN "
                                            "hc.CODIGO_HISTORICO_BANCARIO_DEB\n"
                                            "                          ELSE hc.CODIGO_HISTORICO_BANCARIO END "
                                            "IS NOT NULL)\n"
                                            " GROUP BY t.BANCO, UPPER(t.HISTORICO), t.TIPO\n"
                                            " ORDER BY 2, 1, 3"));
    QList<UnmappedHistory> out;
    while (q.next()) {
        UnmappedHistory u;
        u.banco = q.integer(0).value_or(0);
        u.historico = q.text(1);
        const QString tipo = q.text(2);
        // An empty type is treated as credit, in line with the query's ELSE branch, which checks
        // the credit history for anything but 'D'.
        u.tipo = tipo.isEmpty() ? QChar(u'C') : tipo.at(0);
        u.lines = q.integer(3).value_or(0);
        // suggest's default of three bounds the suggestions per text.
        for (const HistorySuggestion &s : suggester.suggest(u.banco, u.historico, u.tipo)) {
            const SuggestionRule &rule = suggester.rule(s.rule);
            u.suggestions.append(
                {s.history.toLongLong(), rule.banco, rule.text, rule.beginsWith, s.confidence, rule.description});
        }
        out.append(u);
    }
    return out;
}

ReviewSuggestions::ReviewSuggestions(const data::Connection &conn)
    : suggester_(readSuggestionRules(conn)), descriptions_(readHistoryDescriptions(conn))
{}

QList<LineSuggestion> ReviewSuggestions::forLine(qint64 banco, const QString &historico, QChar tipo) const
{
    // 'D' takes the rule's debit history, and any other type takes the credit one.
    const auto historyOf = [tipo](const SuggestionRule &r) { return tipo == u'D' ? r.debitHistory : r.creditHistory; };
    // The text of a rule of `banco` giving `history`: an equal-text rule
    // before a beginning, as the check prefers it.
    const auto bankText = [&](qint64 history) {
        // Keeps the first beginning rule met, while an equal-text rule returns at once: with a
        // beginning rule 'PIX' and an equal rule 'PIX ENVIADO' for the same history, the answer is
        // 'PIX ENVIADO' in either order.
        QString beginning;
        for (int i = 0; i < int(suggester_.ruleCount()); ++i) {
            const SuggestionRule &r = suggester_.rule(i);
            if (r.banco != banco || !historyOf(r).isValid() || historyOf(r).toLongLong() != history)
                continue;
            if (!r.beginsWith)
                return r.text.trimmed().toUpper();
            if (beginning.isEmpty())
                beginning = r.text.trimmed().toUpper();
        }
        // Empty when no rule of banco gives this history for the type; forLine then drops the
        // suggestion.
        return beginning;
    };
    QList<LineSuggestion> out;
    for (const HistorySuggestion &s : suggester_.suggest(banco, historico, tipo)) {
        const SuggestionRule &rule = suggester_.rule(s.rule);
        LineSuggestion l;
        l.codigoHistoricoBancario = s.history.toLongLong();
        l.descricao = descriptions_.value(l.codigoHistoricoBancario);
        l.confidence = s.confidence;
        l.banco = rule.banco;
        l.historicoCorrespondente = rule.text;
        l.beginsWith = rule.beginsWith;
        l.fromDescription = rule.description;
        // A rule of the line's own bank already is such a text. For another bank's rule or a
        // description rule, bankText looks for a rule of banco that gives the same history.
        l.correction = rule.banco == banco ? rule.text.trimmed().toUpper() : bankText(l.codigoHistoricoBancario);
        // A suggestion that cannot be written as a text of the line's bank is dropped, so the list
        // can be shorter than what suggest returned.
        if (!l.correction.isEmpty())
            out.append(l);
    }
    return out;
}

} // namespace import
