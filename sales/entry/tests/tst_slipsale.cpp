// The slip program with its own controls on the demo shop, as a clerk
// uses it: a sale of a frame and a pair of lenses with an amount and a
// rate discount, part paid in cash, registered with "01 更新" (header,
// lines and the receivable of the rest); then the payment on that
// receivable, part cash and the rest written off, registered in turn
// (the payment lines and the receivable's history). Also: an empty sales
// category list keeps the category field out of the entry, and the
// small-goods key has the payment lines propose the whole slip in cash.

#include "SlipProgramDriver.h"

#include "Ado.h"
#include "CheckoutMaster.h"
#include "GoodsPickC1.h"
#include "FormDriver.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FuncKeyBar.h"
#include "ModalBoxMessages.h"
#include "PrintCapture.h"
#include "ScriptedMessageService.h"
#include "SlipOutsideControls.h"
#include "SlipSaveLinks.h"
#include "SqlValue.h"
#include "StockLink.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace SlipEntryApp;
using namespace SlipProgramTest;
using Platform::Testing::FormDriver;

namespace {

const QString kFrame = QStringLiteral("1000000000011");  // 30,000
const QString kLens = QStringLiteral("2000000000017");   // 12,000 an eye, two add-ons offered
const QString kCare = QStringLiteral("6000000000012");   // 1,200, other goods of item 006

// Types a sale of the goods (the frame unless told) paid in cash up to the
// checkout's deposit, Enter there; the slip number.
QString typeCashSale(Program& p, const std::function<void(const QString&)>& at = {}, const QString& goods = kFrame)
{
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    p.field(goods);
    p.d->fkey(5);
    if (at)
        at(QStringLiteral("goods confirmed"));
    p.money(QStringLiteral("現金"));
    p.field({});
    for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    p.field({});
    return no;
}

// Ends every other session of the shop database, as an administrator or a
// server restart does, and waits until they are gone (PostgreSQL; a SQLite
// file has no sessions to end).
void endOtherSessions(Shop& shop)
{
    if (shop.cn().engine() != Ado::Engine::PostgreSQL)
        return;
    const QString others = QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND pid <> pg_backend_pid()");
    shop.rows(QStringLiteral("SELECT pg_terminate_backend(pid) ") + others);
    for (int i = 0; i < 250 && shop.rows(QStringLiteral("SELECT COUNT(*) ") + others) != QStringList{"0"}; ++i)
        QTest::qWait(20);
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) ") + others), QStringList{"0"});
}

// A stock link whose save loses its session as it is handed the
// connection, inside the save's transaction: the server ends the session
// (PostgreSQL) or the connection is closed under it (SQLite).
class SessionEndingLink : public SubLinkLib::StockLink {
public:
    void setConnect_obj(Ado::Connection* cn) override
    {
        StockLink::setConnect_obj(cn);
        try {
            if (cn->engine() == Ado::Engine::PostgreSQL)
                cn->Execute(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
            else
                cn->Close();
        } catch (const std::exception&) {
        }
    }
    qint16 ZaikoUpd(const QString&, const QString&, const QString&, const QString&, qint16) override { return 0; }
};

} // namespace

class tst_SlipSale : public QObject {
    Q_OBJECT
private slots:
    void saleThenPaymentWithWriteOff_data() { ShopTest::addEngineRows(); }
    void saleThenPaymentWithWriteOff();
    void smallGoodsKeyProposesCash();
    void smallGoodsCashDeletedStaysDeleted_data() { ShopTest::addEngineRows(); }
    void smallGoodsCashDeletedStaysDeleted();
    void emptySalesCategoryListIsLeftOut_data() { ShopTest::addEngineRows(); }
    void emptySalesCategoryListIsLeftOut();
    void totalBeyondLongOverflows_data();
    void totalBeyondLongOverflows();
    void cashSaleAfterTheServerEndedTheConnections_data();
    void cashSaleAfterTheServerEndedTheConnections();
    void writeTimeOutLeavesTheSlipForKey01();
    void staffUnreadableAtKey01IsNoUnknownCode();
    void unreadableMoneyKindsGiveOneBox_data();
    void unreadableMoneyKindsGiveOneBox();
    void statementErrorBoxesSayTheCauseOnce_data();
    void statementErrorBoxesSayTheCauseOnce();
    void sessionLostInsideTheSave_data() { ShopTest::addEngineRows(); }
    void sessionLostInsideTheSave();
    void boxTitlesOfTheFailures_data();
    void boxTitlesOfTheFailures();
    void keysWhereASaveRefusedUnderItsBoxPutsTheFocus_data();
    void keysWhereASaveRefusedUnderItsBoxPutsTheFocus();
    void wheelOverAListTheClerkIsNotIn_data();
    void wheelOverAListTheClerkIsNotIn();
};

