// The other-goods history as a clerk uses it: opened from the customer
// form's tab strip, a sale typed on a new page (staff, date, a goods line),
// pages moved through and deleted, a sale date that is no date stopping a
// page move and the save, the add-in hearing of each change with the
// form's own history kind, and the save through the customer form read
// back from the tables on both engines. Then the slip number field and the
// leaving key on their own.

#include "CustomerLists.h"
#include "CustEntryC1.h"
#include "CustEntryC3.h"
#include "CustEntryF1.h"
#include "CustEntryF8.h"
#include "HistoryFormBase.h"

#include "AddInLog.h"
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "RecordLock.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "TabTitles.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

const qint64 kKey = 1200000009;

QString row(Ado::Connection& cn, const QString& sql)
{
    Ado::Recordset rs = cn.Query(sql);
    if (rs.Eof())
        return QStringLiteral("<none>");
    QStringList cells;
    for (int i = 0; i < rs.FieldCount(); ++i)
        cells << rs.Fields(i).Text();
    return cells.join(QLatin1Char('|'));
}

// Enter, and the focus moves it causes.
void enter(FormDriver& d)
{
    d.enter();
    d.settle();
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}


// A customer with one stored other-goods sale (history 1, one line), the
// staff master and the goods classes.
void prepare(Ado::Connection& cn, bool withSale = true)
{
    CustEntryTest::addTabTitles(cn);
    const QString key = Ado::Sql::Integer(kKey);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               key + QStringLiteral(", 'ｽｽﾞｷ ｼﾞﾛｳ', '鈴木　次郎', 1, 0)"));
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000012', '佐藤 花子')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, STATUS_KBN) VALUES ('005', "
                              "'サングラス', 0, '0')"));
    if (!withSale)
        return;
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_INQ_NO, CSALE_SALE_DT, CSALE_ATUKAI_NO, CSALE_CLERK_CD, "
                              "CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_GOODS_QTY, CSALE_TANKA, CSALE_AMT, CSALE_RL_KBN) "
                              "VALUES ('012', ") +
               key + QStringLiteral(", 3, 1, 1, '0120000000011', '2026/11/20', '012', '0000012', 5, "
                                    "'偏光サングラス', 1, 8000, 8000, 0)"));
}

// The customer form for a revisit of the fixture customer.
struct Counter {
    explicit Counter(ShopTest::TestDb& db, qint32 kind = kbn_Sairai)
        : entry(db.connectionString(),
                std::make_unique<Outside::RecordLock>(db.connectionString()))
        , ends(&entry, &CustEntryC1::ShowFormEnd)
    {
        entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kind, emMeiboYobi, QString());
    }
    // The other-goods tab clicked; the form's input lock ended.
    QWidget* openOthers()
    {
        auto* tabs = entry.Form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center());
        FormDriver(entry.Form(), false).settle();
        QWidget* f8 = topLevel(QStringLiteral("CustEntryF8"));
        if (!f8)
            return nullptr;
        QMetaObject::invokeMethod(f8->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
        return f8;
    }
    CustEntryC1 entry;
    QSignalSpy ends;
};

// The message boxes of the tests, of which the box of one code cannot be
// shown.
struct BrokenBoxes : Platform::ScriptedMessageService {
    QString failing;
    void failOn(const QString& code) const
    {
        if (!failing.isEmpty() && code == failing)
            throw Platform::ComError(5, QStringLiteral("メッセージを表示できません。"));
    }
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        failOn(code);
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        failOn(code);
        return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        failOn(code);
        return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
    }
};

} // namespace

class tst_CustOthers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        HistoryFormBase::setInputLockInterval(24 * 3600 * 1000);
    }
    void salesPagesAndSave_data() { ShopTest::addEngineRows(); }
    void salesPagesAndSave();
    void slipNumberAndLeaving();
    void firstSaleOfACustomer();
    void keysByProcessingKind_data();
    void keysByProcessingKind();
    void proceduresReportTheirOwnErrors_data();
    void proceduresReportTheirOwnErrors();
};

