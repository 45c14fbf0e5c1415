// The exchange of two shops with head office, on a shop database per shop
// and a head-office database: the day's send and receive, deletions, the
// download of one customer, campaign numbers and pictures.
#include "ChainFixture.h"
#include "ComError.h"
#include "Factory.h"
#include "Unmakeable.h"

#include "NameMergeC1.h"

using namespace CustSendLib;
using namespace CustSendTest;
using ShopTest::TestDb;

// Runs whole exchanges on real shop and head-office databases and judges them from outside: by row
// counts, flags, label texts, message codes and the steps reported on the way. Most tests first
// save customers at a shop, then send, then receive, because a receive can only find what an
// earlier send left at head office. The CMENTE_T rows are the thread through them: a row marked
// sent or taken drops out of the next run, and one left pending is picked up again. Each test
// builds its own chain, so none depends on rows left by another.
class tst_CustSend : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row, not once per test, so each engine starts at the
    // same fixed time.
    void init() { Common::Clock::Set(kNow); }
    // Runs after a failed test as well, so a clock that a test has moved, as the merge test does,
    // never leaks into the next one.
    void cleanup() { Common::Clock::Reset(); }

    // Qt Test pairs a slot with its "_data" slot by name and calls that one first. Renaming a test
    // without its partner would leave it with no engine rows.
    void theDaysExchangeReachesHeadOfficeAndTheOtherShop_data() { ShopTest::addEngineRows(); }
    void theDaysExchangeReachesHeadOfficeAndTheOtherShop();
    void earlierRowsAreClearedForEveryCustomerOfARun_data() { ShopTest::addEngineRows(); }
    void earlierRowsAreClearedForEveryCustomerOfARun();
    void aShortCampaignBatchCarriesOnlyItsOwnRows_data() { ShopTest::addEngineRows(); }
    void aShortCampaignBatchCarriesOnlyItsOwnRows();
    void headOfficeMarksARowOnlyAfterTheShopCommitted_data() { ShopTest::addEngineRows(); }
    void headOfficeMarksARowOnlyAfterTheShopCommitted();
    void downloadCopiesOneCustomerOrNothing_data() { ShopTest::addEngineRows(); }
    void downloadCopiesOneCustomerOrNothing();
    void movedCustomersAreClearedAtTheShopTheyCameFrom_data() { ShopTest::addEngineRows(); }
    void movedCustomersAreClearedAtTheShopTheyCameFrom();
    void aFailedCustomerStopsTheSendAndLeavesItPending_data() { ShopTest::addEngineRows(); }
    void aFailedCustomerStopsTheSendAndLeavesItPending();
    void aMergeOfSentCustomersGoesOutWithTheNextSend_data() { ShopTest::addEngineRows(); }
    void aMergeOfSentCustomersGoesOutWithTheNextSend();
    void aPictureOfAnyNameNeverStopsTheExchange_data() { ShopTest::addEngineRows(); }
    void aPictureOfAnyNameNeverStopsTheExchange();
    void addinDataGoesWithTheDeletedCustomer_data() { ShopTest::addEngineRows(); }
    void addinDataGoesWithTheDeletedCustomer();
    void addinSendGoesWithEachCustomer_data() { ShopTest::addEngineRows(); }
    void addinSendGoesWithEachCustomer();
    // Builds its own table, since it crosses the engines with the kind of run and the way the
    // add-in fails.
    void addinThatCannotBeMade_data();
    void addinThatCannotBeMade();
    void managementRowCommitsAtTheShopFirstAndGoesAgain_data() { ShopTest::addEngineRows(); }
    void managementRowCommitsAtTheShopFirstAndGoesAgain();
    // Needs a column of its own for head office's key, so the plain engine rows do not do here.
    void managementRowStaysUnlessTheShopIsAhead_data();
    void managementRowStaysUnlessTheShopIsAhead();
    void hearingAidRowsStayWithTheSwitchOff_data() { ShopTest::addEngineRows(); }
    void hearingAidRowsStayWithTheSwitchOff();
    void deletionsSendTheirQueueRowAlone_data() { ShopTest::addEngineRows(); }
    void deletionsSendTheirQueueRowAlone();
    void progressCountsInThousands_data() { ShopTest::addEngineRows(); }
    void progressCountsInThousands();
};

namespace {

// Every caption a label is given, in order.
struct Captions : Caption {
    // One entry per setCaption call. A plain Caption is read for its last text; the list is for
    // tests that check the texts on the way.
    QStringList texts;
    void setCaption(const QString& t) override
    {
        // The base still gets the text, so a label of this type can be read like the plain one as
        // well.
        Caption::setCaption(t);
        texts << t;
    }
};

} // namespace

