/*
 * Turns numbers, dates and text into display text under a pattern of placeholders, literals and
 * sections parted by ";". The public overloads bring a value to decimal digits or a date stamp,
 * NamedPattern resolves names such as "Fixed", KindOf picks number, date or text handling, and the
 * matching routine writes the result. For numbers and text, patterns of plain zeros leave this
 * road early through FixedPatternOf and must come out the same there. Numbers are handled as a
 * digit string with a power of ten, where an empty digit string means zero. The functions keep no
 * state between calls.
 */
#include "Format.h"

#include "Dates.h"
#include "FormatDetail.h"
#include "Era.h"
#include "NumberParse.h"
#include "NumericText.h"

#include <cmath>
#include <optional>

#include <QVarLengthArray>

namespace Common {

namespace {

using Detail::DecimalText;

// ---------------------------------------------------------------- patterns

// Splits a pattern at ";" outside quotes and escapes.
QStringList SplitSections(const QString& pattern)
{
    // Quotes and backslashes stay in the pieces because the tokenizers read them again: "0\;0;-0"
    // splits into "0\;0" and "-0".
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // Inside quotes a backslash is an ordinary character. KindOf and the tokenizers follow the
        // same rule, and they must all agree on where a literal ends.
        if (quoted) {
            current += c;
            if (c == u'"')
                quoted = false;
        } else if (c == u'"') {
            quoted = true;
            current += c;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is added even when empty, so there is at least one section and callers may
    // read sections[0] without a test.
    sections << current;
    return sections;
}

enum class PatternKind { Number, Date, Text };

// What a pattern formats, judged on its characters outside literals.
PatternKind KindOf(const QString& pattern)
{
    // The first "@", "&", "0" or "#" decides at once, while a date letter is only noted and the
    // scan goes on: "d/m" is a date pattern but "d0" is a number pattern. A pattern with none of
    // these counts as a number pattern.
    bool date = false;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'@' || c == u'&') {
            return PatternKind::Text;
        } else if (c == u'0' || c == u'#') {
            return PatternKind::Number;
        } else if (QStringLiteral("yYmMdDhHnNsSgGeEaAwWqQcC").contains(c)) {
            date = true;
        }
    }
    return date ? PatternKind::Date : PatternKind::Number;
}

// Names are matched in any case and with blanks around them. For an empty pattern or "General
// Number" the flag is set and the result is empty, so callers must test the flag before they use
// the text. Other patterns come back untouched, and a second pass over a result changes nothing.
QString NamedPattern(const QString& pattern, bool& general)
{
    general = false;
    const QString name = pattern.trimmed().toLower();
    if (name.isEmpty() || name == u"general number") {
        general = true;
        return {};
    }
    // After C++ escaping two backslashes remain, an escape pair that writes one: 1234 gives
    // "\1,234".
    if (name == u"currency")
        return QStringLiteral("\\\\#,##0");
    if (name == u"fixed")
        return QStringLiteral("0.00");
    if (name == u"standard")
        return QStringLiteral("#,##0.00");
    if (name == u"percent")
        return QStringLiteral("0.00%");
    if (name == u"long date")
        return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    if (name == u"short date")
        return QStringLiteral("yyyy/mm/dd");
    if (name == u"long time")
        return QStringLiteral("h:nn:ss");
    if (name == u"short time")
        return QStringLiteral("hh:nn");
    if (name == u"general date")
        return QStringLiteral("c");
    return pattern;
}

// ---------------------------------------------------------------- numbers

DecimalText DecimalOf(double value, int significant = 15)
{
    return Detail::DecimalDigits(value, significant);
}

// Goes by way of text, not through a double. The unchecked dereference relies on ScanNumber
// accepting what ToString writes.
DecimalText DecimalOf(Currency value)
{
    return *Detail::ScanNumber(value.ToString());
}

// The text is set for Literal and Percent only: a percent sign is printed where it stands as well
// as counted for scaling.
struct NumberToken {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text;
};

QList<NumberToken> TokenizeNumber(const QString& section)
{
    QList<NumberToken> tokens;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // A literal with no closing quote runs to the end of the section.
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.append(NumberToken{NumberToken::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                tokens.append(NumberToken{NumberToken::Literal, QString(section[++i])});
        } else if (c == u'0') {
            tokens.append(NumberToken{NumberToken::Zero, {}});
        } else if (c == u'#') {
            tokens.append(NumberToken{NumberToken::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            // Only the first "." is the decimal point; a later one falls to the last branch and is
            // printed as a literal.
            seenPoint = true;
            tokens.append(NumberToken{NumberToken::Point, {}});
        } else if (c == u',') {
            tokens.append(NumberToken{NumberToken::Comma, {}});
        } else if (c == u'%') {
            tokens.append(NumberToken{NumberToken::Percent, QStringLiteral("%")});
        } else {
            tokens.append(NumberToken{NumberToken::Literal, QString(c)});
        }
    }
    return tokens;
}

bool IsDigitToken(const NumberToken& t)
{
    return t.kind == NumberToken::Zero || t.kind == NumberToken::Hash;
}

// One section applied to a magnitude. `zeroOut` tells whether it came out zero.
QString FormatSection(const QString& section, DecimalText magnitude, bool& zeroOut)
{
    const QList<NumberToken> tokens = TokenizeNumber(section);
    // Without a point token this stays at the token count, so the integer loops cover the whole
    // section and the fraction part is skipped.
    qsizetype point = tokens.size();
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumberToken::Point)
            point = i;

    // Integer-part analysis: digit placeholders, grouping and scaling commas.
    qsizetype firstDigit = -1;
    qsizetype lastDigit = -1;
    qsizetype firstZero = -1;
    int integerPlaces = 0;
    for (qsizetype i = 0; i < point; ++i) {
        if (!IsDigitToken(tokens[i]))
            continue;
        if (firstDigit < 0)
            firstDigit = i;
        if (firstZero < 0 && tokens[i].kind == NumberToken::Zero)
            firstZero = i;
        lastDigit = i;
        ++integerPlaces;
    }
    // A comma between integer placeholders asks for grouping, one after the last of them divides
    // by 1000, and one before the first is ignored. In "#,##0," the first comma groups and the
    // second scales, so 1234567 becomes 1234.567 and prints as "1,235".
    bool grouping = false;
    int scaleCommas = 0;
    for (qsizetype i = 0; i < point; ++i) {
        if (tokens[i].kind != NumberToken::Comma || firstDigit < 0 || i < firstDigit)
            continue;
        if (i < lastDigit)
            grouping = true;
        else
            ++scaleCommas;
    }
    // Places that are always written: from the leftmost "0" to the point.
    int requiredPlaces = 0;
    // A "#" to the right of the first "0" counts too: "0##" needs three places and prints 5 as
    // "005", while "##0" needs only one.
    if (firstZero >= 0)
        for (qsizetype i = firstZero; i < point; ++i)
            if (IsDigitToken(tokens[i]))
                ++requiredPlaces;

    int decimals = 0;
    for (qsizetype i = point + 1; i < tokens.size(); ++i)
        if (IsDigitToken(tokens[i]))
            ++decimals;
    int percents = 0;
    for (const auto& t : tokens)
        if (t.kind == NumberToken::Percent)
            ++percents;

    // The scaling must come before the rounding, so that the decimals are those of the scaled
    // number: 0.125 with "0.0%" becomes 12.5 and prints as "12.5%". Zero has no digits to shift.
    if (!magnitude.digits.isEmpty())
        magnitude.exponent += 2 * percents - 3 * scaleCommas;
    const Detail::RoundedDigits rounded = Detail::RoundDigits(magnitude, decimals, false);
    zeroOut = rounded.IsZero();

    // Integer part.
    QString integerText;
    QString digits = rounded.integer;
    // Below 1 the integer digits are empty. The padding gives "0.00" its leading zero for 0.5,
    // while "#.00" requires no place and prints ".50".
    if (digits.size() < requiredPlaces)
        digits = QString(requiredPlaces - digits.size(), u'0') + digits;
    // Grouping works on the joined digits, so literals cannot keep a place between placeholders:
    // those before the first placeholder go in front, the others behind the digits.
    if (grouping) {
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u',');
        QString before;
        QString after;
        for (qsizetype i = 0; i < point; ++i) {
            if (tokens[i].kind != NumberToken::Literal && tokens[i].kind != NumberToken::Percent)
                continue;
            (i < firstDigit || firstDigit < 0 ? before : after) += tokens[i].text;
        }
        integerText = before + digits + after;
    } else if (integerPlaces == 0) {
        // With no integer placeholder, as in ".00", the integer digits are still written after the
        // literals, so 12.5 gives "12.50".
        for (qsizetype i = 0; i < point; ++i)
            if (tokens[i].kind == NumberToken::Literal || tokens[i].kind == NumberToken::Percent)
                integerText += tokens[i].text;
        integerText += digits;
    } else {
        // Right to left: each placeholder takes one digit; the leftmost takes
        // all that remain.
        qsizetype next = digits.size() - 1;
        // For 12345 with "0-00" the two right places take 5 and 4, the dash goes in front of them,
        // and the first place takes "123", which gives "123-45".
        for (qsizetype i = point - 1; i >= 0; --i) {
            const NumberToken& t = tokens[i];
            if (t.kind == NumberToken::Literal || t.kind == NumberToken::Percent) {
                integerText.prepend(t.text);
            } else if (IsDigitToken(t)) {
                if (i == firstDigit) {
                    // When the digits have run out, next is -1 and this adds nothing.
                    integerText.prepend(digits.left(next + 1));
                    next = -1;
                } else if (next >= 0) {
                    integerText.prepend(digits[next--]);
                }
            }
        }
    }

    // Fraction part: trailing "#" places drop trailing zeros.
    QString fractionText;
    if (point < tokens.size()) {
        QString fraction = rounded.fraction;
        int keep = decimals;
        {
            // Walks back from the last place while a "#" stands over a zero. For 1.5 with "0.0##"
            // the fraction is "500"; both "#" places are dropped, the "0" place stops the walk,
            // and "1.5" remains.
            int place = decimals;
            for (qsizetype i = tokens.size() - 1; i > point && place > 0; --i) {
                if (!IsDigitToken(tokens[i]))
                    continue;
                if (tokens[i].kind == NumberToken::Zero || fraction[place - 1] != u'0')
                    break;
                --place;
            }
            keep = place;
        }
        // The point is written whenever the pattern has one, even if no decimals are kept: 2 with
        // "0.##" gives "2.".
        fractionText = QStringLiteral(".");
        int place = 0;
        for (qsizetype i = point + 1; i < tokens.size(); ++i) {
            const NumberToken& t = tokens[i];
            if (IsDigitToken(t)) {
                if (place < keep)
                    fractionText += fraction[place];
                ++place;
            } else if (t.kind == NumberToken::Literal || t.kind == NumberToken::Percent) {
                fractionText += t.text;
            }
        }
    }
    return integerText + fractionText;
}

QString GeneralText(const DecimalText& d, int significant);

QString FormatDecimal(DecimalText number, const QString& rawPattern)
{
    bool general = false;
    const QString pattern = NamedPattern(rawPattern, general);
    if (general)
        return GeneralText(number, 15);
    const QStringList sections = SplitSections(pattern);
    const bool negative = number.negative && !number.digits.isEmpty();
    DecimalText magnitude = number;
    magnitude.negative = false;

    // A missing or empty third section falls back to the first.
    auto zeroSection = [&]() -> QString {
        if (sections.size() >= 3 && !sections[2].isEmpty())
            return sections[2];
        return sections[0];
    };

    bool zeroOut = false;
    if (number.digits.isEmpty()) {
        return FormatSection(zeroSection(), magnitude, zeroOut);
    }
    QString text;
    if (negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        text = FormatSection(sections[1], magnitude, zeroOut);
    } else {
        // A negative number without a section of its own uses the first one, and the minus goes in
        // front of the whole text, leading literals included.
        text = FormatSection(sections[0], magnitude, zeroOut);
        if (negative && !zeroOut)
            text.prepend(u'-');
    }
    // A number that rounds to zero is written again as a true zero, so neither a minus nor the
    // negative section survives: -0.001 with "0.00;(0.00)" gives "0.00".
    if (zeroOut)
        return FormatSection(zeroSection(), DecimalText{}, zeroOut);
    return text;
}

// Writes a number without a pattern: the digits are first cut to the significant count, then the
// place of the leading digit decides between plain and scientific form.
QString GeneralText(const DecimalText& d, int significant)
{
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    // The digits are already at most `significant` long when they come from
    // a double; text input may carry more, which we round here.
    DecimalText n = d;
    if (n.digits.size() > significant) {
        // n = 0.DIGITS * 10^top; round DIGITS to `significant` places.
        const int top = static_cast<int>(n.digits.size()) + n.exponent;
        DecimalText fraction;
        fraction.digits = n.digits;
        fraction.exponent = -static_cast<int>(n.digits.size());
        const Detail::RoundedDigits r = Detail::RoundDigits(fraction, significant, false);
        // Sixteen nines rounded to 15 places carry over to 1. The number is then a single "1" with
        // exponent 16, one power of ten above its old leading digit.
        if (!r.integer.isEmpty()) { // carried to 1.000...
            n.digits = QStringLiteral("1");
            n.exponent = top;
        } else {
            n.digits = r.fraction;
            n.exponent = top - significant;
            // Each zero dropped raises the exponent by one, so the value stays the same. Left in,
            // the zeros would show up in the mantissa.
            while (n.digits.endsWith(u'0')) {
                n.digits.chop(1);
                ++n.exponent;
            }
        }
    }
    // This is the power of ten of the leading digit. With 15 significant digits, 10^15 is the
    // first power to turn scientific, as "1E+15"; on the small side 0.0001 stays plain and 0.00001
    // becomes "1E-05".
    const int scientific = static_cast<int>(n.digits.size()) + n.exponent - 1;
    if (scientific >= significant || scientific <= -5) {
        QString mantissa = n.digits.left(1);
        if (n.digits.size() > 1)
            mantissa += u'.' + n.digits.mid(1);
        const QString exponent = QString::number(std::abs(scientific)).rightJustified(2, u'0');
        return (n.negative ? QStringLiteral("-") : QString()) + mantissa + u'E'
            + (scientific < 0 ? u'-' : u'+') + exponent;
    }
    return Detail::CanonicalText(n);
}

// ---------------------------------------------------------------- text

QString FormatTextPattern(const QString& text, const QString& pattern)
{
    const QStringList sections = SplitSections(pattern);
    // The second section serves empty text: "@;none" turns "" into "none". With a single section,
    // empty text goes through the first.
    const QString section = (text.isEmpty() && sections.size() >= 2) ? sections[1] : sections[0];

    struct Item {
        bool placeholder;
        QChar kind;     // '@' or '&' for placeholders
        QString text;   // literal text
    };
    QList<Item> items;
    // The direction and case marks act on the whole text wherever they stand in the section, and
    // the last case mark wins.
    bool leftToRight = false;
    int caseMode = 0; // 1 lower, 2 upper
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            items.append(Item{false, {}, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                items.append(Item{false, {}, QString(section[++i])});
        } else if (c == u'@' || c == u'&') {
            items.append(Item{true, c, {}});
        } else if (c == u'!') {
            leftToRight = true;
        } else if (c == u'<') {
            caseMode = 1;
        } else if (c == u'>') {
            caseMode = 2;
        } else {
            items.append(Item{false, {}, QString(c)});
        }
    }
    QString source = caseMode == 1 ? text.toLower() : caseMode == 2 ? text.toUpper() : text;

    int places = 0;
    for (const auto& item : items)
        if (item.placeholder)
            ++places;
    // Without placeholders the literals alone are the result, and the text itself does not appear.
    if (places == 0) {
        QString out;
        for (const auto& item : items)
            out += item.text;
        return out;
    }

    // Each placeholder takes one character; what is left over goes in front
    // of the first placeholder (right to left) or after the last (left to right).
    QString out;
    // With "!@@@-@@" the text "1234567" fills the places as "123-45" and the rest follows the last
    // one, giving "123-4567".
    if (leftToRight) {
        qsizetype next = 0;
        int seen = 0;
        for (const auto& item : items) {
            if (!item.placeholder) {
                out += item.text;
                continue;
            }
            ++seen;
            if (next < source.size())
                out += source[next++];
            else if (item.kind == u'@')
                out += u' ';
            if (seen == places && next < source.size())
                out += source.mid(next);
        }
    } else {
        // Filled from the right, "@@@-@@" turns "1234567" into "12345-67". Once the text has run
        // out, "@" writes a blank and "&" writes nothing: for "ab", "@@@" gives " ab" and "&&&"
        // gives "ab".
        qsizetype next = source.size() - 1;
        int seen = 0;
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            const Item& item = items[i];
            if (!item.placeholder) {
                out.prepend(item.text);
                continue;
            }
            ++seen;
            if (next >= 0)
                out.prepend(source[next--]);
            else if (item.kind == u'@')
                out.prepend(u' ');
            if (seen == places && next >= 0)
                out.prepend(source.left(next + 1));
        }
    }
    return out;
}

