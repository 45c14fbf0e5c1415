// The customer merge on both engines: a fixture pair gives exactly the
// expected rows (examinations renumbered by date with their lines, numbers
// above 10000 moved too, purchases kept with their examinations, the
// comment taken over, the summary and four-digit visit dates, the queue
// rows); a failure injected after any step leaves every row as it was; the
// duplicate list holds live customers only; the screen merges two typed
// lines after its question and refuses a line merged into itself.

#include "NameMergeC1.h"
#include "NameMergeF1.h"
#include "NameMergeH1.h"
#include "NameMergeProgram.h"

#include "RecordLock.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "Factory.h"
#include "FormDriver.h"
#include "ModalBoxMessages.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>

#include <optional>
#include "Sjis.h"
#include "WindowFit.h"
#include <QtTest>

using namespace NameMergeApp;
using Platform::Testing::FormDriver;

namespace {

QStringList rows(Ado::Connection& cn, const QString& sql)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Fields(i).Value();
            cells << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy/MM/dd"))
                      : v.typeId() == QMetaType::Double  ? QString::number(v.toDouble())
                                                         : rs.Fields(i).Text());
        }
        out << cells.join(u'|');
    }
    return out;
}

const QStringList kTables = {"CBASE", "CGLASBS", "CGLASDTL", "CCNTBS", "CCNTDTL", "CHOCHOBS", "CHOCHODTL",
                             "CSALE", "CSYOKN", "CMENTE_T", "GRECLOCK"};

QStringList everything(Ado::Connection& cn)
{
    QStringList all;
    for (const QString& t : kTables) {
        QStringList r = rows(cn, QStringLiteral("SELECT * FROM %1").arg(t));
        r.sort();
        all << t << r;
    }
    return all;
}

void exec(Ado::Connection& cn, const QStringList& statements)
{
    for (const QString& s : statements) cn.Execute(s);
}

// Customer 1 (merged away) and 2 (kept), store 001.
void fixture(Ado::Connection& cn)
{
    exec(cn, {
        "INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, "
        "CUBS_BIRTH_DT, CUBS_HOME_TEL, CUBS_DATA_FLG, CUBS_VISIT_DT, CUBS_NEWBST_COMING) VALUES "
        "('001', 1, '000000000001', 'ｵ''ﾊﾗ ﾊﾅｺ', '小原花子', 2, '1962/09/30', '03-1111-2222', 0, '1995/03/01', '2022/03/01')",
        "INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, "
        "CUBS_BIRTH_DT, CUBS_HOME_TEL, CUBS_DATA_FLG, CUBS_VISIT_DT, CUBS_NEWBST_COMING) VALUES "
        "('001', 2, '000000000002', 'ｵ''ﾊﾗ ﾊﾅｺ', '小原華子', 2, NULL, NULL, 0, '2000/01/01', NULL)",
        // Examinations: customer 1 on d1 and d3 and one numbered above 10000,
        // customer 2 on d2.
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_1_F_DEGREE_N) VALUES "
        "('001', 1, 1, '2020/01/10', -1.5)",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_1_F_DEGREE_N) VALUES "
        "('001', 1, 2, '2022/03/01', 1.5)",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_1_F_DEGREE_N) VALUES "
        "('001', 1, 10001, '2023/01/01', 0.5)",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_1_F_DEGREE_N) VALUES "
        "('001', 2, 1, '2021/05/05', -3)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 1, 1, 1)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 1, 1, 2)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 1, 2, 1)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 1, 10001, 1)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 2, 1, 1)",
        // Purchases: spectacles of each examination, other goods.
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 1, 1, 1, 1, '2020/01/20', 10000)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 1, 1, 2, 1, '2019/12/01', 20000)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 1, 1, 2, 2, '2019/12/01', 500)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 2, 1, 1, 1, '2021/05/06', 30000)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 1, 3, 1, 1, '2021/01/01', 800)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_SALE_DT, "
        "CSALE_AMT) VALUES ('001', 2, 3, 1, 1, '2020/06/01', 1200)",
        "INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1, CMNT_UPD_DATE, CMNT_TRANCE_FLG) VALUES "
        "('001', 1, 'it''s fine', '2020/01/01', 1)",
        // Customer 1 waits in the queue; customer 2's row went out (a
        // customer that came from store 009 and was taken by store 002).
        "INSERT INTO CMENTE_T (MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_KANA_MEI, MTRN_BIRTH_DT, "
        "MTRN_TRANSE_FLG, MTRN_UPD_FLG) VALUES ('001', 2, 1, 1, 'ｵﾊﾗ', '1962/09/30', 0, 0)",
        "INSERT INTO CMENTE_T (MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_KANA_MEI, MTRN_BIRTH_DT, "
        "MTRN_TRANSE_FLG, MTRN_UPD_FLG, MTRN_MOTO_STORE, MTRN_CLERK_CD, MTRN_ZYOTAI_KBN, MTRN_TOK_STORE_NO) VALUES "
        "('001', 2, 2, 1, 'ｵﾊﾗ', '1970/01/01', 1, 1, '009', 'c7', 2, '002')",
    });
}

} // namespace

class tst_NameMerge : public QObject {
    Q_OBJECT
private slots:
    void init() { Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0))); }
    void cleanup() { Common::Clock::Reset(); }
    void mergeOfAPairGivesTheseRows_data() { ShopTest::addEngineRows(); }
    void mergeOfAPairGivesTheseRows();
    void failureAtAnyStepLeavesBothAsTheyWere_data() { ShopTest::addEngineRows(); }
    void failureAtAnyStepLeavesBothAsTheyWere();
    void refusedMerges();
    void listLayoutAndScreen();
    void aFailedQueueRowIsReportedAsItsOwnStep_data() { ShopTest::addEngineRows(); }
    void aFailedQueueRowIsReportedAsItsOwnStep();
    void lineNumbersTakeSixDigitsTyped();
    void lineNumbersSelectTheirWholeTextWhenClicked_data();
    void lineNumbersSelectTheirWholeTextWhenClicked();
    void boxOverALineNumberLeavesItAsTyped_data();
    void boxOverALineNumberLeavesItAsTyped();
    void opensOnTheLineNumberWithHeadingsOverTheirColumns();
    void boxesOfTheFailingSteps_data();
    void boxesOfTheFailingSteps();
    void aComponentThatCannotBeMadeIsNamed_data();
    void aComponentThatCannotBeMadeIsNamed();
    void duplicatesListedByNameAndPhoneKey_data();
    void duplicatesListedByNameAndPhoneKey();
    void connectionThatCannotBeOpenedEndsTheProgram();
    void everyActivationOpensTheConnectionAgain_data();
    void everyActivationOpensTheConnectionAgain();
    void waitingQueueRowsOfTheCustomerAreRefreshed_data();
    void waitingQueueRowsOfTheCustomerAreRefreshed();
    void aFailedMergeNamesTheErrorAsItWasRaised_data() { ShopTest::addEngineRows(); }
    void aFailedMergeNamesTheErrorAsItWasRaised();
    void helpersReadValuesAsTheRuntimeDoes();
};

