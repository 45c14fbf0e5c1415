#include "StoreRows.h"

#include "StoreCollection.h"
#include "StoreValues.h"

namespace CustStoreLib::Rows {

int Count(const Table& table) { return static_cast<int>(table.size()); }

const Row& At(const Table& table, int i)
{
    if (i < 1 || i > table.size())
        RaiseInvalidArgument();
    return table.at(i - 1);
}

QVariant Value(const Row& row, const QString& column) { return row.Item(column); }

QString Text(const QVariant& v)
{
    if (IsNull(v))
        Val::RaiseInvalidUseOfNull();
    return v.toString();
}

} // namespace CustStoreLib::Rows
