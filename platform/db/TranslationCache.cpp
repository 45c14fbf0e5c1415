#include "TranslationCache.h"

#include "ComError.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>

namespace Ado::Internal {

using Dialect::Internal::LiteralAt;
using Dialect::Internal::LiteralUse;

namespace {

// Markers of the literals in a shape's key: control characters, which a
// text outside its literals does not hold (scanShape refuses it then).
constexpr char16_t kTextMark = 1;
constexpr char16_t kIntegerMark = 2;
constexpr char16_t kDecimalMark = 3;
constexpr char16_t kNullMark = 4;    // a whole value that is NULL
constexpr char16_t kValueMark = 5;   // any whole value, in the key that ignores which are NULL
constexpr char16_t kNationalMark = 6;   // a text with the N prefix

// A whole number of more digits may not fit the engine's integer: the
// lifting leaves it in the text, so it stays in the shape too.
constexpr qsizetype kWholeDigits = 18;

// Literals of a shape that are set apart by their values in a second
// translation: at most this many (one marker character each).
constexpr int kMostLiterals = 4096;

bool wordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What an ASCII character is to the shape's scan, so that the bulk of a
// text (names, blanks, commas and parentheses) is passed over with one
// look-up per character. Other characters take the general tests.
enum AsciiClass : quint8 {
    kOther,       // looked at by the general tests ('-', '/', quotes, '[', digits, '.', '@', 'N', controls)
    kBlank,       // a blank as QChar::isSpace() tells
    kWordStart,   // starts a word, as wordStart() tells (not 'N' or 'n')
    kPunct,       // none of the above: a token of its own
};

struct AsciiClasses {
    quint8 of[128] = {};
    bool inWord[128] = {};   // wordChar()
    constexpr AsciiClasses()
    {
        for (int c = 0; c < 128; ++c) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            const bool number = c >= '0' && c <= '9';
            inWord[c] = letter || number || c == '_' || c == '#' || c == '$' || c == '@';
            if (c == ' ' || (c >= 0x09 && c <= 0x0d))
                of[c] = kBlank;
            else if (c < 7 || c == '-' || c == '/' || c == '\'' || c == '[' || c == '"' || number || c == '.' || c == '@'
                     || c == 'N' || c == 'n')
                of[c] = kOther;
            else if (letter || c == '_' || c == '#')
                of[c] = kWordStart;
            else
                of[c] = kPunct;
        }
    }
};
constexpr AsciiClasses kAscii;

// The end of the word whose characters go on from `from`.
qsizetype wordEnd(const QChar* s, qsizetype from, qsizetype n)
{
    qsizetype i = from;
    for (; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (u < 128 ? !kAscii.inWord[u] : !wordChar(QChar(u)))
            break;
    }
    return i;
}

// The characters of the statement text themselves, without a copy, when
// `borrow` is set: such a value lives no longer than the text.
QString piece(QStringView text, bool borrow)
{
    return borrow ? QString::fromRawData(text.data(), text.size()) : text.toString();
}

QString undouble(QStringView body)
{
    const qsizetype doubled = body.count(u'\'') / 2;
    QString v(body.size() - doubled, Qt::Uninitialized);
    QChar* o = v.data();
    for (qsizetype j = 0; j < body.size(); ++j) {
        *o++ = body.at(j);
        if (body.at(j) == u'\'') ++j;
    }
    return v;
}

QString unquote(QStringView quoted, bool borrow)
{
    const QStringView body = quoted.mid(1, quoted.size() - 2);
    const qsizetype doubled = body.count(u'\'') / 2;
    if (doubled == 0) return piece(body, borrow);
    return undouble(body);
}

// The value the engine statement takes for a literal, as the translation
// writes it on and the lifting binds it; with `borrow`, texts as written
// are the statement text's own characters.
bool derive(const QString& sql, const SourceLiteral& lit, LiteralUse use, BoundValue& v, bool borrow = false)
{
    const QStringView text = QStringView(sql).mid(lit.start, lit.end - lit.start);
    switch (lit.kind) {
    case SourceLiteral::Text: {
        v.kind = BoundValue::Kind::Text;
        v.integer = 0;
        v.doubledQuotes = false;
        if (use == LiteralUse::Free) {
            const QStringView body = text.mid(1, text.size() - 2);
            if (!lit.doubledQuotes) {
                v.text = piece(body, borrow);
            } else if (borrow) {
                // Sent as written: the backend undoes the doubled quotes
                // while it converts the text anyway.
                v.text = piece(body, true);
                v.doubledQuotes = true;
            } else {
                v.text = undouble(body);
            }
        } else if (use == LiteralUse::Date) {
            auto d = Dialect::Internal::CanonicalDate(unquote(text, true));
            if (!d) return false;
            v.text = std::move(*d);
        } else if (use == LiteralUse::Key) {
            v.text = Dialect::Internal::TextKey(unquote(text, true));
        } else {
            return false;
        }
        return true;
    }
    case SourceLiteral::Integer: {
        if (use != LiteralUse::Free) return false;
        QStringView digits = text;
        while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);   // 0315 is 315
        bool ok = false;
        v.kind = BoundValue::Kind::Integer;
        if (digits.size() <= kWholeDigits) {
            // Digits alone, few enough to fit: read without the locale's machinery.
            qlonglong value = 0;
            ok = !digits.isEmpty();
            for (const QChar d : digits) {
                if (!digit(d)) {
                    ok = false;
                    break;
                }
                value = value * 10 + (d.unicode() - u'0');
            }
            v.integer = ok ? value : digits.toLongLong(&ok);
        } else {
            v.integer = digits.toLongLong(&ok);
        }
        if (lit.sign >= 0) {
            v.integer = -v.integer;
            v.text = u'-' + digits.toString();
        } else {
            v.text = piece(digits, borrow);
        }
        return ok;
    }
    case SourceLiteral::Decimal:
        if (use != LiteralUse::Free) return false;
        v.kind = BoundValue::Kind::Decimal;
        v.integer = 0;
        if (lit.sign >= 0)
            v.text = (text.startsWith(u'.') ? QStringLiteral("-0") : QStringLiteral("-")) + text.toString();
        else
            v.text = text.startsWith(u'.') ? u'0' + text.toString() : piece(text, borrow);
        return true;
    }
    return false;
}

