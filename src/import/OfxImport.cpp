#include "import/OfxImport.h"

#include "import/FieldConversion.h"
#include "import/YMOFXReader.h"
#include "session/StringRoutines.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace import {

namespace {

// The staging insert's DECODE(x, ' ', NULL, x); the database stores an empty
// text as NULL as well.
std::optional<QString> blankAsNull(const std::optional<QString> &text)
{
    if (!text || text->isEmpty() || *text == QLatin1String(" "))
        return std::nullopt;
    return text;
}

std::optional<QString> nullIfEmpty(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toString();
}

// The text without its outer spaces, NULL when nothing is left; a text with
// none keeps its storage rather than being copied.
std::optional<QString> trimmedOrNull(QString &&text)
{
    const QStringView trimmed = conv::trimSpaces(text);
    if (trimmed.size() == text.size())
        return text.isEmpty() ? std::nullopt : std::optional<QString>(std::move(text));
    return nullIfEmpty(trimmed);
}

} // namespace

SpeciesMapping mapSpecies(const QString &movType, Cents amount, bool secondPass)
{
    SpeciesMapping m{movType.left(3), amount};
    if (m.code == QLatin1String("OTH") || m.code == QLatin1String("XFE")) {
        if (amount <= 0) {
            m.code = QStringLiteral("DEB");
            m.amount = -amount;
        } else {
            m.code = QStringLiteral("CRE");
        }
    } else if (secondPass && m.code == QLatin1String("CHE") && amount > 0) {
        m.code = QStringLiteral("CH");
    }
    return m;
}

OfxAccountSplit splitAccountId(const QString &accountId, qint64 bank)
{
    OfxAccountSplit s;
    if (const qsizetype dash = accountId.indexOf(u'-'); dash >= 0) {
        s.numberText = accountId.left(dash);
        s.digitoConta = conv::trimBlanks(QStringView(accountId).sliced(dash + 1)).toString();
    } else if (const qsizetype slash = accountId.indexOf(u'/'); slash >= 0) {
        s.agencyAndAccount = accountId.left(slash);
        s.numberText = accountId.sliced(slash + 1);
    } else if ((accountId.size() == 16 || accountId.size() == 17) && bank == 748) {
        const QString padded = session::ZerosEsquerda(accountId, 17);
        s.agencyAndAccount = padded.left(4);
        s.numberText = padded.mid(4, 12);
        s.digitoConta = padded.mid(16, 1);
    } else {
        s.numberText = accountId;
        s.agencyAndAccount = accountId;
    }
    s.numeroConta = conv::toInteger(s.numberText);
    return s;
}

ReadResult ImportaOFX(const QByteArray &file, const ReaderOptions &options, OfxLookups &lookups)
{
    ReadResult result;

    QHash<QString, std::optional<QString>> species;
    auto speciesType = [&](const QString &code) {
        auto it = species.find(code);
        if (it == species.end())
            it = species.insert(code, lookups.speciesType(code));
        return *it;
    };

    // Each transaction is checked and becomes a row as it is read, so that
    // the file's transactions are never all held beside the rows. Every
    // species of the period must exist (the first missing one refuses the
    // file once it is read whole); the totals follow the species' type.
    Cents debits = 0;
    Cents credits = 0;
    qsizetype transactions = 0;
    std::optional<ImportOutcome> refusal;
    QList<StagingLine> rows;
    // Room for the rows up front: growing would hold the list twice. A real
    // transaction takes well over 100 bytes, which bounds what garbage asks.
    rows.reserve(std::min(file.count("<STMTTRN>"), file.size() / 100));
    TYMOFXReader reader;
    reader.ItemSink = [&](TOFXItem &&item) {
        ++transactions;
        if (refusal || !options.period.contains(item.MovDate))
            return;
        const SpeciesMapping m = mapSpecies(item.MovType, item.Value, false);
        const std::optional<QString> tipo = speciesType(m.code);
        if (!tipo) {
            refusal = ImportOutcome::error(messages::unregisteredSpecies(m.code));
            rows = {};
            return;
        }
        if (*tipo == QLatin1String("C"))
            credits += m.amount;
        else if (*tipo == QLatin1String("D"))
            debits += m.amount;

        const SpeciesMapping staged = mapSpecies(item.MovType, item.Value, true);
        StagingLine row;
        row.sourceLine = item.Line;
        row.dataLancamento = item.MovDate;
        row.valor = std::abs(staged.amount);
        if (const std::optional<QString> stagedType = speciesType(staged.code))
            row.tipo = nullIfEmpty(*stagedType);
        row.historico = trimmedOrNull(std::move(item.Desc).toUpper());
        row.numeroDocumento = trimmedOrNull(std::move(item.Document));
        if (!row.numeroDocumento)
            row.numeroDocumento = trimmedOrNull(std::move(item.ID));
        rows.append(std::move(row));
    };
    if (!reader.Process(file, options.ofxAccountMask, options.ofxMemoEnd)) {
        // No OFX statement at all is a fault of the file, not an empty period.
        result.outcome = reader.Error().ok() ? ImportOutcome::error(messages::invalidOfxStructure()) : reader.Error();
        return result;
    }
    result.fileLineCount = transactions;
    if (refusal) {
        result.outcome = *refusal;
        return result;
    }
    result.totals.totalDebito = std::abs(debits);
    result.totals.totalCredito = credits;
    result.stagingCleared = true;
    if (rows.isEmpty())
        return result;

    // The bank and the account are the file's (the last it names), the same
    // for every row.
    qint64 bank = reader.BankID;
    if (bank == 0) {
        const auto code = conv::toInteger(options.bankCode);
        if (!code) {
            result.outcome = ImportOutcome::error(messages::invalidBankCode(options.bankCode));
            return result;
        }
        bank = *code;
    }
    const OfxAccountSplit split = splitAccountId(reader.AccountID, bank);
    if (!split.numeroConta) {
        result.outcome = ImportOutcome::error(
            messages::invalidNumber(reader.AccountLine, QStringLiteral("<ACCTID>"), split.numberText));
        return result;
    }
    const std::optional<OfxResolvedAccount> account =
        lookups.findAccount({*split.numeroConta, split.digitoConta, bank, split.agencyAndAccount});
    const std::optional<QString> digitoConta =
        account ? blankAsNull(account->digitoConta) : blankAsNull(split.digitoConta);
    const std::optional<QString> digitoAgencia = account ? blankAsNull(account->digitoAgencia) : std::nullopt;
    for (StagingLine &row : rows) {
        row.banco = bank;
        row.conta = account ? account->numeroConta : *split.numeroConta;
        row.digitoConta = digitoConta;
        row.agencia = account ? account->codigoAgencia : std::nullopt;
        row.digitoAgencia = digitoAgencia;
    }
    result.lines = std::move(rows);
    return result;
}

} // namespace import
