// The slip program with its own controls on the demo shop, driven by keys:
// the staff list of the reference key in the staff fields (a choice fills
// the code and the name and moves on, Esc leaves the field as it was, the
// key is on only in those fields), and a delivery of an order whose slip
// number another page of the same slip already holds, which is refused.
// The planned date as a clerk types it: with or without its slashes, a
// date that cannot be read refused with the reason, and refused again when
// it is left in its box by a click and the slip is registered or its page
// turned: never saved as today, nor put in place of a corrected order's.

#include "SlipProgramDriver.h"
#include "SlipOutsideControls.h"

#include "Ado.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "QtPickList.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace SlipEntryApp;
using namespace SlipProgramTest;
using Platform::Testing::FormDriver;

namespace {

// The counter's own pick list, answered by keys once it is open: the
// titles and rows it showed are kept.
struct KeyedPickList {
    QStringList titles;
    QList<QStringList> shown;
    QList<Qt::Key> keys;
    bool unanswered = false;  // the keys did not close the list
    Outside::PickListFn previous;

    KeyedPickList()
    {
        previous = Outside::SetPickList([this](const QString& title, const QStringList& rows) {
            titles << title;
            shown << rows;
            QTimer::singleShot(0, [this] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                // The keys go to the list, which has the focus in the dialog.
                QWidget* list = dialog->findChild<QListView*>();
                for (Qt::Key k : std::as_const(keys))
                    QTest::keyClick(list ? list : dialog, k);
                if (dialog->isVisible()) {
                    unanswered = true;
                    dialog->reject();
                }
            });
            return Platform::QtPickList(title, rows);
        });
    }
    ~KeyedPickList() { Outside::SetPickList(previous); }
};

} // namespace

class tst_SlipStaff : public QObject {
    Q_OBJECT
private slots:
    void staffListByKeys_data() { ShopTest::addEngineRows(); }
    void staffListByKeys();
    void deliveryOfANumberOnAnotherPage_data() { ShopTest::addEngineRows(); }
    void deliveryOfANumberOnAnotherPage();
    void plannedDateAsTyped_data();
    void plannedDateAsTyped();
    void plannedDateRefusedWhereTheSlipTakesIt_data();
    void plannedDateRefusedWhereTheSlipTakesIt();
    void processingKindWithoutSlipTakesNoInput_data() { ShopTest::addEngineRows(); }
    void processingKindWithoutSlipTakesNoInput();
};

void tst_SlipStaff::staffListByKeys()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    KeyedPickList picks;
    Program p(QStringLiteral("01"), QStringLiteral("0"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", ""})
        p.field(QString::fromUtf8(t));
    QCOMPARE(p.at(), QStringLiteral("txtAge"));
    QVERIFY(!p.keyOn(4));
    p.field(QStringLiteral("42"));

    // Staff: the list of the shop's staff, the second chosen.
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    QCOMPARE(p.form->keyBar()->GuideText(), QStringLiteral("担当者コードを入力してください。"));
    QVERIFY(p.keyOn(4));
    picks.keys = {Qt::Key_Down, Qt::Key_Return};
    p.d->fkey(4);
    p.d->settle();
    QVERIFY(!picks.unanswered);
    QCOMPARE(picks.titles, QStringList{"担当者選択"});
    QCOMPARE(picks.shown.value(0), (QStringList{"0000001 田中 美咲", "0000002 伊藤 健", "0000003 山田 太郎",
                                                "0000004 佐藤 花子", "0000005 鈴木 一郎"}));
    QApplication::setActiveWindow(p.form.get());
    p.d->settle();
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000002"));
    QCOMPARE(p.d->text(QStringLiteral("lblTantoNm")), QStringLiteral("伊藤 健"));
    QCOMPARE(p.at(), QStringLiteral("txtSalesman1"));
    QCOMPARE(p.form->keyBar()->GuideText(), QStringLiteral("販売員コードを入力してください。"));
    QVERIFY(p.keyOn(4));

    // Salesman 1: the list closed with Esc leaves the field as it was.
    p.d->type(QStringLiteral("0000002"));
    picks.keys = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape};
    p.d->fkey(4);
    p.d->settle();
    QVERIFY(!picks.unanswered);
    QApplication::setActiveWindow(p.form.get());
    p.d->settle();
    QCOMPARE(picks.titles.size(), 2);
    QCOMPARE(p.at(), QStringLiteral("txtSalesman1"));
    QCOMPARE(p.d->text(QStringLiteral("txtSalesman1")), QStringLiteral("0000002"));
    QVERIFY(p.keyOn(4));
    p.field({});

    // Salesman 2: the first row, then out of the staff control as Enter
    // leaves it, with the names of all three shown.
    QCOMPARE(p.at(), QStringLiteral("txtSalesman2"));
    picks.keys = {Qt::Key_Return};
    p.d->fkey(4);
    p.d->settle();
    QVERIFY(!picks.unanswered);
    QApplication::setActiveWindow(p.form.get());
    p.d->settle();
    QCOMPARE(p.d->text(QStringLiteral("txtSalesman2")), QStringLiteral("0000001"));
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    const auto names = p.d->child(QStringLiteral("ocxTanto"))->findChildren<QLabel*>();
    QStringList shown;
    for (const QLabel* l : names)
        if (!l->text().isEmpty())
            shown << l->text();
    QCOMPARE(shown, (QStringList{"担当", "伊藤 健", "販売員1", "伊藤 健", "販売員2", "田中 美咲"}));
    QCOMPARE(msgs.Count(), 0);

    // Back in the staff field from the goods lines, the key is on again.
    p.d->focus(QStringLiteral("txtTanto"));
    p.d->settle();
    QVERIFY(p.keyOn(4));
}

