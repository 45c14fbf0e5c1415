// The customer and the staff a slip is saved with, typed into the slip
// program with its own controls on the demo shop: a roster customer kept
// over a page change and in a correction, a sale to a visitor by the
// reception number (the reception brought up to date by the save), and
// staff codes typed short, saved and printed as the person shown.

#include "SlipProgramDriver.h"

#include "SlipCustU1.h"

#include "Ado.h"
#include "Clock.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "PrintCapture.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace SlipEntryApp;
using namespace SlipProgramTest;

namespace {

const QString kContacts = QStringLiteral("3000000000016");  // 2,800 an eye

// The demo customer 田中　一郎 chosen in the roster.
void rosterCustomer(SlipEntryH1& h)
{
    h.puin_MeiboMode = 0;
    h.pust_CustomMei = QStringLiteral("田中　一郎");
    h.pust_KanaMei = QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ");
    h.pust_Sex = QStringLiteral("1");
    h.pust_HomeTel = QStringLiteral("03-3350-1234");
    h.pust_Age = QStringLiteral("68");
    h.pudb_UniqKey = 900001;
}

// The shop's roster, called up with key 04 from the customer's name: the
// clerk picks the demo customer 田中　一郎.
class RosterPick : public SlipCustCtl::SlipRosterCall {
public:
    void setBusinesCd(const QString&) override {}
    qint32 Main_Meibo2() override
    {
        QTimer::singleShot(0, this, [this] { emit MainMeiboEnd(0); });
        return 0;
    }
    QString CUSTOM_MEI() const override { return QStringLiteral("田中　一郎"); }
    QString KANA_MEI() const override { return QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"); }
    QString HOME_TEL() const override { return QStringLiteral("03-3350-1234"); }
    QString CONNECT_TEL() const override { return QStringLiteral("090-3350-1001"); }
    QString SEX() const override { return QStringLiteral("1"); }
    qint16 AGE() const override { return 68; }
    double UniqKey() const override { return 900001; }
    QString CUSTOMER_NO() const override { return QStringLiteral("000000900001"); }
};

struct Counter : Program {
    using Program::Program;
    void backHere()
    {
        QApplication::setActiveWindow(form.get());
        d->settle();
    }
    // A pair of contact lenses on the goods line that has the focus.
    void contacts()
    {
        field(kContacts);
        backHere();
    }
    // Enter through the payment lines and the free items into the
    // checkout, past the deposit.
    void toCheckout()
    {
        for (int i = 0; i < 12 && at() != QLatin1String("txt_Money"); ++i)
            field({});
        QCOMPARE(at(), QStringLiteral("txt_Money"));
        field({});
    }
    // Goods confirmed and paid in cash (nothing paid without an amount).
    void payCash(const QString& amount)
    {
        QVERIFY2(keyOn(5), qPrintable(at()));
        d->fkey(5);
        if (!amount.isEmpty()) {
            QVERIFY2(chooseMoney(QStringLiteral("現金")), qPrintable(at()));
            field(amount);
        }
    }
    // Paid in cash, on to the checkout and the key pressed there: 01
    // registers, 11 keeps the page and opens the next.
    void payCashAnd(const QString& amount, int key)
    {
        payCash(amount);
        toCheckout();
        QVERIFY2(keyOn(key), qPrintable(at()));
        d->fkey(key);
    }
    void payCashAndSave(const QString& amount) { payCashAnd(amount, 1); }
};

} // namespace

class tst_SlipCustomer : public QObject {
    Q_OBJECT
private slots:
    void rosterCustomerKeptOverPages_data();
    void rosterCustomerKeptOverPages();
    void correctionKeepsTheCustomer_data() { ShopTest::addEngineRows(); }
    void correctionKeepsTheCustomer();
    void saleByReceptionNumber_data() { ShopTest::addEngineRows(); }
    void saleByReceptionNumber();
    void fixedCustomerLeavesTheHeaderClosed_data();
    void fixedCustomerLeavesTheHeaderClosed();
    void staffTypedShort_data() { ShopTest::addEngineRows(); }
    void staffTypedShort();
    void pastedTextIsSavedAsTyped_data() { ShopTest::addEngineRows(); }
    void pastedTextIsSavedAsTyped();
    void listsTakeOnlyWhatTheirKeysTake_data();
    void listsTakeOnlyWhatTheirKeysTake();
    void headerFieldsShowTheirLongestText_data();
    void headerFieldsShowTheirLongestText();
};

void tst_SlipCustomer::rosterCustomerKeptOverPages_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("rosterAgain");
    QTest::addColumn<QString>("secondKey");
    // How the clerk leaves page 1's name on coming back: a click into the
    // checkout, Enter through the name as it stands, or an edited name.
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("firstKey");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":same customer")) << e << true << "900001" << "click" << "900001";
        QTest::newRow(qPrintable(e + ":walk-in")) << e << false << "" << "click" << "900001";
        QTest::newRow(qPrintable(e + ":enter through the name")) << e << true << "900001" << "enter" << "900001";
        QTest::newRow(qPrintable(e + ":name edited")) << e << true << "900001" << "edit" << "";
    }
}

