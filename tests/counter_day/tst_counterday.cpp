// A day at the counter of shop 001 (the demo shop), one step after the
// other on one database, through the programs' screens driven with keys as
// a clerk drives them: a walk-in received and the visit slip printed; the
// roster finding nobody, the customer registered and her eyeglass
// examination recorded; her glasses ordered with a deposit (receipt and
// tailoring voucher printed) and delivered later with the balance paid
// (receipt and purchase slip with warranty printed); contact lenses sold at
// a second terminal, and that slip, held there for a correction, refused at
// a third; a petty cash payment; her warranty card, chart and sales table
// from the list program; and the day's exchange through head office to
// shop 002. Every print goes to the print hook: its text is read back from
// PDF (pdftotext) and its barcode from a picture (zbarimg). At the end the
// day's sales, cash, open receivables and stock journal agree, and the
// glasses come back: their return refunds what was paid.
//
// The engine is named by COUNTER_DAY_ENGINE ("sqlite" or "pg"); a step that
// builds on an earlier one skips when that one left nothing to build on.

#include "ReceptionC1.h"
#include "ReceptionF1.h"
#include "ReceptionParts.h"

#include "CustCallF1.h"
#include "CustEntryLink.h"
#include "HitListC1.h"
#include "HitListF1.h"
#include "HitListH1.h"

#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "CustEntryH1.h"

#include "SlipEntryF1.h"
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"
#include "GoodsPickC1.h"

#include "PettyCashF1.h"

#include "CondDefDialogs.h"
#include "CondDefF1.h"
#include "CondProgram.h"
#include "ListPrintF1.h"
#include "ListPrintF2.h"
#include "ListPrintF3.h"
#include "ListPrintH2.h"
#include "MasterLib.h"
#include "SysCommon.h"

#include "CustSendC1.h"
#include "CustSendC2.h"
#include "CustSendTypes.h"

#include "Ado.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "PrintCapture.h"
#include "SlipProgramDriver.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "Settings.h"
#include "TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QTabBar>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Platform::Testing::FormDriver;
using namespace Platform::Reports;

namespace {

const QString kShop = QStringLiteral("001");
const QString kOtherShop = QStringLiteral("002");

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

QString scalar(Ado::Connection& cn, const QString& sql)
{
    Ado::Recordset rs = cn.Query(sql);
    return rs.Eof() ? QStringLiteral("<none>") : (rs.Fields(0).IsNull() ? QStringLiteral("NULL") : rs.Fields(0).Text());
}

QStringList rows(Ado::Connection& cn, const QString& sql)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.Fields(i).IsNull() ? QStringLiteral("NULL") : rs.Fields(i).Text());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Registration as the roster opens it: counted, never opened here (the
// roster finds nobody to open).
class EntryCount : public HitListLib::CustEntryLink {
public:
    int calls = 0;
    bool ShowForm(const QString&, const QString&, int, int, const QString&) override
    {
        ++calls;
        return false;
    }
    long ret() const override { return -1; }
    bool START_FLG() const override { return true; }
};

struct Caption : CustSendLib::Label {
    QString text;
    void setCaption(const QString& t) override { text = t; }
};

const QString kFrame = QStringLiteral("1000000000011");  // 30,000
const QString kLens = QStringLiteral("2000000000017");   // 12,000 an eye
const QString kContacts = QStringLiteral("3000000000016");  // 2,800 an eye

// A terminal of the slip program: the form as the program shows it after
// its start, with the program's own controls, for a business and a
// processing kind.
struct SlipTerminal : SlipProgramTest::Program {
    using Program::Program;
    // The slip number (issued), the customer header, the staff and the two
    // salesmen: the focus ends on the first goods line.
    QString header(const QString& kanji, const QString& kana, const QString& tel, const QString& age)
    {
        d->focus(QStringLiteral("txtInqNo"));
        field({});
        const QString no = d->text(QStringLiteral("txtInqNo"));
        for (const QString& t : {kanji, kana, tel, QString(), QString(), age})
            field(t);
        field(QStringLiteral("0000001"));
        field({});
        field({});
        return no;
    }
    // Away from a dialog the window system would hand the activation back.
    void backHere()
    {
        QApplication::setActiveWindow(form.get());
        d->settle();
    }
    // A pair of contact lenses on the goods line that has the focus, paid in
    // cash, Enter on through the payment lines and the free items to the
    // deposit and past it: the register key is on.
    void contactsPaidInCash()
    {
        field(kContacts);
        backHere();
        QVERIFY(keyOn(5));
        d->fkey(5);
        QVERIFY2(chooseMoney(QStringLiteral("現金")), qPrintable(at()));
        field(QStringLiteral("6160"));
        for (int i = 0; i < 12 && at() != QLatin1String("txt_Money"); ++i)
            field({});
        QCOMPARE(at(), QStringLiteral("txt_Money"));
        field({});
    }
};

} // namespace

class tst_CounterDay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void walkInReceivedAndVisitSlipPrinted();
    void rosterFindsNobodyAndCustomerRegistered();
    void eyeglassExaminationRecorded();
    void glassesOrderedWithADeposit();
    void glassesDeliveredWithTheBalance();
    void secondTerminalSellsThirdIsRefused();
    void walkInSoldByReceptionNumber();
    void customerSoldOverTwoPages();
    void pettyCashPayment();
    void conditionAndListPrint();
    void exchangeThroughHeadOffice();
    void totalsOfTheDayAgree();
    void deliveredGlassesReturned();

private:
    // The shop a terminal stands in from now on: its code in the settings.
    void at(const QString& shop) { m_settings->set(QStringLiteral("termcd"), shop); }
    // The terminal of the shop acting from now on, as its locks name it.
    void terminal(const QString& name) { qputenv("SHOP_TERMINAL", name.toUtf8()); }
    QList<Page> takePrinted()
    {
        QList<Page> p;
        p.swap(m_printed);
        m_devices.clear();
        return p;
    }

    QString m_engine;
    std::unique_ptr<ShopTest::TestDb> m_shop, m_ho, m_other;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
    QTemporaryDir m_dir;
    PrintHook m_previousHook;
    PrintDialogHook m_previousDialog;
    QList<Page> m_printed;
    QStringList m_devices;   // the printer of each print job, in order

    // What the day has made so far.
    QString m_inqNo;          // the walk-in's reception number
    QString m_order;          // the glasses slip
    bool m_delivered = false; // the glasses delivered
    bool m_examined = false;  // the customer's examination saved
    qint64 m_customer = 0;    // the registered customer's key
    QStringList m_sales;      // slip numbers saved today
    QStringList m_contactSales; // those of them that sold a pair of contact lenses
};

