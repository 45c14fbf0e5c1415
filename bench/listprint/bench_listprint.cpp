// ListPrintApp over a register of generated customers on SQLite (the file
// BENCH_LISTPRINT_DB, by default bench-listprint-<rows>.db, kept for later
// runs): every condition of the search screen alone, timed from the search
// to the list with its first page filled; a list of 34,999 customers paged
// through by jumps of its top row; warranty cards printed to PDF files.
//
//   bench_listprint [rows] [rounds] [cards]      (default 1000000, 3, 1000)

#include "ListPrintF2.h"
#include "ListPrintH2.h"
#include "ListPrintR.h"
#include "ShopSchema.h"

#include "Ado.h"
#include "ComError.h"
#include "FlexGrid.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Sql = Ado::Sql;
using namespace ListPrintApp;

namespace {

// Customers in one multi-row INSERT. A list of 1,200 goes out as statements of 500, 500 and 200
// rows.
constexpr int kBatch = 500;
constexpr int kBlock = 34999;   // customers of one kana prefix: the largest list
// This kana does not occur in kHalf, so no randomly built name can begin with it, and a search for
// the prefix finds the block's customers and no others.
const QString kBlockKana = QStringLiteral("ｦｦ");

// The lengths of these three lists, 30, 40 and 10, are repeated as plain numbers where pick() is
// called. A change to a list has to be made there too.
const char16_t* const kHalf[] = {u"ｱ", u"ｲ", u"ｳ", u"ｶ", u"ｷ", u"ｸ", u"ｻ", u"ｼ", u"ｽ", u"ﾀ",
                                 u"ﾁ", u"ﾅ", u"ﾆ", u"ﾊ", u"ﾋ", u"ﾏ", u"ﾐ", u"ﾔ", u"ﾗ", u"ﾘ",
                                 u"ﾜ", u"ｺ", u"ｿ", u"ﾄ", u"ﾉ", u"ﾎ", u"ﾓ", u"ﾖ", u"ﾛ", u"ｹ"};
const char16_t* const kFamily[] = {u"佐藤", u"鈴木", u"高橋", u"田中", u"伊藤", u"渡辺", u"山本", u"中村", u"小林", u"加藤",
                                   u"吉田", u"山田", u"佐々木", u"山口", u"松本", u"井上", u"木村", u"林", u"斎藤", u"清水",
                                   u"山崎", u"森", u"池田", u"橋本", u"阿部", u"石川", u"山下", u"中島", u"石井", u"小川",
                                   u"前田", u"岡田", u"長谷川", u"藤田", u"後藤", u"近藤", u"村上", u"遠藤", u"青木", u"坂本"};
const char16_t* const kGiven[] = {u"太郎", u"花子", u"一郎", u"美咲", u"健", u"陽子", u"大輔", u"直美", u"翔", u"恵"};

// bounded(n) yields 0 to n - 1 and the pointer carries no length, so n may not exceed the number
// of entries in the list.
QString pick(QRandomGenerator& r, const char16_t* const* list, int n) { return QString::fromUtf16(list[r.bounded(n)]); }
// Built digit by digit rather than from one number, so leading zeros stay and the text has exactly
// n characters.
QString digits(QRandomGenerator& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + r.bounded(10));
    return s;
}

// One generated customer. Keys run from 1 without gaps, so the customer with key k is at index k -
// 1 of the list. An empty frame means that no frame sale is stored for the customer.
struct Customer {
    qint64 key;
    QString store, kana, kanji, telkey, custNo, frame;
    QDate birth;
    int sex;
};

