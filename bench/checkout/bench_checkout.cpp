// bench_checkout [runs]: the checkout recomputing a slip of 99 lines, the
// most a slip holds: 90 goods lines in six segments, each closed by a
// percentage or amount discount, the tax line and three payment lines,
// one of them a discount at payment. Each run starts from the same lines.
// Two slips: eyeglasses (frames with add-on lines) and other goods.
// Prints the median and the slowest of the runs for
//   - the computation alone (lines, tax line, payments, header summary);
//   - the control's DenpyoCalk (the same, with the goods-kind look-up on
//     its own connection and the money display), offscreen;
// under tax mode 1 and tax mode 2. SQLite, and PostgreSQL when
// SHOP_TEST_PG is set (only the control's look-up touches the database).
#include "SlipTotalCalc.h"
#include "SlipTotalCtl.h"

#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace SaleTranLib;
using Common::Currency;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The 99 lines of the slip, as the goods and payment controls leave them.
// Eyeglasses: a frame line "01" heads each segment with add-on lines "04";
// other goods: "09" lines only (the header then looks the goods kind up).
std::vector<SaleTranC4> Lines(bool eyeglasses)
{
    std::vector<SaleTranC4> out;
    const auto add = [&](const char* kind, const char* syori, qint64 price, qint32 qty) -> SaleTranC4& {
        SaleTranC4 l;
        l.MEISAI_CD = QString::fromLatin1(kind);
        l.SYORI_KBN = QString::fromLatin1(syori);
        l.TAX_KBN = QStringLiteral("0");
        l.QTY = qty;
        l.JTANKA = Currency::FromInteger(price);
        l.GOODS_NAME = QStringLiteral("品目");
        l.BUNRUI_CD = QStringLiteral("301");
        l.LINE_NO = qint16(out.size() + 1);
        out.push_back(l);
        return out.back();
    };
    for (int seg = 0; seg < 6; ++seg) {
        for (int i = 0; i < 15; ++i) {
            SaleTranC4& l = add(!eyeglasses ? "09" : (i == 0 ? "01" : (i % 5 == 4 ? "04" : "09")), "1", 1080 + 37 * i + seg, 1 + i % 3);
            if (i % 7 == 6)
                l.TAX_KBN = QStringLiteral("1");
        }
        if (seg % 2 == 0) {
            add("51", "1", 0, 5);
        } else {
            add("52", "1", 0, 0).HYOJI_MNY = Currency::FromInteger(500 + seg);
        }
    }
    add("61", "2", 0, 0);
    add("71", "3", 0, 0).HYOJI_MNY = Currency::FromInteger(10000);
    add("91", "3", 0, 0).HYOJI_MNY = Currency::FromInteger(333);
    return out;
}

void Reset(SaleTranC3& m, const std::vector<SaleTranC4>& lines)
{
    while (m.Count() > 0)
        m.Remove(m.Count());
    for (const SaleTranC4& l : lines)
        m.Add(l);
}

class NoServices : public SlipTotalCtl::SlipCalcServices {
public:
    void Message(const QString&) override { ++messages; }
    QString CodeName(const QString&, const QString&) override { return QStringLiteral("01"); }
    int messages = 0;
};

struct Figures {
    double median = 0, slowest = 0;
};
Figures Summarise(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

void measure(const QString& engine, int runs)
{
    auto db = ShopTest::TestDb::forEngine(engine);
    if (!db)
        return;
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    db->connection().Execute(QStringLiteral("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE) VALUES ('000', 0.08)"));
    db->connection().Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN) VALUES ('301', 'x', 3)"));
    Platform::ScriptedMessageService msgs;
    for (bool eyeglasses : {true, false})
    for (int taxFlg : {1, 2}) {
        const std::vector<SaleTranC4> lines = Lines(eyeglasses);
        const QString kind = eyeglasses ? QStringLiteral("1") : QStringLiteral("3");
        // The computation alone.
        QList<double> calc;
        for (int i = 0; i <= runs; ++i) {
            SaleTranC1 h;
            h.Add();
            SaleTranC3 m;
            Reset(m, lines);
            NoServices services;
            QElapsedTimer t;
            t.start();
            SlipTotalCtl::SlipTotalCalc c({Common::BusinessKind::fromNumber(1), QStringLiteral("0"), false, taxFlg, 0.08}, m, services);
            const int status = c.Run();
            SlipTotalCtl::SlipSummaryInput in;
            in.gyoumu = Common::BusinessKind::fromNumber(1);
            SlipTotalCtl::prf_TranHSyukei(in, h, m, [](const QString&) { return QStringLiteral("3"); });
            const double ms = t.nsecsElapsed() / 1e6;
            if (status != 0 || services.messages || m.Count() != 99) {
                std::printf("%s: the computation stopped (status %d, %d lines)\n", qPrintable(engine), status, m.Count());
                return;
            }
            if (i > 0)
                calc << ms;
        }
        // The control's DenpyoCalk, display included.
        SlipTotalCtl::SlipTotalU1 ctl;
        ctl.resize(900, 60);
        ctl.show();
        auto h = std::make_shared<SaleTranC1>();
        h->Add();
        auto m = std::make_shared<SaleTranC3>();
        ctl.setTranH(h);
        ctl.setTranM(m);
        ctl.setGyoumu(1);
        ctl.setTaxFlg(taxFlg);
        ctl.setRegi_Link(1);
        QList<double> control;
        for (int i = 0; i <= runs; ++i) {
            Reset(*m, lines);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            const int status = ctl.DenpyoCalk();
            const double ms = t.nsecsElapsed() / 1e6;
            if (status != 0 || msgs.Count() || h->Item(1)->GOODS_KBN != kind) {
                std::printf("%s: DenpyoCalk failed\n", qPrintable(engine));
                return;
            }
            if (i > 0)
                control << ms;
        }
        const Figures a = Summarise(calc), b = Summarise(control);
        std::printf("%-6s %-11s tax mode %d, 99 lines: computation median %.3f ms (slowest %.3f), "
                    "DenpyoCalk median %.3f ms (slowest %.3f), %d runs\n",
                    qPrintable(engine), eyeglasses ? "eyeglasses" : "other goods", taxFlg, a.median, a.slowest, b.median, b.slowest, runs);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quiet);
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? atoi(argv[1]) : 50);
    for (const QString& e : ShopTest::engines())
        measure(e, runs);
    return 0;
}
