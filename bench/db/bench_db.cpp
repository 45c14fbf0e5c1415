// The database layer's cost against the raw engine: single-row inserts and
// single-row reads by key of the customer base row (CBASE as the table
// catalogue defines it: 148 columns, mostly text), the same statement texts
// on both sides; and a forward-only read of many rows with the memory it
// takes.
//
//   bench_db [rows] [streamed rows]   SQLite always; PostgreSQL when SHOP_TEST_PG is set
//   BENCH_PLAIN_TRANSLATION=1       every new statement text translated in full (no cache by shape)
//   BENCH_DB_ENGINE=sqlite|postgresql  that engine alone
//
// The rows are shaped like real customers': each empty field is NULL and
// falls in other columns from row to row (a quarter to a third of the
// nullable columns of a row), texts mix full-width and half-width
// characters up to their column's length in Shift-JIS bytes, some with a
// quote, and the degree sums are sometimes negative. The statements are
// written through the layer's renderer, as the writers write them.
//
// Two raw sides: each text run as it is with the engine's C API, and one
// prepared statement run with the values bound by their types (what the
// layer aims at). A raw read takes each column in its own type (texts as
// QString, whole numbers, decimals as double, dates as QDateTime); the
// layer side runs the texts through Connection (translation, key order,
// canonical values) and reads every field's Value().
//
// The sides take turns in blocks of rows (inBlocks), and the layer's
// figure against the raw prepared side is the median of the ratios of
// blocks run side by side: a side measured in one stretch would take a
// change of the machine's load in that stretch as its own.

#include "Ado.h"
#include "TranslationCache.h"
#include "Dialect.h"
#include "ShopSchema.h"
#include "Sjis.h"
#include "SqlValue.h"
#include "TableCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <array>
#include <functional>

#include <QFile>

using namespace Ado;

