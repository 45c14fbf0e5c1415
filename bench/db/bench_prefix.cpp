// A kana prefix search (LIKE 'prefix%') on an indexed name column through the
// layer, against the raw engine's best prefix search: a prepared range
// query on a plainly indexed column with bound bounds. The layer keeps the
// shop collation (the half-width prefix finds the full-width names); the
// raw side compares binary. A third figure is the same search on an
// expression of the column, which no index serves: a scan of the table.
//
//   bench_prefix [rows]      SQLite always; PostgreSQL when SHOP_TEST_PG is set

#include "Ado.h"
#include "SqlValue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Ado;

namespace {

// The timed totals are divided by this count in report, and the random prefixes come from a fixed
// seed, so changing it changes both the work done and the set of prefixes searched.
constexpr int kSearches = 100;
constexpr int kScans = 5;     // searches without an index: each reads the whole table
constexpr int kBatch = 500;   // rows per insert statement

// Full-width syllables of the names and the half-width spelling of each.
const char16_t* const kFull[] = {u"ア", u"イ", u"ウ", u"カ", u"キ", u"ク", u"サ", u"シ", u"ス", u"タ",
                                 u"チ", u"ナ", u"ニ", u"ハ", u"ヒ", u"マ", u"ミ", u"ヤ", u"ラ", u"リ",
                                 u"ワ", u"コ", u"ソ", u"ト", u"ノ", u"ホ", u"モ", u"ヨ", u"ロ", u"ケ"};
// Must keep the order and length of kFull: one index drawn below kSyllables, which is taken from
// kFull alone, picks the same syllable from both arrays.
const char16_t* const kHalf[] = {u"ｱ", u"ｲ", u"ｳ", u"ｶ", u"ｷ", u"ｸ", u"ｻ", u"ｼ", u"ｽ", u"ﾀ",
                                 u"ﾁ", u"ﾅ", u"ﾆ", u"ﾊ", u"ﾋ", u"ﾏ", u"ﾐ", u"ﾔ", u"ﾗ", u"ﾘ",
                                 u"ﾜ", u"ｺ", u"ｿ", u"ﾄ", u"ﾉ", u"ﾎ", u"ﾓ", u"ﾖ", u"ﾛ", u"ｹ"};
constexpr int kSyllables = int(std::size(kFull));

// Family and given part each get 2 to 4 syllables, because bounded(3) yields 0 to 2. With the
// space a name is 5 to 9 characters, well inside varchar(40). The family part never has fewer than
// two syllables, so a two-syllable prefix never reaches the space.
QString name(QRandomGenerator& rng)
{
    QString s;
    const int family = 2 + int(rng.bounded(3)), given = 2 + int(rng.bounded(3));
    for (int i = 0; i < family; ++i) s += QString::fromUtf16(kFull[rng.bounded(kSyllables)]);
    s += u' ';
    for (int i = 0; i < given; ++i) s += QString::fromUtf16(kFull[rng.bounded(kSyllables)]);
    return s;
}

struct Search {
    QString full, half;   // the same two-syllable prefix in both widths
};

// The fixed seed gives both engines, raw and layer, the same prefixes in the same order. A prefix
// may occur twice. With 30 syllables there are 900 possible prefixes, so 200000 rows give about
// 222 expected hits per search.
QList<Search> searches()
{
    QRandomGenerator rng(7);
    QList<Search> out;
    for (int i = 0; i < kSearches; ++i) {
        const int a = int(rng.bounded(kSyllables)), b = int(rng.bounded(kSyllables));
        out.append({QString::fromUtf16(kFull[a]) + QString::fromUtf16(kFull[b]),
                    QString::fromUtf16(kHalf[a]) + QString::fromUtf16(kHalf[b])});
    }
    return out;
}

QStringList names(int rows)
{
    QRandomGenerator rng(11);
    QStringList out;
    out.reserve(rows);
    for (int k = 0; k < rows; ++k) out.append(name(rng));
    return out;
}

// K runs from 1 in list order, so the raw and the layer table hold identical rows. The last
// statement takes what is left: 1200 names give batches of 500, 500 and 200. An empty list gives
// no statement at all.
QStringList insertTexts(const QString& table, const QStringList& kana)
{
    QStringList out;
    for (int from = 0; from < kana.size(); from += kBatch) {
        QStringList rows;
        for (int k = from; k < std::min<int>(from + kBatch, kana.size()); ++k)
            rows.append(QStringLiteral("(%1, %2)").arg(Sql::Integer(k + 1), Sql::Text(kana[k])));
        out.append(QStringLiteral("INSERT INTO %1 (K, KANA) VALUES %2").arg(table, rows.join(QLatin1String(", "))));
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

// Exclusive upper bound of the range that stands in for LIKE 'prefix%'. U+10FFFF is the highest
// code point and sorts last in UTF-8 byte order, so every generated name starting with the prefix
// falls below it. This holds only where the column compares by bytes.
QString above(const QString& prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF", 1); }

// Reads both columns of each row, as the raw loops do, so that the two sides are timed over the
// same work.
long layerSearch(Connection& cn, const QString& sql)
{
    long rows = 0;
    for (Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        rs.Fields(0).Value();
        rs.Fields(1).Value();
        ++rows;
    }
    return rows;
}

// Times are milliseconds for a whole list of searches, not for one. The huge start values let the
// first round win the std::min; the row counts belong to a single round, not to the sum of rounds.
struct Figures {
    double raw = 1e300, layer = 1e300, scan = 1e300;
    long rawRows = 0, layerRows = 0, scanRows = 0;
};

void report(const char* engine, int rows, const Figures& f)
{
    // The ratio needs no division by kSearches, as both totals cover the same searches: raw 20 ms
    // and layer 50 ms print as 0.200, 0.500 and 2.50 times. The hit counts stand beside them so
    // that a difference in what was matched shows up.
    std::printf("%-10s prefix  rows=%-7d per search: raw %.3f ms  layer %.3f ms  (%.2f times raw; %ld hits in %d searches, "
                "raw %ld)  layer on an expression, no index: %.1f ms (%ld hits in %d)\n",
                engine, rows, f.raw / kSearches, f.layer / kSearches, f.layer / f.raw, f.layerRows, kSearches, f.rawRows,
                f.scan / kScans, f.scanRows, kScans);
    std::fflush(stdout);
}

// Layer figures: the search as the screens write it, and the same on
// LTRIM(KANA), which no index serves.
void layerFigures(Connection& cn, const QList<Search>& list, Figures& f)
{
    // The best of three rounds is kept, which damps cold caches and other load on the machine.
    // Building the SQL text lies inside the timed body and counts towards the layer.
    for (int round = 0; round < 3; ++round) {
        long hits = 0;
        f.layer = std::min(f.layer, timed([&] {
            for (const Search& s : list)
                hits += layerSearch(cn, QStringLiteral("SELECT K, KANA FROM CPREFIX WHERE KANA LIKE %1").arg(Sql::Text(s.half + u'%')));
        }));
        f.layerRows = hits;
    }
    long hits = 0;
    // Timed once and over the first kScans prefixes only, since each search reads the whole table.
    // No generated name starts with a space, so LTRIM changes no value and merely takes the index
    // out of play.
    f.scan = timed([&] {
        for (const Search& s : list.mid(0, kScans))
            hits += layerSearch(cn, QStringLiteral("SELECT K, KANA FROM CPREFIX WHERE LTRIM(KANA) LIKE %1").arg(Sql::Text(s.half + u'%')));
    });
    f.scanRows = hits;
}

// Expects a database without a CPREFIX table; layerFigures queries it by that name. One
// transaction spans all batches, so the load is committed once.
void layerTable(Connection& cn, const QStringList& kana)
{
    cn.Execute(QStringLiteral("CREATE TABLE CPREFIX (K int NOT NULL PRIMARY KEY, KANA varchar(40))"));
    cn.Execute(QStringLiteral("CREATE INDEX IX_CPREFIX_KANA ON CPREFIX (KANA)"));
    cn.BeginTrans();
    for (const QString& s : insertTexts(QStringLiteral("CPREFIX"), kana)) cn.Execute(s);
    cn.CommitTrans();
}

// ------------------------------------------------------------------ SQLite

void sqliteExec(sqlite3* db, const QByteArray& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err);
        sqlite3_free(err);
        std::exit(1);
    }
}

void benchSqlite(const QString& folder, int rows)
{
    const QStringList kana = names(rows);
    const QList<Search> list = searches();
    Figures f;

    sqlite3* db = nullptr;
    // Raw and layer use separate files in the same folder, so both tables can be called CPREFIX.
    sqlite3_open((folder + QStringLiteral("/raw.db")).toUtf8().constData(), &db);
    sqliteExec(db, "PRAGMA journal_mode=WAL");
    sqliteExec(db, "PRAGMA synchronous=FULL");
    sqliteExec(db, "CREATE TABLE CPREFIX (K INTEGER PRIMARY KEY, KANA TEXT)");
    sqliteExec(db, "CREATE INDEX IX_CPREFIX_KANA ON CPREFIX (KANA)");
    sqliteExec(db, "BEGIN");
    for (const QString& s : insertTexts(QStringLiteral("CPREFIX"), kana)) sqliteExec(db, s.toUtf8());
    sqliteExec(db, "COMMIT");
    for (int round = 0; round < 3; ++round) {
        long hits = 0;
        f.raw = std::min(f.raw, timed([&] {
            for (const Search& s : list) {
                sqlite3_stmt* stmt = nullptr;
                // The index delivers rows in KANA order, so ORDER BY K adds a sort to each search.
                const char* sql = "SELECT K, KANA FROM CPREFIX WHERE KANA >= ?1 AND KANA < ?2 ORDER BY K";
                // Prepared and finalized per search, inside the timing; the PostgreSQL side
                // prepares once, outside it.
                sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
                const QByteArray lo = s.full.toUtf8(), hi = above(s.full).toUtf8();
                sqlite3_bind_text(stmt, 1, lo.constData(), int(lo.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 2, hi.constData(), int(hi.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    sqlite3_column_int64(stmt, 0);
                    sqlite3_column_text(stmt, 1);
                    ++hits;
                }
                // Every statement has to be finalized before sqlite3_close, which refuses to close
                // a connection with open statements.
                sqlite3_finalize(stmt);
            }
        }));
        f.rawRows = hits;
    }
    sqlite3_close(db);

    Connection cn;
    cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + folder + QStringLiteral("/layer.db"));
    layerTable(cn, kana);
    layerFigures(cn, list, f);
    report("SQLite", rows, f);
}

// -------------------------------------------------------------- PostgreSQL

void pgExec(PGconn* c, const QByteArray& sql)
{
    PGresult* r = PQexec(c, sql.constData());
    const auto st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQresultErrorMessage(r));
        std::exit(1);
    }
    PQclear(r);
}

void benchPostgres(const QByteArray& admin, int rows)
{
    // A random suffix from 0 to 999999 keeps runs on the same server apart; if the name is taken,
    // CREATE DATABASE fails and pgExec ends the program.
    const QByteArray dbName = "shop_bench_" + QByteArray::number(QRandomGenerator::global()->generate() % 1000000);
    PGconn* adminConn = PQconnectdb(admin.constData());
    if (PQstatus(adminConn) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(adminConn));
        return;
    }
    pgExec(adminConn, "CREATE DATABASE " + dbName);
    // Appending a keyword this way requires SHOP_TEST_PG to be in the keyword=value form.
    const QByteArray conninfo = admin + " dbname=" + dbName;
    const QStringList kana = names(rows);
    const QList<Search> list = searches();
    Figures f;

