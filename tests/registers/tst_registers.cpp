// The registers without windows over the demo data: the refusals before a
// write and a delete with their messages, new ids, what an import asks to
// register and the account listing.
#include "platform/data/SqlRows.h"
#include "registers/ImportRegisters.h"
#include "registers/Registers.h"
#include "session/ServerRoutines.h"
#include "support/TestDatabase.h"

#include <QTest>
#include <memory>

using registers::Register;

namespace {

// An id of 0 stands for a new agency, so the key is a null QVariant rather than zero; the same
// rule holds in account and rule.
QVariantMap agency(QVariant banco, QVariant numero, QVariant digito, QVariant nome, qint64 id = 0)
{
    return {{QStringLiteral("SEQUENCIAL_AGENCIA"), id ? QVariant(id) : QVariant()},
            {QStringLiteral("CODIGO_BANCO"), banco},
            {QStringLiteral("CODIGO_AGENCIA"), numero},
            {QStringLiteral("DIGITO"), digito},
            {QStringLiteral("NOME"), nome}};
}

// Every account built here is active ("S").
QVariantMap account(QVariant empresa, QVariant agencia, QVariant numero, QVariant digito, QVariant nome, qint64 id = 0)
{
    return {{QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), id ? QVariant(id) : QVariant()},
            {QStringLiteral("CODIGO_EMPRESA"), empresa},
            {QStringLiteral("SEQUENCIAL_AGENCIA"), agencia},
            {QStringLiteral("NUMERO_CONTA"), numero},
            {QStringLiteral("DIGITO"), digito},
            {QStringLiteral("NOME"), nome},
            {QStringLiteral("ATIVA"), QStringLiteral("S")}};
}

// ATUALIZA_EXTRATO is always 1; forma is the kind that, together with bank and text, must be
// unique.
QVariantMap rule(QVariant banco, QVariant texto, int forma, QVariant credito, QVariant debito, qint64 id = 0)
{
    return {{QStringLiteral("ID_HISTORICO_CONCILIACAO"), id ? QVariant(id) : QVariant()},
            {QStringLiteral("CODIGO_BANCO"), banco},
            {QStringLiteral("HISTORICO_CORRESPONDENTE"), texto},
            {QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), forma},
            {QStringLiteral("CODIGO_HISTORICO_BANCARIO"), credito},
            {QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"), debito},
            {QStringLiteral("ATUALIZA_EXTRATO"), 1}};
}

import::CheckedRow checkedRow(std::optional<qint64> agencia, std::optional<qint64> conta, const char *historico,
                              std::optional<qint64> codigoHistorico){import::CheckedRow row;
// Bank, agency text and account text are the same in every row. Only the ids already found and the
// history text vary, and these drive nextRegisterRequest.
row.banco = 341;
row.agencia = QStringLiteral("278-2");
row.conta = QStringLiteral("92471");
// nullopt means not found yet. An unfound agency is asked for before anything else.
row.sequencialAgencia = agencia;
row.sequencialContaCorrente = conta;
row.historico = QString::fromUtf8(historico);
row.codigoHistoricoBancario = codigoHistorico;
return row;
} // namespace

} // namespace

// Each test gets a new database with the demo data.
class TestRegisters : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn() const { return db->connection(); }