void tst_CustOthers::salesPagesAndSave()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    prepare(cn);
    Platform::ScriptedMessageService messages;
    Counter c(*db);
    AddInLog addIn;
    c.entry.Module().puob_SysParm->setAddIn(true);
    c.entry.Module().puob_AgateC1 = &addIn;

    QWidget* f8 = c.openOthers();
    QVERIFY(f8);
    QVERIFY(!c.entry.Form()->isVisible());
    FormDriver g(f8);
    g.settle();
    auto* keys = f8->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
    auto* lines = f8->findChild<Platform::FlexGrid*>(QStringLiteral("grd_Meisai"));
    QVERIFY(keys && lines);

    // The stored sale: slip, staff with the name from the master, date, line.
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    // The name as the customer form's label shows it.
    QCOMPARE(g.text(QStringLiteral("lbl_KanjiNM")), QStringLiteral("鈴木　次郎  様"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000011"));
    QCOMPARE(g.text(QStringLiteral("CD_Text")), QStringLiteral("0000012"));
    QCOMPARE(g.text(QStringLiteral("NM_Text")), QStringLiteral("佐藤 花子"));
    QCOMPARE(g.text(QStringLiteral("ocx_UriageDate")), QStringLiteral("2026/11/20"));
    QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("偏光サングラス"));
    QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
    QCOMPARE(keys->ButtonCaption(12), QStringLiteral("12 中断"));
    QVERIFY(keys->ButtonEnabled(3));
    QVERIFY(!keys->ButtonEnabled(7));
    QVERIFY(!keys->ButtonEnabled(8));

    // A new page; the clerk walks it with Enter.
    g.fkey(6);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QString());
    QCOMPARE(g.text(QStringLiteral("CD_Text")), QString());
    QCOMPARE(addIn.heard, QStringList{QStringLiteral("page+ 2 2 2")});
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    g.type(QStringLiteral("12a"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("12"));  // digits only
    g.key(Qt::Key_Backspace);
    g.key(Qt::Key_Backspace);
    enter(g);
    QVERIFY(g.hasFocus(QStringLiteral("ocx_Charge")));
    g.type(QStringLiteral("12"));
    enter(g);
    QVERIFY(g.hasFocus(QStringLiteral("ocx_UriageDate")));
    QCOMPARE(g.text(QStringLiteral("CD_Text")), QStringLiteral("0000012"));
    QCOMPARE(g.text(QStringLiteral("NM_Text")), QStringLiteral("佐藤 花子"));
    // Enter in the empty date gives today's date.
    enter(g);
    QCOMPARE(g.text(QStringLiteral("ocx_UriageDate")), QStringLiteral("2026/12/13"));
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2026/12/10"));
    enter(g);
    g.settle();
    QVERIFY2(g.hasFocus(QStringLiteral("txt_Goods_KBN")), qPrintable(g.focusName()));
    g.type(QStringLiteral("5"));
    enter(g);
    QCOMPARE(g.text(QStringLiteral("lbl_Goods_KBN")), QStringLiteral("サングラス"));
    enter(g);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_Goods_NM")), qPrintable(g.focusName()));
    g.commit(QStringLiteral("調光サングラス"));
    enter(g);
    QVERIFY(g.hasFocus(QStringLiteral("txt_Suuryo")));
    g.type(QStringLiteral("2"));
    enter(g);
    g.type(QStringLiteral("6000"));
    enter(g);
    enter(g);
    enter(g);
    enter(g);
    QVERIFY(g.hasFocus(QStringLiteral("txt_Maker")));
    enter(g);
    g.settle();
    QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("調光サングラス"));
    QCOMPARE(addIn.heard.last(), QStringLiteral("line+ 2 2 2"));

    // A sale date that is no date stops the page move and the save with
    // 11009; the form stays on the page with the focus on the date.
    g.focus(QStringLiteral("ocx_UriageDate"));
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2026/02/30"));
    messages.Clear();
    g.fkey(7);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11009")});
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QVERIFY(g.hasFocus(QStringLiteral("ocx_UriageDate")));
    messages.Clear();
    g.fkey(1);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11009")});
    QVERIFY(f8->isVisible());
    QVERIFY(keys->ButtonEnabled(1));
    QCOMPARE(c.ends.size(), 0);
    g.type(QStringLiteral("2026/12/10"));

    // Back to page 1 and forward again: the typed page was kept.
    g.fkey(7);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/2"));
    QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("偏光サングラス"));
    g.fkey(8);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("ocx_UriageDate")), QStringLiteral("2026/12/10"));
    QCOMPARE(g.text(QStringLiteral("NM_Text")), QStringLiteral("佐藤 花子"));
    QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("調光サングラス"));

    // Page 1 deleted: No keeps it, Yes removes it and page 1 of 1 is the
    // sale typed today.
    g.fkey(7);
    g.settle();
    messages.QueueAnswer(7);
    g.fkey(3);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20065"));
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/2"));
    messages.QueueAnswer(6);
    g.fkey(3);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QCOMPARE(g.text(QStringLiteral("ocx_UriageDate")), QStringLiteral("2026/12/10"));
    QCOMPARE(addIn.heard.last(), QStringLiteral("page- 2 1 1"));
    QVERIFY(!keys->ButtonEnabled(7));
    QVERIFY(!keys->ButtonEnabled(8));
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty()) {
        g.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot)});
    }

    // Key 1 hands the customer to the customer form, which saves it.
    g.fkey(1);
    FormDriver(c.entry.Form(), false).settle();
    QCOMPARE(c.ends.size(), 1);
    QCOMPARE(c.ends.takeFirst().at(0).toInt(), 0);
    const QString where = QStringLiteral(" FROM CSALE WHERE CSALE_UNIQUE_KEY = ") + Ado::Sql::Integer(kKey) +
                          QStringLiteral(" AND CSALE_KIND = 3");
    QCOMPARE(row(cn, QStringLiteral("SELECT COUNT(*)") + where), QStringLiteral("1"));
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CSALE_HISTORY_NO, CSALE_CLERK_CD, CSALE_ATUKAI_NO, "
                                                "CSALE_GOODS_NM, CSALE_GOODS_QTY, CSALE_AMT, CSALE_SALE_DT") +
                                 where);
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toInt(), 2);
    QCOMPARE(rs.Fields(1).Text(), QStringLiteral("0000012"));
    QCOMPARE(rs.Fields(2).Text(), QStringLiteral("012"));
    QCOMPARE(rs.Fields(3).Text(), QStringLiteral("調光サングラス"));
    QCOMPARE(rs.Fields(4).Value().toInt(), 2);
    QCOMPARE(rs.Fields(5).Value().toDouble(), 12000.0);
    QCOMPARE(rs.Fields(6).Value().toDate(), QDate(2026, 12, 10));
}

