#pragma once
// The database layer: the small part of ADO that this system uses, over
// SQLite (the embedded default) and PostgreSQL.
//
// Statement texts are SQL Server's. The layer translates each one for the
// engine behind the connection so that it means what it meant on SQL Server
// (functions, CONVERT styles, TOP, string '+', date literals, the shop
// databases' Japanese case-insensitive collation, ...).
//
// Values read come back as QVariant in one canonical form on both engines:
//   Null             -> an invalid QVariant (IsNull), never ""
//   whole numbers    -> qlonglong
//   other numbers    -> double
//   text             -> QString
//   dates and stamps -> QDateTime (local, no time zone)
//   binary           -> QByteArray
// Field::Text() is the reader's text conversion, kept in one place.
//
// Failures raise Platform::ComError after filling the connection's error
// list, with the number of the list's entry (errDatabase where it has
// none); the connection stays usable. Inside a
// transaction a failing statement is undone alone, as on SQL Server, where
// the engine allows it; where the engine ended the whole transaction, every
// later statement and CommitTrans raise until it is rolled back.
//
// Text the engines cannot hold (a NUL character, half of a surrogate pair
// alone) is refused before anything is sent. A text longer than its
// column (char/varchar in Shift-JIS bytes, nchar/nvarchar in characters)
// is refused as SQL Server refuses it, as a truncation
// (SQLSTATE 22001, native error 8152), and nothing of the statement is
// written.
//
// On SQLite BeginTrans takes the database's write lock, waiting for another
// writer up to the command time-out.

#include "ComError.h"
#include "Engine.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace Ado {

enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum CommandTypeEnum { adCmdText = 1, adCmdStoredProc = 4 };
enum SearchDirectionEnum { adSearchForward = 1, adSearchBackward = -1 };
enum ParameterDirectionEnum { adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3, adParamReturnValue = 4 };

// One provider error.
struct Error {
    long Number = 0;
    QString SQLState;
    QString Description;
    QString NativeError;
    // True when the statement failed on a unique or primary key.
    bool DuplicateKey = false;
};

// The connection's error list: filled by the last failing call, emptied by
// Clear() and at the start of every call that talks to the engine.
class Errors {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    const Error& Item(int index) const { return m_items.at(index); }
    void Clear() { m_items.clear(); }
    void Add(const Error& e) { m_items.append(e); }
    bool HasDuplicateKey() const;
    // All descriptions joined by line breaks, for status texts.
    QString Text() const;
    QList<Error>::const_iterator begin() const { return m_items.begin(); }
    QList<Error>::const_iterator end() const { return m_items.end(); }

private:
    QList<Error> m_items;
};

class Recordset;
class ConnectionImpl;

// The name of the database server a connection string names, as shares of
// that server are named after it: the host of a PostgreSQL string (the
// first of a list, or its host address); this machine's name for a SQLite
// file and for a PostgreSQL string that names no host or a socket folder.
// Empty for a string that names no database at all or that the layer
// cannot read (an unknown provider).
QString ServerName(const QString& connectionString);

// A connection string picks the engine:
//   "Provider=SQLite;Data Source=/path/shop.db"   (":memory:" for a private one)
//   "Provider=PostgreSQL;host=... port=... dbname=... user=..."  (libpq's
//       keywords; passwords come from libpq's own sources, ~/.pgpass or
//       PGPASSFILE, never from the settings file)
// A string with no Provider is taken as a SQLite file path.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int ConnectionTimeout = 30;   // seconds
    int CommandTimeout = 30;      // seconds, 0 = no limit

    void Open(const QString& connectionString);
    void Close();
    int State() const;            // adStateOpen or adStateClosed
    Engine engine() const;
    const QString& ConnectionString() const;
    // The server the connection string names (see Ado::ServerName).
    QString ServerName() const;

    // Runs one statement; returns the number of rows it changed.
    long Execute(const QString& sql);
    // Runs a query and returns a forward-only read-only recordset.
    Recordset Query(const QString& sql);

    // Sends a statement that reads no rows, and whose count of changed rows
    // nobody reads, without waiting for its answer: on PostgreSQL inside a
    // transaction, once a statement of its shape has run on the connection
    // (it is then prepared). Answers the number of the send (counted over
    // the connection from 1). Elsewhere the statement runs at once, as
    // Execute runs it, and the answer is 0.
    //
    // The answers are read by Settle, and before the connection runs
    // anything else (with that statement, in one round trip, where the
    // engine can). A statement sent that fails ends the transaction: nothing
    // sent or run after it takes effect, the call that reads its answer
    // raises its failure instead of running (FailedSend names it), and every
    // later call raises until the transaction is rolled back.
    int Send(const QString& sql);
    // Reads the answers of the statements sent; raises the first failure.
    void Settle();
    // Statements sent whose answers are not yet read.
    bool Pending() const;
    // The number Send gave the statement whose failure ended the
    // transaction, and that failure as the call that read it raised it: kept
    // until the next BeginTrans, CommitTrans or RollbackTrans (a CommitTrans
    // that reads the failure keeps it); 0 and no errors when no statement
    // sent failed.
    int FailedSend() const;
    const Errors& SendErrors() const;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    Errors& errors();
    const Errors& errors() const;

    // Runs a text the engine reads as it stands, untranslated: only for what
    // one engine defines in its own language (a PostgreSQL function), and
    // never with values written into it.
    void ExecuteNative(const QString& engineText);

    // The text the engine actually receives for a statement (for tests and
    // for support staff).
    QString Translate(const QString& sql) const;

    ConnectionImpl* impl() const { return d.get(); }

private:
    std::unique_ptr<ConnectionImpl> d;
};

