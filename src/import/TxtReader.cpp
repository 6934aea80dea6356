/*
 * Reads the module's fixed-width text layout into staging rows in two passes over the same cut
 * lines. The first pass goes through fixed::firstPass and reads every line. It counts the movement
 * records, keeps the opening balance of the last balance record, and adds every movement to the
 * debit or credit total. The second pass reads only the movement records dated inside the
 * requested period and turns each into a StagingLine. A field that does not convert ends the read,
 * leaving the rows appended so far in the result.
 */
#include "import/TxtReader.h"

#include "import/FixedWidth.h"

namespace import {

namespace {

using fixed::field;
using fixed::NumberField;
using fixed::readNumber;

using txt::kLineLength;

// The balance and the movement amount share positions 87 to 104, but on different record types.
constexpr NumberField kSaldoInicial{87, 18, "saldo inicial"};
constexpr NumberField kCategoria{43, 3, "categoria"};
constexpr NumberField kValor{87, 18, "valor"};
using txt::kAgencia;
using txt::kBanco;
using txt::kConta;

// Categories from 200 up are credits.
QString typeOfCategory(qint64 categoria)
{
    // For example, 200 gives "C" and 199 gives "D".
    return categoria >= 200 ? QStringLiteral("C") : QStringLiteral("D");
}

} // namespace

ReadResult ImportaTXT(const QByteArray &file, const ReaderOptions &options)
{
    ReadResult result;
    const fixed::Lines lines(file);

    // First pass: structure, the last opening balance and the totals of every
    // movement.
    qsizetype movements = 0;
    // Returning false from the lambda stops the pass.
    const bool read = fixed::firstPass(lines, kLineLength, result, [&](QByteArrayView line, qsizetype lineNo) {
        if (line[0] == '1') {
            qint64 saldo = 0;
            if (!readNumber(line, lineNo, kSaldoInicial, saldo, result))
                return false;
            // Index 104 is position 105 (positions are 1-based). A 'D' there makes the balance
            // negative: 1500 with 'D' becomes -1500.
            result.totals.saldoInicial = line[104] == 'D' ? -saldo : saldo;
        } else if (line[0] == '2') {
            ++movements;
            qint64 categoria = 0;
            qint64 valor = 0;
            // The totals take every movement, including those outside the period that the second
            // pass skips.
            if (!readNumber(line, lineNo, kCategoria, categoria, result) ||
                !readNumber(line, lineNo, kValor, valor, result))
                return false;
            (categoria >= 200 ? result.totals.totalCredito : result.totals.totalDebito) += valor;
        }
        return true;
    });
    if (!read)
        return result;
    fixed::startStaging(result, movements);

    // Both texts are built once and shared by every row.
    const QString credito = typeOfCategory(200);
    const QString debito = typeOfCategory(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line[0] != '2')
            continue;
        // lineNo is 1-based, matching the positions used in messages.
        const auto lineNo = static_cast<qsizetype>(i + 1);
        const auto day = field(line, 81, 2);
        const auto month = field(line, 83, 2);
        // The layout carries the year within the 2000s.
        const char yearDigits[4] = {'2', '0', line[84], line[85]};
        const QByteArrayView year(yearDigits, 4);
        const auto date =
            fixed::readDate(day, month, year, lineNo, QStringLiteral("data do lançamento (81, 6)"), result);
        // An impossible date ends the whole read, not just this row.
        if (!date)
            return result;
        if (!options.period.contains(*date))
            continue;

        StagingLine row;
        row.sourceLine = lineNo;
        row.dataLancamento = *date;
        qint64 agencia = 0;
        qint64 categoria = 0;
        // A number that does not convert ends the read before the row is appended.
        if (!readNumber(line, lineNo, kAgencia, agencia, result) ||
            !readNumber(line, lineNo, kConta, row.conta, result) ||
            !readNumber(line, lineNo, kCategoria, categoria, result) ||
            !readNumber(line, lineNo, kValor, row.valor, result) ||
            !readNumber(line, lineNo, kBanco, row.banco, result))
            return result;
        row.agencia = agencia;
        row.digitoAgencia = fixed::oneChar(line[txt::kDigitoAgencia - 1]);
        row.digitoConta = fixed::oneChar(line[txt::kDigitoConta - 1]);
        row.tipo = categoria >= 200 ? credito : debito;
        row.historico = fixed::trimmedText(field(line, 50, 25));
        const QByteArrayView documento = field(line, 75, 6);
        // When positions 75 to 80 are all zeros, the document number comes from positions 195 to
        // 200 instead. Leading zeros are removed in either case.
        row.numeroDocumento =
            fixed::withoutLeadingZeros(documento == QByteArrayView("000000") ? field(line, 195, 6) : documento);
        result.lines.append(std::move(row));
    }
    return result;
}

} // namespace import
