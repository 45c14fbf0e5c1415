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
    const bool textColumn = a.column && a.type == T::Text;
    const auto plain = [&] {
        if (!textColumn) return match;
        const QString said = m_syntax.likeOnColumn(a, match.sql);
        return said == match.sql ? match : make(said, T::Unknown, true);
    };
    if (!no.isEmpty() || esc || !textColumn || b.lit != Expr::Str) return plain();
    const QString prefix = LikePrefixKey(b.value());
    if (prefix.isEmpty()) return plain();
    const bool exact = TextKey(b.value()) == prefix + u'%';
    return make(m_syntax.prefixRange(a, quote(prefix), quote(KeyAbove(prefix)), match.sql, exact), T::Unknown, true);
}

} // namespace Ado::Dialect::Internal
