#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The date and number templates of TO_DATE / TO_CHAR as the module writes
// them ("DD/MM/YYYY", "DD/MM/YYYY HH24:MI:SS", "YYYY-MM-DD", "09"), done in
// C++ for the SQLite backend with the results PostgreSQL gives.
namespace backends::formats {

// Reads text by a date template: YYYY, YY, MM, DD, HH24, HH (HH12), MI, SS;
// any other non-alphanumeric character of the template matches any one
// separator of the text; input after the template is ignored. Fields the
// template lacks are 1 (day, month) or 0 (time). Empty on failure, with the
// reason in *error.
std::optional<QDateTime> parseDateTime(const QString &text, const QString &pattern, QString *error = nullptr);

// ISO text as stored by the SQLite backend: "YYYY-MM-DD", optionally
// followed by a blank or "T" and "HH:MM[:SS[.fff]]". *hasTime tells which.
std::optional<QDateTime> parseIso(const QString &text, bool *hasTime = nullptr);

QString formatDateTime(const QDateTime &value, const QString &pattern);

// Number template of digits "9" (blank when a leading zero) and "0" (zero
// kept), "." or "D" for the decimal mark, "," or "G" for grouping, and an
// optional leading "FM" (no padding). A blank or "-" precedes the number for
// its sign; a value too wide for the template gives "#" in every place.
QString formatNumber(double value, const QString &pattern);

// "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS": the stored forms.
QString isoDate(const QDate &date);
QString isoDateTime(const QDateTime &value);

} // namespace backends::formats
