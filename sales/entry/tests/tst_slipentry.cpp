// The slip program as a clerk uses it, with the stand-ins of the slip
// controls: the command line, the form's set-up for each business, a
// walk-in sale registered with "01 更新" (rows, voucher, lock), a slip of
// two pages whose second page is refused, a registration interrupted by the
// voucher print and started again, the slip lock given up by keys 9 and 12
// and taken again at registration while another terminal holds it, and a
// processing kind the save has no writer for.

#include "SlipEntryC1.h"
#include "SlipEntryF1.h"
#include "SlipEntryF2.h"
#include "SlipEntryF3.h"

#include <QPushButton>
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"

#include "SlipOutsideControls.h"
#include "SlipStandIns.h"

#include "Ado.h"
#include "ComError.h"
#include "FormDriver.h"
#include "Factory.h"
#include "FuncKeyBar.h"
#include "PointerNotingMessages.h"
#include "QtMessageService.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TestDb.h"
#include "UnreadableParameters.h"
#include "WindowFit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace SlipEntryApp;
using Platform::Testing::FormDriver;

namespace {

const QString kShop = QStringLiteral("012");

// The shop database as the program finds it: settings of terminal 012,
// the slip key counter, one staff member.
struct Shop {
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;

    explicit Shop(const QString& engine)
    {
        db = ShopTest::TestDb::forEngine(engine);
        if (!db)
            return;
        settings = std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(),
                                                            QStringLiteral("1"), QStringLiteral("000001"), kShop);
        Ado::Connection& cn = db->connection();
        cn.Execute(QStringLiteral(
            "INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 345, '00041')"));
        cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000007', '佐藤')"));
    }
    long count(const QString& table, const QString& where = {}) { return db->count(table, where); }
    QString holder(const QString& number)
    {
        Outside::RecordLock lock(db->connectionString());
        return lock.Holder(QStringLiteral("DENPYO"), number);
    }
};

// Another terminal of the shop.
Outside::RecordLock::Owner otherTerminal()
{
    return {QStringLiteral("T99"), QStringLiteral("other-host"), 4242};
}

// A voucher printer that fails on its first voucher.
struct FailingTicket : SlipControlsApi::TailorTicketC1 {
    static inline int failures = 0;
    void PrintReport_Ryosyu(const QString&) override {}
    void PrintReport() override
    {
        if (failures > 0) {
            --failures;
            throw Platform::ComError(482, QStringLiteral("プリンタエラー"), QStringLiteral("TailorTicketC1"));
        }
        SlipControlsApi::StandInTicket::Printed() << QStringLiteral("voucher ") + InqNo;
    }
};

// The business kinds the goods lines, payment lines and checkout are given.
QList<long>& GivenKinds()
{
    static QList<long> kinds;
    return kinds;
}
struct KindGoods : SlipControlsApi::StandInGoods {
    void setGyoumu(long g) override { GivenKinds() << g; StandInGoods::setGyoumu(g); }
};
struct KindPay : SlipControlsApi::StandInPay {
    void setGyoumu(long g) override { GivenKinds() << g; StandInPay::setGyoumu(g); }
};
struct KindTotal : SlipControlsApi::StandInTotal {
    void setGyoumu(long g) override { GivenKinds() << g; StandInTotal::setGyoumu(g); }
};

// Whether the hourglass was up as each control was set up, and as the
// roster was called at the start.
QList<bool>& SetUpUnderHourglass()
{
    static QList<bool> seen;
    return seen;
}
struct PointerGoods : SlipControlsApi::StandInGoods {
    void setGyoumu(long g) override { SetUpUnderHourglass() << ShopTest::HourglassShown(); StandInGoods::setGyoumu(g); }
};
// Whether the slip form took input as the goods lines were set up again.
QList<bool>& FormEnabledAtRequery()
{
    static QList<bool> seen;
    return seen;
}
struct EnabledGoods : SlipControlsApi::StandInGoods {
    void Requery() override
    {
        const auto* form = qobject_cast<const SlipEntryF1*>(window());
        FormEnabledAtRequery() << (form && form->TakesInput());
        StandInGoods::Requery();
    }
};
struct PointerRoster : SlipControlsApi::StandInRoster {
    long Main_Meibo(long a, long b) override
    {
        SetUpUnderHourglass() << ShopTest::HourglassShown();
        return StandInRoster::Main_Meibo(a, b);
    }
};

struct Program {
    SlipEntryH1 shared;
    std::unique_ptr<SlipEntryF1> form;
    std::unique_ptr<FormDriver> d;

    // shown: the loaded form is shown, else it is only loaded.
    Program(const QString& gyoumu, const QString& syori, const SlipParts& parts = SlipParts::StandIns(),
            bool shown = true)
    {
        shared.pust_Gyoumu = gyoumu;
        shared.pust_SyoriKbn = syori;
        Outside::SysValues values;
        shared.pus_GetSysValue(values);
        shared.puin_MeiboMode = 3;
        form = std::make_unique<SlipEntryF1>(shared, parts);
        form->Load();
        d = std::make_unique<FormDriver>(form.get(), shown);
        d->settle();
    }
    SlipControlsApi::StandInTotal* kaikei() const
    {
        return form->findChild<SlipControlsApi::StandInTotal*>(QStringLiteral("ocxKaikei"));
    }
    bool keyOn(int key) const { return form->keyBar()->ButtonEnabled(key); }

    // A walk-in customer's sale entered up to the checkout: the slip number
    // (issued when none is typed), the customer, the staff, one goods line
    // and the cash paid. Answers the slip number.
    QString enterSale(const QString& number = {}, qint64 amount = 10000, qint64 paid = 11000)
    {
        d->focus(QStringLiteral("txtInqNo"));
        if (!number.isEmpty())
            d->type(number);
        d->enter();
        const QString no = d->text(QStringLiteral("txtInqNo"));
        if (d->child(QStringLiteral("SlipCustU1"))) {
            // The customer header: name, kana, telephones, sex, age.
            d->type(QStringLiteral("山田"));
            d->enter();
            d->type(QStringLiteral("ヤマダ"));
            d->enter();
            d->type(QStringLiteral("0312345678"));
            d->enter();
            d->enter();
            d->enter();
            d->type(QStringLiteral("40"));
            d->enter();
        } else {
            d->type(QStringLiteral("ヤマダ"));
            d->enter();
            d->type(QStringLiteral("山田"));
            d->enter();
            d->type(QStringLiteral("0312345678"));
            d->enter();
        }
        d->type(QStringLiteral("0000007"));
        d->enter();
        d->enter();
        d->enter();
        // An order asks for its delivery date: today.
        if (d->focusName() == QLatin1String("txtPlanDate")) {
            d->type(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            d->enter();
        }
        d->type(QStringLiteral("G1"));
        d->enter();
        d->type(QString::number(amount));
        d->enter();
        d->enter();
        d->type(QString::number(paid));
        d->enter();
        return no;
    }
};

} // namespace