void tst_NameMerge::waitingQueueRowsOfTheCustomerAreRefreshed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("secondStore");   // customer 1 also waits under store 009
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": one waiting row"))) << e << false;
        QTest::newRow(qPrintable(e + QStringLiteral(": waiting rows under two stores"))) << e << true;
    }
}

// A customer's waiting queue row is found under its store, and the refresh
// takes every waiting row of the customer and direction to that store: one
// row is refreshed in place (kind 2, marked refreshed); rows under two
// stores would become one row twice, so the queue refuses the second and
// the merge is refused with 21043, nothing changed.
void tst_NameMerge::waitingQueueRowsOfTheCustomerAreRefreshed()
{
    QFETCH(QString, engine);
    QFETCH(bool, secondStore);
    auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    Ado::Connection& cn = db->connection();
    fixture(cn);
    if (secondStore)
        cn.Execute(QStringLiteral("INSERT INTO CMENTE_T (MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY, MTRN_KBN, "
                                  "MTRN_TRANSE_FLG, MTRN_UPD_FLG) VALUES ('009', 2, 1, 1, 0, 0)"));
    const QStringList before = everything(cn);
    CustomerMerge merge(cn, QStringLiteral("1"));
    QString why;
    const bool merged = merge.Merge(1, 2, &why);
    QCOMPARE(merged, !secondStore);
    if (secondStore) {
        QCOMPARE(merge.FailureCode(), QStringLiteral("21043"));
        QCOMPARE(merge.FailureSource(), QStringLiteral("NameMerge.funcCreateCMENTE_T"));
        QCOMPARE(everything(cn), before);
        return;
    }
    QCOMPARE(rows(cn, "SELECT MTRN_STORE_NO, MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_TRANSE_FLG, MTRN_UPD_FLG FROM CMENTE_T "
                      "WHERE MTRN_UNIQUE_KEY = 1"),
             QStringList{"001|1|2|0|1"});
}

// A statement that fails names its own error (number and text, the
// connection's errors with it) under "NameMerge.funcTougou"; a merge the
// program refuses itself raised no error, and its box names no cause.
void tst_NameMerge::aFailedMergeNamesTheErrorAsItWasRaised()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    NameMergeF1 screen(&cn);
    FormDriver d(&screen);
    d.fkey(3);
    const auto mergeLines = [&] {
        d.focus(QStringLiteral("TXT_FromNo"));
        d.type(QStringLiteral("1"));
        d.enter();
        d.type(QStringLiteral("2"));
        d.enter();
        msgs.QueueAnswer(SysCommon::vbOK);
        d.fkey(1);
    };
    // The customer merged away is held on another terminal: the refusal.
    Outside::RecordLock other(db->connectionString(), {QStringLiteral("OTHER"), QStringLiteral("elsewhere"), 1});
    QCOMPARE(int(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("900002"))), 0);
    mergeLines();
    QCOMPARE(msgs.Codes(), (QStringList{"20020", "20021"}));
    QCOMPARE(msgs.Last().source, QStringLiteral("NameMerge.funcTougou"));
    QString text = msgs.Last().text;
    QVERIFY2(!text.contains(QStringLiteral("使用中")), qPrintable(text));
    other.UnlockRecord(QStringLiteral("CBASE"), QStringLiteral("900002"));
    // A comment table that is gone: the statement's own error.
    msgs.Clear();
    cn.Execute(QStringLiteral("DROP TABLE CSYOKN"));
    mergeLines();
    QCOMPARE(msgs.Codes(), (QStringList{"20020", "20021"}));
    QCOMPARE(msgs.Last().source, QStringLiteral("NameMerge.funcTougou"));
    text = msgs.Last().text;
    QVERIFY2(text.contains(QStringLiteral("csyokn"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("エラー：%1 :").arg(Platform::errDatabase)), qPrintable(text));
}

// The program's helpers read values as the runtime does.
void tst_NameMerge::helpersReadValuesAsTheRuntimeDoes()
{
    using namespace NameMergeH1;
    QCOMPARE(puf_Num(QStringLiteral(" 12 ")), 12L);
    QCOMPARE(puf_Num(QStringLiteral("2.5")), 2L);
    QCOMPARE(puf_Num(QStringLiteral("3.5")), 4L);
    QCOMPARE(puf_Num(QStringLiteral("abc")), 0L);
    QCOMPARE(puf_Num(QVariant()), 0L);
    QCOMPARE(puf_Num(QStringLiteral("99999999999")), 0L);
    QCOMPARE(puf_Num(QVariant(QDate(2020, 1, 1))), 0L);
    QCOMPARE(puf_Dbl(QStringLiteral(" -1.25 ")), -1.25);
    QCOMPARE(puf_Dbl(QStringLiteral("x")), 0.0);
    QCOMPARE(puf_Dbl(QVariant(true)), -1.0);
    QCOMPARE(puf_Str(QVariant()), QString());
    QCOMPARE(puf_Str(QVariant(12.5)), QStringLiteral("12.5"));
    QCOMPARE(puf_Str(QVariant(QDate(2020, 1, 2))), QStringLiteral("2020/01/02"));
    QCOMPARE(puf_AnsiLenB(QStringLiteral("ｶﾅ漢字")), 6L);
    QCOMPARE(puf_AnsiLeftB(QStringLiteral("漢字"), 3), QStringLiteral("漢"));
    QCOMPARE(puf_AnsiRightB(QStringLiteral("000000") + QStringLiteral("12"), 6), QStringLiteral("000012"));
    QLineEdit box(QStringLiteral("000012"));
    pus_SelectAll(&box);
    QCOMPARE(box.selectedText(), QStringLiteral("000012"));
}

