#pragma once

#include <QTableView>

namespace framework {

// The classic row-and-column data grid: a table view over a dataset model
// with a current cell whose column is the "selected column". The Enter rule
// treats this class and its subclasses, and no other view, as a data grid.
class DBGrid : public QTableView
{
    Q_OBJECT

public:
    // Header role under which a model gives a column's field name; when the
    // model has none, the header text is taken.
    static constexpr int FieldNameRole = Qt::UserRole + 100;

    explicit DBGrid(QWidget *parent = nullptr);

    // Column of the current cell (a model column), or -1 without a current cell.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // Moves the current cell to the next visible column of the same row,
    // from the last one back to the first.
    void selectNextColumn();

    QString fieldName(int column) const;

signals:
    // A click on a column title (a model column).
    void titleClick(int column);
};

} // namespace framework
