/*
 * Draws the module's icons in code instead of loading image files. icon() wraps an IconId in
 * PaintedIconEngine, which paints a pixmap of any requested size by centring a square, scaling a
 * 24-by-24 design grid onto it and calling draw(). draw() dispatches to one routine per id. The
 * routines share a small palette and helpers for the outline pen, a sheet with a folded corner,
 * ruled text lines, round badges, crosses and a magnifier. Disabled icons come from the painted
 * pixmap, passed through the application style.
 */
#include "platform/widgets/Icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace widgets {

namespace {

// Shared palette; all coordinates below are in the 24-unit grid that scaledPixmap sets up.
const QColor kOutline(0x1f, 0x3a, 0x68);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPaperShade(0xe4, 0xea, 0xf3);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kBlue(0x2d, 0x6c, 0xb5);
const QColor kAmber(0xe0, 0xa8, 0x1e);
const QColor kGrey(0x70, 0x78, 0x84);

// Round caps and joins keep line ends smooth once scaled and antialiased.
QPen outlinePen(qreal width = 1.2)
{
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet with a folded corner, the base of several pictures.
void drawSheet(QPainter &p, const QRectF &r)
{
    // The corner is cut 5 units in; the second path then draws the fold triangle in the shade
    // colour with the pen still set from the sheet.
    const qreal fold = 5;
    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.left(), r.bottom());
    sheet.closeSubpath();
    p.setPen(outlinePen());
    p.setBrush(kPaper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(kPaperShade);
    p.drawPath(corner);
}

// Lines are 3 units apart from `top`: top 9 with count 3 draws at 9, 12 and 15.
void drawTextLines(QPainter &p, qreal left, qreal right, qreal top, int count)
{
    p.setPen(QPen(kGrey, 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * 3.0), QPointF(right, top + i * 3.0));
}

// A white-rimmed disc of radius 5.5 with a white minus; `plus` adds the vertical stroke.
void drawBadge(QPainter &p, const QPointF &centre, const QColor &colour, bool plus)
{
    p.setPen(QPen(kPaper, 1.2));
    p.setBrush(colour);
    p.drawEllipse(centre, 5.5, 5.5);
    p.setPen(QPen(kPaper, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-2.8, 0), centre + QPointF(2.8, 0));
    if (plus)
        p.drawLine(centre + QPointF(0, -2.8), centre + QPointF(0, 2.8));
}

void drawCross(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void drawMagnifier(QPainter &p, const QPointF &centre, qreal radius)
{
    // The handle goes first so the lens covers its inner end, which starts 0.72 of the radius
    // along each axis, about 1.02 radii from the centre.
    p.setPen(QPen(kOutline, 3.2, Qt::SolidLine, Qt::RoundCap));
    const QPointF handle = centre + QPointF(radius * 0.72, radius * 0.72);
    p.drawLine(handle, handle + QPointF(radius * 0.85, radius * 0.85));
    p.setPen(QPen(kOutline, 2.0));
    p.setBrush(QColor(0xcf, 0xe3, 0xf7));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kPaper, 1.4, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree: a 70-degree highlight arc starting at 100
    // degrees.
    p.drawArc(QRectF(centre.x() - radius * 0.6, centre.y() - radius * 0.6, radius * 1.2, radius * 1.2), 100 * 16,
              70 * 16);
}

// A page-navigation arrow pointing right (mirrored for left), with a bar
// at its tip for first and last.
void drawPageArrow(QPainter &p, bool left, bool bar)
{
    // translate(24) then scale(-1) maps x to 24 - x, mirroring about the grid centre; the
    // transform stays on the painter, which scaledPixmap makes fresh for each pixmap.
    if (left) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(outlinePen());
    p.setBrush(kBlue);
    QPainterPath arrow;
    arrow.moveTo(7, 5);
    arrow.lineTo(16, 12);
    arrow.lineTo(7, 19);
    arrow.closeSubpath();
    p.drawPath(arrow);
    if (bar)
        p.drawRect(QRectF(16.5, 5, 2.5, 14));
}

void drawNew(QPainter &p)
{
    drawSheet(p, QRectF(4.5, 2.5, 13, 17));
    drawTextLines(p, 7, 13, 9, 2);
    // The badge at (17, 17) overlaps the sheet's lower right corner.
    drawBadge(p, QPointF(17, 17), kGreen, true);
}

void drawEdit(QPainter &p)
{
    drawSheet(p, QRectF(3.5, 2.5, 13, 17));
    drawTextLines(p, 6, 12, 9, 3);
    // save/restore confine the pencil's move and 45-degree turn; in its own frame the body runs
    // from y -9 to 4, the point to 8 and the red end from -11 to -9.
    p.save();
    p.translate(15.5, 14.5);
    p.rotate(45);
    p.setPen(outlinePen(1.0));
    p.setBrush(kAmber);
    p.drawRect(QRectF(-2.2, -9, 4.4, 13));
    p.setBrush(QColor(0xf3, 0xd9, 0xb1));
    QPainterPath tip;
    tip.moveTo(-2.2, 4);
    tip.lineTo(2.2, 4);
    tip.lineTo(0, 8);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(kRed);
    p.drawRect(QRectF(-2.2, -11, 4.4, 2));
    p.restore();
}

void drawDelete(QPainter &p)
{
    drawSheet(p, QRectF(3.5, 2.5, 13, 17));
    drawTextLines(p, 6, 12, 9, 3);
    // Drawn like drawBadge, but with a cross whose box, 14.8 to 19.2, is centred on the disc at
    // 17.
    p.setPen(QPen(kPaper, 1.2));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(17, 17), 5.5, 5.5);
    drawCross(p, QRectF(14.8, 14.8, 4.4, 4.4), kPaper, 1.8);
}

void drawSave(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 3.5, 11, 7));
    p.setBrush(QColor(0x24, 0x2f, 0x40));
    p.drawRect(QRectF(7.5, 14, 9, 6.5));
    // The small blue notch inside the white top panel is filled without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(13.5, 4.5, 2.5, 4.5));
}

