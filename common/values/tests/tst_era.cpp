#include "Era.h"

#include <QTest>

using namespace Common;

class EraTest : public QObject {
    Q_OBJECT
private slots:
    void toEra_data();
    void toEra();
    void fromEra_data();
    void fromEra();
    void parse_data();
    void parse();
    void withinEra_data();
    void withinEra();
};

void EraTest::toEra_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("year");

    QTest::newRow("before meiji") << QDate(1868, 10, 22) << "" << "" << 0;
    QTest::newRow("meiji first day") << QDate(1868, 10, 23) << "明治" << "M" << 1;
    QTest::newRow("meiji last day") << QDate(1912, 7, 29) << "明治" << "M" << 45;
    QTest::newRow("taisho first day") << QDate(1912, 7, 30) << "大正" << "T" << 1;
    QTest::newRow("showa first day") << QDate(1926, 12, 25) << "昭和" << "S" << 1;
    QTest::newRow("showa 2") << QDate(1927, 1, 1) << "昭和" << "S" << 2;
    QTest::newRow("showa last day") << QDate(1989, 1, 7) << "昭和" << "S" << 64;
    QTest::newRow("heisei first day") << QDate(1989, 1, 8) << "平成" << "H" << 1;
    QTest::newRow("heisei last day") << QDate(2019, 4, 30) << "平成" << "H" << 31;
    QTest::newRow("reiwa first day") << QDate(2019, 5, 1) << "令和" << "R" << 1;
    QTest::newRow("reiwa 2") << QDate(2020, 1, 1) << "令和" << "R" << 2;
}

void EraTest::toEra()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QFETCH(QString, letter);
    QFETCH(int, year);
    QCOMPARE(EraName(date), name);
    QCOMPARE(EraLetter(date).isNull() ? QString() : QString(EraLetter(date)), letter);
    QCOMPARE(EraYear(date), year);
}

void EraTest::fromEra_data()
{
    QTest::addColumn<QString>("era");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("heisei 27") << "H" << 27 << 4 << 1 << QDate(2015, 4, 1);
    QTest::newRow("showa 64 after its end runs into heisei") << "昭和" << 64 << 1 << 8 << QDate(1989, 1, 8);
    QTest::newRow("showa 70") << "S" << 70 << 1 << 1 << QDate(1995, 1, 1);
    QTest::newRow("heisei 31 may is reiwa") << "平成" << 31 << 5 << 1 << QDate(2019, 5, 1);
    QTest::newRow("heisei 32") << "H" << 32 << 1 << 1 << QDate(2020, 1, 1);
    QTest::newRow("reiwa 1") << "R" << 1 << 5 << 1 << QDate(2019, 5, 1);
    QTest::newRow("year 0") << "H" << 0 << 1 << 1 << QDate();
    QTest::newRow("no such day") << "R" << 3 << 2 << 29 << QDate();
    QTest::newRow("leap day") << "R" << 2 << 2 << 29 << QDate(2020, 2, 29);
}

void EraTest::fromEra()
{
    QFETCH(QString, era);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, expected);
    const auto index = FindEra(era);
    QVERIFY(index);
    const auto date = FromEra(*index, year, month, day);
    QCOMPARE(date.value_or(QDate()), expected);
    if (expected.isValid()) {
        // And back: the carried date names its own era.
        const auto back = ToEra(*date);
        QVERIFY(back);
        QCOMPARE(FromEra(back->era, back->year, month, day).value_or(QDate()), expected);
    }
}

void EraTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("name slashes") << "平成27/04/01" << QDate(2015, 4, 1);
    QTest::newRow("name kanji") << "平成27年4月1日" << QDate(2015, 4, 1);
    QTest::newRow("first year gan") << "平成元年1月8日" << QDate(1989, 1, 8);
    QTest::newRow("letter hyphens") << "S64-01-08" << QDate(1989, 1, 8);
    QTest::newRow("lower-case letter") << "r1.5.1" << QDate(2019, 5, 1);
    QTest::newRow("one kanji") << "昭45/3/5" << QDate(1970, 3, 5);
    QTest::newRow("showa 70") << "昭和70/01/01" << QDate(1995, 1, 1);
    QTest::newRow("blank after the era") << "昭和 55年1月02日" << QDate(1980, 1, 2);
    QTest::newRow("prompt left in") << "平成12年_3月_4日" << QDate();
    QTest::newRow("unknown era") << "X27/4/1" << QDate();
    QTest::newRow("mixed separators") << "H27/4-1" << QDate();
    QTest::newRow("missing day") << "H27/4" << QDate();
    QTest::newRow("three-digit year") << "H127/4/1" << QDate();
    QTest::newRow("western") << "2015/04/01" << QDate();
}

void EraTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ParseEraDate(text).value_or(QDate()), expected);
}

void EraTest::withinEra_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("runOn");
    QTest::addColumn<QDate>("within");

    QTest::newRow("heisei 1 new year is before heisei") << "平成1年1月1日" << QDate(1989, 1, 1) << QDate();
    QTest::newRow("heisei 1 year end") << "平成1年12月31日" << QDate(1989, 12, 31) << QDate(1989, 12, 31);
    QTest::newRow("heisei 31 new year") << "平成31年1月1日" << QDate(2019, 1, 1) << QDate(2019, 1, 1);
    QTest::newRow("heisei 31 year end is reiwa") << "平成31年12月31日" << QDate(2019, 12, 31) << QDate();
    QTest::newRow("showa 64 last day") << "昭和64年1月7日" << QDate(1989, 1, 7) << QDate(1989, 1, 7);
    QTest::newRow("showa 64 day after") << "昭和64年1月8日" << QDate(1989, 1, 8) << QDate();
    QTest::newRow("reiwa 1 first day") << "令和01年05月01日" << QDate(2019, 5, 1) << QDate(2019, 5, 1);
}

void EraTest::withinEra()
{
    QFETCH(QString, text);
    QFETCH(QDate, runOn);
    QFETCH(QDate, within);
    QCOMPARE(ParseEraDate(text).value_or(QDate()), runOn);
    QCOMPARE(ParseEraDate(text, EraYears::WithinEra).value_or(QDate()), within);
}

QTEST_APPLESS_MAIN(EraTest)
#include "tst_era.moc"
