/*
 * Holds the SQL text and column types of the bank statement headers and items, and turns situation
 * and origin codes into display texts. Each function returns new lines built by data::sqlLines;
 * callers bind the named parameters and run them. The list and item queries expose quoted
 * upper-case aliases, matched by FieldDef lists of their types. The header and item UpdateSql sets
 * find rows by :OLD_ names, the values as read. lockAccountStatements is the only function here
 * that uses a connection, and it issues a statement only on PostgreSQL.
 */
#include "statements/StatementRecords.h"

#include "platform/data/SqlParams.h"

#include <QCoreApplication>

namespace statements::records {

using data::FieldDef;
using data::FieldType;

namespace {

// "EB" (statement) as a number: the first key of the account locks.
constexpr int kAccountLockClass = 0x4542;

} // namespace

// The match is exact and case-sensitive: "a", " A" or a null string give the empty result. The
// texts equal those of the CASE in statementListSql.
QString situationDescription(const QString &situacao)
{
    if (situacao == kSituationOpen)
        return QStringLiteral("Aberto");
    if (situacao == kSituationDivergent)
        return QStringLiteral("Divergente");
    if (situacao == kSituationReconciled)
        return QStringLiteral("Conciliado");
    return {};
}

// isNull rather than isEmpty: a null QString, as from a NULL column, counts as manual, while an
// empty non-null string matches nothing and gives the empty result.
QString originDescription(const QString &origem)
{
    if (origem.isNull() || origem == kOriginManual)
        return QStringLiteral("Manual");
    if (origem == kOriginAutomatic)
        return QStringLiteral("Automático");
    return {};
}

QString shownDescription(const QString &descricao)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; they stay Portuguese in the array and
    // are translated in the loop below under the same context.
    static const char *const known[] = {
        QT_TRANSLATE_NOOP("statements::records", "Aberto"),     QT_TRANSLATE_NOOP("statements::records", "Divergente"),
        QT_TRANSLATE_NOOP("statements::records", "Conciliado"), QT_TRANSLATE_NOOP("statements::records", "Manual"),
        QT_TRANSLATE_NOOP("statements::records", "Automático"),
    };
    // A linear, exact comparison against the five texts. A description with a trailing space or in
    // other case is not recognised.
    for (const char *text : known) {
        if (descricao == QString::fromUtf8(text))
            return QCoreApplication::translate("statements::records", text);
    }
    // Any other text, including the empty result of the two functions above, comes back unchanged.
    return descricao;
}

