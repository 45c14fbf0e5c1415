// The read-only history viewers as a clerk uses them, on both engines: the
// eyeglass examinations of a purpose two rows each with their formats and
// colour bands, the sales lines grouped by day and slip, the other-goods
// mode, the contact-lens viewer, the hard copy on a page, a connection that
// fails once and works at the next load, and the eyeglass history in
// reference mode opening the viewer from its keys; then the eyeglass
// history's code fields: staff names from the staff master and the look-up
// lists of key 4.

#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "CustEntryF2.h"
#include "CustEntryF3.h"
#include "HistoryFormBase.h"
#include "QtMessageService.h"

#include "Ado.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "RecordLock.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "TabTitles.h"
#include "WindowFit.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QProcess>
#include <QTimer>
#include <QtTest>

using namespace CustEntryLib;
using Platform::FlexGrid;
using Platform::Testing::FormDriver;

namespace {

const QString kKey = QStringLiteral("1200000009");

void exec(Ado::Connection& cn, const QString& sql) { cn.Execute(sql); }

// Code lists 43 and 45 (purpose 3 missing), goods classes, and one
// customer's eyeglass, contact-lens and sales rows.
void fixture(Ado::Connection& cn)
{
    CustEntryTest::addTabTitles(cn);
    for (const auto& [list, no, name] : std::initializer_list<std::tuple<int, int, const char*>>{
             {43, 1, "遠用"}, {43, 2, "近用"}, {43, 4, "中近用"}, {45, 1, "ソフト"}, {45, 2, "ハード"},
             {45, 3, "使い捨て二週間"}})
        exec(cn, QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (%1, %2, %3)")
                     .arg(list)
                     .arg(no)
                     .arg(Ado::Sql::Text(QString::fromUtf8(name))));
    exec(cn, QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('001', 'フレーム')"));
    exec(cn, QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('002', 'レンズ')"));

    // Examinations: 2 (2026/11/01) before 1 (2026/12/01) by date; 3 holds a
    // line of purpose 1 with only a prism direction of 0, 4 one with only a
    // direction of 8.
    const QString dates[5] = {{}, QStringLiteral("2026/12/01"), QStringLiteral("2026/11/01"),
                              QStringLiteral("2026/12/05"), QStringLiteral("2026/12/09")};
    for (int h = 1; h <= 4; ++h)
        exec(cn, QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) "
                                "VALUES ('012', %1, %2, '%3')")
                     .arg(kKey)
                     .arg(h)
                     .arg(dates[h]));
    const QString line = QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, %1) "
                                        "VALUES ('012', ") + kKey + QStringLiteral(", %2, %3, %4)");
    exec(cn, line.arg(QStringLiteral("GLS_SIGHT_1, GLS_SIGHT_2, GLS_SIGHT_3, GLS_S_1, GLS_C_1, GLS_AX_1, GLS_ADD_1, "
                                     "GLS_P1_1, GLS_B1_1, GLS_P_WAY1_1, GLS_PD_1, GLS_EYE_POINT_1, "
                                     "GLS_S_2, GLS_C_2, GLS_AX_2, GLS_P_WAY1_2, GLS_PD_2, GLS_NPD_2, GLS_EYE_POINT_2"))
                 .arg(1)
                 .arg(1)
                 .arg(QStringLiteral("1.2, 0.8, 1.5, 0, -0.75, 180, 2, 1.5, 90, 6, 62, 2, -1.25, 0, 0, 5, 31.5, 29, -1.5")));
    exec(cn, line.arg(QStringLiteral("GLS_S_1, GLS_S_2")).arg(2).arg(1).arg(QStringLiteral("2.5, 2.25")));
    exec(cn, line.arg(QStringLiteral("GLS_P_WAY1_1, GLS_P_WAY1_2")).arg(3).arg(1).arg(QStringLiteral("0, 0")));
    exec(cn, line.arg(QStringLiteral("GLS_P_WAY1_2")).arg(4).arg(1).arg(QStringLiteral("8")));
    // A near-vision line of examination 1.
    exec(cn, line.arg(QStringLiteral("GLS_S_1")).arg(1).arg(2).arg(QStringLiteral("3")));

    // Sales: glasses (kind 1) slip 1 two lines and slip 2 the same day, slip
    // 3 another day; other goods (kind 3); contact lenses (kind 2) of one day
    // under two slips.
    const QString sale = QStringLiteral(
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
        "CSALE_SALE_DT, CSALE_GOODS_KBN, CSALE_GOODS_CD, CSALE_GOODS_NM, CSALE_RL_KBN, CSALE_GOODS_QTY, CSALE_TANKA, "
        "CSALE_AMT, CSALE_SALE_DCNT, CSALE_CLASS, CSALE_MAKER) VALUES ('012', ") + kKey + QStringLiteral(", %1)");
    exec(cn, sale.arg(QStringLiteral("1, 1, 1, '2026/12/01', 1, '4901234567890', 'メタルフレーム', 3, 1, 30000, 30000, 3000, 7, 'ABC'")));
    exec(cn, sale.arg(QStringLiteral("1, 1, 2, '2026/12/01', 2, '123', '単焦点レンズ', 1, NULL, NULL, 8000, 0, NULL, NULL")));
    exec(cn, sale.arg(QStringLiteral("1, 2, 1, '2026/12/01', 9, NULL, 'ケース', 0, 2, 500, 1000, NULL, 12, NULL")));
    exec(cn, sale.arg(QStringLiteral("1, 3, 1, '2026/12/05', 2, '7', 'レンズ', 2, 1, 1200, 1200, 0, 1, NULL")));
    exec(cn, sale.arg(QStringLiteral("3, 1, 1, '2026/12/02', 1, '55', '補聴器電池', NULL, 4, 300, 1200, 0, 5, NULL")));
    exec(cn, sale.arg(QStringLiteral("2, 1, 1, '2026/12/03', 2, '66', '2WEEK', 1, 6, 1500, 9000, 0, 7, 'XY'")));
    exec(cn, sale.arg(QStringLiteral("2, 2, 1, '2026/12/03', 2, '67', '洗浄液', 0, 1, 800, 800, 0, NULL, NULL")));

    // Contact-lens examinations: 2 (older) and 1; a line of kind 1 with only
    // the left addition; a counted line whose examination row is missing.
    exec(cn, QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_EXAM_DT) "
                            "VALUES ('012', %1, 1, '2026/10/10')").arg(kKey));
    exec(cn, QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_EXAM_DT) "
                            "VALUES ('012', %1, 2, '2026/09/09')").arg(kKey));
    const QString cl = QStringLiteral("INSERT INTO CCNTDTL (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_KIND1, %1) "
                                      "VALUES ('012', ") + kKey + QStringLiteral(", %2, 1, %3)");
    exec(cn, cl.arg(QStringLiteral("CNT_SIGHT_1, CNT_SIGHT_3, CNT_BC_1, CNT_P_1, CNT_SIZ_1, CNT_C_1, CNT_AX_1, "
                                   "CNT_SIGHT_2, CNT_BC_2, CNT_P_2, CNT_C_2, CNT_AX_2"))
                .arg(1)
                .arg(QStringLiteral("1.2, 1.5, 8.6, -3.25, 14, -0.75, 180, 0, 8.7, 1.5, 0, 0")));
    exec(cn, cl.arg(QStringLiteral("CNT_ADD_2")).arg(2).arg(QStringLiteral("1")));
    exec(cn, cl.arg(QStringLiteral("CNT_P_1")).arg(3).arg(QStringLiteral("0")));
    exec(cn, cl.arg(QStringLiteral("CNT_YOBI1")).arg(4).arg(QStringLiteral("1")));
}

