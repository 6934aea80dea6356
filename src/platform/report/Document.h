#pragma once

#include "platform/report/Report.h"

#include <QSizeF>
#include <optional>
#include <vector>

class QPainter;
class QTextLayout;

namespace data {
class Field;
}

namespace report {

// A report laid out into pages. Pages are laid out one at a time, on
// demand (a screen viewer asks for the first page long before the last),
// and each keeps only where its bands go; painting reads the datasets
// again. The report and its datasets must not change while the document
// lives.
class Document
{
public:
    // Checks the report against its datasets; throws ReportError when an
    // element names a field its (open) dataset lacks.
    explicit Document(const Report &report);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    const Report &report() const { return report_; }

    // Lays out one more page; false when the report has no more.
    bool layoutNextPage();
    // Lays out pages until page `index` (0-based) exists or the report ends.
    void layoutUpTo(int index);
    void layoutAll();
    bool isComplete() const { return stage_ == Stage::Done; }
    int pageCount() const { return static_cast<int>(pages_.size()); } // laid out so far

    QSizeF paperSizeMm() const;

    // Paints laid-out page `index` with `painter` measuring in dots
    // (Fonts.h), the origin at the paper's top-left corner.
    void paintPage(int index, QPainter &painter) const;
    // Paints it on the painter's device, scaled from the device's resolution.
    void paintPageOnDevice(int index, QPainter &painter) const;

    // Every text of a laid-out page, band by band, top to bottom (what a
    // reader of the page sees; for checks and searches).
    QStringList pageTexts(int index) const;

private:
    struct Resolved;
    struct Band;
    struct BandLayout;
    struct Placement
    {
        int band = 0;
        int record = 0;
        double y = 0;        // from the top of the printable area, in dots
        double height = 0;   // what the page shows of the band
        double sliceTop = 0; // where in the band that part starts
        bool sliced = false;
    };
    struct Page
    {
        std::vector<Placement> items;
    };
    struct Cut
    {
        int band = 0;
        int record = 0;
        double offset = 0;
        double height = 0;
    };
    enum class Stage { Details, Summary, Done };

    BandLayout measure(const Band &band, int record, int page) const;
    double heightOf(int band, int record) const;
    QString textOf(const Resolved &element, int record, int page) const;
    // Paints the part of the band between `from` and `to` (band offsets):
    // text outside it is left out, not just hidden, so a PDF reader does
    // not find it on the page.
    void paintBand(QPainter &painter, const Band &band, const BandLayout &layout, int record, int page, double from,
                   double to) const;
    bool groupBreaksAt(int level, int record) const;
    void put(Page &page, double &y, int band, int record);
    bool putOrCut(Page &page, double &y, double limit, int band, int record);
    bool putCut(Page &page, double &y, double limit);
    void finishPage(Page &page, bool last);

    const Report &report_;
    std::vector<Band> bands_;
    int title_ = -1, pageHeader_ = -1, columnHeader_ = -1, detail_ = -1, summary_ = -1, footer_ = -1;
    std::vector<int> groups_; // group header bands, outer first
    std::vector<int> groupFields_;
    int recordCount_ = 0;
    QDateTime printed_;
    double bodyWidth_ = 0, bodyHeight_ = 0, left_ = 0, top_ = 0;

    std::vector<Page> pages_;
    Stage stage_ = Stage::Details;
    int nextRecord_ = 0;
    int headersPlacedFor_ = -1;
    std::optional<Cut> cut_;
};

} // namespace report