void tst_CounterDay::initTestCase()
{
    m_engine = qEnvironmentVariable("COUNTER_DAY_ENGINE", QStringLiteral("sqlite"));
    m_shop = ShopTest::TestDb::forEngine(m_engine, true);
    if (!m_shop)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for the counter day");
    m_ho = ShopTest::TestDb::forEngine(m_engine);
    m_other = ShopTest::TestDb::forEngine(m_engine);
    QVERIFY(m_ho && m_other);
    m_settings = std::make_unique<ShopTest::TestSettings>(m_shop->connectionString(), m_ho->connectionString(),
                                                          QStringLiteral("1"), QStringLiteral("000001"), kShop);
    m_msgs = std::make_unique<Platform::ScriptedMessageService>();
    m_previousHook = SetPrintHook([this](const QList<Page>& pages, const PrinterSetup& setup) {
        m_printed << pages;
        m_devices << setup.DeviceName;
        return true;
    });
    m_previousDialog = SetPrintDialogHook([](PrinterSetup&) { return true; });

    // Head office knows both shops; each shop reaches head office's picture
    // share and stands as a registering shop.
    for (const QString& s : {kShop, kOtherShop})
        m_ho->connection().Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) VALUES (") +
                                   Ado::Sql::Text(s) + QStringLiteral(", 'shop', '1')"));
    for (ShopTest::TestDb* db : {m_shop.get(), m_other.get()}) {
        db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO IN (1150, 2120)"));
        db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1150, '1')"));
        db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2120, ") +
                                 Ado::Sql::Text(QStringLiteral("PICT\\JPG\\")) + QStringLiteral(")"));
    }
    const QString shares = m_dir.filePath(QStringLiteral("unc"));
    QDir().mkpath(shares + QLatin1Char('/') + Ado::ServerName(m_ho->connectionString()) + QStringLiteral("/PICT/JPG"));
    m_settings->set(QStringLiteral("ShareRoot"), shares);
    m_settings->set(QStringLiteral("PictureRoot"), m_dir.filePath(QStringLiteral("shop")));
    // The vouchers and the receipt of what was paid in cash are the demo
    // shop's own.
    // The reception's print key: the slip printed as the clerk chooses.
    m_settings->set(QStringLiteral("prtbtn"), QStringLiteral("1"));
}

void tst_CounterDay::cleanupTestCase()
{
    SetPrintHook(m_previousHook);
    SetPrintDialogHook(m_previousDialog);
}

void tst_CounterDay::init()
{
    m_msgs->Clear();
    m_printed.clear();
    m_devices.clear();
    at(kShop);
    terminal(QStringLiteral("T1"));
    m_settings->set(QStringLiteral("DBPARMC"), m_shop->connectionString());
}

