/*
 * Checks which texts count as numbers or dates and what they are read as. Tables pin single cases,
 * and a text refused by the yes-or-no function has to be refused by the reading function too,
 * apart from compact dates. The tests with pseudo-random text have fixed seeds and take their
 * expected answers from std::from_chars, from QDate or from the scanner itself. One test sets the
 * clock through ClockOverride, since a date without a year depends on it.
 */
#include "Clock.h"
#include "NumberParse.h"
#include "NumericText.h"

#include <QRandomGenerator>
#include <QTest>

#include <charconv>
#include <cmath>

using namespace Common;

class NumericTextTest : public QObject {
    Q_OBJECT
private slots:
    void numeric_data();
    void numeric();
    void scannedValuesAreCorrectlyRounded();
    void numericTestAgreesWithTheScanner();
    void dates_data();
    void dates();
    void stamps_data();
    void stamps();
    void datesOfEveryDayAndSeparator();
    void monthDayTakesTheClockYear();
    void twoDigitYears();
};

// The third column is the plain form: no plus, blanks, grouping, money sign or needless zeros, and
// no exponent. It stays empty in refused rows and is not compared there.
void NumericTextTest::numeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("plain") << "12" << true << "12";
    QTest::newRow("blanks around") << " 1.25 " << true << "1.25";
    QTest::newRow("tab and full-width blank") << "\t3\u3000" << true << "3";
    QTest::newRow("plus sign") << "+2.00" << true << "2";
    QTest::newRow("minus sign") << "-1.50" << true << "-1.5";
    QTest::newRow("minus zero") << " -0 " << true << "0";
    QTest::newRow("plus zero dioptre") << "+0.00" << true << "0";
    QTest::newRow("trailing minus") << "12-" << true << "-12";
    QTest::newRow("grouping") << "1,200.50" << true << "1200.5";
    QTest::newRow("loose grouping") << "12,34" << true << "1234";
    QTest::newRow("exponent") << "1E3" << true << "1000";
    QTest::newRow("negative exponent") << "1.5e-3" << true << "0.0015";
    QTest::newRow("exponent with plus") << "-2.5E+2" << true << "-250";
    QTest::newRow("leading point") << ".5" << true << "0.5";
    QTest::newRow("trailing point") << "5." << true << "5";
    QTest::newRow("leading zeros") << "007" << true << "7";
    QTest::newRow("money backslash") << "\\1,234" << true << "1234";
    QTest::newRow("money yen full-width") << "\uFFE51,234" << true << "1234";
    QTest::newRow("money minus first") << "-\\500" << true << "-500";
    QTest::newRow("money sign first") << "\\-500" << true << "-500";
    QTest::newRow("large key stays exact") << "123456789012345678" << true << "123456789012345678";
    // Too small for a double is still a number, zero, whereas too large is refused further down.
    QTest::newRow("tiny underflows to zero") << "1E-500" << true << "0";
    // Seventeen digits and 292 zeros give the 309 digits of a number near 1.8E308; the digits are
    // kept as typed, not rounded to fifteen.
    QTest::newRow("largest double") << "1.7976931348623157E308" << true
                                    << QStringLiteral("17976931348623157") + QString(292, u'0');
    QTest::newRow("last decade below the limit") << "-9E307" << true << QStringLiteral("-9") + QString(307, u'0');

    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank only") << "   " << false << "";
    QTest::newRow("letters") << "abc" << false << "";
    QTest::newRow("sign only") << "-" << false << "";
    QTest::newRow("point only") << "." << false << "";
    QTest::newRow("two points") << "1.2.3" << false << "";
    QTest::newRow("two signs") << "+-1" << false << "";
    QTest::newRow("signs both ends") << "-1-" << false << "";
    QTest::newRow("leading comma") << ",123" << false << "";
    QTest::newRow("trailing comma") << "123," << false << "";
    QTest::newRow("comma in fraction") << "1.2,3" << false << "";
    QTest::newRow("blank inside") << "1 2" << false << "";
    QTest::newRow("bare exponent") << "1E" << false << "";
    QTest::newRow("exponent only") << "E3" << false << "";
    QTest::newRow("beyond double") << "1E400" << false << "";
    QTest::newRow("just beyond double") << "1.8E308" << false << "";
    // This is -1.79769313486232E308, the largest double rounded up to fifteen digits, and that
    // already lies beyond the range.
    QTest::newRow("just beyond double, negative") << "-179769313486232E294" << false << "";
    QTest::newRow("beyond double by its digits") << "999" + QString(307, u'9') << false << "";
    QTest::newRow("money only") << "\\" << false << "";
    QTest::newRow("two money signs") << "\\\\1" << false << "";
    // Full-width digits are refused, though a full-width blank and a full-width yen sign are
    // accepted above.
    QTest::newRow("full-width digits") << "\uFF11\uFF12" << false << "";
    QTest::newRow("hex is not taken") << "&H10" << false << "";
}

