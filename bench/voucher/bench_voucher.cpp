// One voucher from the slip in memory to a PDF page: TailorTicketC1 opens
// its connection, chooses the layout by the parameters (the purchase slip
// with payment summary), reads the shop, the staff member and the warranty
// texts, replaces this terminal's work row, runs the layout on that row and
// hands the page to the printer, which here writes it as PDF.
//
//   bench_voucher [rounds]   SQLite always; PostgreSQL when SHOP_TEST_PG is set
//
// Prints the slowest and the median round per engine; the first round (the
// fonts loaded, the statements translated) is reported on its own.

#include "Report.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "TailorTicket.h"
#include "TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

Common::Currency Yen(qint64 n) { return Common::Currency::FromInteger(n); }

void Seed(Ado::Connection& cn)
{
    cn.Execute("INSERT INTO MSTORE (STORE_CD, STORE_NM, ADRES1, TEL_NO) VALUES ('001', '青葉通り店', '仙台市', '022-123-4567')");
    cn.Execute("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('T01', '佐々木')");
    cn.Execute("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM, D_STORE_CD) VALUES (84, 1, '仙台北', '001')");
    cn.Execute("INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_BTM_01, HT_BTM_10) VALUES "
               "('2', '1', '保証期間はお買上日より一年間です', '下段一', '下段十')");
    cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (3240, 'p', '1')");
    cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (3070, 'p', '1')");
    cn.Execute("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (3090, 'p', '30000')");
}

void Run(const QString& engine, int rounds)
{
    std::unique_ptr<ShopTest::TestDb> db = ShopTest::TestDb::forEngine(engine);
    if (!db) return;
    Seed(db->connection());
    ShopTest::TestSettings settings(db->connectionString());
    auto tranH = std::make_shared<SaleTranLib::SaleTranC1>();
    auto tranM = std::make_shared<SaleTranLib::SaleTranC3>();
    SaleTranLib::SaleTranC2 h;
    h.TANTOU_CD = QStringLiteral("T01");
    h.GOODS_KBN = QStringLiteral("1");
    h.LNS_NAME = QStringLiteral("遠近両用レンズ");
    h.FRM_NAME = QStringLiteral("チタンフレーム");
    h.OTH_NAME = QStringLiteral("ケース");
    h.TOTAL_MNY = Yen(30000);
    h.TAX_MNY = Yen(3000);
    h.IN_MNY = h.INCASH_MNY = h.INTOTAL_MNY = Yen(33000);
    tranH->Add(h);
    for (const char* code : {"01", "02", "04", "61", "71"}) {
        SaleTranLib::SaleTranC4 l;
        l.MEISAI_CD = QLatin1String(code);
        l.GOODS_NAME = QStringLiteral("品");
        l.SELL_MNY = Yen(1000);
        tranM->Add(l);
    }
    QTemporaryDir dir;
    int pages = 0;
    std::vector<double> pdfMs;
    const Platform::Reports::PrintHook old = Platform::Reports::SetPrintHook(
        [&](const QList<Platform::Reports::Page>& p, const Platform::Reports::PrinterSetup&) {
            QElapsedTimer w;
            w.start();
            pages += p.size();
            const bool ok = Platform::Reports::WritePdf(p, dir.filePath(QStringLiteral("voucher.pdf")));
            pdfMs.push_back(w.nsecsElapsed() / 1e6);
            return ok;
        });
    Platform::ScriptedMessageService messages;
    std::vector<double> ms;
    for (int i = 0; i < rounds + 1; ++i) {
        QElapsedTimer t;
        t.start();
        TailorTicketLib::TailorTicketC1 ticket(QStringLiteral("bench"));
        ticket.Gyoumu = QStringLiteral("01");
        ticket.Kanji_name = QStringLiteral("青葉　花子");
        ticket.InqNo = QStringLiteral("0010000012345");
        ticket.TranH = tranH;
        ticket.TranM = tranM;
        ticket.PrintReport();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Platform::Reports::SetPrintHook(old);
    if (pages != rounds + 1 || messages.Count() > 0) {
        std::fprintf(stderr, "%s: %d pages for %d rounds, messages %s\n", qPrintable(engine), pages, rounds + 1,
                     qPrintable(messages.Codes().join(u' ')));
        return;
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    pdfMs.erase(pdfMs.begin());
    std::sort(pdfMs.begin(), pdfMs.end());
    std::printf("%-8s voucher (TailorTicketR4) slip -> PDF page, %d rounds: slowest %.1f ms, median %.1f ms; first round %.1f ms;"
                " of which writing the PDF: median %.1f ms\n",
                qPrintable(engine), rounds, ms.back(), ms[ms.size() / 2], first, pdfMs[pdfMs.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    for (const QString& engine : ShopTest::engines()) Run(engine, rounds);
    return 0;
}
