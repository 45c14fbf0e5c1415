// The schema on both engines: every table created, the columns of the
// customer tables in the order the writers and the exchange rely on, the
// code columns comparable quoted and unquoted, create/upgrade idempotent,
// and the shopdb tool's output.
#include "ShopSchema.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QProcess>
#include <QtTest>

using ShopTest::TestDb;

namespace {

QStringList seq(const QString& pattern, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << pattern.arg(i);
    return out;
}

QStringList upper(const QStringList& l) {
    QStringList out;
    for (const QString& s : l) out << s.toUpper();
    return out;
}

// The indexes an upgrade added, but for those that every database before
// version 12 or 15 gets (tested on their own).
QStringList withoutVersion12(const QStringList& added) {
    QStringList out;
    for (const QString& i : added)
        if (!i.contains(QLatin1String(".KX_")) && !i.endsWith(QLatin1String("M.IX_RJZANM_INQ")) &&
            !i.endsWith(QLatin1String("M.IX_RUKAKEM_INQ")) && i != QLatin1String("IZTRN.IX_IZTRN_UPD"))
            out << i;
    return out;
}

// The columns as the writers insert them, in their order.
QStringList cbaseColumns() {
    QStringList c = {"CUBS_STORE_NO", "CUBS_UNIQUE_KEY", "CUBS_INQ_NO", "CUBS_CUSTOMER_NO", "CUBS_KANA_MEI",
                     "CUBS_CUSTOM_MEI", "CUBS_TELKEY", "CUBS_FAMILY_KEY", "CUBS_FAMILY_KBN", "CUBS_FAMILY_CD",
                     "CUBS_FAMILY_CNT", "CUBS_KARUTE_NO", "CUBS_DATA_FLG", "CUBS_SEX", "CUBS_BIRTH_DT",
                     "CUBS_BIRTH_MD", "CUBS_VISIT_DT", "CUBS_HOME_TEL", "CUBS_CARRY_TEL", "CUBS_CONNECT_TEL",
                     "CUBS_CONNECT_KBN", "CUBS_CONNECT_CMT", "CUBS_E_MAIL", "CUBS_MAILNO", "CUBS_ADDRESS1",
                     "CUBS_ADDRESS2", "CUBS_KATAGAKI"};
    c << seq("CUBS_BUY%1_FLG", 1, 16) << seq("CUBS_FREE_%1", 1, 16) << seq("CUBS_FREE_17_%1", 1, 16)
      << seq("CUBS_FREE_18_%1", 1, 16) << seq("CUBS_FREE_19_%1", 1, 16);
    c << QStringList{"CUBS_LICENCE_UPD", "CUBS_NEWBST_COMING", "CUBS_BUY_TIMES", "CUBS_F_DEGREE_SUM",
                     "CUBS_N_DEGREE_SUM", "CUBS_CYL_SUM", "CUBS_GL_AMT_SUM", "CUBS_CL_AMT_SUM",
                     "CUBS_OTH_AMT_SUM", "CUBS_HO_AMT_SUM", "CUBS_DM_FLG", "CUBS_REMARKS"};
    c << seq("CUBS_EVENT_FLG_%1", 1, 16);
    c << QStringList{"CUBS_LYRA_KEY", "CUBS_LYRA_LINK", "CUBS_JPG_PATH", "CUBS_AREA_CD"};
    c << seq("CUBS_YOBI%1", 1, 6) << "CUBS_ADRES_VAR_CD" << "CUBS_UPD_DATE" << "CUBS_TRANSE_FLG";
    return c;
}

QStringList degrees(const QString& p) {
    QStringList c;
    for (int k = 1; k <= 4; ++k)
        c << QStringLiteral("%1_%2_F_DEGREE_N").arg(p).arg(k) << QStringLiteral("%1_%2_N_DEGREE_N").arg(p).arg(k)
          << QStringLiteral("%1_%2_CYL_N").arg(p).arg(k);
    return c;
}

QStringList cglasbsColumns() {
    QStringList c = {"GLS_STORE_NO", "GLS_UNIQUE_KEY", "GLS_HISTORY_NO", "GLS_EXAM_DT", "GLS_INQ_NO",
                     "GLS_USE_PUR", "GLS_PUR_DISTANCE", "GLS_TUNING", "GLS_INT_CD", "GLS_CLERK_CD",
                     "GLS_ATUKAI_NO", "GLS_NAKED_SIGHT_1", "GLS_NAKED_SIGHT_2", "GLS_NAKED_SIGHT_3",
                     "GLS_LENS_COLR1", "GLS_LENS_NODO1", "GLS_LENS_NODO_UD1", "GLS_SPEC_1", "GLS_COLR_CLS1",
                     "GLS_MATERIAL_CD1", "GLS_CYL_CTRL1", "GLS_LENS_COLR2", "GLS_LENS_NODO2",
                     "GLS_LENS_NODO_UD2", "GLS_SPEC_2", "GLS_COLR_CLS2", "GLS_MATERIAL_CD2", "GLS_CYL_CTRL2",
                     "GLS_OPHT_MEDIC", "GLS_REMARKS", "GLS_OD_KIND_FLG"};
    c << degrees("GLS") << "GLS_YOBI1" << "GLS_YOBI2" << "GLS_YOBI3" << "GLS_UPD_DATETIME" << "GLS_TRANSE_FLG";
    return c;
}

QStringList cglasdtlColumns() {
    QStringList c = {"GLS_STORE_NO", "GLS_UNIQUE_KEY", "GLS_HISTORY_NO", "GLS_KIND1", "GLS_INQ_NO",
                     "GLS_SIGHT_1", "GLS_SIGHT_2", "GLS_SIGHT_3"};
    for (int e = 1; e <= 2; ++e)
        for (const char* n : {"S", "C", "AX", "ADD", "P1", "B1", "HEN1", "P_WAY1", "PD", "NPD", "EYE_POINT"})
            c << QStringLiteral("GLS_%1_%2").arg(QLatin1String(n)).arg(e);
    c << "GLS_UPD_DATETIME" << "GLS_TRANSE_FLG";
    return c;
}

QStringList ccntbsColumns() {
    QStringList c = {"CNT_STORE_NO", "CNT_UNIQUE_KEY", "CNT_HISTORY_NO", "CNT_EXAM_DT", "CNT_INQ_NO",
                     "CNT_USE_PUR", "CNT_DOCTOR_CD", "CNT_INT_CD", "CNT_CLERK_CD", "CNT_ATUKAI_NO",
                     "CNT_NAKED_SIGHT_1", "CNT_NAKED_SIGHT_2", "CNT_NAKED_SIGHT_3", "CNT_VK_1", "CNT_HK_1",
                     "CNT_KRT_AX_1", "CNT_VK_2", "CNT_HK_2", "CNT_KRT_AX_2", "CNT_SYORI_KBN1",
                     "CNT_SYORI_KBN2", "CNT_ALLERGY", "CNT_YY", "CNT_TIME", "CNT_REMARKS"};
    c << degrees("CNT") << "CNT_YOBI1" << "CNT_YOBI2" << "CNT_YOBI3" << "CNT_UPD_DATETIME" << "CNT_TRANSE_FLG";
    return c;
}

QStringList ccntdtlColumns() {
    QStringList c = {"CNT_STORE_NO", "CNT_UNIQUE_KEY", "CNT_HISTORY_NO", "CNT_KIND1", "CNT_INQ_NO",
                     "CNT_SIGHT_1", "CNT_SIGHT_2", "CNT_SIGHT_3"};
    for (int e = 1; e <= 2; ++e)
        for (const char* n : {"BC", "P", "C", "AX", "SIZ", "ADD"})
            c << QStringLiteral("CNT_%1_%2").arg(QLatin1String(n)).arg(e);
    c << "CNT_YOBI1" << "CNT_YOBI2" << "CNT_YOBI3" << "CNT_UPD_DATETIME" << "CNT_TRANSE_FLG";
    return c;
}

QStringList chochobsColumns() {
    QStringList c = {"HOC_STORE_NO", "HOC_UNIQUE_KEY", "HOC_HISTORY_NO", "HOC_EXAM_DT", "HOC_INQ_NO",
                     "HOC_USE_PUR", "HOC_WEAR_EAR", "HOC_SALES_CD", "HOC_INT_CD", "HOC_CLERK_CD",
                     "HOC_ATUKAI_NO", "HOC_DOCTOR_CD", "HOC_SERIAL_NO_R", "HOC_SERIAL_NO_L", "HOC_KARTE_NO",
                     "HOC_GUARANTEE_PERIOD", "HOC_REMARKS1", "HOC_REMARKS2", "HOC_REMARKS3"};
    c << seq("HOC_YOBI%1", 1, 10) << "HOC_FLG_1" << "HOC_FLG_2" << "HOC_UPD_DATETIME";
    return c;
}

QStringList chochodtlColumns() {
    QStringList c = {"HOCD_STORE_NO", "HOCD_UNIQUE_KEY", "HOCD_HISTORY_NO", "HOCD_KIND1", "HOCD_INQ_NO"};
    c << seq("HOCD_KIDOR_%1", 1, 11) << seq("HOCD_KIDOL_%1", 1, 11) << seq("HOCD_KODOR_%1", 1, 11)
      << seq("HOCD_KODOL_%1", 1, 11) << seq("HOCD_YOBI%1", 1, 10) << "HOCD_FLG_1" << "HOCD_FLG_2"
      << "HOCD_UPD_DATETIME";
    return c;
}

QStringList csaleColumns() {
    return {"CSALE_STORE_NO", "CSALE_UNIQUE_KEY", "CSALE_KIND", "CSALE_HISTORY_NO", "CSALE_LINE_NO",
            "CSALE_INQ_NO", "CSALE_SALE_DT", "CSALE_INT_CD", "CSALE_ATUKAI_NO", "CSALE_CLERK_CD",
            "CSALE_GOODS_KBN", "CSALE_GOODS_NM", "CSALE_GOODS_CD", "CSALE_MAKER", "CSALE_CLASS",
            "CSALE_GOODS_QTY", "CSALE_TANKA", "CSALE_AMT", "CSALE_SALE_DCNT", "CSALE_S_TTL", "CSALE_TAX",
            "CSALE_RECP_DCNT", "CSALE_TOTAL", "CSALE_RL_KBN", "CSALE_DUMMY", "CSALE_UPD_DATETIME",
            "CSALE_TRANSE_FLG"};
}

QStringList cmenteColumns() {
    return {"MTRN_STORE_NO", "MTRN_HT_KBN", "MTRN_UNIQUE_KEY", "MTRN_KBN", "MTRN_MOTO_STORE",
            "MTRN_KANA_MEI", "MTRN_CUSTOM_MEI", "MTRN_SEX", "MTRN_BIRTH_DT", "MTRN_HOME_TEL",
            "MTRN_NEWBST_COMING", "MTRN_CLERK_CD", "MTRN_ZYOTAI_KBN", "MTRN_TOK_STORE_NO", "MTRN_UPDATE",
            "MTRN_TRANSE_FLG", "MTRN_UPD_FLG"};
}

// The selection conditions: the reference screen reads the slot values
// from the third column on, the flags from the nineteenth, the texts from
// the thirty-fifth.
QStringList cdefineColumns() {
    return QStringList{"COND_ITEM_NO", "COND_SET_FLG"} << seq("COND_COND_%1", 1, 16) << seq("COND_FLG_%1", 1, 16)
                                                       << seq("COND_COND_STR%1", 1, 16);
}

struct Expected {
    const char* table;
    QStringList (*columns)();
};

const Expected kExpected[] = {
    {"CBASE", cbaseColumns},       {"CGLASBS", cglasbsColumns},   {"CGLASDTL", cglasdtlColumns},
    {"CCNTBS", ccntbsColumns},     {"CCNTDTL", ccntdtlColumns},   {"CHOCHOBS", chochobsColumns},
    {"CHOCHODTL", chochodtlColumns}, {"CSALE", csaleColumns},
    {"CSYOKN", [] { return QStringList{"CMNT_STORE_NO", "CMNT_UNIQUE_KEY", "CMNT_COMMENT_1", "CMNT_UPD_DATE",
                                       "CMNT_TRANCE_FLG"}; }},
    {"CMENTE_T", cmenteColumns},   {"CDEFINE", cdefineColumns},
    // Staging copies at head office take the same rows by position.
    {"CGLSBS_T", cglasbsColumns},  {"CGLSDT_T", cglasdtlColumns}, {"CCNTBS_T", ccntbsColumns},
    {"CCNTDT_T", ccntdtlColumns},  {"CHOCBS_T", chochobsColumns}, {"CHOCDT_T", chochodtlColumns},
    {"CSALE_T", csaleColumns},
};

struct ShopDbRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ShopDbRun shopdb(const QStringList& args) {
    QProcess p;
    p.start(qEnvironmentVariable("SHOPDB_PATH"), args);
    ShopDbRun r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class tst_Schema : public QObject {
    Q_OBJECT
private slots:
    void everyTableIsCreated_data() { ShopTest::addEngineRows(); }
    void everyTableIsCreated();
    void writerColumnsStandInTableOrder_data() { ShopTest::addEngineRows(); }
    void writerColumnsStandInTableOrder();
    void codeColumnsCompareQuotedAndUnquoted_data() { ShopTest::addEngineRows(); }
    void codeColumnsCompareQuotedAndUnquoted();
    void historyKeysRefuseADuplicateLine_data() { ShopTest::addEngineRows(); }
    void historyKeysRefuseADuplicateLine();
    void upgradeIsIdempotentAndAddsWhatIsMissing_data() { ShopTest::addEngineRows(); }
    void journalRowsOfAnOlderShopCountAsApplied_data() { ShopTest::addEngineRows(); }
    void journalRowsOfAnOlderShopCountAsApplied();
    void upgradeIsIdempotentAndAddsWhatIsMissing();
    void upgradeWidensTheImpressions_data() { ShopTest::addEngineRows(); }
    void upgradeWidensTheImpressions();
    void upgradePutsTheConditionsColumnsInOrder_data() { ShopTest::addEngineRows(); }
    void upgradePutsTheConditionsColumnsInOrder();
    void upgradeGivesAnOlderDatabaseTheSearchIndexes_data() { ShopTest::addEngineRows(); }
    void upgradeGivesAnOlderDatabaseTheSearchIndexes();
    void searchesByAPartAreServedByTheirIndexes_data() { ShopTest::addEngineRows(); }
    void searchesByAPartAreServedByTheirIndexes();
    void theListsOrderIsReadFromTheStoreIndex_data() { ShopTest::addEngineRows(); }
    void theListsOrderIsReadFromTheStoreIndex();
    void aFirstPagesKeysAreReadFromTheNameIndexes_data() { ShopTest::addEngineRows(); }
    void aFirstPagesKeysAreReadFromTheNameIndexes();
    void aStoresAndANamePrefixsCountsAreReadFromNarrowIndexes_data() { ShopTest::addEngineRows(); }
    void aStoresAndANamePrefixsCountsAreReadFromNarrowIndexes();
    void aBirthdaysFirstPageIsReadInTheListsOrder_data() { ShopTest::addEngineRows(); }
    void aBirthdaysFirstPageIsReadInTheListsOrder();
    void theStockUpdatesRowsAreReadFromTheirIndex_data() { ShopTest::addEngineRows(); }
    void theStockUpdatesRowsAreReadFromTheirIndex();
    void keyReadsAreServedByTheKeysIndexes_data() { ShopTest::addEngineRows(); }
    void keyReadsAreServedByTheKeysIndexes();
    void upgradeGivesAnOlderDatabaseTheKeysIndexes_data() { ShopTest::addEngineRows(); }
    void upgradeGivesAnOlderDatabaseTheKeysIndexes();
    void theNamesKeysHaveFinerFigures_data() { ShopTest::addEngineRows(); }
    void theNamesKeysHaveFinerFigures();
    void demoLoadsOnceAndKeepsChangedRows_data() { ShopTest::addEngineRows(); }
    void demoLoadsOnceAndKeepsChangedRows();
    void demoShopShowsEveryScreenWithData_data() { ShopTest::addEngineRows(); }
    void demoShopShowsEveryScreenWithData();
    void shopdbSqlPrintsHeaderAndTabSeparatedRows_data() { ShopTest::addEngineRows(); }
    void shopdbSqlPrintsHeaderAndTabSeparatedRows();
    void shopdbCreateTwiceReportsUpToDate();
};

void tst_Schema::everyTableIsCreated() {
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    for (const auto& t : ShopSchema::Tables())
        QVERIFY2(ShopSchema::TableExists(cn, t.object), qPrintable(t.object));
    // The database holds the catalogue's columns in the catalogue's order.
    for (const auto& t : ShopSchema::Catalogue())
        QCOMPARE(upper(ShopSchema::TableColumns(cn, t.name)), upper(t.names));
    QVERIFY(!ShopSchema::TableExists(cn, QStringLiteral("NO_SUCH_TABLE")));
    QCOMPARE(ShopSchema::Version(cn), ShopSchema::CurrentVersion);
    // The connection stays usable after the probe of a missing table.
    QCOMPARE(db->count(QStringLiteral("CBASE")), 0L);
}

void tst_Schema::writerColumnsStandInTableOrder() {
    SHOP_TEST_SHARED_DB(db);
    for (const Expected& x : kExpected) {
        const QString table = QString::fromLatin1(x.table);
        const QStringList expected = x.columns();
        // "select *" is what the exchange hands to the transfer procedures.
        const QStringList actual = upper(ShopSchema::TableColumns(db->connection(), table));
        QVERIFY2(actual.size() == expected.size(),
                 qPrintable(QStringLiteral("%1: %2 columns, expected %3").arg(table).arg(actual.size()).arg(expected.size())));
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(actual.at(i) == expected.at(i),
                     qPrintable(QStringLiteral("%1 column %2: %3, expected %4").arg(table).arg(i + 1).arg(actual.at(i), expected.at(i))));
    }
    const QStringList cbase = ShopSchema::TableColumns(db->connection(), QStringLiteral("CBASE"));
    QCOMPARE(cbase.size(), 148);
    QCOMPARE(cbase.at(12).toUpper(), QStringLiteral("CUBS_DATA_FLG"));
    const QStringList queue = ShopSchema::TableColumns(db->connection(), QStringLiteral("CMENTE_T"));
    QCOMPARE(queue.size(), 17);
    QCOMPARE(queue.at(13).toUpper(), QStringLiteral("MTRN_TOK_STORE_NO"));
}

void tst_Schema::codeColumnsCompareQuotedAndUnquoted() {
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    // Values written as the customer writer writes them: area code by the
    // Number rule (bare), relation code and flags quoted, customer number,
    // slip number and phone key as zero-padded text.
    cn.Execute(QStringLiteral(
        "Insert Into CBASE(CUBS_STORE_NO,CUBS_UNIQUE_KEY,CUBS_INQ_NO,CUBS_CUSTOMER_NO,CUBS_TELKEY,"
        "CUBS_FAMILY_KEY,CUBS_FAMILY_KBN,CUBS_FAMILY_CD,CUBS_DATA_FLG,CUBS_BIRTH_DT,CUBS_BIRTH_MD,CUBS_AREA_CD,"
        "CUBS_BUY1_FLG,CUBS_GL_AMT_SUM,CUBS_UPD_DATE) Values ( '012',120000001,'0010000123','000000000123','0123',"
        "120000001,'1','0003','0','1980/03/05',0305,0012,'1',12000,'2015/04/01 10:20:30')"));
    struct Case { const char* where; long n; };
    const Case cases[] = {
        {"CUBS_AREA_CD = 12", 1},           {"CUBS_AREA_CD = '0012'", 1},
        {"CUBS_FAMILY_CD = 3", 1},          {"CUBS_FAMILY_CD = '0003'", 1},
        {"CUBS_FAMILY_KBN = '1'", 1},       {"CUBS_DATA_FLG = 0", 1},
        {"CUBS_DATA_FLG <> 2", 1},          {"CUBS_DATA_FLG = '0'", 1},
        {"CUBS_CUSTOMER_NO = '000000000123'", 1}, {"CUBS_CUSTOMER_NO = '123'", 0},
        {"CUBS_TELKEY = '0123'", 1},        {"CUBS_INQ_NO = '0010000123'", 1},
        {"CUBS_BIRTH_MD = 305", 1},         {"CUBS_BUY1_FLG = '1'", 1},
        {"CUBS_STORE_NO = '012'", 1},       {"CUBS_UNIQUE_KEY = 120000001", 1},
        {"CUBS_BIRTH_DT = '1980/03/05'", 1}, {"CUBS_UPD_DATE < '20150402'", 1},
        {"CUBS_UPD_DATE < '20150401'", 0},
    };
    for (const Case& c : cases)
        QVERIFY2(db->count(QStringLiteral("CBASE"), QLatin1String(c.where)) == c.n, c.where);

    Ado::Recordset rs = cn.Query(QStringLiteral(
        "Select CUBS_CUSTOMER_NO,CUBS_FAMILY_CD,CUBS_GL_AMT_SUM,CUBS_BIRTH_DT,CUBS_UPD_DATE From CBASE"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(QStringLiteral("CUBS_CUSTOMER_NO")).Text(), QStringLiteral("000000000123"));
    QCOMPARE(rs.Fields(QStringLiteral("CUBS_FAMILY_CD")).Text(), QStringLiteral("3"));
    QCOMPARE(rs.Fields(QStringLiteral("CUBS_GL_AMT_SUM")).Text(), QStringLiteral("12000"));
    QCOMPARE(rs.Fields(QStringLiteral("CUBS_BIRTH_DT")).Text(), QStringLiteral("1980/03/05"));
    QCOMPARE(rs.Fields(QStringLiteral("CUBS_UPD_DATE")).Text(), QStringLiteral("2015/04/01 10:20:30"));
}

void tst_Schema::historyKeysRefuseADuplicateLine() {
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    const QString line = QStringLiteral(
        "Insert Into CSALE(CSALE_STORE_NO,CSALE_UNIQUE_KEY,CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO,"
        "CSALE_GOODS_NM,CSALE_TANKA) Values ( '012',500,%1,1,1,'it''s',1200)");
    cn.Execute(line.arg(1));
    cn.Execute(line.arg(3));   // the same numbers under another sale kind
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(line.arg(1)));
    QVERIFY(cn.errors().HasDuplicateKey());
    cn.errors().Clear();
    QCOMPARE(db->count(QStringLiteral("CSALE")), 2L);
    QCOMPARE(db->count(QStringLiteral("CSALE"), QStringLiteral("CSALE_GOODS_NM = 'it''s'")), 2L);
}

void tst_Schema::upgradeIsIdempotentAndAddsWhatIsMissing() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();

