#pragma once

// The check's resolution and grouping, without a database: the staged lines
// as read, each matched against the correspondence rules its history hits
// and the agency and account its numbers name, then lines equal in all but
// the amount made one checked row, ordered by account (none last) and day.
// The database gives the look-ups (which rules a history matches, which
// account a quintuple names, the upper case of a history); sorting a file's
// lines here costs a fraction of what the engines take to sort them on
// twenty-two terms.

#include "import/ImportTypes.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace import {

// One checked row: the staged lines equal in all but the amount, resolved.
struct CheckedRow
{
    std::optional<qint64> banco;
    QString agencia; // "1234-5"; empty when null
    QString conta;   // "12345-6"
    std::optional<qint64> sequencialAgencia;
    std::optional<qint64> sequencialContaCorrente;
    QDate dataLancamento;
    QString numeroDocumento;
    Cents valor = 0;
    QString tipoLancamento; // "C", "D" (column tipo)
    QString descTipo;
    QString contaDebitoCredito;
    QString historico;
    std::optional<qint64> codigoHistoricoBancario;
    QString codigoEspecieMovimento;
    QString tipoEspecieMovimento;
    QString descTipoEspecieMovimento;
    std::optional<qint64> codigoObjetoCusto;
    std::optional<qint64> codigoEmpenho;
};

// A nullable text: the check tells a null from an empty text, as SQL does.
using OptText = std::optional<QString>;

// The bank, agency and account numbers of a staged row.
struct AccountNumbers
{
    std::optional<qint64> banco;
    std::optional<qint64> agencia;
    OptText digitoAgencia;
    std::optional<qint64> conta;
    OptText digitoConta;

    friend bool operator==(const AccountNumbers &, const AccountNumbers &) = default;
};

// One staged row as the check reads it.
struct StagedRow
{
    AccountNumbers numbers;
    QDate dataLancamento; // invalid: null
    OptText numeroDocumento;
    Cents valor = 0;
    OptText tipo;
    OptText historico; // upper-cased by the database
};

// The agency and account that numbers of the file name.
struct AccountMatch
{
    AccountNumbers numbers;
    std::optional<qint64> sequencialAgencia;
    std::optional<qint64> sequencialContaCorrente;
};

// What one side (credit or debit) of a correspondence rule leads to.
struct RuleSide
{
    std::optional<qint64> historico;
    OptText especie;
    std::optional<qint64> objetoCusto;
    std::optional<qint64> empenho;
    OptText tipo; // the species' type
};

// An active rule of its bank that a distinct upper-cased history matches.
struct RuleHit
{
    qint64 banco = 0;
    QString historico;
    QString correspondente;
    std::optional<qint64> forma; // 0 equal, 1 begins with
    RuleSide credito;
    RuleSide debito;
    // A begins-with rule loses to an equal rule of any bank.
    bool shadowed = false;
};

// The checked rows, in the check's order. Nulls sort first on SQLite and
// last on PostgreSQL, as each engine orders them; texts by code point.
QList<CheckedRow> groupCheckedRows(const QList<StagedRow> &lines, const QList<AccountMatch> &accounts,
                                   const QList<RuleHit> &hits, data::Backend backend);

} // namespace import

Q_DECLARE_TYPEINFO(import::CheckedRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(import::StagedRow, Q_RELOCATABLE_TYPE);
