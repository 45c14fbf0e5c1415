#pragma once
// Translation of SQL Server statement texts for the engine behind a
// connection, and the engine-side support (functions, collation) that the
// translated texts rely on. Pure text in, text out: the connection hands in
// what it knows of the tables so that date columns, text columns and keys
// can be treated by their type.

#include "Ado.h"

#include <QHash>
#include <QString>
#include <QStringList>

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
    const Table* find(const QString& table) const;
    const Column* column(const QString& table, const QString& column) const;
};

// The statement as the engine must receive it. Raises Platform::ComError
// for a construct the layer does not know, rather than sending it on.
QString Translate(const QString& sql, Engine engine, const SchemaInfo& schema);

// Registers the functions and the collation the translated texts use, on a
// freshly opened SQLite handle.
void PrepareSqlite(sqlite3* db);

// Statements that create the same support on a PostgreSQL database; run
// once per database (idempotent).
QStringList PostgresSupport();

} // namespace Ado::Dialect
