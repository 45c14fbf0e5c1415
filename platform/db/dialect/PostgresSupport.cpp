// The functions that translated texts call on PostgreSQL.

#include "DialectInternal.h"

namespace Ado::Dialect {

using namespace Internal;

QStringList PostgresSupport()
{
    QString from, to;
    KeyCharMaps(&from, &to);
    return {
        // The collation key (see TextKey): NFKC folds widths and composes
        // half-width voiced kana; then a-z and hiragana are mapped; trailing
        // blanks go. Needs a UTF8 database.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_norm(text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT rtrim(translate(normalize($1, NFKC), '%1', '%2'), ' ') $f$")
            .arg(from, to),
        // Text as SQL Server converts it to a number: blanks around allowed,
        // empty text is 0, anything else fails.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_num(text) RETURNS numeric "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT CASE WHEN btrim($1) = '' THEN 0::numeric ELSE btrim($1)::numeric END $f$"),
    };
}

} // namespace Ado::Dialect
