// The save of one slip page through SlipSaveC1 against the same rows
// written raw: a new sale of five lines (two goods, a processing line, the
// tax line and a cash payment), paid in full, under a slip number the slip
// already shows. The lens is stock-managed goods the shop holds: the sale
// books its stock movement (one journal row).
//
//   bench_slip_save [rounds] [slips...]   SQLite always; PostgreSQL when SHOP_TEST_PG is set
//   BENCH_PLAIN_TRANSLATION=1       every new statement text translated in full (no cache by shape)
//   BENCH_ENGINE=sqlite or pg        that engine alone
//
// Each count of slips (by default 10,000 and 1,000,000) is a database of its
// own, filled before the rounds by set-based statements: twenty shops
// taking turns, each slip a header, five lines, its inquiry row and the
// journal row of its lens, a reception for every tenth slip, a record lock
// for every thousandth, the shops' goods. The bench shop's slips, keys and
// journal numbers come before the ones the rounds write, as a shop's next
// sale comes after its earlier ones.
//
// Through SlipSaveC1: its own connection and transaction, the key drawn
// from RSYSTEM and checked, the inquiry row, the header and five lines, the
// counters, the reception of the slip number, the progress step (a
// stand-in, which writes nothing), the stock link (its reads of the slip
// and the masters, the journal number and row), the export parameter read,
// the commit and the release of the slip lock (the slip program took it
// when it showed the slip; here before the timed rounds). Raw: the same
// statements in the same order, written as a programmer of the engine's C
// API writes them (plain key comparisons, each prepared once and run with
// its values bound), the values the save takes from its reads taken from
// the same reads, in one transaction on an open connection, then the
// release of the slip's lock (taken the same way) on the lock store. The raw side leaves
// out what the layer adds on its own: on SQLite the schema check at the
// start of a save's transaction; on PostgreSQL the savepoint around each
// statement that is not an insert, and the session's reset when the save
// gives its connection back. Rounds alternate between the sides; figures
// are medians.

#include "Ado.h"
#include "TranslationCache.h"
#include "RecordLock.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SlipSaveC1.h"
#include "SqlValue.h"
#include "ShopDatabase.h"
#include "SysCommon.h"
#include "TableCatalogue.h"
#include "TestDb.h"
#include "RawEngine.h"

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
// after every slip before it in the number's index (the filled slips of
// the shop are numbered "0120" and nine digits).
QString SlipNumber(int n) { return QStringLiteral("0121%1").arg(n, 9, 10, QLatin1Char('0')); }

constexpr int kShops = 20;        // shops "001" to "020"; the bench's is "012"
constexpr int kShopGoods = 500;   // goods each shop holds