class tst_SlipEntry : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        SlipControlsApi::StandInTicket::Printed().clear();
        FailingTicket::failures = 0;
    }

    void commandLine_data();
    void commandLine();
    void secondStart();
    void pageRecord();
    void loadLeavesEntryToTheHeader_data();
    void loadLeavesEntryToTheHeader();
    void frameTransferDialog_data();
    void frameTransferDialog();
    void setUp_data();
    void setUp();
    void taxModeFromParameter_data();
    void taxModeFromParameter();
    void clearingTakesNoInput();

    void walkInSale_data() { ShopTest::addEngineRows(); }
    void walkInSale();
    void walkInSaleWithTheCustomerHeader_data() { ShopTest::addEngineRows(); }
    void walkInSaleWithTheCustomerHeader();
    void emptiedKanaRefusedAtRegistration_data();
    void emptiedKanaRefusedAtRegistration();
    void checkoutFailureStopsTheSave_data() { ShopTest::addEngineRows(); }
    void checkoutFailureStopsTheSave();
    void secondPageRefused_data() { ShopTest::addEngineRows(); }
    void secondPageRefused();
    void unreachableServerEachControlReportsItsOwnOpen();
    void interruptedRegistrationSavesNoPageTwice_data() { ShopTest::addEngineRows(); }
    void interruptedRegistrationSavesNoPageTwice();
    void lockGivenUpIsTakenAgain_data();
    void lockGivenUpIsTakenAgain();
    void closingReleasesTheLock_data() { ShopTest::addEngineRows(); }
    void closingReleasesTheLock();
    void startRemovesOnlyThisTerminalsLocks_data() { ShopTest::addEngineRows(); }
    void startRemovesOnlyThisTerminalsLocks();
    void processingKindWithoutWriter_data() { ShopTest::addEngineRows(); }
    void processingKindWithoutWriter();
    void formAsTheClerkMeetsIt_data();
    void formAsTheClerkMeetsIt();
    void backFromAnotherWindow_data();
    void backFromAnotherWindow();
    void boxOverTheFormIsNoActivation_data();
    void boxOverTheFormIsNoActivation();
    void parametersThatCannotBeMade_data();
    void parametersThatCannotBeMade();
};

void tst_SlipEntry::commandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("syori");
    QTest::newRow("new sale") << "010" << "01" << "0";
    QTest::newRow("kind 3") << "013" << "01" << "3";
    QTest::newRow("two characters") << "01" << "01" << "1";
    QTest::newRow("order correction") << "021" << "02" << "1";
    QTest::newRow("empty") << "" << "" << "";
}

void tst_SlipEntry::commandLine()
{
    QFETCH(QString, line);
    QFETCH(QString, gyoumu);
    QFETCH(QString, syori);
    const StartKinds k = ParseCommandLine(line);
    QCOMPARE(k.gyoumu, gyoumu);
    QCOMPARE(k.syori, syori);
}

void tst_SlipEntry::secondStart()
{
    // A new order asked for while a new sale's form is open.
    QCOMPARE(PrevInstanceMessage(QStringLiteral("02"), QStringLiteral("0"), QStringLiteral("お買上・伝票入力")),
             QStringLiteral("お買上 の取引入力画面が開いています。\r\n\r\nお買上 の画面を終了してメニューより "
                            "お承り を選択して下さい。"));
    // A correction open, a new payment asked for.
    QCOMPARE(PrevInstanceMessage(QStringLiteral("04"), QStringLiteral("0"), QStringLiteral("お戻し 訂正・伝票入力")),
             QStringLiteral("伝票訂正・削除 の取引入力画面が開いています。\r\n\r\n伝票訂正・削除 の画面を終了して"
                            "メニューより 入金入力 を選択して下さい。"));
    // The same kind, a business without a name, no form open: no message.
    QVERIFY(PrevInstanceMessage(QStringLiteral("01"), QStringLiteral("0"), QStringLiteral("お買上・伝票入力")).isEmpty());
    QVERIFY(PrevInstanceMessage(QStringLiteral("07"), QStringLiteral("0"), QStringLiteral("お買上・伝票入力")).isEmpty());
    QVERIFY(PrevInstanceMessage(QStringLiteral("02"), QStringLiteral("0"), QString()).isEmpty());
}

void tst_SlipEntry::pageRecord()
{
    SlipEntryH1 shared;
    SlipEntryC1 a(shared), b(shared);
    a.setGyoumu(QStringLiteral("1"));
    QCOMPARE(a.Gyoumu(), QStringLiteral("01"));
    a.setGyoumu(QStringLiteral("23"));
    QCOMPARE(a.Gyoumu(), QStringLiteral("23"));
    a.setSyoriKBN(2);
    QCOMPARE(a.SyoriKBN(), qint16(2));
    // The main number and the end flag belong to the whole slip.
    a.setMain_inqno(QStringLiteral("0002"));
    a.setEndFlg(true);
    QCOMPARE(b.Main_inqno(), QStringLiteral("0002"));
    QVERIFY(b.EndFlg());
    QVERIFY(!b.Saved);
}

void tst_SlipEntry::loadLeavesEntryToTheHeader_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("again");  // shown again after a slip was entered and given up
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":first showing")) << e << false;
        QTest::newRow(qPrintable(e + ":showing again")) << e << true;
    }
}

// The form as it loads, before it is shown: only the sales category and the
// customer header take input; the staff and every control after it wait
// for the header, also when the form comes again after a slip entered up to
// the checkout was given up. Shown, it starts at the slip number.
void tst_SlipEntry::loadLeavesEntryToTheHeader()
{
    QFETCH(QString, engine);
    QFETCH(bool, again);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"), SlipParts::StandIns(), again);
    SlipEntryF1& form = *p.form;
    auto* staff = form.findChild<SlipOutsideCtl::XenotimeU1*>(QStringLiteral("ocxTanto"));
    if (again) {
        p.enterSale();
        QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000007"));
        msgs.QueueAnswer(Platform::vbYes);
        form.close();
        QVERIFY(!form.isVisible());
        form.Load();
    }
    QVERIFY(!form.isVisible());
    QVERIFY(!staff->InputEnabled());
    QVERIFY(!p.d->child(QStringLiteral("txtTanto"))->isEnabled());
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QString());
    QVERIFY(!form.findChild<SlipOutsideCtl::YuksporiteU1*>(QStringLiteral("ocxDate"))->InputEnabled());
    QVERIFY(!p.d->child(QStringLiteral("ocxGoods"))->isEnabled());
    QVERIFY(!p.d->child(QStringLiteral("ocxKaikei"))->isEnabled());
    QVERIFY(p.d->child(QStringLiteral("ocxHanKbn"))->isEnabled());
    QVERIFY(p.d->child(QStringLiteral("ocxCustom"))->isEnabled());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QVERIFY(!p.keyOn(1));
    form.show();
    p.d->settle();
    QVERIFY2(p.d->hasFocus(QStringLiteral("txtInqNo")), qPrintable(p.d->focusName()));
}

