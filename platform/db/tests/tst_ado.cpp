// The database layer on one engine: run twice, once for SQLite and once
// for PostgreSQL (SHOP_TEST_ENGINE "pg"), with the same cases.

#include "Ado.h"
#include "FileSyncs.h"
#include "SqlValue.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTemporaryDir>
#include <QSet>
#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Ado;

namespace {

// The texts a clerk reads of these failures.
const QString kTruncationText = QStringLiteral("値が列の長さを超えるため、書き込めませんでした（切り捨ては行いません）。");
const QString kTimeoutText = QStringLiteral("データベースの処理が待ち時間内に終わりませんでした（タイムアウト）。");
const QString kLockTimeoutText = QStringLiteral(
    "ほかの処理がデータベースを更新中のため、待ち時間内に書き込みを始められませんでした（タイムアウト）。");
const QString kLostText = QStringLiteral("データベース サーバーとの接続が切れました。");
const QString kAbortedText = QStringLiteral("先の失敗でトランザクションは取り消され、何も書き込まれていません。");

// Runs a statement on the PostgreSQL server outside the layer (database
// creation cannot go through a connection to that database).
bool pgAdmin(const QByteArray& conninfo, const QByteArray& sql, QString* error = nullptr)
{
    PGconn* c = PQconnectdb(conninfo.constData());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok && error)
            *error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    } else if (error) {
        *error = QString::fromUtf8(PQerrorMessage(c));
    }
    PQfinish(c);
    return ok;
}

// The first value a query gives on conninfo's database, empty when none.
QByteArray pgValue(const QByteArray& conninfo, const QByteArray& sql)
{
    PGconn* c = PQconnectdb(conninfo.constData());
    QByteArray value;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
            value = PQgetvalue(r, 0, 0);
        PQclear(r);
    }
    PQfinish(c);
    return value;
}

} // namespace

