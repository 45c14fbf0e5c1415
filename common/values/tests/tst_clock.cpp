#include "Clock.h"
#include "ErrorText.h"

#include <QTest>

using namespace Common;

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void setAndReset();
    void age_data();
    void age();
    void errorTexts();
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
    QTest::newRow("no birth date") << QDate() << QDate(2020, 1, 1) << 0;
}

void ClockTest::age()
{
    QFETCH(QDate, birth);
    QFETCH(QDate, on);
    QFETCH(int, age);
    QCOMPARE(Age(birth, on), age);
}

void ClockTest::errorTexts()
{
    QCOMPARE(ErrorSource("CondView", "prs_CreateSQLparamFG"), QStringLiteral("CondView.prs_CreateSQLparamFG"));
    QCOMPARE(ErrorTitle("CustEntryF1", "prs_Update", ProcKind::Function), QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(ErrorTitle("CustEntryF1", "Form_Load", ProcKind::Event), QStringLiteral("CustEntryF1:Form_Load Event"));
    QCOMPARE(ErrorTitle("CustStoreC1", "UNIQUE_KEY", ProcKind::Property), QStringLiteral("CustStoreC1:UNIQUE_KEY Property"));
    QCOMPARE(ErrorMessage(13, "型が一致しません。"), QStringLiteral("13 : 型が一致しません。"));
    QCOMPARE(ErrorMessage(6, "オーバーフローしました。", ":"), QStringLiteral("6:オーバーフローしました。"));
}

QTEST_APPLESS_MAIN(ClockTest)
#include "tst_clock.moc"