// Builds the same register on each run because the seed is fixed. The database file is kept
// between runs while this list is built anew to supply the search values, so the two must agree.
// Adding, removing or reordering a random draw changes the customers after it, and a kept file
// with the same number of rows is not loaded again: delete the file after such a change.
QList<Customer> customers(int rows)
{
    QRandomGenerator r(13);
    QList<Customer> out;
    out.reserve(rows);
    for (int k = 1; k <= rows; ++k) {
        Customer c;
        c.key = k;
        c.store = QStringLiteral("%1").arg(1 + r.bounded(10), 3, 10, QLatin1Char('0'));
        // Every 28th customer joins the block, from key 28 up to key 979,972 (28 × 34,999). A
        // register smaller than that gets a shorter block, rows / 28 customers.
        if (k % 28 == 0 && k / 28 <= kBlock) c.kana = kBlockKana;
        // The length, 2 to 4 characters, is drawn once in the loop's initializer. Drawn in the
        // loop condition, it would change with each pass.
        for (int i = 0, n = 2 + int(r.bounded(3)); i < n; ++i) c.kana += pick(r, kHalf, 30);
        c.kana += u' ';
        for (int i = 0, n = 2 + int(r.bounded(3)); i < n; ++i) c.kana += pick(r, kHalf, 30);
        // The full-width space parts family and given name, and the search by family name cuts the
        // text at it.
        c.kanji = pick(r, kFamily, 40) + QStringLiteral("　") + pick(r, kGiven, 10);
        c.telkey = digits(r, 4);
        c.custNo = QStringLiteral("%1").arg(k, 12, 10, QLatin1Char('0'));
        // Birth dates run from 1930-01-01 to 2009-05-25, which is 28,999 days later.
        c.birth = QDate(1930, 1, 1).addDays(r.bounded(29000));
        c.sex = 1 + int(r.bounded(2));
        // About one customer in three gets a frame number. The five digits are drawn just for
        // those, so the condition also decides which draws the next customer receives.
        if (r.bounded(3) == 0) c.frame = QStringLiteral("FR-%1").arg(digits(r, 5));
        out.append(c);
    }
    return out;
}

// Wall-clock time of one call in milliseconds, with the fraction kept.
double timed(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e6;
}

// Empties the tables and fills them from the list. The customers, sales and lens records go in
// under one transaction, so a load broken off midway leaves CBASE without customers, the count in
// main() then differs, and the next run loads again.
void load(Ado::Connection& cn, const QList<Customer>& list)
{
    for (const char* t : {"CBASE", "CSALE", "MSTORE", "CGLASBS", "CGLASDTL", "MITEMCD", "MCHARGE", "GSYSPARM"})
        cn.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // The stores 001 to 010, the same range from which the customers' store numbers are drawn. The
    // one name argument fills both places marked %2.
    for (int s = 1; s <= 10; ++s)
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, ADRES3, TEL_NO) VALUES (%1, %2, %2, '03-0000-0000')")
                       .arg(Sql::Text(QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'))),
                            Sql::Text(QStringLiteral("第%1店").arg(s))));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1110, '001')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1120, '2')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN) VALUES ('3', 'レンズ', 1, '1')"));
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('7', '山田　検査')"));
    // Without a transaction around the loops SQLite would commit each INSERT by itself, and the
    // load would spend its time waiting for the disk.
    cn.BeginTrans();
    for (int from = 0; from < list.size(); from += kBatch) {
        QStringList rows, sales;
        for (int k = from; k < std::min<int>(from + kBatch, list.size()); ++k) {
            const Customer& c = list[k];
            // The values stand in the order of the column list in the INSERT below, so both have
            // to change together. Birth month and day become one number: 5 March gives 305.
            rows << u'(' +
                        QStringList{Sql::Text(c.store), Sql::Integer(c.key), Sql::Integer(c.key), Sql::Text(c.custNo),
                                    Sql::Text(c.kana), Sql::Text(c.kanji), Sql::Text(c.telkey),
                                    Sql::Text(QStringLiteral("03-1234-") + c.telkey), Sql::Date(c.birth),
                                    Sql::Integer(c.birth.month() * 100 + c.birth.day()), Sql::Integer(c.sex),
                                    QStringLiteral("0"), QStringLiteral("'1500001'"),
                                    Sql::Text(QStringLiteral("東京都渋谷区神宮前１－２－３")), Sql::Text(QStringLiteral("青山ビル"))}
                            .join(u',') +
                        u')';
            if (!c.frame.isEmpty())
                sales << QStringLiteral("(%1,%2,1,1,2,2,%3,3)").arg(Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.frame));
            if (c.key <= 2000)   // a spectacle history with a lens line for the cards
                sales << QStringLiteral("(%1,%2,1,1,1,3,'非球面1.60',3)").arg(Sql::Text(c.store), Sql::Integer(c.key));
        }
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_INQ_NO, CUBS_CUSTOMER_NO, "
                                  "CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_TELKEY, CUBS_HOME_TEL, CUBS_BIRTH_DT, CUBS_BIRTH_MD, "
                                  "CUBS_SEX, CUBS_DATA_FLG, CUBS_MAILNO, CUBS_ADDRESS1, CUBS_ADDRESS2) VALUES ") +
                   rows.join(u','));
        // A batch can have no sales at all, for instance a short last one, and VALUES with nothing
        // after it would be a syntax error.
        if (!sales.isEmpty())
            cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                      "CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_RL_KBN) VALUES ") +
                       sales.join(u','));
    }
    // One header and one detail record for each of the first 2,000 customers, the same ones that
    // received a lens line above. The cards printed at the end use just these keys, so the three
    // uses of 2,000 belong together.
    for (int k = 1; k <= 2000 && k <= list.size(); ++k) {
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_CYL_CTRL1, "
                                  "GLS_LENS_COLR1, GLS_LENS_NODO1) VALUES (%1, %2, 1, '2024/05/06', 7, 'ブラウン', 25)")
                       .arg(Sql::Text(list[k - 1].store), Sql::Integer(k)));
        cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1, "
                                  "GLS_S_2, GLS_C_1, GLS_AX_1, GLS_PD_1, GLS_PD_2) VALUES (%1, %2, 1, 1, -1.5, -1.25, -0.5, 180, 32, 31.5)")
                       .arg(Sql::Text(list[k - 1].store), Sql::Integer(k)));
    }
    cn.CommitTrans();
}

