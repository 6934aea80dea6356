// The commit of a reviewed import ("&Grava"): statements per day with the
// file stored, items per checked row, the refusals, and all or nothing.

#include "PipelineTestSupport.h"
#include "import/StagingChecks.h"
#include "platform/backends/Backends.h"
#include "platform/data/Query.h"
#include "statements/StatementRecords.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <latch>
#include <thread>

using namespace import;
using namespace pipelinetest;

namespace {

// Three days of account 2; two identical lines on the first day, a history
// whose commitment and cost object are 0 on the second.
QList<CnabLine> threeDays()
{
    // Five lines over three days. The first two share the day, history text and document "1", so
    // the commit sums them into one item: 1000 + 550 = 1550 cents, stored as 15.50. That leaves
    // four items and three statements.
    return {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
            cnabLine(kDay1, 550, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
            cnabLine(kDay1, 10000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2")),
            cnabLine(kDay2, 200, 'D', QStringLiteral("TARIFA ZERO"), QStringLiteral("3")),
            cnabLine(kDay3, 12345, 'D', QStringLiteral("PAGTO COBRANCA 99"), QStringLiteral("4"))};
}

// Counts statements of every account. The demo data already has some, so the tests compare against
// a count taken beforehand rather than against zero.
qint64 statementCount(const data::Connection &conn)
{
    return count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));
}

// Counts items of every statement of every account, so it is also used only as a difference
// against an earlier count.
qint64 itemCount(const data::Connection &conn)
{
    return count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM"));
}

} // namespace

// Each slot gets a new demo database from init() and loses it in cleanup(). reviewed() is the
// shared way to reach a session that has read its file and waits in review.
class TestImportCommit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneStatementPerDay();
    void existingStatementRefusesWithTheEarliestDay();
    void inconsistenciesLeftWriteNothing();
    void failureOnTheSecondDayLeavesNothing();
    void manyItemsPerDay();
    void fileStoredByteForByte();
    void concurrentCommitsOfTheSameFile();

private:
    // Writes the file as "extrato.ret" and imports it for the Bradesco account in the FEBRABAN
    // layout. A failed import is only logged, so each caller checks the session's state or
    // inconsistencies itself.
    ImportSession reviewed(const QByteArray &file);

    // Replaced in every init() and released in cleanup(), so no slot sees another slot's rows.
    std::unique_ptr<testsupport::TestDatabase> db_;
    // Connection to db_, used for setup and for the counts and queries that check what a commit
    // wrote.
    data::Connection conn_;
    // One directory for the object's whole life. Files written under the same name replace the
    // earlier ones.
    QTemporaryDir dir_;
};

void TestImportCommit::init()
{
    // The tests rely on demo rows: the Bradesco account and the histories that the expected items
    // name.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
    // "TARIFA ZERO" maps to a history whose commitment and cost object are 0
    // (registered as "none", so the references hold on both backends).
    conn_.startTransaction();
    conn_.execute(QStringLiteral("INSERT INTO ORVIK_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) "
                                 "VALUES (0, 'Nenhum', 1)"));
    conn_.execute(
        QStringLiteral("INSERT INTO ORVIK_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO, TIPO_EMPENHO_FINANCEIRO,\n"
                       " PERMITE_MOVIMENTO_BANCARIO, ID_CONTA_CONTABIL) VALUES (0, 'Nenhum', 1, 1, 1, NULL)"));
    // History 50 carries commitment 0 and cost object 0. The day-2 item expected in
    // oneStatementPerDay shows history 50 with both of them NULL, so the commit writes 0 as null.
    conn_.execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_BANCARIO\n"
                       " (CODIGO_HISTORICO_BANCARIO, DESCRICAO, GERAR_MOVIMENTO_BANCARIO, GERA_CREDITO_INDEFINIDO,\n"
                       "  PERMITE_ALTERAR_ESPECIE, CODIGO_ESPECIE_MOVIMENTO, PERMITE_ALTERAR_EMPENHO, CODIGO_EMPENHO,\n"
                       "  PERMITE_ALTERAR_OBJETO_CUSTO, CODIGO_OBJETO_CUSTO)\n"
                       "VALUES (50, 'TARIFA SEM CONTA', 1, 0, 0, 'TAR', 0, 0, 0, 0)"));
    // Maps the text "TARIFA ZERO" of bank 237 to history 50 only in the _DEB column, with the
    // other column NULL. The file's "TARIFA ZERO" line is a 'D' line, and its item comes out with
    // history 50.
    conn_.execute(QStringLiteral(
        "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
        " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,\n"
        "  ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB)\n"
        "VALUES (950, 237, 'TARIFA ZERO', 0, 1, NULL, 50)"));
    conn_.commit();
}

