/*
 * Maps the item grid's columns to the items query's fields, turns code cells into whole numbers
 * and decides which columns of the grid may be edited. readHistoryState reduces a line's history
 * code to one of four states, turning a failed read into ReadFailed instead of an exception.
 * HabilitaColunas turns that state and the line's origin into ColumnRules, and the overload with a
 * connection chains the two. speciesLookupGate uses the same state to decide the species lookup,
 * and historyLookupAllowed decides the history lookup from the statement's situation.
 */
#include "statements/ItemColumnRules.h"

#include "statements/ItemData.h"
#include "statements/StatementRecords.h"

#include <QCoreApplication>
#include <cmath>
#include <exception>

namespace statements::items {

QString fieldName(ItemColumn column)
{
    // Every enumerator has a case, so the empty string below comes back only for a value outside
    // the enum.
    switch (column) {
    case ItemColumn::Origem:
        return QStringLiteral("DESC_ORIGEM");
    case ItemColumn::Historico:
        return QStringLiteral("CODIGO_HISTORICO_BANCARIO");
    case ItemColumn::Descricao:
        return QStringLiteral("DESCRICAO");
    case ItemColumn::Documento:
        return QStringLiteral("DOCUMENTO");
    case ItemColumn::Especie:
        return QStringLiteral("CODIGO_ESPECIE_MOVIMENTO");
    case ItemColumn::Valor:
        return QStringLiteral("VALOR");
    case ItemColumn::Empenho:
        return QStringLiteral("CODIGO_EMPENHO");
    case ItemColumn::ObjetoCusto:
        return QStringLiteral("CODIGO_OBJETO_CUSTO");
    case ItemColumn::Cliente:
        return QStringLiteral("CODIGO_CLIENTE");
    }
    return {};
}

bool isFilled(const QVariant &value)
{
    // Text of spaces alone counts as empty, while a numeric 0 counts as filled because its text is
    // "0".
    return !value.isNull() && !value.toString().trimmed().isEmpty();
}

qint64 codeValue(const QVariant &value)
{
    if (!isFilled(value))
        return 0;
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Integer text is parsed first so that a value such as "3101" comes back exact, without a pass
    // through double.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // A number cell may hand over 3101.0.
    const double number = text.toDouble(&ok);
    // "3101.0" gives 3101, while "3101.5" fails the trunc test and "abc" fails parsing, and both
    // give 0, the same as an empty cell. The bound keeps the value below 2^53, where a double
    // still holds every whole number exactly.
    if (ok && std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
        return static_cast<qint64>(number);
    return 0;
}

std::optional<bool> ColumnRules::of(ItemColumn column) const
{
    // A missing key is told apart from false: nullopt means the grid keeps the column's current
    // editability.
    const auto it = editable.constFind(column);
    if (it == editable.constEnd())
        return std::nullopt;
    return *it;
}

QString commitmentCaption(int planoContasUnificado)
{
    // Only exactly 1 gives the ledger-account caption; 0, 2 or any other value gives "Empenho".
    return planoContasUnificado == 1 ? QCoreApplication::translate("statements::items", "Conta Contábil")
                                     : QCoreApplication::translate("statements::items", "Empenho");
}

namespace {

bool isAutomatic(const QString &origem)
{
    // Any other text, including an empty origin, counts as manual.
    return origem == records::kOriginAutomatic;
}

} // namespace

ColumnRules columnsByOrigin(int planoContasUnificado, const QString &origem)
{
    const bool manual = !isAutomatic(origem);
    ColumnRules rules;
    rules.commitmentCaption = commitmentCaption(planoContasUnificado);
    // Cliente has no entry here, so the customer column keeps whatever editability it already has.
    rules.editable = {
        {ItemColumn::Historico, true}, {ItemColumn::Documento, manual}, {ItemColumn::Especie, manual},
        {ItemColumn::Valor, manual},   {ItemColumn::Empenho, manual},   {ItemColumn::ObjetoCusto, manual},
    };
    return rules;
}

ColumnRules HabilitaColunas(int planoContasUnificado, const QString &origem, const HistoryState &history)
{
    ColumnRules rules;
    rules.commitmentCaption = commitmentCaption(planoContasUnificado);
    // The map stays empty, so the caption is the only thing applied and every column keeps its
    // editability.
    if (history.status == HistoryState::NotRead)
        return rules;

    const bool manual = !isAutomatic(origem);
    rules.editable.insert(ItemColumn::Historico, true);
    rules.editable.insert(ItemColumn::Documento, manual);
    rules.editable.insert(ItemColumn::Valor, manual);
    // History, document and amount still follow the origin; only the four columns that depend on
    // the history's flags are locked.
    if (history.status == HistoryState::ReadFailed) {
        rules.editable.insert(ItemColumn::Especie, false);
        rules.editable.insert(ItemColumn::Empenho, false);
        rules.editable.insert(ItemColumn::ObjetoCusto, false);
        rules.editable.insert(ItemColumn::Cliente, false);
        return rules;
    }

    // A missing history has every flag clear.
    const HistoryFlags flags = history.status == HistoryState::Found ? history.flags : HistoryFlags{};
    // Example: gerar 0, credito 1, permiteAlterarEmpenho 1, permiteAlterarObjetoCusto 0 gives
    // movesBank true, so Empenho is editable, ObjetoCusto is not and Cliente is.
    const bool movesBank = flags.gerarMovimentoBancario || flags.geraCreditoIndefinido;
    // The species flag governs only the species lookup.
    rules.editable.insert(ItemColumn::Especie, manual);
    rules.editable.insert(ItemColumn::Empenho, movesBank && flags.permiteAlterarEmpenho);
    rules.editable.insert(ItemColumn::ObjetoCusto, movesBank && flags.permiteAlterarObjetoCusto);
    rules.editable.insert(ItemColumn::Cliente, flags.geraCreditoIndefinido);
    return rules;
}

HistoryState readHistoryState(const data::Connection &conn, bool gridEmpty, const QVariant &codigoHistorico)
{
    // An empty grid or a blank code never reaches the database.
    if (gridEmpty || !isFilled(codigoHistorico))
        return HistoryState::notRead();
    try {
        const std::optional<HistoryFlags> flags = readHistory(conn, codigoHistorico);
        return flags ? HistoryState::found(*flags) : HistoryState::missing();
    } catch (const std::exception &) {
        return HistoryState::readFailed();
    }
}

ColumnRules HabilitaColunas(const data::Connection &conn, int planoContasUnificado, bool gridEmpty,
                            const QString &origem, const QVariant &codigoHistorico)
{
    return HabilitaColunas(planoContasUnificado, origem, readHistoryState(conn, gridEmpty, codigoHistorico));
}

SpeciesLookupGate speciesLookupGate(const QString &origem, const HistoryState &history)
{
    // Missing and ReadFailed also give Nothing, the same as a history that was never read.
    if (history.status != HistoryState::Found)
        return SpeciesLookupGate::Nothing;
    // The flag is tested before the origin, so an automatic line whose history forbids changing
    // the species still gets MakeReadOnly.
    if (!history.flags.permiteAlterarEspecie)
        return SpeciesLookupGate::MakeReadOnly;
    return isAutomatic(origem) ? SpeciesLookupGate::Nothing : SpeciesLookupGate::Open;
}

bool historyLookupAllowed(const QString &situacao)
{
    return situacao == records::kSituationOpen || situacao == records::kSituationDivergent;
}

} // namespace statements::items
