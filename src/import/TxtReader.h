#pragma once

#include "import/FixedWidth.h"
#include "import/ImportTypes.h"

#include <QByteArray>

namespace import {

// Where a movement record carries the bank and the account.
namespace txt {
inline constexpr qsizetype kLineLength = 200;
inline constexpr fixed::NumberField kAgencia{18, 3, "agência"};
inline constexpr qsizetype kDigitoAgencia = 21;
inline constexpr fixed::NumberField kConta{22, 19, "conta"};
inline constexpr qsizetype kDigitoConta = 41;
inline constexpr fixed::NumberField kBanco{192, 3, "banco"};
} // namespace txt

// The module's own fixed-width layout: 200-character lines, record type at
// position 1; balance record "1", movement record "2". The totals are summed
// from every movement of the file, whatever the period.
ReadResult ImportaTXT(const QByteArray &file, const ReaderOptions &options);

} // namespace import
