// The report engine on a listing of many records: the whole PDF (pages per
// second, memory while writing), and the preview (time to the first page
// on screen, every page generated, memory while walking all pages). Then
// the quick listing built from a grid over the same records: its PDF and
// its first page in the preview.
//   QT_QPA_PLATFORM=offscreen bench_report [rows]   (default 10000)
#include "BenchSupport.h"
#include "framework/DBGrid.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/ScreenViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace report;

namespace {

// VmRSS or VmHWM of this process, in MB.
double memoryMb(const char *key)
{
    // Reads the kernel's per-process status file. Where /proc cannot be opened, the result is -1,
    // and that -1 then enters the printed memory differences.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // Callers pass the key with its colon. For a line "VmRSS:   12345 kB", mid skips the key
        // and one more character, and trimmed and split at the first space leave "12345". That
        // number is in kB, so dividing by 1024 gives about 12.06 MB.
        if (line.startsWith(key))
            return line.mid(static_cast<int>(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    // -1 also when no line starts with the key.
    return -1;
}

// Starts a new peak: the kernel sets VmHWM back to the current size.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If clear_refs cannot be opened for writing, VmHWM keeps its older high mark, so a later peak
    // - before can reflect an earlier run.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Builds an open in-memory table with the eight fields the listing reads by name, filled with
// `count` generated rows, and leaves it on the first row.
std::unique_ptr<data::MemTable> listingRows(int count)
{
    auto table = std::make_unique<data::MemTable>(
        QList<data::FieldDef>{{QStringLiteral("ORIGEM"), data::FieldType::String},
                              {QStringLiteral("DATA_MOVIMENTO"), data::FieldType::Date},
                              {QStringLiteral("LANCAMENTO"), data::FieldType::Integer},
                              {QStringLiteral("VALOR_DEBITO"), data::FieldType::Float},
                              {QStringLiteral("VALOR_CREDITO"), data::FieldType::Float},
                              {QStringLiteral("DESCRICAO_SITUACAO"), data::FieldType::String},
                              {QStringLiteral("DATA_CRIACAO"), data::FieldType::DateTime},
                              {QStringLiteral("USUARIO_CRIACAO"), data::FieldType::String}});
    table->open();
    const char *situations[] = {"Aberto", "Divergente", "Conciliado"};
    for (int i = 0; i < count; ++i) {
        table->append();
        // Rows 0, 3, 6… get origin "M" and the rest "A". Situation cycles with period 3 and user
        // with period 17, so repeated values spread evenly over the rows.
        table->field(0).setValue(i % 3 ? QStringLiteral("A") : QStringLiteral("M"));
        // One day per row, so 10,000 rows span about 27 years of movement dates.
        table->field(1).setValue(QDate(2020, 1, 1).addDays(i));
        table->field(2).setValue(100000 + i);
        // Row 1 gets debit 7919 / 100 = 79.19 and credit 104729 / 100 = 1047.29. The modulos keep
        // debits under 10,000.00 and credits under 50,000.00.
        table->field(3).setValue((i * 7919 % 1000000) / 100.0);
        table->field(4).setValue((i * 104729 % 5000000) / 100.0);
        table->field(5).setValue(QString::fromLatin1(situations[i % 3]));
        // Minutes cycle 0 to 59 after eight o'clock, e.g. row 75 gets 08:15.
        table->field(6).setValue(QDateTime(QDate(2020, 1, 1).addDays(i), QTime(8, i % 60)));
        table->field(7).setValue(QStringLiteral("USUARIO%1").arg(i % 17));
        table->post();
    }
    // Rewinds so the report's data pass begins at row 0 rather than where the last append left the
    // cursor.
    table->first();
    return table;
}

// Four bands: a framed title header, a column header with a rule under its labels, a detail band
// printed for each row of `rows`, and a footer with print time and page number.
void buildListing(Report &report, const data::DataSet *rows)
{
    report.title = QStringLiteral("Listagem Lançamento de Extrato Bancário");
    report.page.orientation = Orientation::Landscape;
    report.page.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    report.setDataSet(rows);
    // The width inside the margins; the title frame and both rules span all of it, and the
    // footer's page items are placed from its right end.
    const double width = report.page.bodyWidthMm();
    Band &header = report.addBand(BandKind::PageHeader, 14);
    header.addLabel({0, 0, width, 10}, report.title).setPointSize(14).setBold().framed = true;
    Band &columns = report.addBand(BandKind::ColumnHeader, 7);
    Band &detail = report.addBand(BandKind::Detail, 5);
    // Each entry places a bold header label and a data field at the same left and width, so titles
    // sit over their values; `right` sets right alignment on both.
    struct Column
    {
        const char *title, *field, *format;
        double left, width;
        bool right;
    };
    // Neighbouring columns leave a gap of two (Origem ends at 15, Data starts at 17). The last
    // column ends at 200 + 40 = 240.
    const Column list[] = {
        {"Origem", "ORIGEM", "", 0, 15, false},
        {"Data", "DATA_MOVIMENTO", "", 17, 22, false},
        {"Lançamento", "LANCAMENTO", "", 41, 22, true},
        {"Total Débito", "VALOR_DEBITO", "#,0.00;-#,0.00", 65, 30, true},
        {"Total Crédito", "VALOR_CREDITO", "#,0.00;-#,0.00", 97, 30, true},
        {"Situação", "DESCRICAO_SITUACAO", "", 130, 30, false},
        {"Data Criação", "DATA_CRIACAO", "DD/MM/YYYY HH:MM", 162, 35, false},
        {"Usuário Criação", "USUARIO_CRIACAO", "", 200, 40, false},
    };
    for (const Column &c : list) {
        const Qt::Alignment align = (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        columns.addLabel({c.left, 0, c.width, 6}, QString::fromUtf8(c.title)).setBold().setAlignment(align);
        detail.addDataText({c.left, 0, c.width, 5}, rows, QString::fromLatin1(c.field), QString::fromLatin1(c.format))
            .setPointSize(9)
            .setAlignment(align);
    }
    // At 6.5, just under the 6-high header labels and inside the 7-high band.
    columns.addLine({0, 6.5, width, 0});
    Band &footer = report.addBand(BandKind::PageFooter, 8);
    footer.addLine({0, 1, width, 0});
    footer.addLabel({0, 2, 16, 5}, QStringLiteral("Emissão:"));
    footer.addSystemText({16, 2, 40, 5}, SystemField::PrintDateTime, QStringLiteral("DD/MM/YYYY HH:MM"));
    // The label at width - 35, 20 wide, ends at width - 15, where the 15-wide right-aligned page
    // number begins, so the number ends at the right margin.
    footer.addLabel({width - 35, 2, 20, 5}, QStringLiteral("Página:"));
    footer.addSystemText({width - 15, 2, 15, 5}, SystemField::PageNumber)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void pdfRun(int rows, const QString &folder)
{
    auto table = listingRows(rows);
    Report report;
    buildListing(report, table.get());
    const QString path = folder + QStringLiteral("/listagem-%1.pdf").arg(rows);
    int pages = 0;
    // The untimed first write also fixes `path`, which each timed write overwrites.
    printToPdf(report, path); // warm the font caches
    const double before = memoryMb("VmRSS:");
    resetPeak();
    // `pages` keeps the count returned by the last timed write.
    const double ms = bench::medianMs(3, {}, [&] { pages = printToPdf(report, path); });
    const double peak = memoryMb("VmHWM:");
    // Pages per second is pages over seconds, e.g. 200 pages in 500 ms gives 400. The file size is
    // divided by 1e6, while memory comes in kB / 1024 units.
    std::printf("PDF %6d rows: %4d pages in %7.1f ms (%6.0f pages/s, %5.2f MB file); memory while "
                "writing: +%.1f MB over %.1f MB\n",
                rows, pages, ms, pages / (ms / 1000.0), static_cast<double>(QFile(path).size()) / 1e6, peak - before,
                before);
}

void previewRun(int rows)
{
    auto table = listingRows(rows);
    Report report;
    buildListing(report, table.get());
    framework::TF_Preview preview;
    preview.resize(1280, 900);
    preview.show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    preview.ppViewer1->setReport(&report);
    // grab renders the viewport at once, so firstMs covers setReport plus painting the page shown.
    // A null image means nothing was rendered and is flagged in the output.
    const QImage first = preview.ppViewer1->viewport()->grab().toImage(); // the first page painted
    const double firstMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    timer.restart();
    preview.ppViewer1->generateAllPages();
    const double allMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int pages = preview.ppViewer1->pageCount();

    // Memory is read only after every page was generated, so the rise measures walking and
    // painting the pages, not building them.
    const double before = memoryMb("VmRSS:");
    resetPeak();
    timer.restart();
    // Pages are numbered from 1 to pageCount inclusive.
    for (int page = 1; page <= pages; ++page) {
        preview.ppViewer1->gotoPage(page);
        preview.ppViewer1->viewport()->grab();
    }
    const double walkMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double peak = memoryMb("VmHWM:");
    std::printf("Preview %6d rows: first page on screen %6.1f ms; every page generated %6.1f ms (%d pages); "
                "every page shown %7.1f ms; memory while showing them: +%.1f MB over %.1f MB%s\n",
                rows, firstMs, allMs, pages, walkMs, peak - before, before, first.isNull() ? " (no picture!)" : "");
}

// A grid over the records as the statement list shows them (its column
// widths): ten columns that need a landscape page.
struct ListingGrid
{
    // Members are initialised in declaration order, so the table exists before `source` takes its
    // pointer and the model before the grid is given it; destruction runs in reverse.
    std::unique_ptr<data::MemTable> table;
    data::DataSource source;
    data::DataSetModel model{&source};
    framework::DBGrid grid;

    explicit ListingGrid(int rows) : table(listingRows(rows)), source(table.get())
    {
        grid.setModel(&model);
        // Eight widths for the table's eight fields. The loop relies on the model having no more
        // columns than entries here.
        const int widths[] = {84, 84, 90, 105, 105, 84, 136, 116};
        for (int c = 0; c < model.columnCount(); ++c)
            grid.setColumnWidth(c, widths[c]);
    }
};

void quickListingRuns(int rows, const QString &folder)
{
    ListingGrid data(rows);
    const QString path = folder + QStringLiteral("/quick-%1.pdf").arg(rows);
    int pages = 0;
    {
        // Scoped, so the warm-up listing is destroyed before the baseline memory is read.
        framework::TF_Listagem5 warm{framework::LogoProvider()};
        warm.CriaRelatorio(&data.grid);
        warm.printToPdf(path);
    }
    const double before = memoryMb("VmRSS:");
    resetPeak();
    // Each timed run builds a fresh listing from the grid, so the figure includes CriaRelatorio as
    // well as the PDF write.
    const double ms = bench::medianMs(3, {}, [&] {
        framework::TF_Listagem5 listing{framework::LogoProvider()};
        listing.CriaRelatorio(&data.grid);
        listing.QRLabel1->text = QStringLiteral("Listagem Lançamento de Extrato Bancário");
        listing.QuickRepBeforePrint();
        pages = printToPdf(listing.QuickRep, path);
    });
    const double peak = memoryMb("VmHWM:");
    std::printf("Quick listing PDF %6d rows: %4d pages in %7.1f ms (%6.0f pages/s); memory while "
                "writing: +%.1f MB over %.1f MB (peak %.1f MB)\n",
                rows, pages, ms, pages / (ms / 1000.0), peak - before, before, peak);

    framework::TF_Preview preview;
    preview.resize(1280, 900);
    preview.show();
    QApplication::processEvents();
    QElapsedTimer timer;
    // The timer starts before the listing is built, so firstMs includes building it, as the
    // printed text says.
    timer.start();
    framework::TF_Listagem5 listing{framework::LogoProvider()};
    listing.CriaRelatorio(&data.grid);
    preview.ppViewer1->setReport(&listing.QuickRep);
    const QImage first = preview.ppViewer1->viewport()->grab().toImage();
    const double firstMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("Quick listing preview %6d rows: built and first page on screen %6.1f ms%s\n", rows, firstMs,
                first.isNull() ? " (no picture!)" : "");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Any later formatting through a default-constructed QLocale follows Brazilian Portuguese.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A non-numeric argument converts to 0, giving runs over empty tables.
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    // A tenth of the records first: the memory while writing should not grow with the pages.
    pdfRun(rows / 10, dir.path());
    // With the default 10,000 rows, each of the three measures runs at 1,000 rows and then at
    // 10,000.
    pdfRun(rows, dir.path());
    previewRun(rows / 10);
    previewRun(rows);
    quickListingRuns(rows / 10, dir.path());
    quickListingRuns(rows, dir.path());
    return 0;
}