// Page 1 for a customer picked in the roster from the slip, page 2 for the
// same customer or a walk-in, back to page 1 and registered there: each
// page is saved with its own customer's key, unless the clerk changed the
// name on coming back.
void tst_SlipCustomer::rosterCustomerKeptOverPages()
{
    QFETCH(QString, engine);
    QFETCH(bool, rosterAgain);
    QFETCH(QString, secondKey);
    QFETCH(QString, back);
    QFETCH(QString, firstKey);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"));
    p.form->findChild<SlipCustCtl::SlipCustU1*>()->setRosterMaker([] { return std::make_unique<RosterPick>(); });
    QStringList numbers;
    for (int page = 1; page <= 2; ++page) {
        QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
        p.field({});
        numbers << p.d->text(QStringLiteral("txtInqNo"));
        QCOMPARE(p.at(), QStringLiteral("txtKanjiNm"));
        if (page == 1 || rosterAgain) {
            QVERIFY(p.keyOn(4));
            p.d->fkey(4);
            p.d->settle();
            QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("田中　一郎"));
        } else {
            p.field({});  // a walk-in: the default name
        }
        QCOMPARE(p.at(), QStringLiteral("txtTanto"));
        for (const char* t : {"1", "", ""})
            p.field(QString::fromLatin1(t));
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        p.contacts();
        QVERIFY(p.keyOn(5));
        p.d->fkey(5);
        QVERIFY(p.chooseMoney(QStringLiteral("現金")));
        p.field(QStringLiteral("6160"));
        p.toCheckout();
        QVERIFY2(p.keyOn(page == 1 ? 11 : 10), qPrintable(p.at()));
        p.d->fkey(page == 1 ? 11 : 10);
        QCOMPARE(p.form->pageNo(), page == 1 ? 2L : 1L);
    }
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), numbers[0]);
    // Back on page 1 with the customer's name: the clerk leaves it as the
    // row says, clicks into the checkout's deposit and registers.
    QCOMPARE(p.at(), QStringLiteral("txtKanjiNm"));
    if (back == QLatin1String("edit")) {
        p.d->key(Qt::Key_End);
        p.d->type(QStringLiteral("郎"));
    }
    if (back != QLatin1String("click")) {
        // Enter through the customer fields on to the staff.
        for (int i = 0; i < 8 && p.at() != QLatin1String("txtTanto"); ++i)
            p.field({});
        QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    }
    QTest::mouseClick(p.d->child(QStringLiteral("txt_Money")), Qt::LeftButton);
    p.d->settle();
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(shop.rows(QStringLiteral("SELECT IQ_INQ_NO, IQ_CUBS_UNIQE_KEY FROM RINQ ORDER BY IQ_INQ_NO")),
             (QStringList{numbers[0] + "|" + firstKey, numbers[1] + "|" + secondKey}));
}

