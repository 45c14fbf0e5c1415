// The masters as every program reads them: the one staff-code rule, reads
// on the connection the caller hands in (inside its open transaction), and
// rows handed over one at a time from the open cursor.

#include "MasterRecords.h"

#include "Ado.h"
#include "TestDb.h"

#include <QtTest>

class tst_MasterRecords : public QObject {
    Q_OBJECT
private slots:
    void staffCode_data();
    void staffCode();
    void readsInTheCallersTransaction_data() { ShopTest::addEngineRows(); }
    void readsInTheCallersTransaction();
    void rowsOneAtATime_data() { ShopTest::addEngineRows(); }
    void rowsOneAtATime();
};

void tst_MasterRecords::staffCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("one digit") << "3" << "0000003";
    QTest::newRow("four digits") << "0006" << "0000006";
    QTest::newRow("spaces around") << " 12 " << "0000012";
    QTest::newRow("seven digits") << "1234567" << "1234567";
    QTest::newRow("longer number stays") << "12345678" << "12345678";
    QTest::newRow("letters stay") << "A12" << "A12";
    QTest::newRow("negative stays") << "-3" << "-3";
    QTest::newRow("empty") << "" << "";
}

void tst_MasterRecords::staffCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(MasterRecords::StaffCode(typed), kept);
}

// A member of staff added inside the caller's open transaction is found
// by the read on that connection, and by no other until it is committed.
void tst_MasterRecords::readsInTheCallersTransaction()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    cn.BeginTrans();
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000042', '森 一夫')"));
    {
        MasterRecords::Rows own = MasterRecords::Staff(cn, QStringLiteral("42"));
        QVERIFY(!own.Eof());
        QCOMPARE(own.Text(QStringLiteral("CHARGE_CD")), QStringLiteral("0000042"));
        QCOMPARE(own.Text(QStringLiteral("CHARGE_NM")), QStringLiteral("森 一夫"));
        QCOMPARE(MasterRecords::VoucherStaff(cn, QStringLiteral("42")).Text(QStringLiteral("CHARGE_NM")),
                 QStringLiteral("森 一夫"));
    }
    cn.RollbackTrans();
    QVERIFY(MasterRecords::Staff(cn, QStringLiteral("42")).Eof());
}

// The rows of a list come from the cursor as it moves, in code order,
// each column by position or by name in any case.
void tst_MasterRecords::rowsOneAtATime()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    for (const char* v : {"('0000003', '山田 太郎')", "('0000001', '田中 美咲')", "('0000002', '伊藤 健')"})
        cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ") + QString::fromUtf8(v));
    MasterRecords::Rows rows = MasterRecords::StaffList(cn);
    QCOMPARE(rows.ColumnCount(), 2);
    QStringList seen;
    for (; !rows.Eof(); rows.MoveNext())
        seen << rows.Text(0) + u'|' + rows.Text(QStringLiteral("charge_nm"));
    QCOMPARE(seen, (QStringList{"0000001|田中 美咲", "0000002|伊藤 健", "0000003|山田 太郎"}));
}

QTEST_GUILESS_MAIN(tst_MasterRecords)
#include "tst_masterrecords.moc"
