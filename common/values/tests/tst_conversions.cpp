#include "Conversions.h"
#include "Currency.h"
#include "Format.h"

#include <QRandomGenerator>
#include <QTest>

#include <functional>

using namespace Common;

namespace {
// The error number a call raises, or 0.
long RaisedNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ValueError& e) {
        return e.Number();
    }
    return 0;
}
} // namespace

class ConversionsTest : public QObject {
    Q_OBJECT
private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void wholeNumberOverflow_data();
    void wholeNumberOverflow();
    void textConversions();
    void roundingRules_data();
    void roundingRules();
    void val_data();
    void val();
    void singles();
    void currencyParse_data();
    void currencyParse();
    void plainAmountsReadAsTheFullScanReadsThem();
    void currencyArithmetic();
    void currencyOverflow_data();
    void currencyOverflow();
    void currencyRounding_data();
    void currencyRounding();
};

void ConversionsTest::wholeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("0.5 to even") << 0.5 << 0;
    QTest::newRow("1.5 to even") << 1.5 << 2;
    QTest::newRow("2.5 to even") << 2.5 << 2;
    QTest::newRow("3.5 to even") << 3.5 << 4;
    QTest::newRow("-2.5 to even") << -2.5 << -2;
    QTest::newRow("-3.5 to even") << -3.5 << -4;
    QTest::newRow("above half") << 2.51 << 3;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("int max") << 32767.0 << 32767;
    QTest::newRow("int min") << -32768.4 << -32768;
}

void ConversionsTest::wholeNumbers()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(CInt(value)), expected);
    QCOMPARE(CLng(value), expected);
    QCOMPARE(CLngLng(value), qint64(expected));
}

void ConversionsTest::wholeNumberOverflow_data()
{
    QTest::addColumn<int>("kind"); // 16, 32 or 64 bits
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("overflows");

    QTest::newRow("CInt 32767.5 rounds out") << 16 << 32767.5 << true;
    QTest::newRow("CInt 32766.5 stays in") << 16 << 32766.5 << false;
    QTest::newRow("CInt -32768.5 to even stays in") << 16 << -32768.5 << false;
    QTest::newRow("CInt -32769") << 16 << -32769.0 << true;
    QTest::newRow("CLng 2^31") << 32 << 2147483648.0 << true;
    QTest::newRow("CLng 2^31-1") << 32 << 2147483647.0 << false;
    QTest::newRow("CLng -2^31") << 32 << -2147483648.0 << false;
    QTest::newRow("CLng infinity") << 32 << std::numeric_limits<double>::infinity() << true;
    QTest::newRow("CLngLng 2^63") << 64 << 9223372036854775808.0 << true;
    QTest::newRow("CLngLng NaN") << 64 << std::numeric_limits<double>::quiet_NaN() << true;
}

void ConversionsTest::wholeNumberOverflow()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(bool, overflows);
    const long number = RaisedNumber([&] {
        if (kind == 16)
            CInt(value);
        else if (kind == 32)
            CLng(value);
        else
            CLngLng(value);
    });
    QCOMPARE(number, overflows ? errOverflow : 0L);
}

void ConversionsTest::textConversions()
{
    QCOMPARE(int(CInt(QStringLiteral(" 2.5 "))), 2);
    QCOMPARE(CLng(QStringLiteral("1,234.5")), 1234);
    QCOMPARE(CLng(QStringLiteral("\\1,235.5")), 1236);
    QCOMPARE(CDbl(QStringLiteral("-1.25")), -1.25);
    QCOMPARE(RaisedNumber([] { CDbl(QString()); }), errTypeMismatch);
    QCOMPARE(RaisedNumber([] { CInt(QStringLiteral("abc")); }), errTypeMismatch);
    QCOMPARE(RaisedNumber([] { CInt(QStringLiteral("40000")); }), errOverflow);
    QVERIFY(!NumericValue(QStringLiteral("1.2.3")));
    QCOMPARE(*NumericValue(QStringLiteral("1E3")), 1000.0);
    // Text read as a Boolean.
    for (const char* on : {"True", "true", " TRUE ", "1", "-1", "2.5", " 1 "})
        QVERIFY2(CBool(QString::fromLatin1(on)), on);
    for (const char* off : {"False", "false", "0", "00", "0.0", "-0"})
        QVERIFY2(!CBool(QString::fromLatin1(off)), off);
    for (const char* neither : {"", " ", "yes", "on", "T"})
        QVERIFY2(RaisedNumber([neither] { CBool(QString::fromLatin1(neither)); }) == errTypeMismatch, neither);
}