void TestImportCommit::cleanup()
{
    // Dropping the database object after every slot lets the next init() start from the demo data
    // again.
    db_.reset();
}

ImportSession TestImportCommit::reviewed(const QByteArray &file)
{
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    s.setFilePath(writeFile(dir_, QStringLiteral("extrato.ret"), file));
    const ImportOutcome outcome = s.importFile();
    // A failed import is not a failure here. Tests such as inconsistenciesLeftWriteNothing still
    // need the session back to check what it holds.
    if (!outcome.ok())
        qWarning("import: %s", qPrintable(outcome.text));
    return s;
}

void TestImportCommit::oneStatementPerDay()
{
    // The bytes are kept because every header must store exactly this file.
    const QByteArray file = cnabFile(Cnab::Bank237, threeDays());
    ImportSession s = reviewed(file);
    QCOMPARE(s.state(), ImportSession::State::InReview);
    QVERIFY(!s.hasInconsistencies());
    // Taken after the review, so only rows that the commit writes change the count.
    const qint64 before = statementCount(conn_);

    const CommitResult result = s.commit();
    // The trailing space is part of the expected message.
    QCOMPARE(result.outcome.text, QStringLiteral("Arquivo Importado com Sucesso! "));
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Information);
    QCOMPARE(result.status, CommitResult::Status::Committed);
    QCOMPARE(result.createdStatements.size(), 3);
    QCOMPARE(statementCount(conn_), before + 3);
    // The commit must end its own transaction, whether it writes or rolls back.
    QVERIFY(!conn_.inTransaction());

    // Headers: open, automatic, the whole file on each.
    QStringList headers;
    // Reads the account's headers for the three days, ordered by date, to check situation, origin
    // and stored file on each one.
    data::Cursor h(
        conn_,
        QStringLiteral("SELECT DATA_MOVIMENTO, SITUACAO, ORIGEM, ARQUIVO_IMPORTADO\n"
                       "  FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                       " WHERE SEQUENCIAL_CONTA_CORRENTE = :C AND DATA_MOVIMENTO BETWEEN :A AND :B\n"
                       " ORDER BY DATA_MOVIMENTO"),
        {{QStringLiteral("C"), kAccountBradesco}, {QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay3}});
    while (h.next()) {
        headers << data::dateOf(h.value(0)).toString(Qt::ISODate) + u'|' + h.value(1).toString() + u'|' +
                       h.value(2).toString();
        // Each day's header stores the whole file, not only that day's lines.
        QCOMPARE(h.value(3).toByteArray(), file);
    }
    // Situation and origin are "A" on each of the three days.
    QCOMPARE(headers, (QStringList{"2023-01-10|A|A", "2023-01-11|A|A", "2023-01-12|A|A"}));

    // Items: the identical lines summed, commitment and cost object 0 as null.
    QStringList items;
    data::Cursor i(
        conn_,
        QStringLiteral("SELECT E.DATA_MOVIMENTO, I.CODIGO_HISTORICO_BANCARIO, I.DOCUMENTO, I.VALOR,\n"
                       "       I.CODIGO_ESPECIE_MOVIMENTO, I.CODIGO_EMPENHO, I.CODIGO_OBJETO_CUSTO, I.ORIGEM\n"
                       "  FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                       "  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO\n"
                       " WHERE E.SEQUENCIAL_CONTA_CORRENTE = :C AND E.DATA_MOVIMENTO BETWEEN :A AND :B\n"
                       " ORDER BY E.DATA_MOVIMENTO, I.DOCUMENTO"),
        {{QStringLiteral("C"), kAccountBradesco}, {QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay3}});
    while (i.next()) {
        // Null columns are shown as "NULL" so that a 0 written in place of null would show up as a
        // mismatch.
        items << QStringList{data::dateOf(i.value(0)).toString(Qt::ISODate),
                             data::textOf(i.value(1)),
                             data::textOf(i.value(2)),
                             data::decimalText(*data::centsOf(i.value(3))),
                             data::textOf(i.value(4)),
                             i.value(5).isNull() ? QStringLiteral("NULL") : data::textOf(i.value(5)),
                             i.value(6).isNull() ? QStringLiteral("NULL") : data::textOf(i.value(6)),
                             data::textOf(i.value(7))}
                     .join(u'|');
    }
    // 1000 + 550 cents make 15.50 under document 1; 10000 cents make 100.00; the 200 cents of
    // "TARIFA ZERO" make 2.00 under history 50 with both codes NULL; 12345 cents make 123.45 on
    // day 3.
    QCOMPARE(items, (QStringList{"2023-01-10|1|1|15.50|TAR|3101|NULL|A", "2023-01-10|2|2|100.00|PXC|NULL|NULL|A",
                                 "2023-01-11|50|3|2.00|TAR|NULL|NULL|A", "2023-01-12|9|4|123.45|DEB|3103|2|A"}));

    // The statement list of the account shows them with their totals.
    data::Query list(conn_, statements::records::statementListSql());
    // The fields are defined before open(), as the statement module describes them, so the list
    // reads as the program's own list does.
    for (const data::FieldDef &def : statements::records::statementListFields())
        list.defineField(def);
    list.setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), double(kAccountBradesco));
    list.setParam(QStringLiteral("DATA_INICIAL"), kDay1);
    list.setParam(QStringLiteral("DATA_FINAL"), kDay3);
    list.open();
    // One record per imported day in the range, which matches the three statements written above.
    QCOMPARE(list.recordCount(), 3);
    QCOMPARE(list.fieldByName(QStringLiteral("LANCAMENTO")).asInteger(), 2);
    // The origin "A" written by the commit is shown as "Automático" in the list.
    QCOMPARE(list.fieldByName(QStringLiteral("DESC_ORIGEM")).asString(), QStringLiteral("Automático"));
}