void tst_SlipSale::saleThenPaymentWithWriteOff()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    QString no;
    {
        Program p(QStringLiteral("01"), QStringLiteral("0"));
        QVERIFY(p.d->child(QStringLiteral("ocxHanKbn"))->isEnabled());
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field({});
        no = p.d->text(QStringLiteral("txtInqNo"));
        QCOMPARE(no, QStringLiteral("0120000000001"));
        for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", "", "42"})
            p.field(QString::fromUtf8(t));
        // Staff and the two salesmen.
        QCOMPARE(p.at(), QStringLiteral("txtTanto"));
        p.field(QStringLiteral("0000001"));
        p.field({});
        p.field({});
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        // A frame with 1,000 off ("52"); a pair of lenses with 10 % off
        // ("51"), whose add-ons (tint, coating) are passed over with Esc.
        p.field(kFrame);
        p.choose(2);
        QCOMPARE(p.at(), QStringLiteral("txtKingaku"));
        p.field(QStringLiteral("1000"));
        QStringList offered;
        GoodsPickLib::SetDialogScript([&offered](QDialog* dialog) {
            offered << dialog->objectName();
            FormDriver pick(dialog);
            pick.key(Qt::Key_Escape);
            pick.key(Qt::Key_Escape);
        });
        p.field(kLens);
        GoodsPickLib::SetDialogScript(nullptr);
        QCOMPARE(offered, QStringList{"GoodsPickF2"});
        // The window system gives the form back its activation when the
        // dialog closes; the offscreen one does not.
        QApplication::setActiveWindow(p.form.get());
        p.d->settle();
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        p.choose(1);
        QCOMPARE(p.at(), QStringLiteral("txtSuryo"));
        p.field(QStringLiteral("10"));
        QCOMPARE(msgs.Count(), 0);
        // Goods confirmed ("05 確定"): on to the payment lines, 20,000 in cash.
        QVERIFY(p.keyOn(5));
        p.d->fkey(5);
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.money(QStringLiteral("現金"));
        QCOMPARE(p.at(), QStringLiteral("txt_SellMny"));
        p.field(QStringLiteral("20000"));
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.field({});
        // The free items: two codes (the second with its default) and a text.
        QCOMPARE(p.at(), QStringLiteral("txtCode"));
        p.field(QStringLiteral("2"));
        p.field({});
        QCOMPARE(p.at(), QStringLiteral("txt_InStr1"));
        p.field(QStringLiteral("メモ"));
        // The checkout: 55,660 due, 20,000 paid, no deposit; the deposit
        // taken as the cash is told to the register's checkout object.
        QCOMPARE(p.at(), QStringLiteral("txt_Money"));
        const int checkouts = Outside::CheckoutMaster::Calls();
        p.field({});
        QCOMPARE(Outside::CheckoutMaster::Calls() - checkouts, 1);
        QVERIFY(p.keyOn(1));
        // The rest becomes a receivable: asked, Yes.
        msgs.QueueAnswer(Platform::vbYes);
        p.d->fkey(1);
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().text,
                 QStringLiteral("残金があります。 （売掛金が発生します。）\r\n\r\n登録しても宜しいですか。"));
        QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    }
    // The receipt of the cash taken, then the purchase slip with what was
    // paid, what is left and its warranty texts, its barcode the slip
    // number.
    QCOMPARE(printed.jobs.size(), 2);
    const QString receipt = ShopTest::PrintCapture::Squeeze(printed.text(0));
    for (const char* t : {"領収書", "\\20,000", "渋谷店"})
        QVERIFY2(receipt.contains(QString::fromUtf8(t)), qPrintable(receipt));
    const QString paper = ShopTest::PrintCapture::Squeeze(printed.text(1));
    for (const char* t : {"お買上票／保証書", "山田花子様", "渋谷店", "フレームチタンフレーム", "お買上額55,660円", "未入金35,660円",
                          "現金入金20,000円", "保証期間はお買い上げ日より一年間です。"})
        QVERIFY2(paper.contains(QString::fromUtf8(t)), qPrintable(t + (QStringLiteral("\n") + paper)));
    QCOMPARE(printed.barcode(1), no);
    const QString inq = Ado::Sql::Text(no);
    // Net 30,000 - 1,000 + 24,000 - 2,400 = 50,600, tax 10 % 5,060.
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_GYOUMU_CD, TH_HANBAI_KBN, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, "
                                      "TH_TANTOU_CD, TH_FREE1_CD, TH_FREE2_CD, TH_FREE1_STR FROM RTRANH WHERE "
                                      "TH_INQ_NO = ") + inq),
             QStringList{"01|1|50600|5060|20000|0000001|2|1|メモ"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_LINE_NO, TM_MEISAI_CD, TM_GOODS_CD, TM_QTY, TM_HYOJI_MNY, TM_SELL_MNY "
                                      "FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                       QStringLiteral(" ORDER BY TM_MEISAI_CD, TM_LINE_NO")),
             (QStringList{"3|01|2000000000017|2|24000|21600", "1|05|1000000000011|1|30000|29000", "4|51||10|2400|2400",
                          "2|52||0|1000|1000", "5|61||0|5060|5060", "6|71||0|20000|20000"}));
    const QString receivable = QStringLiteral("SELECT UH_TOTAL_MNY1, UH_TAX_MNY, UH_INTOTAL_MNY FROM RUKAKEH WHERE "
                                              "UH_INQ_NO = ") + inq;
    const QString history = QStringLiteral("SELECT UM_RIREKI_NO, UM_SELL_MNY, UM_TAX_MNY, UM_TANTO_CD, UM_TAORE_FLG "
                                           "FROM RUKAKEM WHERE UM_INQ_NO = ") + inq +
                            QStringLiteral(" ORDER BY UM_RIREKI_NO");
    QCOMPARE(shop.rows(receivable), QStringList{"50600|5060|20000"});
    QCOMPARE(shop.rows(history), QStringList{"1|20000|0|0000001|0"});

    // Payments on the receivable (business 4), each a slip of its own and
    // each typed the same way: the slip number loads the receivable, the
    // staff, the payment line, Enter through to the checkout, key 1.
    const auto payment = [&](const QString& kind, const QString& amount) {
        msgs.Clear();
        Program p(QStringLiteral("04"), QStringLiteral("0"));
        QVERIFY(!p.d->child(QStringLiteral("ocxGoods"))->isVisible());
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field(no);
        QCOMPARE(p.at(), QStringLiteral("txtTanto"));
        p.field(QStringLiteral("0000002"));
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.money(kind);
        if (!amount.isEmpty())
            p.field(amount);
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.field({});
        QCOMPARE(p.at(), QStringLiteral("txt_Money"));
        p.field({});
        QVERIFY(p.keyOn(1));
        p.d->fkey(1);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    };
    // 10,000 in cash.
    payment(QStringLiteral("現金"), QStringLiteral("10000"));
    if (QTest::currentTestFailed())
        return;
    // The rest, 25,660, written off: it holds 2,332 of tax (the whole
    // receivable is taxed: 25,660 / 1.1 rounded up is 23,328), which the
    // slip's tax loses once, and the "62" line carries.
    payment(QStringLiteral("貸し倒れ"), QString());
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_TANTOU_CD FROM "
                                      "RTRANH WHERE TH_INQ_NO = ") + inq + QStringLiteral(" ORDER BY TH_UNIQ_KEY")),
             (QStringList{"01|50600|5060|20000|0000001", "04|50600|5060|30000|0000002",
                          "04|50600|2728|53328|0000002"}));
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_LINE_NO, TM_MEISAI_CD, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") +
                       inq + QStringLiteral(" AND TM_GYOUMU_CD = '04' ORDER BY TM_UNIQ_KEY, TM_LINE_NO")),
             (QStringList{"1|71|10000", "1|74|25660", "2|62|2332"}));
    QCOMPARE(shop.rows(receivable), QStringList{"50600|5060|53328"});
    QCOMPARE(shop.rows(history),
             (QStringList{"1|20000|0|0000001|0", "2|10000|0|0000002|0", "3|23328|2332|0000002|1"}));
}