// The staff look-up fills the staff field and moves on; with the
// terminal's hard-copy setting key 2 prints the window on one page.
// The slip number field imports through the slip import: a slip of
// another kind empties the field; an imported slip is shown, and what was
// typed on the page shown before is kept in its record. The leaving key
// asks 20064; Yes drops the changes, tells the add-in with the form's
// own kind and goes back to the customer form's base tab.
void tst_CustOthers::slipNumberAndLeaving()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    prepare(db->connection());
    db->connection().Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000031', '高橋 三郎')"));
    Platform::ScriptedMessageService messages;
    Counter c(*db);
    AddInLog addIn;
    c.entry.Module().puob_SysParm->setAddIn(true);
    c.entry.Module().puob_AgateC1 = &addIn;
    QList<QPair<QString, qint32>> asked;
    qint32 answer = -2;
    const auto previous = CustEntryF8::setRetailImport([&](CustEntryH1& m, const QString& slip, qint32 kind, qint32) {
        asked.append({slip, kind});
        if (answer == 0) {
            auto& cust = *m.puob_CustStore;
            cust.URIAGE_OTHER()->Add(cust.STORE_CD(), cust.UNIQUE_KEY(), 3, 2, QStringLiteral("2026/12/01"), slip);
            cust.setUriageCurrentPage(cust.URIAGE_OTHER()->Count());
        }
        return answer;
    });

    QWidget* f8 = c.openOthers();
    QVERIFY(f8);
    FormDriver g(f8);
    g.settle();
    QStringList offered;
    const auto pick = Outside::SetPickList([&](const QString&, const QStringList& rows) {
        offered = rows;
        return 1;
    });
    g.focus(QStringLiteral("ocx_Charge"));
    g.fkey(4);
    g.settle();
    Outside::SetPickList(pick);
    QCOMPARE(offered.size(), 2);
    QCOMPARE(g.text(QStringLiteral("CD_Text")), QStringLiteral("0000031"));
    QCOMPARE(g.text(QStringLiteral("NM_Text")), QStringLiteral("高橋 三郎"));
    QVERIFY(g.hasFocus(QStringLiteral("ocx_UriageDate")));
    QList<Platform::Reports::Page> printed;
    const auto print = Platform::Reports::SetPrintHook([&](const QList<Platform::Reports::Page>& pages, const auto&) {
        printed = pages;
        return true;
    });
    QVERIFY(f8->findChild<Platform::FuncKeyBar*>()->ButtonEnabled(2));
    g.fkey(2);
    Platform::Reports::SetPrintHook(print);
    QCOMPARE(printed.size(), 1);

    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2026/11/21"));
    g.focus(QStringLiteral("txt_DenpyoNO"));
    // Twelve digits just move on.
    g.type(QStringLiteral("012000000002"));
    enter(g);
    QVERIFY(asked.isEmpty());
    QVERIFY(g.hasFocus(QStringLiteral("ocx_Charge")));
    // A slip of another kind: the field is emptied and keeps the focus.
    g.focus(QStringLiteral("txt_DenpyoNO"));
    g.type(QStringLiteral("0120000000028"));
    enter(g);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.last(), qMakePair(QStringLiteral("0120000000028"), 3));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QString());
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    // An imported slip is the page shown; the page before kept the date
    // typed on it and its own slip number.
    answer = 0;
    g.type(QStringLiteral("0120000000035"));
    enter(g);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000035"));
    const auto first = c.entry.Module().puob_CustStore->URIAGE_OTHER()->Item(1);
    QCOMPARE(first->SALE_DT(), QStringLiteral("2026/11/21"));
    QCOMPARE(first->CHARGE_CD(), QStringLiteral("0000031"));
    QCOMPARE(first->DENPYO_NO(), QStringLiteral("0120000000011"));

    // Key 12: No stays, Yes reloads the stored sales and closes with 11.
    messages.QueueAnswer(7);
    g.fkey(12);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20064"));
    QVERIFY(f8->isVisible());
    messages.QueueAnswer(6);
    g.fkey(12);
    FormDriver(c.entry.Form(), false).settle();
    QVERIFY(c.entry.Form()->isVisible());
    QCOMPARE(c.entry.Form()->currentTab(), 0);
    QCOMPARE(addIn.heard.last(), QStringLiteral("close 2"));
    QCOMPARE(c.entry.Module().puob_CustStore->URIAGE_OTHER()->Count(), 1);
    QCOMPARE(c.entry.Module().puob_CustStore->URIAGE_OTHER()->Item(1)->SALE_DT(), QStringLiteral("2026/11/20"));
    CustEntryF8::setRetailImport(previous);
}

