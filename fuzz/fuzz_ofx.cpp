#include "FuzzChecks.h"
#include "import/OfxImport.h"
#include "import/YMOFXReader.h"

#include <QByteArray>

namespace {

// Every species but "POS" exists; an account is found for even numbers.
class FuzzLookups : public importer::OfxLookups
{
public:
    std::optional<QString> speciesType(const QString &code) override
    {
        if (code == QLatin1String("POS"))
            return std::nullopt;
        if (code.isEmpty())
            return QString();
        return code.at(0) < QLatin1Char('M') ? QStringLiteral("D") : QStringLiteral("C");
    }
    std::optional<importer::OfxResolvedAccount>
    findAccount(const importer::OfxAccountQuery &query) override
    {
        if (query.numeroConta % 2 != 0)
            return std::nullopt;
        return importer::OfxResolvedAccount{query.numeroConta, QStringLiteral(" "), 1,
                                            std::nullopt};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    struct Setting
    {
        const char *mask;
        int memoEnd;
    };
    // One account-mask / memo-end setting per input, chosen by its size, so
    // that each execution parses the input twice rather than eight times.
    static constexpr Setting settings[] = {{"", 0}, {"XXXXCCCCCCD", 33}, {"CCCCCD", 3}, {"D", 1}};
    {
        const Setting &s = settings[size % 4];
        importer::TYMOFXReader reader;
        const QString mask = QString::fromLatin1(s.mask);
        reader.Process(file, mask, s.memoEnd);
        if (!reader.Error().ok() && reader.Count() != 0)
            std::abort();

        importer::ReaderOptions options;
        options.bankCode = QStringLiteral("748");
        options.ofxAccountMask = mask;
        options.ofxMemoEnd = s.memoEnd;
        FuzzLookups lookups;
        checkReadResult(importer::ImportaOFX(file, options, lookups), options, true);
    }
    return 0;
}