// ---------------------------------------------------------------- dates

const char16_t* const WeekdayShortJa[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
// The weekday tables begin with Monday because QDate::dayOfWeek() counts Monday as 1; they are
// indexed with that number less one.
const char* const WeekdayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const WeekdayLong[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const MonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MonthLong[] = {"January", "February", "March", "April", "May", "June", "July",
                                 "August", "September", "October", "November", "December"};

// Pads but does not cut: a longer number comes out whole, which is why the "yy" token takes the
// year modulo 100 first.
QString Two(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Reads the pattern token by token: a run of one letter, in either case, is a token, and its
// length picks the form. The stamp must be valid, because month() and dayOfWeek() return 0 for an
// invalid date and the name tables would be read before their start.
QString FormatDateTime(const QDateTime& stamp, const QString& rawPattern)
{
    bool general = false;
    QString pattern = NamedPattern(rawPattern, general);
    if (general)
        return GeneralDate(stamp);
    const QDate date = stamp.date();
    const QTime time = stamp.time();

    // A 12-hour clock when the pattern holds an AM/PM marker.
    bool twelveHour = false;
    {
        const QString lower = pattern.toLower();
        twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
            || lower.contains(QLatin1String("ampm"));
    }
    // Midnight and noon both read 12 on the 12-hour clock, and 13 reads 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const int hour = twelveHour ? hour12 : time.hour();
    const auto era = ToEra(date);

    QString out;
    bool afterHour = false; // the last token was an hour: "m" means minutes
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                out += pattern[++i];
            continue;
        }
        // AM/PM markers, case kept as written.
        if (lower == u'a') {
            // The markers are tried before runs are counted, because the weekday tokens "aaa" and
            // "aaaa" begin with the same letter. Each branch moves i by one less than the marker's
            // length, as the loop adds the last step.
            const QString rest = pattern.mid(i);
            if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
                const QString marker = time.hour() < 12 ? rest.left(2) : rest.mid(3, 2);
                out += marker;
                i += 4;
                continue;
            }
            if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
                out += time.hour() < 12 ? rest.left(1) : rest.mid(2, 1);
                i += 2;
                continue;
            }
            if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
                out += time.hour() < 12 ? QStringLiteral("午前") : QStringLiteral("午後");
                i += 3;
                continue;
            }
        }
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == lower)
            ++run;

        // Whether "m" stands for minutes: after an hour, or before seconds.
        auto nextTokenIsSecond = [&]() {
            // Skips punctuation, blanks and non-ASCII text up to the next ASCII letter, so "m:ss"
            // and "m分s秒" both mean minutes.
            for (qsizetype j = i + run; j < n; ++j) {
                const QChar k = pattern[j].toLower();
                if (k.unicode() < 128 && k.isLetter())
                    return k == u's';
            }
            return false;
        };

        bool token = true;
        switch (lower.unicode()) {
        case u'y':
            if (run >= 3)
                out += QString::number(date.year()).rightJustified(4, u'0');
            else if (run == 2)
                out += Two(date.year() % 100);
            else
                out += QString::number(date.dayOfYear());
            break;
        case u'm':
            // In "yyyy/mm/dd hh:mm" the first "mm" has "d" as the next letter and gives the month;
            // the second comes after "hh" and gives the minutes.
            if (afterHour || nextTokenIsSecond()) {
                out += run >= 2 ? Two(time.minute()) : QString::number(time.minute());
            } else if (run >= 4) {
                out += QLatin1String(MonthLong[date.month() - 1]);
            } else if (run == 3) {
                out += QLatin1String(MonthShort[date.month() - 1]);
            } else {
                out += run == 2 ? Two(date.month()) : QString::number(date.month());
            }
            break;
        case u'd':
            // Five or more letters call this function again with a named date pattern. Those
            // patterns hold no run of "d" longer than two, so the recursion stops after one level.
            if (run >= 6)
                out += FormatDateTime(QDateTime(date, QTime(0, 0)), QStringLiteral("Long Date"));
            else if (run == 5)
                out += FormatDateTime(QDateTime(date, QTime(0, 0)), QStringLiteral("Short Date"));
            else if (run == 4)
                out += QLatin1String(WeekdayLong[date.dayOfWeek() - 1]);
            else if (run == 3)
                out += QLatin1String(WeekdayShort[date.dayOfWeek() - 1]);
            else
                out += run == 2 ? Two(date.day()) : QString::number(date.day());
            break;
        case u'a':
            // One or two letters are no token, and each "a" is then written as it stands.
            if (run >= 3) {
                out += QString::fromUtf16(WeekdayShortJa[date.dayOfWeek() - 1]);
                if (run >= 4)
                    out += QStringLiteral("曜日");
            } else {
                token = false;
            }
            break;
        case u'w':
            // Weeks start on Sunday and week 1 holds January 1. In 2024 that day is a Monday, so
            // January 6 gives (6 + 1 - 1) / 7 + 1 = 1 and Sunday the 7th gives (7 + 1 - 1) / 7 + 1
            // = 2. A single "w" gives the weekday, from Sunday as 1 to Saturday as 7.
            if (run >= 2)
                out += QString::number((date.dayOfYear() + QDate(date.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
            else
                out += QString::number(date.dayOfWeek() % 7 + 1);
            break;
        case u'q':
            // Integer division groups the months by three: April gives (4 - 1) / 3 + 1 = 2.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case u'h':
            out += run >= 2 ? Two(hour) : QString::number(hour);
            break;
        case u'n':
            out += run >= 2 ? Two(time.minute()) : QString::number(time.minute());
            break;
        case u's':
            out += run >= 2 ? Two(time.second()) : QString::number(time.second());
            break;
        case u'g':
            // With "ggge年m月d日" the date 2015/04/01 becomes "平成27年4月1日"; "gg" would write "平" and
            // "g" the letter "H".
            if (era) {
                const Era& e = Eras()[era->era];
                out += run >= 3 ? e.name : run == 2 ? e.name.left(1) : QString(e.letter);
            }
            break;
        case u'e': {
            const int year = era ? era->year : date.year();
            out += run >= 2 ? Two(year) : QString::number(year);
            break;
        }
        case u'c':
            out += GeneralDate(stamp);
            break;
        default:
            token = false;
        }
        if (token) {
            // Literals leave this flag alone, so the "m" in "h:m" or "h時m分" still means minutes.
            // The next token handled by the switch sets it anew.
            afterHour = lower == u'h';
            i += run - 1;
        } else {
            // Writes one character and leaves i where it is, so a run of equal literals comes
            // through here once for each character.
            out += c;
        }
    }
    return out;
}

// ---------------------------------------------------------------- fixed places

// The commonest number patterns, taken without the general machinery: one
// to three sections, each an optional "+" or "-", one or more "0" and,
// optionally, "." with one or more "0" ("0000", "0.00", "+0.00;-0.00;+0.00").
// They mean what the general path makes of them: the sign as written, the
// integer digits padded with zeros to the places, the decimals rounded half
// away from zero.
struct FixedSection {
    char16_t sign = 0;   // '+', '-' or none
    int places = 0;
    int decimals = 0;
    bool point = false;
};

struct FixedPattern {
    FixedSection sections[3];
    int count = 0;
};

// Accepts the whole pattern or nothing. A foreign character, a section without "0", a point
// without decimals or a fourth section gives an empty result, and the caller goes on to the
// general path. The empty pattern fails at its first section and so keeps its general meaning.
std::optional<FixedPattern> FixedPatternOf(const QString& pattern)
{
    FixedPattern fixed;
    const QChar* s = pattern.constData();
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    for (;;) {
        if (fixed.count == 3)
            return std::nullopt;
        FixedSection& section = fixed.sections[fixed.count++];
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            section.sign = s[i++].unicode();
        while (i < n && s[i] == u'0') {
            ++section.places;
            ++i;
        }
        if (section.places == 0)
            return std::nullopt;
        if (i < n && s[i] == u'.') {
            section.point = true;
            ++i;
            while (i < n && s[i] == u'0') {
                ++section.decimals;
                ++i;
            }
            if (section.decimals == 0)
                return std::nullopt;
        }
        if (i == n)
            return fixed;
        if (s[i] != u';')
            return std::nullopt;
        ++i;
    }
}

// One section applied to a magnitude. `zeroOut` tells whether it came out zero.
QString FormatFixedSection(const FixedSection& section, const DecimalText& magnitude, bool& zeroOut)
{
    // The number scaled by 10^decimals and rounded half away from zero, as
    // digits without leading zeros ("" for zero).
    QVarLengthArray<char16_t, 64> scaled;
    const qsizetype count = magnitude.digits.size();
    const QChar* digits = magnitude.digits.constData();
    // Summed as long long, so that a large exponent plus the decimals cannot overflow an int.
    const long long shift = static_cast<long long>(magnitude.exponent) + section.decimals;
    if (count > 0) {
        if (shift >= 0) {
            for (qsizetype k = 0; k < count; ++k)
                scaled.append(digits[k].unicode());
            for (long long k = 0; k < shift; ++k)
                scaled.append(u'0');
        } else {
            // For 1234.565 with two decimals the digits are "1234565" with exponent -3, so shift
            // is -1 and kept is 6. "123456" is copied, the dropped 5 rounds it up to "123457", and
            // the text becomes "1234.57".
            const long long kept = count + shift;   // digits above the last place
            bool up = false;
            // At 0 the leading digit is itself the first one dropped, so 0.5 can still round up to
            // 1. Below 0 the number is less than a tenth of the last place and comes out zero.
            if (kept >= 0) {
                for (qsizetype k = 0; k < kept; ++k)
                    scaled.append(digits[k].unicode());
                up = digits[kept].unicode() >= u'5';
            }
            if (up) {
                // Nines turn to zeros on the way left. If no digit remains to be raised, a 1 goes
                // in front: 99.95 with one decimal keeps "999", which becomes "1000" and prints as
                // "100.0". An empty buffer becomes "1" in the same way.
                qsizetype k = scaled.size() - 1;
                while (k >= 0 && scaled[k] == u'9')
                    scaled[k--] = u'0';
                if (k < 0)
                    scaled.insert(scaled.cbegin(), u'1');
                else
                    ++scaled[k];
            }
        }
    }
    // Empty means zero only because the buffer has no leading zeros; the incoming digits must
    // therefore start with a nonzero digit.
    zeroOut = scaled.isEmpty();

    const qsizetype decimals = section.decimals;
    // The last digits of the buffer, as many as there are decimals, form the fraction. For 0.05
    // with "0.00" the buffer is "5": there are no integer digits, so one zero is padded before the
    // point and one after it.
    const qsizetype integerDigits = qMax<qsizetype>(scaled.size() - decimals, 0);
    QString out;
    out.reserve(2 + qMax<qsizetype>(integerDigits, section.places) + decimals);
    if (section.sign)
        out += QChar(section.sign);
    for (qsizetype k = integerDigits; k < section.places; ++k)
        out += u'0';
    // A QChar holds exactly one char16_t, which lets the buffer be appended as it stands.
    out.append(reinterpret_cast<const QChar*>(scaled.constData()), integerDigits);
    if (section.point) {
        out += u'.';
        for (qsizetype k = scaled.size(); k < decimals; ++k)
            out += u'0';
        const qsizetype from = scaled.size() - qMin(decimals, scaled.size());
        out.append(reinterpret_cast<const QChar*>(scaled.constData()) + from, scaled.size() - from);
    }
    return out;
}

// The sections chosen as the general path chooses them.
QString FormatFixed(const DecimalText& number, const FixedPattern& pattern)
{
    // The parser demands a "0" in each section, so none is empty and the count alone decides,
    // unlike in FormatDecimal.
    const FixedSection& zeroSection = pattern.count >= 3 ? pattern.sections[2] : pattern.sections[0];
    bool zeroOut = false;
    if (number.digits.isEmpty())
        return FormatFixedSection(zeroSection, DecimalText{}, zeroOut);
    const bool negative = number.negative;
    QString text;
    if (negative && pattern.count >= 2) {
        text = FormatFixedSection(pattern.sections[1], number, zeroOut);
    } else {
        text = FormatFixedSection(pattern.sections[0], number, zeroOut);
        if (negative && !zeroOut)
            text.prepend(u'-');
    }
    // With "+0.00;-0.00;+0.00" the number -0.001 first takes the minus section, comes out zero and
    // is written again as "+0.00".
    if (zeroOut)
        return FormatFixedSection(zeroSection, DecimalText{}, zeroOut);
    return text;
}

// `significant`: 15 for a Double, 7 for a Single.
QString FormatNumberValue(const DecimalText& number, double value, const QString& pattern, int significant = 15)
{
    // The digits feed the number and text paths, while the date path reads value as a serial
    // number, so both arguments must stand for the same number.
    if (const auto fixed = FixedPatternOf(pattern))
        return FormatFixed(number, *fixed);
    bool general = false;
    const QString named = NamedPattern(pattern, general);
    if (general)
        return GeneralText(number, significant);
    switch (KindOf(named)) {
    case PatternKind::Text:
        // The number becomes general text first, and its characters then fill the placeholders: 12
        // with "@@@@" gives two blanks and "12".
        return FormatTextPattern(GeneralText(number, significant), named);
    case PatternKind::Date: {
        const QDateTime stamp = FromSerial(value);
        // A serial that yields no valid stamp is shown as a plain number instead of empty text.
        if (!stamp.isValid())
            return GeneralText(number, significant);
        return FormatDateTime(stamp, named);
    }
    case PatternKind::Number:
        break;
    }
    return FormatDecimal(number, named);
}

} // namespace

