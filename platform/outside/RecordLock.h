#pragma once
// Exclusive lock of one record named by a table name and a key, shared by
// every terminal of a shop database ("CBASE" with a customer's unique key,
// "DENPYO" with a slip number).
//
// The locks are rows of GRECLOCK, written on a connection of their own (or
// on a caller's connection that has no transaction open) and committed at
// once, so a lock never waits for, nor holds up, the transaction that saves
// the locked record. Where the store is a file of its own (SQLite), its own
// connection does not wait for the disk at each commit: after a power cut
// the processes that held the locks are gone. A lock belongs to a terminal
// and a process: another program, even on the same terminal, is refused.
// A lock whose process has ended on this computer (a crash) is taken over;
// the locks of a terminal that crashed elsewhere can be cleared with
// ClearTerminalLocks.

#include "Ado.h"

#include <QString>

#include <memory>
#include <optional>

namespace Outside {

class LazyConnection;

class RecordLock {
public:
    enum : qint16 { Locked = 0, LockedElsewhere = -2, Failed = -3 };

    struct Owner {
        QString terminal;  // TerminalName()
        QString host;      // computer name
        qint64 pid = 0;    // process
    };
    // This process on this terminal.
    static Owner CurrentOwner();

    // The shop database of the settings.
    RecordLock();
    // A given shop database (tests, tools), optionally as another owner.
    explicit RecordLock(const QString& shopConnectionString, const Owner& owner = CurrentOwner());
    // The shop database of an open connection, which the lock also works on
    // where the store is that database itself (a server engine; on SQLite the
    // store is a file of its own). The connection must have no transaction
    // open, so that each change commits at once, and stay open meanwhile.
    explicit RecordLock(Ado::Connection& shop, const Owner& owner = CurrentOwner());
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    // Asked before a lock is taken: stop becomes true when no lock can be
    // taken at all (no lock store). Clears this computer's stale locks.
    // Answers 0, or -3 when stop.
    qint16 LockCheck(bool& stop);
    // 0 when the record is now locked for this owner (also when it already
    // was), -2 when another terminal or program holds it, -3 on failure.
    qint16 LockRecord(const QString& table, const QString& key);
    // Releases this owner's lock of the record: 0 (also when none was
    // held), -3 on failure.
    qint16 UnlockRecord(const QString& table, const QString& key);
    // Removes this terminal's locks of a table, except those of another
    // program of this terminal that still runs: 0, or -3 on failure.
    qint16 DeleteLocks(const QString& table);

    // Who holds a record: "terminal (pid n)", or empty when it is free.
    QString Holder(const QString& table, const QString& key);
    // Removes the locks of this computer whose process no longer runs.
    // Number removed, or -1 on failure.
    int ClearStaleLocks();
    // Removes every lock of a terminal (one that crashed). Number removed,
    // or -1 on failure.
    int ClearTerminalLocks(const QString& terminal);

    // What failed when the last LockCheck, LockRecord, UnlockRecord or
    // DeleteLocks answered -3 (the lock store out of reach, a statement
    // refused); none after any other answer.
    const std::optional<Platform::ComError>& LastError() const { return m_lastError; }

private:
    bool ensureOpen();
    bool isStale(const QString& host, qint64 pid) const;

    qint16 failed(const Platform::ComError& e);
    qint16 storeFailed();

    Owner m_owner;
    std::unique_ptr<LazyConnection> m_store;
    Ado::Connection* m_cn = nullptr;
    std::optional<Platform::ComError> m_lastError;
};

} // namespace Outside
