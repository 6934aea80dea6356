#include "import/OfxLines.h"

namespace import {

namespace {

char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

char16_t unit(char16_t c)
{
    return c;
}

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNameChar(char16_t c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
}

// Only garbage nests this deep.
constexpr std::size_t kMaxOpenElements = 256;

} // namespace

template<typename Char>
OfxLineCutter<Char>::OfxLineCutter(const Char *text, qsizetype size, bool tagLines)
    : m_text(text), m_size(size), m_tagLines(tagLines)
{}

// The tag that starts with the "<" at `at`, if it is one. It cannot run past
// the line: a line end is neither a name character nor ">".
template<typename Char> auto OfxLineCutter<Char>::tagAt(qsizetype at) const -> TagAt
{
    TagAt tag;
    qsizetype k = at + 1;
    if (k < m_size && unit(m_text[k]) == u'/') {
        tag.closing = true;
        ++k;
    }
    const qsizetype nameStart = k;
    if (k >= m_size || !isAsciiLetter(unit(m_text[k])))
        return {};
    while (k < m_size && isNameChar(unit(m_text[k])))
        ++k;
    if (k >= m_size || unit(m_text[k]) != u'>')
        return {};
    tag.name = {nameStart, k - nameStart};
    tag.end = k + 1;
    return tag;
}

// Names are ASCII, so ignoring ASCII case is ignoring case.
template<typename Char> bool OfxLineCutter<Char>::sameName(Name a, Name b) const
{
    if (a.length != b.length)
        return false;
    for (qsizetype k = 0; k < a.length; ++k) {
        if (foldAscii(unit(m_text[a.start + k])) != foldAscii(unit(m_text[b.start + k])))
            return false;
    }
    return true;
}

template<typename Char> bool OfxLineCutter<Char>::blank(qsizetype from, qsizetype to) const
{
    for (qsizetype k = from; k < to; ++k) {
        if (unit(m_text[k]) > 0x20)
            return false;
    }
    return true;
}

template<typename Char> void OfxLineCutter<Char>::opened(Name name)
{
    if (m_elements.size() >= kMaxOpenElements)
        m_elements.erase(m_elements.begin(), m_elements.begin() + kMaxOpenElements / 2);
    m_elements.push_back(name);
}

// Closes the innermost element of that name and those inside it; false when
// none is open.
template<typename Char> bool OfxLineCutter<Char>::closed(Name name)
{
    for (std::size_t k = m_elements.size(); k-- > 0;) {
        if (sameName(m_elements[k], name)) {
            m_elements.resize(k);
            return true;
        }
    }
    return false;
}

template<typename Char> bool OfxLineCutter<Char>::next(OfxLine &line)
{
    while (m_i < m_size) {
        const char16_t c = unit(m_text[m_i]);
        if (c == u'\n' || c == u'\r') {
            line = {m_start, m_i - m_start, m_fileLine, m_lineGiven};
            if (c == u'\r' && m_i + 1 < m_size && unit(m_text[m_i + 1]) == u'\n')
                ++m_i;
            ++m_i;
            ++m_fileLine;
            m_start = m_i;
            m_lineGiven = false;
            m_hasText = false;
            m_open = {};
            return true;
        }
        if (c != u'<' || !m_tagLines) {
            ++m_i;
            continue;
        }
        const TagAt tag = tagAt(m_i);
        if (tag.end == 0) {
            ++m_i;
            continue;
        }
        const qsizetype at = m_i;
        // Blanks before a line's first tag stay with it.
        const bool first = !m_hasText && blank(m_start, at);
        bool cut = false;
        if (!tag.closing) {
            cut = !first;
            m_open = tag.name;
            opened(tag.name);
        } else if (first) {
            closed(tag.name);
            m_open = {};
        } else if (m_open.length > 0 && sameName(tag.name, m_open)) {
            // The value's closing tag stays with its opening tag.
            closed(tag.name);
            m_open = {};
        } else if (closed(tag.name)) {
            // It closes an element around this line's one.
            cut = true;
            m_open = {};
        }
        // A closing tag that closes nothing open stays where it is, as text
        // after the value (banks write "<DTUSER>...</DTPOSTED>").
        m_hasText = true;
        m_i = tag.end;
        if (cut) {
            line = {m_start, at - m_start, m_fileLine, true};
            m_start = at;
            m_lineGiven = true;
            return true;
        }
    }
    if (m_start < m_size) {
        line = {m_start, m_size - m_start, m_fileLine, m_lineGiven};
        m_start = m_size;
        return true;
    }
    return false;
}

template class OfxLineCutter<char>;
template class OfxLineCutter<char16_t>;

std::vector<OfxLine> ofxLines(QStringView text, bool tagLines)
{
    std::vector<OfxLine> lines;
    OfxLineCutter<char16_t> cutter = ofxLineCutter(text, tagLines);
    OfxLine line;
    while (cutter.next(line))
        lines.push_back(line);
    return lines;
}

} // namespace import