void tst_NameMerge::mergeOfAPairGivesTheseRows()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    fixture(cn);
    CustomerMerge merge(cn, QStringLiteral("1"));
    QString why;
    QVERIFY2(merge.Merge(1, 2, &why), qPrintable(why));

    QCOMPARE(rows(cn, "SELECT GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_1_F_DEGREE_N FROM CGLASBS ORDER BY 1, 2"),
             (QStringList{"2|1|2020/01/10|-1.5", "2|2|2021/05/05|-3", "2|3|2022/03/01|1.5", "2|4|2023/01/01|0.5"}));
    QCOMPARE(rows(cn, "SELECT GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1 FROM CGLASDTL ORDER BY 1, 2, 3"),
             (QStringList{"2|1|1", "2|1|2", "2|2|1", "2|3|1", "2|4|1"}));
    QCOMPARE(rows(cn, "SELECT CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_AMT FROM CSALE ORDER BY 1, 2, 3, 4"),
             (QStringList{"2|1|1|1|10000", "2|1|2|1|30000", "2|1|3|1|20000", "2|1|3|2|500", "2|3|1|1|1200",
                          "2|3|2|1|800"}));
    QCOMPARE(rows(cn, "SELECT CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1, CMNT_TRANCE_FLG FROM CSYOKN ORDER BY 2"),
             (QStringList{"001|1|it's fine|1", "001|2|it's fine|0"}));
    QCOMPARE(rows(cn, "SELECT CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_VISIT_DT, CUBS_NEWBST_COMING, CUBS_F_DEGREE_SUM, "
                      "CUBS_GL_AMT_SUM, CUBS_OTH_AMT_SUM, CUBS_CL_AMT_SUM, CUBS_UPD_DATE FROM CBASE ORDER BY 1"),
             (QStringList{"1|2|1995/03/01|2022/03/01|||||", "2|0|1995/03/01|2022/03/01|-3|60500|2000|0|2026/12/13"}));
    QCOMPARE(rows(cn, "SELECT MTRN_UNIQUE_KEY, MTRN_HT_KBN, MTRN_KBN, MTRN_KANA_MEI, MTRN_CUSTOM_MEI, MTRN_BIRTH_DT, "
                      "MTRN_HOME_TEL, MTRN_NEWBST_COMING, MTRN_TRANSE_FLG, MTRN_UPD_FLG FROM CMENTE_T ORDER BY 1"),
             (QStringList{"1|2|2|ｵ'ﾊﾗ ﾊﾅｺ|小原花子|1962/09/30|03-1111-2222|2022/03/01|0|1",
                          "2|2|1|ｵ'ﾊﾗ ﾊﾅｺ|小原華子|||2022/03/01|0|0"}));
    // The transferred row is reopened, not written beside: the store of
    // origin, clerk and move state stay; the taking shop's mark goes.
    QCOMPARE(rows(cn, "SELECT MTRN_UNIQUE_KEY, MTRN_MOTO_STORE, MTRN_CLERK_CD, MTRN_ZYOTAI_KBN, MTRN_TOK_STORE_NO, MTRN_UPDATE "
                      "FROM CMENTE_T ORDER BY 1"),
             (QStringList{"1|||||2026/12/13", "2|009|c7|2||2026/12/13"}));
    QCOMPARE(db->count(QStringLiteral("GRECLOCK")), 0L);
}

void tst_NameMerge::failureAtAnyStepLeavesBothAsTheyWere()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    fixture(cn);
    const QStringList before = everything(cn);
    for (const QString& at : {"CGLASBS", "CGLASDTL", "CSYOKN", "CSALE", "CMENTE_T from", "CBASE"}) {
        CustomerMerge merge(cn, QStringLiteral("1"));
        merge.afterStep = [&](const QString& step) {
            if (step == at) throw Platform::ComError(Platform::errDatabase, QStringLiteral("injected"), QString());
        };
        QString why;
        QVERIFY(!merge.Merge(1, 2, &why));
        QCOMPARE(why, QStringLiteral("injected"));
        QCOMPARE(merge.FailureError().Description(), QStringLiteral("injected"));
        QCOMPARE(everything(cn), before);
    }
}

// The same customer twice, a deleted one, and examinations or purchases
// that cannot be placed refuse the merge and change nothing.
void tst_NameMerge::refusedMerges()
{
    auto db = ShopTest::TestDb::sqlite();
    Ado::Connection& cn = db->connection();
    fixture(cn);
    const QStringList before = everything(cn);
    CustomerMerge merge(cn, QStringLiteral("1"));
    // A refusal of the merge's own raises no error: its box names none.
    const auto nothingRaised = [&] {
        QCOMPARE(merge.FailureError().Number(), 0L);
        QVERIFY(merge.FailureError().Description().isEmpty());
    };
    QVERIFY(!merge.Merge(2, 2));
    nothingRaised();
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 2 WHERE CUBS_UNIQUE_KEY = 1"));
    QVERIFY(!merge.Merge(1, 2));
    nothingRaised();
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 0 WHERE CUBS_UNIQUE_KEY = 1"));
    QCOMPARE(everything(cn), before);
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO) VALUES ('001', 1, 2, 7, 1)"));
    QString why;
    QVERIFY(!merge.Merge(1, 2, &why));
    QVERIFY2(why.contains(QStringLiteral("種別 2")), qPrintable(why));
    nothingRaised();
    cn.Execute(QStringLiteral("DELETE FROM CSALE WHERE CSALE_KIND = 2"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) VALUES ('001', 2, 9, 1)"));
    QVERIFY(!merge.Merge(1, 2));
    cn.Execute(QStringLiteral("DELETE FROM CGLASDTL WHERE GLS_HISTORY_NO = 9"));
    QCOMPARE(everything(cn), before);
    // Neither customer has visit dates: the merge goes on and keeps none.
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_VISIT_DT = NULL, CUBS_NEWBST_COMING = NULL"));
    QVERIFY2(merge.Merge(1, 2, &why), qPrintable(why));
    QCOMPARE(rows(cn, "SELECT CUBS_VISIT_DT, CUBS_NEWBST_COMING FROM CBASE WHERE CUBS_UNIQUE_KEY = 2"), QStringList{"|"});
    // A customer another terminal holds (1 made live again).
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 0 WHERE CUBS_UNIQUE_KEY = 1"));
    Outside::RecordLock other(db->connectionString(), {QStringLiteral("OTHER"), QStringLiteral("elsewhere"), 1});
    QCOMPARE(int(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("2"))), 0);
    QVERIFY(!merge.Merge(1, 2, &why));
    QVERIFY2(why.contains(QStringLiteral("使用中")), qPrintable(why));
    nothingRaised();
}

