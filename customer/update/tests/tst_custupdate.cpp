// The save statement queue: the statement texts of every builder (with a
// fixed clock), what Execute and DelExecute do to the database, and the
// refusals that keep a bad value from reaching a statement.
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustUpdateC3.h"
#include "Factory.h"
#include "SampleCustomer.h"
#include "SqlValue.h"
#include "ScriptedMessageService.h"
#include "ShopSchema.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "UnreadableParameters.h"
#include "Unmakeable.h"

#include "../Columns.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <optional>

using namespace CustUpdateLib;

namespace {

// init hands this moment to Common::Clock before each run of a test, so the update stamps inside
// the statement texts can be foretold to the second.
const QDateTime kNow(QDate(2024, 1, 2), QTime(3, 4, 5));
// kNow as the builders write it into a statement, quotes included: slashes in the date and two
// digits for month, day and hour. A change to kNow needs the same change here.
const QString kStamp = QStringLiteral("'2024/01/02 03:04:05'");

// Gives n times Null joined by commas, with no comma at either end: nulls(3) is "Null,Null,Null".
// The expected texts below put in the commas on both sides themselves, so a wrong n shifts the
// values after it against their columns.
QString nulls(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("Null");
    return l.join(QLatin1Char(','));
}

// Long statement texts: on a mismatch, show where they part.
#define COMPARE_TEXT(actual, expected)                                                             \
    do {                                                                                           \
        const QString a_ = (actual), e_ = (expected);                                              \
        if (a_ != e_) {                                                                            \
            qsizetype i_ = 0;                                                                      \
            while (i_ < a_.size() && i_ < e_.size() && a_.at(i_) == e_.at(i_))                     \
                ++i_;                                                                              \
            QFAIL(qPrintable(QStringLiteral("texts part at %1:\n actual:   ...%2\n expected: ...%3") \
                                 .arg(i_).arg(a_.mid(qMax<qsizetype>(0, i_ - 40), 120),            \
                                              e_.mid(qMax<qsizetype>(0, i_ - 40), 120))));          \
        }                                                                                          \
    } while (0)

// Every row of the customer tables, as text, to compare a database before
// and after.
QStringList snapshot(Ado::Connection& cn)
{
    // Each row becomes one line, the table name first and then its fields, parted by '|'. Tests
    // take one list before and one after and compare them whole, so a change in a column nobody
    // thought of shows up too.
    QStringList out;
    for (const char* t : {"CBASE", "CGLASBS", "CGLASDTL", "CCNTBS", "CCNTDTL", "CHOCHOBS", "CHOCHODTL", "CSALE",
                          "CSYOKN", "CMENTE_T"}) {
        // "Select *" also brings columns the writer does not fill, such as MTRN_TOK_STORE_NO of
        // the exchange queue.
        Ado::Recordset rs = cn.Query(QStringLiteral("Select * From ") + QLatin1String(t));
        while (!rs.Eof()) {
            // The table name leads the line so that equal values in two tables stay apart once the
            // lines are sorted together.
            QStringList row{QLatin1String(t)};
            // A Null gets its own marker; as plain text it could not be told from an empty string,
            // and a change from one to the other would go unseen.
            for (int i = 0; i < rs.FieldCount(); ++i)
                row << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).Text());
            out << row.join(QLatin1Char('|'));
            rs.MoveNext();
        }
    }
    // The queries have no Order By, so the engine may return rows in another order after an
    // update. Sorting makes two lists equal when the rows are equal; duplicate rows stay in and
    // still count.
    out.sort();
    return out;
}

// A database, settings that point the writer's own connection at it, and a
// message service that records what was shown.
struct Env {
    // db has to stay declared before settings: members are made in the order of declaration, and
    // the settings are built from db's connection string. On the way out the settings go first and
    // the database after them.
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;
    Platform::ScriptedMessageService msgs;

    // Takes over the database. The initializer of settings reads the member db and not the
    // parameter d, which is empty once it has been moved from.
    explicit Env(std::unique_ptr<ShopTest::TestDb> d)
        : db(std::move(d)),
          settings(std::make_unique<ShopTest::TestSettings>(db->connectionString()))
    {
    }
    // The connection the tests hand to setDBCon and also use for their own reads and changes, so a
    // check sees what Execute did even before the commit.
    Ado::Connection& cn() { return db->connection(); }

    // Runs a whole save the way a caller does: queue the customer, give the writer a connection,
    // and execute inside a transaction that is then committed. The queue in w is still full
    // afterwards, so a test that calls single builders next calls Initialize first.
    void save(CustUpdateC3& w, const SampleCustomer::Customer& c)
    {
        // Unless QtTest is set to throw, a failed comparison here leaves save alone: the failure
        // is recorded, nothing is written, and the calling test goes on.
        QCOMPARE(SampleCustomer::Queue(w, c), 0L);
        w.setDBCon(&cn());
        cn().BeginTrans();
        w.Execute(c.base.UniqueKey());
        cn().CommitTrans();
    }
};

