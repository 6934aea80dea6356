#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <list>
#include <memory>

class QKeyEvent;

namespace report {

class Document;
class Report;

// Shows a report's pages on screen, one page at a time in a scroll box:
// white paper on a grey surround of 30 pixels, zoomed to the page width, to
// the whole page or to a percentage of its real size. Pages are laid out
// when first shown; a few painted pages are kept, so memory does not grow
// with the length of the report.
class ScreenViewer : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { PageWidth, WholePage, Percent };

    explicit ScreenViewer(QWidget *parent = nullptr);
    ~ScreenViewer() override;

    // Shows `report` from its first page (nullptr: nothing). Throws
    // ReportError when the report does not match its data. The report must
    // outlive the viewer or be replaced first.
    void setReport(const Report *report);
    const Report *report() const { return report_; }

    // Page navigation; pages are 1-based, 0 means no page.
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page); // clamped to the pages the report has
    int absolutePageNo() const { return page_; }
    int pageCount() const;   // laid out so far
    bool isComplete() const; // every page laid out
    // Lays the report out again from the start, every page (what the report
    // would print now); the viewer stays on its page where it still exists.
    void generateAllPages();
    int generations() const { return generations_; }

    void setZoomMode(ZoomMode mode);
    void setZoomPercent(int percent); // also sets the Percent mode
    ZoomMode zoomMode() const { return mode_; }
    int zoomPercent() const { return percent_; }
    // The size the current page is drawn at, in pixels.
    QSize pageSizeInPixels() const;

    QString statusText() const { return status_; }

    // The print dialog, then the printer (errors propagate).
    void print();

    // The scroll box inside the current page.
    int verticalStep() const;
    bool atPageTop() const;
    bool atPageBottom() const;
    void scrollToTop();
    void scrollToBottom();
    // Page Up/Down, Home/End with or without Ctrl, arrows: scroll within the
    // page, and move to the next or previous page at its edges. Returns
    // false for other keys.
    bool navigationKey(QKeyEvent *event);

    static constexpr int kSurround = 30;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    double pixelsPerMm() const;
    QImage pageImage(int page);
    void showPage(int page);
    void updateGeometry();
    void updateStatus();

    const Report *report_ = nullptr;
    std::unique_ptr<Document> document_;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::PageWidth;
    int percent_ = 100;
    QString status_;
    int generations_ = 0;

    struct Painted
    {
        int page;
        QImage image;
    };
    std::list<Painted> painted_; // most recent first
    static constexpr std::size_t kPaintedKept = 3;
};

} // namespace report
