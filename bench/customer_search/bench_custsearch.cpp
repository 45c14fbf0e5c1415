// The roster's searches over a register of generated customers, on SQLite
// and (when SHOP_TEST_PG holds a libpq connection string) PostgreSQL: every
// criterion of the search screen alone, the one-character name prefixes and
// the common pairs. Each search is what the matching list does: the count,
// then, for a list of more than one and fewer than 35000 customers, the
// first 20 rows of the list statement in the list's order (a single match:
// the first row of the list statement; 35000 or more: the count alone, as
// the list refuses them).
//
// The layer runs the list's own statements on a shop database (the schema's
// tables and indexes, the shop collation). A criterion that can only be
// answered by reading the whole table (a part of a number, a part of a
// goods name, the sex alone) is set beside the same two steps done raw on
// the same engine, on a connection of its own through the engine's own C
// interface (sqlite3_*, libpq), prepared with the value bound: a native
// count of the rows the list shows (the live customers meeting the same
// condition, written with the engine's own functions; one row per customer
// and goods name), then the keys of the first page in the list's order
// (all of them when the list reads them all).
//
// The generated customers are kept (SQLite: the file BENCH_CUSTSEARCH_DB,
// by default bench-custsearch-<rows>.db in the current folder; PostgreSQL:
// the database of SHOP_TEST_PG) and taken again by a later run with the
// same number of rows; the schema's upgrade runs on them each time, so a
// database made by an earlier version gets the indexes of this one.
//
//   bench_custsearch [rows] [rounds]      (default 1000000, 3)

#include "HitListH1.h"
#include "ShopSchema.h"

#include "Ado.h"
#include "SqlValue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QRandomGenerator>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <cstdio>
#include <functional>

namespace Sql = Ado::Sql;

namespace {

constexpr int kBatch = 500;
constexpr int kFirstRows = 20;
constexpr int kValues = 5;       // values searched of each criterion
constexpr long kLimit = 35000;   // the list refuses this many

// A name and its reading in half-width kana, as the counter types it.
struct Name {
    const char16_t* kanji;
    const char16_t* kana;
};
// The common family names, the first the most frequent: the n-th is taken
// about 1/n as often as the first (a shop's register: a few names are
// everywhere, most are rare).
const Name kFamily[] = {{u"佐藤", u"ｻﾄｳ"}, {u"鈴木", u"ｽｽﾞｷ"}, {u"高橋", u"ﾀｶﾊｼ"}, {u"田中", u"ﾀﾅｶ"},
                        {u"伊藤", u"ｲﾄｳ"}, {u"渡辺", u"ﾜﾀﾅﾍﾞ"}, {u"山本", u"ﾔﾏﾓﾄ"}, {u"中村", u"ﾅｶﾑﾗ"},
                        {u"小林", u"ｺﾊﾞﾔｼ"}, {u"加藤", u"ｶﾄｳ"}, {u"吉田", u"ﾖｼﾀﾞ"}, {u"山田", u"ﾔﾏﾀﾞ"},
                        {u"佐々木", u"ｻｻｷ"}, {u"山口", u"ﾔﾏｸﾞﾁ"}, {u"松本", u"ﾏﾂﾓﾄ"}, {u"井上", u"ｲﾉｳｴ"},
                        {u"木村", u"ｷﾑﾗ"}, {u"林", u"ﾊﾔｼ"}, {u"斎藤", u"ｻｲﾄｳ"}, {u"清水", u"ｼﾐｽﾞ"},
                        {u"山崎", u"ﾔﾏｻﾞｷ"}, {u"森", u"ﾓﾘ"}, {u"池田", u"ｲｹﾀﾞ"}, {u"橋本", u"ﾊｼﾓﾄ"},
                        {u"阿部", u"ｱﾍﾞ"}, {u"石川", u"ｲｼｶﾜ"}, {u"山下", u"ﾔﾏｼﾀ"}, {u"中島", u"ﾅｶｼﾞﾏ"},
                        {u"石井", u"ｲｼｲ"}, {u"小川", u"ｵｶﾞﾜ"}, {u"前田", u"ﾏｴﾀﾞ"}, {u"岡田", u"ｵｶﾀﾞ"},
                        {u"長谷川", u"ﾊｾｶﾞﾜ"}, {u"藤田", u"ﾌｼﾞﾀ"}, {u"後藤", u"ｺﾞﾄｳ"}, {u"近藤", u"ｺﾝﾄﾞｳ"},
                        {u"村上", u"ﾑﾗｶﾐ"}, {u"遠藤", u"ｴﾝﾄﾞｳ"}, {u"青木", u"ｱｵｷ"}, {u"坂本", u"ｻｶﾓﾄ"}};
// The parts of the rarer family names (two of them: 900 names of a few
// hundred customers each).
const Name kPart[] = {{u"上", u"ｶﾐ"}, {u"野", u"ﾉ"},   {u"原", u"ﾊﾗ"},   {u"川", u"ｶﾜ"}, {u"田", u"ﾀ"},
                      {u"沢", u"ｻﾜ"}, {u"島", u"ｼﾏ"},  {u"宮", u"ﾐﾔ"},   {u"内", u"ｳﾁ"}, {u"西", u"ﾆｼ"},
                      {u"東", u"ﾋｶﾞｼ"}, {u"北", u"ｷﾀ"}, {u"南", u"ﾐﾅﾐ"}, {u"大", u"ｵｵ"}, {u"小", u"ｺ"},
                      {u"松", u"ﾏﾂ"}, {u"竹", u"ﾀｹ"},  {u"梅", u"ｳﾒ"},   {u"杉", u"ｽｷﾞ"}, {u"菅", u"ｽｶﾞ"},
                      {u"浅", u"ｱｻ"}, {u"深", u"ﾌｶ"},  {u"岩", u"ｲﾜ"},   {u"谷", u"ﾀﾆ"}, {u"平", u"ﾋﾗ"},
                      {u"福", u"ﾌｸ"}, {u"金", u"ｶﾈ"},  {u"堀", u"ﾎﾘ"},   {u"今", u"ｲﾏ"}, {u"和", u"ﾜ"}};
// Given names, the first ten a man's.
const Name kGiven[] = {{u"太郎", u"ﾀﾛｳ"}, {u"一郎", u"ｲﾁﾛｳ"}, {u"健", u"ｹﾝ"},   {u"大輔", u"ﾀﾞｲｽｹ"}, {u"翔", u"ｼｮｳ"},
                       {u"誠", u"ﾏｺﾄ"},   {u"隆", u"ﾀｶｼ"},   {u"浩", u"ﾋﾛｼ"}, {u"悟", u"ｻﾄﾙ"},     {u"修", u"ｵｻﾑ"},
                       {u"花子", u"ﾊﾅｺ"}, {u"美咲", u"ﾐｻｷ"}, {u"陽子", u"ﾖｳｺ"}, {u"直美", u"ﾅｵﾐ"}, {u"恵", u"ﾒｸﾞﾐ"},
                       {u"由美", u"ﾕﾐ"},   {u"真理", u"ﾏﾘ"}, {u"智子", u"ﾄﾓｺ"}, {u"裕子", u"ﾕｳｺ"}, {u"明美", u"ｱｹﾐ"}};
const char16_t* const kGoods[] = {u"フレーム", u"レンズ 非球面", u"遠近両用レンズ", u"サングラス", u"コンタクト 2WEEK",
                                  u"コンタクト 1DAY", u"ケア用品", u"補聴器 耳かけ", u"メガネケース", u"調光レンズ"};

QString pick(QRandomGenerator& r, const char16_t* const* list, int n) { return QString::fromUtf16(list[r.bounded(n)]); }
QString digits(QRandomGenerator& r, int n)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + r.bounded(10));
    return s;
}

