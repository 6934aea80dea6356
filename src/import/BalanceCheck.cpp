/*
 * Reads bank statement files in three layouts and checks each statement: opening balance plus
 * credits minus debits against the closing balance, and the summed lines against the totals the
 * file states. Each reader fills one BalanceFinding per statement, records in gap the first reason
 * the check cannot be made, and calls settle to turn gap and figures into a state. Sums use
 * overflow-checked arithmetic, so an amount that cannot be added marks the statement Unreadable
 * instead of wrapping round. Positions passed to field are 1-based, like the layout comments,
 * while direct indexing such as line[57] is 0-based.
 */
#include "import/BalanceCheck.h"

#include "import/Encoding.h"
#include "import/FieldConversion.h"
#include "import/FixedWidth.h"
#include "import/OfxLines.h"
#include "platform/data/DisplayFormat.h"

namespace import {

namespace {

using fixed::field;

// The field's digits as an unsigned amount; when conversion fails, the empty optional reaches the
// caller.
std::optional<Cents> number(QByteArrayView line, qsizetype position, qsizetype length)
{
    return conv::toUnsigned(field(line, position, length));
}

// A balance with its sign character after it ("D": a debit balance).
std::optional<Cents> signedBalance(QByteArrayView line, qsizetype position, qsizetype signPosition)
{
    const auto value = number(line, position, 18);
    if (!value)
        return std::nullopt;
    // The sign sits right after the 18 digits: a CNAB-240 balance at 151 has its sign at 151 + 18
    // = 169, read as line[168].
    return line[signPosition - 1] == 'D' ? -*value : *value;
}

// "92471-7" from the account's digits and its check digit (none when blank);
// blank digits give an empty text.
QString withDigit(QByteArrayView digits, char check)
{
    QString text = fixed::withoutLeadingZeros(digits).value_or(QStringLiteral("0")).trimmed();
    // A blank check character adds no dash, which gives "92471" rather than "92471-".
    if (check != ' ')
        text += u'-' + fixed::oneChar(check).value_or(QString());
    return text;
}

// "278-2 / 92471" from the agency (53, 5) with its digit (58) and the
// account (59, 12) with its digit (71); empty when the record names neither.
QString accountOf(QByteArrayView line)
{
    const QString agency = withDigit(field(line, 53, 5), line[57]);
    const QString account = withDigit(field(line, 59, 12), line[70]);
    // An empty result lets a CNAB-240 detail line supply the account later.
    if (agency.isEmpty() && account.isEmpty())
        return {};
    return agency + QStringLiteral(" / ") + account;
}

QDate dayMonthYear(QByteArrayView bytes)
{
    // The bytes are day (2), month (2) and year (4). A date that cannot be read becomes an invalid
    // QDate, which balanceText leaves out.
    return conv::toDate(bytes.sliced(0, 2), bytes.sliced(2, 2), bytes.sliced(4, 4)).value_or(QDate());
}

// Adds an amount to a sum; false when the sum no longer fits.
bool add(Cents &sum, Cents amount)
{
    // On overflow the sum is left as it was, and the caller marks the statement Unreadable.
    const auto total = sumOf(sum, amount);
    if (!total)
        return false;
    sum = *total;
    return true;
}

void settle(BalanceFinding &f)
{
    // Any gap makes the finding NotChecked, however complete its figures.
    if (f.gap != BalanceGap::None) {
        f.state = BalanceState::NotChecked;
        return;
    }
    // The difference is empty when opening or closing is missing, and that compares unequal to
    // zero. Example: opening 1000, credits 500, debits 200 and closing 1300 give expected 1300 and
    // difference 0, so with matching totals the state is Agrees. Only CNAB-240 lots can reach this
    // line, because every OFX and TXT path sets a gap first.
    f.state = f.difference() == Cents(0) && f.totalsMatch() ? BalanceState::Agrees : BalanceState::Differs;
}

// CNAB-240 statement (segment E): each lot is one account's statement.
// Lot header "1": opening balance (151, 18), its sign (169), its day (143, 8).
// Detail "3": amount (151, 18), "C" or "D" (169). Lot trailer "5": closing
// balance (151, 18), sign (169), day (143, 8), debit total (177, 18) and
// credit total (195, 18).
QList<BalanceFinding> checkCnab240(const QByteArray &file)
{
    QList<BalanceFinding> findings;
    const fixed::Lines lines(file);
    std::optional<BalanceFinding> lot;
    // Keeps the first gap a lot recorded; the gap passed in is used only when none was set.
    // NoTrailer is passed when a lot ends without its trailer.
    auto closeLot = [&](BalanceGap gap) {
        if (!lot)
            return;
        if (lot->gap == BalanceGap::None)
            lot->gap = gap;
        settle(*lot);
        findings.append(*lot);
        lot.reset();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        // Lines shorter than 240 bytes are not CNAB-240 records and are skipped. The record type
        // is at position 8, index 7.
        if (line.size() < 240)
            continue;
        switch (line[7]) {
        case '1': {
            // A new lot header while a lot is still open closes that lot as having no trailer.
            closeLot(BalanceGap::NoTrailer);
            lot.emplace();
            lot->line = static_cast<qsizetype>(i + 1);
            lot->account = accountOf(line);
            lot->openingDay = dayMonthYear(field(line, 143, 8));
            lot->opening = signedBalance(line, 151, 169);
            if (!lot->opening)
                lot->gap = BalanceGap::Unreadable;
            break;
        }
        case '3': {
            // Detail lines before any lot header are ignored.
            if (!lot)
                break;
            const auto amount = number(line, 151, 18);
            if (!amount) {
                lot->gap = BalanceGap::Unreadable;
                break;
            }
            // A line counts even when its character at 169 is neither "C" nor "D"; such a line
            // adds to neither sum.
            ++lot->lineCount;
            // A lot header that names no account: the lines do.
            if (lot->account.isEmpty())
                lot->account = accountOf(line);
            if ((line[168] == 'C' && !add(lot->credits, *amount)) || (line[168] == 'D' && !add(lot->debits, *amount)))
                lot->gap = BalanceGap::Unreadable;
            break;
        }
        case '5': {
            if (!lot)
                break;
            lot->day = dayMonthYear(field(line, 143, 8));
            lot->closing = signedBalance(line, 151, 169);
            const auto debits = number(line, 177, 18);
            const auto credits = number(line, 195, 18);
            if (!lot->closing)
                lot->gap = BalanceGap::Unreadable;
            // Zero totals over lines that move money: the bank left them out.
            const bool moved = lot->credits != 0 || lot->debits != 0;
            // Example: detail lines with credits of 5000 and a trailer whose totals are both 0
            // give NoTotals. A lot that moved no money keeps its zero totals, which then match.
            if (!debits || !credits || (moved && *debits == 0 && *credits == 0)) {
                // An earlier Unreadable is not replaced by NoTotals.
                if (lot->gap == BalanceGap::None)
                    lot->gap = BalanceGap::NoTotals;
            } else {
                lot->fileDebits = debits;
                lot->fileCredits = credits;
            }
            // The trailer ends the lot with whatever gap it already has.
            closeLot(BalanceGap::None);
            break;
        }
        default:
            break;
        }
    }
    // A lot still open at the end of the file has no trailer.
    closeLot(BalanceGap::NoTrailer);
    return findings;
}

// The element an OFX line starts with ("STMTRS", "/STMTRS"), after its
// blanks, and the text after it up to the next "<", trimmed. The lines are
// cut so that every tag starts one; a line of text has no element.
struct OfxTag
{
    QStringView name;
    QStringView value;

