/*
 * Keeps exclusive locks on records as rows of GRECLOCK, which programs using the same store share.
 * LockRecord tries to insert a row, and a duplicate-key error tells it that the record is taken,
 * so the table must be unique over LOCK_TABLE and LOCK_KEY. A row names the terminal, computer and
 * process of its holder; that lets a program release its own locks and clear those of processes
 * that have ended on its computer. The store is opened on first use. Methods answering a qint16
 * leave the error in m_lastError, the others show a failure only by -1 or an empty text.
 */
#include "RecordLock.h"

#include "Clock.h"
#include "ShopDatabase.h"
#include "SqlValue.h"
#include "SysCommon.h"

#include <QCoreApplication>
#include <QDebug>

#include <cerrno>
#include <signal.h>

namespace Outside {
namespace {

// Table names are compared without regard to case, keys are only trimmed: " mgoods" and "MGOODS"
// are one table, but "a1" and "A1" are sent as different keys. Insert and search must both use
// these forms, or a lock would not be found again.
QString normTable(const QString& t) { return t.trimmed().toUpper(); }
QString normKey(const QString& k) { return k.trimmed(); }

QString whereRecord(const QString& table, const QString& key) {
    return QStringLiteral(" WHERE LOCK_TABLE = ") + Ado::Sql::Text(normTable(table)) +
           QStringLiteral(" AND LOCK_KEY = ") + Ado::Sql::Text(normKey(key));
}

} // namespace

RecordLock::Owner RecordLock::CurrentOwner() {
    return {TerminalName(), SysCommon::SysCommonC6().ComputerName(), QCoreApplication::applicationPid()};
}

RecordLock::RecordLock() : RecordLock(ShopConnectionString()) {}

RecordLock::RecordLock(const QString& shopConnectionString, const Owner& owner)
    : m_owner(owner), m_store(std::make_unique<LazyConnection>(shopConnectionString, true, StoreCommits::Light)) {}

// The caller's connection is used only when its database is itself the shared store; otherwise the
// locks live in another database and the object keeps its own connection.
RecordLock::RecordLock(Ado::Connection& shop, const Owner& owner) : RecordLock(shop.ConnectionString(), owner) {
    if (SharedStoreConnectionString(shop.ConnectionString()) == shop.ConnectionString()) m_store->Use(&shop);
}

RecordLock::~RecordLock() = default;

// The connection is remembered after the first success. A failed attempt leaves m_cn null, so the
// next call tries again.
bool RecordLock::ensureOpen() {
    if (!m_cn) m_cn = m_store->TryGet("RecordLock");
    return m_cn != nullptr;
}

// Answers Failed itself, so that a caller can record the error and return in one step.
qint16 RecordLock::failed(const Platform::ComError& e) {
    m_lastError = e;
    return Failed;
}

// The store could not be opened: why, as its connection learned it.
qint16 RecordLock::storeFailed() {
    const std::optional<Platform::ComError>& why = m_store->Failure();
    return failed(why ? *why
                      : Platform::ComError(Platform::errObjectRequired,
                                           QStringLiteral("排他制御のデータベースに接続できません。"),
                                           QStringLiteral("RecordLock")));
}

// True only when the process is known to have ended; in doubt the lock counts as live. A pid of 0
// or below is refused because kill would take it for a process group.
bool RecordLock::isStale(const QString& host, qint64 pid) const {
    if (host != m_owner.host || pid <= 0) return false;  // another computer: cannot tell
    if (pid == m_owner.pid) return false;
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means there is none;
    // any other error, such as EPERM for another user's process, means it may still run.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

qint16 RecordLock::LockCheck(bool& stop) {
    m_lastError.reset();
    // stop is set only when the store cannot be opened. The result of the clean-up is not looked
    // at, so a failure there still answers Locked.
    stop = !ensureOpen();
    if (stop) return storeFailed();
    ClearStaleLocks();
    return Locked;
}

qint16 RecordLock::LockRecord(const QString& table, const QString& key) {
    m_lastError.reset();
    if (!ensureOpen()) return storeFailed();
    // Inserts without looking first: when two programs want the record at the same moment, the
    // unique key lets one through. A look before the insert would leave a gap between them.
    const QString insert =
        QStringLiteral("INSERT INTO GRECLOCK (LOCK_TABLE, LOCK_KEY, LOCK_TERMINAL, LOCK_HOST, LOCK_PID, LOCK_DATE) "
                       "VALUES (") +
        Ado::Sql::Text(normTable(table)) + QStringLiteral(", ") + Ado::Sql::Text(normKey(key)) +
        QStringLiteral(", ") + Ado::Sql::Text(m_owner.terminal) + QStringLiteral(", ") +
        Ado::Sql::Text(m_owner.host) + QStringLiteral(", ") + Ado::Sql::Integer(m_owner.pid) +
        QStringLiteral(", ") + Ado::Sql::Stamp(Common::Clock::Now()) + QStringLiteral(")");
    // A few rounds: the holder may release or turn out stale between our
    // insert and our look at it.
    for (int round = 0; round < 5; ++round) {
        try {
            m_cn->Execute(insert);
            return Locked;
        } catch (const Platform::ComError& e) {
            // Asked before Clear, which empties the list this looks in.
            const bool clash = m_cn->errors().HasDuplicateKey();
            m_cn->errors().Clear();
            if (!clash) {
                qWarning().noquote() << "RecordLock.LockRecord:" << e.Description();
                return failed(e);
            }
        }
        try {
            Ado::Recordset rs = m_cn->Query(
                QStringLiteral("SELECT LOCK_TERMINAL, LOCK_HOST, LOCK_PID FROM GRECLOCK") + whereRecord(table, key));
            // The next round inserts again.
            if (rs.Eof()) continue;  // released meanwhile
            const QString terminal = rs.Fields(0).Text();
            const QString host = rs.Fields(1).Text();
            const qint64 pid = rs.Fields(2).Value().toLongLong();
            // This process already holds the record, so locking twice succeeds without a second
            // row. Nothing is counted: a single UnlockRecord releases it.
            if (terminal == m_owner.terminal && pid == m_owner.pid) return Locked;
            if (!isStale(host, pid)) return LockedElsewhere;
            // Bound to the host and pid just read, so that a lock another program took in the
            // meantime is not removed. For example, round 0 clashes with pid 4711, which has
            // ended, and deletes its row; round 1 inserts and answers Locked.
            m_cn->Execute(QStringLiteral("DELETE FROM GRECLOCK") + whereRecord(table, key) +
                          QStringLiteral(" AND LOCK_HOST = ") + Ado::Sql::Text(host) +
                          QStringLiteral(" AND LOCK_PID = ") + Ado::Sql::Integer(pid));
        } catch (const Platform::ComError& e) {
            qWarning().noquote() << "RecordLock.LockRecord:" << e.Description();
            m_cn->errors().Clear();
            return failed(e);
        }
    }
    // Five rounds without a clear result count as held by another, so the caller does not go on
    // without a lock.
    return LockedElsewhere;
}

qint16 RecordLock::UnlockRecord(const QString& table, const QString& key) {
    // The removal alone: a store without its tables holds no lock, so they
    // are looked for only when it fails.
    m_lastError.reset();
    Ado::Connection* cn = m_cn ? m_cn : m_store->TryGetUnchecked("RecordLock");
    if (!cn) return storeFailed();
    // Terminal and pid keep a program from releasing another's lock. A record it does not hold
    // matches no row and still answers Locked, which here means success.
    const QString remove = QStringLiteral("DELETE FROM GRECLOCK") + whereRecord(table, key) +
                           QStringLiteral(" AND LOCK_TERMINAL = ") + Ado::Sql::Text(m_owner.terminal) +
                           QStringLiteral(" AND LOCK_PID = ") + Ado::Sql::Integer(m_owner.pid);
    try {
        cn->Execute(remove);
        return Locked;
    } catch (const Platform::ComError&) {
        // This first error is not reported; the removal is repeated after ensureOpen, and only a
        // failure there reaches the caller.
        cn->errors().Clear();
    }
    if (!ensureOpen()) return storeFailed();
    try {
        m_cn->Execute(remove);
        return Locked;
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "RecordLock.UnlockRecord:" << e.Description();
        m_cn->errors().Clear();
        return failed(e);
    }
}

// Releases the locks of this terminal on one table: those of this process and those left by
// programs that have ended.
qint16 RecordLock::DeleteLocks(const QString& table) {
    m_lastError.reset();
    if (!ensureOpen()) return storeFailed();
    try {
        Ado::Recordset rs = m_cn->Query(
            QStringLiteral("SELECT LOCK_KEY, LOCK_HOST, LOCK_PID FROM GRECLOCK WHERE LOCK_TABLE = ") +
            Ado::Sql::Text(normTable(table)) + QStringLiteral(" AND LOCK_TERMINAL = ") +
            Ado::Sql::Text(m_owner.terminal));
        QStringList keys;
        QList<qint64> pids;
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 pid = rs.Fields(2).Value().toLongLong();
            const QString host = rs.Fields(1).Text();
            // A lock of another program of this terminal that still runs stays.
            if (pid != m_owner.pid && host == m_owner.host && !isStale(host, pid)) continue;
            // Rows under this terminal's name from another computer also get here, since their
            // process cannot be checked.
            keys << rs.Fields(0).Text();
            pids << pid;
        }
        // The rows are collected and the recordset closed before the first DELETE, so no read of
        // the table is open while it changes.
        rs.Close();
        for (int i = 0; i < keys.size(); ++i)
            m_cn->Execute(QStringLiteral("DELETE FROM GRECLOCK") + whereRecord(table, keys[i]) +
                          QStringLiteral(" AND LOCK_TERMINAL = ") + Ado::Sql::Text(m_owner.terminal) +
                          QStringLiteral(" AND LOCK_PID = ") + Ado::Sql::Integer(pids[i]));
        return Locked;
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "RecordLock.DeleteLocks:" << e.Description();
        m_cn->errors().Clear();
        return failed(e);
    }
}

// Gives a text to show, such as "T01 (pid 4711)". It is empty for a free record and also after a
// failure, so an empty answer does not prove that the record is free.
QString RecordLock::Holder(const QString& table, const QString& key) {
    if (!ensureOpen()) return {};
    try {
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT LOCK_TERMINAL, LOCK_PID FROM GRECLOCK") +
                                        whereRecord(table, key));
        if (rs.Eof()) return {};
        return QStringLiteral("%1 (pid %2)").arg(rs.Fields(0).Text(), rs.Fields(1).Text());
    } catch (const Platform::ComError&) {
        m_cn->errors().Clear();
        return {};
    }
}

