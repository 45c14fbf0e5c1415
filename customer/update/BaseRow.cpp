/*
 * Holds one CBASE row as two parallel lists, one for text and one for customer keys, both
 * addressed by a column's position in Columns::CBASE(). Each read or write goes through indexOf,
 * which throws a ComError when the column is unknown or belongs to the other list.
 */
#include "CustUpdateData.h"

#include "Columns.h"
#include "ComError.h"
#include "TableCatalogue.h"

namespace CustUpdateLib {

namespace {

[[noreturn]] void refuseColumn(const QString& what)
{
    throw Platform::ComError(Platform::errInvalidArgument, what, QStringLiteral("CustUpdate.BaseRow"));
}

// The catalogue declares the customer's keys as bigint: the unique key and
// the family key (the representative's unique key).
bool isKeyColumn(qsizetype index)
{
    // Built once, in the order of Columns::CBASE(), so a position found there is valid here too.
    static const QList<bool> keys = [] {
        QList<bool> list;
        const ShopSchema::TableDef& table = ShopSchema::Table(QStringLiteral("CBASE"));
        for (const QString& column : Columns::CBASE())
            list << (table.Find(column)->type == QLatin1String("bigint"));
        return list;
    }();
    return keys.at(index);
}

} // namespace

BaseRow::BaseRow()
    : m_values(Columns::CBASE().size()), m_keys(Columns::CBASE().size())
{
}

qsizetype BaseRow::indexOf(const QString& column, bool key) const
{
    const qsizetype i = Columns::CBASE().indexOf(column);
    // The match is case-sensitive, and a miss gives -1, which must not reach the list lookups.
    if (i < 0)
        refuseColumn(QStringLiteral("The customer writer writes no CBASE column \"%1\"").arg(column));
    // Text offered for a bigint column (true against false) is refused before anything is stored.
    if (isKeyColumn(i) != key)
        refuseColumn(key ? QStringLiteral("CBASE.%1 is not a customer's key").arg(column)
                   : QStringLiteral("CBASE.%1 is a customer's key").arg(column));
    return i;
}

void BaseRow::Set(const QString& column, const QString& value)
{
    m_values[indexOf(column, false)] = value;
}

void BaseRow::Set(const QString& column, Common::CustomerKey key)
{
    m_keys[indexOf(column, true)] = key;
}

QString BaseRow::Value(const QString& column) const
{
    return m_values.at(indexOf(column, false));
}

Common::CustomerKey BaseRow::Key(const QString& column) const
{
    return m_keys.at(indexOf(column, true));
}

} // namespace CustUpdateLib