void tst_NameMerge::listLayoutAndScreen()
{
    QCOMPARE(ListLine(3, QStringLiteral("12"), QStringLiteral("ﾀﾅｶ ﾊﾅｺ"), QStringLiteral("田中花子"), QString(),
                      QStringLiteral("1962/09/30"), QStringLiteral("03-1234")),
             QStringLiteral("000003 0000000000012 ﾀﾅｶ ﾊﾅｺ              田中花子             ") + u' '
                 + QStringLiteral("1962/09/30 03-1234        "));
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    NameMergeF1 screen(&cn);
    FormDriver d(&screen);
    QCOMPARE(d.child<Platform::FuncKeyBar>(QStringLiteral("FuncKeyBarU11")), screen.keyBar());
    QCOMPARE(screen.keyHandlerName(), QStringLiteral("FuncKeyBarU11_KeyClick"));
    d.fkey(3);
    auto* list = d.child<QListWidget>(QStringLiteral("LST_DList"));
    // The two live ﾀﾅｶ ﾊﾅｺ; the deleted ﾀﾅｶ ｼﾞﾛｳ shares its kana name with nobody.
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("000001 0000000900002 ﾀﾅｶ ﾊﾅｺ")));
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral("000002 0000000900005 ﾀﾅｶ ﾊﾅｺ")));
    d.focus(QStringLiteral("TXT_FromNo"));
    d.type(QStringLiteral("1"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("TXT_ToNo")));
    QCOMPARE(d.text(QStringLiteral("TXT_FromNo")), QStringLiteral("000001"));
    d.type(QStringLiteral("1"));
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{"10002"});
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("2"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("TXT_FromNo")));
    msgs.QueueAnswer(SysCommon::vbOK);
    d.fkey(1);
    // Listed again: the kept customer alone, its kana name shared with the
    // registration now deleted.
    QCOMPARE(msgs.Codes(), (QStringList{"10002", "20020"}));
    QCOMPARE(list->count(), 1);
    QVERIFY(list->item(0)->text().startsWith(QStringLiteral("000001 0000000900005 ﾀﾅｶ ﾊﾅｺ")));
    QCOMPARE(d.text(QStringLiteral("TXT_FromNo")), QString());
    QCOMPARE(rows(cn, "SELECT CUBS_UNIQUE_KEY, CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY IN (900002, 900005) ORDER BY 1"),
             (QStringList{"900002|2", "900005|0"}));
    QCOMPARE(rows(cn, "SELECT GLS_HISTORY_NO, GLS_EXAM_DT FROM CGLASBS WHERE GLS_UNIQUE_KEY = 900005 ORDER BY 1"),
             (QStringList{"1|2015/04/01", "2|2024/05/05"}));
}

// The exchange queue refuses its row: the merge is reported as that step's
// failure, with no further message, and neither customer changes.
void tst_NameMerge::aFailedQueueRowIsReportedAsItsOwnStep()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    if (db->engine() == Ado::Engine::SQLite) {
        for (const char* on : {"INSERT", "UPDATE"})
            cn.ExecuteNative(QStringLiteral("CREATE TRIGGER refuse_queue_%1 BEFORE %1 ON CMENTE_T "
                                            "BEGIN SELECT RAISE(ABORT, 'queue refused'); END")
                                 .arg(QLatin1String(on)));
    } else {
        cn.ExecuteNative(QStringLiteral("CREATE FUNCTION refuse_queue() RETURNS trigger LANGUAGE plpgsql AS "
                                        "$$ BEGIN RAISE EXCEPTION 'queue refused'; END $$"));
        cn.ExecuteNative(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE INSERT OR UPDATE ON cmente_t "
                                        "FOR EACH ROW EXECUTE FUNCTION refuse_queue()"));
    }
    const QStringList before = everything(cn);
    const long queued = db->count(QStringLiteral("CMENTE_T"));
    NameMergeF1 screen(&cn);
    FormDriver d(&screen);
    d.fkey(3);
    d.focus(QStringLiteral("TXT_FromNo"));
    d.type(QStringLiteral("1"));
    d.enter();
    d.type(QStringLiteral("2"));
    d.enter();
    msgs.QueueAnswer(SysCommon::vbOK);
    d.fkey(1);
    QCOMPARE(msgs.Codes(), (QStringList{"20020", "21043"}));
    QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msgs.Last().source, QStringLiteral("NameMerge.funcCreateCMENTE_T"));
    QCOMPARE(everything(cn), before);
    QCOMPARE(db->count(QStringLiteral("CMENTE_T")), queued);
    QCOMPARE(rows(cn, "SELECT CUBS_UNIQUE_KEY, CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY IN (900002, 900005) ORDER BY 1"),
             (QStringList{"900002|0", "900005|0"}));
}