void drawFilter(QPainter &p)
{
    // From the wide rim at y 4.5 the outline narrows to a stem between x 10 and 14.
    QPainterPath funnel;
    funnel.moveTo(3.5, 4.5);
    funnel.lineTo(20.5, 4.5);
    funnel.lineTo(14, 12.5);
    funnel.lineTo(14, 19.5);
    funnel.lineTo(10, 21.5);
    funnel.lineTo(10, 12.5);
    funnel.closeSubpath();
    p.setPen(outlinePen());
    p.setBrush(kAmber);
    p.drawPath(funnel);
    p.setPen(QPen(QColor(0xf7, 0xdc, 0x8f), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 6.5));
}

void drawPrint(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(3.5, 9.5, 17, 8), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7.5, 14.5, 9, 6.5));
    // Two grey lines, at y 17 and 20, on the lower sheet.
    drawTextLines(p, 9.5, 14.5, 17, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(17.5, 12), 1, 1);
}

void drawExit(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(QColor(0x9c, 0x6b, 0x3f));
    p.drawRect(QRectF(3.5, 3.5, 10, 17));
    p.setBrush(kAmber);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(11, 12.5), 1, 1);
    p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(13, 12), QPointF(21, 12));
    p.drawLine(QPointF(17.5, 8.5), QPointF(21, 12));
    p.drawLine(QPointF(17.5, 15.5), QPointF(21, 12));
}

void drawOk(QPainter &p)
{
    QPainterPath check;
    check.moveTo(4.5, 12.5);
    check.lineTo(9.5, 17.5);
    check.lineTo(19.5, 6.5);
    p.setPen(QPen(kGreen, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(check);
}

void drawCancel(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    drawCross(p, QRectF(8.5, 8.5, 7, 7), kPaper, 2.4);
}

void drawDetails(QPainter &p)
{
    drawSheet(p, QRectF(4.5, 2.5, 15, 19));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(7, 7.0 + i * 3.5, 2, 2));
    drawTextLines(p, 11, 16.5, 8, 1);
    drawTextLines(p, 11, 16.5, 11.5, 1);
    drawTextLines(p, 11, 16.5, 15, 1);
    drawTextLines(p, 11, 16.5, 18.5, 1);
}

void drawChart(QPainter &p)
{
    p.setPen(outlinePen(1.4));
    p.drawLine(QPointF(3.5, 3.5), QPointF(3.5, 20.5));
    p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
    p.setPen(outlinePen(1.0));
    p.setBrush(kBlue);
    p.drawRect(QRectF(6.5, 11.5, 3.5, 9));
    p.setBrush(kGreen);
    p.drawRect(QRectF(11.5, 6.5, 3.5, 14));
    p.setBrush(kAmber);
    p.drawRect(QRectF(16.5, 14.5, 3.5, 6));
}

void drawTable(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 4.5, 17, 15));
    p.setBrush(kBlue);
    p.drawRect(QRectF(3.5, 4.5, 17, 4));
    p.setPen(QPen(kOutline, 1.0));
    p.drawLine(QPointF(9.5, 8.5), QPointF(9.5, 19.5));
    p.drawLine(QPointF(15, 8.5), QPointF(15, 19.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(20.5, 12.5));
    p.drawLine(QPointF(3.5, 16), QPointF(20.5, 16));
}