void TestImportCommit::existingStatementRefusesWithTheEarliestDay()
{
    ImportSession s = reviewed(cnabFile(Cnab::Bank237, threeDays()));
    // The review may leave a transaction open on the shared connection. Committing it first keeps
    // the statements inserted below out of that transaction.
    if (conn_.inTransaction())
        conn_.commit();
    insertStatement(conn_, kAccountBradesco, kDay3, QStringLiteral("A"));
    // Day 3 is inserted before day 2. The refusal must still name 11/01/2023, the earliest
    // existing day, and not the first one inserted or day 1 of the file.
    insertStatement(conn_, kAccountBradesco, kDay2, QStringLiteral("A"));
    // Baselines are taken after the two inserts, so any change from here on comes from the commit.
    const qint64 statements = statementCount(conn_);
    const qint64 items = itemCount(conn_);

    const CommitResult result = s.commit();
    QCOMPARE(result.status, CommitResult::Status::Refused);
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Warning);
    QCOMPARE(result.outcome.text,
             QStringLiteral("Já existe um Extrato Importado para a data 11/01/2023 nesta mesma Conta Corrente! "
                            "É necessário excluí-lo\npara conseguir importa-lo novamete! Por favor, verifique!"));
    // Day 1 has no statement, yet nothing of it is written: the refusal covers the whole file.
    QCOMPARE(statementCount(conn_), statements);
    QCOMPARE(itemCount(conn_), items);
}

void TestImportCommit::inconsistenciesLeftWriteNothing()
{
    // One line whose history text the setup does not map. The review has to report it.
    ImportSession s = reviewed(
        cnabFile(Cnab::Bank237, {cnabLine(kDay1, 100, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("1"))}));
    QVERIFY(s.hasInconsistencies());
    const qint64 statements = statementCount(conn_);
    const CommitResult result = s.commit();
    // This refusal carries no message text, only the status.
    QCOMPARE(result.status, CommitResult::Status::HasInconsistencies);
    QVERIFY(result.outcome.text.isEmpty());
    QCOMPARE(statementCount(conn_), statements);
}

