// The logical deletion (by key and by the date of the newest visit) and the
// generic base-row executor.
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustUpdateC1.h"
#include "CustUpdateC2.h"
#include "CustUpdateC3.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace CustUpdateLib;

namespace {

// Every test runs at this moment. It returns in the expected statements as '2024/01/02' where only
// a day is stored and as '2024/01/02 03:04:05' where the time is kept too.
const QDateTime kNow(QDate(2024, 1, 2), QTime(3, 4, 5));

// One test's surroundings: a database for the engine under test, the settings that point at it,
// and the message service whose boxes the tests count. The member order matters: settings is built
// from db's connection string, so db must be declared first, and it is destroyed after settings.
struct Env {
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;
    Platform::ScriptedMessageService msgs;

    // Takes ownership of the database. By the time settings is built, d has been moved from and is
    // null, so the connection string is read through the member db.
    explicit Env(std::unique_ptr<ShopTest::TestDb> d)
        : db(std::move(d)), settings(std::make_unique<ShopTest::TestSettings>(db->connectionString()))
    {
    }
    Ado::Connection& cn() { return db->connection(); }

    // A live customer with the given shop and newest visit.
    void customer(qint64 key, const QString& store, const QString& newest, const QString& kana = QStringLiteral("ｶﾅ"))
    {
        // The key also serves as the second number of the sample, so customers made with different
        // keys differ in both.
        SampleCustomer::Customer c = SampleCustomer::Make(key, static_cast<int>(key), store);
        c.base.Set(QStringLiteral("CUBS_NEWBST_COMING"), newest);
        c.base.Set(QStringLiteral("CUBS_KANA_MEI"), kana);
        CustUpdateC3 w;
        // Checked before the transaction begins: a failed comparison returns from this helper at
        // once and so leaves no transaction open.
        QCOMPARE(SampleCustomer::Queue(w, c), 0L);
        w.setDBCon(&cn());
        // The writer runs inside a transaction of its caller. The commit is needed so that the
        // deletion under test, which is handed no connection here, finds the row.
        cn().BeginTrans();
        w.Execute(c.base.UniqueKey());
        cn().CommitTrans();
    }

