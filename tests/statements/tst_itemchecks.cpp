// The item rules of the statement items window on both backends, over the
// demo data (unified chart, company 2 a branch of company 1; accounts with
// none, one and two cost objects in their apportionment table): the column
// rules, the five lookup statements, the account data, the history
// defaults, the cell checks, the save checks in their order and the check
// of "&Modifica", with their exact texts, kinds and focus moves.
#include "platform/data/Query.h"
#include "session/SessionRoutines.h"
#include "statements/ItemChecks.h"
#include "statements/ItemColumnRules.h"
#include "statements/ItemData.h"
#include "statements/ItemLookups.h"
#include "statements/StatementRecords.h"
#include "support/TestDatabase.h"

#include <QScopeGuard>
#include <QTest>
#include <algorithm>

using namespace statements;
using namespace statements::items;

Q_DECLARE_METATYPE(statements::items::HistoryFlags)

namespace {

// Decodes the UTF-8 literal, so the accented rule texts compare equal to what the routines return.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The order of this array gives each column's position in a pattern string. Origem and Descricao
// are not in it, so patterns never show them.
const ItemColumn kRuleColumns[] = {ItemColumn::Historico, ItemColumn::Documento, ItemColumn::Especie,
                                   ItemColumn::Valor,     ItemColumn::Empenho,   ItemColumn::ObjetoCusto,
                                   ItemColumn::Cliente};

// Editability of history, document, species, amount, commitment, cost
// object and customer: '1' editable, '0' read-only, '-' left alone.
QString pattern(const ColumnRules &rules)
{
    QString out;
    for (ItemColumn c : kRuleColumns) {
        const std::optional<bool> e = rules.of(c);
        // For example, history editable, the other columns read-only and the customer column
        // untouched gives "000000-" with a leading '1', that is "1000000" minus its last digit
        // plus '-'.
        out += !e ? u'-' : (*e ? u'1' : u'0');
    }
    return out;
}

// These are the names that appear in the expected focus and set texts. A value outside the switch
// gives an empty name.
QString columnName(ItemColumn c)
{
    switch (c) {
    case ItemColumn::Origem:
        return QStringLiteral("Origem");
    case ItemColumn::Historico:
        return QStringLiteral("Historico");
    case ItemColumn::Descricao:
        return QStringLiteral("Descricao");
    case ItemColumn::Documento:
        return QStringLiteral("Documento");
    case ItemColumn::Especie:
        return QStringLiteral("Especie");
    case ItemColumn::Valor:
        return QStringLiteral("Valor");
    case ItemColumn::Empenho:
        return QStringLiteral("Empenho");
    case ItemColumn::ObjetoCusto:
        return QStringLiteral("ObjetoCusto");
    case ItemColumn::Cliente:
        return QStringLiteral("Cliente");
    }
    return {};
}

// "Especie=DEB;Documento=." in the order the values are to be written;
// an empty value is a cleared field.
QString setText(const QList<FieldValue> &set)
{
    QStringList parts;
    for (const FieldValue &v : set)
        parts << columnName(v.column) + u'=' + (v.value.isNull() ? QString() : v.value.toString());
    return parts.join(u';');
}

// Severity::None maps to an empty string, so a check that passes matches an expected kind of "".
QString kindText(Severity kind)
{
    switch (kind) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::None:
        break;
    }
    return {};
}

// A result without a focus column gives an empty string.
QString focusText(const CheckResult &r)
{
    return r.focus ? columnName(*r.focus) : QString();
}

// Builds the history flags. allowSpecies defaults to true, so most rows set only the first four.
HistoryFlags flags(bool generates, bool undefinedCredit, bool allowCommitment, bool allowCostObject,
                   bool allowSpecies = true)
{
    HistoryFlags f;
    f.gerarMovimentoBancario = generates;
    f.geraCreditoIndefinido = undefinedCredit;
    f.permiteAlterarEmpenho = allowCommitment;
    f.permiteAlterarObjetoCusto = allowCostObject;
    f.permiteAlterarEspecie = allowSpecies;
    return f;
}

// The rule texts as the clerk reads them.
const QString kH1 = text("O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !");
const QString kH2 = text("Histórico Bancário inexistente !");
const QString kH3 = text("O Histórico não pode ser alterado pois o novo historico Gera Crédito Indefinido, "
                         "divergindo do anterior! Faça um novo lançamento");
const QString kH4 = text("O Histórico não pode ser alterado pois o novo historico Não Gera Crédito Indefinido, "
                         "divergindo do anterior! Faça um novo lançamento");
const QString kE1 = text("Empenho não encontrado!!");
const QString kE2 = text("Empenho Desativado!!");
const QString kE3 = text("Empenho não ativado para Financeiro!!");
const QString kO1 = text("Objeto de Custo não esta Ativo !");
const QString kO2 = text("Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !");
const QString kC1 = text("Cliente não encontrado!");
const QString kS1 = text("Valor inválido. !");
const QString kS2 = text("Quando a Origem foi Automático, Só é pemitido alterar o Histórico para o mesmo tipo "
                         "de Espécie do Histórico anterior. Verifique!");
const QString kS3 = text("Empenho não permitido!\nO Histórico informado gera Movimento Bancário porém o Empenho "
                         "não permite essa geração.");
// kS4 has the same text as kO1, so the test tells the cell check apart from the save check only by
// the rule name.
const QString kS4 = text("Objeto de Custo não esta Ativo !");
const QString kS5 = text("Objeto de Custo não cadastrado ou não pertence ao empenho informado !");
// kS6 differs from kO2 only in "à" versus "a". The exact comparison shows which of the two rules
// fired.
const QString kS6 = text("Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !");
const QString kS7 = text("Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ");
const QString kS9 = text("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                         "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");

// An invalid QVariant. It counts as null wherever a field is checked.
const QVariant N; // an empty cell

} // namespace