    ShopSchema::Report again = ShopSchema::Upgrade(cn);
    QVERIFY(again.tablesCreated.isEmpty());
    QVERIFY(again.columnsAdded.isEmpty());
    QCOMPARE(again.versionBefore, ShopSchema::CurrentVersion);

    // An older database: one table missing, one table short of its last columns.
    cn.Execute(QStringLiteral("DROP TABLE CSYOKN"));
    cn.Execute(QStringLiteral("DROP TABLE CMANAGE"));
    cn.Execute(QStringLiteral("CREATE TABLE CMANAGE (MANAGE_STORE_NO varchar(6) NOT NULL, "
                              "MANAGE_HONBU_CD varchar(6), CONSTRAINT PK_CMANAGE PRIMARY KEY (MANAGE_STORE_NO))"));
    cn.Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_HONBU_CD) VALUES ('012', '900')"));

    ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.tablesCreated, QStringList{QStringLiteral("CSYOKN")});
    QVERIFY(!r.columnsAdded.isEmpty());
    for (const QString& c : r.columnsAdded) QVERIFY2(c.startsWith(QLatin1String("CMANAGE.")), qPrintable(c));

    QStringList expected;
    for (const auto& c : ShopSchema::FindTable(QStringLiteral("CMANAGE"))->columns) expected << c.name.toUpper();
    QCOMPARE(upper(ShopSchema::TableColumns(cn, QStringLiteral("CMANAGE"))), expected);
    QCOMPARE(db->count(QStringLiteral("CMANAGE"), QStringLiteral("MANAGE_HONBU_CD = '900'")), 1L);
    QVERIFY(ShopSchema::TableExists(cn, QStringLiteral("CSYOKN")));

    ShopSchema::Report third = ShopSchema::Upgrade(cn);
    QVERIFY(third.tablesCreated.isEmpty());
    QVERIFY(third.columnsAdded.isEmpty());
}

