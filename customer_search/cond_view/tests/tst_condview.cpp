// The search views: the customers they list for stored conditions, the
// clause each kind of condition writes, and the rebuilds that are refused
// without touching the views in place.

#include "CondViewC1.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "Factory.h"
#include "MasterLib.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>
#include <optional>

namespace Sql = Ado::Sql;

namespace {

// key, data flag, sex, direct mail, buy times, referrer
void customer(Ado::Connection& cn, int key, int dataFlg, int sex, int dm, int buyTimes, int referrer)
{
    // A referrer of 0 is stored as Null, so "has no referrer" and "referrer 0" are one case to the
    // callers. The store is always 001; tests that need other stores insert their rows through
    // searchFixture.
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_SEX, CUBS_DM_FLG, "
                              "CUBS_BUY_TIMES, CUBS_YOBI3) VALUES (")
               + QStringList{Sql::Text(QStringLiteral("001")), Sql::Integer(key), Sql::Integer(dataFlg), Sql::Integer(sex),
                             Sql::Integer(dm), Sql::Integer(buyTimes), referrer ? Sql::Integer(referrer) : Sql::Null()}
                     .join(u',')
               + u')');
}

// NO and ITEM_NO get the same number, the second as text. The number therefore also decides how
// the item is treated: 11, 12 and 40 with kind 10 lead to three different flag builders, and 13
// has its definition looked up in the master.
void item(Ado::Connection& cn, int no, const QString& field, int kind)
{
    cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, ITEM_NO, FIELD_NM, ZOKUSEI) VALUES (") + Sql::Integer(no) + u','
               + Sql::Text(QString::number(no)) + u',' + Sql::Text(field) + u',' + Sql::Integer(kind) + u')');
}

// A chosen condition with slots 1 and 2 (empty text: slot not set).
void condition(Ado::Connection& cn, int no, const QString& v1, const QString& v2 = {})
{
    // An empty text writes flag 0 and a Null value, so the two columns of a slot agree.
    // condition(cn, 2, "4", "9") stores 1, 4, 1, 9, and condition(cn, 1, "2") stores 1, 2, 0,
    // NULL.
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_1, COND_COND_1, COND_FLG_2, COND_COND_2) "
                              "VALUES (")
               + Sql::Integer(no) + QStringLiteral(",1,") + (v1.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) + u','
               + Sql::NumberOrNull(v1) + u',' + (v2.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")) + u','
               + Sql::NumberOrNull(v2) + u')');
}

// A set slot carries a number or a text; the cases fill the members by position, so a text
// condition is written {7, {}, "text"}, with the number left empty. A slot with both empty is
// still flagged as set, which is how the case of empty date slots is made.
struct Slot {
    int n;
    QString value;   // empty: Null
    QString text;    // empty: Null
};
// The item is the catalogue's NO, not its ITEM_NO: Cond{8, ...} reaches the fixture row whose
// ITEM_NO is 11.
struct Cond {
    int item;
    QList<Slot> set;
};

// A chosen condition with the given slots set (flag 1); every other slot
// not set.
void condition(Ado::Connection& cn, const Cond& c)
{
    // Names and values are gathered in two parallel lists and joined at the end, so whatever is
    // appended to one must be appended to the other in the same order.
    QStringList cols{QStringLiteral("COND_ITEM_NO"), QStringLiteral("COND_SET_FLG")};
    QStringList vals{Sql::Integer(c.item), Sql::Integer(1)};
    // Each slot adds three names and three values. Slot {1, "20200101"} adds COND_FLG_1,
    // COND_COND_1 and COND_COND_STR1 with 1, 20200101 and NULL.
    for (const Slot& s : c.set) {
        cols << QStringLiteral("COND_FLG_%1").arg(s.n) << QStringLiteral("COND_COND_%1").arg(s.n)
             << QStringLiteral("COND_COND_STR%1").arg(s.n);
        vals << Sql::Integer(1) << Sql::NumberOrNull(s.value) << Sql::TextOrNull(s.text);
    }
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (") + cols.join(u',') + QStringLiteral(") VALUES (") + vals.join(u',')
               + u')');
}

