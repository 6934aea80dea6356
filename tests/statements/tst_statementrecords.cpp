// The statement records' statements on both backends: the list's counts and
// totals, codes and descriptions, the day kept without its time and never
// changed, the amounts rounded by the database, the imported file kept byte
// for byte, and the marker sections a list window appends.
#include "platform/data/Query.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace statements;

namespace {

// The account that statementList binds. init seeds it as account 1, with number 4567 and digit
// '8'.
constexpr int kAccount = 1;
// A second account seeded in init with a null digit. Statements on it must never appear in a list
// bound to kAccount.
constexpr int kOtherAccount = 2;
// The list's period bounds, both inclusive: statements dated 1 March and 31 March are listed,
// while those dated 29 February and 1 April are not.
const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

// Turns a money value into whole cents, so comparisons don't depend on how a sum of doubles lands.
// For example, 0.10 + 0.20 compares as 30 and 15.50 as 1550.
qint64 cents(const QVariant &value)
{
    return qRound64(value.toDouble() * 100);
}

// Builds a QString from a UTF-8 literal, so expected texts with accents such as "Automático" match
// what the database returns.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Each test runs against a schema-only database built in init and dropped in cleanup, so rows
// never carry over between tests.
class TestStatementRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    // Taken from db in init. It is only usable while db is alive, and every helper below goes
    // through it.
    data::Connection conn;

    // Runs SQL with named parameters and ignores any result. Used for seeding rows and for
    // changing the schema mid-test.
    void exec(const char *sql, const QVariantMap &params = {}) { conn.execute(text(sql), params); }

    // Writes a header row straight into the table, bypassing the records SQL. Situation and origin
    // are QVariant so a test can store null, as statement 11 does for its origin.
    void addHeader(int id, int conta, const QDate &day, const QVariant &situacao, const QVariant &origem)
    {
        exec("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
             "DATA_MOVIMENTO, SITUACAO, ORIGEM) VALUES (:ID, :CONTA, :DIA, :SITUACAO, :ORIGEM)",
             {{"ID", id}, {"CONTA", conta}, {"DIA", day}, {"SITUACAO", situacao}, {"ORIGEM", origem}});
    }

    // Writes an item row directly. The document is derived from the id (101 gives "DOC101"),
    // history defaults to code 1 ('Tarifa'), and a null species or history can be passed to test
    // the joins.
    void addItem(int id, int statement, double valor, const QVariant &especie, const QVariant &historico = 1)
    {
        exec("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, "
             "CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR, CODIGO_ESPECIE_MOVIMENTO) "
             "VALUES (:ID, :EXTRATO, :HIST, :DOC, :VALOR, :ESPECIE)",
             {{"ID", id},
              {"EXTRATO", statement},
              {"HIST", historico},
              {"DOC", QStringLiteral("DOC%1").arg(id)},
              {"VALOR", valor},
              {"ESPECIE", especie}});
    }

    // A situation code the schema refuses, as a row written by another
    // program of the suite might still carry it.
    void addHeaderWithForeignSituation(int id, const QDate &day)
    {
        // SQLite can switch CHECK enforcement off for the one insert and back on. On the other
        // backend the constraint is dropped instead, and it stays dropped for the rest of the
        // test.
        if (conn.backend() == data::Backend::Sqlite) {
            exec("PRAGMA ignore_check_constraints = ON");
            addHeader(id, kAccount, day, QStringLiteral("X"), QStringLiteral("M"));
            exec("PRAGMA ignore_check_constraints = OFF");
        } else {
            exec("ALTER TABLE ORVIK_FIN.EXTRATO_BANCARIO DROP CONSTRAINT CK_EXTRATO_SITUACAO");
            addHeader(id, kAccount, day, QStringLiteral("X"), QStringLiteral("M"));
        }
    }