// A shop from before the stock followed its journal: the upgrade adds the
// applied mark as set on the rows already there, so that the next stock
// update does not take the whole past journal out of the stock again. A
// row written after it stands unmarked.
void tst_Schema::journalRowsOfAnOlderShopCountAsApplied() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO IZTRN (ZTRN_NO, STORE_CD, TORI_CD) VALUES ('00100000001', '001', '11')"));
    cn.Execute(QStringLiteral("DROP INDEX IZTRN.IX_IZTRN_UPD"));
    cn.Execute(QStringLiteral("ALTER TABLE IZTRN DROP COLUMN ZAIKO_UPD_FLG"));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 14"));
    const ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.columnsAdded, QStringList{QStringLiteral("IZTRN.ZAIKO_UPD_FLG")});
    // The rows still to apply are found by their index.
    QVERIFY2(r.indexesAdded.contains(QStringLiteral("IZTRN.IX_IZTRN_UPD")), qPrintable(r.indexesAdded.join(u',')));
    cn.Execute(QStringLiteral("INSERT INTO IZTRN (ZTRN_NO, STORE_CD, TORI_CD) VALUES ('00100000002', '001', '11')"));
    QCOMPARE(db->count(QStringLiteral("IZTRN"), QStringLiteral("ZAIKO_UPD_FLG = '1'")), 1L);
    QCOMPARE(db->count(QStringLiteral("IZTRN"), QStringLiteral("ZTRN_NO = '00100000001' AND ZAIKO_UPD_FLG = '1'")), 1L);
    QCOMPARE(db->count(QStringLiteral("IZTRN"), QStringLiteral("ZAIKO_UPD_FLG IS NULL")), 1L);
}