// Customers that the conditions below tell apart (all accept direct mail).
void searchFixture(Ado::Connection& cn)
{
    // These 17 names and the 17 values listed in the row lambda pair up by position; a column
    // added here needs its value at the same place there.
    const QString cols = QStringLiteral(
        "CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_DATA_FLG, CUBS_SEX, CUBS_DM_FLG, CUBS_BIRTH_DT, CUBS_VISIT_DT, "
        "CUBS_KANA_MEI, CUBS_F_DEGREE_SUM, CUBS_MAILNO, CUBS_BUY1_FLG, CUBS_BUY2_FLG, CUBS_BUY5_FLG, CUBS_FREE_1, "
        "CUBS_FREE_18_2, CUBS_EVENT_FLG_1, CUBS_EVENT_FLG_2");
    const auto row = [&](int key, const char* store, int dataFlg, int sex, QDate birth, QDate visit, const QString& kana,
                         const char* degree, const char* mail, const char* buy1, const char* buy2, const char* buy5,
                         const char* free1, const char* free18, const char* ev1, const char* ev2) {
        // Both helpers turn "" into Null, which lets the rows below tell an absent flag from a
        // flag of "0". The event case depends on that difference: customer 1 has "0" in the second
        // event flag, customer 5 has Null.
        const auto t = [](const char* v) { return Sql::TextOrNull(QString::fromUtf8(v)); };
        const auto n = [](const char* v) { return Sql::NumberOrNull(QString::fromUtf8(v)); };
        cn.Execute(QStringLiteral("INSERT INTO CBASE (") + cols + QStringLiteral(") VALUES (")
                   + QStringList{Sql::Integer(key), t(store), Sql::Integer(dataFlg), Sql::Integer(sex), Sql::Integer(0),
                                 Sql::Date(birth), Sql::Date(visit), Sql::Text(kana), n(degree), t(mail), t(buy1), t(buy2),
                                 t(buy5), n(free1), t(free18), t(ev1), t(ev2)}
                         .join(u',')
                   + u')');
    };
    // The first two rows differ in every column the date, store, text and postal conditions look
    // at, so a condition that picks the wrong one shows in the listed keys.
    row(1, "001", 0, 2, {1990, 3, 15}, {2020, 5, 10}, QStringLiteral("ｱｲｳ"), "1.5", "1000001", "1", "", "", "5", "1", "1", "0");
    row(2, "002", 0, 2, {2000, 12, 31}, {2023, 1, 20}, QStringLiteral("ｶｷｸ"), "-2.25", "2000002", "", "1", "", "12", "", "0", "");
    row(3, "003", 0, 1, {1975, 7, 7}, {2015, 11, 1}, QStringLiteral("ｻ'ｼ"), "3", "3000003", "", "1", "1", "", "0", "", "");
    // Data flag 2 marks this customer as deleted. It shares store, dates, kana, dioptre sum and
    // postal code with customer 1, so a view that lost its test for live customers would list 4
    // beside 1.
    row(4, "001", 2, 2, {1990, 3, 15}, {2020, 5, 10}, QStringLiteral("ｱｲｳ"), "1.5", "1000001", "1", "1", "1", "12", "1", "1", "");
    // Born 1996/12/15, this customer is still 29 on the day the clock is set to, 2026/12/14, and
    // turns 30 the day after: the edge of the 20 to 29 age case. The kana holds a real underscore
    // for the pattern case.
    row(5, "001", 0, 2, {1996, 12, 15}, {2026, 12, 14}, QStringLiteral("ｱ_ｲ"), "0", "", "", "", "1", "28", "", "1", "");
    // The totals are 10000 for customer 1, 30000 over two lines for customer 2 and 90000 for the
    // deleted customer 4. A lower bound of 20000 must therefore leave customer 2 alone.
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_S_TTL) VALUES ('001', 1, 1, 1, 1, 10000), ('002', 2, 1, 1, 1, 10000), "
                              "('002', 2, 1, 1, 2, 20000), ('001', 4, 1, 1, 1, 90000)"));
    // Stores 001 and 003 share block 001. A condition on block 1 reaches the customers of both,
    // and the case adds sex 2 to drop customer 3 of store 003, leaving 1 and 5.
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, BLOCK_CD) VALUES ('001', 'a', '001'), ('002', 'b', '002'), "
                              "('003', 'c', '001')"));
    // Code list 11: codes 1 to 3 named, 4 blank, 5 and 6 named.
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 1, 'a'), (11, 2, 'b'), "
                              "(11, 3, 'c'), (11, 4, ' '), (11, 5, 'e'), (11, 6, 'f')"));
    // Master-defined items: 13 whole numbers, 14 an attribute without a condition.
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(13, 'x', 1, 1), (14, 'y', 1, 9), (16, 'z', 1, 5)"));
    // This lambda hides the function of the same name because the fixture needs an ITEM_NO that
    // differs from NO, or is Null when the text is empty.
    const auto item = [&](int no, const char* itemNo, const char* field, int kind) {
        cn.Execute(QStringLiteral("INSERT INTO CCNDITEM (NO, ITEM_NO, FIELD_NM, ZOKUSEI) VALUES (") + Sql::Integer(no) + u','
                   + Sql::TextOrNull(QString::fromLatin1(itemNo)) + u',' + Sql::Text(QString::fromLatin1(field)) + u','
                   + Sql::Integer(kind) + u')');
    };
    item(1, "", "CUBS_VISIT_DT", 1);
    item(2, "", "CUBS_BIRTH_DT", 2);
    // Stored values of this kind are hundredths: 100 is written into the clause as 1 and -225 as
    // -2.25.
    item(3, "", "CUBS_F_DEGREE_SUM", 5);
    item(4, "", "CUBS_STORE_NO", 6);
    item(5, "", "MSTORE.BLOCK_CD", 6);
    // The sum goes to the HAVING text and the block code above it to the store text, so each of
    // their cases pairs it with the sex condition to show that the row condition stays separate.
    item(6, "", "SUM(CSALE_S_TTL)", 7);
    item(7, "", "CUBS_KANA_MEI", 13);
    // For kind 10 the field is only the stem of the flag columns. The slot number completes it:
    // CUBS_BUY with slot 1 gives CUBS_BUY1_FLG, CUBS_EVENT_FLG gives CUBS_EVENT_FLG_1, and
    // CUBS_FREE_18 with slot 2 gives CUBS_FREE_18_2.
    item(8, "11", "CUBS_BUY", 10);
    item(9, "12", "CUBS_EVENT_FLG", 10);
    item(10, "40", "CUBS_FREE_18", 10);
    item(11, "13", "CUBS_FREE_1", 8);    // the master makes it kind 4
    item(12, "14", "CUBS_FREE_1", 4);    // the master makes it kind 0
    item(13, "15", "CUBS_FREE_1", 9);    // no master definition: stays kind 9
    item(14, "", "CUBS_MAILNO", 6);
    item(15, "", "CUBS_SEX", 3);
    item(16, "16", "CUBS_FREE_1", 4);    // the master makes it a date range
}

// One set of conditions with the exact text expected in each of the three accumulators; an
// accumulator the conditions do not touch must stay empty. One key list serves both views, because
// the customers of the fixture all have direct-mail flag 0.
struct ClauseCase {
    const char* name;
    QList<Cond> conds;
    QString where, store, having;
    QList<qint64> listed;
};

// Style 112 gives yyyymmdd, so year, month and day are cut at 1, 5 and 7 and compared as text,
// which is why month 5 must be padded to '05'. In the case with year from 2016, months 1 to 5 and
// day up to 15, customer 1 (20200510) passes, customer 2 (20230120) fails on the day and customer
// 3 (20151101) on the year.
const QString ymd = QStringLiteral("CONVERT(VARCHAR(10),CUBS_VISIT_DT,112)");
// Style 111 gives yyyy/mm/dd, so the month and day are the five characters from 6, and a stored
// 301 has to become '03/01'. With 301 to 715, month from 3 and day from 10, customer 1 (03/15)
// passes, while customer 3 (07/07) meets the month-day range but fails on the day.
const QString bd = QStringLiteral("CONVERT(VARCHAR(10),CUBS_BIRTH_DT,111)");

