// LIKE under the shop collation, and the prefix range that lets an index
// serve LIKE 'prefix%'.

#include "Translator.h"

namespace Ado::Dialect::Internal {

// LIKE 'prefix%' on a text column also bounds the column to the range
// of keys that start with the prefix's key, a superset of the matches
// that an index on the column (its key, on PostgreSQL) can serve.
Expr Translator::like(const Expr& a, const Expr& b, const Expr* esc, const QString& no) const
{
    const Expr match = make(m_syntax.likeMatch(a, b, esc, no, *this), T::Unknown);
    if (!no.isEmpty() || esc || !a.column || a.type != T::Text || b.lit != Expr::Str) return match;
    const QString prefix = LikePrefixKey(b.value());
    if (prefix.isEmpty()) return match;
    return make(m_syntax.prefixRange(a, quote(prefix), quote(KeyAbove(prefix)), match.sql), T::Unknown, true);
}

} // namespace Ado::Dialect::Internal
