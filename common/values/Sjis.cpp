/*
 * Measures, cuts and searches text by its size in CP932 bytes, and converts text to and from those
 * bytes. Measuring reads a width table filled once per process; converting uses an iconv
 * descriptor kept per thread. LeftB and RightB turn their request into a byte range for MidB, and
 * PadRightB builds on LeftB. A surrogate pair counts two bytes in the sums and in the walks alike,
 * so LenB agrees with the positions in MidB and InStrB.
 */
#include "Sjis.h"

#include <QtGlobal>

#include <array>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace Common {

namespace {

// A converter per thread: iconv descriptors carry state and must not be shared.
class Converter {
public:
    // iconv_open takes the target encoding first. On failure it returns -1 cast to iconv_t, which
    // Valid and the destructor test for.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at an unconvertible or
    // incomplete sequence, leaving `in`/`out` at that point.
    bool Run(char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        // Back to the initial state, so a call that stopped early leaves nothing behind for the
        // next one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return iconv(m_cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    }

private:
    iconv_t m_cd;
};

Converter& ToSjisConverter()
{
    thread_local Converter converter("CP932", "UTF-16LE");
    return converter;
}

Converter& FromSjisConverter()
{
    thread_local Converter converter("UTF-16LE", "CP932");
    return converter;
}

// Bytes of each BMP character in CP932; 0 where it has no form.
struct WidthTable {
    std::array<quint8, 65536> width{};
};

const WidthTable& Widths()
{
    static WidthTable table;
    static std::once_flag once;
    // Later callers wait until the first has filled the table; afterwards it is only read, so no
    // lock is needed.
    std::call_once(once, [] {
        Converter converter("CP932", "UTF-16LE");
        if (!converter.Valid())
            qFatal("CP932 converter missing from the C library");
        for (uint code = 0; code < 65536; ++code) {
            // Half a pair has no conversion of its own; its entry stays 0 and ByteWidth gives it
            // 1.
            if (code >= 0xD800 && code <= 0xDFFF)
                continue;
            char16_t unit = static_cast<char16_t>(code);
            char buffer[8];
            char* in = reinterpret_cast<char*>(&unit);
            size_t inLeft = 2;
            char* out = buffer;
            size_t outLeft = sizeof buffer;
            if (converter.Run(in, inLeft, out, outLeft))
                table.width[code] = static_cast<quint8>(out - buffer);
        }
    });
    return table;
}

int ByteWidth(QChar c)
{
    const quint8 w = Widths().width[c.unicode()];
    if (w != 0)
        return w;
    return c.isSurrogate() ? 1 : 2;
}

// Length in UTF-16 units of the character starting at i (a surrogate pair is one).
qsizetype CharLength(const QString& text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

int CharBytes(const QString& text, qsizetype i, qsizetype length)
{
    return length == 2 ? 2 : ByteWidth(text[i]);
}

} // namespace

int SjisWidth(QChar c)
{
    return ByteWidth(c);
}

int LenB(const QString& text)
{
    const auto& widths = Widths().width;
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const quint8 w = widths[u];
        // A lone or paired surrogate counts 1 per unit: a pair makes 2.
        total += w != 0 ? w : (QChar::isSurrogate(u) ? 1 : 2);
    }
    return total;
}

QString LeftB(const QString& text, int bytes)
{
    // MidB takes a negative count as "to the end", so it must become 0 here.
    return MidB(text, 1, bytes < 0 ? 0 : bytes);
}

QString RightB(const QString& text, int bytes)
{
    if (bytes <= 0)
        return {};
    const int total = LenB(text);
    if (bytes >= total)
        return text;
    // For the last 2 bytes of "aあb" (4 bytes) the start is 3. That is the second half of "あ", so
    // just "b" comes back, one byte short.
    return MidB(text, total - bytes + 1, bytes);
}

QString MidB(const QString& text, int start, int bytes)
{
    if (start < 1)
        start = 1;
    // 64 bits, because start plus bytes can pass the int range. A count of 0 puts last before
    // first, and nothing is taken.
    const qint64 first = start;                                   // first byte taken
    const qint64 last = bytes < 0 ? std::numeric_limits<qint64>::max()
                                  : first + static_cast<qint64>(bytes) - 1;
    QString result;
    qint64 position = 1; // byte position of the current character
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        const int width = CharBytes(text, i, length);
        if (position > last)
            break;
        if (position >= first && position + width - 1 <= last)
            result += QStringView(text).mid(i, length);
        position += width;
        i += length;
    }
    return result;
}

int InStrB(const QString& text, const QString& find, int start)
{
    if (start < 1)
        start = 1;
    if (find.isEmpty())
        return start <= LenB(text) + 1 ? start : 0;
    int position = 1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        // Tested only where a character begins; a start inside a two-byte character moves on to
        // the next one.
        if (position >= start && QStringView(text).mid(i).startsWith(find))
            return position;
        position += CharBytes(text, i, length);
        i += length;
    }
    return 0;
}

QString PadRightB(const QString& text, int bytes)
{
    QString cut = LeftB(text, bytes);
    // "あい" cut to 3 bytes is "あ" with 2, so one blank fills the place of the split character.
    const int missing = bytes - LenB(cut);
    if (missing > 0)
        cut += QString(missing, u' ');
    return cut;
}

// Surrogates have width 0, so a character outside the BMP gives false; an empty text gives true.
bool IsSjisText(const QString& text)
{
    const auto& widths = Widths().width;
    for (QChar c : text)
        if (widths[c.unicode()] == 0)
            return false;
    return true;
}

QByteArray ToSjis(const QString& text)
{
    Converter& converter = ToSjisConverter();
    QByteArray result;
    result.reserve(text.size() * 2);
    // One character per call, so an unconvertible one costs a single "?" and the rest goes on.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        char buffer[8];
        char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData() + i));
        size_t inLeft = static_cast<size_t>(length) * 2;
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        if (converter.Valid() && converter.Run(in, inLeft, out, outLeft))
            result.append(buffer, out - buffer);
        else
            result.append('?');
        i += length;
    }
    return result;
}

QString FromSjis(const QByteArray& bytes)
{
    Converter& converter = FromSjisConverter();
    if (!converter.Valid())
        return QString::fromLatin1(bytes);
    QString result;
    result.reserve(bytes.size());
    QByteArray input = bytes;
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    // Each pass converts up to 256 units. E2BIG just means that the buffer is full, and the next
    // pass goes on from where `in` stopped.
    while (inLeft > 0) {
        char16_t buffer[256];
        char* out = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        const bool ok = converter.Run(in, inLeft, out, outLeft);
        const qsizetype units = (reinterpret_cast<char16_t*>(out) - buffer);
        result.append(QStringView(buffer, units));
        if (!ok && errno != E2BIG) {
            // An invalid or cut sequence: one replacement character per byte.
            result.append(QChar(QChar::ReplacementCharacter));
            // Without this step the loop would meet the same bad byte forever.
            ++in;
            --inLeft;
        }
    }
    return result;
}

} // namespace Common