// Unlike the session tests, one database serves the whole class: it is built in initTestCase, not
// init. Tests that change shared rows put them back through scope guards, and the tests that add
// statements use IDs that differ from each other.
class TestItemChecks : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;

    // Runs a statement on the shared connection, with named parameters if given.
    void exec(const char *sql, const QVariantMap &params = {}) { conn.execute(text(sql), params); }

    // The check context every routine receives: connection, statement situation (default "A"),
    // chart setting and company (default 1).
    ItemCheckContext context(int unifiedChart, const QString &situacao = QStringLiteral("A"), int empresa = 1) const
    {
        ItemCheckContext ctx;
        ctx.conn = conn;
        ctx.situacao = situacao;
        ctx.planoContasUnificado = unifiedChart;
        ctx.codigoEmpresa = empresa;
        return ctx;
    }

    // Runs a lookup's SQL with its bound parameters and collects one column, counted from 1, as
    // integers. The list is sorted, so the lookup's own ordering does not matter to the
    // comparison.
    QList<qint64> lookupCodes(const LookupStatement &l, int column = 1)
    {
        data::Query q(conn, l.sql);
        for (auto it = l.params.cbegin(); it != l.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QList<qint64> codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(column - 1).value().toLongLong();
        std::sort(codes.begin(), codes.end());
        return codes;
    }

private slots:
    void initTestCase();

    void columnRules_data();
    void columnRules();
    void columnRulesFromDatabase_data();
    void columnRulesFromDatabase();
    void columnsOnShowAndCaption();
    void lookupGates();

    void lookups();
    void costObjectLookup_data();
    void costObjectLookup();
    void accountData_data();
    void accountData();
    void chartSetting();

    void historyDefaults_data();
    void historyDefaults();
    void testEspecieDiferente_data();
    void testEspecieDiferente();

    void cellChecks_data();
    void cellChecks();
    void cellCheckReappliesColumnRules();
    void saveChecks_data();
    void saveChecks();
    void checkModificaOnAutomaticLine();
    void refusedHistoryKeepsTheLineOnTheItemsQuery();
    void newLineTakesTheHistoryDefaults();
};

void TestItemChecks::initTestCase()
{
    db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db);
    conn = db->connection();
    // The branch keeps an account of its own under the head office's code
    // 3101: its own company must find that one first.
    exec("INSERT INTO ORVIK_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CODIGO_EMPRESA, "
         "CLASSIFICACAO, "
         "DESCRICAO, CODIGO_CONTA_CONTABIL_PAI, POSSUI_CENTRO_CUSTO) "
         "VALUES (520, 3101, 2, '3.1.01', 'Tarifas da Filial', NULL, 1)");
}

// ---- column rules

void TestItemChecks::columnRules_data()
{
    // origem is "M" or "A", status a HistoryState::Status, and historyFlags the flags of the
    // history that was found.
    QTest::addColumn<QString>("origem");
    QTest::addColumn<int>("status");
    QTest::addColumn<HistoryFlags>("historyFlags");
    QTest::addColumn<QString>("expected"); // hist doc esp val emp obj cli

    const int found = HistoryState::Found;
    // While no history has been read, all seven columns are left as the grid has them.
    QTest::addRow("empty grid or no history") << "M" << int(HistoryState::NotRead) << HistoryFlags{} << "-------";
    // On a manual line, history, document, species and amount are editable. Commitment and cost
    // object open because the history generates a movement and allows both. The customer column
    // stays locked without undefined credit.
    QTest::addRow("manual, movement, may change both") << "M" << found << flags(true, false, true, true) << "1111110";
    // On an automatic line, only the history is editable among the first four columns. The
    // commitment and cost object rules are the same as on a manual line.
    QTest::addRow("automatic, movement, may change both")
        << "A" << found << flags(true, false, true, true) << "1000110";
    // With neither movement nor undefined credit, commitment and cost object stay locked even
    // though the flags allow them.
    QTest::addRow("manual, no movement nor credit") << "M" << found << flags(false, false, true, true) << "1111000";
    // Undefined credit alone opens the commitment, because it is allowed, and the customer, but
    // not the cost object, which is not allowed here.
    QTest::addRow("manual, undefined credit only, commitment")
        << "M" << found << flags(false, true, true, false) << "1111101";
    QTest::addRow("automatic, undefined credit, cost object")
        << "A" << found << flags(false, true, false, true) << "1000011";
    QTest::addRow("manual, movement, cost object only") << "M" << found << flags(true, false, false, true) << "1111010";
    // A false species flag does not lock the species column, which stays '1'.
    QTest::addRow("species flag does not lock the column")
        << "M" << found << flags(true, false, false, false, false) << "1111000";
    // A history that was not found gives the same pattern as one with no movement and no credit.
    QTest::addRow("manual, history missing") << "M" << int(HistoryState::Missing) << HistoryFlags{} << "1111000";
    QTest::addRow("automatic, history missing") << "A" << int(HistoryState::Missing) << HistoryFlags{} << "1000000";
    // A failed read also locks the species column on a manual line ("1101000"), unlike a missing
    // history.
    QTest::addRow("manual, read failed") << "M" << int(HistoryState::ReadFailed) << HistoryFlags{} << "1101000";
    QTest::addRow("automatic, read failed") << "A" << int(HistoryState::ReadFailed) << HistoryFlags{} << "1000000";
}

void TestItemChecks::columnRules()
{
    QFETCH(QString, origem);
    QFETCH(int, status);
    QFETCH(HistoryFlags, historyFlags);
    QFETCH(QString, expected);

    // Chart 0 is passed, so the caption of the commitment column must be "Empenho".
    const HistoryState state{static_cast<HistoryState::Status>(status), historyFlags};
    const ColumnRules rules = HabilitaColunas(0, origem, state);
    QCOMPARE(pattern(rules), expected);
    QCOMPARE(rules.commitmentCaption, text("Empenho"));
}

void TestItemChecks::columnRulesFromDatabase_data()
{
    QTest::addColumn<bool>("gridEmpty");
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QVariant>("historico");
    QTest::addColumn<QString>("expected");

    // With an empty grid, or a line without a history, all seven columns are left alone, whatever
    // the origin.
    QTest::addRow("empty grid") << true << "M" << QVariant(9) << "-------";
    QTest::addRow("line without history") << false << "M" << N << "-------";
    QTest::addRow("boleto payment, manual") << false << "M" << QVariant(9) << "1111110";
    QTest::addRow("boleto payment, automatic") << false << "A" << QVariant(9) << "1000110";
    // Each demo history code gives its own pattern. History 2 opens every column, customer
    // included.
    QTest::addRow("pix received: customer") << false << "M" << QVariant(2) << "1111111";
    QTest::addRow("bank fee: fixed commitment") << false << "M" << QVariant(1) << "1111000";
    QTest::addRow("income: cost object only") << false << "M" << QVariant(8) << "1111010";
    QTest::addRow("transfer: no movement") << false << "M" << QVariant(11) << "1111000";
    // Unknown code 999 gives the same pattern as a missing history.
    QTest::addRow("unknown history") << false << "M" << QVariant(999) << "1111000";
}

void TestItemChecks::columnRulesFromDatabase()
{
    QFETCH(bool, gridEmpty);
    QFETCH(QString, origem);
    QFETCH(QVariant, historico);
    QFETCH(QString, expected);

    QCOMPARE(pattern(HabilitaColunas(conn, 1, gridEmpty, origem, historico)), expected);
}