// The code-list case traced: codes 1 to 3 form one group and 5 and 6 another, since 4 is blank.
// Slots 1, 2 and 5 give (BUY1 or BUY2) and BUY5. Customer 3 has flags 2 and 5 and is listed;
// customer 1 has flag 1 alone and is not. In the master date case the numbers compare as text:
// '12' lies between '10' and '20', while '5' sorts after '20'.
const QList<ClauseCase>& clauseCases()
{
    // The list is built on the first call, when the file-level texts it joins in are already
    // initialised. In the age case, 20 gives the latest birth date, 2006/12/14. For 29 the
    // earliest is the day after the date 30 years back, 1996/12/15, so that somebody who turns 30
    // tomorrow still counts as 29.
    static const QList<ClauseCase> cases{
        {"date range", {{1, {{1, "20200101"}, {2, "20221231"}}}},
         " ( " + ymd + " >= '20200101'  AND " + ymd + " <= '20221231') ", {}, {}, {1}},
        {"year from, one-digit months, day to",
         {{1, {{3, "2016"}, {5, "1"}, {6, "5"}, {8, "15"}}}},
         " ( LEFT(" + ymd + ",4) >= '2016'  ) " + " AND  ( SUBSTRING(" + ymd + ",5,2) >= '01'  AND SUBSTRING(" + ymd
             + ",5,2) <= '05') " + " AND  ( RIGHT(" + ymd + ",2) <= '15') ",
         {}, {}, {1}},
        {"birth dates, both ends included", {{2, {{1, "19900315"}, {2, "20001231"}}}},
         " ( CUBS_BIRTH_DT >= '1990/03/15'  AND CUBS_BIRTH_DT <= '2000/12/31') ", {}, {}, {1, 2, 5}},
        {"ages 20 to 29 on the rebuild day", {{2, {{11, "20"}, {12, "29"}}}},
         " ( CUBS_BIRTH_DT >= '1996/12/15'  AND CUBS_BIRTH_DT <= '2006/12/14') ", {}, {}, {2, 5}},
        {"birth year, month-day, month and day",
         {{2, {{4, "1995"}, {5, "301"}, {6, "715"}, {7, "3"}, {9, "10"}}}},
         " ( LEFT(" + bd + ",4) <= '1995') " + " AND  ( SUBSTRING(" + bd + ",6,5) >= '03/01'  AND SUBSTRING(" + bd
             + ",6,5) <= '07/15') " + " AND  ( SUBSTRING(" + bd + ",6,2) >= '03'  ) " + " AND  ( RIGHT(" + bd
             + ",2) >= '10'  ) ",
         {}, {}, {1}},
        {"empty date slots add nothing", {{2, {{1, ""}}}, {15, {{1, "2"}}}}, " ( CUBS_SEX = 2 ) ", {}, {}, {1, 2, 5}},
        {"dioptre sums in hundredths", {{3, {{1, "100"}, {8, "-225"}}}},
         " (  (CUBS_F_DEGREE_SUM >= 1 )  OR  ( CUBS_F_DEGREE_SUM = -2.25 )  ) ", {}, {}, {1, 2, 3}},
        {"store codes of three digits", {{4, {{1, "2"}, {2, "2"}, {9, "3"}}}},
         " (  (CUBS_STORE_NO >= '002') AND (CUBS_STORE_NO <= '002')  OR  ( CUBS_STORE_NO = '003')  ) ", {}, {}, {2, 3}},
        {"postal code of seven digits, upper bound alone", {{14, {{4, "1000001"}}}},
         " (  ( CUBS_MAILNO <= '1000001')  ) ", {}, {}, {1}},
        {"block code restricts the stores", {{5, {{7, "1"}}}, {15, {{1, "2"}}}},
         " ( CUBS_SEX = 2 ) ", " (  ( MSTORE.BLOCK_CD = '001')  ) ", {}, {1, 5}},
        {"sales total", {{6, {{1, "20000"}}}, {15, {{1, "2"}}}},
         " ( CUBS_SEX = 2 ) ", {}, " (  (SUM(CSALE_S_TTL) >= 20000 )  ) ", {2}},
        {"texts: a quote, and a pattern whose underscore is literal",
         {{7, {{7, {}, "ｻ'ｼ"}, {8, {}, "ｱ_%"}}}},
         " (  ( CUBS_KANA_MEI = 'ｻ''ｼ' )  OR  ( CUBS_KANA_MEI LIKE 'ｱ[_]%' )  ) ", {}, {}, {3, 5}},
        {"text range", {{7, {{1, {}, "ｱ"}, {2, {}, "ｲ"}}}},
         " (  (CUBS_KANA_MEI >= 'ｱ' )  AND (CUBS_KANA_MEI <= 'ｲ' )  ) ", {}, {}, {1, 5}},
        {"code list: groups split at an unnamed code", {{8, {{1, "1"}, {2, "1"}, {5, "1"}}}},
         "(( (CUBS_BUY1_FLG='1') OR (CUBS_BUY2_FLG='1')) AND ( (CUBS_BUY5_FLG='1')) )", {}, {}, {3}},
        {"code list: 0 asks for the flag not set", {{8, {{1, "0"}, {3, "2"}}}},
         "(( (CUBS_BUY1_FLG<>'1' Or CUBS_BUY1_FLG IS NULL)) )", {}, {}, {2, 3, 5}},
        {"event answers all hold", {{9, {{1, "4"}, {2, "1"}, {3, "7"}}}},
         "( ( CUBS_EVENT_FLG_1 = '1' ) and  ( CUBS_EVENT_FLG_2 IS NULL ))", {}, {}, {5}},
        {"other code flags", {{10, {{2, "1"}, {3, "5"}}}}, "( ( CUBS_FREE_18_2 = '1' ))", {}, {}, {1}},
        {"master-defined items take the master's kind", {{11, {{9, "12"}}}, {12, {{9, "5"}}}},
         " (  ( CUBS_FREE_1 = 12 )  ) ", {}, {}, {2}},
        {"an item the master does not define keeps its kind", {{13, {{1, "20"}}}}, " ( CUBS_FREE_1 >= 20 ) ", {}, {}, {5}},
        {"master-defined date item kept as a number", {{16, {{1, "10"}, {2, "20"}}}},
         " ( CONVERT(VARCHAR(10),CUBS_FREE_1) >= '10'  AND CONVERT(VARCHAR(10),CUBS_FREE_1) <= '20') ", {}, {}, {2}},
        {"items joined with AND", {{1, {{3, "2016"}}}, {4, {{7, "1"}}}, {15, {{1, "2"}}}},
         " ( LEFT(" + ymd + ",4) >= '2016'  ) " + " AND (  ( CUBS_STORE_NO = '001')  ) " + " AND  ( CUBS_SEX = 2 ) ",
         {}, {}, {1, 5}},
    };
    return cases;
}

// The keys come back sorted and with duplicates kept, so comparing with a plain list also fails
// when a view lists a customer twice.
QList<qint64> keys(Ado::Connection& cn, const QString& view)
{
    QList<qint64> out;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM ") + view + QStringLiteral(" ORDER BY CUBS_UNIQUE_KEY"));
    for (; !rs.Eof(); rs.MoveNext()) out << rs.Fields(0).Value().toLongLong();
    return out;
}

// For the life of the answer the master-definition reader cannot be made:
// its creator fails with cause, or makes nothing when cause is empty.
std::shared_ptr<void> unmakeableDefinitions(const QString& cause)
{
    // The creator copies the name and the cause because it runs after this function has returned.
    // Held as shared_ptr<void>, the registration still ends through its own destructor when the
    // last holder lets go.
    const QString name = QStringLiteral("MasterLib.MasterLibC6");
    return std::make_shared<Outside::ScopedRegistration<Outside::MasterLibC6>>(
        name, [name, cause]() -> std::shared_ptr<Outside::MasterLibC6> {
            // An empty result and a thrown error are two separate ways for a component to fail to
            // be made; the cases below use both and expect a failure from each.
            if (cause.isEmpty()) return nullptr;
            throw Platform::ComError(429, cause, name);
        });
}

