#pragma once

#include "import/ImportTypes.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace import {

// What the OFX import asks the database while it reads: the movement species
// of a transaction type and the registered account the file names.
struct OfxAccountQuery
{
    qint64 numeroConta = 0;
    QString digitoConta; // empty when the identifier has none
    qint64 codigoBanco = 0;
    QString agencyAndAccount; // agency and account run together, empty when not known
};

struct OfxResolvedAccount
{
    qint64 numeroConta = 0;
    std::optional<QString> digitoConta;
    std::optional<qint64> codigoAgencia;
    std::optional<QString> digitoAgencia;
};

class OfxLookups
{
public:
    virtual ~OfxLookups() = default;
    // TIPO of the movement species with this code; no value when the code is
    // not registered, an empty text when it is registered without a type.
    virtual std::optional<QString> speciesType(const QString &code) = 0;
    // The first account the account query finds (the caller adds the selected
    // account's agency), or no value.
    virtual std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &query) = 0;
};

// The species code of a transaction and the amount used with it: the first
// three characters of the OFX type, OTH/XFE turned into DEB (amount made
// positive) or CRE by the sign, and on the second pass a positive CHE into CH.
struct SpeciesMapping
{
    QString code;
    Cents amount = 0;
};
SpeciesMapping mapSpecies(const QString &movType, Cents amount, bool secondPass);

// The account identifier taken apart: "number-digit", "agencyaccount/number",
// the 17-character form of bank 748, or a plain number.
struct OfxAccountSplit
{
    std::optional<qint64> numeroConta; // no value when `numberText` is not a number
    QString numberText;
    QString digitoConta;
    QString agencyAndAccount;
};
OfxAccountSplit splitAccountId(const QString &accountId, qint64 bank);

// Reads an OFX file and produces the rows its staging insert writes, asking
// `lookups` for species and account. Refuses the file when it holds no OFX
// statement or a transaction without its type, day or amount (the structure),
// or when a transaction of the period has an unregistered species, all before
// the staging tables are cleared, and ends with a message naming line and
// text where the platform raised a conversion error.
ReadResult ImportaOFX(const QByteArray &file, const ReaderOptions &options, OfxLookups &lookups);

} // namespace import
