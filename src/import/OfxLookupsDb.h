#pragma once

#include "import/OfxImport.h"
#include "platform/data/Connection.h"

#include <QHash>
#include <QStringList>

namespace import {

namespace sql {
// Q_ContaCorrente: CODIGO_AGENCIA, DIGITO (agency), DIGITO_CONTA, NUMERO_CONTA
// of the accounts the file's identifier names, by the four selections:
// number and digit; number alone (banks that send no digit); agency, agency
// digit, account and digit run together with two-digit check digits; agency
// and account run together. :CODIGO_BANCO 0 takes any bank, a null
// :SEQUENCIAL_AGENCIA any agency.
QStringList contaCorrenteOfx();
// The condition of selections 3 and 4 over the account c and its agency a:
// the digits of agency and account run together equal `parameter`.
QString agencyAndAccountMatch(const QString &parameter);
// Q_FormatoConta: FORMATO_CONTA_ARQUIVO_OFX and POSICAO_FINAL_TAG_MEMO_OFX
// (0 when not set) of :SEQUENCIAL_CONTA_CORRENTE.
QStringList formatoConta();
} // namespace sql

// The OFX import's questions, asked of the session's database.
class DatabaseOfxLookups : public OfxLookups
{
public:
    DatabaseOfxLookups(const data::Connection &conn, std::optional<qint64> sequencialAgencia);

    std::optional<QString> speciesType(const QString &code) override;
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &query) override;

private:
    data::Connection conn_;
    std::optional<qint64> sequencialAgencia_;
};

struct OfxAccountSettings
{
    QString mask;
    int memoEnd = 0;
};
// The selected account's mask and memo end position (Q_FormatoConta).
OfxAccountSettings readOfxAccountSettings(const data::Connection &conn, qint64 accountId);

} // namespace import
