#include "Parameters.h"

#include <QList>

namespace Ado::Internal {
namespace {

bool wordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool wordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Words before a parenthesis that make it part of a type name or of a
// function whose argument must be a constant: what is inside stays.
bool typeWord(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("NUMERIC"), QStringLiteral("DECIMAL"), QStringLiteral("DEC"), QStringLiteral("VARCHAR"),
        QStringLiteral("CHAR"), QStringLiteral("CHARACTER"), QStringLiteral("VARYING"), QStringLiteral("NCHAR"),
        QStringLiteral("NVARCHAR"), QStringLiteral("TIMESTAMP"), QStringLiteral("TIME"), QStringLiteral("INTERVAL"),
        QStringLiteral("LOCALTIMESTAMP"), QStringLiteral("LOCALTIME"), QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("CURRENT_TIME"), QStringLiteral("FLOAT"), QStringLiteral("BIT"), QStringLiteral("VARBIT"),
        QStringLiteral("DOUBLE"), QStringLiteral("PRECISION"), QStringLiteral("REAL"), QStringLiteral("TEXT"),
        QStringLiteral("INTEGER"), QStringLiteral("INT"), QStringLiteral("BIGINT"), QStringLiteral("SMALLINT"),
        QStringLiteral("DATETIME"), QStringLiteral("DATE"), QStringLiteral("BLOB"), QStringLiteral("BYTEA"),
        QStringLiteral("OVER"), QStringLiteral("FILTER"), QStringLiteral("WITHIN")};
    return words.contains(upper);
}

// Words after which a literal is an operand whose value the engine may
// take as it comes.
bool operandWord(const QString& upper)
{
    static const QStringList words = {QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
                                      QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("WHEN"),
                                      QStringLiteral("BETWEEN")};
    return words.contains(upper);
}

bool operandPunct(QChar c)
{
    switch (c.unicode()) {
    case u'(': case u',': case u'=': case u'<': case u'>': case u'!': case u'+': case u'-': case u'*':
    case u'/': case u'%': case u'|':
        return true;
    default:
        return false;
    }
}

// What a clause keyword does to the literals that follow it at its level.
enum class Clause { Keep, Lift, Same };

Clause clauseOf(const QString& upper)
{
    if (upper == u"WHERE" || upper == u"ON" || upper == u"SET" || upper == u"VALUES" || upper == u"FROM"
        || upper == u"JOIN" || upper == u"UNION" || upper == u"EXCEPT" || upper == u"INTERSECT"
        || upper == u"INTO" || upper == u"USING")
        return Clause::Lift;
    if (upper == u"SELECT" || upper == u"GROUP" || upper == u"HAVING" || upper == u"ORDER" || upper == u"LIMIT"
        || upper == u"OFFSET" || upper == u"WINDOW" || upper == u"RETURNING" || upper == u"PARTITION"
        || upper == u"FETCH")
        return Clause::Keep;
    return Clause::Same;
}

struct Frame {
    bool parentLifts = true;
    bool lifts = true;      // this level's current clause
};

struct Literal {
    qsizetype start;
    qsizetype end;
    BoundValue value;
};

// The value of a quoted literal, doubled quotes undone.
QString unquote(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        out += s.at(i);
        if (s.at(i) == u'\'')
            ++i;
    }
    return out;
}

} // namespace

