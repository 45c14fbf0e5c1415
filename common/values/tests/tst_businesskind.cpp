#include "BusinessKind.h"

#include <QTest>

using Common::BusinessKind;

class BusinessKindTest : public QObject {
    Q_OBJECT
private slots:
    void fromText_data();
    void fromText();
    void fromNumber_data();
    void fromNumber();
    void fromDecimalText_data();
    void fromDecimalText();
    void comparesCodesAsTexts();
};

void BusinessKindTest::fromText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<qint64>("number");
    QTest::newRow("sale") << "01" << "01" << true << qint64(1);
    QTest::newRow("payment of another shop") << "24" << "24" << true << qint64(24);
    QTest::newRow("one digit kept as given") << "7" << "7" << true << qint64(7);
    QTest::newRow("command line letters") << "ab" << "ab" << false << qint64(0);
    QTest::newRow("digit and letter") << "0x" << "0x" << false << qint64(0);
    QTest::newRow("full-width digits") << QString::fromUtf8("０１") << QString::fromUtf8("０１") << false << qint64(0);
    QTest::newRow("empty") << "" << "" << false << qint64(0);
}

void BusinessKindTest::fromText()
{
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(qint64, number);
    const BusinessKind k = BusinessKind::fromText(code);
    QCOMPARE(k.text(), text);
    QCOMPARE(k.isNumber(), isNumber);
    QCOMPARE(k.number(), number);
    QCOMPARE(k.isEmpty(), code.isEmpty());
}

void BusinessKindTest::fromNumber_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("sale") << qint64(1) << "01";
    QTest::newRow("payment on an order") << qint64(7) << "07";
    QTest::newRow("delivery of another shop") << qint64(23) << "23";
    QTest::newRow("payment of another shop") << qint64(24) << "24";
    QTest::newRow("none") << qint64(0) << "00";
}

void BusinessKindTest::fromNumber()
{
    QFETCH(qint64, number);
    QFETCH(QString, text);
    const BusinessKind k = BusinessKind::fromNumber(number);
    QCOMPARE(k.text(), text);
    QCOMPARE(k.number(), number);
    QVERIFY(k.isNumber());
    // Back and forth through the text gives the same kind.
    QCOMPARE(BusinessKind::fromText(k.text()), k);
    QCOMPARE(BusinessKind::fromText(k.text()).number(), number);
}

void BusinessKindTest::fromDecimalText_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::newRow("one digit") << "7" << "07" << qint64(7);
    QTest::newRow("two digits") << "24" << "24" << qint64(24);
    QTest::newRow("leading zero") << "04" << "04" << qint64(4);
    QTest::newRow("blanks around") << " 5 " << "05" << qint64(5);
    QTest::newRow("no number kept") << "ab" << "ab" << qint64(0);
    QTest::newRow("empty") << "" << "" << qint64(0);
}

void BusinessKindTest::fromDecimalText()
{
    QFETCH(QString, decimal);
    QFETCH(QString, text);
    QFETCH(qint64, number);
    const BusinessKind k = BusinessKind::fromDecimalText(decimal);
    QCOMPARE(k.text(), text);
    QCOMPARE(k.number(), number);
}

void BusinessKindTest::comparesCodesAsTexts()
{
    // "7" and "07" are one number but two codes: a slip of code "7" is no
    // payment on an order.
    QVERIFY(BusinessKind::fromText(QStringLiteral("07")).isOneOf({"04", "24", "07"}));
    QVERIFY(!BusinessKind::fromText(QStringLiteral("7")).isOneOf({"04", "24", "07"}));
    QVERIFY(!(BusinessKind::fromText(QStringLiteral("7")) == BusinessKind::fromNumber(7)));
    QVERIFY(!BusinessKind().isOneOf({"01"}));
    QVERIFY(BusinessKind().isEmpty());
}

QTEST_GUILESS_MAIN(BusinessKindTest)
#include "tst_businesskind.moc"