// 1. A walk-in received at reception; the visit slip prints with the
// reception number as its barcode.
void tst_CounterDay::walkInReceivedAndVisitSlipPrinted()
{
    ReceptionLib::ReceptionC1 c(ReceptionLib::DefaultParts());
    int ended = 0;
    connect(&c, &ReceptionLib::ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    bool honbu = false;
    QString other;
    c.Show(2, kShop, 0, 0, QString(), honbu, other);
    ReceptionLib::ReceptionF1* f = c.form();
    QVERIFY2(f, qPrintable(m_msgs->Codes().join(u' ')));
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->windowTitle(), QStringLiteral("来店登録"));
    QVERIFY(d.hasFocus(QStringLiteral("txtName")));
    d.type(QStringLiteral("南　春子"));
    d.enter();
    d.type(QStringLiteral("ﾐﾅﾐ ﾊﾙｺ"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
    d.key(Qt::Key_Down);   // 女性
    d.enter();
    d.enter();             // the era as offered (昭和)
    QVERIFY(d.hasFocus(QStringLiteral("txtBirth")));
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("550512"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTel")));
    d.type(QStringLiteral("03-5555-1234"));
    d.enter();
    d.fkey(7);   // the glasses slip, printed at once
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(ended, 1);

    const QStringList saved = rows(m_shop->connection(),
                                   QStringLiteral("SELECT RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_KNAME, RC_NAME, RC_SEX, "
                                                  "RC_BIRTHDAY, RC_TEL, RC_COME_DATE FROM URECEPT"));
    QCOMPARE(saved.size(), 1);
    m_inqNo = saved[0].section(QLatin1Char('|'), 0, 0);
    QCOMPARE(saved[0], m_inqNo + QStringLiteral("|001|2|ﾐﾅﾐ ﾊﾙｺ|南　春子|2|1980/05/12|03-5555-1234|") + today());

    const QList<Page> slip = takePrinted();
    QCOMPARE(slip.size(), 1);
    const QString text = ShopTest::PrintCapture::Text(slip);
    for (const char* t : {"来店伝票", "新宿本店", "(001)", "ﾐﾅﾐ ﾊﾙｺ", "南", "春子", "昭和 55年 05月 12日", "自宅 03-5555-1234"})
        QVERIFY2(text.contains(QString::fromUtf8(t)), t);
    QCOMPARE(ShopTest::PrintCapture::Barcodes(slip[0]), QStringList{m_inqNo});
}

// 2. The roster finds nobody by the kana prefix; the customer is
// registered with names, birthday by era and phone.
void tst_CounterDay::rosterFindsNobodyAndCustomerRegistered()
{
    {
        HitListLib::State() = HitListLib::SearchState();
        auto entry = std::make_shared<EntryCount>();
        Outside::ScopedRegistration<HitListLib::CustEntryLink> reg(HitListLib::kCustEntryProgId, [entry] { return entry; });
        CustCallApp::CustCallF1 screen(&m_shop->connection(), kShop);
        FormDriver d(&screen);
        // A visit: the clerk picks 再来 in the processing kind, which opens
        // the search items (the company of this shop starts elsewhere).
        auto* proc = d.child<QComboBox>(QStringLiteral("cmb_Proc"));
        d.focus(QStringLiteral("cmb_Proc"));
        while (proc->currentIndex() > 1) d.key(Qt::Key_Up);
        while (proc->currentIndex() < 1) d.key(Qt::Key_Down);
        d.enter();
        d.focus(QStringLiteral("txt_CSkname"));
        d.type(QStringLiteral("ﾐﾅﾐ"));
        d.enter();
        d.fkey(1);
        d.settle();
        HitListLib::HitListF1* list = screen.hitList()->listWindow();
        QVERIFY2(!list || !list->isVisible() || list->grid()->Rows() <= 1, "the roster lists somebody");
        QCOMPARE(entry->calls, 0);
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("21034")});   // 該当する顧客がありません。
        QVERIFY(!screen.isHidden());
    }
    m_msgs->Clear();

    CustEntryLib::CustEntryC1 entry(m_shop->connectionString(), std::make_unique<Outside::RecordLock>(m_shop->connectionString()));
    QSignalSpy ends(&entry, &CustEntryLib::CustEntryC1::ShowFormEnd);
    entry.ShowForm(kShop, QStringLiteral("0"), CustEntryLib::kbn_Sinki, CustEntryLib::emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    // The chart number first; Enter leads on to the kana name.
    QVERIFY(d.hasFocus(QStringLiteral("txt_KaruteNo")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));
    d.type(QStringLiteral("ﾐﾅﾐ ﾊﾙｺ"));
    d.enter();
    d.commit(QStringLiteral("南　春子"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Sex")));
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Down);   // 女性
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Birthday")));
    d.enter();                                   // 昭和 as offered
    d.type(QStringLiteral("550512"));            // 昭和55年5月12日
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_1")));
    d.type(QStringLiteral("03-5555-1234"));
    d.enter();
    d.fkey(1);
    d.settle();
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.takeFirst().at(0).toInt(), 0);
    const QStringList base = rows(m_shop->connection(),
                                  QStringLiteral("SELECT CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_CUSTOM_MEI, CUBS_SEX, "
                                                 "CUBS_BIRTH_DT, CUBS_HOME_TEL, CUBS_DATA_FLG FROM CBASE WHERE CUBS_KANA_MEI = ") +
                                      Ado::Sql::Text(QStringLiteral("ﾐﾅﾐ ﾊﾙｺ")));
    QCOMPARE(base.size(), 1);
    m_customer = base[0].section(QLatin1Char('|'), 0, 0).toLongLong();
    QVERIFY(m_customer > 0);
    QCOMPARE(base[0].section(QLatin1Char('|'), 1), QStringLiteral("001|南　春子|2|1980/05/12|03-5555-1234|0"));
    // Queued for the day's exchange.
    QCOMPARE(m_shop->count(QStringLiteral("CMENTE_T"),
                           QStringLiteral("MTRN_UNIQUE_KEY = %1 AND MTRN_TRANSE_FLG = 0").arg(Ado::Sql::Integer(m_customer))),
             1L);
}

// 2 (continued). The customer opened again and her eyeglass examination
// of today recorded with its prescription.
void tst_CounterDay::eyeglassExaminationRecorded()
{
    if (!m_customer)
        QSKIP("no customer was registered (step 2)");
    CustEntryLib::CustEntryC1 entry(m_shop->connectionString(), std::make_unique<Outside::RecordLock>(m_shop->connectionString()));
    QSignalSpy ends(&entry, &CustEntryLib::CustEntryC1::ShowFormEnd);
    entry.ShowForm(kShop, QString::number(m_customer), CustEntryLib::kbn_Sairai, CustEntryLib::emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    d.key(Qt::Key_PageDown);
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    // Along the pages shown to the eyeglass history.
    const auto history = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CustEntryF6") && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };
    for (int i = 0; i < 6 && !history(); ++i) {
        if (!d.hasFocus(QStringLiteral("tab_Control")))
            d.focus(QStringLiteral("tab_Control"));   // a free-item page took the focus
        d.key(Qt::Key_Right);
        d.settle();
    }
    QWidget* f6 = history();
    QVERIFY(f6);
    FormDriver g(f6);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QVERIFY(grid);
    // The form takes keys once its start-up timer has run.
    QTRY_VERIFY(f6->isEnabled());
    g.focus(QStringLiteral("txt_KenganDate"));
    g.enter();   // today
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), today());
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    for (int i = 0; i < 3 && !g.hasFocus(QStringLiteral("txt_SPH")); ++i) {
        g.enter();
        g.settle();
    }
    QVERIFY(g.hasFocus(QStringLiteral("txt_SPH")));
    for (const char* v : {"-250", "-50", "180"}) {
        g.type(QString::fromLatin1(v));
        g.enter();
        g.settle();
    }
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("-2.50"));
    QCOMPARE(grid->TextMatrix(0, 7), QStringLiteral("-0.50"));
    QCOMPARE(grid->TextMatrix(0, 8), QStringLiteral("180"));
    // Key 1 hands the customer back to the customer form, which saves it.
    g.fkey(1);
    d.settle();
    QCOMPARE(m_msgs->Count(), 0);
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.takeFirst().at(0).toInt(), 0);
    const QString where = QStringLiteral(" WHERE GLS_UNIQUE_KEY = %1").arg(Ado::Sql::Integer(m_customer));
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT GLS_STORE_NO, GLS_HISTORY_NO, GLS_EXAM_DT FROM CGLASBS") + where),
             QStringList{QStringLiteral("001|1|") + today()});
    Ado::Recordset rs = m_shop->connection().Query(QStringLiteral("SELECT GLS_S_1, GLS_C_1, GLS_AX_1 FROM CGLASDTL") + where +
                                                   QStringLiteral(" AND GLS_HISTORY_NO = 1 AND GLS_KIND1 = 1"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), -2.5);
    QCOMPARE(rs.Fields(1).Value().toDouble(), -0.5);
    QCOMPARE(rs.Fields(2).Value().toDouble(), 180.0);
    m_examined = true;
}