void drawPreview(QPainter &p)
{
    drawSheet(p, QRectF(3.5, 2.5, 13, 17));
    drawTextLines(p, 6, 12, 7, 2);
    drawMagnifier(p, QPointF(14, 14), 4.5);
}

void drawExport(QPainter &p)
{
    drawSheet(p, QRectF(3.5, 2.5, 13, 17));
    drawTextLines(p, 6, 12, 8, 3);
    p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(11, 16), QPointF(21, 16));
    p.drawLine(QPointF(17.5, 12.5), QPointF(21, 16));
    p.drawLine(QPointF(17.5, 19.5), QPointF(21, 16));
}

void drawMail(QPainter &p)
{
    p.setPen(outlinePen());
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 5.5, 19, 13));
    p.setBrush(Qt::NoBrush);
    QPainterPath flap;
    flap.moveTo(2.5, 5.5);
    flap.lineTo(12, 13);
    flap.lineTo(21.5, 5.5);
    p.drawPath(flap);
}

void drawFolder(QPainter &p)
{
    QPainterPath folder;
    folder.moveTo(2.5, 6.5);
    folder.lineTo(9, 6.5);
    folder.lineTo(11, 8.5);
    folder.lineTo(21.5, 8.5);
    folder.lineTo(21.5, 19.5);
    folder.lineTo(2.5, 19.5);
    folder.closeSubpath();
    p.setPen(outlinePen());
    p.setBrush(kAmber);
    p.drawPath(folder);
}

void draw(QPainter &p, IconId id)
{
    switch (id) {
    case IconId::New:
        drawNew(p);
        break;
    case IconId::Edit:
        drawEdit(p);
        break;
    case IconId::Delete:
        drawDelete(p);
        break;
    case IconId::Save:
        drawSave(p);
        break;
    case IconId::Search:
        // Search has no routine of its own: a lens of radius 6 at (10, 10), whose handle ends near
        // (19.4, 19.4).
        drawMagnifier(p, QPointF(10, 10), 6);
        break;
    case IconId::Filter:
        drawFilter(p);
        break;
    case IconId::Print:
        drawPrint(p);
        break;
    case IconId::Exit:
        drawExit(p);
        break;
    case IconId::Ok:
        drawOk(p);
        break;
    case IconId::Cancel:
        drawCancel(p);
        break;
    case IconId::Details:
        drawDetails(p);
        break;
    case IconId::Chart:
        drawChart(p);
        break;
    case IconId::Table:
        drawTable(p);
        break;
    case IconId::Add:
    case IconId::Remove:
        // The badge is drawn around the origin and enlarged by 1.55 about the grid centre, so its
        // radius of 5.5 becomes about 8.5, the size of drawCancel's disc.
        p.translate(12, 12);
        p.scale(1.55, 1.55);
        drawBadge(p, QPointF(0, 0), id == IconId::Add ? kGreen : kRed, id == IconId::Add);
        break;
    case IconId::FirstPage:
    case IconId::PriorPage:
    case IconId::NextPage:
    case IconId::LastPage:
        // First and prior point left; first and last carry the bar.
        drawPageArrow(p, id == IconId::FirstPage || id == IconId::PriorPage,
                      id == IconId::FirstPage || id == IconId::LastPage);
        break;
    case IconId::Preview:
        drawPreview(p);
        break;
    case IconId::Export:
        drawExport(p);
        break;
    case IconId::Mail:
        drawMail(p);
        break;
    case IconId::Folder:
        drawFolder(p);
        break;
    }
}

class PaintedIconEngine : public QIconEngine
{
public:
    explicit PaintedIconEngine(IconId id) : id_(id) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Taking the device's pixel ratio keeps the icon sharp: a 24-by-24 rect on a ratio-2
        // screen is painted from a 48-by-48 pixmap.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, dpr));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The pixmap has size times scale device pixels, but with its pixel ratio set the drawing
        // coordinates stay in logical units.
        QPixmap pm(size * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal side = qMin(size.width(), size.height());
            // A non-square request centres the square: 32 by 24 gives side 24, a 4-unit left
            // offset and a scale of 1.
            p.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
            p.scale(side / 24.0, side / 24.0);
            draw(p, id_);
        }
        // Without an application object the plain pixmap is returned for disabled icons too.
        if (mode == QIcon::Disabled && qApp) {
            QStyleOption opt;
            opt.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(QIcon::Disabled, pm, &opt);
        }
        return pm;
    }

    QIconEngine *clone() const override { return new PaintedIconEngine(id_); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // Only the advertised sizes; scaledPixmap paints any size asked for.
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

private:
    IconId id_;
};

} // namespace

QIcon icon(IconId id)
{
    // Each call makes a new engine, owned by the returned QIcon.
    return QIcon(new PaintedIconEngine(id));
}

} // namespace widgets
