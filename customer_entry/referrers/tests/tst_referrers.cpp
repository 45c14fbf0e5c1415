// The family and referral list on a fixture family: the grids as the host's
// recordsets fill them (blocks, newest purchase only, same-category sums,
// colours by sex, ages, totals), the keys of the window, and the printed
// lists read back from PDF. A test host stands in for customer
// registration: it opens the two recordsets with its own statements.

#include "CustEntryRecords.h"
#include "ReferrersC1.h"
#include "ReferrersF1.h"
#include "ReferrersH1.h"

#include "Clock.h"
#include "CustStoreC1.h"
#include "MasterLib.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "Report.h"
#include "ReportViewer.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "UnreadableParameters.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace ReferrersLib;
using namespace Platform::Reports;

namespace {

// In the fixture he is a member of family 500 and also the referrer of 1005 and 1006.
const QString kCustomer = QStringLiteral("1004");

void Exec(Ado::Connection& cn, const QString& sql) { cn.Execute(sql); }

// A family of four under key 500 (the customer 1004 among them, whom the
// host leaves out), two members of the same name, two customers referred
// by 1004, and the referrer 2001 of the customer and of the representative.
void LoadFamily(Ado::Connection& cn)
{
    // '0' turns the add-in switch off; without this row it would count as on.
    Exec(cn, "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1090, '0')");
    // FamilySql joins these names through CUBS_FAMILY_CD. The representative has code 1 as well,
    // yet his row in the grid is expected to read 代表者.
    Exec(cn, "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 1, '本人')");
    Exec(cn, "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 2, '妻')");
    Exec(cn, "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 3, '長女')");
    // The codes are three digits with leading zeros, while the sales carry a plain number; kJoins
    // pads the number to match. Category 9 is left out on purpose, for a purchase whose category
    // has no name.
    Exec(cn, "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('001', 'フレーム')");
    Exec(cn, "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('002', '眼鏡レンズ')");
    Exec(cn, "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('003', 'コンタクトレンズ')");
    Exec(cn, "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('005', 'サングラス')");
    // The birth dates set the order of the family: 1960, 1962, then 1004 with 1990, then 2000.
    // Customer 1005 has no birth date, and 1006 has neither visits nor purchases, which covers the
    // empty cells.
    const char* customers[] = {
        // key, name, family key, kbn, cd, sex, birth, visits, GL, CL, OTH, referrer
        "1001, '山田 太郎', 500, 1, 1, 1, '1960/05/10', 4, 72000, 0, 0, 2001",
        "1002, '山田 花子', 500, 2, 2, 2, '1962/12/20', 2, 0, 5000, 0, NULL",
        "1003, '山田 花子', 500, 2, 3, 2, '2000/08/08', 1, 8000, 0, 0, NULL",
        "1004, '山田 一郎', 500, 2, 3, 1, '1990/01/01', 1, 0, 0, 0, 2001",
        "1005, '佐藤 次郎', 600, 1, 1, 1, NULL, 3, 0, 0, 15000, 1004",
        "1006, '鈴木 三子', 700, 1, 1, 2, '1990/01/01', 0, 0, 0, 0, 1004",
        "2001, '田中 紹介', 800, 1, 1, 1, '1950/01/01', 9, 0, 0, 0, NULL",
    };
    // Store and data flag are the same for all. The flag 0 gets them past the condition
    // CUBS_DATA_FLG <> 2 of the family statement.
    for (const char* c : customers)
        Exec(cn, QStringLiteral("INSERT INTO CBASE (CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI, CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, "
                                "CUBS_FAMILY_CD, CUBS_SEX, CUBS_BIRTH_DT, CUBS_BUY_TIMES, CUBS_GL_AMT_SUM, CUBS_CL_AMT_SUM, "
                                "CUBS_OTH_AMT_SUM, CUBS_YOBI3, CUBS_STORE_NO, CUBS_DATA_FLG) VALUES (") +
                      QString::fromUtf8(c) + QStringLiteral(", '001', 0)"));
    // 1001 has three lines on his newest day, two of them lenses (10,000 + 12,000 = 22,000), and
    // one older purchase that must stay out of the grid.
    const char* sales[] = {
        // key, kind, history, line, date, goods kind, goods, amount
        "1001, 1, 2, 1, '2026/11/01', 1, 'FR-100 フレーム', 30000",
        "1001, 1, 2, 2, '2026/11/01', 2, 'LS-右 レンズ', 10000",
        "1001, 1, 2, 3, '2026/11/01', 2, 'LS-左 レンズ', 12000",
        "1001, 1, 1, 1, '2025/01/01', 1, 'FR-050 旧フレーム', 20000",
        "1002, 2, 1, 1, '2026/10/10', 3, 'CL-1DAY', 5000",
        "1003, 3, 1, 1, '2026/09/09', 5, 'SG-SUN', 8000",
        "1005, 3, 1, 1, '2026/08/01', 5, 'SG-外', 15000",
    };
    for (const char* s : sales)
        Exec(cn, QStringLiteral("INSERT INTO CSALE (CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                                "CSALE_SALE_DT, CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_S_TTL, CSALE_STORE_NO) VALUES (") +
                      QString::fromUtf8(s) + QStringLiteral(", '001')"));
}

// Left joins keep a customer without purchases as one row with empty sale columns. The padding
// turns goods kind 1 into '00' + '1' = '001', the form in which MITEMCD holds its codes.
const QString kJoins = QStringLiteral(
    " FROM CBASE LEFT JOIN CSALE ON (CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY)"
    " LEFT JOIN MITEMCD MITEMCD ON (Left('000',3 - len(LTRIM(convert(varchar(3),CSALE.CSALE_GOODS_KBN))))"
    "+LTRIM(convert(varchar(3),CSALE.CSALE_GOODS_KBN)) = MITEMCD.ITEM_CD)");

// The host's family statement: the family without the customer himself.
QString FamilySql()
{
    // Several tests change this statement by replacing parts of its text: "= 500", the condition
    // on 1004 and the UNIQUEKEY column. A replacement that finds nothing changes nothing and
    // raises no error, so edit these parts together with the tests. The order keeps the rows of
    // one customer together, newest purchase first. A missing birth date becomes 12/31/9999, which
    // prf_GetAge shows as no age.
    return QStringLiteral("SELECT CBASE.CUBS_UNIQUE_KEY AS UNIQUEKEY, CBASE.CUBS_CUSTOM_MEI AS SHIMEI,"
                          " ISNULL(CBASE.CUBS_BIRTH_DT,'12/31/9999') AS CUBSBD, CBASE.CUBS_FAMILY_KBN FAMKBN,"
                          " MITEMDTL.D_DETAIL_NM AS ZOKUGARA, CBASE2.CUBS_CUSTOM_MEI AS SYOKAISYA, CBASE.CUBS_SEX AS CUSSEX,"
                          " CBASE.CUBS_BUY_TIMES RAITENSU, CSALE_SALE_DT, CSALE_GOODS_NM, ITEM_NM, CSALE_S_TTL,"
                          " CBASE.CUBS_GL_AMT_SUM AS GLSUM, CBASE.CUBS_CL_AMT_SUM AS CLSUM,"
                          " CBASE.CUBS_OTH_AMT_SUM AS OTHSUM, CBASE.CUBS_HO_AMT_SUM AS HOSUM") +
           kJoins +
           QStringLiteral(" LEFT JOIN MITEMDTL ON (CBASE.CUBS_FAMILY_CD = MITEMDTL.D_DETAIL_NO AND MITEMDTL.D_ITEM_NO = 8)"
                          " LEFT JOIN CBASE CBASE2 ON (CBASE.CUBS_YOBI3 = CBASE2.CUBS_UNIQUE_KEY)"
                          " WHERE CBASE.CUBS_FAMILY_KEY = 500 AND CBASE.CUBS_UNIQUE_KEY <> 1004 AND CBASE.CUBS_DATA_FLG <> 2"
                          " ORDER BY CUBSBD, CBASE.CUBS_UNIQUE_KEY, CSALE.CSALE_SALE_DT DESC, MITEMCD.ITEM_CD, CSALE.CSALE_LINE_NO");
}

QString ReferralSql(const QString& key = kCustomer)
{
    // Unlike the family statement it leaves the columns under their table names and a missing
    // birth date as Null. Passing "999", which refers nobody, gives an empty set.
    return QStringLiteral("SELECT CBASE.CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI, CUBS_BIRTH_DT, CUBS_SEX, CUBS_BUY_TIMES,"
                          " CSALE_SALE_DT, CSALE_GOODS_NM, ITEM_NM, CSALE_S_TTL, CUBS_GL_AMT_SUM, CUBS_CL_AMT_SUM,"
                          " CUBS_OTH_AMT_SUM, CUBS_HO_AMT_SUM") +
           kJoins + QStringLiteral(" WHERE CBASE.CUBS_YOBI3 = ") + key +
           QStringLiteral(" ORDER BY CBASE.CUBS_UNIQUE_KEY, CSALE.CSALE_SALE_DT DESC, MITEMCD.ITEM_CD");
}

// The test host: opens the list as registration does.
struct Host {
    explicit Host(ShopTest::TestDb& db, const QString& familySql = FamilySql(), const QString& referralSql = ReferralSql())
        : sysParm("SysCommon.SysCommonC2", [cs = db.connectionString()] { return std::make_shared<SysCommon::SysCommonC2>(cs); })
    {
        list = std::make_unique<ReferrersC1>();
        // Connected before Show, because a fill that fails closes the window and raises ShowEnd
        // while Show is still running.
        QObject::connect(list.get(), &ReferrersC1::ShowEnd, [this](qint16& v) {
            ends.append(v);
            v = 5;  // has no effect
        });
        list->setObjConnect(&db.connection());
        // Connection, rows, names and keys are all handed over before Show, which fills the window
        // from them.
        list->setFamily_Rs(CustEntryRecords::RowCursor(db.connection().Query(familySql)));
        list->setSyokaisya_Rs(CustEntryRecords::RowCursor(db.connection().Query(referralSql)));
        list->setKanji_Mei(QStringLiteral("山田 一郎"));
        list->setInt_Unique_Key(2001);
        list->setUnique_Key(kCustomer);
        list->setFamily_Key(QStringLiteral("500"));
        list->Show();
    }
    ReferrersF1& form() const { return *list->Window(); }
    Platform::FlexGrid& family() const { return *form().grdFamily; }
    Platform::FlexGrid& referral() const { return *form().grdSyokai; }
    QString row(const Platform::FlexGrid& g, int r) const
    {
        QStringList cells;
        // Only the first 11 columns, so the family grid's hidden ones stay out. An empty cell
        // shows as two bars side by side.
        for (int c = 0; c < std::min(g.Cols(), 11); ++c) cells << g.TextMatrix(r, c);
        return cells.join('|');
    }

    // Declared before the list, so that the component is registered by the time the list's
    // constructor asks for it and goes away after the list.
    Outside::ScopedRegistration<SysCommon::SysCommonC2> sysParm;
    std::unique_ptr<ReferrersC1> list;
    QList<qint16> ends;
};

// Returns the pages as text with a form feed between them, which callers split on. It is empty
// when the PDF could not be written, and then the first check on the text fails.
QString PdfText(const QList<Page>& pages, const QString& dir)
{
    const QString pdf = dir + "/list.pdf";
    if (!WritePdf(pages, pdf)) return {};
    // SHOP_REPORT_OUT keeps the file for a look.
    if (qEnvironmentVariableIsSet("SHOP_REPORT_OUT")) QFile::copy(pdf, qEnvironmentVariable("SHOP_REPORT_OUT") + "/referrers.pdf");
    QProcess p;
    // The layout option keeps the cells of one printed row on one line, so neighbouring columns
    // can be checked as one string.
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    // Blanks (full-width ones too) come back as any number of spaces: the
    // checks read the text without them, page by page.
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // A form feed counts as a space too and has to be kept by name, or the page breaks would be
    // lost.
    text.removeIf([](QChar c) { return c.isSpace() && c != QLatin1Char('\f'); });
    return text;
}

// The customer 1004 as registration holds him in memory: purchases the
// database does not have yet. The newest day (2026/12/01) has glasses and
// other goods; an older glasses and contact-lens purchase, an empty record
// and a newer hearing-aid sale that must not count.
std::shared_ptr<CustStoreLib::CustStoreC1> InMemoryCustomer()
{
    auto c = std::make_shared<CustStoreLib::CustStoreC1>();
    c->setUNIQUE_KEY(kCustomer);
    c->setSEX(1);
    c->setBIRTHDAY(QStringLiteral("1990/01/01"));
    c->setFAMILY_KBN(QStringLiteral("2"));
    c->setFAMILY_CD(QStringLiteral("3"));
    c->setYOBI3(2001);
    // Adds one goods line to a purchase record. The kind is the goods category that the grid
    // groups and sums by.
    auto line = [](const std::shared_ptr<CustStoreLib::CustStoreC11>& record, const char* kind, const char* name,
                   const char* code, const char* amount, const char* discount = "") {
        auto l = record->URIAGE()->Add(kind, QString::fromUtf8(name), code, "1", amount, amount, {}, {}, 0);
        l->setNEBIKI(discount);
    };
    auto glass = c->URIAGE_GLASS()->Add("001", kCustomer, 1, 1, "2026/12/01");
    // Entered out of order on purpose: the grid has to show the frame first, then LS-左 before LS-右
    // by goods code. The lenses sum to 10,000 - 1,000 + 10,000 = 19,000.
    line(glass, "2", "LS-右", "L-R", "10000", "1000");
    line(glass, "1", "FR-9", "F-9", "30000");
    line(glass, "2", "LS-左", "L-L", "10000");
    line(c->URIAGE_GLASS()->Add("001", kCustomer, 1, 2, "2025/01/01"), "1", "FR-old", "F-0", "5000");
    line(c->URIAGE_CONTACT()->Add("001", kCustomer, 2, 1, "2026/11/01"), "3", "CL", "C-1", "4000");
    auto other = c->URIAGE_OTHER()->Add("001", kCustomer, 3, 3, "2026/12/01");
    line(other, "5", "SG", "S-1", "8000");
    // Category 9 is not in the master, so the row is expected with an empty category name and the
    // code 009.
    line(other, "9", "X-未登録", "X-1", "100");
    // The empty record is a day newer than the newest purchase. It must not become the day shown,
    // yet it counts as a visit: 2 glasses + 1 contact-lens + 2 other records = 5.
    c->URIAGE_OTHER()->Add("001", kCustomer, 3, 4, "2026/12/02");
    line(c->URIAGE_HOCHO()->Add("001", kCustomer, 4, 1, "2027/01/01"), "4", "HA", "H-1", "99999");
    return c;
}

// Masters and system parameters read through the test database.
struct Masters {
    // The factories run later, when a component is asked for, so each keeps its own copy of the
    // connection string. The goods classes and relations are looked up for the customer's own
    // block, which is not built from the joined rows.
    explicit Masters(ShopTest::TestDb& db)
        : sysParm("SysCommon.SysCommonC2", [cs = db.connectionString()] { return std::make_shared<SysCommon::SysCommonC2>(cs); }),
          items("MasterLib.MasterLibC5", [cs = db.connectionString()] { return std::make_shared<Outside::MasterLibC5>(cs); }),
          details("MasterLib.MasterLibC6", [cs = db.connectionString()] { return std::make_shared<Outside::MasterLibC6>(cs); })
    {
    }
    Outside::ScopedRegistration<SysCommon::SysCommonC2> sysParm;
    Outside::ScopedRegistration<Outside::MasterLibC5> items;
    Outside::ScopedRegistration<Outside::MasterLibC6> details;
};

// Chosen to lie just before a birthday: 山田 花子, born 1962/12/20, is still 63. The age rows for
// 12/13 and 12/14 sit on either side of it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 20, 30));

} // namespace

// Tests whose data function calls addEngineRows run once per database engine, and the add-in test
// builds its rows per engine itself. The others that need a database use SQLite alone.
class tst_Referrers : public QObject {
    Q_OBJECT
private slots:
    void gridsShowOneBlockPerCustomerWithTheNewestPurchase_data() { ShopTest::addEngineRows(); }
    void gridsShowOneBlockPerCustomerWithTheNewestPurchase();
    void membersOfTheSameNameKeepTheirOwnBlocksAndSums_data() { ShopTest::addEngineRows(); }
    void membersOfTheSameNameKeepTheirOwnBlocksAndSums();
    void printHoldsTheFamilyPagesThenTheReferralPages_data() { ShopTest::addEngineRows(); }
    void printHoldsTheFamilyPagesThenTheReferralPages();
    void appendedReferralListNeverCancelsTheFamilyPrint();
    void referralListAloneWhenThereIsNoFamilyAndNothingWithNeither();
    void previewShowsBothListsAndClosesOnF12AndItsCloseTool();
    void closingTheWindowRaisesShowEndWithZero();
    void aFillThatFailsClosesTheWindowAgain();
    void theCustomersOwnBlockComesFromTheInMemoryCustomer_data() { ShopTest::addEngineRows(); }
    void theCustomersOwnBlockComesFromTheInMemoryCustomer();
    void aFailedOwnBlockShowsItsErrorAndClosesTheWindow();
    void agesAndValueConversions_data();
    void agesAndValueConversions();
    void gridsStandAtTheirPlace_data();
    void gridsStandAtTheirPlace();
    void componentsThatCannotBeMade_data();
    void componentsThatCannotBeMade();
    void addinSwitchFollowsItsParameter_data();
    void addinSwitchFollowsItsParameter();
    void screenshotsForReview();
};

void tst_Referrers::addinSwitchFollowsItsParameter_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("stored");   // parameter 1090; "missing", or "unreadable"
    QTest::addColumn<QString>("earlier");  // the switch before the reading
    QTest::addColumn<QString>("after");    // the switch after it
    QTest::addColumn<bool>("read");        // funcGetSysStatus's answer
    // Each engine gets the same four cases. Where the parameter can be read, the earlier value
    // differs from the expected one, so a reading that changes nothing would show.
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* tag, const char* stored, const char* earlier, const char* after, bool read) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag))) << e << QString::fromUtf8(stored)
                                                                     << QString::fromUtf8(earlier)
                                                                     << QString::fromUtf8(after) << read;
        };
        row("off", "0", "1", "0", true);
        row("missing: on", "missing", "", "1", true);
        row("cannot be read: stays off", "unreadable", "", "", false);
        row("cannot be read: stays on", "unreadable", "1", "1", false);
    }
}

