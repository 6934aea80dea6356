/*
 * Binds one dataset at a time and re-emits that dataset's signals as its own, so models and
 * controls connected to the source keep working when the dataset is swapped. Each swap is
 * announced as a full reset followed by dataSetChanged.
 */
#include "platform/data/DataSource.h"

namespace data {

DataSource::DataSource(DataSet *dataSet, QObject *parent) : QObject(parent)
{
    setDataSet(dataSet);
}

void DataSource::setDataSet(DataSet *dataSet)
{
    // Rebinding the same dataset emits nothing; a null argument to the constructor also stops
    // here, since dataSet_ starts null.
    if (dataSet_ == dataSet)
        return;
    // Only the forwarding connections kept in links_ are cut; other connections to the old dataset
    // stay as they are.
    for (const auto &link : std::as_const(links_))
        disconnect(link);
    links_.clear();
    // Emitted while dataSet_ still points at the old dataset, so listeners can let go of it before
    // the switch; binding null still sends the reset pair.
    emit aboutToReset();
    dataSet_ = dataSet;
    if (dataSet) {
        links_ << connect(dataSet, &DataSet::aboutToReset, this, &DataSource::aboutToReset)
               << connect(dataSet, &DataSet::reset, this, &DataSource::reset)
               << connect(dataSet, &DataSet::aboutToInsertRow, this, &DataSource::aboutToInsertRow)
               << connect(dataSet, &DataSet::rowInserted, this, &DataSource::rowInserted)
               << connect(dataSet, &DataSet::aboutToRemoveRow, this, &DataSource::aboutToRemoveRow)
               << connect(dataSet, &DataSet::rowRemoved, this, &DataSource::rowRemoved)
               << connect(dataSet, &DataSet::rowChanged, this, &DataSource::rowChanged)
               << connect(dataSet, &DataSet::currentChanged, this, &DataSource::currentChanged)
               << connect(dataSet, &DataSet::stateChanged, this, &DataSource::stateChanged);
    }
    emit reset();
    emit dataSetChanged();
}

} // namespace data
