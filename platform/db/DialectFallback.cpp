// Stand-in for the translator while it is not part of the build: statement
// texts go to the engine unchanged.

#include "Dialect.h"

namespace Ado::Dialect {

const Table* SchemaInfo::find(const QString& table) const
{
    const auto it = tables.constFind(table.toLower());
    return it == tables.cend() ? nullptr : &*it;
}

const Column* SchemaInfo::column(const QString& table, const QString& column) const
{
    const Table* t = find(table);
    if (!t)
        return nullptr;
    for (const Column& c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QString Translate(const QString& sql, Engine, const SchemaInfo&)
{
    return sql;
}

void PrepareSqlite(sqlite3*) {}

QStringList PostgresSupport()
{
    return {};
}

} // namespace Ado::Dialect
