// The customer reader: the statement of every read, what a customer written
// through the save statement queue reads back as (on both engines), the
// hand-over of the pending rows, trimming, result codes and error reports.
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "SampleCustomer.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include "../Support.h"

#include <QtTest>

using namespace CustLookupLib;

namespace {

// A database and settings that point the reader (and the writer) at it.
struct Env {
    // Members are built in this order, and the settings take their connection string from the
    // database, so the database must stay first. On destruction the settings go before the
    // database they point at.
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;
    // Collects the messages raised while the environment lives. Tests count them to tell a silent
    // answer from a reported failure.
    Platform::ScriptedMessageService msgs;

    explicit Env(std::unique_ptr<ShopTest::TestDb> d)
        : db(std::move(d)), settings(std::make_unique<ShopTest::TestSettings>(db->connectionString()))
    {
    }
    Ado::Connection& cn() { return db->connection(); }

    // Writes the customer row by row through the save statement queue.
    void save(const SampleCustomer::Customer& c)
    {
        CustUpdateLib::CustUpdateC3 w;
        // A failed compare returns from save only, not from the test that called it. The test is
        // marked as failed but runs on without the customer.
        QCOMPARE(SampleCustomer::Queue(w, c), 0L);
        w.setDBCon(&cn());
        // The queue is executed inside one transaction and committed before save returns, so a
        // reader made afterwards finds the complete customer.
        cn().BeginTrans();
        w.Execute(c.base.UniqueKey());
        cn().CommitTrans();
    }
};

// Has to be a macro because QSKIP returns from the function it stands in, which must be the test
// itself. The test needs a data function that fills the "engine" column; an engine without a
// server is skipped and not failed.
#define ENV(env)                                                          \
    QFETCH(QString, engine);                                              \
    auto env##Db = ShopTest::TestDb::forEngine(engine);                   \
    if (!env##Db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server"); \
    Env env(std::move(env##Db))

// The quotes keep an empty text, shown as "", apart from Null in a failure message.
QString show(const QVariant& v)
{
    return v.isValid() ? QLatin1Char('"') + v.toString() + QLatin1Char('"') : QStringLiteral("Null");
}

// Every item of the row is what went in, in the order of the column list,
// Null kept apart from the empty text.
void compareRow(const KeyedRow& row, const QStringList& columns, const SampleCustomer::Expected& expected,
                const QString& where)
{
    // The lists are compared in order, so two swapped columns fail here before a value is looked
    // at.
    QCOMPARE(row.Keys(), columns);
    for (const QString& column : columns) {
        // Without this check a column missing from the expectation would yield an invalid variant
        // and pass for an expected Null.
        QVERIFY2(expected.contains(column), qPrintable(where + QStringLiteral(": nothing expected for ") + column));
        const QVariant actual = row.Item(column);
        const QVariant want = expected.value(column);
        // Null matches only Null. Other values must be held as text: a number 0 fails against "0"
        // although both print alike.
        QVERIFY2(actual.isValid() == want.isValid()
                     && (!want.isValid() || (actual.typeId() == QMetaType::QString && actual.toString() == want.toString())),
                 qPrintable(QStringLiteral("%1 %2: read %3, wrote %4").arg(where, column, show(actual), show(want))));
    }
}

void compareTable(const KeyedTable& rows, const QStringList& columns, const QList<SampleCustomer::Expected>& expected,
                  const QString& table)
{
    // A wrong row count returns here, which keeps the loop from reading past the end of the
    // expected list. A row that fails in the loop ends only its own comparison, so the later rows
    // are still checked and named, counted from 1.
    QCOMPARE(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        compareRow(rows.at(i), columns, expected.at(i), QStringLiteral("%1 row %2").arg(table).arg(i + 1));
}

// Blanks around a comma would stay in the names, so the lists must be written without them.
QStringList split(const QString& list)
{
    return list.split(QLatin1Char(','));
}

// Both ends are included: "CUBS_BUY%1_FLG" from 1 to 16 gives CUBS_BUY1_FLG up to CUBS_BUY16_FLG.
// A start above the end gives an empty list.
QStringList numbered(const QString& pattern, int from, int to)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << pattern.arg(n);
    return out;
}

} // namespace

// Checks the customer reader from its statement texts up to its answers, pending rows and
// messages. Qt Test calls a slot with a _data partner once for each row that the partner adds, so
// most database tests run once per engine. Those tests build their own environment and use their
// own customer keys, and therefore do not depend on one another's data. The usual path is to save
// a sample customer, change rows behind the reader where needed, call a Get method and then take
// the rows through the matching property.
class tst_CustLookup : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and each of its data rows, so code that asks this clock sees
    // the same moment in every run. cleanup puts the clock back even after a failure.
    void init() { Common::Clock::Set(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))); }
    void cleanup() { Common::Clock::Reset(); }

    void selectLists();
    void rowsSharingTheirKeys();
    void statementTexts();
    void customerReadsBackAsWritten_data() { ShopTest::addEngineRows(); }
    void customerReadsBackAsWritten();
    void salesOrderByKindOrSaleDate_data() { ShopTest::addEngineRows(); }
    void salesOrderByKindOrSaleDate();
    void trimmingKeepsLeadingBlanksOfPhonesOnly_data() { ShopTest::addEngineRows(); }
    void trimmingKeepsLeadingBlanksOfPhonesOnly();
    void pendingRowsAreHandedOverOnce_data() { ShopTest::addEngineRows(); }
    void pendingRowsAreHandedOverOnce();
    void deletedCustomerHasNoBaseRowButHistories_data() { ShopTest::addEngineRows(); }
    void deletedCustomerHasNoBaseRowButHistories();
    void keyThatIsNoWholeNumberSendsNothing_data();
    void keyThatIsNoWholeNumberSendsNothing();
    void failedReadIsReportedAndTheNextOneRuns_data() { ShopTest::addEngineRows(); }
    void failedReadIsReportedAndTheNextOneRuns();
    void settingsMissingOrWrong();
    void connectionThatCannotOpen();
    void failedOpeningHandsOverNothingFirst_data();
    void failedOpeningHandsOverNothingFirst();
    void statusTextFromTheErrorList();
    void messagesThatCannotBeMadeRaiseNamed_data();
    void messagesThatCannotBeMadeRaiseNamed();
    void version();
};