QStringList rowTexts(const FlexGrid* g, int row)
{
    QStringList cells;
    for (int c = 0; c < g->Cols(); ++c)
        cells << g->TextMatrix(row, c);
    return cells;
}

QColor band(FlexGrid* g, int row)
{
    g->setRow(row);
    g->setCol(0);
    return g->CellBackColor();
}

int visibleLines(QWidget* w)
{
    int n = 0;
    for (QFrame* f : w->findChildren<QFrame*>(QRegularExpression(QStringLiteral("^pic_L\\d+$"))))
        n += f->isVisible();
    return n;
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

struct Module {
    SysCommon::SysCommonC1 message;
    CustEntryH1 m;
    Module()
    {
        m.puob_Message = &message;
        m.pust_StoreName = QStringLiteral("本店");
    }
};

const QColor kWhite = Platform::OleColor(Platform::vbWindowBackground);

} // namespace

class tst_CustViewers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { HistoryFormBase::setInputLockInterval(24 * 3600 * 1000); }
    void glassesViewer_data() { ShopTest::addEngineRows(); }
    void glassesViewer();
    void otherGoodsMode_data() { ShopTest::addEngineRows(); }
    void otherGoodsMode();
    void contactViewer_data() { ShopTest::addEngineRows(); }
    void contactViewer();
    void failedConnectionIsOpenedAfresh();
    void failedConnectionStillShowsTheHeadings_data();
    void failedConnectionStillShowsTheHeadings();
    void openedFromEyeglassHistory_data() { ShopTest::addEngineRows(); }
    void openedFromEyeglassHistory();
    void eyeglassCodeFields_data() { ShopTest::addEngineRows(); }
    void eyeglassCodeFields();
    void everyReturnToAHistoryFormActivatesIt_data();
    void everyReturnToAHistoryFormActivatesIt();
    void clientAreaHoldsTheNamesWhole_data();
    void clientAreaHoldsTheNamesWhole();
};

