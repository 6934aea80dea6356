// The error window: the server's text for a raw error, the technical copy,
// Enter to close, and the accounting branch with the inconsistency viewer.
#include "ModalProbe.h"
#include "host/U_Erro.h"
#include "platform/data/Query.h"
#include "support/TestDatabase.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using host::TF_Erro;

// init gives every test a fresh schema-only database and cleanup drops it. The window reaches the
// server only through the function returning conn, so any test can replace that connection.
class TestErrorWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;

    int count(const QString &table) { return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // Each call adds one pending row for company 1 whose description is 300 characters long. This
    // is long enough to show that the viewer's grid cuts it to 250.
    void addPendingInconsistency(const QString &documento)
    {
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIS.INCONSISTENCIA_PENDENTE "
                                    "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                    "VALUES (1, :DATA, 'EXT-1', 'EXTRATO', :DOC, :ERRO)"),
                     {{QStringLiteral("DATA"), QDate(2026, 3, 2)},
                      {QStringLiteral("DOC"), documento},
                      {QStringLiteral("ERRO"), QString(300, u'x')}});
    }

    // The default is an empty viewer. With it TF_Erro opens its own inconsistency window, as the
    // title checked in accountingFailureOpensTheViewerAndResets shows. Passing a viewer replaces
    // that window.
    std::unique_ptr<TF_Erro> window(TF_Erro::InconsistencyViewer viewer = {})
    {
        return std::make_unique<TF_Erro>([this] { return conn; }, std::move(viewer));
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::SchemaOnly);
        ORVIK_REQUIRE_DATABASE(*db);
        conn = db->connection();
    }
    void cleanup() { db.reset(); }

    void showsTheServersTextAndCopiesBoth()
    {
        const auto erro = window();
        const QString raw = QStringLiteral("ERROR: new row violates check constraint \"ck_extrato_situacao\"");
        const QString shown =
            QStringLiteral("Situação do extrato bancário inválida. Use A (Aberto), D (Divergente) ou C (Conciliado).");
        QString memo;
        // The probe runs while the window is modal. It reads the memo, checks that the window has
        // no frame, and triggers the copy action before the window is closed.
        ModalProbe probe([&](QWidget *w) {
            memo = erro->Memo1->toPlainText();
            QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
            erro->CopiarInformacoesTecnicas1->trigger();
        });
        erro->Translate(nullptr, raw);

        QCOMPARE(probe.titles, QStringList{QStringLiteral("Mensagem")});
        QCOMPARE(memo, shown);
        QCOMPARE(erro->sMensagemTecnica, raw);
        // The clipboard holds the shown text, then the raw text, each under its own heading. A
        // blank line separates the two parts and a newline ends the text.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("****** Mensagem Exibida ******\n") + shown +
                                                        QStringLiteral("\n\n****** Mensagem Técnica ******\n") + raw +
                                                        u'\n');
    }

    // When the server has no text for a raw message, the memo shows that message unchanged.
    void aMessageTheServerDoesNotKnowIsShownAsItIs()
    {
        const auto erro = window();
        QString memo;
        ModalProbe probe([&](QWidget *) { memo = erro->Memo1->toPlainText(); });
        erro->Translate(nullptr, QStringLiteral("Conta não encontrada!"));
        QCOMPARE(memo, QStringLiteral("Conta não encontrada!"));
    }

    // Two rounds run on one window. First, Return in the memo, which has focus when the window
    // appears, accepts the window and hides it. Then the OK speed button does the same, and
    // sMensagemTecnica takes the newer raw text.
    void enterAndOkClose()
    {
        const auto erro = window();
        int result = -1;
        ModalProbe probe([&](QWidget *w) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), erro->Memo1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            result = erro->result();
            QVERIFY(!w->isVisible());
        });
        erro->Translate(nullptr, QStringLiteral("um erro"));
        QCOMPARE(result, int(QDialog::Accepted));

        ModalProbe clickOk([&](QWidget *w) {
            erro->SpeedButton1->click();
            QVERIFY(!w->isVisible());
        });
        erro->Translate(nullptr, QStringLiteral("outro erro"));
        QCOMPARE(erro->result(), int(QDialog::Accepted));
        QCOMPARE(erro->sMensagemTecnica, QStringLiteral("outro erro"));
    }

    // CTB_ONLINE in the raw text starts the accounting branch. The two pending rows reach the
    // viewer's grid instead of the error window, and afterwards both inconsistency tables are
    // empty.
    void accountingFailureOpensTheViewerAndResets()
    {
        addPendingInconsistency(QStringLiteral("DOC-1"));
        addPendingInconsistency(QStringLiteral("DOC-2"));
        const auto erro = window();
        int rows = -1;
        QString description;
        ModalProbe probe([&](QWidget *w) {
            const auto *grid = w->findChild<QTableView *>();
            QVERIFY(grid);
            rows = grid->model()->rowCount();
            // The description is the grid's last column. Its 300 characters arrive cut to 250.
            const int column = grid->model()->columnCount() - 1;
            description = grid->model()->index(0, column).data().toString();
        });
        erro->Translate(nullptr, QStringLiteral("ORA-20100: falha na contabilização CTB_ONLINE do extrato"));

        QCOMPARE(probe.titles, QStringList{QStringLiteral("Inconsistências Contábeis")});
        QCOMPARE(rows, 2);
        QCOMPARE(description, QString(250, u'x'));
        QVERIFY(!erro->isVisible());
        // The accounting branch leaves sMensagemTecnica empty, and the error window is not shown
        // at all.
        QCOMPARE(erro->sMensagemTecnica, QString()); // the error window took no part
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_PENDENTE")), 0);
    }

    // With no pending rows the accounting branch opens no window at all, not even the error
    // window.
    void accountingFailureWithNothingRecordedShowsNothing()
    {
        const auto erro = window();
        ModalProbe probe;
        erro->Translate(nullptr, QStringLiteral("CTB_ONLINE"));
        QCOMPARE(probe.titles, QStringList());
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
    }

    // The marker is matched with case: "ctb_online" goes to the ordinary message window, and the
    // pending row stays.
    void theMarkerInLowerCaseIsAnOrdinaryError()
    {
        addPendingInconsistency(QStringLiteral("DOC-1"));
        const auto erro = window();
        ModalProbe probe;
        erro->Translate(nullptr, QStringLiteral("falha ctb_online"));
        QCOMPARE(probe.titles, QStringList{QStringLiteral("Mensagem")});
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_PENDENTE")), 1);
    }

    // The viewer's exception escapes Translate, and both tables are still emptied. So the reset
    // does not depend on the viewer returning normally.
    void aFailingViewerStillResets()
    {
        addPendingInconsistency(QStringLiteral("DOC-1"));
        const auto erro = window([](const data::Connection &) { throw std::runtime_error("viewer failed"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, erro->Translate(nullptr, QStringLiteral("CTB_ONLINE")));
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")), 0);
        QCOMPARE(count(QStringLiteral("ORVIK_FIS.INCONSISTENCIA_PENDENTE")), 0);
    }

    // The server cannot be asked: that failure leaves Translate and the
    // window is not shown.
    void aServerFailureLeavesTheHandler()
    {
        const data::Connection other = db->openSecondConnection();
        const auto erro = std::make_unique<TF_Erro>([other] { return other; });
        // The connection is closed only after the window has been built, so building it succeeds
        // and the failure comes when Translate needs the server.
        other.database().close();
        ModalProbe probe;
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, erro->Translate(nullptr, QStringLiteral("um erro")));
        QCOMPARE(probe.titles, QStringList());
    }
};

QTEST_MAIN(TestErrorWindow)
#include "tst_errorwindow.moc"
