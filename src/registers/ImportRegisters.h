#pragma once

// What an import's check asks to register before its file can be committed,
// with the file's values: the agency a line names, then its account, then a
// correspondence for a bank text that has none.

#include "import/CheckGrouping.h"
#include "registers/Registers.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace registers {

struct RegisterRequest
{
    Register which = Register::Agency;
    // The new row's values by the list's field names.
    QVariantMap values;
};

// The first thing the checked rows lack, in the check's order (agency,
// account, correspondence). A line the user is on (`preferred`: the bank
// and text of a staged line) goes first among the correspondences. New
// accounts belong to `codigoEmpresa`.
std::optional<RegisterRequest> nextRegisterRequest(const QList<import::CheckedRow> &rows, qint64 codigoEmpresa,
                                                   const std::optional<std::pair<qint64, QString>> &preferred = {});

} // namespace registers
