// The exchange of two shops with head office, on a shop database per shop
// and a head-office database: the day's send and receive, deletions, the
// download of one customer, campaign numbers and pictures, and runs
// stopped at every step and started again.
#include "Clock.h"
#include "CustSendC0.h"
#include "CustSendC1.h"
#include "CustSendC2.h"
#include "CustUpdateC2.h"
#include "CustUpdateC3.h"
#include "Exchange.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CustSendLib;
using ShopTest::TestDb;

namespace {

const QDateTime kNow(QDate(2024, 1, 15), QTime(10, 0, 0));

const char* const kCustomerTables[] = {"CBASE", "CGLASBS", "CGLASDTL", "CCNTBS",  "CCNTDTL", "CHOCHOBS", "CHOCHODTL",
                                       "CSALE", "CSYOKN",  "CCOTH",    "CHELP",   "CHOLE",   "COTHER",   "CSHAPE"};

struct Caption : Label {
    QString text;
    int refreshed = 0;
    void setCaption(const QString& t) override { text = t; }
    void Refresh() override { ++refreshed; }
};

// Raised by a probe to stop a run where a power cut would.
struct Stopped {};

// Every row of some tables, as text, sorted: to compare databases.
QStringList snapshot(Ado::Connection& cn, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        Ado::Recordset rs = cn.Query(QStringLiteral("Select * From ") + t);
        while (!rs.Eof()) {
            QStringList row{t};
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).Text());
            out << row.join(QLatin1Char('|'));
            rs.MoveNext();
        }
    }
    out.sort();
    return out;
}

QStringList customerTables()
{
    QStringList l;
    for (const char* t : kCustomerTables)
        l << QLatin1String(t);
    return l;
}

QString scalar(Ado::Connection& cn, const QString& sql)
{
    Ado::Recordset rs = cn.Query(sql);
    return rs.Eof() ? QStringLiteral("<none>") : rs.Fields(0).Text();
}

// Head office, shop 001 and shop 002, with their picture folders and one
// settings file that names the shop a terminal stands in.
struct Chain {
    std::unique_ptr<TestDb> ho, a, b;
    QTemporaryDir dir;
    std::unique_ptr<ShopTest::TestSettings> settings;
    Platform::ScriptedMessageService msgs;

    bool open(const QString& engine)
    {
        ho = TestDb::forEngine(engine);
        a = TestDb::forEngine(engine);
        b = TestDb::forEngine(engine);
        if (!ho || !a || !b)
            return false;
        settings = std::make_unique<ShopTest::TestSettings>(a->connectionString(), ho->connectionString());
        settings->set(QStringLiteral("JPGShare"), folder(QStringLiteral("share")));
        seed();
        return true;
    }

    void reset()
    {
        for (TestDb* db : {ho.get(), a.get(), b.get()})
            db->reset();
        seed();
        QDir(folder(QString())).removeRecursively();
        QDir().mkpath(folder(QStringLiteral("share")));
    }

    void seed()
    {
        for (const char* s : {"001", "002"})
            ho->connection().Execute(QStringLiteral("Insert Into MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) Values (") +
                                     Ado::Sql::Text(QLatin1String(s)) + QStringLiteral(", 'shop', '1')"));
        for (TestDb* db : {a.get(), b.get()})
            db->connection().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (1150, '1')"));
        QDir().mkpath(folder(QStringLiteral("share")));
    }

    QString folder(const QString& sub) const { return dir.filePath(QStringLiteral("chain/") + sub); }
    TestDb& shop(const QString& code) { return code == QLatin1String("001") ? *a : *b; }

    // The terminal stands in shop code from now on.
    void at(const QString& code)
    {
        settings->set(QStringLiteral("DBPARMC"), shop(code).connectionString());
        settings->set(QStringLiteral("termcd"), code);
        settings->set(QStringLiteral("ProductRoot"), folder(QStringLiteral("shop") + code));
    }