// Key 8 of a new sale (the demo shop offers it) switches the small-goods
// mode on: the payment lines, entered, propose the whole slip in cash.
void tst_SlipSale::smallGoodsKeyProposesCash()
{
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    QCOMPARE(p.form->keyBar()->ButtonName(8), QStringLiteral("08 小物"));
    QCOMPARE(p.form->property("KomonoMode"), QVariant(false));
    p.d->focus(QStringLiteral("txtInqNo"));
    QVERIFY(p.keyOn(8));
    p.d->fkey(8);
    QCOMPARE(p.form->property("KomonoMode"), QVariant(true));
    // The slip number is issued and the customer passed over: the staff.
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QStringLiteral("0120000000001"));
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    for (const char* t : {"0000001", "", ""})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    p.field(kFrame);
    p.d->fkey(5);
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QCOMPARE(msgs.Count(), 0);
    QStringList lines;
    for (const auto& l : *p.form->tranM())
        lines << l->MEISAI_CD + QLatin1Char('=') + QString::number(l->SELL_MNY.Fix());
    QCOMPARE(lines, (QStringList{"05=30000", "61=3000", "71=33000"}));
    // Cleared for the next slip: the mode is off again.
    msgs.QueueAnswer(Platform::vbYes);
    p.d->fkey(9);
    QCOMPARE(msgs.Codes(), QStringList{"51023"});
    QCOMPARE(p.form->property("KomonoMode"), QVariant(false));
}

