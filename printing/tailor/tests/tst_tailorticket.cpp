// The voucher and receipt printer against a database on both engines: the
// layout each parameter set chooses, printed as the slip form calls it,
// caught at the printer and read back from its PDF (pdftotext) and its
// barcode (zbarimg); the payment and stamp rules of the payment layouts;
// the receipt's deposit; two terminals printing at once.

#include "TailorTicket.h"
#include "TailorTicketR.h"

#include "PointerNotingMessages.h"
#include "PrintCapture.h"
#include "Report.h"
#include "ReportViewer.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"

#include "Clock.h"
#include "Conversions.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

using namespace Platform::Reports;
using Common::Currency;
using TailorTicketLib::TailorTicketC1;
using TailorTicketLib::TailorTicketR;

namespace {

// Gives an empty path when the tool is not installed; initTestCase uses that to stop the run
// early.
QString Tool(const QString& name) { return QStandardPaths::findExecutable(name); }

// Waits up to 60 seconds and returns what the tool wrote to standard output, read as UTF-8. A tool
// that does not start yields empty text, which then fails the contains checks of the tests.
QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(Tool(tool), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

Currency Yen(qint64 v) { return Currency::FromInteger(v); }

// What reached the printer, and the items of a job's first page by name.
struct Printed : ShopTest::PrintCapture {
    // Finds the first item of that name on the first page of job i. Null means that the control
    // did not reach paper, which is how the tests prove a label hidden. Job i must exist, so check
    // jobs.size() before calling this.
    const PageItem* item(const QString& name, int i = 0) const
    {
        for (const PageItem& it : jobs.at(i).first().Items)
            if (it.Name == name) return &it;
        return nullptr;
    }
};

using ShopTest::PrintCapture;

// One shop with its masters in the database and one slip in memory, the common ground of the
// tests. The slip's amounts belong together: 30,000 plus 2,400 tax is 32,400; 20,000 is paid,
// 15,000 of it in cash, which leaves 5,000 of other payments and a balance of 12,400. Changing one
// of them changes expected texts in several tests.
class Fixture {
public:
    explicit Fixture(ShopTest::TestDb* db) : m_db(db), settings(db->connectionString())
    {
        Ado::Connection& cn = db->connection();
        cn.Execute("INSERT INTO MSTORE (STORE_CD, STORE_NM, ADRES1, ADRES2, ADRES3, TEL_NO) VALUES "
                   "('001', '青葉通り駅前中央店舗館', '仙台市青葉区', '一番町1-2-3', 'ルミナビル', '022-123-4567')");
        cn.Execute("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('T01', '佐々木由美子さん')");
        cn.Execute("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM, D_STORE_CD) VALUES (84, 1, '仙台北', '001')");
        // The 8 % rate is the base of the tax and stamp figures the tests expect, such as 370 yen
        // within 5,000.
        cn.Execute("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE) VALUES ('001', 0.08)");
        // Each warranty text spells out where it comes from: "中2-1-3" is the third middle text of
        // kind 2, goods kind 1. A wrong row or a shifted position therefore shows in the printed
        // text. The INSERT names no columns, so its values must follow the table's column order.
        for (const char* kind : {"1", "2"})
            for (const char* goods : {"1", "2", "3"}) {
                QString sql = QStringLiteral("INSERT INTO RHOSYOTEXT VALUES ('%1', '%2'").arg(kind, goods);
                for (int i = 1; i <= 3; ++i) sql += QStringLiteral(", '中%1-%2-%3'").arg(kind, goods).arg(i);
                for (int i = 1; i <= 10; ++i) sql += QStringLiteral(", '下%1-%2-%3'").arg(kind, goods).arg(i);
                cn.Execute(sql + QLatin1Char(')'));
            }
        // Both collections are shared with the printers that fill sets up. A change made through
        // header() or addLine after fill is therefore seen by the next print of the same printer.
        tranH = std::make_shared<SaleTranLib::SaleTranC1>();
        tranM = std::make_shared<SaleTranLib::SaleTranC3>();
        SaleTranLib::SaleTranC2 h;
        h.TANTOU_CD = QStringLiteral("T01");
        h.GOODS_KBN = QStringLiteral("1");
        h.LNS_NAME = QStringLiteral("遠近両用レンズ");
        h.FRM_NAME = QStringLiteral("チタンフレーム");
        h.OTH_NAME = QStringLiteral("メガネケース");
        h.TOTAL_MNY = Yen(30000);
        h.TAX_MNY = Yen(2400);
        h.IN_MNY = Yen(20000);
        h.INCASH_MNY = Yen(15000);
        h.INTOTAL_MNY = Yen(20000);
        tranH->Add(h);
        SaleTranLib::SaleTranC4 goods;
        goods.MEISAI_CD = QStringLiteral("01");
        goods.TAX_KBN = QStringLiteral("0");
        goods.GOODS_NAME = QStringLiteral("遠近両用レンズ");
        goods.SELL_MNY = Yen(30000);
        tranM->Add(goods);
    }
    // Replaces the parameter's row, so a test can call it repeatedly with new values. A number
    // never passed here has no row, which is the "missing" case of the tests. The value goes into
    // the statement as it stands and must not contain a single quote.
    void parm(int number, const QString& value)
    {
        m_db->connection().Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = %1").arg(number));
        m_db->connection().Execute(
            QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (%1, 'p', '%2')").arg(number).arg(value));
    }
    // Item counts from 1; the constructor adds this one header, and the reference allows a test to
    // change it in place.
    SaleTranLib::SaleTranC2& header() { return *tranH->Item(1); }
    // Appends a line behind the constructor's "01" line. The line stays in the slip for all later
    // prints of the fixture; from fills the payment source and tax the tax kind. The header's
    // totals are not adjusted, so a test that needs them to agree sets them itself.
    void addLine(const char* code, Currency amount, const char* name = "", qint16 from = 0, const char* tax = "0")
    {
        SaleTranLib::SaleTranC4 l;
        l.MEISAI_CD = QString::fromUtf8(code);
        l.SELL_MNY = amount;
        l.GOODS_NAME = QString::fromUtf8(name);
        l.NYUKIN_MOTO = from;
        l.TAX_KBN = QString::fromUtf8(tax);
        tranM->Add(l);
    }
    // Set up as the slip form does.
    void fill(TailorTicketC1& t, const QString& gyoumu = QStringLiteral("01"),
              const QString& name = QStringLiteral("青葉　花子"), const QString& inq = QStringLiteral("0010000012345"))
    {
        // 20,000 handed over less 5,000 change is the 15,000 of cash in the header.
        t.Oazukari = Yen(20000);
        t.Otsuri = Yen(5000);
        t.Print_Flag = 0;
        // Raises ValueError for a code that is no whole number, so the fields below would then
        // stay unset.
        t.setGyoumu(gyoumu);
        t.TranH = tranH;
        t.TranM = tranM;
        t.Kanji_name = name;
        t.InqNo = inq;
        t.InsiZei_Mny = Currency();
        t.PlanDate = QDateTime(QDate(2026, 12, 24), QTime(0, 0));
    }
    // Writes a saved header directly, without going through a sale, so that the receipt has a
    // deposit to find. The arg calls fill the lowest free place in turn: key, slip number,
    // business code, cash. Shop '001' matches the shop of the fixture's masters.
    void saveDeposit(const char* gyoumu, qint64 key, qint64 cash, const char* inq = "0010000012345")
    {
        m_db->connection().Execute(
            QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_GYOUMU_CD, "
                           "TH_INCASH_MNY) VALUES ('001', '00', %1, '%2', '%3', %4)")
                .arg(key).arg(QString::fromUtf8(inq), QString::fromUtf8(gyoumu)).arg(cash));
    }

    // Borrowed, not owned: the database has to be created before the fixture and outlive it.
    ShopTest::TestDb* m_db;
    ShopTest::TestSettings settings;
    std::shared_ptr<SaleTranLib::SaleTranC1> tranH;
    std::shared_ptr<SaleTranLib::SaleTranC3> tranM;
};

// A terminal that lets another terminal print its whole voucher between
// its own data step and its report run.
class Interleaved : public TailorTicketC1 {
public:
    using TailorTicketC1::TailorTicketC1;
    // Runs at the point where the work row is written but not yet read by the layout. Left empty,
    // nothing happens there.
    std::function<void()> between;
    // The layout as it is about to run.
    std::function<void(TailorTicketR&)> inspect;

protected:
    // inspect comes first, so it sees the layout before the other terminal's print or delete takes
    // place. Both are tested because calling an empty std::function throws.
    void BeforeRun(TailorTicketR& report) override
    {
        if (inspect) inspect(report);
        if (between) between();
    }
};

} // namespace

// Most tests run once per database engine through their _data partner. Two have none:
// companyReceiptStatesTheStampDuty looks at layouts without printing, and
// previewClosesOnF12AndPrintsFromItsTool uses SQLite alone. A test typically fills a printer from
// a Fixture, catches the output in Printed and the message boxes in a scripted service, then
// compares both.
class tst_TailorTicket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachLayoutPrintsTheSlip_data();
    void eachLayoutPrintsTheSlip();
    void businessCodeGivenAsText_data();
    void businessCodeGivenAsText();
    void paymentLayoutRules_data();
    void paymentLayoutRules();
    void stampStatementFollowsTheThreshold_data();
    void stampStatementFollowsTheThreshold();
    void stampWithoutThresholdAndLongOfficeName_data() { ShopTest::addEngineRows(); }
    void stampWithoutThresholdAndLongOfficeName();
    void goodsRowsAndNameRules_data() { ShopTest::addEngineRows(); }
    void goodsRowsAndNameRules();
    void failuresPrintNothing_data() { ShopTest::addEngineRows(); }
    void failuresPrintNothing();
    void failureBoxesComeWithTheNormalPointer_data();
    void failureBoxesComeWithTheNormalPointer();
    void unreadableParametersPrintNothing_data();
    void unreadableParametersPrintNothing();
    void twoTerminalsPrintTheirOwnCustomers_data() { ShopTest::addEngineRows(); }
    void twoTerminalsPrintTheirOwnCustomers();
    void terminalProcessesPrintingAtOnce_data() { ShopTest::addEngineRows(); }
    void terminalProcessesPrintingAtOnce();
    void receiptPrintsTheSavedDeposit_data() { ShopTest::addEngineRows(); }
    void receiptPrintsTheSavedDeposit();
    void companyReceiptStatesTheStampDuty();
    void layoutMarginsFollowTheParameters_data() { ShopTest::addEngineRows(); }
    void layoutMarginsFollowTheParameters();
    void previewClosesOnF12AndPrintsFromItsTool();
    void printedToAFolderEveryVoucherKeepsItsFile_data() { ShopTest::addEngineRows(); }
    void printedToAFolderEveryVoucherKeepsItsFile();
};

