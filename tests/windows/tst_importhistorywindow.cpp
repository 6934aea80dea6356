// The import history window: opened from the statement list, its lists,
// saving the original file and undoing a whole import.
#include "../framework/GridWindowSupport.h"
#include "../import/PipelineTestSupport.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "import/ImportHistory.h"
#include "platform/data/Query.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportacoes.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

using namespace windows;
using namespace pipelinetest;

namespace {

// One line a day for 30 days of May 2023, into account 2.
QByteArray thirtyDays()
{
    // The days run 1 to 30 May; 31 May is left out. Each line is a 'D' with amount 100 + d (100 to
    // 129) and document number d + 1. The 31st therefore counts as a new day in
    // `reviewMarksTheDaysImportedAlike`.
    QList<CnabLine> lines;
    for (int d = 0; d < 30; ++d)
        lines << cnabLine(QDate(2023, 5, 1).addDays(d), 100 + d, 'D', QStringLiteral("TARIFA BANCARIA"),
                          QString::number(d + 1));
    // `init` keeps these bytes in `bytes`, so the saved copy can be compared with them byte for
    // byte.
    return cnabFile(Cnab::Bank237, lines);
}

} // namespace

// Every test function starts from a fresh demo database. Each holds one committed import of the 30
// May days for `kAccountBradesco`, with 15 May marked reconciled. Errors reported through the
// error hook go into `errors` instead of boxes. Every test ends by checking that nothing was
// reported.
class TestImportHistoryWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Installed in `init` and removed in `cleanup` before the database, in reverse order of
    // creation.
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;
    QStringList errors;
    QTemporaryDir dir;
    QByteArray bytes;
    // Id of the import committed in `init`.
    qint64 importId = 0;

    data::Connection conn() const { return db->connection(); }
    // Counts account 2's statements dated 1 to 31 May. After `init` this is 30, one per imported
    // day.
    qint64 mayStatements() const
    {
        return count(conn(),
                     QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                                    " WHERE SEQUENCIAL_CONTA_CORRENTE = 2 AND DATA_MOVIMENTO BETWEEN :A AND :B"),
                     {{QStringLiteral("A"), QDate(2023, 5, 1)}, {QStringLiteral("B"), QDate(2023, 5, 31)}});
    }
    // A window that does not become active only logs a warning. The checks that follow then show
    // what went wrong.
    std::unique_ptr<TF_ExtratoBancarioImportacoes> openWindow()
    {
        auto w = std::make_unique<TF_ExtratoBancarioImportacoes>(conn(), QVariant(qint64(kAccountBradesco)));
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("history window not active");
        return w;
    }