class TestAdo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_syncFiles = 0;
    QString m_connStr;
    QByteArray m_pgAdmin;
    QByteArray m_pgDb;
    int m_tableNo = 0;

    bool isPg() const { return qEnvironmentVariable("SHOP_TEST_ENGINE") == QLatin1String("pg"); }

    void open(Connection& cn) { cn.Open(m_connStr); }

    // A fresh table of the shape most cases use.
    QString newTable(Connection& cn)
    {
        const QString name = QStringLiteral("T%1").arg(++m_tableNo);
        cn.Execute(QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, N varchar(100), "
                                  "D datetime, M numeric(13,4))").arg(name));
        return name;
    }

    // The engine's own session number (PostgreSQL), else invalid.
    QVariant backendPid(Connection& cn)
    {
        if (!isPg())
            return {};
        Recordset rs = cn.Query(QStringLiteral("SELECT pg_backend_pid() AS PID"));
        return rs.Value(QStringLiteral("PID"));
    }

    bool backendAlive(const QVariant& pid)
    {
        Connection probe;
        open(probe);
        Recordset rs = probe.Query(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = %1")
                                       .arg(pid.toLongLong()));
        return rs.Value(QStringLiteral("N")).toLongLong() > 0;
    }

    // What a clerk reads of a failure: the layer's own Japanese, no word of
    // the engine's English.
    static void checkOwnWords(const Errors& errors, const QString& text)
    {
        QVERIFY(errors.Count() > 0);
        const QString d = errors.Item(0).Description;
        QVERIFY2(d.startsWith(text), qPrintable(d));
        QVERIFY2(!d.contains(QRegularExpression(QStringLiteral("[A-Za-z]{4,}"))), qPrintable(d));
    }

    long count(Connection& cn, const QString& table)
    {
        Recordset rs = cn.Query(QStringLiteral("SELECT COUNT(*) AS CNT FROM ") + table);
        return long(rs.Fields(QStringLiteral("CNT")).Value().toLongLong());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (isPg()) {
            const QByteArray env = qgetenv("SHOP_TEST_PG");
            if (env.isEmpty())
                QSKIP("SHOP_TEST_PG is not set");
            m_pgAdmin = env;
            m_pgDb = "shop_ado_" + QByteArray::number(QRandomGenerator::global()->generate() % 1000000000);
            QString error;
            QVERIFY2(pgAdmin(env, "CREATE DATABASE " + m_pgDb), qPrintable(error));
            m_connStr = QStringLiteral("Provider=PostgreSQL;%1 dbname=%2")
                            .arg(QString::fromUtf8(env), QString::fromLatin1(m_pgDb));
        } else {
            m_connStr = QStringLiteral("Provider=SQLite;Data Source=%1").arg(m_dir.filePath(QStringLiteral("shop.db")));
        }
    }

    void cleanupTestCase()
    {
        if (!m_pgDb.isEmpty())
            pgAdmin(m_pgAdmin, "DROP DATABASE IF EXISTS " + m_pgDb + " WITH (FORCE)");
    }

    void roundTripOfEveryValueKind()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        const QString tricky = QStringLiteral("O'Neil; DROP TABLE %1 -- /* x */ 'a''b' 日本語").arg(t);
        QCOMPARE(cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (1, %2, %3, %4)")
                                .arg(t, Sql::Text(tricky), Sql::Stamp(QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30))),
                                     Sql::Number(QStringLiteral("1,200.50")))),
                 1L);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (2, %2, %3, %4)")
                       .arg(t, Sql::Text(QString()), Sql::Date(QDate(2015, 4, 2)), Sql::Number(QStringLiteral("1200"))));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (3, %2, %3, %4)")
                       .arg(t, Sql::Null(), Sql::Null(), Sql::Null()));

        Recordset rs = cn.Query(QStringLiteral("SELECT k, N, d, M FROM %1 ORDER BY K").arg(t));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(QStringLiteral("K")).Value().typeId(), QMetaType::LongLong);
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);
        QCOMPARE(rs.Value(QStringLiteral("n")).toString(), tricky);
        QCOMPARE(rs.Value(QStringLiteral("D")).typeId(), QMetaType::QDateTime);
        QCOMPARE(rs.Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30)));
        QCOMPARE(rs.Fields(QStringLiteral("D")).Text(), QStringLiteral("2015/04/01 10:20:30"));
        QCOMPARE(rs.Value(QStringLiteral("M")).typeId(), QMetaType::Double);
        QCOMPARE(rs.Value(QStringLiteral("M")).toDouble(), 1200.5);
        QCOMPARE(rs.Fields(QStringLiteral("M")).Text(), QStringLiteral("1200.5"));

        rs.MoveNext();
        QVERIFY(!rs.Fields(QStringLiteral("N")).IsNull());
        QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QString());
        QCOMPARE(rs.Fields(QStringLiteral("D")).Text(), QStringLiteral("2015/04/02"));
        QCOMPARE(rs.Value(QStringLiteral("M")).typeId(), QMetaType::LongLong);
        QCOMPARE(rs.Fields(QStringLiteral("M")).Text(), QStringLiteral("1200"));

        rs.MoveNext();
        QVERIFY(rs.Fields(QStringLiteral("N")).IsNull());
        QVERIFY(rs.Fields(QStringLiteral("D")).IsNull());
        QVERIFY(rs.Fields(QStringLiteral("M")).IsNull());
        QCOMPARE(rs.Fields(QStringLiteral("N")).Text(), QString());
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Value(QStringLiteral("K")));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.MoveNext());

        // The table the quoted text named is still there.
        QCOMPARE(count(cn, t), 3L);
    }

    // The texts of one row come from one block: each must stay whole after
    // the row and its recordset are gone, and change alone.
    void textsOfARowOutliveItAndChangeAlone()
    {
        Connection cn;
        open(cn);
        const QString t = QStringLiteral("TXT%1").arg(QRandomGenerator::global()->bounded(1000000));
        cn.Execute(QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, A varchar(40), B nvarchar(40), "
                                  "C varchar(40), E varchar(40))").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'abc', N'日本語ｶﾅ😀', 'x', '')").arg(t));
        QVariant a, b, c, e;
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT A, B, C, E FROM %1").arg(t));
            a = rs.Value(QStringLiteral("A"));
            b = rs.Value(QStringLiteral("B"));
            c = rs.Value(QStringLiteral("C"));
            e = rs.Value(QStringLiteral("E"));
            rs.MoveNext();
            QVERIFY(rs.Eof());
        }
        cn.Execute(QStringLiteral("DROP TABLE %1").arg(t));
        QString first = a.toString();
        first += QStringLiteral("defghijklmnopqrstuvwxyz");
        first[0] = u'A';
        QCOMPARE(first, QStringLiteral("Abcdefghijklmnopqrstuvwxyz"));
        QCOMPARE(a.toString(), QStringLiteral("abc"));
        QCOMPARE(b.toString(), QStringLiteral("日本語ｶﾅ😀"));
        QCOMPARE(c.toString(), QStringLiteral("x"));
        QVERIFY(!e.isNull());
        QCOMPARE(e.toString(), QString());
        const QString second = b.toString();
        QCOMPARE(second.utf16()[second.size()], u'\0');
    }

    void fieldsByNameIgnoreCase()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (1, 'a')").arg(t));
        Recordset rs = cn.Query(QStringLiteral("SELECT Count(*) As CNT FROM %1").arg(t));
        QCOMPARE(rs.Value(QStringLiteral("CNT")).toLongLong(), 1);
        QCOMPARE(rs.Value(QStringLiteral("cnt")).toLongLong(), 1);
        QCOMPARE(rs.Fields(0).Name(), QStringLiteral("CNT"));
        QVERIFY(rs.HasField(QStringLiteral("Cnt")));
        QVERIFY(!rs.HasField(QStringLiteral("other")));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Fields(QStringLiteral("other")));

        // Names that fold alike: the first one answers in any spelling.
        // (PostgreSQL cuts names at 63 characters.)
        const QString longName = isPg() ? QStringLiteral("N_LONG") : QStringLiteral(
            "A_NAME_LONGER_THAN_ANY_SHORT_BUFFER_OF_SIXTY_FOUR_CHARACTERS_OR_SO");
        rs = cn.Query(QStringLiteral("SELECT K AS Ab, N AS \"aB\", K AS Äx, N AS %1 FROM %2").arg(longName, t));
        for (const QString& name : {QStringLiteral("Ab"), QStringLiteral("aB"), QStringLiteral("AB")})
            QCOMPARE(rs.Value(name).toLongLong(), 1);
        for (const QString& name : {QStringLiteral("Äx"), QStringLiteral("äX"), QStringLiteral("ÄX")})
            QCOMPARE(rs.Value(name).toLongLong(), 1);
        QCOMPARE(rs.Value(longName.toLower()).toString(), QStringLiteral("a"));
        QCOMPARE(rs.Value(longName).toString(), QStringLiteral("a"));
        QVERIFY(!rs.HasField(QStringLiteral("Ä")));
        // By position: the same values, and a position out of range raises.
        QCOMPARE(rs.ValueAt(3).toString(), QStringLiteral("a"));
        QCOMPARE(rs.ValueAt(0).toLongLong(), 1);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.ValueAt(4));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.ValueAt(-1));

        // Each statement's own spelling, also when one of the same shape came
        // before with other values or another spelling; a word inside a
        // literal spells no name.
        const struct {
            QString sql;
            QString first;
        } spelled[] = {
            {QStringLiteral("SELECT K AS Key1 FROM %1 WHERE N = 'a'"), QStringLiteral("Key1")},
            {QStringLiteral("SELECT K AS Key1 FROM %1 WHERE N = 'b'"), QStringLiteral("Key1")},
            {QStringLiteral("SELECT K AS KEY1 FROM %1 WHERE N = 'a'"), QStringLiteral("KEY1")},
            {QStringLiteral("SELECT * FROM %1 WHERE K = 1"), QStringLiteral("K")},
            {QStringLiteral("SELECT * FROM %1 WHERE K = 2"), QStringLiteral("K")},
            {QStringLiteral("SELECT * FROM %1 WHERE n <> 'K'"), isPg() ? QStringLiteral("k") : QStringLiteral("K")},
        };
        for (const auto& c : spelled) {
            rs = cn.Query(c.sql.arg(t));
            QCOMPARE(rs.Fields(0).Name(), c.first);
        }
    }

    // A row's values in one call are ValueAt's, value for value and type for
    // type: on a read stepped from the engine, on one whose rows were taken
    // in when the connection moved on, and on a keyset recordset.
    void valuesAtAreValueAts()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        const QString insert = QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (%2, %3, %4, %5)");
        cn.Execute(insert.arg(t, QStringLiteral("1"), Sql::Text(QStringLiteral(" a ")),
                              Sql::Stamp(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))),
                              Sql::Number(QStringLiteral("12.5"))));
        cn.Execute(insert.arg(t, QStringLiteral("2"), Sql::Null(), Sql::Null(), Sql::Null()));
        cn.Execute(insert.arg(t, QStringLiteral("3"), Sql::Text(QStringLiteral("日本語")), Sql::Date(QDate(2024, 3, 6)),
                              Sql::Number(QStringLiteral("3"))));
        const QString sql = QStringLiteral("SELECT K, N, D, M FROM %1 ORDER BY K").arg(t);
        const auto same = [](const Recordset& rs) {
            QVariant values[4];
            rs.ValuesAt(4, values);
            for (int i = 0; i < 4; ++i) {
                const QVariant one = rs.ValueAt(i);
                QCOMPARE(values[i].metaType(), one.metaType());
                QCOMPARE(values[i], one);
            }
            // Fewer columns than the row has, none, and more than it has.
            QVariant first[2];
            rs.ValuesAt(2, first);
            QCOMPARE(first[1], rs.ValueAt(1));
            rs.ValuesAt(0, nullptr);
            QVariant five[5];
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.ValuesAt(5, five));
        };
        {
            Recordset rs = cn.Query(sql);
            int rows = 0;
            for (; !rs.Eof(); rs.MoveNext(), ++rows) {
                same(rs);
                if (rows == 0)
                    cn.Execute(QStringLiteral("UPDATE %1 SET N = 'x' WHERE K = 3").arg(t));   // the rows are taken in
            }
            QCOMPARE(rows, 3);
        }
        Recordset keyset;
        keyset.Open(sql, cn, adOpenKeyset, adLockReadOnly);
        for (; !keyset.Eof(); keyset.MoveNext())
            same(keyset);
    }

    // A long text changed in place after it ran is a text of its own, and
    // the same text in another string is the same statement.
    void longTextChangedInPlace()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (1, 'one')").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (2, 'two')").arg(t));
        // Long enough to be kept by its hash; the key is its last character.
        QString sql = QStringLiteral("SELECT N FROM %1 WHERE N <> '%2' AND K = 1")
                          .arg(t, QString(300, QLatin1Char('z')));
        for (int round = 0; round < 2; ++round) {
            sql[sql.size() - 1] = QLatin1Char('1');
            QCOMPARE(cn.Query(sql).ValueAt(0).toString(), QStringLiteral("one"));
            sql[sql.size() - 1] = QLatin1Char('2');
            QCOMPARE(cn.Query(sql).ValueAt(0).toString(), QStringLiteral("two"));
            const QString copy(sql.constData(), sql.size());
            QCOMPARE(cn.Query(copy).ValueAt(0).toString(), QStringLiteral("two"));
        }
    }

    // A text seen again is not analysed again: what it does must not change.
    void repeatedTextsKeepTheirShape()
    {
        Connection cn;
        open(cn);
        for (int round = 0; round < 3; ++round) {
            cn.Execute(QStringLiteral("CREATE TABLE TREPEAT (K int NOT NULL PRIMARY KEY, N varchar(10))"));
            cn.Execute(QStringLiteral("INSERT INTO TREPEAT (K, N) VALUES (1, 'a')"));
            Recordset rs;
            rs.Open(QStringLiteral("SELECT K, N FROM TREPEAT"), cn, adOpenKeyset, adLockOptimistic);
            rs.Fields(QStringLiteral("N")) = QStringLiteral("b%1").arg(round);
            rs.Update();
            Recordset readOnly;
            readOnly.Open(QStringLiteral("SELECT K, N FROM TREPEAT"), cn, adOpenKeyset, adLockReadOnly);
            QCOMPARE(readOnly.Fields(QStringLiteral("N")).Text(), QStringLiteral("b%1").arg(round));
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, readOnly.Fields(QStringLiteral("N")) = QStringLiteral("c"));
            cn.Execute(QStringLiteral("DROP TABLE TREPEAT"));
        }
    }

    // Texts that differ only in their values share one prepared statement;
    // each must still give its own value's answer, with the type the
    // literal had (a text compares as a text, a number as a number).
    void textsDifferingInValuesKeepTheirValues()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        for (int k = 1; k <= 5; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (%2, %3, %4, %5)")
                           .arg(t, QString::number(k), Sql::Text(QStringLiteral("n%1'").arg(k)),
                                Sql::Date(QDate(2015, 4, k)), Sql::Number(QStringLiteral("%1.25").arg(k))));
        for (int round = 0; round < 3; ++round) {
            for (int k = 1; k <= 5; ++k) {
                Recordset byKey = cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = %2").arg(t).arg(k));
                QCOMPARE(byKey.Value(QStringLiteral("N")).toString(), QStringLiteral("n%1'").arg(k));
                Recordset byText = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE N = %2")
                                                .arg(t, Sql::Text(QStringLiteral("N%1'").arg(k))));
                QCOMPARE(byText.Value(QStringLiteral("K")).toLongLong(), k);   // the shop collation
                Recordset byDate = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE D = '%2'")
                                                .arg(t, QStringLiteral("2015/04/0%1").arg(k)));
                QCOMPARE(byDate.Value(QStringLiteral("K")).toLongLong(), k);
                Recordset byDecimal = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE M = %2.25").arg(t).arg(k));
                QCOMPARE(byDecimal.Value(QStringLiteral("K")).toLongLong(), k);
                Recordset none = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE K = %2").arg(t).arg(k + 100));
                QVERIFY(none.Eof());
            }
            cn.BeginTrans();
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'new')").arg(t).arg(round + 50));
            QCOMPARE(cn.Execute(QStringLiteral("UPDATE %1 SET M = %2 WHERE K = %3").arg(t).arg(round * 10).arg(round + 50)),
                     1L);
            // A failure of a shared statement inside a transaction leaves it usable.
            QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                     cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'dup')").arg(t).arg(round + 1)));
            cn.CommitTrans();
            QCOMPARE(cn.Query(QStringLiteral("SELECT M FROM %1 WHERE K = %2").arg(t).arg(round + 50))
                         .Value(QStringLiteral("M")).toLongLong(),
                     round * 10);
        }
        // A whole number beyond 32 bits after the same shape with small ones.
        for (const auto& [limit, rows] : {std::pair{4LL, 3LL}, std::pair{3000000000LL, 8LL}, std::pair{2LL, 1LL}})
            QCOMPARE(cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM %1 WHERE K < %2").arg(t).arg(limit))
                         .Value(QStringLiteral("C")).toLongLong(),
                     rows);
    }

    // A forward-only read hands out its rows as it moves; reading, moving,
    // closing early and running other statements beside it all hold.
    void forwardOnlyReadStreams()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.BeginTrans();
        for (int k = 1; k <= 300; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k));
        cn.CommitTrans();

        // Read to the end.
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT K, N FROM %1").arg(t));
            QVERIFY(!rs.Bof());
            long seen = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                ++seen;
                QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), seen);
            }
            QCOMPARE(seen, 300L);
            QVERIFY(!rs.Bof());
            QCOMPARE(rs.RecordCount(), -1L);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.MoveNext());
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Value(QStringLiteral("K")));
        }
        // An empty read.
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE K > 1000").arg(t));
            QVERIFY(rs.Eof());
            QVERIFY(rs.Bof());
        }
        // Closed early, then the connection goes on.
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            rs.MoveNext();
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 2);
            rs.Close();
            QCOMPARE(rs.State(), int(adStateClosed));
            QCOMPARE(count(cn, t), 300L);
        }
        {
            Recordset dropped = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            dropped.MoveNext();
        }
        QCOMPARE(count(cn, t), 300L);

        // Rows changed by this connection while the read is open: the read
        // gives the rows of the moment it ran, and every row once.
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT K, N FROM %1").arg(t));
            long seen = 0;
            for (; !rs.Eof(); rs.MoveNext()) {
                ++seen;
                const qlonglong k = rs.Value(QStringLiteral("K")).toLongLong();
                QCOMPARE(k, seen);
                QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(k));
                // Another read of the same shape sees the rows as they are
                // now; then a write of the rows ahead.
                QCOMPARE(cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = %2").arg(t).arg(k > 10 ? k + 1000 : k))
                             .Value(QStringLiteral("N")).toString(),
                         k > 10 ? QStringLiteral("moved") : QStringLiteral("n%1").arg(k));
                if (k == 10) {
                    cn.BeginTrans();
                    cn.Execute(QStringLiteral("UPDATE %1 SET K = K + 1000, N = 'moved' WHERE K > 10").arg(t));
                    cn.CommitTrans();
                }
                // The row the read stands on keeps its values.
                QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), k);
                QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(k));
            }
            QCOMPARE(seen, 300L);
        }
        QCOMPARE(cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM %1 WHERE K > 1000").arg(t))
                     .Value(QStringLiteral("C")).toLongLong(), 290);

        // MoveFirst on a read that moved runs it again from its start.
        {
            Recordset rs = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            rs.MoveFirst();
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);
            rs.MoveNext();
            rs.MoveNext();
            rs.MoveFirst();
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);
            rs.Find(QStringLiteral("K = 1011"));
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1011);
            rs.Find(QStringLiteral("K = 5"));
            QVERIFY(rs.Eof());
        }
        // A read inside a transaction, and a transaction ended while a read is open.
        {
            cn.BeginTrans();
            Recordset rs = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);
            cn.Execute(QStringLiteral("DELETE FROM %1 WHERE K > 1000").arg(t));
            QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);
            cn.RollbackTrans();
            long seen = 0;
            for (; !rs.Eof(); rs.MoveNext())
                ++seen;
            QCOMPARE(seen, 300L);
        }
        // A connection closed while a read is open leaves the read its rows.
        {
            Connection other;
            open(other);
            Recordset rs = other.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            other.Close();
            long seen = 0;
            for (; !rs.Eof(); rs.MoveNext())
                ++seen;
            QCOMPARE(seen, 300L);
        }
    }

    // Two reads left open on one connection, then keyed reads of every
    // kind between their rows (as a list window does): every statement
    // runs, and each open read still gives all of its rows in order.
    void keyedReadsBetweenTwoOpenReads()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.BeginTrans();
        for (int k = 1; k <= 50; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, M) VALUES (%2, 'n%2', %2)").arg(t).arg(k));
        cn.CommitTrans();

        // Each round runs the same texts again: the second time their
        // shapes are prepared, the third time they are taken prepared.
        for (int round = 0; round < 3; ++round) {
            Recordset first = cn.Query(QStringLiteral("SELECT K FROM %1 WHERE K <= 30").arg(t));
            Recordset second = cn.Query(QStringLiteral("SELECT K, N FROM %1 WHERE K > 20").arg(t));
            QCOMPARE(first.Value(QStringLiteral("K")).toLongLong(), 1);
            QCOMPARE(second.Value(QStringLiteral("K")).toLongLong(), 21);
            Recordset keyed;
            keyed.Open(QStringLiteral("SELECT N FROM %1 WHERE K = %2").arg(t).arg(7 + round), cn, adOpenKeyset,
                       adLockOptimistic);
            QCOMPARE(keyed.Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(7 + round));
            QCOMPARE(cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = %2").arg(t).arg(40 + round))
                         .Value(QStringLiteral("N")).toString(),
                     QStringLiteral("n%1").arg(40 + round));
            QCOMPARE(count(cn, t), 50L);
            qlonglong expectFirst = 1, expectSecond = 21;
            while (!first.Eof() || !second.Eof()) {
                if (!first.Eof()) {
                    QCOMPARE(first.Value(QStringLiteral("K")).toLongLong(), expectFirst++);
                    first.MoveNext();
                }
                if (!second.Eof()) {
                    QCOMPARE(second.Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(expectSecond++));
                    second.MoveNext();
                    // A keyed read while both are open and have moved.
                    if (expectSecond <= 50)
                        QCOMPARE(cn.Query(QStringLiteral("SELECT K FROM %1 WHERE K = %2").arg(t).arg(expectSecond))
                                     .Value(QStringLiteral("K")).toLongLong(),
                                 expectSecond);
                }
            }
            QCOMPARE(expectFirst, 31);
            QCOMPARE(expectSecond, 51);
            // A write and a transaction with a read still open.
            Recordset third = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
            cn.BeginTrans();
            cn.Execute(QStringLiteral("UPDATE %1 SET M = M + 1 WHERE K = %2").arg(t).arg(round + 1));
            Recordset inside = cn.Query(QStringLiteral("SELECT M FROM %1 WHERE K = %2").arg(t).arg(round + 1));
            QCOMPARE(inside.Value(QStringLiteral("M")).toDouble(), double(round + 1) + 1);
            cn.CommitTrans();
            long seen = 0;
            for (; !third.Eof(); third.MoveNext())
                ++seen;
            QCOMPARE(seen, 50L);
        }
    }

    // A read by the whole key gives every row the comparison takes as equal
    // (a text key's other spellings, where the engine stores them apart),
    // its values as any read gives them, and leaves the connection free.
    void readsByTheWholeKeyGiveEveryMatchingRow()
    {
        Connection cn;
        open(cn);
        const QString t = QStringLiteral("T%1").arg(++m_tableNo);
        cn.Execute(QStringLiteral("CREATE TABLE %1 (C varchar(10) NOT NULL, J int NOT NULL, N varchar(20), "
                                  "D datetime, PRIMARY KEY (C, J))").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (C, J, N, D) VALUES ('ab', 1, 'first', '2026-12-14 09:30:00')").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (C, J, N) VALUES ('ab', 2, NULL)").arg(t));
        long spellings = 1;
        try {
            cn.Execute(QStringLiteral("INSERT INTO %1 (C, J, N) VALUES ('AB', 1, 'second')").arg(t));
            ++spellings;
        } catch (const Platform::ComError&) {
            // The engine keeps the key unique under the comparison.
        }
        Recordset open = cn.Query(QStringLiteral("SELECT J FROM %1 WHERE C = 'ab' ORDER BY J").arg(t));
        // Each text three times: the third time its shape runs prepared.
        for (int round = 0; round < 3; ++round) {
            QStringList names;
            for (Recordset rs = cn.Query(QStringLiteral("SELECT N, D FROM %1 WHERE C = 'ab' AND J = 1").arg(t));
                 !rs.Eof(); rs.MoveNext())
                names << rs.Value(QStringLiteral("N")).toString();
            names.sort();
            QCOMPARE(names.size(), spellings);
            QCOMPARE(names.first(), QStringLiteral("first"));
            Recordset other = cn.Query(QStringLiteral("SELECT N, D FROM %1 WHERE J = %2 AND C = 'ab'").arg(t).arg(2));
            QVERIFY(!other.Eof());
            QVERIFY(!other.Value(QStringLiteral("N")).isValid());
            QVERIFY(!other.Value(QStringLiteral("D")).isValid());
            other.MoveNext();
            QVERIFY(other.Eof());
            Recordset none = cn.Query(QStringLiteral("SELECT N FROM %1 WHERE C = 'zz' AND J = %2").arg(t).arg(round));
            QVERIFY(none.Eof());
            Recordset dated = cn.Query(QStringLiteral("SELECT D FROM %1 WHERE C = 'ab' AND J = 1").arg(t));
            QCOMPARE(dated.Value(QStringLiteral("D")).toDateTime(),
                     QDateTime(QDate(2026, 12, 14), QTime(9, 30)));
        }
        // The read opened first still has its rows.
        QStringList keys;
        for (; !open.Eof(); open.MoveNext())
            keys << open.Value(QStringLiteral("J")).toString();
        QCOMPARE(keys.join(QLatin1Char(',')), spellings == 2 ? QStringLiteral("1,1,2") : QStringLiteral("1,2"));
    }

    void failingStatementLeavesConnectionAndTransactionUsable()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);

        try {
            cn.Execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
            QFAIL("a failing statement must raise");
        } catch (const Platform::ComError& e) {
            // Raised with the provider's own number and text, as the list holds them.
            QCOMPARE(e.Number(), -2147217900L);
            QCOMPARE(e.Number(), cn.errors().Item(cn.errors().Count() - 1).Number);
            QCOMPARE(e.Description(), cn.errors().Item(cn.errors().Count() - 1).Description);
        }
        QVERIFY(cn.errors().Count() > 0);
        QVERIFY(!cn.errors().Item(0).Description.isEmpty());
        QVERIFY(!cn.errors().HasDuplicateKey());
        QCOMPARE(cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)), 1L);
        QCOMPARE(cn.errors().Count(), 0);

        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(QStringLiteral("SELECT nonsense FROM %1").arg(t)));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)));
        QVERIFY(cn.InTransaction());
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (3)").arg(t));
        cn.CommitTrans();
        QCOMPARE(count(cn, t), 3L);
    }

    // Rows sent without waiting are written in order with what runs after
    // them, and kept by the commit; on SQLite each runs at once.
    void sentRowsAreWrittenInOrder()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        const auto row = [&](int k) { return QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k); };
        QCOMPARE(cn.Send(row(1)), 0);   // outside a transaction: at once
        QVERIFY(!cn.Pending());
        cn.BeginTrans();
        QList<int> numbers;
        for (int k = 2; k <= 6; ++k)
            numbers << cn.Send(row(k));
        if (isPg()) {
            // A shape goes unwaited once the server has prepared it (its
            // second run prepares it).
            QCOMPARE(numbers.at(0), 0);
            QVERIFY(numbers.at(1) > 0);
            for (int i = 2; i < numbers.size(); ++i)
                QCOMPARE(numbers.at(i), numbers.at(i - 1) + 1);
            QVERIFY(cn.Pending());
        } else {
            QCOMPARE(numbers, QList<int>({0, 0, 0, 0, 0}));
            QVERIFY(!cn.Pending());
        }
        // The read that follows sees every row sent before it.
        QCOMPARE(cn.Query(QStringLiteral("SELECT MAX(K) AS M FROM %1").arg(t)).Value(QStringLiteral("M")).toInt(), 6);
        QVERIFY(!cn.Pending());
        cn.Send(QStringLiteral("UPDATE %1 SET N = 'x' WHERE K = 6").arg(t));
        cn.Send(row(7));
        cn.Settle();
        QVERIFY(!cn.Pending());
        cn.Send(row(8));
        cn.CommitTrans();
        QVERIFY(!cn.Pending());
        QCOMPARE(cn.FailedSend(), 0);
        QCOMPARE(count(cn, t), 8L);
        QCOMPARE(cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 6").arg(t)).Value(QStringLiteral("N")).toString(),
                 QStringLiteral("x"));
        // A long run of rows: answered on the way, none lost.
        cn.BeginTrans();
        for (int k = 100; k < 1100; ++k)
            cn.Send(row(k));
        cn.CommitTrans();
        QCOMPARE(count(cn, t), 1008L);
    }

    // A row sent that fails ends the transaction: the call that reads its
    // answer raises its failure and names it, nothing sent or run after it
    // is written, every later call raises until the rollback, and the
    // rollback leaves what was committed before. On SQLite the row fails
    // at once, as Execute fails.
    void aFailedSentRowEndsTheTransaction()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        const auto row = [&](int k) { return QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k); };
        cn.Execute(row(1));
        cn.Execute(row(2));
        // Each way of reading the answers: a read, Settle, the commit.
        for (int way = 0; way < 3; ++way) {
            cn.BeginTrans();
            cn.Send(row(10 + way));
            int failing = 0;
            try {
                failing = cn.Send(row(1));   // the key is taken
                QVERIFY(isPg());
            } catch (const Platform::ComError&) {
                QVERIFY(!isPg());
                QVERIFY(cn.errors().HasDuplicateKey());
                QCOMPARE(cn.FailedSend(), 0);
                cn.RollbackTrans();
                continue;
            }
            QVERIFY(failing > 0);
            cn.Send(row(20 + way));   // after the failure: never written
            try {
                if (way == 0)
                    cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM %1").arg(t));
                else if (way == 1)
                    cn.Settle();
                else
                    cn.CommitTrans();
                QFAIL("the failure of the row sent must be raised");
            } catch (const Platform::ComError& e) {
                QCOMPARE(e.Number(), -2147217900L);
            }
            QVERIFY(cn.errors().HasDuplicateKey());
            QCOMPARE(cn.FailedSend(), failing);
            QVERIFY(cn.SendErrors().HasDuplicateKey());
            QVERIFY(!cn.Pending());
            if (way < 2) {
                QVERIFY(cn.InTransaction());
                QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(row(30)));
                QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Send(row(31)));
                cn.RollbackTrans();
                QCOMPARE(cn.FailedSend(), 0);
            }
            QVERIFY(!cn.InTransaction());
        }
        QCOMPARE(count(cn, t), 2L);
        // The connection goes on.
        cn.BeginTrans();
        cn.Send(row(3));
        cn.CommitTrans();
        QCOMPARE(count(cn, t), 3L);
    }

    void duplicateKeyIsFlagged()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (7, 'first')").arg(t));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (7, 'second')").arg(t)));
        QVERIFY(cn.errors().HasDuplicateKey());
        QVERIFY(!cn.errors().Item(0).SQLState.isEmpty());
        Recordset rs = cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 7").arg(t));
        QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QStringLiteral("first"));
    }

    // Rows of one insert shape with NULLs in other columns from row to row
    // share one prepared statement: each row keeps its own texts (quotes,
    // kana, kanji, characters beyond the basic plane, empty) and numbers,
    // and each failure of the shape once prepared (a text too long for its
    // column, a key taken, a NULL where none may stand) is the failure its
    // first run on another connection gives.
    void rowsOfOneShapeKeepTheirValuesAndFailures()
    {
        Connection cn;
        open(cn);
        const QString t = QStringLiteral("TS%1").arg(++m_tableNo);
        cn.Execute(QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, A varchar(40) NOT NULL, "
                                  "B nvarchar(20), C varchar(4), M numeric(13,4))").arg(t));
        const QStringList texts = {QStringLiteral("plain"), QStringLiteral("O'Neil 'a''b'"), QStringLiteral("ｶﾀｶﾅ ｶﾞ"),
                                   QStringLiteral("日本語の名前"), QStringLiteral("😀𠮷x😀"), QString(),
                                   QStringLiteral("''"), QStringLiteral("é ü")};
        const QStringList shortTexts = {QStringLiteral("ab"), QStringLiteral("ｶﾅ"), QStringLiteral("日本"),
                                        QStringLiteral("😀"), QString(), QStringLiteral("'x'"), QStringLiteral("é")};
        struct Expected {
            QString a;
            QVariant b, c, m;
        };
        QList<Expected> rows;
        const auto insert = [&](Connection& on, int k, const QString& a, const QVariant& b, const QVariant& c,
                                const QVariant& m) {
            const auto text = [](const QVariant& v) { return v.isNull() ? Sql::Null() : Sql::Text(v.toString()); };
            return on.Execute(QStringLiteral("INSERT INTO %1 (K, A, B, C, M) VALUES (%2, %3, %4, %5, %6)")
                                  .arg(t, QString::number(k), Sql::Text(a), text(b), text(c),
                                       m.isNull() ? Sql::Null() : Sql::Number(m.toString())));
        };
        for (int k = 0; k < 16; ++k) {
            Expected e;
            e.a = texts.at(k % texts.size());
            if (k % 3 != 0)
                e.b = texts.at((k + 1) % texts.size());
            if (k % 2 != 0)
                e.c = shortTexts.at(k % shortTexts.size());
            if (k % 4 != 0)
                e.m = k % 5 == 0 ? QStringLiteral("-%1").arg(k) : QStringLiteral("%1.25").arg(k);
            QCOMPARE(insert(cn, k, e.a, e.b, e.c, e.m), 1L);
            rows.append(e);
        }
        Recordset rs = cn.Query(QStringLiteral("SELECT K, A, B, C, M FROM %1 ORDER BY K").arg(t));
        for (int k = 0; k < rows.size(); ++k, rs.MoveNext()) {
            QVERIFY(!rs.Eof());
            QCOMPARE(rs.Value(QStringLiteral("K")).toInt(), k);
            QCOMPARE(rs.Value(QStringLiteral("A")).toString(), rows.at(k).a);
            QCOMPARE(rs.Fields(QStringLiteral("B")).IsNull(), rows.at(k).b.isNull());
            QCOMPARE(rs.Value(QStringLiteral("B")).toString(), rows.at(k).b.toString());
            QCOMPARE(rs.Fields(QStringLiteral("C")).IsNull(), rows.at(k).c.isNull());
            QCOMPARE(rs.Value(QStringLiteral("C")).toString(), rows.at(k).c.toString());
            QCOMPARE(rs.Fields(QStringLiteral("M")).IsNull(), rows.at(k).m.isNull());
            if (!rows.at(k).m.isNull())
                QCOMPARE(rs.Value(QStringLiteral("M")).toDouble(), rows.at(k).m.toString().toDouble());
        }
        QVERIFY(rs.Eof());
        rs.Close();

        struct Failure {
            const char* what;
            int k;
            QString a;
            QVariant b, c;
        };
        const QList<Failure> failures = {
            {"a text too long for its column", 100, QStringLiteral("x"), {}, QStringLiteral("日本語")},
            {"a key taken", 3, QStringLiteral("y"), QStringLiteral("b"), {}},
            {"a NULL where none may stand", 101, QString(), QStringLiteral("b"), {}},
        };
        for (const Failure& f : failures) {
            const auto fails = [&](Connection& on, bool nullA) {
                try {
                    if (nullA)
                        on.Execute(QStringLiteral("INSERT INTO %1 (K, A, B, C, M) VALUES (%2, NULL, %3, NULL, 1)")
                                       .arg(t, QString::number(f.k), Sql::Text(f.b.toString())));
                    else
                        insert(on, f.k, f.a, f.b, f.c, QStringLiteral("1"));
                } catch (const Platform::ComError&) {
                    return on.errors().Count() == 1 ? on.errors().Item(0) : Error{};
                }
                return Error{};
            };
            const bool nullA = f.a.isNull();
            // The shape's first run, on a connection that never met it.
            Connection first;
            open(first);
            const Error expected = fails(first, nullA);
            QVERIFY2(!expected.SQLState.isEmpty(), f.what);
            // Twice on the connection that prepared it.
            for (int again = 0; again < 2; ++again) {
                const Error got = fails(cn, nullA);
                QVERIFY2(!got.SQLState.isEmpty(), f.what);
                QCOMPARE(got.SQLState, expected.SQLState);
                QCOMPARE(got.NativeError, expected.NativeError);
                QCOMPARE(got.Description, expected.Description);
                QCOMPARE(got.DuplicateKey, expected.DuplicateKey);
            }
        }
        QCOMPARE(count(cn, t), long(rows.size()));
        // The shape goes on.
        QCOMPARE(insert(cn, 200, QStringLiteral("z"), {}, QStringLiteral("ok"), {}), 1L);
    }

    void rollbackUndoesTheTransaction()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t));
        QCOMPARE(cn.Execute(QStringLiteral("UPDATE %1 SET N = 'x'").arg(t)), 2L);
        QCOMPARE(count(cn, t), 2L);
        cn.RollbackTrans();
        QVERIFY(!cn.InTransaction());
        QCOMPARE(count(cn, t), 1L);
        Recordset rs = cn.Query(QStringLiteral("SELECT N FROM %1").arg(t));
        QVERIFY(rs.Fields(QStringLiteral("N")).IsNull());
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.CommitTrans());
    }

    void readersSeeCommittedRowsWhileATransactionIsOpen()
    {
        Connection writer, reader;
        open(writer);
        open(reader);
        const QString t = newTable(writer);
        writer.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        writer.BeginTrans();
        writer.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t));
        QCOMPARE(count(reader, t), 1L);
        writer.CommitTrans();
        QCOMPARE(count(reader, t), 2L);
        // The reader's own transaction does not stop it either.
        reader.BeginTrans();
        QCOMPARE(count(reader, t), 2L);
        reader.CommitTrans();
    }

    void keyOrderWithoutOrderBy()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        for (int k : {30, 10, 20})
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k));
        // Make the physical order differ from the key order on both engines.
        cn.Execute(QStringLiteral("UPDATE %1 SET N = 'changed' WHERE K = 10").arg(t));
        QList<qlonglong> keys;
        for (Recordset rs = cn.Query(QStringLiteral("SELECT * FROM %1 WHERE K > 0;").arg(t)); !rs.Eof(); rs.MoveNext())
            keys.append(rs.Value(QStringLiteral("K")).toLongLong());
        QCOMPARE(keys, (QList<qlonglong>{10, 20, 30}));
        Recordset a = cn.Query(QStringLiteral("SELECT N FROM %1 a WHERE a.K >= 20").arg(t));
        QCOMPARE(a.Value(QStringLiteral("N")).toString(), QStringLiteral("n20"));
        Recordset desc = cn.Query(QStringLiteral("SELECT K FROM %1 ORDER BY K DESC").arg(t));
        QCOMPARE(desc.Value(QStringLiteral("K")).toLongLong(), 30);
    }

    void staticCursorMoves()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        for (int k = 1; k <= 3; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (%2)").arg(t).arg(k));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT K FROM %1").arg(t), cn, adOpenStatic, adLockReadOnly);
        QCOMPARE(rs.RecordCount(), 3L);
        QVERIFY(!rs.Bof());
        rs.MoveLast();
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 3);
        rs.MovePrevious();
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 2);
        rs.MovePrevious();
        rs.MovePrevious();
        QVERIFY(rs.Bof());
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.MovePrevious());
        rs.MoveFirst();
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 1);

        Recordset empty;
        empty.Open(QStringLiteral("SELECT K FROM %1 WHERE K > 99").arg(t), cn, adOpenKeyset, adLockOptimistic);
        QVERIFY(empty.Eof());
        QVERIFY(empty.Bof());
        QCOMPARE(empty.RecordCount(), 0L);

        Recordset forward = cn.Query(QStringLiteral("SELECT K FROM %1").arg(t));
        QCOMPARE(forward.RecordCount(), -1L);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, forward.MovePrevious());
    }

    // The condition screens look items up in a catalogue opened once:
    // MoveFirst, then Find "NO = n".
    void findSearchesFromTheCurrentRow()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (1, 'ﾀﾅｶ', '2015/04/01', 10)").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (2, 'O''Neil', '2015/04/02', 20.5)").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (3, 'たなか', NULL, NULL)").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (12, 'abc', '2016/01/01', 10)").arg(t));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1").arg(t), cn, adOpenStatic, adLockReadOnly);
        auto at = [&rs] { return rs.Eof() || rs.Bof() ? -1LL : rs.Value(QStringLiteral("K")).toLongLong(); };
        rs.Find(QStringLiteral("K = 12"));
        QCOMPARE(at(), 12LL);
        rs.MoveFirst();
        rs.Find(QStringLiteral("K = 5"));
        QVERIFY(rs.Eof());
        rs.MoveFirst();
        rs.Find(QStringLiteral("m = 10"));           // the current row counts
        QCOMPARE(at(), 1LL);
        rs.Find(QStringLiteral("M = 10"), 1);        // skipping it finds the next
        QCOMPARE(at(), 12LL);
        rs.MoveFirst();
        rs.Find(QStringLiteral("N = 'o''neil'"));    // texts as the shop collation compares them
        QCOMPARE(at(), 2LL);
        rs.Find(QStringLiteral("N LIKE 'ﾀﾅｶ*'"));
        QCOMPARE(at(), 3LL);
        rs.MoveFirst();
        rs.Find(QStringLiteral("D >= #2015/04/02#"));
        QCOMPARE(at(), 2LL);
        rs.MoveFirst();
        rs.Find(QStringLiteral("D = NULL"));
        QCOMPARE(at(), 3LL);
        rs.MoveLast();
        rs.Find(QStringLiteral("M < 20"), 0, adSearchBackward);
        QCOMPARE(at(), 12LL);
        rs.Find(QStringLiteral("K > 100"), 0, adSearchBackward);
        QVERIFY(rs.Bof());
        rs.MoveFirst();
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Find(QStringLiteral("K = 1 OR K = 2")));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Find(QStringLiteral("NOPE = 1")));
        QCOMPARE(at(), 1LL);                         // a refused criterion does not move
    }

    void updatableRecordsetAddsChangesAndDeletes()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N, M) VALUES (1, 'one', 1.5)").arg(t));

        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE K > 0").arg(t), cn, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs.Fields(QStringLiteral("K")) = 2;
        rs.Fields(QStringLiteral("n")) = QStringLiteral("it's two");
        rs.Fields(QStringLiteral("D")) = QStringLiteral("2015/4/1");
        rs.Fields(QStringLiteral("M")) = QStringLiteral("1,200.0000");
        rs.Update();
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 2);
        QCOMPARE(rs.Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
        QCOMPARE(rs.Fields(QStringLiteral("M")).Text(), QStringLiteral("1200"));
        QCOMPARE(rs.RecordCount(), 2L);

        rs.MoveFirst();
        rs.Fields(QStringLiteral("N")).SetValue(QVariant());
        rs.Fields(QStringLiteral("D")).SetValue(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        rs.Update();

        Recordset check = cn.Query(QStringLiteral("SELECT * FROM %1").arg(t));
        QVERIFY(check.Fields(QStringLiteral("N")).IsNull());
        QCOMPARE(check.Fields(QStringLiteral("D")).Text(), QStringLiteral("2020/01/02 03:04:05"));
        check.MoveNext();
        QCOMPARE(check.Value(QStringLiteral("N")).toString(), QStringLiteral("it's two"));

        rs.MoveFirst();
        rs.Delete();
        rs.MoveNext();
        QCOMPARE(rs.Value(QStringLiteral("K")).toLongLong(), 2);
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(count(cn, t), 1L);

        // A read-only recordset refuses changes.
        Recordset ro = cn.Query(QStringLiteral("SELECT * FROM %1").arg(t));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, ro.Fields(QStringLiteral("N")).SetValue(QStringLiteral("x")));
        // A text that is not a number does not go into a number column.
        rs.MoveFirst();
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 { rs.Fields(QStringLiteral("M")) = QStringLiteral("1; DELETE FROM x"); rs.Update(); });
        rs.CancelUpdate();
        QCOMPARE(count(cn, t), 1L);
    }

    void optimisticLockFailsRatherThanOverwrites()
    {
        Connection mine, theirs;
        open(mine);
        open(theirs);
        const QString t = newTable(mine);
        mine.Execute(QStringLiteral("INSERT INTO %1 (K, N, D, M) VALUES (1, 'old', '2015/04/01 10:20:30', 2.25)").arg(t));

        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE K = 1").arg(t), mine, adOpenKeyset, adLockOptimistic);
        // Unchanged elsewhere: the update goes through (dates and decimals compare equal).
        rs.Fields(QStringLiteral("N")) = QStringLiteral("mine 1");
        rs.Update();

        theirs.Execute(QStringLiteral("UPDATE %1 SET N = 'theirs' WHERE K = 1").arg(t));
        rs.Fields(QStringLiteral("N")) = QStringLiteral("mine 2");
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Update());
        QVERIFY(mine.errors().Count() > 0);
        rs.CancelUpdate();
        Recordset check = theirs.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 1").arg(t));
        QCOMPARE(check.Value(QStringLiteral("N")).toString(), QStringLiteral("theirs"));

        theirs.Execute(QStringLiteral("UPDATE %1 SET M = 3 WHERE K = 1").arg(t));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, rs.Delete());
        QCOMPARE(count(mine, t), 1L);
    }

    void commandWithParametersAndProcedures()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        Command insert;
        insert.ActiveConnection = &cn;
        insert.CommandText = QStringLiteral("INSERT INTO %1 (K, N) VALUES (?, ?)").arg(t);
        insert.Append(QStringLiteral("K"), adParamInput, 5);
        insert.Append(QStringLiteral("N"), adParamInput, QStringLiteral("what?'"));
        QCOMPARE(insert.Execute(), 1L);

        RegisterProcedure(QStringLiteral("SP_TEST_SND"), [t](Connection& c, QList<Parameter>& params) {
            c.Execute(QStringLiteral("UPDATE %1 SET N = %2 WHERE K = %3")
                          .arg(t, Sql::Text(params.at(1).Value.toString()), Sql::Value(params.at(0).Value)));
            params[2].Value = QStringLiteral("done");
            return 42;
        });
        Command call;
        call.ActiveConnection = &cn;
        call.CommandTimeout = 0;
        call.CommandText = QStringLiteral("{? = call SP_TEST_SND (?,?,?)}");
        call.Append(QStringLiteral("RETURN_VALUE"), adParamReturnValue);
        call.Append(QStringLiteral("p1"), adParamInput, 5);
        call.Append(QStringLiteral("p2"), adParamInput, QStringLiteral("via procedure"));
        call.Append(QStringLiteral("p3"), adParamOutput);
        call.Execute();
        QCOMPARE(call.ParameterValue(QStringLiteral("RETURN_VALUE")).toInt(), 42);
        QCOMPARE(call.ParameterValue(QStringLiteral("p3")).toString(), QStringLiteral("done"));
        QCOMPARE(cn.CommandTimeout, 30);
        Recordset rs = cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 5").arg(t));
        QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QStringLiteral("via procedure"));

        Command missing;
        missing.ActiveConnection = &cn;
        missing.CommandType = adCmdStoredProc;
        missing.CommandText = QStringLiteral("SP_NOT_THERE");
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, missing.Execute());
        QCOMPARE(cn.errors().Count(), 1);
    }

    void schemaFollowsDdl()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("ALTER TABLE %1 ADD X datetime").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, X) VALUES (1, '2016/02/29 00:00:00')").arg(t));
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1").arg(t), cn, adOpenKeyset, adLockOptimistic);
        QCOMPARE(rs.FieldCount(), 5);
        QCOMPARE(rs.Value(QStringLiteral("X")).toDateTime().date(), QDate(2016, 2, 29));
        rs.Fields(QStringLiteral("X")) = QDate(2016, 3, 1);
        rs.Update();
        QCOMPARE(rs.Fields(QStringLiteral("X")).Text(), QStringLiteral("2016/03/01"));
    }

    // A text that changes the tables changes them each time it comes again,
    // kept translation or not: the next statements read the table it made.
    void aRepeatedTableChangeIsFollowedEachTime()
    {
        Connection cn;
        open(cn);
        const QString t = QStringLiteral("RPT%1").arg(QRandomGenerator::global()->bounded(1000000));
        const QString asDate = QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, X datetime)").arg(t);
        const QString asText = QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, X varchar(20))").arg(t);
        const QString drop = QStringLiteral("DROP TABLE %1").arg(t);
        const QString insert = QStringLiteral("INSERT INTO %1 (K, X) VALUES (1, '20160229')").arg(t);
        const QString read = QStringLiteral("SELECT X FROM %1 WHERE K = 1").arg(t);
        for (int round = 0; round < 4; ++round) {
            for (const bool date : {true, false}) {
                cn.Execute(date ? asDate : asText);
                cn.Execute(insert);
                Recordset rs = cn.Query(read);
                const QVariant x = rs.Value(QStringLiteral("X"));
                rs.Close();
                if (date) {
                    QCOMPARE(x.typeId(), QMetaType::QDateTime);
                    QCOMPARE(x.toDateTime(), QDateTime(QDate(2016, 2, 29), QTime(0, 0)));
                } else {
                    QCOMPARE(x.typeId(), QMetaType::QString);
                    QCOMPARE(x.toString(), QStringLiteral("20160229"));
                }
                cn.Execute(drop);
            }
        }
    }

    void commandTimeOutStopsALongQuery()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        for (int step = 1; step <= 1024; step *= 2)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) SELECT K + %2 FROM %1").arg(t).arg(step));
        QCOMPARE(count(cn, t), 2048L);
        cn.CommandTimeout = 1;
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 cn.Query(QStringLiteral("SELECT COUNT(*) AS CNT FROM %1 a, %1 b, %1 c").arg(t)));
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(cn.errors().Count(), 1);
        QCOMPARE(cn.errors().Item(0).SQLState, QStringLiteral("HYT00"));
        QCOMPARE(cn.errors().Item(0).Number, -2147217871L);
        checkOwnWords(cn.errors(), kTimeoutText);
        cn.CommandTimeout = 30;
        QCOMPARE(count(cn, t), 2048L);
    }

    void writerWaitsForAnotherWriterUntilItsTimeOut()
    {
        Connection first, second;
        open(first);
        open(second);
        const QString t = newTable(first);
        first.BeginTrans();
        first.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        second.CommandTimeout = 1;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, second.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)));
        QVERIFY(second.errors().Count() > 0);
        QCOMPARE(second.errors().Item(0).SQLState, QStringLiteral("HYT00"));
        checkOwnWords(second.errors(), isPg() ? kTimeoutText : kLockTimeoutText);
        first.CommitTrans();
        // Once the first writer is done, the second one goes through (and
        // meets the committed key).
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, second.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)));
        QVERIFY(second.errors().HasDuplicateKey());
        QCOMPARE(second.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t)), 1L);
    }

    // BeginTrans waits for another writer as long as the connection's
    // command time-out allows, whatever a statement before it waited (a
    // read without limit, the schema read); with 0 it waits until the
    // writer is done.
    void beginWaitsForAnotherWriterUpToItsTimeOut()
    {
        if (isPg())
            QSKIP("PostgreSQL takes no lock when a transaction begins");
        Connection holder, waiter;
        open(holder);
        open(waiter);
        waiter.CommandTimeout = 0;
        const QString t = newTable(holder);
        QCOMPARE(count(waiter, t), 0L);   // the new table read without limit
        const struct {
            int timeout;
            bool gives_up;
        } cases[] = {{1, true}, {0, false}, {30, false}};
        long rows = 0;
        for (const auto& c : cases) {
            holder.BeginTrans();
            holder.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (%2)").arg(t).arg(++rows));
            // The writer ends after three seconds: a waiter of one second
            // has given up by then.
            std::thread writer([&holder] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                holder.CommitTrans();
            });
            waiter.CommandTimeout = c.timeout;
            bool began = false;
            try {
                waiter.BeginTrans();
                began = true;
            } catch (const Platform::ComError&) {
            }
            writer.join();
            QCOMPARE(!began, c.gives_up);
            if (c.gives_up) {
                QCOMPARE(waiter.errors().Count(), 1);
                QCOMPARE(waiter.errors().Item(0).Number, -2147217871L);
                QCOMPARE(waiter.errors().Item(0).SQLState, QStringLiteral("HYT00"));
                checkOwnWords(waiter.errors(), kLockTimeoutText);
                QVERIFY(!waiter.InTransaction());
                continue;
            }
            waiter.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (%2)").arg(t).arg(++rows));
            waiter.CommitTrans();
        }
        QCOMPARE(count(holder, t), rows);
    }

    // On PostgreSQL a read by range or by pattern is planned for its values
    // every time (never kept prepared, so the server never serves it a plan
    // made for no value in particular); a read by equality is kept prepared,
    // and so is the read of the first row in the order its ranges compare.
    void readsByRangeOrPatternArePlannedForTheirValues()
    {
        if (!isPg())
            QSKIP("PostgreSQL keeps plans of prepared statements");
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        for (int k = 1; k <= 9; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k));
        for (int round = 0; round < 8; ++round) {
            QCOMPARE(cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM %1 WHERE K >= %2").arg(t).arg(round + 1))
                         .Value(QStringLiteral("C")).toInt(), 9 - round);
            QCOMPARE(cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM %1 WHERE N LIKE 'N%2%'").arg(t).arg(round + 1))
                         .Value(QStringLiteral("C")).toInt(), 1);
            QCOMPARE(cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = %2").arg(t).arg(round + 1))
                         .Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(round + 1));
            // The highest key of a range, and the lowest.
            QCOMPARE(cn.Query(QStringLiteral("SELECT TOP 1 K FROM %1 WHERE K >= %2 AND K <= %3 ORDER BY K DESC")
                                  .arg(t).arg(round).arg(round + 1))
                         .Value(QStringLiteral("K")).toInt(), round + 1);
            QCOMPARE(cn.Query(QStringLiteral("SELECT TOP 1 N FROM %1 WHERE K > %2 ORDER BY K").arg(t).arg(round + 1))
                         .Value(QStringLiteral("N")).toString(), QStringLiteral("n%1").arg(round + 2));
            // Ordered by another column than its range: planned per value.
            QCOMPARE(cn.Query(QStringLiteral("SELECT TOP 1 N FROM %1 WHERE K > %2 ORDER BY N DESC").arg(t).arg(round))
                         .Value(QStringLiteral("N")).toString(), QStringLiteral("n9"));
        }
        // The session's prepared statements that read the table with op (the
        // layer's own reads of the catalogue may be prepared beside them).
        const auto prepared = [&](const char* op) {
            return cn.Query(QStringLiteral("SELECT COUNT(*) AS C FROM pg_prepared_statements WHERE statement LIKE '%") + t
                            + QStringLiteral("%") + QLatin1String(op) + QStringLiteral(" $%' ESCAPE '!'"))
                .Value(QStringLiteral("C")).toInt();
        };
        QCOMPARE(prepared(">="), 1);   // the first row of a range by its order only
        QCOMPARE(prepared("LIKE"), 0);
        QCOMPARE(prepared(">"), 1);    // the first after a key
        QCOMPARE(prepared("="), 2);    // the read by key and the same first row
    }

    // A statement kept prepared reads the columns a table has now, after
    // another connection changed the table.
    void preparedReadsFollowColumnsAddedElsewhere()
    {
        Connection reader, other;
        open(reader);
        open(other);
        const QString t = newTable(other);
        for (int k = 1; k <= 3; ++k)
            other.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, 'n%2')").arg(t).arg(k));
        for (int k = 1; k <= 3; ++k) {
            Recordset rs = reader.Query(QStringLiteral("SELECT * FROM %1 WHERE K = %2").arg(t).arg(k));
            QCOMPARE(rs.FieldCount(), 4);
        }
        other.Execute(QStringLiteral("ALTER TABLE %1 ADD X varchar(10)").arg(t));
        other.Execute(QStringLiteral("UPDATE %1 SET X = 'x' + N").arg(t));
        for (int k = 1; k <= 3; ++k) {
            Recordset rs = reader.Query(QStringLiteral("SELECT * FROM %1 WHERE K = %2").arg(t).arg(k));
            QCOMPARE(rs.FieldCount(), 5);
            QCOMPARE(rs.Value(QStringLiteral("X")).toString(), QStringLiteral("xn%1").arg(k));
        }
        other.Execute(QStringLiteral("ALTER TABLE %1 ADD Y int").arg(t));
        reader.BeginTrans();
        Recordset inside = reader.Query(QStringLiteral("SELECT * FROM %1 WHERE K = 2").arg(t));
        QCOMPARE(inside.FieldCount(), 6);
        reader.CommitTrans();
    }

    void tablesCreatedByAnotherConnectionAreKnown()
    {
        Connection early, other;
        open(early);
        open(other);
        const QString t = newTable(other);
        other.Execute(QStringLiteral("INSERT INTO %1 (K, D) VALUES (1, '20150401')").arg(t));
        // The date column is known as a date, so the literal compares as one.
        Recordset rs = early.Query(QStringLiteral("SELECT D FROM %1 WHERE D = '2015/4/1'").arg(t));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
    }

    // Connections started ahead: the opens that follow take them, the
    // server having started each before its open was called.
    void anOpenTakesAConnectionStartedAhead()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        // A string of its own, so that no idle connection of other cases
        // is taken instead.
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead");
        const PoolCounts before = ConnectionPoolCounts();
        ConnectAhead(cs, 3);
        Connection a;
        a.Open(cs);
        // The server's clock a while after the first open has returned: the
        // server takes a started connection whether or not the program polls
        // it, but on a busy machine it may take it a little after the first
        // open has finished. A connection opened only at its own call starts
        // after this time in any case.
        QThread::msleep(500);
        const QDateTime firstOpened = a.Query(QStringLiteral("SELECT GETDATE() AS T")).Value(QStringLiteral("T")).toDateTime();
        Connection b, c;
        b.Open(cs);
        c.Open(cs);
        QCOMPARE(ConnectionPoolCounts().opened - before.opened, 3L);
        QSet<qlonglong> pids;
        for (Connection* cn : {&a, &b, &c}) {
            pids.insert(backendPid(*cn).toLongLong());
            QCOMPARE(cn->Query(QStringLiteral("SELECT 1 AS ONE")).Value(QStringLiteral("ONE")).toLongLong(), 1LL);
        }
        QCOMPARE(pids.size(), 3);
        for (Connection* cn : {&b, &c}) {
            Recordset rs = cn->Query(QStringLiteral("SELECT backend_start AS S FROM pg_stat_activity WHERE pid = ") +
                                     QString::number(backendPid(*cn).toLongLong()));
            QVERIFY2(rs.Value(QStringLiteral("S")).toDateTime() < firstOpened,
                     "the connection was started only when its open was called");
        }
        // A fourth open finds nothing started and opens anew.
        Connection d;
        d.Open(cs);
        QCOMPARE(ConnectionPoolCounts().opened - before.opened, 4L);
    }

    // Connections started while the program works on another one move on
    // at its statements: the server has made them before their own opens,
    // however long those come after.
    void startedConnectionsMoveOnWhileAnotherWorks()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_moving");
        Connection a;
        a.Open(cs);
        ConnectAhead(cs, 2);
        const QString sessions = QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity "
                                                "WHERE application_name = 'ahead_moving'");
        QDeadlineTimer deadline(10000);
        qlonglong made = a.Query(sessions).Value(QStringLiteral("N")).toLongLong();
        while (made < 3 && !deadline.hasExpired()) {
            QThread::msleep(20);
            made = a.Query(sessions).Value(QStringLiteral("N")).toLongLong();
        }
        QCOMPARE(made, 3LL);
        const PoolCounts before = ConnectionPoolCounts();
        Connection b, c;
        b.Open(cs);
        c.Open(cs);
        QCOMPARE(ConnectionPoolCounts().opened - before.opened, 2L);
        QCOMPARE(a.Query(sessions).Value(QStringLiteral("N")).toLongLong(), 3LL);
    }

    // A started connection sends its session's settings as soon as it is
    // made: the server runs them (a new server process's slowest statement)
    // before the open that takes the connection, which then reads the answer
    // and has its settings.
    void aStartedConnectionSetsItsSessionUpBeforeItsOpen()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_settings");
        Connection a;
        a.Open(cs);
        ConnectAhead(cs, 2);
        const QString ran = QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE application_name = "
                                           "'ahead_settings' AND pid <> pg_backend_pid() AND query LIKE 'SET DateStyle%'");
        QDeadlineTimer deadline(10000);
        while (a.Query(ran).Value(QStringLiteral("N")).toLongLong() < 2 && !deadline.hasExpired())
            QThread::msleep(20);
        QCOMPARE(a.Query(ran).Value(QStringLiteral("N")).toLongLong(), 2LL);
        for (int i = 0; i < 2; ++i) {
            Connection b;
            b.Open(cs);
            Recordset rs = b.Query(QStringLiteral("SELECT current_setting('DateStyle') AS D, "
                                                  "current_setting('parallel_setup_cost') AS W, "
                                                  "CAST('2015-04-01' AS DATE) AS V"));
            QCOMPARE(rs.Value(QStringLiteral("D")).toString(), QStringLiteral("ISO, YMD"));
            // Only a read of most of a large table goes to parallel workers.
            QCOMPARE(rs.Value(QStringLiteral("W")).toString(), QStringLiteral("20000"));
            QCOMPARE(rs.Value(QStringLiteral("V")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
            b.Close();
            CloseIdleConnections(cs);
        }
    }

    // While a connection waits for its reply, the connections started
    // ahead move on: the server makes them and runs their sessions' settings
    // during the wait, with no statement of the program in between.
    void startedConnectionsMoveOnWhileAnotherWaits()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_waiting");
        Connection a;
        a.Open(cs);
        ConnectAhead(cs, 2);
        a.Execute(QStringLiteral("SELECT pg_sleep(1.5)"));
        // Read by a client of its own, which moves nothing.
        const QByteArray ran = pgValue(m_pgAdmin + " dbname=" + m_pgDb,
                                       "SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = "
                                       "'ahead_waiting' AND query LIKE 'SET DateStyle%'");
        QCOMPARE(ran, QByteArray("2"));
        for (int i = 0; i < 2; ++i) {
            Connection b;
            b.Open(cs);
            QCOMPARE(b.Query(QStringLiteral("SELECT current_setting('DateStyle') AS D")).Value(QStringLiteral("D")).toString(),
                     QStringLiteral("ISO, YMD"));
        }
    }

    // A connection started ahead sends its first request as soon as the
    // server has accepted it, before the program goes on to other work: the
    // server answers meanwhile. (A listening socket of the test's own stands
    // for the server and records what arrives.)
    void aStartedConnectionSendsItsFirstRequestAtOnce()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) == 0);
        QVERIFY(::listen(listener, 4) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0);
        const QString cs = QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=%1 dbname=shop user=postgres "
                                          "connect_timeout=2")
                               .arg(ntohs(addr.sin_port));
        ConnectAhead(cs, 1);
        // Nothing of the layer runs from here on.
        const int peer = ::accept(listener, nullptr, nullptr);
        QVERIFY(peer >= 0);
        pollfd fd{peer, POLLIN, 0};
        const int ready = ::poll(&fd, 1, 2000);
        char request[8] = {};
        const ssize_t got = ready > 0 ? ::recv(peer, request, sizeof request, 0) : 0;
        ::close(peer);
        ::close(listener);
        QVERIFY2(got > 0, "nothing arrived before the program's next call of the layer");
        // The open that takes it fails at its own call.
        Connection cn;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Open(cs));
    }

    // The first session a process makes to a server reads the list of tables
    // with its settings, in the same round trip: its open sends nothing of
    // its own before the program's first statement, and knows the tables
    // (a text column compares as SQL Server compares it). Later sessions
    // of the same server do not read the list again.
    void theFirstSessionReadsTheTablesWithItsSettings()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        Connection setup;
        open(setup);
        const QString t = newTable(setup);
        setup.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (1, 'ABC')").arg(t));
        // A string of its own: this process has made no session to it yet.
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_tables");
        const QByteArray admin = m_pgAdmin + " dbname=" + m_pgDb;
        const QByteArray lastText = "SELECT string_agg(query, '|') FROM pg_stat_activity WHERE application_name = "
                                    "'ahead_tables'";
        ConnectAhead(cs, 1);
        Connection a;
        a.Open(cs);
        const QByteArray first = pgValue(admin, lastText);
        QVERIFY2(first.startsWith("SET DateStyle") && first.contains("pg_attribute") && first.contains("indisprimary"),
                 first.constData());
        QCOMPARE(a.Query(QStringLiteral("SELECT K FROM %1 WHERE N = 'abc '").arg(t)).Value(QStringLiteral("K")).toLongLong(),
                 1LL);

        ConnectAhead(cs, 1);
        Connection b;
        b.Open(cs);
        const QByteArray texts = pgValue(admin, lastText);
        QVERIFY2(!texts.contains("pg_attribute") && texts.contains("SET DateStyle"), texts.constData());
        QCOMPARE(b.Query(QStringLiteral("SELECT K FROM %1 WHERE N = 'abc '").arg(t)).Value(QStringLiteral("K")).toLongLong(),
                 1LL);
    }

    // A session started ahead of a database whose support functions the
    // process has checked looks them up with its settings, before its open
    // (while the program works on another connection): its first statement
    // that compares texts need not. A session its open already waits for
    // looks nothing up. Where the functions are gone meanwhile, the open
    // still makes the session's settings.
    void aStartedSessionLooksTheCollationKeyUpWithItsSettings()
    {
        if (!isPg())
            QSKIP("SQLite's functions live in the program");
        const QByteArray db = m_pgDb + "_lookup";
        const QByteArray conninfo = m_pgAdmin + " dbname=" + db;
        QVERIFY(pgAdmin(m_pgAdmin, "CREATE DATABASE " + db));
        const QString cs = QStringLiteral("Provider=PostgreSQL;") + QString::fromUtf8(conninfo) +
                           QStringLiteral(" application_name=ahead_lookup");
        {
            Connection first;
            first.Open(cs);
        }
        CloseIdleConnections(cs);
        const QByteArray lastText = "SELECT string_agg(query, '|') FROM pg_stat_activity WHERE application_name = "
                                    "'ahead_lookup'";
        Connection other;
        open(other);
        for (const QString round : {QStringLiteral("ahead"), QStringLiteral("waited"), QStringLiteral("gone")}) {
            if (round == QLatin1String("gone"))
                QVERIFY(pgAdmin(conninfo, "DROP FUNCTION shop_norm(text)"));
            ConnectAhead(cs, 1);
            if (round != QLatin1String("waited")) {
                // The other connection's statements move the started one on.
                QDeadlineTimer deadline(10000);
                while (!pgValue(conninfo, lastText).startsWith("SET DateStyle") && !deadline.hasExpired())
                    other.Query(QStringLiteral("SELECT 1 AS ONE"));
            }
            Connection cn;
            cn.Open(cs);
            if (round != QLatin1String("gone")) {
                const QByteArray text = pgValue(conninfo, lastText);
                QVERIFY2(text.startsWith("SET DateStyle"), text.constData());
                QCOMPARE(text.contains("shop_norm(NULL::text)"), round == QLatin1String("ahead"));
            }
            Recordset rs = cn.Query(QStringLiteral("SELECT current_setting('DateStyle') AS D, "
                                                   "CAST('2015-04-01' AS DATE) AS V"));
            QCOMPARE(rs.Value(QStringLiteral("D")).toString(), QStringLiteral("ISO, YMD"));
            QCOMPARE(rs.Value(QStringLiteral("V")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
            rs.Close();
            cn.Close();
            CloseIdleConnections(cs);
        }
        pgAdmin(m_pgAdmin, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
    }

    // A connection started ahead that the server dropped before its open
    // took it (a sign-in left unanswered past the server's time-out, a
    // session ended by an administrator) is replaced by a new one: the open
    // succeeds while the server is there.
    void anOpenReplacesAStartedConnectionTheServerDropped()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_dropped");
        Connection a;
        a.Open(cs);
        ConnectAhead(cs, 1);
        const QString others = QStringLiteral("FROM pg_stat_activity WHERE application_name = 'ahead_dropped' "
                                              "AND pid <> pg_backend_pid()");
        const QString count = QStringLiteral("SELECT COUNT(*) AS N ") + others;
        QDeadlineTimer deadline(10000);
        while (a.Query(count).Value(QStringLiteral("N")).toLongLong() < 1 && !deadline.hasExpired())
            QThread::msleep(20);
        a.Query(QStringLiteral("SELECT pg_terminate_backend(pid) AS T ") + others);
        while (a.Query(count).Value(QStringLiteral("N")).toLongLong() > 0 && !deadline.hasExpired())
            QThread::msleep(20);
        QCOMPARE(a.Query(count).Value(QStringLiteral("N")).toLongLong(), 0LL);
        Connection b;
        b.Open(cs);
        QCOMPARE(b.Query(QStringLiteral("SELECT 1 AS ONE")).Value(QStringLiteral("ONE")).toLongLong(), 1LL);
        QCOMPARE(a.Query(count).Value(QStringLiteral("N")).toLongLong(), 1LL);
    }

    // The same for a started connection that had connected and whose
    // session's start the server had answered before it was ended: the
    // open itself finds the loss and holds a new session when it returns,
    // before its first statement.
    void anOpenChecksAStartedSessionBeforeTakingIt()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString cs = m_connStr + QStringLiteral(" application_name=ahead_answered");
        Connection a;
        a.Open(cs);
        ConnectAhead(cs, 1);
        const QString others = QStringLiteral("FROM pg_stat_activity WHERE application_name = 'ahead_answered' "
                                              "AND pid <> pg_backend_pid()");
        const QString answered = QStringLiteral("SELECT COUNT(*) AS N ") + others +
                                 QStringLiteral(" AND state = 'idle' AND query LIKE 'SET DateStyle%'");
        const QString count = QStringLiteral("SELECT COUNT(*) AS N ") + others;
        QDeadlineTimer deadline(10000);
        while (a.Query(answered).Value(QStringLiteral("N")).toLongLong() < 1 && !deadline.hasExpired())
            QThread::msleep(20);
        QCOMPARE(a.Query(answered).Value(QStringLiteral("N")).toLongLong(), 1LL);
        a.Query(QStringLiteral("SELECT pg_terminate_backend(pid) AS T ") + others);
        while (a.Query(count).Value(QStringLiteral("N")).toLongLong() > 0 && !deadline.hasExpired())
            QThread::msleep(20);
        QCOMPARE(a.Query(count).Value(QStringLiteral("N")).toLongLong(), 0LL);
        Connection b;
        b.Open(cs);
        QCOMPARE(a.Query(count).Value(QStringLiteral("N")).toLongLong(), 1LL);
        QCOMPARE(b.Query(QStringLiteral("SELECT 1 AS ONE")).Value(QStringLiteral("ONE")).toLongLong(), 1LL);
    }

    // A session the server ended while the connection stood idle (an
    // administrator, a restart) is opened anew before the next step, which
    // then runs as if nothing had happened: nothing of it had gone out. A
    // transaction already open when the session ended is another matter
    // (see failureThatEndsTheTransactionIsNeverReportedAsSuccess).
    void aSessionEndedWhileIdleIsOpenedAnewForTheNextStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("read") << QStringLiteral("read");
        QTest::newRow("write") << QStringLiteral("write");
        QTest::newRow("transaction") << QStringLiteral("transaction");
        QTest::newRow("two in a row") << QStringLiteral("twice");
    }
    void aSessionEndedWhileIdleIsOpenedAnewForTheNextStep()
    {
        if (!isPg())
            QSKIP("SQLite has no server to end a session");
        QFETCH(QString, step);
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        // A prepared shape of the old session must not be taken for one of
        // the new.
        for (int k = 1; k <= 3; ++k)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, %3)").arg(t).arg(k).arg(Sql::Text(QStringLiteral("n"))));
        // The session's number, once the server has ended it.
        const auto kill = [&]() -> QVariant {
            const QVariant pid = backendPid(cn);
            pgAdmin(m_pgAdmin, "SELECT pg_terminate_backend(" + pid.toString().toLatin1() + ")");
            for (int i = 0; i < 100 && backendAlive(pid); ++i)
                QThread::msleep(20);
            return backendAlive(pid) ? QVariant() : pid;
        };
        const QVariant old = kill();
        QVERIFY(old.isValid());
        if (step == QLatin1String("read")) {
            QCOMPARE(count(cn, t), 3L);
        } else if (step == QLatin1String("write")) {
            QCOMPARE(cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (4, %2)").arg(t, Sql::Text(QStringLiteral("n")))), 1L);
            QCOMPARE(count(cn, t), 4L);
        } else if (step == QLatin1String("transaction")) {
            cn.BeginTrans();
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (4, %2)").arg(t, Sql::Text(QStringLiteral("n"))));
            cn.CommitTrans();
            QCOMPARE(count(cn, t), 4L);
        } else {
            QCOMPARE(count(cn, t), 3L);
            QVERIFY(kill().isValid());
            QCOMPARE(count(cn, t), 3L);
        }
        QCOMPARE(cn.errors().Count(), 0);
        QVERIFY(backendPid(cn) != old);
    }

    // An open that fails names what it could not reach: the file of a
    // SQLite string, the server a PostgreSQL string names (and no server
    // when it names none).
    void anOpenFailureNamesWhatItCouldNotReach_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("text");
        const QString missing = m_dir.filePath(QStringLiteral("no-such-folder/shop.db"));
        QTest::newRow("file") << (QStringLiteral("Provider=SQLite;Data Source=") + missing)
                              << QStringLiteral("データベース「%1」を開けませんでした。").arg(missing);
        QTest::newRow("server") << QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=shop user=postgres")
                                << QStringLiteral("データベース サーバー「127.0.0.1」に接続できませんでした。");
        QTest::newRow("host address")
            << QStringLiteral("Provider=PostgreSQL;hostaddr=127.0.0.1 port=1 dbname=shop user=postgres")
            << QStringLiteral("データベース サーバー「127.0.0.1」に接続できませんでした。");
    }
    void anOpenFailureNamesWhatItCouldNotReach()
    {
        QFETCH(QString, connection);
        QFETCH(QString, text);
        Connection cn;
        try {
            cn.Open(connection);
            QFAIL("the open succeeded");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Description(), text);
        }
        QCOMPARE(cn.State(), int(adStateClosed));
    }

    // The functions the translated texts call are written into a database
    // only when it lacks this version of them: an open writes nothing into a
    // database that has them, and replaces another version.
    void supportFunctionsAreWrittenOnlyWhenNotCurrent()
    {
        if (!isPg())
            QSKIP("SQLite's functions live in the program");
        {
            Connection first;
            open(first);
        }
        const QByteArray version = "SELECT obj_description(to_regprocedure('shop_norm(text)'), 'pg_proc')";
        const QByteArray tag = pgValue(m_pgAdmin + " dbname=" + m_pgDb, version);
        QVERIFY(tag.startsWith("shop support "));
        for (const bool current : {true, false}) {
            const QByteArray db = m_pgDb + (current ? "_current" : "_older");
            const QByteArray conninfo = m_pgAdmin + " dbname=" + db;
            QVERIFY(pgAdmin(m_pgAdmin, "CREATE DATABASE " + db));
            QVERIFY(pgAdmin(conninfo, "CREATE FUNCTION shop_norm(text) RETURNS text LANGUAGE sql IMMUTABLE "
                                      "AS $$ SELECT 'marker'::text $$"));
            QVERIFY(pgAdmin(conninfo, "COMMENT ON FUNCTION shop_norm(text) IS '" +
                                          (current ? tag : QByteArray("shop support 0")) + "'"));
            const QString cs = QStringLiteral("Provider=PostgreSQL;") + QString::fromUtf8(conninfo);
            {
                Connection cn;
                cn.Open(cs);
            }
            CloseIdleConnections(cs);
            QCOMPARE(pgValue(conninfo, "SELECT shop_norm('ab')"), current ? QByteArray("marker") : QByteArray("AB"));
            QCOMPARE(pgValue(conninfo, version), tag);
            pgAdmin(m_pgAdmin, "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)");
        }
    }

    // A server that cannot be reached: every open of the started
    // connections fails at its own call, with the failure of a plain open.
    void eachOpenOfAnUnreachableServerFailsAtItsOwnCall()
    {
        if (!isPg())
            QSKIP("SQLite opens a file: nothing to start ahead");
        const QString bad = QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=shop user=postgres");
        QString plain;
        try {
            Connection cn;
            cn.Open(bad);
            QFAIL("the open of an unreachable server succeeded");
        } catch (const Platform::ComError& e) {
            plain = e.Description();
        }
        ConnectAhead(bad, 3);
        for (int i = 0; i < 3; ++i) {
            Connection cn;
            try {
                cn.Open(bad);
                QFAIL("the open of an unreachable server succeeded");
            } catch (const Platform::ComError& e) {
                QCOMPARE(e.Description(), plain);
                QVERIFY(cn.errors().Count() >= 1);
                QCOMPARE(cn.State(), int(adStateClosed));
            }
        }
    }

    // Idle connections: a close hands the engine connection over, and the
    // next open of the very same string takes it, clean.
    void anOpenAfterACloseTakesTheIdleConnection()
    {
        CloseIdleConnections(m_connStr);
        const PoolCounts before = ConnectionPoolCounts();
        QVariant firstPid, reusedPid;
        {
            Connection a;
            open(a);
            firstPid = backendPid(a);
            a.Close();
            QCOMPARE(a.State(), int(adStateClosed));
            Connection b;
            open(b);
            reusedPid = backendPid(b);
            Connection c;   // while b holds the idle one, c opens its own
            open(c);
            QVERIFY(backendPid(c) != reusedPid || !isPg());
        }
        const PoolCounts after = ConnectionPoolCounts();
        QCOMPARE(after.opened - before.opened, 2L);
        QCOMPARE(after.reused - before.reused, 1L);
        QCOMPARE(reusedPid, firstPid);
        QVERIFY(after.idle >= 2);
        // Tables created on one connection are known to the next one opened.
        Connection d;
        open(d);
        const QString t = newTable(d);
        d.Close();
        Connection e;
        open(e);
        e.Execute(QStringLiteral("INSERT INTO %1 (K, D) VALUES (1, '20150401')").arg(t));
        Recordset rs = e.Query(QStringLiteral("SELECT D FROM %1 WHERE D = '2015/4/1'").arg(t));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Value(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
    }

    // A database filled after it was made gets the planner's figures of the
    // tables it was searched in when its connections close.
    void theFiguresOfSearchedTablesAreTakenAtTheClose()
    {
        if (isPg())
            QSKIP("the server keeps its own figures");
        const QString file = m_dir.filePath(QStringLiteral("figures.db"));
        const QString connStr = QStringLiteral("Provider=SQLite;Data Source=") + file;
        {
            Connection cn;
            cn.Open(connStr);
            cn.Execute(QStringLiteral("CREATE TABLE FIG (K int NOT NULL PRIMARY KEY, N varchar(20), S int)"));
            cn.Execute(QStringLiteral("CREATE INDEX IX_FIG_S ON FIG (S)"));
            QStringList rows;
            for (int k = 0; k < 500; ++k) rows << QStringLiteral("(%1, 'n%1', %2)").arg(k).arg(k % 5);
            cn.Execute(QStringLiteral("INSERT INTO FIG (K, N, S) VALUES ") + rows.join(u','));
            QCOMPARE(count(cn, QStringLiteral("FIG WHERE S = 3")), 100L);
        }
        CloseIdleConnections(connStr);
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        const int prepared =
            sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'FIG'", -1, &st, nullptr);
        const long figures = prepared == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW ? long(sqlite3_column_int64(st, 0)) : 0;
        sqlite3_finalize(st);
        sqlite3_close(raw);
        QVERIFY(figures > 0);
    }

    void aTransactionLeftOpenIsRolledBackBeforeReuse()
    {
        Connection setup;
        open(setup);
        const QString t = newTable(setup);
        setup.Close();
        for (const bool destroyed : {false, true}) {
            CloseIdleConnections(m_connStr);
            const PoolCounts before = ConnectionPoolCounts();
            {
                auto a = std::make_unique<Connection>();
                open(*a);
                a->BeginTrans();
                QCOMPARE(a->Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)), 1L);
                if (destroyed)
                    a.reset();
                else
                    a->Close();
            }
            Connection b;
            open(b);
            QCOMPARE(ConnectionPoolCounts().reused - before.reused, 1L);
            QVERIFY(!b.InTransaction());
            QCOMPARE(count(b, t), 0L);
            // Nothing of the old transaction holds the key or the write lock.
            Connection other;
            open(other);
            other.CommandTimeout = 1;
            QCOMPARE(other.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t)), 1L);
            b.BeginTrans();
            QCOMPARE(b.Execute(QStringLiteral("DELETE FROM %1").arg(t)), 1L);
            b.CommitTrans();
        }
    }

    void whatASessionLeftBehindIsGoneBeforeReuse()
    {
        CloseIdleConnections(m_connStr);
        {
            Connection a;
            open(a);
            a.Execute(QStringLiteral("CREATE TEMP TABLE LEFT_BEHIND (K int)"));
            a.Execute(QStringLiteral("INSERT INTO LEFT_BEHIND (K) VALUES (1)"));
            if (isPg())
                a.Query(QStringLiteral("SELECT pg_advisory_lock(77) AS L"));
        }
        const PoolCounts before = ConnectionPoolCounts();
        Connection b;
        open(b);
        QCOMPARE(ConnectionPoolCounts().reused - before.reused, 1L);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, b.Query(QStringLiteral("SELECT K FROM LEFT_BEHIND")));
        if (isPg()) {
            Connection other;
            open(other);
            Recordset rs = other.Query(QStringLiteral("SELECT pg_try_advisory_lock(77) AS FREE"));
            QCOMPARE(rs.Value(QStringLiteral("FREE")).toLongLong(), 1LL);
        }
    }

    // A session compiles no statement to machine code, a new one and one
    // taken again from the pool after its owner changed the setting.
    void statementsAreNotCompiledToMachineCode()
    {
        if (!isPg())
            QSKIP("SQLite compiles nothing");
        CloseIdleConnections(m_connStr);
        const QString jit = QStringLiteral("SELECT current_setting('jit') AS J");
        {
            Connection a;
            open(a);
            QCOMPARE(a.Query(jit).Value(QStringLiteral("J")).toString(), QStringLiteral("off"));
            a.Execute(QStringLiteral("SET jit = on"));
        }
        const PoolCounts before = ConnectionPoolCounts();
        Connection b;
        open(b);
        QCOMPARE(ConnectionPoolCounts().reused - before.reused, 1L);
        QCOMPARE(b.Query(jit).Value(QStringLiteral("J")).toString(), QStringLiteral("off"));
    }

    // The next owner of a pooled connection runs under its own command
    // time-out, whatever the last owner's was.
    void aConnectionFromThePoolKeepsTheOwnersTimeOut()
    {
        if (!isPg())
            QSKIP("the server's statement time-out");
        CloseIdleConnections(m_connStr);
        const auto timeoutOfNextOwner = [&](int seconds) {
            Connection cn;
            open(cn);
            cn.CommandTimeout = seconds;
            Recordset rs = cn.Query(QStringLiteral("SELECT current_setting('statement_timeout') AS T"));
            return rs.Value(QStringLiteral("T")).toString();
        };
        QCOMPARE(timeoutOfNextOwner(7), QStringLiteral("7s"));
        QCOMPARE(timeoutOfNextOwner(7), QStringLiteral("7s"));
        QCOMPARE(timeoutOfNextOwner(0), QStringLiteral("0"));
        QCOMPARE(timeoutOfNextOwner(30), QStringLiteral("30s"));
    }

    void theTablesAreReadOncePerDatabaseAndAgainAfterAChange()
    {
        CloseIdleConnections(m_connStr);
        Connection first;
        open(first);
        const PoolCounts before = ConnectionPoolCounts();
        Connection second;   // a new engine connection, the tables already known
        open(second);
        QCOMPARE(ConnectionPoolCounts().opened - before.opened, 1L);
        if (isPg())
            QCOMPARE(ConnectionPoolCounts().schemaReads - before.schemaReads, 0L);
        const QString t = newTable(first);
        QVERIFY(ConnectionPoolCounts().schemaReads - before.schemaReads >= 1);
        // The new shape reaches connections opened after the change.
        first.Execute(QStringLiteral("ALTER TABLE %1 ADD X datetime").arg(t));
        first.Execute(QStringLiteral("INSERT INTO %1 (K, X) VALUES (1, '20160229')").arg(t));
        Connection third;
        open(third);
        Recordset rs = third.Query(QStringLiteral("SELECT K FROM %1 WHERE X = '2016/2/29'").arg(t));
        QVERIFY(!rs.Eof());
    }

    // Another program made the table anew, its date column now text: a
    // connection taken from the pool, whose statement texts are kept with
    // it, writes by the table as it is now.
    void aTableMadeAnewByAnotherProgramIsSeenByAConnectionFromThePool()
    {
        if (isPg())
            QSKIP("SQLite: another program's change is seen in the file");
        CloseIdleConnections(m_connStr);
        QString t;
        const auto insert = [&] { return QStringLiteral("INSERT INTO %1 (K, D) VALUES (1, '20160229')").arg(t); };
        {
            Connection a;
            open(a);
            t = newTable(a);
            for (int i = 0; i < 2; ++i) {
                a.Execute(insert());
                a.Execute(QStringLiteral("DELETE FROM %1").arg(t));
            }
        }
        sqlite3* raw = nullptr;
        QCOMPARE(sqlite3_open_v2(m_dir.filePath(QStringLiteral("shop.db")).toUtf8().constData(), &raw,
                                 SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        const QByteArray remake = QStringLiteral("DROP TABLE %1; CREATE TABLE %1 (K INTEGER NOT NULL PRIMARY KEY, "
                                                 "N TEXT, D TEXT, M NUMERIC(13,4))")
                                      .arg(t)
                                      .toUtf8();
        const int rc = sqlite3_exec(raw, remake.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        QCOMPARE(rc, SQLITE_OK);
        const PoolCounts before = ConnectionPoolCounts();
        Connection b;
        open(b);
        QCOMPARE(ConnectionPoolCounts().reused - before.reused, 1L);
        b.Execute(insert());
        QCOMPARE(b.Query(QStringLiteral("SELECT D FROM %1").arg(t)).Fields(0).Text(), QStringLiteral("20160229"));
    }

    void aConnectionStringDifferingInAnyWayDoesNotShare()
    {
        QString variant = m_connStr;
        variant.replace(QStringLiteral("Provider="), QStringLiteral("provider="));
        const QStringList variants{m_connStr + QLatin1Char(' '), variant, QLatin1Char(' ') + m_connStr};
        for (const QString& cs : variants) {
            CloseIdleConnections();
            {
                Connection a;
                open(a);
            }
            const PoolCounts before = ConnectionPoolCounts();
            Connection b;
            b.Open(cs);
            QCOMPARE(b.State(), int(adStateOpen));
            const PoolCounts after = ConnectionPoolCounts();
            QCOMPARE(after.reused - before.reused, 0L);
            QCOMPARE(after.opened - before.opened, 1L);
        }
    }

    void aLostConnectionIsNotKept()
    {
        CloseIdleConnections();
        if (isPg()) {
            Connection a;
            open(a);
            const QVariant pid = backendPid(a);
            QVERIFY(pid.isValid());
            pgAdmin(m_pgAdmin, "SELECT pg_terminate_backend(" + pid.toString().toLatin1() + ")");
            for (int i = 0; i < 50 && backendAlive(pid); ++i)
                QThread::msleep(20);
            CloseIdleConnections();
            a.Close();
        } else {
            // The file removed while its connection was idle: a new open
            // finds a new, empty database there.
            const QString file = m_dir.filePath(QStringLiteral("replaced.db"));
            const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + file;
            {
                Connection a;
                a.Open(cs);
                a.Execute(QStringLiteral("CREATE TABLE OLD_ONE (K int)"));
            }
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(file + suffix);
            const PoolCounts before = ConnectionPoolCounts();
            Connection b;
            b.Open(cs);
            QCOMPARE(ConnectionPoolCounts().reused - before.reused, 0L);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, b.Query(QStringLiteral("SELECT K FROM OLD_ONE")));
            // A private memory database is never handed to another connection.
            const QString memory = QStringLiteral("Provider=SQLite;Data Source=:memory:");
            {
                Connection m;
                m.Open(memory);
                m.Execute(QStringLiteral("CREATE TABLE MINE (K int)"));
            }
            Connection m2;
            m2.Open(memory);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, m2.Query(QStringLiteral("SELECT K FROM MINE")));
        }
        const PoolCounts before = ConnectionPoolCounts();
        Connection b;
        open(b);
        QCOMPARE(ConnectionPoolCounts().reused - before.reused, 0L);
        QCOMPARE(ConnectionPoolCounts().opened - before.opened, 1L);
        QCOMPARE(count(b, newTable(b)), 0L);
    }

    // A failure that ends the whole transaction is reported as it is; every
    // later statement and the commit raise, so that no caller is told a
    // save succeeded when nothing was written. A failure the engine undoes
    // alone leaves the transaction going on, as on SQL Server.
    void failureThatEndsTheTransactionIsNeverReportedAsSuccess()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);

        // A text the engine cannot parse: statement-level on SQLite; on
        // PostgreSQL it ran no savepoint, and the transaction is lost.
        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        try {
            cn.Execute(QStringLiteral("CREATE GARBAGE %1_X").arg(t));
            QFAIL("a statement the engine cannot parse must raise");
        } catch (const Platform::ComError&) {
        }
        QCOMPARE(cn.errors().Count(), 1);
        const QString reported = cn.errors().Item(0).Description;
        QVERIFY2(!reported.contains(QLatin1String("savepoint"), Qt::CaseInsensitive), qPrintable(reported));
        QVERIFY2(reported.contains(QLatin1String("syntax"), Qt::CaseInsensitive), qPrintable(reported));
        QVERIFY(cn.InTransaction());
        if (isPg()) {
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t)));
            QCOMPARE(cn.errors().Item(0).SQLState, QStringLiteral("25P02"));
            QVERIFY(cn.errors().Item(0).Description.contains(QLatin1String("GARBAGE")));
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.CommitTrans());
            QVERIFY(!cn.InTransaction());
            QCOMPARE(count(cn, t), 0L);
        } else {
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t));
            cn.CommitTrans();
            QCOMPARE(count(cn, t), 2L);
        }
        cn.Execute(QStringLiteral("DELETE FROM %1").arg(t));

        // A write stopped by the command time-out: SQLite ends the whole
        // transaction with it, PostgreSQL the statement alone.
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (1)").arg(t));
        for (int step = 1; step <= 512; step *= 2)
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) SELECT K + %2 FROM %1").arg(t).arg(step));
        cn.Execute(QStringLiteral("CREATE TABLE %1_B (K int)").arg(t));
        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (5000)").arg(t));
        cn.CommandTimeout = 1;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 cn.Execute(QStringLiteral("INSERT INTO %1_B (K) SELECT a.K FROM %1 a, %1 b, %1 c").arg(t)));
        QCOMPARE(cn.errors().Item(0).SQLState, QStringLiteral("HYT00"));
        cn.CommandTimeout = 30;
        if (isPg()) {
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (5001)").arg(t));
            cn.CommitTrans();
            QCOMPARE(count(cn, t), 1026L);
        } else {
            QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                     cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (5001)").arg(t)));
            checkOwnWords(cn.errors(), kAbortedText);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.CommitTrans());
            QVERIFY(!cn.InTransaction());
            QCOMPARE(count(cn, t), 1024L);
        }

        // The session itself is lost in the middle of the transaction.
        if (isPg()) {
            cn.BeginTrans();
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (6000)").arg(t));
            Recordset pid = cn.Query(QStringLiteral("SELECT pg_backend_pid() AS P"));
            const QByteArray kill = "SELECT pg_terminate_backend(" + pid.Value(QStringLiteral("P")).toByteArray() + ")";
            pid.Close();
            pgAdmin(m_pgAdmin, kill);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                     cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (6001)").arg(t)));
            checkOwnWords(cn.errors(), kLostText);
            QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                     cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (6002)").arg(t)));
            checkOwnWords(cn.errors(), kAbortedText);
            QVERIFY(cn.errors().Item(0).Description.contains(kLostText));
            QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.CommitTrans());
            checkOwnWords(cn.errors(), kAbortedText);
            // The connection is usable again, outside any transaction.
            QCOMPARE(count(cn, t), 1026L);
            cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (6003)").arg(t));
            QCOMPARE(count(cn, t), 1027L);
        }
    }

    // Text no engine can hold is refused on every path before anything is
    // sent; the transaction goes on and nothing is stored altered.
    void unstorableTextIsRefusedOnEveryPath()
    {
        Connection cn;
        open(cn);
        const QString t = newTable(cn);
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (1, 'one')").arg(t));
        const QList<QPair<const char*, QString>> bad = {
            {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
            {"lone high surrogate", QStringLiteral("a") + QChar(0xD842) + QStringLiteral("b")},
            {"lone low surrogate", QStringLiteral("a") + QChar(0xDFB7)},
            {"swapped pair", QString(QChar(0xDFB7)) + QChar(0xD842)},
        };
        auto refused = [&cn](const char* what, const char* path, const std::function<void()>& f) {
            try {
                f();
            } catch (const Platform::ComError& e) {
                QVERIFY2(cn.errors().Count() == 1, path);
                QVERIFY2(cn.errors().Item(0).SQLState == QLatin1String("22021"), qPrintable(e.Description()));
                QVERIFY2(e.Description().contains(QLatin1String("cannot store")), qPrintable(e.Description()));
                return;
            }
            QFAIL(qPrintable(QStringLiteral("%1 through %2 was not refused").arg(QLatin1String(what), QLatin1String(path))));
        };
        cn.BeginTrans();
        int key = 10;
        for (const auto& [what, text] : bad) {
            ++key;
            refused(what, "Execute", [&] {
                cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (%2, %3)").arg(t).arg(key).arg(Sql::Text(text)));
            });
            refused(what, "Query", [&] {
                cn.Query(QStringLiteral("SELECT K FROM %1 WHERE N = %2").arg(t, Sql::Text(text)));
            });
            refused(what, "a text translated before", [&] {
                const QString sql = QStringLiteral("SELECT K FROM %1 WHERE N = %2 AND K > 0").arg(t, Sql::Text(text));
                cn.Translate(sql);
                cn.Translate(sql);
                cn.Query(sql);
            });
            refused(what, "Recordset.Open", [&] {
                Recordset rs;
                rs.Open(QStringLiteral("SELECT K FROM %1 WHERE N = %2").arg(t, Sql::Text(text)), cn, adOpenStatic);
            });
            refused(what, "Command parameter", [&] {
                Command c;
                c.ActiveConnection = &cn;
                c.CommandText = QStringLiteral("INSERT INTO %1 (K, N) VALUES (?, ?)").arg(t);
                c.Append(QStringLiteral("K"), adParamInput, key);
                c.Append(QStringLiteral("N"), adParamInput, text);
                c.Execute();
            });
            Recordset rs;
            rs.Open(QStringLiteral("SELECT K, N FROM %1 WHERE K = 1").arg(t), cn, adOpenKeyset, adLockOptimistic);
            refused(what, "Field value", [&] { rs.Fields(QStringLiteral("N")) = text; });
            rs.CancelUpdate();
            rs.AddNew();
            rs.Fields(QStringLiteral("K")) = key;
            refused(what, "Field value of a new row", [&] { rs.Fields(QStringLiteral("N")).SetValue(text); });
            rs.CancelUpdate();
            QVERIFY(cn.InTransaction());
        }
        // A pair is one character and goes through.
        const QString pair = QString(QChar(0xD842)) + QChar(0xDFB7) + QStringLiteral("野家");
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (2, %2)").arg(t, Sql::Text(pair)));
        cn.CommitTrans();
        QCOMPARE(count(cn, t), 2L);
        Recordset rs = cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 2").arg(t));
        QCOMPARE(rs.Value(QStringLiteral("N")).toString(), pair);
        QCOMPARE(cn.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 1").arg(t)).Value(QStringLiteral("N")).toString(),
                 QStringLiteral("one"));
    }

    // A text longer than its column is refused as SQL Server refuses it:
    // char and varchar counted in Shift-JIS bytes, nvarchar in characters.
    void textLongerThanItsColumnIsRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fits");
        QTest::newRow("ascii at the length") << "V" << "abcd" << true;
        QTest::newRow("ascii over") << "V" << "abcde" << false;
        QTest::newRow("half-width kana at the length") << "V" << "ｱｲｳｴ" << true;
        QTest::newRow("half-width kana over") << "V" << "ｱｲｳｴｵ" << false;
        QTest::newRow("full-width at the length") << "V" << "あい" << true;
        QTest::newRow("full-width over, characters within") << "V" << "あいう" << false;
        QTest::newRow("mixed at the length") << "V" << "aあb" << true;
        QTest::newRow("mixed over") << "V" << "abあ1" << false;
        QTest::newRow("yen signs") << "V" << "¥¥¥¥" << true;
        QTest::newRow("quotes at the length") << "V" << "a'b'" << true;
        QTest::newRow("quotes over") << "V" << "'''''" << false;
        QTest::newRow("quotes among full-width") << "V" << "'あ'" << true;
        QTest::newRow("outside the BMP at the length") << "V" << "\U00020BB7\U00020BB7" << true;
        QTest::newRow("outside the BMP over") << "V" << "\U00020BB7\U00020BB7a" << false;
        QTest::newRow("char column") << "C" << "あ" << true;
        QTest::newRow("char column over") << "C" << "あa" << false;
        QTest::newRow("nvarchar in characters") << "W" << "あいう" << true;
        QTest::newRow("nvarchar over") << "W" << "あいうえ" << false;
        QTest::newRow("unsized text") << "X" << QString(5000, QLatin1Char('x')) << true;
    }
    void textLongerThanItsColumnIsRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, fits);
        Connection cn;
        open(cn);
        const QString t = QStringLiteral("TL%1").arg(++m_tableNo);
        cn.Execute(QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, V varchar(4), C char(2), "
                                  "W nvarchar(3), X text)").arg(t));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, %2) VALUES (1, 'a')").arg(t, column));
        cn.Execute(QStringLiteral("INSERT INTO %1 (K, %2) VALUES (2, 'b')").arg(t, column));
        auto expectRefusal = [&](const char* path, const std::function<void()>& f) {
            try {
                f();
            } catch (const Platform::ComError&) {
                QVERIFY2(!fits, path);
                QCOMPARE(cn.errors().Count(), 1);
                const Error& e = cn.errors().Item(0);
                QCOMPARE(e.Description, kTruncationText);
                QCOMPARE(e.SQLState, QStringLiteral("22001"));
                QCOMPARE(e.NativeError, QStringLiteral("8152"));
                return;
            }
            QVERIFY2(fits, path);
        };
        cn.BeginTrans();
        expectRefusal("insert", [&] {
            cn.Execute(QStringLiteral("INSERT INTO %1 (K, %2) VALUES (3, %3)").arg(t, column, Sql::Text(value)));
        });
        // One statement over two rows: nothing of it is written when it is refused.
        expectRefusal("update", [&] {
            cn.Execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, column, Sql::Text(value)));
        });
        expectRefusal("command parameter", [&] {
            Command c;
            c.ActiveConnection = &cn;
            c.CommandText = QStringLiteral("INSERT INTO %1 (K, %2) VALUES (4, ?)").arg(t, column);
            c.Append(QStringLiteral("V"), adParamInput, value);
            c.Execute();
        });
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM %1 WHERE K = 1").arg(t), cn, adOpenKeyset, adLockOptimistic);
        rs.AddNew();
        rs.Fields(QStringLiteral("K")) = 5;
        rs.Fields(column) = value;
        expectRefusal("recordset", [&] { rs.Update(); });
        if (!fits)
            rs.CancelUpdate();
        rs.Close();
        // The transaction goes on.
        cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (9)").arg(t));
        cn.CommitTrans();
        Recordset check = cn.Query(QStringLiteral("SELECT COUNT(*) AS CNT FROM %1 WHERE %2 = %3")
                                       .arg(t, column, Sql::Text(value)));
        QCOMPARE(check.Value(QStringLiteral("CNT")).toLongLong(), fits ? 5LL : 0LL);
        QCOMPARE(count(cn, t), fits ? 6L : 3L);
        Recordset old = cn.Query(QStringLiteral("SELECT %1 AS OLD FROM %2 WHERE K = 1").arg(column, t));
        QCOMPARE(old.Value(QStringLiteral("OLD")).toString().trimmed(), fits ? value : QStringLiteral("a"));
    }

    // Two connections, each in its own thread, writing in transactions at
    // the same time: the second waits for the first and then goes through.
    void transactionsOfTwoConnectionsWaitForEachOther()
    {
        Connection first;
        open(first);
        const QString t = newTable(first);
        first.Execute(QStringLiteral("INSERT INTO %1 (K, N) VALUES (1, 'x')").arg(t));
        first.BeginTrans();
        // Both read before they write, as a save does.
        QCOMPARE(count(first, t), 1L);
        first.Execute(QStringLiteral("UPDATE %1 SET N = 'first' WHERE K = 1").arg(t));
        first.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (2)").arg(t));
        QString secondFailure;
        QThread* second = QThread::create([this, t, &secondFailure] {
            try {
                Connection cn;
                open(cn);
                cn.BeginTrans();
                count(cn, t);
                cn.Execute(QStringLiteral("UPDATE %1 SET N = 'second' WHERE K = 1").arg(t));
                cn.Execute(QStringLiteral("INSERT INTO %1 (K) VALUES (3)").arg(t));
                cn.CommitTrans();
            } catch (const Platform::ComError& e) {
                secondFailure = e.Description();
            }
        });
        second->start();
        QThread::msleep(300);
        first.CommitTrans();
        QVERIFY(second->wait(60000));
        delete second;
        QVERIFY2(secondFailure.isEmpty(), qPrintable(secondFailure));
        QCOMPARE(count(first, t), 3L);
        Recordset rs = first.Query(QStringLiteral("SELECT N FROM %1 WHERE K = 1").arg(t));
        QCOMPARE(rs.Value(QStringLiteral("N")).toString(), QStringLiteral("second"));
    }

    // A commit is on the disk when it returns (a sale reported saved
    // outlives a power cut), unless the connection string asks otherwise.
    void aCommitIsOnTheDiskBeforeItReturns()
    {
        if (isPg())
            QSKIP("the server's own setting");
        const auto syncsOfACommit = [&](const QString& options) {
            const QString file = m_dir.filePath(QStringLiteral("sync%1.db").arg(++m_syncFiles));
            Connection cn;
            cn.Open(QStringLiteral("Provider=SQLite;Data Source=") + file + options);
            cn.Execute(QStringLiteral("CREATE TABLE SYNCED (K INT NOT NULL PRIMARY KEY, T VARCHAR(10) NULL)"));
            cn.BeginTrans();
            cn.Execute(QStringLiteral("INSERT INTO SYNCED (K, T) VALUES (1, 'a')"));
            const int before = ShopTest::FileSyncs();
            cn.CommitTrans();
            const int commit = ShopTest::FileSyncs() - before;
            cn.Execute(QStringLiteral("UPDATE SYNCED SET T = 'b' WHERE K = 1"));
            return std::pair{commit, ShopTest::FileSyncs() - before - commit};
        };
        QVERIFY(syncsOfACommit(QString()).first >= 1);
        QVERIFY(syncsOfACommit(QString()).second >= 1);   // a statement's own commit
        QVERIFY(syncsOfACommit(QStringLiteral(";Synchronous=Full")).first >= 1);
        QCOMPARE(syncsOfACommit(QStringLiteral(";Synchronous=Normal")), std::pair(0, 0));
        Connection cn;
        try {
            cn.Open(QStringLiteral("Provider=SQLite;Data Source=%1;Synchronous=Off").arg(m_dir.filePath(QStringLiteral("off.db"))));
            QFAIL("opened");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Description(), QStringLiteral("Synchronous is Full or Normal, not \"Off\"."));
        }
    }

    void badConnectionStrings()
    {
        Connection cn;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                 cn.Open(QStringLiteral("Provider=PostgreSQL;host=localhost password=secret")));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Open(QStringLiteral("Provider=Oracle;Data Source=x")));
        QCOMPARE(cn.State(), int(adStateClosed));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(QStringLiteral("SELECT 1")));
        if (!isPg()) {
            QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                                     cn.Open(QStringLiteral("Provider=SQLite;Data Source=%1")
                                                 .arg(m_dir.filePath(QStringLiteral("no/such/dir/x.db")))));
            QVERIFY(cn.errors().Count() > 0);
            Connection mem;
            mem.Open(QStringLiteral("Provider=SQLite;Data Source=:memory:"));
            QCOMPARE(mem.State(), int(adStateOpen));
            QCOMPARE(mem.engine(), Engine::SQLite);
        }
    }
};

QTEST_GUILESS_MAIN(TestAdo)
#include "tst_ado.moc"
