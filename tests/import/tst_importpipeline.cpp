// The reader pipeline on the database: staging, the check query and its
// rules, the log, the reconciled-day register, the OFX look-ups and the
// review's re-check. Runs on both backends over the demo data.

#include "PipelineTestSupport.h"
#include "support/TestDatabase.h"
#include "import/OfxLookupsDb.h"
#include "import/StagingChecks.h"

#include <QTest>

using namespace importer;
using namespace pipelinetest;

Q_DECLARE_METATYPE(pipelinetest::Lancamento)
Q_DECLARE_METATYPE(QList<pipelinetest::Lancamento>)
Q_DECLARE_METATYPE(pipelinetest::Cnab)
Q_DECLARE_METATYPE(importer::Layout)
Q_DECLARE_METATYPE(std::optional<importer::Period>)

namespace {


// A line of demo account 1 (bank 1, 3064-3, 45678-9) as other banks' files write it.
Lancamento linhaBB(QDate dia, Cents valor, char tipo, const QString &historico,
                   const QString &documento)
{
    Lancamento l = linha(dia, valor, tipo, historico, documento);
    l.banco = QStringLiteral("001");
    l.agencia = QStringLiteral("03064");
    l.digitoAgencia = QStringLiteral("3");
    l.conta = QStringLiteral("000000045678");
    l.digitoConta = QStringLiteral("9");
    return l;
}

QString log(const QString &tipo, const QString &erro, const QString &solucao,
            const QString &historico, const QString &documento, QDate dia = kDia1)
{
    return QStringList{tipo, erro, solucao, historico, documento,
                       dia.toString(QStringLiteral("dd/MM/yyyy"))}
        .join(u'|');
}

const QString kBancoNaoConfere = QStringLiteral("Arquivo Inválido! Código do Banco não Confere!");
const QString kSolucaoBradesco =
    QStringLiteral("Verificar se o banco informado no arquivo é o 237 - Bradesco. ");
const QString kVoltar = QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. ");
const QString kAgenciaNaoConfigurada = QStringLiteral("Agência não configurada no Sistema!");
const QString kContaNaoConfigurada = QStringLiteral("Conta Corrente não configurada no Sistema!");
const QString kHistoricoNaoConfigurado =
    QStringLiteral("Histórico Bancário não configurado no Sistema!");
const QString kEspecieInvalida = QStringLiteral("Espécie de Movimento Inválida!");

QString contaDiferente(const QString &conta)
{
    return QStringLiteral("A Conta Corrente informada na tela é diferente da que está no arquivo (") +
           conta + QStringLiteral(")!");
}

QString solucaoHistorico(const QString &descTipo, const QString &historico, const QString &suffix)
{
    return QStringLiteral("Cadastrar o Histórico Bancário Correspondente de ") + descTipo +
           QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário, para o histórico ") +
           historico + suffix;
}

QString solucaoEspecie(const QString &historico, const QString &descTipo,
                       const QString &descEspecie, const QString &codigo)
{
    // An empty species or code is said, not left as a gap.
    return QStringLiteral("A Espécie de Movimento encontrada para o histórico ") + historico +
           QStringLiteral(" é ") + descTipo + QStringLiteral(". Esta não confere com a espécie ") +
           (descEspecie.isEmpty() ? QStringLiteral("nenhuma") : descEspecie) +
           QStringLiteral(" configurada no Sistema para o Histórico Correspondente ") +
           (codigo.isEmpty() ? QStringLiteral("nenhum") : codigo) + QStringLiteral(". É necessário reconfigurar! ");
}

} // namespace

class TestImportPipeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkRules_data();
    void checkRules();
    void duplicateLinesBecomeOneCheckedRow();
    void ruleNineForTheLastDayOnly_data();
    void ruleNineForTheLastDayOnly();
    void stops_data();
    void stops();
    void logOutlivesRollback();
    void reconciledDays();
    void ofxSpeciesMapping();
    void ofxAccountResolution_data();
    void ofxAccountResolution();
    void inconsistencyListOrder();
    void lineMarks_data();
    void lineMarks();
    void historyCorrection();
    void textsStoredExactly_data();
    void textsStoredExactly();
    void accentsInTxtHistory();
    void controlCharactersDropped_data();
    void controlCharactersDropped();
    void reviewDaysAndTotals();

private:
    ImportOutcome importCnab(qint64 conta, Cnab layout, const QList<Lancamento> &lines,
                             std::optional<Period> periodo = std::nullopt);
    ImportOutcome importBytes(ImportSession &s, const QString &name, const QByteArray &bytes);

    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    QTemporaryDir dir_;
};

void TestImportPipeline::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
    // A rule whose debit history has a credit species: its debit lines are
    // dropped by the check query. And a rule with an accent in its text.
    conn_.execute(QStringLiteral(
        "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
        " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,\n"
        "  ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB) VALUES\n"
        " (900, 237, 'ESPECIE TROCADA', 0, 1, NULL, 2),\n"
        " (901, 341, 'TARIFA SERVIÇO', 0, 1, NULL, 1)"));
}

