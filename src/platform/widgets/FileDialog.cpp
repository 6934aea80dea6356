#include "platform/widgets/FileDialog.h"

#include "platform/widgets/Language.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTimer>
#include <QTreeView>
#include <utility>

namespace widgets {

namespace {

FileDialogHandler &installedHandler()
{
    static FileDialogHandler handler;
    return handler;
}

// Qt's file model writes sizes and dates in the system locale (English on
// most hosts); this view of it writes them in the interface's language.
class LocalizedFileModel : public QIdentityProxyModel
{
public:
    LocalizedFileModel(const QLocale &locale, QObject *parent) : QIdentityProxyModel(parent), locale_(locale) {}

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3)
                return locale_.toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return locale_.formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    QLocale locale_;
};

// Wide enough for a bank file's long name beside its type and date.
constexpr int minimumDialogWidth = 960;
constexpr int nameColumnWidth = 420;
constexpr int typeColumnWidth = 130;

// The dialog lays its columns out when shown, so this runs after that.
void widenColumns(QTreeView *list, const QLocale &locale)
{
    QHeaderView *header = list->header();
    header->resizeSection(0, nameColumnWidth);
    header->resizeSection(2, typeColumnWidth);
    const QString longestDate = locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)), QLocale::ShortFormat);
    header->resizeSection(3, qMax(header->sectionSize(3), list->fontMetrics().horizontalAdvance(longestDate) + 24));
}

QString showModal(const FileDialogRequest &request)
{
    QWidget *parent = request.parent ? request.parent : QApplication::activeWindow();
    // As the static getters build theirs; a dialog of our own also takes
    // the selected filter and the default extension.
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    // Qt's own dialog, so that it speaks the interface's language rather
    // than the desktop's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(interfaceLocale());
    dialog.setProxyModel(new LocalizedFileModel(interfaceLocale(), &dialog));
    dialog.resize(qMax(dialog.sizeHint().width(), minimumDialogWidth), dialog.sizeHint().height());
    if (auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView")))
        QTimer::singleShot(0, list, [list] { widenColumns(list, interfaceLocale()); });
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
