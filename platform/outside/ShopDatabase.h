#pragma once
// How the outside components reach the shop database, and the store that
// every terminal shares for record locks and numbering.

#include "Ado.h"

#include <QString>

#include <memory>
#include <optional>

namespace Outside {

// The shop database as the settings name it: setting area "1" (a shop
// terminal) uses DBPARMC, any other area DBPARMS. Empty when not set.
QString ShopConnectionString();

// Opens a connection as the components do: connection time-out 30 s,
// command time-out 0. Raises Platform::ComError when it cannot be opened.
std::unique_ptr<Ado::Connection> OpenConnection(const QString& connectionString);

// The SQLite file a connection string names; empty for other engines.
QString SqliteFile(const QString& connectionString);

// Where the shared tables GRECLOCK (record locks) and GSAIBAN (numbers) of
// a shop database live. On a server engine that is the shop database
// itself. On SQLite it is a companion file "<database>.shared.db": a lock
// taken or a number drawn must commit at once while another connection of
// the same terminal holds the database's one write lock for a slip save,
// which on a single SQLite file would wait for that very save.
//
// The store's rows of record locks are worth nothing after a power cut (the
// processes that held them are gone), so a connection that only takes and
// releases locks may ask for Light commits, which do not wait for the disk
// (SQLite). Numbers drawn are kept Durable, like the slips that carry them.
enum class StoreCommits { Durable, Light };
QString SharedStoreConnectionString(const QString& shopConnectionString,
                                    StoreCommits commits = StoreCommits::Durable);

// Creates GRECLOCK and GSAIBAN on the connection when they are missing.
void EnsureSharedTables(Ado::Connection& cn);

// A connection of a component, opened at its first use. With sharedStore
// it is the store of SharedStoreConnectionString, its tables ensured.
class LazyConnection {
public:
    // The shop database of the settings, looked up when it is first opened
    // (a component handed a caller's connection never looks).
    struct ShopOfSettings {};

    explicit LazyConnection(const QString& connectionString, bool sharedStore = false,
                            StoreCommits commits = StoreCommits::Durable);
    explicit LazyConnection(ShopOfSettings, bool sharedStore = false, StoreCommits commits = StoreCommits::Durable);
    ~LazyConnection();
    LazyConnection(const LazyConnection&) = delete;
    LazyConnection& operator=(const LazyConnection&) = delete;

    // Works on a caller's open connection from now on (its transaction, if
    // one is open, included) instead of one of its own; null goes back to
    // its own. The caller keeps the connection open while this uses it.
    void Use(Ado::Connection* given);

    // The open connection; raises Platform::ComError when it cannot be opened.
    Ado::Connection& Get();
    // The open connection, or null when it cannot be opened (said once in
    // the log under who; not tried again).
    Ado::Connection* TryGet(const char* who);
    // As TryGet, but a shared store's tables are not looked for: for a
    // statement that stands without them (a removal finds nothing to
    // remove); TryGet looks for them once it has failed.
    Ado::Connection* TryGetUnchecked(const char* who);
    // Why TryGet or TryGetUnchecked answered null; none while they have not.
    const std::optional<Platform::ComError>& Failure() const { return m_failure; }

private:
    Ado::Connection& own();

    QString m_connectionString;
    bool m_ofSettings = false;
    bool m_sharedStore;
    StoreCommits m_commits;
    std::unique_ptr<Ado::Connection> m_cn;
    Ado::Connection* m_given = nullptr;
    bool m_failed = false;
    std::optional<Platform::ComError> m_failure;
    bool m_tablesEnsured = false;
};

// This terminal's name for locks: $SHOP_TERMINAL when set, else the
// computer name followed by ":" and the terminal code (setting termcd).
QString TerminalName();

// The shop code of this terminal: setting termcd as three digits, else
// system parameter 1110, else "000".
QString TerminalShopCode();

} // namespace Outside