namespace {

// The customer base row, as the catalogue declares it.
const QString kTable = QStringLiteral("CBASE");

enum class Type { Text, Whole, Decimal, Date };

struct Col {
    QString name;
    Type type = Type::Text;
    int length = 0;      // text: Shift-JIS bytes
    int precision = 0;   // decimal
    int scale = 0;
    bool notNull = false;
    bool key = false;
};

const QList<Col>& columns()
{
    static const QList<Col> cols = [] {
        QList<Col> out;
        for (const ShopSchema::Column& c : ShopSchema::Table(kTable).columns) {
            Col col;
            col.name = c.name;
            col.notNull = c.notNull;
            col.key = c.key;
            col.length = c.length;
            col.precision = c.precision;
            col.scale = c.scale;
            if (c.type == QLatin1String("int") || c.type == QLatin1String("bigint") || c.type == QLatin1String("smallint"))
                col.type = Type::Whole;
            else if (c.type == QLatin1String("numeric") || c.type == QLatin1String("money"))
                col.type = Type::Decimal;
            else if (c.type == QLatin1String("datetime"))
                col.type = Type::Date;
            out.append(col);
        }
        return out;
    }();
    return cols;
}

QString keyColumn()
{
    for (const Col& c : columns())
        if (c.key)
            return c.name;
    return {};
}

// The statements that create the table: the catalogue's own.
QStringList createTable(const QString& name)
{
    QStringList out;
    for (QString sql : ShopSchema::FindTable(kTable)->statements) {
        sql.replace(kTable, name);   // the table, its key and its indexes
        out.append(sql);
    }
    return out;
}

// The layer's table created statement by statement, and the engine texts
// it sent for them (each translated as the layer translated it, with the
// table it creates known from the statements before).
QStringList createLayerTable(Ado::Connection& cn, const QString& name)
{
    QStringList texts;
    for (const QString& sql : createTable(name)) {
        texts.append(cn.Translate(sql));
        cn.Execute(sql);
    }
    return texts;
}

// Those engine texts for a raw side's table of the same shape: the
// collation keys of its indexes included, which a translation that does
// not know the table's columns would leave out.
QList<QByteArray> renamed(const QStringList& texts, const QString& from, const QString& to)
{
    QList<QByteArray> out;
    for (const QString& t : texts)
        out.append(QString(t).replace(from, to, Qt::CaseInsensitive).toUtf8());
    return out;
}

// One customer's values: its text as the renderer writes it, and what the
// raw prepared side binds (null: an empty QVariant).
struct Row {
    QStringList literals;
    QList<QVariant> values;
};

QString someText(QRandomGenerator& rng, int bytes)
{
    static const QString full = QStringLiteral("田中花子山本太郎東京都港区青山一丁目眼鏡度数乱視遠近両用やまだたろうスズキイチロウ");
    static const QString half = QStringLiteral("ﾀﾅｶﾊﾅｺｽｽﾞｷｲﾁﾛｳｱｵﾔﾏ");
    static const QString ascii = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789-");
    const int want = 1 + int(rng.bounded(std::max(1, std::min(bytes, 40))));
    QString out;
    const int style = int(rng.bounded(4));   // full-width, half-width, ASCII, mixed
    while (Common::LenB(out) < want) {
        const int pick = style == 3 ? int(rng.bounded(3)) : style;
        const QString& from = pick == 0 ? full : pick == 1 ? half : ascii;
        out += from.at(rng.bounded(from.size()));
        if (rng.bounded(50) == 0)
            out += u'\'';
    }
    return Common::LeftB(out, bytes);
}

Row makeRow(qint64 k)
{
    QRandomGenerator rng(quint32(k) * 2654435761u);
    Row r;
    for (const Col& c : columns()) {
        if (c.key) {
            r.literals.append(Sql::Integer(k));
            r.values.append(k);
            continue;
        }
        const bool null = !c.notNull && rng.bounded(100) < (c.type == Type::Text ? 35 : 25);
        if (null) {
            r.literals.append(QStringLiteral("NULL"));
            r.values.append(QVariant());
            continue;
        }
        switch (c.type) {
        case Type::Text: {
            const QString v = someText(rng, c.length > 0 ? c.length : 40);
            r.literals.append(Sql::Text(v));
            r.values.append(v);
            break;
        }
        case Type::Whole: {
            const qint64 v = rng.bounded(10);
            r.literals.append(Sql::Integer(v));
            r.values.append(v);
            break;
        }
        case Type::Decimal: {
            const int whole = std::min(6, std::max(1, c.precision - c.scale));
            qint64 cents = rng.bounded(qint64(std::pow(10, whole)));
            const bool degree = c.scale == 2 && rng.bounded(3) == 0;
            QString text = c.scale > 0 ? QString::number(double(cents) / 4.0, 'f', 2) : QString::number(cents);
            if (degree)
                text.prepend(u'-');
            r.literals.append(Sql::Number(text));
            r.values.append(text.toDouble());
            break;
        }
        case Type::Date: {
            const QDateTime v(QDate(1950, 1, 1).addDays(rng.bounded(27000)), QTime(10, 20, int(rng.bounded(60))));
            r.literals.append(Sql::Stamp(v));
            r.values.append(v);
            break;
        }
        }
    }
    return r;
}

QStringList insertTexts(const QString& table, const QList<Row>& rows)
{
    QStringList out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.append(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, r.literals.join(QLatin1String(", "))));
    return out;
}

QList<int> readKeys(int rows)
{
    QList<int> out;
    out.reserve(rows);
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < rows; ++i)
        out.append(1 + rng->bounded(rows));
    return out;
}

QString placeholders(bool pg)
{
    QStringList marks;
    for (int i = 1; i <= columns().size(); ++i)
        marks.append(pg ? QStringLiteral("$%1").arg(i) : QStringLiteral("?"));
    return marks.join(QLatin1String(", "));
}

QStringList readTexts(const QString& table, const QList<int>& keys)
{
    QStringList out;
    out.reserve(keys.size());
    for (int k : keys)
        out.append(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, keyColumn()).arg(k));
    return out;
}

// A date and time as the engines give it ("yyyy-mm-dd hh:mm:ss"), read as
// a hand-written program reads it.
QDateTime parseStamp(const char* p, int n)
{
    auto num = [p](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (p[at + i] - '0');
        return v;
    };
    if (n < 19)
        return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(0, 0));
    return QDateTime(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
}

// One value as its column's type; returns something to keep the work.
long typedValue(Type type, const char* p, int n)
{
    switch (type) {
    case Type::Text:
        return QString::fromUtf8(p, n).size();
    case Type::Whole:
        return long(std::strtoll(p, nullptr, 10));
    case Type::Decimal:
        return long(std::strtod(p, nullptr));
    case Type::Date:
        return parseStamp(p, n).isValid() ? 1 : 0;
    }
    return 0;
}

