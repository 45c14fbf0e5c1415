#pragma once
// The seam between the connection and an engine. A backend runs engine
// texts (already translated) and hands back canonical values; everything
// SQL Server-shaped stays above it.

#include "Ado.h"
#include "Dialect.h"
#include "Parameters.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace Ado::Internal {

using Row = QVector<QVariant>;

// The columns of a result: names as the engine gives them, the lookup by
// lower-case name, and how each column's values are converted. Shared by
// every result of the same shape, so that reading a row costs only its values.
struct Columns {
    QStringList names;
    QHash<QString, int> index;   // lower-case name -> first position
    // Each name as the engine spells it -> the position the lower-case
    // lookup gives it: programs mostly ask in that spelling, and then the
    // lookup needs no case conversion.
    QHash<QString, int> exact;
    QVector<int> kinds;          // backend-specific conversion of each column

    // The first position of a name, case ignored; -1 when there is none.
    int find(const QString& name) const;
};
using ColumnsPtr = std::shared_ptr<const Columns>;

// Result shapes seen before, by a signature of names and types.
class ColumnsCache {
public:
    template <typename Make>
    ColumnsPtr get(const QByteArray& signature, Make make)
    {
        const auto it = m_items.constFind(signature);
        if (it != m_items.cend())
            return *it;
        if (m_items.size() > 256)
            m_items.clear();
        auto c = std::make_shared<Columns>();
        make(*c);
        for (int i = 0; i < c->names.size(); ++i) {
            const QString key = c->names.at(i).toLower();
            if (!c->index.contains(key))
                c->index.insert(key, i);
        }
        for (const QString& name : std::as_const(c->names))
            if (!c->exact.contains(name))
                c->exact.insert(name, c->index.value(name.toLower()));
        ColumnsPtr p = std::move(c);
        m_items.insert(signature, p);
        return p;
    }

private:
    QHash<QByteArray, ColumnsPtr> m_items;
};

// The rows of a forward-only read still to come from the engine. The
// backend reads what is left into memory before its connection runs
// anything that could change them or that the engine cannot run beside
// the read, so that the rows are those of the moment the read ran.
//
// The row moved to stays the engine's: a value is made, in the canonical
// form of Result::rows, only when the caller asks for it, so that a read
// costs what its caller reads. The row the caller is on when the rows left
// are taken in is kept with them.
class RowStream {
public:
    virtual ~RowStream() = default;
    // Moves to the next row; false at the end. Throws EngineFailure.
    virtual bool next() = 0;
    // A value of the row moved to.
    virtual QVariant value(int column) = 0;
    // The values of the first count columns of the row moved to, into out
    // (value of each, in one call).
    virtual void values(int count, QVariant* out)
    {
        for (int i = 0; i < count; ++i)
            out[i] = value(i);
    }
    virtual bool isNull(int column) = 0;
};

struct Result {
    ColumnsPtr columns;      // set when the statement produced a row set
    QList<Row> rows;
    bool hasColumns = false; // the statement produced a row set (maybe empty)
    long changes = 0;        // rows changed by the last changing statement
    // Set instead of rows when the caller asked for a stream and the
    // statement reads rows.
    std::shared_ptr<RowStream> stream;
};

// Thrown by a backend when the engine refuses something.
struct EngineFailure {
    Error error;
    // The number send() gave the statement that failed; 0 when the failure
    // is the call's own.
    int sent = 0;
};

// The rows a read took in ahead of its caller (when its connection had to
// move on), handed out in order; a failure met while taking them comes
// after the last row.
struct SettledRows {
    bool active = false;
    QList<Row> rows;
    qsizetype pos = 0;
    std::optional<Error> error;

    // The next row; false at the end, raising the failure met, if any.
    bool next(Row& row)
    {
        if (pos < rows.size()) {
            row = std::move(rows[pos]);
            rows[pos++] = Row();
            return true;
        }
        rows.clear();
        if (error) {
            const Error e = *error;
            error.reset();
            throw EngineFailure{e};
        }
        return false;
    }
};


