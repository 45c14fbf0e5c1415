/*
 * Pins the text that the formatting functions give for doubles, integers, Currency, numeric text,
 * dates and variants. Qt Test calls a table slot first and then runs its test slot once per row,
 * which fetches the columns by name and compares the answer with the expected text. One test works
 * otherwise: it sends pseudo-random input through Format and through Detail::FormatGeneral and
 * demands the same answer from both. The class has no fields, so no test leaves state behind for
 * the next.
 */
#include "Currency.h"
#include "Format.h"
#include "FormatDetail.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Common;

// New tests belong among the private slots, since Qt Test runs those and nothing else. A table
// slot must bear the name of its test with _data added, or the test runs without rows.
class FormatTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void numericTextIsFormattedAsWritten_data();
    void numericTextIsFormattedAsWritten();
    void fixedPlacesAgreeWithTheGeneralPath();
    void textPatterns_data();
    void textPatterns();
    void dates_data();
    void dates();
    void general_data();
    void general();
    void generalSingle_data();
    void generalSingle();
    void values();
};

// A whole value within the range of qint64 is formatted three times, as double, qint64 and
// Currency, so its expected text must hold for all three. A value such as 2.5 goes through the
// double overload alone.
void FormatTest::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Codes
    QTest::newRow("shop code") << 5.0 << "000" << "005";
    QTest::newRow("area code") << 12.0 << "0000" << "0012";
    QTest::newRow("staff code") << 12.0 << "0000000" << "0000012";
    // Zeros in a pattern set a least number of places, not a limit: five digits through three
    // zeros keep all five.
    QTest::newRow("code longer than pattern") << 12345.0 << "000" << "12345";
    // A tie goes away from zero, so 2.5 gives 3; rounding ties to even would give 2.
    QTest::newRow("code rounds half away") << 2.5 << "000" << "003";
    QTest::newRow("twelve zeros") << 123.0 << "000000000000" << "000000000123";
    // Sphere and power: three sections
    QTest::newRow("sphere positive") << 1.5 << "+0.00;-0.00;+0.00" << "+1.50";
    // The sections stand for positive, negative and zero. The negative one writes its own minus,
    // so no second sign is put before it.
    QTest::newRow("sphere negative") << -0.25 << "+0.00;-0.00;+0.00" << "-0.25";
    QTest::newRow("sphere zero") << 0.0 << "+0.00;-0.00;+0.00" << "+0.00";
    QTest::newRow("sphere large") << -12.0 << "+0.00;-0.00;+0.00" << "-12.00";
    QTest::newRow("sphere zero section plain") << 0.0 << "+0.00;-0.00;0.00" << "0.00";
    // The section is chosen after rounding: -0.001 becomes 0.00 at two places and takes the third
    // section. Choosing by the raw value would give -0.00.
    QTest::newRow("rounds to zero takes zero section") << -0.001 << "+0.00;-0.00;0.00" << "0.00";
    // Cylinder: two sections, zero takes the first
    QTest::newRow("cylinder zero") << 0.0 << "+0.00;-0.00" << "+0.00";
    QTest::newRow("cylinder negative") << -0.75 << "+0.00;-0.00" << "-0.75";
    QTest::newRow("cylinder positive") << 2.0 << "+0.00;-0.00" << "+2.00";
    // The value rounds to zero here too, and with no third section zero goes to the first, whose
    // literal plus then shows.
    QTest::newRow("rounds to zero without zero section") << -0.001 << "+0.00;-0.00" << "+0.00";
    // Empty sections
    QTest::newRow("empty negative section keeps the sign") << -1.5 << "0.00;;" << "-1.50";
    QTest::newRow("empty zero section takes the first") << 0.0 << "0.00;;" << "0.00";
    QTest::newRow("empty zero section of two signs") << 0.0 << "+0.00;-0.00;" << "+0.00";
    // Three blanks are content, not an empty section, so zero is shown as blanks instead of
    // falling back to the first section.
    QTest::newRow("blank zero section") << 0.0 << "0.00;;   " << "   ";
    // Other dioptres, PD, eye point
    QTest::newRow("dioptre") << 2.0 << "0.00" << "2.00";
    QTest::newRow("dioptre negative gets minus") << -0.5 << "0.00" << "-0.50";
    // The automatic minus also follows the rounded value, so a number that shows as zero has no
    // sign.
    QTest::newRow("dioptre tiny negative shows zero") << -0.001 << "0.00" << "0.00";
    QTest::newRow("pd") << 31.25 << "0.0" << "31.3";
    QTest::newRow("pd half away") << 31.35 << "0.0" << "31.4";
    QTest::newRow("eye point positive") << 2.0 << "+0.0;-0.0" << "+2.0";
    QTest::newRow("eye point negative") << -1.5 << "+0.0;-0.0" << "-1.5";
    QTest::newRow("hash zero point") << 1.5 << "#0.00" << "1.50";
    QTest::newRow("hash zero point below one") << 0.5 << "#0.00" << "0.50";
    // Half away from zero on the written decimal, not on binary noise
    QTest::newRow("2.675 rounds up") << 2.675 << "0.00" << "2.68";
    // The nearest double to 1.005 lies slightly below it, so rounding the binary value would give
    // 1.00. The digits have to be taken from the short decimal form first.
    QTest::newRow("1.005 rounds up") << 1.005 << "0.00" << "1.01";
    QTest::newRow("-2.5 away") << -2.5 << "0" << "-3";
    QTest::newRow("0.5 away") << 0.5 << "0" << "1";
    QTest::newRow("carry through nines") << 9.995 << "0.00" << "10.00";
    // Money
    QTest::newRow("money") << 1234567.0 << "#,##0" << "1,234,567";
    QTest::newRow("money zero") << 0.0 << "#,##0" << "0";
    QTest::newRow("money negative") << -1234.0 << "#,##0" << "-1,234";
    QTest::newRow("money small") << 999.0 << "#,##0" << "999";
    QTest::newRow("money rounds") << 1234.5 << "#,##0" << "1,235";
    // The pattern holds two backslashes: the first makes the second literal, which leaves one in
    // the result.
    QTest::newRow("money with yen") << 12500.0 << "\\\\#,##0" << "\\12,500";
    // The automatic minus goes in front of the whole section, literals included, not next to the
    // digits.
    QTest::newRow("money yen negative") << -12500.0 << "\\\\#,##0" << "-\\12,500";
    QTest::newRow("long grouping") << 1234567890.0 << "###,###,###,###" << "1,234,567,890";
    // A # shows no digit where the number has none, and zero has none to show. With no 0 in the
    // pattern the result is empty text, without stray commas.
    QTest::newRow("long grouping zero is empty") << 0.0 << "###,###,###,###" << "";
    QTest::newRow("grouping pattern wider") << 1234.0 << "##,###,##0" << "1,234";
    QTest::newRow("hash grouping zero is empty") << 0.0 << "#,###" << "";
    QTest::newRow("hash zero is empty") << 0.0 << "#" << "";
    QTest::newRow("hash half") << 0.5 << "#" << "1";
    QTest::newRow("hashes") << 42.0 << "###" << "42";
    QTest::newRow("hash fraction drops zeros") << 1.5 << "#.##" << "1.5";
    QTest::newRow("hash fraction keeps point") << 1.0 << "#.##" << "1.";
    QTest::newRow("optional fraction digit") << 1.5 << "0.0#" << "1.5";
    QTest::newRow("optional fraction digit used") << 1.25 << "0.0#" << "1.25";
    // Literals
    QTest::newRow("zip literal") << 1234567.0 << "000-0000" << "123-4567";
    QTest::newRow("zip literal short") << 12.0 << "000-0000" << "000-0012";
    QTest::newRow("quoted literal") << 5.0 << "0\"円\"" << "5円";
    QTest::newRow("bare literal") << 5.0 << "0円" << "5円";
    QTest::newRow("escaped hash") << 5.0 << "\\#0" << "#5";
    // No date letters stand in this pattern, so the slashes are plain literals and the eight
    // digits fall between them as a number.
    QTest::newRow("date digits") << 20150401.0 << "0000/00/00" << "2015/04/01";
    QTest::newRow("negative literal section") << -5.0 << "0;(0)" << "(5)";
    QTest::newRow("dash zero section") << 0.0 << "#,##0;-#,##0;-" << "-";
    // The percent sign multiplies by a hundred before rounding: 0.125 becomes 12.5.
    QTest::newRow("percent") << 0.125 << "0.0%" << "12.5%";
    // A comma after the last digit place divides by a thousand, while the one between places asks
    // for grouping: 1234567 becomes 1234.567, rounds to 1235 and is grouped.
    QTest::newRow("thousands scaling") << 1234567.0 << "#,##0," << "1,235";
    // Named patterns and no pattern
    QTest::newRow("fixed") << 3.14159 << "Fixed" << "3.14";
    QTest::newRow("standard") << 1234.5 << "Standard" << "1,234.50";
    QTest::newRow("currency") << 1234.0 << "Currency" << "\\1,234";
    QTest::newRow("no pattern") << 1234.5 << "" << "1234.5";
    // The largest doubles: their 15-digit form lies beyond the double range.
    const QString largest = QStringLiteral("179769313486232") + QString(294, u'0');
    // Fifteen digits followed by 294 zeros make the 309 digits of the number. The rounding to
    // fifteen digits ends in 232 and so exceeds the largest double, which means the text must be
    // built from digits and not read back into a double.
    QTest::newRow("largest double") << 1.7976931348623157e308 << "0" << largest;
    QTest::newRow("largest double negative") << -1.7976931348623157e308 << "0" << u'-' + largest;
    // 294 zeros make 98 groups of three behind the five groups of the fifteen leading digits.
    QTest::newRow("largest double grouped")
        << 1.7976931348623157e308 << "#,##0" << QStringLiteral("179,769,313,486,232") + QStringLiteral(",000").repeated(98);
    QTest::newRow("near the largest double") << 1.79769313486231e308 << "0" << QStringLiteral("179769313486231") + QString(294, u'0');
}