void TestItemChecks::columnsOnShowAndCaption()
{
    // The caption follows the chart setting: "Conta Contábil" on the unified chart (1) and
    // "Empenho" otherwise.
    QCOMPARE(commitmentCaption(1), text("Conta Contábil"));
    QCOMPARE(commitmentCaption(0), text("Empenho"));
    QCOMPARE(HabilitaColunas(1, QStringLiteral("M"), HistoryState::notRead()).commitmentCaption,
             text("Conta Contábil"));

    // On show: by origin only, the customer column left alone.
    QCOMPARE(pattern(columnsByOrigin(1, QStringLiteral("M"))), QStringLiteral("111111-"));
    QCOMPARE(pattern(columnsByOrigin(1, QStringLiteral("A"))), QStringLiteral("100000-"));
    QCOMPARE(columnsByOrigin(0, QStringLiteral("A")).commitmentCaption, text("Empenho"));

    // A connection that cannot read locks the history-driven columns.
    const data::Connection broken = db->openSecondConnection();
    broken.database().close();
    QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::prepare: database not open");
    // The failed read on the closed connection gives the same pattern as the ReadFailed row for a
    // manual line.
    QCOMPARE(pattern(HabilitaColunas(broken, 1, false, QStringLiteral("M"), 9)), QStringLiteral("1101000"));
}

void TestItemChecks::lookupGates()
{
    // The two states differ only in the species flag.
    const HistoryState mayChange = HistoryState::found(flags(true, false, true, true, true));
    const HistoryState fixed = HistoryState::found(flags(true, false, true, true, false));
    // The species lookup opens only on a manual line whose found history lets the species change.
    // A manual line with a fixed species makes the column read-only. Automatic lines, and a
    // history that is missing or not read, do nothing.
    QCOMPARE(speciesLookupGate(QStringLiteral("M"), mayChange), SpeciesLookupGate::Open);
    QCOMPARE(speciesLookupGate(QStringLiteral("A"), mayChange), SpeciesLookupGate::Nothing);
    QCOMPARE(speciesLookupGate(QStringLiteral("M"), fixed), SpeciesLookupGate::MakeReadOnly);
    QCOMPARE(speciesLookupGate(QStringLiteral("M"), HistoryState::missing()), SpeciesLookupGate::Nothing);
    QCOMPARE(speciesLookupGate(QStringLiteral("M"), HistoryState::notRead()), SpeciesLookupGate::Nothing);

    // The history lookup is allowed in situations "A" and "D" and refused in "C". "C" is also the
    // situation that gives H1 in cellChecks.
    QVERIFY(historyLookupAllowed(QStringLiteral("A")));
    QVERIFY(historyLookupAllowed(QStringLiteral("D")));
    QVERIFY(!historyLookupAllowed(QStringLiteral("C")));
}

// ---- lookups and account data

void TestItemChecks::lookups()
{
    // The history lookup returns field 1, takes its default from field 2 and uses operator 3. The
    // demo data has 14 histories.
    const LookupStatement historico = historyLookup();
    QCOMPARE(historico.resultField, 1);
    QCOMPARE(historico.defaultField, 2);
    QCOMPARE(historico.defaultOperator, 3);
    QCOMPARE(lookupCodes(historico).size(), qsizetype(14));
    {
        data::Query q(conn, historico.sql);
        q.open();
        // The lookup gives its columns the headers "Código" and "Descrição".
        QCOMPARE(q.fieldNames(), (QStringList{text("Código"), text("Descrição")}));
    }

    const LookupStatement especie = speciesLookup();
    QCOMPARE(especie.defaultOperator, 1);
    {
        data::Query q(conn, especie.sql);
        q.open();
        QCOMPARE(q.fieldNames(), (QStringList{text("Código"), text("D/C")}));
        // The species lookup shows code and debit/credit headers over the 18 demo species.
        QCOMPARE(q.recordCount(), 18);
    }

    const LookupStatement cliente = customerLookup();
    QCOMPARE(cliente.resultField, 2);
    QCOMPARE(cliente.defaultField, 1);
    // The customer code is the lookup's second column, so lookupCodes reads column 2.
    QCOMPARE(lookupCodes(cliente, 2), (QList<qint64>{1, 2, 3, 4}));

    // Commitments: active and financial; with the unified chart only leaf
    // accounts of the company or of its head office.
    QCOMPARE(lookupCodes(commitmentLookup(0, 1)), (QList<qint64>{31, 3101, 3102, 3103, 3104, 4101, 4102}));
    QVERIFY(commitmentLookup(0, 1).params.isEmpty());
    const LookupStatement unified = commitmentLookup(1, 1);
    // The company is bound as a double, not an int. The test checks the stored type.
    QCOMPARE(unified.params.value(QStringLiteral("CODIGO_EMPRESA")).metaType().id(), int(QMetaType::Double));
    // On the unified chart, company 1 loses 31 and 3104, which company 1 does not see.
    QCOMPARE(lookupCodes(unified), (QList<qint64>{3101, 3102, 3103, 4101, 4102}));
    // Company 2 also sees 3104, which is among its own accounts, next to the head office's
    // accounts.
    QCOMPARE(lookupCodes(commitmentLookup(1, 2)), (QList<qint64>{3101, 3102, 3103, 3104, 4101, 4102}));
}

void TestItemChecks::costObjectLookup_data()
{
    QTest::addColumn<int>("unifiedChart");
    QTest::addColumn<QVariant>("empenho");
    QTest::addColumn<QList<qint64>>("expected");

    const QList<qint64> allActive{1, 2, 3, 4};
    // Without a commitment, every active cost object (1 to 4) is offered.
    QTest::addRow("no commitment") << 1 << N << allActive;
    // On chart 0, the lookup offers the cost objects listed for the commitment: 3103 gives 2 and
    // 3, and 3101 gives only 1.
    QTest::addRow("not unified: the commitment's active ones") << 0 << QVariant(3103) << QList<qint64>{2, 3};
    QTest::addRow("not unified: one allowed") << 0 << QVariant(3101) << QList<qint64>{1};
    // On the unified chart, an account with two cost objects in its apportionment offers just
    // those two.
    QTest::addRow("unified: account with two") << 1 << QVariant(3103) << QList<qint64>{2, 3};
    // An account with one cost object or none, or a code with no account, falls back to every
    // active cost object.
    QTest::addRow("unified: account with one") << 1 << QVariant(3102) << allActive;
    QTest::addRow("unified: account with none") << 1 << QVariant(3101) << allActive;
    QTest::addRow("unified: no account") << 1 << QVariant(9001) << allActive;
}

void TestItemChecks::costObjectLookup()
{
    QFETCH(int, unifiedChart);
    QFETCH(QVariant, empenho);
    QFETCH(QList<qint64>, expected);

    const LookupStatement l = items::costObjectLookup(conn, unifiedChart, empenho, 1);
    QCOMPARE(l.resultField, 1);
    QCOMPARE(lookupCodes(l), expected);
}