struct Customer {
    qint64 key;
    QString store, kana, kanji, telkey, homeTel, carryTel, connectTel, custNo, karute, inqNo;
    QDate birth;
    int sex, dataFlg;
    QString goods, serialR, serialL;   // empty: no purchase / no hearing aid
};

// The same customers on every run: the generator's seed is fixed.
QList<Customer> customers(int rows)
{
    QRandomGenerator r(11);
    QList<Customer> out;
    out.reserve(rows);
    const QDate first(1930, 1, 1);
    constexpr int nFamily = int(std::size(kFamily)), nPart = int(std::size(kPart)), nGiven = int(std::size(kGiven));
    // The common names' weights 1/n, summed: seven customers in ten bear one.
    double harmonic = 0;
    for (int n = 1; n <= nFamily; ++n) harmonic += 1.0 / n;
    for (int k = 1; k <= rows; ++k) {
        Customer c;
        c.key = k;
        c.store = QStringLiteral("%1").arg(1 + r.bounded(10), 3, 10, QLatin1Char('0'));
        QString family, reading;
        if (r.bounded(10) < 7) {
            double x = r.generateDouble() * harmonic;
            int n = 0;
            while (n < nFamily - 1 && (x -= 1.0 / (n + 1)) > 0) ++n;
            family = QString::fromUtf16(kFamily[n].kanji);
            reading = QString::fromUtf16(kFamily[n].kana);
        } else {
            const Name& a = kPart[r.bounded(nPart)];
            const Name& b = kPart[r.bounded(nPart)];
            family = QString::fromUtf16(a.kanji) + QString::fromUtf16(b.kanji);
            reading = QString::fromUtf16(a.kana) + QString::fromUtf16(b.kana);
        }
        const int given = int(r.bounded(nGiven));
        c.kanji = family + QStringLiteral("　") + QString::fromUtf16(kGiven[given].kanji);
        c.kana = reading + u' ' + QString::fromUtf16(kGiven[given].kana);
        // One in ten typed in full-width kana: the same name to the search.
        if (r.bounded(10) == 0) c.kana = c.kana.normalized(QString::NormalizationForm_KC);
        c.telkey = digits(r, 4);
        c.homeTel = QStringLiteral("03-%1-%2").arg(digits(r, 4), c.telkey);
        c.carryTel = QStringLiteral("090-%1-%2").arg(digits(r, 4), digits(r, 4));
        if (r.bounded(2) == 0) c.connectTel = QStringLiteral("045-%1-%2").arg(digits(r, 3), digits(r, 4));
        c.custNo = QStringLiteral("%1").arg(k, 12, 10, QLatin1Char('0'));
        if (r.bounded(2) == 0) c.karute = QStringLiteral("K%1").arg(digits(r, 8));
        if (r.bounded(4) == 0) c.inqNo = digits(r, 13);
        c.birth = first.addDays(r.bounded(29000));
        c.sex = given < nGiven / 2 ? 1 : 2;
        c.dataFlg = r.bounded(50) == 0 ? 2 : 0;
        if (r.bounded(3) == 0) c.goods = pick(r, kGoods, int(std::size(kGoods))) + u' ' + digits(r, 5);
        if (r.bounded(25) == 0) {
            c.serialR = QStringLiteral("HA%1").arg(digits(r, 8));
            if (r.bounded(2) == 0) c.serialL = QStringLiteral("HA%1").arg(digits(r, 8));
        }
        out.append(c);
    }
    return out;
}