void NumericTextTest::numeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(QString, canonical);
    QCOMPARE(IsNumeric(text), numeric);
    const auto result = CanonicalNumber(text);
    QCOMPARE(result.has_value(), numeric);
    if (numeric)
        QCOMPARE(*result, canonical);
}

namespace {

// Numeric text of random shape: up to 20 digits with a point somewhere,
// leading and trailing zeros, a sign and an exponent, now and then far out.
QString RandomNumber(QRandomGenerator& random)
{
    QString digits;
    const int count = random.bounded(1, 21);
    for (int k = 0; k < count; ++k)
        digits += QChar(u'0' + random.bounded(10));
    if (random.bounded(4) == 0)
        digits.prepend(QString(random.bounded(1, 4), u'0'));
    if (random.bounded(4) == 0)
        digits.append(QString(random.bounded(1, 4), u'0'));
    // The point may come before the first digit or behind the last, which gives texts like .52 and
    // 52. as well.
    const int point = random.bounded(int(digits.size()) + 1);
    QString text = random.bounded(2) ? digits.left(point) + u'.' + digits.mid(point) : digits;
    if (text == QLatin1String("."))
        text = QStringLiteral("0");
    if (random.bounded(3) == 0) {
        // About one exponent in eight is drawn from -420 to 419 and can leave the double range at
        // either end; the rest keep to -30 to 30.
        const int exponent = random.bounded(8) == 0 ? random.bounded(-420, 420) : random.bounded(-30, 31);
        text += u'E' + QString::number(exponent);
    }
    if (random.bounded(2))
        text.prepend(u'-');
    return text;
}

} // namespace

// The scanner's number is the correctly rounded double of the text,
// whichever way it takes to get there.
void NumericTextTest::scannedValuesAreCorrectlyRounded()
{
    QRandomGenerator random(20240611);
    int quickReadings = 0;
    for (int round = 0; round < 20000; ++round) {
        const QString text = RandomNumber(random);
        const QByteArray latin = text.toLatin1();
        const bool negative = latin.startsWith('-');
        double expected = 0.0;
        // The size is parsed without the minus and negated below, so the expected value of -0.00
        // is a minus zero.
        const char* begin = latin.constData() + (negative ? 1 : 0);
        const auto parsed = std::from_chars(begin, latin.constData() + latin.size(), expected);
        const auto scanned = Detail::ScanNumber(text);
        // from_chars reports too large and too small with the same error and leaves expected
        // unchanged, so the sign of the exponent has to tell them apart: 5E400 must be refused and
        // 5E-400 must read as zero.
        if (parsed.ec == std::errc::result_out_of_range) {
            // Beyond the largest double not numeric, below the smallest zero.
            const bool beyond = latin.contains("E") && latin.mid(latin.indexOf('E') + 1).toInt() > 0;
            QVERIFY2(beyond ? !scanned : scanned && scanned->value == 0.0, qPrintable(text));
            continue;
        }
        QVERIFY2(parsed.ec == std::errc() && parsed.ptr == latin.constData() + latin.size(), qPrintable(text));
        QVERIFY2(scanned.has_value(), qPrintable(text));
        if (negative)
            expected = -expected;
        // Comparing with == makes no difference between 0.0 and -0.0, so signbit is looked at too.
        // The second half lets a zero pass with either sign.
        QVERIFY2((scanned->value == expected && std::signbit(scanned->value) == std::signbit(expected))
                     || (expected == 0.0 && scanned->value == 0.0),
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(text, QString::number(scanned->value, 'g', 17), QString::number(expected, 'g', 17))));
        // The quick reading of plain decimals gives the very same double.
        if (const auto quick = Detail::PlainDecimalValue(text)) {
            ++quickReadings;
            // Here the sign of a zero counts: both readings must agree on it, unlike the
            // comparison with from_chars.
            QVERIFY2(*quick == scanned->value && std::signbit(*quick) == std::signbit(scanned->value), qPrintable(text));
        }
    }
    // PlainDecimalValue may decline a text, and the loop then skips its check. The count makes the
    // test fail if the quick reading declines so often that it is hardly tested.
    QVERIFY(quickReadings > 1000);
}

