/*
 * Reads the rough shape of a SQL statement from its text, without a full grammar. The tokenizer
 * cuts the text into tokens that carry offsets and parenthesis depth; the SELECT analysis walks
 * those at depth zero, notes the table, the clauses and the range of the WHERE, then compares that
 * range with the table's key in the schema. A cheaper test answers only whether a text might
 * change the schema, and another entry point replaces question marks by given texts. Tokens refer
 * to the text by offset, so they must be used with the same string they were cut from.
 */
#include "StatementShape.h"

#include "Dialect.h"

#include <QList>

#include <algorithm>

namespace Ado::Internal {
namespace {

enum class Tok { Word, Number, String, Ident, Punct };

// The range is half open: end is one past the last character. Punctuation also uses upper, for its
// single character, while numbers and strings leave it empty and are known by kind and range
// alone.
struct Token {
    Tok kind;
    qsizetype start;
    qsizetype end;
    int depth;        // parenthesis depth at the token
    QString upper;    // words: upper case; quoted identifiers: their name
};

// With @ and # allowed, variables and temporary tables such as @id or #tmp come out as one word. A
// $ may continue a word but not start one.
bool identifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#');
}

bool identifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

// Splits SQL Server text into tokens, skipping blanks and comments. A number
// glued to a keyword ("2ORDER") gives two tokens, as SQL Server reads it.
QList<Token> tokenize(const QString& s, int maxTokens = -1)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    int depth = 0;
    // A negative maxTokens means no limit. With 1, the scan stops after the first real token,
    // however long the text is.
    while (i < n && (maxTokens < 0 || out.size() < maxTokens)) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed takes the rest of the text, so the loop still
            // ends.
            i = close < 0 ? n : close + 2;
            continue;
        }
        const qsizetype start = i;
        // The N prefix has to be tested before words are, or N'abc' would give the word N followed
        // by a string.
        if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n
                                       && s.at(i + 1) == QLatin1Char('\''))) {
            i += c == QLatin1Char('\'') ? 1 : 2;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    // A doubled quote is a quote inside the text, not its end: 'it''s' stays one
                    // token of seven characters.
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Tok::String, start, i, depth, {}});
            continue;
        }
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            qsizetype j = s.indexOf(close, i + 1);
            // Without a closing mark the token runs to the end of the text, so i still moves
            // forward.
            if (j < 0)
                j = n - 1;
            out.append({Tok::Ident, start, j + 1, depth, s.mid(i + 1, j - i - 1)});
            i = j + 1;
            continue;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            while (i < n && (s.at(i).isDigit() || s.at(i) == QLatin1Char('.')))
                ++i;
            out.append({Tok::Number, start, i, depth, {}});
            continue;
        }
        if (identifierStart(c)) {
            while (i < n && identifierPart(s.at(i)))
                ++i;
            out.append({Tok::Word, start, i, depth, s.mid(start, i - start).toUpper()});
            continue;
        }
        // The depth goes up before an opening parenthesis is stored and down after a closing one,
        // so both carry the depth of their content. In COUNT(x) the word has depth 0 and the other
        // three tokens depth 1, which lets a test for depth 0 skip the whole group.
        if (c == QLatin1Char('('))
            ++depth;
        out.append({Tok::Punct, start, i + 1, depth, QString(c)});
        if (c == QLatin1Char(')'))
            --depth;
        ++i;
    }
    return out;
}

// Expects an upper-case word, as the tokenizer stores it. WHERE is in the list because it ends the
// FROM part; the same list later finds the end of the WHERE itself.
bool isClauseEnd(const QString& w)
{
    static const QStringList words = {
        QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("HAVING"),
        QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("FOR"),
        QStringLiteral("OPTION"), QStringLiteral("LIMIT")};
    return words.contains(w);
}

bool isJoinWord(const QString& w)
{
    static const QStringList words = {
        QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("OUTER"), QStringLiteral("APPLY")};
    return words.contains(w);
}

bool isAggregate(const QString& w)
{
    static const QStringList words = {
        QStringLiteral("COUNT"), QStringLiteral("SUM"), QStringLiteral("MIN"), QStringLiteral("MAX"),
        QStringLiteral("AVG"), QStringLiteral("COUNT_BIG"), QStringLiteral("STDEV"), QStringLiteral("VAR")};
    return words.contains(w);
}

// Gives the name in its original spelling. A plain word is cut from the text again because its
// token holds only the upper-case form; a quoted identifier already holds its name without the
// brackets or quotes.
QString nameOf(const QString& sql, const Token& t)
{
    return t.kind == Tok::Ident ? t.upper : sql.mid(t.start, t.end - t.start);
}