void tst_CustSend::theDaysExchangeReachesHeadOfficeAndTheOtherShop()
{
    // In the chain, a is the database of shop 001, b that of shop 002 and ho that of head office.
    CHAIN(chain);
    // Day 1: two customers at each shop, one with a picture.
    chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("202401\\1001_001"));
    chain.save(QStringLiteral("001"), 1002, 2);
    chain.save(QStringLiteral("002"), 2001, 3);
    chain.save(QStringLiteral("002"), 2002, 4);
    Caption count, stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    // The first number is the customers done, the second the customers of the run, so a complete
    // run ends with both equal.
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.send(QStringLiteral("002")), qint16(0));

    // Head office holds each shop's customers under the shop's code, every
    // table, and the picture.
    for (const char* t : kCustomerTables) {
        // The schema lists the store column first and the customer's key second in these tables.
        // That lets one loop build the condition for each table whatever its column prefix; a
        // table with another column order would break it.
        const QString key = ShopSchema::Columns(QLatin1String(t)).at(1);
        const QString store = ShopSchema::Columns(QLatin1String(t)).at(0);
        // CBASE is left to the total after the loop, which must be four: two customers from each
        // shop.
        if (QLatin1String(t) == QLatin1String("CBASE"))
            continue;
        QCOMPARE(chain.rows(*chain.ho, QLatin1String(t), key + QStringLiteral(" = 1001 And ") + store + QStringLiteral(" = '001'")),
                 chain.rows(*chain.a, QLatin1String(t), key + QStringLiteral(" = 1001")));
        // Only presence is asked for here, with the table's name as the failure text. It also
        // shows that a sample customer has rows in each of these tables, so the equal counts above
        // are not zero against zero.
        QVERIFY2(chain.rows(*chain.ho, QLatin1String(t), key + QStringLiteral(" = 2002 And ") + store + QStringLiteral(" = '002'")) > 0, t);
    }
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 4L);
    QVERIFY(QFileInfo::exists(chain.pictureFile({}, QStringLiteral("202401\\1001_001"))));
    // The shop's own queue rows are marked with 1 once sent; both of 001's must be.
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 2L);

    // Shop 002 receives shop 001's customers (filed under its own code),
    // with the picture; shop 001 receives 002's.
    QCOMPARE(chain.receive(QStringLiteral("002"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.receive(QStringLiteral("001")), qint16(0));
    // The store number is the receiver's, not the sender's: 1001 was saved at 001 and sits in
    // 002's table under '002'.
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY In (1001, 1002) And CUBS_STORE_NO = '002'")), 2L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY In (2001, 2002) And CUBS_STORE_NO = '001'")), 2L);
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")),
             chain.rows(*chain.a, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_UNIQUE_KEY = 1001")),
             chain.rows(*chain.a, QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_UNIQUE_KEY = 1001")));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CSHAPE"), QStringLiteral("CUSP_UNIQUE_KEY = 1001")), 1L);
    QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("202401\\1001_001"))));
    // Rows with MTRN_HT_KBN 1 are the ones head office hands out to the shops. Two customers taken
    // by each of two shops make four marked rows.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 4L);
    // A second receive finds nothing left.
    QCOMPARE(chain.receive(QStringLiteral("002"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("0件／　0件中"));

    // Day 2: 001 changes 1002 (one eyeglass examination fewer) and deletes
    // 1001; 002 removes 2002 for good.
    SampleCustomer::Customer fewer = SampleCustomer::Make(1002, 5, QStringLiteral("001"));
    // Header and detail rows of history 2 both go, so the shop's tables still agree with each
    // other.
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Delete From CGLASBS Where GLS_UNIQUE_KEY = 1002 And GLS_HISTORY_NO = 2"));
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Delete From CGLASDTL Where GLS_UNIQUE_KEY = 1002 And GLS_HISTORY_NO = 2"));
    // The deletes above are plain SQL and queue nothing, so the customer's row is set back to
    // pending by hand. Left at 1, the next send would pass 1002 by.
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Update CMENTE_T Set MTRN_TRANSE_FLG = 0 Where MTRN_UNIQUE_KEY = 1002"));
    // The two removals differ in what they leave: after remove the CBASE row stays with data flag
    // 2, after purge no row of the customer is left.
    chain.remove(QStringLiteral("001"), 1001);
    chain.purge(QStringLiteral("002"), 2002);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.send(QStringLiteral("002")), qint16(0));
    QCOMPARE(scalar(chain.ho->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    // Equal counts after a history was taken away show that head office replaces a customer's
    // rows. If it only added or updated them, history 2 would still be there and its count would
    // be one higher.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")),
             chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 2002")), 0L);

    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.receive(QStringLiteral("001")), qint16(0));
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")),
             chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")));
    // Shop 001 got 2002 from head office on day 1, so the removal made at 002 has to empty each
    // customer table here too.
    for (const char* t : kCustomerTables)
        QCOMPARE(chain.rows(*chain.a, QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1) + QStringLiteral(" = 2002")), 0L);
    // Checked once at the end, so it covers both days: no send or receive may have shown a
    // message.
    QCOMPARE(chain.msgs.Count(), 0);
}

void tst_CustSend::earlierRowsAreClearedForEveryCustomerOfARun()
{
    // The planted rows carry the number 99, so they can be counted apart from the sample's own
    // rows. They are planted for both customers because a clearing that worked only for the first
    // one of a run would pass with a single customer.
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2);
    // Rows left from an earlier day that the shop no longer holds: at head
    // office in the staging copy, for the second customer of the run.
    Ado::Connection& ho = chain.ho->connection();
    for (qint64 key : {1001, 1002}) {
        ho.Execute(QStringLiteral("Insert Into CGLSBS_T (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) Values ('001', %1, 99)").arg(key));
        // Store '009' is neither of the two shops. The row must go all the same, so CCOTH cannot
        // be cleared by the sender's store number alone.
        ho.Execute(QStringLiteral("Insert Into CCOTH (CUCO_STORE_NO, CUCO_UNIQUE_KEY, CUCO_SEQ_NO) Values ('009', %1, 99)").arg(key));
    }
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLSBS_T"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    // The staging row must neither stay in CGLSBS_T nor have been carried on into the final table.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASBS"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CCOTH"), QStringLiteral("CUCO_SEQ_NO = 99")), 0L);

    // And at the receiving shop.
    Ado::Connection& b = chain.b->connection();
    for (qint64 key : {1001, 1002})
        b.Execute(QStringLiteral("Insert Into CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) Values ('002', %1, 99)").arg(key));
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    // Beyond the 99s being gone, equal totals show that clearing the second customer did not take
    // rows of the first with it.
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS")), chain.rows(*chain.a, QStringLiteral("CGLASBS")));
}

