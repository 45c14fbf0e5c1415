/*
 * Does money arithmetic on whole ten-thousandths, widening to 128 bits where a step could leave 64
 * and coming back through Narrow, which raises overflow. Doubles, rates and texts that are not
 * plain amounts become decimal digits and meet in FromDecimal, which rounds once to four places.
 * Divide holds the tie rule for amounts already in raw form, as in Round, ToLong and division by a
 * whole number.
 */
#include "Currency.h"

#include "Conversions.h"
#include "NumberParse.h"

#include <cmath>

namespace Common {

namespace {

using Wide = __int128;

constexpr Wide MaxRaw = std::numeric_limits<qint64>::max();
constexpr Wide MinRaw = std::numeric_limits<qint64>::min();

qint64 Narrow(Wide value)
{
    if (value > MaxRaw || value < MinRaw)
        RaiseOverflow();
    return static_cast<qint64>(value);
}

// value / divisor (divisor > 0), the tie rounded to even or away from zero.
Wide Divide(Wide value, Wide divisor, bool halfEven = true)
{
    // C++ division truncates toward zero and the remainder takes the sign of value. The sign is
    // read from the remainder, since a quotient of 0 has none. With divisor 10000, -25000 gives -2
    // and a tie, and stays at the even -2; -35000 gives -3 and moves to -4.
    Wide quotient = value / divisor;
    Wide remainder = value % divisor;
    const bool negative = remainder < 0;
    if (negative)
        remainder = -remainder;
    const Wide twice = remainder * 2;
    if (twice > divisor || (twice == divisor && (!halfEven || quotient % 2 != 0)))
        quotient += negative ? -1 : 1;
    return quotient;
}

Wide Power10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A decimal in ten-thousandths, half to even at the fourth place.
Currency FromDecimal(const Detail::DecimalText& d)
{
    if (d.digits.isEmpty())
        return Currency();
    // Size plus exponent is the count of digits before the point. Stopping above 16 keeps the sum
    // below within 128 bits on input such as 1e30; Narrow settles the exact limit.
    if (d.digits.size() + d.exponent > 16)
        RaiseOverflow();
    const Detail::RoundedDigits r = Detail::RoundDigits(d, 4, true);
    Wide raw = 0;
    for (QChar c : r.integer + r.fraction)
        raw = raw * 10 + (c.unicode() - u'0');
    return Currency::FromRaw(Narrow(d.negative ? -raw : raw));
}

// The decimal digits of a non-negative wide number.
QString WideDigits(Wide value)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

} // namespace

Currency Currency::FromInteger(qint64 whole)
{
    return FromRaw(Narrow(static_cast<Wide>(whole) * Scale));
}

Currency Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        RaiseOverflow();
    // Fourteen decimals in exponent form are fifteen significant digits, so 0.1 + 0.2 arrives as
    // 0.3.
    const auto d = Detail::ScanNumber(QString::number(value, 'e', 14));
    return FromDecimal(*d);
}

