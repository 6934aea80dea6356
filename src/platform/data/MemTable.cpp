/*
 * An in-memory dataset: its fields are declared at construction, and opening reports those fields
 * with no rows.
 */
#include "platform/data/MemTable.h"

namespace data {

MemTable::MemTable(const QList<FieldDef> &fields, QObject *parent) : DataSet(parent)
{
    for (const FieldDef &def : fields)
        defineField(def);
}

void MemTable::openRows(QList<FieldDef> &fields, std::vector<Row> &)
{
    fields = fieldDefs();
}

} // namespace data
