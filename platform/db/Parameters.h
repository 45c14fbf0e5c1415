#pragma once
// Literals of an engine text lifted into bound parameters, so that texts
// that differ only in their values share one prepared statement (one parse
// and one plan) on the engine.
//
// Only literals whose value cannot change what the statement means or how
// the engine plans it are lifted: values compared, assigned, inserted or
// listed in a WHERE, ON, SET or VALUES part, and arguments of functions
// there. Literals stay in the text where the engine needs a constant or
// matches expressions by their text: the select list, GROUP BY, HAVING,
// ORDER BY, LIMIT and OFFSET, type names (varchar(10), numeric(13,4),
// timestamp '...'), LIKE and SIMILAR TO patterns, and all of a statement
// that is not a SELECT, INSERT, UPDATE or DELETE.

#include "Ado.h"
#include "Dialect.h"

#include <QString>
#include <QVector>

namespace Ado::Internal {

using BoundValue = Dialect::BoundValue;

// What a backend runs: an engine text and the values of its placeholders
// ('?' on SQLite, $n on PostgreSQL), none when nothing was lifted.
struct EngineStatement {
    QString text;
    QVector<BoundValue> values;
    QString written;       // with values: the text as it was, literals in place
    // A read of one row at most, by its table's whole primary key: the
    // engine may hand its result over whole rather than row by row.
    bool readsOneKey = false;
};

// The text with its liftable literals replaced by placeholders; the text
// unchanged, with no values, when it holds nothing to lift or anything the
// lifting does not know for certain (several statements, placeholders
// already, prefixed or dollar-quoted literals).
EngineStatement liftLiterals(const QString& engineText, Engine engine);

// The text with its values in place of its placeholders, as literals: the
// text as written when the statement came lifted without it.
QString writtenText(const EngineStatement& statement, Engine engine);

} // namespace Ado::Internal
