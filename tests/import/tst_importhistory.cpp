// The import history: what a commit records, the same file met again, an
// import undone whole, and the history a database of the previous schema
// gets from its stored files.

#include "PipelineTestSupport.h"
#include "import/ImportHistory.h"
#include "platform/backends/Backends.h"
#include "platform/data/DisplayFormat.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

namespace {

QByteArray twoDays()
{
    // Day 1 has a 12.90 debit and day 2 a 40.00 credit, so the file spans two days and gives two
    // statements.
    return cnabFile(Cnab::Bank237, {cnabLine(kDay1, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                    cnabLine(kDay2, 4000, 'C', QStringLiteral("DEP DINHEIRO"), QStringLiteral("2"))});
}

// One line a day for `days` days from the first of May 2023.
QByteArray daily(int days)
{
    // Day d has 100 + d cents under document d + 1. 30 days cover 1 to 30 May.
    QList<CnabLine> lines;
    for (int d = 0; d < days; ++d)
        lines << cnabLine(QDate(2023, 5, 1).addDays(d), 100 + d, 'D', QStringLiteral("TARIFA BANCARIA"),
                          QString::number(d + 1));
    return cnabFile(Cnab::Bank237, lines);
}

// Counts statements of one account only, so the undo checks can ignore other accounts' rows.
qint64 statementsOf(const data::Connection &conn, qint64 conta)
{
    return count(conn,
                 QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = :C"),
                 {{QStringLiteral("C"), conta}});
}

} // namespace

// Each slot gets a new demo database from init(). commitFile() is the shared way to import and
// commit in one call.
class TestImportHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commitRecordsTheImport();
    void sameFileAgain();
    void undoWholeImportKeepsTheReconciledDay();
    void undoWithoutPermissionRemovesNothing();
    void previousSchemaGetsItsHistory();
    void overlappingFiles_data();
    void overlappingFiles();

private:
    // Imports and commits `bytes` under `name` into account 2.
    CommitResult commitFile(const data::Connection &conn, const QString &name, const QByteArray &bytes,
                            std::function<bool(const ImportRecord &)> again = {});

    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    QTemporaryDir dir_;
};

void TestImportHistory::init()
{
    // The demo data provides the Bradesco and BB accounts used below.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
}

void TestImportHistory::cleanup()
{
    // Releasing the database after every slot keeps imports from one slot out of the next slot's
    // history.
    db_.reset();
}

CommitResult TestImportHistory::commitFile(const data::Connection &conn, const QString &name, const QByteArray &bytes,
                                           std::function<bool(const ImportRecord &)> again)
{
    ImportSession s = session(conn, kAccountBradesco, Layout::Febraban);
    // An empty function means no one answers the "already imported" question, and sameFileAgain
    // shows that such an import is refused.
    s.confirmAlreadyImported = std::move(again);
    s.setFilePath(writeFile(dir_, name, bytes));
    const ImportOutcome outcome = s.importFile();
    // A refused import is turned into a Refused commit result carrying the import's outcome, so
    // callers check one kind of result.
    if (!outcome.ok()) {
        CommitResult refused;
        refused.status = CommitResult::Status::Refused;
        refused.outcome = outcome;
        return refused;
    }
    return s.commit();
}