// 3. The glasses of the registered customer ordered with a deposit: a
// frame and a pair of lenses, to be handed over today, 20,000 paid in cash;
// the deposit receipt and the tailoring voucher print, the slip number the
// voucher's barcode.
void tst_CounterDay::glassesOrderedWithADeposit()
{
    if (!m_customer)
        QSKIP("no customer was registered (step 2)");
    SlipTerminal p(QStringLiteral("02"), QStringLiteral("0"));
    QCOMPARE(p.form->windowTitle(), QStringLiteral("お承り・伝票入力"));
    const QString no = p.header(QStringLiteral("南 春子"), QStringLiteral("ミナミ ハルコ"), QStringLiteral("0355551234"),
                                QStringLiteral("46"));
    QCOMPARE(no.size(), 13);
    QCOMPARE(p.at(), QStringLiteral("txtPlanDate"));
    p.field(today());
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    // The frame with 1,000 off; the lenses with 10 % off, their add-ons
    // passed over.
    p.field(kFrame);
    p.choose(2);
    QCOMPARE(p.at(), QStringLiteral("txtKingaku"));
    p.field(QStringLiteral("1000"));
    GoodsPickLib::SetDialogScript([](QDialog* dialog) {
        FormDriver pick(dialog);
        pick.key(Qt::Key_Escape);
        pick.key(Qt::Key_Escape);
    });
    p.field(kLens);
    GoodsPickLib::SetDialogScript(nullptr);
    p.backHere();
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    p.choose(1);
    p.field(QStringLiteral("10"));
    QVERIFY(p.keyOn(5));
    p.d->fkey(5);
    QVERIFY2(p.chooseMoney(QStringLiteral("現金")), qPrintable(p.at()));
    p.field(QStringLiteral("20000"));
    for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), QString());

    const QString inq = Ado::Sql::Text(no);
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_TANTOU_CD "
                                                       "FROM RTRANH WHERE TH_INQ_NO = ") + inq),
             QStringList{QStringLiteral("02|50600|5060|20000|0000001")});
    // The open order, nothing delivered yet, no receivable.
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT JH_WATASHI_FLG, JH_PLAN_DATE, JH_TOTAL_MNY, JH_TAX_MNY, JH_INTOTAL_MNY "
                                                       "FROM RJZANH WHERE JH_INQ_NO = ") + inq),
             QStringList{QStringLiteral("0|") + today() + QStringLiteral("|50600|5060|20000")});
    QCOMPARE(m_shop->count(QStringLiteral("RUKAKEH"), QStringLiteral("UH_INQ_NO = ") + inq), 0L);
    // An order moves no stock.
    QCOMPARE(m_shop->count(QStringLiteral("IZTRN"), QStringLiteral("INQ_NO = ") + inq), 0L);
    // The receipt of the deposit, then the tailoring voucher with the slip
    // number as its barcode, both on the voucher printer.
    QCOMPARE(m_devices, (QStringList{QStringLiteral("お仕立券"), QStringLiteral("お仕立券")}));
    const QList<Page> printed = takePrinted();
    QCOMPARE(printed.size(), 2);
    const QString receipt = ShopTest::PrintCapture::Text({printed[0]});
    for (const char* t : {"領収書", "\\ 20,000", "新宿本店", "TEL：03-3350-1111"})
        QVERIFY2(receipt.contains(QString::fromUtf8(t)), qPrintable(receipt));
    QVERIFY(receipt.contains(no));
    const QString voucher = ShopTest::PrintCapture::Text({printed[1]});
    for (const char* t : {"お仕立てカード", "南 春子", "非球面レンズ １．６０", "チタンフレーム ＳＫ－１０１", "55,660", "20,000",
                          "35,660"})
        QVERIFY2(voucher.contains(QString::fromUtf8(t)), qPrintable(t + (QStringLiteral("\n") + voucher)));
    QCOMPARE(ShopTest::PrintCapture::Barcodes(printed[1]), QStringList{no});
    m_order = no;
}

// 4. Later the same day the glasses are delivered, the balance paid in
// cash: the register asks the balance alone and gives the change on what is
// handed over; the receipt of that cash and the purchase slip with its
// warranty print, and the goods leave stock at delivery.
void tst_CounterDay::glassesDeliveredWithTheBalance()
{
    if (m_order.isEmpty())
        QSKIP("no glasses were ordered (step 3)");
    SlipTerminal p(QStringLiteral("03"), QStringLiteral("0"));
    QCOMPARE(p.form->windowTitle(), QStringLiteral("お渡し・伝票入力"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field(m_order);
    // The order loaded, its staff kept, the focus on its totals: key 7
    // takes the payment.
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000001"));
    QVERIFY(p.keyOn(7));
    p.d->fkey(7);
    QVERIFY2(p.chooseMoney(QStringLiteral("現金")), qPrintable(p.at()));
    p.field(QStringLiteral("35660"));
    for (int i = 0; i < 8 && p.at() != QLatin1String("txt_Money"); ++i)
        p.field({});
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    // Paid 55,660 in all, of it 35,660 in cash now; 40,000 handed over
    // gives 4,340 back.
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_3")), QStringLiteral("55,660"));
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_4")), QStringLiteral("0"));
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_5")), QStringLiteral("35,660"));
    p.field(QStringLiteral("40000"));
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_6")), QStringLiteral("4,340"));
    QCOMPARE(p.at(), QStringLiteral("txt_Kaknin"));
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    // The receipt, for the cash taken at delivery (the deposit had its own
    // with the order), and the purchase slip with its warranty, nothing
    // left to pay.
    const QList<Page> printed = takePrinted();
    QCOMPARE(printed.size(), 2);
    const QString receipt = ShopTest::PrintCapture::Text({printed[0]});
    QVERIFY2(!receipt.contains(QStringLiteral("55,660")), qPrintable(receipt));
    for (const char* t : {"領収書", "\\ 35,660", "新宿本店"})
        QVERIFY2(receipt.contains(QString::fromUtf8(t)), qPrintable(receipt));
    QVERIFY(receipt.contains(m_order));
    const QString voucher = ShopTest::PrintCapture::Text({printed[1]});
    for (const char* t : {"お買上票／保証書", "南 春子", "お渡し日", "担 当 田中 美咲", "非球面レンズ １．６０",
                          "チタンフレーム ＳＫ－１０１", "55,660 円", "未入金                          0円", "5,060 円"})
        QVERIFY2(voucher.contains(QString::fromUtf8(t)), qPrintable(t + (QStringLiteral("\n") + voucher)));
    QCOMPARE(ShopTest::PrintCapture::Barcodes(printed[1]), QStringList{m_order});
    const QString inq = Ado::Sql::Text(m_order);
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT JH_WATASHI_FLG, JH_WATASHI_DATE, JH_INTOTAL_MNY FROM RJZANH WHERE JH_INQ_NO = ") + inq),
             QStringList{QStringLiteral("1|") + today() + QStringLiteral("|20000")});
    QCOMPARE(m_shop->count(QStringLiteral("RUKAKEH"), QStringLiteral("UH_INQ_NO = ") + inq), 0L);
    // Paid in all: the deposit and the balance; in cash and received at
    // delivery: the balance. The deposit rides along as 81 under the cash
    // transaction code.
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_IN_MNY, TH_INCASH_MNY "
                                                       "FROM RTRANH WHERE TH_INQ_NO = ") +
                                            inq + QStringLiteral(" AND TH_GYOUMU_CD = '03'")),
             QStringList{QStringLiteral("50600|5060|55660|35660|35660")});
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TM_MEISAI_CD, TM_TORI_CD1, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                                            QStringLiteral(" AND TM_GYOUMU_CD = '03' AND TM_MEISAI_CD > '70' ORDER BY TM_MEISAI_CD")),
             (QStringList{"71|71|35660", "81|71|20000"}));
    // The stock journal: the frame and the two lenses out at delivery.
    QStringList moved = rows(m_shop->connection(), QStringLiteral("SELECT GOODS_CD, TORI_CD, TORI_QTY, TORI_AMT FROM IZTRN WHERE INQ_NO = ") +
                                                       inq + QStringLiteral(" AND JYOTAI_KBN = '0' ORDER BY GOODS_CD"));
    for (QString& r : moved)
        r.remove(QRegularExpression(QStringLiteral("\\.0+(?=\\||$)")));
    QCOMPARE(moved, (QStringList{"1000000000011|11|1|29000", "2000000000017|11|2|21600"}));
    m_sales << m_order;
    m_delivered = true;
}

