// PostgreSQL behind the layer, through libpq. Credentials come from libpq's
// own sources (~/.pgpass, PGPASSFILE, the environment), never from the
// connection string the settings hold.
//
// SQL Server keeps a transaction alive after most failing statements;
// PostgreSQL aborts it. Inside a transaction every statement therefore runs
// under its own savepoint, sent in the same round trip, and a failure rolls
// back to that savepoint only. Where the engine ended the transaction all
// the same (a text it could not parse, so the savepoint was never taken; a
// lost connection), every later statement and the commit raise: nothing of
// the transaction was written.
//
// A session the server ended while the connection stood idle outside a
// transaction (an administrator, a restart) is opened anew before the next
// statement or BEGIN, which then runs on the new session: nothing of it had
// gone out. While the server cannot be reached such a call fails as the
// connection's loss, having sent nothing, and the next call tries again.
//
// Statements with their values lifted into parameters go through the
// extended protocol in one round trip: alone outside a transaction, else in
// one pipeline (savepoint, prepare, execute, release). A shape seen once runs unnamed; one that comes again is
// prepared under a name and kept (a bounded number of them).

#include "Backend.h"
#include "Dialect.h"
#include "SlotCache.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <libpq-fe.h>

#include <QDeadlineTimer>
#include <QList>

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <poll.h>

