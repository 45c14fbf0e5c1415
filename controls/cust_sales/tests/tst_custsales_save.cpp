// A price corrected in the control reaches the database with the
// customer's save, although the record is not flagged changed: the save
// writes every purchase line of the customer.
#include "CustSalesHost.h"

#include "ComError.h"
#include "CustStoreC1.h"
#include "CustomerSave.h"

#include <QtTest>

using namespace CustSalesTest;
using CustStoreLib::CustStoreC1;
using Platform::Testing::FormDriver;

namespace {

const QString kStore = QStringLiteral("012");

int Save(Ado::Connection& cn, CustStoreC1& c, int syoriKbn)
{
    return ShopTest::SaveCustomer(cn, c, syoriKbn, kStore);
}

} // namespace

class tst_CustSalesSave : public QObject {
    Q_OBJECT

private slots:
    void priceEditReachesTheDatabase()
    {
        Shop shop(ShopTest::engineOfRun());
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        Platform::ScriptedMessageService msgs;
        Ado::Connection& cn = shop.db->connection();

        CustStoreC1 created;
        created.setUNIQUE_KEY("7001");
        created.setSTORE_CD(kStore);
        created.setYOBI1(12);
        created.setKANA_NM("コウニュウ");
        auto record = created.URIAGE_OTHER()->Add(kStore, "7001", 3, 1, "2026/03/01", "501");
        record->URIAGE()->Add("005", "サングラス", "5000000000010", "1", "8000", "8000", "", "", 0);
        record->URIAGE()->Add("006", "ケア用品", "6000000000017", "2", "1000", "2000", "", "", 0);
        QCOMPARE(Save(cn, created, 0), 0);

        CustStoreC1 loaded;
        QCOMPARE(loaded.GetCustomer("7001"), 1);
        Host host;
        CustSalesU1& ctl = *host.ctl;
        FormDriver d(&host);
        ctl.setSaleObject(loaded.URIAGE_OTHER());
        ctl.setSaleKind(3);
        ctl.setHistoryNo(1);
        QCOMPARE(ctl.PutData(), 0);

        // Edit the second line: quantity 3, price 1,200, through to the maker.
        d.focus("grd_Meisai");
        d.key(Qt::Key_Down);
        QCOMPARE(ctl.LineNo(), 2);
        d.enter();
        d.settle();
        QVERIFY(d.hasFocus("txt_Goods_KBN"));
        for (int i = 0; i < 3; ++i)
            d.tab();
        QVERIFY(d.hasFocus("txt_Suuryo"));
        d.type("3");
        d.enter();
        d.settle();
        d.type("1200");
        for (int i = 0; i < 5; ++i) {
            d.enter();
            d.settle();
        }
        QCOMPARE(ctl.Rows(), 2);
        ctl.Kakutei();
        QCOMPARE(ctl.GetData(), 0);
        QVERIFY(!loaded.URIAGE_OTHER()->Item(1)->ChangeDataFLG());
        QCOMPARE(Save(cn, loaded, 1), 0);

        CustStoreC1 reloaded;
        QCOMPARE(reloaded.GetCustomer("7001"), 1);
        const auto lines = reloaded.URIAGE_OTHER()->Item(1)->URIAGE();
        QCOMPARE(lines->Count(), 2);
        QCOMPARE(lines->Item(2)->QTY(), "3");
        QCOMPARE(lines->Item(2)->TANKA(), "1,200");
        QCOMPARE(lines->Item(2)->AMT(), "3,600");
        QCOMPARE(lines->Item(1)->AMT(), "8,000");
        QCOMPARE(reloaded.OTH_AMT_SUM(), Common::Currency::FromInteger(8000 + 3600));
        QCOMPARE(msgs.Count(), 0);
    }
};

QTEST_MAIN(tst_CustSalesSave)
#include "tst_custsales_save.moc"