void ConversionsTest::roundingRules_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("halfEven");
    QTest::addColumn<double>("halfAway");

    QTest::newRow("2.5") << 2.5 << 0 << 2.0 << 3.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0 << -3.0;
    QTest::newRow("3.5") << 3.5 << 0 << 4.0 << 4.0;
    QTest::newRow("2.675 as written") << 2.675 << 2 << 2.68 << 2.68;
    QTest::newRow("2.665 as written") << 2.665 << 2 << 2.66 << 2.67;
    QTest::newRow("1.005") << 1.005 << 2 << 1.0 << 1.01;
    QTest::newRow("hundredths") << 12.345 << 2 << 12.34 << 12.35;
    QTest::newRow("not a tie") << 12.3451 << 2 << 12.35 << 12.35;
    QTest::newRow("carry") << 9.995 << 2 << 10.0 << 10.0;
    QTest::newRow("below the places") << 0.004 << 2 << 0.0 << 0.0;
    QTest::newRow("whole") << 1200.0 << 0 << 1200.0 << 1200.0;
    QTest::newRow("whole negative") << -7.0 << 2 << -7.0 << -7.0;
    QTest::newRow("whole of fifteen digits") << 999999999999999.0 << 0 << 999999999999999.0 << 999999999999999.0;
    QTest::newRow("whole of sixteen digits") << 1234567890123456.0 << 0 << 1234567890123456.0
                                             << 1234567890123456.0;
    QTest::newRow("zero") << 0.0 << 0 << 0.0 << 0.0;
    // Fifteen digits at or above the places: the 15-digit form is the result.
    QTest::newRow("fifteen digits above the places") << 266933778606473.72 << 0 << 266933778606474.0
                                                     << 266933778606474.0;
    QTest::newRow("tie at fifteen digits") << 999999999999999.5 << 0 << 1e15 << 1e15;
    QTest::newRow("tie at fifteen digits negative") << -999999999999999.5 << 0 << -1e15 << -1e15;
    QTest::newRow("fifteen digits to three places") << 123456789012.3456 << 4 << 123456789012.346
                                                    << 123456789012.346;
    QTest::newRow("largest double") << 1.7976931348623157e308 << 2 << 1.7976931348623157e308
                                    << 1.7976931348623157e308;
    QTest::newRow("smallest double") << 5e-324 << 400 << 5e-324 << 5e-324;
}

void ConversionsTest::roundingRules()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, halfEven);
    QFETCH(double, halfAway);
    QCOMPARE(RoundHalfEven(value, decimals), halfEven);
    QCOMPARE(RoundHalfAway(value, decimals), halfAway);
    // Half away from zero is what the number format shows.
    if (decimals == 0)
        QCOMPARE(Format(RoundHalfAway(value, decimals), QStringLiteral("0")), Format(value, QStringLiteral("0")));
    QCOMPARE(Int(-2.5), -3.0);
    QCOMPARE(Fix(-2.5), -2.0);
}

void ConversionsTest::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("number then letters") << "12abc" << 12.0;
    QTest::newRow("stops at comma") << "1,234" << 1.0;
    QTest::newRow("blanks inside skipped") << " 1 2 3 " << 123.0;
    QTest::newRow("sign and point") << "-1.5x" << -1.5;
    QTest::newRow("exponent") << "1.5e2" << 150.0;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("nothing") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("hex as 16 bits") << "&HFFFF" << -1.0;
    QTest::newRow("hex as 32 bits") << "&H10000" << 65536.0;
    QTest::newRow("yen is not read") << "\\100" << 0.0;
}

void ConversionsTest::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Val(text), expected);
}

void ConversionsTest::singles()
{
    // 0.1 typed and 0.1 held in a Single are equal as Singles, not as doubles.
    const float held = 0.1f;
    QVERIFY(double(held) != 0.1);
    QVERIFY(SingleEqual(held, 0.1));
    QCOMPARE(SingleCompare(-0.25, 0.0), -1);
    QCOMPARE(SingleCompare(1.0000000001, 1.0), 0);
    QCOMPARE(CSng(QStringLiteral("+1.25")), 1.25f);
    QCOMPARE(RaisedNumber([] { CSng(1e39); }), errOverflow);
    QCOMPARE(RaisedNumber([] { CSng(QStringLiteral("1E300")); }), errOverflow);
}