// A scanned frame (the scanner ends the code with Enter) brings the focus
// to ＯＫ; the clerk confirms there by Enter, the keypad's Enter or Space,
// or moves on to キャンセル and gives the transfer up by the same keys.
void tst_SlipEntry::frameTransferDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    for (const char* button : {"cmdOk", "cmdCan"}) {
        const QByteArray b(button);
        QTest::newRow(b + ": Space") << QString::fromLatin1(button) << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow(b + ": Enter") << QString::fromLatin1(button) << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow(b + ": keypad Enter") << QString::fromLatin1(button) << int(Qt::Key_Enter)
                                             << int(Qt::KeypadModifier);
    }
}

void tst_SlipEntry::frameTransferDialog()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Shop shop(QStringLiteral("sqlite"));
    Ado::Connection& cn = shop.db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES "
                              "('050', 'フレーム', '1', '0', '5')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES "
                              "('012', 'レンズ', '1', '0', '01')"));
    cn.Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) "
                              "VALUES ('4900000000017', '050', 'メタルフレーム', 8000, 24000, '0')"));
    cn.Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) "
                              "VALUES ('4900000000024', '012', '単焦点', 3000, 9000, '0')"));
    Platform::ScriptedMessageService msgs;
    SlipEntryH1 shared;
    {
        SlipEntryF2 dialog(shared);
        FormDriver d(&dialog);
        d.focus(QStringLiteral("txtGoodsCd"));
        d.type(QStringLiteral("49000000000245"));  // the 14th digit is refused
        QCOMPARE(d.text(QStringLiteral("txtGoodsCd")), QStringLiteral("4900000000024"));
        d.enter();
        QCOMPARE(msgs.Codes(), QStringList{"11042"});
        d.key(Qt::Key_Escape);
        QVERIFY(shared.pust_FrmGoodsCd.isEmpty());
    }
    msgs.Clear();
    SlipEntryF2 dialog(shared);
    FormDriver d(&dialog);
    d.focus(QStringLiteral("txtGoodsCd"));
    d.type(QStringLiteral("49x00000000017"));  // a letter is refused
    d.enter();
    // The Enter of the code only moves the focus: the dialog is still open.
    QVERIFY(d.hasFocus(QStringLiteral("cmdOk")));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    if (button == u"cmdCan") {
        d.tab();
        QVERIFY(d.hasFocus(QStringLiteral("cmdCan")));
    }
    d.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(msgs.Codes(), QStringList{});
    if (button == u"cmdCan") {
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(shared.pust_FrmGoodsCd.isEmpty());
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(shared.pust_FrmGoodsCd, QStringLiteral("4900000000017"));
    QCOMPARE(shared.pust_FrmGoodsNm.trimmed(), QStringLiteral("メタルフレーム"));
    QCOMPARE(shared.pust_FrmItemCd, QStringLiteral("050"));
    QCOMPARE(shared.pucy_FrmKouriPrc, Common::Currency::FromInteger(24000));
    QCOMPARE(shared.pucy_FrmSiirePrc, Common::Currency::FromInteger(8000));
}

void tst_SlipEntry::setUp_data()
{
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("syori");
    QTest::addColumn<int>("smallGoods");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key8");
    QTest::addColumn<QString>("usedAs");   // the business after the set-up
    QTest::addColumn<bool>("goods");       // goods lines shown
    QTest::addColumn<bool>("history");     // payment history shown
    QTest::addColumn<int>("dateKind");     // 0 date control hidden
    QTest::addColumn<bool>("hanKbn");      // sales category takes input
    QTest::newRow("new sale, small goods") << "01" << "0" << 1 << "お買上・伝票入力" << "08 小物" << "01" << true << false << 0 << true;
    QTest::newRow("sale correction") << "01" << "1" << 1 << "お買上 訂正・伝票入力" << "" << "01" << true << false << 0 << true;
    QTest::newRow("order") << "02" << "0" << 0 << "お承り・伝票入力" << "" << "02" << true << false << 1 << true;
    QTest::newRow("order deletion") << "02" << "2" << 0 << "お承り 削除・伝票入力" << "" << "02" << true << false << 1 << false;
    QTest::newRow("delivery of another shop") << "23" << "0" << 0 << "お渡し・伝票入力" << "" << "03" << true << false << 0 << false;
    QTest::newRow("payment of another shop") << "24" << "0" << 0 << "入金・伝票入力" << "" << "04" << false << true << 2 << false;
    QTest::newRow("payment on an order") << "07" << "0" << 0 << "入金・伝票入力" << "" << "04" << false << true << 2 << false;
    QTest::newRow("return correction") << "05" << "1" << 0 << "お戻し 訂正・伝票入力" << "" << "05" << true << false << 0 << true;
    QTest::newRow("new return") << "05" << "0" << 0 << "お戻し・伝票入力" << "" << "05" << true << false << 0 << false;
    QTest::newRow("order cancellation") << "06" << "0" << 0 << "承り取消・伝票入力" << "" << "06" << true << false << 0 << false;
}

