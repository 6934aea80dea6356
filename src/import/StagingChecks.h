#pragma once

// The staging tables, the check query and its rules, the inconsistency log
// and the reconciled-day register: everything the readers and the review
// share on the database side. No windows: every result is a value or an
// ImportOutcome.

#include "import/CheckGrouping.h"
#include "import/ImportTypes.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace import {

// ---- SQL texts (lines, so windows can bind datasets to them)
namespace sql {

// Q_TempExtratoBancario in three reads, resolved and grouped by
// groupCheckedRows: the agency and account of every quintuple of the file,
// the active rules every history hits, and the staged lines.
QStringList fileAccounts();
QStringList fileRules();
QStringList stagedLines();
// Q_Inconsistencias: distinct (ERRO, SOLUCAO, TIPO as text), ordered by the text.
QStringList inconsistencias();
// Q_Data_Inconsistencias: DATA and TABINDEX (from 1) of every staged day.
QStringList dataInconsistencias();
// Q_MovimentoExtrato: the staged lines of :DATA_MOVIMENTO with their mark
// INCONSISTENCIA ('N', 'E' or 'I').
QStringList movimentoExtrato();
// UPD_MovimentoExtrato: :HISTORICO for the staged rows equal to the line as
// read (:OLD_NUMERO_DOCUMENTO, :OLD_HISTORICO, :OLD_DATA_LANCAMENTO,
// :OLD_CONTA, :OLD_BANCO).
QStringList updMovimentoExtrato();
// Q_Total: TOTAL_DEBITO, TOTAL_CREDITO and QTDE_LANCAMENTO over all days.
QStringList total();
// Q_ExtratoBancario is statements::records::existingStatementIdSql().

// The condition that the correspondence rule `hc` belongs to the bank
// `bank`, is in use and matches the upper-cased history `upper` (both SQL
// expressions): equal (kind 0) or beginning with the rule's text (kind 1).
QString ruleMatches(const QString &bank, const QString &upper);

} // namespace sql

// Kind codes of the log. The inconsistency list (sql::inconsistencias) shows
// them as "Banco", "Agência", "Conta", "Espécie de Movimento", "Histórico"
// and "Saldo".
namespace logKind {
inline const QString Bank = QStringLiteral("B");
inline const QString Account = QStringLiteral("C");
inline const QString Agency = QStringLiteral("A");
inline const QString History = QStringLiteral("H");
inline const QString Species = QStringLiteral("E");
inline const QString Balance = QStringLiteral("S");
} // namespace logKind

// The reconciled-day register's key in the scratch list.
inline constexpr int kReconciledDaysKey = 7;

// One row of the log (TEMP_ERRO_EXTRATO_BANCARIO).
struct Inconsistency
{
    QString erro;
    QString solucao;
    QString tipo;
    QString historico; // empty: not logged
    QString numeroDocumento;
    QDate dataMovimento;

    friend bool operator==(const Inconsistency &, const Inconsistency &) = default;
};

// One line of the inconsistency list (Q_Inconsistencias).
struct ListedInconsistency
{
    QString erro;
    QString solucao;
    QString tipo; // the text, "Agência"...

    friend bool operator==(const ListedInconsistency &, const ListedInconsistency &) = default;
};

// How the checks vary: by reader, and for the review's re-check.
struct CheckContext
{
    // The account selected on screen (rule 2).
    qint64 selectedAccount = 0;
    // Rule 1: the fixed bank of the reader and its solution text.
    std::optional<qint64> requiredBank;
    QString bankSolution;
    QString historySuffix; // rule 5
    QString speciesSuffix; // rule 7
    // The OFX import and the re-check refuse the file at once when
    // reconciled days were met; the other readers leave that to the commit.
    bool refusesReconciledDays = false;
    // Days already imported, with the option to import only new days: those
    // imported alike are not looked up for reconciliation nor for rule 9;
    // those that differ carry their own inconsistency instead of rule 9's.
    QSet<QDate> importedDays;
    QSet<QDate> differingDays;

