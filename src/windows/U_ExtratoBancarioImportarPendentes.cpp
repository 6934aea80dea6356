// The import dialog's pending files: what orvik-import --inbox left in the
// inbox's pendentes/ for a person to correct, opened into the review like
// any file and moved to importados/ once committed.
#include "framework/Handler.h"
#include "import/InboxFolder.h"
#include "import/LayoutRecognition.h"
#include "import/MessageText.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/MessageBox.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>

namespace windows {

using framework::handler;

namespace {

// The per-user setting holding the inbox folder, written only when the folder actually changes.
const QString kInboxSetting = QStringLiteral("importacao/pastaEntrada");

// How many inconsistencies the inbox found, from the report beside the file.
std::optional<int> inconsistencyCount(const QString &pendingFile)
{
    // The report's name is the pending file's full path with kReportJson appended.
    QFile report(pendingFile + QString::fromLatin1(import::kReportJson));
    if (!report.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Both a missing field and malformed JSON end up as a non-number value, so both give nullopt;
    // the item then simply has no tooltip.
    const QJsonValue n =
        QJsonDocument::fromJson(report.readAll()).object().value(QStringLiteral("numeroInconsistencias"));
    return n.isDouble() ? std::optional(n.toInt()) : std::nullopt;
}

} // namespace

// The box takes grid row 4 across all four columns. It is listed at once from the remembered inbox
// folder.
void TF_ExtratoBancarioImportar::addPendingFiles(QGridLayout *grid)
{
    GB_Pendentes = new QGroupBox(clientArea());
    GB_Pendentes->setObjectName(QStringLiteral("GB_Pendentes"));
    auto *layout = new QGridLayout(GB_Pendentes);
    inboxLabel_ = new QLabel(GB_Pendentes);
    edPastaEntrada = new QLineEdit(GB_Pendentes);
    edPastaEntrada->setObjectName(QStringLiteral("edPastaEntrada"));
    edPastaEntrada->setText(userSettings().value(kInboxSetting).toString());
    inboxLabel_->setBuddy(edPastaEntrada);
    b_pastaEntrada = new QToolButton(GB_Pendentes);
    b_pastaEntrada->setObjectName(QStringLiteral("b_pastaEntrada"));
    b_pastaEntrada->setIcon(widgets::icon(widgets::IconId::Folder));
    b_pastaEntrada->setFocusPolicy(Qt::NoFocus);
    lstPendentes = new QListWidget(GB_Pendentes);
    lstPendentes->setObjectName(QStringLiteral("lstPendentes"));
    // A few names at a time: the dialog stays a dialog.
    lstPendentes->setMaximumHeight(lstPendentes->fontMetrics().lineSpacing() * 5 + 8);
    layout->addWidget(inboxLabel_, 0, 0);
    layout->addWidget(edPastaEntrada, 0, 1);
    layout->addWidget(b_pastaEntrada, 0, 2);
    layout->addWidget(lstPendentes, 1, 0, 1, 3);
    grid->addWidget(GB_Pendentes, 4, 0, 1, 4);

    connect(edPastaEntrada, &QLineEdit::editingFinished, this, [this] { handler([this] { edPastaEntradaExit(); }); });
    connect(b_pastaEntrada, &QToolButton::clicked, this, [this] { handler([this] { b_pastaEntradaClick(); }); });
    connect(lstPendentes, &QListWidget::itemClicked, this, [this] { handler([this] { lstPendentesClick(); }); });
    connect(lstPendentes, &QListWidget::itemDoubleClicked, this,
            [this] { handler([this] { lstPendentesDblClick(); }); });
    refreshPendingFiles();
}

void TF_ExtratoBancarioImportar::retranslatePendingFiles()
{
    GB_Pendentes->setTitle(tr("Arquivos pendentes da pasta de entrada"));
    inboxLabel_->setText(tr("Pasta de entrada "));
    edPastaEntrada->setToolTip(tr("A pasta que o orvik-import --inbox importa: os arquivos com inconsistências "
                                  "ficam em pendentes/ até serem corrigidos e gravados aqui."));
    lstPendentes->setToolTip(tr("Um clique escolhe o arquivo; um clique duplo o importa."));
}

// The displayed name is only the file name, and the full path is kept in Qt::UserRole for the
// click handlers. listedInbox_ is updated even when empty, so an empty folder is not listed again
// either.
void TF_ExtratoBancarioImportar::refreshPendingFiles()
{
    lstPendentes->clear();
    const QString inbox = edPastaEntrada->text().trimmed();
    listedInbox_ = inbox;
    if (inbox.isEmpty())
        return;
    for (const QString &path : import::pendingFiles(inbox)) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), lstPendentes);
        item->setData(Qt::UserRole, path);
        if (const std::optional<int> n = inconsistencyCount(path))
            item->setToolTip(tr("Inconsistências: %1").arg(*n));
    }
}

