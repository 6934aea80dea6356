/*
 * Writes a report to a PDF file, laying out each page just before painting it; the writer's
 * resolution equals the layout's dots per inch.
 */
#include "platform/report/PdfOutput.h"

#include "platform/report/Document.h"
#include "platform/report/Fonts.h"
#include "platform/report/PageLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace report {

int printToPdf(const Report &report, const QString &path)
{
    Document document(report);
    // The first page is laid out before QPdfWriter is created, so an empty report returns 0 and
    // leaves no file.
    if (!document.layoutNextPage())
        return 0;
    const QString failed =
        QCoreApplication::translate("report::Document", "Não foi possível gravar o arquivo %1.").arg(path);
    QPdfWriter writer(path);
    writer.setResolution(static_cast<int>(kDotsPerInch));
    writer.setPageLayout(pageLayout(report.page));
    writer.setTitle(report.title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(failed);
    int pages = 0;
    // Each pass paints the page already laid out, then lays out the next; a new PDF page is
    // started only from the second page on.
    do {
        if (pages > 0)
            writer.newPage();
        document.paintPageOnDevice(pages, painter);
        ++pages;
    } while (document.layoutNextPage());
    if (!painter.end())
        throw ReportError(failed);
    return pages;
}

} // namespace report
