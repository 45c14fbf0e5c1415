// The slip-side reads against a database: conflicting transactions, the
// slip-side customer, the open order and the receivable with their
// histories, the load of an earlier header and its lines, the refusal of a
// number that several shops use, and the error trap.
#include "SlipCustB1.h"

#include "Ado.h"
#include "Clock.h"
#include "MessageCatalogue.h"
#include "RecordLock.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SlipTestSupport.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QtTest>

#include <optional>

using namespace SlipCustCtl;
using namespace SaleTranLib;
using Ado::Sql::Text;

namespace {

// Engine of this run. init() opens the shared database with it, errorsAreTrapped() builds a second
// database of the same kind, and one test runs only when it is "sqlite".
const QString kEngine = ShopTest::engineOfRun();
const QString kTerm = QStringLiteral("012");
// The number under test. Tests that need a number without any row ask for 0120000000999, and those
// that need a second slip count up from this one, such as 0120000000102.
const QString kNo = QStringLiteral("0120000000101");
// One date serves both as the pinned clock and as the business date that b1() sets. Reads limited
// to the business date therefore give the same result on whichever day the tests run.
const QDate kToday(2026, 12, 14);

Currency Yen(qint64 n) { return Currency::FromInteger(n); }
// Slip dates are held as date-times in the headers and lines, so a date column is expected back as
// midnight of its day. Comparing with a bare QDate would not match the field's type.
QDateTime At(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// A header row of RTRANH: shop, key, number, business code, slip date;
// the rest of the columns as given in extra ("COL=literal, ...").
struct Db {
    // Borrowed, not owned. A Db is made afresh for each call through db() and must not be kept
    // longer than the TestDb whose connection it refers to.
    Ado::Connection& cn;

    // A null daily string stores SQL NULL, while an empty one would store an empty text. extraCols
    // and extraVals go into the statement as they are: each must begin with a comma, both must
    // list the same columns in the same order, and the values must already be SQL literals.
    void tranH(const QString& shop, qint64 key, const QString& inq, const QString& gyoumu, const QDate& date,
               const QString& daily = QStringLiteral("0"), const QString& aite = {}, const QString& extraCols = {},
               const QString& extraVals = {})
    {
        cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                                  "TH_GYOUMU_CD, TH_TN_DAILY_FLG, TH_AITE_SHOP_CD") + extraCols +
                   QStringLiteral(") VALUES (") + Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) +
                   QStringLiteral(", ") + Text(inq) + QStringLiteral(", ") + Ado::Sql::Date(date) + QStringLiteral(", ") +
                   Text(gyoumu) + QStringLiteral(", ") + (daily.isNull() ? Ado::Sql::Null() : Text(daily)) +
                   QStringLiteral(", ") + Ado::Sql::TextOrNull(aite) + extraVals + QStringLiteral(")"));
    }
    // Sets no SYORI_KBN, so the values of it that linesOf() shows after a load are worked out by
    // the load. With nulls, TM_ADD_MNY and TM_MENTE_FLG become NULL instead of 5 and '1'. The
    // goods name has a blank on both sides so that a test can see it trimmed.
    void tranM(const QString& shop, qint64 key, int line, const QString& inq, const QString& gyoumu,
               const QString& meisai, qint64 sell, const QString& tax = QStringLiteral("0"), bool nulls = false)
    {
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_INQ_NO, "
                                  "TM_GYOUMU_CD, TM_MEISAI_CD, TM_SELL_MNY, TM_TAX_KBN, TM_ADD_MNY, TM_MENTE_FLG, "
                                  "TM_GOODS_NAME, TM_QTY) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") +
                   Ado::Sql::Integer(line) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", ") + Text(gyoumu) +
                   QStringLiteral(", ") + Text(meisai) + QStringLiteral(", ") + Ado::Sql::Integer(sell) +
                   QStringLiteral(", ") + Text(tax) + (nulls ? QStringLiteral(", NULL, NULL") : QStringLiteral(", 5, '1'")) +
                   QStringLiteral(", ' 品 ', 1)"));
    }
    // The key is an SQL literal, not a quoted text, which is why its default is the word NULL. A
    // null sex string stores NULL. The kana name and the home telephone carry blanks, and the
    // second telephone is NULL, so one row covers trimming and Null handling.
    void inq(const QString& shop, const QString& inq, const QString& kanji, const QString& sex = QStringLiteral("1"),
             const QString& key = QStringLiteral("NULL"))
    {
        cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANA_NAME, IQ_KANJI_NAME, "
                                  "IQ_HOME_TELNO, IQ_RENRAKU_TELNO, IQ_SEX, IQ_AGE, IQ_CUBS_UNIQE_KEY) VALUES (") +
                   Text(inq) + QStringLiteral(", ") + Text(shop) + QStringLiteral(", '00', 'ﾔﾏﾀﾞ  ', ") + Text(kanji) +
                   QStringLiteral(", ' 03-1111 ', NULL, ") + (sex.isNull() ? Ado::Sql::Null() : Text(sex)) +
                   QStringLiteral(", 42, ") + key + QStringLiteral(")"));
    }
    // A null watashi string stores NULL in the flag. With nulls, the plan date, total and
    // JH_LNS_NAME are NULL as well, while the slip date, 777 and 3 stay fixed because the tests
    // compare them.
    void jzanH(const QString& shop, qint64 key, const QString& inq, const QString& watashi,
               bool nulls = false)
    {
        cn.Execute(QStringLiteral("INSERT INTO RJZANH (JH_SHOP_CD, JH_SHOPSUB_CD, JH_UNIQ_KEY, JH_INQ_NO, JH_SLIP_DATE, "
                                  "JH_WATASHI_FLG, JH_PLAN_DATE, JH_TOTAL_MNY, JH_LNS_NAME, JH_TANTOU_CD, "
                                  "JH_JYUTYU_UNIQ_NO, JH_FREE1_CD) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", '2026/12/01', ") + (watashi.isNull() ? Ado::Sql::Null() : Text(watashi)) +
                   (nulls ? QStringLiteral(", NULL, NULL, NULL") : QStringLiteral(", '2026/12/20', 50000, ' 遠近 '")) +
                   QStringLiteral(", '0000007', 777, 3)"));
    }
    // Names only the columns a history test needs. The tax, MENTE and TAORE columns are left out,
    // and jzanHistoryByNumber() uses that to check what a Null becomes in the history line.
    void jzanM(const QString& shop, qint64 key, int rireki, const QString& inq, qint64 sell)
    {
        cn.Execute(QStringLiteral("INSERT INTO RJZANM (JM_SHOP_CD, JM_SHOPSUB_CD, JM_UNIQ_KEY, JM_RIREKI_NO, JM_INQ_NO, "
                                  "JM_IN_DATE, JM_SELL_MNY, JM_TANTO_CD) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") +
                   Ado::Sql::Integer(rireki) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", '2026/12/02', ") +
                   Ado::Sql::Integer(sell) + QStringLiteral(", '0000007')"));
    }
    void ukakeH(const QString& shop, qint64 key, const QString& inq, const QDate& date)
    {
        cn.Execute(QStringLiteral("INSERT INTO RUKAKEH (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY, UH_INQ_NO, UH_SLIP_DATE) "
                                  "VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") + Text(inq) +
                   QStringLiteral(", ") + Ado::Sql::Date(date) + QStringLiteral(")"));
    }
    // The counterpart shop is fixed at 013, which differs from the shops used for the rows
    // themselves, so a test can tell the copied column from the shop of the line.
    void ukakeM(const QString& shop, qint64 key, int rireki, const QString& inq, qint64 sell)
    {
        cn.Execute(QStringLiteral("INSERT INTO RUKAKEM (UM_SHOP_CD, UM_SHOPSUB_CD, UM_UNIQ_KEY, UM_RIREKI_NO, UM_INQ_NO, "
                                  "UM_IN_DATE, UM_SELL_MNY, UM_TAX_MNY, UM_AITE_SHOP_CD, UM_TAORE_FLG) VALUES (") +
                   Text(shop) + QStringLiteral(", '00', ") + Ado::Sql::Integer(key) + QStringLiteral(", ") +
                   Ado::Sql::Integer(rireki) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", '2026/12/03', ") +
                   Ado::Sql::Integer(sell) + QStringLiteral(", 0, '013', '0')"));
    }
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for data-driven tests
// around each data row. A test first writes its rows through db(), then calls b1() for a new
// object and checks its return value, the message number, the object's fields and the messages
// shown.
class tst_SlipCustRead : public QObject {
    Q_OBJECT

    ShopTest::TestDb* m_db = nullptr;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    // Optional because the override is an object whose lifetime is the effect: init() constructs
    // it in place and cleanup() destroys it, so the pinned time does not reach past one test.
    std::optional<Common::ClockOverride> m_clock;
    // Owns the object under test. Each call of b1() replaces it, which ends the life of the object
    // that an earlier b1() returned; a reference kept from that earlier call must not be used
    // again.
    std::unique_ptr<SlipCustB1> m_b1;

