#pragma once

#include "platform/data/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {
class DataSet;
}

// The module-wide routines that windows and importers use to talk to the
// session. None keeps state; each takes the session connection (the data
// module's Data_Base) and runs its statement on it, inside the caller's
// transaction when one is open. Database errors reach the caller unchanged
// unless a routine says otherwise. They need no window system: the
// command-line import uses them too (WidgetRoutines.h has the ones that do).
namespace session {

// The company's name in upper case; "<Todas>" for a code <= 0 (no query);
// empty when no company has the code.
QString NomeDaEmpresa(const data::Connection &conn, double codigoEmpresa);

// The session's database user.
QString UsuarioAtual(const data::Connection &conn);

// The first value of `column` in `table` where `keyColumn` equals `key`
// (bound as text), with `condition` as an extra condition when not empty;
// a null QVariant when no row matches. Table, columns and condition come
// from the program: a value inside `condition` must be a quoted literal.
QVariant BuscaCampo(const data::Connection &conn, const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key);

// A column of the suite's configuration row, or null without a row.
QVariant LeConfiguracao(const data::Connection &conn, const QString &column);

// The session's current company (an integer).
QVariant EmpresaAtual(const data::Connection &conn);

// The next value of a sequence (name trimmed of blanks). Any failure
// becomes "Sequence NAME não existe!".
double ProximaSequencia(const data::Connection &conn, const QString &sequence);
// The next `count` values of a sequence in one statement, ascending, as
// `count` calls would take them (for rows written many at a time).
QList<qint64> nextSequenceValues(const data::Connection &conn, const QString &sequence, qsizetype count);

// Ids of the suite's tables that have no sequence: the greatest plus one.
// Two sessions would take the same id unless each first calls
// lockIdAllocation with the table's key in the same transaction.
qint64 nextFreeId(const data::Connection &conn, const QString &table, const QString &keyColumn);
// Makes the id allocations under `key` (one key per table) wait for each
// other until the transaction ends: on PostgreSQL an advisory lock held to
// the commit; on SQLite the write lock, taken when the module's
// transactions begin, already serialises them.
void lockIdAllocation(const data::Connection &conn, int key);

// The database server's date and time.
QDateTime DataHoraServidor(const data::Connection &conn);

// Whether the current record of `dataSet` holds changes worth asking about:
// a changed large field, a field whose text differs from its value as read
// (editing), a field with a value (inserting).
bool RegistroAlterado(const data::DataSet *dataSet);

// The scratch list ORVIK.CLAUSULA_IN: empty one list, or add a value to it
// in the column its kind asks for (numbers, dates, texts). Any other kind
// (null, boolean, 64-bit or unsigned integers...) raises "Tipo de dado
// inválido!" before touching the database.
void LimpaClausulaIn(const data::Connection &conn, int chave);
void InsereClausulaIn(const data::Connection &conn, int chave, const QVariant &valor);

// The host's parameter rows ("*BDE*NAME", in N_VALUE order) as lines
// NAME=VALUE joined by line breaks; the rows are deleted (no commit).
QString LeParametrosSessao(const data::Connection &conn);

// a when the condition converts to true, else b.
QVariant Condicional(const QVariant &condicao, const QVariant &a, const QVariant &b);

} // namespace session
