#pragma once
// One database row handed to callers as its column values under their
// column names, in select-list order. A value is either Null (an invalid
// QVariant) or text with its blanks trimmed; never a number or a date.
// A table is the rows of one read in query order.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace CustLookupLib {

class KeyedRow {
public:
    int Count() const { return static_cast<int>(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    // Appends a value under key. A key already present raises
    // Platform::ComError 457 ("This key is already associated with an
    // element of this collection"), as the old collection did.
    void Add(const QString& key, const QVariant& value);

    // Lookup by column name (upper case as listed; case is ignored) or by
    // 1-based position. A key that is not held or a position out of range
    // raises Platform::ComError 5.
    QVariant Item(const QString& key) const;
    QVariant Item(int position) const;
    QVariant operator[](const QString& key) const { return Item(key); }

    bool Contains(const QString& key) const { return indexOf(key) >= 0; }
    // True when the column is NULL in the row (raises like Item for an
    // unknown key).
    bool IsNull(const QString& key) const;
    // The value as text; Null gives "" (raises like Item for an unknown key).
    QString Text(const QString& key) const;

    // Column name at a 1-based position.
    QString Key(int position) const;
    const QStringList& Keys() const { return m_keys; }
    const QList<QVariant>& Values() const { return m_values; }

private:
    int indexOf(const QString& key) const;

    QStringList m_keys;
    QList<QVariant> m_values;
    // Position of each key, under its upper-case form: a base row has 146
    // columns, and every Add checks for the key first.
    QHash<QString, int> m_index;
};

using KeyedTable = QList<KeyedRow>;

} // namespace CustLookupLib
