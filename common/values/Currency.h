#pragma once
// Currency: a 64-bit whole number of ten-thousandths, so
// money adds up exactly. Conversions into it round half to even to four
// decimals; anything beyond ±922,337,203,685,477.5807 raises overflow
// (Conversions.h, ValueError number 6).

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace Common {

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    // A whole amount (yen).
    static Currency FromInteger(qint64 whole);
    // The stored ten-thousandths.
    static constexpr Currency FromRaw(qint64 raw) { Currency c; c.m_raw = raw; return c; }
    // CCur of a double: half to even at four decimals of its 15-digit form.
    static Currency FromDouble(double value);
    // CCur of text: numeric text (grouping, yen sign, exponent...), exactly,
    // half to even at four decimals; empty when the text is not numeric.
    // Raises overflow when numeric but out of range.
    static std::optional<Currency> Parse(const QString& text);
    // The same, raising type mismatch for text that is not numeric.
    static Currency CCur(const QString& text);

    static constexpr Currency Max() { return FromRaw(std::numeric_limits<qint64>::max()); }
    static constexpr Currency Min() { return FromRaw(std::numeric_limits<qint64>::min()); }

    constexpr qint64 Raw() const { return m_raw; }
    double ToDouble() const;
    // The plain decimal text: no grouping, no trailing zeros ("1234.5", "-0.0001", "0").
    QString ToString() const;
    // CLng of the amount: half to even; overflow beyond 32 bits.
    qint32 ToLong() const;
    // The whole part, truncated (Fix) or floored (Int).
    qint64 Fix() const;
    qint64 Int() const;
    // Round(amount, decimals) half to even, decimals 0..4.
    Currency Round(int decimals = 0) const;
    // Half away from zero, as Format shows it.
    Currency RoundHalfAway(int decimals = 0) const;

    bool IsZero() const { return m_raw == 0; }
    bool IsNegative() const { return m_raw < 0; }

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Products are exact before the one rounding to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, qint64 b);
    friend Currency operator*(qint64 a, Currency b) { return b * a; }
    // Currency times a double (a rate): computed on the decimal form, half to even.
    Currency Times(double factor) const;
    // Currency / Currency is a Double; division by zero raises.
    friend double operator/(Currency a, Currency b);
    // Currency / whole number, half to even at four decimals.
    friend Currency operator/(Currency a, qint64 b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    qint64 m_raw = 0;
};

} // namespace Common
