/*
 * Lays out a report's visible bands into pages one page at a time, then paints or extracts the
 * text of any page already laid out. The constructor resolves each visible element once (rectangle
 * in dots, font, data field) and records the first band of each kind plus every group header with
 * its key field. layoutNextPage builds one Page of placements: page header, title, column header,
 * repeated group headers, then details with their group headers, then the summary, and finishPage
 * adds the footer. A band that overflows the page is cut, and the cut_ state carries the rest to
 * the next call. paintPage and pageTexts read pages_ by index, so that page must already be laid
 * out by layoutUpTo or layoutAll.
 */
#include "platform/report/Document.h"

#include "platform/data/DataSet.h"
#include "platform/data/DisplayFormat.h"
#include "platform/report/Fonts.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace report {

// An element with what it needs at print time worked out once.
struct Document::Resolved
{
    const Element *element = nullptr;
    QRectF rect; // dots, in the band
    QFont font;
    // Null for other sources and when the element's dataset is inactive; textOf then yields empty
    // text.
    const data::Field *field = nullptr; // Field source with an open dataset
    // True reads the value at a given record index through valueAt; false takes the field's
    // current value.
    bool fromRecords = false;           // the field is read from the record being printed
};

// Visible elements in design order; grows is true when any text element grows, and only then does
// measure lay out text.
struct Document::Band
{
    const report::Band *band = nullptr;
    double height = 0; // dots, as designed
    std::vector<Resolved> elements;
    bool grows = false;
};

// Worked out per record and page number, because field and page-number texts change what the
// growing texts need.
struct Document::BandLayout
{
    double height = 0;
    std::vector<QRectF> rects; // one per element, moved by the texts above that grew
    // Where a band too tall for any page may be cut: under a line of text,
    // never through one.
    std::vector<double> lineBottoms;
    // Each line's top and bottom in band coordinates, over all elements, so a cut candidate can be
    // checked against lines of other elements.
    std::vector<std::pair<double, double>> lines;
};