// For the life of the answer the messages cannot be made, as above.
std::shared_ptr<void> unmakeableMessages(const QString& cause)
{
    // This stands in for the component that shows the boxes, so a failure here hits the handler of
    // another failure. The caller then gets error 429 instead of a box, whether the creator threw
    // or returned nothing.
    const QString name = QStringLiteral("SysCommon.SysCommonC1");
    return std::make_shared<Outside::ScopedRegistration<SysCommon::SysCommonC1>>(
        name, [name, cause]() -> std::shared_ptr<SysCommon::SysCommonC1> {
            if (cause.isEmpty()) return nullptr;
            throw Platform::ComError(429, cause, name);
        });
}

// A master-definition reader that, asked for a definition, first makes
// the connection it reads on take no more changes: a view made on that
// connection afterwards is refused.
class ReadOnlyAfterDefinitions : public Outside::MasterLibC6 {
public:
    // The order matters: the connection is closed to changes first and the definition is read
    // afterwards, so the pass still gets its normal answer and goes on to make the views.
    int GetDEFINE(int itemNo) override
    {
        bool ok = false;
        // readRows hands the callable the connection that the reader works on, which is the one to
        // be made read-only. The ok flag is required by the call but not looked at here; the test
        // judges by the views.
        readRows(
            [](Ado::Connection& cn) {
                // Each engine needs its own statement, hence ExecuteNative. Both act on this one
                // session, so other connections to the same database can still make changes.
                cn.ExecuteNative(cn.engine() == Ado::Engine::SQLite
                                     ? QStringLiteral("PRAGMA query_only = 1")
                                     : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
                // The callable has to return a row set; SELECT 1 serves as one that touches no
                // table and is allowed on a read-only connection.
                return MasterRecords::Rows::Open(cn, QStringLiteral("SELECT 1"));
            },
            &ok);
        return Outside::MasterLibC6::GetDEFINE(itemNo);
    }
};

// A new builder per call, so nothing gathered by an earlier pass can carry over. It goes through
// Rebuild on the caller's connection, which lets the tests ask that connection afterwards whether
// a transaction is still open.
int rebuild(Ado::Connection& cn, const QString& fields = QStringLiteral("*"))
{
    CondViewLib::CondViewC1 cv;
    return cv.Rebuild(cn, fields);
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds; the partners that call
// addEngineRows repeat the test per database engine. The test of the column list works on the
// schema description and the utility test on plain values, so neither opens a database.
class tst_CondView : public QObject {
    Q_OBJECT
private slots:
    void views_list_the_customers_meeting_the_conditions_data() { ShopTest::addEngineRows(); }
    void views_list_the_customers_meeting_the_conditions();
    void refused_rebuilds_leave_the_views_in_place_data() { ShopTest::addEngineRows(); }
    void refused_rebuilds_leave_the_views_in_place();
    void column_list_comes_from_the_schema();
    void utility_members_data();
    void utility_members();
    void each_kind_writes_its_clause_and_the_views_follow_data() { ShopTest::addEngineRows(); }
    void each_kind_writes_its_clause_and_the_views_follow();
    void a_bracket_in_a_stored_pattern_is_a_literal_character_data() { ShopTest::addEngineRows(); }
    void a_bracket_in_a_stored_pattern_is_a_literal_character();
    void ages_out_of_reach_are_refused_and_the_views_stay_data() { ShopTest::addEngineRows(); }
    void ages_out_of_reach_are_refused_and_the_views_stay();
    void each_failing_step_is_reported_under_its_own_source_data() { ShopTest::addEngineRows(); }
    void each_failing_step_is_reported_under_its_own_source();
    void the_views_are_made_on_a_connection_of_their_own_data() { ShopTest::addEngineRows(); }
    void the_views_are_made_on_a_connection_of_their_own();
};

// The conditions are read on the builder's connection, and the views made
// on a new one of the same settings: a connection that the reading left
// unable to change anything does not stop the views.
void tst_CondView::the_views_are_made_on_a_connection_of_their_own()
{
    SHOP_TEST_DB(db);
    // Both settings name the test database, so the connection puf_CM_TEIGI_SQL opens for itself
    // reaches the tables filled here whichever database kind it is given.
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    customer(cn, 1, 0, 1, 0, 3, 0);
    customer(cn, 2, 0, 2, 0, 5, 0);
    // A master-defined item (13 to 28) has its definition read.
    item(cn, 13, QStringLiteral("CUBS_SEX"), 3);
    condition(cn, 13, QStringLiteral("2"));
    // The registration lasts until the end of the test and must be in place before the builder
    // runs, since the pass makes its definition reader through this name.
    Outside::ScopedRegistration<Outside::MasterLibC6> definitions(
        QStringLiteral("MasterLib.MasterLibC6"), [] { return std::make_shared<ReadOnlyAfterDefinitions>(); });
    CondViewLib::CondViewC1 cv;
    QString all = QStringLiteral("*");
    int kind = 1;
    // The result 1 is the heart of the test: the connection used for reading refuses changes by
    // now, so the CREATE VIEW statements can only have succeeded on another one.
    QCOMPARE(cv.puf_CM_TEIGI_SQL(all, kind), 1);
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(u',')));
    // The keys are read over the test's own connection, so the views must have been committed by
    // the time the call returned. No master row defines item 13, so it keeps kind 3 and asks for
    // sex 2.
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), QList<qint64>{2});
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), QList<qint64>{2});
}

