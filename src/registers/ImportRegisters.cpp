/*
 * Scans the checked rows pass by pass and builds the first missing row as a register request.
 * First comes an agency for a row with a bank but no agency key, then an account for a row with an
 * agency key but no account key. Last comes a correspondence for a bank text with no bank history,
 * the preferred text before any other. Returns nothing when no pass finds a row.
 */
#include "registers/ImportRegisters.h"

namespace registers {

namespace {

// "1234-5" as number and digit; "1234" has no digit.
std::pair<QVariant, QVariant> numberAndDigit(const QString &text)
{
    // Splits at the first dash: "1234-5" gives 1234 and "5", " 1234 " gives 1234 and no digit,
    // "12-3-4" gives 12 and "3-4", and "12a-3" gives a null number with digit "3".
    const qsizetype dash = text.indexOf(u'-');
    const QString number = dash < 0 ? text : text.left(dash);
    const QString digit = dash < 0 ? QString() : text.mid(dash + 1).trimmed();
    bool ok = false;
    const qint64 n = number.trimmed().toLongLong(&ok);
    return {ok ? QVariant(n) : QVariant(), digit.isEmpty() ? QVariant() : QVariant(digit)};
}

RegisterRequest correspondenceFor(qint64 banco, const QString &historico)
{
    // The text is trimmed and upper-cased as normalised stores it. Match kind 0 is the one
    // matchKindDescription calls "Igual", and ATUALIZA_EXTRATO 1 shows the rule as in use.
    return {Register::Correspondence,
            {{QStringLiteral("CODIGO_BANCO"), banco},
             {QStringLiteral("HISTORICO_CORRESPONDENTE"), historico.trimmed().toUpper()},
             {QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), 0},
             {QStringLiteral("ATUALIZA_EXTRATO"), 1}}};
}

} // namespace

std::optional<RegisterRequest> nextRegisterRequest(const QList<import::CheckedRow> &rows, qint64 codigoEmpresa,
                                                   const std::optional<std::pair<qint64, QString>> &preferred)
{
    for (const import::CheckedRow &row : rows)
        if (!row.sequencialAgencia && row.banco) {
            const auto [number, digit] = numberAndDigit(row.agencia);
            return RegisterRequest{Register::Agency,
                                   {{QStringLiteral("CODIGO_BANCO"), *row.banco},
                                    {QStringLiteral("CODIGO_AGENCIA"), number},
                                    {QStringLiteral("DIGITO"), digit}}};
        }
    for (const import::CheckedRow &row : rows)
        if (row.sequencialAgencia && !row.sequencialContaCorrente) {
            const auto [number, digit] = numberAndDigit(row.conta);
            return RegisterRequest{Register::Account,
                                   {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa},
                                    {QStringLiteral("SEQUENCIAL_AGENCIA"), *row.sequencialAgencia},
                                    {QStringLiteral("NUMERO_CONTA"), number},
                                    {QStringLiteral("DIGITO"), digit},
                                    {QStringLiteral("ATIVA"), QStringLiteral("S")}}};
        }
    auto unmapped = [](const import::CheckedRow &row) {
        return row.banco && !row.codigoHistoricoBancario && !row.historico.trimmed().isEmpty();
    };
    // A preferred row matches on the same bank and on the same text once both are trimmed,
    // ignoring case; the first such row wins.
    if (preferred)
        for (const import::CheckedRow &row : rows)
            if (unmapped(row) && *row.banco == preferred->first &&
                row.historico.trimmed().compare(preferred->second.trimmed(), Qt::CaseInsensitive) == 0)
                return correspondenceFor(*row.banco, row.historico);
    for (const import::CheckedRow &row : rows)
        if (unmapped(row))
            return correspondenceFor(*row.banco, row.historico);
    return std::nullopt;
}

} // namespace registers