// A block of UTF-16 units that texts are decoded into, each text's QString
// holding a reference to the block instead of an allocation of its own.
class TextBlock {
protected:
    // A new block of `units` units, the old one left to the texts that
    // still hold it.
    void renew(qsizetype units);
    // Whether n more UTF-8 bytes surely fit (one unit each at most, and a
    // terminating zero).
    bool fits(qsizetype n) const { return m_base && m_used + n + 1 <= m_room; }
    // Nothing made from the block is held any more: it is filled again from
    // its start.
    void reuseIfIdle();
    // The text of n UTF-8 bytes (fits(n) holds), as QString::fromUtf8 makes it.
    QString decode(const char* utf8, qsizetype n);
    // Forgets the block.
    void drop();

private:
    QString m_block;
    char16_t* m_base = nullptr;
    qsizetype m_used = 0;
    qsizetype m_room = 0;
};

// The texts of one row decoded into a few shared blocks: a wide row costs
// a few allocations to make and free rather than one per value. A value
// kept after the row is gone keeps its block (a few hundred characters at
// most) alive; a value changed is copied first, as any shared QString is.
class RowTexts : private TextBlock {
public:
    // Room for texts of `bytes` UTF-8 bytes in all, `count` of them.
    void reserve(qsizetype bytes, qsizetype count);
    // The text of n UTF-8 bytes, as QString::fromUtf8 makes it.
    QString add(const char* utf8, qsizetype n);

private:
    static constexpr qsizetype kBlockUnits = 256;
    qsizetype m_pending = 0;   // units still to come, at most
};

// Texts of values read one at a time (a streamed read's values, made as
// they are asked for), decoded into a block of a few hundred characters.
// A block that nothing but the arena holds any more is filled again from
// its start, so that a caller that reads values and lets them go makes no
// allocation at all; a value kept keeps its block, as with RowTexts.
class TextArena : private TextBlock {
public:
    // The text of n UTF-8 bytes, as QString::fromUtf8 makes it, as a QVariant.
    QVariant variant(const char* utf8, qsizetype n);

private:
    static constexpr qsizetype kBlockUnits = 512;
};

// Puts a value into a slot of a row: in place when the slot holds a value
// of the same type (a row read over the one before), else made anew.
template <typename T>
inline void putValue(QVariant& slot, T&& value)
{
    using VT = std::decay_t<T>;
    if (slot.metaType() == QMetaType::fromType<VT>()) {
        slot.setValue(std::forward<T>(value));
    } else {
        slot = QVariant(value);
    }
}

// The provider's error numbers.
constexpr long errCommandFailed = -2147217900;   // 0x80040E14: error while a command ran
constexpr long errTimeout = -2147217871;         // 0x80040E31: time-out expired

// The error raised for a failure that the connection's error list holds:
// it carries the entry's own number, as the provider's error does, so that
// a report of both says the cause once.
inline Platform::ComError RaisedFrom(const Error& e, const QString& source)
{
    return Platform::ComError(e.Number != 0 ? e.Number : Platform::errDatabase, e.Description, source);
}

// A text longer than its column's declared length, counted in Shift-JIS
// bytes, as SQL Server refuses it. The translator puts a check of that
// length, named by lengthCheckPrefix, on every sized text column.
Error truncationError();
bool isLengthCheck(const char* constraintName);

// What a clerk reads of the failures the layer reports in SQL Server's
// name: its own words, in Japanese, never the engine's. The number, the
// SQLSTATE and the native error stay those of the failure.
// A command that ran past its time-out.
QString timeoutText();
// A transaction that could not take the write lock within the time-out.
QString lockTimeoutText();
// The server dropped the session.
QString lostConnectionText();
// A row whose unique or primary key another row already holds.
QString duplicateKeyText();
// The database file could not be opened.
QString openFailedText(const QString& file);
// The server could not be reached; it is named when the connection string
// names one.
QString serverUnreachableText(const QString& server);
// A transaction the engine ended by an earlier failure; reason may be empty.
QString abortedText(const QString& reason);

