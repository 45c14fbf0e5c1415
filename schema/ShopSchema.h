#pragma once
// The database schema of a shop or head-office database, defined once as
// SQL Server DDL text (schema/tables/*.sql, one CREATE TABLE per file, its
// indexes after it) and created through the database layer on either engine.
// Demo masters for a first run live in schema/demo/*.sql.
//
// Both folders are compiled into the library, so that a program needs no
// source tree. A file added to either folder is picked up at the next build.
//
// Code takes a table's columns from the table catalogue (TableCatalogue.h,
// README.md), made from these files.
//
// Column order is part of the exchange format (the transfer procedures pass
// columns by position), so an upgrade adds columns at the end; a table
// whose order a version changed is made again in its file's order, its
// rows kept (ShopSchema.cpp, kReorderings).

#include "Ado.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ShopSchema {

// Raised into the schema version table when a change needs more than new
// tables or new trailing columns (2: impressions of 8000 bytes; 3: the
// customer search's indexes on the kanji name and the chart number; 4: the
// list program's frame-number index; 5: the sex in the name indexes; 6: the
// indexes of the texts the search finds by a part; 7: PostgreSQL's key
// columns of indexes in their plain order; 8: the customer key in
// PostgreSQL's name indexes; 9: the list's order in the birth month-day
// index; 10: PostgreSQL's narrow indexes that count the customers of a
// store or of a name prefix; 11: PostgreSQL's finer figures of the names'
// collation keys; 12: PostgreSQL's indexes of the primary keys' collation
// keys, the slip number's index of the balance and receivable lines; 13:
// PostgreSQL's index of the customer key with the deleted mark; 14: the
// selection conditions' columns in the order the reference screen reads
// them by; 15: the journal's index of the rows the stock update has still
// to apply).
constexpr int CurrentVersion = 15;

// The table that records the version of the schema in a database.
inline constexpr const char* VersionTable = "SHOP_SCHEMA";

struct ColumnDef {
    QString name;        // as declared
    QString definition;  // the rest of the declaration: type, NOT NULL, ...
};

// One file of schema/tables or schema/demo.
struct ScriptFile {
    QString fileName;          // "CBASE.sql"
    QString object;            // the table (or view) it creates; for demo files the
                               // table of the first INSERT, else the file's base name
    QStringList statements;    // comments removed, split at ';'
    QList<ColumnDef> columns;  // for a CREATE TABLE file: its columns in table order
    // Texts of the table found by a part of them (LIKE '%...%'), named by
    // "-- @search-within INDEX EXPRESSION" lines: the index's name and the
    // expression as the statements write it.
    QList<QPair<QString, QString>> searchWithin;
    // Columns whose matching rows PostgreSQL counts from a narrow index of
    // their own, named by "-- @counted-by INDEX COLUMN, COLUMN... [(version
    // N)]" lines: the index's name, its columns and the schema version that
    // added it (10 unless the line gives one).
    struct CountIndex {
        QString index;
        QStringList columns;
        int version = 10;
    };
    QList<CountIndex> countedBy;
};

// The name of the index that PostgreSQL reads a table's primary key from
// when the key begins with a text column: the key's columns, each text by
// its collation key (the constraint's own index holds the plain texts).
QString KeyIndexName(const QString& table);

// Every table definition compiled in, sorted by file name.
const QList<ScriptFile>& Tables();
// The definition of one table (name compared case-insensitively), or null.
const ScriptFile* FindTable(const QString& name);
// Every demo file compiled in, sorted by file name.
const QList<ScriptFile>& DemoFiles();

// Splits a script into statements: "--" comments dropped, ';' ends a
// statement (quotes respected), blank statements left out.
QStringList SplitStatements(const QString& script);
// The columns of the first CREATE TABLE of a statement list, in order.
QList<ColumnDef> ParseColumns(const QString& createTable);

// What a create or upgrade did.
struct Report {
    int versionBefore = 0;            // 0: the database had no version row
    int versionAfter = 0;
    QStringList tablesCreated;
    QStringList columnsAdded;         // "TABLE.COLUMN"
    QStringList columnsWidened;       // "TABLE.COLUMN": text columns brought to their declared length
    QStringList tablesReordered;      // tables made again with their columns in the file's order
    QStringList indexesAdded;         // "TABLE.INDEX": indexes a later version added to a table that was there
    int demoRowsLoaded = 0;
    int demoRowsPresent = 0;          // demo rows left out because their key was already there
};

// True when the table or view can be selected from.
bool TableExists(Ado::Connection& cn, const QString& table);
// The column names of a table in table order, as "select *" returns them;
// empty when the table does not exist.
QStringList TableColumns(Ado::Connection& cn, const QString& table);
// The version recorded in the database; 0 when none is recorded.
int Version(Ado::Connection& cn);

// Creates every table that does not exist yet, adds the columns a table
// lacks at its end, puts the columns of a table whose order a later
// version changed in its file's order (rows kept), widens the text columns a later version made wider,
// adds the indexes a later version gave a table, refreshes the engine's
// figures of the tables for its planner, and records the version. Safe to run any number of
// times. Raises Platform::ComError when a statement fails.
Report Upgrade(Ado::Connection& cn);
// Upgrade, then (when demo is true) the demo masters.
Report Create(Ado::Connection& cn, bool demo = false);
// Loads the demo rows; a row whose key is already there is left as it is.
void LoadDemo(Ado::Connection& cn, Report& report);
// Starts the slip key counter row of RSYSTEM ('1', counter 0, slip number
// "00000") when the database has none, so that a new shop's first sales slip
// and its first petty cash slip both find their counter. Answers whether it
// added the row.
bool StartCounters(Ado::Connection& cn);

} // namespace ShopSchema
