// The customer and the staff a slip is saved with, typed into the slip
// program with its own controls on the demo shop: a roster customer kept
// over a page change and in a correction, a sale to a visitor by the
// reception number (the reception brought up to date by the save), and
// staff codes typed short, saved and printed as the person shown.

#include "SlipProgramDriver.h"

#include "Ado.h"
#include "Clock.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "PrintCapture.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QApplication>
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
    // Goods confirmed, paid in cash, on to the checkout and registered.
    void payCashAndSave(const QString& amount)
    {
        QVERIFY2(keyOn(5), qPrintable(at()));
        d->fkey(5);
        if (!amount.isEmpty()) {
            QVERIFY2(chooseMoney(QStringLiteral("現金")), qPrintable(at()));
            field(amount);
        }
        toCheckout();
        QVERIFY2(keyOn(1), qPrintable(at()));
        d->fkey(1);
    }
};

} // namespace

class tst_SlipCustomer : public QObject {
    Q_OBJECT
private slots:
    void rosterCustomerKeptOverPages_data() { ShopTest::addEngineRows(); }
    void rosterCustomerKeptOverPages();
    void correctionKeepsTheCustomer_data() { ShopTest::addEngineRows(); }
    void correctionKeepsTheCustomer();
    void saleByReceptionNumber_data() { ShopTest::addEngineRows(); }
    void saleByReceptionNumber();
    void staffTypedShort_data() { ShopTest::addEngineRows(); }
    void staffTypedShort();
};

// Page 1 for the roster customer, page 2, back to page 1 and registered:
// both pages keep the customer's key.
void tst_SlipCustomer::rosterCustomerKeptOverPages()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    Counter p(QStringLiteral("01"), QStringLiteral("0"), rosterCustomer);
    QStringList numbers;
    for (int page = 1; page <= 2; ++page) {
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field({});
        numbers << p.d->text(QStringLiteral("txtInqNo"));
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
        if (page == 1) {
            QVERIFY2(p.keyOn(11), qPrintable(p.at()));
            p.d->fkey(11);
            QCOMPARE(p.form->pageNo(), 2L);
        }
    }
    QVERIFY2(p.keyOn(10), qPrintable(p.at()));
    p.d->fkey(10);
    QCOMPARE(p.form->pageNo(), 1L);
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), numbers[0]);
    p.d->focus(QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{});
    QCOMPARE(shop.rows(QStringLiteral("SELECT IQ_INQ_NO, IQ_CUBS_UNIQE_KEY FROM RINQ ORDER BY IQ_INQ_NO")),
             (QStringList{numbers[0] + "|900001", numbers[1] + "|900001"}));
}

// A sale to the roster customer, then its correction: the corrected slip
// keeps the customer.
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
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field({});
        no = p.d->text(QStringLiteral("txtInqNo"));
        for (const char* t : {"1", "", ""})
            p.field(QString::fromLatin1(t));
        p.contacts();
        p.payCashAndSave(QStringLiteral("6160"));
    }
    QCOMPARE(msgs.Codes(), QStringList{});
    const QString key = QStringLiteral("SELECT IQ_CUBS_UNIQE_KEY FROM RINQ WHERE IQ_INQ_NO = ") + Ado::Sql::Text(no);
    QCOMPARE(shop.rows(key), QStringList{"900001"});
    {
        Counter fix(QStringLiteral("01"), QStringLiteral("1"));
        fix.d->focus(QStringLiteral("txtInqNo"));
        fix.field(no);
        QCOMPARE(msgs.Codes(), QStringList{});
        QCOMPARE(fix.at(), QStringLiteral("cmbSyubetu"));
        // "05 商品編集" opens the loaded goods; "05 確定" closes them again.
        fix.d->fkey(5);
        fix.payCashAndSave({});
    }
    QCOMPARE(msgs.Codes(), QStringList{});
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

// A staff code typed short is filled to the seven digits the staff master
// keeps; the field shows it, the slip saves it and the voucher names the
// person shown. An unknown code refuses the save.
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
    // Back to the staff field.
    p.d->focus(QStringLiteral("txtTanto"));
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    p.d->key(Qt::Key_A, Qt::ControlModifier);
    p.field(QStringLiteral("0003"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000003"));
    QCOMPARE(p.d->text(QStringLiteral("lblTantoNm")), QStringLiteral("山田 太郎"));
    for (int i = 0; i < 12 && !p.keyOn(1); ++i)
        p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"10002"});
    QCOMPARE(shop.rows(QStringLiteral("SELECT TH_TANTOU_CD FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(no)),
             QStringList{"0000003"});
    const QString paper = ShopTest::PrintCapture::Squeeze(printed.text());
    QVERIFY2(paper.contains(QStringLiteral("山田太郎")), qPrintable(paper));
    QVERIFY2(!paper.contains(QStringLiteral("田中美咲")), qPrintable(paper));
}

QTEST_MAIN(tst_SlipCustomer)
#include "tst_slipcustomer.moc"