// The add-in switch is parameter 1090, on when it is missing. Parameters
// that cannot be read leave the switch as it was and show 11001 with the
// database's error under the reading's source.
void tst_Referrers::addinSwitchFollowsItsParameter()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, stored);
    QFETCH(QString, earlier);
    QFETCH(QString, after);
    QFETCH(bool, read);
    Platform::ScriptedMessageService msgs;
    // "missing" and "unreadable" both store no row; they differ in the parameter object set below.
    if (stored != u"missing" && stored != u"unreadable")
        db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1090, ") +
                                 Ado::Sql::Text(stored) + u')');
    const QString cs = db->connectionString();
    // The shared state is filled by hand, as no list is made here whose constructor would do it.
    ReferrersH1::puob_Message = std::make_shared<SysCommon::SysCommonC1>();
    ReferrersH1::puob_SysParm = stored == u"unreadable" ? std::make_shared<ShopTest::UnreadableParameters>(cs)
                                                         : std::make_shared<SysCommon::SysCommonC2>(cs);
    ReferrersH1::pust_AddinKbn = earlier;
    QCOMPARE(ReferrersH1::funcGetSysStatus(), read);
    QCOMPARE(ReferrersH1::pust_AddinKbn, after);
    if (read) {
        QCOMPARE(msgs.Count(), 0);
    } else {
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
        QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
        QCOMPARE(msgs.Last().source, QStringLiteral("CustCall.CustCallH1.funcGetSysStatus"));
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("gsysparm_gone"), Qt::CaseInsensitive),
                 qPrintable(msgs.Last().text));
    }
    // These members live as long as the process; emptied so that the next test does not start with
    // this one's objects and switch.
    ReferrersH1::puob_SysParm.reset();
    ReferrersH1::puob_Message.reset();
    ReferrersH1::pust_AddinKbn.clear();
}

