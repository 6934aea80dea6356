/*
 * Exports a dataset to an xlsx workbook through libxlsxwriter. The workbook is written into a
 * temporary file beside the target, which is renamed over the target only after the workbook has
 * closed without error. XlsxWorkbook::write checks the dataset, then creates the data sheet plus
 * the number of empty sheets that exports_ calls for. It feeds the header and every cell through
 * SheetWriter, which owns the shared formats, makes one number format per display format and
 * tracks column widths as cells go in. writeCell chooses the cell kind from the field type and
 * falls back to text. check() turns library errors into XlsxError, and WorkbookGuard closes the
 * workbook on every exit path.
 */
#include "platform/spreadsheet/XlsxExport.h"

#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>
#include <xlsxwriter.h>

namespace spreadsheet {

namespace {

// A cell holds at most this many characters; longer texts are cut rather
// than failing the whole export.
constexpr int kMaxCellText = 32767;
// Excel's last row (0-based) is 1048575; the header takes row 0.
constexpr int kMaxRows = 1048575;
// Widths are in character units; a column whose longest shown value is 80 characters gets 60, not
// 82.
constexpr double kMaxColumnWidth = 60;

// The message is the step name, a colon and the library's text for the error code.
[[noreturn]] void fail(const char *step, lxw_error error)
{
    throw XlsxError(std::string(step) + ": " + lxw_strerror(error));
}

void check(const char *step, lxw_error error)
{
    if (error != LXW_NO_ERROR)
        fail(step, error);
}

// Closes the workbook on every path; a workbook closed early (failure)
// writes into the temporary file, which is then thrown away.
struct WorkbookGuard
{
    lxw_workbook *book;
    ~WorkbookGuard()
    {
        if (book)
            workbook_close(book);
    }
    // The pointer is handed over before closing, so the destructor finds nullptr and does not
    // close the same workbook again; the result lets write() report a failed save.
    lxw_error close() { return workbook_close(std::exchange(book, nullptr)); }
};

// Years 1900 through 9999 pass; invalid or outside dates make writeCell fall back to the display
// text.
bool excelDate(const QDate &date)
{
    // Earlier dates have no date serial in the 1900 system.
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

lxw_datetime toLxw(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds go into fractional seconds: 12:30:05.250 gives second 5.25.
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

class SheetWriter
{
public:
    // The formats belong to the workbook and are shared by every cell of this writer that uses
    // them.
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet) : book_(book), sheet_(sheet)
    {
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd/mm/yyyy");
        dateTime_ = workbook_add_format(book_);
        format_set_num_format(dateTime_, "dd/mm/yyyy hh:mm:ss");
    }

    void writeText(int row, int column, const QString &text, lxw_format *format = nullptr)
    {
        // Cut before encoding, so the limit counts UTF-16 units rather than bytes, while widen()
        // still receives the full text length.
        const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
        check("write text",
              worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format));
        widen(column, text.size());
    }

    // shownWidth is the length of the field's display text, so the column fits what the user sees
    // rather than the digits of the raw double.
    void writeNumber(int row, int column, double value, lxw_format *format, qsizetype shownWidth)
    {
        check("write number", worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, format));
        widen(column, shownWidth);
    }

    void writeDateTime(int row, int column, const QDateTime &value, bool withTime)
    {
        lxw_datetime dt = toLxw(value);
        check("write date",
              worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt, withTime ? dateTime_ : date_));
        // 10 and 19 are the shown lengths of dd/mm/yyyy and dd/mm/yyyy hh:mm:ss.
        widen(column, withTime ? 19 : 10);
    }

    // The Excel number format for a field's display format, made once.
    lxw_format *numberFormat(const QString &displayFormat)
    {
        // nullptr leaves the cell in the default number format.
        if (displayFormat.isEmpty())
            return nullptr;
        auto it = numberFormats_.constFind(displayFormat);
        if (it != numberFormats_.cend())
            return *it;
        lxw_format *format = workbook_add_format(book_);
        format_set_num_format(format, displayFormat.toUtf8().constData());
        numberFormats_.insert(displayFormat, format);
        return format;
    }

    lxw_format *headerFormat() const { return header_; }

    // Called once, after every cell is written: each column gets its longest shown length plus 2,
    // e.g. a header of 8 characters and values up to 12 give 14.
    void setWidths()
    {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            const double width = std::min(kMaxColumnWidth, widths_[c] + 2.0);
            check("column width", worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), width, nullptr));
        }
    }