    // The header's state as the control sets it on terminal 012.
    SlipCustB1& b1()
    {
        m_b1 = std::make_unique<SlipCustB1>();
        // The three collections exist but are empty. A test that needs a header, a line or a
        // history entry before the read adds it itself, and Count() of 0 afterwards proves that a
        // refused read added nothing.
        m_b1->puob_TranH = std::make_shared<SaleTranC1>();
        m_b1->puob_TranM = std::make_shared<SaleTranC3>();
        m_b1->puob_NyukinHist = std::make_shared<SaleTranC5>();
        m_b1->puob_Conn = m_db->open();
        // Both shop codes start as the terminal's. Some reads move pust_ShopCd to the shop where
        // the order or slip was found, so comparing it with kTerm afterwards shows whether a
        // switch took place.
        m_b1->pust_ShopCd = kTerm;
        m_b1->pust_TermShopCd = kTerm;
        m_b1->pust_Kihyobi = kToday;
        return *m_b1;
    }
    Db db() { return Db{m_db->connection()}; }

private slots:
    void init()
    {
        // The tests reuse the same numbers and keys and cleanup() deletes no rows, so each one
        // depends on starting with sales tables that hold nothing from the test before. A leftover
        // slip of kNo would, for instance, turn a "none" case of tranChk() into a refusal.
        m_db = ShopTest::TestDb::shared(kEngine);
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString(),
                                                              QStringLiteral("1"), QStringLiteral("000001"), kTerm);
        // Set to ten o'clock on the business date, not to midnight, so that code taking the date
        // and time from the clock still lands on kToday.
        m_clock.emplace(QDateTime(kToday, QTime(10, 0)));
    }
    void cleanup()
    {
        // Released in the reverse order of init(): the object under test goes first, while the
        // clock and the settings it may use are still in place. Resetting an empty pointer or
        // optional does nothing, so this also holds after a skipped init().
        m_b1.reset();
        m_clock.reset();
        m_settings.reset();
    }

    void tranChk_data();
    void tranChk();
    void inqReadsTheChainShopAndKeepsValuesWhenNone();
    void inqOfSeveralShops();
    void jzanReadsTheOrder();
    void jzanOfAnotherShopSwitchesTheShop();
    void jzanClosedOrder_data();
    void jzanClosedOrder();
    void jzanOfSeveralShopsIsRefused();
    void jzanStoppedByAValueLeavesTheHeader();
    void jzanHistoryByNumber();
    void ukakeAndHistory();
    void ukakeOfSeveralShopsIsRefused();
    void tranH_data();
    void tranH();
    void tranHCopiesTheRow();
    void tranHDeliveryOfAnotherShop();
    void tranHOfSeveralShopsIsRefused();
    void sellSumAndPaymentTotal();
    void tranMNewDelivery();
    void tranMCorrectionAndDeletionOfADelivery();
    void tranMNewReturnAndNulls();
    void tranMNoLineAndSeveralShops();
    void loadsASlipTheSaveWrote();
    void denpyoLock();
    void errorsAreTrapped();
    void conversionErrorIsTrapped();
};

// ---- PufTranChk ----

void tst_SlipCustRead::tranChk_data()
{
    QTest::addColumn<QString>("gyoumu");
    // The position in the list becomes the order of the keys, because tranChk() inserts the kinds
    // with rising keys. Two rows with the same kinds in another order are therefore different
    // cases.
    QTest::addColumn<QStringList>("kinds");  // slips of the number at 012, by key
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("msg");
    // Marks a message that the call must leave alone. The variable starts with this text, so an
    // expected "" means that the call cleared it and an expected "passed" means that it was not
    // written.
    const QString passed = QStringLiteral("passed");
    // The slip's own row is no conflict: a single 01 is what the correction of a sale finds.
    QTest::newRow("sale, none") << "1" << QStringList{"01"} << true << "";
    QTest::newRow("sale, return") << "1" << QStringList{"01", "05"} << false << "50029";
    QTest::newRow("sale, payment") << "1" << QStringList{"01", "04"} << false << "50030";
    QTest::newRow("sale, other-shop payment") << "1" << QStringList{"01", "24"} << false << "50030";
    // With both a payment and a return present, the conflicting slip with the lower key decides
    // the number. Here 04 has the second key and 05 the third, so 50030 is given; the next row
    // swaps them and gets 50029.
    QTest::newRow("delivery, payment before return") << "3" << QStringList{"03", "04", "05"} << false << "50030";
    QTest::newRow("delivery, return before payment") << "3" << QStringList{"03", "05", "04"} << false << "50029";
    QTest::newRow("23, return") << "23" << QStringList{"23", "05"} << false << "50029";
    // An order has its own conflicts and numbers: 03 gives 50031, 06 gives 50032 and 07 gives
    // 50033. A 04 is not among them, so the order with a 04 beside it passes.
    QTest::newRow("order, delivered") << "2" << QStringList{"02", "03"} << false << "50031";
    QTest::newRow("order, cancelled") << "2" << QStringList{"02", "06"} << false << "50032";
    QTest::newRow("order, paid") << "2" << QStringList{"02", "07"} << false << "50033";
    QTest::newRow("order, payment on receivable") << "2" << QStringList{"02", "04"} << true << "";
    // From here the kinds 4, 5, 7, 6 and 24 are refused without a number: the result is false and
    // the message stays as the caller had it. A caller must look at the result, not at the
    // message, to know of the refusal.
    QTest::newRow("payment, return") << "4" << QStringList{"01", "05"} << false << passed;
    QTest::newRow("payment, none") << "4" << QStringList{"01"} << true << "";
    QTest::newRow("return, return") << "5" << QStringList{"05"} << false << passed;
    QTest::newRow("order cancellation asked") << "7" << QStringList{"02", "06"} << false << passed;
    // For kind 6 an order alone is already enough to refuse, and for 24 a sale alone is. Kind 4
    // differs: the same single 01 passes there.
    QTest::newRow("cancellation, any slip") << "6" << QStringList{"02"} << false << passed;
    QTest::newRow("24, any slip") << "24" << QStringList{"01"} << false << passed;
    // No slip at 012, yet tranChk() still inserts two at 013. That the result is true shows that
    // even a kind refused by a lone slip looks at the asked shop only.
    QTest::newRow("6, none") << "6" << QStringList{} << true << "";
}

void tst_SlipCustRead::tranChk()
{
    QFETCH(QString, gyoumu);
    QFETCH(QStringList, kinds);
    QFETCH(bool, result);
    QFETCH(QString, msg);
    // Counted up once per kind, so that the list order and the key order agree, as the cases with
    // two conflicting slips require.
    qint64 key = 12000001;
    for (const QString& k : kinds)
        db().tranH(kTerm, key++, kNo, k, kToday);
    // Another shop's slips of the number never count.
    db().tranH(QStringLiteral("013"), 13000001, kNo, QStringLiteral("05"), kToday);
    // The foreign rows are chosen to hurt if they were counted: the 05 would refuse a sale or
    // delivery with 50029, and the 07 would refuse an order with 50033.
    db().tranH(QStringLiteral("013"), 13000002, kNo, QStringLiteral("07"), kToday);
    SlipCustB1& s = b1();
    QString msgNo = QStringLiteral("passed");
    QCOMPARE(s.PufTranChk(gyoumu, kTerm, kNo, msgNo), result);
    QCOMPARE(msgNo, msg);
}

// ---- PufGetInq, PufInqUsed ----

void tst_SlipCustRead::inqReadsTheChainShopAndKeepsValuesWhenNone()
{
    Platform::ScriptedMessageService msgs;
    // The only row of the number belongs to 013 while the call asks for 012. Sex is stored as NULL
    // and the name has outer blanks plus one inside, which must survive the trimming.
    db().inq(QStringLiteral("013"), kNo, QStringLiteral(" 山田 太郎 "), QString(), QStringLiteral("1200034"));
    SlipCustB1& s = b1();
    QString msg = QStringLiteral("x");
    // The one shop that uses the number, although it is not this one.
    QVERIFY(s.PufGetInq(kTerm, kNo, msg));
    // The "x" set before the call is gone: a successful read clears the message and does not
    // merely leave it.
    QCOMPARE(msg, QString());
    QCOMPARE(s.pust_KanaName, QStringLiteral("ﾔﾏﾀﾞ"));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("山田 太郎"));
    QCOMPARE(s.pust_HomeTelNo, QStringLiteral("03-1111"));
    // A NULL telephone arrives as an empty text, as the NULL sex below arrives as 0, so the fields
    // cannot tell a missing value from an empty one.
    QCOMPARE(s.pust_RenrakuTelNo, QString());
    QCOMPARE(s.puin_Sex, qint16(0));  // Null
    QCOMPARE(s.puin_Age, qint16(42));
    QCOMPARE(s.pudb_CubsUniqKey, Common::CustomerKey(1200034));

    // No row: false, "50002", the customer kept.
    QVERIFY(!s.PufGetInq(kTerm, QStringLiteral("0120000000999"), msg));
    QCOMPARE(msg, QStringLiteral("50002"));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("山田 太郎"));
    QCOMPARE(s.pudb_CubsUniqKey, Common::CustomerKey(1200034));

    // The new-number check: used at any shop.
    QVERIFY(s.PufInqUsed(kNo));
    QVERIFY(!s.PufInqUsed(QStringLiteral("0120000000999")));
    // Neither the missing row nor the new-number check opens a message. PufGetInq hands the number
    // back to its caller, who decides whether to show it.
    QCOMPARE(msgs.Count(), 0);
}