// Rebuilds the long CBASE list from its parts and compares it as one text, which fixes names,
// order and separators together. The groups add up as 27 + 80 + 12 + 16 + 5 + 6 = 146 columns. The
// shorter lists are written out in full.
void tst_CustLookup::selectLists()
{
    // The CBASE list in its eight groups.
    QStringList base = split(QStringLiteral(
        "CUBS_STORE_NO,CUBS_UNIQUE_KEY,CUBS_INQ_NO,CUBS_CUSTOMER_NO,CUBS_KANA_MEI,CUBS_CUSTOM_MEI,CUBS_TELKEY,"
        "CUBS_FAMILY_KEY,CUBS_FAMILY_KBN,CUBS_FAMILY_CD,CUBS_FAMILY_CNT,CUBS_KARUTE_NO,CUBS_DATA_FLG,CUBS_SEX,"
        "CUBS_BIRTH_DT,CUBS_BIRTH_MD,CUBS_VISIT_DT,CUBS_HOME_TEL,CUBS_CARRY_TEL,CUBS_CONNECT_TEL,CUBS_CONNECT_KBN,"
        "CUBS_CONNECT_CMT,CUBS_E_MAIL,CUBS_MAILNO,CUBS_ADDRESS1,CUBS_ADDRESS2,CUBS_KATAGAKI"));
    base << numbered(QStringLiteral("CUBS_BUY%1_FLG"), 1, 16) << numbered(QStringLiteral("CUBS_FREE_%1"), 1, 16)
         << numbered(QStringLiteral("CUBS_FREE_17_%1"), 1, 16) << numbered(QStringLiteral("CUBS_FREE_18_%1"), 1, 16)
         << numbered(QStringLiteral("CUBS_FREE_19_%1"), 1, 16);
    base << split(QStringLiteral("CUBS_LICENCE_UPD,CUBS_NEWBST_COMING,CUBS_BUY_TIMES,CUBS_F_DEGREE_SUM,"
                                 "CUBS_N_DEGREE_SUM,CUBS_CYL_SUM,CUBS_GL_AMT_SUM,CUBS_CL_AMT_SUM,CUBS_OTH_AMT_SUM,"
                                 "CUBS_HO_AMT_SUM,CUBS_DM_FLG,CUBS_REMARKS"));
    base << numbered(QStringLiteral("CUBS_EVENT_FLG_%1"), 1, 16);
    base << split(QStringLiteral("CUBS_LYRA_KEY,CUBS_LYRA_LINK,CUBS_JPG_PATH,CUBS_AREA_CD,CUBS_ADRES_VAR_CD"));
    base << numbered(QStringLiteral("CUBS_YOBI%1"), 1, 6);
    QCOMPARE(base.size(), 146);
    QCOMPARE(Statements::BaseFields(), base.join(QLatin1Char(',')));
    // These names lie just outside the numbered groups: there are columns CUBS_FREE_17_1 to
    // CUBS_FREE_17_16, but none called CUBS_FREE_17 or CUBS_FREE_17_17. The list was found equal
    // to BaseFields above, so the checks hold for the reader's list too.
    QVERIFY(!base.contains(QStringLiteral("CUBS_FREE_17")));
    QVERIFY(!base.contains(QStringLiteral("CUBS_FREE_20")));
    QVERIFY(!base.contains(QStringLiteral("CUBS_FREE_17_17")));
    QVERIFY(!base.contains(QStringLiteral("CUBS_EVENT_FLG_17")));

    QCOMPARE(Statements::GlBaseFields(), QStringLiteral(
        "GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_HISTORY_NO,GLS_EXAM_DT,GLS_INQ_NO,GLS_USE_PUR,GLS_PUR_DISTANCE,GLS_TUNING,"
        "GLS_INT_CD,GLS_CLERK_CD,GLS_ATUKAI_NO,GLS_NAKED_SIGHT_1,GLS_NAKED_SIGHT_2,GLS_NAKED_SIGHT_3,GLS_LENS_COLR1,"
        "GLS_LENS_NODO1,GLS_LENS_NODO_UD1,GLS_SPEC_1,GLS_COLR_CLS1,GLS_MATERIAL_CD1,GLS_CYL_CTRL1,GLS_LENS_COLR2,"
        "GLS_LENS_NODO2,GLS_LENS_NODO_UD2,GLS_SPEC_2,GLS_COLR_CLS2,GLS_MATERIAL_CD2,GLS_CYL_CTRL2,GLS_OPHT_MEDIC,"
        "GLS_REMARKS,GLS_OD_KIND_FLG,GLS_1_F_DEGREE_N,GLS_1_N_DEGREE_N,GLS_1_CYL_N,GLS_2_F_DEGREE_N,GLS_2_N_DEGREE_N,"
        "GLS_2_CYL_N,GLS_3_F_DEGREE_N,GLS_3_N_DEGREE_N,GLS_3_CYL_N,GLS_4_F_DEGREE_N,GLS_4_N_DEGREE_N,GLS_4_CYL_N,"
        "GLS_YOBI1,GLS_YOBI2,GLS_YOBI3"));
    QCOMPARE(Statements::GlDtlFields(), QStringLiteral(
        "GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_HISTORY_NO,GLS_KIND1,GLS_INQ_NO,GLS_SIGHT_1,GLS_SIGHT_2,GLS_SIGHT_3,GLS_S_1,"
        "GLS_C_1,GLS_AX_1,GLS_ADD_1,GLS_P1_1,GLS_B1_1,GLS_HEN1_1,GLS_P_WAY1_1,GLS_PD_1,GLS_NPD_1,GLS_EYE_POINT_1,"
        "GLS_S_2,GLS_C_2,GLS_AX_2,GLS_ADD_2,GLS_P1_2,GLS_B1_2,GLS_HEN1_2,GLS_P_WAY1_2,GLS_PD_2,GLS_NPD_2,"
        "GLS_EYE_POINT_2"));
    QCOMPARE(Statements::CnBaseFields(), QStringLiteral(
        "CNT_STORE_NO,CNT_UNIQUE_KEY,CNT_HISTORY_NO,CNT_EXAM_DT,CNT_INQ_NO,CNT_USE_PUR,CNT_DOCTOR_CD,CNT_INT_CD,"
        "CNT_CLERK_CD,CNT_ATUKAI_NO,CNT_NAKED_SIGHT_1,CNT_NAKED_SIGHT_2,CNT_NAKED_SIGHT_3,CNT_VK_1,CNT_HK_1,"
        "CNT_KRT_AX_1,CNT_VK_2,CNT_HK_2,CNT_KRT_AX_2,CNT_SYORI_KBN1,CNT_SYORI_KBN2,CNT_ALLERGY,CNT_YY,CNT_TIME,"
        "CNT_REMARKS,CNT_1_F_DEGREE_N,CNT_1_N_DEGREE_N,CNT_1_CYL_N,CNT_2_F_DEGREE_N,CNT_2_N_DEGREE_N,CNT_2_CYL_N,"
        "CNT_3_F_DEGREE_N,CNT_3_N_DEGREE_N,CNT_3_CYL_N,CNT_4_F_DEGREE_N,CNT_4_N_DEGREE_N,CNT_4_CYL_N,CNT_YOBI1,"
        "CNT_YOBI2,CNT_YOBI3"));
    QCOMPARE(Statements::CnDtlFields(), QStringLiteral(
        "CNT_STORE_NO,CNT_UNIQUE_KEY,CNT_HISTORY_NO,CNT_KIND1,CNT_INQ_NO,CNT_SIGHT_1,CNT_SIGHT_2,CNT_SIGHT_3,CNT_BC_1,"
        "CNT_P_1,CNT_C_1,CNT_AX_1,CNT_SIZ_1,CNT_ADD_1,CNT_BC_2,CNT_P_2,CNT_C_2,CNT_AX_2,CNT_SIZ_2,CNT_ADD_2"));
    QCOMPARE(Statements::HoBaseFields(), QStringLiteral(
        "HOC_STORE_NO,HOC_UNIQUE_KEY,HOC_HISTORY_NO,HOC_EXAM_DT,HOC_INQ_NO,HOC_USE_PUR,HOC_WEAR_EAR,HOC_DOCTOR_CD,"
        "HOC_INT_CD,HOC_SALES_CD,HOC_CLERK_CD,HOC_ATUKAI_NO,HOC_SERIAL_NO_R,HOC_SERIAL_NO_L,HOC_KARTE_NO,"
        "HOC_GUARANTEE_PERIOD,HOC_REMARKS1,HOC_REMARKS2,HOC_REMARKS3"));
    // Five leading columns and four groups of eleven make the 49 columns counted at the end.
    const QStringList hoDtl = QStringList{"HOCD_STORE_NO", "HOCD_UNIQUE_KEY", "HOCD_HISTORY_NO", "HOCD_KIND1",
                                          "HOCD_INQ_NO"}
        + numbered(QStringLiteral("HOCD_KIDOR_%1"), 1, 11) + numbered(QStringLiteral("HOCD_KODOR_%1"), 1, 11)
        + numbered(QStringLiteral("HOCD_KIDOL_%1"), 1, 11) + numbered(QStringLiteral("HOCD_KODOL_%1"), 1, 11);
    QCOMPARE(Statements::HoDtlFields(), hoDtl.join(QLatin1Char(',')));
    QCOMPARE(Statements::SaleFields(), QStringLiteral(
        "CSALE_STORE_NO,CSALE_UNIQUE_KEY,CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO,CSALE_INQ_NO,CSALE_SALE_DT,"
        "CSALE_INT_CD,CSALE_ATUKAI_NO,CSALE_CLERK_CD,CSALE_GOODS_KBN,CSALE_GOODS_NM,CSALE_GOODS_CD,CSALE_MAKER,"
        "CSALE_CLASS,CSALE_GOODS_QTY,CSALE_TANKA,CSALE_AMT,CSALE_SALE_DCNT,CSALE_S_TTL,CSALE_TAX,CSALE_RECP_DCNT,"
        "CSALE_TOTAL,CSALE_RL_KBN,CSALE_DUMMY"));
    QCOMPARE(Statements::SyokanFields(), QStringLiteral("CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1"));

    // The column counts the rows carry.
    QCOMPARE(split(Statements::GlBaseFields()).size(), 46);
    QCOMPARE(split(Statements::GlDtlFields()).size(), 30);
    QCOMPARE(split(Statements::CnBaseFields()).size(), 40);
    QCOMPARE(split(Statements::CnDtlFields()).size(), 20);
    QCOMPARE(split(Statements::HoBaseFields()).size(), 19);
    QCOMPARE(hoDtl.size(), 49);
    QCOMPARE(split(Statements::SaleFields()).size(), 25);
}

