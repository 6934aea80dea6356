#pragma once

// The account a bank file names, and the registered account it is: so a file
// can be imported into its own account instead of the one chosen by hand.

#include "import/ImportTypes.h"
#include "platform/data/Connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace import {

// What a bank file says of its own account. Numbers as the file gives them,
// without their leading zeros; an empty text where the file says nothing.
struct NamedAccount
{
    QString codigoBanco;   // e.g. "341"
    QString codigoAgencia; // agency as the file gives it, without check digit
    QString contaCorrente; // account number without its check digit
    QString digitoConta;   // may be empty
    QString digitoAgencia; // may be empty
    // OFX: the identifier when it may be agency and account run together, as
    // the OFX import also compares it; empty otherwise.
    QString agencyAndAccount;

    // "278-2 / 92471", as the messages name what the file says.
    QString text() const;

    friend bool operator==(const NamedAccount &, const NamedAccount &) = default;
};

// Reads what the layout's header says: the CNAB-240 file header (the first
// lot header when the file header carries no account); the OFX BANKID,
// BRANCHID and ACCTID (ACCTID split as the OFX import splits it, without an
// account's mask); for the TXT layout, the account its movements carry when
// they all carry the same one. No value when it names none: no account
// number, or an account number that is not a number.
std::optional<NamedAccount> namedAccount(const QByteArray &file, Layout layout);

struct FileAccountMatch
{
    enum class Kind { NoneNamed, NotRegistered, One, Several };
    Kind kind = Kind::NoneNamed;
    std::optional<NamedAccount> named;
    qint64 sequencialContaCorrente = 0; // when One
    qint64 codigoEmpresa = 0;           // when One
    QString label; // the account as the dialog names it, e.g. "278-2 / 92471 (Itaú Filial Campinas)"
    // When Several: each account's id and label, by id.
    QList<qint64> severalAccounts;
    QStringList severalLabels;
};

// Matches against the registered ACTIVE accounts (of `company` when given):
// bank, agency and account number compared as numbers (leading zeros
// ignored), each only when the file gives it, the digits when both sides have
// them. An OFX identifier that matches no account number is then compared
// with agency and account run together, as the OFX import does.
FileAccountMatch matchFileAccount(const data::Connection &conn, std::optional<qint64> company,
                                  const std::optional<NamedAccount> &named);
// The account the file at `path` names, read as `layout`, matched as above;
// a file that cannot be read names none.
FileAccountMatch fileAccountOf(const data::Connection &conn, std::optional<qint64> company, const QString &path,
                               Layout layout);

// Why a file cannot go into its own account without one being chosen (Kind
// NoneNamed, NotRegistered, Several); empty for One.
QString fileAccountRefusal(const FileAccountMatch &match);
// What to tell when the file is imported into `chosenAccount` but names
// another: empty when it names none, or the chosen one among those it names.
QString otherAccountNotice(const FileAccountMatch &match, qint64 chosenAccount);

// "number-digit", or the number alone without a digit.
QString withDigit(const QString &number, const QString &digit);

} // namespace import