// Covers the choice between rows of one number: the asked shop's row wins, a lone row of another
// shop is accepted, and several rows without the asked shop among them are refused.
void tst_SlipCustRead::inqOfSeveralShops()
{
    db().inq(QStringLiteral("011"), kNo, QStringLiteral("甲"));
    db().inq(QStringLiteral("013"), kNo, QStringLiteral("乙"));
    SlipCustB1& s = b1();
    // A name put there by hand. If the refused read had taken either row, this would have become 甲
    // or 乙.
    s.pust_KanjiName = QStringLiteral("前");
    QString msg;
    // Shops other than the chain's: which customer is meant cannot be told.
    QVERIFY(!s.PufGetInq(kTerm, kNo, msg));
    QCOMPARE(msg, kMsgSeveralShops);
    QCOMPARE(s.pust_KanjiName, QStringLiteral("前"));
    // The number is used all the same: a new slip may not take it.
    QVERIFY(s.PufInqUsed(kNo));
    // The chain's own shop among them is read.
    db().inq(kTerm, kNo, QStringLiteral("丙"));
    QVERIFY(s.PufGetInq(kTerm, kNo, msg));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("丙"));
    // The same three rows, asked with 013 instead of 012, give 乙. The shop passed in decides, not
    // the object's own pust_ShopCd, which is still 012.
    QVERIFY(s.PufGetInq(QStringLiteral("013"), kNo, msg));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("乙"));
    // The text for several shops is built on that of 50002, with a second line giving the reason.
    // A change to the wording of 50002 must therefore show up in both.
    QCOMPARE(SysCommon::MessageCatalogue::Instance().Text(kMsgSeveralShops),
             SysCommon::MessageCatalogue::Instance().Text(QStringLiteral("50002")) +
                 QStringLiteral("\n複数の店舗で同じ伝票番号が使用されています。"));
}

// ---- PufGetJzan, PufGetJzanM ----

void tst_SlipCustRead::jzanReadsTheOrder()
{
    Platform::ScriptedMessageService msgs;
    // The first order has its values filled, the second has NULL in the plan date, total and name.
    // Reading them one after the other shows that Nulls overwrite what the first read left in the
    // header.
    db().jzanH(kTerm, 12000050, kNo, QStringLiteral("0"));
    db().jzanH(kTerm, 12000060, QStringLiteral("0120000000102"), QStringLiteral("0"), true);
    SlipCustB1& s = b1();
    // No record yet: one is added.
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), 0);
    // PufGetJzan gives 0 when an order was loaded, 1 when there is none, and -1 when it is refused
    // or the read fails. After the 0 above, the empty collection has gained exactly one header.
    QCOMPARE(s.puob_TranH->Count(), 1);
    const SaleTranC2& h = *s.puob_TranH->Item(1);
    QCOMPARE(h.SHOP_CD, kTerm);
    QCOMPARE(h.WK_SHOP_CD, kTerm);
    QCOMPARE(h.AITE_SHOP_CD, kTerm);
    // The business code is the one asked for, kept as "3". It is not taken from the order row,
    // which the fixture writes without any business code.
    QCOMPARE(h.GYOUMU_CD, QStringLiteral("3"));
    QCOMPARE(h.SHOPSUB_CD, QStringLiteral("00"));
    QCOMPARE(h.UNIQ_KEY, Common::SlipKey(12000050));
    QCOMPARE(h.INQ_NO, kNo);
    QCOMPARE(h.SLIP_DATE, At(QDate(2026, 12, 1)));
    // The order's single slip date fills two fields: the date of the slip and the date of the
    // order.
    QCOMPARE(h.JYUTYU_DATE, At(QDate(2026, 12, 1)));
    QCOMPARE(h.PLAN_DATE, At(QDate(2026, 12, 20)));
    QCOMPARE(h.TOTAL_MNY, Yen(50000));
    QCOMPARE(h.LNS_NAME, QStringLiteral("遠近"));
    QCOMPARE(h.JYUTYU_UNIQ_NO, Common::SlipKey(777));
    QCOMPARE(h.FREE1_CD, qint16(3));
    QCOMPARE(h.MENTE_FLG, QString());  // Null: empty in the header
    QCOMPARE(s.pust_ShopCd, kTerm);

    // Two records: the first is overwritten, the second stays; Nulls give
    // the zero date, 0 and the empty text.
    s.puob_TranH->Add().get()->LNS_NAME = QStringLiteral("second");
    // This field marks what the read does not own. PufGetJzan writes into the existing first
    // record instead of replacing it, so a value it has no column for must still be there
    // afterwards.
    s.puob_TranH->Item(1)->MTORI_FLG = QStringLiteral("1");
    QCOMPARE(s.PufGetJzan(QStringLiteral("1"), kTerm, QStringLiteral("0120000000102")), 0);
    QCOMPARE(s.puob_TranH->Count(), 2);
    QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, Common::SlipKey(12000060));
    QCOMPARE(s.puob_TranH->Item(1)->PLAN_DATE, ZeroDateTime());
    QCOMPARE(s.puob_TranH->Item(1)->TOTAL_MNY, Currency());
    QCOMPARE(s.puob_TranH->Item(1)->LNS_NAME, QString());
    QCOMPARE(s.puob_TranH->Item(1)->MTORI_FLG, QStringLiteral("1"));  // not touched
    QCOMPARE(s.puob_TranH->Item(2)->LNS_NAME, QStringLiteral("second"));

    // No order at this shop.
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QStringLiteral("013"), kNo), 1);
    // An order that is not there is reported by the result 1 alone, without a message.
    QCOMPARE(msgs.Count(), 0);
}

// An empty shop argument searches all shops. The order found at 002 moves the current shop and the
// counterpart shop there, while SHOP_CD and WK_SHOP_CD stay with the terminal that writes the
// slip.
void tst_SlipCustRead::jzanOfAnotherShopSwitchesTheShop()
{
    db().jzanH(QStringLiteral("002"), 2000050, kNo, QStringLiteral("0"));
    SlipCustB1& s = b1();
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), 0);
    const SaleTranC2& h = *s.puob_TranH->Item(1);
    QCOMPARE(h.AITE_SHOP_CD, QStringLiteral("002"));
    QCOMPARE(s.pust_ShopCd, QStringLiteral("002"));
    QCOMPARE(h.SHOP_CD, kTerm);
    QCOMPARE(h.WK_SHOP_CD, kTerm);
}

void tst_SlipCustRead::jzanClosedOrder_data()
{
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<int>("result");
    // Flag 9 stands for a cancelled and 1 for a delivered order. Kinds 3, 23, 4, 24 and 6 are
    // refused on such an order; kinds 1 and 2 load it without looking at the flag.
    QTest::newRow("delivery of a cancelled order") << "3" << "9" << -1;
    QTest::newRow("delivery of a delivered order") << "3" << "1" << -1;
    QTest::newRow("23") << "23" << "1" << -1;
    QTest::newRow("payment") << "4" << "9" << -1;
    QTest::newRow("24") << "24" << "1" << -1;
    QTest::newRow("cancellation") << "6" << "9" << -1;
    QTest::newRow("sale: not looked at") << "1" << "9" << 0;
    QTest::newRow("order: not looked at") << "2" << "1" << 0;
    QTest::newRow("open") << "3" << "0" << 0;
    // A NULL flag counts as open, the same as "0". A null QString is what makes jzanH() write NULL
    // here.
    QTest::newRow("Null flag") << "3" << QString() << 0;
}

void tst_SlipCustRead::jzanClosedOrder()
{
    QFETCH(QString, gyoumu);
    QFETCH(QString, flag);
    QFETCH(int, result);
    Platform::ScriptedMessageService msgs;
    db().jzanH(kTerm, 12000050, kNo, flag);
    SlipCustB1& s = b1();
    QCOMPARE(s.PufGetJzan(gyoumu, kTerm, kNo), result);
    if (result == -1) {
        // A closed order is reported by a message of the call itself, since PufGetJzan has no
        // message argument. The source names the method, and the header collection stays empty
        // because the check comes before anything is added.
        QCOMPARE(msgs.Codes(), QStringList{"50007"});
        QCOMPARE(msgs.Last().source, QStringLiteral("SlipCust.PufGetJzan"));
        QCOMPARE(s.puob_TranH->Count(), 0);
    } else {
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, Common::SlipKey(12000050));
    }
}

