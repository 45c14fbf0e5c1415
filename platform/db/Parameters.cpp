#include "Parameters.h"

#include <QList>
#include <QVarLengthArray>

#include <initializer_list>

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

// A word of the text in upper case; keywords are short ASCII words, and
// are kept on the stack. Longer or other words are only "a name".
struct Word {
    char16_t text[16];
    qsizetype size = 0;
    QStringView view() const { return QStringView(text, size); }
    bool operator==(QStringView other) const { return view() == other; }
    bool is(const char16_t* w) const { return view() == QStringView(w); }
    void set(QStringView from)
    {
        size = 0;
        if (from.size() > 16)
            return;
        for (const QChar c : from) {
            const char16_t ch = c.unicode();
            if (ch >= 0x80) {
                size = 0;
                return;
            }
            text[size++] = ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch;
        }
    }
};

bool oneOf(const Word& w, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* candidate : words)
        if (w.is(candidate))
            return true;
    return false;
}

// Words before a parenthesis that make it part of a type name or of a
// function whose argument must be a constant: what is inside stays.
bool typeWord(const Word& upper)
{
    return oneOf(upper, {u"NUMERIC", u"DECIMAL", u"DEC", u"VARCHAR", u"CHAR", u"CHARACTER", u"VARYING", u"NCHAR",
                         u"NVARCHAR", u"TIMESTAMP", u"TIME", u"INTERVAL", u"LOCALTIMESTAMP", u"LOCALTIME",
                         u"CURRENT_TIMESTAMP", u"CURRENT_TIME", u"FLOAT", u"BIT", u"VARBIT", u"DOUBLE", u"PRECISION",
                         u"REAL", u"TEXT", u"INTEGER", u"INT", u"BIGINT", u"SMALLINT", u"DATETIME", u"DATE", u"BLOB",
                         u"BYTEA", u"OVER", u"FILTER", u"WITHIN"});
}

// Words after which a literal is an operand whose value the engine may
// take as it comes.
bool operandWord(const Word& upper)
{
    return oneOf(upper, {u"AND", u"OR", u"NOT", u"THEN", u"ELSE", u"WHEN", u"BETWEEN"});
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

Clause clauseOf(const Word& upper)
{
    if (oneOf(upper, {u"WHERE", u"ON", u"SET", u"VALUES", u"FROM", u"JOIN", u"UNION", u"EXCEPT", u"INTERSECT",
                      u"INTO", u"USING"}))
        return Clause::Lift;
    if (oneOf(upper, {u"SELECT", u"GROUP", u"HAVING", u"ORDER", u"LIMIT", u"OFFSET", u"WINDOW", u"RETURNING",
                      u"PARTITION", u"FETCH"}))
        return Clause::Keep;
    return Clause::Same;
}

struct Frame {
    bool parentLifts = true;
    bool lifts = true;      // this level's current clause
    bool inValues = false;  // this level's clause is VALUES
    bool inSet = false;     // this level's clause is SET
    bool valueList = false; // this level is one row of a VALUES list
};

struct Span {
    qsizetype start;
    qsizetype end;
};

// The value of a quoted literal, doubled quotes undone.
QString unquote(QStringView s)
{
    const QStringView body = s.mid(1, s.size() - 2);
    const qsizetype doubled = body.count(u'\'') / 2;
    if (doubled == 0)
        return body.toString();
    QString out(body.size() - doubled, Qt::Uninitialized);
    QChar* o = out.data();
    for (qsizetype i = 0; i < body.size(); ++i) {
        *o++ = body.at(i);
        if (body.at(i) == u'\'')
            ++i;
    }
    return out;
}

} // namespace

