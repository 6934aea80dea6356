/*
 * Checks a bank-statement item line when a cell is left, before the line is saved and when it is
 * modified, returning a CheckResult and never writing to the grid itself. ItemLine::fromDataSet
 * copies the grid row into current values and values as read, plus the origin and the state.
 * checkCellLeft, checkBeforePost and checkModifica then run lookups on the context's connection
 * and report the first refused rule, with its severity, message and focus column. A result can
 * also carry field values to write, which applyValues puts into the items data set in order, and
 * the column rules from HabilitaColunas.
 */
#include "statements/ItemChecks.h"

#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "statements/ItemData.h"
#include "statements/StatementRecords.h"

#include <QCoreApplication>

namespace statements::items {

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP marks, so the marked texts are found when they
// are translated.
QString tr(const char *text)
{
    return QCoreApplication::translate("statements::items", text);
}

// The returned result has an empty set of values; callers append to it when a refusal must also
// change the line.
CheckResult refuse(const char *rule, Severity kind, const QString &message,
                   std::optional<ItemColumn> focus = std::nullopt)
{
    CheckResult r;
    r.refused = true;
    r.rule = QString::fromLatin1(rule);
    r.kind = kind;
    r.message = message;
    r.focus = focus;
    return r;
}

// The S2/M1 text, shared by the two rules.
QString automaticOriginMessage()
{
    return tr(QT_TRANSLATE_NOOP("statements::items",
                                "Quando a Origem foi Automático, Só é pemitido alterar o Histórico "
                                "para o mesmo tipo de Espécie "
                                "do Histórico anterior. Verifique!"));
}

// "Empty or 0": an empty cell or a number equal to zero. Text that is not a
// number is a code like any other (and will not be found).
bool isEmptyOrZero(const QVariant &value)
{
    // Examples: an empty cell, "0" and " 0.00 " count as empty, while "abc" does not, because it
    // fails the number conversion.
    if (!isFilled(value))
        return true;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && number == 0;
}

// A code bound as the statements bind numbers.
double codeParam(const QVariant &value)
{
    return double(codeValue(value));
}

// The commitment's row of ORVIK_GER.EMPENHO.
struct Commitment
{
    bool found = false;
    int ativo = 0;
    int tipoEmpenhoFinanceiro = 0;
};

// When no row exists, found stays false and the other fields stay 0, so callers test found first.
Commitment readCommitment(const data::Connection &conn, const QVariant &codigoEmpenho)
{
    data::Query q(conn, {QStringLiteral("SELECT ativo, tipo_empenho_financeiro FROM ORVIK_GER.EMPENHO"),
                         QStringLiteral(" WHERE codigo_empenho = :codigo_empenho")});
    q.setParam(QStringLiteral("codigo_empenho"), codeParam(codigoEmpenho));
    q.open();
    Commitment e;
    if (q.isEmpty())
        return e;
    q.first();
    e.found = true;
    e.ativo = q.fieldByName(QStringLiteral("ativo")).value().toInt();
    e.tipoEmpenhoFinanceiro = q.fieldByName(QStringLiteral("tipo_empenho_financeiro")).value().toInt();
    return e;
}

// What the cost-object query of the chart finds for the line's cost object
// and commitment.
enum class CostObjectFound { NoRow, Active, Inactive };

CostObjectFound findCostObject(const ItemCheckContext &ctx, const QVariant &objetoCusto, const QVariant &empenho)
{
    QStringList sql;
    // The unified chart's query keeps only active objects, so Inactive can come only from the
    // other chart's query.
    if (ctx.planoContasUnificado == 1) {
        // Active, and either without apportionment rows or with one whose
        // account has no commitment or has the line's.
        sql = QStringList{
            QStringLiteral("SELECT O.ATIVO"),
            QStringLiteral("  FROM ORVIK_GER.OBJETO_CUSTO O"),
            QStringLiteral("  LEFT JOIN ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO E"
                           " ON E.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"),
            QStringLiteral("  LEFT JOIN ORVIK_GER.EMPENHO EM ON E.CODIGO_CONTA_CONTABIL = "
                           "EM.ID_CONTA_CONTABIL"),
            QStringLiteral(" WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO"),
            QStringLiteral("   AND O.ATIVO = 1"),
            QStringLiteral("   AND COALESCE(EM.CODIGO_EMPENHO, :CODIGO_EMPENHO) = :CODIGO_EMPENHO"),
        };
    } else {
        // An inner join with EMPENHO_CONTA, so a cost object that is not linked to the commitment
        // gives no row.
        sql = QStringList{
            QStringLiteral("SELECT o.ativo"),
            QStringLiteral("  FROM ORVIK_GER.OBJETO_CUSTO o, ORVIK_GER.EMPENHO_CONTA e"),
            QStringLiteral(" WHERE o.codigo_objeto_custo = :CODIGO_OBJETO_CUSTO"),
            QStringLiteral("   AND o.codigo_objeto_custo = e.codigo_objeto_custo"),
            QStringLiteral("   AND e.codigo_empenho = :CODIGO_EMPENHO"),
        };
    }
    data::Query q(ctx.conn, sql);
    q.setParam(QStringLiteral("CODIGO_OBJETO_CUSTO"), codeParam(objetoCusto));
    // No commitment matches nothing, as a null would.
    q.setParam(QStringLiteral("CODIGO_EMPENHO"), isFilled(empenho) ? QVariant(codeParam(empenho)) : QVariant());
    q.open();
    // When the joins give several rows, only the first row's ATIVO decides the result.
    if (q.isEmpty())
        return CostObjectFound::NoRow;
    q.first();
    return q.fieldByName(QStringLiteral("ativo")).value().toInt() == 0 ? CostObjectFound::Inactive
                                                                       : CostObjectFound::Active;
}

// S7: an active cost object in the account's apportionment table.
bool costObjectApportioned(const ItemCheckContext &ctx, const QVariant &objetoCusto, qint64 codigoContaContabil)
{
    if (!isFilled(objetoCusto))
        return false;
    // Counts rows that join the active cost object to the account; an empty cost object answers
    // false without a query.
    const QVariant n =
        ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_GER.OBJETO_CUSTO O"
                                       " JOIN ORVIK_FIS.CONTA_CONTABIL_OBJETO_CUSTO R ON R.CODIGO_OBJETO_CUSTO = "
                                       "O.CODIGO_OBJETO_CUSTO"
                                       " WHERE O.CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO AND O.ATIVO = 1"
                                       " AND R.CODIGO_CONTA_CONTABIL = :CODIGO_CONTA_CONTABIL"),
                        {{QStringLiteral("CODIGO_OBJETO_CUSTO"), codeParam(objetoCusto)},
                         {QStringLiteral("CODIGO_CONTA_CONTABIL"), double(codigoContaContabil)}});
    return n.toInt() > 0;
}

