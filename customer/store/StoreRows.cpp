/*
 * Checked access to keyed rows for the history loaders: a bad row number, a Null text or a column
 * family of unexpected size raises instead of yielding a default.
 */
#include "StoreRows.h"

#include "StoreCollection.h"
#include "StoreValues.h"
#include "TableCatalogue.h"

namespace CustStoreLib::Rows {

int Count(const Table& table) { return static_cast<int>(table.size()); }

const Row& At(const Table& table, int i)
{
    // Position 1 is element 0 of the table; an empty table raises for every i.
    if (i < 1 || i > table.size())
        RaiseInvalidArgument();
    return table.at(i - 1);
}

QVariant Value(const Row& row, const QString& column) { return row.Item(column); }

QString Text(const QVariant& v)
{
    // Tested first because toString would turn Null into an empty text.
    if (IsNull(v))
        Val::RaiseInvalidUseOfNull();
    return v.toString();
}

std::vector<QByteArray> Family(const char* table, const char* pattern, int size)
{
    const QStringList columns = ShopSchema::Numbered(QString::fromLatin1(table), QString::fromLatin1(pattern));
    if (columns.size() != size)
        throw Platform::ComError(Platform::errInvalidArgument,
                                 QStringLiteral("%1 has %2 columns %3, the customer keeps %4")
                                     .arg(QLatin1String(table))
                                     .arg(columns.size())
                                     .arg(QLatin1String(pattern))
                                     .arg(size),
                                 QStringLiteral("CustStoreLib"));
    // RowReader remembers columns by the address of these bytes, without comparing names again, so
    // the list must stay alive and unchanged while rows are read by it.
    std::vector<QByteArray> names;
    for (const QString& column : columns)
        names.push_back(column.toLatin1());
    return names;
}

} // namespace CustStoreLib::Rows