void tst_Referrers::gridsShowOneBlockPerCustomerWithTheNewestPurchase()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    // Pinned before the host is made, since the ages are worked out while Show fills the grids.
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    Host host(*db);
    QCOMPARE(host.list->ShowRetValue(), 0);
    QVERIFY(host.form().isVisible());
    QCOMPARE(host.form().FuncKeyBar->ButtonCaption(2), QStringLiteral("02 印刷"));
    QCOMPARE(host.form().FuncKeyBar->ButtonCaption(3), QStringLiteral("03 ﾌﾟﾚﾋﾞｭｰ"));
    QCOMPARE(host.form().FuncKeyBar->ButtonCaption(12), QStringLiteral("12 中断"));
    QVERIFY(!host.form().FuncKeyBar->ButtonEnabled(1));

    const Platform::FlexGrid& f = host.family();
    // The heading, three lines for 1001 and one line each for 1002 and 1003.
    QCOMPARE(f.Rows(), 6);
    QCOMPARE(host.row(f, 0), QStringLiteral("続柄|名前|紹介者|年齢|職種|最新来店日|商品名|来店数|商品分類|最新購入額|購入累計額"));
    // The representative: three lines of his newest purchase, the lens
    // amounts summed on the category's first row, the older purchase left out.
    QCOMPARE(host.row(f, 1), QStringLiteral("代表者|山田 太郎|田中 紹介|66||2026/11/01|FR-100 フレーム|4|フレーム|30,000|72,000"));
    QCOMPARE(host.row(f, 2), QStringLiteral("||||||LS-右 レンズ||眼鏡レンズ|22,000|"));
    QCOMPARE(host.row(f, 3), QStringLiteral("||||||LS-左 レンズ||||"));
    QCOMPARE(host.row(f, 4), QStringLiteral("妻|山田 花子||63||2026/10/10|CL-1DAY|2|コンタクトレンズ|5,000|5,000"));
    QCOMPARE(host.row(f, 5), QStringLiteral("長女|山田 花子||26||2026/09/09|SG-SUN|1|サングラス|8,000|8,000"));
    // The total adds the customers' accumulated amounts, 72,000 + 5,000 + 8,000, not the newest
    // purchases, which would come to 65,000.
    QCOMPARE(host.form().lblFGokei->text(), QStringLiteral("85,000"));

    const Platform::FlexGrid& r = host.referral();
    QCOMPARE(r.Rows(), 3);
    // No birth date: no age; no purchase: empty goods columns; a total of 0 shows nothing.
    QCOMPARE(host.row(r, 1), QStringLiteral("佐藤 次郎|||2026/08/01|SG-外|3|サングラス|15,000|15,000"));
    QCOMPARE(host.row(r, 2), QStringLiteral("鈴木 三子|36||||0|||"));
    QCOMPARE(host.form().lblSGokei->text(), QStringLiteral("15,000"));
    QCOMPARE(host.form().lbl_Kanji_Mei->text(), QStringLiteral("山田 一郎　様"));
    QCOMPARE(host.form().lbl_Ins_Kana_Mei->text(), QStringLiteral("田中 紹介　様"));

    // Colours by sex: women tinted, men on the window colour; headers tinted.
    auto colour = [](Platform::FlexGrid& g, int row, int col) {
        // CellBackColor answers for the current cell, so row and column are set first; that is why
        // the grid comes in as non-const.
        g.setRow(row);
        g.setCol(col);
        return g.CellBackColor();
    };
    QCOMPARE(colour(host.family(), 0, 3), QColor(244, 228, 179));
    // Row 4 is the wife and column 10 the last visible one, so this shows that the tint reaches
    // across the whole row.
    QCOMPARE(colour(host.family(), 4, 10), QColor(255, 234, 230));
    QCOMPARE(colour(host.family(), 1, 0), QApplication::palette().color(QPalette::Base));
    QCOMPARE(colour(host.referral(), 2, 8), QColor(255, 234, 230));
    // Column 11 holds a sorting key of the customer's own block and must not be seen.
    QCOMPARE(host.family().ColWidth(11), 0);
    QCOMPARE(msgs.Count(), 0);
}