void tst_CustViewers::glassesViewer()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    fixture(db->connection());
    Platform::ScriptedMessageService messages;
    Module mod;
    CustEntryF2 viewer(mod.m);
    viewer.setStoreCode(QStringLiteral("012"));
    viewer.setKanaMei(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    viewer.setCustomMei(QStringLiteral("山田　花子"));
    viewer.setUniqueKey(kKey);
    viewer.setKind(0);
    viewer.seturi_flg(0);
    viewer.Open();
    FormDriver d(&viewer, false);
    auto* keys = d.child<Platform::FuncKeyBar>(QStringLiteral("FuncKeyBarU11"));
    QCOMPARE(keys, viewer.keyBar());
    QCOMPARE(viewer.keyHandlerName(), QStringLiteral("FuncKeyBarU11_KeyClick"));
    auto* g = d.child<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    QVERIFY(g);
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(viewer.windowTitle(), QStringLiteral("顧客登録"));
    QCOMPARE(d.text(QStringLiteral("lbl_KanjiMei")), QStringLiteral("山田　花子  様"));
    QCOMPARE(d.text(QStringLiteral("lbl_KanaMei")), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    QCOMPARE(keys->syori(), QStringLiteral("検眼メガネ"));
    QCOMPARE(keys->TenpoName(), QStringLiteral("本店"));
    QCOMPARE(d.text(QStringLiteral("Label1")), QStringLiteral("検眼種"));
    QCOMPARE(d.text(QStringLiteral("lbl_KenganSyu")), QStringLiteral("遠用"));
    // Keys: the purposes of the code list (3 is missing), the open view's
    // key disabled.
    QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 遠用"));
    QCOMPARE(keys->ButtonCaption(5), QString());
    QCOMPARE(keys->ButtonCaption(6), QStringLiteral("06 中近用"));
    QCOMPARE(keys->ButtonCaption(9), QStringLiteral("09 売上"));
    QVERIFY(!keys->ButtonEnabled(3));
    QVERIFY(keys->ButtonEnabled(4) && !keys->ButtonEnabled(5) && keys->ButtonEnabled(6) && keys->ButtonEnabled(9));

    // Three examinations listed oldest first, two rows each; the line with
    // only a direction of 0 is not listed, the one with only 8 is.
    QCOMPARE(g->Rows(), 6);
    QCOMPARE(g->Cols(), 17);
    QCOMPARE(rowTexts(g, 0).mid(0, 7),
             (QStringList{"2026/11/01", "Ｒ", "", "", "", "Ｒ", "+2.50"}));
    const QStringList right{"2026/12/01", "Ｒ", "1.20", "", "", "Ｒ", "+0.00", "-0.75", "180", "2.00", "1.50",
                            "90", "", "IN", "62.0", "", "+2.0"};
    const QStringList left{"", "Ｌ", "0.80", "両", "1.50", "Ｌ", "-1.25", "   ", "   ", "", "", "", "", "", "31.5",
                           "29.0", "-1.5"};
    QCOMPARE(rowTexts(g, 2), right);
    QCOMPARE(rowTexts(g, 3), left);
    QCOMPARE(rowTexts(g, 5).at(13), QStringLiteral("UP"));
    QCOMPARE(g->TextMatrix(4, 0), QStringLiteral("2026/12/09"));
    // Bands: examinations alternate white and cream, both rows alike.
    QCOMPARE(band(g, 0), kWhite);
    QCOMPARE(band(g, 1), kWhite);
    QCOMPARE(band(g, 2), HistoryViewer::cream());
    QCOMPARE(band(g, 3), HistoryViewer::cream());
    QCOMPARE(band(g, 4), kWhite);
    QCOMPARE(g->width(), Platform::TwipsToPixels(12860));
    QCOMPARE(visibleLines(&viewer), 12);
    QCOMPARE(g->BackColorBkg(), kWhite);

    // Key 9: the glasses sales, grouped by day and slip.
    keys->pressKey(9);
    QCOMPARE(messages.Count(), 0);
    QVERIFY(!keys->ButtonEnabled(9) && keys->ButtonEnabled(3));
    QCOMPARE(keys->syori(), QStringLiteral("売上眼鏡履歴"));
    QCOMPARE(d.text(QStringLiteral("Label1")), QString());
    QCOMPARE(d.text(QStringLiteral("lbl_EXAM_DT")), QStringLiteral("売上日"));
    QVERIFY(!d.child(QStringLiteral("lbl_NPD"))->isVisible());
    QCOMPARE(g->Rows(), 8);
    QCOMPARE(rowTexts(g, 0).mid(0, 12),
             (QStringList{"2026/12/01", "001", "フレーム", "4901234567890", "メタルフレーム", "両", "1", "\\30,000",
                          "\\30,000", "\\3,000", "007", "ABC"}));
    QCOMPARE(rowTexts(g, 1).mid(0, 12),
             (QStringList{"", "002", "レンズ", "0000000000123", "単焦点レンズ", "Ｒ", "0", "\\0", "\\8,000", "\\0",
                          "", ""}));
    // The same day under another slip starts a group and shows the date.
    QCOMPARE(rowTexts(g, 2).mid(0, 6),
             (QStringList{"2026/12/01", "009", "", "", "ケース", "　"}));
    QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("2026/12/05"));
    QCOMPARE(g->TextMatrix(4, 4), QString());
    QCOMPARE(band(g, 0), kWhite);
    QCOMPARE(band(g, 1), kWhite);
    QCOMPARE(band(g, 2), HistoryViewer::cream());
    QCOMPARE(band(g, 3), kWhite);
    QCOMPARE(g->ColAlignment(7), int(FlexGrid::flexAlignRightCenter));
    QCOMPARE(g->ColWidth(12), 0);

    // Key 4: near vision; key 6: a purpose without lines gives no row.
    keys->pressKey(4);
    QVERIFY(keys->ButtonEnabled(9) && !keys->ButtonEnabled(4));
    QCOMPARE(d.text(QStringLiteral("lbl_KenganSyu")), QStringLiteral("近用"));
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(g->TextMatrix(0, 6), QStringLiteral("+3.00"));
    keys->pressKey(6);
    QCOMPARE(g->Rows(), 0);
    QCOMPARE(visibleLines(&viewer), 0);
    QCOMPARE(g->BackColorBkg(), Platform::OleColor(Platform::vbButtonFace));
    QCOMPARE(d.text(QStringLiteral("lbl_EXAM_DT")), QStringLiteral("検眼日"));

    // Key 2: the window on one landscape page.
    keys->pressKey(3);
    QList<Platform::Reports::Page> printed;
    const auto old = Platform::Reports::SetPrintHook([&](const QList<Platform::Reports::Page>& pages, const auto&) {
        printed = pages;
        return true;
    });
    keys->pressKey(2);
    Platform::Reports::SetPrintHook(old);
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed[0].Size.width() > printed[0].Size.height());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hardcopy.pdf"));
    QVERIFY(Platform::Reports::WritePdf(printed, pdf));
    QVERIFY(QFileInfo(pdf).size() > 1000);
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty() && db->engineName() == "sqlite") {
        d.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot).arg("f2")});
    }

    // Key 12 hides the window.
    keys->pressKey(12);
    QVERIFY(!viewer.isVisible());
}