// The line-number fields take digits typed up to six, a seventh only over
// the whole number selected; any other key is refused with a beep.
void tst_NameMerge::lineNumbersTakeSixDigitsTyped()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    NameMergeF1 screen(&db->connection());
    FormDriver d(&screen);
    d.focus(QStringLiteral("TXT_FromNo"));
    auto* from = d.child<QLineEdit>(QStringLiteral("TXT_FromNo"));
    struct Step {
        const char* typed;     // characters typed; empty: Backspace
        bool selectAll;
        const char* text;      // the field's text after
        int beeps;             // beeps so far
    };
    const Step steps[] = {
        {"x", false, "", 1},
        {"123456", false, "123456", 1},
        {"7", false, "123456", 2},
        {"-", false, "123456", 3},
        {"", false, "12345", 3},
        {"67", false, "123456", 4},
        {"9", true, "9", 4},
    };
    for (const Step& st : steps) {
        if (st.selectAll) from->selectAll();
        if (*st.typed) d.type(QString::fromLatin1(st.typed));
        else d.key(Qt::Key_Backspace);
        QVERIFY2(from->text() == QLatin1String(st.text), st.typed);
        QVERIFY2(msgs.Beeps() == st.beeps, st.typed);
    }
}

void tst_NameMerge::lineNumbersSelectTheirWholeTextWhenClicked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("other");
    QTest::newRow("from") << "TXT_FromNo" << "TXT_ToNo";
    QTest::newRow("to") << "TXT_ToNo" << "TXT_FromNo";
}

// A line number the clerk comes back to by a click is selected whole, as
// by the keys: the number typed replaces the one it held.
void tst_NameMerge::lineNumbersSelectTheirWholeTextWhenClicked()
{
    QFETCH(QString, field);
    QFETCH(QString, other);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    NameMergeF1 screen(&db->connection());
    FormDriver d(&screen);
    d.focus(field);
    d.type(QStringLiteral("12"));
    d.focus(other);
    QCOMPARE(d.text(field), QStringLiteral("000012"));
    d.click(field);
    QVERIFY(d.hasFocus(field));
    QCOMPARE(d.child<QLineEdit>(field)->selectedText(), QStringLiteral("000012"));
    d.type(QStringLiteral("3"));
    QCOMPARE(d.text(field), QStringLiteral("3"));
    QCOMPARE(msgs.Beeps(), 0);
    // Delete comes from the window system with the text "\x7f": it is no
    // typed character, so it deletes without a beep.
    auto* edit = d.child<QLineEdit>(field);
    edit->setCursorPosition(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(edit, &del);
    QCOMPARE(d.text(field), QString());
    QCOMPARE(msgs.Beeps(), 0);
}

void tst_NameMerge::boxOverALineNumberLeavesItAsTyped_data()
{
    lineNumbersSelectTheirWholeTextWhenClicked_data();
}

// Enter on a line number the list does not hold shows 10002 in a real box
// over the screen: the number stays as typed, with the focus, while the box
// is open and after it; leaving the field fills it to six digits as ever.
void tst_NameMerge::boxOverALineNumberLeavesItAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, other);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    ModalBoxMessages msgs;
    NameMergeF1 screen(&db->connection());
    FormDriver d(&screen);
    d.focus(field);
    d.type(QStringLiteral("0"));
    QString underTheBox;
    msgs.WhileOpen([&] { underTheBox = d.text(field); });
    d.enter();
    d.settle();
    QCOMPARE(msgs.Codes(), QStringList{"10002"});
    QCOMPARE(msgs.Opened(), 1);
    QCOMPARE(underTheBox, QStringLiteral("0"));
    QCOMPARE(d.text(field), QStringLiteral("0"));
    QVERIFY(d.hasFocus(field));
    d.type(QStringLiteral("1"));
    QCOMPARE(d.text(field), QStringLiteral("01"));
    d.focus(other);
    QCOMPARE(d.text(field), QStringLiteral("000001"));
}

// The screen opens at the top left of the screen with the focus on the
// first line number, and a listing
// leaves it there; each heading starts over its column of the listed lines
// (measured on the list's own text), one wider than its column ending where
// its column ends, at least one half-width cell between two headings; the
// row of the line numbers reads "行番号 [from] を 行番号 [to] へ統合" with no
// control over a character of the label and room for six digits in each
// box; and the window with its frame fits the counter screen without
// cutting a control.
void tst_NameMerge::opensOnTheLineNumberWithHeadingsOverTheirColumns()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    NameMergeF1 screen(&db->connection());
    QVERIFY(screen.testAttribute(Qt::WA_Moved));
    QCOMPARE(screen.pos(), QPoint(0, 0));
    FormDriver d(&screen);
    QVERIFY(d.hasFocus(QStringLiteral("TXT_FromNo")));
    d.fkey(3);
    QVERIFY(d.hasFocus(QStringLiteral("TXT_FromNo")));

    auto* list = d.child<QListWidget>(QStringLiteral("LST_DList"));
    QVERIFY(list->count() > 0);
    const QString line = list->item(0)->text();
    // Measured as the list draws its lines (whole pixels per character):
    // every line is as wide as its bytes, a full-width character two cells.
    const QFontMetrics fm(list->font());
    const int cell = fm.horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < list->count(); ++i) {
        const QString l = list->item(i)->text();
        QVERIFY2(fm.horizontalAdvance(l) == Common::LenB(l) * cell, qPrintable(l));
    }
    QVERIFY(line.contains(QRegularExpression(QStringLiteral("[^\\x00-\\x7f\\x{ff61}-\\x{ff9f}]"))));
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const double textLeft =
        list->viewport()->mapTo(&screen, list->visualItemRect(list->item(0)).topLeft()).x() + margin;
    const int columns[][2] = {{0, 6}, {7, 13}, {21, 20}, {42, 20}, {63, 2}, {66, 10}, {77, 14}};
    int previousRight = -cell - 1;
    for (int i = 0; i < 7; ++i) {
        auto* heading = d.child<QLabel>(QStringLiteral("xLabel1_%1").arg(i));
        const double start = textLeft + fm.horizontalAdvance(Common::LeftB(line, columns[i][0]));
        const double width = fm.horizontalAdvance(QString(columns[i][1], u'0'));
        // Over the column's first byte; one wider than its column ends with it.
        const double text = fm.horizontalAdvance(heading->text());
        const double expected = text > width ? start - (text - width) : start;
        QVERIFY2(std::abs(heading->geometry().x() - expected) <= 2.0,
                 qPrintable(QStringLiteral("%1 at %2, expected at %3")
                                .arg(heading->text()).arg(heading->geometry().x()).arg(expected)));
        QVERIFY2(fm.horizontalAdvance(heading->text()) <= heading->width(), qPrintable(heading->text()));
        QVERIFY2(heading->geometry().x() - previousRight - 1 >= cell, qPrintable(heading->text()));
        previousRight = heading->geometry().x() + int(std::ceil(text)) - 1;
    }

    auto* label = d.child<QLabel>(QStringLiteral("LAB_DList"));
    const QFontMetricsF lm(label->font());
    const double labelLeft = label->x() + label->contentsRect().x();
    const double woRight = labelLeft + lm.horizontalAdvance(QStringLiteral("を"));
    const double heLeft = labelLeft + lm.horizontalAdvance(QStringLiteral("を　　　　　　　　　　"));
    auto* from = d.child<QLineEdit>(QStringLiteral("TXT_FromNo"));
    auto* to = d.child<QLineEdit>(QStringLiteral("TXT_ToNo"));
    auto* toCaption = d.child<QLabel>(QStringLiteral("lblTo"));
    QVERIFY(from->geometry().right() < labelLeft);
    QVERIFY(toCaption->x() > woRight);
    QVERIFY(toCaption->geometry().right() < to->x());
    QVERIFY(to->geometry().right() < heLeft);
    QVERIFY(label->geometry().right() >= labelLeft + lm.horizontalAdvance(label->text()));
    QVERIFY(toCaption->width() >= toCaption->sizeHint().width());
    for (QLineEdit* box : {from, to})
        QVERIFY2(box->width() >= QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("000000")) + 12,
                 qPrintable(box->objectName()));

    const QSize outer = screen.size().grownBy(Platform::StandardFrame());
    QVERIFY(outer.width() <= 1024 && outer.height() <= 768);
    for (QWidget* w : screen.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            QVERIFY2(screen.rect().contains(w->geometry()), qPrintable(w->objectName()));
}