    QString pictureFile(const QString& code, const QString& name) const
    {
        return (code.isEmpty() ? folder(QStringLiteral("share/")) : folder(QStringLiteral("shop") + code + QStringLiteral("/Dat/JPG/"))) +
               QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
    }

    // A customer saved at a shop as the registration screen saves it: its
    // rows and its queue row (kind 1, pending).
    void save(const QString& code, qint64 key, int n, const QString& picture = {})
    {
        at(code);
        SampleCustomer::Customer c = SampleCustomer::Make(key, n, code);
        c.base.JpegPath = picture;
        if (!picture.isEmpty()) {
            const QString file = pictureFile(code, picture);
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("JPEG of ") + QByteArray::number(key));
        }
        CustUpdateLib::CustUpdateC3 w;
        QCOMPARE(SampleCustomer::Queue(w, c), 0L);
        CustUpdateLib::MenteData m;
        m.StoreCd = code;
        m.HtKbn = QStringLiteral("2");
        m.UniqueKey = QString::number(key);
        m.KBN = QStringLiteral("1");
        m.KanaMei = c.base.KanaNm;
        m.CustomMei = c.base.KanjiNm;
        m.TranseFlg = QStringLiteral("0");
        m.UpdFlg = QStringLiteral("0");
        QCOMPARE(w.SetMENTEData(m), 0L);
        Ado::Connection& cn = shop(code).connection();
        w.setDBCon(&cn);
        cn.BeginTrans();
        w.Execute(QString::number(key));
        cn.CommitTrans();
        // A row of each further table, kept by the outside components.
        for (const char* t : {"CCOTH", "CHELP", "CHOLE", "COTHER", "CSHAPE"}) {
            const QStringList cols = ShopSchema::Columns(QLatin1String(t));
            cn.Execute(QStringLiteral("Delete From %1 Where %2 = %3").arg(QLatin1String(t), cols.at(1)).arg(key));
            cn.Execute(QStringLiteral("Insert Into %1 (%2, %3, %4, %5) Values (%6, %7, 1, %8)")
                           .arg(QLatin1String(t), cols.at(0), cols.at(1), cols.at(2), cols.at(4))
                           .arg(Ado::Sql::Text(code))
                           .arg(key)
                           .arg(Ado::Sql::Text(QStringLiteral("n%1").arg(n))));
        }
    }

    // A customer deleted at a shop as the deletion screen deletes it.
    void remove(const QString& code, qint64 key)
    {
        at(code);
        CustUpdateLib::CustUpdateC2 d;
        QCOMPARE(int(d.DeleteCBase(double(key))), int(CustUpdateLib::emRetDelete));
    }

    // A customer removed for good at a shop (queue kind 3).
    void purge(const QString& code, qint64 key)
    {
        Ado::Connection& cn = shop(code).connection();
        for (const char* t : kCustomerTables)
            cn.Execute(QStringLiteral("Delete From %1 Where %2 = %3")
                           .arg(QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1))
                           .arg(key));
        cn.Execute(QStringLiteral("Update CMENTE_T Set MTRN_KBN = 3, MTRN_TRANSE_FLG = 0 Where MTRN_UNIQUE_KEY = %1").arg(key));
    }

    qint16 send(const QString& code, Caption* count = nullptr, Caption* stats = nullptr, StepProbe probe = {})
    {
        at(code);
        CustSendC1 c1;
        if (c1.Connect_Status() != 0)
            return -9;
        c1.setSend_Count(count);
        c1.setSend_Stats(stats);
        c1.setStepProbe(std::move(probe));
        return c1.DailySend();
    }

    qint16 receive(const QString& code, Caption* count = nullptr, Caption* stats = nullptr, StepProbe probe = {})
    {
        at(code);
        CustSendC2 c2;
        if (c2.Connect_Status() != 0)
            return -9;
        c2.setRecv_Count(count);
        c2.setRecv_Stats(stats);
        c2.setStepProbe(std::move(probe));
        return c2.DailyRecv();
    }

    long rows(TestDb& db, const QString& table, const QString& where = {}) { return db.count(table, where); }
};