void tst_CustViewers::otherGoodsMode()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    fixture(db->connection());
    Platform::ScriptedMessageService messages;
    Module mod;
    CustEntryF2 viewer(mod.m);
    viewer.setUniqueKey(kKey);
    viewer.setCustomMei(QStringLiteral("山田　花子"));
    viewer.setKind(6);
    viewer.seturi_flg(1);
    viewer.Open();
    auto* keys = viewer.keyBar();
    auto* g = viewer.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(keys->syori(), QStringLiteral("売上その他履歴"));
    for (int k = 3; k <= 6; ++k) {
        QCOMPARE(keys->ButtonCaption(k), QString());
        QVERIFY(!keys->ButtonEnabled(k));
    }
    QVERIFY(!keys->ButtonEnabled(9));
    QVERIFY(keys->ButtonEnabled(2) && keys->ButtonEnabled(12));
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(rowTexts(g, 0).mid(0, 8), (QStringList{"2026/12/02", "001", "フレーム", "0000000000055", "補聴器電池",
                                                    "　", "4", "\\300"}));
    QCOMPARE(rowTexts(g, 1), QStringList(17, QString()));
    QCOMPARE(messages.Count(), 0);
}

void tst_CustViewers::contactViewer()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    fixture(db->connection());
    Platform::ScriptedMessageService messages;
    Module mod;
    CustEntryF3 viewer(mod.m);
    viewer.setUniqueKey_C(kKey);
    viewer.setKanaMei_C(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    viewer.setCustomMei_C(QStringLiteral("　"));
    viewer.setKind_C(0);
    viewer.Open();
    FormDriver d(&viewer, false);
    auto* keys = d.child<Platform::FuncKeyBar>(QStringLiteral("FuncKeyBarU11"));
    QCOMPARE(keys, viewer.keyBar());
    QCOMPARE(viewer.keyHandlerName(), QStringLiteral("FuncKeyBarU11_KeyClick"));
    auto* g = d.child<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(d.text(QStringLiteral("lbl_KanjiMei")), QString());
    QCOMPARE(keys->syori(), QStringLiteral("検眼コンタクト"));
    QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 ソフト"));
    // Cut at 11 bytes: "05 " and four of the name's seven characters.
    QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 使い捨て"));
    QCOMPARE(keys->ButtonCaption(6), QString());
    QVERIFY(!keys->ButtonEnabled(6));
    // Three counted lines, two of them with their examination: the two
    // listed oldest first, then the three rows the count made, of which the
    // last stays empty.
    QCOMPARE(g->Cols(), 12);
    QCOMPARE(g->Rows(), 5);
    QCOMPARE(rowTexts(g, 0), (QStringList{"2026/09/09", "Ｒ", "", "", "", "Ｒ", "", "", "", "", "", ""}));
    QCOMPARE(rowTexts(g, 1), (QStringList{"", "Ｌ", "", "両", "", "Ｌ", "", "", "", "", "", "1.00"}));
    QCOMPARE(rowTexts(g, 2),
             (QStringList{"2026/10/10", "Ｒ", "1.20", "", "", "Ｒ", "8.60", "-3.25", "14.0", "-0.75", "180", ""}));
    QCOMPARE(rowTexts(g, 3), (QStringList{"", "Ｌ", "   ", "両", "1.50", "Ｌ", "8.70", "+1.50", "", "   ", "   ", ""}));
    QCOMPARE(g->TextMatrix(4, 0), QString());
    QCOMPARE(band(g, 0), kWhite);
    QCOMPARE(band(g, 2), HistoryViewer::cream());
    QCOMPARE(g->width(), Platform::TwipsToPixels(8740));
    QCOMPARE(g->x(), Platform::TwipsToPixels(3255));

    // Key 9: the contact-lens sales, one group per day whatever the slip.
    keys->pressKey(9);
    QCOMPARE(keys->syori(), QStringLiteral("売上コンタクト履歴"));
    QVERIFY(d.child(QStringLiteral("lbl_NEBIKI"))->isVisible());
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(rowTexts(g, 0), (QStringList{"2026/12/03", "002", "レンズ", "0000000000066", "2WEEK", "Ｒ", "6",
                                          "\\1,500", "\\9,000", "\\0", "7", "XY"}));
    QCOMPARE(rowTexts(g, 1).mid(0, 2), (QStringList{"", "002"}));
    QCOMPARE(band(g, 0), kWhite);
    QCOMPARE(band(g, 1), kWhite);
    keys->pressKey(4);
    QCOMPARE(g->Rows(), 0);
    QCOMPARE(g->x(), Platform::TwipsToPixels(3240));
    QVERIFY(keys->ButtonEnabled(9));
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty() && db->engineName() == "sqlite") {
        keys->pressKey(3);
        d.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot).arg("f3")});
    }
    QCOMPARE(messages.Count(), 0);
}

