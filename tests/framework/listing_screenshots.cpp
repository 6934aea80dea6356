// Writes the quick listing's first page, portrait and landscape, as PNG
// (through a PDF and pdftoppm), and the preview showing it, into the folder
// given as argument:
//   QT_QPA_PLATFORM=offscreen listing_screenshots docs/screenshots
#include "../platform/report/PdfProbe.h"
#include "framework/DBGrid.h"
#include "framework/U_Listagem5.h"
#include "framework/U_Preview.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemTable.h"
#include "platform/report/ScreenViewer.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Prints one line per output file, so a failed PDF-to-PNG conversion names the picture it was
// meant to produce.
bool pageToPng(const QString &pdf, const QString &png)
{
    const bool ok = pdfprobe::pageToPng(pdf, png);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(png));
    return ok;
}

// Both reports get this image through a factory lambda: a filled 240×100 picture with centred bold
// white text.
QImage logo()
{
    QImage image(240, 100, QImage::Format_RGB32);
    image.fill(QColor(0x1d, 0x4e, 0x89));
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("SERRA AZUL"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);
    // Holds the intermediate PDFs; they are deleted when temp goes out of scope at the end of
    // main.
    QTemporaryDir temp;

    // The order of these ten fields matters. Values below are written as field(0) to field(9), and
    // the report columns are built from the same indexes.
    data::MemTable table(QList<data::FieldDef>{{QStringLiteral("ORIGEM"), data::FieldType::String},
                                               {QStringLiteral("DATA_MOVIMENTO"), data::FieldType::Date},
                                               {QStringLiteral("LANCAMENTO"), data::FieldType::Integer},
                                               {QStringLiteral("VALOR_DEBITO"), data::FieldType::Float},
                                               {QStringLiteral("VALOR_CREDITO"), data::FieldType::Float},
                                               {QStringLiteral("DESCRICAO_SITUACAO"), data::FieldType::String},
                                               {QStringLiteral("DATA_CRIACAO"), data::FieldType::DateTime},
                                               {QStringLiteral("USUARIO_CRIACAO"), data::FieldType::String},
                                               {QStringLiteral("DATA_CONCILIACAO"), data::FieldType::DateTime},
                                               {QStringLiteral("USUARIO_CONCILIACAO"), data::FieldType::String}});
    table.open();
    const char *situations[] = {"Aberto", "Divergente", "Conciliado"};
    // i % 3 drives the origin (0 gives Manual, otherwise Arquivo) and the situation, and only i %
    // 3 == 2 (Conciliado) rows get a conciliation time and user; the others leave fields 8 and 9
    // empty. The date moves one day every three rows and the minute is i % 60. For example, i = 7
    // gives day offset 2 at 08:07.
    for (int i = 0; i < 80; ++i) {
        table.append();
        table.field(0).setValue(i % 3 ? QStringLiteral("Arquivo") : QStringLiteral("Manual"));
        table.field(1).setValue(QDate(2026, 3, 1).addDays(i / 3));
        table.field(2).setValue(41000 + i);
        // The values are fixed but look scattered. For i = 3, the debit is 23757 / 100.0 = 237.57
        // and the credit is 314187 / 100.0 = 3141.87. The modulo keeps debits below 10000.00 and
        // credits below 50000.00.
        table.field(3).setValue((i * 7919 % 1000000) / 100.0);
        table.field(4).setValue((i * 104729 % 5000000) / 100.0);
        table.field(5).setValue(QString::fromLatin1(situations[i % 3]));
        table.field(6).setValue(QDateTime(QDate(2026, 3, 1).addDays(i / 3), QTime(8, i % 60)));
        table.field(7).setValue(QStringLiteral("MARIANA"));
        if (i % 3 == 2) {
            table.field(8).setValue(QDateTime(QDate(2026, 3, 2).addDays(i / 3), QTime(17, i % 60)));
            table.field(9).setValue(QStringLiteral("JOAO.PEDRO"));
        }
        table.post();
    }
    // Goes back to the first record after the appends, so the model and the reports start from row
    // one.
    table.first();
    data::DataSource source(&table);
    data::DataSetModel model(&source);
    // Captions are matched to fields by position: titles[c] goes with table.field(c).
    const QStringList titles{"Origem",   "Data",         "Lançamento",      "Total Débito",    "Total Crédito",
                             "Situação", "Data Criação", "Usuário Criação", "Dt. Conciliação", "Usuário Conc."};
    QList<data::DataSetModel::Column> columns;
    for (int c = 0; c < titles.size(); ++c)
        columns.append({table.field(c).name(), titles[c]});
    model.setColumns(columns);
    // Positive and negative sections of the mask: both keep two decimals and thousands separators.
    table.fieldByName(QStringLiteral("VALOR_DEBITO")).setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    table.fieldByName(QStringLiteral("VALOR_CREDITO")).setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
    // The grid's model, column widths and hidden flags are what CriaRelatorio receives, in place
    // of a window showing them.
    framework::DBGrid grid;
    grid.setModel(&model);
    const int widths[] = {84, 84, 90, 105, 105, 84, 136, 116, 136, 130};
    for (int c = 0; c < 10; ++c)
        grid.setColumnWidth(c, widths[c]);

    bool ok = true;
    {
        // The first six columns fit a portrait page.
        for (int c = 6; c < 10; ++c)
            grid.setColumnHidden(c, true);
        // The portrait report is built while columns 6 to 9 are hidden. They are unhidden right
        // after the PDF is written, so the landscape report sees all ten.
        framework::TF_Listagem5 portrait([] { return logo(); });
        portrait.CriaRelatorio(&grid, framework::TF_Listagem5::Source::BandedTableView);
        // Both reports get the same title on QRLabel1, set after CriaRelatorio.
        portrait.QRLabel1->text = QStringLiteral("Listagem Lançamento de Extrato Bancário");
        const QString pdf = temp.filePath(QStringLiteral("portrait.pdf"));
        portrait.printToPdf(pdf);
        ok &= pageToPng(pdf, folder.filePath(QStringLiteral("TF_Listagem5_retrato.png")));
        for (int c = 6; c < 10; ++c)
            grid.setColumnHidden(c, false);
    }
    {
        // All ten: landscape, and the last column does not fit.
        framework::TF_Listagem5 landscape([] { return logo(); });
        // Unlike the portrait report, this one is built without a Source argument.
        landscape.CriaRelatorio(&grid);
        landscape.QRLabel1->text = QStringLiteral("Listagem Lançamento de Extrato Bancário");
        const QString pdf = temp.filePath(QStringLiteral("landscape.pdf"));
        landscape.printToPdf(pdf);
        ok &= pageToPng(pdf, folder.filePath(QStringLiteral("TF_Listagem5_paisagem.png")));

        // The zero-delay timer runs once exec's event loop starts. It saves the preview and closes
        // it, so exec returns.
        framework::TF_Preview preview;
        preview.resize(1100, 700);
        QTimer::singleShot(0, &preview, [&] {
            ok &= testsupport::saveScreenshot(&preview, folder.filePath(QStringLiteral("TF_Preview_listagem.png")));
            preview.close();
        });
        // The before-print step runs before the viewer is handed QuickRep and before exec shows
        // it.
        landscape.QuickRepBeforePrint();
        preview.ppViewer1->setReport(&landscape.QuickRep);
        preview.exec();
    }
    return ok ? 0 : 1;
}
