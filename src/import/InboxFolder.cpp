/*
 * Handles an inbox folder of bank files. A scan lists the settled files, leaving out temporary
 * names and files still being written. An exclusive flock on a hidden ".lock" file keeps
 * concurrent runs apart. Files are moved into subfolders under numbered names that never overwrite
 * anything, with their report files written beside them. Files left in the pending subfolder are
 * listed without their reports and later moved to the imported subfolder, after which their
 * pending reports are deleted.
 */
#include "import/InboxFolder.h"

#include "import/MessageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace import {

namespace messages {

QString inboxMoveFailed(const QString &file, const QString &folder, const QString &reason)
{
    return fill(text::inboxMoveFailed, {file, folder, reason});
}

QString inboxNotAFolder(const QString &path)
{
    return fill(text::inboxNotAFolder, {path});
}

QString inboxUnwritable(const QString &path, const QString &reason)
{
    return fill(text::inboxUnwritable, {path, reason});
}

} // namespace messages

namespace {

QString systemError(int error)
{
    // The C library's text for errno, decoded in the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

// rename() that never replaces: RENAME_NOREPLACE where the file system has
// it, else a hard link (which fails on an existing name) and an unlink.
// Sets errno to EEXIST when the target is taken.
int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel refuses atomically with EEXIST when the target exists.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS mean the flag or the call is unsupported, so the fallback is tried. Any
    // other error, EEXIST included, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // link fails with EEXIST on a taken name. Once it succeeds, both names refer to the file until
    // unlink removes the source.
    if (::link(source.constData(), target.constData()) == 0)
        return ::unlink(source.constData());
    if (errno == EEXIST)
        return -1;
    // Neither (some network shares): the inbox lock keeps other runs out.
    if (QFileInfo::exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(source.constData(), target.constData());
}

// "extrato.ret" as the n-th of its name: "extrato-2.ret".
QString numbered(const QString &name, int n)
{
    if (n == 1)
        return name;
    // Numbers go before the last dot: "a.tar.gz" with n 2 gives "a.tar-2.gz". With no dot, or only
    // a leading one, the number is appended: "LEIAME" with n 3 gives "LEIAME-3".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name + u'-' + QString::number(n);
    return name.left(dot) + u'-' + QString::number(n) + name.mid(dot);
}

QFileInfoList regularFiles(const QString &folder)
{
    // Without QDir::Hidden, dot-named entries such as ".lock" are not listed. Directories are
    // excluded, and entries are sorted by name.
    return QDir(folder).entryInfoList(QDir::Files, QDir::Name);
}

// Size and modification time in milliseconds, compared before and after the settle wait.
struct Stamp
{
    qint64 size = 0;
    qint64 modified = 0;
    friend bool operator==(const Stamp &, const Stamp &) = default;
};

Stamp stamp(const QFileInfo &info)
{
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

} // namespace

bool isTemporaryName(const QString &fileName)
{
    // The suffix check is case-insensitive, so "X.PART" counts as temporary too.
    if (fileName.startsWith(u'.') || fileName.endsWith(u'~'))
        return true;
    const QString lower = fileName.toLower();
    return lower.endsWith(QStringLiteral(".part")) || lower.endsWith(QStringLiteral(".tmp")) ||
           lower.endsWith(QStringLiteral(".crdownload")) || lower.endsWith(QStringLiteral(".filepart"));
}

InboxScan scanInbox(const QString &folder, int settleMs)
{
    InboxScan scan;
    QHash<QString, Stamp> first;
    QStringList names;
    for (const QFileInfo &info : regularFiles(folder)) {
        if (isTemporaryName(info.fileName())) {
            scan.temporary << info.fileName();
            continue;
        }
        names << info.fileName();
        first.insert(info.fileName(), stamp(info));
    }
    // The sleep happens only when there is a candidate. With settleMs 0 both stamps are taken at
    // once, so every non-empty file counts as ready.
    if (settleMs > 0 && !names.isEmpty())
        QThread::msleep(static_cast<unsigned long>(settleMs));
    for (const QString &name : std::as_const(names)) {
        QFileInfo again(QDir(folder).filePath(name));
        if (!again.isFile())
            continue; // taken away meanwhile
        // An empty file is one a transfer has made and not yet written.
        if (stamp(again) == first.value(name) && again.size() > 0)
            scan.ready << name;
        else
            scan.growing << name;
    }
    return scan;
}

// The lock file sits inside the inbox folder itself.
InboxLock::InboxLock(const QString &folder) : path_(QDir(folder).filePath(QStringLiteral(".lock"))) {}

InboxLock::~InboxLock()
{
    // Closing the descriptor releases the flock.
    if (fd_ >= 0)
        ::close(fd_); // drops the lock
}

bool InboxLock::open()
{
    // Opening is idempotent: tryLock and lock may both call it.
    if (fd_ >= 0)
        return true;
    // Read-only: closing it is no write in the folder, so a path unit that
    // watches the folder is not started again by the run's own lock.
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0664);
    if (fd_ < 0) {
        error_ = messages::inboxUnwritable(QFileInfo(path_).path(), systemError(errno));
        return false;
    }
    return true;
}

bool InboxLock::tryLock()
{
    if (!open())
        return false;
    // Calls interrupted by a signal are retried. A lock held elsewhere returns false without
    // setting error_.
    int rc = 0;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool InboxLock::lock()
{
    if (!open())
        return false;
    int rc = 0;
    do
        rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
        error_ = messages::inboxUnwritable(QFileInfo(path_).path(), systemError(errno));
    return rc == 0;
}

PlacedFile placeFile(const QString &file, const QString &folder, const QList<InboxReport> &reports)
{
    const QFileInfo source(file);
    const QString folderName = QFileInfo(folder).fileName();
    if (!QDir().mkpath(folder))
        return {ImportOutcome::error(messages::inboxUnwritable(folder, systemError(errno))), file};
    QString target;
    // Tries n = 1, 2, … until the move succeeds. A name whose report files already exist is
    // skipped, so the file never inherits another file's reports. EEXIST moves on to the next n.
    // Any other error stops the move and returns the original path.
    for (int n = 1;; ++n) {
        target = QDir(folder).filePath(numbered(source.fileName(), n));
        const bool reportTaken = std::any_of(reports.cbegin(), reports.cend(), [&target](const InboxReport &r) {
            return QFileInfo::exists(target + r.suffix);
        });
        if (reportTaken)
            continue;
        if (renameNoReplace(file, target) == 0)
            break;
        if (errno != EEXIST)
            return {ImportOutcome::error(messages::inboxMoveFailed(source.fileName(), folderName, systemError(errno))),
                    file};
    }
    // The file is in place: a report that cannot be written is told, the
    // file stays.
    for (const InboxReport &r : reports) {
        QFile out(target + r.suffix);
        // NewOnly refuses an existing report. Since the file has already moved, a failed open, a
        // short write or a failed flush gives a warning carrying the new path.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(r.content) != r.content.size() ||
            !out.flush())
            return {ImportOutcome::warning(
                        messages::inboxMoveFailed(QFileInfo(out.fileName()).fileName(), folderName, out.errorString())),
                    target};
    }
    return {{}, target};
}

QStringList pendingFiles(const QString &inbox)
{
    // The set of names is used below to recognise reports by the file they accompany.
    const QFileInfoList files = regularFiles(QDir(inbox).filePath(QString::fromLatin1(kInboxPending)));
    QSet<QString> names;
    for (const QFileInfo &f : files)
        names.insert(f.fileName());
    QStringList pending;
    for (const QFileInfo &f : files) {
        const QString name = f.fileName();
        const bool report = [&] {
            for (const char *suffix : {kReportText, kReportJson}) {
                const QString s = QString::fromLatin1(suffix);
                // A report is a file named exactly like another listed file plus a report suffix.
                if (name.endsWith(s) && names.contains(name.chopped(s.size())))
                    return true;
            }
            return false;
        }();
        if (!report && !isTemporaryName(name))
            pending << f.absoluteFilePath();
    }
    return pending;
}

PlacedFile finishPendingFile(const QString &pendingFile)
{
    // The inbox is the parent of the pending file's own folder.
    const QDir inbox = QFileInfo(QFileInfo(pendingFile).absolutePath()).dir();
    // No reports are passed: the pending ones are deleted instead, and only after the move
    // succeeds. Otherwise they stay beside the file in pending.
    const PlacedFile placed = placeFile(pendingFile, inbox.filePath(QString::fromLatin1(kInboxImported)));
    if (placed.outcome.ok()) {
        for (const char *suffix : {kReportText, kReportJson})
            QFile::remove(pendingFile + QString::fromLatin1(suffix));
    }
    return placed;
}

} // namespace import