#define CHAIN(chain)                                                          \
    QFETCH(QString, engine);                                                  \
    Chain chain;                                                              \
    if (!chain.open(engine))                                                  \
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row")

// Runs work with a probe that stops it at the n-th step it reaches; answers
// false when the work ended before reaching that step.
bool stoppedAt(int n, const std::function<void(StepProbe)>& work, QString* where)
{
    int seen = 0;
    bool stopped = false;
    try {
        work([&](const char* step) {
            if (++seen == n) {
                *where = QLatin1String(step);
                throw Stopped{};
            }
        });
    } catch (const Stopped&) {
        stopped = true;
    }
    return stopped;
}

} // namespace

class tst_CustSend : public QObject {
    Q_OBJECT
private slots:
    void init() { Common::Clock::Set(kNow); }
    void cleanup() { Common::Clock::Reset(); }

    void theDaysExchangeReachesHeadOfficeAndTheOtherShop_data() { ShopTest::addEngineRows(); }
    void theDaysExchangeReachesHeadOfficeAndTheOtherShop();
    void earlierRowsAreClearedForEveryCustomerOfARun_data() { ShopTest::addEngineRows(); }
    void earlierRowsAreClearedForEveryCustomerOfARun();
    void aShortCampaignBatchCarriesOnlyItsOwnRows_data() { ShopTest::addEngineRows(); }
    void aShortCampaignBatchCarriesOnlyItsOwnRows();
    void headOfficeMarksARowOnlyAfterTheShopCommitted_data() { ShopTest::addEngineRows(); }
    void headOfficeMarksARowOnlyAfterTheShopCommitted();
    void aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing_data() { ShopTest::addEngineRows(); }
    void aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing();
    void aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing_data() { ShopTest::addEngineRows(); }
    void aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing();
    void downloadCopiesOneCustomerOrNothing_data() { ShopTest::addEngineRows(); }
    void downloadCopiesOneCustomerOrNothing();
    void movedCustomersAreClearedAtTheShopTheyCameFrom_data() { ShopTest::addEngineRows(); }
    void movedCustomersAreClearedAtTheShopTheyCameFrom();
    void aFailedCustomerStopsTheSendAndLeavesItPending_data() { ShopTest::addEngineRows(); }
    void aFailedCustomerStopsTheSendAndLeavesItPending();
};

