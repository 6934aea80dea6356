#pragma once

// Whether the lines of a statement file add up to the balances the bank wrote
// in it: a file that lost lines on the way no longer does. The finding only
// informs; it blocks nothing and is not an inconsistency of the log.

#include "import/ImportTypes.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace import {

enum class BalanceState {
    Agrees,    // opening + credits - debits is the closing balance, and the totals match
    Differs,   // the closing balance or a total does not match the lines
    NotChecked // the file gives too little to check (see BalanceGap)
};

// Why a statement could not be checked.
enum class BalanceGap {
    None,
    NoTotals,         // CNAB-240 lot trailer without debit and credit totals
    NoTrailer,        // CNAB-240 lot that ends without its trailer
    NoOpeningBalance, // OFX: LEDGERBAL is a closing balance; OFX has no opening one
    NoClosingBalance, // OFX without LEDGERBAL, or the TXT layout
    Unreadable        // a balance or amount that is not a number
};

// a + b, or none when it does not fit (a file may hold any 18 digits).
inline std::optional<Cents> sumOf(std::optional<Cents> a, std::optional<Cents> b)
{
    Cents sum = 0;
    if (!a || !b || __builtin_add_overflow(*a, *b, &sum))
        return std::nullopt;
    return sum;
}

inline std::optional<Cents> negated(std::optional<Cents> a)
{
    Cents result = 0;
    if (!a || __builtin_sub_overflow(Cents(0), *a, &result))
        return std::nullopt;
    return result;
}

// One statement of the file: a CNAB-240 lot, an OFX statement, the TXT file.
struct BalanceFinding
{
    BalanceState state = BalanceState::NotChecked;
    BalanceGap gap = BalanceGap::None;
    // The account as the file names it: "278-2 / 92471" (agency / account), an OFX ACCTID.
    QString account;
    // Day of the opening balance (CNAB-240 lot header) and of the closing
    // balance (lot trailer, OFX DTASOF); invalid when the file gives none.
    QDate openingDay;
    QDate day;
    // 1-based line of the lot header / the statement's first line.
    qsizetype line = 0;
    std::optional<Cents> opening;
    std::optional<Cents> closing;
    // Of the lines read.
    Cents credits = 0;
    Cents debits = 0;
    qsizetype lineCount = 0;
    // The totals the file gives (CNAB-240 lot trailer).
    std::optional<Cents> fileCredits;
    std::optional<Cents> fileDebits;

    // opening + credits - debits; without an opening balance, none.
    std::optional<Cents> expected() const { return sumOf(sumOf(opening, credits), negated(debits)); }
    // closing - expected: a missing credit line gives its amount, a missing
    // debit line minus its amount.
    std::optional<Cents> difference() const { return sumOf(closing, negated(expected())); }
    // OFX: the opening balance the closing balance and the lines imply.
    std::optional<Cents> impliedOpening() const { return sumOf(sumOf(closing, negated(credits)), debits); }
    bool totalsMatch() const { return fileCredits == credits && fileDebits == debits; }
};

// The findings of a file read with `layout`, in the file's order. The whole
// file is checked whatever the import period: the bank's balances cover all of
// it. A file the layout cannot read gives whatever it could read.
QList<BalanceFinding> checkBalances(const QByteArray &file, Layout layout);

// The findings in Portuguese, one line each, as the command line prints them.
QString balanceText(const BalanceFinding &finding);

} // namespace import