void TestImportPipeline::init()
{
    ORVIK_REQUIRE_DATABASE(*db_);
    DesfazTransacao(conn_);
}

void TestImportPipeline::cleanup()
{
    // Statements a test added on the test days.
    DesfazTransacao(conn_);
    conn_.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO BETWEEN :A AND :B"),
                  {{QStringLiteral("A"), QDate(2022, 12, 1)}, {QStringLiteral("B"), QDate(2023, 12, 31)}});
}

ImportOutcome TestImportPipeline::importBytes(ImportSession &s, const QString &name,
                                              const QByteArray &bytes)
{
    s.setArquivo(writeFile(dir_, name, bytes));
    return s.importa();
}

ImportOutcome TestImportPipeline::importCnab(qint64 conta, Cnab layout,
                                             const QList<Lancamento> &lines,
                                             std::optional<Period> periodo)
{
    ImportSession s = session(conn_, conta, Layout::Febraban);
    s.setPeriodo(periodo);
    return importBytes(s, QStringLiteral("extrato.ret"), cnabFile(layout, lines));
}

void TestImportPipeline::checkRules_data()
{
    QTest::addColumn<qint64>("conta");
    QTest::addColumn<Cnab>("layout");
    QTest::addColumn<QList<Lancamento>>("lines");
    QTest::addColumn<QStringList>("expected");

    const QString sufixo237 = QStringLiteral(" e Banco 237. ");

    QTest::addRow("consistent lines log nothing")
        << kContaBradesco << Cnab::Banco237
        << QList<Lancamento>{linha(kDia1, 1000, 'D', QStringLiteral("tarifa bancaria"), QStringLiteral("0000012345")),
                             linha(kDia1, 20000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("0000000777"))}
        << QStringList{};

    Lancamento outroBanco = linha(kDia1, 500, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("0000000001"));
    outroBanco.banco = QStringLiteral("001");
    QTest::addRow("another bank's file: rule 1, and rules 2 to 4 for its unknown agency")
        << kContaBradesco << Cnab::Banco237 << QList<Lancamento>{outroBanco}
        << QStringList{
               log(QStringLiteral("A"), kAgenciaNaoConfigurada,
                   QStringLiteral("Cadastrar a Agência 1234-5 no Cadastro de Agência. "), {}, QStringLiteral("1")),
               log(QStringLiteral("B"), kBancoNaoConfere, kSolucaoBradesco, {}, QStringLiteral("1")),
               log(QStringLiteral("C"), contaDiferente(QStringLiteral("123456-7")), kVoltar, {}, QStringLiteral("1")),
               log(QStringLiteral("C"), kContaNaoConfigurada,
                   QStringLiteral("Cadastrar a Conta Corrente 123456-7 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("1"))};

    Lancamento contaNova = linha(kDia1, 500, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("0000000002"));
    contaNova.conta = QStringLiteral("000000999999");
    contaNova.digitoConta = QStringLiteral("0");
    QTest::addRow("registered agency, unknown account: rules 2 and 4, not 3")
        << kContaBradesco << Cnab::Banco237 << QList<Lancamento>{contaNova}
        << QStringList{
               log(QStringLiteral("C"), contaDiferente(QStringLiteral("999999-0")), kVoltar, {}, QStringLiteral("2")),
               log(QStringLiteral("C"), kContaNaoConfigurada,
                   QStringLiteral("Cadastrar a Conta Corrente 999999-0 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("2"))};

    Lancamento digitoEmBranco = linha(kDia1, 700, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("0000000005"));
    digitoEmBranco.digitoAgencia = QStringLiteral(" ");
    QTest::addRow("bank 237 keeps a blank agency digit, which matches no agency")
        << kContaBradesco << Cnab::Banco237 << QList<Lancamento>{digitoEmBranco}
        << QStringList{
               log(QStringLiteral("A"), kAgenciaNaoConfigurada,
                   QStringLiteral("Cadastrar a Agência 1234 sem dígito no Cadastro de Agência. "), {}, QStringLiteral("5")),
               log(QStringLiteral("C"), contaDiferente(QStringLiteral("123456-7")), kVoltar, {}, QStringLiteral("5")),
               log(QStringLiteral("C"), kContaNaoConfigurada,
                   QStringLiteral("Cadastrar a Conta Corrente 123456-7 no Cadastro de Conta Corrente. "), {},
                   QStringLiteral("5"))};

    QTest::addRow("unregistered history: rules 5 and 6, species and code empty")
        << kContaBradesco << Cnab::Banco237
        << QList<Lancamento>{linha(kDia1, 300, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("0000000003"))}
        << QStringList{
               log(QStringLiteral("E"), kEspecieInvalida,
                   solucaoEspecie(QStringLiteral("SERVICO XYZ"), QStringLiteral("Débito"), {}, {}),
                   QStringLiteral("SERVICO XYZ"), QStringLiteral("3")),
               log(QStringLiteral("H"), kHistoricoNaoConfigurado,
                   solucaoHistorico(QStringLiteral("Débito"), QStringLiteral("SERVICO XYZ"), sufixo237), {},
                   QStringLiteral("3"))};

    QTest::addRow("exact rule without a debit history: rules 5, 6 and 7")
        << kContaBradesco << Cnab::Banco237
        << QList<Lancamento>{linha(kDia1, 400, 'D', QStringLiteral("PIX RECEBIDO"), QStringLiteral("0000000004"))}
        << QStringList{
               log(QStringLiteral("E"), kEspecieInvalida,
                   solucaoEspecie(QStringLiteral("PIX RECEBIDO"), QStringLiteral("Débito"), {}, {}),
                   QStringLiteral("PIX RECEBIDO"), QStringLiteral("4")),
               log(QStringLiteral("E"), QStringLiteral("Histórico Bancário de Débito não configurado no Sistema!"),
                   QStringLiteral("Cadastrar o Histórico de Débito no Cadastro de Bancos na Guia Extrato "
                                  "Bancário para o campo Histórico Bancário Débito, para o histórico "
                                  "PIX RECEBIDO  e Banco 237.  "),
                   QStringLiteral("PIX RECEBIDO"), QStringLiteral("4")),
               log(QStringLiteral("H"), kHistoricoNaoConfigurado,
                   solucaoHistorico(QStringLiteral("Débito"), QStringLiteral("PIX RECEBIDO"), sufixo237), {},
                   QStringLiteral("4"))};

    QTest::addRow("prefix rule whose history has no species: rule 6 alone")
        << kContaBB << Cnab::Outros
        << QList<Lancamento>{linhaBB(kDia1, 900, 'D', QStringLiteral("TED ENVIADA"), QStringLiteral("D1"))}
        << QStringList{log(QStringLiteral("E"), kEspecieInvalida,
                           solucaoEspecie(QStringLiteral("TED ENVIADA"), QStringLiteral("Débito"), {},
                                          QStringLiteral("11")),
                           QStringLiteral("TED ENVIADA"), QStringLiteral("D1"))};

    QTest::addRow("another registered account than the one on screen: rule 2 alone")
        << kContaItau << Cnab::Outros
        << QList<Lancamento>{linhaBB(kDia1, 900, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("D2"))}
        << QStringList{log(QStringLiteral("C"), contaDiferente(QStringLiteral("45678-9")), kVoltar, {},
                           QStringLiteral("D2"))};

    QTest::addRow("other banks: rule 5 ends with the bank code of the screen")
        << kContaBB << Cnab::Outros
        << QList<Lancamento>{linhaBB(kDia1, 100, 'C', QStringLiteral("CREDITO XPTO"), QStringLiteral("D3"))}
        << QStringList{
               log(QStringLiteral("E"), kEspecieInvalida,
                   solucaoEspecie(QStringLiteral("CREDITO XPTO"), QStringLiteral("Crédito"), {}, {}),
                   QStringLiteral("CREDITO XPTO"), QStringLiteral("D3")),
               log(QStringLiteral("H"), kHistoricoNaoConfigurado,
                   solucaoHistorico(QStringLiteral("Crédito"), QStringLiteral("CREDITO XPTO"),
                                    QStringLiteral(" e Banco 1. ")),
                   {}, QStringLiteral("D3"))};
}

void TestImportPipeline::checkRules()
{
    QFETCH(qint64, conta);
    QFETCH(Cnab, layout);
    QFETCH(QList<Lancamento>, lines);
    QFETCH(QStringList, expected);

    const ImportOutcome outcome = importCnab(conta, layout, lines);
    QCOMPARE(outcome.text, QString());
    QVERIFY(outcome.ok());
    QCOMPARE(logLines(conn_), expected);
}

void TestImportPipeline::duplicateLinesBecomeOneCheckedRow()
{
    ImportSession s = session(conn_, kContaBradesco, Layout::Febraban);
    const ImportOutcome outcome =
        importBytes(s, QStringLiteral("duplicadas.ret"),
                    cnabFile(Cnab::Banco237, {linha(kDia1, 1000, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("9")),
                                              linha(kDia1, 550, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("9"))}));
    QVERIFY(outcome.ok());
    QCOMPARE(s.linhasGravadas(), 2);
    QCOMPARE(s.linhasVerificadas().size(), 1);
    QCOMPARE(s.linhasVerificadas().first().valor, Cents(1550));
    // Rules 5 and 6, once each.
    QCOMPARE(logLines(conn_).size(), 2);
}

void TestImportPipeline::ruleNineForTheLastDayOnly_data()
{
    QTest::addColumn<QList<QDate>>("existing");
    QTest::addColumn<QStringList>("expected");

    const QString erro = QStringLiteral("Já Existe Extrato Bancário para essa Data e Conta!");
    QTest::addRow("statement on the last day") << QList<QDate>{kDia3}
        << QStringList{log(QStringLiteral("C"), erro,
                           QStringLiteral("Excluir o Extrato existente para a data 12/01/2023 e Conta 123456-7."),
                           {}, QStringLiteral("33"), kDia3)};
    QTest::addRow("statement on the first and last day: logged once") << QList<QDate>{kDia1, kDia3}
        << QStringList{log(QStringLiteral("C"), erro,
                           QStringLiteral("Excluir o Extrato existente para a data 12/01/2023 e Conta 123456-7."),
                           {}, QStringLiteral("33"), kDia3)};
    QTest::addRow("statement on an earlier day only: not reported") << QList<QDate>{kDia2}
                                                                    << QStringList{};
}

void TestImportPipeline::ruleNineForTheLastDayOnly()
{
    QFETCH(QList<QDate>, existing);
    QFETCH(QStringList, expected);

    conn_.startTransaction();
    for (const QDate &day : existing)
        insertStatement(conn_, kContaBradesco, day, QStringLiteral("A"));
    conn_.commit();

    const ImportOutcome outcome = importCnab(
        kContaBradesco, Cnab::Banco237,
        {linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("11")),
         linha(kDia2, 200, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("22")),
         linha(kDia3, 300, 'C', QStringLiteral("DEP DINHEIRO"), QStringLiteral("33"))});
    QVERIFY(outcome.ok());
    QCOMPARE(logLines(conn_), expected);
}

void TestImportPipeline::stops_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<Period>>("periodo");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("previousRowsKept");

    const QByteArray cnab = cnabFile(Cnab::Banco237, {linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))});
    QByteArray curta = cnab;
    curta.insert(curta.indexOf("\r\n") + 2, "linha curta\r\n");

    QTest::addRow("no line in the period: the previous rows are gone")
        << Layout::Febraban << cnab << std::optional<Period>(Period{kDia2, kDia3})
        << int(ImportOutcome::Kind::Information)
        << QStringLiteral("Não existe dados para o período selecionado.! ") << false;
    QTest::addRow("a short line: nothing touched")
        << Layout::Febraban << curta << std::optional<Period>()
        << int(ImportOutcome::Kind::Error) << QStringLiteral("Estrutura do arquivo inválida!") << true;
    QTest::addRow("OFX: unregistered species stops before the clearing")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("PAYMENT"), kDia1, QStringLiteral("-10.00"), QStringLiteral("F1"), {}, QStringLiteral("X")},
                    {QStringLiteral("FOO"), kDia1, QStringLiteral("-10.00"), QStringLiteral("F2"), {}, QStringLiteral("X")}})
        << std::optional<Period>() << int(ImportOutcome::Kind::Error)
        << QStringLiteral("A Espécie de Movimento FOO não foi Cadastrada. Por favor, verique!") << true;
    QTest::addRow("OFX: every row dropped by the check query")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"), kDia1, QStringLiteral("-10.00"), QStringLiteral("F1"), {},
                     QStringLiteral("ESPECIE TROCADA")}})
        << std::optional<Period>() << int(ImportOutcome::Kind::Error)
        << QStringLiteral("Estrutura do Arquivo inválida! ") << false;
    QTest::addRow("OFX: nothing in the period")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"), kDia1, QStringLiteral("-10.00"), QStringLiteral("F1"), {},
                     QStringLiteral("TARIFA BANCARIA")}})
        << std::optional<Period>(Period{kDia2, kDia3}) << int(ImportOutcome::Kind::Information)
        << QStringLiteral("Não existe dados para o período selecionado.! ") << false;
}

