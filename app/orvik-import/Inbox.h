#pragma once

// orvik-import --inbox DIR: every file of a folder imported into the account
// it names. The folder work (what is ready, the lock, the moves) is
// import/InboxFolder, which the import dialog shares for the pending files;
// what is imported and reported is the command line's own single-file import.

#include <QString>
#include <QTextStream>
#include <optional>

namespace orvikimport {

struct InboxOptions
{
    QString database;
    QString folder;
    std::optional<qint64> company; // only its accounts
    int settleMs = 2000;           // a file must keep its size and time this long
    bool json = false;
};

// Sorts the folder; prints a line per file and a summary (or one JSON
// object) and returns the exit status: 0 every file imported (or none to
// take), 1 some pending, 2 some refused, 3 wrong usage, 4 a file left in the
// folder by a failure (database, disk), 5 the database was busy.
int runInbox(const InboxOptions &options, QTextStream &out);

} // namespace orvikimport
