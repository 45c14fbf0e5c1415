// The database layer's cost against the raw engine: single-row inserts and
// single-row reads by key of a customer-sized row (150 columns, mostly
// text), the same statement texts on both sides.
//
//   bench_db [rows]          SQLite always; PostgreSQL when SHOP_TEST_PG is set
//
// The raw side runs each text with the engine's C API and touches every
// column of every row read; the layer side runs it through Connection
// (translation, key order, canonical values) and reads every field.

#include "Ado.h"
#include "SqlValue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <functional>

using namespace Ado;

namespace {

constexpr int kTextColumns = 140;
constexpr int kNumberColumns = 5;
constexpr int kDateColumns = 4;
constexpr int kColumns = 1 + kTextColumns + kNumberColumns + kDateColumns;

QString createTable(const QString& name)
{
    QStringList cols{QStringLiteral("K int NOT NULL PRIMARY KEY")};
    for (int i = 0; i < kTextColumns; ++i)
        cols.append(QStringLiteral("T%1 varchar(40)").arg(i));
    for (int i = 0; i < kNumberColumns; ++i)
        cols.append(QStringLiteral("N%1 numeric(13,4)").arg(i));
    for (int i = 0; i < kDateColumns; ++i)
        cols.append(QStringLiteral("D%1 datetime").arg(i));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, cols.join(QLatin1String(", ")));
}

QStringList insertTexts(const QString& table, int rows)
{
    QStringList out;
    out.reserve(rows);
    for (int k = 1; k <= rows; ++k) {
        QStringList values{Sql::Integer(k)};
        for (int i = 0; i < kTextColumns; ++i) {
            if (i % 7 == 3)
                values.append(Sql::TextOrNull(QString()));
            else
                values.append(Sql::Text(QStringLiteral("値%1 O'Neil %2").arg(k).arg(i)));
        }
        for (int i = 0; i < kNumberColumns; ++i)
            values.append(Sql::Number(QString::number(k * 10 + i) + QStringLiteral(".25")));
        for (int i = 0; i < kDateColumns; ++i)
            values.append(Sql::Stamp(QDateTime(QDate(2015, 4, 1).addDays(k % 300), QTime(10, 20, i))));
        out.append(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, values.join(QLatin1String(", "))));
    }
    return out;
}

QStringList readTexts(const QString& table, int rows)
{
    QStringList out;
    out.reserve(rows);
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < rows; ++i)
        out.append(QStringLiteral("SELECT * FROM %1 WHERE K = %2").arg(table).arg(1 + rng->bounded(rows)));
    return out;
}

double timed(const std::function<void()>& body)
{
    QElapsedTimer t;
    t.start();
    body();
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char* engine, const char* what, int rows, double raw, double layer)
{
    std::printf("%-10s %-7s rows=%-6d columns=%d  raw %9.1f ms  layer %9.1f ms  overhead %+6.1f %%\n", engine, what,
                rows, kColumns, raw, layer, (layer / raw - 1.0) * 100.0);
    std::fflush(stdout);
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

long sqliteReadRaw(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    long touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        for (int i = 0; i < n; ++i) {
            sqlite3_column_text(stmt, i);
            touched += sqlite3_column_bytes(stmt, i);
        }
    }
    sqlite3_finalize(stmt);
    return touched;
}

long sqliteReadRawQt(sqlite3* db, const QByteArray& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    long touched = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row[i] = QString::fromUtf8(p, sqlite3_column_bytes(stmt, i));
        }
        touched += row.size();
    }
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

struct Best {
    double rawInsert = 1e300, layerInsert = 1e300, rawRead = 1e300, layerRead = 1e300;
    void keep(double& slot, double v) { slot = std::min(slot, v); }
};