void FormatTest::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
    // Whole values give the same through the integer and Currency paths.
    if (value == static_cast<qint64>(value)) {
        QCOMPARE(Format(static_cast<qint64>(value), pattern), expected);
        QCOMPARE(Format(Currency::FromDouble(value), pattern), expected);
    }
}

void FormatTest::numericTextIsFormattedAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed sphere") << "1.5" << "+0.00;-0.00;+0.00" << "+1.50";
    QTest::newRow("typed sphere with plus") << "+2.00" << "+0.00;-0.00;+0.00" << "+2.00";
    QTest::newRow("typed negative zero") << "-0" << "+0.00;-0.00;+0.00" << "+0.00";
    QTest::newRow("typed code") << " 12 " << "0000000" << "0000012";
    QTest::newRow("grouped text") << "1,234,567" << "#,##0" << "1,234,567";
    QTest::newRow("yen text") << "\\12,500" << "#,##0" << "12,500";
    QTest::newRow("exponent text") << "1E3" << "0000" << "1000";
    QTest::newRow("long exact digits") << "0.125000000000000000001" << "0.00" << "0.13";
    // An eighteen-digit key exceeds what a double keeps, so the pattern has to be filled from the
    // digits of the text. General Number, by contrast, cuts the same key to fifteen digits below.
    QTest::newRow("huge key stays exact") << "123456789012345678" << "0" << "123456789012345678";
    QTest::newRow("not numeric comes back") << "abc" << "0000" << "abc";
    QTest::newRow("empty comes back") << "" << "0000" << "";
    QTest::newRow("date text with date pattern") << "2015/4/1" << "yyyy/mm/dd" << "2015/04/01";
    QTest::newRow("stamp text with date pattern") << "2015-04-01 10:20:30" << "yyyy/mm/dd hh:mm:ss" << "2015/04/01 10:20:30";
    QTest::newRow("era text with western pattern") << "昭和55年05月12日" << "yyyy/mm/dd" << "1980/05/12";
    QTest::newRow("western text with era pattern") << "1980/05/12" << "ggg ee年 mm月 dd日" << "昭和 55年 05月 12日";
    // Text that is a number but no date comes back as it is; a real number would be taken as a day
    // count, as values() shows.
    QTest::newRow("number text with date pattern") << "12" << "yyyy/mm/dd" << "12";
    QTest::newRow("no pattern keeps text") << " 1,200 " << "" << " 1,200 ";
    QTest::newRow("general number reads text") << " 1,200.50 " << "General Number" << "1200.5";
    QTest::newRow("general number of a long key") << "123456789012345678" << "General Number" << "1.23456789012346E+17";
    QTest::newRow("general number of other text") << "abc" << "General Number" << "abc";
}