// The processor time of this thread over the last timed() body, in ms: on
// a shared machine the wall clock also counts the time other programs held
// the processor, and this does not (SQLite runs in this thread; the
// PostgreSQL server's time is not in it).
double g_lastCpuMs = 0;

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double timed(const std::function<void()>& body)
{
    const double cpu = threadCpuMs();
    QElapsedTimer t;
    t.start();
    body();
    const double wall = double(t.nsecsElapsed()) / 1e6;
    g_lastCpuMs = threadCpuMs() - cpu;
    return wall;
}

// The three sides of a measure (raw text, raw prepared, layer) run in
// turns over blocks of kBlock rows: each side's block follows the other
// sides' blocks of the same rows, so that a change of the machine's load
// weighs on all sides alike. A block's ratio compares the layer with the
// raw prepared side run right beside it; the figure is the median of those
// ratios over every block of every round.
constexpr int kBlock = 100;

// The server process serving each side (PostgreSQL), 0 for none: its
// processor time is read around each block from /proc/PID/schedstat.
std::array<qint64, 3> g_serverPid{};

double serverCpuMs(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return double(f.readAll().split(' ').value(0).toLongLong()) / 1e6;
}

struct Tally {
    std::array<QList<double>, 3> wall, cpu;   // per side: each block's time in ms
    std::array<double, 3> server{};           // per side: its server's processor time, all rounds
    std::array<double, 3> roundWall{}, roundCpu{};
    std::array<double, 3> bestWall{1e300, 1e300, 1e300};   // per side: its best round in sum
    QList<double> roundRatios;                              // per round in sum: layer / prepared
    int rounds = 0;

    void add(int side, double w, double c)
    {
        wall[side].append(w);
        cpu[side].append(c);
        roundWall[side] += w;
        roundCpu[side] += c;
    }
    void startRound() { roundWall = {}, roundCpu = {}; }
    void endRound()
    {
        for (int k = 0; k < 3; ++k)
            bestWall[k] = std::min(bestWall[k], roundWall[k]);
        roundRatios.append(roundWall[2] / roundWall[1]);
        ++rounds;
    }
    static double median(QList<double> v)
    {
        if (v.isEmpty())
            return 0;
        std::sort(v.begin(), v.end());
        const qsizetype m = v.size() / 2;
        return v.size() % 2 ? v.at(m) : (v.at(m - 1) + v.at(m)) / 2;
    }
    // The layer's block against the prepared block beside it, the median.
    double blockRatio(bool processor) const
    {
        const std::array<QList<double>, 3>& t = processor ? cpu : wall;
        QList<double> r;
        for (qsizetype b = 0; b < t[2].size() && b < t[1].size(); ++b)
            if (t[1].at(b) > 0)
                r.append(t[2].at(b) / t[1].at(b));
        return median(r);
    }
    // A round's processor time of a side, on average.
    double sideCpu(int side) const
    {
        double sum = 0;
        for (double v : cpu[side])
            sum += v;
        return rounds > 0 ? sum / rounds : 0;
    }
};

// The three sides of a measure (raw text, raw prepared, layer), each run
// over the rows [from, to).
using Sides = std::array<std::function<void(int, int)>, 3>;

// A side that does `row(i)` for each row i of [from, to).
template <class Row>
std::function<void(int, int)> eachRow(Row row)
{
    return [row](int from, int to) {
        for (int i = from; i < to; ++i)
            row(i);
    };
}

// One pass of the sides over the rows [0, rows) in blocks, the first side
// of each block turning from one end to the other from block to block and
// from pass to pass.
void inBlocks(int pass, int rows, const Sides& sides, Tally& tally)
{
    for (int from = 0, block = 0; from < rows; from += kBlock, ++block) {
        const int to = std::min(rows, from + kBlock);
        const bool forward = (pass + block) % 2 == 0;
        for (int k = 0; k < 3; ++k) {
            const int side = forward ? k : 2 - k;
            const double server = serverCpuMs(g_serverPid[side]);
            const double w = timed([&] { sides[side](from, to); });
            tally.server[side] += serverCpuMs(g_serverPid[side]) - server;
            tally.add(side, w, g_lastCpuMs);
        }
    }
}