    bool is(QLatin1StringView element) const { return name.compare(element, Qt::CaseInsensitive) == 0; }
};

// Skips leading blanks, needs a "<", then a ">". "  <TRNAMT>-12.50" gives name "TRNAMT" and value
// "-12.50"; "<BALAMT>100.00</BALAMT>" gives value "100.00". A closing tag keeps its "/" in the
// name.
OfxTag tagOf(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i].isSpace())
        ++i;
    if (i >= line.size() || line[i] != u'<')
        return {};
    const qsizetype close = line.indexOf(u'>', i + 1);
    if (close < 0)
        return {};
    QStringView value = line.sliced(close + 1);
    if (const qsizetype next = value.indexOf(u'<'); next >= 0)
        value = value.first(next);
    return {line.sliced(i + 1, close - i - 1), value.trimmed()};
}

// OFX dates begin with year (4), month (2) and day (2); any time after the eighth character is
// ignored.
QDate ofxDay(QStringView value)
{
    if (value.size() < 8)
        return {};
    const QByteArray digits = value.first(8).toLatin1();
    return conv::toDate(QByteArrayView(digits).sliced(6, 2), QByteArrayView(digits).sliced(4, 2),
                        QByteArrayView(digits).sliced(0, 4))
        .value_or(QDate());
}