double timed(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e6;
}

// Processor time in ms of this process and, on PostgreSQL, of the server
// process that serves its connection (read from /proc: the server runs on
// this machine): other programs' load moves it far less than the wall
// clock.
double cpuMs(qint64 serverPid = 0)
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    double ms = double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    if (serverPid > 0) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(serverPid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
            // utime and stime: fields 14 and 15 of the line, in clock ticks.
            if (f.size() > 13) ms += double(f[11].toLongLong() + f[12].toLongLong()) * 1e3 / double(sysconf(_SC_CLK_TCK));
        }
    }
    return ms;
}

void load(Ado::Connection& cn, const QList<Customer>& list)
{
    cn.Execute(QStringLiteral("DELETE FROM CBASE"));
    cn.Execute(QStringLiteral("DELETE FROM CSALE"));
    cn.Execute(QStringLiteral("DELETE FROM CHOCHOBS"));
    cn.Execute(QStringLiteral("DELETE FROM MSTORE"));
    for (int s = 1; s <= 10; ++s)
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES (%1, %2)")
                       .arg(Sql::Text(QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'))),
                            Sql::Text(QStringLiteral("第%1店").arg(s))));
    cn.BeginTrans();
    for (int from = 0; from < list.size(); from += kBatch) {
        QStringList rows, sales, aids;
        for (int k = from; k < std::min<int>(from + kBatch, list.size()); ++k) {
            const Customer& c = list[k];
            rows << u'('
                    + QStringList{Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.custNo), Sql::Text(c.kana),
                                  Sql::Text(c.kanji), Sql::Text(c.telkey), Sql::Text(c.homeTel), Sql::Text(c.carryTel),
                                  Sql::TextOrNull(c.connectTel), Sql::TextOrNull(c.karute), Sql::TextOrNull(c.inqNo),
                                  Sql::Date(c.birth), Sql::Integer(c.birth.month() * 100 + c.birth.day()),
                                  Sql::Integer(c.sex), Sql::Integer(c.dataFlg)}
                          .join(u',')
                    + u')';
            if (!c.goods.isEmpty())
                sales << QStringLiteral("(%1,%2,1,1,1,%3)").arg(Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.goods));
            if (!c.serialR.isEmpty())
                aids << QStringLiteral("(%1,%2,1,%3,%4)")
                            .arg(Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.serialR), Sql::TextOrNull(c.serialL));
        }
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, "
                                  "CUBS_CUSTOM_MEI, CUBS_TELKEY, CUBS_HOME_TEL, CUBS_CARRY_TEL, CUBS_CONNECT_TEL, "
                                  "CUBS_KARUTE_NO, CUBS_INQ_NO, CUBS_BIRTH_DT, CUBS_BIRTH_MD, CUBS_SEX, CUBS_DATA_FLG) VALUES ")
                   + rows.join(u','));
        if (!sales.isEmpty())
            cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                      "CSALE_LINE_NO, CSALE_GOODS_NM) VALUES ")
                       + sales.join(u','));
        if (!aids.isEmpty())
            cn.Execute(QStringLiteral("INSERT INTO CHOCHOBS (HOC_STORE_NO, HOC_UNIQUE_KEY, HOC_HISTORY_NO, HOC_SERIAL_NO_R, "
                                      "HOC_SERIAL_NO_L) VALUES ")
                       + aids.join(u','));
    }
    cn.CommitTrans();
}

// ------------------------------------------------------------ criteria

using Setter = std::function<void(HitListLib::SearchState&, const Customer&)>;

struct Criterion {
    const char* name;
    Setter set;
    // The raw scan's condition on CBASE (or on the table named by rawTable)
    // in each engine's own words, ?1 the value bound to it (rawValue; a
    // whole number when rawWhole); empty: the criterion has an index to
    // answer it. A joined table's rows are those the list shows: one per
    // customer and goods name when rawGrouped.
    QString rawSqlite = {}, rawPg = {}, rawTable = {}, rawKey = {};
    std::function<QString(const Customer&)> rawValue = {};
    bool rawWhole = false, rawGrouped = false;
    std::function<bool(const Customer&)> eligible = [](const Customer&) { return true; };
};

