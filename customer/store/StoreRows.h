#pragma once
// Internal: how the history loaders read the keyed row collections that the
// customer reader hands over.

#include <QString>
#include <QVariant>

#include "StoreRowTypes.h"

namespace CustStoreLib::Rows {

int Count(const Table& table);
// Row i (1-based) of a table.
const Row& At(const Table& table, int i);
// The value of a column: Null (an invalid or null QVariant) or trimmed
// text. A column the row does not hold raises error 5.
QVariant Value(const Row& row, const QString& column);

inline bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }
// The text of a value; Null raises "Invalid use of Null" (94), as the old
// conversions did.
QString Text(const QVariant& v);
// The text, or the empty text for Null.
inline QString TextOrEmpty(const QVariant& v) { return IsNull(v) ? QString() : v.toString(); }

} // namespace CustStoreLib::Rows
