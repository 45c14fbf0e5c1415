/*
 * Checks which values a PropertyBag keeps and what it hands back for a missing key, then the value
 * comparison and the colour conversions beside it. A bag stores only what differs from the default
 * given with the write, so a reader has to supply that default again. No test leaves state behind
 * for another.
 */
#include "OleColor.h"
#include "PropertyBag.h"

#include <QApplication>
#include <QFont>
#include <QTest>

using Platform::PropertyBag;

class PropertyBagTest : public QObject {
    Q_OBJECT
private slots:
    void valueEqualToItsDefaultIsNotStored();
    void absentKeyReadsItsDefault();
    void numbersCompareByValue();
    void systemColours();
};

void PropertyBagTest::valueEqualToItsDefaultIsNotStored()
{
    PropertyBag bag;
    // 0 equals its default, so MaxLength is missing from the names below.
    bag.WriteProperty(QStringLiteral("MaxLength"), 0, 0);
    bag.WriteProperty(QStringLiteral("Text"), QStringLiteral("abc"), QString());
    bag.WriteProperty(QStringLiteral("ReadOnly"), true, false);
    // The lists compare in order: names come back as written, since sorting would put ReadOnly
    // first.
    QCOMPARE(bag.Names(), (QStringList{QStringLiteral("Text"), QStringLiteral("ReadOnly")}));
    // Writing the default again takes a stored key out.
    bag.WriteProperty(QStringLiteral("Text"), QString(), QString());
    QCOMPARE(bag.Names(), QStringList{QStringLiteral("ReadOnly")});
    // A key without a default is always stored.
    bag.WriteProperty(QStringLiteral("Gengo_Text"), QStringLiteral("昭和"));
    QVERIFY(bag.Contains(QStringLiteral("Gengo_Text")));
}

void PropertyBagTest::absentKeyReadsItsDefault()
{
    PropertyBag bag;
    bag.Set(QStringLiteral("Text"), QStringLiteral("12"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("Text"), QStringLiteral("9999")).toString(), QStringLiteral("12"));
    QCOMPARE(bag.ReadProperty(QStringLiteral("MaxLength"), 10).toInt(), 10);
    // With neither a stored value nor a default the result is an invalid QVariant.
    QVERIFY(!bag.ReadProperty(QStringLiteral("Font")).isValid());
}

void PropertyBagTest::numbersCompareByValue()
{
    QVERIFY(Platform::SameValue(short(0), 0.0));
    QVERIFY(Platform::SameValue(999.0f, 999));
    QVERIFY(Platform::SameValue(true, -1));       // True is -1 in the form data
    QVERIFY(!Platform::SameValue(true, 1));
    // Text never equals a number, even where it would convert to it.
    QVERIFY(!Platform::SameValue(QStringLiteral("0"), 0));
    QVERIFY(Platform::SameValue(QColor(1, 2, 3), QColor(1, 2, 3)));
    QFont a(QStringLiteral("IPAMincho"), 12);
    QVERIFY(Platform::SameValue(a, QFont(QStringLiteral("IPAMincho"), 12)));
    // The point size alone makes two fonts differ.
    QVERIFY(!Platform::SameValue(a, QFont(QStringLiteral("IPAMincho"), 14)));
}

void PropertyBagTest::systemColours()
{
    // Expected colours come from the running palette, so no theme's values are fixed here.
    const QPalette p = QApplication::palette();
    QCOMPARE(Platform::OleColor(Platform::vbWindowBackground), p.color(QPalette::Base));
    QCOMPARE(Platform::OleColor(Platform::vbWindowText), p.color(QPalette::Text));
    QCOMPARE(Platform::OleColor(Platform::vbButtonFace), p.color(QPalette::Button));
    // RGB(52, 102, 153): red in the low byte.
    QCOMPARE(Platform::OleColor(0x996634u), QColor(52, 102, 153));
    // The way back: 52 is 0x34, 102 is 0x66 and 153 is 0x99, with blue highest.
    QCOMPARE(Platform::ToOleColor(QColor(52, 102, 153)), 0x996634u);
}

QTEST_MAIN(PropertyBagTest)
#include "tst_propertybag.moc"
