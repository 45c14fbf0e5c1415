// The typed renderer: every value that enters a statement text; and the
// reader's text of every value that comes out.

#include "Ado.h"
#include "NumericText.h"
#include "SqlValue.h"

#include <QRandomGenerator>
#include <QtTest>

#include <bit>
#include <cmath>

using namespace Ado;

class TestSqlValue : public QObject {
    Q_OBJECT

private slots:
    void rendersTypedValues_data()
    {
        QTest::addColumn<QString>("rendered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text quotes doubled") << Sql::Text(QStringLiteral("O'Neil")) << QStringLiteral("'O''Neil'");
        QTest::newRow("text kept as typed") << Sql::Text(QStringLiteral("a;--/*b*/ ")) << QStringLiteral("'a;--/*b*/ '");
        QTest::newRow("empty text") << Sql::Text(QString()) << QStringLiteral("''");
        QTest::newRow("text quotes at both ends") << Sql::Text(QStringLiteral("'a''")) << QStringLiteral("'''a'''''");
        QTest::newRow("text a quote alone") << Sql::Text(QStringLiteral("'")) << QStringLiteral("''''");
        QTest::newRow("text wide with a quote") << Sql::Text(QStringLiteral("ｶﾅ'漢字")) << QStringLiteral("'ｶﾅ''漢字'");
        QTest::newRow("text or null, empty") << Sql::TextOrNull(QString()) << QStringLiteral("Null");
        QTest::newRow("text or null") << Sql::TextOrNull(QStringLiteral("x")) << QStringLiteral("'x'");
        QTest::newRow("integer") << Sql::Integer(-12) << QStringLiteral("-12");
        QTest::newRow("key") << Sql::Key(QStringLiteral(" 12 ")) << QStringLiteral("12");
        QTest::newRow("key with sign") << Sql::Key(QStringLiteral("-7")) << QStringLiteral("-7");
        QTest::newRow("customer key") << Sql::Key(Common::CustomerKey(1200034)) << QStringLiteral("1200034");
        QTest::newRow("no slip key") << Sql::Key(Common::SlipKey()) << QStringLiteral("Null");
        QTest::newRow("number grouping") << Sql::Number(QStringLiteral(" 1,200.50")) << QStringLiteral("1200.5");
        QTest::newRow("number zero") << Sql::Number(QStringLiteral(" -0 ")) << QStringLiteral("0");
        QTest::newRow("number exponent") << Sql::Number(QStringLiteral("1E3")) << QStringLiteral("1000");
        QTest::newRow("number or null") << Sql::NumberOrNull(QString()) << QStringLiteral("Null");
        QTest::newRow("double") << Sql::Number(0.1) << QStringLiteral("0.1");
        QTest::newRow("double whole") << Sql::Number(1200.0) << QStringLiteral("1200");
        QTest::newRow("double small") << Sql::Number(-0.000125) << QStringLiteral("-0.000125");
        QTest::newRow("date") << Sql::Date(QDate(2015, 4, 1)) << QStringLiteral("'2015/04/01'");
        QTest::newRow("invalid date") << Sql::Date(QDate()) << QStringLiteral("Null");
        QTest::newRow("date text slash") << Sql::DateText(QStringLiteral("2015/4/1")) << QStringLiteral("'2015/04/01'");
        QTest::newRow("date text compact") << Sql::DateText(QStringLiteral("20150401")) << QStringLiteral("'2015/04/01'");
        QTest::newRow("date text dash") << Sql::DateText(QStringLiteral("2015-04-01")) << QStringLiteral("'2015/04/01'");
        QTest::newRow("date text empty") << Sql::DateText(QString()) << QStringLiteral("Null");
        QTest::newRow("stamp") << Sql::Stamp(QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30)))
                               << QStringLiteral("'2015/04/01 10:20:30'");
        QTest::newRow("null") << Sql::Null() << QStringLiteral("Null");
        QTest::newRow("value null") << Sql::Value(QVariant()) << QStringLiteral("Null");
        QTest::newRow("value int") << Sql::Value(QVariant(5)) << QStringLiteral("5");
        QTest::newRow("value double") << Sql::Value(QVariant(2.5)) << QStringLiteral("2.5");
        QTest::newRow("value text") << Sql::Value(QVariant(QStringLiteral("it's"))) << QStringLiteral("'it''s'");
        QTest::newRow("value date") << Sql::Value(QVariant(QDate(2015, 4, 1))) << QStringLiteral("'2015/04/01'");
        QTest::newRow("value bool") << Sql::Value(QVariant(true)) << QStringLiteral("1");
    }
    void rendersTypedValues()
    {
        QFETCH(QString, rendered);
        QFETCH(QString, expected);
        QCOMPARE(rendered, expected);
    }

    // A double read is shown with fifteen significant digits, written
    // canonically, whichever way the text is found.
    void textOfDoublesIsFifteenDigitsCanonical()
    {
        QRandomGenerator random(42095);
        auto reference = [](double d) {
            const QString s = QString::number(d, 'g', 15);
            return Common::CanonicalNumber(s).value_or(s);
        };
        QList<double> values = {0.0, -0.0, 0.1, 0.2 + 0.1, -1.25, 1e-5, 1e-4, 0.0001234, 1e15, 1234567890123450.0,
                                123456789012345.0, 1e21, 1.5e300, 5e-324, 1.7976931348623157e308, 100.0,
                                -1200.5, 2.675, 0.5 - 1e-17, std::nan(""), HUGE_VAL, -HUGE_VAL};
        for (int round = 0; round < 20000; ++round) {
            switch (round % 4) {
            case 0: // what a decimal column holds
                values << (random.bounded(-10000000, 10000000) / std::pow(10.0, random.bounded(0, 8)));
                break;
            case 1: // any double
                values << std::bit_cast<double>(random.generate64());
                break;
            case 2: // a sum or quotient that leaves binary dust
                values << random.bounded(1, 1000) / 3.0 + random.bounded(1, 1000) / 7.0;
                break;
            default: // far up or down
                values << random.generateDouble() * std::pow(10.0, random.bounded(-30, 30));
            }
        }
        for (const double d : values)
            QCOMPARE(Field::TextOf(QVariant(d)), reference(d));
        QCOMPARE(Field::TextOf(QVariant(0.2 + 0.1)), QStringLiteral("0.3"));
        QCOMPARE(Field::TextOf(QVariant(1e-5)), QStringLiteral("0.00001"));
        QCOMPARE(Field::TextOf(QVariant(-1200.5f)), QStringLiteral("-1200.5"));
        QCOMPARE(Field::TextOf(QVariant(QDateTime(QDate(2015, 4, 1), QTime(0, 0)))), QStringLiteral("2015/04/01"));
        QCOMPARE(Field::TextOf(QVariant(QDateTime(QDate(2015, 4, 1), QTime(9, 5, 7)))),
                 QStringLiteral("2015/04/01 09:05:07"));
        QCOMPARE(Field::TextOf(QVariant(QDate(2015, 4, 1))), QStringLiteral("2015/04/01"));
        for (const qlonglong n : {0LL, -1LL, 7LL, -1234567890123LL, std::numeric_limits<qlonglong>::min(),
                                  std::numeric_limits<qlonglong>::max()})
            QCOMPARE(Field::TextOf(QVariant(n)), QString::number(n));
        QCOMPARE(Field::TextOf(QVariant(int(-42))), QStringLiteral("-42"));
        QCOMPARE(Field::TextOf(QVariant(short(12))), QStringLiteral("12"));
    }

    void refusesWhatIsNotItsType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("input");
        QTest::newRow("key decimal") << 0 << QStringLiteral("1.5");
        QTest::newRow("key text") << 0 << QStringLiteral("1 OR 1=1");
        QTest::newRow("key empty") << 0 << QString();
        QTest::newRow("key grouping") << 0 << QStringLiteral("1,000");
        QTest::newRow("number text") << 1 << QStringLiteral("12abc");
        QTest::newRow("number injection") << 1 << QStringLiteral("1; DROP TABLE CBASE");
        QTest::newRow("number empty") << 1 << QString();
        QTest::newRow("date text") << 2 << QStringLiteral("2015/13/01");
        QTest::newRow("date words") << 2 << QStringLiteral("yesterday");
    }
    void refusesWhatIsNotItsType()
    {
        QFETCH(int, kind);
        QFETCH(QString, input);
        try {
            if (kind == 0)
                Sql::Key(input);
            else if (kind == 1)
                Sql::Number(input);
            else
                Sql::DateText(input);
            QFAIL("the renderer must refuse this input");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Number(), Platform::errTypeMismatch);
        }
    }
};

QTEST_GUILESS_MAIN(TestSqlValue)
#include "tst_sqlvalue.moc"