void TestItemChecks::accountData_data()
{
    QTest::addColumn<QVariant>("empenho");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("centroCusto");
    QTest::addColumn<int>("objetos");
    QTest::addColumn<QVariant>("objeto");
    QTest::addColumn<qint64>("contaContabil");
    QTest::addColumn<QString>("descricao");

    // Per commitment and company, the row gives: found, cost-centre flag, number of cost objects,
    // the cost object when there is exactly one, the account's key and that cost object's
    // description.
    QTest::addRow("one cost object") << QVariant(3102) << 1 << true << 1 << 1 << QVariant(1) << qint64(312)
                                     << "Administrativo";
    // With two cost objects, no single one is chosen, so the code is null and the description
    // empty.
    QTest::addRow("two cost objects") << QVariant(3103) << 1 << true << 1 << 2 << N << qint64(313) << "";
    QTest::addRow("no cost object") << QVariant(3101) << 1 << true << 0 << 0 << N << qint64(311) << "";
    // For company 2, code 3101 finds the branch's own account 520 inserted in initTestCase, not
    // the head office's 311.
    QTest::addRow("branch's own account first") << QVariant(3101) << 2 << true << 1 << 0 << N << qint64(520) << "";
    QTest::addRow("branch sees the head office's")
        << QVariant(3102) << 2 << true << 1 << 1 << QVariant(1) << qint64(312) << "Administrativo";
    // The head office does not see the branch's account 3104.
    QTest::addRow("head office does not see the branch's")
        << QVariant(3104) << 1 << false << 0 << 0 << N << qint64(0) << "";
    QTest::addRow("branch account") << QVariant(3104) << 2 << true << 1 << 1 << QVariant(4) << qint64(511)
                                    << "Filial Campinas";
    QTest::addRow("commitment without account") << QVariant(9001) << 1 << false << 0 << 0 << N << qint64(0) << "";
    // Text that is not a number is reported as not found rather than throwing.
    QTest::addRow("text is not a number")
        << QVariant(QStringLiteral("31x")) << 1 << false << 0 << 0 << N << qint64(0) << "";
}

void TestItemChecks::accountData()
{
    QFETCH(QVariant, empenho);
    QFETCH(int, empresa);
    QFETCH(bool, found);
    QFETCH(int, centroCusto);
    QFETCH(int, objetos);
    QFETCH(QVariant, objeto);
    QFETCH(qint64, contaContabil);
    QFETCH(QString, descricao);

    const LedgerAccount c = readLedgerAccount(conn, empenho, empresa);
    QCOMPARE(c.found, found);
    QCOMPARE(c.possuiCentroCusto, centroCusto);
    QCOMPARE(c.possuiObjetoCusto, objetos);
    // The numeric value and the nullness are compared separately.
    QCOMPARE(codeValue(c.codigoObjetoCusto), codeValue(objeto));
    QCOMPARE(c.codigoObjetoCusto.isNull(), objeto.isNull());
    QCOMPARE(c.codigoContaContabil, contaContabil);
    QCOMPARE(c.descricao, descricao);
    // When found, conta repeats the commitment's code as a number.
    if (found)
        QCOMPARE(c.conta, codeValue(empenho));
}

void TestItemChecks::chartSetting()
{
    QCOMPARE(readPlanoContasUnificado(conn), 1);
    exec("UPDATE ORVIK.CONFIG_ORVIK SET PLANO_CONTAS_UNIFICADO = 0");
    // The guard puts the setting back to 1 even if the comparison below returns early. The other
    // tests share this database and expect the unified chart.
    const auto restore = qScopeGuard([this] { exec("UPDATE ORVIK.CONFIG_ORVIK SET PLANO_CONTAS_UNIFICADO = 1"); });
    QCOMPARE(readPlanoContasUnificado(conn), 0);
}

// ---- history defaults and species

void TestItemChecks::historyDefaults_data()
{
    QTest::addColumn<bool>("nova");
    QTest::addColumn<QVariant>("historico");
    QTest::addColumn<QVariant>("asRead");
    QTest::addColumn<QVariant>("especie");
    QTest::addColumn<QString>("expected");

    // On a new line with no species, history 9 sets its species DEB and the document "." before
    // its commitment and cost-object defaults.
    QTest::addRow("new line without species")
        << true << QVariant(9) << N << N << "Especie=DEB;Documento=.;Empenho=3103;ObjetoCusto=2";
    // A species already present keeps both species and document, so only the commitment and cost
    // object are set.
    QTest::addRow("new line keeps its species and document")
        << true << QVariant(9) << N << QVariant(QStringLiteral("PXD")) << "Empenho=3103;ObjetoCusto=2";
    // History 3's empty defaults clear the commitment and cost object that were preset.
    QTest::addRow("empty defaults clear")
        << true << QVariant(3) << N << QVariant(QStringLiteral("DEB")) << "Empenho=;ObjetoCusto=";
    // History 11 has no species: the species is cleared and the document still becomes ".".
    QTest::addRow("history without species")
        << true << QVariant(11) << N << N << "Especie=;Documento=.;Empenho=;ObjetoCusto=";
    QTest::addRow("unknown history clears") << true << QVariant(999) << N << N << "Empenho=;ObjetoCusto=";
    // On a saved line whose history changed from 3 to 7, only history 7's commitment and cost
    // object are applied.
    QTest::addRow("saved line, history changed")
        << false << QVariant(7) << QVariant(3) << QVariant(QStringLiteral("PXD")) << "Empenho=3102;ObjetoCusto=1";
    // A saved line with its history unchanged gets nothing.
    QTest::addRow("saved line, same history")
        << false << QVariant(9) << QVariant(9) << QVariant(QStringLiteral("DEB")) << "";
}

void TestItemChecks::historyDefaults()
{
    QFETCH(bool, nova);
    QFETCH(QVariant, historico);
    QFETCH(QVariant, asRead);
    QFETCH(QVariant, especie);
    QFETCH(QString, expected);

    ItemLine line;
    line.state = nova ? LineState::Insert : LineState::Edit;
    line.current.codigoHistoricoBancario = historico;
    line.current.codigoEspecieMovimento = especie;
    // The line is preset with a document, commitment 4101 and cost object 3, so each expected set
    // shows which of these the defaults overwrite.
    line.current.documento = QStringLiteral("DOC1");
    line.current.codigoEmpenho = 4101;
    line.current.codigoObjetoCusto = 3;
    line.asRead.codigoHistoricoBancario = asRead;
    const CheckResult r = AplicaPadraoHistorico(conn, line);
    QVERIFY(r.passed());
    QCOMPARE(setText(r.set), expected);
}

