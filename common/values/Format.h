#pragma once
// Format$: number patterns, date patterns and text
// patterns, plus the general number text (CStr of a number).
//
// Number patterns: up to three sections "positive;negative;zero".
//   "0" a digit always written, "#" a digit written when significant,
//   "." the decimal point, "," grouping by thousands when it stands between
//   digit placeholders (after the last one it divides by 1000), "%" times
//   100; "\x" and "..." are literal, as is any other character ("+", "-",
//   "円", blanks). Rounding is half away from zero at the pattern's decimals.
//   A negative number in the positive section (one section, or an empty
//   negative section) gets a leading "-"; an empty or missing zero section
//   takes the first. A value that rounds to zero is formatted as zero.
//   "0000" writes 12 as "0012"; "#,##0" 1234567 as "1,234,567"; "#,###" and
//   "#" write 0 as ""; "+0.00;-0.00;+0.00" writes -0.25 as "-0.25" and 0 as
//   "+0.00"; "0.00" writes -0.5 as "-0.50".
// Date patterns (letters in either case): yyyy yy y(day of year), m mm mmm
//   mmmm (minutes after h), d dd ddd dddd ddddd(short) dddddd(long),
//   aaa aaaa (曜日), w, q, h hh, n nn, s ss, AM/PM am/pm A/P a/p AMPM(午前/午後),
//   ggg (era name 平成), gg (平), g (H), ee (era year, two digits), e, c.
// Text patterns: "@" a character or a blank, "&" a character or nothing,
//   filled from the right unless "!" is given; "<" lower case, ">" upper case.
// Named patterns: "General Number", "Currency", "Fixed", "Standard",
//   "Percent", "General Date", "Long Date", "Short Date", "Long Time",
//   "Short Time".
// An empty pattern gives the general text of a number or date and leaves
// text as it is; "General Number" turns numeric text into its general text.

#include "Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <concepts>

namespace Common {

QString Format(double value, const QString& pattern = {});
// A Single is taken at its own 7 significant digits (0.1f is "0.1").
QString Format(float value, const QString& pattern = {});
QString FormatInteger(qint64 value, const QString& pattern = {});
// Any whole-number type (int, long, qint64, short...).
template <std::integral T>
    requires(!std::same_as<T, bool>)
QString Format(T value, const QString& pattern = {})
{
    return FormatInteger(static_cast<qint64>(value), pattern);
}
QString Format(Currency value, const QString& pattern = {});
// A date, or a stamp (its time part taking part when the pattern asks).
QString Format(const QDate& date, const QString& pattern = {});
QString Format(const QDateTime& stamp, const QString& pattern = {});
// Text formatted as a String: numeric text goes through a
// number pattern exactly as written (no binary rounding), date text through
// a date pattern, any text through a text pattern; text that does not fit
// the pattern's kind comes back unchanged.
QString Format(const QString& text, const QString& pattern = {});
inline QString Format(const char* text, const QString& pattern = {})
{
    return Format(QString::fromUtf8(text), pattern);
}
// A database or grid value by its type; null gives the empty text. With no
// pattern this is CStr of a Variant: numbers in their
// general text, dates "yyyy/mm/dd[ h:nn:ss]", a time "h:nn:ss", Booleans
// "True"/"False", text unchanged.
QString FormatValue(const QVariant& value, const QString& pattern = {});

// CStr of a Double: up to 15 significant digits, exponent form at 1E+15
// and from 1E-05 down ("1234.5", "-0.25", "1E+15", "1.5E-05").
QString GeneralNumber(double value);
// CStr of a Single: 7 significant digits, exponent form at 1E+07.
QString GeneralNumberSingle(float value);
// CStr of a date: "yyyy/mm/dd", with " h:nn:ss" when it has a time of day.
QString GeneralDate(const QDateTime& stamp);

} // namespace Common
