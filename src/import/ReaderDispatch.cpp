/*
 * Chooses the reader for a layout and bank code, and describes how the later import steps treat
 * that reader. It then runs the reader and picks the message for an empty check query. readerFor
 * gives the kind, readerProfile fills in the kind's bank rule, message suffixes and commit and
 * refusal flags, and readStatementFile dispatches to the matching reader.
 */
#include "import/ReaderDispatch.h"

#include "import/CnabReaders.h"
#include "import/MessageText.h"
#include "import/OfxImport.h"
#include "import/TxtReader.h"

namespace import {

// Only the Febraban layout looks at the bank code. The comparison is exact, so "0237" or " 237"
// gets the generic reader.
ReaderKind readerFor(Layout layout, QStringView bankCode)
{
    switch (layout) {
    case Layout::Febraban:
        if (bankCode == u"237")
            return ReaderKind::Febraban237;
        if (bankCode == u"637")
            return ReaderKind::Febraban637;
        return ReaderKind::Febraban;
    case Layout::Ofx:
        return ReaderKind::Ofx;
    case Layout::Txt:
        return ReaderKind::Txt;
    }
    // Reached only when `layout` holds a value outside the enumeration.
    return ReaderKind::Febraban;
}

ReaderProfile readerProfile(ReaderKind kind, const QString &bankCode)
{
    ReaderProfile p;
    p.kind = kind;
    switch (kind) {
    case ReaderKind::Febraban237:
        p.requiredBank = 237;
        p.bankSolution = messages::fill(messages::text::bankSolution, {QStringLiteral("237 - Bradesco")});
        // The suffixes are filled with an empty first argument and the bank number as text.
        p.historySuffix = messages::fill(messages::text::bankSuffix, {QString(), QStringLiteral("237")});
        p.speciesSuffix = messages::fill(messages::text::bankSuffixWide, {QString(), QStringLiteral("237")});
        break;
    case ReaderKind::Febraban637:
        p.requiredBank = 637;
        p.bankSolution = messages::fill(messages::text::bankSolution, {QStringLiteral("637 - Sofisa")});
        p.historySuffix = messages::fill(messages::text::bankSuffix, {QString(), QStringLiteral("637")});
        p.speciesSuffix = p.historySuffix;
        // commitsEachRow is set here and for Febraban and Ofx, and refusesReconciledDays only for
        // Ofx.
        p.commitsEachRow = true;
        break;
    case ReaderKind::Febraban:
    case ReaderKind::Ofx:
    case ReaderKind::Txt:
        p.historySuffix = messages::fill(messages::text::bankSuffix, {QString(), bankCode});
        p.speciesSuffix = p.historySuffix;
        p.commitsEachRow = kind != ReaderKind::Txt;
        p.refusesReconciledDays = kind == ReaderKind::Ofx;
        break;
    }
    return p;
}

ImportOutcome outcomeForEmptyCheck(ReaderKind kind, qsizetype stagedRows)
{
    // Rows were staged but the check found none, which is treated as a fault of the OFX file
    // rather than an empty period.
    if (kind == ReaderKind::Ofx && stagedRows > 0)
        return ImportOutcome::error(messages::invalidOfxStructure());
    return ImportOutcome::information(messages::noDataInPeriod());
}

ReadResult readStatementFile(ReaderKind kind, const QByteArray &file, const ReaderOptions &options, OfxLookups *lookups)
{
    switch (kind) {
    case ReaderKind::Febraban237:
        return ImportaFebraban237(file, options);
    case ReaderKind::Febraban637:
        return ImportaFebraban637(file, options);
    case ReaderKind::Febraban:
        return ImportaFebraban(file, options);
    case ReaderKind::Txt:
        return ImportaTXT(file, options);
    case ReaderKind::Ofx:
        // Without lookups, OFX falls through to the fixed error below instead of reading the file.
        if (lookups)
            return ImportaOFX(file, options, *lookups);
        break;
    }
    // Reached for OFX without lookups, or for a kind outside the enumeration.
    ReadResult missing;
    missing.outcome =
        ImportOutcome::error(QStringLiteral("A importação OFX precisa das consultas de espécie e conta."));
    return missing;
}

} // namespace import