void tst_SlipEntry::setUp()
{
    QFETCH(QString, gyoumu);
    QFETCH(QString, syori);
    QFETCH(int, smallGoods);
    QFETCH(QString, caption);
    QFETCH(QString, key8);
    QFETCH(QString, usedAs);
    QFETCH(bool, goods);
    QFETCH(bool, history);
    QFETCH(bool, hanKbn);
    Shop shop(QStringLiteral("sqlite"));
    SlipEntryH1 shared;
    shared.pust_Gyoumu = gyoumu;
    shared.pust_SyoriKbn = syori;
    Outside::SysValues values;
    shared.pus_GetSysValue(values);
    shared.puin_SmallGoods = smallGoods;
    shared.puin_MeiboMode = 3;
    SlipParts parts = SlipParts::StandIns();
    parts.goods = [] { return new KindGoods; };
    parts.inMny = [] { return new KindPay; };
    parts.kaikei = [] { return new KindTotal; };
    GivenKinds().clear();
    SlipEntryF1 form(shared, parts);
    form.Load();
    FormDriver d(&form);

    QCOMPARE(form.windowTitle(), caption);
    // The bar: the program's title first, the slip's business beside it.
    QCOMPARE(form.keyBar()->gyoumu(), QStringLiteral("伝票入力"));
    QCOMPARE(form.keyBar()->SubTitle() + QStringLiteral("・伝票入力"), caption);
    QCOMPARE(form.keyBar()->syori(), form.keyBar()->SubTitle());
    QCOMPARE(shared.pust_Gyoumu, usedAs);
    // The controls are set up with the business the form uses: never 23,
    // 24 or 07, which they do not know.
    QVERIFY(!GivenKinds().isEmpty());
    for (long g : GivenKinds())
        QCOMPARE(g, usedAs.toLong());
    Platform::FuncKeyBar* bar = form.findChild<Platform::FuncKeyBar*>(QStringLiteral("ocxFunc"));
    QCOMPARE(bar, form.keyBar());
    QCOMPARE(form.keyHandlerName(), QStringLiteral("ocxFunc_KeyClick"));
    const QStringList captions{"01 更新", "02 該当無し", "03 行削除", "04 参照", "05 確定", "06 振替", "07 入金"};
    for (int k = 1; k <= 7; ++k) {
        QCOMPARE(bar->ButtonName(k), captions[k - 1]);
        QVERIFY2(!bar->ButtonEnabled(k), qPrintable(QString::number(k)));
    }
    QCOMPARE(bar->ButtonName(8), key8);
    QCOMPARE(bar->ButtonEnabled(8), !bar->ButtonName(8).isEmpty());
    QCOMPARE(bar->ButtonName(9), QStringLiteral("09 クリア"));
    QCOMPARE(bar->ButtonName(10), QStringLiteral("10 前頁"));
    QCOMPARE(bar->ButtonName(11), QStringLiteral("11 次頁"));
    QCOMPARE(bar->ButtonName(12), QStringLiteral("12 中断"));
    QVERIFY(bar->ButtonEnabled(9));
    QVERIFY(bar->ButtonEnabled(12));
    QCOMPARE(d.child(QStringLiteral("ocxGoods"))->isVisible(), goods);
    QCOMPARE(d.child(QStringLiteral("ocxInMnyHist"))->isVisible(), history);
    auto* date = d.child<SlipOutsideCtl::YuksporiteU1>(QStringLiteral("ocxDate"));
    QFETCH(int, dateKind);
    QCOMPARE(date->isVisible(), dateKind != 0);
    if (dateKind)
        QCOMPARE(date->DateKind(), dateKind);
    QCOMPARE(d.child(QStringLiteral("ocxHanKbn"))->isEnabled(), hanKbn);
    // Everything but the header waits for the slip number.
    QVERIFY(!d.child(QStringLiteral("ocxGoods"))->isEnabled());
    QVERIFY(!d.child(QStringLiteral("ocxKaikei"))->isEnabled());
    QVERIFY(d.child(QStringLiteral("ocxCustom"))->isEnabled());
    QVERIFY(form.frameGeometry().width() <= 1024 && form.frameGeometry().height() <= 768);
}

// The tax mode is parameter 3280 as the runtime makes an Integer of text;
// a value that is no number stops the form's set-up with the runtime's box.
void tst_SlipEntry::taxModeFromParameter_data()
{
    QTest::addColumn<QString>("value");  // null: no parameter
    QTest::addColumn<int>("tax");
    QTest::addColumn<QString>("box");
    QTest::newRow("missing") << QString() << 1 << QString();
    QTest::newRow("2") << QStringLiteral("2") << 2 << QString();
    QTest::newRow("2.0") << QStringLiteral("2.0") << 2 << QString();
    QTest::newRow("blanks around") << QStringLiteral(" 2 ") << 2 << QString();
    QTest::newRow("1.5 to even") << QStringLiteral("1.5") << 2 << QString();
    QTest::newRow("not a number") << QStringLiteral("x") << 0 << QStringLiteral("13 : 型が一致しません。");
}

void tst_SlipEntry::taxModeFromParameter()
{
    QFETCH(QString, value);
    QFETCH(int, tax);
    QFETCH(QString, box);
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    if (!value.isNull())
        shop.db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (3280, ") +
                                      Ado::Sql::Text(value) + QLatin1Char(')'));
    if (box.isEmpty()) {
        Program p(QStringLiteral("01"), QStringLiteral("0"));
        QCOMPARE(p.form->puin_Tax, tax);
        QCOMPARE(msgs.Count(), 0);
        return;
    }
    SlipEntryH1 shared;
    shared.pust_Gyoumu = QStringLiteral("01");
    shared.pust_SyoriKbn = QStringLiteral("0");
    SlipEntryF3 start(shared, std::make_unique<SlipControlsApi::StandInRoster>());
    QVERIFY(!start.Form_Load());
    QVERIFY(!start.slipForm()->isVisible());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("SlipEntryF3:Form_Load Event"));
    QCOMPARE(msgs.Last().text, box);
}

// Key 09's clearing sets the controls up again while the form takes no
// input, and gives the form back to the clerk at the end.
void tst_SlipEntry::clearingTakesNoInput()
{
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    SlipParts parts = SlipParts::StandIns();
    parts.goods = [] { return new EnabledGoods; };
    Program p(QStringLiteral("01"), QStringLiteral("0"), parts);
    QVERIFY(p.form->TakesInput());
    FormEnabledAtRequery().clear();
    msgs.QueueAnswer(Platform::vbYes);
    p.d->fkey(9);
    // One press, one question and one clearing.
    QCOMPARE(msgs.Codes(), QStringList{"51023"});
    QCOMPARE(FormEnabledAtRequery(), QList<bool>{false});
    QVERIFY(p.form->TakesInput());
    QCOMPARE(QApplication::focusWidget() && p.form->isAncestorOf(QApplication::focusWidget()), true);
}

void tst_SlipEntry::walkInSale()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    QVERIFY(!p.keyOn(1));
    const QString no = p.enterSale();
    QCOMPARE(no.size(), 13);
    QVERIFY(no.startsWith(kShop));
    QCOMPARE(shop.holder(no).isEmpty(), false);
    QVERIFY(p.keyOn(1));
    QCOMPARE(p.d->text(QStringLiteral("lblMny1")), QStringLiteral("10,000"));
    QCOMPARE(p.d->text(QStringLiteral("lblMny2")), QStringLiteral("1,000"));
    QCOMPARE(p.d->text(QStringLiteral("lblMny5")), QStringLiteral("0"));

    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{});
    Ado::Connection& cn = shop.db->connection();
    const QString where = QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(no);
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), where), 1L);
    auto rs = cn.Query(QStringLiteral("SELECT TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_TANTOU_CD, "
                                      "TH_SHOP_CD FROM RTRANH WHERE ") + where);
    QCOMPARE(rs.Fields(0).Text(), QStringLiteral("01"));
    QCOMPARE(rs.Fields(1).Value().toLongLong(), 10000LL);
    QCOMPARE(rs.Fields(2).Value().toLongLong(), 1000LL);
    QCOMPARE(rs.Fields(3).Value().toLongLong(), 11000LL);
    QCOMPARE(rs.Fields(4).Text(), QStringLiteral("0000007"));
    QCOMPARE(rs.Fields(5).Text(), kShop);
    // The goods line, the tax line and the cash.
    QStringList lines;
    for (auto m = cn.Query(QStringLiteral("SELECT TM_MEISAI_CD, TM_SELL_MNY, TM_TORI_CD2 FROM RTRANM WHERE TM_INQ_NO = ") +
                           Ado::Sql::Text(no) + QStringLiteral(" ORDER BY TM_MEISAI_CD"));
         !m.Eof(); m.MoveNext())
        lines << m.Fields(0).Text() + QLatin1Char('=') + QString::number(m.Fields(1).Value().toLongLong()) +
                     QLatin1Char('/') + m.Fields(2).Text();
    QCOMPARE(lines, (QStringList{"01=10000/00", "61=1000/00", "71=11000/00"}));
    QCOMPARE(shop.count(QStringLiteral("RINQ"), QStringLiteral("IQ_INQ_NO = ") + Ado::Sql::Text(no)), 1L);
    QCOMPARE(shop.holder(no), QString());
    QCOMPARE(SlipControlsApi::StandInTicket::Printed(), (QStringList{"receipt " + no, "voucher " + no}));
    // The form is ready for the next slip; the amounts of this one stay.
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(p.d->text(QStringLiteral("lblMny3")), QStringLiteral("11,000"));
    QVERIFY(!p.keyOn(1));
}