// Qt Test runs this before the other slots, and a failure here skips them all. Without the check,
// a missing tool would look like empty pages and unreadable barcodes.
void tst_TailorTicket::initTestCase()
{
    QVERIFY2(!Tool("pdftotext").isEmpty() && !Tool("zbarimg").isEmpty(), "pdftotext and zbarimg (scripts/deps.sh)");
}

void tst_TailorTicket::eachLayoutPrintsTheSlip_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("p3240");
    QTest::addColumn<QString>("p3070");
    QTest::addColumn<QString>("p3291");
    QTest::addColumn<QString>("kigyo");
    QTest::addColumn<QString>("gyoumu");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("heading");
    struct Row { const char* tag; const char* p3240; const char* p3070; const char* p3291; const char* kigyo;
                 const char* gyoumu; const char* layout; const char* heading; };
    // A null pointer means that the parameter gets no row. The rows show the choice: with 3240 not
    // "1", 3070 = 2 gives R2 and a missing 3070 gives R1. With 3240 = 1, 3070 = 0 gives the R3
    // pair and 3070 = 1 the R4 pair, where 3291 = 0 picks the _1 layout. Company 000008 gets R6
    // whether 3291 is 0 or 1. The heading follows the business code: 02 and 07 are orders.
    const Row rows[] = {
        {"none set", nullptr, nullptr, nullptr, "000001", "02", "TailorTicketR1", "お仕立てカード"},
        {"3070=2", "0", "2", nullptr, "000001", "01", "TailorTicketR2", "お買上票／保証書"},
        {"3291=0", "1", "0", "0", "000001", "03", "TailorTicketR3_1", "お買上票／保証書"},
        {"3291 missing", "1", "0", nullptr, "000001", "24", "TailorTicketR3", "お買上票／保証書"},
        {"company 000008", "1", "1", "0", "000008", "01", "TailorTicketR6", "お買上票／領収書"},
        {"company 000008 order", "1", "1", "1", "000008", "02", "TailorTicketR6", "お仕立てカード"},
        {"3291=0 payment", "1", "1", "0", "000001", "07", "TailorTicketR4_1", "お仕立てカード"},
        {"3291=1 payment", "1", "1", "1", "000001", "23", "TailorTicketR4", "お買上票／保証書"},
    };
    // The engine stands in the tag, so that each row name is unique and a failure names its
    // engine.
    for (const QString& e : ShopTest::engines())
        for (const Row& r : rows)
            QTest::newRow(qPrintable(e + ":" + r.tag))
                << e << QString::fromUtf8(r.p3240) << QString::fromUtf8(r.p3070) << QString::fromUtf8(r.p3291)
                << QString::fromUtf8(r.kigyo) << QString::fromUtf8(r.gyoumu) << QString::fromUtf8(r.layout)
                << QString::fromUtf8(r.heading);
}

