#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/WaitCursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace widgets;

namespace {

Qt::CursorShape currentCursor()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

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
    void hourglassRestoredOnEveryPath();
    void languages_data();
    void languages();
};

void TestModuleDialogs::recorderAnswersAndReadsMessages()
{
    MessageRecorder recorder;
    recorder.answerNext(QMessageBox::No);
    QCOMPARE(message(MessageKind::Confirmation, QStringLiteral("Deseja excluir registro?"),
                     QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    // Without a queued answer: Yes or OK when offered, else the first button.
    QCOMPARE(message(MessageKind::Confirmation, QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel),
             QMessageBox::Yes);
    QCOMPARE(message(MessageKind::Error, QStringLiteral("Erro no filtro!")), QMessageBox::Ok);
    QCOMPARE(message(MessageKind::Warning, QStringLiteral("x"), QMessageBox::Cancel | QMessageBox::Retry),
             QMessageBox::Retry);

    QCOMPARE(recorder.texts(), (QStringList{"Deseja excluir registro?", "Dados alterados. Deseja gravar o registro?",
                                            "Erro no filtro!", "x"}));
    QCOMPARE(recorder.messages().at(2).kind, MessageKind::Error);
    QCOMPARE(recorder.messages().at(1).buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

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
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Programa de Teste"));
    // No handler: a real modal box; answer it from inside its event loop.
    QString shownText;
    QString shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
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
    request.filter = QStringLiteral("Arquivos Texto (*.ret);;Arquivos OFX (*.ofx);;Todos (*.*)");
    request.selectedFilter = QStringLiteral("Arquivos OFX (*.ofx)");
    request.defaultSuffix = QStringLiteral("ofx");
    const QString chosen = fileDialog(request);
    QCOMPARE(filters, (QStringList{"Arquivos Texto (*.ret)", "Arquivos OFX (*.ofx)", "Todos (*.*)"}));
    QCOMPARE(selected, QStringLiteral("Arquivos OFX (*.ofx)"));
    QCOMPARE(chosen, QDir(dir.path()).filePath(QStringLiteral("extrato.ofx")));
}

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
    QCOMPARE(messageKindCaption(MessageKind::Confirmation), caption);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yesButton);

    // Switching back removes the translation again.
    QVERIFY(switcher.setLanguage(1));
    QCOMPARE(messageKindCaption(MessageKind::Confirmation), QStringLiteral("Confirmação"));
}

QTEST_MAIN(TestModuleDialogs)
#include "tst_moduledialogs.moc"