// The same sale with the program's own customer header control.
void tst_SlipEntry::walkInSaleWithTheCustomerHeader()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    SlipParts parts = SlipParts::StandIns();
    parts.custom = ProgramParts().custom;
    Program p(QStringLiteral("01"), QStringLiteral("0"), parts);
    const QString no = p.enterSale();
    QCOMPARE(no.size(), 13);
    QVERIFY2(p.keyOn(1), qPrintable(p.d->focusName()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{});
    auto rs = shop.db->connection().Query(
        QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(no));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toLongLong(), 10000LL);
    QCOMPARE(rs.Fields(1).Value().toLongLong(), 1000LL);
    rs = shop.db->connection().Query(QStringLiteral("SELECT IQ_KANJI_NAME, IQ_KANA_NAME FROM RINQ WHERE IQ_INQ_NO = ") +
                                     Ado::Sql::Text(no));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Text(), QStringLiteral("山田"));
    QCOMPARE(rs.Fields(1).Text(), QStringLiteral("ヤマダ"));
    QCOMPARE(shop.holder(no), QString());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
}

void tst_SlipEntry::emptiedKanaRefusedAtRegistration_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("gyoumu");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" sale"))) << e << QStringLiteral("01");
        QTest::newRow(qPrintable(e + QStringLiteral(" order"))) << e << QStringLiteral("02");
    }
}

// A kana name emptied after the customer header let it pass (the clerk goes
// back and deletes it, and presses key 1 without Enter) is refused by the
// registration itself: nothing is saved and the slip stays on the screen.
void tst_SlipEntry::emptiedKanaRefusedAtRegistration()
{
    QFETCH(QString, engine);
    QFETCH(QString, gyoumu);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    SlipParts parts = SlipParts::StandIns();
    parts.custom = ProgramParts().custom;
    Program p(gyoumu, QStringLiteral("0"), parts);
    const QString no = p.enterSale();
    QCOMPARE(msgs.Codes(), QStringList{});
    QVERIFY2(p.keyOn(1), qPrintable(p.d->focusName()));
    p.d->focus(QStringLiteral("txtKanaNm"));
    p.d->key(Qt::Key_A, Qt::ControlModifier);
    p.d->key(Qt::Key_Delete);
    QCOMPARE(p.d->text(QStringLiteral("txtKanaNm")), QString());
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("20033")});
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 0L);
    QCOMPARE(shop.count(QStringLiteral("RINQ")), 0L);
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    QVERIFY(p.form->findChild<QWidget*>(QStringLiteral("SlipCustU1"))->isAncestorOf(p.d->focused()));
}

void tst_SlipEntry::checkoutFailureStopsTheSave()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = p.enterSale();
    p.kaikei()->failNextCalk();
    p.d->fkey(1);
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 0L);
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    // The next try saves.
    p.d->fkey(1);
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 1L);
}

void tst_SlipEntry::secondPageRefused()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    // The number page 2 is given is taken already: its inquiry row cannot
    // be written.
    const QString taken = QStringLiteral("0129999999999");
    shop.db->connection().Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD) VALUES (") +
                                  Ado::Sql::Text(taken) + QStringLiteral(", '012', '00')"));
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString first = p.enterSale();
    p.d->fkey(11);
    QCOMPARE(p.form->pageCount(), 1);
    QCOMPARE(p.form->pageNo(), 2L);
    QCOMPARE(p.enterSale(taken, 5000, 5500), taken);
    // The checkout shows the sums of both pages.
    QCOMPARE(p.d->text(QStringLiteral("lblMny3")), QStringLiteral("16,500"));
    p.d->fkey(1);

    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 1L);
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(first)), 1L);
    // The save's own message (the row it could not write), then which
    // pages were not saved.
    QCOMPARE(msgs.Codes(), (QStringList{"11015", "50051"}));
    QCOMPARE(msgs.Last().text, QStringLiteral("次のページは登録されていません。\nページ 2"));
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(p.form->pageNo(), 1L);
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(p.d->text(QStringLiteral("lblMny%1").arg(n)), QStringLiteral("0"));
    QCOMPARE(shop.holder(first), QString());
    QCOMPARE(shop.holder(taken), QString());
    QCOMPARE(SlipControlsApi::StandInTicket::Printed(), (QStringList{"receipt " + first, "voucher " + first}));
}

void tst_SlipEntry::interruptedRegistrationSavesNoPageTwice()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    SlipParts parts = SlipParts::StandIns();
    parts.ticket = [] { return std::make_unique<FailingTicket>(); };
    Program p(QStringLiteral("01"), QStringLiteral("0"), parts);
    const QString first = p.enterSale();
    p.d->fkey(11);
    const QString second = p.enterSale({}, 5000, 5500);
    FailingTicket::failures = 1;
    p.d->fkey(1);
    // Page 1 saved, its voucher failed: the error box, the pages kept.
    QCOMPARE(msgs.Count(), 1);
    QVERIFY2(msgs.Last().text.startsWith(QStringLiteral("Error #482\nプリンタエラー\n       (Source: TailorTicketC1)")),
             qPrintable(msgs.Last().text));
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 1L);
    QCOMPARE(p.form->pageCount(), 2);
    QVERIFY(p.form->page(1).Saved);
    QVERIFY(!p.form->page(2).Saved);
    QCOMPARE(shop.holder(first), QString());

    // Again: only page 2 is saved.
    p.d->fkey(1);
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 2L);
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(first)), 1L);
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(second)), 1L);
    QCOMPARE(shop.count(QStringLiteral("RINQ")), 2L);
    QCOMPARE(p.form->pageCount(), 0);
    QCOMPARE(shop.holder(first), QString());
    QCOMPARE(shop.holder(second), QString());
    QCOMPARE(SlipControlsApi::StandInTicket::Printed(), QStringList{"voucher " + second});
}