// Prints one slip with the row's parameters and builds up the list of texts that the chosen layout
// must show. The conditions on layout and sale below record which layout carries which text, so a
// new layout has to be added to them.
void tst_TailorTicket::eachLayoutPrintsTheSlip()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, p3240); QFETCH(QString, p3070); QFETCH(QString, p3291); QFETCH(QString, kigyo);
    QFETCH(QString, gyoumu); QFETCH(QString, layout); QFETCH(QString, heading);
    Fixture f(db.get());
    f.settings.set(QStringLiteral("KIGYO"), kigyo);
    // fromUtf8 turns the table's null pointers into empty strings, and an empty string leaves the
    // parameter missing rather than blank.
    if (!p3240.isEmpty()) f.parm(3240, p3240);
    if (!p3070.isEmpty()) f.parm(3070, p3070);
    if (!p3291.isEmpty()) f.parm(3291, p3291);
    Platform::ScriptedMessageService msgs;
    Printed printed;
    Interleaved t(QStringLiteral("counter-1"));
    // The row comes through the layout's data control, which prints nothing.
    QString dataControl;
    // A failing QCOMPARE in here leaves the lambda only, and the print goes on. dataControl is
    // checked after PrintReport, which also proves that the inspection took place at all.
    t.inspect = [&](TailorTicketR& r) {
        const Control& data = r[QStringLiteral("Data_TailorTicket_1")];
        dataControl = KindName(data.Kind()) + (data.Visible ? " shown" : " hidden");
        QCOMPARE(r.DataSource(), t.WorkSource());
    };
    f.fill(t, gyoumu);
    t.InsiZei_Mny = Yen(400);  // changes nothing
    t.PrintReport();
    QCOMPARE(dataControl, QStringLiteral("data hidden"));
    QVERIFY(!printed.item(QStringLiteral("Data_TailorTicket_1")));
    QCOMPARE(t.LayoutName(), layout);
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(',')));
    QCOMPARE(printed.jobs.size(), 1);
    QCOMPARE(printed.jobs[0].size(), 1);
    QCOMPARE(printed.setups[0].DeviceName, QStringLiteral("お仕立券"));
    QCOMPARE(printed.jobs[0][0].Size, QSizeF(4819, 9185));
    const QString text = PrintCapture::Squeeze(printed.text());
    const bool r6 = layout == QLatin1String("TailorTicketR6");
    const bool sale = gyoumu != QLatin1String("02") && gyoumu != QLatin1String("07");
    QStringList expected = {heading, QStringLiteral("青葉花子様"), QStringLiteral("遠近両用レンズ"),
                            QStringLiteral("チタンフレーム"), QStringLiteral("メガネケース"), QStringLiteral("32,400円"),
                            QStringLiteral("TEL：022-123-4567"), QStringLiteral("佐々木由美子")};
    // The store name: 12 characters on R6, 10 on the others.
    expected << (r6 ? QStringLiteral("青葉通り駅前中央店舗館") : QStringLiteral("青葉通り駅前中央店舗"));
    // The name has 11 characters: all of them fit into 12, while a cut after 10 ends at 舗. Finding
    // "舗館" would therefore mean that the cut was not made.
    if (!r6) QVERIFY(!text.contains(QStringLiteral("舗館")));
    const bool payment = layout == QLatin1String("TailorTicketR2") || layout == QLatin1String("TailorTicketR4")
                         || layout == QLatin1String("TailorTicketR4_1") || r6;
    // The accumulated payment is expected on sales and must be absent on orders, hence the
    // comparison with sale instead of a plain check for the text.
    if (payment) QCOMPARE(text.contains(QStringLiteral("累計入金額20,000円")), sale);
    // Sales take warranty texts of kind 2 and orders those of kind 1, so "中2-1-1" on an order
    // would mean that the wrong kind was read. R6 is left out of this check, as of the date line.
    if (!r6) expected << (sale ? QStringLiteral("お渡し日2026年12月24日") : QStringLiteral("お渡し予定日2026年12月24日"))
                      << QStringLiteral("中%1-1-1").arg(sale ? 2 : 1);
    // The tenth bottom text is the last one written to the work row, so finding it shows that the
    // list arrived unshifted. Kind 2 is right for both layouts, because their table rows are the
    // sales 24 and 23.
    if (t.LayoutName() == QLatin1String("TailorTicketR4") || t.LayoutName() == QLatin1String("TailorTicketR3"))
        expected << QStringLiteral("下2-1-10");
    if (r6) expected << QStringLiteral("0010000012345") << QStringLiteral("仙台市青葉区") << QStringLiteral("メガネのルミナ");
    if (r6 && sale) expected << QStringLiteral("\\20,000") << QStringLiteral("お預かり20,000円");
    // No sample amount of the layout reaches paper.
    QVERIFY2(!text.contains(QStringLiteral("999")), qPrintable(text));
    if (layout == QLatin1String("TailorTicketR4") || layout == QLatin1String("TailorTicketR4_1"))
        expected << QStringLiteral("内消費税2,400円");
    // Other payments are the difference of the header's amounts: 20,000 paid less 15,000 cash
    // gives 5,000. These two texts are expected on the R6 order as well, unlike the accumulated
    // payment.
    if (t.LayoutName() == QLatin1String("TailorTicketR2") || t.LayoutName() == QLatin1String("TailorTicketR4")
        || r6)
        expected << QStringLiteral("現金入金15,000円") << QStringLiteral("他入金5,000円");
    for (const QString& s : expected) QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
    // The fixture's bottom texts all begin with 下 and none of the other texts expected here
    // contains it, so one character is enough to prove that the block is absent.
    if (layout == QLatin1String("TailorTicketR3_1") || layout == QLatin1String("TailorTicketR4_1"))
        QVERIFY(!text.contains(QStringLiteral("下")));
    // Balance: 30000 + 2400 - 20000.
    QVERIFY2(text.contains(QStringLiteral("12,400円")), qPrintable(text));
    // The number is checked twice: as read back from the printed bars, and as the text that the
    // barcode control was given.
    QCOMPARE(printed.barcode(), QStringLiteral("0010000012345"));
    QCOMPARE(printed.item(QStringLiteral("BAR_ADDRESS"))->Text, QStringLiteral("0010000012345"));
    // The work row is this terminal's.
    QCOMPARE(db->count(QStringLiteral("T_TailorTicket_1"), QStringLiteral("W_TERMINAL = 'counter-1'")), 1L);

    // A look at every layout (SHOP_REPORT_OUT names a folder).
    const QString out = qEnvironmentVariable("SHOP_REPORT_OUT");
    // Limited to one engine so that the pictures are not written twice. The two R6 rows share a
    // file name, and the later one stays.
    if (!out.isEmpty() && db->engineName() == QLatin1String("sqlite")) {
        QDir().mkpath(out);
        RenderImage(printed.jobs[0][0], 150).save(out + "/" + layout + ".png");
    }
}

void tst_TailorTicket::businessCodeGivenAsText_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("error");       // raised by the let; 0 none
    QTest::addColumn<QString>("heading");  // of the voucher then printed; empty: none printed
    struct Row { const char* tag; const char* code; int error; const char* heading; };
    // Text that is no whole number raises 13, and 2147483648, one above the largest signed 32-bit
    // value, raises 6. Blanks around the number and a missing leading zero are accepted. "05" is a
    // valid number for which no voucher exists, so it raises nothing and prints nothing.
    const Row rows[] = {
        {"01", "01", 0, "お買上票／保証書"},
        {"1 without its zero", "1", 0, "お買上票／保証書"},
        {"23 in blanks", " 23 ", 0, "お買上票／保証書"},
        {"07", "07", 0, "お仕立てカード"},
        {"05 has no voucher", "05", 0, ""},
        // A refused code leaves the one held before ("02").
        {"letters", "ab", 13, "お仕立てカード"},
        {"empty", "", 13, "お仕立てカード"},
        {"a fraction", "1.5", 13, "お仕立てカード"},
        {"beyond 32 bits", "2147483648", 6, "お仕立てカード"},
    };
    for (const QString& e : ShopTest::engines())
        for (const Row& r : rows)
            QTest::newRow(qPrintable(e + ":" + r.tag)) << e << QString::fromUtf8(r.code) << r.error
                                                       << QString::fromUtf8(r.heading);
}

// The business code is taken as a number when it is set: a code that is no
// whole number is refused there, to the caller, and the voucher and the
// receipt go by the number.
void tst_TailorTicket::businessCodeGivenAsText()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, code);
    QFETCH(int, error);
    QFETCH(QString, heading);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    // Starts from an order code, whose heading differs from that of a sale. The heading printed
    // afterwards therefore tells whether the new code was taken or the old one kept.
    f.fill(t, QStringLiteral("02"));
    int raised = 0;
    // Only ValueError is caught; any other exception leaves the test and fails it. raised stays 0
    // when the code is accepted.
    try {
        t.setGyoumu(code);
    } catch (const Common::ValueError& e) {
        raised = int(e.Number());
    }
    QCOMPARE(raised, error);
    t.PrintReport();
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(',')));
    // An unprinted voucher is proved by the job count. The heading is looked up only where a job
    // exists, as item() needs one.
    QCOMPARE(printed.jobs.size(), heading.isEmpty() ? 0 : 1);
    if (!heading.isEmpty())
        QCOMPARE(printed.item(QStringLiteral("lblMidashi"))->Text, heading);
}

