#pragma once

#include "import/ImportTypes.h"

#include <QByteArray>
#include <QStringView>

namespace import {

class OfxLookups;

// The import dialog's choice of reader: by layout, and for "Padrão Febraban"
// by the bank code text of the selected account, compared as text (so "0237"
// is another bank).
ReaderKind readerFor(Layout layout, QStringView bankCode);

// How the staging and the checks vary with the reader; `bankCode` is the one
// passed by the dialog (used by the readers that take one).
ReaderProfile readerProfile(ReaderKind kind, const QString &bankCode);

// What the import says when the check query finds no row after a successful
// read: "no data for the period", or for OFX with rows staged (all dropped by
// the check query) "invalid structure".
ImportOutcome outcomeForEmptyCheck(ReaderKind kind, qsizetype stagedRows);

// Runs the reader on the file's bytes. `lookups` is needed by the OFX import
// only and may be null for the others.
ReadResult readStatementFile(ReaderKind kind, const QByteArray &file, const ReaderOptions &options,
                             OfxLookups *lookups);

} // namespace import