// Puts a counting procedure in place of the one that stores campaign numbers at head office, then
// sends 23 numbers, which do not fill the last batch of ten. The second half sends a campaign the
// other way.
void tst_CustSend::aShortCampaignBatchCarriesOnlyItsOwnRows()
{
    CHAIN(chain);
    // Rows handed to the number procedure, counted per call.
    static QList<int> handed;
    // The list is static, so the procedure can use it without a capture and it outlives this call.
    // For the same reason it still holds the last engine's counts when the next data row starts.
    handed.clear();
    // The standard procedures are registered first; the counting one has to come after them to be
    // the one in force under its name.
    ShopSchema::RegisterExchangeProcedures();
    const int c = static_cast<int>(ShopSchema::Columns(QStringLiteral("CEVENTNO")).size());
    // The parameters are one flat list of ten slots with c values each, c being the number of
    // columns of CEVENTNO. Column i of a slot is at slot * c + i, so the third slot starts at 2 *
    // c.
    Ado::RegisterProcedure(QStringLiteral("SP_CEVENTNO_SND"), [c](Ado::Connection& cn, QList<Ado::Parameter>& params) {
        int n = 0;
        for (int slot = 0; slot < 10; ++slot) {
            QList<QVariant> row;
            for (int i = 0; i < c; ++i)
                row << params.at(slot * c + i).Value;
            // A slot with nothing but nulls is an unused one: it is neither counted nor stored.
            // One value that is not null is enough to make it a row, so values left over from the
            // batch before would show up in the count.
            if (std::all_of(row.begin(), row.end(), [](const QVariant& v) { return v.isNull(); }))
                continue;
            ++n;
            ShopSchema::StoreRow(cn, QStringLiteral("CEVENTNO"), row);
        }
        // One entry per call, which gives the size of each batch and not just their sum.
        handed << n;
        return 0;
    }, chain.ho->engine());
    Ado::Connection& a = chain.a->connection();
    a.Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) "
                             "Values ('001', 7, 'K7', 1, 0)"));
    // Numbers 1 to 23 with the keys 5001 to 5023, all pending and all of campaign 7.
    for (int i = 1; i <= 23; ++i)
        a.Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, EVENT_KANRI_NO, "
                                 "EVENT_TRANSE_FLG, EVENT_NO, EVENT_UNIQUE_KEY) Values ('001', '001', 7, 'K7', 0, %1, %2)")
                      .arg(i)
                      .arg(5000 + i));
    Caption stats;
    QCOMPARE(chain.send(QStringLiteral("001"), nullptr, &stats), qint16(0));
    // 23 rows make two full batches and one of three. If the third call still carried the second
    // one's values in its last seven slots, it would count ten here.
    QCOMPARE(handed, (QList<int>{10, 10, 3}));
    // The total alone would not show a repeated row written over itself, which is why the batch
    // sizes are checked first.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_TRANSE_FLG = 1")), 23L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    // The numbers must leave the shop's queue as well as the campaign row itself; one left at 0
    // would go out again with the next send.
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_TRANSE_FLG = 0")), 0L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    QVERIFY(stats.refreshed > 0);

    // Head office's campaign of area 2 reaches shop 002 with the numbers of
    // its customers, ten rows per call.
    Ado::Connection& ho = chain.ho->connection();
    ho.Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) "
                              "Values ('900', 8, 'K8', 2, 0)"));
    // Rows 1 to 11 belong to customers of shop 002 and row 12 to one of shop 001, so the receive
    // has to pick by EVENT_CUSTOM_STORE and not by campaign alone.
    for (int i = 1; i <= 12; ++i)
        ho.Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, EVENT_KANRI_NO, "
                                  "EVENT_TRANSE_FLG, EVENT_NO) Values ('900', '%1', 8, 'K8', 0, %2)")
                       .arg(i <= 11 ? QStringLiteral("002") : QStringLiteral("001"))
                       .arg(i));
    Caption count;
    QCOMPARE(chain.receive(QStringLiteral("002"), &count), qint16(0));
    // No customer waits, so the count is that of the campaign numbers. Eleven is one more than a
    // batch holds, which takes the receive into a second call.
    QCOMPARE(count.text, QStringLiteral("11件／　11件中"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CEVENTNO")), 11L);
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    // Row 12 stays pending for shop 001: a receive marks only the numbers it took.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_KIKAKU_NO = 8 And EVENT_TRANSE_FLG = 0")), 1L);
}

// A receive writes to two databases that commit one after the other. Head office's mark is what
// keeps a customer from being handed out again, so a mark set before the shop's commit would lose
// the customer if the run stopped in between.
void tst_CustSend::headOfficeMarksARowOnlyAfterTheShopCommitted()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // Stopped after the customer was written at the shop, before its commit.
    QString where;
    QVERIFY(stoppedAt(1, [&](StepProbe p) {
        // Only the step "customer taken" is passed to the probe. The receive reports other steps
        // too, and the first of those would otherwise be where it stops.
        chain.receive(QStringLiteral("002"), nullptr, nullptr, [p](const char* step) {
            if (qstrcmp(step, "customer taken") == 0)
                p(step);
        });
    }, &where));
    // The rows written before the stop were never committed, so the shop shows no customer and
    // head office no mark: the two still agree.
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 0L);
    // An ordinary receive is all the recovery needed. The pending row at head office brings the
    // customer in, once.
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 1L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 1L);
}