void tst_SlipCustRead::jzanOfSeveralShopsIsRefused()
{
    Platform::ScriptedMessageService msgs;
    // Neither order is the terminal's own, and the first call names no shop, so nothing decides
    // between 002 and 003.
    db().jzanH(QStringLiteral("002"), 2000050, kNo, QStringLiteral("0"));
    db().jzanH(QStringLiteral("003"), 3000050, kNo, QStringLiteral("0"));
    SlipCustB1& s = b1();
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), -1);
    QCOMPARE(msgs.Codes(), QStringList{kMsgSeveralShops});
    QVERIFY(msgs.Last().text.contains(QStringLiteral("複数の店舗")));
    QCOMPARE(s.puob_TranH->Count(), 0);
    // The refusal changes nothing: no header was added and the current shop was not switched to
    // either of the two.
    QCOMPARE(s.pust_ShopCd, kTerm);
    // Named by shop, the order is the one of that shop.
    QCOMPARE(s.PufGetJzan(QStringLiteral("4"), QStringLiteral("003"), kNo), 0);
    QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, Common::SlipKey(3000050));
    // The switch also happens when the shop was named in the call, not only when the search found
    // it.
    QCOMPARE(s.pust_ShopCd, QStringLiteral("003"));
}

// A value of the order that cannot be taken stops the read with 11001, and
// the slip's header record stays whole as it was: nothing of the order is
// half copied into it. (A date column holding text: only SQLite keeps one.)
void tst_SlipCustRead::jzanStoppedByAValueLeavesTheHeader()
{
    // SQLite does not enforce the type of a column and so keeps the text written below. PostgreSQL
    // rejects such a statement, which would stop the test before the read is reached.
    if (kEngine != u"sqlite")
        QSKIP("PostgreSQL keeps no text in a date column");
    Platform::ScriptedMessageService msgs;
    db().jzanH(kTerm, 12000050, kNo, QStringLiteral("0"));
    // No WHERE is needed, as the table holds just the one order. The bad value sits in a column
    // other than those compared below, so a read that copied field by field could already have
    // changed them when it stopped.
    db().cn.ExecuteNative(QStringLiteral("UPDATE RJZANH SET JH_MENTE_DATE = 'not a date'"));
    SlipCustB1& s = b1();
    SaleTranC2 before;
    before.INQ_NO = QStringLiteral("0120000000999");
    before.TOTAL_MNY = Currency::FromInteger(1234);
    // The record exists beforehand, so PufGetJzan would overwrite it in place. That is the case
    // where a half-copied order could be left in the slip.
    s.puob_TranH->Add(before);
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), -1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
    QCOMPARE(msgs.Last().source, QStringLiteral("SlipCust.PufGetJzan"));
    const SaleTranC2& h = *s.puob_TranH->Item(1);
    QCOMPARE(h.INQ_NO, QStringLiteral("0120000000999"));
    QCOMPARE(h.TOTAL_MNY, Currency::FromInteger(1234));
    // The key before the read is the default of a new header. Finding 12000050 here would mean
    // that the order's key had been copied before the bad date stopped the read.
    QCOMPARE(h.UNIQ_KEY, before.UNIQ_KEY);
    QCOMPARE(s.pust_ShopCd, kTerm);
}

void tst_SlipCustRead::jzanHistoryByNumber()
{
    // Written in the order 3, 1, 2 so that the expected 1, 2, 3 can come only from sorting by
    // RIREKI_NO and not from the order of insertion.
    db().jzanM(kTerm, 12000050, 3, kNo, 3000);
    db().jzanM(kTerm, 12000050, 1, kNo, 10000);
    db().jzanM(kTerm, 12000050, 2, kNo, 2000);
    db().jzanM(QStringLiteral("013"), 13000050, 1, kNo, 99);  // another shop's
    SlipCustB1& s = b1();
    // No history gives false and leaves the collection empty; it is an ordinary answer, not an
    // error.
    QVERIFY(!s.PufGetJzanM(kTerm, QStringLiteral("0120000000999")));
    QCOMPARE(s.puob_NyukinHist->Count(), 0);
    QVERIFY(s.PufGetJzanM(kTerm, kNo));
    QCOMPARE(s.puob_NyukinHist->Count(), 3);
    QList<int> rireki;
    for (const auto& n : *s.puob_NyukinHist)
        rireki << n->RIREKI_NO;
    QCOMPARE(rireki, (QList<int>{1, 2, 3}));
    const SaleTranC6& first = *s.puob_NyukinHist->Item(1);
    QCOMPARE(first.SELL_MNY, Yen(10000));
    QCOMPARE(first.INQ_NO.toString(), kNo);
    // In a history line a NULL MENTE_FLG becomes "0", while PufGetJzan gives an empty text for the
    // same Null in the header. Code that compares the flag has to know which of the two it holds.
    QCOMPARE(first.MENTE_FLG, QStringLiteral("0"));  // Null
    QCOMPARE(first.MENTE_DATE, ZeroDateTime());     // Null
    QCOMPARE(first.IN_DATE, At(QDate(2026, 12, 2)));
    QCOMPARE(first.TAX_MNY, Currency());
    QCOMPARE(first.TAORE_FLG, QString());
    QCOMPARE(first.TANTO_CD, QStringLiteral("0000007"));
    // 10000 + 2000 + 3000 = 15000. The 99 of shop 013 would make it 15099 if the history were read
    // by number alone.
    QCOMPARE(s.prf_NyukinSum(), Yen(15000));
}

// ---- PufGetUkake, PufGetUkakeM ----

void tst_SlipCustRead::ukakeAndHistory()
{
    Platform::ScriptedMessageService msgs;
    // The receivable belongs to another shop and another day than the terminal's, so it can
    // separate kind 3, which must not find it, from kind 4, which must.
    db().ukakeH(QStringLiteral("002"), 2000070, kNo, QDate(2026, 12, 5));
    db().ukakeM(QStringLiteral("002"), 2000070, 2, kNo, 3000);
    db().ukakeM(QStringLiteral("002"), 2000070, 1, kNo, 20000);
    SlipCustB1& s = b1();
    Common::SlipKey key;
    QString msg = QStringLiteral("kept");
    // Kind 3 asks for the receivable of the business date only.
    QVERIFY(!s.PufGetUkake(QStringLiteral("3"), kTerm, kNo, key, msg));
    QVERIFY(key.isNull());
    QCOMPARE(msg, QStringLiteral("kept"));
    QCOMPARE(s.pust_ShopCd, kTerm);
    // A payment finds it at any shop and date, and switches the shop.
    QVERIFY(s.PufGetUkake(QStringLiteral("4"), kTerm, kNo, key, msg));
    // The key comes back through the argument, the shop through pust_ShopCd. Both are needed for
    // the history read below, because a receivable's history is looked up by shop and key, not by
    // number.
    QCOMPARE(key, Common::SlipKey(2000070));
    QCOMPARE(s.pust_ShopCd, QStringLiteral("002"));
    QCOMPARE(msg, QStringLiteral("kept"));

    QVERIFY(!s.PufGetUkakeM(QStringLiteral("002"), Common::SlipKey(1), Yen(0)));
    QVERIFY(s.PufGetUkakeM(s.pust_ShopCd, key, Yen(5000)));
    QCOMPARE(s.puob_NyukinHist->Count(), 2);
    QCOMPARE(s.puob_NyukinHist->Item(1)->RIREKI_NO, qint16(1));
    QCOMPARE(s.puob_NyukinHist->Item(1)->SELL_MNY, Yen(15000));
    QCOMPARE(s.puob_NyukinHist->Item(2)->SELL_MNY, Yen(3000));
    QCOMPARE(s.puob_NyukinHist->Item(1)->AITE_SHOP_CD, QStringLiteral("013"));
    QCOMPARE(s.puob_NyukinHist->Item(1)->TAORE_FLG, QStringLiteral("0"));
    QCOMPARE(s.puob_NyukinHist->Item(1)->MENTE_FLG, QStringLiteral("0"));
    QCOMPARE(s.puob_NyukinHist->Item(1)->UNIQ_KEY, Common::SlipKey(2000070));

    // Kind 3 of the business date.
    db().ukakeH(kTerm, 12000071, QStringLiteral("0120000000103"), kToday);
    QVERIFY(s.PufGetUkake(QStringLiteral("3"), kTerm, QStringLiteral("0120000000103"), key, msg));
    QCOMPARE(key, Common::SlipKey(12000071));
    QCOMPARE(msgs.Count(), 0);
}