QString Format(double value, const QString& pattern)
{
    return FormatNumberValue(DecimalOf(value), value, pattern);
}

QString Format(float value, const QString& pattern)
{
    // Seven digits keep out the tail that widening brings to light: 0.1f as a double is about
    // 0.10000000149, but seven digits of it read 0.1.
    return FormatNumberValue(DecimalOf(static_cast<double>(value), 7), value, pattern, 7);
}

QString FormatInteger(qint64 value, const QString& pattern)
{
    // The digits come from the integer's own text, as a double cannot hold every 64-bit integer
    // exactly. The double is passed on for date patterns only.
    const DecimalText d = *Detail::ScanNumber(QString::number(value));
    return FormatNumberValue(d, static_cast<double>(value), pattern);
}

QString Format(Currency value, const QString& pattern)
{
    return FormatNumberValue(DecimalOf(value), value.ToDouble(), pattern);
}

QString Format(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return {};
    // GeneralDate leaves out a time of midnight, so a plain date does not gain one here.
    return Format(QDateTime(date, QTime(0, 0)), pattern);
}

QString Format(const QDateTime& stamp, const QString& pattern)
{
    if (!stamp.isValid())
        return {};
    bool general = false;
    const QString named = NamedPattern(pattern, general);
    if (general)
        return GeneralDate(stamp);
    // Fixed-place patterns such as "0000" are not caught earlier for dates; KindOf finds them to
    // be number patterns, and the serial number then takes the short way in the Double overload.
    switch (KindOf(named)) {
    case PatternKind::Text:
        return FormatTextPattern(GeneralDate(stamp), named);
    case PatternKind::Number: {
        // A date through a number pattern is its serial number.
        return Format(ToSerial(stamp), named);
    }
    case PatternKind::Date:
        break;
    }
    return FormatDateTime(stamp, named);
}

