/*
 * Reads the database rows the item rules rely on: a bank history's flags and defaults, the ledger
 * account behind a commitment code within the selected company or its branches, and the
 * unified-chart setting. Each reader builds its SQL, binds codes as doubles taken from codeValue,
 * opens a data::Query and copies the fields into plain structs. An empty result comes back as
 * nullopt or as a LedgerAccount whose found stays false, so callers never see half-filled values.
 */
#include "statements/ItemData.h"

#include "platform/data/Query.h"
#include "platform/data/SqlParams.h"
#include "session/SessionRoutines.h"

#include <initializer_list>

namespace statements::items {

namespace {

int flag(const data::Query &q, const char16_t *name)
{
    // A null or non-numeric column gives 0, so a null flag counts as not set.
    return q.fieldByName(QString::fromUtf16(name)).value().toInt();
}

QVariant nullable(const data::Query &q, const char16_t *name)
{
    const QVariant v = q.fieldByName(QString::fromUtf16(name)).value();
    // Any null value, whatever its type, becomes a default QVariant, so callers can test one null
    // form.
    return v.isNull() ? QVariant() : v;
}

} // namespace

QStringList historyFlagsSql()
{
    return data::sqlLines({
        u"SELECT gerar_movimento_bancario, gera_credito_indefinido, permite_alterar_especie,",
        u"       codigo_especie_movimento, permite_alterar_empenho, codigo_empenho,",
        u"       permite_alterar_objeto_custo, codigo_objeto_custo, descricao",
        u"  FROM ORVIK_FIN.HISTORICO_BANCARIO",
        u" WHERE codigo_historico_bancario = :codigo_historico_bancario",
    });
}

std::optional<HistoryFlags> readHistory(const data::Connection &conn, const QVariant &codigoHistorico)
{
    // A blank code answers "no history" without running the query.
    if (!isFilled(codigoHistorico))
        return std::nullopt;
    data::Query q(conn, historyFlagsSql());
    // Codes are bound as doubles; a code that is not a whole number binds 0.
    q.setParam(QStringLiteral("codigo_historico_bancario"), double(codeValue(codigoHistorico)));
    q.open();
    // No row means the history does not exist, which readHistoryState turns into Missing.
    if (q.isEmpty())
        return std::nullopt;
    HistoryFlags f;
    f.gerarMovimentoBancario = flag(q, u"gerar_movimento_bancario") == 1;
    f.geraCreditoIndefinido = flag(q, u"gera_credito_indefinido") == 1;
    f.permiteAlterarEspecie = flag(q, u"permite_alterar_especie") == 1;
    f.permiteAlterarEmpenho = flag(q, u"permite_alterar_empenho") == 1;
    f.permiteAlterarObjetoCusto = flag(q, u"permite_alterar_objeto_custo") == 1;
    f.codigoEspecieMovimento = nullable(q, u"codigo_especie_movimento");
    f.codigoEmpenho = nullable(q, u"codigo_empenho");
    f.codigoObjetoCusto = nullable(q, u"codigo_objeto_custo");
    f.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
    return f;
}

QString companyAccountCondition(const QString &alias)
{
    // With alias "c" this gives "(c.CODIGO_EMPRESA = :CODIGO_EMPRESA OR c.CODIGO_EMPRESA IN
    // (...branches...))", so an account of the company itself or of any company whose branch
    // record names it as CODIGO_EMPRESA_FILIAL qualifies.
    return QStringLiteral("(") + alias + QStringLiteral(".CODIGO_EMPRESA = :CODIGO_EMPRESA OR ") + alias +
           QStringLiteral(".CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM ORVIK_FIS.FILIAL F"
                          " WHERE F.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))");
}

QStringList ledgerAccountSql()
{
    // possui_objeto_custo counts the account's cost-object links, and codigo_objeto_custo is
    // filled only when there is exactly one link, otherwise it is null; outra_empresa is 0 for the
    // company's own account.
    QStringList sql = data::sqlLines({
        u"SELECT X.codigo_empenho, X.possui_centro_custo, X.possui_objeto_custo,",
        u"       X.codigo_objeto_custo, X.codigo_conta_contabil, X.conta, O.descricao",
        u"  FROM (SELECT e.codigo_empenho, c.possui_centro_custo,",
        u"               (SELECT COUNT(*) FROM ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO r",
        u"                 WHERE r.codigo_conta_contabil = c.codigo_conta_contabil) "
        u"possui_objeto_custo,",
        u"               (SELECT CASE WHEN COUNT(*) = 1 THEN MIN(r.codigo_objeto_custo) END",
        u"                  FROM ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO r",
        u"                 WHERE r.codigo_conta_contabil = c.codigo_conta_contabil) "
        u"codigo_objeto_custo,",
        u"               c.codigo_conta_contabil, c.conta,",
        u"               CASE WHEN c.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END "
        u"outra_empresa",
        u"          FROM ORVIK_GER.EMPENHO e",
        u"          JOIN ORVIK_FIS.CONTA_CONTABIL c ON e.codigo_empenho = c.conta",
        u"         WHERE e.codigo_empenho = :codigo_empenho",
    });
    // The company condition ends the inner WHERE, and the ") X" closes the derived table that the
    // outer join reads.
    sql << QStringLiteral("           AND ") + companyAccountCondition(QStringLiteral("c")) + QStringLiteral(") X");
    // The ordering puts the company's own account first, then the lowest account code.
    sql << data::sqlLines({
        u"  LEFT JOIN ORVIK_GER.OBJETO_CUSTO O ON O.codigo_objeto_custo = X.codigo_objeto_custo",
        u" ORDER BY X.outra_empresa, X.codigo_conta_contabil",
    });
    return sql;
}

double companyParam(const QVariant &codigoEmpresa)
{
    // An empty or non-numeric company code binds 0.
    return double(codeValue(codigoEmpresa));
}

LedgerAccount readLedgerAccount(const data::Connection &conn, const QVariant &codigoEmpenho,
                                const QVariant &codigoEmpresa)
{
    data::Query q(conn, ledgerAccountSql());
    q.setParam(QStringLiteral("codigo_empenho"), double(codeValue(codigoEmpenho)));
    q.setParam(QStringLiteral("codigo_empresa"), companyParam(codigoEmpresa));
    q.open();
    LedgerAccount c;
    if (q.isEmpty())
        return c;
    // first() takes the row the ORDER BY ranks first, so the company's own account wins over a
    // branch's.
    q.first();
    c.found = true;
    c.codigoEmpenho = codeValue(q.fieldByName(QStringLiteral("codigo_empenho")).value());
    c.possuiCentroCusto = flag(q, u"possui_centro_custo");
    // This holds the count of links rather than a 0/1 flag, for example 3 when three cost objects
    // are linked.
    c.possuiObjetoCusto = flag(q, u"possui_objeto_custo");
    c.codigoObjetoCusto = nullable(q, u"codigo_objeto_custo");
    c.codigoContaContabil = codeValue(q.fieldByName(QStringLiteral("codigo_conta_contabil")).value());
    c.conta = codeValue(q.fieldByName(QStringLiteral("conta")).value());
    c.descricao = q.fieldByName(QStringLiteral("descricao")).asString();
    return c;
}

int readPlanoContasUnificado(const data::Connection &conn)
{
    // A missing or non-numeric setting gives 0, so only a stored 1 selects the unified chart.
    return session::LeConfiguracao(conn, QStringLiteral("plano_contas_unificado")).toInt();
}

} // namespace statements::items
