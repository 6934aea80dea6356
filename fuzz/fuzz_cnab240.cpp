/*
 * Feeds each fuzz input to the three Febraban readers, first with default options and then with
 * the period set to 2024, checks every result against the shared reader rules, and finally checks
 * the layout guess and the balance findings.
 */
#include "FuzzChecks.h"
#include "import/CnabReaders.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    importer::ReaderOptions whole;
    importer::ReaderOptions period;
    period.period = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    for (const auto &options : {whole, period}) {
        checkReadResult(importer::ImportaFebraban237(file, options), options);
        checkReadResult(importer::ImportaFebraban637(file, options), options);
        checkReadResult(importer::ImportaFebraban(file, options), options);
    }
    checkWhatTheFileSays(file);
    return 0;
}