QList<Criterion> criteria()
{
    using S = HitListLib::SearchState;
    using C = Customer;
    const auto tail4 = [](const QString& t) { return t.right(4); };
    QList<Criterion> out;
    // Alone.
    out << Criterion{"kana, 1 character", [](S& s, const C& c) { s.KanaMei = c.kana.left(1); }};
    out << Criterion{"kana, 2 characters", [](S& s, const C& c) { s.KanaMei = c.kana.left(2); }};
    out << Criterion{"kana, family name", [](S& s, const C& c) { s.KanaMei = c.kana.section(u' ', 0, 0); }};
    out << Criterion{"kanji, 1 character", [](S& s, const C& c) { s.KanjMei = c.kanji.left(1); }};
    out << Criterion{"kanji, 2 characters", [](S& s, const C& c) { s.KanjMei = c.kanji.left(2); }};
    out << Criterion{"kanji, family name", [](S& s, const C& c) { s.KanjMei = c.kanji.section(QStringLiteral("　"), 0, 0); }};
    out << Criterion{"kanji, full name", [](S& s, const C& c) { s.KanjMei = c.kanji; }};
    out << Criterion{"phone key", [](S& s, const C& c) { s.TelKey = c.telkey; }};
    const auto within = [](const QString& v) { return u'%' + v + u'%'; };
    Criterion mobile{"mobile number, last 4", [=](S& s, const C& c) { s.Telselect = QStringLiteral("2"); s.TelKey = tail4(c.carryTel); },
                     QStringLiteral("substr(CUBS_CARRY_TEL, -4) LIKE ?1"),
                     QStringLiteral("right(cubs_carry_tel, 4) LIKE ?1"), {}, {},
                     [=](const C& c) { return within(tail4(c.carryTel)); }};
    out << mobile;
    // Two digits of the tail: too short for any index of parts of a text.
    Criterion mobile2{"mobile number, 2 digits", [=](S& s, const C& c) { s.Telselect = QStringLiteral("2"); s.TelKey = c.carryTel.right(2); },
                      mobile.rawSqlite, mobile.rawPg, {}, {}, [=](const C& c) { return within(c.carryTel.right(2)); }};
    out << mobile2;
    Criterion contact{"contact number, last 4",
                      [=](S& s, const C& c) { s.Telselect = QStringLiteral("3"); s.TelKey = tail4(c.connectTel); },
                      QStringLiteral("substr(CUBS_CONNECT_TEL, -4) LIKE ?1"),
                      QStringLiteral("right(cubs_connect_tel, 4) LIKE ?1"), {}, {},
                      [=](const C& c) { return within(tail4(c.connectTel)); }};
    contact.eligible = [](const C& c) { return !c.connectTel.isEmpty(); };
    out << contact;
    out << Criterion{"customer number", [](S& s, const C& c) { s.CstmNo = QString::number(c.key); }};
    Criterion karute{"chart number", [](S& s, const C& c) { s.KaruteNo = c.karute; }};
    karute.eligible = [](const C& c) { return !c.karute.isEmpty(); };
    out << karute;
    out << Criterion{"birth date", [](S& s, const C& c) { s.BirthDT = c.birth.toString(QStringLiteral("yyyy/MM/dd")); }};
    out << Criterion{"birth month and day",
                     [](S& s, const C& c) { s.BirthMD = c.birth.toString(QStringLiteral("MMdd")); }};
    Criterion sex{"sex", [](S& s, const C& c) { s.Sex = c.sex; }, QStringLiteral("CUBS_SEX = ?1"),
                  QStringLiteral("cubs_sex = ?1"), {}, {}, [](const C& c) { return QString::number(c.sex); }};
    sex.rawWhole = true;
    out << sex;
    out << Criterion{"store", [](S& s, const C& c) { s.Tenpo = c.store; }};
    Criterion goods{"goods name, a part", [](S& s, const C& c) { s.GdsNm = c.goods.right(4); },
                    QStringLiteral("CSALE_GOODS_NM LIKE ?1"), QStringLiteral("csale_goods_nm LIKE ?1"),
                    QStringLiteral("CSALE"), QStringLiteral("CSALE_UNIQUE_KEY"), [=](const C& c) { return within(c.goods.right(4)); }};
    goods.eligible = [](const C& c) { return !c.goods.isEmpty(); };
    goods.rawGrouped = true;
    out << goods;
    // A word that many goods names hold ("レンズ": three names in ten).
    Criterion word = goods;
    word.name = "goods name, a common word";
    word.set = [](S& s, const C& c) { s.GdsNm = c.goods.section(u' ', 0, 0).right(3); };
    word.rawValue = [=](const C& c) { return within(c.goods.section(u' ', 0, 0).right(3)); };
    out << word;
    Criterion hocho{"hearing-aid serial, a part", [](S& s, const C& c) { s.HochoNo = c.serialR.right(5); },
                    QStringLiteral("(HOC_SERIAL_NO_R LIKE ?1 OR HOC_SERIAL_NO_L LIKE ?1)"),
                    QStringLiteral("(hoc_serial_no_r LIKE ?1 OR hoc_serial_no_l LIKE ?1)"), QStringLiteral("CHOCHOBS"),
                    QStringLiteral("HOC_UNIQUE_KEY"), [=](const C& c) { return within(c.serialR.right(5)); }};
    hocho.eligible = [](const C& c) { return !c.serialR.isEmpty(); };
    out << hocho;
    Criterion inq{"inquiry number", [](S& s, const C& c) { s.InqNo = c.inqNo; }};
    inq.eligible = [](const C& c) { return !c.inqNo.isEmpty(); };
    out << inq;
    // Common pairs.
    out << Criterion{"kana 1 + sex", [](S& s, const C& c) { s.KanaMei = c.kana.left(1); s.Sex = c.sex; }};
    out << Criterion{"kana 1 + store", [](S& s, const C& c) { s.KanaMei = c.kana.left(1); s.Tenpo = c.store; }};
    out << Criterion{"kana 2 + birth date", [](S& s, const C& c) {
                         s.KanaMei = c.kana.left(2);
                         s.BirthDT = c.birth.toString(QStringLiteral("yyyy/MM/dd"));
                     }};
    out << Criterion{"kana 2 + birth month and day", [](S& s, const C& c) {
                         s.KanaMei = c.kana.left(2);
                         s.BirthMD = c.birth.toString(QStringLiteral("MMdd"));
                     }};
    out << Criterion{"kana 2 + phone key", [](S& s, const C& c) { s.KanaMei = c.kana.left(2); s.TelKey = c.telkey; }};
    out << Criterion{"kana 1 + kanji 1", [](S& s, const C& c) { s.KanaMei = c.kana.left(1); s.KanjMei = c.kanji.left(1); }};
    Criterion kanaWord{"kana 1 + goods word", [](S& s, const C& c) {
                           s.KanaMei = c.kana.left(1);
                           s.GdsNm = c.goods.section(u' ', 0, 0).right(3);
                       }};
    kanaWord.eligible = [](const C& c) { return !c.goods.isEmpty(); };
    out << kanaWord;
    out << Criterion{"kanji 2 + sex", [](S& s, const C& c) { s.KanjMei = c.kanji.left(2); s.Sex = c.sex; }};
    out << Criterion{"kanji family + sex", [](S& s, const C& c) {
                         s.KanjMei = c.kanji.section(QStringLiteral("　"), 0, 0);
                         s.Sex = c.sex;
                     }};
    out << Criterion{"birth month and day + sex", [](S& s, const C& c) {
                         s.BirthMD = c.birth.toString(QStringLiteral("MMdd"));
                         s.Sex = c.sex;
                     }};
    out << Criterion{"phone key + store", [](S& s, const C& c) { s.TelKey = c.telkey; s.Tenpo = c.store; }};
    return out;
}