// Three levels: the inner one gives a row per statement and species type
// (items and species as outer joins, so statements without items and items
// without a known species still count), the middle one adds the rows of a
// statement up, the outer one is what a title click or a filter extends.
QStringList statementListSql()
{
    // The debit and credit split comes from grouping the inner level by ES.TIPO. For example, 3
    // debit items of 100 each and 2 credit items of 50 each give inner rows (3, 300, 0) and (2, 0,
    // 100). The middle level sums these to LANCAMENTO 5, VALOR_DEBITO 300 and VALOR_CREDITO 100.
    // Items with an unknown species (TIPO null) or another type count in LANCAMENTO but add to
    // neither sum.
    return data::sqlLines({
        u"SELECT *",
        u"  FROM (SELECT X.ID_EXTRATO_BANCARIO \"ID_EXTRATO_BANCARIO\",",
        u"               X.SEQUENCIAL_CONTA_CORRENTE \"SEQUENCIAL_CONTA_CORRENTE\",",
        u"               X.DATA_CRIACAO \"DATA_CRIACAO\",",
        u"               X.USUARIO_CRIACAO \"USUARIO_CRIACAO\",",
        u"               X.DATA_MOVIMENTO \"DATA_MOVIMENTO\",",
        u"               X.SITUACAO \"SITUACAO\",",
        u"               X.ORIGEM \"ORIGEM\",",
        u"               X.DATA_CONCILIACAO \"DATA_CONCILIACAO\",",
        u"               X.USUARIO_CONCILIACAO \"USUARIO_CONCILIACAO\",",
        u"               X.DESCRICAO_SITUACAO \"DESCRICAO_SITUACAO\",",
        u"               SUM(X.LANCAMENTO) \"LANCAMENTO\",",
        u"               SUM(X.VALOR_DEBITO) \"VALOR_DEBITO\",",
        u"               SUM(X.VALOR_CREDITO) \"VALOR_CREDITO\",",
        u"               X.CODIGO_BANCO \"CODIGO_BANCO\",",
        u"               X.NOME_BANCO \"NOME_BANCO\",",
        u"               X.CODIGO_AGENCIA \"CODIGO_AGENCIA\",",
        u"               X.NOME_AGENCIA \"NOME_AGENCIA\",",
        u"               X.NUMERO_CONTA \"NUMERO_CONTA\",",
        u"               X.DIGITO \"DIGITO\",",
        u"               X.NOME_CONTA \"NOME_CONTA\",",
        u"               CASE COALESCE(X.ORIGEM, 'M') WHEN 'M' THEN 'Manual' WHEN 'A' THEN 'Automático' END "
        u"\"DESC_ORIGEM\"",
        u"          FROM (SELECT EX.ID_EXTRATO_BANCARIO, EX.SEQUENCIAL_CONTA_CORRENTE, EX.DATA_CRIACAO,",
        u"                       EX.USUARIO_CRIACAO, EX.DATA_MOVIMENTO, EX.SITUACAO, EX.ORIGEM,",
        u"                       EX.DATA_CONCILIACAO, EX.USUARIO_CONCILIACAO,",
        u"                       CASE EX.SITUACAO WHEN 'A' THEN 'Aberto' WHEN 'D' THEN 'Divergente'",
        u"                                        WHEN 'C' THEN 'Conciliado' END DESCRICAO_SITUACAO,",
        u"                       COUNT(DISTINCT IT.ID_EXTRATO_BANCARIO_ITEM) LANCAMENTO,",
        u"                       CASE ES.TIPO WHEN 'D' THEN SUM(IT.VALOR) ELSE 0 END VALOR_DEBITO,",
        u"                       CASE ES.TIPO WHEN 'C' THEN SUM(IT.VALOR) ELSE 0 END VALOR_CREDITO,",
        u"                       BA.CODIGO_BANCO, BA.NOME NOME_BANCO, AG.CODIGO_AGENCIA, AG.NOME NOME_AGENCIA,",
        u"                       CC.NUMERO_CONTA, CC.DIGITO, CC.NOME NOME_CONTA",
        u"                  FROM ORVIK_FIN.EXTRATO_BANCARIO EX",
        u"                  JOIN ORVIK_FIN.CONTA_CORRENTE CC ON CC.SEQUENCIAL_CONTA_CORRENTE = "
        u"EX.SEQUENCIAL_CONTA_CORRENTE",
        u"                  JOIN ORVIK_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA",
        u"                  JOIN ORVIK_FIN.BANCO BA ON BA.CODIGO_BANCO = AG.CODIGO_BANCO",
        u"                  LEFT JOIN ORVIK_FIN.EXTRATO_BANCARIO_ITEM IT ON IT.ID_EXTRATO_BANCARIO = "
        u"EX.ID_EXTRATO_BANCARIO",
        u"                  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ES ON ES.CODIGO_ESPECIE_MOVIMENTO = "
        u"IT.CODIGO_ESPECIE_MOVIMENTO",
        u"                 WHERE EX.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        u"                   AND EX.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE",
        u"                 GROUP BY EX.ID_EXTRATO_BANCARIO, EX.SEQUENCIAL_CONTA_CORRENTE, EX.DATA_CRIACAO,",
        u"                          EX.USUARIO_CRIACAO, EX.DATA_MOVIMENTO, EX.SITUACAO, EX.ORIGEM,",
        u"                          EX.DATA_CONCILIACAO, EX.USUARIO_CONCILIACAO, ES.TIPO,",
        u"                          BA.CODIGO_BANCO, BA.NOME, AG.CODIGO_AGENCIA, AG.NOME,",
        u"                          CC.NUMERO_CONTA, CC.DIGITO, CC.NOME) X",
        u"         GROUP BY X.ID_EXTRATO_BANCARIO, X.SEQUENCIAL_CONTA_CORRENTE, X.DATA_CRIACAO,",
        u"                  X.USUARIO_CRIACAO, X.DATA_MOVIMENTO, X.SITUACAO, X.ORIGEM,",
        u"                  X.DATA_CONCILIACAO, X.USUARIO_CONCILIACAO, X.DESCRICAO_SITUACAO,",
        u"                  X.CODIGO_BANCO, X.NOME_BANCO, X.CODIGO_AGENCIA, X.NOME_AGENCIA,",
        u"                  X.NUMERO_CONTA, X.DIGITO, X.NOME_CONTA",
        u"         ORDER BY X.DATA_MOVIMENTO) EXTRATOS",
    });
}