void TestImportHistory::commitRecordsTheImport()
{
    const QByteArray bytes = twoDays();
    const CommitResult result = commitFile(conn_, QStringLiteral("janeiro.ret"), bytes);
    QCOMPARE(result.status, CommitResult::Status::Committed);
    // A commit that writes must give the id of the history record it created.
    QVERIFY(result.importId);

    const QList<ImportRecord> list = listImports(conn_, kAccountBradesco);
    QCOMPARE(list.size(), 1);
    const ImportRecord &r = list.first();
    // The listed record is the one this commit created.
    QCOMPARE(r.id, *result.importId);
    QCOMPARE(r.nomeArquivo, QStringLiteral("janeiro.ret"));
    QCOMPARE(r.tamanhoArquivo, bytes.size());
    // The stored hash matches fileSha256 of the same bytes, given as 64 characters.
    QCOMPARE(r.sha256, fileSha256(bytes));
    QCOMPARE(r.sha256.size(), 64);
    // Layout::Febraban is recorded as the text "FEBRABAN".
    QCOMPARE(r.leiaute, QStringLiteral("FEBRABAN"));
    QCOMPARE(r.contaDigito, QStringLiteral("123456-7"));
    QCOMPARE(r.dataInicial, kDay1);
    QCOMPARE(r.dataFinal, kDay2);
    // Two days and two statements, one statement per day.
    QCOMPARE(r.quantidadeDias, 2);
    QCOMPARE(r.statementCount, 2);
    // The user recorded is the database user of the connection that committed.
    QCOMPARE(r.usuario, conn_.scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString());
    QVERIFY(r.dataImportacao.isValid());

    QList<qint64> ids;
    // The history lists the statements in the order the commit reported them.
    for (const ImportedStatement &s : importStatements(conn_, r.id))
        ids << s.idExtratoBancario;
    QCOMPARE(ids, result.createdStatements);
    QCOMPARE(importedFileBytes(conn_, r.id), bytes);
    // A filter on another account finds nothing, and no filter finds the single import.
    QVERIFY(listImports(conn_, kAccountBB).isEmpty());
    QCOMPARE(listImports(conn_, std::nullopt).size(), 1);
}

void TestImportHistory::sameFileAgain()
{
    const QByteArray bytes = twoDays();
    QCOMPARE(commitFile(conn_, QStringLiteral("janeiro.ret"), bytes).status, CommitResult::Status::Committed);
    const ImportRecord first = listImports(conn_, kAccountBradesco).first();

    // Under another name, nobody to answer: refused before reading, with
    // when, who, how many statements and which days.
    const QString expected = QStringLiteral("Este arquivo já foi importado em %1 por %2 (2 extratos, de 10/01/2023 "
                                            "a 11/01/2023). Importar mesmo assim?")
                                 .arg(first.dataImportacao.toString(QStringLiteral("dd/MM/yyyy hh:mm")), first.usuario);
    {
        // A different file name does not matter: with no answer given, importFile() refuses before
        // staging anything.
        ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
        s.setFilePath(writeFile(dir_, QStringLiteral("copia.ret"), bytes));
        const ImportOutcome outcome = s.importFile();
        QCOMPARE(outcome, ImportOutcome::warning(expected));
        QCOMPARE(s.state(), ImportSession::State::Refused);
        QCOMPARE(s.stagedCount(), 0);
    }
    // Answered No: the same; Yes: read and reviewed, and the designed refusal
    // of the existing statements follows.
    int asked = 0;
    // Builds a callback that counts its calls and says yes only when asked for yes and the record
    // found is the first import.
    const auto answer = [&asked, &first](bool yes) {
        return [&asked, &first, yes](const ImportRecord &previous) {
            ++asked;
            return previous.id == first.id && yes;
        };
    };
    // Answering no gives the same warning as having no one to answer.
    QCOMPARE(commitFile(conn_, QStringLiteral("copia.ret"), bytes, answer(false)).outcome,
             ImportOutcome::warning(expected));
    QCOMPARE(asked, 1);
    // Answering yes lets the file be read and reviewed. The commit then refuses because the day-1
    // statement already exists.
    const CommitResult again = commitFile(conn_, QStringLiteral("copia.ret"), bytes, answer(true));
    QCOMPARE(asked, 2);
    QCOMPARE(again.status, CommitResult::Status::Refused);
    QCOMPARE(again.outcome, ImportOutcome::warning(messages::statementAlreadyImported(kDay1)));

    // Not the same file: one byte differs, or another account.
    QByteArray changed = bytes;
    // Changing one byte near the end changes the hash, so the file no longer matches.
    changed[changed.size() - 3] = 'X';
    // The changed file on the same account and the unchanged file on account BB. Neither matches,
    // so the callback is never called and asked stays at 2.
    for (const auto &[conta, file] : {std::pair{kAccountBradesco, changed}, std::pair{kAccountBB, bytes}}) {
        ImportSession s = session(conn_, conta, Layout::Febraban);
        s.confirmAlreadyImported = answer(false);
        s.setFilePath(writeFile(dir_, QStringLiteral("outro.ret"), file));
        s.importFile();
        QVERIFY(!s.alreadyImported());
        // Each session in the loop is abandoned before the next one starts.
        s.abandon();
    }
    QCOMPARE(asked, 2);

    // Undone whole, the file is new again.
    QCOMPARE(undoImport(conn_, first.id).status, UndoImportResult::Status::Undone);
    QVERIFY(!findImportedFile(conn_, kAccountBradesco, fileSha256(bytes)));
    QCOMPARE(commitFile(conn_, QStringLiteral("janeiro.ret"), bytes).status, CommitResult::Status::Committed);
}

