// The functions and the collation that translated texts call on SQLite.

#include "DialectInternal.h"
#include "Sjis.h"

#include <QVarLengthArray>

#include <sqlite3.h>

#include <cmath>
#include <cstring>

namespace Ado::Dialect {

using namespace Internal;

namespace {

QString textArg(sqlite3_value* v)
{
    const void* p = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    return QString(reinterpret_cast<const QChar*>(p), bytes / 2);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

inline char16_t upperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// A UTF-16 unit of a text SQLite hands over: in a UTF-16 database the text
// may lie at an odd address inside its record.
inline char16_t unitAt(const void* p, int i)
{
    char16_t c;
    std::memcpy(&c, static_cast<const char*>(p) + 2 * i, 2);
    return c;
}

// The units of a text SQLite hands over, aligned: in a UTF-16 database the
// text may lie at an odd address inside its record, and is then copied.
const char16_t* alignedUnits(const void* p, int n, QVarLengthArray<char16_t, 128>& copy)
{
    if (reinterpret_cast<quintptr>(p) % alignof(char16_t) == 0)
        return static_cast<const char16_t*>(p);
    copy.resize(n);
    std::memcpy(copy.data(), p, size_t(n) * 2);
    return copy.constData();
}

int jaci(void*, int l1, const void* a, int l2, const void* b)
{
    int n1 = l1 / 2, n2 = l2 / 2;
    bool ascii = true;
    for (int i = 0; i < n1 && ascii; ++i) ascii = unitAt(a, i) < 0x80;
    for (int i = 0; i < n2 && ascii; ++i) ascii = unitAt(b, i) < 0x80;
    if (!ascii) {
        QVarLengthArray<char16_t, 128> ca, cb;
        return CompareKeyTexts(alignedUnits(a, n1, ca), n1, alignedUnits(b, n2, cb), n2);
    }
    // Plain ASCII: the key is the text in upper case without trailing blanks.
    while (n1 > 0 && unitAt(a, n1 - 1) == u' ') --n1;
    while (n2 > 0 && unitAt(b, n2 - 1) == u' ') --n2;
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const char16_t x = upperAscii(unitAt(a, i)), y = upperAscii(unitAt(b, i));
        if (x != y) return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// UTF-8 as UTF-16, into a buffer on the stack for the usual lengths.
void utf16Of(const unsigned char* s, int n, QVarLengthArray<char16_t, 128>& out)
{
    out.clear();
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        char32_t u = 0;
        int more = 0;
        if (c < 0x80) { u = c; }
        else if ((c & 0xE0) == 0xC0) { u = c & 0x1F; more = 1; }
        else if ((c & 0xF0) == 0xE0) { u = c & 0x0F; more = 2; }
        else if ((c & 0xF8) == 0xF0) { u = c & 0x07; more = 3; }
        else { u = 0xFFFD; }
        ++i;
        for (; more > 0 && i < n && (s[i] & 0xC0) == 0x80; --more, ++i) u = (u << 6) | (s[i] & 0x3F);
        if (more > 0) u = 0xFFFD;
        if (u >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((u - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((u - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(u));
        }
    }
}

// The same on the UTF-8 the database holds, so that SQLite need not make a
// UTF-16 copy of both texts in memory of its own for every comparison (an
// index seek compares many times).
int jaci8(void*, int l1, const void* s1, int l2, const void* s2)
{
    const auto* a = static_cast<const unsigned char*>(s1);
    const auto* b = static_cast<const unsigned char*>(s2);
    bool ascii = true;
    for (int i = 0; i < l1 && ascii; ++i) ascii = a[i] < 0x80;
    for (int i = 0; i < l2 && ascii; ++i) ascii = b[i] < 0x80;
    if (!ascii) {
        QVarLengthArray<char16_t, 128> ua, ub;
        utf16Of(a, l1, ua);
        utf16Of(b, l2, ub);
        return CompareKeyTexts(ua.constData(), ua.size(), ub.constData(), ub.size());
    }
    int n1 = l1, n2 = l2;
    while (n1 > 0 && a[n1 - 1] == ' ') --n1;
    while (n2 > 0 && b[n2 - 1] == ' ') --n2;
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const char16_t x = upperAscii(a[i]), y = upperAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// like(pattern, value [, escape]): SQLite calls it for "value LIKE pattern".
void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // The value is read from the UTF-8 it is held in, into memory of this
    // call, rather than converted by SQLite into memory of its own.
    const auto matches = [argv](const LikePattern& p) {
        const auto* u = sqlite3_value_text(argv[1]);
        QVarLengthArray<char16_t, 128> wide;
        utf16Of(u, u ? sqlite3_value_bytes(argv[1]) : 0, wide);
        return LikeMatches(p, wide.constData(), wide.size()) ? 1 : 0;
    };
    // The pattern is read once per statement while it stays the same
    // (SQLite keeps it with the statement for a constant pattern).
    using Compiled = std::shared_ptr<const LikePattern>;
    auto* kept = static_cast<Compiled*>(sqlite3_get_auxdata(ctx, 0));
    if (kept && (argc != 3 || sqlite3_get_auxdata(ctx, 2))) {
        sqlite3_result_int(ctx, matches(**kept));
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1) { sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1); return; }
        escape = e.at(0);
    }
    auto* compiled = new Compiled(CompileLike(textArg(argv[0]), escape));
    // Matched before it is handed over: SQLite may let it go at once.
    const int m = matches(**compiled);
    sqlite3_set_auxdata(ctx, 0, compiled, [](void* c) { delete static_cast<Compiled*>(c); });
    if (argc == 3) sqlite3_set_auxdata(ctx, 2, reinterpret_cast<void*>(1), nullptr);
    sqlite3_result_int(ctx, m);
}

void normFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, TextKey(textArg(argv[0])));
}

void resultNumber(sqlite3_context* ctx, double v, int scale)
{
    if (scale >= 0) {
        const double f = std::pow(10.0, scale);
        v = std::round(v * f) / f;     // half away from zero, as SQL Server rounds
        if (scale == 0 && std::fabs(v) < 9.0e18) { sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(v)); return; }
    }
    sqlite3_result_double(ctx, v);
}

// shop_num(x [, scale]): a value as SQL Server converts it to a number:
// numeric text (blanks around allowed, empty = 0) or a number; anything else
// fails the statement. With a scale, rounded to it.
void numFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int scale = argc > 1 ? sqlite3_value_int(argv[1]) : -1;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER: sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return;
    case SQLITE_FLOAT: resultNumber(ctx, sqlite3_value_double(argv[0]), scale); return;
    default: break;
    }
    const QString text = textArg(argv[0]);
    const auto n = CanonicalNumber(text, false);
    if (!n) {
        const QByteArray msg = QStringLiteral("Conversion failed when converting the value '%1' to a number").arg(text).toUtf8();
        sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
        return;
    }
    if (!n->contains(u'.')) {
        bool ok = false;
        const qlonglong v = n->toLongLong(&ok);
        if (ok) { sqlite3_result_int64(ctx, v); return; }
    }
    resultNumber(ctx, n->toDouble(), scale);
}

