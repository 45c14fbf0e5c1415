// The roster's four everyday searches over a register of generated
// customers on SQLite: a kana-name prefix, the phone key, the customer
// number and the birth date. Each search is what the matching list runs:
// its count statement, then its list statement in the list's order, of
// which the first 20 rows are read. The layer runs the list's own
// statements on a shop database (the schema's indexes, the shop collation);
// the raw side runs the same searches, written for SQLite, on a plain table
// with the same rows and the same indexes, compared binary, with bound
// values and prepared statements.
//
//   bench_custsearch [rows]      (default 1000000)

#include "HitListH1.h"
#include "ShopSchema.h"

#include "Ado.h"
#include "SqlValue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Sql = Ado::Sql;

namespace {

constexpr int kSearches = 50;   // of each kind
constexpr int kBatch = 500;
constexpr int kFirstRows = 20;

const char16_t* const kHalf[] = {u"ｱ", u"ｲ", u"ｳ", u"ｶ", u"ｷ", u"ｸ", u"ｻ", u"ｼ", u"ｽ", u"ﾀ",
                                 u"ﾁ", u"ﾅ", u"ﾆ", u"ﾊ", u"ﾋ", u"ﾏ", u"ﾐ", u"ﾔ", u"ﾗ", u"ﾘ",
                                 u"ﾜ", u"ｺ", u"ｿ", u"ﾄ", u"ﾉ", u"ﾎ", u"ﾓ", u"ﾖ", u"ﾛ", u"ｹ"};
constexpr int kSyllables = int(std::size(kHalf));

struct Customer {
    qint64 key;
    QString store, kana, telkey, custNo;
    QDate birth;
    int sex;
};

QString syllable(QRandomGenerator& r) { return QString::fromUtf16(kHalf[r.bounded(kSyllables)]); }

QList<Customer> customers(int rows)
{
    QRandomGenerator r(11);
    QList<Customer> out;
    out.reserve(rows);
    const QDate first(1930, 1, 1);
    for (int k = 1; k <= rows; ++k) {
        QString kana;
        for (int i = 0, n = 2 + int(r.bounded(3)); i < n; ++i) kana += syllable(r);
        kana += u' ';
        for (int i = 0, n = 2 + int(r.bounded(3)); i < n; ++i) kana += syllable(r);
        out.append({k, QStringLiteral("%1").arg(1 + r.bounded(10), 3, 10, QLatin1Char('0')), kana,
                    QStringLiteral("%1").arg(r.bounded(10000), 4, 10, QLatin1Char('0')),
                    QStringLiteral("%1").arg(k, 12, 10, QLatin1Char('0')), first.addDays(r.bounded(29000)),
                    1 + int(r.bounded(2))});
    }
    return out;
}

QStringList inserts(const QList<Customer>& list)
{
    QStringList out;
    for (int from = 0; from < list.size(); from += kBatch) {
        QStringList rows;
        for (int k = from; k < std::min<int>(from + kBatch, list.size()); ++k) {
            const Customer& c = list[k];
            rows << QStringLiteral("(%1,%2,%3,%4,%5,%6,%7,%8,%9,0)")
                        .arg(Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.custNo), Sql::Text(c.kana),
                             Sql::Text(c.kana), Sql::Text(c.telkey), Sql::Date(c.birth),
                             Sql::Integer(c.birth.month() * 100 + c.birth.day()))
                        .arg(c.sex);
        }
        out << QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, "
                              "CUBS_CUSTOM_MEI, CUBS_TELKEY, CUBS_BIRTH_DT, CUBS_BIRTH_MD, CUBS_SEX, CUBS_DATA_FLG) VALUES ")
                + rows.join(u',');
    }
    return out;
}

enum Kind { KanaPrefix, PhoneKey, CustomerNo, Birthday };
const char* const kKindNames[] = {"kana prefix", "phone key", "customer no", "birthday"};

struct Search {
    Kind kind;
    QString value;
};

