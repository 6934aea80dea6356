// The check's grouping against the check written as one statement, which
// resolves, groups and orders in the database: both must give the same
// rows, in the same order, on each backend, for lines that exercise every
// way a line is resolved (rules overlapping and shadowed, a species of the
// other type, nulls beside empty texts, unknown agencies and accounts, texts
// that sort differently by byte and by UTF-16 unit).

#include "import/StagingChecks.h"
#include "platform/data/SqlRows.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;

namespace {

// The grouping and order of the check as one statement over the same two
// look-ups the check reads.
QString oneStatementCheck()
{
    return QStringLiteral("WITH ACCOUNTS AS MATERIALIZED (\n") + sql::fileAccounts().join(u'\n') +
           QStringLiteral("),\nHITS AS MATERIALIZED (\n") + sql::fileRules().join(u'\n') + QStringLiteral("),\n") +
           QStringLiteral(R"(PARTS AS (
SELECT t.BANCO, t.AGENCIA NUMERO_AGENCIA, t.DIGITO_AGENCIA, t.CONTA NUMERO_CONTA, t.DIGITO_CONTA,
       t.DATA_LANCAMENTO, t.NUMERO_DOCUMENTO, t.VALOR, t.TIPO, UPPER(t.HISTORICO) HISTORICO,
       CASE WHEN t.TIPO = 'C' THEN m.C_HISTORICO ELSE m.D_HISTORICO END CODIGO_HISTORICO_BANCARIO,
       CASE WHEN t.TIPO = 'C' THEN m.C_ESPECIE ELSE m.D_ESPECIE END CODIGO_ESPECIE_MOVIMENTO,
       CASE WHEN t.TIPO = 'C' THEN m.C_OBJETO_CUSTO ELSE m.D_OBJETO_CUSTO END CODIGO_OBJETO_CUSTO,
       CASE WHEN t.TIPO = 'C' THEN m.C_EMPENHO ELSE m.D_EMPENHO END CODIGO_EMPENHO,
       CASE WHEN t.TIPO = 'C' THEN m.C_TIPO ELSE m.D_TIPO END TIPO_ESPECIE_MOVIMENTO,
       CASE WHEN m.HISTORICO = m.HISTORICO_CORRESPONDENTE AND CASE WHEN t.TIPO = 'C' THEN m.C_ESPECIE ELSE m.D_ESPECIE END IS NOT NULL THEN 'S'
            WHEN m.FORMA_BUSCA_HIST_BANCARIO = 1 THEN 'S'
            ELSE 'N' END FLAG
  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t
  JOIN HITS m ON m.BANCO = t.BANCO AND m.HISTORICO = UPPER(t.HISTORICO) AND m.SHADOWED = 0
 WHERE (t.TIPO = CASE WHEN t.TIPO = 'C' THEN m.C_TIPO ELSE m.D_TIPO END OR CASE WHEN t.TIPO = 'C' THEN m.C_TIPO ELSE m.D_TIPO END IS NULL)
UNION ALL
SELECT t.BANCO, t.AGENCIA, t.DIGITO_AGENCIA, t.CONTA, t.DIGITO_CONTA,
       t.DATA_LANCAMENTO, t.NUMERO_DOCUMENTO, t.VALOR, t.TIPO, UPPER(t.HISTORICO),
       CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(3)), CAST(NULL AS INTEGER),
       CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(1)), 'S'
  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t
 WHERE NOT EXISTS (SELECT 1 FROM HITS m
                    WHERE m.BANCO = t.BANCO AND m.HISTORICO = UPPER(t.HISTORICO)))