namespace {

QString missingField(const QString &name)
{
    return QCoreApplication::translate("report::Document", "O campo \"%1\" do relatório não existe nos dados.")
        .arg(name);
}

// CR is dropped and LF becomes Qt's line separator, so QTextLayout breaks the line inside a single
// paragraph.
QString plainText(QString text)
{
    text.remove(u'\r');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// Lays out a multi-line text in `width` dots; returns its height.
double layoutLines(QTextLayout &layout, const QString &text, const QFont &font, double width, Qt::Alignment alignment)
{
    layout.setText(plainText(text));
    layout.setFont(font);
    // Only the horizontal alignment flags reach the layout; lines are always stacked from the box
    // top.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    // createLine gives an invalid line once the text is used up; the height returned is the sum of
    // the line heights.
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

bool isText(const Element &e)
{
    return e.kind == ElementKind::Text;
}

} // namespace

Document::Document(const Report &report) : report_(report)
{
    const PageSettings &page = report.page;
    left_ = mmToDots(page.marginsMm.left());
    top_ = mmToDots(page.marginsMm.top());
    bodyWidth_ = mmToDots(page.bodyWidthMm());
    bodyHeight_ = mmToDots(page.bodyHeightMm());
    // One fixed time for the whole run, so every page prints the same date.
    printed_ = report.printDateTime.isValid() ? report.printDateTime : QDateTime::currentDateTime();

    const data::DataSet *records = report.dataSet();
    // A missing or inactive dataset counts as zero records.
    recordCount_ = records && records->isActive() ? records->recordCount() : 0;

    for (const report::Band &source : report.bands()) {
        if (!source.visible)
            continue;
        Band band;
        band.band = &source;
        band.height = mmToDots(source.heightMm);
        for (const Element &e : source.elements()) {
            if (!e.visible)
                continue;
            Resolved r;
            r.element = &e;
            r.rect = QRectF(mmToDots(e.rectMm.x()), mmToDots(e.rectMm.y()), mmToDots(e.rectMm.width()),
                            mmToDots(e.rectMm.height()));
            r.font = layoutFont(e.effectiveFont(page.font));
            // A field missing from an active dataset is an error; with an inactive dataset the
            // element just prints empty.
            if (isText(e) && e.source == TextSource::Field && e.dataSet && e.dataSet->isActive()) {
                r.field = e.dataSet->findField(e.fieldName);
                if (!r.field)
                    throw ReportError(missingField(e.fieldName));
                // Only the report's own dataset is read per record; other datasets give their
                // current value.
                r.fromRecords = e.dataSet == records;
            }
            band.grows = band.grows || (isText(e) && e.grows);
            band.elements.push_back(r);
        }
        // Index into bands_, which holds visible bands only.
        const int index = static_cast<int>(bands_.size());
        switch (source.kind()) {
        case BandKind::Title:
            // Only the first visible band of each kind is used; later ones stay in bands_ but are
            // never placed.
            title_ = title_ < 0 ? index : title_;
            break;
        case BandKind::PageHeader:
            pageHeader_ = pageHeader_ < 0 ? index : pageHeader_;
            break;
        case BandKind::ColumnHeader:
            columnHeader_ = columnHeader_ < 0 ? index : columnHeader_;
            break;
        case BandKind::Detail:
            detail_ = detail_ < 0 ? index : detail_;
            break;
        case BandKind::Summary:
            summary_ = summary_ < 0 ? index : summary_;
            break;
        case BandKind::PageFooter:
            footer_ = footer_ < 0 ? index : footer_;
            break;
        case BandKind::GroupHeader: {
            // Without active records the key is -1, and groupBreaksAt then breaks only at record
            // 0. Group levels follow design order.
            const data::Field *key = records && records->isActive() ? records->findField(source.groupField) : nullptr;
            if (records && records->isActive() && !key)
                throw ReportError(missingField(source.groupField));
            groups_.push_back(index);
            groupFields_.push_back(key ? key->index() : -1);
            break;
        }
        }
        bands_.push_back(std::move(band));
    }
    // With no records and printIfEmpty off, layoutNextPage returns false at once and no page
    // exists.
    if (recordCount_ == 0 && !page.printIfEmpty)
        stage_ = Stage::Done;
}

Document::~Document() = default;

QSizeF Document::paperSizeMm() const
{
    return {report_.page.paperWidthMm(), report_.page.paperHeightMm()};
}

namespace {

// The display format applies only to numeric, date and date-time fields; a date is formatted as
// that day at midnight.
QString formatField(const data::Field &field, const QVariant &value, const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return field.format(value);
    switch (field.type()) {
    case data::FieldType::Float:
    case data::FieldType::Integer:
        return data::formatFloat(displayFormat, value.toDouble());
    case data::FieldType::Date:
        return data::formatDateTimeMask(displayFormat, QDateTime(value.toDate(), QTime(0, 0)));
    case data::FieldType::DateTime:
        return data::formatDateTimeMask(displayFormat, value.toDateTime());
    default:
        return field.format(value);
    }
}

} // namespace

QString Document::textOf(const Resolved &r, int record, int page) const
{
    const Element &e = *r.element;
    switch (e.source) {
    case TextSource::Caption:
        return e.text;
    case TextSource::System:
        switch (e.system) {
        case SystemField::PrintDate:
            return e.displayFormat.isEmpty() ? data::formatDate(printed_.date())
                                             : data::formatDateTimeMask(e.displayFormat, printed_);
        case SystemField::PrintDateTime:
            return data::formatDateTimeMask(
                e.displayFormat.isEmpty() ? QStringLiteral("DD/MM/YYYY HH:MM:SS") : e.displayFormat, printed_);
        case SystemField::PageNumber:
            // page is 1-based, as every caller passes index + 1 or pageCount() + 1.
            return e.displayFormat.isEmpty() ? QString::number(page) : data::formatFloat(e.displayFormat, page);
        case SystemField::DetailCount:
            return e.displayFormat.isEmpty() ? QString::number(recordCount_)
                                             : data::formatFloat(e.displayFormat, recordCount_);
        }
        return {};
    case TextSource::Field: {
        if (!r.field)
            return {};
        // A per-record value goes through coerce; a current value is used as the field returns it.
        // A null value prints nothing.
        const QVariant value =
            r.fromRecords ? r.field->coerce(r.field->dataSet().valueAt(record, r.field->index())) : r.field->value();
        if (value.isNull())
            return {};
        const QString text = formatField(*r.field, value, e.displayFormat);
        // shown, when set, post-processes the formatted field text only.
        return e.shown ? e.shown(text) : text;
    }
    }
    return {};
}

// Starts from the designed rectangles. A band with no growing text returns them unchanged with no
// lines, so putCut cuts it at exactly the room left.
Document::BandLayout Document::measure(const Band &band, int record, int page) const
{
    BandLayout layout;
    layout.height = band.height;
    layout.rects.reserve(band.elements.size());
    for (const Resolved &r : band.elements)
        layout.rects.push_back(r.rect);
    if (!band.grows)
        return layout;

    // Each growing text pushes down whatever starts below its designed
    // bottom, by as much as it grew.
    const std::size_t count = band.elements.size();
    std::vector<double> growth(count, 0.0);
    std::vector<std::vector<std::pair<double, double>>> linesOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Resolved &r = band.elements[i];
        if (!isText(*r.element) || !r.element->grows)
            continue;
        QTextLayout text;
        const double needed = layoutLines(text, textOf(r, record, page), r.font, r.rect.width(), r.element->alignment);
        // Only growth counts: a 100-dot box whose text needs 160 grows by 60, and one that needs
        // 70 keeps its 100.
        growth[i] = std::max(0.0, needed - r.rect.height());
        for (int l = 0; l < text.lineCount(); ++l) {
            const QTextLine line = text.lineAt(l);
            linesOf[i].emplace_back(line.y(), line.y() + line.height());
        }
    }
    std::vector<double> shift(count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            // i lies below j when its top is at or under j's designed bottom, with half a dot of
            // slack; it moves by the largest shift plus growth over all such j.
            if (growth[j] > 0 && j != i && band.elements[i].rect.top() >= band.elements[j].rect.bottom() - 0.5)
                shift[i] = std::max(shift[i], shift[j] + growth[j]);
        }
    }
    // Shifts of shifts: elements are few, a second pass settles chains.
    for (std::size_t i = 0; i < count; ++i) {
        // Example with C below B below A, indexed 0, 1, 2, where A grows 60 and B grows 20: the
        // first pass gives C 60 and B 60, and this pass raises C to 80.
        for (std::size_t j = 0; j < count; ++j) {
            if (growth[j] > 0 && j != i && band.elements[i].rect.top() >= band.elements[j].rect.bottom() - 0.5)
                shift[i] = std::max(shift[i], shift[j] + growth[j]);
        }
    }
    // designedBottom is the lowest designed element bottom, and the band's empty space under it is
    // kept below the grown content.
    double designedBottom = 0;
    double bottom = 0;
    for (std::size_t i = 0; i < count; ++i) {
        QRectF &rect = layout.rects[i];
        designedBottom = std::max(designedBottom, rect.bottom());
        rect.translate(0, shift[i]);
        rect.setHeight(rect.height() + growth[i]);
        bottom = std::max(bottom, rect.bottom());
        for (const auto &[top, lineBottom] : linesOf[i]) {
            layout.lines.emplace_back(rect.top() + top, rect.top() + lineBottom);
            layout.lineBottoms.push_back(rect.top() + lineBottom);
        }
    }
    // Example: a band 200 high, designed bottom 180, grown bottom 240 gives 240 + 20 = 260.
    layout.height = std::max(band.height, bottom + std::max(0.0, band.height - designedBottom));
    // Sorted so putCut can walk the bottoms from the lowest part of the band upward.
    std::sort(layout.lineBottoms.begin(), layout.lineBottoms.end());
    return layout;
}

