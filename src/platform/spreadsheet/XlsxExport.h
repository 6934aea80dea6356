#pragma once

#include <QString>
#include <stdexcept>

namespace data {
class DataSet;
}

namespace spreadsheet {

// A workbook that could not be written; what() names the step and the
// library's reason.
class XlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The spreadsheet a print window keeps from one export to the next. Each
// export writes a whole workbook: the first sheet holds the data, and one
// more empty sheet is appended after it for every export made so far (the
// first export gives two sheets, the second three, ...).
class XlsxWorkbook
{
public:
    // The first sheet's name, and the pattern for the empty sheets after it
    // (%1 is the sheet's position, counting the first as 1).
    void setSheetNames(const QString &dataSheet, const QString &emptySheetPattern);

    // Writes the open dataset `data` to an xlsx file at `path`: row 1 holds
    // the fields' display labels, then one row per record in dataset order.
    // Float fields become numbers (in the field's display format when it has
    // one), integer fields whole numbers, date and date-time fields
    // date-time cells, anything else the field's display text; a null value
    // leaves the cell empty. The dataset's current row does not move. An
    // existing file at `path` is replaced, and only by a complete workbook:
    // on failure it is left as it was. Throws XlsxError.
    void write(const data::DataSet &data, const QString &path);

    // Sheets in the workbook the next write produces.
    int sheetCount() const { return 2 + exports_; }

private:
    QString dataSheet_ = QStringLiteral("Sheet1");
    QString emptySheetPattern_ = QStringLiteral("Sheet%1");
    int exports_ = 0;
};

} // namespace spreadsheet