    QString scalar(const QString& sql)
    {
        // Reads the first field of the first row as text. No row and a Null field get different
        // markers, so a failed comparison tells a missing row from an empty column.
        Ado::Recordset rs = cn().Query(sql);
        return rs.Eof() ? QStringLiteral("<none>") : (rs.Fields(0).IsNull() ? QStringLiteral("<null>") : rs.Fields(0).Text());
    }
};

// An executor set to write one remark of customer 500: a count of pairs
// (above the one sized, the call itself fails), the value as an SQL
// literal, and the mode (2, an update, unless told).
std::unique_ptr<CustUpdateC1> remarkOf500(long count, const QString& value, long mode = 2)
{
    // The setters build on each other: the count is set first, subParaRedim sizes the pairs by it,
    // and only then can pair 1 be chosen and filled. No connection is handed over, so a test that
    // wants the statement to run must call setObjConnect itself.
    auto x = std::make_unique<CustUpdateC1>();
    x->subParaClear();
    x->setCliantNo(500);
    x->setExMode(mode);
    x->setFldCount(1);
    x->subParaRedim();
    x->setFldIndex(1);
    x->setPropFields(QStringLiteral("CUBS_REMARKS"));
    x->setPropValue(value);
    // Set again after the sizing, so the count can differ from the single pair that exists: 1 is
    // the regular case, 2 counts a pair that was never sized, and 0 makes an update without
    // columns.
    x->setFldCount(count);
    return x;
}

// Opens a test with its database. It reads the data column "engine", so each test using it needs a
// _data function that supplies that column. QSKIP returns from the test, which is why this is a
// macro and not a function. It expands to several statements and declares two variables, for
// ENV(env) envDb and env, so it belongs at the top level of a test body.
#define ENV(env)                                                          \
    QFETCH(QString, engine);                                              \
    auto env##Db = ShopTest::TestDb::forEngine(engine);                   \
    if (!env##Db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server"); \
    Env env(std::move(env##Db))

} // namespace

// Qt Test calls each private slot as a test and, where a slot of the same name ending in _data
// exists, once for each row that slot adds. Most tests here take their rows from the database
// engines, so the same expectations must hold on each of them. The tests share no rows of their
// own: each one builds its Env and its customers anew.
class tst_Deletion : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, and cleanup after it, so the fixed time does not leak into the
    // next one.
    void init() { Common::Clock::Set(kNow); }
    void cleanup() { Common::Clock::Reset(); }

    void deleteOneCustomer_data() { ShopTest::addEngineRows(); }
    void deleteOneCustomer();
    void onlyTheOwnShopAndDirectionRowIsRewritten_data() { ShopTest::addEngineRows(); }
    void onlyTheOwnShopAndDirectionRowIsRewritten();
    void deleteByNewestVisitComparesDates_data() { ShopTest::addEngineRows(); }
    void deleteByNewestVisitComparesDates();
    void deletionIsAllOrNothing_data() { ShopTest::addEngineRows(); }
    void deletionIsAllOrNothing();
    void deletionAfterAFailedStatementStopsWithItsBoxes_data() { ShopTest::addEngineRows(); }
    void deletionAfterAFailedStatementStopsWithItsBoxes();
    void keyThatIsNoWholeNumberFindsNoCustomer_data() { ShopTest::addEngineRows(); }
    void keyThatIsNoWholeNumberFindsNoCustomer();

    // These texts are built without a database, so this test needs no engine rows.
    void genericStatementTexts();
    void genericRefusesWhatIsNoLiteral_data();
    void genericRefusesWhatIsNoLiteral();
    void genericExecutorWritesAndLetsGo_data() { ShopTest::addEngineRows(); }
    void genericExecutorWritesAndLetsGo();
    void genericExecutorFailureSources_data() { ShopTest::addEngineRows(); }
    void genericExecutorFailureSources();
    void genericExecutorKeepsOneMessagesObject_data() { ShopTest::addEngineRows(); }
    void genericExecutorKeepsOneMessagesObject();
    // Has a body of its own because it combines each engine with the step that fails and the
    // reason why no messages object can be made.
    void genericExecutorMessagesThatCannotBeMade_data();
    void genericExecutorMessagesThatCannotBeMade();
    void quoteHelpers();
};

void tst_Deletion::deleteOneCustomer()
{
    ENV(env);
    // The apostrophe in the name shows that a value read from CBASE is quoted again when it is
    // written to CMENTE_T: O'Hara must appear as 'O''Hara' in the INSERT.
    env.customer(100, QStringLiteral("001"), QStringLiteral("2023/06/01"), QStringLiteral("O'Hara"));
    QStringList sent;
    CustUpdateC2 del;
    // The trace collects the statements in the order they are sent, so the comparison below pins
    // both the wording and the sequence.
    del.setTrace([&](const QString& s) { sent << s; });
    QCOMPARE(del.DBStatus(), 0L);
    QCOMPARE(del.DeleteCBase(100, 1, 1), emRetDelete);
    // Four steps: read the live customer, look for an exchange row of its shop, direction and key,
    // insert that row because none was found, and mark the customer deleted. The texts are
    // compared character by character, so the leading space and the spelling VAlUES count as well.
    // The last two arguments of the call, 1 and 1, appear as the closing 1,1 of the INSERT.
    QCOMPARE(sent, (QStringList{
        "SELECT CUBS_DATA_FLG, CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_NEWBST_COMING, CUBS_UPD_DATE "
        "FROM CBASE WHERE CUBS_DATA_FLG <> 2 AND CUBS_UNIQUE_KEY = 100",
        " SELECT MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_UPDATE, MTRN_TRANSE_FLG, MTRN_UPD_FLG "
        "FROM CMENTE_T WHERE MTRN_UNIQUE_KEY = 100 AND MTRN_STORE_NO = '001' AND MTRN_HT_KBN = 2",
        "INSERT INTO CMENTE_T (MTRN_STORE_NO, MTRN_KANA_MEI, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, "
        "MTRN_NEWBST_COMING, MTRN_UPDATE, MTRN_TRANSE_FLG,MTRN_UPD_FLG ) VAlUES ('001', 'O''Hara',2,100,2 ,"
        "'2023/06/01', '2024/01/02',1,1)",
        "UPDATE CBASE SET CUBS_DATA_FLG = 2, CUBS_UPD_DATE = '2024/01/02 03:04:05' WHERE CUBS_UNIQUE_KEY = 100 "
        "AND CUBS_DATA_FLG <> 2"}));
    // The row is still there to be read: a logical deletion only sets the flag to 2 and renews the
    // update date.
    QCOMPARE(env.scalar("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 100"), QStringLiteral("2"));
    QCOMPARE(env.scalar("Select CUBS_UPD_DATE From CBASE Where CUBS_UNIQUE_KEY = 100"),
             QStringLiteral("2024/01/02 03:04:05"));
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 100 And MTRN_KBN = 2 And MTRN_HT_KBN = 2 "
                                       "And MTRN_KANA_MEI = 'O''Hara'"), 1L);
    QCOMPARE(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 100"), 2L);   // histories stay

    // Already deleted, or no such key: nothing happens.
    QCOMPARE(del.DeleteCBase(100), emRetNoData);
    QCOMPARE(del.DeleteCBase(12345), emRetNoData);
    // Still the one row from the first deletion. A call that finds no live customer must not write
    // an exchange row, and it shows no box either, since finding nothing is an ordinary answer.
    QCOMPARE(env.db->count("CMENTE_T"), 1L);
    QCOMPARE(env.msgs.Count(), 0);
}

void tst_Deletion::onlyTheOwnShopAndDirectionRowIsRewritten()
{
    ENV(env);
    env.customer(110, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    // Rows of the same key for another shop and for the other direction.
    env.cn().Execute("Insert Into CMENTE_T(MTRN_STORE_NO,MTRN_HT_KBN,MTRN_UNIQUE_KEY,MTRN_KBN,MTRN_TRANSE_FLG) "
                     "Values ('002',2,110,1,1)");
    env.cn().Execute("Insert Into CMENTE_T(MTRN_STORE_NO,MTRN_HT_KBN,MTRN_UNIQUE_KEY,MTRN_KBN,MTRN_TRANSE_FLG) "
                     "Values ('001',1,110,1,1)");
    // This row matches the customer in shop, direction and key, so it is the one the deletion has
    // to reuse. The two before it differ from it in exactly one part of that key.
    env.cn().Execute("Insert Into CMENTE_T(MTRN_STORE_NO,MTRN_HT_KBN,MTRN_UNIQUE_KEY,MTRN_KBN,MTRN_TRANSE_FLG) "
                     "Values ('001',2,110,1,1)");
    CustUpdateC2 del;
    QCOMPARE(del.DeleteCBase(110), emRetDelete);
    // Three rows before and three after: the matching row was updated and none was added. Its
    // MTRN_KBN went from 1 to 2 and its MTRN_TRANSE_FLG from 1 to 0, while the other two keep 1
    // and 1.
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 110"), 3L);
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 110 And MTRN_KBN = 2"), 1L);
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_STORE_NO = '001' And MTRN_HT_KBN = 2 And MTRN_KBN = 2 "
                                       "And MTRN_TRANSE_FLG = 0"), 1L);
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_STORE_NO = '002' And MTRN_KBN = 1 And MTRN_TRANSE_FLG = 1"), 1L);
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_HT_KBN = 1 And MTRN_KBN = 1 And MTRN_TRANSE_FLG = 1"), 1L);

