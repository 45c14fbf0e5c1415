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

#include "Backend.h"
#include "Dialect.h"

#include <QMutex>
#include <QSet>

#include <libpq-fe.h>

namespace Ado::Internal {
namespace {

// Type OIDs of pg_type that the layer converts.
enum : Oid {
    oidBool = 16, oidBytea = 17, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidOid = 26,
    oidFloat4 = 700, oidFloat8 = 701, oidMoney = 790, oidDate = 1082, oidTimestamp = 1114,
    oidTimestampTz = 1184, oidNumeric = 1700,
};

const char* const kSessionSettings =
    "SET DateStyle = 'ISO, YMD'; SET standard_conforming_strings = on; SET extra_float_digits = 1";

QMutex g_supportMutex;
QSet<QString> g_supportDone; // databases that have the support functions

class PgResult {
public:
    explicit PgResult(PGresult* r = nullptr) : m_r(r) {}
    ~PgResult() { if (m_r) PQclear(m_r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    PGresult* get() const { return m_r; }
    explicit operator bool() const { return m_r != nullptr; }

private:
    PGresult* m_r;
};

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
        return canonicalDecimalText(QByteArray(v, len));
    case oidDate:
    case oidTimestamp: {
        const QString s = QString::fromLatin1(v, len);
        const QDateTime dt = parseStoredStamp(s);
        return dt.isValid() ? QVariant(dt) : QVariant(s);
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

class PostgresBackend final : public Backend {
public:
    ~PostgresBackend() override { close(); }

    Engine engine() const override { return Engine::PostgreSQL; }

    void open(const QString& target, int connectTimeoutSeconds) override
    {
        close();
        QString conninfo = target;
        if (!conninfo.contains(QLatin1String("connect_timeout")) && connectTimeoutSeconds > 0)
            conninfo += QStringLiteral(" connect_timeout=%1").arg(connectTimeoutSeconds);
        conninfo += QStringLiteral(" client_encoding=UTF8");
        m_conn = PQconnectdb(conninfo.toUtf8().constData());
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
            Error e;
            e.Number = Platform::errDatabase;
            e.SQLState = QStringLiteral("08001");
            e.Description = QStringLiteral("Cannot connect to the PostgreSQL server: %1")
                                .arg(m_conn ? QString::fromUtf8(PQerrorMessage(m_conn)).trimmed()
                                            : QStringLiteral("out of memory"));
            close();
            throw EngineFailure{e};
        }
        PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
        exec(kSessionSettings);
        m_timeout = -1;

        const QString dbKey = QStringLiteral("%1:%2/%3").arg(QString::fromUtf8(PQhost(m_conn)),
                                                             QString::fromUtf8(PQport(m_conn)),
                                                             QString::fromUtf8(PQdb(m_conn)));
        QMutexLocker lock(&g_supportMutex);
        if (!g_supportDone.contains(dbKey)) {
            for (const QString& stmt : Dialect::PostgresSupport())
                exec(stmt.toUtf8().constData());
            g_supportDone.insert(dbKey);
        }
    }

    void close() override
    {
        if (m_conn) {
            PQfinish(m_conn);
            m_conn = nullptr;
        }
        m_inTrans = false;
    }

    Result run(const QString& sql, int timeoutSeconds) override
    {
        if (m_inTrans && m_aborted)
            throw EngineFailure{abortedError()};
        setTimeout(timeoutSeconds);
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
        while (PGresult* raw = PQgetResult(m_conn)) {
            PgResult r(raw);
            switch (PQresultStatus(raw)) {
            case PGRES_TUPLES_OK:
                take(raw, result);
                break;
            case PGRES_COMMAND_OK: {
                const char* status = PQcmdStatus(raw);
                if (m_inTrans && qstrncmp(status, "SAVEPOINT", 9) == 0) {
                    savepointTaken = true;
                    break;
                }
                if (m_inTrans && qstrncmp(status, "RELEASE", 7) == 0)
                    break;
                const char* n = PQcmdTuples(raw);
                if (n && *n)
                    result.changes = atol(n);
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

    void begin() override
    {
        checked("BEGIN");
        m_inTrans = true;
        m_aborted = false;
    }
    void commit() override
    {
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
        m_inTrans = false;
        m_aborted = false;
        m_timeout = -1; // SET inside the transaction is undone with it
        checked("ROLLBACK");
    }
    bool inTransaction() const override { return m_inTrans; }

    Dialect::SchemaInfo loadSchema() override
    {
        Dialect::SchemaInfo info;
        const Result cols = run(QStringLiteral(
            "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnum "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
            "WHERE c.relnamespace = current_schema()::regnamespace AND c.relkind IN ('r','v','m','p') "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.relname, a.attnum"), 0);
        QHash<QString, QHash<qlonglong, QString>> byNumber;
        for (const Row& r : cols.rows) {
            const QString table = r.value(0).toString();
            Dialect::Table& t = info.tables[table.toLower()];
            t.name = table;
            Dialect::Column col;
            col.name = r.value(1).toString();
            col.type = columnTypeFromDeclared(r.value(2).toString());
            t.columns.append(col);
            byNumber[table][r.value(3).toLongLong()] = col.name;
        }
        const Result keys = run(QStringLiteral(
            "SELECT c.relname, i.indkey::text FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
            "WHERE i.indisprimary AND c.relnamespace = current_schema()::regnamespace"), 0);
        for (const Row& r : keys.rows) {
            const QString table = r.value(0).toString();
            auto it = info.tables.find(table.toLower());
            if (it == info.tables.end())
                continue;
            for (const QString& n : r.value(1).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                it->key.append(byNumber[table].value(n.toLongLong()));
        }
        return info;
    }

private:
    void take(PGresult* r, Result& result)
    {
        const int nf = PQnfields(r);
        const int nt = PQntuples(r);
        QByteArray signature;
        signature.reserve(nf * 24);
        for (int f = 0; f < nf; ++f) {
            signature += PQfname(r, f);
            signature += '\1';
            signature += QByteArray::number(PQftype(r, f));
            signature += '\2';
        }
        result.columns = m_columns.get(signature, [r, nf](Columns& cols) {
            for (int f = 0; f < nf; ++f) {
                cols.names.append(QString::fromUtf8(PQfname(r, f)));
                cols.kinds.append(int(PQftype(r, f)));
            }
        });
        const int* types = result.columns->kinds.constData();
        result.rows.clear();
        result.rows.reserve(nt);
        for (int t = 0; t < nt; ++t) {
            Row row(nf);
            for (int f = 0; f < nf; ++f) {
                if (!PQgetisnull(r, t, f))
                    row[f] = convert(PQgetvalue(r, t, f), PQgetlength(r, t, f), Oid(types[f]));
            }
            result.rows.append(std::move(row));
        }
    }

    void setTimeout(int seconds)
    {
        if (seconds == m_timeout)
            return;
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
        const char* constraint = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
        if (e.SQLState == QLatin1String("22001")
            || (e.SQLState == QLatin1String("23514") && constraint && isLengthCheck(constraint)))
            return truncationError();
        if (e.SQLState == QLatin1String("57014")) {
            e.Number = errTimeout;
            e.SQLState = QStringLiteral("HYT00"); // as on SQLite; NativeError keeps the engine's
            e.Description = QStringLiteral("Query timeout expired");
        }
        return e;
    }

    Error connectionError() const
    {
        Error e;
        e.Number = Platform::errDatabase;
        e.SQLState = QStringLiteral("08S01");
        e.Description = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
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

    // A new session in place of a lost one, with the settings of open().
    void resetSession()
    {
        PQreset(m_conn);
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
        e.Description = QStringLiteral("The transaction was rolled back by an earlier failure; nothing of it "
                                       "was written. Roll it back and start again.");
        if (!m_abortReason.isEmpty())
            e.Description += QStringLiteral(" (") + m_abortReason + QLatin1Char(')');
        return e;
    }

    PGconn* m_conn = nullptr;
    ColumnsCache m_columns;
    int m_timeout = -1;
    bool m_inTrans = false;
    bool m_aborted = false;      // the engine ended the open transaction
    QString m_abortReason;
};

} // namespace

std::unique_ptr<Backend> makePostgresBackend()
{
    return std::make_unique<PostgresBackend>();
}

} // namespace Ado::Internal
