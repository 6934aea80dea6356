#pragma once

#include "platform/data/Connection.h"

#include <QSqlError>

namespace data {

// The database's message without the driver's decoration: for PostgreSQL the
// first line after "ERROR:", for SQLite the engine's text.
QString databaseMessage(const QSqlError &error);
// Busy when the error says another session holds a lock (DatabaseError::busy).
bool isBusy(const QSqlError &error);
// The same for the engine's own code: SQLite's result code as a number,
// PostgreSQL's SQLSTATE.
bool isBusyCode(const QString &nativeCode);
DatabaseError databaseError(const QSqlError &error);

// What the user reads for a database error: the database's own text after a
// sentence saying so ("Falha no banco de dados: ..."), the module's own
// sentences as they are. The same words on every backend and in every
// program.
QString userMessage(const DatabaseError &error);

} // namespace data
