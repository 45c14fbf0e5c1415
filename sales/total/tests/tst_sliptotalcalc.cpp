// The slip computation as a table of slips: lines in, then the status, the
// message, every line's amounts and the running totals out. The examples
// are the ones the checkout is known by (tax modes 1 and 2 at 8 %, face
// value and inside tax, discounts and their remainders, the tax line, the
// payment lines and the discount at payment), plus the header summary.
#include "SlipTotalCalc.h"

#include "ComError.h"
#include "Sjis.h"

#include <QtTest>

#include <vector>

using namespace SlipTotalCtl;
using Common::Currency;
using SaleTranLib::SaleTranC1;
using SaleTranLib::SaleTranC3;
using SaleTranLib::SaleTranC4;

namespace {

// One input line in short form. The amounts after the unit price default to 0, so a row states
// them only where the line already carries amounts: a fixed discount, a payment, an old tax line
// or a kept return.
struct In {
    const char* kind;
    const char* syori;
    const char* tax;
    qint32 qty;
    // Unit price of a goods line; discount and payment lines leave it 0.
    qint64 jtanka;
    // The amount entered on a "52", payment or "91" line. A goods line may leave it 0, as the run
    // fills it: quantity 1 at 10,800 comes out as 10,800.
    qint64 hyoji = 0;
    qint64 sell = 0;
    qint64 sdsc1 = 0;
    qint64 idsc = 0;
    qint64 add = 0;
    const char* toriCd2 = "";
};

// A line after the run: kind, shown amount, sales amount, shares, add-on sum.
struct Out {
    const char* kind;
    qint64 hyoji;
    qint64 sell;
    qint64 sdsc1 = 0;
    qint64 idsc = 0;
    qint64 add = 0;
};

// One slip with its settings and the full expected outcome. The list of lines after the run must
// be complete, including a tax line the run appends and without one it removes.
struct Case {
    const char* name;
    int taxFlg;
    int gyoumu;
    const char* syori;
    bool gaitouNashi;
    std::vector<In> in;
    // 0 for a finished run, -1 for one stopped by a message.
    int status;
    // The expected message codes joined by commas; empty means that none may be shown.
    const char* message;
    std::vector<Out> out;
    // The running totals are checked for stopped runs too: the discount of 5,000 on goods of 3,000
    // still leaves 3,000 here.
    qint32 taxable;
    qint32 nonTaxable;
    // Compared only when the status is 0, so the 0 in the stopped rows is a filler.
    qint32 tax;
};

constexpr double kRate = 0.08;

// Sale, tax mode 1 (net prices, one tax line) or 2 (tax inside).
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"mode 2: one line of 10,800 holds 800 tax", 2, 1, "0", false,
         {{"01", "1", "0", 1, 10800}},
         0, "", {{"01", 10800, 10000}, {"61", 800, 800}}, 10000, 0, 800},
        {"mode 1: 10,000 less 10 %", 1, 1, "0", false,
         {{"01", "1", "0", 1, 10000}, {"51", "1", "0", 10, 0}},
         0, "", {{"01", 10000, 9000, 1000}, {"51", 1000, 1000}, {"61", 720, 720}}, 9000, 0, 720},
        // A rate discount is cut down to the yen, never rounded.
        {"mode 1: 3 % of 1,990 is 59", 1, 1, "0", false,
         {{"01", "1", "0", 1, 1990}, {"51", "1", "0", 3, 0}},
         0, "", {{"01", 1990, 1931, 59}, {"51", 59, 59}, {"61", 154, 154}}, 1931, 0, 154},
        {"mode 1: 10 % of 12,355 is 1,235", 1, 1, "0", false,
         {{"01", "1", "0", 1, 12355}, {"51", "1", "0", 10, 0}},
         0, "", {{"01", 12355, 11120, 1235}, {"51", 1235, 1235}, {"61", 889, 889}}, 11120, 0, 889},
        {"mode 1: 1,000 spread over 3,000 and 7,000", 1, 1, "0", false,
         {{"01", "1", "0", 1, 3000}, {"05", "1", "0", 1, 7000}, {"52", "1", "0", 0, 0, 1000}},
         0, "", {{"01", 3000, 2700, 300}, {"05", 7000, 6300, 700}, {"52", 1000, 1000}, {"61", 720, 720}}, 9000, 0, 720},
        {"mode 1: the remainder goes to the last positive line", 1, 1, "0", false,
         {{"09", "1", "0", 1, 1000}, {"09", "1", "0", 1, 1000}, {"09", "1", "0", 1, 1000}, {"52", "1", "0", 0, 0, 1000}},
         0, "", {{"09", 1000, 667, 333}, {"09", 1000, 667, 333}, {"09", 1000, 666, 334}, {"52", 1000, 1000}, {"61", 160, 160}},
         2000, 0, 160},
        {"a discount above its goods: 50023", 1, 1, "0", false,
         {{"01", "1", "0", 1, 3000}, {"52", "1", "0", 0, 0, 5000}},
         -1, "50023", {{"01", 3000, 3000}, {"52", 5000, 0}}, 3000, 0, 0},
        {"a positive discount right after a discount: 50023", 1, 1, "0", false,
         {{"01", "1", "0", 1, 1000}, {"52", "1", "0", 0, 0, 100}, {"52", "1", "0", 0, 0, 100}},
         -1, "50023", {{"01", 1000, 900, 100}, {"52", 100, 100}, {"52", 100, 0}}, 900, 0, 0},
        {"a discount of 0 right after a discount: 50024", 1, 1, "0", false,
         {{"01", "1", "0", 1, 1000}, {"52", "1", "0", 0, 0, 100}, {"52", "1", "0", 0, 0, 0}},
         -1, "50024", {{"01", 1000, 900, 100}, {"52", 100, 100}, {"52", 0, 0}}, 900, 0, 0},
        {"a percentage right after a discount: 50024", 1, 1, "0", false,
         {{"01", "1", "0", 1, 1000}, {"52", "1", "0", 0, 0, 100}, {"51", "1", "0", 10, 0}},
         -1, "50024", {{"01", 1000, 900, 100}, {"52", 100, 100}, {"51", 0, 0}}, 900, 0, 0},
        {"a return of a known customer keeps its amounts", 2, 5, "0", false,
         {{"01", "1", "0", 1, 10800, 0, 9000, 1000, 0, 500}},
         0, "", {{"01", 10800, 9000, 1000, 0, 500}, {"61", 1800, 1800}}, 10000, 0, 1800},
        {"an add-on's amount after its share goes to its frame", 1, 1, "0", false,
         {{"01", "1", "0", 1, 10000}, {"04", "1", "0", 1, 2000}, {"52", "1", "0", 0, 0, 1200}},
         0, "", {{"01", 10000, 9000, 1000, 0, 1800}, {"04", 2000, 1800, 200}, {"52", 1200, 1200}, {"61", 864, 864}},
         10800, 0, 864},
        {"mode 2: the segments' tax replaces the lines' tax", 2, 1, "0", false,
         {{"01", "1", "0", 1, 10800}, {"52", "1", "0", 0, 0, 1080}},
         0, "", {{"01", 10800, 9000, 1000}, {"52", 1080, 1000}, {"61", 720, 720}}, 9000, 0, 720},
        {"mode 2: a percentage of the segment's gross", 2, 1, "0", false,
         {{"01", "1", "0", 1, 10800}, {"51", "1", "0", 10, 0}},
         0, "", {{"01", 10800, 9000, 1000}, {"51", 1080, 1000}, {"61", 720, 720}}, 9000, 0, 720},
        {"mode 2: the rounding difference goes back to the goods", 2, 1, "0", false,
         {{"01", "1", "0", 1, 1000}, {"52", "1", "0", 0, 0, 100}},
         0, "", {{"01", 1000, 834, 93}, {"52", 100, 93}, {"61", 66, 66}}, 834, 0, 66},
        {"mode 2: a tax-free line takes its discount at face value", 2, 1, "0", false,
         {{"09", "1", "2", 1, 1000}, {"52", "1", "0", 0, 0, 100}},
         0, "", {{"09", 1000, 900, 100}, {"52", 100, 100}}, 0, 900, 0},
        {"mode 1: the tax line of 9,000", 1, 1, "0", false,
         {{"05", "1", "0", 1, 9000}},
         0, "", {{"05", 9000, 9000}, {"61", 720, 720}}, 9000, 0, 720},
        {"mode 1: 10,001 gives 800", 1, 1, "0", false,
         {{"01", "1", "0", 1, 10001}},
         0, "", {{"01", 10001, 10001}, {"61", 800, 800}}, 10001, 0, 800},
        {"mode 1: a return of 10,001 gives -801", 1, 5, "0", false,
         {{"01", "1", "0", -1, 10001}},
         0, "", {{"01", -10001, -10001}, {"61", -801, -801}}, -10001, 0, -801},
        {"no goods left: the tax line goes", 1, 1, "0", false,
         {{"61", "2", "", 0, 0, 720, 720}},
         0, "", {}, 0, 0, 0},
        {"mode 2: an existing tax line keeps its shown amount", 2, 1, "0", false,
         {{"01", "1", "0", 1, 10800}, {"61", "2", "", 0, 0, 999, 999}},
         0, "", {{"01", 10800, 10000}, {"61", 999, 800}}, 10000, 0, 800},
        {"a payment slip leaves the tax line alone", 1, 4, "0", false,
         {{"01", "1", "0", 1, 10000}, {"61", "2", "", 0, 0, 5, 5}},
         0, "", {{"01", 10000, 10000}, {"61", 5, 5}}, 10000, 0, 0},
        {"a payment slip makes no tax line", 1, 4, "0", false,
         {{"01", "1", "0", 1, 10000}},
         0, "", {{"01", 10000, 10000}}, 10000, 0, 0},
        {"payment lines: 71 takes its amount, 80 keeps its own", 1, 1, "0", false,
         {{"71", "3", "", 0, 0, 5000, 0}, {"80", "3", "", 0, 0, 5000, 123}},
         0, "", {{"71", 5000, 5000}, {"80", 5000, 123}}, 0, 0, 0},
        {"a discount at payment of 0 clears the add-on sums only", 1, 1, "0", false,
         {{"01", "1", "0", 1, 10000}, {"04", "1", "0", 1, 2000}, {"91", "3", "", 0, 0, 0, 0}},
         0, "", {{"01", 10000, 10000}, {"04", 2000, 2000}, {"91", 0, 0}, {"61", 960, 960}}, 12000, 0, 960},
        {"a discount at payment above the slip: 50025", 1, 1, "0", false,
         {{"91", "3", "", 0, 0, 100, 50}},
         -1, "50025", {{"91", 100, 50}}, 0, 0, 0},
        {"a discount at payment without goods: 50024", 1, 1, "0", false,
         {{"91", "3", "", 0, 0, 100, 100}},
         -1, "50024", {{"91", 100, 100}}, 0, 0, 0},
        {"a discount at payment leaves its remainder on line 1", 1, 1, "0", false,
         {{"09", "1", "0", 1, 1000}, {"09", "1", "0", 1, 1000}, {"09", "1", "0", 1, 1000}, {"91", "3", "", 0, 0, 100, 0}},
         0, "", {{"09", 1000, 968, 0, 32}, {"09", 1000, 970, 0, 30}, {"09", 1000, 970, 0, 30}, {"91", 100, 92}, {"61", 240, 232}},
         2908, 0, 232},
        {"a kept return folds its payment share back before the inside tax", 2, 5, "0", false,
         {{"01", "1", "0", 1, 10800, 0, 9500, 0, 500}},
         0, "", {{"01", 10800, 10000, 0, 500}, {"61", 800, 800}}, 10000, 0, 800},
        {"a kept return keeps its discount at payment and its old tax", 2, 5, "0", false,
         {{"01", "1", "0", 1, 10800, 0, 9500, 0, 500}, {"61", "2", "", 0, 0, 800, 760, 0, 0, 0, "01"},
          {"91", "3", "", 0, 0, 540, 500}},
         0, "", {{"01", 10800, 9500, 0, 500}, {"61", 800, 760}, {"91", 540, 500}}, 9500, 0, 760},
        // Mended: a line of quantity 0 holds no price and adds no tax.
        {"mode 2: a line of quantity 0 adds no tax", 2, 1, "0", false,
         {{"01", "1", "0", 0, 1080}, {"05", "1", "0", 1, 1080}},
         0, "", {{"01", 0, 0}, {"05", 1080, 1000}, {"61", 80, 80}}, 1000, 0, 80},
    };
    // The table is static, so the references and row names taken from it stay valid for the whole
    // run.
    return cases;
}

