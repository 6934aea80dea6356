#pragma once

#include "import/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A folder the banks' files arrive in, imported unattended: each file ends
// in importados/, pendentes/ (with its report beside it) or recusados/ (with
// the reason). Only the folder work lives here, no database and no windows:
// orvik-import --inbox sorts the files, and the import dialog lists and
// finishes the pending ones with the same names and moves.
namespace import {

namespace messages {
QString inboxMoveFailed(const QString &file, const QString &folder, const QString &reason);
QString inboxNotAFolder(const QString &path);
QString inboxUnwritable(const QString &path, const QString &reason);
} // namespace messages

// The inbox's subfolders.
inline constexpr char kInboxImported[] = "importados";
inline constexpr char kInboxPending[] = "pendentes";
inline constexpr char kInboxRefused[] = "recusados";
// The two reports written beside a pending or refused file: "<name>.txt",
// "<name>.json".
inline constexpr char kReportText[] = ".txt";
inline constexpr char kReportJson[] = ".json";

// Names a transfer gives a file while it is still writing it (".part",
// ".tmp", "~" at the end, a leading dot): such a file is not taken.
bool isTemporaryName(const QString &fileName);

// What a look at the folder found. `ready` files kept their size and time
// over the wait; `growing` ones changed or are empty (still being written), `temporary`
// ones have a transfer's name: both wait for a later run. Names only,
// sorted, of regular files directly in the folder.
struct InboxScan
{
    QStringList ready;
    QStringList growing;
    QStringList temporary;
};
// Looks at the folder, waits `settleMs` and looks again.
InboxScan scanInbox(const QString &folder, int settleMs);

// One sorting of a folder at a time: an exclusive flock on "<folder>/.lock",
// held until destroyed. The kernel drops it when the process ends, however
// it ends, so a killed run never leaves the folder locked. Two runs at once
// would otherwise take the same file.
class InboxLock
{
public:
    explicit InboxLock(const QString &folder);
    ~InboxLock();
    InboxLock(const InboxLock &) = delete;
    InboxLock &operator=(const InboxLock &) = delete;

    // Takes the lock without waiting; false when another run holds it.
    bool tryLock();
    // Waits for it. False with error() when the lock file cannot be opened.
    bool lock();
    const QString &error() const { return error_; }

private:
    bool open();

    QString path_;
    int fd_ = -1;
    QString error_;
};

// A report to write beside a placed file: its name's suffix and content.
struct InboxReport
{
    QString suffix; // kReportText, kReportJson
    QByteArray content;
};

struct PlacedFile
{
    ImportOutcome outcome; // an error leaves the file where it was
    QString path;          // where it is now
};
// Moves `file` into `folder` (created when missing) and writes its reports
// beside it. The name is the file's own, or "name-2.ext", "name-3.ext"...
// when that name or one of its reports is taken: nothing there is ever
// replaced. The file moves first, in one rename, so a run killed at any
// moment leaves it where it was or in the folder.
PlacedFile placeFile(const QString &file, const QString &folder, const QList<InboxReport> &reports = {});

// The files waiting in the inbox's pendentes/, without their reports, as
// full paths sorted by name.
QStringList pendingFiles(const QString &inbox);
// A pending file once committed: moved to importados/ and its reports
// removed.
PlacedFile finishPendingFile(const QString &pendingFile);

} // namespace import
