#pragma once
// The Japanese era calendar. Qt has none, so the table lives here.
//
// Start dates (Gregorian): 明治 1868/10/23 (明治元年9月8日 of the old lunar
// calendar, the same day the condition screens take as the earliest date),
// 大正 1912/07/30, 昭和 1926/12/25, 平成 1989/01/08, 令和 2019/05/01. Dates
// before 明治 have no era: the era tokens of a format give the empty text
// for the name and the western year for the era year.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace Common {

struct Era {
    QString name;  // "平成"
    QChar letter;  // 'H'
    QDate start;   // first day of the era
};

// The eras in time order, 明治 first.
const std::vector<Era>& Eras();

// Index into Eras() of the era a date falls in; empty before 明治.
std::optional<int> EraIndexOf(const QDate& date);

// Index of an era by its name ("平成"), its first character ("平") or its
// letter ("H", either case); empty when unknown.
std::optional<int> FindEra(const QString& nameOrLetter);

struct EraDate {
    int era = 0;   // index into Eras()
    int year = 0;  // era year, 1 for the first (元年)
};

// The era and era year of a date; empty before 明治.
std::optional<EraDate> ToEra(const QDate& date);

// How an era date outside its era is read.
enum class EraYears {
    RunOn,     // runs on into the next era: 昭和64/01/08 is 平成1/01/08,
               // 昭和70/01/01 is 平成7/01/01 (the date fields work so)
    WithinEra  // must lie inside the era: 平成1/01/01 and 平成31/12/31 are no dates
};

// The date of an era year, month and day. Empty when the day does not exist,
// the era year is below 1, or (WithinEra) the day lies outside the era.
std::optional<QDate> FromEra(int era, int eraYear, int month, int day,
                             EraYears years = EraYears::RunOn);

// The western year of an era year (昭和64 -> 1989); 0 when out of range.
int WesternYear(int era, int eraYear);

// Era name, letter and year of a date; empty / null / 0 before 明治.
QString EraName(const QDate& date);
QChar EraLetter(const QDate& date);
int EraYear(const QDate& date);

// A date written with an era: the era as name, first character or letter,
// the era year (or "元"), then month and day separated by "/", "-", "." or
// written "年", "月", "日" ("平成27/4/1", "H27.04.01", "平成元年1月8日",
// "S64-01-08"). Empty when it is not such a date.
std::optional<QDate> ParseEraDate(const QString& text, EraYears years = EraYears::RunOn);

} // namespace Common