void TestItemChecks::testEspecieDiferente_data()
{
    QTest::addColumn<QVariant>("historico");
    QTest::addColumn<QVariant>("especie");
    QTest::addColumn<bool>("diferente");

    // EspecieDiferente compares the line's species with the species of its history.
    QTest::addRow("same") << QVariant(9) << QVariant(QStringLiteral("DEB")) << false;
    QTest::addRow("other") << QVariant(9) << QVariant(QStringLiteral("PXD")) << true;
    // The comparison is case-sensitive text: "deb" differs from DEB.
    QTest::addRow("compared as text") << QVariant(9) << QVariant(QStringLiteral("deb")) << true;
    QTest::addRow("history without species") << QVariant(11) << QVariant(QStringLiteral("DEB")) << true;
    // Neither having a species counts as the same, while an unknown history with a species counts
    // as different.
    QTest::addRow("neither has one") << QVariant(11) << N << false;
    QTest::addRow("unknown history") << QVariant(999) << QVariant(QStringLiteral("DEB")) << true;
}

void TestItemChecks::testEspecieDiferente()
{
    QFETCH(QVariant, historico);
    QFETCH(QVariant, especie);
    QFETCH(bool, diferente);
    QCOMPARE(EspecieDiferente(conn, historico, especie), diferente);
}

// ---- cell checks

void TestItemChecks::cellChecks_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<int>("unifiedChart");
    QTest::addColumn<bool>("nova");
    QTest::addColumn<QVariant>("historico");
    QTest::addColumn<QVariant>("asRead"); // history as read
    QTest::addColumn<QVariant>("empenho");
    QTest::addColumn<QVariant>("objeto");
    QTest::addColumn<QVariant>("cliente");
    QTest::addColumn<bool>("cellEdited");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("set");

    // The column enum is passed as an int, because the test data column is declared as int.
    const int hist = int(ItemColumn::Historico);
    const int emp = int(ItemColumn::Empenho);
    const int obj = int(ItemColumn::ObjetoCusto);
    const int cli = int(ItemColumn::Cliente);
    const QString A = QStringLiteral("A");
    const QString err = QStringLiteral("error");
    const QString warn = QStringLiteral("warning");
    const QVariant v3101(3101), v3103(3103);

    // History. The saved line was read with history 3 (PIX ENVIADO, no
    // undefined credit), commitment 3101 and cost object 1.
    QTest::addRow("H0 empty") << hist << A << 1 << false << N << QVariant(3) << v3101 << QVariant(1) << N << true << ""
                              << ""
                              << ""
                              << ""
                              << "";
    QTest::addRow("H0 zero") << hist << A << 1 << false << QVariant(0) << QVariant(3) << v3101 << QVariant(1) << N
                             << true << ""
                             << ""
                             << ""
                             << ""
                             << "";
    // In situation "C" the history is refused with H1 before any lookup.
    QTest::addRow("H1 reconciled") << hist << "C" << 1 << false << QVariant(9) << QVariant(3) << v3101 << QVariant(1)
                                   << N << true << "H1" << err << kH1 << "Historico"
                                   << "";
    // An unknown history refuses with H2 and clears the description, commitment and cost object.
    QTest::addRow("H2 unknown") << hist << A << 1 << false << QVariant(999) << QVariant(3) << v3101 << QVariant(1) << N
                                << true << "H2" << err << kH2 << "Historico"
                                << "Descricao=;Empenho=;ObjetoCusto=";
    // A saved line read with history 3 may not switch to history 2, which has the other
    // undefined-credit kind. The set puts back what was read: history 3, its description,
    // commitment 3101 and cost object 1.
    QTest::addRow("H3 to undefined credit") << hist << A << 1 << false << QVariant(2) << QVariant(3) << v3101
                                            << QVariant(1) << N << true << "H3" << err << kH3 << "Historico"
                                            << "Historico=3;Descricao=PIX ENVIADO;Empenho=3101;ObjetoCusto=1";
    // The same refusal runs the other way, from 2 to 3, under H4. It also happens in situation
    // "D".
    QTest::addRow("H4 from undefined credit") << hist << "D" << 1 << false << QVariant(3) << QVariant(2) << v3101
                                              << QVariant(1) << N << true << "H4" << err << kH4 << "Historico"
                                              << "Historico=2;Descricao=PIX RECEBIDO;Empenho=3101;ObjetoCusto=1";
    // A new line has nothing read to diverge from, so history 2 goes through under H5 with its
    // description and empty defaults.
    QTest::addRow("H3 never on a new line") << hist << A << 1 << true << QVariant(2) << N << N << N << N << true << "H5"
                                            << ""
                                            << ""
                                            << ""
                                            << "Descricao=PIX RECEBIDO;Empenho=;ObjetoCusto=";
    // A change that keeps the undefined-credit kind (3 to 9) passes and brings history 9's
    // description and defaults.
    QTest::addRow("H5 same credit kind, defaults")
        << hist << "D" << 1 << false << QVariant(9) << QVariant(3) << v3101 << QVariant(1) << N << true << "H5"
        << ""
        << ""
        << ""
        << "Descricao=PAGAMENTO DE BOLETO;Empenho=3103;ObjetoCusto=2";
    // An unchanged history only refreshes the description.
    QTest::addRow("H5 history unchanged, description only")
        << hist << A << 1 << false << QVariant(3) << QVariant(3) << v3101 << QVariant(1) << N << true << "H5"
        << ""
        << ""
        << ""
        << "Descricao=PIX ENVIADO";

    // Commitment, on a line with history 9 (commitment editable).
    QTest::addRow("E1 not found") << emp << A << 1 << false << QVariant(9) << QVariant(9) << QVariant(9999) << N << N
                                  << true << "E1" << warn << kE1 << "Empenho"
                                  << "";
    QTest::addRow("E2 inactive") << emp << A << 1 << false << QVariant(9) << QVariant(9) << QVariant(9001) << N << N
                                 << true << "E2" << warn << kE2 << "Empenho"
                                 << "";
    QTest::addRow("E3 not financial") << emp << A << 1 << false << QVariant(9) << QVariant(9) << QVariant(9002) << N
                                      << N << true << "E3" << warn << kE3 << "Empenho"
                                      << "";
    QTest::addRow("E passes") << emp << A << 1 << false << QVariant(9) << QVariant(9) << v3103 << N << N << true << ""
                              << ""
                              << ""
                              << ""
                              << "";
    // A cell that was not edited is not checked, even with an unknown code.
    QTest::addRow("E only when edited") << emp << A << 1 << false << QVariant(9) << QVariant(9) << QVariant(9999) << N
                                        << N << false << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    // History 1 locks the commitment column ("1111000" in columnRulesFromDatabase), so an unknown
    // code in it is not checked.
    QTest::addRow("E not on a locked column")
        << emp << A << 1 << false << QVariant(1) << QVariant(1) << QVariant(9999) << N << N << true << ""
        << ""
        << ""
        << ""
        << "";

    // Cost object, on a line with history 9 (cost object editable).
    QTest::addRow("O1 listed but inactive") << obj << A << 0 << false << QVariant(9) << QVariant(9) << v3103
                                            << QVariant(5) << N << true << "O1" << warn << kO1 << "ObjetoCusto"
                                            << "";
    QTest::addRow("O2 not unified, not listed") << obj << A << 0 << false << QVariant(9) << QVariant(9) << v3101
                                                << QVariant(2) << N << true << "O2" << warn << kO2 << "ObjetoCusto"
                                                << "";
    QTest::addRow("O passes, not unified")
        << obj << A << 0 << false << QVariant(9) << QVariant(9) << v3103 << QVariant(2) << N << true << ""
        << ""
        << ""
        << ""
        << "";
    // On the unified chart the account's apportionment decides: 3103 holds 2 and 3, so 1 is
    // refused.
    QTest::addRow("O2 unified, account with two") << obj << A << 1 << false << QVariant(9) << QVariant(9) << v3103
                                                  << QVariant(1) << N << true << "O2" << warn << kO2 << "ObjetoCusto"
                                                  << "";
    QTest::addRow("O passes, unified, in the apportionment")
        << obj << A << 1 << false << QVariant(9) << QVariant(9) << v3103 << QVariant(3) << N << true << ""
        << ""
        << ""
        << ""
        << "";
    // An account without cost objects accepts any cost object.
    QTest::addRow("O passes, unified, account without cost objects")
        << obj << A << 1 << false << QVariant(9) << QVariant(9) << v3101 << QVariant(2) << N << true << ""
        << ""
        << ""
        << ""
        << "";
    // Without a commitment, the cost object is not checked.
    QTest::addRow("O without commitment")
        << obj << A << 0 << false << QVariant(9) << QVariant(9) << N << QVariant(5) << N << true << ""
        << ""
        << ""
        << ""
        << "";
    QTest::addRow("O only when edited") << obj << A << 0 << false << QVariant(9) << QVariant(9) << v3103 << QVariant(5)
                                        << N << false << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "";

    // Customer, on a line with history 2 (undefined credit: customer editable).
    QTest::addRow("C1 not found") << cli << A << 1 << false << QVariant(2) << QVariant(2) << N << N << QVariant(99)
                                  << true << "C1" << warn << kC1 << "Cliente"
                                  << "";
    QTest::addRow("C passes") << cli << A << 1 << false << QVariant(2) << QVariant(2) << N << N << QVariant(3) << true
                              << ""
                              << ""
                              << ""
                              << ""
                              << "";
    // History 9 locks the customer column, so an unknown customer there is not checked.
    QTest::addRow("C not on a locked column")
        << cli << A << 1 << false << QVariant(9) << QVariant(9) << N << N << QVariant(99) << true << ""
        << ""
        << ""
        << ""
        << "";
}