// A database of version 1 held 1000 bytes of impressions; the upgrade
// widens the column to what the customer form takes and keeps the rows.
void tst_Schema::upgradeWidensTheImpressions() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const QString created = ShopSchema::Upgrade(cn).columnsWidened.join(',');
    QCOMPARE(created, QString());   // a new database has the width already

    cn.Execute(QStringLiteral("DROP TABLE CSYOKN"));
    cn.Execute(QStringLiteral("CREATE TABLE CSYOKN (CMNT_STORE_NO varchar(6) NOT NULL, CMNT_UNIQUE_KEY bigint NOT NULL, "
                              "CMNT_COMMENT_1 varchar(1000), CMNT_UPD_DATE datetime, CMNT_TRANCE_FLG int, "
                              "CONSTRAINT PK_CSYOKN PRIMARY KEY (CMNT_UNIQUE_KEY, CMNT_STORE_NO))"));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 1"));
    const auto insert = [&](qint64 key, const QString& comment) {
        cn.Execute(QStringLiteral("INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1, CMNT_TRANCE_FLG) "
                                  "VALUES ('012', %1, %2, 1)")
                       .arg(Ado::Sql::Integer(key), Ado::Sql::Text(comment)));
    };
    const QString fullWidth600(600, QChar(0x3042));   // 1200 bytes
    insert(1, QStringLiteral("前からの所感"));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, insert(2, fullWidth600));
    cn.errors().Clear();

    ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.versionBefore, 1);
    QCOMPARE(r.versionAfter, ShopSchema::CurrentVersion);
    QCOMPARE(r.columnsWidened, QStringList{QStringLiteral("CSYOKN.CMNT_COMMENT_1")});
    QVERIFY(r.tablesCreated.isEmpty());
    QCOMPARE(upper(ShopSchema::TableColumns(cn, QStringLiteral("CSYOKN"))), upper(ShopSchema::Columns(QStringLiteral("CSYOKN"))));
    QCOMPARE(db->count(QStringLiteral("CSYOKN"), QStringLiteral("CMNT_COMMENT_1 = '前からの所感' AND CMNT_TRANCE_FLG = 1")), 1L);
    // The key still holds, and the width is the form's 8000 bytes.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, insert(1, QStringLiteral("x")));
    QVERIFY(cn.errors().HasDuplicateKey());
    insert(2, fullWidth600);
    insert(3, QString(4000, QChar(0x3042)));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, insert(4, QString(4000, QChar(0x3042)) + QLatin1Char('a')));
    QCOMPARE(cn.errors().Item(0).SQLState, QStringLiteral("22001"));
    cn.errors().Clear();
    QCOMPARE(db->count(QStringLiteral("CSYOKN")), 3L);

    QVERIFY(ShopSchema::Upgrade(cn).columnsWidened.isEmpty());
}

// A database of version 13 held the selection conditions slot by slot
// (flag, value, text); the upgrade puts the sixteen values, the sixteen
// flags and the sixteen texts each together, where the reference screen
// reads them by their place, and keeps every row and the key.
void tst_Schema::upgradePutsTheConditionsColumnsInOrder() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    QCOMPARE(ShopSchema::Upgrade(cn).tablesReordered, QStringList());   // a new database is in order already

    QStringList old{QStringLiteral("COND_ITEM_NO int NOT NULL"), QStringLiteral("COND_SET_FLG int")};
    for (int s = 1; s <= 16; ++s)
        old << QStringLiteral("COND_FLG_%1 int").arg(s) << QStringLiteral("COND_COND_%1 numeric(18,4)").arg(s)
            << QStringLiteral("COND_COND_STR%1 nvarchar(100)").arg(s);
    cn.Execute(QStringLiteral("DROP TABLE CDEFINE"));
    cn.Execute(QStringLiteral("CREATE TABLE CDEFINE (%1, CONSTRAINT PK_CDEFINE PRIMARY KEY (COND_ITEM_NO))")
                   .arg(old.join(QLatin1String(", "))));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_1, COND_COND_1) VALUES (30, 1, 1, 2)"));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_1, COND_COND_STR1, COND_FLG_2, "
                              "COND_COND_STR2) VALUES (510, 1, 1, 'ｶ%', 1, 'ア''イ')"));
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO, COND_SET_FLG, COND_FLG_16, COND_COND_16, COND_COND_STR16) "
                              "VALUES (40, 0, 1, 19750312, '末')"));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 13"));

    const ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.versionBefore, 13);
    QCOMPARE(r.tablesReordered, QStringList{QStringLiteral("CDEFINE")});
    QCOMPARE(upper(ShopSchema::TableColumns(cn, QStringLiteral("CDEFINE"))), cdefineColumns());

    // Each row read by the places of its columns: item, set flag, value,
    // flag and text of a slot.
    struct Row {
        int item, set, slot;
        QVariant value;
        int flag;
        QString text;
    };
    const QList<Row> rows{{30, 1, 1, 2, 1, {}}, {40, 0, 16, 19750312, 1, QStringLiteral("末")},
                          {510, 1, 1, {}, 1, QStringLiteral("ｶ%")}, {510, 1, 2, {}, 1, QStringLiteral("ア'イ")}};
    for (const Row& x : rows) {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CDEFINE WHERE COND_ITEM_NO = %1").arg(x.item));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.ValueAt(0).toInt(), x.item);
        QCOMPARE(rs.ValueAt(1).toInt(), x.set);
        QCOMPARE(rs.Fields(1 + x.slot).Text(), x.value.isValid() ? x.value.toString() : QString());
        QCOMPARE(rs.ValueAt(17 + x.slot).toInt(), x.flag);
        QCOMPARE(rs.Fields(33 + x.slot).Text(), x.text);
        rs.Close();
    }
    QCOMPARE(db->count(QStringLiteral("CDEFINE")), 3L);
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(QStringLiteral("INSERT INTO CDEFINE (COND_ITEM_NO) VALUES (30)")));
    QVERIFY(cn.errors().HasDuplicateKey());
    cn.errors().Clear();

    QVERIFY(ShopSchema::Upgrade(cn).tablesReordered.isEmpty());
}

// A database of version 2 had the kana and store indexes on one column and
// no index on the kanji name or the chart number: the upgrade makes the
// four as the table's file has them, keeping the rows, and only once.
void tst_Schema::upgradeGivesAnOlderDatabaseTheSearchIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    // The engine's own list of the table's indexes and their definitions.
    const auto indexes = [&] {
        QStringList out;
        const QString sql = pg ? QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'cbase'")
                               : QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CBASE'");
        for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Text().toUpper() + QLatin1Char(' ') + rs.Fields(1).Text();
        out.sort();
        return out;
    };
    const QStringList created = indexes();
    QCOMPARE(ShopSchema::Upgrade(cn).indexesAdded, QStringList());

    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_KARUTE_NO, "
                              "CUBS_DATA_FLG) VALUES ('001', 7, 'ﾔﾏﾀﾞ ﾀﾛｳ', '山田　太郎', 'K1', 0)"));
    for (const char* ix : {"IX_CBASE_KANA", "IX_CBASE_STORE_NO", "IX_CBASE_CUSTOM_MEI", "IX_CBASE_KARUTE_NO"})
        cn.Execute(QStringLiteral("DROP INDEX CBASE.%1").arg(QLatin1String(ix)));
    cn.Execute(QStringLiteral("CREATE INDEX IX_CBASE_KANA ON CBASE (CUBS_KANA_MEI)"));
    cn.Execute(QStringLiteral("CREATE INDEX IX_CBASE_STORE_NO ON CBASE (CUBS_STORE_NO)"));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 2"));
    QVERIFY(indexes() != created);

    ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.versionBefore, 2);
    QStringList added{"CBASE.IX_CBASE_KANA", "CBASE.IX_CBASE_STORE_NO", "CBASE.IX_CBASE_CUSTOM_MEI",
                      "CBASE.IX_CBASE_KARUTE_NO", "CSALE.IX_CSALE_GOODS_NM"};
    if (pg)
        added << "CEVENTNO.IX_CEVENTNO_CUSTOM_STORE" << "CMENTE_T.IX_CMENTE_T_UNIQUE_KEY" << "ROTHERH.IX_ROTHERH_DAY"
              << "RTRANH.IX_RTRANH_INQ";
    added << "CBASE.IX_CBASE_BIRTH_MD";
    if (pg)
        added << "CBASE.TX_CBASE_CARRY_TAIL" << "CBASE.TX_CBASE_CONNECT_TAIL" << "CHOCHOBS.TX_CHOCHOBS_SERIAL_R"
              << "CHOCHOBS.TX_CHOCHOBS_SERIAL_L" << "CSALE.TX_CSALE_GOODS_NM";
    if (pg)
        added << "CBASE.IX_CBASE_STORE_LIVE" << "CBASE.IX_CBASE_KANA_LIVE" << "CBASE.IX_CBASE_CUSTOM_MEI_LIVE"
              << "CBASE.IX_CBASE_LIVE_KEY";
    QCOMPARE(withoutVersion12(r.indexesAdded), added);
    QCOMPARE(indexes(), created);
    QCOMPARE(db->count(QStringLiteral("CBASE"), QStringLiteral("CUBS_CUSTOM_MEI LIKE '山田%' AND CUBS_KARUTE_NO = 'K1'")), 1L);
    QCOMPARE(ShopSchema::Upgrade(cn).indexesAdded, QStringList());
}