// 5. A second terminal sells contact lenses; then, while it has that slip
// open for a correction, a third terminal tries the same slip and is
// refused.
void tst_CounterDay::secondTerminalSellsThirdIsRefused()
{
    terminal(QStringLiteral("T2"));
    SlipTerminal two(QStringLiteral("01"), QStringLiteral("0"));
    const QString no = two.header(QStringLiteral("北 夏子"), QStringLiteral("キタ ナツコ"), QStringLiteral("0312345678"),
                                  QStringLiteral("30"));
    QCOMPARE(no.size(), 13);
    QCOMPARE(two.at(), QStringLiteral("cmbSyubetu"));
    two.contactsPaidInCash();
    QVERIFY(two.keyOn(1));
    two.d->fkey(1);
    QCOMPARE(m_msgs->Count(), 0);
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY FROM RTRANH WHERE TH_INQ_NO = ") +
                                            Ado::Sql::Text(no)),
             QStringList{QStringLiteral("5600|560|6160")});
    // A pair of lenses, one for each eye.
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TM_MEISAI_CD, TM_GOODS_CD, TM_QTY, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") +
                                            Ado::Sql::Text(no) + QStringLiteral(" ORDER BY TM_MEISAI_CD")),
             (QStringList{"06|3000000000016|2|5600", "61||0|560", "71||0|6160"}));
    m_sales << no;
    m_contactSales << no;

    // The second terminal takes the slip up again for a correction.
    SlipTerminal twoFix(QStringLiteral("01"), QStringLiteral("1"));
    twoFix.d->focus(QStringLiteral("txtInqNo"));
    twoFix.field(no);
    Outside::RecordLock probe(m_shop->connectionString(), {QStringLiteral("T99"), QStringLiteral("probe"), 1});
    QVERIFY2(probe.Holder(QStringLiteral("DENPYO"), no).startsWith(QStringLiteral("T2")),
             qPrintable(probe.Holder(QStringLiteral("DENPYO"), no)));
    QCOMPARE(m_msgs->Count(), 0);
    QCOMPARE(twoFix.at(), QStringLiteral("cmbSyubetu"));   // the slip loaded, on its goods

    // The third terminal tries the same slip: refused, its entry starts
    // again, the lock stays with the second.
    terminal(QStringLiteral("T3"));
    SlipTerminal three(QStringLiteral("01"), QStringLiteral("1"));
    three.d->focus(QStringLiteral("txtInqNo"));
    three.field(no);
    QCOMPARE(three.at(), QStringLiteral("txtInqNo"));
    QVERIFY(!three.keyOn(1));
    QVERIFY(probe.Holder(QStringLiteral("DENPYO"), no).startsWith(QStringLiteral("T2")));
    QCOMPARE(m_msgs->Count(), 0);
    m_msgs->QueueAnswer(Platform::vbYes);
    three.form->close();
    QVERIFY(probe.Holder(QStringLiteral("DENPYO"), no).startsWith(QStringLiteral("T2")));

    // The second gives the correction up: the slip is free again, unchanged.
    terminal(QStringLiteral("T2"));
    m_msgs->QueueAnswer(Platform::vbYes);
    twoFix.form->close();
    QCOMPARE(probe.Holder(QStringLiteral("DENPYO"), no), QString());
    QCOMPARE(m_shop->count(QStringLiteral("RTRANH"), QStringLiteral("TH_INQ_NO = ") + Ado::Sql::Text(no)), 1L);
}