// Two shops with the number are refused through the message argument, with the key left null and
// the shop unchanged. Two receivables within one shop are no such conflict.
void tst_SlipCustRead::ukakeOfSeveralShopsIsRefused()
{
    db().ukakeH(QStringLiteral("002"), 2000070, kNo, QDate(2026, 12, 5));
    db().ukakeH(QStringLiteral("003"), 3000070, kNo, QDate(2026, 12, 6));
    SlipCustB1& s = b1();
    Common::SlipKey key;
    QString msg;
    QVERIFY(!s.PufGetUkake(QStringLiteral("4"), kTerm, kNo, key, msg));
    QCOMPARE(msg, kMsgSeveralShops);
    QVERIFY(key.isNull());
    QCOMPARE(s.pust_ShopCd, kTerm);
    // Two receivables of one shop: the first by key.
    db().ukakeH(kTerm, 12000072, QStringLiteral("0120000000104"), kToday);
    // Inserted after the higher key, so that picking 12000071 shows an order by key and not by
    // insertion.
    db().ukakeH(kTerm, 12000071, QStringLiteral("0120000000104"), kToday);
    // The message still holds the number of the refusal. It is emptied here so that the check
    // below does not depend on whether a successful call clears it.
    msg.clear();
    QVERIFY(s.PufGetUkake(QStringLiteral("4"), kTerm, QStringLiteral("0120000000104"), key, msg));
    QCOMPARE(key, Common::SlipKey(12000071));
    QCOMPARE(msg, QString());
}

// ---- PrfGetTranH ----

void tst_SlipCustRead::tranH_data()
{
    QTest::addColumn<int>("gyoumu");
    // 0 is a new slip, 1 a correction and 2 a deletion. The mode matters most for kind 5: a new
    // return looks for the sale to be returned, a correction looks for the return itself.
    QTest::addColumn<int>("syori");
    QTest::addColumn<QString>("rowShop");
    QTest::addColumn<QString>("rowKind");
    QTest::addColumn<QDate>("rowDate");
    QTest::addColumn<QString>("daily");  // Null: a null string
    // 0 means loaded, 1 means no such slip and comes with 50002, 2 means already processed in the
    // daily run and comes with 50042.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("msg");
    const QDate before(2026, 11, 30);
    const QString zero = QStringLiteral("0");
    QTest::newRow("sale corrected") << 1 << 1 << kTerm << "01" << kToday << zero << 0 << "";
    // A NULL daily flag counts as not processed, so the slip may still be corrected.
    QTest::newRow("sale, Null daily flag") << 1 << 1 << kTerm << "01" << kToday << QString() << 0 << "";
    QTest::newRow("sale processed daily") << 1 << 1 << kTerm << "01" << kToday << "1" << 2 << "50042";
    QTest::newRow("sale of another day") << 1 << 1 << kTerm << "01" << before << zero << 1 << "50002";
    // Only the shop differs from a slip that would be found. A sale is sought at the current shop,
    // whereas the delivery below is found at 013 as well.
    QTest::newRow("sale of another shop") << 1 << 2 << "013" << "01" << kToday << zero << 1 << "50002";
    QTest::newRow("order") << 2 << 2 << kTerm << "02" << kToday << zero << 0 << "";
    QTest::newRow("order processed daily") << 2 << 2 << kTerm << "02" << kToday << "1" << 2 << "50042";
    QTest::newRow("delivery at any shop") << 3 << 1 << "013" << "03" << kToday << zero << 0 << "";
    QTest::newRow("delivery of another day") << 3 << 1 << kTerm << "03" << before << zero << 1 << "50002";
    // Kind 23 finds a row stored as 03; tranHDeliveryOfAnotherShop() covers the reverse, kind 3
    // finding a row stored as 23.
    QTest::newRow("delivery processed") << 23 << 2 << kTerm << "03" << kToday << "1" << 2 << "50042";
    // The daily flag and the date block only work on the slip itself. A payment refers to an
    // earlier slip, so a processed row of the month before is accepted.
    QTest::newRow("new payment, any shop and date") << 4 << 0 << "013" << "03" << before << "1" << 0 << "";
    QTest::newRow("24 of a sale") << 24 << 0 << kTerm << "01" << before << zero << 0 << "";
    // An order is not a slip that kind 4 can build on: a row of kind 02 gives 50002 even at the
    // terminal's own shop.
    QTest::newRow("payment: no order taking") << 4 << 0 << kTerm << "02" << before << zero << 1 << "50002";
    QTest::newRow("new return of an old sale") << 5 << 0 << kTerm << "01" << before << "1" << 0 << "";
    // A new return ignores the date and the daily flag of the sale but not its shop, which must be
    // the current one.
    QTest::newRow("new return, another shop") << 5 << 0 << "013" << "01" << before << zero << 1 << "50002";
    QTest::newRow("return corrected") << 5 << 1 << kTerm << "05" << kToday << zero << 0 << "";
    QTest::newRow("return processed") << 5 << 2 << kTerm << "05" << kToday << "1" << 2 << "50042";
    QTest::newRow("return of another day") << 5 << 1 << kTerm << "05" << before << zero << 1 << "50002";
    // Shop, kind, date and daily flag all differ from what a sale would need, and the row is still
    // loaded: kind 6 sets none of these conditions.
    QTest::newRow("cancellation: any slip") << 6 << 0 << "013" << "07" << before << "1" << 0 << "";
}

void tst_SlipCustRead::tranH()
{
    QFETCH(int, gyoumu);
    QFETCH(int, syori);
    QFETCH(QString, rowShop);
    QFETCH(QString, rowKind);
    QFETCH(QDate, rowDate);
    QFETCH(QString, daily);
    QFETCH(int, result);
    QFETCH(QString, msg);
    Platform::ScriptedMessageService msgs;
    db().tranH(rowShop, 12000080, kNo, rowKind, rowDate, daily);
    SlipCustB1& s = b1();
    // Tells a replaced header from a kept one. The inserted row has no TH_LNS_NAME, so a load
    // leaves this field empty, and each other result must leave "before" standing.
    s.puob_TranH->Add().get()->LNS_NAME = QStringLiteral("before");
    QString msgNo = QStringLiteral("passed");
    QCOMPARE(int(s.PrfGetTranH(qint16(gyoumu), qint16(syori), kNo, msgNo)), result);
    QCOMPARE(msgNo, msg);
    QCOMPARE(s.puob_TranH->Count(), 1);
    if (result == 0) {
        QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, Common::SlipKey(12000080));
        QCOMPARE(s.puob_TranH->Item(1)->LNS_NAME, QString());
    } else {
        QCOMPARE(s.puob_TranH->Item(1)->LNS_NAME, QStringLiteral("before"));
    }
    // Not found and already processed are returned as numbers for the caller to show; the method
    // itself opens no message for them.
    QCOMPARE(msgs.Count(), 0);
}

void tst_SlipCustRead::tranHCopiesTheRow()
{
    // The row's counterpart shop is 014 so that it differs from the terminal, the text has blanks
    // outside and inside, and the total has a fraction that would be lost in a whole-yen
    // conversion.
    db().tranH(kTerm, 12000081, kNo, QStringLiteral("01"), kToday, QStringLiteral("0"), QStringLiteral("014"),
               QStringLiteral(", TH_LNS_NAME, TH_TOTAL_MNY, TH_IDSCT_MNY, TH_FREE2_CD, TH_JYUTYU_UNIQ_NO, "
                              "TH_MTORI_FLG"),
               QStringLiteral(", '  遠近 1.60  ', 30000.5, 120, 7, 12000001, '1'"));
    SlipCustB1& s = b1();
    SaleTranC2 old;
    // Values that no row contains. Were an old record reused, as PufGetJzan does, 99 and 98 would
    // still be found after the load.
    old.SHOPSUB_CD = QStringLiteral("99");
    old.AITE_SHOPSUB_CD = QStringLiteral("98");
    s.puob_TranH->Add(old);
    s.puob_TranH->Add(old);
    QString msg;
    QCOMPARE(s.PrfGetTranH(1, 1, kNo, msg), qint16(0));
    // The collection is emptied, then one new header holds the row.
    QCOMPARE(s.puob_TranH->Count(), 1);
    const SaleTranC2& h = *s.puob_TranH->Item(1);
    // The row stores '00' as its sub-shop, yet the header's field is empty: the load does not copy
    // that column.
    QCOMPARE(h.SHOPSUB_CD, QString());
    QCOMPARE(h.AITE_SHOPSUB_CD, QString());
    QCOMPARE(h.SHOP_CD, kTerm);
    QCOMPARE(h.WK_SHOP_CD, kTerm);
    QCOMPARE(h.AITE_SHOP_CD, kTerm);  // the current shop, not TH_AITE_SHOP_CD
    QCOMPARE(h.GYOUMU_CD, QStringLiteral("01"));
    QCOMPARE(h.INQ_NO, kNo);
    QCOMPARE(h.LNS_NAME, QStringLiteral("遠近 1.60"));
    // Built from text because Yen() takes whole amounts only; the half yen has to come through
    // exactly.
    QCOMPARE(h.TOTAL_MNY, Currency::CCur(QStringLiteral("30000.5")));
    QCOMPARE(h.IDSCT_MNY, Yen(120));
    QCOMPARE(h.FREE2_CD, qint16(7));
    QCOMPARE(h.JYUTYU_UNIQ_NO, Common::SlipKey(12000001));
    QCOMPARE(h.MTORI_FLG, QStringLiteral("1"));
    QCOMPARE(h.SLIP_DATE, At(kToday));
    QCOMPARE(h.PLAN_DATE, ZeroDateTime());
    QCOMPARE(h.TAX_MNY, Currency());
    QCOMPARE(h.FRM_NAME, QString());
    QCOMPARE(h.TN_DAILY_FLG, QStringLiteral("0"));
}

