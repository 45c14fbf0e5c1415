#pragma once
// Internal: how the history loaders read the keyed row collections that the
// customer reader hands over.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

#include "StoreRowTypes.h"

namespace CustStoreLib::Rows {

int Count(const Table& table);
// Row i (1-based) of a table.
const Row& At(const Table& table, int i);
// The value of a column: Null (an invalid or null QVariant) or trimmed
// text. A column the row does not hold raises error 5.
QVariant Value(const Row& row, const QString& column);

inline bool IsNull(const QVariant& v)
{
    if (!v.isValid())
        return true;
    // The rows' values are texts: their test without the general one.
    if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->isNull();
    return v.isNull();
}
// The text of a value; Null raises error 94 ("Null の使い方が不正です。"), as every
// conversion of Null to text does.
QString Text(const QVariant& v);
// The text, or the empty text for Null.
inline QString TextOrEmpty(const QVariant& v) { return IsNull(v) ? QString() : v.toString(); }

// The columns of a numbered family of a table ("CUBS_FREE_17_#" for
// CUBS_FREE_17_1, CUBS_FREE_17_2, ...) from the table catalogue, in the
// order of their numbers. Raises unless the table has exactly the size
// members the object keeps. The names come as Latin-1 texts: a loader
// keeps them for the program's life and reads its rows by them as it
// reads by literal names (each found where it was found the last time).
std::vector<QByteArray> Family(const char* table, const char* pattern, int size);

} // namespace CustStoreLib::Rows
