#include "import/OfxLines.h"

namespace importer {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isNameChar(char16_t c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
}

struct TagAt
{
    qsizetype end = 0; // just past the ">", 0 when there is no tag
    QStringView name;
    bool closing = false;
};

// The tag that starts with the "<" at `at`, if it is one. It cannot run past
// the line: a line end is neither a name character nor ">".
TagAt tagAt(QStringView text, qsizetype at)
{
    const qsizetype limit = text.size();
    TagAt tag;
    qsizetype k = at + 1;
    if (k < limit && text[k] == u'/') {
        tag.closing = true;
        ++k;
    }
    const qsizetype nameStart = k;
    if (k >= limit || !isAsciiLetter(text[k].unicode()))
        return {};
    while (k < limit && isNameChar(text[k].unicode()))
        ++k;
    if (k >= limit || text[k] != u'>')
        return {};
    tag.name = text.sliced(nameStart, k - nameStart);
    tag.end = k + 1;
    return tag;
}

// The elements opened and not yet closed, innermost last. SGML leaves are
// never closed; they leave when an element around them closes.
class OpenElements
{
public:
    void opened(QStringView name)
    {
        if (m_names.size() >= kMax) // only garbage nests this deep
            m_names.erase(m_names.begin(), m_names.begin() + kMax / 2);
        m_names.push_back(name);
    }
    // Closes the innermost element of that name and those inside it; false
    // when none is open.
    bool closed(QStringView name)
    {
        for (std::size_t k = m_names.size(); k-- > 0;) {
            if (m_names[k].compare(name, Qt::CaseInsensitive) == 0) {
                m_names.resize(k);
                return true;
            }
        }
        return false;
    }

private:
    static constexpr std::size_t kMax = 256;
    std::vector<QStringView> m_names;
};

bool blank(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x20)
            return false;
    }
    return true;
}

} // namespace

std::vector<OfxLine> ofxLines(QStringView text, bool tagLines)
{
    std::vector<OfxLine> lines;
    const qsizetype size = text.size();
    lines.reserve(static_cast<std::size_t>(size / 32 + 1));
    const char16_t *t = text.utf16();

    qsizetype fileLine = 1;
    std::size_t firstOfLine = 0; // index of the file line's first line
    qsizetype start = 0;         // of the line being gathered
    bool hasText = false;        // it holds a tag (or text before one)
    QStringView open;            // the tag that opened it, until closed
    OpenElements elements;

    auto endFileLine = [&](qsizetype end) {
        lines.push_back({start, end - start, fileLine, false});
        if (lines.size() - firstOfLine > 1) {
            for (std::size_t k = firstOfLine; k < lines.size(); ++k)
                lines[k].cut = true;
        }
    };

    auto newLine = [&](qsizetype at) {
        lines.push_back({start, at - start, fileLine, false});
        start = at;
    };

    qsizetype i = 0;
    while (i < size) {
        const char16_t c = t[i];
        if (c == u'\n' || c == u'\r') {
            endFileLine(i);
            if (c == u'\r' && i + 1 < size && t[i + 1] == u'\n')
                ++i;
            ++i;
            ++fileLine;
            firstOfLine = lines.size();
            start = i;
            hasText = false;
            open = {};
            continue;
        }
        if (c != u'<' || !tagLines) {
            ++i;
            continue;
        }
        const TagAt tag = tagAt(text, i);
        if (tag.end == 0) {
            ++i;
            continue;
        }
        // Blanks before a line's first tag stay with it.
        const bool first = !hasText && blank(text.sliced(start, i - start));
        if (!tag.closing) {
            if (!first)
                newLine(i);
            open = tag.name;
            elements.opened(tag.name);
        } else if (first) {
            elements.closed(tag.name);
            open = {};
        } else if (!open.isEmpty() && tag.name.compare(open, Qt::CaseInsensitive) == 0) {
            // The value's closing tag stays with its opening tag.
            elements.closed(tag.name);
            open = {};
        } else if (elements.closed(tag.name)) {
            // It closes an element around this line's one.
            newLine(i);
            open = {};
        }
        // A closing tag that closes nothing open stays where it is, as text
        // after the value (banks write "<DTUSER>...</DTPOSTED>").
        hasText = true;
        i = tag.end;
    }
    if (start < size)
        endFileLine(size);
    return lines;
}

} // namespace importer