void TestImportPipeline::stops()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, file);
    QFETCH(std::optional<Period>, periodo);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, previousRowsKept);

    // A previous import leaves its rows.
    QVERIFY(importCnab(kContaBradesco, Cnab::Banco237,
                       {linha(kDia3, 100, 'D', QStringLiteral("ANTERIOR"), QStringLiteral("1")),
                        linha(kDia3, 200, 'D', QStringLiteral("ANTERIOR"), QStringLiteral("2"))})
                .ok());
    if (conn_.inTransaction())
        conn_.commit();

    ImportSession s = session(conn_, kContaBradesco, layout);
    s.setPeriodo(periodo);
    const ImportOutcome outcome = importBytes(s, QStringLiteral("parada"), file);
    QCOMPARE(outcome.text, message);
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(s.state(), ImportSession::State::Recusada);
    const qint64 anteriores = count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                                          "WHERE HISTORICO = 'ANTERIOR'"));
    QCOMPARE(anteriores, previousRowsKept ? 2 : 0);
}

void TestImportPipeline::logOutlivesRollback()
{
    // Bank 237 stages without committing; the log's commit takes the rows along.
    ImportSession s = session(conn_, kContaBradesco, Layout::Febraban);
    QVERIFY(importBytes(s, QStringLiteral("log.ret"),
                        cnabFile(Cnab::Banco237, {linha(kDia1, 100, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("1"))}))
                .ok());
    s.abandona();
    QCOMPARE(logLines(conn_).size(), 2);
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 1);

    // Without any inconsistency nothing of the import is committed by it on
    // PostgreSQL, where leaving the review undoes it; SQLite commits every
    // step so the review holds no lock (the rows are the connection's own).
    ImportSession ok = session(conn_, kContaBradesco, Layout::Febraban);
    QVERIFY(importBytes(ok, QStringLiteral("ok.ret"),
                        cnabFile(Cnab::Banco237, {linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                                  linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))}))
                .ok());
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 2);
    ok.abandona();
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")),
             conn_.backend() == data::Backend::Postgres ? 1 : 2);
}

