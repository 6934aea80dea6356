/*
 * Tests the dialog layer's two paths. message and fileDialog either go to the innermost installed
 * recorder, which answers from a queue and logs each request, or, when no recorder is installed,
 * open a real modal Qt dialog. The real dialog is driven by a zero-delay timer started before the
 * blocking call, so the lambda runs inside the dialog's own event loop. Recorders are scoped
 * objects that nest. LanguageSwitcher must change both the program's captions and Qt's own dialog
 * texts, and WaitCursor guards must leave no override cursor behind after a normal exit, an
 * exception or nesting.
 */
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <stdexcept>

using namespace widgets;

namespace {

// Returns the arrow when no override is set, so a check reads the same with and without a guard.
Qt::CursorShape currentCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// Throws while the guard is still alive, so the caller sees whether stack unwinding removes the
// wait cursor.
void failingRequery()
{
    WaitCursor hourglass;
    QCOMPARE(currentCursor(), Qt::WaitCursor);
    throw std::runtime_error("ORA-00942");
}

} // namespace

class TestModuleDialogs : public QObject
{
    Q_OBJECT

private slots:
    void recorderAnswersAndReadsMessages();
    void handlersNestAndRestore();
    void realBoxShowsKindAndButtons_data();
    void realBoxShowsKindAndButtons();
    void fileDialogAnswers();
    void realFileDialogTakesFilterAndExtension();
    void realFileDialogSpeaksInterfaceLanguage_data();
    void realFileDialogSpeaksInterfaceLanguage();
    void hourglassRestoredOnEveryPath();
    void languages_data();
    void languages();
};

