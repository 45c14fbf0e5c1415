/*
 * Turns the parsed table files of ShopSchema into a catalogue of typed columns and keys, and
 * answers lookups and column lists from it. The first call that needs the catalogue builds it once
 * from Tables(), and it stays unchanged for the process, so references handed out remain valid.
 * Lookups by table name go through a hash of upper-case names. Numbered families are worked out on
 * first request and kept under a mutex, while a ColumnList reshapes its own copy of a table's
 * names. Unknown tables, columns or patterns raise ComError through refuse().
 */
#include "TableCatalogue.h"

#include "ComError.h"
#include "ShopSchema.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace ShopSchema {
namespace {

[[noreturn]] void refuse(const QString& what)
{
    throw Platform::ComError(Platform::errInvalidArgument, what, QStringLiteral("ShopSchema"));
}

// "varchar(6) NOT NULL", "numeric(13,2)", "datetime"
Column columnOf(const ColumnDef& def)
{
    static const QRegularExpression type(QStringLiteral(R"(^\s*([A-Za-z]+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?)"));
    static const QRegularExpression notNull(QStringLiteral(R"(\bNOT\s+NULL\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression primary(QStringLiteral(R"(\bPRIMARY\s+KEY\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    Column c;
    c.name = def.name;
    const auto m = type.match(def.definition);
    if (m.hasMatch()) {
        c.type = m.captured(1).toLower();
        // Covers char, varchar and nvarchar, whose number is a length; in other types it is a
        // precision, with the scale 0 when absent.
        const bool text = c.type.endsWith(QLatin1String("char"));
        if (text)
            c.length = m.captured(2).toInt();
        else if (!m.captured(2).isEmpty()) {
            c.precision = m.captured(2).toInt();
            c.scale = m.captured(3).toInt();
        }
    }
    c.key = primary.match(def.definition).hasMatch();
    c.notNull = c.key || notNull.match(def.definition).hasMatch();
    return c;
}

// The columns of "PRIMARY KEY (a, b)" among the items of a CREATE TABLE.
QStringList keyOf(const QString& createTable)
{
    // Matches only a key with a column list; a bare PRIMARY KEY on a column is picked up by
    // columnOf() instead.
    static const QRegularExpression key(QStringLiteral(R"(\bPRIMARY\s+KEY\s*\(([^)]*)\))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const auto m = key.match(createTable);
    if (m.hasMatch())
        for (QString c : m.captured(1).split(QLatin1Char(',')))
            out << c.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
    return out;
}

QList<TableDef> build()
{
    QList<TableDef> out;
    for (const ScriptFile& f : Tables()) {
        if (f.columns.isEmpty())
            continue;
        TableDef t;
        t.name = f.object.toUpper();
        for (const ColumnDef& def : f.columns)
            t.columns << columnOf(def);
        // Taken first because the constraint's order is the key order, which may differ from table
        // order.
        for (const QString& k : keyOf(f.statements.value(0))) {
            const Column* c = t.Find(k);
            if (!c)
                refuse(QStringLiteral("%1: the key names no column %2").arg(f.fileName, k));
            // Stores the spelling of the column's declaration, since the contains() checks below
            // respect case.
            t.key << c->name;
        }
        // Adds keys declared on the column itself, unless the constraint already named them.
        for (const Column& c : std::as_const(t.columns))
            if (c.key && !t.key.contains(c.name))
                t.key << c.name;
        // Carries the constraint's key back to the columns; a key column is not null even where
        // its declaration leaves that out.
        for (Column& c : t.columns) {
            if (t.key.contains(c.name))
                c.key = c.notNull = true;
            t.names << c.name;
        }
        out << std::move(t);
    }
    return out;
}

// Table name (upper case) to its place in Catalogue().
const QHash<QString, qsizetype>& places()
{
    static const QHash<QString, qsizetype> map = [] {
        QHash<QString, qsizetype> m;
        const QList<TableDef>& all = Catalogue();
        for (qsizetype i = 0; i < all.size(); ++i)
            m.insert(all.at(i).name, i);
        return m;
    }();
    return map;
}

} // namespace

const Column* TableDef::Find(const QString& column) const
{
    for (const Column& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<TableDef>& Catalogue()
{
    // If build() raises, the static stays unset and the next call builds again.
    static const QList<TableDef> tables = build();
    return tables;
}

const TableDef& Table(const QString& name)
{
    const auto it = places().constFind(name.toUpper());
    if (it == places().cend())
        refuse(QStringLiteral("The schema has no table %1").arg(name));
    return Catalogue().at(*it);
}

const QStringList& Columns(const QString& table)
{
    return Table(table).names;
}

namespace {

// The lists worked out so far: the catalogue never changes, and a save asks
// for the same lists every time.
struct NumberedLists {
    QMutex guard;
    QHash<QString, QStringList> lists;
};

NumberedLists& numberedLists()
{
    static NumberedLists known;
    return known;
}

QStringList numbered(const QString& table, const QString& pattern)
{
    const qsizetype hash = pattern.indexOf(QLatin1Char('#'));
    if (hash < 0)
        refuse(QStringLiteral("\"%1\" has no \"#\" for the number").arg(pattern));
    // "CUBS_BUY#_FLG" becomes ^CUBS_BUY(\d+)_FLG$. The anchors and the digits-only group keep
    // CUBS_FREE_17_1 out of "CUBS_FREE_#".
    const QRegularExpression member(
        QStringLiteral("^%1(\\d+)%2$")
            .arg(QRegularExpression::escape(pattern.left(hash)), QRegularExpression::escape(pattern.mid(hash + 1))),
        QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<int, QString>> found;
    for (const QString& c : Columns(table)) {
        const auto m = member.match(c);
        if (m.hasMatch())
            found.append({m.captured(1).toInt(), c});
    }
    if (found.isEmpty())
        refuse(QStringLiteral("%1 has no column %2").arg(table, pattern));
    // Compares numbers, not text, so 2 comes before 10 wherever the columns stand in the table.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& f : std::as_const(found))
        out << f.second;
    return out;
}

} // namespace

QStringList Numbered(const QString& table, const QString& pattern)
{
    const QString key = table.toUpper() + QLatin1Char('\n') + pattern;
    NumberedLists& known = numberedLists();
    {
        // Held only for the lookup. Two threads may both work out the same list, and the later
        // insert replaces it with an equal one.
        const QMutexLocker hold(&known.guard);
        const auto it = known.lists.constFind(key);
        if (it != known.lists.cend())
            return *it;
    }
    const QStringList out = numbered(table, pattern);
    const QMutexLocker hold(&known.guard);
    known.lists.insert(key, out);
    return out;
}

ColumnList::ColumnList(const QString& table)
    : m_table(Table(table).name), m_names(Table(table).names)
{
}

qsizetype ColumnList::indexOf(const QString& column) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    refuse(QStringLiteral("The column list of %1 has no column %2").arg(m_table, column));
}

ColumnList& ColumnList::Through(const QString& last)
{
    m_names = m_names.mid(0, indexOf(last) + 1);
    return *this;
}

ColumnList& ColumnList::Without(const QStringList& columns)
{
    // Each position is sought in the list as already shortened, so a column named twice raises.
    for (const QString& c : columns)
        m_names.removeAt(indexOf(c));
    return *this;
}

ColumnList& ColumnList::MoveBefore(const QStringList& columns, const QString& before)
{
    QStringList moved;
    for (const QString& c : columns) {
        if (c.compare(before, Qt::CaseInsensitive) == 0)
            refuse(QStringLiteral("%1 cannot move before itself").arg(c));
        moved << m_names.takeAt(indexOf(c));
    }
    // Sought after the removals, which shift positions: from A,B,C,D, moving {D,B} before C leaves
    // A,C, finds C at 1 and gives A,D,B,C.
    const qsizetype at = indexOf(before);
    for (qsizetype i = 0; i < moved.size(); ++i)
        m_names.insert(at + i, moved.at(i));
    return *this;
}

} // namespace ShopSchema
