/*
 * Keeps a list of items sorted by number. Lookups go by item number through at or by 1-based
 * position through byPos, and both raise an invalid argument error when nothing is there.
 * Positions shift with an add or remove, so they must not be kept across one.
 */
#include "CondDefC2.h"

#include "ComError.h"

namespace CondPickApp {

QString CondItemList::stKey(int no) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].no == no) return QString::number(i + 1);
    return {};
}

const CondItemList::Item& CondItemList::at(int no) const
{
    for (const Item& i : m_items)
        if (i.no == no) return i;
    throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText());
}

void CondItemList::pus_Add(int no, const QString& name, qint16 kind)
{
    auto it = m_items.begin();
    for (; it != m_items.end(); ++it) {
        if (it->no == no) return;
        // Stops at the first larger number and inserts before it: 30 added to 10, 20, 40 becomes
        // the third item.
        if (it->no > no) break;
    }
    m_items.insert(it, Item{qint16(no), name, kind});
}

void CondItemList::pus_Remove(int no)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it->no == no) {
            m_items.erase(it);
            return;
        }
}

const CondItemList::Item& CondDefC2::byPos(int pos) const
{
    if (pos < 1 || pos > int(m_items.size()))
        throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText());
    return m_items[size_t(pos - 1)];
}

} // namespace CondPickApp