// Tries two downloads that find nothing, then one that does, and checks that a failed one leaves
// no queue row while the good one leaves exactly one.
void tst_CustSend::downloadCopiesOneCustomerOrNothing()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("202401\\1001_001"));
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // Makes 002 the shop the download works at; this comes before the object is created.
    chain.at(QStringLiteral("002"));
    {
        // Lives only in this block, so it is gone before the shop's tables are read and before the
        // send further down.
        CustSendC2 c2;
        // Head office holds the customer under shop 001, not under 003.
        QCOMPARE(c2.CmDownload(QStringLiteral("003"), QStringLiteral("1001")), -1L);
        // No queue row at the shop: a failed download must not look like a customer that came in.
        QCOMPARE(chain.rows(*chain.b, QStringLiteral("CMENTE_T")), 0L);
        // One failed download shows its message twice, so two codes here stand for a single
        // failure.
        QCOMPARE(chain.msgs.Codes(), QStringList(2, QStringLiteral("20067")));
        // A key that head office does not hold at all fails in the same way. Its messages are
        // cleared next, so that the count of zero at the end speaks for the good download alone.
        QCOMPARE(c2.CmDownload(QStringLiteral("001"), QStringLiteral("4711")), -1L);
        chain.msgs.Clear();

        QCOMPARE(c2.CmDownload(QStringLiteral("001"), QStringLiteral("1001")), 0L);
    }
    // A downloaded customer is kept under data flag 9, unlike one that came with the day's
    // receive, which has 0.
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("9"));
    // As with a receive, the customer is filed under the shop that took it; where it came from is
    // kept in MTRN_MOTO_STORE of the queue row.
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_STORE_NO From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("002"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASDTL")), chain.rows(*chain.a, QStringLiteral("CGLASDTL")));
    // The row names 001 as the source and has no kind of change. Its transfer flag is 0, as for a
    // pending row, yet the send below must count nothing. That flag alone therefore does not
    // decide what is sent.
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CMENTE_T"),
                        QStringLiteral("MTRN_STORE_NO = '002' And MTRN_HT_KBN = 2 And MTRN_MOTO_STORE = '001' And MTRN_KBN Is Null "
                                       "And MTRN_ZYOTAI_KBN = 1 And MTRN_TRANSE_FLG = 0")), 1L);
    QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("202401\\1001_001"))));
    QCOMPARE(chain.msgs.Count(), 0);
    // The downloaded customer's queue row is no change of the shop's own.
    Caption count;
    QCOMPARE(chain.send(QStringLiteral("002"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("0件／　0件中"));
}

// Sets head office's row for 1001 to state 2 by hand, with 001 as the shop it came from. The next
// receive at 001 then has to clear the customer there instead of bringing one in.
void tst_CustSend::movedCustomersAreClearedAtTheShopTheyCameFrom()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // Head office records that 1001 moved from shop 001.
    chain.ho->connection().Execute(QStringLiteral("Update CMENTE_T Set MTRN_MOTO_STORE = '001', MTRN_ZYOTAI_KBN = 2 "
                                                  "Where MTRN_UNIQUE_KEY = 1001 And MTRN_STORE_NO = '002'"));
    Caption count;
    QCOMPARE(chain.receive(QStringLiteral("001"), &count), qint16(0));
    // The cleared customer counts as one of the run, though no data came with it.
    QCOMPARE(count.text, QStringLiteral("1件／　1件中"));
    for (const char* t : kCustomerTables)
        QCOMPARE(chain.rows(*chain.a, QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1) + QStringLiteral(" = 1001")), 0L);
    // 1002 was sent by the same shop but has not moved, so its rows must stay.
    QVERIFY(chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")) > 0);
    // The state goes from 2 to 3 once the old shop is cleared. That is what makes the second
    // receive find nothing; without it the same customer would be cleared at every receive.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_ZYOTAI_KBN = 3")), 1L);
    QCOMPARE(chain.receive(QStringLiteral("001"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("0件／　0件中"));
}

// Of three customers only 1002 has a picture, so only this one needs the share. The send must stop
// there, keep what was already committed and be able to go on later.
void tst_CustSend::aFailedCustomerStopsTheSendAndLeavesItPending()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2, QStringLiteral("1002_001"));
    chain.save(QStringLiteral("001"), 1003, 3);
    // The share is gone: the customer with a picture fails.
    chain.settings->set(QStringLiteral("ShareRoot"), chain.folder(QStringLiteral("gone")));
    Caption count, stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(-1));
    QCOMPARE(stats.text, QStringLiteral("顧客情報 送信失敗"));
    QCOMPARE(chain.msgs.Codes(), QStringList{QStringLiteral("11035")});
    // The test does not assume in which order the customers go. If 1001 went first and 1002 then
    // failed, two are pending and head office has one row; the sum of both must always be three.
    const long pending = chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0"));
    QVERIFY(pending >= 1);
    // The failed customer must leave nothing at head office, not even the rows written before its
    // picture failed.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1002")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 2")), 3 - pending);

    chain.settings->set(QStringLiteral("ShareRoot"), chain.shareRoot());
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("%1件／　%1件中").arg(pending));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 3L);
}