void tst_CondView::views_list_the_customers_meeting_the_conditions()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;

    // An empty customer table and no conditions: both views stand, empty.
    QCOMPARE(rebuild(cn), 1);
    QVERIFY(keys(cn, QStringLiteral("V_CM_SEARCH")).isEmpty());

    // The arguments after the key are data flag, sex, direct-mail flag, buy times and referrer.
    // Customer 2 is the one with direct-mail flag 1, and customers 2 and 5 have referrers.
    customer(cn, 1, 0, 1, 0, 3, 0);
    customer(cn, 2, 0, 2, 1, 5, 7);
    customer(cn, 3, 2, 2, 0, 5, 0);   // deleted
    customer(cn, 4, 0, 2, 0, 9, 0);
    customer(cn, 5, 0, 2, 0, 4, 8);
    // Two sale lines for customer 4, so a view that joined the sales without grouping would list
    // that key twice.
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO) "
                              "VALUES ('001', 4, 1, 1, 1), ('001', 4, 1, 1, 2)"));
    // There has been no rebuild since the customers were added: a view reads its tables when it is
    // queried, and only a change of conditions calls for a new one.
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 4, 5}));   // once each, live only
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{1, 4, 5}));

    item(cn, 1, QStringLiteral("CUBS_SEX"), 3);
    item(cn, 2, QStringLiteral("CUBS_BUY_TIMES"), 9);
    item(cn, 3, QStringLiteral("CUBS_DM_FLG"), 3);
    item(cn, 4, QStringLiteral("CUBS_YOBI3"), 3);
    item(cn, 5, QStringLiteral("CUBS_AGE_NOT_THERE"), 8);   // a kind without a clause
    condition(cn, 1, QStringLiteral("2"));
    // Slots 1 and 2 are a range with both ends included: customer 5 with 4 purchases and customer
    // 4 with 9 both stay in.
    condition(cn, 2, QStringLiteral("4"), QStringLiteral("9"));
    // Item 5 names a field that is no column, yet the rebuild succeeds, because kind 8 writes no
    // clause and the field never enters a statement. The unknown kind 14 in the next test is
    // refused instead.
    condition(cn, 5, QStringLiteral("1"));
    condition(cn, 9, QStringLiteral("1"));                   // no catalogue row
    QCOMPARE(rebuild(cn), 1);
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{2, 4, 5}));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{4, 5}));

    // The direct-mail condition narrows the first view only; the referrer
    // test reads "1" as "has one".
    condition(cn, 3, QStringLiteral("1"));
    // With this item the referrer column only has to hold something: customer 2 has 7 and customer
    // 5 has 8, and both pass a stored value of 1.
    condition(cn, 4, QStringLiteral("1"));
    QCOMPARE(rebuild(cn), 1);
    // Sex 2, 4 to 9 purchases and a referrer leave customers 2 and 5. The stored direct-mail value
    // 1 then keeps customer 2 in the first view, while the second ignores it and keeps customer 5,
    // whose flag is 0.
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{2}));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{5}));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CondView::refused_rebuilds_leave_the_views_in_place()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    customer(cn, 1, 0, 1, 0, 3, 0);
    customer(cn, 2, 0, 2, 0, 5, 0);
    item(cn, 1, QStringLiteral("CUBS_SEX"), 3);
    condition(cn, 1, QStringLiteral("2"));
    // A good rebuild comes first, so that there are views in place whose survival can be checked
    // after each refusal.
    QCOMPARE(rebuild(cn), 1);
    const QList<qint64> before{2};
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);

    struct Case {
        const char* name;
        QString field;
        QString selectList;
        QString code;
    };
    // The first two cases fail while the conditions are read (10005), the third only when the
    // database is asked to make the view (11001). That last one puts the valid field back, so the
    // select list is its sole fault.
    const QList<Case> cases{
        {"field that is no column", QStringLiteral("CUBS_SEX = 2 OR 1"), QStringLiteral("*"), QStringLiteral("10005")},
        {"statement in the field", QStringLiteral("CUBS_SEX) ; DROP TABLE CBASE; --"), QStringLiteral("*"), QStringLiteral("10005")},
        {"view that cannot be created", QStringLiteral("CUBS_SEX"), QStringLiteral("NO_SUCH_COLUMN"), QStringLiteral("11001")},
    };
    for (const Case& c : cases) {
        // Only the catalogue row changes from case to case; the stored condition on item 1 stays
        // and leads each pass to the altered field.
        cn.Execute(QStringLiteral("UPDATE CCNDITEM SET FIELD_NM = ") + Sql::Text(c.field) + QStringLiteral(" WHERE NO = 1"));
        msgs.Clear();
        QCOMPARE(rebuild(cn, c.selectList), -1);
        QCOMPARE(msgs.Codes(), QStringList{c.code});
        // A field refused raised no error: its box names none; the view the
        // database refused names the database's.
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("エラー：")) == (c.code == u"11001"), c.name);
        // A refusal must not leave a transaction open, or the statements of the next case would
        // run inside it.
        QVERIFY2(!cn.InTransaction(), c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == before, c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH2")) == before, c.name);
    }

    // Catalogue rows that cannot be written as a clause are refused, not
    // ignored: an unknown kind, a code flag that is no column, an item
    // number that is no number.
    struct ItemCase {
        const char* name;
        QString itemNo, field;
        int kind;
        QString cause;  // what the box names after "エラー：", none when empty
    };
    const QList<ItemCase> items{
        {"unknown kind", QString(), QStringLiteral("CUBS_SEX"), 14, {}},
        {"code flag that is no column", QStringLiteral("12"), QStringLiteral("CUBS_NOPE"), 10, {}},
        {"code flag beyond the columns", QStringLiteral("12"), QStringLiteral("CUBS_SEX) OR (1=1"), 10, {}},
        {"item number that is no number", QStringLiteral("ab"), QStringLiteral("CUBS_SEX"), 4,
         QStringLiteral("13 : 型が一致しません。")},
    };
    for (const ItemCase& c : items) {
        // The three columns are rewritten together, so a case inherits nothing from the one before
        // it.
        cn.Execute(QStringLiteral("UPDATE CCNDITEM SET ITEM_NO = ") + Sql::TextOrNull(c.itemNo) + QStringLiteral(", FIELD_NM = ")
                   + Sql::Text(c.field) + QStringLiteral(", ZOKUSEI = ") + Sql::Integer(c.kind) + QStringLiteral(" WHERE NO = 1"));
        msgs.Clear();
        QVERIFY2(rebuild(cn) == -1, c.name);
        QVERIFY2(msgs.Codes() == QStringList{QStringLiteral("10005")}, c.name);
        // The box text is split into lines and those starting with the error label are kept.
        // Comparing the whole list catches a missing line as well as one too many.
        const QStringList named = msgs.Last().text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
        QVERIFY2(named == (c.cause.isEmpty() ? QStringList() : QStringList{QStringLiteral("エラー：") + c.cause}),
                 qPrintable(msgs.Last().text));
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == before, c.name);
    }
    // Both customers are still there, so the DROP TABLE text placed in a field above was not
    // executed.
    QCOMPARE(db->count(QStringLiteral("CBASE")), 2L);
}

void tst_CondView::column_list_comes_from_the_schema()
{
    const QString list = CondViewLib::prf_GetFieldList();
    // The leading blank is part of the list, because the text is joined into the statements as it
    // stands.
    QCOMPARE(list, u' ' + ShopSchema::Columns(QStringLiteral("CBASE")).join(QStringLiteral(", ")));
    QVERIFY(list.startsWith(QLatin1String(" CUBS_STORE_NO, CUBS_UNIQUE_KEY, ")));
    // Accepted are columns named plainly, from the customer table and the sales table among
    // others, and the two expressions in exactly the form the catalogue writes them.
    for (const char* f : {"CUBS_SEX", "CSALE_S_TTL", "HOC_UNIQUE_KEY", "MSTORE.BLOCK_CD", "SUM(CSALE_S_TTL)"})
        QVERIFY2(CondViewLib::KnownField(QString::fromLatin1(f)), f);
    // The match is exact: a trailing blank is enough to refuse a field. STORE_NM is a column of
    // MSTORE but is refused without its table, and a sum over another column is refused too.
    for (const char* f : {"", "CUBS_SEX ", "MSTORE.NOPE", "SUM(CUBS_SEX)", "STORE_NM", "1=1"})
        QVERIFY2(!CondViewLib::KnownField(QString::fromLatin1(f)), f);
}

