// The payment lines driven with keys as a clerk drives them, on a shop
// database of each engine: the money kinds of each business, a cash and a
// partner payment, the checks and their messages, changing and deleting
// rows with their renumbering, protected rows, the small-goods cash, and
// the bad-debt write-off and its reversal with the tax they carry.
#include "SlipPayCtl.h"

#include "ComError.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "InputFieldU2.h"
#include "MasterCtlU5.h"
#include "MasterLib.h"
#include "Twips.h"
#include "FuncKeyBar.h"
#include "PropertyBag.h"
#include "SaleTran.h"
#include "AwayAndBack.h"
#include "FocusTakingMessages.h"
#include "ModalBoxMessages.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

using namespace SaleTranLib;
using Common::Currency;
using Platform::Testing::FormDriver;

namespace {

// Worked out once, before main() runs, and shared by the whole run: init() picks the database by
// it and screenshot() puts it in the picture's name, so runs on different engines do not overwrite
// each other's file.
const QString kEngine = ShopTest::engineOfRun();

// Whole yen as a Currency, so that amounts are compared as Currency with Currency and not as text
// or floating point.
Currency yen(qint64 v) { return Currency::FromInteger(v); }

// A small slip form around one payment control: the key bar, the control under test, and the three
// collections that a checkout would share with it. Tests reach the data from both sides, by typing
// into the control and by changing m directly. The form owns bar and ctl as child widgets, so the
// two raw pointers are good for as long as the Host lives.
struct Host {
    QWidget form;
    Platform::FuncKeyBar* bar = nullptr;
    SlipPayCtl::SlipPayU1* ctl = nullptr;
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
    std::shared_ptr<SaleTranC5> n = std::make_shared<SaleTranC5>();
    QStringList events;

    // Sets the control up in the order a slip would: collections first, then the key bar and key
    // numbers, then the business and the open balance, and Requery() last to draw the lines.
    // Further lines or a different business can be given afterwards; the tests that add lines
    // directly then call Requery() again to see them.
    explicit Host(long gyoumu, Currency zan = {}, bool komono = false)
    {
        form.resize(620, 260);
        // The small-goods switch is a property of the form, not of the control, and it is set
        // before the control is built so that it is there whenever the control looks for it.
        form.setProperty("KomonoMode", komono);
        auto* col = new QVBoxLayout(&form);
        bar = new Platform::FuncKeyBar(&form);
        bar->setObjectName(QStringLiteral("Func"));
        col->addWidget(bar);
        ctl = new SlipPayCtl::SlipPayU1(&form);
        ctl->setObjectName(QStringLiteral("ocxInMny"));
        // Without a minimum the layout could squeeze the control below the size it gave itself,
        // and fields the tests click on might no longer be fully laid out.
        ctl->setMinimumSize(ctl->size());
        col->addWidget(ctl);
        bar->setButtonCaption(3, QStringLiteral("03 行削除"));
        bar->setButtonCaption(4, QStringLiteral("04 参照"));
        // The header collection gets its one record before the control is given it.
        h->Add();
        ctl->setTranH(h);
        ctl->setTranM(m);
        ctl->setNyukin_History(n);
        ctl->setButtonEnabled(bar);
        ctl->setLineDelFncNo(3);
        ctl->setSansyoFncNo(4);
        ctl->setGyoumu(gyoumu);
        ctl->setNyukinZan(zan);
        ctl->Requery();
        // Connected after the first Requery(), so whatever the set-up itself emits is not recorded
        // and a test can compare the whole events list with exactly what its keys caused.
        QObject::connect(ctl, &SlipControlsApi::SlipPayU1::DenpyoCalk, ctl, [this] { events << QStringLiteral("DenpyoCalk"); });
        QObject::connect(ctl, &SlipControlsApi::SlipPayU1::NextControl, ctl, [this] { events << QStringLiteral("NextControl"); });
    }
    Platform::FlexGrid* grid() const { return ctl->findChild<Platform::FlexGrid*>(QStringLiteral("grdDetail")); }
    QComboBox* combo() const { return ctl->findChild<QComboBox*>(QStringLiteral("cmb_Kinsyu")); }
    QString total() const { return ctl->findChild<QLabel*>(QStringLiteral("lblGoukei"))->text(); }
    // Puts a line into the slip behind the control's back, as another part of the checkout would.
    // The grid does not show it until Requery(). The default class "3" is the one payment lines
    // carry; tests pass "1" or "2" for lines that must stay out of the payment grid. The displayed
    // and the stored amount start out equal.
    void line(const QString& meisai, qint64 amount, const QString& syori = QStringLiteral("3"), qint16 lineNo = 0)
    {
        auto l = m->Add();
        l->MEISAI_CD = meisai;
        l->HYOJI_MNY = l->SELL_MNY = yen(amount);
        l->SYORI_KBN = syori;
        l->LINE_NO = lineNo;
    }
    // The LINE_NO of the payment lines in slip order. Code 62 has class "3" too but is the tax
    // line that goes with a write-off and has no row of its own in the grid, so it is left out;
    // the renumbering tests expect 1, 2, 3 without gaps from what remains.
    QList<int> payLineNos() const
    {
        QList<int> out;
        for (const auto& l : *m)
            if (l->SYORI_KBN == QLatin1String("3") && l->MEISAI_CD != QLatin1String("62"))
                out << l->LINE_NO;
        return out;
    }
    // The first line with that code in slip order, or an empty pointer when there is none. Tests
    // use the result straight away, so they ask for a code they expect to be there; where a line
    // must be absent they use count() instead.
    std::shared_ptr<SaleTranC4> find(const QString& meisai) const
    {
        for (const auto& l : *m)
            if (l->MEISAI_CD == meisai)
                return l;
        return {};
    }
    // Adds up the comparisons, each worth 0 or 1. Used where the number of lines matters, as when
    // a cash row must be gone or must not come back twice.
    int count(const QString& meisai) const
    {
        int c = 0;
        for (const auto& l : *m)
            c += l->MEISAI_CD == meisai;
        return c;
    }
};

// The money kind with that name, chosen with the arrow keys from the top.
void choose(FormDriver& d, Host& host, const QString& name)
{
    d.focus(QStringLiteral("cmb_Kinsyu"));
    // The arrow only moves downwards, so the kind has to stand at or below the current entry.
    // Twelve presses is more than the kinds init() sets up; the bound turns a kind that is not
    // offered into a failed comparison below and not an endless loop.
    for (int i = 0; i < 12 && host.combo()->currentText() != name; ++i)
        d.key(Qt::Key_Down);
    // A failed check here returns from choose() alone. The calling test runs on, already marked as
    // failed, so the first message in the log is the one to read.
    QCOMPARE(host.combo()->currentText(), name);
}

// One payment as a clerk types it: kind, Enter, amount, Enter.
void pay(FormDriver& d, Host& host, const QString& kind, const QString& amount)
{
    choose(d, host, kind);
    d.enter();
    // Suits the kinds whose Enter leads straight to the amount, such as cash and the discount. A
    // card goes to the partner field first and a write-off stores its row at once, so tests drive
    // those by hand.
    QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
    d.type(amount);
    d.enter();
}

// The focus taken from the field that holds it and given back, as a clerk
// meets it (AwayAndBack.h), or the field's own pop-up opened and shut (the
// money kind's list, the amount's menu).
void AwayAndBack(FormDriver& d, const QString& way)
{
    // Ways that start with "its " are the field's own pop-ups and are handled here; the rest
    // ("box", "box, back at once", "another program") go on to the shared helper of the same name.
    if (!way.startsWith(u"its "))
        return ShopTest::AwayAndBack(d, way);
    // The field is remembered so that the last check can prove that the focus came back to the
    // very same widget and not merely to some field of the control.
    QWidget* field = QApplication::focusWidget();
    QVERIFY(field);
    if (way == u"its list") {
        auto* combo = qobject_cast<QComboBox*>(field);
        QVERIFY(combo);
        // Alt+Down opens the list of a combo box. The list's view then holds the focus, so the
        // combo really loses it and gets it back on Escape, which is the case being tried.
        d.key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(combo->view()->isVisible());
        QVERIFY(combo->view()->hasFocus());
        d.key(Qt::Key_Escape);
        QVERIFY(!combo->view()->isVisible());
    } else if (way == u"its menu") {
        // The event is sent by hand with the position in both field and screen coordinates, since
        // no window system is there to make one from a right click. Hiding the menu closes it
        // without choosing an item.
        QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &asked);
        QWidget* menu = QApplication::activePopupWidget();
        QVERIFY(menu);
        menu->hide();
    } else {
        QFAIL("no such way");
    }
    d.settle();
    // The offscreen screen activates a pop-up as a window of its own and
    // leaves it the active one once it has gone; on the counter's screen
    // the window under it stays active.
    if (QApplication::activeWindow() != d.form())
        QApplication::setActiveWindow(d.form());
    d.settle();
    QCOMPARE(QApplication::focusWidget(), field);
}

} // namespace

// Qt Test calls the private slots: init() and cleanup() around each test and each of its data
// rows, and a slot ending in _data to fill the table that its namesake reads with QFETCH. Every
// row therefore starts on a freshly seeded database, and a test may drop or rename tables without
// harm to the next one.
class tst_SlipPay : public QObject {
    Q_OBJECT

    std::unique_ptr<ShopTest::TestDb> m_db;
    // Points the program's settings at the test database; the control opens its own connection
    // from them, so they have to be in place before a Host is made.
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    // Collects the message boxes asked for as codes and does not show them. Tests that need a box
    // which really takes the focus create another service for a while, and that one then receives
    // the boxes in place of this one.
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;