// The customer search's criteria that find a text by a part of it, as the
// search writes them: PostgreSQL finds the rows in the trigram index of the
// text's key (with sequential scans off, a key spelt otherwise than the
// index's would still scan the table), and the rows found are those the
// LIKE itself takes.
void tst_Schema::searchesByAPartAreServedByTheirIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    if (cn.engine() != Ado::Engine::PostgreSQL) QSKIP("SQLite has no index for a search by a part of a text");
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CARRY_TEL, CUBS_CONNECT_TEL, CUBS_DATA_FLG) "
                              "VALUES ('001', 1, '090-1234-5123', '03-3333-9_12', 0)"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CARRY_TEL, CUBS_CONNECT_TEL, CUBS_DATA_FLG) "
                              "VALUES ('001', 2, '090-1111-１２３４', '03-3333-9012', 0)"));
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_GOODS_NM) VALUES ('001', 1, 1, 1, 1, 'コンタクト 2week 93439')"));
    cn.Execute(QStringLiteral("INSERT INTO CHOCHOBS (HOC_STORE_NO, HOC_UNIQUE_KEY, HOC_HISTORY_NO, HOC_SERIAL_NO_R, HOC_SERIAL_NO_L) "
                              "VALUES ('001', 2, 1, NULL, 'sn-x1234')"));
    cn.ExecuteNative(QStringLiteral("SET enable_seqscan = off"));
    struct Case {
        const char* where;
        const char* indexes;
        int count;
    };
    const Case cases[] = {
        {"FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%123%'", "tx_cbase_carry_tail", 2},
        {"FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND right(CBASE.CUBS_CONNECT_TEL, 4) LIKE '%9[_]1%'", "tx_cbase_connect_tail", 1},
        {"FROM CSALE WHERE CSALE.CSALE_GOODS_NM LIKE '%WEEK%'", "tx_csale_goods_nm", 1},
        {"FROM CHOCHOBS WHERE (CHOCHOBS.HOC_SERIAL_NO_R LIKE '%X12%' OR CHOCHOBS.HOC_SERIAL_NO_L LIKE '%X12%')",
         "tx_chochobs_serial_r tx_chochobs_serial_l", 1},
    };
    for (const Case& c : cases) {
        const QString count = QStringLiteral("SELECT COUNT(*) ") + QLatin1String(c.where);
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + count); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Text() + u'\n';
        for (const QString& index : QString::fromLatin1(c.indexes).split(u' '))
            QVERIFY2(plan.contains(QStringLiteral("Bitmap Index Scan on ") + index), qPrintable(count + u'\n' + plan));
        Ado::Recordset rs = cn.Query(count);
        QCOMPARE(rs.Fields(0).Value().toInt(), c.count);
    }
    // One or two characters are too short for a trigram: the index would
    // hand over every entry it holds, so the key is searched in the rows
    // read, never through a trigram index (even with sequential scans off),
    // finding what the LIKE finds, a full-width number's digits among them.
    const Case shortCases[] = {
        {"FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%12%'", "", 2},
        {"FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%4%'", "", 1},
        {"FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND right(CBASE.CUBS_CONNECT_TEL, 4) LIKE '%[_]1%'", "", 1},
        {"FROM CSALE WHERE CSALE.CSALE_GOODS_NM LIKE '%2w%'", "", 1},
        {"FROM CSALE WHERE CSALE.CSALE_GOODS_NM NOT LIKE '%WE%'", "", 0},
    };
    for (const Case& c : shortCases) {
        const QString count = QStringLiteral("SELECT COUNT(*) ") + QLatin1String(c.where);
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + count); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Text() + u'\n';
        QVERIFY2(!plan.contains(QStringLiteral(" on tx_")), qPrintable(count + u'\n' + plan));
        Ado::Recordset rs = cn.Query(count);
        QCOMPARE(rs.Fields(0).Value().toInt(), c.count);
    }
}

// The customer list's order (shop, kana name, customer key) is the store
// index's own on PostgreSQL too: the first page of a name prefix's many
// matches is read from the index in that order, with no sort of them all
// (sorting off, a plan that needs one would still show it).
void tst_Schema::theListsOrderIsReadFromTheStoreIndex() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    if (cn.engine() != Ado::Engine::PostgreSQL) QSKIP("SQLite's index holds the order as the list asks it");
    for (const char* set : {"SET enable_seqscan = off", "SET enable_sort = off", "SET enable_incremental_sort = off"})
        cn.ExecuteNative(QLatin1String(set));
    const QString page = QStringLiteral("SELECT TOP 20 CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_DATA_FLG <> 2 AND "
                                        "CUBS_KANA_MEI LIKE 'ﾔ%' ORDER BY CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY");
    QString plan;
    for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + page); !rs.Eof(); rs.MoveNext())
        plan += rs.Fields(0).Text() + u'\n';
    QVERIFY2(plan.contains(QStringLiteral("ix_cbase_store_no")) && !plan.contains(QStringLiteral("Sort")), qPrintable(plan));
}

// The keys of the list's first page of a name prefix, with what the list
// orders by and the deleted mark, are read from the name's index alone on
// PostgreSQL, without the matches' rows (the table vacuumed, as the server
// keeps it).
void tst_Schema::aFirstPagesKeysAreReadFromTheNameIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    if (cn.engine() != Ado::Engine::PostgreSQL) QSKIP("SQLite's index holds its row's key");
    const QStringList kana{"ｱｵｷ", "ｲﾄｳ", "ｳｴﾉ", "ｶﾄｳ", "ｻﾄｳ", "ﾀﾅｶ", "ﾅｶﾉ", "ﾊﾔｼ", "ﾏﾂﾀﾞ", "ﾔﾏﾀﾞ"};
    const QStringList kanji{"青木", "伊藤", "上野", "加藤", "佐藤", "田中", "中野", "林", "松田", "山田"};
    cn.BeginTrans();
    for (int i = 0; i < 400; ++i)
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_DATA_FLG) "
                                  "VALUES ('%1', %2, '%3 %4', '%5　%4', 0)")
                       .arg(i % 7, 3, 10, QLatin1Char('0')).arg(i + 1).arg(kana[i % 10]).arg(i).arg(kanji[(i / 10) % 10]));
    cn.CommitTrans();
    // Without the narrow count index: in so small a table it and a visit of
    // the few matches cost about as little as the name index alone.
    for (const char* set : {"DROP INDEX ix_cbase_custom_mei_live", "DROP INDEX ix_cbase_kana_live", "VACUUM ANALYZE CBASE",
                            "SET enable_seqscan = off", "SET enable_bitmapscan = off"})
        cn.ExecuteNative(QLatin1String(set));
    const struct {
        const char* where;
        const char* index;
    } cases[] = {{"CUBS_CUSTOM_MEI LIKE '山田%'", "ix_cbase_custom_mei"}, {"CUBS_KANA_MEI LIKE 'ﾔﾏ%'", "ix_cbase_kana"}};
    for (const auto& c : cases) {
        const QString keys = QStringLiteral("SELECT CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_KANA_MEI FROM CBASE "
                                            "WHERE CUBS_DATA_FLG <> 2 AND %1").arg(QString::fromUtf8(c.where));
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + keys); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Text() + u'\n';
        QVERIFY2(plan.contains(QStringLiteral("Index Only Scan using ") + QLatin1String(c.index)), qPrintable(plan));
    }
}