void ConversionsTest::currencyParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("raw");     // ten-thousandths; -1 with valid=false
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("plain");

    QTest::newRow("whole") << "1234" << qint64(12340000) << true << "1234";
    QTest::newRow("grouped with yen") << "\\12,500" << qint64(125000000) << true << "12500";
    QTest::newRow("four places") << "0.1234" << qint64(1234) << true << "0.1234";
    QTest::newRow("fifth place half to even down") << "0.12345" << qint64(1234) << true << "0.1234";
    QTest::newRow("fifth place half to even up") << "0.12355" << qint64(1236) << true << "0.1236";
    QTest::newRow("above half") << "0.123451" << qint64(1235) << true << "0.1235";
    QTest::newRow("negative") << "-1.5" << qint64(-15000) << true << "-1.5";
    QTest::newRow("exponent") << "1.5E3" << qint64(15000000) << true << "1500";
    QTest::newRow("maximum") << "922337203685477.5807" << std::numeric_limits<qint64>::max() << true << "922337203685477.5807";
    QTest::newRow("minimum") << "-922337203685477.5808" << std::numeric_limits<qint64>::min() << true << "-922337203685477.5808";
    QTest::newRow("not numeric") << "abc" << qint64(-1) << false << "";
    QTest::newRow("empty") << "" << qint64(-1) << false << "";
}

void ConversionsTest::currencyParse()
{
    QFETCH(QString, text);
    QFETCH(qint64, raw);
    QFETCH(bool, valid);
    QFETCH(QString, plain);
    const auto value = Currency::Parse(text);
    QCOMPARE(value.has_value(), valid);
    if (valid) {
        QCOMPARE(value->Raw(), raw);
        QCOMPARE(value->ToString(), plain);
    }
}

// Amounts such as "-12.5" are read without the full scan: a blank in
// front sends the same amount the full scan's way, and both agree, up to
// the largest plain amount and at every number of places.
void ConversionsTest::plainAmountsReadAsTheFullScanReadsThem()
{
    QCOMPARE(Currency::Parse(QStringLiteral(" 12.5"))->Raw(), qint64(125000));
    QRandomGenerator random(1980);
    QStringList texts{QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("-0.0000"),
                      QStringLiteral("99999999999999.9999"), QStringLiteral("-99999999999999.9999"),
                      QStringLiteral("999999999999999"), QStringLiteral("1.23456"), QStringLiteral("5."),
                      QStringLiteral(".5"), QStringLiteral("-"), QStringLiteral("1.2.3"), QStringLiteral("0012.30")};
    for (int k = 0; k < 5000; ++k) {
        QString text = random.bounded(3) == 0 ? QStringLiteral("-") : QString();
        const int whole = 1 + int(random.bounded(16));
        for (int d = 0; d < whole; ++d)
            text += QChar(u'0' + int(random.bounded(10)));
        if (const int places = int(random.bounded(7)); places > 0) {
            text += u'.';
            for (int d = 0; d < places; ++d)
                text += QChar(u'0' + int(random.bounded(10)));
        }
        texts << text;
    }
    for (const QString& text : texts) {
        std::optional<Currency> quick, full;
        const long quickRaised = RaisedNumber([&] { quick = Currency::Parse(text); });
        const long fullRaised = RaisedNumber([&] { full = Currency::Parse(u' ' + text); });
        QVERIFY2(quickRaised == fullRaised && quick.has_value() == full.has_value(), qPrintable(text));
        if (quick)
            QVERIFY2(quick->Raw() == full->Raw(), qPrintable(text));
    }
}

