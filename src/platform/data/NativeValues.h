#pragma once

// Values read straight from the engines' results, converted as the Qt drivers
// convert them: the data layer's readers (Query, Cursor) skip the drivers'
// per-value work but must give exactly what the drivers give. Internal to
// platform/data.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

struct pg_result;
typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace data {

// "YYYY-MM-DD..." as DataSet fields parse a stored day (digits at fixed
// places, an invalid day otherwise); nothing when the text is not plain
// ASCII there, which the field's own parsing then handles.
std::optional<QDate> isoDay(const char *text, int size);

// Whether a QString holds the same plain-ASCII text as the UTF-8 bytes
// (false for any other byte, so a mismatch only costs a new string).
bool sameText(const QString &text, const char *utf8, int size);

// Reads what is left of the last statement's results on a PostgreSQL
// session, so its transaction state is idle or in transaction again, not
// active.
void drainPostgres(const QSqlDatabase &db) noexcept;
void drainPostgres(const QSqlDriver *driver) noexcept;

// How a PostgreSQL column's text becomes a value: the Qt driver's types and
// conversions for the common types (its LowPrecisionDouble or HighPrecision
// numbers), the driver itself for the rest.
enum class PgValueKind : unsigned char { Driver, Text, Bool, Int, LongLong, Double, NumericText, Date };

PgValueKind pgValueKind(Oid type, QSql::NumericalPrecisionPolicy policy);

// The value of a result's cell as the driver gives it (a typed null for
// SQL NULL); not for PgValueKind::Driver.
QVariant pgValue(const PGresult *result, int row, int column, PgValueKind kind);

} // namespace data