namespace Ado::Internal {
namespace {

// Type OIDs of pg_type that the layer converts.
enum : Oid {
    oidBool = 16, oidBytea = 17, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidOid = 26,
    oidFloat4 = 700, oidFloat8 = 701, oidMoney = 790, oidDate = 1082, oidTimestamp = 1114,
    oidTimestampTz = 1184, oidNumeric = 1700,
};

// No statement is compiled to machine code: the collation key's cost, told
// to the planner so that it takes keys stored in an index, puts a search
// over the thresholds of compiling, which then takes longer (30 to 100 ms
// and more) than it saves on the rows the search reads.
//
// Only a statement that reads most of a large table is shared out to the
// server's parallel workers (a count over the whole register: the sex
// alone, two digits of a phone number). Each worker is a new process that
// first loads what the collation key needs and maps the shared pages it
// reads, which costs a search of a few thousand rows more than the work it
// takes over, and the workers read ahead of a first page's TOP, far past
// the rows the page needs; the server's own threshold shares out the
// searches of a name prefix.
const char* const kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET standard_conforming_strings = on; SET extra_float_digits = 1; SET jit = off; "
    "SET parallel_setup_cost = 20000";

// What DISCARD ALL drops, except the prepared statements (they stay valid
// for the next owner, who sends the same statements), then the settings.
QByteArray sessionReset()
{
    return QByteArray("CLOSE ALL; UNLISTEN *; SELECT pg_advisory_unlock_all(); DISCARD TEMP; DISCARD SEQUENCES; "
                      "RESET ALL; ") + kSessionSettings;
}


QMutex g_supportMutex;
QSet<QString> g_supportDone; // databases that have the support functions


// The functions that translated texts call, and their version: a digest of
// their definitions, kept as the comment of shop_norm.
struct Support {
    QList<QByteArray> statements;
    QByteArray tag;
};

const Support& supportFunctions()
{
    static const Support support = [] {
        Support s;
        QCryptographicHash digest(QCryptographicHash::Sha256);
        for (const QString& stmt : Dialect::PostgresSupport()) {
            s.statements.append(stmt.toUtf8());
            digest.addData(s.statements.last());
            digest.addData(QByteArrayView("\n"));
        }
        s.tag = "shop support " + digest.result().toHex();
        return s;
    }();
    return support;
}

const char* const kSupportVersionQuery = "SELECT obj_description(to_regprocedure('shop_norm(text)'), 'pg_proc')";

void quietNotices(void*, const char*) {}

// Notices are not shown; a server's message that it ends the session,
// which comes when no statement runs, is marked in *ended.
void watchEnding(void* ended, const PGresult* notice)
{
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
        *static_cast<bool*>(ended) = true;
}

// The database a session is in: the support functions are checked once
// per database and process.
QString databaseKey(PGconn* conn)
{
    return QStringLiteral("%1:%2/%3").arg(QString::fromUtf8(PQhost(conn)), QString::fromUtf8(PQport(conn)),
                                          QString::fromUtf8(PQdb(conn)));
}

// The tables of the session's schema: each column with its declared type,
// in order; and the columns of each primary key, by number.
const char* const kSchemaColumnsQuery =
    "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnum "
    "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
    "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r','v','m','p') "
    "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.relname, a.attnum";
const char* const kSchemaKeysQuery =
    "SELECT c.relname, i.indkey::text FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
    "WHERE i.indisprimary AND c.relnamespace = current_schema()::regnamespace";

// Makes a new server process look up the collation key's function and the
// functions it calls, which the first statement that compares texts
// otherwise does at its own time: sent with the settings of a session
// started ahead that no open waits for yet, it runs while the program has
// other work.
const char* const kWarmUpQuery = "SELECT shop_norm(NULL::text)";

// The first text a new session runs: its settings, with no statement
// time-out (most owners keep none, so their first statement sends nothing
// for it), and the version of the support functions where this process
// has not yet met the database. The first session a process makes to a
// server also reads the list of tables and keys, which the open that takes
// it reads next: the server runs it with the settings, while the program
// starts, instead of in two round trips of its own after them.
// A session of a database whose support functions this process has checked
// looks them up (kWarmUpQuery).
struct SessionAsk {
    bool version = false;   // the support functions' version
    bool schema = false;    // the list of tables and keys, answered last
    bool warmUp = false;    // kWarmUpQuery
};

QByteArray sessionStartText(SessionAsk ask)
{
    QByteArray text = QByteArray(kSessionSettings) + "; SET statement_timeout = 0";
    if (ask.version)
        text += QByteArray("; ") + kSupportVersionQuery;
    if (ask.schema)
        text += QByteArray("; ") + kSchemaColumnsQuery + "; " + kSchemaKeysQuery;
    if (ask.warmUp)
        text += QByteArray("; ") + kWarmUpQuery;
    return text;
}

// The tables and keys from the rows of the two queries above, each value
// read by cell(row, column) as text.
template <class Cells>
Dialect::SchemaInfo schemaFrom(int columnRows, const Cells& columnCell, int keyRows, const Cells& keyCell)
{
    Dialect::SchemaInfo info;
    QHash<QString, QHash<qlonglong, QString>> byNumber;
    for (int i = 0; i < columnRows; ++i) {
        const QString table = columnCell(i, 0);
        Dialect::Table& t = info.tables[table.toLower()];
        t.name = table;
        Dialect::Column col;
        col.name = columnCell(i, 1);
        col.type = columnTypeFromDeclared(columnCell(i, 2));
        t.columns.append(col);
        byNumber[table][columnCell(i, 3).toLongLong()] = col.name;
    }
    for (int i = 0; i < keyRows; ++i) {
        const QString table = keyCell(i, 0);
        auto it = info.tables.find(table.toLower());
        if (it == info.tables.end())
            continue;
        for (const QString& n : keyCell(i, 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            it->key.append(byNumber[table].value(n.toLongLong()));
    }
    return info;
}

class PgResult {
public:
    explicit PgResult(PGresult* r = nullptr) : m_r(r) {}
    ~PgResult() { if (m_r) PQclear(m_r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept
    {
        if (this != &o) {
            if (m_r)
                PQclear(m_r);
            m_r = std::exchange(o.m_r, nullptr);
        }
        return *this;
    }
    PGresult* get() const { return m_r; }
    explicit operator bool() const { return m_r != nullptr; }

private:
    PGresult* m_r;
};

// A value convert() takes as text as it comes.
bool plainText(Oid type)
{
    switch (type) {
    case oidBool: case oidInt2: case oidInt4: case oidInt8: case oidOid: case oidNumeric: case oidFloat4:
    case oidFloat8: case oidDate: case oidTimestamp: case oidTimestampTz: case oidBytea:
        return false;
    default:
        return true;
    }
}

QVariant convert(const char* v, int len, Oid type)
{
    switch (type) {
    case oidBool:
        return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
    case oidInt2:
    case oidInt4:
    case oidInt8:
    case oidOid:
        return QVariant(QByteArray::fromRawData(v, len).toLongLong());
    case oidNumeric:
    case oidFloat4:
    case oidFloat8:
        return canonicalDecimalText(QByteArray::fromRawData(v, len));
    case oidDate:
    case oidTimestamp: {
        const QDateTime dt = parseStoredStamp(v, len);
        if (dt.isValid())
            return QVariant(dt);
        const QString s = QString::fromLatin1(v, len);
        const QDateTime again = parseStoredStamp(s);
        return again.isValid() ? QVariant(again) : QVariant(s);
    }
    case oidTimestampTz: {
        // "2015-04-01 10:20:30+09" in the session's zone: the wall clock
        // part is what the program meant.
        QString s = QString::fromLatin1(v, len);
        const int plus = qMax(s.lastIndexOf(QLatin1Char('+')), s.lastIndexOf(QLatin1Char('-')));
        if (plus > 10)
            s.truncate(plus);
        const QDateTime dt = parseStoredStamp(s);
        return dt.isValid() ? QVariant(dt) : QVariant(s);
    }
    case oidBytea: {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return out;
    }
    default:
        return QString::fromUtf8(v, len);
    }
}

// Connections started without waiting (libpq's non-blocking connect), by
// their conninfo, until an open takes them. A connection moves only when
// it is polled: whoever waits for one of them moves the others on in the
// same wait, so that the server makes them side by side.
struct Starting {
    QString conninfo;
    PGconn* conn = nullptr;
    PostgresPollingStatusType want = PGRES_POLLING_WRITING;
    bool done = false;   // connected or failed: nothing more to poll
    std::optional<SessionAsk> sent;   // what the session's first text, sent when it connected, asks
};

QMutex g_startingMutex;
std::atomic<int> g_startingCount{0};   // connections in starting(), read without the mutex
std::vector<Starting>& starting()
{
    static struct List {
        std::vector<Starting> items;
        ~List()
        {
            for (Starting& s : items)
                PQfinish(s.conn);
        }
    } list;
    return list.items;
}

// The conninfos this process has connected to; and the connections asked
// to be started for a conninfo not yet connected to, which are started
// once its first connection is made: the server makes the first one alone,
// and the others while the program works on it. Guarded by g_startingMutex.
QSet<QString> g_reached;
QHash<QString, int> g_afterFirst;
// The conninfos whose list of tables a session's first text has read.
QSet<QString> g_schemaAsked;

// A session just made sends its first text at once, without waiting: the
// server runs it (a new server process's first statement is its slowest)
// while the program goes on, and the open that takes the connection reads
// the answer.
// An open that already waits for the session (waited) has it look nothing
// up ahead: that would only delay the open.
void sendSessionStart(Starting& s, bool waited)
{
    PQsetNoticeProcessor(s.conn, quietNotices, nullptr);
    bool withVersion = true;
    if (g_supportMutex.tryLock()) {
        withVersion = !g_supportDone.contains(databaseKey(s.conn));
        g_supportMutex.unlock();
    }
    // The first session made to a server reads the list of tables with its
    // settings: the open that takes it loads the tables next.
    bool withSchema = false;
    if (!g_schemaAsked.contains(s.conninfo)) {
        g_schemaAsked.insert(s.conninfo);
        withSchema = true;
    }
    const SessionAsk ask{withVersion, withSchema, !withVersion && !withSchema && !waited};
    if (PQsendQuery(s.conn, sessionStartText(ask).constData()))
        s.sent = ask;
}

// One step of a started connection whose socket is ready, or of one that
// waits for nothing; waited: an open waits for this one.
void step(Starting& s, bool waited = false)
{
    if (s.done)
        return;
    s.want = PQconnectPoll(s.conn);
    s.done = s.want == PGRES_POLLING_OK || s.want == PGRES_POLLING_FAILED;
    if (s.want == PGRES_POLLING_OK)
        sendSessionStart(s, waited);
}

// Moves on, without waiting, each started connection whose socket is
// ready: a connection moves only when it is polled, and one that has sent
// its start-up request is made by the server meanwhile. Caller holds
// g_startingMutex.
// Adds the socket of each started connection still to be moved on, with
// what it waits for, to fds, and the connection to whose.
void addStartedSockets(std::vector<pollfd>& fds, std::vector<Starting*>& whose)
{
    for (Starting& s : starting()) {
        const int fd = s.done ? -1 : PQsocket(s.conn);
        if (fd < 0)
            continue;
        fds.push_back(pollfd{fd, short(s.want == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0});
        whose.push_back(&s);
    }
}

void advanceStarted()
{
    // A step that leaves a socket ready at once (the connection made, the
    // request that follows can go) is followed by the next, until each
    // waits for the server: a connection started before a long piece of
    // work has its first requests out before it.
    for (int round = 0; round < 8; ++round) {
        std::vector<pollfd> fds;
        std::vector<Starting*> whose;
        addStartedSockets(fds, whose);
        if (fds.empty() || ::poll(fds.data(), nfds_t(fds.size()), 0) <= 0)
            return;
        for (size_t i = 0; i < fds.size(); ++i)
            if (fds[i].revents)
                step(*whose[i]);
    }
}

// Starts connections to conninfo, as many as make count with those
// already started and not yet taken. Caller holds g_startingMutex.
void startLocked(const QString& conninfo, int count)
{
    std::vector<Starting>& list = starting();
    for (const Starting& s : list)
        if (s.conninfo == conninfo)
            --count;
    for (; count > 0; --count) {
        PGconn* c = PQconnectStart(conninfo.toUtf8().constData());
        if (!c)
            break;
        Starting s{conninfo, c, PGRES_POLLING_WRITING, PQstatus(c) == CONNECTION_BAD, {}};
        list.push_back(s);
        ++g_startingCount;
    }
    // A server near by has accepted them already: their first requests go
    // out now.
    advanceStarted();
}

// Waits until `own` has connected or failed, or the deadline passed,
// moving the started connections on meanwhile. Caller holds
// g_startingMutex; own is not in the list.
void finishConnect(Starting& own, QDeadlineTimer deadline)
{
    std::vector<Starting>& others = starting();
    while (!own.done) {
        std::vector<pollfd> fds;
        std::vector<Starting*> whose;
        for (Starting* s : [&] {
                 std::vector<Starting*> all{&own};
                 for (Starting& o : others)
                     all.push_back(&o);
                 return all;
             }()) {
            if (s->done)
                continue;
            const int fd = PQsocket(s->conn);
            if (fd < 0) {
                s->want = PGRES_POLLING_FAILED;
                s->done = true;
                continue;
            }
            fds.push_back(pollfd{fd, short(s->want == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0});
            whose.push_back(s);
        }
        if (own.done)
            break;
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            own.want = PGRES_POLLING_FAILED;
            own.done = true;
            break;
        }
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), left < 0 ? -1 : int(qMin<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            own.want = PGRES_POLLING_FAILED;
            own.done = true;
            break;
        }
        for (size_t i = 0; ready > 0 && i < fds.size(); ++i)
            if (fds[i].revents)
                step(*whose[i], whose[i] == &own);
    }
    // The others' replies that came meanwhile are answered before the
    // caller goes on to work of its own.
    advanceStarted();
}

// Waits until conn's reply can be read without waiting, moving the
// started connections on meanwhile: they move only when they are polled,
// and the server makes them while this connection waits for its own
// reply. Returns at once when none is started, or when another thread
// holds the list (it moves them).
void awaitReply(PGconn* conn)
{
    if (g_startingCount.load(std::memory_order_relaxed) == 0 || !PQisBusy(conn))
        return;
    if (!g_startingMutex.tryLock())
        return;
    while (PQisBusy(conn)) {
        std::vector<pollfd> fds{pollfd{PQsocket(conn), POLLIN, 0}};
        std::vector<Starting*> whose{nullptr};
        addStartedSockets(fds, whose);
        // Nothing left to move, or no socket to wait on: the reply is
        // waited for as libpq waits.
        if (fds.size() == 1 || fds[0].fd < 0)
            break;
        if (::poll(fds.data(), nfds_t(fds.size()), 1000) < 0 && errno != EINTR)
            break;
        if (fds[0].revents && !PQconsumeInput(conn))
            break;
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents)
                step(*whose[i]);
    }
    g_startingMutex.unlock();
}

// A connection to conninfo, started before or now, once it has connected
// or failed; null only when libpq could not start one at all. Without
// tookStarted a new one is started whatever was started before. sent is
// what the session's first text asks, sent without waiting when it
// connected (its answer not yet read), or none.
PGconn* connect(const QString& conninfo, int connectTimeoutSeconds, std::optional<SessionAsk>& sent,
                bool* tookStarted = nullptr)
{
    QMutexLocker lock(&g_startingMutex);
    std::vector<Starting>& list = starting();
    Starting own;
    for (auto it = list.begin(); tookStarted && it != list.end(); ++it) {
        if (it->conninfo == conninfo) {
            *tookStarted = true;
            own = *it;
            list.erase(it);
            --g_startingCount;
            break;
        }
    }
    if (!own.conn) {
        own.conninfo = conninfo;
        own.conn = PQconnectStart(conninfo.toUtf8().constData());
        if (!own.conn)
            return nullptr;
        own.done = PQstatus(own.conn) == CONNECTION_BAD;
    }
    finishConnect(own, connectTimeoutSeconds > 0 ? QDeadlineTimer(qint64(connectTimeoutSeconds) * 1000)
                                                 : QDeadlineTimer(QDeadlineTimer::Forever));
    sent = own.sent;
    if (PQstatus(own.conn) == CONNECTION_OK) {
        g_reached.insert(conninfo);
        if (const int more = g_afterFirst.take(conninfo); more > 0)
            startLocked(conninfo, more);
    }
    return own.conn;
}

// Whether this process has connected to conninfo before.
bool reachedBefore(const QString& conninfo)
{
    QMutexLocker lock(&g_startingMutex);
    return g_reached.contains(conninfo);
}

// The conninfo an open of target uses.
QString conninfoOf(const QString& target, int connectTimeoutSeconds)
{
    QString conninfo = target;
    if (!conninfo.contains(QLatin1String("connect_timeout")) && connectTimeoutSeconds > 0)
        conninfo += QStringLiteral(" connect_timeout=%1").arg(connectTimeoutSeconds);
    conninfo += QStringLiteral(" client_encoding=UTF8");
    return conninfo;
}

class PostgresBackend;

// The rows of a read taken one at a time from the server (libpq's single
// row mode). The connection runs nothing else meanwhile: before it does,
// the rows left are read into memory. A read of one row by its key comes
// as one whole result instead, its values still made as the caller takes
// them; the connection is free again at once.
class PgStream final : public RowStream {
public:
    PgStream(PostgresBackend* backend, ColumnsPtr columns, PGresult* first, bool whole = false)
        : m_backend(whole ? nullptr : backend), m_columns(std::move(columns)), m_pending(first), m_live(!whole)
    {
    }
    ~PgStream() override;

    bool next() override;
    QVariant value(int column) override
    {
        if (m_holding)
            return m_held.at(column);
        if (PQgetisnull(m_row, m_index, column))
            return QVariant();
        const Oid type = Oid(m_columns->kinds.at(column));
        if (plainText(type)) {
            thread_local TextArena texts;
            return texts.variant(PQgetvalue(m_row, m_index, column), PQgetlength(m_row, m_index, column));
        }
        return convert(PQgetvalue(m_row, m_index, column), PQgetlength(m_row, m_index, column), type);
    }
    bool isNull(int column) override
    {
        if (m_holding)
            return !m_held.at(column).isValid();
        return PQgetisnull(m_row, m_index, column);
    }
    void settle();

private:
    // Reads results to the end of the query; the failure, if any.
    std::optional<Error> finish();
    void release();
    void dropRow()
    {
        if (m_row)
            PQclear(m_row);
        m_row = nullptr;
    }

    PostgresBackend* m_backend;
    ColumnsPtr m_columns;
    PGresult* m_pending;           // a row not yet handed out, or null
    PGresult* m_row = nullptr;     // the caller's row, as the server sent it
    int m_index = 0;               // its row in m_row
    bool m_live = true;            // the query still sends rows
    bool m_holding = false;        // the caller's row is m_held (taken in)
    Row m_held;
    SettledRows m_settled;         // rows taken in when the connection moved on
};

// Type of a lifted literal as the server would have typed the literal:
// texts untyped (the server infers them from their place), whole numbers
// integer or bigint by size, others numeric. A number that is the whole
// value of its column goes to the column by the column's type whatever
// the number's own, so there whole numbers are numeric too: rows whose
// numbers are whole in one and not in the other share one statement.
Oid paramType(const BoundValue& v)
{
    switch (v.kind) {
    case BoundValue::Kind::Text:
        return 0;
    case BoundValue::Kind::Integer:
        if (v.whole)
            return oidNumeric;
        return v.integer >= -2147483648LL && v.integer <= 2147483647LL ? oidInt4 : oidInt8;
    case BoundValue::Kind::Decimal:
        return oidNumeric;
    case BoundValue::Kind::Null:
        return 0;
    }
    return 0;
}

class PostgresBackend final : public Backend {
public:
    ~PostgresBackend() override { close(); }

    Engine engine() const override { return Engine::PostgreSQL; }

    void open(const QString& target, int connectTimeoutSeconds) override
    {
        close();
        // A connection started ahead for the same server is taken; either
        // way the open waits for its own connection and fails here.
        const QString conninfo = conninfoOf(target, connectTimeoutSeconds);
        bool tookStarted = false;
        m_conn = connect(conninfo, connectTimeoutSeconds, m_sessionSent, &tookStarted);
        if (tookStarted && reachedBefore(conninfo)) {
            // A connection started ahead may have been dropped while it
            // waited (the server ends a sign-in left unanswered past its
            // time-out; an administrator may end the session): the open
            // then makes a new one and fails only if that fails too. A
            // server this process never reached is not tried twice.
            try {
                if (m_conn && PQstatus(m_conn) == CONNECTION_OK) {
                    const bool sentAhead = m_sessionSent.has_value();
                    startSession();
                    if (!sentAhead || quietSinceStarted() || stillConnected())
                        return;
                }
            } catch (const EngineFailure&) {
            }
            close();
            m_conn = connect(conninfo, connectTimeoutSeconds, m_sessionSent);
        }
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            Error e;
            e.Number = Platform::errDatabase;
            e.SQLState = QStringLiteral("08001");
            e.Description = serverUnreachableText(postgresServer(target));
            close();
            throw EngineFailure{e};
        }
        startSession();
    }

    // The session's settings on a connection just made, and the support
    // functions the first time this process meets the database.
    void startSession()
    {
        PQsetNoticeProcessor(m_conn, quietNotices, nullptr);
        m_serverEnded = false;
        PQsetNoticeReceiver(m_conn, watchEnding, &m_serverEnded);
        m_timeout = -1;

        const QString dbKey = databaseKey(m_conn);
        QMutexLocker lock(&g_supportMutex);
        if (g_supportDone.contains(dbKey)) {
            lock.unlock();
            sessionStart(false);
            m_timeout = 0;
            return;
        }
        // The session's settings and the version of the support functions
        // the database holds, in one round trip: a database that has this
        // version's is left as it is, so that a start writes nothing. The
        // first open of a process builds the support functions' texts here,
        // after its session's first text went out: while the server runs it.
        const Support& support = supportFunctions();
        const QByteArray version = sessionStart(true);
        m_timeout = 0;
        if (version != support.tag) {
            // Terminals starting at once would replace the same functions
            // side by side, which the server refuses ("tuple concurrently
            // updated"): one at a time, under a lock of the database. The
            // version is written last, in the same transaction.
            exec("BEGIN");
            try {
                exec("SELECT pg_advisory_xact_lock(7305011)");
                for (const QByteArray& stmt : support.statements)
                    exec(stmt);
                exec("COMMENT ON FUNCTION shop_norm(text) IS '" + support.tag + "'");
                exec("COMMIT");
            } catch (...) {
                tryExec("ROLLBACK");
                throw;
            }
        }
        g_supportDone.insert(dbKey);
    }

    void close() override
    {
        dropSchemaAhead();
        m_resetSent = false;   // the session ends with its reply unread
        m_pendingSends.clear();
        settleStream();
        m_prepared.clear();
        m_variants.clear();
        m_unliftable.clear();
        m_deallocate.clear();
        m_sessionSent.reset();
        if (m_conn) {
            PQfinish(m_conn);
            m_conn = nullptr;
        }
        m_inTrans = false;
    }

    Result execute(const EngineStatement& statement, int timeoutSeconds, bool stream) override
    {
        dropSchemaAhead();
        advanceStartedConnections();
        if (m_inTrans && m_aborted)
            throw EngineFailure{abortedError()};
        settleStream();
        reopenIfLost();
        setTimeout(timeoutSeconds);
        const bool lifted = !statement.values.isEmpty();
        if (stream && !m_inTrans && isRead(statement.text)) {
            if (lifted && !m_unliftable.contains(statement.text)) {
                try {
                    return streamed(statement);
                } catch (const PrepareFailure&) {
                    m_unliftable.insert(statement.text);
                }
            }
            return streamed(EngineStatement{lifted ? writtenText(statement, Engine::PostgreSQL) : statement.text, {}, {}});
        }
        if (!lifted) {
            settle();
            return runText(statement.text);
        }
        if (!m_unliftable.contains(statement.text)) {
            try {
                return runBound(statement, true);
            } catch (const PrepareFailure&) {
                // The server cannot type the shape's parameters as it types
                // the literals: this shape runs as written from now on.
                if (m_unliftable.size() > 2000)
                    m_unliftable.clear();
                m_unliftable.insert(statement.text);
            }
        }
        settle();
        return runText(writtenText(statement, Engine::PostgreSQL));
    }

    int send(const EngineStatement& statement, int timeoutSeconds) override
    {
        dropSchemaAhead();
        // Only a statement whose shape the server has prepared goes without
        // waiting: the server has typed its parameters, so it fails only
        // for its values.
        if (!m_inTrans || m_aborted || statement.values.isEmpty() || m_unliftable.contains(statement.text)) {
            execute(statement, timeoutSeconds, false);
            return 0;
        }
        settleStream();
        setTimeout(timeoutSeconds);
        // The server's answers wait in its buffers until they are read: a
        // long run of statements is answered on the way.
        if (m_pendingSends.size() >= kMaxPendingSends)
            settle();
        Params params = paramsOf(statement);
        const QByteArray name = preparedName(params.key);
        if (name.isEmpty()) {
            execute(statement, timeoutSeconds, false);
            return 0;
        }
        if (m_pendingSends.isEmpty() && !PQenterPipelineMode(m_conn))
            throw EngineFailure{connectionError()};
        if (!PQsendQueryPrepared(m_conn, name.constData(), params.count, params.pointers.constData(), nullptr,
                                 nullptr, 0)) {
            const Error e = connectionError();
            abandonPipeline();
            markAborted(e);
            throw EngineFailure{e};
        }
        // On its way now: the server works on it while the caller goes on.
        PQflush(m_conn);
        m_pendingSends.append(++m_sendCount);
        return m_sendCount;
    }

    void settle() override
    {
        if (m_pendingSends.isEmpty())
            return;
        const QList<int> sends = std::exchange(m_pendingSends, {});
        const bool sent = PQpipelineSync(m_conn);
        std::optional<Error> failure;
        int failedSend = 0;
        qsizetype at = 0;   // the send whose results come next
        bool synced = false;
        while (sent && !synced) {
            PGresult* raw = PQgetResult(m_conn);
            if (!raw) {
                if (++at > sends.size() + 1)
                    break;  // the connection is gone
                continue;
            }
            PgResult r(raw);
            switch (PQresultStatus(raw)) {
            case PGRES_PIPELINE_SYNC:
                synced = true;
                break;
            case PGRES_PIPELINE_ABORTED:
            case PGRES_COMMAND_OK:
            case PGRES_TUPLES_OK:
                break;
            default:
                if (!failure) {
                    failure = errorOf(raw);
                    failedSend = at < sends.size() ? sends.at(at) : 0;
                }
                break;
            }
        }
        abandonPipeline();
        if (!sent || !synced) {
            const Error e = connectionError();
            markAborted(e);
            if (PQstatus(m_conn) != CONNECTION_OK)
                resetSession();
            throw EngineFailure{e};
        }
        if (failure) {
            // No savepoint stood before a statement sent: the transaction is lost.
            markAborted(*failure);
            throw EngineFailure{*failure, failedSend};
        }
    }

    bool pending() const override { return !m_pendingSends.isEmpty(); }


    Dialect::SchemaInfo loadSchema() override
    {
        settleReset();
        settle();
        // Statements prepared against the old shape of the tables go.
        forgetPrepared();
        if (m_schemaAhead[0] && m_schemaAhead[1]) {
            // Read with the session's start, and nothing has run since.
            const PgResult cols = std::move(m_schemaAhead[0]);
            const PgResult keys = std::move(m_schemaAhead[1]);
            const auto cell = [](const PgResult& r) {
                return [res = r.get()](int row, int column) {
                    return QString::fromUtf8(PQgetvalue(res, row, column), PQgetlength(res, row, column));
                };
            };
            return schemaFrom(PQntuples(cols.get()), cell(cols), PQntuples(keys.get()), cell(keys));
        }
        const Result cols = run(QString::fromLatin1(kSchemaColumnsQuery), 0);
        const Result keys = run(QString::fromLatin1(kSchemaKeysQuery), 0);
        const auto cell = [](const Result& r) {
            return [&r](int row, int column) { return r.rows.at(row).value(column).toString(); };
        };
        return schemaFrom(int(cols.rows.size()), cell(cols), int(keys.rows.size()), cell(keys));
    }

    void cleanForReuse() override
    {
        dropSchemaAhead();
        settleStream();
        discardPending();
        m_inTrans = false;
        m_aborted = false;
        switch (PQtransactionStatus(m_conn)) {
        case PQTRANS_IDLE:
            break;
        case PQTRANS_INTRANS:
        case PQTRANS_INERROR:
            exec("ROLLBACK");
            break;
        default: // a statement still running, or the connection lost
            throw EngineFailure{connectionError()};
        }
        // The statement time-out in force is set again, so that a next
        // owner with the same time-out sends nothing for it. Sent without
        // waiting: the server drops what the session left at once, and the
        // owner giving the connection back does not wait for the reply,
        // which is read before the connection's next use.
        QByteArray reset = sessionReset();
        if (m_timeout >= 0)
            reset += "; SET statement_timeout = " + QByteArray::number(qint64(m_timeout) * 1000);
        if (!PQsendQuery(m_conn, reset.constData())) {
            m_timeout = -1;
            throw EngineFailure{connectionError()};
        }
        m_resetSent = true;
    }

    bool takeable(bool probe) override { return resetFinished() && healthy(probe); }

    bool healthy(bool probe) override
    {
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
            return false;
        if (!probe)
            return true;
        PgResult r(PQexec(m_conn, ""));
        return r && PQresultStatus(r.get()) == PGRES_EMPTY_QUERY && PQstatus(m_conn) == CONNECTION_OK;
    }

private:
    friend class PgStream;

    // The server refused to prepare a lifted shape; nothing of it ran.
    struct PrepareFailure {
    };

    static bool isRead(const QString& text)
    {
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        return text.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
            && (i + 6 >= text.size() || !text.at(i + 6).isLetterOrNumber());
    }

    // The columns of a result. A statement prepared under a name keeps the
    // columns of its first result: the server refuses to run it with
    // others ("cached plan must not change result type"), so a later
    // result is only checked for its count of columns.
    ColumnsPtr columnsOf(PGresult* r, const QByteArray* preparedKey = nullptr)
    {
        PreparedShape* kept = nullptr;
        if (preparedKey) {
            const auto it = m_prepared.find(*preparedKey);
            if (it != m_prepared.end())
                kept = &*it;
        }
        if (kept && kept->columns && kept->columns->kinds.size() == PQnfields(r))
            return kept->columns;
        ColumnsPtr c = describe(r);
        if (kept)
            kept->columns = c;
        return c;
    }

    ColumnsPtr describe(PGresult* r)
    {
        const int nf = PQnfields(r);
        QByteArray signature;
        signature.reserve(nf * 24);
        for (int f = 0; f < nf; ++f) {
            signature += PQfname(r, f);
            signature += '\1';
            signature += QByteArray::number(PQftype(r, f));
            signature += '\2';
        }
        return m_columns.get(signature, [r, nf](Columns& cols) {
            for (int f = 0; f < nf; ++f) {
                cols.names.append(QString::fromUtf8(PQfname(r, f)));
                cols.kinds.append(int(PQftype(r, f)));
            }
        });
    }

    static void rowOf(PGresult* r, int t, const Columns& columns, Row& row)
    {
        const int nf = columns.kinds.size();
        const int* types = columns.kinds.constData();
        row = Row(nf);
        // The texts of a row share one block.
        qsizetype bytes = 0, count = 0;
        for (int f = 0; f < nf; ++f) {
            if (plainText(Oid(types[f])) && !PQgetisnull(r, t, f)) {
                bytes += PQgetlength(r, t, f);
                ++count;
            }
        }
        thread_local RowTexts texts;
        texts.reserve(bytes, count);
        for (int f = 0; f < nf; ++f) {
            if (PQgetisnull(r, t, f))
                continue;
            if (plainText(Oid(types[f])))
                row[f] = texts.add(PQgetvalue(r, t, f), PQgetlength(r, t, f));
            else
                row[f] = convert(PQgetvalue(r, t, f), PQgetlength(r, t, f), Oid(types[f]));
        }
        texts.reserve(0, 0);
    }

    void take(PGresult* r, Result& result, const QByteArray* preparedKey = nullptr)
    {
        const int nt = PQntuples(r);
        result.columns = columnsOf(r, preparedKey);
        result.rows.clear();
        result.rows.reserve(nt);
        for (int t = 0; t < nt; ++t) {
            Row row;
            rowOf(r, t, *result.columns, row);
            result.rows.append(std::move(row));
        }
    }

    // A text with its values in place, in one simple-protocol round trip.
    Result runText(const QString& sql)
    {
        QByteArray text;
        if (m_inTrans) {
            // The line break ends a trailing "--" comment of the statement.
            text = "SAVEPOINT ado_stmt;" + sql.toUtf8() + "\n;RELEASE SAVEPOINT ado_stmt";
        } else {
            text = sql.toUtf8();
        }
        if (!PQsendQuery(m_conn, text.constData())) {
            const Error e = connectionError();
            if (PQstatus(m_conn) != CONNECTION_OK) {
                if (m_inTrans)
                    markAborted(e);
                resetSession();
            }
            throw EngineFailure{e};
        }

        Result result;
        std::optional<Error> failure;
        bool savepointTaken = false;
        awaitReply(m_conn);
        while (PGresult* raw = PQgetResult(m_conn)) {
            PgResult r(raw);
            if (m_inTrans && PQresultStatus(raw) == PGRES_COMMAND_OK) {
                const char* status = PQcmdStatus(raw);
                if (qstrncmp(status, "SAVEPOINT", 9) == 0) {
                    savepointTaken = true;
                    continue;
                }
                if (qstrncmp(status, "RELEASE", 7) == 0)
                    continue;
            }
            takeResult(raw, result, failure);
        }
        if (failure) {
            if (PQstatus(m_conn) != CONNECTION_OK) {
                // The session is gone, and its transaction with it.
                if (m_inTrans)
                    markAborted(*failure);
                resetSession();
            } else if (m_inTrans && PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
                // Only the failing statement is undone, when its savepoint
                // was taken; a text the engine could not even parse never
                // ran its savepoint, and the transaction is lost.
                if (!savepointTaken || !tryExec("ROLLBACK TO SAVEPOINT ado_stmt; RELEASE SAVEPOINT ado_stmt"))
                    markAborted(*failure);
            }
            throw EngineFailure{*failure};
        }
        return result;
    }

    void begin(int) override
    {
        dropSchemaAhead();
        settleStream();
        reopenIfLost();
        dropUnused();
        // Sent without waiting: its answer is read with the first
        // statement's, in the same round trip. A session known to be lost
        // fails here, as a BEGIN that waited would.
        if (PQstatus(m_conn) == CONNECTION_OK && PQenterPipelineMode(m_conn)) {
            if (PQsendQueryParams(m_conn, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0)) {
                m_pendingSends = {0};
                m_inTrans = true;
                m_aborted = false;
                return;
            }
            abandonPipeline();
        }
        checked("BEGIN");
        m_inTrans = true;
        m_aborted = false;
    }
    void commit() override
    {
        settleStream();
        if (!m_pendingSends.isEmpty()) {
            try {
                settle();
            } catch (const EngineFailure&) {
                // Nothing of the transaction is kept.
                m_inTrans = false;
                m_aborted = false;
                m_timeout = -1;
                tryExec("ROLLBACK");
                throw;
            }
        }
        const bool aborted = m_aborted;
        m_inTrans = false;
        m_aborted = false;
        if (aborted) {
            m_timeout = -1;
            tryExec("ROLLBACK");
            throw EngineFailure{abortedError()};
        }
        PgResult r(PQexec(m_conn, "COMMIT"));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK) {
            m_timeout = -1;
            if (!r)
                throw EngineFailure{connectionError()};
            throw EngineFailure{errorOf(r.get())};
        }
        // The engine answers the commit of a transaction it had already
        // aborted with "ROLLBACK" and no error.
        if (qstrncmp(PQcmdStatus(r.get()), "COMMIT", 6) != 0) {
            m_timeout = -1;
            m_abortReason.clear();
            throw EngineFailure{abortedError()};
        }
    }
    void rollback() override
    {
        settleStream();
        discardPending();
        m_inTrans = false;
        m_aborted = false;
        m_timeout = -1; // SET inside the transaction is undone with it
        checked("ROLLBACK");
    }
    bool inTransaction() const override { return m_inTrans; }

    struct Params {
        QByteArray text;   // the engine text in UTF-8
        QByteArray buffer; // the values' UTF-8, each ended by a zero
        QVector<const char*> pointers;
        QVector<Oid> types;
        QByteArray key;    // the shape with its parameter types
        int count = 0;
    };

    // The UTF-8 of a value's UTF-16 text at out, ended by a zero; with
    // doubledQuotes each quote written twice goes once. A lone surrogate
    // goes as U+FFFD. Returns the end (past the zero). out has room for
    // three bytes a UTF-16 unit and the zero.
    static char* putUtf8(char* out, const QString& text, bool doubledQuotes)
    {
        const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
        const char16_t* const end = s + text.size();
        while (s < end) {
            const char16_t c = *s++;
            if (c < 0x80) {
                *out++ = char(c);
                if (c == u'\'' && doubledQuotes && s < end && *s == u'\'')
                    ++s;
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
                const char32_t u = QChar::surrogateToUcs4(c, *s++);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                const char16_t w = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;
                *out++ = char(0xE0 | (w >> 12));
                *out++ = char(0x80 | ((w >> 6) & 0x3F));
                *out++ = char(0x80 | (w & 0x3F));
            }
        }
        *out++ = '\0';
        return out;
    }

    Params paramsOf(const EngineStatement& statement)
    {
        Params p;
        const int n = statement.values.size();
        p.count = n;
        // Statements of one shape share their text: its UTF-8 is made once.
        if (statement.text.constData() != m_lastText.constData() || statement.text.size() != m_lastText.size()) {
            m_lastText = statement.text;
            m_lastTextUtf8 = statement.text.toUtf8();
        }
        p.text = m_lastTextUtf8;
        // The key: the text, a zero, and a mark per value.
        p.key.resize(p.text.size() + 1 + n);
        char* mark = p.key.data();
        std::memcpy(mark, p.text.constData(), size_t(p.text.size()));
        mark += p.text.size();
        *mark++ = '\0';
        // The values' UTF-8 in one block: at most three bytes a UTF-16 unit.
        qsizetype room = 0;
        for (const BoundValue& v : statement.values)
            room += v.text.size() * 3 + 1;
        p.buffer = QByteArray(room, Qt::Uninitialized);
        char* const base = p.buffer.data();
        char* next = base;
        p.pointers.resize(n);
        p.types.resize(n);
        const char** pointer = p.pointers.data();
        Oid* types = p.types.data();
        for (const BoundValue& v : statement.values) {
            const Oid type = paramType(v);
            *types++ = type;
            if (v.kind == BoundValue::Kind::Null) {
                *pointer++ = nullptr;
                *mark++ = 'z';
                continue;
            }
            *pointer++ = next;
            next = putUtf8(next, v.text, v.doubledQuotes);
            if (v.whole && v.kind != BoundValue::Kind::Text)
                *mark++ = v.kind == BoundValue::Kind::Integer ? 'i' : 'd';
            else
                *mark++ = type == 0 ? 't' : type == oidInt4 ? '4' : type == oidInt8 ? '8' : 'n';
        }
        return p;
    }

    // Runs a lifted statement: savepoint (in a transaction), prepare (a
    // shape seen before and not yet prepared), execute, release, in one
    // pipeline. Throws PrepareFailure when the server cannot prepare it.
    Result runBound(const EngineStatement& statement, bool retry)
    {
        Params params = paramsOf(statement);
        const QByteArray& text = params.text;
        const int n = params.count;
        bool prepare = false;
        const QByteArray name = shapeName(params.key, &prepare);

        // A lone execution goes without a pipeline. That is also what keeps
        // a read after a streamed one right: libpq leaves the single-row
        // mode of the streamed read set for the first statement of a
        // pipeline that follows it (its rows would come one by one, taken
        // for a failure); a statement sent outside a pipeline clears it.
        if (!m_inTrans && !prepare)
            return runLone(statement, params, text, name);

        // The statements sent before and still unanswered come first: their
        // answers are read in the same round trip.
        enum Step { Sent, Savepoint, Prepare, Describe, Execute, Release };
        QList<Step> steps(m_pendingSends.size(), Sent);
        const QList<int> sends = std::exchange(m_pendingSends, {});
        if (sends.isEmpty() && !PQenterPipelineMode(m_conn))
            throw EngineFailure{connectionError()};
        bool sent = true;
        if (m_inTrans) {
            sent = sent && PQsendQueryParams(m_conn, "SAVEPOINT ado_stmt", 0, nullptr, nullptr, nullptr, nullptr, 0);
            steps.append(Savepoint);
        }
        if (prepare) {
            sent = sent && PQsendPrepare(m_conn, name.constData(), text.constData(), n, params.types.constData());
            steps.append(Prepare);
            // The types the server gave the parameters it typed by their
            // place: which values of later statements the prepared one takes.
            sent = sent && PQsendDescribePrepared(m_conn, name.constData());
            steps.append(Describe);
        }
        if (name.isEmpty())
            sent = sent && PQsendQueryParams(m_conn, text.constData(), n, params.types.constData(),
                                             params.pointers.constData(), nullptr, nullptr, 0);
        else
            sent = sent && PQsendQueryPrepared(m_conn, name.constData(), n, params.pointers.constData(), nullptr,
                                               nullptr, 0);
        steps.append(Execute);
        if (m_inTrans) {
            sent = sent && PQsendQueryParams(m_conn, "RELEASE SAVEPOINT ado_stmt", 0, nullptr, nullptr, nullptr,
                                             nullptr, 0);
            steps.append(Release);
        }
        sent = sent && PQpipelineSync(m_conn);

        Result result;
        QVector<Oid> described;
        std::optional<Error> failure;
        std::optional<Step> failedAt;
        int failedSend = 0;
        qsizetype at = 0;   // the step whose results come next
        bool synced = false;
        if (sent)
            awaitReply(m_conn);
        while (sent && !synced) {
            PGresult* raw = PQgetResult(m_conn);
            if (!raw) {
                ++at;       // the end of one step's results
                if (at > steps.size() + 1)
                    break;  // the connection is gone
                continue;
            }
            PgResult r(raw);
            switch (PQresultStatus(raw)) {
            case PGRES_PIPELINE_SYNC:
                synced = true;
                break;
            case PGRES_PIPELINE_ABORTED:
                break;
            case PGRES_TUPLES_OK:
                if (at < steps.size() && steps.at(at) == Execute)
                    take(raw, result, name.isEmpty() ? nullptr : &params.key);
                break;
            case PGRES_COMMAND_OK:
                if (at < steps.size() && steps.at(at) == Execute) {
                    const char* count = PQcmdTuples(raw);
                    if (count && *count)
                        result.changes = atol(count);
                } else if (at < steps.size() && steps.at(at) == Describe) {
                    described.resize(PQnparams(raw));
                    for (int k = 0; k < described.size(); ++k)
                        described[k] = PQparamtype(raw, k);
                }
                break;
            default:
                if (!failure) {
                    failure = errorOf(raw);
                    failedAt = at < steps.size() ? steps.at(at) : Execute;
                    if (failedAt == Sent)
                        failedSend = sends.at(at);
                }
                break;
            }
        }
        abandonPipeline();
        if (!sent || !synced) {
            const Error e = connectionError();
            if (PQstatus(m_conn) != CONNECTION_OK) {
                // The session is gone, and an open transaction with it.
                if (m_inTrans)
                    markAborted(e);
                resetSession();
            }
            forgetPrepared();
            throw EngineFailure{e};
        }
        if (!failure) {
            if (prepare)
                remember(params.key, name, described);
            return result;
        }
        // A statement sent before failed: it stood under no savepoint, so the
        // transaction is lost, and nothing after it ran.
        if (failedAt == Sent) {
            markAborted(*failure);
            throw EngineFailure{*failure, failedSend};
        }
        // Only the failing statement is undone, when its savepoint was
        // taken; otherwise the transaction is lost.
        if (m_inTrans && PQtransactionStatus(m_conn) == PQTRANS_INERROR
            && (failedAt == Savepoint || !tryExec("ROLLBACK TO SAVEPOINT ado_stmt; RELEASE SAVEPOINT ado_stmt")))
            markAborted(*failure);
        // Prepared before the execution failed: the server keeps it (a
        // prepared statement outlives the rollback of its transaction).
        if (prepare && failedAt == Execute)
            remember(params.key, name, described);
        // A statement the server could not analyse with parameters where
        // the literals were: it runs as written (and fails there with its
        // own error if the statement itself is at fault).
        if (failedAt == Prepare || (name.isEmpty() && failure->SQLState.startsWith(QLatin1String("42"))))
            throw PrepareFailure{};
        // A table changed its columns since the shape was prepared, or the
        // server no longer knows the statement: prepare it again, once.
        if (retry && !name.isEmpty() && !prepare
            && (failure->SQLState == QLatin1String("0A000") || failure->SQLState == QLatin1String("26000"))) {
            m_prepared.remove(params.key);
            m_deallocate.append(name);
            return runBound(statement, false);
        }
        throw EngineFailure{*failure};
    }

    // One result of a statement into what the caller gets: its rows, the
    // number of rows it changed, or the first failure.
    void takeResult(PGresult* raw, Result& result, std::optional<Error>& failure,
                    const QByteArray* preparedKey = nullptr)
    {
        switch (PQresultStatus(raw)) {
        case PGRES_TUPLES_OK:
            take(raw, result, preparedKey);
            break;
        case PGRES_COMMAND_OK: {
            const char* count = PQcmdTuples(raw);
            if (count && *count)
                result.changes = atol(count);
            break;
        }
        case PGRES_EMPTY_QUERY:
            break;
        default:
            if (!failure)
                failure = errorOf(raw);
            break;
        }
    }

    // One execution outside a transaction, of a shape run unnamed or
    // prepared before: one round trip.
    Result runLone(const EngineStatement& statement, const Params& params, const QByteArray& text,
                   const QByteArray& name)
    {
        const int n = params.count;
        const int sent = name.isEmpty()
            ? PQsendQueryParams(m_conn, text.constData(), n, params.types.constData(), params.pointers.constData(),
                                nullptr, nullptr, 0)
            : PQsendQueryPrepared(m_conn, name.constData(), n, params.pointers.constData(), nullptr, nullptr, 0);
        Result result;
        std::optional<Error> failure;
        if (sent)
            awaitReply(m_conn);
        while (PGresult* raw = sent ? PQgetResult(m_conn) : nullptr) {
            PgResult r(raw);
            takeResult(raw, result, failure, name.isEmpty() ? nullptr : &params.key);
        }
        if (!sent || PQstatus(m_conn) != CONNECTION_OK) {
            const Error e = failure && sent ? *failure : connectionError();
            if (PQstatus(m_conn) != CONNECTION_OK)
                resetSession();
            forgetPrepared();
            throw EngineFailure{e};
        }
        if (!failure)
            return result;
        if (name.isEmpty() && failure->SQLState.startsWith(QLatin1String("42")))
            throw PrepareFailure{};
        // A table changed its columns since the shape was prepared, or the
        // server no longer knows the statement: prepare it again.
        if (!name.isEmpty()
            && (failure->SQLState == QLatin1String("0A000") || failure->SQLState == QLatin1String("26000"))) {
            m_prepared.remove(params.key);
            m_deallocate.append(name);
            dropUnused();
            return runBound(statement, false);
        }
        throw EngineFailure{*failure};
    }

    void remember(const QByteArray& key, const QByteArray& name, const QVector<Oid>& types = {})
    {
        constexpr int kMax = 256;
        if (m_prepared.size() >= kMax) {
            QList<quint64> uses;
            for (const auto& e : std::as_const(m_prepared))
                uses.append(e.lastUse);
            std::sort(uses.begin(), uses.end());
            const quint64 limit = uses.at(uses.size() / 2);
            for (auto i = m_prepared.begin(); i != m_prepared.end();) {
                if (i->lastUse <= limit) {
                    m_deallocate.append(i->name);
                    i = m_prepared.erase(i);
                } else {
                    ++i;
                }
            }
        }
        m_prepared.insert(key, PreparedShape{name, ++m_clock, {}, types});
        {
            QList<QByteArray>& variants = m_variants[key.left(key.indexOf('\0'))];
            if (variants.size() < 16)
                variants.append(key);
            if (m_variants.size() > 512)
                m_variants.clear();
        }
        if (!m_inTrans)
            dropUnused();
    }

    // Lets the server drop the statements the cache let go, outside a
    // transaction (a failure there would abort it).
    void dropUnused()
    {
        if (m_deallocate.isEmpty() || m_inTrans || !m_conn)
            return;
        QByteArray text;
        for (const QByteArray& name : std::as_const(m_deallocate))
            text += "DEALLOCATE " + name + ";";
        m_deallocate.clear();
        PgResult r(PQexec(m_conn, text.constData()));
    }

    void forgetPrepared()
    {
        for (const PreparedShape& p : std::as_const(m_prepared))
            m_deallocate.append(p.name);
        m_prepared.clear();
        m_variants.clear();
        m_unliftable.clear();
        dropUnused();
    }

    // A read that compares by range or by pattern with a value is planned
    // for its values every time it runs, as the server plans a statement it
    // is sent with its values: the rows such a comparison selects vary by
    // orders of magnitude from value to value (a one-character name prefix
    // against a whole name), and the plan the server makes once for no value
    // in particular, which it takes for a prepared statement after a few
    // runs, would serve a few matches as it serves many (the list's first
    // page found by walking the list's order through the customers). Reads
    // by equality and the writes keep their prepared plans, and so does the
    // read of the first row in the order of the one expression its ranges
    // compare (the highest number in a range, to draw the next): whatever
    // the values, it walks that order from one end and stops at the first
    // row, and planning it anew would cost more than the read.
    static bool plannedPerValue(QByteArrayView text)
    {
        if (!text.startsWith("SELECT "))
            return false;
        bool ranges = false;
        for (const char* op : {" >= $", " <= $", " > $", " < $", " LIKE $", " SIMILAR TO $"})
            if (text.contains(op))
                ranges = true;
        return ranges && !firstInRangeOrder(text);
    }

    static bool firstInRangeOrder(QByteArrayView text)
    {
        constexpr QByteArrayView limit(" LIMIT 1");
        constexpr QByteArrayView orderBy(" ORDER BY ");
        if (!text.endsWith(limit) || text.contains(" LIKE $") || text.contains(" SIMILAR TO $"))
            return false;
        const qsizetype at = text.lastIndexOf(orderBy);
        if (at < 0)
            return false;
        QByteArrayView order = text.sliced(at + orderBy.size(), text.size() - limit.size() - at - orderBy.size());
        for (QByteArrayView suffix : {QByteArrayView(" DESC"), QByteArrayView(" ASC"), QByteArrayView(" COLLATE \"C\"")})
            if (order.endsWith(suffix))
                order.chop(suffix.size());
        if (order.isEmpty() || order.contains(',') || order.contains(" $"))
            return false;
        // Each range compares that expression with a value.
        const QByteArrayView where = text.first(at);
        for (QByteArrayView op : {QByteArrayView(" >= $"), QByteArrayView(" <= $"), QByteArrayView(" > $"), QByteArrayView(" < $")}) {
            for (qsizetype from = where.indexOf(op); from >= 0; from = where.indexOf(op, from + 1)) {
                const QByteArrayView left = where.first(from);
                if (!left.endsWith(order) || left.size() == order.size())
                    return false;
                const char before = left.at(left.size() - order.size() - 1);
                if (before != ' ' && before != '(')
                    return false;
            }
        }
        return true;
    }

    // The name of the statement prepared for a shape that takes the values
    // of key (key is set to that shape's key); empty when none is.
    QByteArray preparedName(QByteArray& key)
    {
        if (auto it = m_prepared.find(key); it != m_prepared.end()) {
            it->lastUse = ++m_clock;
            return it->name;
        }
        const qsizetype split = key.indexOf('\0');
        if (auto v = m_variants.find(QByteArray::fromRawData(key.constData(), split)); v != m_variants.end()) {
            for (auto k = v->begin(); k != v->end();) {
                const auto it = m_prepared.find(*k);
                if (it == m_prepared.end()) {
                    k = v->erase(k);
                    continue;
                }
                if (takes(*k, *it, key, split)) {
                    it->lastUse = ++m_clock;
                    key = *k;
                    return it->name;
                }
                ++k;
            }
        }
        return {};
    }

    // The statement name of a shape: empty the first time the shape is
    // seen and for a read planned per value (it runs unnamed), else the
    // name it is (or is to be) prepared under.
    //
    // A Null ('z') stands only where a parameter means what the literal
    // would (a whole value of VALUES or SET), and there it may go to a
    // parameter of any type. A statement prepared with a Null in a place
    // has there a parameter the server types by its place (the column's
    // type): a text or a whole number may go to it as text. So statements
    // that differ only in which values are NULL share one prepared shape;
    // key is set to the key of the shape taken.
    QByteArray shapeName(QByteArray& key, bool* prepare)
    {
        *prepare = false;
        if (QByteArray name = preparedName(key); !name.isEmpty())
            return name;
        const qsizetype split = key.indexOf('\0');
        const QByteArrayView text = QByteArrayView(key).first(split);
        // Keys whose values the server types by their columns.
        bool nulls = false;
        for (qsizetype j = split + 1; j < key.size() && !nulls; ++j)
            nulls = key.at(j) == 'z' || key.at(j) == 'i' || key.at(j) == 'd';
        // Shapes with values typed by their columns count as seen by their text.
        if (plannedPerValue(text))
            return {};
        const size_t h = nulls ? qHash(text) ^ 0x5a5a : qHash(key);
        if (m_seenShapes.find(h, h)) {
            *prepare = true;
            return "ado_" + QByteArray::number(++m_nextName);
        }
        m_seenShapes.keep(h, h, {});
        return {};
    }

    // A read handed out row by row (outside a transaction only: inside,
    // each statement needs its savepoint released after it).
    Result streamed(const EngineStatement& statement, bool retry = true)
    {
        Params params = paramsOf(statement);
        const QByteArray& text = params.text;
        const int n = params.count;
        bool prepare = false;
        const QByteArray name = shapeName(params.key, &prepare);
        if (prepare) {
            PgResult r(PQprepare(m_conn, name.constData(), text.constData(), n, params.types.constData()));
            if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
                if (!r)
                    throw EngineFailure{connectionError()};
                if (!statement.values.isEmpty())
                    throw PrepareFailure{};
                throw EngineFailure{errorOf(r.get())};
            }
            remember(params.key, name);
        }
        const int sent = name.isEmpty()
            ? PQsendQueryParams(m_conn, text.constData(), n, params.types.constData(), params.pointers.constData(),
                                nullptr, nullptr, 0)
            : PQsendQueryPrepared(m_conn, name.constData(), n, params.pointers.constData(), nullptr, nullptr, 0);
        if (!sent)
            throw EngineFailure{connectionError()};
        // A read of one row by its key comes whole: row by row, libpq
        // would copy the result's description for the row and again for
        // the end.
        const bool whole = statement.readsOneKey;
        if (!whole)
            PQsetSingleRowMode(m_conn);
        awaitReply(m_conn);
        PGresult* first = PQgetResult(m_conn);
        const auto status = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
        std::optional<Error> failure;
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            Result result;
            result.columns = columnsOf(first, name.isEmpty() ? nullptr : &params.key);
            if (status == PGRES_TUPLES_OK && (!whole || PQntuples(first) == 0)) {
                // No rows.
                take(first, result, name.isEmpty() ? nullptr : &params.key);
                PQclear(first);
                while (PGresult* rest = PQgetResult(m_conn))
                    PQclear(rest);
                return result;
            }
            if (!whole) {
                auto s = std::make_shared<PgStream>(this, result.columns, first);
                m_stream = s.get();
                result.stream = std::move(s);
                return result;
            }
            // The rows are all here: the connection is free again once the
            // end of the query is read.
            failure = restOfQuery();
            if (!failure) {
                result.stream = std::make_shared<PgStream>(this, result.columns, first, true);
                return result;
            }
            PQclear(first);
        } else {
            if (first) {
                if (status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY)
                    failure = errorOf(first);
                PQclear(first);
            }
            if (auto more = restOfQuery(); more && !failure)
                failure = std::move(more);
            if (!first && !failure)
                failure = connectionError();
        }
        if (failure) {
            if (PQstatus(m_conn) != CONNECTION_OK)
                resetSession();
            if (!statement.values.isEmpty() && name.isEmpty() && failure->SQLState.startsWith(QLatin1String("42")))
                throw PrepareFailure{};
            if (retry && !name.isEmpty()
                && (failure->SQLState == QLatin1String("0A000") || failure->SQLState == QLatin1String("26000"))) {
                m_prepared.remove(params.key);
                m_deallocate.append(name);
                dropUnused();
                return streamed(statement, false);
            }
            throw EngineFailure{*failure};
        }
        return Result{};
    }

