#pragma once
// Conversions between text and numbers.
// CInt/CLng/CCur round half to even ("banker's rounding"); Format rounds
// half away from zero (see Format.h). Int floors, Fix truncates.

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace Common {

// A conversion that fails, with the runtime's error number and text:
// 6 overflow, 13 type mismatch. Higher layers report it like any error.
class ValueError : public std::runtime_error {
public:
    ValueError(long number, const QString& description);
    long Number() const { return m_number; }
    const QString& Description() const { return m_description; }

private:
    long m_number;
    QString m_description;
};

enum : long {
    errOverflow = 6,       // "オーバーフローしました。"
    errTypeMismatch = 13,  // "型が一致しません。"
};

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseTypeMismatch();

// The value of numeric text (NumericText.h), or empty.
std::optional<double> NumericValue(const QString& text);
// The value of a Variant the runtime takes for a number: a number, a
// Boolean (True -1, False 0) or numeric text; empty for Null, Empty, dates
// and any other value.
std::optional<double> NumericValueOf(const QVariant& value);

// CDbl of text: the value of numeric text; raises type mismatch otherwise
// (the empty text included).
double CDbl(const QString& text);

// CBool of text: "True" or "False" in any case, blanks around ignored, or
// numeric text, true when not zero ("-1", "1" true; "0", "00", "0.0"
// false); raises type mismatch otherwise (the empty text included).
bool CBool(const QString& text);

// Val: reads a number as far as it goes; blanks anywhere are skipped, no
// grouping commas; 0 when nothing reads ("12abc" -> 12, "1,234" -> 1,
// " 1 2 " -> 12). "&H"/"&O" read hex/octal as a signed 16-bit value, or
// 32-bit when larger ("&H1F" -> 31, "&HFFFF" -> -1, "&H10000" -> 65536).
double Val(const QString& text);

// Round half to even to a whole number ("2.5" -> 2, "3.5" -> 4, "-2.5" -> -2).
double RoundHalfEven(double value);
// Round(value, decimals): half to even at the given decimals, taken on
// the value's 15-digit decimal form so that 2.675 rounds as written.
double RoundHalfEven(double value, int decimals);
// Half away from zero at the given decimals (2.5 -> 3, -2.5 -> -3, 2.675 -> 2.68).
double RoundHalfAway(double value, int decimals = 0);

// CInt / CLng: half to even; values beyond the type raise overflow.
qint16 CInt(double value);
qint32 CLng(double value);
// The same for text: numeric text, otherwise type mismatch.
qint16 CInt(const QString& text);
qint32 CLng(const QString& text);
// A 64-bit whole number by the same rule (keys, counters).
qint64 CLngLng(double value);

// Int floors (Int(-2.5) = -3), Fix truncates (Fix(-2.5) = -2).
double Int(double value);
double Fix(double value);

// CSng: the value rounded to single precision; beyond its range raises overflow.
float CSng(double value);
float CSng(const QString& text);
// Single-precision comparisons: both sides rounded to float first, so that
// 0.1 typed and 0.1 held in a Single compare equal. -1, 0 or 1.
int SingleCompare(double a, double b);
bool SingleEqual(double a, double b);

} // namespace Common