void tst_SlipStaff::deliveryOfANumberOnAnotherPage()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    // An open order of the shop.
    const QString order = QStringLiteral("0129999000001");
    const QString inq = Ado::Sql::Text(order);
    shop.cn().Execute(QStringLiteral("INSERT INTO RJZANH (JH_SHOP_CD, JH_SHOPSUB_CD, JH_UNIQ_KEY, JH_INQ_NO, "
                                     "JH_SLIP_DATE, JH_WATASHI_FLG, JH_PLAN_DATE, JH_HANBAI_KBN, JH_TOTAL_MNY, "
                                     "JH_TAX_MNY, JH_INTOTAL_MNY, JH_INCASH_MNY, JH_TANTOU_CD) VALUES ('012', '00', "
                                     "12000010, ") +
                      inq + QStringLiteral(", '2026/12/01', '0', '2026/12/20', '1', 50000, 5000, 20000, 20000, "
                                           "'0000001')"));
    shop.cn().Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, "
                                     "TM_INQ_NO, TM_GYOUMU_CD, TM_MEISAI_CD, TM_SELL_MNY, TM_TAX_KBN, TM_GOODS_NAME, "
                                     "TM_QTY) VALUES ('012', '00', 12000010, 1, ") +
                      inq + QStringLiteral(", '02', '01', 50000, '0', 'フレーム', 1)"));
    shop.cn().Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANA_NAME, "
                                     "IQ_KANJI_NAME, IQ_HOME_TELNO, IQ_SEX, IQ_AGE) VALUES (") +
                      inq + QStringLiteral(", '012', '00', 'ﾔﾏﾀﾞ', '山田', '03-1111-2222', '2', 0)"));
    Platform::ScriptedMessageService msgs;
    Program p(QStringLiteral("03"), QStringLiteral("0"));
    QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
    p.field(order);
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    const auto totals = [&p] {
        QStringList m;
        for (int i = 0; i < 6; ++i)
            m << p.d->text(QStringLiteral("ocx_Money_%1").arg(i));
        return m;
    };
    const QStringList firstPage = totals();
    // On to the next page, which the order's number is typed on again.
    QVERIFY(p.keyOn(11));
    p.d->fkey(11);
    QCOMPARE(p.form->pageCount(), 1);
    QCOMPARE(p.form->pageNo(), 2L);
    p.d->focus(QStringLiteral("txtInqNo"));
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    p.field(order);
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().text, QStringLiteral("同一の伝票番号は入力しないでください。"));
    QCOMPARE(msgs.Last().title, QString());
    // The page is cleared, the number dropped, the first page kept (with
    // its lock) and its totals shown for the new page.
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
    QCOMPARE(p.form->pageCount(), 1);
    QCOMPARE(p.form->pageNo(), 2L);
    QCOMPARE(totals(), firstPage);
    Outside::RecordLock lock(shop.db->connectionString());
    QVERIFY(!lock.Holder(QStringLiteral("DENPYO"), order).isEmpty());
}

