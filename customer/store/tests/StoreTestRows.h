#pragma once
// Keyed rows for the loader tests, built as the reader builds them: text
// values, Null as an invalid QVariant.

#include "KeyedRow.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace StoreTest {

using Cell = std::pair<const char*, QVariant>;

inline CustLookupLib::KeyedRow Row(std::initializer_list<Cell> cells)
{
    CustLookupLib::KeyedRow row;
    for (const Cell& c : cells)
        row.Add(QString::fromLatin1(c.first), c.second);
    return row;
}

// A row with every listed column Null except those given, keyed by the
// list itself as the reader keys its rows (given one of the reader's own
// lists, the loaders find its columns by their places in that list).
inline CustLookupLib::KeyedRow RowOf(const QStringList& columns, std::initializer_list<Cell> given)
{
    QList<QVariant> values;
    for (const QString& column : columns) {
        QVariant value;
        for (const Cell& c : given)
            if (column == QLatin1String(c.first))
                value = c.second;
        values.append(value);
    }
    return CustLookupLib::KeyedRow(CustLookupLib::KeyedRow::Names(columns), values);
}

} // namespace StoreTest