// Rows of one read share their keys; adding to one of them leaves the
// others as they were.
void tst_CustLookup::rowsSharingTheirKeys()
{
    // The names object and both rows hold the same index from here on. The second row is given one
    // value for three keys, so its other two columns must read as Null and still count.
    const KeyedRow::Names names(split(QStringLiteral("GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_REMARKS")));
    KeyedRow first(names, {QStringLiteral("012"), QStringLiteral("500"), QVariant()});
    const KeyedRow second(names, {QStringLiteral("013")});
    QCOMPARE(first.Count(), 3);
    QCOMPARE(second.Count(), 3);
    QCOMPARE(second.Item(QStringLiteral("GLS_STORE_NO")).toString(), QStringLiteral("013"));
    QCOMPARE(second.Item(QStringLiteral("gls_store_no")).toString(), QStringLiteral("013"));
    QVERIFY(second.IsNull(QStringLiteral("GLS_UNIQUE_KEY")));
    QCOMPARE(first.Text(QStringLiteral("Gls_Unique_Key")), QStringLiteral("500"));
    QVERIFY(first.IsNull(QStringLiteral("GLS_REMARKS")));

    // Three holders share the index at this point, so Add has to give the first row a copy of its
    // own. The checks that follow look at both sides: the new key is found at position 4 of the
    // first row, while the second still has three keys.
    first.Add(QStringLiteral("GLS_YOBI1"), QStringLiteral("7"));
    QCOMPARE(first.Count(), 4);
    QCOMPARE(first.Key(4), QStringLiteral("GLS_YOBI1"));
    QCOMPARE(first.Item(QStringLiteral("gls_yobi1")).toString(), QStringLiteral("7"));
    QCOMPARE(second.Count(), 3);
    QCOMPARE(second.Keys(), split(QStringLiteral("GLS_STORE_NO,GLS_UNIQUE_KEY,GLS_REMARKS")));
    QVERIFY(!second.Contains(QStringLiteral("GLS_YOBI1")));
    // A row built afterwards shows that the names object was not changed by the Add either.
    QVERIFY(!KeyedRow(names, {}).Contains(QStringLiteral("GLS_YOBI1")));

    try {
        // The key is held in upper case, so this lower-case spelling must be refused as a
        // duplicate. QFAIL is reached only when nothing was raised.
        first.Add(QStringLiteral("gls_store_no"), QStringLiteral("1"));
        QFAIL("a key held already was added");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), 457L);
    }
    try {
        // The third name folds to "A", which is held since the first, so the list is refused while
        // it is being indexed.
        KeyedRow::Names twice(split(QStringLiteral("A,B,a")));
        QFAIL("a key listed twice was taken");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), 457L);
    }
    try {
        second.Item(QStringLiteral("GLS_YOBI1"));
        QFAIL("a key not held was found");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), 5L);
    }
    // A default row has no index at all, and its key list must still be readable and empty.
    QCOMPARE(KeyedRow().Keys(), QStringList());
}