void tst_SlipEntry::lockGivenUpIsTakenAgain_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("question");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":key 9")) << e << 9 << "51023";
        QTest::newRow(qPrintable(e + ":key 12")) << e << 12 << "22002";
    }
}

void tst_SlipEntry::lockGivenUpIsTakenAgain()
{
    QFETCH(QString, engine);
    QFETCH(int, key);
    QFETCH(QString, question);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = p.enterSale();
    QVERIFY(!shop.holder(no).isEmpty());

    // The key gives the lock up before it asks; No keeps the slip.
    msgs.QueueAnswer(Platform::vbNo);
    p.d->fkey(key);
    QCOMPARE(msgs.Codes(), QStringList{question});
    QVERIFY(p.form->isVisible());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), no);
    QCOMPARE(shop.holder(no), QString());

    // Meanwhile another terminal takes the slip up: key 1 refuses.
    Outside::RecordLock other(shop.db->connectionString(), otherTerminal());
    QCOMPARE(other.LockRecord(QStringLiteral("DENPYO"), no), qint16(0));
    msgs.Clear();
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"50052"});
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 0L);
    QCOMPARE(shop.count(QStringLiteral("RINQ")), 0L);
    QCOMPARE(p.form->pageCount(), 0);
    QVERIFY(shop.holder(no).startsWith(QStringLiteral("T99")));

    // Once it lets go, the slip is saved and no lock is left.
    QCOMPARE(other.UnlockRecord(QStringLiteral("DENPYO"), no), qint16(0));
    msgs.Clear();
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{});
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(no)), 1L);
    QCOMPARE(shop.holder(no), QString());
}

void tst_SlipEntry::closingReleasesTheLock()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    QSignalSpy unload(p.form.get(), &SlipEntryF1::Unload);
    const QString first = p.enterSale();
    p.d->fkey(11);
    const QString second = p.enterSale({}, 5000, 5500);
    QVERIFY(!shop.holder(first).isEmpty());
    QVERIFY(!shop.holder(second).isEmpty());
    // No keeps the form and the slip.
    msgs.QueueAnswer(Platform::vbNo);
    p.form->close();
    QCOMPARE(msgs.Codes(), QStringList{"22002"});
    QVERIFY(p.form->isVisible());
    QVERIFY(!shop.holder(second).isEmpty());
    QCOMPARE(unload.count(), 0);
    // Yes gives up every page of the slip.
    msgs.QueueAnswer(Platform::vbYes);
    p.form->close();
    QVERIFY(!p.form->isVisible());
    QCOMPARE(unload.count(), 1);
    QCOMPARE(shop.holder(first), QString());
    QCOMPARE(shop.holder(second), QString());
    QCOMPARE(shop.count(QStringLiteral("RTRANH")), 0L);
    // The form's end is told again as the object goes, to the listeners
    // still there only.
    int heardByGone = 0;
    {
        QObject gone;
        QObject::connect(p.form.get(), &SlipEntryF1::Unload, &gone, [&heardByGone] { ++heardByGone; });
    }
    p.d.reset();
    p.form.reset();
    QCOMPARE(unload.count(), 2);
    QCOMPARE(heardByGone, 0);
}

void tst_SlipEntry::startRemovesOnlyThisTerminalsLocks()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Outside::RecordLock other(shop.db->connectionString(), otherTerminal());
    QCOMPARE(other.LockRecord(QStringLiteral("DENPYO"), QStringLiteral("0120000000001")), qint16(0));
    {
        Outside::RecordLock mine(shop.db->connectionString());
        QCOMPARE(mine.LockRecord(QStringLiteral("DENPYO"), QStringLiteral("0120000000002")), qint16(0));
    }
    SlipEntryH1 shared;
    shared.pust_Gyoumu = QStringLiteral("01");
    shared.pust_SyoriKbn = QStringLiteral("0");
    SlipEntryF3 start(shared, std::make_unique<SlipControlsApi::StandInRoster>());
    QVERIFY(start.Form_Load());
    QCOMPARE(shared.puin_MeiboMode, 3);
    QVERIFY(start.slipForm()->isVisible());
    // The start form stands too, at the top left, and its OK closes it alone.
    QVERIFY(start.isVisible());
    QCOMPARE(start.pos(), QPoint(0, 0));
    QCOMPARE(start.slipForm()->windowTitle(), QStringLiteral("お買上・伝票入力"));
    QCOMPARE(shop.holder(QStringLiteral("0120000000002")), QString());
    QVERIFY(shop.holder(QStringLiteral("0120000000001")).startsWith(QStringLiteral("T99")));
    // The clerk on the start form's OK presses Enter.
    FormDriver sd(&start);
    sd.focus(QStringLiteral("Command1"));
    sd.enter();
    QVERIFY(!start.isVisible());
    QVERIFY(start.slipForm()->isVisible());
}

void tst_SlipEntry::processingKindWithoutWriter()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    const StartKinds k = ParseCommandLine(QStringLiteral("013"));
    Program p(k.gyoumu, k.syori);
    QCOMPARE(p.form->windowTitle(), QStringLiteral("お買上・伝票入力"));
    QVERIFY(!p.d->child(QStringLiteral("ocxCustom"))->isEnabled());
    // Nor does the staff take a code: nothing of the slip takes input.
    QVERIFY(!p.d->child(QStringLiteral("txtTanto"))->isEnabled());
    p.d->focus(QStringLiteral("txtInqNo"));
    p.d->enter();
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QVERIFY(!p.keyOn(1));
    p.d->fkey(1);
    for (const char* t : {"RTRANH", "RTRANM", "RINQ", "GSAIBAN"})
        QCOMPARE(shop.count(QLatin1String(t)), 0L);
    QCOMPARE(msgs.Codes(), QStringList{});
}

// The slip program as a new clerk meets it, one row per finding: the start
// works under the hourglass from the forms' making to the slip form's locks
// removed; the slip form's load works under the hourglass until the form is
// shown; the frame transfer dialog of key 06 opens centred over the form.
void tst_SlipEntry::formAsTheClerkMeetsIt_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("finding");
    for (const QString& e : ShopTest::engines())
        for (const char* finding : {"start under the hourglass", "load under the hourglass", "frame dialog over the form"})
            QTest::newRow(qPrintable(e + ":" + finding)) << e << QString::fromUtf8(finding);
}