// shop_right(x, n): the last n characters, as SQL Server's RIGHT.
void rightFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) { sqlite3_result_error(ctx, "Invalid length parameter passed to the right function", -1); return; }
    // The last n characters taken from the UTF-8 the value is held in; a
    // character outside the basic plane (two units to SQL Server) or text
    // that is not well-formed goes the way of UTF-16.
    {
        const auto* u = sqlite3_value_text(argv[0]);
        const int size = sqlite3_value_bytes(argv[0]);
        int from = size;
        bool plain = u != nullptr || size == 0;
        for (sqlite3_int64 taken = 0; plain && from > 0 && taken < n; ++taken) {
            int lead = from - 1;
            while (lead > 0 && (u[lead] & 0xC0) == 0x80 && from - lead < 3) --lead;
            const int len = from - lead;
            const unsigned c = u[lead];
            plain = (len == 1 && c < 0x80) || (len == 2 && (c & 0xE0) == 0xC0) || (len == 3 && (c & 0xF0) == 0xE0);
            from = lead;
        }
        if (plain) {
            sqlite3_result_text(ctx, reinterpret_cast<const char*>(u) + from, size - from, SQLITE_TRANSIENT);
            return;
        }
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, n >= s.size() ? s : s.right(int(n)));
}

// shop_lenb(x): the length of a text in Shift-JIS bytes, as the declared
// length of a text column counts it.
// Counted from the UTF-8 the value is held in, so that the check of every
// text written costs no conversion; text that is not well-formed UTF-8 is
// counted from its UTF-16 form as SQLite reads it.
void lenbFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    {
        const auto* u = sqlite3_value_text(argv[0]);
        const int size = sqlite3_value_bytes(argv[0]);
        int bytes = 0;
        int i = 0;
        bool wellFormed = u != nullptr || size == 0;
        while (wellFormed && i < size) {
            const unsigned c = u[i];
            if (c < 0x80) {
                ++bytes;
                ++i;
            } else if (c >= 0xC2 && c < 0xE0 && i + 1 < size && (u[i + 1] & 0xC0) == 0x80) {
                bytes += Common::SjisWidth(QChar(char16_t(((c & 0x1F) << 6) | (u[i + 1] & 0x3F))));
                i += 2;
            } else if (c >= 0xE0 && c < 0xF0 && i + 2 < size && (u[i + 1] & 0xC0) == 0x80
                       && (u[i + 2] & 0xC0) == 0x80) {
                const char16_t cp = char16_t(((c & 0x0F) << 12) | ((u[i + 1] & 0x3F) << 6) | (u[i + 2] & 0x3F));
                wellFormed = cp >= 0x800 && !QChar::isSurrogate(cp);
                bytes += Common::SjisWidth(QChar(cp));
                i += 3;
            } else if (c >= 0xF0 && c < 0xF5 && i + 3 < size && (u[i + 1] & 0xC0) == 0x80
                       && (u[i + 2] & 0xC0) == 0x80 && (u[i + 3] & 0xC0) == 0x80) {
                const char32_t cp = (char32_t(c & 0x07) << 18) | (char32_t(u[i + 1] & 0x3F) << 12)
                    | (char32_t(u[i + 2] & 0x3F) << 6) | char32_t(u[i + 3] & 0x3F);
                wellFormed = cp >= 0x10000 && cp <= 0x10FFFF;
                bytes += 2;   // a surrogate pair: one byte a unit
                i += 4;
            } else {
                wellFormed = false;
            }
        }
        if (wellFormed) {
            sqlite3_result_int(ctx, bytes);
            return;
        }
    }
    const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int n = sqlite3_value_bytes16(argv[0]) / 2;
    int bytes = 0;
    for (int i = 0; i < n; ++i)
        bytes += p[i] < 0x80 ? 1 : Common::SjisWidth(QChar(p[i]));
    sqlite3_result_int(ctx, bytes);
}

