#include "Backend.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ado::Internal {

int Columns::find(const QString& name) const
{
    const auto e = exact.constFind(name);
    if (e != exact.cend())
        return *e;
    // Another spelling: fold it. Column names are plain ASCII, and then the
    // folded name is made on the stack rather than in a new string.
    const qsizetype n = name.size();
    constexpr qsizetype kShort = 64;
    if (n <= kShort) {
        QChar folded[kShort];
        const QChar* s = name.constData();
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = s[i].unicode();
            if (c >= 0x80)
                break;
            folded[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        }
        if (i == n) {
            const auto it = index.constFind(QString::fromRawData(folded, n));
            return it == index.cend() ? -1 : *it;
        }
    }
    const auto it = index.constFind(name.toLower());
    return it == index.cend() ? -1 : *it;
}

void RowTexts::reserve(qsizetype bytes, qsizetype count)
{
    drop();
    // UTF-16 never takes more units than UTF-8 takes bytes; one more per
    // text for its terminating zero.
    m_pending = bytes > 0 ? bytes + count : 0;
}

namespace {

// Decodes n bytes of well-formed UTF-8 to UTF-16 at out (room for n units
// at least); the units written, or -1 where the bytes are not well formed.
qsizetype decodeUtf8(const char* utf8, qsizetype n, char16_t* const start)
{
    char16_t* out = start;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    const unsigned char* const end = p + n;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // A run of plain ASCII goes eight bytes at a time, each byte
            // widened to its unit.
            while (end - p >= 8) {
#if defined(__SSE2__)
                const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
                if (_mm_movemask_epi8(eight))
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(eight, _mm_setzero_si128()));
#else
                quint64 eight;
                std::memcpy(&eight, p, 8);
                if (eight & 0x8080808080808080ull)
                    break;
                for (int k = 0; k < 8; ++k)
                    out[k] = char16_t(p[k]);
#endif
                out += 8;
                p += 8;
            }
            while (p < end && *p < 0x80)
                *out++ = *p++;
        } else if (c >= 0xC2 && c < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *out++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
            const char16_t u = char16_t(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                return -1;
            *out++ = u;
            p += 3;
        } else if (c >= 0xF0 && c < 0xF5 && end - p >= 4 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80
                   && (p[3] & 0xC0) == 0x80) {
            const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
                | (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF)
                return -1;
            *out++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
            p += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

// The text at start (room for n + 1 units) of n UTF-8 bytes: decoded in
// place, or, for bytes that are not well-formed UTF-8, as fromUtf8 reads
// them (returned apart when it is longer than n). The length, or -1 with
// the text in apart.
qsizetype decodeInto(const char* utf8, qsizetype n, char16_t* start, QString& apart)
{
    qsizetype length = decodeUtf8(utf8, n, start);
    if (length < 0) {
        const QString read = QString::fromUtf8(utf8, n);
        if (read.size() > n) {
            apart = read;
            return -1;
        }
        std::memcpy(start, read.utf16(), size_t(read.size()) * sizeof(char16_t));
        length = read.size();
    }
    start[length] = 0;
    return length;
}

} // namespace

void TextBlock::renew(qsizetype units)
{
    m_block = QString(units, Qt::Uninitialized);
    m_base = reinterpret_cast<char16_t*>(m_block.data());
    m_room = units;
    m_used = 0;
}

void TextBlock::reuseIfIdle()
{
    // The acquire pairs with the release of the last holder's reference.
    if (m_base && m_block.data_ptr().d_ptr()->ref_.loadAcquire() == 1)
        m_used = 0;
}

QString TextBlock::decode(const char* utf8, qsizetype n)
{
    char16_t* const start = m_base + m_used;
    QString apart;
    const qsizetype length = decodeInto(utf8, n, start, apart);
    if (length < 0)
        return apart;
    m_used += length + 1;
    auto* block = m_block.data_ptr().d_ptr();
    block->ref();
    return QString(QString::DataPointer(block, start, length));
}

void TextBlock::drop()
{
    m_block = QString();
    m_base = nullptr;
    m_used = 0;
    m_room = 0;
}

QString RowTexts::add(const char* utf8, qsizetype n)
{
    if (n <= 0 || n + 1 > m_pending)
        return QString::fromUtf8(utf8, n);
    // A value kept alone keeps its block: blocks stay small, so that
    // keeping one short value of a wide row keeps little of the rest.
    if (!fits(n))
        renew(std::min(m_pending, std::max(kBlockUnits, n + 1)));
    m_pending -= n + 1;
    return decode(utf8, n);
}

QVariant TextArena::variant(const char* utf8, qsizetype n)
{
    if (n <= 0 || n + 1 > kBlockUnits / 4)
        return QVariant(QString::fromUtf8(utf8, n));
    reuseIfIdle();
    if (!fits(n))
        renew(kBlockUnits);
    return QVariant(decode(utf8, n));
}

Dialect::ColumnType columnTypeFromDeclared(const QString& declared)
{
    const QString t = declared.toLower();
    if (t.isEmpty())
        return Dialect::ColumnType::Text;
    // Dates first: "datetime", "smalldatetime", "date", "timestamp ...".
    if (t.contains(QLatin1String("date")) || t.startsWith(QLatin1String("timestamp")))
        return Dialect::ColumnType::Date;
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob")))
        return Dialect::ColumnType::Text;
    if (t.contains(QLatin1String("int")) || t == QLatin1String("bit") || t == QLatin1String("boolean")
        || t == QLatin1String("bool"))
        return Dialect::ColumnType::Integer;
    if (t.contains(QLatin1String("blob")) || t.contains(QLatin1String("binary")) || t == QLatin1String("image")
        || t == QLatin1String("bytea"))
        return Dialect::ColumnType::Binary;
    if (t.contains(QLatin1String("num")) || t.contains(QLatin1String("dec")) || t.contains(QLatin1String("real"))
        || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")) || t.contains(QLatin1String("money")))
        return Dialect::ColumnType::Decimal;
    return Dialect::ColumnType::Text;
}

Error truncationError()
{
    Error e;
    e.Number = errCommandFailed;
    e.SQLState = QStringLiteral("22001");
    e.NativeError = QStringLiteral("8152");
    e.Description = QStringLiteral("値が列の長さを超えるため、書き込めませんでした（切り捨ては行いません）。");
    return e;
}

QString timeoutText()
{
    return QStringLiteral("データベースの処理が待ち時間内に終わりませんでした（タイムアウト）。");
}

QString lockTimeoutText()
{
    return QStringLiteral("ほかの処理がデータベースを更新中のため、待ち時間内に書き込みを始められませんでした"
                          "（タイムアウト）。");
}

QString duplicateKeyText()
{
    return QStringLiteral("同じキーの行がすでにあるため、書き込めませんでした。");
}

QString lostConnectionText()
{
    return QStringLiteral("データベース サーバーとの接続が切れました。");
}

QString openFailedText(const QString& file)
{
    return QStringLiteral("データベース「%1」を開けませんでした。").arg(file);
}

QString serverUnreachableText(const QString& server)
{
    if (server.isEmpty())
        return QStringLiteral("データベース サーバーに接続できませんでした。");
    return QStringLiteral("データベース サーバー「%1」に接続できませんでした。").arg(server);
}

QString abortedText(const QString& reason)
{
    QString text = QStringLiteral("先の失敗でトランザクションは取り消され、何も書き込まれていません。"
                                  "取り消してからやり直してください。");
    if (!reason.isEmpty())
        text += QStringLiteral("（") + reason + QStringLiteral("）");
    return text;
}

bool isLengthCheck(const char* constraintName)
{
    return constraintName && qstrnicmp(constraintName, Dialect::lengthCheckPrefix, qstrlen(Dialect::lengthCheckPrefix)) == 0;
}

namespace {

inline unsigned unit(QChar c) { return c.unicode(); }
inline unsigned unit(char c) { return static_cast<unsigned char>(c); }

template <typename Char>
inline int digits(const Char* p, int n, bool* ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned c = unit(p[i]);
        if (c < '0' || c > '9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + int(c - '0');
    }
    return v;
}

// Making a local QDateTime asks the C library for the zone's offset. With TZ
// unset the C library takes the system zone and looks at its file again on
// every such question (a path walk and a stat each time); named once, before
// any thread starts, the zone is read once. ":/etc/localtime" is the system
// zone under its own name, so nothing about the conversions changes; a TZ
// the user set is kept.
const bool systemZoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    return true;
}();

// A local date and time as QDateTime. Values read repeat (the dates of one
// customer's rows, the rows of one day), so the last ones made are kept by
// their date and time and copied.
QDateTime localStamp(QDate date, QTime time)
{
    struct Slot {
        qint64 key = -1;
        QDateTime value;
    };
    constexpr int kSlots = 512;
    thread_local std::array<Slot, kSlots> made;
    const qint64 key = (date.toJulianDay() << 27) | time.msecsSinceStartOfDay();
    Slot& slot = made[size_t(quint64(key * 0x9E3779B97F4A7C15ull) >> 55) % kSlots];
    if (slot.key != key) {
        slot.value = QDateTime(date, time);
        slot.key = key;
    }
    return slot.value;
}

template <typename Char>
QDateTime parseStamp(const Char* p, int n)
{
    if (n < 10)
        return {};
    const unsigned sep = unit(p[4]);
    if ((sep != '-' && sep != '/') || unit(p[7]) != sep)
        return {};
    bool ok = true;
    const int y = digits(p, 4, &ok), mo = digits(p + 5, 2, &ok), d = digits(p + 8, 2, &ok);
    if (!ok)
        return {};
    const QDate date(y, mo, d);
    if (!date.isValid())
        return {};
    if (n == 10)
        return localStamp(date, QTime(0, 0));
    if (n < 16 || (unit(p[10]) != ' ' && unit(p[10]) != 'T') || unit(p[13]) != ':')
        return {};
    const int h = digits(p + 11, 2, &ok), mi = digits(p + 14, 2, &ok);
    int s = 0, ms = 0;
    int pos = 16;
    if (n >= 19 && unit(p[16]) == ':') {
        s = digits(p + 17, 2, &ok);
        pos = 19;
        if (pos < n && unit(p[pos]) == '.') {
            int scale = 100;
            ++pos;
            while (pos < n && unit(p[pos]) >= '0' && unit(p[pos]) <= '9') {
                ms += int(unit(p[pos]) - '0') * scale;
                scale /= 10;
                ++pos;
            }
        }
    }
    if (!ok || pos != n)
        return {};
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return {};
    return localStamp(date, time);
}

} // namespace

QDateTime parseStoredStamp(const QString& text)
{
    return parseStamp(text.constData(), int(text.size()));
}

QDateTime parseStoredStamp(const char* utf8, int bytes)
{
    return parseStamp(utf8, bytes);
}

QVariant canonicalNumber(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15)
        return QVariant(qlonglong(value));
    return QVariant(value);
}

QVariant canonicalDecimalText(const QByteArray& text)
{
    // Whole when there is no point/exponent, or only zeros after the point.
    const int dot = text.indexOf('.');
    const bool exp = text.contains('e') || text.contains('E');
    if (!exp) {
        bool whole = true;
        if (dot >= 0) {
            for (int i = dot + 1; i < text.size(); ++i)
                if (text.at(i) != '0') {
                    whole = false;
                    break;
                }
        }
        if (whole) {
            const char* const end = text.constData() + (dot >= 0 ? dot : text.size());
            const char* from = text.constData();
            if (from < end && *from == '+')
                ++from;
            qlonglong v = 0;
            const auto read = std::from_chars(from, end, v);
            if (read.ec == std::errc() && read.ptr == end && from < end)
                return QVariant(v);
        }
        // Plain decimals (what the engines write) read exactly as toDouble
        // reads them, without its general machinery.
        double d = 0;
        const char* const end = text.constData() + text.size();
        const auto read = std::from_chars(text.constData(), end, d);
        if (read.ec == std::errc() && read.ptr == end && !text.isEmpty())
            return canonicalNumber(d);
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok)
        return QVariant(QString::fromLatin1(text));
    return canonicalNumber(d);
}

} // namespace Ado::Internal
