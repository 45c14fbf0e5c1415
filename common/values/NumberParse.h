#pragma once
// Internal: the one scanner of numeric text, shared by the numeric test,
// the conversions and Currency.

#include <QString>

#include <optional>

namespace Common::Detail {

// A number as the text gave it: value = (negative ? -1 : 1) * digits * 10^exponent,
// digits without leading zeros ("" for zero).
struct DecimalText {
    bool negative = false;
    QString digits;
    int exponent = 0;
    double value = 0.0;
};

bool IsBlank(QChar c);
QString TrimBlanks(const QString& text);

// Scans numeric text; empty optional when the text is not numeric or does
// not fit a double.
std::optional<DecimalText> ScanNumber(const QString& text);
// ScanNumber(text).has_value(), without computing the number.
bool IsNumber(const QString& text);
// The value ScanNumber gives, for the plain decimals a quick reading covers
// (a minus sign, at most 15 digits, a decimal point, nothing else, not
// zero); empty for any other text.
std::optional<double> PlainDecimalValue(const QString& text);

// A finite double's decimal form with `significant` digits (rounded half
// away from zero), as the runtime shows it; `value` is the double itself.
// Near the largest double that form can lie beyond the double range (its
// text would not scan), so it is built from the digits alone.
DecimalText DecimalDigits(double value, int significant = 15);

// The canonical decimal text of a scanned number.
QString CanonicalText(const DecimalText& number);

// |number| rounded to `decimals` places: half away from zero (Format) or
// half to even (Round, CCur).
struct RoundedDigits {
    QString integer;   // no leading zeros, "" for zero
    QString fraction;  // exactly `decimals` digits
    bool IsZero() const;
};
RoundedDigits RoundDigits(const DecimalText& number, int decimals, bool halfEven);

} // namespace Common::Detail
