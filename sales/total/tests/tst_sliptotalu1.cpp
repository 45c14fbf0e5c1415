// The checkout control on a slip form's key bar, driven with keys as a
// clerk drives it, on a shop database of each engine: the slip computed
// into the header and shown, the goods kind read from the item master, the
// deposit typed with Enter (change, refusals, the confirmation stop and the
// register key), the money display and its saved amounts.
#include "SlipTotalCtl.h"

#include "Ado.h"
#include "CheckoutMaster.h"
#include "ComError.h"
#include "AwayAndBack.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "InputFieldU2.h"
#include "PropertyBag.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

// The control's enumerations keep the values its callers pass.
#ifndef Q_MOC_RUN
static_assert(SlipTotalCtl::お買上 == 1 && SlipTotalCtl::お承り == 2 && SlipTotalCtl::お渡し == 3 &&
              SlipTotalCtl::入金 == 4 && SlipTotalCtl::お戻し == 5 && SlipTotalCtl::承り取消 == 6);
static_assert(SlipTotalCtl::通常 == 0 && SlipTotalCtl::修正 == 1 && SlipTotalCtl::削除 == 2);
static_assert(SlipTotalCtl::無し == 0 && SlipTotalCtl::有り == 1);
// The values alone can't tell the enumerations apart, since お承り and 削除 are both 2, so the type of
// one enumerator from each is pinned as well.
static_assert(std::is_same_v<decltype(SlipTotalCtl::お承り), SlipTotalCtl::enum_Gyoumu_SlipTotalU1> &&
              std::is_same_v<decltype(SlipTotalCtl::削除), SlipTotalCtl::enum_Syori_SlipTotalU1> &&
              std::is_same_v<decltype(SlipTotalCtl::有り), SlipTotalCtl::enum_Enabled_SlipTotalU1>);
#endif

using namespace SaleTranLib;
using Common::Currency;
using Platform::Testing::FormDriver;

namespace {

// Set once per process, before main runs, so one run covers one engine; init skips the tests when
// forEngine gives no database for it.
const QString kEngine = ShopTest::engineOfRun();
// Goes both into the settings made by init and into the SysValues lookup of the tax line's name,
// so the two must stay the same text.
const QString kTerm = QStringLiteral("012");

Currency Yen(qint64 v) { return Currency::FromInteger(v); }

// The slip form as far as the checkout needs one: its key bar, a field of
// its own, the shared slip of one page and the control's events.
struct Host {
    // Owns the bar, the field and the control through Qt's parent link; the raw pointers below
    // only refer to them and must not be deleted.
    QWidget form;
    Platform::FuncKeyBar* bar = nullptr;
    QLineEdit* other = nullptr;
    SlipTotalCtl::SlipTotalU1* ctl = nullptr;
    // Host and control hold the same two collections: lines added through m are what the control
    // computes, and the header it fills is read back through h.
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
    // Names of the two connected signals in the order they arrive; an empty list means that
    // neither was raised.
    QStringList events;
    // The register's checkout object counts its calls in the process.
    const int checkoutsBefore = Outside::CheckoutMaster::Calls();