void tst_CustViewers::failedConnectionIsOpenedAfresh()
{
    auto db = ShopTest::TestDb::sqlite();
    fixture(db->connection());
    QTemporaryDir nowhere;
    ShopTest::TestSettings settings(QStringLiteral("Provider=SQLite;Data Source=") + nowhere.path() +
                                    QStringLiteral("/missing/shop.db"));
    Platform::ScriptedMessageService messages;
    Module mod;
    CustEntryF2 viewer(mod.m);
    viewer.setUniqueKey(kKey);
    viewer.setKind(0);
    viewer.Open();
    auto* g = viewer.findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11004")});
    QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(g->Rows(), 0);

    // The database is reachable again: the next view connects and lists.
    settings.set(QStringLiteral("DBPARMC"), db->connectionString());
    messages.Clear();
    viewer.keyBar()->pressKey(9);
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(g->Rows(), 8);
}

void tst_CustViewers::failedConnectionStillShowsTheHeadings_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("uriFlg");
    QTest::addColumn<QString>("dateHeading");
    QTest::addColumn<QString>("lastHeading");   // the rightmost heading shown
    QTest::addColumn<int>("gridLeft");
    QTest::newRow("glasses, examinations") << "CustEntryF2" << 0 << 0 << "検眼日" << "lbl_Hight" << 1080;
    QTest::newRow("glasses, sales") << "CustEntryF2" << 6 << 0 << "売上日" << "lbl_PD" << 80;
    QTest::newRow("other goods, sales") << "CustEntryF2" << 6 << 1 << "売上日" << "lbl_PD" << 80;
    QTest::newRow("contact lenses, sales") << "CustEntryF3" << 6 << 0 << "売上日" << "lbl_MAKER" << 80;
}

