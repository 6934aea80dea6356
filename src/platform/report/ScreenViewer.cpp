/*
 * Shows a report one page at a time in a scrolling widget. setReport creates a Document whose
 * pages are laid out only as navigation reaches them. showPage is the shared step: it lays out,
 * clamps the page number, resets the scroll ranges, repaints and reports the status. Each page is
 * painted into an image at the current zoom and kept in a small most-recent-first cache keyed by
 * page and image size. Keys scroll within a page and, at its top or bottom, move to the
 * neighbouring page.
 */
#include "platform/report/ScreenViewer.h"

#include "platform/report/Document.h"
#include "platform/report/Fonts.h"
#include "platform/report/PrintOutput.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

const QColor kSurroundColour(0x80, 0x80, 0x80);

} // namespace

ScreenViewer::ScreenViewer(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ppViewer1"));
    // StrongFocus lets the widget receive the key presses that navigationKey handles.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so no background fill is needed first.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent places the page from the scroll values, so any change of those values must
    // trigger a repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    updateStatus();
}

ScreenViewer::~ScreenViewer() = default;

void ScreenViewer::setReport(const Report *report)
{
    // The Document is built before any member changes, so if its constructor throws ReportError
    // the viewer keeps its previous report and document.
    std::unique_ptr<Document> document = report ? std::make_unique<Document>(*report) : nullptr;
    report_ = report;
    document_ = std::move(document);
    // Cached images belong to the old document and must not be shown for the new one.
    painted_.clear();
    page_ = 0;
    showPage(1);
}

int ScreenViewer::pageCount() const
{
    return document_ ? document_->pageCount() : 0;
}

bool ScreenViewer::isComplete() const
{
    return !document_ || document_->isComplete();
}

void ScreenViewer::showPage(int page)
{
    if (!document_) {
        page_ = 0;
    } else {
        document_->layoutUpTo(std::max(0, page - 1));
        // The lower bound is 1 when pages exist and 0 otherwise, so page 0 means nothing is shown.
        // Asking for page 7 of a 4-page report shows page 4.
        page_ = std::clamp(page, document_->pageCount() > 0 ? 1 : 0, document_->pageCount());
    }
    updateGeometry();
    viewport()->update();
    updateStatus();
    // Emitted even when the page number did not change.
    emit pageChanged(page_);
}

void ScreenViewer::firstPage()
{
    if (page_ != 1)
        showPage(1);
}

void ScreenViewer::priorPage()
{
    if (page_ > 1)
        showPage(page_ - 1);
}

void ScreenViewer::nextPage()
{
    if (!document_)
        return;
    // page_ is 1-based, so as a 0-based index it names the page after the current one. At the end
    // of the report the count does not grow, and nothing happens.
    document_->layoutUpTo(page_); // the page after the current one, 0-based
    if (page_ < document_->pageCount())
        showPage(page_ + 1);
}

void ScreenViewer::lastPage()
{
    if (!document_)
        return;
    // The last page number needs the full count, so the whole report is laid out here.
    document_->layoutAll();
    if (page_ != document_->pageCount())
        showPage(document_->pageCount());
    else
        updateStatus();
}

void ScreenViewer::gotoPage(int page)
{
    if (!document_)
        return;
    document_->layoutUpTo(std::max(0, page - 1));
    // min(1, count) is 0 only for an empty report; otherwise a number of 0 or below goes to page
    // 1.
    const int target = std::clamp(page, std::min(1, document_->pageCount()), document_->pageCount());
    if (target != page_)
        showPage(target);
    else
        updateStatus();
}

void ScreenViewer::generateAllPages()
{
    if (!report_)
        return;
    // A new Document is laid out in full and replaces the current one only after that, so a throw
    // from its constructor leaves the viewer as it was.
    auto document = std::make_unique<Document>(*report_);
    document->layoutAll();
    document_ = std::move(document);
    painted_.clear();
    ++generations_;
    const int page = std::clamp(page_, std::min(1, document_->pageCount()), document_->pageCount());
    page_ = -1; // always announce the page again
    showPage(page);
}

void ScreenViewer::updateStatus()
{
    QString status;
    if (!document_)
        status = QString();
    else if (document_->pageCount() == 0)
        status = tr("Nenhuma página");
    else if (document_->isComplete())
        status = tr("Página %1 de %2").arg(page_).arg(document_->pageCount());
    else
        status = tr("Página %1").arg(page_);
    if (status != status_) {
        status_ = status;
        emit statusChanged(status_);
    }
}

double ScreenViewer::pixelsPerMm() const
{
    const QSizeF paper = document_ ? document_->paperSizeMm() : QSizeF(210, 297);
    // The viewport width less the surround on both sides, never under 50 pixels, so a tiny
    // viewport still gives a positive scale.
    const double room = std::max(50, viewport()->width() - 2 * kSurround);
    switch (mode_) {
    case ZoomMode::PageWidth:
        // A room of 630 pixels on a 210 mm portrait page gives 3 pixels per mm.
        return room / paper.width();
    case ZoomMode::WholePage: {
        const double height = std::max(50, viewport()->height() - 2 * kSurround);
        // The smaller of the two scales fits the page in both directions.
        return std::min(room / paper.width(), height / paper.height());
    }
    case ZoomMode::Percent:
        break;
    }
    // Logical dots per inch over 25.4 gives pixels per mm at 100 %; at 96 dpi and 150 % that is
    // about 5.67.
    return logicalDpiX() / 25.4 * percent_ / 100.0;
}