// A sale to the roster customer, then its correction with the goods opened
// and the payment taken again: the corrected slip (saved, its voucher
// printed) keeps the customer.
void tst_SlipCustomer::correctionKeepsTheCustomer()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    QString no;
    {
        Counter p(QStringLiteral("01"), QStringLiteral("0"), rosterCustomer);
        QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
        p.field({});
        no = p.d->text(QStringLiteral("txtInqNo"));
        for (const char* t : {"1", "", ""})
            p.field(QString::fromLatin1(t));
        p.contacts();
        p.payCashAndSave(QStringLiteral("6160"));
    }
    QCOMPARE(msgs.Count(), 0);
    const QString key = QStringLiteral("SELECT IQ_CUBS_UNIQE_KEY FROM RINQ WHERE IQ_INQ_NO = ") + Ado::Sql::Text(no);
    QCOMPARE(shop.rows(key), QStringList{"900001"});
    {
        ShopTest::PrintCapture printed;
        Counter fix(QStringLiteral("01"), QStringLiteral("1"));
        QCOMPARE(fix.at(), QStringLiteral("txtInqNo"));
        fix.field(no);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(fix.at(), QStringLiteral("cmbSyubetu"));
        // "05 商品編集" opens the loaded goods; "05 確定" closes them again.
        fix.d->fkey(5);
        fix.payCashAndSave(QStringLiteral("6160"));
        // The receipt of the cash taken, then the purchase slip.
        QCOMPARE(printed.jobs.size(), 2);
    }
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(no)),
             QStringList{"1"});
    QCOMPARE(shop.rows(key), QStringList{"900001"});
}

// With receptions on (SV_RECEPT_KBN 1) the reception number brings the
// visitor and the reception's staff into the slip; the save copies the
// slip's customer back into the reception. A number no reception holds is
// refused.
void tst_SlipCustomer::saleByReceptionNumber()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    shop.cn().Execute(QStringLiteral(
        "INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, "
        "RC_BIRTHDAY, RC_TEL, RC_TEL_4, RC_CONNECT_TEL, RC_RECEPT_CLARK, RC_TRANSE_FLG) VALUES ('1000000000007', '012', "
        "2, 1, 'ﾐﾅﾐ ﾊﾙｺ', '南　春子', 2, '1980/05/05', '03-1111-2222', '2222', '090-1111-2222', '0000004', 0)"));
    const auto receptions = [] (SlipEntryH1& h) { h.pust_Recept = QStringLiteral("1"); };
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"), receptions);
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field(QStringLiteral("1000000000099"));
    QCOMPARE(msgs.Codes(), QStringList{"50004"});
    QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
    p.d->key(Qt::Key_A, Qt::ControlModifier);
    p.field(QStringLiteral("1000000000007"));
    QCOMPARE(msgs.Codes(), QStringList{"50004"});
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾐﾅﾐ ﾊﾙｺ"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("南　春子"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000004"));
    QCOMPARE(p.d->text(QStringLiteral("lblTantoNm")), QStringLiteral("佐藤 花子"));
    for (int i = 0; i < 3; ++i)
        p.field({});
    p.contacts();
    p.payCashAndSave(QStringLiteral("6160"));
    QCOMPARE(msgs.Codes(), QStringList{"50004"});
    const QString age = QString::number(Common::Age(QDate(1980, 5, 5)));
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TANTOU_CD FROM RTRANH WHERE TH_INQ_NO = '1000000000007'")),
             QStringList{"0000004"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT IQ_KANA_NAME, IQ_HOME_TELNO FROM RINQ WHERE IQ_INQ_NO = '1000000000007'")),
             QStringList{"ﾐﾅﾐ ﾊﾙｺ|03-1111-2222"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT RC_KNAME, RC_AGE, RC_TEL, RC_CONNECT_TEL, RC_CM_UNIQUE FROM URECEPT")),
             QStringList{"ﾐﾅﾐ ﾊﾙｺ|" + age + "|03-1111-2222|090-1111-2222|"});
}

void tst_SlipCustomer::fixedCustomerLeavesTheHeaderClosed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("customer");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":reception")) << e << "reception";
        QTest::newRow(qPrintable(e + ":correction of a register customer")) << e << "correction";
    }
}