// Stands in for the slip form: it records messages instead of showing them and builds a name from
// the arguments, so a test can see what the computation asked for.
class Services : public SlipCalcServices {
public:
    void Message(const QString& code) override { shown << code; }
    // Both codes go into the result, so "T01-61" proves that business kind 1 arrived as two digits
    // along with the tax line's kind.
    QString CodeName(const QString& gyoumu2, const QString& meisai) override
    {
        return QStringLiteral("T") + gyoumu2 + QLatin1Char('-') + meisai;
    }
    // Codes in the order they were reported; a test reads them after the run.
    QStringList shown;
};

Currency Yen(qint64 v) { return Currency::FromInteger(v); }

// Appends the rows in order and numbers them from 1. Fields a row does not state keep the defaults
// of SaleTranC4.
void Fill(SaleTranC3& m, const std::vector<In>& lines)
{
    qint16 no = 0;
    for (const In& i : lines) {
        SaleTranC4 l;
        l.LINE_NO = ++no;
        l.MEISAI_CD = QString::fromLatin1(i.kind);
        l.SYORI_KBN = QString::fromLatin1(i.syori);
        l.TAX_KBN = QString::fromLatin1(i.tax);
        l.QTY = i.qty;
        l.JTANKA = Yen(i.jtanka);
        l.HYOJI_MNY = Yen(i.hyoji);
        l.SELL_MNY = Yen(i.sell);
        l.SDSC1_MNY = Yen(i.sdsc1);
        l.IDSC_MNY = Yen(i.idsc);
        l.ADD_MNY = Yen(i.add);
        l.TORI_CD2 = QString::fromLatin1(i.toriCd2);
        m.Add(l);
    }
}

