// The fixed-pitch face of the byte-column lists and slip cells: a
// full-width character is exactly two half-width cells at every size a
// screen asks for; a text cut to a width stops on a whole character; Qt's
// own texts come in Japanese.

#include "FixedPitch.h"
#include "QtJapanese.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QtTest>

class tst_FixedPitch : public QObject {
    Q_OBJECT
private slots:
    void fullWidthIsTwoCells_data();
    void fullWidthIsTwoCells();
    void fitWholeStopsOnACharacter_data();
    void fitWholeStopsOnACharacter();
    void qtTextsInJapanese();
    void windowsFaceNamesResolveToIpa_data();
    void windowsFaceNamesResolveToIpa();
};

void tst_FixedPitch::fullWidthIsTwoCells_data()
{
    QTest::addColumn<double>("points");
    for (double pt : {8.0, 9.0, 10.0, 10.5, 11.0, 12.0, 14.0}) QTest::addRow("%gpt", pt) << pt;
}

// A line laid out in bytes: its width is its byte count times one cell,
// measured as the widget draws it (whole pixels) and unrounded.
void tst_FixedPitch::fullWidthIsTwoCells()
{
    QFETCH(double, points);
    const QFont f = Platform::FixedPitchFont(points);
    QCOMPARE(QFontInfo(f).family(), Platform::FixedPitchFamily());
    const QFontMetrics m(f);
    const QFontMetricsF mf(f);
    const int cell = m.horizontalAdvance(QLatin1Char('0'));
    QVERIFY(cell > 0);
    QCOMPARE(mf.horizontalAdvance(QLatin1Char('0')), double(cell));
    QCOMPARE(Platform::CellWidth(f), double(cell));
    const struct { const char* text; int bytes; } lines[] = {
        {"A", 1}, {"あ", 2}, {"ｱ", 1}, {"漢", 2}, {"－", 2}, {"　", 2},
        {"000001 0000000000012 ﾔﾏﾀﾞ ﾀﾛｳ            山田　太郎           男 1970/01/01", 75},
        {"000002 0000000000013 ｽｽﾞｷ                鈴木                   1980/02/02", 74},
    };
    for (const auto& l : lines) {
        const QString text = QString::fromUtf8(l.text);
        QCOMPARE(m.horizontalAdvance(text), l.bytes * cell);
        QCOMPARE(mf.horizontalAdvance(text), double(l.bytes * cell));
    }
}

void tst_FixedPitch::windowsFaceNamesResolveToIpa_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("ＭＳ ゴシック") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("IPAGothic");
    QTest::newRow("ＭＳ 明朝") << QStringLiteral("ＭＳ 明朝") << QStringLiteral("IPAMincho");
    QTest::newRow("ＭＳ Ｐゴシック") << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("IPAPGothic");
    QTest::newRow("ＭＳ Ｐ明朝") << QStringLiteral("ＭＳ Ｐ明朝") << QStringLiteral("IPAPMincho");
    QTest::newRow("MS Gothic") << QStringLiteral("MS Gothic") << QStringLiteral("IPAGothic");
    QTest::newRow("MS PGothic") << QStringLiteral("MS PGothic") << QStringLiteral("IPAPGothic");
    QTest::newRow("MS Mincho") << QStringLiteral("MS Mincho") << QStringLiteral("IPAMincho");
    QTest::newRow("ＭＳ ＵＩ Gothic") << QStringLiteral("ＭＳ ＵＩ Gothic") << QStringLiteral("IPAPGothic");
}

// A screen that names a Windows face gets its IPA face, at the size asked,
// and a list of faces that begins with one resolves to it as well.
void tst_FixedPitch::windowsFaceNamesResolveToIpa()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(Platform::IpaFamilyOf(name), family);
    Platform::MapWindowsFontNames();
    QFont f(name, 12);
    QCOMPARE(QFontInfo(f).family(), family);
    QCOMPARE(QFontInfo(f).pointSizeF(), 12.0);
    QFont list;
    list.setFamilies({name, QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    QCOMPARE(QFontInfo(list).family(), family);
    QCOMPARE(Platform::IpaFamilyOf(QStringLiteral("Arial")), QString());
}

void tst_FixedPitch::fitWholeStopsOnACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("cells");
    QTest::addColumn<QString>("fits");
    QTest::newRow("fits whole") << QStringLiteral("山田太郎") << 8.0 << QStringLiteral("山田太郎");
    QTest::newRow("odd cell leaves the full-width out") << QStringLiteral("山田太郎") << 7.0 << QStringLiteral("山田太");
    QTest::newRow("just short of a cell") << QStringLiteral("ABCDE") << 4.9 << QStringLiteral("ABCD");
    QTest::newRow("mixed widths") << QStringLiteral("ﾚﾝｽﾞ１．６０非球面") << 9.0 << QStringLiteral("ﾚﾝｽﾞ１．");
    QTest::newRow("mark stays with its letter") << QStringLiteral("ae\u0301b") << 2.0 << QStringLiteral("ae\u0301");
    QTest::newRow("nothing fits") << QStringLiteral("あ") << 1.0 << QString();
    QTest::newRow("empty") << QString() << 3.0 << QString();
}

void tst_FixedPitch::fitWholeStopsOnACharacter()
{
    QFETCH(QString, text);
    QFETCH(double, cells);
    QFETCH(QString, fits);
    const QFont f = Platform::FixedPitchFont(12);
    const QFontMetricsF m(f);
    const double width = cells * Platform::CellWidth(f);
    QCOMPARE(Platform::FitWhole(text, m, width), fits);
    QVERIFY(m.horizontalAdvance(fits) <= width);
}

void tst_FixedPitch::qtTextsInJapanese()
{
    QVERIFY(Platform::InstallQtJapanese(qApp));
    QVERIFY(Platform::InstallQtJapanese(qApp));  // once is enough
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("印刷"));
}

QTEST_MAIN(tst_FixedPitch)
#include "tst_fixedpitch.moc"
