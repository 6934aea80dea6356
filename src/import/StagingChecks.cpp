#include "import/StagingChecks.h"

#include "platform/data/DisplayFormat.h"
#include "session/SessionRoutines.h"
#include "platform/data/SqlRows.h"
#include "statements/StatementRecords.h"

#include <QSet>

namespace importer {

namespace {

QStringList lines(const QString &text)
{
    return text.split(u'\n');
}

QString chosen(const QString &credit, const QString &debit)
{
    return QStringLiteral("CASE WHEN t.TIPO = 'C' THEN ") + credit + QStringLiteral(" ELSE ") +
           debit + QStringLiteral(" END");
}

// The grouping of the outer level, in the order of the result, so that one
// sort serves both. Rows without an account come last (nulls last, as the
// module's checks expect); the later terms only make ties come out the same
// on both backends. The raw columns behind the texts complete the grouping.
const char16_t kGroupOrder[] =
    uR"(CASE WHEN a.SEQUENCIAL_CONTA_CORRENTE IS NULL THEN 1 ELSE 0 END, a.SEQUENCIAL_CONTA_CORRENTE,
          x.DATA_LANCAMENTO, COALESCE(x.NUMERO_DOCUMENTO, ''), COALESCE(x.HISTORICO, ''), COALESCE(x.TIPO, ''),
          COALESCE(x.CODIGO_HISTORICO_BANCARIO, -1),
          x.BANCO, x.NUMERO_AGENCIA, x.DIGITO_AGENCIA, x.NUMERO_CONTA, x.DIGITO_CONTA, a.SEQUENCIAL_AGENCIA,
          x.NUMERO_DOCUMENTO, x.TIPO, x.HISTORICO, x.CODIGO_HISTORICO_BANCARIO, x.CODIGO_ESPECIE_MOVIMENTO,
          x.CODIGO_OBJETO_CUSTO, x.CODIGO_EMPENHO, x.TIPO_ESPECIE_MOVIMENTO, x.FLAG)";

} // namespace