// The search's count of a store's customers and of a name prefix's,
// as the search writes them, are read on PostgreSQL from the narrow indexes
// made for them alone (the table vacuumed, as the server keeps it), and
// count what the conditions take: the live customers, the name compared by
// the shop collation. A database of version 9 gets the indexes from the
// upgrade, once.
void tst_Schema::aStoresAndANamePrefixsCountsAreReadFromNarrowIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    const QStringList kanji{"山田", "山本", "田中", "佐藤", "ｻﾄｳ"};
    const QStringList kana{"ｱｵｷ", "ﾔﾏﾀﾞ", "ﾏﾂﾀﾞ", "ﾀﾅｶ"};
    cn.BeginTrans();
    for (int i = 0; i < 600; ++i)
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_DATA_FLG) "
                                  "VALUES ('%1', %2, '%5 %2', '%3　%2', %4)")
                       .arg(i % 6, 3, 10, QLatin1Char('0')).arg(i + 1).arg(kanji[i % 5]).arg(i % 7 == 6 ? 2 : 0).arg(kana[i % 4]));
    cn.CommitTrans();
    const QString from = QStringLiteral("SELECT Count(*) FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD "
                                        " WHERE  CBASE.CUBS_DATA_FLG <> 2 ");
    const struct {
        const char* where;
        const char* index;
        long count;
    } cases[] = {
        {" AND CBASE.CUBS_STORE_NO = '003'", "ix_cbase_store_live", 86},
        {" AND CBASE.CUBS_CUSTOM_MEI LIKE '山%'", "ix_cbase_custom_mei_live", 206},
        {" AND CBASE.CUBS_CUSTOM_MEI LIKE '山田　1%'", "ix_cbase_custom_mei_live", 20},
        // Half-width and full-width kana are one name to the collation.
        {" AND CBASE.CUBS_CUSTOM_MEI LIKE 'サト%'", "ix_cbase_custom_mei_live", 103},
        {" AND CBASE.CUBS_KANA_MEI LIKE 'ア%'", "ix_cbase_kana_live", 129},
    };
    if (pg)
        for (const char* set : {"VACUUM ANALYZE CBASE", "SET enable_seqscan = off", "SET enable_bitmapscan = off"})
            cn.ExecuteNative(QLatin1String(set));
    for (const auto& c : cases) {
        const QString count = from + QString::fromUtf8(c.where);
        QCOMPARE(cn.Query(count).Fields(0).Value().toLongLong(), qlonglong(c.count));
        if (!pg) continue;
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + count); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Text() + u'\n';
        QVERIFY2(plan.contains(QStringLiteral("Index Only Scan using ") + QLatin1String(c.index)), qPrintable(count + u'\n' + plan));
    }
    if (!pg) return;
    for (const char* ix : {"ix_cbase_store_live", "ix_cbase_kana_live", "ix_cbase_custom_mei_live"})
        cn.ExecuteNative(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ix)));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 9"));
    const ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(withoutVersion12(r.indexesAdded),
             (QStringList{"CBASE.IX_CBASE_STORE_LIVE", "CBASE.IX_CBASE_KANA_LIVE", "CBASE.IX_CBASE_CUSTOM_MEI_LIVE",
                          "CBASE.IX_CBASE_LIVE_KEY"}));
    QCOMPARE(ShopSchema::Upgrade(cn).indexesAdded, QStringList());
    cn.ExecuteNative(QStringLiteral("VACUUM ANALYZE CBASE"));
    QString plan;
    for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + from + QString::fromUtf8(cases[0].where)); !rs.Eof(); rs.MoveNext())
        plan += rs.Fields(0).Text() + u'\n';
    QVERIFY2(plan.contains(QStringLiteral("Index Only Scan using ix_cbase_store_live")), qPrintable(plan));
}

// The first page of a birth month and day, alone and with the sex, is read
// from the birth index in the list's order (shop, kana name, key): no sort
// of every match, and no walk of the store index through the customers
// (sorting and the table's scan off, a plan that needs either shows it).
void tst_Schema::aBirthdaysFirstPageIsReadInTheListsOrder() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    cn.BeginTrans();
    for (int i = 0; i < 400; ++i)
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_BIRTH_MD, CUBS_SEX, "
                                  "CUBS_DATA_FLG) VALUES ('%1', %2, 'ﾔﾏﾀﾞ %3', %4, %5, 0)")
                       .arg(i % 7, 3, 10, QLatin1Char('0')).arg(i + 1).arg(i).arg(101 + i % 40).arg(1 + i % 2));
    cn.CommitTrans();
    const QStringList sets = pg ? QStringList{"VACUUM ANALYZE CBASE", "SET enable_seqscan = off", "SET enable_sort = off",
                                              "SET enable_incremental_sort = off"}
                                : QStringList{"ANALYZE"};
    for (const QString& set : sets) cn.ExecuteNative(set);
    for (const char* criteria : {"CUBS_BIRTH_MD = 105", "CUBS_BIRTH_MD = 105 AND CUBS_SEX = 1"}) {
        const QString page = QStringLiteral("SELECT TOP 20 CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_DATA_FLG <> 2 AND %1 "
                                            "ORDER BY CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY").arg(QLatin1String(criteria));
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + page); !rs.Eof(); rs.MoveNext())
            for (int f = 0; f < rs.FieldCount(); ++f) plan += rs.Fields(f).Text() + u' ';
        const bool ordered = pg ? plan.contains(QStringLiteral("ix_cbase_birth_md")) && !plan.contains(QStringLiteral("Sort"))
                                : plan.contains(QStringLiteral("IX_CBASE_BIRTH_MD")) && !plan.contains(QStringLiteral("TEMP B-TREE"));
        QVERIFY2(ordered, qPrintable(page + u'\n' + plan));
    }
}

// The stock update reads the journal rows it has still to apply at every
// save: with the engine's figures of a long journal whose rows are all
// applied but a save's few, it finds them in their own index, in their
// order, and reads neither the whole journal nor its key.
void tst_Schema::theStockUpdatesRowsAreReadFromTheirIndex() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    cn.BeginTrans();
    for (int i = 0; i < 2000; ++i)
        cn.Execute(QStringLiteral("INSERT INTO IZTRN (ZTRN_NO, STORE_CD, STORESUB_CD, TORI_CD, GOODS_CD, TORI_QTY, ZAIKO_UPD_FLG) "
                                  "VALUES ('012%1', '012', '00', '11', 'G%2', 1, %3)")
                       .arg(i, 9, 10, QLatin1Char('0')).arg(i % 50).arg(i >= 1997 ? QStringLiteral("Null") : QStringLiteral("'1'")));
    cn.CommitTrans();
    cn.ExecuteNative(pg ? QStringLiteral("VACUUM ANALYZE IZTRN") : QStringLiteral("ANALYZE"));
    const QString pending = QStringLiteral("SELECT ZTRN_NO, STORE_CD, STORESUB_CD, TORI_CD, GOODS_CD, TORI_QTY FROM IZTRN "
                                           "WHERE ZAIKO_UPD_FLG IS NULL ORDER BY ZTRN_NO");
    QString plan;
    for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + pending); !rs.Eof(); rs.MoveNext())
        for (int f = 0; f < rs.FieldCount(); ++f) plan += rs.Fields(f).Text() + u' ';
    const bool indexed = pg ? plan.contains(QStringLiteral("ix_iztrn_upd")) && !plan.contains(QStringLiteral("Seq Scan"))
                            : plan.contains(QStringLiteral("IX_IZTRN_UPD")) && !plan.contains(QStringLiteral("TEMP B-TREE"));
    QVERIFY2(indexed, qPrintable(pending + u'\n' + plan));
    QStringList rows;
    for (Ado::Recordset rs = cn.Query(pending); !rs.Eof(); rs.MoveNext()) rows << rs.Fields(0).Text();
    QCOMPARE(rows, (QStringList{"012000001997", "012000001998", "012000001999"}));
}

