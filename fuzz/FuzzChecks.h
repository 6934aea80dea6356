#pragma once

// What every reader must keep, whatever the bytes: a refusal has a message,
// and a successful read stages only lines of the file within the period.

#include "import/ImportTypes.h"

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
