/*
 * Answers whether text is a number or a date, and reads dates and stamps out of it. The numeric
 * questions go straight to the shared scanner. The date questions meet in ParseDateTime, which
 * tries QuickDate first and otherwise cuts the text into a date part and a time part, each with
 * its own parser. DateShapes carries the difference between the strict test and the wider reading.
 * Nothing is kept between calls, but a date without a year depends on the current day.
 */
#include "NumericText.h"

#include "Clock.h"
#include "Era.h"
#include "NumberParse.h"

namespace Common {

bool IsNumeric(const QString& text)
{
    return Detail::IsNumber(text);
}

std::optional<QString> CanonicalNumber(const QString& text)
{
    const auto number = Detail::ScanNumber(text);
    if (!number)
        return std::nullopt;
    return Detail::CanonicalText(*number);
}

namespace {

struct DateShapes {
    bool compact = false;   // "yyyymmdd"
    bool fraction = false;  // seconds with a fraction ("10:00:00.123")
    bool isoT = false;      // "T" between date and time
};

// ASCII digits only: full-width digits fail, though QChar::isDigit accepts them. Empty text fails
// too, so toInt in the callers never meets an empty part.
bool AllDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}


std::optional<QDate> MakeDate(QStringView y, QStringView m, QStringView d)
{
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d))
        return std::nullopt;
    // A one- or two-digit year is widened below, so "15" becomes 2015; three digits are refused.
    if (y.size() > 4 || y.size() == 3 || m.size() > 2 || d.size() > 2)
        return std::nullopt;
    const int year = y.size() <= 2 ? WidenYear(y.toInt()) : y.toInt();
    // Four typed digits can still be too small: "0099" gives 99 and is refused here.
    if (year < 100 || year > 9999)
        return std::nullopt;
    const QDate date(year, m.toInt(), d.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> ParseDatePart(const QString& s, const DateShapes& shapes)
{
    if (s.isEmpty())
        return std::nullopt;
    if (shapes.compact && s.size() == 8 && AllDigits(s))
        return MakeDate(QStringView(s).left(4), QStringView(s).mid(4, 2), QStringView(s).mid(6, 2));

    // Era forms ("平成27/4/1", "H27年4月1日") belong to the era calendar.
    if (auto era = ParseEraDate(s))
        return era;

    // "2015年4月1日"
    if (s.endsWith(u'日')) {
        const qsizetype y = s.indexOf(u'年');
        const qsizetype m = s.indexOf(u'月');
        if (y > 0 && m > y) {
            const QStringView v(s);
            // In "2015年4月1日" y is 4, m is 6 and the size is 9, so the day starts at 7 and is 9 - 6
            // - 2 = 1 character long.
            return MakeDate(v.left(y), v.mid(y + 1, m - y - 1), v.mid(m + 1, s.size() - m - 2));
        }
        return std::nullopt;
    }

    // A text without a slash stays one part and goes on to the hyphen. Separators cannot be mixed:
    // "2015/4-1" splits at the slash into two parts, and "4-1" then fails the digit test.
    for (QChar separator : {u'/', u'-'}) {
        const auto parts = QStringView(s).split(separator);
        if (parts.size() == 3)
            return MakeDate(parts[0], parts[1], parts[2]);
        if (parts.size() == 2) {
            // Month and day of the current year.
            const QString year = QString::number(Clock::Today().year());
            // "2/29" is therefore a date only while the current year is a leap year.
            return MakeDate(year, parts[0], parts[1]);
        }
    }
    return std::nullopt;
}

std::optional<QTime> ParseTimePart(const QString& s, const DateShapes& shapes)
{
    const auto parts = QStringView(s).split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    QStringView secondsText = parts.size() == 3 ? parts[2] : QStringView(u"0");
    int millis = 0;
    if (shapes.fraction) {
        const qsizetype point = secondsText.indexOf(u'.');
        if (point >= 0) {
            const QStringView fraction = secondsText.mid(point + 1);
            if (!AllDigits(fraction))
                return std::nullopt;
            // Padded or cut to milliseconds: ".5" becomes 500 and ".1239" becomes 123, not
            // rounded.
            millis = fraction.left(3).toString().leftJustified(3, u'0').toInt();
            secondsText = secondsText.left(point);
        }
    }
    for (QStringView part : {parts[0], parts[1], secondsText})
        if (!AllDigits(part) || part.size() > 2)
            return std::nullopt;
    const QTime time(parts[0].toInt(), parts[1].toInt(), secondsText.toInt(), millis);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// "yyyy/mm/dd" or "yyyy-mm-dd" alone, blanks around: the shape nearly
// every date comes in (the database's dates read as text, the screens'
// date fields), read in place. Nothing means: take the general way.
std::optional<QDate> QuickDate(const QString& text)
{
    const QChar* s = text.constData();
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && Detail::IsBlank(s[i]))
        ++i;
    while (n > i && Detail::IsBlank(s[n - 1]))
        --n;
    auto digit = [&](qsizetype k) { return k < n && s[k] >= u'0' && s[k] <= u'9'; };
    // One or two digits.
    auto number = [&](qsizetype& k, int& value) {
        if (!digit(k))
            return false;
        value = s[k++].unicode() - u'0';
        if (digit(k))
            value = value * 10 + (s[k++].unicode() - u'0');
        return true;
    };
    // "2015/4/1", the shortest text of this shape, has 8 characters; past this check the year and
    // the first separator can be read without passing the end.
    if (n - i < 8)
        return std::nullopt;
    int year = 0;
    for (qsizetype k = i; k < i + 4; ++k) {
        if (!digit(k))
            return std::nullopt;
        year = year * 10 + (s[k].unicode() - u'0');
    }
    qsizetype k = i + 4;
    const QChar separator = s[k++];
    if (separator != u'/' && separator != u'-')
        return std::nullopt;
    int month = 0;
    int day = 0;
    // The end is checked before the second separator is read, and that separator must equal the
    // first. Characters left after the day, such as a time, send the text to the general way.
    if (!number(k, month) || k >= n || s[k++] != separator || !number(k, day) || k != n || year < 100)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

using DateAndTime = StampParts;

std::optional<DateAndTime> ParseDateTime(const QString& text, const DateShapes& shapes)
{
    if (const auto quick = QuickDate(text))
        return DateAndTime{*quick, QTime(0, 0)};
    const QString s = Detail::TrimBlanks(text);
    qsizetype split = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A "T" splits only right after a digit; i > 0 keeps the look back inside the text.
        if (Detail::IsBlank(s[i]) || (shapes.isoT && s[i] == u'T' && i > 0 && s[i - 1].isDigit())) {
            split = i;
            break;
        }
    }
    const QString datePart = split < 0 ? s : s.left(split);
    const auto date = ParseDatePart(datePart, shapes);
    if (!date)
        return std::nullopt;
    QTime time(0, 0);
    if (split >= 0) {
        // Several blanks may stand before the time. Once split, a time must follow: "2015/4/1T"
        // gives nothing.
        const auto parsed = ParseTimePart(Detail::TrimBlanks(s.mid(split + 1)), shapes);
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return DateAndTime{*date, time};
}

} // namespace

int WidenYear(int year, int windowStart)
{
    if (year < 0 || year > 99)
        return year;
    // With 1950 the century is 1900: 15 gives 1915, which lies before the window and moves to
    // 2015.
    const int century = windowStart - windowStart % 100;
    int widened = century + year;
    if (widened < windowStart)
        widened += 100;
    return widened;
}

bool IsDate(const QString& text)
{
    return ParseDateTime(text, DateShapes{}).has_value();
}

std::optional<QDate> ParseDateText(const QString& text)
{
    const auto stamp = ParseDateTime(text, DateShapes{true, true, true});
    if (!stamp)
        return std::nullopt;
    return stamp->date;
}

std::optional<QDateTime> ParseStampText(const QString& text)
{
    const auto stamp = ParseDateTime(text, DateShapes{true, true, true});
    if (!stamp)
        return std::nullopt;
    return QDateTime(stamp->date, stamp->time);
}

std::optional<StampParts> ParseStampParts(const QString& text)
{
    return ParseDateTime(text, DateShapes{true, true, true});
}

} // namespace Common