// One entry per alias of statementListSql, under the same names. The count is Integer, the two
// sums Float, and the texts computed by CASE are String.
QList<FieldDef> statementListFields()
{
    return {
        {QStringLiteral("ID_EXTRATO_BANCARIO"), FieldType::Integer},
        {QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), FieldType::Integer},
        {QStringLiteral("DATA_CRIACAO"), FieldType::DateTime},
        {QStringLiteral("USUARIO_CRIACAO"), FieldType::String},
        {QStringLiteral("DATA_MOVIMENTO"), FieldType::Date},
        {QStringLiteral("SITUACAO"), FieldType::String},
        {QStringLiteral("ORIGEM"), FieldType::String},
        {QStringLiteral("DATA_CONCILIACAO"), FieldType::DateTime},
        {QStringLiteral("USUARIO_CONCILIACAO"), FieldType::String},
        {QStringLiteral("DESCRICAO_SITUACAO"), FieldType::String},
        {QStringLiteral("LANCAMENTO"), FieldType::Integer},
        {QStringLiteral("VALOR_DEBITO"), FieldType::Float},
        {QStringLiteral("VALOR_CREDITO"), FieldType::Float},
        {QStringLiteral("CODIGO_BANCO"), FieldType::Integer},
        {QStringLiteral("NOME_BANCO"), FieldType::String},
        {QStringLiteral("CODIGO_AGENCIA"), FieldType::Integer},
        {QStringLiteral("NOME_AGENCIA"), FieldType::String},
        {QStringLiteral("NUMERO_CONTA"), FieldType::Integer},
        {QStringLiteral("DIGITO"), FieldType::String},
        {QStringLiteral("NOME_CONTA"), FieldType::String},
        {QStringLiteral("DESC_ORIGEM"), FieldType::String},
    };
}

// The insert omits DATA_CRIACAO and USUARIO_CRIACAO, and no statement here writes them.
data::UpdateSql headerUpdateSql()
{
    data::UpdateSql sql;
    sql.insertSql = data::sqlLines({
        u"INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO",
        u"  (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM,",
        u"   DATA_CONCILIACAO, USUARIO_CONCILIACAO)",
        u"VALUES",
        u"  (:ID_EXTRATO_BANCARIO, :SEQUENCIAL_CONTA_CORRENTE, TRUNC(:DATA_MOVIMENTO), :SITUACAO, :ORIGEM,",
        u"   :DATA_CONCILIACAO, :USUARIO_CONCILIACAO)",
    });
    // All five columns are set from the bound values on every modify, so each must carry the row's
    // current value when it is not meant to change. The id itself is never rewritten.
    sql.modifySql = data::sqlLines({
        u"UPDATE ORVIK_FIN.EXTRATO_BANCARIO",
        u"   SET SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE,",
        u"       SITUACAO = :SITUACAO,",
        u"       ORIGEM = :ORIGEM,",
        u"       DATA_CONCILIACAO = :DATA_CONCILIACAO,",
        u"       USUARIO_CONCILIACAO = :USUARIO_CONCILIACAO",
        u" WHERE ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
    });
    sql.deleteSql = data::sqlLines({
        u"DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO",
        u" WHERE ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
    });
    return sql;
}

// The two literals 'A' are kSituationOpen and kOriginAutomatic. The reconciliation columns are not
// written.
QStringList importHeaderInsertSql()
{
    return data::sqlLines({
        u"INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO",
        u"  (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)",
        u"VALUES",
        u"  (:ID_EXTRATO_BANCARIO, :SEQUENCIAL_CONTA_CORRENTE, TRUNC(:DATA_MOVIMENTO), 'A', 'A')",
    });
}