void tst_CustSend::theDaysExchangeReachesHeadOfficeAndTheOtherShop()
{
    CHAIN(chain);
    // Day 1: two customers at each shop, one with a picture.
    chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("202401\\1001_001"));
    chain.save(QStringLiteral("001"), 1002, 2);
    chain.save(QStringLiteral("002"), 2001, 3);
    chain.save(QStringLiteral("002"), 2002, 4);
    Caption count, stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.send(QStringLiteral("002")), qint16(0));

    // Head office holds each shop's customers under the shop's code, every
    // table, and the picture.
    for (const char* t : kCustomerTables) {
        const QString key = ShopSchema::Columns(QLatin1String(t)).at(1);
        const QString store = ShopSchema::Columns(QLatin1String(t)).at(0);
        if (QLatin1String(t) == QLatin1String("CBASE"))
            continue;
        QCOMPARE(chain.rows(*chain.ho, QLatin1String(t), key + QStringLiteral(" = 1001 And ") + store + QStringLiteral(" = '001'")),
                 chain.rows(*chain.a, QLatin1String(t), key + QStringLiteral(" = 1001")));
        QVERIFY2(chain.rows(*chain.ho, QLatin1String(t), key + QStringLiteral(" = 2002 And ") + store + QStringLiteral(" = '002'")) > 0, t);
    }
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 4L);
    QVERIFY(QFileInfo::exists(chain.pictureFile({}, QStringLiteral("202401\\1001_001"))));
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 1")), 2L);

    // Shop 002 receives shop 001's customers (filed under its own code),
    // with the picture; shop 001 receives 002's.
    QCOMPARE(chain.receive(QStringLiteral("002"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("2件／　2件中"));
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(chain.receive(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY In (1001, 1002) And CUBS_STORE_NO = '002'")), 2L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY In (2001, 2002) And CUBS_STORE_NO = '001'")), 2L);
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")),
             chain.rows(*chain.a, QStringLiteral("CGLASDTL"), QStringLiteral("GLS_UNIQUE_KEY = 1001")));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_UNIQUE_KEY = 1001")),
             chain.rows(*chain.a, QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_UNIQUE_KEY = 1001")));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CSHAPE"), QStringLiteral("CUSP_UNIQUE_KEY = 1001")), 1L);
    QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("202401\\1001_001"))));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 4L);
    // A second receive finds nothing left.
    QCOMPARE(chain.receive(QStringLiteral("002"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("0件／　0件中"));

    // Day 2: 001 changes 1002 (one eyeglass examination fewer) and deletes
    // 1001; 002 removes 2002 for good.
    SampleCustomer::Customer fewer = SampleCustomer::Make(1002, 5, QStringLiteral("001"));
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Delete From CGLASBS Where GLS_UNIQUE_KEY = 1002 And GLS_HISTORY_NO = 2"));
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Delete From CGLASDTL Where GLS_UNIQUE_KEY = 1002 And GLS_HISTORY_NO = 2"));
    chain.shop(QStringLiteral("001")).connection().Execute(QStringLiteral("Update CMENTE_T Set MTRN_TRANSE_FLG = 0 Where MTRN_UNIQUE_KEY = 1002"));
    chain.remove(QStringLiteral("001"), 1001);
    chain.purge(QStringLiteral("002"), 2002);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.send(QStringLiteral("002")), qint16(0));
    QCOMPARE(scalar(chain.ho->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")),
             chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 2002")), 0L);

    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.receive(QStringLiteral("001")), qint16(0));
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("2"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")),
             chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")));
    for (const char* t : kCustomerTables)
        QCOMPARE(chain.rows(*chain.a, QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1) + QStringLiteral(" = 2002")), 0L);
    QCOMPARE(chain.msgs.Count(), 0);
}

void tst_CustSend::earlierRowsAreClearedForEveryCustomerOfARun()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2);
    // Rows left from an earlier day that the shop no longer holds: at head
    // office in the staging copy, for the second customer of the run.
    Ado::Connection& ho = chain.ho->connection();
    for (qint64 key : {1001, 1002}) {
        ho.Execute(QStringLiteral("Insert Into CGLSBS_T (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) Values ('001', %1, 99)").arg(key));
        ho.Execute(QStringLiteral("Insert Into CCOTH (CUCO_STORE_NO, CUCO_UNIQUE_KEY, CUCO_SEQ_NO) Values ('009', %1, 99)").arg(key));
    }
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLSBS_T"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CGLASBS"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CCOTH"), QStringLiteral("CUCO_SEQ_NO = 99")), 0L);

    // And at the receiving shop.
    Ado::Connection& b = chain.b->connection();
    for (qint64 key : {1001, 1002})
        b.Execute(QStringLiteral("Insert Into CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) Values ('002', %1, 99)").arg(key));
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS"), QStringLiteral("GLS_HISTORY_NO = 99")), 0L);
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASBS")), chain.rows(*chain.a, QStringLiteral("CGLASBS")));
}

