#pragma once
// How the date field reads a typed date: by its byte length and where its
// slashes stand, in one of three layouts (year-month-day, year-month,
// month-day), with two-digit years widened and the result tested as a
// calendar date. Pure functions, so that they can be fed any text.

#include <QDate>
#include <QString>

#include <optional>

namespace InputFieldCtl {

// Layouts of InKBN.
enum InKBN_style_u3 { InKbnYMD = 1, InKbnYM = 2, InKbnMD = 3 };

// The date parts as the text gave them: year four characters, month and
// day two.
struct DateParts {
    QString nen;
    QString tuki;
    QString hi;
    QDate date() const;
};

// 90..99 -> 19xx, 00..89 -> 20xx; empty for anything but two digits.
QString prf_Nen2To4(const QString& twoDigits);

// Reads text in the layout inKbn (1..3); currentYear stands for the year
// of a month-day text. Empty when the length, the slashes, the shape or
// the calendar refuse it. Layouts outside 1..3 are not read here.
std::optional<DateParts> ParseFieldDate(const QString& text, int inKbn, int currentYear);

// The earliest date the field accepts.
inline QDate EarliestFieldDate() { return QDate(1753, 1, 1); }

} // namespace InputFieldCtl
