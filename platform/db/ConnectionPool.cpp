#include "ConnectionPool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>

#include <vector>

#include <sys/stat.h>

namespace Ado {
namespace Internal {
namespace {

// Enough for the connections one program holds at once (a customer object
// holds three beside the caller's), few enough not to crowd the server.
constexpr int kIdlePerDatabase = 8;
constexpr int kIdleInAll = 16;
// A connection idle for longer is closed rather than handed out: the server
// or a firewall may have dropped it, and nobody is using it.
constexpr qint64 kForgetAfterMs = 5 * 60 * 1000;
// One idle for longer is asked first whether it is still there.
constexpr qint64 kProbeAfterMs = 10 * 1000;

struct Idle {
    QString connectionString;
    IdleConnection connection;
    QElapsedTimer since;
};

struct Pool {
    QMutex mutex;
    std::vector<Idle> idle;   // oldest first
    long opened = 0;
    long reused = 0;
    long schemaReads = 0;
    QHash<QString, Dialect::SchemaInfo> schemas;

};

// The pool outlives every other static of the process (a connection held
// by one may be closed, and so given back, during the exit); its idle
// engine connections are closed at the exit all the same.
Pool& pool()
{
    static Pool* const p = new Pool;
    static const struct Closer {
        ~Closer()
        {
            std::vector<Idle> closing;
            {
                QMutexLocker lock(&p->mutex);
                closing.swap(p->idle);
            }
        }
    } closer;
    return *p;
}

// Takes the connections to close out of the pool, under the lock; they are
// closed outside it.
std::vector<Idle> expired(Pool& p)
{
    std::vector<Idle> out;
    for (auto it = p.idle.begin(); it != p.idle.end();) {
        if (it->since.elapsed() > kForgetAfterMs) {
            out.push_back(std::move(*it));
            it = p.idle.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

bool privateDatabase(const QString& sqliteFile)
{
    const QString f = sqliteFile.trimmed();
    return f.isEmpty() || f == QLatin1String(":memory:") || f.contains(QLatin1String("mode=memory"));
}

} // namespace

FileIdentity fileIdentity(const QString& path)
{
    FileIdentity id;
    struct stat st {};
    if (privateDatabase(path) || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.valid = true;
    return id;
}

IdleConnection takeIdle(const QString& connectionString, const QString& sqliteFile)
{
    Pool& p = pool();
    std::vector<Idle> stale;
    for (;;) {
        Idle found;
        {
            QMutexLocker lock(&p.mutex);
            for (Idle& e : expired(p))
                stale.push_back(std::move(e));
            // The most recently used first: it is the likeliest to be alive.
            for (auto it = p.idle.rbegin(); it != p.idle.rend(); ++it) {
                if (it->connectionString == connectionString) {
                    found = std::move(*it);
                    p.idle.erase(std::next(it).base());
                    break;
                }
            }
        }
        if (!found.connection.backend)
            return {};
        bool usable = found.connection.backend->takeable(found.since.elapsed() > kProbeAfterMs);
        // A SQLite file deleted or replaced since: a new open finds another database.
        if (usable && found.connection.backend->engine() == Engine::SQLite)
            usable = found.connection.file.valid && fileIdentity(sqliteFile) == found.connection.file;
        if (usable) {
            QMutexLocker lock(&p.mutex);
            ++p.reused;
            return std::move(found.connection);
        }
        stale.push_back(std::move(found));
    }
}

int idleCount(const QString& connectionString)
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    int n = 0;
    for (const Idle& e : p.idle)
        if (e.connectionString == connectionString)
            ++n;
    return n;
}

void giveIdle(const QString& connectionString, IdleConnection idle)
{
    if (!idle.backend)
        return;
    bool keep = idle.backend->engine() == Engine::PostgreSQL || idle.file.valid;
    if (keep) {
        try {
            if (idle.backend->inTransaction())
                idle.backend->rollback();
            idle.backend->cleanForReuse();
            keep = idle.backend->healthy(false);
        } catch (...) {
            keep = false;
        }
    }
    if (!keep) {
        try {
            idle.backend->close();
        } catch (...) {
        }
        return;
    }
    Pool& p = pool();
    std::vector<Idle> closing;
    {
        QMutexLocker lock(&p.mutex);
        closing = expired(p);
        int same = 0;
        for (const Idle& i : p.idle)
            same += i.connectionString == connectionString;
        // Over a bound: the oldest of the same database goes, else the oldest of all.
        if (same >= kIdlePerDatabase) {
            for (auto it = p.idle.begin(); it != p.idle.end(); ++it)
                if (it->connectionString == connectionString) {
                    closing.push_back(std::move(*it));
                    p.idle.erase(it);
                    break;
                }
        } else if (p.idle.size() >= size_t(kIdleInAll)) {
            closing.push_back(std::move(p.idle.front()));
            p.idle.erase(p.idle.begin());
        }
        Idle entry;
        entry.connectionString = connectionString;
        entry.connection = std::move(idle);
        entry.since.start();
        p.idle.push_back(std::move(entry));
    }
}

void countOpened()
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    ++p.opened;
}

std::optional<Dialect::SchemaInfo> sharedSchema(const QString& connectionString)
{
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    const auto it = p.schemas.constFind(connectionString);
    if (it == p.schemas.cend())
        return std::nullopt;
    return *it;
}

void publishSchema(const QString& connectionString, Dialect::SchemaInfo& schema)
{
    static quint64 generations = 0;
    Pool& p = pool();
    QMutexLocker lock(&p.mutex);
    schema.generation = ++generations;
    if (p.schemas.size() > 64 && !p.schemas.contains(connectionString))
        p.schemas.clear();
    p.schemas.insert(connectionString, schema);
    ++p.schemaReads;
}

} // namespace Internal

PoolCounts ConnectionPoolCounts()
{
    Internal::Pool& p = Internal::pool();
    QMutexLocker lock(&p.mutex);
    return PoolCounts{p.opened, p.reused, int(p.idle.size()), p.schemaReads};
}

void CloseIdleConnections(const QString& connectionString)
{
    Internal::Pool& p = Internal::pool();
    std::vector<Internal::Idle> closing;
    {
        QMutexLocker lock(&p.mutex);
        for (auto it = p.idle.begin(); it != p.idle.end();) {
            if (connectionString.isEmpty() || it->connectionString == connectionString) {
                closing.push_back(std::move(*it));
                it = p.idle.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace Ado