// Two customers already sent, then merged at the shop: their transferred
// queue rows become pending rows again, and the next send carries the merge
// to head office and on to the other shop.
void tst_CustSend::aMergeOfSentCustomersGoesOutWithTheNextSend()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2);
    // Both customers go through a full exchange first, so that their queue rows stand at 1 and
    // shop 002 holds 1001 with flag 0. The change to 2 at the end can then only come from the
    // merge.
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 2L);
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")),
             QStringLiteral("0"));

    Common::Clock::Set(kNow.addDays(1));
    Ado::Connection& shop = chain.shop(QStringLiteral("001")).connection();
    NameMergeApp::CustomerMerge merge(shop, QStringLiteral("1"));
    QString why;
    // 1001 is merged into 1002: the checks below expect the first to be marked deleted and the
    // second to live on with the histories.
    QVERIFY2(merge.Merge(1001, 1002, &why), qPrintable(why));
    // The merge reuses the two rows already there. Rows added beside them would make the count
    // higher than two.
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T")), 2L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 2L);
    // Taken after the merge and before the send, this is the figure that head office and shop 002
    // must both reach.
    const long histories = chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002"));
    QVERIFY(histories > 0);

    Caption count;
    QCOMPARE(chain.send(QStringLiteral("001"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 2L);
    Ado::Connection& ho = chain.ho->connection();
    QCOMPARE(scalar(ho, QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    QCOMPARE(scalar(ho, QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1002")), QStringLiteral("0"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")), histories);
    // Head office's row for shop 002 has kind 2, a logical deletion. This is how the other shop
    // learns that 1001 is gone.
    QCOMPARE(scalar(ho, QStringLiteral("Select MTRN_KBN From CMENTE_T Where MTRN_UNIQUE_KEY = 1001 And MTRN_STORE_NO = '002'")),
             QStringLiteral("2"));

    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")),
             QStringLiteral("2"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")), histories);
    QCOMPARE(chain.msgs.Count(), 0);
}

// Sends four customers whose picture names differ in kind, and one of them is an ordinary case.
// Contrast the missing share, which fails the send: a picture refused for its name or for being a
// link costs only the picture.
void tst_CustSend::aPictureOfAnyNameNeverStopsTheExchange()
{
    CHAIN(chain);
    // The store folder before the name; a name that leads out of the
    // picture folder to a file that is there; a picture that is a link to
    // a file outside; a name with a line break at its end.
    chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("001\\1001_001"));
    // Three steps up from a shop's Dat/JPG folder lead to the chain's own folder.
    chain.save(QStringLiteral("001"), 1002, 2, QStringLiteral("..\\..\\..\\1002_001"));
    // Makes sure a file really is there. Otherwise the picture could be refused just for being
    // missing, and the test would not show that the name was the reason.
    QVERIFY(QFileInfo::exists(chain.folder(QStringLiteral("1002_001.JPG"))));
    chain.save(QStringLiteral("001"), 1003, 3, QStringLiteral("1003_001"));
    const QString linked = chain.pictureFile(QStringLiteral("001"), QStringLiteral("1003_001"));
    // The saved picture has to go first, since QFile::link does not replace an existing file.
    QVERIFY(QFile::remove(linked));
    QFile secret(chain.folder(QStringLiteral("secret.txt")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QVERIFY(QFile::link(secret.fileName(), linked));
    chain.save(QStringLiteral("001"), 1004, 4, QStringLiteral("1004_001\n"));
    {
        // Puts a file under the name without the line break. A check that overlooked the break
        // would then find a picture to send. The block ends the file's life and so closes it.
        QFile plain(chain.pictureFile(QStringLiteral("001"), QStringLiteral("1004_001")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }

    // Every customer reaches head office; only the picture of the store
    // folder goes with its customer, each other one is reported.
    Caption count, stats;
    // The run ends with 0 although three pictures do not go.
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("4件／　4件中"));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_STORE_NO = '001'")), 4L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 0L);
    // One message each for 1002, 1003 and 1004, and none for 1001.
    QCOMPARE(chain.msgs.Codes(), QStringList(3, QStringLiteral("11035")));
    for (const Platform::MessageRequest& m : chain.msgs.Shown())
        QCOMPARE(m.source, QStringLiteral("CustSendC3.FileSend"));
    QVERIFY(QFileInfo::exists(chain.pictureFile({}, QStringLiteral("001\\1001_001"))));
    // Lists the whole share and not just the expected names, so that a file put there under some
    // other name would be seen as well.
    QCOMPARE(QDir(chain.share()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("001")});
    QCOMPARE(QDir(chain.share(QStringLiteral("001"))).entryList(QDir::Files), QStringList{QStringLiteral("1001_001.JPG")});

    // Shop 002 receives all four, with the one picture; the names that
    // lead out are reported again and the customers are taken in all the same.
    chain.msgs.Clear();
    QCOMPARE(chain.receive(QStringLiteral("002"), &count, &stats), qint16(0));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY In (1001, 1002, 1003, 1004)")), 4L);
    // Two messages against three at the send: the name of 1003 is an ordinary one, and what was
    // refused there was the link at the sending shop.
    QCOMPARE(chain.msgs.Codes(), QStringList(2, QStringLiteral("11035")));
    QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("001\\1001_001"))));
    // The receiver's picture folder holds the store folder and nothing beside it.
    QCOMPARE(QDir(chain.folder(QStringLiteral("shop002/Dat/JPG"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("001")});
}

// With the add-in switch on at the receiving shop, a customer head office
// deleted is marked deleted in the add-in's customer table too, and one
// removed for good loses every add-in row; other customers keep theirs.
void tst_CustSend::addinDataGoesWithTheDeletedCustomer()
{
    CHAIN(chain);
    Ado::Connection& b = chain.b->connection();
    // Parameter 1090 switches the add-in on, here for shop 002 only; shop 001 sends without it.
    b.Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1090, '1')"));
    for (qint64 key : {1001, 1002, 1003})
        chain.save(QStringLiteral("001"), key, int(key - 1000));
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 3L);
    // The add-in rows are put in after the first receive, so only the second one, with the
    // deletions, can change them. 1003 is not touched afterwards and serves as the control.
    for (qint64 key : {1001, 1002, 1003}) {
        b.Execute(QStringLiteral("Insert Into MizarADD.Pelion.ACSTM (UNIQUE_KEY, DATA_FLG) Values (%1, 0)").arg(key));
        for (const char* t : {"AGLASBS", "ACNTBS", "AOTSALE", "ASALE", "APURHSTH", "ARANKHIS", "AREALIZE", "AAFTFCHK", "ADMMNG"})
            b.Execute(QStringLiteral("Insert Into MizarADD.Pelion.%1 (UNIQUE_KEY) Values (%2)").arg(QLatin1String(t)).arg(key));
    }

    chain.remove(QStringLiteral("001"), 1001);
    chain.purge(QStringLiteral("001"), 1002);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(scalar(b, QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    // A logical deletion only sets the flag in the add-in's customer table, the same value as in
    // CBASE.
    QCOMPARE(scalar(b, QStringLiteral("Select DATA_FLG From ACSTM Where UNIQUE_KEY = 1001")), QStringLiteral("2"));
    QCOMPARE(scalar(b, QStringLiteral("Select DATA_FLG From ACSTM Where UNIQUE_KEY = 1003")), QStringLiteral("0"));
    // For 1002 no row may be left in any of the ten tables. For 1001 and 1003 together there must
    // be two, one each: the logically deleted customer keeps its add-in rows.
    for (const char* t : {"ACSTM", "AGLASBS", "ACNTBS", "AOTSALE", "ASALE", "APURHSTH", "ARANKHIS", "AREALIZE", "AAFTFCHK", "ADMMNG"}) {
        QCOMPARE(chain.rows(*chain.b, QLatin1String(t), QStringLiteral("UNIQUE_KEY = 1002")), 0L);
        QCOMPARE(chain.rows(*chain.b, QLatin1String(t), QStringLiteral("UNIQUE_KEY In (1001, 1003)")), 2L);
    }
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1002")), 0L);
    QCOMPARE(chain.msgs.Count(), 0);
}

namespace {

// The add-in's send as an installed add-in would take it: it notes every
// customer it is given and refuses the one named.
struct RecordingAddinSend : CalciteC4 {
    // Points to the test's own list, since the object is made anew by the creator and the test
    // never holds it. It must be set before SendData is called.
    QStringList* keys = nullptr;
    QString refused;
    qint32 SendData() override
    {
        // The day's send has to hand over head office's connection and leave the one-to-one flag
        // off. If it did not, this -1 would fail the send and the test with it.
        if (!ServerDb || One2OneFlg)
            return -1;
        *keys << UniqueKey;
        // Any customer but the refused one gets 0, which lets the send go on; 1 is the refusal.
        return UniqueKey == refused ? 1 : 0;
    }
};

} // namespace

// With the add-in switch on at the sending shop, each customer's add-in
// data goes with it, inside its transactions; a refusal fails the send and
// leaves that customer pending. The add-in registered by the build holds
// nothing for a customer: the customers go without a word.
void tst_CustSend::addinSendGoesWithEachCustomer()
{
    CHAIN(chain);
    chain.a->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1090, '1')"));
    chain.save(QStringLiteral("001"), 1001, 1);
    // Drops whatever the steps before may have shown, so that the count below is the send's alone.
    chain.msgs.Clear();
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 1L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 0L);
    QCOMPARE(chain.msgs.Count(), 0);

    QStringList keys;
    QString refused;
    // Takes the place of the registered add-in until the end of the test. The creator holds the
    // list and the refused key by reference; both are declared before it, so they outlive it.
    Outside::ScopedRegistration<CalciteC4> addin(kCalciteC4, [&] {
        auto a = std::make_shared<RecordingAddinSend>();
        a->keys = &keys;
        // Copied when the object is made, so the key set further down takes effect with the next
        // send and not with one already running.
        a->refused = refused;
        return a;
    });
    chain.save(QStringLiteral("001"), 1002, 2);
    chain.save(QStringLiteral("001"), 1003, 3);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // 1001 is missing because it went out before, with the other add-in: only pending customers
    // are offered.
    QCOMPARE(keys, QStringList({"1002", "1003"}));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 3L);

    refused = QStringLiteral("1004");
    chain.save(QStringLiteral("001"), 1004, 4);
    keys.clear();
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(-1));
    QCOMPARE(keys, QStringList({"1004"}));
    // The refusal undoes the customer's rows at head office, though the send had already begun on
    // it.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1004")), 0L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"),
                        QStringLiteral("MTRN_UNIQUE_KEY = 1004 And MTRN_TRANSE_FLG = 1")), 0L);
}