void tst_SlipEntry::formAsTheClerkMeetsIt()
{
    QFETCH(QString, engine);
    QFETCH(QString, finding);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    SetUpUnderHourglass().clear();
    SlipParts parts = SlipParts::StandIns();
    parts.goods = [] { return new PointerGoods; };
    if (finding == u"start under the hourglass") {
        SlipEntryH1 shared;
        shared.pust_Gyoumu = QStringLiteral("01");
        shared.pust_SyoriKbn = QStringLiteral("0");
        SlipEntryF3 start(shared, std::make_unique<PointerRoster>(), parts);
        QVERIFY(start.Form_Load());
        QVERIFY(start.slipForm()->isVisible());
        // The roster called, then the form set up: both under it.
        QCOMPARE(SetUpUnderHourglass(), (QList<bool>{true, true}));
    } else if (finding == u"load under the hourglass") {
        Program p(QStringLiteral("01"), QStringLiteral("0"), parts);
        QVERIFY(p.form->isVisible());
        QCOMPARE(SetUpUnderHourglass(), QList<bool>{true});
        // Closed and shown again for the next customer: the same.
        p.form->close();
        SetUpUnderHourglass().clear();
        p.form->Load();
        QVERIFY(ShopTest::HourglassShown());
        p.form->show();
        QCOMPARE(SetUpUnderHourglass(), QList<bool>{true});
    } else {
        // Under the window fit of the programs, which must leave the dialog
        // its own place over the form.
        static bool fitting = false;
        if (!fitting) {
            Platform::InstallWindowFit(qApp);
            fitting = true;
        }
        Program p(QStringLiteral("03"), QStringLiteral("0"), parts);
        p.form->move(40, 30);
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        const QPoint centre = p.form->frameGeometry().center();
        QPoint shown;
        QString dialog;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            dialog = box->objectName();
            shown = box->frameGeometry().center();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        p.form->keyBar()->setButtonEnabled(6, true);
        p.d->fkey(6);
        QCOMPARE(dialog, QStringLiteral("SlipEntryF2"));
        QVERIFY2((shown - centre).manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                                         .arg(shown.x()).arg(shown.y())
                                                                         .arg(centre.x()).arg(centre.y())));
    }
    QVERIFY(!ShopTest::HourglassShown());
    QCOMPARE(msgs.Codes(), QStringList{});
}

// The form comes back from another window of the program (the roster, the
// start window): the customer header is given the business the form works
// in now, and a slip not yet begun starts again at the header, not on the
// sales category the clerk left it on; a slip under way keeps its field.
void tst_SlipEntry::backFromAnotherWindow_data()
{
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("syori");
    QTest::addColumn<bool>("underWay");
    QTest::addColumn<QString>("gyoumuMeanwhile");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("new sale") << "01" << "0" << false << "01" << "ocxCustom";
    QTest::newRow("sale correction") << "01" << "1" << false << "01" << "ocxCustom";
    QTest::newRow("order correction") << "02" << "1" << false << "02" << "ocxCustom";
    QTest::newRow("return correction") << "05" << "1" << false << "05" << "ocxCustom";
    QTest::newRow("new sale under way") << "01" << "0" << true << "01" << "ocxHanKbn";
    // Set up as 04; the payment loaded is one of another shop.
    QTest::newRow("payment, another shop's loaded") << "24" << "0" << false << "24" << "ocxCustom";
}

// The business codes the customer header was given; a header that fails
// to take the code as often as asked.
struct BusinessHeader : SlipControlsApi::StandInCustHeader {
    static inline QStringList given;
    static inline int failures = 0;
    void setBusinesCd(const QString& gyoumu) override
    {
        if (failures > 0) {
            --failures;
            throw Platform::ComError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"),
                                     QStringLiteral("SlipCustU1"));
        }
        given << gyoumu;
    }
};

void tst_SlipEntry::backFromAnotherWindow()
{
    QFETCH(QString, gyoumu);
    QFETCH(QString, syori);
    QFETCH(bool, underWay);
    QFETCH(QString, gyoumuMeanwhile);
    QFETCH(QString, focusAfter);
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    SlipParts parts = SlipParts::StandIns();
    parts.custom = [] { return new BusinessHeader; };
    BusinessHeader::failures = 0;
    BusinessHeader::given.clear();
    Program p(gyoumu, syori, parts);
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    p.d->settle();
    QVERIFY(!BusinessHeader::given.isEmpty());
    QCOMPARE(BusinessHeader::given.last(), p.shared.pust_Gyoumu);
    if (underWay)
        p.d->child<SlipControlsApi::SlipCustHeader>(QStringLiteral("ocxCustom"))->setInq_no(QStringLiteral("0120000000041"));
    if (p.d->child(QStringLiteral("ocxHanKbn"))->isEnabled())
        p.d->focus(QStringLiteral("ocxHanKbn"));
    p.shared.pust_Gyoumu = gyoumuMeanwhile;
    BusinessHeader::given.clear();

    QWidget other;
    other.setWindowTitle(QStringLiteral("伝票入力制御"));
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(BusinessHeader::given, QStringList{});
    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    p.d->settle();
    QCOMPARE(BusinessHeader::given, QStringList{gyoumuMeanwhile});
    QVERIFY2(p.d->hasFocus(focusAfter), qPrintable(p.d->focusName()));
    QCOMPARE(msgs.Count(), 0);
}

// A box over the form (a message, or the error box of the activation
// itself) belongs to the step that shows it: when it closes the form goes on
// where it stood, without taking the activation again; so an activation
// that fails shows its box once.
void tst_SlipEntry::boxOverTheFormIsNoActivation_data()
{
    QTest::addColumn<bool>("activationFails");
    QTest::addColumn<QString>("focusAfterBox");
    QTest::newRow("message box") << false << "ocxHanKbn";
    // The activation has taken the focus to the header before it failed.
    QTest::newRow("activation that fails") << true << "ocxCustom";
}

void tst_SlipEntry::boxOverTheFormIsNoActivation()
{
    QFETCH(bool, activationFails);
    QFETCH(QString, focusAfterBox);
    Shop shop(QStringLiteral("sqlite"));
    Platform::QtMessageService dialogs;
    Platform::ScopedMessageService boxes(&dialogs);
    SlipParts parts = SlipParts::StandIns();
    parts.custom = [] { return new BusinessHeader; };
    BusinessHeader::failures = 0;
    Program p(QStringLiteral("01"), QStringLiteral("0"), parts);
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    p.d->settle();
    p.d->focus(QStringLiteral("ocxHanKbn"));
    BusinessHeader::given.clear();

    // Each box is answered as it comes up.
    QStringList shown;
    QPointer<QWidget> answered;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == answered || !box->isVisible())
            return;
        answered = box;
        shown << box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();
    QWidget other;
    other.resize(300, 200);
    if (activationFails) {
        BusinessHeader::failures = 1;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        p.form->activateWindow();
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown, QStringList{QStringLiteral("SlipEntryF1:Form_Activate Event")});
    } else {
        Platform::MsgBox(QStringLiteral("確認してください。"), Platform::vbOKOnly, QStringLiteral("伝票入力"));
        QCOMPARE(shown, QStringList{QStringLiteral("伝票入力")});
    }
    // The box is gone and the form is the active window again.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    p.d->settle();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(BusinessHeader::given, QStringList{});
    QVERIFY2(p.d->hasFocus(focusAfterBox), qPrintable(p.d->focusName()));
    if (activationFails)
        p.d->focus(QStringLiteral("ocxHanKbn"));

    // Another window and back is an activation again.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    p.d->settle();
    answer.stop();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(BusinessHeader::given, QStringList{QStringLiteral("01")});
    QVERIFY(p.d->hasFocus(QStringLiteral("ocxCustom")));
}