void benchSqlite(const QString& folder, int rows)
{
    const QStringList inserts = insertTexts(QStringLiteral("CBENCH"), rows);
    const QStringList reads = readTexts(QStringLiteral("CBENCH"), rows);
    QList<QByteArray> insertsUtf8, readsUtf8;
    for (const QString& s : inserts)
        insertsUtf8.append(s.toUtf8());
    for (const QString& s : reads)
        readsUtf8.append(s.toUtf8());

    Best best;
    long sink = 0;
    // Each round works on fresh files; rounds alternate which side goes
    // first, and the best of each side counts, so that the order and other
    // load on the machine weigh least.
    for (int round = 0; round < kRounds; ++round) {
        // Raw: the same texts, the same journal settings as the layer.
        sqlite3* db = nullptr;
        sqlite3_open((folder + QStringLiteral("/raw%1.db").arg(round)).toUtf8().constData(), &db);
        sqliteExec(db, "PRAGMA journal_mode=WAL");
        sqliteExec(db, "PRAGMA synchronous=NORMAL");
        sqliteExec(db, createTable(QStringLiteral("CBENCH")).replace(QLatin1String("datetime"), QLatin1String("text")).toUtf8());
        Ado::Connection cn;
        cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + folder + QStringLiteral("/layer%1.db").arg(round));
        cn.Execute(createTable(QStringLiteral("CBENCH")));

        auto rawInsert = [&] {
            best.keep(best.rawInsert, timed([&] {
                for (const QByteArray& s : insertsUtf8)
                    sqliteExec(db, s);
            }));
        };
        auto layerInsert = [&] {
            best.keep(best.layerInsert, timed([&] {
                for (const QString& s : inserts)
                    cn.Execute(s);
            }));
        };
        auto rawRead = [&] {
            best.keep(best.rawRead, timed([&] {
                for (const QByteArray& s : readsUtf8)
                    sink += sqliteReadRaw(db, s);
            }));
        };
        auto layerRead = [&] {
            best.keep(best.layerRead, timed([&] {
                for (const QString& s : reads)
                    sink += readAll(cn, s);
            }));
        };
        if (round % 2 == 0) {
            rawInsert(); layerInsert(); rawRead(); layerRead();
        } else {
            layerInsert(); rawInsert(); layerRead(); rawRead();
        }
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
            const double rawQt = timed([&] {
                for (const QByteArray& s : readsUtf8)
                    sink += sqliteReadRawQt(db, s);
            });
            std::printf("SQLite     detail  rows=%-6d statement text work: inserts %.1f ms, reads %.1f ms; "
                        "raw read with QString values %.1f ms\n",
                        rows, insertTextOnly, textOnly, rawQt);
        }
        sqlite3_close(db);
    }
    report("SQLite", "insert", rows, best.rawInsert, best.layerInsert);
    report("SQLite", "read", rows, best.rawRead, best.layerRead);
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

long pgReadRaw(PGconn* c, const QByteArray& sql)
{
    PGresult* r = PQexec(c, sql.constData());
    long touched = 0;
    const int nt = PQntuples(r), nf = PQnfields(r);
    for (int t = 0; t < nt; ++t)
        for (int f = 0; f < nf; ++f) {
            PQgetvalue(r, t, f);
            touched += PQgetlength(r, t, f);
        }
    PQclear(r);
    return touched;
}

void benchPostgres(const QByteArray& admin, int rows)
{
    const QByteArray dbName = "shop_bench_" + QByteArray::number(QRandomGenerator::global()->generate() % 1000000);
    PGconn* adminConn = PQconnectdb(admin.constData());
    if (PQstatus(adminConn) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(adminConn));
        return;
    }
    pgExec(adminConn, "CREATE DATABASE " + dbName);
    const QByteArray conninfo = admin + " dbname=" + dbName;

    const QStringList inserts = insertTexts(QStringLiteral("CBENCH"), rows);
    const QStringList reads = readTexts(QStringLiteral("CBENCH"), rows);

    PGconn* c = PQconnectdb(conninfo.constData());
    pgExec(c, createTable(QStringLiteral("CBENCH_RAW")).replace(QLatin1String("datetime"), QLatin1String("timestamp")).toUtf8());
    QList<QByteArray> rawInserts, rawReads;
    for (const QString& s : inserts)
        rawInserts.append(QString(s).replace(QLatin1String("INTO CBENCH "), QLatin1String("INTO CBENCH_RAW ")).toUtf8());
    for (const QString& s : reads)
        rawReads.append(QString(s).replace(QLatin1String("FROM CBENCH "), QLatin1String("FROM CBENCH_RAW ")).toUtf8());
    const double rawInsert = timed([&] {
        for (const QByteArray& s : rawInserts)
            pgExec(c, s);
    });
    long sink = 0;
    const double rawRead = timed([&] {
        for (const QByteArray& s : rawReads)
            sink += pgReadRaw(c, s);
    });
    PQfinish(c);

    {
        Ado::Connection cn;
        cn.Open(QStringLiteral("Provider=PostgreSQL;") + QString::fromUtf8(conninfo));
        cn.Execute(createTable(QStringLiteral("CBENCH")));
        const double layerInsert = timed([&] {
            for (const QString& s : inserts)
                cn.Execute(s);
        });
        const double layerRead = timed([&] {
            for (const QString& s : reads)
                sink += readAll(cn, s);
        });
        report("PostgreSQL", "insert", rows, rawInsert, layerInsert);
        report("PostgreSQL", "read", rows, rawRead, layerRead);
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
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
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