void TestImportHistory::undoWholeImportKeepsTheReconciledDay()
{
    const qint64 before = statementsOf(conn_, kAccountBradesco);
    const QByteArray bytes = daily(30);
    // 30 daily lines give 30 statements.
    const CommitResult committed = commitFile(conn_, QStringLiteral("maio.ret"), bytes);
    QCOMPARE(committed.status, CommitResult::Status::Committed);
    QCOMPARE(committed.createdStatements.size(), 30);
    const qint64 id = *committed.importId;
    // Marks 15 May as reconciled, with a date and a user, so the undo must keep it.
    conn_.execute(QStringLiteral("UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SITUACAO = 'C', DATA_CONCILIACAO = SYSDATE(),\n"
                                 "       USUARIO_CONCILIACAO = 'ANA' WHERE DATA_MOVIMENTO = :D AND "
                                 "SEQUENCIAL_CONTA_CORRENTE = :C"),
                  {{QStringLiteral("D"), QDate(2023, 5, 15)}, {QStringLiteral("C"), kAccountBradesco}});

    // The plan shows 29 removable statements and 15/05/2023 kept, before anything is deleted.
    const UndoImportPlan plan = planUndoImport(conn_, id);
    QCOMPARE(plan.removable.size(), 29);
    QCOMPARE(plan.keptDays, QStringList{QStringLiteral("15/05/2023")});

    // The undo keeps to the plan: 29 removed and the same kept day.
    const UndoImportResult result = undoImport(conn_, id);
    QCOMPARE(result.status, UndoImportResult::Status::Undone);
    QCOMPARE(result.removed, 29);
    QCOMPARE(result.keptDays, QStringList{QStringLiteral("15/05/2023")});
    QCOMPARE(result.outcome.text, QStringLiteral("Importação desfeita: 29 extratos excluídos.\nOs extratos conciliados "
                                                 "dos dias 15/05/2023 "
                                                 "foram mantidos; desfaça a conciliação deles para excluí-los."));
    QVERIFY(!conn_.inTransaction());
    // Only the reconciled day is left of the 30 statements.
    QCOMPARE(statementsOf(conn_, kAccountBradesco), before + 1);
    // Counts items in 1–30 May over all accounts: only the kept day's single item remains.
    QCOMPARE(count(conn_,
                   QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                                  "  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                                  "I.ID_EXTRATO_BANCARIO\n"
                                  " WHERE E.DATA_MOVIMENTO BETWEEN :A AND :B"),
                   {{QStringLiteral("A"), QDate(2023, 5, 1)}, {QStringLiteral("B"), QDate(2023, 5, 30)}}),
             1);
    // The history keeps the import, with the one statement left and its file.
    const ImportRecord after = *readImport(conn_, id);
    QCOMPARE(after.statementCount, 1);
    QCOMPARE(after.quantidadeDias, 30);
    QCOMPARE(importStatements(conn_, id).first().dataMovimento, QDate(2023, 5, 15));
    // The file can still be read from the history after the partial undo.
    QCOMPARE(importedFileBytes(conn_, id), bytes);
    // A second undo has only the reconciled day left.
    const UndoImportResult second = undoImport(conn_, id);
    QCOMPARE(second.removed, 0);
    QCOMPARE(statementsOf(conn_, kAccountBradesco), before + 1);
    // An id 1000 past this import's is expected to have no record.
    QCOMPARE(undoImport(conn_, id + 1000).status, UndoImportResult::Status::NotFound);
}

