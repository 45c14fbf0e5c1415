#pragma once
// The ordered collection behind every history and line list of the
// customer: 1-based positions in insertion order, optional unique keys
// compared without regard to letter case, and shared item references (an
// item taken out of the collection lives on while a caller holds it).

#include "ComError.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace CustStoreLib {

// Errors the collections raise, with the system's error numbers.
enum : long {
    errSubscript = 9,          // Platform::SubscriptText()
    errDuplicateKey = 457,     // Platform::DuplicateKeyText()
};

[[noreturn]] void RaiseInvalidArgument();
[[noreturn]] void RaiseSubscript();
[[noreturn]] void RaiseDuplicateKey();

template <class T>
class StoreCollection {
public:
    using Ptr = std::shared_ptr<T>;

private:
    struct Entry {
        Ptr item;
        QString key;
    };

public:

    int Count() const { return static_cast<int>(m_entries.size()); }

    // The item at a 1-based position; outside 1..Count raises error 5.
    Ptr Item(int position) const { return m_entries.at(indexOf(position)).item; }
    // The item under a key (letter case ignored); a missing key raises error 5.
    Ptr Item(const QString& key) const { return m_entries.at(indexOf(key)).item; }
    Ptr Item(const char* key) const { return Item(QString::fromUtf8(key)); }
    // A position or a key: text is taken as a key, anything else as a position.
    Ptr Item(const QVariant& positionOrKey) const
    {
        if (positionOrKey.typeId() == QMetaType::QString)
            return Item(positionOrKey.toString());
        bool ok = false;
        const int position = positionOrKey.toInt(&ok);
        if (!ok)
            RaiseInvalidArgument();
        return Item(position);
    }

    void Remove(int position) { m_entries.removeAt(indexOf(position)); }
    void Remove(const QString& key) { m_entries.removeAt(indexOf(key)); }
    void Remove(const char* key) { Remove(QString::fromUtf8(key)); }

    // Appends at the end, under key when it is not empty. A key already
    // held raises error 457 and stores nothing.
    void Append(Ptr item, const QString& key = {})
    {
        if (!key.isEmpty()) {
            for (const Entry& e : m_entries)
                if (!e.key.isEmpty() && e.key.compare(key, Qt::CaseInsensitive) == 0)
                    RaiseDuplicateKey();
        }
        m_entries.append(Entry{std::move(item), key});
    }

    void Clear() { m_entries.clear(); }

    // The items in position order (the enumeration of For Each).
    QList<Ptr> NewEnum() const
    {
        QList<Ptr> items;
        items.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            items.append(e.item);
        return items;
    }

    class const_iterator {
    public:
        using Inner = typename QList<Entry>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        const Ptr& operator*() const { return m_it->item; }
        const_iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator& o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator& o) const { return m_it == o.m_it; }
    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    qsizetype indexOf(int position) const
    {
        if (position < 1 || position > Count())
            RaiseInvalidArgument();
        return position - 1;
    }
    qsizetype indexOf(const QString& key) const
    {
        if (!key.isEmpty()) {
            for (qsizetype i = 0; i < m_entries.size(); ++i)
                if (!m_entries[i].key.isEmpty() && m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
                    return i;
        }
        RaiseInvalidArgument();
    }

    QList<Entry> m_entries;
};

} // namespace CustStoreLib