// For a delivery the row's counterpart shop is used: 002 becomes both AITE_SHOP_CD and the current
// shop. For the sale in the test above, the row's 014 was ignored in favour of the current shop.
void tst_SlipCustRead::tranHDeliveryOfAnotherShop()
{
    db().tranH(kTerm, 12000082, kNo, QStringLiteral("23"), kToday, QStringLiteral("0"), QStringLiteral("002"));
    SlipCustB1& s = b1();
    QString msg;
    QCOMPARE(s.PrfGetTranH(3, 1, kNo, msg), qint16(0));
    const SaleTranC2& h = *s.puob_TranH->Item(1);
    QCOMPARE(h.AITE_SHOP_CD, QStringLiteral("002"));
    QCOMPARE(s.pust_ShopCd, QStringLiteral("002"));
    QCOMPARE(h.SHOP_CD, kTerm);
    QCOMPARE(h.WK_SHOP_CD, kTerm);
}

void tst_SlipCustRead::tranHOfSeveralShopsIsRefused()
{
    Platform::ScriptedMessageService msgs;
    // The two slips have different kinds, 01 and 03, but kind 4 accepts either. That leaves two
    // candidates at two shops and no way to choose.
    db().tranH(QStringLiteral("002"), 2000083, kNo, QStringLiteral("01"), QDate(2026, 12, 1));
    db().tranH(QStringLiteral("003"), 3000083, kNo, QStringLiteral("03"), QDate(2026, 12, 2));
    SlipCustB1& s = b1();
    s.puob_TranH->Add().get()->INQ_NO = QStringLiteral("before");
    QString msg;
    QCOMPARE(s.PrfGetTranH(4, 0, kNo, msg), qint16(1));
    QCOMPARE(msg, kMsgSeveralShops);
    QCOMPARE(s.puob_TranH->Item(1)->INQ_NO, QStringLiteral("before"));
    // Several slips of one shop: the first by key.
    db().tranH(kTerm, 12000085, QStringLiteral("0120000000105"), QStringLiteral("01"), QDate(2026, 12, 1));
    // Added second with the lower key and the later date, so that the expected 12000084 can be
    // explained by the key alone.
    db().tranH(kTerm, 12000084, QStringLiteral("0120000000105"), QStringLiteral("03"), QDate(2026, 12, 2));
    QCOMPARE(s.PrfGetTranH(4, 0, QStringLiteral("0120000000105"), msg), qint16(0));
    QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, Common::SlipKey(12000084));
    QCOMPARE(msgs.Count(), 0);
}

void tst_SlipCustRead::sellSumAndPaymentTotal()
{
    db().tranH(kTerm, 12000090, kNo, QStringLiteral("01"), kToday);
    // The lines separate what counts as sales from what does not. By tax kind 0 the sum is 20000 +
    // 10000 = 30000, leaving out the -500 of detail 51 and the 9999 of detail 71; by tax kind 1 it
    // is the 3000 of detail 09.
    db().tranM(kTerm, 12000090, 1, kNo, QStringLiteral("01"), QStringLiteral("01"), 20000, QStringLiteral("0"));
    db().tranM(kTerm, 12000090, 2, kNo, QStringLiteral("01"), QStringLiteral("02"), 10000, QStringLiteral("0"));
    db().tranM(kTerm, 12000090, 3, kNo, QStringLiteral("01"), QStringLiteral("09"), 3000, QStringLiteral("1"));
    db().tranM(kTerm, 12000090, 4, kNo, QStringLiteral("01"), QStringLiteral("51"), -500, QStringLiteral("0"));
    db().tranM(kTerm, 12000090, 5, kNo, QStringLiteral("01"), QStringLiteral("71"), 9999, QStringLiteral("0"));
    // The same key at another shop. A sum taken by key without the shop would come to 30777.
    db().tranM(QStringLiteral("013"), 12000090, 1, kNo, QStringLiteral("01"), QStringLiteral("01"), 777);
    SlipCustB1& s = b1();
    QString msg;
    // The loaded header is what prf_GetSellSum works from, so this call must come before the sums.
    QCOMPARE(s.PrfGetTranH(4, 0, kNo, msg), qint16(0));
    QCOMPARE(s.prf_GetSellSum(0), Yen(30000));
    QCOMPARE(s.prf_GetSellSum(1), Yen(3000));
    QCOMPARE(s.prf_GetSellSum(2), Currency());
    // An empty history adds up to 0. The sum reads the collection in memory, so the entries added
    // by hand below count without being in a table.
    QCOMPARE(s.prf_NyukinSum(), Currency());
    s.puob_NyukinHist->Add().get()->SELL_MNY = Yen(1500);
    s.puob_NyukinHist->Add().get()->SELL_MNY = Yen(250);
    QCOMPARE(s.prf_NyukinSum(), Yen(1750));
    s.prs_ClearTranH();
    QCOMPARE(s.puob_TranH->Count(), 0);
    // No slip loaded: 0, nothing shown.
    Platform::ScriptedMessageService msgs;
    QCOMPARE(s.prf_GetSellSum(0), Currency());
    QCOMPARE(msgs.Count(), 0);
}

// ---- PrfGetTranM ----

namespace {

QStringList linesOf(const SaleTranC3& m)
{
    QStringList out;
    for (const auto& l : m)
        out << QStringLiteral("%1/%2/%3/%4").arg(l->GYOUMU_CD, l->MEISAI_CD, l->SYORI_KBN).arg(l->LINE_NO);
    return out;
}

} // namespace

void tst_SlipCustRead::tranMNewDelivery()
{
    // The order of shop 002 and a payment on it taken at shop 013.
    const QString order = QStringLiteral("002");
    // Detail codes chosen to fall into different groups after the load: 01, 05 and 51 get
    // SYORI_KBN 1, 61 gets 2, and 71 gets 3. Line numbers restart at 1 in each group, so the
    // stored 4 and 5 do not survive.
    const QStringList codes{"01", "05", "51", "61", "71"};
    int line = 1;
    for (const QString& c : codes)
        db().tranM(order, 2000100, line++, kNo, QStringLiteral("02"), c, 1000);
    db().tranM(QStringLiteral("013"), 13000101, 1, kNo, QStringLiteral("07"), QStringLiteral("81"), 500);
    db().tranM(kTerm, 12000102, 1, kNo, QStringLiteral("01"), QStringLiteral("01"), 9);  // not of the order
    db().jzanH(order, 2000100, kNo, QStringLiteral("0"));
    SlipCustB1& s = b1();
    // Must come first: the line load takes the order's number and key from the header this leaves
    // in puob_TranH.
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), 0);
    // A value that no count can have, so the 2 expected below must have been written by the call.
    qint32 lockCount = -5;
    QString msg = QStringLiteral("x");
    QCOMPARE(s.PrfGetTranM(23, 0, lockCount, msg), qint16(0));
    QCOMPARE(msg, QString());
    // The order's deposit is carried as 81, beside the payment on it.
    QCOMPARE(linesOf(*s.puob_TranM), (QStringList{"02/01/1/1", "02/05/1/2", "02/51/1/3", "02/61/2/1", "02/81/3/1",
                                                  "07/81/3/2"}));
    // The two lines of group 3, the order's own deposit and the payment taken at 013, are the
    // protected ones here.
    QCOMPARE(lockCount, 2);
    for (const auto& l : *s.puob_TranM) {
        // The lines were stored under 002 and 013 but belong to the new delivery, so each takes
        // the terminal's shop, and the stored sub-shop '00' is left empty.
        QCOMPARE(l->SHOP_CD, kTerm);
        QCOMPARE(l->SHOPSUB_CD, QString());
    }
    // A new delivery has no key of its own yet; the line still carries the order's. When a
    // delivery is corrected, the lines get the delivery's key instead.
    QCOMPARE(s.puob_TranM->Item(1)->UNIQ_KEY, Common::SlipKey(2000100));
    QCOMPARE(s.puob_TranM->Item(1)->GOODS_NAME, QStringLiteral("品"));
    QCOMPARE(s.puob_TranM->Item(1)->ADD_MNY, Yen(5));
    QCOMPARE(s.puob_TranM->Item(1)->QTY, 1);
}

