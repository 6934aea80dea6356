#include "import/OfxImport.h"

#include "import/FieldConversion.h"
#include "import/YMOFXReader.h"
#include "session/StringRoutines.h"

#include <QHash>
#include <cstdlib>
#include <utility>

namespace importer {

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

SpeciesMapping mapeiaEspecie(const QString &movType, Cents amount, bool secondPass)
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

OfxAccountSplit separaConta(const QString &accountId, qint64 bank)
{
    OfxAccountSplit s;
    if (const qsizetype dash = accountId.indexOf(u'-'); dash >= 0) {
        s.numeroTexto = accountId.left(dash);
        s.digitoConta = conv::trimBlanks(QStringView(accountId).sliced(dash + 1)).toString();
    } else if (const qsizetype slash = accountId.indexOf(u'/'); slash >= 0) {
        s.agenciaConta = accountId.left(slash);
        s.numeroTexto = accountId.sliced(slash + 1);
    } else if ((accountId.size() == 16 || accountId.size() == 17) && bank == 748) {
        const QString padded = session::ZerosEsquerda(accountId, 17);
        s.agenciaConta = padded.left(4);
        s.numeroTexto = padded.mid(4, 12);
        s.digitoConta = padded.mid(16, 1);
    } else {
        s.numeroTexto = accountId;
        s.agenciaConta = accountId;
    }
    s.numeroConta = conv::toInteger(s.numeroTexto);
    return s;
}

ReadResult ImportaOFX(const QByteArray &file, const ReaderOptions &options, OfxLookups &lookups)
{
    ReadResult result;
    TYMOFXReader reader;
    if (!reader.Process(file, options.ofxAccountMask, options.ofxMemoEnd)) {
        // No OFX statement at all is a fault of the file, not an empty period.
        result.outcome = reader.Error().ok()
                             ? ImportOutcome::error(messages::estruturaArquivoInvalidaOfx())
                             : reader.Error();
        return result;
    }
    result.fileLineCount = reader.Count();
    // Handed over, so that the rows take the items' texts instead of copies.
    QList<TOFXItem> items = reader.TakeItems();

    QHash<QString, std::optional<QString>> species;
    auto speciesType = [&](const QString &code) {
        auto it = species.find(code);
        if (it == species.end())
            it = species.insert(code, lookups.speciesType(code));
        return *it;
    };

    // First pass: every species of the period must exist; the totals follow
    // the species' type.
    Cents debitos = 0;
    Cents creditos = 0;
    qsizetype inPeriod = 0;
    for (const TOFXItem &item : std::as_const(items)) {
        if (!options.period.contains(item.MovDate))
            continue;
        ++inPeriod;
        const SpeciesMapping m = mapeiaEspecie(item.MovType, item.Value, false);
        const std::optional<QString> tipo = speciesType(m.code);
        if (!tipo) {
            result.outcome = ImportOutcome::error(messages::especieNaoCadastrada(m.code));
            return result;
        }
        if (*tipo == QLatin1String("C"))
            creditos += m.amount;
        else if (*tipo == QLatin1String("D"))
            debitos += m.amount;
    }
    result.totals.totalDebito = std::abs(debitos);
    result.totals.totalCredito = creditos;

    result.stagingCleared = true;
    result.lines.reserve(inPeriod);

    // The bank and the account are the file's, the same for every transaction.
    std::optional<qint64> bank;
    std::optional<OfxAccountSplit> split;
    std::optional<OfxResolvedAccount> account;

    for (TOFXItem &item : items) {
        if (!options.period.contains(item.MovDate))
            continue;
        const SpeciesMapping m = mapeiaEspecie(item.MovType, item.Value, true);
        const std::optional<QString> tipo = speciesType(m.code);

        if (!bank) {
            if (reader.BankID != 0) {
                bank = reader.BankID;
            } else if (const auto code = conv::toInteger(options.bankCode)) {
                bank = *code;
            } else {
                result.outcome =
                    ImportOutcome::error(messages::codigoBancoInvalido(options.bankCode));
                return result;
            }
            split = separaConta(reader.AccountID, *bank);
            if (!split->numeroConta) {
                result.outcome = ImportOutcome::error(messages::numeroInvalido(
                    reader.AccountLine, QStringLiteral("<ACCTID>"), split->numeroTexto));
                return result;
            }
            account = lookups.findAccount(
                {*split->numeroConta, split->digitoConta, *bank, split->agenciaConta});
        }

        StagingLine row;
        row.sourceLine = item.Line;
        row.banco = *bank;
        if (account) {
            row.conta = account->numeroConta;
            row.digitoConta = blankAsNull(account->digitoConta);
            row.agencia = account->codigoAgencia;
            row.digitoAgencia = blankAsNull(account->digitoAgencia);
        } else {
            row.conta = *split->numeroConta;
            row.digitoConta = blankAsNull(split->digitoConta);
        }
        row.dataLancamento = item.MovDate;
        row.valor = std::abs(m.amount);
        if (tipo)
            row.tipo = nullIfEmpty(*tipo);
        row.historico = trimmedOrNull(std::move(item.Desc).toUpper());
        row.numeroDocumento = trimmedOrNull(std::move(item.Document));
        if (!row.numeroDocumento)
            row.numeroDocumento = trimmedOrNull(std::move(item.ID));
        result.lines.append(std::move(row));
    }
    return result;
}

} // namespace importer