bool same(const BoundValue& a, const BoundValue& b)
{
    return a.kind == b.kind && a.text == b.text && (a.kind != BoundValue::Kind::Integer || a.integer == b.integer);
}

QString valueKey(const BoundValue& v)
{
    return QChar(u'0' + int(v.kind)) + v.text;
}

// A value of the literal's kind that no other literal of the statement
// has: what the second translation puts in its place.
QString stand_in(const SourceLiteral& lit, LiteralUse use, int k)
{
    switch (lit.kind) {
    case SourceLiteral::Text:
        if (use == LiteralUse::Date)
            return u'\'' + QDate(1901, 1, 1).addDays(k).toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 01:02:03'");
        return QStringLiteral("'\uF8FF") + QChar(char16_t(0xE000 + k)) + u'\'';
    case SourceLiteral::Integer:
        return QString::number(900000000 + k);
    case SourceLiteral::Decimal:
        return QString::number(900000000 + k) + QStringLiteral(".25");
    }
    return {};
}

std::atomic<bool> g_enabled{true};
std::atomic<qint64> g_hits{0};

} // namespace

void useTranslationCache(bool on)
{
    g_enabled = on;
}

qint64 translationCacheHits()
{
    return g_hits;
}

namespace {

enum class Statement { Other, Insert, Update };

// The scan's state where it stands between two tokens.
struct ScanState {
    Statement statement = Statement::Other;
    bool firstWord = true;
    int depth = 0;
    bool inValues = false, inSet = false;
    QChar before;
};

// The leading parts of texts scanned before, up to a punctuation mark
// before their first value, with the scan's state there: texts of one
// statement form share such a part (an insert's column list), which then is
// compared rather than scanned again. Only a part made of blanks, names and
// punctuation is kept, each of its tokens ended within it, so that the
// state there depends on its characters alone.
struct KnownHead {
    QString text;
    ScanState state;
};
constexpr qsizetype kHeadProbe = 24;     // characters that pick a head's slot
constexpr qsizetype kHeadSlots = 32;

size_t headSlot(const QChar* s)
{
    size_t h = 0;
    for (qsizetype k = 0; k < kHeadProbe; ++k)
        h = h * 31 + s[k].unicode();
    return h % kHeadSlots;
}

std::array<KnownHead, kHeadSlots>& knownHeads()
{
    thread_local std::array<KnownHead, kHeadSlots> heads;
    return heads;
}

} // namespace

