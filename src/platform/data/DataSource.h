#pragma once

#include "platform/data/DataSet.h"

#include <QObject>
#include <QPointer>

namespace data {

// What data-aware controls and item models bind to: a dataset that can be
// swapped without rebinding every control.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(DataSet *dataSet = nullptr, QObject *parent = nullptr);

    DataSet *dataSet() const { return dataSet_; }
    void setDataSet(DataSet *dataSet);

signals:
    void dataSetChanged(); // another dataset is bound
    void aboutToReset();
    void reset();
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    QPointer<DataSet> dataSet_;
    QList<QMetaObject::Connection> links_;
};

} // namespace data