    PGconn* c = PQconnectdb(conninfo.constData());
    // COLLATE "C" gives the byte order that the bound from above relies on, and lets the plain
    // index serve the range. The table has its own name because the layer's CPREFIX goes into the
    // same database.
    pgExec(c, "CREATE TABLE CPREFIX_RAW (K integer PRIMARY KEY, KANA varchar(40) COLLATE \"C\")");
    pgExec(c, "CREATE INDEX IX_CPREFIX_RAW ON CPREFIX_RAW (KANA)");
    for (const QString& s : insertTexts(QStringLiteral("CPREFIX_RAW"), kana)) pgExec(c, s.toUtf8());
    // Gives the planner statistics on the freshly loaded rows before anything is timed.
    pgExec(c, "ANALYZE CPREFIX_RAW");
    // The prepared statement belongs to connection c, so the searches must run on c too. The null
    // type list leaves the parameter types to the server.
    PGresult* prep = PQprepare(c, "search", "SELECT K, KANA FROM CPREFIX_RAW WHERE KANA >= $1 AND KANA < $2 ORDER BY K", 2, nullptr);
    PQclear(prep);
    for (int round = 0; round < 3; ++round) {
        long hits = 0;
        f.raw = std::min(f.raw, timed([&] {
            for (const Search& s : list) {
                const QByteArray lo = s.full.toUtf8(), hi = above(s.full).toUtf8();
                // Holds only pointers, so lo and hi must live until PQexecPrepared returns.
                // Without lengths and formats the values are passed as null-terminated text.
                const char* values[] = {lo.constData(), hi.constData()};
                PGresult* r = PQexecPrepared(c, "search", 2, values, nullptr, nullptr, 0);
                for (int t = 0; t < PQntuples(r); ++t) {
                    PQgetvalue(r, t, 0);
                    PQgetvalue(r, t, 1);
                    ++hits;
                }
                PQclear(r);
            }
        }));
        f.rawRows = hits;
    }

    {
        // The inner block ends the life of cn before the database is dropped below.
        Connection cn;
        cn.Open(QStringLiteral("Provider=PostgreSQL;") + QString::fromUtf8(conninfo));
        layerTable(cn, kana);
        // Runs on the raw connection, which sees the table because layerTable has already
        // committed.
        pgExec(c, "ANALYZE CPREFIX");
        layerFigures(cn, list, f);
    }
    PQfinish(c);
    report("PostgreSQL", rows, f);
    // Sent through adminConn because a session cannot drop the database it is connected to. FORCE
    // ends sessions that are still attached, which would otherwise make the drop fail.
    pgExec(adminConn, "DROP DATABASE " + dbName + " WITH (FORCE)");
    PQfinish(adminConn);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi turns an argument that is not a number into 0, which leaves the tables empty.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200000;
    QTemporaryDir dir;
    try {
        benchSqlite(dir.path(), rows);
        const QByteArray pg = qgetenv("SHOP_TEST_PG");
        if (pg.isEmpty())
            std::puts("PostgreSQL skipped: SHOP_TEST_PG is not set");
        else
            benchPostgres(pg, rows);
    } catch (const Platform::ComError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