private:
    // Grows widths_ to reach `column`, new entries starting at 0, and keeps the largest length
    // seen.
    void widen(int column, qsizetype shown)
    {
        if (widths_.size() <= std::size_t(column))
            widths_.resize(std::size_t(column) + 1, 0);
        widths_[std::size_t(column)] = std::max(widths_[std::size_t(column)], double(shown));
    }

    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    lxw_format *header_ = nullptr;
    lxw_format *date_ = nullptr;
    lxw_format *dateTime_ = nullptr;
    QHash<QString, lxw_format *> numberFormats_;
    std::vector<double> widths_;
};

void writeCell(SheetWriter &out, int row, int column, const data::Field &field, const QVariant &raw)
{
    // Coercion comes first; a value that is null afterwards leaves the cell empty. NaN or infinite
    // floats and out-of-range dates break out of the switch and end up as display text, like every
    // other type.
    const QVariant value = field.coerce(raw);
    if (value.isNull())
        return;
    switch (field.type()) {
    case data::FieldType::Float: {
        const double number = value.toDouble();
        if (std::isfinite(number)) {
            out.writeNumber(row, column, number, out.numberFormat(field.displayFormat()), field.format(value).size());
            return;
        }
        break;
    }
    case data::FieldType::Integer:
        // Integers go through double, so magnitudes beyond 2^53 lose their low digits; no number
        // format is applied.
        out.writeNumber(row, column, double(value.toLongLong()), nullptr, field.format(value).size());
        return;
    case data::FieldType::Date:
        if (excelDate(value.toDate())) {
            // A date is written as midnight of that day with the date-only format.
            out.writeDateTime(row, column, value.toDate().startOfDay(), false);
            return;
        }
        break;
    case data::FieldType::DateTime:
        if (excelDate(value.toDateTime().date())) {
            out.writeDateTime(row, column, value.toDateTime(), true);
            return;
        }
        break;
    default:
        break;
    }
    out.writeText(row, column, field.format(value));
}

} // namespace

// Only stored; the names apply from the next write() on.
void XlsxWorkbook::setSheetNames(const QString &dataSheet, const QString &emptySheetPattern)
{
    dataSheet_ = dataSheet;
    emptySheetPattern_ = emptySheetPattern;
}

void XlsxWorkbook::write(const data::DataSet &data, const QString &path)
{
    // Every export appends its sheet, also one that fails afterwards.
    ++exports_;
    if (!data.isActive())
        throw XlsxError("the dataset is closed");
    // With the header in row 0, kMaxRows records fill rows 1 to 1048575.
    if (data.recordCount() > kMaxRows)
        throw XlsxError("more rows than a sheet holds");

    // Written beside the target and moved over it when complete.
    const QFileInfo target(path);
    // A hidden name in the target's own directory, so the final rename stays within one file
    // system.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temp.open())
        throw XlsxError("cannot create a file in " + target.absolutePath().toStdString() + ": " +
                        temp.errorString().toStdString());
    // Closed so libxlsxwriter can write the file by name; temp still deletes it on destruction
    // unless auto-removal is turned off.
    temp.close();
    const QByteArray tempName = QFile::encodeName(temp.fileName());

    WorkbookGuard guard{workbook_new(tempName.constData())};
    if (!guard.book)
        throw XlsxError("cannot start the workbook");
    lxw_worksheet *sheet = workbook_add_worksheet(guard.book, dataSheet_.toUtf8().constData());
    if (!sheet)
        throw XlsxError("invalid sheet name");
    // exports_ is already counted here: the first export adds only n = 2 (two sheets), the third
    // adds n = 2 to 4 (four sheets).
    for (int n = 2; n <= 1 + exports_; ++n) {
        if (!workbook_add_worksheet(guard.book, emptySheetPattern_.arg(n).toUtf8().constData()))
            throw XlsxError("invalid sheet name");
    }

    SheetWriter out(guard.book, sheet);
    const int columns = data.fieldCount();
    for (int c = 0; c < columns; ++c)
        out.writeText(0, c, data.field(c).displayLabel(), out.headerFormat());
    // Record r goes to row r + 1, below the labels.
    for (int r = 0; r < data.recordCount(); ++r) {
        for (int c = 0; c < columns; ++c)
            writeCell(out, r + 1, c, data.field(c), data.valueAt(r, c));
    }
    out.setWidths();
    // The workbook reaches the file when it is closed, so this result is the save error;
    // afterwards the guard holds nothing.
    check("save", guard.close());

    // The new file takes the place of the old one in one step.
    const QFileDevice::Permissions permissions = target.exists() ? QFile::permissions(path)
                                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    // On failure temp still removes its file on destruction, leaving the target as it was.
    if (std::rename(tempName.constData(), QFile::encodeName(path).constData()) != 0)
        throw XlsxError("cannot replace " + path.toStdString());
    // The temporary name now belongs to the target, so temp must not delete it.
    temp.setAutoRemove(false);
}

} // namespace spreadsheet