// Fills the database with slips slips of kShops shops, taking turns, by
// set-based statements in the engine's own words: the i-th slip of shop s
// has the key s * 1,000,000 + i (the terminal code and its counter), the
// slip number s, "0" and i in nine digits, the journal number s and i in
// nine digits. The counters of the bench's shop (RSYSTEM) start after its
// filled slips. Returns the slips of the bench's shop.
int Fill(Ado::Connection& cn, Ado::Connection& locks, bool pg, int slips)
{
    const int perShop = std::max(1, slips / kShops);
    auto pad = [pg](const QString& e, int width) {
        const QString w = QString::number(width);
        return pg ? QStringLiteral("lpad((") + e + QStringLiteral(")::text, ") + w + QStringLiteral(", '0')")
                  : QStringLiteral("printf('%0") + w + QStringLiteral("d', ") + e + u')';
    };
    // The numbers 0 to n - 1 as the column n of a recursive query, which
    // both engines know.
    auto numbers = [](const char* name, int n) {
        return QStringLiteral("%1(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM %1 WHERE n < %2)").arg(QLatin1String(name)).arg(n - 1);
    };
    const QString shop = pad(QStringLiteral("s.n + 1"), 3);
    const QString date = QStringLiteral("'2026-11-01 00:00:00'");
    const QString now = pg ? QStringLiteral("LOCALTIMESTAMP(0)") : QStringLiteral("datetime('now', 'localtime')");
    cn.BeginTrans();
    cn.ExecuteNative(QStringLiteral("WITH RECURSIVE %1, %2 INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, "
                                    "TH_SLIP_DATE, TH_GYOUMU_CD, TH_TANTOU_CD, TH_GOODS_KBN, TH_LNS_NAME, TH_FRM_NAME, TH_TOTAL_MNY, "
                                    "TH_INTOTAL_MNY, TH_INCASH_MNY, TH_IN_MNY, TH_TAX_MNY, TH_TN_DAILY_FLG, TH_MENTE_FLG, "
                                    "TH_HN_DAILY_FLG, TH_SAKUSEI_DATE) "
                                    "SELECT %3, '00', (s.n + 1) * 1000000 + i.n, %3 || '0' || %4, %5, '01', '0000007', '1', "
                                    "'Lens', 'Frame', 30000, 33000, 33000, 33000, 3000, '0', '0', '0', %6 FROM i, s ORDER BY i.n, s.n")
                         .arg(numbers("i", perShop), numbers("s", kShops), shop, pad(QStringLiteral("i.n"), 9), date, now));
    // Five lines a slip: the lens and the frame (goods of the shop), the
    // processing, the tax and the cash payment.
    cn.ExecuteNative(QStringLiteral("WITH l(n, tori, bc, goods, sell, bunrui) AS (VALUES (1, '01', '01', 'LENS-', 20000, '012'), "
                                    "(2, '02', '02', 'FRAME-', 10000, '034'), (3, '09', '', '', 0, '920'), (4, '61', '', '', 3000, ''), "
                                    "(5, '71', '', '', 33000, '')) "
                                    "INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_GYOUMU_CD, TM_INQ_NO, "
                                    "TM_TORI_CD1, TM_TORI_CD2, TM_MEISAI_CD, TM_BC_KBN, TM_GOODS_CD, TM_GOODS_NAME, TM_QTY, "
                                    "TM_SELL_MNY, TM_HYOJI_MNY, TM_TAX_KBN, TM_DAILY_FLG, TM_MENTE_FLG, TM_BUNRUI_CD, TM_SAKUSEI_DATE) "
                                    "SELECT h.TH_SHOP_CD, h.TH_SHOPSUB_CD, h.TH_UNIQ_KEY, l.n, '01', h.TH_INQ_NO, l.tori, '00', l.tori, "
                                    "l.bc, CASE WHEN l.goods = '' THEN '' ELSE l.goods || %1 END, "
                                    "CASE WHEN l.goods = '' THEN '' ELSE l.goods || %1 END, 1, l.sell, l.sell, '0', '0', '0', l.bunrui, "
                                    "h.TH_SAKUSEI_DATE FROM RTRANH h, l ORDER BY h.TH_UNIQ_KEY %% 1000000, h.TH_SHOP_CD, l.n")
                         .arg(pg ? QStringLiteral("((h.TH_UNIQ_KEY %% %1)::text)").arg(kShopGoods)
                                 : QStringLiteral("CAST(h.TH_UNIQ_KEY %% %1 AS TEXT)").arg(kShopGoods))
                         .replace(QLatin1String("%%"), QLatin1String("%")));
    cn.ExecuteNative(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANA_NAME, IQ_KANJI_NAME, IQ_SEX, "
                                    "IQ_AGE, IQ_MENTE_FLG) SELECT TH_INQ_NO, TH_SHOP_CD, TH_SHOPSUB_CD, 'ｶﾅ', '漢字', '1', 44, '0' "
                                    "FROM RTRANH"));
    // The journal of the past, applied to the stock long ago.
    cn.ExecuteNative(QStringLiteral("INSERT INTO IZTRN (ZTRN_NO, STORE_CD, STORESUB_CD, TORI_CD, GOODS_CD, DENPYO_DT, INQ_NO, "
                                    "JYOTAI_KBN, ZAIKO_UPD_FLG) SELECT TM_SHOP_CD || %1, TM_SHOP_CD, TM_SHOPSUB_CD, '11', "
                                    "TM_GOODS_CD, %2, TM_INQ_NO, '0', '1' FROM RTRANM WHERE TM_LINE_NO = 1")
                         .arg(pad(QStringLiteral("TM_UNIQ_KEY % 1000000"), 9), date));
    // A reception for every tenth slip, numbered apart from the slips.
    cn.ExecuteNative(QStringLiteral("WITH RECURSIVE %1 INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_RSV_FLG, RC_KNAME, RC_NAME, RC_SEX) "
                                    "SELECT %2, '012', 0, 'ｶﾅ', '漢字', 1 FROM r")
                         .arg(numbers("r", std::max(1, slips / 10)), pad(QStringLiteral("r.n"), 13)));
    cn.ExecuteNative(QStringLiteral("WITH RECURSIVE %1, %2 INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY, "
                                    "DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, HYOUJYUN_PRC, OROSI_PRC, KOURI_PRC, JYUTAKU_FLG) "
                                    "SELECT %3, '00', k.kind || %4, 1000000, 0, CASE WHEN k.kind = 'LENS-' THEN '012' ELSE '034' END, "
                                    "k.kind || %4, 8000, 20000, 0, 20000, '0' FROM g, s, (SELECT 'LENS-' AS kind UNION ALL SELECT "
                                    "'FRAME-') k")
                         .arg(numbers("g", kShopGoods), numbers("s", kShops), shop,
                              pg ? QStringLiteral("g.n::text") : QStringLiteral("CAST(g.n AS TEXT)")));
    cn.ExecuteNative(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE) VALUES ('012', 'Lens', '1'), ('034', 'Frame', '0'), "
                                    "('920', 'Processing', '0')"));
    cn.ExecuteNative(QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', %1, '00000')")
                         .arg(perShop));
    cn.CommitTrans();
    // Slips other terminals hold.
    locks.ExecuteNative(QStringLiteral("WITH RECURSIVE %1 INSERT INTO GRECLOCK (LOCK_TABLE, LOCK_KEY, LOCK_TERMINAL, LOCK_HOST, LOCK_PID, "
                                       "LOCK_DATE) SELECT 'DENPYO', '012' || '0' || %2, 'TERM' || %3, 'HOST', 100 + k.n, %4 FROM k")
                            .arg(numbers("k", std::max(1, slips / 1000)), pad(QStringLiteral("k.n * 997"), 9),
                                 pad(QStringLiteral("k.n % 40"), 2), date));
    // A program written for PostgreSQL compares the slip number plainly and
    // has the number's index on the plain text (the schema's index holds
    // the collation key, which that comparison does not use). Both sides
    // write it. SQLite's index holds the text as both compare it.
    if (pg)
        cn.ExecuteNative(QStringLiteral("CREATE INDEX RAW_RTRANH_INQ ON RTRANH (TH_INQ_NO, TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY)"));
    // The figures the engines' planners keep of tables that have grown.
    if (pg) {
        cn.ExecuteNative(QStringLiteral("VACUUM ANALYZE"));
    } else {
        cn.ExecuteNative(QStringLiteral("ANALYZE"));
        locks.ExecuteNative(QStringLiteral("ANALYZE"));
    }
    return perShop;
}

