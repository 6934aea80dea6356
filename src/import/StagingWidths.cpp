/*
 * Refuses values that are too wide for their staging columns. Each StagingColumn is looked up by
 * its position in the table that stagingColumnLimits returns. refuseOversizedValues checks the
 * file's totals first, and a total that does not fit clears every row. It then runs firstExcess on
 * each row in order. At the first row that does not fit, it sets the outcome to the refusal
 * message and keeps only the rows before that row.
 */
#include "import/StagingWidths.h"

#include "import/MessageText.h"
#include "platform/data/Money.h"

namespace import {

// Built once on first call. limitOf reads it by the enum's integer value, so the entries must stay
// in the order of StagingColumn. maxChars is set only for the text columns.
const QList<StagingColumnLimit> &stagingColumnLimits()
{
    // The widths of ORVIK_FIN.TEMP_EXTRATO_BANCARIO on both backends.
    static const QList<StagingColumnLimit> limits = {
        {StagingColumn::Banco, "BANCO", QStringLiteral("banco")},
        {StagingColumn::Agencia, "AGENCIA", QStringLiteral("agência")},
        {StagingColumn::DigitoAgencia, "DIGITO_AGENCIA", QStringLiteral("dígito da agência"), 1},
        {StagingColumn::Conta, "CONTA", QStringLiteral("conta")},
        {StagingColumn::DigitoConta, "DIGITO_CONTA", QStringLiteral("dígito da conta"), 2},
        {StagingColumn::DataLancamento, "DATA_LANCAMENTO", QStringLiteral("data do lançamento")},
        {StagingColumn::Valor, "VALOR", QStringLiteral("valor")},
        {StagingColumn::Tipo, "TIPO", QStringLiteral("tipo"), 1},
        {StagingColumn::Historico, "HISTORICO", QStringLiteral("histórico"), 400},
        {StagingColumn::NumeroDocumento, "NUMERO_DOCUMENTO", QStringLiteral("número do documento"), 60},
        {StagingColumn::SaldoInicial, "SALDO_INICIAL", QStringLiteral("saldo inicial")},
        {StagingColumn::TotalDebito, "TOTAL_DEBITO", QStringLiteral("total de débitos")},
        {StagingColumn::TotalCredito, "TOTAL_CREDITO", QStringLiteral("total de créditos")},
    };
    return limits;
}

namespace messages {

QString valueExceedsField(qsizetype line, const QString &field, const QString &value, const QString &limit)
{
    if (line <= 0)
        return fill(text::valueExceedsField, {field, value, limit});
    return fill(text::valueExceedsFieldAt, {QString::number(line), field, value, limit});
}

} // namespace messages

namespace {

const StagingColumnLimit &limitOf(StagingColumn column)
{
    // Works only while the table lists the columns in enum order (Banco is 0, TotalCredito is 12).
    return stagingColumnLimits().at(static_cast<qsizetype>(column));
}

// Characters as the databases count them (a pair of surrogates is one).
qsizetype characters(const QString &text)
{
    // Each low surrogate ends a pair, so removing one per pair counts the pair once. For example,
    // "a" followed by one emoji has size 3 and counts as 2 characters.
    qsizetype n = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --n;
    return n;
}

std::optional<QString> textTooLong(const std::optional<QString> &value, StagingColumn column)
{
    const int max = limitOf(column).maxChars;
    // A string's size in UTF-16 units is never smaller than its character count. So a size within
    // the limit passes without counting, and only longer strings are counted. A missing value
    // always passes. For example, with max 2, "123" gives "no máximo 2 caracteres".
    if (!value || value->size() <= max || characters(*value) <= max)
        return std::nullopt;
    return max == 1 ? QStringLiteral("no máximo 1 caractere") : QStringLiteral("no máximo %1 caracteres").arg(max);
}

std::optional<QString> integerTooLarge(std::optional<qint64> value)
{
    // Accepts -2147483648 through 2147483647. A missing value passes.
    if (!value || (*value <= kMaxStagedInteger && *value >= -kMaxStagedInteger - 1))
        return std::nullopt;
    return QStringLiteral("de %1 a %2").arg(-kMaxStagedInteger - 1).arg(kMaxStagedInteger);
}

std::optional<QString> amountTooLarge(Cents value)
{
    // The range is symmetric: ±999'999'999'999'999 cents, which is 13 integer digits plus 2 for
    // the cents.
    if (value <= kMaxStagedCents && value >= -kMaxStagedCents)
        return std::nullopt;
    return QStringLiteral("no máximo 13 dígitos antes dos centavos");
}

std::optional<QString> dayOutOfRange(QDate day)
{
    // Refuses an invalid date and any year outside 1 to 9999.
    if (day.isValid() && day.year() >= 1 && day.year() <= 9999)
        return std::nullopt;
    return QStringLiteral("do ano 1 ao ano 9999");
}

struct Excess
{
    StagingColumn column;
    QString text;
    QString limit;
};

// Checks the columns in table order and stops at the first failure, so only the earliest offending
// column is reported. CONTA is never checked.
std::optional<Excess> firstExcess(const StagingLine &l)
{
    if (auto limit = integerTooLarge(l.banco))
        return Excess{StagingColumn::Banco, QString::number(l.banco), *limit};
    if (auto limit = integerTooLarge(l.agencia))
        return Excess{StagingColumn::Agencia, QString::number(*l.agencia), *limit};
    if (auto limit = textTooLong(l.digitoAgencia, StagingColumn::DigitoAgencia))
        return Excess{StagingColumn::DigitoAgencia, *l.digitoAgencia, *limit};
    // CONTA is a 64-bit integer on both backends: every qint64 fits.
    if (auto limit = textTooLong(l.digitoConta, StagingColumn::DigitoConta))
        return Excess{StagingColumn::DigitoConta, *l.digitoConta, *limit};
    if (auto limit = dayOutOfRange(l.dataLancamento))
        return Excess{StagingColumn::DataLancamento, l.dataLancamento.toString(u"dd/MM/yyyy"), *limit};
    if (auto limit = amountTooLarge(l.valor))
        return Excess{StagingColumn::Valor, data::decimalText(l.valor), *limit};
    if (auto limit = textTooLong(l.tipo, StagingColumn::Tipo))
        return Excess{StagingColumn::Tipo, *l.tipo, *limit};
    if (auto limit = textTooLong(l.historico, StagingColumn::Historico))
        return Excess{StagingColumn::Historico, *l.historico, *limit};
    if (auto limit = textTooLong(l.numeroDocumento, StagingColumn::NumeroDocumento))
        return Excess{StagingColumn::NumeroDocumento, *l.numeroDocumento, *limit};
    return std::nullopt;
}

std::optional<Excess> firstExcess(const FileTotals &t)
{
    // Checked in this order, so the first total that does not fit is the one named.
    const std::pair<StagingColumn, Cents> amounts[] = {
        {StagingColumn::SaldoInicial, t.saldoInicial},
        {StagingColumn::TotalDebito, t.totalDebito},
        {StagingColumn::TotalCredito, t.totalCredito},
    };
    for (const auto &[column, cents] : amounts)
        if (auto limit = amountTooLarge(cents))
            return Excess{column, data::decimalText(cents), *limit};
    return std::nullopt;
}

} // namespace

void refuseOversizedValues(ReadResult &read)
{
    // With no rows there is nothing to cut, and the totals are not checked.
    if (read.lines.isEmpty())
        return;
    // The totals belong to the whole file, so their refusal drops every row and names no line.
    if (const auto excess = firstExcess(read.totals)) {
        read.lines.clear();
        read.outcome = ImportOutcome::error(
            messages::valueExceedsField(0, limitOf(excess->column).campo, excess->text, excess->limit));
        return;
    }
    for (qsizetype i = 0; i < read.lines.size(); ++i) {
        const StagingLine &line = read.lines.at(i);
        if (const auto excess = firstExcess(line)) {
            read.outcome = ImportOutcome::error(messages::valueExceedsField(
                line.sourceLine, limitOf(excess->column).campo, excess->text, excess->limit));
            // Keeps rows 0 to i-1. For example, if the third row fails, two rows remain.
            read.lines.resize(i);
            return;
        }
    }
}

} // namespace import
