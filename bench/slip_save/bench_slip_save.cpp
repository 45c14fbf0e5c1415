// The save of one slip page through SlipSaveC1 against the same rows
// written raw: a new sale of five lines (two goods, a processing line, the
// tax line and a cash payment), paid in full, under a slip number the slip
// already shows. The lens is stock-managed goods the shop holds: the sale
// books its stock movement (one journal row).
//
//   bench_slip_save [rounds]   SQLite always; PostgreSQL when SHOP_TEST_PG is set
//   BENCH_PLAIN_TRANSLATION=1       every new statement text translated in full (no cache by shape)
//
// Through SlipSaveC1: its own connection and transaction, the key drawn
// from RSYSTEM and checked, the inquiry row, the header and five lines, the
// counters, the reception and progress steps (stand-ins, which write
// nothing), the stock link (its reads of the slip and the masters, the
// journal number and row), the export parameter read, the commit and the
// release of the slip lock (the slip program took it when it showed the
// slip; here before the timed rounds). Raw: the same counter statements and rows, the
// journal row under a number drawn the same way, in one transaction on an
// open connection. Rounds alternate between the sides; figures are medians.

#include "Ado.h"
#include "TranslationCache.h"
#include "RecordLock.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SlipSaveC1.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace SaleTranLib;