// The boxes of the screen's failing steps, one failing step each, on both
// engines: each box's code and the source it names, in order. The list
// unreadable leaves nothing listed; a row of the list that cannot be read
// keeps the lines before it, each with its key; a history row that cannot
// be copied shows its own box, then the merge's, and nothing of the merge
// stays.
void tst_NameMerge::boxesOfTheFailingSteps_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("sources");
    // What the last box names after "エラー：": "*" the error raised (the
    // database's, in its words), empty for none.
    QTest::addColumn<QString>("cause");
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* step, const QStringList& codes, const QStringList& sources, const char* cause) {
            QTest::newRow(qPrintable(e + u' ' + QLatin1String(step)))
                << e << QString::fromLatin1(step) << codes << sources << QString::fromLatin1(cause);
        };
        row("list unreadable", {"11001"}, {"NameMerge.funcGetDList"}, "*");
        row("nothing listed", {"11003"}, {"NameMerge.funcGetDList"}, "");
        row("list filling", {"10005"}, {"NameMerge.subSetList"}, "*");
        row("line number", {"10002"}, {"NameMerge.funcGetSelectUnq"}, "");
        row("merge", {"20020", "20021"}, {"顧客名寄せ", "NameMerge.funcTougou"}, "*");
        // The row that could not be copied is sent without its values: the
        // database refuses it, and the merge's box names that refusal.
        row("row copy", {"20020", "11001", "20021"}, {"顧客名寄せ", "NameMerge.funcCrtINSStr", "NameMerge.funcTougou"},
            "*");
        row("queue", {"20020", "21043"}, {"顧客名寄せ", "NameMerge.funcCreateCMENTE_T"}, "*");
        // Another terminal holds a customer: the merge refuses, no error
        // was raised.
        row("customer in use", {"20020", "20021"}, {"顧客名寄せ", "NameMerge.funcTougou"}, "");
    }
}

void tst_NameMerge::boxesOfTheFailingSteps()
{
    QFETCH(QString, engine);
    QFETCH(QString, step);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, sources);
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    std::optional<Outside::RecordLock> other;
    if (step == u"customer in use") {
        other.emplace(db->connectionString(), Outside::RecordLock::Owner{QStringLiteral("OTHER"), QStringLiteral("elsewhere"), 1});
        QCOMPARE(int(other->LockRecord(QStringLiteral("CBASE"), QStringLiteral("900005"))), 0);
    }
    if (step == u"list unreadable") cn.Execute(QStringLiteral("DROP TABLE CBASE"));
    if (step == u"nothing listed")
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_KANA_MEI = 'ﾀﾅｶ ﾊﾅｺ2' WHERE CUBS_UNIQUE_KEY = 900005"));
    NameMergeF1 screen(&cn);
    if (step == u"list filling")
        screen.lineProbe = [](int line) {
            if (line == 2) throw Platform::ComError(Platform::errDatabase, QStringLiteral("row lost"), QString());
        };
    if (step == u"row copy")
        screen.merge().afterStep = [](const QString& at) {
            if (at == u"funcCrtINSStr CGLASBS")
                throw Platform::ComError(Platform::errInvalidArgument, QStringLiteral("not written"), QString());
        };
    FormDriver d(&screen);
    d.fkey(3);
    if (step == u"merge") cn.Execute(QStringLiteral("DROP TABLE CSYOKN"));
    if (step == u"queue") cn.Execute(QStringLiteral("DROP TABLE CMENTE_T"));
    const QStringList before = step == u"row copy" ? everything(cn) : QStringList();
    if (step == u"line number" || step == u"merge" || step == u"row copy" || step == u"queue" ||
        step == u"customer in use") {
        d.focus(QStringLiteral("TXT_FromNo"));
        d.type(step == u"line number" ? QStringLiteral("3") : QStringLiteral("1"));
        d.enter();
        if (step != u"line number") {
            d.type(QStringLiteral("2"));
            d.enter();
            msgs.QueueAnswer(SysCommon::vbOK);
            d.fkey(1);
        }
    }
    QCOMPARE(msgs.Codes(), codes);
    QStringList shownSources;
    for (const Platform::MessageRequest& box : msgs.Shown())
        shownSources << (box.source.isEmpty() ? box.title : box.source);
    QCOMPARE(shownSources, sources);
    const QStringList named = msgs.Last().text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
    QCOMPARE(named.size(), cause.isEmpty() ? 0 : 1);
    auto* list = d.child<QListWidget>(QStringLiteral("LST_DList"));
    auto* keys = d.child<QListWidget>(QStringLiteral("LST_DUnq"));
    QVERIFY(!keys->isVisible());
    if (step == u"list unreadable" || step == u"nothing listed") QCOMPARE(list->count(), 0);
    if (step == u"list filling") {
        QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("000001 0000000900002 ﾀﾅｶ ﾊﾅｺ")));
        QCOMPARE(keys->count(), 1);
        QCOMPARE(keys->item(0)->text(), QStringLiteral("900002"));
    }
    if (step == u"row copy") {
        QCOMPARE(msgs.Shown().at(1).kind, QStringLiteral("dberror"));
        QCOMPARE(everything(cn), before);
        QCOMPARE(list->count(), 2);
    }
}