// Opens the database named by the data row's "engine" column, so a test using it needs a _data
// function that supplies that column. The lines are not wrapped in a block, since env has to stay
// visible to the rest of the test and QSKIP has to return from the test itself. It also leaves a
// local variable named engine behind.
#define ENV(env)                                                       \
    QFETCH(QString, engine);                                           \
    auto env##Db = ShopTest::TestDb::forEngine(engine);                \
    if (!env##Db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server"); \
    Env env(std::move(env##Db))

} // namespace

// QtTest runs each private slot as a test, once for each row its _data partner adds. Partners that
// only call addEngineRows repeat the test per engine; the others cross the engines with cases of
// their own. settingsMissing has no partner, as it works without a database.
class tst_CustUpdate : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each data row and not just once per test, so each run starts from
    // the same fixed time.
    void init() { Common::Clock::Set(kNow); }
    // Runs after a failed or skipped test as well, so the fixed time does not leak into later
    // code.
    void cleanup() { Common::Clock::Reset(); }

    void tablesHoldTheWrittenColumnsInOrder_data() { ShopTest::addEngineRows(); }
    void tablesHoldTheWrittenColumnsInOrder();
    void baseRowInsertText_data() { ShopTest::addEngineRows(); }
    void baseRowInsertText();
    void baseRowUpdateWhenTheRowExists_data() { ShopTest::addEngineRows(); }
    void baseRowUpdateWhenTheRowExists();
    void birthMonthAndDayWrittenAsFourDigits_data();
    void birthMonthAndDayWrittenAsFourDigits();
    void historyStatementTexts_data() { ShopTest::addEngineRows(); }
    void historyStatementTexts();
    void saleAndCommentTexts_data() { ShopTest::addEngineRows(); }
    void saleAndCommentTexts();
    void executeDeletesChildRowsThenRunsTheQueue_data() { ShopTest::addEngineRows(); }
    void executeDeletesChildRowsThenRunsTheQueue();
    void executeTwiceRunsEverythingTwice_data() { ShopTest::addEngineRows(); }
    void executeTwiceRunsEverythingTwice();
    void failingStatementLeavesThoseBeforeItDone_data() { ShopTest::addEngineRows(); }
    void failingStatementLeavesThoseBeforeItDone();
    void executeInsideARolledBackTransactionLeavesNoTrace_data() { ShopTest::addEngineRows(); }
    void executeInsideARolledBackTransactionLeavesNoTrace();
    void newRegistrationWithAnExistingKeyFailsOnExecute_data() { ShopTest::addEngineRows(); }
    void newRegistrationWithAnExistingKeyFailsOnExecute();
    void badKeyIsRefusedBeforeAnythingIsSent_data() { ShopTest::addEngineRows(); }
    void badKeyIsRefusedBeforeAnythingIsSent();
    void failedBuilderStopsTheSave_data() { ShopTest::addEngineRows(); }
    void failedBuilderStopsTheSave();
    void exchangeQueueRowInsertedThenUpdated_data() { ShopTest::addEngineRows(); }
    void exchangeQueueRowInsertedThenUpdated();
    void exchangeQueueRowLeftOutForTheExcludedShop_data();
    void exchangeQueueRowLeftOutForTheExcludedShop();
    void unreadableParametersFailTheExchangeQueueRow_data();
    void unreadableParametersFailTheExchangeQueueRow();
    void familyMaintenance_data() { ShopTest::addEngineRows(); }
    void familyMaintenance();
    void delExecuteMarksTheBaseRowOnly_data() { ShopTest::addEngineRows(); }
    void delExecuteMarksTheBaseRowOnly();
    void settingsMissing();
    void aComponentThatCannotBeMadeIsNamed_data();
    void aComponentThatCannotBeMadeIsNamed();
};

// Compares the column lists of Columns with the tables as the schema helper creates them. The
// insert texts name their columns, but other tests here find values by position, so order counts
// as much as presence.
void tst_CustUpdate::tablesHoldTheWrittenColumnsInOrder()
{
    ENV(env);
    // The list keeps pointers to the column lists instead of copies, which works because those
    // functions return references.
    const QList<std::pair<QString, const QStringList*>> tables{
        {"CBASE", &Columns::CBASE()},       {"CGLASBS", &Columns::CGLASBS()},
        {"CGLASDTL", &Columns::CGLASDTL()}, {"CCNTBS", &Columns::CCNTBS()},
        {"CCNTDTL", &Columns::CCNTDTL()},   {"CHOCHOBS", &Columns::CHOCHOBS()},
        {"CHOCHODTL", &Columns::CHOCHODTL()}, {"CSALE", &Columns::CSALE()},
        {"CSYOKN", &Columns::CSYOKN()}};
    // The counts are pinned apart from the comparison below: a column dropped from both the list
    // and the table would still match there, but changes the number here. The 148 of CBASE is used
    // again when the update text is checked.
    QCOMPARE(Columns::CBASE().size(), 148);
    QCOMPARE(Columns::CGLASBS().size(), 48);
    QCOMPARE(Columns::CGLASDTL().size(), 32);
    QCOMPARE(Columns::CCNTBS().size(), 42);
    QCOMPARE(Columns::CCNTDTL().size(), 25);
    QCOMPARE(Columns::CHOCHOBS().size(), 32);
    QCOMPARE(Columns::CHOCHODTL().size(), 62);
    QCOMPARE(Columns::CSALE().size(), 27);
    QCOMPARE(Columns::CSYOKN().size(), 5);
    for (const auto& [table, columns] : tables) {
        QStringList actual = ShopSchema::TableColumns(env.cn(), table);
        // Engines differ in the case they report; PostgreSQL, for one, folds unquoted names to
        // lower case. Both sides are therefore compared in capitals.
        for (QString& c : actual)
            c = c.toUpper();
        // Looks only at as many leading columns as the list holds. Further columns at the end of a
        // table pass, while a missing, renamed or moved one fails.
        QCOMPARE(actual.mid(0, columns->size()), *columns);
    }
    // The exchange queue has one more column, written only by the receiving side.
    QStringList mente = ShopSchema::TableColumns(env.cn(), QStringLiteral("CMENTE_T"));
    for (QString& c : mente)
        c = c.toUpper();
    // removeOne is true only if the name was found, so this line proves the extra column exists
    // and also takes it out. What is left must then equal the list exactly, which is stricter than
    // the comparison of leading columns above.
    QVERIFY(mente.removeOne(QStringLiteral("MTRN_TOK_STORE_NO")));
    QCOMPARE(mente, Columns::CMENTE_T());
}

namespace {

// A base row whose values each try a conversion of SetBaseData; goldenBaseValues holds what they
// turn into. The insert, update and birthday tests all start from it, so a value changed here has
// to be changed there too.
BaseRow goldenBase()
{
    BaseRow b;
    b.Set("CUBS_STORE_NO", "001");
    b.Set("CUBS_UNIQUE_KEY", Common::CustomerKey(500));
    // Blanks around the number are cut: this is written as '0012', leading zeros kept because the
    // column is text.
    b.Set("CUBS_INQ_NO", " 0012 ");
    b.Set("CUBS_CUSTOMER_NO", "000000000042");
    b.Set("CUBS_KANA_MEI", "ﾔﾏﾀﾞ");
    b.Set("CUBS_CUSTOM_MEI", "O'Hara");
    b.Set("CUBS_FAMILY_KEY", Common::CustomerKey(999));   // ignored: not a member
    // A single blank stays a blank here: the statement holds ' ', neither Null nor an empty text,
    // unlike the trimmed enquiry number above.
    b.Set("CUBS_KARUTE_NO", " ");
    b.Set("CUBS_SEX", "1");
    b.Set("CUBS_BIRTH_DT", "1980/03/05");
    // Also feeds a column that is not set here: CUBS_TELKEY comes out as '5678', the last four
    // digits.
    b.Set("CUBS_HOME_TEL", "03-1234-5678");
    b.Set("CUBS_BUY1_FLG", "1");
    // Rounded to a whole number, 12. The next field, "abc", is no number and becomes Null without
    // making the builder fail.
    b.Set("CUBS_FREE_1", "12.4");
    b.Set("CUBS_FREE_2", "abc");
    b.Set("CUBS_NEWBST_COMING", "2024/12/31");
    b.Set("CUBS_BUY_TIMES", "3");
    // Keeps its decimals and its sign, losing the blank in front: -1.25.
    b.Set("CUBS_F_DEGREE_SUM", " -1.25");
    // The thousands comma is dropped, giving 1200. A zero, as in the next line, is written as 0
    // and not as Null.
    b.Set("CUBS_GL_AMT_SUM", "1,200");
    b.Set("CUBS_HO_AMT_SUM", "0");
    b.Set("CUBS_DM_FLG", "0");
    // The quote is doubled inside the literal, 'it''s', as in the customer's name above.
    b.Set("CUBS_REMARKS", "it's");
    b.Set("CUBS_EVENT_FLG_16", "1");
    // With this key set, the insert also holds '1' for CUBS_LYRA_LINK, which no line here sets.
    b.Set("CUBS_LYRA_KEY", "X1");
    return b;
}

// The 148 columns in the order the insert names them. Tests split this text at the commas and use
// the index of a name to find its value, so it must hold no blanks, and its order must match
// goldenBaseValues.
const QString kBaseColumns = QStringLiteral(
    "CUBS_STORE_NO,CUBS_UNIQUE_KEY,CUBS_INQ_NO,CUBS_CUSTOMER_NO,CUBS_KANA_MEI,CUBS_CUSTOM_MEI,CUBS_TELKEY,"
    "CUBS_FAMILY_KEY,CUBS_FAMILY_KBN,CUBS_FAMILY_CD,CUBS_FAMILY_CNT,CUBS_KARUTE_NO,CUBS_DATA_FLG,CUBS_SEX,"
    "CUBS_BIRTH_DT,CUBS_BIRTH_MD,CUBS_VISIT_DT,CUBS_HOME_TEL,CUBS_CARRY_TEL,CUBS_CONNECT_TEL,CUBS_CONNECT_KBN,"
    "CUBS_CONNECT_CMT,CUBS_E_MAIL,CUBS_MAILNO,CUBS_ADDRESS1,CUBS_ADDRESS2,CUBS_KATAGAKI,"
    "CUBS_BUY1_FLG,CUBS_BUY2_FLG,CUBS_BUY3_FLG,CUBS_BUY4_FLG,CUBS_BUY5_FLG,CUBS_BUY6_FLG,CUBS_BUY7_FLG,"
    "CUBS_BUY8_FLG,CUBS_BUY9_FLG,CUBS_BUY10_FLG,CUBS_BUY11_FLG,CUBS_BUY12_FLG,CUBS_BUY13_FLG,CUBS_BUY14_FLG,"
    "CUBS_BUY15_FLG,CUBS_BUY16_FLG,"
    "CUBS_FREE_1,CUBS_FREE_2,CUBS_FREE_3,CUBS_FREE_4,CUBS_FREE_5,CUBS_FREE_6,CUBS_FREE_7,CUBS_FREE_8,"
    "CUBS_FREE_9,CUBS_FREE_10,CUBS_FREE_11,CUBS_FREE_12,CUBS_FREE_13,CUBS_FREE_14,CUBS_FREE_15,CUBS_FREE_16,"
    "CUBS_FREE_17_1,CUBS_FREE_17_2,CUBS_FREE_17_3,CUBS_FREE_17_4,CUBS_FREE_17_5,CUBS_FREE_17_6,CUBS_FREE_17_7,"
    "CUBS_FREE_17_8,CUBS_FREE_17_9,CUBS_FREE_17_10,CUBS_FREE_17_11,CUBS_FREE_17_12,CUBS_FREE_17_13,"
    "CUBS_FREE_17_14,CUBS_FREE_17_15,CUBS_FREE_17_16,"
    "CUBS_FREE_18_1,CUBS_FREE_18_2,CUBS_FREE_18_3,CUBS_FREE_18_4,CUBS_FREE_18_5,CUBS_FREE_18_6,CUBS_FREE_18_7,"
    "CUBS_FREE_18_8,CUBS_FREE_18_9,CUBS_FREE_18_10,CUBS_FREE_18_11,CUBS_FREE_18_12,CUBS_FREE_18_13,"
    "CUBS_FREE_18_14,CUBS_FREE_18_15,CUBS_FREE_18_16,"
    "CUBS_FREE_19_1,CUBS_FREE_19_2,CUBS_FREE_19_3,CUBS_FREE_19_4,CUBS_FREE_19_5,CUBS_FREE_19_6,CUBS_FREE_19_7,"
    "CUBS_FREE_19_8,CUBS_FREE_19_9,CUBS_FREE_19_10,CUBS_FREE_19_11,CUBS_FREE_19_12,CUBS_FREE_19_13,"
    "CUBS_FREE_19_14,CUBS_FREE_19_15,CUBS_FREE_19_16,"
    "CUBS_LICENCE_UPD,CUBS_NEWBST_COMING,CUBS_BUY_TIMES,CUBS_F_DEGREE_SUM,CUBS_N_DEGREE_SUM,CUBS_CYL_SUM,"
    "CUBS_GL_AMT_SUM,CUBS_CL_AMT_SUM,CUBS_OTH_AMT_SUM,CUBS_HO_AMT_SUM,CUBS_DM_FLG,CUBS_REMARKS,"
    "CUBS_EVENT_FLG_1,CUBS_EVENT_FLG_2,CUBS_EVENT_FLG_3,CUBS_EVENT_FLG_4,CUBS_EVENT_FLG_5,CUBS_EVENT_FLG_6,"
    "CUBS_EVENT_FLG_7,CUBS_EVENT_FLG_8,CUBS_EVENT_FLG_9,CUBS_EVENT_FLG_10,CUBS_EVENT_FLG_11,CUBS_EVENT_FLG_12,"
    "CUBS_EVENT_FLG_13,CUBS_EVENT_FLG_14,CUBS_EVENT_FLG_15,CUBS_EVENT_FLG_16,"
    "CUBS_LYRA_KEY,CUBS_LYRA_LINK,CUBS_JPG_PATH,CUBS_AREA_CD,CUBS_YOBI1,CUBS_YOBI2,CUBS_YOBI3,CUBS_YOBI4,"
    "CUBS_YOBI5,CUBS_YOBI6,CUBS_ADRES_VAR_CD,CUBS_UPD_DATE,CUBS_TRANSE_FLG");

// The values of goldenBase() in column order (none holds a comma).
QString goldenBaseValues()
{
    // The runs of Null are counted by column: 9 from CUBS_CARRY_TEL to CUBS_KATAGAKI, 15 for the
    // remaining BUY flags, 15 for FREE_2 to FREE_16, 48 for the three groups FREE_17 to FREE_19,
    // 15 event flags and 9 from CUBS_JPG_PATH to CUBS_ADRES_VAR_CD. Family key 500 is the
    // customer's own key in place of the 999 that was given, and 0305 comes from the birthday.
    return QStringLiteral(
               "'001',500,'0012','000000000042','ﾔﾏﾀﾞ','O''Hara','5678',500,'1',Null,0,' ','0',1,'1980/03/05',0305,Null,"
               "'03-1234-5678',")
        + nulls(9) + QStringLiteral(",'1',") + nulls(15) + QStringLiteral(",12,") + nulls(15) + QLatin1Char(',')
        + nulls(48) + QStringLiteral(",Null,'2024/12/31',3,-1.25,Null,Null,1200,Null,Null,0,0,'it''s',")
        + nulls(15) + QStringLiteral(",'1','X1','1',") + nulls(9) + QLatin1Char(',') + kStamp + QStringLiteral(",0");
}

} // namespace

// With the processing kind 0 the builder writes an insert, and one call queues one statement. The
// whole text is compared, so a column moved together with its value fails as well.
void tst_CustUpdate::baseRowInsertText()
{
    ENV(env);
    CustUpdateC3 w;
    w.setSyoriKBN(0);
    QCOMPARE(w.SetBaseData(goldenBase()), 0L);
    QCOMPARE(w.SqlList().size(), 1);
    COMPARE_TEXT(w.SqlList().first(), QStringLiteral("Insert Into CBASE(") + kBaseColumns + QStringLiteral(") Values ( ")
                                          + goldenBaseValues() + QLatin1Char(')'));
    // A successful builder shows no message box.
    QCOMPARE(env.msgs.Count(), 0);
}

void tst_CustUpdate::birthMonthAndDayWrittenAsFourDigits_data()
{
    // Three columns follow the engine: the date handed in, the text expected in the statement, and
    // the number read back. "0305" in the statement is read back as "305", since a number column
    // keeps no leading zero.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stored");   // empty: Null
    for (const QString& e : ShopTest::engines()) {
        // Puts the engine's name before the tag, as each row needs a tag of its own. It returns
        // the address of the new row so that the lines below can stream their values into it;
        // QtTest copies the tag, so the temporary text may go.
        const auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(tag))); };
        *row("March 5") << e << "1980/03/05" << "0305" << "305";
        *row("January 1") << e << "2000/1/1" << "0101" << "101";
        *row("October 9") << e << "1975/10/09" << "1009" << "1009";
        *row("December 31") << e << "1990/12/31" << "1231" << "1231";
        *row("no date") << e << "" << "Null" << "";
    }
}

