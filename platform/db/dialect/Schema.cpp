// Look-ups in what the connection knows of the database.

#include "Dialect.h"

namespace Ado::Dialect {

// Finds tables under their lower-cased names and columns by a comparison that ignores case; a
// table that is not found adds to misses.
const Table* SchemaInfo::find(const QString& table) const
{
    const auto it = tables.constFind(table.toLower());
    if (it == tables.constEnd()) {
        ++misses;
        return nullptr;
    }
    // The pointer leads into tables itself and lasts only as long as that entry.
    return &it.value();
}

const Column* SchemaInfo::column(const QString& table, const QString& column) const
{
    const Table* t = find(table);
    if (!t) return nullptr;
    for (const Column& c : t->columns)
        if (c.name.size() == column.size() && c.name.compare(column, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

} // namespace Ado::Dialect