void FormatTest::numericTextIsFormattedAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(text, pattern), expected);
}

// The patterns of fixed places ("0000", "0.00", "+0.00;-0.00;+0.00") take a
// short way; it must answer what the general path answers, for numbers and
// numeric text of every shape, and leave other patterns to it.
void FormatTest::fixedPlacesAgreeWithTheGeneralPath()
{
    // The last group differs from fixed places by small things, such as an empty section, a fourth
    // one or a trailing sign, so a test for the short way that accepts too much can show up as a
    // different answer.
    const QStringList patterns = {
        "0", "00", "000", "0000", "0000000", "000000000000", "0.0", "0.00", "00.000", "0.0000000",
        "+0.00;-0.00", "+0.00;-0.00;+0.00", "+0.0;-0.0", "-0.00", "+0", "0;0", "0.00;-0.00;0", "+0;-0;0",
        "0.0;0.00;0.000",
        // Not of the kind: the general path answers these all the same.
        "0.", "#0.00", "0.00;", ";0.00", "0;0;0;0", "0.00 ", "+ 0", "0.00\"\"", "0,000", "0.00%", "00.0-",
    };
    // The fixed seed gives the same sequence at each run, so a failing text or pattern comes up
    // again.
    QRandomGenerator random(1234);
    auto randomText = [&random]() {
        switch (random.bounded(6)) {
        case 0: // on or around a rounding edge
            // Up to three nines and then 5 or 49: at two places 37.995 carries to 38.00, while
            // 37.9949 stays 37.99.
            return QStringLiteral("%1%2.%3%4").arg(random.bounded(2) ? "-" : "").arg(random.bounded(100))
                .arg(QString(random.bounded(4), u'9')).arg(random.bounded(2) ? "5" : "49");
        case 1: // blanks, grouping, a trailing sign, money
            return QStringLiteral(" \\1,%1.%2- ").arg(random.bounded(100, 1000)).arg(random.bounded(1000));
        case 2: // an exponent
            return QStringLiteral("%1E%2").arg(random.bounded(-999999, 999999) / 1000.0).arg(random.bounded(-20, 21));
        case 3: // zeros of every kind
            // Some of these are zero at one pattern's places and not at another's: 0.004 is 0.00
            // at two places but 0.004 at three.
            return QStringList{"0", "-0", "+0.000", "0.004", "-0.004", "-0.0049", "0.005", "-0.5", "0E5"}.at(
                random.bounded(9));
        case 4: // not numeric
            return QStringList{"", " ", "abc", "1.2.3", "-", "2015/04/01", "1E400", "12 3"}.at(random.bounded(8));
        default: {
            QString digits = QString::number(random.bounded(1, 1000000000));
            const int point = random.bounded(int(digits.size()) + 1);
            return (random.bounded(2) ? QStringLiteral("-") : QString()) + digits.left(point) + u'.'
                + digits.mid(point);
        }
        }
    };
    for (int round = 0; round < 500; ++round) {
        const QString text = randomText();
        const double value = (random.bounded(2) ? -1 : 1) * random.generateDouble() * std::pow(10.0, random.bounded(-6, 16));
        for (const QString& pattern : patterns) {
            QCOMPARE(Format(text, pattern), Detail::FormatGeneral(text, pattern));
            // A number goes through the text of its fifteen significant digits.
            QCOMPARE(Format(value, pattern), Detail::FormatGeneral(QString::number(value, 'e', 14), pattern));
        }
    }
    // Two ways that share a mistake would still agree above, so these lines hold a few answers to
    // fixed text.
    QCOMPARE(Format(0.0, QStringLiteral("+0.00;-0.00;+0.00")), QStringLiteral("+0.00"));
    QCOMPARE(Format(-0.0, QStringLiteral("0.00")), QStringLiteral("0.00"));
    QCOMPARE(Format(QStringLiteral("-9.995"), QStringLiteral("+0.00;-0.00")), QStringLiteral("-10.00"));
    QCOMPARE(Format(QStringLiteral("-0.004"), QStringLiteral("+0.00;-0.00;+0.00")), QStringLiteral("+0.00"));
    QCOMPARE(Format(QStringLiteral("-0.004"), QStringLiteral("0.00")), QStringLiteral("0.00"));
    // The single section's plus is a literal and the automatic minus goes before it, hence both
    // signs.
    QCOMPARE(Format(QStringLiteral("-1"), QStringLiteral("+0")), QStringLiteral("-+1"));
    QCOMPARE(Format(QStringLiteral("1E-20"), QStringLiteral("0.00")), QStringLiteral("0.00"));
    QCOMPARE(Format(QStringLiteral("12"), QStringLiteral("0000")), QStringLiteral("0012"));
}