EngineStatement liftLiterals(const QString& sql, Engine engine)
{
    EngineStatement plain{sql, {}, {}};
    const qsizetype n = sql.size();
    QVarLengthArray<Span, 32> found;
    QVector<BoundValue> values;
    QVarLengthArray<Frame, 8> frames{Frame{}};
    // The last token before the current one: a word (upper case) or one
    // punctuation character.
    Word prevWord, prevPrevWord;
    QChar prevPunct;
    QChar punctBeforePrev;      // the punctuation before prevPunct, if that was one
    bool prevIsWord = false;
    bool rows = false;          // VALUES has more than one row
    bool changing = false;      // an INSERT or an UPDATE
    bool prevWasCast = false;   // "::" just before the previous word
    bool started = false;
    qsizetype i = 0;

    auto lifts = [&frames] { return frames.last().parentLifts && frames.last().lifts; };
    auto operandPlace = [&] {
        if (!lifts())
            return false;
        return prevIsWord ? operandWord(prevWord) : operandPunct(prevPunct);
    };
    // Whether what ends at `end` stands alone as a value, the punctuation
    // before it being `before`: between '(' or ',' and ',' or ')' in a row
    // of VALUES, or between '=' and ',' or the end of the SET clause at the
    // top level of an UPDATE.
    auto wholeAfter = [&](QChar before, qsizetype end) {
        if (!started || !lifts())
            return false;
        qsizetype k = end;
        while (k < n && sql.at(k).isSpace())
            ++k;
        const QChar next = k < n ? sql.at(k) : QChar();
        const Frame& f = frames.last();
        if (f.valueList)
            return (before == u'(' || before == u',') && (next == u',' || next == u')');
        if (frames.size() == 1 && f.inSet && before == u'=') {
            if (k == n || next == u',' || next == u';')
                return true;
            Word after;
            qsizetype e = k;
            while (e < n && wordPart(sql.at(e)))
                ++e;
            after.set(QStringView(sql).mid(k, e - k));
            return e > k && (after.is(u"WHERE") || after.is(u"FROM")) && (e == n || !wordPart(sql.at(e)));
        }
        return false;
    };
    auto wholeNull = [&](qsizetype end) { return !prevIsWord && wholeAfter(prevPunct, end); };
    // A value of an INSERT or UPDATE that goes to its column as it is.
    auto wholeValue = [&](qsizetype end) { return changing && wholeNull(end); };
    auto notePunct = [&](QChar c) {
        prevWasCast = c == u':' && prevPunct == u':' && !prevIsWord;
        punctBeforePrev = prevIsWord ? QChar() : prevPunct;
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
                found.append(Span{start, i});
                BoundValue& v = values.emplace_back();
                v.kind = BoundValue::Kind::Text;
                v.text = unquote(QStringView(sql).mid(start, i - start));
                v.whole = wholeValue(i);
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
            prevWord.size = 0;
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
                const QStringView digits = QStringView(sql).mid(start, i - start);
                bool ok = true;
                const qlonglong integer = whole ? digits.toLongLong(&ok) : 0;
                // Too large for a whole number: the engine reads it as
                // another type; leave it as written.
                if (ok) {
                    // A negative whole value is bound with its sign.
                    const bool negative = changing && !prevIsWord && prevPunct == u'-' && start > 0
                        && sql.at(start - 1) == u'-' && wholeAfter(punctBeforePrev, i);
                    found.append(Span{negative ? start - 1 : start, i});
                    BoundValue& v = values.emplace_back();
                    v.kind = whole ? BoundValue::Kind::Integer : BoundValue::Kind::Decimal;
                    v.integer = negative ? -integer : integer;
                    v.text = negative ? u'-' + digits.toString() : digits.toString();
                    v.whole = negative || wholeValue(i);
                }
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
            Word upper;
            upper.set(QStringView(sql).mid(start, i - start));
            if (!started) {
                started = true;
                if (!oneOf(upper, {u"SELECT", u"INSERT", u"UPDATE", u"DELETE"}))
                    return plain;
                changing = upper.is(u"INSERT") || upper.is(u"UPDATE");
            }
            switch (clauseOf(upper)) {
            case Clause::Lift:
                frames.last().lifts = true;
                frames.last().inValues = upper.is(u"VALUES");
                frames.last().inSet = upper.is(u"SET");
                break;
            case Clause::Keep:
                frames.last().lifts = false;
                frames.last().inValues = frames.last().inSet = false;
                break;
            case Clause::Same: break;
            }
            // A NULL that is a whole value of a row of VALUES or of a SET
            // assignment is a value like any other there: bound as Null, so
            // that statements differing only in which values are NULL share
            // one prepared statement. Elsewhere (IS NULL, = NULL in a
            // condition, NULL in an expression) it stays as written.
            if (upper.is(u"NULL") && wholeNull(i)) {
                found.append(Span{start, i});
                BoundValue& v = values.emplace_back();
                v.kind = BoundValue::Kind::Null;
                v.whole = true;
            }
            if (prevIsWord)
                prevPrevWord = prevWord;
            else
                prevPrevWord.size = 0;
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
            const bool typeParens = prevIsWord && (typeWord(prevWord) || prevPrevWord.is(u"AS") || prevWasCast);
            Frame f;
            f.parentLifts = lifts() && !typeParens;
            f.valueList = frames.last().inValues && frames.last().lifts
                && (prevIsWord ? prevWord.is(u"VALUES") : prevPunct == u',');
            if (f.valueList && !prevIsWord)
                rows = true;
            frames.append(f);
        } else if (c == u')') {
            if (frames.size() > 1)
                frames.removeLast();
        }
        notePunct(c);
        ++i;
    }

    // A statement of more values than this runs as written: PostgreSQL's
    // client library takes the description of a prepared statement's
    // parameters only up to 30,000 bytes (four for each) and drops the
    // connection beyond it, and a bulk statement seldom comes twice.
    constexpr qsizetype kMostValues = 4000;
    if (found.isEmpty() || found.size() > kMostValues)
        return plain;
    // The values of several rows are typed together, not each by its column.
    if (rows)
        for (BoundValue& v : values)
            v.whole = v.kind == BoundValue::Kind::Null;
    EngineStatement out;
    out.written = sql;
    out.text.reserve(sql.size());
    out.values = std::move(values);
    qsizetype from = 0;
    int number = 0;
    for (const Span& lit : found) {
        out.text += QStringView(sql).mid(from, lit.start - from);
        if (engine == Engine::PostgreSQL) {
            out.text += u'$';
            out.text += QString::number(++number);
        } else {
            out.text += u'?';
        }
        from = lit.end;
    }
    out.text += QStringView(sql).mid(from);
    return out;
}