// Statements the layer took from its translation cache during the last
// layer-side insert round, of how many.
qint64 g_insertHits = -1;

void report(const char* engine, const char* what, int rows, const Tally& t)
{
    std::printf("%-10s %-7s rows=%-6d columns=%d  raw text %9.1f ms  raw prepared %9.1f ms  layer %9.1f ms  "
                "(%5.1f us each)  layer/prepared %.2f\n",
                engine, what, rows, int(columns().size()), t.bestWall[0], t.bestWall[1], t.bestWall[2],
                t.bestWall[2] * 1000.0 / rows, t.blockRatio(false));
    const auto [lo, hi] = std::minmax_element(t.roundRatios.cbegin(), t.roundRatios.cend());
    std::printf("%-10s %-7s layer/prepared: median of %lld block pairs of %d rows %.2f; per round in sum %.2f to %.2f\n",
                engine, what, qlonglong(t.wall[2].size()), kBlock, t.blockRatio(false), *lo, *hi);
    if (qstrcmp(what, "insert") == 0)
        std::printf("%-10s %-7s statements from the translation cache in the last round: %lld of %d\n", engine, what,
                    g_insertHits, rows);
    std::fflush(stdout);
}

// A figure in KiB of the process's status (Linux): "VmHWM:" its peak
// resident memory, "VmRSS:" the current, "RssFile:" the part of it that is
// files mapped into memory.
long statusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A read of every row of a table through the layer, with the memory it
// took above what the process held before.
void streamedRead(const char* engine, Ado::Connection& cn, const QString& table, long rows, CursorTypeEnum cursor)
{
    // Memory freed by earlier work goes back first, so that what the read
    // takes shows as growth.
    malloc_trim(0);
    const long before = statusKiB("VmRSS:");
    const long fileBefore = statusKiB("RssFile:");
    resetPeak();
    long seen = 0;
    double sum = 0;
    const double ms = timed([&] {
        Ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT K, N, M FROM %1").arg(table), cn, cursor, adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            ++seen;
            sum += rs.Fields(2).Value().toDouble();
            (void)rs.Fields(1).Value();
        }
    });
    const long peak = statusKiB("VmHWM:");
    // SQLite reads its file through a mapping: the pages read stay counted
    // as the process's own until the mapping drops them, though they are
    // the system's file cache, not memory the read holds.
    const long mapped = statusKiB("RssFile:") - fileBefore;
    std::printf("%-10s %-12s rows=%-8ld %s  %9.1f ms  peak memory above the start %8.1f MiB"
                " (files mapped %.1f MiB, the rest %.1f MiB)\n",
                engine, cursor == adOpenForwardOnly ? "forward-only" : "static", seen,
                seen == rows ? "all rows" : "ROWS MISSING", ms, double(peak - before) / 1024.0,
                double(mapped) / 1024.0, double(peak - before - mapped) / 1024.0);
    std::fflush(stdout);
    if (sum == 42)
        std::puts("");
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

// A row of SQLite, each column in its own type.
long sqliteRowTyped(sqlite3_stmt* stmt)
{
    long touched = 0;
    const QList<Col>& cols = columns();
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) {
        const int type = sqlite3_column_type(stmt, i);
        if (type == SQLITE_NULL)
            continue;
        switch (cols.at(i).type) {
        case Type::Whole:
            touched += long(sqlite3_column_int64(stmt, i));
            break;
        case Type::Decimal:
            touched += long(sqlite3_column_double(stmt, i));
            break;
        case Type::Text:
        case Type::Date: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            touched += typedValue(cols.at(i).type, p, sqlite3_column_bytes(stmt, i));
            break;
        }
        }
    }
    return touched;
}

long sqliteReadRaw(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    long touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        touched += sqliteRowTyped(stmt);
    sqlite3_finalize(stmt);
    return touched;
}

long readAll(Ado::Connection& cn, const QString& sql)
{
    long touched = 0;
    Ado::Recordset rs = cn.Query(sql);
    const int n = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext())
        for (int i = 0; i < n; ++i)
            touched += rs.Fields(i).Value().isValid() ? 1 : 0;
    return touched;
}

constexpr int kRounds = 4;

// Reads are short: each round reads its tables this many times.
constexpr int kReadPasses = 3;

