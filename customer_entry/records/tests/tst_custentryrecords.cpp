// The records library works inside the caller's transaction: what it writes
// is kept or undone with the caller's commit or rollback, never by itself.
#include "CustEntryRecords.h"

#include "Ado.h"
#include "TestDb.h"

#include <QTest>

using namespace CustEntryRecords;

class tst_CustEntryRecords : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(ShopTest::engineOfRun());
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
    }
    void cleanup() { m_db.reset(); }

    // A shop's first number: the counter row is made and advanced inside
    // the caller's transaction, and a rollback leaves the shop without one.
    void numberingFollowsTheCallersTransaction()
    {
        Ado::Connection& cn = m_db->connection();
        const QString shop = QStringLiteral("012");
        cn.BeginTrans();
        QCOMPARE(AdvanceCounter(cn, shop, Counter::UniqueKey), 0L);
        AddCounterRow(cn, shop, 1200000001LL);
        QCOMPARE(AdvanceCounter(cn, shop, Counter::UniqueKey), 1L);
        QCOMPARE(CounterValue(cn, shop, Counter::UniqueKey), 1200000002LL);
        QCOMPARE(CounterValue(cn, shop, Counter::CustomerNo), 1200000001LL);
        QCOMPARE(CounterValue(cn, QStringLiteral("013"), Counter::UniqueKey), 0LL);
        QVERIFY(cn.InTransaction());
        cn.RollbackTrans();
        QCOMPARE(CounterValue(cn, shop, Counter::UniqueKey), 0LL);

        cn.BeginTrans();
        AddCounterRow(cn, shop, 1200000001LL);
        AdvanceCounter(cn, shop, Counter::CustomerNo);
        cn.CommitTrans();
        QCOMPARE(CounterValue(cn, shop, Counter::CustomerNo), 1200000002LL);
    }

    // The family list is handed over row by row in the statement's order;
    // a cursor that was never given a statement has no row.
    void familyListRowByRow()
    {
        Ado::Connection& cn = m_db->connection();
        for (const auto& [key, name] : {std::pair{101, "山田　太郎"}, {102, "山田　花子"}, {103, "山田　一郎"}})
            cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI, "
                                      "CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, CUBS_DATA_FLG) VALUES ('012', %1, '%2', 101, "
                                      "%3, 0)")
                           .arg(key)
                           .arg(QString::fromUtf8(name))
                           .arg(key == 101 ? 1 : 2));
        RowCursor rows = FamilyList(cn, Common::CustomerKey(101), Common::CustomerKey(101), false);
        QStringList seen;
        for (; !rows.Eof(); rows.MoveNext())
            seen << rows.Fields(QStringLiteral("UNIQUEKEY")).Text() + QLatin1Char('|') +
                        rows.Fields(QStringLiteral("SHIMEI")).Text();
        QCOMPARE(seen, QStringList({QStringLiteral("102|山田　花子"), QStringLiteral("103|山田　一郎")}));
        QVERIFY(HasOtherFamilyMembers(cn, Common::CustomerKey(101), Common::CustomerKey(101)));
        QVERIFY(!HasOtherFamilyMembers(cn, Common::CustomerKey(102), Common::CustomerKey(102)));
        QVERIFY(RowCursor().Eof());
    }

private:
    std::unique_ptr<ShopTest::TestDb> m_db;
};

QTEST_MAIN(tst_CustEntryRecords)
#include "tst_custentryrecords.moc"