// The whole-slip cash of the small-goods mode, deleted by the clerk with
// the line-delete key, stays deleted while another program comes in front
// of the slip or a box stands over it: the money kind is not entered anew.
void tst_SlipSale::smallGoodsCashDeletedStaysDeleted()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.d->fkey(8);
    for (const char* t : {"0000001", "", ""})
        p.field(QString::fromUtf8(t));
    p.field(kFrame);
    p.d->fkey(5);
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    const auto lines = [&p] {
        QStringList out;
        for (const auto& l : *p.form->tranM())
            out << l->MEISAI_CD + QLatin1Char('=') + QString::number(l->SELL_MNY.Fix());
        return out;
    };
    QCOMPARE(lines(), (QStringList{"05=30000", "61=3000", "71=33000"}));
    // The clerk clicks the cash row and deletes it.
    auto* grid = p.form->findChild<QWidget*>(QStringLiteral("ocxInMny"))
                     ->findChild<Platform::FlexGrid*>(QStringLiteral("grdDetail"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    p.d->settle();
    QCOMPARE(p.at(), QStringLiteral("grdDetail"));
    p.d->fkey(3);
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QCOMPARE(lines(), (QStringList{"05=30000", "61=3000"}));

    // Another program in front, and the slip again.
    QApplication::setActiveWindow(nullptr);
    p.d->settle();
    QApplication::setActiveWindow(p.form.get());
    p.d->settle();
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QCOMPARE(lines(), (QStringList{"05=30000", "61=3000"}));
    // A box over the slip.
    {
        ModalBoxMessages boxes;
        Platform::MessageService::Current().MsgBox(QStringLiteral("確認"));
        p.d->settle();
        QCOMPARE(boxes.Opened(), 1);
    }
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QCOMPARE(lines(), (QStringList{"05=30000", "61=3000"}));
    QCOMPARE(p.d->child<QComboBox>(QStringLiteral("cmb_Kinsyu"))->currentIndex(), -1);
    QCOMPARE(msgs.Count(), 0);
}

void tst_SlipSale::emptySalesCategoryListIsLeftOut()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    {
        // The demo shop's categories: the field takes the default.
        Program p(QStringLiteral("01"), QStringLiteral("0"));
        QVERIFY(p.d->child(QStringLiteral("ocxHanKbn"))->isEnabled());
    }
    shop.cn().Execute(QStringLiteral("DELETE FROM RHKBN"));
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    QWidget* kind = p.d->child(QStringLiteral("ocxHanKbn"));
    QVERIFY(!kind->isEnabled());
    QCOMPARE(msgs.Codes(), QStringList{"50035"});
    // Never entered: the slip is typed as ever, and the header fields that
    // the payment lines open again leave the category out as well.
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    p.field(kFrame);
    p.d->fkey(5);
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QVERIFY(!kind->isEnabled());
    p.money(QStringLiteral("現金"));
    p.field({});
    p.field({});
    for (int i = 0; i < 4 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY(!kind->isEnabled());
    QVERIFY(p.keyOn(1));
    msgs.Clear();
    p.d->fkey(1);
    // Saved; the form cleared for the next slip finds the list empty again.
    QCOMPARE(msgs.Codes(), QStringList{"50035"});
    QVERIFY(!kind->isEnabled());
    // The slip is saved with category 0.
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_HANBAI_KBN, TH_TOTAL_MNY, TH_INTOTAL_MNY FROM RTRANH")),
             QStringList{"0|30000|33000"});
}

void tst_SlipSale::totalBeyondLongOverflows_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":key 01")) << e << 1;
        QTest::newRow(qPrintable(e + ":key 11")) << e << 11;
    }
}

// Slip amounts are whole yen of 32 bits: a goods total beyond 2,147,483,647
// yen raises the overflow error. Lines of an open-priced, tax-free item at
// 99,999,999 yen are typed until the total passes it: the line that does
// ends in the run-time box with the error's number; registering (key 01)
// or keeping the page for the next (key 11) ends in the slip form's box,
// storing and keeping nothing; once that line is deleted (key 3) the slip
// is whole again and saves.
void tst_SlipSale::totalBeyondLongOverflows()
{
    QFETCH(QString, engine);
    QFETCH(int, key);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    const QString open = QStringLiteral("9000000000042");
    shop.cn().Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, "
                                     "STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('099', '非課税品', 0, '0', '0', "
                                     "'0', '1', '09')"));
    shop.cn().Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, "
                                     "STATUS_CD) VALUES (") + Ado::Sql::Text(open) +
                      QStringLiteral(", '099', '特注品', 9000, 0, '0')"));
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    // 21 lines: 2,099,999,979 yen, within the limit.
    const auto line = [&] {
        p.field(open);
        QCOMPARE(p.at(), QStringLiteral("txtTanka"));
        p.field(QStringLiteral("99999999"));
    };
    for (int i = 0; i < 21 && !QTest::currentTestFailed(); ++i)
        line();
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_0")), QStringLiteral("2,099,999,979"));
    // The 22nd passes it: the box of the goods' calculation shows the
    // error's number; the line stays on the slip.
    line();
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().text, QStringLiteral("6 : オーバーフローしました。"));
    QCOMPARE(p.form->tranM()->Count(), 22);
    // Goods confirmed, 20,000 in cash, the rest left as a receivable: the
    // key ends in the slip form's box, with nothing stored.
    const auto checkout = [&](int key) {
        p.d->fkey(5);
        p.money(QStringLiteral("現金"));
        p.field(QStringLiteral("20000"));
        for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
            p.field({});
        QCOMPARE(p.at(), QStringLiteral("txt_Money"));
        p.field({});
        QVERIFY(p.keyOn(key));
        msgs.Clear();
        msgs.QueueAnswer(Platform::vbYes);
        p.d->fkey(key);
    };
    checkout(key);
    QCOMPARE(msgs.Last().text, QStringLiteral("Error #6\nオーバーフローしました。\n       (Source: お買上・伝票入力)"));
    QCOMPARE(msgs.Last().title, QStringLiteral("お買上・伝票入力"));
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(p.form->pageNo(), 1L);
    for (const char* table : {"RTRANH", "RTRANM", "RUKAKEH", "RINQ"})
        QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), QStringList{"0"});
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    // Back to the goods ("05 商品編集"), the last line chosen in the grid
    // and deleted: 21 lines again, and the slip saves.
    msgs.Clear();
    p.d->focus(QStringLiteral("cmbSyubetu"));
    p.d->fkey(5);
    p.d->key(Qt::Key_Escape);
    p.d->focus(QStringLiteral("grdDetail"));
    p.d->key(Qt::Key_End, Qt::ControlModifier);
    QVERIFY(p.keyOn(3));
    p.d->fkey(3);
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_0")), QStringLiteral("2,099,999,979"));
    p.d->focus(QStringLiteral("cmbSyubetu"));
    checkout(1);
    QCOMPARE(msgs.Count(), 1);  // the receivable asked for, nothing else
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    const QString inq = Ado::Sql::Text(no);
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY FROM RTRANH WHERE TH_INQ_NO = ") +
                       inq),
             QStringList{"2099999979|0|20000"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_MEISAI_CD, COUNT(*), SUM(TM_SELL_MNY) FROM RTRANM WHERE TM_INQ_NO = ") +
                       inq + QStringLiteral(" GROUP BY TM_MEISAI_CD ORDER BY TM_MEISAI_CD")),
             (QStringList{"09|21|2099999979", "71|1|20000"}));
}

