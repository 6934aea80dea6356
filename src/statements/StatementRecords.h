#pragma once

#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QList>
#include <QString>
#include <QStringList>

// The statement tables as this module reads and writes them: their codes,
// sequences and every statement issued on them. Parameters are bound by
// name; numbers as floating-point values, days as QDate (a QDateTime would
// not match a stored day on SQLite). Column names that reach a grid are
// given as quoted upper-case aliases, so a title click or a filter that
// names the column in double quotes finds it on both backends.
namespace statements::records {

// Situation of a statement (SITUACAO).
inline const QString kSituationOpen = QStringLiteral("A");
inline const QString kSituationDivergent = QStringLiteral("D");
inline const QString kSituationReconciled = QStringLiteral("C");

// Origin of a statement or item (ORIGEM); null reads as manual.
inline const QString kOriginManual = QStringLiteral("M");
inline const QString kOriginAutomatic = QStringLiteral("A");

// Species type (ESPECIE_MOVIMENTO.TIPO).
inline const QString kTypeDebit = QStringLiteral("D");
inline const QString kTypeCredit = QStringLiteral("C");

// Sequences, as ProximaSequencia takes them.
inline const QString kStatementSequence = QStringLiteral("ORVIK_FIN.SQ_EXTRATO_BANCARIO");
inline const QString kItemSequence = QStringLiteral("ORVIK_FIN.SQ_EXTRATO_BANCARIO_ITEM");

// "Aberto", "Divergente", "Conciliado"; empty for any other code.
QString situationDescription(const QString &situacao);
// "Manual" for "M" or null, "Automático" for "A", empty otherwise.
QString originDescription(const QString &origem);
// One of the descriptions above (as the SQL gives them, always Portuguese)
// in the language of the windows; any other text as it is.
QString shownDescription(const QString &descricao);

// ---- statement headers

// The statements of one account in a period (:SEQUENCIAL_CONTA_CORRENTE,
// :DATA_INICIAL and :DATA_FINAL, both days included), one row per statement
// with LANCAMENTO (item count), VALOR_DEBITO and VALOR_CREDITO (sums by the
// species' type), DESCRICAO_SITUACAO and DESC_ORIGEM, ordered by day. The
// text ends with the closing line of its outer "SELECT *", so the WHERE and
// ORDER BY marker sections of a list window can be appended after it.
QStringList statementListSql();
// Types of the list's columns (SQLite reports none for expressions).
QList<data::FieldDef> statementListFields();

// Insert, modify and delete of a header row of the list (":OLD_" names the
// value as read). The day is stored without its time of day and never
// changes afterwards; the items of a deleted header are not touched here.
data::UpdateSql headerUpdateSql();

// Header of an imported statement: :ID_EXTRATO_BANCARIO,
// :SEQUENCIAL_CONTA_CORRENTE, :DATA_MOVIMENTO; open and automatic.
QStringList importHeaderInsertSql();
// The imported file, byte for byte: :ARQUIVO_IMPORTADO for
// :ID_EXTRATO_BANCARIO.
QStringList importFileUpdateSql();

// Statement of an account (:CONTA) on a day (:DATA_MOVIMENTO): every column.
QStringList existingStatementSql();
// The same question, asking only for the id.
QStringList existingStatementIdSql();

// Makes the session's transaction the only one that may create statements of
// the account until it ends (or rolls back to a savepoint taken before):
// two imports of the same file would otherwise both pass the existence check
// and store the lines twice. PostgreSQL: a transaction-scoped advisory lock
// keyed by the account (a second caller waits). SQLite: nothing to do, the
// module's transactions hold the database's write lock from their start.
void lockAccountStatements(const data::Connection &conn, qint64 conta);

// ---- statement items

// Items of one statement (:id_extrato_bancario) for the statement check
// report, with the descriptions of history, cost object and commitment.
QStringList reportItemsSql();
QList<data::FieldDef> reportItemsFields();

// Items of one statement (:ID_EXTRATO_BANCARIO) as the items window edits
// them. The ordering follows an ORDER BY marker line, so a title click
// replaces it.
QStringList itemsSql();
QList<data::FieldDef> itemsFields();

// Insert, modify and delete of the items window. The amount is stored
// rounded to 2 decimals by the database; a typed item has no ORIGEM.
data::UpdateSql itemUpdateSql();

// Item of an import commit: its id from the sequence, the amount rounded,
// commitment and cost object 0 stored as none, ORIGEM automatic.
// :ID_EXTRATO_BANCARIO, :CODIGO_HISTORICO_BANCARIO, :DOCUMENTO, :VALOR,
// :CODIGO_ESPECIE_MOVIMENTO, :CODIGO_EMPENHO, :CODIGO_OBJETO_CUSTO.
QStringList importItemInsertSql();

} // namespace statements::records