    // Leaves pipeline mode, dropping what is left to read.
    void abandonPipeline()
    {
        m_pendingSends.clear();
        // Each statement's results end with a null; a lost session answers
        // nothing more, so the reading is bounded.
        for (int tries = 0; tries < 4096 && PQpipelineStatus(m_conn) != PQ_PIPELINE_OFF && !PQexitPipelineMode(m_conn);
             ++tries) {
            if (PGresult* rest = PQgetResult(m_conn))
                PQclear(rest);
            else if (PQstatus(m_conn) != CONNECTION_OK)
                break;
        }
    }

    // The answers of the statements sent, read and let go: the transaction
    // ends anyway.
    void discardPending()
    {
        try {
            settle();
        } catch (const EngineFailure&) {
        }
    }

    void settleStream()
    {
        settleReset();
        if (m_stream)
            m_stream->settle();
    }

    // Reads the reply to the reset sent when the connection went back to
    // the pool: false when the session was lost or the server refused it.
    bool resetFinished()
    {
        if (!m_resetSent)
            return true;
        m_resetSent = false;
        const std::optional<Error> failure = restOfQuery();
        if (failure || PQstatus(m_conn) != CONNECTION_OK) {
            m_timeout = -1;
            return false;
        }
        return true;
    }

    // The same before a use that did not come through the pool's taking:
    // a session lost meanwhile is opened anew (a new session holds nothing
    // of the last owner's); a reset the server refused is run again, and
    // its failure reported.
    void settleReset()
    {
        if (resetFinished())
            return;
        if (PQstatus(m_conn) != CONNECTION_OK) {
            resetSession();
            if (PQstatus(m_conn) != CONNECTION_OK)
                throw EngineFailure{connectionError()};
            return;
        }
        exec(sessionReset());
    }