void tst_Referrers::membersOfTheSameNameKeepTheirOwnBlocksAndSums()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    // The two 山田 花子 bought on the same day: each still gets her block
    // and her own category sum, and both totals count.
    Exec(db->connection(), "UPDATE CSALE SET CSALE_SALE_DT = '2026/10/10', CSALE_GOODS_KBN = 3 WHERE CSALE_UNIQUE_KEY = 1003");
    Host host(*db);
    const Platform::FlexGrid& f = host.family();
    QCOMPARE(f.Rows(), 6);
    // Name, date and category are now the same in both blocks. Grouping by these alone would merge
    // them into one sum of 13,000; only the unique key tells the two apart.
    QCOMPARE(host.row(f, 4), QStringLiteral("妻|山田 花子||63||2026/10/10|CL-1DAY|2|コンタクトレンズ|5,000|5,000"));
    QCOMPARE(host.row(f, 5), QStringLiteral("長女|山田 花子||26||2026/10/10|SG-SUN|1|コンタクトレンズ|8,000|8,000"));
    QCOMPARE(host.form().lblFGokei->text(), QStringLiteral("85,000"));
}

void tst_Referrers::printHoldsTheFamilyPagesThenTheReferralPages()
{
    SHOP_TEST_DB(db);
    // The test fails rather than skips without the tool, as the printed text cannot be read
    // otherwise.
    QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (scripts/deps.sh)");
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    // Enough referrals for a second referral page.
    for (int i = 0; i < 25; ++i)
        Exec(db->connection(), QStringLiteral("INSERT INTO CBASE (CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_YOBI3, "
                                              "CUBS_STORE_NO, CUBS_DATA_FLG, CUBS_GL_AMT_SUM) VALUES (%1, '紹介 %2', 1, 1004, '001', 0, 1000)")
                                   .arg(3000 + i).arg(i + 1, 2, 10, QLatin1Char('0')));
    Host host(*db);
    QList<QList<Page>> jobs;
    int dialogs = 0;
    // Keeps the pages of each job and accepts the job only for landscape A4.
    const PrintHook oldHook = SetPrintHook([&](const QList<Page>& p, const PrinterSetup& s) {
        jobs.append(p);
        return s.Orientation == 2 && s.PaperSize == 9;
    });
    // Counts the dialogs and confirms them: both lists together must ask just once.
    const PrintDialogHook oldDialog = SetPrintDialogHook([&](PrinterSetup&) { ++dialogs; return true; });
    Platform::Testing::FormDriver drive(&host.form());
    drive.fkey(2);
    // The hooks are put back before the checks. A failed check leaves the function at once, and
    // the hooks would still refer to its local variables.
    SetPrintHook(oldHook);
    SetPrintDialogHook(oldDialog);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(dialogs, 1);
    // One job shows that the referral pages were added to the family list and not printed on their
    // own.
    QCOMPARE(jobs.size(), 1);
    const QList<Page>& pages = jobs.first();
    // The 27 referrals need 290 + 26 x 490 = 13,030 twips of detail height, more than the whole
    // sheet's 11,906, so they run onto a second page.
    QCOMPARE(pages.size(), 3);  // one family page, two referral pages
    QTemporaryDir dir;
    const QString text = PdfText(pages, dir.path());
    const QStringList pageTexts = text.split(QLatin1Char('\f'));
    QVERIFY(pageTexts[0].contains("＜家族一覧＞"));
    QVERIFY(pageTexts[0].contains("顧客名山田一郎様"));
    QVERIFY(pageTexts[0].contains("作表日：2026/12/1310:20:30"));
    QVERIFY(pageTexts[0].contains("CM016"));
    QVERIFY(pageTexts[0].contains("代表者山田太郎田中紹介66"));
    // The cells run together because PdfText removes the blanks: goods name, category and amount
    // follow each other directly.
    QVERIFY(pageTexts[0].contains("LS-右レンズ眼鏡レンズ22,000") && pageTexts[0].contains("[合計]85,000"));
    QVERIFY(pageTexts[1].contains("＜紹介一覧＞") && pageTexts[1].contains("CM017"));
    QVERIFY(pageTexts[1].contains("佐藤次郎2026/08/01SG-外3サングラス15,00015,000") && pageTexts[1].contains("紹介01"));
    // 15,000 of 1005 and 25 x 1,000 of the added customers; 1006 adds nothing.
    QVERIFY(pageTexts[2].contains("紹介25") && pageTexts[2].contains("[合計]40,000"));
    // Page n/N per list: the family run has one page, the referral run two.
    auto pageField = [&](int page, const QString& name) {
        for (const PageItem& it : pages[page].Items)
            if (it.Name == name) return it.Text;
        return QString();
    };
    QCOMPARE(pageField(0, "fldPage") + "/" + pageField(0, "fldTpage"), QStringLiteral("1/1"));
    QCOMPARE(pageField(1, "fldPage") + "/" + pageField(1, "fldTpage"), QStringLiteral("1/2"));
    QCOMPARE(pageField(2, "fldPage") + "/" + pageField(2, "fldTpage"), QStringLiteral("2/2"));
    // A 200-twip band above every further customer: the wife's row stands
    // 490 below the last lens row (290 + 200).
    auto top = [&](const QString& text) {
        // Finds the first name field with the text. The name occurs twice on the page, and the
        // wife's row comes first. A missing item gives -1, which no expected position equals.
        for (const PageItem& it : pages[0].Items)
            if (it.Name == "fldShimei" && it.Text == text) return it.Rect.top();
        return -1.0;
    };
    double lensTop = -1;
    for (const PageItem& it : pages[0].Items)
        if (it.Name == "fldSyohinmei" && it.Text == "LS-左 レンズ") lensTop = it.Rect.top();
    // Both tops are measured inside their rows: the lens field lies 20 down and the wife's name
    // 220, one plain row of 290 further on, hence 290 + 220 - 20.
    QCOMPARE(top("山田 花子") - lensTop, 490.0);
    // Top margin, page header height and the field's own top; the first customer has no band, and
    // the report header has height 0.
    QCOMPARE(top("山田 太郎"), 1100.0 + 1425 + 20);
    // Everything stays on A4 landscape.
    for (const Page& p : pages) {
        // A4 landscape in twips.
        QCOMPARE(p.Size, QSizeF(16838, 11906));
        for (const PageItem& it : p.Items) QVERIFY2(it.Rect.right() <= 16838 && it.Rect.bottom() <= 11906, qPrintable(it.Name));
    }
}

