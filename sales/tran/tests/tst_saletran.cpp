// The slip collections: records shared, never copied; positions and keys.
#include "SaleTran.h"

#include <QObject>
#include <QtTest>

using namespace SaleTranLib;

// Exercises the header, line and payment collections through Add, Item, Remove and Count, and
// checks that positions start at 1 and that a key is only a second way to a record. No slot uses
// another's collections, so their order does not matter. Sharing is tested by comparing raw
// pointers, since equal contents would not prove that two holders have one record.
class tst_SaleTran : public QObject {
    Q_OBJECT

private slots:
    void newRecordsHoldEmptyValues()
    {
        SaleTranC1 h;
        SaleTranC5 n;
        const auto head = h.Add();
        const auto pay = n.Add();
        QCOMPARE(head->INQ_NO, QString());
        QCOMPARE(head->UNIQ_KEY, Common::SlipKey(0));
        QCOMPARE(head->JYUTYU_UNIQ_NO, Common::SlipKey(0));
        QVERIFY(head->TOTAL_MNY.IsZero());
        QCOMPARE(head->SLIP_DATE, ZeroDateTime());
        // A payment's number is a QVariant, so unset means an invalid variant, not the empty text
        // of the header's field.
        QVERIFY(!pay->INQ_NO.isValid());
        QCOMPARE(head->Key, QString());
    }

    void keyedAndPositionedItemsAreOneRecord()
    {
        SaleTranC3 m;
        SaleTranC4 values;
        // The stored record must come back with an empty Key although the values carry one.
        values.Key = QStringLiteral("held");
        values.GOODS_CD = QStringLiteral("4901");
        const auto a = m.Add(values, QStringLiteral("k1"));
        QCOMPARE(m.Item(QStringLiteral("k1")).get(), a.get());
        QCOMPARE(m.Item(1).get(), a.get());
        QCOMPARE(a->Key, QString());       // Add never sets Key
        QCOMPARE(a->GOODS_CD, QStringLiteral("4901"));
        m.Item(1)->SELL_MNY = Currency::FromInteger(1200);   // one holder changes ...
        QCOMPARE(a->SELL_MNY, Currency::FromInteger(1200));  // ... every holder sees it
        m.Add();                                              // unkeyed: by position only
        QCOMPARE(m.Count(), 2);
    }

    void removeMovesLaterRecordsUp()
    {
        SaleTranC3 m;
        m.Add({}, QStringLiteral("a"));
        const auto second = m.Add({}, QStringLiteral("b"));
        m.Add();
        m.Remove(1);
        QCOMPARE(m.Count(), 2);
        // The record under "b" stood at position 2 and now answers to 1, while its key still finds
        // it.
        QCOMPARE(m.Item(1).get(), second.get());
        m.Remove(QStringLiteral("b"));
        QCOMPARE(m.Count(), 1);
        m.Add({}, QStringLiteral("a"));   // the key of a removed record is free again
    }

    void badPositionsAndKeysRaise_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("key");
        QTest::newRow("position 0") << 0 << QString();
        // The test adds two records, so 3 is the first position after the last.
        QTest::newRow("past the end") << 3 << QString();
        // A key that is not empty selects the key branch, so the -1 is never used as a position.
        QTest::newRow("unknown key") << -1 << QStringLiteral("zz");
    }
    void badPositionsAndKeysRaise()
    {
        QFETCH(int, position);
        QFETCH(QString, key);
        SaleTranC1 h;
        h.Add({}, QStringLiteral("x"));
        h.Add();
        if (key.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, h.Item(position));
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, h.Remove(position));
        } else {
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, h.Item(key));
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, h.Remove(key));
        }
        // The failed Item and Remove calls must leave both records in place, and so must the
        // refused second "x" below.
        QCOMPARE(h.Count(), 2);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, h.Add({}, QStringLiteral("x")));
        QCOMPARE(h.Count(), 2);
    }

    void paymentNumberMayHoldAnObject()
    {
        SaleTranC5 n;
        QObject holder;
        SaleTranC6 v;
        v.INQ_NO = QVariant::fromValue(&holder);
        const auto r = n.Add(v);
        QCOMPARE(r->INQ_NO.value<QObject*>(), &holder);
    }
};

QTEST_GUILESS_MAIN(tst_SaleTran)
#include "tst_saletran.moc"