// Updates a row found by id, so it must follow importHeaderInsertSql for the same
// :ID_EXTRATO_BANCARIO; with no such row it changes nothing.
QStringList importFileUpdateSql()
{
    return data::sqlLines({
        u"UPDATE ORVIK_FIN.EXTRATO_BANCARIO ",
        u"   SET ARQUIVO_IMPORTADO  = :ARQUIVO_IMPORTADO",
        u" WHERE ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO",
    });
}

// DATA_MOVIMENTO is compared by equality. This finds headers only because the inserts store the
// day through TRUNC, so a bound value carrying a time of day matches no row.
QStringList existingStatementSql()
{
    return data::sqlLines({
        u"SELECT E.*",
        u"  FROM ORVIK_FIN.EXTRATO_BANCARIO E",
        u" WHERE E.DATA_MOVIMENTO = :DATA_MOVIMENTO",
        u"   AND E.SEQUENCIAL_CONTA_CORRENTE = :CONTA",
    });
}

// Same filter as existingStatementSql, with :CONTA as the account's SEQUENCIAL_CONTA_CORRENTE;
// only the selected columns differ.
QStringList existingStatementIdSql()
{
    return data::sqlLines({
        u"SELECT e.id_extrato_bancario",
        u"  FROM ORVIK_FIN.EXTRATO_BANCARIO e",
        u" WHERE e.DATA_MOVIMENTO = :DATA_MOVIMENTO",
        u"   AND e.SEQUENCIAL_CONTA_CORRENTE = :CONTA",
    });
}

// Must run in the creating transaction before existingStatementSql or existingStatementIdSql. A
// check made before the lock could see no statement while another session is about to commit one.
void lockAccountStatements(const data::Connection &conn, qint64 conta)
{
    // On other backends this returns without issuing anything. The two-key form takes int4 keys:
    // the class goes into the text as 17730 (0x4542), and :CONTA, a qint64, is cast, so a value
    // outside the int4 range raises an error.
    if (conn.backend() != data::Backend::Postgres)
        return;
    // The first key sets the statement commits apart from other advisory
    // locks (two-key locks never meet one-key locks).
    conn.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1, CAST(:CONTA AS INTEGER))").arg(kAccountLockClass),
                 {{QStringLiteral("CONTA"), conta}});
}

// The species is an inner join, so an item whose species code has no row is left out of the
// report. History, cost object and commitment are outer joins whose descriptions come back null
// when missing. The parameter is lower case, unlike the other statements here.
QStringList reportItemsSql()
{
    return data::sqlLines({
        u"SELECT I.ID_EXTRATO_BANCARIO_ITEM \"ID_EXTRATO_BANCARIO_ITEM\",",
        u"       I.ID_EXTRATO_BANCARIO \"ID_EXTRATO_BANCARIO\",",
        u"       I.CODIGO_HISTORICO_BANCARIO \"CODIGO_HISTORICO_BANCARIO\",",
        u"       H.DESCRICAO \"DESCRICAO_HIST_BANCARIO\",",
        u"       I.DOCUMENTO \"DOCUMENTO\",",
        u"       I.VALOR \"VALOR\",",
        u"       I.ID_MOVIMENTO_GERADO \"ID_MOVIMENTO_GERADO\",",
        u"       I.CODIGO_ESPECIE_MOVIMENTO \"CODIGO_ESPECIE_MOVIMENTO\",",
        u"       I.CODIGO_OBJETO_CUSTO \"CODIGO_OBJETO_CUSTO\",",
        u"       O.DESCRICAO \"DESCRICAO_OBJETOCUSTO\",",
        u"       I.CODIGO_EMPENHO \"CODIGO_EMPENHO\",",
        u"       E.DESCRICAO \"DESCRICAO_EMPENHO\",",
        u"       ES.COMPENSACAO \"COMPENSACAO\"",
        u"  FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I",
        u"  JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ES ON ES.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO",
        u"  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = I.CODIGO_HISTORICO_BANCARIO",
        u"  LEFT JOIN ORVIK_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = I.CODIGO_OBJETO_CUSTO",
        u"  LEFT JOIN ORVIK_GER.EMPENHO E ON E.CODIGO_EMPENHO = I.CODIGO_EMPENHO",
        u" WHERE I.ID_EXTRATO_BANCARIO = :id_extrato_bancario",
        u" ORDER BY I.ID_EXTRATO_BANCARIO, I.ID_EXTRATO_BANCARIO_ITEM",
    });
}

