/*
 * Imports every ready file of an inbox folder and moves each into the imported, pending or refused
 * subfolder according to its import's exit status. runInbox checks the folder, takes the folder
 * lock, creates the subfolders and scans for ready, growing and temporary files. It then opens one
 * database connection that all ready files share. sortFile recognizes each file, finds the account
 * it names and imports with commit on; place turns the Report's exit into a Fate and a move,
 * writing reports beside pending and refused files. The Sorted rows are ranked into one exit
 * status and printed as lines or as one JSON object.
 */
#include "Inbox.h"

#include "FileAccountReport.h"
#include "SingleImport.h"
#include "import/FileAccount.h"
#include "import/InboxFolder.h"
#include "import/LayoutRecognition.h"
#include "platform/backends/Backends.h"
#include "platform/data/SqlError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace import;

namespace orvikimport {

namespace {

// Where a file of the folder ended.
enum class Fate { Imported, Pending, Refused, Left, Waiting };

// Each Sorted is one row of the run's listing. placedAt stays empty when the file did not move,
// and exit is the file's own status, which overallExit ranks.
struct Sorted
{
    QString name;
    Fate fate = Fate::Left;
    QString placedAt; // relative to the folder, when moved
    QString text;     // the line's words after the name
    int exit = Consistent;
};

// Left prints as falha because a file stays in the folder only through a failure: it was
// unreadable, the database failed or was busy, or the move went wrong.
QString fateName(Fate fate)
{
    switch (fate) {
    case Fate::Imported:
        return QStringLiteral("importado");
    case Fate::Pending:
        return QStringLiteral("pendente");
    case Fate::Refused:
        return QStringLiteral("recusado");
    case Fate::Left:
        return QStringLiteral("falha");
    case Fate::Waiting:
        return QStringLiteral("aguardando");
    }
    return {};
}

QString unknownLayout(const QString &firstLine)
{
    return QStringLiteral(
               "O conteúdo não é de nenhum dos três leiautes (CNAB-240, OFX ou TXT); primeira linha: \"%1\".")
        .arg(firstLine);
}

// A report without an identified account holds only the outcome text, so that text is written
// instead of a full report with empty account fields. The braces end the stream, flushing it into
// text before the conversion.
QByteArray reportText(const Report &r)
{
    QString text;
    {
        QTextStream o(&text);
        if (r.identified)
            writeText(o, r);
        else
            o << r.outcome.text << '\n';
    }
    return text.toUtf8();
}

QByteArray reportJsonBytes(const Report &r)
{
    return QJsonDocument(reportJson(r)).toJson(QJsonDocument::Indented);
}

// The file's line once the import said its word: where it goes and why.
Sorted place(const QDir &folder, const QString &name, const Report &r)
{
    // Starts as Left with the import's exit, and the switch picks the subfolder. The default case
    // (Busy, Failure) returns without moving, so the next run tries the file again.
    Sorted s{name, Fate::Left, {}, {}, r.exit};
    const QString path = folder.filePath(name);
    const char *target = nullptr;
    QList<InboxReport> reports;
    switch (r.exit) {
    case Consistent:
        s.fate = Fate::Imported;
        target = kInboxImported;
        s.text = QStringLiteral("conta %1, %2 extrato(s)").arg(r.account.contaDigito).arg(r.statements.size());
        break;
    case Inconsistent:
        s.fate = Fate::Pending;
        target = kInboxPending;
        s.text =
            QStringLiteral("conta %1, %2 inconsistência(s)").arg(r.account.contaDigito).arg(r.inconsistencies.size());
        break;
    case Refused:
    case Usage:
        s.fate = Fate::Refused;
        target = kInboxRefused;
        s.text = r.outcome.text;
        break;
    default: // the database failed or was busy: the file waits for the next run
        s.text = r.outcome.text;
        return s;
    }
    // Pending and refused files get the text and JSON reports placed with them; imported files
    // move alone.
    if (s.fate != Fate::Imported)
        reports = {{QString::fromLatin1(kReportText), reportText(r)},
                   {QString::fromLatin1(kReportJson), reportJsonBytes(r)}};
    const PlacedFile placed = placeFile(path, folder.filePath(QString::fromLatin1(target)), reports);
    if (placed.outcome.kind == ImportOutcome::Kind::Error) {
        // Committed or not, the file stays: a committed one is refused as
        // imported before by the next run, never imported twice.
        s.fate = Fate::Left;
        // Forced to Failure, the highest rank in overallExit, so the run as a whole reports the
        // stuck file.
        s.exit = Failure;
        s.text = placed.outcome.text;
        return s;
    }
    s.placedAt = folder.relativeFilePath(placed.path);
    // A move that succeeded with a remark adds the remark in parentheses.
    if (!placed.outcome.ok())
        s.text += QStringLiteral(" (%1)").arg(placed.outcome.text);
    return s;
}

// The file is opened first only to tell an unreadable file apart, since chooseLayout ignores a
// failed open. An unknown layout is refused before the database is touched. An account is used
// only when the file names exactly one registered account; otherwise the file is refused with
// Usage. Database errors leave the file waiting when busy, or failed otherwise.
Sorted sortFile(const data::Connection &conn, const InboxOptions &o, const QDir &folder, const QString &name)
{
    Report r;
    r.file = folder.filePath(name);
    ImportRequest request;
    request.file = r.file;
    request.commit = true;
    try {
        if (QFile file(r.file); !file.open(QIODevice::ReadOnly))
            return {name, Fate::Left, {}, messages::fileUnreadable(r.file), Failure};
        chooseLayout(request, r);
        if (!r.guess.layout) {
            r.fail(Refused, unknownLayout(r.guess.firstLine));
            return place(folder, name, r);
        }
        r.fileAccount = fileAccountOf(conn, o.company, r.file, r.layout);
        const std::optional<SelectedAccount> account =
            r.fileAccount->kind == FileAccountMatch::Kind::One
                ? readSelectedAccount(conn, r.fileAccount->sequencialContaCorrente)
                : std::nullopt;
        if (!account) {
            r.fail(Usage, fileAccountRefusal(*r.fileAccount));
            return place(folder, name, r);
        }
        importInto(conn, *account, request, r);
    } catch (const data::DatabaseError &e) {
        if (e.busy())
            r.fail(Busy, messages::databaseBusy());
        else
            r.fail(Failure, data::userMessage(e));
    }
    return place(folder, name, r);
}

// The run's status: a file left by a failure first, then refused, then
// pending.
int overallExit(const QList<Sorted> &files)
{
    // Waiting files count for nothing, and refused ones count as Refused even when their import
    // said Usage. For example, exits Inconsistent, Usage (refused) and Busy rank 1, 2 and 3, so
    // the run returns Busy; an empty list returns Consistent.
    int exit = Consistent;
    auto rank = [](int e) {
        switch (e) {
        case Failure:
            return 4;
        case Busy:
            return 3;
        case Refused:
        case Usage:
            return 2;
        case Inconsistent:
            return 1;
        default:
            return 0;
        }
    };
    for (const Sorted &s : files) {
        const int e = s.fate == Fate::Refused ? int(Refused) : s.exit;
        if (s.fate != Fate::Waiting && rank(e) > rank(exit))
            exit = e;
    }
    return exit;
}

QString summary(const QList<Sorted> &files)
{
    auto count = [&files](Fate f) {
        return std::count_if(files.cbegin(), files.cend(), [f](const Sorted &s) { return s.fate == f; });
    };
    return QStringLiteral("Importados: %1; pendentes: %2; recusados: %3; aguardando: %4; com falha: %5.")
        .arg(count(Fate::Imported))
        .arg(count(Fate::Pending))
        .arg(count(Fate::Refused))
        .arg(count(Fate::Waiting))
        .arg(count(Fate::Left));
}

// stopped, when not empty, is the error that cut the run short. JSON puts it in place of the
// summary as an error message, and text sends it to stderr after the rows.
void print(QTextStream &out, const InboxOptions &o, const QList<Sorted> &files, int exit, const QString &stopped)
{
    if (o.json) {
        QJsonArray list;
        for (const Sorted &s : files) {
            QJsonObject f{{QStringLiteral("arquivo"), s.name},
                          {QStringLiteral("situacao"), fateName(s.fate)},
                          {QStringLiteral("texto"), s.text}};
            if (!s.placedAt.isEmpty())
                f[QStringLiteral("destino")] = s.placedAt;
            // Waiting files have had no import, hence no exit code.
            if (s.fate != Fate::Waiting)
                f[QStringLiteral("codigoSaida")] = s.exit;
            list.append(f);
        }
        const QString last = stopped.isEmpty() ? summary(files) : stopped;
        const QJsonObject root{
            {QStringLiteral("pasta"), o.folder},
            {QStringLiteral("arquivos"), list},
            {QStringLiteral("codigoSaida"), exit},
            {QStringLiteral("mensagem"),
             QJsonObject{{QStringLiteral("tipo"), stopped.isEmpty() ? kindName(ImportOutcome::Kind::Information)
                                                                    : kindName(ImportOutcome::Kind::Error)},
                         {QStringLiteral("texto"), last}}}};
        out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
        out.flush();
        return;
    }
    for (const Sorted &s : files) {
        // Padded to 11 characters so the names line up; the longest state, aguardando, has 10.
        out << fateName(s.fate).leftJustified(11) << s.name;
        if (!s.placedAt.isEmpty())
            out << " -> " << s.placedAt;
        if (!s.text.isEmpty())
            out << ": " << s.text;
        out << '\n';
    }
    // Flushed before anything goes to stderr, so the rows print ahead of the error.
    out.flush();
    if (stopped.isEmpty())
        out << summary(files) << '\n';
    else
        QTextStream(stderr) << "orvik-import: " << stopped << Qt::endl;
    out.flush();
}

} // namespace

// The order is: folder check, lock, subfolders, scan, then one connection for all ready files.
// Growing and temporary files are listed after them as waiting, without touching the database.
int runInbox(const InboxOptions &o, QTextStream &out)
{
    QList<Sorted> files;
    const QDir folder(o.folder);
    if (!QFileInfo(o.folder).isDir()) {
        print(out, o, files, Usage, messages::inboxNotAFolder(o.folder));
        return Usage;
    }
    InboxLock lock(o.folder);
    if (!lock.tryLock()) {
        // An empty error means another run holds the lock, so this run waits for it. A non-empty
        // error, here or after waiting, ends the run as Failure.
        if (lock.error().isEmpty()) {
            QTextStream(stderr) << "orvik-import: outra execução está importando esta pasta; aguardando." << Qt::endl;
            lock.lock();
        }
        if (!lock.error().isEmpty()) {
            print(out, o, files, Failure, lock.error());
            return Failure;
        }
    }
    for (const char *sub : {kInboxImported, kInboxPending, kInboxRefused})
        folder.mkpath(QString::fromLatin1(sub));

    const InboxScan scan = scanInbox(o.folder, o.settleMs);
    // No connection is opened when nothing is ready, so a run over a folder with nothing to take
    // needs no database.
    if (!scan.ready.isEmpty()) {
        try {
            const data::Connection conn =
                backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));
            for (const QString &name : scan.ready)
                files << sortFile(conn, o, folder, name);
        } catch (const data::DatabaseError &e) {
            // Rows already sorted are still printed, with the error as the stop message.
            const int exit = e.busy() ? Busy : Failure;
            print(out, o, files, exit, e.busy() ? messages::databaseBusy() : data::userMessage(e));
            return exit;
        }
    }
    for (const QString &name : scan.growing)
        files << Sorted{name, Fate::Waiting, {}, QStringLiteral("ainda sendo gravado"), Consistent};
    for (const QString &name : scan.temporary)
        files << Sorted{name, Fate::Waiting, {}, QStringLiteral("nome de arquivo temporário"), Consistent};
    const int exit = overallExit(files);
    print(out, o, files, exit, {});
    return exit;
}

} // namespace orvikimport