void tst_TailorTicket::paymentLayoutRules_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<qint64>("inMny");
    QTest::addColumn<qint64>("taxMny");
    QTest::addColumn<qint64>("totalMny");
    QTest::addColumn<qint16>("payFrom");  // a line "75" with this source; 0 none
    QTest::addColumn<QString>("tax");     // lbl_TAX, empty = hidden
    QTest::addColumn<bool>("credit");
    for (const QString& e : ShopTest::engines()) {
        // The expected tax is the part contained in what was paid. 10,800 paid is the whole slip
        // and holds 800; 5,000 x 800 / 10,800 = 370.37 prints as 370. Without tax on the slip the
        // label still prints, as 0. Payment source 3 brings up the credit label, while source 4
        // and a slip without such a line do not.
        QTest::newRow(qPrintable(e + ":paid in full")) << e << 10800LL << 800LL << 10000LL << qint16(0) << "800円" << false;
        QTest::newRow(qPrintable(e + ":part paid")) << e << 5000LL << 800LL << 10000LL << qint16(0) << "370円" << false;
        QTest::newRow(qPrintable(e + ":card")) << e << 5000LL << 800LL << 10000LL << qint16(3) << "370円" << true;
        QTest::newRow(qPrintable(e + ":gift")) << e << 5000LL << 800LL << 10000LL << qint16(4) << "370円" << false;
        QTest::newRow(qPrintable(e + ":no tax")) << e << 5000LL << 0LL << 10000LL << qint16(0) << "0円" << false;
    }
}

void tst_TailorTicket::paymentLayoutRules()
{
    SHOP_TEST_DB(db);
    QFETCH(qint64, inMny); QFETCH(qint64, taxMny); QFETCH(qint64, totalMny); QFETCH(qint16, payFrom);
    QFETCH(QString, tax); QFETCH(bool, credit);
    Fixture f(db.get());
    // This company together with 3240 = 1 and 3070 = 1 gives R6, the layout with the tax, credit,
    // handed-over and change labels tested here.
    f.settings.set(QStringLiteral("KIGYO"), QStringLiteral("000008"));
    f.parm(3240, "1");
    f.parm(3070, "1");
    // INCASH_MNY keeps the fixture's 15,000 even where IN_MNY drops to 5,000. The amounts handed
    // over and returned thus stay the same in all rows, and only the tax and credit labels vary.
    f.header().IN_MNY = Yen(inMny);
    f.header().TAX_MNY = Yen(taxMny);
    f.header().TOTAL_MNY = Yen(totalMny);
    if (payFrom) f.addLine("75", Yen(1000), "", payFrom);
    Platform::ScriptedMessageService msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    t.PrintReport();
    QCOMPARE(t.LayoutName(), QStringLiteral("TailorTicketR6"));
    QCOMPARE(printed.jobs.size(), 1);
    QCOMPARE(printed.item(QStringLiteral("lbl_TAX"))->Text, tax);
    // A hidden label is not among the printed items, so a null pointer stands for "not shown".
    QCOMPARE(printed.item(QStringLiteral("lbl_CREDIT")) != nullptr, credit);
    // Handed over 20,000, change 5,000 (cash was taken).
    QCOMPARE(printed.item(QStringLiteral("lbl_oazukari"))->Text, QStringLiteral("20,000円"));
    QCOMPARE(printed.item(QStringLiteral("lbl_otsuri"))->Text, QStringLiteral("5,000円"));
}

void tst_TailorTicket::stampStatementFollowsTheThreshold_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<qint64>("cash");
    QTest::addColumn<bool>("mixedTax");
    QTest::addColumn<bool>("prints");
    // The rows sit on both sides of a threshold of 30,000. On R4 the cash itself decides. On R6
    // 32,398 holds about 2,400 of tax and falls just short of 30,000 net. With mixed tax kinds the
    // R6 limit lies at 32,400 of cash, which is 30,000 x 1.08, so 32,399 prints nothing although
    // it exceeds 30,000.
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":R4 at threshold")) << e << "TailorTicketR4" << 30000LL << false << true;
        QTest::newRow(qPrintable(e + ":R4 one yen less")) << e << "TailorTicketR4" << 29999LL << false << false;
        // R6 compares the net payments: 32400 net at 8% is 30000.
        QTest::newRow(qPrintable(e + ":R6 net at threshold")) << e << "TailorTicketR6" << 32400LL << false << true;
        QTest::newRow(qPrintable(e + ":R6 net below")) << e << "TailorTicketR6" << 32398LL << false << false;
        QTest::newRow(qPrintable(e + ":R6 mixed tax, cash 32400")) << e << "TailorTicketR6" << 32400LL << true << true;
        QTest::newRow(qPrintable(e + ":R6 mixed tax, cash 32399")) << e << "TailorTicketR6" << 32399LL << true << false;
    }
}

void tst_TailorTicket::stampStatementFollowsTheThreshold()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, layout); QFETCH(qint64, cash); QFETCH(bool, mixedTax); QFETCH(bool, prints);
    Fixture f(db.get());
    f.parm(3240, "1");
    f.parm(3070, "1");
    f.parm(3090, "30000");
    if (layout == QLatin1String("TailorTicketR6")) f.settings.set(QStringLiteral("KIGYO"), QStringLiteral("000008"));
    // The same amount goes into the header's cash and paid totals and into a "71" payment line, so
    // header and lines agree whichever of them a layout goes by.
    f.header().INCASH_MNY = Yen(cash);
    f.header().IN_MNY = Yen(cash);
    f.addLine("71", Yen(cash));
    // The fixture's goods line has tax kind "0"; a second goods line of kind "2" makes the slip a
    // mixed one.
    if (mixedTax) f.addLine("02", Yen(1000), "フレーム", 0, "2");
    Platform::ScriptedMessageService msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    t.PrintReport();
    QCOMPARE(t.LayoutName(), layout);
    QCOMPARE(printed.jobs.size(), 1);
    const PageItem* l2 = printed.item(QStringLiteral("lblInshi2"));
    // Compared before the pointer is used below: a statement that must not print leaves l2 null.
    QCOMPARE(l2 != nullptr, prints);
    if (prints) {
        QCOMPARE(printed.item(QStringLiteral("lblInshi1"))->Text, QStringLiteral("印紙税申告納付"));
        // "につき仙台北税務署承認済" cut after 14 bytes.
        QCOMPARE(l2->Text, QStringLiteral("につき仙台北税"));
        QCOMPARE(printed.item(QStringLiteral("lblInshi3"))->Text, QStringLiteral("務署承認済"));
    }
}

