/*
 * Builds the lookup statements of the items window's lookup columns. Each function fills a
 * LookupStatement with a fixed SELECT, plus the column it returns and the column and operator the
 * search dialog opens with. Only the commitment and cost-object lookups vary: with the unified
 * chart flag set to 1 they append subqueries whose company, commitment or account values are bound
 * as numbers. The connection overload of costObjectLookup reads the account data first, and only
 * when it can be used, then builds through the other overload.
 */
#include "statements/ItemLookups.h"

#include "platform/data/SqlParams.h"
#include "session/ServerRoutines.h"

#include <initializer_list>

namespace statements::items {

namespace {

// Operator codes as the search dialog numbers them: 1 starts with the typed text, 3 contains it.
constexpr int kBeginning = 1;
constexpr int kContaining = 3;

} // namespace

LookupStatement historyLookup()
{
    LookupStatement l;
    l.sql = data::sqlLines({
        u"SELECT Codigo_Historico_Bancario \"Código\", Descricao \"Descrição\"",
        u"  FROM ORVIK_FIN.HISTORICO_BANCARIO",
    });
    // Returns column 1, the code, while the dialog opens searching column 2, the description, for
    // text it contains.
    l.resultField = 1;
    l.defaultField = 2;
    l.defaultOperator = kContaining;
    return l;
}

LookupStatement speciesLookup()
{
    LookupStatement l;
    l.sql = data::sqlLines({
        u"SELECT Codigo_Especie_Movimento \"Código\", Tipo \"D/C\"",
        u"  FROM ORVIK_FIN.ESPECIE_MOVIMENTO",
    });
    l.resultField = 1;
    l.defaultField = 1;
    l.defaultOperator = kBeginning;
    return l;
}

LookupStatement commitmentLookup(int planoContasUnificado, const QVariant &codigoEmpresa)
{
    LookupStatement l;
    l.sql = data::sqlLines({
        u"SELECT codigo_empenho \"Código\", descricao \"Descrição\"",
        u"  FROM ORVIK_GER.EMPENHO",
        u" WHERE ativo = 1",
        u"   AND tipo_empenho_financeiro = 1",
    });
    // Only the value 1 narrows the list; 0 or any other value offers every active financial
    // commitment.
    if (planoContasUnificado == 1) {
        // Only leaf accounts of the company (or of its head office) can
        // take a movement.
        l.sql << QStringLiteral("   AND codigo_empenho IN (SELECT C.CONTA FROM ORVIK_FIS.CONTA_CONTABIL C");
        // The condition refers to :CODIGO_EMPRESA, which is bound below only in this branch.
        l.sql << QStringLiteral("                           WHERE ") + companyAccountCondition(QStringLiteral("C"));
        // A count of child accounts equal to 0 keeps leaf accounts only; the trailing parenthesis
        // closes the IN subquery.
        l.sql << QStringLiteral("                             AND ") +
                     session::ServerRoutines::possuiFilhosSql(QStringLiteral("C.CODIGO_CONTA_CONTABIL")) +
                     QStringLiteral(" = 0)");
        l.params.insert(QStringLiteral("CODIGO_EMPRESA"), companyParam(codigoEmpresa));
    }
    l.resultField = 1;
    l.defaultField = 1;
    l.defaultOperator = kBeginning;
    return l;
}

LookupStatement costObjectLookup(int planoContasUnificado, const QVariant &codigoEmpenho, const LedgerAccount &conta)
{
    LookupStatement l;
    l.sql = data::sqlLines({
        u"SELECT codigo_objeto_custo \"Código\", descricao \"Descrição\"",
        u"  FROM ORVIK_GER.OBJETO_CUSTO",
        u" WHERE Ativo = 1",
    });
    l.resultField = 1;
    l.defaultField = 1;
    l.defaultOperator = kBeginning;
    // With no commitment on the line, every active cost object is offered and no parameter is
    // bound.
    if (!isFilled(codigoEmpenho))
        return l;

    // Converted once and bound as a floating-point number in both branches below.
    const double empenho = double(codeValue(codigoEmpenho));
    if (planoContasUnificado == 1) {
        // With 0 or 1 apportionment rows, including a LedgerAccount that found nothing, nothing is
        // appended and every active cost object stays.
        if (conta.possuiObjetoCusto > 1) {
            l.sql << data::sqlLines({
                u"   AND codigo_objeto_custo IN (SELECT R.CODIGO_OBJETO_CUSTO",
                u"                                 FROM ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO R",
                u"                                 JOIN ORVIK_FIS.CONTA_CONTABIL C ON "
                u"C.CODIGO_CONTA_CONTABIL = R.CODIGO_CONTA_CONTABIL",
                u"                                 JOIN ORVIK_GER.EMPENHO EM ON EM.CODIGO_EMPENHO "
                u"= C.CONTA",
                u"                                WHERE R.CODIGO_CONTA_CONTABIL = "
                u":CODIGO_CONTA_CONTABIL",
                u"                                  AND EM.CODIGO_EMPENHO = :CODIGO_EMPENHO)",
            });
            l.params.insert(QStringLiteral("CODIGO_CONTA_CONTABIL"), double(conta.codigoContaContabil));
            l.params.insert(QStringLiteral("CODIGO_EMPENHO"), empenho);
        }
    } else {
        // Without the unified chart the commitment's EMPENHO_CONTA rows decide; a commitment with
        // no such row leaves the list empty.
        l.sql << data::sqlLines({
            u"   AND codigo_objeto_custo IN (SELECT EC.CODIGO_OBJETO_CUSTO FROM "
            u"ORVIK_GER.EMPENHO_CONTA EC",
            u"                                WHERE EC.CODIGO_EMPENHO = :CODIGO_EMPENHO)",
        });
        l.params.insert(QStringLiteral("CODIGO_EMPENHO"), empenho);
    }
    return l;
}

LookupStatement costObjectLookup(const data::Connection &conn, int planoContasUnificado, const QVariant &codigoEmpenho,
                                 const QVariant &codigoEmpresa)
{
    LedgerAccount conta;
    // The other overload reads `conta` only under these same two conditions, so a default
    // LedgerAccount (all zeros) is passed in every other case and no query runs.
    if (planoContasUnificado == 1 && isFilled(codigoEmpenho))
        conta = readLedgerAccount(conn, codigoEmpenho, codigoEmpresa);
    return costObjectLookup(planoContasUnificado, codigoEmpenho, conta);
}

LookupStatement customerLookup()
{
    LookupStatement l;
    l.sql = data::sqlLines({
        u"SELECT razao_social \"Razão Social\", codigo_cliente \"Código\"",
        u"  FROM ORVIK_FIN.CLIENTE",
    });
    // Returns the code from column 2 while the search starts on the company name in column 1.
    l.resultField = 2;
    l.defaultField = 1;
    l.defaultOperator = kBeginning;
    return l;
}

} // namespace statements::items