// The server ends the slip program's sessions while the form stands open
// (an administrator, a restart): each component's connection is opened
// anew at its next statement, so the sale is typed and saved as ever: the
// cash is taken, the slip stored paid in cash with no receivable, and no
// box shows.
void tst_SlipSale::cashSaleAfterTheServerEndedTheConnections_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("when");
    for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("pg")})
        for (const char* when : {"form opened", "goods confirmed", "before key 01"})
            QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(when))) << engine << QString::fromLatin1(when);
}

void tst_SlipSale::cashSaleAfterTheServerEndedTheConnections()
{
    QFETCH(QString, engine);
    QFETCH(QString, when);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    if (when == QLatin1String("form opened"))
        endOtherSessions(shop);
    const QString no = typeCashSale(p, [&](const QString& now) {
        if (now == when)
            endOtherSessions(shop);
    });
    QVERIFY(!no.isEmpty());
    if (when == QLatin1String("before key 01"))
        endOtherSessions(shop);
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    const QString inq = Ado::Sql::Text(no);
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TOTAL_MNY, TH_INTOTAL_MNY, TH_INCASH_MNY FROM RTRANH WHERE "
                                      "TH_INQ_NO = ") + inq),
             QStringList{"30000|33000|33000"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_MEISAI_CD, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                       QStringLiteral(" AND TM_MEISAI_CD = '71'")),
             QStringList{"71|33000"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RUKAKEH WHERE UH_INQ_NO = ") + inq), QStringList{"0"});
}

// Another program holds the SQLite database with its write past the
// save's time-out: the save cannot begin, and the clerk reads the run-time
// error box of the registration with the cause; nothing is saved, the slip
// stays as it was before key 01 with key 01 ready, and once the other
// write is done key 01 saves it.
void tst_SlipSale::writeTimeOutLeavesTheSlipForKey01()
{
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = typeCashSale(p);
    const QString before = p.at();
    QVERIFY(p.keyOn(1));

    std::unique_ptr<Ado::Connection> holder = shop.db->open();
    holder->BeginTrans();
    holder->Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY"));
    std::atomic<bool> answered{false};
    std::thread writer([&] {
        for (int i = 0; i < 450 && !answered; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder->RollbackTrans();
    });
    msgs.Clear();
    p.d->fkey(1);
    answered = true;
    writer.join();
    QCOMPARE(msgs.Count(), 1);
    QVERIFY2(msgs.Last().text.startsWith(QStringLiteral("Error #")), qPrintable(msgs.Last().text));
    QVERIFY2(msgs.Last().text.contains(QStringLiteral("（タイムアウト）")), qPrintable(msgs.Last().text));
    QCOMPARE(msgs.Last().title, p.form->windowTitle());
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH")), QStringList{"0"});
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    QCOMPARE(p.at(), before);
    QVERIFY(p.keyOn(1));

    msgs.Clear();
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TOTAL_MNY, TH_INTOTAL_MNY FROM RTRANH WHERE TH_INQ_NO = ") +
                       Ado::Sql::Text(no)),
             QStringList{"30000|33000"});
}

// The staff master cannot be read when key 01 checks the slip (the
// database out of reach): the clerk reads the read's failure, not "10002",
// and nothing is saved.
void tst_SlipSale::staffUnreadableAtKey01IsNoUnknownCode()
{
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = typeCashSale(p);
    QVERIFY(p.keyOn(1));
    shop.cn().Execute(QStringLiteral("DROP TABLE MCHARGE"));
    msgs.Clear();
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH")), QStringList{"0"});
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
}

// The money kinds cannot be read as the clerk reaches the payment lines,
// by key 05 or by Enter from the confirmed goods: one box, whose cause is
// said once; the window server gives the slip its activation back only
// after the box has gone, while the form goes on drawing the payment
// lines. The form answers its keys, key 01 shows one box and key 12
// leaves; with the table back the next entry loads the list.
void tst_SlipSale::unreadableMoneyKindsGiveOneBox_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("way");
    for (const QString& e : ShopTest::engines())
        for (const char* way : {"key 05", "Enter"})
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(way))) << e << QString::fromLatin1(way);
}