void tst_TailorTicket::stampWithoutThresholdAndLongOfficeName()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    f.parm(3240, "1");
    f.parm(3070, "1");
    f.parm(3090, "abc");  // not a number: the threshold stays 0
    // The blanks have to go before the cut. A leading blank left in would take one of the ten
    // bytes and change where the name ends.
    db->connection().Execute("UPDATE MITEMDTL SET D_DETAIL_NM = ' 仙台北東西南 ' WHERE D_ITEM_NO = 84");
    // With a threshold of 0, even a slip without cash reaches it, so the statement prints.
    f.header().INCASH_MNY = Currency();
    Platform::ScriptedMessageService msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    t.PrintReport();
    QCOMPARE(printed.jobs.size(), 1);
    // The office name is cut after 10 bytes, the statement after byte 14.
    QCOMPARE(printed.item(QStringLiteral("lblInshi2"))->Text, QStringLiteral("につき仙台北東"));
    QCOMPARE(printed.item(QStringLiteral("lblInshi3"))->Text, QStringLiteral("西税務署承認済"));
    // No tax office entry for the shop: the frame and an empty statement.
    db->connection().Execute("DELETE FROM MITEMDTL");
    // The same printer object is used again, so the new voucher is job 1 of the same capture and
    // the lookups below pass that index.
    t.PrintReport();
    QCOMPARE(printed.jobs.size(), 2);
    QVERIFY(printed.item(QStringLiteral("lineInshi"), 1));
    QCOMPARE(printed.item(QStringLiteral("lblInshi1"), 1)->Text, QString());
    // Parameter 1111 missing: the receipt's company name is empty.
    f.parm(3290, "1");
    // Cash is set again because a slip without cash gets no receipt; the saved deposit is needed
    // for the same reason.
    f.header().INCASH_MNY = Yen(1000);
    f.saveDeposit("01", 5, 1000);
    t.PrintReport_Ryosyu();
    QCOMPARE(printed.jobs.size(), 3);
    QCOMPARE(printed.item(QStringLiteral("lbl_Syamei"), 2)->Text, QString());
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_TailorTicket::goodsRowsAndNameRules()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    f.parm(3240, "1");
    f.parm(3070, "1");
    f.parm(3291, "1");
    f.parm(3200, "0");
    f.parm(3201, "1");
    f.parm(3301, "");
    // Three lines for the two rows that lens and frame leave free on this layout. The last one has
    // its own text, so that it would be noticed if it pushed another line out.
    f.addLine("04", Yen(2000), "UVカット加工");
    f.addLine("04", Yen(1000), "薄型加工");
    f.addLine("09", Yen(500), "入りきらない品");
    Platform::ScriptedMessageService msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t, QStringLiteral("01"), QStringLiteral("上"));
    t.PrintReport();
    QCOMPARE(t.LayoutName(), QStringLiteral("TailorTicketR4"));
    QCOMPARE(printed.jobs.size(), 1);
    // Dereferences the item without a test, so it is meant for names that this layout prints.
    auto text = [&](const char* n) { return printed.item(QString::fromUtf8(n))->Text; };
    // Lens, frame, then the two processing lines; the third finds no row.
    QCOMPARE(text("Field21"), QStringLiteral("遠近両用レンズ"));
    QCOMPARE(text("Field22"), QStringLiteral("チタンフレーム"));
    QCOMPARE(text("Field23"), QStringLiteral("UVカット加工"));
    QCOMPARE(text("Field24"), QStringLiteral("薄型加工"));
    QCOMPARE(text("lblGoodsnm3"), QStringLiteral("その他"));
    QCOMPARE(text("lblMidashi"), QStringLiteral("お買上票／保証書"));  // 3301 empty
    QCOMPARE(text("Field1"), QString());                             // "上" alone
    QCOMPARE(text("Field26"), QStringLiteral("様"));
    QCOMPARE(text("Label6"), QStringLiteral("残高"));                 // 3201 = 1
    // 30,000 + 2,400 - 20,000. The added lines come to 3,500 and do not move the balance, which
    // shows that it is worked out from the header and not from the lines.
    QCOMPARE(text("Field20"), QStringLiteral("12,400"));

    // Goods kind "5" counts as other goods: one row; business "05" prints nothing.
    f.header().GOODS_KBN = QStringLiteral("5");
    // A second capture, so that job numbers start at 0 again for the vouchers that follow.
    Printed again;
    TailorTicketC1 t2(QStringLiteral("counter-1"));
    // A name that merely begins with 上 must print in full: the rule blanks the name only when 上
    // stands alone.
    f.fill(t2, QStringLiteral("01"), QStringLiteral("上野"));
    t2.PrintReport();
    QCOMPARE(again.jobs.size(), 1);
    // Other goods use no row of their own: the processing lines fill rows 1 to 3.
    QCOMPARE(again.item(QStringLiteral("lblGoodsnm1"))->Text, QStringLiteral("その他"));
    QCOMPARE(again.item(QStringLiteral("Field21"))->Text, QStringLiteral("UVカット加工"));
    QCOMPARE(again.item(QStringLiteral("Field23"))->Text, QStringLiteral("入りきらない品"));
    // Three lines fill rows 1 to 3, so row 4 stays empty; the third line, which found no row
    // before, now has one.
    QCOMPARE(again.item(QStringLiteral("Field24"))->Text, QString());
    QCOMPARE(again.item(QStringLiteral("Field1"))->Text, QStringLiteral("上野"));
    TailorTicketC1 t3(QStringLiteral("counter-1"));
    f.fill(t3, QStringLiteral("05"));
    t3.PrintReport();
    // Still the one job of t2: business "05" has added none.
    QCOMPARE(again.jobs.size(), 1);
    QVERIFY(msgs.Codes().isEmpty());
}

// Goes through the failures one after the other with one capture and one message list. The job
// count must stay at 1, from the first good voucher, while the messages grow by one with each
// step. The order matters, as later steps first undo the cause of earlier ones.
void tst_TailorTicket::failuresPrintNothing()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    {
        // A good voucher first, so that the terminal already has a work row which the failing
        // print could damage.
        TailorTicketC1 t(QStringLiteral("counter-1"));
        f.fill(t, QStringLiteral("01"), QStringLiteral("最初の客"));
        t.PrintReport();
    }
    QCOMPARE(printed.jobs.size(), 1);
    // No warranty text for the slip's goods: 11010, the work row stays.
    db->connection().Execute("DELETE FROM RHOSYOTEXT WHERE HT_GOODS = '2'");
    // Goods kind "2" is the one whose warranty rows were just deleted, for both text kinds; the
    // other goods kinds keep theirs.
    f.header().GOODS_KBN = QStringLiteral("2");
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t, QStringLiteral("01"), QStringLiteral("次の客"));
    t.PrintReport();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11010")});
    QCOMPARE(printed.jobs.size(), 1);
    // The row still carries the first customer, so the failed print has not replaced it.
    QCOMPARE(db->count(QStringLiteral("T_TailorTicket_1"), QStringLiteral("W_P_KANJI_NAME = '最初の客'")), 1L);
    // A row that is not there raises no error: the box names none.
    const auto cause = [&] {
        // Picks the lines of the last box that begin with the error prefix. An empty list means
        // that the box reports missing data without naming a database error.
        return msgs.Last().text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
    };
    QCOMPARE(cause(), QStringList());
    // Unknown staff: 11010 too.
    f.header().GOODS_KBN = QStringLiteral("1");
    // The quote in the code is deliberate. If it were not escaped, the statement itself would
    // break and the box would name an error, which the check of cause() below would catch.
    f.header().TANTOU_CD = QStringLiteral("X'9");
    t.PrintReport();
    QCOMPARE(msgs.Codes().size(), 2);
    QCOMPARE(printed.jobs.size(), 1);
    QCOMPARE(cause(), QStringList());
    // A slip without lines handed over: 11010, nothing printed.
    t.TranM.reset();
    t.PrintReport();
    QCOMPARE(msgs.Codes().size(), 3);
    QCOMPARE(printed.jobs.size(), 1);
    f.fill(t);
    // No connection: 11004.
    f.header().TANTOU_CD = QStringLiteral("T01");
    f.settings.set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db;Mode=ReadWrite"));
    t.PrintReport();
    QCOMPARE(msgs.Codes().last(), QStringLiteral("11004"));
    QCOMPARE(printed.jobs.size(), 1);
}

// The data steps work under the hourglass; a failure brings the normal
// pointer back before its box 11010, and nothing prints.
void tst_TailorTicket::failureBoxesComeWithTheNormalPointer_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure");
    for (const QString& e : ShopTest::engines())
        for (const char* failure : {"voucher: no warranty text", "voucher: unknown staff", "voucher: no lines",
                                    "receipt: no shop row"})
            QTest::newRow(qPrintable(e + ":" + failure)) << e << QString::fromUtf8(failure);
}

