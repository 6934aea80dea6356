#pragma once

namespace data {
class Connection;
}

namespace framework {

// What the user may do in the list and detail windows (1 forbids on the
// server; no permission row, or a null, permits).
struct PermissionFlags
{
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

// The permission query of the list and detail windows: the three server
// flags read at once on the session connection. Failures propagate.
PermissionFlags readPermissions(const data::Connection &connection);

} // namespace framework