void FormatTest::textPatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date digits into kanji") << "20150401" << "@@@@年@@月@@日" << "2015年04月01日";
    QTest::newRow("date digits into slashes") << "20150401" << "@@@@/@@/@@" << "2015/04/01";
    // An @ without a character leaves a blank and an & leaves nothing; places are filled from the
    // right unless the pattern has an exclamation mark.
    QTest::newRow("at fills blanks on the left") << "12" << "@@@@" << "  12";
    QTest::newRow("ampersand fills nothing") << "12" << "&&&&" << "12";
    QTest::newRow("longer text goes in front") << "123456" << "@@@@" << "123456";
    QTest::newRow("left to right zip") << "1234567" << "&&&-&&&&!" << "123-4567";
    // With the mark, filling starts at the left: 123 before the hyphen, 45 behind it, and the
    // unused & places vanish.
    QTest::newRow("left to right short") << "12345" << "&&&-&&&&!" << "123-45";
    QTest::newRow("left to right blanks") << "12" << "@@@@!" << "12  ";
    QTest::newRow("upper case") << "abc" << ">@@@" << "ABC";
    QTest::newRow("lower case") << "ABC" << "<&&&" << "abc";
    QTest::newRow("empty text section") << "" << "@@@;(none)" << "(none)";
}

