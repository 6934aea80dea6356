#pragma once

#include "import/FixedWidth.h"
#include "import/ImportTypes.h"

#include <QByteArray>

namespace import {

// FEBRABAN CNAB-240 statement returns: 240-character lines, record type at
// position 8; lot header "1" (opening balance), lot trailer "5" (totals), detail
// "3" (one statement line each). The three readers differ only in where the
// history and the document are and in how the insert treats them.

// Where the file header, each lot header and each detail carry the bank and
// the account (the same places in all three records).
namespace cnab240 {
inline constexpr qsizetype kLineLength = 240;
inline constexpr fixed::NumberField kBanco{1, 3, "banco"};
inline constexpr fixed::NumberField kAgencia{53, 5, "agência"};
inline constexpr qsizetype kDigitoAgencia = 58;
inline constexpr fixed::NumberField kConta{59, 12, "conta"};
inline constexpr qsizetype kDigitoConta = 71;
} // namespace cnab240

// Bank 237: history (177, 25), document (212, 10) without leading zeros, the
// agency digit as read.
ReadResult ImportaFebraban237(const QByteArray &file, const ReaderOptions &options);
// Bank 637: as bank 237 but the document at (202, 10).
ReadResult ImportaFebraban637(const QByteArray &file, const ReaderOptions &options);
// Every other bank: history (181, 21), document (202, 39) trimmed with its
// zeros, a blank agency digit staged as NULL.
ReadResult ImportaFebraban(const QByteArray &file, const ReaderOptions &options);

} // namespace import