bool scanShape(const QString& sql, SourceShape& out)
{
    out.literals.clear();
    out.nulls.clear();
    const qsizetype n = sql.size();
    const QChar* s = sql.constData();
    // The key is written into room for the whole text: each literal or
    // NULL it holds as one marker takes at least one character of the text.
    out.key.resize(n);
    QChar* const key = out.key.data();
    qsizetype keyed = 0;   // characters of the key written
    qsizetype i = 0;
    qsizetype copied = 0;   // sql[copied, i) still to go to the key
    auto flush = [&](qsizetype upto) __attribute__((always_inline)) {
        std::copy(s + copied, s + upto, key + keyed);
        keyed += upto - copied;
        copied = upto;
    };
    auto mark = [&](char16_t m) { key[keyed++] = QChar(m); };
    // Where the whole values of an INSERT's rows of VALUES and an UPDATE's
    // SET clause stand: the statement's first word, the parenthesis depth,
    // the clause at depth 0 and the token before the current one.
    Statement statement = Statement::Other;
    bool firstWord = true;
    int depth = 0;
    bool inValues = false, inSet = false;
    QChar before;   // the punctuation before the current token; null after a word or literal
    // The head of the text known from an earlier scan, when there is one:
    // the scan goes on after it.
    KnownHead* known = nullptr;
    if (n > kHeadProbe) {
        KnownHead& head = knownHeads()[headSlot(s)];
        const qsizetype size = head.text.size();
        if (size > 0 && size < n && std::memcmp(s, head.text.constData(), size_t(size) * sizeof(QChar)) == 0) {
            known = &head;
            i = size;
            statement = head.state.statement;
            firstWord = head.state.firstWord;
            depth = head.state.depth;
            inValues = head.state.inValues;
            inSet = head.state.inSet;
            before = head.state.before;
        }
    }
    // Where a head could end: after a punctuation mark, while nothing but
    // blanks, names and punctuation came before (recording).
    bool recording = known == nullptr;
    qsizetype headEnd = 0;
    ScanState headState;
    auto headHere = [&] {
        headEnd = i;
        headState = ScanState{statement, firstWord, depth, inValues, inSet, before};
    };
    // w is an upper-case keyword: the word is it in any case of its ASCII letters.
    auto isWord = [&](qsizetype from, qsizetype to, QLatin1String w) {
        if (to - from != w.size()) return false;
        for (qsizetype k = 0; k < w.size(); ++k) {
            char16_t c = s[from + k].unicode();
            if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
            if (c != w[k].unicode()) return false;
        }
        return true;
    };
    // Whether what ends at `end` is a whole value, given the token before it.
    auto whole = [&](qsizetype end) __attribute__((always_inline)) {
        const bool row = inValues && depth == 1 && (before == u'(' || before == u',');
        const bool set = inSet && depth == 0 && before == u'=';
        if (!row && !set) return false;
        qsizetype k = end;
        while (k < n && s[k].isSpace()) ++k;
        if (k == n) return set;
        const QChar next = s[k];
        if (next == u',') return true;
        if (row) return next == u')';
        if (next == u';') return true;
        qsizetype e = k;
        while (e < n && wordChar(s[e])) ++e;
        return isWord(k, e, QLatin1String("WHERE")) || isWord(k, e, QLatin1String("FROM"));
    };
    // After a word: the keywords that mark where whole values stand, and a
    // NULL standing as one.
    auto afterWord = [&](qsizetype token) {
        if (firstWord) {
            firstWord = false;
            statement = isWord(token, i, QLatin1String("INSERT")) ? Statement::Insert
                : isWord(token, i, QLatin1String("UPDATE"))       ? Statement::Update
                                                                      : Statement::Other;
        } else if (statement != Statement::Other && depth == 0) {
            if (statement == Statement::Insert && isWord(token, i, QLatin1String("VALUES"))) inValues = true;
            else if (statement == Statement::Update && isWord(token, i, QLatin1String("SET"))) inSet = true;
            else if (isWord(token, i, QLatin1String("WHERE")) || isWord(token, i, QLatin1String("FROM"))
                     || isWord(token, i, QLatin1String("OUTPUT")) || isWord(token, i, QLatin1String("SELECT")))
                inSet = inValues = false;
        }
        if (statement != Statement::Other && isWord(token, i, QLatin1String("NULL")) && whole(i)) {
            recording = false;
            flush(token);
            out.nulls.append(SourceNull{token, i, keyed});
            mark(kNullMark);
            copied = i;
        }
        before = QChar();
    };
    while (i < n) {
        QChar c = s[i];
        // Blanks, words and plain punctuation in ASCII, the bulk of a text,
        // at once; they go on to the key as they are.
        if (c.unicode() < 128) {
            switch (kAscii.of[c.unicode()]) {
            case kBlank:
                ++i;
                continue;
            case kWordStart: {
                const qsizetype token = i;
                i = wordEnd(s, i + 1, n);
                afterWord(token);
                continue;
            }
            case kPunct:
                if (c == u'(') ++depth;
                else if (c == u')') --depth;
                before = c;
                ++i;
                if (recording) headHere();
                continue;
            default:
                break;
            }
        }
        // A name that starts with N or @ keeps a head possible; anything
        // else here (a literal, a comment, a sign, a quoted name, another
        // script) ends it.
        if (c != u'N' && c != u'n' && c != u'@') recording = false;
        if (c.unicode() < 7) return false;
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0) return false;
            i = close + 2;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A minus sign where a whole value starts, before a number: the
        // number's own sign when the number is the whole value.
        qsizetype sign = -1;
        if (c == u'-' && statement != Statement::Other
            && ((inValues && depth == 1 && (before == u'(' || before == u',')) || (inSet && depth == 0 && before == u'='))) {
            qsizetype k = i + 1;
            while (k < n && s[k].isSpace()) ++k;
            if (k < n && (digit(s[k]) || (s[k] == u'.' && k + 1 < n && digit(s[k + 1])))) {
                sign = i;
                i = k;
                c = s[i];
            }
        }
        qsizetype token = i;
        if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') ++i;
        if (s[i] == u'\'') {
            recording = false;
            qsizetype k = i + 1;
            bool doubled = false;
            for (;;) {
                const qsizetype q = sql.indexOf(u'\'', k);
                if (q < 0) return false;
                if (q + 1 < n && s[q + 1] == u'\'') {
                    k = q + 2;
                    doubled = true;
                    continue;
                }
                k = q + 1;
                break;
            }
            flush(token);
            SourceLiteral lit{token, i, k, SourceLiteral::Text, doubled};
            lit.whole = whole(k);
            lit.keyAt = keyed;
            mark(token != i ? kNationalMark : kTextMark);
            out.literals.append(lit);
            i = copied = k;
            before = QChar();
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : QChar(u'"');
            qsizetype k = i + 1;
            for (;;) {
                if (k >= n) return false;
                if (s[k] == close) {
                    if (k + 1 < n && s[k + 1] == close) {
                        k += 2;
                        continue;
                    }
                    break;
                }
                ++k;
            }
            i = k + 1;
            before = QChar();
            continue;
        }
        if (digit(c) || (c == u'.' && i + 1 < n && digit(s[i + 1]))) {
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                // A binary value stays as written.
                i += 2;
                while (i < n && isxdigit(s[i].toLatin1())) ++i;
                before = QChar();
                continue;
            }
            qsizetype k = i;
            bool dec = false;
            while (k < n && digit(s[k])) ++k;
            if (k < n && s[k] == u'.') {
                dec = true;
                ++k;
                while (k < n && digit(s[k])) ++k;
            }
            if (k < n && (s[k] == u'e' || s[k] == u'E')
                && ((k + 1 < n && digit(s[k + 1]))
                    || (k + 2 < n && (s[k + 1] == u'+' || s[k + 1] == u'-') && digit(s[k + 2])))) {
                dec = true;
                k += 2;
                while (k < n && digit(s[k])) ++k;
            }
            if (dec || k - i <= kWholeDigits) {
                SourceLiteral lit{i, i, k, dec ? SourceLiteral::Decimal : SourceLiteral::Integer};
                lit.whole = whole(k);
                // Not the whole value: the sign stays in the text.
                if (lit.whole) lit.sign = sign;
                flush(lit.from());
                lit.keyAt = keyed;
                mark(dec ? kDecimalMark : kIntegerMark);
                out.literals.append(lit);
                copied = k;
            }
            i = k;
            before = QChar();
            continue;
        }
        if (c == u'@' || wordStart(c)) {
            i = wordEnd(s, i + 1, n);
            afterWord(token);
            continue;
        }
        if (c == u'(') ++depth;
        else if (c == u')') --depth;
        before = c;
        ++i;
    }
    flush(n);
    out.key.truncate(keyed);
    if (!known && headEnd > kHeadProbe && headEnd < n) {
        KnownHead& head = knownHeads()[headSlot(s)];
        head.text = sql.left(headEnd);
        head.state = headState;
    }
    return true;
}