    // Builds the statement list the way a window does: the records text plus any suffix lines, the
    // field definitions before opening, and the account and period parameters bound.
    std::unique_ptr<data::Query> statementList(const QStringList &suffix = {})
    {
        auto list = std::make_unique<data::Query>(conn, records::statementListSql() + suffix);
        for (const data::FieldDef &def : records::statementListFields())
            list->defineField(def);
        list->setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), double(kAccount));
        list->setParam(QStringLiteral("DATA_INICIAL"), kStart);
        list->setParam(QStringLiteral("DATA_FINAL"), kEnd);
        return list;
    }

    // Collects one integer column over all rows. It leaves the cursor at eof, so callers must call
    // first() before reading fields again.
    QList<qint64> ids(data::Query &q, const char *field = "ID_EXTRATO_BANCARIO")
    {
        QList<qint64> result;
        for (q.first(); !q.eof(); q.next())
            result << q.fieldByName(text(field)).asInteger();
        return result;
    }

private slots:
    // Seeds the reference rows the tests join against: bank 237 with agency 1 (code 1234),
    // accounts 1 and 2, species DEB (type D, compensation 0) and CRE (type C, compensation 1),
    // histories 1 and 2, cost object 7 and empenho 3101.
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::SchemaOnly);
        ORVIK_REQUIRE_DATABASE(*db);
        // Taken only after the database check, so the connection comes from a database that passed
        // it.
        conn = db->connection();
        exec("INSERT INTO ORVIK_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa Teste')");
        exec("INSERT INTO ORVIK_FIN.BANCO (CODIGO_BANCO, NOME) VALUES (237, 'Banco Teste')");
        exec("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, NOME) "
             "VALUES (1, 237, 1234, 'Centro')");
        exec("INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, "
             "DIGITO, NOME, CODIGO_EMPRESA) VALUES (1, 1, 4567, '8', 'Movimento', 1), (2, 1, 9999, NULL, 'Outra', 1)");
        exec("INSERT INTO ORVIK_FIN.ESPECIE_MOVIMENTO (CODIGO_ESPECIE_MOVIMENTO, DESCRICAO, TIPO, COMPENSACAO) "
             "VALUES ('DEB', 'Débito', 'D', 0), ('CRE', 'Crédito', 'C', 1)");
        exec("INSERT INTO ORVIK_FIN.HISTORICO_BANCARIO (CODIGO_HISTORICO_BANCARIO, DESCRICAO) "
             "VALUES (1, 'Tarifa'), (2, 'Depósito')");
        exec("INSERT INTO ORVIK_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (7, 'Comercial')");
        exec("INSERT INTO ORVIK_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO) VALUES (3101, 'Tarifas Bancárias')");
    }
    // Dropping the database here gives the next init an empty schema, including any constraints a
    // test dropped.
    void cleanup() { db.reset(); }

    // Unknown codes give an empty description. An empty origin reads as Manual, just like 'M'.
    void codes()
    {
        QCOMPARE(records::situationDescription(QStringLiteral("A")), QStringLiteral("Aberto"));
        QCOMPARE(records::situationDescription(QStringLiteral("D")), QStringLiteral("Divergente"));
        QCOMPARE(records::situationDescription(QStringLiteral("C")), QStringLiteral("Conciliado"));
        QCOMPARE(records::situationDescription(QStringLiteral("X")), QString());
        QCOMPARE(records::originDescription(QString()), QStringLiteral("Manual"));
        QCOMPARE(records::originDescription(QStringLiteral("M")), QStringLiteral("Manual"));
        QCOMPARE(records::originDescription(QStringLiteral("A")), QStringLiteral("Automático"));
        QCOMPARE(records::originDescription(QStringLiteral("Z")), QString());
    }

    // Four statements fall inside the period for kAccount. The rest are excluded by account (14)
    // or by day (15, 16).
    void listCountsAndTotals()
    {
        addHeader(10, kAccount, QDate(2024, 3, 5), QStringLiteral("A"), QStringLiteral("A"));
        addItem(101, 10, 10.00, QStringLiteral("DEB"));
        addItem(102, 10, 5.50, QStringLiteral("DEB"));
        addItem(103, 10, 3.25, QStringLiteral("CRE"));
        addItem(104, 10, 99.99, QVariant()); // no species: counted, in no total
        // A null origin must still be described as Manual in the list.
        addHeader(11, kAccount, QDate(2024, 3, 2), QStringLiteral("D"), QVariant());
        // Statement 12 carries situation X, which the schema refuses. It is still listed, but its
        // situation description is empty.
        addHeaderWithForeignSituation(12, QDate(2024, 3, 31));
        addHeader(13, kAccount, QDate(2024, 3, 1), QStringLiteral("C"), QStringLiteral("M"));
        addItem(131, 13, 0.10, QStringLiteral("CRE"));
        addItem(132, 13, 0.20, QStringLiteral("CRE"));
        // Same period but the other account, so it is left out.
        addHeader(14, kOtherAccount, QDate(2024, 3, 5), QStringLiteral("A"), QStringLiteral("M"));
        addHeader(15, kAccount, QDate(2024, 4, 1), QStringLiteral("A"), QStringLiteral("M"));
        addHeader(16, kAccount, QDate(2024, 2, 29), QStringLiteral("A"), QStringLiteral("M"));

        // The expected order is ascending day: 13 (1 March), 11 (2 March), 10 (5 March), 12 (31
        // March).
        const auto list = statementList();
        list->open();
        // Both ends of the period, other accounts and days left out, by day.
        QCOMPARE(ids(*list), (QList<qint64>{13, 11, 10, 12}));

        // One row's expectations: item count, debit and credit totals in cents, and the two
        // descriptions.
        struct Expected
        {
            int lancamentos;
            qint64 debito, credito;
            const char *situacao, *origem;
        };
        // Statement 10 counts all four items, but the 99.99 item without a species is in neither
        // total. That gives debits 10.00 + 5.50 = 1550 cents and credits 325. Statement 13 has
        // credits 0.10 + 0.20 = 30 cents. Statements without items give zeros.
        const QHash<qint64, Expected> expected{
            {10, {4, 1550, 325, "Aberto", "Automático"}},
            {11, {0, 0, 0, "Divergente", "Manual"}},
            {12, {0, 0, 0, "", "Manual"}},
            {13, {2, 0, 30, "Conciliado", "Manual"}},
        };
        for (list->first(); !list->eof(); list->next()) {
            const qint64 id = list->fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO")).asInteger();
            // The ids were already checked above, so every row has an entry here.
            const Expected e = expected.value(id);
            QCOMPARE(list->fieldByName(QStringLiteral("LANCAMENTO")).asInteger(), e.lancamentos);
            QCOMPARE(cents(list->value(QStringLiteral("VALOR_DEBITO"))), e.debito);
            QCOMPARE(cents(list->value(QStringLiteral("VALOR_CREDITO"))), e.credito);
            QCOMPARE(list->fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString(), text(e.situacao));
            QCOMPARE(list->fieldByName(QStringLiteral("DESC_ORIGEM")).asString(), text(e.origem));
        }

        // What the window shows beside the figures.
        list->first();
        // The first row is statement 13. The bank, agency and account columns come from the rows
        // seeded in init.
        QCOMPARE(list->fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDate(), QDate(2024, 3, 1));
        QCOMPARE(list->fieldByName(QStringLiteral("NOME_BANCO")).asString(), QStringLiteral("Banco Teste"));
        QCOMPARE(list->fieldByName(QStringLiteral("CODIGO_AGENCIA")).asInteger(), 1234);
        QCOMPARE(list->fieldByName(QStringLiteral("NUMERO_CONTA")).asInteger(), 4567);
        QCOMPARE(list->fieldByName(QStringLiteral("DIGITO")).asString(), QStringLiteral("8"));
        // addHeader sets neither creation column, so these values are filled on the database side.
        QCOMPARE(list->fieldByName(QStringLiteral("USUARIO_CRIACAO")).asString().isEmpty(), false);
        QVERIFY(list->fieldByName(QStringLiteral("DATA_CRIACAO")).asDateTime().isValid());
        // The same names on both backends, so "FIELD" in a title click or a
        // filter finds its column.
        QCOMPARE(list->fieldNames().first(), QStringLiteral("ID_EXTRATO_BANCARIO"));
        // The list ends with the origin description, the last of the computed columns.
        QCOMPARE(list->fieldNames().last(), QStringLiteral("DESC_ORIGEM"));
    }

    // A statement whose account, agency or bank row is gone is not listed.
    void listNeedsTheAccountsBank()
    {
        // One statement on the account, while its agency still points to an existing bank.
        addHeader(20, kAccount, QDate(2024, 3, 10), QStringLiteral("A"), QStringLiteral("M"));
        const auto list = statementList();
        list->open();
        QCOMPARE(list->recordCount(), 1);
        // Closed first, so the next open runs the query again after the change.
        list->close();
        // Only a database without its keys can lose the bank row.
        if (conn.backend() == data::Backend::Postgres)
            exec("ALTER TABLE ORVIK_FIN.AGENCIA DROP CONSTRAINT FK_AGENCIA_BANCO");
        else
            exec("PRAGMA foreign_keys = OFF");
        // Points the agency at bank 999, which doesn't exist. This is only possible because the
        // keys were dropped or disabled above.
        exec("UPDATE ORVIK_FIN.AGENCIA SET CODIGO_BANCO = 999 WHERE SEQUENCIAL_AGENCIA = 1");
        list->open();
        // The list joins through agency to bank, so the statement whose bank row is gone drops
        // out.
        QCOMPARE(list->recordCount(), 0);
    }

    // The sections a list window appends after the text: its filter and its
    // title-click ordering, written with quoted column names.
    void listAcceptsTheMarkerSections_data()
    {
        // Each row is the suffix lines a window appends and the ids expected back, in order.
        QTest::addColumn<QStringList>("suffix");
        QTest::addColumn<QList<qint64>>("expected");
        // The comment lines that mark where the filter and ordering sections start. Each case
        // repeats them as a window writes them.
        const QString where = QStringLiteral("/* Clausula WHERE */");
        const QString orderBy = QStringLiteral("/* Clausula ORDER BY */");
        // Statement 31 has no items, 30 debits 7.00 and 32 debits 8.00, so ascending debit gives
        // 31, 30, 32.
        QTest::addRow("ordering only") << QStringList{where, orderBy, QStringLiteral("ORDER BY \"VALOR_DEBITO\"")}
                                       << QList<qint64>{31, 30, 32};
        // Item counts are 2 for 32, 1 for 30 and 0 for 31, so descending count gives 32, 30, 31.
        QTest::addRow("descending") << QStringList{where, orderBy, QStringLiteral("ORDER BY \"LANCAMENTO\" DESC")}
                                    << QList<qint64>{32, 30, 31};
        // Only 30 and 32 have origin 'A', so only they match the Automático prefix. By day, 3
        // March comes before 9 March.
        QTest::addRow("text filter") << QStringList{where, QStringLiteral("WHERE "),
                                                    QStringLiteral("  \"DESC_ORIGEM\" LIKE 'Autom%'"), orderBy,
                                                    QStringLiteral("ORDER BY \"DATA_MOVIMENTO\"")}
                                     << QList<qint64>{30, 32};
        // The doubled quote must reach the database as one quote inside the literal. No bank has
        // that name, so the list is empty rather than failing.
        QTest::addRow("quote in a filter value")
            << QStringList{where, QStringLiteral("WHERE "), QStringLiteral("  \"NOME_BANCO\" = 'Banco D''Oeste'")}
            << QList<qint64>{};
        // The day range of 3 to 4 March selects statement 30, and the OR on situation 'C' adds
        // statement 32.
        QTest::addRow("date filter")
            << QStringList{where, QStringLiteral("WHERE "),
                           QStringLiteral("  \"DATA_MOVIMENTO\" BETWEEN TO_DATE('03/03/2024', 'DD-MM-YYYY') AND "
                                          "TO_DATE('04/03/2024', 'DD-MM-YYYY')"),
                           QStringLiteral("OR  \"SITUACAO\" = 'C'")}
            << QList<qint64>{30, 32};
    }
    void listAcceptsTheMarkerSections()
    {
        QFETCH(QStringList, suffix);
        QFETCH(QList<qint64>, expected);
        // Three statements on kAccount with a mix of days, origins, situations and items, chosen
        // so each ordering and filter above gives a distinct result.
        addHeader(30, kAccount, QDate(2024, 3, 3), QStringLiteral("A"), QStringLiteral("A"));
        addItem(301, 30, 7.00, QStringLiteral("DEB"));
        addHeader(31, kAccount, QDate(2024, 3, 2), QStringLiteral("A"), QStringLiteral("M"));
        addHeader(32, kAccount, QDate(2024, 3, 9), QStringLiteral("C"), QStringLiteral("A"));
        addItem(321, 32, 8.00, QStringLiteral("DEB"));
        addItem(322, 32, 1.00, QStringLiteral("CRE"));
        // The suffix is appended after the list's own text before opening.
        const auto list = statementList(suffix);
        list->open();
        QCOMPARE(ids(*list), expected);
    }

    // The list's own dataset writes headers: a day with a time of day is
    // stored as the day; a changed day is not written back.
    void headerInsertModifyDelete()
    {
        // The list's own dataset is the one that writes headers here, through the update SQL set
        // on the next line.
        const auto list = statementList();
        list->setUpdateSql(records::headerUpdateSql());
        list->open();
        // The new id is taken from the statement sequence, because the dataset is given the id
        // explicitly.
        const double id = session::ProximaSequencia(conn, records::kStatementSequence);
        list->append();
        list->fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO")).setValue(id);
        list->fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).setValue(double(kAccount));
        // The day is given with a 14:00 time of day to check that only the day is stored.
        list->fieldByName(QStringLiteral("DATA_MOVIMENTO")).setValue(QDateTime(QDate(2024, 3, 7), QTime(14, 0)));
        list->fieldByName(QStringLiteral("SITUACAO")).setValue(records::kSituationOpen);
        list->fieldByName(QStringLiteral("ORIGEM")).setValue(records::kOriginManual);
        list->post();

        // Counts rows with this id whose stored day equals the given date exactly.
        const auto storedOn = [&](const QDate &day) {
            return conn
                .scalar(text("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO "
                             "WHERE ID_EXTRATO_BANCARIO = :ID AND DATA_MOVIMENTO = :DIA"),
                        {{text("ID"), id}, {text("DIA"), day}})
                .toInt();
        };
        // A match on the plain date shows the 14:00 time was dropped on insert.
        QCOMPARE(storedOn(QDate(2024, 3, 7)), 1);

        list->edit();
        list->fieldByName(QStringLiteral("DATA_MOVIMENTO")).setValue(QDate(2024, 3, 20));
        list->fieldByName(QStringLiteral("USUARIO_CONCILIACAO")).setValue(QStringLiteral("FULANO"));
        list->post();
        // After the edit, the row is still on 7 March while the conciliation user was written. The
        // modify statement leaves the movement day untouched.
        QCOMPARE(storedOn(QDate(2024, 3, 7)), 1);
        QCOMPARE(conn.scalar(text("SELECT USUARIO_CONCILIACAO FROM ORVIK_FIN.EXTRATO_BANCARIO "
                                  "WHERE ID_EXTRATO_BANCARIO = :ID"),
                             {{text("ID"), id}})
                     .toString(),
                 QStringLiteral("FULANO"));

        // Refresh re-reads the row, so the computed origin description comes from the database.
        list->refresh();
        QCOMPARE(list->recordCount(), 1);
        QCOMPARE(list->fieldByName(QStringLiteral("DESC_ORIGEM")).asString(), QStringLiteral("Manual"));
        // No cached updates on this dataset, so the delete reaches the table at once, which the
        // count checks.
        list->deleteRecord();
        QCOMPARE(conn.scalar(text("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")).toInt(), 0);
    }

    // TRUNC in the statement itself, whatever the caller binds.
    void insertDropsTheTimeOfDay()
    {
        // The insert text is run directly with a time of day bound. Truncation must happen inside
        // the statement itself, not in the dataset.
        const data::UpdateSql sql = records::headerUpdateSql();
        conn.execute(sql.insertSql.join(u'\n'), {{text("ID_EXTRATO_BANCARIO"), 40.0},
                                                 {text("SEQUENCIAL_CONTA_CORRENTE"), double(kAccount)},
                                                 {text("DATA_MOVIMENTO"), QDateTime(QDate(2024, 3, 8), QTime(14, 0))},
                                                 {text("SITUACAO"), text("A")},
                                                 {text("ORIGEM"), text("M")},
                                                 {text("DATA_CONCILIACAO"), QVariant()},
                                                 {text("USUARIO_CONCILIACAO"), QVariant()}});
        // Looks up the statement by day and account, as an import does before deciding whether to
        // insert.
        data::Query stored(conn, records::existingStatementSql());
        stored.setParam(QStringLiteral("DATA_MOVIMENTO"), QDate(2024, 3, 8));
        stored.setParam(QStringLiteral("CONTA"), double(kAccount));
        stored.open();
        QCOMPARE(stored.recordCount(), 1);
        // The stored value reads back at midnight, so no time of day survived the insert.
        QCOMPARE(stored.fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDateTime().time(), QTime(0, 0));
    }

    void importHeaderFileAndExistingStatement()
    {
        // Only id, account and a day with a time of day are bound. The checks below show situation
        // and origin both read back as 'A' without being passed.
        conn.execute(records::importHeaderInsertSql().join(u'\n'),
                     {{text("ID_EXTRATO_BANCARIO"), 50.0},
                      {text("SEQUENCIAL_CONTA_CORRENTE"), double(kAccount)},
                      {text("DATA_MOVIMENTO"), QDateTime(QDate(2024, 3, 11), QTime(9, 30))}});
        // Includes a zero byte and bytes that are not text. The length is given explicitly so the
        // literal isn't cut at the zero byte. The 5000 extra bytes make the file large.
        QByteArray file("0370000         2\r\n\x00\xff\xfe linha\r\n", 28);
        file.append(QByteArray(5000, 'x'));
        // The file is written in a separate update after the header insert, keyed by the statement
        // id.
        conn.execute(records::importFileUpdateSql().join(u'\n'),
                     {{text("ARQUIVO_IMPORTADO"), file}, {text("ID_EXTRATO_BANCARIO"), 50.0}});

        data::Query existing(conn, records::existingStatementSql());
        existing.setParam(QStringLiteral("DATA_MOVIMENTO"), QDate(2024, 3, 11));
        existing.setParam(QStringLiteral("CONTA"), double(kAccount));
        existing.open();
        QCOMPARE(existing.recordCount(), 1);
        QCOMPARE(existing.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO")).asInteger(), 50);
        QCOMPARE(existing.fieldByName(QStringLiteral("SITUACAO")).asString(), QStringLiteral("A"));
        QCOMPARE(existing.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("A"));
        // The stored file must come back byte for byte, zero byte included.
        QCOMPARE(existing.fieldByName(QStringLiteral("ARQUIVO_IMPORTADO")).asBytes(), file);

        // This variant returns a single column, the id.
        data::Query idOnly(conn, records::existingStatementIdSql());
        idOnly.setParam(QStringLiteral("DATA_MOVIMENTO"), QDate(2024, 3, 11));
        idOnly.setParam(QStringLiteral("CONTA"), double(kAccount));
        idOnly.open();
        QCOMPARE(idOnly.fieldNames().size(), 1);
        QCOMPARE(idOnly.field(0).asInteger(), 50);

        idOnly.close();
        // Rebinding only the account to the other one must find nothing for the same day.
        idOnly.setParam(QStringLiteral("CONTA"), double(kOtherAccount));
        idOnly.open();
        QVERIFY(idOnly.isEmpty());
    }

    void importItems()
    {
        addHeader(60, kAccount, QDate(2024, 3, 12), QStringLiteral("A"), QStringLiteral("A"));
        const QString insert = records::importItemInsertSql().join(u'\n');
        // Binds everything the import insert takes except an item id; the ids checked below come
        // without one being bound.
        const auto add = [&](double valor, double empenho, double objeto) {
            conn.execute(insert, {{text("ID_EXTRATO_BANCARIO"), 60.0},
                                  {text("CODIGO_HISTORICO_BANCARIO"), 1.0},
                                  {text("DOCUMENTO"), text("000123")},
                                  {text("VALOR"), valor},
                                  {text("CODIGO_ESPECIE_MOVIMENTO"), text("DEB")},
                                  {text("CODIGO_EMPENHO"), empenho},
                                  {text("CODIGO_OBJETO_CUSTO"), objeto}});
        };
        // 10.005 must be stored as 10.01. The zeros for empenho and cost object must be stored as
        // null.
        add(10.005, 0, 0);
        // Real codes, seeded in init, are kept as given.
        add(2.5, 3101, 7);

        data::Query items(conn,
                          {text("SELECT * FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM ORDER BY ID_EXTRATO_BANCARIO_ITEM")});
        items.open();
        QCOMPARE(items.recordCount(), 2);
        // The second item's id must be exactly one more than the first's.
        const qint64 firstId = items.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO_ITEM")).asInteger();
        QCOMPARE(cents(items.value(QStringLiteral("VALOR"))), 1001);
        QVERIFY(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).isNull());
        QVERIFY(items.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).isNull());
        // The import insert marks its items with origin 'A'.
        QCOMPARE(items.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("A"));
        items.next();
        QCOMPARE(items.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO_ITEM")).asInteger(), firstId + 1);
        QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger(), 3101);
        QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asInteger(), 7);
        QCOMPARE(cents(items.value(QStringLiteral("VALOR"))), 250);
    }

    // The items window's dataset, with cached updates applied as a save does.
    void itemsWindowWrites()
    {
        // An empty statement for the window to fill.
        addHeader(70, kAccount, QDate(2024, 3, 13), QStringLiteral("A"), QStringLiteral("M"));
        data::Query items(conn, records::itemsSql());
        for (const data::FieldDef &def : records::itemsFields())
            items.defineField(def);
        items.setUpdateSql(records::itemUpdateSql());
        // With cached updates on, each change is followed by post, applyUpdates and commitUpdates,
        // in that order, as a save does.
        items.setCachedUpdates(true);
        items.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), 70.0);
        items.open();
        QVERIFY(items.isEmpty());

        // The item id comes from the item sequence and is set on the record explicitly.
        const double itemId = session::ProximaSequencia(conn, records::kItemSequence);
        items.append();
        items.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO_ITEM")).setValue(itemId);
        items.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO")).setValue(70.0);
        items.fieldByName(QStringLiteral("CODIGO_HISTORICO_BANCARIO")).setValue(2.0);
        items.fieldByName(QStringLiteral("DOCUMENTO")).setValue(QStringLiteral("A-1"));
        // 10.005 is sent unrounded. The check below expects whatever the database stores.
        items.fieldByName(QStringLiteral("VALOR")).setValue(10.005);
        items.fieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).setValue(QStringLiteral("CRE"));
        items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(3101.0);
        items.post();
        items.applyUpdates();
        items.commitUpdates();

        items.refresh();
        QCOMPARE(items.recordCount(), 1);
        // The expected 1001 matches ROUND(:V, 2) on the same backend, so the test follows the
        // database's rounding.
        QCOMPARE(cents(items.value(QStringLiteral("VALOR"))), 1001); // as the database rounds 10.005
        QCOMPARE(cents(conn.scalar(text("SELECT ROUND(:V, 2) FROM DUAL"), {{text("V"), 10.005}})), 1001);
        // ORIGEM was never set, yet reads 'M'. History 2 gives 'Depósito', and species CRE gives
        // compensation 1.
        QCOMPARE(items.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("M"));
        QCOMPARE(items.fieldByName(QStringLiteral("DESC_ORIGEM")).asString(), QStringLiteral("Manual"));
        QCOMPARE(items.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Depósito"));
        QCOMPARE(items.fieldByName(QStringLiteral("COMPENSACAO")).asInteger(), 1);

        items.edit();
        // 7.333 must come back as 733 cents.
        items.fieldByName(QStringLiteral("VALOR")).setValue(7.333);
        items.fieldByName(QStringLiteral("DOCUMENTO")).setValue(QStringLiteral("A-2"));
        // Clearing the field must store null, not zero.
        items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).clear();
        items.post();
        items.applyUpdates();
        items.commitUpdates();
        items.refresh();
        QCOMPARE(cents(items.value(QStringLiteral("VALOR"))), 733);
        QCOMPARE(items.fieldByName(QStringLiteral("DOCUMENTO")).asString(), QStringLiteral("A-2"));
        QVERIFY(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).isNull());

        // The delete also goes through the cache and is applied before the table is counted.
        items.deleteRecord();
        items.applyUpdates();
        items.commitUpdates();
        QCOMPARE(conn.scalar(text("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM")).toInt(), 0);
    }

    // The items window joins history and species (both needed); the report
    // needs only the species and shows the descriptions it finds.
    void itemQueries()
    {
        addHeader(80, kAccount, QDate(2024, 3, 14), QStringLiteral("A"), QStringLiteral("A"));
        addItem(803, 80, 1.00, QStringLiteral("DEB"));
        // Item 801 has no history and 802 has no species. Only 803 has both.
        addItem(801, 80, 2.00, QStringLiteral("CRE"), QVariant()); // no history
        addItem(802, 80, 3.00, QVariant());                        // no species
        // Gives 803 the empenho, cost object and automatic origin that the report and window
        // describe.
        exec("UPDATE ORVIK_FIN.EXTRATO_BANCARIO_ITEM SET CODIGO_EMPENHO = 3101, CODIGO_OBJETO_CUSTO = 7, "
             "ORIGEM = 'A' WHERE ID_EXTRATO_BANCARIO_ITEM = 803");

        data::Query items(conn, records::itemsSql());
        items.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), 80.0);
        items.open();
        // The window joins both history and species, so only 803 is kept.
        QCOMPARE(ids(items, "ID_EXTRATO_BANCARIO_ITEM"), QList<qint64>{803});
        QCOMPARE(items.fieldByName(QStringLiteral("DESC_ORIGEM")).asString(), QStringLiteral("Automático"));

        data::Query report(conn, records::reportItemsSql());
        for (const data::FieldDef &def : records::reportItemsFields())
            report.defineField(def);
        // This query's parameter is spelled in lower case.
        report.setParam(QStringLiteral("id_extrato_bancario"), 80.0);
        report.open();
        // The report drops 802, which has no species, but keeps 801, whose history is missing. The
        // report is read in ascending id order.
        QCOMPARE(ids(report, "ID_EXTRATO_BANCARIO_ITEM"), (QList<qint64>{801, 803}));
        report.first();
        // With no history row, the history description is null.
        QVERIFY(report.fieldByName(QStringLiteral("DESCRICAO_HIST_BANCARIO")).isNull());
        report.next();
        QCOMPARE(report.fieldByName(QStringLiteral("DESCRICAO_HIST_BANCARIO")).asString(), QStringLiteral("Tarifa"));
        QCOMPARE(report.fieldByName(QStringLiteral("DESCRICAO_EMPENHO")).asString(),
                 QStringLiteral("Tarifas Bancárias"));
        QCOMPARE(report.fieldByName(QStringLiteral("DESCRICAO_OBJETOCUSTO")).asString(), QStringLiteral("Comercial"));
        // DEB carries compensation 0.
        QCOMPARE(report.fieldByName(QStringLiteral("COMPENSACAO")).asInteger(), 0);
    }

    // A title click replaces the items' ordering section.
    void itemsOrderingSectionIsReplaceable()
    {
        addHeader(90, kAccount, QDate(2024, 3, 15), QStringLiteral("A"), QStringLiteral("M"));
        addItem(901, 90, 5.00, QStringLiteral("DEB"));
        addItem(902, 90, 1.00, QStringLiteral("DEB"));
        QStringList sql = records::itemsSql();
        // The items text must end with the ordering marker followed by exactly one ordering line.
        // Otherwise the resize below would cut the wrong lines.
        const qsizetype marker = sql.lastIndexOf(QStringLiteral("/* Clausula ORDER BY */"));
        QCOMPARE(marker, sql.size() - 2);
        // Drops the marker and its ordering line, then appends a fresh pair, as a title click
        // does.
        sql.resize(marker);
        sql << QStringLiteral("/* Clausula ORDER BY */") << QStringLiteral("ORDER BY \"VALOR\"");
        data::Query items(conn, sql);
        items.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), 90.0);
        items.open();
        // By value, 1.00 (item 902) sorts before 5.00 (item 901).
        QCOMPARE(ids(items, "ID_EXTRATO_BANCARIO_ITEM"), (QList<qint64>{902, 901}));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestStatementRecords)
#include "tst_statementrecords.moc"
