/*
 * Reads the three insert, update and delete permission flags in one single-row query on the given
 * connection and turns them into PermissionFlags.
 */
#include "framework/Permissions.h"

#include "platform/data/Query.h"
#include "session/ServerRoutines.h"

namespace framework {

PermissionFlags readPermissions(const data::Connection &connection)
{
    using session::ServerRoutines;
    // COALESCE maps a null flag to 0, and only a value of exactly 1 sets a flag, so any other
    // value permits.
    data::Query query(connection, QStringList{QStringLiteral("SELECT COALESCE(%1,0) NO_INSERT, COALESCE(%2,0) "
                                                             "NO_UPDATE, COALESCE(%3,0) NO_DELETE from DUAL")
                                                  .arg(ServerRoutines::noInsertSql(), ServerRoutines::noUpdateSql(),
                                                       ServerRoutines::noDeleteSql())});
    query.open();
    PermissionFlags flags;
    flags.NO_Insert = query.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1;
    flags.NO_Update = query.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1;
    flags.NO_Delete = query.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1;
    return flags;
}

} // namespace framework