// One round of an engine: the inserts once, then the reads kReadPasses
// times, each pass in blocks; the layer's translation-cache hits of the
// inserts go to g_insertHits.
void runRound(int round, int rows, const Sides& inserts, const Sides& reads, Tally& insertTally, Tally& readTally)
{
    const qint64 hits = Ado::Internal::translationCacheHits();
    insertTally.startRound();
    inBlocks(round, rows, inserts, insertTally);
    insertTally.endRound();
    g_insertHits = Ado::Internal::translationCacheHits() - hits;
    for (int pass = 0; pass < kReadPasses; ++pass) {
        readTally.startRound();
        inBlocks(round + pass, rows, reads, readTally);
        readTally.endRound();
    }
}

// The processor time of this thread in a round, on average, and the median
// of the block ratios.
void reportCpu(const char* engine, const char* what, int rows, const Tally& t)
{
    std::printf("%-10s %-7s rows=%-6d processor time: raw prepared %9.1f ms  layer %9.1f ms  layer/prepared %.2f\n",
                engine, what, rows, t.sideCpu(1), t.sideCpu(2), t.blockRatio(true));
    if (t.server[1] > 0 && t.rounds > 0)
        std::printf("%-10s %-7s rows=%-6d the server's processor time: raw prepared %9.1f ms  layer %9.1f ms  "
                    "layer/prepared %.2f\n",
                    engine, what, rows, t.server[1] / t.rounds, t.server[2] / t.rounds, t.server[2] / t.server[1]);
    std::fflush(stdout);
}

long sqliteReadPrepared(sqlite3_stmt* stmt, int key)
{
    sqlite3_bind_int64(stmt, 1, key);
    long touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        touched += sqliteRowTyped(stmt);
    sqlite3_reset(stmt);
    return touched;
}

// The row's values bound by their types: texts and dates as UTF-8 text,
// whole numbers as integers, decimals as doubles (as the layer binds them).
struct Bound {
    QList<QByteArray> texts;   // per column: the UTF-8 text (texts and dates)
};

QList<Bound> boundTexts(const QList<Row>& rows)
{
    QList<Bound> out;
    for (const Row& r : rows) {
        Bound b;
        for (qsizetype i = 0; i < r.values.size(); ++i) {
            const QVariant& v = r.values.at(i);
            if (v.isNull())
                b.texts.append(QByteArray());
            else if (v.typeId() == QMetaType::QDateTime)
                b.texts.append(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8());
            else
                b.texts.append(v.toString().toUtf8());
        }
        out.append(b);
    }
    return out;
}

void sqliteInsertPrepared(sqlite3_stmt* stmt, const Row& r, const Bound& b)
{
    const QList<Col>& cols = columns();
    for (int i = 0; i < r.values.size(); ++i) {
        const QVariant& v = r.values.at(i);
        if (v.isNull())
            sqlite3_bind_null(stmt, i + 1);
        else if (cols.at(i).type == Type::Whole)
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        else if (cols.at(i).type == Type::Decimal)
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        else
            sqlite3_bind_text(stmt, i + 1, b.texts.at(i).constData(), int(b.texts.at(i).size()), SQLITE_STATIC);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: insert failed: %s\n", sqlite3_errmsg(sqlite3_db_handle(stmt)));
        std::exit(1);
    }
    sqlite3_reset(stmt);
}

void benchSqliteStream(const QString& folder, long rows)
{
    const QString path = folder + QStringLiteral("/stream.db");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqliteExec(db, "PRAGMA journal_mode=WAL");
    sqliteExec(db, "CREATE TABLE CSTREAM (K INTEGER NOT NULL PRIMARY KEY, N VARCHAR(40) COLLATE NOCASE, "
                   "M NUMERIC(13,4))");
    sqliteExec(db, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < "
                   + QByteArray::number(qlonglong(rows))
                   + ") INSERT INTO CSTREAM SELECT x, 'customer name ' || x, x * 1.25 FROM c");
    sqlite3_close(db);
    Ado::Connection cn;
    cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + path);
    streamedRead("SQLite", cn, QStringLiteral("CSTREAM"), rows, adOpenForwardOnly);
    const long few = std::min(rows, 100000L);
    cn.Execute(QStringLiteral("DELETE FROM CSTREAM WHERE K > %1").arg(few));
    streamedRead("SQLite", cn, QStringLiteral("CSTREAM"), few, adOpenForwardOnly);
    streamedRead("SQLite", cn, QStringLiteral("CSTREAM"), few, adOpenStatic);
}