// OFX: one finding per bank or card statement; its TRNAMT values are the
// lines, LEDGERBAL the closing balance. OFX carries no opening balance.
QList<BalanceFinding> checkOfx(const QByteArray &file)
{
    using namespace Qt::StringLiterals;
    QList<BalanceFinding> findings;
    const ScannedText text(file);
    OfxLineCutter<char> lines = ofxLineCutter(text.bytes());
    OfxLine l;
    QString lineText;
    std::optional<BalanceFinding> statement;
    bool inLedger = false;
    bool unreadable = false;
    // Never leaves the gap None: an unreadable value comes first, then a statement with a closing
    // balance lacks only the opening one, and otherwise it lacks the closing one.
    auto close = [&] {
        if (!statement)
            return;
        statement->gap = unreadable           ? BalanceGap::Unreadable
                         : statement->closing ? BalanceGap::NoOpeningBalance
                                              : BalanceGap::NoClosingBalance;
        settle(*statement);
        findings.append(*statement);
        statement.reset();
    };
    while (lines.next(l)) {
        text.decode(text.bytes().sliced(l.start, l.length), lineText);
        const OfxTag tag = tagOf(lineText);
        if (tag.name.isEmpty())
            continue;
        // A new statement closes the previous one even when its closing tag is missing, and the
        // flags are reset for the new one.
        if (tag.is("STMTRS"_L1) || tag.is("CCSTMTRS"_L1)) {
            close();
            statement.emplace();
            statement->line = l.fileLine;
            unreadable = false;
            inLedger = false;
        } else if (!statement) {
            continue;
        } else if (tag.is("/STMTRS"_L1) || tag.is("/CCSTMTRS"_L1)) {
            close();
        } else if (tag.is("ACCTID"_L1)) {
            // The statement's own account comes first; a transfer's BANKACCTTO
            // inside a transaction names another.
            if (statement->account.isEmpty())
                statement->account = tag.value.toString();
        } else if (tag.is("TRNAMT"_L1)) {
            const auto amount = conv::toCents(tag.value);
            // An amount that cannot be read marks the statement and is neither counted nor summed.
            if (!amount) {
                unreadable = true;
                continue;
            }
            ++statement->lineCount;
            // A negative amount goes to debits as its magnitude: -12.50 is -1250 cents and adds
            // 1250 to debits. An amount whose negation does not fit is marked unreadable.
            const auto magnitude = *amount >= 0 ? amount : negated(amount);
            if (!magnitude || !add(*amount >= 0 ? statement->credits : statement->debits, *magnitude))
                unreadable = true;
        } else if (tag.is("LEDGERBAL"_L1)) {
            // BALAMT and DTASOF are taken only inside LEDGERBAL. The start of AVAILBAL also ends
            // that block, so its BALAMT is not taken when /LEDGERBAL is absent.
            inLedger = true;
        } else if (tag.is("/LEDGERBAL"_L1) || tag.is("AVAILBAL"_L1)) {
            inLedger = false;
        } else if (inLedger && tag.is("BALAMT"_L1)) {
            // A later BALAMT in the same block replaces the earlier one.
            statement->closing = conv::toCents(tag.value);
            if (!statement->closing)
                unreadable = true;
        } else if (inLedger && tag.is("DTASOF"_L1)) {
            statement->day = ofxDay(tag.value);
        }
    }
    close(); // a statement left open by the end of the file
    return findings;
}