// A customer without other-goods sales: page 0 shown as "1/1" with keys 3,
// 7 and 8 off; a date typed and the comments tab clicked make history 1
// with that date and the customer's store, and the customer form shows the
// comments; opened again, key 6 adds history 2.
void tst_CustOthers::firstSaleOfACustomer()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    prepare(db->connection(), false);
    Platform::ScriptedMessageService messages;
    Counter c(*db);
    QWidget* f8 = c.openOthers();
    QVERIFY(f8);
    FormDriver g(f8);
    g.settle();
    auto* bar = f8->findChild<Platform::FuncKeyBar*>();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    for (int k : {3, 7, 8})
        QVERIFY(!bar->ButtonEnabled(k));
    g.focus(QStringLiteral("ocx_UriageDate"));
    g.type(QStringLiteral("2026/12/05"));
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
    FormDriver(c.entry.Form(), false).settle();
    QVERIFY(c.entry.Form()->isVisible());
    QCOMPARE(c.entry.Form()->currentTab(), 6);
    const auto sales = c.entry.Module().puob_CustStore->URIAGE_OTHER();
    QCOMPARE(sales->Count(), 1);
    QCOMPARE(sales->Item(1)->HISTORY_NO(), 1);
    QCOMPARE(sales->Item(1)->SALE_DT(), QStringLiteral("2026/12/05"));
    QCOMPARE(sales->Item(1)->TORI_TENPO_CD(), QStringLiteral("012"));

    f8 = c.openOthers();
    QVERIFY(f8);
    FormDriver again(f8);
    again.settle();
    QCOMPARE(again.text(QStringLiteral("ocx_UriageDate")), QStringLiteral("2026/12/05"));
    again.fkey(6);
    again.settle();
    QCOMPARE(again.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QCOMPARE(c.entry.Module().puob_CustStore->URIAGE_OTHER()->Item(2)->HISTORY_NO(), 2);
}