// ----------------------------------------------------------------- layer

struct Outcome {
    long count = 0;
    int rows = 0;
};

// The values a search was given, for the split figures.
QString valuesOf(const HitListLib::SearchState& st)
{
    QStringList v;
    for (const QString& x : {st.KanaMei, st.KanjMei, st.GdsNm, st.TelKey, st.HochoNo})
        if (!x.isEmpty()) v << x;
    return v.join(u'/');
}

// What the search does on the screen: the count, then the first rows.
Outcome layerSearch(Ado::Connection& cn, const Criterion& k, const Customer& c)
{
    HitListLib::SearchState st;
    st.AreaKind = 1;
    st.OwnStoreCd = QStringLiteral("000");   // head office's site: every store unless one is named
    st.Tenpo = st.OwnStoreCd;
    st.StoreNameMode = QStringLiteral("0");
    st.Telselect = QStringLiteral("1");
    k.set(st, c);
    const HitListLib::Statements sql =
        st.InqNo.trimmed().isEmpty() ? HitListLib::SearchStatements(st, QString()) : HitListLib::InqNoStatements(st.InqNo);
    Outcome o;
    const double counted = timed([&] { o.count = long(cn.Query(HitListLib::CountStatement(sql, cn.engine())).Fields(0).Value().toLongLong()); });
    const bool split = qEnvironmentVariableIsSet("BENCH_CUSTSEARCH_SPLIT");
    if (o.count <= 0 || o.count >= kLimit) {
        if (split) std::printf("    count %.1f ms (%ld matches, counted only) %s\n", counted, o.count, qPrintable(valuesOf(st)));
        return o;
    }
    const double listed = timed([&] {
        const QString page = HitListLib::FirstPage(sql.list, o.count, kFirstRows);
        Ado::Recordset rs = page.isEmpty() ? HitListLib::WholeList(cn, sql.list)
                                            : HitListLib::FirstPageRows(cn, sql.list, o.count, kFirstRows);
        for (; o.rows < kFirstRows && !rs.Eof(); ++o.rows, rs.MoveNext())
            for (int f = 0; f < rs.FieldCount(); ++f) rs.ValueAt(f);
    });
    if (split)
        std::printf("    count %.1f ms, first rows %.1f ms (%ld matches) %s\n", counted, listed, o.count, qPrintable(valuesOf(st)));
    return o;
}