// Answers the number of locks removed, or -1 on failure. Only rows of this computer are read, and
// isStale never reports the program's own pid, so its own locks stay.
int RecordLock::ClearStaleLocks() {
    if (!ensureOpen()) return -1;
    try {
        // DISTINCT has a process with many locks tested once; one DELETE then removes them all.
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT DISTINCT LOCK_PID FROM GRECLOCK WHERE LOCK_HOST = ") +
                                        Ado::Sql::Text(m_owner.host));
        QList<qint64> dead;
        for (; !rs.Eof(); rs.MoveNext()) {
            const qint64 pid = rs.Fields(0).Value().toLongLong();
            if (isStale(m_owner.host, pid)) dead << pid;
        }
        rs.Close();
        long removed = 0;
        for (qint64 pid : dead)
            removed += m_cn->Execute(QStringLiteral("DELETE FROM GRECLOCK WHERE LOCK_HOST = ") +
                                     Ado::Sql::Text(m_owner.host) + QStringLiteral(" AND LOCK_PID = ") +
                                     Ado::Sql::Integer(pid));
        return static_cast<int>(removed);
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "RecordLock.ClearStaleLocks:" << e.Description();
        m_cn->errors().Clear();
        return -1;
    }
}

// Does not ask whether the holders still run, so it also takes locks away from live programs; the
// caller must know that the terminal is out of use. The name is matched as given, without
// trimming.
int RecordLock::ClearTerminalLocks(const QString& terminal) {
    if (!ensureOpen()) return -1;
    try {
        return static_cast<int>(m_cn->Execute(QStringLiteral("DELETE FROM GRECLOCK WHERE LOCK_TERMINAL = ") +
                                              Ado::Sql::Text(terminal)));
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "RecordLock.ClearTerminalLocks:" << e.Description();
        m_cn->errors().Clear();
        return -1;
    }
}

} // namespace Outside
