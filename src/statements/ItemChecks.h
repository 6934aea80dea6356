#pragma once

#include "platform/data/Connection.h"
#include "statements/ItemColumnRules.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace data {
class DataSet;
}

// The rules a statement item must satisfy in the statement items window:
// the history's defaults, the checks run when the focus leaves a cell, the
// checks before a line is saved and the check of "&Modifica" on an
// automatic line. Each returns what the window must do; none shows anything
// or writes to the database.
namespace statements::items {

// The values of one item line, by the items query's fields.
struct ItemValues
{
    QVariant codigoHistoricoBancario;
    QVariant descricao;
    QVariant documento;
    QVariant valor;
    QVariant codigoEspecieMovimento;
    QVariant codigoEmpenho;
    QVariant codigoObjetoCusto;
    QVariant codigoCliente;

    QVariant value(ItemColumn column) const;
    void setValue(ItemColumn column, const QVariant &value);
};

enum class LineState { Browse, Edit, Insert };

// A line as the rules see it: its current values, its values as read from
// the database, its origin and whether it is being edited or inserted.
struct ItemLine
{
    ItemValues current;
    ItemValues asRead;
    QString origem = QStringLiteral("M"); // "A" automatic, anything else manual
    LineState state = LineState::Browse;

    bool isAutomatic() const;
    bool isEditing() const { return state != LineState::Browse; }

    // The current row of the items query (fields missing from it stay null).
    static ItemLine fromDataSet(const data::DataSet &items);
};

// What the rules read besides the line.
struct ItemCheckContext
{
    data::Connection conn;
    QString situacao;             // the statement header's SITUACAO
    int planoContasUnificado = 0; // 1: one unified chart of accounts
    QVariant codigoEmpresa;       // the company selected in the list window
};

enum class Severity { None, Error, Warning };

// A value the window writes into the line (a null value clears the field).
struct FieldValue
{
    ItemColumn column;
    QVariant value;
    bool operator==(const FieldValue &o) const { return column == o.column && value == o.value; }
};

// The outcome of a rule. The window first writes `set` into the line (also
// on a refusal), applies `columns` to the grid when given, then, on a
// refusal, shows `message` with its kind, performs "&Modifica" when asked,
// focuses `focus` when given and cancels the action under way (the line
// stays in edit state).
struct CheckResult
{
    bool refused = false;
    QString rule; // "H3", "S7"... of the rule that decided; empty when none did
    Severity kind = Severity::None;
    QString message;
    std::optional<ItemColumn> focus;
    QList<FieldValue> set;
    std::optional<ColumnRules> columns;
    bool performModifica = false;

    bool passed() const { return !refused; }
};

// Writes `set` of a result into the current row of the items query, which
// must be in edit or insert state.
void applyValues(const CheckResult &result, data::DataSet &items);

// `AplicaPadraoHistorico`: on a new line, or one whose history differs from
// the one read, the history's defaults: when the line has no species yet,
// the history's species and the document "."; in any case the history's
// commitment and cost object (empty ones too). A history that does not
// exist clears commitment and cost object. Only `set` is filled.
CheckResult AplicaPadraoHistorico(const data::Connection &conn, const ItemLine &line);

// `EspecieDiferente`: the species of history `codigoHistorico` differs,
// compared as text, from `especieDaLinha`.
bool EspecieDiferente(const data::Connection &conn, const QVariant &codigoHistorico, const QVariant &especieDaLinha);

// The rules by their codes (CheckResult::rule).
// When the focus leaves a cell:
//   H0 no history typed: nothing is checked     H1 the statement is not open
//   H2 history not registered                   H3 new history creates undefined credit, the old one did not
//   H4 the reverse of H3                        H5 history accepted: its description and defaults
//   E1 commitment not found                     E2 commitment inactive
//   E3 commitment not enabled for finance       O1 cost object inactive
//   O2 cost object not the line's account's     C1 customer not found
//   P1 species not registered
// Before the line is saved:
//   S1 no amount                                S2 automatic line whose history now has another species
//   S3 commitment refuses bank movements        S4 cost object inactive
//   S5 cost object not the commitment's         S6 cost object not the account's (unified chart)
//   S7 cost object not in the account's apportionment
//   S8 account takes no cost object: cleared silently
//   S9 commitment not a visible account of the company
// On "&Modifica": M1, as S2.

// The cell checks, run when the focus leaves `column` (H0 to H5 for the
// history, E1 to E3 for the commitment, O1 and O2 for the cost object, C1
// for the customer, P1 for the species: a typed species must be registered).
// Only on a line being edited and for a column that is
// editable: the column rules (HabilitaColunas) are recomputed first and
// returned in `columns`; a column they leave alone counts as
// `columnEditable`, the editability the grid gives it now. `cellEdited`:
// the cell's value was being edited (the commitment and cost object checks
// need it).
CheckResult checkCellLeft(const ItemCheckContext &ctx, const ItemLine &line, ItemColumn column, bool columnEditable,
                          bool cellEdited);

// The save checks S1 to S9, in order, before the line is written, with P1
// again after S2 (a save may come before the focus leaves the species). S8
// clears the cost object without a message and lets the line go on.
CheckResult checkBeforePost(const ItemCheckContext &ctx, const ItemLine &line);

// M1, "&Modifica" on an automatic line whose history now has another
// species than the line.
CheckResult checkModifica(const ItemCheckContext &ctx, const ItemLine &line);

} // namespace statements::items
