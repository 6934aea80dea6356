#pragma once

#include "import/ImportTypes.h"

#include <QByteArray>

namespace import {

// The module's own fixed-width layout: 200-character lines, record type at
// position 1; balance record "1", movement record "2". The totals are summed
// from every movement of the file, whatever the period.
ReadResult ImportaTXT(const QByteArray &file, const ReaderOptions &options);

} // namespace import
