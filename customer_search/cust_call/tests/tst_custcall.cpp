// The roster call-up as a clerk uses it on the demo shop: a kana name typed
// and "01 実行" pressed lists the matching live customers, Enter on one
// opens registration and hides the list, and the roster comes back when
// registration closes (the list again after its list key). A search
// without criteria asks first; a birth day that does not exist is refused.
// The daily clean-up runs once a business date and always stamps it.

#include "CustCallF1.h"
#include "CustCallU2.h"
#include "HitListC1.h"
#include "HitListF1.h"
#include "HitListH1.h"

#include "Ado.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Twips.h"

#include <QtTest>

using namespace CustCallApp;
using namespace HitListLib;
using Platform::Testing::FormDriver;

namespace {

const QDate kDay(2026, 12, 13);

class EntryDouble : public CustEntryLink {
public:
    QStringList calls;
    bool opens = true;
    bool start = true;
    bool ShowForm(const QString& store, const QString& key, int kind, int from, const QString& denpyo) override
    {
        start = true;
        calls << QStringLiteral("%1|%2|%3|%4|%5").arg(store, key).arg(kind).arg(from).arg(denpyo);
        return opens;
    }
    long ret() const override { return 0; }
    // Registration left through its list key keeps the list's choice.
    bool START_FLG() const override { return start; }
    void close(int v)
    {
        if (v == 1) start = false;
        emit ShowFormEnd(v);
    }
};

class HaliteDouble : public HaliteLink {
public:
    static inline int calls = 0;
    static inline int answer = 0;
    int DBDelete() override { ++calls; return answer; }
};

} // namespace

class tst_CustCall : public QObject {
    Q_OBJECT
private slots:
    // The list keeps its connection for the thread; each test starts anew.
    void init() { State() = SearchState(); }
    void kanaSearchListsAndOpensACustomer_data() { ShopTest::addEngineRows(); }
    void kanaSearchListsAndOpensACustomer();
    void searchWithoutCriteriaAsksAndBirthDaysAreChecked();
    void layoutFromTableAndCustomerNumberCompletion();
    void dailyCleanupOncePerBusinessDate_data() { ShopTest::addEngineRows(); }
    void dailyCleanupOncePerBusinessDate();
};

void tst_CustCall::kanaSearchListsAndOpensACustomer()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&db->connection(), QStringLiteral("001"), kDay);
    FormDriver d(&screen);
    // The demo shop's own store keeps its customers for reference only.
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSname")));
    d.fkey(1);
    QVERIFY(screen.isHidden());
    HitListF1* list = screen.hitList()->listWindow();
    QVERIFY(list->isVisible());
    Platform::FlexGrid* g = list->grid();
    QTRY_VERIFY(g->isEnabled());
    QStringList names;
    for (int r = 1; r < g->Rows(); ++r) names << g->TextMatrix(r, 0);
    // Ordered by store, kana and key; the deleted customer is not listed.
    QCOMPARE(names, (QStringList{"田中　一郎", "田中　健二", "田中　花子", "田中　華子", "田中　優子", "田中村　聡"}));

    FormDriver l(list);
    g->setRow(3);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"001|900002|2|2|"});
    QVERIFY(!list->isVisible());
    QVERIFY(screen.isHidden());

    // Back to the list with its list key, then out with exit.
    entry->close(1);
    QVERIFY(list->isVisible());
    QVERIFY(screen.isHidden());
    QTRY_VERIFY(g->isEnabled());
    QCOMPARE(g->Row(), 3);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    entry->close(2);
    QVERIFY(!screen.isHidden());
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::searchWithoutCriteriaAsksAndBirthDaysAreChecked()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&db->connection(), QStringLiteral("001"), kDay);
    FormDriver d(&screen);
    msgs.QueueAnswer(SysCommon::vbCancel);
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"22004"});
    QVERIFY(!screen.isHidden());
    QVERIFY(!screen.hitList()->listWindow()->isVisible());

    d.focus(QStringLiteral("txt_CSbCode"));
    d.type(QStringLiteral("0230"));
    d.enter();
    QCOMPARE(msgs.Codes().last(), QStringLiteral("21001"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSbCode")));
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("0229"));
    d.enter();
    QCOMPARE(msgs.Count(), 2);
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Gengou")));
}

void tst_CustCall::dailyCleanupOncePerBusinessDate()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    Outside::ScopedRegistration<HaliteLink> reg(QStringLiteral("Halite.HaliteC1"),
                                                [] { return std::make_shared<HaliteDouble>(); });
    HaliteDouble::calls = 0;
    auto stamp = [&] {
        return cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 2")).Fields(0).Text();
    };
    // No row: nothing runs.
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"));
    QCOMPARE(HaliteDouble::calls, 0);

    cn.Execute(QStringLiteral("INSERT INTO GBAKCHK (BACKSEQ, YOBI_STR1) VALUES (2, NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO GBAKCHK (BACKSEQ, YOBI_STR1) VALUES (5, '2000/01/01')"));
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"));
    QCOMPARE(HaliteDouble::calls, 1);
    QCOMPARE(stamp(), QStringLiteral("2026/12/13"));
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"));
    QCOMPARE(HaliteDouble::calls, 1);

    // A stamp that is no date is due; a failed clean-up still stamps.
    cn.Execute(QStringLiteral("UPDATE GBAKCHK SET YOBI_STR1 = 'garbage' WHERE BACKSEQ = 2"));
    HaliteDouble::answer = -1;
    DailyCleanup(cn, kDay.addDays(1), QStringLiteral("顧客登録"));
    HaliteDouble::answer = 0;
    QCOMPARE(HaliteDouble::calls, 2);
    QCOMPARE(msgs.Codes(), QStringList{"10003"});
    QCOMPARE(stamp(), QStringLiteral("2026/12/14"));
    QCOMPARE(cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 5")).Fields(0).Text(),
             QStringLiteral("2000/01/01"));
}

// With parameter 2060 on, the items follow T_TREMS_NO: captions and rows
// from the table, an unknown key leaving a gap, the default focus; a
// short customer number becomes the terminal code and nine digits.
void tst_CustCall::layoutFromTableAndCustomerNumberCompletion()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2060, 'layout', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'SYORI_KBN', '区分', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'CUSTOM_NO', '番号', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (3, 'NOTHING', 'x', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (4, 'KANA_MEI', 'カナ', '1')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&screen);
    auto* u0 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_0"));
    auto* u1 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_1"));
    auto* u3 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_3"));
    QCOMPARE(u0->Caption(), QStringLiteral("区分"));
    QCOMPARE(u1->Caption(), QStringLiteral("番号"));
    QCOMPARE(u3->Caption(), QStringLiteral("カナ"));
    QCOMPARE(d.child(QStringLiteral("txt_CSkname"))->y(), Platform::TwipsToPixels(2640 + 707 * 3));
    QCOMPARE(d.child(QStringLiteral("txt_CSno"))->y(), Platform::TwipsToPixels(2640 + 707));
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSno")));
    d.type(QStringLiteral("42"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), QStringLiteral("001000000042"));
    QVERIFY(msgs.Codes().isEmpty());
}

QTEST_MAIN(tst_CustCall)
#include "tst_custcall.moc"
