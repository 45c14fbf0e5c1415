#pragma once
// An ordered collection of shared slip records, numbered from 1 in the order
// they were added, each optionally reachable by a text key unique within
// the collection. Item and Add hand out the stored record itself.
// A position outside 1..Count, a key not present, or a key added twice
// raises Platform::ComError and changes nothing.

#include "ComError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace SaleTranLib {

namespace detail {
[[noreturn]] void RaiseBadIndex();
[[noreturn]] void RaiseDuplicateKey();
}

template <class T>
class SaleTranCollection {
public:
    using Record = std::shared_ptr<T>;

    // A new record holding values (empty values when none are given),
    // appended and keyed by sKey when it is not empty. Record::Key is never set.
    Record Add(const T& values = T{}, const QString& sKey = {})
    {
        if (!sKey.isEmpty() && m_keys.contains(sKey))
            detail::RaiseDuplicateKey();
        auto r = std::make_shared<T>(values);
        r->Key = T{}.Key;
        m_items.append(r);
        m_itemKeys.append(sKey);
        if (!sKey.isEmpty())
            m_keys.insert(sKey, r.get());
        return r;
    }

    Record Item(qsizetype position) const { return m_items.at(checked(position)); }
    Record Item(const QString& key) const { return m_items.at(indexOf(key)); }
    Record operator[](qsizetype position) const { return Item(position); }

    qint32 Count() const { return static_cast<qint32>(m_items.size()); }

    void Remove(qsizetype position)
    {
        const qsizetype i = checked(position);
        if (!m_itemKeys[i].isEmpty())
            m_keys.remove(m_itemKeys[i]);
        m_items.removeAt(i);
        m_itemKeys.removeAt(i);
    }
    void Remove(const QString& key) { Remove(indexOf(key) + 1); }

    // In position order.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    qsizetype checked(qsizetype position) const
    {
        if (position < 1 || position > m_items.size())
            detail::RaiseBadIndex();
        return position - 1;
    }
    qsizetype indexOf(const QString& key) const
    {
        const auto it = m_keys.constFind(key);
        if (it == m_keys.constEnd())
            detail::RaiseBadIndex();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == it.value())
                return i;
        detail::RaiseBadIndex();
    }

    QList<Record> m_items;
    QList<QString> m_itemKeys;
    QHash<QString, const T*> m_keys;
};

} // namespace SaleTranLib