// Compares the statements to the letter, with 500 as the key in all of them. Even a blank before a
// comma in the sort order counts, so a harmless change of spacing has to be made here too.
void tst_CustLookup::statementTexts()
{
    const Common::CustomerKey k(500);
    // This is the one statement here with a condition on CUBS_DATA_FLG. The histories are selected
    // by the key alone, so they can still be read when the customer's base row is left out.
    QCOMPARE(Statements::Base(k), QStringLiteral("Select ") + Statements::BaseFields()
                                      + QStringLiteral(" From CBASE Where CUBS_DATA_FLG<>2 And CUBS_UNIQUE_KEY=500"));
    QCOMPARE(Statements::GlBase(k), QStringLiteral("Select ") + Statements::GlBaseFields()
                                        + QStringLiteral(" From CGLASBS Where GLS_UNIQUE_KEY=500 Order By GLS_EXAM_DT ,GLS_HISTORY_NO"));
    QCOMPARE(Statements::GlDtl(k), QStringLiteral("Select ") + Statements::GlDtlFields()
                                       + QStringLiteral(" From CGLASDTL Where GLS_UNIQUE_KEY=500 Order By GLS_HISTORY_NO"));
    QCOMPARE(Statements::CnBase(k), QStringLiteral("Select ") + Statements::CnBaseFields()
                                        + QStringLiteral(" From CCNTBS Where CNT_UNIQUE_KEY=500 Order By CNT_EXAM_DT ,CNT_HISTORY_NO"));
    QCOMPARE(Statements::CnDtl(k), QStringLiteral("Select ") + Statements::CnDtlFields()
                                       + QStringLiteral(" From CCNTDTL Where CNT_UNIQUE_KEY=500 Order By CNT_HISTORY_NO,CNT_KIND1"));
    QCOMPARE(Statements::HoBase(k), QStringLiteral("Select ") + Statements::HoBaseFields()
                                        + QStringLiteral(" From CHOCHOBS Where HOC_UNIQUE_KEY=500 Order By HOC_EXAM_DT ,HOC_HISTORY_NO"));
    QCOMPARE(Statements::HoDtl(k), QStringLiteral("Select ") + Statements::HoDtlFields()
                                       + QStringLiteral(" From CHOCHODTL Where HOCD_UNIQUE_KEY=500 Order By HOCD_HISTORY_NO"));
    QCOMPARE(Statements::Syokan(k), QStringLiteral(
        "Select CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1 From CSYOKN Where CMNT_UNIQUE_KEY=500"));
    // The common start of the five sale statements. Without a kind, the lines are sorted by kind
    // first. With a kind, a condition replaces that sort column, and kind 3 alone puts the sale
    // date in front of the history number.
    const QString sale = QStringLiteral("Select ") + Statements::SaleFields() + QStringLiteral(" From CSALE Where CSALE_UNIQUE_KEY=500");
    QCOMPARE(Statements::Sale(k, emALL_Komono), sale + QStringLiteral(" Order By CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO"));
    QCOMPARE(Statements::Sale(k, emGlassKomono),
             sale + QStringLiteral(" And CSALE_KIND=1 Order By CSALE_HISTORY_NO,CSALE_LINE_NO"));
    QCOMPARE(Statements::Sale(k, emContactKomono),
             sale + QStringLiteral(" And CSALE_KIND=2 Order By CSALE_HISTORY_NO,CSALE_LINE_NO"));
    QCOMPARE(Statements::Sale(k, emOtherKomono),
             sale + QStringLiteral(" And CSALE_KIND=3 Order By CSALE_SALE_DT,CSALE_HISTORY_NO,CSALE_LINE_NO"));
    QCOMPARE(Statements::Sale(k, emHochoKomono),
             sale + QStringLiteral(" And CSALE_KIND=4 Order By CSALE_HISTORY_NO,CSALE_LINE_NO"));
}

// Saves two customers and reads both back, so a read that ignored its key would return rows of the
// other and fail. Nearly all values are expected exactly as the sample lists them; the two cases
// changed below are the exceptions that are set by hand.
void tst_CustLookup::customerReadsBackAsWritten()
{
    ENV(env);
    SampleCustomer::Customer first = SampleCustomer::Make(700, 1);
    SampleCustomer::Customer second = SampleCustomer::Make(701, 2, QStringLiteral("002"));
    // A blank chart number is stored as written and reads back as the empty
    // text, not as Null; so does an empty store code.
    second.base.Set(QStringLiteral("CUBS_KARUTE_NO"), QStringLiteral(" "));
    // The expectation is changed along with the record, since the blank that was written is
    // trimmed when it is read.
    second.expBase.insert(QStringLiteral("CUBS_KARUTE_NO"), QStringLiteral(""));
    second.glassBase[0].StoreCd = QString();
    second.expGlassBase[0].insert(QStringLiteral("GLS_STORE_NO"), QStringLiteral(""));
    env.save(first);
    env.save(second);

    for (const SampleCustomer::Customer* c : {&first, &second}) {
        const QString key = c->base.UniqueKey().text();
        // A new reader for each customer starts with nothing pending, so no rows of the first can
        // appear among those of the second.
        CustLookupC1 reader;
        QCOMPARE(reader.DBStatus(), emDbNomal);
        QCOMPARE(reader.DBStatusString(), QString());
        QStringList sent;
        // The trace collects the statements in the order sent, which the checks by position at the
        // end of the loop rely on.
        reader.setTrace([&](const QString& sql) { sent << sql; });

        QCOMPARE(reader.GetBaseData(key), emRetSuccess);
        // Taking the property hands over the pending rows. The sale reads further down need this:
        // without it, the second would add its lines to those of the first.
        compareRow(reader.CustomerBase(), split(Statements::BaseFields()), c->expBase, QStringLiteral("CBASE"));
        QCOMPARE(reader.GetGlBaseData(key), emRetSuccess);
        compareTable(reader.GlassBase(), split(Statements::GlBaseFields()), c->expGlassBase, QStringLiteral("CGLASBS"));
        QCOMPARE(reader.GetGlDtlData(key), emRetSuccess);
        compareTable(reader.GlassDtl(), split(Statements::GlDtlFields()), c->expGlassDtl, QStringLiteral("CGLASDTL"));
        QCOMPARE(reader.GetCnBaseData(key), emRetSuccess);
        compareTable(reader.ContactBase(), split(Statements::CnBaseFields()), c->expContactBase, QStringLiteral("CCNTBS"));
        QCOMPARE(reader.GetCnDtlData(key), emRetSuccess);
        compareTable(reader.ContactDtl(), split(Statements::CnDtlFields()), c->expContactDtl, QStringLiteral("CCNTDTL"));
        QCOMPARE(reader.GetHoBaseData(key), emRetSuccess);
        compareTable(reader.HochoBase(), split(Statements::HoBaseFields()), c->expHochoBase, QStringLiteral("CHOCHOBS"));
        QCOMPARE(reader.GetHoDtlData(key), emRetSuccess);
        compareTable(reader.HochoDtl(), split(Statements::HoDtlFields()), c->expHochoDtl, QStringLiteral("CHOCHODTL"));
        QCOMPARE(reader.GetSyokanData(key), emRetSuccess);
        compareRow(reader.CustomerSyokan(), split(Statements::SyokanFields()), c->expSyokan, QStringLiteral("CSYOKN"));
        QCOMPARE(reader.GetSaleData(key, emALL_Komono), emRetSuccess);
        compareTable(reader.CustomerSale(), split(Statements::SaleFields()), c->expSale, QStringLiteral("CSALE"));
        // The sample's five sale lines are stored by kind as 1, 1, 2, 3, 4. Kind 1 is therefore
        // the first two expected lines and kind 4 the one at index 4.
        QCOMPARE(reader.GetSaleData(key, emGlassKomono), emRetSuccess);
        compareTable(reader.CustomerSale(), split(Statements::SaleFields()), c->expSale.mid(0, 2), QStringLiteral("CSALE kind 1"));
        QCOMPARE(reader.GetSaleData(key, emHochoKomono), emRetSuccess);
        compareTable(reader.CustomerSale(), split(Statements::SaleFields()), c->expSale.mid(4, 1), QStringLiteral("CSALE kind 4"));

        // What was sent is the statement texts, with the key as given.
        QCOMPARE(sent.size(), 11);
        // Eight different reads and three sale reads make eleven statements. Index 0 is the base
        // read, 7 the comment read and 10 the last sale read.
        QCOMPARE(sent.at(0), Statements::Base(c->base.UniqueKey()));
        QCOMPARE(sent.at(7), Statements::Syokan(c->base.UniqueKey()));
        QCOMPARE(sent.at(10), Statements::Sale(c->base.UniqueKey(), emHochoKomono));
    }
    // Successful reads must not show a message.
    QCOMPARE(env.msgs.Count(), 0);
}