// PostgreSQL keeps finer figures of the kana and kanji names' collation
// keys in every customer index that holds them (the planner reads them from
// whichever such index it finds first): on a new database, on one of
// version 10 that had the usual figures, and on an index made anew by an
// upgrade, which starts with the usual figures again.
// The reads by a key that a sale, its slip lock and the reception send
// (an update or a delete finds its rows as the select of its condition)
// find their rows in an index by the key's values on PostgreSQL, whatever
// the number of rows: with sequential scans off, a text key compared by
// its collation key that no index holds would read the whole primary key's
// index instead (no Index Cond), and the journal's highest number would be
// sorted.
void tst_Schema::keyReadsAreServedByTheKeysIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    if (cn.engine() != Ado::Engine::PostgreSQL) QSKIP("SQLite's keys hold the texts as the statements compare them");
    for (const char* set : {"SET enable_seqscan = off", "SET enable_sort = off", "SET enable_incremental_sort = off"})
        cn.ExecuteNative(QLatin1String(set));
    const struct {
        const char* index;
        const char* statement;
    } cases[] = {
        {"kx_rtranh", "SELECT TH_UNIQ_KEY FROM RTRANH WHERE TH_SHOP_CD = '012' AND TH_SHOPSUB_CD = '00' AND TH_UNIQ_KEY = 5 "
                      "ORDER BY TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY"},
        {"kx_rtranm", "SELECT TM_LINE_NO, TM_GOODS_CD FROM RTRANM WHERE TM_SHOP_CD = 'abc' AND TM_SHOPSUB_CD = '00' "
                      "AND TM_UNIQ_KEY = 5 AND TM_TORI_CD1 IN ('01', '06') ORDER BY TM_LINE_NO"},
        {"kx_iztrn", "SELECT TOP 1 ZTRN_NO FROM IZTRN WHERE ZTRN_NO >= '012000000000' AND ZTRN_NO <= '012999999999' "
                     "ORDER BY ZTRN_NO DESC"},
        {"kx_izaiko", "SELECT * FROM IZAIKO WHERE STORE_CD = '012' AND STORESUB_CD = '00' AND GOODS_CD = 'lens-1'"},
        {"kx_rinq", "SELECT IQ_INQ_NO FROM RINQ WHERE IQ_INQ_NO = '0120000000001' AND IQ_SHOP_CD = '012'"},
        {"kx_greclock", "SELECT LOCK_TERMINAL, LOCK_PID FROM GRECLOCK WHERE LOCK_TABLE = 'DENPYO' AND LOCK_KEY = '1' "
                        "AND LOCK_TERMINAL = 'T1' AND LOCK_PID = 7"},
        {"kx_urecept", "SELECT RC_NAME FROM URECEPT WHERE RC_INQ_NO = '00001'"},
        {"kx_rsystem", "SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = '1'"},
    };
    for (const auto& c : cases) {
        QString plan;
        for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + QString::fromUtf8(c.statement)); !rs.Eof(); rs.MoveNext())
            plan += rs.Fields(0).Text() + u'\n';
        QVERIFY2(plan.contains(QLatin1String(c.index)) && plan.contains(QLatin1String("Index Cond")) &&
                     !plan.contains(QLatin1String("Seq Scan")) && !plan.contains(QLatin1String("Sort")),
                 qPrintable(QString::fromUtf8(c.statement) + u'\n' + plan));
    }
    // The index finds the rows the comparison takes: codes equal under the
    // collation (case, trailing blanks), and no other.
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE) VALUES ('ab', 'x', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE) VALUES ('x1', 'y', '1')"));
    for (const char* key : {"'AB'", "'ab '", "'Ab'"}) {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ITEM_NM FROM MITEMCD WHERE ITEM_CD = %1").arg(QLatin1String(key)));
        QVERIFY2(!rs.Eof() && rs.Fields(0).Text() == QLatin1String("x"), key);
        rs.MoveNext();
        QVERIFY(rs.Eof());
    }
}

// A database of version 11 has its primary keys' indexes on the plain
// texts only and no slip number index of the balance and receivable lines:
// the upgrade adds the key indexes once, for the tables whose key begins
// with a text, and the two, and keeps the rows.
void tst_Schema::upgradeGivesAnOlderDatabaseTheKeysIndexes() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY) VALUES ('012', '00', 5)"));
    QStringList expected{"RJZANM.IX_RJZANM_INQ", "RUKAKEM.IX_RUKAKEM_INQ"};
    for (const ShopSchema::TableDef& t : ShopSchema::Catalogue()) {
        const bool textKey = !t.key.isEmpty() && t.Find(t.key.first())->type.endsWith(QLatin1String("char"));
        const QString table = ShopSchema::FindTable(t.name)->object;
        if (pg && textKey) expected << table + QStringLiteral(".KX_") + table;
        if (pg && textKey) cn.ExecuteNative(QStringLiteral("DROP INDEX KX_%1").arg(table));
    }
    if (pg) QVERIFY(expected.contains(QStringLiteral("RTRANH.KX_RTRANH")) && !expected.contains(QStringLiteral("CBASE.KX_CBASE")));
    // Version 13's index of the customer key with the deleted mark.
    if (pg) expected << QStringLiteral("CBASE.IX_CBASE_LIVE_KEY");
    for (const char* ix : {"RJZANM.IX_RJZANM_INQ", "RUKAKEM.IX_RUKAKEM_INQ"})
        cn.Execute(QStringLiteral("DROP INDEX %1").arg(QLatin1String(ix)));
    // Version 15's index of the journal rows the stock update has still to
    // apply, added with the other indexes of the tables' files.
    expected.insert(2, QStringLiteral("IZTRN.IX_IZTRN_UPD"));
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 11"));
    const ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.versionBefore, 11);
    QCOMPARE(r.indexesAdded, expected);
    QCOMPARE(db->count(QStringLiteral("RTRANH"), QStringLiteral("TH_SHOP_CD = '012' AND TH_UNIQ_KEY = 5")), 1L);
    QCOMPARE(ShopSchema::Upgrade(cn).indexesAdded, QStringList());
}

void tst_Schema::theNamesKeysHaveFinerFigures() {
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    if (cn.engine() != Ado::Engine::PostgreSQL) QSKIP("SQLite samples every index in full");
    const auto targets = [&] {
        QStringList out;
        for (Ado::Recordset rs = cn.Query(QStringLiteral(
                 "SELECT c.relname, a.attnum, a.attstattarget FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
                 "JOIN pg_class t ON t.oid = i.indrelid JOIN pg_attribute a ON a.attrelid = i.indexrelid "
                 "WHERE t.relname = 'cbase' AND a.attstattarget > 0"));
             !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs.Fields(0).Text(), rs.Fields(1).Text(), rs.Fields(2).Text());
        out.sort();
        return out;
    };
    const QStringList finer{"ix_cbase_birth_md 3 1000",   "ix_cbase_custom_mei 1 1000", "ix_cbase_custom_mei 3 1000",
                            "ix_cbase_custom_mei_live 1 1000", "ix_cbase_kana 1 1000", "ix_cbase_kana_live 1 1000",
                            "ix_cbase_store_no 2 1000"};
    QCOMPARE(targets(), finer);

    for (const QString& t : finer)
        cn.ExecuteNative(QStringLiteral("ALTER INDEX %1 ALTER COLUMN %2 SET STATISTICS -1").arg(t.section(u' ', 0, 0), t.section(u' ', 1, 1)));
    QCOMPARE(targets(), QStringList());
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 10"));
    ShopSchema::Report r = ShopSchema::Upgrade(cn);
    QCOMPARE(r.versionBefore, 10);
    QCOMPARE(targets(), finer);

    // Version 8 made the kana index anew.
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 7"));
    r = ShopSchema::Upgrade(cn);
    QVERIFY(r.indexesAdded.contains(QStringLiteral("CBASE.IX_CBASE_KANA")));
    QCOMPARE(targets(), finer);
    QCOMPARE(ShopSchema::Upgrade(cn).versionBefore, ShopSchema::CurrentVersion);
    QCOMPARE(targets(), finer);
}