void TestItemChecks::cellChecks()
{
    QFETCH(int, column);
    QFETCH(QString, situacao);
    QFETCH(int, unifiedChart);
    QFETCH(bool, nova);
    QFETCH(QVariant, historico);
    QFETCH(QVariant, asRead);
    QFETCH(QVariant, empenho);
    QFETCH(QVariant, objeto);
    QFETCH(QVariant, cliente);
    QFETCH(bool, cellEdited);
    QFETCH(QString, rule);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, set);

    // Every line has species PXD and amount 10, so only the columns under test vary.
    ItemLine line;
    line.state = nova ? LineState::Insert : LineState::Edit;
    line.current.codigoHistoricoBancario = historico;
    line.current.codigoEspecieMovimento = QStringLiteral("PXD");
    line.current.valor = 10.0;
    line.current.codigoEmpenho = empenho;
    line.current.codigoObjetoCusto = objeto;
    line.current.codigoCliente = cliente;
    // A saved line is read with the history from asRead, that history's description, commitment
    // 3101 and cost object 1. These are the values that H3 and H4 put back.
    if (!nova) {
        line.asRead = line.current;
        line.asRead.codigoHistoricoBancario = asRead;
        line.asRead.descricao =
            session::BuscaCampo(conn, QStringLiteral("ORVIK_FIN.HISTORICO_BANCARIO"), QStringLiteral("DESCRICAO"),
                                QStringLiteral("CODIGO_HISTORICO_BANCARIO"), {}, asRead);
        line.asRead.codigoEmpenho = 3101;
        line.asRead.codigoObjetoCusto = 1;
    }

    const CheckResult r =
        checkCellLeft(context(unifiedChart, situacao), line, static_cast<ItemColumn>(column), true, cellEdited);
    QCOMPARE(r.rule, rule);
    // A result counts as refused exactly when it carries a message.
    QCOMPARE(r.refused, !message.isEmpty());
    QCOMPARE(kindText(r.kind), kind);
    QCOMPARE(r.message, message);
    QCOMPARE(focusText(r), focus);
    QCOMPARE(setText(r.set), set);
    // A cell check never asks for "&Modifica".
    QVERIFY(!r.performModifica);
}

void TestItemChecks::cellCheckReappliesColumnRules()
{
    // A saved line whose history 2 allows the customer column, holding the unknown customer 99.
    ItemLine line;
    line.state = LineState::Edit;
    line.current.codigoHistoricoBancario = 2;
    line.asRead.codigoHistoricoBancario = 2;
    line.current.codigoCliente = 99;

    // The rules come back with the result, whatever the column.
    CheckResult r = checkCellLeft(context(0), line, ItemColumn::Valor, true, true);
    QVERIFY(r.passed());
    QVERIFY(r.columns);
    QCOMPARE(pattern(*r.columns), QStringLiteral("1111111"));
    QCOMPARE(r.columns->commitmentCaption, text("Empenho"));

    // A line without history leaves the columns as the grid has them.
    line.current.codigoHistoricoBancario = QVariant();
    // With the history cleared, the columns come back as all '-'. The call with false passes, and
    // the same call with true refuses the customer with C1.
    r = checkCellLeft(context(1), line, ItemColumn::Cliente, false, true);
    QVERIFY(r.passed());
    QCOMPARE(pattern(*r.columns), QStringLiteral("-------"));
    r = checkCellLeft(context(1), line, ItemColumn::Cliente, true, true);
    QCOMPARE(r.rule, QStringLiteral("C1"));

    // Nothing runs on a line that is not being edited.
    line.state = LineState::Browse;
    line.current.codigoHistoricoBancario = 2;
    r = checkCellLeft(context(1), line, ItemColumn::Cliente, true, true);
    QVERIFY(r.passed());
    QVERIFY(!r.columns);
}

// ---- save checks

