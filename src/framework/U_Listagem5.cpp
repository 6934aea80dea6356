/*
 * Turns a grid into a listing report: each column of the grid's view, taken in visual order,
 * becomes a bold header label and a data text. Both are placed left to right from its pixel width.
 * The dataset is found under any proxy models. A column that does not fit turns a portrait page to
 * landscape, and if it is still too wide, the column is dropped.
 */
#include "framework/U_Listagem5.h"

#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"

#include <QAbstractProxyModel>
#include <QBitArray>
#include <QDataStream>
#include <QHash>
#include <QHeaderView>
#include <QTableView>

namespace framework {

namespace {

constexpr double kColumnGapPixels = 10;

// The dataset model under any proxies, and how a view column maps to it.
const data::DataSetModel *dataSetModelOf(const QAbstractItemModel *model, QList<const QAbstractProxyModel *> &proxies)
{
    // The list holds the innermost proxy first, since each proxy met is prepended while walking
    // toward the source.
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model)) {
        proxies.prepend(proxy);
        model = proxy->sourceModel();
    }
    return qobject_cast<const data::DataSetModel *>(model);
}

// The walk runs from the last entry, the view's own model, down to the dataset model. When row 0
// cannot be mapped, as in an empty model, the column reached so far is returned.
int sourceColumn(const QList<const QAbstractProxyModel *> &outerFirst, int column)
{
    // Columns map the same on every row; the first row stands for all (a
    // header-only mapping would need rows anyway).
    for (auto it = outerFirst.crbegin(); it != outerFirst.crend(); ++it) {
        const QAbstractProxyModel *proxy = *it;
        const QModelIndex mapped = proxy->mapToSource(proxy->index(0, column));
        if (!mapped.isValid())
            return column;
        column = mapped.column();
    }
    return column;
}

// The width a hidden column had in the grid: sectionSize() is 0 while it is
// hidden, and the header keeps the width only in its saved state (a format
// Qt keeps readable across versions, whose leading fields never move).
int hiddenSectionSize(const QHeaderView *header, int logical)
{
    // The leading fields are read in the saved state's order up to the map of hidden sizes; on a
    // stream error, or with no entry for the column, the default section size is used.
    QDataStream in(header->saveState());
    in.setVersion(QDataStream::Qt_5_0);
    int marker = 0, version = 0, orientation = 0, sortOrder = 0, sortSection = 0;
    bool sortShown = false;
    QList<int> visualIndices, logicalIndices;
    QBitArray hidden;
    QHash<int, int> hiddenSizes;
    in >> marker >> version >> orientation >> sortOrder >> sortSection >> sortShown >> visualIndices >>
        logicalIndices >> hidden >> hiddenSizes;
    if (in.status() != QDataStream::Ok || !hiddenSizes.contains(logical))
        return header->defaultSectionSize();
    return hiddenSizes.value(logical);
}

bool rightAligned(data::FieldType type, TF_Listagem5::Source source)
{
    // Integer and Float columns are always right-aligned, String and DateTime ones unless the
    // source is Grid, and every other type is left-aligned.
    switch (type) {
    case data::FieldType::Integer:
    case data::FieldType::Float:
        return true;
    case data::FieldType::String:
    case data::FieldType::DateTime:
        return source != TF_Listagem5::Source::Grid;
    default:
        return false;
    }
}

} // namespace

TF_Listagem5::TF_Listagem5(LogoProvider logo) : TF_Relatorio_Default5(std::move(logo))
{
    // The two shapes are hidden, and a line across the whole body width is added at the top of
    // QRBand4 and recorded in bandWide_. The column header band and detail band get heights 6 and
    // 5.
    QRShape2->visible = false;
    ShapeRodape->visible = false;
    const double width = QuickRep.page.bodyWidthMm();
    report::Element &topLine = QRBand4->addLine({0, 0, width, 1}, report::LineSide::Top);
    topLine.name = QStringLiteral("QRBand4Frame");
    bandWide_.push_back(&topLine);

    ColumnHeaderBand1 = &QuickRep.addBand(report::BandKind::ColumnHeader, 6, QStringLiteral("ColumnHeaderBand1"));
    DetailBand1 = &QuickRep.addBand(report::BandKind::Detail, 5, QStringLiteral("DetailBand1"));
}

void TF_Listagem5::CriaRelatorio(QTableView *grid, Source source)
{
    if (!grid)
        return;
    QList<const QAbstractProxyModel *> proxies;
    const data::DataSetModel *model = dataSetModelOf(grid->model(), proxies);
    const data::DataSet *records = model ? model->dataSet() : nullptr;
    if (!records)
        return;
    QuickRep.setDataSet(records);

    const QHeaderView *header = grid->horizontalHeader();
    const QAbstractItemModel *shown = grid->model();
    const double gap = pixelsToMm(kColumnGapPixels);
    // Visual order keeps the columns in the order the user arranged them on screen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const bool hidden = grid->isColumnHidden(column);
        // Only the BandedTableView source skips hidden columns; the others print them at the width
        // they had before being hidden.
        if (hidden && source == Source::BandedTableView)
            continue;
        const int fieldIndex = model->fieldIndexOfColumn(sourceColumn(proxies, column));
        if (fieldIndex < 0 || fieldIndex >= records->fieldCount())
            continue; // the dataset is closed: nothing to print in it
        const data::Field &field = records->field(fieldIndex);

        const int pixels = hidden ? hiddenSectionSize(header, column) : header->sectionSize(column);
        const double width = pixelsToMm(pixels);
        const double edge = ColumnHeaderBand1->rightmostEdgeMm();
        // The first column starts at 0, and each next one starts one 10-pixel gap, converted to
        // mm, after the header band's rightmost edge.
        const double left = edge > 0 ? edge + gap : 0;

        report::Element &label = ColumnHeaderBand1->addLabel(
            {left, 0.5, width, 5}, shown->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        label.setBold();
        report::Element &text = DetailBand1->addDataText({left, 0, width, 5}, records, field.name());
        const Qt::Alignment align =
            (rightAligned(field.type(), source) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        label.setAlignment(align);
        text.setAlignment(align);

        // A column running past the body width switches a portrait page to landscape once, and the
        // check is then repeated against the new body width.
        if (text.rectMm.right() > QuickRep.page.bodyWidthMm() &&
            QuickRep.page.orientation == report::Orientation::Portrait)
            toLandscape();
        // Removing the pair gives the header band its previous right edge back, so a later,
        // narrower column can still fit.
        if (text.rectMm.right() > QuickRep.page.bodyWidthMm()) {
            // The last elements of their bands: no other reference moves.
            DetailBand1->removeElement(&text);
            ColumnHeaderBand1->removeElement(&label);
        }
    }
}

} // namespace framework
