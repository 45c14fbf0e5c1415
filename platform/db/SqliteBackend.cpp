// SQLite behind the layer: one file (or a private memory database) in WAL
// mode, so that readers on one connection see the committed rows of another
// while a transaction is open elsewhere.
//
// A transaction takes the database's one write lock when it begins (BEGIN
// IMMEDIATE), waiting for another writer as long as the time-out allows. A
// transaction that began by reading could not wait later: SQLite refuses at
// once to turn a read snapshot into a write when another connection holds
// or has moved past it.

#include "Backend.h"
#include "Dialect.h"
#include "NumericText.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

namespace Ado::Internal {
namespace {

// Kind of a result column, from its declared type; Unknown for expressions.
enum class Kind { Unknown, Text, Integer, Decimal, Date, Binary };

Kind kindFromDecl(const char* decl)
{
    if (!decl || !*decl)
        return Kind::Unknown;
    switch (columnTypeFromDeclared(QString::fromUtf8(decl))) {
    case Dialect::ColumnType::Text: return Kind::Text;
    case Dialect::ColumnType::Integer: return Kind::Integer;
    case Dialect::ColumnType::Decimal: return Kind::Decimal;
    case Dialect::ColumnType::Date: return Kind::Date;
    case Dialect::ColumnType::Binary: return Kind::Binary;
    }
    return Kind::Unknown;
}

// A prepared statement, shared by the cache and a stream reading from it.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    ColumnsPtr columns;
    bool busy = false;   // a stream is reading its rows
    // How often the engine had prepared the statement again when columns
    // was made: it does so by itself when the tables changed, and a "*"
    // select then has the columns of the table as it is now.
    int reprepared = 0;
    // A statement that may make an object of the session (a temporary
    // table or view): one that writes and is no insert, update or delete.
    bool makesObjects = false;
    // The UTF-8 of the texts bound last: the statement reads them in place
    // until they are bound again or it is finalized.
    QByteArray boundTexts;
    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};
using PreparedPtr = std::shared_ptr<Prepared>;

struct Cached {
    PreparedPtr prepared;
    quint64 lastUse = 0;
};

// The date a text value of a date column or an expression stands for;
// invalid when it is text. A date column takes any stamp text; an
// expression that yields the stored stamp form is a date, as on SQL Server.
QDateTime dateOfText(const char* p, int n, Kind kind)
{
    if (kind == Kind::Date) {
        QDateTime dt = parseStoredStamp(p, n);
        if (!dt.isValid()) {
            const QString s = QString::fromUtf8(p, n).trimmed();
            if (!s.isEmpty()) {
                if (auto parsed = Common::ParseStampText(s))
                    dt = *parsed;
            }
        }
        return dt;
    }
    if (kind == Kind::Unknown && n == 19 && p[4] == '-' && p[10] == ' ')
        return parseStoredStamp(p, n);
    return {};
}

// A value that is not plain text: numbers, blobs, dates and expressions.
// The slot keeps its storage where the value is of the kind it held.
void putColumn(sqlite3_stmt* stmt, int i, int type, Kind kind, QVariant& slot)
{
    switch (type) {
    case SQLITE_NULL:
        if (slot.isValid())
            slot = QVariant();
        return;
    case SQLITE_INTEGER:
        putValue(slot, qlonglong(sqlite3_column_int64(stmt, i)));
        return;
    case SQLITE_FLOAT:
        slot = canonicalNumber(sqlite3_column_double(stmt, i));
        return;
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        putValue(slot, QByteArray(p, sqlite3_column_bytes(stmt, i)));
        return;
    }
    default:
        break;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    const int n = sqlite3_column_bytes(stmt, i);
    if (QDateTime dt = dateOfText(p, n, kind); dt.isValid()) {
        putValue(slot, std::move(dt));
        return;
    }
    putValue(slot, QString::fromUtf8(p, n));
}

// One value of the current row of a statement, as putColumn and readRow
// make it. The value is read through the column's own value object: one
// call into the statement rather than one per question asked of it.
QVariant columnValue(sqlite3_stmt* stmt, int i, Kind kind)
{
    sqlite3_value* v = sqlite3_column_value(stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return canonicalNumber(sqlite3_value_double(v));
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
        return QVariant(QByteArray(p, sqlite3_value_bytes(v)));
    }
    default:
        break;
    }
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    // Only a date column's text or an expression's in the stored stamp's
    // length can be a date: a text column's is read as it is at once.
    if (kind == Kind::Date || (kind == Kind::Unknown && n == 19)) {
        if (QDateTime dt = dateOfText(p, n, kind); dt.isValid())
            return QVariant(std::move(dt));
    }
    thread_local TextArena texts;
    return texts.variant(p, n);
}