void tst_CustLookup::salesOrderByKindOrSaleDate()
{
    ENV(env);
    SampleCustomer::Customer c = SampleCustomer::Make(710, 1);
    // A second other-goods record sold before the first one.
    CustUpdateLib::UriageData extra = c.sale.at(3);
    // The added line has the higher history number but the earlier sale date, so the two sort
    // orders give different results and can be told apart.
    extra.HistoryNo = 2;
    extra.LineNo = 1;
    extra.SaleDate = QStringLiteral("2022/12/24");
    // Put in front of the queue, so the order of writing cannot produce the order expected for all
    // kinds by chance.
    c.sale.prepend(extra);
    env.save(c);

    CustLookupC1 reader;
    auto lines = [&](emSaleKind kind) {
        // QCOMPARE returns without a value, which the outer lambda cannot do because it returns a
        // list. The inner lambda takes that return; a failure is recorded and the lines are still
        // collected.
        [&] { QCOMPARE(reader.GetSaleData(QStringLiteral("710"), kind), emRetSuccess); }();
        QStringList out;
        for (const KeyedRow& row : reader.CustomerSale())
            out << row.Text(QStringLiteral("CSALE_KIND")) + QLatin1Char('/') + row.Text(QStringLiteral("CSALE_HISTORY_NO"))
                    + QLatin1Char('/') + row.Text(QStringLiteral("CSALE_LINE_NO"));
        return out;
    };
    // Across all kinds the history number decides within kind 3, so 3/1/4 comes before 3/2/1.
    QCOMPARE(lines(emALL_Komono), (QStringList{"1/1/1", "1/1/2", "2/1/3", "3/1/4", "3/2/1", "4/1/5"}));
    // For kind 3 alone the sale date decides, so the line sold earlier comes first in spite of its
    // higher history number.
    QCOMPARE(lines(emOtherKomono), (QStringList{"3/2/1", "3/1/4"}));
    QCOMPARE(lines(emContactKomono), QStringList{"2/1/3"});
}

void tst_CustLookup::trimmingKeepsLeadingBlanksOfPhonesOnly()
{
    ENV(env);
    env.save(SampleCustomer::Make(720, 1));
    // The values are set by a direct update, so the blanks reach the table without passing through
    // the save queue.
    env.cn().Execute(QStringLiteral(
        "Update CBASE Set CUBS_HOME_TEL = '  03-1 ', CUBS_CARRY_TEL = ' 090 ', CUBS_CONNECT_TEL = '   ', "
        "CUBS_KATAGAKI = '  ﾋﾞﾙ 3F  ', CUBS_ADDRESS2 = '    ', CUBS_FAMILY_CNT = 0 Where CUBS_UNIQUE_KEY = 720"));
    env.cn().Execute(QStringLiteral("Update CGLASBS Set GLS_REMARKS = '  both sides  ' Where GLS_UNIQUE_KEY = 720"));
    CustLookupC1 reader;
    QCOMPARE(reader.GetBaseData(QStringLiteral("720")), emRetSuccess);
    // Kept in a variable because the property hands the row over once; asking the reader again
    // would give an empty row.
    const KeyedRow base = reader.CustomerBase();
    QCOMPARE(base.Count(), 146);
    // Phone columns lose only their trailing blanks: "  03-1 " becomes "  03-1". A phone number of
    // blanks alone becomes the empty text and not Null.
    QCOMPARE(base.Item(QStringLiteral("CUBS_HOME_TEL")), QVariant(QStringLiteral("  03-1")));
    QCOMPARE(base.Item(QStringLiteral("CUBS_CARRY_TEL")), QVariant(QStringLiteral(" 090")));
    QCOMPARE(base.Item(QStringLiteral("CUBS_CONNECT_TEL")), QVariant(QStringLiteral("")));
    // Other text is trimmed at both ends, so the two blanks in front are gone while the one inside
    // stays.
    QCOMPARE(base.Item(QStringLiteral("CUBS_KATAGAKI")), QVariant(QStringLiteral("ﾋﾞﾙ 3F")));
    QCOMPARE(base.Item(QStringLiteral("CUBS_ADDRESS2")), QVariant(QStringLiteral("")));
    // A zero arrives as the text "0", which keeps it apart from Null and from an empty text.
    QCOMPARE(base.Item(QStringLiteral("CUBS_FAMILY_CNT")), QVariant(QStringLiteral("0")));
    QVERIFY(base.IsNull(QStringLiteral("CUBS_YOBI2")));
    QCOMPARE(base.Key(1), QStringLiteral("CUBS_STORE_NO"));
    QCOMPARE(base.Key(2), QStringLiteral("CUBS_UNIQUE_KEY"));
    // Columns the writer stores but no list reads are not in the rows.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, base.Item(QStringLiteral("CUBS_UPD_DATE")));
    QCOMPARE(reader.GetGlBaseData(QStringLiteral("720")), emRetSuccess);
    const KeyedTable glass = reader.GlassBase();
    // Shows that the trimming at both ends holds for the history tables as well as for the base
    // row.
    QCOMPARE(glass.first().Item(QStringLiteral("GLS_REMARKS")), QVariant(QStringLiteral("both sides")));
    for (const KeyedRow& row : glass)
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, row.Item(QStringLiteral("GLS_UPD_DATETIME")));
}