double Document::heightOf(int band, int record) const
{
    const Band &b = bands_[static_cast<std::size_t>(band)];
    // Measured with the number of the page being laid out, since a page-number text can wrap
    // differently.
    return b.grows ? measure(b, record, pageCount() + 1).height : b.height;
}

bool Document::groupBreaksAt(int level, int record) const
{
    // Record 0 starts every group.
    if (record == 0)
        return true;
    // An outer group that changes starts the inner ones too.
    for (int l = 0; l <= level; ++l) {
        const int field = groupFields_[static_cast<std::size_t>(l)];
        // A group without a key field never breaks after record 0.
        if (field < 0)
            continue;
        const data::DataSet &records = *report_.dataSet();
        // Compares the raw values of this record and the one before it.
        if (records.valueAt(record, field) != records.valueAt(record - 1, field))
            return true;
    }
    return false;
}

// Places the band whole, with no limit check; the room check after the headers catches a page
// these bands overfill.
void Document::put(Page &page, double &y, int band, int record)
{
    const double height = heightOf(band, record);
    page.items.push_back({band, record, y, height, 0, false});
    y += height;
}

// Returns true only when the whole band fits. Otherwise it starts cut_ at offset 0, and putCut
// then always places a partial slice and returns false.
bool Document::putOrCut(Page &page, double &y, double limit, int band, int record)
{
    const double height = heightOf(band, record);
    if (y + height <= limit + 0.01) {
        page.items.push_back({band, record, y, height, 0, false});
        y += height;
        return true;
    }
    cut_ = Cut{band, record, 0, height};
    return putCut(page, y, limit);
}