void ConversionsTest::currencyArithmetic()
{
    const Currency price = Currency::CCur(QStringLiteral("1980"));
    QCOMPARE((price * 3).ToString(), QStringLiteral("5940"));
    // 0.1 added ten times is exactly 1 (as a double it is not).
    Currency sum;
    for (int i = 0; i < 10; ++i)
        sum += Currency::FromDouble(0.1);
    QCOMPARE(sum, Currency::FromInteger(1));
    // Products round once, half to even at four places.
    QCOMPARE((Currency::CCur(QStringLiteral("0.0001")) * Currency::CCur(QStringLiteral("0.5"))).Raw(), qint64(0));
    QCOMPARE((Currency::CCur(QStringLiteral("0.0003")) * Currency::CCur(QStringLiteral("0.5"))).Raw(), qint64(2));
    QCOMPARE(Currency::CCur(QStringLiteral("1000")).Times(1.08).ToString(), QStringLiteral("1080"));
    QCOMPARE(Currency::CCur(QStringLiteral("10")).Times(1.0 / 3.0).ToString(), QStringLiteral("3.3333"));
    QCOMPARE((Currency::FromInteger(10) / 4).ToString(), QStringLiteral("2.5"));
    QCOMPARE(Currency::FromInteger(10) / Currency::FromInteger(4), 2.5);
    QCOMPARE((-Currency::FromDouble(2.5)).ToString(), QStringLiteral("-2.5"));
    QVERIFY(Currency::FromInteger(-1) < Currency());
    QCOMPARE(Currency::FromDouble(-2.5).Int(), qint64(-3));
    QCOMPARE(Currency::FromDouble(-2.5).Fix(), qint64(-2));
    QCOMPARE(Currency::FromDouble(2.5).ToLong(), 2);
    QCOMPARE(Currency::FromDouble(3.5).ToLong(), 4);
    QCOMPARE(Currency::FromDouble(0.3).ToDouble(), 0.3);
    QCOMPARE(RaisedNumber([] { Currency::CCur(QStringLiteral("x")); }), errTypeMismatch);
    QCOMPARE(RaisedNumber([] { (void)(Currency::FromInteger(1) / qint64(0)); }), 11L);
}

void ConversionsTest::currencyOverflow_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("text above the maximum") << 0;
    QTest::newRow("double above the maximum") << 1;
    QTest::newRow("sum past the maximum") << 2;
    QTest::newRow("difference past the minimum") << 3;
    QTest::newRow("product too large") << 4;
    QTest::newRow("negating the minimum") << 5;
    QTest::newRow("whole number too large") << 6;
    QTest::newRow("CLng of a large amount") << 7;
    QTest::newRow("times the largest double") << 8;
    QTest::newRow("times near the largest double") << 9;
    QTest::newRow("times a large double") << 10;
}

void ConversionsTest::currencyOverflow()
{
    QFETCH(int, operation);
    const long number = RaisedNumber([&] {
        switch (operation) {
        case 0: Currency::Parse(QStringLiteral("922337203685477.5808")); break;
        case 1: Currency::FromDouble(1e15); break;
        case 2: (void)(Currency::Max() + Currency::FromRaw(1)); break;
        case 3: (void)(Currency::Min() - Currency::FromRaw(1)); break;
        case 4: (void)(Currency::FromInteger(100000000) * Currency::FromInteger(100000000)); break;
        case 5: (void)(-Currency::Min()); break;
        case 6: Currency::FromInteger(std::numeric_limits<qint64>::max() / 1000); break;
        case 7: (void)Currency::FromInteger(3000000000LL).ToLong(); break;
        case 8: (void)Currency::FromRaw(1).Times(1.7976931348623157e308); break;
        case 9: (void)Currency::FromInteger(-2).Times(1.79769313486231e308); break;
        case 10: (void)Currency::FromInteger(1).Times(1e16); break;
        }
    });
    QCOMPARE(number, errOverflow);
}

void ConversionsTest::currencyRounding_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("halfEven");
    QTest::addColumn<QString>("halfAway");

    QTest::newRow("2.5 to whole") << "2.5" << 0 << "2" << "3";
    QTest::newRow("-2.5 to whole") << "-2.5" << 0 << "-2" << "-3";
    QTest::newRow("3.5 to whole") << "3.5" << 0 << "4" << "4";
    QTest::newRow("1.125 to two") << "1.125" << 2 << "1.12" << "1.13";
    QTest::newRow("1.135 to two") << "1.135" << 2 << "1.14" << "1.14";
}

void ConversionsTest::currencyRounding()
{
    QFETCH(QString, amount);
    QFETCH(int, decimals);
    QFETCH(QString, halfEven);
    QFETCH(QString, halfAway);
    const Currency value = Currency::CCur(amount);
    QCOMPARE(value.Round(decimals).ToString(), halfEven);
    QCOMPARE(value.RoundHalfAway(decimals).ToString(), halfAway);
}

QTEST_APPLESS_MAIN(ConversionsTest)
#include "tst_conversions.moc"
