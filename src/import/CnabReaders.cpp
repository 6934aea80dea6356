/*
 * Reads FEBRABAN CNAB-240 statement files into staged rows in two passes over the fixed-width
 * lines. The first pass checks that each lot header '1' is closed by its trailer '5' before the
 * next lot header or the file trailer '9', and that the file ends with '9'; it keeps the opening
 * balance and totals of the last lot. The second pass stages each detail '3' whose date falls in
 * the options' period. The three public readers share readCnab240, and the CnabVariant they pass
 * picks where the history and document are read and how a blank agency digit is staged.
 */
#include "import/CnabReaders.h"

#include "import/FixedWidth.h"

namespace import {

namespace {

using fixed::field;
using fixed::NumberField;
using fixed::readNumber;

enum class CnabVariant { Bank237, Bank637, Other };

using cnab240::kLineLength;

// Positions are one-based, as the cnab240 digit positions are indexed with one subtracted;
// kSaldoInicial in the lot header and kValor in the detail share position 151 of their different
// record types.
constexpr NumberField kSaldoInicial{151, 18, "saldo inicial"};
constexpr NumberField kTotalDebito{177, 18, "total de débitos"};
constexpr NumberField kTotalCredito{195, 18, "total de créditos"};
using cnab240::kAgencia;
using cnab240::kBanco;
using cnab240::kConta;
constexpr NumberField kValor{151, 18, "valor"};

ReadResult readCnab240(const QByteArray &file, const ReaderOptions &options, CnabVariant variant)
{
    ReadResult result;
    const fixed::Lines lines(file);

    // First pass: structure, and the balance and totals of the last lot. A
    // file cut short is refused whole: each lot must end with its trailer and
    // the file with its own, or a statement would be committed half.
    qsizetype details = 0;
    qsizetype lots = 0;
    qsizetype openLotLine = 0; // header line of a lot still waiting for its trailer
    // Type of the last line seen; after the pass, a file whose last line is not a '9' trailer is
    // refused as incomplete.
    char lastType = 0;
    auto lotCut = [&] {
        result.outcome = ImportOutcome::error(messages::incompleteLot(lots, openLotLine));
        return false;
    };
    const bool read = fixed::firstPass(lines, kLineLength, result, [&](QByteArrayView line, qsizetype lineNo) {
        // Index 7 is position 8, the record type.
        lastType = line[7];
        switch (line[7]) {
        case '1': {
            // A new lot header while a lot is still open means a trailer is missing, reported with
            // the open lot's header line.
            if (openLotLine != 0)
                return lotCut();
            ++lots;
            openLotLine = lineNo;
            qint64 saldo = 0;
            if (!readNumber(line, lineNo, kSaldoInicial, saldo, result))
                return false;
            // Position 169 carries the balance's sign: with 'D', a balance of 1500 is kept as
            // -1500. Each lot header overwrites the balance, so the last lot's is what remains.
            result.totals.saldoInicial = line[168] == 'D' ? -saldo : saldo;
            return true;
        }
        case '5':
            // The trailer closes the lot; its totals overwrite those of earlier lots, like the
            // balance.
            openLotLine = 0;
            return readNumber(line, lineNo, kTotalDebito, result.totals.totalDebito, result) &&
                   readNumber(line, lineNo, kTotalCredito, result.totals.totalCredito, result);
        case '3':
            ++details;
            return true;
        case '9':
            // The file trailer is accepted only when no lot is open.
            return openLotLine == 0 || lotCut();
        default:
            return true;
        }
    });
    if (!read)
        return result;
    // A file with no lines has no structure at all and is refused.
    if (lines.size() == 0) {
        result.outcome = ImportOutcome::error(messages::invalidFileStructure());
        return result;
    }
    // A lot still open at the end: lotCut sets the error; its false result is not needed here.
    if (openLotLine != 0) {
        lotCut();
        return result;
    }
    if (lastType != '9') {
        result.outcome = ImportOutcome::error(messages::incompleteFile());
        return result;
    }
    fixed::startStaging(result, details);

    // Second pass: one staged row per detail record of the period.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line[7] != '3')
            continue;
        const auto lineNo = static_cast<qsizetype>(i + 1);
        // The date is read before the period is checked, so an unreadable date ends the read even
        // on a line outside the period, with what readDate left in result.
        const auto date = fixed::readDate(field(line, 143, 2), field(line, 145, 2), field(line, 147, 4), lineNo,
                                          QStringLiteral("data do lançamento (143, 8)"), result);
        if (!date)
            return result;
        if (!options.period.contains(*date))
            continue;

        StagingLine row;
        row.sourceLine = lineNo;
        row.dataLancamento = *date;
        qint64 agencia = 0;
        if (!readNumber(line, lineNo, kBanco, row.banco, result) ||
            !readNumber(line, lineNo, kAgencia, agencia, result) ||
            !readNumber(line, lineNo, kConta, row.conta, result) ||
            !readNumber(line, lineNo, kValor, row.valor, result))
            return result;
        row.agencia = agencia;
        const char agencyDigit = line[cnab240::kDigitoAgencia - 1];
        // Banks 237 and 637 stage the agency digit as read, blank included; other banks leave it
        // unset when it is blank.
        if (variant != CnabVariant::Other || agencyDigit != ' ')
            row.digitoAgencia = fixed::oneChar(agencyDigit);
        row.digitoConta = fixed::oneChar(line[cnab240::kDigitoConta - 1]);
        // Position 169 is the line's kind, the same place where the lot header keeps its balance
        // sign.
        row.tipo = fixed::oneChar(line[168]);
        switch (variant) {
        case CnabVariant::Bank237:
            row.historico = fixed::upperTrimmedText(field(line, 177, 25));
            // Banks 237 and 637 differ only here: the ten-character document starts at 212 or at
            // 202, and both drop leading zeros.
            row.numeroDocumento = fixed::withoutLeadingZeros(field(line, 212, 10));
            break;
        case CnabVariant::Bank637:
            row.historico = fixed::upperTrimmedText(field(line, 177, 25));
            row.numeroDocumento = fixed::withoutLeadingZeros(field(line, 202, 10));
            break;
        case CnabVariant::Other:
            row.historico = fixed::upperTrimmedText(field(line, 181, 21));
            row.numeroDocumento = fixed::trimmedText(field(line, 202, 39));
            break;
        }
        result.lines.append(std::move(row));
    }
    return result;
}

} // namespace

ReadResult ImportaFebraban237(const QByteArray &file, const ReaderOptions &options)
{
    return readCnab240(file, options, CnabVariant::Bank237);
}

ReadResult ImportaFebraban637(const QByteArray &file, const ReaderOptions &options)
{
    return readCnab240(file, options, CnabVariant::Bank637);
}

ReadResult ImportaFebraban(const QByteArray &file, const ReaderOptions &options)
{
    return readCnab240(file, options, CnabVariant::Other);
}

} // namespace import