// Places what is left of a band cut at the end of the previous page: all of
// it when it fits, else as much as fits, ending under a line of text.
bool Document::putCut(Page &page, double &y, double limit)
{
    // cut.offset is how much of the band earlier pages have shown.
    Cut &cut = *cut_;
    const double room = limit - y;
    const double rest = cut.height - cut.offset;
    if (rest <= room + 0.01) {
        page.items.push_back({cut.band, cut.record, y, rest, cut.offset, true});
        y += rest;
        cut_.reset();
        return true;
    }
    const BandLayout layout = measure(bands_[static_cast<std::size_t>(cut.band)], cut.record, pageCount() + 1);
    // With no usable line bottom the slice ends at exactly the room, wherever that falls.
    double end = cut.offset + room;
    for (auto it = layout.lineBottoms.rbegin(); it != layout.lineBottoms.rend(); ++it) {
        const double candidate = *it;
        // Walking from the largest bottom, the first bottom within the room and past the offset is
        // the lowest usable cut.
        if (candidate > end + 0.01 || candidate <= cut.offset + 0.01)
            continue;
        // Example: lines (0,20) and (20,40) in one text and (10,35) in another: 40 is usable, but
        // 20 runs through (10,35).
        const bool throughALine = std::any_of(layout.lines.begin(), layout.lines.end(), [&](const auto &line) {
            return line.first < candidate - 0.01 && line.second > candidate + 0.01;
        });
        if (!throughALine) {
            end = candidate;
            break;
        }
    }
    // cut_ stays set with its new offset, so the next page resumes with putCut. False tells the
    // caller to finish the page.
    page.items.push_back({cut.band, cut.record, y, end - cut.offset, cut.offset, true});
    y += end - cut.offset;
    cut.offset = end;
    return false;
}

void Document::finishPage(Page &page, bool last)
{
    const bool first = pages_.empty();
    if (footer_ >= 0) {
        const report::Band &footer = *bands_[static_cast<std::size_t>(footer_)].band;
        if ((!first || footer.printOnFirstPage) && (!last || footer.printOnLastPage)) {
            // The footer shows the last record placed, clamped into range, or record 0 when there
            // are none.
            const int record = std::clamp(nextRecord_ - 1, 0, std::max(0, recordCount_ - 1));
            // The footer always uses its designed height, even if its texts grow, and sits at the
            // body's bottom.
            const double height = bands_[static_cast<std::size_t>(footer_)].height;
            page.items.push_back({footer_, record, bodyHeight_ - height, height, 0, false});
        }
    }
    pages_.push_back(std::move(page));
    // After the last page, layoutNextPage returns false.
    if (last)
        stage_ = Stage::Done;
}