void tst_TailorTicket::failureBoxesComeWithTheNormalPointer()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, failure);
    Fixture f(db.get());
    // Besides the codes, this service notes for each box whether the hourglass was showing when it
    // came up.
    ShopTest::PointerNotingMessages msgs;
    Printed printed;
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    // The texts must match the data rows exactly. The last branch takes whatever is left, which is
    // the receipt case.
    if (failure == u"voucher: no warranty text")
        db->connection().Execute("DELETE FROM RHOSYOTEXT");
    else if (failure == u"voucher: unknown staff")
        f.header().TANTOU_CD = QStringLiteral("T99");
    else if (failure == u"voucher: no lines")
        t.TranM.reset();
    else
        db->connection().Execute("DELETE FROM MSTORE");
    if (failure.startsWith(u"receipt")) {
        // The switches and a saved deposit are put in place, so that the receipt gets as far as
        // reading the shop and fails on the deleted row alone.
        f.parm(3240, "1");
        f.parm(3290, "1");
        f.saveDeposit("01", 1001, 8000);
        t.PrintReport_Ryosyu();
    } else {
        t.PrintReport();
    }
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11010")});
    QCOMPARE(msgs.Last().source, QStringLiteral("TailorTicket.TailorTicketC1.PRFgetdata"));
    // One entry for the one box. The next line checks the pointer once more after the print has
    // returned, when the hourglass must not have come back.
    QCOMPARE(msgs.underHourglass, QList<bool>{false});
    QVERIFY(!ShopTest::HourglassShown());
    QCOMPARE(printed.jobs.size(), 0);
}

// System parameters that cannot be read: the choice of the layout or of
// the receipt raises the reading's error to the caller, with no box; the
// heading of the voucher or the company name of the receipt ends the data
// step in its box 11010. Nothing prints.
void tst_TailorTicket::unreadableParametersPrintNothing_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("receipt");
    QTest::addColumn<int>("readFirst");  // readers that read before the failing one
    QTest::addColumn<QString>("box");    // empty: raised to the caller
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* name, bool receipt, int readFirst, const char* box) {
            QTest::newRow(qPrintable(e + QLatin1Char(':') + QLatin1String(name)))
                << e << receipt << readFirst << QString::fromLatin1(box);
        };
        // The number is the stage that fails: 0 breaks the first reading, where layout or receipt
        // is chosen, and 1 lets that pass and breaks the reading within the data step.
        row("voucher layout", false, 0, "");
        row("voucher heading", false, 1, "11010");
        row("receipt switches", true, 0, "");
        row("receipt company name", true, 1, "11010");
    }
}

void tst_TailorTicket::unreadableParametersPrintNothing()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, receipt);
    QFETCH(int, readFirst);
    QFETCH(QString, box);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    // Both switches are on and a deposit is saved, so that the receipt rows are not ended early by
    // a switch or a missing deposit. Otherwise "nothing printed" would prove nothing.
    f.parm(3240, "1");
    f.parm(3290, "1");
    f.saveDeposit("01", 1001, 8000);
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    // Made after the parameters and the deposit have been written, and held until the test ends.
    const std::shared_ptr<void> unreadable = ShopTest::Unreadable(readFirst);
    const std::optional<Platform::ComError> raised = ShopTest::Raised([&] {
        if (receipt)
            t.PrintReport_Ryosyu();
        else
            t.PrintReport();
    });
    if (box.isEmpty()) {
        QVERIFY(raised);
        // The description is compared as well, to be sure that the caller gets the reading's own
        // error and not some other failure.
        QCOMPARE(raised->Description(), ShopTest::LostParameterTable().Description());
        QCOMPARE(msgs.Count(), 0);
    } else {
        QVERIFY(!raised);
        QCOMPARE(msgs.Codes(), QStringList{box});
        QCOMPARE(msgs.Last().source, QStringLiteral("TailorTicket.TailorTicketC1.PRFgetdata"));
    }
    QCOMPARE(printed.jobs.size(), 0);
}

void tst_TailorTicket::twoTerminalsPrintTheirOwnCustomers()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    // Terminal 1 has written its row; terminal 2 prints a whole voucher
    // before terminal 1's layout reads its row.
    Interleaved one(QStringLiteral("counter-1"));
    f.fill(one, QStringLiteral("01"), QStringLiteral("一番目　客"), QStringLiteral("0010000000001"));
    // Both printers share the same slip and differ in terminal, customer and number. A mix-up can
    // therefore come only from the work table, and would show in the name.
    one.between = [&] {
        TailorTicketC1 two(QStringLiteral("counter-2"));
        f.fill(two, QStringLiteral("01"), QStringLiteral("二番目　客"), QStringLiteral("0010000000002"));
        two.PrintReport();
    };
    one.PrintReport();
    QCOMPARE(printed.jobs.size(), 2);
    // The second terminal finishes inside the first one's print, so its voucher is job 0 and the
    // first terminal's is job 1.
    const QString second = PrintCapture::Squeeze(printed.text(0)), first = PrintCapture::Squeeze(printed.text(1));
    QVERIFY2(first.contains(QStringLiteral("一番目客様")) && !first.contains(QStringLiteral("二番目")), qPrintable(first));
    QVERIFY2(second.contains(QStringLiteral("二番目客様")) && !second.contains(QStringLiteral("一番目")), qPrintable(second));
    QCOMPARE(printed.barcode(1), QStringLiteral("0010000000001"));
    QCOMPARE(printed.barcode(0), QStringLiteral("0010000000002"));
    // One row for each terminal: neither print has removed the other's.
    QCOMPARE(db->count(QStringLiteral("T_TailorTicket_1")), 2L);

    // This terminal's row gone before its layout reads it: 11016, no print.
    Interleaved three(QStringLiteral("counter-3"));
    f.fill(three);
    // Deletes on the test's own connection once the row has been written, so the layout starts its
    // run and finds no record.
    three.between = [&] { db->connection().Execute("DELETE FROM T_TailorTicket_1 WHERE W_TERMINAL = 'counter-3'"); };
    three.PrintReport();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11016")});
    QCOMPARE(printed.jobs.size(), 2);
}

