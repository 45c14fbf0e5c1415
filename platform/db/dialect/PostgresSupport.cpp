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
        // A text's length in Shift-JIS bytes (Common::LenB): ASCII, the
        // yen sign, the overline and half-width katakana take one byte,
        // every other character two. Plain ASCII needs no pattern.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_lenb(text) RETURNS integer "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT CASE WHEN octet_length($1) = char_length($1) THEN char_length($1) "
                       "ELSE 2 * char_length($1) - char_length(regexp_replace($1, "
                       "'[^\\u0001-\\u007F\\u00A5\\u203E\\uFF61-\\uFF9F]', '', 'g')) END $f$"),
    };
}

} // namespace Ado::Dialect