void TestImportPipeline::reconciledDays()
{
    // Reconciled statements on 15/12/2022 and 02/01/2023: listed as text,
    // so the later year comes first.
    const QDate dezembro(2022, 12, 15);
    const QDate janeiro(2023, 1, 2);
    conn_.startTransaction();
    insertStatement(conn_, kContaBradesco, dezembro, QStringLiteral("C"));
    insertStatement(conn_, kContaBradesco, janeiro, QStringLiteral("C"));
    conn_.commit();
    const QString expected = QStringLiteral(
        "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) 02/01/2023,15/12/2022 "
        "conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!");

    // OFX: refused at once, the dialog closes, the log outlives the rollback.
    ImportSession ofx = session(conn_, kContaBradesco, Layout::Ofx);
    const ImportOutcome refused = importBytes(
        ofx, QStringLiteral("conciliado.ofx"),
        ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                {{QStringLiteral("DEBIT"), dezembro, QStringLiteral("-10.00"), QStringLiteral("F1"), {}, QStringLiteral("SERVICO XYZ")},
                 {QStringLiteral("DEBIT"), janeiro, QStringLiteral("-10.00"), QStringLiteral("F2"), {}, QStringLiteral("TARIFA BANCARIA")},
                 {QStringLiteral("DEBIT"), janeiro, QStringLiteral("-10.00"), QStringLiteral("F3"), {}, QStringLiteral("TARIFA BANCARIA")}}));
    QCOMPARE(refused.text, expected);
    QCOMPARE(refused.kind, ImportOutcome::Kind::Warning);
    QCOMPARE(ofx.state(), ImportSession::State::Cancelada);
    QVERIFY(!conn_.inTransaction());
    QCOMPARE(logLines(conn_).size(), 2);

    // CNAB: reaches the review; the commit refuses it before looking at the
    // existing statements (there are some on both days).
    ImportSession cnab = session(conn_, kContaBradesco, Layout::Febraban);
    QVERIFY(importBytes(cnab, QStringLiteral("conciliado.ret"),
                        cnabFile(Cnab::Banco237, {linha(dezembro, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                                  linha(janeiro, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))}))
                .ok());
    QCOMPARE(cnab.state(), ImportSession::State::EmRevisao);
    const GravacaoResult commit = cnab.grava();
    QCOMPARE(commit.status, GravacaoResult::Status::Recusado);
    QCOMPARE(commit.outcome.text, expected);
    // The review's re-check refuses too.
    QCOMPARE(cnab.verificaInconsistencias().text, expected);
    cnab.abandona();
}

