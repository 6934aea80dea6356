#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <vector>

namespace import {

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
//
// The cutter gives the lines one at a time, so that a large file's lines are
// never all held at once; it reads the bytes of a UTF-8 or Windows-1252 file
// as they are (every character it looks for is ASCII) or a decoded text.
template<typename Char> class OfxLineCutter
{
public:
    OfxLineCutter(const Char *text, qsizetype size, bool tagLines);
    // The next line; false after the last.
    bool next(OfxLine &line);

private:
    struct Name
    {
        qsizetype start = 0;
        qsizetype length = 0; // 0: none
    };
    struct TagAt
    {
        qsizetype end = 0; // just past the ">", 0 when there is no tag
        Name name;
        bool closing = false;
    };

    TagAt tagAt(qsizetype at) const;
    bool sameName(Name a, Name b) const;
    bool blank(qsizetype from, qsizetype to) const;
    void opened(Name name);
    bool closed(Name name);

    const Char *m_text;
    qsizetype m_size;
    bool m_tagLines;
    qsizetype m_i = 0;
    qsizetype m_start = 0; // of the line being gathered
    qsizetype m_fileLine = 1;
    bool m_lineGiven = false; // a line of this file line was already given
    bool m_hasText = false;   // the line holds a tag (or text before one)
    Name m_open;              // the tag that opened the line, until closed
    // The elements opened and not yet closed, innermost last. SGML leaves are
    // never closed; they leave when an element around them closes.
    std::vector<Name> m_elements;
};

inline OfxLineCutter<char> ofxLineCutter(QByteArrayView text, bool tagLines = true)
{
    return {text.data(), text.size(), tagLines};
}

inline OfxLineCutter<char16_t> ofxLineCutter(QStringView text, bool tagLines = true)
{
    return {text.utf16(), text.size(), tagLines};
}

// All the lines at once.
std::vector<OfxLine> ofxLines(QStringView text, bool tagLines = true);

} // namespace import