// The byte and value helpers of the class, each by its name: one call per
// row, its result as text.
void tst_CondView::utility_members_data()
{
    using C = CondViewLib::CondViewC1;
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // The calls are made while the rows are being added, not in utility_members, so anything a
    // call depends on, such as the clock, has to be set at that moment. Expected texts are read as
    // UTF-8 because several hold Japanese.
    const auto row = [](const char* tag, const QString& got, const char* expected) {
        QTest::newRow(tag) << got << QString::fromUtf8(expected);
    };
    const QVariant null;
    // In Shift-JIS a full-width character takes two bytes and a half-width one, kana included,
    // takes one: "あa" is 2 + 1 = 3.
    row("LenB full and half width", QString::number(C::puf_AnsiLenB(QStringLiteral("あa"))), "3");
    row("LenB half-width kana", QString::number(C::puf_AnsiLenB(QStringLiteral("ｱｲ"))), "2");
    row("StrConv to bytes", QString::number(C::puf_AnsiStrConv(QStringLiteral("あa"), 128).toByteArray().size()), "3");
    row("StrConv there and back",
        C::puf_AnsiStrConv(C::puf_AnsiStrConv(QStringLiteral("田中ﾀﾅｶ"), 128), 64).toString(), "田中ﾀﾅｶ");
    // Bytes of "aあいb": a is 1, あ is 2 and 3, い is 4 and 5, b is 6. Starting at 2 gives everything
    // after the a.
    row("MidB to the end", C::puf_AnsiMidB(QStringLiteral("aあいb"), 2), "あいb");
    row("MidB with a count", C::puf_AnsiMidB(QStringLiteral("aあいb"), 2, 2), "あ");
    // Bytes 3 to 5 begin with the second half of あ. That half is dropped and い, which is complete,
    // is returned.
    row("MidB cutting a character", C::puf_AnsiMidB(QStringLiteral("aあいb"), 3, 3), "い");
    row("LeftB", C::puf_AnsiLeftB(QStringLiteral("あいう"), 4), "あい");
    row("RightB", C::puf_AnsiRightB(QStringLiteral("あいu"), 3), "いu");
    row("InStrB text and sought", QString::number(C::puf_AnsiInStrB(QStringLiteral("あいう"), QStringLiteral("う"))), "5");
    row("InStrB absent", QString::number(C::puf_AnsiInStrB(QStringLiteral("あいう"), QStringLiteral("え"))), "0");
    // Bytes of "aあaあ": a is 1, あ 2 and 3, the second a 4. The position found counts from the start
    // of the text, not from the start byte, so the answer is 4 and not 1.
    row("InStrB from a start byte",
        QString::number(C::puf_AnsiInStrB(4, QStringLiteral("aあaあ"), QStringLiteral("a"))), "4");
    row("InStrB start past the match",
        QString::number(C::puf_AnsiInStrB(5, QStringLiteral("aあaあ"), QStringLiteral("a"))), "0");
    row("Int of numeric text", QString::number(C::puf_Int(QStringLiteral(" 12 "))), "12");
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    row("Int rounds half to even", QString::number(C::puf_Int(2.5)), "2");
    row("Int of a letter", QString::number(C::puf_Int(QStringLiteral("x"))), "0");
    row("Int of Null", QString::number(C::puf_Int(null)), "0");
    // 40000 is above 32767, the largest 16-bit value. The result is 0, neither a wrapped number
    // nor an error; Lng takes the same 40000 and gives 0 only past 2147483647.
    row("Int too large", QString::number(C::puf_Int(40000)), "0");
    row("Lng", QString::number(C::puf_Lng(QStringLiteral("40000"))), "40000");
    row("Lng too large", QString::number(C::puf_Lng(3e9)), "0");
    row("Dbl of trimmed text", QString::number(C::puf_Dbl(QStringLiteral(" 1.25 "))), "1.25");
    // Text that merely begins with a digit is not numeric as a whole, so the answer is 0 rather
    // than 1.
    row("Dbl of a letter", QString::number(C::puf_Dbl(QStringLiteral("1a"))), "0");
    row("Str of Null", C::puf_Str(null), "");
    row("Str of a number", C::puf_Str(12), "12");
    {
        // The clock is held in a block of its own because the override ends with its scope; the
        // row has to be computed inside it.
        const Common::ClockOverride clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        row("Age2BD 30", C::pufAge2BD(30), "1996/12/14");
    }
    {
        // 2027 has no 29 February, so one year back from 2028/02/29 falls on the last day of that
        // month, the 28th.
        const Common::ClockOverride clock(QDateTime(QDate(2028, 2, 29), QTime(10, 0)));
        row("Age2BD from 29 February", C::pufAge2BD(1), "2027/02/28");
    }
    row("Age2BD 0", C::pufAge2BD(0), "");
    row("Age2BD negative", C::pufAge2BD(-1), "");
    row("Dt2Dt eight digits", C::pufDt2Dt(QStringLiteral("20260401")), "2026/04/01");
    // Eight digits are not enough: month 13 exists in no calendar, so the answer is empty instead
    // of a date rolled over into the next year.
    row("Dt2Dt no date", C::pufDt2Dt(QStringLiteral("20261301")), "");
    row("Dt2Dt empty", C::pufDt2Dt(QString()), "");
}

void tst_CondView::utility_members()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void tst_CondView::each_kind_writes_its_clause_and_the_views_follow()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    // The expected age clause holds fixed birth dates, so the day of the rebuild has to be fixed
    // as well.
    const Common::ClockOverride clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    searchFixture(cn);
    for (const ClauseCase& c : clauseCases()) {
        const QString name = QString::fromUtf8(c.name);
        // Only the stored conditions are cleared between cases. Customers, catalogue and master
        // rows stay, and a case chooses its items by the conditions it stores.
        cn.Execute(QStringLiteral("DELETE FROM CDEFINE"));
        for (const Cond& cond : c.conds) condition(cn, cond);
        CondViewLib::CondViewC1 cv;
        QVERIFY2(cv.Rebuild(cn, QStringLiteral("*")) == 1, qPrintable(name + u' ' + msgs.Codes().join(u',')));
        // The clause texts are compared character by character, blanks included, and the brackets
        // in the failure text make a stray blank at either end visible.
        QVERIFY2(cv.WhereSql() == c.where, qPrintable(name + QStringLiteral(": [") + cv.WhereSql() + u']'));
        QVERIFY2(cv.StoreSql() == c.store, qPrintable(name + QStringLiteral(": [") + cv.StoreSql() + u']'));
        QVERIFY2(cv.HavingSql() == c.having, qPrintable(name + QStringLiteral(": [") + cv.HavingSql() + u']'));
        const QList<qint64> v1 = keys(cn, QStringLiteral("V_CM_SEARCH")), v2 = keys(cn, QStringLiteral("V_CM_SEARCH2"));
        QVERIFY2(v1 == c.listed, qPrintable(name));
        QVERIFY2(v2 == c.listed, qPrintable(name));
    }
    QVERIFY(msgs.Codes().isEmpty());
}