// editingFinished also fires when focus leaves the field. Refreshing then would clear the list
// under the click that moved the focus, so the setting is saved and the list rebuilt only on a
// real change.
void TF_ExtratoBancarioImportar::edPastaEntradaExit()
{
    // Left unchanged, the list stays: a click on it must find its item.
    const QString inbox = edPastaEntrada->text().trimmed();
    if (inbox == listedInbox_)
        return;
    userSettings().setValue(kInboxSetting, inbox);
    refreshPendingFiles();
}

// setText does not emit editingFinished, so the change is applied by calling the handler directly.
// A cancelled dialog changes nothing.
void TF_ExtratoBancarioImportar::b_pastaEntradaClick()
{
    const QString folder = widgets::fileDialog(widgets::FileDialogMode::Directory,
                                               tr("Selecione a pasta de entrada dos arquivos do banco"),
                                               edPastaEntrada->text().trimmed(), {}, this);
    if (folder.isEmpty())
        return;
    edPastaEntrada->setText(QDir::toNativeSeparators(folder));
    edPastaEntradaExit();
}

// The file and the layout its content shows, as the user would choose them.
void TF_ExtratoBancarioImportar::lstPendentesClick()
{
    // When the layout cannot be recognised, the previous radio choice stays. When the file cannot
    // be opened, the path is set but the layout is left alone.
    const QListWidgetItem *item = lstPendentes->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    edArquivo->setText(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // the import says the file cannot be read
    if (const import::LayoutGuess guess = import::recognizeLayout(file.read(import::kLayoutProbeBytes)); guess.layout) {
        layouts_->button(int(*guess.layout))->setChecked(true);
        RadioGroup1Click();
    }
}

// A double click chooses the file as a single click does and then runs the whole OK path, with all
// its checks and questions.
void TF_ExtratoBancarioImportar::lstPendentesDblClick()
{
    lstPendentesClick();
    if (!edArquivo->text().isEmpty())
        SpeedButton2Click();
}

// Only a file whose folder canonically equals the inbox's pending folder is moved; any other
// imported file stays where it is. A failed move shows a warning, but the caller still closes the
// dialog.
void TF_ExtratoBancarioImportar::finishPendingFile(const QString &caminho)
{
    const QString inbox = edPastaEntrada->text().trimmed();
    if (inbox.isEmpty())
        return;
    const QFileInfo pending(QDir(inbox).filePath(QString::fromLatin1(import::kInboxPending)));
    if (!pending.exists() ||
        QFileInfo(QFileInfo(caminho).absolutePath()).canonicalFilePath() != pending.canonicalFilePath())
        return;
    const import::PlacedFile placed = import::finishPendingFile(caminho);
    if (!placed.outcome.ok())
        widgets::message(widgets::MessageKind::Warning, import::messages::shown(placed.outcome.text), QMessageBox::Ok,
                         {}, this);
}

} // namespace windows