QList<Search> searches(const QList<Customer>& list)
{
    QRandomGenerator r(7);
    QList<Search> out;
    for (int i = 0; i < kSearches; ++i) {
        const Customer& c = list[r.bounded(list.size())];
        out << Search{KanaPrefix, c.kana.left(2)} << Search{PhoneKey, c.telkey} << Search{CustomerNo, c.custNo}
            << Search{Birthday, c.birth.toString(QStringLiteral("yyyy/MM/dd"))};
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

// ---------------------------------------------------------------- layer

long layerSearch(Ado::Connection& cn, const Search& s, long& listed)
{
    HitListLib::SearchState st;
    st.AreaKind = 1;
    st.Tenpo = st.OwnStoreCd = QStringLiteral("001");
    st.StoreNameMode = QStringLiteral("0");
    st.Telselect = QStringLiteral("1");
    switch (s.kind) {
    case KanaPrefix: st.KanaMei = s.value; break;
    case PhoneKey: st.TelKey = s.value; break;
    case CustomerNo: st.CstmNo = s.value; break;
    case Birthday: st.BirthDT = s.value; break;
    }
    const HitListLib::Statements sql = HitListLib::SearchStatements(st, QString());
    const long n = long(cn.Query(sql.count).Fields(0).Value().toLongLong());
    Ado::Recordset rs = cn.Query(HitListLib::Ordered(sql.list));
    for (int i = 0; i < kFirstRows && !rs.Eof(); ++i, rs.MoveNext()) {
        rs.Fields(QStringLiteral("KANA_MEI")).Value();
        ++listed;
    }
    return n;
}

// ------------------------------------------------------------------ raw

void exec(sqlite3* db, const QByteArray& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err);
        std::exit(1);
    }
}

struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt* count[4] = {};
    sqlite3_stmt* list[4] = {};
};

const char* const kRawWhere[] = {
    "CUBS_KANA_MEI >= ?1 AND CUBS_KANA_MEI < ?2",
    "CUBS_TELKEY = ?1",
    "CUBS_CUSTOMER_NO = ?1",
    "CUBS_BIRTH_DT = ?1",
};

void prepare(Raw& raw)
{
    for (int k = 0; k < 4; ++k) {
        const QByteArray where = QByteArray(" WHERE CUBS_DATA_FLG <> 2 AND ") + kRawWhere[k];
        const QByteArray count = "SELECT COUNT(*) FROM CBASE LEFT JOIN MSTORE ON CUBS_STORE_NO = STORE_CD" + where;
        const QByteArray list = "SELECT CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_INQ_NO, CUBS_CUSTOMER_NO, CUBS_CUSTOM_MEI, "
                                "CUBS_SEX, CUBS_BIRTH_DT, CUBS_HOME_TEL, STORE_NM, CUBS_KANA_MEI, CUBS_KARUTE_NO "
                                "FROM CBASE LEFT JOIN MSTORE ON CUBS_STORE_NO = STORE_CD"
            + where + " ORDER BY CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY";
        sqlite3_prepare_v2(raw.db, count.constData(), -1, &raw.count[k], nullptr);
        sqlite3_prepare_v2(raw.db, list.constData(), -1, &raw.list[k], nullptr);
    }
}