// What each processing kind that reaches the form (the customer form
// offers no history tab in delete mode) shows once it is open on the
// stored sale, and how key 12 leaves: in reference mode at once with 11.
void tst_CustOthers::keysByProcessingKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("keys");  // keys 1, 3, 4, 6, 9, 12: caption, "+" enabled
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("questions");
    QTest::newRow("revisit") << int(kbn_Sairai) << "01 更新+|03 削除+|04 履歴参照+|06 追加+||12 中断+" << true << 1;
    QTest::newRow("reference") << int(kbn_Sansyo) << "01 更新|03 削除|04 参照|06 追加|09 売上+|12 終了+" << false
                               << 0;
}

void tst_CustOthers::keysByProcessingKind()
{
    QFETCH(int, kind);
    QFETCH(QString, keys);
    QFETCH(bool, editable);
    QFETCH(int, questions);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    prepare(db->connection());
    Platform::ScriptedMessageService messages;
    Counter c(*db, kind);
    QWidget* f8 = c.openOthers();
    QVERIFY(f8);
    FormDriver g(f8);
    g.settle();
    auto* bar = f8->findChild<Platform::FuncKeyBar*>();
    QStringList shown;
    for (int k : {1, 3, 4, 6, 9, 12})
        shown << bar->ButtonCaption(k) + (bar->ButtonEnabled(k) ? QStringLiteral("+") : QString());
    QCOMPARE(shown.join(QLatin1Char('|')), keys);
    QVERIFY(!bar->ButtonEnabled(2));  // no hard-copy key without the terminal's setting
    QCOMPARE(g.child(QStringLiteral("fra_Control"))->isEnabled(), editable);
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));

    messages.QueueAnswer(6);
    g.fkey(12);
    FormDriver(c.entry.Form(), false).settle();
    QCOMPARE(messages.Count(), questions);
    QVERIFY(c.entry.Form()->isVisible());
    QCOMPARE(c.entry.Form()->currentTab(), 0);
}

enum OtherFault { LineAdded, LineDelete, PageDelete, PageAdded, PageMove, Update, Tab, Leave, HistoryList, Viewer };