void TestItemChecks::saveChecks_data()
{
    QTest::addColumn<int>("unifiedChart");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QVariant>("historico");
    QTest::addColumn<QVariant>("especie");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("empenho");
    QTest::addColumn<QVariant>("objeto");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("set");

    const QString M = QStringLiteral("M");
    const QString err = QStringLiteral("error");
    const QString warn = QStringLiteral("warning");
    const QVariant deb(QStringLiteral("DEB")), pxd(QStringLiteral("PXD")), v10(10.0);
    const QVariant h9(9), h11(11);

    // A missing amount is an error with focus on the amount. It is also the only rule that asks
    // for "&Modifica".
    QTest::addRow("S1 no amount") << 0 << 1 << M << h9 << deb << N << N << N << "S1" << err << kS1 << "Valor"
                                  << "";
    // A code that names nothing is the cell's refusal, not the database's.
    QTest::addRow("H2 unknown history") << 0 << 1 << M << QVariant(999) << deb << v10 << N << N << "H2" << err << kH2
                                        << "Historico"
                                        << "";
    // On save, an unknown commitment gives the cell's warning E1.
    QTest::addRow("E1 unknown commitment")
        << 0 << 1 << M << h9 << deb << v10 << QVariant(9999) << N << "E1" << warn << kE1 << "Empenho"
        << "";
    // Zero counts as an amount, so S1 does not fire.
    QTest::addRow("zero is an amount") << 0 << 1 << M << h11 << deb << QVariant(0.0) << N << N << ""
                                       << ""
                                       << ""
                                       << ""
                                       << "";
    // On an automatic line, a species other than the history's is refused with S2, without moving
    // the focus. A manual line may differ.
    QTest::addRow("S2 automatic, other species")
        << 0 << 1 << "A" << h9 << pxd << v10 << N << N << "S2" << err << kS2 << ""
        << "";
    QTest::addRow("automatic, same species") << 0 << 1 << "A" << h9 << deb << v10 << N << N << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "";
    QTest::addRow("manual, other species") << 0 << 1 << M << h9 << pxd << v10 << N << N << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
    // History 9 generates a bank movement and commitment 4102 does not allow one: S3. Commitment
    // 3102 has no setting and passes, and so does history 11, which generates no movement.
    QTest::addRow("S3 movement not allowed")
        << 0 << 1 << M << h9 << deb << v10 << QVariant(4102) << N << "S3" << err << kS3 << ""
        << "";
    QTest::addRow("S3 empty setting passes") << 0 << 1 << M << h9 << deb << v10 << QVariant(3102) << N << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "";
    QTest::addRow("S3 history without movement") << 0 << 1 << M << h11 << deb << v10 << QVariant(4102) << N << ""
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "";
    // Off the unified chart, the cost object is checked against the commitment's list: inactive
    // gives S4 and not listed gives S5. Both are warnings with focus on the commitment.
    QTest::addRow("S4 listed but inactive")
        << 0 << 1 << M << h9 << deb << v10 << QVariant(3103) << QVariant(5) << "S4" << warn << kS4 << "Empenho"
        << "";
    QTest::addRow("S5 not listed") << 0 << 1 << M << h9 << deb << v10 << QVariant(3101) << QVariant(2) << "S5" << warn
                                   << kS5 << "Empenho"
                                   << "";
    QTest::addRow("not unified, listed") << 0 << 1 << M << h9 << deb << v10 << QVariant(3103) << QVariant(2) << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    // On the unified chart the apportionment decides: S6 is a warning, while S7 (none given, or
    // one outside the list) is an error without focus.
    QTest::addRow("S6 unified, account with two")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3103) << QVariant(1) << "S6" << warn << kS6 << "Empenho"
        << "";
    QTest::addRow("S7 account with cost objects, none given")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3103) << N << "S7" << err << kS7 << ""
        << "";
    QTest::addRow("S7 cost object outside the apportionment")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3102) << QVariant(2) << "S7" << err << kS7 << ""
        << "";
    QTest::addRow("unified, in the apportionment")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3103) << QVariant(3) << ""
        << ""
        << ""
        << ""
        << "";
    // S8 refuses nothing. It only clears the cost object of an account without a cost centre, so
    // the rule is named while message and kind stay empty.
    QTest::addRow("S8 account without cost centre drops it")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3101) << QVariant(3) << "S8"
        << ""
        << ""
        << ""
        << "ObjetoCusto=";
    // S9 refuses an account with child accounts (31) and an inactive commitment (9001).
    QTest::addRow("S9 account with children")
        << 1 << 1 << M << h11 << deb << v10 << QVariant(31) << N << "S9" << err << kS9 << ""
        << "";
    QTest::addRow("S9 inactive commitment")
        << 1 << 1 << M << h11 << deb << v10 << QVariant(9001) << N << "S9" << err << kS9 << ""
        << "";
    // 3104 belongs to the branch, so company 1 is refused. S8 has already cleared the cost object,
    // which shows in the set next to the S9 refusal.
    QTest::addRow("S9 branch's account for the head office, cost object dropped first")
        << 1 << 1 << M << h9 << deb << v10 << QVariant(3104) << QVariant(4) << "S9" << err << kS9 << ""
        << "ObjetoCusto=";
    // The same commitment passes for company 2. Company 2 may also use the head office's 3102.
    QTest::addRow("branch's account for the branch")
        << 1 << 2 << M << h9 << deb << v10 << QVariant(3104) << QVariant(4) << ""
        << ""
        << ""
        << ""
        << "";
    QTest::addRow("head office's account for the branch")
        << 1 << 2 << M << h9 << deb << v10 << QVariant(3102) << QVariant(1) << ""
        << ""
        << ""
        << ""
        << "";
    // On the unified chart, no commitment means no account checks.
    QTest::addRow("unified, no commitment") << 1 << 1 << M << h11 << deb << v10 << N << N << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "";
}

void TestItemChecks::saveChecks()
{
    QFETCH(int, unifiedChart);
    QFETCH(int, empresa);
    QFETCH(QString, origem);
    QFETCH(QVariant, historico);
    QFETCH(QVariant, especie);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, empenho);
    QFETCH(QVariant, objeto);
    QFETCH(QString, rule);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, set);

    // Every save runs on a new line with document "123".
    ItemLine line;
    line.state = LineState::Insert;
    line.origem = origem;
    line.current.codigoHistoricoBancario = historico;
    line.current.codigoEspecieMovimento = especie;
    line.current.valor = valor;
    line.current.documento = QStringLiteral("123");
    line.current.codigoEmpenho = empenho;
    line.current.codigoObjetoCusto = objeto;

    const CheckResult r = checkBeforePost(context(unifiedChart, QStringLiteral("A"), empresa), line);
    QCOMPARE(r.rule, rule);
    QCOMPARE(r.refused, !message.isEmpty());
    QCOMPARE(kindText(r.kind), kind);
    QCOMPARE(r.message, message);
    QCOMPARE(focusText(r), focus);
    QCOMPARE(setText(r.set), set);
    // Only the S1 refusal asks for "&Modifica".
    QCOMPARE(r.performModifica, rule == QStringLiteral("S1"));
}

