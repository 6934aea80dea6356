#pragma once

#include "platform/data/Connection.h"

#include <QString>

namespace data {

// The tables that belong to one database session: the import staging and its
// log, the scratch list, the host's hand-off rows and the accounting
// inconsistency lists. PostgreSQL keeps them as views over the calling
// session's rows. SQLite has no view of that kind and no synonym across
// attached files, so each connection creates them in its own temp schema
// and every statement's "ORVIK_FIN.TEMP_EXTRATO_BANCARIO" (any letter case)
// is read as "temp.TEMP_EXTRATO_BANCARIO" there. Quoted texts and comments
// are left as they are.
QString sessionTablesMapped(const QString &sql, Backend backend);

} // namespace data