// The birthday's month and day go in as "MMDD" without quotes, the leading
// zero kept in the text; the number column holds the month times 100 plus
// the day, found by the birthday search.
void tst_CustUpdate::birthMonthAndDayWrittenAsFourDigits()
{
    ENV(env);
    QFETCH(QString, birthday);
    QFETCH(QString, written);
    QFETCH(QString, stored);
    // The second pass relies on the first: kind 0 inserts customer 500 and commits, and kind 1
    // then finds that row and writes an update. Turning the order round would leave the update
    // nothing to find.
    for (const int kbn : {0, 1}) {   // the insert, then the update of the row it wrote
        CustUpdateC3 w;
        w.setSyoriKBN(kbn);
        BaseRow b = goldenBase();
        b.Set("CUBS_BIRTH_DT", birthday);
        QCOMPARE(w.SetBaseData(b), 0L);
        const QString sql = w.SqlList().first();
        if (kbn == 0) {
            // Cuts out the value list: what follows "Values ( ", without the closing bracket,
            // split at the commas. That works only while no value of the row holds a comma.
            const QStringList values = sql.section(QStringLiteral("Values ( "), 1).chopped(1).split(QLatin1Char(','));
            // Finds the value through the position of its column name instead of a fixed number.
            QCOMPARE(values.value(kBaseColumns.split(QLatin1Char(',')).indexOf(QStringLiteral("CUBS_BIRTH_MD"))), written);
        } else {
            // The commas on both sides make this an exact match: "305" without its zero, or a
            // longer number that merely starts with the digits, would not pass.
            QVERIFY2(sql.contains(QStringLiteral(",CUBS_BIRTH_MD=") + written + QLatin1Char(',')), qPrintable(sql));
        }
        w.setDBCon(&env.cn());
        // Committed in each pass, so that the second pass finds the row when its builder tests for
        // it.
        env.cn().BeginTrans();
        w.Execute(QStringLiteral("500"));
        env.cn().CommitTrans();
        QCOMPARE(env.msgs.Count(), 0);
        Ado::Recordset rs = env.cn().Query(QStringLiteral("Select CUBS_BIRTH_MD From CBASE Where CUBS_UNIQUE_KEY = 500"));
        QVERIFY(!rs.Eof());
        // A Null is turned into an empty string, which is how the "no date" row states it in its
        // stored column.
        QCOMPARE(rs.Fields(0).IsNull() ? QString() : rs.Fields(0).Text(), stored);
        // Searches with the text as written: CUBS_BIRTH_MD = 0305 finds the stored 305, as both
        // are the same number. Without a date the check is left out, because a comparison with
        // Null matches no row.
        if (!stored.isEmpty())
            QCOMPARE(env.db->count("CBASE", QStringLiteral("CUBS_BIRTH_MD = ") + written), 1L);
    }
}

// The row is there beforehand, so kind 1 leads to an update. The expected text is not typed out
// again but built from the insert's columns and values, with the differences between the two
// statements applied one by one.
void tst_CustUpdate::baseRowUpdateWhenTheRowExists()
{
    ENV(env);
    CustUpdateC3 w;
    SampleCustomer::Customer c = SampleCustomer::Make(500, 1);
    env.save(w, c);
    // Puts the row into the state DelExecute leaves, flag 2, for the last check of this test.
    env.cn().Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = 500"));

    w.Initialize();
    w.setSyoriKBN(1);
    BaseRow b = goldenBase();
    // Blanks are cut and the kind becomes '2'. With it the given family key 999 is kept, where the
    // insert without a kind wrote '1' and the customer's own key 500.
    b.Set("CUBS_FAMILY_KBN", " 2 ");
    QCOMPARE(w.SetBaseData(b), 0L);
    QCOMPARE(w.SqlList().size(), 1);
    const QString sql = w.SqlList().first();
    // Every column set to the value the insert writes, a member keeping its
    // family key, and the remarks right after the cylinder total.
    const QStringList columns = kBaseColumns.split(QLatin1Char(','));
    QStringList values = goldenBaseValues().split(QLatin1Char(','));
    // Guards the two fixed positions below and the pairing by index: a value with a comma in it
    // would make the split longer than the column list.
    QCOMPARE(values.size(), 148);
    // Counting from 0, position 7 is CUBS_FAMILY_KEY and position 8 is CUBS_FAMILY_KBN.
    values[7] = QStringLiteral("999");
    values[8] = QStringLiteral("'2'");
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i) {
        // The insert names the remarks after CUBS_DM_FLG, the update much earlier. They are
        // skipped at their insert position and added after CUBS_CYL_SUM, so they appear once.
        if (columns.at(i) == QLatin1String("CUBS_REMARKS"))
            continue;
        sets << columns.at(i) + QLatin1Char('=') + values.at(i);
        if (columns.at(i) == QLatin1String("CUBS_CYL_SUM"))
            sets << QStringLiteral("CUBS_REMARKS='it''s'");
    }
    COMPARE_TEXT(sql, QStringLiteral("Update CBASE Set ") + sets.join(QLatin1Char(','))
                          + QStringLiteral(" Where CUBS_UNIQUE_KEY=500"));
    // Two pieces are spelled out in full as well, so that a slip in the loop above cannot hide in
    // both the expected and the actual text.
    QVERIFY(sql.startsWith(QStringLiteral("Update CBASE Set CUBS_STORE_NO='001',CUBS_UNIQUE_KEY=500,CUBS_INQ_NO='0012',")));
    QVERIFY(sql.contains(QStringLiteral(",CUBS_CYL_SUM=Null,CUBS_REMARKS='it''s',CUBS_GL_AMT_SUM=1200,")));

    // Saving a deleted customer makes it live again.
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("500"));
    env.cn().CommitTrans();
    // The update sets CUBS_DATA_FLG to '0' like the insert does, which overwrites the 2 set at the
    // start.
    QCOMPARE(env.db->count(QStringLiteral("CBASE"), QStringLiteral("CUBS_UNIQUE_KEY = 500 And CUBS_DATA_FLG = 0")), 1L);
}