// ------------------------------------------------------------------- raw

struct RawScan {
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    qint64 layerPid = 0;   // the server process of the layer's connection

    // Runs a read with the value bound to its one parameter (?1 on SQLite,
    // $1 on PostgreSQL; as a whole number when `whole`) and takes each
    // row's first value: the number of rows, or with `firstValue` the first
    // row's first value as a whole number (a count).
    long read(const QString& sql, const QString& value, bool whole, bool firstValue)
    {
        const QByteArray v = value.toUtf8();
        long n = 0;
        if (lite) {
            const QByteArray text = sql.toUtf8();
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(lite, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(lite));
                std::exit(1);
            }
            if (whole) sqlite3_bind_int64(st, 1, value.toLongLong());
            else sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const long x = long(sqlite3_column_int64(st, 0));
                n = firstValue ? x : n + 1;
                if (firstValue) break;
            }
            sqlite3_finalize(st);
            return n;
        }
        // A text parameter of unknown type: the server takes it as the type
        // its place asks (the sex's smallint, a LIKE pattern's text).
        const QByteArray text = QString(sql).replace(QLatin1String("?1"), QLatin1String("$1")).toUtf8();
        const char* values[] = {v.constData()};
        PGresult* r = PQexecParams(pg, text.constData(), 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "postgres: %s\n", PQresultErrorMessage(r));
            std::exit(1);
        }
        n = firstValue ? atol(PQgetvalue(r, 0, 0)) : PQntuples(r);
        PQclear(r);
        return n;
    }
    long count(const QString& sql, const QString& v, bool whole) { return read(sql, v, whole, true); }
    long rows(const QString& sql, const QString& v, bool whole) { return read(sql, v, whole, false); }
};

// The engine's text and plan of each criterion's statements (for diagnosis:
// BENCH_CUSTSEARCH_EXPLAIN=1).
void explain(Ado::Connection& cn, const QList<Customer>& list)
{
    for (const Criterion& k : criteria()) {
        QRandomGenerator r(7);
        const Customer* c = nullptr;
        while (!c) {
            const Customer& x = list[r.bounded(list.size())];
            if (x.dataFlg != 2 && k.eligible(x)) c = &x;
        }
        HitListLib::SearchState st;
        st.AreaKind = 1;
        st.OwnStoreCd = st.Tenpo = QStringLiteral("000");
        st.StoreNameMode = QStringLiteral("0");
        st.Telselect = QStringLiteral("1");
        k.set(st, *c);
        const HitListLib::Statements sql =
            st.InqNo.isEmpty() ? HitListLib::SearchStatements(st, QString()) : HitListLib::InqNoStatements(st.InqNo);
        std::printf("\n== %s\n", k.name);
        QString page = HitListLib::FirstRows(sql.list, kFirstRows);
        if (page.isEmpty()) page = HitListLib::Ordered(sql.list);
        QString few = HitListLib::FirstPage(sql.list, 100, kFirstRows);
        if (few.isEmpty()) few = HitListLib::Ordered(sql.list);
        QStringList shown{HitListLib::CountStatement(sql, cn.engine()), page, few};
        // The keys of a page read by its keys first (a few thousand matches,
        // a goods name).
        const QString keys = HitListLib::PageKeys(sql.list, 1000, kFirstRows);
        if (!keys.isEmpty()) shown << keys;
        for (const QString& q : shown) {
            std::printf("-- %s\n", qPrintable(cn.Translate(q)));
            for (Ado::Recordset rs = cn.Query(QStringLiteral("EXPLAIN ") + q); !rs.Eof(); rs.MoveNext()) {
                QStringList f;
                for (int i = 0; i < rs.FieldCount(); ++i) f << rs.Fields(i).Text();
                std::printf("   %s\n", qPrintable(f.join(u' ')));
            }
        }
    }
}

struct Figure {
    double slowest = 0, rawSlowest = 0, cpuSlowest = 0, rawCpuSlowest = 0;
    long minCount = -1, maxCount = 0;
    bool rawDiffers = false;   // a raw count other than the list's
};

