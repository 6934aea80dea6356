#include "import/YMOFXReader.h"

#include "import/Encoding.h"
#include "import/FieldConversion.h"
#include "import/OfxLines.h"

#include <QFile>
#include <limits>

namespace import {

namespace {

using namespace Qt::StringLiterals;

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

// Tags are ASCII: an ASCII case-insensitive search is what matters, and it is
// several times faster than a Unicode one on every line of the file.
bool ContemTexto(QLatin1StringView tag, QStringView line)
{
    const qsizetype n = tag.size();
    if (n == 0)
        return true;
    const char16_t *text = line.utf16();
    const char *pattern = tag.data();
    const char16_t first = foldAscii(static_cast<unsigned char>(pattern[0]));
    for (qsizetype i = 0; i + n <= line.size(); ++i) {
        if (foldAscii(text[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldAscii(text[i + k]) == foldAscii(static_cast<unsigned char>(pattern[k])))
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The line trimmed of blanks and control characters; then everything after its
// first ">" (blanks right after it kept), or nothing when it has no ">".
QStringView ValorAposTag(QStringView line)
{
    line = conv::trimBlanks(line);
    const qsizetype gt = line.indexOf(u'>');
    return gt < 0 ? QStringView() : line.sliced(gt + 1);
}

// Tags are found ignoring case, but positioned by the upper-case tag text; a
// tag written in another case falls back to a search ignoring case.
qsizetype tagPosition(QStringView line, QLatin1StringView tag)
{
    const qsizetype p = line.indexOf(tag);
    return p >= 0 ? p : line.indexOf(tag, 0, Qt::CaseInsensitive);
}

// The platform's Copy: 1-based index (below 1 read as 1), count clipped.
QStringView copy(QStringView text, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return {};
    return text.sliced(index - 1, std::min(count, text.size() - index + 1));
}

QStringView copyToEnd(QStringView text, qsizetype index)
{
    return copy(text, index, std::numeric_limits<qsizetype>::max() / 2);
}

struct Tag
{
    QLatin1StringView open;
    QLatin1StringView close;
};

constexpr Tag kTrnType{"<TRNTYPE>"_L1, "</TRNTYPE>"_L1};
constexpr Tag kDtPosted{"<DTPOSTED>"_L1, "</DTPOSTED>"_L1};
constexpr Tag kDtUser{"<DTUSER>"_L1, "</DTUSER>"_L1};
constexpr Tag kTrnAmt{"<TRNAMT>"_L1, "</TRNAMT>"_L1};
constexpr Tag kFitId{"<FITID>"_L1, "</FITID>"_L1};
constexpr Tag kCheckNum{"<CHECKNUM>"_L1, "</CHECKNUM>"_L1};
constexpr Tag kRefNum{"<REFNUM>"_L1, "</REFNUM>"_L1};
constexpr Tag kName{"<NAME>"_L1, "</NAME>"_L1};
constexpr Tag kPayeeId{"<PAYEEID>"_L1, "</PAYEEID>"_L1};
constexpr Tag kMemo{"<MEMO>"_L1, "</MEMO>"_L1};
constexpr Tag kBankId{"<BANKID>"_L1, "</BANKID>"_L1};
constexpr Tag kAcctId{"<ACCTID>"_L1, "</ACCTID>"_L1};
constexpr Tag kBranchId{"<BRANCHID>"_L1, "</BRANCHID>"_L1};
constexpr auto kStmtTrn = "<STMTTRN>"_L1;
constexpr auto kStmtTrnEnd = "</STMTTRN>"_L1;
constexpr auto kLedgerBal = "<LEDGERBAL>"_L1;
constexpr auto kDtAsOf = "<DTASOF>"_L1;
constexpr auto kOfx = "<OFX>"_L1;
constexpr auto kStmtRs = "<STMTRS>"_L1;
constexpr auto kCcStmtRs = "<CCSTMTRS>"_L1;
constexpr auto kEncoding = "ENCODING"_L1;

bool has(const Tag &tag, QStringView line)
{
    return ContemTexto(tag.open, line);
}

struct TagValue
{
    QStringView text;
    bool closed = false;
};

// The value of a tag found on the line: between the tag and its closing tag
// when the line has both, otherwise ValorAposTag.
TagValue valueOf(const Tag &tag, QStringView line)
{
    if (!ContemTexto(tag.close, line))
        return {ValorAposTag(line), false};
    const qsizetype from = tagPosition(line, tag.open) + tag.open.size();
    const qsizetype to = tagPosition(line, tag.close);
    return {to > from ? line.sliced(from, to - from) : QStringView(), true};
}

} // namespace

// The state of one Process run: the line being read, which the transaction
// blocks advance, and the block it belongs to. Lines are cut and decoded one
// at a time, so reading holds no copy of the file.
class TYMOFXReader::Scan
{
public:
    Scan(TYMOFXReader &reader, const ScannedText &text, const QString &mask, int memoEnd)
        : r(reader), m_text(text), m_cutter(ofxLineCutter(text.bytes(), reader.TagLines)), m_mask(mask),
          m_memoEnd(memoEnd)
    {}

    // Whether the file has an OFX body holding a statement.
    bool run();

private:
    // Moves to the next line; past the last one there is none.
    void advance()
    {
        m_valid = m_cutter.next(m_line);
        if (!m_valid)
            return;
        m_text.decode(m_text.bytes().sliced(m_line.start, m_line.length), m_lineText);
        m_lastFileLine = m_line.fileLine;
    }
    // Messages name the lines of the file as the user has it.
    qsizetype fileLine() const { return m_line.fileLine; }
    // The field of a message; on a line of the file that holds several, with
    // the position of the transaction being read.
    QString fieldName(QLatin1StringView tag) const
    {
        QString field = tag;
        if (m_line.cut && m_transactions > 0)
            field += QStringLiteral(" da transação %1").arg(m_transactions);
        return field;
    }
    void startBlock(bool transaction)
    {
        m_block = m_line;
        m_blockTransaction = transaction ? m_transactions : 0;
    }
    // The position of the block's transaction for a message, 0 when its line
    // of the file holds no other.
    qsizetype blockPosition() const { return m_block.cut ? m_blockTransaction : 0; }
    // The current line; past the end the transaction is cut off.
    bool current(QStringView &line)
    {
        if (!m_valid) {
            fail(messages::incompleteTransaction(m_block.fileLine, m_lastFileLine, blockPosition()));
            return false;
        }
        line = m_lineText;
        return true;
    }
    bool next(QStringView &line)
    {
        advance();
        return current(line);
    }
    void fail(const QString &text)
    {
        if (r.m_error.ok())
            r.m_error = ImportOutcome::error(text);
    }

    void readEncoding(QStringView line);
    void readBankId(QStringView line);
    void readAccountId(QStringView line);
    bool mainBlock();
    bool bank21Block(QStringView line);
    bool complete(const TOFXItem &item, bool dated, bool valued);
    bool setDate(TOFXItem &item, QStringView line);
    bool setValue(TOFXItem &item, QStringView line);
    void setId(TOFXItem &item, QStringView line);
    void setMemo(TOFXItem &item, QStringView line);

    TYMOFXReader &r;
    const ScannedText &m_text;
    OfxLineCutter<char> m_cutter;
    OfxLine m_line;
    bool m_valid = false;
    QString m_lineText; // the current line, decoded
    qsizetype m_lastFileLine = 0;
    qsizetype m_transactions = 0; // begun so far
    const QString &m_mask;
    int m_memoEnd;
    OfxLine m_block;                  // the line that opened the block
    qsizetype m_blockTransaction = 0; // position of its transaction, 0 for a balance
};

bool TYMOFXReader::Scan::run()
{
    bool body = false;
    bool statement = false;
    for (advance(); m_valid; advance()) {
        const QStringView line = m_lineText;
        if (ContemTexto(kEncoding, line))
            readEncoding(line);
        if (!body && ContemTexto(kOfx, line))
            body = true;
        if (!body)
            continue;
        if (!statement)
            statement = ContemTexto(kStmtRs, line) || ContemTexto(kCcStmtRs, line);
        if (has(kBankId, line))
            readBankId(line);
        if (has(kBranchId, line))
            r.BranchID = conv::trimBlanks(valueOf(kBranchId, line).text).toString();
        if (has(kAcctId, line))
            readAccountId(line);
        if (r.BankID == 21) {
            if (!bank21Block(line))
                return false;
        } else if (ContemTexto(kStmtTrn, line)) {
            if (!mainBlock())
                return false;
        }
    }
    return body && statement;
}

void TYMOFXReader::Scan::readEncoding(QStringView line)
{
    // From nine characters after "ENCODING" up to the line's last character,
    // which is left out (the closing quote or bracket of the header).
    const qsizetype p = tagPosition(line, kEncoding) + 1;
    r.FormatLing = copy(line, p + 9, line.size() - (p + 9)).toString();
}

void TYMOFXReader::Scan::readBankId(QStringView line)
{
    const auto number = conv::toInteger(valueOf(kBankId, line).text);
    r.BankID = number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()
                   ? static_cast<int>(*number)
                   : 0;
}

void TYMOFXReader::Scan::readAccountId(QStringView line)
{
    r.AccountLine = fileLine();
    const bool closed = ContemTexto(kAcctId.close, line);
    const qsizetype p = tagPosition(line, kAcctId.open) + 1; // 1-based
    QStringView account;
    if (closed)
        account = valueOf(kAcctId, line).text;
    if (m_mask.isEmpty()) {
        if (!closed)
            account = copyToEnd(line, p + kAcctId.open.size());
        r.AccountID = account.toString();
        return;
    }
    const qsizetype c = StrPos(u"C", m_mask, 1);
    const qsizetype d = StrPos(u"D", m_mask, 1);
    if (!closed)
        account = copyToEnd(line, p + kAcctId.open.size() + c - 1);
    if (d > 0) {
        r.AccountID = copy(account, c, d - c).toString() + QLatin1Char('-') + copyToEnd(account, d).toString();
    } else {
        r.AccountID = account.toString();
    }
}

bool TYMOFXReader::Scan::setDate(TOFXItem &item, QStringView line)
{
    const QStringView value = valueOf(kDtPosted, line).text;
    auto part = [&](qsizetype index, qsizetype count) {
        return static_cast<int>(conv::toInteger(copy(value, index, count)).value_or(0));
    };
    const int year = part(1, 4);
    const int month = part(5, 2);
    const int day = part(7, 2);
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid()) {
        fail(messages::invalidDate(fileLine(), fieldName(kDtPosted.open), value.toString()));
        return false;
    }
    item.MovDate = date;
    return true;
}

bool TYMOFXReader::Scan::setValue(TOFXItem &item, QStringView line)
{
    const QStringView value = valueOf(kTrnAmt, line).text;
    const auto cents = conv::toCents(value);
    if (!cents) {
        fail(messages::invalidNumber(fileLine(), fieldName(kTrnAmt.open), value.toString()));
        return false;
    }
    item.Value = *cents;
    return true;
}

void TYMOFXReader::Scan::setId(TOFXItem &item, QStringView line)
{
    const TagValue value = valueOf(kFitId, line);
    if (!value.closed) {
        item.ID = value.text.toString();
        return;
    }
    QString id = conv::trimBlanks(value.text).toString();
    if (id.startsWith(u'-'))
        id = conv::trimBlanks(QString(id).replace(u'-', u' ')).toString();
    item.ID = id;
}

void TYMOFXReader::Scan::setMemo(TOFXItem &item, QStringView line)
{
    const TagValue value = valueOf(kMemo, line);
    QStringView memo = value.text;
    if (!value.closed && m_memoEnd > 0) {
        // From right after <MEMO> up to position PosFinalMemo - 2 of the line.
        const qsizetype start = tagPosition(line, kMemo.open) + 1 + kMemo.open.size();
        memo = copy(line, start, m_memoEnd - 2 - start + 1);
    }
    item.Desc = memo.toString();
}

// A transaction becomes a statement line only with its type, day and amount;
// one the rules did not find them in is a fault of the file's structure, not
// a line of 30/12/1899 of no species.
bool TYMOFXReader::Scan::complete(const TOFXItem &item, bool dated, bool valued)
{
    const QLatin1StringView missing = item.MovType.isEmpty() ? kTrnType.open
                                      : !dated               ? kDtPosted.open
                                      : !valued              ? kTrnAmt.open
                                                             : QLatin1StringView();
    if (missing.isEmpty())
        return true;
    fail(messages::transactionWithoutField(m_block.fileLine, missing, blockPosition()));
    return false;
}

bool TYMOFXReader::Scan::mainBlock()
{
    TOFXItem item;
    item.Line = fileLine();
    ++m_transactions;
    startBlock(true);
    bool dated = false;
    bool valued = false;
    QStringView line;
    if (!next(line))
        return false;
    if (has(kTrnType, line))
        item.MovType = valueOf(kTrnType, line).text.toString();
    if (!next(line))
        return false;
    if (has(kDtPosted, line)) {
        if (!setDate(item, line))
            return false;
        dated = true;
    }
    if (!next(line))
        return false;
    if (has(kDtUser, line))
        advance();
    if (!current(line))
        return false;
    if (has(kTrnAmt, line)) {
        if (!setValue(item, line))
            return false;
        valued = true;
    }
    if (!next(line))
        return false;
    if (has(kFitId, line))
        setId(item, line);
    if (!next(line))
        return false;
    if (has(kCheckNum, line)) {
        item.Document = valueOf(kCheckNum, line).text.toString();
        advance();
    }
    if (!current(line))
        return false;
    if (has(kRefNum, line)) {
        item.Document = valueOf(kRefNum, line).text.toString();
        advance();
    }
    if (!current(line))
        return false;
    if (has(kName, line))
        advance();
    if (!current(line))
        return false;
    if (has(kPayeeId, line))
        advance();
    if (!current(line))
        return false;
    if (has(kMemo, line))
        setMemo(item, line);
    if (!complete(item, dated, valued))
        return false;
    r.Guarda(std::move(item));
    return true;
}

bool TYMOFXReader::Scan::bank21Block(QStringView line)
{
    startBlock(false);
    if (ContemTexto(kStmtTrn, line)) {
        TOFXItem item;
        item.Line = fileLine();
        ++m_transactions;
        startBlock(true);
        bool dated = false;
        bool valued = false;
        for (int step = 0; step < 8; ++step) {
            if (!next(line))
                return false;
            if (has(kTrnType, line)) {
                item.MovType = valueOf(kTrnType, line).text.toString();
            } else if (has(kDtPosted, line)) {
                if (!setDate(item, line))
                    return false;
                dated = true;
            } else if (has(kDtUser, line)) {
                advance();
            } else if (has(kTrnAmt, line)) {
                if (!setValue(item, line))
                    return false;
                valued = true;
            } else if (has(kFitId, line)) {
                setId(item, line);
            } else if (has(kCheckNum, line)) {
                item.Document = valueOf(kCheckNum, line).text.toString();
                advance();
            } else if (has(kRefNum, line)) {
                item.Document = valueOf(kRefNum, line).text.toString();
            } else if (has(kName, line)) {
                advance();
            } else if (has(kPayeeId, line)) {
                advance();
            } else if (has(kMemo, line)) {
                setMemo(item, line);
            } else if (ContemTexto(kStmtTrnEnd, line)) {
                break;
            }
        }
        if (!complete(item, dated, valued))
            return false;
        r.Guarda(std::move(item));
        return true;
    }
    if (ContemTexto(kLedgerBal, line)) {
        advance(); // the balance amount
        if (!next(line))
            return false;
        if (ContemTexto(kDtAsOf, line))
            advance();
    }
    return true;
}

void TYMOFXReader::Guarda(TOFXItem &&item)
{
    if (ItemSink)
        ItemSink(std::move(item));
    else
        m_items.append(std::move(item));
}

bool TYMOFXReader::Process(const QString &Formato, int PosFinalMemo)
{
    QFile file(OFXFile);
    if (!file.open(QIODevice::ReadOnly)) {
        LimpaItens();
        FormatLing.clear();
        m_error = {};
        return false;
    }
    return Process(file.readAll(), Formato, PosFinalMemo);
}

bool TYMOFXReader::Process(const QByteArray &content, const QString &Formato, int PosFinalMemo)
{
    LimpaItens();
    FormatLing.clear();
    BankID = 0;
    BranchID.clear();
    AccountID.clear();
    AccountLine = 0;
    m_error = {};
    const ScannedText text(content);
    Scan scan(*this, text, Formato, PosFinalMemo);
    const bool body = scan.run();
    if (!m_error.ok()) {
        LimpaItens();
        return false;
    }
    return body;
}

qsizetype TYMOFXReader::StrPos(QStringView iString, QStringView fString, int nOcorr)
{
    if (iString.isEmpty() || nOcorr < 1)
        return 0;
    qsizetype from = 0;
    for (int n = 1;; ++n) {
        const qsizetype p = fString.indexOf(iString, from);
        if (p < 0)
            return 0;
        if (n == nOcorr)
            return p + 1;
        from = p + 1; // overlapping occurrences count
    }
}

} // namespace import