// S9: an active financial commitment that is a leaf account of the company
// (or of the company it is a branch of).
bool commitmentVisible(const ItemCheckContext &ctx, const QVariant &empenho)
{
    // The commitment's code is matched against the account's CONTA, and possuiFilhos equal to 0
    // keeps only leaf accounts. The company parameter feeds the condition built by
    // companyAccountCondition.
    const QVariant n =
        ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_GER.EMPENHO EM"
                                       " WHERE EM.CODIGO_EMPENHO = :CODIGO_EMPENHO AND EM.ATIVO = 1"
                                       " AND EM.TIPO_EMPENHO_FINANCEIRO = 1"
                                       " AND EXISTS (SELECT 1 FROM ORVIK_FIS.CONTA_CONTABIL C"
                                       " WHERE C.CONTA = EM.CODIGO_EMPENHO AND ") +
                            companyAccountCondition(QStringLiteral("C")) + QStringLiteral(" AND ") +
                            session::ServerRoutines::possuiFilhosSql(QStringLiteral("C.CODIGO_CONTA_CONTABIL")) +
                            QStringLiteral(" = 0)"),
                        {{QStringLiteral("CODIGO_EMPENHO"), codeParam(empenho)},
                         {QStringLiteral("CODIGO_EMPRESA"), companyParam(ctx.codigoEmpresa)}});
    return n.toInt() > 0;
}

bool customerExists(const ItemCheckContext &ctx, const QVariant &cliente)
{
    const QVariant n =
        ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.CLIENTE WHERE codigo_cliente = :codigo_cliente"),
                        {{QStringLiteral("codigo_cliente"), codeParam(cliente)}});
    return n.toInt() > 0;
}