void tst_SlipCustRead::tranMCorrectionAndDeletionOfADelivery()
{
    // The order has key 12000100 and the delivery made from it 12000110, under the same number.
    // Their lines differ in count and codes, so the result shows which set was loaded.
    db().tranH(kTerm, 12000110, kNo, QStringLiteral("03"), kToday);
    db().tranM(kTerm, 12000100, 1, kNo, QStringLiteral("02"), QStringLiteral("01"), 1000);
    db().tranM(kTerm, 12000100, 2, kNo, QStringLiteral("02"), QStringLiteral("71"), 500);
    db().tranM(kTerm, 12000110, 1, kNo, QStringLiteral("03"), QStringLiteral("01"), 1000);
    db().tranM(kTerm, 12000110, 2, kNo, QStringLiteral("03"), QStringLiteral("61"), 100);
    db().tranM(kTerm, 12000110, 3, kNo, QStringLiteral("03"), QStringLiteral("72"), 600);
    {
        // Each block asks for a new object. The inner scope keeps the first reference from being
        // used after the second b1() has destroyed what it refers to.
        SlipCustB1& s = b1();
        QString msg;
        QCOMPARE(s.PrfGetTranH(3, 1, kNo, msg), qint16(0));
        qint32 lockCount = 0;
        QCOMPARE(s.PrfGetTranM(3, 1, lockCount, msg), qint16(0));
        // The order's lines, each under the delivery's own key, its deposit
        // carried as 81.
        QCOMPARE(linesOf(*s.puob_TranM), (QStringList{"02/01/1/1", "02/81/3/1"}));
        for (const auto& l : *s.puob_TranM)
            QCOMPARE(l->UNIQ_KEY, Common::SlipKey(12000110));
        // The carried deposit is the one protected line: 71 of the order has become 81 in group 3.
        QCOMPARE(lockCount, 1);
    }
    {
        SlipCustB1& s = b1();
        QString msg;
        QCOMPARE(s.PrfGetTranH(3, 2, kNo, msg), qint16(0));
        // Starts away from 0, so the 0 below shows that a deletion sets the count and does not
        // leave it as passed.
        qint32 lockCount = 9;
        QCOMPARE(s.PrfGetTranM(3, 2, lockCount, msg), qint16(0));
        // The delivery's own lines by shop and key, codes kept, none protected.
        QCOMPARE(linesOf(*s.puob_TranM), (QStringList{"03/01/1/1", "03/61/2/1", "03/72/3/1"}));
        QCOMPARE(lockCount, 0);
    }
}

void tst_SlipCustRead::tranMNewReturnAndNulls()
{
    // A sale of shop 012, its receivable paid at shop 013 (24), lines of
    // every date; an order of the number is not part of a return.
    db().tranH(kTerm, 12000120, kNo, QStringLiteral("01"), QDate(2026, 11, 1));
    db().tranM(kTerm, 12000120, 2, kNo, QStringLiteral("01"), QStringLiteral("61"), 100, QStringLiteral("0"), true);
    db().tranM(kTerm, 12000120, 1, kNo, QStringLiteral("01"), QStringLiteral("01"), 1000);
    db().tranM(QStringLiteral("013"), 13000121, 1, kNo, QStringLiteral("24"), QStringLiteral("71"), 700);
    // Detail 53 gets no SYORI_KBN, which linesOf() shows as two slashes in a row. Such a line is
    // numbered in a group of its own.
    db().tranM(kTerm, 12000122, 1, kNo, QStringLiteral("04"), QStringLiteral("53"), 1);
    // A delivery of the number, with a card deposit its order took.
    db().tranM(kTerm, 12000124, 1, kNo, QStringLiteral("03"), QStringLiteral("82"), 300);
    // Kind 02 is left out of a return, so this line must not appear although its number, shop and
    // detail code would fit.
    db().tranM(kTerm, 12000123, 1, kNo, QStringLiteral("02"), QStringLiteral("01"), 1);
    SlipCustB1& s = b1();
    QString msg;
    QCOMPARE(s.PrfGetTranH(5, 0, kNo, msg), qint16(0));
    // A line held before the load is renumbered and converted with the rest.
    SaleTranC4 before;
    before.MEISAI_CD = QStringLiteral("02");
    before.SYORI_KBN = QStringLiteral("1");
    // The load appends to what is there and then numbers the whole collection. This line becomes 1
    // of group 1, so the sale's goods line moves to 2, as "01/01/1/2" below shows.
    s.puob_TranM->Add(before);
    qint32 lockCount = 7;
    QCOMPARE(s.PrfGetTranM(5, 0, lockCount, msg), qint16(0));
    // Ordered by business code, then line number; the detail codes are
    // those the slip values give a return: the same, but the delivery's
    // carried deposit back in the kind it was paid in.
    QCOMPARE(linesOf(*s.puob_TranM),
             (QStringList{"/02/1/1", "01/01/1/2", "01/61/2/1", "03/72/3/1", "04/53//1", "24/71/3/2"}));
    // The return has two lines in group 3, yet none is protected: the count is for deposits
    // carried into a delivery.
    QCOMPARE(lockCount, 0);
    // The third line is the 61 stored with Nulls. Its amount becomes 0, its flag "0" and its date
    // the zero date.
    const SaleTranC4& tax = *s.puob_TranM->Item(3);
    QCOMPARE(tax.ADD_MNY, Currency());
    QCOMPARE(tax.MENTE_FLG, QStringLiteral("0"));
    QCOMPARE(tax.MENTE_DATE, ZeroDateTime());
}

void tst_SlipCustRead::tranMNoLineAndSeveralShops()
{
    SlipCustB1& s = b1();
    // The header is built by hand, because the line load needs only its number and key and no row
    // of RTRANH has to exist.
    SaleTranC2 h;
    h.INQ_NO = kNo;
    h.UNIQ_KEY = Common::SlipKey(12000130);
    s.puob_TranH->Add(h);
    qint32 lockCount = 7;
    QString msg;
    QCOMPARE(s.PrfGetTranM(6, 0, lockCount, msg), qint16(1));
    QCOMPARE(msg, QStringLiteral("50002"));
    // A load that finds nothing leaves the count as the caller passed it, so it may be used only
    // after a result of 0.
    QCOMPARE(lockCount, 7);
    QCOMPARE(s.puob_TranM->Count(), 0);
    // Orders of the number at two shops: none is loaded.
    db().tranM(QStringLiteral("002"), 2000130, 1, kNo, QStringLiteral("02"), QStringLiteral("01"), 1);
    // Without this second order the number would be unambiguous. Two shops holding kind 02 make
    // two chains of slips, and the load takes neither.
    db().tranM(QStringLiteral("003"), 3000130, 1, kNo, QStringLiteral("02"), QStringLiteral("01"), 1);
    QCOMPARE(s.PrfGetTranM(6, 0, lockCount, msg), qint16(1));
    QCOMPARE(msg, kMsgSeveralShops);
    QCOMPARE(s.puob_TranM->Count(), 0);
    QCOMPARE(lockCount, 7);
    // Payments on the order taken at other shops belong to the one chain.
    m_db->connection().Execute(QStringLiteral("DELETE FROM RTRANM WHERE TM_SHOP_CD = '003'"));
    // Kind 07 at 013 beside the one remaining order at 002. Two shops are again involved, but a
    // payment does not count as a second chain, so this load succeeds.
    db().tranM(QStringLiteral("013"), 13000131, 1, kNo, QStringLiteral("07"), QStringLiteral("71"), 1);
    QCOMPARE(s.PrfGetTranM(6, 0, lockCount, msg), qint16(0));
    // For kind 6 the deposit keeps its code 71; only a delivery carries it as 81.
    QCOMPARE(linesOf(*s.puob_TranM), (QStringList{"02/01/1/1", "07/71/3/1"}));
    QCOMPARE(lockCount, 0);
}

// ---- A slip written by the slip save, loaded back ----