    // Reads the results left of the query sent; the first failure among them.
    std::optional<Error> restOfQuery()
    {
        std::optional<Error> failure;
        while (PGresult* rest = PQgetResult(m_conn)) {
            if (!failure && PQresultStatus(rest) == PGRES_FATAL_ERROR)
                failure = errorOf(rest);
            PQclear(rest);
        }
        return failure;
    }

    void setTimeout(int seconds)
    {
        if (seconds == m_timeout)
            return;
        settle();
        exec(QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000).toUtf8().constData());
        m_timeout = seconds;
    }

    Error errorOf(const PGresult* r) const
    {
        Error e;
        e.Number = errCommandFailed;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        e.SQLState = QString::fromLatin1(state ? state : "HY000");
        e.NativeError = e.SQLState;
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        e.Description = QString::fromUtf8(primary ? primary : PQresultErrorMessage(r)).trimmed();
        if (detail)
            e.Description += QStringLiteral(" (") + QString::fromUtf8(detail).trimmed() + QLatin1Char(')');
        e.DuplicateKey = e.SQLState == QLatin1String("23505");
        if (e.DuplicateKey)
            e.Description = duplicateKeyText();
        const char* constraint = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
        if (e.SQLState == QLatin1String("22001")
            || (e.SQLState == QLatin1String("23514") && constraint && isLengthCheck(constraint)))
            return truncationError();
        if (e.SQLState == QLatin1String("57014")) {
            e.Number = errTimeout;
            e.SQLState = QStringLiteral("HYT00"); // as on SQLite; NativeError keeps the engine's
            e.Description = timeoutText();
        } else if (state ? e.SQLState.startsWith(QLatin1String("08")) || e.SQLState.startsWith(QLatin1String("57P"))
                         : PQstatus(m_conn) != CONNECTION_OK) {
            // A connection failure, the server ending the session, or no
            // state at all because the client found the session gone.
            e.Description = lostConnectionText();
        }
        return e;
    }