// Example: an edited line whose history went from 10 to 12 takes defaults, one that still has 10
// does not, and a new line always does.
bool defaultsApply(const ItemLine &line)
{
    return line.state == LineState::Insert ||
           codeValue(line.current.codigoHistoricoBancario) != codeValue(line.asRead.codigoHistoricoBancario);
}

// The defaults of a history already read (nullopt: it does not exist).
QList<FieldValue> historyDefaults(const ItemLine &line, const std::optional<HistoryFlags> &flags)
{
    QList<FieldValue> set;
    // An unknown history clears the commitment and the cost object and leaves the species as it
    // is.
    if (!flags) {
        set << FieldValue{ItemColumn::Empenho, QVariant()} << FieldValue{ItemColumn::ObjetoCusto, QVariant()};
        return set;
    }
    // The species and a "." document are set only when the line has no species, so a typed species
    // is kept.
    if (!isFilled(line.current.codigoEspecieMovimento)) {
        set << FieldValue{ItemColumn::Especie, flags->codigoEspecieMovimento}
            << FieldValue{ItemColumn::Documento, QStringLiteral(".")};
    }
    set << FieldValue{ItemColumn::Empenho, flags->codigoEmpenho}
        << FieldValue{ItemColumn::ObjetoCusto, flags->codigoObjetoCusto};
    return set;
}

CheckResult checkHistory(const ItemCheckContext &ctx, const ItemLine &line)
{
    const QVariant historico = line.current.codigoHistoricoBancario;
    // H0: an empty or zero history is not checked and nothing is set.
    if (isEmptyOrZero(historico))
        return {}; // H0

    // Only open or divergent statements may change a history.
    if (ctx.situacao != records::kSituationOpen && ctx.situacao != records::kSituationDivergent)
        return refuse(
            "H1", Severity::Error,
            tr(QT_TRANSLATE_NOOP("statements::items",
                                 "O Extrato Bancário não está em aberto. O Histórico não pode ser alterado. !")),
            ItemColumn::Historico);

    const std::optional<HistoryFlags> newFlags = readHistory(ctx.conn, historico);
    if (!newFlags) {
        CheckResult r = refuse("H2", Severity::Error,
                               tr(QT_TRANSLATE_NOOP("statements::items", "Histórico Bancário inexistente !")),
                               ItemColumn::Historico);
        // No other history's description stays beside the refused code.
        r.set << FieldValue{ItemColumn::Descricao, QVariant()} << FieldValue{ItemColumn::Empenho, QVariant()}
              << FieldValue{ItemColumn::ObjetoCusto, QVariant()};
        return r;
    }

    // The previous history is the one read from the database; a new line,
    // or one read without history, has none and cannot diverge.
    const QVariant asRead = line.asRead.codigoHistoricoBancario;
    const bool hasOldHistory = line.state != LineState::Insert && !isEmptyOrZero(asRead);
    if (hasOldHistory && codeValue(asRead) != codeValue(historico)) {
        const std::optional<HistoryFlags> oldFlags = readHistory(ctx.conn, asRead);
        // An old history that no longer exists counts as not generating undefined credit.
        const bool oldGenerates = oldFlags && oldFlags->geraCreditoIndefinido;
        // Only a change in the undefined-credit flag refuses. Old true and new false gives H4; old
        // false and new true gives H3.
        if (oldGenerates != newFlags->geraCreditoIndefinido) {
            CheckResult r =
                newFlags->geraCreditoIndefinido
                    ? refuse("H3", Severity::Error,
                             tr(QT_TRANSLATE_NOOP("statements::items",
                                                  "O Histórico não pode ser alterado pois o novo historico Gera "
                                                  "Crédito "
                                                  "Indefinido, divergindo do anterior! Faça um novo lançamento")),
                             ItemColumn::Historico)
                    : refuse("H4", Severity::Error,
                             tr(QT_TRANSLATE_NOOP("statements::items",
                                                  "O Histórico não pode ser alterado pois o novo historico Não Gera "
                                                  "Crédito Indefinido, divergindo do anterior! Faça um novo "
                                                  "lançamento")),
                             ItemColumn::Historico);
            // The line goes back to what it was, also when a lookup has
            // already brought the new history's description and defaults.
            r.set << FieldValue{ItemColumn::Historico, asRead}
                  << FieldValue{ItemColumn::Descricao, line.asRead.descricao}
                  << FieldValue{ItemColumn::Empenho, line.asRead.codigoEmpenho}
                  << FieldValue{ItemColumn::ObjetoCusto, line.asRead.codigoObjetoCusto};
            return r;
        }
    }

    // H5
    CheckResult r;
    // H5 is not a refusal. The rule is named so the caller knows the description and any defaults
    // in the set are to be applied.
    r.rule = QStringLiteral("H5");
    r.set << FieldValue{ItemColumn::Descricao, newFlags->descricao};
    if (defaultsApply(line))
        r.set << historyDefaults(line, newFlags);
    return r;
}

