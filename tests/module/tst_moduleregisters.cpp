// A company sets itself up for a real bank file through the module as a
// host loads it, with key and mouse events only: the file of an agency and
// account the database does not have is imported, the review's "&Cadastrar"
// registers the agency and the account with the file's values, the host's
// "Cadastros" entry one correspondence and the review another, and the same
// file then imports without inconsistencies and commits.
#include "ModuleTestSupport.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstdint>
#include <functional>

using namespace moduletest;

namespace {

// Makes `window` the active one and waits until it stays so: under load the
// offscreen platform may deliver an earlier activation of another window
// after a modal window's own, and an edit only writes its text when the
// focus really leaves it.
void keepActive(QWidget *window)
{
    // Up to three tries. Each waits up to 2 s for the window to become active, activating it again
    // whenever another window holds activation, then waits 20 ms and returns only if the window is
    // still active. Losing activation three times fails the test.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool active = QTest::qWaitFor(
            [window] {
                if (QApplication::activeWindow() != window)
                    window->activateWindow();
                return QApplication::activeWindow() == window;
            },
            2000);
        QVERIFY(active);
        QTest::qWait(20);
        if (QApplication::activeWindow() == window)
            return;
    }
    QFAIL("the window does not stay active");
}

// Types into the entry window's edits, each left with Tab.
void type(QDialog *window, const QList<std::pair<const char *, QString>> &texts)
{
    // Activation is settled first, so each Tab really moves focus out of its edit and the edit
    // writes its text.
    keepActive(window);
    // Edits are named "DBEdit_" plus the given name. selectAll makes the typed text replace any
    // value already there, and Tab leaves the edit so it writes its text before the next edit is
    // filled.
    for (const auto &[name, text] : texts) {
        auto *edit = child<QLineEdit>(window, QStringLiteral("DBEdit_") + QLatin1String(name));
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
}

QString text(QDialog *window, const char *edit)
{
    auto *e = child<QLineEdit>(window, QStringLiteral("DBEdit_") + QLatin1String(edit));
    // A missing edit reads "(none)", so a comparison fails with a readable value instead of
    // dereferencing null.
    return e ? e->text() : QStringLiteral("(none)");
}

// The rules of the sample's texts but two: "CH VALOR SUP" and "DEPOSITO
// DINHEIRO" are left to the windows.
void registerOtherRules(data::Connection conn)
{
    // These are the import test's rules without rule 904 and without the agency and account.
    // History 20 still precedes rule 903, which names it.
    conn.startTransaction();
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO, "
                                "GERAR_MOVIMENTO_BANCARIO, GERA_CREDITO_INDEFINIDO, PERMITE_ALTERAR_ESPECIE, "
                                "CODIGO_ESPECIE_MOVIMENTO, PERMITE_ALTERAR_EMPENHO, CODIGO_EMPENHO, "
                                "PERMITE_ALTERAR_OBJETO_CUSTO, CODIGO_OBJETO_CUSTO) "
                                "VALUES (20, 'RECEBIMENTO CARTAO', 1, 0, 0, 'CRE', 0, NULL, 0, NULL)"));
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTORICO_CONCILIACAO, "
                                "CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, "
                                "CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB) VALUES "
                                "(900, 341, 'APLIC AUT MAIS', 0, 1, 8, NULL), "
                                "(901, 341, 'PAGO APLIC', 1, 1, 8, NULL), "
                                "(902, 341, '033.000', 1, 1, 10, NULL), "
                                "(903, 341, 'RD', 1, 1, 20, NULL), "
                                "(905, 341, 'OMPENSADO', 1, 1, NULL, 5)"));
    conn.commit();
}

} // namespace