void FormatTest::textPatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(text, pattern), expected);
}

void FormatTest::dates_data()
{
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QDateTime showa(QDate(1980, 5, 2), QTime(9, 5, 7));
    QTest::newRow("western") << showa << "yyyy/mm/dd" << "1980/05/02";
    QTest::newRow("western upper") << showa << "YYYY/MM/DD" << "1980/05/02";
    QTest::newRow("two-digit year") << showa << "yy/mm/dd" << "80/05/02";
    QTest::newRow("compact") << showa << "yymmdd" << "800502";
    QTest::newRow("kanji") << showa << "yyyy年mm月dd日" << "1980年05月02日";
    QTest::newRow("no padding") << showa << "yyyy/m/d" << "1980/5/2";
    QTest::newRow("time") << showa << "hh:mm:ss" << "09:05:07";
    QTest::newRow("time with nn") << showa << "h:nn" << "9:05";
    QTest::newRow("stamp") << showa << "yyyy/mm/dd hh:mm:ss" << "1980/05/02 09:05:07";
    QTest::newRow("minutes before seconds") << showa << "mm:ss" << "05:07";
    QTest::newRow("month after date") << showa << "dd/mm" << "02/05";
    QTest::newRow("era name") << showa << "ggg" << "昭和";
    QTest::newRow("era first character") << showa << "gg" << "昭";
    // One g gives the era's letter, two its first character and three its full name. Showa 1 was
    // 1926, so 1980 is year 55.
    QTest::newRow("era letter date") << showa << "geemmdd" << "S550502";
    QTest::newRow("era year") << showa << "e" << "55";
    QTest::newRow("era date") << showa << "ggg ee年 mm月 dd日" << "昭和 55年 05月 02日";
    QTest::newRow("era date upper") << showa << "GGGEE年MM月DD日" << "昭和55年05月02日";
    QTest::newRow("era year only") << showa << "gggee年" << "昭和55年";
    // A null QTime counts as midnight in a QDateTime with a valid date. This row and the next
    // stand on both sides of the change of era within 1989.
    QTest::newRow("showa last day") << QDateTime(QDate(1989, 1, 7), QTime()) << "gggee/mm/dd" << "昭和64/01/07";
    QTest::newRow("heisei first day") << QDateTime(QDate(1989, 1, 8), QTime()) << "gggee/mm/dd" << "平成01/01/08";
    QTest::newRow("heisei last day") << QDateTime(QDate(2019, 4, 30), QTime()) << "gggee年mm月dd日" << "平成31年04月30日";
    QTest::newRow("reiwa first day") << QDateTime(QDate(2019, 5, 1), QTime()) << "gggee年mm月dd日" << "令和01年05月01日";
    QTest::newRow("reiwa single digit") << QDateTime(QDate(2021, 5, 1), QTime()) << "ggge年" << "令和3年";
    // Where no era applies, no name is written and the era year falls back to the western year.
    QTest::newRow("before meiji") << QDateTime(QDate(1860, 1, 1), QTime()) << "gggee年" << "1860年";
    QTest::newRow("weekday japanese") << showa << "aaa" << "金";
    QTest::newRow("weekday japanese long") << showa << "(aaaa)" << "(金曜日)";
    QTest::newRow("weekday english") << showa << "ddd" << "Fri";
    QTest::newRow("month name") << showa << "mmm" << "May";
    QTest::newRow("am pm") << QDateTime(QDate(2020, 1, 1), QTime(13, 5)) << "h:nn AM/PM" << "1:05 PM";
    QTest::newRow("gozen gogo") << QDateTime(QDate(2020, 1, 1), QTime(9, 5)) << "AMPM h時" << "午前 9時";
    QTest::newRow("quoted letters") << showa << "\"day \"d" << "day 2";
    QTest::newRow("short date name") << showa << "Short Date" << "1980/05/02";
    QTest::newRow("long date name") << showa << "Long Date" << "1980年5月2日";
    QTest::newRow("no pattern") << showa << "" << "1980/05/02 9:05:07";
    QTest::newRow("no pattern midnight") << QDateTime(QDate(1980, 5, 2), QTime(0, 0)) << "" << "1980/05/02";
}

