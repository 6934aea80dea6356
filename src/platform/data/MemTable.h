#pragma once

#include "platform/data/DataSet.h"

namespace data {

// A dataset that lives only in memory: declared fields, rows added by
// insert/append and kept until closed. Windows use it as a client-side table
// (criteria rows, selection marks).
class MemTable : public DataSet
{
    Q_OBJECT

public:
    explicit MemTable(QObject *parent = nullptr) : DataSet(parent) {}
    MemTable(const QList<FieldDef> &fields, QObject *parent = nullptr);

private:
    void openRows(QList<FieldDef> &fields, std::vector<Row> &rows) override;
};

} // namespace data
