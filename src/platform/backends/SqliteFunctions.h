#pragma once

#include <QString>

struct sqlite3;

namespace backends::sqlite {

// Registers the common functions (SYSDATE, DB_USER, TRUNC, TO_DATE,
// TO_DATETIME, TO_CHAR, NEXTVAL, ADD_DAYS), the server routines and the
// internal helpers on one connection. The session state (current company,
// user) lives with the registration and ends when the connection closes.
// Call once per connection.
void registerFunctions(sqlite3 *db, const QString &user);

// Runs every statement of sql; throws data::DatabaseError with the engine's
// message at the first failure.
void exec(sqlite3 *db, const QString &sql);

} // namespace backends::sqlite