void TestImportPipeline::ofxSpeciesMapping()
{
    ImportSession s = session(conn_, kContaBradesco, Layout::Ofx);
    QVERIFY(importBytes(s, QStringLiteral("especies.ofx"),
                        ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                                {{QStringLiteral("XFER"), kDia1, QStringLiteral("-50.00"), QStringLiteral("F1"), {}, QStringLiteral("TRANSF A")},
                                 {QStringLiteral("XFER"), kDia1, QStringLiteral("50,00"), QStringLiteral("F2"), {}, QStringLiteral("TRANSF B")},
                                 {QStringLiteral("DEBIT"), kDia1, QStringLiteral("-20.00"), QStringLiteral("F3"), QStringLiteral("77"), QStringLiteral("Tarifa")},
                                 {QStringLiteral("CHECK"), kDia1, QStringLiteral("30.00"), QStringLiteral("F-4"), {}, QStringLiteral("CHEQUE")}}))
                .ok());
    QStringList rows;
    data::Cursor q(conn_, QStringLiteral("SELECT NUMERO_DOCUMENTO, TIPO, VALOR, HISTORICO, TOTAL_DEBITO, TOTAL_CREDITO,\n"
                                       "       AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA\n"
                                       "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO ORDER BY NUMERO_DOCUMENTO"));
    while (q.next()) {
        QStringList r;
        for (int c = 0; c < 10; ++c)
            r << (c == 2 || c == 4 || c == 5 ? data::decimalText(*data::centsOf(q.value(c))) : data::textOf(q.value(c)));
        rows << r.join(u'|');
    }
    // XFER -50 is a debit of 50 (DEB), +50 a credit (CRE); DEBIT keeps its
    // species; a positive CHECK is staged under CH (credit); the FITID stands
    // in for a missing document; the account comes from the registry.
    QCOMPARE(rows, (QStringList{
                       "77|D|20.00|TARIFA|60.00|50.00|1234|5|123456|7",
                       "F-4|C|30.00|CHEQUE|60.00|50.00|1234|5|123456|7",
                       "F1|D|50.00|TRANSF A|60.00|50.00|1234|5|123456|7",
                       "F2|C|50.00|TRANSF B|60.00|50.00|1234|5|123456|7",
                   }));
}