void tst_CustOthers::proceduresReportTheirOwnErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("title");
    for (const QString& e : ShopTest::engines()) {
        // The add-in failing on the notice of the step.
        QTest::newRow(qPrintable(e + ":a goods line committed")) << e << int(LineAdded)
                                                                  << "CustEntryF8:ocx_Uriage_AddRow Event";
        QTest::newRow(qPrintable(e + ":key 03 on a goods line")) << e << int(LineDelete)
                                                                  << "CustEntryF8:prs_DeleteLine Function";
        QTest::newRow(qPrintable(e + ":key 03 on the page")) << e << int(PageDelete)
                                                              << "CustEntryF8:prs_DeleteHistory Function";
        QTest::newRow(qPrintable(e + ":key 06")) << e << int(PageAdded) << "CustEntryF8:prs_AddHistory Function";
        // The box of the date check, or of the leaving question, that
        // cannot be shown.
        QTest::newRow(qPrintable(e + ":key 07")) << e << int(PageMove) << "CustEntryF8:prs_MoveHistory Function";
        QTest::newRow(qPrintable(e + ":key 01")) << e << int(Update) << "CustEntryF8:prs_Update Function";
        QTest::newRow(qPrintable(e + ":a tab")) << e << int(Tab) << "CustEntryF8:tab_Control_Click Event";
        QTest::newRow(qPrintable(e + ":key 12")) << e << int(Leave) << "CustEntryF8:prf_Exit Function";
        // The history list that cannot be shown; the viewer that fails.
        QTest::newRow(qPrintable(e + ":key 04 in the slip number")) << e << int(HistoryList)
                                                                      << "CustEntryF8:ocx_Toolbar_KeyClick Event";
        QTest::newRow(qPrintable(e + ":key 09 in reference mode")) << e << int(Viewer)
                                                                     << "CustEntryF8:prs_KenganSansyo Function";
    }
}