void benchSqlite(const QString& folder, int rows)
{
    QList<Row> data;
    for (int k = 1; k <= rows; ++k)
        data.append(makeRow(k));
    const QList<Bound> bound = boundTexts(data);
    const QStringList inserts = insertTexts(QStringLiteral("CBENCH"), data);
    const QList<int> keys = readKeys(rows);
    const QStringList reads = readTexts(QStringLiteral("CBENCH"), keys);
    QList<QByteArray> insertsUtf8, readsUtf8;
    for (const QString& s : inserts)
        insertsUtf8.append(s.toUtf8());
    for (const QString& s : reads)
        readsUtf8.append(s.toUtf8());

    Tally insertTally, readTally;
    long sink = 0;
    // Each round works on fresh files; within a round the sides take turns
    // block by block (inBlocks).
    for (int round = 0; round < kRounds; ++round) {
        // Raw: the same texts, the same journal settings as the layer.
        // Every side's table as the layer defines it (its length checks
        // and collation included), the raw connection with the functions
        // those need.
        Ado::Connection cn;
        cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + folder + QStringLiteral("/layer%1.db").arg(round));
        sqlite3* db = nullptr;
        sqlite3_open((folder + QStringLiteral("/raw%1.db").arg(round)).toUtf8().constData(), &db);
        sqliteExec(db, "PRAGMA journal_mode=WAL");
        sqliteExec(db, "PRAGMA synchronous=FULL");
        Ado::Dialect::PrepareSqlite(db);
        const QStringList layerTexts = createLayerTable(cn, QStringLiteral("CBENCH"));
        for (const QByteArray& sql : renamed(layerTexts, QStringLiteral("CBENCH"), QStringLiteral("CBENCH")))
            sqliteExec(db, sql);

        const auto rawInsert = eachRow([&](int i) { sqliteExec(db, insertsUtf8.at(i)); });
        const auto layerInsert = eachRow([&](int i) { cn.Execute(inserts.at(i)); });
        const auto rawRead = eachRow([&](int i) { sink += sqliteReadRaw(db, readsUtf8.at(i)); });
        // Raw prepared: on a table of its own in the same file, each
        // statement prepared once a round.
        for (const QByteArray& sql : renamed(layerTexts, QStringLiteral("CBENCH"), QStringLiteral("CBENCH_P")))
            sqliteExec(db, sql);
        sqlite3_stmt* insertStmt = nullptr;
        sqlite3_prepare_v3(db, ("INSERT INTO CBENCH_P VALUES (" + placeholders(false) + ")").toUtf8().constData(), -1,
                           SQLITE_PREPARE_PERSISTENT, &insertStmt, nullptr);
        const auto preparedInsert = eachRow([&](int i) { sqliteInsertPrepared(insertStmt, data.at(i), bound.at(i)); });
        sqlite3_stmt* readStmt = nullptr;
        sqlite3_prepare_v3(db, QStringLiteral("SELECT * FROM CBENCH_P WHERE %1 = ?").arg(keyColumn()).toUtf8().constData(),
                           -1, SQLITE_PREPARE_PERSISTENT, &readStmt, nullptr);
        const auto preparedRead = eachRow([&](int i) { sink += sqliteReadPrepared(readStmt, keys.at(i)); });
        const auto layerRead = eachRow([&](int i) { sink += readAll(cn, reads.at(i)); });
        runRound(round, rows, {rawInsert, preparedInsert, layerInsert}, {rawRead, preparedRead, layerRead},
                 insertTally, readTally);
        sqlite3_finalize(insertStmt);
        sqlite3_finalize(readStmt);
        if (round == 0) {
            // Where the layer's time goes, once: the statement text work
            // alone, and the raw read with every column made a QString.
            const double textOnly = timed([&] {
                for (const QString& s : reads)
                    sink += cn.Translate(s).size();
            });
            const double insertTextOnly = timed([&] {
                for (const QString& s : inserts)
                    sink += cn.Translate(s).size();
            });
            std::printf("SQLite     detail  rows=%-6d statement text work: inserts %.1f ms, reads %.1f ms\n", rows,
                        insertTextOnly, textOnly);
        }
        sqlite3_close(db);
    }
    report("SQLite", "insert", rows, insertTally);
    report("SQLite", "read", rows, readTally);
    reportCpu("SQLite", "insert", rows, insertTally);
    reportCpu("SQLite", "read", rows, readTally);
    if (sink == 42)
        std::puts("");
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