CheckResult checkCommitment(const ItemCheckContext &ctx, const ItemLine &line, bool cellEdited)
{
    const QVariant empenho = line.current.codigoEmpenho;
    // The commitment is checked only when the cell was edited and holds a value.
    if (!isFilled(empenho) || !cellEdited)
        return {};
    // Checked in order: not found, then inactive, then not enabled for the financial module. Each
    // is only a warning.
    const Commitment e = readCommitment(ctx.conn, empenho);
    if (!e.found)
        return refuse("E1", Severity::Warning, tr(QT_TRANSLATE_NOOP("statements::items", "Empenho não encontrado!!")),
                      ItemColumn::Empenho);
    if (e.ativo == 0)
        return refuse("E2", Severity::Warning, tr(QT_TRANSLATE_NOOP("statements::items", "Empenho Desativado!!")),
                      ItemColumn::Empenho);
    if (e.tipoEmpenhoFinanceiro == 0)
        return refuse("E3", Severity::Warning,
                      tr(QT_TRANSLATE_NOOP("statements::items", "Empenho não ativado para Financeiro!!")),
                      ItemColumn::Empenho);
    return {};
}

CheckResult checkCostObject(const ItemCheckContext &ctx, const ItemLine &line, bool cellEdited)
{
    const QVariant objeto = line.current.codigoObjetoCusto;
    const QVariant empenho = line.current.codigoEmpenho;
    // The commitment is read from the line as well, because the cost-object lookup is filtered by
    // it.
    if (!isFilled(objeto) || !cellEdited)
        return {};
    const CostObjectFound found = findCostObject(ctx, objeto, empenho);
    // An inactive cost object is refused in either chart.
    if (found == CostObjectFound::Inactive)
        return refuse("O1", Severity::Warning,
                      tr(QT_TRANSLATE_NOOP("statements::items", "Objeto de Custo não esta Ativo !")),
                      ItemColumn::ObjetoCusto);
    // No row with no commitment passes. With a commitment, the other chart always refuses, and the
    // unified chart refuses only when the ledger account's possuiObjetoCusto is above 1.
    if (found == CostObjectFound::NoRow && isFilled(empenho)) {
        const bool refused = ctx.planoContasUnificado != 1 ||
                             readLedgerAccount(ctx.conn, empenho, ctx.codigoEmpresa).possuiObjetoCusto > 1;
        if (refused)
            return refuse(
                "O2", Severity::Warning,
                tr(QT_TRANSLATE_NOOP("statements::items",
                                     "Objeto de Custo não cadastrado ou não pertence a Conta Contábil informada !")),
                ItemColumn::ObjetoCusto);
    }
    return {};
}

CheckResult checkCustomer(const ItemCheckContext &ctx, const ItemLine &line)
{
    const QVariant cliente = line.current.codigoCliente;
    // Unlike the commitment and cost-object checks, this one does not depend on the cell having
    // been edited.
    if (!isFilled(cliente) || customerExists(ctx, cliente))
        return {};
    return refuse("C1", Severity::Warning, tr(QT_TRANSLATE_NOOP("statements::items", "Cliente não encontrado!")),
                  ItemColumn::Cliente);
}

bool speciesExists(const ItemCheckContext &ctx, const QVariant &especie)
{
    // The species code is bound as text, while the other codes are bound as numbers.
    const QVariant n = ctx.conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.ESPECIE_MOVIMENTO\n"
                                                      " WHERE codigo_especie_movimento = :codigo_especie_movimento"),
                                       {{QStringLiteral("codigo_especie_movimento"), especie.toString()}});
    return n.toInt() > 0;
}