private slots:
    void init()
    {
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        // Company 1 is made current before every test.
        session::ServerRoutines(conn()).setCurrentCompany(1);
    }
    void cleanup() { db.reset(); }

    void writeRefusals_data()
    {
        // Columns are the register, the row as entered, and the expected refusal; an empty message
        // means the write is accepted.
        QTest::addColumn<Register>("which");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("message");
        const QVariant none;
        // Agencies: unique per bank, number and digit; no digit equals "0".
        QTest::addRow("new agency") << Register::Agency << agency(341, 278, "2", "Itaú Centro") << QString();
        QTest::addRow("agency repeated") << Register::Agency << agency(1, 3064, "3", "Outra")
                                         << QStringLiteral(
                                                "A Agência 3064-3 do Banco 1 já está cadastrada (Centro São Paulo).");
        // Bank 341 already has agency 912, so an entered digit "0" still clashes, and the message
        // keeps "912-0" as it was entered.
        QTest::addRow("agency repeated, digit 0 as none")
            << Register::Agency << agency(341, 912, "0", "Outra")
            << QStringLiteral("A Agência 912-0 do Banco 341 já está cadastrada (Campinas Centro).");
        // Id 1 is the stored 3064-3 itself being edited, so it does not clash with itself.
        QTest::addRow("agency kept as it is") << Register::Agency << agency(1, 3064, "3", "Centro", 1) << QString();
        QTest::addRow("same number, other bank") << Register::Agency << agency(237, 3064, "3", "Outra") << QString();
        QTest::addRow("agency of no bank")
            << Register::Agency << agency(999, 1, none, "X") << QStringLiteral("O Banco 999 não está cadastrado.");
        // A name made only of a space counts as missing.
        QTest::addRow("agency without name")
            << Register::Agency << agency(341, 278, "2", " ") << QStringLiteral("Informe o campo Nome.");
        QTest::addRow("agency without bank")
            << Register::Agency << agency(none, 278, "2", "X") << QStringLiteral("Informe o campo Banco.");
        // Accounts: unique per agency, number and digit.
        QTest::addRow("new account") << Register::Account << account(1, 3, 92471, none, "Itaú") << QString();
        QTest::addRow("account repeated")
            << Register::Account << account(1, 1, 45678, "9", "Outra")
            << QStringLiteral("A Conta Corrente 45678-9 já está cadastrada na Agência 1 / 3064-3 "
                              "Centro São Paulo "
                              "(BB Conta Movimento).");
        // The digit is part of the key, so 45678-8 does not clash with 45678-9.
        QTest::addRow("same number, other digit") << Register::Account << account(1, 1, 45678, "8", "X") << QString();
        QTest::addRow("account of no agency")
            << Register::Account << account(1, 77, 1, none, "X") << QStringLiteral("A Agência 77 não está cadastrada.");
        QTest::addRow("account of no company")
            << Register::Account << account(9, 1, 1, none, "X") << QStringLiteral("A Empresa 9 não está cadastrada.");
        QTest::addRow("account without number") << Register::Account << account(1, 1, none, none, "X")
                                                << QStringLiteral("Informe o campo Número da Conta.");
        // Correspondences: unique per bank, text (as the check upper-cases it) and kind.
        QTest::addRow("new correspondence") << Register::Correspondence << rule(341, "rdcard", 1, 2, none) << QString();
        // " ted " is trimmed and upper-cased, so it meets the stored TED of bank 341 with kind 1.
        QTest::addRow("correspondence repeated")
            << Register::Correspondence << rule(341, " ted ", 1, 10, none)
            << QStringLiteral("O Banco 341 já tem a correspondência \"TED\" (Iniciado por).");
        // Kind 0 differs from the stored kind 1, so the same text is allowed.
        QTest::addRow("same text, equal kind")
            << Register::Correspondence << rule(341, "TED", 0, 10, none) << QString();
        // Id 46 is the stored correspondence itself, so changing its debit history in place is
        // accepted.
        QTest::addRow("correspondence changed in place")
            << Register::Correspondence << rule(341, "TED", 1, 10, 3, 46) << QString();
        QTest::addRow("correspondence without histories")
            << Register::Correspondence << rule(341, "X", 0, none, none)
            << QStringLiteral("Informe o Histórico Bancário de crédito, o de débito ou os dois.");
        // A debit history alone is enough, but it must exist; 99 does not.
        QTest::addRow("correspondence to no history") << Register::Correspondence << rule(341, "X", 0, none, 99)
                                                      << QStringLiteral("O Histórico Bancário 99 não está cadastrado.");
    }

    void writeRefusals()
    {
        QFETCH(Register, which);
        QFETCH(QVariantMap, row);
        QFETCH(QString, message);
        // The expected messages are those for the row after normalised has been applied.
        QCOMPARE(registers::writeRefusal(conn(), which, registers::normalised(which, row)), message);
    }

    void deleteRefusals()
    {
        // Agency 9 has no accounts, so deleting it is allowed.
        conn().execute(
            QStringLiteral("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, CODIGO_AGENCIA, "
                           "DIGITO, NOME) VALUES (9, 341, 278, '2', 'Sem contas')"));
        const QVariantMap emptyAgency = agency(341, 278, "2", "Sem contas", 9);
        QCOMPARE(registers::deleteRefusal(conn(), Register::Agency, emptyAgency), QString());
        // Agency 2 holds accounts 2 and 6.
        QCOMPARE(registers::deleteRefusal(conn(), Register::Agency, agency(237, 1234, "5", "Avenida Paulista", 2)),
                 QStringLiteral("A Agência 1234-5 não pode ser excluída porque tem Contas Correntes cadastradas: "
                                "123456-7, 654321-0."));
        // Account 6 has no statement; account 1 has the demo's.
        QCOMPARE(registers::deleteRefusal(conn(), Register::Account, account(1, 2, 654321, "0", "Antiga", 6)),
                 QString());
        // The count and the date range are read from the demo data, so the expected message
        // follows it rather than fixed numbers.
        data::Cursor q(conn(), QStringLiteral("SELECT COUNT(*), MIN(DATA_MOVIMENTO), MAX(DATA_MOVIMENTO) "
                                              "FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = 1"));
        QVERIFY(q.next());
        // The refusal is only expected if account 1 really has statements.
        QVERIFY(q.integer(0).value_or(0) > 0);
        QCOMPARE(registers::deleteRefusal(conn(), Register::Account, account(1, 1, 45678, "9", "BB", 1)),
                 QStringLiteral("A Conta Corrente 45678-9 não pode ser excluída porque tem Extratos Bancários: "
                                "%1, de %2 a %3.")
                     .arg(q.integer(0).value_or(0))
                     .arg(q.date(1).toString(QStringLiteral("dd/MM/yyyy")),
                          q.date(2).toString(QStringLiteral("dd/MM/yyyy"))));
        QCOMPARE(registers::deleteRefusal(conn(), Register::Correspondence, rule(341, "TED", 1, 10, 11, 46)),
                 QString());
    }

    // New ids follow the greatest, the correspondences' as the remembered
    // corrections take theirs.
    void nextIds()
    {
        data::Connection c = conn();
        // The locks and id reads run inside one transaction that is rolled back, so nothing stays
        // behind; each lockWrites comes before its nextId.
        c.startTransaction();
        registers::lockWrites(c, Register::Agency);
        // The demo's largest agency id is 5 and its largest account id is 6, giving 6 and 7.
        QCOMPARE(registers::nextId(c, Register::Agency), 6);
        registers::lockWrites(c, Register::Account);
        QCOMPARE(registers::nextId(c, Register::Account), 7);
        registers::lockWrites(c, Register::Correspondence);
        const qint64 rules = c.scalar(QStringLiteral("SELECT MAX(ID_HISTORICO_CONCILIACAO) FROM "
                                                     "ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"))
                                 .toLongLong();
        QCOMPARE(registers::nextId(c, Register::Correspondence), rules + 1);
        c.rollback();
    }

    void importRequests_data()
    {
        // The preferred column holds the text of the line the user is on, tried first for bank
        // 341; it is empty when there is none.
        QTest::addColumn<QList<import::CheckedRow>>("rows");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("request"); // which: values, or empty for none

        const std::nullopt_t none = std::nullopt;
        // No agency was found, so request 0 (agency) splits "278-2" into number 278 and digit 2.
        QTest::addRow("the agency first") << QList{checkedRow(none, none, "RDCARD", none)} << QString()
                                          << QStringLiteral("0: CODIGO_AGENCIA=278 CODIGO_BANCO=341 DIGITO=2");
        // Agency 10 is known but the account is not, so request 1 asks for account 92471. DIGITO
        // is empty because "92471" has no digit.
        QTest::addRow("then the account")
            << QList{checkedRow(10, none, "RDCARD", none)} << QString()
            << QStringLiteral("1: ATIVA=S CODIGO_EMPRESA=1 DIGITO= NUMERO_CONTA=92471 SEQUENCIAL_AGENCIA=10");
        // The first row already has a history, so the next row without one, upper-cased to "RDCARD
        // 1", is requested with kind 0.
        QTest::addRow("then a bank text")
            << QList{checkedRow(10, 11, "TED X", 10), checkedRow(10, 11, "rdcard 1", none),
                     checkedRow(10, 11, "doc 2", none)}
            << QString()
            << QStringLiteral("2: ATUALIZA_EXTRATO=1 CODIGO_BANCO=341 FORMA_BUSCA_HIST_BANCARIO=0 "
                              "HISTORICO_CORRESPONDENTE=RDCARD 1");
        // The preferred "DOC 2" wins over the earlier "rdcard 1".
        QTest::addRow("the line the user is on")
            << QList{checkedRow(10, 11, "rdcard 1", none), checkedRow(10, 11, "doc 2", none)} << QStringLiteral("DOC 2")
            << QStringLiteral("2: ATUALIZA_EXTRATO=1 CODIGO_BANCO=341 FORMA_BUSCA_HIST_BANCARIO=0 "
                              "HISTORICO_CORRESPONDENTE=DOC 2");
        // Every id and history is known, so nothing is returned and the text stays empty.
        QTest::addRow("nothing left") << QList{checkedRow(10, 11, "TED X", 10)} << QString() << QString();
    }

    void importRequests()
    {
        QFETCH(QList<import::CheckedRow>, rows);
        QFETCH(QString, preferred);
        QFETCH(QString, request);
        std::optional<std::pair<qint64, QString>> line;
        if (!preferred.isEmpty())
            line = std::pair{qint64(341), preferred};
        // The 1 reappears as CODIGO_EMPRESA in the account request.
        const std::optional<registers::RegisterRequest> found = registers::nextRegisterRequest(rows, 1, line);
        QString text;
        if (found) {
            QStringList values;
            // The expected strings list keys alphabetically, matching the map's iteration order.
            for (auto it = found->values.cbegin(); it != found->values.cend(); ++it)
                values << it.key() + u'=' + it.value().toString();
            // which becomes 0 for agency, 1 for account and 2 for correspondence, as the data rows
            // show.
            text = QString::number(int(found->which)) + QStringLiteral(": ") + values.join(u' ');
        }
        QCOMPARE(text, request);
    }

    void listedAccounts()
    {
        const QList<registers::AccountListing> accounts = registers::listAccounts(conn());
        // Inactive accounts are listed too; account 6 appears with N.
        QCOMPARE(accounts.size(), 6);
        QStringList lines;
        for (const registers::AccountListing &a : accounts)
            lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(a.codigoEmpresa)
                         .arg(a.sequencialContaCorrente)
                         .arg(a.codigoBanco)
                         .arg(a.agencia, a.conta, a.nome, a.ativa ? QStringLiteral("S") : QStringLiteral("N"));
        // The listing starts with company 1, account 1 and ends with company 2, account 5.
        QCOMPARE(lines.first(), QStringLiteral("1|1|1|3064-3|45678-9|BB Conta Movimento|S"));
        QVERIFY(lines.contains(QStringLiteral("1|6|237|1234-5|654321-0|Bradesco Conta Antiga|N")));
        // Agency 730 has no digit, so it shows without a dash.
        QCOMPARE(lines.last(), QStringLiteral("2|5|748|730|12345-6|Sicredi Recebimentos|S"));
    }
};

QTEST_GUILESS_MAIN(TestRegisters)
#include "tst_registers.moc"
