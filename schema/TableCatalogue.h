#pragma once
// The table catalogue: every table's columns as its file in schema/tables
// declares them, read once per process. Code that names the columns of a
// table takes them from here and never types the list again; where a
// statement names fewer columns or another order, a ColumnList states that
// as a rule over the table's columns (see schema/README.md).

#include <QList>
#include <QString>
#include <QStringList>

namespace ShopSchema {

struct Column {
    QString name;        // as declared
    QString type;        // lower case: "varchar", "nvarchar", "int", "bigint", "numeric", "money", "datetime", ...
    int length = 0;      // declared length of a text column (varchar(60): 60), else 0
    int precision = 0;   // numeric(13,2): 13, else 0
    int scale = 0;       // numeric(13,2): 2, else 0
    bool notNull = false;
    bool key = false;    // part of the primary key
};

struct TableDef {
    QString name;
    QList<Column> columns;   // in table order
    QStringList names;       // the column names, in table order
    QStringList key;         // the primary key's columns as declared, in key order

    // The column of that name (case ignored), or null.
    const Column* Find(const QString& column) const;
};

// Every table of schema/tables, sorted by file name.
const QList<TableDef>& Catalogue();
// The table of that name (case ignored). Raises Platform::ComError when the
// schema has no such table.
const TableDef& Table(const QString& name);
// The column names of a table in table order ("select *" order).
const QStringList& Columns(const QString& table);

// The columns of a numbered family, in the order of their numbers: the
// pattern holds "#" where the number stands ("CUBS_FREE_17_#" gives
// CUBS_FREE_17_1 to CUBS_FREE_17_16, and "CUBS_FREE_#" not those). Raises
// when the table has no column of the family.
QStringList Numbered(const QString& table, const QString& pattern);

// A list of a table's columns for one statement: all of them in table order,
// reshaped by rules. Every rule names columns of the list and raises
// Platform::ComError when one is not there, so that a misspelt rule fails at
// its first use rather than building another statement.
//
//   static const QStringList read = ShopSchema::ColumnList("CHOCHOBS")
//       .Through("HOC_REMARKS3")
//       .MoveBefore({"HOC_DOCTOR_CD", "HOC_INT_CD"}, "HOC_SALES_CD");
class ColumnList {
public:
    explicit ColumnList(const QString& table);

    // Keeps the columns up to and including last.
    ColumnList& Through(const QString& last);
    // Leaves the columns out.
    ColumnList& Without(const QStringList& columns);
    // Takes the columns out, in the order given, and puts them right before
    // the column before.
    ColumnList& MoveBefore(const QStringList& columns, const QString& before);

    // By value: a list is mostly taken from a temporary ColumnList.
    QStringList Names() const { return m_names; }
    operator QStringList() const { return m_names; }

private:
    qsizetype indexOf(const QString& column) const;

    QString m_table;
    QStringList m_names;
};

} // namespace ShopSchema