private slots:
    // Set once, before any test function, so every import dialog opened in this run reads and
    // writes its option under the temporary folder `dir`.
    void initTestCase()
    {
        // The dialog's remembered option goes to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    }
    void init()
    {
        // A new database per test function, so undoing or adding statements in one test cannot
        // affect the next.
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        // Selects company 1 on this connection before anything is imported.
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        // The import goes through the session directly, not the windows, so the history window
        // starts with exactly one import to show.
        bytes = thirtyDays();
        import::ImportSession s = pipelinetest::session(conn(), kAccountBradesco, import::Layout::Febraban);
        s.setFilePath(writeFile(dir, QStringLiteral("maio.ret"), bytes));
        QVERIFY(s.importFile().ok());
        const import::CommitResult committed = s.commit();
        // The commit must succeed; the import id is read from its result only after that check.
        QCOMPARE(committed.status, import::CommitResult::Status::Committed);
        importId = *committed.importId;
        // Marks 15 May reconciled. This gives the undo one statement it must keep: 30 imported, 29
        // removable.
        conn().execute(QStringLiteral("UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SITUACAO = 'C'\n"
                                      " WHERE SEQUENCIAL_CONTA_CORRENTE = 2 AND DATA_MOVIMENTO = :D"),
                       {{QStringLiteral("D"), QDate(2023, 5, 15)}});
    }
    void cleanup()
    {
        // The hook goes first, so nothing reported while the database closes reaches a test that
        // has already ended.
        errorGuard.reset();
        db.reset();
    }

    // Checks the first eight columns of the single import row: account, first and last day, file
    // name, layout, two counts of 30, and the database user. The user is read from the same
    // connection, so the check holds under any login.
    void listsTheImportAndItsStatements()
    {
        auto w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Importações de Extrato Bancário"));
        QCOMPARE(w->MainTable->recordCount(), 1);
        const QAbstractItemModel *model = w->DBGrid1->model();
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(0, c).data().toString();
        QCOMPARE(row.mid(0, 8),
                 (QStringList{"123456-7", "01/05/2023", "30/05/2023", "maio.ret", "Padrão Febraban", "30", "30",
                              conn().scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString()}));
        // All 30 statements of the import are listed.
        QCOMPARE(w->Q_Extratos->recordCount(), 30);
        // Row 14 is the 15th day, 15 May, which `init` marked reconciled.
        QCOMPARE(w->DBGridExtratos->model()->index(14, 1).data().toString(), QStringLiteral("Conciliado"));
        QVERIFY(w->B_SalvarArquivo->isEnabled());
        QVERIFY(w->B_DesfazerImportacao->isEnabled());
        // The history window shows no "new" button.
        QVERIFY(!w->B_Novo->isVisible());
        QVERIFY(errors.isEmpty());
    }

    // The recorder answers the save dialog with `target`. The dialog is proposed the stored file
    // name, and the written copy must equal the imported bytes. The final message names the path
    // and the byte count taken from `bytes.size()`.
    void savesTheOriginalFile()
    {
        auto w = openWindow();
        widgets::FileDialogRecorder files;
        widgets::MessageRecorder messages;
        const QString target = dir.filePath(QStringLiteral("copia.ret"));
        files.answerNext(target);
        gridtest::clickButton(w->ToolBar1, w->B_SalvarArquivo);
        QCOMPARE(files.requests().size(), 1);
        QCOMPARE(files.requests().first().mode, widgets::FileDialogMode::Save);
        QCOMPARE(files.requests().first().directory, QStringLiteral("maio.ret"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Arquivo gravado em %1 (%2 bytes).").arg(target).arg(bytes.size())});
        QVERIFY(errors.isEmpty());
    }

    // No (also what Enter gives: the question's default) keeps everything;
    // Yes removes the 29 open days and names the reconciled one it kept.
    void undoesTheWholeFile_data()
    {
        // One row answers the question with No, the other with Yes.
        QTest::addColumn<bool>("yes");
        QTest::addRow("No") << false;
        QTest::addRow("Yes") << true;
    }
    // Both answers are recorded before the click. With No only the question appears and all 30
    // statements stay. With Yes a second message follows and 29 statements go (30 minus 15 May).
    // The window then reads its lists again and shows the import with its one statement left.
    void undoesTheWholeFile()
    {
        QFETCH(bool, yes);
        auto w = openWindow();
        QCOMPARE(mayStatements(), 30);
        widgets::MessageRecorder messages;
        messages.answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
        gridtest::clickButton(w->ToolBar1, w->B_DesfazerImportacao);
        QVERIFY(!messages.messages().isEmpty());
        const widgets::MessageRequest &question = messages.messages().first();
        QCOMPARE(question.text,
                 QStringLiteral("Deseja desfazer a importação do arquivo \"maio.ret\" da conta 123456-7, de "
                                "01/05/2023 a 30/05/2023?\n29 extratos serão excluídos.\n1 extratos "
                                "conciliados serão mantidos: 15/05/2023."));
        // Enter gives No, so a hurried key press removes nothing.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        if (!yes) {
            QCOMPARE(messages.messages().size(), 1);
            QCOMPARE(mayStatements(), 30);
            QCOMPARE(w->Q_Extratos->recordCount(), 30);
        } else {
            QCOMPARE(messages.texts().value(1),
                     QStringLiteral("Importação desfeita: 29 extratos excluídos.\nOs extratos conciliados dos dias "
                                    "15/05/2023 foram mantidos; desfaça a conciliação deles para excluí-los."));
            QCOMPARE(mayStatements(), 1);
            // The list is read again: the import stays, with its one statement.
            QCOMPARE(w->MainTable->recordCount(), 1);
            QCOMPARE(w->MainTable->value(QStringLiteral("EXTRATOS")).toInt(), 1);
            QCOMPARE(w->Q_Extratos->recordCount(), 1);
        }
        // Neither answer may leave a transaction open on the shared connection.
        QVERIFY(!conn().inTransaction());
        QVERIFY(errors.isEmpty());
    }

    // A permission row with `NO_DELETE` = 1 for the current database user disables the undo. A
    // click on it shows no question and removes nothing. Saving the file stays enabled, since it
    // deletes nothing.
    void withoutPermissionNothingIsRemoved()
    {
        conn().execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)\n"
                                      "SELECT DB_USER(), 0, 0, 1 FROM DUAL"));
        auto w = openWindow();
        QVERIFY(!w->B_DesfazerImportacao->isEnabled());
        widgets::MessageRecorder messages;
        gridtest::clickButton(w->ToolBar1, w->B_DesfazerImportacao);
        QVERIFY(messages.messages().isEmpty());
        QCOMPARE(mayStatements(), 30);
        QVERIFY(w->B_SalvarArquivo->isEnabled());
    }

    // With the option, the days imported alike are marked on their tabs and
    // "&Grava" writes the other days only.
    void reviewMarksTheDaysImportedAlike()
    {
        // d runs 25 to 34, so the days go from 26 May to 4 June. 26 to 30 May overlap the import
        // from `init`; 31 May and 1 to 4 June are new.
        QList<CnabLine> lines;
        for (int d = 25; d < 35; ++d)
            lines << cnabLine(QDate(2023, 5, 1).addDays(d), 100 + d, 'D', QStringLiteral("TARIFA BANCARIA"),
                              QString::number(d + 1));
        import::ImportSession s = pipelinetest::session(conn(), kAccountBradesco, import::Layout::Febraban);
        // The new-days-only option is set before the file is read.
        s.setNewDaysOnly(true);
        s.setFilePath(writeFile(dir, QStringLiteral("maio_junho.ret"), cnabFile(Cnab::Bank237, lines)));
        QVERIFY(s.importFile().ok());
        // The review is built over the session directly, without the import dialog.
        TF_ExtratoBancarioImportacaoExtrato review(s);
        review.show();
        QVERIFY(QTest::qWaitForWindowActive(&review));
        QStringList tabs;
        for (int i = 0; i < review.TabControl_Data->count(); ++i)
            tabs << review.TabControl_Data->tabText(i);
        // 26 to 30 May are there alike (the 15th is reconciled, not in this file).
        QCOMPARE(tabs,
                 (QStringList{"26/05/2023 (já importado)", "27/05/2023 (já importado)", "28/05/2023 (já importado)",
                              "29/05/2023 (já importado)", "30/05/2023 (já importado)", "31/05/2023", "01/06/2023",
                              "02/06/2023", "03/06/2023", "04/06/2023"}));
        QVERIFY(review.B_Grava->isEnabled());
        widgets::MessageRecorder messages;
        gridtest::clickButton(review.ToolBar1, review.B_Grava);
        // The session counts as committed after "&Grava".
        QCOMPARE(s.state(), import::ImportSession::State::Committed);
        // 30 + 1 = 31: only 31 May is added within May. The June days fall outside the count's
        // range.
        QCOMPARE(mayStatements(), 31);
        QVERIFY(errors.isEmpty());
    }

    // The import dialog's option is remembered from one dialog to the next.
    void newDaysOptionIsRemembered()
    {
        // The lookup captures `this` and asks `conn()` each time, so it uses the current test's
        // database.
        framework::TF_PesquisaGlobal5 lookup([this] { return conn(); });
        ExtratoBancarioServices services;
        services.pesquisaGlobal5 = [&lookup] { return &lookup; };
        TF_ExtratoBancario list(conn(), services);
        // The account is set on the list directly, without typing.
        list.Sequencial_Conta_Corrente = qint64(kAccountBradesco);
        // The first dialog must open unchecked, because nothing has been stored yet in this run's
        // settings folder. It is then checked by a click, and the second dialog must open checked.
        for (const bool expected : {false, true}) {
            TF_ExtratoBancarioImportar dialog(list);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.chkSomenteDiasNovos->isChecked(), expected);
            QCOMPARE(dialog.chkSomenteDiasNovos->text(), QStringLiteral("Somente dias ainda não importados"));
            // The click lands near the left edge, at mid-height, inside the check box.
            if (!expected)
                QTest::mouseClick(dialog.chkSomenteDiasNovos, Qt::LeftButton, {},
                                  QPoint(8, dialog.chkSomenteDiasNovos->height() / 2));
            dialog.close();
        }
    }

    // Ctrl+H in the statement list opens the history of its account.
    void openedFromTheStatementList()
    {
        // The list is built like the application's: a lookup over this test's connection, handed
        // over through the services.
        framework::TF_PesquisaGlobal5 lookup([this] { return conn(); });
        ExtratoBancarioServices services;
        services.pesquisaGlobal5 = [&lookup] { return &lookup; };
        TF_ExtratoBancario list(conn(), services);
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.Edit_Conta->setFocus();
        // The account is typed and focus then moves to the date box, as a user leaving the account
        // box would, so the list takes the typed account.
        QTest::keyClicks(list.Edit_Conta, QStringLiteral("123456"));
        list.DataInicial->setFocus();
        QApplication::processEvents();
        int listed = -1;
        // Ctrl+H opens the history modally, and the key press returns only after it closes. A 10
        // ms timer therefore looks for the modal window, reads its row count, and closes it.
        // `listed` stays -1 if the window never appears.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, &list, [&listed, &poll] {
            auto *history = qobject_cast<TF_ExtratoBancarioImportacoes *>(QApplication::activeModalWidget());
            if (!history || !history->isVisible())
                return;
            poll.stop();
            listed = history->MainTable->recordCount();
            history->close();
        });
        poll.start();
        QTest::keyClick(&list, Qt::Key_H, Qt::ControlModifier);
        // The account has exactly the one import from `init`.
        QCOMPARE(listed, 1);
        QVERIFY(errors.isEmpty());
    }
};

// Creates the application and runs every private slot as a test, with `init` and `cleanup` around
// each.
QTEST_MAIN(TestImportHistoryWindow)
#include "tst_importhistorywindow.moc"
