#pragma once
// Translation of SQL Server statement texts for the engine behind a
// connection, and the engine-side support (functions, collation) that the
// translated texts rely on. Pure text in, text out: the connection hands in
// what it knows of the tables so that date columns, text columns and keys
// can be treated by their type.

#include "ComError.h"
#include "Engine.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

namespace Ado::Dialect {

enum class ColumnType { Text, Integer, Decimal, Date, Binary };

struct Column {
    QString name;            // as declared
    ColumnType type = ColumnType::Text;
};

struct Table {
    QString name;            // as declared
    QList<Column> columns;   // in table order
    QStringList key;         // primary key columns, in key order
};

// What the connection knows of the database: tables by lower-case name.
struct SchemaInfo {
    QHash<QString, Table> tables;
    // Look-ups of a table it does not hold: a table another connection
    // created since the schema was read makes the connection read it again.
    mutable int misses = 0;
    // Which reading of the tables this is: every reading the connections
    // share gets a new number (0: not shared).
    quint64 generation = 0;
    const Table* find(const QString& table) const;
    const Column* column(const QString& table, const QString& column) const;
};

// One value of a statement bound as a parameter of its engine text, with
// the type its literal had in the text.
struct BoundValue {
    // Null: a NULL standing as a whole value of a VALUES list or a SET
    // assignment, where a parameter bound to Null means the same.
    enum class Kind { Text, Integer, Decimal, Null };
    Kind kind = Kind::Text;
    QString text;          // the text's value (quotes undone), or the number as written
    qlonglong integer = 0; // Integer only
    // Text only: text is the literal's body as written, each quote of the
    // value still doubled; whoever sends the value undoes them on the way.
    bool doubledQuotes = false;
    // The whole value of the one row of VALUES of an INSERT or of a SET
    // assignment: the value goes to its column as it is, so the engine may
    // take it in the column's type. A negative number there is bound with
    // its sign.
    bool whole = false;
};

// An engine text whose values are parameters ('?' on SQLite, $n on
// PostgreSQL), with their values in order.
struct BoundStatement {
    QString text;
    QList<BoundValue> values;
};

// The statement as the engine must receive it. Raises Platform::ComError
// for a construct the layer does not know, rather than sending it on.
//
// Notes for the connection:
// - Key order is Translate's job: a top-level SELECT (no GROUP BY, no
//   aggregate anywhere in its own select list, no DISTINCT, no UNION) and
//   any SELECT with TOP get the first table's key columns appended to their
//   ORDER BY (as tie-breakers after an ORDER BY of their own). The
//   connection need not add an order of its own; if it does, the keys it
//   adds are recognised and not repeated.
// - Dates come back from SQLite as text "yyyy-mm-dd hh:mm:ss" also for
//   expressions (ISNULL(date, '12/31/9999'), CONVERT(datetime, '...')).
// - Procedure calls ("{? = call SP(?,...)}", EXEC) are refused: they go
//   through Command.
// - On PostgreSQL result names of unaliased and aliased columns come in
//   lower case (unquoted names fold); look fields up without case.
QString Translate(const QString& sql, Engine engine, const SchemaInfo& schema);

// The translation of a plain insert of literals (one row of values into a
// table named plainly) with the values the engine can take as parameters
// already lifted out of the text: the same as lifting the literals of
// Translate()'s text, in one pass. Nothing when the text is not such an
// insert; Translate() then tells.
std::optional<BoundStatement> TranslateInsertBound(const QString& sql, Engine engine, const SchemaInfo& schema);

// A sized text column (char, varchar, nchar, nvarchar) refuses a value
// longer than its declared length counted in Shift-JIS bytes, as on SQL
// Server: CREATE TABLE puts a check named lengthCheckPrefix + the column
// on it, which calls the engine function shop_lenb (registered on SQLite,
// created on PostgreSQL). The backends report that check's failure as
// SQL Server's truncation error.
inline constexpr char lengthCheckPrefix[] = "shop_len_";

// Registers the functions and the collation the translated texts use, on a
// freshly opened SQLite handle.
void PrepareSqlite(sqlite3* db);

// Statements that create the same support on a PostgreSQL database; run
// once per database (idempotent).
QStringList PostgresSupport();

} // namespace Ado::Dialect