// Calls the six history builders once each on one writer and compares the queue with six texts in
// the order of the calls. Most fields are left unset to show that they become Null; the ones that
// are set each stand for a conversion.
void tst_CustUpdate::historyStatementTexts()
{
    ENV(env);
    CustUpdateC3 w;
    GlassBaseData gb;
    // The slip number loses its blanks but stays text, '0012', while the use " 1" becomes the
    // number 1. The remarks are trimmed and their quote doubled. The transfer flag is not set and
    // comes out as Null.
    gb.StoreCd = "001"; gb.UniqueKey = Common::CustomerKey(500); gb.HistoryNo = "2"; gb.ExamDt = "2023/04/10";
    gb.DenpyoNo = " 0012 "; gb.UsePur = " 1"; gb.LensColr_L = "ｸﾞﾚｰ"; gb.C_Remarks = " it's ";
    QCOMPARE(w.SetG_BaseData(gb), 0L);

    GlassDtlData gd;
    gd.StoreCd = "001"; gd.UniqueKey = Common::CustomerKey(500); gd.HistoryNo = "2"; gd.Kind = "1";
    // "1,80" becomes 180: commas are dropped wherever they stand, not only at the thousands. The
    // eye point "x" is no number and falls among the 19 Nulls that follow.
    gd.S_1 = "-2.25"; gd.Ax_1 = "1,80"; gd.EyePoint2 = "x";
    QCOMPARE(w.SetG_DTLData(gd), 0L);

    ContactBaseData cb;
    // An empty shop code is written as an empty text '' and not as Null. 30 February does not
    // exist, so the examination date becomes Null and the call still succeeds.
    cb.StoreCd = ""; cb.UniqueKey = Common::CustomerKey(500); cb.HistoryNo = "1"; cb.ExamDt = "2023/02/30";
    cb.DoctorCd = "0003"; cb.Remarks = "can't"; cb.Yobi3 = "y"; cb.TranseFlg = "1";
    QCOMPARE(w.SetC_BaseData(cb), 0L);

    ContactDtlData cd;
    // The examination date leaves no trace in the expected text, since CCNTDTL has no column for
    // it.
    cd.StoreCd = "001"; cd.UniqueKey = Common::CustomerKey(500); cd.HistoryNo = "1"; cd.Kind = "3"; cd.ExamDt = "2023/05/20";
    // The plus sign goes: "+1" is written as 1, while "-4.75" keeps its sign and decimals.
    cd.P_1 = "-4.75"; cd.Add_2 = "+1";
    QCOMPARE(w.SetC_DTLData(cd), 0L);

    HochoBaseData hb;
    hb.StoreCd = "001"; hb.UniqueKey = Common::CustomerKey(500); hb.HistoryNo = "1"; hb.WearEar = "R";
    // The spare flag is a text column here, so "z" is written as 'z'. The statement ends with the
    // time stamp, as CHOCHOBS has no transfer flag.
    hb.SerialNoR = "A'1"; hb.HoshoKigen = "2027/01/14"; hb.Flg2 = "z";
    QCOMPARE(w.SetH_BaseData(hb), 0L);

    HochoDtlData hd;
    hd.StoreCd = "001"; hd.UniqueKey = Common::CustomerKey(500); hd.HistoryNo = "1"; hd.Kind = "1";
    // The first index picks the side, 0 for the R columns and 1 for the L columns, and the second
    // counts the eleven columns from 0: Kido[1][10] is HOCD_KIDOL_11. These values are text, so
    // "*" is accepted and " 35 " is trimmed to '35'.
    hd.Kido[0][0] = " 35 "; hd.Kido[1][10] = "*"; hd.Kodo[0][0] = "40";
    QCOMPARE(w.SetH_DTLData(hd), 0L);

    // The order is that of the calls above. In each text the Null runs plus the written values
    // have to add up to the number of columns named before "Values".
    const QStringList expected{
        QStringLiteral("Insert Into CGLASBS(GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_HISTORY_NO,GLS_EXAM_DT,GLS_INQ_NO,"
                       "GLS_USE_PUR,GLS_PUR_DISTANCE,GLS_TUNING,GLS_INT_CD,GLS_CLERK_CD,GLS_ATUKAI_NO,"
                       "GLS_NAKED_SIGHT_1,GLS_NAKED_SIGHT_2,GLS_NAKED_SIGHT_3,GLS_LENS_COLR1,GLS_LENS_NODO1,"
                       "GLS_LENS_NODO_UD1,GLS_SPEC_1,GLS_COLR_CLS1,GLS_MATERIAL_CD1,GLS_CYL_CTRL1,GLS_LENS_COLR2,"
                       "GLS_LENS_NODO2,GLS_LENS_NODO_UD2,GLS_SPEC_2,GLS_COLR_CLS2,GLS_MATERIAL_CD2,GLS_CYL_CTRL2,"
                       "GLS_OPHT_MEDIC,GLS_REMARKS,GLS_OD_KIND_FLG,GLS_1_F_DEGREE_N,GLS_1_N_DEGREE_N,GLS_1_CYL_N,"
                       "GLS_2_F_DEGREE_N,GLS_2_N_DEGREE_N,GLS_2_CYL_N,GLS_3_F_DEGREE_N,GLS_3_N_DEGREE_N,GLS_3_CYL_N,"
                       "GLS_4_F_DEGREE_N,GLS_4_N_DEGREE_N,GLS_4_CYL_N,GLS_YOBI1,GLS_YOBI2,GLS_YOBI3,"
                       "GLS_UPD_DATETIME,GLS_TRANSE_FLG) Values ( '001',500,2,'2023/04/10','0012',1,")
            + nulls(15) + QStringLiteral(",'ｸﾞﾚｰ',") + nulls(7) + QStringLiteral(",'it''s',") + nulls(16)
            + QLatin1Char(',') + kStamp + QStringLiteral(",Null)"),
        QStringLiteral("Insert Into CGLASDTL(GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_HISTORY_NO,GLS_KIND1,GLS_INQ_NO,"
                       "GLS_SIGHT_1,GLS_SIGHT_2,GLS_SIGHT_3,GLS_S_1,GLS_C_1,GLS_AX_1,GLS_ADD_1,GLS_P1_1,GLS_B1_1,"
                       "GLS_HEN1_1,GLS_P_WAY1_1,GLS_PD_1,GLS_NPD_1,GLS_EYE_POINT_1,GLS_S_2,GLS_C_2,GLS_AX_2,"
                       "GLS_ADD_2,GLS_P1_2,GLS_B1_2,GLS_HEN1_2,GLS_P_WAY1_2,GLS_PD_2,GLS_NPD_2,GLS_EYE_POINT_2,"
                       "GLS_UPD_DATETIME,GLS_TRANSE_FLG) Values ( '001',500,2,1,Null,Null,Null,Null,-2.25,Null,180,")
            + nulls(19) + QLatin1Char(',') + kStamp + QStringLiteral(",Null)"),
        QStringLiteral("Insert Into CCNTBS(CNT_STORE_NO,CNT_UNIQUE_KEY,CNT_HISTORY_NO,CNT_EXAM_DT,CNT_INQ_NO,"
                       "CNT_USE_PUR,CNT_DOCTOR_CD,CNT_INT_CD,CNT_CLERK_CD,CNT_ATUKAI_NO,CNT_NAKED_SIGHT_1,"
                       "CNT_NAKED_SIGHT_2,CNT_NAKED_SIGHT_3,CNT_VK_1,CNT_HK_1,CNT_KRT_AX_1,CNT_VK_2,CNT_HK_2,"
                       "CNT_KRT_AX_2,CNT_SYORI_KBN1,CNT_SYORI_KBN2,CNT_ALLERGY,CNT_YY,CNT_TIME,CNT_REMARKS,"
                       "CNT_1_F_DEGREE_N,CNT_1_N_DEGREE_N,CNT_1_CYL_N,CNT_2_F_DEGREE_N,CNT_2_N_DEGREE_N,CNT_2_CYL_N,"
                       "CNT_3_F_DEGREE_N,CNT_3_N_DEGREE_N,CNT_3_CYL_N,CNT_4_F_DEGREE_N,CNT_4_N_DEGREE_N,CNT_4_CYL_N,"
                       "CNT_YOBI1,CNT_YOBI2,CNT_YOBI3,CNT_UPD_DATETIME,CNT_TRANSE_FLG) Values ( '',500,1,Null,Null,"
                       "Null,'0003',")
            + nulls(17) + QStringLiteral(",'can''t',") + nulls(14) + QStringLiteral(",'y',") + kStamp
            + QStringLiteral(",1)"),
        QStringLiteral("Insert Into CCNTDTL(CNT_STORE_NO,CNT_UNIQUE_KEY,CNT_HISTORY_NO,CNT_KIND1,CNT_INQ_NO,"
                       "CNT_SIGHT_1,CNT_SIGHT_2,CNT_SIGHT_3,CNT_BC_1,CNT_P_1,CNT_C_1,CNT_AX_1,CNT_SIZ_1,CNT_ADD_1,"
                       "CNT_BC_2,CNT_P_2,CNT_C_2,CNT_AX_2,CNT_SIZ_2,CNT_ADD_2,CNT_YOBI1,CNT_YOBI2,CNT_YOBI3,"
                       "CNT_UPD_DATETIME,CNT_TRANSE_FLG) Values ( '001',500,1,3,Null,Null,Null,Null,Null,-4.75,")
            + nulls(9) + QStringLiteral(",1,Null,Null,Null,") + kStamp + QStringLiteral(",Null)"),
        QStringLiteral("Insert Into CHOCHOBS(HOC_STORE_NO,HOC_UNIQUE_KEY,HOC_HISTORY_NO,HOC_EXAM_DT,HOC_INQ_NO,"
                       "HOC_USE_PUR,HOC_WEAR_EAR,HOC_SALES_CD,HOC_INT_CD,HOC_CLERK_CD,HOC_ATUKAI_NO,HOC_DOCTOR_CD,"
                       "HOC_SERIAL_NO_R,HOC_SERIAL_NO_L,HOC_KARTE_NO,HOC_GUARANTEE_PERIOD,HOC_REMARKS1,HOC_REMARKS2,"
                       "HOC_REMARKS3,HOC_YOBI1,HOC_YOBI2,HOC_YOBI3,HOC_YOBI4,HOC_YOBI5,HOC_YOBI6,HOC_YOBI7,"
                       "HOC_YOBI8,HOC_YOBI9,HOC_YOBI10,HOC_FLG_1,HOC_FLG_2,HOC_UPD_DATETIME) Values ( '001',500,1,")
            + nulls(9) + QStringLiteral(",'A''1',Null,Null,'2027/01/14',") + nulls(14) + QStringLiteral(",'z',")
            + kStamp + QLatin1Char(')'),
        QStringLiteral("Insert Into CHOCHODTL(HOCD_STORE_NO,HOCD_UNIQUE_KEY,HOCD_HISTORY_NO,HOCD_KIND1,HOCD_INQ_NO,"
                       "HOCD_KIDOR_1,HOCD_KIDOR_2,HOCD_KIDOR_3,HOCD_KIDOR_4,HOCD_KIDOR_5,HOCD_KIDOR_6,HOCD_KIDOR_7,"
                       "HOCD_KIDOR_8,HOCD_KIDOR_9,HOCD_KIDOR_10,HOCD_KIDOR_11,HOCD_KIDOL_1,HOCD_KIDOL_2,"
                       "HOCD_KIDOL_3,HOCD_KIDOL_4,HOCD_KIDOL_5,HOCD_KIDOL_6,HOCD_KIDOL_7,HOCD_KIDOL_8,HOCD_KIDOL_9,"
                       "HOCD_KIDOL_10,HOCD_KIDOL_11,HOCD_KODOR_1,HOCD_KODOR_2,HOCD_KODOR_3,HOCD_KODOR_4,"
                       "HOCD_KODOR_5,HOCD_KODOR_6,HOCD_KODOR_7,HOCD_KODOR_8,HOCD_KODOR_9,HOCD_KODOR_10,"
                       "HOCD_KODOR_11,HOCD_KODOL_1,HOCD_KODOL_2,HOCD_KODOL_3,HOCD_KODOL_4,HOCD_KODOL_5,"
                       "HOCD_KODOL_6,HOCD_KODOL_7,HOCD_KODOL_8,HOCD_KODOL_9,HOCD_KODOL_10,HOCD_KODOL_11,"
                       "HOCD_YOBI1,HOCD_YOBI2,HOCD_YOBI3,HOCD_YOBI4,HOCD_YOBI5,HOCD_YOBI6,HOCD_YOBI7,HOCD_YOBI8,"
                       "HOCD_YOBI9,HOCD_YOBI10,HOCD_FLG_1,HOCD_FLG_2,HOCD_UPD_DATETIME) Values ( '001',500,1,1,Null,"
                       "'35',")
            + nulls(20) + QStringLiteral(",'*','40',") + nulls(33) + QLatin1Char(',') + kStamp + QLatin1Char(')'),
    };
    const QStringList actual = w.SqlList();
    // Compared first, so that the loop below does not reach past the end of the shorter list.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        COMPARE_TEXT(actual.at(i), expected.at(i));
    QCOMPARE(env.msgs.Count(), 0);
}

