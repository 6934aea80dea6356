#pragma once

#include "platform/data/Connection.h"
#include "statements/ItemData.h"

#include <QStringList>
#include <QVariantMap>

// The lookup statements of the item grid's five lookup columns, as the
// lookup search dialog takes them: a complete SELECT whose column aliases
// are the dialog's titles, the values of its named parameters (numbers from
// the program, never text a user typed), the 1-based column whose value is
// returned, and the search column and operator (1 "Iniciado", 3
// "Contendo") preselected.
namespace statements::items {

struct LookupStatement
{
    QStringList sql;
    QVariantMap params;
    int resultField = 1;
    int defaultField = 1;
    int defaultOperator = 1;
};

// "Histórico": code and description of every bank history.
LookupStatement historyLookup();

// "Espécie": code and type (D/C) of every movement species.
LookupStatement speciesLookup();

// "Conta Contábil" / "Empenho": the active financial commitments; with the
// unified chart only those that are the code of a leaf accounting account
// (no child accounts) of the selected company or of the company it is a
// branch of.
LookupStatement commitmentLookup(int planoContasUnificado, const QVariant &codigoEmpresa);

// "Obj. Custo": the active cost objects. With a commitment on the line they
// are narrowed: not unified, to those allowed for the commitment
// (ORVIK_GER.EMPENHO_CONTA); unified, when the commitment's account has more
// than one cost object, to that account's apportionment rows. `conta` is
// the account data read for the line's commitment (used with the unified
// chart only).
LookupStatement costObjectLookup(int planoContasUnificado, const QVariant &codigoEmpenho, const LedgerAccount &conta);
// The same, reading the account data of the line's commitment for the
// selected company when the chart is unified.
LookupStatement costObjectLookup(const data::Connection &conn, int planoContasUnificado, const QVariant &codigoEmpenho,
                                 const QVariant &codigoEmpresa);

// "Cliente": company name and code of every customer; returns the code.
LookupStatement customerLookup();

} // namespace statements::items