    Error connectionError() const
    {
        Error e;
        e.Number = Platform::errDatabase;
        e.SQLState = QStringLiteral("08S01");
        e.Description = lostConnectionText();
        return e;
    }

    // Runs a text of the layer's own and reports a failure.
    void checked(const char* sql)
    {
        PgResult r(PQexec(m_conn, sql));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            const Error e = r ? errorOf(r.get()) : connectionError();
            if (PQstatus(m_conn) != CONNECTION_OK) {
                // The session is gone, and an open transaction with it.
                if (m_inTrans)
                    markAborted(e);
                resetSession();
            }
            throw EngineFailure{e};
        }
    }

    void exec(const char* sql) { checked(sql); }
    void exec(const QByteArray& sql) { checked(sql.constData()); }

    // Runs a text of the layer's own whose last statement reads one value,
    // and gives that value (empty when it is null); reports a failure.
    QByteArray settingsAndValue(const QByteArray& sql)
    {
        PgResult r(PQexec(m_conn, sql.constData()));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_TUPLES_OK)
            throw EngineFailure{r ? errorOf(r.get()) : connectionError()};
        if (PQntuples(r.get()) < 1 || PQgetisnull(r.get(), 0, 0))
            return {};
        return QByteArray(PQgetvalue(r.get(), 0, 0));
    }

    // Runs the session's first text (with the support functions' version
    // when withVersion), or reads the answer of the one sent when the
    // connection was made; the version, empty when it is null or was not
    // asked. Reports a failure.
    QByteArray sessionStart(bool withVersion)
    {
        const std::optional<SessionAsk> sent = std::exchange(m_sessionSent, std::nullopt);
        // The session's first text run here, in one round trip.
        const auto startHere = [&]() -> QByteArray {
            if (withVersion)
                return settingsAndValue(sessionStartText({.version = true}));
            exec(sessionStartText({}));
            return {};
        };
        if (!sent)
            return startHere();
        // The server's answers in order: a failure ends the text there.
        std::vector<PgResult> answers;
        awaitReply(m_conn);
        while (PGresult* r = PQgetResult(m_conn))
            answers.emplace_back(r);
        const PgResult* last = answers.empty() ? nullptr : &answers.back();
        const auto st = last ? PQresultStatus(last->get()) : PGRES_FATAL_ERROR;
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            // The look-up failed (the functions gone meanwhile): the
            // settings, undone with it, are made on their own.
            if (sent->warmUp && PQstatus(m_conn) == CONNECTION_OK)
                return startHere();
            throw EngineFailure{last ? errorOf(last->get()) : connectionError()};
        }
        // The list of tables comes last, when it was asked; the version
        // just before it.
        size_t end = answers.size();
        if (sent->schema && end >= 2) {
            m_schemaAhead[0] = std::move(answers[end - 2]);
            m_schemaAhead[1] = std::move(answers[end - 1]);
            end -= 2;
        }
        if (!withVersion)
            return {};
        if (!sent->version || end == 0)
            return settingsAndValue(kSupportVersionQuery);
        const PGresult* version = answers[end - 1].get();
        if (PQresultStatus(version) != PGRES_TUPLES_OK || PQntuples(version) < 1 || PQgetisnull(version, 0, 0))
            return {};
        return QByteArray(PQgetvalue(version, 0, 0));
    }

    // The tables read with the session's start are good for the loading
    // that follows its open only: a statement may change them.
    void dropSchemaAhead()
    {
        m_schemaAhead[0] = PgResult();
        m_schemaAhead[1] = PgResult();
    }

    // Whether the server has sent nothing since the session's start was
    // answered: a session it ended (an administrator's termination, its
    // shutdown) sends its reason, which the client may have read with the
    // answer, and closes the socket, which then reads at once.
    bool quietSinceStarted() const
    {
        if (m_serverEnded)
            return false;
        pollfd fd{PQsocket(m_conn), POLLIN, 0};
        return fd.fd >= 0 && ::poll(&fd, 1, 0) == 0;
    }

    // Whether the server still holds the session, by a round trip of
    // nothing: the session's start may have been answered long before.
    bool stillConnected()
    {
        PgResult r(PQexec(m_conn, ""));
        return r && PQresultStatus(r.get()) == PGRES_EMPTY_QUERY;
    }

    // Before a step outside a transaction, while nothing of it has gone
    // out: a session the server ended while the connection was idle (an
    // administrator's termination, the server stopped or restarted) is
    // opened anew, once, and the step then runs on the new session. When
    // the server cannot be reached the step fails as the connection's loss,
    // having sent nothing; the next step tries again. Inside a transaction
    // nothing is opened anew: what the transaction wrote is lost with its
    // session, and its statements and commit report that.
    void reopenIfLost()
    {
        if (m_inTrans || !m_conn || !m_pendingSends.isEmpty() || m_stream)
            return;
        if (PQstatus(m_conn) == CONNECTION_OK && !endedWhileIdle())
            return;
        resetSession();
        if (PQstatus(m_conn) != CONNECTION_OK)
            throw EngineFailure{connectionError()};
    }

    // Whether the server ended the session while nothing was asked of it:
    // an idle session's socket has nothing to read unless the server sent
    // its reason for ending it, or closed it. Anything else it sent (a
    // notice) is read and the session goes on.
    bool endedWhileIdle()
    {
        if (m_serverEnded)
            return true;
        if (PQisBusy(m_conn))
            return false;
        pollfd fd{PQsocket(m_conn), POLLIN, 0};
        if (fd.fd < 0)
            return true;
        if (::poll(&fd, 1, 0) <= 0)
            return false;
        if (!PQconsumeInput(m_conn))
            return true;
        PQisBusy(m_conn);   // reads what came: a notice of the ending sets m_serverEnded
        return m_serverEnded || PQstatus(m_conn) != CONNECTION_OK;
    }

    // A new session in place of a lost one, with the settings of open().
    // The statements prepared on the old session went with it.
    void resetSession()
    {
        PQreset(m_conn);
        m_serverEnded = false;
        m_prepared.clear();
        m_variants.clear();
        m_deallocate.clear();
        m_timeout = -1;
        if (PQstatus(m_conn) == CONNECTION_OK)
            tryExec(kSessionSettings);
    }

    bool tryExec(const char* sql)
    {
        PgResult r(PQexec(m_conn, sql));
        const auto st = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    }

    void markAborted(const Error& cause)
    {
        m_aborted = true;
        m_abortReason = cause.Description;
    }

    // What every statement after the loss of the transaction, and its
    // commit, report.
    Error abortedError() const
    {
        Error e;
        e.Number = errCommandFailed;
        e.SQLState = QStringLiteral("25P02");
        e.NativeError = e.SQLState;
        e.Description = abortedText(m_abortReason);
        return e;
    }

    struct PreparedShape {
        QByteArray name;
        quint64 lastUse = 0;
        ColumnsPtr columns;   // of its results, once one came
        QVector<Oid> types;   // of its parameters as the server took them, when asked
    };

    PGconn* m_conn = nullptr;
    ColumnsCache m_columns;
    QString m_lastText;           // the engine text of the last statement with values
    QByteArray m_lastTextUtf8;    // and its UTF-8
    QHash<QByteArray, PreparedShape> m_prepared;   // shape and parameter types -> statement name
    QHash<QByteArray, QList<QByteArray>> m_variants;   // shape -> its keys in m_prepared (some may be gone)

    // Whether the statement prepared under `prepared` takes the values of
    // the statement of `key` (the same text): each parameter of the same
    // type, or Null, or a text or whole number where it was prepared for a
    // Null.
    //
    // A whole value's number ('i' whole, 'd' not) goes to a numeric
    // parameter of either kind, and as text to one the server typed by its
    // column (prepared for a Null) when the column's type reads it as the
    // column takes the number: a whole number by an integer, numeric or
    // floating type, any other by a numeric or floating type.
    static bool takes(const QByteArray& prepared, const PreparedShape& shape, const QByteArray& key, qsizetype split)
    {
        if (prepared.size() != key.size() || prepared.indexOf('\0') != split)
            return false;
        for (qsizetype j = split + 1; j < key.size(); ++j) {
            const char p = prepared.at(j), k = key.at(j);
            if (p == k || k == 'z' || (p == 'z' && (k == 't' || k == '4' || k == '8')))
                continue;
            if ((p == 'i' || p == 'd') && (k == 'i' || k == 'd'))
                continue;
            if (p == 'z' && (k == 'i' || k == 'd')) {
                const qsizetype at = j - split - 1;
                const Oid type = at < shape.types.size() ? shape.types.at(at) : 0;
                switch (type) {
                case oidNumeric: case oidFloat4: case oidFloat8:
                    continue;
                case oidInt2: case oidInt4: case oidInt8:
                    if (k == 'i')
                        continue;
                    break;
                default:
                    break;
                }
            }
            return false;
        }
        return true;
    }
    Platform::SlotCache<size_t, Platform::Nothing, 4096> m_seenShapes;
    QSet<QString> m_unliftable;                    // shapes the server could not prepare
    QList<QByteArray> m_deallocate;
    int m_nextName = 0;
    quint64 m_clock = 0;
    PgStream* m_stream = nullptr;                  // the read now sending rows
    // The statements sent in the pipeline whose answers are still to come, in
    // order, by the number of each send (0: the transaction's BEGIN).
    QList<int> m_pendingSends;
    static constexpr qsizetype kMaxPendingSends = 256;
    int m_sendCount = 0;
    int m_timeout = -1;
    std::optional<SessionAsk> m_sessionSent;   // what the session's first text, sent when it connected, asks; its answer not yet read
    // The list of tables and of keys read with the session's first text, for
    // the loading of the tables that follows the open; dropped as soon as
    // anything else runs on the session.
    PgResult m_schemaAhead[2];
    bool m_serverEnded = false;  // the server said it ends the session (read as a notice)
    bool m_resetSent = false;    // the reset of cleanForReuse, its reply not yet read
    bool m_inTrans = false;
    bool m_aborted = false;      // the engine ended the open transaction
    QString m_abortReason;
};