// A viewer whose database cannot be reached shows message 11004 and no
// line, under the headings of the view it was opened in: the sales view
// shows the sales columns, not the examination columns of the design.
void tst_CustViewers::failedConnectionStillShowsTheHeadings()
{
    QFETCH(QString, viewer);
    QFETCH(int, kind);
    QFETCH(int, uriFlg);
    QFETCH(QString, dateHeading);
    QFETCH(QString, lastHeading);
    QFETCH(int, gridLeft);
    QTemporaryDir nowhere;
    ShopTest::TestSettings settings(QStringLiteral("Provider=SQLite;Data Source=") + nowhere.path() +
                                    QStringLiteral("/missing/shop.db"));
    Platform::ScriptedMessageService messages;
    Module mod;
    std::unique_ptr<HistoryViewer> v;
    if (viewer == QLatin1String("CustEntryF2")) {
        auto f2 = std::make_unique<CustEntryF2>(mod.m);
        f2->setUniqueKey(kKey);
        f2->setKind(qint16(kind));
        f2->seturi_flg(qint16(uriFlg));
        v = std::move(f2);
    } else {
        auto f3 = std::make_unique<CustEntryF3>(mod.m);
        f3->setUniqueKey_C(kKey);
        f3->setKind_C(qint16(kind));
        v = std::move(f3);
    }
    v->Open();
    FormDriver d(v.get(), false);
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11004")});
    auto* g = d.child<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    QCOMPARE(g->Rows(), 0);
    QCOMPARE(d.text(QStringLiteral("lbl_EXAM_DT")), dateHeading);
    QVERIFY(d.child(lastHeading)->isVisible());
    if (kind == 6) {
        QCOMPARE(d.text(QStringLiteral("lbl_SIGHT")), QStringLiteral("商品分類"));
        if (viewer == QLatin1String("CustEntryF2")) {
            QVERIFY(!d.child(QStringLiteral("lbl_NPD"))->isVisible());
            QVERIFY(!d.child(QStringLiteral("lbl_Hight"))->isVisible());
        }
    }
    QCOMPARE(g->x(), Platform::TwipsToPixels(gridLeft));
    v->close();
}

void tst_CustViewers::openedFromEyeglassHistory()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    fixture(cn);
    exec(cn, QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                            "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
                 kKey + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), kKey, kbn_Sansyo, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    d.key(Qt::Key_PageDown);
    // Along the tab strip (past the free-item pages) to the eyeglass history.
    for (int tab = 0; tab < 4 && !topLevel(QStringLiteral("CustEntryF6")); ++tab) {
        d.key(Qt::Key_Right);
        d.settle();
    }
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    FormDriver g(f6);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
    QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 近用"));

    // Key 4 opens the viewer on near vision, modal; key 12 returns.
    QStringList seen;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        auto* viewer = qobject_cast<HistoryViewer*>(topLevel(QStringLiteral("CustEntryF2")));
        if (!viewer)
            return;
        poll.stop();
        auto* grid = viewer->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1"));
        seen << viewer->findChild<QLabel*>(QStringLiteral("lbl_KenganSyu"))->text()
             << viewer->findChild<QLabel*>(QStringLiteral("lbl_KanjiMei"))->text() << grid->TextMatrix(0, 6)
             << QString::number(viewer->isModal());
        viewer->keyBar()->pressKey(12);
    });
    poll.start();
    g.fkey(4);
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen, (QStringList{"近用", "山田　花子  様", "+3.00", "1"}));
    QVERIFY(!topLevel(QStringLiteral("CustEntryF2")));
    QVERIFY(f6->isVisible());
    QCOMPARE(messages.Count(), 0);
}