// The demo shop opens every screen that is built with something in it: the
// terminal's shop registers customers, the hearing-aid histories and the
// family and referrer keys are on, every examination has prescription
// lines, a family and referrals exist, and each customer's totals agree
// with the purchase lines.
void tst_Schema::demoShopShowsEveryScreenWithData() {
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Ado::Connection& cn = db->connection();
    auto scalar = [&](const QString& sql) {
        Ado::Recordset rs = cn.Query(sql);
        return rs.Eof() ? QString() : rs.Fields(0).Text().trimmed();
    };
    QCOMPARE(scalar("SELECT CUSTOM_KBN FROM MSTORE WHERE STORE_CD = '001'"), QStringLiteral("1"));
    QCOMPARE(scalar("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = 1150"), QStringLiteral("1"));
    QCOMPARE(scalar("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = 2240"), QStringLiteral("1"));
    // The visit slip prints the free items' values.
    QCOMPARE(scalar("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = 5020"), QStringLiteral("1"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM CGLASBS WHERE NOT EXISTS (SELECT 1 FROM CGLASDTL WHERE "
                    "CGLASDTL.GLS_UNIQUE_KEY = CGLASBS.GLS_UNIQUE_KEY AND CGLASDTL.GLS_HISTORY_NO = "
                    "CGLASBS.GLS_HISTORY_NO)"),
             QStringLiteral("0"));
    QVERIFY(scalar("SELECT COUNT(*) FROM CGLASDTL WHERE GLS_S_1 IS NOT NULL AND GLS_PD_1 IS NOT NULL").toInt() > 0);
    QVERIFY(scalar("SELECT COUNT(*) FROM CCNTDTL WHERE CNT_BC_1 IS NOT NULL AND CNT_P_1 IS NOT NULL").toInt() > 0);
    QVERIFY(scalar("SELECT COUNT(*) FROM CHOCHOBS").toInt() > 0);
    QVERIFY(scalar("SELECT COUNT(*) FROM CHOCHODTL WHERE HOCD_KIDOR_1 IS NOT NULL").toInt() > 0);
    // A representative's count is that of the live members naming it.
    QCOMPARE(scalar("SELECT COUNT(*) FROM CBASE R WHERE R.CUBS_FAMILY_CNT <> (SELECT COUNT(*) FROM CBASE M WHERE "
                    "M.CUBS_FAMILY_KEY = R.CUBS_UNIQUE_KEY AND M.CUBS_UNIQUE_KEY <> R.CUBS_UNIQUE_KEY AND "
                    "M.CUBS_DATA_FLG = 0)"),
             QStringLiteral("0"));
    QVERIFY(scalar("SELECT COUNT(*) FROM CBASE WHERE CUBS_FAMILY_KBN = 2 AND CUBS_FAMILY_CD > 0").toInt() >= 2);
    QVERIFY(scalar("SELECT COUNT(*) FROM CBASE C JOIN CBASE R ON R.CUBS_UNIQUE_KEY = C.CUBS_YOBI3").toInt() >= 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM MITEMDTL WHERE D_ITEM_NO = 8"), QStringLiteral("5"));
    // The contact kinds have entries and a default among them.
    QVERIFY(scalar("SELECT COUNT(*) FROM MITEMDTL WHERE D_ITEM_NO = 5").toInt() >= 2);
    QCOMPARE(scalar("SELECT COUNT(*) FROM MITEMDFN H JOIN MITEMDTL D ON D.D_ITEM_NO = H.H_ITEM_NO AND "
                    "D.D_DETAIL_NO = H.H_DEFAULT_CD WHERE H.H_ITEM_NO = 5 AND H.H_ITEM_USE = 1"),
             QStringLiteral("1"));
    // Postal codes are kept as seven digits (the prints add the hyphen);
    // frames are the goods kind 001 of the purchase lines; the terminal's
    // shop takes its visitors by reception number.
    QCOMPARE(scalar("SELECT COUNT(*) FROM CBASE WHERE CUBS_MAILNO LIKE '%-%'"), QStringLiteral("0"));
    QCOMPARE(scalar("SELECT CUBS_MAILNO FROM CBASE WHERE CUBS_UNIQUE_KEY = 900007"), QStringLiteral("1600004"));
    QCOMPARE(scalar("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = 1120"), QStringLiteral("001"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM CSALE WHERE CSALE_GOODS_KBN = 1 AND CSALE_GOODS_NM LIKE '%フレーム%'"),
             QStringLiteral("1"));
    QCOMPARE(scalar("SELECT SV_RECEPT_KBN FROM MSLIPVAL WHERE SV_STORE_CD = '001'"), QStringLiteral("1"));
    // The last-visit condition reads the newest visit, not the first one.
    QCOMPARE(scalar("SELECT FIELD_NM FROM CCNDITEM WHERE ITEM_NM = '最終来店日'"), QStringLiteral("CUBS_NEWBST_COMING"));
    // The contact lenses' line kinds (06 both eyes, 07 right, 08 left) are
    // named for them, in the class of the lens lines by eye side.
    const QList<std::pair<const char*, const char*>> contactKinds = {
        {"06", "コンタクト両眼"}, {"07", "コンタクト右"}, {"08", "コンタクト左"}};
    for (const auto& [code, name] : contactKinds)
        QCOMPARE(scalar(QStringLiteral("SELECT MS_MEISAI_NAME FROM RMEISAI WHERE MS_MEISAI_CD = ") +
                        Ado::Sql::Text(QLatin1String(code))),
                 QString::fromUtf8(name));
    QCOMPARE(scalar("SELECT MS_MEISAI_NAME FROM RMEISAI JOIN MITEMCD ON MS_MEISAI_CD = Bc_kbn WHERE ITEM_CD = '003'"),
             QStringLiteral("コンタクト両眼"));
    // Totals by kind: 1 spectacles, 2 contact lenses, 3 other goods, 4 hearing aids.
    const char* const totals[4] = {"CUBS_GL_AMT_SUM", "CUBS_CL_AMT_SUM", "CUBS_OTH_AMT_SUM", "CUBS_HO_AMT_SUM"};
    for (int kind = 1; kind <= 4; ++kind)
        QVERIFY2(scalar(QStringLiteral("SELECT COUNT(*) FROM CBASE WHERE CUBS_DATA_FLG = 0 AND %1 <> (SELECT "
                                       "COALESCE(SUM(CSALE_S_TTL), 0) FROM CSALE WHERE CSALE_UNIQUE_KEY = "
                                       "CBASE.CUBS_UNIQUE_KEY AND CSALE_KIND = %2)")
                            .arg(QLatin1String(totals[kind - 1]))
                            .arg(kind)) == QStringLiteral("0"),
                 totals[kind - 1]);
}

void tst_Schema::demoLoadsOnceAndKeepsChangedRows() {
    if (ShopSchema::DemoFiles().isEmpty()) QSKIP("no demo files compiled in");
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    ShopSchema::Report first;
    ShopSchema::LoadDemo(cn, first);
    QVERIFY(first.demoRowsLoaded > 0);
    ShopSchema::Report second;
    ShopSchema::LoadDemo(cn, second);
    QCOMPARE(second.demoRowsLoaded, 0);
    QVERIFY(second.demoRowsPresent > 0);
}

void tst_Schema::shopdbSqlPrintsHeaderAndTabSeparatedRows() {
    SHOP_TEST_DB(db);
    const QString cs = db->connectionString();

    ShopDbRun ins = shopdb({"sql", cs,
                            "Insert Into CSYOKN(CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1,CMNT_TRANCE_FLG) "
                            "Values ('012',7,'a\tb',Null)"});
    QCOMPARE(ins.exitCode, 0);
    QCOMPARE(ins.out, QStringLiteral("(1 row affected)\n"));
    QVERIFY(shopdb({"sql", cs, "Insert Into CSYOKN(CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1) "
                               "Values ('012',8,'')"}).exitCode == 0);

    ShopDbRun q = shopdb({"sql", cs, "SELECT CMNT_UNIQUE_KEY AS UK, CMNT_COMMENT_1, CMNT_TRANCE_FLG "
                                     "FROM CSYOKN ORDER BY CMNT_UNIQUE_KEY"});
    QCOMPARE(q.exitCode, 0);
    const QStringList lines = q.out.split('\n');
    QCOMPARE(lines.size(), 4);   // header, two rows, the empty text after the last line feed
    QCOMPARE(lines.at(0).toUpper(), QStringLiteral("UK\tCMNT_COMMENT_1\tCMNT_TRANCE_FLG"));
    QCOMPARE(lines.at(1), QStringLiteral("7\ta\\tb\tNULL"));
    QCOMPARE(lines.at(2), QStringLiteral("8\t\tNULL"));

    ShopDbRun bad = shopdb({"sql", cs, "SELECT NO_SUCH_COLUMN FROM CSYOKN"});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY(bad.out.isEmpty());
    QVERIFY(bad.err.startsWith(QLatin1String("shopdb: ")));

    QCOMPARE(shopdb({"sql", cs}).exitCode, 2);
}

void tst_Schema::shopdbCreateTwiceReportsUpToDate() {
    QTemporaryDir dir;
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("new.db"));
    ShopDbRun first = shopdb({"create", cs});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.out.contains(QLatin1String("created table CMENTE_T\n")));
    ShopDbRun second = shopdb({"create", cs});
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(second.out.startsWith(QLatin1String("schema up to date\n")), qPrintable(second.out));
    ShopDbRun count = shopdb({"sql", cs, "SELECT COUNT(*) AS CNT FROM CMENTE_T"});
    QCOMPARE(count.out.toUpper(), QStringLiteral("CNT\n0\n"));
    // A new shop has its counter row from the start, so that the petty cash
    // program (which never adds it) can save its first slip.
    QVERIFY(first.out.contains(QLatin1String("started the slip key counter\n")));
    QVERIFY(!second.out.contains(QLatin1String("started the slip key counter")));
    ShopDbRun counter = shopdb({"sql", cs, "SELECT ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO FROM RSYSTEM"});
    QCOMPARE(counter.out.section('\n', 1), QStringLiteral("1\t0\t00000\n"));
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