// 5b. The walk-in of the morning buys contact lenses: the slip takes the
// reception number, brings the visitor from the reception and keeps the
// number as the slip's own; the save copies the slip's customer back into
// the reception.
void tst_CounterDay::walkInSoldByReceptionNumber()
{
    if (m_inqNo.isEmpty())
        QSKIP("nobody was received (step 1)");
    SlipTerminal p(QStringLiteral("01"), QStringLiteral("0"), [](SlipEntryApp::SlipEntryH1& h) { h.pust_Recept = QStringLiteral("1"); });
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field(m_inqNo);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(p.at(), QStringLiteral("txtTanto"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanaNm")), QStringLiteral("ﾐﾅﾐ ﾊﾙｺ"));
    QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("南　春子"));
    p.d->key(Qt::Key_A, Qt::ControlModifier);
    p.field(QStringLiteral("1"));
    QCOMPARE(p.d->text(QStringLiteral("txtTanto")), QStringLiteral("0000001"));
    p.field({});
    p.field({});
    QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
    p.contactsPaidInCash();
    QVERIFY(p.keyOn(1));
    p.d->fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    const QString inq = Ado::Sql::Text(m_inqNo);
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_GYOUMU_CD, TH_TOTAL_MNY, TH_TAX_MNY, TH_INCASH_MNY, TH_TANTOU_CD "
                                                       "FROM RTRANH WHERE TH_INQ_NO = ") + inq),
             QStringList{QStringLiteral("01|5600|560|6160|0000001")});
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT RC_KNAME, RC_TEL FROM URECEPT WHERE RC_INQ_NO = ") + inq),
             QStringList{QStringLiteral("ﾐﾅﾐ ﾊﾙｺ|03-5555-1234")});
    m_sales << m_inqNo;
    m_contactSales << m_inqNo;
}

// 5c. The registered customer, handed over by the roster, buys contact
// lenses on two slip pages; the clerk goes back to the first page and
// registers: both pages keep the customer.
void tst_CounterDay::customerSoldOverTwoPages()
{
    if (!m_customer)
        QSKIP("no customer was registered (step 2)");
    const qint64 key = m_customer;
    SlipTerminal p(QStringLiteral("01"), QStringLiteral("0"), [key](SlipEntryApp::SlipEntryH1& h) {
        h.puin_MeiboMode = 0;
        h.pust_CustomMei = QStringLiteral("南　春子");
        h.pust_KanaMei = QStringLiteral("ﾐﾅﾐ ﾊﾙｺ");
        h.pust_Sex = QStringLiteral("2");
        h.pust_HomeTel = QStringLiteral("03-5555-1234");
        h.pust_Age = QStringLiteral("46");
        h.pudb_UniqKey = double(key);
    });
    QStringList numbers;
    for (int page = 1; page <= 2; ++page) {
        QCOMPARE(p.at(), QStringLiteral("txtInqNo"));
        p.field({});
        numbers << p.d->text(QStringLiteral("txtInqNo"));
        // The shop takes reception numbers: the handed-over customer's
        // fields open, and Enter walks through them (the name as handed
        // over keeps the customer).
        QCOMPARE(p.at(), QStringLiteral("txtKanjiNm"));
        QCOMPARE(p.d->text(QStringLiteral("txtKanjiNm")), QStringLiteral("南　春子"));
        for (int i = 0; i < 8 && p.at() != QLatin1String("txtTanto"); ++i)
            p.field({});
        QCOMPARE(p.at(), QStringLiteral("txtTanto"));
        for (const char* t : {"1", "", ""})
            p.field(QString::fromLatin1(t));
        QCOMPARE(p.at(), QStringLiteral("cmbSyubetu"));
        p.contactsPaidInCash();
        QVERIFY2(p.keyOn(page == 1 ? 11 : 10), qPrintable(p.at()));
        p.d->fkey(page == 1 ? 11 : 10);
        QCOMPARE(p.form->pageNo(), page == 1 ? 2L : 1L);
    }
    QCOMPARE(p.d->text(QStringLiteral("txtInqNo")), numbers[0]);
    p.d->focus(QStringLiteral("txt_Money"));
    p.field({});
    QVERIFY2(p.keyOn(1), qPrintable(p.at()));
    p.d->fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    for (const QString& no : numbers) {
        QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT IQ_CUBS_UNIQE_KEY FROM RINQ WHERE IQ_INQ_NO = ") + Ado::Sql::Text(no)),
                 QStringList{QString::number(key)});
        QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY, TH_INCASH_MNY FROM RTRANH WHERE TH_INQ_NO = ") +
                                                Ado::Sql::Text(no)),
                 QStringList{QStringLiteral("5600|560|6160")});
        m_sales << no;
        m_contactSales << no;
    }
}