void tst_CustLookup::pendingRowsAreHandedOverOnce()
{
    ENV(env);
    env.save(SampleCustomer::Make(730, 1));
    CustLookupC1 reader;
    const QString key = QStringLiteral("730");

    // A property read hands the rows over; the next one yields an empty collection.
    QVERIFY(!reader.HochoDtl().IsNothing());
    // The read finds two rows. The first use of the property takes both and the second finds none
    // left.
    QCOMPARE(reader.GetGlBaseData(key), emRetSuccess);
    QCOMPARE(reader.GlassBase().size(), 2);
    QCOMPARE(reader.GlassBase().size(), 0);

    // Two reads without taking: the rows of both, the first read's first.
    QCOMPARE(reader.GetGlDtlData(key), emRetSuccess);
    // The customer has four detail rows, so reading twice without taking them leaves eight. A
    // caller that wants one set must take the rows after each read.
    QCOMPARE(reader.GetGlDtlData(key), emRetSuccess);
    QCOMPARE(reader.GlassDtl().size(), 8);

    // A second base read before the row was taken fails on its first column;
    // the first row stays pending.
    QCOMPARE(reader.GetBaseData(key), emRetSuccess);
    // The row is changed between the two reads so that the remarks tell which of them the pending
    // row came from.
    env.cn().Execute(QStringLiteral("Update CBASE Set CUBS_REMARKS = 'changed' Where CUBS_UNIQUE_KEY = 730"));
    // The base row is a single row and not a table, so its columns cannot be added a second time.
    // The read answers an error and reports it once under its own name.
    QCOMPARE(reader.GetBaseData(key), emRetError);
    QCOMPARE(env.msgs.Codes(), QStringList{"11001"});
    QCOMPARE(env.msgs.Last().source, QStringLiteral("CustLookupC1.GetBaseData"));
    const KeyedRow base = reader.CustomerBase();
    QCOMPARE(base.Count(), 146);
    // The old remarks prove that the failed read neither replaced the pending row nor changed its
    // values.
    QCOMPARE(base.Text(QStringLiteral("CUBS_REMARKS")), QStringLiteral("likes 'round' frames; -- no"));
    // With the row taken, the same call succeeds and brings the changed remarks. The earlier
    // failure does not have to be cleared first.
    QCOMPARE(reader.GetBaseData(key), emRetSuccess);
    QCOMPARE(reader.CustomerBase().Text(QStringLiteral("CUBS_REMARKS")), QStringLiteral("changed"));
    QCOMPARE(reader.DBStatus(), emDbNomal);

    // A customer without rows in a table: no data, and nothing pending.
    QCOMPARE(reader.GetGlBaseData(QStringLiteral("731")), emRetNoData);
    QCOMPARE(reader.GlassBase().size(), 0);
    QCOMPARE(reader.GetSyokanData(QStringLiteral("731")), emRetNoData);
    QVERIFY(reader.CustomerSyokan().isEmpty());
}

void tst_CustLookup::deletedCustomerHasNoBaseRowButHistories()
{
    ENV(env);
    env.save(SampleCustomer::Make(740, 1));
    // The value 2 is the one that the base statement excludes, so this update hides the base row
    // and leaves the other tables as they were.
    env.cn().Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = 740"));
    CustLookupC1 reader;
    const QString key = QStringLiteral("740");
    QCOMPARE(reader.GetBaseData(key), emRetNoData);
    QVERIFY(reader.CustomerBase().isEmpty());
    QCOMPARE(reader.GetGlBaseData(key), emRetSuccess);
    QCOMPARE(reader.GetHoDtlData(key), emRetSuccess);
    QCOMPARE(reader.GetSyokanData(key), emRetSuccess);
    QCOMPARE(reader.GetSaleData(key, emALL_Komono), emRetSuccess);
    // All five sale lines of the sample are still there, so the hidden base row does not restrict
    // the histories.
    QCOMPARE(reader.CustomerSale().size(), 5);
}

// None of these texts is a plain whole number. Some are numbers in another notation, such as
// "7,500" or "7.5E2", and must not be turned into 7500 or 750. The last two begin with a valid
// number, so reading only the leading digits would wrongly accept them.
void tst_CustLookup::keyThatIsNoWholeNumberSendsNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  ";
    QTest::newRow("letter") << "12A";
    QTest::newRow("fraction") << "750.5";
    QTest::newRow("grouped") << "7,500";
    QTest::newRow("exponent") << "7.5E2";
    QTest::newRow("condition") << "750 Or 1=1";
    QTest::newRow("second statement") << "750; Delete From CBASE";
}

void tst_CustLookup::keyThatIsNoWholeNumberSendsNothing()
{
    QFETCH(QString, key);
    // No statement is expected to reach the database, so the engine makes no difference and SQLite
    // alone is used.
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    CustLookupC1 reader;
    // The connection must be open, or the reads would answer an error and the check for no data
    // would prove nothing about the key.
    QCOMPARE(reader.DBStatus(), emDbNomal);
    QStringList sent;
    reader.setTrace([&](const QString& sql) { sent << sql; });
    QCOMPARE(reader.GetBaseData(key), emRetNoData);
    QCOMPARE(reader.GetGlBaseData(key), emRetNoData);
    QCOMPARE(reader.GetGlDtlData(key), emRetNoData);
    QCOMPARE(reader.GetCnBaseData(key), emRetNoData);
    QCOMPARE(reader.GetCnDtlData(key), emRetNoData);
    QCOMPARE(reader.GetHoBaseData(key), emRetNoData);
    QCOMPARE(reader.GetHoDtlData(key), emRetNoData);
    QCOMPARE(reader.GetSyokanData(key), emRetNoData);
    QCOMPARE(reader.GetSaleData(key, emALL_Komono), emRetNoData);
    // The empty trace shows that the key was refused before a statement was sent. An answer of no
    // data alone could also come from a search that found nothing.
    QCOMPARE(sent, QStringList());
    QCOMPARE(msgs.Count(), 0);
}