class TestModuleRegisters : public QObject
{
    Q_OBJECT

private slots:
    void fileOfUnknownAccountRegisteredThroughTheWindows()
    {
        const QString samples = testsupport::samplesPath();
        if (samples.isEmpty())
            QSKIP("the shared sample files are not present (ORVIK_SAMPLES_DIR)");
        const QString path = samples + QStringLiteral("/cnab240/itau341_autogeral_BL21053B.RET");
        QVERIFY2(QFile::exists(path), qPrintable(path));

        testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(db);
        const data::Connection conn = db.connection();
        session::ServerRoutines(conn).setCurrentCompany(1);
        registerOtherRules(conn);
        // Reads the first column of a query as an int; it is used for every check of what the
        // windows stored.
        const auto count = [&conn](const char *sql) { return conn.scalar(QString::fromLatin1(sql)).toInt(); };
        // Neither agency 278 of bank 341 nor account 92471 exists yet, so the import must offer to
        // register both.
        QCOMPARE(count("SELECT COUNT(*) FROM ORVIK_FIN.AGENCIA WHERE CODIGO_BANCO = 341 AND "
                       "CODIGO_AGENCIA = 278"),
                 0);
        QCOMPARE(count("SELECT COUNT(*) FROM ORVIK_FIN.CONTA_CORRENTE WHERE NUMERO_CONTA = 92471"), 0);

        QLibrary library(QStringLiteral(ORVIK_MODULE_LIBRARY));
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        using DBSyncFn = void (*)(std::intptr_t, std::intptr_t, std::intptr_t);
        using ExFn = void (*)(std::intptr_t, bool);
        using CadastroFn = void (*)(std::intptr_t, int, bool);
        using ExitFn = void (*)();
        const auto dbSync = reinterpret_cast<DBSyncFn>(library.resolve("DBSync"));
        const auto ex = reinterpret_cast<ExFn>(library.resolve("Ex_F_ExtratoBancario"));
        // Ex_F_Cadastro is used in step 2 to open the host's register window.
        const auto cadastro = reinterpret_cast<CadastroFn>(library.resolve("Ex_F_Cadastro"));
        const auto libExit = reinterpret_cast<ExitFn>(library.resolve("LibExit"));
        QVERIFY(dbSync && ex && cadastro && libExit);
        const QByteArray connection = conn.name().toUtf8();
        // DBSync receives the connection name as UTF-8 bytes of a local array that lives until the
        // test ends.
        dbSync(0, reinterpret_cast<std::intptr_t>(connection.constData()), 0);

        ex(0, false);
        QWidget *list = topLevel(QStringLiteral("F_ExtratoBancario"));
        QVERIFY(list);
        QVERIFY(QTest::qWaitForWindowExposed(list));
        auto *from = child<QDateEdit>(list, QStringLiteral("DataInicial"));
        auto *to = child<QDateEdit>(list, QStringLiteral("DataFinal"));
        auto *account = child<QLineEdit>(list, QStringLiteral("Edit_Conta"));
        QVERIFY(from && to && account);
        from->setDate(QDate(2013, 5, 1));
        to->setDate(QDate(2013, 5, 31));
        // Each choice activates the list again first, because modal windows closed in between may
        // leave another window active. Moving focus to the start date makes the account edit act
        // on its text, and processEvents lets it do so.
        const auto chooseAccount = [&](const QString &number) {
            keepActive(list);
            account->setFocus();
            account->selectAll();
            QTest::keyClicks(account, number);
            from->setFocus();
            QApplication::processEvents();
        };
        // Collects message box texts across all three steps.
        MessageBoxes boxes;

        // 1. The file under another account of the company: the review names
        // the agency; "&Cadastrar" registers it, then the account.
        chooseAccount(QStringLiteral("45678"));
        QStringList states, agencyValues, accountValues;
        bool registerOffered = false;
        // Handlers are nested from the outermost window inward, each registered before the click
        // that opens its window; the entry handlers are set before the B_Cadastrar click that
        // opens them.
        whenModal(QStringLiteral("F_ExtratoBancarioImportar"), [&](QDialog *dialog) {
            auto *file = child<QLineEdit>(dialog, QStringLiteral("edArquivo"));
            QVERIFY(file);
            file->setFocus();
            QTest::keyClicks(file, path);
            whenModal(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"), [&](QDialog *review) {
                states << child<QLabel>(review, QStringLiteral("Lbl_Inconsistencia"))->text();
                // The entry arrives filled from the file with bank 341, agency 278 and digit 2,
                // and L_Banco shows the bank's stored name.
                whenModal(QStringLiteral("F_AgenciaDetalhe"), [&](QDialog *entry) {
                    agencyValues << text(entry, "Banco") << text(entry, "Agencia") << text(entry, "Digito");
                    agencyValues << child<QLabel>(entry, QStringLiteral("L_Banco"))->text();
                    type(entry, {{"Nome", QStringLiteral("Itau Centro")}});
                    clickAction(entry, QStringLiteral("B_Grava"));
                });
                // The first B_Cadastrar registers the agency; the second, now that the agency is
                // known, registers the account.
                clickAction(review, QStringLiteral("B_Cadastrar"));
                whenModal(QStringLiteral("F_ContaCorrenteDetalhe"), [&](QDialog *entry) {
                    // The account entry gets company 1, number 92471 and an empty digit. L_Agencia
                    // shows the agency just saved: 341 / 278-2 with the name typed above.
                    accountValues << text(entry, "Empresa") << text(entry, "NumeroConta") << text(entry, "Digito")
                                  << child<QLabel>(entry, QStringLiteral("L_Agencia"))->text();
                    type(entry, {{"Descricao", QStringLiteral("Itau Movimento")}});
                    clickAction(entry, QStringLiteral("B_Grava"));
                });
                clickAction(review, QStringLiteral("B_Cadastrar"));
                // The texts without a rule remain, and the account chosen on screen.
                states << child<QLabel>(review, QStringLiteral("Lbl_Inconsistencia"))->text();
                // The texts still without a rule are expected to keep B_Cadastrar enabled, and
                // this is checked through registerOffered.
                registerOffered = review->findChild<QAction *>(QStringLiteral("B_Cadastrar"))->isEnabled();
                // B_Sair closes the review without B_Grava.
                clickAction(review, QStringLiteral("B_Sair"));
            });
            // SpeedButton2 leads to the review handled above; unlike step 3, this step does not
            // wait for the dialog to close.
            clickAction(dialog, QStringLiteral("SpeedButton2"));
        });
        clickAction(list, QStringLiteral("B_Importar"));
        QCOMPARE(agencyValues, (QStringList{QStringLiteral("341"), QStringLiteral("278"), QStringLiteral("2"),
                                            QStringLiteral("Itaú Unibanco S.A.")}));
        QCOMPARE(accountValues, (QStringList{QStringLiteral("1"), QStringLiteral("92471"), QString(),
                                             QStringLiteral("341 / 278-2 Itau Centro")}));
        QCOMPARE(states, (QStringList{QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"),
                                      QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!")}));
        QVERIFY(registerOffered);
        // The account as saved: digit NULL from the empty edit, active, company 1, under agency
        // 278-2 of bank 341.
        QCOMPARE(count("SELECT COUNT(*) FROM ORVIK_FIN.CONTA_CORRENTE C JOIN ORVIK_FIN.AGENCIA A "
                       "ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA WHERE A.CODIGO_BANCO = 341 "
                       "AND A.CODIGO_AGENCIA = 278 AND A.DIGITO = '2' AND C.NUMERO_CONTA = 92471 "
                       "AND C.DIGITO IS NULL AND C.ATIVA = 'S' AND C.CODIGO_EMPRESA = 1"),
                 1);

        // 2. The host's "Cadastros": a beginning rule typed in the register.
        whenModal(QStringLiteral("F_CorrespondenciaHistorico"), [&](QDialog *registerList) {
            // The detail window opens from the register's B_Novo. It gets bank 341, the text in
            // lower case, one Down key in the search-kind combo, and debit history 1.
            whenModal(QStringLiteral("F_CorrespondenciaHistoricoDetalhe"), [&](QDialog *entry) {
                type(entry, {{"Banco", QStringLiteral("341")}, {"TextoBanco", QStringLiteral("ch valor sup")}});
                auto *kind = child<QComboBox>(entry, QStringLiteral("DBComboBox_FormaBusca"));
                QVERIFY(kind);
                kind->setFocus();
                // One step down from the combo's current item; the saved FORMA_BUSCA_HIST_BANCARIO
                // is expected to be 1.
                QTest::keyClick(kind, Qt::Key_Down);
                type(entry, {{"HistoricoDebito", QStringLiteral("1")}});
                clickAction(entry, QStringLiteral("B_Grava"));
            });
            clickAction(registerList, QStringLiteral("B_Novo"));
            // The register window is closed once the new rule is saved.
            registerList->close();
        });
        // Expected to open F_CorrespondenciaHistorico, whose handler is set just above.
        cadastro(0, 3, true);
        // The text is stored upper-cased, with search kind 1, no credit history and debit history
        // 1: the same values as rule 904 in the import test.
        QCOMPARE(count("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO "
                       "= 341 "
                       "AND HISTORICO_CORRESPONDENTE = 'CH VALOR SUP' AND FORMA_BUSCA_HIST_BANCARIO = 1 "
                       "AND CODIGO_HISTORICO_BANCARIO IS NULL AND CODIGO_HISTORICO_BANCARIO_DEB = 1"),
                 1);

        // 3. The new account chosen, the same file: one text left, registered
        // from its red line; the file is then consistent and commits.
        chooseAccount(QStringLiteral("92471"));
        // L_Agencia showing 278 confirms that the account saved in step 1 is found by its number.
        QCOMPARE(child<QLabel>(list, QStringLiteral("L_Agencia"))->text(), QStringLiteral("278"));
        // Only this step's states are compared below.
        states.clear();
        QStringList ruleValues;
        whenModal(QStringLiteral("F_ExtratoBancarioImportar"), [&](QDialog *dialog) {
            auto *file = child<QLineEdit>(dialog, QStringLiteral("edArquivo"));
            file->setFocus();
            QTest::keyClicks(file, path);
            whenModal(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"), [&](QDialog *review) {
                states << child<QLabel>(review, QStringLiteral("Lbl_Inconsistencia"))->text();
                auto *days = child<QTabBar>(review, QStringLiteral("TabControl_Data"));
                auto *view = child<QTableView>(review, QStringLiteral("View_Inconsistencia"));
                // The red line is on the second tab, 20/05. Its row is found by foreground colour
                // and clicked before B_Cadastrar, which then registers a rule for that line's
                // text.
                QTest::mouseClick(days, Qt::LeftButton, {}, days->tabRect(1).center());
                QAbstractItemModel *lines = view->model();
                int red = -1;
                for (int row = 0; row < lines->rowCount(); ++row)
                    if (lines->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::red))
                        red = row;
                QVERIFY(red >= 0);
                const QModelIndex cell = lines->index(red, 0);
                view->scrollTo(cell);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
                whenModal(QStringLiteral("F_CorrespondenciaHistoricoDetalhe"), [&](QDialog *entry) {
                    // The rule entry is filled from the line with bank 341, the text DEPOSITO
                    // DINHEIRO and search kind Igual; only the credit history, 4, is typed.
                    ruleValues << text(entry, "Banco") << text(entry, "TextoBanco")
                               << child<QComboBox>(entry, QStringLiteral("DBComboBox_FormaBusca"))->currentText();
                    type(entry, {{"HistoricoCredito", QStringLiteral("4")}});
                    clickAction(entry, QStringLiteral("B_Grava"));
                });
                clickAction(review, QStringLiteral("B_Cadastrar"));
                // With that rule every line is consistent, so the state reads success and B_Grava
                // commits.
                states << child<QLabel>(review, QStringLiteral("Lbl_Inconsistencia"))->text();
                clickAction(review, QStringLiteral("B_Grava"));
                QTRY_VERIFY(!review->isVisible());
            });
            clickAction(dialog, QStringLiteral("SpeedButton2"));
            // The commit closes the import dialog as well.
            QTRY_VERIFY(!dialog->isVisible());
        });
        clickAction(list, QStringLiteral("B_Importar"));
        QCOMPARE(ruleValues,
                 (QStringList{QStringLiteral("341"), QStringLiteral("DEPOSITO DINHEIRO"), QStringLiteral("Igual")}));
        QCOMPARE(states, (QStringList{QStringLiteral("Extrato Importado com Inconsistências! Por favor verifique!"),
                                      QStringLiteral("Extrato Importado com Sucesso!")}));
        // boxes.texts holds texts from all three steps, so only the last one, from this commit, is
        // checked.
        QCOMPARE(boxes.texts.last(), QStringLiteral("Arquivo Importado com Sucesso! "));
        // Two statements for account 92471, one for each day of the file.
        QCOMPARE(count("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO E JOIN ORVIK_FIN.CONTA_CORRENTE C "
                       "ON C.SEQUENCIAL_CONTA_CORRENTE = E.SEQUENCIAL_CONTA_CORRENTE WHERE C.NUMERO_CONTA "
                       "= 92471"),
                 2);
        // The list is closed before LibExit, as in the other module tests.
        list->close();
        libExit();
    }
};

QTEST_MAIN(TestModuleRegisters)
#include "tst_moduleregisters.moc"