    static CheckContext forReader(const ReaderProfile &profile, qint64 selectedAccount);
    // The review's re-check: rules 2 to 7, suffix from the bank code shown.
    static CheckContext forReview(const QString &codigoBanco, qint64 selectedAccount);
};

// Rules 1 to 7 for one checked row, in order.
QList<Inconsistency> lineRules(const CheckedRow &row, const CheckContext &context);
// Rule 9 for the last checked row.
Inconsistency existingStatementInconsistency(const CheckedRow &lastRow);

// ---- the routines of the staging side, each on the session connection

// The checked rows, in the check's order.
QList<CheckedRow> readCheckedRows(const data::Connection &conn);

// Inserts one row into the log and commits the session (a transaction that
// was open goes on in a new one).
void GravaInconsistencia(const data::Connection &conn, const Inconsistency &item);
// Writes many log rows with one prepared statement; the caller commits.
void writeInconsistencies(const data::Connection &conn, const QList<Inconsistency> &items);

// Whether the account's statement of the day exists and is reconciled.
bool dayReconciled(const data::Connection &conn, qint64 conta, QDate day);
// The same, and the day's text into the register when it is.
void VerificaDiaConciliado(const data::Connection &conn, qint64 conta, QDate day);

struct DiasConciliadosResult
{
    bool found = false;
    QStringList days; // distinct dd/MM/yyyy, ordered as text
    QString list() const { return days.join(u','); }
};
DiasConciliadosResult DiasConciliados(const data::Connection &conn);

struct UltimaDataImportadaResult
{
    int count = 0;
    QDate last;
};
UltimaDataImportadaResult UltimaDataImportada(const data::Connection &conn);

// Rolls back the import transaction when one is open.
void DesfazTransacao(const data::Connection &conn);
// Commits the session's open transaction and opens the next one, so that
// what the import does after a commit is still undone by its rollback.
// Outside a transaction there is nothing to commit and none is opened.
void commitAndContinue(const data::Connection &conn);
// Ends one step of an import (reading, a correction, a re-check, a failed
// commit) before the review waits for the user. On SQLite the staged rows
// are the connection's own, while an open transaction would keep the shared
// files locked for as long as the review stays open: it is committed. On
// PostgreSQL the transaction holds only the session's rows and stays open
// until the review commits or leaves.
void settleStep(const data::Connection &conn);

// Empties both staging tables.
void clearStaging(const data::Connection &conn);
// Empties the log only.
void clearInconsistencies(const data::Connection &conn);
// Stages the reader's rows with the file's balance and totals, with one
// prepared statement.
void writeStaging(const data::Connection &conn, const QList<StagingLine> &lines, const FileTotals &totals);

// The id of the account's statement of the day, if there is one.
std::optional<qint64> statementOfDay(const data::Connection &conn, qint64 conta, QDate day);

QList<ListedInconsistency> listInconsistencies(const data::Connection &conn);
bool hasInconsistencies(const data::Connection &conn);

// What one check run found.
struct CheckRunResult
{
    // The account of the first checked row, 0 when none.
    qint64 account = 0;
    qsizetype checkedRows = 0;
    qsizetype logged = 0;
    // Filled when the run refused the file for reconciled days: the
    // transaction has been rolled back and this is the warning to show.
    std::optional<ImportOutcome> refusal;
};

// Rules 1 to 8 over `rows` (the check query as just read), then, unless the
// file was refused for reconciled days, rule 9. Log rows are written with
// one prepared statement and committed once when there are any, so the log
// outlives any later rollback of the import. The reconciled-day register is
// emptied first and refilled with this run's days (left uncommitted).
CheckRunResult runChecks(const data::Connection &conn, const QList<CheckedRow> &rows, const CheckContext &context);

} // namespace import