QString Detail::FormatGeneral(const QString& text, const QString& pattern)
{
    bool general = false;
    const QString named = NamedPattern(pattern, general);
    if (general) {
        // No pattern leaves text as it is; "General Number" reads it as a number.
        if (!pattern.isEmpty())
            if (const auto number = Detail::ScanNumber(text))
                return GeneralText(*number, 15);
        return text;
    }
    switch (KindOf(named)) {
    case PatternKind::Text:
        return FormatTextPattern(text, named);
    case PatternKind::Number:
        if (const auto number = Detail::ScanNumber(text))
            return FormatDecimal(*number, named);
        return text;
    case PatternKind::Date:
        // Numeric text is not tried as a date; like text that cannot be read as a stamp, it comes
        // back unchanged.
        if (!IsNumeric(text))
            if (const auto stamp = ParseStampText(text))
                return FormatDateTime(*stamp, named);
        return text;
    }
    return text;
}

QString Format(const QString& text, const QString& pattern)
{
    // The property rules format codes and measures with fixed places at
    // every set: those patterns take the short way.
    if (const auto fixed = FixedPatternOf(pattern)) {
        // "7" with "0000" gives "0007". Text that is no number comes back as it is, just as
        // FormatGeneral returns it for number patterns.
        if (const auto number = Detail::ScanNumber(text))
            return FormatFixed(*number, *fixed);
        return text;
    }
    return Detail::FormatGeneral(text, pattern);
}