PgStream::~PgStream()
{
    // A read closed early: the rows left are read and dropped.
    if (m_live && m_backend) {
        finish();
        release();
    }
    if (m_pending)
        PQclear(m_pending);
    dropRow();
}

std::optional<Error> PgStream::finish()
{
    std::optional<Error> failure;
    while (PGresult* r = PQgetResult(m_backend->m_conn)) {
        if (!failure && PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_SINGLE_TUPLE)
            failure = m_backend->errorOf(r);
        PQclear(r);
    }
    return failure;
}

void PgStream::release()
{
    m_live = false;
    if (m_backend && m_backend->m_stream == this)
        m_backend->m_stream = nullptr;
    m_backend = nullptr;
}

bool PgStream::next()
{
    m_holding = false;
    if (m_row && m_index + 1 < PQntuples(m_row)) {
        ++m_index;
        return true;
    }
    dropRow();
    m_index = 0;
    if (m_pending) {
        m_row = m_pending;
        m_pending = nullptr;
        return true;
    }
    if (m_settled.active) {
        m_holding = m_settled.next(m_held);
        return m_holding;
    }
    if (!m_live)
        return false;
    PGresult* r = PQgetResult(m_backend->m_conn);
    const auto status = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
    if (status == PGRES_SINGLE_TUPLE) {
        m_row = r;
        return true;
    }
    std::optional<Error> failure;
    if (r) {
        if (status != PGRES_TUPLES_OK)
            failure = m_backend->errorOf(r);
        PQclear(r);
        if (const auto more = finish(); more && !failure)
            failure = more;
    }
    release();
    if (failure)
        throw EngineFailure{*failure};
    return false;
}