void tst_SlipSale::unreadableMoneyKindsGiveOneBox()
{
    QFETCH(QString, engine);
    QFETCH(QString, way);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService quiet;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    p.field(kFrame);
    if (way == QLatin1String("Enter")) {
        // Confirmed while the list could be read; the clerk goes back to
        // the goods and leaves them again by Enter.
        p.d->fkey(5);
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.d->focus(QStringLiteral("cmbSyubetu"));
        QCOMPARE(quiet.Count(), 0);
    }
    shop.cn().Execute(QStringLiteral("ALTER TABLE RMEISAI RENAME TO RMEISAI_AWAY"));
    FocusTakingMessages boxes(FocusTakingMessages::Activation::Later);
    if (way == QLatin1String("Enter"))
        p.d->enter();
    else
        p.d->fkey(5);
    p.d->settle();
    QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("11001")});
    // The cause once, under the number the database gave it.
    const QStringList details = boxes.Last().text.section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n'));
    QCOMPARE(details.size(), 1);
    QVERIFY2(details.first().startsWith(QStringLiteral("エラー：-2147217900 : ")), qPrintable(details.first()));
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    for (int i = 0; i < 10 && p.at() == QLatin1String("cmb_Kinsyu"); ++i)
        p.d->enter();
    QCOMPARE(boxes.Count(), 1);
    QVERIFY2(p.at() != QLatin1String("cmb_Kinsyu"), qPrintable(p.at()));
    // Key 01 reads the list once more, shows why it cannot, and leaves the
    // clerk on the money kind with no second box.
    for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_Kaknin"));
    QCOMPARE(boxes.Count(), 1);
    boxes.Clear();
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    p.d->settle();
    QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("11001")});
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH")), QStringList{"0"});
    shop.cn().Execute(QStringLiteral("ALTER TABLE RMEISAI_AWAY RENAME TO RMEISAI"));
    boxes.Clear();
    p.d->focus(QStringLiteral("ocxFree"));
    p.d->focus(QStringLiteral("cmb_Kinsyu"));
    p.d->settle();
    QCOMPARE(boxes.Count(), 0);
    QVERIFY(p.chooseMoney(QStringLiteral("現金")));
    p.d->fkey(12);
    p.d->settle();
    QVERIFY(!p.form->isVisible());
}

// A statement that fails in the slip program shows its 11001 with the
// cause said once, under the database's number: a row per place that
// reads a master the database cannot give.
void tst_SlipSale::statementErrorBoxesSayTheCauseOnce_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("source");
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&e](const char* name, const char* table, const char* when, const char* source) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(name)))
                << e << QString::fromLatin1(table) << QString::fromLatin1(when) << QString::fromLatin1(source);
        };
        row("sales categories at the start", "RHKBN", "start", "SaleKind.SaleKindB1.PRFGetList");
        row("line and money kinds at the start", "RMEISAI", "start", "");
        row("staff at key 01", "MCHARGE", "key 01", "Xenotime.XenotimeU1 Requery");
    }
}

void tst_SlipSale::statementErrorBoxesSayTheCauseOnce()
{
    QFETCH(QString, engine);
    QFETCH(QString, table);
    QFETCH(QString, when);
    QFETCH(QString, source);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    const QString away = QStringLiteral("ALTER TABLE %1 RENAME TO %1_AWAY").arg(table);
    if (when == QLatin1String("start"))
        shop.cn().Execute(away);
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    if (when == QLatin1String("key 01")) {
        typeCashSale(p);
        shop.cn().Execute(away);
        msgs.Clear();
        p.d->fkey(1);
    }
    QVERIFY(msgs.Count() >= 1);
    bool sourceMet = false;
    for (const Platform::MessageRequest& box : msgs.Shown()) {
        QCOMPARE(box.code, QStringLiteral("11001"));
        sourceMet = sourceMet || box.source == source;
        QStringList details = box.text.section(QStringLiteral("\n\n"), 1).split(QLatin1Char('\n'));
        details.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("発生場所：")); });
        QVERIFY2(details.size() == 1, qPrintable(box.text));
        QVERIFY2(details.first().startsWith(QStringLiteral("エラー：-2147217900 : ")), qPrintable(box.text));
    }
    QVERIFY(sourceMet);
}

// The save loses its session inside its transaction: nothing is stored,
// the box names the step that was running, and once it is answered key 01
// is ready again for the slip the clerk still sees.
void tst_SlipSale::sessionLostInsideTheSave()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService quiet;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = typeCashSale(p);
    QVERIFY(p.keyOn(1));
    FocusTakingMessages boxes;
    {
        Outside::ScopedRegistration<SlipSaveLib::SubLinkC2> dying(
            SlipSaveLib::kSubLinkC2, [] { return std::make_shared<SessionEndingLink>(); });
        p.d->fkey(1);
        p.d->settle();
    }
    QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(boxes.Last().source, QStringLiteral("SlipSaveLib.SlipSaveC6 GetUniqKey"));
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH")), QStringList{"0"});
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    QCOMPARE(p.at(), QStringLiteral("txt_Kaknin"));
    QVERIFY(p.keyOn(1));

    // The database answers again: key 01 saves the slip.
    boxes.Clear();
    p.d->fkey(1);
    p.d->settle();
    QCOMPARE(boxes.Codes(), QStringList());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TOTAL_MNY, TH_INTOTAL_MNY FROM RTRANH WHERE TH_INQ_NO = ") +
                       Ado::Sql::Text(no)),
             QStringList{"30000|33000"});
}