void TestItemChecks::checkModificaOnAutomaticLine()
{
    // An automatic line read as it is now, with history 9 and species DEB, passes.
    ItemLine line;
    line.origem = QStringLiteral("A");
    line.current.codigoHistoricoBancario = 9;
    line.current.codigoEspecieMovimento = QStringLiteral("DEB");
    line.asRead = line.current;

    QVERIFY(checkModifica(context(1), line).passed());

    // The history is given another species in the history table: the
    // automatic line cannot be modified until it is put back.
    exec("UPDATE ORVIK_FIN.HISTORICO_BANCARIO SET CODIGO_ESPECIE_MOVIMENTO = 'PAY' WHERE "
         "CODIGO_HISTORICO_BANCARIO = 9");
    // The guard restores DEB if a comparison ends the test early.
    auto restore = qScopeGuard([this] {
        exec("UPDATE ORVIK_FIN.HISTORICO_BANCARIO SET CODIGO_ESPECIE_MOVIMENTO = 'DEB' "
             "WHERE CODIGO_HISTORICO_BANCARIO = 9");
    });
    CheckResult r = checkModifica(context(1), line);
    // The refusal is named M1 but uses S2's text. It has no focus and sets nothing.
    QCOMPARE(r.rule, QStringLiteral("M1"));
    QVERIFY(r.refused);
    QCOMPARE(r.kind, Severity::Error);
    QCOMPARE(r.message, kS2);
    QVERIFY(!r.focus);
    QVERIFY(r.set.isEmpty());

    // A manual line is not checked against the history's species.
    line.origem = QStringLiteral("M");
    QVERIFY(checkModifica(context(1), line).passed());

    // The guard is dismissed and the species restored by hand, so the last check sees DEB again.
    restore.dismiss();
    exec("UPDATE ORVIK_FIN.HISTORICO_BANCARIO SET CODIGO_ESPECIE_MOVIMENTO = 'DEB' WHERE "
         "CODIGO_HISTORICO_BANCARIO = 9");
    line.origem = QStringLiteral("A");
    QVERIFY(checkModifica(context(1), line).passed());
}

// ---- on the items query, as the window drives it

void TestItemChecks::refusedHistoryKeepsTheLineOnTheItemsQuery()
{
    // A statement in situation "A" with origin "M", and one item using history 3, commitment 3102
    // and cost object 1.
    exec("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
         "DATA_MOVIMENTO, "
         "SITUACAO, ORIGEM) VALUES (90001, 1, :DIA, 'A', 'M')",
         {{"DIA", QDate(2020, 1, 6)}});
    exec("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, "
         "ID_EXTRATO_BANCARIO, "
         "CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR, CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, "
         "CODIGO_OBJETO_CUSTO) "
         "VALUES (90011, 90001, 3, 'D1', 25.50, 'PXD', 3102, 1)");

    // The items query is built from the window's SQL and field definitions. The statement ID is
    // bound as a double.
    data::Query items(conn, records::itemsSql());
    for (const data::FieldDef &def : records::itemsFields())
        items.defineField(def);
    items.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), 90001.0);
    items.open();
    QCOMPARE(items.recordCount(), 1);
    // The record goes into edit mode, so the line it gives has what was read as asRead.
    items.edit();

    // The history lookup sets the new history, its description and its
    // defaults; leaving the cell then refuses the change (H3).
    items.fieldByName(QStringLiteral("CODIGO_HISTORICO_BANCARIO")).setValue(2);
    items.fieldByName(QStringLiteral("DESCRICAO")).setValue(QStringLiteral("PIX RECEBIDO"));
    applyValues(AplicaPadraoHistorico(conn, ItemLine::fromDataSet(items)), items);
    QVERIFY(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).isNull());

    // The line taken from the dataset is in Edit state with origin "M" and remembers history 3.
    const ItemLine line = ItemLine::fromDataSet(items);
    QCOMPARE(line.state, LineState::Edit);
    QCOMPARE(line.origem, QStringLiteral("M"));
    QCOMPARE(codeValue(line.asRead.codigoHistoricoBancario), qint64(3));
    const CheckResult r = checkCellLeft(context(1), line, ItemColumn::Historico, true, true);
    QCOMPARE(r.rule, QStringLiteral("H3"));
    // Applying the H3 result puts back history 3, its description, commitment 3102 and cost object
    // 1, the values the row was read with. Species and document are untouched, and the record
    // stays in edit.
    applyValues(r, items);

    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_HISTORICO_BANCARIO")).asInteger(), qint64(3));
    QCOMPARE(items.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("PIX ENVIADO"));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger(), qint64(3102));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asInteger(), qint64(1));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).asString(), QStringLiteral("PXD"));
    QCOMPARE(items.fieldByName(QStringLiteral("DOCUMENTO")).asString(), QStringLiteral("D1"));
    QCOMPARE(items.state(), data::DataSetState::Edit);
    // Cancelling discards the edit, so the stored item keeps history 3.
    items.cancel();
}

void TestItemChecks::newLineTakesTheHistoryDefaults()
{
    // A statement of its own, without items, so the new line is the only one.
    exec("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, "
         "DATA_MOVIMENTO, "
         "SITUACAO, ORIGEM) VALUES (90002, 1, :DIA, 'A', 'M')",
         {{"DIA", QDate(2020, 1, 7)}});
    data::Query items(conn, records::itemsSql());
    for (const data::FieldDef &def : records::itemsFields())
        items.defineField(def);
    items.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), 90002.0);
    items.open();
    QVERIFY(items.isEmpty());
    items.append();
    items.fieldByName(QStringLiteral("ORIGEM")).setValue(QStringLiteral("M"));
    items.fieldByName(QStringLiteral("CODIGO_HISTORICO_BANCARIO")).setValue(7);

    // Typed into the cell: leaving it brings description and defaults.
    const CheckResult r = checkCellLeft(context(1), ItemLine::fromDataSet(items), ItemColumn::Historico, true, true);
    QCOMPARE(r.rule, QStringLiteral("H5"));
    applyValues(r, items);
    QCOMPARE(items.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("JUROS S/ SALDO DEVEDOR"));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")).asString(), QStringLiteral("DEB"));
    QCOMPARE(items.fieldByName(QStringLiteral("DOCUMENTO")).asString(), QStringLiteral("."));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_EMPENHO")).asInteger(), qint64(3102));
    QCOMPARE(items.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).asInteger(), qint64(1));

    // Without an amount the save is refused and "&Modifica" asked for; with
    // one it passes on the unified chart (3102's one cost object is 1).
    CheckResult save = checkBeforePost(context(1), ItemLine::fromDataSet(items));
    QCOMPARE(save.rule, QStringLiteral("S1"));
    QVERIFY(save.performModifica);
    items.fieldByName(QStringLiteral("VALOR")).setValue(12.34);
    save = checkBeforePost(context(1), ItemLine::fromDataSet(items));
    QVERIFY2(save.passed(), qPrintable(save.message));
    // Cancelling leaves the new line unsaved.
    items.cancel();
}

QTEST_GUILESS_MAIN(TestItemChecks)
#include "tst_itemchecks.moc"