// A sale as the engine receives it from a program written for it, with the
// engine's own C API: each statement prepared once, its text as such a
// program writes it (plain comparisons of the keys, bound to the values as
// they are stored), run with its values bound, every column read in its own
// type, the values the save takes from its reads taken from the same reads
// here. The statements and
// their order are those a new sale must send: the key drawn and checked,
// the inquiry row, the header and lines, the slip number counter, the
// reception of the slip number, the stock link (the slip's header and
// lines, the stock flag of each line's item, the shop's goods of a
// stock-managed line, the terminal's last journal number, the journal row),
// the export parameter, the commit; then the release of the slip's lock:
// on SQLite in the lock store's own file with its own commit (a connection
// kept open, as the save keeps it), on PostgreSQL on the same connection.
class RawSale {
public:
    RawSale(const QString& connectionString, const Outside::RecordLock::Owner& owner)
        : m_db(BenchRaw::Engine::open(connectionString))
    {
        const bool pg = m_db->postgres();
        m_terminal = owner.terminal;
        m_pid = owner.pid;
        // Every column of the table; the journal's writer leaves out the
        // stock update's own mark.
        auto values = [](const char* table) {
            QStringList columns = ShopSchema::Columns(QLatin1String(table));
            columns.removeAll(QStringLiteral("ZAIKO_UPD_FLG"));
            QStringList marks;
            for (qsizetype i = 0; i < columns.size(); ++i)
                marks << QStringLiteral("?");
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        };
        auto prepare = [this](const char* text) { return m_db->prepare(QString::fromUtf8(text)); };
        m_nextKey = prepare("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ST_NEW_UNIQ_KEY + ? WHERE ST_TEIGI_CD = ?");
        m_readKey = prepare("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = ?");
        m_checkKey = prepare("SELECT TH_UNIQ_KEY FROM RTRANH WHERE TH_SHOP_CD = ? AND TH_SHOPSUB_CD = ? AND TH_UNIQ_KEY = ?");
        m_inq = m_db->prepare(values("RINQ"));
        m_head = m_db->prepare(values("RTRANH"));
        m_line = m_db->prepare(values("RTRANM"));
        m_readInq = prepare("SELECT ST_NEW_INQ_NO FROM RSYSTEM WHERE ST_TEIGI_CD = ?");
        m_nextInq = prepare("UPDATE RSYSTEM SET ST_NEW_INQ_NO = ? WHERE ST_TEIGI_CD = ? AND ST_NEW_INQ_NO = ?");
        m_reception = prepare("UPDATE URECEPT SET RC_KNAME = ?, RC_NAME = ?, RC_SEX = ?, RC_AGE = ?, RC_TEL = ?, RC_TEL_4 = ?, "
                              "RC_CONNECT_TEL = ? WHERE RC_INQ_NO = ?");
        m_slipHead = prepare("SELECT TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO FROM RTRANH WHERE TH_SHOP_CD = ? AND "
                             "TH_SHOPSUB_CD = ? AND TH_INQ_NO = ? AND TH_GYOUMU_CD = ? ORDER BY TH_UNIQ_KEY");
        m_slipLines = prepare("SELECT TM_LINE_NO, TM_GOODS_CD, TM_QTY, TM_SELL_MNY, TM_BUNRUI_CD FROM RTRANM WHERE TM_SHOP_CD = ? AND "
                              "TM_SHOPSUB_CD = ? AND TM_UNIQ_KEY = ? AND TM_TORI_CD1 IN (?, ?) ORDER BY TM_LINE_NO");
        m_stockFlag = prepare("SELECT INV_MANAGE FROM MITEMCD WHERE ITEM_CD = ?");
        m_shopGoods = prepare("SELECT * FROM IZAIKO WHERE STORE_CD = ? AND STORESUB_CD = ? AND GOODS_CD = ?");
        m_lastJournal = prepare("SELECT ZTRN_NO FROM IZTRN WHERE ZTRN_NO >= ? AND ZTRN_NO <= ? ORDER BY ZTRN_NO DESC LIMIT 1");
        (void)pg;
        m_journal = m_db->prepare(values("IZTRN"));
        m_parameter = prepare("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = ?");
        m_pending = prepare("SELECT ZTRN_NO, STORE_CD, STORESUB_CD, TORI_CD, GOODS_CD, TORI_QTY FROM IZTRN "
                            "WHERE ZAIKO_UPD_FLG IS NULL ORDER BY ZTRN_NO");
        m_stock = prepare("UPDATE IZAIKO SET ZAIKO_QTY = COALESCE(ZAIKO_QTY, 0) + ? WHERE STORE_CD = ? AND STORESUB_CD = ? "
                          "AND GOODS_CD = ?");
        m_applied = prepare("UPDATE IZTRN SET ZAIKO_UPD_FLG = '1' WHERE ZTRN_NO = ?");
        // The lock store: the shop database itself on a server; on SQLite a
        // file of its own whose commits do not wait for the disk.
        if (!pg)
            m_locks = BenchRaw::Engine::open(Outside::SharedStoreConnectionString(connectionString, Outside::StoreCommits::Light));
        BenchRaw::Engine& locks = m_locks ? *m_locks : *m_db;
        m_unlock = locks.prepare(
            QStringLiteral("DELETE FROM GRECLOCK WHERE LOCK_TABLE = ? AND LOCK_KEY = ? AND LOCK_TERMINAL = ? AND LOCK_PID = ?"));
        const QStringList goods = ShopSchema::Columns(QStringLiteral("IZAIKO"));
        for (const char* column : {"DAI_BUNRUI_CD", "CHU_BUNRUI_CD", "SYO_BUNRUI_CD", "BUYER_CD", "GOODS_NM", "SPEC_NM", "SYOUSAI_NM",
                                   "SIIRE_PRC", "HYOUJYUN_PRC", "KOURI_PRC", "OROSI_PRC", "BRAND_CD", "MAKER_CD", "JYUTAKU_FLG"})
            m_goodsAt.push_back(int(goods.indexOf(QLatin1String(column))));
    }

