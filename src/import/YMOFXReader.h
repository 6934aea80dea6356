#pragma once

#include "import/ImportTypes.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace import {

// One OFX transaction as the reader finds it. A field whose line is missing
// keeps its empty value (empty text, amount 0, the date 30/12/1899).
struct TOFXItem
{
    QString MovType;             // <TRNTYPE> as written
    QDate MovDate{1899, 12, 30}; // <DTPOSTED>, its first eight characters
    Cents Value = 0;             // <TRNAMT>, signed as in the file
    QString ID;                  // <FITID>
    QString Document;            // <CHECKNUM>, overwritten by a later <REFNUM>
    QString Desc;                // <MEMO>
    qsizetype Line = 0;          // 1-based line of the file holding its <STMTTRN>
};

// Reads an OFX statement the way banks write them: one element per line, SGML
// or XML, closing tags optional. It scans line by line for known tags and takes
// each value by position on that line; the lines of a transaction are expected
// in a fixed order, except for bank 21, whose transactions are read in any
// order. It is not a markup parser, by design: what it accepts and what it
// skips is part of the import's observable behaviour. Files that put several
// tags on a line (up to the whole body) are cut into one tag a line as they
// are read (OfxLineCutter), so that they read as the same file written one
// tag a line would; messages still name the lines of the file.
class TYMOFXReader
{
public:
    // Path of the file for Process(Formato, PosFinalMemo).
    QString OFXFile;
    // Tags sharing a line are put on lines of their own before the rules run;
    // false reads the file's lines as they are (bench/ measures the difference).
    bool TagLines = true;
    // When set, each transaction is handed here as soon as it is read instead
    // of being kept (Items() stays empty), so that a large file's transactions
    // need not all be held at once. A read that fails after handing some
    // over has still failed: the receiver drops what it got.
    std::function<void(TOFXItem &&)> ItemSink;

    // <BANKID> as a whole number, 0 when absent or not one.
    int BankID = 0;
    // <BRANCHID> as written, trimmed; the import reads the agency from the
    // registered account instead, this only says which one the file names.
    QString BranchID;
    // <ACCTID>, possibly rewritten by the account mask.
    QString AccountID;
    // 1-based line of the file holding the last <ACCTID> read (0 when none).
    qsizetype AccountLine = 0;
    // The encoding declared in the file header. It decides nothing: the
    // bytes do (detectText), as banks declare USASCII over UTF-8 text.
    QString FormatLing;

    // Reads OFXFile. True when the file has an OFX body with a statement: a
    // line containing <OFX> and, after it, one containing <STMTRS> or
    // <CCSTMTRS>. False when the file cannot be read, has no such lines, or
    // the read failed (see Error()).
    // `Formato` is the account mask ("C" account places, "D" the digit place),
    // `PosFinalMemo` where a memo without closing tag ends (0 = not set).
    bool Process(const QString &Formato, int PosFinalMemo);
    // The same over the file's bytes.
    bool Process(const QByteArray &content, const QString &Formato, int PosFinalMemo);

    qsizetype Count() const { return m_items.size(); }
    const TOFXItem &Get(qsizetype index) const { return m_items.at(index); }
    const QList<TOFXItem> &Items() const { return m_items; }

    // Ok, or why the last Process stopped: an impossible date, an amount that
    // is not a number, a transaction cut off by the end of the file or one
    // without its type, date or amount. After a failure the reader holds no
    // items.
    const ImportOutcome &Error() const { return m_error; }

    // 1-based position in fString of the nOcorr-th occurrence of iString
    // (case-sensitive, overlapping occurrences counted); 0 when there are fewer.
    static qsizetype StrPos(QStringView iString, QStringView fString, int nOcorr);

private:
    class Scan;

    void LimpaItens() { m_items.clear(); }
    void Guarda(TOFXItem &&item);

    QList<TOFXItem> m_items;
    ImportOutcome m_error;
};

} // namespace import