void tst_Referrers::appendedReferralListNeverCancelsTheFamilyPrint()
{
    // The printed lists follow the grids: when the database has no referral
    // of the customer any more (the key the host handed has none), the
    // referral pages of the grid still follow and the family list prints.
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    Host host(*db);
    // Runs after Host has shown the window, so the grid already holds the referrals; a report that
    // asked the database again would now find none.
    Exec(db->connection(), "UPDATE CBASE SET CUBS_YOBI3 = NULL WHERE CUBS_YOBI3 = 1004");
    int jobs = 0;
    // Adds up pages, not jobs: the expected 2 are one family page and one referral page.
    const PrintHook oldHook = SetPrintHook([&](const QList<Page>& p, const PrinterSetup&) { jobs += p.size(); return true; });
    const PrintDialogHook oldDialog = SetPrintDialogHook([](PrinterSetup&) { return true; });
    QVERIFY(host.form().FuncKeyBar->pressKey(2));
    SetPrintHook(oldHook);
    SetPrintDialogHook(oldDialog);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(jobs, 2);
    // Still true after the run, so the appended list did not clear the shared flag.
    QVERIFY(ReferrersH1::publ_PrintFlg);
}

void tst_Referrers::referralListAloneWhenThereIsNoFamilyAndNothingWithNeither()
{
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    QList<Page> got;
    // Keeps the pages of the latest job only.
    const PrintHook oldHook = SetPrintHook([&](const QList<Page>& p, const PrinterSetup&) { got = p; return true; });
    const PrintDialogHook oldDialog = SetPrintDialogHook([](PrinterSetup&) { return true; });
    {
        // No customer has family key 999, so the family grid keeps just its heading row and the
        // referral list has to print by itself.
        Host host(*db, FamilySql().replace("= 500", "= 999"));
        QCOMPARE(host.family().Rows(), 1);
        host.form().FuncKeyBar->pressKey(2);
        QCOMPARE(got.size(), 1);
        // Reads the title from the page's named items, so this check needs no PDF.
        bool referralTitle = false;
        for (const PageItem& it : got[0].Items)
            if (it.Name == "FildTitle") referralTitle = it.Text == QStringLiteral("＜ 紹 介 一 覧＞");
        QVERIFY(referralTitle);
    }
    {
        // Emptied because the first half left a page in it; the check below must see that nothing
        // was printed.
        got.clear();
        Host host(*db, FamilySql().replace("= 500", "= 999"), ReferralSql("999"));
        host.form().FuncKeyBar->pressKey(2);
        host.form().FuncKeyBar->pressKey(3);
        QVERIFY(got.isEmpty());
        // One message for printing and one for the preview, each under the title that names both
        // lists.
        QCOMPARE(msgs.Codes(), (QStringList{"10502", "10502"}));
        QCOMPARE(msgs.Last().title, QStringLiteral("家族・紹介一覧表"));
    }
    SetPrintHook(oldHook);
    SetPrintDialogHook(oldDialog);
}