// Two terminals as processes, each printing its vouchers in a loop at the
// same moment against one database: every page carries its own terminal's
// customer, none is lost, no message.
void tst_TailorTicket::terminalProcessesPrintingAtOnce()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    QTemporaryDir out;
    const int rounds = 8;
    const QStringList customers = {QStringLiteral("東一郎"), QStringLiteral("西二郎")};
    // Each terminal is a real process with its own connections, which tests the locking of the
    // database in a way that two printers within one process could not.
    std::vector<std::unique_ptr<QProcess>> terminals;
    for (int i = 0; i < customers.size(); ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A folder for each process, so that its files can be counted and a page can be traced to
        // the terminal that printed it.
        env.insert(QStringLiteral("SHOP_PRINT_TO_PDF"), out.filePath(QStringLiteral("t%1").arg(i)));
        p->setProcessEnvironment(env);
        // The children's error output goes to that of the test, so that their own messages are
        // seen when one of them fails.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The helper program is looked for beside the test program and must be built with it. Its
        // arguments are terminal, customer, inquiry number and number of rounds.
        p->start(QCoreApplication::applicationDirPath() + QStringLiteral("/voucherterminal"),
                 {QStringLiteral("counter-%1").arg(i), customers[i], QStringLiteral("001000000000%1").arg(i),
                  QString::number(rounds)});
        terminals.push_back(std::move(p));
    }
    // Waiting begins after both have been started; waiting inside the first loop would let them
    // print one after the other.
    for (auto& p : terminals) {
        QVERIFY(p->waitForFinished(240000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    for (int i = 0; i < customers.size(); ++i) {
        const QDir dir(out.filePath(QStringLiteral("t%1").arg(i)));
        const QStringList pdfs = dir.entryList({QStringLiteral("*.pdf")});
        // As many files as rounds: no voucher was lost, and none was written over another.
        QCOMPARE(pdfs.size(), rounds);
        for (const QString& pdf : pdfs) {
            const QString text = PrintCapture::Squeeze(RunTool(QStringLiteral("pdftotext"), {dir.filePath(pdf), QStringLiteral("-")}));
            // With two customers, 1 - i is the other one, whose name must not turn up on this
            // page.
            QVERIFY2(text.contains(customers[i] + QStringLiteral("様")) && !text.contains(customers[1 - i]), qPrintable(text));
            QVERIFY2(text.contains(customers[i] + QStringLiteral("の品")), qPrintable(text));
        }
    }
    // Sixteen vouchers leave two rows, because each print replaces the row of its own terminal.
    QCOMPARE(db->count(QStringLiteral("T_TailorTicket_1")), 2L);
}

void tst_TailorTicket::receiptPrintsTheSavedDeposit()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    // Four deposits, of which a sale of this slip may take the first two. The third belongs to the
    // order codes and the fourth to another slip. The amounts all differ, so the printed figure
    // tells which row was read.
    f.saveDeposit("01", 1001, 8000);
    f.saveDeposit("03", 1002, 3000);
    f.saveDeposit("02", 1003, 9999);
    f.saveDeposit("03", 1004, 7777, "0019999999999");
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    // 3240 = 1 and 3290 missing, then 3240 = 2: no receipt, no message.
    f.parm(3240, "1");
    t.PrintReport_Ryosyu();
    f.parm(3290, "1");
    f.parm(3240, "2");
    t.PrintReport_Ryosyu();
    QCOMPARE(printed.jobs.size(), 0);
    QVERIFY(msgs.Codes().isEmpty());

    f.parm(3240, "1");
    f.parm(1111, "株式会社ルミナ");
    // Without a key, "03" comes before "01", as the codes are sorted downwards; hence 3,000 and
    // not 8,000.
    t.PrintReport_Ryosyu();
    QCOMPARE(t.LayoutName(), QStringLiteral("TailorTicketR5"));
    QCOMPARE(printed.jobs.size(), 1);
    QCOMPARE(printed.jobs[0][0].Size, QSizeF(4819, 9185));
    QString text = PrintCapture::Squeeze(printed.text(0));
    for (const QString& s : {QStringLiteral("領収書"), QStringLiteral("\\3,000"), QStringLiteral("0010000012345"),
                             QStringLiteral("青葉通り駅前中央店舗館"), QStringLiteral("仙台市青葉区一番町1-2-3ルミナビル"),
                             QStringLiteral("TEL：022-123-4567"), QStringLiteral("株式会社ルミナ"), QStringLiteral("収入印紙")})
        QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
    // The key of the "01" slip.
    t.PrintReport_Ryosyu(QStringLiteral("1001"));
    QVERIFY(PrintCapture::Squeeze(printed.text(1)).contains(QStringLiteral("\\8,000")));
    // An order slip searches the order kinds.
    t.setGyoumu(QStringLiteral("07"));
    t.PrintReport_Ryosyu();
    QVERIFY(PrintCapture::Squeeze(printed.text(2)).contains(QStringLiteral("\\9,999")));
    QVERIFY(msgs.Codes().isEmpty());

    // No saved deposit of the slip: nothing prints, and the clerk is told.
    t.setGyoumu(QStringLiteral("01"));
    t.InqNo = QStringLiteral("0010000099999");
    t.PrintReport_Ryosyu();
    QCOMPARE(printed.jobs.size(), 3);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11016")});
    // A slip without cash: no receipt, no message.
    t.InqNo = QStringLiteral("0010000012345");
    // The saved deposit of 3,000 is still there, so it is the slip's own cash that decides whether
    // a receipt is printed at all.
    f.header().INCASH_MNY = Currency();
    t.PrintReport_Ryosyu();
    QCOMPARE(printed.jobs.size(), 3);
    QCOMPARE(msgs.Count(), 1);

    // Company 000011: R5_1 with the company's address; without shop "000", 21035.
    f.header().INCASH_MNY = Yen(3000);
    f.settings.set(QStringLiteral("KIGYO"), QStringLiteral("000011"));
    t.PrintReport_Ryosyu();
    // The company's address is read from shop "000", which the fixture does not create. Until it
    // exists the receipt is refused with a message and the job count stays at 3.
    QCOMPARE(msgs.Codes().last(), QStringLiteral("21035"));
    QCOMPARE(printed.jobs.size(), 3);
    // The second address part is left Null on purpose: the printed address must join the first and
    // third without a gap.
    db->connection().Execute("INSERT INTO MSTORE (STORE_CD, STORE_NM, ADRES1, ADRES3) VALUES ('000', '本部', '東京都千代田区', '丸の内ビル')");
    t.PrintReport_Ryosyu();
    QCOMPARE(t.LayoutName(), QStringLiteral("TailorTicketR5_1"));
    QCOMPARE(printed.jobs.size(), 4);
    text = PrintCapture::Squeeze(printed.text(3));
    for (const QString& s : {QStringLiteral("東京都千代田区丸の内ビル"), QStringLiteral("印紙税申告納"),
                             QStringLiteral("付につき"), QStringLiteral("仙台北"), QStringLiteral("税務署承認済"),
                             QStringLiteral("\\3,000")})
        QVERIFY2(text.contains(s), qPrintable(s + " not in:\n" + text));
    const QString out = qEnvironmentVariable("SHOP_REPORT_OUT");
    if (!out.isEmpty() && db->engineName() == QLatin1String("sqlite")) {
        RenderImage(printed.jobs[0][0], 150).save(out + "/TailorTicketR5.png");
        RenderImage(printed.jobs[3][0], 150).save(out + "/TailorTicketR5_1.png");
    }
}

// The printed stamp-duty statement of the company receipt: what stands in
// its box, line by line, and nothing of it on the other receipt.
void tst_TailorTicket::companyReceiptStatesTheStampDuty()
{
    // Reads the texts from the layout itself, without a print or a database. It takes the labels
    // whose corner lies within the box (left below 1250, top from 3550 to below 4750) and lists
    // them as name=text. A label moved over these limits drops out of the list.
    const auto statement = [](const QString& layout) {
        QStringList out;
        QList<const Control*> inBox;
        TailorTicketR report(layout);
        for (const auto& c : report.Detail().Controls())
            if (c->Kind() == ControlKind::Label && c->Left < 1250 && c->Top >= 3550 && c->Top < 4750)
                inBox << c.get();
        // Puts the labels in reading order, top first and then left, so the result does not depend
        // on the order in which the layout creates them.
        std::sort(inBox.begin(), inBox.end(), [](const Control* a, const Control* b) {
            return a->Top != b->Top ? a->Top < b->Top : a->Left < b->Left;
        });
        for (const Control* c : inBox)
            out << c->Name() + QLatin1Char('=') + c->Text;
        return out;
    };
    // The office name is made of three labels with one character each, and they are fixed captions
    // of the layout, not values from the database.
    QCOMPARE(statement(QStringLiteral("TailorTicketR5_1")),
             (QStringList{QStringLiteral("Label15=印 紙 税 申 告 納"), QStringLiteral("Label16=付 に つ き"),
                          QStringLiteral("Label18=仙"), QStringLiteral("Label19=台"), QStringLiteral("Label23=北"),
                          QStringLiteral("Label17=税 務 署 承 認 済")}));
    QCOMPARE(statement(QStringLiteral("TailorTicketR5")),
             (QStringList{QStringLiteral("Label4=収入"), QStringLiteral("Label14=印紙")}));
}

void tst_TailorTicket::layoutMarginsFollowTheParameters()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    // Runs the report start alone. With ParmConnection left null it opens a connection of its own,
    // so each call sees the parameters as they stand at that moment. The list is left, top,
    // bottom.
    auto margins = [&](const QString& name) {
        TailorTicketR r(name);
        r.ReportStart();
        return QList<double>{r.LeftMargin, r.TopMargin, r.BottomMargin};
    };
    // Parameter 3130 moves R1 and R2, and 3241 the other layouts. Asking for R1 again after 3241
    // has been set shows that the two do not mix. For 3241, 3 gives a left margin of 200, while 2
    // and text that is no number give 0. The receipts keep a bottom margin of 200 throughout.
    f.parm(3130, "2");
    QCOMPARE(margins("TailorTicketR2"), (QList<double>{20, 280, 0}));
    f.parm(3130, "1");
    QCOMPARE(margins("TailorTicketR1"), (QList<double>{90, 180, 0}));
    f.parm(3241, "3");
    QCOMPARE(margins("TailorTicketR4"), (QList<double>{200, 0, 0}));
    QCOMPARE(margins("TailorTicketR5"), (QList<double>{200, 0, 200}));
    QCOMPARE(margins("TailorTicketR1"), (QList<double>{90, 180, 0}));
    f.parm(3241, "2");
    QCOMPARE(margins("TailorTicketR4"), (QList<double>{0, 0, 0}));
    f.parm(3241, "abc");
    QCOMPARE(margins("TailorTicketR6"), (QList<double>{0, 0, 0}));
    QCOMPARE(margins("TailorTicketR5_1"), (QList<double>{0, 0, 200}));
    // Every layout's detail height.
    const QHash<QString, double> heights = {
        {"TailorTicketR1", 8775}, {"TailorTicketR2", 8790}, {"TailorTicketR3", 8775}, {"TailorTicketR3_1", 5955},
        {"TailorTicketR4", 8790}, {"TailorTicketR4_1", 8640}, {"TailorTicketR6", 7440}, {"TailorTicketR5", 8055},
        {"TailorTicketR5_1", 8055}};
    // A layout missing from the table would be compared with 0 and fail, so a new layout name
    // needs its height here.
    for (const QString& n : TailorTicketLib::LayoutNames()) QCOMPARE(TailorTicketR(n).Detail().Height, heights.value(n));
}