void tst_CustSend::aShortCampaignBatchCarriesOnlyItsOwnRows()
{
    CHAIN(chain);
    // Rows handed to the number procedure, counted per call.
    static QList<int> handed;
    handed.clear();
    ShopSchema::RegisterExchangeProcedures();
    const int c = static_cast<int>(ShopSchema::Columns(QStringLiteral("CEVENTNO")).size());
    Ado::RegisterProcedure(QStringLiteral("SP_CEVENTNO_SND"), [c](Ado::Connection& cn, QList<Ado::Parameter>& params) {
        int n = 0;
        for (int slot = 0; slot < 10; ++slot) {
            QList<QVariant> row;
            for (int i = 0; i < c; ++i)
                row << params.at(slot * c + i).Value;
            if (std::all_of(row.begin(), row.end(), [](const QVariant& v) { return v.isNull(); }))
                continue;
            ++n;
            ShopSchema::StoreRow(cn, QStringLiteral("CEVENTNO"), row);
        }
        handed << n;
        return 0;
    });
    Ado::Connection& a = chain.a->connection();
    a.Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) "
                             "Values ('001', 7, 'K7', 1, 0)"));
    for (int i = 1; i <= 23; ++i)
        a.Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, EVENT_KANRI_NO, "
                                 "EVENT_TRANSE_FLG, EVENT_NO, EVENT_UNIQUE_KEY) Values ('001', '001', 7, 'K7', 0, %1, %2)")
                      .arg(i)
                      .arg(5000 + i));
    Caption stats;
    QCOMPARE(chain.send(QStringLiteral("001"), nullptr, &stats), qint16(0));
    QCOMPARE(handed, (QList<int>{10, 10, 3}));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_TRANSE_FLG = 1")), 23L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_TRANSE_FLG = 0")), 0L);
    QCOMPARE(chain.rows(*chain.a, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    QVERIFY(stats.refreshed > 0);

    // Head office's campaign of area 2 reaches shop 002 with the numbers of
    // its customers, ten rows per call.
    Ado::Connection& ho = chain.ho->connection();
    ho.Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) "
                              "Values ('900', 8, 'K8', 2, 0)"));
    for (int i = 1; i <= 12; ++i)
        ho.Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, EVENT_KANRI_NO, "
                                  "EVENT_TRANSE_FLG, EVENT_NO) Values ('900', '%1', 8, 'K8', 0, %2)")
                       .arg(i <= 11 ? QStringLiteral("002") : QStringLiteral("001"))
                       .arg(i));
    Caption count;
    QCOMPARE(chain.receive(QStringLiteral("002"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("11件／　11件中"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CEVENTNO")), 11L);
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CEVTCNT"), QStringLiteral("EVTCNT_TRANSE_FLG = 1")), 1L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CEVENTNO"), QStringLiteral("EVENT_KIKAKU_NO = 8 And EVENT_TRANSE_FLG = 0")), 1L);
}

void tst_CustSend::headOfficeMarksARowOnlyAfterTheShopCommitted()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    // Stopped after the customer was written at the shop, before its commit.
    QString where;
    QVERIFY(stoppedAt(1, [&](StepProbe p) {
        chain.receive(QStringLiteral("002"), nullptr, nullptr, [p](const char* step) {
            if (qstrcmp(step, "customer taken") == 0)
                p(step);
        });
    }, &where));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 0L);
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CBASE")), 1L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 1 And MTRN_TRANSE_FLG = 1")), 1L);
}

