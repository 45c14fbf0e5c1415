#pragma once
// A light look at the shape of a SQL Server statement text: what kind of
// statement it is and, for a SELECT, whether it reads one table. Enough to
// know when the schema changes and to find the table an updatable recordset
// writes to; not a parser (the translator is).

#include <QString>
#include <QStringList>

namespace Ado::Dialect {
struct SchemaInfo;
}

namespace Ado::Internal {

struct StatementShape {
    QString firstWord;            // upper case: SELECT, INSERT, CREATE, ...
    bool changesSchema = false;   // CREATE / ALTER / DROP / SELECT INTO
    // SELECT only:
    bool singleTable = false;     // FROM names one table, no join, no derived table
    QString table;                // its name (last part, no brackets)
    QString qualifier;            // database/owner part before the name, if any
    QString alias;                // alias given in FROM, if any
    bool hasOrderBy = false;
    bool hasGroupBy = false;
    bool hasAggregate = false;    // COUNT/SUM/MIN/MAX/AVG in the select list
    bool hasDistinct = false;
    bool hasUnion = false;
    bool hasInto = false;
    // The WHERE clause fixes every column of the table's primary key, each
    // compared with = to a literal in a condition joined to the others by
    // AND alone: the statement reads one row of its one table at most (set
    // only when the tables were given).
    bool readsOneKey = false;
    // A select whose rows are rows of its one table (what an updatable
    // recordset needs).
    bool readsTableRows() const
    {
        return singleTable && !hasGroupBy && !hasAggregate && !hasDistinct && !hasUnion && !hasInto;
    }
};

// With schema, readsOneKey tells whether the WHERE clause fixes every
// column of the table's primary key.
StatementShape analyseStatement(const QString& sql, const Dialect::SchemaInfo* schema = nullptr);

// True when the statement may change the tables (analyseStatement() tells
// for certain); false for certain otherwise. Looks at the first word only,
// and at the whole text only for a SELECT that names INTO somewhere.
bool mayChangeSchema(const QString& sql);

// Replaces each '?' outside quotes and comments with the next value text.
QString substitutePlaceholders(const QString& sql, const QStringList& values);

} // namespace Ado::Internal