// Page 2 of a slip takes a customer that the header then holds fixed: the
// visitor of a reception in a new sale, or the register customer of a
// slip corrected. The header closes: Enter in the sales category goes on
// to the staff, past it. Key 12 gives page 2 up and shows page 1 again,
// whose customer fields open with the focus in the name.
void tst_SlipCustomer::fixedCustomerLeavesTheHeaderClosed()
{
    QFETCH(QString, engine);
    QFETCH(QString, customer);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    const bool reception = customer == QLatin1String("reception");
    QString walkIn, registered;
    if (reception) {
        shop.cn().Execute(QStringLiteral(
            "INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, "
            "RC_BIRTHDAY, RC_TEL, RC_TEL_4, RC_CONNECT_TEL, RC_RECEPT_CLARK, RC_TRANSE_FLG) VALUES ('1000000000007', "
            "'012', 2, 1, 'ﾐﾅﾐ ﾊﾙｺ', '南　春子', 2, '1980/05/05', '03-1111-2222', '2222', '090-1111-2222', "
            "'0000004', 0)"));
    } else {
        // The two slips to correct: a walk-in's, and the register customer's.
        for (bool roster : {false, true}) {
            Counter sale(QStringLiteral("01"), QStringLiteral("0"),
                         roster ? rosterCustomer : std::function<void(SlipEntryH1&)>());
            sale.d->focus(QStringLiteral("txtInqNo"));
            sale.field({});
            (roster ? registered : walkIn) = sale.d->text(QStringLiteral("txtInqNo"));
            if (!roster)
                sale.field({});  // the walk-in's default name
            QCOMPARE(sale.at(), QStringLiteral("txtTanto"));
            for (const char* t : {"1", "", ""})
                sale.field(QString::fromLatin1(t));
            sale.contacts();
            sale.payCashAndSave(QStringLiteral("6160"));
        }
        QCOMPARE(msgs.Count(), 0);
    }
    Counter p(QStringLiteral("01"), reception ? QStringLiteral("0") : QStringLiteral("1"),
              [&](SlipEntryH1& h) { h.pust_Recept = reception ? QStringLiteral("1") : QStringLiteral("0"); });
    // Page 1: a walk-in sold to in a new sale, or the walk-in's slip
    // corrected; kept with key 11.
    p.d->focus(QStringLiteral("txtInqNo"));
    if (reception) {
        for (const char* t : {"", "", "1", "", ""})
            p.field(QString::fromLatin1(t));
        p.contacts();
    } else {
        p.field(walkIn);
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        p.d->fkey(5);  // the loaded goods opened
    }
    p.payCashAnd(QStringLiteral("6160"), 11);
    QCOMPARE(p.form->pageNo(), 2L);
    // Page 2: the customer taken by the slip number; the header closes.
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field(reception ? QStringLiteral("1000000000007") : registered);
    QCOMPARE(p.at(), reception ? QStringLiteral("txtTanto") : QStringLiteral("cmbSyubetu"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), reception ? QStringLiteral("南　春子") : QStringLiteral("田中　一郎"));
    for (int i = 0; i < 6 && p.at() != QLatin1String("Cmb_Hanbai_Kbn"); ++i)
        p.d->backTab();
    QCOMPARE(p.at(), QStringLiteral("Cmb_Hanbai_Kbn"));
    p.field({});
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    // Key 12: page 2 given up, page 1 shown with its name open to edit.
    QVERIFY(p.keyOn(12));
    p.d->fkey(12);
    QCOMPARE(p.form->pageNo(), 1L);
    QCOMPARE(p.at(), QStringLiteral("txtKanjiNm"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("上"));
    p.d->key(Qt::Key_End);
    p.d->type(QStringLiteral("様"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("上様"));
    QCOMPARE(msgs.Count(), 0);
}

// A staff code typed short is filled to the seven digits the staff master
// keeps; the field shows it, the slip saves it and the voucher names the
// person shown. An unknown code refuses the save, and the clerk goes back
// to the staff field by keys.
void tst_SlipCustomer::staffTypedShort()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    ShopTest::PrintCapture printed;
    Counter p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", "", "42"})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    p.field(QStringLiteral("0006"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000006"));
    QCOMPARE(p.d->text(QStringLiteral("lblTantoNm")), QString());
    p.field({});
    p.field({});
    p.contacts();
    p.payCashAndSave(QStringLiteral("6160"));
    // The unknown staff: refused, the focus where it was.
    QCOMPARE(msgs.Codes(), QStringList{"10002"});
    QCOMPARE(p.at(), QStringLiteral("txt_Kaknin"));
    QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM RTRANH")), QStringList{"0"});
    // Back to the staff field with Shift+Tab, through the checkout, the
    // free items, the payment lines and the goods.
    for (int i = 0; i < 16 && p.at() != QLatin1String("txtTanto"); ++i)
        p.d->backTab();
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    p.d->key(Qt::Key_A, Qt::ControlModifier);
    p.field(QStringLiteral("3"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000003"));
    QCOMPARE(p.d->text(QStringLiteral("lblTantoNm")), QStringLiteral("山田 太郎"));
    for (int i = 0; i < 12 && !p.keyOn(1); ++i)
        p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"10002"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TANTOU_CD FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(no)),
             QStringList{"0000003"});
    // The receipt of the cash taken, then the purchase slip naming the staff.
    QCOMPARE(printed.jobs.size(), 2);
    const QString paper = ShopTest::PrintCapture::Squeeze(printed.text(1));
    QVERIFY2(paper.contains(QStringLiteral("山田太郎")), qPrintable(paper));
    QVERIFY2(!paper.contains(QStringLiteral("田中美咲")), qPrintable(paper));
}