QSize ScreenViewer::pageSizeInPixels() const
{
    const QSizeF paper = document_ ? document_->paperSizeMm() : QSizeF(210, 297);
    const double scale = pixelsPerMm();
    return {static_cast<int>(std::lround(paper.width() * scale)),
            static_cast<int>(std::lround(paper.height() * scale))};
}

void ScreenViewer::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    // Images cached at the old zoom have a different size and would never match again; clearing
    // them frees their memory.
    painted_.clear();
    updateGeometry();
    viewport()->update();
}

void ScreenViewer::setZoomPercent(int percent)
{
    // At least 1 %, so the scale is never zero or negative.
    percent_ = std::max(1, percent);
    setZoomMode(ZoomMode::Percent);
}

void ScreenViewer::updateGeometry()
{
    // The page-width and whole-page modes follow the viewport, which
    // changes when a scroll bar comes or goes: settle in two rounds.
    for (int round = 0; round < 2; ++round) {
        // With no page shown the content size is empty, so both ranges collapse to 0.
        const QSize page = page_ > 0 ? pageSizeInPixels() : QSize();
        const QSize content = page_ > 0 ? page + QSize(2 * kSurround, 2 * kSurround) : QSize();
        const QSize view = viewport()->size();
        // The range is how far the content is wider than the view; 0 when it fits.
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
        horizontalScrollBar()->setPageStep(view.width());
        horizontalScrollBar()->setSingleStep(16);
        verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
        verticalScrollBar()->setPageStep(view.height());
        verticalScrollBar()->setSingleStep(16);
    }
}

QImage ScreenViewer::pageImage(int page)
{
    const QSize size = pageSizeInPixels();
    for (auto it = painted_.begin(); it != painted_.end(); ++it) {
        // A hit is moved to the front, so the entries at the back are always the least recently
        // shown and are the ones dropped.
        if (it->page == page && it->image.size() == size) {
            painted_.splice(painted_.begin(), painted_, it);
            return painted_.front().image;
        }
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Pixels per dot, taken from the width; 630 pixels over the 9921 dots of 210 mm gives
        // about 0.0635, so paintPage can measure in dots.
        const double scale = size.width() / mmToDots(document_->paperSizeMm().width());
        painter.scale(scale, scale);
        document_->paintPage(page - 1, painter);
    }
    painted_.push_front({page, image});
    // Keeps at most kPaintedKept images, dropping the least recently shown first.
    while (painted_.size() > kPaintedKept)
        painted_.pop_back();
    return image;
}

void ScreenViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kSurroundColour);
    if (!document_ || page_ <= 0)
        return;
    const QSize size = pageSizeInPixels();
    const QSize view = viewport()->size();
    // Narrower than the view: centred; wider: scrolled.
    int x = kSurround - horizontalScrollBar()->value();
    if (size.width() + 2 * kSurround < view.width())
        x = (view.width() - size.width()) / 2;
    // The top has no centring, only the surround and the scroll offset.
    const int y = kSurround - verticalScrollBar()->value();
    const QImage image = pageImage(page_);
    // The shadow is drawn first, 3 pixels down and right, so the page image covers it except for a
    // strip on its right and bottom edges.
    painter.fillRect(QRect(QPoint(x + 3, y + 3), size), QColor(0x50, 0x50, 0x50)); // shadow
    painter.drawImage(QPoint(x, y), image);
}

void ScreenViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // In the fit modes a new viewport size changes the page size, so the scroll ranges must be set
    // again.
    updateGeometry();
}

int ScreenViewer::verticalStep() const
{
    return verticalScrollBar()->singleStep();
}

bool ScreenViewer::atPageTop() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

bool ScreenViewer::atPageBottom() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void ScreenViewer::scrollToTop()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void ScreenViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool ScreenViewer::navigationKey(QKeyEvent *event)
{
    // Ctrl alone (a key of the numeric pad still counts).
    const bool ctrl = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_PageUp:
        if (!atPageTop()) {
            // Ten single steps, 160 pixels with the step set in updateGeometry; QScrollBar clamps
            // the value to its range.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        } else if (page_ > 1) {
            // At the top of a page, Page Up shows the bottom of the previous page, so reading goes
            // on upward without a jump.
            priorPage();
            scrollToBottom();
        }
        return true;
    case Qt::Key_PageDown:
        if (!atPageBottom()) {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        } else {
            // nextPage does nothing on the last page, so the view returns to the top only when the
            // page actually changed.
            const int before = page_;
            nextPage();
            if (page_ != before)
                scrollToTop();
        }
        return true;
    case Qt::Key_Home:
        // Ctrl with Home or End moves to the first or last page; without Ctrl these keys only
        // scroll within the page shown.
        if (ctrl)
            firstPage();
        else
            scrollToTop();
        return true;
    case Qt::Key_End:
        if (ctrl)
            lastPage();
        else
            scrollToBottom();
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    case Qt::Key_Left:
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    default:
        // Keys not handled here go to QAbstractScrollArea through keyPressEvent.
        return false;
    }
}

void ScreenViewer::keyPressEvent(QKeyEvent *event)
{
    if (navigationKey(event))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void ScreenViewer::print()
{
    // printWithDialog builds its own Document from the report, apart from the one on screen; the
    // page count it returns is not used.
    if (report_)
        printWithDialog(*report_, this);
}

} // namespace report
