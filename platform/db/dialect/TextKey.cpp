// The shop databases' collation: Japanese, case-insensitive, blind to
// width (full/half forms) and to hiragana/katakana, trailing blanks ignored.
// Both engines compare the same key, so they agree row for row.

#include "DialectInternal.h"

#include "Sjis.h"

#include <QVarLengthArray>

#include <algorithm>

namespace Ado::Dialect::Internal {

namespace {

inline QChar foldChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') return QChar(char16_t(u - 32));
    if (u >= 0x3041 && u <= 0x3096) return QChar(char16_t(u + 0x60));   // hiragana -> katakana
    if (u == 0x309D || u == 0x309E) return QChar(char16_t(u + 0x60));  // iteration marks
    return c;
}

// Code point order for UTF-16 text (surrogates sort above the BMP).
inline int codePoint(char16_t c)
{
    if (c >= 0xD800 && c < 0xE000) return c + 0x2000;
    if (c >= 0xE000) return c - 0x800;
    return c;
}

} // namespace

struct LikeElem {
    enum Kind { Any, One, Lit, Class } kind;
    QChar ch;
    QString set;      // for Class: pairs of (from, to)
    bool negate = false;
};

namespace {

// The first ']' after position i, or -1. Scans each part of the pattern
// once however many '[' it holds, so a long pattern costs its length.
class NextClose {
public:
    explicit NextClose(const QString& p) : m_p(p) {}
    int after(int i)
    {
        if (m_at != -1 && m_at <= i) m_at = int(m_p.indexOf(u']', i + 1));
        return m_at;
    }

private:
    const QString& m_p;
    int m_at = -2;     // -2 not looked for yet; -1 none left
};

QList<LikeElem> parseLike(const QString& p, QChar escape)
{
    QList<LikeElem> out;
    NextClose closing(p);
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (!escape.isNull() && c == escape && i + 1 < p.size()) {
            out.append({LikeElem::Lit, p.at(++i), {}, false});
        } else if (c == u'%') {
            if (out.isEmpty() || out.last().kind != LikeElem::Any)
                out.append({LikeElem::Any, {}, {}, false});
        } else if (c == u'_') {
            out.append({LikeElem::One, {}, {}, false});
        } else if (c == u'[' && closing.after(i) > i) {
            const int close = closing.after(i);
            QString body = p.mid(i + 1, close - i - 1);
            LikeElem e{LikeElem::Class, {}, {}, false};
            if (body.startsWith(u'^') && body.size() > 1) { e.negate = true; body.remove(0, 1); }
            for (int k = 0; k < body.size(); ++k) {
                if (k + 2 < body.size() && body.at(k + 1) == u'-') {
                    e.set += body.at(k); e.set += body.at(k + 2); k += 2;
                } else {
                    e.set += body.at(k); e.set += body.at(k);
                }
            }
            out.append(e);
            i = close;
        } else {
            out.append({LikeElem::Lit, c, {}, false});
        }
    }
    return out;
}

bool elemMatches(const LikeElem& e, QChar c)
{
    switch (e.kind) {
    case LikeElem::One: return true;
    case LikeElem::Lit: return e.ch == c;
    case LikeElem::Class: {
        bool in = false;
        for (int k = 0; k + 1 < e.set.size(); k += 2)
            if (c >= e.set.at(k) && c <= e.set.at(k + 1)) { in = true; break; }
        return in != e.negate;
    }
    case LikeElem::Any: return true;
    }
    return false;
}

} // namespace

