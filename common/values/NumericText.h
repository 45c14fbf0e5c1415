#pragma once
// Which texts are numbers and dates. Every screen, every
// statement builder and the SQL renderer use these; nothing re-implements them.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace Common {

// True for text that is a number: blanks around it, one
// sign (leading, or trailing), grouping commas, one decimal point, an
// exponent, and the money form with a leading yen or backslash ("\1,234").
bool IsNumeric(const QString& text);

// The number in numeric text written canonically: no blanks, no grouping,
// no money sign, no exponent, no trailing zeros after the point, "-" only
// when negative ("1,200.50" -> "1200.5", " -0 " -> "0", "1E3" -> "1000").
// Empty optional when the text is not numeric.
std::optional<QString> CanonicalNumber(const QString& text);

// True for text that is a date ("2015/4/1", "2015/04/01",
// "2015-04-01"; "20150401" is NOT a date for IsDate).
bool IsDate(const QString& text);

// A date typed as text in the shapes the system accepts, including
// "yyyymmdd"; two-digit years as SQL Server reads them (00-49 -> 20xx,
// 50-99 -> 19xx). Empty optional when it is not a date.
std::optional<QDate> ParseDateText(const QString& text);

// The same for a stamp with an optional time part "hh:mm[:ss]".
std::optional<QDateTime> ParseStampText(const QString& text);

// The same stamp as its date and its time of day, with no look at the time
// zone (a local QDateTime costs one).
struct StampParts {
    QDate date;
    QTime time;
    bool operator==(const StampParts&) const = default;
};
std::optional<StampParts> ParseStampParts(const QString& text);

// A two-digit year (0-99) placed in the hundred years from windowStart:
// with 1950 (as dates typed as text are read) 49 -> 2049 and 50 -> 1950;
// a screen with its own window passes its own start (1930: 29 -> 2029).
// Other years come back unchanged.
int WidenYear(int year, int windowStart = 1950);

} // namespace Common
