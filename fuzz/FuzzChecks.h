#pragma once

// What every reader must keep, whatever the bytes: a refusal has a message,
// and a successful read stages only lines of the file within the period.

#include "import/BalanceCheck.h"
#include "import/ImportTypes.h"
#include "import/LayoutRecognition.h"

#include <cstdlib>

// `positiveAmounts`: the OFX insert stores absolute values; the fixed-width
// readers keep a sign written in the file.
inline void checkReadResult(const importer::ReadResult &result,
                            const importer::ReaderOptions &options, bool positiveAmounts = false)
{
    if (!result.ok()) {
        if (result.outcome.text.isEmpty())
            std::abort();
        return;
    }
    if (!result.stagingCleared || result.lines.size() > result.fileLineCount)
        std::abort();
    for (const importer::StagingLine &line : result.lines) {
        if (!options.period.contains(line.dataLancamento) || (positiveAmounts && line.valor < 0))
            std::abort();
    }
}

// What the import tells about any bytes beside their lines: the layout they
// look like, and the balances read as each layout. An agreement has no
// difference; a finding short of figures is never an agreement.
inline void checkWhatTheFileSays(const QByteArray &file)
{
    const importer::LayoutGuess guess = importer::recognizeLayout(file);
    if (guess.firstLine.size() > 81)
        std::abort();
    for (const auto layout : {importer::Layout::Febraban, importer::Layout::Ofx, importer::Layout::Txt}) {
        for (const importer::BalanceFinding &f : importer::checkBalances(file, layout)) {
            if (f.state == importer::BalanceState::Agrees &&
                (f.gap != importer::BalanceGap::None || f.difference() != importer::Cents(0) || !f.totalsMatch()))
                std::abort();
            if (f.state != importer::BalanceState::NotChecked && f.gap != importer::BalanceGap::None)
                std::abort();
            if (importer::balanceText(f).isEmpty())
                std::abort();
        }
    }
}
