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

QString folded(const QString& key)
{
    // Every key and lookup uses the listed upper-case names; other spellings
    // are folded so that case is ignored.
    return key.isUpper() ? key : key.toUpper();
}

} // namespace

int KeyedRow::indexOf(const QString& key) const
{
    return m_index.value(folded(key), -1);
}

void KeyedRow::Add(const QString& key, const QVariant& value)
{
    if (indexOf(key) >= 0)
        throw Platform::ComError(457,
                                 QStringLiteral("This key is already associated with an element of this collection: %1").arg(key),
                                 QStringLiteral("CustLookup.KeyedRow"));
    m_index.insert(folded(key), static_cast<int>(m_keys.size()));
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