// A line for the summary tests, which skip the computation: the sales amount is given directly. An
// item code left blank keeps the line out of the search for the last numeric code.
SaleTranC4 Goods(const char* kind, const char* name, qint64 sell, const char* bc = "", const char* item = "")
{
    SaleTranC4 l;
    l.MEISAI_CD = QString::fromLatin1(kind);
    l.SYORI_KBN = QStringLiteral("1");
    l.GOODS_NAME = QString::fromUtf8(name);
    l.SELL_MNY = Yen(sell);
    l.BC_KBN = QString::fromLatin1(bc);
    l.BUNRUI_CD = QString::fromLatin1(item);
    return l;
}

// Lines of a kind and a sales amount only, as the summary reads them.
void AddAmounts(SaleTranC3& m, std::initializer_list<std::pair<const char*, qint64>> lines)
{
    for (const auto& [kind, sell] : lines) {
        SaleTranC4 l;
        l.MEISAI_CD = QString::fromLatin1(kind);
        l.SELL_MNY = Yen(sell);
        m.Add(l);
    }
}

} // namespace

// The _data slots feed the slot of the same name row by row. Each test builds its own lines and
// header, so no state passes from one to the next.
class tst_SlipTotalCalc : public QObject {
    Q_OBJECT

private slots:
    void slips_data()
    {
        // Only the index travels through the test data; the Case itself would have to be a
        // registered meta type. The row name still identifies the slip in a failure.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[i].name) << i;
    }
    void slips()
    {
        QFETCH(int, index);
        const Case& c = Cases()[index];
        SaleTranC3 m;
        Fill(m, c.in);
        Services services;
        SlipCalcSettings s;
        s.gyoumu = Common::BusinessKind::fromNumber(c.gyoumu);
        s.syori = QString::fromLatin1(c.syori);
        s.gaitouNashi = c.gaitouNashi;
        s.taxFlg = c.taxFlg;
        s.taxRate = kRate;
        // The computation changes m in place, which is why the lines are read from m again after
        // Run().
        SlipTotalCalc calc(s, m, services);
        QCOMPARE(calc.Run(), c.status);
        QCOMPARE(services.shown.join(QLatin1Char(',')), QString::fromLatin1(c.message));
        // Checked before the loop: a failed compare leaves the test, so Item() is never asked for
        // a line beyond the end.
        QCOMPARE(m.Count(), qint32(c.out.size()));
        for (int i = 0; i < int(c.out.size()); ++i) {
            // Item() counts from 1, the expected list from 0.
            const SaleTranC4& l = *m.Item(i + 1);
            const Out& o = c.out[i];
            // Only the check of the kind reports this position; the amount checks below it name
            // just the field and its values.
            const QString at = QStringLiteral("line %1").arg(i + 1);
            QVERIFY2(l.MEISAI_CD == QLatin1String(o.kind), qPrintable(at));
            QCOMPARE(l.HYOJI_MNY, Yen(o.hyoji));
            QCOMPARE(l.SELL_MNY, Yen(o.sell));
            QCOMPARE(l.SDSC1_MNY, Yen(o.sdsc1));
            QCOMPARE(l.IDSC_MNY, Yen(o.idsc));
            QCOMPARE(l.ADD_MNY, Yen(o.add));
        }
        QCOMPARE(calc.taxableTotal(), c.taxable);
        QCOMPARE(calc.nonTaxableTotal(), c.nonTaxable);
        // A stopped run is held to its status, message, lines and the two totals, but not to a
        // tax.
        if (c.status == 0)
            QCOMPARE(calc.tax(), c.tax);
    }

