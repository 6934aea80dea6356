#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace data {
class DataSet;
}

// A small band-report engine. A `Report` describes the page and its bands;
// `Document` (Document.h) lays it out into pages and paints them;
// PdfOutput.h and PrintOutput.h send the pages to a PDF file or a printer,
// and ScreenViewer.h shows them in a window. All positions are millimetres
// from the top-left corner of the band (or of the printable area).
//
//     report::Report r(tr("Listagem"));
//     r.page.orientation = report::Orientation::Landscape;
//     r.setDataSet(MainTable);                      // one detail per record
//     auto &header = r.addBand(report::BandKind::PageHeader, 15);
//     header.addLabel({0, 0, r.page.bodyWidthMm(), 8}, title).setPointSize(14);
//     auto &detail = r.addBand(report::BandKind::Detail, 5);
//     detail.addDataText({0, 0, 30, 5}, MainTable, "VALOR", "#,0.00;-#,0.00")
//         .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
//     auto &footer = r.addBand(report::BandKind::PageFooter, 8);
//     footer.addSystemText({170, 1, 20, 6}, report::SystemField::PageNumber);
//     report::printToPdf(r, path);                  // or printWithDialog(r, this),
//                                                   // or TF_Preview::Execute(r)
//
// The report only points at its datasets: they must stay open and
// unchanged while it is laid out, printed or shown.
namespace report {

// A report that cannot be laid out or written (a field missing from its
// dataset, a file that cannot be written). what() is the UTF-8 message.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

enum class Orientation { Portrait, Landscape };

struct PageSettings
{
    Orientation orientation = Orientation::Portrait;
    // A4 only: the module's reports know no other paper.
    QMarginsF marginsMm{10, 10, 10, 10};
    // Without records: one page with the headers and the summary (true) or
    // no page at all (false).
    bool printIfEmpty = true;
    // The report's default font; "Arial" is printed with a metric-compatible
    // font (see Fonts.h).
    QFont font{QStringLiteral("Arial"), 10};

    double paperWidthMm() const { return orientation == Orientation::Portrait ? 210.0 : 297.0; }
    double paperHeightMm() const { return orientation == Orientation::Portrait ? 297.0 : 210.0; }
    // The printable area between the margins.
    double bodyWidthMm() const { return paperWidthMm() - marginsMm.left() - marginsMm.right(); }
    double bodyHeightMm() const { return paperHeightMm() - marginsMm.top() - marginsMm.bottom(); }
};

enum class ElementKind { Text, Image, Line, Frame };
enum class TextSource { Caption, Field, System };
enum class SystemField {
    PrintDate,     // the date the printing started
    PrintDateTime, // the date and time (display format "DD/MM/YYYY HH:MM" and the like)
    PageNumber,
    DetailCount, // number of records of the report's dataset
};
enum class LineSide { Top, Bottom, Left, Right };
enum class ImageFit { Stretch, KeepAspect };

// One thing printed in a band. Built through Band's add functions, then
// adjusted through its public members.
struct Element
{
    ElementKind kind = ElementKind::Text;
    QString name;
    QRectF rectMm; // relative to the band
    bool visible = true;

    // Text: a caption, a field of a dataset or a system field.
    TextSource source = TextSource::Caption;
    QString text;
    const data::DataSet *dataSet = nullptr;
    QString fieldName;
    SystemField system = SystemField::PageNumber;
    // Overrides the field's own format: a number mask ("#,0.00;-#,0.00") for
    // numbers and system counters, a date mask ("DD/MM/YYYY HH:MM") for dates.
    QString displayFormat;
    // A field's formatted text as printed: words the database stores in
    // Portuguese are shown in the report's language.
    std::function<QString(const QString &)> shown;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::optional<QFont> font; // the page's font when unset
    std::optional<bool> bold;  // over the font above
    std::optional<double> pointSize;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    bool framed = false;
    // Several lines, broken at word boundaries (a memo). With `grows` the
    // element takes the height its text needs and moves what is below it.
    bool wordWrap = false;
    bool grows = false;