// Returns false only when done; every other path appends exactly one page through finishPage.
bool Document::layoutNextPage()
{
    if (stage_ == Stage::Done)
        return false;
    Page page;
    double y = 0;
    const bool first = pages_.empty();
    // The footer's height is kept free on every page, even where printOnFirstPage or
    // printOnLastPage leaves it out.
    const double limit = bodyHeight_ - (footer_ >= 0 ? bands_[static_cast<std::size_t>(footer_)].height : 0);
    // Headers show the record being cut, or else the next record to be placed.
    const int current = cut_ ? cut_->record : nextRecord_;
    const int headerRecord = std::clamp(current, 0, std::max(0, recordCount_ - 1));

    if (pageHeader_ >= 0 && (!first || bands_[static_cast<std::size_t>(pageHeader_)].band->printOnFirstPage))
        put(page, y, pageHeader_, headerRecord);
    if (first && title_ >= 0)
        put(page, y, title_, headerRecord);
    if (columnHeader_ >= 0)
        put(page, y, columnHeader_, headerRecord);
    // A group that goes on from the previous page shows its header again.
    if (!first && stage_ == Stage::Details && current < recordCount_) {
        // started means the current record's group headers already went on an earlier page, so all
        // its groups go on.
        const bool started = cut_ || headersPlacedFor_ == current;
        for (std::size_t level = 0; level < groups_.size(); ++level) {
            const int band = groups_[level];
            // Otherwise a level goes on only if it doesn't break here; a breaking level gets its
            // header from the detail loop.
            const bool goesOn = started || !groupBreaksAt(static_cast<int>(level), current);
            // The band being cut is skipped, as its remaining slice follows.
            if (goesOn && bands_[static_cast<std::size_t>(band)].band->repeatOnNewPage && !(cut_ && cut_->band == band))
                put(page, y, band, current);
        }
    }
    // Less than a millimetre of room would cut a band into countless pages.
    if (y > limit - mmToDots(1))
        throw ReportError(QCoreApplication::translate(
            "report::Document", "O cabeçalho e o rodapé do relatório não deixam espaço na página."));

    // The first body item on a page is placed even when it doesn't fit, so it gets cut; refusing
    // it would never end the page sequence.
    bool fresh = true; // nothing of the body on this page yet
    if (cut_) {
        if (!putCut(page, y, limit)) {
            finishPage(page, false);
            return true;
        }
        fresh = false;
    }

    while (stage_ == Stage::Details && nextRecord_ < recordCount_) {
        const int record = nextRecord_;
        std::vector<int> headers;
        // headersPlacedFor_ stops a record's group headers from being placed a second time after a
        // page break among them.
        if (headersPlacedFor_ != record) {
            for (std::size_t level = 0; level < groups_.size(); ++level) {
                if (groupBreaksAt(static_cast<int>(level), record))
                    headers.push_back(groups_[level]);
            }
        }
        double needed = 0;
        for (const int band : headers)
            needed += heightOf(band, record);
        if (detail_ >= 0)
            needed += heightOf(detail_, record);
        // A detail band is kept whole, and a group header with its first record.
        if (!fresh && y + needed > limit + 0.01) {
            finishPage(page, false);
            return true;
        }
        for (const int band : headers) {
            if (!putOrCut(page, y, limit, band, record)) {
                // Set before the page ends, so the next page carries on with the cut header rather
                // than placing the headers again.
                headersPlacedFor_ = record;
                finishPage(page, false);
                return true;
            }
        }
        headersPlacedFor_ = record;
        fresh = false;
        if (detail_ >= 0) {
            // Advanced before placing, so a detail that gets cut is not placed again; its rest
            // comes from cut_.
            ++nextRecord_;
            if (!putOrCut(page, y, limit, detail_, record)) {
                finishPage(page, false);
                return true;
            }
        } else {
            ++nextRecord_;
        }
    }
    // Once the details are done, later calls skip the loop.
    if (stage_ == Stage::Details)
        stage_ = Stage::Summary;

    if (summary_ >= 0) {
        // The summary reads the last record, or record 0 when there are none.
        const int record = std::max(0, recordCount_ - 1);
        // Kept whole on a new page unless it is the first body item on this one.
        if (!fresh && y + heightOf(summary_, record) > limit + 0.01) {
            finishPage(page, false);
            return true;
        }
        if (!putOrCut(page, y, limit, summary_, record)) {
            finishPage(page, false);
            return true;
        }
    }
    finishPage(page, true);
    return true;
}

void Document::layoutUpTo(int index)
{
    // Stops when the page at index exists or the document is done, so index may still be past the
    // last page.
    while (pageCount() <= index && layoutNextPage()) {
    }
}

void Document::layoutAll()
{
    while (layoutNextPage()) {
    }
}

