#pragma once

#include "platform/data/DataSet.h"

#include <QObject>
#include <QStringList>

namespace framework {

// The update object of a cached dataset (`UPD_MainTable`): the insert,
// modify and delete statements that write its changes back. ":FIELD" is a
// field's new value, ":OLD_FIELD" its value as read. Setting a statement
// takes effect on the dataset at once.
class UpdateSqlObject : public QObject
{
    Q_OBJECT

public:
    explicit UpdateSqlObject(data::DataSet *dataSet, QObject *parent = nullptr) : QObject(parent), dataSet_(dataSet) {}

    const QStringList &insertSql() const { return dataSet_->updateSql().insertSql; }
    const QStringList &modifySql() const { return dataSet_->updateSql().modifySql; }
    const QStringList &deleteSql() const { return dataSet_->updateSql().deleteSql; }

    void setInsertSql(const QStringList &lines) { change(&data::UpdateSql::insertSql, lines); }
    void setModifySql(const QStringList &lines) { change(&data::UpdateSql::modifySql, lines); }
    void setDeleteSql(const QStringList &lines) { change(&data::UpdateSql::deleteSql, lines); }
    void setStatements(const data::UpdateSql &statements) { dataSet_->setUpdateSql(statements); }

private:
    void change(QStringList data::UpdateSql::*which, const QStringList &lines)
    {
        data::UpdateSql statements = dataSet_->updateSql();
        statements.*which = lines;
        dataSet_->setUpdateSql(statements);
    }

    data::DataSet *dataSet_;
};

} // namespace framework
