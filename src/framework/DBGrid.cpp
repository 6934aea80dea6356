#include "framework/DBGrid.h"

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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setMinimumSectionSize(40);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClick);
}

int DBGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DBGrid::setSelectedIndex(int column)
{
    const QModelIndex current = currentIndex();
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
    const QVariant name = model()->headerData(column, Qt::Horizontal, FieldNameRole);
    if (name.isValid())
        return name.toString();
    return model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

} // namespace framework