// P1: a species typed into the cell must be a registered one (the item's
// reference would refuse it on save, as a database error naming no field).
CheckResult checkSpecies(const ItemCheckContext &ctx, const ItemLine &line)
{
    const QVariant especie = line.current.codigoEspecieMovimento;
    if (!isFilled(especie) || speciesExists(ctx, especie))
        return {};
    return refuse("P1", Severity::Warning,
                  tr(QT_TRANSLATE_NOOP("statements::items", "A Espécie de Movimento %1 não foi Cadastrada. Por favor, "
                                                            "verique!"))
                      .arg(especie.toString()),
                  ItemColumn::Especie);
}

} // namespace

// ---- line values

QVariant ItemValues::value(ItemColumn column) const
{
    // Origem has no slot among the values and reads as null.
    switch (column) {
    case ItemColumn::Historico:
        return codigoHistoricoBancario;
    case ItemColumn::Descricao:
        return descricao;
    case ItemColumn::Documento:
        return documento;
    case ItemColumn::Especie:
        return codigoEspecieMovimento;
    case ItemColumn::Valor:
        return valor;
    case ItemColumn::Empenho:
        return codigoEmpenho;
    case ItemColumn::ObjetoCusto:
        return codigoObjetoCusto;
    case ItemColumn::Cliente:
        return codigoCliente;
    case ItemColumn::Origem:
        break;
    }
    return {};
}

void ItemValues::setValue(ItemColumn column, const QVariant &value)
{
    // Writing Origem is ignored.
    switch (column) {
    case ItemColumn::Historico:
        codigoHistoricoBancario = value;
        break;
    case ItemColumn::Descricao:
        descricao = value;
        break;
    case ItemColumn::Documento:
        documento = value;
        break;
    case ItemColumn::Especie:
        codigoEspecieMovimento = value;
        break;
    case ItemColumn::Valor:
        valor = value;
        break;
    case ItemColumn::Empenho:
        codigoEmpenho = value;
        break;
    case ItemColumn::ObjetoCusto:
        codigoObjetoCusto = value;
        break;
    case ItemColumn::Cliente:
        codigoCliente = value;
        break;
    case ItemColumn::Origem:
        break;
    }
}

bool ItemLine::isAutomatic() const
{
    return origem == records::kOriginAutomatic;
}

ItemLine ItemLine::fromDataSet(const data::DataSet &items)
{
    // Origem is not in this list; it is read apart as text below.
    static const ItemColumn columns[] = {ItemColumn::Historico,   ItemColumn::Descricao, ItemColumn::Documento,
                                         ItemColumn::Especie,     ItemColumn::Valor,     ItemColumn::Empenho,
                                         ItemColumn::ObjetoCusto, ItemColumn::Cliente};
    ItemLine line;
    // With no current row the values stay null and the origin keeps its default, but the state is
    // still taken.
    if (items.row() >= 0) {
        for (ItemColumn c : columns) {
            // A column whose field is missing from the data set is skipped and stays null.
            if (const data::Field *f = items.findField(fieldName(c))) {
                line.current.setValue(c, f->value());
                // The old value is what the rules treat as the value read from the database.
                line.asRead.setValue(c, f->oldValue());
            }
        }
        if (const data::Field *f = items.findField(QStringLiteral("ORIGEM")); f && !f->isNull())
            line.origem = f->asString();
    }
    // Any state other than insert or edit is treated as browsing.
    switch (items.state()) {
    case data::DataSetState::Insert:
        line.state = LineState::Insert;
        break;
    case data::DataSetState::Edit:
        line.state = LineState::Edit;
        break;
    default:
        line.state = LineState::Browse;
        break;
    }
    return line;
}

void applyValues(const CheckResult &result, data::DataSet &items)
{
    // Values are written in the set's order, so a later entry for a column overwrites an earlier
    // one.
    for (const FieldValue &v : result.set)
        items.fieldByName(fieldName(v.column)).setValue(v.value);
}

// ---- rules