// The numeric test answers what a full scan answers, on numbers of every
// size and on text that is almost a number.
void NumericTextTest::numericTestAgreesWithTheScanner()
{
    QRandomGenerator random(7050);
    // These characters can occur in numeric text, so strings drawn from them come close to a
    // number, such as 1,-5 or .E3.
    const QString alphabet = QStringLiteral(" -+0123456789.,eE\\");
    for (int round = 0; round < 20000; ++round) {
        QString text;
        if (round % 2) {
            text = RandomNumber(random);
        } else {
            const int length = random.bounded(9);
            for (int k = 0; k < length; ++k)
                text += alphabet.at(random.bounded(int(alphabet.size())));
        }
        QVERIFY2(IsNumeric(text) == Detail::ScanNumber(text).has_value(), qPrintable(text));
    }
    // Exponents and digits are chosen around the end of the double range: 1 passes it at 309 and
    // 9.99 at 308. What is tested is agreement, not which answer is right.
    for (int exponent = 300; exponent <= 312; ++exponent)
        for (const char* digits : {"1", "1.7976931348623157", "1.7976931348623158", "1.79769313486232", "9.99"}) {
            const QString text = QLatin1String(digits) + u'E' + QString::number(exponent);
            QVERIFY2(IsNumeric(text) == Detail::ScanNumber(text).has_value(), qPrintable(text));
        }
}

// The two functions differ in one respect: eight digits without separators are no date to IsDate,
// yet ParseDateText reads them. Hence the separate columns.
void NumericTextTest::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDate");
    QTest::addColumn<QDate>("parsed"); // invalid: ParseDateText refuses it

    QTest::newRow("slashes") << "2015/4/1" << true << QDate(2015, 4, 1);
    QTest::newRow("slashes padded") << "2015/04/01" << true << QDate(2015, 4, 1);
    QTest::newRow("hyphens") << "2015-04-01" << true << QDate(2015, 4, 1);
    QTest::newRow("kanji") << "2015年4月1日" << true << QDate(2015, 4, 1);
    QTest::newRow("blanks around") << " 2015/04/01 " << true << QDate(2015, 4, 1);
    QTest::newRow("with time") << "2015/04/01 10:20" << true << QDate(2015, 4, 1);
    QTest::newRow("compact is no date but parses") << "20150401" << false << QDate(2015, 4, 1);
    QTest::newRow("two-digit year 49") << "49/12/31" << true << QDate(2049, 12, 31);
    QTest::newRow("two-digit year 50") << "50/01/01" << true << QDate(1950, 1, 1);
    QTest::newRow("leap day") << "2016/02/29" << true << QDate(2016, 2, 29);
    // Heisei 1 was 1989, so year 27 is 1989 + 26 = 2015.
    QTest::newRow("era name") << "平成27/4/1" << true << QDate(2015, 4, 1);
    QTest::newRow("era letter") << "H27.04.01" << true << QDate(2015, 4, 1);
    // Showa ended on the day before, but the date is read all the same: 1926 + 63 = 1989. Format
    // writes this day as Heisei 1.
    QTest::newRow("era kanji form") << "昭和64年1月8日" << true << QDate(1989, 1, 8);

    QTest::newRow("no leap day") << "2015/02/29" << false << QDate();
    QTest::newRow("month 13") << "2015/13/01" << false << QDate();
    QTest::newRow("mixed separators") << "2015/04-01" << false << QDate();
    QTest::newRow("empty") << "" << false << QDate();
    QTest::newRow("number") << "12" << false << QDate();
    QTest::newRow("compact bad day") << "20150431" << false << QDate();
    QTest::newRow("seven digits") << "2015041" << false << QDate();
    QTest::newRow("bad time") << "2015/04/01 25:00" << false << QDate();
    QTest::newRow("text") << "abc" << false << QDate();
    QTest::newRow("three-digit year") << "215/04/01" << false << QDate();
}

void NumericTextTest::dates()
{
    QFETCH(QString, text);
    QFETCH(bool, isDate);
    QFETCH(QDate, parsed);
    QCOMPARE(IsDate(text), isDate);
    const auto result = ParseDateText(text);
    QCOMPARE(result.has_value(), parsed.isValid());
    if (result)
        QCOMPARE(*result, parsed);
}