// One entry per alias of reportItemsSql; the species code is typed String, as in itemsFields.
QList<FieldDef> reportItemsFields()
{
    return {
        {QStringLiteral("ID_EXTRATO_BANCARIO_ITEM"), FieldType::Integer},
        {QStringLiteral("ID_EXTRATO_BANCARIO"), FieldType::Integer},
        {QStringLiteral("CODIGO_HISTORICO_BANCARIO"), FieldType::Integer},
        {QStringLiteral("DESCRICAO_HIST_BANCARIO"), FieldType::String},
        {QStringLiteral("DOCUMENTO"), FieldType::String},
        {QStringLiteral("VALOR"), FieldType::Float},
        {QStringLiteral("ID_MOVIMENTO_GERADO"), FieldType::Integer},
        {QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), FieldType::String},
        {QStringLiteral("CODIGO_OBJETO_CUSTO"), FieldType::Integer},
        {QStringLiteral("DESCRICAO_OBJETOCUSTO"), FieldType::String},
        {QStringLiteral("CODIGO_EMPENHO"), FieldType::Integer},
        {QStringLiteral("DESCRICAO_EMPENHO"), FieldType::String},
        {QStringLiteral("COMPENSACAO"), FieldType::Integer},
    };
}

// History and species are both inner joins, so an item without a known history or species does not
// appear in the window. A null ORIGEM reads as 'M' here, so the grid never holds a null origin.
QStringList itemsSql()
{
    return data::sqlLines({
        u"SELECT I.ID_EXTRATO_BANCARIO_ITEM \"ID_EXTRATO_BANCARIO_ITEM\",",
        u"       I.ID_EXTRATO_BANCARIO \"ID_EXTRATO_BANCARIO\",",
        u"       I.CODIGO_HISTORICO_BANCARIO \"CODIGO_HISTORICO_BANCARIO\",",
        u"       I.DOCUMENTO \"DOCUMENTO\",",
        u"       I.VALOR \"VALOR\",",
        u"       I.ID_MOVIMENTO_GERADO \"ID_MOVIMENTO_GERADO\",",
        u"       I.CODIGO_ESPECIE_MOVIMENTO \"CODIGO_ESPECIE_MOVIMENTO\",",
        u"       I.CODIGO_OBJETO_CUSTO \"CODIGO_OBJETO_CUSTO\",",
        u"       I.CODIGO_EMPENHO \"CODIGO_EMPENHO\",",
        u"       H.DESCRICAO \"DESCRICAO\",",
        u"       ES.COMPENSACAO \"COMPENSACAO\",",
        u"       COALESCE(I.ORIGEM, 'M') \"ORIGEM\",",
        u"       CASE COALESCE(I.ORIGEM, 'M') WHEN 'M' THEN 'Manual' WHEN 'A' THEN 'Automático' END \"DESC_ORIGEM\",",
        u"       I.CODIGO_CLIENTE \"CODIGO_CLIENTE\"",
        u"  FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I",
        u"  JOIN ORVIK_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = I.CODIGO_HISTORICO_BANCARIO",
        u"  JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ES ON ES.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO",
        u" WHERE I.ID_EXTRATO_BANCARIO = :ID_EXTRATO_BANCARIO",
        u"/* Clausula ORDER BY */",
        u"ORDER BY I.ID_EXTRATO_BANCARIO_ITEM",
    });
}