// A sale whose customer fields and free text take pasted text: the kana
// as far as its 60 bytes go, the telephone whole, the age only what its
// keys could give, the free text up to a line feed; the slip is saved with
// them as typed text would be.
void tst_SlipCustomer::pastedTextIsSavedAsTyped()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    p.field(QStringLiteral("山田 花子"));
    QCOMPARE(p.at(), QStringLiteral("txtKanaNm"));

    using By = Platform::Testing::FormDriver::By;
    const QString kana = QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ") + QStringLiteral("ｶﾞ").repeated(27);  // 63 bytes
    p.d->arrive(kana, By::middle);
    QCOMPARE(p.d->text(QStringLiteral("txtKanaNm")), kana.left(60));
    p.d->enter();
    p.d->arrive(QStringLiteral("03-1234-5678"), By::ctrlV);
    p.d->enter();
    p.field({});
    p.field({});
    QCOMPARE(p.at(), QStringLiteral("txtAge"));
    for (const char* refused : {"99999", "-5", "1e3", "4\n5"})
        p.d->arrive(QString::fromLatin1(refused), By::shiftInsert);
    QCOMPARE(p.d->text(QStringLiteral("txtAge")), QString());
    p.d->arrive(QStringLiteral("45"), By::middle);
    p.d->enter();
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    p.field(QStringLiteral("3"));
    p.field({});
    p.field({});
    p.contacts();
    p.payCash(QStringLiteral("6160"));
    for (int i = 0; i < 12 && p.at() != QLatin1String("txt_InStr1"); ++i)
        p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_InStr1"));
    p.d->arrive(QStringLiteral("至急\n配送"), By::ctrlV);
    QCOMPARE(p.d->text(QStringLiteral("txt_InStr1")), QStringLiteral("至急"));
    p.toCheckout();
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(shop.rows(QStringLiteral("SELECT IQ_KANA_NAME, IQ_HOME_TELNO, IQ_AGE FROM RINQ WHERE IQ_INQ_NO = ") +
                       Ado::Sql::Text(no)),
             QStringList{kana.left(60) + "|03-1234-5678|45"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_FREE1_STR FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(no)),
             QStringList{"至急"});
}

void tst_SlipCustomer::listsTakeOnlyWhatTheirKeysTake_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("way");   // a way of FormDriver::By, or -1: dropped from the payment lines
    using By = Platform::Testing::FormDriver::By;
    const By ways[] = {By::ctrlV, By::shiftInsert, By::menu, By::drop, By::commit, By::middle};
    for (const QString& e : ShopTest::engines()) {
        for (By by : ways)
            QTest::newRow(qPrintable(e + ":" + Platform::Testing::FormDriver::NameOf(by))) << e << int(by);
        QTest::newRow(qPrintable(e + ":drop from the payment lines")) << e << -1;
    }
}