// Three runs with two causes each make six rows per engine, for instance the engine's name with
// ":send" and the same with ", made nothing" after it.
void tst_CustSend::addinThatCannotBeMade_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    for (const QString& e : ShopTest::engines())
        for (const char* step : {"send", "receive", "download"}) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(step))) << e << QString::fromLatin1(step) << cannot;
            QTest::newRow(qPrintable(e + u':' + QLatin1String(step) + QStringLiteral(", made nothing")))
                << e << QString::fromLatin1(step) << QString();
        }
}

// The add-in switch on where the run works, the add-in's send or receive is
// made by its name for the run; one that cannot be made (its creator
// fails, or makes nothing) fails the run before any customer is written,
// and the customers wait for the next run: the send ends without a word,
// the receive shows its "11035" pair, the download its "20067" pair. With
// the add-in back, the same run goes through.
void tst_CustSend::addinThatCannotBeMade()
{
    CHAIN(chain);
    QFETCH(QString, step);
    QFETCH(QString, cause);
    chain.save(QStringLiteral("001"), 1001, 1);
    const bool sending = step == u"send";
    // A receive or download needs a customer at head office. This send runs before the switch is
    // set, so the add-in has no part in it.
    if (!sending) QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // The switch counts at the shop where the run works: 001 for the send, 002 for the receive and
    // the download.
    TestDb& addinShop = sending ? *chain.a : *chain.b;
    addinShop.connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1090, '1')"));
    // Called twice, first with the add-in that cannot be made and then without it. It returns long
    // so that the qint16 of send and receive and the long of the download compare with the same
    // values.
    auto run = [&]() -> long {
        if (sending) return chain.send(QStringLiteral("001"));
        if (step == u"receive") return chain.receive(QStringLiteral("002"));
        chain.at(QStringLiteral("002"));
        CustSendC2 c2;
        return c2.CmDownload(QStringLiteral("001"), QStringLiteral("1001"));
    };
    chain.msgs.Clear();
    {
        // Held for this block only; when it is released, the add-in can be made again. The type is
        // void because the send needs another add-in than the receive and the download, and one
        // variable has to hold either.
        const std::shared_ptr<void> unmade = sending ? ShopTest::Unmakeable<CalciteC4>(kCalciteC4, cause)
                                                     : ShopTest::Unmakeable<CalciteC5>(kCalciteC5, cause);
        QCOMPARE(run(), -1L);
    }
    if (sending) {
        QCOMPARE(chain.msgs.Count(), 0);
        QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 0L);
        // The customer is still pending and not half sent, which is what lets the second run below
        // succeed without any repair.
        QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 1L);
    } else {
        const QString code = step == u"receive" ? QStringLiteral("11035") : QStringLiteral("20067");
        QCOMPARE(chain.msgs.Codes(), QStringList(2, code));
        for (const Platform::MessageRequest& r : chain.msgs.Shown())
            QCOMPARE(r.source, step == u"receive" ? QStringLiteral("CustSendC2.PrfRecvAll")
                                                  : QStringLiteral("CustSendC2.CmDownload"));
        QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 0L);
        // The queue is checked as well as CBASE: the failed run must not leave a row that speaks
        // of a customer the shop does not have.
        QCOMPARE(chain.rows(*chain.b, QStringLiteral("CMENTE_T")), 0L);
    }
    chain.msgs.Clear();
    QCOMPARE(run(), 0L);
    QCOMPARE(chain.msgs.Count(), 0);
    // Looks where the run was to bring the customer: at head office for the send, at shop 002 for
    // the other two.
    QCOMPARE(chain.rows(sending ? *chain.ho : *chain.b, QStringLiteral("CBASE"),
                        QStringLiteral("CUBS_UNIQUE_KEY = 1001")),
             1L);
}