void TestImportPipeline::ofxAccountResolution_data()
{
    QTest::addColumn<qint64>("contaSelecionada");
    QTest::addColumn<QString>("bankId");
    QTest::addColumn<QString>("accountId");
    QTest::addColumn<QString>("staged"); // agencia|digito_agencia|conta|digito_conta

    QTest::addRow("number and digit (1)") << kContaBradesco << "237" << "123456-7" << "1234|5|123456|7";
    QTest::addRow("number without digit (2)") << kContaBradesco << "237" << "123456" << "1234|5|123456|7";
    QTest::addRow("agency/number (2)") << kContaBradesco << "237" << "1234/123456" << "1234|5|123456|7";
    QTest::addRow("agency, digits and account run together (3)")
        << kContaItau << "341" << "91200987654" << "912||98765|4";
    QTest::addRow("agency and account run together (4)") << kContaItau << "341" << "912987654" << "912||98765|4";
    QTest::addRow("agency, digit 0 and account run together (4)")
        << kContaItau << "341" << "9120987654" << "912||98765|4";
    QTest::addRow("no BANKID: the bank of the screen") << kContaBradesco << "" << "123456-7" << "1234|5|123456|7";
    QTest::addRow("unknown account: staged as split, no agency") << kContaBradesco << "237" << "555-1" << "||555|1";
}

