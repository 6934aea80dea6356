#pragma once

namespace data {
class Connection;
}

// A routine of the session folder declared in the data layer's namespace.
namespace data {
int currentCompany(const Connection &conn);
}