// Covers the two builders whose texts differ most from the history ones: the sale line, with
// rounding and a spare field that is passed on as it stands, and the comment, which may queue
// nothing at all.
void tst_CustUpdate::saleAndCommentTexts()
{
    ENV(env);
    CustUpdateC3 w;
    UriageData s;
    s.StoreCd = "001"; s.UniqueKey = Common::CustomerKey(500); s.Kind = 3; s.HistoryNo = 2; s.LineNo = 1;
    s.DenpyoNo = "0012"; s.SaleDate = "2023/04/10"; s.GoodsKbn = " 003"; s.GoodsName = "it's";
    // A blank maker becomes Null. "1,200" is written as 1200, and "12.5" is rounded up to 13.
    s.GoodsCd = "4900"; s.Maker = " "; s.Class = "2"; s.GoodsQty = "1"; s.Tanka = "1,200"; s.Amt = "12.5";
    // The discount "abc" becomes Null. The spare field is handed in with its own quotes and put
    // into the statement unchanged, so it has to be a complete literal already.
    s.SaleDiscount = "abc"; s.RL_Kbn = "3"; s.Dummy = "'d'";
    QCOMPARE(w.SetUriageData(s), 0L);
    QCOMPARE(w.SetSYOKANData("001", "500", "   "), 0L);             // blank: nothing queued
    // The outer blanks are cut and each inner quote is doubled: 'it''s a ''note'''.
    QCOMPARE(w.SetSYOKANData("001", "500", " it's a 'note' "), 0L);
    // Two statements for three calls that returned 0: a return of 0 means no failure, not that
    // something was queued.
    QCOMPARE(w.SqlList(), (QStringList{
        QStringLiteral("Insert Into CSALE(CSALE_STORE_NO,CSALE_UNIQUE_KEY,CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO,"
                       "CSALE_INQ_NO,CSALE_SALE_DT,CSALE_INT_CD,CSALE_ATUKAI_NO,CSALE_CLERK_CD,CSALE_GOODS_KBN,"
                       "CSALE_GOODS_NM,CSALE_GOODS_CD,CSALE_MAKER,CSALE_CLASS,CSALE_GOODS_QTY,CSALE_TANKA,CSALE_AMT,"
                       "CSALE_SALE_DCNT,CSALE_S_TTL,CSALE_TAX,CSALE_RECP_DCNT,CSALE_TOTAL,CSALE_RL_KBN,CSALE_DUMMY,"
                       "CSALE_UPD_DATETIME,CSALE_TRANSE_FLG) Values ( '001',500,3,2,1,'0012','2023/04/10',Null,Null,"
                       "Null,3,'it''s','4900',Null,2,1,1200,13,Null,Null,Null,Null,Null,3,'d',")
            + kStamp + QStringLiteral(",0)"),
        QStringLiteral("Insert Into CSYOKN(CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1,CMNT_UPD_DATE,CMNT_TRANCE_FLG)"
                       " Values ( '001',500,'it''s a ''note''',")
            + kStamp + QStringLiteral(",Null)")}));

    // A spare value that is no plain literal never reaches a statement.
    s.Dummy = "1); Delete From CBASE; --";
    // The refused call returns -1 and shows one message naming the builder; the two statements
    // queued before it stay as they are.
    QCOMPARE(w.SetUriageData(s), -1L);
    QCOMPARE(w.SqlList().size(), 2);
    QCOMPARE(env.msgs.Codes(), QStringList{"11015"});
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdateC3.SetUriageData"));
}

// Saves a customer twice and follows the statements of the second save. The child rows are removed
// by key and written anew from the queue, so rows missing from the new data vanish, whereas the
// base row is updated in place.
void tst_CustUpdate::executeDeletesChildRowsThenRunsTheQueue()
{
    ENV(env);
    CustUpdateC3 w;
    SampleCustomer::Customer c = SampleCustomer::Make(700, 1);
    env.save(w, c);
    // Rows of the same key under another shop go as well.
    env.cn().Execute(QStringLiteral("Insert Into CSYOKN(CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1) Values ('009',700,'x')"));
    // Two eyeglass examinations with two detail rows each. Below, one examination and its two
    // details are left, which gives the counts 1 and 2.
    QCOMPARE(env.db->count("CGLASDTL", "GLS_UNIQUE_KEY = 700"), 4L);

    // Save again with one eyeglass examination left and no comment.
    c.glassBase.removeLast();
    // Keeps the two detail rows of the examination that remains, so base and detail rows still
    // belong together.
    c.glassDtl = c.glassDtl.mid(0, 2);
    // Blank text makes the comment builder queue nothing, so after the delete no comment row comes
    // back.
    c.comment = QStringLiteral("  ");
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    w.setSyoriKBN(1);
    QCOMPARE(SampleCustomer::Queue(w, c), 0L);
    // Drops whatever the trace caught while the statements were being built, such as the tests for
    // existing rows, so that sent holds what Execute runs and nothing else.
    sent.clear();
    env.cn().BeginTrans();
    // Two further arguments are passed on purpose: the statements checked below name neither, and
    // the deletes go by the customer key alone.
    QCOMPARE(w.Execute(QStringLiteral("700"), QStringLiteral("005"), 2), 0L);
    env.cn().CommitTrans();

    // Eight deletes come first, in this fixed order, because the inserts that follow would
    // otherwise meet the old rows.
    QCOMPARE(sent.mid(0, 8), (QStringList{
        "Delete From CGLASBS Where GLS_UNIQUE_KEY=700", "Delete From CGLASDTL Where GLS_UNIQUE_KEY=700",
        "Delete From CCNTBS Where CNT_UNIQUE_KEY=700", "Delete From CCNTDTL Where CNT_UNIQUE_KEY=700",
        "Delete From CHOCHOBS Where HOC_UNIQUE_KEY=700", "Delete From CHOCHODTL Where HOCD_UNIQUE_KEY=700",
        "Delete From CSYOKN Where CMNT_UNIQUE_KEY=700", "Delete From CSALE Where CSALE_UNIQUE_KEY=700"}));
    // After the deletes the queue is run exactly as SqlList shows it, in the same order and with
    // nothing between the statements.
    QCOMPARE(sent.mid(8), w.SqlList());
    QVERIFY(sent.at(8).startsWith(QStringLiteral("Update CBASE Set ")));
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 700"), 1L);
    QCOMPARE(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 700"), 1L);
    QCOMPARE(env.db->count("CGLASDTL", "GLS_UNIQUE_KEY = 700"), 2L);
    QCOMPARE(env.db->count("CSALE", "CSALE_UNIQUE_KEY = 700"), 5L);
    // Includes the row added under shop 009, which the delete by key took along.
    QCOMPARE(env.db->count("CSYOKN", "CMNT_UNIQUE_KEY = 700"), 0L);

    // After Initialize, Execute runs only the deletes.
    w.Initialize();
    sent.clear();
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("700"));
    env.cn().CommitTrans();
    // With an empty queue just the eight deletes remain, so the sales are gone, while the base
    // row, which no delete names, is still there.
    QCOMPARE(sent.size(), 8);
    QCOMPARE(env.db->count("CSALE", "CSALE_UNIQUE_KEY = 700"), 0L);
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 700"), 1L);
}