// Reads the current row of a statement into row, overwriting the values a
// row read before left there.
void readRow(sqlite3_stmt* stmt, const Columns& columns, Row& row)
{
    const int n = columns.names.size();
    const int* kinds = columns.kinds.constData();
    if (row.size() != n)
        row.resize(n);
    QVariant* out = row.data();
    // The texts of the text, number and binary columns share one block
    // (dates and expressions are read from their text apart).
    struct Cell {
        const char* utf8;
        int bytes;
        int type;
    };
    QVarLengthArray<Cell, 256> cells(n);
    qsizetype bytes = 0, count = 0;
    for (int i = 0; i < n; ++i) {
        const Kind kind = Kind(kinds[i]);
        Cell& c = cells[i];
        c.type = sqlite3_column_type(stmt, i);
        c.utf8 = nullptr;
        if (c.type == SQLITE_TEXT && kind != Kind::Date && kind != Kind::Unknown) {
            c.utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            c.bytes = sqlite3_column_bytes(stmt, i);
            bytes += c.bytes;
            ++count;
        }
    }
    thread_local RowTexts texts;
    texts.reserve(bytes, count);
    for (int i = 0; i < n; ++i) {
        const Cell& c = cells[i];
        if (c.utf8)
            putValue(out[i], texts.add(c.utf8, c.bytes));
        else
            putColumn(stmt, i, c.type, Kind(kinds[i]), out[i]);
    }
    texts.reserve(0, 0);
}

class SqliteBackend;

// The rows of a read, stepped as the caller moves.
class SqliteStream final : public RowStream {
public:
    // The statement stands on its first row, not yet handed out.
    SqliteStream(SqliteBackend* backend, PreparedPtr prepared)
        : m_backend(backend), m_prepared(std::move(prepared))
    {
    }
    ~SqliteStream() override { release(); }

    bool next() override;
    QVariant value(int column) override
    {
        if (m_holding)
            return m_held.at(column);
        return columnValue(m_prepared->stmt, column, Kind(m_prepared->columns->kinds.at(column)));
    }
    void values(int count, QVariant* out) override
    {
        if (m_holding) {
            for (int i = 0; i < count; ++i)
                out[i] = m_held.at(i);
            return;
        }
        sqlite3_stmt* stmt = m_prepared->stmt;
        const int* kinds = m_prepared->columns->kinds.constData();
        // Each value is made where it goes and traded for the one there
        // (a move assignment would destroy two values).
        for (int i = 0; i < count; ++i) {
            QVariant v = columnValue(stmt, i, Kind(kinds[i]));
            out[i].swap(v);
        }
    }
    bool isNull(int column) override
    {
        if (m_holding)
            return !m_held.at(column).isValid();
        return sqlite3_column_type(m_prepared->stmt, column) == SQLITE_NULL;
    }
    // Reads the rows left into memory and lets go of the statement.
    void settle();

private:
    // Ends the read of the statement and leaves it to the cache.
    void release();

    SqliteBackend* m_backend;
    PreparedPtr m_prepared;
    bool m_started = false;        // the first row was handed out
    bool m_onRow = true;           // the statement stands on a row
    bool m_holding = false;        // the caller's row is m_held
    Row m_held;
    SettledRows m_settled;         // rows taken in when the connection moved on
};

class SqliteBackend final : public Backend {
public:
    explicit SqliteBackend(bool durableCommits) : m_durableCommits(durableCommits) {}
    ~SqliteBackend() override { close(); }

    Engine engine() const override { return Engine::SQLite; }