void tst_SlipCustRead::loadsASlipTheSaveWrote()
{
    Platform::ScriptedMessageService msgs;
    SlipTest::LinkDoubles doubles;
    // The save has to write to the same database that the reads below use, otherwise they would
    // find nothing.
    doubles.links.cs = m_db->connectionString();
    Ado::Connection& cn = m_db->connection();
    SlipTest::StockMasters(cn);
    cn.Execute(QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 345, '00041')"));

    // A sale of the business date, part paid: a receivable remains.
    SlipTest::Page p = SlipTest::MakePage(30000, 2400, 12400, 12400);
    SlipSaveLib::SlipSaveC1 save;
    save.setGyoumu(QStringLiteral("01"));
    save.setSyoriKBN(0);
    save.setTranH(p.h);
    save.setTranM(p.m);
    save.setNyukin(p.n);
    save.setSlipDate(At(kToday));
    save.setInqNo(kNo);
    save.setAiteShopCD(kTerm);
    save.setKanaName(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    save.setKanjiName(QStringLiteral("山田 太郎"));
    save.setHomeTelNo(QStringLiteral("03-1234-5678"));
    save.setSex(QStringLiteral("2"));
    save.setAge(44);
    save.setGaitoNasi(QStringLiteral("0"));
    save.setCubsUniqKey(7001);
    // Update() returns a valid value on failure, hence the negation. The codes of the messages
    // shown are printed then, as the result alone would not say why the save stopped.
    QVERIFY2(!save.Update().isValid(), qPrintable(msgs.Codes().join(u',')));
    // Taken from the save and not written as a constant, so the checks below hold whatever key the
    // save gave the slip.
    const Common::SlipKey key = save.UniqKey();

    // Correction of the sale: header, lines, customer.
    SlipCustB1& s = b1();
    QString msg = QStringLiteral("x");
    // The saved sale is the only slip of its number, so there is no conflict, and the order of
    // calls that follows is header, lines, customer.
    QVERIFY(s.PufTranChk(QStringLiteral("1"), kTerm, kNo, msg));
    QCOMPARE(s.PrfGetTranH(1, 1, kNo, msg), qint16(0));
    QCOMPARE(s.puob_TranH->Item(1)->UNIQ_KEY, key);
    QCOMPARE(s.puob_TranH->Item(1)->TOTAL_MNY, Yen(30000));
    QCOMPARE(s.puob_TranH->Item(1)->GYOUMU_CD, QStringLiteral("01"));
    qint32 lockCount = 0;
    QCOMPARE(s.PrfGetTranM(1, 1, lockCount, msg), qint16(0));
    // Compared with the page that was saved, so the check follows any change to the lines
    // MakePage() builds.
    QCOMPARE(s.puob_TranM->Count(), p.m->Count());
    QVERIFY(s.PufGetInq(s.pust_ShopCd, kNo, msg));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("山田 太郎"));
    QCOMPARE(s.puin_Sex, qint16(2));
    QCOMPARE(s.pudb_CubsUniqKey, Common::CustomerKey(7001));
    QVERIFY(s.PufInqUsed(kNo));

    // A payment on the receivable the sale left.
    SlipCustB1& pay = b1();
    Common::SlipKey ukake;
    QVERIFY(pay.PufGetUkake(QStringLiteral("4"), kTerm, kNo, ukake, msg));
    // The receivable carries the key of the sale that caused it, which ties the two together
    // without a search by number.
    QCOMPARE(ukake, key);
    QVERIFY(pay.PufTranChk(QStringLiteral("4"), kTerm, kNo, msg));
    QCOMPARE(pay.PrfGetTranH(4, 0, kNo, msg), qint16(0));
    QCOMPARE(pay.prf_GetSellSum(0), Yen(20000));
    QCOMPARE(pay.prf_GetSellSum(1), Yen(10000));
    // A sale has no order history, so false is the expected answer; its payments are in the
    // receivable's history, read next.
    QVERIFY(!pay.PufGetJzanM(pay.pust_ShopCd, kNo));
    // With an amount of 0 nothing is taken off the first line, so the 12400 paid at the sale comes
    // back unchanged.
    QVERIFY(pay.PufGetUkakeM(pay.pust_ShopCd, ukake, Currency()));
    QCOMPARE(pay.puob_NyukinHist->Count(), 1);
    QCOMPARE(pay.puob_NyukinHist->Item(1)->SELL_MNY, Yen(12400));
}

// ---- The slip lock ----

void tst_SlipCustRead::denpyoLock()
{
    SlipCustB1& s = b1();
    // 0 means that the lock is held by the caller. Asking again for the same number also gives 0,
    // since a lock does not shut out its own owner.
    QCOMPARE(s.prf_DenpyoLock(kNo), qint16(0));
    QCOMPARE(s.prf_DenpyoLock(kNo), qint16(0));  // held already
    // Stands for another terminal. Its lock object works on the same database, which is where the
    // two have to meet.
    Outside::RecordLock::Owner other{QStringLiteral("T99"), QStringLiteral("elsewhere"), 1};
    Outside::RecordLock theirs(m_db->connectionString(), other);
    QCOMPARE(theirs.LockRecord(QStringLiteral("DENPYO"), kNo), qint16(Outside::RecordLock::LockedElsewhere));
    // The lock is by number: the other owner is refused kNo but gets a free number, and the slip
    // is in turn refused that one.
    QCOMPARE(theirs.LockRecord(QStringLiteral("DENPYO"), QStringLiteral("0120000000999")), qint16(0));
    QCOMPARE(s.prf_DenpyoLock(QStringLiteral("0120000000999")), qint16(Outside::RecordLock::LockedElsewhere));
    // Built without an owner, it can release the lock that prf_DenpyoLock took, so both act for
    // the same default owner. Both numbers are released here to leave no lock behind.
    Outside::RecordLock mine;
    QCOMPARE(mine.UnlockRecord(QStringLiteral("DENPYO"), kNo), qint16(0));
    QCOMPARE(theirs.UnlockRecord(QStringLiteral("DENPYO"), QStringLiteral("0120000000999")), qint16(0));
}

// ---- Errors ----

void tst_SlipCustRead::errorsAreTrapped()
{
    SlipCustB1& s = b1();
    // A database without the sales tables.
    auto empty = ShopTest::TestDb::forEngine(kEngine);
    // The tables are dropped in a database of its own, not in the shared one, where the following
    // tests still need them.
    for (const char* t : {"RINQ", "RTRANH", "RTRANM", "RJZANH", "RJZANM", "RUKAKEH", "RUKAKEM"})
        empty->connection().Execute(QStringLiteral("DROP TABLE ") + QLatin1String(t));
    s.puob_Conn = empty->open();
    SaleTranC2 h;
    h.INQ_NO = kNo;
    // Gives the line load and the sales sum a number to ask for, so that they reach the database
    // and fail there and not for want of a header.
    s.puob_TranH->Add(h);

    Platform::ScriptedMessageService msgs;
    QString msg = QStringLiteral("passed");
    Common::SlipKey key;
    QVERIFY(!s.PufTranChk(QStringLiteral("1"), kTerm, kNo, msg));
    QVERIFY(!s.PufGetInq(kTerm, kNo, msg));
    QVERIFY(!s.PufInqUsed(kNo));
    QCOMPARE(s.PufGetJzan(QStringLiteral("3"), QString(), kNo), -1);
    QVERIFY(!s.PufGetJzanM(kTerm, kNo));
    QVERIFY(!s.PufGetUkake(QStringLiteral("4"), kTerm, kNo, key, msg));
    QVERIFY(!s.PufGetUkakeM(kTerm, Common::SlipKey(1), Currency()));
    QCOMPARE(s.PrfGetTranH(1, 1, kNo, msg), qint16(-1));
    QCOMPARE(msg, QStringLiteral("passed"));  // unchanged on an error
    qint32 lockCount = 3;
    // The line load differs from the header load on an error: it returns -1 as well but sets the
    // message to 50002, while the count stays at 3.
    QCOMPARE(s.PrfGetTranM(1, 1, lockCount, msg), qint16(-1));
    QCOMPARE(msg, QStringLiteral("50002"));
    QCOMPARE(lockCount, 3);
    // Traps its error silently and gives 0, so its name is absent from the list of sources below.
    // A sum of 0 does not prove that there were no sales.
    QCOMPARE(s.prf_GetSellSum(0), Currency());  // no message

    // Gathers the sources in the order of the calls. Ten of the methods called above fail, but
    // only nine messages are expected, because the sales sum shows none.
    QStringList sources;
    for (const auto& m : msgs.Shown()) {
        QCOMPARE(m.kind, QStringLiteral("dberror"));
        QCOMPARE(m.code, QStringLiteral("11001"));
        sources << m.source;
    }
    // PufGetInq stands twice because PufInqUsed reports under that name too.
    QCOMPARE(sources, (QStringList{"SlipCust.PufTranChk", "SlipCust.PufGetInq", "SlipCust.PufGetInq",
                                   "SlipCust.PufGetJzan", "SlipCust.PufGetJzanM", "SlipCust.PufGetUkake",
                                   "SlipCust.PufGetUkakeM", "SlipCust.PrfGetTranH", "SlipCust.PrfGetTranM"}));
    // The failed header load has not emptied the collection: the old header is dropped only once a
    // row has been read.
    QCOMPARE(s.puob_TranH->Item(1)->INQ_NO, kNo);
}

void tst_SlipCustRead::conversionErrorIsTrapped()
{
    // A sex that is no number: the read fails as a whole.
    db().inq(kTerm, kNo, QStringLiteral("山田"), QStringLiteral("M"));
    SlipCustB1& s = b1();
    // Put in beforehand to show that the fields are not set one by one. The name 山田 of the row is
    // valid and would stand here if it had been stored before the sex was converted.
    s.pust_KanjiName = QStringLiteral("前");
    Platform::ScriptedMessageService msgs;
    QString msg = QStringLiteral("passed");
    QVERIFY(!s.PufGetInq(kTerm, kNo, msg));
    QCOMPARE(msg, QStringLiteral("passed"));
    QCOMPARE(s.pust_KanjiName, QStringLiteral("前"));
    // A value that cannot be converted is reported with 11001, the same number as a failed
    // statement, and the message argument is left alone as with any other trapped error.
    QCOMPARE(msgs.Codes(), QStringList{"11001"});
    QCOMPARE(msgs.Last().source, QStringLiteral("SlipCust.PufGetInq"));
}

// Runs without a GUI application object, which is enough because ScriptedMessageService records
// the messages for the tests to read. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SlipCustRead)
#include "tst_SlipCustB1.moc"
