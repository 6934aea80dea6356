#pragma once

#include "platform/data/Connection.h"

#include <QSqlError>

namespace data {

// The database's message without the driver's decoration: for PostgreSQL the
// first line after "ERROR:", for SQLite the engine's text.
QString databaseMessage(const QSqlError &error);
// Busy when the error says another session holds a lock (DatabaseError::busy).
bool isBusy(const QSqlError &error);
DatabaseError databaseError(const QSqlError &error);

} // namespace data