    // gyoumu is a value of the control's first enumeration: the default 1 is お買上, and
    // paymentSlipLeavesThePageKeys passes 4, 入金.
    explicit Host(long gyoumu = 1)
    {
        form.resize(1000, 160);
        auto* col = new QVBoxLayout(&form);
        bar = new Platform::FuncKeyBar(&form);
        bar->setObjectName(QStringLiteral("Func"));
        col->addWidget(bar);
        other = new QLineEdit(&form);
        other->setObjectName(QStringLiteral("txtOther"));
        col->addWidget(other);
        ctl = new SlipTotalCtl::SlipTotalU1(&form);
        ctl->setObjectName(QStringLiteral("ocxKaikei"));
        col->addWidget(ctl);
        bar->setButtonCaption(1, QStringLiteral("01 更新"));
        bar->setButtonCaption(10, QStringLiteral("10 次頁"));
        bar->setButtonCaption(11, QStringLiteral("11 前頁"));
        // The header of a page is item 1, so an empty one has to be there before DenpyoCalk can
        // fill it. The line collection starts empty, and the tests add to it.
        h->Add();
        ctl->setTranH(h);
        ctl->setTranM(m);
        ctl->setButtonEnabled(bar);
        ctl->setGyoumu(gyoumu);
        ctl->setSyori(0);
        // With 1 the cash and change fields are shown; registerLinkShowsCashAndChange checks that
        // 0 and 2 hide them, which would also take txt_Money from the deposit tests.
        ctl->setRegi_Link(1);
        ctl->setAzukarikin_Enable(1);
        ctl->setTaxFlg(1);
        // Makes key 1 the register key, the one that raises DenpyoUpdate when
        // confirmationAndTheRegisterKey presses it on the confirmation stop.
        ctl->setUpdateFncNo(1);
        // With ctl as the context object the connections end with the control; the lambdas write
        // into this Host's events.
        QObject::connect(ctl, &SlipControlsApi::SlipTotalU1::MeisaiRequery, ctl, [this] { events << "MeisaiRequery"; });
        QObject::connect(ctl, &SlipControlsApi::SlipTotalU1::DenpyoUpdate, ctl, [this] { events << "DenpyoUpdate"; });
    }
    // Counts from the construction of this Host, because the process-wide counter still holds the
    // calls of earlier tests and data rows.
    int checkouts() const { return Outside::CheckoutMaster::Calls() - checkoutsBefore; }
    // Fields count from 0 but Mny(n) from 1: money(0) to money(5) are Mny(1) to Mny(6). Mny(7) is
    // the typed deposit, which has no field here, and money(6), the change, is Mny(8).
    QString money(int i) const { return ctl->findChild<InputFieldCtl::InputFieldU2*>(QStringLiteral("ocx_Money_%1").arg(i))->Text(); }
    QStringList moneys() const
    {
        QStringList out;
        for (int i = 0; i < 7; ++i)
            out << money(i);
        return out;
    }
    // Returns the record stored in the collection, not the local copy, so a test can go on setting
    // fields after the call. The reference holds as long as the line stays in m.
    SaleTranC4& line(const char* kind, const char* syori, qint64 jtanka, qint32 qty = 1)
    {
        SaleTranC4 l;
        l.MEISAI_CD = QString::fromLatin1(kind);
        l.SYORI_KBN = QString::fromLatin1(syori);
        l.TAX_KBN = QStringLiteral("0");
        l.QTY = qty;
        l.JTANKA = Yen(jtanka);
        // Count is read before Add, so the first line gets number 1 and the numbers follow the
        // positions in the collection.
        l.LINE_NO = qint16(m->Count() + 1);
        return *m->Add(l);
    }
    // A payment has neither quantity nor unit price; its amount stands in HYOJI_MNY, written
    // straight into the stored line.
    SaleTranC4& payment(const char* kind, qint64 amount)
    {
        SaleTranC4& l = line(kind, "3", 0, 0);
        l.HYOJI_MNY = Yen(amount);
        return l;
    }
};

} // namespace

// Qt Test calls init and cleanup round each test function and each data row, so every case gets
// its own database handle, settings and message recorder. A test builds a Host, drives it through
// FormDriver or calls the control directly, then compares the money fields, the shared header, the
// recorded events and the message codes. Host has to be built after init, since the settings and
// the tax rate are put in place there.
class tst_SlipTotalU1 : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    // The code is quoted as text, but gdsKbn goes into the statement as it stands, so that the
    // caller can pass NULL as well as a number.
    void item(const QString& code, const QString& gdsKbn)
    {
        m_db->connection().Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN) VALUES (") +
                                   Ado::Sql::Text(code) + QStringLiteral(", 'x', ") + gdsKbn + QStringLiteral(")"));
    }

    // A slip of cash 3,000 shown (deposit entry tests).
    static void showCash(Host& host, long cash) { host.ctl->Requery2(cash, 0, cash, cash, 0, cash); }