void tst_Referrers::previewShowsBothListsAndClosesOnF12AndItsCloseTool()
{
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    Host host(*db);
    QString caption;
    int pages = 0;
    bool closeTool = false;
    // Queued before the key is pressed: the preview is modal and pressKey returns only after it
    // has closed, so the checks have to run inside the preview's own event loop.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        // Without a preview the captured values stay at their start, and the checks after the key
        // press fail.
        if (!v) return;
        caption = v->windowTitle();
        closeTool = v->findChild<QWidget*>(ReportViewer::ToolName("終了(&C)")) != nullptr;
        // Page 5 lies beyond the end, so the viewer is expected to stop at its last page. Pages
        // count from 0, and the index plus 1 gives the number of pages.
        v->setCurrentPage(5);
        pages = v->CurrentPage() + 1;
        // Closes the preview; left open, it would keep pressKey from returning.
        QTest::keyClick(v, Qt::Key_F12);
    });
    host.form().FuncKeyBar->pressKey(3);
    QCOMPARE(caption, QStringLiteral("家族一覧表・紹介一覧表"));
    QVERIFY(closeTool);
    QCOMPARE(pages, 2);
    QVERIFY(!QApplication::activeModalWidget());

    bool pressed = false;
    // The second round opens the preview anew and closes it with the tool button instead of the
    // key.
    QTimer::singleShot(0, [&] {
        if (auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget())) pressed = v->PressTool("終了(&C)");
    });
    host.form().FuncKeyBar->pressKey(3);
    QVERIFY(pressed);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(msgs.Count(), 0);
}

void tst_Referrers::closingTheWindowRaisesShowEndWithZero()
{
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    Host host(*db);
    QVERIFY(host.form().FuncKeyBar->pressKey(12));
    QVERIFY(!host.form().isVisible());
    // One entry means that ShowEnd came once; the value is recorded before the host writes its 5
    // into it.
    QCOMPARE(host.ends, QList<qint16>{0});
    // The same ending by way of the close box, where closeEvent leads to Unload.
    Host again(*db);
    again.form().close();
    QCOMPARE(again.ends, QList<qint16>{0});
}

void tst_Referrers::aFillThatFailsClosesTheWindowAgain()
{
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    // The host's statement lacks the unique key column.
    Host host(*db, FamilySql().replace("CBASE.CUBS_UNIQUE_KEY AS UNIQUEKEY,", ""));
    // The failed fill has to show in the return value and in one ShowEnd, with no message box of
    // its own.
    QCOMPARE(host.list->ShowRetValue(), 1);
    QVERIFY(!host.form().isVisible());
    QCOMPARE(host.ends, QList<qint16>{0});
    QCOMPARE(msgs.Count(), 0);
}

void tst_Referrers::theCustomersOwnBlockComesFromTheInMemoryCustomer()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    Common::ClockOverride clock(kNow);
    LoadFamily(db->connection());
    // The own block takes the names of categories and relations from these components, so they are
    // registered before Show.
    Masters masters(*db);
    // A host whose family rows include the customer: his block is built in
    // his place (after the wife, by birth date) from memory, not from his
    // (purchase-less) database row.
    ReferrersC1 list;
    list.setObjConnect(&db->connection());
    // The own block is built from this object; the host that leaves the customer out of the family
    // rows does not hand it over.
    list.setCustBase(InMemoryCustomer());
    list.setFamily_Rs(CustEntryRecords::RowCursor(db->connection().Query(FamilySql().replace(" AND CBASE.CUBS_UNIQUE_KEY <> 1004", ""))));
    list.setSyokaisya_Rs(CustEntryRecords::RowCursor(db->connection().Query(ReferralSql())));
    list.setKanji_Mei(QStringLiteral("山田 一郎"));
    list.setInt_Unique_Key(2001);
    list.setUnique_Key(kCustomer);
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0);
    const Platform::FlexGrid& f = *list.Window()->grdFamily;
    // Takes all columns, unlike Host::row, because the hidden ones hold the keys by which the own
    // block is ordered: category code, history number and goods code.
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < f.Cols(); ++c) cells << f.TextMatrix(r, c);
        return cells.join('|');
    };
    // The heading, three lines for 1001, one for the wife, five for the customer himself and one
    // for the daughter.
    QCOMPARE(f.Rows(), 11);
    // A block that comes from the database rows leaves the three key columns empty.
    QCOMPARE(row(4), QStringLiteral("妻|山田 花子||63||2026/10/10|CL-1DAY|2|コンタクトレンズ|5,000|5,000|||"));
    // The newest day's lines of glasses and other goods, ordered by category
    // code, history number and goods code; one summed amount per category;
    // visits count every record but the hearing aid's; the total is the
    // in-memory lines' amounts less discounts (49,000 + 5,000 + 4,000 + 8,100).
    QCOMPARE(row(5), QStringLiteral("長女|山田 一郎|田中 紹介|36||2026/12/01|FR-9|5|フレーム|30,000|66,100|001|0000000001|F-9"));
    QCOMPARE(row(6), QStringLiteral("||||||LS-左||眼鏡レンズ|19,000||002|0000000001|L-L"));
    QCOMPARE(row(7), QStringLiteral("||||||LS-右|||||002|0000000001|L-R"));
    QCOMPARE(row(8), QStringLiteral("||||||SG||サングラス|8,000||005|0000000003|S-1"));
    // A category missing from the master: no name, its code kept; the last
    // row of the grid keeps its own amount text.
    QCOMPARE(row(9), QStringLiteral("||||||X-未登録|||100||009|0000000003|X-1"));
    QCOMPARE(row(10), QStringLiteral("長女|山田 花子||26||2026/09/09|SG-SUN|1|サングラス|8,000|8,000|||"));
    // The 85,000 of the other members plus the customer's 66,100.
    QCOMPARE(list.Window()->lblFGokei->text(), QStringLiteral("151,100"));
    QCOMPARE(msgs.Count(), 0);
}