// A literal as a comparison's right side: a number (signed or not) or a
// text; the tokens it takes, 0 when there is none at k.
qsizetype literalAt(const QList<Token>& toks, qsizetype k, qsizetype end)
{
    if (k >= end)
        return 0;
    const Token& t = toks.at(k);
    if (t.kind == Tok::Number || t.kind == Tok::String)
        return 1;
    if (t.kind == Tok::Punct && (t.upper == QLatin1String("-") || t.upper == QLatin1String("+")) && k + 1 < end
        && toks.at(k + 1).kind == Tok::Number)
        return 2;
    return 0;
}

// The columns a WHERE clause (tokens [begin, end)) fixes: its conditions
// are split at the ANDs outside parentheses, and each that reads exactly
// "name = literal" fixes its name. Nothing is fixed when an OR or a
// statement end stands outside parentheses: the conditions then do not
// all hold for every row.
QStringList fixedBy(const QString& sql, const QList<Token>& toks, qsizetype begin, qsizetype end)
{
    QStringList fixed;
    qsizetype from = begin;
    // Runs one step past the last token, so that the end of the clause closes the last condition
    // just as an AND would. That is why the token at k is read only after the test k < end.
    for (qsizetype k = begin; k <= end; ++k) {
        const bool outside = k < end && toks.at(k).depth == 0;
        const bool split = k == end || (outside && toks.at(k).kind == Tok::Word && toks.at(k).upper == QLatin1String("AND"));
        if (outside && ((toks.at(k).kind == Tok::Word && toks.at(k).upper == QLatin1String("OR"))
                        || (toks.at(k).kind == Tok::Punct && toks.at(k).upper == QLatin1String(";"))))
            return {};
        if (!split)
            continue;
        // from .. k: name(.name)* = literal
        const auto isName = [&](qsizetype j) {
            return toks.at(j).kind == Tok::Word || toks.at(j).kind == Tok::Ident;
        };
        qsizetype j = from;
        QString name;
        if (j < k && isName(j)) {
            name = nameOf(sql, toks.at(j++));
            // Only the last part of a dotted name is kept: dbo.t.Id gives Id.
            while (j + 1 < k && toks.at(j).upper == QLatin1String(".") && isName(j + 1)) {
                name = nameOf(sql, toks.at(j + 1));
                j += 2;
            }
        }
        if (!name.isEmpty() && j < k && toks.at(j).kind == Tok::Punct && toks.at(j).upper == QLatin1String("=")) {
            const qsizetype literal = literalAt(toks, j + 1, k);
            // The literal must reach exactly to the split. For a.Id = -5 the equals sign is token
            // 3, the literal takes 2 and the split is at 6, so ID is fixed. Id = 1e5 splits into
            // the number 1 and the word E5, so it fixes nothing, and neither does Id = ?, since a
            // placeholder is no literal.
            if (literal > 0 && j + 1 + literal == k)
                fixed.append(name.toUpper());
        }
        from = k + 1;
    }
    return fixed;
}

} // namespace

