#pragma once

#include "import/CheckGrouping.h"
#include "import/StagingChecks.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QStringList>

// "Only the new days": the file's days that already have an imported
// statement, told apart by whether the statement holds exactly the file's
// lines of the day (skipped) or not (the bank added lines after the first
// download: an inconsistency naming the difference). A day with a manual
// statement is neither, and is refused as ever.
namespace import {

namespace messages {
QString importedDayDiffers(QDate day, const QStringList &onlyInFile, const QStringList &onlyInStatement);
QString importedDaySolution(QDate day);
QString allDaysAlreadyImported();
} // namespace messages

struct ImportedDays
{
    QSet<QDate> identical; // "já importado": the commit skips them
    QSet<QDate> differing;
    QList<Inconsistency> differences; // one per differing day

    bool isEmpty() const { return identical.isEmpty() && differing.isEmpty(); }
};

// Compares the checked rows of each day with the account's imported
// statement of that day, line by line on document, amount and debit or
// credit (what the bank's file says; history and species are the
// module's reading of it).
ImportedDays compareWithImportedDays(const data::Connection &conn, qint64 sequencialContaCorrente,
                                     const QList<CheckedRow> &rows);

} // namespace import