class Backend {
public:
    virtual ~Backend() = default;
    virtual Engine engine() const = 0;
    // Opens the engine connection from the provider-specific part of the
    // connection string.
    virtual void open(const QString& target, int connectTimeoutSeconds) = 0;
    virtual void close() = 0;
    // Runs an engine text (one or more statements), with the values of its
    // placeholders. timeoutSeconds 0 = none. With stream set, a single
    // statement that reads rows hands them out as the caller takes them.
    virtual Result execute(const EngineStatement& statement, int timeoutSeconds, bool stream = false) = 0;
    Result run(const QString& sql, int timeoutSeconds) { return execute(EngineStatement{sql, {}, {}}, timeoutSeconds); }
    // Sends a statement that reads no rows without waiting for its answer,
    // where the engine can (inside a transaction): answers the number of
    // the send, counted over the connection's life from 1. An engine that
    // cannot runs it at once, as execute does, and answers 0.
    virtual int send(const EngineStatement& statement, int timeoutSeconds)
    {
        execute(statement, timeoutSeconds);
        return 0;
    }
    // Reads the answers of the statements sent and not yet answered. The
    // first that failed is raised with its send's number; the transaction
    // is then lost (nothing after it took effect).
    virtual void settle() {}
    // Statements sent whose answers are still to be read.
    virtual bool pending() const { return false; }
    // Begins a transaction. Where the engine makes the beginning wait for
    // another writer, it waits as long as timeoutSeconds allows (0 = no limit).
    virtual void begin(int timeoutSeconds) = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual Dialect::SchemaInfo loadSchema() = 0;
    // True when another connection changed the tables since loadSchema()
    // (only where the engine tells it cheaply). Asked only when a statement
    // names a table the schema does not hold, not before every statement.
    virtual bool schemaChangedElsewhere() { return false; }
    // Makes an open connection fit for another owner: ends a transaction the
    // engine still holds, resets any statement still running, and drops what
    // a program may have left in the session (temporary tables, settings,
    // locks). Raises EngineFailure when it cannot; the connection is then
    // not kept.
    virtual void cleanForReuse() = 0;
    // False when the engine connection is known to be lost. With probe, an
    // idle connection is asked (one round trip on a server engine).
    virtual bool healthy(bool probe) = 0;
    // Whether an idle connection may go to a new owner: healthy, and what
    // cleanForReuse left to finish (a reply not yet read) finished well.
    virtual bool takeable(bool probe) { return healthy(probe); }
};

// durableCommits: each commit is on the disk before it returns (a power cut
// loses nothing committed); without, a power cut may lose the last commits
// (never the file), for stores whose rows are worth nothing after one.
std::unique_ptr<Backend> makeSqliteBackend(bool durableCommits = true);
std::unique_ptr<Backend> makePostgresBackend();
// Starts connections to target without waiting (libpq's non-blocking
// connect), as many as make count with those already started and not yet
// taken. The opens of the same target that follow take them; each open
// still waits for its own connection and fails where it would have failed.
void startPostgresConnections(const QString& target, int count, int connectTimeoutSeconds);
// Moves the started connections on as far as they can go without waiting:
// called wherever the program talks to the database, so that the server
// makes them while the program works. Cheap when none is waiting.
void advanceStartedConnections();

// The server a PostgreSQL conninfo (libpq keywords or a URI) names: its
// first host, else its host address; empty when it names none or a socket
// folder. Empty too for a text libpq cannot read.
QString postgresServer(const QString& conninfo);

// Maps a declared column type (SQL Server's or the engine's spelling) to
// the layer's column kinds.
Dialect::ColumnType columnTypeFromDeclared(const QString& declared);

// Canonical date/stamp text "yyyy-mm-dd[ hh:mm:ss[.fff]]" (also with '/'
// or 'T'), quickly; an invalid QDateTime when the text has another shape.
QDateTime parseStoredStamp(const QString& text);
// The same from the UTF-8 bytes an engine hands out.
QDateTime parseStoredStamp(const char* utf8, int bytes);

// A number that is whole and fits comes back as qlonglong, else double.
QVariant canonicalNumber(double value);
// Decimal text from an engine ("1200.0000", "-3", "1.5e3").
QVariant canonicalDecimalText(const QByteArray& text);

} // namespace Ado::Internal
