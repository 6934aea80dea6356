#pragma once

#include "import/Outcome.h"
#include "platform/data/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace import {

// Amounts are integer cents until they reach the database.
using Cents = data::Cents;

// The file layouts of the import dialog, in the order of its radio group.
enum class Layout { Febraban = 0, Ofx = 1, Txt = 2 };

enum class ReaderKind { Febraban237, Febraban637, Febraban, Ofx, Txt };

// The period of the import: the whole file, or "Somente período" with both ends
// included.
struct Period
{
    QDate first{1890, 1, 1};
    QDate last{2300, 1, 1};

    static Period wholeFile() { return {}; }
    bool contains(QDate day) const { return first <= day && day <= last; }
};

struct ReaderOptions
{
    Period period;
    // The bank code shown for the selected account ("237"); the readers that
    // take one use it in texts, the OFX import also when the file names no bank.
    QString bankCode;
    // OFX only: the selected account's account-number mask and memo end position.
    QString ofxAccountMask;
    int ofxMemoEnd = 0;
};

// One row of the staging table as the reader's insert writes it: trimming,
// upper-casing, zero stripping and blank-to-null already applied. An empty
// optional is a NULL. The opening balance and the two totals are the same on
// every row and live in ReadResult.
struct StagingLine
{
    qint64 banco = 0;
    std::optional<qint64> agencia;
    std::optional<QString> digitoAgencia;
    qint64 conta = 0;
    std::optional<QString> digitoConta;
    QDate dataLancamento;
    Cents valor = 0;
    std::optional<QString> tipo;
    std::optional<QString> historico;
    std::optional<QString> numeroDocumento;
    // 1-based line of the file the row comes from (for OFX: its <STMTTRN> line).
    qsizetype sourceLine = 0;

    friend bool operator==(const StagingLine &, const StagingLine &) = default;
};

// What the first pass keeps for every staged row.
struct FileTotals
{
    Cents saldoInicial = 0;
    Cents totalDebito = 0;
    Cents totalCredito = 0;

    friend bool operator==(const FileTotals &, const FileTotals &) = default;
};

// Which kind of staging insert a reader uses and how the checks vary by reader.
struct ReaderProfile
{
    ReaderKind kind = ReaderKind::Febraban;
    // Rule 1 (bank of the file) with its bank and solution text, for the two
    // fixed-bank readers only.
    std::optional<qint64> requiredBank;
    QString bankSolution;
    QString historySuffix; // rule 5
    QString speciesSuffix; // rule 7
    // The reader's insert block ends with a commit of the session.
    bool commitsEachRow = false;
    // OFX only: the check run empties the reconciled-day register first and
    // refuses the import when reconciled days were met.
    bool refusesReconciledDays = false;
};

// The reader's result for one file.
struct ReadResult
{
    // Ok, or the refusal that ended the read (structure error, unregistered
    // species, a field that does not convert).
    ImportOutcome outcome;
    // Whether the reader got as far as emptying the staging tables. A refusal
    // before that point leaves the previous import's rows alone; one after it
    // leaves the tables holding exactly `lines` (rows staged before the failure).
    bool stagingCleared = false;
    QList<StagingLine> lines;
    FileTotals totals;
    // Statement lines of the file whatever the period (detail / movement
    // records, OFX transactions).
    qsizetype fileLineCount = 0;

    bool ok() const { return outcome.ok(); }
};

} // namespace import
