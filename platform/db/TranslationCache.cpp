#include "TranslationCache.h"

#include "ComError.h"

#include <QDate>

#include <atomic>

namespace Ado::Internal {

using Dialect::Internal::LiteralAt;
using Dialect::Internal::LiteralUse;

namespace {

// Markers of the literals in a shape's key: control characters, which a
// text outside its literals does not hold (scanShape refuses it then).
constexpr char16_t kTextMark = 1;
constexpr char16_t kIntegerMark = 2;
constexpr char16_t kDecimalMark = 3;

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
        v.integer = digits.toLongLong(&ok);
        v.text = piece(digits, borrow);
        return ok;
    }
    case SourceLiteral::Decimal:
        if (use != LiteralUse::Free) return false;
        v.kind = BoundValue::Kind::Decimal;
        v.integer = 0;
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

bool scanShape(const QString& sql, SourceShape& out)
{
    out.key.clear();
    out.literals.clear();
    const qsizetype n = sql.size();
    const QChar* s = sql.constData();
    out.key.reserve(n);
    qsizetype i = 0;
    qsizetype copied = 0;   // sql[copied, i) still to go to the key
    auto flush = [&](qsizetype upto) {
        out.key.append(s + copied, upto - copied);
        copied = upto;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.unicode() < 4) return false;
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
        qsizetype token = i;
        if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') ++i;
        if (s[i] == u'\'') {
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
            flush(i);
            out.key += kTextMark;
            out.literals.append(SourceLiteral{token, i, k, SourceLiteral::Text, doubled});
            i = copied = k;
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
            continue;
        }
        if (digit(c) || (c == u'.' && i + 1 < n && digit(s[i + 1]))) {
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                // A binary value stays as written.
                i += 2;
                while (i < n && isxdigit(s[i].toLatin1())) ++i;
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
                flush(i);
                out.key += dec ? kDecimalMark : kIntegerMark;
                out.literals.append(SourceLiteral{i, i, k, dec ? SourceLiteral::Decimal : SourceLiteral::Integer});
                copied = k;
            }
            i = k;
            continue;
        }
        if (c == u'@' || wordStart(c)) {
            ++i;
            while (i < n && wordChar(s[i])) ++i;
            continue;
        }
        ++i;
    }
    flush(n);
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
    if (!scanShape(sql, s) || s.literals.isEmpty() || s.literals.size() > kMostLiterals) return false;
    auto it = m_kept->shapes.find(s.key);
    if (it == m_kept->shapes.end()) {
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

QString TranslationCache::keptKey(const QString& sql, const SourceShape& s, const Shape& shape) const
{
    QString key;
    for (qsizetype k = 0; k < s.literals.size(); ++k) {
        if (shape.uses.at(k) != LiteralUse::Kept) continue;
        const SourceLiteral& lit = s.literals.at(k);
        key += QStringView(sql).mid(lit.start, lit.end - lit.start);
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
        if (!derive(sql, s.literals.at(p.slot), p.use, out.values.emplace_back(), true)) return false;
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