// The queue stays after a run: a second Execute without Initialize deletes
// the child rows again and runs every queued statement again, which leaves
// the customer as one run does.
void tst_CustUpdate::executeTwiceRunsEverythingTwice()
{
    ENV(env);
    CustUpdateC3 w;
    const SampleCustomer::Customer c = SampleCustomer::Make(980, 1);
    env.save(w, c);
    // The fixed clock makes this comparable later: the second save writes the same time stamps, so
    // equal data gives equal lines.
    const QStringList once = snapshot(env.cn());
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    // Kind 1 matters here. The base row is then written by an update, which can run twice; an
    // insert would fail on its own key the second time.
    w.setSyoriKBN(1);
    QCOMPARE(SampleCustomer::Queue(w, c), 0L);
    const QStringList queued = w.SqlList();
    // Makes sure the queue is longer than the eight deletes, so that the sequence checked below is
    // a real one.
    QVERIFY(queued.size() > 8);
    sent.clear();
    env.cn().BeginTrans();
    QCOMPARE(w.Execute(QStringLiteral("980")), 0L);
    QCOMPARE(w.Execute(QStringLiteral("980")), 0L);
    env.cn().CommitTrans();
    QCOMPARE(w.SqlList(), queued);
    const QStringList deletes = sent.mid(0, 8);
    QVERIFY(deletes.first().startsWith(QStringLiteral("Delete From CGLASBS")));
    // Traced through: 8 deletes, the queue, the same 8 deletes, the queue again. The second round
    // of deletes is what lets the child inserts run again without meeting their own rows.
    QCOMPARE(sent, deletes + queued + deletes + queued);
    QCOMPARE(snapshot(env.cn()), once);
}

// The first statement that fails ends Execute with the provider's error and
// no message: the deletes and the queued statement before it stay done
// (here at once, as the caller began no transaction), the ones after it are
// not run.
void tst_CustUpdate::failingStatementLeavesThoseBeforeItDone()
{
    ENV(env);
    CustUpdateC3 w;
    const SampleCustomer::Customer c = SampleCustomer::Make(985, 1);
    env.save(w, c);
    QVERIFY(env.db->count("CSALE", "CSALE_UNIQUE_KEY = 985") > 0);
    QVERIFY(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 985") > 0);
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    // Empties the queue left by the save above; the three statements below are then the whole
    // queue.
    w.Initialize();
    // Queued first so that one statement stands before the failing one. Its text "before" is
    // looked up at the end to show that it was done.
    QCOMPARE(w.SetSYOKANData(QStringLiteral("001"), QStringLiteral("985"), QStringLiteral("before")), 0L);
    w.setSyoriKBN(0);   // a new customer's insert, under a key that is taken
    QCOMPARE(w.SetBaseData(c.base), 0L);
    // Stands after the failing insert. No sale row may be found at the end, as the deletes removed
    // the old ones and this one is not reached.
    QCOMPARE(w.SetUriageData(c.sale.first()), 0L);
    const QStringList queued = w.SqlList();
    QCOMPARE(queued.size(), 3);
    QVERIFY(queued.at(1).startsWith(QStringLiteral("Insert Into CBASE(")));
    w.setDBCon(&env.cn());
    sent.clear();
    try {
        w.Execute(QStringLiteral("985"));
        // Reached only if nothing was thrown; without it the test would pass when Execute
        // succeeds.
        QFAIL("Execute should fail on the taken key");
    } catch (const Platform::ComError& e) {
        // The kind of failure is asked from the connection's error list, as the wording of the
        // exception differs between engines.
        QVERIFY(env.cn().errors().HasDuplicateKey());
        QVERIFY(!e.Description().isEmpty());
    }
    QCOMPARE(env.msgs.Count(), 0);
    // The trace reports the failing insert too, but not the sale queued after it: 8 + 2 = 10.
    QCOMPARE(sent.size(), 10);          // the eight deletes, the comment, the failing insert
    QCOMPARE(sent.at(9), queued.at(1));
    QCOMPARE(w.SqlList(), queued);      // the queue stays
    QCOMPARE(env.db->count("CSYOKN", "CMNT_UNIQUE_KEY = 985 And CMNT_COMMENT_1 = 'before'"), 1L);
    QCOMPARE(env.db->count("CSALE", "CSALE_UNIQUE_KEY = 985"), 0L);
    QCOMPARE(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 985"), 0L);
    // The one base row is the old one. Execute deletes child rows only, so the failed insert has
    // cost the customer the history but not the base row.
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 985"), 1L);
}

// Puts a changed save, an exchange queue row and a family change into one queue, so that the
// rollback has to undo inserts, updates and deletes in several tables at once.
void tst_CustUpdate::executeInsideARolledBackTransactionLeavesNoTrace()
{
    ENV(env);
    CustUpdateC3 w;
    env.save(w, SampleCustomer::Make(800, 1));
    env.save(w, SampleCustomer::Make(801, 2));
    const QStringList before = snapshot(env.cn());

    // Another variant of the sample under another shop, and below with one sale fewer, so that
    // both the values and the number of rows change.
    SampleCustomer::Customer changed = SampleCustomer::Make(800, 3, QStringLiteral("002"));
    changed.sale.removeFirst();
    w.setSyoriKBN(1);
    QCOMPARE(SampleCustomer::Queue(w, changed), 0L);
    QCOMPARE(w.SetMENTEData(MenteData{"002", "2", "800", "1", "", "ｶﾅ", "漢字", "1", "1980/03/05", "03", "2024/12/31",
                                      "", "", "0", "0"}),
             0L);
    QCOMPARE(w.FamilyUpdate(QStringLiteral("801"), QStringLiteral("800")), 0L);
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("800"));
    // Guards the test itself: if Execute had changed nothing, the comparison after the rollback
    // would hold for no good reason. The read goes over the same connection, so it sees the rows
    // not yet committed.
    QVERIFY(snapshot(env.cn()) != before);
    env.cn().RollbackTrans();
    QCOMPARE(snapshot(env.cn()), before);
}

void tst_CustUpdate::newRegistrationWithAnExistingKeyFailsOnExecute()
{
    ENV(env);
    CustUpdateC3 w;
    env.save(w, SampleCustomer::Make(900, 1));
    const QStringList before = snapshot(env.cn());
    // Kind 0 makes the builder write an insert even though customer 900 is there already.
    w.setSyoriKBN(0);
    // Queuing still succeeds, as the taken key is noticed by the database and not by the builder.
    // The caller therefore has to be ready for the error from Execute.
    QCOMPARE(SampleCustomer::Queue(w, SampleCustomer::Make(900, 2)), 0L);
    QVERIFY(w.SqlList().first().startsWith(QStringLiteral("Insert Into CBASE(")));
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    try {
        w.Execute(QStringLiteral("900"));
        QFAIL("Execute should fail on the duplicate key");
    } catch (const Platform::ComError&) {
        QVERIFY(env.cn().errors().HasDuplicateKey());
    }
    // Needed because Execute deleted the child rows of 900 before the insert failed; the rollback
    // brings them back.
    env.cn().RollbackTrans();
    QCOMPARE(snapshot(env.cn()), before);
    QCOMPARE(env.msgs.Count(), 0);   // Execute shows nothing; its caller reports
}

// Tries keys that are not plain whole numbers on each method that takes one. Such a key would
// otherwise become part of a statement's Where clause.
void tst_CustUpdate::badKeyIsRefusedBeforeAnythingIsSent()
{
    ENV(env);
    CustUpdateC3 w;
    env.save(w, SampleCustomer::Make(910, 1));
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    w.Initialize();
    w.setDBCon(&env.cn());
    // Empty, followed by more SQL, with decimals, and with a comma. Amounts accept "1,200" as
    // 1200, but a key has to consist of the number alone. Execute raises an error and shows
    // nothing; the two other calls show a message and return -1.
    for (const QString key : {"", "910 Or 1=1", "9.5", "1,200"}) {
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, w.Execute(key));
        QCOMPARE(w.DelExecute(key), -1L);
        QCOMPARE(w.FamilyCnt_Update(key), -1L);
    }
    // The builders refuse such a key before the existence tests run.
    BaseRow b = goldenBase();
    // The key object takes any text, so the refusal has to come from the builder.
    b.Set("CUBS_UNIQUE_KEY", Common::CustomerKey::fromText(u"910 Or 1=1"));
    QCOMPARE(w.SetBaseData(b), -1L);
    QCOMPARE(w.SetMENTEData(MenteData{"001", "2", "910; Delete From CMENTE_T", "1", "", "ｶﾅ", "", "", "", "", "", "", "",
                                      "0", "0"}),
             -1L);
    // An empty trace shows that not even a test for an existing row was sent with one of these
    // keys.
    QCOMPARE(sent, QStringList());
    // Keys that are no number at all leave the family alone, as before.
    QCOMPARE(w.FamilyUpdate(QStringLiteral("abc"), QStringLiteral("910")), 0L);
    QCOMPARE(w.SqlList(), QStringList());
    QCOMPARE(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 910"), 2L);
    // Counted through: four keys with two reporting calls each make 8, and the two builders add
    // one message each.
    QCOMPARE(env.msgs.Codes().count(QStringLiteral("11015")), 10);
}

// One refused value has to stop the whole save, or a customer would lose the old history and get
// only part of the new one.
void tst_CustUpdate::failedBuilderStopsTheSave()
{
    ENV(env);
    CustUpdateC3 w;
    env.save(w, SampleCustomer::Make(920, 1));
    const QStringList before = snapshot(env.cn());

    SampleCustomer::Customer c = SampleCustomer::Make(920, 2);
    // Put into the second examination, so that some statements are in the queue before the builder
    // refuses.
    c.glassBase[1].HistoryNo = QStringLiteral("2); Delete From CBASE; --");
    w.setSyoriKBN(1);
    QCOMPARE(SampleCustomer::Queue(w, c), -1L);
    QCOMPARE(env.msgs.Codes(), QStringList{"11015"});
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdateC3.SetG_BaseData"));
    // The refused text is in none of the statements queued around it.
    for (const QString& sql : w.SqlList())
        QVERIFY(!sql.contains(QStringLiteral("Delete From CBASE")));

    // Half a customer is not written: the caller's transaction rolls back.
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    // The key 920 itself is good. Execute raises because a builder has failed since the queue was
    // started, so callers who overlook the -1 are stopped here.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, w.Execute(QStringLiteral("920")));
    env.cn().RollbackTrans();
    QCOMPARE(snapshot(env.cn()), before);

    // Initialize starts a clean save.
    QCOMPARE(SampleCustomer::Queue(w, SampleCustomer::Make(920, 3)), 0L);
    env.cn().BeginTrans();
    // Works again on the same writer: the failed state went with the old queue and is not kept for
    // the writer's lifetime.
    QCOMPARE(w.Execute(QStringLiteral("920")), 0L);
    env.cn().CommitTrans();
}

void tst_CustUpdate::exchangeQueueRowInsertedThenUpdated()
{
    ENV(env);
    CustUpdateC3 w;
    // The values are given by position, in the order of the struct: shop, direction, key, kind,
    // store of origin, names and so on, with the two flags last. Leaving one out would shift all
    // that follow.
    MenteData m{"001", "2", "930", "1", "", "O'Hara ﾀﾛｳ", "", "1", "1980/03/05", "03-1234", "2024/12/31", "", "",
                "0", "0"};
    QCOMPARE(w.SetMENTEData(m), 0L);
    // Empty strings become Null, as the store of origin and the customer's name show.
    QCOMPARE(w.SqlList(), QStringList{
        QStringLiteral("Insert Into CMENTE_T(MTRN_STORE_NO,MTRN_HT_KBN,MTRN_UNIQUE_KEY,MTRN_KBN,MTRN_MOTO_STORE,"
                       "MTRN_KANA_MEI,MTRN_CUSTOM_MEI,MTRN_SEX,MTRN_BIRTH_DT,MTRN_HOME_TEL,MTRN_NEWBST_COMING,"
                       "MTRN_CLERK_CD,MTRN_ZYOTAI_KBN,MTRN_UPDATE,MTRN_TRANSE_FLG,MTRN_UPD_FLG) Values ( '001',2,930,"
                       "1,Null,'O''Hara ﾀﾛｳ',Null,1,'1980/03/05','03-1234','2024/12/31',Null,Null,")
        + kStamp + QStringLiteral(",0,0)")});
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("930"));
    env.cn().CommitTrans();
    // Gives the row values that the next save does not know. They must still be there after the
    // update.
    env.cn().Execute(QStringLiteral("Update CMENTE_T Set MTRN_MOTO_STORE = '005', MTRN_ZYOTAI_KBN = 4"));

    // The second save of the same shop and direction updates the row and keeps
    // a store of origin and a state kind that are not given as numbers.
    w.Initialize();
    m.KBN = "2";
    m.TranseFlg = "1";
    QCOMPARE(w.SetMENTEData(m), 0L);
    // MTRN_MOTO_STORE and MTRN_ZYOTAI_KBN are missing from the list altogether; setting them to
    // Null would wipe the 005 and the 4. Shop, direction and key together pick the row.
    QCOMPARE(w.SqlList(), QStringList{
        QStringLiteral("Update CMENTE_T Set MTRN_STORE_NO='001',MTRN_HT_KBN=2,MTRN_UNIQUE_KEY=930,MTRN_KBN=2,"
                       "MTRN_KANA_MEI='O''Hara ﾀﾛｳ',MTRN_CUSTOM_MEI=Null,MTRN_SEX=1,MTRN_BIRTH_DT='1980/03/05',"
                       "MTRN_HOME_TEL='03-1234',MTRN_NEWBST_COMING='2024/12/31',MTRN_CLERK_CD=Null,MTRN_UPDATE=")
        + kStamp + QStringLiteral(",MTRN_TRANSE_FLG=1,MTRN_UPD_FLG=0 Where MTRN_STORE_NO='001' And MTRN_HT_KBN=2 "
                                  "And MTRN_UNIQUE_KEY=930")});
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("930"));
    env.cn().CommitTrans();
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 930 And MTRN_KBN = 2 And MTRN_MOTO_STORE = '005' "
                                       "And MTRN_ZYOTAI_KBN = 4"), 1L);

    // Another direction is another row.
    w.Initialize();
    // Shop and key are unchanged, so the direction alone decides that no row is found and an
    // insert is written.
    m.HtKbn = "1";
    QCOMPARE(w.SetMENTEData(m), 0L);
    QVERIFY(w.SqlList().first().startsWith(QStringLiteral("Insert Into CMENTE_T(")));

    // A direction or key that is no number is refused before the existence test.
    w.Initialize();
    m.HtKbn = "2 Or 1=1";
    QCOMPARE(w.SetMENTEData(m), -1L);
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdateC3.SetMENTEData"));
}