// The schema may be null; readsOneKey is then left at its default. Statements other than SELECT
// return early with just the first word and, where it applies, changesSchema.
StatementShape analyseStatement(const QString& sql, const Dialect::SchemaInfo* schema)
{
    StatementShape shape;
    // One token is enough to sort out the plain writes, and leading comments are already skipped
    // here. A text that is empty or starts with anything but a word returns the untouched shape.
    const QList<Token> head = tokenize(sql, 1);
    if (head.isEmpty() || head.first().kind != Tok::Word)
        return shape;
    shape.firstWord = head.first().upper;
    // Plain writes need no closer look (and are the bulk of the traffic).
    if (shape.firstWord == QLatin1String("INSERT") || shape.firstWord == QLatin1String("UPDATE")
        || shape.firstWord == QLatin1String("DELETE"))
        return shape;
    const QList<Token> toks = tokenize(sql);
    if (shape.firstWord == QLatin1String("CREATE") || shape.firstWord == QLatin1String("ALTER")
        || shape.firstWord == QLatin1String("DROP")) {
        shape.changesSchema = true;
        return shape;
    }
    if (shape.firstWord == QLatin1String("IF") || shape.firstWord == QLatin1String("EXEC")
        || shape.firstWord == QLatin1String("EXECUTE")) {
        // Looks at words of any depth, but only at words: [DROP] is an identifier and 'CREATE' a
        // string, so neither counts.
        for (const Token& t : toks)
            if (t.kind == Tok::Word && (t.upper == QLatin1String("CREATE") || t.upper == QLatin1String("ALTER")
                                        || t.upper == QLatin1String("DROP")))
                shape.changesSchema = true;
        return shape;
    }
    if (shape.firstWord != QLatin1String("SELECT"))
        return shape;

    // The part only moves forward, from List through From to After, and does not go back for a
    // second SELECT after a UNION. Table and alias therefore come from the first FROM outside
    // parentheses.
    enum class Part { List, From, After } part = Part::List;
    qsizetype whereBegin = -1, whereEnd = -1;
    int fromTokens = 0;
    bool fromDone = false;
    bool single = true;
    for (qsizetype k = 1; k < toks.size(); ++k) {
        const Token& t = toks.at(k);
        // Skips subqueries, function arguments and table hints with their parentheses: in SELECT
        // (SELECT MAX(x) FROM u) FROM t, the inner FROM is not seen and the table is t.
        if (t.depth != 0)
            continue;
        const bool word = t.kind == Tok::Word;
        if (word && t.upper == QLatin1String("UNION"))
            shape.hasUnion = true;
        switch (part) {
        case Part::List:
            if (word && t.upper == QLatin1String("FROM")) {
                part = Part::From;
            } else if (word && t.upper == QLatin1String("DISTINCT") && k == 1) {
                shape.hasDistinct = true;
            } else if (word && t.upper == QLatin1String("INTO")) {
                shape.hasInto = true;
                // SELECT ... INTO creates its target table, so it counts as a schema change.
                shape.changesSchema = true;
            } else if (word && isAggregate(t.upper) && k + 1 < toks.size()
                       && toks.at(k + 1).upper == QLatin1String("(")) {
                shape.hasAggregate = true;
            }
            break;
        case Part::From:
            if (word && isClauseEnd(t.upper)) {
                part = Part::After;
                // The loop's own increment brings the same word round again. Without the step
                // back, a WHERE would be used up here and whereBegin never set.
                --k; // let After see this word
                break;
            }
            if (fromDone) {
                // Only a table hint may follow the name and alias.
                if (word && t.upper == QLatin1String("WITH"))
                    break;
                if (t.kind == Tok::Punct && t.upper == QLatin1String("("))
                    break;
                single = false;
                break;
            }
            // Has to come before the alias case below, which would otherwise take LEFT in FROM a
            // LEFT JOIN b as the alias of a.
            if (word && isJoinWord(t.upper)) {
                single = false;
                break;
            }
            if (t.kind == Tok::Punct && t.upper == QLatin1String(",")) {
                single = false;
                break;
            }
            if (fromTokens == 0) {
                if (t.kind != Tok::Word && t.kind != Tok::Ident) {
                    single = false; // derived table or something odd
                    break;
                }
                // The name, possibly dotted: a.b.c
                QStringList parts{nameOf(sql, t)};
                // Collects the dotted parts and leaves j on the first token after them. In SELECT
                // * FROM dbo.Orders o, k is 3 at dbo and j ends at 6, the alias; k then becomes 5
                // and the loop's increment moves it to 6.
                qsizetype j = k + 1;
                while (j + 1 < toks.size() && toks.at(j).upper == QLatin1String(".")
                       && (toks.at(j + 1).kind == Tok::Word || toks.at(j + 1).kind == Tok::Ident)) {
                    parts.append(nameOf(sql, toks.at(j + 1)));
                    j += 2;
                }
                // takeLast removes the table name, so the join on the next line sees only what
                // stood before it: dbo for dbo.Orders, and an empty text for a bare name.
                shape.table = parts.takeLast();
                shape.qualifier = parts.join(QLatin1Char('.'));
                k = j - 1;
                fromTokens = 1;
            } else if (fromTokens == 1 && word && t.upper == QLatin1String("AS")) {
                // alias follows
            } else if (fromTokens == 1 && (word || t.kind == Tok::Ident)) {
                // WITH opens a table hint here, as in FROM t WITH (NOLOCK), and must not become
                // the alias.
                if (word && t.upper == QLatin1String("WITH")) {
                    fromDone = true;
                    break;
                }
                shape.alias = nameOf(sql, t);
                fromTokens = 2;
                fromDone = true;
            } else {
                single = false;
            }
            break;
        case Part::After:
            // Must stand before the WHERE test: WHERE is itself a clause end, so in the other
            // order it would set whereEnd on its own position and leave no conditions to read.
            if (word && whereBegin >= 0 && whereEnd < 0 && isClauseEnd(t.upper))
                whereEnd = k;
            if (word && t.upper == QLatin1String("WHERE") && whereBegin < 0)
                whereBegin = k + 1;
            else if (word && t.upper == QLatin1String("ORDER"))
                shape.hasOrderBy = true;
            else if (word && t.upper == QLatin1String("GROUP"))
                shape.hasGroupBy = true;
            else if (word && t.upper == QLatin1String("HAVING"))
                shape.hasGroupBy = true;
            break;
        }
    }
    // A SELECT without a FROM, such as SELECT 1, has no table and so is not a single-table read.
    shape.singleTable = single && !shape.table.isEmpty();
    if (schema && shape.singleTable && !shape.hasUnion && !shape.hasInto && whereBegin >= 0) {
        const QStringList fixed = fixedBy(sql, toks, whereBegin, whereEnd < 0 ? toks.size() : whereEnd);
        const auto table = schema->tables.constFind(shape.table.toLower());
        // True when every key column is compared with a literal. With a key of Id and Line, Id = 5
        // AND Line = 2 passes, while Id = 5 alone does not. The test for an empty key is needed
        // because all_of holds for an empty range, and the constEnd test must come before the
        // entry is read.
        shape.readsOneKey = !fixed.isEmpty() && table != schema->tables.constEnd() && !table->key.isEmpty()
            && std::all_of(table->key.begin(), table->key.end(),
                           [&](const QString& k) { return fixed.contains(k, Qt::CaseInsensitive); });
    }
    return shape;
}