// TXT: the opening balance ("1" record) and the movements ("2"); the layout
// has no closing balance.
QList<BalanceFinding> checkTxt(const QByteArray &file)
{
    // The whole TXT file is a single statement. Its gap starts as NoClosingBalance and can only
    // become Unreadable, so it always ends NotChecked.
    BalanceFinding f;
    f.gap = BalanceGap::NoClosingBalance;
    const fixed::Lines lines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        // Lines shorter than 200 bytes are skipped; the record type is the first character.
        if (line.size() < 200)
            continue;
        if (line[0] == '1') {
            f.line = static_cast<qsizetype>(i + 1);
            // The balance is at 87 and its sign at 87 + 18 = 105.
            f.opening = signedBalance(line, 87, 105);
            if (!f.opening)
                f.gap = BalanceGap::Unreadable;
        } else if (line[0] == '2') {
            const auto category = number(line, 43, 3);
            const auto amount = number(line, 87, 18);
            // Category 200 or above adds to credits and anything below to debits: 205 is a credit
            // and 101 a debit. A line with a bad category or amount is not counted.
            if (!category || !amount || !add(*category >= 200 ? f.credits : f.debits, *amount)) {
                f.gap = BalanceGap::Unreadable;
                continue;
            }
            // The account is taken from the first movement line that was read.
            ++f.lineCount;
            // Agency (18, 3) and digit (21), account (22, 19) and digit (41).
            if (f.account.isEmpty())
                f.account = withDigit(field(line, 18, 3), line[20]) + QStringLiteral(" / ") +
                            withDigit(field(line, 22, 19), line[40]);
        }
    }
    settle(f);
    // There is always exactly one finding, even for a file with no usable lines.
    return {f};
}

QString money(Cents cents)
{
    // Cents are shown as currency units: 123456 becomes 1234.56 under kMoneyMask.
    return data::formatFloat(data::kMoneyMask, double(cents) / 100.0);
}

} // namespace

QList<BalanceFinding> checkBalances(const QByteArray &file, Layout layout)
{
    switch (layout) {
    case Layout::Febraban:
        return checkCnab240(file);
    case Layout::Ofx:
        return checkOfx(file);
    case Layout::Txt:
        return checkTxt(file);
    }
    // A layout value outside the three cases gives no findings.
    return {};
}

QString balanceText(const BalanceFinding &f)
{
    // The text reads "Conta <account> em <day>: <state>; <figures>.", with "?" when no account was
    // read.
    QString text = QStringLiteral("Conta %1").arg(f.account.isEmpty() ? QStringLiteral("?") : f.account);
    if (f.day.isValid())
        text += QStringLiteral(" em ") + data::formatDate(f.day);
    text += QStringLiteral(": ");
    // The reason for a gap is added only for NotChecked.
    switch (f.state) {
    case BalanceState::Agrees:
        text += QStringLiteral("saldo confere");
        break;
    case BalanceState::Differs:
        text += QStringLiteral("saldo NÃO confere");
        break;
    case BalanceState::NotChecked:
        text += QStringLiteral("saldo não conferido");
        switch (f.gap) {
        case BalanceGap::NoTotals:
            text += QStringLiteral(" (o trailer do lote não traz os totais)");
            break;
        case BalanceGap::NoTrailer:
            text += QStringLiteral(" (o lote não tem trailer)");
            break;
        case BalanceGap::NoOpeningBalance:
            text += QStringLiteral(" (o OFX não traz saldo inicial)");
            break;
        case BalanceGap::NoClosingBalance:
            text += QStringLiteral(" (o arquivo não traz saldo final)");
            break;
        case BalanceGap::Unreadable:
            text += QStringLiteral(" (saldo ou valor ilegível)");
            break;
        case BalanceGap::None:
            break;
        }
        break;
    }
    // Each figure appears only when it is known. The difference needs both balances. Without it,
    // and without an opening balance, the implied opening is shown: closing 1300, credits 500 and
    // debits 200 imply 1000.
    QStringList figures;
    if (f.opening)
        figures << QStringLiteral("saldo inicial %1").arg(money(*f.opening));
    figures << QStringLiteral("créditos %1").arg(money(f.credits)) << QStringLiteral("débitos %1").arg(money(f.debits));
    if (const auto e = f.expected())
        figures << QStringLiteral("esperado %1").arg(money(*e));
    if (f.closing)
        figures << QStringLiteral("saldo final do arquivo %1").arg(money(*f.closing));
    if (const auto d = f.difference())
        figures << QStringLiteral("diferença %1").arg(money(*d));
    else if (const auto o = f.impliedOpening(); o && !f.opening)
        figures << QStringLiteral("saldo inicial implícito %1").arg(money(*o));
    // The file's own totals are shown only when both are present and differ from the summed lines.
    if (f.fileCredits && f.fileDebits && !f.totalsMatch())
        figures << QStringLiteral("totais do arquivo: créditos %1, débitos %2")
                       .arg(money(*f.fileCredits), money(*f.fileDebits));
    return text + QStringLiteral("; ") + figures.join(QStringLiteral(", ")) + u'.';
}

} // namespace import