void TestImportHistory::undoWithoutPermissionRemovesNothing()
{
    const CommitResult committed = commitFile(conn_, QStringLiteral("maio.ret"), daily(3));
    QCOMPARE(committed.status, CommitResult::Status::Committed);
    const qint64 before = statementsOf(conn_, kAccountBradesco);
    // Gives the current database user a permission row with NO_DELETE set to 1.
    conn_.execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)\n"
                                 "SELECT DB_USER(), 0, 0, 1 FROM DUAL"));
    const UndoImportResult result = undoImport(conn_, *committed.importId);
    // Refused as not allowed, with an error outcome, and nothing removed.
    QCOMPARE(result.status, UndoImportResult::Status::NotAllowed);
    QCOMPARE(result.outcome, ImportOutcome::error(messages::undoImportNotAllowed()));
    QCOMPARE(result.removed, 0);
    QCOMPARE(statementsOf(conn_, kAccountBradesco), before);
    // The history still counts all three statements.
    QCOMPARE(readImport(conn_, *committed.importId)->statementCount, 3);
}

void TestImportHistory::previousSchemaGetsItsHistory()
{
    const QByteArray january = twoDays();
    const QByteArray may = daily(3);
    QCOMPARE(commitFile(conn_, QStringLiteral("janeiro.ret"), january).status, CommitResult::Status::Committed);
    QCOMPARE(commitFile(conn_, QStringLiteral("maio.ret"), may).status, CommitResult::Status::Committed);
    // Kept so that the rebuilt history can be checked for the user who made the imports.
    const QString firstUser = conn_.scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString();

    // Back to version 2: the statements and their files stay, the history goes.
    if (db_->backend() == data::Backend::Sqlite)
        backends::runScript(
            conn_, QStringLiteral("DROP TABLE ORVIK_FIN.IMPORTACAO_EXTRATO_BANCARIO;\n"
                                  "DROP TABLE ORVIK_FIN.IMPORTACAO_EXTRATO;\n"
                                  "DELETE FROM ORVIK.SEQUENCIA WHERE NOME = 'ORVIK_FIN.SQ_IMPORTACAO_EXTRATO';\n"
                                  "UPDATE ORVIK.VERSAO_ESQUEMA SET VERSAO = 2 WHERE VERSAO = 3;"));
    else
        backends::runScript(
            conn_, QStringLiteral("DROP TABLE orvik_fin.importacao_extrato_bancario, orvik_fin.importacao_extrato;\n"
                                  "DROP SEQUENCE orvik_fin.sq_importacao_extrato;\n"
                                  "DROP FUNCTION public.sha256_hex(bytea);\n"
                                  "UPDATE orvik.versao_esquema SET versao = 2 WHERE versao = 3;"));
    QCOMPARE(backends::schemaVersion(conn_), 2);

    // The new program opens it.
    const data::Connection reopened = db_->openSecondConnection();
    QCOMPARE(backends::schemaVersion(reopened), backends::kSchemaVersion);
    // The history is rebuilt from the stored statements: one import for each distinct file.
    const QList<ImportRecord> list = listImports(reopened, kAccountBradesco);
    QCOMPARE(list.size(), 2);
    // One import per file however many statements hold it, newest first.
    const ImportRecord &m = list.at(list.first().dataInicial == QDate(2023, 5, 1) ? 0 : 1);
    const ImportRecord &j = list.at(list.first().dataInicial == QDate(2023, 5, 1) ? 1 : 0);
    QCOMPARE(j.sha256, fileSha256(january));
    QCOMPARE(j.tamanhoArquivo, january.size());
    QCOMPARE(j.dataInicial, kDay1);
    QCOMPARE(j.dataFinal, kDay2);
    QCOMPARE(j.quantidadeDias, 2);
    QCOMPARE(j.statementCount, 2);
    QCOMPARE(j.usuario, firstUser);
    // The file name and layout come back empty in the rebuilt record, while hash, size, days,
    // counts and user come back filled.
    QVERIFY(j.nomeArquivo.isEmpty());
    QVERIFY(j.leiaute.isEmpty());
    QCOMPARE(m.sha256, fileSha256(may));
    QCOMPARE(m.statementCount, 3);
    // The stored bytes of the rebuilt May import are still readable by its id.
    QCOMPARE(importedFileBytes(reopened, m.id), may);

    // The same file is recognised, and new imports are numbered after them.
    ImportSession s = session(reopened, kAccountBradesco, Layout::Febraban);
    s.setFilePath(writeFile(dir_, QStringLiteral("janeiro de novo.ret"), january));
    // With no one to answer, the January file is refused as already imported, and the match points
    // to the rebuilt record.
    QVERIFY(!s.importFile().ok());
    QCOMPARE(s.alreadyImported()->id, j.id);
    const CommitResult next = commitFile(
        reopened, QStringLiteral("junho.ret"),
        cnabFile(Cnab::Bank237,
                 {cnabLine(QDate(2023, 6, 1), 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))}));
    QCOMPARE(next.status, CommitResult::Status::Committed);
    // A later commit gets an id above both rebuilt ones.
    QVERIFY(*next.importId > std::max(j.id, m.id));
    // Newest first: the June import heads the account's list.
    QCOMPARE(listImports(reopened, kAccountBradesco).first().id, *next.importId);
}