// A result of PostgreSQL, each column in its own type.
long pgRowsTyped(PGresult* r)
{
    long touched = 0;
    const QList<Col>& cols = columns();
    const int nt = PQntuples(r), nf = PQnfields(r);
    for (int t = 0; t < nt; ++t)
        for (int f = 0; f < nf; ++f)
            if (!PQgetisnull(r, t, f))
                touched += typedValue(cols.at(f).type, PQgetvalue(r, t, f), PQgetlength(r, t, f));
    return touched;
}

long pgReadRaw(PGconn* c, const QByteArray& sql)
{
    PGresult* r = PQexec(c, sql.constData());
    const long touched = pgRowsTyped(r);
    PQclear(r);
    return touched;
}

long pgReadPrepared(PGconn* c, int key)
{
    const QByteArray k = QByteArray::number(key);
    const char* values[1] = {k.constData()};
    PGresult* r = PQexecPrepared(c, "read", 1, values, nullptr, nullptr, 0);
    const long touched = pgRowsTyped(r);
    PQclear(r);
    return touched;
}

void pgInsertPrepared(PGconn* c, const Row& row, const Bound& b)
{
    QVector<const char*> values(row.values.size());
    for (int i = 0; i < row.values.size(); ++i)
        values[i] = row.values.at(i).isNull() ? nullptr : b.texts.at(i).constData();
    PGresult* r = PQexecPrepared(c, "insert", int(values.size()), values.constData(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQresultErrorMessage(r));
        std::exit(1);
    }
    PQclear(r);
}

