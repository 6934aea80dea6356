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
    // As the static getters build theirs; a dialog of our own also takes
    // the selected filter and the default extension.
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    switch (request.mode) {
    case FileDialogMode::Open:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogMode::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileDialogMode::Directory:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString fileDialog(FileDialogMode mode, const QString &caption, const QString &directory, const QString &filter,
                   QWidget *parent)
{
    return fileDialog(FileDialogRequest{mode, caption, directory, filter, parent, {}, {}});
}

QString fileDialog(const FileDialogRequest &request)
{
    if (const FileDialogHandler &handler = installedHandler())
        return handler(request);
    return showModal(request);
}

ScopedFileDialogHandler::ScopedFileDialogHandler(FileDialogHandler handler)
    : previous_(std::exchange(installedHandler(), std::move(handler)))
{}

ScopedFileDialogHandler::~ScopedFileDialogHandler()
{
    installedHandler() = std::move(previous_);
}

} // namespace widgets
