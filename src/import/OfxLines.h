#pragma once

#include <QStringView>
#include <vector>

namespace importer {

// One line as the OFX reader's rules see it: a stretch of the loaded text, and
// the line of the file it stands on.
struct OfxLine
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype fileLine = 0; // 1-based
    // The file's line was cut: it holds more than this one.
    bool cut = false;

    friend bool operator==(const OfxLine &, const OfxLine &) = default;
};

// The text cut into lines where the file's lines end (CR LF, LF or a lone CR;
// a terminator at the very end opens no line). With `tagLines`, a tag that
// follows other text on its line also starts a line of its own, except a
// closing tag that closes the element opened on that line ("<FITID>-1</FITID>"
// stays one line) or that closes no open element at all (a bank's mismatched
// "<DTUSER>...</DTPOSTED>" stays one line). So "<STMTTRN><TRNTYPE>CREDIT"
// gives two lines and "<MEMO>X</STMTTRN>" too. Blanks before a line's first
// tag stay with it, so a file written one tag per line comes out as its own
// lines. A tag here is "<NAME>" or "</NAME>", NAME a letter followed by
// letters, digits, ".", "_" or "-"; "<?xml ...?>", "<!-- -->" or "a < b" are
// text.
std::vector<OfxLine> ofxLines(QStringView text, bool tagLines = true);

} // namespace importer