void run(const char* engine, Ado::Connection& cn, RawScan& raw, const QList<Customer>& list, int rounds)
{
    const bool lite = raw.lite != nullptr;
    if (qEnvironmentVariableIsSet("BENCH_CUSTSEARCH_EXPLAIN")) return explain(cn, list);
    std::printf("\n%s: %d customers, %d values of each criterion, %d rounds; slowest search (count + first %d rows)\n",
                engine, int(list.size()), kValues, rounds, kFirstRows);
    std::printf("  %-30s %13s %9s %9s %9s %9s %6s %6s\n", "criterion", "matches", "ms", "cpu ms", "raw ms", "raw cpu",
                "ratio", "cpu");
    // Criteria whose name starts with one of these, separated by '|'.
    const QStringList only = qEnvironmentVariable("BENCH_CUSTSEARCH_ONLY").split(u'|', Qt::SkipEmptyParts);
    for (const Criterion& k : criteria()) {
        const QString name = QString::fromUtf8(k.name);
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString& o) { return name.startsWith(o); }))
            continue;
        QRandomGenerator r(7);
        QList<const Customer*> values;
        while (values.size() < kValues) {
            const Customer& c = list[r.bounded(list.size())];
            if (c.dataFlg != 2 && k.eligible(c)) values << &c;
        }
        Figure f;
        for (int round = 0; round < rounds; ++round) {
            for (const Customer* c : values) {
                Outcome o;
                const double cpu0 = cpuMs(raw.layerPid);
                f.slowest = std::max(f.slowest, timed([&] { o = layerSearch(cn, k, *c); }));
                f.cpuSlowest = std::max(f.cpuSlowest, cpuMs(raw.layerPid) - cpu0);
                f.minCount = f.minCount < 0 ? o.count : std::min(f.minCount, o.count);
                f.maxCount = std::max(f.maxCount, o.count);
                if (k.rawValue) {
                    const QString v = k.rawValue(*c);
                    const QString where = lite ? k.rawSqlite : k.rawPg;
                    // The live customers meeting the condition, as the list
                    // shows them: a joined table's matching rows, one per
                    // customer and goods name where the list groups them.
                    QString from = QStringLiteral("CBASE%1").arg(lite ? QStringLiteral(" NOT INDEXED") : QString());
                    if (!k.rawTable.isEmpty())
                        from = QStringLiteral("%1 JOIN CBASE ON CBASE.CUBS_UNIQUE_KEY = %1.%2").arg(k.rawTable, k.rawKey);
                    const QString matches = QStringLiteral(" FROM %1 WHERE CBASE.CUBS_DATA_FLG <> 2 AND %2").arg(from, where);
                    // Binary comparison of the names on SQLite: the raw
                    // connection knows no shop collation.
                    const QString grouped = !k.rawGrouped ? QString()
                                            : lite        ? QStringLiteral(" GROUP BY CBASE.CUBS_UNIQUE_KEY, CSALE_GOODS_NM COLLATE BINARY")
                                                          : QStringLiteral(" GROUP BY CBASE.CUBS_UNIQUE_KEY, CSALE_GOODS_NM");
                    const QString sql = k.rawGrouped ? QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + matches + grouped + QStringLiteral(") AS T")
                                                     : QStringLiteral("SELECT COUNT(*)") + matches;
                    // The raw first page as the list takes it: the keys in
                    // the list's order, the whole list or its first rows.
                    // A scan of the table (SQLite would otherwise walk an
                    // unrelated index and read each row at random).
                    QString page = QStringLiteral("SELECT CBASE.CUBS_UNIQUE_KEY") + matches + grouped;
                    // Binary order on SQLite: the raw connection knows no shop collation.
                    page += lite ? QStringLiteral(" ORDER BY CBASE.CUBS_STORE_NO COLLATE BINARY, CBASE.CUBS_KANA_MEI COLLATE BINARY, "
                                                  "CBASE.CUBS_UNIQUE_KEY")
                                 : QStringLiteral(" ORDER BY CBASE.CUBS_STORE_NO, CBASE.CUBS_KANA_MEI, CBASE.CUBS_UNIQUE_KEY");
                    if (!HitListLib::FirstPage(QStringLiteral("SELECT x"), o.count, kFirstRows).isEmpty())
                        page += QStringLiteral(" LIMIT %1").arg(kFirstRows);
                    const qint64 rawPid = raw.pg ? PQbackendPID(raw.pg) : 0;
                    const double rawCpu0 = cpuMs(rawPid);
                    long n = 0;
                    f.rawSlowest = std::max(f.rawSlowest, timed([&] {
                        n = raw.count(sql, v, k.rawWhole);
                        if (n > 0 && o.count > 0 && o.count < kLimit) raw.rows(page, v, k.rawWhole);
                    }));
                    if (n != o.count) f.rawDiffers = true;
                    f.rawCpuSlowest = std::max(f.rawCpuSlowest, cpuMs(rawPid) - rawCpu0);
                }
            }
        }
        const QString matches = f.minCount == f.maxCount ? QString::number(f.maxCount)
                                                          : QStringLiteral("%1-%2").arg(f.minCount).arg(f.maxCount);
        const QString cpu = QString::number(f.cpuSlowest, 'f', 1);
        if (k.rawValue)
            std::printf("  %-30s %13s %9.1f %9s %9.1f %9.1f %6.2f %6.2f%s\n", k.name, qPrintable(matches), f.slowest,
                        qPrintable(cpu), f.rawSlowest, f.rawCpuSlowest, f.slowest / f.rawSlowest,
                        f.cpuSlowest / std::max(f.rawCpuSlowest, 0.001), f.rawDiffers ? "  (raw count differs)" : "");
        else
            std::printf("  %-30s %13s %9.1f %9s\n", k.name, qPrintable(matches), f.slowest, qPrintable(cpu));
        std::fflush(stdout);
    }
}

