// The functions that translated texts call on PostgreSQL.

#include "DialectInternal.h"

#include "Sjis.h"

namespace Ado::Dialect {

using namespace Internal;

QStringList PostgresSupport()
{
    QString from, to;
    KeyCharMaps(&from, &to);
    // Characters beyond ASCII that Shift-JIS writes in one byte (half-width
    // katakana and a few more), taken from the same table as Common::LenB.
    QString oneByte;
    for (char16_t c = 0x80; c < 0xD800; ++c)
        if (Common::SjisWidth(QChar(c)) == 1) oneByte += QChar(c);
    for (char32_t c = 0xE000; c <= 0xFFFF; ++c)
        if (Common::SjisWidth(QChar(char16_t(c))) == 1) oneByte += QChar(char16_t(c));
    // The characters that are, or that NFKC spells as, hiragana: the
    // letters and iteration marks, the digraph yori and the square hoka
    // (U+1F200). Not the voiced sound marks (U+3099 to U+309C), which join
    // the character before them and stay what they are.
    const QString kana = QStringLiteral("%1-%2%3-%4").arg(QChar(0x3041), QChar(0x3096), QChar(0x309D), QChar(0x309F)) +
                         QString::fromUcs4(U"\U0001F200", 1);
    for (const QChar c : from) Q_ASSERT((c >= QChar(0x3041) && c <= QChar(0x3096)) || (c >= QChar(0x309D) && c <= QChar(0x309F)));
    // The text in NFKC, normalised only when it is not already.
    const QString nfkc = QStringLiteral("CASE WHEN $1 IS NFKC NORMALIZED THEN $1 ELSE normalize($1, NFKC) END");
    return {
        // The collation key (see TextKey): NFKC folds widths and composes
        // half-width voiced kana; then a-z and hiragana are mapped; trailing
        // blanks go. Needs a UTF8 database.
        // An ASCII text (as many bytes as characters) is its own NFKC form:
        // its key is upper() under "C" alone (codes, numbers, phones).
        // A text already in NFKC (most full-width kana and kanji texts) is
        // not normalised again: asking is a third of the cost of doing.
        // translate() looks each character up along its whole list, the
        // most of the key's time; only a text that can hold hiragana after
        // NFKC (one holding a character of `kana`) takes it, and its list
        // holds the hiragana alone: every text gets its a-z from upper()
        // under "C", which maps a-z and nothing else (a list that held a-z
        // too made a name with hiragana cost a fifth more). A text in NFKC
        // gives translate() only its piece from the first hiragana to the
        // last character beyond ASCII: the kanji before it and the ASCII
        // after it (a goods name's number) would each be looked up along
        // the whole list for nothing, and were two thirds of the key of
        // "補聴器 耳かけ 12345". Such a text splits there in pieces that are
        // each in NFKC (no character joins a hiragana before it, and the
        // marks that join the one before are left in the middle piece).
        // The same key either way, so that the indexes made with the former
        // definitions stay right. Not STRICT, so that
        // the server can write the body into the statement (a Null gives
        // Null all the same); the blank that rtrim() takes off is written
        // with an empty piece of the text, so that the planner still sees
        // that the key of a Null is Null (and that a condition on the key
        // of an outer join's column refuses the join's missing rows).
        // The first arm never runs (no text has a negative length): it
        // tells the planner what a key costs to make, about as much as
        // reading a row, which the cost of the inlined body (a few cheap
        // operators) does not. Without it the planner makes the key of
        // every row a scan reads rather than take the key stored in an
        // index: the kana key of each of 125,000 customers of a kanji
        // prefix instead of combining the kana and the kanji indexes, a
        // sequential scan instead of a trigram index.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_key_cost(text) RETURNS text "
                       "LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE COST 50 AS "
                       "$f$ BEGIN RETURN $1; END $f$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_norm(text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
                       "$f$ SELECT rtrim(CASE WHEN octet_length($1) < 0 THEN shop_key_cost($1) "
                       "WHEN octet_length($1) = char_length($1) THEN upper($1 COLLATE \"C\") "
                       "WHEN ($1 COLLATE \"C\") ~ '[%3]' THEN CASE WHEN $1 IS NFKC NORMALIZED "
                       "THEN upper(substring($1 COLLATE \"C\" from '^[^%3]*')) "
                       "|| translate(upper(substring($1 COLLATE \"C\" from '[%3](?:.*[^ -~])?')), '%1', '%2') "
                       "|| upper(substring($1 COLLATE \"C\" from '[ -~]*$')) "
                       "ELSE translate(upper(normalize($1, NFKC) COLLATE \"C\"), '%1', '%2') END "
                       "ELSE upper(%4 COLLATE \"C\") END, "
                       "' ' || left($1, 0)) $f$")
            .arg(from, to, kana, nfkc),
        // Text as SQL Server converts it to a number: blanks around allowed,
        // empty text is 0, anything else fails.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_num(text) RETURNS numeric "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT CASE WHEN btrim($1) = '' THEN 0::numeric ELSE btrim($1)::numeric END $f$"),
        // A text's length in Shift-JIS bytes (Common::LenB): ASCII, the
        // yen sign, the overline and half-width katakana take one byte,
        // every other character two. Plain ASCII needs no pattern.
        // PL/pgSQL, since the length checks of every sized text column
        // call it: the server keeps its compiled form for the session,
        // where a SQL function would be parsed and planned again for every
        // statement that writes the table (a customer row: 140 of them).
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_lenb(s text) RETURNS integer "
                       "LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ BEGIN IF octet_length(s) = char_length(s) THEN RETURN char_length(s); END IF; "
                       "RETURN 2 * char_length(s) - char_length(regexp_replace(s, "
                       "'[^\\u0001-\\u007F\\u00A5\\u203E\\uFF61-\\uFF9F]', '', 'g')); END $f$"),
        // A text as CONVERT(VARCHAR(n), x) gives it: bytes = 1 counts
        // Shift-JIS bytes, else UTF-16 units as nvarchar does; a character
        // that would be split is left out; pad = 1 fills with blanks to n.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_fit(s text, n integer, bytes integer, pad integer) RETURNS text "
                       "LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $f$ "
                       "DECLARE used integer := 0; w integer; c integer; "
                       "BEGIN "
                       // UTF-8 never takes fewer bytes than either count.
                       "IF pad = 0 AND octet_length(s) <= n THEN RETURN s; END IF; "
                       "FOR k IN 1 .. length(s) LOOP "
                       "c := ascii(substr(s, k, 1)); "
                       "IF bytes = 1 THEN w := CASE WHEN c < 128 OR strpos('%1', substr(s, k, 1)) > 0 THEN 1 ELSE 2 END; "
                       "ELSE w := CASE WHEN c < 65536 THEN 1 ELSE 2 END; END IF; "
                       "IF used + w > n THEN s := substr(s, 1, k - 1); EXIT; END IF; "
                       "used := used + w; "
                       "END LOOP; "
                       "IF pad = 1 AND used < n THEN s := s || repeat(' ', n - used); END IF; "
                       "RETURN s; "
                       "END $f$")
            .arg(oneByte),
        // shop_min and shop_max: the smallest and largest text under the
        // shop collation; of spellings it takes as equal, the lowest in
        // binary order, as on SQLite.
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_min_step(a text, b text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT CASE WHEN shop_norm(b) COLLATE \"C\" < shop_norm(a) "
                       "OR (shop_norm(b) = shop_norm(a) AND b COLLATE \"C\" < a) THEN b ELSE a END $f$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION shop_max_step(a text, b text) RETURNS text "
                       "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
                       "$f$ SELECT CASE WHEN shop_norm(b) COLLATE \"C\" > shop_norm(a) "
                       "OR (shop_norm(b) = shop_norm(a) AND b COLLATE \"C\" < a) THEN b ELSE a END $f$"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE shop_min(text) (SFUNC = shop_min_step, STYPE = text)"),
        QStringLiteral("CREATE OR REPLACE AGGREGATE shop_max(text) (SFUNC = shop_max_step, STYPE = text)"),
    };
}

} // namespace Ado::Dialect