CheckResult AplicaPadraoHistorico(const data::Connection &conn, const ItemLine &line)
{
    // Gives the same defaults as H5 without the description. An unknown history clears the
    // commitment and the cost object.
    CheckResult r;
    if (!defaultsApply(line))
        return r;
    r.set = historyDefaults(line, readHistory(conn, line.current.codigoHistoricoBancario));
    return r;
}

bool EspecieDiferente(const data::Connection &conn, const QVariant &codigoHistorico, const QVariant &especieDaLinha)
{
    // Reads the history's species through BuscaCampo. A missing history gives null, which differs
    // from any line species except an empty one.
    const QVariant especie = session::BuscaCampo(
        conn, QStringLiteral("ORVIK_FIN.HISTORICO_BANCARIO"), QStringLiteral("codigo_especie_movimento"),
        QStringLiteral("codigo_historico_bancario"), QString(), QVariant(codeValue(codigoHistorico)));
    // The comparison is done on text, so 5 and "5" count as the same species.
    return especie.toString() != especieDaLinha.toString();
}

CheckResult checkCellLeft(const ItemCheckContext &ctx, const ItemLine &line, ItemColumn column, bool columnEditable,
                          bool cellEdited)
{
    // When the line is not being edited, no checks run and the result has no column rules.
    if (!line.isEditing())
        return {};
    const ColumnRules rules =
        HabilitaColunas(ctx.conn, ctx.planoContasUnificado, false, line.origem, line.current.codigoHistoricoBancario);
    // The rules' answer for the column wins; the caller's editable flag is used only when the
    // rules say nothing.
    const bool editable = rules.of(column).value_or(columnEditable);

    CheckResult r;
    // A column that is not editable skips its check but still gets the rules.
    if (editable) {
        switch (column) {
        case ItemColumn::Historico:
            r = checkHistory(ctx, line);
            break;
        case ItemColumn::Empenho:
            r = checkCommitment(ctx, line, cellEdited);
            break;
        case ItemColumn::ObjetoCusto:
            r = checkCostObject(ctx, line, cellEdited);
            break;
        case ItemColumn::Cliente:
            r = checkCustomer(ctx, line);
            break;
        case ItemColumn::Especie:
            r = checkSpecies(ctx, line);
            break;
        default:
            break;
        }
    }
    // The rules are attached to every result, refusals included.
    r.columns = rules;
    return r;
}