void TestModuleDialogs::recorderAnswersAndReadsMessages()
{
    MessageRecorder recorder;
    // The queued answer is used by the next message only; later calls fall back to the default
    // rule described below.
    recorder.answerNext(QMessageBox::No);
    QCOMPARE(message(MessageKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                     QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    // Without a queued answer: Yes or OK when offered, else the first button.
    QCOMPARE(message(MessageKind::Confirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
             QMessageBox::Yes);
    QCOMPARE(message(MessageKind::Error, QStringLiteral("Erro no filtro!")), QMessageBox::Ok);
    // Neither Yes nor OK is offered here, and Retry is the expected answer rather than Cancel.
    QCOMPARE(message(MessageKind::Warning, QStringLiteral("x"), QMessageBox::Cancel | QMessageBox::Retry),
             QMessageBox::Retry);

    // The recorder keeps every text in call order, together with each request's kind and buttons,
    // so the entries can be checked by position.
    QCOMPARE(recorder.texts(), (QStringList{"Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?",
                                            "Erro no filtro!", "x"}));
    QCOMPARE(recorder.messages().at(2).kind, MessageKind::Error);
    QCOMPARE(recorder.messages().at(1).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

// Only the innermost recorder gets messages. Once it goes out of scope the outer one receives them
// again, and the outer one never saw "inner". The fourth argument is stored as the title.
void TestModuleDialogs::handlersNestAndRestore()
{
    MessageRecorder outer;
    {
        MessageRecorder inner;
        message(MessageKind::Information, QStringLiteral("inner"));
        QCOMPARE(inner.texts(), QStringList{"inner"});
    }
    message(MessageKind::Information, QStringLiteral("outer"), QMessageBox::Ok,
            QStringLiteral(".:: Processo Concluído ::."));
    QCOMPARE(outer.texts(), QStringList{"outer"});
    QCOMPARE(outer.messages().first().title, QStringLiteral(".:: Processo Concluído ::."));
}

void TestModuleDialogs::realBoxShowsKindAndButtons_data()
{
    // Kind and icon travel as int because QTest data columns need registered types.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addRow("confirmation") << int(MessageKind::Confirmation) << "Confirmação" << int(QMessageBox::Question);
    QTest::addRow("error") << int(MessageKind::Error) << "Erro" << int(QMessageBox::Critical);
    // A plain box: no icon, the program's name as its caption.
    QTest::addRow("plain") << int(MessageKind::Plain) << "Programa de Teste" << int(QMessageBox::NoIcon);
}

void TestModuleDialogs::realBoxShowsKindAndButtons()
{
    QFETCH(int, kind);
    // Must be set before the box is built, because the plain kind takes the program's display name
    // as its caption.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Programa de Teste"));
    // No handler: a real modal box; answer it from inside its event loop.
    QString shownText;
    QString shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // message blocks in the box's event loop, so this lambda runs while the box is open. The
    // captured values are read only after message returns.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        // Clicking No both closes the box and becomes the value that message returns.
        box->button(QMessageBox::No)->click();
    });
    const auto answer =
        message(MessageKind(kind), QStringLiteral("Deseja excluir registro?"), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(shownText, QStringLiteral("Deseja excluir registro?"));
    QTEST(shownTitle, "title");
    QTEST(int(shownIcon), "icon");
}

void TestModuleDialogs::fileDialogAnswers()
{
    // A queued path is returned by the next request. With nothing queued the answer is an empty
    // string, the same as a cancelled dialog. Both requests are logged with their mode and filter.
    FileDialogRecorder files;
    files.answerNext(QStringLiteral("/tmp/extrato.ofx"));
    QCOMPARE(
        fileDialog(FileDialogMode::Open, QStringLiteral("Abrir"), QString(), QStringLiteral("Arquivos OFX (*.ofx)")),
        QStringLiteral("/tmp/extrato.ofx"));
    QCOMPARE(fileDialog(FileDialogMode::Save, QStringLiteral("Salvar")), QString()); // cancelled
    QCOMPARE(files.requests().size(), 2);
    QCOMPARE(files.requests().at(0).filter, QStringLiteral("Arquivos OFX (*.ofx)"));
    QCOMPARE(files.requests().at(1).mode, FileDialogMode::Save);
}

void TestModuleDialogs::realFileDialogTakesFilterAndExtension()
{
    // No handler: a real dialog; read it and type a name without extension.
    QTemporaryDir dir;
    QStringList filters;
    QString selected;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        dialog->selectFile(QStringLiteral("extrato"));
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept is protected
    });
    FileDialogRequest request;
    request.mode = FileDialogMode::Save;
    request.caption = QStringLiteral("Salvar");
    request.directory = dir.path();
    // The ;;-separated string must become three name filters. selectedFilter preselects one of
    // them, and defaultSuffix turns the typed "extrato" into dir/extrato.ofx.
    request.filter = QStringLiteral("Arquivos Texto (*.ret);;Arquivos OFX (*.ofx);;Todos (*.*)");
    request.selectedFilter = QStringLiteral("Arquivos OFX (*.ofx)");
    request.defaultSuffix = QStringLiteral("ofx");
    const QString chosen = fileDialog(request);
    QCOMPARE(filters, (QStringList{"Arquivos Texto (*.ret)", "Arquivos OFX (*.ofx)", "Todos (*.*)"}));
    QCOMPARE(selected, QStringLiteral("Arquivos OFX (*.ofx)"));
    QCOMPARE(chosen, QDir(dir.path()).filePath(QStringLiteral("extrato.ofx")));
}

void TestModuleDialogs::realFileDialogSpeaksInterfaceLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("nameCaption");

    // The number passed to setLanguage is paired with the locale whose date and size formats the
    // list must use, and with the expected name column caption.
    QTest::addRow("Portuguese") << 1 << QLocale(QLocale::Portuguese, QLocale::Brazil) << "Nome";
    QTest::addRow("Spanish") << 2 << QLocale(QLocale::Spanish, QLocale::Spain) << "Nombre";
    QTest::addRow("English") << 3 << QLocale(QLocale::English, QLocale::UnitedStates) << "Name";
}

void TestModuleDialogs::realFileDialogSpeaksInterfaceLanguage()
{
    QFETCH(int, language);
    QFETCH(QLocale, locale);
    QFETCH(QString, nameCaption);

    LanguageSwitcher switcher;
    QVERIFY(switcher.setLanguage(language));
    QTemporaryDir dir;
    // A long name, 2048 bytes and a fixed modification time give known values that the dialog's
    // list must format in the chosen language, and a width that the name column must fit.
    const QString longName = QStringLiteral("EXTRATO_BRADESCO_AG3381_CC0045521_2026-11-30.ofx");
    const QDateTime modified(QDate(2026, 12, 17), QTime(9, 30));
    {
        QFile file(QDir(dir.path()).filePath(longName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        file.flush(); // a later flush would stamp the time again
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    QString caption, date, size;
    int nameWidth = 0, nameNeeds = 0;
    // If no tree view named treeView is found, the captured values stay empty and the comparisons
    // below fail. Column 0 is the name, 1 the size and 3 the date. reject makes fileDialog return
    // an empty string.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *list = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (list) {
            QAbstractItemModel *model = list->model();
            // The folder is read in the background.
            QTRY_VERIFY(!model->match(model->index(0, 0, list->rootIndex()), Qt::DisplayRole, longName).isEmpty());
            const QModelIndex name =
                model->match(model->index(0, 0, list->rootIndex()), Qt::DisplayRole, longName).value(0);
            caption = model->headerData(0, Qt::Horizontal).toString();
            size = name.siblingAtColumn(1).data().toString();
            date = name.siblingAtColumn(3).data().toString();
            nameWidth = list->columnWidth(0);
            nameNeeds = list->fontMetrics().horizontalAdvance(longName) + 32; // with its icon and margins
        }
        if (dialog)
            static_cast<QDialog *>(dialog)->reject();
    });
    QCOMPARE(fileDialog(FileDialogMode::Open, QStringLiteral("Abrir"), dir.path()), QString());
    QCOMPARE(caption, nameCaption);
    QCOMPARE(date, locale.toString(modified, QLocale::ShortFormat));
    QCOMPARE(size, locale.formattedDataSize(2048));
    // On failure the message shows both widths.
    QVERIFY2(nameWidth > nameNeeds, qPrintable(QStringLiteral("%1 <= %2").arg(nameWidth).arg(nameNeeds)));
}

// Covers three paths: normal scope exit, an exception thrown through failingRequery, and nested
// guards, where the inner one's destruction must not clear the outer one's cursor.
void TestModuleDialogs::hourglassRestoredOnEveryPath()
{
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor hourglass;
        QCOMPARE(currentCursor(), Qt::WaitCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, failingRequery());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    {
        WaitCursor outer;
        {
            WaitCursor inner;
        }
        QCOMPARE(currentCursor(), Qt::WaitCursor); // the outer guard still holds
    }
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestModuleDialogs::languages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("yesButton");

    QTest::addRow("Portuguese") << 1 << "Confirmação"
                                << "&Sim";
    QTest::addRow("Spanish") << 2 << "Confirmación"
                             << "&Sí";
    QTest::addRow("English") << 3 << "Confirmation"
                             << "&Yes";
    // An unknown language number falls back to Portuguese, the same as 1.
    QTest::addRow("unknown number: Portuguese") << 7 << "Confirmação"
                                                << "&Sim";
}

void TestModuleDialogs::languages()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, yesButton);

    LanguageSwitcher switcher;
    QVERIFY(switcher.setLanguage(language));
    // The caption shows the program's own translation, and the Yes text read in the QPlatformTheme
    // context shows that Qt's own translations were installed as well.
    QCOMPARE(messageKindCaption(MessageKind::Confirmation), caption);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yesButton);

    // Switching back removes the translation again.
    QVERIFY(switcher.setLanguage(1));
    QCOMPARE(messageKindCaption(MessageKind::Confirmation), QStringLiteral("Confirmação"));
}

// QTEST_MAIN creates a QApplication here, which the real dialogs need.
QTEST_MAIN(TestModuleDialogs)
#include "tst_moduledialogs.moc"
