// The report engine's output read back from real PDF files.
#include "PdfProbe.h"
#include "platform/data/MemTable.h"
#include "platform/report/Document.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

using namespace report;

namespace {

// A dataset of `count` records: CODIGO 1..count, NOME "Linha n", VALOR,
// DATA, TIPO and TEXTO chosen by `fill`.
struct Row
{
    // Goes to TIPO; the group tests use it as the grouping field. A default Row leaves it empty.
    QString tipo;
    // Goes to TEXTO, a memo field, for the wrapping and page-split tests.
    QString text;
    // Goes to VALOR, which prints 0,00 when left at its default.
    double valor = 0;
};

// Builds and fills an in-memory table and returns it on its first record. The caller owns it and
// must keep it alive while a report prints from it.
std::unique_ptr<data::MemTable> records(int count, const std::function<Row(int)> &fill = {})
{
    auto table =
        std::make_unique<data::MemTable>(QList<data::FieldDef>{{QStringLiteral("CODIGO"), data::FieldType::Integer},
                                                               {QStringLiteral("NOME"), data::FieldType::String},
                                                               {QStringLiteral("VALOR"), data::FieldType::Float},
                                                               {QStringLiteral("DATA"), data::FieldType::DateTime},
                                                               {QStringLiteral("TIPO"), data::FieldType::String},
                                                               {QStringLiteral("TEXTO"), data::FieldType::Memo}});
    table->open();
    for (int i = 1; i <= count; ++i) {
        // Without a fill callback every record uses Row{}, so TIPO and TEXTO are empty and VALOR
        // is 0.
        const Row row = fill ? fill(i) : Row{};
        table->append();
        table->fieldByName(QStringLiteral("CODIGO")).setValue(i);
        table->fieldByName(QStringLiteral("NOME")).setValue(QStringLiteral("Linha %1").arg(i));
        table->fieldByName(QStringLiteral("VALOR")).setValue(row.valor);
        // The day is i % 28 + 1, so record 1 gets day 2 and record 28 wraps round to day 1. The
        // time is fixed, so expected lines can be written out in full.
        table->fieldByName(QStringLiteral("DATA")).setValue(QDateTime(QDate(2026, 3, i % 28 + 1), QTime(7, 8, 9)));
        table->fieldByName(QStringLiteral("TIPO")).setValue(row.tipo);
        table->fieldByName(QStringLiteral("TEXTO")).setValue(row.text);
        // post commits the appended record before the next append starts another.
        table->post();
    }
    // Leaves the cursor on row 0, which the tests check is unchanged after printing.
    table->first();
    return table;
}

// The page frame most tests share: a title in the page header, the print
// date and the page number in the footer, one line per record.
void addFrame(Report &report, double detailHeightMm = 8)
{
    // A fixed print time makes the footer text predictable.
    report.printDateTime = QDateTime(QDate(2026, 3, 4), QTime(7, 8, 9));
    // Band heights are in millimetres (20 for the header, 10 for the footer), and element boxes
    // are {x, y, width, height} in millimetres.
    Band &header = report.addBand(BandKind::PageHeader, 20);
    header.addLabel({0, 0, 190, 10}, QStringLiteral("Título do Relatório")).setPointSize(14);
    header.addLine({0, 19, 190, 0});
    Band &footer = report.addBand(BandKind::PageFooter, 10);
    footer.addLabel({0, 2, 20, 6}, QStringLiteral("Emissão:"));
    footer.addSystemText({20, 2, 50, 6}, SystemField::PrintDateTime, QStringLiteral("DD/MM/YYYY HH:MM"));
    footer.addLabel({150, 2, 20, 6}, QStringLiteral("Página:"));
    // Right-aligned, so the footer line ends with the page number, which the page-break tests rely
    // on.
    footer.addSystemText({170, 2, 20, 6}, SystemField::PageNumber).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Band &detail = report.addBand(BandKind::Detail, detailHeightMm);
    // Detail elements bind to report.dataSet() at this moment, so setDataSet must come before
    // addFrame. landscapeSwitch rebinds them when it swaps datasets.
    detail.addDataText({0, 0, 20, detailHeightMm}, report.dataSet(), QStringLiteral("CODIGO"));
    detail.addDataText({25, 0, 60, detailHeightMm}, report.dataSet(), QStringLiteral("NOME"));
    detail
        .addDataText({90, 0, 40, detailHeightMm}, report.dataSet(), QStringLiteral("VALOR"),
                     QStringLiteral("#,0.00;-#,0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detail.addDataText({140, 0, 50, detailHeightMm}, report.dataSet(), QStringLiteral("DATA"),
                       QStringLiteral("DD/MM/YYYY HH:MM"));
}

// Lines of text, blank ones dropped and inner runs of spaces collapsed.
QStringList lines(const QString &text)
{
    QStringList out;
    for (QString line : text.split(u'\n')) {
        // simplified collapses the padding that pdftotext's layout mode inserts into single
        // spaces.
        line = line.simplified();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves all slots, and each test writes its own file name into it.
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/tst_reportpdf-XXXXXX")};
    QString path(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

private slots:
    void initTestCase()
    {
        // ORVIK_KEEP_OUTPUT=1 keeps the files to look at.
        dir_.setAutoRemove(qEnvironmentVariableIsEmpty("ORVIK_KEEP_OUTPUT"));
        qInfo("output in %s", qPrintable(dir_.path()));
    }

    // Checks text order, number and date formats, metadata and fonts of a one-page report, then
    // reads the same page through Document without any PDF.
    void textsInOrder()
    {
        // Record 2 gets -12 and the others 1234.5 times i, which gives 1234.5 and 3703.5, printed
        // as 1.234,50 and 3.703,50.
        auto table = records(3, [](int i) { return Row{{}, {}, i == 2 ? -12.0 : 1234.5 * i}; });
        // The name given to the constructor becomes the PDF's Title entry, which is checked below.
        Report report(QStringLiteral("Teste"));
        report.setDataSet(table.get());
        addFrame(report);
        QCOMPARE(printToPdf(report, path("order.pdf")), 1);

        const QStringList text = lines(pdfprobe::text(path("order.pdf")));
        const QStringList expected{
            QStringLiteral("Título do Relatório"),
            QStringLiteral("1 Linha 1 1.234,50 02/03/2026 07:08"),
            QStringLiteral("2 Linha 2 -12,00 03/03/2026 07:08"),
            QStringLiteral("3 Linha 3 3.703,50 04/03/2026 07:08"),
            QStringLiteral("Emissão: 04/03/2026 07:08 Página: 1"),
        };
        QCOMPARE(text, expected);
        QCOMPARE(pdfprobe::info(path("order.pdf"), QStringLiteral("Title")), QStringLiteral("Teste"));
        // The report's Arial is printed with the metric-compatible font.
        QVERIFY2(pdfprobe::fonts(path("order.pdf")).contains(QStringLiteral("LiberationSans")),
                 qPrintable(pdfprobe::fonts(path("order.pdf"))));
        // The dataset's current row is left alone.
        QCOMPARE(table->row(), 0);

        // The document tells its texts without a PDF reader.
        Document document(report);
        // Document lays the pages out in memory. pageTexts lists one page's texts in order, with
        // the header title first and the page number last.
        document.layoutAll();
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(document.pageTexts(0).first(), QStringLiteral("Título do Relatório"));
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("-12,00")));
        QCOMPARE(document.pageTexts(0).last(), QStringLiteral("1"));
    }

    void pageBreaksKeepEveryRecordOnce()
    {
        // 277 mm of body - 20 header - 10 footer = 247 mm: 30 lines of 8 mm a page.
        auto table = records(100);
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        // 100 records at 30 a page fill three pages with 90 and leave 10 for a fourth.
        QCOMPARE(printToPdf(report, path("pages.pdf")), 4);
        QCOMPARE(pdfprobe::pages(path("pages.pdf")), 4);

        int expected = 1;
        for (int page = 1; page <= 4; ++page) {
            const QStringList text = lines(pdfprobe::text(path("pages.pdf"), page, page));
            QCOMPARE(text.first(), QStringLiteral("Título do Relatório"));
            QVERIFY(text.last().endsWith(QStringLiteral("Página: %1").arg(page)));
            // The lines between the title and the footer are detail lines, which must count up
            // from 1 with none skipped or repeated.
            for (const QString &line : text.mid(1, text.size() - 2)) {
                QVERIFY2(line.startsWith(QStringLiteral("%1 Linha %1 ").arg(expected)), qPrintable(line));
                ++expected;
            }
            QCOMPARE(text.size() - 2, page < 4 ? 30 : 10);
        }
        // After 100 records the counter stands at 101, so every record was printed exactly once.
        QCOMPARE(expected, 101);
    }

    void landscapeSwitch()
    {
        auto table = records(2);
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        // The label at x 250 mm lies beyond the 210 mm portrait sheet, yet portrait printing still
        // yields one page. In landscape it lands on the page, at the end of each detail line.
        report.band(BandKind::Detail)->addLabel({250, 0, 25, 8}, QStringLiteral("Largo"));
        QCOMPARE(printToPdf(report, path("portrait.pdf")), 1);
        // 595 x 842 points is A4 portrait, and landscape swaps the two.
        QVERIFY(pdfprobe::info(path("portrait.pdf"), QStringLiteral("Page size")).startsWith(u"595 x 842"));

        report.page.orientation = Orientation::Landscape;
        QCOMPARE(printToPdf(report, path("landscape.pdf")), 1);
        QVERIFY(pdfprobe::info(path("landscape.pdf"), QStringLiteral("Page size")).startsWith(u"842 x 595"));
        const QStringList text = lines(pdfprobe::text(path("landscape.pdf")));
        // at(1) is the first detail line, right after the title.
        QCOMPARE(text.at(1), QStringLiteral("1 Linha 1 0,00 02/03/2026 07:08 Largo"));
        // 190 mm of body height: 160 mm between header and footer, 20 lines a page.
        auto many = records(40);
        report.setDataSet(many.get());
        // The detail elements still point at the old table. Those bound to a dataset are moved to
        // the new one, while labels keep nullptr.
        for (Element &e : report.band(BandKind::Detail)->elements())
            e.dataSet = e.dataSet ? many.get() : nullptr;
        // 40 records at 20 a page need two pages.
        QCOMPARE(printToPdf(report, path("landscape-pages.pdf")), 2);
    }

    void growingMemoMovesWholeToTheNextPage()
    {
        // The filler sentence is repeated 30 times between a start marker and an end marker, far
        // taller than the memo's 6 mm box.
        const QString longText = QStringLiteral("Início do texto. %1Fim do texto.")
                                     .arg(QStringLiteral("Palavras que enchem a memória do relatório. ").repeated(30));
        auto table = records(30, [&](int i) {
            // Only record 28 carries the long text, and every other record gets a one-line text.
            return Row{{}, i == 28 ? longText : QStringLiteral("Curto %1").arg(i), 0};
        });
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        Band &detail = *report.band(BandKind::Detail);
        detail.heightMm = 8;
        // The frame's detail elements are removed, so only the code, the memo and the label below
        // it remain.
        detail.elements().clear();
        detail.addDataText({0, 0, 20, 6}, table.get(), QStringLiteral("CODIGO"));
        detail.addDataMemo({25, 0, 100, 6}, table.get(), QStringLiteral("TEXTO"));
        // Under the memo: moved down as far as the memo grew.
        detail.addLabel({25, 6, 100, 2}, QStringLiteral("depois")).setPointSize(4);

        // Records 1 to 27 fit on page 1. Record 28's grown band does not fit in what is left, so
        // it starts page 2 whole, and records 29 and 30 follow it.
        QCOMPARE(printToPdf(report, path("memo.pdf")), 2);
        const QString first = pdfprobe::text(path("memo.pdf"), 1, 1);
        const QString second = pdfprobe::text(path("memo.pdf"), 2, 2);
        QVERIFY(first.contains(QStringLiteral("Curto 27")));
        QVERIFY2(!first.contains(QStringLiteral("Início do texto")), "the grown band is kept whole");
        QVERIFY(second.contains(QStringLiteral("Início do texto")));
        QVERIFY(second.contains(QStringLiteral("Fim do texto")));
        // On page 2 the label below the memo comes after the memo's last words and before the next
        // record, which shows it moved down as far as the memo grew.
        QVERIFY(second.indexOf(QStringLiteral("Fim do texto")) < second.indexOf(QStringLiteral("depois")));
        QVERIFY(second.indexOf(QStringLiteral("depois")) < second.indexOf(QStringLiteral("Curto 29")));
    }

    void memoTallerThanAPageGoesOnOnTheNext()
    {
        // 900 numbered words make a memo taller than a page at 12 pt in a 40 mm column.
        QStringList words;
        for (int i = 1; i <= 900; ++i)
            words << QStringLiteral("p%1").arg(i);
        auto table = records(2, [&](int i) { return Row{{}, i == 1 ? words.join(u' ') : QStringLiteral("fim"), 0}; });
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        Band &detail = *report.band(BandKind::Detail);
        detail.elements().clear();
        detail.addDataMemo({0, 0, 40, 6}, table.get(), QStringLiteral("TEXTO")).setPointSize(12);

        const int pages = printToPdf(report, path("longmemo.pdf"));
        // Unlike the band in the previous test, this memo cannot fit on any page, so it is split
        // and continues across pages.
        QVERIFY(pages >= 3);
        // Every word once, in order, none cut through.
        QStringList read;
        for (int page = 1; page <= pages; ++page) {
            // By position: the wide gaps of justified lines look like columns to the reader.
            QList<pdfprobe::Word> onPage = pdfprobe::words(path("longmemo.pdf"), page);
            std::sort(onPage.begin(), onPage.end(), [](const pdfprobe::Word &a, const pdfprobe::Word &b) {
                // Words are sorted by their rounded top edge, then by their left edge, which gives
                // reading order on each line.
                return qRound(a.yMin) != qRound(b.yMin) ? a.yMin < b.yMin : a.xMin < b.xMin;
            });
            for (const pdfprobe::Word &w : onPage) {
                // Only the memo's words and the second record's fim are kept. Header, footer and
                // code texts start with other letters and are dropped.
                if (w.text.startsWith(u'p') || w.text == u"fim")
                    read << w.text;
            }
        }
        // Equality means no word was lost, repeated, split or reordered at a page break, and that
        // fim comes after the memo.
        QCOMPARE(read, words + QStringList{QStringLiteral("fim")});
    }

    void justifiedMemoFillsItsWidth()
    {
        auto table = records(1, [](int) {
            return Row{{},
                       QStringLiteral("Uma inconsistência encontrada no arquivo importado precisa ser "
                                      "corrigida no cadastro de históricos antes de gravar o extrato "
                                      "bancário do dia."),
                       0};
        });
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        Band &detail = *report.band(BandKind::Detail);
        detail.elements().clear();
        // The memo starts 20 mm into the body and is 80 mm wide.
        detail.addDataMemo({20, 0, 80, 6}, table.get(), QStringLiteral("TEXTO"));
        QCOMPARE(printToPdf(report, path("justified.pdf")), 1);

        // Group the memo's words by line; every line but the last ends at
        // the right edge: 10 mm margin + 20 + 80 = 110 mm = 311.8 pt.
        QMap<int, double> lineEnd;
        for (const pdfprobe::Word &w : pdfprobe::words(path("justified.pdf"), 1)) {
            // Keeps words inside the memo's horizontal span, about 85 to 320 pt, and between
            // header and footer. Words on one line share a rounded yMin, and the largest xMax
            // among them is where that line ends.
            if (w.xMin >= 85 && w.xMax <= 320 && w.yMin > 80 && w.yMin < 300)
                lineEnd[qRound(w.yMin)] = std::max(lineEnd.value(qRound(w.yMin)), w.xMax);
        }
        QVERIFY2(lineEnd.size() >= 3, "the memo breaks into lines");
        // QMap orders by key, so ends runs from top to bottom and its last entry is the memo's
        // final line.
        const QList<double> ends = lineEnd.values();
        for (qsizetype i = 0; i + 1 < ends.size(); ++i)
            QVERIFY2(qAbs(ends[i] - 311.8) < 1.5, qPrintable(QString::number(ends[i])));
        // The last line is not stretched, so it stops short of the edge.
        QVERIFY(ends.last() < 300);
    }

    void groupHeaders()
    {
        // Consecutive equal TIPO values form one group each, holding 2, 1 and 3 records.
        const char *kinds[] = {"Agência", "Agência", "Banco", "Conta", "Conta", "Conta"};
        auto table = records(6, [&](int i) { return Row{QString::fromUtf8(kinds[i - 1]), {}, 0}; });
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        Band &group = report.addBand(BandKind::GroupHeader, 10);
        group.groupField = QStringLiteral("TIPO");
        group.addLabel({0, 1, 15, 8}, QStringLiteral("Tipo:")).framed = true;
        group.addDataText({15, 1, 60, 8}, table.get(), QStringLiteral("TIPO"));
        Band &summary = report.addBand(BandKind::Summary, 10);
        summary.addLabel({0, 2, 80, 6}, QStringLiteral("Número de inconsistências encontradas: "));
        // DetailCount prints the number of detail records printed, which is 6 here.
        summary.addSystemText({80, 2, 20, 6}, SystemField::DetailCount);

        QCOMPARE(printToPdf(report, path("groups.pdf")), 1);
        QStringList text = lines(pdfprobe::text(path("groups.pdf")));
        // Drops the title and the footer line, so that only groups, details and summary are
        // compared.
        text.removeFirst();
        text.removeLast();
        const QStringList expected{
            QStringLiteral("Tipo: Agência"),
            QStringLiteral("1 Linha 1 0,00 02/03/2026 07:08"),
            QStringLiteral("2 Linha 2 0,00 03/03/2026 07:08"),
            QStringLiteral("Tipo: Banco"),
            QStringLiteral("3 Linha 3 0,00 04/03/2026 07:08"),
            QStringLiteral("Tipo: Conta"),
            QStringLiteral("4 Linha 4 0,00 05/03/2026 07:08"),
            QStringLiteral("5 Linha 5 0,00 06/03/2026 07:08"),
            QStringLiteral("6 Linha 6 0,00 07/03/2026 07:08"),
            QStringLiteral("Número de inconsistências encontradas: 6"),
        };
        QCOMPARE(text, expected);
    }

    void groupHeaderRepeatsOnTheNextPage_data()
    {
        QTest::addColumn<bool>("repeat");
        QTest::addRow("repeated") << true;
        QTest::addRow("not repeated") << false;
    }
    void groupHeaderRepeatsOnTheNextPage()
    {
        QFETCH(bool, repeat);
        auto table = records(40, [](int i) {
            // Records 1 to 5 form one group and 6 to 40 a second, and the second crosses the page
            // break.
            return Row{i <= 5 ? QStringLiteral("Banco") : QStringLiteral("Histórico"), {}, 0};
        });
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        Band &group = report.addBand(BandKind::GroupHeader, 10);
        group.groupField = QStringLiteral("TIPO");
        group.repeatOnNewPage = repeat;
        group.addLabel({0, 1, 15, 8}, QStringLiteral("Tipo:"));
        group.addDataText({15, 1, 60, 8}, table.get(), QStringLiteral("TIPO"));

        // 40 lines of 8 mm plus two group headers exceed the 247 mm between header and footer, so
        // two pages are printed.
        QCOMPARE(printToPdf(report, path("repeat.pdf")), 2);
        const QStringList second = lines(pdfprobe::text(path("repeat.pdf"), 2, 2));
        // second.at(1) is the line after the title, and it is the group header only when
        // repeatOnNewPage is set.
        QCOMPARE(second.at(1) == QStringLiteral("Tipo: Histórico"), repeat);
        const QString all = lines(pdfprobe::text(path("repeat.pdf"))).join(u'\n');
        // The second group's header appears twice only when repeated. The first group ends on page
        // 1, so its header never repeats.
        QCOMPARE(all.count(QStringLiteral("Tipo: Histórico")), repeat ? 2 : 1);
        QCOMPARE(all.count(QStringLiteral("Tipo: Banco")), 1);
    }

    void emptyReport_data()
    {
        QTest::addColumn<bool>("printIfEmpty");
        QTest::addRow("printed even when empty") << true;
        QTest::addRow("not printed when empty") << false;
    }
    void emptyReport()
    {
        QFETCH(bool, printIfEmpty);
        auto table = records(0);
        Report report;
        report.setDataSet(table.get());
        report.page.printIfEmpty = printIfEmpty;
        addFrame(report);
        Band &summary = report.addBand(BandKind::Summary, 10);
        summary.addLabel({0, 2, 80, 6}, QStringLiteral("Número de inconsistências encontradas: "));
        summary.addSystemText({80, 2, 20, 6}, SystemField::DetailCount);

        const QString file = path(printIfEmpty ? "empty.pdf" : "nothing.pdf");
        // With printIfEmpty off, nothing is written and 0 pages are reported. With it on, one page
        // carries the header, the summary with count 0, and the footer.
        QCOMPARE(printToPdf(report, file), printIfEmpty ? 1 : 0);
        QCOMPARE(QFileInfo::exists(file), printIfEmpty);
        if (printIfEmpty) {
            QCOMPARE(lines(pdfprobe::text(file)),
                     (QStringList{QStringLiteral("Título do Relatório"),
                                  QStringLiteral("Número de inconsistências encontradas: 0"),
                                  QStringLiteral("Emissão: 04/03/2026 07:08 Página: 1")}));
        }
    }

    void headersOnFirstAndLastPageOnly()
    {
        auto table = records(45);
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        report.band(BandKind::PageHeader)->printOnFirstPage = true;
        report.band(BandKind::PageFooter)->printOnFirstPage = false; // the footer on the last page only
        // 45 records need two pages. Page 1 has no footer, and page 2 ends with its page number.
        QCOMPARE(printToPdf(report, path("firstlast.pdf")), 2);
        QVERIFY(!pdfprobe::text(path("firstlast.pdf"), 1, 1).contains(QStringLiteral("Página:")));
        QVERIFY(lines(pdfprobe::text(path("firstlast.pdf"), 2, 2)).last().endsWith(QStringLiteral("Página: 2")));
    }

    void errors()
    {
        auto table = records(1);
        Report report;
        report.setDataSet(table.get());
        addFrame(report);
        // A field name missing from the table makes printing throw ReportError before any file is
        // written.
        report.band(BandKind::Detail)->addDataText({0, 0, 10, 5}, table.get(), QStringLiteral("NAO_EXISTE"));
        QVERIFY_THROWS_EXCEPTION(ReportError, printToPdf(report, path("missing.pdf")));
        QVERIFY(!QFileInfo::exists(path("missing.pdf")));

        Report fine;
        fine.setDataSet(table.get());
        addFrame(fine);
        // An output path in a folder that does not exist also throws.
        QVERIFY_THROWS_EXCEPTION(ReportError, printToPdf(fine, dir_.filePath(QStringLiteral("no/such/folder/x.pdf"))));

        // Header and footer that leave no room would never end.
        Report full;
        full.setDataSet(table.get());
        addFrame(full);
        // 270 mm of header plus 10 mm of footer exceed the 277 mm body height, so not even one
        // detail line fits and printToPdf throws.
        full.band(BandKind::PageHeader)->heightMm = 270;
        QVERIFY_THROWS_EXCEPTION(ReportError, printToPdf(full, path("full.pdf")));
    }
};

// Because QGuiApplication is included, QTEST_MAIN creates a QGuiApplication for these tests.
QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