void tst_TailorTicket::previewClosesOnF12AndPrintsFromItsTool()
{
    auto db = ShopTest::TestDb::sqlite();
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    Printed printed;
    // Accepts the printer dialog without showing it, as nobody is there to answer. The previous
    // hook is put back after the second preview.
    const PrintDialogHook oldDialog = SetPrintDialogHook([](PrinterSetup&) { return true; });
    TailorTicketC1 t(QStringLiteral("counter-1"));
    f.fill(t);
    // Asks for the preview instead of direct printing, which the other tests use.
    t.Print_Flag = 1;
    QString caption;
    // PrintReport does not return until the preview closes, so the key press is queued beforehand
    // and runs in the preview's own event loop. If no window came up, caption stays empty and the
    // comparison below fails.
    QTimer::singleShot(0, [&] {
        QWidget* v = QApplication::activeModalWidget();
        if (!v) return;
        caption = v->windowTitle();
        QTest::keyClick(v, Qt::Key_F12);
    });
    t.PrintReport();
    QCOMPARE(caption, QStringLiteral("販売サブシステム[お仕立て券発行]"));
    QCOMPARE(printed.jobs.size(), 0);
    // Printed from the preview's own tool: one job on the voucher printer.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
        if (!v) return;
        // The tool prints while the preview stays open; F12 is still needed to close it and let
        // PrintReport return.
        v->PressTool(Report::PrintToolCaption());
        QTest::keyClick(v, Qt::Key_F12);
    });
    t.PrintReport();
    SetPrintDialogHook(oldDialog);
    QCOMPARE(printed.jobs.size(), 1);
    QCOMPARE(printed.setups[0].DeviceName, QStringLiteral("お仕立券"));
    QVERIFY(msgs.Codes().isEmpty());
}

// Printed to a folder (a terminal without a printer), an order's card and
// receipt and then its delivery's slip and receipt, and the order's card
// again from a later run, are each a file of their own, named by the
// heading, the inquiry number and the time; the document keeps the
// vouchers' caption.
void tst_TailorTicket::printedToAFolderEveryVoucherKeepsItsFile()
{
    SHOP_TEST_DB(db);
    Fixture f(db.get());
    Platform::ScriptedMessageService msgs;
    QTemporaryDir dir;
    // Sends the prints to files in this folder, which is why the test has no capture. It is unset
    // again after the loop so that other prints are not affected.
    qputenv("SHOP_PRINT_TO_PDF", dir.path().toUtf8());
    // The clock stands still, so prints with the same heading and number get the same time in
    // their names. That forces the clash which the _2 and _3 endings have to resolve.
    Common::ClockOverride clock(QDateTime(QDate(2026, 12, 15), QTime(12, 30, 0)));
    f.parm(3240, "1");
    f.parm(3290, "1");
    f.saveDeposit("02", 1001, 20000);
    f.saveDeposit("03", 1002, 15000);
    // Order, delivery, order again, each with a new printer and the receipt before the voucher.
    // That makes six files: the card twice, the purchase slip once and the receipt three times.
    for (const char* gyoumu : {"02", "03", "02"}) {
        TailorTicketC1 t(QStringLiteral("counter-1"));
        f.fill(t, QString::fromLatin1(gyoumu));
        t.PrintReport_Ryosyu();
        t.PrintReport();
    }
    qunsetenv("SHOP_PRINT_TO_PDF");
    QVERIFY(msgs.Codes().isEmpty());
    const QString at = QStringLiteral("_0010000012345_20261215-123000");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("お仕立てカード") + at + QStringLiteral(".pdf"),
                          QStringLiteral("お仕立てカード") + at + QStringLiteral("_2.pdf"),
                          QStringLiteral("お買上票／保証書") + at + QStringLiteral(".pdf"),
                          QStringLiteral("領収書") + at + QStringLiteral(".pdf"),
                          QStringLiteral("領収書") + at + QStringLiteral("_2.pdf"),
                          QStringLiteral("領収書") + at + QStringLiteral("_3.pdf")}));
    const QString card = dir.filePath(QStringLiteral("お仕立てカード") + at + QStringLiteral(".pdf"));
    QVERIFY(PrintCapture::Squeeze(RunTool(QStringLiteral("pdftotext"), {card, QStringLiteral("-")}))
                .contains(QStringLiteral("お仕立てカード")));
    // The second receipt is that of the "03" round, so it must show the 15,000 saved under that
    // code. Finding it in _2 proves that the first file was kept and the numbering follows the
    // order of printing.
    QVERIFY(PrintCapture::Squeeze(RunTool(QStringLiteral("pdftotext"),
                                          {dir.filePath(QStringLiteral("領収書") + at + QStringLiteral("_2.pdf")),
                                           QStringLiteral("-")}))
                .contains(QStringLiteral("\\15,000")));
    // The heading goes into the file name alone; the title within the PDF remains the caption that
    // the preview window also shows.
    QVERIFY(RunTool(QStringLiteral("pdfinfo"), {card}).contains(QStringLiteral("販売サブシステム[お仕立て券発行]")));
}

// Creates the QApplication that the preview and its key presses need. The include below it is
// required because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_TailorTicket)
#include "tst_tailorticket.moc"