    void Save(const Page& p, int n)
    {
        using V = QVariant;
        const V null;
        const QString inq = SlipNumber(n);
        const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const V one = QStringLiteral("1");
        const V shop = QStringLiteral("012"), sub = QStringLiteral("00"), sale = QStringLiteral("01");
        const V empty = QString(), zero = qlonglong(0), flag = QStringLiteral("0");
        m_db->begin();
        m_db->run(m_nextKey, {qlonglong(1), one});
        V read;
        m_db->run(m_readKey, {one}, &read);
        const qlonglong key = 12000000 + read.toLongLong() - 1;
        m_db->run(m_checkKey, {shop, sub, key});
        m_db->run(m_inq, {inq, shop, sub, QStringLiteral("ｶﾅ"), QStringLiteral("漢字"), empty, empty, one, qlonglong(44), flag, null,
                          null});
        const SaleTranC2& h = *p.h->Item(1);
        m_db->run(m_head, {shop, sub, key, inq, QStringLiteral("2026-12-01 00:00:00"), sale, empty, sub, empty, empty, null, null,
                           null, empty, h.TANTOU_CD, empty, empty, empty, one, empty, h.LNS_NAME, h.FRM_NAME, empty,
                           qlonglong(30000), qlonglong(33000), qlonglong(33000), qlonglong(33000), zero, zero, zero,
                           qlonglong(3000), zero, zero, zero, zero, zero, zero, zero, empty, empty, empty, empty, flag, null, flag,
                           null, flag, null, now});
        qlonglong lineNo = 1;
        for (const auto& l : *p.m) {
            const V sell = qlonglong(l->SELL_MNY.ToString().toLongLong());
            m_db->run(m_line, {shop, sub, key, lineNo++, sale, inq, l->TORI_CD1, sub, l->MEISAI_CD, l->BC_KBN, l->GOODS_CD,
                               l->GOODS_NAME, empty, qlonglong(1), sell, zero, zero, zero, zero, sell, sell, zero, flag, flag, zero,
                               zero, zero, empty, flag, null, l->BUNRUI_CD, now});
        }
        m_db->run(m_readInq, {one}, &read);
        const QString old = read.toString();
        m_db->run(m_nextInq, {QStringLiteral("%1").arg(old.toInt() + 1, 5, 10, QLatin1Char('0')), one, old});
        // The reception of the slip number takes the slip's customer.
        m_db->run(m_reception, {QStringLiteral("ｶﾅ"), QStringLiteral("漢字"), qlonglong(1), qlonglong(44), empty, empty, empty, inq});
        // The stock link: the slip as written, each goods line's item, and
        // for a stock-managed item the shop's goods, the terminal's next
        // journal number and the journal row.
        QList<BenchRaw::Values> rows;
        m_db->run(m_slipHead, {shop, sub, inq, sale}, nullptr, &rows);
        const BenchRaw::Values head = rows.value(0);
        m_db->run(m_slipLines, {head.value(0), head.value(1), head.value(2), QStringLiteral("01"), QStringLiteral("06")}, nullptr,
                  &rows);
        const QList<BenchRaw::Values> lines = rows;
        const QString businessDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        for (const BenchRaw::Values& line : lines) {
            read = V();
            m_db->run(m_stockFlag, {line.value(4)}, &read);
            if (read.toString() == QLatin1String("0"))
                continue;
            m_db->run(m_shopGoods, {head.value(0), head.value(1), line.value(1)}, nullptr, &rows);
            const BenchRaw::Values goods = rows.value(0);
            auto item = [&](int i) { return goods.value(m_goodsAt[i]); };
            // A name item is a text, empty where the goods have none.
            auto name = [&](int i) { return V(item(i).toString()); };
            read = V();
            m_db->run(m_lastJournal, {QStringLiteral("012000000000"), QStringLiteral("012999999999")}, &read);
            const QString last = read.toString();
            const QString number =
                QStringLiteral("012%1").arg((last.size() == 12 ? last.mid(3).toLongLong() : 0) + 1, 9, 10, QLatin1Char('0'));
            V values[57];
            const V row[] = {number, head.value(0), head.value(1), QStringLiteral("11"), line.value(1), businessDate, null,
                             item(0), item(1), item(2), item(3), name(4), name(5), name(6), line.value(2), item(7), item(8),
                             item(9), item(10), line.value(3), item(11), item(12), null, null, null, one, head.value(3),
                             item(13), flag, null, flag};
            std::copy(std::begin(row), std::end(row), values);
            values[54] = now;
            values[55] = now;
            values[56] = flag;
            m_db->run(m_journal, BenchRaw::Values(std::begin(values), std::end(values)));
        }
        // The stock link's consignment mode, then the stock update: the
        // journal's rows not yet applied move the stock and are marked.
        m_db->run(m_parameter, {qlonglong(4120)}, &read);
        m_db->run(m_pending, {}, nullptr, &rows);
        for (const BenchRaw::Values& r : std::as_const(rows)) {
            m_db->run(m_stock, {-r.value(5).toLongLong(), r.value(1), r.value(2), r.value(4)});
            m_db->run(m_applied, {r.value(0)});
        }
        m_db->run(m_parameter, {qlonglong(1060)}, &read);
        m_db->commit();
        BenchRaw::Engine& locks = m_locks ? *m_locks : *m_db;
        locks.run(m_unlock, {QStringLiteral("DENPYO"), inq, m_terminal, m_pid});
    }

private:
    std::unique_ptr<BenchRaw::Engine> m_db, m_locks;
    QString m_terminal;
    qlonglong m_pid = 0;
    std::vector<int> m_goodsAt;  // the goods items' columns in a row of IZAIKO
    int m_nextKey, m_readKey, m_checkKey, m_inq, m_head, m_line, m_readInq, m_nextInq, m_reception, m_slipHead, m_slipLines,
        m_stockFlag, m_shopGoods, m_lastJournal, m_journal, m_parameter, m_pending, m_stock, m_applied, m_unlock;
};

