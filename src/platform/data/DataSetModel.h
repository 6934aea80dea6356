#pragma once

#include "platform/data/DataSource.h"

#include <QAbstractTableModel>
#include <exception>
#include <functional>

namespace data {

// A Qt table model over the dataset of a data source: one row per record,
// one column per listed field. Editing a cell moves the dataset to that row,
// puts it in edit state and sets the field.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Column
    {
        QString field;
        QString title; // empty: the field's display label
        Qt::Alignment alignment = {};
    };

    explicit DataSetModel(DataSource *source, QObject *parent = nullptr);

    DataSource *source() const { return source_; }
    DataSet *dataSet() const { return source_ ? source_->dataSet() : nullptr; }

    // No columns set: every visible field of the dataset.
    void setColumns(const QList<Column> &columns);
    const QList<Column> &columns() const { return columns_; }
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString &fieldName) const;

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    // Extra roles per cell (colours, fonts): return an invalid QVariant to
    // keep the default.
    std::function<QVariant(int row, int column, int role)> cellRole;
    // Where an edit that fails goes (the module's error window).
    std::function<void(std::exception_ptr)> onError;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    void rebuildFieldMap();

    DataSource *source_;
    QList<Column> columns_;
    QList<int> fieldOfColumn_;
    bool readOnly_ = false;
    bool resetting_ = false;
};

} // namespace data