void tst_CustSend::aSendStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing()
{
    CHAIN(chain);
    auto day = [&] {
        chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("1001_001"));
        chain.save(QStringLiteral("001"), 1002, 2);
        chain.remove(QStringLiteral("001"), 1002);
        chain.a->connection().Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, "
                                                     "EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) Values ('001', 7, 'K7', 1, 0)"));
        for (int i = 1; i <= 12; ++i)
            chain.a->connection().Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, "
                                                         "EVENT_KANRI_NO, EVENT_TRANSE_FLG, EVENT_NO) Values ('001', '001', 7, 'K7', 0, %1)").arg(i));
    };
    const QStringList tables = customerTables() + QStringList{"CMENTE_T", "CGLSBS_T", "CSALE_T", "CEVTCNT", "CEVENTNO"};
    day();
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    const QStringList expectHo = snapshot(chain.ho->connection(), tables);
    const QStringList expectShop = snapshot(chain.a->connection(), tables);

    QStringList steps;
    for (int n = 1;; ++n) {
        chain.reset();
        day();
        QString where;
        if (!stoppedAt(n, [&](StepProbe p) { chain.send(QStringLiteral("001"), nullptr, nullptr, p); }, &where))
            break;
        steps << where;
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        QVERIFY2(snapshot(chain.ho->connection(), tables) == expectHo, qPrintable(QStringLiteral("stopped at %1 (%2)").arg(n).arg(where)));
        QVERIFY2(snapshot(chain.a->connection(), tables) == expectShop, qPrintable(QStringLiteral("stopped at %1 (%2)").arg(n).arg(where)));
        QVERIFY(QFileInfo::exists(chain.pictureFile({}, QStringLiteral("1001_001"))));
    }
    QVERIFY(steps.contains(QStringLiteral("head office committed")));
    QVERIFY(steps.contains(QStringLiteral("campaign head office committed")));
    QCOMPARE(chain.msgs.Count(), 0);
}

void tst_CustSend::aReceiveStoppedAtAnyStepAndRunAgainLosesAndDuplicatesNothing()
{
    CHAIN(chain);
    auto day = [&] {
        chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("1001_001"));
        chain.save(QStringLiteral("001"), 1002, 2);
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        chain.remove(QStringLiteral("001"), 1002);
        QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
        chain.ho->connection().Execute(QStringLiteral("Insert Into CEVTCNT (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO, "
                                                      "EVTCNT_AREA_CD, EVTCNT_TRANSE_FLG) Values ('900', 8, 'K8', 2, 0)"));
        for (int i = 1; i <= 3; ++i)
            chain.ho->connection().Execute(QStringLiteral("Insert Into CEVENTNO (EVENT_STORE_NO, EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO, "
                                                          "EVENT_KANRI_NO, EVENT_TRANSE_FLG, EVENT_NO) Values ('900', '002', 8, 'K8', 0, %1)").arg(i));
    };
    const QStringList tables = customerTables() + QStringList{"CMENTE_T", "CEVTCNT", "CEVENTNO"};
    day();
    QCOMPARE(chain.receive(QStringLiteral("002")), qint16(0));
    const QStringList expectHo = snapshot(chain.ho->connection(), tables);
    const QStringList expectShop = snapshot(chain.b->connection(), tables);
    const long queued = chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_STORE_NO = '002' And MTRN_HT_KBN = 1"));

    QStringList steps;
    for (int n = 1;; ++n) {
        chain.reset();
        day();
        int committed = 0;
        auto counting = [&committed](const char* step) {
            if (qstrcmp(step, "shop committed") == 0)
                ++committed;
        };
        QString where;
        if (!stoppedAt(n, [&](StepProbe p) {
                chain.receive(QStringLiteral("002"), nullptr, nullptr, [&](const char* step) {
                    p(step);
                    counting(step);
                });
            }, &where))
            break;
        steps << where;
        QCOMPARE(chain.receive(QStringLiteral("002"), nullptr, nullptr, counting), qint16(0));
        const QString at = QStringLiteral("stopped at %1 (%2)").arg(n).arg(where);
        QVERIFY2(snapshot(chain.ho->connection(), tables) == expectHo, qPrintable(at));
        QVERIFY2(snapshot(chain.b->connection(), tables) == expectShop, qPrintable(at));
        // Every queue row reached the shop, whatever the stop.
        QVERIFY2(committed >= queued, qPrintable(at + QStringLiteral(": %1 commits").arg(committed)));
        QVERIFY(QFileInfo::exists(chain.pictureFile(QStringLiteral("002"), QStringLiteral("1001_001"))));
    }
    QVERIFY(steps.contains(QStringLiteral("shop committed")));
    QVERIFY(steps.contains(QStringLiteral("campaign shop committed")));
    QCOMPARE(chain.msgs.Count(), 0);
}