void TestImportCommit::failureOnTheSecondDayLeavesNothing()
{
    // The database refuses the statement of the second day.
    if (db_->backend() == data::Backend::Postgres) {
        // The function raises only for 2023-01-11, the second day of threeDays(). The first day's
        // statement is therefore inserted before the failure.
        conn_.execute(QStringLiteral(
            "CREATE FUNCTION orvik_fin.tg_dia_bloqueado() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "  IF NEW.data_movimento = DATE '2023-01-11' THEN RAISE EXCEPTION 'dia bloqueado para teste'; END IF;\n"
            "  RETURN NEW;\n"
            "END $$"));
        conn_.execute(QStringLiteral("CREATE TRIGGER tg_dia_bloqueado BEFORE INSERT ON orvik_fin.extrato_bancario\n"
                                     "FOR EACH ROW EXECUTE FUNCTION orvik_fin.tg_dia_bloqueado()"));
    } else {
        // SQLite's RAISE(ABORT) fails the insert of day 2 with the same text as the PostgreSQL
        // version.
        conn_.execute(QStringLiteral("CREATE TRIGGER ORVIK_FIN.TG_DIA_BLOQUEADO BEFORE INSERT ON EXTRATO_BANCARIO\n"
                                     "WHEN NEW.DATA_MOVIMENTO = '2023-01-11'\n"
                                     "BEGIN SELECT RAISE(ABORT, 'dia bloqueado para teste'); END"));
    }

    // The review writes only to the staging table, so the triggers on the statements table do not
    // affect it.
    ImportSession s = reviewed(cnabFile(Cnab::Bank237, threeDays()));
    const qint64 statements = statementCount(conn_);
    const qint64 items = itemCount(conn_);
    // The staged rows are counted so that the failed commit can be shown to leave the review's
    // rows in place.
    const qint64 staged = count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));

    const CommitResult failed = s.commit();
    QCOMPARE(failed.status, CommitResult::Status::Failed);
    // The message starts with "Processo Cancelado!" on its own line and carries the database's
    // text after it.
    QVERIFY2(failed.outcome.text.startsWith(QStringLiteral("Processo Cancelado!\n")), qPrintable(failed.outcome.text));
    QVERIFY2(failed.outcome.text.contains(QStringLiteral("dia bloqueado para teste")), qPrintable(failed.outcome.text));
    // Unchanged counts mean that day 1, inserted before day 2 failed, was rolled back too.
    QCOMPARE(statementCount(conn_), statements);
    QCOMPARE(itemCount(conn_), items);
    // The review goes on over the same rows.
    QCOMPARE(s.state(), ImportSession::State::InReview);
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), staged);

    // Once the cause is gone the same review commits.
    if (db_->backend() == data::Backend::Postgres)
        conn_.execute(QStringLiteral("DROP TRIGGER tg_dia_bloqueado ON orvik_fin.extrato_bancario"));
    else
        conn_.execute(QStringLiteral("DROP TRIGGER ORVIK_FIN.TG_DIA_BLOQUEADO"));
    // The same session commits again without a new import.
    const CommitResult ok = s.commit();
    QCOMPARE(ok.outcome.text, QStringLiteral("Arquivo Importado com Sucesso! "));
    QCOMPARE(statementCount(conn_), statements + 3);
    // Four items, not five: day 1's two identical lines are still summed into one.
    QCOMPARE(itemCount(conn_), items + 4);
}

