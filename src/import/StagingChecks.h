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
#include <QString>
#include <QStringList>
#include <optional>

namespace importer {

// ---- SQL texts (lines, so windows can bind datasets to them)
namespace sql {

// Q_TempExtratoBancario in three reads, resolved and grouped by
// agrupaVerificacao: the agency and account of every quintuple of the file,
// the active rules every history hits, and the staged lines.
QStringList contasDoArquivo();
QStringList regrasDoArquivo();
QStringList linhasDoArquivo();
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
namespace tipo {
inline const QString Banco = QStringLiteral("B");
inline const QString Conta = QStringLiteral("C");
inline const QString Agencia = QStringLiteral("A");
inline const QString Historico = QStringLiteral("H");
inline const QString Especie = QStringLiteral("E");
inline const QString Saldo = QStringLiteral("S");
} // namespace tipo

// The reconciled-day register's key in the scratch list.
inline constexpr int kChaveDiasConciliados = 7;


// One row of the log (TEMP_ERRO_EXTRATO_BANCARIO).
struct Inconsistencia
{
    QString erro;
    QString solucao;
    QString tipo;
    QString historico; // empty: not logged
    QString numeroDocumento;
    QDate dataMovimento;

    friend bool operator==(const Inconsistencia &, const Inconsistencia &) = default;
};

// One line of the inconsistency list (Q_Inconsistencias).
struct InconsistenciaListada
{
    QString erro;
    QString solucao;
    QString tipo; // the text, "Agência"...

    friend bool operator==(const InconsistenciaListada &, const InconsistenciaListada &) = default;
};

// How the checks vary: by reader, and for the review's re-check.
struct CheckContext
{
    // The account selected on screen (rule 2).
    qint64 contaSelecionada = 0;
    // Rule 1: the fixed bank of the reader and its solution text.
    std::optional<qint64> requiredBank;
    QString bankSolution;
    QString suffixHistorico; // rule 5
    QString suffixEspecie;   // rule 7
    // The OFX import and the re-check refuse the file at once when
    // reconciled days were met; the other readers leave that to the commit.
    bool refusesReconciledDays = false;

    static CheckContext forReader(const ReaderProfile &profile, qint64 contaSelecionada);
    // The review's re-check: rules 2 to 7, suffix from the bank code shown.
    static CheckContext forReview(const QString &codigoBanco, qint64 contaSelecionada);
};

// Rules 1 to 7 for one checked row, in order.
QList<Inconsistencia> regrasDaLinha(const CheckedRow &row, const CheckContext &context);
// Rule 9 for the last checked row.
Inconsistencia extratoExistente(const CheckedRow &lastRow);

// ---- the routines of the staging side, each on the session connection

// The checked rows, in the check's order.
QList<CheckedRow> leVerificacao(const data::Connection &conn);

// Inserts one row into the log and commits the session (a transaction that
// was open goes on in a new one).
void GravaInconsistencia(const data::Connection &conn, const Inconsistencia &item);
// Writes many log rows with one prepared statement; the caller commits.
void gravaInconsistencias(const data::Connection &conn, const QList<Inconsistencia> &items);

// Whether the account's statement of the day exists and is reconciled.
bool diaConciliado(const data::Connection &conn, qint64 conta, QDate day);
// The same, and the day's text into the register when it is.
void VerificaDiaConciliado(const data::Connection &conn, qint64 conta, QDate day);

struct DiasConciliadosResult
{
    bool found = false;
    QStringList days; // distinct dd/MM/yyyy, ordered as text
    QString list() const { return days.join(u','); }
};
DiasConciliadosResult DiasConciliados(const data::Connection &conn);

struct UltimaDataResult
{
    int count = 0;
    QDate last;
};
UltimaDataResult UltimaDataImportada(const data::Connection &conn);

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
void limpaStaging(const data::Connection &conn);
// Empties the log only.
void limpaInconsistencias(const data::Connection &conn);
// Stages the reader's rows with the file's balance and totals, with one
// prepared statement.
void gravaStaging(const data::Connection &conn, const QList<StagingLine> &lines,
                  const FileTotals &totals);

// The id of the account's statement of the day, if there is one.
std::optional<qint64> extratoDoDia(const data::Connection &conn, qint64 conta, QDate day);

QList<InconsistenciaListada> listaInconsistencias(const data::Connection &conn);
bool temInconsistencias(const data::Connection &conn);

// What one check run found.
struct CheckRunResult
{
    // The account of the first checked row, 0 when none.
    qint64 contaImportacao = 0;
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
CheckRunResult executaVerificacao(const data::Connection &conn, const QList<CheckedRow> &rows,
                                  const CheckContext &context);

} // namespace importer