// The slip's two editable lists, the sex list (chosen from only) and the
// goods kind (which also takes a typed code), take text only as their keys
// do, whatever way it comes: a paste by keys, by the edit menu or by the
// middle button, a drop in the list or from the payment lines, an input
// method. The sex chosen is the sex saved, and the goods line is the code
// typed once.
void tst_SlipCustomer::listsTakeOnlyWhatTheirKeysTake()
{
    QFETCH(QString, engine);
    QFETCH(int, way);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    using By = Platform::Testing::FormDriver::By;
    const bool inTheList = way >= 0;
    const By by = By(std::max(way, 0));
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    for (const char* t : {"山田 花子", "ﾔﾏﾀﾞ ﾊﾅｺ", "", ""})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("cmbSex"));
    p.d->key(Qt::Key_Down);
    QCOMPARE(p.d->text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
    if (inTheList) {
        p.d->arrive(QStringLiteral("不明"), by);
        QCOMPARE(p.d->text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
        QCOMPARE(p.at(), QStringLiteral("cmbSex"));
    }
    p.d->enter();
    p.field({});
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    for (const char* t : {"3", "", ""})
        p.field(QString::fromLatin1(t));
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    if (inTheList) {
        // A committed code is typed digits; nothing else comes in.
        p.d->arrive(kContacts, by);
        QCOMPARE(p.d->text(QStringLiteral("cmbSyubetu")), by == By::commit ? kContacts : QString());
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    }
    if (p.d->text(QStringLiteral("cmbSyubetu")).isEmpty())
        p.d->type(kContacts);
    p.field({});
    p.backHere();
    p.payCash(QStringLiteral("6160"));
    if (!inTheList) {
        // The clerk is in the payment lines; text dropped on the lists
        // above stays out of them.
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
        p.d->dropOn(QStringLiteral("cmbSex"), QStringLiteral("不明"));
        p.d->dropOn(QStringLiteral("cmbSyubetu"), QStringLiteral("男性女性"));
        QCOMPARE(p.d->text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
        QCOMPARE(p.d->text(QStringLiteral("cmbSyubetu")), QString());
        QCOMPARE(p.at(), QStringLiteral("cmb_Kinsyu"));
    }
    p.toCheckout();
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    const QString inq = Ado::Sql::Text(no);
    QCOMPARE(shop.rows(QStringLiteral("SELECT IQ_SEX FROM RINQ WHERE IQ_INQ_NO = ") + inq), QStringList{"2"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TM_GOODS_CD, TM_QTY FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                       QStringLiteral(" AND TM_MEISAI_CD < '50'")),
             QStringList{kContacts + QStringLiteral("|2")});
}

// The header's fields on the counter's screen show the longest text each
// takes whole, none covered by its neighbour: the slip number as issued,
// the two telephones with 14 characters, a three-digit age.
void tst_SlipCustomer::headerFieldsShowTheirLongestText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("slip number") << "txtInqNo" << QString();
    QTest::newRow("telephone") << "txtTel" << "090-1234-56789";
    QTest::newRow("contact") << "txtCntTel" << "09012345678901";
    QTest::newRow("age") << "txtAge" << "100";
}

void tst_SlipCustomer::headerFieldsShowTheirLongestText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    Shop shop(QStringLiteral("sqlite"));
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    p.field(QStringLiteral("山田 花子"));
    p.field(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    for (const char* f : {"txtTel", "txtCntTel", "cmbSex", "txtAge"}) {
        QCOMPARE(p.at(), QLatin1String(f));
        if (field == QLatin1String(f))
            p.d->type(text);
        if (QLatin1String(f) != QLatin1String("txtAge"))
            p.d->enter();
    }
    auto* edit = p.d->child<QLineEdit>(field);
    if (text.isEmpty())
        text = edit->text();
    QCOMPARE(edit->text(), text);
    QCOMPARE(text.size(), field == QLatin1String("txtInqNo") ? 13 : text.size());
    // With the caret at the end, the text's start is still in the box: the
    // box did not scroll it away.
    edit->setCursorPosition(int(text.size()));
    const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - edit->fontMetrics().horizontalAdvance(text);
    QVERIFY2(start >= 0, qPrintable(QStringLiteral("%1 px short").arg(-start)));
    // Nothing covers the box, and the header lies whole on the form.
    QWidget* header = p.d->child(QStringLiteral("ocxCustom"));
    const QRect box(edit->mapTo(header, QPoint(0, 0)), edit->size());
    QVERIFY(header->rect().contains(box));
    for (QFrame* other : header->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^fra"))))
        if (!other->isAncestorOf(edit))
            QVERIFY2(!QRect(other->mapTo(header, QPoint(0, 0)), other->size()).intersects(box),
                     qPrintable(other->objectName()));
    QVERIFY(p.form->rect().contains(QRect(header->mapTo(p.form.get(), QPoint(0, 0)), header->size())));
}

QTEST_MAIN(tst_SlipCustomer)
#include "tst_slipcustomer.moc"