// The generated main runs every private slot of the class, including the ones defined below this
// line.
QTEST_GUILESS_MAIN(TestImportCommit)
// Items go to the database many per statement: more than one statement's
// worth on a day, the rest of it, and a day after, all stored exactly.
void TestImportCommit::manyItemsPerDay()
{
    QList<CnabLine> lines;
    Cents total = 0;
    for (int i = 1; i <= 150; ++i) {
        lines << cnabLine(i <= 130 ? kDay1 : kDay2, 100 + i, 'D', QStringLiteral("TARIFA BANCARIA"),
                          QString::number(i));
        // The expected total is the sum of 100 + i for i from 1 to 150: 15000 + 11325 = 26325
        // cents.
        total += 100 + i;
    }
    ImportSession s = reviewed(cnabFile(Cnab::Bank237, lines));
    QVERIFY(!s.hasInconsistencies());
    const qint64 items = itemCount(conn_);
    // The commit tells its writing step, for the review's progress box.
    int writing = 0;
    // A bool adds as 0 or 1, so writing counts how many times the Writing step starts.
    s.onStepStarted = [&writing](ImportSession::Step step) { writing += step == ImportSession::Step::Writing; };
    QCOMPARE(s.commit().status, CommitResult::Status::Committed);
    // The Writing step is announced once for the whole commit, however many items it writes.
    QCOMPARE(writing, 1);
    QCOMPARE(itemCount(conn_), items + 150);

    // One row per day with the item count, the distinct item ids, the value sum, the lowest
    // document and the highest origin.
    data::Cursor c(
        conn_,
        QStringLiteral("SELECT E.DATA_MOVIMENTO, COUNT(*), COUNT(DISTINCT I.ID_EXTRATO_BANCARIO_ITEM),\n"
                       "       SUM(I.VALOR), MIN(I.DOCUMENTO), MAX(I.ORIGEM)\n"
                       "  FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                       "  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = I.ID_EXTRATO_BANCARIO\n"
                       " WHERE E.SEQUENCIAL_CONTA_CORRENTE = :C AND E.DATA_MOVIMENTO BETWEEN :A AND :B\n"
                       " GROUP BY E.DATA_MOVIMENTO ORDER BY E.DATA_MOVIMENTO"),
        {{QStringLiteral("C"), kAccountBradesco}, {QStringLiteral("A"), kDay1}, {QStringLiteral("B"), kDay2}});
    QStringList days;
    Cents stored = 0;
    while (c.next()) {
        days << QStringList{data::dateOf(c.value(0)).toString(Qt::ISODate), data::textOf(c.value(1)),
                            data::textOf(c.value(2)), data::textOf(c.value(4)), data::textOf(c.value(5))}
                    .join(u'|');
        stored += *data::centsOf(c.value(3));
    }
    // Day 1 has 130 items with distinct ids starting at document 1; day 2 has 20 starting at
    // document 131. Every origin is "A".
    QCOMPARE(days, (QStringList{"2023-01-10|130|130|1|A", "2023-01-11|20|20|131|A"}));
    // 26325 cents in and 26325 cents stored: no value is rounded or lost across the days.
    QCOMPARE(stored, total);
}

// The stored file is the file's bytes, every one of the 256 (a UTF-16 OFX
// file has zero bytes), on both backends.
void TestImportCommit::fileStoredByteForByte()
{
    // 768 bytes, holding each value from 0 to 255 three times, zero bytes included.
    QByteArray bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(static_cast<char>(b));
    }
    // A statement is inserted directly, with no import, to test only how the file column is
    // stored.
    insertStatement(conn_, kAccountBradesco, kDay1, QStringLiteral("A"));
    const QVariant id = conn_.scalar(QStringLiteral("SELECT ID_EXTRATO_BANCARIO FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                                                    " WHERE SEQUENCIAL_CONTA_CORRENTE = :C AND DATA_MOVIMENTO = :D"),
                                     {{QStringLiteral("C"), kAccountBradesco}, {QStringLiteral("D"), kDay1}});
    // Binds the bytes through the statement module's file update as a byte value, not as text.
    data::execWithBytes(conn_, statements::records::importFileUpdateSql(),
                        {{QStringLiteral("ARQUIVO_IMPORTADO"), bytes}, {QStringLiteral("ID_EXTRATO_BANCARIO"), id}});
    const QVariant stored = conn_.scalar(
        QStringLiteral("SELECT ARQUIVO_IMPORTADO FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = :ID"),
        {{QStringLiteral("ID"), id}});
    // Compared as bytes, so any change to a zero or high byte would fail the comparison.
    QCOMPARE(stored.toByteArray(), bytes);
}

