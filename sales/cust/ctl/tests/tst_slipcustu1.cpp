// The slip customer header driven with keys as a clerk drives it, on a shop
// database of each engine: Enter in the slip number for a new sale or order
// (a number issued, the fields opened), for a correction (the slip locked
// and loaded; a second terminal refused), the "--1" refusal of the host,
// the walk-in customer, the kanji name's byte limit, the key filters and
// the slip search by kana.
#include "SlipCustMaster.h"
#include "SlipCustU1.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustomerLinks.h"
#include "Factory.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "PropertyBag.h"
#include "RecordLock.h"
#include "SaleTran.h"
#include "ModalBoxMessages.h"
#include "ScriptedMessageService.h"
#include "Sjis.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace SlipCustCtl;
using namespace SaleTranLib;
using Ado::Sql::Text;
using Platform::Testing::FormDriver;

namespace SlipCustTest {

// Read once while the program starts, before the first test runs, so one run covers one engine.
// init hands it to forEngine and skips the test when no database comes back for it.
const QString kEngine = ShopTest::engineOfRun();
const QString kTerm = QStringLiteral("012");
const QString kNo = QStringLiteral("0120000000101");
// The day that the clock override in init holds for the whole test. Slips dated with it count as
// today's, and the kana search expects it back as the text "2026/12/14".
const QDate kToday(2026, 12, 14);

// Rows of an earlier transaction chain.
struct Db {
    // A reference to the connection owned by the test database, so a Db must not outlive that
    // database. db() builds a new one for each call, which costs nothing and holds no rows of its
    // own.
    Ado::Connection& cn;