    // Image
    QImage image;
    ImageFit fit = ImageFit::KeepAspect;

    // Line (along one side of the rectangle) and frame (the rectangle).
    LineSide side = LineSide::Top;
    double penWidthMm = 0.25;

    Element &setFont(const QFont &f)
    {
        font = f;
        return *this;
    }
    Element &setBold(bool on = true)
    {
        bold = on;
        return *this;
    }
    Element &setPointSize(double points)
    {
        pointSize = points;
        return *this;
    }
    // The font the element prints with, on a page whose font is `pageFont`.
    QFont effectiveFont(const QFont &pageFont) const;
    Element &setAlignment(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
};

enum class BandKind {
    Title,        // once, at the top of the first page (after the page header)
    PageHeader,   // top of every page
    ColumnHeader, // under the page header, every page
    GroupHeader,  // before the first record of each group (keyed on a field)
    Detail,       // once per record
    Summary,      // once, after the last record
    PageFooter,   // bottom of every page
};

class Band
{
public:
    Band(BandKind kind, double heightMm, QString name = {});

    BandKind kind() const { return kind_; }
    QString name;
    double heightMm;
    bool visible = true;

    // Group header: the field of the report's dataset whose change starts a
    // group, and whether the header is printed again at the top of a page on
    // which its group goes on.
    QString groupField;
    bool repeatOnNewPage = true;

    // Page header and footer.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;

    Element &addLabel(const QRectF &rectMm, const QString &caption);
    Element &addDataText(const QRectF &rectMm, const data::DataSet *dataSet, const QString &field,
                         const QString &displayFormat = {});
    Element &addSystemText(const QRectF &rectMm, SystemField field, const QString &displayFormat = {});
    // A fully justified text of several lines that grows to fit.
    Element &addMemo(const QRectF &rectMm, const QString &text);
    Element &addDataMemo(const QRectF &rectMm, const data::DataSet *dataSet, const QString &field);
    Element &addImage(const QRectF &rectMm, const QImage &image, ImageFit fit = ImageFit::KeepAspect);
    Element &addLine(const QRectF &rectMm, LineSide side = LineSide::Top, double penWidthMm = 0.25);
    Element &addFrame(const QRectF &rectMm, double penWidthMm = 0.25);

    // Elements stay where they are when more are added.
    std::deque<Element> &elements() { return elements_; }
    const std::deque<Element> &elements() const { return elements_; }
    Element *element(const QString &name);
    // Invalidates references to the band's other elements.
    void removeElement(const Element *element);
    // The right edge of the right-most visible element (0 when empty).
    double rightmostEdgeMm() const;

private:
    Element &add(Element element);

    BandKind kind_;
    std::deque<Element> elements_;
};

class Report
{
public:
    explicit Report(QString reportTitle = {}) : title(std::move(reportTitle)) {}

    QString title; // the document's name (PDF title, print job)
    PageSettings page;

    // The dataset whose records the detail band prints, in their current
    // order; its current row is left alone. Fields of other datasets print
    // those datasets' current row.
    void setDataSet(const data::DataSet *dataSet) { dataSet_ = dataSet; }
    const data::DataSet *dataSet() const { return dataSet_; }

    // The time printed by the date system fields; unset, the time the
    // pages are laid out.
    QDateTime printDateTime;

    // Group headers are nested in the order they are added (outer first).
    Band &addBand(BandKind kind, double heightMm, const QString &name = {});
    Band *band(BandKind kind); // the first of that kind
    Band *bandByName(const QString &name);
    std::deque<Band> &bands() { return bands_; }
    const std::deque<Band> &bands() const { return bands_; }

private:
    const data::DataSet *dataSet_ = nullptr;
    std::deque<Band> bands_;
};

} // namespace report
