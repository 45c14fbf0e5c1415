/*
 * Keeps a row's values beside an index of column names that many rows can share. A key's position
 * in the index is also its position in the value list, so both must grow together. Add copies the
 * index first when others hold it, and a lookup that finds nothing raises.
 */
#include "KeyedRow.h"

#include "ComError.h"

namespace CustLookupLib {

namespace {

[[noreturn]] void notHeld()
{
    throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText(),
                             QStringLiteral("CustLookup.KeyedRow"));
}

[[noreturn]] void heldAlready()
{
    throw Platform::ComError(457, Platform::DuplicateKeyText(), QStringLiteral("CustLookup.KeyedRow"));
}

QString folded(const QString& key)
{
    // Every key and lookup uses the listed upper-case names; other spellings
    // are folded so that case is ignored.
    return key.isUpper() ? key : key.toUpper();
}

const QStringList& noKeys()
{
    static const QStringList none;
    return none;
}

} // namespace

KeyedRow::Names::Names(const QStringList& keys)
{
    auto* index = new Index;
    // Owned before it is filled, so a duplicate key that raises in the loop does not leak the
    // index.
    d.reset(index);
    index->keys = keys;
    index->positions.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString key = folded(keys.at(i));
        if (index->positions.contains(key))
            heldAlready();
        index->positions.insert(key, static_cast<int>(i));
    }
}

KeyedRow::KeyedRow(const Names& names, QList<QVariant> values)
    : m_index(names.d), m_values(std::move(values))
{
    // Names made by default have no index, so such a row drops all its values.
    const qsizetype n = m_index ? m_index->keys.size() : 0;
    m_values.resize(n);
}

const QStringList& KeyedRow::Keys() const
{
    return m_index ? m_index->keys : noKeys();
}

int KeyedRow::indexOf(const QString& key) const
{
    if (!m_index)
        return -1;
    // The listed spelling first: it needs no folding.
    const auto& positions = m_index->positions;
    auto it = positions.constFind(key);
    if (it == positions.cend())
        it = positions.constFind(folded(key));
    return it == positions.cend() ? -1 : *it;
}

void KeyedRow::Add(const QString& key, const QVariant& value)
{
    if (indexOf(key) >= 0)
        heldAlready();
    Index* index;
    // A count of 1 means that this row alone holds the index and may change it in place. A Names
    // object counts as a holder too.
    if (!m_index) {
        index = new Index;
    } else if (m_index->ref.loadRelaxed() == 1) {
        index = const_cast<Index*>(m_index.data());
    } else {
        index = new Index(*m_index);   // shared with other rows: their keys stay as they are
    }
    m_index.reset(index);
    // The size before the append is the new key's position, so this line must come before the
    // next.
    index->positions.insert(folded(key), static_cast<int>(index->keys.size()));
    index->keys.append(key);
    m_values.append(value);
}

QVariant KeyedRow::Item(const QString& key) const
{
    const int i = indexOf(key);
    if (i < 0)
        notHeld();
    return m_values.at(i);
}

QVariant KeyedRow::Item(int position) const
{
    // Positions start at 1: with three values, 1 to 3 are valid, and 0 and 4 raise.
    if (position < 1 || position > m_values.size())
        notHeld();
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
    if (position < 1 || position > Keys().size())
        notHeld();
    return Keys().at(position - 1);
}

} // namespace CustLookupLib