// "%" is a stored pattern's only wildcard: "[ｲ]" is the three characters
// themselves, not a set of one character, and a "[" left open is a "[".
void tst_CondView::a_bracket_in_a_stored_pattern_is_a_literal_character()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    // Keys 1 and 2 differ in the brackets alone, and 3 and 4 in the last character, so a bracket
    // read as a set would list the wrong one of a pair or miss the right one.
    const QStringList kana{QStringLiteral("ｱ[ｲ]ｳ"), QStringLiteral("ｱｲｳ"), QStringLiteral("ｶｷ["), QStringLiteral("ｶｷｸ")};
    for (int key = 1; key <= int(kana.size()); ++key) {
        customer(cn, key, 0, 1, 0, 0, 0);
        // The customer helper has no kana argument, so the name is set afterwards; key 1 takes the
        // first entry of the list.
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_KANA_MEI = ") + Sql::Text(kana.at(key - 1))
                   + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = ") + Sql::Integer(key));
    }
    item(cn, 7, QStringLiteral("CUBS_KANA_MEI"), 13);
    condition(cn, Cond{7, {{7, {}, QStringLiteral("ｱ[ｲ]%")}, {8, {}, QStringLiteral("%ｷ[")}}});
    CondViewLib::CondViewC1 cv;
    QCOMPARE(cv.Rebuild(cn, QStringLiteral("*")), 1);
    // An opening bracket is written as the one-character set [[], and a closing one needs nothing.
    // 'ｱ[[]ｲ]%' therefore matches "ｱ[ｲ]ｳ" but not "ｱｲｳ", and '%ｷ[[]' matches "ｶｷ[".
    QCOMPARE(cv.WhereSql(), QStringLiteral(" (  ( CUBS_KANA_MEI LIKE 'ｱ[[]ｲ]%' )  OR  ( CUBS_KANA_MEI LIKE '%ｷ[[]' )  ) "));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 3}));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH2")), (QList<qint64>{1, 3}));
    QVERIFY(msgs.Codes().isEmpty());
}

// An age condition whose birth date no date column holds (an age of 2^31
// years or more among them) refuses the rebuild like any condition that
// cannot be written; the views keep the customers they listed.
void tst_CondView::ages_out_of_reach_are_refused_and_the_views_stay()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    const Common::ClockOverride clock(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    searchFixture(cn);
    condition(cn, Cond{2, {{11, "20"}, {12, "29"}}});
    // The views of the 20 to 29 condition are the ones that have to survive; customers 2 and 5 are
    // in that range on the fixed day.
    QCOMPARE(rebuild(cn), 1);
    const QList<qint64> before{2, 5};
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), before);

    struct Case {
        const char* name;
        int slot;
        const char* age;
    };
    // Slot 12 takes one year more than the age. So 273 leads to 2026 - 274 = 1752, before 1753,
    // where an SQL Server datetime begins, and 2147483647 no longer fits 32 bits once the year is
    // added. In slot 11 an age of -7974 leads to the year 10000, past 9999.
    const Case cases[] = {
        {"oldest 2^31", 12, "2147483648"},
        {"youngest 2^31", 11, "2147483648"},
        {"oldest 2^31 - 1", 12, "2147483647"},
        {"youngest -2^31", 11, "-2147483648"},
        {"youngest far past 2^31", 11, "99999999999999"},
        {"oldest before the earliest date", 12, "273"},
        {"youngest after the latest date", 11, "-7974"},
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("DELETE FROM CDEFINE"));
        condition(cn, Cond{2, {{c.slot, QString::fromLatin1(c.age)}}});
        msgs.Clear();
        QVERIFY2(rebuild(cn) == -1, c.name);
        // One code in the list also means one box: the refusal is reported once, by the builder,
        // and not again by the steps above it.
        QVERIFY2(msgs.Codes() == QStringList{QStringLiteral("10005")}, c.name);
        QVERIFY2(!cn.InTransaction(), c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == before, c.name);
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH2")) == before, c.name);
    }
    // The oldest age a date column still reaches is written.
    cn.Execute(QStringLiteral("DELETE FROM CDEFINE"));
    // 2026 - 273 is 1753, and the day after 12/14 gives 1753/12/15, just within reach. No customer
    // is older, so all the live ones are listed.
    condition(cn, Cond{2, {{12, "272"}}});
    CondViewLib::CondViewC1 cv;
    QCOMPARE(cv.Rebuild(cn, QStringLiteral("*")), 1);
    QCOMPARE(cv.WhereSql(), QStringLiteral(" ( CUBS_BIRTH_DT >= '1753/12/15'  ) "));
    QCOMPARE(keys(cn, QStringLiteral("V_CM_SEARCH")), (QList<qint64>{1, 2, 3, 5}));
}

