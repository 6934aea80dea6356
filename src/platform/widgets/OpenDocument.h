#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace widgets {

// Starts the program that shows a file; true when one was started.
using DocumentOpener = std::function<bool(const QString &path)>;

// Opens a spreadsheet file for viewing: the desktop's default program for
// it, else the office suite's `soffice` when it is installed. Starts the
// program and returns at once (nothing waits for it). Returns false when
// neither could be started. Tests install an opener instead.
bool openSpreadsheet(const QString &path);

// Opens a document (any type) with the desktop's default program for it:
// a local path, or an address with a scheme (https://..., file://...),
// which the desktop's browser or handler opens. Tests install an opener
// instead; it receives `location` as given.
bool openDocument(const QString &location);

// What openDocument hands to the desktop: an address with a scheme as it
// is, anything else as a local file, made absolute.
QUrl documentUrl(const QString &location);

class ScopedDocumentOpener
{
public:
    explicit ScopedDocumentOpener(DocumentOpener opener);
    ~ScopedDocumentOpener();
    ScopedDocumentOpener(const ScopedDocumentOpener &) = delete;
    ScopedDocumentOpener &operator=(const ScopedDocumentOpener &) = delete;

private:
    DocumentOpener previous_;
};

} // namespace widgets
