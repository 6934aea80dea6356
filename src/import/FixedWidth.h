#pragma once

// Field access for the fixed-width single-byte layouts (CNAB-240, TXT).

#include "import/Encoding.h"
#include "import/ImportTypes.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace import::fixed {

// The field (p, n) of a line, p counted from 1.
inline QByteArrayView field(QByteArrayView line, qsizetype position, qsizetype length)
{
    return line.sliced(position - 1, length);
}

// The lines of a file (without their ends), by index.
class Lines
{
public:
    explicit Lines(const QByteArray &file) : file_(file), spans_(splitLines(file)) {}
    std::size_t size() const { return spans_.size(); }
    QByteArrayView operator[](std::size_t i) const
    {
        return QByteArrayView(file_).sliced(spans_[i].start, spans_[i].length);
    }

private:
    const QByteArray &file_;
    std::vector<LineSpan> spans_;
};

// A one-character field as text, shared rather than allocated per line; a
// control character is dropped (bankText), leaving NULL.
std::optional<QString> oneChar(char byte);

// The database's TRIM / LTRIM(x, '0') on the field's text (bankText); empty
// text is NULL.
std::optional<QString> trimmedText(QByteArrayView bytes);
std::optional<QString> upperTrimmedText(QByteArrayView bytes);
std::optional<QString> withoutLeadingZeros(QByteArrayView bytes);

// A numeric field and the name a conversion error gives it.
struct NumberField
{
    qsizetype position;
    qsizetype length;
    const char *name;
};

// Reads one numeric field of line `lineNo` (conv::toUnsigned); on failure
// sets the result's refusal, naming the line, the field and the bad text.
bool readNumber(QByteArrayView line, qsizetype lineNo, const NumberField &f, qint64 &value, ReadResult &result);

// The day of line `lineNo` from its day, month and year digits; on failure
// sets the result's refusal, naming the line, `fieldName` and "dd/mm/yyyy".
std::optional<QDate> readDate(QByteArrayView day, QByteArrayView month, QByteArrayView year, qsizetype lineNo,
                              const QString &fieldName, ReadResult &result);

// The first pass of a fixed-width reader: every line must have `length`
// bytes (else the structure refusal); `onLine(line, lineNo)` reads what the
// pass needs and returns false after setting a refusal. Returns whether the
// whole file went through.
template<typename OnLine> bool firstPass(const Lines &lines, qsizetype length, ReadResult &result, OnLine &&onLine)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line.size() != length) {
            result.outcome = ImportOutcome::error(messages::invalidFileStructure());
            return false;
        }
        if (!onLine(line, static_cast<qsizetype>(i + 1)))
            return false;
    }
    return true;
}

// After the first pass: the file's line count, and the staging table is
// emptied before the rows of the second pass.
inline void startStaging(ReadResult &result, qsizetype lineCount)
{
    result.fileLineCount = lineCount;
    result.stagingCleared = true;
    result.lines.reserve(lineCount);
}

} // namespace import::fixed