void Bench(const QString& engine, int rounds, int slips)
{
    const auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) {
        std::puts("PostgreSQL skipped: SHOP_TEST_PG is not set");
        return;
    }
    const bool pg = engine == QLatin1String("pg");
    const ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                          QStringLiteral("000001"), QStringLiteral("012"));
    Ado::Connection& cn = db->connection();
    // The slip program holds the lock of every slip number it shows until
    // the save releases it.
    Outside::RecordLock slipLocks(db->connectionString());
    slipLocks.Holder(QStringLiteral("DENPYO"), QString());  // the lock store ready (on SQLite its file made)
    {
        Ado::Connection store;
        if (!pg)
            store.Open(Outside::SharedStoreConnectionString(db->connectionString(), Outside::StoreCommits::Light));
        QElapsedTimer t;
        t.start();
        Fill(cn, pg ? cn : store, pg, slips);
        std::printf("%-10s filled %ld slips, %ld lines, %ld journal rows, %ld receptions in %.1f s\n", pg ? "PostgreSQL" : "SQLite",
                    db->count(QStringLiteral("RTRANH")), db->count(QStringLiteral("RTRANM")), db->count(QStringLiteral("IZTRN")),
                    db->count(QStringLiteral("URECEPT")), t.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    const char* name = pg ? "PostgreSQL" : "SQLite";
    const Page page = Sale();
    RawSale rawSale(db->connectionString(), Outside::RecordLock::CurrentOwner());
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
        slipLocks.LockRecord(QStringLiteral("DENPYO"), SlipNumber(next + 1));
        save(next++);
        rawSale.Save(page, next++);
    }
    // The slips the rounds save, locked as the slip program locks the slips
    // it shows, long before they are saved.
    for (int n = next; n < next + 2 * rounds; ++n)
        if (slipLocks.LockRecord(QStringLiteral("DENPYO"), SlipNumber(n)) != Outside::RecordLock::Locked)
            throw Platform::ComError(1, QStringLiteral("the slip lock was not taken"));
    std::vector<double> model, raw, unlock, parameter, modelCpu, rawCpu;
    for (int i = 0; i < rounds; ++i) {
        model.push_back(Micros([&] { save(next++); }));
        modelCpu.push_back(g_lastCpu);
        raw.push_back(Micros([&] { rawSale.Save(page, next++); }));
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
    if (!slipLocks.Holder(QStringLiteral("DENPYO"), SlipNumber(next - 1)).isEmpty())
        throw Platform::ComError(1, QStringLiteral("the raw side left its slip locked"));
    const double m = Median(model), r = Median(raw);
    std::printf("%-10s five-line sale at %d slips, %d rounds, %ld slips in RTRANH and %ld journal rows in IZTRN at the end: raw %.1f us; "
                "SlipSaveC1.Update %.1f us (%.2fx raw)\n",
                name, slips, rounds, db->count(QStringLiteral("RTRANH")), db->count(QStringLiteral("IZTRN")), r, m, r > 0 ? m / r : 0);
    const double mc = Median(modelCpu), rc = Median(rawCpu);
    std::printf("%-10s   processor time of this thread: raw %.1f us; SlipSaveC1.Update %.1f us (%.2fx raw)\n", name, rc, mc,
                rc > 0 ? mc / rc : 0);
    std::printf("%-10s   through the layer alone: a slip lock released after the commit %.1f us, the export parameter read %.1f us\n",
                name, Median(unlock), Median(parameter));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PLAIN_TRANSLATION"))
        Ado::Internal::useTranslationCache(false);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(kShops, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {10000, 1000000};
    Platform::ScriptedMessageService messages;
    try {
        const QString only = qEnvironmentVariable("BENCH_ENGINE");
        for (int slips : sizes)
            for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("pg")})
                if (only.isEmpty() || only == engine)
                    Bench(engine, rounds, slips);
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