void FormatTest::dates()
{
    QFETCH(QDateTime, stamp);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(stamp, pattern), expected);
}

void FormatTest::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 1234.0 << "1234";
    QTest::newRow("fraction") << -2.25 << "-2.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    // The sum is 0.30000000000000004 as a double; fifteen significant digits hide the tail.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0.3";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    // 1E15 has sixteen digits, one more than are kept, so the exponent form starts here although
    // the value is exact.
    QTest::newRow("exponent at 1E15") << 1e15 << "1E+15";
    QTest::newRow("exponent with digits") << 1234567890123456.0 << "1.23456789012346E+15";
    QTest::newRow("small plain") << 0.0001 << "0.0001";
    QTest::newRow("small exponent") << 0.000015 << "1.5E-05";
    QTest::newRow("slip key") << 12000345.0 << "12000345";
}

void FormatTest::general()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(GeneralNumber(value), expected);
}

void FormatTest::generalSingle_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dioptre") << -2.25f << "-2.25";
    // Widened to a double and shown with fifteen digits, this value would read 0.100000001490116;
    // seven digits hide that.
    QTest::newRow("single noise hidden") << 0.1f << "0.1";
    QTest::newRow("seven digits") << 1234567.0f << "1234567";
    QTest::newRow("exponent at 1E7") << 1e7f << "1E+07";
    QTest::newRow("rounded to seven") << 3.14159265f << "3.141593";
}

