// The registers' windows over the demo data, driven with keys and clicks: a
// new agency typed in, and the refusals with their messages (a repeated
// row, a delete with dependants, a user without permission).
#include "../framework/GridWindowSupport.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBEdit.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/U_Preview.h"
#include "platform/data/Query.h"
#include "platform/data/SqlRows.h"
#include "platform/report/Document.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/DialogRecorder.h"
#include "platform/widgets/ErrorHook.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"
#include "windows/U_Cadastro.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <memory>

using namespace windows;
using registers::Register;

// Each test gets a fresh demo database, error handler and search window from init. It then opens
// one TF_Cadastro for a register and drives it through the list's toolbar and the F_Detalhe entry
// window.
class TestRegisterWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // The search window handed to each register window.
    std::unique_ptr<framework::TF_PesquisaGlobal5> lookup;
    // The register window under test. It is replaced by each call to open and released first in
    // cleanup.
    std::unique_ptr<TF_Cadastro> w;
    QStringList errors;
    std::unique_ptr<widgets::ScopedErrorHandler> errorGuard;

    data::Connection conn() const { return db->connection(); }

    // The services lambda reads lookup each time it is called, so the window always gets the
    // current search window.
    void open(Register which)
    {
        w = std::make_unique<TF_Cadastro>(conn(), cadastroDescription(which),
                                          TF_Cadastro::Services{[this] { return lookup.get(); }});
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Looks up the edit named "DBEdit_" + name inside the entry window. The result is null when
    // there is no such edit.
    framework::DBEdit *edit(const char *name) const
    {
        return w->F_Detalhe->findChild<framework::DBEdit *>(QStringLiteral("DBEdit_") + QLatin1String(name));
    }
    // Types each text into its edit, leaving it with Tab (QTest types ASCII only).
    void type(const QList<std::pair<const char *, QString>> &texts)
    {
        // Under load the offscreen platform may deliver the list's own
        // activation after the modal window's; the edits only write their
        // text when the focus really leaves them.
        QVERIFY(gridtest::keepActive(w->F_Detalhe));
        // Each pair is focused, fully selected so the new text replaces the old, typed, and then
        // left with Tab.
        for (const auto &[name, text] : texts) {
            framework::DBEdit *e = edit(name);
            QVERIFY2(e, name);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, text);
            QTest::keyClick(e, Qt::Key_Tab);
        }
    }
    // The table name is appended to the SQL as it stands.
    int count(const QString &table) const
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // Returns false when no row has that value. Otherwise events are processed so the grid can
    // follow the new current row.
    bool selectRow(const QString &field, int value)
    {
        if (!w->MainTable->locate(field, value))
            return false;
        QApplication::processEvents();
        return true;
    }
    // Adds a permission row for the database user, where 1 in a flag forbids the action. For
    // example, setPermissions(1, 1, 1) blocks insert, update and delete.
    void setPermissions(int noInsert, int noUpdate, int noDelete)
    {
        conn().execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                      "SELECT DB_USER(), %1, %2, %3 FROM DUAL")
                           .arg(noInsert)
                           .arg(noUpdate)
                           .arg(noDelete));
    }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        session::ServerRoutines(conn()).setCurrentCompany(1);
        errors.clear();
        errorGuard = std::make_unique<widgets::ScopedErrorHandler>(
            [this](std::exception_ptr e) { errors << widgets::errorText(e); });
        // The search window gets its connection through a lambda that reads db each time it is
        // called.
        lookup = std::make_unique<framework::TF_PesquisaGlobal5>([this] { return conn(); });
    }
    void cleanup()
    {
        // The window goes first, then the search window it uses, then the error handler and the
        // database.
        w.reset();
        lookup.reset();
        errorGuard.reset();
        db.reset();
    }

    // "&Novo", the values typed (the bank's name shown as it is left),
    // "&Grava": the row is stored with the next id and listed.
    void newAgencyTypedIn()
    {
        // The demo data starts with 5 agencies.
        open(Register::Agency);
        QCOMPARE(w->windowTitle(), QStringLiteral("Agências"));
        QCOMPARE(w->MainTable->recordCount(), 5);
        QString bankName;
        // The body runs while F_Detalhe is modal, and the B_Novo click below is what opens it. The
        // bank name is read after Tab has left the Banco edit.
        gridtest::whileModal(w->F_Detalhe, [&] {
            type({{"Banco", QStringLiteral("341")}});
            bankName = w->F_Detalhe->findChild<QLabel *>(QStringLiteral("L_Banco"))->text();
            type({{"Agencia", QStringLiteral("278")},
                  {"Digito", QStringLiteral("2")},
                  {"Nome", QStringLiteral("Itau Centro")}});
            gridtest::clickButton(w->F_Detalhe->ToolBar1, w->F_Detalhe->B_Grava);
        });
        gridtest::clickButton(w->ToolBar1, w->B_Novo);
        QCOMPARE(bankName, QStringLiteral("Itaú Unibanco S.A."));
        // The new row is the 6th and becomes the list's current row.
        QCOMPARE(w->MainTable->recordCount(), 6);
        QCOMPARE(w->MainTable->value(QStringLiteral("NOME")).toString(), QStringLiteral("Itau Centro"));
        QCOMPARE(w->MainTable->value(QStringLiteral("NOME_BANCO")).toString(), QStringLiteral("Itaú Unibanco S.A."));
        // Sequence 6 is the one after the five demo rows. Its stored codes format as 341/278-2.
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT CODIGO_BANCO || '/' || CODIGO_AGENCIA || '-' || DIGITO "
                                            "FROM ORVIK_FIN.AGENCIA WHERE SEQUENCIAL_AGENCIA = 6"))
                     .toString(),
                 QStringLiteral("341/278-2"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A click on a title orders the list by that column, as every list of
    // the framework.
    void titleClickOrders()
    {
        open(Register::Agency);
        // Before any ordering, the current row is "Centro São Paulo".
        QCOMPARE(w->MainTable->value(QStringLiteral("NOME")).toString(), QStringLiteral("Centro São Paulo"));
        gridtest::clickTitle(w->DBGrid1, 4); // Nome
        // The list is moved back to its first row, which by name is "Avenida Paulista".
        w->MainTable->first();
        QCOMPARE(w->MainTable->value(QStringLiteral("NOME")).toString(), QStringLiteral("Avenida Paulista"));
        // The ordering is the last line of the list's SQL, with the column name quoted.
        QCOMPARE(w->MainTable->sql().last(), QStringLiteral("ORDER BY \"NOME\""));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // Ctrl+P: the quick listing of the list as shown, words and all.
    void quickListing()
    {
        open(Register::Correspondence);
        QStringList texts;
        // The predicate waits for a TF_Preview as the active modal widget. The body lays out page
        // 0, takes its texts and closes the preview with Escape.
        gridtest::whenModal(
            w.get(), [] { return qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget()); },
            [&texts] {
                auto *preview = qobject_cast<framework::TF_Preview *>(QApplication::activeModalWidget());
                QVERIFY(preview->ppViewer1->report());
                report::Document document(*preview->ppViewer1->report());
                document.layoutUpTo(0);
                texts = document.pageTexts(0);
                QTest::keyClick(preview, Qt::Key_Escape);
            });
        QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // Each expected text must be on the first page. On failure, every page text is printed,
        // joined with "|".
        for (const char *expected : {"Listagem Correspondências de Histórico", "Texto do Banco",
                                     "TARIFA PACOTE SERVICOS", "Iniciado por", "Sim"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)),
                     qPrintable(QString::fromUtf8(expected) + u'\n' + texts.join(u'|')));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A repeated row: the message, the entry window still open with what was
    // typed, nothing written; leaving it discards the row.
    void repeatedRowsRefused_data()
    {
        QTest::addColumn<Register>("which");
        QTest::addColumn<QString>("table");
        // typed alternates edit names and texts. For example, "Banco", "1" types 1 into
        // DBEdit_Banco.
        QTest::addColumn<QStringList>("typed"); // edit name, text, edit name, text...
        QTest::addColumn<QString>("message");
        QTest::addRow("agency") << Register::Agency << "ORVIK_FIN.AGENCIA"
                                << QStringList{"Banco", "1", "Agencia", "3064", "Digito", "3", "Nome", "Outra"}
                                << "A Agência 3064-3 do Banco 1 já está cadastrada (Centro São Paulo).";
        QTest::addRow("account") << Register::Account << "ORVIK_FIN.CONTA_CORRENTE"
                                 << QStringList{"Agencia", "2", "NumeroConta", "123456",
                                                "Digito",  "7", "Descricao",   "X"}
                                 << "A Conta Corrente 123456-7 já está cadastrada na Agência 237 / 1234-5 Avenida "
                                    "Paulista (Bradesco Cobrança).";
        // The text is typed as "dep dinheiro", and the message reports the existing row as "DEP
        // DINHEIRO".
        QTest::addRow("correspondence, text as the check compares it")
            << Register::Correspondence << "ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"
            << QStringList{"Banco", "341", "TextoBanco", "dep dinheiro", "HistoricoCredito", "4"}
            << "O Banco 341 já tem a correspondência \"DEP DINHEIRO\" (Igual).";
        // Nome is never typed, so saving stops at the missing value.
        QTest::addRow("a value missing") << Register::Agency << "ORVIK_FIN.AGENCIA"
                                         << QStringList{"Banco", "1", "Agencia", "99"} << "Informe o campo Nome.";
    }

    void repeatedRowsRefused()
    {
        QFETCH(Register, which);
        QFETCH(QString, table);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        open(which);
        const int before = count(table);
        widgets::MessageRecorder messages;
        // The answers are used in order: Ok for the refusal, then No for the question asked on
        // leaving with changes.
        messages.answerNext(QMessageBox::Ok);
        messages.answerNext(QMessageBox::No); // "Dados alterados. Deseja gravar o registro?"
        bool stillOpen = false;
        gridtest::whileModal(w->F_Detalhe, [&] {
            // i + 1 < size means a trailing name with no text after it is ignored.
            for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
                type({{qPrintable(typed.at(i)), typed.at(i + 1)}});
            gridtest::clickButton(w->F_Detalhe->ToolBar1, w->F_Detalhe->B_Grava);
            QApplication::processEvents();
            // Sampled after the events that follow Grava, so a refusal that closed the window
            // would show here.
            stillOpen = w->F_Detalhe->isVisible();
            gridtest::clickButton(w->F_Detalhe->ToolBar1, w->F_Detalhe->B_Sair);
        });
        gridtest::clickButton(w->ToolBar1, w->B_Novo);
        // Exactly these two messages, in this order. The first one must be a warning.
        QCOMPARE(messages.texts(),
                 (QStringList{message, QStringLiteral("Dados alterados. Deseja gravar o registro?")}));
        QCOMPARE(messages.messages().first().kind, widgets::MessageKind::Warning);
        QVERIFY(stillOpen);
        QCOMPARE(count(table), before);
        // Answering No on leaving discards the row, so the table is not left in editing.
        QVERIFY(!w->MainTable->isEditing());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A delete of a row others depend on: the question, then the message
    // naming them; the row stays.
    void deleteWithDependantsRefused_data()
    {
        QTest::addColumn<Register>("which");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("message");
        QTest::addRow("agency with accounts")
            << Register::Agency << "SEQUENCIAL_AGENCIA" << 2
            << "A Agência 1234-5 não pode ser excluída porque tem Contas Correntes cadastradas: "
               "123456-7, 654321-0.";
        QTest::addRow("account with statements")
            << Register::Account << "SEQUENCIAL_CONTA_CORRENTE" << 2
            << "A Conta Corrente 123456-7 não pode ser excluída porque tem Extratos Bancários: %1, "
               "de %2 a %3.";
    }

    void deleteWithDependantsRefused()
    {
        QFETCH(Register, which);
        QFETCH(QString, key);
        QFETCH(int, id);
        QFETCH(QString, message);
        // Only the account message has placeholders. They are filled from the database with the
        // statement count and the first and last dates, formatted dd/MM/yyyy.
        if (which == Register::Account) {
            data::Cursor q(conn(),
                           QStringLiteral("SELECT COUNT(*), MIN(DATA_MOVIMENTO), MAX(DATA_MOVIMENTO) "
                                          "FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = 2"));
            // The demo data must hold statements for account 2, or there is no dependant to refuse
            // on.
            QVERIFY(q.next() && q.integer(0).value_or(0) > 0);
            // The second arg call fills %2 and %3 together, with the first and last dates.
            message = message.arg(q.integer(0).value_or(0))
                          .arg(q.date(1).toString(QStringLiteral("dd/MM/yyyy")),
                               q.date(2).toString(QStringLiteral("dd/MM/yyyy")));
        }
        open(which);
        const int rows = w->MainTable->recordCount();
        QVERIFY(selectRow(key, id));
        widgets::MessageRecorder messages;
        gridtest::clickButton(w->ToolBar1, w->B_Exclui);
        // The confirmation question comes first, then the refusal naming the dependants.
        QCOMPARE(messages.texts(), (QStringList{QStringLiteral("Deseja excluir registro?"), message}));
        QCOMPARE(w->MainTable->recordCount(), rows);
        QCOMPARE(w->MainTable->value(key).toInt(), id);
        // Neither the count, nor the current row, nor any pending change may have moved.
        QVERIFY(!w->MainTable->updatesPending());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // A row nothing depends on goes.
    void deleteWithoutDependants()
    {
        open(Register::Account);
        // Account 6 has no dependants in the demo data, so the confirmed delete removes it from
        // the table.
        QVERIFY(selectRow(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), 6));
        widgets::MessageRecorder messages;
        gridtest::clickButton(w->ToolBar1, w->B_Exclui);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Deseja excluir registro?")});
        QCOMPARE(conn()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.CONTA_CORRENTE "
                                            "WHERE SEQUENCIAL_CONTA_CORRENTE = 6"))
                     .toInt(),
                 0);
    }

    // The module's permission flags, as every list and entry window reads
    // them: no insert, no delete, and a read-only entry window without the
    // update permission; an import's request is refused with a message.
    void withoutPermission()
    {
        setPermissions(1, 1, 1);
        open(Register::Agency);
        QVERIFY(!w->B_Novo->isEnabled());
        QVERIFY(!w->Novo1->isEnabled());
        QVERIFY(!w->B_Exclui->isEnabled());
        // Altera stays enabled, since opening an existing row is still allowed. The entry window
        // is only read-only.
        QVERIFY(w->B_Altera->isEnabled());
        bool saveEnabled = true;
        gridtest::whileModal(w->F_Detalhe, [&] {
            // Becomes true if either Grava or the entry window's Novo is enabled. The test needs
            // both disabled.
            saveEnabled = w->F_Detalhe->B_Grava->isEnabled() || w->F_Detalhe->B_Novo->isEnabled();
            // Typing into the read-only window must not change the stored name.
            type({{"Nome", QStringLiteral("Alterada")}});
            gridtest::clickButton(w->F_Detalhe->ToolBar1, w->F_Detalhe->B_Sair);
        });
        gridtest::clickButton(w->ToolBar1, w->B_Altera);
        QVERIFY(!saveEnabled);
        QCOMPARE(
            conn().scalar(QStringLiteral("SELECT NOME FROM ORVIK_FIN.AGENCIA WHERE SEQUENCIAL_AGENCIA = 1")).toString(),
            QStringLiteral("Centro São Paulo"));

        widgets::MessageRecorder messages;
        // newRecord returns false without update permission, shows this message, and leaves the
        // count at the demo data's 5.
        QVERIFY(!w->newRecord({{QStringLiteral("CODIGO_BANCO"), 341}}));
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Você não tem permissão para incluir em Agências. Nada foi gravado.")});
        QCOMPARE(count(QStringLiteral("ORVIK_FIN.AGENCIA")), 5);
    }

    // What an import asks for: the entry window opens with the file's
    // values; saving returns true.
    void newRecordWithValues()
    {
        open(Register::Correspondence);
        QString text, kind;
        // This body runs in the entry window opened by the newRecord call below. It reads the
        // prefilled values before typing the missing history.
        gridtest::whileModal(w->F_Detalhe, [&] {
            text = edit("TextoBanco")->text();
            kind = w->F_Detalhe->findChild<QComboBox *>(QStringLiteral("DBComboBox_FormaBusca"))->currentText();
            type({{"HistoricoCredito", QStringLiteral("4")}});
            gridtest::clickButton(w->F_Detalhe->ToolBar1, w->F_Detalhe->B_Grava);
        });
        // FORMA_BUSCA_HIST_BANCARIO 0 is shown in the combo as "Igual".
        QVERIFY(w->newRecord({{QStringLiteral("CODIGO_BANCO"), 341},
                              {QStringLiteral("HISTORICO_CORRESPONDENTE"), QStringLiteral("DEPOSITO DINHEIRO")},
                              {QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), 0}}));
        QCOMPARE(text, QStringLiteral("DEPOSITO DINHEIRO"));
        QCOMPARE(kind, QStringLiteral("Igual"));
        // The stored row holds history 4 together with the values passed to newRecord.
        QCOMPARE(
            conn()
                .scalar(QStringLiteral("SELECT CODIGO_HISTORICO_BANCARIO FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                       "WHERE CODIGO_BANCO = 341 AND HISTORICO_CORRESPONDENTE = 'DEPOSITO DINHEIRO' "
                                       "AND FORMA_BUSCA_HIST_BANCARIO = 0 AND ATUALIZA_EXTRATO = 1"))
                .toInt(),
            4);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
};

QTEST_MAIN(TestRegisterWindows)
#include "tst_registerwindows.moc"
