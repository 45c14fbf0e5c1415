#pragma once
// A light look at the shape of a SQL Server statement text: what kind of
// statement it is and, for a SELECT, whether it reads one table. Enough to
// put key order on plain selects and to find the table an updatable
// recordset writes to; not a parser.

#include <QString>
#include <QStringList>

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
    qsizetype end = 0;            // where the statement text ends (before a trailing ';')
};

StatementShape analyseStatement(const QString& sql);

// The statement with " ORDER BY <key>" added when it is a plain one-table
// select of a keyed table without an order of its own (so that "the first
// row" is the same row on every engine); otherwise the statement unchanged.
QString withKeyOrder(const QString& sql, const StatementShape& shape, const QStringList& key);

// Replaces each '?' outside quotes and comments with the next value text.
QString substitutePlaceholders(const QString& sql, const QStringList& values);

} // namespace Ado::Internal