// A row of the result table: set() fills in its search field, taking the value from a customer of
// the register where it needs one.
struct Condition {
    const char* name;
    std::function<void(SearchConditions&, const Customer&)> set;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin while it is
    // constructed. Offscreen lets the forms open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const int cards = argc > 3 ? QByteArray(argv[3]).toInt() : 1000;
    const QList<Customer> list = customers(rows);
    QString file = qEnvironmentVariable("BENCH_LISTPRINT_DB");
    if (file.isEmpty()) file = QStringLiteral("bench-listprint-%1.db").arg(rows);
    // Made absolute so that the connection string names the same file whatever the working
    // directory is when it is used.
    file = QFileInfo(file).absoluteFilePath();
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + file;

    Ado::Connection cn;
    cn.CommandTimeout = 0;
    cn.Open(cs);
    const ShopSchema::Report rep = ShopSchema::Upgrade(cn);
    // Stays -1 when the upgrade had to create tables, which differs from any real row count and so
    // forces a load. Otherwise a file with the wanted number of customers is used as it is.
    long have = -1;
    if (rep.tablesCreated.isEmpty()) have = long(cn.Query(QStringLiteral("SELECT COUNT(*) FROM CBASE")).Fields(0).Value().toLongLong());
    if (have != rows) {
        const double t = timed([&] { load(cn, list); });
        std::printf("%d customers loaded in %.1f s\n", rows, t / 1000);
    }
    // Gathers the statistics by which SQLite's planner chooses its indexes. It runs for a kept
    // file too, so both cases are measured with current statistics.
    cn.Execute(QStringLiteral("ANALYZE"));

    Platform::ScriptedMessageService msgs;
    // Each search opens the program's connection afresh, as the settings name it.
    ShopTest::TestSettings settings(cs);
    // Holds the address of cn, which is declared earlier and therefore destroyed later.
    ListPrintH2 m;
    m.cn = &cn;
    m.puob_Message = ListPrintH2::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    m.puob_SysParm = ListPrintH2::CreateObject<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    m.puob_SysParm->setConnection(&cn);
    m.funcGetSysStatus();
    ListPrintC1 search(m);