// shop_fit(x, n, bytes, pad): x as CONVERT(VARCHAR(n), x) gives it (see FitText).
void fitFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 4; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, FitText(textArg(argv[0]), sqlite3_value_int(argv[1]), sqlite3_value_int(argv[2]) != 0,
                            sqlite3_value_int(argv[3]) != 0));
}

// shop_min(x), shop_max(x): the smallest and largest text under the shop
// collation. Of spellings the collation takes as equal, the lowest in
// binary order wins, so that both engines return the same one.
template <bool Max>
void extremeStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    auto** best = static_cast<QString**>(sqlite3_aggregate_context(ctx, sizeof(QString*)));
    if (!best) { sqlite3_result_error_nomem(ctx); return; }
    QString v = textArg(argv[0]);
    if (!*best) { *best = new QString(std::move(v)); return; }
    int c = CompareKeys(v, **best);
    if (Max) c = -c;
    if (c < 0 || (c == 0 && CompareSpellings(v, **best) < 0)) **best = std::move(v);
}

void extremeFinal(sqlite3_context* ctx)
{
    auto** best = static_cast<QString**>(sqlite3_aggregate_context(ctx, 0));
    if (!best || !*best) { sqlite3_result_null(ctx); return; }
    resultText(ctx, **best);
    delete *best;
    *best = nullptr;
}

} // namespace

void PrepareSqlite(sqlite3* db)
{
    const int det = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation_v2(db, "JACI", SQLITE_UTF16, nullptr, jaci, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_collation_v2(db, "JACI", SQLITE_UTF8, nullptr, jaci8, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 2, det, nullptr, likeFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "like", 3, det, nullptr, likeFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_norm", 1, det, nullptr, normFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_num", 1, det, nullptr, numFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_num", 2, det, nullptr, numFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_right", 2, det, nullptr, rightFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_lenb", 1, det, nullptr, lenbFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_function_v2(db, "shop_fit", 4, det, nullptr, fitFn, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "shop_min", 1, det, nullptr, nullptr, extremeStep<false>, extremeFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "shop_max", 1, det, nullptr, nullptr, extremeStep<true>, extremeFinal, nullptr);
    if (rc != SQLITE_OK)
        throw Platform::ComError(Platform::errDatabase,
                                 QStringLiteral("Cannot register the SQL Server functions: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))),
                                 QStringLiteral("Ado.Dialect"));
}

} // namespace Ado::Dialect
