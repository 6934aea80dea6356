/*
 * Runs each fuzz input through the TXT reader, once with default options and once limited to 2024,
 * checks both results with the shared rules, and then checks what the bytes say about layout and
 * balances.
 */
#include "FuzzChecks.h"
#include "import/TxtReader.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    import::ReaderOptions whole;
    import::ReaderOptions period;
    period.period = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    for (const auto &options : {whole, period})
        checkReadResult(import::ImportaTXT(file, options), options);
    checkWhatTheFileSays(file);
    return 0;
}
