#pragma once
// The value helper of the customer searches (the matching-customer list,
// the roster call-up and the list program): a typed text entering a LIKE
// condition is taken literally. Its %, _ and [ are written as
// one-character classes, so they match themselves; the pattern adds only
// the wildcards of the condition; the typed renderer doubles the quotes.

#include "SqlValue.h"

#include <QString>

namespace CustSearchRecords {

// Typed text made a literal part of a LIKE pattern (the renderer's rule).
using Ado::Sql::LikeLiteral;

// Where the typed text may stand in the column's value.
enum class LikeMatch {
    Prefix,   // at its start: text%
    Contains, // anywhere: %text%
};

// The rendered pattern of typed text for a LIKE condition.
QString LikeValue(const QString& typed, LikeMatch match);

} // namespace CustSearchRecords
