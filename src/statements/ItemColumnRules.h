#pragma once

#include "platform/data/Connection.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

// Which cells of a statement item line may be edited, decided from the line's
// origin and its bank history's flags. Pure functions, so the items window
// only applies what they return.
namespace statements::items {

// The item grid's columns, in their order on screen.
enum class ItemColumn { Origem, Historico, Descricao, Documento, Especie, Valor, Empenho, ObjetoCusto, Cliente };

// The items query's field behind a column ("CODIGO_EMPENHO" for Empenho...).
QString fieldName(ItemColumn column);

// A code cell holds a value: not null and not blank text.
bool isFilled(const QVariant &value);
// The whole number in a code cell; 0 for an empty cell or text that is not a
// whole number.
qint64 codeValue(const QVariant &value);

// The bank history's row as the flags query (Q_Verifica) reads it. A flag is
// set when its column holds 1.
struct HistoryFlags
{
    bool gerarMovimentoBancario = false;
    bool geraCreditoIndefinido = false;
    bool permiteAlterarEspecie = false;
    bool permiteAlterarEmpenho = false;
    bool permiteAlterarObjetoCusto = false;
    QVariant codigoEspecieMovimento; // the history's defaults, null when none
    QVariant codigoEmpenho;
    QVariant codigoObjetoCusto;
    QString descricao;
};

// What is known of the current line's history when the rules run.
struct HistoryState
{
    enum Status {
        NotRead,    // empty grid, or a line without history: nothing to read
        Found,      // `flags` holds the history's row
        Missing,    // no such history: counts as no flag set
        ReadFailed, // the flags could not be read
    };
    Status status = NotRead;
    HistoryFlags flags;

    static HistoryState notRead() { return {}; }
    static HistoryState found(const HistoryFlags &f) { return {Found, f}; }
    static HistoryState missing() { return {Missing, {}}; }
    static HistoryState readFailed() { return {ReadFailed, {}}; }
};

// Editability to set on the grid's columns. A column that is not in
// `editable` keeps what it has.
struct ColumnRules
{
    QString commitmentCaption;
    QMap<ItemColumn, bool> editable;

    // The column's new editability, or nullopt when it is left alone.
    std::optional<bool> of(ItemColumn column) const;
};

// Caption of the commitment column: "Conta Contábil" with the unified chart
// of accounts (1), "Empenho" otherwise.
QString commitmentCaption(int planoContasUnificado);

// The columns on show, by the current line's origin alone ("A" automatic,
// anything else manual, also an empty grid): manual lines open history,
// document, species, amount, commitment and cost object; automatic ones
// only the history. The customer column is left alone.
ColumnRules columnsByOrigin(int planoContasUnificado, const QString &origem);

// `HabilitaColunas`: the caption, then, unless the history was not read
// (empty grid, line without history), every column by origin and flags:
// history always; document, species and amount on manual lines;
// commitment and cost object when the history generates a bank movement or
// an undefined credit and allows changing them; customer when it generates
// an undefined credit. A missing history has no flag set; a failed read
// locks species, commitment, cost object and customer.
ColumnRules HabilitaColunas(int planoContasUnificado, const QString &origem, const HistoryState &history);

// The same for a line on the database: reads the history's flags
// (Q_Verifica) unless the grid is empty or the line has no history; a read
// that fails counts as HistoryState::ReadFailed.
ColumnRules HabilitaColunas(const data::Connection &conn, int planoContasUnificado, bool gridEmpty,
                            const QString &origem, const QVariant &codigoHistorico);

// The history state of a line, read from the database as HabilitaColunas
// reads it.
HistoryState readHistoryState(const data::Connection &conn, bool gridEmpty, const QVariant &codigoHistorico);

// What the species lookup (button or F3) does on the current line: open on
// a manual line whose history exists and allows changing its species; turn
// the column read-only when the history exists without that flag; nothing
// otherwise.
enum class SpeciesLookupGate { Open, MakeReadOnly, Nothing };
SpeciesLookupGate speciesLookupGate(const QString &origem, const HistoryState &history);

// The history lookup opens only on an open or divergent statement.
bool historyLookupAllowed(const QString &situacao);

} // namespace statements::items