void tst_SlipStaff::plannedDateAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("planDate");  // empty: refused
    QTest::addColumn<QString>("days");
    QTest::newRow("eight digits") << "20261222" << "2026/12/22" << "7日";
    QTest::newRow("slashes") << "2026/12/22" << "2026/12/22" << "7日";
    QTest::newRow("short month and day") << "2027/1/5" << "2027/01/05" << "21日";
    QTest::newRow("no such day") << "20260230" << "" << "";
    QTest::newRow("letters") << "12/22" << "" << "";
}

void tst_SlipStaff::plannedDateAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, planDate);
    QFETCH(QString, days);
    Platform::ScriptedMessageService msgs;
    SlipOutsideCtl::YuksporiteU1 date;
    date.setDateKind(1);
    date.setWorkDate(QStringLiteral("2026/12/15"));
    date.setInputEnabled(true);
    QSignalSpy moved(&date, &SlipOutsideCtl::YuksporiteU1::NextControl);
    FormDriver d(&date);
    d.focus(QStringLiteral("txtPlanDate"));
    d.type(typed);
    d.enter();
    if (planDate.isEmpty()) {
        QCOMPARE(msgs.Codes(), QStringList{"11009"});
        QCOMPARE(moved.count(), 0);
        auto* box = d.child<QLineEdit>(QStringLiteral("txtPlanDate"));
        QCOMPARE(box->text(), typed);
        QCOMPARE(box->selectedText(), typed);
        return;
    }
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(date.PlanDate(), planDate);
    QCOMPARE(d.text(QStringLiteral("txtPlanDate")), planDate);
    QCOMPARE(date.DaysText(), days);
}

namespace {

const QString kFrame = QStringLiteral("1000000000011");  // 30,000

// Types a new order up to its planned date: the slip number issued, the
// customer, the staff. Answers the slip number.
QString orderUpToThePlannedDate(Program& p)
{
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field({});
    const QString no = p.d->text(QStringLiteral("txtInqNo"));
    for (const char* t : {"山田", "ヤマダ", "0312345678", "", "", "30", "0000001", "", ""})
        p.field(QString::fromUtf8(t));
    return no;
}

// From the goods kind on: the frame, confirmed, paid in cash, to the
// checkout's deposit and Enter there.
void goodsAndCash(Program& p)
{
    p.field(kFrame);
    p.d->fkey(5);
    p.money(QStringLiteral("現金"));
    p.field({});
    for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    p.field({});
}

// The plan date of the order's header and open order rows.
QStringList planDates(Shop& shop, const QString& no)
{
    const QString inq = Ado::Sql::Text(no);
    return shop.rows(QStringLiteral("SELECT TH_PLAN_DATE FROM RTRANH WHERE TH_INQ_NO = ") + inq) +
           shop.rows(QStringLiteral("SELECT JH_PLAN_DATE FROM RJZANH WHERE JH_INQ_NO = ") + inq);
}

} // namespace

void tst_SlipStaff::plannedDateRefusedWhereTheSlipTakesIt_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("way");
    for (const QString& e : ShopTest::engines())
        for (const char* way : {"Enter refused, clicked on, key 01", "clicked away, key 01", "clicked away, key 11",
                                "correction, clicked away, key 01"})
            QTest::newRow(qPrintable(e + ":" + way)) << e << QString::fromLatin1(way);
}

