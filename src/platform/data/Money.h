#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QVariant;

namespace data {

// Amounts are integer cents from the bank file to the database.
using Cents = qint64;

// "-1234.56": exact, for binding amounts and for machine-read output (the
// server converts the text). What a person reads goes through formatFloat.
QString decimalText(Cents cents);
// Cents of an amount read back: an integer, a double or decimal text (what
// either backend returns for a NUMERIC column or a SUM over it). Null gives
// no value. Digits past the second decimal round half away from zero.
std::optional<Cents> centsOf(const QVariant &value);

} // namespace data
