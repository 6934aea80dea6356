#pragma once

#include <QString>
#include <QStringList>

// The import's own texts. They are made in Portuguese wherever they are made:
// the inconsistency log stores them, the command line prints them and tests
// compare them as they are. A window shows one in its language through
// shown().
namespace import::messages {

// `text` in the current language when it is one of the texts below (its
// values in it translated again where they are texts of ours too, such as
// "nenhuma"); any other text as it is. Without a translator it returns
// `text` unchanged.
QString shown(const QString &text);

// `pattern`'s %1...%9 replaced by `values` in one pass, so a value that
// holds "%2" is not replaced again.
QString fill(const char *pattern, const QStringList &values = {});

// The patterns, UTF-8, marked for the catalogue in MessageText.cpp.
namespace text {
// Readers
extern const char invalidFileStructure[];
extern const char incompleteLot[];
extern const char incompleteFile[];
extern const char invalidOfxStructure[];
extern const char noDataInPeriod[];
extern const char unregisteredSpecies[];
extern const char reconciledDaysRefusal[];
extern const char invalidNumber[];
extern const char invalidDate[];
extern const char oneLine[];
extern const char lineCount[];
extern const char incompleteTransactionAt[];
extern const char incompleteTransaction[];
extern const char transactionWithoutFieldAt[];
extern const char transactionWithoutField[];
extern const char invalidBankCode[];
extern const char valueExceedsField[];
extern const char valueExceedsFieldAt[];
// The file
extern const char noFileGiven[];
extern const char fileNotFound[];
extern const char notARegularFile[];
extern const char fileUnreadable[];
// The inbox folder
extern const char inboxMoveFailed[];
extern const char inboxNotAFolder[];
extern const char inboxUnwritable[];
// The session's steps
extern const char startDateAfterEndDate[];
extern const char statementAlreadyImported[];
extern const char commitCancelled[];
extern const char fileImported[];
extern const char fileImportedReopened[];
extern const char databaseBusy[];
extern const char lineNotFound[];
extern const char rememberNotAllowed[];
extern const char rememberWithoutRule[];
extern const char rememberWithoutHistory[];
extern const char rememberMalformed[];
// The check rules (stored in the log)
extern const char bankMismatch[];
extern const char bankSolution[];
extern const char bankSuffix[];
extern const char bankSuffixWide[];
extern const char accountDiffers[];
extern const char accountDiffersSolution[];
extern const char agencyMissing[];
extern const char agencyMissingSolution[];
extern const char accountMissing[];
extern const char accountMissingSolution[];
extern const char historyMissing[];
extern const char historyMissingSolution[];
extern const char speciesInvalid[];
extern const char speciesInvalidSolution[];
extern const char sideMissing[];
extern const char sideMissingSolution[];
extern const char existingStatement[];
extern const char existingStatementSolution[];
extern const char noNumber[];
extern const char noDigit[];
extern const char noAgency[];
extern const char noAccount[];
extern const char noHistory[];
extern const char noneFeminine[];
extern const char noneMasculine[];
extern const char debit[];
extern const char credit[];
extern const char creditHistory[];
extern const char debitHistory[];
} // namespace text

} // namespace import::messages
