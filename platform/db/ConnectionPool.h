#pragma once
// Idle engine connections and what is known of each database's tables,
// shared by the connections of the process.
//
// A connection that closes hands its open engine connection here, its
// transaction rolled back and its session reset; an Open with the very same
// connection string takes it again instead of opening a new one. A program
// still gets a connection of its own, with its own transaction scope: only
// idle engine connections are shared. The pool is bounded, forgets
// connections idle for long, and never keeps a broken one or a private
// memory database.
//
// The tables of a database are read once per connection string and shared;
// a connection that changes them reads them again and shares the new shape.

#include "Backend.h"

#include <QString>

#include <memory>
#include <optional>

namespace Ado::Internal {

// Which file a SQLite connection has open (device and inode), so that an
// idle connection to a file since deleted or replaced is not handed out.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity fileIdentity(const QString& path);

struct IdleConnection {
    std::unique_ptr<Backend> backend;
    FileIdentity file;
    // The translations the connection had made, good for the reading of the
    // tables they were made with.
    std::shared_ptr<void> translations;
    quint64 schemaGeneration = 0;
    // Its translations of whole statement texts, on the same reading.
    std::shared_ptr<void> texts;
};

// An idle engine connection for the connection string, or none.
IdleConnection takeIdle(const QString& connectionString, const QString& sqliteFile);
// Resets the engine connection and keeps it, or closes it when it cannot be
// kept. Never raises.
void giveIdle(const QString& connectionString, IdleConnection idle);
// How many idle engine connections the pool keeps for the connection string.
int idleCount(const QString& connectionString);
// Counts an engine connection opened anew.
void countOpened();

// The tables of the database, as the last connection that read them saw them.
std::optional<Dialect::SchemaInfo> sharedSchema(const QString& connectionString);
// Shares a new reading of the tables, numbering it (schema.generation).
void publishSchema(const QString& connectionString, Dialect::SchemaInfo& schema);

} // namespace Ado::Internal