// Each failing step shows one box titled by the procedure that failed, and
// the form goes on on its page: a line or a page the add-in could not hear
// of being deleted stays, a line or a page it could not hear of being added
// stays made, a key stopped by its error leaves the page and the stored
// sales as they were and the form open; key 01 stays off after its own
// error box, and a tab leaves with the screen taken.
void tst_CustOthers::proceduresReportTheirOwnErrors()
{
    SHOP_TEST_DB(db);
    QFETCH(int, fault);
    QFETCH(QString, title);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    prepare(cn);
    if (fault == PageMove)
        cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                  "CSALE_LINE_NO, CSALE_SALE_DT, CSALE_GOODS_NM) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 3, 2, 1, '2026/12/01', 'ケース')"));
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM CSALE WHERE CSALE_KIND = 3 AND CSALE_UNIQUE_KEY = ") +
                           Ado::Sql::Integer(kKey);
    const QString before = row(cn, stored);
    BrokenBoxes messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Counter c(*db, fault == Viewer ? kbn_Sansyo : kbn_Sairai);
    FailingAddIn addIn;
    addIn.failing = fault == LineAdded    ? QStringLiteral("line+")
                    : fault == LineDelete ? QStringLiteral("line-")
                    : fault == PageDelete ? QStringLiteral("page-")
                    : fault == PageAdded  ? QStringLiteral("page+")
                                          : QString();
    c.entry.Module().puob_SysParm->setAddIn(true);
    c.entry.Module().puob_AgateC1 = &addIn;
    // The viewer and the history list that fail, for their rows only.
    const auto previousViewer = CustEntryF8::setHistoryViewer(
        fault != Viewer ? CustEntryF8::HistoryViewer() : [](CustEntryH1&, qint32) {
            throw Platform::ComError(5, QStringLiteral("履歴を表示できません。"));
        });
    const auto previousPick =
        Outside::SetPickList(fault != HistoryList ? Outside::PickListFn() : [](const QString&, const QStringList&) -> int {
            throw Platform::ComError(5, QStringLiteral("一覧を開けません。"));
        });
    struct Restore {
        CustEntryF8::HistoryViewer viewer;
        Outside::PickListFn pick;
        ~Restore()
        {
            CustEntryF8::setHistoryViewer(viewer);
            Outside::SetPickList(pick);
        }
    } restore{previousViewer, previousPick};

    QPointer<QWidget> f8 = c.openOthers();
    QVERIFY(f8);
    FormDriver g(f8);
    g.settle();
    auto* keys = f8->findChild<Platform::FuncKeyBar*>();
    auto* lines = f8->findChild<Platform::FlexGrid*>(QStringLiteral("grd_Meisai"));
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QVERIFY(keys && lines && tabs);
    const QString page = fault == PageMove ? QStringLiteral("2/2") : QStringLiteral("1/1");
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), page);
    QCOMPARE(messages.Count(), 0);
    if (fault == PageMove || fault == Update || fault == Tab) {
        // A sale date that is no date: its 11009 cannot be shown.
        messages.failing = QStringLiteral("11009");
        g.focus(QStringLiteral("ocx_UriageDate"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(QStringLiteral("2026/02/30"));
    }
    if (fault == Leave)
        messages.failing = QStringLiteral("20064");
    switch (OtherFault(fault)) {
    case LineAdded:
        g.focus(QStringLiteral("txt_Goods_NM"));
        g.commit(QStringLiteral("調光サングラス"));
        enter(g);
        g.type(QStringLiteral("1"));
        enter(g);
        g.type(QStringLiteral("3000"));
        for (int i = 0; i < 4; ++i)
            enter(g);
        QVERIFY2(g.hasFocus(QStringLiteral("txt_Maker")), qPrintable(g.focusName()));
        enter(g);
        break;
    case LineDelete:
        g.focus(QStringLiteral("grd_Meisai"));
        g.settle();
        QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 行削除"));
        g.fkey(3);
        break;
    case PageDelete:
        g.fkey(3);
        break;
    case PageAdded:
        g.fkey(6);
        break;
    case PageMove:
        g.fkey(7);
        break;
    case Update:
        g.fkey(1);
        break;
    case Tab:
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        break;
    case Leave:
        g.fkey(12);
        break;
    case HistoryList:
        QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
        QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
        g.fkey(4);
        break;
    case Viewer:
        QCOMPARE(keys->ButtonCaption(9), QStringLiteral("09 売上"));
        g.fkey(9);
        break;
    }
    g.settle();
    QStringList boxes;
    for (const auto& m : messages.Shown())
        if (m.code != QLatin1String("20065") && m.code != QLatin1String("20064"))
            boxes << m.title;
    QCOMPARE(boxes, QStringList{title});
    QVERIFY2(messages.Shown().last().text.contains(QLatin1String(" : ")), qPrintable(messages.Shown().last().text));
    QVERIFY(f8 && f8->isVisible());
    QCOMPARE(tabs->currentIndex(), 5);
    QCOMPARE(c.ends.size(), 0);
    QCOMPARE(row(cn, stored), before);
    auto& cust = *c.entry.Module().puob_CustStore;
    switch (OtherFault(fault)) {
    case LineAdded:
        QCOMPARE(lines->Rows(), 2);
        QCOMPARE(lines->TextMatrix(1, 3), QStringLiteral("調光サングラス"));
        break;
    case LineDelete:
        QCOMPARE(lines->Rows(), 1);
        QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("偏光サングラス"));
        break;
    case PageAdded:
        QCOMPARE(cust.URIAGE_OTHER()->Count(), 2);
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        break;
    default:
        QCOMPARE(cust.URIAGE_OTHER()->Count(), fault == PageMove ? 2 : 1);
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), page);
        QCOMPARE(lines->TextMatrix(0, 3), fault == PageMove ? QStringLiteral("ケース") : QStringLiteral("偏光サングラス"));
        break;
    }
    QVERIFY(addIn.heard.isEmpty());
    messages.failing.clear();
    if (fault == Update) {
        // Key 01 stays off after its error box; the clerk leaves by a tab,
        // which takes the screen into the customer.
        QVERIFY(!keys->ButtonEnabled(1));
        g.focus(QStringLiteral("txt_DenpyoNO"));
        g.focus(QStringLiteral("ocx_UriageDate"));
        g.type(QStringLiteral("2026/12/10"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        g.settle();
        QVERIFY(!f8 || !f8->isVisible());
        QCOMPARE(cust.URIAGE_OTHER()->Item(1)->SALE_DT(), QStringLiteral("2026/12/10"));
        QCOMPARE(c.ends.size(), 0);
        QCOMPARE(row(cn, stored), before);
    }
    if (f8)
        f8->close();
    c.entry.Form()->close();
}

QTEST_MAIN(tst_CustOthers)
#include "tst_custothers.moc"