    // A computation that asks for a line that is not there raises the
    // runtime's index error to the slip form: an add-on line with no main
    // line above it to take its share.
    void missingLineRaisesTheRuntimesIndexError()
    {
        // The discount has 2,000 of goods to spread over, but they belong to a "04" line, whose
        // amount after its share is added to a main line of kind "01" to "03".
        SaleTranC3 m;
        Fill(m, {{"04", "1", "0", 1, 2000}, {"52", "1", "0", 0, 0, 100}});
        Services services;
        // The settings are given in order: business kind, processing kind, no matching customer,
        // tax mode, rate.
        SlipTotalCalc calc({Common::BusinessKind::fromNumber(1), QStringLiteral("0"), false, 1, kRate}, m, services);
        try {
            calc.Run();
            // Reached only if Run() returns normally; without it a computation that raised nothing
            // would pass.
            QFAIL("the computation went on");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Number(), 9L);
            // Only the start is compared, so the description may carry further text after the
            // runtime's sentence.
            QVERIFY2(e.Description().startsWith(QStringLiteral("インデックスが有効範囲にありません。")),
                     qPrintable(e.Description()));
        }
        // The failure must travel as an exception alone, with no message code reported on the way.
        QVERIFY(services.shown.isEmpty());
    }

    // The appended tax line: section 2, numbered by its position, named by
    // the slip values for the two-digit business code and "61".
    void newTaxLine()
    {
        SaleTranC3 m;
        Fill(m, {{"05", "1", "0", 1, 9000}});
        Services services;
        SlipTotalCalc calc({Common::BusinessKind::fromNumber(1), QStringLiteral("0"), false, 1, kRate}, m, services);
        QCOMPARE(calc.Run(), 0);
        // With a single goods line put in, the second line can only be the one the run appended.
        const SaleTranC4& t = *m.Item(2);
        QCOMPARE(t.SYORI_KBN, QStringLiteral("2"));
        QCOMPARE(t.LINE_NO, qint16(2));
        QCOMPARE(t.TORI_CD1, QStringLiteral("T01-61"));
        // The position is given as Item() takes it, counting from 1.
        QCOMPARE(calc.taxLine(), 2);
    }

    // The rows fix this rule: an order cancellation keeps its amounts even as a correction without
    // a matching customer, while a return keeps them only if it is neither a correction ("1") nor
    // lacking its customer. A sale does not keep them.
    void keepMode_data()
    {
        QTest::addColumn<int>("gyoumu");
        QTest::addColumn<QString>("syori");
        // True means that no matching customer was found, so it speaks against keeping a return.
        QTest::addColumn<bool>("gaitou");
        QTest::addColumn<bool>("keep");
        QTest::newRow("sale") << 1 << "0" << false << false;
        QTest::newRow("order cancellation") << 6 << "1" << true << true;
        QTest::newRow("return, new") << 5 << "0" << false << true;
        QTest::newRow("return, deleted") << 5 << "2" << false << true;
        QTest::newRow("return, correction") << 5 << "1" << false << false;
        QTest::newRow("return, no matching customer") << 5 << "0" << true << false;
    }
    void keepMode()
    {
        QFETCH(int, gyoumu);
        QFETCH(QString, syori);
        QFETCH(bool, gaitou);
        QFETCH(bool, keep);
        // Tax mode and rate are the same in every row; the answer is expected to change with the
        // first three settings only.
        QCOMPARE(KeepMode({Common::BusinessKind::fromNumber(gyoumu), syori, gaitou, 1, kRate}), keep);
    }

    // Splitting a gross amount of 10,800 with a net 10,000 at 8 % gives tax 800 and nothing to
    // spread. With 0 as the third argument the function returns true instead.
    void taxSplit()
    {
        // No result here is -1, so a value still at -1 shows that the function did not write it.
        qint32 tax = -1, spread = -1;
        QCOMPARE(prf_NebikiBunkatsu(10000, 0, 10000, 10800, 0.08, tax, spread), false);
        QCOMPARE(tax, 800);
        QCOMPARE(spread, 0);
        // Set back so that the 800 and 0 of the first call cannot pass for results of the second.
        tax = spread = -1;
        QCOMPARE(prf_NebikiBunkatsu(10000, 0, 0, 10800, 0.08, tax, spread), true);
        QCOMPARE(tax, -1);
        QCOMPARE(spread, -1);
    }

    // ---- the header summary ----------------------------------------------

    void summaryWithoutHeader()
    {
        // Left without an entry on purpose: the summary must return without adding a header of its
        // own.
        SaleTranC1 h;
        SaleTranC3 m;
        m.Add(Goods("01", "L", 1000));
        SlipSummaryInput in;
        in.gyoumu = Common::BusinessKind::fromNumber(1);
        QCOMPARE(prf_TranHSyukei(in, h, m, [](const QString&) { return QString(); }), false);
        QCOMPARE(h.Count(), 0);
    }

    void summary_data()
    {
        // Each text is split at the bars into four parts, so all three bars must be there even
        // when the parts are blank.
        QTest::addColumn<QStringList>("lines");  // kind|name|bc|item
        QTest::addColumn<QString>("gdsKbn");
        QTest::addColumn<QString>("kumiawase");
        QTest::addColumn<QString>("lnsName");
        QTest::addColumn<QString>("frmName");
        QTest::addColumn<QString>("mtori");
        // "M", "C" or "D" for MSET_MNY, CSET_MNY or DUMMY_MNY; blank means that all three stay
        // zero.
        QTest::addColumn<QString>("set");  // which set amount holds the total
        // Without lens A the name comes from B, and the presence of C adds the suffix.
        QTest::newRow("lens B and C") << QStringList{"02|N2||", "03|N3||"} << "1" << "01" << "N2他" << "" << "0" << "M";
        QTest::newRow("lens B, C and a frame")
            << QStringList{"02|N2||", "03|N3||", "05|F1|20|"} << "1" << "03" << "N2他" << "F1" << "0" << "M";
        // The lens decides the goods kind and the combination, but the contacts take over the
        // name: the last one, with the suffix because there are two.
        QTest::newRow("a lens with contacts")
            << QStringList{"01|L1||", "07|C1||", "08|C2||"} << "1" << "01" << "C2他" << "" << "0" << "M";
        // Three lines fit neither the rule for one nor that for two: the goods kind comes from the
        // lookup, the combination stays blank, no set amount is filled, and the last name stands
        // without a suffix.
        QTest::newRow("three contact lines")
            << QStringList{"07|C1||301", "08|C2||", "07|C3||"} << "7" << "" << "C3" << "" << "0" << "";
        // The blank third part becomes "11" in summary(). An own frame sets only its flag; with no
        // item code either, the lookup is not asked.
        QTest::newRow("own frame only") << QStringList{"05|F||"} << "" << "" << "" << "" << "1" << "";
        // Neither line gives a combination alone; the kind-10 line and the "04" line together make
        // "91".
        QTest::newRow("a kind-10 line and an add-on")
            << QStringList{"01|S|10|", "04|A||"} << "" << "91" << "" << "" << "0" << "D";
        // One "06" line counts as a full pair and gives "11", where a single "07" or "08" line
        // would give "12".
        QTest::newRow("one contact pair") << QStringList{"06|P||"} << "2" << "11" << "P" << "" << "0" << "C";
    }
    void summary()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, gdsKbn);
        QFETCH(QString, kumiawase);
        QFETCH(QString, lnsName);
        QFETCH(QString, frmName);
        QFETCH(QString, mtori);
        QFETCH(QString, set);
        SaleTranC1 h;
        h.Add();
        SaleTranC3 m;
        for (const QString& spec : lines) {
            const QStringList f = spec.split(QLatin1Char('|'));
            // Every line sells for 1,000, so the expected total is simply 1,000 times the number
            // of lines.
            SaleTranC4 l = Goods("", "", 1000);
            l.MEISAI_CD = f[0];
            l.GOODS_NAME = f[1];
            l.BC_KBN = f[2];
            l.BUNRUI_CD = f[3];
            // A "05" line with a blank third part stands for an own frame; the row with "20" stays
            // an ordinary one.
            if (l.MEISAI_CD == QLatin1String("05") && f[2].isEmpty())
                l.BC_KBN = QStringLiteral("11");
            m.Add(l);
        }
        // Collects the codes the lookup is called with, to prove when it is asked as well as what
        // its answer does.
        QStringList asked;
        const auto lookup = [&](const QString& code) {
            asked << code;
            // No rule of the summary itself yields "7", so a header holding it must have got it
            // from here.
            return QStringLiteral("7");
        };
        SlipSummaryInput in;
        in.gyoumu = Common::BusinessKind::fromNumber(1);
        QCOMPARE(prf_TranHSyukei(in, h, m, lookup), false);
        const auto& hd = *h.Item(1);
        QCOMPARE(hd.GOODS_KBN, gdsKbn);
        QCOMPARE(hd.KUMIAWASE_KBN, kumiawase);
        QCOMPARE(hd.LNS_NAME, lnsName);
        QCOMPARE(hd.FRM_NAME, frmName);
        QCOMPARE(hd.MTORI_FLG, mtori);
        QCOMPARE(hd.TOTAL_MNY, Yen(1000 * lines.size()));
        // One row checks all three amounts: the chosen one equals the total and the other two are
        // zero.
        QCOMPARE(hd.MSET_MNY, set == QLatin1String("M") ? hd.TOTAL_MNY : Currency());
        QCOMPARE(hd.CSET_MNY, set == QLatin1String("C") ? hd.TOTAL_MNY : Currency());
        QCOMPARE(hd.DUMMY_MNY, set == QLatin1String("D") ? hd.TOTAL_MNY : Currency());
        // Exactly one call with the item code, or none at all: where the lines themselves settle
        // the goods kind, the lookup must stay unused.
        QCOMPARE(asked, gdsKbn == QLatin1String("7") ? QStringList{QStringLiteral("301")} : QStringList{});
    }

    void summarySums()
    {
        SaleTranC1 h;
        h.Add();
        SaleTranC3 m;
        m.Add(Goods("01", "L", 10000));
        // The kinds lie on both sides of the range limits: 71, 75 and 81 make 6,000 of payments,
        // but only the first two count in the 5,000 of receipts. The 9 of kind "53" must appear in
        // no sum.
        AddAmounts(m, {{"52", 500}, {"61", 760}, {"71", 3000}, {"75", 2000}, {"81", 1000}, {"91", 100}, {"53", 9}});
        SlipSummaryInput in;
        in.gyoumu = Common::BusinessKind::fromNumber(2);
        in.tantouCd = QStringLiteral("0000007");
        in.planDate = QDateTime(QDate(2026, 12, 20), QTime(0, 0));
        // The array counts from 0, so this entry must arrive in FREE3_CD.
        in.freeCd[2] = 3;
        in.free2Str = QStringLiteral("メモ");
        // An empty lookup will do, since the "01" line makes the slip glasses before the lookup
        // would be asked.
        prf_TranHSyukei(in, h, m, {});
        // A reference to the header itself, so the check after the second run sees the new values.
        const auto& hd = *h.Item(1);
        QCOMPARE(hd.TOTAL_MNY, Yen(10000));
        QCOMPARE(hd.SDISC1_MNY, Yen(500));
        QCOMPARE(hd.TAX_MNY, Yen(760));
        QCOMPARE(hd.INTOTAL_MNY, Yen(6000));
        QCOMPARE(hd.INCASH_MNY, Yen(3000));
        QCOMPARE(hd.IN_MNY, Yen(5000));
        QCOMPARE(hd.IDISC_MNY, Yen(100));
        QCOMPARE(hd.IDSCT_MNY, Yen(100));
        QCOMPARE(hd.TANTOU_CD, QStringLiteral("0000007"));
        QCOMPARE(hd.PLAN_DATE, in.planDate);
        QCOMPARE(hd.FREE3_CD, qint16(3));
        QCOMPARE(hd.FREE2_STR, QStringLiteral("メモ"));
        // A return clears the planned date.
        in.gyoumu = Common::BusinessKind::fromNumber(5);
        prf_TranHSyukei(in, h, m, {});
        QCOMPARE(hd.PLAN_DATE, SaleTranLib::ZeroDateTime());
    }

    void summaryOfAPayment()
    {
        SaleTranC1 h;
        h.Add();
        // Both values exist before the run: the tax is reduced from here, while the total must
        // come through untouched.
        h.Item(1)->TAX_MNY = Yen(5000);
        h.Item(1)->TOTAL_MNY = Yen(77);
        SaleTranC3 m;
        // The "85" line counts in the payments but not in the receipts, which separates the two
        // sums.
        AddAmounts(m, {{"71", 3000}, {"85", 2000}});
        SlipSummaryInput in;
        in.gyoumu = Common::BusinessKind::fromNumber(4);
        in.intotalMny = Yen(10000);
        in.taoreTax = Yen(1000);
        in.taoreNotTax = Yen(200);
        prf_TranHSyukei(in, h, m, {});
        const auto& hd = *h.Item(1);
        // Earlier payments of 10,000 plus today's 3,000 + 2,000, less 1,000 + 200, give 13,800.
        QCOMPARE(hd.INTOTAL_MNY, Yen(10000 + 5000 - 1200));
        // Only the "71" line is a receipt, so 3,000 - 1,200 leaves 1,800.
        QCOMPARE(hd.IN_MNY, Yen(3000 - 1200));
        QCOMPARE(hd.TAX_MNY, Yen(5000 - 1200));
        QCOMPARE(hd.TOTAL_MNY, Yen(77));
    }

    void severalName()
    {
        const QString forty = QString(20, QChar(0x3042));  // 40 bytes
        // Sixteen double-byte characters fill the 32 bytes exactly, so the cut falls between two
        // characters.
        QCOMPARE(SeveralName(forty), QString(16, QChar(0x3042)) + QStringLiteral("他"));
        // Blanks go from both ends first, and a short name gets the suffix too.
        QCOMPARE(SeveralName(QStringLiteral("  ABC ")), QStringLiteral("ABC他"));
        // A double-byte character that does not fit whole is left out.
        const QString odd = QStringLiteral("A") + QString(20, QChar(0x3042));
        // One byte for the A and 30 for fifteen characters make 31; a sixteenth would need bytes
        // 32 and 33.
        QCOMPARE(SeveralName(odd), QStringLiteral("A") + QString(15, QChar(0x3042)) + QStringLiteral("他"));
        // The 31 bytes kept plus 2 for the suffix.
        QCOMPARE(Common::LenB(SeveralName(odd)), 33);
    }
};

// Runs without a GUI application, so these tests need no display. The moc file included below is
// required because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(tst_SlipTotalCalc)
#include "tst_sliptotalcalc.moc"
