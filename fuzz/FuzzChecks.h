#pragma once

// What every reader must keep, whatever the bytes: a refusal has a message,
// and a successful read stages only lines of the file within the period.

#include "import/BalanceCheck.h"
#include "import/ImportTypes.h"
#include "import/LayoutRecognition.h"

#include <cstdlib>

// Staged texts carry no control character but TAB (PostgreSQL refuses NUL).
inline bool hasControl(const std::optional<QString> &text)
{
    if (!text)
        return false;
    for (const QChar c : *text) {
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
    }
    return false;
}

// Amounts are never negative: the OFX insert stores absolute values and the
// fixed-width layouts' numbers are unsigned.
inline void checkReadResult(const import::ReadResult &result, const import::ReaderOptions &options)
{
    if (!result.ok()) {
        if (result.outcome.text.isEmpty())
            std::abort();
        return;
    }
    if (!result.stagingCleared || result.lines.size() > result.fileLineCount)
        std::abort();
    for (const import::StagingLine &line : result.lines) {
        if (!options.period.contains(line.dataLancamento) || line.valor < 0)
            std::abort();
        if (hasControl(line.digitoAgencia) || hasControl(line.digitoConta) || hasControl(line.tipo) ||
            hasControl(line.historico) || hasControl(line.numeroDocumento))
            std::abort();
    }
}

// What the import tells about any bytes beside their lines: the layout they
// look like, and the balances read as each layout. An agreement has no
// difference; a finding short of figures is never an agreement.
inline void checkWhatTheFileSays(const QByteArray &file)
{
    const import::LayoutGuess guess = import::recognizeLayout(file);
    if (guess.firstLine.size() > 81)
        std::abort();
    for (const auto layout : {import::Layout::Febraban, import::Layout::Ofx, import::Layout::Txt}) {
        for (const import::BalanceFinding &f : import::checkBalances(file, layout)) {
            if (f.state == import::BalanceState::Agrees &&
                (f.gap != import::BalanceGap::None || f.difference() != import::Cents(0) || !f.totalsMatch()))
                std::abort();
            if (f.state != import::BalanceState::NotChecked && f.gap != import::BalanceGap::None)
                std::abort();
            if (import::balanceText(f).isEmpty())
                std::abort();
        }
    }
}