namespace {
// The plain amounts most texts are ("1980", "-12.5", "0.0300"): a minus
// sign or none, one to fourteen whole digits, and one to four after a
// point or no point; read straight into ten-thousandths, with nothing to
// round. Empty for any other text (the full scan reads it).
std::optional<Currency> PlainAmount(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = n > 0 && p[0] == u'-';
    if (negative)
        ++i;
    const auto digit = [&](qsizetype at) { return at < n && p[at] >= u'0' && p[at] <= u'9'; };
    qint64 whole = 0;
    const qsizetype wholeStart = i;
    for (; digit(i); ++i) {
        // Fourteen whole digits keep the raw value under 10^18, inside 64 bits, so this path needs
        // no overflow check.
        if (i - wholeStart == 14)
            return std::nullopt;
        whole = whole * 10 + (p[i].unicode() - u'0');
    }
    if (i == wholeStart)
        return std::nullopt;
    qint64 fraction = 0;
    int places = 0;
    if (i < n && p[i] == u'.') {
        for (++i; digit(i); ++i) {
            if (++places > 4)
                return std::nullopt;
            fraction = fraction * 10 + (p[i].unicode() - u'0');
        }
        if (places == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    // Pads the fraction to four places: in "-12.5" the 5 becomes 5000, and raw is -(120000 +
    // 5000).
    for (; places < 4; ++places)
        fraction *= 10;
    const qint64 raw = whole * Currency::Scale + fraction;
    return Currency::FromRaw(negative ? -raw : raw);
}
} // namespace

std::optional<Currency> Currency::Parse(const QString& text)
{
    if (const auto plain = PlainAmount(text))
        return plain;
    const auto d = Detail::ScanNumber(text);
    if (!d)
        return std::nullopt;
    return FromDecimal(*d);
}

Currency Currency::CCur(const QString& text)
{
    const auto c = Parse(text);
    if (!c)
        RaiseTypeMismatch();
    return *c;
}

double Currency::ToDouble() const
{
    // Going through the decimal text gives the double nearest to the amount as written.
    return ToString().toDouble();
}

QString Currency::ToString() const
{
    const bool negative = m_raw < 0;
    // Through unsigned arithmetic, so that the minimum has a magnitude.
    const quint64 magnitude = negative ? 0 - static_cast<quint64>(m_raw) : static_cast<quint64>(m_raw);
    QString text = QString::number(magnitude / Scale);
    quint64 fraction = magnitude % Scale;
    if (fraction != 0) {
        // Left zeros restore the place value before trailing zeros go: raw 300 becomes "0300",
        // then "03", giving 0.03.
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        text += u'.' + f;
    }
    return negative ? u'-' + text : text;
}

qint32 Currency::ToLong() const
{
    const Wide whole = Divide(m_raw, Scale);
    if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
        RaiseOverflow();
    return static_cast<qint32>(whole);
}

qint64 Currency::Fix() const
{
    return m_raw / Scale;
}

qint64 Currency::Int() const
{
    qint64 whole = m_raw / Scale;
    // The division truncated toward zero, so a negative remainder means one step further down:
    // -2.5 gives -2, then -3.
    if (m_raw % Scale < 0)
        --whole;
    return whole;
}

Currency Currency::Round(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    // The unit is the raw weight of the last place kept. At two decimals it is 100, so 1.2450, raw
    // 12450, gives 124 with a tie and stays 1.24; RoundHalfAway makes it 1.25. Rounding up near
    // the maximum can raise overflow.
    const Wide unit = Power10(4 - decimals);
    return FromRaw(Narrow(Divide(m_raw, unit) * unit));
}

Currency Currency::RoundHalfAway(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    const Wide unit = Power10(4 - decimals);
    return FromRaw(Narrow(Divide(m_raw, unit, false) * unit));
}

Currency Currency::operator-() const
{
    // Widened first, since the minimum has no positive counterpart in 64 bits; negating it raises
    // overflow.
    return FromRaw(Narrow(-static_cast<Wide>(m_raw)));
}

Currency& Currency::operator+=(Currency other)
{
    // Narrow throws before the assignment, so on overflow the amount keeps its old value.
    m_raw = Narrow(static_cast<Wide>(m_raw) + other.m_raw);
    return *this;
}

Currency& Currency::operator-=(Currency other)
{
    m_raw = Narrow(static_cast<Wide>(m_raw) - other.m_raw);
    return *this;
}

Currency operator*(Currency a, Currency b)
{
    const Wide product = static_cast<Wide>(a.m_raw) * b.m_raw; // fits: 2 * 63 bits < 127
    return Currency::FromRaw(Narrow(Divide(product, Currency::Scale)));
}

Currency operator*(Currency a, qint64 b)
{
    return Currency::FromRaw(Narrow(static_cast<Wide>(a.m_raw) * b));
}

Currency Currency::Times(double factor) const
{
    if (!std::isfinite(factor))
        RaiseOverflow();
    // The factor's 15-digit decimal form times the amount, rounded once.
    const auto f = Detail::DecimalDigits(factor);
    if (f.digits.isEmpty() || m_raw == 0)
        return Currency();
    Wide mantissa = 0;
    for (QChar c : f.digits)
        mantissa = mantissa * 10 + (c.unicode() - u'0');
    const Wide magnitude = m_raw < 0 ? -static_cast<Wide>(m_raw) : static_cast<Wide>(m_raw);
    Detail::DecimalText product;
    // For 1980 times 0.08, raw 19800000 times 8 is 158400000 with exponent -6 (-2 from the factor,
    // -4 from the scale); stripped of zeros that is 1584 with exponent -1, or 158.4.
    product.negative = (m_raw < 0) != f.negative;
    product.digits = WideDigits(magnitude * mantissa); // below 2^113: fits
    product.exponent = f.exponent - 4;
    while (product.digits.endsWith(u'0')) {
        product.digits.chop(1);
        ++product.exponent;
    }
    return FromDecimal(product);
}

double operator/(Currency a, Currency b)
{
    if (b.m_raw == 0)
        throw ValueError(11, QStringLiteral("0 で除算しました。"));
    return static_cast<double>(a.m_raw) / static_cast<double>(b.m_raw);
}

Currency operator/(Currency a, qint64 b)
{
    if (b == 0)
        throw ValueError(11, QStringLiteral("0 で除算しました。"));
    Wide value = a.m_raw;
    Wide divisor = b;
    // Divide needs a positive divisor, so the sign moves to the value; in 128 bits even the 64-bit
    // minimum can be negated.
    if (divisor < 0) {
        value = -value;
        divisor = -divisor;
    }
    return Currency::FromRaw(Narrow(Divide(value, divisor)));
}

} // namespace Common