private slots:
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        // Needs the connection string of the open database, so it comes after the skip check. The
        // same string is passed for both connections.
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"), QStringLiteral("000001"), kTerm);
        // This is the rate computesTheSlipIntoTheHeader expects from TaxRate and uses for its tax
        // of 720.
        m_db->connection().Execute(
            QStringLiteral("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE) VALUES ('000', 0.08)"));
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so the settings that name the database go
        // before the database itself.
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    // ---- the computation into the header and the display -----------------

    void computesTheSlipIntoTheHeader()
    {
        Host host;
        QCOMPARE(host.ctl->TaxRate(), 0.08);
        SaleTranC4& lens = host.line("01", "1", 5000, 2);
        lens.GOODS_NAME = QStringLiteral("遠近レンズ");
        // Quantity 10 on this line takes off a tenth of the goods: 5,000 x 2 = 10,000 less 1,000
        // leaves the total of 9,000, and 8 percent of that is the tax of 720.
        host.line("51", "1", 0, 10);
        host.payment("71", 3000);
        host.payment("81", 2000);
        host.ctl->setTantou_Cd(QStringLiteral("0000007"));
        host.ctl->setHanbai_Kbn(QStringLiteral("1"));
        QCOMPARE(host.ctl->DenpyoCalk(), 0);
        const SaleTranC2& hd = *host.h->Item(1);
        QCOMPARE(hd.TOTAL_MNY, Yen(9000));
        QCOMPARE(hd.SDISC1_MNY, Yen(1000));
        QCOMPARE(hd.TAX_MNY, Yen(720));
        // Both payments count here, 3,000 + 2,000, while the two cash amounts below hold the 71
        // line alone.
        QCOMPARE(hd.INTOTAL_MNY, Yen(5000));
        QCOMPARE(hd.INCASH_MNY, Yen(3000));
        QCOMPARE(hd.IN_MNY, Yen(3000));
        QCOMPARE(hd.LNS_NAME, QStringLiteral("遠近レンズ"));
        QCOMPARE(hd.KUMIAWASE_KBN, QStringLiteral("01"));
        QCOMPARE(hd.GOODS_KBN, QStringLiteral("1"));
        QCOMPARE(hd.MSET_MNY, Yen(9000));
        QCOMPARE(hd.TANTOU_CD, QStringLiteral("0000007"));
        QCOMPARE(hd.HANBAI_KBN, QStringLiteral("1"));
        // The tax line, named by the slip values.
        const SaleTranC4& tax = *host.m->Item(5);
        // Four lines were added above, so the tax line appended by the computation is the fifth.
        QCOMPARE(tax.MEISAI_CD, QStringLiteral("61"));
        QString name;
        // The expected name is looked up in the same database instead of being written here, so
        // the test doesn't depend on its wording.
        Outside::SysValues(m_db->connectionString(), kTerm).CodeName(QStringLiteral("01"), QStringLiteral("61"), name);
        QCOMPARE(tax.TORI_CD1, name);
        // 9,000 + 720 = 9,720, less 5,000 paid leaves 4,720, then the cash of 3,000. The change
        // stays empty because no deposit was entered.
        QCOMPARE(host.moneys(), (QStringList{"9,000", "720", "9,720", "5,000", "4,720", "3,000", ""}));
        QCOMPARE(host.ctl->Mny(1), 9000L);
        QCOMPARE(host.ctl->Mny(2), 720L);
        QCOMPARE(host.ctl->Mny(5), 4720L);
        QCOMPARE(host.ctl->zandaka(), 4720.0);
        // A whole computation asks the form exactly once to show its lines again.
        QCOMPARE(host.events, QStringList{"MeisaiRequery"});
        QCOMPARE(m_msgs->Count(), 0);
    }

    void aStoppedComputationLeavesTheHeaderAndDisplay()
    {
        Host host;
        host.line("01", "1", 3000);
        // The 5,000 of this line is more than the 3,000 of goods, and the computation stops with
        // -1 and message 50023.
        SaleTranC4& d = host.line("52", "1", 0, 0);
        d.HYOJI_MNY = Yen(5000);
        // Puts easily recognized amounts on the display, so that a first field still reading 1
        // afterwards proves the stopped run wrote nothing there.
        host.ctl->Requery2(1, 2, 3, 4, 5, 6);
        QCOMPARE(host.ctl->DenpyoCalk(), -1);
        QCOMPARE(m_msgs->Codes(), QStringList{"50023"});
        QCOMPARE(m_msgs->Last().buttons, 0);
        QCOMPARE(host.h->Item(1)->TOTAL_MNY, Currency());
        QCOMPARE(host.money(0), QStringLiteral("1"));
        QVERIFY(host.events.isEmpty());
    }

    void goodsKindFromTheItemMaster_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<long>("error");
        QTest::newRow("known") << "301" << "3" << 0L;
        // Code 399 is never inserted. An item missing from the master gives an empty goods kind
        // and lets the computation finish, unlike an item present with NULL.
        QTest::newRow("unknown") << "399" << "" << 0L;
        // An item whose goods kind was left empty stops the computation
        // with the error, to the slip form: no header goes on without a
        // goods kind.
        QTest::newRow("kind left empty") << "302" << "" << 94L;
    }
    void goodsKindFromTheItemMaster()
    {
        QFETCH(QString, code);
        QFETCH(QString, kind);
        QFETCH(long, error);
        item(QStringLiteral("301"), QStringLiteral("3"));
        item(QStringLiteral("302"), QStringLiteral("NULL"));
        Host host;
        // line returns the stored record, so the item code can be set in the same statement.
        host.line("09", "1", 1500).BUNRUI_CD = code;
        try {
            QCOMPARE(host.ctl->DenpyoCalk(), 0);
            // Without this check the row for 302 would pass even if no error came, because its
            // expected kind is empty too.
            QCOMPARE(error, 0L);
        } catch (const Platform::ComError& e) {
            // Also fails the rows that expect no error, since their expected number is 0.
            QCOMPARE(e.Number(), error);
            QCOMPARE(e.Description(), QStringLiteral("Null の使い方が不正です。"));
            QCOMPARE(e.Source(), QStringLiteral("SlipTotal.prf_GdsKbnGet"));
            QVERIFY(host.events.isEmpty());
            return;
        }
        QCOMPARE(host.h->Item(1)->GOODS_KBN, kind);
        QCOMPARE(host.h->Item(1)->KUMIAWASE_KBN, QStringLiteral("91"));
        QCOMPARE(host.h->Item(1)->DUMMY_MNY, Yen(1500));
    }

    void returnCaption()
    {
        Host host;
        auto* caption = host.ctl->findChild<QLabel*>(QStringLiteral("lblMeisai_3"));
        QCOMPARE(caption->text(), QStringLiteral("　入金"));
        // 5 is お戻し: money goes back to the customer, so the caption turns to 返金. Setting 1 again
        // must bring the first caption back.
        host.ctl->setGyoumu(5);
        QCOMPARE(caption->text(), QStringLiteral("　返金"));
        host.ctl->setGyoumu(1);
        QCOMPARE(caption->text(), QStringLiteral("　入金"));
    }

    void registerLinkShowsCashAndChange()
    {
        Host host;
        // Host doesn't show its form, and isVisible is false for children of a hidden window, so
        // the driver is created before visibility is asked.
        FormDriver d(&host.form);
        const QStringList names{"ocx_Money_5", "ocx_Money_6", "lblMeisai_5", "lblMeisai_6", "lblazukari", "txt_Money"};
        const auto shown = [&] {
            QList<bool> v;
            for (const QString& n : names)
                v << d.child(n)->isVisible();
            return v;
        };
        QCOMPARE(shown(), QList<bool>(6, true));
        host.ctl->setRegi_Link(0);
        QCOMPARE(shown(), QList<bool>(6, false));
        // The field next to the hidden ones has to stay, since the balance is shown with or
        // without the register.
        QVERIFY(d.child(QStringLiteral("ocx_Money_4"))->isVisible());
        host.ctl->setRegi_Link(2);
        // 2 hides the fields like 0 does: the link counts as on for 1, not for just any value
        // other than 0.
        QCOMPARE(shown(), QList<bool>(6, false));
        host.ctl->setRegi_Link(1);
        QCOMPARE(shown(), QList<bool>(6, true));
    }

    void requeryOfAnEmptyHeader()
    {
        Host host;
        // Replaces the collection with one that has no item 1. Requery then blanks the amounts
        // left by Requery2 instead of raising the error for a bad position.
        host.h = std::make_shared<SaleTranC1>();
        host.ctl->setTranH(host.h);
        host.ctl->Requery2(1, 2, 3, 4, 5, 6);
        host.ctl->Requery();
        QCOMPARE(host.moneys(), QStringList(7, QString()));
        QCOMPARE(host.events, QStringList{"MeisaiRequery"});
        // Mended: empty money fields read as 0.
        for (int n = 1; n <= 8; ++n)
            QCOMPARE(host.ctl->Mny(n), 0L);
        QCOMPARE(host.ctl->zandaka(), 0.0);
    }

    void requeryWithoutAHeaderCollection()
    {
        Host host;
        // No collection at all is a different case from an empty one: Requery raises an error here
        // instead of blanking the fields.
        host.ctl->setTranH(nullptr);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, host.ctl->Requery());
    }

    void requeryOfGivenAmounts()
    {
        Host host;
        host.ctl->Requery2(1000, 80, 1080, 500, 580, 500);
        QCOMPARE(host.moneys(), (QStringList{"1,000", "80", "1,080", "500", "580", "500", ""}));
        // Requery2 only shows what it is given; unlike Requery and DenpyoCalk it raises no
        // MeisaiRequery.
        QVERIFY(host.events.isEmpty());
        // Amounts of a return are negative: the sign stands before the separated digits, and Mny
        // reads "-1,080" back as -1080.
        host.ctl->Requery2(-1000, -80, -1080, 0, -1080, 0);
        QCOMPARE(host.money(2), QStringLiteral("-1,080"));
        QCOMPARE(host.ctl->Mny(3), -1080L);
    }

    void propertiesKeepTheLastField()
    {
        Host host;
        host.ctl->Requery2(1, 2, 3, 4, 5, 6);
        auto* f6 = host.ctl->findChild<InputFieldCtl::InputFieldU2*>(QStringLiteral("ocx_Money_6"));
        // The other fields hold 1 to 6, so finding 12 in all seven after ReadProperties shows that
        // a single text is kept, the one of this last field.
        f6->setText(QStringLiteral("12"));
        Platform::PropertyBag bag;
        host.ctl->WriteProperties(bag);
        Host again;
        again.ctl->ReadProperties(bag);
        QCOMPARE(again.moneys(), QStringList(7, QStringLiteral("12")));
    }

    void savedAmountsComeBack()
    {
        Host host;
        host.ctl->Requery2(10000, 2345, 12345, 0, 12345, 0);
        host.ctl->backup_kaikei();
        // Blanks the seven fields, so backup_kaikei has to run first for restore_kaikei to have
        // anything to bring back.
        host.ctl->format_kaikei();
        QCOMPARE(host.moneys(), QStringList(7, QString()));
        host.ctl->restore_kaikei();
        QCOMPARE(host.money(2), QStringLiteral("12,345"));
        QCOMPARE(host.money(0), QStringLiteral("10,000"));
    }

    // ---- the deposit -------------------------------------------------------

    // The members by name the slip form calls: Mny1 .. Mny8 read the money
    // fields, the deposit and the change as Mny(n) does; Free1_Cd ..
    // Free4_Cd reach the slip header's free item codes.
    void namedMembers_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<long>("value");
        // The first six are the amounts namedMembers gives to Requery2. The last two come from the
        // typed deposit: 1,000, and 1,000 - 50 of cash = 950 change.
        const long shown[] = {100, 8, 108, 50, 58, 50, 1000, 950};
        for (int n = 1; n <= 8; ++n)
            QTest::newRow(qPrintable(QStringLiteral("Mny%1").arg(n))) << QStringLiteral("Mny%1").arg(n) << shown[n - 1];
        // Each code gets a value of its own, 11 to 14, so a setter that writes into a neighbour's
        // code is noticed.
        for (int n = 1; n <= 4; ++n)
            QTest::newRow(qPrintable(QStringLiteral("Free%1_Cd").arg(n))) << QStringLiteral("Free%1_Cd").arg(n) << long(10 + n);
    }
    void namedMembers()
    {
        QFETCH(QString, member);
        QFETCH(long, value);
        using Api = SlipControlsApi::SlipTotalU1;
        // Pointers to the members of the API class, so each is called by its own name as the slip
        // form does, not through Mny(n).
        const QHash<QString, long (Api::*)() const> reads = {
            {"Mny1", &Api::Mny1}, {"Mny2", &Api::Mny2}, {"Mny3", &Api::Mny3}, {"Mny4", &Api::Mny4},
            {"Mny5", &Api::Mny5}, {"Mny6", &Api::Mny6}, {"Mny7", &Api::Mny7}, {"Mny8", &Api::Mny8}};
        const QHash<QString, void (Api::*)(int)> lets = {
            {"Free1_Cd", &Api::setFree1_Cd}, {"Free2_Cd", &Api::setFree2_Cd},
            {"Free3_Cd", &Api::setFree3_Cd}, {"Free4_Cd", &Api::setFree4_Cd}};
        Host host;
        Api& api = *host.ctl;
        if (reads.contains(member)) {
            host.ctl->Requery2(100, 8, 108, 50, 58, 50);
            FormDriver d(&host.form);
            d.focus(QStringLiteral("txt_Money"));
            d.type(QStringLiteral("1000"));
            d.enter();
            QCOMPARE((api.*reads[member])(), value);
            // The digit after "Mny" is the argument of the general reader: "Mny7" gives Mny(7).
            QCOMPARE((api.*reads[member])(), host.ctl->Mny(member.mid(3).toInt()));
            return;
        }
        (api.*lets[member])(int(value));
        host.line("01", "1", 1000);
        // The free codes reach the header only through a computation, so one is run before they
        // are compared.
        QCOMPARE(host.ctl->DenpyoCalk(), 0);
        const SaleTranC2& hd = *host.h->Item(1);
        const qint16 codes[] = {hd.FREE1_CD, hd.FREE2_CD, hd.FREE3_CD, hd.FREE4_CD};
        // Takes the digit out of the name, 2 from "Free2_Cd". That code must hold the value and
        // the other three must stay 0.
        const int n = member.mid(4, 1).toInt();
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(long(codes[i - 1]), i == n ? value : 0L);
    }

    void deposit_data()
    {
        QTest::addColumn<long>("cash");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("change");
        QTest::addColumn<long>("mny7");
        QTest::addColumn<long>("mny8");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("checkouts");
        // Enter on an empty box means the exact cash was handed over: the deposit becomes 3,000,
        // the change 0, and the box is filled with "3,000".
        QTest::newRow("empty takes the cash") << 3000L << "" << "" << "0" << 3000L << 0L << true << 1;
        QTest::newRow("5000 against 3,000") << 3000L << "5000" << "" << "2,000" << 5000L << 2000L << true << 1;
        // Less than the cash due is refused with a code of its own, 50028; the amount and the
        // change stay 0, and the checkout isn't called.
        QTest::newRow("2000 against 3,000") << 3000L << "2000" << "50028" << "" << 0L << 0L << false << 0;
        QTest::newRow("1,000,000,000") << 3000L << "1000000000" << "50027" << "" << 0L << 0L << false << 0;
        QTest::newRow("500 without cash") << 0L << "500" << "50027" << "" << 0L << 0L << false << 0;
        // Zero is accepted when no cash is due and the focus moves on, but there is nothing for
        // the register, so no checkout call and no change. Any real amount, as in the row above,
        // is refused.
        QTest::newRow("0 without cash") << 0L << "0" << "" << "" << 0L << 0L << true << 0;
    }
    void deposit()
    {
        QFETCH(long, cash);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, change);
        QFETCH(long, mny7);
        QFETCH(long, mny8);
        QFETCH(bool, confirmed);
        QFETCH(int, checkouts);
        Host host;
        showCash(host, cash);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("預り金を入力してください。"));
        d.type(typed);
        d.enter();
        QCOMPARE(m_msgs->Codes().join(QLatin1Char(',')), message);
        QCOMPARE(host.money(6), change);
        QCOMPARE(host.ctl->Mny(7), mny7);
        QCOMPARE(host.ctl->Mny(8), mny8);
        // The focus reaches the confirmation stop only when the deposit was accepted.
        QCOMPARE(d.hasFocus(QStringLiteral("txt_Kaknin")), confirmed);
        QCOMPARE(host.checkouts(), checkouts);
        auto* box = d.child<QLineEdit>(QStringLiteral("txt_Money"));
        if (!message.isEmpty()) {
            QVERIFY(d.hasFocus(QStringLiteral("txt_Money")));
            // A refused text stays in the box selected whole, so the next digits typed replace it.
            QCOMPARE(box->selectedText(), box->text());
        }
        if (typed.isEmpty())
            QCOMPARE(box->text(), QStringLiteral("3,000"));
    }

    void aKeyAfterTheDepositClearsIt()
    {
        Host host;
        showCash(host, 3000);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        d.type(QStringLiteral("5000"));
        d.enter();
        QCOMPARE(host.ctl->Mny(8), 2000L);
        d.focus(QStringLiteral("txt_Money"));
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("5000"));
        // Even a cursor key that alters no text voids the accepted deposit, so amount and change
        // read 0 until Enter accepts it again.
        d.key(Qt::Key_Right);
        QCOMPARE(host.ctl->Mny(7), 0L);
        QCOMPARE(host.ctl->Mny(8), 0L);
        d.enter();
        QCOMPARE(host.ctl->Mny(7), 5000L);
        QCOMPARE(host.ctl->Mny(8), 2000L);
        // Each accepted deposit calls the register's checkout once.
        QCOMPARE(host.checkouts(), 2);
    }

    void depositFieldFormats()
    {
        Host host;
        FormDriver d(&host.form);
        auto* box = d.child<QLineEdit>(QStringLiteral("txt_Money"));
        box->setText(QStringLiteral("1,234"));
        d.focus(QStringLiteral("txt_Money"));
        // Entering the field takes the separators out and selects the digits; leaving it puts the
        // separators back.
        QCOMPARE(box->text(), QStringLiteral("1234"));
        QCOMPARE(box->selectedText(), QStringLiteral("1234"));
        d.focus(QStringLiteral("txtOther"));
        QCOMPARE(box->text(), QStringLiteral("1,234"));
        // Set while the focus is on the other field, so the next entry shows that a 0 is emptied
        // and needn't be deleted before typing.
        box->setText(QStringLiteral("0"));
        d.focus(QStringLiteral("txt_Money"));
        QCOMPARE(box->text(), QString());
    }

    // The deposit clicked into after the focus was elsewhere is selected
    // whole (without its separators), as when it is entered by the keys:
    // what is typed replaces it.
    void depositClickedIntoIsSelectedWhole()
    {
        Host host;
        FormDriver d(&host.form);
        auto* box = d.child<QLineEdit>(QStringLiteral("txt_Money"));
        box->setText(QStringLiteral("1,234"));
        d.focus(QStringLiteral("txtOther"));
        // A line edit places its cursor on the mouse press, after the focus has arrived, which
        // would undo a selection made on entry. The click is therefore tested apart from the keys.
        d.click(QStringLiteral("txt_Money"));
        QVERIFY(d.hasFocus(QStringLiteral("txt_Money")));
        QCOMPARE(box->selectedText(), QStringLiteral("1234"));
        d.type(QStringLiteral("5"));
        QCOMPARE(box->text(), QStringLiteral("5"));
    }

    // A box over the slip or another program in front is no leaving of
    // the deposit: what the clerk goes on typing follows what he typed.
    void depositTypingGoesOnAfterABoxOrAnotherProgram_data()
    {
        QTest::addColumn<bool>("box");
        QTest::newRow("box") << true;
        QTest::newRow("another program") << false;
    }
    void depositTypingGoesOnAfterABoxOrAnotherProgram()
    {
        QFETCH(bool, box);
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        d.type(QStringLiteral("12"));
        ShopTest::AwayAndBack(d, box ? QStringLiteral("box") : QStringLiteral("another program"));
        QVERIFY(d.hasFocus(QStringLiteral("txt_Money")));
        // Had the return counted as a new entry, the 12 would be selected and these digits would
        // replace it, leaving 00 instead of 1200.
        d.type(QStringLiteral("00"));
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("1200"));
    }

    // Shift+Insert, the edit menu and a drop put nothing into the deposit,
    // as Ctrl+V puts nothing; an input-method commit meets the key filter.
    void nothingIsPastedIntoTheDeposit()
    {
        Host host;
        showCash(host, 3000);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        auto* box = d.child<QLineEdit>(QStringLiteral("txt_Money"));
        // Each pair is the text offered and what an input-method commit leaves of it: the minus
        // sign is dropped, and full-width digits don't count as digits. The other ways must leave
        // nothing.
        const QList<QPair<QString, QString>> cases = {
            {QStringLiteral("-5"), QStringLiteral("5")},
            {QStringLiteral("5000"), QStringLiteral("5000")},
            {QStringLiteral("１２"), QString()},
        };
        for (const auto& [text, committed] : cases) {
            for (FormDriver::By by : FormDriver::AllWays) {
                // Emptied before each way, so that what one way left behind isn't taken for the
                // result of the next.
                box->clear();
                d.arrive(text, by);
                const QString expected = by == FormDriver::By::commit ? committed : QString();
                QVERIFY2(box->text() == expected,
                         qPrintable(QStringLiteral("%1 by %2: \"%3\"").arg(text, FormDriver::NameOf(by), box->text())));
            }
        }
        // Unwanted text is dropped silently; messages are kept for Enter.
        QCOMPARE(m_msgs->Count(), 0);
    }

    void onlyDigitsAreTyped()
    {
        Host host;
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        // The letter and the minus sign are dropped one by one while the digits round them are
        // kept. Backspace below must still get through the filter.
        d.type(QStringLiteral("12a-3"));
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("123"));
        d.key(Qt::Key_Backspace);
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("999"));
        d.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("12"));
        // Text that is no number (pasted some other way) is refused.
        d.child<QLineEdit>(QStringLiteral("txt_Money"))->setText(QStringLiteral("12x"));
        // setText goes past the key filter, so Enter has to check the text itself: message 50027,
        // with the text left for the clerk to correct.
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{"50027"});
        QCOMPARE(d.text(QStringLiteral("txt_Money")), QStringLiteral("12x"));
    }

    void confirmationAndTheRegisterKey()
    {
        Host host;
        host.ctl->setProb_NextFlg(true);
        showCash(host, 3000);
        FormDriver d(&host.form);
        // All three keys start disabled, so each one found enabled later was switched on by the
        // control.
        for (int k : {1, 10, 11})
            host.bar->setButtonEnabled(k, false);
        d.focus(QStringLiteral("txt_Money"));
        QVERIFY(host.bar->ButtonEnabled(10));
        QVERIFY(host.bar->ButtonEnabled(11));
        // The box is empty and 3,000 is due, so Enter takes the cash as the deposit and goes on to
        // the stop.
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_Kaknin")));
        QCOMPARE(host.bar->GuideText(), QStringLiteral("入力に誤りがなければ、更新を押してください。"));
        QVERIFY(host.bar->ButtonEnabled(1));
        // The stop takes no text, not even digits; it is there to hold the focus until the
        // register key is pressed.
        d.type(QStringLiteral("x1"));
        QCOMPARE(d.text(QStringLiteral("txt_Kaknin")), QString());
        d.fkey(1);
        QCOMPARE(host.events, QStringList{"DenpyoUpdate"});
        // Leaving the control puts the keys back as they were before it was entered, here
        // disabled.
        d.focus(QStringLiteral("txtOther"));
        for (int k : {1, 10, 11})
            QVERIFY(!host.bar->ButtonEnabled(k));
        // The register key outside the control is the host's alone.
        host.bar->setButtonEnabled(1, true);
        // The key is enabled again but the focus is outside the control, so no second DenpyoUpdate
        // may be added.
        d.fkey(1);
        QCOMPARE(host.events, QStringList{"DenpyoUpdate"});
    }

    // The right button on the deposit and the confirmation stop shows the
    // control's own menu (one item that does nothing), never the edit menu.
    void rightButtonShowsTheControlsMenu_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("deposit") << "txt_Money";
        QTest::newRow("confirmation") << "txt_Kaknin";
    }
    void rightButtonShowsTheControlsMenu()
    {
        QFETCH(QString, field);
        Host host;
        showCash(host, 3000);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txt_Money"));
        // The confirmation stop is reached as a clerk reaches it, by Enter on an accepted deposit.
        if (field == QLatin1String("txt_Kaknin"))
            d.enter();
        QVERIFY(d.hasFocus(field));
        auto* menu = host.ctl->findChild<QMenu*>(QStringLiteral("MenuPOP"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("MenuPOPSUB"));
        auto* edit = d.child<QLineEdit>(field);
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        // Sent straight to the field, so the result depends on how the field handles the request
        // and not on where the pointer is.
        QApplication::sendEvent(edit, &asked);
        QVERIFY(menu->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(menu));
        // An open popup takes the mouse and keyboard input, so it is closed before the test ends.
        menu->hide();
    }

    // After the deposit the focus rests on the confirmation stop: a clerk
    // sees it by its caption above it, its width and its colour while it
    // waits for the register key.
    void confirmationStopIsVisible()
    {
        Host host;
        showCash(host, 3000);
        FormDriver d(&host.form);
        auto* stop = d.child<QLineEdit>(QStringLiteral("txt_Kaknin"));
        auto* caption = d.child<QLabel>(QStringLiteral("lblKaknin"));
        QCOMPARE(caption->text(), QStringLiteral("確認"));
        QVERIFY(caption->isVisible());
        QVERIFY(stop->width() >= 40);
        const QRect over = caption->geometry(), box = stop->geometry();
        // The caption ends no lower than the stop begins, and the two overlap sideways, so it
        // really stands over the stop.
        QVERIFY(over.bottom() <= box.top() && over.left() < box.right() && box.left() < over.right());
        // The stop holds no text, so its middle pixel shows the background. It is taken before the
        // focus arrives and compared with the same pixel afterwards.
        const QColor idle = stop->grab().toImage().pixelColor(stop->width() / 2, stop->height() / 2);
        d.focus(QStringLiteral("txt_Money"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_Kaknin")));
        const QColor waiting = stop->grab().toImage().pixelColor(stop->width() / 2, stop->height() / 2);
        QVERIFY(waiting != idle);
    }

    void paymentSlipLeavesThePageKeys()
    {
        // 4 is 入金. Prob_NextFlg is set as in confirmationAndTheRegisterKey, but on this kind of
        // slip the page keys must stay disabled on the deposit, on the stop and after leaving.
        Host host(4);
        host.ctl->setProb_NextFlg(true);
        FormDriver d(&host.form);
        host.bar->setButtonEnabled(10, false);
        host.bar->setButtonEnabled(11, false);
        d.focus(QStringLiteral("txt_Money"));
        QVERIFY(!host.bar->ButtonEnabled(10));
        QVERIFY(!host.bar->ButtonEnabled(11));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_Kaknin")));
        QVERIFY(!host.bar->ButtonEnabled(10));
        d.focus(QStringLiteral("txtOther"));
        QVERIFY(!host.bar->ButtonEnabled(10));
        QVERIFY(!host.bar->ButtonEnabled(11));
    }

    void depositOffDisablesTheField()
    {
        Host host;
        host.ctl->setAzukarikin_Enable(0);
        QVERIFY(!host.ctl->findChild<QLineEdit*>(QStringLiteral("txt_Money"))->isEnabled());
        // As with the register link, 1 alone switches the deposit on; 2 disables it like 0.
        host.ctl->setAzukarikin_Enable(2);
        QVERIFY(!host.ctl->findChild<QLineEdit*>(QStringLiteral("txt_Money"))->isEnabled());
        host.ctl->setAzukarikin_Enable(1);
        QVERIFY(host.ctl->findChild<QLineEdit*>(QStringLiteral("txt_Money"))->isEnabled());
    }
};

// Supplies main with the QApplication the widgets need. The moc output is included below because
// the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_SlipTotalU1)
#include "tst_sliptotalu1.moc"