void tst_Referrers::aFailedOwnBlockShowsItsErrorAndClosesTheWindow()
{
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    Masters masters(*db);
    // Registered after Masters, so this factory answers for the goods classes while it is in
    // scope, and asking for them raises the error.
    Outside::ScopedRegistration<Outside::MasterLibC5> broken("MasterLib.MasterLibC5", []() -> std::shared_ptr<Outside::MasterLibC5> {
        throw Platform::ComError(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
    });
    ReferrersC1 list;
    QList<qint16> ends;
    QObject::connect(&list, &ReferrersC1::ShowEnd, [&](qint16& v) { ends.append(v); });
    list.setObjConnect(&db->connection());
    list.setCustBase(InMemoryCustomer());
    // The customer must be among the rows here, or his own block would not be built and nothing
    // would fail.
    list.setFamily_Rs(CustEntryRecords::RowCursor(db->connection().Query(FamilySql().replace(" AND CBASE.CUBS_UNIQUE_KEY <> 1004", ""))));
    list.setUnique_Key(kCustomer);
    list.Show();
    QCOMPARE(list.ShowRetValue(), 1);
    QVERIFY(!list.Window()->isVisible());
    QCOMPARE(ends, QList<qint16>{0});
    // The error is shown once, by the procedure that met it; Show then closes the window without a
    // second box.
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("ReferrersC1:prfn_SetHonnin Event"));
    QVERIFY(msgs.Last().text.startsWith(QStringLiteral("429 : ")));
}

void tst_Referrers::agesAndValueConversions_data()
{
    QTest::addColumn<QVariant>("birth");
    QTest::addColumn<QString>("age");
    QTest::newRow("null") << QVariant() << "";
    // Null and empty text are separate rows because they reach the conversion as different
    // variants.
    QTest::newRow("empty") << QVariant(QString()) << "";
    QTest::newRow("placeholder") << QVariant(QStringLiteral("12/31/9999")) << "";
    // With the clock at 2026/12/13 the birthday is one day off, so the full years are 25; the next
    // row, born on the 13th, has just reached 26.
    QTest::newRow("day before birthday") << QVariant(QDateTime(QDate(2000, 12, 14), QTime())) << "25";
    QTest::newRow("on birthday") << QVariant(QStringLiteral("2000/12/13")) << "26";
    // An age of 0 is shown as "0"; the blank is kept for no date, a future one or text that is no
    // date.
    QTest::newRow("born today") << QVariant(QStringLiteral("2026/12/13")) << "0";
    QTest::newRow("future") << QVariant(QStringLiteral("2027/01/01")) << "";
    QTest::newRow("not a date") << QVariant(QStringLiteral("abc")) << "";
}

void tst_Referrers::agesAndValueConversions()
{
    QFETCH(QVariant, birth);
    QFETCH(QString, age);
    Common::ClockOverride clock(kNow);
    QCOMPARE(ReferrersC1::prf_GetAge(birth), age);
    // Amounts come with a thousands separator, which must be read through; Null and text that is
    // no number give 0. These checks do not depend on the row and simply repeat for each.
    QCOMPARE(ReferrersC1::prf_NullToLng(QStringLiteral("1,200")), 1200);
    QCOMPARE(ReferrersC1::prf_NullToLng(QVariant()), 0);
    QCOMPARE(ReferrersC1::prf_NullToLng(QStringLiteral("x")), 0);
    QCOMPARE(ReferrersC1::prf_NullToStr(QStringLiteral(" a ")), QStringLiteral("a"));
    // The statement is compared as exact text, down to the two spaces after SELECT.
    QCOMPARE(CustEntryRecords::ReferrerNameStatement(Common::CustomerKey(12345)), QStringLiteral("SELECT  CUBS_CUSTOM_MEI FROM CBASE WHERE CBASE.CUBS_UNIQUE_KEY = 12345"));
}

void tst_Referrers::gridsStandAtTheirPlace_data()
{
    QTest::addColumn<QString>("grid");
    QTest::newRow("family") << "grdFamily";
    QTest::newRow("referrals") << "grdSyokai";
}

// Both grids stand 120 twips from the window's left edge, 15000 twips wide.
void tst_Referrers::gridsStandAtTheirPlace()
{
    QFETCH(QString, grid);
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    Host host(*db);
    auto* g = host.form().findChild<Platform::FlexGrid*>(grid);
    QVERIFY(g);
    // The position is taken relative to the window, whatever layouts lie between. At 15 twips to
    // the pixel it must be 8 pixels, and the width below 1000.
    QCOMPARE(g->mapTo(&host.form(), QPoint(0, 0)).x() * 15, 120);
    QCOMPARE(g->width() * 15, 15000);
}

// The moment at which the component is missing: while the list is constructed, while Show builds
// the customer's own block, or when a key press needs to show a message.
enum MadeWhen { MadeWithTheList, MadeForOwnRows, MadeForAMessage };