EngineStatement liftLiterals(const QString& sql, Engine engine)
{
    EngineStatement plain{sql, {}, {}};
    const qsizetype n = sql.size();
    QList<Literal> found;
    QList<Frame> frames{Frame{}};
    // The last token before the current one: a word (upper case) or one
    // punctuation character.
    QString prevWord, prevPrevWord;
    QChar prevPunct;
    bool prevIsWord = false;
    bool prevWasCast = false;   // "::" just before the previous word
    bool started = false;
    qsizetype i = 0;

    auto lifts = [&frames] { return frames.last().parentLifts && frames.last().lifts; };
    auto operandPlace = [&] {
        if (!lifts())
            return false;
        return prevIsWord ? operandWord(prevWord) : operandPunct(prevPunct);
    };
    auto notePunct = [&](QChar c) {
        prevWasCast = c == u':' && prevPunct == u':' && !prevIsWord;
        prevPunct = c;
        prevIsWord = false;
    };

    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return plain;
            i = close + 2;
            continue;
        }
        if (c == u'\'') {
            const qsizetype start = i;
            // A literal glued to a word is a prefixed one (E'', X'', B''):
            // its quoting rules differ, leave the whole text alone.
            if (start > 0 && wordPart(sql.at(start - 1)))
                return plain;
            ++i;
            for (;;) {
                if (i >= n)
                    return plain;
                if (sql.at(i) == u'\'') {
                    if (i + 1 < n && sql.at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            if (started && operandPlace()) {
                Literal lit{start, i, {}};
                lit.value.kind = BoundValue::Kind::Text;
                lit.value.text = unquote(QStringView(sql).mid(start, i - start));
                found.append(lit);
            }
            prevIsWord = false;
            prevPunct = u'\'';
            continue;
        }
        if (c == u'"' || c == u'`' || (c == u'[' && engine == Engine::SQLite)) {
            const QChar close = c == u'[' ? u']' : c;
            const qsizetype j = sql.indexOf(close, i + 1);
            if (j < 0)
                return plain;
            i = j + 1;
            prevIsWord = true;
            prevPrevWord = prevWord;
            prevWord = QStringLiteral("\"");
            continue;
        }
        if (digit(c) || (c == u'.' && i + 1 < n && digit(sql.at(i + 1)))) {
            const qsizetype start = i;
            bool whole = true;
            while (i < n && digit(sql.at(i)))
                ++i;
            if (i < n && sql.at(i) == u'.') {
                whole = false;
                ++i;
                while (i < n && digit(sql.at(i)))
                    ++i;
            }
            if (i < n && (sql.at(i) == u'e' || sql.at(i) == u'E')) {
                qsizetype k = i + 1;
                if (k < n && (sql.at(k) == u'+' || sql.at(k) == u'-'))
                    ++k;
                if (k < n && digit(sql.at(k))) {
                    whole = false;
                    i = k;
                    while (i < n && digit(sql.at(i)))
                        ++i;
                }
            }
            // A number glued to a word (0x1F, 2e) is something else.
            const bool glued = i < n && (wordPart(sql.at(i)) || sql.at(i) == u'.');
            if (glued) {
                while (i < n && (wordPart(sql.at(i)) || sql.at(i) == u'.'))
                    ++i;
            } else if (started && operandPlace()) {
                Literal lit{start, i, {}};
                lit.value.text = sql.mid(start, i - start);
                bool ok = true;
                if (whole) {
                    lit.value.kind = BoundValue::Kind::Integer;
                    lit.value.integer = lit.value.text.toLongLong(&ok);
                } else {
                    lit.value.kind = BoundValue::Kind::Decimal;
                }
                // Too large for a whole number: the engine reads it as
                // another type; leave it as written.
                if (ok)
                    found.append(lit);
            }
            prevIsWord = false;
            prevPunct = u'0';
            continue;
        }
        if (wordStart(c)) {
            const qsizetype start = i;
            while (i < n && wordPart(sql.at(i)))
                ++i;
            if (i < n && sql.at(i) == u'\'')
                return plain; // a prefixed literal
            const QString upper = sql.mid(start, i - start).toUpper();
            if (!started) {
                started = true;
                if (upper != u"SELECT" && upper != u"INSERT" && upper != u"UPDATE" && upper != u"DELETE")
                    return plain;
            }
            switch (clauseOf(upper)) {
            case Clause::Lift: frames.last().lifts = true; break;
            case Clause::Keep: frames.last().lifts = false; break;
            case Clause::Same: break;
            }
            prevPrevWord = prevIsWord ? prevWord : QString();
            const bool cast = prevWasCast && !prevIsWord;
            prevWord = upper;
            prevIsWord = true;
            prevWasCast = cast;
            continue;
        }
        if (c == u'$' || c == u'?' || c == u'@'
            || (c == u':' && engine == Engine::SQLite && i + 1 < n && wordStart(sql.at(i + 1))
                && (i == 0 || sql.at(i - 1) != u':')))
            return plain; // placeholders or dollar quoting already there
        if (c == u';') {
            for (qsizetype k = i + 1; k < n; ++k)
                if (!sql.at(k).isSpace() && sql.at(k) != u';')
                    return plain;
            break;
        }
        if (c == u'(') {
            // A type's size, or what follows AS in a cast, stays as written.
            const bool typeParens = prevIsWord && (typeWord(prevWord) || prevPrevWord == u"AS" || prevWasCast);
            Frame f;
            f.parentLifts = lifts() && !typeParens;
            frames.append(f);
        } else if (c == u')') {
            if (frames.size() > 1)
                frames.removeLast();
        }
        notePunct(c);
        ++i;
    }

    if (found.isEmpty() || found.size() > 30000)
        return plain;
    EngineStatement out;
    out.written = sql;
    out.text.reserve(sql.size());
    out.values.reserve(found.size());
    qsizetype from = 0;
    int number = 0;
    for (Literal& lit : found) {
        out.text += QStringView(sql).mid(from, lit.start - from);
        if (engine == Engine::PostgreSQL) {
            out.text += u'$';
            out.text += QString::number(++number);
        } else {
            out.text += u'?';
        }
        from = lit.end;
        out.values.append(std::move(lit.value));
    }
    out.text += QStringView(sql).mid(from);
    return out;
}

} // namespace Ado::Internal