QString writtenText(const EngineStatement& statement, Engine engine)
{
    if (!statement.written.isEmpty() || statement.values.isEmpty())
        return statement.written.isEmpty() ? statement.text : statement.written;
    const QString& sql = statement.text;
    const qsizetype n = sql.size();
    QString out;
    out.reserve(n * 2);
    qsizetype next = 0;
    auto put = [&](qsizetype k) {
        if (k < 0 || k >= statement.values.size())
            return false;
        const BoundValue& v = statement.values.at(k);
        if (v.kind == BoundValue::Kind::Null) {
            out += QLatin1String("NULL");
            return true;
        }
        if (v.kind != BoundValue::Kind::Text) {
            out += v.text;
            return true;
        }
        out += u'\'';
        if (v.doubledQuotes) {
            out += v.text;
        } else {
            for (const QChar c : v.text) {
                if (c == u'\'')
                    out += u'\'';
                out += c;
            }
        }
        out += u'\'';
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name that stayed: as it is.
            qsizetype j = i + 1;
            while (j < n && sql.at(j) != c)
                ++j;
            out += QStringView(sql).mid(i, j + 1 - i);
            i = j;
        } else if (engine == Engine::SQLite && c == u'?') {
            if (!put(next++))
                return sql;
        } else if (engine == Engine::PostgreSQL && c == u'$' && i + 1 < n && digit(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && digit(sql.at(j)))
                ++j;
            if (!put(QStringView(sql).mid(i + 1, j - i - 1).toLongLong() - 1))
                return sql;
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace Ado::Internal