    // The sampled customer supplies the value, so a search looks for something the register
    // contains. A customer without a frame gives a made-up number instead. The store condition
    // swaps 001 for 002, because 001 is what each search starts with and would change nothing.
    const QList<Condition> conditions = {
        {"birth month and day", [](SearchConditions& c, const Customer& x) { c.BirthMD = x.birth.toString(QStringLiteral("MMdd")); }},
        {"birth date", [](SearchConditions& c, const Customer& x) { c.BirthDT = x.birth.toString(QStringLiteral("yyyy/MM/dd")); }},
        {"kana, 1 character", [](SearchConditions& c, const Customer& x) { c.KanaMei = x.kana.left(1); }},
        {"kana, family name", [](SearchConditions& c, const Customer& x) { c.KanaMei = x.kana.section(u' ', 0, 0); }},
        {"kanji, family name", [](SearchConditions& c, const Customer& x) { c.KanjMei = x.kanji.section(QStringLiteral("　"), 0, 0); }},
        {"kanji, full name", [](SearchConditions& c, const Customer& x) { c.KanjMei = x.kanji; }},
        {"phone key", [](SearchConditions& c, const Customer& x) { c.TelKey = x.telkey; }},
        {"customer number", [](SearchConditions& c, const Customer& x) { c.CstmNo = x.custNo; }},
        {"frame number, whole", [](SearchConditions& c, const Customer& x) { c.FrameNo = x.frame.isEmpty() ? QStringLiteral("FR-12345") : x.frame; }},
        {"frame number, 3 digits", [](SearchConditions& c, const Customer& x) { c.FrameNo = x.frame.isEmpty() ? QStringLiteral("FR-123") : x.frame.left(6); }},
        {"frame number, 1 digit", [](SearchConditions& c, const Customer&) { c.FrameNo = QStringLiteral("FR-1"); }},
        {"sex", [](SearchConditions& c, const Customer& x) { c.Sex = x.sex; }},
        {"store", [](SearchConditions& c, const Customer& x) { c.Tenpo = x.store == u"001" ? QStringLiteral("002") : x.store; }},
        {"no condition", [](SearchConditions&, const Customer&) {}},
    };
    // A fixed seed of its own: the same arguments sample the same customers and later jump to the
    // same rows. A different number of rounds shifts the jumps too, as they are drawn from the
    // same sequence.
    QRandomGenerator r(5);
    std::printf("\n%-24s %10s %10s %10s %12s\n", "condition (alone)", "matches", "slowest", "mean", "count alone");
    for (const Condition& c : conditions) {
        double slowest = 0, total = 0, counting = 0;
        long matches = 0;
        for (int i = 0; i < rounds; ++i) {
            const Customer& x = list[r.bounded(int(list.size()))];
            SearchConditions sc;
            // Set for each row of the table, the one named "no condition" included; the condition
            // under test is applied on top of it.
            sc.Tenpo = QStringLiteral("001");
            c.set(sc, x);
            search.setConditions(sc);
            // Timed apart from the search and before it, on the conditions just set. The column
            // shows the slowest round, not the mean.
            counting = std::max(counting, timed([&] { m.prf_MakeSearchSQL(); }));
            const double t = timed([&] { search.Show(); });
            // The grid's heading row is not a customer, hence the - 1. A return value other than 0
            // is recorded as -1 and printed with a remark. The table shows the matches of the last
            // round, though its times cover all rounds.
            matches = search.ShowRetValue() == 0 ? long(search.list()->grid()->Rows() - 1) : -1;
            // Closing the list is kept out of the measured time.
            if (search.list()->isVisible()) search.list()->FormUnload();
            slowest = std::max(slowest, t);
            total += t;
        }
        std::printf("%-24s %10ld %8.1fms %8.1fms %10.1fms%s\n", c.name, matches, slowest, total / rounds, counting,
                    matches < 0 ? "  (count only: more than the list takes)" : "");
    }