void tst_CustLookup::failedReadIsReportedAndTheNextOneRuns()
{
    ENV(env);
    env.save(SampleCustomer::Make(760, 1));
    // The customer is complete apart from this one table, so just one kind of read fails and the
    // others can still succeed.
    env.cn().Execute(QStringLiteral("Drop Table CHOCHODTL"));
    CustLookupC1 reader;
    QCOMPARE(reader.GetHoDtlData(QStringLiteral("760")), emRetError);
    QCOMPARE(env.msgs.Codes(), QStringList{"11001"});
    const Platform::MessageRequest& shown = env.msgs.Last();
    QCOMPARE(shown.kind, QStringLiteral("dberror"));
    QCOMPARE(shown.source, QStringLiteral("CustLookupC1.GetHoDtlData"));
    // The provider's own text is expected in the message. Letter case is ignored because
    // PostgreSQL folds unquoted names to lower case.
    QVERIFY2(shown.text.contains(QStringLiteral("CHOCHODTL"), Qt::CaseInsensitive), qPrintable(shown.text));
    QCOMPARE(reader.HochoDtl().size(), 0);
    // A failed read is not a failed connection: the status stays normal and its text empty. The
    // next read on the same reader therefore runs as usual.
    QCOMPARE(reader.DBStatus(), emDbNomal);
    QCOMPARE(reader.DBStatusString(), QString());
    QCOMPARE(reader.GetHoBaseData(QStringLiteral("760")), emRetSuccess);
    QCOMPARE(reader.HochoBase().size(), 1);
}

// Goes through the settings that keep a reader from opening. They are looked at when a reader is
// made, so each change is followed by a new reader. Faulty settings show only in the status and
// its text; no message is expected.
void tst_CustLookup::settingsMissingOrWrong()
{
    Platform::ScriptedMessageService msgs;
    // The third value is the area. "3" is given the same status text as an area that is not set at
    // all.
    ShopTest::TestSettings settings(QStringLiteral("unused.db"), QStringLiteral("unused.db"), QStringLiteral("3"));
    const QString noArea = QStringLiteral("エリアをレジストリに設定してください");
    const QString noString = QStringLiteral("ＤＢ接続文字列をレジストリに設定してください");
    {
        CustLookupC1 reader;
        QCOMPARE(reader.DBStatus(), emDbError);
        QCOMPARE(reader.DBStatusString(), noArea);
        // The reads of a reader that did not open answer an error and still show nothing.
        QCOMPARE(reader.GetBaseData(QStringLiteral("1")), emRetError);
        QCOMPARE(reader.GetSaleData(QStringLiteral("1"), emALL_Komono), emRetError);
        QVERIFY(reader.CustomerBase().isEmpty());
    }
    settings.remove(QStringLiteral("area"));
    QCOMPARE(CustLookupC1().DBStatusString(), noArea);
    settings.set(QStringLiteral("area"), QStringLiteral("1"));
    // The area decides which connection string is needed: DBPARMC for area 1 and DBPARMS for area
    // 2. Leaving the needed one empty gives the same text in both cases.
    settings.set(QStringLiteral("DBPARMC"), QString());
    QCOMPARE(CustLookupC1().DBStatusString(), noString);
    settings.set(QStringLiteral("area"), QStringLiteral("2"));
    settings.set(QStringLiteral("DBPARMS"), QString());
    CustLookupC1 reader;
    QCOMPARE(reader.DBStatus(), emDbError);
    QCOMPARE(reader.DBStatusString(), noString);
    QCOMPARE(reader.GetGlBaseData(QStringLiteral("1")), emRetError);
    QCOMPARE(msgs.Count(), 0);
}

// Here the settings are complete and the opening itself fails. Unlike faulty settings, this shows
// a message, with code 11002 and the name of the opening step as its source.
void tst_CustLookup::connectionThatCannotOpen()
{
    Platform::ScriptedMessageService msgs;
    QTemporaryDir dir;
    // SQLite creates a missing file but not the folders above it, so this path cannot be opened.
    // The temporary folder makes sure that the path does not exist by chance.
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("no/such/folder/shop.db"));
    ShopTest::TestSettings settings(QStringLiteral("unused.db"), cs, QStringLiteral("2"));
    CustLookupC1 reader;
    QCOMPARE(reader.DBStatus(), emDbError);
    QCOMPARE(msgs.Codes(), QStringList{"11002"});
    QCOMPARE(msgs.Last().source, QStringLiteral("CustLookupC1.Class_Initialize"));
    // One line per provider error: number " : " description, each ending in
    // a line break.
    const QString status = reader.DBStatusString();
    // Asks for one or more lines and for nothing outside them. Each has a number with an optional
    // minus, the separator, a description that is not empty and a line break. The provider's
    // wording is left open.
    QVERIFY2(QRegularExpression(QStringLiteral("^(-?\\d+ : [^\\r\\n]+\\r\\n)+$")).match(status).hasMatch(),
             qPrintable(status));
    QCOMPARE(reader.GetBaseData(QStringLiteral("1")), emRetError);
    // Still one message after the read: the failure was shown at the opening, and a later read
    // only answers the error.
    QCOMPARE(msgs.Count(), 1);
}

void tst_CustLookup::failedOpeningHandsOverNothingFirst_data()
{
    // The two rows fail at different points, the first in the settings and the second at the
    // connection. What the properties answer afterwards must be the same.
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("folderMissing");   // else the settings name no database
    QTest::newRow("settings missing") << "3" << false;
    QTest::newRow("connection that cannot open") << "2" << true;
}