void tst_NameMerge::aComponentThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::newRow("messages") << "SysCommon.SysCommonC1" << "オブジェクトを作成できません。";
    QTest::newRow("messages made nothing") << "SysCommon.SysCommonC1" << "";
}

// The screen makes its messages by their name as it loads: messages that
// cannot be made are named in the load's error box (the number, then the
// name and the cause on two lines), and there is no screen. With them back
// the screen opens and lists.
void tst_NameMerge::aComponentThatCannotBeMadeIsNamed()
{
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    {
        Outside::ScopedRegistration<SysCommon::SysCommonC1> unmade(
            progId, [&]() -> std::shared_ptr<SysCommon::SysCommonC1> {
                if (cause.isEmpty()) return nullptr;
                throw Platform::ComError(429, cause, progId);
            });
        QVERIFY(!MakeScreen(&db->connection()));
    }
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("NameMergeF1:Form_Load Event"));
    QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(progId, cause));

    msgs.Clear();
    const std::unique_ptr<NameMergeF1> screen = MakeScreen(&db->connection());
    QVERIFY(screen);
    FormDriver d(screen.get());
    d.fkey(3);
    QVERIFY(msgs.Codes().isEmpty());
    QVERIFY(d.child<QListWidget>(QStringLiteral("LST_DList"))->count() > 0);
}

void tst_NameMerge::duplicatesListedByNameAndPhoneKey_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("phoneKey");
    QTest::addColumn<QStringList>("keys");   // the customers listed
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": kana name"))) << e << false
                                                                     << QStringList{"11", "12", "13", "14", "15", "18"};
        QTest::newRow(qPrintable(e + QStringLiteral(": kana name and phone key"))) << e << true
                                                                                   << QStringList{"11", "12", "13", "18"};
    }
}

