#pragma once
// One database row handed to callers as its column values under their
// column names, in select-list order. A value is either Null (an invalid
// QVariant) or text with its blanks trimmed; never a number or a date.
// A table is the rows of one read in query order.

#include <QHash>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace CustLookupLib {

class KeyedRow {
    struct Index;

public:
    // The keys of a row with their lookup, made once and shared by every
    // row built on them (the rows of one read): a base row has 146 columns.
    class Names {
    public:
        Names() = default;
        // Raises like Add when a key comes twice.
        explicit Names(const QStringList& keys);

    private:
        friend class KeyedRow;
        QExplicitlySharedDataPointer<const Index> d;
    };

    KeyedRow() = default;
    // A row of the given keys holding values, one per key and in their
    // order (missing values are Null, extra ones are dropped).
    KeyedRow(const Names& names, QList<QVariant> values);

    int Count() const { return static_cast<int>(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Appends a value under key. A key already present raises
    // Platform::ComError 457 (Platform::DuplicateKeyText()), as every keyed
    // collection does.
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
    const QStringList& Keys() const;
    const QList<QVariant>& Values() const { return m_values; }

private:
    struct Index : QSharedData {
        QStringList keys;
        // Position of each key, under its upper-case form.
        QHash<QString, int> positions;
    };

    int indexOf(const QString& key) const;

    // Shared with the other rows of the read; Add copies it first when it
    // is shared.
    QExplicitlySharedDataPointer<const Index> m_index;
    QList<QVariant> m_values;
};

using KeyedTable = QList<KeyedRow>;

} // namespace CustLookupLib