// Parameter 7050 names the shop whose customers get no queue row: only a
// value that reads as a number, equal to the store of origin as written.
void tst_CustUpdate::exchangeQueueRowLeftOutForTheExcludedShop_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("parameter");
    QTest::addColumn<QString>("excluded");
    QTest::addColumn<QString>("motoStore");
    // False for just one case, "005" against "005". "5" is the same number but another text, and
    // "ABC" is the same text but no number, so both of these still get their row.
    QTest::addColumn<bool>("queued");
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(tag))); };
        *row("the excluded shop") << e << true << "005" << "005" << false;
        *row("the same shop written otherwise") << e << true << "005" << "5" << true;
        *row("another shop") << e << true << "005" << "006" << true;
        *row("no parameter") << e << false << "" << "005" << true;
        *row("parameter no number") << e << true << "ABC" << "ABC" << true;
        *row("parameter empty") << e << true << "" << "" << true;
    }
}

void tst_CustUpdate::exchangeQueueRowLeftOutForTheExcludedShop()
{
    ENV(env);
    QFETCH(bool, parameter);
    QFETCH(QString, excluded);
    QFETCH(QString, motoStore);
    QFETCH(bool, queued);
    // Clears parameter 7050 first, so that the insert below does not meet an existing row and the
    // "no parameter" case really has none.
    env.cn().Execute(QStringLiteral("Delete From GSYSPARM Where PARM_NO = 7050"));
    if (parameter)
        env.cn().Execute(QStringLiteral("Insert Into GSYSPARM (PARM_NO, PARM_NAIYO) Values (7050, ") +
                         Ado::Sql::Text(excluded) + QStringLiteral(")"));
    CustUpdateC3 w;
    MenteData m{"001", "2", "940", "1", motoStore, "ｶﾅ", "", "", "", "", "", "", "", "0", "0"};
    QCOMPARE(w.SetMENTEData(m), 0L);
    // The call returns 0 either way; only the length of the queue tells whether the row was left
    // out.
    QCOMPARE(w.SqlList().size(), queued ? 1 : 0);
    QCOMPARE(env.msgs.Count(), 0);
    // With nothing queued there is nothing to execute, and the excluded case ends here.
    if (!queued)
        return;
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("940"));
    env.cn().CommitTrans();
    QCOMPARE(env.db->count("CMENTE_T", "MTRN_UNIQUE_KEY = 940 And MTRN_STORE_NO = '001' And MTRN_HT_KBN = 2"), 1L);
}

void tst_CustUpdate::unreadableParametersFailTheExchangeQueueRow_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("reader");   // 0 the shop's, its table gone; 1 failing with an error; 2 without
    QTest::addColumn<QString>("description");
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(tag))); };
        *row("the parameter table is gone") << e << 0 << QString();
        *row("the read failed") << e << 1 << QStringLiteral("オブジェクト名 'GSYSPARM' が無効です。");
        *row("no error kept") << e << 2 << QStringLiteral("システムパラメータを読み込めません。");
    }
}

// The excluded shop's parameter that cannot be read fails the call with
// the reader's error (else one saying the parameters cannot be read):
// nothing is queued and no box is shown.
void tst_CustUpdate::unreadableParametersFailTheExchangeQueueRow()
{
    ENV(env);
    QFETCH(int, reader);
    QFETCH(QString, description);
    // Stays empty for case 0, so the usual reader runs and meets the dropped table. For the other
    // cases it holds a failing reader registered until the end of the test, which is why it is
    // declared out here and not inside the branch.
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> failing;
    if (reader == 0)
        env.cn().Execute(QStringLiteral("Drop Table GSYSPARM"));
    else
        failing.emplace(QStringLiteral("SysCommon.SysCommonC2"), [reader] { return std::make_shared<ShopTest::FailingParameters>(reader == 1); });
    CustUpdateC3 w;
    const MenteData m{"001", "2", "940", "1", "005", "ｶﾅ", "", "", "", "", "", "", "", "0", "0"};
    // A copy of the error is kept so that the checks stand outside the try block; still empty, it
    // means that nothing was raised.
    std::optional<Platform::ComError> raised;
    try {
        w.SetMENTEData(m);
    } catch (const Platform::ComError& e) {
        raised = e;
    }
    QVERIFY(raised);
    if (reader == 0) {
        // The engine's own error, as the reader's statement raised it.
        QVERIFY(raised->Number() != 0);
        QVERIFY2(raised->Description().contains(QStringLiteral("GSYSPARM"), Qt::CaseInsensitive),
                 qPrintable(raised->Description()));
    } else {
        // Both failing readers lead to the same error number. The description is the reader's own
        // text if it kept one, otherwise the general sentence given in the data row.
        QCOMPARE(raised->Number(), long(Platform::errDatabase));
        QCOMPARE(raised->Description(), description);
    }
    QVERIFY(!raised->Description().contains(QStringLiteral("cannot be read")));
    // The failure comes as an exception and not as -1 with a message, so the queue stays empty and
    // no box is recorded.
    QCOMPARE(w.SqlList(), QStringList());
    QCOMPARE(env.msgs.Count(), 0);
}