void tst_CustViewers::eyeglassCodeFields()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    exec(cn, QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000012', '佐藤')"));
    exec(cn, QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000034', '鈴木')"));
    exec(cn, QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (36, 7, '知人')"));
    CustEntryTest::addTabTitles(cn);
    exec(cn, QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                            "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
                 kKey + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    exec(cn, QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                            "GLS_CLERK_CD) VALUES ('012', ") +
                 kKey + QStringLiteral(", 1, '2026/12/01', '0000012')"));
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), kKey, kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    d.key(Qt::Key_PageDown);
    // Along the tab strip (past the free-item pages) to the eyeglass history.
    for (int tab = 0; tab < 4 && !topLevel(QStringLiteral("CustEntryF6")); ++tab) {
        d.key(Qt::Key_Right);
        d.settle();
    }
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    FormDriver g(f6);
    g.settle();
    auto* keys = f6->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
    QCOMPARE(g.text(QStringLiteral("txt_ChargeCD_0")), QStringLiteral("0000012"));
    QCOMPARE(g.text(QStringLiteral("lbl_ChargeNM_0")), QStringLiteral("佐藤"));

    // Key 4 in a staff code: the staff list; the chosen member's code and
    // name, and the focus moves on.
    QStringList offered;
    const auto oldPick = Outside::SetPickList([&](const QString&, const QStringList& rows) {
        offered = rows;
        return int(rows.size()) - 1;
    });
    g.focus(QStringLiteral("txt_ChargeCD_1"));
    g.settle();
    QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 参照"));
    QVERIFY(keys->ButtonEnabled(4));
    g.fkey(4);
    g.settle();
    QCOMPARE(offered, (QStringList{"0000012 佐藤", "0000034 鈴木"}));
    QCOMPARE(g.text(QStringLiteral("txt_ChargeCD_1")), QStringLiteral("0000034"));
    QCOMPARE(g.text(QStringLiteral("lbl_ChargeNM_1")), QStringLiteral("鈴木"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_ChargeCD_2")));

    // A staff code the master does not hold: zero-padded, no name, no
    // message; a known one typed short finds its name.
    g.type(QStringLiteral("99"));
    g.focus(QStringLiteral("txt_ChargeCD_0"));
    g.settle();
    QCOMPARE(g.text(QStringLiteral("txt_ChargeCD_2")), QStringLiteral("0000099"));
    QCOMPARE(g.text(QStringLiteral("lbl_ChargeNM_2")), QString());
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("34"));
    g.focus(QStringLiteral("txt_Remarks"));
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ChargeNM_0")), QStringLiteral("鈴木"));
    QVERIFY(!keys->ButtonEnabled(4));

    // Key 4 in the introducer: the code list, the code in four digits.
    g.focus(QStringLiteral("txt_IntroducerCD"));
    g.settle();
    g.fkey(4);
    g.settle();
    QCOMPARE(offered, QStringList{QStringLiteral("7 知人")});
    QCOMPARE(g.text(QStringLiteral("txt_IntroducerCD")), QStringLiteral("0007"));
    Outside::SetPickList(oldPick);
    QCOMPARE(messages.Count(), 0);
}

// A history form takes its activation steps each time it becomes the
// active window again after another window of the program: after the
// viewer its keys opened, or after the clerk went to another window and
// came back. The page and the customer's names are shown again from the
// customer, the result code is the form's own tab again, and for a moment
// no key acts. A message box over the form (the 11009 of a refused save)
// is no activation: the form goes on where it stood, with the result code
// the refused key left (the other-goods history's own tab, the others'
// 10).
void tst_CustViewers::everyReturnToAHistoryFormActivatesIt_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<int>("viewerKey");  // 0: another window of the program
    QTest::addColumn<QString>("dateField");
    QTest::addColumn<int>("refusedSave");  // the result code after key 1 was refused
    QTest::newRow("eyeglasses, another window") << "CustEntryF6" << 3 << false << 0 << "txt_KenganDate" << 10;
    QTest::newRow("contact lenses, another window") << "CustEntryF7" << 4 << false << 0 << "txt_KenganDate" << 10;
    QTest::newRow("other goods, another window") << "CustEntryF8" << 5 << false << 0 << "ocx_UriageDate" << 5;
    QTest::newRow("eyeglasses, viewer of key 4") << "CustEntryF6" << 3 << true << 4 << "txt_KenganDate" << 0;
    QTest::newRow("other goods, viewer of key 9") << "CustEntryF8" << 5 << true << 9 << "ocx_UriageDate" << 0;
}

void tst_CustViewers::everyReturnToAHistoryFormActivatesIt()
{
    QFETCH(QString, form);
    QFETCH(int, tab);
    QFETCH(bool, reference);
    QFETCH(int, viewerKey);
    QFETCH(QString, dateField);
    QFETCH(int, refusedSave);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    fixture(db->connection());
    exec(db->connection(), QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, "
                                          "CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
                               kKey + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    // The counter's message boxes, each answered (No, where it asks) as it
    // comes up.
    Platform::QtMessageService dialogs;
    Platform::ScopedMessageService boxes(&dialogs);
    QStringList shown;
    QPointer<QWidget> answered;
    QTimer answer;
    answer.setInterval(0);
    connect(&answer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == answered || !box->isVisible() || box->objectName() == QLatin1String("CustEntryF2"))
            return;
        answered = box;
        shown << box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    answer.start();

    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), kKey, reference ? kbn_Sansyo : kbn_Sairai, emMeiboYobi, QString());
    QVERIFY(QTest::qWaitForWindowActive(entry.Form()));
    auto* tabs = entry.Form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    FormDriver(entry.Form(), false).settle();
    auto* f = qobject_cast<HistoryFormBase*>(topLevel(form));
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowActive(f));
    auto* timer = f->findChild<QTimer*>(QStringLiteral("Timer1"));
    auto* keys = f->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
    auto* ownTabs = f->findChild<QTabBar*>(QStringLiteral("tab_Control"));
    QMetaObject::invokeMethod(timer, "timeout");
    FormDriver g(f);
    g.settle();
    QVERIFY(f->isEnabled());
    const QString storedDate = g.text(dateField);
    QVERIFY(!storedDate.isEmpty());
    auto* names = entry.Form()->findChild<QLabel*>(QStringLiteral("lbl_KanjiNM"), Qt::FindDirectChildrenOnly);
    QVERIFY(names);
    QCOMPARE(g.text(QStringLiteral("lbl_KanjiNM")), names->text());

    if (viewerKey == 0) {
        // Key 1 refused by a date that is no date: its box over the form
        // comes and goes, and the form goes on with key 1's result code.
        g.focus(dateField);
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(QStringLiteral("2026/02/30"));
        g.fkey(1);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown, QStringList{QStringLiteral("顧客登録")});
        QTRY_VERIFY(!QApplication::activeModalWidget());
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        g.settle();
        QCOMPARE(f->FormReturnValue(), qint16(refusedSave));
        QVERIFY(f->isEnabled());
        QVERIFY(!timer->isActive());
        QCOMPARE(g.text(dateField), QStringLiteral("2026/02/30"));

        // Another window of the program, and back.
        QWidget other;
        other.resize(300, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        names->setText(QStringLiteral("山田　春子  様"));
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
    } else {
        // The viewer, modal over the form; its key 12 returns.
        bool viewed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto* v = qobject_cast<HistoryViewer*>(topLevel(QStringLiteral("CustEntryF2")));
            if (!v)
                return;
            poll.stop();
            viewed = true;
            names->setText(QStringLiteral("山田　春子  様"));
            v->keyBar()->pressKey(12);
        });
        poll.start();
        g.fkey(viewerKey);
        QTRY_VERIFY(viewed);
        QTRY_VERIFY(!topLevel(QStringLiteral("CustEntryF2")));
        if (!f->isActiveWindow())
            f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }
    g.settle();

    // The activation: the page and the names shown again, the form's own
    // result code, and the input lock.
    QCOMPARE(g.text(dateField), storedDate);
    QCOMPARE(g.text(QStringLiteral("lbl_KanjiNM")), QStringLiteral("山田　春子  様"));
    QCOMPARE(f->FormReturnValue(), qint16(tab));
    QVERIFY(!f->isEnabled());
    QVERIFY(timer->isActive());
    QCOMPARE(ownTabs->currentIndex(), tab);
    // A key pressed now does nothing: key 12 neither asks nor closes.
    const int boxesBefore = int(shown.size());
    g.fkey(12);
    g.settle();
    QVERIFY(f->isVisible());
    QCOMPARE(shown.size(), boxesBefore);
    // Once the lock is over the keys act again.
    QMetaObject::invokeMethod(timer, "timeout");
    g.settle();
    QVERIFY(f->isEnabled());
    QVERIFY(keys->ButtonEnabled(12));
    g.fkey(12);
    if (reference) {
        QTRY_VERIFY(!f->isVisible());
    } else {
        QTRY_COMPARE(shown.size(), boxesBefore + 1);
        QCOMPARE(shown.last(), QStringLiteral("中断の問合せ"));
        QVERIFY(f->isVisible());
    }
    answer.stop();
}

