#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace widgets {

enum class FileDialogMode { Open, Save, Directory };

struct FileDialogRequest
{
    FileDialogMode mode = FileDialogMode::Open;
    QString caption;
    QString directory; // start folder, or a file name to preselect
    QString filter;    // "Arquivos OFX (*.ofx);;Todos os arquivos (*)"
    QWidget *parent = nullptr;
    QString selectedFilter; // one of `filter`'s entries; empty: the first
    QString defaultSuffix;  // added to a typed name without one ("ret")
};

// Returns the chosen path, or an empty string when the user cancelled.
using FileDialogHandler = std::function<QString(const FileDialogRequest &)>;

// The one file dialog of the module: a modal Qt file dialog unless a handler
// is installed (tests install one to choose the file).
QString fileDialog(FileDialogMode mode, const QString &caption, const QString &directory = {},
                   const QString &filter = {}, QWidget *parent = nullptr);
// The same with every setting of the request.
QString fileDialog(const FileDialogRequest &request);

class ScopedFileDialogHandler
{
public:
    explicit ScopedFileDialogHandler(FileDialogHandler handler);
    ~ScopedFileDialogHandler();
    ScopedFileDialogHandler(const ScopedFileDialogHandler &) = delete;
    ScopedFileDialogHandler &operator=(const ScopedFileDialogHandler &) = delete;

private:
    FileDialogHandler previous_;
};

} // namespace widgets