// Two sessions import and commit the same file for the same account at the
// same moment: exactly one commits, the other is refused with the existing
// statement and writes nothing.
void TestImportCommit::concurrentCommitsOfTheSameFile()
{
    // 30 days of 40 lines give 1200 items, a large write for the two runs to overlap on.
    constexpr int kDays = 30;
    constexpr int kLinesPerDay = 40;
    const QDate first(2023, 3, 1);
    QList<CnabLine> lines;
    for (int day = 0; day < kDays; ++day) {
        for (int i = 1; i <= kLinesPerDay; ++i)
            lines << cnabLine(first.addDays(day), 100 + i, 'D', QStringLiteral("TARIFA BANCARIA"),
                              QString::number(day * 1000 + i));
    }
    // Both threads import this one file from disk.
    const QString path = writeFile(dir_, QStringLiteral("concorrente.ret"), cnabFile(Cnab::Bank237, lines));
    const qint64 statements = statementCount(conn_);
    const qint64 items = itemCount(conn_);

    // On PostgreSQL both reviews are ready before either commits, so both
    // pass the first existence check and only the lock keeps them apart. On
    // SQLite an import holds the write lock from its start: the two runs go
    // one after the other from the first statement on.
    const bool reviewTogether = db_->backend() == data::Backend::Postgres;
    // Both threads reach the import only after each has a connection and a session.
    std::latch start(2);
    // Used only on PostgreSQL. On SQLite, the second import waits for the first one's write lock,
    // and waiting here as well would leave the two threads waiting on each other.
    std::latch review(2);
    struct Result
    {
        ImportOutcome imported;
        CommitResult commit;
        QString error;
    };
    // Each thread writes only its own slot. The slots are read after both joins.
    Result results[2];
    const backends::Location location = db_->location();
    // Each thread opens its own connection under its own name from the shared location, so no
    // connection is used by two threads.
    const auto run = [&](int n) {
        const QString name = QStringLiteral("concorrente_%1").arg(n);
        Result &r = results[n];
        std::optional<ImportSession> s;
        try {
            const data::Connection conn = backends::open(location, name);
            s.emplace(session(conn, kAccountBradesco, Layout::Febraban));
            s->setFilePath(path);
        } catch (const data::DatabaseError &e) {
            // Errors are kept in the result, so none leaves the thread and the test can report
            // them after the join.
            r.error = e.message();
        }
        // Reached even after an error, so the other thread is never left waiting at the latch.
        start.arrive_and_wait();
        if (s) {
            try {
                r.imported = s->importFile();
            } catch (const data::DatabaseError &e) {
                r.error = e.message();
            }
        }
        if (reviewTogether)
            review.arrive_and_wait();
        // Commits only after a clean import. A thread without a session or with an error skips the
        // commit.
        if (s && r.error.isEmpty() && r.imported.ok()) {
            try {
                r.commit = s->commit();
            } catch (const data::DatabaseError &e) {
                r.error = e.message();
            }
            // A session that did not commit is abandoned before it is destroyed.
            if (s->state() != ImportSession::State::Committed)
                s->abandon();
        }
        // The session goes before its connection is closed by name.
        s.reset();
        backends::close(name);
    };
    std::thread a(run, 0);
    std::thread b(run, 1);
    a.join();
    b.join();

    // Both imports must succeed: only the commit tells the two runs apart.
    for (const Result &r : results) {
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QVERIFY2(r.imported.ok(), qPrintable(r.imported.text));
    }
    // Picks whichever thread committed. The checks below then need the other one to be Refused, so
    // exactly one commit counts.
    const int winner = results[0].commit.status == CommitResult::Status::Committed ? 0 : 1;
    const CommitResult &committed = results[winner].commit;
    const CommitResult &refused = results[1 - winner].commit;
    QCOMPARE(committed.status, CommitResult::Status::Committed);
    QCOMPARE(committed.outcome.text, QStringLiteral("Arquivo Importado com Sucesso! "));
    QCOMPARE(committed.createdStatements.size(), kDays);
    QCOMPARE(refused.status, CommitResult::Status::Refused);
    // The refusal names the earliest existing day, 2023-03-01.
    QCOMPARE(refused.outcome.text, messages::statementAlreadyImported(first));
    QVERIFY(refused.createdStatements.isEmpty());
    // The counts grow by one run only: 30 statements and 30 * 40 = 1200 items.
    QCOMPARE(statementCount(conn_), statements + kDays);
    QCOMPARE(itemCount(conn_), items + kDays * kLinesPerDay);
}

#include "tst_importcommit.moc"