    // At head office the direction is 1.
    env.customer(111, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    // The settings change before the second object is made. The same call then writes its exchange
    // row with direction 1, where the first object used 2. DBPARMS names the same database, so the
    // result can be read through env.
    env.settings->set(QStringLiteral("area"), QStringLiteral("2"));
    env.settings->set(QStringLiteral("DBPARMS"), env.db->connectionString());
    CustUpdateC2 office;
    QCOMPARE(office.DeleteCBase(111), emRetDelete);
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 111 And MTRN_HT_KBN = 1"), 1L);
}

void tst_Deletion::deleteByNewestVisitComparesDates()
{
    ENV(env);
    // As text, '2015/12/31' sorts before '20150401'; as dates it is after.
    env.customer(201, QStringLiteral("001"), QStringLiteral("2015/12/31"));
    // One day before the limit used below, so this is the customer of shop 001 that must go.
    env.customer(202, QStringLiteral("001"), QStringLiteral("2015/03/31"));
    env.customer(203, QStringLiteral("002"), QStringLiteral("2014/01/01"));
    // Exactly on the limit. It must survive, because only visits before the given date are
    // selected.
    env.customer(204, QStringLiteral("001"), QStringLiteral("2015/04/01"));
    env.customer(205, QStringLiteral("001"), QString());   // never visited: never selected
    CustUpdateC2 del;
    // The limit is a number read as year, month and day: 20150401 is 2015/04/01. In shop 001 that
    // leaves only 202: 201 came later, 204 on the day itself, and 205 has no visit.
    QCOMPARE(del.DeleteCBaseYMD(20150401, QVariant(QStringLiteral("001"))), 1L);
    QCOMPARE(env.db->count("CBASE", "CUBS_DATA_FLG = 2"), 1L);
    QCOMPARE(env.scalar("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 202"), QStringLiteral("2"));

    QCOMPARE(del.DeleteCBaseYMD(20150401), 1L);   // every shop: 203 goes too
    QCOMPARE(env.scalar("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 203"), QStringLiteral("2"));
    QCOMPARE(env.scalar("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 201"), QStringLiteral("0"));
    QCOMPARE(env.scalar("Select CUBS_DATA_FLG From CBASE Where CUBS_UNIQUE_KEY = 204"), QStringLiteral("0"));
    // One exchange row for each of the two deleted customers, 202 and 203. Called without further
    // arguments, the deletion writes 0 into both flags.
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_KBN = 2 And MTRN_TRANSE_FLG = 0 And MTRN_UPD_FLG = 0"), 2L);

    // A Null shop code selects the shops stored as the empty text: none here.
    QCOMPARE(del.DeleteCBaseYMD(20160101, QVariant()), 0L);
    // A date that does not exist selects nothing and fails.
    QCOMPARE(del.DeleteCBaseYMD(20151340), -1L);
    // Neither of the last two calls deleted anything: 0 means that no customer matched, -1 that
    // the call failed, here because 20151340 would be day 40 of month 13.
    QCOMPARE(env.db->count("CBASE", "CUBS_DATA_FLG = 2"), 2L);
}

void tst_Deletion::deletionIsAllOrNothing()
{
    ENV(env);
    env.customer(301, QStringLiteral("001"), QStringLiteral("2010/01/01"));
    env.customer(302, QStringLiteral("001"), QStringLiteral("2010/01/02"));
    // Customer 301 stays complete and 302 loses its name. Both visits lie before the limit, so
    // both are selected, and the failure of one decides the fate of both.
    env.cn().Execute("Update CBASE Set CUBS_KANA_MEI = Null Where CUBS_UNIQUE_KEY = 302");
    CustUpdateC2 del;
    QCOMPARE(del.DeleteCBaseYMD(20150401), -1L);
    // Customer 301 could have been deleted on its own. It stays live and has no exchange row,
    // which shows that the run leaves no partial result behind.
    QCOMPARE(env.db->count("CBASE", "CUBS_DATA_FLG = 2"), 0L);
    QCOMPARE(env.db->count("CMENTE_T"), 0L);
}

// A statement of the deletion that could not be built (the exchange row's
// direction is no number) is reported with 11015 by its builder; the
// deletion then stops with its own 11015 in the runtime's words and deletes
// nothing.
void tst_Deletion::deletionAfterAFailedStatementStopsWithItsBoxes()
{
    ENV(env);
    env.customer(301, QStringLiteral("001"), QStringLiteral("2010/01/01"));
    CustUpdateC3 w;
    w.setDBCon(&env.cn());
    MenteData m;
    m.StoreCd = QStringLiteral("001");
    // The only wrong value. The direction goes into the statement as a number, so a text that is
    // none stops the statement from being built.
    m.HtKbn = QStringLiteral("x");
    m.UniqueKey = QStringLiteral("301");
    m.KBN = QStringLiteral("2");
    env.cn().BeginTrans();
    QCOMPARE(w.SetMENTEData(m), -1L);
    // The earlier failure is remembered by the writer: this call fails although its own key is a
    // good one, so a caller that ignored the first -1 still cannot delete half.
    QCOMPARE(w.DelExecute(Common::CustomerKey(301)), -1L);
    // The test began the transaction, so the test also has to end it.
    env.cn().RollbackTrans();
    // Two boxes in order, the builder's first and the deletion's second. They share the code, so
    // only the source tells them apart.
    QCOMPARE(env.msgs.Codes(), (QStringList{QStringLiteral("11015"), QStringLiteral("11015")}));
    QCOMPARE(env.msgs.Shown().at(0).source, QStringLiteral("CustUpdateC3.SetMENTEData"));
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdateC3.DelExecute"));
    QVERIFY2(env.msgs.Last().text.contains(QStringLiteral("プロシージャの呼び出し、または引数が不正です。")),
             qPrintable(env.msgs.Last().text));
    QVERIFY2(!env.msgs.Last().text.contains(QStringLiteral("incomplete")), qPrintable(env.msgs.Last().text));
    QCOMPARE(env.db->count("CBASE", "CUBS_DATA_FLG = 2"), 0L);
}

void tst_Deletion::keyThatIsNoWholeNumberFindsNoCustomer()
{
    ENV(env);
    env.customer(401, QStringLiteral("001"), QStringLiteral("2010/01/01"));
    QStringList sent;
    CustUpdateC2 del;
    del.setTrace([&](const QString& s) { sent << s; });
    // Customer 401 exists so that cutting 401.5 down to 401 would be noticed. The value 1.0e16 is
    // whole, but lies above 2^53, where a double can no longer hold every whole number. NaN and
    // infinity have no whole value at all.
    for (const double key : {401.5, -401.5, 1.0e16, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()})
        QCOMPARE(del.DeleteCBase(key), emRetNoData);
    // The keys are turned away before any statement is sent, so not even the lookup in CBASE runs.
    QCOMPARE(sent, QStringList());
    QCOMPARE(env.msgs.Count(), 0);
    QCOMPARE(env.db->count("CBASE", "CUBS_DATA_FLG = 2"), 0L);
    // The same customer with a whole key is deleted, which proves that the refusals above were due
    // to the keys and not to a missing row.
    QCOMPARE(del.DeleteCBase(401.0), emRetDelete);
}

void tst_Deletion::genericStatementTexts()
{
    using CustUpdateH1::funcCreateSql;
    // In an insert the key column comes first and the given pairs follow in their order. Values
    // arrive as finished SQL literals, so text brings its own quotes.
    QCOMPARE(funcCreateSql(123, 1, {"CUBS_KANA_MEI", "CUBS_SEX"}, {"'ｱｲｳ'", "1"}),
             QStringLiteral("INSERT INTO CBASE (CUBS_UNIQUE_KEY,CUBS_KANA_MEI,CUBS_SEX) VALUES (123,'ｱｲｳ',1)"));
    QCOMPARE(funcCreateSql(123, 2, {"CUBS_REMARKS"}, {"'it''s'"}),
             QStringLiteral("UPDATE CBASE SET CUBS_REMARKS = 'it''s' WHERE CUBS_UNIQUE_KEY = 123"));
    // Literals are checked and written in a settled form: the column name comes out in capitals,
    // Null stays without quotes, and -1.50 becomes -1.5.
    QCOMPARE(funcCreateSql(123, 2, {"cubs_sex", "CUBS_REMARKS", "CUBS_YOBI1"}, {"2", "Null", "-1.50"}),
             QStringLiteral("UPDATE CBASE SET CUBS_SEX = 2,CUBS_REMARKS = Null,CUBS_YOBI1 = -1.5 WHERE CUBS_UNIQUE_KEY = 123"));
    QCOMPARE(funcCreateSql(123, 3, {}, {}), QStringLiteral("DELETE FROM CBASE WHERE CUBS_UNIQUE_KEY = 123"));
    // No statement: an unknown mode, and an update without a column.
    QCOMPARE(funcCreateSql(123, 4, {"CUBS_SEX"}, {"1"}), QString());
    QCOMPARE(funcCreateSql(123, 0, {}, {}), QString());
    // These cases return an empty text and do not throw. The executor therefore notices them only
    // when it tries to run the statement.
    QCOMPARE(funcCreateSql(123, 2, {}, {}), QString());
}

void tst_Deletion::genericRefusesWhatIsNoLiteral_data()
{
    // Each row is wrong in one place and valid in the rest, so a refusal can only come from the
    // part its name tells.
    QTest::addColumn<double>("key");
    QTest::addColumn<long>("mode");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("unquoted text") << 1.0 << 2L << "CUBS_KANA_MEI" << "ｱｲｳ";
    QTest::newRow("quote breaking out") << 1.0 << 2L << "CUBS_KANA_MEI" << "'x' Where 1=1 --'";
    QTest::newRow("second statement") << 1.0 << 1L << "CUBS_SEX" << "1); Delete From CBASE; --";
    QTest::newRow("column not in CBASE") << 1.0 << 2L << "CUBS_SEX = 1, CUBS_DATA_FLG" << "2";
    QTest::newRow("column of another table") << 1.0 << 2L << "GLS_REMARKS" << "'x'";
    // Mode 3 is a delete, which needs no pair, so the key alone has to cause the refusal.
    QTest::newRow("fractional key") << 1.5 << 3L << "CUBS_SEX" << "1";
}

void tst_Deletion::genericRefusesWhatIsNoLiteral()
{
    QFETCH(double, key);
    QFETCH(long, mode);
    QFETCH(QString, column);
    QFETCH(QString, value);
    // Called directly, the builder throws. Through funcExeSqlCbase the same refusal becomes a box
    // and the answer false, as the executor tests below show.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, CustUpdateH1::funcCreateSql(key, mode, {column}, {value}));
}

void tst_Deletion::genericExecutorWritesAndLetsGo()
{
    ENV(env);
    env.customer(500, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    CustUpdateC1 x;
    x.subParaClear();
    x.setCliantNo(500);
    x.setExMode(2);
    // Room for two pairs. The count must be set before subParaRedim, and the pairs are numbered
    // from 1.
    x.setFldCount(2);
    x.subParaRedim();
    x.setFldIndex(1);
    x.setPropFields(QStringLiteral("CUBS_REMARKS"));
    // The value is an SQL literal: the doubled quotes stand for single ones, so the column ends up
    // holding O'Hara's.
    x.setPropValue(QStringLiteral("'O''Hara''s'"));
    x.setFldIndex(2);
    x.setPropFields(QStringLiteral("CUBS_SEX"));
    x.setPropValue(QStringLiteral("2"));
    // Choosing a pair beyond the two sized is accepted. The error comes only when something is
    // stored there.
    x.setFldIndex(3);
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, x.setPropFields(QStringLiteral("CUBS_DM_FLG")));
    x.setObjConnect(&env.cn());
    QVERIFY(x.funcExeSqlCbase());
    QCOMPARE(env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500"), QStringLiteral("O'Hara's"));
    QCOMPARE(env.scalar("Select CUBS_SEX From CBASE Where CUBS_UNIQUE_KEY = 500"), QStringLiteral("2"));

    // The connection was let go: a second call without handing it over fails.
    QVERIFY(!x.funcExeSqlCbase());
    // The source names the step that runs the statement: the text could still be built from the
    // pairs, and only the connection was missing.
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdate.funcExeSqlCbaseProc"));

    // After a statement that ran, the caller's connection stayed open.
    QCOMPARE(env.cn().State(), static_cast<int>(Ado::adStateOpen));

    // A refused value: reported, nothing sent, and the connection closed.
    x.setFldIndex(1);
    x.setPropValue(QStringLiteral("'x'; Delete From CBASE"));
    x.setObjConnect(&env.cn());
    QVERIFY(!x.funcExeSqlCbase());
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdate.funcCreateSql"));
    QCOMPARE(env.msgs.Last().code, QStringLiteral("11015"));
    QCOMPARE(env.cn().State(), static_cast<int>(Ado::adStateClosed));
    // Reopened by the test, because the failure closed the caller's own connection and the checks
    // below read through it.
    env.cn().Open(env.db->connectionString());
    // The customer is still there, so the Delete hidden in the value never reached the database.
    QCOMPARE(env.db->count("CBASE"), 1L);

    // A statement the database refuses (the key exists): reported, connection closed.
    CustUpdateC1 insert;
    insert.subParaClear();
    insert.setCliantNo(500);
    insert.setExMode(1);
    insert.setFldCount(1);
    insert.subParaRedim();
    insert.setFldIndex(1);
    insert.setPropFields(QStringLiteral("CUBS_STORE_NO"));
    insert.setPropValue(QStringLiteral("'001'"));
    insert.setObjConnect(&env.cn());
    QVERIFY(!insert.funcExeSqlCbase());
    // Here the text was valid and the database turned it down, so the source is the running step.
    // The refused value above was reported by the builder.
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdate.funcExeSqlCbaseProc"));
    QCOMPARE(env.cn().State(), static_cast<int>(Ado::adStateClosed));
    env.cn().Open(env.db->connectionString());
    QCOMPARE(env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500"), QStringLiteral("O'Hara's"));

    // The family count moves by the increment, either way.
    x.setCliantNo(500);
    // The increment is added to what is stored: 3 and then -1 leave 2, so the customer started at
    // 0. The connection has to be handed over before each call, because each call lets it go.
    x.setPropUDCnt(3);
    x.setObjConnect(&env.cn());
    QVERIFY(x.funcFamilyCntUD());
    x.setPropUDCnt(-1);
    x.setObjConnect(&env.cn());
    QVERIFY(x.funcFamilyCntUD());
    QCOMPARE(env.scalar("Select CUBS_FAMILY_CNT From CBASE Where CUBS_UNIQUE_KEY = 500"), QStringLiteral("2"));

    // Mode 3 removes the row physically.
    x.subParaClear();
    // subParaClear drops the earlier pairs, and a delete needs none: the key and the mode are
    // enough.
    x.setCliantNo(500);
    x.setExMode(3);
    x.setObjConnect(&env.cn());
    QVERIFY(x.funcExeSqlCbase());
    QCOMPARE(env.db->count("CBASE"), 0L);
}

// Each failing step of the generic executor reports 11015 under its own
// source, one step at a time; none of them writes the row.
void tst_Deletion::genericExecutorFailureSources()
{
    ENV(env);
    env.customer(500, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    // Both values are read before the steps run, so the end of the test can show that no failing
    // step changed them.
    const QString remarks = env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500");
    const QString family = env.scalar("Select CUBS_FAMILY_CNT From CBASE Where CUBS_UNIQUE_KEY = 500");
    // Each entry pairs the source expected in the box with a call that must answer false. The
    // calls hold env by reference and build a new executor each time, so no pairs carry over
    // between steps.
    const QList<std::pair<QString, std::function<bool()>>> steps = {
        {"CustUpdate.funcCreateSql", [&] {
             auto x = remarkOf500(1, QStringLiteral("'x'; Delete From CBASE"));
             x->setObjConnect(&env.cn());
             return x->funcExeSqlCbase();
         }},
        {"CustUpdate.funcExeSqlCbase", [&] {
             // Two pairs counted, one sized: refused before the connection is used.
             return remarkOf500(2, QStringLiteral("'changed'"))->funcExeSqlCbase();
         }},
        {"CustUpdate.funcExeSqlCbase", [&] {
             // The same for an insert: nothing is cut and run.
             auto x = remarkOf500(2, QStringLiteral("'changed'"), 1);
             // Key 501 is still free. If the insert were run with only the sized pair it could
             // succeed, and the row count at the end would show it.
             x->setCliantNo(501);
             x->setObjConnect(&env.cn());
             return x->funcExeSqlCbase();
         }},
        {"CustUpdate.funcExeSqlCbaseProc", [&] {
             // An unknown mode builds no statement: it fails where it would run.
             auto x = remarkOf500(1, QStringLiteral("'changed'"), 4);
             x->setObjConnect(&env.cn());
             return x->funcExeSqlCbase();
         }},
        {"CustUpdate.funcExeSqlCbaseProc", [&] {
             // An update without columns likewise.
             auto x = remarkOf500(0, QStringLiteral("'changed'"));
             x->setObjConnect(&env.cn());
             return x->funcExeSqlCbase();
         }},
        {"CustUpdate.funcExeSqlCbaseProc", [&] { return remarkOf500(1, QStringLiteral("'changed'"))->funcExeSqlCbase(); }},
        {"CustUpdate.funcFamilyCntUDProc", [&] {
             CustUpdateC1 x;
             x.setCliantNo(500);
             x.setPropUDCnt(1);
             return x.funcFamilyCntUD();
         }},
    };
    QStringList expected, shown;
    for (const auto& [source, step] : steps) {
        expected << source + QStringLiteral(" 11015");
        // Cleared before each step, so the count of 1 below belongs to this step alone.
        env.msgs.Clear();
        QVERIFY(!step());
        QCOMPARE(env.msgs.Count(), 1);
        shown << env.msgs.Last().source + QLatin1Char(' ') + env.msgs.Last().code;
        // Some steps close the connection and others never receive it, so its state is checked
        // before it is opened again for the next one.
        if (env.cn().State() != static_cast<int>(Ado::adStateOpen))
            env.cn().Open(env.db->connectionString());
    }
    QCOMPARE(shown, expected);
    QCOMPARE(env.db->count("CBASE"), 1L);
    QCOMPARE(env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500"), remarks);
    QCOMPARE(env.scalar("Select CUBS_FAMILY_CNT From CBASE Where CUBS_UNIQUE_KEY = 500"), family);
}

namespace {

// A statement that runs: the executors of the thread let go of their
// messages object, whatever an earlier test left them.
void letGoOfTheMessages(Ado::Connection& cn)
{
    CustUpdateC1 x;
    x.setCliantNo(500);
    // An increment of 0 runs a real statement and leaves the family count as it was.
    x.setPropUDCnt(0);
    x.setObjConnect(&cn);
    QVERIFY(x.funcFamilyCntUD());
}

} // namespace

// The executors of a thread report through one messages object, made by
// its name for the first report that finds none and let go with the
// connection after a statement, reported or run: failures of the call
// itself, which hands no connection, share it.
void tst_Deletion::genericExecutorKeepsOneMessagesObject()
{
    ENV(env);
    env.customer(500, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    // Must come before the counting starts: a messages object left over by an earlier test would
    // be used again, and the creator below would not be called for the first report.
    letGoOfTheMessages(env.cn());
    int made = 0;
    // The codes as DBERRDSP is handed them: the executor passes a number.
    struct Recording : SysCommon::SysCommonC1 {
        // The list is shared with the test because the executors let go of the recorder in
        // between. The codes of several recorders gather in one list that outlives them.
        explicit Recording(std::shared_ptr<QVariantList> codes) : m_codes(std::move(codes)) {}
        int DBERRDSP(const QVariant& code, const Ado::Errors& errors, const QVariant& buttons,
                     const QString& source) override
        {
            m_codes->append(code);
            // Passed on to the real object, so the box still reaches env.msgs and can be counted
            // there.
            return SysCommonC1::DBERRDSP(code, errors, buttons, source);
        }
        std::shared_ptr<QVariantList> m_codes;
    };
    const auto codes = std::make_shared<QVariantList>();
    // While this registration lives, asking for the name makes a recorder and raises the count, so
    // made tells how often the executors had to ask.
    Outside::ScopedRegistration<SysCommon::SysCommonC1> counted(QStringLiteral("SysCommon.SysCommonC1"), [&] {
        ++made;
        return std::make_shared<Recording>(codes);
    });
    const QString refused = QStringLiteral("'x'; Delete From CBASE");
    QVERIFY(!remarkOf500(2, QStringLiteral("'a'"))->funcExeSqlCbase());
    QVERIFY(!remarkOf500(2, QStringLiteral("'a'"))->funcExeSqlCbase());
    // Two failures of the call itself, neither with a connection, share the object made for the
    // first.
    QCOMPARE(made, 1);
    // A statement refused: reported through the same, which then goes with
    // the connection.
    auto x = remarkOf500(1, refused);
    x->setObjConnect(&env.cn());
    QVERIFY(!x->funcExeSqlCbase());
    QCOMPARE(made, 1);
    env.cn().Open(env.db->connectionString());
    QVERIFY(!remarkOf500(2, QStringLiteral("'a'"))->funcExeSqlCbase());
    // The refused statement took the object with it, so the next report needs a second one.
    QCOMPARE(made, 2);
    // A statement that ran lets it go as well.
    auto ran = remarkOf500(1, QStringLiteral("'ran'"));
    ran->setObjConnect(&env.cn());
    QVERIFY(ran->funcExeSqlCbase());
    QVERIFY(!remarkOf500(2, QStringLiteral("'a'"))->funcExeSqlCbase());
    QCOMPARE(made, 3);
    // Five boxes from three objects: the two calls at the start, the refused statement, and one
    // failing call after each time the object was let go. The statement that ran reports nothing.
    QCOMPARE(env.msgs.Codes(), QStringList(5, QStringLiteral("11015")));
    QCOMPARE(codes->size(), 5);
    for (const QVariant& code : std::as_const(*codes)) {
        // The type is checked as well as the value, since a text "11015" would also convert to
        // this number.
        QCOMPARE(code.typeId(), int(QMetaType::Int));
        QCOMPARE(code.toInt(), 11015);
    }
    QCOMPARE(env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500"), QStringLiteral("ran"));
}

void tst_Deletion::genericExecutorMessagesThatCannotBeMade_data()
{
    // ENV reads this column, so it is filled here by hand for each engine.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":statement"))) << e << "statement" << cannot;
        QTest::newRow(qPrintable(e + QStringLiteral(":statement, made nothing"))) << e << "statement" << QString();
        QTest::newRow(qPrintable(e + QStringLiteral(":call"))) << e << "call" << cannot;
    }
}

// Messages that cannot be made for a failure's report raise out of the
// report to the caller, named on the first line, in place of the box and
// the answer; nothing is written. With the messages back the same failure
// is reported (11015) and answers False.
void tst_Deletion::genericExecutorMessagesThatCannotBeMade()
{
    QFETCH(QString, step);
    QFETCH(QString, cause);
    ENV(env);
    env.customer(500, QStringLiteral("001"), QStringLiteral("2023/06/01"));
    const QString remarks = env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500");
    const QString progId = QStringLiteral("SysCommon.SysCommonC1");
    // Builds a new executor that must fail: for "call" two pairs are counted and one is sized,
    // otherwise the value is no literal. Both get the connection, so they differ only in the step
    // that fails.
    auto failing = [&] {
        auto x = step == u"call" ? remarkOf500(2, QStringLiteral("'a'")) : remarkOf500(1, QStringLiteral("'x'; Delete From CBASE"));
        x->setObjConnect(&env.cn());
        return x;
    };
    // Without this, a messages object kept from an earlier failure would serve the report, and
    // nothing would have to be made.
    letGoOfTheMessages(env.cn());
    {
        // Holds the name in its unmakeable state until the block ends. After that the normal
        // creator is back for the second half of the test.
        std::shared_ptr<void> unmade = ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause);
        auto x = failing();
        const auto raised = ShopTest::Raised([&] { x->funcExeSqlCbase(); });
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        QCOMPARE(env.msgs.Count(), 0);
    }
    // Whether the raised failure left the connection open depends on the step, so the state is
    // asked first.
    if (env.cn().State() != static_cast<int>(Ado::adStateOpen))
        env.cn().Open(env.db->connectionString());
    QVERIFY(!failing()->funcExeSqlCbase());
    QCOMPARE(env.msgs.Codes(), QStringList{"11015"});
    QCOMPARE(env.msgs.Last().source,
             step == u"call" ? QStringLiteral("CustUpdate.funcExeSqlCbase") : QStringLiteral("CustUpdate.funcCreateSql"));
    if (env.cn().State() != static_cast<int>(Ado::adStateOpen))
        env.cn().Open(env.db->connectionString());
    QCOMPARE(env.scalar("Select CUBS_REMARKS From CBASE Where CUBS_UNIQUE_KEY = 500"), remarks);
}

void tst_Deletion::quoteHelpers()
{
    // Only the inner quotes are doubled and no outer ones are added: a caller has to put its own
    // around the result.
    QCOMPARE(CustUpdateH1::funcSqlQuote(QStringLiteral("it's")), QStringLiteral("it''s"));
    QCOMPARE(CustUpdateH1::funcSqlQuote(QStringLiteral("abc")), QStringLiteral("abc"));
    QCOMPARE(CustUpdateH1::funcSqlQuote(QString()), QString());
    // Null becomes the empty text, and other values their plain text form, such as 5 to "5".
    QCOMPARE(CustUpdateH1::funcNullToStr(QVariant()), QString());
    QCOMPARE(CustUpdateH1::funcNullToStr(QVariant(5)), QStringLiteral("5"));
}

// Runs the tests with a core application, so no display is needed. The moc output is included
// below because the test class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(tst_Deletion)
#include "tst_deletion.moc"