namespace sql {

// A correspondence rule hc of the bank `bank` that is in use and matches the
// history `upper` (upper-cased): equal (kind 0) or beginning with the rule's
// text (kind 1). A rule without text never matches: the suite's data reads
// an empty text as null.
QString ruleMatches(const QString &bank, const QString &upper)
{
    return QStringLiteral("hc.CODIGO_BANCO = ") + bank +
           QStringLiteral("\n   AND (hc.ATUALIZA_EXTRATO IS NULL OR hc.ATUALIZA_EXTRATO = 1)\n"
                          "   AND hc.HISTORICO_CORRESPONDENTE IS NOT NULL AND hc.HISTORICO_CORRESPONDENTE <> ''\n"
                          "   AND ((hc.FORMA_BUSCA_HIST_BANCARIO = 0 AND ") +
           upper +
           QStringLiteral(" = hc.HISTORICO_CORRESPONDENTE)\n"
                          "     OR (hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
                          "         AND SUBSTR(") +
           upper +
           QStringLiteral(", 1, LENGTH(hc.HISTORICO_CORRESPONDENTE)) = hc.HISTORICO_CORRESPONDENTE))");
}

// Built in named steps, each computed once (MATERIALIZED on both backends):
// the agency and account of every agency/account pair the file names, and
// the rules matching every history it holds. Parts A and B and the outer
// grouping then join those instead of repeating the look-ups for every line;
// the result is the same row for row.
QStringList checkQuery()
{
    QString text;
    // Agency: bank, number and digit (null read as 0 on both sides). Account:
    // that agency, number and digit (null or blank read as "0").
    text += QStringLiteral(
        "WITH ACCOUNTS AS MATERIALIZED (\n"
        "SELECT k.*,\n"
        "       (SELECT MIN(c.SEQUENCIAL_CONTA_CORRENTE)\n"
        "          FROM ORVIK_FIN.CONTA_CORRENTE c\n"
        "         WHERE c.SEQUENCIAL_AGENCIA = k.SEQUENCIAL_AGENCIA\n"
        "           AND c.NUMERO_CONTA = k.CONTA\n"
        "           AND COALESCE(NULLIF(c.DIGITO, ''), '0') =\n"
        "               COALESCE(NULLIF(TRIM(k.DIGITO_CONTA), ''), '0')) SEQUENCIAL_CONTA_CORRENTE\n"
        "  FROM (SELECT d.*,\n"
        "               (SELECT MIN(a.SEQUENCIAL_AGENCIA)\n"
        "                  FROM ORVIK_FIN.AGENCIA a\n"
        "                 WHERE a.CODIGO_BANCO = d.BANCO\n"
        "                   AND a.CODIGO_AGENCIA = d.AGENCIA\n"
        "                   AND COALESCE(NULLIF(a.DIGITO, ''), '0') = COALESCE(d.DIGITO_AGENCIA, '0')) SEQUENCIAL_AGENCIA\n"
        "          FROM (SELECT DISTINCT BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA\n"
        "                  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) d) k),\n");
    // Every active rule of its bank that a history matches, with the bank
    // history and species of each side; a kind-1 match is shadowed when a
    // kind-0 rule of any bank equals the history.
    text += QStringLiteral(
        "HITS AS MATERIALIZED (\n"
        "SELECT h.BANCO, h.HISTORICO, hc.HISTORICO_CORRESPONDENTE, hc.FORMA_BUSCA_HIST_BANCARIO,\n"
        "       hbc.CODIGO_HISTORICO_BANCARIO C_HISTORICO, hbc.CODIGO_ESPECIE_MOVIMENTO C_ESPECIE,\n"
        "       hbc.CODIGO_OBJETO_CUSTO C_OBJETO_CUSTO, hbc.CODIGO_EMPENHO C_EMPENHO, ec.TIPO C_TIPO,\n"
        "       hbd.CODIGO_HISTORICO_BANCARIO D_HISTORICO, hbd.CODIGO_ESPECIE_MOVIMENTO D_ESPECIE,\n"
        "       hbd.CODIGO_OBJETO_CUSTO D_OBJETO_CUSTO, hbd.CODIGO_EMPENHO D_EMPENHO, ed.TIPO D_TIPO,\n"
        "       CASE WHEN hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
        "             AND EXISTS (SELECT 1\n"
        "                           FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO h0\n"
        "                          WHERE h0.FORMA_BUSCA_HIST_BANCARIO = 0\n"
        "                            AND h0.HISTORICO_CORRESPONDENTE = h.HISTORICO) THEN 1 ELSE 0 END SHADOWED\n"
        "  FROM (SELECT DISTINCT BANCO, UPPER(HISTORICO) HISTORICO\n"
        "          FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) h\n"
        "  JOIN ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
        "    ON ") +
            ruleMatches(QStringLiteral("h.BANCO"), QStringLiteral("h.HISTORICO")) +
            QStringLiteral(
                "\n"
                "  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO hbc\n"
                "    ON hbc.CODIGO_HISTORICO_BANCARIO = hc.CODIGO_HISTORICO_BANCARIO\n"
                "  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO hbd\n"
                "    ON hbd.CODIGO_HISTORICO_BANCARIO = hc.CODIGO_HISTORICO_BANCARIO_DEB\n"
                "  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ec\n"
                "    ON ec.CODIGO_ESPECIE_MOVIMENTO = hbc.CODIGO_ESPECIE_MOVIMENTO\n"
                "  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ed\n"
                "    ON ed.CODIGO_ESPECIE_MOVIMENTO = hbd.CODIGO_ESPECIE_MOVIMENTO),\n");
    // Part A: staged rows with a rule that is not shadowed; the side of the
    // row's type (credit for "C", debit otherwise) gives history and
    // species, and the row is kept when that species' type agrees with its
    // own or is missing.
    const QString especieTipo = chosen(QStringLiteral("m.C_TIPO"), QStringLiteral("m.D_TIPO"));
    const QString especieCodigo = chosen(QStringLiteral("m.C_ESPECIE"), QStringLiteral("m.D_ESPECIE"));
    text += QStringLiteral(
        "PARTS AS (\n"
        "SELECT t.BANCO, t.AGENCIA NUMERO_AGENCIA, t.DIGITO_AGENCIA, t.CONTA NUMERO_CONTA, t.DIGITO_CONTA,\n"
        "       t.DATA_LANCAMENTO, t.NUMERO_DOCUMENTO, t.VALOR, t.TIPO, UPPER(t.HISTORICO) HISTORICO,\n");
    text += QStringLiteral("       ") + chosen(QStringLiteral("m.C_HISTORICO"), QStringLiteral("m.D_HISTORICO")) +
            QStringLiteral(" CODIGO_HISTORICO_BANCARIO,\n");
    text += QStringLiteral("       ") + especieCodigo + QStringLiteral(" CODIGO_ESPECIE_MOVIMENTO,\n");
    text += QStringLiteral("       ") + chosen(QStringLiteral("m.C_OBJETO_CUSTO"), QStringLiteral("m.D_OBJETO_CUSTO")) +
            QStringLiteral(" CODIGO_OBJETO_CUSTO,\n");
    text += QStringLiteral("       ") + chosen(QStringLiteral("m.C_EMPENHO"), QStringLiteral("m.D_EMPENHO")) +
            QStringLiteral(" CODIGO_EMPENHO,\n");
    text += QStringLiteral("       ") + especieTipo + QStringLiteral(" TIPO_ESPECIE_MOVIMENTO,\n");
    text += QStringLiteral("       CASE WHEN m.HISTORICO = m.HISTORICO_CORRESPONDENTE AND ") + especieCodigo +
            QStringLiteral(
                " IS NOT NULL THEN 'S'\n"
                "            WHEN m.FORMA_BUSCA_HIST_BANCARIO = 1 THEN 'S'\n"
                "            ELSE 'N' END FLAG\n"
                "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t\n"
                "  JOIN HITS m ON m.BANCO = t.BANCO AND m.HISTORICO = UPPER(t.HISTORICO) AND m.SHADOWED = 0\n");
    text += QStringLiteral(" WHERE (t.TIPO = ") + especieTipo + QStringLiteral(" OR ") + especieTipo +
            QStringLiteral(" IS NULL)\n");
    // Part B: staged rows no active rule of their bank matches.
    text += QStringLiteral(
        "UNION ALL\n"
        "SELECT t.BANCO, t.AGENCIA, t.DIGITO_AGENCIA, t.CONTA, t.DIGITO_CONTA,\n"
        "       t.DATA_LANCAMENTO, t.NUMERO_DOCUMENTO, t.VALOR, t.TIPO, UPPER(t.HISTORICO),\n"
        "       CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(3)), CAST(NULL AS INTEGER),\n"
        "       CAST(NULL AS INTEGER), CAST(NULL AS VARCHAR(1)), 'S'\n"
        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t\n"
        " WHERE NOT EXISTS (SELECT 1 FROM HITS m\n"
        "                    WHERE m.BANCO = t.BANCO AND m.HISTORICO = UPPER(t.HISTORICO)))\n");
    // Outer level: rows equal in everything but the amount become one.
    text += QStringLiteral(
        "SELECT x.BANCO,\n"
        "       CASE WHEN x.DIGITO_AGENCIA IS NULL THEN CAST(x.NUMERO_AGENCIA AS VARCHAR(20))\n"
        "            ELSE COALESCE(CAST(x.NUMERO_AGENCIA AS VARCHAR(20)), '') || '-' || x.DIGITO_AGENCIA END AGENCIA,\n"
        "       CASE WHEN x.DIGITO_CONTA IS NULL THEN CAST(x.NUMERO_CONTA AS VARCHAR(20))\n"
        "            ELSE COALESCE(CAST(x.NUMERO_CONTA AS VARCHAR(20)), '') || '-' || x.DIGITO_CONTA END CONTA,\n"
        "       a.SEQUENCIAL_AGENCIA, a.SEQUENCIAL_CONTA_CORRENTE,\n"
        "       x.DATA_LANCAMENTO, x.NUMERO_DOCUMENTO, SUM(x.VALOR) VALOR, x.TIPO,\n"
        "       CASE x.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE x.TIPO END DESC_TIPO,\n"
        "       CASE WHEN x.FLAG = 'N' AND x.TIPO = 'C' THEN 'Histórico Bancário Crédito'\n"
        "            WHEN x.FLAG = 'N' AND x.TIPO = 'D' THEN 'Histórico Bancário Débito' END CONTADEBITOCREDITO,\n"
        "       x.HISTORICO, x.CODIGO_HISTORICO_BANCARIO, x.CODIGO_ESPECIE_MOVIMENTO,\n"
        "       x.TIPO_ESPECIE_MOVIMENTO,\n"
        "       CASE x.TIPO_ESPECIE_MOVIMENTO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito'\n"
        "            ELSE x.TIPO_ESPECIE_MOVIMENTO END DESC_TIPO_ESPECIE_MOVIMENTO,\n"
        "       x.CODIGO_OBJETO_CUSTO, x.CODIGO_EMPENHO\n"
        "  FROM PARTS x\n"
        // Every row has its pair (null-safe); the outer join keeps the lines
        // as the driving side.
        "  LEFT JOIN ACCOUNTS a\n"
        "    ON a.BANCO IS NOT DISTINCT FROM x.BANCO AND a.AGENCIA IS NOT DISTINCT FROM x.NUMERO_AGENCIA\n"
        "   AND a.DIGITO_AGENCIA IS NOT DISTINCT FROM x.DIGITO_AGENCIA\n"
        "   AND a.CONTA IS NOT DISTINCT FROM x.NUMERO_CONTA\n"
        "   AND a.DIGITO_CONTA IS NOT DISTINCT FROM x.DIGITO_CONTA\n"
        " GROUP BY ");
    text += QString::fromUtf16(kGroupOrder) + QStringLiteral("\n ORDER BY ") + QString::fromUtf16(kGroupOrder);
    return lines(text);
}

QStringList inconsistencias()
{
    return lines(QStringLiteral(
        "SELECT DISTINCT e.ERRO, e.SOLUCAO,\n"
        "       CASE e.TIPO WHEN 'B' THEN 'Banco' WHEN 'A' THEN 'Agência' WHEN 'C' THEN 'Conta'\n"
        "                   WHEN 'E' THEN 'Espécie de Movimento' WHEN 'H' THEN 'Histórico'\n"
        "                   WHEN 'S' THEN 'Saldo' END TIPO\n"
        "  FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
        " ORDER BY 3, 1, 2"));
}

QStringList dataInconsistencias()
{
    return lines(QStringLiteral(
        "SELECT d.DATA_LANCAMENTO DATA, ROW_NUMBER() OVER (ORDER BY d.DATA_LANCAMENTO) TABINDEX\n"
        "  FROM (SELECT DISTINCT DATA_LANCAMENTO FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) d\n"
        " ORDER BY d.DATA_LANCAMENTO"));
}

QStringList movimentoExtrato()
{
    // The rules are matched once per history of the day, not once per line:
    // a day of a long file holds tens of thousands of lines and few texts.
    QString text = QStringLiteral(
        "WITH MAPEADOS AS MATERIALIZED (\n"
        "SELECT h.BANCO, h.HISTORICO\n"
        "  FROM (SELECT DISTINCT BANCO, HISTORICO\n"
        "          FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO\n"
        "         WHERE DATA_LANCAMENTO = :DATA_MOVIMENTO) h\n"
        " WHERE EXISTS (SELECT 1\n"
        "                 FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
        "                WHERE ");
    text += ruleMatches(QStringLiteral("h.BANCO"), QStringLiteral("UPPER(h.HISTORICO)"));
    text += QStringLiteral(
        "))\n"
        "SELECT t.BANCO, t.CONTA, t.DIGITO_CONTA, t.DATA_LANCAMENTO, t.VALOR, t.TIPO,\n"
        "       CASE t.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE t.TIPO END DESC_TIPO,\n"
        "       t.HISTORICO, t.NUMERO_DOCUMENTO,\n"
        "       CASE WHEN (t.BANCO, t.HISTORICO) IN (SELECT BANCO, HISTORICO FROM MAPEADOS) THEN 'N'\n"
        "            WHEN EXISTS (SELECT 1\n"
        "                           FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
        "                          WHERE e.NUMERO_DOCUMENTO = t.NUMERO_DOCUMENTO\n"
        "                            AND e.DATA_MOVIMENTO = t.DATA_LANCAMENTO\n"
        "                            AND e.HISTORICO = t.HISTORICO) THEN 'E'\n"
        "            WHEN EXISTS (SELECT 1\n"
        "                           FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
        "                          WHERE e.NUMERO_DOCUMENTO = t.NUMERO_DOCUMENTO\n"
        "                            AND e.DATA_MOVIMENTO = t.DATA_LANCAMENTO\n"
        "                            AND e.HISTORICO IS NOT NULL) THEN 'I'\n"
        "            ELSE 'N' END INCONSISTENCIA\n"
        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t\n"

        " WHERE t.DATA_LANCAMENTO = :DATA_MOVIMENTO\n"
        " ORDER BY COALESCE(t.NUMERO_DOCUMENTO, ''), COALESCE(t.HISTORICO, ''), t.VALOR");
    return lines(text);
}

QStringList updMovimentoExtrato()
{
    // A line without document or history is found too (the comparison with
    // the value as read treats null as equal to null).
    return lines(QStringLiteral(
        "UPDATE ORVIK_FIN.TEMP_EXTRATO_BANCARIO\n"
        "   SET HISTORICO = :HISTORICO\n"
        " WHERE (NUMERO_DOCUMENTO = :OLD_NUMERO_DOCUMENTO\n"
        "        OR (NUMERO_DOCUMENTO IS NULL AND CAST(:OLD_NUMERO_DOCUMENTO AS VARCHAR(60)) IS NULL))\n"
        "   AND (HISTORICO = :OLD_HISTORICO\n"
        "        OR (HISTORICO IS NULL AND CAST(:OLD_HISTORICO AS VARCHAR(400)) IS NULL))\n"
        "   AND DATA_LANCAMENTO = :OLD_DATA_LANCAMENTO\n"
        "   AND CONTA = :OLD_CONTA\n"
        "   AND BANCO = :OLD_BANCO"));
}

QStringList total()
{
    return lines(QStringLiteral(
        "SELECT SUM(CASE WHEN TIPO = 'D' THEN VALOR ELSE 0 END) TOTAL_DEBITO,\n"
        "       SUM(CASE WHEN TIPO = 'C' THEN VALOR ELSE 0 END) TOTAL_CREDITO,\n"
        "       COUNT(*) QTDE_LANCAMENTO\n"
        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
}

} // namespace sql

CheckContext CheckContext::forReader(const ReaderProfile &profile, qint64 contaSelecionada)
{
    CheckContext c;
    c.contaSelecionada = contaSelecionada;
    c.requiredBank = profile.requiredBank;
    c.bankSolution = profile.bankSolution;
    c.suffixHistorico = profile.suffixHistorico;
    c.suffixEspecie = profile.suffixEspecie;
    c.refusesReconciledDays = profile.refusesReconciledDays;
    return c;
}

CheckContext CheckContext::forReview(const QString &codigoBanco, qint64 contaSelecionada)
{
    CheckContext c;
    c.contaSelecionada = contaSelecionada;
    c.suffixHistorico = QStringLiteral(" e Banco ") + codigoBanco + QStringLiteral(". ");
    c.suffixEspecie = c.suffixHistorico;
    c.refusesReconciledDays = true;
    return c;
}

namespace {

QString numberText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

QList<Inconsistencia> regrasDaLinha(const CheckedRow &row, const CheckContext &context)
{
    QList<Inconsistencia> found;
    auto log = [&](const QString &tipo, const QString &erro, const QString &solucao,
                   bool withHistorico) {
        found.append({erro, solucao, tipo, withHistorico ? row.historico : QString(),
                      row.numeroDocumento, row.dataLancamento});
    };

    // 1: the file's bank, for the two fixed-bank readers.
    if (context.requiredBank && row.banco != context.requiredBank)
        log(tipo::Banco, QStringLiteral("Arquivo Inválido! Código do Banco não Confere!"),
            context.bankSolution, false);
    // 2: the account of the file against the one chosen on screen.
    if (row.sequencialContaCorrente.value_or(0) != context.contaSelecionada)
        log(tipo::Conta,
            QStringLiteral("A Conta Corrente informada na tela é diferente da que está no arquivo (") +
                row.conta + QStringLiteral(")!"),
            QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. "), false);
    // 3
    if (!row.sequencialAgencia)
        log(tipo::Agencia, QStringLiteral("Agência não configurada no Sistema!"),
            QStringLiteral("Cadastrar a Agência ") + row.agencia +
                QStringLiteral(" no Cadastro de Agência. "),
            false);
    // 4
    if (!row.sequencialContaCorrente)
        log(tipo::Conta, QStringLiteral("Conta Corrente não configurada no Sistema!"),
            QStringLiteral("Cadastrar a Conta Corrente ") + row.conta +
                QStringLiteral(" no Cadastro de Conta Corrente. "),
            false);
    // 5
    if (!row.codigoHistoricoBancario)
        log(tipo::Historico, QStringLiteral("Histórico Bancário não configurado no Sistema!"),
            QStringLiteral("Cadastrar o Histórico Bancário Correspondente de ") + row.descTipo +
                QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário, para o histórico ") +
                row.historico + context.suffixHistorico,
            false);
    // 6: compared as text, so a missing species differs from any type.
    if (row.tipoLancamento != row.tipoEspecieMovimento)
        log(tipo::Especie, QStringLiteral("Espécie de Movimento Inválida!"),
            QStringLiteral("A Espécie de Movimento encontrada para o histórico ") + row.historico +
                QStringLiteral(" é ") + row.descTipo +
                QStringLiteral(". Esta não confere com a espécie ") + row.descTipoEspecieMovimento +
                QStringLiteral(" configurada no Sistema para o Histórico Correspondente ") +
                numberText(row.codigoHistoricoBancario) +
                QStringLiteral(". É necessário reconfigurar! "),
            true);
    // 7
    if (!row.contaDebitoCredito.isEmpty())
        log(tipo::Especie,
            QStringLiteral("Histórico Bancário de ") + row.descTipo +
                QStringLiteral(" não configurado no Sistema!"),
            QStringLiteral("Cadastrar o Histórico de ") + row.descTipo +
                QStringLiteral(" no Cadastro de Bancos na Guia Extrato Bancário para o campo ") +
                row.contaDebitoCredito + QStringLiteral(", para o histórico ") + row.historico +
                context.suffixEspecie,
            true);
    return found;
}

Inconsistencia extratoExistente(const CheckedRow &lastRow)
{
    return {QStringLiteral("Já Existe Extrato Bancário para essa Data e Conta!"),
            QStringLiteral("Excluir o Extrato existente para a data ") +
                data::formatDate(lastRow.dataLancamento) + QStringLiteral(" e Conta ") +
                lastRow.conta + u'.',
            tipo::Conta,
            QString(),
            lastRow.numeroDocumento,
            lastRow.dataLancamento};
}

QList<CheckedRow> leVerificacao(const data::Connection &conn)
{
    data::Cursor q(conn, sql::checkQuery());
    const int cBanco = q.column(QStringLiteral("BANCO"));
    const int cAgencia = q.column(QStringLiteral("AGENCIA"));
    const int cConta = q.column(QStringLiteral("CONTA"));
    const int cSeqAgencia = q.column(QStringLiteral("SEQUENCIAL_AGENCIA"));
    const int cSeqConta = q.column(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"));
    const int cData = q.column(QStringLiteral("DATA_LANCAMENTO"));
    const int cDocumento = q.column(QStringLiteral("NUMERO_DOCUMENTO"));
    const int cValor = q.column(QStringLiteral("VALOR"));
    const int cTipo = q.column(QStringLiteral("TIPO"));
    const int cDescTipo = q.column(QStringLiteral("DESC_TIPO"));
    const int cContaDC = q.column(QStringLiteral("CONTADEBITOCREDITO"));
    const int cHistorico = q.column(QStringLiteral("HISTORICO"));
    const int cCodHist = q.column(QStringLiteral("CODIGO_HISTORICO_BANCARIO"));
    const int cEspecie = q.column(QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"));
    const int cTipoEspecie = q.column(QStringLiteral("TIPO_ESPECIE_MOVIMENTO"));
    const int cDescEspecie = q.column(QStringLiteral("DESC_TIPO_ESPECIE_MOVIMENTO"));
    const int cObjeto = q.column(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    const int cEmpenho = q.column(QStringLiteral("CODIGO_EMPENHO"));

    QList<CheckedRow> rows;
    while (q.next()) {
        CheckedRow &r = rows.emplace_back();
        r.banco = q.integer(cBanco);
        r.agencia = q.text(cAgencia);
        r.conta = q.text(cConta);
        r.sequencialAgencia = q.integer(cSeqAgencia);
        r.sequencialContaCorrente = q.integer(cSeqConta);
        r.dataLancamento = q.date(cData);
        r.numeroDocumento = q.text(cDocumento);
        r.valor = q.cents(cValor).value_or(0);
        r.tipoLancamento = q.text(cTipo);
        r.descTipo = q.text(cDescTipo);
        r.contaDebitoCredito = q.text(cContaDC);
        r.historico = q.text(cHistorico);
        r.codigoHistoricoBancario = q.integer(cCodHist);
        r.codigoEspecieMovimento = q.text(cEspecie);
        r.tipoEspecieMovimento = q.text(cTipoEspecie);
        r.descTipoEspecieMovimento = q.text(cDescEspecie);
        r.codigoObjetoCusto = q.integer(cObjeto);
        r.codigoEmpenho = q.integer(cEmpenho);
    }
    return rows;
}

namespace {

const QStringList kLogColumns = {QStringLiteral("ERRO"),           QStringLiteral("SOLUCAO"),
                                 QStringLiteral("TIPO"),           QStringLiteral("HISTORICO"),
                                 QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("DATA_MOVIMENTO")};

// Where the rows of a staging table are written. On PostgreSQL the staging
// tables are views over tables shared by the sessions, whose session column
// defaults to the writing session; COPY writes to tables only.
QString tabelaDeGravacao(const data::Connection &conn, const QString &table)
{
    return conn.backend() == data::Backend::Postgres ? table + QStringLiteral("_DADOS") : table;
}

} // namespace

void gravaInconsistencias(const data::Connection &conn, const QList<Inconsistencia> &items)
{
    if (items.isEmpty())
        return;
    data::BulkInsert insert(conn, tabelaDeGravacao(conn, QStringLiteral("ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO")),
                            kLogColumns);
    data::DayText day(conn.backend());
    for (const Inconsistencia &item : items)
        insert.add({data::textValue(item.erro), data::textValue(item.solucao), data::textValue(item.tipo),
                    data::textValue(item.historico), data::textValue(item.numeroDocumento),
                    day(item.dataMovimento)});
    insert.flush();
}

void GravaInconsistencia(const data::Connection &conn, const Inconsistencia &item)
{
    gravaInconsistencias(conn, {item});
    commitAndContinue(conn);
}

bool diaConciliado(const data::Connection &conn, qint64 conta, QDate day)
{
    data::Cursor q(conn, statements::records::existingStatementSql(),
                 {{QStringLiteral("DATA_MOVIMENTO"), day}, {QStringLiteral("CONTA"), conta}});
    if (!q.next())
        return false;
    return q.value(q.column(QStringLiteral("SITUACAO"))).toString() ==
           statements::records::kSituacaoConciliado;
}

void VerificaDiaConciliado(const data::Connection &conn, qint64 conta, QDate day)
{
    if (diaConciliado(conn, conta, day))
        session::InsereClausulaIn(conn, kChaveDiasConciliados, data::formatDate(day));
}

DiasConciliadosResult DiasConciliados(const data::Connection &conn)
{
    DiasConciliadosResult result;
    data::Cursor q(conn,
                 QStringLiteral("SELECT DISTINCT CARACTER FROM ORVIK.CLAUSULA_IN\n"
                                " WHERE CHAVE = :CHAVE AND CARACTER IS NOT NULL\n"
                                " ORDER BY CARACTER"),
                 {{QStringLiteral("CHAVE"), kChaveDiasConciliados}});
    while (q.next())
        result.days.append(q.value(0).toString());
    result.found = !result.days.isEmpty();
    return result;
}

UltimaDataResult UltimaDataImportada(const data::Connection &conn)
{
    data::Cursor q(conn, QStringLiteral("SELECT COUNT(DISTINCT DATA_LANCAMENTO), MAX(DATA_LANCAMENTO)\n"
                                      "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    UltimaDataResult result;
    if (q.next()) {
        result.count = q.value(0).toInt();
        result.last = data::dateOf(q.value(1));
    }
    return result;
}

void DesfazTransacao(const data::Connection &conn)
{
    data::Connection session = conn; // a handle: the transaction is the session's
    if (session.inTransaction())
        session.rollback();
}

void commitAndContinue(const data::Connection &conn)
{
    data::Connection session = conn;
    if (!session.inTransaction())
        return; // every statement has committed on its own
    session.commit();
    session.startTransaction();
}

void limpaStaging(const data::Connection &conn)
{
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
}

void limpaInconsistencias(const data::Connection &conn)
{
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
}

void gravaStaging(const data::Connection &conn, const QList<StagingLine> &lines,
                  const FileTotals &totals)
{
    if (lines.isEmpty())
        return;
    // SQLite stores the amount as the nearest double either way, so it gets
    // the double; PostgreSQL gets the exact decimal text.
    const bool exactText = conn.backend() == data::Backend::Postgres;
    auto amount = [&](Cents cents) -> QVariant {
        if (exactText)
            return data::decimalText(cents);
        return static_cast<double>(cents) / 100.0;
    };
    const QVariant saldo = amount(totals.saldoInicial);
    const QVariant debito = amount(totals.totalDebito);
    const QVariant credito = amount(totals.totalCredito);
    data::BulkInsert insert(
        conn, tabelaDeGravacao(conn, QStringLiteral("ORVIK_FIN.TEMP_EXTRATO_BANCARIO")),
        {QStringLiteral("BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("DIGITO_AGENCIA"),
         QStringLiteral("CONTA"), QStringLiteral("DIGITO_CONTA"), QStringLiteral("DATA_LANCAMENTO"),
         QStringLiteral("VALOR"), QStringLiteral("TIPO"), QStringLiteral("HISTORICO"),
         QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("SALDO_INICIAL"),
         QStringLiteral("TOTAL_DEBITO"), QStringLiteral("TOTAL_CREDITO")});
    data::DayText day(conn.backend());
    for (const StagingLine &line : lines) {
        insert.add({QVariant(line.banco), data::intValue(line.agencia),
                    data::textValue(line.digitoAgencia), QVariant(line.conta),
                    data::textValue(line.digitoConta), day(line.dataLancamento),
                    amount(line.valor), data::textValue(line.tipo), data::textValue(line.historico),
                    data::textValue(line.numeroDocumento), saldo, debito, credito});
    }
    insert.flush();
}

std::optional<qint64> extratoDoDia(const data::Connection &conn, qint64 conta, QDate day)
{
    data::Cursor q(conn, statements::records::existingStatementIdSql(),
                 {{QStringLiteral("DATA_MOVIMENTO"), day}, {QStringLiteral("CONTA"), conta}});
    if (!q.next())
        return std::nullopt;
    return data::intOf(q.value(0));
}

QList<InconsistenciaListada> listaInconsistencias(const data::Connection &conn)
{
    QList<InconsistenciaListada> list;
    data::Cursor q(conn, sql::inconsistencias());
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

bool temInconsistencias(const data::Connection &conn)
{
    data::Cursor q(conn, QStringLiteral("SELECT 1 FROM DUAL\n"
                                      " WHERE EXISTS (SELECT 1 FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO)"));
    return q.next();
}

CheckRunResult executaVerificacao(const data::Connection &conn, const QList<CheckedRow> &rows,
                                  const CheckContext &context)
{
    CheckRunResult result;
    result.checkedRows = rows.size();
    if (!rows.isEmpty())
        result.contaImportacao = rows.first().sequencialContaCorrente.value_or(0);

    // Rules 1 to 7 row by row; rule 8 (the reconciled-day look-up) once per
    // day, which gives the register the same days.
    QList<Inconsistencia> log;
    QList<QDate> reconciled;
    QSet<QDate> daysSeen;
    for (const CheckedRow &row : rows) {
        log += regrasDaLinha(row, context);
        if (!daysSeen.contains(row.dataLancamento)) {
            daysSeen.insert(row.dataLancamento);
            if (diaConciliado(conn, result.contaImportacao, row.dataLancamento))
                reconciled.append(row.dataLancamento);
        }
    }

    // The register holds this run's days only: days left by an earlier
    // import of the session must not refuse this file.
    session::LimpaClausulaIn(conn, kChaveDiasConciliados);
    // One commit for the whole log, where each row used to commit on its own:
    // what is stored once the run is over is the same, and the log outlives a
    // rollback that follows.
    gravaInconsistencias(conn, log);
    result.logged = log.size();
    if (!log.isEmpty())
        commitAndContinue(conn);
    for (const QDate &day : reconciled)
        session::InsereClausulaIn(conn, kChaveDiasConciliados, data::formatDate(day));

    if (context.refusesReconciledDays) {
        const DiasConciliadosResult dias = DiasConciliados(conn);
        if (dias.found) {
            DesfazTransacao(conn);
            result.refusal = ImportOutcome::warning(messages::processoCancelado(dias.days));
            return result;
        }
    }

    // Rule 9: only the last day of the file.
    if (!rows.isEmpty()) {
        const UltimaDataResult ultima = UltimaDataImportada(conn);
        if (ultima.count > 0 && extratoDoDia(conn, result.contaImportacao, ultima.last)) {
            GravaInconsistencia(conn, extratoExistente(rows.last()));
            ++result.logged;
        }
    }
    return result;
}

} // namespace importer