    void open(const QString& target, int connectTimeoutSeconds) override
    {
        close();
        const QByteArray path = target.toUtf8();
        const int rc = sqlite3_open_v2(path.constData(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                       nullptr);
        if (rc != SQLITE_OK) {
            Error e = errorOf(rc);
            e.Number = Platform::errDatabase;
            e.SQLState = QStringLiteral("08001");
            e.Description = openFailedText(target);
            close();
            throw EngineFailure{e};
        }
        sqlite3_extended_result_codes(m_db, 1);
        m_busyMs = connectTimeoutSeconds > 0 ? connectTimeoutSeconds * 1000 : 30000;
        sqlite3_busy_timeout(m_db, m_busyMs);
        // WAL lets readers go on while a writer holds its transaction. A
        // sale or a customer reported saved must outlive a power cut: FULL
        // puts each commit on the disk before it returns. NORMAL (a power
        // cut may lose the last commits, never the file) only where asked.
        plain("PRAGMA journal_mode=WAL");
        plain(m_durableCommits ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        plain("PRAGMA foreign_keys=OFF");
        // A search that reaches many rows by an index reads each row's page
        // at random: mapped, such a read is a memory access where the page
        // cache of 2 MiB would ask the system for the page again and again.
        // Address space only; the system keeps what it keeps of the file.
        plain("PRAGMA mmap_size=1073741824");
        Dialect::PrepareSqlite(m_db);
        sqlite3_progress_handler(m_db, 4000, &SqliteBackend::progress, this);
    }

    void close() override
    {
        // Reads still open keep their rows; the statements go.
        while (!m_streams.isEmpty())
            m_streams.first()->settle();
        m_cache.clear();
        if (m_versionStmt) {
            sqlite3_finalize(m_versionStmt);
            m_versionStmt = nullptr;
        }
        if (m_realStmt) {
            sqlite3_finalize(m_realStmt);
            m_realStmt = nullptr;
        }
        if (m_tempListStmt) {
            sqlite3_finalize(m_tempListStmt);
            m_tempListStmt = nullptr;
        }
        if (m_db) {
            // The planner's figures of the tables this connection searched,
            // where they are missing or out of date (a database is made
            // empty and filled afterwards, and without figures SQLite may
            // read a million customers to find a hearing aid). Usually
            // nothing to do; on a busy file it is left for another time.
            if (sqlite3_get_autocommit(m_db) && !sqlite3_db_readonly(m_db, "main")) {
                sqlite3_busy_timeout(m_db, 100);
                sqlite3_exec(m_db, "PRAGMA analysis_limit=1000; PRAGMA optimize", nullptr, nullptr, nullptr);
            }
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        m_inTrans = false;
    }

    Result execute(const EngineStatement& statement, int timeoutSeconds, bool stream) override
    {
        if (m_inTrans && m_aborted)
            throw EngineFailure{abortedError()};
        const QString& sql = statement.text;
        m_timeoutMs = timeoutSeconds > 0 ? qint64(timeoutSeconds) * 1000 : 0;
        // A command that waits on another writer waits as long as the
        // command time-out allows.
        waitForWriters(timeoutSeconds);
        m_timer.start();
        m_timedOut = false;

        Result result;
        // Fast path: a single statement kept prepared. A text not seen
        // before costs one hash of it, and none of the cache.
        if (!m_cache.isEmpty()) {
            const auto it = m_cache.find(sql);
            if (it != m_cache.end() && !it->prepared->busy) {
                it->lastUse = ++m_clock;
                const PreparedPtr p = it->prepared;
                runPrepared(p, statement, result, stream);
                return result;
            }
        }
        const bool seen = seenBefore(sql);

        const QByteArray text = sql.toUtf8();
        const char* head = text.constData();
        const char* end = head + text.size();
        bool first = true;
        while (head < end) {
            sqlite3_stmt* stmt = nullptr;
            const char* tail = nullptr;
            // Texts seen before are kept prepared; one-off texts (inserts
            // with their values written in) are not worth the memory.
            const bool keep = first && seen;
            const int rc = sqlite3_prepare_v3(m_db, head, int(end - head), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                                              &stmt, &tail);
            if (rc != SQLITE_OK)
                throw EngineFailure{errorOf(rc)};
            if (!stmt) { // only blanks or a comment left
                head = tail;
                continue;
            }
            const PreparedPtr p = describe(stmt);
            const bool single = first && tailIsEmpty(tail, end);
            first = false;
            if (single) {
                if (keep)
                    remember(sql, p);
                runPrepared(p, statement, result, stream);
                return result;
            }
            step(*p, result);
            head = tail;
        }
        return result;
    }

    void begin(int timeoutSeconds) override
    {
        settleStreams();
        // The write lock is taken here: the wait for another writer is the
        // connection's command time-out, whatever the last statement set.
        waitForWriters(timeoutSeconds);
        plainChecked("BEGIN IMMEDIATE");
        m_inTrans = true;
        m_aborted = false;
    }
    void commit() override
    {
        settleStreams();
        if (m_aborted) {
            m_inTrans = false;
            m_aborted = false;
            if (!sqlite3_get_autocommit(m_db))
                plain("ROLLBACK");
            throw EngineFailure{abortedError()};
        }
        plainChecked("COMMIT");
        m_inTrans = false;
    }
    void rollback() override
    {
        settleStreams();
        m_inTrans = false;
        m_aborted = false;
        if (sqlite3_get_autocommit(m_db))
            return; // the engine already ended it (e.g. after a full-disk error)
        plainChecked("ROLLBACK");
    }
    bool inTransaction() const override { return m_inTrans; }

    Dialect::SchemaInfo loadSchema() override
    {
        // Statements prepared against the old shape would report old columns.
        m_cache.clear();
        Dialect::SchemaInfo info;
        const Result objects = run(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite_%'"), 0);
        for (const Row& r : objects.rows) {
            Dialect::Table t;
            t.name = r.value(0).toString();
            const Result cols = run(QStringLiteral("PRAGMA table_info(%1)")
                                        .arg(quoteIdent(t.name)), 0);
            QList<QPair<int, QString>> keyParts;
            for (const Row& c : cols.rows) {
                Dialect::Column col;
                col.name = c.value(1).toString();
                col.type = columnTypeFromDeclared(c.value(2).toString());
                t.columns.append(col);
                const int pk = c.value(5).toInt();
                if (pk > 0)
                    keyParts.append({pk, col.name});
            }
            std::sort(keyParts.begin(), keyParts.end());
            for (const auto& k : keyParts)
                t.key.append(k.second);
            info.tables.insert(t.name.toLower(), t);
        }
        m_schemaVersion = schemaVersion();
        return info;
    }

    bool schemaChangedElsewhere() override
    {
        return schemaVersion() != m_schemaVersion;
    }

    void cleanForReuse() override
    {
        // Reads still open keep their rows; the statements go back to idle.
        settleStreams();
        m_aborted = false;
        for (sqlite3_stmt* st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st))
            if (sqlite3_stmt_busy(st))
                sqlite3_reset(st);
        m_inTrans = false;
        if (!sqlite3_get_autocommit(m_db))
            plainChecked("ROLLBACK");
        // Temporary objects belong to their session: views first, since a
        // view may read a temporary table. Looked for only after a statement
        // that may have made one; the list is kept prepared.
        if (m_mayHoldObjects)
            dropSessionObjects();
        // What "PRAGMA foreign_keys=OFF" does, without a statement to parse.
        int fkeys = 0;
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FKEY, 0, &fkeys);
    }

    bool healthy(bool) override { return m_db != nullptr; }

private:
    friend class SqliteStream;

    void dropSessionObjects()
    {
        QStringList drops;
        if (!m_tempListStmt
            && sqlite3_prepare_v3(m_db,
                                  "SELECT type, name FROM temp.sqlite_master WHERE type IN ('view', 'table') "
                                  "ORDER BY type = 'table'",
                                  -1, SQLITE_PREPARE_PERSISTENT, &m_tempListStmt, nullptr)
                != SQLITE_OK)
            throw EngineFailure{errorOf(sqlite3_errcode(m_db))};
        while (sqlite3_step(m_tempListStmt) == SQLITE_ROW) {
            const QString type =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_tempListStmt, 0)));
            const QString name =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_tempListStmt, 1)));
            drops.append(QStringLiteral("DROP %1 IF EXISTS temp.%2").arg(type.toUpper(), quoteIdent(name)));
        }
        sqlite3_reset(m_tempListStmt);
        if (!drops.isEmpty()) {
            // Dropping changes the schema the kept statement was prepared on.
            sqlite3_finalize(m_tempListStmt);
            m_tempListStmt = nullptr;
        }
        for (const QString& drop : std::as_const(drops))
            plainChecked(drop.toUtf8().constData());
        m_mayHoldObjects = false;
    }

    // An INSERT, UPDATE, DELETE or REPLACE, by its first word (the engine's
    // text, which starts with it).
    static bool isRowWrite(const char* sql)
    {
        if (!sql)
            return false;
        while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
            ++sql;
        for (const char* word : {"INSERT", "UPDATE", "DELETE", "REPLACE"}) {
            const size_t n = std::strlen(word);
            if (sqlite3_strnicmp(sql, word, int(n)) == 0 && !std::isalnum(static_cast<unsigned char>(sql[n])) && sql[n] != '_')
                return true;
        }
        return false;
    }

    static int progress(void* self)
    {
        auto* me = static_cast<SqliteBackend*>(self);
        if (me->m_timeoutMs > 0 && me->m_timer.isValid() && me->m_timer.elapsed() > me->m_timeoutMs) {
            me->m_timedOut = true;
            return 1;
        }
        return 0;
    }

    static QString quoteIdent(const QString& name)
    {
        QString q = name;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }

    bool seenBefore(const QString& sql)
    {
        const size_t h = qHash(sql);
        if (m_seen.contains(h))
            return true;
        if (m_seen.size() > 20000)
            m_seen.clear();
        m_seen.insert(h);
        return false;
    }

    int schemaVersion()
    {
        if (!m_versionStmt
            && sqlite3_prepare_v3(m_db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &m_versionStmt,
                                  nullptr) != SQLITE_OK)
            return -1;
        int v = -1;
        if (sqlite3_step(m_versionStmt) == SQLITE_ROW)
            v = sqlite3_column_int(m_versionStmt, 0);
        sqlite3_reset(m_versionStmt);
        return v;
    }

    static bool tailIsEmpty(const char* tail, const char* end)
    {
        for (const char* p = tail; p < end; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';')
                return false; // a comment left over also counts as more text
        }
        return true;
    }

    PreparedPtr describe(sqlite3_stmt* stmt)
    {
        auto c = std::make_shared<Prepared>();
        c->stmt = stmt;
        c->columns = columnsOf(stmt);
        c->reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        c->makesObjects = !sqlite3_stmt_readonly(stmt) && !isRowWrite(sqlite3_sql(stmt));
        return c;
    }

    // After a step: the columns again, when the engine prepared the
    // statement anew for tables that changed since.
    void followReprepare(Prepared& p)
    {
        const int n = sqlite3_stmt_status(p.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (n == p.reprepared)
            return;
        p.reprepared = n;
        p.columns = columnsOf(p.stmt);
    }

    ColumnsPtr columnsOf(sqlite3_stmt* stmt)
    {
        const int n = sqlite3_column_count(stmt);
        if (n == 0)
            return nullptr;
        QByteArray signature;
        signature.reserve(n * 24);
        for (int i = 0; i < n; ++i) {
            signature += sqlite3_column_name(stmt, i);
            signature += '\1';
            if (const char* decl = sqlite3_column_decltype(stmt, i))
                signature += decl;
            signature += '\2';
        }
        return m_columns.get(signature, [stmt, n](Columns& cols) {
            cols.names.reserve(n);
            cols.kinds.reserve(n);
            for (int i = 0; i < n; ++i) {
                cols.names.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
                cols.kinds.append(int(kindFromDecl(sqlite3_column_decltype(stmt, i))));
            }
        });
    }

    void remember(const QString& sql, const PreparedPtr& c)
    {
        constexpr int kMax = 128;
        if (m_cache.size() >= kMax) {
            // Drop the least recently used half (a statement a stream still
            // reads goes when the stream is done with it).
            QList<quint64> uses;
            for (const auto& e : m_cache)
                uses.append(e.lastUse);
            std::sort(uses.begin(), uses.end());
            const quint64 limit = uses.at(uses.size() / 2);
            for (auto i = m_cache.begin(); i != m_cache.end();) {
                if (i->lastUse <= limit)
                    i = m_cache.erase(i);
                else
                    ++i;
            }
        }
        m_cache.insert(sql, Cached{c, ++m_clock});
    }

    // A decimal literal's value exactly as SQLite reads the literal: by
    // itself when the decimal is a double exactly (most amounts), else by
    // SQLite's own conversion of text.
    double decimalValue(QStringView text)
    {
        // A negative value: the number, negated (as SQLite negates the literal).
        if (text.startsWith(u'-'))
            return -decimalValue(text.mid(1));
        quint64 digits = 0;
        int fraction = 0;
        bool point = false, exact = true;
        for (const QChar c : text) {
            if (c == u'.') {
                point = true;
                continue;
            }
            if (c < u'0' || c > u'9' || digits > (quint64(1) << 53)) {
                exact = false;
                break;
            }
            digits = digits * 10 + (c.unicode() - u'0');
            if (point)
                ++fraction;
        }
        if (exact) {
            while (fraction > 0 && digits % 10 == 0) {
                digits /= 10;
                --fraction;
            }
            quint64 five = 1;
            for (int k = 0; k < fraction; ++k)
                five *= 5;
            if (fraction <= 22 && digits < (quint64(1) << 53) && digits % five == 0)
                return std::ldexp(double(digits / five), -fraction);
        }
        if (!m_realStmt
            && sqlite3_prepare_v3(m_db, "SELECT CAST(?1 AS REAL)", -1, SQLITE_PREPARE_PERSISTENT, &m_realStmt,
                                  nullptr) != SQLITE_OK)
            return text.toDouble();
        const QByteArray utf8 = text.toLatin1();
        sqlite3_bind_text(m_realStmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        double v = text.toDouble();
        if (sqlite3_step(m_realStmt) == SQLITE_ROW)
            v = sqlite3_column_double(m_realStmt, 0);
        sqlite3_reset(m_realStmt);
        return v;
    }

    // Writes the UTF-8 of a text (whose surrogates come in pairs: the
    // connection refuses others) at out; returns the bytes written, at most
    // three per UTF-16 unit. With doubledQuotes, each pair of quotes is
    // written as one.
    static qsizetype putUtf8(const QString& text, char* out, bool doubledQuotes)
    {
        const auto* p = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        char* o = out;
        for (qsizetype i = 0; i < n; ++i) {
            const char32_t c = p[i];
            if (c < 0x80) {
                *o++ = char(c);
                if (c == u'\'' && doubledQuotes && i + 1 < n && p[i + 1] == u'\'')
                    ++i;
            } else if (c < 0x800) {
                *o++ = char(0xC0 | (c >> 6));
                *o++ = char(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
                const char32_t u = 0x10000 + ((c - 0xD800) << 10) + (p[++i] - 0xDC00);
                *o++ = char(0xF0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 0x3F));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
            } else {
                *o++ = char(0xE0 | (c >> 12));
                *o++ = char(0x80 | ((c >> 6) & 0x3F));
                *o++ = char(0x80 | (c & 0x3F));
            }
        }
        return o - out;
    }

    void bind(Prepared& p, const EngineStatement& statement)
    {
        sqlite3_stmt* stmt = p.stmt;
        // The texts go to one buffer of the statement, bound in place: no
        // copy of each by the engine, no allocation per value.
        qsizetype room = 0;
        for (const BoundValue& v : statement.values)
            if (v.kind == BoundValue::Kind::Text)
                room += v.text.size() * 3 + 1;
        if (p.boundTexts.size() < room)
            p.boundTexts = QByteArray(room, Qt::Uninitialized);
        char* const base = p.boundTexts.data();
        qsizetype used = 0;
        int i = 0;
        for (const BoundValue& v : statement.values) {
            ++i;
            int rc = SQLITE_OK;
            switch (v.kind) {
            case BoundValue::Kind::Integer:
                rc = sqlite3_bind_int64(stmt, i, v.integer);
                break;
            case BoundValue::Kind::Decimal:
                rc = sqlite3_bind_double(stmt, i, decimalValue(v.text));
                break;
            case BoundValue::Kind::Null:
                rc = sqlite3_bind_null(stmt, i);
                break;
            case BoundValue::Kind::Text: {
                const qsizetype n = putUtf8(v.text, base + used, v.doubledQuotes);
                rc = sqlite3_bind_text64(stmt, i, base + used, sqlite3_uint64(n), SQLITE_STATIC, SQLITE_UTF8);
                used += n + 1;
                break;
            }
            }
            if (rc != SQLITE_OK)
                throw EngineFailure{errorOf(rc)};
        }
    }

    // Runs a prepared single statement with its values: to the end, or, for
    // a read the caller wants streamed, as the caller moves.
    void runPrepared(const PreparedPtr& p, const EngineStatement& statement, Result& result, bool stream)
    {
        if (!statement.values.isEmpty())
            bind(*p, statement);
        if (stream && p->columns && sqlite3_stmt_readonly(p->stmt)) {
            // The first step, here: it tells the columns the statement has
            // now, and whether there is a row at all.
            const int rc = sqlite3_step(p->stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                stepFailed(p->stmt, rc);
            followReprepare(*p);
            result.columns = p->columns;
            if (rc == SQLITE_DONE) {
                sqlite3_reset(p->stmt);
                return;
            }
            auto s = std::make_shared<SqliteStream>(this, p);
            p->busy = true;
            m_streams.append(s.get());
            result.stream = std::move(s);
            return;
        }
        step(*p, result);
    }

    // Rows being streamed must not see what this connection changes next:
    // before a write, the reads still open take their rows into memory.
    void settleStreams()
    {
        while (!m_streams.isEmpty())
            m_streams.first()->settle();
    }

    void step(Prepared& c, Result& result)
    {
        sqlite3_stmt* stmt = c.stmt;
        m_mayHoldObjects |= c.makesObjects;
        if (!m_streams.isEmpty() && !sqlite3_stmt_readonly(stmt))
            settleStreams();
        const bool wantRows = c.columns != nullptr;
        int rc = sqlite3_step(stmt);
        if (wantRows) {
            followReprepare(c);
            result.columns = c.columns;
            result.rows.clear();
        }
        for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            if (!wantRows)
                continue;
            Row row;
            readRow(stmt, *c.columns, row);
            result.rows.append(std::move(row));
        }
        if (rc != SQLITE_DONE)
            stepFailed(stmt, rc);
        if (!sqlite3_stmt_readonly(stmt))
            result.changes = long(sqlite3_changes64(m_db));
        sqlite3_reset(stmt);
        if (sqlite3_get_autocommit(m_db))
            m_inTrans = false;
    }

    [[noreturn]] void stepFailed(sqlite3_stmt* stmt, int rc)
    {
        Error e = errorOf(rc);
        sqlite3_reset(stmt);
        // Some failures (a full disk, an interrupted write) end the
        // whole transaction, not the statement alone.
        if (m_inTrans && sqlite3_get_autocommit(m_db)) {
            m_aborted = true;
            m_abortReason = e.Description;
        }
        throw EngineFailure{e};
    }

    Error errorOf(int rc) const
    {
        Error e;
        e.Number = errCommandFailed;
        const int ext = m_db ? sqlite3_extended_errcode(m_db) : rc;
        e.NativeError = QString::number(ext);
        e.Description = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        switch (rc & 0xff) {
        case SQLITE_CONSTRAINT:
            if (ext == SQLITE_CONSTRAINT_CHECK && m_db) {
                // "CHECK constraint failed: NAME"
                const QByteArray msg(sqlite3_errmsg(m_db));
                const int colon = msg.lastIndexOf(':');
                if (colon >= 0 && isLengthCheck(msg.mid(colon + 1).trimmed().constData()))
                    return truncationError();
            }
            e.SQLState = QStringLiteral("23000");
            e.DuplicateKey = ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE;
            if (e.DuplicateKey)
                e.Description = duplicateKeyText();
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            e.Number = errTimeout;
            e.SQLState = QStringLiteral("HYT00");
            e.Description = lockTimeoutText();
            break;
        case SQLITE_INTERRUPT:
            e.Number = errTimeout;
            e.SQLState = QStringLiteral("HYT00");
            e.Description = timeoutText();
            break;
        case SQLITE_ERROR:
            e.SQLState = QStringLiteral("42000");
            break;
        default:
            e.SQLState = QStringLiteral("HY000");
        }
        return e;
    }

    Error abortedError() const
    {
        Error e;
        e.Number = errCommandFailed;
        e.SQLState = QStringLiteral("25000");
        e.NativeError = QString::number(SQLITE_ABORT);
        e.Description = abortedText(m_abortReason);
        return e;
    }

    // How long a statement waits for another connection's write lock:
    // the time-out, or without limit for 0.
    void waitForWriters(int timeoutSeconds)
    {
        const int busy = timeoutSeconds > 0 && timeoutSeconds < INT_MAX / 1000 ? timeoutSeconds * 1000 : INT_MAX;
        if (busy != m_busyMs) {
            m_busyMs = busy;
            sqlite3_busy_timeout(m_db, busy);
        }
    }

    void plain(const char* sql)
    {
        sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    }

    void plainChecked(const char* sql)
    {
        m_timeoutMs = 0;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw EngineFailure{errorOf(rc)};
    }

    const bool m_durableCommits;
    sqlite3* m_db = nullptr;
    // A statement that may have made a temporary object ran since the
    // session's objects were last dropped (a new connection may hold none).
    bool m_mayHoldObjects = false;
    QHash<QString, Cached> m_cache;
    ColumnsCache m_columns;
    QSet<size_t> m_seen;
    QList<SqliteStream*> m_streams;     // reads still stepping
    sqlite3_stmt* m_versionStmt = nullptr;
    sqlite3_stmt* m_realStmt = nullptr;
    sqlite3_stmt* m_tempListStmt = nullptr;   // the temporary objects, listed at each return to the pool
    int m_schemaVersion = -1;
    quint64 m_clock = 0;
    QElapsedTimer m_timer;
    qint64 m_timeoutMs = 0;
    int m_busyMs = 0;
    bool m_timedOut = false;
    bool m_inTrans = false;
    bool m_aborted = false;      // the engine ended the open transaction
    QString m_abortReason;
};

bool SqliteStream::next()
{
    if (!m_started && !m_settled.active) {
        // The first row, stepped to when the read ran.
        m_started = true;
        return true;
    }
    m_started = true;
    m_onRow = false;
    if (m_settled.active) {
        m_holding = m_settled.next(m_held);
        return m_holding;
    }
    m_holding = false;
    if (!m_prepared)
        return false;
    // The command time-out holds for the read's start; later rows come as
    // slowly as the caller takes them.
    m_backend->m_timeoutMs = 0;
    sqlite3_stmt* stmt = m_prepared->stmt;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        m_onRow = true;
        return true;
    }
    if (rc == SQLITE_DONE) {
        release();
        return false;
    }
    const Error e = m_backend->errorOf(rc);
    release();
    throw EngineFailure{e};
}

void SqliteStream::settle()
{
    if (!m_prepared)
        return;
    m_settled.active = true;
    sqlite3_stmt* stmt = m_prepared->stmt;
    if (m_onRow) {
        if (m_started) {
            // The caller's row.
            readRow(stmt, *m_prepared->columns, m_held);
            m_holding = true;
        } else {
            // The first row, still to be handed out.
            Row row;
            readRow(stmt, *m_prepared->columns, row);
            m_settled.rows.append(std::move(row));
        }
        m_onRow = false;
    }
    m_backend->m_timeoutMs = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        readRow(stmt, *m_prepared->columns, row);
        m_settled.rows.append(std::move(row));
    }
    if (rc != SQLITE_DONE)
        m_settled.error = m_backend->errorOf(rc);
    release();
}

void SqliteStream::release()
{
    if (!m_prepared)
        return;
    sqlite3_reset(m_prepared->stmt);
    m_prepared->busy = false;
    m_prepared.reset();
    m_backend->m_streams.removeOne(this);
}

} // namespace

std::unique_ptr<Backend> makeSqliteBackend(bool durableCommits)
{
    return std::make_unique<SqliteBackend>(durableCommits);
}

} // namespace Ado::Internal