    // The largest list: jumps of the top row through it.
    SearchConditions big;
    big.Tenpo = QStringLiteral("001");
    big.KanaMei = kBlockKana;
    search.setConditions(big);
    const double open = timed([&] { search.Show(); });
    // Fetched after Show() and not used again once FormUnload() has been called below.
    ListPrintF2* f2 = search.list();
    Platform::FlexGrid* g = f2->grid();
    std::printf("\nlist of %d customers: opened with its first page in %.1f ms\n", g->Rows() - 1, open);
    double worst = 0, sum = 0;
    int jumps = 0;
    QList<int> tops;
    // With 35,000 grid rows the tops fall between 1 and 34,979, which leaves 20 rows below the
    // highest one. The list must hold at least 21 customers, or there is no range to draw from.
    for (int i = 0; i < 50; ++i) tops << 1 + int(r.bounded(g->Rows() - 21));
    // The far end, the start and the middle are visited on every run, whatever was drawn.
    tops << g->Rows() - 21 << 1 << g->Rows() / 2;
    for (int top : tops) {
        // The events are processed inside the measurement, so that work the jump has queued, such
        // as repainting, counts as part of it.
        const double t = timed([&] {
            g->setTopRow(top);
            QApplication::processEvents();
        });
        worst = std::max(worst, t);
        sum += t;
        ++jumps;
    }
    std::printf("scroll: %d jumps of the top row, slowest %.1f ms, mean %.2f ms; %ld records read in all; row %d: %s\n",
                jumps, worst, sum / jumps, f2->RecordsRead(), g->Rows() - 1, qPrintable(g->TextMatrix(g->Rows() - 1, 0)));
    double stepWorst = 0;
    // The 200 steps of 20 rows lead from row 1 to row 4,001, so the list needs that many rows for
    // each step to move on. Events queued by this jump back are handled within the first timed
    // step.
    g->setTopRow(1);
    for (int i = 0; i < 200; ++i) {
        const double t = timed([&] {
            g->setTopRow(g->TopRow() + 20);
            QApplication::processEvents();
        });
        stepWorst = std::max(stepWorst, t);
    }
    std::printf("scroll page by page from the top: 200 pages, slowest %.2f ms\n", stepWorst);
    f2->FormUnload();

    // Warranty cards to PDF.
    QTemporaryDir out;
    // Set before the first card is made. The directory and the files in it are removed when `out`
    // goes out of scope, so their sizes are read before main() ends.
    qputenv("SHOP_PRINT_TO_PDF", out.path().toUtf8());
    m.NewOS = false;
    const double t = timed([&] {
        // Names and birthdays come from the first customers of the list, so `cards` may not exceed
        // `rows`.
        for (int i = 1; i <= cards; ++i) {
            ListPrintR1 card(m, cs);
            card.setKanjiName(list[i - 1].kanji);
            card.setBirthday(list[i - 1].birth.toString(QStringLiteral("yyyy/MM/dd")));
            card.setAddress(1, QStringLiteral("東京都渋谷区神宮前１－２－３"));
            card.setAddress(2, QStringLiteral("青山ビル"));
            card.setPrintBuyDate(true);
            // Keys wrap around within the customers that have a lens history: card 2,001 carries
            // the name of customer 2,001 but asks for key 1.
            card.setUniqueKey(QString::number(1 + (i - 1) % 2000));
            // A card that fails is reported and the loop goes on; it still counts in the rate
            // printed below.
            if (!card.PrintReport(false)) std::printf("card %d not printed\n", i);
        }
    });
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(out.path()).entryInfoList(QDir::Files)) bytes += f.size();
    // t is in milliseconds: 1,000 cards in 20,000 ms come to 50 cards a second.
    std::printf("\n%d warranty cards printed to PDF in %.1f s: %.1f cards a second (%.1f KiB a card)\n", cards, t / 1000,
                cards / (t / 1000), double(bytes) / cards / 1024);
    std::printf("messages shown: %s\n", qPrintable(msgs.Codes().join(u',')));
    return 0;
}
