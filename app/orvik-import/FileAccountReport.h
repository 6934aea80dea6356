#pragma once

// The account a file names, as orvik-import finds and reports it: the
// account a run without --account imports into, and the warning of a run
// whose file names another account than the one given.

#include "import/FileAccount.h"
#include "import/ImportTypes.h"
#include "platform/data/Connection.h"

#include <QJsonObject>
#include <QString>
#include <QTextStream>

namespace orvikimport {

// Why a run without --account stops (exit 3): the refusal and what to do.
QString withoutAccountRefusal(const import::FileAccountMatch &match);

// "Conta do arquivo: ..." and the warning, when there is one.
void printFileAccount(QTextStream &out, const import::FileAccountMatch &match, const QString &notice);

// {"conta", "banco", "agencia", "situacao", "sequencialContaCorrente", "descricao"}.
QJsonObject fileAccountJson(const import::FileAccountMatch &match);

} // namespace orvikimport