// Follows the member count of family 950 from 2 to 1 to 0. The count is not passed in but worked
// out by the database when the statement runs, so the queue holds a subquery instead of a number.
void tst_CustUpdate::familyMaintenance()
{
    ENV(env);
    CustUpdateC3 w;
    for (int i = 0; i < 3; ++i)
        env.save(w, SampleCustomer::Make(950 + i, i));
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    w.Initialize();
    // The first key is the family, the second the customer who joins it. The key is set first and
    // the count follows, as counting earlier would miss the new member.
    QCOMPARE(w.FamilyUpdate(QStringLiteral("950"), QStringLiteral("951")), 0L);
    QCOMPARE(w.FamilyUpdate(QStringLiteral("950"), QStringLiteral("952")), 0L);
    // The count leaves out the family's own row (key <> 950) and customers marked deleted (flag
    // not '0'). After both calls 951 and 952 match, which gives 2.
    QCOMPARE(w.SqlList().mid(0, 2), (QStringList{
        "Update CBASE Set CUBS_FAMILY_KEY = 950 Where CUBS_UNIQUE_KEY=951",
        "Update CBASE Set CUBS_FAMILY_CNT= (Select Count(*) From CBASE Where CUBS_FAMILY_KEY=950 And "
        "CUBS_UNIQUE_KEY<>950 And CUBS_DATA_FLG='0') Where CUBS_UNIQUE_KEY=950"}));
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("950"));
    env.cn().CommitTrans();
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 950 And CUBS_FAMILY_CNT = 2"), 1L);

    // A member deleted: the recount leaves it out.
    env.cn().Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = 952"));
    // Deleting a member does not change the stored count by itself; it stays at 2 until the
    // recount below has been queued and run.
    w.Initialize();
    QCOMPARE(w.FamilyCnt_Update(QStringLiteral("950")), 0L);
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("950"));
    env.cn().CommitTrans();
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 950 And CUBS_FAMILY_CNT = 1"), 1L);

    // The last member deleted too: the count falls to 0.
    env.cn().Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = 951"));
    w.Initialize();
    QCOMPARE(w.FamilyCnt_Update(QStringLiteral("950")), 0L);
    env.cn().BeginTrans();
    w.Execute(QStringLiteral("950"));
    env.cn().CommitTrans();
    // Count(*) over no rows gives 0 and not Null, so the column still holds a number.
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 950 And CUBS_FAMILY_CNT = 0"), 1L);
}

// A customer is deleted by a mark: the flag becomes 2 and the history stays, so that a later save
// can make the customer live again.
void tst_CustUpdate::delExecuteMarksTheBaseRowOnly()
{
    ENV(env);
    CustUpdateC3 w;
    env.save(w, SampleCustomer::Make(960, 1));
    w.Initialize();
    QStringList sent;
    w.setTrace([&](const QString& sql) { sent << sql; });
    w.setDBCon(&env.cn());
    env.cn().BeginTrans();
    // Runs its statement at once on the connection that was set, with no queue and no call of
    // Execute.
    QCOMPARE(w.DelExecute(QStringLiteral("960")), 0L);
    env.cn().CommitTrans();
    // The complete trace is one update; the eight deletes of Execute do not take place.
    QCOMPARE(sent, QStringList{"Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = 960"});
    QCOMPARE(env.db->count("CBASE", "CUBS_UNIQUE_KEY = 960 And CUBS_DATA_FLG = 2"), 1L);
    QCOMPARE(env.db->count("CGLASBS", "GLS_UNIQUE_KEY = 960"), 2L);

    // Without a connection to run on, it reports and fails.
    w.setDBCon(nullptr);
    // The two methods tell of a missing connection in different ways: DelExecute shows a message
    // and returns -1, Execute raises an error.
    QCOMPARE(w.DelExecute(QStringLiteral("960")), -1L);
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustUpdateC3.DelExecute"));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, w.Execute(QStringLiteral("960")));
}

void tst_CustUpdate::settingsMissing()
{
    Platform::ScriptedMessageService msgs;
    // Only the settings matter here; no database is opened, and so this test needs no engine.
    ShopTest::TestSettings settings(QStringLiteral("unused.db"), QString(), QStringLiteral("3"));
    {
        // The block ends this writer before the settings are changed; the second one further down
        // is made under the new settings.
        CustUpdateC3 w;
        QCOMPARE(w.DBStatus(), -1L);
        QCOMPARE(w.DBStatusString(), QStringLiteral("エリアをレジストリに設定してください"));
        // Without its own connection the existence test cannot run: reported, nothing queued.
        QCOMPARE(w.SetBaseData(goldenBase()), -1L);
        // The builder returned -1, and the queue stays empty rather than holding a statement
        // guessed without the existence test.
        QCOMPARE(w.SqlList(), QStringList());
        // The clerk reads the write failure and why, all in Japanese: the
        // only Latin letters are those of the failing procedure's name.
        const QString shown = msgs.Last().text;
        QVERIFY2(shown.startsWith(QStringLiteral("データの書き込みに失敗しました。")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("データベースに接続できません。\nエリアをレジストリに設定してください")),
                 qPrintable(shown));
        // The source is removed first, since its name consists of Latin letters and would make the
        // check below fail for any message.
        const QString withoutSource = QString(shown).remove(msgs.Last().source);
        QVERIFY2(!withoutSource.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))), qPrintable(shown));
    }
    settings.set(QStringLiteral("area"), QStringLiteral("1"));
    // The area is now given and the connection string emptied, which brings up the second of the
    // two texts.
    settings.set(QStringLiteral("DBPARMC"), QString());
    CustUpdateC3 w;
    QCOMPARE(w.DBStatusString(), QStringLiteral("ＤＢ接続文字列をレジストリに設定してください"));
    // The single code comes from SetBaseData above. Making a writer with incomplete settings shows
    // no box; the caller has to ask DBStatus.
    QCOMPARE(msgs.Codes(), QStringList{"11015"});
}

void tst_CustUpdate::aComponentThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    for (const QString& e : ShopTest::engines()) {
        // Here the helper streams the values itself. The cause is Japanese and has to be read as
        // UTF-8, while the component's name is plain ASCII.
        auto row = [&](const char* tag, const char* progId, const char* cause) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag)))
                << e << QString::fromLatin1(progId) << QString::fromUtf8(cause);
        };
        row("messages, as the writer is made", "SysCommon.SysCommonC1", "オブジェクトを作成できません。");
        row("messages made nothing", "SysCommon.SysCommonC1", "");
        row("system parameters of the exchange queue row", "SysCommon.SysCommonC2", "ファイルが見つかりません。");
    }
}

// The writer makes its common services by their name as it is made, and
// the parameter reader by its name for the exchange queue row's excluded
// shop. One that cannot be made raises to the caller, named on the first
// line of the description: no writer is made, or the row is not queued.
void tst_CustUpdate::aComponentThatCannotBeMadeIsNamed()
{
    ENV(env);
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    // Returns a pointer without a type so that one function can serve both components; the
    // registrations below cast it, and an empty pointer stays empty.
    auto failing = [&]() -> std::shared_ptr<void> {
        if (cause.isEmpty()) return nullptr;
        throw Platform::ComError(429, cause, progId);
    };
    // The expected description is built from the name and the cause, so the case with an empty
    // cause is compared just as strictly.
    const QString described = ShopTest::UnmadeDescription(progId, cause);
    // Runs f and checks the error it raises. A failed check returns from this helper only, so the
    // test goes on with the failure recorded.
    auto expectRaised = [&](const std::function<void()>& f) {
        std::optional<Platform::ComError> raised;
        try {
            f();
        } catch (const Platform::ComError& e) {
            raised = e;
        }
        QVERIFY(raised);
        // The same number is expected for a creator that throws and for one that returns nothing.
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), described);
    };
    const MenteData m{"001", "2", "940", "1", "005", "ｶﾅ", "", "", "", "", "", "", "", "0", "0"};
    if (progId == u"SysCommon.SysCommonC1") {
        Outside::ScopedRegistration<SysCommon::SysCommonC1> unmade(
            progId, [&] { return std::static_pointer_cast<SysCommon::SysCommonC1>(failing()); });
        // Making the writer is enough to raise the error, so no method is called.
        expectRaised([] { CustUpdateC3 w; });
    } else {
        // Made before the failing reader is registered. The writer fetches that reader only when
        // it builds the exchange queue row, so its own making succeeds.
        CustUpdateC3 w;
        {
            Outside::ScopedRegistration<SysCommon::SysCommonC2> unmade(
                progId, [&] { return std::static_pointer_cast<SysCommon::SysCommonC2>(failing()); });
            expectRaised([&] { w.SetMENTEData(m); });
            QCOMPARE(w.SqlList(), QStringList());
        }
        // The registration ended with the block above, and the same writer now queues the row: the
        // earlier error left no lasting mark on it.
        QCOMPARE(w.SetMENTEData(m), 0L);
        QCOMPARE(w.SqlList().size(), 1);
        // Returns here because the check below is meant for the other component, where no writer
        // has been made yet.
        return;
    }
    // The component back, the writer is made.
    CustUpdateC3 w;
    QCOMPARE(w.SetMENTEData(m), 0L);
    QCOMPARE(w.SqlList().size(), 1);
}

// Supplies a main function without a graphical interface. The .moc file has to be included after
// it or at least after the class, since a Q_OBJECT class declared in a .cpp file gets its
// generated code that way.
QTEST_GUILESS_MAIN(tst_CustUpdate)
#include "tst_custupdate.moc"