// The system parameters are created by their name wherever the form asks
// them. One that cannot be made is reported in the box of the step that
// asked, under the creation's name, and that step ends: the start opens no
// form, key 09 clears nothing further, and the registration stops before
// the save (the balance warning) or after it (the voucher print), the page
// saved then kept as saved. Parameters that are made and cannot be read
// end the same steps in the same boxes, with the error of the reading.
void tst_SlipEntry::parametersThatCannotBeMade_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<int>("madeFirst");
    QTest::addColumn<bool>("unreadable");
    for (const bool unreadable : {false, true}) {
        const char* how = unreadable ? " (unreadable)" : "";
        QTest::addRow("tax mode at the start%s", how) << "start" << 0 << unreadable;
        QTest::addRow("tax mode as key 09 clears%s", how) << "key 9" << 0 << unreadable;
        QTest::addRow("balance warning at registration%s", how) << "key 1" << 0 << unreadable;
        // The warning's parameter, the save's stock link and its export
        // switch are read.
        QTest::addRow("voucher print after the save%s", how) << "key 1" << 3 << unreadable;
    }
}

void tst_SlipEntry::parametersThatCannotBeMade()
{
    QFETCH(QString, when);
    QFETCH(int, madeFirst);
    QFETCH(bool, unreadable);
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    const QString failure = QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。");
    const Platform::ComError lost = ShopTest::LostParameterTable();
    int made = 0;
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> cannotBeMade;
    auto failFromNow = [&] {
        cannotBeMade.emplace(QStringLiteral("SysCommon.SysCommonC2"), [&]() -> std::shared_ptr<SysCommon::SysCommonC2> {
            if (made++ < madeFirst)
                return std::make_shared<SysCommon::SysCommonC2>();
            if (unreadable)
                return std::make_shared<ShopTest::UnreadableParameters>();
            throw Platform::ComError(429, failure);
        });
    };
    const QString named = QStringLiteral("SysCommon.SysCommonC2\r\n") + failure;
    const QString number = unreadable ? QString::number(lost.Number()) : QStringLiteral("429");
    const QString cause = unreadable ? lost.Description() : named;
    const QString source = unreadable ? lost.Source() : QStringLiteral("CreateObject Function");

    if (when == QLatin1String("start")) {
        failFromNow();
        SlipEntryH1 shared;
        shared.pust_Gyoumu = QStringLiteral("01");
        shared.pust_SyoriKbn = QStringLiteral("0");
        SlipEntryF3 start(shared, std::make_unique<SlipControlsApi::StandInRoster>());
        QVERIFY(!start.Form_Load());
        QVERIFY(!start.slipForm()->isVisible());
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("SlipEntryF3:Form_Load Event"));
        QCOMPARE(msgs.Last().text, number + QStringLiteral(" : ") + cause);
        QVERIFY(!ShopTest::HourglassShown());
        return;
    }
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    if (when == QLatin1String("key 9")) {
        failFromNow();
        msgs.QueueAnswer(Platform::vbYes);
        p.d->fkey(9);
        QCOMPARE(msgs.Codes(), QStringList{"51023"});
        QCOMPARE(msgs.Last().title, QStringLiteral("SlipEntryF1:ocxFunc_KeyClick Event"));
        QCOMPARE(msgs.Last().text, number + QStringLiteral(" : ") + cause);
        QVERIFY(p.form->TakesInput());
        return;
    }
    const QString no = p.enterSale();
    failFromNow();
    p.d->fkey(1);
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("お買上・伝票入力"));
    QCOMPARE(msgs.Last().text,
             QStringLiteral("Error #") + number + QLatin1Char('\n') + cause + QStringLiteral("\n       (Source: ") +
                 source + QLatin1Char(')'));
    QCOMPARE(SlipControlsApi::StandInTicket::Printed(), QStringList{});
    const bool saved = madeFirst > 0;
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(no)), saved ? 1L : 0L);
    // The page is kept only once the checks have passed.
    QCOMPARE(p.form->pageCount(), saved ? 1 : 0);
    if (saved)
        QVERIFY(p.form->page(1).Saved);
    // The parameters can be made again: a registration goes through, and a
    // page saved before is not saved twice.
    cannotBeMade.reset();
    p.d->fkey(1);
    QCOMPARE(shop.count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(no)), 1L);
    QCOMPARE(p.form->pageCount(), 0);
}

QTEST_MAIN(tst_SlipEntry)
#include "tst_slipentry.moc"

// The slip form on a server that cannot be reached: its controls' opens,
// started together, still fail one by one, each control showing its own
// failure at its own step, in the order the controls are created (the
// customer header, then the goods lines and the payment lines), until the
// first open that raises ends the form's creation, as when each control
// opened alone.
void tst_SlipEntry::unreachableServerEachControlReportsItsOwnOpen()
{
    const QString bad = QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=none connect_timeout=2");
    ShopTest::TestSettings settings(bad, bad, QStringLiteral("1"), QStringLiteral("000001"), QStringLiteral("012"));
    Platform::ScriptedMessageService msgs;
    SlipEntryApp::SlipEntryH1 shared;
    shared.pust_Gyoumu = QStringLiteral("01");
    shared.pust_SyoriKbn = QStringLiteral("0");
    shared.puin_MeiboMode = 3;
    QString raised;
    try {
        SlipEntryApp::SlipEntryF1 form(shared, SlipEntryApp::ProgramParts());
    } catch (const Platform::ComError& e) {
        raised = e.Source() + QLatin1Char(' ') + QString::number(e.Number());
    }
    QStringList shown;
    for (const Platform::MessageRequest& m : msgs.Shown()) {
        shown << m.kind + QLatin1Char(' ') + m.code + QLatin1Char(' ') + m.source;
        QVERIFY2(m.text.contains(QStringLiteral("データベースに接続できません")), qPrintable(m.text));
    }
    QCOMPARE(shown, QStringList({QStringLiteral("msgbox 11004 SlipCust.prs_DBconnect"), QStringLiteral("msgbox 11004 "),
                                 QStringLiteral("msgbox 11004 ")}));
    QCOMPARE(raised, QStringLiteral("Ado -2147467259"));
}