CheckResult checkBeforePost(const ItemCheckContext &ctx, const ItemLine &line)
{
    const ItemValues &v = line.current;

    // S1 also sets performModifica on the refusal.
    if (!isFilled(v.valor)) {
        CheckResult r = refuse("S1", Severity::Error, tr(QT_TRANSLATE_NOOP("statements::items", "Valor inválido. !")),
                               ItemColumn::Valor);
        r.performModifica = true;
        return r;
    }

    // A line with automatic origin must keep the species of its history; see M1.
    if (line.isAutomatic() && EspecieDiferente(ctx.conn, v.codigoHistoricoBancario, v.codigoEspecieMovimento))
        return refuse("S2", Severity::Error, automaticOriginMessage());

    // The cell's check again: a save can come before the focus leaves it.
    if (CheckResult p1 = checkSpecies(ctx, line); p1.refused)
        return p1;

    // So for a code that names nothing: refused here with the cell's
    // message, not by the database with a generic one.
    if (isFilled(v.codigoHistoricoBancario) && !readHistory(ctx.conn, v.codigoHistoricoBancario))
        return refuse("H2", Severity::Error,
                      tr(QT_TRANSLATE_NOOP("statements::items", "Histórico Bancário inexistente !")),
                      ItemColumn::Historico);
    // Only existence is checked here; the active and financial tests stay with the cell check.
    if (isFilled(v.codigoEmpenho) && !readCommitment(ctx.conn, v.codigoEmpenho).found)
        return refuse("E1", Severity::Warning, tr(QT_TRANSLATE_NOOP("statements::items", "Empenho não encontrado!!")),
                      ItemColumn::Empenho);
    if (CheckResult c1 = checkCustomer(ctx, line); c1.refused)
        return c1;

    const bool hasCommitment = isFilled(v.codigoEmpenho);
    if (hasCommitment) {
        const std::optional<HistoryFlags> flags = readHistory(ctx.conn, v.codigoHistoricoBancario);
        // The commitment's permission is read only when the history generates a bank movement.
        if (flags && flags->gerarMovimentoBancario) {
            const QVariant allowed = session::BuscaCampo(
                ctx.conn, QStringLiteral("ORVIK_GER.EMPENHO"), QStringLiteral("permite_movimento_bancario"),
                QStringLiteral("codigo_empenho"), QString(), QVariant(codeValue(v.codigoEmpenho)));
            // An empty setting lets the movement through.
            if (isFilled(allowed) && allowed.toInt() == 0)
                return refuse(
                    "S3", Severity::Error,
                    tr(QT_TRANSLATE_NOOP("statements::items", "Empenho não permitido!")) + u'\n' +
                        tr(QT_TRANSLATE_NOOP("statements::items",
                                             "O Histórico informado gera Movimento Bancário porém o Empenho não "
                                             "permite essa geração.")));
        }
    }

    const bool unified = ctx.planoContasUnificado == 1;
    // Read even without a commitment; its counts decide S4 to S8.
    const LedgerAccount conta = readLedgerAccount(ctx.conn, v.codigoEmpenho, ctx.codigoEmpresa);
    const bool hasCostObject = isFilled(v.codigoObjetoCusto);

    // Example: in the other chart, no row gives S5; in the unified chart, no row gives S6 when
    // possuiObjetoCusto is 2 and passes here when it is 1.
    if (hasCostObject && hasCommitment) {
        const CostObjectFound found = findCostObject(ctx, v.codigoObjetoCusto, v.codigoEmpenho);
        if (found == CostObjectFound::Inactive && (!unified || conta.possuiObjetoCusto > 1))
            return refuse("S4", Severity::Warning,
                          tr(QT_TRANSLATE_NOOP("statements::items", "Objeto de Custo não esta Ativo !")),
                          ItemColumn::Empenho);
        if (found == CostObjectFound::NoRow && !unified)
            return refuse(
                "S5", Severity::Warning,
                tr(QT_TRANSLATE_NOOP("statements::items",
                                     "Objeto de Custo não cadastrado ou não pertence ao empenho informado !")),
                ItemColumn::Empenho);
        if (found == CostObjectFound::NoRow && unified && conta.possuiObjetoCusto > 1)
            return refuse(
                "S6", Severity::Warning,
                tr(QT_TRANSLATE_NOOP("statements::items",
                                     "Objeto de Custo não cadastrado ou não pertence à Conta Contábil informada !")),
                ItemColumn::Empenho);
    }

    // Charts that are not unified stop here, so S7 to S9 apply only to the unified chart.
    if (!unified)
        return {};

    // When the account uses cost objects, an empty cost object also refuses, because
    // costObjectApportioned answers false for it.
    if (conta.possuiObjetoCusto >= 1 && !costObjectApportioned(ctx, v.codigoObjetoCusto, conta.codigoContaContabil))
        return refuse("S7", Severity::Error,
                      tr(QT_TRANSLATE_NOOP("statements::items", "Objeto de Custo não permitido para esta Conta "
                                                                "Contábil! Verificar Tabela de Rateio! ")));

    CheckResult r;
    // S8 does not refuse; the caller only writes the cleared cost object.
    if (conta.possuiCentroCusto == 0 && hasCostObject) {
        // S8: the account takes no cost object; drop it without a word.
        r.rule = QStringLiteral("S8");
        r.set << FieldValue{ItemColumn::ObjetoCusto, QVariant()};
    }

    if (hasCommitment && !commitmentVisible(ctx, v.codigoEmpenho)) {
        CheckResult s9 =
            refuse("S9", Severity::Error,
                   tr(QT_TRANSLATE_NOOP("statements::items",
                                        "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                                        "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ")));
        // The S9 refusal carries S8's cleared cost object, so that value is still applied.
        s9.set = r.set;
        return s9;
    }
    return r;
}

CheckResult checkModifica(const ItemCheckContext &ctx, const ItemLine &line)
{
    // The same species rule as S2, run when the line is modified.
    if (line.isAutomatic() &&
        EspecieDiferente(ctx.conn, line.current.codigoHistoricoBancario, line.current.codigoEspecieMovimento))
        return refuse("M1", Severity::Error, automaticOriginMessage());
    return {};
}

} // namespace statements::items