void TestImportPipeline::ofxAccountResolution()
{
    QFETCH(qint64, contaSelecionada);
    QFETCH(QString, bankId);
    QFETCH(QString, accountId);
    QFETCH(QString, staged);

    ImportSession s = session(conn_, contaSelecionada, Layout::Ofx);
    QVERIFY(importBytes(s, QStringLiteral("conta.ofx"),
                        ofxFile(bankId, accountId,
                                {{QStringLiteral("DEBIT"), kDia1, QStringLiteral("-1.00"), QStringLiteral("F1"), {},
                                  QStringLiteral("TARIFA")}}))
                .ok());
    data::Cursor q(conn_, QStringLiteral("SELECT AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    QVERIFY(q.next());
    QCOMPARE((QStringList{data::textOf(q.value(0)), data::textOf(q.value(1)), data::textOf(q.value(2)),
                          data::textOf(q.value(3))}
                  .join(u'|')),
             staged);
}

void TestImportPipeline::inconsistencyListOrder()
{
    conn_.startTransaction();
    limpaStaging(conn_);
    for (const QString &t : {QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("E"), QStringLiteral("C"),
                             QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")})
        GravaInconsistencia(conn_, {QStringLiteral("erro ") + t, QStringLiteral("solução ") + t, t, {},
                                    QStringLiteral("1"), kDia1});
    DesfazTransacao(conn_);
    QList<InconsistenciaListada> expected{
        {QStringLiteral("erro A"), QStringLiteral("solução A"), QStringLiteral("Agência")},
        {QStringLiteral("erro B"), QStringLiteral("solução B"), QStringLiteral("Banco")},
        {QStringLiteral("erro C"), QStringLiteral("solução C"), QStringLiteral("Conta")},
        {QStringLiteral("erro E"), QStringLiteral("solução E"), QStringLiteral("Espécie de Movimento")},
        {QStringLiteral("erro H"), QStringLiteral("solução H"), QStringLiteral("Histórico")},
        {QStringLiteral("erro S"), QStringLiteral("solução S"), QStringLiteral("Saldo")},
    };
    QCOMPARE(listaInconsistencias(conn_), expected);
}

void TestImportPipeline::lineMarks_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QStringList>("logged"); // histories of log rows of the line's document and day
    QTest::addColumn<QString>("mark");

    QTest::addRow("mapped history, whatever the log") << "TARIFA BANCARIA" << QStringList{"TARIFA BANCARIA"} << "N";
    QTest::addRow("mapped by prefix") << "PAGTO COBRANCA 123" << QStringList{"X"} << "N";
    QTest::addRow("log carries the line's text") << "SERVICO XYZ" << QStringList{"", "SERVICO XYZ"} << "E";
    QTest::addRow("log carries another text") << "servico xyz" << QStringList{"SERVICO XYZ"} << "I";
    QTest::addRow("log without texts") << "SERVICO XYZ" << QStringList{"", ""} << "N";
    QTest::addRow("no log") << "SERVICO XYZ" << QStringList{} << "N";
}

void TestImportPipeline::lineMarks()
{
    QFETCH(QString, historico);
    QFETCH(QStringList, logged);
    QFETCH(QString, mark);

    conn_.startTransaction();
    limpaStaging(conn_);
    StagingLine line;
    line.banco = 237;
    line.conta = 123456;
    line.dataLancamento = kDia1;
    line.valor = 100;
    line.tipo = QStringLiteral("D");
    line.historico = historico;
    line.numeroDocumento = QStringLiteral("55");
    gravaStaging(conn_, {line}, {});
    QList<Inconsistencia> log;
    for (const QString &h : logged)
        log.append({QStringLiteral("e"), QStringLiteral("s"), QStringLiteral("E"), h, QStringLiteral("55"), kDia1});
    // A log row of another day never marks the line.
    log.append({QStringLiteral("e"), QStringLiteral("s"), QStringLiteral("E"), historico, QStringLiteral("55"), kDia2});
    gravaInconsistencias(conn_, log);

    ImportSession s = session(conn_, kContaBradesco, Layout::Febraban);
    const QList<LinhaExtrato> lines = s.movimento(kDia1);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(QString(lines.first().inconsistencia), mark);
    DesfazTransacao(conn_);
}

void TestImportPipeline::historyCorrection()
{
    ImportSession s = session(conn_, kContaBradesco, Layout::Febraban);
    QVERIFY(importBytes(s, QStringLiteral("correcao.ret"),
                        cnabFile(Cnab::Banco237, {linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                                  linha(kDia1, 250, 'D', QStringLiteral("TARIFA X"), QStringLiteral("0000000002")),
                                                  linha(kDia1, 300, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("3"))}))
                .ok());
    // "TARIFA X" is mapped by the prefix rule "TAR"; "SERVICO XYZ" is not.
    QVERIFY(s.temInconsistencias());
    QList<LinhaExtrato> lines = s.movimento(kDia1);
    QCOMPARE(lines.size(), 3);
    const auto marked = std::find_if(lines.cbegin(), lines.cend(), [](const LinhaExtrato &l) { return l.marcada(); });
    QVERIFY(marked != lines.cend());
    QCOMPARE(marked->historico, QStringLiteral("SERVICO XYZ"));
    QCOMPARE(std::count_if(lines.cbegin(), lines.cend(), [](const LinhaExtrato &l) { return l.marcada(); }), 1);

    // The correction is committed and re-checked; typed in lower case, it
    // is stored in upper case like the readers' texts.
    QCOMPARE(s.corrigeHistorico(*marked, QStringLiteral("pix recebido")).text, QString());
    QVERIFY(!s.temInconsistencias());
    lines = s.movimento(kDia1);
    QVERIFY(std::none_of(lines.cbegin(), lines.cend(), [](const LinhaExtrato &l) { return l.marcada(); }));
    QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                        [](const LinhaExtrato &l) { return l.historico == QStringLiteral("PIX RECEBIDO"); }));
    // Committed: leaving the review keeps it.
    s.abandona();
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO WHERE HISTORICO = 'PIX RECEBIDO'")), 1);

    // A line that is no longer there.
    LinhaExtrato gone = lines.first();
    gone.historico = QStringLiteral("NAO EXISTE");
    ImportSession again = session(conn_, kContaBradesco, Layout::Febraban);
    QCOMPARE(again.corrigeHistorico(gone, QStringLiteral("X")).text, messages::linhaNaoEncontrada());
}

void TestImportPipeline::textsStoredExactly_data()
{
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("documento"); // empty: stored as null

    QTest::addRow("quotes") << QStringLiteral("O'REILLY \"AGENCIA\" ''") << QStringLiteral("D'1");
    QTest::addRow("tab and newlines") << QStringLiteral("A\tB\nC\r\nD\rE") << QStringLiteral("1\t2");
    QTest::addRow("backslashes") << QStringLiteral("C:\\TEMP\\N \\N \\\\ \\t \\x41 \\.") << QStringLiteral("\\N");
    QTest::addRow("the end-of-data mark on a line of its own") << QStringLiteral("A\n\\.\nB") << QStringLiteral("\\.");
    QTest::addRow("non-ASCII") << QStringLiteral("AÇÃO É ÚNICA ñ € \u00A0 \U0001F600 \u0080") << QStringLiteral("Nº 5");
    QTest::addRow("null document") << QStringLiteral("TARIFA BANCARIA") << QString();
    QTest::addRow("blanks kept") << QStringLiteral("  TWO  BLANKS  ") << QStringLiteral(" 7 ");
}

// The staging rows and the log are written by COPY on PostgreSQL and by the
// engine's statement on SQLite: every character comes back as it went in,
// and an empty document is a null.
void TestImportPipeline::textsStoredExactly()
{
    QFETCH(QString, historico);
    QFETCH(QString, documento);

    conn_.startTransaction();
    limpaStaging(conn_);
    StagingLine line;
    line.banco = 237;
    line.conta = 123456;
    line.dataLancamento = kDia1;
    line.valor = -12345;
    line.tipo = QStringLiteral("D");
    line.historico = historico;
    if (!documento.isEmpty())
        line.numeroDocumento = documento;
    gravaStaging(conn_, {line}, {100, 200, 300});
    gravaInconsistencias(conn_, {{historico, historico + QStringLiteral(" (solução)"), QStringLiteral("H"), historico,
                                  documento, kDia1}});

    data::Cursor staged(conn_, QStringLiteral("SELECT HISTORICO, NUMERO_DOCUMENTO, VALOR, TOTAL_CREDITO, "
                                              "DATA_LANCAMENTO, DIGITO_AGENCIA FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    QVERIFY(staged.next());
    QCOMPARE(staged.value(0).toString(), historico);
    QCOMPARE(staged.value(1).isNull(), documento.isEmpty());
    QCOMPARE(staged.value(1).toString(), documento);
    QCOMPARE(staged.cents(2), std::optional<Cents>(-12345));
    QCOMPARE(staged.cents(3), std::optional<Cents>(300));
    QCOMPARE(staged.date(4), kDia1);
    QVERIFY(staged.value(5).isNull());
    QVERIFY(!staged.next());

    data::Cursor logged(conn_, QStringLiteral("SELECT ERRO, SOLUCAO, HISTORICO, NUMERO_DOCUMENTO, DATA_MOVIMENTO "
                                              "FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    QVERIFY(logged.next());
    QCOMPARE(logged.value(0).toString(), historico);
    QCOMPARE(logged.value(1).toString(), historico + QStringLiteral(" (solução)"));
    QCOMPARE(logged.value(2).toString(), historico);
    QCOMPARE(logged.value(3).isNull(), documento.isEmpty());
    QCOMPARE(logged.value(3).toString(), documento);
    QCOMPARE(logged.date(4), kDia1);
    QVERIFY(!logged.next());
    DesfazTransacao(conn_);
}

void TestImportPipeline::controlCharactersDropped_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("file");

    // PostgreSQL refuses NUL in a text where SQLite stores it: the readers
    // drop it, so both databases import the same lines.
    const QChar nul(0);
    QTest::addRow("CNAB-240 history")
        << Layout::Febraban
        << cnabFile(Cnab::Banco237, {linha(kDia1, 1000, 'D', QStringLiteral("TARIFA") + nul + QStringLiteral(" BANCARIA"),
                                           QStringLiteral("1"))});
    QTest::addRow("OFX memo and document")
        << Layout::Ofx
        << ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                   {{QStringLiteral("DEBIT"), kDia1, QStringLiteral("-10.00"), QStringLiteral("F1"),
                     QStringLiteral("1") + nul, QStringLiteral("TARIFA") + nul + QStringLiteral(" BANCARIA\x01")}});
}

void TestImportPipeline::controlCharactersDropped()
{
    QFETCH(Layout, layout);
    QFETCH(QByteArray, file);

    ImportSession s = session(conn_, kContaBradesco, layout);
    const ImportOutcome outcome = importBytes(s, QStringLiteral("controles"), file);
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                         "WHERE HISTORICO = 'TARIFA BANCARIA' AND NUMERO_DOCUMENTO = '1'")),
             1);
}

