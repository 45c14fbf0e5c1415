#include "Clock.h"
#include "Dates.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Common;

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void setAndReset();
    void age_data();
    void age();
    void serialDates_data();
    void serialDates();
    void slashTextsAsQtWritesThem();
};

void ClockTest::setAndReset()
{
    const QDateTime moment(QDate(2024, 1, 2), QTime(3, 4, 5));
    {
        ClockOverride fixed(moment);
        QVERIFY(Clock::IsSet());
        QCOMPARE(Clock::Now(), moment);
        QCOMPARE(Clock::Today(), QDate(2024, 1, 2));
        QCOMPARE(Age(QDate(2000, 1, 2)), 24);
        QCOMPARE(Age(QDate(2000, 1, 3)), 23);
    }
    QVERIFY(!Clock::IsSet());
    QVERIFY(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())) < 5);
}

void ClockTest::age_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QDate>("on");
    QTest::addColumn<int>("age");

    QTest::newRow("day before the birthday") << QDate(1980, 5, 12) << QDate(2020, 5, 11) << 39;
    QTest::newRow("on the birthday") << QDate(1980, 5, 12) << QDate(2020, 5, 12) << 40;
    QTest::newRow("born today") << QDate(2020, 5, 12) << QDate(2020, 5, 12) << 0;
    QTest::newRow("leap day in a common year, 28 Feb") << QDate(2000, 2, 29) << QDate(2001, 2, 28) << 0;
    QTest::newRow("leap day in a common year, 1 Mar") << QDate(2000, 2, 29) << QDate(2001, 3, 1) << 1;
    QTest::newRow("leap day in a leap year") << QDate(2000, 2, 29) << QDate(2004, 2, 29) << 4;
    QTest::newRow("birth after the day") << QDate(2021, 1, 1) << QDate(2020, 1, 1) << -1;
    // A birth still to come counts by the same rule, not as the age
    // mirrored: the year difference, one less before the birth's month and
    // day.
    QTest::newRow("birth later this year") << QDate(2024, 12, 1) << QDate(2024, 7, 1) << -1;
    QTest::newRow("birth next year, earlier in the year") << QDate(2025, 6, 1) << QDate(2024, 7, 1) << -1;
    QTest::newRow("birth next year, the day before a year") << QDate(2025, 6, 30) << QDate(2024, 7, 1) << -1;
    QTest::newRow("birth next year, later in the year") << QDate(2025, 7, 2) << QDate(2024, 7, 1) << -2;
    QTest::newRow("birth years ahead") << QDate(2028, 1, 1) << QDate(2024, 7, 1) << -4;
    QTest::newRow("no birth date") << QDate() << QDate(2020, 1, 1) << 0;
}

void ClockTest::age()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, on);
    QFETCH(int, age);
    QCOMPARE(Age(birth, on), age);
}

void ClockTest::serialDates_data()
{
    QTest::addColumn<QDateTime>("stamp");
    QTest::addColumn<double>("serial");

    QTest::newRow("zero date") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("a day") << QDateTime(QDate(2015, 4, 1), QTime(0, 0)) << 42095.0;
    QTest::newRow("noon") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
    QTest::newRow("before the zero date") << QDateTime(QDate(1899, 12, 29), QTime(12, 0)) << -1.5;
    QTest::newRow("first day of year 100") << QDateTime(QDate(100, 1, 1), QTime(0, 0)) << -657434.0;
    QTest::newRow("last day of year 9999") << QDateTime(QDate(9999, 12, 31), QTime(0, 0)) << 2958465.0;
}

void ClockTest::serialDates()
{
    QFETCH(QDateTime, stamp);
    QFETCH(double, serial);
    QCOMPARE(ToSerial(stamp), serial);
    QCOMPARE(FromSerial(serial), stamp);
    QVERIFY(IsZeroDate(FromSerial(0).date()));
    QVERIFY(!FromSerial(2958466.0).isValid());
    QVERIFY(!FromSerial(-657435.0).isValid());
}

QTEST_APPLESS_MAIN(ClockTest)
// The date and stamp texts written directly are Qt's own, for every year
// Qt writes and for the invalid date and stamp.
void ClockTest::slashTextsAsQtWritesThem()
{
    QRandomGenerator random(2015);
    const QDate first(1, 1, 1);
    for (int round = 0; round < 5000; ++round) {
        const QDate date = round < 10 ? QDate(round * 1000 - 3000, 1 + round, 28)
                                      : first.addDays(random.bounded(0, 3652059 + 400));
        const QTime time(random.bounded(24), random.bounded(60), random.bounded(60), random.bounded(1000));
        QCOMPARE(SlashDate(date), date.toString(QStringLiteral("yyyy/MM/dd")));
        const QDateTime stamp(date, time);
        QCOMPARE(SlashStamp(stamp), stamp.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    }
    QCOMPARE(SlashDate(QDate()), QString());
    QCOMPARE(SlashStamp(QDateTime()), QString());
    QCOMPARE(SlashDate(QDate(9999, 12, 31)), QStringLiteral("9999/12/31"));
    QCOMPARE(SlashDate(QDate(10000, 1, 1)), QDate(10000, 1, 1).toString(QStringLiteral("yyyy/MM/dd")));
    QCOMPARE(SlashStamp(QDateTime(QDate(2015, 4, 1), QTime(0, 0))), QStringLiteral("2015/04/01 00:00:00"));
}

#include "tst_clock.moc"