// True when the text holds INTO in any case, anywhere: a SELECT that may
// make a table. One pass over the characters: a letter matches only its
// two ASCII cases.
static bool holdsInto(const QString& sql)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(sql.constData());
    // The bound i + 3 < n keeps all four reads inside the text and skips texts shorter than four
    // characters. Words are not told apart, so "pinto" or a comment with "into" also gives true;
    // the answer is only that INTO may be there.
    for (qsizetype i = 0, n = sql.size(); i + 3 < n; ++i) {
        if ((p[i] | 0x20) == u'i' && (p[i + 1] | 0x20) == u'n' && (p[i + 2] | 0x20) == u't'
            && (p[i + 3] | 0x20) == u'o')
            return true;
    }
    return false;
}

// A quick filter that leans towards yes: true means the schema might change, not that it does.
// First words other than the three plain writes and SELECT give true, and a text without a leading
// word gives false.
bool mayChangeSchema(const QString& sql)
{
    // Most texts start with a plain word: read it in place. A comment or
    // anything else first goes the tokenizer's way.
    {
        const QChar* p = sql.constData();
        const qsizetype n = sql.size();
        qsizetype i = 0;
        while (i < n && (p[i] == u' ' || p[i] == u'\t' || p[i] == u'\r' || p[i] == u'\n'))
            ++i;
        // Holds at most seven letters and has no terminating zero, which is why the comparison
        // below passes the length 6 itself.
        char word[8];
        int len = 0;
        qsizetype j = i;
        for (; j < n && len < 7; ++j) {
            const char16_t c = p[j].unicode();
            if (c >= u'a' && c <= u'z')
                word[len++] = char(c - 32);
            else if (c >= u'A' && c <= u'Z')
                word[len++] = char(c);
            else
                break;
        }
        // The word counts only when a blank or the end of the text follows. SELECT* or INSERT_X
        // fails here and goes to the tokenizer, which reads the first as SELECT and the second as
        // one longer word. Testing j == n first keeps p[j] within the text.
        const bool ends = j == n || (len > 0 && (p[j] == u' ' || p[j] == u'\t' || p[j] == u'\r' || p[j] == u'\n'));
        if (len == 6 && ends) {
            const QLatin1String w(word, 6);
            if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
                return false;
            if (w == QLatin1String("SELECT"))
                return holdsInto(sql);
        }
    }
    const QList<Token> head = tokenize(sql, 1);
    if (head.isEmpty() || head.first().kind != Tok::Word)
        return false;
    const QString& w = head.first().upper;
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
        return false;
    if (w == QLatin1String("SELECT"))
        return holdsInto(sql);
    return true;
}

// Replaces question marks from left to right. The values go in as they stand, without quoting, so
// each must already be written as SQL. Placeholders beyond the last value stay as they are, and
// surplus values are ignored.
QString substitutePlaceholders(const QString& sql, const QStringList& values)
{
    const QList<Token> toks = tokenize(sql);
    QString out;
    qsizetype from = 0;
    qsizetype next = 0;
    for (const Token& t : toks) {
        // Only a question mark that is a token of its own counts, so those in strings, quoted
        // names and comments stay: a = ? AND b = '?' with the value 5 becomes a = 5 AND b = '?'.
        // Offsets refer to the original text, so a question mark inside a value is not replaced in
        // turn.
        if (t.kind == Tok::Punct && t.upper == QLatin1String("?") && next < values.size()) {
            out += QStringView(sql).mid(from, t.start - from);
            out += values.at(next++);
            from = t.end;
        }
    }
    // Copies what follows the last replacement, or the whole text when there was none.
    out += QStringView(sql).mid(from);
    return out;
}

} // namespace Ado::Internal