// Idle connections. Close hands the open engine connection to a pool of the
// process (any transaction rolled back, the session reset: temporary tables,
// settings and locks gone), and an Open with the same connection string,
// character for character, takes an idle one rather than opening anew. Each
// Connection still has its own engine connection and transaction scope
// while it is open. The tables a database holds are read once and shared by
// its connections, and read again by a connection that changes them.
struct PoolCounts {
    long opened = 0;   // engine connections opened anew
    long reused = 0;   // opens that took an idle one
    int idle = 0;      // idle now
    long schemaReads = 0;  // times the tables of a database were read
};
PoolCounts ConnectionPoolCounts();
// Starts count engine connections for a connection string without waiting
// (a PostgreSQL server only; nothing for SQLite), so that the opens of one
// screen run side by side: each Open with the same string that finds no
// idle connection takes a started one, and still waits for it and fails
// at its own call. Never raises.
void ConnectAhead(const QString& connectionString, int count, int connectionTimeoutSeconds = 30);
// Closes the idle engine connections of one connection string, or all when
// it is empty: before a database is copied, dropped or replaced from outside.
void CloseIdleConnections(const QString& connectionString = {});

class RecordsetImpl;

class Field {
public:
    Field() = default;
    Field(RecordsetImpl* rs, int index) : m_rs(rs), m_index(index) {}
    QString Name() const;
    QVariant Value() const;
    bool IsNull() const;
    // The reader's text conversion: Null -> "", whole numbers without
    // decimals, other numbers without trailing zeros ("1200.0000" -> "1200"),
    // dates "yyyy/mm/dd" with " hh:mm:ss" only when not midnight.
    QString Text() const;
    // The same conversion for any value (Null -> "").
    static QString TextOf(const QVariant& v);
    // Sets the value of the current row of an updatable recordset.
    void SetValue(const QVariant& v);
    Field& operator=(const QVariant& v) { SetValue(v); return *this; }

private:
    RecordsetImpl* m_rs = nullptr;
    int m_index = -1;
};

// A recordset is a handle: copies share one open cursor.
class Recordset {
public:
    Recordset();
    ~Recordset();

    void Open(const QString& sql, Connection& cn,
              CursorTypeEnum cursor = adOpenForwardOnly,
              LockTypeEnum lock = adLockReadOnly);
    void Close();
    int State() const;

    bool Eof() const;
    bool Bof() const;
    void MoveNext();
    // The moves below need a static, keyset or dynamic cursor.
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    long RecordCount() const;     // -1 on a forward-only cursor
    // Moves to the first row from the current one (skipping skipRecords
    // rows first) that meets criteria, one comparison of a field with a
    // literal: "NO = 12", "NAME LIKE 'ﾀﾅｶ%'", "DT >= #2015/04/01#", with
    // =, <>, <, >, <=, >= or LIKE ('%' or '*' for any run). Texts compare
    // as the shop collation does. No such row: EOF (forward) or BOF
    // (backward). A criterion of another form raises.
    void Find(const QString& criteria, long skipRecords = 0, SearchDirectionEnum direction = adSearchForward);

    int FieldCount() const;
    // Fields by name (case-insensitive) or position; an unknown name raises.
    Field Fields(const QString& name) const;
    Field Fields(int index) const;
    // The current row's value at a position of the select list:
    // Fields(index).Value() in one call.
    QVariant ValueAt(int index) const;
    // The current row's values at positions 0 to count - 1, into out: ValueAt
    // of each in one call (a count beyond the fields raises as ValueAt does).
    void ValuesAt(int count, QVariant* out) const;
    QVariant Value(const QString& name) const { return Fields(name).Value(); }
    bool HasField(const QString& name) const;

    // Updatable recordsets (a one-table select opened with a lock type other
    // than read-only): add or change rows, then Update. Update fails rather
    // than overwrite when another connection changed the row since it was read.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();

    RecordsetImpl* impl() const { return d.get(); }

private:
    std::shared_ptr<RecordsetImpl> d;
};

// A parameter of a stored procedure call.
struct Parameter {
    QString Name;
    ParameterDirectionEnum Direction = adParamInput;
    QVariant Value;
};

class Command;
// Stored procedures are C++ functions registered by name; the same body
// runs on both engines. The function reads its input parameters, may set
// output ones, and returns the procedure's return value. It receives the
// command's parameters in order without the RETURN_VALUE one, so that
// params[0] is the procedure's first parameter. A command runs a procedure
// when its type is adCmdStoredProc or its text is the call escape
// "{? = call NAME (?, ?, ...)}".
//
// Command texts of type adCmdText may carry '?' placeholders; each takes
// the next parameter's value through the typed renderer.
//
// A body registered for one engine runs on that engine in place of one
// registered for all. On PostgreSQL a procedure with no body registered is
// the database's own function of that name (lower case), called with the
// input values as one text array, each value in its text form
// (Field::TextOf) or Null, and answering the integer return value; such a
// procedure has no output parameters.
using Procedure = std::function<int(Connection& cn, QList<Parameter>& params)>;
void RegisterProcedure(const QString& name, Procedure body);
void RegisterProcedure(const QString& name, Procedure body, Engine engine);

class Command {
public:
    Connection* ActiveConnection = nullptr;
    QString CommandText;
    CommandTypeEnum CommandType = adCmdText;
    int CommandTimeout = 30;
    QList<Parameter> Parameters;

    // Appends a parameter; a RETURN_VALUE parameter receives the return value.
    void Append(const QString& name, ParameterDirectionEnum dir, const QVariant& value = {});
    QVariant ParameterValue(const QString& name) const;
    // For adCmdText: runs the statement and returns the rows changed.
    // For adCmdStoredProc: runs the registered procedure.
    long Execute();

private:
    long callDatabaseFunction(Connection& cn, const QString& function);
};

} // namespace Ado
