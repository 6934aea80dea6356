/*
 * Presents the dataset behind a DataSource as a flat Qt table. It keeps a list that maps each
 * column to a field index, rebuilt on every reset and column change, and turns the source's row
 * signals into Qt insert, remove and change notifications. Columns come from setColumns or, when
 * none are set, from the dataset's visible fields. A column whose field is absent maps to -1 and
 * shows empty. Reads go through that list, edits go through the dataset's current row and edit
 * state, and an edit that throws is passed to onError.
 */
#include "platform/data/DataSetModel.h"

namespace data {

DataSetModel::DataSetModel(DataSource *source, QObject *parent) : QAbstractTableModel(parent), source_(source)
{
    // resetting_ stops a second aboutToReset, arriving before the matching reset, from calling
    // beginResetModel twice, since Qt needs each begin paired with one endResetModel.
    connect(source, &DataSource::aboutToReset, this, [this] {
        if (!resetting_) {
            resetting_ = true;
            beginResetModel();
        }
    });
    // A reset that arrives without an aboutToReset still opens the reset here, so begin and end
    // stay paired; the field map is rebuilt inside the reset so views never mix columns from the
    // old dataset with rows of the new one.
    connect(source, &DataSource::reset, this, [this] {
        if (!resetting_)
            beginResetModel();
        rebuildFieldMap();
        resetting_ = false;
        endResetModel();
    });
    connect(source, &DataSource::aboutToInsertRow, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(source, &DataSource::rowInserted, this, [this](int) { endInsertRows(); });
    connect(source, &DataSource::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(source, &DataSource::rowRemoved, this, [this](int) { endRemoveRows(); });
    // With zero columns, index(row, -1) would be invalid, so no change is signalled.
    connect(source, &DataSource::rowChanged, this, [this](int row) {
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // With an inactive dataset and no declared columns this leaves the model with zero columns.
    rebuildFieldMap();
}

void DataSetModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    columns_ = columns;
    rebuildFieldMap();
    endResetModel();
}

// An inactive or fieldless dataset keeps the declared columns, each mapped to -1, so headers still
// show; with none declared the table has no columns. An active dataset with no declared columns
// gives one column per visible field in field order, so visible fields 0, 2 and 3 give the map [0,
// 2, 3]. Otherwise each declared column is looked up by name.
void DataSetModel::rebuildFieldMap()
{
    fieldOfColumn_.clear();
    const DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || ds->fieldCount() == 0) {
        if (columns_.isEmpty())
            return;
        fieldOfColumn_ = QList<int>(columns_.size(), -1);
        return;
    }
    if (columns_.isEmpty()) {
        for (int i = 0; i < ds->fieldCount(); ++i)
            if (ds->field(i).isVisible())
                fieldOfColumn_.append(i);
        return;
    }
    for (const Column &c : std::as_const(columns_)) {
        const Field *f = ds->findField(c.field);
        fieldOfColumn_.append(f ? f->index() : -1);
    }
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    // A column past the end of the map reads as unmapped, -1.
    return fieldOfColumn_.value(column, -1);
}

// Names compare case-insensitively. A mapped column matches on its dataset field's name, an
// unmapped one on the name it was declared with, and the first matching column wins.
int DataSetModel::columnOfField(const QString &fieldName) const
{
    const DataSet *ds = dataSet();
    for (int c = 0; c < fieldOfColumn_.size(); ++c) {
        const int f = fieldOfColumn_[c];
        if (f >= 0 && ds && ds->field(f).name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
        if (f < 0 && c < columns_.size() && columns_[c].field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    const DataSet *ds = dataSet();
    // Child indexes and an inactive dataset both give zero rows.
    return parent.isValid() || !ds || !ds->isActive() ? 0 : ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fieldOfColumn_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const DataSet *ds = dataSet();
    if (!index.isValid() || !ds || !ds->isActive())
        return {};
    // The hook is asked for every role and cell, unmapped columns included, before any default
    // applies.
    if (cellRole) {
        const QVariant custom = cellRole(index.row(), index.column(), role);
        if (custom.isValid())
            return custom;
    }
    const int f = fieldIndexOfColumn(index.column());
    if (f < 0)
        return {};
    const Field &field = ds->field(f);
    switch (role) {
    case Qt::DisplayRole:
        return field.format(ds->valueAt(index.row(), f));
    case Qt::EditRole:
        return ds->valueAt(index.row(), f);
    case Qt::TextAlignmentRole: {
        // columns_.value returns an empty Column past the declared list, so undeclared columns
        // fall through to the type rule: Float and Integer right, everything else left.
        const Qt::Alignment declared = columns_.value(index.column()).alignment;
        if (declared)
            return QVariant::fromValue(declared);
        if (field.type() == FieldType::Float || field.type() == FieldType::Integer)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Rows are numbered from 1.
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Header text falls back from the declared title to the field's display label, and then to the
    // declared field name when the field is missing.
    if (section < columns_.size() && !columns_[section].title.isEmpty())
        return columns_[section].title;
    const DataSet *ds = dataSet();
    const int f = fieldIndexOfColumn(section);
    if (ds && f >= 0)
        return ds->field(f).displayLabel();
    return section < columns_.size() ? columns_[section].field : QString();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const DataSet *ds = dataSet();
    const int f = fieldIndexOfColumn(index.column());
    // A cell is editable only when the model is writable, the column is mapped and the field
    // itself is not read-only.
    if (!readOnly_ && ds && f >= 0 && !ds->field(f).isReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataSet *ds = dataSet();
    const int f = fieldIndexOfColumn(index.column());
    if (role != Qt::EditRole || !ds || f < 0 || readOnly_)
        return false;
    // The dataset is moved to the cell's row and put in edit state before the value is set; an
    // exception from any of these steps becomes a false return and, when set, an onError call.
    try {
        if (index.row() != ds->row())
            ds->setRow(index.row());
        if (!ds->isEditing())
            ds->edit();
        ds->field(f).setValue(value);
        return true;
    } catch (...) {
        if (onError)
            onError(std::current_exception());
        return false;
    }
}

} // namespace data