void bind(sqlite3_stmt* st, const Search& s)
{
    sqlite3_reset(st);
    const QByteArray v = s.value.toUtf8();
    sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    if (s.kind == KanaPrefix) {
        const QByteArray hi = (s.value + QString::fromUcs4(U"\U0010FFFF", 1)).toUtf8();
        sqlite3_bind_text(st, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
    }
}

long rawSearch(Raw& raw, const Search& s, long& listed)
{
    sqlite3_stmt* c = raw.count[s.kind];
    bind(c, s);
    sqlite3_step(c);
    const long n = long(sqlite3_column_int64(c, 0));
    sqlite3_stmt* l = raw.list[s.kind];
    bind(l, s);
    for (int i = 0; i < kFirstRows && sqlite3_step(l) == SQLITE_ROW; ++i) {
        sqlite3_column_text(l, 9);
        ++listed;
    }
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QList<Customer> list = customers(rows);
    const QStringList texts = inserts(list);
    const QList<Search> all = searches(list);

    Ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + dir.path() + QStringLiteral("/layer.db"));
    ShopSchema::Create(cn);
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('001','新宿本店')"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('002','吉祥寺店')"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('003','横浜駅前店')"));
    const double loadLayer = timed([&] {
        cn.BeginTrans();
        for (const QString& s : texts) cn.Execute(s);
        cn.CommitTrans();
    });

    Raw raw;
    sqlite3_open((dir.path() + QStringLiteral("/raw.db")).toUtf8().constData(), &raw.db);
    exec(raw.db, "PRAGMA journal_mode=WAL");
    exec(raw.db, "CREATE TABLE MSTORE (STORE_CD TEXT PRIMARY KEY, STORE_NM TEXT)");
    exec(raw.db, "CREATE TABLE CBASE (CUBS_STORE_NO TEXT NOT NULL, CUBS_UNIQUE_KEY INTEGER PRIMARY KEY, "
                 "CUBS_CUSTOMER_NO TEXT, CUBS_KANA_MEI TEXT, CUBS_CUSTOM_MEI TEXT, CUBS_TELKEY TEXT, CUBS_BIRTH_DT TEXT, "
                 "CUBS_BIRTH_MD INTEGER, CUBS_SEX INTEGER, CUBS_DATA_FLG INTEGER, CUBS_INQ_NO TEXT, CUBS_HOME_TEL TEXT, "
                 "CUBS_KARUTE_NO TEXT)");
    for (const char* ix : {"CREATE INDEX IX_KANA ON CBASE (CUBS_KANA_MEI)", "CREATE INDEX IX_TEL ON CBASE (CUBS_TELKEY)",
                           "CREATE INDEX IX_NO ON CBASE (CUBS_CUSTOMER_NO)", "CREATE INDEX IX_BD ON CBASE (CUBS_BIRTH_DT)"})
        exec(raw.db, ix);
    exec(raw.db, "INSERT INTO MSTORE VALUES ('001','新宿本店'),('002','吉祥寺店'),('003','横浜駅前店')");
    const double loadRaw = timed([&] {
        exec(raw.db, "BEGIN");
        for (const QString& s : texts) {
            // Dates as the raw table keeps them: ISO text.
            QString t = s;
            t.replace(QRegularExpression(QStringLiteral("'(\\d{4})/(\\d\\d)/(\\d\\d)'")), QStringLiteral("'\\1-\\2-\\3 00:00:00'"));
            exec(raw.db, t.toUtf8());
        }
        exec(raw.db, "COMMIT");
        exec(raw.db, "ANALYZE");
    });
    prepare(raw);
    std::printf("SQLite  customers=%d  load: layer %.1f s, raw %.1f s  (%d searches of each kind, count + first %d rows)\n",
                rows, loadLayer / 1000, loadRaw / 1000, kSearches, kFirstRows);

    for (int k = 0; k < 4; ++k) {
        QList<Search> mine;
        for (const Search& s : all)
            if (s.kind == k) {
                Search r = s;
                if (k == Birthday) r.value = QDate::fromString(s.value, QStringLiteral("yyyy/MM/dd")).toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
                mine << r;
            }
        double bestLayer = 1e300, bestRaw = 1e300, worstLayer = 0;
        long layerHits = 0, rawHits = 0, layerRows = 0, rawRows = 0;
        for (int round = 0; round < 3; ++round) {
            layerHits = rawHits = layerRows = rawRows = 0;
            double worst = 0;
            bestLayer = std::min(bestLayer, timed([&] {
                for (const Search& s : all)
                    if (s.kind == k) worst = std::max(worst, timed([&] { layerHits += layerSearch(cn, s, layerRows); }));
            }));
            worstLayer = round == 0 ? worst : std::min(worstLayer, worst);
            bestRaw = std::min(bestRaw, timed([&] {
                for (const Search& s : mine) rawHits += rawSearch(raw, s, rawRows);
            }));
        }
        std::printf("  %-12s per search: layer %.3f ms (slowest %.3f ms)  raw %.3f ms  (%.1f times raw; matches layer %ld, "
                    "raw %ld; rows read %ld / %ld)\n",
                    kKindNames[k], bestLayer / kSearches, worstLayer, bestRaw / kSearches, bestLayer / bestRaw, layerHits,
                    rawHits, layerRows, rawRows);
        std::fflush(stdout);
    }
    sqlite3_close(raw.db);
    return 0;
}