    // Inserts one money kind. Of the pattern columns, p1 to p4 and p6 are given and the fifth is
    // fixed at '00'. In the rows from init() a kind with '00' in a column is left out where that
    // column counts: the third is filled for 71, 72 and 74, and these are the three kinds the
    // receivable business offers. seq matches the order in the list, and toriin is 1 for the kinds
    // paid through a partner.
    void kind(const char* cd, const QString& name, const char* p1, const char* p2, const char* p3, const char* p4,
              const char* p6, int seq, int toriin)
    {
        using Ado::Sql::Text;
        m_db->connection().Execute(
            QStringLiteral("INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_PTN_NO2, MS_PTN_NO3, "
                           "MS_PTN_NO4, MS_PTN_NO5, MS_PTN_NO6, MS_SEQ_NO, MS_TORIIN_KBN) VALUES (") +
            Text(QLatin1String(cd)) + QStringLiteral(", ") + Text(name) + QStringLiteral(", ") +
            Text(QLatin1String(p1)) + QStringLiteral(", ") + Text(QLatin1String(p2)) + QStringLiteral(", ") +
            Text(QLatin1String(p3)) + QStringLiteral(", ") + Text(QLatin1String(p4)) + QStringLiteral(", '00', ") +
            Text(QLatin1String(p6)) + QStringLiteral(", ") + Ado::Sql::Integer(seq) + QStringLiteral(", ") +
            Ado::Sql::Integer(toriin) + QStringLiteral(")"));
    }
    // Adds one entry to a numbered code list. The control checks typed codes against two of them:
    // list 69 holds the partners and list 70 the instalment counts, as the accepted 12 and 3 and
    // the refused 99 and 7 show in partnerPaymentByKeys().
    void code(int list, int no, const QString& name)
    {
        m_db->connection().Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (") +
                                   Ado::Sql::Integer(list) + QStringLiteral(", ") + Ado::Sql::Integer(no) +
                                   QStringLiteral(", ") + Ado::Sql::Text(name) + QStringLiteral(")"));
    }

private slots:
    // Builds everything a control needs before it is created: database, settings, message service,
    // then the rows it reads. The slip values and money kinds must be in by then, because the
    // control reads them as it is created and set up.
    void init()
    {
        m_db = ShopTest::TestDb::forEngine(kEngine);
        // An engine without a database on this machine gives an empty pointer; the test is then
        // skipped and not failed.
        if (!m_db)
            QSKIP("SHOP_TEST_PG is not set");
        m_settings = std::make_unique<ShopTest::TestSettings>(m_db->connectionString(), m_db->connectionString());
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
        // The shop's tax rate, 5 percent. The write-off tests rest on it: 10,500 with tax holds
        // 10,000 net and 500 tax.
        m_db->connection().Execute(QStringLiteral("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE) VALUES ('000', 0.05)"));
        // Six kinds chosen to differ: cash and card are offered widely, the write-off to
        // receivables, the discount to sales and orders. 85 and 01 have '00' throughout, so no
        // business offers them, but their names can still be looked up for a row already in the
        // slip.
        kind("71", QStringLiteral("現金"), "10", "10", "01", "01", "01", 1, 0);
        kind("72", QStringLiteral("クレジット"), "10", "00", "01", "00", "01", 2, 1);
        kind("74", QStringLiteral("貸し倒れ"), "00", "00", "01", "00", "00", 4, 0);
        kind("85", QStringLiteral("ローン"), "00", "00", "00", "00", "00", 5, 1);
        kind("91", QStringLiteral("値引"), "10", "00", "00", "00", "00", 9, 0);
        kind("01", QStringLiteral("レンズ"), "00", "00", "00", "00", "00", 0, 0);
        // One valid partner (12) and one valid instalment count (3); any other number typed in the
        // tests is there to be refused.
        code(69, 12, QStringLiteral("信販Ａ"));
        code(70, 3, QStringLiteral("３回"));
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so the settings that point at the database
        // are gone before the database itself.
        m_msgs.reset();
        m_settings.reset();
        m_db.reset();
    }

    // ---- grid display and money kinds -------------------------------------

