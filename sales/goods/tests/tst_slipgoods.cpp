// The goods lines driven with keys as a clerk drives them, on a shop
// database of each engine: typed and padded goods codes, a both-eyes pair,
// goods waiting for their price, processing lines, the discount kinds
// ("51" rate, "52" amount, "53" designated amount spread over the goods
// above), the combination rules, the stock warning, the purchase price,
// deletion with renumbering, the confirmation and the totals; the lines
// handed to the slip and the three signals.
#include "SlipGoodsCtl.h"

#include "Ado.h"
#include "ComError.h"
#include "Conversions.h"
#include "Factory.h"
#include "SysCommon.h"
#include "AwayAndBack.h"
#include "FocusTakingMessages.h"
#include "Format.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "ModalBoxMessages.h"
#include "PropertyBag.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "Stock.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

// The control's enumerations keep the values its callers pass.
#ifndef Q_MOC_RUN
static_assert(SlipGoodsCtl::お買上 == 1 && SlipGoodsCtl::承り == 2 && SlipGoodsCtl::お渡し == 3 &&
              SlipGoodsCtl::入金 == 4 && SlipGoodsCtl::お戻し == 5 && SlipGoodsCtl::承り取消 == 6);
static_assert(SlipGoodsCtl::未確定 == 0 && SlipGoodsCtl::確定済 == 1);
// The types are pinned as well as the values: both enumerations contain a 1 (お買上 and 確定済), so a
// constant moved into the wrong one could keep its number and still be caught here.
static_assert(std::is_same_v<decltype(SlipGoodsCtl::お買上), SlipGoodsCtl::EnGyoumu> &&
              std::is_same_v<decltype(SlipGoodsCtl::確定済), SlipGoodsCtl::EnKakutei>);
#endif

using namespace SlipGoodsCtl;
using namespace SaleTranLib;
using Platform::Testing::FormDriver;