SELECT x.BANCO,
       CASE WHEN x.DIGITO_AGENCIA IS NULL THEN CAST(x.NUMERO_AGENCIA AS VARCHAR(20))
            ELSE COALESCE(CAST(x.NUMERO_AGENCIA AS VARCHAR(20)), '') || '-' || x.DIGITO_AGENCIA END AGENCIA,
       CASE WHEN x.DIGITO_CONTA IS NULL THEN CAST(x.NUMERO_CONTA AS VARCHAR(20))
            ELSE COALESCE(CAST(x.NUMERO_CONTA AS VARCHAR(20)), '') || '-' || x.DIGITO_CONTA END CONTA,
       a.SEQUENCIAL_AGENCIA, a.SEQUENCIAL_CONTA_CORRENTE,
       x.DATA_LANCAMENTO, x.NUMERO_DOCUMENTO, SUM(x.VALOR) VALOR, x.TIPO,
       CASE x.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE x.TIPO END DESC_TIPO,
       CASE WHEN x.FLAG = 'N' AND x.TIPO = 'C' THEN 'Histórico Bancário Crédito'
            WHEN x.FLAG = 'N' AND x.TIPO = 'D' THEN 'Histórico Bancário Débito' END CONTADEBITOCREDITO,
       x.HISTORICO, x.CODIGO_HISTORICO_BANCARIO, x.CODIGO_ESPECIE_MOVIMENTO,
       x.TIPO_ESPECIE_MOVIMENTO,
       CASE x.TIPO_ESPECIE_MOVIMENTO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito'
            ELSE x.TIPO_ESPECIE_MOVIMENTO END DESC_TIPO_ESPECIE_MOVIMENTO,
       x.CODIGO_OBJETO_CUSTO, x.CODIGO_EMPENHO
  FROM PARTS x
  LEFT JOIN ACCOUNTS a
    ON a.BANCO IS NOT DISTINCT FROM x.BANCO AND a.AGENCIA IS NOT DISTINCT FROM x.NUMERO_AGENCIA
   AND a.DIGITO_AGENCIA IS NOT DISTINCT FROM x.DIGITO_AGENCIA
   AND a.CONTA IS NOT DISTINCT FROM x.NUMERO_CONTA
   AND a.DIGITO_CONTA IS NOT DISTINCT FROM x.DIGITO_CONTA
 GROUP BY CASE WHEN a.SEQUENCIAL_CONTA_CORRENTE IS NULL THEN 1 ELSE 0 END, a.SEQUENCIAL_CONTA_CORRENTE,
          x.DATA_LANCAMENTO, COALESCE(x.NUMERO_DOCUMENTO, ''), COALESCE(x.HISTORICO, ''), COALESCE(x.TIPO, ''),
          COALESCE(x.CODIGO_HISTORICO_BANCARIO, -1),
          x.BANCO, x.NUMERO_AGENCIA, x.DIGITO_AGENCIA, x.NUMERO_CONTA, x.DIGITO_CONTA, a.SEQUENCIAL_AGENCIA,
          x.NUMERO_DOCUMENTO, x.TIPO, x.HISTORICO, x.CODIGO_HISTORICO_BANCARIO, x.CODIGO_ESPECIE_MOVIMENTO,
          x.CODIGO_OBJETO_CUSTO, x.CODIGO_EMPENHO, x.TIPO_ESPECIE_MOVIMENTO, x.FLAG
 ORDER BY CASE WHEN a.SEQUENCIAL_CONTA_CORRENTE IS NULL THEN 1 ELSE 0 END, a.SEQUENCIAL_CONTA_CORRENTE,
          x.DATA_LANCAMENTO, COALESCE(x.NUMERO_DOCUMENTO, ''), COALESCE(x.HISTORICO, ''), COALESCE(x.TIPO, ''),
          COALESCE(x.CODIGO_HISTORICO_BANCARIO, -1),
          x.BANCO, x.NUMERO_AGENCIA, x.DIGITO_AGENCIA, x.NUMERO_CONTA, x.DIGITO_CONTA, a.SEQUENCIAL_AGENCIA,
          x.NUMERO_DOCUMENTO, x.TIPO, x.HISTORICO, x.CODIGO_HISTORICO_BANCARIO, x.CODIGO_ESPECIE_MOVIMENTO,
          x.CODIGO_OBJETO_CUSTO, x.CODIGO_EMPENHO, x.TIPO_ESPECIE_MOVIMENTO, x.FLAG)");
}