    void requeryShowsThePaymentLinesOnly()
    {
        // Four lines go in and two rows come out: the goods line has class "1", and code 62 is
        // left out although its class is "3". That makes the grid shorter than the slip, so a row
        // number is not a position in the slip.
        Host host(1);
        host.line(QStringLiteral("01"), 30000, QStringLiteral("1"), 1);
        host.line(QStringLiteral("71"), 1000, QStringLiteral("3"), 1);
        host.line(QStringLiteral("91"), 200, QStringLiteral("3"), 2);
        host.line(QStringLiteral("62"), 50);
        // Items count from 1, and the goods line is first, so Item(2) is the cash line.
        auto l = host.m->Item(2);
        l->NYUKIN_MOTO = 12;
        l->NYUKIN_KAISU = 3;
        l->NYUKIN_KAISI = 4;
        host.ctl->Requery();
        auto* g = host.grid();
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("現金"));
        // The partner and the count are shown padded to four digits and the first month to two. A
        // line without them, such as the discount, shows an empty cell and not zeros.
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("0012"));
        QCOMPARE(g->TextMatrix(0, 2), QStringLiteral("0003"));
        QCOMPARE(g->TextMatrix(0, 3), QStringLiteral("04"));
        QCOMPARE(g->TextMatrix(0, 5), QStringLiteral("1,000"));
        QCOMPARE(g->TextMatrix(1, 1), QString());
        // Column 7 keeps the line's position in the slip, counted from 1: cash is second and the
        // discount third. The total below is 1,000 and not 1,200 because a discount does not count
        // as money received.
        QCOMPARE(g->TextMatrix(0, 7), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(1, 7), QStringLiteral("3"));
        QCOMPARE(host.total(), QStringLiteral("1,000"));
        QVERIFY(g->isEnabled());
        // With both rows protected there is nothing left in the grid that could be changed, so the
        // whole grid is switched off.
        host.ctl->setProtctLine(2);
        host.ctl->Requery();
        QVERIFY(!host.grid()->isEnabled());
    }

    void requeryOfNoLineAndOfManyLines()
    {
        // On a slip without payments the total is empty, not "0", and the grid is disabled so that
        // the focus cannot land in it.
        Host host(1);
        QCOMPARE(host.grid()->Rows(), 0);
        QCOMPARE(host.total(), QString());
        QVERIFY(!host.grid()->isEnabled());
        // Four rows still fit the narrow grid of 8500 twips. The fifth makes it 265 twips wider,
        // 8765 in all, so the test stands on both sides of that step.
        for (int i = 1; i <= 4; ++i)
            host.line(QStringLiteral("71"), 100, QStringLiteral("3"), qint16(i));
        host.ctl->Requery();
        QCOMPARE(host.grid()->width(), Platform::TwipsToPixels(8500));
        host.line(QStringLiteral("85"), 100, QStringLiteral("3"), 5);
        host.ctl->Requery();
        QCOMPARE(host.grid()->width(), Platform::TwipsToPixels(8765));
        // A kind not offered by the business is named all the same.
        QCOMPARE(host.grid()->TextMatrix(4, 0), QStringLiteral("ローン"));
    }

    // The expected lists stand in the order of the kinds' sequence numbers. For receivables the
    // list also depends on the slip's state: the last history row marked "1" leaves just the
    // write-off kind, which then serves as the reversal, and a write-off flag of "1" or "9"
    // already on the slip empties the list, since nothing may be added beside it.
    void moneyKindsOfEachBusiness_data()
    {
        QTest::addColumn<long>("gyoumu");
        QTest::addColumn<QString>("taoreFlg");
        QTest::addColumn<QString>("lastHistoryFlg");
        QTest::addColumn<QStringList>("kinds");
        const QStringList sale{QStringLiteral("現金"), QStringLiteral("クレジット"), QStringLiteral("値引")};
        QTest::newRow("sale") << 1L << QString() << QString() << sale;
        QTest::newRow("order") << 2L << QString() << QString() << sale;
        QTest::newRow("delivery") << 3L << QString() << QString() << QStringList{QStringLiteral("現金")};
        QTest::newRow("receivable") << 4L << QString() << QStringLiteral("0")
                                    << QStringList{QStringLiteral("現金"), QStringLiteral("クレジット"),
                                                   QStringLiteral("貸し倒れ")};
        QTest::newRow("receivable written off") << 4L << QString() << QStringLiteral("1")
                                                << QStringList{QStringLiteral("貸し倒れ")};
        QTest::newRow("receivable, write-off entered") << 4L << QStringLiteral("1") << QString() << QStringList{};
        QTest::newRow("receivable, reversal entered") << 4L << QStringLiteral("9") << QString() << QStringList{};
        QTest::newRow("return") << 5L << QString() << QString() << QStringList{QStringLiteral("現金")};
        QTest::newRow("order payment") << 7L << QString() << QString()
                                       << QStringList{QStringLiteral("現金"), QStringLiteral("クレジット")};
        QTest::newRow("unknown") << 9L << QString() << QString() << QStringList{};
    }
    void moneyKindsOfEachBusiness()
    {
        QFETCH(long, gyoumu);
        QFETCH(QString, taoreFlg);
        QFETCH(QString, lastHistoryFlg);
        QFETCH(QStringList, kinds);
        Host host(1);
        // History and flag go in before setGyoumu(), because the list for receivables depends on
        // both. The Host starts as a sale, so the list checked here has been rebuilt and is not
        // one left from the set-up.
        if (!lastHistoryFlg.isEmpty()) {
            SaleTranC6 row;
            row.TAORE_FLG = lastHistoryFlg;
            host.n->Add(row);
        }
        host.ctl->setTaoreFlg(taoreFlg);
        host.ctl->setGyoumu(gyoumu);
        QCOMPARE(host.ctl->KinsyuNames(), kinds);
        // An empty list of kinds does not disable the control; that is reserved for the order
        // cancellation in the next test.
        QVERIFY(host.ctl->isEnabled());
    }

    void orderCancellationDisablesTheControl()
    {
        // Business 6 allows no entry at all, but its kinds are loaded all the same, so rows
        // already paid can still be named.
        Host host(6);
        QVERIFY(!host.ctl->isEnabled());
        QCOMPARE(host.ctl->KinsyuNames().size(), 3);
    }

    // ---- entry ----------------------------------------------------------------

    void cashPaymentByKeys()
    {
        // Two payments against a balance of 5,000: 3,000 typed leaves 2,000, and the second, with
        // no amount, takes exactly those 2,000 and closes the balance. The line numbers run 1, 2
        // and the total follows.
        Host host(1, yen(5000));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("3000"));
        QCOMPARE(host.m->Count(), 1);
        auto l = host.m->Item(1);
        QCOMPARE(l->MEISAI_CD, QStringLiteral("71"));
        QCOMPARE(l->LINE_NO, qint16(1));
        QCOMPARE(l->SYORI_KBN, QStringLiteral("3"));
        QCOMPARE(l->SELL_MNY, yen(3000));
        QCOMPARE(l->HYOJI_MNY, yen(3000));
        QString trade;
        // The expected trade code comes from the same lookup on the same database and not from a
        // literal, so the test does not depend on what the table holds for it.
        Outside::SysValues(m_db->connectionString()).CodeName(QStringLiteral("01"), QStringLiteral("71"), trade);
        QCOMPARE(l->TORI_CD1, trade);
        QCOMPARE(host.ctl->NyukinZan(), yen(2000));
        QCOMPARE(host.total(), QStringLiteral("3,000"));
        // One stored payment makes the control report to the slip once, so that the slip reckons
        // its sums again a single time per row.
        QCOMPARE(host.events, QStringList{QStringLiteral("DenpyoCalk")});
        // After storing, the focus is back on the money kind, ready for the next payment; Enter
        // there without a kind is how a clerk says there is none.
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        // Cash with no amount takes the whole balance.
        choose(d, host, QStringLiteral("現金"));
        d.enter();
        d.enter();
        QCOMPARE(host.m->Count(), 2);
        QCOMPARE(host.m->Item(2)->SELL_MNY, yen(2000));
        QCOMPARE(host.m->Item(2)->LINE_NO, qint16(2));
        QCOMPARE(host.ctl->NyukinZan(), Currency());
        QCOMPARE(host.total(), QStringLiteral("5,000"));
        // Enter on the empty combo ends the entry.
        d.focus(QStringLiteral("cmb_Kinsyu"));
        d.enter();
        QCOMPARE(host.events.last(), QStringLiteral("NextControl"));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    void partnerPaymentByKeys()
    {
        // Walks the long way through the entry row: partner, instalments, first month, memo,
        // amount. Each field is tried with a wrong value first, and the focus may move on only
        // when its check passes.
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("ocx_Torihiki")));
        QCOMPARE(host.bar->ButtonEnabled(4), true);
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50016")});
        d.type(QStringLiteral("99"));
        d.enter();
        QCOMPARE(m_msgs->Codes().last(), QStringLiteral("50043"));
        // One Backspace clears the refused "99" because the field selects its text after the box.
        // Were it not selected, a digit would be left and "12" would be added to it.
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("12"));
        d.enter();
        // The code is filled up to four digits when it is accepted; the line itself stores the
        // plain number 12.
        QCOMPARE(host.ctl->findChild<SlipCodeField::MasterCtlU5*>(QStringLiteral("ocx_Torihiki"))->CodeText(),
                 QStringLiteral("0012"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_NyukinKaisu")));
        d.type(QStringLiteral("7"));
        d.enter();
        QCOMPARE(m_msgs->Codes().last(), QStringLiteral("50044"));
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("3"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("ocx_StrMonth")));
        // Values on either side of the months 1 to 12. Comparing the count before and after shows
        // that each Enter gives one box and not two, which a focus change during the box could
        // cause.
        for (const char* bad : {"13", "0"}) {
            d.type(QLatin1String(bad));
            const int before = m_msgs->Count();
            d.enter();
            QCOMPARE(m_msgs->Count(), before + 1);
            QCOMPARE(m_msgs->Codes().last(), QStringLiteral("50019"));
            // Emptied from the program so that the next try is not added to the refused digits.
            host.ctl->findChild<InputFieldCtl::InputFieldU2*>(QStringLiteral("ocx_StrMonth"))->setText(QString());
        }
        d.type(QStringLiteral("4"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_NyukinMemo")));
        d.type(QStringLiteral("分割"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
        d.type(QStringLiteral("30000"));
        d.enter();
        auto l = host.m->Item(1);
        QCOMPARE(l->MEISAI_CD, QStringLiteral("72"));
        QCOMPARE(l->NYUKIN_MOTO, qint16(12));
        QCOMPARE(l->NYUKIN_KAISU, qint16(3));
        QCOMPARE(l->NYUKIN_KAISI, qint16(4));
        QCOMPARE(l->NYUKIN_MEMO, QStringLiteral("分割"));
        QCOMPARE(host.grid()->TextMatrix(0, 1), QStringLiteral("0012"));
        QCOMPARE(host.grid()->TextMatrix(0, 5), QStringLiteral("30,000"));
        // The balance of 50,000 less the 30,000 just paid.
        QCOMPARE(host.ctl->NyukinZan(), yen(20000));
    }

    void referenceKeyChoosesThePartner()
    {
        // The reference key opens a list of partners. The test answers it through a callback that
        // notes the rows offered and returns the index of the chosen one, here the first.
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        QStringList offered;
        Outside::SetPickList([&](const QString&, const QStringList& rows) {
            offered = rows;
            return 0;
        });
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        d.fkey(4);
        // Taken out again before the test ends, because the callback holds a reference to the
        // local list offered.
        Outside::SetPickList(nullptr);
        QCOMPARE(offered, QStringList{QStringLiteral("12 信販Ａ")});
        QCOMPARE(host.ctl->findChild<SlipCodeField::MasterCtlU5*>(QStringLiteral("ocx_Torihiki"))->CodeText(),
                 QStringLiteral("0012"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_NyukinKaisu")));
        // In the amount the key does nothing.
        d.focus(QStringLiteral("txt_SellMny"));
        // The button is forced on so that the key reaches the control; the test then shows that
        // the control itself ignores the key in this field, not merely that the bar was off.
        host.bar->setButtonEnabled(4, true);
        d.fkey(4);
        QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
    }

    // The balance is 1,000 in each row. One yen over is refused with a message that differs
    // between a sale and the two businesses that collect money owed; exactly 1,000 passes, so the
    // limit is "not more than" and not "less than".
    void amountChecks_data()
    {
        QTest::addColumn<long>("gyoumu");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale, one yen over") << 1L << QStringLiteral("1001") << QStringLiteral("50022");
        QTest::newRow("receivable, one yen over") << 4L << QStringLiteral("1001") << QStringLiteral("50021");
        QTest::newRow("order payment, one yen over") << 7L << QStringLiteral("1001") << QStringLiteral("50021");
        QTest::newRow("zero") << 1L << QStringLiteral("0") << QStringLiteral("50020");
        QTest::newRow("exact") << 1L << QStringLiteral("1000") << QString();
    }
    void amountChecks()
    {
        QFETCH(long, gyoumu);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Host host(gyoumu, yen(1000));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), typed);
        if (message.isEmpty()) {
            QVERIFY(m_msgs->Codes().isEmpty());
            QCOMPARE(host.m->Count(), 1);
        } else {
            // A refusal changes nothing: no line is stored, the balance stays, and the clerk is
            // still in the amount with the chance to correct it.
            QCOMPARE(m_msgs->Codes(), QStringList{message});
            QCOMPARE(host.m->Count(), 0);
            QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
            QCOMPARE(host.ctl->NyukinZan(), yen(1000));
        }
    }

    void amountKeyFilter()
    {
        // In a sale the minus key is ignored, and of eleven digits the first ten are kept.
        Host sale(1, yen(1000));
        FormDriver d(&sale.form);
        choose(d, sale, QStringLiteral("現金"));
        d.enter();
        d.type(QStringLiteral("-"));
        for (int i = 0; i < 11; ++i)
            d.type(QStringLiteral("1"));
        QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QStringLiteral("1111111111"));
        // Receivables take a minus sign, but just at the start: the second one, typed after the 5,
        // is dropped.
        Host receivable(4, yen(1000));
        FormDriver d4(&receivable.form);
        choose(d4, receivable, QStringLiteral("現金"));
        d4.enter();
        d4.type(QStringLiteral("-5"));
        d4.type(QStringLiteral("-"));
        QCOMPARE(d4.text(QStringLiteral("txt_SellMny")), QStringLiteral("-5"));
    }

    // Shift+Tab walks the entry row backwards over the fields that take
    // part, so a clerk who picked the wrong money kind can step back to it.
    void shiftTabStepsBackToTheMoneyKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("card") << QStringLiteral("クレジット")
                              << QStringList{"txt_NyukinMemo", "ocx_StrMonth", "ocx_NyukinKaisu", "ocx_Torihiki",
                                             "cmb_Kinsyu"};
        QTest::newRow("cash") << QStringLiteral("現金") << QStringList{"txt_NyukinMemo", "cmb_Kinsyu"};
    }
    void shiftTabStepsBackToTheMoneyKind()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, path);
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        choose(d, host, kind);
        d.enter();
        // Jumps to the amount with the partner fields still empty. That matters for the card:
        // stepping back over them must not run their checks, or the clerk would be held in a field
        // he is trying to leave. The empty message list at the end proves it.
        d.focus(QStringLiteral("txt_SellMny"));
        for (const QString& name : path) {
            d.backTab();
            QVERIFY2(d.hasFocus(name), qPrintable(name + QStringLiteral(" expected, at ") + d.focusName()));
        }
        QCOMPARE(host.combo()->currentText(), kind);
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    void memoTakesTwentyBytes()
    {
        // Nineteen narrow characters leave room for one more, and the wide あ still goes in whole
        // and is not cut. After it the field is full and the next key is dropped.
        Host host(1, yen(1000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.focus(QStringLiteral("txt_NyukinMemo"));
        d.type(QStringLiteral("1234567890123456789"));
        d.type(QStringLiteral("あ"));
        QCOMPARE(d.text(QStringLiteral("txt_NyukinMemo")), QStringLiteral("1234567890123456789あ"));
        d.type(QStringLiteral("x"));
        QCOMPARE(d.text(QStringLiteral("txt_NyukinMemo")), QStringLiteral("1234567890123456789あ"));
    }

    // The memo and the amount clicked into after the focus was elsewhere
    // select their whole text (the amount without its separators), as when
    // they are entered by the keys: what is typed replaces it.
    void memoAndAmountClickedIntoAreSelectedWhole_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("typed");
        QTest::newRow("memo") << "txt_NyukinMemo" << "txt_SellMny" << "abc";
        QTest::newRow("amount") << "txt_SellMny" << "txt_NyukinMemo" << "1500";
    }
    void memoAndAmountClickedIntoAreSelectedWhole()
    {
        QFETCH(QString, field);
        QFETCH(QString, other);
        QFETCH(QString, typed);
        Host host(1, yen(5000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.enter();
        d.focus(field);
        d.type(typed);
        // Leaving the field matters for the amount: it then shows "1,500", and the click has to
        // bring back and select the plain "1500", which is compared with what was typed.
        d.focus(other);
        d.click(field);
        QVERIFY(d.hasFocus(field));
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), typed);
        // One key replacing the whole text proves that the selection is live and not just painted.
        d.type(QStringLiteral("7"));
        QCOMPARE(d.text(field), QStringLiteral("7"));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // A box over the slip, another program in front, or the amount's menu
    // takes the focus from the memo or the amount being typed and gives it
    // back: the field is not left, nothing is selected, and what is typed
    // next goes on after the text already there; the row stored has it
    // whole. Entered afresh from the other field, the field selects its
    // text and what is typed replaces it.
    void memoAndAmountTypingGoesOnAfterABoxOrAnotherProgram_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("row");
        for (const char* way : {"box", "box, back at once", "another program"}) {
            QTest::addRow("memo, %s", way) << "txt_NyukinMemo" << "ab" << "c" << way << "abc"
                                           << QStringList{"現金", "abc", "500"};
            QTest::addRow("amount, %s", way) << "txt_SellMny" << "15" << "00" << way << "1500"
                                             << QStringList{"現金", "", "1,500"};
        }
        QTest::newRow("amount, its menu") << "txt_SellMny" << "15" << "00" << "its menu" << "1500"
                                          << QStringList{"現金", "", "1,500"};
        QTest::newRow("memo, entered afresh") << "txt_NyukinMemo" << "ab" << "c" << "out and back" << "c"
                                              << QStringList();
        QTest::newRow("amount, entered afresh") << "txt_SellMny" << "15" << "00" << "out and back" << "00"
                                                << QStringList();
    }
    void memoAndAmountTypingGoesOnAfterABoxOrAnotherProgram()
    {
        QFETCH(QString, field);
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QStringList, row);
        Host host(1, yen(5000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.enter();
        d.focus(field);
        // Kept from before the interruption. The same guide afterwards shows that the key bar was
        // not left with the text of another field.
        const QString guide = host.bar->GuideText();
        d.type(first);
        if (way == u"out and back") {
            d.focus(field == u"txt_SellMny" ? QStringLiteral("txt_NyukinMemo") : QStringLiteral("txt_SellMny"));
            d.focus(field);
        } else {
            // The pop-up ways are handled by the helper above, which itself checks that the focus
            // is back in the same widget.
            AwayAndBack(d, way);
        }
        QVERIFY(d.hasFocus(field));
        QCOMPARE(host.bar->GuideText(), guide);
        d.type(then);
        QCOMPARE(d.text(field), text);
        if (row.isEmpty())
            return;
        // A memo alone stores nothing, so its rows finish with an amount of 500, the sum their
        // expected grid row carries.
        if (field == u"txt_NyukinMemo") {
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
            d.type(QStringLiteral("500"));
        }
        d.enter();
        QVERIFY(m_msgs->Codes().isEmpty());
        QCOMPARE(host.grid()->Rows(), 1);
        // Kind, memo and amount are read from the grid together, so a failure shows the whole row.
        // The stored sum is then compared through CCur, which reads the thousands separator in
        // "1,500".
        QCOMPARE((QStringList{host.grid()->TextMatrix(0, 0), host.grid()->TextMatrix(0, 4),
                              host.grid()->TextMatrix(0, 5)}),
                 row);
        QCOMPARE(host.m->Item(1)->SELL_MNY, Currency::CCur(row.last()));
    }

    // An amount refused by its check is selected whole once the box has
    // gone, so that the clerk types it again; however the window gets its
    // activation back after the box.
    void refusedAmountIsSelectedAfterItsBox_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the counter's box") << "box";
        QTest::newRow("activation back at once") << "at once";
        QTest::newRow("activation back later") << "later";
    }
    void refusedAmountIsSelectedAfterItsBox()
    {
        QFETCH(QString, way);
        Host host(1, yen(1000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.enter();
        d.type(QStringLiteral("1001"));
        {
            // The focus-taking service lives just for the Enter and the settling after it.
            // Settling has to happen inside the block: with the later activation the window gets
            // its focus back through the event loop, and the selection can be checked only after
            // that.
            std::unique_ptr<Platform::ScriptedMessageService> boxes;
            if (way == u"box")
                boxes = std::make_unique<ModalBoxMessages>();
            else
                boxes = std::make_unique<FocusTakingMessages>(way == u"later" ? FocusTakingMessages::Activation::Later
                                                                               : FocusTakingMessages::Activation::AtOnce);
            d.enter();
            d.settle();
            QCOMPARE(boxes->Codes(), QStringList{QStringLiteral("50022")});
        }
        QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
        // The whole refused text is selected, so typing 900 gives 900 and not 1001900, and the
        // second try goes through.
        QCOMPARE(d.child<QLineEdit>(QStringLiteral("txt_SellMny"))->selectedText(), QStringLiteral("1001"));
        d.type(QStringLiteral("900"));
        d.enter();
        QCOMPARE(host.grid()->Rows(), 1);
        QCOMPARE(host.grid()->TextMatrix(0, 5), QStringLiteral("900"));
    }

    // An amount typed before the partner's fields are right: the check's
    // box puts the focus on the field in fault, where it stays, and the
    // amount is made ready to be typed again as when it is entered (its
    // guide, its plain digits selected whole). Under the counter's box the
    // amount then hears it was left and shows its thousands, and the field
    // in fault gives its own guide, as the window has its focus back; a box
    // that takes no focus leaves the amount as made ready.
    void amountLeftUnderTheBoxOfAPartnerField_data()
    {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("modal");   // the counter's box, which takes the focus
        QTest::newRow("no partner") << "" << "" << "50016" << "ocx_Torihiki" << true;
        QTest::newRow("unknown partner") << "99" << "" << "50043" << "ocx_Torihiki" << true;
        QTest::newRow("unknown count") << "12" << "7" << "50044" << "ocx_NyukinKaisu" << true;
        QTest::newRow("no partner, box without focus") << "" << "" << "50016" << "ocx_Torihiki" << false;
        QTest::newRow("unknown count, box without focus") << "12" << "7" << "50044" << "ocx_NyukinKaisu" << false;
    }
    void amountLeftUnderTheBoxOfAPartnerField()
    {
        QFETCH(QString, partner);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(bool, modal);
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        d.type(partner);
        // A count can be typed after a valid partner has been accepted, so the rows with an empty
        // count stay in the partner field. The wrong count itself is not confirmed with Enter,
        // which leaves its check to the amount.
        if (!count.isEmpty()) {
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("ocx_NyukinKaisu")));
            d.type(count);
        }
        // A click goes past the fields between without checking them. The check of the whole row
        // comes with Enter in the amount, which is what these cases need.
        d.click(QStringLiteral("txt_SellMny"));
        d.type(QStringLiteral("5000"));
        {
            std::unique_ptr<Platform::ScriptedMessageService> boxes =
                modal ? std::make_unique<ModalBoxMessages>() : std::make_unique<Platform::ScriptedMessageService>();
            d.enter();
            d.settle();
            QCOMPARE(boxes->Codes(), QStringList{message});
        }
        QVERIFY(d.hasFocus(field));
        // Both fields at fault take their value from a code list, so the reference key has to be
        // on for the clerk once he is put there.
        QCOMPARE(host.bar->ButtonEnabled(4), true);
        if (modal) {
            // Same typed amount, two looks: under the modal box the amount is told it was left and
            // formats itself as 5,000; without a focus change it keeps the digits 5000, selected,
            // and the bar still shows the amount's guide although the focus is on the partner
            // field.
            QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QStringLiteral("5,000"));
            QCOMPARE(host.bar->GuideText(), d.child(field)->property("Tag").toString());
        } else {
            QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QStringLiteral("5000"));
            QCOMPARE(d.child<QLineEdit>(QStringLiteral("txt_SellMny"))->selectedText(), QStringLiteral("5000"));
            QCOMPARE(host.bar->GuideText(), QStringLiteral("金額を入力して下さい。"));
        }
        // Entered again, the amount is as typed.
        d.click(QStringLiteral("txt_SellMny"));
        QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QStringLiteral("5000"));
    }

    // The slip's save, refused with a box, puts the focus on a field outside
    // the payment lines while the box is up: the money kind hears it was
    // left (keys 1, 10 and 11 off), and entered later, again under a box,
    // it is entered afresh (its guide, key 1 and 11 on).
    void moneyKindLeftAndEnteredUnderABox()
    {
        Host host(1, yen(50000));
        // A field of the slip outside the payment lines, for the refused save to send the focus
        // to.
        auto* head = new QLineEdit(&host.form);
        head->setObjectName(QStringLiteral("txtHead"));
        host.form.layout()->addWidget(head);
        FormDriver d(&host.form);
        // Reads the three buttons afresh at each call, so the same expression serves before and
        // after each focus change.
        const auto keys = [&host] {
            return QList<bool>{host.bar->ButtonEnabled(1), host.bar->ButtonEnabled(10), host.bar->ButtonEnabled(11)};
        };
        const QString kindGuide = host.combo()->property("Tag").toString();
        d.focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(keys(), (QList<bool>{true, false, true}));
        // A step that shows a box and moves the focus, as the slip's save
        // does: the window has its activation back after the step.
        const auto refusedTo = [&d](QWidget* to) {
            // The box service must outlive the focus change and the settling, since the window
            // regains its activation in between; it is local, so it is gone again when the step
            // ends. Opened() confirms that a real box came up and the test is not passing without
            // one.
            ModalBoxMessages boxes;
            Platform::MessageService::Current().MsgBox(QStringLiteral("確認"));
            QCOMPARE(boxes.Opened(), 1);
            to->setFocus(Qt::TabFocusReason);
            d.settle();
        };
        refusedTo(head);
        QVERIFY(d.hasFocus(QStringLiteral("txtHead")));
        QCOMPARE(keys(), (QList<bool>{false, false, false}));
        // Cleared by hand, so that the guide checked at the end must have been written by the new
        // entry and is not a remnant of the first.
        host.bar->setGuideText(QString());
        // The focus goes to the control as a whole, as a slip would send it, and the control
        // passes it on to the money kind.
        refusedTo(host.ctl);
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        QCOMPARE(keys(), (QList<bool>{true, false, true}));
        QCOMPARE(host.bar->GuideText(), kindGuide);
    }

    // A paste (Ctrl+V, Shift+Insert, the edit menu) or an input-method
    // commit into the memo is cut where typing stops; a drop takes nothing.
    // The amount takes a paste only when all of it passes.
    void pastedMemoAndAmount_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        // One expected text per way of arriving, in the order of AllWays, which the loop below
        // indexes with the same number; adding a way means adding a column to every row.
        QTest::addColumn<QStringList>("shown");  // Ctrl+V, Shift+Insert, edit menu, drop, input method
        // Long enough to overrun the memo's twenty places by far, so the result is the text cut to
        // twenty and not refused as a whole.
        const QString x200(200, QLatin1Char('x')), x20(20, QLatin1Char('x'));
        const QString b19 = QStringLiteral("1234567890123456789");
        const QString a = QStringLiteral("あ");
        QTest::newRow("memo: 200 characters") << "txt_NyukinMemo" << "" << x200 << QStringList{x20, x20, x20, "", x20};
        // The menu leaves the memo as it was (it selects nothing on its
        // way back): the paste goes in at the caret.
        QTest::newRow("memo: 19 bytes take one more")
            << "txt_NyukinMemo" << b19 << "あいう" << QStringList{b19 + a, b19 + a, b19 + a, b19, b19 + a};
        // The amount shows no edit menu.
        QTest::newRow("amount: sign in a sale") << "txt_SellMny" << "" << "-5" << QStringList{"", "", "", "", "5"};
        QTest::newRow("amount: eleven digits")
            << "txt_SellMny" << "" << "12345678901" << QStringList{"", "", "", "", "1234567890"};
        QTest::newRow("amount: digits") << "txt_SellMny" << "" << "1500" << QStringList{"1500", "1500", "", "", "1500"};
    }
    void pastedMemoAndAmount()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        Host host(1, yen(1000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.focus(field);
        auto* e = d.child<QLineEdit>(field);
        for (int i = 0; i < 5; ++i) {
            // Set from the program before each way, so that the five do not add up in the field.
            // end(false) then puts the caret behind the text without selecting it; a selection
            // would let the paste replace the text and hide the limit.
            e->setText(before);
            e->end(false);
            d.arrive(text, FormDriver::AllWays[i]);
            QVERIFY2(e->text() == shown.at(i),
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(FormDriver::NameOf(FormDriver::AllWays[i]), e->text())));
        }
        // The row keeps what the field holds.
        if (field == QLatin1String("txt_NyukinMemo")) {
            d.enter();
            d.type(QStringLiteral("1000"));
            d.enter();
            QCOMPARE(host.find(QStringLiteral("71"))->NYUKIN_MEMO, shown.last());
        }
    }

    // The partner code takes a paste only when every character passes the
    // code's key filter; a commit meets the filter character by character.
    void pastedPartnerCode()
    {
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("ocx_Torihiki")));
        auto* code = host.ctl->findChild<SlipCodeField::MasterCtlU5*>(QStringLiteral("ocx_Torihiki"));
        // "12" passes whole. In "1a2" and "1-2" the bad character refuses the paste but is just
        // left out of a commit, which gives 12. The menu column is empty throughout because this
        // field shows the control's own menu, which has no paste.
        const QList<QPair<QString, QStringList>> cases = {  // Ctrl+V, Shift+Insert, menu, drop, commit
            {QStringLiteral("12"), {"12", "12", "", "", "12"}},
            {QStringLiteral("1a2"), {"", "", "", "", "12"}},
            {QStringLiteral("1-2"), {"", "", "", "", "12"}},
        };
        for (const auto& [text, shown] : cases) {
            for (int i = 0; i < 5; ++i) {
                code->setCodeText(QString());
                d.arrive(text, FormDriver::AllWays[i]);
                QVERIFY2(code->CodeText() == shown.at(i),
                         qPrintable(QStringLiteral("%1 by %2: \"%3\"")
                                        .arg(text, FormDriver::NameOf(FormDriver::AllWays[i]), code->CodeText())));
            }
        }
    }

    // ---- change and delete ----------------------------------------------------

    void changeLeftWithEscOrDeleteGivesTheBalanceBack_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Delete") << int(Qt::Key_Delete);
    }
    // Opening a row for change first gives its amount back to the balance, so that the new amount
    // is checked against what is really open: 2,000 left plus 3,000 from the row makes 5,000.
    // Leaving the change without storing must take the 3,000 away again, or the slip could be paid
    // twice over.
    void changeLeftWithEscOrDeleteGivesTheBalanceBack()
    {
        QFETCH(int, key);
        Host host(1, yen(5000));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("3000"));
        QCOMPARE(host.ctl->NyukinZan(), yen(2000));
        d.focus(QStringLiteral("grdDetail"));
        d.enter();
        QCOMPARE(host.ctl->NyukinZan(), yen(5000));
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        QCOMPARE(host.combo()->currentText(), QStringLiteral("現金"));
        QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QStringLiteral("3,000"));
        // Delete, like Esc, merely abandons the change here; the line stays in the slip with its
        // 3,000. Removing a row is the business of the line-delete key.
        d.key(Qt::Key(key));
        QCOMPARE(host.ctl->NyukinZan(), yen(2000));
        QCOMPARE(host.m->Item(1)->SELL_MNY, yen(3000));
        // The balance still holds: no more than it can be paid.
        pay(d, host, QStringLiteral("現金"), QStringLiteral("2001"));
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50022")});
    }

    // The grid remembers each line's position, and that position can go out of date when another
    // part of the checkout changes the slip. A change must still reach its own line.
    void changeStoredRewritesTheLine()
    {
        Host host(1, yen(5000));
        host.line(QStringLiteral("61"), 250, QStringLiteral("2"));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("3000"));
        QCOMPARE(host.grid()->TextMatrix(0, 7), QStringLiteral("2"));
        // The checkout takes its tax line away and appends it again: the
        // payment moves up to position 1.
        host.m->Remove(1);
        host.line(QStringLiteral("61"), 250, QStringLiteral("2"));
        QCOMPARE(host.m->Item(1)->MEISAI_CD, QStringLiteral("71"));
        d.focus(QStringLiteral("grdDetail"));
        d.enter();
        // The first Enter opened the row with the focus on its money kind; this one accepts the
        // kind and goes to the amount, where the old sum is selected and one Backspace clears it.
        d.enter();
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("1000"));
        d.enter();
        QCOMPARE(host.m->Count(), 2);
        QCOMPARE(host.m->Item(1)->SELL_MNY, yen(1000));
        // The tax line has kept its 250, and the grid's position has been brought up to date. The
        // balance is 5,000 less the new 1,000.
        QCOMPARE(host.m->Item(2)->SELL_MNY, yen(250));
        QCOMPARE(host.grid()->TextMatrix(0, 7), QStringLiteral("1"));
        QCOMPARE(host.ctl->NyukinZan(), yen(4000));
        QCOMPARE(host.total(), QStringLiteral("1,000"));
    }

    // Two numberings are at work: LINE_NO counts the payment lines without gaps, and column 7
    // holds the position among all lines. A foreign line in the middle keeps the two apart, so
    // mixing them up would show.
    void deletingRowsRenumbersTheLines()
    {
        Host host(1, yen(10000));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("1000"));
        host.line(QStringLiteral("61"), 500, QStringLiteral("2"));  // another control's line between
        pay(d, host, QStringLiteral("値引"), QStringLiteral("200"));
        pay(d, host, QStringLiteral("現金"), QStringLiteral("300"));
        QCOMPARE(host.payLineNos(), (QList<int>{1, 2, 3}));
        QCOMPARE(host.total(), QStringLiteral("1,300"));  // the discount is not counted
        // 10,000 less 1,000, 200 and 300. The discount lowers the balance although it is not part
        // of the total of 1,300.
        QCOMPARE(host.ctl->NyukinZan(), yen(8500));
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(1);
        d.fkey(3);
        QCOMPARE(host.payLineNos(), (QList<int>{1, 2}));
        QCOMPARE(host.m->Item(3)->SELL_MNY, yen(300));
        QCOMPARE(host.grid()->TextMatrix(1, 7), QStringLiteral("3"));
        QCOMPARE(host.grid()->Rows(), 2);
        QCOMPARE(host.ctl->NyukinZan(), yen(8700));
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        // The focus goes to the money kind after a deletion, so the grid has to be entered again
        // for the next one. With the last row gone the delete button is off, and the balance is
        // back at the full 10,000.
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        QCOMPARE(host.grid()->Rows(), 0);
        QCOMPARE(host.payLineNos(), QList<int>{});
        QVERIFY(!host.bar->ButtonEnabled(3));
        QCOMPARE(host.ctl->NyukinZan(), yen(10000));
    }

    // The first two of three rows are protected, as payments already settled would be. Neither
    // opening nor deleting may touch them, and clearing removes just the third.
    void protectedRows()
    {
        Host host(4, yen(1000));
        for (int i = 1; i <= 3; ++i)
            host.line(QStringLiteral("71"), 100, QStringLiteral("3"), qint16(i));
        host.ctl->setProtctLine(2);
        host.ctl->Requery();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(1);
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50013")});
        d.focus(QStringLiteral("grdDetail"));
        host.grid()->setRow(0);
        QVERIFY(!host.bar->ButtonEnabled(3));
        host.ctl->setLineDelFncNo(3);
        // The bar has already switched the button off on a protected row. Forcing it on shows that
        // the control refuses by itself, with its own message, and does not rely on the button.
        host.bar->setButtonEnabled(3, true);
        d.fkey(3);
        QCOMPARE(m_msgs->Codes().last(), QStringLiteral("50014"));
        QCOMPARE(host.m->Count(), 3);
        host.ctl->MeisaiClr();
        QCOMPARE(host.payLineNos(), (QList<int>{1, 2}));
        QCOMPARE(host.grid()->Rows(), 2);
    }

    // A button or Shift held on the grid: nothing paints until the
    // release (mouse up, or any key's release), and one row stays selected.
    void gridPaintsAgainAtTheRelease()
    {
        Host host(1, yen(1000));
        for (int i = 1; i <= 3; ++i)
            host.line(QStringLiteral("71"), 100, QStringLiteral("3"), qint16(i));
        host.ctl->Requery();
        FormDriver d(&host.form);
        d.focus(QStringLiteral("grdDetail"));
        // Each entry names the event, whether painting is on or off after it, and the first and
        // last selected row. Equal numbers such as 1-1 mean that a drag or Shift+Down moved the
        // selection and did not stretch it.
        QCOMPARE(Platform::Testing::HoldOnGrid(host.grid(), 0, 1),
                 (QStringList{"mouse down: off 0-0", "drag: off 1-1", "mouse up: on 1-1", "Shift down: off 1-1",
                              "Shift+Down: off 2-2", "Down up: on 2-2", "Shift up: on 2-2"}));
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // The host calls before it has handed in the slip's lines: the object
    // error reaches it. Requery has emptied the entry row, the grid and the
    // total ("0") by then; the others leave the lines shown as they were.
    void callsBeforeTheLinesAreGiven_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<long>("error");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("Requery") << QStringLiteral("Requery") << 91L << true;
        QTest::newRow("MeisaiClr") << QStringLiteral("MeisaiClr") << 91L << false;
        QTest::newRow("FieldClear") << QStringLiteral("FieldClear") << 0L << false;
    }
    // Checks both the error that reaches the caller and the state the control is left in. An entry
    // is begun first, with a kind chosen and 300 typed, so there is something to be emptied or
    // kept.
    void callsBeforeTheLinesAreGiven()
    {
        QFETCH(QString, call);
        QFETCH(long, error);
        QFETCH(bool, emptied);
        Host host(1, yen(1000));
        host.line(QStringLiteral("71"), 100, QStringLiteral("3"), 1);
        host.ctl->Requery();
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("現金"));
        d.enter();
        d.type(QStringLiteral("300"));
        // Taking the lines away puts the control in the state of a host that has not handed them
        // in yet, while the grid still shows the row drawn before.
        host.ctl->setTranM(nullptr);
        long raised = 0;
        QString source;
        try {
            if (call == QLatin1String("Requery"))
                host.ctl->Requery();
            else if (call == QLatin1String("MeisaiClr"))
                host.ctl->MeisaiClr();
            else
                host.ctl->FieldClear();
        } catch (const Platform::ComError& e) {
            raised = e.Number();
            source = e.Source();
        }
        QCOMPARE(raised, error);
        // The source names the control, so whoever catches the error can tell where it arose.
        if (error)
            QVERIFY2(source.startsWith(QLatin1String("SlipPay.")), qPrintable(source));
        if (emptied) {
            QCOMPARE(host.grid()->Rows(), 0);
            QCOMPARE(host.total(), QStringLiteral("0"));
            QCOMPARE(host.combo()->currentIndex(), -1);
            QCOMPARE(d.text(QStringLiteral("txt_SellMny")), QString());
            // The error comes in the middle of drawing. Painting must be on again all the same, or
            // the grid would stay frozen on the screen.
            QVERIFY(host.grid()->Redraw());
        } else {
            QCOMPARE(host.grid()->Rows(), 1);
            QCOMPARE(host.grid()->TextMatrix(0, 5), QStringLiteral("100"));
            QCOMPARE(host.total(), QStringLiteral("100"));
        }
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // Opening and deleting a row both read its amount back from the grid cell. An empty cell has
    // to count as zero, so the balance stays at 1,000 through the change, the Esc and the
    // deletion.
    void emptyAmountCellsReadAsNought()
    {
        Host host(1, yen(1000));
        host.line(QStringLiteral("71"), 0, QStringLiteral("3"), 1);
        host.ctl->Requery();
        host.grid()->setTextMatrix(0, 5, QString());
        FormDriver d(&host.form);
        d.focus(QStringLiteral("grdDetail"));
        d.enter();
        QCOMPARE(host.ctl->NyukinZan(), yen(1000));
        d.key(Qt::Key_Escape);
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        QCOMPARE(host.ctl->NyukinZan(), yen(1000));
        QCOMPARE(host.m->Count(), 0);
    }

    // ---- small goods ----------------------------------------------------------

    void smallGoodsProposesCashForTheWholeSlip()
    {
        // With the small-goods switch on, entering the money kind by itself stores a cash line for
        // the whole balance: 10,000 goods and 500 tax make 10,500, and nothing stays open.
        Host host(1, yen(10500), true);
        host.line(QStringLiteral("01"), 10000, QStringLiteral("1"), 1);
        host.line(QStringLiteral("61"), 500, QStringLiteral("2"));
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(host.count(QStringLiteral("71")), 1);
        QCOMPARE(host.find(QStringLiteral("71"))->SELL_MNY, yen(10500));
        QCOMPARE(host.ctl->NyukinZan(), Currency());
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        QCOMPARE(host.count(QStringLiteral("71")), 0);
        // The memo belongs to the same control, so going there and back is not a new entry into
        // the payment lines, and the deleted cash is not proposed again.
        d.focus(QStringLiteral("txt_NyukinMemo"));
        d.focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(host.count(QStringLiteral("71")), 0);
    }

    // The whole-slip cash that the clerk deleted with the line-delete key
    // stays deleted while a box over the slip, another program in front or
    // the money kind's own list takes the focus from the money kind and
    // gives it back: the balance stays open, no row comes back. Entered
    // afresh later, the money kind proposes the cash again.
    void deletedSmallGoodsCashStaysDeleted_data()
    {
        // The number of cash rows expected at the end also selects the checks below: 0 while the
        // focus was merely borrowed, 1 once the clerk has gone elsewhere and come back.
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("cashRows");
        for (const char* way : {"box", "box, back at once", "another program", "its list"})
            QTest::newRow(way) << way << 0;
        QTest::newRow("entered afresh") << "out and back" << 1;
    }
    void deletedSmallGoodsCashStaysDeleted()
    {
        QFETCH(QString, way);
        QFETCH(int, cashRows);
        Host host(1, yen(10500), true);
        host.line(QStringLiteral("01"), 10000, QStringLiteral("1"), 1);
        host.line(QStringLiteral("61"), 500, QStringLiteral("2"));
        // Stands outside the payment control. Leaving for it is a real departure, unlike the step
        // to the memo in the test before.
        auto* other = new QLineEdit(&host.form);
        other->setObjectName(QStringLiteral("other"));
        host.form.layout()->addWidget(other);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(host.count(QStringLiteral("71")), 1);
        QCOMPARE(host.grid()->Rows(), 1);
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        QCOMPARE(host.count(QStringLiteral("71")), 0);
        QCOMPARE(host.ctl->NyukinZan(), yen(10500));
        if (way == u"out and back") {
            d.focus(QStringLiteral("other"));
            d.focus(QStringLiteral("cmb_Kinsyu"));
        } else {
            AwayAndBack(d, way);
        }
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        QCOMPARE(host.count(QStringLiteral("71")), cashRows);
        QCOMPARE(host.grid()->Rows(), cashRows);
        QCOMPARE(host.ctl->NyukinZan(), cashRows ? Currency() : yen(10500));
        if (cashRows == 0) {
            // No kind is left chosen, so the clerk starts with an empty entry row and can pay the
            // open balance in another way.
            QCOMPARE(host.combo()->currentIndex(), -1);
            // A card payment of the whole goes in as typed.
            choose(d, host, QStringLiteral("クレジット"));
            d.enter();
            // Partner 12 is typed and confirmed; the next three Enters pass the instalments, the
            // first month and the memo empty, which is allowed, and lead to the amount.
            d.type(QStringLiteral("12"));
            d.enter();
            d.enter();
            d.enter();
            d.enter();
            d.type(QStringLiteral("10500"));
            d.enter();
            QCOMPARE(host.count(QStringLiteral("72")), 1);
            QCOMPARE(host.count(QStringLiteral("71")), 0);
        }
        QVERIFY(m_msgs->Codes().isEmpty());
    }

    // The partner chosen from the reference key's list moves the entry on
    // to the instalments, also when the list, as a window of its own, took
    // the focus and the slip gets its activation back only after the choice.
    void referenceKeyMovesOnAfterTheListWindow()
    {
        // The late activation is the hard case: the control moves the focus on while its window is
        // not active yet, and that move must still hold once the window wakes up.
        Host host(1, yen(50000));
        FormDriver d(&host.form);
        FocusTakingMessages lists(FocusTakingMessages::Activation::Later);
        Outside::SetPickList([](const QString&, const QStringList&) {
            // The list's window takes the focus and gives it back.
            Platform::MessageService::Current().MsgBox(QStringLiteral("一覧"));
            return 0;
        });
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("ocx_Torihiki")));
        d.fkey(4);
        // The callback has done its work by the time the key returns, so it is removed before
        // settling; the event loop then delivers the activation.
        Outside::SetPickList(nullptr);
        d.settle();
        QCOMPARE(lists.Count(), 1);
        QCOMPARE(host.ctl->findChild<SlipCodeField::MasterCtlU5*>(QStringLiteral("ocx_Torihiki"))->CodeText(),
                 QStringLiteral("0012"));
        QVERIFY(d.hasFocus(QStringLiteral("ocx_NyukinKaisu")));
    }

    // ---- the write-off --------------------------------------------------------

    // Slip values that cannot be read stop the control's creation, as they
    // stop the checkout's: no write-off is ever reckoned at a tax rate of
    // nought. With the values back the control reads the shop's rate.
    void unreadableSlipValuesStopTheControl()
    {
        Ado::Connection& cn = m_db->connection();
        // Renamed and not dropped, so that the rate row is still there when the table gets its
        // name back.
        cn.Execute(QStringLiteral("ALTER TABLE MSLIPVAL RENAME TO MSLIPVAL_AWAY"));
        QWidget form;
        const auto raised = ShopTest::Raised([&form] { new SlipPayCtl::SlipPayU1(&form); });
        QVERIFY(raised);
        QVERIFY2(!raised->Description().isEmpty(), "the cause is said");
        // A constructor that throws leaves no half-built child behind in the form. The empty
        // message list shows that the cause travels in the error itself and not in a box.
        QVERIFY(!form.findChild<SlipPayCtl::SlipPayU1*>());
        QVERIFY(m_msgs->Codes().isEmpty());
        cn.Execute(QStringLiteral("ALTER TABLE MSLIPVAL_AWAY RENAME TO MSLIPVAL"));
        Host host(1, yen(10500));
        QCOMPARE(host.ctl->pudb_TaxRate, 0.05);
        // All of the balance is taxable, so the write-off holds 10,500 × 5/105 = 500 tax. With a
        // rate of zero it would hold none.
        host.ctl->setKzeiMny(yen(10500));
        host.ctl->setGyoumu(4);
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("貸し倒れ"));
        d.enter();
        QCOMPARE(host.ctl->TaoreTax(), yen(500));
    }

    // Mixed sums: the taxable 10,000 is 10,500 with tax, beside 5,000 untaxed, so the taxable
    // share is 10,500 / 15,500, kept to eight places as 0.67741935. Of a 15,500 balance that is
    // 10,500 after rounding, which splits into 10,000 net and 500 tax. In the return row both sums
    // are negative, so the share is the same and just the tax changes its sign.
    void writeOff_data()
    {
        QTest::addColumn<qint64>("kzei");
        QTest::addColumn<qint64>("notKzei");
        QTest::addColumn<qint64>("zan");
        QTest::addColumn<qint64>("histSell");  // -1: no history row written off
        QTest::addColumn<qint64>("histTax");
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("taxed");
        QTest::addColumn<qint64>("net");
        QTest::addColumn<qint64>("taoreTax");
        QTest::addColumn<qint64>("taoreNotTax");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mixed sums") << qint64(10000) << qint64(5000) << qint64(15500) << qint64(-1) << qint64(0)
                                    << 0.67741935 << qint64(10500) << qint64(10000) << qint64(500) << qint64(0)
                                    << QStringLiteral("1") << QStringLiteral("15,500");
        QTest::newRow("taxable only") << qint64(10500) << qint64(0) << qint64(10500) << qint64(-1) << qint64(0) << 1.0
                                      << qint64(10500) << qint64(10000) << qint64(500) << qint64(0)
                                      << QStringLiteral("1") << QStringLiteral("10,500");
        // The reversal starts from the last history row and not from the balance: 9,500 plus 500
        // tax is 10,000, entered as -10,000. The taxable share is 6,774; its tax of 322.57 counts
        // as 322, which leaves 6,452 net. The 322 goes to the untaxed side, and the flag becomes
        // "9".
        QTest::newRow("reversal") << qint64(10000) << qint64(5000) << qint64(0) << qint64(9500) << qint64(500)
                                  << 0.67741935 << qint64(6774) << qint64(6452) << qint64(0) << qint64(322)
                                  << QStringLiteral("9") << QStringLiteral("-10,000");
        QTest::newRow("return") << qint64(-10000) << qint64(-5000) << qint64(15500) << qint64(-1) << qint64(0)
                                << 0.67741935 << qint64(10500) << qint64(10000) << qint64(-500) << qint64(0)
                                << QStringLiteral("1") << QStringLiteral("15,500");
        // With no sales the share would be nought divided by nought. It is taken as 0, so the
        // whole 3,000 is written off without any tax.
        QTest::newRow("nothing sold") << qint64(0) << qint64(0) << qint64(3000) << qint64(-1) << qint64(0) << 0.0
                                      << qint64(0) << qint64(0) << qint64(0) << qint64(0) << QStringLiteral("1")
                                      << QStringLiteral("3,000");
    }
    void writeOff()
    {
        QFETCH(qint64, kzei);
        QFETCH(qint64, notKzei);
        QFETCH(qint64, zan);
        QFETCH(qint64, histSell);
        QFETCH(qint64, histTax);
        QFETCH(double, rate);
        QFETCH(qint64, taxed);
        QFETCH(qint64, net);
        QFETCH(qint64, taoreTax);
        QFETCH(qint64, taoreNotTax);
        QFETCH(QString, flag);
        QFETCH(QString, shown);
        Host host(1, yen(zan));
        SaleTranC6 hist;
        // A history amount of -1 means that no write-off went before: the row gets flag "0" and a
        // sum of 0. With flag "1" the same key press makes a reversal.
        hist.TAORE_FLG = histSell >= 0 ? QStringLiteral("1") : QStringLiteral("0");
        hist.SELL_MNY = yen(std::max<qint64>(histSell, 0));
        hist.TAX_MNY = yen(histTax);
        host.n->Add(hist);
        host.ctl->setKzeiMny(yen(kzei));
        host.ctl->setNotKzeiMny(yen(notKzei));
        // The business is switched to receivables after the history and both sums are in, so the
        // kinds are loaded with the write-off among them.
        host.ctl->setGyoumu(4);
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("貸し倒れ"));
        // Enter on the kind is enough; a write-off asks for no amount, since it covers the whole
        // balance or the whole earlier write-off.
        d.enter();
        QVERIFY(m_msgs->Codes().isEmpty());
        QCOMPARE(host.ctl->pudb_TaoreRate, rate);
        QCOMPARE(host.ctl->pucy_TaoreKzei, yen(taxed));
        QCOMPARE(host.ctl->pucy_TaoreHontai, yen(net));
        QCOMPARE(host.ctl->TaoreTax(), yen(taoreTax));
        QCOMPARE(host.ctl->TaoreNotTax(), yen(taoreNotTax));
        QCOMPARE(host.ctl->TaoreFlg(), flag);
        QCOMPARE(host.grid()->Rows(), 1);
        QCOMPARE(host.grid()->TextMatrix(0, 0), QStringLiteral("貸し倒れ"));
        QCOMPARE(host.grid()->TextMatrix(0, 5), shown);
        QCOMPARE(host.find(QStringLiteral("74"))->SELL_MNY, Currency::CCur(shown));
        // The write-off puts two lines into the slip: 74 with the sum, shown in the grid, and 62
        // with its tax, which has no row. The tax line carries whichever of the two tax values is
        // in use, the other being zero.
        QCOMPARE(host.find(QStringLiteral("62"))->SELL_MNY, yen(taoreTax + taoreNotTax));
        QCOMPARE(host.find(QStringLiteral("62"))->SYORI_KBN, QStringLiteral("3"));
        QCOMPARE(host.ctl->NyukinZan(), Currency());
        // Once written off, the slip offers no further kind. The two lines together reported to
        // the slip just once.
        QCOMPARE(host.ctl->KinsyuNames(), QStringList{});
        QCOMPARE(host.events, QStringList{QStringLiteral("DenpyoCalk")});
    }

    // A write-off needs an open balance and an empty grid, and a reversal needs a sum to reverse.
    // All three refusals share one message.
    void writeOffRefused_data()
    {
        QTest::addColumn<qint64>("zan");
        QTest::addColumn<bool>("rowFirst");
        QTest::addColumn<bool>("reversalOfNothing");
        QTest::newRow("no balance") << qint64(0) << false << false;
        QTest::newRow("grid has rows") << qint64(5000) << true << false;
        QTest::newRow("write-off of nought to reverse") << qint64(5000) << false << true;
    }
    void writeOffRefused()
    {
        QFETCH(qint64, zan);
        QFETCH(bool, rowFirst);
        QFETCH(bool, reversalOfNothing);
        Host host(4, yen(zan));
        if (reversalOfNothing) {
            SaleTranC6 hist;
            // The amounts of this history row stay at their initial zero, so it is marked as
            // written off but has nothing to take back. The business is set again so that the list
            // is rebuilt with the row in view.
            hist.TAORE_FLG = QStringLiteral("1");
            host.n->Add(hist);
            host.ctl->setGyoumu(4);
        }
        FormDriver d(&host.form);
        if (rowFirst)
            pay(d, host, QStringLiteral("現金"), QStringLiteral("100"));
        // Counted after the optional cash row, so the check below holds for each case: a refusal
        // adds neither the write-off nor its tax line.
        const int lines = host.m->Count();
        choose(d, host, QStringLiteral("貸し倒れ"));
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50026")});
        QCOMPARE(host.m->Count(), lines);
        QCOMPARE(host.ctl->TaoreFlg(), QString());
    }

    // Deleting the single visible row has to take back everything the write-off did: both lines,
    // the flag, the mode, the balance and the shortened list of kinds.
    void writeOffRowAlone_canBeDeleted()
    {
        Host host(4, yen(15500));
        host.ctl->setKzeiMny(yen(10000));
        host.ctl->setNotKzeiMny(yen(5000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("貸し倒れ"));
        d.enter();
        QCOMPARE(host.ctl->TaoreTax(), yen(500));
        // A row stands in the grid: it cannot be opened.
        d.focus(QStringLiteral("grdDetail"));
        d.enter();
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("50013")});
        d.focus(QStringLiteral("grdDetail"));
        d.fkey(3);
        QCOMPARE(host.count(QStringLiteral("74")), 0);
        QCOMPARE(host.count(QStringLiteral("62")), 0);
        QCOMPARE(host.ctl->TaoreFlg(), QString());
        // The tax of 500 does not simply vanish: the tax value returns to zero and the other one
        // becomes -500.
        QCOMPARE(host.ctl->TaoreTax(), Currency());
        QCOMPARE(host.ctl->TaoreNotTax(), yen(-500));
        QCOMPARE(host.ctl->NyukinZan(), yen(15500));
        QCOMPARE(host.ctl->KinsyuNames(),
                 (QStringList{QStringLiteral("現金"), QStringLiteral("クレジット"), QStringLiteral("貸し倒れ")}));
        QCOMPARE(host.ctl->puin_TaoreMode, 0);
    }

    void clearingTheLinesUndoesTheWriteOff()
    {
        Host host(4, yen(15500));
        host.ctl->setKzeiMny(yen(10000));
        host.ctl->setNotKzeiMny(yen(5000));
        host.line(QStringLiteral("01"), 15500, QStringLiteral("1"), 1);
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("貸し倒れ"));
        d.enter();
        QCOMPARE(host.count(QStringLiteral("62")), 1);
        host.ctl->MeisaiClr();
        QCOMPARE(host.count(QStringLiteral("74")), 0);
        QCOMPARE(host.count(QStringLiteral("62")), 0);
        QCOMPARE(host.count(QStringLiteral("01")), 1);
        QCOMPARE(host.ctl->TaoreFlg(), QString());
        QCOMPARE(host.ctl->TaoreTax(), Currency());
        QCOMPARE(host.ctl->TaoreNotTax(), yen(-500));
        QCOMPARE(host.ctl->puin_TaoreMode, 0);
        QCOMPARE(host.ctl->KinsyuNames().size(), 3);
        // A new payment goes in as after any clearing.
        host.ctl->setNyukinZan(yen(15500));
        pay(d, host, QStringLiteral("現金"), QStringLiteral("500"));
        QCOMPARE(host.payLineNos(), QList<int>{1});
    }

    // ---- the rest --------------------------------------------------------------

    void designDataRoundTrip()
    {
        Host host(1);
        host.ctl->setKakuteiFlg(QStringLiteral("1"));
        host.ctl->setLineDelFncNo(5);
        Platform::PropertyBag bag;
        host.ctl->WriteProperties(bag);
        QCOMPARE(bag.ReadProperty(QStringLiteral("Gyoumu")).toString(), QStringLiteral("1"));
        QCOMPARE(bag.ReadProperty(QStringLiteral("Kakutei")).toString(), QStringLiteral("1"));
        QCOMPARE(bag.ReadProperty(QStringLiteral("LineDelFncNo")).toInt(), 5);
        // The second control starts with business 2, so reading back "1" proves that the value
        // came from the bag.
        Host other(2);
        other.ctl->ReadProperties(bag);
        QCOMPARE(other.ctl->KakuteiFlg(), QStringLiteral("1"));
        QCOMPARE(other.ctl->pust_Gyoumu, QStringLiteral("1"));
        QCOMPARE(other.ctl->puin_LineDelFncNo, 5);
        // Neither Host sets this key number; 7 is what the control has without being told.
        QCOMPARE(other.ctl->KakuteiFncNo(), 7);
    }

    // Enabled takes the input switch by its enumeration, apart from the
    // widget's setEnabled(bool): 入力 enables, 入力不可 disables, another
    // value is only stored.
    void enabledByItsEnumeration_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("state");
        QTest::newRow("Enabled 入力不可") << "Enabled" << int(SlipPayCtl::入力不可) << false << "1";
        QTest::newRow("Enabled 入力") << "Enabled" << int(SlipPayCtl::入力) << true << "0";
        QTest::newRow("Enabled 2") << "Enabled" << 2 << true << "2";
        QTest::newRow("setEnabled(false)") << "setEnabled" << 0 << false << "0";
    }
    // The two setEnabled overloads are told apart by their argument type alone, so the cast to the
    // enumeration matters: a plain bool switches the widget but leaves the stored input state at
    // "0", as the last row expects.
    void enabledByItsEnumeration()
    {
        QFETCH(QString, call);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        QFETCH(QString, state);
        Host host(1);
        if (call == u"Enabled")
            host.ctl->setEnabled(SlipPayCtl::enum_Enabled_SlipPayU1(value));
        else
            host.ctl->setEnabled(value != 0);
        QCOMPARE(host.ctl->isEnabled(), enabled);
        QCOMPARE(host.ctl->InputState(), state);
    }

    void inputSwitch()
    {
        Host host(1);
        host.ctl->setInputState(1);
        QVERIFY(!host.ctl->isEnabled());
        // The 2 follows directly on the 1, so this shows that the control stays disabled and that
        // the number is kept as text, not that 2 disables by itself.
        host.ctl->setInputState(2);
        QVERIFY(!host.ctl->isEnabled());
        QCOMPARE(host.ctl->InputState(), QStringLiteral("2"));
        host.ctl->setInputState(0);
        QVERIFY(host.ctl->isEnabled());
    }

    // Money kinds that cannot be read report 11001 and leave the list
    // empty; the control keeps its connection, and a list that failed is
    // read again before a save (which it holds up while the read fails)
    // and when the money kind is entered, so that it serves once the
    // database answers again.
    void unreadableKindsReport11001()
    {
        Host host(1);
        Ado::Connection& cn = m_db->connection();
        cn.Execute(QStringLiteral("DROP TABLE RMEISAI"));
        // Setting the business loads the list again, now without its table. KinsyuReady() then
        // tries once more, which accounts for the second box.
        host.ctl->setGyoumu(1);
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11001")});
        QCOMPARE(host.ctl->KinsyuNames(), QStringList{});
        QVERIFY(!host.ctl->KinsyuReady());
        QCOMPARE(m_msgs->Codes(), (QStringList{QStringLiteral("11001"), QStringLiteral("11001")}));
        // The form puts the focus on the money kind after the save's read:
        // that entry has read the list already.
        FormDriver d(&host.form);
        auto* other = new QLineEdit(&host.form);
        other->setObjectName(QStringLiteral("other"));
        host.form.layout()->addWidget(other);
        d.focus(QStringLiteral("cmb_Kinsyu"));
        d.settle();
        // Still two boxes: entering the money kind right after the failed read of the save must
        // not ask the database a third time.
        QCOMPARE(m_msgs->Count(), 2);
        d.focus(QStringLiteral("other"));

        // The table is made anew with a single kind, so the list read afterwards is told from the
        // one the control loaded at its creation. The pattern columns not given stay null.
        cn.Execute(QStringLiteral("CREATE TABLE RMEISAI (MS_MEISAI_CD varchar(2) NOT NULL PRIMARY KEY, "
                                  "MS_MEISAI_NAME nvarchar(40), MS_PTN_NO1 varchar(2), MS_PTN_NO2 varchar(2), "
                                  "MS_PTN_NO3 varchar(2), MS_PTN_NO4 varchar(2), MS_PTN_NO5 varchar(2), "
                                  "MS_PTN_NO6 varchar(2), MS_SEQ_NO int, MS_TORIIN_KBN int)"));
        cn.Execute(QStringLiteral("INSERT INTO RMEISAI (MS_MEISAI_CD, MS_MEISAI_NAME, MS_PTN_NO1, MS_SEQ_NO, "
                                  "MS_TORIIN_KBN) VALUES ('71', '現金', '10', 1, 0)"));
        // Emptied so that the last check covers just the entry with the table back in place.
        m_msgs->Clear();
        d.focus(QStringLiteral("cmb_Kinsyu"));
        d.settle();
        QCOMPARE(host.ctl->KinsyuNames(), QStringList{QStringLiteral("現金")});
        QVERIFY(host.ctl->KinsyuReady());
        QCOMPARE(m_msgs->Codes(), QStringList());
    }

    // Money kinds that cannot be read while the payment lines are entered:
    // one box for the entry, whatever the focus does as the box comes and
    // goes; the combo answers its keys; the next entry, with the table
    // back, loads the list. A row per way the window gets its activation
    // back after a box: at once, or later through the event loop, as a
    // window server gives it (the form draws the lines in between).
    void unreadableKindsGiveOneBoxPerEntry_data()
    {
        QTest::addColumn<int>("back");
        QTest::newRow("activation back at once") << int(FocusTakingMessages::Activation::AtOnce);
        QTest::newRow("activation back later") << int(FocusTakingMessages::Activation::Later);
    }
    void unreadableKindsGiveOneBoxPerEntry()
    {
        QFETCH(int, back);
        Host host(1, yen(1000));
        auto* other = new QLineEdit(&host.form);
        other->setObjectName(QStringLiteral("other"));
        host.form.layout()->addWidget(other);
        FormDriver d(&host.form);
        d.focus(QStringLiteral("other"));
        Ado::Connection& cn = m_db->connection();
        cn.Execute(QStringLiteral("ALTER TABLE RMEISAI RENAME TO RMEISAI_AWAY"));
        // This failure is reported to the ordinary message service, because the focus-taking one
        // does not exist yet. The counts below therefore start at zero.
        host.ctl->Requery();  // drawn while the focus is elsewhere: its own box
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11001")});

        FocusTakingMessages boxes{FocusTakingMessages::Activation(back)};
        // The focus is set directly and the redraw follows without settling, so both fall into the
        // same entry. Each could read the list and bring its own box; one is allowed.
        host.combo()->setFocus(Qt::TabFocusReason);
        host.ctl->Requery();  // the form draws the lines as they are entered
        d.settle();
        QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("11001")});
        QVERIFY(d.hasFocus(QStringLiteral("cmb_Kinsyu")));
        // Enter on the empty money kind ends the entry each time and reports it, ten times here,
        // without trying the list again and without a further box.
        for (int i = 0; i < 10; ++i)
            d.enter();
        QCOMPARE(boxes.Count(), 1);
        QCOMPARE(host.events.count(QStringLiteral("NextControl")), 10);
        // Key 01's read counts for the entry that follows it.
        d.focus(QStringLiteral("other"));
        // The failed read before the save gives the second box, and the entry right after it gives
        // none.
        QVERIFY(!host.ctl->KinsyuReady());
        d.focus(QStringLiteral("cmb_Kinsyu"));
        d.settle();
        QCOMPARE(boxes.Count(), 2);

        cn.Execute(QStringLiteral("ALTER TABLE RMEISAI_AWAY RENAME TO RMEISAI"));
        // The money kind already has the focus, so this is no new entry and the list stays empty
        // although the table is back. Going out and in again loads it.
        d.focus(QStringLiteral("cmb_Kinsyu"));
        QCOMPARE(host.ctl->KinsyuNames(), QStringList{});
        d.focus(QStringLiteral("other"));
        d.focus(QStringLiteral("cmb_Kinsyu"));
        d.settle();
        QCOMPARE(boxes.Count(), 2);
        QCOMPARE(host.ctl->KinsyuNames(),
                 (QStringList{QStringLiteral("現金"), QStringLiteral("クレジット"), QStringLiteral("値引")}));
        QVERIFY(host.ctl->KinsyuReady());
    }

    // The boxes of the control's failures, one failing step each, with the
    // title and source each carries.
    void boxTitlesOfTheFailures_data()
    {
        // The step names a branch of the test below. Just the failed entry check carries a title;
        // the two database failures have an empty title and source.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("source");
        QTest::newRow("own connection") << QStringLiteral("connect") << QStringLiteral("11004") << QString() << QString();
        QTest::newRow("money kinds") << QStringLiteral("kinds") << QStringLiteral("11001") << QString() << QString();
        QTest::newRow("entry check") << QStringLiteral("check") << QStringLiteral("50020")
                                     << QStringLiteral("SlipPay") << QString();
    }
    void boxTitlesOfTheFailures()
    {
        QFETCH(QString, step);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, source);
        if (step == QLatin1String("connect")) {
            // A file in a directory that does not exist cannot be opened. Both settings get the
            // same path, so neither offers a way round the failure.
            const QString nowhere = QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db");
            m_settings->set(QStringLiteral("DBPARMC"), nowhere);
            m_settings->set(QStringLiteral("DBPARMS"), nowhere);
            // The slip values cannot be read either: the creation raises
            // after the box.
            QVERIFY(ShopTest::Raised([] { SlipPayCtl::SlipPayU1 ctl; }));
        } else if (step == QLatin1String("kinds")) {
            // Dropped before the Host is made, so the very first load of the kinds fails.
            m_db->connection().Execute(QStringLiteral("DROP TABLE RMEISAI"));
            Host host(1);
        } else {
            Host host(1, yen(1000));
            FormDriver d(&host.form);
            choose(d, host, QStringLiteral("クレジット"));
            d.enter();
            d.type(QStringLiteral("12"));
            d.enter();
            d.enter();
            d.enter();
            d.enter();
            QVERIFY(d.hasFocus(QStringLiteral("txt_SellMny")));
            // Enter on an empty amount. For a card this is refused with 50020, whereas cash would
            // take the whole balance, which is why the test goes through the partner fields.
            d.enter();
        }
        // More boxes may follow the first one, so the count has just a lower limit and the first
        // request alone is examined. The service keeps it after the control is gone.
        QVERIFY(m_msgs->Count() >= 1);
        const Platform::MessageRequest first = m_msgs->Shown().first();
        QCOMPARE(first.code, code);
        QCOMPARE(first.title, title);
        QCOMPARE(first.source, source);
    }

    // The key numbers and the confirmed flag mark their design data as
    // changed; a control newly placed starts with empty fields and the
    // wide grid.
    void designDataMarksAndNewPlacement()
    {
        Host host(1);
        QStringList marks;
        connect(host.ctl, &SlipPayCtl::SlipPayU1::PropertyChanged, host.ctl, [&](const QString& n) { marks << n; });
        host.ctl->setKakuteiFlg(QStringLiteral("1"));
        host.ctl->setUpdateFncNo(2);
        host.ctl->setSansyoFncNo(5);
        host.ctl->setLineDelFncNo(6);
        host.ctl->setKakuteiFncNo(8);
        // The protected line count and the balance belong to the slip at hand and not to the
        // design data, so these two calls must leave no mark in the list.
        host.ctl->setProtctLine(1);
        host.ctl->setNyukinZan(yen(5));
        QCOMPARE(marks, (QStringList{QStringLiteral("Kakutei"), QStringLiteral("UpdateFncNo"),
                                     QStringLiteral("SansyoFncNo"), QStringLiteral("LineDelFncNo"),
                                     QStringLiteral("KakuteiFncNo")}));

        // Fills the entry fields and the total through the bag, so that the emptying below has
        // something to clear; the total is checked to make sure the values arrived.
        Platform::PropertyBag bag;
        bag.WriteProperty(QStringLiteral("ocx_Torihiki"), QStringLiteral("0012"), QString());
        bag.WriteProperty(QStringLiteral("ocx_NyukinKaisu"), QStringLiteral("0003"), QString());
        bag.WriteProperty(QStringLiteral("ocx_StrMonth"), QStringLiteral("4"), QString());
        bag.WriteProperty(QStringLiteral("txt_NyukinMemo"), QStringLiteral("メモ"), QString());
        bag.WriteProperty(QStringLiteral("txt_SellMny"), QStringLiteral("100"), QString());
        bag.WriteProperty(QStringLiteral("lblGoukei_Caption"), QStringLiteral("1,000"), QString());
        host.ctl->ReadProperties(bag);
        QCOMPARE(host.total(), QStringLiteral("1,000"));
        host.ctl->InitProperties();
        Platform::PropertyBag written;
        host.ctl->WriteProperties(written);
        // A value equal to its default is not written, so an emptied field leaves no key in the
        // bag and reading it gives the "-" passed as a fallback.
        for (const char* key :
             {"ocx_Torihiki", "ocx_NyukinKaisu", "ocx_StrMonth", "txt_NyukinMemo", "txt_SellMny", "lblGoukei_Caption"})
            QCOMPARE(written.ReadProperty(QLatin1String(key), QStringLiteral("-")).toString(), QStringLiteral("-"));
        QCOMPARE(host.grid()->width(), Platform::TwipsToPixels(8765));
    }

    // The right button on the partner code, instalments, first month and
    // amount shows the control's own menu (one item), never the edit menu.
    void rightButtonShowsTheControlsMenu()
    {
        Host host(1, yen(1000));
        FormDriver d(&host.form);
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        auto* menu = host.ctl->findChild<QMenu*>(QStringLiteral("MenuPOP"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->objectName(), QStringLiteral("MenuPOPSUB"));
        // The amount is a line edit itself, while the code fields are widgets with a line edit
        // inside. The events must go to the inner one, as that is what a clerk's pointer would
        // hit.
        const auto inner = [&](const char* name) {
            QWidget* field = host.ctl->findChild<QWidget*>(QLatin1String(name));
            QLineEdit* edit = qobject_cast<QLineEdit*>(field);
            return edit ? edit : field->findChild<QLineEdit*>();
        };
        for (const char* name : {"ocx_Torihiki", "ocx_NyukinKaisu", "ocx_StrMonth", "txt_SellMny"}) {
            QLineEdit* edit = inner(name);
            QVERIFY2(edit && edit->isEnabled(), name);
            QVERIFY(!menu->isVisible());
            // Pressing the button through Qt Test does not produce the context menu event that a
            // window system would add, so it is sent by hand between press and release.
            QTest::mousePress(edit, Qt::RightButton, {}, QPoint(5, 5));
            QContextMenuEvent asked(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(edit, &asked);
            QTest::mouseRelease(edit, Qt::RightButton, {}, QPoint(5, 5));
            QVERIFY2(menu->isVisible(), name);
            // Whichever pop-up is active must be the control's own menu; an edit menu opened over
            // it would show here. Hiding it lets the next field start with the menu closed.
            QVERIFY(!QApplication::activePopupWidget() || QApplication::activePopupWidget() == menu);
            menu->hide();
        }
        QCOMPARE(m_msgs->Count(), 0);
    }

    // A stored row's memo column stands at the left, at the foot of its cell.
    void storedRowsMemoColumnAlignment()
    {
        Host host(1, yen(1000));
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("500"));
        QCOMPARE(host.grid()->ColAlignment(4), int(Platform::FlexGrid::flexAlignLeftBottom));
    }

    void screenshot()
    {
        // Draws a typical slip for the eye and checks nothing beyond the key steps themselves:
        // cash 20,000 and a card payment of 28,000 are stored, and a discount is left half
        // entered, so the picture shows both the grid and a filled entry row. Without a place to
        // write to, no picture is saved.
        Host host(1, yen(50000));
        host.line(QStringLiteral("01"), 48000, QStringLiteral("1"), 1);
        FormDriver d(&host.form);
        pay(d, host, QStringLiteral("現金"), QStringLiteral("20000"));
        choose(d, host, QStringLiteral("クレジット"));
        d.enter();
        d.type(QStringLiteral("12"));
        d.enter();
        d.type(QStringLiteral("3"));
        d.enter();
        d.type(QStringLiteral("4"));
        d.enter();
        d.type(QStringLiteral("ボーナス"));
        d.enter();
        d.type(QStringLiteral("28000"));
        d.enter();
        choose(d, host, QStringLiteral("値引"));
        d.enter();
        const QString dir = QStringLiteral("/work/shots/pay");
        if (QDir().mkpath(dir))
            host.form.grab().save(dir + QStringLiteral("/slippay-") + kEngine + QStringLiteral(".png"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The generated moc code is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_SlipPay)
#include "tst_slippay.moc"
