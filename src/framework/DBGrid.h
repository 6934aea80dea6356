#pragma once

#include <QTableView>

namespace data {
class DataSet;
class DataSetModel;
} // namespace data

namespace framework {

// The classic row-and-column data grid: a table view over a dataset model
// with a current cell whose column is the "selected column". The Enter rule
// treats this class and its subclasses, and no other view, as a data grid.
// Over a data::DataSetModel the grid's current row is the dataset's current
// row, both ways.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    // Header role under which a model gives a column's field name; when the
    // model has none, the header text is taken.
    static constexpr int FieldNameRole = Qt::UserRole + 100;

    explicit DBGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The dataset model shown, or null for another model.
    data::DataSetModel *dataSetModel() const;
    // The dataset behind the grid's data source, or null.
    data::DataSet *dataSet() const;

    // Column of the current cell (a model column), or -1 without a current cell.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // Moves the current cell to the next visible column of the same row,
    // from the last one back to the first.
    void selectNextColumn();

    // The field shown in a column: the dataset's field name over a dataset
    // model, else the model's FieldNameRole header or the header text.
    QString fieldName(int column) const;

    // The column a title click ordered the list by, shown as the title's
    // sort indicator (ascending, as the ordering is); -1 shows none.
    void showOrderColumn(int column);

signals:
    // A click on a column title (a model column).
    void titleClick(int column);

private:
    void followDataSet();
    void currentRowMoved(int row);

    int lastColumn_ = 0;
    // Field names as the open dataset reported them (PostgreSQL: lower
    // case), kept for a title click while the dataset is closed.
    QStringList reportedNames_;
    QList<QMetaObject::Connection> links_;
};

} // namespace framework