// The sources of the boxes of a rebuild, one failing step each: the pass,
// each clause builder that can fail, the view statements. Every failure
// leaves the views as they stood. The master-definition reader is made
// before the first condition is read, so a reader that cannot be made stops
// the pass even with no condition left, which would otherwise list every
// live customer. Each box's handler makes the messages by their name:
// messages that cannot be made raise to the caller of the rebuild, named
// on the first line, with the views as they stood.
void tst_CondView::each_failing_step_is_reported_under_its_own_source()
{
    QFETCH(QString, engine);
    // A case is a fault applied after a good rebuild and what the next rebuild must report.
    // whenBack matters only where unmake is given; an empty list there means that the rebuild is
    // still refused once the component is back, because the fault itself remains.
    struct Case {
        const char* name;
        std::function<void(Ado::Connection&)> fault;
        QString selectList;
        // Empty: no box, the failure raises to the caller of the rebuild.
        QString code, source;
        // Held over the failing rebuild: a component that cannot be made.
        std::function<std::shared_ptr<void>()> unmake = {};
        // The live customers of the views once the component is back.
        QList<qint64> whenBack = {1, 2};
    };
    // With no conditions left, a pass that went on regardless would list customers 1 and 2,
    // whereas a stopped one leaves the standing views with customer 2.
    const auto noConditions = [](Ado::Connection& cn) { cn.Execute(QStringLiteral("DELETE FROM CDEFINE")); };
    const QList<Case> cases{
        {"conditions unreadable", [](Ado::Connection& cn) { cn.Execute(QStringLiteral("DROP TABLE CDEFINE")); },
         QStringLiteral("*"), QStringLiteral("10005"), QStringLiteral("CondView.prs_CreateSQL")},
        {"birth date of an age out of reach",
         [](Ado::Connection& cn) {
             item(cn, 2, QStringLiteral("CUBS_BIRTH_DT"), 2);
             condition(cn, Cond{2, {{12, "2147483648"}}});
         },
         QStringLiteral("*"), QStringLiteral("10005"), QStringLiteral("CondView.prs_CreateSQLparamDT_Birth")},
        {"code list unreadable",
         [](Ado::Connection& cn) {
             // ITEM_NO 11 with kind 10 goes to the builder that reads the code names, so dropping
             // their table makes that builder fail. The field itself is a valid stem.
             item(cn, 11, QStringLiteral("CUBS_BUY"), 10);
             condition(cn, Cond{11, {{1, "1"}}});
             cn.Execute(QStringLiteral("DROP TABLE MITEMDTL"));
         },
         QStringLiteral("*"), QStringLiteral("10005"), QStringLiteral("CondView.prs_CreateSQLparamFG")},
        {"event flag that is no column",
         [](Ado::Connection& cn) {
             // ITEM_NO 12 selects the builder of event answers; the same field under 40 below goes
             // to the one for other code flags. The two cases differ in the source the box must
             // name.
             item(cn, 12, QStringLiteral("CUBS_NOPE"), 10);
             condition(cn, Cond{12, {{1, "1"}}});
         },
         QStringLiteral("*"), QStringLiteral("10005"), QStringLiteral("CondView.prs_CreateSQLparamFG_Event")},
        {"code flag that is no column",
         [](Ado::Connection& cn) {
             item(cn, 40, QStringLiteral("CUBS_NOPE"), 10);
             condition(cn, Cond{40, {{1, "1"}}});
         },
         QStringLiteral("*"), QStringLiteral("10005"), QStringLiteral("CondView.prs_CreateSQLparamFG2")},
        {"view that cannot be created", [](Ado::Connection&) {}, QStringLiteral("NO_SUCH_COLUMN"),
         QStringLiteral("11001"), QStringLiteral("CondView.Prfn_CM_TEIGI_SQL")},
        {"master-definition reader cannot be made", noConditions, QStringLiteral("*"), QStringLiteral("10005"),
         QStringLiteral("CondView.prs_CreateSQL"),
         [] { return unmakeableDefinitions(QStringLiteral("オブジェクトを作成できません。")); }},
        {"master-definition reader made nothing", noConditions, QStringLiteral("*"), QStringLiteral("10005"),
         QStringLiteral("CondView.prs_CreateSQL"), [] { return unmakeableDefinitions(QString()); }},
        {"messages of the view statements' box cannot be made", [](Ado::Connection&) {}, QStringLiteral("NO_SUCH_COLUMN"),
         QString(), QString(), [] { return unmakeableMessages(QStringLiteral("オブジェクトを作成できません。")); }, {2}},
        {"messages of a builder's box made nothing",
         [](Ado::Connection& cn) {
             // The same fault as in the event case above, now with messages that cannot be made:
             // the box of the builder fails, and error 429 leaves Rebuild in its place.
             item(cn, 12, QStringLiteral("CUBS_NOPE"), 10);
             condition(cn, Cond{12, {{1, "1"}}});
         },
         QStringLiteral("*"), QString(), QString(), [] { return unmakeableMessages(QString()); }, {}},
    };
    for (const Case& c : cases) {
        // Each case gets a database of its own, since some of the faults drop tables that a later
        // case needs.
        auto db = ShopTest::TestDb::forEngine(engine);
        if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
        Ado::Connection& cn = db->connection();
        Platform::ScriptedMessageService msgs;
        customer(cn, 1, 0, 1, 0, 3, 0);
        customer(cn, 2, 0, 2, 0, 5, 0);
        item(cn, 1, QStringLiteral("CUBS_SEX"), 3);
        condition(cn, 1, QStringLiteral("2"));
        // This rebuild has to come before the fault and before any component is taken away, for it
        // needs them itself; it leaves views that list customer 2.
        QCOMPARE(rebuild(cn), 1);
        c.fault(cn);
        std::shared_ptr<void> unmade = c.unmake ? c.unmake() : nullptr;
        if (c.code.isEmpty()) {
            // An empty value after the try block means that the rebuild returned normally, which
            // is a failure of the case as well.
            std::optional<Platform::ComError> raised;
            try {
                rebuild(cn, c.selectList);
            } catch (const Platform::ComError& e) {
                raised = e;
            }
            QVERIFY2(raised, c.name);
            QVERIFY2(raised->Number() == 429, c.name);
            // The creator above throws with the component's name as source, yet the caller sees
            // the creating function as source and the name on the first line of the description. A
            // creator that made nothing has to look the same.
            QVERIFY2(raised->Source() == u"CreateObject Function", c.name);
            QVERIFY2(raised->Description().startsWith(QStringLiteral("SysCommon.SysCommonC1\r\n")), c.name);
            QVERIFY2(msgs.Count() == 0, c.name);
            QVERIFY2(!cn.InTransaction(), c.name);
        } else {
            QVERIFY2(rebuild(cn, c.selectList) == -1, c.name);
            QVERIFY2(msgs.Codes() == QStringList{c.code}, qPrintable(QLatin1String(c.name) + u' ' + msgs.Codes().join(u',')));
            QVERIFY2(msgs.Last().source == c.source, qPrintable(QLatin1String(c.name) + u' ' + msgs.Last().source));
        }
        // The standing views can still be queried after CDEFINE or MITEMDTL is gone, because the
        // conditions were written into their statements as values.
        QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == QList<qint64>{2}, c.name);
        // Letting go of the registration brings the component back, and the rebuild is tried again
        // on the same database, showing that the failure left nothing behind.
        if (unmade) {
            // The component back, the same pass goes through.
            unmade.reset();
            if (c.whenBack.isEmpty()) {
                QVERIFY2(rebuild(cn, c.selectList) == -1, c.name);
                // The earlier failure raised without a box, so the one box counted here belongs to
                // this second attempt.
                QVERIFY2(msgs.Count() == 1, c.name);
            } else {
                // This rebuild uses the default "*" and not the case's select list, since
                // NO_SUCH_COLUMN would fail again. The view case keeps its condition on sex and
                // gets {2}; the cases whose conditions were deleted get {1, 2}.
                QVERIFY2(rebuild(cn) == 1, c.name);
                QVERIFY2(keys(cn, QStringLiteral("V_CM_SEARCH")) == c.whenBack, c.name);
            }
        }
    }
}

// The tests need an event-capable application object but no windows, so they also run on a machine
// without a display.
QTEST_GUILESS_MAIN(tst_CondView)
#include "tst_condview.moc"