QList<CheckedRow> readOneStatement(const data::Connection &conn)
{
    data::Cursor q(conn, oneStatementCheck());
    QList<CheckedRow> rows;
    while (q.next()) {
        CheckedRow &r = rows.emplace_back();
        r.banco = q.integer(q.column(QStringLiteral("BANCO")));
        r.agencia = q.text(q.column(QStringLiteral("AGENCIA")));
        r.conta = q.text(q.column(QStringLiteral("CONTA")));
        r.sequencialAgencia = q.integer(q.column(QStringLiteral("SEQUENCIAL_AGENCIA")));
        r.sequencialContaCorrente = q.integer(q.column(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")));
        r.dataLancamento = q.date(q.column(QStringLiteral("DATA_LANCAMENTO")));
        r.numeroDocumento = q.text(q.column(QStringLiteral("NUMERO_DOCUMENTO")));
        r.valor = q.cents(q.column(QStringLiteral("VALOR"))).value_or(0);
        r.tipoLancamento = q.text(q.column(QStringLiteral("TIPO")));
        r.descTipo = q.text(q.column(QStringLiteral("DESC_TIPO")));
        r.contaDebitoCredito = q.text(q.column(QStringLiteral("CONTADEBITOCREDITO")));
        r.historico = q.text(q.column(QStringLiteral("HISTORICO")));
        r.codigoHistoricoBancario = q.integer(q.column(QStringLiteral("CODIGO_HISTORICO_BANCARIO")));
        r.codigoEspecieMovimento = q.text(q.column(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO")));
        r.tipoEspecieMovimento = q.text(q.column(QStringLiteral("TIPO_ESPECIE_MOVIMENTO")));
        r.descTipoEspecieMovimento = q.text(q.column(QStringLiteral("DESC_TIPO_ESPECIE_MOVIMENTO")));
        r.codigoObjetoCusto = q.integer(q.column(QStringLiteral("CODIGO_OBJETO_CUSTO")));
        r.codigoEmpenho = q.integer(q.column(QStringLiteral("CODIGO_EMPENHO")));
    }
    return rows;
}

QString number(const std::optional<qint64> &n)
{
    return n ? QString::number(*n) : QStringLiteral("null");
}

// Every field of a checked row on one line, so a difference shows where.
QStringList described(const QList<CheckedRow> &rows)
{
    QStringList out;
    for (const CheckedRow &r : rows)
        out << QStringList{number(r.banco),
                           r.agencia,
                           r.conta,
                           number(r.sequencialAgencia),
                           number(r.sequencialContaCorrente),
                           r.dataLancamento.toString(Qt::ISODate),
                           r.numeroDocumento,
                           QString::number(r.valor),
                           r.tipoLancamento,
                           r.descTipo,
                           r.contaDebitoCredito,
                           r.historico,
                           number(r.codigoHistoricoBancario),
                           r.codigoEspecieMovimento,
                           r.tipoEspecieMovimento,
                           r.descTipoEspecieMovimento,
                           number(r.codigoObjetoCusto),
                           number(r.codigoEmpenho)}
                   .join(u'|');
    return out;
}

struct Staged
{
    QVariant banco, agencia, digitoAgencia, conta, digitoConta, day;
    double valor;
    QVariant tipo, historico, documento;
};

const QVariant kNullText = QVariant(QMetaType(QMetaType::QString));
const QVariant kNullInt = QVariant(QMetaType(QMetaType::LongLong));
const QVariant kNullDay = QVariant(QMetaType(QMetaType::QDate));
const QVariant kEmptyText = QVariant(QStringLiteral(""));

// Demo account 2: bank 237, agency 1234-5, account 123456-7.
Staged bradesco(QDate day, double valor, const QVariant &tipo, const QVariant &historico, const QVariant &documento)
{
    return {237, 1234, QStringLiteral("5"), 123456, QStringLiteral("7"), day, valor, tipo, historico, documento};
}

} // namespace

class TestCheckGrouping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameRowsAsOneStatement();

private:
    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
};

void TestCheckGrouping::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
    // Besides the demo rules of bank 237 ("TAR" begins-with, debit history
    // 1; "PIX RECEBIDO" equal, credit only; "DEP DINHEIRO" equal, credit
    // only): two begins-with rules that overlap "TAR", one leading to the
    // same history and one to another, one that an equal rule shadows, and
    // a rule whose species has the other type.
    conn_.execute(QStringLiteral(
        "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
        " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO,\n"
        "  ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB) VALUES\n"
        " (910, 237, 'TARIFA X', 1, 1, NULL, 1),\n"
        " (911, 237, 'TARIFA D', 1, 1, NULL, 7),\n"
        " (912, 237, 'TARIFA BANC', 1, 1, NULL, 9),\n"
        " (913, 237, 'TROCADA', 0, 1, 2, 2)"));
}

void TestCheckGrouping::sameRowsAsOneStatement()
{
    const QDate d1(2023, 3, 1);
    const QDate d2(2023, 3, 2);
    const QString d = QStringLiteral("D");
    const QString c = QStringLiteral("C");
    QList<Staged> lines{
        bradesco(d2, 10.00, d, QStringLiteral("TARIFA BANCARIA"), QStringLiteral("001")),
        // Equal in upper case: one row with the amounts summed.
        bradesco(d2, 5.50, d, QStringLiteral("tarifa bancaria"), QStringLiteral("001")),
        // Two rules leading to two histories: two rows.
        bradesco(d1, 3.00, d, QStringLiteral("TARIFA DOC"), QStringLiteral("002")),
        // Two rules leading to the same history: one row, counted twice.
        bradesco(d1, 4.00, d, QStringLiteral("TARIFA XYZ"), QStringLiteral("003")),
        // A credit-only rule on a debit: the debit history left to fill in.
        bradesco(d1, 2.00, d, QStringLiteral("PIX RECEBIDO"), QStringLiteral("004")),
        bradesco(d1, 1.00, d, QStringLiteral("DEP DINHEIRO"), QStringLiteral("005")),
        // No document beside an empty one.
        bradesco(d2, 7.00, c, QStringLiteral("PIX RECEBIDO"), kNullText),
        bradesco(d2, 7.25, c, QStringLiteral("PIX RECEBIDO"), kEmptyText),
        // Texts whose order by code point differs from their order by
        // UTF-16 unit, and letters beside digits and accents.
        bradesco(d2, 1.00, c, QStringLiteral("DEP DINHEIRO"), QStringLiteral("É1")),
        bradesco(d2, 1.00, c, QStringLiteral("DEP DINHEIRO"), QStringLiteral("Z1")),
        bradesco(d2, 1.00, c, QStringLiteral("DEP DINHEIRO"), QStringLiteral("a1")),
        bradesco(d2, 1.00, c, QStringLiteral("DEP DINHEIRO"), QString::fromUtf8("\xF0\x9D\x84\x9E")),
        bradesco(d2, 1.00, c, QStringLiteral("DEP DINHEIRO"), QString(QChar(0xFFFD))),
        // A species of the other type, also for a line without a type:
        // neither line is checked.
        bradesco(d1, 1.00, d, QStringLiteral("TROCADA"), QStringLiteral("006")),
        bradesco(d1, 1.00, kNullText, QStringLiteral("TROCADA"), QStringLiteral("007")),
        // No rule: as read, also without a type, a history, or with an empty one.
        bradesco(d1, 1.00, kNullText, QStringLiteral("SERVICO"), QStringLiteral("008")),
        bradesco(d1, 1.00, d, kNullText, QStringLiteral("009")),
        bradesco(d1, 1.00, d, kEmptyText, QStringLiteral("010")),
        // No day.
        bradesco(kNullDay.toDate(), 1.00, d, QStringLiteral("TARIFA BANCARIA"), QStringLiteral("011")),
        // Accounts and agencies the suite does not know, twice the same.
        {237, 1234, QStringLiteral("5"), 999999, QStringLiteral("0"), d1, 2.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("012")},
        {237, 1234, QStringLiteral("5"), 999999, QStringLiteral("0"), d1, 3.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("012")},
        {237, 1234, kNullText, 123456, QStringLiteral("7"), d1, 1.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("013")},
        {237, 1234, kEmptyText, 123456, QStringLiteral("7"), d1, 1.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("013")},
        {237, 1234, QStringLiteral("5"), 123456, QStringLiteral(" "), d1, 1.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("014")},
        {kNullInt, kNullInt, kNullText, kNullInt, kNullText, d1, 1.00, d, QStringLiteral("TARIFA BANCARIA"),
         QStringLiteral("015")},
        // Demo account 1 (bank 1): a begins-with rule with a debit history
        // without species.
        {1, 3064, QStringLiteral("3"), 45678, QStringLiteral("9"), d1, 9.00, d, QStringLiteral("TED ENVIADA"),
         QStringLiteral("016")},
    };

    DesfazTransacao(conn_);
    conn_.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    for (const Staged &s : lines)
        conn_.execute(
            QStringLiteral("INSERT INTO ORVIK_FIN.TEMP_EXTRATO_BANCARIO\n"
                           " (BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, DATA_LANCAMENTO, VALOR,\n"
                           "  TIPO, HISTORICO, NUMERO_DOCUMENTO)\n"
                           "VALUES (:BANCO, :AGENCIA, :DA, :CONTA, :DC, :DIA, :VALOR, :TIPO, :HISTORICO, :DOC)"),
            {{QStringLiteral("BANCO"), s.banco},
             {QStringLiteral("AGENCIA"), s.agencia},
             {QStringLiteral("DA"), s.digitoAgencia},
             {QStringLiteral("CONTA"), s.conta},
             {QStringLiteral("DC"), s.digitoConta},
             {QStringLiteral("DIA"), s.day.toDate().isValid() ? s.day : kNullDay},
             {QStringLiteral("VALOR"), s.valor},
             {QStringLiteral("TIPO"), s.tipo},
             {QStringLiteral("HISTORICO"), s.historico},
             {QStringLiteral("DOC"), s.documento}});

    const QStringList expected = described(readOneStatement(conn_));
    const QStringList checked = described(readCheckedRows(conn_));
    QCOMPARE(checked, expected);
    // The cases above are all there: lines summed, doubled, split, dropped.
    QCOMPARE(expected.size(), lines.size() - 1 /* summed */ + 1 /* split */ - 2 /* dropped */ - 1 /* same account */);
    DesfazTransacao(conn_);
    conn_.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
}

QTEST_GUILESS_MAIN(TestCheckGrouping)
#include "tst_checkgrouping.moc"