// 6. A petty cash payment.
void tst_CounterDay::pettyCashPayment()
{
    PettyCashApp::PettyCashF1 form(&m_shop->connection(), kShop, QDate::currentDate());
    FormDriver d(&form);
    d.focus(QStringLiteral("cmbKbn"));
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmbKbn")), QStringLiteral("小口出金"));
    d.enter();
    d.type(QStringLiteral("0001"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    d.type(QStringLiteral("3"));
    d.enter();
    d.commit(QStringLiteral("切手"));
    d.enter();
    d.type(QStringLiteral("840"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("840"));
    d.fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(rows(m_shop->connection(),
                  QStringLiteral("SELECT H.OH_SHOP_CD, H.OH_GYOUMU_CD, M.OM_YOUTO_CD, M.OM_IO_MNY, M.OM_TEKIYOU FROM ROTHERH H "
                                 "INNER JOIN ROTHERM M ON M.OM_SHOP_CD = H.OH_SHOP_CD AND M.OM_UNIQ_KEY = H.OH_UNIQ_KEY "
                                 "WHERE H.OH_SLIP_DATE = ") +
                      Ado::Sql::Text(today())),
             QStringList{QStringLiteral("001|12|03|840|切手")});
}

// 7. The shop stores a selection condition (kana names starting ﾐﾅﾐ) in
// the condition program; the search views select the day's customer. (A
// condition on purchases reads the customer's purchase history, which the
// customer form keeps and the slips of the day do not write.) The list
// program finds her and prints her warranty card, her chart and her sales
// table.
void tst_CounterDay::conditionAndListPrint()
{
    if (!m_customer)
        QSKIP("no customer was registered (step 2)");
    {
        CondPickApp::CondProgram program = CondPickApp::SettingsProgram();
        program.show = [](CondPickApp::CondScreen) {};
        CondPickApp::CondDefF1 f(program);
        FormDriver d(&f);
        auto* base = d.child<QListWidget>(QStringLiteral("lst_WK_Base"));
        auto* choice = d.child<QListWidget>(QStringLiteral("lst_WK_Choice"));
        QVERIFY(base && choice);
        const auto rowOf = [](QListWidget* l, int no) {
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->data(Qt::UserRole).toInt() == no) return i;
            return -1;
        };
        // カナ氏名 moved to the chosen items with Enter, its dialog opened
        // with key 5, a pattern typed, stored with key 1.
        d.focus(QStringLiteral("lst_WK_Base"));
        base->setCurrentRow(rowOf(base, 510));
        QCOMPARE(base->currentItem()->text(), QStringLiteral("カナ氏名"));
        d.enter();
        d.focus(QStringLiteral("lst_WK_Choice"));
        choice->setCurrentRow(rowOf(choice, 510));
        d.fkey(5);
        d.settle();
        CondPickApp::CondDefDialog* dlg = f.Dialog(QStringLiteral("CondDefF13"));
        QVERIFY(dlg && dlg->isVisible());
        FormDriver dd(dlg, false);
        dlg->findChild<QWidget*>(QStringLiteral("ocx_Tab13_Data_7"))->setFocus(Qt::OtherFocusReason);
        dd.settle();
        dd.commit(QStringLiteral("ﾐﾅﾐ%"));
        dd.enter();
        dd.fkey(1);
        dd.settle();
        QVERIFY(!dlg->isVisible());
        d.fkey(1);
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("10009")});   // stored
        m_msgs->Clear();
    }
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI FROM V_CM_SEARCH")),
             QStringList{QStringLiteral("%1|南　春子").arg(m_customer)});

    ListPrintApp::ListPrintH2 m;
    m.cn = &m_shop->connection();
    ListPrintApp::ListPrintF1 f1(m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾐﾅﾐ"));
    d.enter();
    d.fkey(1);
    ListPrintApp::ListPrintF2* list = f1.searchClass()->list();
    QVERIFY(list);
    QTRY_VERIFY(list->grid()->Rows() > 1);
    QStringList found;
    for (int r = 1; r < list->grid()->Rows(); ++r)
        found << list->grid()->TextMatrix(r, 0);
    QCOMPARE(found, QStringList{QStringLiteral("南　春子")});

    // The warranty card: the print dialog answered with OK.
    FormDriver l(list, false);
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<ListPrintApp::ListPrintF3*>(QApplication::activeModalWidget());
        if (dlg)
            dlg->findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
    });
    l.fkey(1);
    const QList<Page> card = takePrinted();
    QCOMPARE(card.size(), 1);
    const QString text = ShopTest::PrintCapture::Text(card);
    for (const char* t : {"南 春子"})
        QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(text));
    QCOMPARE(m_msgs->Count(), 0);

    // Her chart (key 2) and her line of the sales table (key 3), each
    // through the same dialog.
    const auto okThenKey = [&](int key) {
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<ListPrintApp::ListPrintF3*>(QApplication::activeModalWidget()))
                dlg->findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
        });
        l.fkey(key);
        return takePrinted();
    };
    const QList<Page> chart = okThenKey(2);
    QCOMPARE(chart.size(), 1);
    const QString chartText = ShopTest::PrintCapture::Text(chart);
    for (const char* t : {"ﾐﾅﾐ ﾊﾙｺ", "南   春子", "S55   05   12", "03-5555-1234"})
        QVERIFY2(chartText.contains(QString::fromUtf8(t)), qPrintable(t + (QStringLiteral("\n") + chartText)));
    const QList<Page> table = okThenKey(3);
    QVERIFY(!table.isEmpty());
    const QString tableText = ShopTest::PrintCapture::Text(table);
    for (const char* t : {"南   春子", "03-5555-1234", "001"})
        QVERIFY2(tableText.contains(QString::fromUtf8(t)), qPrintable(t + (QStringLiteral("\n") + tableText)));
    QCOMPARE(m_msgs->Count(), 0);
}

// 8. The day's exchange: the new customer to head office, and on to shop
// 002.
void tst_CounterDay::exchangeThroughHeadOffice()
{
    if (!m_customer)
        QSKIP("no customer was registered (step 2 failed)");
    Caption count, stats;
    {
        CustSendLib::CustSendC1 send;
        QCOMPARE(send.Connect_Status(), qint16(0));
        send.setSend_Count(&count);
        send.setSend_Stats(&stats);
        QCOMPARE(send.DailySend(), qint16(0));
    }
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    const QString key = QStringLiteral("CUBS_UNIQUE_KEY = %1").arg(Ado::Sql::Integer(m_customer));
    QCOMPARE(rows(m_ho->connection(), QStringLiteral("SELECT CUBS_STORE_NO, CUBS_CUSTOM_MEI, CUBS_BIRTH_DT FROM CBASE WHERE ") + key),
             QStringList{QStringLiteral("001|南　春子|1980/05/12")});
    QCOMPARE(m_shop->count(QStringLiteral("CMENTE_T"), QStringLiteral("MTRN_UNIQUE_KEY = %1 AND MTRN_TRANSE_FLG = 1").arg(Ado::Sql::Integer(m_customer))),
             1L);
    // Her examination with it.
    const QString exam = QStringLiteral("GLS_UNIQUE_KEY = %1").arg(Ado::Sql::Integer(m_customer));
    if (m_examined) {
        QCOMPARE(rows(m_ho->connection(), QStringLiteral("SELECT GLS_STORE_NO, GLS_EXAM_DT FROM CGLASBS WHERE ") + exam),
                 QStringList{QStringLiteral("001|") + today()});
        QCOMPARE(m_ho->count(QStringLiteral("CGLASDTL"), exam), m_shop->count(QStringLiteral("CGLASDTL"), exam));
    }

    at(kOtherShop);
    m_settings->set(QStringLiteral("DBPARMC"), m_other->connectionString());
    {
        CustSendLib::CustSendC2 recv;
        QCOMPARE(recv.Connect_Status(), qint16(0));
        recv.setRecv_Count(&count);
        recv.setRecv_Stats(&stats);
        QCOMPARE(recv.DailyRecv(), qint16(0));
    }
    QCOMPARE(stats.text, QStringLiteral("正常終了"));
    QCOMPARE(rows(m_other->connection(), QStringLiteral("SELECT CUBS_STORE_NO, CUBS_CUSTOM_MEI, CUBS_HOME_TEL FROM CBASE WHERE ") + key),
             QStringList{QStringLiteral("002|南　春子|03-5555-1234")});
    if (m_examined) {
        QCOMPARE(rows(m_other->connection(), QStringLiteral("SELECT GLS_EXAM_DT FROM CGLASBS WHERE ") + exam), QStringList{today()});
        QCOMPARE(m_other->count(QStringLiteral("CGLASDTL"), exam), m_shop->count(QStringLiteral("CGLASDTL"), exam));
    }
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
}