// One entry per alias of itemsSql, under the same names.
QList<FieldDef> itemsFields()
{
    return {
        {QStringLiteral("ID_EXTRATO_BANCARIO_ITEM"), FieldType::Integer},
        {QStringLiteral("ID_EXTRATO_BANCARIO"), FieldType::Integer},
        {QStringLiteral("CODIGO_HISTORICO_BANCARIO"), FieldType::Integer},
        {QStringLiteral("DOCUMENTO"), FieldType::String},
        {QStringLiteral("VALOR"), FieldType::Float},
        {QStringLiteral("ID_MOVIMENTO_GERADO"), FieldType::Integer},
        {QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), FieldType::String},
        {QStringLiteral("CODIGO_OBJETO_CUSTO"), FieldType::Integer},
        {QStringLiteral("CODIGO_EMPENHO"), FieldType::Integer},
        {QStringLiteral("DESCRICAO"), FieldType::String},
        {QStringLiteral("COMPENSACAO"), FieldType::Integer},
        {QStringLiteral("ORIGEM"), FieldType::String},
        {QStringLiteral("DESC_ORIGEM"), FieldType::String},
        {QStringLiteral("CODIGO_CLIENTE"), FieldType::Integer},
    };
}

// The caller supplies the item id, unlike importItemInsertSql. Neither the insert nor the modify
// writes ORIGEM. Rounding happens in the database, so a bound 10.127 is stored as 10.13 while the
// grid may still show what was typed.
data::UpdateSql itemUpdateSql()
{
    data::UpdateSql sql;
    sql.insertSql = data::sqlLines({
        u"INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM",
        u"  (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR,",
        u"   CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, CODIGO_CLIENTE)",
        u"VALUES",
        u"  (:ID_EXTRATO_BANCARIO_ITEM, :ID_EXTRATO_BANCARIO, :CODIGO_HISTORICO_BANCARIO, :DOCUMENTO, round(:VALOR,2),",
        u"   :CODIGO_ESPECIE_MOVIMENTO, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO, :CODIGO_CLIENTE)",
    });
    // The row is found by both the item id and its statement id as read; neither id is rewritten.
    sql.modifySql = data::sqlLines({
        u"UPDATE ORVIK_FIN.EXTRATO_BANCARIO_ITEM",
        u"   SET CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,",
        u"       DOCUMENTO = :DOCUMENTO,",
        u"       VALOR = round(:VALOR,2),",
        u"       CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO,",
        u"       CODIGO_EMPENHO = :CODIGO_EMPENHO,",
        u"       CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,",
        u"       CODIGO_CLIENTE = :CODIGO_CLIENTE",
        u" WHERE ID_EXTRATO_BANCARIO_ITEM = :OLD_ID_EXTRATO_BANCARIO_ITEM",
        u"   AND ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
    });
    // Uses the same two keys as the modify, so an item is deleted only under the statement it was
    // read with.
    sql.deleteSql = data::sqlLines({
        u"DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM",
        u" WHERE ID_EXTRATO_BANCARIO_ITEM = :OLD_ID_EXTRATO_BANCARIO_ITEM",
        u"   AND ID_EXTRATO_BANCARIO = :OLD_ID_EXTRATO_BANCARIO",
    });
    return sql;
}

// NULLIF is DECODE(:X, 0, NULL, :X) in a form whose result type PostgreSQL
// takes from the column it compares with.
QStringList importItemInsertSql()
{
    // The id comes from NEXTVAL inside the statement, so the caller binds none and does not get it
    // back from this insert. A bound :CODIGO_EMPENHO of 0 stores NULL while 42 stores 42.
    // CODIGO_CLIENTE is not written.
    return data::sqlLines({
        u"INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM",
        u"  (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO, DOCUMENTO, VALOR,",
        u"   CODIGO_ESPECIE_MOVIMENTO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, ORIGEM)",
        u"VALUES",
        u"  (NEXTVAL('ORVIK_FIN.SQ_EXTRATO_BANCARIO_ITEM'), :ID_EXTRATO_BANCARIO, :CODIGO_HISTORICO_BANCARIO,",
        u"   :DOCUMENTO, round(:VALOR,2), :CODIGO_ESPECIE_MOVIMENTO,",
        u"   NULLIF(:CODIGO_EMPENHO, 0), NULLIF(:CODIGO_OBJETO_CUSTO, 0), 'A')",
    });
}

} // namespace statements::records