// The shop's management row goes to head office while its next unique key
// there is lower. Its first hand-over of a send (before the customers)
// fails; the second, in the transaction pair before the customers, commits
// the shop's mark and then stops before head office commits. The mark is
// then committed and head office still holds its old row; the next send
// hands the row over again, with the customer that waited.
void tst_CustSend::managementRowCommitsAtTheShopFirstAndGoesAgain()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    // The places are the next unique key, the next customer number and the transfer mark, in that
    // order.
    const QString shopRow = QStringLiteral("Insert Into CMANAGE (MANAGE_STORE_NO, MANAGE_HONBU_CD, MANAGE_NEW_UNIQUE_KEY, "
                                           "MANAGE_NEW_CUSTOMER_NO, MANAGE_TRANSE_FLG) Values ('001', '001', %1, %2, %3)");
    // Both tables are emptied first, so that each side has exactly the one row given here: the
    // shop with 1002, 12 and mark 0, head office with 900, 3 and mark 1. As 1002 is above 900, the
    // row is due.
    chain.a->connection().Execute(QStringLiteral("Delete From CMANAGE"));
    chain.a->connection().Execute(shopRow.arg(1002).arg(12).arg(0));
    chain.ho->connection().Execute(QStringLiteral("Delete From CMANAGE"));
    chain.ho->connection().Execute(shopRow.arg(900).arg(3).arg(1));
    // A function and not a value, because the mark is read again after each send.
    const auto shopMark = [&] {
        return scalar(chain.a->connection(), QStringLiteral("Select MANAGE_TRANSE_FLG From CMANAGE Where MANAGE_STORE_NO = '001'"));
    };
    const auto headOfficeKey = [&] {
        return scalar(chain.ho->connection(),
                      QStringLiteral("Select MANAGE_NEW_UNIQUE_KEY From CMANAGE Where MANAGE_STORE_NO = '001'"));
    };

    // Counts the hand-overs, so that only the first is refused and the second can reach its
    // commit.
    int handed = 0;
    QStringList steps;
    QString where;
    QVERIFY(stoppedAt(1, [&](StepProbe p) {
        chain.send(QStringLiteral("001"), nullptr, nullptr, [&, p](const char* step) {
            steps << QLatin1String(step);
            // Head office refuses the first hand-over of the row.
            if (qstrcmp(step, "management row") == 0 && ++handed == 1)
                throw Platform::ComError(-2147467259, QStringLiteral("接続が切断されました。"), QStringLiteral("test"));
            // Both commits are passed to the probe, and it stops at the first. The name it reports
            // therefore shows which side commits first.
            if (qstrcmp(step, "management shop committed") == 0 || qstrcmp(step, "management head office committed") == 0)
                p(step);
        });
    }, &where));
    QCOMPARE(where, QStringLiteral("management shop committed"));
    QCOMPARE(handed, 2);
    // The list ends at the shop's commit, with no step of a customer in it: the run stopped before
    // the first one was begun.
    QCOMPARE(steps, QStringList({QStringLiteral("management row"), QStringLiteral("management row"),
                                 QStringLiteral("management shop committed")}));
    // The refusal is told as a failed step is, head office's errors then
    // the shop's.
    QCOMPARE(chain.msgs.Codes(), QStringList({QStringLiteral("11035"), QStringLiteral("11035")}));
    for (const Platform::MessageRequest& r : chain.msgs.Shown())
        QCOMPARE(r.source, QStringLiteral("CustSendC1.prfUpdateCMANAGE"));
    // The mark says sent while head office still has 900. A send that went by the mark would now
    // never hand the row over again; comparing the keys, 1002 against 900, does.
    QCOMPARE(shopMark(), QStringLiteral("1"));
    QCOMPARE(headOfficeKey(), QStringLiteral("900"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 0L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 1L);

    chain.msgs.Clear();
    Caption count, stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(chain.msgs.Count(), 0);
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(headOfficeKey(), QStringLiteral("1002"));
    // The customer number comes along with the key, 12 in place of 3, so the row is handed over as
    // a whole.
    QCOMPARE(scalar(chain.ho->connection(),
                    QStringLiteral("Select MANAGE_NEW_CUSTOMER_NO From CMANAGE Where MANAGE_STORE_NO = '001'")),
             QStringLiteral("12"));
    QCOMPARE(shopMark(), QStringLiteral("1"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1001")), 1L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0")), 0L);
}

void tst_CustSend::managementRowStaysUnlessTheShopIsAhead_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("headOfficeKey");
    for (const QString& e : ShopTest::engines()) {
        // The shop's key is 1002 in both cases. The same value is the boundary: not lower at head
        // office, so nothing is due.
        QTest::newRow(qPrintable(e + QStringLiteral(": the same next key"))) << e << 1002;
        QTest::newRow(qPrintable(e + QStringLiteral(": head office ahead"))) << e << 1500;
    }
}