// After a failed opening nothing is pending: each property's first read
// gives no collection at all, every later one an empty collection.
void tst_CustLookup::failedOpeningHandsOverNothingFirst()
{
    QFETCH(QString, area);
    QFETCH(bool, folderMissing);
    Platform::ScriptedMessageService msgs;
    QTemporaryDir dir;
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("no/such/folder/shop.db"));
    ShopTest::TestSettings settings(QStringLiteral("unused.db"), folderMissing ? cs : QStringLiteral("unused.db"), area);
    CustLookupC1 reader;
    QCOMPARE(reader.DBStatus(), emDbError);
    // Each entry takes its property once and keeps the result in a variable, because a second call
    // for the size would already be a later read. The pair holds whether there was no collection
    // and how many items it had. Single rows count columns and tables count rows, and both are
    // brought to one type.
    const QList<std::function<std::pair<bool, qsizetype>()>> properties{
        [&] { auto r = reader.CustomerBase(); return std::pair(r.IsNothing(), qsizetype(r.Count())); },
        [&] { auto r = reader.GlassBase(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.GlassDtl(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.ContactBase(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.ContactDtl(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.CustomerSyokan(); return std::pair(r.IsNothing(), qsizetype(r.Count())); },
        [&] { auto r = reader.CustomerSale(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.HochoBase(); return std::pair(r.IsNothing(), r.size()); },
        [&] { auto r = reader.HochoDtl(); return std::pair(r.IsNothing(), r.size()); },
    };
    // A failure is named by its place in the list above, counted from 1.
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const auto first = properties[i]();
        QVERIFY2(first.first, qPrintable(QString::number(i + 1)));
        QCOMPARE(first.second, qsizetype(0));
        // Asked twice more, to show that the empty collection stays and that the first answer does
        // not return.
        for (int again = 0; again < 2; ++again) {
            const auto later = properties[i]();
            QVERIFY2(!later.first, qPrintable(QString::number(i + 1)));
            QCOMPARE(later.second, qsizetype(0));
        }
    }
    // A read still answers an error and leaves nothing pending.
    QCOMPARE(reader.GetBaseData(QStringLiteral("1")), emRetError);
    // The failed read must not bring back the state of no collection; the property goes on giving
    // an empty row.
    QVERIFY(!reader.CustomerBase().IsNothing());
}

// Needs no open connection: the errors are put into the list by hand, and the connection object
// only carries them.
void tst_CustLookup::statusTextFromTheErrorList()
{
    Ado::Connection cn;
    cn.errors().Add(Ado::Error{-2147467259, QString(), QStringLiteral("first"), QString(), false});
    cn.errors().Add(Ado::Error{17, QString(), QStringLiteral("second"), QString(), false});
    const Platform::ComError runtime(3709, QStringLiteral("The connection cannot be used"), QStringLiteral("x"));
    // While provider errors are present the run-time error is left out of the text. Both entries
    // keep the order in which they were added, and the last one also ends in a line break.
    QCOMPARE(detail::DBErrString(cn.errors(), runtime), QStringLiteral("-2147467259 : first\r\n17 : second\r\n"));
    QCOMPARE(cn.errors().Count(), 0);
    // The first call emptied the list, so the same call now falls back to the run-time error,
    // written without a line break at its end.
    QCOMPARE(detail::DBErrString(cn.errors(), runtime), QStringLiteral("3709 : The connection cannot be used"));
}

// Each engine gets the failing read twice, once with a cause and once with a creator that makes
// nothing.
void tst_CustLookup::messagesThatCannotBeMadeRaiseNamed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":read"))) << e << "read" << cannot;
        QTest::newRow(qPrintable(e + QStringLiteral(":read, made nothing"))) << e << "read" << QString();
    }
    // The opening step writes its own SQLite connection string, so its engine value only fills the
    // column.
    QTest::newRow("opening") << "sqlite" << "opening" << cannot;
    QTest::newRow("opening, made nothing") << "sqlite" << "opening" << QString();
}

// The box of a failed read or of a connection that would not open is shown
// by messages made by their name for it. Messages that cannot be made
// raise out of the handler, named on the first line: the read raises in
// place of its answer, and the reader whose opening failed is not made.
// No box shows. With the messages back, the same failures show their box.
void tst_CustLookup::messagesThatCannotBeMadeRaiseNamed()
{
    QFETCH(QString, engine);
    QFETCH(QString, step);
    QFETCH(QString, cause);
    const QString progId = QStringLiteral("SysCommon.SysCommonC1");
    Platform::ScriptedMessageService msgs;
    // Holds the replacement that keeps the messages from being made. It stays in force until it is
    // reset, so the reset has to come before the part that expects a message.
    std::shared_ptr<void> unmade;
    std::optional<Platform::ComError> raised;
    if (step == u"opening") {
        QTemporaryDir dir;
        const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("no/folder/shop.db"));
        ShopTest::TestSettings settings(QStringLiteral("unused.db"), cs, QStringLiteral("2"));
        unmade = ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause);
        // The reader is made inside the call because its constructor is what raises here.
        raised = ShopTest::Raised([] { CustLookupC1 reader; });
        QVERIFY(raised);
        QCOMPARE(msgs.Count(), 0);
        unmade.reset();
        // The settings are unchanged, so the opening fails again. This time the message can be
        // made, and the reader exists with an error status.
        CustLookupC1 reader;
        QCOMPARE(reader.DBStatus(), emDbError);
        QCOMPARE(msgs.Codes(), QStringList{"11002"});
    } else {
        auto db = ShopTest::TestDb::forEngine(engine);
        if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
        Env env(std::move(db));
        env.save(SampleCustomer::Make(760, 1));
        env.cn().Execute(QStringLiteral("Drop Table CHOCHODTL"));
        // Made before the messages are taken away, so what is raised below comes from the read and
        // not from the opening.
        CustLookupC1 reader;
        unmade = ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause);
        raised = ShopTest::Raised([&] { reader.GetHoDtlData(QStringLiteral("760")); });
        QVERIFY(raised);
        QCOMPARE(env.msgs.Count(), 0);
        // The exception left the read half way, yet the reader still counts as connected. The two
        // reads after the reset show that it can be used again, first for the reported failure and
        // then for a success.
        QCOMPARE(reader.DBStatus(), emDbNomal);
        unmade.reset();
        QCOMPARE(reader.GetHoDtlData(QStringLiteral("760")), emRetError);
        QCOMPARE(env.msgs.Codes(), QStringList{"11001"});
        QCOMPARE(reader.GetHoBaseData(QStringLiteral("760")), emRetSuccess);
    }
    // Checked once for both steps, since the error must look the same from either. Each branch has
    // verified that something was raised, so the value is there to be read.
    QCOMPARE(raised->Number(), 429L);
    QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
    QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
}

// The area "3" keeps the reader from opening, so these properties must answer without a
// connection. The version has to be three numbers separated by points; their values are left open.
void tst_CustLookup::version()
{
    ShopTest::TestSettings settings(QString(), QString(), QStringLiteral("3"));
    CustLookupC1 reader;
    QVERIFY2(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$")).match(reader.Version()).hasMatch(),
             qPrintable(reader.Version()));
    QVERIFY(!reader.EXEName().isEmpty());
    QVERIFY(!reader.Title().isEmpty());
}

// Runs with a core application and no windows, so the tests need no display. The messages go to
// the scripted service instead of the screen.
QTEST_GUILESS_MAIN(tst_CustLookup)
#include "tst_custlookup.moc"