// OFX lines of July 2023, one a day from `first` to `last`: day d debits
// d reais under check number d; `changed` adds 50 cents to day 7.
QByteArray july(int first, int last, bool changed = false)
{
    QList<OfxTransaction> t;
    for (int d = first; d <= last; ++d)
        t << OfxTransaction{
            QStringLiteral("DEBIT"),
            QDate(2023, 7, d),
            QStringLiteral("-%1.%2").arg(d).arg(changed && d == 7 ? QStringLiteral("50") : QStringLiteral("00")),
            QStringLiteral("F%1").arg(d),
            QString::number(d),
            QStringLiteral("TARIFA BANCARIA")};
    // Bank "237" and account "123456-7", the same account text that the Bradesco account records.
    return ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), t);
}

void TestImportHistory::overlappingFiles_data()
{
    // Each row combines the new-days option, a changed day 7 and a statement for day 12 inserted
    // directly.
    QTest::addColumn<bool>("newDays");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("manualDay12");
    QTest::addRow("without the option: the existing statements refuse") << false << false << false;
    QTest::addRow("new days: 11-15 written, 5-10 skipped") << true << false << false;
    QTest::addRow("new days, day 7 changed: an inconsistency naming the line") << true << true << false;
    QTest::addRow("new days, a manual statement on day 12: refused") << true << false << true;
}

