/*
 * Opens files and addresses with external programs through one function-local opener slot. When
 * ScopedDocumentOpener has put an opener there, both open functions hand it their argument and
 * return its answer; otherwise they ask the desktop. Spreadsheets fall back to soffice when the
 * desktop cannot open them.
 */
#include "platform/widgets/OpenDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

namespace widgets {

namespace {

DocumentOpener &installedOpener()
{
    static DocumentOpener opener;
    return opener;
}

bool openWithDesktop(const QString &path)
{
    // Absolute, so that a name beginning with "-" never reads as an option.
    const QString file = QFileInfo(path).absoluteFilePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return true;
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // findExecutable searches the PATH; an empty result means no soffice was found, and the call
    // returns false.
    return !office.isEmpty() && QProcess::startDetached(office, {file});
}

} // namespace

bool openSpreadsheet(const QString &path)
{
    if (const DocumentOpener &opener = installedOpener())
        return opener(path);
    return openWithDesktop(path);
}

QUrl documentUrl(const QString &location)
{
    const QUrl url(location.trimmed());
    // One letter before ":" is a drive ("C:\\docs"), not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath());
}

bool openDocument(const QString &location)
{
    if (const DocumentOpener &opener = installedOpener())
        return opener(location);
    return QDesktopServices::openUrl(documentUrl(location));
}

ScopedDocumentOpener::ScopedDocumentOpener(DocumentOpener opener)
    : previous_(std::exchange(installedOpener(), std::move(opener)))
{}

ScopedDocumentOpener::~ScopedDocumentOpener()
{
    installedOpener() = std::move(previous_);
}

} // namespace widgets
