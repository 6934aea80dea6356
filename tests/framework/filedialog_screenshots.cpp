// Writes pictures of the module's file dialog into the folder given as
// argument, before (Qt's dialog as it comes) and after (the module's):
//   QT_QPA_PLATFORM=offscreen filedialog_screenshots docs/screenshots
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Language.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A folder as a clerk has it: bank files with long names and known dates.
void fillFolder(const QString &path)
{
    const char *names[] = {"EXTRATO_ITAU_AG0912_CC924715_2026-12-17.ofx",
                           "EXTRATO_BRADESCO_AG3381_CC0045521_2026-11-30.ofx",
                           "CNAB240_RETORNO_BANCO_DO_BRASIL_20261201.ret", "planilha conciliacao dezembro.xlsx"};
    QDateTime when(QDate(2026, 12, 17), QTime(9, 30));
    for (const char *name : names) {
        QFile file(path + u'/' + QString::fromLatin1(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray(2048, 'x'));
            file.flush();
            file.setFileTime(when, QFileDevice::FileModificationTime);
        }
        when = when.addDays(-9);
    }
}

// Grabs the modal file dialog `open` shows, then cancels it.
bool grabDialog(const QString &path, const std::function<void()> &open)
{
    bool saved = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog) {
            QTest::qWait(300); // the folder is read in the background
            saved = testsupport::saveScreenshot(dialog, path);
            static_cast<QDialog *>(dialog)->reject();
        }
    });
    open();
    return saved;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);
    QTemporaryDir files;
    fillFolder(files.path());
    const QString filter = QStringLiteral("Arquivos OFX (*.ofx);;Todos os arquivos (*)");

    widgets::LanguageSwitcher switcher;
    switcher.setLanguage(1);
    bool ok = grabDialog(folder.filePath(QStringLiteral("FileDialog_antes.png")), [&] {
        // What the module showed before: Qt's dialog with no locale or size of its own.
        QFileDialog dialog(nullptr, QStringLiteral("Selecione o arquivo"), files.path(), QStringLiteral("Todos (*)"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.exec();
    });
    const struct
    {
        int language;
        const char *suffix;
    } languages[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto &language : languages) {
        switcher.setLanguage(language.language);
        ok &= grabDialog(folder.filePath(QStringLiteral("FileDialog_depois%1.png").arg(QLatin1String(language.suffix))),
                         [&] {
                             widgets::fileDialog(widgets::FileDialogMode::Open, QStringLiteral("Selecione o arquivo"),
                                                 files.path(), filter);
                         });
    }
    return ok ? 0 : 1;
}
