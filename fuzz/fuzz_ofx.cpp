#include "FuzzChecks.h"
#include "import/Encoding.h"
#include "import/OfxImport.h"
#include "import/OfxLines.h"
#include "import/YMOFXReader.h"

#include <QByteArray>

namespace {

// The cut lines cover the file's lines exactly: in order, without their line
// ends, each file line the run of its cut lines, marked cut when more than one.
void checkLineCut(const QString &text)
{
    const std::vector<import::LineSpan> fileLines = import::splitLines(QStringView(text));
    const std::vector<import::OfxLine> asIs = import::ofxLines(text, false);
    const std::vector<import::OfxLine> cut = import::ofxLines(text, true);
    if (asIs.size() != fileLines.size() || cut.size() < fileLines.size())
        std::abort();
    std::size_t k = 0;
    for (std::size_t f = 0; f < fileLines.size(); ++f) {
        const import::LineSpan &line = fileLines[f];
        const auto number = static_cast<qsizetype>(f + 1);
        if (asIs[f] != import::OfxLine{line.start, line.length, number, false})
            std::abort();
        const std::size_t first = k;
        qsizetype at = line.start;
        while (k < cut.size() && cut[k].fileLine == number) {
            if (cut[k].start != at || cut[k].length < 0)
                std::abort();
            at += cut[k].length;
            ++k;
        }
        if (k == first || at != line.start + line.length)
            std::abort();
        for (std::size_t j = first; j < k; ++j) {
            if (cut[j].cut != (k - first > 1))
                std::abort();
        }
    }
    if (k != cut.size())
        std::abort();
}

// Reading a file gives what reading it rewritten one cut line a line gives
// (but for the line numbers).
void checkSameAsRewritten(const QString &text, const import::TYMOFXReader &read, const QString &mask, int memoEnd)
{
    const QByteArray utf8 = text.toUtf8();
    if (QString::fromUtf8(utf8) != text)
        return; // lone surrogates of a UTF-16 file do not survive the rewrite
    QStringList lines;
    for (const import::OfxLine &line : import::ofxLines(text))
        lines << text.mid(line.start, line.length);
    import::TYMOFXReader rewritten;
    // A line end after the last line too, so that a last empty line stays.
    const QString again = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    rewritten.Process("\xef\xbb\xbf" + again.toUtf8(), mask, memoEnd);
    if (rewritten.Error().ok() != read.Error().ok() || rewritten.Count() != read.Count() ||
        rewritten.BankID != read.BankID || rewritten.AccountID != read.AccountID ||
        rewritten.FormatLing != read.FormatLing)
        std::abort();
    for (qsizetype k = 0; k < read.Count(); ++k) {
        const import::TOFXItem &a = read.Get(k);
        const import::TOFXItem &b = rewritten.Get(k);
        if (a.MovType != b.MovType || a.MovDate != b.MovDate || a.Value != b.Value || a.ID != b.ID ||
            a.Document != b.Document || a.Desc != b.Desc)
            std::abort();
    }
}

// Every species but "POS" exists; an account is found for even numbers.
class FuzzLookups : public import::OfxLookups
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
    std::optional<import::OfxResolvedAccount> findAccount(const import::OfxAccountQuery &query) override
    {
        if (query.numeroConta % 2 != 0)
            return std::nullopt;
        return import::OfxResolvedAccount{query.numeroConta, QStringLiteral(" "), 1, std::nullopt};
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
    // that each execution parses the input three times rather than twelve.
    static constexpr Setting settings[] = {{"", 0}, {"XXXXCCCCCCD", 33}, {"CCCCCD", 3}, {"D", 1}};
    {
        const Setting &s = settings[size % 4];
        import::TYMOFXReader reader;
        const QString mask = QString::fromLatin1(s.mask);
        reader.Process(file, mask, s.memoEnd);
        if (!reader.Error().ok() && reader.Count() != 0)
            std::abort();
        const QString text = import::decodeText(file);
        checkLineCut(text);
        checkSameAsRewritten(text, reader, mask, s.memoEnd);

        import::ReaderOptions options;
        options.bankCode = QStringLiteral("748");
        options.ofxAccountMask = mask;
        options.ofxMemoEnd = s.memoEnd;
        FuzzLookups lookups;
        checkReadResult(import::ImportaOFX(file, options, lookups), options);
    }
    checkWhatTheFileSays(file);
    return 0;
}