namespace {

// The key of the text most names are written in, made without Qt's
// normaliser: ASCII, the CJK punctuation and kana block, the unified
// ideographs and the full- and half-width forms. Each of these characters
// is its own NFKC form or has a single-character one; the only composition
// among them is a voiced or semi-voiced mark (combining, or half-width
// U+FF9E/U+FF9F) with the character before it. Both are taken from Qt's
// normaliser once, so the key is NFKC's, character for character.
class FastKeys {
public:
    FastKeys()
    {
        const auto fill = [this](char16_t from, char16_t to) {
            for (char16_t c = from;; ++c) {
                const QString one(QChar{c});
                const QString k = one.normalized(QString::NormalizationForm_KC);
                // A character that NFKC spells with more than one, or that is
                // a mark combining with what stands before it, is no single
                // key character: such texts take the normaliser.
                if (k.size() == 1 && QChar::combiningClass(c) == 0 && QChar::combiningClass(k.at(0).unicode()) == 0)
                    m_map[c] = k.at(0).unicode();
                else if (k.size() == 1 && (k.at(0) == QChar(0x3099) || k.at(0) == QChar(0x309A)))
                    m_map[c] = k.at(0).unicode();
                if (c == to) break;
            }
        };
        fill(0x20, 0x7E);
        fill(0x3000, 0x30FF);
        fill(0x4E00, 0x9FFF);
        fill(0xFF01, 0xFF9F);
        for (char16_t base = 0x3000; base <= 0x30FF; ++base)
            for (int m = 0; m < 2; ++m) {
                const QString pair = QString(QChar{base}) + QChar(char16_t(0x3099 + m));
                const QString c = pair.normalized(QString::NormalizationForm_C);
                if (c.size() == 1) m_voiced[m][base - 0x3000] = c.at(0).unicode();
            }
    }

    // False when the text holds a character outside the fast set.
    template <class Out>
    bool key(const char16_t* s, qsizetype n, Out& out) const
    {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t k = m_map[s[i]];
            if (!k) return false;
            if ((k == 0x3099 || k == 0x309A) && !out.isEmpty()) {
                const char16_t before = out.back();
                if (before >= 0x3000 && before <= 0x30FF) {
                    if (const char16_t v = m_voiced[k - 0x3099][before - 0x3000]) {
                        out.back() = v;
                        continue;
                    }
                }
            }
            out.push_back(k);
        }
        return true;
    }

private:
    char16_t m_map[0x10000] = {};          // 0: not in the fast set
    char16_t m_voiced[2][0x100] = {};     // the composed form of U+30xx with a mark
};

const FastKeys& fastKeys()
{
    static const FastKeys k;
    return k;
}

template <class Buffer>
void foldAndTrim(Buffer& b)
{
    for (auto& c : b) c = foldChar(QChar(c)).unicode();
    while (!b.isEmpty() && b.back() == u' ') b.pop_back();
}

} // namespace

bool FastTextKey(const char16_t* text, qsizetype n, QVarLengthArray<char16_t, 64>& key)
{
    key.clear();
    if (!fastKeys().key(text, n, key)) return false;
    foldAndTrim(key);
    return true;
}

int CompareKeyTexts(const char16_t* a, qsizetype n1, const char16_t* b, qsizetype n2)
{
    QVarLengthArray<char16_t, 64> ka, kb;
    if (FastTextKey(a, n1, ka) && FastTextKey(b, n2, kb)) {
        // Every fast key character lies in the basic plane outside the
        // surrogates: code point order is the order of the units.
        const qsizetype n = std::min(ka.size(), kb.size());
        for (qsizetype i = 0; i < n; ++i)
            if (ka[i] != kb[i]) return ka[i] < kb[i] ? -1 : 1;
        return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
    }
    return CompareKeys(QString::fromRawData(reinterpret_cast<const QChar*>(a), n1),
                       QString::fromRawData(reinterpret_cast<const QChar*>(b), n2));
}

QString TextKey(const QString& text)
{
    {
        QVarLengthArray<char16_t, 64> key;
        if (FastTextKey(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), key))
            return QString(reinterpret_cast<const QChar*>(key.constData()), key.size());
    }
    return NormalisedTextKey(text);
}

QString NormalisedTextKey(const QString& text)
{
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) { ascii = false; break; }
    QString s = ascii ? text : text.normalized(QString::NormalizationForm_KC);
    for (QChar& c : s) c = foldChar(c);
    int end = s.size();
    while (end > 0 && s.at(end - 1) == u' ') --end;
    s.truncate(end);
    return s;
}

int CompareKeys(const QString& a, const QString& b)
{
    const QString ka = TextKey(a);
    const QString kb = TextKey(b);
    const int n = std::min(ka.size(), kb.size());
    for (int i = 0; i < n; ++i) {
        const char16_t x = ka.at(i).unicode(), y = kb.at(i).unicode();
        if (x != y) return codePoint(x) < codePoint(y) ? -1 : 1;
    }
    return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
}