// from and to bound the slice in band coordinates; elements wholly outside it are not drawn.
void Document::paintBand(QPainter &painter, const Band &band, const BandLayout &layout, int record, int page,
                         double from, double to) const
{
    for (std::size_t i = 0; i < band.elements.size(); ++i) {
        const Resolved &r = band.elements[i];
        const Element &e = *r.element;
        const QRectF &rect = layout.rects[i];
        if (rect.bottom() < from - 0.01 || rect.top() > to + 0.01)
            continue;
        switch (e.kind) {
        case ElementKind::Text: {
            if (e.background.isValid())
                painter.fillRect(rect, e.background);
            const QString text = textOf(r, record, page);
            if (!text.isEmpty()) {
                painter.setPen(e.color);
                painter.setFont(r.font);
                if (e.wordWrap) {
                    QTextLayout lines;
                    layoutLines(lines, text, r.font, rect.width(), e.alignment);
                    for (int l = 0; l < lines.lineCount(); ++l) {
                        const QTextLine line = lines.lineAt(l);
                        const double top = rect.top() + line.y();
                        const double bottom = top + line.height();
                        // A wrapped line is drawn only if it lies entirely inside the slice, so a
                        // line at a cut is not drawn twice. A non-growing text also drops lines
                        // that fall below its box.
                        if (top >= from - 0.01 && bottom <= to + 0.01 && (e.grows || bottom <= rect.bottom() + 0.01))
                            line.draw(&painter, rect.topLeft());
                    }
                } else {
                    painter.drawText(rect, static_cast<int>(e.alignment | Qt::TextSingleLine), text);
                }
            }
            if (e.framed) {
                painter.setPen(QPen(e.color, mmToDots(e.penWidthMm)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        }
        case ElementKind::Image: {
            if (e.image.isNull())
                break;
            QRectF target = rect;
            if (e.fit == ImageFit::KeepAspect) {
                // The image is scaled to fit inside the box and anchored at its top-left corner.
                const QSizeF size = QSizeF(e.image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
                target = QRectF(rect.topLeft(), size);
            }
            painter.drawImage(target, e.image);
            break;
        }
        case ElementKind::Line: {
            painter.setPen(QPen(e.color, mmToDots(e.penWidthMm), Qt::SolidLine, Qt::FlatCap));
            switch (e.side) {
            case LineSide::Top:
                painter.drawLine(rect.topLeft(), rect.topRight());
                break;
            case LineSide::Bottom:
                painter.drawLine(rect.bottomLeft(), rect.bottomRight());
                break;
            case LineSide::Left:
                painter.drawLine(rect.topLeft(), rect.bottomLeft());
                break;
            case LineSide::Right:
                painter.drawLine(rect.topRight(), rect.bottomRight());
                break;
            }
            break;
        }
        case ElementKind::Frame:
            painter.setPen(QPen(e.color, mmToDots(e.penWidthMm)));
            painter.setBrush(e.background.isValid() ? QBrush(e.background) : QBrush(Qt::NoBrush));
            painter.drawRect(rect);
            break;
        }
    }
}

void Document::paintPage(int index, QPainter &painter) const
{
    // at() throws for a page that has not been laid out.
    const Page &page = pages_.at(static_cast<std::size_t>(index));
    for (const Placement &p : page.items) {
        const Band &band = bands_[static_cast<std::size_t>(p.band)];
        // Re-measured with this page's number, matching what layout used.
        const BandLayout layout = measure(band, p.record, index + 1);
        painter.save();
        // Shifts the band so its sliceTop lands at the placement's y on the page.
        painter.translate(left_, top_ + p.y - p.sliceTop);
        if (p.sliced)
            painter.setClipRect(QRectF(-left_, p.sliceTop, bodyWidth_ + 2 * left_, p.height), Qt::IntersectClip);
        if (p.sliced)
            paintBand(painter, band, layout, p.record, index + 1, p.sliceTop, p.sliceTop + p.height);
        else
            paintBand(painter, band, layout, p.record, index + 1, -1e12, 1e12);
        painter.restore();
    }
}

void Document::paintPageOnDevice(int index, QPainter &painter) const
{
    const QPaintDevice *device = painter.device();
    painter.save();
    // Layout works in kDotsPerInch units; this maps them to the device's logical DPI on each axis.
    painter.scale(device->logicalDpiX() / kDotsPerInch, device->logicalDpiY() / kDotsPerInch);
    paintPage(index, painter);
    painter.restore();
}

QStringList Document::pageTexts(int index) const
{
    QStringList texts;
    const Page &page = pages_.at(static_cast<std::size_t>(index));
    // Every placement counts, so a cut band's texts appear on each page it spans.
    for (const Placement &p : page.items) {
        const Band &band = bands_[static_cast<std::size_t>(p.band)];
        for (const Resolved &r : band.elements) {
            if (isText(*r.element)) {
                const QString text = textOf(r, p.record, index + 1);
                if (!text.isEmpty())
                    texts << text;
            }
        }
    }
    return texts;
}

} // namespace report