// The shop's management row goes only while the shop's next unique key is
// above head office's: with the same key, or head office ahead, nothing is
// handed over and the shop's mark stays as it is, the customers going all
// the same.
void tst_CustSend::managementRowStaysUnlessTheShopIsAhead()
{
    CHAIN(chain);
    QFETCH(int, headOfficeKey);
    chain.save(QStringLiteral("001"), 1001, 1);
    const QString row = QStringLiteral("Insert Into CMANAGE (MANAGE_STORE_NO, MANAGE_HONBU_CD, MANAGE_NEW_UNIQUE_KEY, "
                                       "MANAGE_NEW_CUSTOMER_NO, MANAGE_TRANSE_FLG) Values ('001', '001', %1, %2, %3)");
    chain.a->connection().Execute(QStringLiteral("Delete From CMANAGE"));
    chain.a->connection().Execute(row.arg(1002).arg(12).arg(0));
    chain.ho->connection().Execute(QStringLiteral("Delete From CMANAGE"));
    chain.ho->connection().Execute(row.arg(headOfficeKey).arg(3).arg(1));
    // Collects every step of the send, to show that the hand-over was not even tried; an unchanged
    // row alone would not tell that.
    QStringList steps;
    Caption stats;
    QCOMPARE(chain.send(QStringLiteral("001"), nullptr, &stats, [&](const char* step) { steps << QLatin1String(step); }),
             qint16(0));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QVERIFY(!steps.contains(QStringLiteral("management row")));
    // The mark stays at 0, and this must not hold up the send or be taken as a failure.
    QCOMPARE(scalar(chain.a->connection(), QStringLiteral("Select MANAGE_TRANSE_FLG From CMANAGE")), QStringLiteral("0"));
    QCOMPARE(scalar(chain.ho->connection(), QStringLiteral("Select MANAGE_NEW_UNIQUE_KEY From CMANAGE")),
             QString::number(headOfficeKey));
    // Head office's customer number is left at 3 although the shop has 12: the unique key alone
    // decides, for the whole row.
    QCOMPARE(scalar(chain.ho->connection(), QStringLiteral("Select MANAGE_NEW_CUSTOMER_NO From CMANAGE")),
             QStringLiteral("3"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1001")), 1L);
    QCOMPARE(chain.msgs.Count(), 0);
}

// With the hearing-aid switch (parameter 1150) off at the sending shop, a
// customer's hearing-aid rows stay at the shop; the rest of him goes.
void tst_CustSend::hearingAidRowsStayWithTheSwitchOff()
{
    CHAIN(chain);
    // An update and not an insert, so it relies on the fixture having put parameter 1150 in
    // already.
    chain.a->connection().Execute(QStringLiteral("Update GSYSPARM Set PARM_NAIYO = '0' Where PARM_NO = 1150"));
    chain.save(QStringLiteral("001"), 1001, 1);
    // The shop must have such rows to begin with, or the zeros at head office would prove nothing.
    QVERIFY(chain.rows(*chain.a, QStringLiteral("CHOCHOBS"), QStringLiteral("HOC_UNIQUE_KEY = 1001")) > 0);
    QVERIFY(chain.rows(*chain.a, QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_UNIQUE_KEY = 1001")) > 0);
    QStringList steps;
    QCOMPARE(chain.send(QStringLiteral("001"), nullptr, nullptr, [&](const char* step) { steps << QLatin1String(step); }),
             qint16(0));
    // The steps bear the names of the tables sent. Seeing two others there shows that the list is
    // filled, so that a missing hearing-aid table means it was left out.
    QVERIFY2(steps.contains(QStringLiteral("CGLASDTL")) && steps.contains(QStringLiteral("CSALE")),
             qPrintable(steps.join(u',')));
    QVERIFY(!steps.contains(QStringLiteral("CHOCHOBS")));
    QVERIFY(!steps.contains(QStringLiteral("CHOCHODTL")));
    // The first two are the staging tables and the last two the final ones; both have to be empty,
    // so the rows were not sent and then dropped either.
    for (const char* t : {"CHOCBS_T", "CHOCDT_T", "CHOCHOBS", "CHOCHODTL"})
        QVERIFY2(chain.rows(*chain.ho, QLatin1String(t)) == 0, t);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")),
             chain.rows(*chain.a, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")));
    // Leaving rows out does not leave the customer pending.
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 1L);
    QCOMPARE(chain.msgs.Count(), 0);
}

// A logical deletion (kind 2) and a removal (kind 3) send their queue row
// and nothing else: no table of the customer goes, even rows the shop
// still holds; head office learns of the deletion from the row, and both
// rows are marked sent.
void tst_CustSend::deletionsSendTheirQueueRowAlone()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2);
    // Both customers are sent in full first, so head office has something to lose or to keep when
    // the deletions arrive.
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    const long sales = chain.rows(*chain.ho, QStringLiteral("CSALE"), QStringLiteral("CSALE_UNIQUE_KEY = 1001"));
    QVERIFY(sales > 0);
    chain.remove(QStringLiteral("001"), 1001);
    chain.purge(QStringLiteral("001"), 1002);
    // A purchase the deleted customer still holds at the shop.
    chain.a->connection().Execute(QStringLiteral("Insert Into CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, "
                                                 "CSALE_HISTORY_NO, CSALE_LINE_NO) Values ('001', 1001, 3, 9, 1)"));
    // Asks for anything but 1, so a queue row would be counted whatever its unsent value is.
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG <> 1")), 2L);

    QStringList steps;
    Caption count;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, nullptr, [&](const char* step) { steps << QLatin1String(step); }),
             qint16(0));
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    // Between a customer's start and its queue row, no table.
    for (qsizetype i = 0; i < steps.size(); ++i)
        if (steps.at(i) == QLatin1String("customer begun"))
            QCOMPARE(steps.value(i + 1), QStringLiteral("queue row sent"));
    // Without this the loop above would pass on a list with no customer in it at all.
    QCOMPARE(steps.count(QStringLiteral("customer begun")), 2);
    QCOMPARE(scalar(chain.ho->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")),
             QStringLiteral("2"));
    // The purchases of the logically deleted customer stay at head office as they were: neither
    // cleared nor joined by the one added at the shop.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CSALE"), QStringLiteral("CSALE_UNIQUE_KEY = 1001")), sales);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CSALE_T"), QStringLiteral("CSALE_UNIQUE_KEY = 1001 And CSALE_HISTORY_NO = 9")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1002")), 0L);
    // Head office keeps each deletion with its kind, 2 for the logical one and 3 for the removal.
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"),
                        QStringLiteral("MTRN_HT_KBN = 2 And MTRN_UNIQUE_KEY = 1001 And MTRN_KBN = 2")), 1L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"),
                        QStringLiteral("MTRN_HT_KBN = 2 And MTRN_UNIQUE_KEY = 1002 And MTRN_KBN = 3")), 1L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG <> 1")), 0L);
    QCOMPARE(chain.msgs.Count(), 0);
}

// The progress count groups thousands and shows no leading zeros: with
// 1,234 customers queued it reads "1件／　1,234件中" after the first and
// "1,234件／　1,234件中" after the last.
void tst_CustSend::progressCountsInThousands()
{
    CHAIN(chain);
    Ado::Connection& a = chain.a->connection();
    // One transaction around all the inserts spares a commit per row; it is closed before the send
    // reads the queue.
    a.BeginTrans();
    // 6234 - 5001 + 1 = 1234 rows. They are of kind 2, for which only the queue row goes, so no
    // customer has to exist behind these keys.
    for (int key = 5001; key <= 6234; ++key)
        a.Execute(QStringLiteral("Insert Into CMENTE_T (MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, "
                                 "MTRN_TRANSE_FLG, MTRN_UPD_FLG) Values ('001', 2, %1, 2, 0, 0)")
                      .arg(key));
    a.CommitTrans();
    Captions count;
    Caption stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    // Exactly one text per customer: the label is set neither before the first one nor again after
    // the last.
    QCOMPARE(count.texts.size(), 1234);
    QCOMPARE(count.texts.first(), QStringLiteral("1件／　1,234件中"));
    // The list counts from 0, so 998 holds the 999th text and 999 the 1,000th, the pair on either
    // side of the first separator.
    QCOMPARE(count.texts.at(998), QStringLiteral("999件／　1,234件中"));
    QCOMPARE(count.texts.at(999), QStringLiteral("1,000件／　1,234件中"));
    QCOMPARE(count.texts.last(), QStringLiteral("1,234件／　1,234件中"));
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 1234L);
}

// Starts without a GUI application, which is enough as the labels are plain Caption objects and
// the messages are gathered by the chain.
QTEST_GUILESS_MAIN(tst_CustSend)
#include "tst_custsend.moc"
