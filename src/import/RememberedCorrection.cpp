/*
 * Turns a correction the user made to a bank history text into a new correspondence rule for that
 * bank, reusing the bank histories of the rule the corrected text already maps to. ruleForHistory
 * finds that rule with the same matching SQL as the staging check, and parseRememberedCorrection
 * reads the command-line form. canRemember runs the refusals without writing, and
 * rememberCorrespondence repeats them before it locks, tests for an existing rule and inserts.
 * rememberCorrespondences runs a list of these in one transaction of its own, so either every rule
 * is written or none is.
 */
#include "import/RememberedCorrection.h"

#include "import/MessageText.h"
#include "import/StagingChecks.h"
#include "import/StagingWidths.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"

namespace import {

namespace messages {

QString rememberNotAllowed(const QString &historico)
{
    return fill(text::rememberNotAllowed, {historico});
}

QString rememberWithoutRule(const QString &historico, qint64 banco)
{
    return fill(text::rememberWithoutRule, {historico, QString::number(banco)});
}

QString rememberWithoutHistory()
{
    return fill(text::rememberWithoutHistory);
}

QString rememberMalformed(const QString &value)
{
    return fill(text::rememberMalformed, {value});
}

} // namespace messages

namespace {

// HISTORICO_CORRESPONDENTE takes this many characters.
constexpr int kMaxRuleText = 200;

// The history as the check compares it.
const QString kUpperHistory = QStringLiteral("UPPER(CAST(:HISTORICO AS VARCHAR(400)))");

} // namespace

std::optional<CorrespondenceRule> ruleForHistory(const data::Connection &conn, qint64 banco, const QString &historico)
{
    // A blank history maps to nothing without asking the database, which is the same answer as
    // when no rule matches.
    if (historico.trimmed().isEmpty())
        return std::nullopt;
    // Kind 0 sorts before kind 1, and among beginning rules the longest text comes first, so for
    // "PIX RECEBIDO JOAO" a rule "PIX RECEBIDO" wins over "PIX". The id breaks any remaining tie,
    // and only the first row is read. The history is bound trimmed and upper-cased inside the SQL,
    // so rule texts only match when they are stored in upper case.
    data::Cursor q(
        conn,
        QStringLiteral("SELECT hc.ID_HISTORICO_CONCILIACAO, hc.HISTORICO_CORRESPONDENTE,\n"
                       "       hc.FORMA_BUSCA_HIST_BANCARIO, hc.CODIGO_HISTORICO_BANCARIO,\n"
                       "       hc.CODIGO_HISTORICO_BANCARIO_DEB\n"
                       "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
                       " WHERE ") +
            sql::ruleMatches(QStringLiteral("CAST(:BANCO AS INTEGER)"), kUpperHistory) +
            QStringLiteral("\n   AND NOT (hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
                           "            AND EXISTS (SELECT 1\n"
                           "                          FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO h0\n"
                           "                         WHERE h0.FORMA_BUSCA_HIST_BANCARIO = 0\n"
                           "                           AND h0.HISTORICO_CORRESPONDENTE = ") +
            kUpperHistory +
            QStringLiteral("))\n"
                           " ORDER BY hc.FORMA_BUSCA_HIST_BANCARIO, LENGTH(hc.HISTORICO_CORRESPONDENTE) DESC,\n"
                           "          hc.ID_HISTORICO_CONCILIACAO"),
        {{QStringLiteral("BANCO"), banco}, {QStringLiteral("HISTORICO"), historico.trimmed()}});
    if (!q.next())
        return std::nullopt;
    CorrespondenceRule c;
    // A null id or kind reads as 0. Null bank history codes stay empty, so a side the rule lacks
    // is copied as missing.
    c.id = q.integer(0).value_or(0);
    c.historicoCorrespondente = q.text(1);
    c.formaBusca = int(q.integer(2).value_or(0));
    c.historicoCredito = q.integer(3);
    c.historicoDebito = q.integer(4);
    return c;
}

std::optional<RememberedCorrection> parseRememberedCorrection(const QString &text, qint64 banco)
{
    // Only the first "=>" splits the text, so "A=>B=>C" remembers "A" as "B=>C".
    const qsizetype arrow = text.indexOf(QStringLiteral("=>"));
    if (arrow < 0)
        return std::nullopt;
    RememberedCorrection l;
    l.banco = banco;
    l.original = text.left(arrow).trimmed();
    // A trailing star marks a beginning rule and is dropped together with the blanks before it:
    // "TARIFA *=>TAR" gives original "TARIFA" with beginsWith set.
    if (l.original.endsWith(u'*')) {
        l.beginsWith = true;
        l.original.chop(1);
        l.original = l.original.trimmed();
    }
    l.corrected = text.mid(arrow + 2).trimmed();
    // A star alone, as in "*=>X", leaves an empty original after the chop and is rejected here
    // like a missing side.
    if (l.original.isEmpty() || l.corrected.isEmpty())
        return std::nullopt;
    return l;
}

ImportOutcome canRemember(const data::Connection &conn, const RememberedCorrection &correction)
{
    const QString original = correction.original.trimmed();
    if (original.isEmpty())
        return ImportOutcome::error(messages::rememberWithoutHistory());
    // The length counts code points, not UTF-16 units, so a character outside the basic plane
    // counts once. 200 passes and 201 is refused.
    if (original.toUcs4().size() > kMaxRuleText)
        return ImportOutcome::error(
            messages::valueExceedsField(0, QStringLiteral("histórico correspondente"), original,
                                        QStringLiteral("no máximo %1 caracteres").arg(kMaxRuleText)));
    // The text checks need no database; the permission query and the rule look-up run only when
    // they pass.
    if (session::ServerRoutines(conn).noInsert())
        return ImportOutcome::error(messages::rememberNotAllowed(original));
    if (!ruleForHistory(conn, correction.banco, correction.corrected))
        return ImportOutcome::error(
            messages::rememberWithoutRule(correction.corrected.trimmed().toUpper(), correction.banco));
    return {};
}

RememberResult rememberCorrespondence(const data::Connection &conn, const RememberedCorrection &correction)
{
    RememberResult result;
    // The refusals run again here, so a caller that skipped canRemember still writes nothing that
    // would have been refused.
    result.outcome = canRemember(conn, correction);
    if (!result.outcome.ok())
        return result;
    // canRemember has just found this rule; it is fetched again to copy its bank history codes.
    const CorrespondenceRule rule = *ruleForHistory(conn, correction.banco, correction.corrected);
    const QVariantMap bankAndText{{QStringLiteral("BANCO"), correction.banco},
                                  {QStringLiteral("HISTORICO"), correction.original.trimmed()},
                                  {QStringLiteral("FORMA"), correction.beginsWith ? 1 : 0}};

    // Rule writes wait for each other whatever their bank: the new id is the
    // greatest of the whole table plus one.
    session::lockIdAllocation(conn, kCorrespondenceIdLock);
    // A rule of the bank for the text and kind, in use or not, stays as it
    // is (the table holds one per bank, text and kind).
    const bool exists = conn.scalar(QStringLiteral("SELECT COUNT(*)\n"
                                                   "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                                   " WHERE CODIGO_BANCO = CAST(:BANCO AS INTEGER)\n"
                                                   "   AND FORMA_BUSCA_HIST_BANCARIO = CAST(:FORMA AS INTEGER)\n"
                                                   "   AND HISTORICO_CORRESPONDENTE = ") +
                                        kUpperHistory,
                                    bankAndText)
                            .toLongLong() > 0;
    // An existing rule still gives an Ok outcome, with written left false.
    if (exists)
        return result;

    // The id is read after the lock is taken, together with the existence test above.
    const qint64 id = session::nextFreeId(conn, QStringLiteral("ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"),
                                          QStringLiteral("ID_HISTORICO_CONCILIACAO"));
    QVariantMap params = bankAndText;
    params.insert(QStringLiteral("ID"), id);
    // A side the source rule lacks is bound as a typed null, so the new rule lacks that side too.
    params.insert(QStringLiteral("CREDITO"), data::intValue(rule.historicoCredito));
    params.insert(QStringLiteral("DEBITO"), data::intValue(rule.historicoDebito));
    // ATUALIZA_EXTRATO is written as 1, which the matching SQL counts as in use, so the check
    // applies the new rule at once. The text goes through kUpperHistory, so it is stored in the
    // form the look-ups compare.
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE,\n"
                                "  FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO,\n"
                                "  CODIGO_HISTORICO_BANCARIO_DEB)\n"
                                "VALUES (:ID, :BANCO, ") +
                     kUpperHistory + QStringLiteral(", CAST(:FORMA AS INTEGER), 1, :CREDITO, :DEBITO)"),
                 params);
    result.written = true;
    return result;
}

ImportOutcome rememberCorrespondences(const data::Connection &conn, const QList<RememberedCorrection> &corrections,
                                      QList<RememberResult> *perItem)
{
    // Any transaction already open on the session is rolled back first, so earlier uncommitted
    // work is discarded and the corrections commit alone.
    data::Connection session = conn; // a handle: the transaction is the session's
    if (session.inTransaction())
        session.rollback();
    session.startTransaction();
    QList<RememberResult> results;
    try {
        for (const RememberedCorrection &l : corrections) {
            // Each item is handled through conn; the copy shares the same session, so every write
            // lands in the transaction opened above.
            RememberResult r = rememberCorrespondence(conn, l);
            // On the first refusal the items already written are rolled back, and perItem is left
            // untouched.
            if (!r.outcome.ok()) {
                session.rollback();
                return r.outcome;
            }
            results.append(r);
        }
        session.commit();
    } catch (const data::DatabaseError &) {
        // A database error rolls back whatever the loop wrote and is passed on unchanged.
        DesfazTransacao(conn);
        throw;
    }
    // perItem is filled only after the commit, in the order of corrections. An empty list commits
    // an empty transaction and yields an empty perItem.
    if (perItem)
        *perItem = results;
    return {};
}

} // namespace import