void benchPostgres(const QByteArray& admin, int rows, long streamRows)
{
    const QByteArray dbName = "shop_bench_" + QByteArray::number(QRandomGenerator::global()->generate() % 1000000);
    PGconn* adminConn = PQconnectdb(admin.constData());
    if (PQstatus(adminConn) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(adminConn));
        return;
    }
    pgExec(adminConn, "CREATE DATABASE " + dbName);
    const QByteArray conninfo = admin + " dbname=" + dbName;

    QList<Row> data;
    for (int k = 1; k <= rows; ++k)
        data.append(makeRow(k));
    const QList<Bound> bound = boundTexts(data);
    const QStringList inserts = insertTexts(QStringLiteral("CBENCH"), data);
    const QList<int> keys = readKeys(rows);
    const QStringList reads = readTexts(QStringLiteral("CBENCH"), keys);

    QList<QByteArray> rawInserts, rawReads;
    for (const QString& s : inserts)
        rawInserts.append(QString(s).replace(QLatin1String("INTO CBENCH "), QLatin1String("INTO CBENCH_RAW ")).toUtf8());
    for (const QString& s : reads)
        rawReads.append(QString(s).replace(QLatin1String("FROM CBENCH "), QLatin1String("FROM CBENCH_RAW ")).toUtf8());

    // Rounds on fresh tables; within a round the sides take turns block
    // by block (inBlocks), as the server is shared with other work.
    Tally insertTally, readTally;
    long sink = 0;
    PGconn* c = PQconnectdb(conninfo.constData());
    Ado::Connection cn;
    cn.Open(QStringLiteral("Provider=PostgreSQL;") + QString::fromUtf8(conninfo));
    g_serverPid = {PQbackendPID(c), PQbackendPID(c), 0};
    {
        Ado::Recordset pid = cn.Query(QStringLiteral("SELECT pg_backend_pid()"));
        g_serverPid[2] = pid.Fields(0).Value().toLongLong();
    }
    for (int round = 0; round < kRounds; ++round) {
        cn.Execute(QStringLiteral("if exists (select * from sysobjects where id=object_id('CBENCH')) DROP TABLE CBENCH"));
        const QStringList layerTexts = createLayerTable(cn, QStringLiteral("CBENCH"));
        for (const char* table : {"CBENCH_RAW", "CBENCH_P"}) {
            pgExec(c, QByteArray("DROP TABLE IF EXISTS ") + table);
            // The table as the layer defines it (length checks and
            // collation keys included).
            for (const QByteArray& sql : renamed(layerTexts, QStringLiteral("CBENCH"), QString::fromLatin1(table)))
                pgExec(c, sql);
        }
        // The raw prepared statements, prepared once a round.
        PQclear(PQexec(c, "DEALLOCATE ALL"));
        PQclear(PQprepare(c, "insert", ("INSERT INTO CBENCH_P VALUES (" + placeholders(true) + ")").toUtf8().constData(),
                          0, nullptr));
        PQclear(PQprepare(c, "read",
                          QStringLiteral("SELECT * FROM CBENCH_P WHERE %1 = $1").arg(keyColumn()).toUtf8().constData(), 0,
                          nullptr));
        const auto rawInsert = eachRow([&](int i) { pgExec(c, rawInserts.at(i)); });
        const auto rawRead = eachRow([&](int i) { sink += pgReadRaw(c, rawReads.at(i)); });
        const auto preparedInsert = eachRow([&](int i) { pgInsertPrepared(c, data.at(i), bound.at(i)); });
        const auto preparedRead = eachRow([&](int i) { sink += pgReadPrepared(c, keys.at(i)); });
        const auto layerInsert = eachRow([&](int i) { cn.Execute(inserts.at(i)); });
        const auto layerRead = eachRow([&](int i) { sink += readAll(cn, reads.at(i)); });
        runRound(round, rows, {rawInsert, preparedInsert, layerInsert}, {rawRead, preparedRead, layerRead},
                 insertTally, readTally);
    }
    PQfinish(c);
    g_serverPid = {};
    report("PostgreSQL", "insert", rows, insertTally);
    report("PostgreSQL", "read", rows, readTally);
    // This process's share only: the server's work is the same on both sides.
    reportCpu("PostgreSQL", "insert", rows, insertTally);
    reportCpu("PostgreSQL", "read", rows, readTally);
    {
        if (streamRows > 0) {
            cn.Execute(QStringLiteral("CREATE TABLE CSTREAM (K int NOT NULL PRIMARY KEY, N varchar(40), M numeric(13,4))"));
            PGconn* fill = PQconnectdb(conninfo.constData());
            pgExec(fill, "INSERT INTO CSTREAM SELECT g, 'customer name ' || g, g * 1.25 FROM generate_series(1, "
                             + QByteArray::number(qlonglong(streamRows)) + ") g");
            PQfinish(fill);
            streamedRead("PostgreSQL", cn, QStringLiteral("CSTREAM"), streamRows, adOpenForwardOnly);
            const long few = std::min(streamRows, 100000L);
            cn.Execute(QStringLiteral("DELETE FROM CSTREAM WHERE K > %1").arg(few));
            streamedRead("PostgreSQL", cn, QStringLiteral("CSTREAM"), few, adOpenForwardOnly);
            streamedRead("PostgreSQL", cn, QStringLiteral("CSTREAM"), few, adOpenStatic);
        }
    }
    pgExec(adminConn, "DROP DATABASE " + dbName + " WITH (FORCE)");
    PQfinish(adminConn);
    if (sink == 42)
        std::puts("");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_PLAIN_TRANSLATION"))
        Ado::Internal::useTranslationCache(false);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const long streamRows = argc > 2 ? std::atol(argv[2]) : 1000000;
    QTemporaryDir dir;
    try {
        // BENCH_DB_ENGINE=sqlite or postgresql: that engine alone (a profile of one).
        const QByteArray only = qgetenv("BENCH_DB_ENGINE").toLower();
        if (only.isEmpty() || only == "sqlite") {
            benchSqlite(dir.path(), rows);
            if (streamRows > 0)
                benchSqliteStream(dir.path(), streamRows);
        }
        const QByteArray pg = only.isEmpty() || only == "postgresql" ? qgetenv("SHOP_TEST_PG") : QByteArray();
        if (only == "sqlite")
            ;
        else if (pg.isEmpty())
            std::puts("PostgreSQL skipped: SHOP_TEST_PG is not set");
        else
            benchPostgres(pg, rows, streamRows);
    } catch (const Platform::ComError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
