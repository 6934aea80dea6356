#pragma once

#include "import/ImportTypes.h"

#include <QString>
#include <optional>

// What each column of the staging table takes. SQLite stores any text in a
// VARCHAR(n) and PostgreSQL refuses it with a database error, so a reader's
// value that does not fit is refused here, before anything is staged, with
// the same message on both backends.
namespace import {

// The staging columns a reader fills, in the table's order.
enum class StagingColumn {
    Banco,
    Agencia,
    DigitoAgencia,
    Conta,
    DigitoConta,
    DataLancamento,
    Valor,
    Tipo,
    Historico,
    NumeroDocumento,
    SaldoInicial,
    TotalDebito,
    TotalCredito,
};

struct StagingColumnLimit
{
    StagingColumn column;
    const char *name; // the table's column
    QString campo;    // what the message calls it
    int maxChars = 0; // texts: characters; 0 for the others
};

// Every column, in the table's order.
const QList<StagingColumnLimit> &stagingColumnLimits();

// The largest amount a NUMERIC(15,2) column takes, in cents.
inline constexpr Cents kMaxStagedCents = 999'999'999'999'999;
// INTEGER on PostgreSQL.
inline constexpr qint64 kMaxStagedInteger = 2'147'483'647;

namespace messages {
// "Linha N, campo ...: "text" excede o tamanho do campo (limit)."; line 0
// names no line (the file's totals).
QString valueExceedsField(qsizetype line, const QString &field, const QString &text, const QString &limit);
} // namespace messages

// Cuts `read` at the first row with a value that does not fit its column
// (the rows before it stay, as after a field that does not convert) and makes
// the refusal its outcome. Totals that do not fit refuse every row. A read
// whose rows all fit is left alone.
void refuseOversizedValues(ReadResult &read);

} // namespace import