void PgStream::settle()
{
    if (!m_live || !m_backend)
        return;
    m_settled.active = true;
    for (;;) {
        PGresult* r = PQgetResult(m_backend->m_conn);
        if (!r)
            break;
        const auto status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            Row row;
            PostgresBackend::rowOf(r, 0, *m_columns, row);
            m_settled.rows.append(std::move(row));
        } else if (status != PGRES_TUPLES_OK && !m_settled.error) {
            m_settled.error = m_backend->errorOf(r);
        }
        PQclear(r);
    }
    release();
}

} // namespace

QString postgresServer(const QString& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (error)
        PQfreemem(error);
    if (!options)
        return {};
    QString host, hostaddr;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        if (qstrcmp(o->keyword, "host") == 0)
            host = QString::fromUtf8(o->val);
        else if (qstrcmp(o->keyword, "hostaddr") == 0)
            hostaddr = QString::fromUtf8(o->val);
    }
    PQconninfoFree(options);
    // Of a list of hosts, the first is the one tried first.
    QString server = (host.isEmpty() ? hostaddr : host).section(QLatin1Char(','), 0, 0).trimmed();
    // A socket folder (or an abstract socket) is this machine's server.
    if (server.startsWith(QLatin1Char('/')) || server.startsWith(QLatin1Char('@')))
        return {};
    return server;
}

void startPostgresConnections(const QString& target, int count, int connectTimeoutSeconds)
{
    const QString conninfo = conninfoOf(target, connectTimeoutSeconds);
    QMutexLocker lock(&g_startingMutex);
    if (!g_reached.contains(conninfo) && count > 1) {
        // The first connection of the process goes alone; the others
        // follow as soon as it is made.
        g_afterFirst[conninfo] = qMax(g_afterFirst.value(conninfo), count - 1);
        count = 1;
    }
    startLocked(conninfo, count);
}

void advanceStartedConnections()
{
    if (g_startingCount.load(std::memory_order_relaxed) == 0)
        return;
    // Whoever holds the list is moving the connections on already (or
    // waits for one): nothing to do here then.
    if (!g_startingMutex.tryLock())
        return;
    advanceStarted();
    g_startingMutex.unlock();
}

std::unique_ptr<Backend> makePostgresBackend()
{
    return std::make_unique<PostgresBackend>();
}

} // namespace Ado::Internal
