#include "KeyedRow.h"

#include "ComError.h"

namespace CustLookupLib {

namespace {

[[noreturn]] void notHeld(const QString& what)
{
    throw Platform::ComError(Platform::errInvalidArgument,
                             QStringLiteral("Invalid procedure call or argument: %1").arg(what),
                             QStringLiteral("CustLookup.KeyedRow"));
}

} // namespace

int KeyedRow::indexOf(const QString& key) const
{
    // Exact match first: every key and lookup uses the listed upper-case names.
    const int exact = static_cast<int>(m_keys.indexOf(key));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void KeyedRow::Add(const QString& key, const QVariant& value)
{
    if (indexOf(key) >= 0)
        throw Platform::ComError(457,
                                 QStringLiteral("This key is already associated with an element of this collection: %1").arg(key),
                                 QStringLiteral("CustLookup.KeyedRow"));
    m_keys.append(key);
    m_values.append(value);
}

QVariant KeyedRow::Item(const QString& key) const
{
    const int i = indexOf(key);
    if (i < 0)
        notHeld(key);
    return m_values.at(i);
}

QVariant KeyedRow::Item(int position) const
{
    if (position < 1 || position > m_values.size())
        notHeld(QString::number(position));
    return m_values.at(position - 1);
}

bool KeyedRow::IsNull(const QString& key) const
{
    return !Item(key).isValid();
}

QString KeyedRow::Text(const QString& key) const
{
    const QVariant v = Item(key);
    return v.isValid() ? v.toString() : QString();
}

QString KeyedRow::Key(int position) const
{
    if (position < 1 || position > m_keys.size())
        notHeld(QString::number(position));
    return m_keys.at(position - 1);
}

} // namespace CustLookupLib
