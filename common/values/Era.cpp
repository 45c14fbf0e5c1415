/*
 * Maps dates to Japanese eras and back, and reads era dates from text. The table in Eras is the
 * shared base: an era is passed around as its index there, and the order of the entries matters.
 * ParseEraDate splits the text into era, year, month and day and leaves the calendar and era
 * checks to FromEra.
 */
#include "Era.h"

namespace Common {

const std::vector<Era>& Eras()
{
    // Must stay in ascending order of start, because EraIndexOf searches from the end; a new era
    // goes last so that existing indexes keep their meaning.
    static const std::vector<Era> eras = {
        {QStringLiteral("明治"), u'M', QDate(1868, 10, 23)},
        {QStringLiteral("大正"), u'T', QDate(1912, 7, 30)},
        {QStringLiteral("昭和"), u'S', QDate(1926, 12, 25)},
        {QStringLiteral("平成"), u'H', QDate(1989, 1, 8)},
        {QStringLiteral("令和"), u'R', QDate(2019, 5, 1)},
    };
    return eras;
}

std::optional<int> EraIndexOf(const QDate& date)
{
    if (!date.isValid())
        return std::nullopt;
    const auto& eras = Eras();
    // The latest start not after the date wins, and the start day belongs to the new era:
    // 2019/04/30 gives 3, 2019/05/01 gives 4. Dates before 1868/10/23 have none.
    for (int i = static_cast<int>(eras.size()) - 1; i >= 0; --i)
        if (date >= eras[i].start)
            return i;
    return std::nullopt;
}

std::optional<int> FindEra(const QString& nameOrLetter)
{
    const auto& eras = Eras();
    for (int i = 0; i < static_cast<int>(eras.size()); ++i) {
        const Era& era = eras[i];
        if (nameOrLetter == era.name || nameOrLetter == era.name.left(1))
            return i;
        if (nameOrLetter.size() == 1 && nameOrLetter[0].toUpper() == era.letter)
            return i;
    }
    return std::nullopt;
}

std::optional<EraDate> ToEra(const QDate& date)
{
    const auto index = EraIndexOf(date);
    if (!index)
        return std::nullopt;
    // The calendar year in which an era starts is its year 1, and the count goes up on 1 January:
    // 1989/01/08 is year 1, 1990/01/01 is year 2.
    return EraDate{*index, date.year() - Eras()[*index].start.year() + 1};
}

int WesternYear(int era, int eraYear)
{
    if (era < 0 || era >= static_cast<int>(Eras().size()) || eraYear < 1)
        return 0;
    // Year 55 of 昭和 is 1926 + 55 - 1 = 1980.
    const int year = Eras()[era].start.year() + eraYear - 1;
    return year <= 9999 ? year : 0;
}

std::optional<QDate> FromEra(int era, int eraYear, int month, int day, EraYears years)
{
    const int year = WesternYear(era, eraYear);
    if (year == 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    // 平成 31/05/01 is the real day 2019/05/01 but already 令和, so WithinEra refuses it.
    if (years == EraYears::WithinEra && EraIndexOf(date) != era)
        return std::nullopt;
    return date;
}

QString EraName(const QDate& date)
{
    const auto index = EraIndexOf(date);
    return index ? Eras()[*index].name : QString();
}

QChar EraLetter(const QDate& date)
{
    const auto index = EraIndexOf(date);
    return index ? Eras()[*index].letter : QChar();
}

int EraYear(const QDate& date)
{
    const auto era = ToEra(date);
    return era ? era->year : 0;
}

namespace {

bool ReadNumber(const QString& s, qsizetype& i, int maxDigits, int& value)
{
    const qsizetype begin = i;
    value = 0;
    // Stops after maxDigits and leaves the rest in place, so the 3 of "123" read with a limit of 2
    // fails the caller's next check.
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && i - begin < maxDigits) {
        value = value * 10 + (s[i].unicode() - u'0');
        ++i;
    }
    return i > begin;
}

} // namespace

std::optional<QDate> ParseEraDate(const QString& text, EraYears years)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    std::optional<int> era;
    // Two-character name first, then one character or letter.
    if (s.size() >= 2)
        if (auto found = FindEra(s.left(2)); found && s.left(2) == Eras()[*found].name) {
            era = found;
            i = 2;
        }
    // Falls back to one character, a short name or a letter: "昭55/1/2" and "s55/1/2" both give
    // 1980/01/02.
    if (!era && !s.isEmpty()) {
        era = FindEra(s.left(1));
        i = 1;
    }
    if (!era)
        return std::nullopt;
    // "昭和 55/01/02": blanks after the era name are allowed.
    while (i < s.size() && (s[i] == u' ' || s[i] == QChar(0x3000)))
        ++i;

    int year = 0;
    if (i < s.size() && s[i] == u'元') {
        year = 1;
        ++i;
    } else if (!ReadNumber(s, i, 2, year)) {
        return std::nullopt;
    }
    if (i >= s.size())
        return std::nullopt;

    int month = 0;
    int day = 0;
    const QChar separator = s[i];
    if (separator == u'年') {
        ++i;
        if (!ReadNumber(s, i, 2, month) || i >= s.size() || s[i] != u'月')
            return std::nullopt;
        ++i;
        if (!ReadNumber(s, i, 2, day) || i >= s.size() || s[i] != u'日')
            return std::nullopt;
        ++i;
    } else if (separator == u'/' || separator == u'-' || separator == u'.') {
        ++i;
        // The second separator must equal the first, so "S55/01-02" is refused.
        if (!ReadNumber(s, i, 2, month) || i >= s.size() || s[i] != separator)
            return std::nullopt;
        ++i;
        if (!ReadNumber(s, i, 2, day))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    return FromEra(*era, year, month, day, years);
}

} // namespace Common
