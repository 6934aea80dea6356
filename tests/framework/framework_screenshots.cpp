// Writes a picture of each base window into the folder given as argument:
//   QT_QPA_PLATFORM=offscreen framework_screenshots docs/screenshots
#include "framework/C_Consult_Form5.h"
#include "framework/C_Filter5.h"
#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/DBGrid.h"
#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <cstdio>

using namespace framework;

namespace {

// Builds a text-only model of seven bank statement lines under five column titles for the grids in
// the pictures.
QStandardItemModel *statementModel(QObject *parent)
{
    const QStringList titles{"Data", "Histórico", "Documento", "Espécie", "Valor"};
    struct Line
    {
        const char *date, *history, *document, *species, *amount;
    };
    const Line lines[] = {
        {"02/01/2024", "TARIFA BANCARIA", "000123", "D", "12,90"},
        {"02/01/2024", "TED RECEBIDA", "884512", "C", "15.300,00"},
        {"03/01/2024", "PAGAMENTO FORNECEDOR", "000124", "D", "4.812,35"},
        {"04/01/2024", "DEPOSITO EM CHEQUE", "553201", "C", "1.250,00"},
        {"05/01/2024", "APLICACAO AUTOMATICA", "000000", "D", "10.000,00"},
        {"08/01/2024", "RESGATE APLICACAO", "000000", "C", "2.500,00"},
        {"09/01/2024", "IOF", "000125", "D", "3,12"},
    };
    // Starts with no rows; each line below becomes one appended row.
    auto *model = new QStandardItemModel(0, static_cast<int>(titles.size()), parent);
    model->setHorizontalHeaderLabels(titles);
    for (const Line &l : lines) {
        QList<QStandardItem *> row;
        for (const char *cell : {l.date, l.history, l.document, l.species, l.amount})
            row << new QStandardItem(QString::fromUtf8(cell));
        // The last cell, Valor, is right aligned and cell 3, Espécie, centred.
        row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row[3]->setTextAlignment(Qt::AlignCenter);
        model->appendRow(row);
    }
    return model;
}

// The grid owns its model as parent; only the first four columns get fixed widths, so Valor keeps
// the default width.
DBGrid *addGrid(QWidget *area)
{
    auto *grid = new DBGrid(area);
    grid->setModel(statementModel(grid));
    grid->setColumnWidth(0, 95);
    grid->setColumnWidth(1, 230);
    grid->setColumnWidth(2, 95);
    grid->setColumnWidth(3, 70);
    // Row 1, column 1 makes the pictures show a current cell on the second line's history.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    return grid;
}

bool save(QWidget *window, const QDir &folder, const QString &name)
{
    return testsupport::saveScreenshot(window, folder.filePath(name));
}

} // namespace

// Builds each base window in turn, fills its client area, sizes it and saves its picture; the exit
// code is 1 if any picture could not be saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);
    bool ok = true;

    TF_Global_Form5 global;
    {
        auto *layout = new QVBoxLayout(global.clientArea());
        layout->setContentsMargins(12, 12, 12, 12);
        layout->addWidget(new QLabel(QStringLiteral("Área do formulário"), global.clientArea()));
        layout->addStretch();
        global.resize(520, 200);
    }
    // `ok &=` goes on after a failed save so the remaining pictures are still written.
    ok &= save(&global, folder, QStringLiteral("TF_Global_Form5.png"));

    TF_Single_Form5 single;
    {
        single.setWindowTitle(QStringLiteral("Extrato Importado"));
        auto *layout = new QVBoxLayout(single.clientArea());
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(addGrid(single.clientArea()));
        auto *memo = new QPlainTextEdit(single.clientArea());
        memo->setPlainText(QStringLiteral("Linha 3: histórico sem correspondência no banco 237."));
        memo->setMaximumHeight(60);
        layout->addWidget(memo);
        single.resize(680, 360);
    }
    ok &= save(&single, folder, QStringLiteral("TF_Single_Form5.png"));

    TF_Consult_Form5 consult;
    {
        consult.setWindowTitle(QStringLiteral("Consulta de Movimentos"));
        auto *layout = new QVBoxLayout(consult.clientArea());
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(addGrid(consult.clientArea()));
        // The print button is disabled so the picture shows that state.
        consult.b_imprime->setEnabled(false);
        consult.resize(680, 340);
    }
    ok &= save(&consult, folder, QStringLiteral("TF_Consult_Form5.png"));

    TFilter5 filter;
    {
        filter.setWindowTitle(QStringLiteral("Importar Extrato"));
        auto *form = new QFormLayout(filter.clientArea());
        form->setContentsMargins(12, 12, 12, 12);
        auto *from = new QDateEdit(QDate(2024, 1, 1), filter.clientArea());
        from->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        from->setCalendarPopup(true);
        auto *to = new QDateEdit(QDate(2024, 1, 31), filter.clientArea());
        to->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        to->setCalendarPopup(true);
        // `layout` here is the combo box of the form's Layout row, not a layout.
        auto *layout = new QComboBox(filter.clientArea());
        layout->addItems({QStringLiteral("Padrão Febraban"), QStringLiteral("OFX"), QStringLiteral("TXT")});
        auto *page = new TNumEdit(filter.clientArea());
        page->setDecimals(2);
        // With two decimals the field shows the value 15300 with two places after the separator.
        page->setValue(15300);
        form->addRow(QStringLiteral("Data &inicial:"), from);
        form->addRow(QStringLiteral("Data &final:"), to);
        form->addRow(QStringLiteral("&Layout:"), layout);
        // The ampersands mark each label's keyboard shortcut letter.
        form->addRow(QStringLiteral("&Valor:"), page);
        filter.resize(380, 230);
    }
    ok &= save(&filter, folder, QStringLiteral("TFilter5.png"));

    // 0 only when every picture was saved.
    return ok ? 0 : 1;
}