void NumericTextTest::stamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("parsed");

    QTest::newRow("date only is midnight") << "2024/01/02" << QDateTime(QDate(2024, 1, 2), QTime(0, 0));
    QTest::newRow("hours and minutes") << "2024/01/02 03:04" << QDateTime(QDate(2024, 1, 2), QTime(3, 4));
    QTest::newRow("seconds") << "2024/01/02 03:04:05" << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    QTest::newRow("iso from a database") << "2024-01-02T03:04:05.250" << QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 250));
    QTest::newRow("compact with time") << "20240102 23:59:59" << QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59));
    // An invalid QDateTime in a row means that ParseStampText has to refuse the text.
    QTest::newRow("minute 60") << "2024/01/02 03:60" << QDateTime();
    QTest::newRow("time only") << "03:04" << QDateTime();
    QTest::newRow("trailing garbage") << "2024/01/02 03:04x" << QDateTime();
}

void NumericTextTest::stamps()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, parsed);
    const auto result = ParseStampText(text);
    QCOMPARE(result.has_value(), parsed.isValid());
    if (result)
        QCOMPARE(*result, parsed);
}

// Year, month and day with "/" or "-", blanks around: a date exactly when
// the calendar has that day (years from 100), with or without a time.
void NumericTextTest::datesOfEveryDayAndSeparator()
{
    QRandomGenerator random(19800305);
    for (int round = 0; round < 20000; ++round) {
        // About one year in eight lies between 0 and 199, on both sides of the limit of 100.
        const int year = random.bounded(8) == 0 ? random.bounded(0, 200) : random.bounded(1000, 10000);
        // Months run from 0 to 13 and days from 0 to 32, so both ends go past the calendar.
        const int month = random.bounded(0, 14);
        const int day = random.bounded(0, 33);
        const QChar first = random.bounded(2) ? u'/' : u'-';
        const QChar second = random.bounded(8) == 0 ? (first == u'/' ? u'-' : u'/') : first;
        auto two = [&random](int n) {
            return random.bounded(2) ? QString::number(n).rightJustified(2, u'0') : QString::number(n);
        };
        // Four digits keep a small year from being taken as a two-digit one: 49 is written 0049
        // and must be refused, not widened to 2049.
        QString text = QString::number(year).rightJustified(4, u'0') + first + two(month) + second + two(day);
        const bool time = random.bounded(4) == 0;
        if (time)
            text += QStringLiteral(" 10:20:30");
        if (random.bounded(4) == 0)
            text = QStringLiteral(" \t") + text + QStringLiteral("\u3000");

        // QDate is invalid for a day the calendar lacks, such as 2015/02/29, and so supplies the
        // expected answer.
        const QDate date(year, month, day);
        const bool valid = first == second && year >= 100 && date.isValid();
        QVERIFY2(IsDate(text) == valid, qPrintable(text));
        const auto stamp = ParseStampText(text);
        QVERIFY2(stamp.has_value() == valid, qPrintable(text));
        if (valid)
            QCOMPARE(*stamp, QDateTime(date, time ? QTime(10, 20, 30) : QTime(0, 0)));
        QCOMPARE(ParseDateText(text), valid ? std::optional<QDate>(date) : std::nullopt);
    }
}

void NumericTextTest::monthDayTakesTheClockYear()
{
    // With the clock in 2031 the answers below do not depend on the day of the run.
    ClockOverride clock(QDateTime(QDate(2031, 6, 15), QTime(9, 0)));
    QVERIFY(IsDate("4/1"));
    QCOMPARE(ParseDateText("4/1"), std::optional<QDate>(QDate(2031, 4, 1)));
    // 2031 has no leap day, so 2/29 is no date in that year.
    QVERIFY(!IsDate("2/29"));
}

// Two-digit years fall into a hundred-year span that starts at the second argument: from 1930, 30
// is 1930 and 29 is 2029. Without that argument the span here starts at 1950.
void NumericTextTest::twoDigitYears()
{
    QCOMPARE(WidenYear(49), 2049);
    QCOMPARE(WidenYear(50), 1950);
    QCOMPARE(WidenYear(0), 2000);
    QCOMPARE(WidenYear(29, 1930), 2029);
    QCOMPARE(WidenYear(30, 1930), 1930);
    QCOMPARE(WidenYear(89, 1990), 2089);
    QCOMPARE(WidenYear(90, 1990), 1990);
    // A year already written in full is returned unchanged.
    QCOMPARE(WidenYear(1998), 1998);
}

QTEST_APPLESS_MAIN(NumericTextTest)
#include "tst_numerictext.moc"