namespace SlipGoodsTest {

// Settled once, as the program starts. init() opens a database of this engine before each test
// function and each of its data rows, so one run covers one engine.
const QString kEngine = ShopTest::engineOfRun();
// The same 012 is written out in stockWarningForAPair, as the STORE_CD of its stock row and in the
// GetGoods call it expects, so the two have to change together.
const QString kTerm = QStringLiteral("012");
// Thirteen digits, nine of them leading zeros: the typed code 1234 must be padded to exactly this
// to be found.
const QString kLensCd = QStringLiteral("0000000001234");   // a lens sold as a pair
const QString kFrameCd = QStringLiteral("4900000000017");
// Both prices of this row are 0 in Masters(). The missing retail price makes the clerk type one,
// and the purchase price of 0 brings up the purchase-price entry when parameter 3180 is on, so two
// groups of tests lean on it.
const QString kNoPriceCd = QStringLiteral("4900000000024"); // other goods by side, no retail price

Currency Yen(qint64 n) { return Currency::FromInteger(n); }

// Fills the kind, item and goods masters that every test starts from. The goods rows point at the
// item rows through DAI_BUNRUI_CD, and the item decides how a typed code behaves: 001 and 006 have
// RYOUGAN_KBN 1 and come as a pair, 002 does not. INV_MANAGE is 1 for 001 and 002 and 0 for 006,
// so a test of the stock box needs the lens or the frame.
void Masters(Ado::Connection& cn)
{
    // Kinds 51 to 53 are the only ones with a value in MS_PTN_NO5, and they are the three the
    // empty entry row offers. Kinds 01 to 03 share MS_PTN_NO1 1, which lineKindLookUps counts as a
    // group of three. Kind 61 has a NULL name, expected back as an empty text.
    const char* rows[] = {
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('01', 'レンズ両眼', '1', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('02', 'レンズ右', '1', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('03', 'レンズ左', '1', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('04', '加工', '4', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('05', 'フレーム', '5', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('06', 'その他両', '6', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('07', 'その他右', '6', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('08', 'その他左', '6', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('09', 'その他', '9', '')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('51', '値引率', '', '5')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('52', '値引額', '', '5')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('53', '指定額', '', '5')",
        "INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO5) VALUES ('61', NULL, '', '')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('001', 'レンズ', '1', '1', '0', '0', '01')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('002', 'フレーム', '0', '1', '0', '0', '05')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('006', '小物', '1', '0', '0', '0', '06')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES "
        "('0000000001234', '001', '遠近', 4000, 12000, '0')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES "
        "('4900000000017', '002', '枠', 5000, 20000, '0')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES "
        "('4900000000024', '006', 'ケース', 0, 0, '0')",
    };
    // The narrow literals hold Japanese names as UTF-8 bytes, so they have to be decoded as such;
    // a Latin-1 conversion would store garbled kind names and the comparisons with the grid would
    // fail.
    for (const char* sql : rows)
        cn.Execute(QString::fromUtf8(sql));
}

// Adds one system parameter. It only inserts, so it cannot change a number that is already set.
// The control reads switches while it is being made, as parametersThatFailTheControl shows, so
// call this before the Host is constructed.
void Parm(Ado::Connection& cn, int no, const QString& value)
{
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (") + Ado::Sql::Integer(no) +
               QStringLiteral(", ") + Ado::Sql::Text(value) + QStringLiteral(")"));
}

// The goods the reference key hands over, in turn.
class ChoiceDouble : public GoodsChoice {
public:
    // Handed out first in, first out, one entry for each press of the reference key. A test may
    // fill it after the Host is made, because the control holds this same object.
    QList<GoodsData> queue;
    // A code goes on to the real GoodsChoice and so to the test database; only the empty code,
    // which would open the selection dialog, is answered from the queue. An empty queue answers 2,
    // which like any value other than 0 means nothing was chosen, and g is left untouched.
    qint32 GOODS_SELECT(const QString& goodsCd, GoodsData& g) override
    {
        if (!goodsCd.isEmpty())
            return GoodsChoice::GOODS_SELECT(goodsCd, g);
        if (queue.isEmpty())
            return 2;
        g = queue.takeFirst();
        return 0;
    }
};

// Builds a choice without processing entries or additional prices; a test that needs them sets
// them afterwards. The purchase price is a third of the retail price in whole yen, so 1000 gives
// 333. It stays above 0 for a retail price of 3 or more, which keeps the purchase-price entry out
// of tests that are about something else.
GoodsData Goods(const QString& code, const QString& bc, qint16 rl, qint64 kouri, const QString& item = QStringLiteral("001"))
{
    GoodsData g;
    g.GOODS_CD = code;
    g.GOODS_NM = QStringLiteral("品") + code;
    g.BC_KBN = bc;
    g.RL_KBN = rl;
    g.KOURI_PRC = Yen(kouri);
    g.SIIRE_PRC = Yen(kouri / 3);
    g.ITEM_CODE = item;
    g.TAX_FREE = QStringLiteral("0");
    return g;
}

// The slip form as far as the goods lines need one: its key bar, the shared
// slip of one page, a field outside the control, and a log of the signals.
struct Host {
    // Declared first and therefore destroyed last. The key bar, the control and the outside field
    // are its children and are deleted with it, which is why the struct keeps plain pointers to
    // them.
    QWidget form;
    Platform::FuncKeyBar* bar = nullptr;
    QLineEdit* outside = nullptr;
    SlipGoodsU1* ctl = nullptr;
    // Shared with the control through SlipGoodsOutside, so entries queued later are seen by the
    // control.
    std::shared_ptr<ChoiceDouble> choice = std::make_shared<ChoiceDouble>();
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
    // The control writes into this same list, so tests read its entries after a key. An empty list
    // is filled by Requery with one entry for each line of the slip; a test that adds lines by
    // hand clears it first to have it built anew.
    SlipControlsApi::GoodsInf inf = std::make_shared<QList<SlipControlsApi::SlipGoodsC2>>();
    QStringList events;

    // The defaults are a sale (お買上, 1) in tax mode 1. The slip, the key numbers, the shared list
    // and the tax mode are all handed over before Requery, which draws from them.
    explicit Host(long gyoumu = 1, int taxFlg = 1)
    {
        form.resize(1024, 320);
        auto* col = new QVBoxLayout(&form);
        bar = new Platform::FuncKeyBar(&form);
        col->addWidget(bar);
        SlipGoodsOutside out;
        out.goods = choice;
        ctl = new SlipGoodsU1(&form, out);
        ctl->setObjectName(QStringLiteral("ocxGoods"));
        col->addWidget(ctl);
        outside = new QLineEdit(&form);
        outside->setObjectName(QStringLiteral("txtOutside"));
        col->addWidget(outside);
        // The keys start with their two-digit number as caption. The control keeps the number and
        // puts its own word behind it, as in "05 確定", so the captions have to be there before the
        // control labels its keys.
        for (int k = 1; k <= 12; ++k)
            bar->setButtonCaption(k, QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')));
        h->Add();
        ctl->setGyoumu(gyoumu);
        ctl->setTranH(h);
        ctl->setTranM(m);
        ctl->setButtonEnabled(bar);
        // These numbers are what fkey(3), fkey(4) and fkey(5) rely on throughout the tests: delete
        // the line, refer to goods, confirm.
        ctl->setLineDelFncNo(3);
        ctl->setSansyoFncNo(4);
        ctl->setKakuteiFncNo(5);
        ctl->setKakutei(0);
        ctl->setOtherInf(inf);
        ctl->setTaxFlg(taxFlg);
        ctl->Requery();
        // Makes a slot that appends the signal's name to events. Only the pointer to the name is
        // captured, so it must be a string literal. The connections are made after Requery, so
        // events starts without anything from the setup above.
        const auto log = [this](const char* name) { return [this, name] { events << QLatin1String(name); }; };
        QObject::connect(ctl, &SlipControlsApi::SlipGoodsU1::DenpyoCalk, ctl, log("DenpyoCalk"));
        QObject::connect(ctl, &SlipControlsApi::SlipGoodsU1::NextControl, ctl, log("NextControl"));
        QObject::connect(ctl, &SlipControlsApi::SlipGoodsU1::GoodsEdit, ctl, log("GoodsEdit"));
    }
    Platform::FlexGrid* grid() const { return ctl->findChild<Platform::FlexGrid*>(QStringLiteral("grdDetail")); }
    // An editable list with two uses: a goods code is typed into its line edit, and a kind is
    // chosen with the arrow keys.
    QComboBox* kind() const { return ctl->findChild<QComboBox*>(QStringLiteral("cmbSyubetu")); }
    QString cell(int r, int c) const { return grid()->TextMatrix(r, c); }
    // The visible columns of each grid row.
    QStringList shown() const
    {
        // Column 1 is left out; the four parts are kind name, quantity, unit price and amount. A
        // lens pair reads "レンズ両眼|2|12,000|24,000", and a discount leaves the unit price empty, as
        // in "値引率|5||49".
        QStringList rows;
        for (int r = 0; r < grid()->Rows(); ++r)
            rows << QStringList{cell(r, 0), cell(r, 2), cell(r, 3), cell(r, 4)}.join(QLatin1Char('|'));
        return rows;
    }
    // Counts from 1, while grid rows count from 0: grid row r belongs to line(r + 1).
    std::shared_ptr<SaleTranC4> line(int i) const { return m->Item(i); }
};

// Chooses the n-th entry of the kind list with the arrow key and moves on.
void ChooseKind(FormDriver& d, int n)
{
    // The first Down from the empty field lands on the first entry, so with the discount kinds
    // offered 1 is the rate, 2 the amount and 3 the designated amount. Enter then moves to the
    // field that kind needs.
    for (int i = 0; i < n; ++i)
        d.key(Qt::Key_Down);
    d.enter();
}

} // namespace SlipGoodsTest

using namespace SlipGoodsTest;
using ShopTest::AwayAndBack;
using ShopTest::kWaysAway;

// Each test normally sets parameters, makes a Host, sends keys through FormDriver and then
// compares the places where a line is kept: the grid, the slip (host.m) and the shared list
// (host.inf). A slot ending in _data supplies the rows for the slot of the same name. The helpers
// above the private slots are not run as tests.
class tst_SlipGoods : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    // Parameters such as the company (KIGYO) can be changed here by a test, before it makes its
    // Host.
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    // Answers message and input boxes from a queue and records what was shown. An answer has to be
    // queued before the key that raises the box.
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    // Valid only between init() and cleanup(), as the database is opened and dropped there.
    Ado::Connection& cn() { return m_db->connection(); }

    // A lens pair and a frame by reference key, then the discount kind n.
    void goodsThenKind(Host& host, FormDriver& d, QList<qint64> prices, int n)
    {
        // Kind 09 with side 0 makes plain goods of one piece each, so a price of 1000 becomes a
        // line of exactly 1,000 and the sums in the discount tests can be read off the prices. A
        // lens for both eyes would count double.
        for (qint64 p : prices)
            host.choice->queue << Goods(QStringLiteral("G%1").arg(p), QStringLiteral("09"), 0, p);
        // One press takes one queued entry, so the queue is empty again when the discount kind is
        // chosen.
        for (int i = 0; i < prices.size(); ++i)
            d.fkey(4);
        ChooseKind(d, n);
    }

    // The entry row with the focus on field: the unit price of goods
    // without a price, the rate of a rate discount, the amount of an
    // amount discount; the kind field as it starts.
    void openField(Host& host, FormDriver& d, const QString& field)
    {
        // For the kind field this focus is all that is needed, and no branch below applies. The
        // other fields open only after something has been entered first.
        d.focus(QStringLiteral("cmbSyubetu"));
        if (field == QLatin1String("txtTanka")) {
            // The goods have no retail price, so Enter leaves the clerk in the unit price instead
            // of storing a line. The slip is still empty at that point.
            d.type(kNoPriceCd);
            d.enter();
        } else if (field == QLatin1String("txtSuryo")) {
            // The rate of a discount is typed into the quantity field. The goods of 1,000 give the
            // discount something to be taken from, so one line is already on the slip.
            goodsThenKind(host, d, {1000}, 1);
        } else if (field == QLatin1String("txtKingaku")) {
            goodsThenKind(host, d, {1000}, 2);
        }
    }

private slots:
    void init()
    {
        // Each test gets its own database, so dropped tables, parameters and stock rows do not
        // reach the next one. Without a configured server this is null and the test is skipped,
        // not failed.
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        // Both connection settings name the one test database, so the control and the components
        // it uses read the rows the test has inserted through cn().
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"), QStringLiteral("000001"), kTerm);
        Masters(cn());
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    void cleanup()
    {
        // The reverse of the order in init(): the settings hold the connection strings of the
        // database and go before it.
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    // ---- typed codes -----------------------------------------------------

    void typedCodeIsPaddedAndAPairTakesTwo()
    {
        // With parameter 4280 at 1 the typed code is filled up with zeros to thirteen digits.
        // codeDigitsAreLimitedAndUnknownCodesRefused leaves the parameter out and has its short
        // code refused.
        Parm(cn(), 4280, QStringLiteral("1"));
        Host host(1, 2);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("商品明細を入力してください。"));
        d.type(QStringLiteral("1234"));
        d.enter();
        QCOMPARE(m_msgs->Count(), 0);
        // Item 001 comes as a pair, so a single code gives quantity 2. The unit price stays that
        // of one lens and the amount is 2 x 12,000 = 24,000.
        QCOMPARE(host.shown(), QStringList{QStringLiteral("レンズ両眼|2|12,000|24,000")});
        QCOMPARE(host.m->Count(), 1);
        const auto l = host.line(1);
        QCOMPARE(l->GOODS_CD, kLensCd);
        QCOMPARE(l->MEISAI_CD, QStringLiteral("01"));
        QCOMPARE(l->BC_KBN, QStringLiteral("01"));
        QCOMPARE(l->QTY, 2);
        QCOMPARE(l->JTANKA, Yen(12000));
        QCOMPARE(l->STANKA, Yen(4000));
        QCOMPARE(l->HYOJI_MNY, Yen(24000));
        // The slip numbers its goods lines from 1. The number is compared as qint16 because
        // QCOMPARE needs both sides of the same type.
        QCOMPARE(l->LINE_NO, qint16(1));
        QCOMPARE(l->SYORI_KBN, QStringLiteral("1"));
        QCOMPARE(l->TORI_CD2, QStringLiteral("01"));   // tax mode 2
        QCOMPARE(l->BUNRUI_CD, QStringLiteral("001"));
        QCOMPARE(host.inf->size(), 1);
        QCOMPARE(host.inf->at(0).MeisaiCode, QStringLiteral("01"));
        QCOMPARE(host.inf->at(0).HyojiMny, Yen(24000));
        QVERIFY(host.events.contains(QStringLiteral("DenpyoCalk")));
        // The entry row is empty again and offers the discount kinds.
        QCOMPARE(host.kind()->currentText(), QString());
        QCOMPARE(host.kind()->count(), 3);
        QCOMPARE(host.kind()->itemText(0), QStringLiteral("値引率"));
        // The item data carries the kind code as a number, so the third entry answers 53 whatever
        // its name says.
        QCOMPARE(host.kind()->itemData(2).toInt(), 53);
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
    }

    void codeDigitsAreLimitedAndUnknownCodesRefused()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        d.type(QStringLiteral("12345678901234"));   // the fourteenth digit is refused
        QCOMPARE(host.kind()->currentText(), QStringLiteral("1234567890123"));
        d.enter();
        // Thirteen digits are a complete code, but no such goods exist, and that gives 50008. The
        // refused code remains selected in the field, so the next digit typed replaces it.
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50008")});
        QCOMPARE(m_msgs->Last().title, QStringLiteral("SlipGoods"));
        QCOMPARE(host.kind()->lineEdit()->selectedText(), QStringLiteral("1234567890123"));
        QCOMPARE(host.m->Count(), 0);
        // Without padding the code is looked up as typed; letters never reach the field.
        host.kind()->setEditText({});
        // The filter works key by key: 1 and 2 are taken, a and b are dropped, and the field is
        // left with 12. The paste that follows changes nothing, whatever the clipboard holds.
        d.type(QStringLiteral("12ab"));
        QCOMPARE(host.kind()->currentText(), QStringLiteral("12"));
        d.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(host.kind()->currentText(), QStringLiteral("12"));
        d.enter();
        // The code 12 was looked up as it stands and refused as well, the second box of this test.
        QCOMPARE(m_msgs->Codes().size(), 2);
    }

    // A goods code whose read fails (the database out of reach) is no
    // unknown code: the clerk reads the failure with its cause, the code
    // stays in the field, and nothing is added.
    void unreadableGoodsAreNoUnknownCode_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("shop's goods") << QStringLiteral("IZAIKO");
        QTest::newRow("goods master") << QStringLiteral("MGOODS");
    }
    void unreadableGoodsAreNoUnknownCode()
    {
        QFETCH(QString, table);
        Host host;
        // Dropped only after the Host is made, so the control starts normally and the failure
        // belongs to reading the goods alone.
        cn().Execute(QStringLiteral("DROP TABLE ") + table);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        d.type(kNoPriceCd);
        d.enter();
        // 11001 and not the 50008 of an unknown code: a clerk told that the code does not exist
        // would look for a typing error that is not there.
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11001")});
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
        QCOMPARE(host.kind()->currentText(), kNoPriceCd);
        QCOMPARE(host.m->Count(), 0);
    }

    // Other goods by side without a retail price wait for the typed unit
    // price: 1,200 for the pair makes 2,400.
    void goodsWithoutPriceTakeTheTypedPrice()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        d.type(kNoPriceCd);
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtTanka")));
        // The code in the kind field has been replaced by the name of the kind found for it. Item
        // 006 comes as a pair, which gives その他両 and the quantity 2 below.
        QCOMPARE(host.kind()->currentText(), QStringLiteral("その他両"));
        QCOMPARE(d.text(QStringLiteral("txtSuryo")), QStringLiteral("2"));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("単価を入力してください。"));
        d.type(QStringLiteral("123456789"));   // the ninth digit is refused
        QCOMPARE(d.text(QStringLiteral("txtTanka")), QStringLiteral("12345678"));
        // The field already holds its full eight digits and would refuse more. With everything
        // selected, 1200 replaces them.
        d.child<QLineEdit>(QStringLiteral("txtTanka"))->selectAll();
        d.type(QStringLiteral("1200"));
        d.enter();
        QCOMPARE(host.shown(), QStringList{QStringLiteral("その他両|2|1,200|2,400")});
        QCOMPARE(host.line(1)->MEISAI_CD, QStringLiteral("06"));
        QCOMPARE(host.line(1)->HYOJI_MNY, Yen(2400));
        // The Host's default tax mode 1 gives 00 here, where mode 2 gave 01 in
        // typedCodeIsPaddedAndAPairTakesTwo.
        QCOMPARE(host.line(1)->TORI_CD2, QStringLiteral("00"));
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
    }

    // ---- chosen goods and processing lines --------------------------------

    void referenceKeyAddsGoodsAndTheirProcessing()
    {
        Host host;
        // Side 1 stands for both eyes. The additional price below is added to the price of one
        // lens, and each processing entry becomes a line of its own under the lens.
        GoodsData lens = Goods(QStringLiteral("L1"), QStringLiteral("01"), 1, 1500);
        lens.K_ADD1_PRC = Yen(300);
        lens.ADD_1 = QStringLiteral("ハーフ");
        lens.KAKOU_COUNT = 2;
        lens.KAKOU[0] = QStringLiteral("面取り");
        lens.KAKOU_CODE[0] = QStringLiteral("P-1");
        lens.K_KOURI_PRC[0] = Yen(500);
        lens.K_SIIRE_PRC[0] = Yen(100);
        lens.KAKOU[1] = QStringLiteral("穴あけ");
        lens.KAKOU_CODE[1] = QStringLiteral("P-2");
        lens.K_KOURI_PRC[1] = Yen(700);
        host.choice->queue << lens;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        d.fkey(4);
        // The lens costs 1,500 + 300 = 1,800 each, 3,600 for the pair. The processing lines take
        // over the quantity of the lens: 2 x 500 = 1,000 and 2 x 700 = 1,400.
        QCOMPARE(host.shown(), (QStringList{QStringLiteral("レンズ両眼|2|1,800|3,600"),
                                            QStringLiteral("加工|2|500|1,000"), QStringLiteral("加工|2|700|1,400")}));
        // This column keeps the amount as a bare number for calculation, while the visible amount
        // column shows it with separators.
        QCOMPARE(host.cell(0, COL_HYOJI_MNY), QStringLiteral("3600"));
        QCOMPARE(host.cell(0, COL_SENSYOKU_KBN), QStringLiteral("2"));
        // The grid keeps kind codes without the leading zero, so this is 1 where the slip line
        // says 01.
        QCOMPARE(host.cell(0, COL_MOTO_MEISAI_CD), QStringLiteral("1"));
        QCOMPARE(host.m->Count(), 3);
        // A processing line is kind 04 and takes its goods code and purchase price from the
        // entry's KAKOU_CODE and K_SIIRE_PRC.
        QCOMPARE(host.line(2)->MEISAI_CD, QStringLiteral("04"));
        QCOMPARE(host.line(2)->GOODS_CD, QStringLiteral("P-1"));
        QCOMPARE(host.line(2)->STANKA, Yen(100));
        QCOMPARE(host.line(3)->LINE_NO, qint16(3));
        QCOMPARE(host.line(3)->HYOJI_MNY, Yen(1400));
        // The middle processing line may go: the lines are numbered 1, 2 again.
        d.focus(QStringLiteral("grdDetail"));
        // The test sends SelChange itself after moving the row, and looks at key 3 only after
        // that, since the key depends on which row is chosen.
        host.grid()->setRow(1);
        emit host.grid()->SelChange();
        QVERIFY(host.bar->ButtonEnabled(3));
        d.fkey(3);
        QCOMPARE(host.m->Count(), 2);
        QCOMPARE(host.line(2)->GOODS_CD, QStringLiteral("P-2"));
        QCOMPARE(host.line(2)->LINE_NO, qint16(2));
        QCOMPARE(host.cell(1, COL_LINE_NO), QStringLiteral("2"));
        QCOMPARE(host.inf->size(), 2);
        // The lens line with processing under it may not.
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(0);
        emit host.grid()->SelChange();
        // One processing line still stands under the lens. If the lens could go, that line would
        // be left without the goods it was done on.
        QVERIFY(!host.bar->ButtonEnabled(3));
    }

    void sidesAndCombinations()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // A right lens, then a lens whose goods say both eyes: the left is proposed.
        host.choice->queue << Goods(QStringLiteral("R"), QStringLiteral("01"), 2, 1000)
                           << Goods(QStringLiteral("B"), QStringLiteral("01"), 1, 1000)
                           << Goods(QStringLiteral("X"), QStringLiteral("01"), 3, 1000)
                           << Goods(QStringLiteral("O"), QStringLiteral("06"), 1, 1000)
                           << Goods(QStringLiteral("F1"), QStringLiteral("05"), 0, 1000)
                           << Goods(QStringLiteral("F2"), QStringLiteral("05"), 0, 1000);
        // The third argument above is the side of the goods: 2 makes a right lens, 1 a lens for
        // both eyes, 0 has no side. Six entries are queued and each press takes the next, so the
        // order of the queue is the order of the cases below.
        d.fkey(4);
        d.fkey(4);
        QCOMPARE(host.line(1)->MEISAI_CD, QStringLiteral("02"));
        // The second goods say both eyes, but a right lens is already there. The line becomes kind
        // 03, the left lens, with quantity 1 instead of 2.
        QCOMPARE(host.line(2)->MEISAI_CD, QStringLiteral("03"));
        QCOMPARE(host.line(2)->QTY, 1);
        QCOMPARE(m_msgs->Count(), 0);
        d.fkey(4);   // a third lens
        d.fkey(4);   // other goods by side next to lenses
        // Both sides are filled, so X is refused, and O may not stand beside lenses. Each refusal
        // shows its own 50012 and adds nothing.
        QCOMPARE(m_msgs->Codes(), (QStringList{QStringLiteral("50012"), QStringLiteral("50012")}));
        d.fkey(4);   // one frame is accepted, a second is not
        d.fkey(4);
        QCOMPARE(m_msgs->Codes().size(), 3);
        // What remains is R, B and F1. The second frame gave the third box.
        QCOMPARE(host.m->Count(), 3);
    }

    // Goods of the common item take the item of the lens chosen before; the
    // frame supplier's goods become a frame line.
    void commonItemAndSupplierFrame()
    {
        // Parameter 1180 names the common item. Goods carrying 777 do not keep it on the slip but
        // take the item of the lens.
        Parm(cn(), 1180, QStringLiteral("777"));
        Host started;
        // Goods with exactly this code are treated as the frame supplier's, whatever kind they
        // carry themselves.
        started.ctl->setMakerToriFrmCd(QStringLiteral("MF"));
        FormDriver d(&started.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        started.choice->queue << Goods(QStringLiteral("L"), QStringLiteral("01"), 2, 1000, QStringLiteral("001"))
                              << Goods(QStringLiteral("C"), QStringLiteral("09"), 2, 300, QStringLiteral("777"))
                              << Goods(QStringLiteral("MF"), QStringLiteral("01"), 1, 5000, QStringLiteral("002"));
        d.fkey(4);
        d.fkey(4);
        d.fkey(4);
        QCOMPARE(m_msgs->Count(), 0);
        QCOMPARE(started.m->Count(), 3);
        // The goods were handed over with item 777; the line shows 001, taken from the first line.
        QCOMPARE(started.line(2)->BUNRUI_CD, QStringLiteral("001"));
        // MF was handed over as kind 01 for both eyes, which would have been a pair of lenses. It
        // becomes a frame instead: kind 05 in both codes and quantity 1.
        QCOMPARE(started.line(3)->MEISAI_CD, QStringLiteral("05"));
        QCOMPARE(started.line(3)->BC_KBN, QStringLiteral("05"));
        QCOMPARE(started.line(3)->QTY, 1);
    }

    // ---- discounts: the rules' own figures -------------------------------

    void rateDiscount_data()
    {
        // The discount is the percentage of the goods' sum with the fraction cut off, never
        // rounded: 7% of 999 is 69.93 and gives 69, 3% of 1,990 is 59.7 and gives 59, 10% of
        // 12,355 is 1,235.5 and gives 1,235. The rows with 99, 100 and 0 mark the ends of the
        // accepted range. An empty message means that the rate is taken and the amount compared.
        QTest::addColumn<QList<qint64>>("goods");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("amount");
        QTest::newRow("10% of 3,000") << QList<qint64>{1000, 2000} << "10" << "" << "300";
        QTest::newRow("7% of 999 cut down") << QList<qint64>{999} << "7" << "" << "69";
        QTest::newRow("3% of 1,990 cut down") << QList<qint64>{1990} << "3" << "" << "59";
        QTest::newRow("10% of 12,355 cut down") << QList<qint64>{12355} << "10" << "" << "1,235";
        QTest::newRow("99 accepted") << QList<qint64>{1000} << "99" << "" << "990";
        QTest::newRow("100 refused") << QList<qint64>{1000} << "100" << "50010" << "";
        QTest::newRow("0 refused") << QList<qint64>{1000} << "0" << "50010" << "";
    }
    void rateDiscount()
    {
        QFETCH(QList<qint64>, goods);
        QFETCH(QString, rate);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        goodsThenKind(host, d, goods, 1);
        QVERIFY(d.hasFocus(QStringLiteral("txtSuryo")));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("値引率を入力してください。"));
        // A rate discount opens the quantity field alone; the amount is calculated and cannot be
        // typed.
        QVERIFY(!d.child(QStringLiteral("fraKingaku"))->isEnabled());
        d.type(rate);
        d.enter();
        if (!message.isEmpty()) {
            QCOMPARE(m_msgs->Codes(), QStringList{message});
            // A refused rate leaves only the goods lines on the slip.
            QCOMPARE(host.m->Count(), goods.size());
            return;
        }
        QCOMPARE(m_msgs->Count(), 0);
        const int last = host.grid()->Rows() - 1;
        QCOMPARE(host.cell(last, COL_KINGAKU), amount);
        const auto l = host.line(host.m->Count());
        QCOMPARE(l->MEISAI_CD, QStringLiteral("51"));
        QCOMPARE(l->BC_KBN, QStringLiteral("51"));
        // The line's quantity holds the rate itself, so a discount of 10% reads as QTY 10.
        QCOMPARE(l->QTY, int(rate.toInt()));
        // The amount is stored as a positive figure although it is taken off; the kind 51 marks it
        // as a discount. The expected text carries a separator, which is removed before it becomes
        // a Currency.
        QCOMPARE(l->HYOJI_MNY, Currency::CCur(QString(amount).remove(QLatin1Char(','))));
    }

    // A second rate after a first takes only the goods between them:
    // Int(5% of 999) = 49.
    void secondRateTakesItsOwnSegment()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // The first segment is 3,000 with 10% off. The next goods of 999 start a new one, and 5%
        // of them is 49.95, cut down to 49. Counting from the top would give 5% of 3,999, that is
        // 199.
        goodsThenKind(host, d, {1000, 2000}, 1);
        d.type(QStringLiteral("10"));
        d.enter();
        goodsThenKind(host, d, {999}, 1);
        d.type(QStringLiteral("5"));
        d.enter();
        QCOMPARE(host.shown().last(), QStringLiteral("値引率|5||49"));
    }

    void amountDiscount_data()
    {
        // The goods add up to 3,000. A discount may use up the whole sum but not exceed it, and
        // the rows test the limit itself and the yen above it. Zero is refused with a message of
        // its own.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal to the goods") << "3000" << "";
        QTest::newRow("one yen more") << "3001" << "50023";
        QTest::newRow("zero") << "0" << "50009";
    }
    void amountDiscount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, message);
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        goodsThenKind(host, d, {1000, 2000}, 2);
        QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("値引額を入力してください。"));
        d.type(amount);
        d.enter();
        QCOMPARE(m_msgs->Codes(), message.isEmpty() ? QStringList() : QStringList{message});
        // Two goods lines, and a third line only when the discount was taken.
        QCOMPARE(host.m->Count(), message.isEmpty() ? 3 : 2);
        if (message.isEmpty()) {
            QCOMPARE(host.line(3)->MEISAI_CD, QStringLiteral("52"));
            QCOMPARE(host.line(3)->HYOJI_MNY, Yen(3000));
        } else {
            // After a refusal the clerk stays in the field with the amount selected, so the
            // corrected figure can be typed straight over it.
            QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
            QCOMPARE(d.child<QLineEdit>(QStringLiteral("txtKingaku"))->selectedText(), amount);
        }
    }