namespace {

// Greedy match of a key with back-tracking to the last %.
bool matchKey(const QChar* v, qsizetype n, const QList<LikeElem>& p)
{
    qsizetype vi = 0;
    int pi = 0, starP = -1;
    qsizetype starV = -1;
    while (vi < n) {
        if (pi < p.size() && p.at(pi).kind == LikeElem::Any) {
            starP = pi++;
            starV = vi;
        } else if (pi < p.size() && elemMatches(p.at(pi), v[vi])) {
            ++pi; ++vi;
        } else if (starP >= 0) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi).kind == LikeElem::Any) ++pi;
    return pi == p.size();
}

} // namespace

struct LikePattern {
    QList<LikeElem> elems;
};

std::shared_ptr<const LikePattern> CompileLike(const QString& pattern, QChar escape)
{
    if (!escape.isNull()) escape = foldChar(escape);
    auto p = std::make_shared<LikePattern>();
    p->elems = parseLike(TextKey(pattern), escape);
    return p;
}

bool LikeMatches(const LikePattern& pattern, const char16_t* value, qsizetype n)
{
    QVarLengthArray<char16_t, 64> key;
    if (FastTextKey(value, n, key))
        return matchKey(reinterpret_cast<const QChar*>(key.constData()), key.size(), pattern.elems);
    const QString v = NormalisedTextKey(QString::fromRawData(reinterpret_cast<const QChar*>(value), n));
    return matchKey(v.constData(), v.size(), pattern.elems);
}

bool LikeMatch(const QString& value, const QString& pattern, QChar escape)
{
    const QString v = TextKey(value);
    if (!escape.isNull()) escape = foldChar(escape);
    const QList<LikeElem> p = parseLike(TextKey(pattern), escape);
    // Greedy match with back-tracking to the last %.
    int vi = 0, pi = 0, starP = -1, starV = -1;
    while (vi < v.size()) {
        if (pi < p.size() && p.at(pi).kind == LikeElem::Any) {
            starP = pi++;
            starV = vi;
        } else if (pi < p.size() && elemMatches(p.at(pi), v.at(vi))) {
            ++pi; ++vi;
        } else if (starP >= 0) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi).kind == LikeElem::Any) ++pi;
    return pi == p.size();
}

QString LikePrefixKey(const QString& pattern)
{
    const QString key = TextKey(pattern);
    qsizetype end = 0;
    while (end < key.size() && key.at(end) != u'%' && key.at(end) != u'_' && key.at(end) != u'[') ++end;
    return key.left(end);
}

QString KeyAbove(const QString& prefixKey)
{
    // U+10FFFF: no key character sorts above it, by code point as the keys
    // compare on both engines.
    return prefixKey + QString::fromUcs4(U"\U0010FFFF", 1);
}

int CompareSpellings(const QString& a, const QString& b)
{
    const QList<uint> x = a.toUcs4(), y = b.toUcs4();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())   ? -1
        : std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1
                                                                                : 0;
}

QString FitText(const QString& text, int length, bool bytes, bool pad)
{
    if (length < 0) return text;
    if (bytes) return pad ? Common::PadRightB(text, length) : Common::LeftB(text, length);
    QString s = text;
    if (s.size() > length) {
        qsizetype n = length;
        if (n > 0 && s.at(n - 1).isHighSurrogate()) --n;   // a pair is not split
        s.truncate(n);
    }
    if (pad && s.size() < length) s += QString(length - s.size(), u' ');
    return s;
}

QString LikeToSimilar(const QString& keyPattern)
{
    QString out;
    const QString special = QStringLiteral("|*+?{}()\\");
    NextClose closing(keyPattern);
    for (int i = 0; i < keyPattern.size(); ++i) {
        const QChar c = keyPattern.at(i);
        if (c == u'[' && closing.after(i) > i) {
            const int close = closing.after(i);
            out += u'[';
            for (int k = i + 1; k < close; ++k) {
                const QChar d = keyPattern.at(k);
                if (d == u'\\' || d == u'[') out += u'\\';
                out += d;
            }
            out += u']';
            i = close;
        } else if (c == u'[' || special.contains(c)) {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

void KeyCharMaps(QString* from, QString* to)
{
    from->clear();
    to->clear();
    for (char16_t c = 0x3041; c <= 0x3096; ++c) { *from += QChar(c); *to += QChar(char16_t(c + 0x60)); }
    for (char16_t c = 0x309D; c <= 0x309E; ++c) { *from += QChar(c); *to += QChar(char16_t(c + 0x60)); }
}

} // namespace Ado::Dialect::Internal