// The duplicates of the list key, as lines: live customers only, grouped
// with every registration (a deleted customer sharing the kana name, or
// with "電話番号下４桁" ticked the kana name and the phone key, lists the live
// one alone); with the box ticked they must share the phone key too. A sex other than
// 1 or 2 shows no name, which draws the columns after it two bytes left; a
// kana name is cut at 20 bytes. Leaving an empty line number shows
// "000000", which leaves key 01 off.
void tst_NameMerge::duplicatesListedByNameAndPhoneKey()
{
    QFETCH(QString, engine);
    QFETCH(bool, phoneKey);
    QFETCH(QStringList, keys);
    auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    const auto customer = [&](int key, const char* kana, const char* kanji, int sex, const char* birth,
                              const char* tel, const char* telKey, int flag) {
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, "
                                  "CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_BIRTH_DT, CUBS_HOME_TEL, CUBS_TELKEY, CUBS_DATA_FLG) "
                                  "VALUES ('001', %1, %2, %3, %4, %5, %6, %7, %8, %9)")
                       .arg(key)
                       .arg(Ado::Sql::Text(QStringLiteral("%1").arg(key, 12, 10, QLatin1Char('0'))),
                            Ado::Sql::Text(QString::fromUtf8(kana)), Ado::Sql::Text(QString::fromUtf8(kanji)))
                       .arg(sex)
                       .arg(*birth ? Ado::Sql::Text(QLatin1String(birth)) : QStringLiteral("NULL"),
                            *tel ? Ado::Sql::Text(QLatin1String(tel)) : QStringLiteral("NULL"),
                            Ado::Sql::Text(QLatin1String(telKey)))
                       .arg(flag));
    };
    customer(11, "ﾀﾅｶ ﾀﾛｳ", "田中太郎", 1, "1960/01/02", "03-1111-1111", "1111", 0);
    customer(12, "ﾀﾅｶ ﾀﾛｳ", "田中太郎", 3, "", "", "2222", 0);
    customer(13, "ﾀﾅｶ ﾀﾛｳ", "田中太朗", 2, "1965/05/06", "03-3333-1111", "1111", 0);
    customer(14, "ｽｽﾞｷ ｲﾁﾛｳﾀﾛｳｼﾞﾛｳｻﾌﾞﾛｳ", "鈴木一郎", 1, "1970/07/08", "045-123-4567", "4567", 0);
    customer(15, "ｽｽﾞｷ ｲﾁﾛｳﾀﾛｳｼﾞﾛｳｻﾌﾞﾛｳ", "鈴木一郎", 0, "1971/01/01", "045-999-0000", "0000", 0);
    customer(16, "ﾀﾅｶ ﾀﾛｳ", "田中次郎", 1, "1990/01/01", "03-2222-2222", "2222", 2);
    customer(17, "ﾔﾏﾀﾞ ﾊﾅｺ", "山田花子", 2, "1980/01/01", "03-4444-4444", "4444", 0);
    customer(18, "ｻﾄｳ ｼﾞﾛｳ", "佐藤次郎", 1, "1975/03/04", "03-5555-5555", "5555", 0);
    customer(19, "ｻﾄｳ ｼﾞﾛｳ", "佐藤二郎", 1, "1975/03/04", "03-5555-5555", "5555", 2);
    const QHash<QString, QString> line = {
        {"11", QStringLiteral("0000000000011 ﾀﾅｶ ﾀﾛｳ              田中太郎             男 1960/01/02 03-1111-1111   ")},
        {"12", QStringLiteral("0000000000012 ﾀﾅｶ ﾀﾛｳ              田中太郎                                        ")},
        {"13", QStringLiteral("0000000000013 ﾀﾅｶ ﾀﾛｳ              田中太朗             女 1965/05/06 03-3333-1111   ")},
        {"14", QStringLiteral("0000000000014 ｽｽﾞｷ ｲﾁﾛｳﾀﾛｳｼﾞﾛｳｻﾌﾞﾛ 鈴木一郎             男 1970/07/08 045-123-4567   ")},
        {"15", QStringLiteral("0000000000015 ｽｽﾞｷ ｲﾁﾛｳﾀﾛｳｼﾞﾛｳｻﾌﾞﾛ 鈴木一郎              1971/01/01 045-999-0000   ")},
        {"18", QStringLiteral("0000000000018 ｻﾄｳ ｼﾞﾛｳ             佐藤次郎             男 1975/03/04 03-5555-5555   ")},
    };

    NameMergeF1 screen(&cn);
    FormDriver d(&screen);
    auto* tel = d.child<QCheckBox>(QStringLiteral("CHK_Tel"));
    QCOMPARE(tel->text(), QStringLiteral("電話番号下４桁"));
    if (phoneKey)
        d.click(QStringLiteral("CHK_Tel"));
    QCOMPARE(tel->isChecked(), phoneKey);
    d.fkey(3);
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(u',')));
    auto* list = d.child<QListWidget>(QStringLiteral("LST_DList"));
    auto* unq = d.child<QListWidget>(QStringLiteral("LST_DUnq"));
    QCOMPARE(list->count(), keys.size());
    QCOMPARE(unq->count(), keys.size());
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        QCOMPARE(text.left(7), QStringLiteral("%1 ").arg(i + 1, 6, 10, QLatin1Char('0')));
        const QString key = unq->item(i)->text();
        QVERIFY2(line.contains(key), qPrintable(key));
        QCOMPARE(text.mid(7), line.value(key));
        listed << key;
    }
    listed.sort();
    QCOMPARE(listed, keys);
    // Equal kana names stand together, the groups in kana order.
    if (!phoneKey)
        QVERIFY(QStringList(listed.mid(0, 3)) == QStringList({"11", "12", "13"}));

    // One line number typed, the other left empty: key 01 stays off.
    d.focus(QStringLiteral("TXT_ToNo"));
    d.focus(QStringLiteral("TXT_FromNo"));
    QCOMPARE(d.text(QStringLiteral("TXT_ToNo")), QStringLiteral("000000"));
    d.type(QStringLiteral("1"));
    d.focus(QStringLiteral("TXT_ToNo"));
    QCOMPARE(d.text(QStringLiteral("TXT_FromNo")), QStringLiteral("000001"));
    QVERIFY(!screen.keyBar()->ButtonEnabled(1));
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("2"));
    d.focus(QStringLiteral("TXT_FromNo"));
    QCOMPARE(d.text(QStringLiteral("TXT_ToNo")), QStringLiteral("000002"));
    QVERIFY(screen.keyBar()->ButtonEnabled(1));
    QVERIFY(msgs.Codes().isEmpty());
}

// A connection that cannot be opened is told with 11004 as a database
// error of "NameMerge.funcDBConnect", and the program ends without its
// screen.
void tst_NameMerge::connectionThatCannotBeOpenedEndsTheProgram()
{
    QTemporaryDir dir;
    const QString gone = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("gone/shop.db"));
    ShopTest::TestSettings settings(gone, gone);
    Platform::ScriptedMessageService msgs;
    Runtime::ProgramSpec spec = Program();
    spec.singleInstance = false;
    Runtime::ProgramContext cx;
    QCOMPARE(Runtime::StartProgram(spec, cx), Runtime::StartResult::NoConnection);
    QVERIFY(!cx.connection || cx.connection->State() != Ado::adStateOpen);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11004")});
    QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msgs.Last().source, QStringLiteral("NameMerge.funcDBConnect"));
}

void tst_NameMerge::everyActivationOpensTheConnectionAgain_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("opens");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": opened again"))) << e << true;
        QTest::newRow(qPrintable(e + QStringLiteral(": cannot be opened"))) << e << false;
    }
}

// The screen starts on the start's connection; back from another window of
// the program it opens the connection of the settings again and works on
// it. A connection that cannot be opened then shows 11004 and the screen
// closes, which ends the program.
void tst_NameMerge::everyActivationOpensTheConnectionAgain()
{
    QFETCH(bool, opens);
    SHOP_TEST_DB(shop);  // the settings' database, with the demo's pair
    shop->reset(true);
    auto started = ShopTest::TestDb::sqlite();  // the start's: no customers
    ShopTest::TestSettings settings(shop->connectionString());
    Platform::ScriptedMessageService msgs;
    NameMergeF1 screen(&started->connection());
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    FormDriver d(&screen);
    d.fkey(3);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11003")});
    msgs.Clear();
    if (!opens)
        settings.set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db"));

    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    screen.activateWindow();
    if (!opens) {
        QTRY_COMPARE(msgs.Codes(), QStringList{QStringLiteral("11004")});
        QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
        QCOMPARE(msgs.Last().source, QStringLiteral("NameMerge.funcDBConnect"));
        QTRY_VERIFY(!screen.isVisible());
        return;
    }
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    d.fkey(3);
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(u',')));
    auto* keys = d.child<QListWidget>(QStringLiteral("LST_DUnq"));
    QStringList listed;
    for (int i = 0; i < keys->count(); ++i) listed << keys->item(i)->text();
    listed.sort();
    QCOMPARE(listed, (QStringList{QStringLiteral("900002"), QStringLiteral("900005")}));
}

QTEST_MAIN(tst_NameMerge)
#include "tst_namemerge.moc"
