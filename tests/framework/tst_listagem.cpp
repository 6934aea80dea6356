/*
 * Checks the listing report that is built from a grid or table view. GridFixture puts an in-memory
 * table behind a data source, a model and a DBGrid. TF_Listagem5::CriaRelatorio then turns the
 * view's column layout into text elements in the detail band and title labels in the column-header
 * band. Each test reads those bands, the page setup or a printed PDF. The tests expect pixel
 * widths to decide which columns fit on a portrait or landscape body, and field types to decide
 * alignment. The PDF cases go through printToPdf and pdfprobe, so they see the frame texts, the
 * logo and the page numbers as a reader would.
 */
#include "../platform/report/PdfProbe.h"
#include "framework/DBGrid.h"
#include "framework/U_Listagem5.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/report/Document.h"

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace framework;

namespace {

// A grid over an in-memory table of one field per column: "C0", "C1", ...
// with the given types, titles "Título 0", ... and widths in pixels.
QList<data::FieldDef> fieldDefs(qsizetype count, const QList<data::FieldType> &types)
{
    // Types shorter than count fall back to String; for example, GridFixture({100, 170, 120})
    // passes no types and gets three String fields C0, C1 and C2.
    QList<data::FieldDef> fields;
    for (qsizetype i = 0; i < count; ++i)
        fields.append({QStringLiteral("C%1").arg(i), i < types.size() ? types[i] : data::FieldType::String});
    return fields;
}

// The members are declared in dependency order and so are built in that order: the source points
// at the table, the model at the source, and the grid shows the model. Moving a member above the
// one it points to would hand it an unbuilt object.
struct GridFixture
{
    data::MemTable table;
    data::DataSource source{&table};
    data::DataSetModel model{&source};
    DBGrid grid;

    // Fills every row before the model gets its columns and the grid gets the model. Widths are
    // set last because the grid only has columns once it has a model.
    GridFixture(const QList<int> &widths, const QList<data::FieldType> &types = {}, int rows = 3)
        : table(fieldDefs(widths.size(), types))
    {
        QList<data::DataSetModel::Column> columns;
        for (int i = 0; i < widths.size(); ++i)
            columns.append({QStringLiteral("C%1").arg(i), QStringLiteral("Título %1").arg(i)});
        table.open();
        for (int r = 0; r < rows; ++r) {
            table.append();
            for (int i = 0; i < widths.size(); ++i) {
                data::Field &f = table.field(i);
                // Cell values depend on row r and column i, so tests can look for them in the
                // output. Numbers are r*10+i, dates are 2024-01-(r+1), and text is "v<r>c<i>". For
                // example, row 59 of a Float column 4 holds 594.
                if (f.type() == data::FieldType::Integer || f.type() == data::FieldType::Float)
                    f.setValue(r * 10 + i);
                else if (f.type() == data::FieldType::Date || f.type() == data::FieldType::DateTime)
                    f.setValue(QDate(2024, 1, r + 1));
                else
                    f.setValue(QStringLiteral("v%1c%2").arg(r).arg(i));
            }
            table.post();
        }
        model.setColumns(columns);
        grid.setModel(&model);
        for (int i = 0; i < widths.size(); ++i)
            grid.setColumnWidth(i, widths[i]);
    }
};

// Field names of a band's elements in band order, which is the order the report prints them.
QStringList fields(const report::Band &band)
{
    QStringList out;
    for (const report::Element &e : band.elements())
        out << e.fieldName;
    return out;
}

} // namespace

