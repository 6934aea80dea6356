/*
 * Builds report descriptions. Each Band add function fills an Element with the defaults of its
 * kind, appends it and returns a reference, so setters can be chained onto the call. Report keeps
 * its bands in the order they are added and finds them by kind or by name. Both keep their items
 * in deques, so references already returned stay valid when more items are added.
 */
#include "platform/report/Report.h"

#include <algorithm>

namespace report {

QFont Element::effectiveFont(const QFont &pageFont) const
{
    // An element's own font replaces the page font as a whole; bold and point size then apply over
    // whichever font was chosen. A page font of Arial 10 with a point size of 14 gives Arial 14.
    QFont f = font.value_or(pageFont);
    if (bold)
        f.setBold(*bold);
    if (pointSize)
        f.setPointSizeF(*pointSize);
    return f;
}

Band::Band(BandKind kind, double height, QString bandName) : name(std::move(bandName)), heightMm(height), kind_(kind) {}

Element &Band::add(Element element)
{
    elements_.push_back(std::move(element));
    // push_back on a deque does not move existing items, so references from earlier add calls
    // still point at their elements.
    return elements_.back();
}

Element &Band::addLabel(const QRectF &rectMm, const QString &caption)
{
    Element e;
    e.rectMm = rectMm;
    e.text = caption;
    return add(std::move(e));
}

Element &Band::addDataText(const QRectF &rectMm, const data::DataSet *dataSet, const QString &field,
                           const QString &displayFormat)
{
    Element e;
    e.rectMm = rectMm;
    e.source = TextSource::Field;
    e.dataSet = dataSet;
    e.fieldName = field;
    e.displayFormat = displayFormat;
    return add(std::move(e));
}

Element &Band::addSystemText(const QRectF &rectMm, SystemField field, const QString &displayFormat)
{
    Element e;
    e.rectMm = rectMm;
    e.source = TextSource::System;
    e.system = field;
    e.displayFormat = displayFormat;
    return add(std::move(e));
}

Element &Band::addMemo(const QRectF &rectMm, const QString &text)
{
    // Starts from a plain label, then turns on wrapping and growth, with justified text aligned to
    // the top, on the reference returned.
    Element &e = addLabel(rectMm, text);
    e.wordWrap = true;
    e.grows = true;
    e.alignment = Qt::AlignJustify | Qt::AlignTop;
    return e;
}

Element &Band::addDataMemo(const QRectF &rectMm, const data::DataSet *dataSet, const QString &field)
{
    // The same memo settings as addMemo, but the text comes from the dataset field.
    Element &e = addDataText(rectMm, dataSet, field);
    e.wordWrap = true;
    e.grows = true;
    e.alignment = Qt::AlignJustify | Qt::AlignTop;
    return e;
}

Element &Band::addImage(const QRectF &rectMm, const QImage &image, ImageFit fit)
{
    Element e;
    e.kind = ElementKind::Image;
    e.rectMm = rectMm;
    e.image = image;
    e.fit = fit;
    return add(std::move(e));
}

Element &Band::addLine(const QRectF &rectMm, LineSide side, double penWidthMm)
{
    Element e;
    e.kind = ElementKind::Line;
    e.rectMm = rectMm;
    e.side = side;
    e.penWidthMm = penWidthMm;
    return add(std::move(e));
}

Element &Band::addFrame(const QRectF &rectMm, double penWidthMm)
{
    Element e;
    e.kind = ElementKind::Frame;
    e.rectMm = rectMm;
    e.penWidthMm = penWidthMm;
    return add(std::move(e));
}

Element *Band::element(const QString &elementName)
{
    for (Element &e : elements_) {
        // Returns the first element with that name; when names repeat, the later elements cannot
        // be found this way.
        if (e.name == elementName)
            return &e;
    }
    return nullptr;
}

void Band::removeElement(const Element *element)
{
    // Matched by address, not by name; a pointer that is not one of this band's elements leaves
    // the band unchanged.
    const auto it =
        std::find_if(elements_.begin(), elements_.end(), [element](const Element &e) { return &e == element; });
    if (it != elements_.end())
        elements_.erase(it);
}

double Band::rightmostEdgeMm() const
{
    double edge = 0;
    for (const Element &e : elements_) {
        // Hidden elements are skipped; since the edge starts at 0, a band whose visible elements
        // all end left of 0 also gives 0.
        if (e.visible)
            edge = std::max(edge, e.rectMm.right());
    }
    return edge;
}

Band &Report::addBand(BandKind kind, double heightMm, const QString &name)
{
    // Appended last; the deque keeps earlier Band references valid, so a band can still be filled
    // in after others are added.
    bands_.emplace_back(kind, heightMm, name);
    return bands_.back();
}

Band *Report::band(BandKind kind)
{
    for (Band &b : bands_) {
        // Scans in the order the bands were added, so among several group headers only the
        // outermost is returned.
        if (b.kind() == kind)
            return &b;
    }
    return nullptr;
}

Band *Report::bandByName(const QString &bandName)
{
    for (Band &b : bands_) {
        if (b.name == bandName)
            return &b;
    }
    return nullptr;
}

} // namespace report
