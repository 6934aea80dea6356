/*
 * Keeps a table view's current cell and a dataset's current row in step, in both directions, and
 * answers column questions: the selected column, the field shown in a column, and the title's sort
 * indicator. setModel drops the connections made for the previous model. It then watches the
 * selection model for the user's moves and, over a DataSetModel, the data source's current row
 * plus the model's reset, insert and remove signals. Each of those dataset signals calls
 * followDataSet. The user's row moves go through currentRowMoved, which asks the dataset to move
 * and puts the cell back when the dataset refuses. lastColumn_ carries the column across row
 * moves, and reportedNames_ caches field names while the dataset is open.
 */
#include "framework/DBGrid.h"

#include "platform/data/DataSetModel.h"
#include "platform/widgets/ErrorHook.h"

#include <QHeaderView>

namespace framework {

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    // Rows get a fixed height of the font's line height plus 8 pixels; the Fixed mode keeps the
    // user from resizing them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(40);
    // sectionClicked passes the logical section, so titleClick reports a model column even after
    // the user reorders the columns.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClick);
}

void DBGrid::setModel(QAbstractItemModel *model)
{
    // Links to the previous model and selection model are cut first, so signals from a model that
    // is no longer shown cannot move this grid.
    for (const auto &link : std::as_const(links_))
        disconnect(link);
    links_.clear();
    QTableView::setModel(model);
    // A null model leaves the grid with no links at all.
    if (!model)
        return;

    links_ << connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
                      [this](const QModelIndex &current, const QModelIndex &previous) {
                          // lastColumn_ changes only for a valid cell, so clearing the current
                          // index keeps the remembered column. Only a row change, including a
                          // change from no cell (row -1), is passed on; a move within the row is
                          // not.
                          if (current.isValid())
                              lastColumn_ = current.column();
                          if (current.row() != previous.row())
                              currentRowMoved(current.row());
                      });
    // Only a DataSetModel gets the dataset-to-grid direction; any other model is shown without row
    // following.
    if (auto *dsModel = dataSetModel()) {
        links_ << connect(dsModel->source(), &data::DataSource::currentChanged, this, [this](int) { followDataSet(); });
        links_ << connect(dsModel, &QAbstractItemModel::modelReset, this, &DBGrid::followDataSet);
        links_ << connect(dsModel, &QAbstractItemModel::rowsInserted, this, &DBGrid::followDataSet);
        links_ << connect(dsModel, &QAbstractItemModel::rowsRemoved, this, &DBGrid::followDataSet);
        // Run once right away, so a dataset that is already positioned puts the current cell on
        // its row.
        followDataSet();
    }
}

data::DataSetModel *DBGrid::dataSetModel() const
{
    return qobject_cast<data::DataSetModel *>(model());
}

data::DataSet *DBGrid::dataSet() const
{
    const data::DataSetModel *dsModel = dataSetModel();
    return dsModel ? dsModel->dataSet() : nullptr;
}

// The dataset moved (or was reopened): the current cell follows, keeping its column.
void DBGrid::followDataSet()
{
    const data::DataSet *ds = dataSet();
    if (ds && ds->isActive()) {
        // Names are refreshed only while the dataset is active, so after a close they still hold
        // what the last open dataset reported.
        reportedNames_.clear();
        for (int column = 0; column < model()->columnCount(); ++column)
            reportedNames_ << fieldName(column);
    }
    // A dataset row outside the model's rows, such as -1 on an empty dataset, leaves the cell
    // where it is.
    if (!ds || !ds->isActive() || ds->row() < 0 || ds->row() >= model()->rowCount())
        return;
    // The row already matches, so the column the user chose stays.
    if (currentIndex().row() == ds->row())
        return;
    // Clamps the remembered column into the model's columns. With lastColumn_ 7 and 5 columns the
    // result is 4; with no columns, qMax gives 0.
    const int column = qBound(0, lastColumn_, qMax(0, model()->columnCount() - 1));
    // This emits currentChanged, which reaches currentRowMoved; that call returns at once because
    // the dataset is already on this row, so the two directions do not loop.
    setCurrentIndex(model()->index(ds->row(), column));
}

// The user moved the current cell to another row: the dataset follows; when
// it refuses (a post or a hook failed) the cell goes back to the dataset's row.
void DBGrid::currentRowMoved(int row)
{
    data::DataSet *ds = dataSet();
    // A negative row (the cell was cleared) is ignored, and so is a dataset already on the row;
    // the second case is what ends the round trip started by followDataSet.
    if (!ds || !ds->isActive() || row < 0 || ds->row() == row)
        return;
    widgets::guarded([&] { ds->setRow(row); });
    // The dataset stayed elsewhere, so the cell is moved back to the dataset's row.
    if (ds->row() != row)
        followDataSet();
}

int DBGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DBGrid::setSelectedIndex(int column)
{
    const QModelIndex current = currentIndex();
    // Nothing happens with no model, no current cell, or a column outside the model's range; the
    // row is kept.
    if (!model() || !current.isValid() || column < 0 || column >= model()->columnCount())
        return;
    setCurrentIndex(model()->index(current.row(), column));
}

void DBGrid::selectNextColumn()
{
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid())
        return;
    const QHeaderView *header = horizontalHeader();
    const int count = header->count();
    // The walk goes in visual order, so moved columns are visited as they are shown. The modulo
    // wraps around. With 4 columns and the cell at visual 3, the steps visit visual 0, 1, 2 and
    // finally 3 itself, so when every other column is hidden the cell stays put.
    const int visual = header->visualIndex(current.column());
    for (int step = 1; step <= count; ++step) {
        const int logical = header->logicalIndex((visual + step) % count);
        if (!isColumnHidden(logical)) {
            setCurrentIndex(model()->index(current.row(), logical));
            return;
        }
    }
}

QString DBGrid::fieldName(int column) const
{
    if (!model())
        return {};
    // Over a dataset model, the names are tried in this order: the open dataset's field, then the
    // names cached by followDataSet (the dataset is closed), then the column's configured field.
    if (const data::DataSetModel *dsModel = dataSetModel()) {
        const int field = dsModel->fieldIndexOfColumn(column);
        if (field >= 0 && dsModel->dataSet())
            return dsModel->dataSet()->field(field).name();
        if (column >= 0 && column < reportedNames_.size())
            return reportedNames_.at(column);
        if (column >= 0 && column < dsModel->columns().size())
            return dsModel->columns().at(column).field;
    }
    // Any other model, or a column the dataset model could not name, falls back to the
    // FieldNameRole header and then to the header text.
    const QVariant name = model()->headerData(column, Qt::Horizontal, FieldNameRole);
    if (name.isValid())
        return name.toString();
    return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DBGrid::showOrderColumn(int column)
{
    // For -1 the indicator is hidden but still set; the order shown is always ascending.
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
}

} // namespace framework