void FormatTest::generalSingle()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(GeneralNumberSingle(value), expected);
}

void FormatTest::values()
{
    QCOMPARE(FormatValue(QVariant(), "#,##0"), QString());
    QCOMPARE(FormatValue(QVariant(true)), QStringLiteral("True"));
    // True counts as -1 when it is used as a number, and -1 through a single section gets the
    // automatic minus.
    QCOMPARE(FormatValue(QVariant(true), "0"), QStringLiteral("-1"));
    QCOMPARE(FormatValue(QVariant(QTime(9, 5, 7))), QStringLiteral("9:05:07"));
    QCOMPARE(FormatValue(QVariant(QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30)))), QStringLiteral("2015/04/01 10:20:30"));
    QCOMPARE(FormatValue(QVariant(2.50)), QStringLiteral("2.5"));
    QCOMPARE(FormatValue(QVariant(QStringLiteral(" 1.50 "))), QStringLiteral(" 1.50 "));
    QCOMPARE(FormatValue(QVariant(1234), "#,##0"), QStringLiteral("1,234"));
    QCOMPARE(FormatValue(QVariant(1.5), "0.00"), QStringLiteral("1.50"));
    QCOMPARE(FormatValue(QVariant(QDate(2015, 4, 1)), "yyyy/mm/dd"), QStringLiteral("2015/04/01"));
    QCOMPARE(FormatValue(QVariant(QStringLiteral("7")), "000"), QStringLiteral("007"));
    // The raw value counts ten-thousandths: 12345 is 1.2345, and two places leave 1.23.
    QCOMPARE(FormatValue(QVariant::fromValue(Currency::FromRaw(12345)), "0.00"), QStringLiteral("1.23"));
    // A Single keeps its own digits.
    QCOMPARE(Format(0.1f), QStringLiteral("0.1"));
    QCOMPARE(Format(1e7f), QStringLiteral("1E+07"));
    QCOMPARE(Format(-2.25f, "+0.00;-0.00;+0.00"), QStringLiteral("-2.25"));
    QCOMPARE(FormatValue(QVariant(0.1f), ""), QStringLiteral("0.1"));
    QCOMPARE(Format(5L, "000"), QStringLiteral("005"));
    QCOMPARE(Format(qint16(-7), "0;(0)"), QStringLiteral("(7)"));
    // A number through a date pattern is a day count from 1899/12/30.
    QCOMPARE(Format(2.5, "yyyy/mm/dd hh:nn"), QStringLiteral("1900/01/01 12:00"));
}

QTEST_APPLESS_MAIN(FormatTest)
#include "tst_format.moc"
