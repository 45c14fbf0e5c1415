/*
 * Checks that CustomerKey and SlipKey take whole numbers from text, doubles and variants, and that
 * input which is no key gives a null key instead of an error. A null key reads as value 0, as 0.0
 * and as empty text, so the tests ask isNull() to tell it from a real 0.
 */
#include "Keys.h"

#include <QTest>

using namespace Common;

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    void fromText_data();
    void fromText();
    void fromDoubleTakesWholeNumbersOnly();
    void fromVariantReadsStoredValues();
};

void KeysTest::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isKey");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "12000345" << true << qint64(12000345);
    QTest::newRow("blanks around") << " 1200034 " << true << qint64(1200034);
    QTest::newRow("fifteen digits") << "999999999999999" << true << qint64(999999999999999);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blank") << "   " << false << qint64(0);
    QTest::newRow("point") << "12.5" << false << qint64(0);
    QTest::newRow("grouping") << "1,200" << false << qint64(0);
    QTest::newRow("exponent") << "1E5" << false << qint64(0);
    // The text is refused as a whole; its leading 1 is not taken as a key.
    QTest::newRow("quote") << "1' OR '1'='1" << false << qint64(0);
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << qint64(0);
}

void KeysTest::fromText()
{
    QFETCH(QString, text);
    QFETCH(bool, isKey);
    QFETCH(qint64, value);
    const auto key = CustomerKey::fromText(text);
    QCOMPARE(!key.isNull(), isKey);
    QCOMPARE(key.value(), value);
    QCOMPARE(key.text(), isKey ? QString::number(value) : QString());
}

void KeysTest::fromDoubleTakesWholeNumbersOnly()
{
    QCOMPARE(SlipKey::fromDouble(12000345.0), SlipKey(12000345));
    QCOMPARE(SlipKey::fromDouble(12000345.0).text(), QStringLiteral("12000345"));
    QVERIFY(SlipKey::fromDouble(1.5).isNull());
    QVERIFY(SlipKey::fromDouble(qInf()).isNull());
    QVERIFY(SlipKey::fromDouble(qQNaN()).isNull());
    // 1e17 is a whole number but too large for a key.
    QVERIFY(SlipKey::fromDouble(1e17).isNull());
    QCOMPARE(SlipKey().toDouble(), 0.0);
    QVERIFY(SlipKey() < SlipKey(0));
}

void KeysTest::fromVariantReadsStoredValues()
{
    QCOMPARE(CustomerKey::fromVariant(QVariant(qint64(77))), CustomerKey(77));
    QCOMPARE(CustomerKey::fromVariant(QVariant(77.0)), CustomerKey(77));
    QCOMPARE(CustomerKey::fromVariant(QVariant(QStringLiteral("77"))), CustomerKey(77));
    QVERIFY(CustomerKey::fromVariant(QVariant()).isNull());
    // This variant has a number type but holds null; it must not turn into key 0.
    QVERIFY(CustomerKey::fromVariant(QVariant(QMetaType(QMetaType::LongLong))).isNull());
    QVERIFY(CustomerKey(5).toVariant() == QVariant(qint64(5)));
    QVERIFY(CustomerKey().toVariant().isNull());
}

QTEST_APPLESS_MAIN(KeysTest)
#include "tst_keys.moc"
