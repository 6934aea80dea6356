#include "platform/widgets/FileDialog.h"

#include <QApplication>
#include <QFileDialog>

#include <utility>

namespace widgets {

namespace {

FileDialogHandler &installedHandler()
{
    static FileDialogHandler handler;
    return handler;
}

QString showModal(const FileDialogRequest &request)
{
    QWidget *parent = request.parent ? request.parent : QApplication::activeWindow();
    switch (request.mode) {
    case FileDialogMode::Open:
        return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
    case FileDialogMode::Save:
        return QFileDialog::getSaveFileName(parent, request.caption, request.directory, request.filter);
    case FileDialogMode::Directory:
        return QFileDialog::getExistingDirectory(parent, request.caption, request.directory);
    }
    return {};
}

} // namespace

QString fileDialog(FileDialogMode mode, const QString &caption, const QString &directory,
                   const QString &filter, QWidget *parent)
{
    const FileDialogRequest request{mode, caption, directory, filter, parent};
    if (const FileDialogHandler &handler = installedHandler())
        return handler(request);
    return showModal(request);
}

ScopedFileDialogHandler::ScopedFileDialogHandler(FileDialogHandler handler)
    : previous_(std::exchange(installedHandler(), std::move(handler)))
{
}

ScopedFileDialogHandler::~ScopedFileDialogHandler()
{
    installedHandler() = std::move(previous_);
}

} // namespace widgets