QString FormatValue(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Format(value.toDate(), pattern);
    case QMetaType::QDateTime:
        return Format(value.toDateTime(), pattern);
    case QMetaType::QTime:
        return Format(QDateTime(ZeroDate(), value.toTime()), pattern.isEmpty() ? QStringLiteral("h:nn:ss") : pattern);
    case QMetaType::Bool:
        if (pattern.isEmpty())
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // True counts as -1, so a pattern with several sections formats it with the negative one.
        return FormatInteger(value.toBool() ? -1 : 0, pattern);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return FormatInteger(value.toLongLong(), pattern);
    case QMetaType::Double:
        return Format(value.toDouble(), pattern);
    case QMetaType::Float:
        return Format(value.toFloat(), pattern);
    default:
        break;
    }
    // The type id of Currency is not a compile-time constant and cannot be a case label, so it is
    // tested here, before the fallback to text.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return Format(value.value<Currency>(), pattern);
    return Format(value.toString(), pattern);
}

QString GeneralNumber(double value)
{
    return GeneralText(DecimalOf(value), 15);
}

QString GeneralNumberSingle(float value)
{
    // The first 7 limits the digits taken from the widened value, the second sets where scientific
    // form begins: 10^7 prints as "1E+07".
    return GeneralText(DecimalOf(static_cast<double>(value), 7), 7);
}

QString GeneralDate(const QDateTime& stamp)
{
    if (!stamp.isValid())
        return {};
    QString text = SlashDate(stamp.date());
    // A stamp at exactly midnight prints as a date alone. Other times follow after a blank on the
    // 24-hour clock with the hour unpadded, as in "9:05:00".
    if (stamp.time() != QTime(0, 0))
        text += u' ' + stamp.time().toString(QStringLiteral("H:mm:ss"));
    return text;
}

} // namespace Common