void tst_CustSend::downloadCopiesOneCustomerOrNothing()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1, QStringLiteral("202401\\1001_001"));
    QCOMPARE(chain.send(QStringLiteral("001")), qint16(0));
    chain.at(QStringLiteral("002"));
    {
        CustSendC2 c2;
        // Head office holds the customer under shop 001, not under 003.
        QCOMPARE(c2.CmDownload(QStringLiteral("003"), QStringLiteral("1001")), -1L);
        QCOMPARE(chain.rows(*chain.b, QStringLiteral("CMENTE_T")), 0L);
        QCOMPARE(chain.msgs.Codes(), QStringList(2, QStringLiteral("20067")));
        QCOMPARE(c2.CmDownload(QStringLiteral("001"), QStringLiteral("4711")), -1L);
        chain.msgs.Clear();

        QCOMPARE(c2.CmDownload(QStringLiteral("001"), QStringLiteral("1001")), 0L);
    }
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("9"));
    QCOMPARE(scalar(chain.b->connection(), QStringLiteral("Select CUBS_STORE_NO From CBASE Where CUBS_UNIQUE_KEY = 1001")), QStringLiteral("002"));
    QCOMPARE(chain.rows(*chain.b, QStringLiteral("CGLASDTL")), chain.rows(*chain.a, QStringLiteral("CGLASDTL")));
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
    QCOMPARE(count.text, QStringLiteral("1件／　1件中"));
    for (const char* t : kCustomerTables)
        QCOMPARE(chain.rows(*chain.a, QLatin1String(t), ShopSchema::Columns(QLatin1String(t)).at(1) + QStringLiteral(" = 1001")), 0L);
    QVERIFY(chain.rows(*chain.a, QStringLiteral("CGLASBS"), QStringLiteral("GLS_UNIQUE_KEY = 1002")) > 0);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_ZYOTAI_KBN = 3")), 1L);
    QCOMPARE(chain.receive(QStringLiteral("001"), &count), qint16(0));
    QCOMPARE(count.text, QStringLiteral("0件／　0件中"));
}

void tst_CustSend::aFailedCustomerStopsTheSendAndLeavesItPending()
{
    CHAIN(chain);
    chain.save(QStringLiteral("001"), 1001, 1);
    chain.save(QStringLiteral("001"), 1002, 2, QStringLiteral("1002_001"));
    chain.save(QStringLiteral("001"), 1003, 3);
    // The share is gone: the customer with a picture fails.
    chain.settings->set(QStringLiteral("JPGShare"), chain.folder(QStringLiteral("gone")));
    Caption count, stats;
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(-1));
    QCOMPARE(stats.text, QStringLiteral("顧客情報 送信失敗"));
    QCOMPARE(chain.msgs.Codes(), QStringList{QStringLiteral("11035")});
    const long pending = chain.rows(*chain.a, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_TRANSE_FLG = 0"));
    QVERIFY(pending >= 1);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 1002")), 0L);
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_HT_KBN = 2")), 3 - pending);

    chain.settings->set(QStringLiteral("JPGShare"), chain.folder(QStringLiteral("share")));
    QCOMPARE(chain.send(QStringLiteral("001"), &count, &stats), qint16(0));
    QCOMPARE(count.text, QStringLiteral("%1件／　%1件中").arg(pending));
    QCOMPARE(chain.rows(*chain.ho, QStringLiteral("CBASE")), 3L);
}

QTEST_GUILESS_MAIN(tst_CustSend)
#include "tst_custsend.moc"