void tst_Referrers::componentsThatCannotBeMade_data()
{
    QTest::addColumn<QString>("component");
    QTest::addColumn<int>("when");
    QTest::addColumn<QString>("title"); // of the box; empty: raised to the host
    // These two are made in the list's constructor, where no window exists yet, so the error goes
    // to the host and the title stays empty.
    QTest::newRow("messages, as the list is made") << "SysCommon.SysCommonC1" << int(MadeWithTheList) << "";
    QTest::newRow("system parameters, as the window is made") << "SysCommon.SysCommonC2" << int(MadeWithTheList) << "";
    QTest::newRow("goods classes, for the customer's own rows")
        << "MasterLib.MasterLibC5" << int(MadeForOwnRows) << "ReferrersC1:prfn_SetHonnin Event";
    QTest::newRow("relations, for the customer's own rows")
        << "MasterLib.MasterLibC6" << int(MadeForOwnRows) << "ReferrersC1:prfn_SetHonnin Event";
    // The same component as in the first row, but missing only after the list was made: the key's
    // own handler has to show the error.
    QTest::newRow("messages, for the nothing-to-print message")
        << "SysCommon.SysCommonC1" << int(MadeForAMessage) << "ReferrersF1:ocx_Toolbar_KeyClick Event";
}

// A component that cannot be made is named on the first line of the error,
// raised under "CreateObject Function": to the host when the list itself
// is made, else into the box of the procedure that needed it.
void tst_Referrers::componentsThatCannotBeMade()
{
    QFETCH(QString, component);
    QFETCH(int, when);
    QFETCH(QString, title);
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    Masters masters(*db);
    const QString failure = QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。");
    // The return type is written out because the body does nothing but throw. The callers cast the
    // result to their own component type, which is never reached.
    auto cannotBeMade = [&]() -> std::shared_ptr<void> { throw Platform::ComError(429, failure); };
    // Empty until failNow fills one of them, so each row chooses its moment. Being declared after
    // masters, they are destroyed before it.
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC1>> noMessages;
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> noParameters;
    std::optional<Outside::ScopedRegistration<Outside::MasterLibC5>> noClasses;
    std::optional<Outside::ScopedRegistration<Outside::MasterLibC6>> noRelations;
    auto failNow = [&] {
        if (component == "SysCommon.SysCommonC1")
            noMessages.emplace(component, [&] { return std::static_pointer_cast<SysCommon::SysCommonC1>(cannotBeMade()); });
        else if (component == "SysCommon.SysCommonC2")
            noParameters.emplace(component, [&] { return std::static_pointer_cast<SysCommon::SysCommonC2>(cannotBeMade()); });
        else if (component == "MasterLib.MasterLibC5")
            noClasses.emplace(component, [&] { return std::static_pointer_cast<Outside::MasterLibC5>(cannotBeMade()); });
        else
            noRelations.emplace(component, [&] { return std::static_pointer_cast<Outside::MasterLibC6>(cannotBeMade()); });
    };
    if (when == MadeWithTheList) {
        failNow();
        // The constructor itself has to throw; reaching the line after it fails the test.
        try {
            ReferrersC1 list;
            QFAIL("the list was made");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Number(), 429L);
            QCOMPARE(e.Source(), QStringLiteral("CreateObject Function"));
            // The component's name on the first line, the original text below it.
            QCOMPARE(e.Description(), component + "\r\n" + failure);
        }
        // An error raised to the host must not be shown in a box as well.
        QCOMPARE(msgs.Count(), 0);
        return;
    }
    ReferrersC1 list;
    QList<qint16> ends;
    QObject::connect(&list, &ReferrersC1::ShowEnd, [&](qint16& v) { ends.append(v); });
    list.setObjConnect(&db->connection());
    list.setCustBase(InMemoryCustomer());
    list.setUnique_Key(kCustomer);
    if (when == MadeForOwnRows) {
        list.setFamily_Rs(CustEntryRecords::RowCursor(
            db->connection().Query(FamilySql().replace(" AND CBASE.CUBS_UNIQUE_KEY <> 1004", ""))));
        // Called after the list was made and before Show, so that the failure falls into the
        // building of the own block.
        failNow();
        list.Show();
        QCOMPARE(list.ShowRetValue(), 1);
        QCOMPARE(ends, QList<qint16>{0});
    } else {
        // Both sets are empty, so pressing print has nothing to do but show its message.
        list.setFamily_Rs(CustEntryRecords::RowCursor(db->connection().Query(FamilySql().replace("= 500", "= 999"))));
        list.setSyokaisya_Rs(CustEntryRecords::RowCursor(db->connection().Query(ReferralSql("999"))));
        list.Show();
        QCOMPARE(list.ShowRetValue(), 0);
        // Comes after Show has succeeded; any earlier, the list itself could not have been made.
        failNow();
        list.Window()->FuncKeyBar->pressKey(2);
        // A message that cannot be shown does not close the window, unlike a failure while it is
        // being filled.
        QVERIFY(list.Window()->isVisible());
    }
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, title);
    // The box carries the error number in front of the same two lines that the host would get.
    QCOMPARE(msgs.Last().text, "429 : " + component + "\r\n" + failure);
}

// With SHOP_SCREENSHOT_DIR set (run under xvfb-run with QT_QPA_PLATFORM=xcb
// for a real window system), the window and the preview are saved as PNG.
void tst_Referrers::screenshotsForReview()
{
    const QString out = qEnvironmentVariable("SHOP_SCREENSHOT_DIR");
    if (out.isEmpty()) QSKIP("SHOP_SCREENSHOT_DIR is not set");
    auto db = ShopTest::TestDb::sqlite();
    Platform::ScriptedMessageService msgs;
    LoadFamily(db->connection());
    Host host(*db);
    // Gives the window time to be painted before it is saved.
    QTest::qWait(300);
    QVERIFY(host.form().grab().save(out + "/referrers-window.png"));
    // Started before the key press for the same reason as in the preview test; the delay lets the
    // preview paint itself first.
    QTimer::singleShot(300, [&] {
        if (auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget())) {
            v->grab().save(out + "/referrers-preview.png");
            QTest::keyClick(v, Qt::Key_F12);
        }
    });
    host.form().FuncKeyBar->pressKey(3);
    // Also fails when no preview appeared, as the timer then saves nothing.
    QVERIFY(QFile::exists(out + "/referrers-preview.png"));
}

// Supplies main with an application object for the widgets. The moc file is included below because
// the test class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_Referrers)
#include "tst_referrers.moc"