    // Pasted text (Ctrl+V, Shift+Insert, the edit menu) and drops never
    // reach the quantity, unit price, amount and kind fields; an
    // input-method commit meets the key filter as typed digits do.
    void nothingIsPastedIntoTheEntryRow_data()
    {
        // The third column is what the key filter leaves of a committed text, character by
        // character: "1e3" loses the e and becomes 13, "12.5" becomes 125, and full-width digits
        // are dropped like letters. The lengths stop at eight digits for the price, four for the
        // rate and ten for the amount. The other ways in are expected to leave the field empty.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("committed");
        QTest::newRow("price: sign") << "txtTanka" << "-5" << "5";
        QTest::newRow("price: exponent") << "txtTanka" << "1e3" << "13";
        QTest::newRow("price: nine digits") << "txtTanka" << "123456789" << "12345678";
        QTest::newRow("price: full-width") << "txtTanka" << "１２３" << "";
        QTest::newRow("price: letters") << "txtTanka" << "abc" << "";
        QTest::newRow("price: decimal point") << "txtTanka" << "12.5" << "125";
        QTest::newRow("rate: sign") << "txtSuryo" << "-5" << "5";
        QTest::newRow("rate: five digits") << "txtSuryo" << "12345" << "1234";
        QTest::newRow("amount: sign") << "txtKingaku" << "-5" << "5";
        QTest::newRow("amount: eleven digits") << "txtKingaku" << "12345678901" << "1234567890";
        QTest::newRow("code: letters") << "cmbSyubetu" << "12ab" << "12";
    }
    void nothingIsPastedIntoTheEntryRow()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, committed);
        Host host;
        FormDriver d(&host.form);
        openField(host, d, field);
        QVERIFY(d.hasFocus(field));
        // The kind field is a combo box, so the text has to be read from the line edit inside it.
        auto* e = field == QLatin1String("cmbSyubetu") ? host.kind()->lineEdit() : d.child<QLineEdit>(field);
        // The field is emptied before each way, so a leftover from one way cannot be mistaken for
        // the result of the next.
        for (FormDriver::By by : FormDriver::AllWays) {
            e->clear();
            d.arrive(text, by);
            const QString expected = by == FormDriver::By::commit ? committed : QString();
            QVERIFY2(e->text() == expected,
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(FormDriver::NameOf(by), e->text())));
        }
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A field of the entry row that the clerk clicks into after the focus
    // was elsewhere selects its whole number (shown without separators),
    // as when it is entered by the keys: what is typed replaces it.
    void entryRowFieldsSelectTheirWholeTextWhenClicked_data()
    {
        // These texts have to be ones the field accepts completely, since the same text is
        // expected back as the selection.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::newRow("rate") << "txtSuryo" << "10";
        QTest::newRow("unit price") << "txtTanka" << "1200";
        QTest::newRow("amount") << "txtKingaku" << "1500";
    }
    void entryRowFieldsSelectTheirWholeTextWhenClicked()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        Host host;
        FormDriver d(&host.form);
        openField(host, d, field);
        QVERIFY(d.hasFocus(field));
        d.type(typed);
        // Leaving for a field outside the control is what makes the click below an entry from
        // elsewhere and not a click within the field being typed.
        d.focus(QStringLiteral("txtOutside"));
        d.click(field);
        QVERIFY(d.hasFocus(field));
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), typed);
        d.type(QStringLiteral("7"));
        // Only the 7 is left. Had the click merely placed the caret, the digit would have been
        // added to the old number.
        QCOMPARE(d.text(field), QStringLiteral("7"));
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A box over the slip, or another program in front, takes the focus
    // from the field being typed and gives it back: the field is not left.
    // The digits typed next go on after those already there (the caret
    // stays where it was, nothing is selected) and Enter stores the whole.
    // Entered afresh (the focus out of the control and back), the field
    // selects its number and what is typed replaces it.
    void typingGoesOnAfterABoxOrAnotherProgram_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<qint64>("amount");
        // The digits typed before and after the interruption, the grid column to look at, what it
        // shows and the amount of the line. The unit price belongs to a pair, so 1,200 gives
        // 2,400. The rate of 10 is taken from goods of 1,000 and gives 100. The amount discount is
        // the typed 500 itself.
        struct Field { const char* name; const char* label; const char* first; const char* then; int col;
                       const char* cell; qint64 amount; };
        const Field fields[] = {
            {"txtTanka", "unit price", "12", "00", COL_TANKA, "1,200", 2400},
            {"txtSuryo", "rate", "1", "0", COL_SURYO, "10", 100},
            {"txtKingaku", "amount", "5", "00", COL_KINGAKU, "500", 500},
        };
        // For each field there is one row per way in kWaysAway, plus one in which the focus really
        // leaves the control.
        for (const Field& f : fields) {
            const QString whole = QLatin1String(f.first) + QLatin1String(f.then);
            for (const QString& way : kWaysAway)
                QTest::addRow("%s, %s", f.label, qPrintable(way))
                    << f.name << f.first << f.then << way << whole << f.col << f.cell << f.amount;
            // Entered afresh, the first digits are selected and replaced, so the expected text is
            // the second part alone: "0" for the rate and "00" for the other two. The empty cell
            // tells the test to stop there, before Enter.
            QTest::addRow("%s, entered afresh", f.label)
                << f.name << f.first << f.then << "out and back" << f.then << f.col << QString() << qint64(0);
        }
    }
    void typingGoesOnAfterABoxOrAnotherProgram()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(qint64, amount);
        Host host;
        FormDriver d(&host.form);
        openField(host, d, field);
        QVERIFY(d.hasFocus(field));
        // Kept for the comparison after the interruption: coming back must show the same guide
        // text as before.
        const QString guide = host.bar->GuideText();
        // Counted here because opening a discount field has already put goods on the slip: 0 lines
        // for the unit price, 1 for the rate and the amount.
        const int lines = host.m->Count();
        d.type(first);
        // Only this way moves the focus to another field of the form. The others take the focus
        // from the slip and return it, and the control must not treat them as leaving the field.
        if (way == u"out and back") {
            d.focus(QStringLiteral("txtOutside"));
            d.focus(field);
        } else {
            AwayAndBack(d, way);
        }
        QVERIFY(d.hasFocus(field));
        QCOMPARE(host.bar->GuideText(), guide);
        d.type(then);
        // For the rate, 1 and then 0 must give 10. A selection made on return would leave 0, a
        // caret put at the start would give 01.
        QCOMPARE(d.text(field), text);
        QCOMPARE(m_msgs->Count(), 0);
        if (cell.isEmpty())
            return;
        d.enter();
        QCOMPARE(m_msgs->Count(), 0);
        QCOMPARE(host.m->Count(), lines + 1);
        QCOMPARE(host.cell(host.grid()->Rows() - 1, col), cell);
        QCOMPARE(host.line(host.m->Count())->HYOJI_MNY, Yen(amount));
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
    }

    // The right button on the quantity, unit price and amount shows the
    // control's empty menu (one empty item), never the edit menu.
    void rightButtonShowsTheEmptyMenu_data()
    {
        // Each of the three fields is reached by openField in a different state of the entry row,
        // so the menu is tested where the clerk can really be.
        QTest::addColumn<QString>("field");
        QTest::newRow("quantity") << "txtSuryo";
        QTest::newRow("unit price") << "txtTanka";
        QTest::newRow("amount") << "txtKingaku";
    }
    void rightButtonShowsTheEmptyMenu()
    {
        QFETCH(QString, field);
        Host host;
        FormDriver d(&host.form);
        openField(host, d, field);
        QVERIFY(d.hasFocus(field));
        auto* menu = host.ctl->findChild<QMenu*>(QStringLiteral("mnuDmy"));
        QVERIFY(menu);
        // One item without text gives the menu something to show while offering the clerk nothing
        // to choose.
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("mnuDmySub"));
        QCOMPARE(menu->actions().first()->text(), QString());
        auto* edit = d.child<QLineEdit>(field);
        QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
        // The request for a context menu is sent explicitly between press and release, so the test
        // does not depend on when the platform would issue it.
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &asked);
        QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(menu->isVisible());
        // The active popup must be the control's own menu; the edit menu of QLineEdit would be a
        // different widget and would offer Paste.
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
        // Closed again, so that an open popup does not go on taking the mouse and key events.
        menu->hide();
        QCOMPARE(m_msgs->Count(), 0);
    }

    // ---- the designated amount spread over the goods above ---------------

    void designatedAmountSpread_data()
    {
        // The clerk names what the goods above should cost together, and each goods gets its
        // share: 6,000 x 9,000 / 10,000 = 5,400 and 4,000 x 9,000 / 10,000 = 3,600. The discount
        // is the difference, 10,000 - 9,000 = 1,000. The column "own" holds the amounts the goods
        // had before.
        QTest::addColumn<QList<qint64>>("goods");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QString>("discount");
        QTest::newRow("9,000 over 6,000 and 4,000")
            << QList<qint64>{6000, 4000} << "9000" << QStringList{"5,400", "3,600"} << QStringList{"6000", "4000"}
            << "1000";
        // Each share is 333.33 and is cut down to 333. The last goods take what is left, 1,000 -
        // 666 = 334, so the shares still add up to the designated amount.
        QTest::newRow("1,000 over three of 1,000")
            << QList<qint64>{1000, 1000, 1000} << "1000" << QStringList{"333", "333", "334"}
            << QStringList{"1000", "1000", "1000"} << "2000";
    }
    void designatedAmountSpread()
    {
        QFETCH(QList<qint64>, goods);
        QFETCH(QString, target);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, own);
        QFETCH(QString, discount);
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        goodsThenKind(host, d, goods, 3);
        d.type(target);
        d.enter();
        QCOMPARE(m_msgs->Count(), 0);
        const int n = int(goods.size());
        for (int r = 0; r < n; ++r) {
            // Each goods row keeps two amounts: the visible column shows the share, the hidden one
            // the goods' own amount. The own amount must survive, as it is the basis on which the
            // shares are worked out again.
            QCOMPARE(host.cell(r, COL_KINGAKU), shown[r]);
            QCOMPARE(host.cell(r, COL_HYOJI_MNY), own[r]);
            QCOMPARE(host.line(r + 1)->HYOJI_MNY, Currency::CCur(own[r]));   // the slip keeps the own amount
        }
        QCOMPARE(host.cell(n, COL_MEISAI_CD), QStringLiteral("53"));
        QCOMPARE(host.cell(n, COL_DISC_MNY), discount);
        const auto l = host.line(n + 1);
        // The slip knows no 53 here: the line is stored as an amount discount, kind 52, with the
        // difference as its amount. The grid row still says 53.
        QCOMPARE(l->MEISAI_CD, QStringLiteral("52"));
        QCOMPARE(l->BC_KBN, QStringLiteral("52"));
        QCOMPARE(l->HYOJI_MNY, Currency::CCur(discount));
        // The shared list alone keeps the kind 53 and the amount the clerk typed. The redraw below
        // depends on it; from the slip line by itself only an amount discount of the difference
        // could be shown.
        QCOMPARE(host.inf->at(n).MeisaiCode, QStringLiteral("53"));
        QCOMPARE(host.inf->at(n).HyojiMny, Currency::CCur(target));
        QCOMPARE(host.inf->at(n).DiscMny, Currency::CCur(discount));
        // A redraw from the slip shows the same.
        host.ctl->Requery();
        QCOMPARE(host.cell(n, 0), QStringLiteral("指定額"));
        QCOMPARE(host.cell(n, COL_KINGAKU), Common::Format(Currency::CCur(target), "#,##0"));
        for (int r = 0; r < n; ++r)
            QCOMPARE(host.cell(r, COL_KINGAKU), shown[r]);
    }

    // A designated amount with nothing above it to spread over changes no
    // line (no division by a zero sum).
    void designatedAmountWithNothingAbove()
    {
        Host host;
        // The line is put on the slip by hand as kind 52, in the form in which a designated amount
        // is stored, and the list entry below marks it as 53.
        auto l = host.m->Add();
        l->MEISAI_CD = QStringLiteral("52");
        l->SYORI_KBN = QStringLiteral("1");
        l->LINE_NO = 1;
        l->HYOJI_MNY = Yen(500);
        host.inf->clear();
        host.inf->append({QStringLiteral("53"), Yen(500), Yen(0)});
        host.ctl->Requery();
        QCOMPARE(host.shown(), QStringList{QStringLiteral("指定額|||500")});
        // With no goods above there is no difference to record, so the discount stays 0 while the
        // designated 500 is still shown.
        QCOMPARE(host.cell(0, COL_DISC_MNY), QStringLiteral("0"));
    }

    // ---- the redraw, confirmation and totals -----------------------------

    void requeryShowsGoodsAndDiscountLinesOnly()
    {
        Host host;
        // The second argument is the line's SYORI_KBN. Lines with 1 are drawn in the grid; those
        // with 2 and 3 are on the same slip and have to stay out of it.
        const auto add = [&](const char* meisai, const char* syori, qint64 mny, int line) {
            auto l = host.m->Add();
            l->MEISAI_CD = QLatin1String(meisai);
            l->SYORI_KBN = QLatin1String(syori);
            l->HYOJI_MNY = l->SELL_MNY = Yen(mny);
            l->LINE_NO = qint16(line);
            l->QTY = 1;
            l->JTANKA = Yen(mny);
            l->TAX_KBN = QStringLiteral("0");
        };
        // Right lenses on the odd lines and processing on the even ones, 1 to 6.
        for (int i = 1; i <= 6; ++i)
            add(i % 2 ? "02" : "04", "1", 1000, i);
        add("61", "2", 500, 1);
        add("71", "3", 10000, 1);
        host.ctl->Requery();
        QCOMPARE(host.grid()->Rows(), 6);
        // The list has an entry for each of the eight lines, the two that are not drawn included,
        // so its indexes follow the slip and not just the grid.
        QCOMPARE(host.inf->size(), 8);
        // Six rows give this width. The seventh row added below makes the grid wider, 8765.
        QCOMPARE(host.ctl->GridWidthTwips(), 8500);
        QCOMPARE(host.cell(0, COL_MEISAI_CD), QStringLiteral("1"));
        // A lens line keeps the kind it came with; the processing line in the next row has none.
        QCOMPARE(host.cell(0, COL_MOTO_MEISAI_CD), QStringLiteral("2"));
        QCOMPARE(host.cell(1, COL_MOTO_MEISAI_CD), QString());
        // The name at the left and top; the amounts at the right.
        QCOMPARE(host.grid()->ColAlignment(COL_GOODS_NM), int(Platform::FlexGrid::flexAlignLeftTop));
        QVERIFY(host.grid()->item(0, COL_KINGAKU)->textAlignment() & Qt::AlignRight);
        QVERIFY(host.grid()->item(0, COL_TANKA)->textAlignment() & Qt::AlignRight);
        add("09", "1", 0, 7);
        host.inf->clear();
        host.ctl->Requery();
        QCOMPARE(host.grid()->Rows(), 7);
        QCOMPARE(host.ctl->GridWidthTwips(), 8765);
        // A unit price of 0 is shown as an empty cell, while an amount of 0 is written out.
        QCOMPARE(host.shown().last(), QStringLiteral("その他|1||0"));
    }

    void confirmShowsTotalsAndReopens()
    {
        Host host;
        auto g = host.m->Add();
        g->MEISAI_CD = QStringLiteral("05");
        g->SYORI_KBN = QStringLiteral("1");
        g->LINE_NO = 1;
        // The figures differ on purpose of the two tax modes: mode 1 adds the displayed 10,000 to
        // the tax of 500 and gives 10,500, mode 2 adds the sales amount of 9,524 and gives 10,024.
        g->HYOJI_MNY = Yen(10000);
        g->SELL_MNY = Yen(9524);
        g->TAX_KBN = QStringLiteral("0");
        auto t = host.m->Add();
        t->MEISAI_CD = QStringLiteral("61");
        t->SYORI_KBN = QStringLiteral("2");
        t->SELL_MNY = Yen(500);
        host.ctl->Requery();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        host.events.clear();
        // Keys pressed outside the control do nothing in it.
        d.focus(QStringLiteral("txtOutside"));
        // The key bar is shared by the whole form, so the control may react to key 5 only while
        // the focus is inside it.
        d.fkey(5);
        QVERIFY(host.events.isEmpty());
        d.focus(QStringLiteral("cmbSyubetu"));
        QCOMPARE(host.bar->ButtonCaption(5), QStringLiteral("05 確定"));
        QVERIFY(host.bar->ButtonEnabled(5));
        d.fkey(5);
        // The order matters: DenpyoCalk lets the host work out the slip before NextControl moves
        // on from the goods lines.
        QCOMPARE(host.events, (QStringList{QStringLiteral("DenpyoCalk"), QStringLiteral("NextControl")}));
        QCOMPARE(host.ctl->Kakutei(), 1);
        QCOMPARE(d.text(QStringLiteral("lblTax")), QStringLiteral("500"));
        QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("10,500"));
        // The same key now has the opposite job and reopens the lines, so its caption has to
        // change with the state.
        QCOMPARE(host.bar->ButtonCaption(5), QStringLiteral("05 商品編集"));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("明細を変更したい場合は、商品編集ボタンを押して下さい。"));
        QVERIFY(!host.grid()->isEnabled());
        QVERIFY(!host.bar->ButtonEnabled(4));
        // Digits are refused; Enter on the empty field raises NextControl once.
        d.type(QStringLiteral("12"));
        QCOMPARE(host.kind()->currentText(), QString());
        host.events.clear();
        d.enter();
        // The confirmed control still accepts Enter to pass on, but DenpyoCalk is not raised
        // again.
        QCOMPARE(host.events, QStringList{QStringLiteral("NextControl")});
        // Reopened: GoodsEdit and both labels empty.
        d.fkey(5);
        QCOMPARE(host.events.last(), QStringLiteral("GoodsEdit"));
        QCOMPARE(host.ctl->Kakutei(), 0);
        QCOMPARE(d.text(QStringLiteral("lblTax")), QString());
        QCOMPARE(d.text(QStringLiteral("lblGoukei")), QString());
        // Tax mode 2 counts the goods line's sales amount.
        host.ctl->setTaxFlg(2);
        // Key 5 confirms once more, and the total is worked out anew with the tax mode set just
        // before.
        d.fkey(5);
        QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("10,024"));
        // Losing the focus disables the three keys.
        d.focus(QStringLiteral("txtOutside"));
        for (int k : {3, 4, 5})
            QVERIFY(!host.bar->ButtonEnabled(k));
        // A tax of zero empties the label instead of showing 0.
        host.ctl->setProb_TaxMny(0);
        QCOMPARE(d.text(QStringLiteral("lblTax")), QString());
    }

    // ---- change of a line ------------------------------------------------

    void changingALensSideRepricesTheLine()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        host.choice->queue << Goods(QStringLiteral("L"), QStringLiteral("01"), 2, 1000);
        d.fkey(4);
        QCOMPARE(host.shown(), QStringList{QStringLiteral("レンズ右|1|1,000|1,000")});
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(0);
        // Enter on a grid row takes the line into the entry row; it remains on the slip until the
        // change is stored.
        d.enter();   // loaded for change
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
        QCOMPARE(host.kind()->currentText(), QStringLiteral("レンズ右"));
        // The list now offers the lens kinds, with both eyes directly above the right lens.
        // Changing the side changes the quantity from 1 to 2 at once, and the amount follows: 2 x
        // 1,000.
        d.key(Qt::Key_Up);   // both eyes: quantity 2, amount doubled
        QCOMPARE(d.text(QStringLiteral("txtSuryo")), QStringLiteral("2"));
        QCOMPARE(d.text(QStringLiteral("txtKingaku")), QStringLiteral("2,000"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtTanka")));
        // The first Enter goes from the kind to the unit price, this one stores the line with the
        // price as it is.
        d.enter();
        // The line is changed in place: still one line, with its old number 1.
        QCOMPARE(host.m->Count(), 1);
        QCOMPARE(host.line(1)->MEISAI_CD, QStringLiteral("01"));
        QCOMPARE(host.line(1)->QTY, 2);
        QCOMPARE(host.line(1)->HYOJI_MNY, Yen(2000));
        QCOMPARE(host.line(1)->LINE_NO, qint16(1));
    }

    // ---- the stock warning and the purchase price ------------------------

    // Each check makes one stock reader by its name, connects and reads on
    // that one, and lets it go at its end (the typed code's goods are read
    // by a reader of their own before).
    void stockWarningForAPair()
    {
        // Writes down each call and passes it on to the real reader, so the control works with
        // true stock figures while the test sees how it got them.
        struct Reader : Outside::MasterGoodsExt {
            QList<QStringList>* calls = nullptr;
            qint16 DBConnect() override
            {
                calls->last() << QStringLiteral("DBConnect");
                return MasterGoodsExt::DBConnect();
            }
            qint16 GetGoods(const QString& shop, const QString& shopSub, const QString& goodsCd) override
            {
                calls->last() << QStringLiteral("GetGoods ") + shop + QLatin1Char(' ') + shopSub + QLatin1Char(' ') + goodsCd;
                return MasterGoodsExt::GetGoods(shop, shopSub, goodsCd);
            }
        };
        QList<QStringList> calls;   // per reader made, in turn
        // A weak pointer does not keep the reader alive, so expired() tells whether the control
        // has let go of it.
        std::weak_ptr<Reader> last;
        // Replaces the creator for this name until the end of the test. It refers to calls and
        // last, which are declared before it and so outlive it.
        Outside::ScopedRegistration<Outside::MasterGoodsExt> readers(Outside::kMasterGoodsExt, [&] {
            calls << QStringList();
            auto r = std::make_shared<Reader>();
            r->calls = &calls;
            last = r;
            return r;
        });
        // The reader made last is the one of the stock check; the typed code was read by an
        // earlier one. Repeated calls on the same reader are counted once.
        const auto stockReader = [&] {
            QStringList c = calls.isEmpty() ? QStringList() : calls.last();
            c.removeDuplicates();
            return c;
        };
        const QStringList oneCheck{QStringLiteral("DBConnect"), QStringLiteral("GetGoods 012 00 ") + kLensCd};
        // Parameter 3260 switches the stock check on.
        Parm(cn(), 3260, QStringLiteral("1"));
        // One piece in stock against a pair of two: the sale would leave 1 - 2 = -1, which brings
        // up the warning.
        cn().Execute(QStringLiteral("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY, DAI_BUNRUI_CD, "
                                    "GOODS_NM, SPEC_NM, SYOUSAI_NM, SIIRE_PRC, KOURI_PRC) VALUES "
                                    "('012', '00', '0000000001234', 1, 0, '001', '遠近', '', '', 4000, 12000)"));
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // Queued before Enter, because the box opens and is answered while that key is still being
        // handled.
        m_msgs->QueueAnswer(Platform::vbCancel);
        d.type(kLensCd);
        d.enter();
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(m_msgs->Last().title, QStringLiteral("伝票入力"));
        QCOMPARE(m_msgs->Last().text, QStringLiteral("在庫がマイナスになります。\r\n\r\n現在庫数：1\r\n現受託数：0\r\n\r\n処理を継続しますか。"));
        // The second button, Cancel, is the default, so a hasty Enter does not push the stock
        // below zero.
        QCOMPARE(m_msgs->Last().buttons, Platform::vbOKCancel | Platform::vbExclamation | Platform::vbDefaultButton2);
        QCOMPARE(host.m->Count(), 0);
        QCOMPARE(stockReader(), oneCheck);
        QVERIFY(last.expired());
        // OK goes on; goods the shop keeps no stock of say so.
        m_msgs->QueueAnswer(Platform::vbOK);
        host.kind()->setEditText(kLensCd);
        d.enter();
        QCOMPARE(host.m->Count(), 1);
        QCOMPARE(stockReader(), oneCheck);
        QVERIFY(last.expired());
        m_msgs->QueueAnswer(Platform::vbOK);
        // The frame has no row in IZAIKO. ReadStock reports this as noRecord, and the box has a
        // text of its own for it instead of quantities.
        d.type(kFrameCd);
        d.enter();
        QCOMPARE(m_msgs->Last().text, QStringLiteral("在庫に登録されていません。\r\n\r\n処理を継続された場合、在庫数をマイナスとして在庫登録します。\r\n\r\n処理を継続しますか。"));
        QCOMPARE(host.m->Count(), 2);
    }

    // The stock check reads the goods' item on a connection of its own,
    // opened for the read and given back after it; without the check
    // nothing is opened.
    void stockCheckReadsTheItemOnItsOwnConnection_data()
    {
        // The last column is the number of connections the key may take. Only a sale with the
        // check switched on needs one; an order (2) takes none even with the switch on.
        QTest::addColumn<long>("gyoumu");
        QTest::addColumn<QString>("check");
        QTest::addColumn<long>("opens");
        QTest::newRow("sale, check on") << 1L << QStringLiteral("1") << 1L;
        QTest::newRow("sale, check off") << 1L << QStringLiteral("0") << 0L;
        QTest::newRow("order, check on") << 2L << QStringLiteral("1") << 0L;
    }
    void stockCheckReadsTheItemOnItsOwnConnection()
    {
        QFETCH(long, gyoumu);
        QFETCH(QString, check);
        QFETCH(long, opens);
        Parm(cn(), 3260, check);
        Host host(gyoumu);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // An item the shop keeps no stock of: the check ends at the item.
        host.choice->queue << Goods(QStringLiteral("G1"), QStringLiteral("09"), 0, 1000, QStringLiteral("006"));
        // The counts are taken directly around the key, so connections used in making the Host do
        // not enter into them.
        const Ado::PoolCounts before = Ado::ConnectionPoolCounts();
        d.fkey(4);
        const Ado::PoolCounts after = Ado::ConnectionPoolCounts();
        QCOMPARE(host.m->Count(), 1);
        // A connection may be newly opened or come out of the pool, depending on what ran before.
        // The sum of both counts each one taken, whichever it was.
        QCOMPARE((after.opened + after.reused) - (before.opened + before.reused), opens);
        // Every connection taken is back among the idle ones.
        QCOMPARE(after.idle - before.idle, int(after.opened - before.opened));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    void purchasePriceAskedForGoodsBoughtAtZero()
    {
        // Parameter 3180 switches the purchase-price entry on. It is asked for because the goods
        // have a purchase price of 0 in the master.
        Parm(cn(), 3180, QStringLiteral("1"));
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // Cancelling makes SIIRE_INPUT return 1, and the control then drops the goods: the unit
        // price does not open.
        m_msgs->QueueInputCancel();
        d.type(kNoPriceCd);
        d.enter();
        QCOMPARE(m_msgs->Last().kind, QStringLiteral("input"));
        QVERIFY(!d.child(QStringLiteral("fraTanka"))->isEnabled());   // nothing taken
        // The second attempt with the same code is answered with 800, and the control goes on to
        // the missing retail price.
        m_msgs->QueueInput(QStringLiteral("800"));
        host.kind()->setEditText(kNoPriceCd);
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtTanka")));
        d.type(QStringLiteral("1500"));
        d.enter();
        // The line carries the 800 from the box as its purchase price, not the 0 of the master.
        QCOMPARE(host.line(1)->STANKA, Yen(800));
    }

    // The purchase-price entry is made by its name for the price asked and
    // let go after it.
    void purchasePriceEntryMadeByItsName()
    {
        // Answers without a box, so the price of 700 on the line can only have come from this
        // object.
        struct Entry : SiireInputCall {
            qint32 SIIRE_INPUT(Currency& price) override
            {
                price = Currency::FromInteger(700);
                return 0;
            }
        };
        Parm(cn(), 3180, QStringLiteral("1"));
        int made = 0;
        std::weak_ptr<Entry> last;
        // RegisterAlbite registers its own creator only when the name is free, so the one put in
        // here stays in use.
        Outside::ScopedRegistration<SiireInputCall> entry(kAlbiteC1, [&] {
            ++made;
            auto e = std::make_shared<Entry>();
            last = e;
            return e;
        });
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        d.type(kNoPriceCd);
        d.enter();
        QCOMPARE(made, 1);
        // The entry is released as soon as the price is there, before the clerk types the unit
        // price.
        QVERIFY(last.expired());
        QVERIFY(d.hasFocus(QStringLiteral("txtTanka")));
        d.type(QStringLiteral("1500"));
        d.enter();
        QCOMPARE(host.line(1)->STANKA, Yen(700));
        // Storing the line does not make a second entry.
        QCOMPARE(made, 1);
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    void componentsThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
        QTest::newRow("system parameters, as the control is made") << "SysCommon.SysCommonC2" << "オブジェクトを作成できません。";
        QTest::newRow("system parameters made nothing") << "SysCommon.SysCommonC2" << "";
        QTest::newRow("purchase-price entry") << kAlbiteC1 << "ファイルが見つかりません。";
        QTest::newRow("stock reader") << Outside::kMasterGoodsExt << "オブジェクトを作成できません。";
        QTest::newRow("stock reader made nothing") << Outside::kMasterGoodsExt << "";
    }

    // A component the goods lines make by its name and cannot: the error
    // goes on to whatever made the control or delivered the key, named on
    // the first line of its description. No control is made, or no price
    // is taken, no stock box shown and no line added; with the component
    // back all goes on.
    void componentsThatCannotBeMade()
    {
        QFETCH(QString, progId);
        QFETCH(QString, cause);
        Parm(cn(), 3180, QStringLiteral("1"));
        // Fails in one of two ways: it returns nothing, or it throws the error a creator would
        // raise. It returns a void pointer so that it is not tied to one component type; the
        // registration casts it.
        auto failing = [progId, cause]() -> std::shared_ptr<void> {
            if (cause.isEmpty()) return nullptr;
            throw Platform::ComError(429, cause, progId);
        };
        std::optional<Platform::ComError> raised;
        // Both ways of failing must reach the caller as the same error: 429 from "CreateObject
        // Function", with the component named in the description.
        auto expectRaised = [&] {
            QVERIFY(raised);
            QCOMPARE(raised->Number(), 429L);
            QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
            QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        };
        // This component is needed while the control is made, so the error comes from the
        // constructor and there is no form to send keys to.
        if (progId == u"SysCommon.SysCommonC2") {
            {
                // The inner block ends the registration, so the Host made after it finds the
                // component again.
                Outside::ScopedRegistration<SysCommon::SysCommonC2> unmade(
                    progId, [&] { return std::static_pointer_cast<SysCommon::SysCommonC2>(failing()); });
                try {
                    SlipGoodsU1 ctl(nullptr, SlipGoodsOutside{});
                } catch (const Platform::ComError& e) {
                    raised = e;
                }
            }
            expectRaised();
            Host host;
            QVERIFY(host.ctl->isEnabled());
            return;
        }
        // The stock reader is made for goods of a stock-managed item.
        const bool stock = progId == Outside::kMasterGoodsExt;
        if (stock)
            Parm(cn(), 3260, QStringLiteral("1"));
        // The frame belongs to a stock-managed item and has a purchase price, so parameter 3180
        // does not interfere and the stock reader is reached. The other goods have a purchase
        // price of 0, which leads to the purchase-price entry.
        const QString code = stock ? kFrameCd : kNoPriceCd;
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        host.kind()->setEditText(code);
        {
            // Held only to keep the component from being made; it works again when the pointer
            // goes at the end of the block.
            std::shared_ptr<void> unmade = stock ? ShopTest::Unmakeable<Outside::MasterGoodsExt>(progId, cause)
                                                 : ShopTest::Unmakeable<SiireInputCall>(progId, cause);
            // The key is sent inside Raised, which returns the error that comes out of handling
            // it.
            raised = ShopTest::Raised([&] { d.enter(); });
        }
        expectRaised();
        // The failure must leave nothing half done: no line on the slip, no row in the grid, no
        // box, and the unit price closed.
        QCOMPARE(host.m->Count(), 0);
        QCOMPARE(host.grid()->Rows(), 0);
        QCOMPARE(m_msgs->Count(), 0);
        QVERIFY(!d.child(QStringLiteral("fraTanka"))->isEnabled());
        // The component back: the price is asked, or the stock box shown
        // and the line taken on OK.
        d.focus(QStringLiteral("cmbSyubetu"));
        host.kind()->setEditText(code);
        if (stock) {
            m_msgs->QueueAnswer(Platform::vbOK);
            // The frame has no stock row, so the box says so, and the queued OK lets the line in.
            d.enter();
            QVERIFY(m_msgs->Last().text.startsWith(QStringLiteral("在庫に登録されていません。")));
            QCOMPARE(host.m->Count(), 1);
        } else {
            m_msgs->QueueInput(QStringLiteral("800"));
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("txtTanka")));
        }
    }

    // Parameters that cannot be read, or a purchase-entry or stock-check
    // switch that is no number, fail the making of the control with that
    // error, and no box shows.
    void parametersThatFailTheControl_data()
    {
        // For the last two rows this column is also the number of the parameter that is set to
        // something other than a number.
        QTest::addColumn<QString>("at");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("unreadable") << "unreadable" << long(Platform::errDatabase)
                                    << ShopTest::LostParameterTable().Description();
        QTest::newRow("purchase entry not a number") << "3180" << long(Platform::errTypeMismatch) << "型が一致しません。";
        QTest::newRow("stock check not a number") << "3260" << long(Platform::errTypeMismatch) << "型が一致しません。";
    }
    void parametersThatFailTheControl()
    {
        QFETCH(QString, at);
        QFETCH(long, number);
        QFETCH(QString, description);
        // Kept until the end of the test, so the parameters are unreadable while the control is
        // being made.
        std::shared_ptr<void> unreadable;
        if (at == u"unreadable")
            unreadable = ShopTest::Unreadable();
        else
            Parm(cn(), at.toInt(), QStringLiteral("x"));
        long raised = 0;
        QString text;
        try {
            SlipGoodsU1 ctl(nullptr, SlipGoodsOutside{});
        } catch (const Platform::ComError& e) {
            raised = e.Number();
            text = e.Description();
        } catch (const ::Common::ValueError& e) {
            raised = e.Number();
            text = e.Description();
        }
        QCOMPARE(raised, number);
        QCOMPARE(text, description);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // ---- company rules and the change guard --------------------------------

    void rowLimitOfACompany()
    {
        // The row limit depends on the company, so KIGYO is set before the Host is made.
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000011"));
        Host host;
        for (int i = 1; i <= 98; ++i) {
            auto l = host.m->Add();
            l->MEISAI_CD = QStringLiteral("09");
            l->SYORI_KBN = QStringLiteral("1");
            l->LINE_NO = qint16(i);
        }
        // The list does not match the lines added by hand, so it is emptied and built by Requery.
        host.inf->clear();
        host.ctl->Requery();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        GoodsData withProcessing = Goods(QStringLiteral("W"), QStringLiteral("09"), 0, 1000);
        // These goods need two rows, their own and one for the processing: 98 + 2 = 100, one more
        // than the 99 allowed.
        withProcessing.KAKOU_COUNT = 1;
        withProcessing.KAKOU[0] = QStringLiteral("面取り");
        host.choice->queue << withProcessing << Goods(QStringLiteral("N"), QStringLiteral("09"), 0, 1000);
        d.fkey(4);
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(m_msgs->Last().text, QStringLiteral("これ以上行を追加できません。"));
        // The goods are refused as a whole; taking the goods line and leaving out its processing
        // would fill row 99 with an incomplete entry.
        QCOMPARE(host.m->Count(), 98);
        d.fkey(4);
        QCOMPARE(m_msgs->Count(), 1);
        // Goods of a single row still fit and take the last number, 99.
        QCOMPARE(host.m->Count(), 99);
        QCOMPARE(host.line(99)->LINE_NO, qint16(99));
    }

    void itemFamiliesOfACompany_data()
    {
        // Goods are entered in the order of the list, and "taken" says how many of them become
        // lines. "shown" holds the code of each box, or its full text when the box has no code.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("bc");  // the goods' BC kind: other goods, or a lens for both eyes
        const QString family = QStringLiteral("その組み合わせは無効です。異なる品目を入力する場合は「次ページ」で、新たな伝票にて入力して下さい。");
        QTest::newRow("010, 020 taken, 030 refused") << QStringList{"010", "020", "030"} << 2 << QStringList{family} << "09";
        QTest::newRow("100 takes 100 and 950 only") << QStringList{"100", "100", "950", "010"} << 3 << QStringList{family}
                                                    << "09";
        // Item 950 is accepted beside 100 in the row above, but not as the first goods of a slip.
        // That refusal uses the general code 50012 and not the family text.
        QTest::newRow("950 cannot come first") << QStringList{"950"} << 0 << QStringList{"50012"} << "09";
        // A second pair of lenses breaks the row rules too: the family box
        // alone is shown.
        QTest::newRow("lenses of 100, then of 200") << QStringList{"100", "200"} << 1 << QStringList{family} << "01";
    }
    void itemFamiliesOfACompany()
    {
        QFETCH(QStringList, items);
        QFETCH(int, taken);
        QFETCH(QStringList, shown);
        QFETCH(QString, bc);
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000008"));
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        for (const QString& item : items) {
            // A lens is handed over for both eyes, other goods without a side, so that each item
            // forms exactly one line.
            host.choice->queue << Goods(QStringLiteral("G") + item, bc, bc == u"01" ? 1 : 0, 1000, item);
            d.fkey(4);
        }
        QCOMPARE(host.m->Count(), taken);
        QStringList seen;
        for (const auto& r : m_msgs->Shown())
            seen << (r.code.isEmpty() ? r.text : r.code);
        QCOMPARE(seen, shown);
    }

    // A line with a discount below it cannot be changed; the last line can.
    void changeGuard()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        goodsThenKind(host, d, {1000}, 1);
        d.type(QStringLiteral("10"));
        d.enter();
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(0);
        d.enter();
        // The rate below was worked out from this line, and changing it would leave the discount
        // of 100 standing on a different price. The clerk is sent back to the kind list.
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50013")});
        QVERIFY(d.hasFocus(QStringLiteral("cmbSyubetu")));
        // The discount line itself (the last) is loaded with its rate open.
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(1);
        d.enter();
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(host.kind()->currentText(), QStringLiteral("値引率"));
        QVERIFY(d.child(QStringLiteral("fraSuryo"))->isEnabled());
        QVERIFY(!d.child(QStringLiteral("fraKingaku"))->isEnabled());
        // From the kind to the rate. The old rate is then selected, so that 20 replaces the 10
        // instead of being added to it.
        d.enter();   // the rate field
        d.child<QLineEdit>(QStringLiteral("txtSuryo"))->selectAll();
        d.type(QStringLiteral("20"));
        d.enter();
        QCOMPARE(host.m->Count(), 2);
        // The discount is changed in place and worked out again: 20% of 1,000 is 200, and the slip
        // still has two lines.
        QCOMPARE(host.line(2)->QTY, 20);
        QCOMPARE(host.line(2)->HYOJI_MNY, Yen(200));
    }

    // The delete-line key follows the grid's chosen row also while the
    // clerk is in the kind list: Esc there chooses the first row, and the
    // key is on exactly when that row may go, as when the grid has the
    // focus (whatever another control left it); F3 then deletes that row.
    void deleteKeyFollowsTheChosenRowWithoutTheFocus_data()
    {
        QTest::addColumn<bool>("lens");          // a lens with its processing, else three other goods
        QTest::addColumn<bool>("keyOn");         // key 3 after Esc in the kind list
        QTest::addColumn<QStringList>("left");   // the goods of the slip after F3
        QTest::newRow("other goods: the first may go") << false << true << QStringList{"G2000", "G3000"};
        QTest::newRow("a lens with processing under it stays") << true << false << QStringList{"L1", "P-1", "P-2"};
    }
    void deleteKeyFollowsTheChosenRowWithoutTheFocus()
    {
        QFETCH(bool, lens);
        QFETCH(bool, keyOn);
        QFETCH(QStringList, left);
        Host host;
        if (lens) {
            GoodsData g = Goods(QStringLiteral("L1"), QStringLiteral("01"), 1, 1500);
            g.KAKOU_COUNT = 2;
            g.KAKOU[0] = QStringLiteral("面取り");
            g.KAKOU_CODE[0] = QStringLiteral("P-1");
            g.K_KOURI_PRC[0] = Yen(500);
            g.KAKOU[1] = QStringLiteral("穴あけ");
            g.KAKOU_CODE[1] = QStringLiteral("P-2");
            g.K_KOURI_PRC[1] = Yen(700);
            host.choice->queue << g;
        } else {
            for (qint64 p : {1000, 2000, 3000})
                host.choice->queue << Goods(QStringLiteral("G%1").arg(p), QStringLiteral("09"), 0, p);
        }
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        // The size is read once at the start, because each press shortens the queue; comparing
        // against the shrinking queue would stop halfway.
        for (int i = int(host.choice->queue.size()); i > 0; --i)
            d.fkey(4);
        QCOMPARE(host.grid()->Rows(), 3);
        // Down the grid to its last row, and back to the kind list.
        d.focus(QStringLiteral("grdDetail"));
        d.key(Qt::Key_Down);
        d.key(Qt::Key_Down);
        QCOMPARE(host.grid()->Row(), 2);
        // The first Esc only leaves the grid. Its row stays at 2, so the move to row 0 further
        // down is the work of the second Esc.
        d.key(Qt::Key_Escape);
        QVERIFY2(d.hasFocus(QStringLiteral("cmbSyubetu")), qPrintable(d.focusName()));
        // Set to the opposite of what is expected, so the check below passes only if the control
        // has set the key itself.
        host.bar->setButtonEnabled(3, !keyOn);
        d.key(Qt::Key_Escape);
        QCOMPARE(host.grid()->Row(), 0);
        QVERIFY2(d.hasFocus(QStringLiteral("cmbSyubetu")), qPrintable(d.focusName()));
        QCOMPARE(host.bar->ButtonEnabled(3), keyOn);
        // With the key off, F3 does nothing and the three goods of the lens case remain. With it
        // on, the first goods go, although the focus is in the kind list.
        d.fkey(3);
        QStringList goods;
        for (int i = 1; i <= host.m->Count(); ++i)
            goods << host.line(i)->GOODS_CD;
        QCOMPARE(goods, left);
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // A button or Shift held on the grid: nothing paints until the
    // release (mouse up, or any key's release), and one row stays selected.
    void gridPaintsAgainAtTheRelease()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        for (qint64 p : {1000, 2000, 3000})
            host.choice->queue << Goods(QStringLiteral("G%1").arg(p), QStringLiteral("09"), 0, p);
        for (int i = 0; i < 3; ++i)
            d.fkey(4);
        QCOMPARE(host.grid()->Rows(), 3);
        d.focus(QStringLiteral("grdDetail"));
        // Each entry names the action, whether the grid paints, and the first and last selected
        // row; two equal numbers mean a single row. Releasing the arrow key already turns painting
        // on again, with Shift still held.
        QCOMPARE(Platform::Testing::HoldOnGrid(host.grid(), 0, 1),
                 (QStringList{"mouse down: off 0-0", "drag: off 1-1", "mouse up: on 1-1", "Shift down: off 1-1",
                              "Shift+Down: off 2-2", "Down up: on 2-2", "Shift up: on 2-2"}));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // Each caption of the array answers to its own index.
    void captionsAnswerByIndex()
    {
        Host host;
        const QStringList titles{QStringLiteral("商品種別"), QStringLiteral("商品名"), QStringLiteral("数量"),
                                 QStringLiteral("単価"), QStringLiteral("金額"), QStringLiteral("消費税"),
                                 QStringLiteral("合計")};
        for (int i = 0; i < titles.size(); ++i) {
            // The index is part of the object name, lblTitle_0 to lblTitle_6, so a caption moved
            // to another place in the order is found under the wrong title.
            auto* l = host.ctl->findChild<QLabel*>(QStringLiteral("lblTitle_%1").arg(i));
            QVERIFY2(l, qPrintable(QString::number(i)));
            QCOMPARE(l->text(), titles[i]);
        }
    }

    void designData()
    {
        Host host;
        Platform::PropertyBag bag;
        // An empty bag must give the defaults, not an error.
        host.ctl->ReadProperties(bag);
        QCOMPARE(host.ctl->Kakutei(), 0);
        // Given as text, while the key number in the next line is a number; both forms have to be
        // read.
        bag.Set(QStringLiteral("Kakutei"), QStringLiteral("1"));
        bag.Set(QStringLiteral("LineDelFncNo"), 7);
        host.ctl->ReadProperties(bag);
        QCOMPARE(host.ctl->Kakutei(), 1);
        Platform::PropertyBag out;
        host.ctl->WriteProperties(out);
        // The Host had set keys 4 and 5 for the reference and the confirmation, yet neither is
        // written: what the bag lacks goes back to its default when read, and defaults are not
        // written.
        QCOMPARE(out.Names(), (QStringList{QStringLiteral("Kakutei"), QStringLiteral("LineDelFncNo")}));
        host.ctl->InitProperties();
        QCOMPARE(host.ctl->GridWidthTwips(), 8765);
        QCOMPARE(host.ctl->Kakutei(), 0);
    }

    // The host's lets of the design data mark their member as changed; a
    // parent switched off is not the control's own Enabled.
    void designMembersMarkChanged()
    {
        Host host;
        // The setters are called through the interface a host sees, to show that the marks are
        // made on that way too.
        SlipControlsApi::SlipGoodsU1* api = host.ctl;
        QStringList marks;
        connect(host.ctl, &SlipGoodsCtl::SlipGoodsU1::PropertyChanged, host.ctl,
                [&](const QString& n) { marks << n; });
        api->setKakutei(1);
        api->setLineDelFncNo(6);
        api->setSansyoFncNo(7);
        api->setKakuteiFncNo(8);
        api->setEnabled(false);
        // Switching it on again through the control itself marks the change as well, hence Enabled
        // twice in the list.
        host.ctl->setEnabled(true);
        QCOMPARE(marks, (QStringList{QStringLiteral("Kakutei"), QStringLiteral("LineDelFncNo"),
                                     QStringLiteral("SansyoFncNo"), QStringLiteral("KakuteiFncNo"),
                                     QStringLiteral("Enabled"), QStringLiteral("Enabled")}));
        marks.clear();
        // Qt counts a child of a disabled parent as disabled, so isEnabled() turns false.
        // Enabled() answers for the control's own setting, and nothing may be marked, because no
        // design data has changed.
        host.form.setEnabled(false);
        QVERIFY(!host.ctl->isEnabled());
        QVERIFY(host.ctl->Enabled());
        QCOMPARE(marks, QStringList());
        Platform::PropertyBag out;
        host.ctl->WriteProperties(out);
        // Enabled is missing because it is back at its default, true.
        QCOMPARE(out.Names(), (QStringList{QStringLiteral("Kakutei"), QStringLiteral("LineDelFncNo"),
                                           QStringLiteral("SansyoFncNo"), QStringLiteral("KakuteiFncNo")}));
    }

    // ---- the line-kind look-ups -------------------------------------------

    void lineKindLookUps()
    {
        SlipGoodsC1 c1;
        c1.setConnection(&cn());
        // The code may be given with or without the leading zero; 5 and 05 find the same kind.
        QCOMPARE(c1.GetName(QStringLiteral("5")), 0);
        QCOMPARE(c1.Name(), QStringLiteral("フレーム"));
        QCOMPARE(c1.GetName(QStringLiteral("05")), 0);
        QCOMPARE(c1.Name(), QStringLiteral("フレーム"));
        QCOMPARE(c1.GetName(QStringLiteral("61")), 0);   // no name
        QCOMPARE(c1.Name(), QString());
        // Kind 02 belongs to the group with MS_PTN_NO1 1, so the list holds the kinds 01, 02 and
        // 03. Their codes come back without the leading zero.
        QCOMPARE(c1.GetAll(QStringLiteral("02"), 1), 0);
        QCOMPARE(c1.Count(), 3);
        QCOMPARE(c1.MeisaiCD(1), QStringLiteral("1"));
        QCOMPARE(c1.MeisaiNM(3), QStringLiteral("レンズ左"));
        QCOMPARE(c1.MeisaiCD(0), QString());
        QCOMPARE(c1.MeisaiCD(4), QString());
        // The kind of the goods, the side, and the expected line kind. The side can change the
        // result for the same goods: 4 gives 1 with side 7, and 4 with no side. A leading zero in
        // the first value is accepted too.
        const struct { const char* bc; const char* side; const char* code; } cases[] = {
            {"01", "2", "2"}, {"4", "7", "1"}, {"4", "", "4"}, {"12", "", "1"},
            {"18", "", "5"}, {"0", "", "4"}, {"7", "", "7"}, {"16", "", "9"},
        };
        for (const auto& c : cases) {
            c1.ConvertCode(QLatin1String(c.bc), QLatin1String(c.side));
            QCOMPARE(c1.Code(), QLatin1String(c.code));
        }
        SlipControlsApi::SlipGoodsC2 fresh;
        QCOMPARE(fresh.MeisaiCode, QString());
        QCOMPARE(fresh.HyojiMny, Yen(0));
    }

    // An entry of a kind list by its Integer index from 1: outside the
    // list the code is empty and the name raises the collection's error.
    void lineKindListEntries_data()
    {
        // Fixes the index as a 16-bit integer on a const method, so a wider type would stop the
        // compilation here.
        static_assert(std::is_same_v<decltype(&SlipGoodsC1::MeisaiCD), QString (SlipGoodsC1::*)(qint16) const>);
        static_assert(std::is_same_v<decltype(&SlipGoodsC1::MeisaiNM), QString (SlipGoodsC1::*)(qint16) const>);
        QTest::addColumn<qint16>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");   // empty: the name raises
        QTest::newRow("first") << qint16(1) << "1" << "レンズ両眼";
        QTest::newRow("last") << qint16(3) << "3" << "レンズ左";
        QTest::newRow("zero") << qint16(0) << "" << "";
        QTest::newRow("one past the last") << qint16(4) << "" << "";
        QTest::newRow("negative") << qint16(-1) << "" << "";
    }
    void lineKindListEntries()
    {
        QFETCH(qint16, index);
        QFETCH(QString, code);
        QFETCH(QString, name);
        SlipGoodsC1 c1;
        c1.setConnection(&cn());
        QCOMPARE(c1.GetAll(QStringLiteral("02"), 1), 0);
        QCOMPARE(c1.Count(), 3);
        QCOMPARE(c1.MeisaiCD(index), code);
        QString read;
        // The text is read into a variable outside the lambda, so it can still be compared when no
        // error came.
        const auto raised = ShopTest::Raised([&] { read = c1.MeisaiNM(index); });
        if (!name.isEmpty()) {
            QVERIFY(!raised);
            QCOMPARE(read, name);
            return;
        }
        QVERIFY(raised);
        // The name of an entry outside the list raises error 9, while MeisaiCD answered the same
        // index with an empty text just above.
        QCOMPARE(raised->Number(), 9L);
        QCOMPARE(raised->Description(), QStringLiteral("インデックスが有効範囲にありません。"));
    }

    // The control on a slip form's width with lines and the discount kinds
    // offered, for a look: $SLIPGOODS_SHOT names the file.
    void screenshot()
    {
        // This one makes a picture and compares nothing, so it is skipped in normal runs.
        if (!qEnvironmentVariableIsSet("SLIPGOODS_SHOT"))
            QSKIP("SLIPGOODS_SHOT is not set");
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmbSyubetu"));
        GoodsData lens = Goods(QStringLiteral("L1"), QStringLiteral("01"), 1, 15000);
        lens.GOODS_NM = QStringLiteral("遠近両用 1.67 薄型");
        lens.KAKOU_COUNT = 1;
        lens.KAKOU[0] = QStringLiteral("面取り");
        lens.K_KOURI_PRC[0] = Yen(500);
        host.choice->queue << lens;
        GoodsData frame = Goods(QStringLiteral("F1"), QStringLiteral("05"), 0, 28000);
        frame.GOODS_NM = QStringLiteral("チタンフレーム 黒");
        host.choice->queue << frame;
        d.fkey(4);
        d.fkey(4);
        ChooseKind(d, 1);
        // The rate is typed but not entered, so the picture shows the entry row in use under the
        // finished lines.
        d.type(QStringLiteral("10"));
        // Qt chooses the picture format by the suffix of the file name; a path that cannot be
        // written fails the test.
        QVERIFY(host.form.grab().save(qEnvironmentVariable("SLIPGOODS_SHOT")));
    }
};

// Provides main() with a QApplication, which the widgets need. The class is declared in a source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(tst_SlipGoods)
#include "tst_slipgoods.moc"
