#include "NumberParse.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>

namespace Common {

namespace Detail {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x3000);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsMoneySign(QChar c)
{
    return c == u'\\' || c == QChar(0xFFE5) || c == QChar(0x00A5);
}

bool IsSign(QChar c)
{
    return c == u'+' || c == u'-';
}

} // namespace

namespace {

// The parts of numeric text: sign, the significant digits of the mantissa
// and the power of ten that goes with them.
struct Parts {
    bool negative = false;
    QVarLengthArray<char, 64> mantissa;   // every digit as written
    qsizetype first = 0;                  // the significant digits: [first, last)
    qsizetype last = 0;
    long long exponent = 0;               // value = mantissa[first, last) * 10^exponent
    // Decimal places above the first significant digit: the number lies in
    // [10^(magnitude-1), 10^magnitude).
    long long magnitude() const { return exponent + (last - first); }
    bool zero() const { return first == last; }
};

// Reads the shape of numeric text in place; false when it is not numeric
// text (the range of a double is not judged here).
bool ScanParts(const QString& text, Parts& p)
{
    const QChar* s = text.constData();
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    while (n > i && IsBlank(s[n - 1]))
        --n;

    // Leading sign and money sign, in either order ("-\1,000", "\-1,000").
    bool leadingSign = false;
    bool money = false;
    for (int round = 0; round < 2 && i < n; ++round) {
        if (!leadingSign && IsSign(s[i])) {
            leadingSign = true;
            p.negative = s[i] == u'-';
            ++i;
        } else if (!money && IsMoneySign(s[i])) {
            money = true;
            ++i;
        }
    }

    // Mantissa: integer digits with grouping commas between digits, then
    // an optional point and fraction digits.
    int fractionDigits = 0;
    bool anyDigit = false;
    while (i < n && (IsDigit(s[i]) || s[i] == u',')) {
        if (s[i] == u',') {
            if (!anyDigit || i + 1 >= n || !IsDigit(s[i + 1]))
                return false;
        } else {
            p.mantissa.append(static_cast<char>(s[i].unicode()));
            anyDigit = true;
        }
        ++i;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && IsDigit(s[i])) {
            p.mantissa.append(static_cast<char>(s[i].unicode()));
            ++fractionDigits;
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return false;

    long long exponent = 0;
    if (i < n && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && IsSign(s[i])) {
            negativeExponent = s[i] == u'-';
            ++i;
        }
        if (i >= n || !IsDigit(s[i]))
            return false;
        while (i < n && IsDigit(s[i])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i].unicode() - u'0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    if (!leadingSign && i < n && IsSign(s[i])) {
        p.negative = s[i] == u'-';
        ++i;
    }
    if (i != n)
        return false;

    // Digits without leading zeros; trailing zeros move into the exponent.
    p.first = 0;
    p.last = p.mantissa.size();
    while (p.first < p.last && p.mantissa[p.first] == '0')
        ++p.first;
    exponent -= fractionDigits;
    while (p.last > p.first && p.mantissa[p.last - 1] == '0') {
        --p.last;
        ++exponent;
    }
    p.exponent = exponent;
    return true;
}

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The correctly rounded double of digits * 10^exponent (digits without
// leading zeros, at least one).
double ValueOf(Parts& p)
{
    const qsizetype count = p.last - p.first;
    if (count <= 15 && p.exponent >= -22 && p.exponent <= 22) {
        // Both the digits and the power of ten are exact doubles, so one
        // multiplication or division rounds once, as the full conversion would.
        long long whole = 0;
        for (qsizetype k = p.first; k < p.last; ++k)
            whole = whole * 10 + (p.mantissa[k] - '0');
        const double digits = static_cast<double>(whole);
        return p.exponent >= 0 ? digits * kExactPowers[p.exponent] : digits / kExactPowers[-p.exponent];
    }
    // digits "e" exponent: the correctly rounded double of the text.
    p.mantissa.resize(p.last);
    p.mantissa.append('e');
    char exponentText[24];
    const auto written = std::to_chars(exponentText, exponentText + sizeof exponentText, p.exponent);
    p.mantissa.append(exponentText, written.ptr - exponentText);
    double value = 0.0;
    const auto parsed = std::from_chars(p.mantissa.data() + p.first, p.mantissa.data() + p.mantissa.size(), value);
    if (parsed.ec != std::errc()) {
        // Out of range: beyond the largest double (infinite, so that the
        // text is not numeric), or below the smallest (zero).
        value = p.magnitude() > 0 ? HUGE_VAL : 0.0;
    }
    return value;
}

} // namespace

std::optional<DecimalText> ScanNumber(const QString& text)
{
    // Every property rule and statement builder asks this, so it works on
    // the text in place: the only allocation is the digits of the result.
    Parts p;
    if (!ScanParts(text, p))
        return std::nullopt;
    DecimalText result;
    result.negative = p.negative;
    if (p.zero())
        return result;
    // Beyond the double range a text is not numeric.
    const long long magnitude = p.magnitude();
    if (magnitude > 309)
        return std::nullopt;
    if (magnitude < -400) {
        // Far below the smallest double: the value is zero.
        return result;
    }
    const double value = ValueOf(p);
    if (std::isinf(value))
        return std::nullopt;
    if (value == 0.0) {
        // Below the smallest double: zero, keeping its sign.
        result.value = result.negative ? -0.0 : 0.0;
        return result;
    }
    result.digits = QString::fromLatin1(p.mantissa.data() + p.first, p.last - p.first);
    result.exponent = static_cast<int>(p.exponent);
    result.value = result.negative ? -value : value;
    return result;
}

namespace {

// Digits with an optional minus sign and an optional decimal part, as the
// program's own codes and amounts come: a number however the rest of the
// rules read it. Anything else is left to the full scan.
bool plainDecimal(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    if (n == 0 || n > 300)
        return false;
    qsizetype i = p[0] == u'-' ? 1 : 0;
    const auto digitsFrom = [&](qsizetype from) {
        qsizetype k = from;
        while (k < n && p[k] >= u'0' && p[k] <= u'9')
            ++k;
        return k;
    };
    qsizetype end = digitsFrom(i);
    if (end == i)
        return false;
    if (end < n && p[end] == u'.') {
        const qsizetype after = digitsFrom(end + 1);
        if (after == end + 1)
            return false;
        end = after;
    }
    return end == n;
}

} // namespace

std::optional<double> PlainDecimalValue(const QString& text)
{
    // Up to 15 digits are a whole number below 2^53, and 10^15 is exact:
    // one division of two exact doubles rounds as a reading of the decimal
    // text does.
    if (text.size() > 17 || !plainDecimal(text))
        return std::nullopt;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    const bool negative = p[0] == u'-';
    qint64 mantissa = 0;
    int digits = 0, scale = 0;
    bool fraction = false;
    for (qsizetype i = negative ? 1 : 0; i < n; ++i) {
        if (p[i] == u'.') {
            fraction = true;
            continue;
        }
        mantissa = mantissa * 10 + (p[i].unicode() - u'0');
        ++digits;
        if (fraction)
            ++scale;
    }
    // Zero keeps the full scan's reading of its sign.
    if (digits > 15 || mantissa == 0)
        return std::nullopt;
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = double(mantissa) / kTens[scale];
    return negative ? -value : value;
}

bool IsNumber(const QString& text)
{
    if (plainDecimal(text))
        return true;
    Parts p;
    if (!ScanParts(text, p))
        return false;
    // Below 10^308 the number is a finite double without computing it; only
    // the last decade below the largest double needs the value.
    if (p.zero() || p.magnitude() <= 308)
        return true;
    if (p.magnitude() > 309)
        return false;
    return !std::isinf(ValueOf(p));
}

DecimalText DecimalDigits(double value, int significant)
{
    DecimalText result;
    if (!std::isfinite(value) || value == 0.0)
        return result;
    Parts p;
    ScanParts(QString::number(value, 'e', significant - 1), p);
    result.negative = p.negative;
    result.digits = QString::fromLatin1(p.mantissa.data() + p.first, p.last - p.first);
    result.exponent = static_cast<int>(p.exponent);
    result.value = value;
    return result;
}

QString CanonicalText(const DecimalText& number)
{
    if (number.digits.isEmpty())
        return QStringLiteral("0");
    QString body;
    const int e = number.exponent;
    const qsizetype len = number.digits.size();
    if (e >= 0) {
        body = number.digits + QString(e, u'0');
    } else {
        const qsizetype point = len + e;
        if (point > 0)
            body = number.digits.left(point) + u'.' + number.digits.mid(point);
        else
            body = QStringLiteral("0.") + QString(-point, u'0') + number.digits;
    }
    return number.negative ? u'-' + body : body;
}

RoundedDigits RoundDigits(const DecimalText& number, int decimals, bool halfEven)
{
    RoundedDigits r;
    if (decimals < 0)
        decimals = 0;
    QString integer;
    QString fraction;
    if (!number.digits.isEmpty()) {
        if (number.exponent >= 0) {
            integer = number.digits + QString(number.exponent, u'0');
        } else {
            const qsizetype point = number.digits.size() + number.exponent;
            if (point > 0) {
                integer = number.digits.left(point);
                fraction = number.digits.mid(point);
            } else {
                fraction = QString(-point, u'0') + number.digits;
            }
        }
    }
    bool up = false;
    if (fraction.size() > decimals) {
        const QChar first = fraction[decimals];
        if (first > u'5') {
            up = true;
        } else if (first == u'5') {
            // The digits carry no trailing zeros: anything after the 5 is above half.
            const bool tie = fraction.size() == decimals + 1;
            if (!tie || !halfEven) {
                up = true;
            } else {
                const QString kept = integer + fraction.left(decimals);
                up = !kept.isEmpty() && (kept.back().unicode() - u'0') % 2 == 1;
            }
        }
        fraction.truncate(decimals);
    }
    fraction = fraction.leftJustified(decimals, u'0');
    if (up) {
        QString all = integer + fraction;
        qsizetype i = all.size() - 1;
        while (i >= 0 && all[i] == u'9') {
            all[i] = u'0';
            --i;
        }
        if (i < 0)
            all.prepend(u'1');
        else
            all[i] = QChar(all[i].unicode() + 1);
        integer = all.left(all.size() - decimals);
        fraction = all.right(decimals);
    }
    qsizetype lead = 0;
    while (lead < integer.size() && integer[lead] == u'0')
        ++lead;
    r.integer = integer.mid(lead);
    r.fraction = fraction;
    return r;
}

bool RoundedDigits::IsZero() const
{
    if (!integer.isEmpty())
        return false;
    for (QChar c : fraction)
        if (c != u'0')
            return false;
    return true;
}

} // namespace Detail

} // namespace Common