void TestImportPipeline::accentsInTxtHistory()
{
    // The TXT layout stages its history as written; the check compares it
    // upper-cased by the database, which folds accented letters on both
    // backends, so a mixed-case accented history finds its rule.
    LinhaTxt l;
    l.dia = kDia1;
    l.valor = 990;
    l.categoria = QStringLiteral("105");
    l.historico = QStringLiteral("Tarifa Serviço");
    l.documento = QStringLiteral("000321");
    LinhaTxt ascii = l;
    ascii.categoria = QStringLiteral("200");
    ascii.historico = QStringLiteral("Dep Dinheiro");
    ascii.documento = QStringLiteral("000322");

    ImportSession s = session(conn_, kContaItau, Layout::Txt);
    QVERIFY(importBytes(s, QStringLiteral("acentos.txt"), txtFile({l, ascii})).ok());
    QVERIFY(!s.temInconsistencias());
    s.abandona();
}

void TestImportPipeline::reviewDaysAndTotals()
{
    ImportSession s = session(conn_, kContaBradesco, Layout::Febraban);
    s.setPeriodo(Period{kDia2, kDia3});
    QVERIFY(importBytes(s, QStringLiteral("dias.ret"),
                        cnabFile(Cnab::Banco237, {linha(kDia1, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                                  linha(kDia3, 250, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2")),
                                                  linha(kDia2, 300, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("3")),
                                                  linha(kDia3, 1000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("4"))}))
                .ok());
    QCOMPARE(s.dias(), (QList<QDate>{kDia2, kDia3}));
    const TotaisExtrato t = s.totais();
    QCOMPARE(t.qtdeLancamento, 3);
    QCOMPARE(t.totalDebito, Cents(250));
    QCOMPARE(t.totalCredito, Cents(1300));
    QCOMPARE(s.movimento(kDia3).size(), 2);
    // The file's own totals stay those of the whole file.
    QCOMPARE(*data::centsOf(conn_.scalar(QStringLiteral("SELECT MAX(TOTAL_DEBITO) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"))),
             Cents(350));
    s.abandona();
}

QTEST_GUILESS_MAIN(TestImportPipeline)
#include "tst_importpipeline.moc"