// 20261345 left in the planned date of an order by a click away: key 01
// (and the next page's key 11) says the date's message and puts the clerk
// back in the box with its text selected; nothing is saved. The date typed
// right then is the one saved; a corrected order keeps its own date until
// then.
void tst_SlipStaff::plannedDateRefusedWhereTheSlipTakesIt()
{
    QFETCH(QString, engine);
    QFETCH(QString, way);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    const bool correction = way.startsWith(QLatin1String("correction"));
    QString no;
    if (correction) {
        // An order of 2026/12/20, saved as the clerk saves one.
        Program first(QStringLiteral("02"), QStringLiteral("0"));
        no = orderUpToThePlannedDate(first);
        QCOMPARE(first.at(), QStringLiteral("txtPlanDate"));
        first.field(QStringLiteral("20261220"));
        goodsAndCash(first);
        first.d->fkey(1);
        QCOMPARE(msgs.Codes(), QStringList{});
        QCOMPARE(planDates(shop, no), (QStringList{"2026/12/20", "2026/12/20"}));
    }
    const QString saleKind = QStringLiteral("Cmb_Hanbai_Kbn");
    Program p(QStringLiteral("02"), correction ? QStringLiteral("1") : QStringLiteral("0"));
    if (correction) {
        p.d->focus(QStringLiteral("txtInqNo"));
        p.field(no);
        QCOMPARE(p.d->text(QStringLiteral("txtPlanDate")), QStringLiteral("2026/12/20"));
        p.d->click(QStringLiteral("txtPlanDate"));
        p.d->key(Qt::Key_A, Qt::ControlModifier);
        p.d->type(QStringLiteral("20261345"));
        p.d->click(saleKind);
        p.d->click(QStringLiteral("txt_Money"));
        p.field({});
    } else {
        no = orderUpToThePlannedDate(p);
        QCOMPARE(p.at(), QStringLiteral("txtPlanDate"));
        p.d->type(QStringLiteral("20261345"));
        if (way.startsWith(QLatin1String("Enter"))) {
            p.d->enter();
            QCOMPARE(msgs.Codes(), QStringList{"11009"});
            QVERIFY(p.d->hasFocus(QStringLiteral("txtPlanDate")));
        }
        p.d->click(saleKind);
        p.d->click(QStringLiteral("cmbSyubetu"));
        QCOMPARE(p.d->text(QStringLiteral("txtPlanDate")), QStringLiteral("20261345"));
        goodsAndCash(p);
    }
    msgs.Clear();
    const int key = way.endsWith(QLatin1String("key 11")) ? 11 : 1;
    QVERIFY(p.keyOn(key));
    p.d->fkey(key);
    p.d->settle();
    QCOMPARE(msgs.Codes(), QStringList{"11009"});
    QCOMPARE(msgs.Last().text, QStringLiteral("日付を正しく入力してください。"));
    QVERIFY2(p.d->hasFocus(QStringLiteral("txtPlanDate")), qPrintable(p.at()));
    auto* box = p.d->child<QLineEdit>(QStringLiteral("txtPlanDate"));
    QCOMPARE(box->selectedText(), QStringLiteral("20261345"));
    QCOMPARE(p.form->pageNo(), 1L);
    QCOMPARE(planDates(shop, no), correction ? (QStringList{"2026/12/20", "2026/12/20"}) : QStringList{});
    // The date typed right is taken.
    msgs.Clear();
    p.d->type(QStringLiteral("20261222"));
    p.d->click(QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{});
    QCOMPARE(planDates(shop, no), (QStringList{"2026/12/22", "2026/12/22"}));
}

// The program started with a processing kind it has no slip for (013):
// with its own controls too the customer header and the staff take nothing,
// by keys or clicks, key 01 stays off, and nothing is issued or saved.
void tst_SlipStaff::processingKindWithoutSlipTakesNoInput()
{
    QFETCH(QString, engine);
    Shop shop(engine);
    if (!shop.db)
        QSKIP("SHOP_TEST_PG is not set");
    Platform::ScriptedMessageService msgs;
    const StartKinds k = ParseCommandLine(QStringLiteral("013"));
    Program p(k.gyoumu, k.syori);
    QCOMPARE(p.form->windowTitle(), QStringLiteral("お買上・伝票入力"));
    for (const char* n : {"ocxCustom", "txtInqNo", "txtKanaNm", "txtTanto", "txtSalesman1"})
        QVERIFY2(!p.d->child(QLatin1String(n))->isEnabled(), n);
    p.d->click(QStringLiteral("txtInqNo"));
    p.d->type(QStringLiteral("0120000000001"));
    p.d->enter();
    p.d->click(QStringLiteral("txtTanto"));
    p.d->type(QStringLiteral("0000001"));
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QString());
    QVERIFY(!p.keyOn(1));
    QVERIFY(!p.keyOn(4));
    p.d->fkey(1);
    for (const char* t : {"RTRANH", "RTRANM", "RINQ"})
        QCOMPARE(shop.rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), QStringList{"0"});
    QCOMPARE(msgs.Codes(), QStringList{});
}

QTEST_MAIN(tst_SlipStaff)
#include "tst_slipstaff.moc"