// Days 1-10 imported, then a file of days 5-15.
void TestImportHistory::overlappingFiles()
{
    QFETCH(bool, newDays);
    QFETCH(bool, changed);
    QFETCH(bool, manualDay12);
    {
        // The first import of days 1 to 10 is scoped, so its session is gone before the second one
        // starts.
        ImportSession first = session(conn_, kAccountBradesco, Layout::Ofx);
        first.setFilePath(writeFile(dir_, QStringLiteral("julho_1.ofx"), july(1, 10)));
        QVERIFY(first.importFile().ok());
        QCOMPARE(first.commit().status, CommitResult::Status::Committed);
    }
    if (manualDay12)
        insertStatement(conn_, kAccountBradesco, QDate(2023, 7, 12), QStringLiteral("A"));
    // Counts July statements of account 2 only, so other accounts' rows do not affect the
    // before-and-after checks.
    const auto julyStatements = [this] {
        return count(conn_,
                     QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                                    " WHERE SEQUENCIAL_CONTA_CORRENTE = 2 AND DATA_MOVIMENTO BETWEEN :A AND :B"),
                     {{QStringLiteral("A"), QDate(2023, 7, 1)}, {QStringLiteral("B"), QDate(2023, 7, 31)}});
    };
    const qint64 before = julyStatements();
    // Day 7's document as the first import stored it. The inconsistency text has to name it.
    const QString day7Document =
        conn_
            .scalar(QStringLiteral("SELECT I.DOCUMENTO FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                                   "  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = "
                                   "I.ID_EXTRATO_BANCARIO\n"
                                   " WHERE E.SEQUENCIAL_CONTA_CORRENTE = 2 AND E.DATA_MOVIMENTO = :D"),
                    {{QStringLiteral("D"), QDate(2023, 7, 7)}})
            .toString();

    ImportSession second = session(conn_, kAccountBradesco, Layout::Ofx);
    second.setNewDaysOnly(newDays);
    second.setFilePath(writeFile(dir_, QStringLiteral("julho_2.ofx"), july(5, 15, changed)));
    QVERIFY(second.importFile().ok());
    // The second file spans 11 days, 5 to 15, with or without the option.
    QCOMPARE(second.days().size(), 11);
    const CommitResult result = second.commit();

    // Days 5 to 10 already imported match the file and are skipped. When day 7 is changed, it no
    // longer matches and is left out of this set.
    QSet<QDate> skipped;
    for (int d = 5; d <= 10; ++d)
        if (!(changed && d == 7))
            skipped.insert(QDate(2023, 7, d));
    if (!newDays) {
        // Without the option, no day is taken as already imported, and the commit refuses on day
        // 5, the earliest existing day.
        QVERIFY(second.importedDays().isEmpty());
        QCOMPARE(result.status, CommitResult::Status::Refused);
        QCOMPARE(result.outcome, ImportOutcome::warning(messages::statementAlreadyImported(QDate(2023, 7, 5))));
        QCOMPARE(julyStatements(), before);
    } else if (changed) {
        // The changed day 7 becomes the only inconsistency. Nothing is written.
        QCOMPARE(second.importedDays(), skipped);
        QCOMPARE(result.status, CommitResult::Status::HasInconsistencies);
        QList<ListedInconsistency> found;
        for (const ListedInconsistency &i : second.inconsistencies())
            if (i.erro.contains(QStringLiteral("07/07/2023")))
                found << i;
        QCOMPARE(found.size(), 1);
        const QString document = QStringLiteral("documento ") + day7Document;
        // The message lists each side: 7,50 D in the file and 7,00 D in the statement, both under
        // the stored document.
        QCOMPARE(found.first().erro,
                 QStringLiteral("O extrato já importado do dia 07/07/2023 difere do arquivo. No arquivo e não no "
                                "extrato: %1, 7,50 D. No extrato e não no arquivo: %1, 7,00 D.")
                     .arg(document));
        QCOMPARE(found.first().solucao,
                 QStringLiteral("Desfazer a importação do extrato do dia 07/07/2023 e importar o "
                                "arquivo novamente."));
        QCOMPARE(second.inconsistencies().size(), 1);
        QCOMPARE(julyStatements(), before);
    } else if (manualDay12) {
        // Day 12 has a statement the first import did not write, so the commit refuses on it even
        // with the option.
        QCOMPARE(second.importedDays(), skipped);
        QCOMPARE(result.status, CommitResult::Status::Refused);
        QCOMPARE(result.outcome, ImportOutcome::warning(messages::statementAlreadyImported(QDate(2023, 7, 12))));
        QCOMPARE(julyStatements(), before);
    } else {
        // Days 5 to 10 are skipped and days 11 to 15 are written as five new statements.
        QCOMPARE(second.importedDays(), skipped);
        QVERIFY(second.inconsistencies().isEmpty());
        QCOMPARE(result.status, CommitResult::Status::Committed);
        QCOMPARE(result.createdStatements.size(), 5);
        QCOMPARE(julyStatements(), before + 5);
        // The days already there kept their one item each.
        QCOMPARE(count(conn_,
                       QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                                      "  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON "
                                      "E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO\n"
                                      " WHERE E.SEQUENCIAL_CONTA_CORRENTE = 2 AND E.DATA_MOVIMENTO "
                                      "BETWEEN :A AND :B"),
                       {{QStringLiteral("A"), QDate(2023, 7, 1)}, {QStringLiteral("B"), QDate(2023, 7, 31)}}),
                 15);
        const ImportRecord record = *readImport(conn_, *result.importId);
        // The new record covers only the days it wrote, 11 to 15, in the OFX layout.
        QCOMPARE(record.dataInicial, QDate(2023, 7, 11));
        QCOMPARE(record.dataFinal, QDate(2023, 7, 15));
        QCOMPARE(record.quantidadeDias, 5);
        QCOMPARE(record.leiaute, QStringLiteral("OFX"));
        // Importing it once more with the option: every day is there.
        ImportSession third = session(conn_, kAccountBradesco, Layout::Ofx);
        third.setNewDaysOnly(true);
        third.confirmAlreadyImported = [](const ImportRecord &) { return true; };
        third.setFilePath(writeFile(dir_, QStringLiteral("julho_2.ofx"), july(5, 15)));
        QVERIFY(third.importFile().ok());
        // Every day is already present, so the commit ends with an information message and not a
        // refusal.
        QCOMPARE(third.commit().outcome, ImportOutcome::information(messages::allDaysAlreadyImported()));
    }
}

// The generated main runs every private slot of the class, the data rows of overlappingFiles
// included.
QTEST_GUILESS_MAIN(TestImportHistory)
#include "tst_importhistory.moc"