namespace {

Common::Currency Yen(qint64 n) { return Common::Currency::FromInteger(n); }

SaleTranC4 Line(const char* kind, const char* meisai, const char* goods, qint64 sell, const char* bc, const char* bunrui)
{
    SaleTranC4 l;
    l.SYORI_KBN = QLatin1String(kind);
    l.MEISAI_CD = QLatin1String(meisai);
    l.TORI_CD1 = QLatin1String(meisai);
    l.TORI_CD2 = QStringLiteral("00");
    l.GOODS_CD = QLatin1String(goods);
    l.GOODS_NAME = QLatin1String(goods);
    l.BC_KBN = QLatin1String(bc);
    l.BUNRUI_CD = QLatin1String(bunrui);
    l.QTY = 1;
    l.JTANKA = l.HYOJI_MNY = l.SELL_MNY = Yen(sell);
    l.TAX_KBN = QStringLiteral("0");
    return l;
}

struct Page {
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
};

Page Sale()
{
    Page p;
    SaleTranC2 head;
    head.TOTAL_MNY = Yen(30000);
    head.TAX_MNY = Yen(3000);
    head.INTOTAL_MNY = head.IN_MNY = head.INCASH_MNY = Yen(33000);
    head.GOODS_KBN = QStringLiteral("1");
    head.LNS_NAME = QStringLiteral("遠近 1.60");
    head.FRM_NAME = QStringLiteral("Frame");
    head.TANTOU_CD = QStringLiteral("0000007");
    p.h->Add(head);
    p.m->Add(Line("1", "01", "LENS-1", 20000, "01", "012"));
    p.m->Add(Line("1", "02", "FRAME-1", 10000, "02", "034"));
    p.m->Add(Line("1", "09", "", 0, "", "920"));
    p.m->Add(Line("2", "61", "", 3000, "", ""));
    p.m->Add(Line("3", "71", "", 33000, "", ""));
    return p;
}

// A table's columns in table order: the raw rows give every column, in order.
QString Cols(const char* table) { return ShopSchema::Columns(QLatin1String(table)).join(QStringLiteral(", ")); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The processor time of this thread, in microseconds: on a shared machine
// the wall clock also counts the time other programs held the processor,
// and this does not (SQLite works in this thread; the PostgreSQL server's
// time is not in it).
double ThreadCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// The processor time of the last Micros() body.
double g_lastCpu = 0;

template <class F>
double Micros(F&& f)
{
    const double cpu = ThreadCpuMicros();
    QElapsedTimer t;
    t.start();
    f();
    const double wall = t.nsecsElapsed() / 1000.0;
    g_lastCpu = ThreadCpuMicros() - cpu;
    return wall;
}

// The slip number of the n-th sale of the run. The two sides take turns
// with one sequence, so each side's slip, like a shop's next slip, comes
// after every slip before it in the number's index.
QString SlipNumber(int n) { return QStringLiteral("012%1").arg(n, 10, 10, QLatin1Char('0')); }

// The rows of a sale, as literal statements, under a key drawn the way the
// save draws it.
void RawSave(Ado::Connection& cn, const Page& p, int n)
{
    using namespace Ado::Sql;
    const QString inq = SlipNumber(n);
    const QString now = Stamp(QDateTime::currentDateTime());
    cn.BeginTrans();
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + 1 WHERE ST_TEIGI_CD = '1'"));
    auto rs = cn.Query(QStringLiteral("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = '1'"));
    const qint64 key = 12000000 + rs.Fields(0).Value().toLongLong() - 1;
    rs.Close();
    cn.Query(QStringLiteral("SELECT TH_UNIQ_KEY FROM RTRANH WHERE TH_SHOP_CD = '012' AND TH_SHOPSUB_CD = '00' AND TH_UNIQ_KEY = ") + Integer(key)).Close();
    cn.Execute(QStringLiteral("INSERT INTO RINQ (") + Cols("RINQ") + QStringLiteral(") VALUES (") +
               Text(inq) + QStringLiteral(", '012', '00', 'ｶﾅ', '漢字', '03', '090', '1', 44, '0', NULL, NULL)"));
    const SaleTranC2& h = *p.h->Item(1);
    cn.Execute(QStringLiteral("INSERT INTO RTRANH (") + Cols("RTRANH") + QStringLiteral(") VALUES ('012', '00', ") +
               Integer(key) + QStringLiteral(", ") + Text(inq) + QStringLiteral(", '2026/12/01', '01', '', '00', '', '', NULL, NULL, NULL, '', ") + Text(h.TANTOU_CD) +
               QStringLiteral(", '', '', '', '1', '', ") + Text(h.LNS_NAME) + QStringLiteral(", ") + Text(h.FRM_NAME) +
               QStringLiteral(", '', 30000, 33000, 33000, 33000, 0, 0, 0, 3000, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '0', NULL, '0', NULL, '0', NULL, ") + now + QStringLiteral(")"));
    int lineNo = 1;
    for (const auto& l : *p.m)
        cn.Execute(QStringLiteral("INSERT INTO RTRANM (") + Cols("RTRANM") + QStringLiteral(") VALUES ('012', '00', ") +
                   Integer(key) + QStringLiteral(", ") + Integer(lineNo++) + QStringLiteral(", '01', ") + Text(inq) + QStringLiteral(", ") +
                   Text(l->TORI_CD1) + QStringLiteral(", '00', ") + Text(l->MEISAI_CD) + QStringLiteral(", ") + Text(l->BC_KBN) +
                   QStringLiteral(", ") + Text(l->GOODS_CD) + QStringLiteral(", ") + Text(l->GOODS_NAME) + QStringLiteral(", '', 1, ") +
                   Number(l->SELL_MNY.ToString()) + QStringLiteral(", 0, 0, 0, 0, ") + Number(l->SELL_MNY.ToString()) + QStringLiteral(", ") +
                   Number(l->SELL_MNY.ToString()) + QStringLiteral(", 0, '0', '0', 0, 0, 0, '', '0', NULL, ") + Text(l->BUNRUI_CD) +
                   QStringLiteral(", ") + now + QStringLiteral(")"));
    rs = cn.Query(QStringLiteral("SELECT ST_NEW_INQ_NO FROM RSYSTEM WHERE ST_TEIGI_CD = '1'"));
    const QString old = rs.Fields(0).Text();
    rs.Close();
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_INQ_NO = ") + Text(QStringLiteral("%1").arg(old.toInt() + 1, 5, 10, QLatin1Char('0'))) +
               QStringLiteral(" WHERE ST_TEIGI_CD = '1' AND ST_NEW_INQ_NO = ") + Text(old));
    // The lens's stock movement: the terminal's next journal number, then the row.
    rs = cn.Query(QStringLiteral("SELECT TOP 1 ZTRN_NO FROM IZTRN WHERE ZTRN_NO >= '012000000000' AND ZTRN_NO <= '012999999999' "
                                 "ORDER BY ZTRN_NO DESC"));
    const QString last = rs.Eof() ? QString() : rs.Fields(0).Text();
    rs.Close();
    const QString number = QStringLiteral("012%1").arg((last.size() == 12 ? last.mid(3).toLongLong() : 0) + 1, 9, 10, QLatin1Char('0'));
    cn.Execute(QStringLiteral("INSERT INTO IZTRN (") + Cols("IZTRN") + QStringLiteral(") VALUES (") + Text(number) +
               QStringLiteral(", '012', '00', '11', 'LENS-1', ") + Date(QDate::currentDate()) +
               QStringLiteral(", NULL, '012', NULL, NULL, NULL, 'LENS-1', '', '', 1, 8000, 20000, 20000, 0, 20000, NULL, NULL, "
                              "NULL, NULL, NULL, '1', ") + Text(inq) +
               QStringLiteral(", '0', '0', NULL, '0', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                              "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ") + now + QStringLiteral(", ") + now +
               QStringLiteral(", '0')"));
    cn.CommitTrans();
}

void Bench(const QString& engine, int rounds)
{
    const auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) {
        std::puts("PostgreSQL skipped: SHOP_TEST_PG is not set");
        return;
    }
    const ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                          QStringLiteral("000001"), QStringLiteral("012"));
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 0, '00000')"));
    // The lens's item is stock-managed and the shop holds the lens.
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE) VALUES ('012', 'Lens', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY, DAI_BUNRUI_CD, GOODS_NM, "
                              "SIIRE_PRC, HYOUJYUN_PRC, OROSI_PRC, KOURI_PRC, JYUTAKU_FLG) "
                              "VALUES ('012', '00', 'LENS-1', 1000000, 0, '012', 'LENS-1', 8000, 20000, 0, 20000, '0')"));
    const char* name = engine == QLatin1String("pg") ? "PostgreSQL" : "SQLite";
    const Page page = Sale();
    // The slip program holds the lock of every slip number it shows until
    // the save releases it.
    Outside::RecordLock slipLocks(db->connectionString());
    auto save = [&](int round) {
        SlipSaveLib::SlipSaveC1 s;
        s.setTranH(page.h);
        s.setTranM(page.m);
        s.setInqNo(SlipNumber(round));
        s.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        s.setKanaName(QStringLiteral("ｶﾅ"));
        s.setKanjiName(QStringLiteral("漢字"));
        s.setSex(QStringLiteral("1"));
        s.setAge(44);
        if (s.Update().isValid())
            throw Platform::ComError(1, QStringLiteral("the save failed"));
    };
    int next = 0;
    for (int i = 0; i < 5; ++i) {  // warm: connections pooled, statements prepared
        slipLocks.LockRecord(QStringLiteral("DENPYO"), SlipNumber(next));
        save(next++);
        RawSave(cn, page, next++);
    }
    // The slips the rounds save, locked as the slip program locks the slips
    // it shows, long before they are saved.
    for (int n = next; n < next + 2 * rounds; n += 2)
        if (slipLocks.LockRecord(QStringLiteral("DENPYO"), SlipNumber(n)) != Outside::RecordLock::Locked)
            throw Platform::ComError(1, QStringLiteral("the slip lock was not taken"));
    std::vector<double> model, raw, unlock, parameter, modelCpu, rawCpu;
    for (int i = 0; i < rounds; ++i) {
        model.push_back(Micros([&] { save(next++); }));
        modelCpu.push_back(g_lastCpu);
        raw.push_back(Micros([&] { RawSave(cn, page, next++); }));
        rawCpu.push_back(g_lastCpu);
        if (i % 4 == 0) {
            // As the save does them: the release on an open connection of
            // the shop database (on SQLite the lock store is a file of its
            // own), the parameter read on the save connection.
            Outside::RecordLock lock(cn);
            lock.LockRecord(QStringLiteral("DENPYO"), QStringLiteral("1"));
            unlock.push_back(Micros([&] { lock.UnlockRecord(QStringLiteral("DENPYO"), QStringLiteral("1")); }));
            parameter.push_back(Micros([&] {
                SysCommon::SysCommonC2 p;
                p.setConnection(&cn);
                p.GetSysParm(1060);
            }));
        }
    }
    if (!slipLocks.Holder(QStringLiteral("DENPYO"), SlipNumber(next - 2)).isEmpty())
        throw Platform::ComError(1, QStringLiteral("the save left its slip locked"));
    const double m = Median(model), r = Median(raw);
    std::printf("%-10s five-line sale, %d rounds, %ld slips in RTRANH and %ld journal rows in IZTRN at the end: raw %.1f us; "
                "SlipSaveC1.Update %.1f us (%.2fx raw)\n",
                name, rounds, db->count(QStringLiteral("RTRANH")), db->count(QStringLiteral("IZTRN")), r, m, r > 0 ? m / r : 0);
    const double mc = Median(modelCpu), rc = Median(rawCpu);
    std::printf("%-10s   processor time of this thread: raw %.1f us; SlipSaveC1.Update %.1f us (%.2fx raw)\n", name, rc, mc,
                rc > 0 ? mc / rc : 0);
    std::printf("%-10s   of which outside the rows: the slip lock released after the commit %.1f us, the export parameter read %.1f us\n",
                name, Median(unlock), Median(parameter));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PLAIN_TRANSLATION"))
        Ado::Internal::useTranslationCache(false);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Platform::ScriptedMessageService messages;
    try {
        Bench(QStringLiteral("sqlite"), rounds);
        Bench(QStringLiteral("pg"), rounds);
    } catch (const Platform::ComError& e) {
        std::fprintf(stderr, "error %ld: %s %s\n", e.Number(), qPrintable(e.Description()), qPrintable(messages.Codes().join(u' ')));
        return 1;
    }
    if (messages.Count() > 0) {
        std::fprintf(stderr, "messages were shown: %s\n", qPrintable(messages.Codes().join(QLatin1Char(' '))));
        return 1;
    }
    return 0;
}