// The totals of the day: the cash each slip took adds up to what was sold.
void tst_CounterDay::totalsOfTheDayAgree()
{
    if (m_sales.size() < 2)
        QSKIP("the day's sales were not all saved (steps 3 and 5)");
    Ado::Connection& cn = m_shop->connection();
    // What was ordered and sold, with its tax, is what came in in cash: the
    // deposit, the balance and the contact lenses; no receivable stays open
    // and no order waits.
    const qint64 sold =
        scalar(cn, QStringLiteral("SELECT SUM(TH_TOTAL_MNY + TH_TAX_MNY) FROM RTRANH WHERE TH_GYOUMU_CD IN ('01', '02')")).toDouble();
    const qint64 cash = scalar(cn, QStringLiteral("SELECT SUM(TH_INCASH_MNY) FROM RTRANH")).toDouble();
    const qint64 open = scalar(cn, QStringLiteral("SELECT SUM(UH_TOTAL_MNY1 + UH_TAX_MNY - UH_INTOTAL_MNY) FROM RUKAKEH")).toDouble();
    const qint64 contacts = 6160LL * m_contactSales.size();
    QCOMPARE(sold, 55660LL + contacts);
    QCOMPARE(cash, 20000LL + 35660LL + contacts);
    QCOMPARE(cash, sold);
    QCOMPARE(open, 0LL);
    QCOMPARE(m_shop->count(QStringLiteral("RJZANH"), QStringLiteral("JH_WATASHI_FLG = '0'")), 0L);
    QCOMPARE(scalar(cn, QStringLiteral("SELECT SUM(OM_IO_MNY) FROM ROTHERM")).toDouble(), 840.0);
    // The stock journal moved every goods line of the day out once, at its
    // sale or delivery (the order moves nothing), quantity and amount.
    const auto whole = [](QStringList l) {
        for (QString& r : l) {
            QStringList c = r.split(u'|');
            for (QString& v : c)
                if (v.contains(u'.')) v = QString::number(qint64(v.toDouble()));
            r = c.join(u'|');
        }
        return l;
    };
    const QStringList journal = whole(rows(cn, QStringLiteral("SELECT INQ_NO, GOODS_CD, TORI_CD, SUM(TORI_QTY), SUM(TORI_AMT) FROM IZTRN "
                                                              "WHERE JYOTAI_KBN = '0' GROUP BY INQ_NO, GOODS_CD, TORI_CD ORDER BY INQ_NO, GOODS_CD")));
    const QStringList goods = whole(rows(cn, QStringLiteral("SELECT TM_INQ_NO, TM_GOODS_CD, '11', TM_QTY, TM_SELL_MNY FROM RTRANM "
                                                            "WHERE TM_GOODS_CD <> '' AND TM_GYOUMU_CD IN ('01', '03') "
                                                            "ORDER BY TM_INQ_NO, TM_GOODS_CD")));
    QCOMPARE(journal, goods);
    QStringList expected{m_order + "|1000000000011|11|1|29000", m_order + "|2000000000017|11|2|21600"};
    for (const QString& no : m_contactSales)
        expected << no + "|3000000000016|11|2|5600";
    expected.sort();
    QCOMPARE(journal, expected);
}

// 9. The glasses come back: the return of the delivered order refunds what
// was paid for them, in the kinds it was paid in (here all cash: the
// deposit and the balance), and puts the goods back into stock.
void tst_CounterDay::deliveredGlassesReturned()
{
    if (!m_delivered)
        QSKIP("the glasses were not delivered (step 4)");
    SlipTerminal p(QStringLiteral("05"), QStringLiteral("0"));
    QCOMPARE(p.form->windowTitle(), QStringLiteral("お戻し・伝票入力"));
    p.d->focus(QStringLiteral("txtInqNo"));
    p.field(m_order);
    QCOMPARE(m_msgs->Codes().join(u' '), QString());
    QCOMPARE(p.at(), QStringLiteral("txt_Money"));
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_3")), QStringLiteral("55,660"));
    QCOMPARE(p.d->text(QStringLiteral("ocx_Money_5")), QStringLiteral("55,660"));
    p.field({});
    QVERIFY(p.keyOn(1));
    // Asked before a return is registered; answered yes.
    m_msgs->QueueAnswer(Platform::vbYes);
    p.d->fkey(1);
    QCOMPARE(m_msgs->Codes().join(u' '), QStringLiteral("40086"));
    QCOMPARE(takePrinted().size(), 0);

    const QString inq = Ado::Sql::Text(m_order);
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TH_TOTAL_MNY, TH_TAX_MNY, TH_INTOTAL_MNY, TH_IN_MNY, TH_INCASH_MNY "
                                                       "FROM RTRANH WHERE TH_INQ_NO = ") +
                                            inq + QStringLiteral(" AND TH_GYOUMU_CD = '05'")),
             QStringList{QStringLiteral("50600|5060|55660|55660|55660")});
    QCOMPARE(rows(m_shop->connection(), QStringLiteral("SELECT TM_MEISAI_CD, TM_SELL_MNY FROM RTRANM WHERE TM_INQ_NO = ") + inq +
                                            QStringLiteral(" AND TM_GYOUMU_CD = '05' AND TM_MEISAI_CD > '70' ORDER BY TM_SELL_MNY")),
             (QStringList{"71|20000", "71|35660"}));
    // The frame and the lenses back in stock.
    QStringList back = rows(m_shop->connection(), QStringLiteral("SELECT GOODS_CD, TORI_CD, TORI_QTY, TORI_AMT FROM IZTRN WHERE INQ_NO = ") +
                                                      inq + QStringLiteral(" AND TORI_CD <> '11' AND JYOTAI_KBN = '0' ORDER BY GOODS_CD"));
    for (QString& r : back)
        r.remove(QRegularExpression(QStringLiteral("\\.0+(?=\\||$)")));
    QCOMPARE(back, (QStringList{"1000000000011|02|1|29000", "2000000000017|02|2|21600"}));
}

QTEST_MAIN(tst_CounterDay)
#include "tst_counterday.moc"
