#pragma once

// Remembered corrections: the bank's own history text of a corrected line
// becomes a correspondence rule of its bank (exact text) leading to the same
// bank histories as the rule of the corrected text, so the next file with
// that text maps without a correction. The review window writes it with the
// correction, the command line before the check.

#include "import/Outcome.h"
#include "platform/data/Connection.h"

#include <QList>
#include <QString>
#include <optional>

namespace import {

namespace messages {
// The user may not insert: nothing is written.
QString rememberNotAllowed(const QString &historico);
// The text to take the rule from maps to nothing for the bank.
QString rememberWithoutRule(const QString &historico, qint64 banco);
// A line without a history text of its own has nothing to remember.
QString rememberWithoutHistory();
// "TEXT=>MAPPED TEXT" of the command line that is not of that form.
QString rememberMalformed(const QString &text);
} // namespace messages

// The id lock of the correspondence rules (session::lockIdAllocation): every
// writer of a new rule takes it, the register window as the review.
inline constexpr int kCorrespondenceIdLock = 0;

// A correspondence rule (ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO).
struct CorrespondenceRule
{
    qint64 id = 0;
    QString historicoCorrespondente;
    int formaBusca = 0; // 0 equal text, 1 beginning
    std::optional<qint64> historicoCredito;
    std::optional<qint64> historicoDebito;
};

// The rule of `banco` through which the check maps `historico`: in use,
// equal or beginning with the rule's text, a beginning rule not shadowed by
// an equal-text rule of any bank. With several, the equal-text rule, then
// the longest beginning.
std::optional<CorrespondenceRule> ruleForHistory(const data::Connection &conn, qint64 banco, const QString &historico);

// One correspondence to remember: the bank's own text (`original`) takes the
// bank histories of the rule of `corrected`; with `beginsWith`, every text
// beginning with `original` does (a rule for a family of texts).
struct RememberedCorrection
{
    qint64 banco = 0;
    QString original;
    QString corrected;
    bool beginsWith = false;
};

// "TEXT=>MAPPED TEXT", both sides trimmed and not empty; "TEXT*=>MAPPED TEXT"
// remembers every text beginning with TEXT.
std::optional<RememberedCorrection> parseRememberedCorrection(const QString &text, qint64 banco);

struct RememberResult
{
    ImportOutcome outcome; // Ok, or the refusal (nothing written)
    bool written = false;  // false: the bank's rule of that text and kind already existed
};

// The refusals, without writing: no text of its own, a text longer than the
// rule takes, no insert permission (ORVIK.PKG_ORVIK.GET_NO_INSERT, as every
// insert of the module), no rule for the corrected text.
ImportOutcome canRemember(const data::Connection &conn, const RememberedCorrection &correction);

// The refusals, then the rule, in the caller's transaction (the caller
// commits); a rule of the bank of the same kind for the original text is left
// as it is. The check's order decides between the new rule and the others.
// Database errors reach the caller.
RememberResult rememberCorrespondence(const data::Connection &conn, const RememberedCorrection &correction);

// Every one of `corrections` in one transaction of its own, committed when all
// were accepted; the first refusal rolls everything back and is returned.
// `perItem`, when given, receives one RememberResult per item.
ImportOutcome rememberCorrespondences(const data::Connection &conn, const QList<RememberedCorrection> &corrections,
                                      QList<RememberResult> *perItem = nullptr);

} // namespace import