// The boxes a cash sale at the confirmation meets, one failing step each:
// the code, the title and the source each carries (and the text, where
// the row gives one). A step that reads the data once more runs on each
// engine.
void tst_SlipSale::boxTitlesOfTheFailures_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    const QString sqlite = QStringLiteral("sqlite");
    QTest::newRow("key 09 question") << sqlite << QStringLiteral("key09") << QStringLiteral("51023")
                                     << QStringLiteral("お買上・伝票入力") << QString() << QString();
    QTest::newRow("save's session lost") << sqlite << QStringLiteral("session") << QStringLiteral("11015") << QString()
                                         << QStringLiteral("SlipSaveLib.SlipSaveC6 GetUniqKey") << QString();
    QTest::newRow("no staff at key 01") << sqlite << QStringLiteral("staff") << QStringLiteral("11019")
                                        << QStringLiteral("伝票入力") << QString() << QString();
    // The goods' item has lost its goods kind since the goods were typed:
    // the checkout's computation at key 01 stops, and the slip form's
    // run-time box says why.
    for (const QString& e : ShopTest::engines())
        QTest::newRow(qPrintable(e + QStringLiteral(": goods kind left empty"))) << e << QStringLiteral("goods kind")
            << QString() << QStringLiteral("お買上・伝票入力") << QString()
            << QStringLiteral("Error #94\nNull の使い方が不正です。\n       (Source: SlipTotal.prf_GdsKbnGet)");
}

void tst_SlipSale::boxTitlesOfTheFailures()
{
    QFETCH(QString, engine);
    QFETCH(QString, step);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, source);
    QFETCH(QString, text);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = typeCashSale(p, {}, step == QLatin1String("goods kind") ? kCare : kFrame);
    QVERIFY(p.keyOn(1));
    QCOMPARE(msgs.Count(), 0);
    std::unique_ptr<Outside::ScopedRegistration<SlipSaveLib::SubLinkC2>> dying;
    if (step == QLatin1String("key09")) {
        msgs.QueueAnswer(Platform::vbNo);
        p.d->fkey(9);
    } else {
        if (step == QLatin1String("session"))
            dying = std::make_unique<Outside::ScopedRegistration<SlipSaveLib::SubLinkC2>>(
                SlipSaveLib::kSubLinkC2, [] { return std::make_shared<SessionEndingLink>(); });
        else if (step == QLatin1String("goods kind"))
            shop.cn().Execute(QStringLiteral("UPDATE MITEMCD SET GDS_KBN = NULL WHERE ITEM_CD = '006'"));
        else
            p.form->findChild<SlipOutsideCtl::XenotimeU1*>(QStringLiteral("ocxTanto"))->setTantou_Cd(QString());
        p.d->fkey(1);
    }
    QVERIFY(msgs.Count() >= 1);
    const Platform::MessageRequest first = msgs.Shown().first();
    QCOMPARE(first.code, code);
    QCOMPARE(first.title, title);
    QCOMPARE(first.source, source);
    if (!text.isEmpty())
        QCOMPARE(first.text, text);
    // Nothing of the slip is stored, and the clerk still has it.
    for (const char* table : {"RTRANH", "RTRANM", "RUKAKEH", "RINQ"})
        QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), QStringList{"0"});
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    if (step == QLatin1String("goods kind")) {
        // The item given its kind again, key 01 stores the slip whole.
        shop.cn().Execute(QStringLiteral("UPDATE MITEMCD SET GDS_KBN = 2 WHERE ITEM_CD = '006'"));
        msgs.Clear();
        p.d->fkey(1);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(shop.rows(QStringLiteral("SELECT TH_GOODS_KBN, TH_KUMIAWASE_KBN, TH_TOTAL_MNY FROM RTRANH WHERE "
                                          "TH_INQ_NO = ") + Ado::Sql::Text(no)),
                 QStringList{"2|91|1200"});
    }
}

QTEST_MAIN(tst_SlipSale)
#include "tst_slipsale.moc"

void tst_SlipSale::keysWhereASaveRefusedUnderItsBoxPutsTheFocus_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QList<bool>>("keys");  // 1, 10 and 11
    // From the money kind, the customer's kana missing: to the customer,
    // where none of the three keys is of use.
    QTest::newRow("money kind, kana emptied") << "20033" << "ocxCustom" << QList<bool>{false, false, false};
    // From the confirmation, the balance kept (Cancel): to the money kind,
    // where key 1 saves and key 11 is the sale's.
    QTest::newRow("confirmation, balance kept") << "" << "cmb_Kinsyu" << QList<bool>{true, false, true};
}

// The save refused with a box puts the focus on another field while the box
// is up: the keys are those of the field the clerk stands on once the box
// has gone, the field left having switched off its own first.
void tst_SlipSale::keysWhereASaveRefusedUnderItsBoxPutsTheFocus()
{
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QList<bool>, keys);
    Shop shop(QStringLiteral("sqlite"));
    shop.cn().Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '1' WHERE PARM_NO = 3250"));
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    p.field(kFrame);
    p.d->fkey(5);
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    if (!message.isEmpty()) {
        // The clerk goes back and deletes the kana, then goes on to the
        // money kind again.
        p.d->click(QStringLiteral("txtKanaNm"));
        p.d->key(Qt::Key_A, Qt::ControlModifier);
        p.d->key(Qt::Key_Delete);
        QCOMPARE(p.d->text(QStringLiteral("txtKanaNm")), QString());
        p.d->focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        QVERIFY(p.keyOn(1));
    } else {
        // 1,000 in cash of 33,000: a balance is left.
        p.money(QStringLiteral("現金"));
        p.field(QStringLiteral("1000"));
        for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
            p.field({});
        p.field({});
        QCOMPARE(p.at(), QStringLiteral("txt_Kaknin"));
        QVERIFY(p.keyOn(1));
    }
    QCOMPARE(msgs.Count(), 0);
    {
        ModalBoxMessages boxes;
        p.d->fkey(1);
        p.d->settle();
        QCOMPARE(boxes.Opened(), 1);
        if (message.isEmpty())
            QVERIFY(boxes.Last().text.startsWith(QStringLiteral("残金があります。")));
        else
            QCOMPARE(boxes.Codes(), QStringList{message});
    }
    p.d->settle();
    QVERIFY2(p.d->hasFocus(focus), qPrintable(p.at()));
    QCOMPARE((QList<bool>{p.keyOn(1), p.keyOn(10), p.keyOn(11)}), keys);
    QVERIFY(!p.d->text(QStringLiteral("txtInqNo")).isEmpty());
}


