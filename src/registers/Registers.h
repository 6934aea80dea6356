#pragma once

// The registers of agencies (ORVIK_FIN.AGENCIA), current accounts
// (ORVIK_FIN.CONTA_CORRENTE) and correspondences of bank texts
// (ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO): the statements of their lists,
// the refusals before a row is written or deleted, new ids and the
// descriptions of the codes they refer to. No windows.

#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace registers {

enum class Register { Agency, Account, Correspondence };

// What a register's list reads and writes. The list's columns are the
// table's own, under their names, plus the descriptions of the codes
// (NOME_BANCO, ...) and of the flags in Portuguese words (DESC_ATIVA "Sim" or
// "Não", DESC_FORMA_BUSCA "Igual" or "Iniciado por"); the update statements
// write the table's columns only.
struct RegisterTable
{
    QString table;
    QString keyField;
    // "SELECT * FROM (...) T" followed by the WHERE and ORDER BY markers and
    // the default order.
    QStringList listSql;
    data::UpdateSql updateSql;
    // Types of the columns SQLite cannot tell (expressions).
    QList<data::FieldDef> fields;
};

RegisterTable registerTable(Register which);

// The codes a register refers to, each with its lookup and its description.
enum class Reference { Bank, Agency, Company, BankHistory };

// The description shown beside a code (a bank's name, "341 / 278-2 NAME"
// for an agency...), or none when no row has the code.
std::optional<QString> describe(const data::Connection &conn, Reference reference, const QVariant &code);
// The rows a lookup offers, the code first, under `titles` (in the
// window's language).
QStringList lookupSql(Reference reference, const QStringList &titles);
// How many titles lookupSql takes for `reference`.
int lookupTitleCount(Reference reference);
// A reference's name in messages ("O Banco 999 não está cadastrado.").
QString notRegistered(Reference reference, const QVariant &code);

// Refusals of a row about to be written (`row`: the list's fields by name),
// in the writing transaction: a value that must be given, a code that names
// nothing, a row equal to another by the register's key (agency: bank,
// number and digit; account: agency, number and digit; correspondence: bank,
// text and kind, as the import's check tells them apart). Empty when the row
// may be written.
QString writeRefusal(const data::Connection &conn, Register which, const QVariantMap &row);
// Refusals of a delete: the rows that depend on it (an agency's accounts, an
// account's statements). Empty when it may be deleted.
QString deleteRefusal(const data::Connection &conn, Register which, const QVariantMap &row);

// Makes the register's writers wait for each other until the transaction
// ends, so a refusal of a repeated row and a new id hold when it commits.
void lockWrites(const data::Connection &conn, Register which);
// The next id, after lockWrites in the same transaction (the tables have no
// sequence).
qint64 nextId(const data::Connection &conn, Register which);

// The values a register keeps as the import compares them: texts of a
// correspondence upper-cased and trimmed, digits trimmed (empty as null).
QVariantMap normalised(Register which, const QVariantMap &row);

// How a correspondence matches a bank text (FORMA_BUSCA_HIST_BANCARIO).
QString matchKindDescription(int formaBusca);

// One active or inactive account as `orvik-import --list-accounts` lists it.
struct AccountListing
{
    qint64 codigoEmpresa = 0;
    qint64 sequencialContaCorrente = 0;
    qint64 codigoBanco = 0;
    QString agencia; // "278-2"
    QString conta;   // "92471-0"
    QString nome;
    bool ativa = false;
};
// Every account, by company, bank, agency and number.
QList<AccountListing> listAccounts(const data::Connection &conn);

} // namespace registers