QTEST_MAIN(tst_CustViewers)
void tst_CustViewers::clientAreaHoldsTheNamesWhole_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<int>("height");  // of the client area, in twips
    QTest::newRow("eyeglasses and other goods") << "CustEntryF2" << 10695;
    QTest::newRow("contact lenses") << "CustEntryF3" << 10710;
}

// The viewers' client area is as designed, 15225 twips wide: the customer's
// names at its right edge show whole, and the window with its frame still
// fits the counter screen.
void tst_CustViewers::clientAreaHoldsTheNamesWhole()
{
    QFETCH(QString, viewer);
    QFETCH(int, height);
    Module mod;
    std::unique_ptr<HistoryViewer> v;
    if (viewer == QLatin1String("CustEntryF2"))
        v = std::make_unique<CustEntryF2>(mod.m);
    else
        v = std::make_unique<CustEntryF3>(mod.m);
    const QSize client(Platform::TwipsToPixels(15225), Platform::TwipsToPixels(height));
    QCOMPARE(v->size(), client);
    for (const char* name : {"lbl_KanaMei", "lbl_KanjiMei"}) {
        auto* label = v->findChild<QLabel*>(QLatin1String(name));
        QVERIFY(label);
        QVERIFY2(v->rect().contains(label->geometry()), name);
    }
    const QRect room(0, 0, 1024, 768);
    QCOMPARE(Platform::FittedGeometry(QRect(QPoint(0, 0), client), Platform::StandardFrame(), room).size(), client);
}

#include "tst_custviewers.moc"
