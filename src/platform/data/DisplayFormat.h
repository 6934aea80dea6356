#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace data {

// Number masks as the windows and reports write them ("###,###,##0.00",
// ",0.00;-,0.00", "Total:,0"): '0' a digit always shown, '#' a digit when
// needed, ',' thousands grouping, '.' the decimal point, up to three
// sections positive;negative;zero, any other character literal. Output uses
// the Brazilian separators ("." thousands, "," decimals).
QString formatFloat(const QString &mask, double value);

// How the module shows money.
inline const QString kMoneyMask = QStringLiteral("###,###,##0.00");

// Dates as "dd/mm/yyyy"; a date-time adds " hh:mm:ss" unless it is midnight.
QString formatDate(const QDate &date);
QString formatDateTime(const QDateTime &dateTime);
// Date and time masks as reports write them ("DD/MM/YYYY HH:MM"): YYYY or
// YY the year, MM the month (the minutes right after an hour), DD the day,
// HH the hour (24 h), NN or MI the minutes, SS the seconds; letters are
// read in either case, text in quotes and anything else is literal. An empty mask gives
// formatDateTime.
QString formatDateTimeMask(const QString &mask, const QDateTime &dateTime);
// Plain number text with the decimal comma, as many decimals as needed.
QString formatNumber(double value);

// A number as a person types it with grouping (pt_BR: "1.000,50"), read
// strictly: an optional "-", digits either plain or in groups of three after
// a first group of one to three, then optionally the decimal mark and at
// most `decimals` digits ("12.5" reads neither way and is refused). The
// result is the number in plain SQL form ("-1000.50"); anything else, an
// empty text included, gives nullopt.
std::optional<QString> readGroupedNumber(const QString &text, QChar groupSeparator, QChar decimalSeparator,
                                         int decimals);

} // namespace data