// The generated customers in the database, loaded unless they are there.
void prepare(Ado::Connection& cn, const QList<Customer>& list, const char* engine)
{
    ShopSchema::Report rep;
    const double upgrade = timed([&] { rep = ShopSchema::Upgrade(cn); });
    long have = -1;
    if (rep.tablesCreated.isEmpty()) have = long(cn.Query(QStringLiteral("SELECT COUNT(*) FROM CBASE")).Fields(0).Value().toLongLong());
    std::printf("%s: schema upgrade %.1f s (version %d to %d)\n", engine, upgrade / 1000, rep.versionBefore, rep.versionAfter);
    if (have != list.size()) {
        const double t = timed([&] { load(cn, list); });
        std::printf("%s: %d customers loaded in %.1f s\n", engine, int(list.size()), t / 1000);
    } else if (cn.engine() != Ado::Engine::PostgreSQL) {
        return;
    }
    // The tables as a shop's database holds them some time after such a
    // load: PostgreSQL's autovacuum has marked the pages all-visible (else a
    // count read from an index alone visits each row's page) and analysed
    // them; SQLite's connections have taken the planner's figures when they
    // closed, and the load's pages have been written back from the log
    // into the file. A vacuum that runs beside the server's own analysis of
    // the loaded tables cannot mark the pages whose rows that analysis may
    // still see, so PostgreSQL's tables are vacuumed until every page is
    // marked (checked on every run, as a run may follow such a vacuum).
    const double settled = timed([&] {
        if (cn.engine() == Ado::Engine::PostgreSQL) {
            const QString unmarked = QStringLiteral(
                "SELECT COALESCE(SUM(relpages - relallvisible), 0) FROM pg_class "
                "WHERE relname IN ('cbase', 'csale', 'chochobs', 'mstore') AND relkind = 'r'");
            // Until every page is marked, or a vacuum marked no more than
            // the one before it (a page whose rows the server's own
            // analysis holds may stay unmarked for a long while).
            long before = -1;
            for (int pass = 0; pass < 20; ++pass) {
                if (pass > 0 || have != list.size())
                    cn.ExecuteNative(QStringLiteral("VACUUM ANALYZE cbase, csale, chochobs, mstore"));
                const long left = long(cn.Query(unmarked).Fields(0).Value().toLongLong());
                if (left == 0 || (pass > 1 && left == before))
                    break;
                before = left;
                std::printf("%s: %ld pages not yet marked all-visible\n", engine, left);
                QThread::msleep(500);
            }
        } else {
            cn.ExecuteNative(QStringLiteral("PRAGMA analysis_limit = 1000"));
            cn.ExecuteNative(QStringLiteral("ANALYZE"));
            cn.ExecuteNative(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
    });
    std::printf("%s: tables analysed (PostgreSQL: vacuumed) in %.1f s\n", engine, settled / 1000);
}

} // namespace

int main(int argc, char** argv)
{
    // The searches run with the programs' own session settings: none given
    // to the server from the environment (PGOPTIONS would change the
    // plans, a parallel scan's workers among them).
    qunsetenv("PGOPTIONS");
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 3;
    const QList<Customer> list = customers(rows);

    QString file = qEnvironmentVariable("BENCH_CUSTSEARCH_DB");
    if (file.isEmpty()) file = QStringLiteral("bench-custsearch-%1.db").arg(rows);
    file = QFileInfo(file).absoluteFilePath();
    if (!qEnvironmentVariableIsSet("BENCH_CUSTSEARCH_PG_ONLY")) {
        Ado::Connection cn;
        cn.CommandTimeout = 0;
        cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file);
        prepare(cn, list, "SQLite");
        RawScan raw;
        sqlite3_open_v2(file.toUtf8().constData(), &raw.lite, SQLITE_OPEN_READONLY, nullptr);
        run("SQLite", cn, raw, list, rounds);
        sqlite3_close(raw.lite);
    }
    const QString pg = qEnvironmentVariable("SHOP_TEST_PG");
    if (!pg.isEmpty()) {
        Ado::Connection cn;
        cn.CommandTimeout = 0;
        cn.Open(QStringLiteral("Provider=PostgreSQL;") + pg);
        prepare(cn, list, "PostgreSQL");
        RawScan raw;
        raw.layerPid = cn.Query(QStringLiteral("SELECT pg_backend_pid()")).Fields(0).Value().toLongLong();
        raw.pg = PQconnectdb(pg.toUtf8().constData());
        // The planner's figures of the tables as the server keeps them
        // after a load (its own analysis would follow in time).
        PQclear(PQexec(raw.pg, "ANALYZE"));
        run("PostgreSQL", cn, raw, list, rounds);
        PQfinish(raw.pg);
    }
    return 0;
}
