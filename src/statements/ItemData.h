#pragma once

#include "platform/data/Connection.h"
#include "statements/ItemColumnRules.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The reads behind the item rules of the statement items window: the bank
// history's flags (Q_Verifica), the account data of a commitment
// (Q_ContaContabil) and the chart setting. Values are bound as numbers.
namespace statements::items {

// Q_Verifica: the flags and defaults of one history
// (:codigo_historico_bancario).
QStringList historyFlagsSql();
// The history's row, or nullopt when there is no such history (an empty
// code or 0 included). Database errors reach the caller.
std::optional<HistoryFlags> readHistory(const data::Connection &conn, const QVariant &codigoHistorico);

// The account data of a commitment for the selected company. With the
// unified chart the commitment is the code (CONTA) of an accounting account
// of the company or of a company it is a branch of (ORVIK_FIS.FILIAL).
struct LedgerAccount
{
    bool found = false;
    qint64 codigoEmpenho = 0;
    int possuiCentroCusto = 0;  // the account's cost-centre flag
    int possuiObjetoCusto = 0;  // number of its apportionment rows
    QVariant codigoObjetoCusto; // that cost object when there is exactly one
    qint64 codigoContaContabil = 0;
    qint64 conta = 0;
    QString descricao; // description of that single cost object
};

// Q_ContaContabil (:codigo_empenho, :codigo_empresa). The company's own
// account comes first when a branch and its head office have one each.
QStringList ledgerAccountSql();
// The account data of the commitment (text that is not a whole number
// counts as 0); every value 0 when nothing is found.
LedgerAccount readLedgerAccount(const data::Connection &conn, const QVariant &codigoEmpenho,
                                const QVariant &codigoEmpresa);

// `plano_contas_unificado` of the suite's configuration, 0 when unset.
int readPlanoContasUnificado(const data::Connection &conn);

// The selected company as the statements bind it (a number; 0 when none).
double companyParam(const QVariant &codigoEmpresa);

// Condition that an accounting account C belongs to the company bound as
// :CODIGO_EMPRESA, directly or as a branch.
QString companyAccountCondition(const QString &alias);

} // namespace statements::items