void tst_SlipSale::wheelOverAListTheClerkIsNotIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");     // where the clerk is
    QTest::addColumn<QString>("list");
    const struct {
        const char* at;
        const char* list;
        const char* what;
    } rows[] = {
        // A slip taken up for a correction: on its goods lines, then on
        // its payment lines.
        {"cmbSyubetu", "Cmb_Hanbai_Kbn", "sales category"},
        {"cmbSyubetu", "cmb_Kinsyu", "empty money kind"},
        {"cmbSyubetu", "cmbSex", "sex"},
        {"cmb_Kinsyu", "Cmb_Hanbai_Kbn", "sales category"},
        {"cmb_Kinsyu", "cmbSex", "sex"},
        // A new sale, in the amount of a discount line whose kind was just
        // chosen from the goods kind list.
        {"txtKingaku", "cmbSyubetu", "goods kind"},
        {"txtKingaku", "Cmb_Hanbai_Kbn", "sales category"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: in %2, wheel over the %3").arg(e, QLatin1String(r.at), QLatin1String(r.what))))
                << e << QString::fromLatin1(r.at) << QString::fromLatin1(r.list);
}

// The mouse wheel turned over a list the clerk is not in, a notch down and
// a notch up: no list changes, the focus stays, nothing is said; the slip
// saved afterwards keeps its sales category, its lines and its payment as
// the clerk chose them.
void tst_SlipSale::wheelOverAListTheClerkIsNotIn()
{
    QFETCH(QString, engine);
    QFETCH(QString, at);
    QFETCH(QString, list);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    const bool correction = at != QLatin1String("txtKingaku");
    QString no;
    if (correction) {
        Program sale(QStringLiteral("01"), QStringLiteral("0"));
        no = typeCashSale(sale);
        QVERIFY(sale.keyOn(1));
        sale.d->fkey(1);
        QCOMPARE(msgs.Codes(), QStringList());
    }
    Program p(QStringLiteral("01"), correction ? QStringLiteral("1") : QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    if (correction) {
        p.field(no);
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        // The goods stand confirmed: Enter on the empty goods line leads on
        // to the payment lines.
        if (at == QLatin1String("cmb_Kinsyu"))
            p.field({});
    } else {
        p.field({});
        no = p.d->text(QStringLiteral("txtInqNo"));
        for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
            p.field(QString::fromUtf8(t));
        p.field(kFrame);
        p.choose(2);   // 1,000 off
    }
    QCOMPARE(p.at(), at);
    const QStringList lists{"Cmb_Hanbai_Kbn", "cmb_Kinsyu", "cmbSex", "cmbSyubetu"};
    const auto shown = [&] {
        QStringList out;
        for (const QString& name : lists) {
            auto* c = p.d->child<QComboBox>(name);
            out << QStringLiteral("%1=%2 %3 of %4").arg(name).arg(c->currentIndex()).arg(c->currentText()).arg(c->count());
        }
        return out;
    };
    const QStringList before = shown();
    QVERIFY2(before.first().startsWith(QStringLiteral("Cmb_Hanbai_Kbn=0 一般")), qPrintable(before.first()));
    auto* over = p.d->child<QComboBox>(list);
    QVERIFY(over && over->isVisible() && over->isEnabled());
    // There are entries to turn to.
    QVERIFY2(over->count() > 1, qPrintable(before.join(u',')));
    msgs.Clear();
    for (int notches : {-1, 1}) {
        Platform::Testing::TurnWheel(over, notches);
        QCOMPARE(shown(), before);
        QVERIFY2(p.d->hasFocus(at), qPrintable(p.at()));
        QCOMPARE(msgs.Codes(), QStringList());
    }

    // On through the payment lines to the checkout, and saved.
    if (at == QLatin1String("cmbSyubetu")) {
        p.field({});
    } else if (!correction) {
        p.field(QStringLiteral("1000"));
        p.d->fkey(5);
        p.money(QStringLiteral("現金"));
        p.field({});
    }
    QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    for (int i = 0; i < 12 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    const QString inq = Ado::Sql::Text(no);
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_HANBAI_KBN, TH_TOTAL_MNY, TH_INTOTAL_MNY FROM RTRANH WHERE TH_INQ_NO = ") + inq),
             QStringList{correction ? "1|30000|33000" : "1|29000|31900"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_MEISAI_CD, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                       QStringLiteral(" ORDER BY TM_MEISAI_CD")),
             (correction ? QStringList{"05|30000", "61|3000", "71|33000"}
                         : QStringList{"05|29000", "52|1000", "61|2900", "71|31900"}));
}