class TestListagem : public QObject
{
    Q_OBJECT

private slots:
    // Worked sizes for these rows: 150 px is 39.69 mm. Three 150 px columns and two 10 px gaps
    // make 470 px, about 124 mm, which fits portrait. Adding a 250 px column makes 730 px, about
    // 193 mm, which is over 190 mm and so needs landscape.
    void columnsFollowTheGrid_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QStringList>("printed");
        // 96 pixels are 25.4 mm; columns are 10 pixels apart; the portrait
        // body is 190 mm wide, the landscape one 277 mm.
        QTest::addRow("fits portrait") << QList<int>{150, 150, 150} << false << QStringList{"C0", "C1", "C2"};
        QTest::addRow("one more wide column turns the page")
            << QList<int>{150, 150, 150, 250} << true << QStringList{"C0", "C1", "C2", "C3"};
        // 300+300+300 plus two gaps is 920 px, about 243 mm. C3 would add 210 px, reaching about
        // 299 mm, which is over 277 mm. C4 adds 110 px, reaching about 272.5 mm, so it still fits.
        QTest::addRow("too wide for landscape: left out, a later narrow one fits")
            << QList<int>{300, 300, 300, 200, 100} << true << QStringList{"C0", "C1", "C2", "C4"};
        // 1200 px is about 317.5 mm, wider than the landscape body, so only C1 is placed.
        QTest::addRow("a single column wider than landscape") << QList<int>{1200, 100} << true << QStringList{"C1"};
    }

    void columnsFollowTheGrid()
    {
        QFETCH(QList<int>, widths);
        QFETCH(bool, landscape);
        QFETCH(QStringList, printed);
        GridFixture f(widths);
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&f.grid);

        QCOMPARE(listing.QuickRep.page.orientation == report::Orientation::Landscape, landscape);
        QCOMPARE(fields(*listing.DetailBand1), printed);
        const double body = listing.QuickRep.page.bodyWidthMm();
        // Starting at -1 lets the first element sit at 0. Each later left edge must be strictly
        // past the previous right edge, so placed columns never overlap.
        double previousRight = -1;
        for (std::size_t i = 0; i < listing.DetailBand1->elements().size(); ++i) {
            const report::Element &text = listing.DetailBand1->elements()[i];
            const report::Element &label = listing.ColumnHeaderBand1->elements()[i];
            QCOMPARE(label.text, QStringLiteral("Título %1").arg(text.fieldName.mid(1)));
            QCOMPARE(label.rectMm.left(), text.rectMm.left());
            QCOMPARE(label.rectMm.width(), text.rectMm.width());
            QCOMPARE(label.bold, std::optional<bool>(true));
            QVERIFY(text.rectMm.right() <= body);
            QVERIFY(text.rectMm.left() > previousRight);
            previousRight = text.rectMm.right();
        }
        // The footer's right-hand texts keep their distance from the edge.
        QCOMPARE(listing.QRSysData2->rectMm.right(), body);
        QCOMPARE(listing.QRLabel1->rectMm.right(), body);
    }

    void alignmentByFieldType_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("right");
        using S = TF_Listagem5::Source;
        using T = data::FieldType;
        // Grid sources right-align only the numeric types. Table and banded views also right-align
        // text and date-time, but not date or boolean.
        const struct
        {
            T type;
            const char *name;
            bool grid, view;
        } cases[] = {
            {T::Integer, "integer", true, true}, {T::Float, "float", true, true},
            {T::String, "text", false, true},    {T::DateTime, "date-time", false, true},
            {T::Date, "date", false, false},     {T::Boolean, "boolean", false, false},
        };
        for (const auto &c : cases) {
            QTest::addRow("grid, %s", c.name) << int(S::Grid) << int(c.type) << c.grid;
            QTest::addRow("table view, %s", c.name) << int(S::TableView) << int(c.type) << c.view;
            QTest::addRow("banded view, %s", c.name) << int(S::BandedTableView) << int(c.type) << c.view;
        }
    }

    void alignmentByFieldType()
    {
        QFETCH(int, source);
        QFETCH(int, type);
        QFETCH(bool, right);
        GridFixture f({100}, {data::FieldType(type)});
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&f.grid, TF_Listagem5::Source(source));
        const Qt::Alignment expected = right ? Qt::AlignRight : Qt::AlignLeft;
        // Only the horizontal bits are compared, so any vertical alignment set on the elements
        // does not matter.
        QCOMPARE(listing.DetailBand1->elements().at(0).alignment & Qt::AlignHorizontal_Mask, expected);
        QCOMPARE(listing.ColumnHeaderBand1->elements().at(0).alignment & Qt::AlignHorizontal_Mask, expected);
    }

    void hiddenColumnsAndColumnOrder_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("printed");
        using S = TF_Listagem5::Source;
        QTest::addRow("grid prints hidden columns") << int(S::Grid) << QStringList{"C2", "C0", "C1"};
        QTest::addRow("table view prints hidden columns") << int(S::TableView) << QStringList{"C2", "C0", "C1"};
        QTest::addRow("banded view leaves them out") << int(S::BandedTableView) << QStringList{"C2", "C0"};
    }

    void hiddenColumnsAndColumnOrder()
    {
        QFETCH(int, source);
        QFETCH(QStringList, printed);
        // moveSection changes only the visual order, giving C2, C0, C1 on screen; the printed
        // order in every source follows that order. Hiding logical column 1 hides C1.
        GridFixture f({100, 170, 120});
        f.grid.horizontalHeader()->moveSection(2, 0); // shown first
        f.grid.setColumnHidden(1, true);
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&f.grid, TF_Listagem5::Source(source));
        QCOMPARE(fields(*listing.DetailBand1), printed);
        // Columns at their width in the grid, the hidden one too (not the
        // header's default width). C0, the last one shown, is stretched.
        const QMap<QString, int> pixels = {{"C1", 170}, {"C2", 120}};
        for (const report::Element &e : listing.DetailBand1->elements())
            if (pixels.contains(e.fieldName))
                QCOMPARE(e.rectMm.width(), TF_Listagem5::pixelsToMm(pixels.value(e.fieldName)));
    }

    // The footer: the product line on the left, "Emissão:" and "Página:" on
    // the right, on a portrait and on a landscape page.
    void footerCarriesTheProductLine_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addRow("portrait") << QList<int>{150};
        QTest::addRow("landscape") << QList<int>{400, 400};
    }
    void footerCarriesTheProductLine()
    {
        QFETCH(QList<int>, widths);
        GridFixture f(widths);
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&f.grid);
        // The product line is looked up by name in the footer band and must be the same element
        // the listing exposes. It must start at the body's left edge and end before the "Emissão:"
        // label.
        const report::Element *product = listing.QRBand4->element(QStringLiteral("productLine"));
        QVERIFY(product == listing.productLine);
        QVERIFY(product->visible);
        // Expects the product name followed by a version in major.minor form.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^Orvik Extrato Bancário \\d+\\.\\d+")).match(product->text).hasMatch(),
            qPrintable(product->text));
        QCOMPARE(product->rectMm.left(), 0.0);
        QVERIFY(product->rectMm.right() < listing.QRLabel5->rectMm.left());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("listagem.pdf"));
        listing.printToPdf(file);
        const QString text = pdfprobe::text(file);
        QVERIFY2(text.contains(product->text), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Emissão:")));
        QVERIFY(text.contains(QStringLiteral("Página:")));
    }

    void gridBehindAProxy()
    {
        GridFixture f({100, 100}, {data::FieldType::String, data::FieldType::Integer});
        QSortFilterProxyModel proxy;
        // The view sees only the proxy, so the report has to go through the proxy to reach the
        // table underneath.
        proxy.setSourceModel(&f.model);
        QTableView view;
        view.setModel(&proxy);
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&view, TF_Listagem5::Source::TableView);
        QCOMPARE(fields(*listing.DetailBand1), (QStringList{"C0", "C1"}));
        // The report's data set must be the fixture's own table, not a copy built from the proxy.
        QCOMPARE(listing.QuickRep.dataSet(), &f.table);
    }

    void noDataSetLeavesTheListingEmpty()
    {
        QTableView view; // no model at all
        TF_Listagem5 listing{LogoProvider()};
        // A view without a model, and then a null view, must both leave the bands empty rather
        // than fail.
        listing.CriaRelatorio(&view);
        listing.CriaRelatorio(nullptr);
        QVERIFY(listing.DetailBand1->elements().empty());
        QVERIFY(listing.ColumnHeaderBand1->elements().empty());
        // It still prints: the page frame alone.
        report::Document document(listing.QuickRep);
        document.layoutAll();
        QCOMPARE(document.pageCount(), 1);
    }

    // The logo is asked for once per listing, and a failing logo prints an
    // empty picture without a message.
    void logoLoadedOnce()
    {
        QTemporaryDir dir;
        int calls = 0;
        // The provider counts its calls; printing twice must call it only once, so the image is
        // kept after the first load.
        TF_Listagem5 listing([&calls] {
            ++calls;
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::blue);
            return logo;
        });
        listing.printToPdf(dir.filePath(QStringLiteral("a.pdf")));
        listing.printToPdf(dir.filePath(QStringLiteral("b.pdf")));
        QCOMPARE(calls, 1);
        QCOMPARE(listing.QRImage1->image.size(), QSize(40, 20));

        // A provider that throws leaves a null image, and the PDF is still written.
        TF_Listagem5 failing([]() -> QImage { throw std::runtime_error("no logo"); });
        failing.printToPdf(dir.filePath(QStringLiteral("c.pdf")));
        QVERIFY(failing.QRImage1->image.isNull());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("c.pdf"))));

        TF_Listagem5 disabled([&calls] {
            ++calls;
            return QImage();
        });
        // With the picture hidden the provider is never asked, so the count stays at the 1 from
        // the first listing.
        disabled.QRImage1->visible = false;
        disabled.printToPdf(dir.filePath(QStringLiteral("d.pdf")));
        QCOMPARE(calls, 1);
    }

    // What a reader of the PDF sees: a landscape page, the grid's titles
    // without the dropped column, every record, and the frame's texts.
    void pdfOfALandscapeListing()
    {
        // 60 rows at these widths give a landscape page where C3 is dropped, as in the width rows
        // above, and the rows run over at least two pages.
        GridFixture f({300, 300, 300, 200, 100},
                      {data::FieldType::String, data::FieldType::Integer, data::FieldType::String,
                       data::FieldType::String, data::FieldType::Float},
                      60);
        TF_Listagem5 listing{LogoProvider()};
        listing.CriaRelatorio(&f.grid);
        listing.QRLabel1->text = QStringLiteral("Listagem Contas");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("listagem.pdf"));
        listing.printToPdf(path);

        QCOMPARE(pdfprobe::info(path, QStringLiteral("Title")), QStringLiteral("Visualização"));
        // 842 x 595 points is A4 lying on its side.
        QCOMPARE(pdfprobe::info(path, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
        const int pages = pdfprobe::pages(path);
        QVERIFY(pages >= 2);
        const QString first = pdfprobe::text(path, 1, 1);
        for (const char *expected :
             {"Listagem Contas", "Título 0", "Título 1", "Título 2", "Título 4", "Emissão:", "Página:", "v0c0", "v0c2"})
            QVERIFY2(first.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!first.contains(QStringLiteral("Título 3")));
        QVERIFY(!first.contains(QStringLiteral("v0c3")));
        const QString all = pdfprobe::text(path);
        QVERIFY(all.contains(QStringLiteral("v59c0")));
        // 594 is row 59's value in Float column 4 (59*10+4), so it shows the last record of that
        // column was printed.
        QVERIFY(all.contains(QStringLiteral("594"))); // the float column

        // Page numbers and the header on every page.
        const QString last = pdfprobe::text(path, pages, pages);
        QVERIFY(last.contains(QStringLiteral("Listagem Contas")));
        QVERIFY(last.contains(QStringLiteral("Página:")));
        QVERIFY(last.contains(QString::number(pages)));
    }
};

QTEST_MAIN(TestListagem)
#include "tst_listagem.moc"