void TranslationCache::clear()
{
    m_kept = std::make_shared<Kept>();
}

std::shared_ptr<void> TranslationCache::release()
{
    std::shared_ptr<void> kept = std::move(m_kept);
    m_kept = std::make_shared<Kept>();
    return kept;
}

void TranslationCache::adopt(std::shared_ptr<void> kept)
{
    if (kept) m_kept = std::static_pointer_cast<Kept>(std::move(kept));
}

bool TranslationCache::statement(const QString& sql, EngineStatement& out, StatementShape& shapeOut)
{
    if (!g_enabled.load(std::memory_order_relaxed)) return false;
    SourceShape s;
    if (!scanShape(sql, s)) return false;
    if (!s.nulls.isEmpty() && looseStatement(sql, s, out, shapeOut, true)) return true;
    if (s.literals.isEmpty() || s.literals.size() > kMostLiterals) return false;
    auto it = m_kept->shapes.find(s.key);
    if (it == m_kept->shapes.end()) {
        // A statement with a value in every place of a form learnt with NULLs.
        if (s.nulls.isEmpty() && looseStatement(sql, s, out, shapeOut, false)) return true;
        // A shape met once may never come again: learn it the second time.
        const size_t h = qHash(s.key);
        if (!m_kept->seen.contains(h)) {
            if (m_kept->seen.size() > 20000) m_kept->seen.clear();
            m_kept->seen.insert(h);
            return false;
        }
        if (m_kept->shapes.size() > 2000) m_kept->shapes.clear();
        it = m_kept->shapes.insert(s.key, Shape{});
    }
    Shape& shape = *it;
    if (shape.refused) return false;
    if (shape.known) {
        const auto e = shape.entries.constFind(keptKey(sql, s, shape));
        if (e != shape.entries.cend()) {
            if (!bind(*e, sql, s, out)) return false;
            shapeOut = e->shape;
            g_hits.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    Entry entry;
    if (!learn(sql, s, shape, entry)) {
        // Values that keep the shape from being learnt (a date that is
        // none, a table not there yet) may pass; a shape that fails again
        // and again is left to the plain translation.
        if (++shape.failures >= 8) {
            shape.refused = true;
            shape.entries.clear();
        }
        return false;
    }
    if (shape.entries.size() >= 64) shape.entries.clear();
    const Entry& kept = *shape.entries.insert(keptKey(sql, s, shape), std::move(entry));
    if (!bind(kept, sql, s, out)) return false;
    shapeOut = kept.shape;
    g_hits.fetch_add(1, std::memory_order_relaxed);
    return true;
}

namespace {

char kindOf(const SourceLiteral& lit)
{
    switch (lit.kind) {
    case SourceLiteral::Text: return lit.token != lit.start ? 'N' : 'T';
    case SourceLiteral::Integer: return 'I';
    case SourceLiteral::Decimal: return 'D';
    }
    return 0;
}

} // namespace

bool TranslationCache::looseStatement(const QString& sql, const SourceShape& s, EngineStatement& out,
                                      StatementShape& shapeOut, bool mayLearn)
{
    // The literals and NULLs of the text in its order, as the literals of
    // the statement with a literal in place of each NULL: a literal's
    // index, or -1 - the NULL's index.
    QVarLengthArray<int, 64> src;
    // The whole values in the order of the text, the same way.
    QVarLengthArray<int, 64> whole;
    {
        qsizetype j = 0;
        for (qsizetype k = 0; k <= s.literals.size(); ++k) {
            const qsizetype at = k < s.literals.size() ? s.literals.at(k).start : std::numeric_limits<qsizetype>::max();
            for (; j < s.nulls.size() && s.nulls.at(j).start < at; ++j) {
                src.append(-1 - int(j));
                whole.append(-1 - int(j));
            }
            if (k == s.literals.size()) break;
            src.append(int(k));
            if (s.literals.at(k).whole) whole.append(int(k));
        }
    }
    if (src.size() > kMostLiterals || whole.isEmpty()) return false;
    QString looseKey = s.key;
    for (const int w : whole)
        looseKey[w >= 0 ? s.literals.at(w).keyAt : s.nulls.at(-1 - w).keyAt] = kValueMark;
    auto it = m_kept->loose.find(looseKey);
    if (it == m_kept->loose.end()) {
        if (!mayLearn) return false;
        if (m_kept->loose.size() > 500) m_kept->loose.clear();
        it = m_kept->loose.insert(looseKey, Loose{});
    }
    Loose& loose = *it;
    if (loose.refused) return false;
    if (loose.kinds.isEmpty()) {
        loose.kinds = QByteArray(whole.size(), 0);
        loose.samples.resize(whole.size());
    }
    if (loose.kinds.size() != whole.size()) return false;
    // What this statement tells of the form, and whether its literals are
    // of the kinds the form was learnt with.
    bool complete = true;
    bool otherNumbers = false;
    for (qsizetype w = 0; w < whole.size(); ++w) {
        if (whole.at(w) < 0) {
            complete = complete && loose.kinds.at(w) != 0;
            continue;
        }
        const SourceLiteral& lit = s.literals.at(whole.at(w));
        const char kind = kindOf(lit);
        if (loose.kinds.at(w) == 0) {
            loose.kinds[w] = kind;
            loose.samples[w] = sql.mid(lit.token, lit.end - lit.token);
        } else if (loose.kinds.at(w) != kind) {
            // A whole number where a decimal was seen, or the other way
            // round: the same where the shape found both alike.
            const bool numbers = (kind == 'I' || kind == 'D') && (loose.kinds.at(w) == 'I' || loose.kinds.at(w) == 'D');
            if (!numbers) return false;
            otherNumbers = true;
        }
    }
    if (!complete) return false;

    Shape& shape = loose.shape;
    // The kept literals' texts, as keptKey() gives them for the statement
    // with literals in place of the NULLs (a NULL cannot be kept).
    auto keyOfKept = [&](QString& key) {
        key.clear();
        for (qsizetype k = 0; k < src.size(); ++k) {
            if (shape.uses.at(k) != LiteralUse::Kept) continue;
            if (src.at(k) < 0) return false;
            const SourceLiteral& lit = s.literals.at(src.at(k));
            const qsizetype from = lit.sign >= 0 ? lit.sign : lit.start;
            key += QStringView(sql).mid(from, lit.end - from);
            key += kTextMark;
        }
        return true;
    };
    QString key;
    const Entry* entry = nullptr;
    if (shape.known) {
        if (shape.uses.size() != src.size() || !keyOfKept(key)) return false;
        const auto e = shape.entries.constFind(key);
        if (e != shape.entries.cend()) entry = &*e;
    }
    if (!entry && !mayLearn) return false;
    if (!entry) {
        // Learnt on this statement with the literals seen before in place
        // of its NULLs.
        QString full;
        full.reserve(sql.size() + 16 * s.nulls.size());
        qsizetype from = 0;
        for (qsizetype w = 0; w < whole.size(); ++w) {
            if (whole.at(w) >= 0) continue;
            const SourceNull& null = s.nulls.at(-1 - whole.at(w));
            full += QStringView(sql).mid(from, null.start - from);
            full += loose.samples.at(w);
            from = null.end;
        }
        full += QStringView(sql).mid(from);
        SourceShape fs;
        Entry learnt;
        const bool ok = scanShape(full, fs) && fs.nulls.isEmpty() && fs.literals.size() == src.size()
            && learn(full, fs, shape, learnt) && nullsBindable(full, fs, shape, learnt) && keyOfKept(key)
            // Learnt on numbers of other kinds than the form's first: kept
            // only when the kinds are alike.
            && (numbersBindable(full, fs, shape, learnt) || !otherNumbers);
        if (!ok) {
            if (++loose.failures >= 4) {
                loose.refused = true;
                shape = Shape{};
            }
            return false;
        }
        if (shape.entries.size() >= 64) shape.entries.clear();
        entry = &*shape.entries.insert(key, std::move(learnt));
    }

    if (otherNumbers && !entry->numbersAlike) return false;
    out.text = entry->text;
    out.readsOneKey = entry->shape.readsOneKey;
    out.written.clear();
    // Every value made in place: the list takes its size once.
    out.values.clear();
    out.values.resize(entry->params.size());
    BoundValue* v = out.values.data();
    for (const Param& p : entry->params) {
        if (p.slot < 0) {
            *v = p.value;
        } else if (src.at(p.slot) < 0) {
            if (p.slot >= entry->nullable.size() || !entry->nullable.at(p.slot)) return false;
            v->kind = BoundValue::Kind::Null;
            v->whole = true;
        } else {
            if (!derive(sql, s.literals.at(src.at(p.slot)), p.use, *v, true)) return false;
            v->whole = p.whole;
        }
        ++v;
    }
    shapeOut = entry->shape;
    g_hits.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Whether each whole value of the learnt statement that the translation
// takes as it is may be NULL instead: the statement with NULL in all those
// places must translate to the same engine text, with Null bound exactly
// where their values went and every other value the same.
bool TranslationCache::nullsBindable(const QString& full, const SourceShape& fs, const Shape& shape, Entry& entry) const
{
    QVector<bool> nulled(fs.literals.size(), false);
    QString probe;
    probe.reserve(full.size());
    qsizetype from = 0;
    bool any = false;
    for (qsizetype k = 0; k < fs.literals.size(); ++k) {
        const SourceLiteral& lit = fs.literals.at(k);
        if (!lit.whole || shape.uses.at(k) == LiteralUse::Kept) continue;
        probe += QStringView(full).mid(from, lit.from() - from);
        probe += QLatin1String("NULL");
        from = lit.end;
        nulled[k] = any = true;
    }
    if (!any) return true;
    probe += QStringView(full).mid(from);
    SourceShape ps;
    if (!scanShape(probe, ps)) return false;
    QVector<LiteralUse> uses;
    const auto text = translate(probe, &uses, ps);
    if (!text) return false;
    const EngineStatement lifted = liftLiterals(*text, m_engine);
    if (lifted.text != entry.text || lifted.values.size() != entry.params.size()) return false;
    for (qsizetype j = 0; j < entry.params.size(); ++j) {
        const Param& p = entry.params.at(j);
        const BoundValue& got = lifted.values.at(j);
        if (p.slot >= 0 && nulled.at(p.slot)) {
            if (got.kind != BoundValue::Kind::Null) return false;
            continue;
        }
        BoundValue expected = p.value;
        if (p.slot >= 0 && !derive(full, fs.literals.at(p.slot), p.use, expected)) return false;
        if (!same(got, expected)) return false;
    }
    entry.nullable = std::move(nulled);
    return true;
}

// Whether a whole number and a decimal are alike in each whole value of
// the learnt statement that the translation takes as it is: the statement
// with each such number of the other kind (12 for 12.5, 12.5 for 12) must
// translate to the same engine text, the numbers bound where they went.
bool TranslationCache::numbersBindable(const QString& full, const SourceShape& fs, const Shape& shape, Entry& entry) const
{
    QString probe;
    probe.reserve(full.size() + 16);
    qsizetype from = 0;
    bool any = false;
    for (qsizetype k = 0; k < fs.literals.size(); ++k) {
        const SourceLiteral& lit = fs.literals.at(k);
        if (!lit.whole || lit.kind == SourceLiteral::Text || shape.uses.at(k) == LiteralUse::Kept) continue;
        probe += QStringView(full).mid(from, lit.start - from);
        probe += lit.kind == SourceLiteral::Integer ? QString::number(800000000 + k) + QStringLiteral(".5")
                                                    : QString::number(800000000 + k);
        from = lit.end;
        any = true;
    }
    if (!any) return true;
    probe += QStringView(full).mid(from);
    SourceShape ps;
    if (!scanShape(probe, ps) || ps.literals.size() != fs.literals.size()) return false;
    QVector<LiteralUse> uses;
    const auto text = translate(probe, &uses, ps);
    if (!text || uses != shape.uses) return false;
    const EngineStatement lifted = liftLiterals(*text, m_engine);
    if (lifted.text != entry.text || lifted.values.size() != entry.params.size()) return false;
    for (qsizetype j = 0; j < entry.params.size(); ++j) {
        const Param& p = entry.params.at(j);
        BoundValue expected = p.value;
        if (p.slot >= 0 && !derive(probe, ps.literals.at(p.slot), p.use, expected)) return false;
        if (!same(lifted.values.at(j), expected)) return false;
    }
    entry.numbersAlike = true;
    return true;
}

QString TranslationCache::keptKey(const QString& sql, const SourceShape& s, const Shape& shape) const
{
    QString key;
    for (qsizetype k = 0; k < s.literals.size(); ++k) {
        if (shape.uses.at(k) != LiteralUse::Kept) continue;
        const SourceLiteral& lit = s.literals.at(k);
        const qsizetype from = lit.sign >= 0 ? lit.sign : lit.start;
        key += QStringView(sql).mid(from, lit.end - from);
        key += kTextMark;
    }
    return key;
}

bool TranslationCache::bind(const Entry& e, const QString& sql, const SourceShape& s, EngineStatement& out) const
{
    out.text = e.text;
    out.readsOneKey = e.shape.readsOneKey;
    out.written.clear();
    out.values.clear();
    out.values.reserve(e.params.size());
    for (const Param& p : e.params) {
        if (p.slot < 0) {
            out.values.append(p.value);
            continue;
        }
        BoundValue& v = out.values.emplace_back();
        if (!derive(sql, s.literals.at(p.slot), p.use, v, true)) return false;
        v.whole = p.whole;
    }
    return true;
}

std::optional<QString> TranslationCache::translate(const QString& sql, QVector<LiteralUse>* uses,
                                                   const SourceShape& s) const
{
    m_schema.misses = 0;
    QList<LiteralAt> found;
    QString text;
    try {
        text = Dialect::Internal::TranslateTracked(sql, m_engine, m_schema, &found);
    } catch (const Platform::ComError&) {
        return std::nullopt;   // the plain translation reports it
    }
    // A table the schema does not hold: the plain translation looks again.
    if (m_schema.misses > 0) return std::nullopt;
    uses->fill(LiteralUse::Kept, s.literals.size());
    qsizetype j = 0;
    for (qsizetype k = 0; k < s.literals.size(); ++k) {
        while (j < found.size() && found.at(j).pos < s.literals.at(k).token) ++j;
        if (j == found.size() || found.at(j).pos != s.literals.at(k).token) return std::nullopt;
        (*uses)[k] = found.at(j).use;
    }
    return text;
}

bool TranslationCache::learn(const QString& sql, const SourceShape& s, Shape& shape, Entry& entry)
{
    QVector<LiteralUse> tracked;
    const auto real = translate(sql, &tracked, s);
    if (!real) return false;
    const EngineStatement lifted = liftLiterals(*real, m_engine);
    QVector<LiteralUse> uses = tracked;

    for (int round = 0; round < 3; ++round) {
        // The same statement with a value of its own in each free literal.
        QString probe;
        probe.reserve(sql.size() + 16);
        qsizetype from = 0;
        for (qsizetype k = 0; k < s.literals.size(); ++k) {
            if (uses.at(k) == LiteralUse::Kept) continue;
            probe += QStringView(sql).mid(from, s.literals.at(k).start - from);
            probe += stand_in(s.literals.at(k), uses.at(k), int(k));
            from = s.literals.at(k).end;
        }
        probe += QStringView(sql).mid(from);
        SourceShape ps;
        if (!scanShape(probe, ps) || ps.key != s.key) return false;
        QVector<LiteralUse> probeUses;
        const auto other = translate(probe, &probeUses, ps);
        if (!other || probeUses != tracked) return false;
        const EngineStatement otherLifted = liftLiterals(*other, m_engine);

        if (otherLifted.text != lifted.text) {
            // A value written where the lifting leaves it in the text (a
            // select list, a type's size): those literals stay in the shape.
            bool more = false;
            for (qsizetype k = 0; k < ps.literals.size(); ++k) {
                if (uses.at(k) == LiteralUse::Kept) continue;
                BoundValue v;
                if (!derive(probe, ps.literals.at(k), uses.at(k), v)) return false;
                if (other->contains(v.text)) {
                    uses[k] = LiteralUse::Kept;
                    more = true;
                }
            }
            if (!more) return false;
            continue;
        }

        QHash<QString, int> slotOf;
        for (qsizetype k = 0; k < ps.literals.size(); ++k) {
            if (uses.at(k) == LiteralUse::Kept) continue;
            BoundValue v;
            if (!derive(probe, ps.literals.at(k), uses.at(k), v)) return false;
            const QString key = valueKey(v);
            if (slotOf.contains(key)) return false;
            slotOf.insert(key, int(k));
        }
        if (otherLifted.values.size() != lifted.values.size()) return false;
        entry.params.clear();
        entry.params.reserve(lifted.values.size());
        for (qsizetype j = 0; j < otherLifted.values.size(); ++j) {
            Param p;
            p.whole = lifted.values.at(j).whole;
            const int slot = slotOf.value(valueKey(otherLifted.values.at(j)), -1);
            if (slot < 0) {
                // A value of the translation's own, the same whatever the literals.
                if (!same(otherLifted.values.at(j), lifted.values.at(j))) return false;
                p.value = lifted.values.at(j);
            } else {
                p.slot = slot;
                p.use = uses.at(slot);
                BoundValue mine;
                if (!derive(sql, s.literals.at(slot), p.use, mine) || !same(mine, lifted.values.at(j))) return false;
            }
            entry.params.append(std::move(p));
        }
        if (shape.known && shape.uses != uses) return false;
        shape.uses = uses;
        shape.known = true;
        entry.text = lifted.text;
        entry.shape = analyseStatement(sql, &m_schema);
        return true;
    }
    return false;
}

} // namespace Ado::Internal