    // Writes the head of a slip. The business code decides what the later entry makes of the
    // chain: the tests use "01" for the sale, "05" for a return and "06" for a cancelled order.
    // The sub shop, daily flag and total are fixed, so a test that needs another total has to
    // insert its own row.
    void tranH(const QString& shop, qint64 key, const QString& inq, const QString& gyoumu, const QDate& date)
    {
        cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                                  "TH_GYOUMU_CD, TH_TN_DAILY_FLG, TH_TOTAL_MNY, TH_TANTOU_CD) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", ") + Ado::Sql::Date(date) + QStringLiteral(", ") + Text(gyoumu) +
                   QStringLiteral(", '0', 32000, '0000007')"));
    }
    // Writes one line of a slip. Shop and key must equal those given to tranH or openOrder, or the
    // line belongs to no head. The line number keeps two lines of one slip apart.
    void tranM(const QString& shop, qint64 key, int line, const QString& inq, const QString& gyoumu,
               const QString& meisai, qint64 sell)
    {
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_INQ_NO, "
                                  "TM_GYOUMU_CD, TM_MEISAI_CD, TM_SELL_MNY, TM_TAX_KBN, TM_GOODS_NAME, TM_QTY) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") +
                   Ado::Sql::Integer(line) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", ") + Text(gyoumu) +
                   QStringLiteral(", ") + Text(meisai) + QStringLiteral(", ") + Ado::Sql::Integer(sell) +
                   QStringLiteral(", '0', '品', 1)"));
    }
    // Writes the customer of a slip number. Sex '2', age 0 and an empty contact number are fixed,
    // and the correction test relies on them: it expects 女性 and an empty age field. The key goes
    // into the statement unquoted, so it must be SQL text: the word NULL or plain digits such as
    // 1200034.
    void inq(const QString& shop, const QString& inq, const QString& kana, const QString& kanji,
             const QString& key = QStringLiteral("NULL"))
    {
        cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANA_NAME, IQ_KANJI_NAME, "
                                  "IQ_HOME_TELNO, IQ_RENRAKU_TELNO, IQ_SEX, IQ_AGE, IQ_CUBS_UNIQE_KEY) VALUES (") +
                   Text(inq) + QStringLiteral(", ") + Text(shop) + QStringLiteral(", '00', ") + Text(kana) +
                   QStringLiteral(", ") + Text(kanji) + QStringLiteral(", '03-1111-2222', NULL, '2', 0, ") + key +
                   QStringLiteral(")"));
    }
    // An order not yet handed over. Its total of 50000 equals the single line that the delivery
    // test adds with tranM under the same key 12000010, and its slip date of 1 December lies
    // before the test's day.
    void openOrder(const QString& shop, qint64 key, const QString& inq)
    {
        cn.Execute(QStringLiteral("INSERT INTO RJZANH (JH_SHOP_CD, JH_SHOPSUB_CD, JH_UNIQ_KEY, JH_INQ_NO, JH_SLIP_DATE, "
                                  "JH_WATASHI_FLG, JH_PLAN_DATE, JH_TOTAL_MNY, JH_TANTOU_CD) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", '2026/12/01', '0', '2026/12/20', 50000, '0000007')"));
    }
    // Marks a slip number as owing money in a shop. The row carries no amount; it ties the number
    // to the shop, which is how a payment typed at shop 012 can meet a slip of shop 013.
    void receivable(const QString& shop, qint64 key, const QString& inq)
    {
        cn.Execute(QStringLiteral("INSERT INTO RUKAKEH (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY, UH_INQ_NO, UH_SLIP_DATE) "
                                  "VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", ") + Ado::Sql::Date(kToday) + QStringLiteral(")"));
    }
    // An earlier sale of today with its customer.
    void sale(const QString& inqNo = kNo, const QString& key = QStringLiteral("NULL"))
    {
        // Head, lines and customer share one slip number, and head and lines share key 12000001.
        // The two lines of 30000 and 2000 add up to the 32000 that tranH writes as the total.
        tranH(kTerm, 12000001, inqNo, QStringLiteral("01"), kToday);
        tranM(kTerm, 12000001, 1, inqNo, QStringLiteral("01"), QStringLiteral("01"), 30000);
        tranM(kTerm, 12000001, 2, inqNo, QStringLiteral("01"), QStringLiteral("61"), 2000);
        inq(kTerm, inqNo, QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"), QStringLiteral("山田 花子"), key);
    }
};

// The slip lock as another terminal takes it.
class OtherTerminal : public SlipCustReads {
public:
    // Takes the state of the header it will serve, as the base class does, so the other reads go
    // on working against that header. Just the lock is replaced.
    OtherTerminal(SlipCustB1& b, QString cs) : SlipCustReads(b), m_cs(std::move(cs)) {}
    qint16 prf_DenpyoLock(const QString& InqNo) override
    {
        // The owner is spelled out in terminal, host name and process number so that it differs
        // from the owner under which the first header took the lock. Within one test process both
        // would otherwise be the same holder, and the second would not be refused. The result goes
        // back unchanged for the header to judge.
        Outside::RecordLock lock(m_cs, Outside::RecordLock::Owner{QStringLiteral("T2"), QStringLiteral("other-host"), 4242});
        return lock.LockRecord(QStringLiteral("DENPYO"), InqNo);
    }

private:
    QString m_cs;
};

// The slip form as far as the header needs one: its key bar, the shared
// slip of one page, and a log of the header's events.
struct Host {
    // The form is the Qt parent of the bar and the control and deletes them, which is why those
    // two are plain pointers. Declared first, it is destroyed last among these members.
    QWidget form;
    Platform::FuncKeyBar* bar = nullptr;
    SlipCustU1* ctl = nullptr;
    // The three parts of the slip are shared with the control through its setters. A test
    // therefore sees here what the control wrote, such as the number in Item(1) or the count of
    // loaded lines.
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
    std::shared_ptr<SaleTranC5> n = std::make_shared<SaleTranC5>();
    QStringList events;
    // Empty means there is no previous page. The control gets a function that reads this member
    // when it is called, so a test can fill it after the host is built.
    std::optional<PrevPageCustomer> prev;

    // Builds the header as a form would. In these tests gyoumu is 1 for a sale, 2 for an order, 3
    // for a delivery, 4 for a payment and 5 for a return; syori is 0 for new, 1 for correction and
    // 2 for deletion. Other values are passed on as they are, which the test of an unknown kind
    // uses.
    Host(qint16 gyoumu, qint16 syori)
    {
        form.resize(1000, 200);
        auto* col = new QVBoxLayout(&form);
        bar = new Platform::FuncKeyBar(&form);
        bar->setObjectName(QStringLiteral("Func"));
        col->addWidget(bar);
        ctl = new SlipCustU1(&form);
        ctl->setObjectName(QStringLiteral("ocxCustom"));
        col->addWidget(ctl);
        bar->setButtonCaption(2, QStringLiteral("02 該当無"));
        bar->setButtonCaption(4, QStringLiteral("04 参照"));
        // The slip needs its first head before the control gets it: items count from 1, and
        // headInqNo reads Item(1).
        h->Add();
        ctl->setGyoumu(gyoumu);
        ctl->setSyori_kbn(syori);
        ctl->setTranH(h);
        ctl->setTranM(m);
        ctl->setNyukinHist(n);
        ctl->setButtonEnabled(bar);
        ctl->setBusinesCd(QStringLiteral("01"));
        ctl->setPrevPageInf([this] { return prev; });
        // Makes a slot for one signal name. The inner lambda copies the pointer, since the
        // parameter is gone when the slot runs; the names are literals and stay valid. These slots
        // are connected before those a test adds, so an event is in the log before the test's own
        // handler reacts to it.
        const auto log = [this](const char* name) { return [this, name] { events << QLatin1String(name); }; };
        QObject::connect(ctl, &SlipCustU1::NextTantou, ctl, log("NextTantou"));
        QObject::connect(ctl, &SlipCustU1::NextUpdate, ctl, log("NextUpdate"));
        QObject::connect(ctl, &SlipCustU1::NextGoods, ctl, log("NextGoods"));
        QObject::connect(ctl, &SlipCustU1::Requery, ctl, log("Requery"));
        QObject::connect(ctl, &SlipCustU1::Requery2, ctl, log("Requery2"));
        QObject::connect(ctl, &SlipCustU1::fmkaikei, ctl, log("fmkaikei"));
        QObject::connect(ctl, &SlipCustU1::NashiRequery, ctl, log("NashiRequery"));
    }
    QString headInqNo() const { return h->Item(1)->INQ_NO; }
    // The frame must exist under that name, since the result of the search is used without a
    // check. isEnabled is also false when a parent is disabled, so a closed header reports its
    // frames as closed too.
    bool open(const char* frame) const { return ctl->findChild<QFrame*>(QLatin1String(frame))->isEnabled(); }
};

// A customer roster without a window. Showing it returns at once and changes nothing; the choice
// is made later, when the test emits MainMeiboEnd itself. That lets one test look at the state
// between the call and the choice.
class RosterDouble : public SlipRosterCall {
public:
    void setBusinesCd(const QString& value) override { businesCd = value; }
    qint32 Main_Meibo2() override { ++shown; return 0; }
    QString CUSTOM_MEI() const override { return QStringLiteral("佐藤 一郎"); }
    QString KANA_MEI() const override { return QStringLiteral("ｻﾄｳ ｲﾁﾛｳ"); }
    QString HOME_TEL() const override { return QStringLiteral("03-0000-1111"); }
    QString CONNECT_TEL() const override { return QStringLiteral("090-0000-2222"); }
    QString SEX() const override { return sex; }
    qint16 AGE() const override { return 51; }
    double UniqKey() const override { return 1200034; }
    QString CUSTOMER_NO() const override { return QStringLiteral("778"); }
    QString businesCd;
    // Open to the test, which empties it before ending the roster to see what the header shows for
    // a customer without a recorded sex.
    QString sex = QStringLiteral("1");
    int shown = 0;
};

// A reception that knows one customer. For slip number 0120000000555 it fills the inherited fields
// and returns 0; for another number it returns 1 and leaves them alone, which the header answers
// with message 50004.
class ReceptionDouble : public Outside::CustInfoReader {
public:
    qint32 Status() override { return 0; }
    qint32 Read(QString& slipNo) override
    {
        if (slipNo != QLatin1String("0120000000555"))
            return 1;
        KanaName = QStringLiteral("ｽｽﾞｷ ｼﾞﾛｳ");
        KanjiName = QStringLiteral("鈴木 次郎");
        Sex = 1;
        // One day after the test's date, to catch an age taken from the years alone: 2026 less
        // 1980 is 46, but the birthday is still to come on 14 December, so the header must show
        // 45.
        BirthDay = QStringLiteral("1980/12/15");
        HomeTel = QStringLiteral("045-111-2222");
        Staff = QStringLiteral("0000009");
        UniqueKey = 1200077;
        return 0;
    }
};

} // namespace SlipCustTest

using namespace SlipCustTest;

// Each test, and each row of a data table, runs between its own init and cleanup. Rows, locks and
// messages of one case therefore do not reach the next, and a slip number such as kNo can be used
// again throughout.
class tst_SlipCustU1 : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::optional<Common::ClockOverride> m_clock;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    Db db() { return Db{m_db->connection()}; }
    // Tells who holds the lock on a slip number, as text that is empty when nobody does. It asks
    // the lock table through a lock object of its own, so it sees what the header left in the
    // database and not what the header believes.
    QString holder(const QString& inqNo)
    {
        Outside::RecordLock lock(m_db->connectionString());
        return lock.Holder(QStringLiteral("DENPYO"), inqNo);
    }

private slots:
    void init()
    {
        // The database comes first because the settings need its connection string. Without one
        // the test is skipped here and the members below stay empty.
        m_db = ShopTest::TestDb::forEngine(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"), QStringLiteral("000001"), kTerm);
        // Held at ten in the morning, so neither midnight nor the real date can move a slip date
        // or an age while a test runs.
        m_clock.emplace(QDateTime(kToday, QTime(10, 0)));
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, with the database last because the settings
        // name it. Resetting an empty member does nothing, so this also holds after a skipped init
        // and after a test that has dropped the message service itself.
        m_msgs.reset();
        m_clock.reset();
        m_settings.reset();
        m_db.reset();
    }

    // ---- the slip number -------------------------------------------------

    void newSaleIssuesANumberAndOpensTheFields_data()
    {
        // The column type must be the one that QFETCH names, hence the casts in the rows: a bare 1
        // would be stored as int and the fetch would stop the test.
        QTest::addColumn<qint16>("gyoumu");
        QTest::newRow("sale") << qint16(1);
        QTest::newRow("order") << qint16(2);
    }
    void newSaleIssuesANumberAndOpensTheFields()
    {
        QFETCH(qint16, gyoumu);
        Host host(gyoumu, 0);
        FormDriver d(&host.form);
        // The starting state: the focus waits in the number field and the customer fields are
        // closed, so the opened frames checked further down are the work of Enter.
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        QVERIFY(!host.open("fraKanjiNm"));
        d.enter();
        const QString no = d.text(QStringLiteral("txtInqNo"));
        QCOMPARE(no.size(), 13);
        QVERIFY(no.startsWith(kTerm));
        QCOMPARE(host.headInqNo(), no);
        // 1 tells that the number was issued by the header. A number typed by the clerk gives 0,
        // as the test of a typed number shows.
        QCOMPARE(host.ctl->InqNoAutoSaiban(), qint16(1));
        QVERIFY(!host.ctl->Main_inqno().isEmpty());
        QCOMPARE(host.events, QStringList{QStringLiteral("fmkaikei")});
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
        QVERIFY(!host.open("fraInqNo"));
        // The field is closed by now, so the colour that shows is the one of the palette's
        // Disabled group. Reading the active colour would not test what the clerk sees.
        QCOMPARE(d.child<QLineEdit>(QStringLiteral("txtInqNo"))->palette().color(QPalette::Disabled, QPalette::Text),
                 QColor(52, 102, 153));
        for (const char* f : {"fraKanaNm", "fraKanjiNm", "fraTel", "fraCntTel", "fraSex", "fraAge"})
            QVERIFY2(host.open(f), f);
        QCOMPARE(host.bar->GuideText(), QStringLiteral("氏名を入力してください。"));
        // The next page draws its number under the same main number.
        const QString main = host.ctl->Main_inqno();
        // Stands for turning to a new page: the number field is opened again and emptied, while
        // the main number is kept. The second Enter must then draw a different slip number without
        // touching the main one.
        host.ctl->Screen_Init(true);
        d.enter();
        QCOMPARE(host.ctl->Main_inqno(), main);
        QVERIFY(d.text(QStringLiteral("txtInqNo")) != no);
        QCOMPARE(m_msgs->Count(), 0);
    }

    void returningCustomerGoesStraightToStaff()
    {
        Host host(1, 0);
        // Together with the name already filled in, this makes Enter pass over the customer
        // fields. A number is still issued and the number field closed; the only difference is
        // that the control goes on to NextTantou.
        host.ctl->setSinkiSairai(1);
        host.ctl->setKanji_name(QStringLiteral("田中 様"));
        FormDriver d(&host.form);
        d.enter();
        QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("NextTantou")}));
        QCOMPARE(host.ctl->InqNoAutoSaiban(), qint16(1));
        QVERIFY(!host.open("fraInqNo"));
    }

    void typedNumberOfANewSale()
    {
        // A customer row alone, without a slip head, is enough to make the number count as taken.
        db().inq(kTerm, kNo, QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("山田"));
        Host host(1, 0);
        FormDriver d(&host.form);
        // A number with a customer already: refused, selected, the header's
        // number empty again.
        d.type(kNo);
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50001")});
        QCOMPARE(m_msgs->Last().title, QStringLiteral("SlipCust"));
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        QCOMPARE(d.child<QLineEdit>(QStringLiteral("txtInqNo"))->selectedText(), kNo);
        QCOMPARE(host.headInqNo(), QString());
        // A refused number must not stay locked, or other terminals would be shut out of a slip
        // that nobody is working on.
        QVERIFY(holder(kNo).isEmpty());
        // A free number: locked for this terminal, typed (not issued).
        const QString free = QStringLiteral("0120000000777");
        // Typed without clearing the field first: the refused number is still selected, so the
        // first key replaces it.
        d.type(free);
        d.enter();
        QCOMPARE(m_msgs->Count(), 1);
        QCOMPARE(host.headInqNo(), free);
        QCOMPARE(host.ctl->InqNoAutoSaiban(), qint16(0));
        QVERIFY(!holder(free).isEmpty());
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
    }

    void correctionLoadsTheEarlierSaleUnderTheLock()
    {
        // The key 1200034 makes this a register customer, which is what closes the whole header
        // after loading. The same sale with a NULL key leaves it open, as the deletion case shows.
        db().sale(kNo, QStringLiteral("1200034"));
        Host host(1, 1);
        FormDriver d(&host.form);
        d.type(kNo);
        d.enter();
        QCOMPARE(m_msgs->Count(), 0);
        // The order matters to the form: fmkaikei comes at the start of the entry, Requery once
        // the slip is loaded, and NextGoods last to move the focus on.
        QCOMPARE(host.events,
                 (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("Requery"), QStringLiteral("NextGoods")}));
        QVERIFY(!holder(kNo).isEmpty());
        QCOMPARE(host.h->Item(1)->UNIQ_KEY, Common::SlipKey(12000001));
        QCOMPARE(host.h->Item(1)->GYOUMU_CD, QStringLiteral("01"));
        QCOMPARE(host.m->Count(), 2);
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("山田 花子"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        QCOMPARE(d.text(QStringLiteral("txtTel")), QStringLiteral("03-1111-2222"));
        QCOMPARE(d.text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
        QCOMPARE(host.ctl->sex(), qint16(2));
        QCOMPARE(d.text(QStringLiteral("txtAge")), QString());  // age 0 shows empty
        QCOMPARE(host.ctl->CubsUniqKey(), 1200034.0);
        // A register customer: the whole header is closed.
        QVERIFY(!host.ctl->Enabled());

        // A second terminal on the same number is refused without a message
        // of the header; nothing of its slip is loaded.
        Host other(1, 1);
        // Must be set before Enter, as the lock is taken during the entry. The first host is still
        // in scope here and its lock still stands, so the second attempt meets a held number.
        other.ctl->setReads(std::make_unique<OtherTerminal>(other.ctl->state(), m_db->connectionString()));
        FormDriver d2(&other.form);
        d2.type(kNo);
        d2.enter();
        QCOMPARE(m_msgs->Count(), 0);
        QCOMPARE(other.events, QStringList{QStringLiteral("fmkaikei")});
        QCOMPARE(other.headInqNo(), QString());
        QCOMPARE(other.m->Count(), 0);
        QVERIFY(d2.hasFocus(QStringLiteral("txtInqNo")));
        QCOMPARE(d2.child<QLineEdit>(QStringLiteral("txtInqNo"))->selectedText(), kNo);
    }

    void deletionAndRefusals_data()
    {
        // One table for the way through and the refusals. An empty code list means success, and
        // the test body picks its last checks by that. A deletion ends with NextUpdate where a
        // correction ends with NextGoods, since there is nothing to edit.
        QTest::addColumn<qint16>("syori");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("laterReturn");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("events");
        const QString fm = QStringLiteral("fmkaikei");
        QTest::newRow("deletion") << qint16(2) << kNo << false << QStringList{}
                                  << QStringList{fm, QStringLiteral("Requery"), QStringLiteral("NextUpdate")};
        QTest::newRow("unknown number") << qint16(1) << QStringLiteral("0120000000999") << false
                                        << QStringList{QStringLiteral("50002")} << QStringList{fm};
        QTest::newRow("a later return") << qint16(1) << kNo << true << QStringList{QStringLiteral("50029")}
                                        << QStringList{fm};
    }
    void deletionAndRefusals()
    {
        QFETCH(qint16, syori);
        QFETCH(QString, number);
        QFETCH(bool, laterReturn);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, events);
        // The customer is written with a NULL register key, which the check for an open header at
        // the end depends on.
        db().sale();
        if (laterReturn)
            db().tranH(kTerm, 12000002, kNo, QStringLiteral("05"), kToday);
        Host host(1, syori);
        FormDriver d(&host.form);
        d.type(number);
        d.enter();
        QCOMPARE(m_msgs->Codes(), codes);
        QCOMPARE(host.events, events);
        if (!codes.isEmpty()) {
            QCOMPARE(host.headInqNo(), QString());
            QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        } else {
            // A customer without a register key leaves the header open.
            QVERIFY(host.ctl->Enabled());
        }
    }

    // A payment refused by a later step: the kind raised for another
    // shop's receivable is put back with the terminal's shop.
    void paymentRefusals_data()
    {
        // The two rows reach a refusal by different ways. One goes through shop 013, so kind and
        // shop have to be put back; the other stays in the own shop, and the same checks show that
        // nothing was moved.
        QTest::addColumn<bool>("otherShopReceivable");
        QTest::addColumn<QString>("code");
        QTest::newRow("receivable of shop 013, returned since") << true << "50005";
        QTest::newRow("order cancelled") << false << "50034";
    }
    void paymentRefusals()
    {
        QFETCH(bool, otherShopReceivable);
        QFETCH(QString, code);
        if (otherShopReceivable) {
            // The receivable lets the payment find shop 013, and the return with the higher key
            // 13000002 then makes it fail with 50005. Without the receivable the search would not
            // get as far as the other shop.
            db().receivable(QStringLiteral("013"), 13000001, kNo);
            db().tranH(QStringLiteral("013"), 13000002, kNo, QStringLiteral("05"), kToday);
        } else {
            db().openOrder(kTerm, 12000010, kNo);
            db().tranH(kTerm, 12000011, kNo, QStringLiteral("06"), kToday);
        }
        Host host(4, 0);
        FormDriver d(&host.form);
        // This Enter also counts as an entry and logs fmkaikei, which is why the list at the end
        // holds it twice.
        d.enter();  // no number: the kana field opens
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        d.focus(QStringLiteral("txtInqNo"));
        d.type(kNo);
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{code});
        QCOMPARE(host.ctl->Gyoumu(), qint16(4));
        QCOMPARE(host.ctl->Gyoumu_cd(), QStringLiteral("04"));
        QCOMPARE(host.ctl->state().pust_ShopCd, kTerm);
        QCOMPARE(host.headInqNo(), QString());
        QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("fmkaikei")}));
    }

    // A run-time error inside the entry: the message display is called with
    // the code set last during the entry; with none set, the error itself
    // shows in the error box, since the display has no message for an empty
    // code (it would tell of an unknown message number instead of the
    // failure). Then the number is offered again: selected, the header's
    // number empty, another shop's receivable back to business 4 under the
    // own shop.
    void runTimeErrorShowsTheCodeSetThenResets_data()
    {
        QTest::addColumn<bool>("codeSet");
        QTest::newRow("no code set: the slip's sums cannot be read") << false;
        QTest::newRow("code 50005 set: its box failed once") << true;
    }
    void runTimeErrorShowsTheCodeSetThenResets()
    {
        QFETCH(bool, codeSet);
        // A sale of shop 013 left a receivable.
        db().receivable(QStringLiteral("013"), 13000001, kNo);
        // Has the same key as the receivable, so the two describe one sale. The extra return added
        // for the other row is a later slip of the same number and sets code 50005 before the sums
        // are read.
        db().tranH(QStringLiteral("013"), 13000001, kNo, QStringLiteral("01"), kToday);
        if (codeSet)
            db().tranH(QStringLiteral("013"), 13000002, kNo, QStringLiteral("05"), kToday);  // a return since
        // Inherits the base constructors so it can be made from the header's state like the real
        // reads. Finding the slip and the receivable thus runs as usual, and the failure comes
        // late, when the entry has already changed kind and shop.
        class FailingSums : public SlipCustReads {
        public:
            using SlipCustReads::SlipCustReads;
            Common::Currency prf_GetSellSum(qint32) override
            {
                throw Platform::ComError(Platform::errDatabase, QStringLiteral("サーバーとの接続が切れました。"),
                                         QStringLiteral("SlipCust"));
            }
        };
        class FirstBoxFails : public Platform::ScriptedMessageService {
        public:
            // Fails on the first call and passes later ones to the scripted service. The flag is
            // set before the throw, or the second call would fail as well. The failed call is not
            // recorded, so the count shows just the boxes that came up.
            int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
            {
                if (!failed) {
                    failed = true;
                    throw Platform::ComError(Platform::errInvalidArgument, QStringLiteral("表示できません。"));
                }
                return ScriptedMessageService::MsgBox(text, buttons, title, code);
            }
            bool failed = false;
        };
        // Filled just for the case that needs a failing box; the other case keeps the service made
        // in init. The reference below hides the difference from the checks.
        std::optional<FirstBoxFails> failing;
        if (codeSet)
            failing.emplace();
        Platform::ScriptedMessageService& shown = codeSet ? *failing : *m_msgs;
        Host host(4, 0);
        host.ctl->setReads(std::make_unique<FailingSums>(host.ctl->state()));
        FormDriver d(&host.form);
        d.focus(QStringLiteral("txtInqNo"));
        d.type(kNo);
        d.enter();
        // One box in both cases, by different ways. With a code set, the first attempt throws
        // unrecorded and the error handling shows 50005 again; without one, the error box is the
        // first and last to appear.
        QCOMPARE(shown.Count(), 1);
        if (codeSet) {
            QCOMPARE(shown.Codes(), QStringList{QStringLiteral("50005")});
            QCOMPARE(shown.Last().title, QStringLiteral("SlipCust"));
        } else {
            QCOMPARE(shown.Last().title, QStringLiteral("SlipCustU1:txtInqNo_KeyDown Event"));
            QCOMPARE(shown.Last().text,
                     QString::number(Platform::errDatabase) + QStringLiteral(" : サーバーとの接続が切れました。"));
        }
        QCOMPARE(host.ctl->Gyoumu(), qint16(4));
        QCOMPARE(host.ctl->Gyoumu_cd(), QStringLiteral("04"));
        QCOMPARE(host.ctl->state().pust_ShopCd, kTerm);
        QCOMPARE(host.headInqNo(), QString());
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        QCOMPARE(d.child<QLineEdit>(QStringLiteral("txtInqNo"))->selectedText(), kNo);
    }

    void correctionWithoutNumberOpensTheKanaField()
    {
        Host host(1, 1);
        FormDriver d(&host.form);
        // An empty number in a correction cannot be issued, so the header offers the search by
        // kana. The number field stays open beside it, so the clerk can still go back and type
        // one.
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        QVERIFY(host.open("fraInqNo"));
        QVERIFY(!host.open("fraKanjiNm"));
        QCOMPARE(host.events, QStringList{QStringLiteral("fmkaikei")});
    }

    // A processing kind that is none of new, correction and deletion
    // starts nothing: no number, no lock, no load.
    void unknownProcessingKindStartsNothing()
    {
        db().sale();
        // Enter is tried with an empty field and with the number of an existing sale, because
        // issuing and loading are separate ways into the entry. fmkaikei is logged both times,
        // since it comes before the kind is looked at.
        Host host(1, 3);
        FormDriver d(&host.form);
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtInqNo")), QString());
        QCOMPARE(host.ctl->Main_inqno(), QString());
        d.type(kNo);
        d.enter();
        QVERIFY(holder(kNo).isEmpty());
        QCOMPARE(host.m->Count(), 0);
        QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("fmkaikei")}));
        QVERIFY(host.open("fraInqNo"));
    }

    // The host refuses a number used on another page by writing "--1"
    // into it while it handles Requery.
    void hostRefusesTheNumberOfANewDelivery()
    {
        // A delivery is built on an open order: the head in the order table, one line under the
        // same key 12000010, and the customer. The line carries business code "02" and is the
        // single one expected to be loaded.
        db().openOrder(kTerm, 12000010, kNo);
        db().tranM(kTerm, 12000010, 1, kNo, QStringLiteral("02"), QStringLiteral("01"), 50000);
        db().inq(kTerm, kNo, QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("山田"));
        for (bool refuse : {false, true}) {
            Host host(3, 0);
            // Runs inside the control's own emit, so "--1" is already in place when the control
            // goes on after Requery. The log slot was connected earlier, which is why Requery is
            // in the list even when the host refuses.
            QObject::connect(host.ctl, &SlipCustU1::Requery, host.ctl, [&] {
                if (refuse)
                    host.ctl->setInq_no(QStringLiteral("--1"));
            });
            FormDriver d(&host.form);
            d.type(kNo);
            d.enter();
            QCOMPARE(m_msgs->Count(), 0);
            if (refuse) {
                // NextUpdate is missing here: after the refusal the control stops, empties the
                // number in field and slip, and leaves the number open for another try.
                QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("Requery")}));
                QCOMPARE(d.text(QStringLiteral("txtInqNo")), QString());
                QCOMPARE(host.headInqNo(), QString());
                QVERIFY(host.open("fraInqNo"));
            } else {
                QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("Requery"),
                                                   QStringLiteral("NextUpdate")}));
                QCOMPARE(host.m->Count(), 1);
                QVERIFY(!host.open("fraInqNo"));
            }
        }
    }

    void receptionCustomerThenHostRefusal()
    {
        // Replaces the reader for the length of this test and is undone when the scope ends. The
        // maker returns a new double for each request, so fields filled by one read do not show up
        // in the next.
        Outside::ScopedRegistration<Outside::CustInfoReader> reader(
            Outside::kCustInfoReader, [] { return std::make_shared<ReceptionDouble>(); });
        const QString no = QStringLiteral("0120000000555");
        for (bool refuse : {false, true}) {
            Host host(1, 0);
            host.ctl->setRecept(1);
            // Requery2 comes after the customer has been taken over and after NextTantou. A
            // refusal at this point therefore clears the number alone; name, age, staff and
            // register key stay, which the checks below hold for both rounds.
            QObject::connect(host.ctl, &SlipCustU1::Requery2, host.ctl, [&] {
                if (refuse)
                    host.ctl->setInq_no(QStringLiteral("--1"));
            });
            FormDriver d(&host.form);
            d.type(no);
            d.enter();
            QCOMPARE(host.events, (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("NextTantou"),
                                               QStringLiteral("Requery2")}));
            QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("鈴木 次郎"));
            QCOMPARE(d.text(QStringLiteral("txtAge")), QStringLiteral("45"));
            QCOMPARE(host.ctl->Tantou(), QStringLiteral("0000009"));
            QCOMPARE(host.ctl->CubsUniqKey(), 1200077.0);
            QVERIFY(!host.ctl->Enabled());
            QCOMPARE(host.headInqNo(), refuse ? QString() : no);
            QCOMPARE(d.text(QStringLiteral("txtInqNo")), refuse ? QString() : no);
        }
        // A number the reception does not know.
        Host host(1, 0);
        host.ctl->setRecept(1);
        FormDriver d(&host.form);
        d.type(QStringLiteral("0120000000556"));
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50004")});
    }

    // ---- the customer fields --------------------------------------------

    void walkInCustomer()
    {
        Host host(1, 0);
        FormDriver d(&host.form);
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
        // Drops the fmkaikei of the number entry, so the list afterwards shows what Enter in the
        // name field causes by itself.
        host.events.clear();
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("上"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ｳｴ"));
        QCOMPARE(d.text(QStringLiteral("txtTel")), QString());
        QCOMPARE(d.text(QStringLiteral("cmbSex")), QStringLiteral("男性"));
        QCOMPARE(host.events, QStringList{QStringLiteral("NextTantou")});
        QVERIFY(!host.open("fraInqNo"));
        QVERIFY(host.open("fraKanjiNm"));
    }

    void walkInCopiesThePreviousPageUnderCompany000008()
    {
        // Set before the host is built. Under another company number an empty name gives the
        // walk-in customer instead of a copy of the previous page.
        m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000008"));
        Host host(1, 0);
        host.prev = PrevPageCustomer{QStringLiteral("ｻﾄｳ"), QStringLiteral("佐藤"), QStringLiteral("03-1"),
                                     QStringLiteral("090-2"), 2, 33};
        FormDriver d(&host.form);
        d.enter();
        host.events.clear();
        // Copies both names at once, but nothing further. Telephone, contact, sex and age are each
        // taken when their own field is reached and left empty, so the clerk can type something
        // else at each step.
        d.enter();  // empty kanji name
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("佐藤"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ｻﾄｳ"));
        QVERIFY(d.hasFocus(QStringLiteral("txtTel")));
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtTel")), QStringLiteral("03-1"));
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtCntTel")), QStringLiteral("090-2"));
        QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
        // The letter itself is not accepted by the list; what counts is that a key was pressed.
        // The page's sex of 2 then shows as 女性.
        d.type(QStringLiteral("x"));  // a key press takes the page's sex
        QCOMPARE(d.text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtAge")));
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtAge")), QStringLiteral("33"));
        QCOMPARE(host.events, QStringList{QStringLiteral("NextTantou")});
    }

    void kanjiNameHoldsTwentyFourBytes()
    {
        Host host(1, 0);
        FormDriver d(&host.form);
        d.enter();
        auto* kanji = d.child<QLineEdit>(QStringLiteral("txtKanjiNm"));
        // Twelve characters of two bytes each in Shift-JIS, which fills the limit exactly. After
        // that neither a double-byte nor a single-byte character may enter.
        d.type(QStringLiteral("一二三四五六七八九十壱弐"));  // 24 bytes
        QCOMPARE(kanji->text(), QStringLiteral("一二三四五六七八九十壱弐"));
        d.type(QStringLiteral("参"));
        d.type(QStringLiteral("a"));
        QCOMPARE(kanji->text(), QStringLiteral("一二三四五六七八九十壱弐"));
        // With two bytes selected, a double-byte character replaces them.
        kanji->setSelection(11, 1);
        // The selected last character gives back its two bytes, so 22 are in use and the new one
        // brings the total to 24. The filter has to count without the selection, or replacing in a
        // full field would be impossible.
        d.type(QStringLiteral("参"));
        QCOMPARE(kanji->text(), QStringLiteral("一二三四五六七八九十壱参"));
        // Composed text: what fits is taken, and its reading goes to the
        // kana field.
        kanji->clear();
        // The kana field collects readings as text is committed, so it is emptied along with the
        // name before the next reading is checked.
        d.child<QLineEdit>(QStringLiteral("txtKanaNm"))->clear();
        d.commit(QStringLiteral("やまだ"));
        QCOMPARE(kanji->text(), QStringLiteral("やまだ"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾔﾏﾀﾞ"));
        // やまだ uses 6 of the 24 bytes and leaves 18, room for nine characters. The commit brings
        // twelve, so こさし is cut off and the rest is kept.
        d.commit(QStringLiteral("あいうえおかきくけこさし"));
        QCOMPARE(Common::LenB(kanji->text()), 24);
        QCOMPARE(kanji->text(), QStringLiteral("やまだあいうえおかきくけ"));
    }

    void keyFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number: digits only") << "txtInqNo" << "12a-3" << "123";
        // Fourteen digits are typed. The last one, 9, is dropped and the first thirteen stand.
        QTest::newRow("number: 13 digits") << "txtInqNo" << "01200000001019" << "0120000000101";
        // The letter and the blank are dropped and do not count towards the length: 4, 5 and 6
        // fill the field, and the 7 is the fourth digit.
        QTest::newRow("age: digits, 3") << "txtAge" << "4x56 7" << "456";
        QTest::newRow("telephone: digits and -") << "txtTel" << "03-(1234)+5678" << "03-12345678";
        // The hyphens count towards the limit: 090-1234-56789 is fourteen characters, so the
        // hyphen and the 0 after it are refused.
        QTest::newRow("telephone: 14") << "txtCntTel" << "090-1234-56789-0" << "090-1234-56789";
        QTest::newRow("sex list: nothing") << "cmbSex" << "abc" << "男性";
    }
    void keyFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Host host(1, 0);
        FormDriver d(&host.form);
        // Opens the customer fields without a number having been entered, but closes the number
        // field in doing so. The rows for the number therefore need Screen_Init to open it again.
        host.ctl->prob_event();
        if (field == QLatin1String("txtInqNo"))
            host.ctl->Screen_Init(true);
        d.focus(field);
        d.type(typed);
        QCOMPARE(d.text(field), shown);
        if (field != QLatin1String("cmbSex")) {
            // Backspace is a key press too and has to get through a filter that lets in nothing
            // but digits or hyphens. From "456" it must leave "45".
            d.key(Qt::Key_Backspace);
            QCOMPARE(d.text(field), shown.left(shown.size() - 1));
        }
    }

    // Text that is not typed -- a paste by keys, by the edit menu or by the
    // middle button, a drop, an input-method commit -- meets the same key
    // filters: the number, the telephones and the age take a paste only when
    // all of it passes and fits, the
    // name as far as typing would; a drop takes nothing; a commit goes
    // through the name's filter character by character, and into the fields
    // whose input method is off not at all.
    void textArrivingOtherwise_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // The order of the entries must follow that of FormDriver::AllWays, since the test reads
        // this list with the same index.
        QTest::addColumn<QStringList>("shown");  // Ctrl+V, Shift+Insert, edit menu, drop, input method
        const QString no = QStringLiteral("0120000000101");
        // The number, the telephones and the age have their input method
        // off: a commit puts nothing there.
        QTest::newRow("number: letters") << "txtInqNo" << "ABC0000000001" << QStringList{"", "", "", "", ""};
        QTest::newRow("number: sign") << "txtInqNo" << "-120000000001" << QStringList{"", "", "", "", ""};
        QTest::newRow("number: full-width") << "txtInqNo" << "０１２０００" << QStringList{"", "", "", "", ""};
        // One digit too many refuses the whole paste. Typing the same text would have kept the
        // first thirteen digits, but a number cut silently could be that of another slip.
        QTest::newRow("number: 14 digits") << "txtInqNo" << no + "9" << QStringList{"", "", "", "", ""};
        // The number's right button shows the empty menu: no paste there.
        QTest::newRow("number: digits") << "txtInqNo" << no << QStringList{no, no, "", "", ""};
        QTest::newRow("telephone: letters") << "txtTel" << "03-12ab" << QStringList{"", "", "", "", ""};
        QTest::newRow("telephone") << "txtCntTel" << "03-1234-5678"
                                   << QStringList{"03-1234-5678", "03-1234-5678", "03-1234-5678", "", ""};
        const QString cut = QStringLiteral("一二三四五六七八九十壱弐");
        // The name is the exception to all or nothing: thirteen characters make 26 bytes, and the
        // twelve that fit are taken. An input-method commit gives the same result, while a drop
        // still gives nothing.
        QTest::newRow("name: 24 bytes") << "txtKanjiNm" << cut + "参" << QStringList{cut, cut, cut, "", cut};
        // The age: digits that fit, whole; its right button shows the empty menu.
        QTest::newRow("age: 5 digits") << "txtAge" << "99999" << QStringList{"", "", "", "", ""};
        QTest::newRow("age: sign") << "txtAge" << "-5" << QStringList{"", "", "", "", ""};
        QTest::newRow("age: exponent") << "txtAge" << "1e3" << QStringList{"", "", "", "", ""};
        // Without the line feed this would be the valid age 45. The break must make the paste fail
        // and not simply be skipped.
        QTest::newRow("age: line feed") << "txtAge" << "4\n5" << QStringList{"", "", "", "", ""};
        QTest::newRow("age: digits") << "txtAge" << "45" << QStringList{"45", "45", "", "", ""};
    }
    void textArrivingOtherwise()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        Host host(1, 0);
        FormDriver d(&host.form);
        host.ctl->prob_event();
        if (field == QLatin1String("txtInqNo"))
            host.ctl->Screen_Init(true);
        auto* e = d.child<QLineEdit>(field);
        // The middle button pastes as Ctrl+V does.
        for (int i = 0; i < 6; ++i) {
            // The first five rounds take the ways of the list in turn. The sixth is the middle
            // button, which has no entry of its own and is compared with the first, Ctrl+V.
            const FormDriver::By by = i < 5 ? FormDriver::AllWays[i] : FormDriver::By::middle;
            // Each way starts from an empty field. Text left by the round before would use up the
            // length and could pass for the result of this one.
            e->clear();
            d.focus(field);
            d.settle();
            d.arrive(text, by);
            QVERIFY2(e->text() == shown.at(i < 5 ? i : 0),
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(FormDriver::NameOf(by), e->text())));
        }
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A field the clerk clicks into after the focus was elsewhere selects
    // its whole text, as when it is entered by the keys; the number, the
    // telephones and the age keep the input method off, the names on.
    void fieldsEnteredByAClick_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("number") << "txtInqNo" << "0120000000101" << false;
        QTest::newRow("name") << "txtKanjiNm" << "山田" << true;
        QTest::newRow("kana") << "txtKanaNm" << "ﾔﾏﾀﾞ" << true;
        QTest::newRow("telephone") << "txtTel" << "03-1234-5678" << false;
        QTest::newRow("contact") << "txtCntTel" << "090-1111-2222" << false;
        QTest::newRow("age") << "txtAge" << "45" << false;
    }
    void fieldsEnteredByAClick()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, inputMethod);
        Host host(1, 0);
        FormDriver d(&host.form);
        host.ctl->prob_event();
        // prob_event has closed the number field, and a closed field takes no click. Its frame is
        // opened by hand because Screen_Init would close the customer fields that the other rows
        // need.
        d.child<QFrame>(QStringLiteral("fraInqNo"))->setEnabled(true);
        auto* e = d.child<QLineEdit>(field);
        e->setText(text);
        // The focus has to be elsewhere before the click, or the field would not be entered at all
        // and the selection would prove nothing.
        d.focus(QStringLiteral("cmbSex"));
        d.click(field);
        QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
        QCOMPARE(e->selectedText(), text);
        // Asks the focused widget the way Qt's input method support does, so the answer is what
        // decides whether the input method can be used in the field.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(QApplication::focusObject(), &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // The reading of a name converted by the input method is the kana typed
    // before conversion.
    void kanjiReadingIsTheKanaBeforeConversion()
    {
        Host host(1, 0);
        FormDriver d(&host.form);
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
        // The first text is what stands in the field before conversion, the second what is
        // committed. The reading comes from the first: 山田 itself does not tell that it is read
        // やまだ.
        d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("山田"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾔﾏﾀﾞ"));
        // A full-width blank committed without conversion. It reaches the kana field as a
        // half-width blank and keeps the two parts of the reading apart, so the next reading is
        // added behind it.
        d.commit(QStringLiteral("　"));
        d.compose(QStringLiteral("たろう"), QStringLiteral("太郎"));
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("山田　太郎"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        // The long vowel mark is part of the reading.
        host.ctl->setKanji_name(QString());
        host.ctl->setKana_name(QString());
        d.compose(QStringLiteral("ルーシー"), QStringLiteral("ルーシー"));
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("ルーシー"));
        QCOMPARE(d.text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾙｰｼｰ"));
    }

    void guideTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("guide");
        QTest::newRow("kana") << "txtKanaNm" << "カナ氏名を入力してください。";
        QTest::newRow("telephone") << "txtTel" << "電話番号を入力してください。";
        QTest::newRow("contact") << "txtCntTel" << "連絡先電話番号を入力してください。";
        QTest::newRow("sex") << "cmbSex" << "性別を選択してください。";
        QTest::newRow("age") << "txtAge" << "年齢を入力してください。";
    }
    void guideTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, guide);
        Host host(1, 0);
        FormDriver d(&host.form);
        // Shown before a key is pressed, because the number field has the focus from the start.
        // The rows then check that the guide follows the focus to the other fields.
        QCOMPARE(host.bar->GuideText(), QStringLiteral("伝票番号を入力してください。"));
        host.ctl->prob_event();
        d.focus(field);
        QCOMPARE(host.bar->GuideText(), guide);
    }

    void ageAndKanaChecks()
    {
        Host host(1, 0);
        FormDriver d(&host.form);
        // The database is empty here, so kNo is a free number and is accepted for the new sale.
        d.type(kNo);
        d.enter();
        // A kana name is asked for in a sale with a number.
        d.focus(QStringLiteral("txtKanaNm"));
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("20033")});
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        // An age its keys could not give is cleared: not a number, a sign,
        // a fraction, an exponent, more than three digits. "0" ends the entry.
        for (const char* age : {"12a", "-5", "1.5", "1e3", "99999", "00000000000042"}) {
            // Set through the interface, which passes by the key filter, so the check on Enter is
            // the one that has to catch it. The last value equals 42 as a number and is refused
            // for its length alone.
            host.ctl->setAge(QString::fromLatin1(age));
            d.focus(QStringLiteral("txtAge"));
            d.enter();
            QVERIFY2(d.text(QStringLiteral("txtAge")).isEmpty(), age);
            QVERIFY(d.hasFocus(QStringLiteral("txtAge")));
            // The single event is the fmkaikei of the number entry. A NextTantou here would mean
            // that a wrong age had let the clerk go on.
            QVERIFY(host.events.size() == 1);
        }
        // Zero typed by the clerk is a valid answer and moves on, although an age of 0 loaded from
        // a slip is shown as an empty field.
        d.type(QStringLiteral("0"));
        d.enter();
        QCOMPARE(host.events.last(), QStringLiteral("NextTantou"));
    }

    void kanaSearchPicksAnEarlierSlip()
    {
        db().sale();
        // A second customer of the same day whose kana begins differently. The search for ﾔﾏ must
        // list one row, not two, which shows that the name typed is used to narrow the list.
        db().tranH(kTerm, 12000003, QStringLiteral("0120000000102"), QStringLiteral("01"), kToday);
        db().inq(kTerm, QStringLiteral("0120000000102"), QStringLiteral("ﾀﾅｶ"), QStringLiteral("田中"));
        QStringList listed;
        // Stands in for the list window: it keeps the rows offered and picks the first, index 0.
        // It refers to the local list, so it must not stay installed beyond this test.
        Outside::PickListFn previous = Outside::SetPickList([&](const QString&, const QStringList& rows) {
            listed = rows;
            return 0;
        });
        Host host(1, 1);
        FormDriver d(&host.form);
        d.enter();  // no number: the kana field
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        d.type(QStringLiteral("ﾔﾏ"));
        d.enter();
        // Put back ahead of the checks below, because a failing check leaves the function at once.
        Outside::SetPickList(previous);
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed.first().startsWith(kNo));
        QCOMPARE(d.text(QStringLiteral("txtInqNo")), kNo);
        // The first fmkaikei is from Enter in the empty number field. The second comes from the
        // entry that the picked number starts, which then runs on as a correction with lock and
        // load.
        QCOMPARE(host.events,
                 (QStringList{QStringLiteral("fmkaikei"), QStringLiteral("fmkaikei"), QStringLiteral("Requery"),
                              QStringLiteral("NextGoods")}));
        QCOMPARE(host.m->Count(), 2);
        QVERIFY(!holder(kNo).isEmpty());
    }

    void kanaSearchOfAnotherShopsReceivable()
    {
        // A search that checks the arguments it is given and then reports a slip of shop 013 as
        // picked. A failing check returns before the two fields are set, so nothing is picked in
        // that case.
        class Picked : public SlipCustMaster {
        public:
            void SearchByKana(qint16& gyoumu, qint16& syori, QString& kihyobi, QString& shopCd, qint32& reserved,
                              QString& kana) override
            {
                QCOMPARE(gyoumu, qint16(4));
                QCOMPARE(syori, qint16(0));
                QCOMPARE(kihyobi, QStringLiteral("2026/12/14"));
                QCOMPARE(shopCd, kTerm);
                QCOMPARE(reserved, 0);
                QCOMPARE(kana, QStringLiteral("ﾔﾏﾀﾞ"));
                m_inqNo = QStringLiteral("0130000000001");
                m_shopCd = QStringLiteral("013");
            }
        };
        Outside::ScopedRegistration<SlipCustMaster> master(kSlipCustMaster, [] { return std::make_shared<Picked>(); });
        Host host(4, 0);
        // Caught while fmkaikei is emitted, since the kind is 24 just during the entry. After the
        // refusal it is 4 again, and a check at the end alone could not tell that it had ever
        // changed.
        qint16 kindAtEntry = 0;
        QObject::connect(host.ctl, &SlipCustU1::fmkaikei, host.ctl, [&] { kindAtEntry = host.ctl->Gyoumu(); });
        FormDriver d(&host.form);
        d.enter();
        d.type(QStringLiteral("ﾔﾏﾀﾞ"));
        d.enter();
        // The slip number entry runs as a payment of the other shop; with
        // nothing to pay there it is refused and the kind is 4 again.
        QCOMPARE(kindAtEntry, qint16(24));
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50002")});
        QCOMPARE(host.ctl->Gyoumu(), qint16(4));
        QCOMPARE(host.ctl->state().pust_ShopCd, kTerm);
    }

    // ---- keys, roster, interface ----------------------------------------

    void noMatchingCustomerKey()
    {
        // For a return, key 2 is on as soon as the number field has the focus. It lets the clerk
        // go on without a customer.
        Host host(5, 0);
        FormDriver d(&host.form);
        QVERIFY(host.bar->ButtonEnabled(2));
        // Pressed with the focus outside the header: nothing.
        auto* outside = new QLineEdit(&host.form);
        host.form.layout()->addWidget(outside);
        outside->setFocus();
        d.settle();
        QVERIFY(!host.bar->ButtonEnabled(2));
        // Switched on by hand to get past the bar. The header must ignore the press by its own
        // check of the focus, not merely because the key was off.
        host.bar->setButtonEnabled(2, true);
        host.bar->pressKey(2);
        QVERIFY(host.events.isEmpty());
        d.focus(QStringLiteral("txtInqNo"));
        QVERIFY(host.bar->ButtonEnabled(2));
        d.fkey(2);
        QCOMPARE(host.events, QStringList{QStringLiteral("NashiRequery")});
        QVERIFY(host.ctl->GaitouNashi());
        QVERIFY(!host.bar->ButtonEnabled(2));
        // A return without a customer draws its own number.
        d.enter();
        // After the key, Enter in the empty number field issues a number even for a return, and an
        // empty name gives the walk-in customer as in a new sale.
        QCOMPARE(d.text(QStringLiteral("txtInqNo")).size(), 13);
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("上"));
    }

    // The refusal of a typed number, as a real box over the header: the
    // number stays selected for correction and "no matching customer" is
    // still on offer.
    void refusalBoxLeavesTheNumberFieldsKeys()
    {
        db().sale();
        // The scripted service has to go first, so that the service made next is the one in use.
        // cleanup can cope with the empty member.
        m_msgs.reset();
        ModalBoxMessages boxes;
        Host host(5, 0);
        FormDriver d(&host.form);
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        QVERIFY(host.bar->ButtonEnabled(2));
        bool keyOnUnderTheBox = false;
        // Sampled while the box is open, because the box takes the focus away from the header. The
        // key must not be switched off as if the clerk had gone to a field outside.
        boxes.WhileOpen([&] { keyOnUnderTheBox = host.bar->ButtonEnabled(2); });
        d.type(QStringLiteral("0120000000999"));
        d.enter();
        d.settle();
        QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("50002")});
        QCOMPARE(boxes.Opened(), 1);
        QVERIFY(keyOnUnderTheBox);
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        QVERIFY(host.bar->ButtonEnabled(2));
        d.fkey(2);
        // The log also holds the fmkaikei of the refused entry, so it is filtered. Comparing with
        // a list of one also shows that the key press was handled once.
        QCOMPARE(host.events.filter(QStringLiteral("NashiRequery")), QStringList{QStringLiteral("NashiRequery")});
        QVERIFY(host.ctl->GaitouNashi());
    }

    void rosterKey()
    {
        Host host(1, 0);
        RosterDouble* last = nullptr;
        // The control takes ownership of the roster, and the test keeps a plain pointer to end it
        // by signal. Every press of the key makes a new one and moves the pointer to it.
        host.ctl->setRosterMaker([&] {
            auto r = std::make_unique<RosterDouble>();
            last = r.get();
            return r;
        });
        FormDriver d(&host.form);
        d.enter();
        QVERIFY(host.bar->ButtonEnabled(4));
        d.fkey(4);
        QVERIFY(last);
        QCOMPARE(last->shown, 1);
        QCOMPARE(last->businesCd, QStringLiteral("01"));
        host.events.clear();
        // Ended without a choice: nothing taken.
        emit last->MainMeiboEnd(2);
        QVERIFY(host.events.isEmpty());
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QString());
        // The roster ended without a choice is done with, so the key is pressed again and the next
        // steps work on the new double.
        d.fkey(4);
        // An empty sex is shown as 女性, although the walk-in customer gets 男性. The double's usual
        // "1" would not reach this case.
        last->sex.clear();
        emit last->MainMeiboEnd(0);
        QCOMPARE(host.events, QStringList{QStringLiteral("NextTantou")});
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("佐藤 一郎"));
        QCOMPARE(d.text(QStringLiteral("txtAge")), QStringLiteral("51"));
        QCOMPARE(d.text(QStringLiteral("cmbSex")), QStringLiteral("女性"));
        QCOMPARE(host.ctl->CubsUniqKey(), 1200034.0);
        QCOMPARE(host.ctl->CstmNo(), QStringLiteral("778"));
        // Enter through the name as it was taken keeps the customer; an
        // edited name makes it no register customer.
        d.focus(QStringLiteral("txtKanjiNm"));
        d.enter();
        QCOMPARE(host.ctl->CubsUniqKey(), 1200034.0);
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        d.focus(QStringLiteral("txtKanjiNm"));
        d.key(Qt::Key_End);
        // Adds one character at the end of the name. The register key falls back to 0, because the
        // text no longer stands for the customer that was picked.
        d.type(QStringLiteral("子"));
        d.enter();
        QCOMPARE(host.ctl->CubsUniqKey(), 0.0);
        QVERIFY(d.hasFocus(QStringLiteral("txtKanaNm")));
        // Leaving the kanji name closes the key again.
        d.focus(QStringLiteral("txtTel"));
        QVERIFY(!host.bar->ButtonEnabled(4));
        host.ctl->Screen_Init(true);
        QCOMPARE(host.ctl->CstmNo(), QString());
        QCOMPARE(host.ctl->CubsUniqKey(), 0.0);
    }

    void interfaceValues()
    {
        Host host(4, 0);
        QStringList changed;
        QObject::connect(host.ctl, &SlipCustU1::PropertyChanged, host.ctl, [&](const QString& n) { changed << n; });
        QCOMPARE(host.ctl->Gyoumu_cd(), QStringLiteral("04"));
        // For a payment the kind of receipt changes the code: business 4 gives "04" by itself and
        // "07" with kind 1. Business 24 set afterwards gives "24", though the kind is still 1.
        host.ctl->setNyukin_Kind(1);
        QCOMPARE(host.ctl->Gyoumu_cd(), QStringLiteral("07"));
        host.ctl->setGyoumu(24);
        QCOMPARE(host.ctl->Gyoumu_cd(), QStringLiteral("24"));
        host.ctl->setSex(0);
        QCOMPARE(host.ctl->sex(), qint16(0));
        QCOMPARE(FormDriver::textOf(host.ctl->findChild<QComboBox*>(QStringLiteral("cmbSex"))), QStringLiteral("不明"));
        host.ctl->setSex(2);
        QCOMPARE(host.ctl->sex(), qint16(2));
        host.ctl->setRenraku_tel_no(QStringLiteral("090"));
        // One entry for each set, in the order of the calls, so Sex stands twice. Gyoumu_cd is
        // derived and reports no change of its own.
        QCOMPARE(changed, (QStringList{QStringLiteral("Nyukin_Kind"), QStringLiteral("Gyoumu"), QStringLiteral("Sex"),
                                       QStringLiteral("Sex"), QStringLiteral("Renraku_tel_no")}));
        QCOMPARE(host.ctl->UpdInqNo(), 0);

        Platform::PropertyBag bag;
        host.ctl->WriteProperties(bag);
        QCOMPARE(bag.ReadProperty(QStringLiteral("Renraku_Tel_no")).toString(), QStringLiteral("090"));
        QCOMPARE(bag.ReadProperty(QStringLiteral("Gyoumu")).toInt(), 24);
        // A property still at its default is left out of the bag, so reading has to supply the
        // default for names it does not find.
        QVERIFY(!bag.Contains(QStringLiteral("GaitouFncNo")));
        // Built with business 1 so that the values compared below can come from nowhere but the
        // bag.
        Host copy(1, 0);
        copy.ctl->ReadProperties(bag);
        QCOMPARE(copy.ctl->Renraku_tel_no(), QStringLiteral("090"));
        QCOMPARE(copy.ctl->Gyoumu(), qint16(24));
        QCOMPARE(copy.ctl->sex(), qint16(2));
    }

    void screenInitKeepsTextsWhenAskedTo()
    {
        Host host(1, 0);
        FormDriver d(&host.form);
        d.enter();
        host.ctl->setKanji_name(QStringLiteral("山田"));
        // With false the texts are kept, but the rest goes back to the start: the number field is
        // open and focused, the customer fields are closed. With true the texts would be emptied
        // as well.
        host.ctl->Screen_Init(false);
        QCOMPARE(d.text(QStringLiteral("txtKanjiNm")), QStringLiteral("山田"));
        QVERIFY(host.open("fraInqNo"));
        QVERIFY(!host.open("fraKanjiNm"));
        QVERIFY(d.hasFocus(QStringLiteral("txtInqNo")));
        // The opposite step, without a slip number being entered: the customer fields open, the
        // number closes and the focus goes to the kanji name.
        host.ctl->prob_event();
        QVERIFY(!host.open("fraInqNo"));
        QVERIFY(host.open("fraAge"));
        QVERIFY(d.hasFocus(QStringLiteral("txtKanjiNm")));
    }
};

// Supplies main with the application object that the widgets need. The test class is declared in a
// source file, so its moc output has to be included below for the signals and slots to link.
QTEST_MAIN(tst_SlipCustU1)
#include "tst_slipcustu1.moc"
