#include "ShopSchema.h"

#include "Exchange.h"

#include "Clock.h"
#include "Dialect.h"
#include "SqlValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

// Resources of a static library are registered by an initialiser that the
// linker keeps only when something refers to it.
static void initSchemaResources() { Q_INIT_RESOURCE(schema_sql); }

namespace ShopSchema {
namespace {

const char* const kVersionDdl =
    "CREATE TABLE SHOP_SCHEMA (\n"
    "    SCH_VERSION      int NOT NULL,\n"
    "    SCH_UPD_DATETIME datetime,\n"
    "    CONSTRAINT PK_SHOP_SCHEMA PRIMARY KEY (SCH_VERSION)\n"
    ")";

QString objectOf(const QStringList& statements, const QString& fileName) {
    static const QRegularExpression create(
        QStringLiteral(R"(^\s*CREATE\s+(?:TABLE|VIEW)\s+([A-Za-z0-9_.\[\]]+))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+(?:INTO\s+)?([A-Za-z0-9_.\[\]]+))"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& s : statements) {
        auto m = create.match(s);
        if (!m.hasMatch()) m = insert.match(s);
        if (m.hasMatch()) return m.captured(1).remove('[').remove(']');
    }
    return QFileInfo(fileName).completeBaseName();
}

[[noreturn]] void badScript(const QString& what) {
    throw Platform::ComError(Platform::errInvalidArgument, what, QStringLiteral("ShopSchema"));
}

// A file holding "-- @copy-of SOURCE" defines a table with the columns and
// primary key of SOURCE (the staging copies at head office).
QString copyOf(const QString& text) {
    static const QRegularExpression directive(QStringLiteral(R"(^--\s*@copy-of\s+([A-Za-z0-9_]+)\s*$)"),
                                              QRegularExpression::MultilineOption);
    auto m = directive.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The lines "-- @DIRECTIVE NAME REST" that directive matches: each NAME
// with its REST.
QList<QPair<QString, QString>> directiveLines(const QString& text, const QRegularExpression& directive) {
    QList<QPair<QString, QString>> out;
    for (auto it = directive.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1), m.captured(2)});
    }
    return out;
}

QList<QPair<QString, QString>> searchWithinOf(const QString& text) {
    static const QRegularExpression directive(QStringLiteral(R"(^--\s*@search-within\s+([A-Za-z0-9_]+)\s+(\S.*?)\s*$)"),
                                              QRegularExpression::MultilineOption);
    return directiveLines(text, directive);
}

QList<ScriptFile::CountIndex> countedByOf(const QString& text) {
    static const QRegularExpression directive(QStringLiteral(R"(^--\s*@counted-by\s+([A-Za-z0-9_]+)\s+(\S.*?)\s*$)"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression version(QStringLiteral(R"(\s*\(version\s+(\d+)\)$)"));
    QList<ScriptFile::CountIndex> out;
    for (auto [index, rest] : directiveLines(text, directive)) {
        ScriptFile::CountIndex c{index, {}};
        if (const auto v = version.match(rest); v.hasMatch()) {
            c.version = v.captured(1).toInt();
            rest.truncate(v.capturedStart(0));
        }
        for (const QString& column : rest.split(u','))
            if (!column.trimmed().isEmpty()) c.columns << column.trimmed();
        out.append(c);
    }
    return out;
}

ScriptFile readScript(const QString& path, QString* copySource) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) badScript(QStringLiteral("Cannot read %1").arg(path));
    const QString text = QString::fromUtf8(f.readAll());
    ScriptFile s;
    s.fileName = QFileInfo(path).fileName();
    s.statements = SplitStatements(text);
    s.object = objectOf(s.statements, s.fileName);
    if (!s.statements.isEmpty()) s.columns = ParseColumns(s.statements.first());
    s.searchWithin = searchWithinOf(text);
    s.countedBy = countedByOf(text);
    *copySource = copyOf(text);
    return s;
}

void makeCopy(ScriptFile& copy, const ScriptFile& source) {
    QString ddl = source.statements.value(0);
    static const QRegularExpression head(QStringLiteral(R"(^(\s*CREATE\s+TABLE\s+)([A-Za-z0-9_]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (source.columns.isEmpty() || !head.match(ddl).hasMatch())
        badScript(QStringLiteral("%1: %2 is not a table").arg(copy.fileName, source.object));
    ddl.replace(head, QStringLiteral("\\1") + copy.object);
    ddl.replace(QRegularExpression(QStringLiteral("\\bPK_%1\\b").arg(source.object)), QStringLiteral("PK_") + copy.object);
    copy.statements = QStringList{ddl};
    copy.columns = source.columns;
}

QList<ScriptFile> readFolder(const QString& folder) {
    initSchemaResources();
    QDir dir(folder);
    QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QList<ScriptFile> out;
    QList<QPair<int, QString>> copies;
    for (const QString& n : names) {
        QString source;
        out.append(readScript(dir.filePath(n), &source));
        if (!source.isEmpty()) copies.append({static_cast<int>(out.size()) - 1, source});
    }
    for (const auto& [index, source] : copies) {
        auto it = std::find_if(out.cbegin(), out.cend(), [&](const ScriptFile& f) {
            return f.object.compare(source, Qt::CaseInsensitive) == 0;
        });
        if (it == out.cend()) badScript(QStringLiteral("%1: no table %2 to copy").arg(out[index].fileName, source));
        makeCopy(out[index], *it);
    }
    return out;
}

// Runs work in one transaction: all of it or, when a statement fails,
// nothing.
void inTransaction(Ado::Connection& cn, const std::function<void()>& work) {
    cn.BeginTrans();
    try {
        work();
        cn.CommitTrans();
    } catch (...) {
        try { cn.RollbackTrans(); } catch (...) {}
        throw;
    }
}

// Runs the statements of one file in one transaction, so that a table never
// exists without its indexes.
void runInTransaction(Ado::Connection& cn, const QStringList& statements) {
    inTransaction(cn, [&] {
        for (const QString& s : statements) cn.Execute(s);
    });
}

// PostgreSQL compares a text by its collation key, an expression of the
// column, and finds rows by it only in an index of that expression. The
// indexes of a table's file are made on the keys already (see
// Ado::Dialect), but its primary key is a constraint on the plain columns,
// which no comparison of a text key column uses: a read by the key would
// read the whole index or table. So a primary key that begins with a text
// column gets a second index of the same columns, written as an index of
// the file is (each text column by its collation key, in the order the
// translated statements ask). It does not refuse anything the key does not
// already refuse. A key that begins with a number finds its rows by that
// number in its own index, the rest of the key then checked on those few
// rows, and gets none (every save of its table would write one more
// index). Named KX_ and the table's name.
QString keyIndexStatement(const ScriptFile& table) {
    static const QRegularExpression primary(QStringLiteral(R"(\bPRIMARY\s+KEY\s*(?:NONCLUSTERED\s*|CLUSTERED\s*)?\(([^)]*)\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textType(QStringLiteral(R"(^\s*\[?N?(VAR)?CHAR\b)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = primary.match(table.statements.value(0));
    if (!m.hasMatch()) return {};
    QStringList key;
    for (QString c : m.captured(1).split(u',')) {
        c = c.trimmed().remove(u'[').remove(u']').section(u' ', 0, 0);
        if (!c.isEmpty()) key << c;
    }
    if (key.isEmpty()) return {};
    const auto first = std::find_if(table.columns.begin(), table.columns.end(),
                                    [&](const ColumnDef& d) { return d.name.compare(key.first(), Qt::CaseInsensitive) == 0; });
    if (first == table.columns.end()) badScript(QStringLiteral("%1: the key names no column %2").arg(table.fileName, key.first()));
    if (!textType.match(first->definition).hasMatch()) return {};
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(KeyIndexName(table.object), table.object, key.join(QLatin1String(", ")));
}

// Columns that take a value in the rows a table already holds when an
// upgrade adds them; a table made anew starts empty and needs none.
struct FilledWhenAdded {
    const char* table;
    const char* column;
    const char* value;  // as the statement writes it
};
constexpr FilledWhenAdded kFilledWhenAdded[] = {
    // The journal rows of a shop from before the stock followed the
    // journal stand in its stock already: the stock update must not apply
    // them again.
    {"IZTRN", "ZAIKO_UPD_FLG", "'1'"},
};

void ensureTable(Ado::Connection& cn, const ScriptFile& table, Report& report) {
    QStringList present = TableColumns(cn, table.object);
    if (present.isEmpty()) {
        QStringList statements = table.statements;
        if (cn.engine() == Ado::Engine::PostgreSQL) {
            const QString keyIndex = keyIndexStatement(table);
            if (!keyIndex.isEmpty()) statements << keyIndex;
        }
        runInTransaction(cn, statements);
        report.tablesCreated.append(table.object);
        return;
    }
    QStringList added;
    QStringList statements;
    for (const ColumnDef& c : table.columns) {
        bool there = std::any_of(present.begin(), present.end(), [&](const QString& p) {
            return p.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (there) continue;
        // A new column can only be added at the end; one that cannot be Null
        // would have no value in the rows already there.
        QString def = c.definition;
        def.remove(QRegularExpression(QStringLiteral(R"(\s+NOT\s+NULL\b)"),
                                      QRegularExpression::CaseInsensitiveOption));
        statements.append(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table.object, c.name, def));
        for (const FilledWhenAdded& f : kFilledWhenAdded)
            if (table.object.compare(QLatin1String(f.table), Qt::CaseInsensitive) == 0
                && c.name.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
                statements.append(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table.object, c.name, QLatin1String(f.value)));
        added.append(table.object + '.' + c.name);
    }
    if (statements.isEmpty()) return;
    runInTransaction(cn, statements);
    report.columnsAdded.append(added);
}

// Text columns that a version made wider than databases of earlier versions
// have them; a table created by this version already has the width of its
// file. Widening keeps the rows and the column order.
struct Widening {
    int version;
    const char* table;
    const char* column;
};
constexpr Widening kWidenings[] = {
    // The impressions take what the customer form takes: 8000 bytes.
    {2, "CSYOKN", "CMNT_COMMENT_1"},
};

// Brings one text column to its declared length. PostgreSQL changes the
// column's type and its length check in place; SQLite cannot change a
// check, so the table is made again under its file and the rows copied.
void widenColumn(Ado::Connection& cn, const ScriptFile& table, const ColumnDef& column) {
    static const QRegularExpression length(QStringLiteral(R"(^\s*\w+\s*\(\s*(\d+)\s*\))"));
    const auto m = length.match(column.definition);
    if (!m.hasMatch()) badScript(QStringLiteral("%1.%2 has no length to widen to").arg(table.object, column.name));
    const QString n = m.captured(1);
    QStringList native;
    QStringList translated;
    if (cn.engine() == Ado::Engine::PostgreSQL) {
        const QString check = QString::fromLatin1(Ado::Dialect::lengthCheckPrefix) + column.name;
        native << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(table.object, check)
               << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3) COLLATE \"C\"")
                      .arg(table.object, column.name, n)
               << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 CHECK (shop_lenb(%3) <= %4)")
                      .arg(table.object, check, column.name, n);
    } else {
        const QString widened = table.object + QStringLiteral("_WIDEN");
        static const QRegularExpression head(QStringLiteral(R"(^(\s*CREATE\s+TABLE\s+)[^\s(]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        QString create = table.statements.first();
        create.replace(head, QStringLiteral("\\1") + widened);
        translated << create;
        native << QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(widened, table.object)
               << QStringLiteral("DROP TABLE %1").arg(table.object)
               << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(widened, table.object);
    }
    inTransaction(cn, [&] {
        for (const QString& s : translated) cn.Execute(s);
        for (const QString& s : native) cn.ExecuteNative(s);
        // The table made again gets its indexes again.
        if (cn.engine() != Ado::Engine::PostgreSQL)
            for (const QString& s : table.statements.mid(1)) cn.Execute(s);
    });
}

void widenColumns(Ado::Connection& cn, Report& report) {
    for (const Widening& w : kWidenings) {
        const QString name = QString::fromLatin1(w.table);
        if (report.versionBefore >= w.version || report.tablesCreated.contains(name, Qt::CaseInsensitive)) continue;
        const ScriptFile* table = FindTable(name);
        if (!table) badScript(QStringLiteral("No table %1 to widen").arg(name));
        const auto c = std::find_if(table->columns.cbegin(), table->columns.cend(), [&](const ColumnDef& d) {
            return d.name.compare(QLatin1String(w.column), Qt::CaseInsensitive) == 0;
        });
        if (c == table->columns.cend()) badScript(QStringLiteral("No column %1.%2 to widen").arg(name, QLatin1String(w.column)));
        widenColumn(cn, *table, *c);
        report.columnsWidened.append(table->object + '.' + c->name);
    }
}

// Tables whose columns a version put in another order, for the databases
// of earlier versions: a reader that takes the columns by their place finds
// them where the table's file has them.
struct Reordering {
    int version;
    const char* table;
};
constexpr Reordering kReorderings[] = {
    // The selection conditions: the sixteen slot values, then the flags,
    // then the texts (they stood slot by slot: flag, value, text).
    {14, "CDEFINE"},
};

// The name the primary key constraint of a table's file gives, or empty.
QString primaryKeyName(const ScriptFile& table) {
    static const QRegularExpression named(QStringLiteral(R"(\bCONSTRAINT\s+([A-Za-z0-9_]+)\s+PRIMARY\s+KEY\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = named.match(table.statements.value(0));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The table made again under its file, its rows copied column by column by
// name, all in one transaction. The old table is put aside under another
// name first; on PostgreSQL its key and indexes, whose names the schema
// holds once, are dropped with it before the new ones are made. A column
// the file does not know would be lost: the upgrade refuses instead.
void reorderTable(Ado::Connection& cn, const ScriptFile& table, const QStringList& present) {
    QStringList columns;
    for (const ColumnDef& c : table.columns) columns << c.name;
    for (const QString& p : present)
        if (!columns.contains(p, Qt::CaseInsensitive))
            badScript(QStringLiteral("%1 has a column %2 that its file does not hold; its columns cannot be put in order")
                          .arg(table.object, p));
    const QString aside = table.object + QStringLiteral("_OLD");
    const QString list = columns.join(QLatin1String(", "));
    const bool pg = cn.engine() == Ado::Engine::PostgreSQL;
    static const QRegularExpression indexName(
        QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?(?:NONCLUSTERED\s+|CLUSTERED\s+)?INDEX\s+([A-Za-z0-9_]+)\s)"),
        QRegularExpression::CaseInsensitiveOption);
    inTransaction(cn, [&] {
        cn.ExecuteNative(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table.object, aside));
        if (pg) {
            if (const QString key = primaryKeyName(table); !key.isEmpty())
                cn.ExecuteNative(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT IF EXISTS %2").arg(aside, key));
            for (const QString& s : table.statements.mid(1))
                if (const auto m = indexName.match(s); m.hasMatch())
                    cn.ExecuteNative(QStringLiteral("DROP INDEX IF EXISTS %1").arg(m.captured(1)));
            cn.ExecuteNative(QStringLiteral("DROP INDEX IF EXISTS %1").arg(KeyIndexName(table.object)));
        }
        cn.Execute(table.statements.first());
        cn.ExecuteNative(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table.object, list, aside));
        cn.ExecuteNative(QStringLiteral("DROP TABLE %1").arg(aside));
        for (const QString& s : table.statements.mid(1)) cn.Execute(s);
        if (pg)
            if (const QString keyIndex = keyIndexStatement(table); !keyIndex.isEmpty()) cn.ExecuteNative(keyIndex);
    });
}

void reorderTables(Ado::Connection& cn, Report& report) {
    for (const Reordering& r : kReorderings) {
        const QString name = QString::fromLatin1(r.table);
        if (report.versionBefore >= r.version || report.tablesCreated.contains(name, Qt::CaseInsensitive)) continue;
        const ScriptFile* table = FindTable(name);
        if (!table) badScript(QStringLiteral("No table %1 to put in order").arg(name));
        const QStringList present = TableColumns(cn, table->object);
        QStringList wanted;
        for (const ColumnDef& c : table->columns) wanted << c.name;
        const bool inOrder = std::equal(present.begin(), present.end(), wanted.begin(), wanted.end(),
                                        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
        if (inOrder) continue;
        reorderTable(cn, *table, present);
        report.tablesReordered.append(table->object);
    }
}

// Indexes that a version added to a table of earlier databases, or made
// anew with other columns; a table created by this version has them from
// its file already.
struct AddedIndex {
    int version;
    const char* table;
    const char* index;
    bool postgresOnly = false;   // SQLite's index is the same as before
};
constexpr AddedIndex kAddedIndexes[] = {
    // The customer search: the name prefixes counted from the index alone,
    // the list's first page in the list's order, the chart number.
    {3, "CBASE", "IX_CBASE_KANA"},
    {3, "CBASE", "IX_CBASE_STORE_NO"},
    {3, "CBASE", "IX_CBASE_CUSTOM_MEI"},
    {3, "CBASE", "IX_CBASE_KARUTE_NO"},
    // The list program: the kanji-name prefix listed in its order from the
    // index alone, the frame-number search.
    {4, "CBASE", "IX_CBASE_CUSTOM_MEI"},
    {4, "CSALE", "IX_CSALE_GOODS_NM"},
    // The customer search: a name prefix and the sex counted from the index.
    {5, "CBASE", "IX_CBASE_KANA"},
    {5, "CBASE", "IX_CBASE_CUSTOM_MEI"},
    // A kanji prefix with a kana prefix counted from the index alone.
    {6, "CBASE", "IX_CBASE_CUSTOM_MEI"},
    // PostgreSQL: a primary-key column of an index in the plain order that
    // the selects ask of it (was Null first, which no key holds), so that
    // an order ending in the key is read from the index without a sort.
    {7, "CBASE", "IX_CBASE_STORE_NO", true},
    {7, "CEVENTNO", "IX_CEVENTNO_CUSTOM_STORE", true},
    {7, "CMENTE_T", "IX_CMENTE_T_UNIQUE_KEY", true},
    {7, "ROTHERH", "IX_ROTHERH_DAY", true},
    {7, "RTRANH", "IX_RTRANH_INQ", true},
    // PostgreSQL: the keys of the customer list's first page of a name
    // prefix read from the name's index alone (SQLite's index holds the
    // key of its row already).
    {8, "CBASE", "IX_CBASE_KANA", true},
    {8, "CBASE", "IX_CBASE_CUSTOM_MEI", true},
    // The customer list's first page of a birth month and day read in its
    // order from the index.
    {9, "CBASE", "IX_CBASE_BIRTH_MD"},
    // The save's look-up of the last line of a slip number's balance and
    // receivable.
    {12, "RJZANM", "IX_RJZANM_INQ"},
    {12, "RUKAKEM", "IX_RUKAKEM_INQ"},
    // The stock update's rows still to apply, at every save.
    {15, "IZTRN", "IX_IZTRN_UPD"},
};

// The CREATE INDEX statement of a table's file that makes the named index.
QString indexStatement(const ScriptFile& table, const QString& index) {
    const QRegularExpression named(QStringLiteral(R"(^\s*CREATE\s+(?:UNIQUE\s+)?(?:NONCLUSTERED\s+|CLUSTERED\s+)?INDEX\s+%1\s)")
                                       .arg(QRegularExpression::escape(index)),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& s : table.statements.mid(1))
        if (named.match(s).hasMatch()) return s;
    badScript(QStringLiteral("%1 has no index %2").arg(table.fileName, index));
}

// Each index is made from its file, the index of that name dropped first
// (the former columns of an index made anew, or what an upgrade that
// stopped half way left), so that the upgrade always ends with the file's.
void addIndexes(Ado::Connection& cn, Report& report) {
    for (const AddedIndex& a : kAddedIndexes) {
        const QString name = QString::fromLatin1(a.table);
        if (report.versionBefore >= a.version || report.tablesCreated.contains(name, Qt::CaseInsensitive)) continue;
        if (a.postgresOnly && cn.engine() != Ado::Engine::PostgreSQL) continue;
        const ScriptFile* table = FindTable(name);
        if (!table) badScript(QStringLiteral("No table %1 to index").arg(name));
        const QString index = QString::fromLatin1(a.index);
        // An index that two versions changed is made once, from the file.
        if (report.indexesAdded.contains(table->object + '.' + index, Qt::CaseInsensitive)) continue;
        runInTransaction(cn, {QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(table->object, index),
                              indexStatement(*table, index)});
        report.indexesAdded.append(table->object + '.' + index);
    }
}

// The indexes of the primary keys' collation keys, for the tables of a
// database of an earlier version (12 added them); a table created by this
// version got its index with the table.
void addKeyIndexes(Ado::Connection& cn, Report& report) {
    if (cn.engine() != Ado::Engine::PostgreSQL || report.versionBefore >= 12) return;
    for (const ScriptFile& t : Tables()) {
        if (report.tablesCreated.contains(t.object, Qt::CaseInsensitive)) continue;
        const QString create = keyIndexStatement(t);
        if (create.isEmpty()) continue;
        runInTransaction(cn, {QStringLiteral("DROP INDEX IF EXISTS %1").arg(KeyIndexName(t.object)), create});
        report.indexesAdded.append(t.object + '.' + KeyIndexName(t.object));
    }
}

// Texts that the search finds by a part of them (LIKE '%...%'), which no
// b-tree serves. PostgreSQL compares a text by its collation key, an SQL
// function that a search would run again on every row, many times the cost
// of reading the row; it indexes the trigrams of the key instead (pg_trgm,
// shipped with the server and trusted, so the database's owner may add it),
// finds the candidate rows in the index and checks each by the LIKE itself.
// The key is written as the translated statements write it, so that the
// planner matches the index to them. SQLite reads the stored text as it is
// and has no such index.
QStringList searchIndexStatements(Ado::Connection& cn, const ScriptFile& table, const QString& index,
                                  const QString& expression) {
    // A probe of three characters: a shorter one is no LIKE on the key.
    const QString probe = cn.Translate(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 LIKE '%qqq%'").arg(table.object, expression));
    static const QRegularExpression keyed(QStringLiteral(R"(\bWHERE\s+(.+)\s+LIKE\s+'%QQQ%')"));
    const auto m = keyed.match(probe);
    if (!m.hasMatch()) badScript(QStringLiteral("%1: no key to index in %2").arg(table.fileName, probe));
    return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(index),
            QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3 gin_trgm_ops)").arg(index, table.object, m.captured(1))};
}

// Made with the table, and for the tables of a database of an earlier
// version (6 added them).
void addSearchIndexes(Ado::Connection& cn, Report& report) {
    if (cn.engine() != Ado::Engine::PostgreSQL) return;
    bool extension = false;
    for (const ScriptFile& t : Tables()) {
        const bool created = report.tablesCreated.contains(t.object, Qt::CaseInsensitive);
        if (t.searchWithin.isEmpty() || (!created && report.versionBefore >= 6)) continue;
        if (!extension) cn.ExecuteNative(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
        extension = true;
        inTransaction(cn, [&] {
            for (const auto& [index, expression] : t.searchWithin)
                for (const QString& s : searchIndexStatements(cn, t, index, expression)) cn.ExecuteNative(s);
        });
        if (!created)
            for (const auto& [index, expression] : t.searchWithin) report.indexesAdded.append(t.object + '.' + index);
    }
}

// A count of the rows matching a few columns (a store's customers, a name
// prefix's, each live or not) needs none of the wide indexes that
// also serve the list's order. PostgreSQL reads a count from an index alone
// only when the index holds the compared texts themselves, and a table's
// file gives them as included columns, which keep the index from storing a
// value once for all its rows. Here each text column is a key column twice,
// by its collation key (as the translated statements compare it) and as it
// is, so the server keeps each distinct value once with the list of its
// rows: where many rows share a value (a store, a common name) a count
// reads a small part of the pages of the wide index, and the entries are
// narrower in any case, which matters most on the first search after the
// server started, when every page is read into its buffers. SQLite has no
// such index (its indexes are read in place and count quickly).
QString countIndexStatement(const ScriptFile& table, const QString& index, const QStringList& columns) {
    QStringList terms;
    for (const QString& c : columns) {
        const auto col = std::find_if(table.columns.begin(), table.columns.end(),
                                      [&](const ColumnDef& d) { return d.name.compare(c, Qt::CaseInsensitive) == 0; });
        if (col == table.columns.end()) badScript(QStringLiteral("%1: no column %2 to count by").arg(table.fileName, c));
        static const QRegularExpression textType(QStringLiteral(R"(^\s*\[?N?(VAR)?CHAR\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (textType.match(col->definition).hasMatch()) terms << QStringLiteral("shop_norm(%1) NULLS FIRST").arg(c);
        terms << c;
    }
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(index, table.object, terms.join(QLatin1String(", ")));
}

// Made with the table, and for the tables of a database of a version
// before the one that added them.
void addCountIndexes(Ado::Connection& cn, Report& report) {
    if (cn.engine() != Ado::Engine::PostgreSQL) return;
    for (const ScriptFile& t : Tables()) {
        const bool created = report.tablesCreated.contains(t.object, Qt::CaseInsensitive);
        QList<ScriptFile::CountIndex> wanted;
        for (const auto& c : t.countedBy)
            if (created || report.versionBefore < c.version) wanted << c;
        if (wanted.isEmpty()) continue;
        inTransaction(cn, [&] {
            for (const auto& c : wanted) {
                cn.ExecuteNative(QStringLiteral("DROP INDEX IF EXISTS %1").arg(c.index));
                cn.ExecuteNative(countIndexStatement(t, c.index, c.columns));
            }
        });
        if (!created)
            for (const auto& c : wanted) report.indexesAdded.append(t.object + '.' + c.index);
    }
}

// PostgreSQL estimates how many customers a name condition takes from its
// figures of the name's collation key, which it keeps for each index that
// holds the key and reads from the first such index. From its usual sample
// a kanji full name or a two-character kana prefix (about a thousand of a
// million customers) comes out as a single customer, and the list's page,
// read by the keys of its rows, is then read through the name index with
// every match instead of by its twenty keys. Finer figures (a tenfold
// sample, as many distinct values and ranges) estimate such a name as it
// is. A key column's target is lost when its index is made anew, so it is
// set whenever the table or one of its indexes was made, and for the
// databases of earlier versions (11 added it); the planner's figures are
// then taken anew.
struct NameKeyFigures {
    const char* table;
    const char* keys[2];   // the index terms, as the server writes them
};
constexpr NameKeyFigures kNameKeyFigures[] = {
    {"CBASE", {"shop_norm((cubs_kana_mei)::text)", "shop_norm((cubs_custom_mei)::text)"}},
};
constexpr int kNameKeyTarget = 1000;

void refineNameKeyFigures(Ado::Connection& cn, const Report& report) {
    if (cn.engine() != Ado::Engine::PostgreSQL) return;
    for (const NameKeyFigures& f : kNameKeyFigures) {
        const QString table = QString::fromLatin1(f.table);
        const bool created = report.tablesCreated.contains(table, Qt::CaseInsensitive);
        const bool indexed = std::any_of(report.indexesAdded.cbegin(), report.indexesAdded.cend(), [&](const QString& i) {
            return i.section('.', 0, 0).compare(table, Qt::CaseInsensitive) == 0;
        });
        if (!created && !indexed && report.versionBefore >= 11) continue;
        QStringList alters;
        // Each key column of the table's indexes, as the server writes it.
        Ado::Recordset rs = cn.Query(
            QStringLiteral("SELECT c.relname, a.attnum, pg_get_indexdef(c.oid, a.attnum, false) FROM pg_index i "
                           "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_attribute a ON a.attrelid = c.oid "
                           "WHERE i.indrelid = to_regclass(%1) AND a.attnum <= i.indnkeyatts")
                .arg(Ado::Sql::Text(table.toLower())));
        for (; !rs.Eof(); rs.MoveNext())
            for (const char* key : f.keys)
                if (rs.Fields(2).Text() == QLatin1String(key))
                    alters << QStringLiteral("ALTER INDEX %1 ALTER COLUMN %2 SET STATISTICS %3")
                                  .arg(rs.Fields(0).Text(), rs.Fields(1).Text())
                                  .arg(kNameKeyTarget);
        rs.Close();
        inTransaction(cn, [&] {
            for (const QString& a : alters) cn.ExecuteNative(a);
        });
        // The planner's figures of a table that got an index are taken anew
        // after this; an empty new table has none to take.
        if (!created && !indexed) cn.ExecuteNative(QStringLiteral("ANALYZE ") + table.toLower());
    }
}

// The planner chooses among the indexes by its figures of the tables:
// without them SQLite takes any index of an equality (the store's, which
// holds a tenth of the customers, before the phone key's), and PostgreSQL
// knows nothing of a new index's expression until its next analysis. SQLite
// reads a sample of each index (quick however large the table), PostgreSQL
// its usual sample of the tables that got an index.
void refreshPlannerFigures(Ado::Connection& cn, const Report& report) {
    if (cn.engine() == Ado::Engine::PostgreSQL) {
        QStringList tables;
        for (const QString& i : report.indexesAdded) {
            const QString t = i.section('.', 0, 0);
            if (!tables.contains(t)) tables << t;
        }
        for (const QString& t : tables) cn.ExecuteNative(QStringLiteral("ANALYZE ") + t.toLower());
        return;
    }
    cn.ExecuteNative(QStringLiteral("PRAGMA analysis_limit = 1000"));
    cn.ExecuteNative(QStringLiteral("ANALYZE"));
}

void recordVersion(Ado::Connection& cn) {
    runInTransaction(cn, {
        QStringLiteral("DELETE FROM SHOP_SCHEMA"),
        QStringLiteral("INSERT INTO SHOP_SCHEMA (SCH_VERSION, SCH_UPD_DATETIME) VALUES (%1, %2)")
            .arg(Ado::Sql::Integer(CurrentVersion), Ado::Sql::Stamp(Common::Clock::Now())),
    });
}

} // namespace

QStringList SplitStatements(const QString& script) {
    QStringList out;
    QString cur;
    bool quoted = false;
    const int n = static_cast<int>(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (quoted) {
            cur += c;
            if (c == '\'') {
                if (i + 1 < n && script.at(i + 1) == '\'') { cur += script.at(++i); }
                else quoted = false;
            }
            continue;
        }
        if (c == '\'') { quoted = true; cur += c; continue; }
        if (c == '-' && i + 1 < n && script.at(i + 1) == '-') {
            while (i < n && script.at(i) != '\n') ++i;
            cur += '\n';
            continue;
        }
        if (c == ';') {
            if (!cur.trimmed().isEmpty()) out.append(cur.trimmed());
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out.append(cur.trimmed());
    return out;
}

QList<ColumnDef> ParseColumns(const QString& createTable) {
    static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+[^\s(]+\s*\()"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<ColumnDef> out;
    auto m = head.match(createTable);
    if (!m.hasMatch()) return out;
    // The body up to the parenthesis that closes the one after the name;
    // items are split at the commas outside inner parentheses.
    int depth = 1;
    QString item;
    QStringList items;
    for (int i = static_cast<int>(m.capturedEnd()); i < createTable.size() && depth > 0; ++i) {
        const QChar c = createTable.at(i);
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) break;
        if (c == ',' && depth == 1) { items.append(item.trimmed()); item.clear(); continue; }
        item += c;
    }
    if (!item.trimmed().isEmpty()) items.append(item.trimmed());
    static const QRegularExpression constraint(
        QStringLiteral(R"(^(CONSTRAINT|PRIMARY|UNIQUE|FOREIGN|CHECK|INDEX)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& it : items) {
        if (it.isEmpty() || constraint.match(it).hasMatch()) continue;
        QString simplified = it.simplified();
        int sp = static_cast<int>(simplified.indexOf(' '));
        ColumnDef c;
        c.name = sp < 0 ? simplified : simplified.left(sp);
        c.name.remove('[').remove(']');
        c.definition = sp < 0 ? QString() : simplified.mid(sp + 1);
        out.append(c);
    }
    return out;
}

QString KeyIndexName(const QString& table) { return QStringLiteral("KX_") + table; }

const QList<ScriptFile>& Tables() {
    static const QList<ScriptFile> tables = readFolder(QStringLiteral(":/schema/tables"));
    return tables;
}

const ScriptFile* FindTable(const QString& name) {
    for (const ScriptFile& t : Tables())
        if (t.object.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const QList<ScriptFile>& DemoFiles() {
    static const QList<ScriptFile> demo = readFolder(QStringLiteral(":/schema/demo"));
    return demo;
}

bool TableExists(Ado::Connection& cn, const QString& table) {
    try {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        rs.Close();
        return true;
    } catch (const Platform::ComError&) {
        cn.errors().Clear();
        return false;
    }
}

QStringList TableColumns(Ado::Connection& cn, const QString& table) {
    QStringList out;
    try {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        for (int i = 0; i < rs.FieldCount(); ++i) out.append(rs.Fields(i).Name());
        rs.Close();
    } catch (const Platform::ComError&) {
        cn.errors().Clear();
        out.clear();
    }
    return out;
}

int Version(Ado::Connection& cn) {
    if (!TableExists(cn, QString::fromLatin1(VersionTable))) return 0;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MAX(SCH_VERSION) AS V FROM SHOP_SCHEMA"));
    int v = rs.Eof() || rs.Fields(0).IsNull() ? 0 : rs.Fields(0).Value().toInt();
    rs.Close();
    return v;
}

Report Upgrade(Ado::Connection& cn) {
    Report report;
    report.versionBefore = Version(cn);

    ScriptFile versionTable;
    versionTable.fileName = QStringLiteral("SHOP_SCHEMA");
    versionTable.object = QString::fromLatin1(VersionTable);
    versionTable.statements = QStringList{QString::fromLatin1(kVersionDdl)};
    versionTable.columns = ParseColumns(versionTable.statements.first());
    ensureTable(cn, versionTable, report);

    for (const ScriptFile& t : Tables()) ensureTable(cn, t, report);
    reorderTables(cn, report);
    widenColumns(cn, report);
    addIndexes(cn, report);
    addKeyIndexes(cn, report);
    addSearchIndexes(cn, report);
    addCountIndexes(cn, report);
    refineNameKeyFigures(cn, report);
    refreshPlannerFigures(cn, report);

    recordVersion(cn);
    CreateExchangeProcedures(cn);
    report.versionAfter = CurrentVersion;
    return report;
}

Report Create(Ado::Connection& cn, bool demo) {
    Report report = Upgrade(cn);
    if (demo) LoadDemo(cn, report);
    return report;
}

bool StartCounters(Ado::Connection& cn) {
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ST_TEIGI_CD FROM RSYSTEM WHERE ST_TEIGI_CD = '1'"));
    const bool present = !rs.Eof();
    rs.Close();
    if (present) return false;
    cn.Execute(QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 0, '00000')"));
    return true;
}

void LoadDemo(Ado::Connection& cn, Report& report) {
    for (const ScriptFile& f : DemoFiles()) {
        for (const QString& s : f.statements) {
            try {
                report.demoRowsLoaded += static_cast<int>(cn.Execute(s));
            } catch (const Platform::ComError&) {
                // A demo row already in the database (a second create, or
                // staff changed it) stays as it is.
                if (!cn.errors().HasDuplicateKey()) throw;
                cn.errors().Clear();
                ++report.demoRowsPresent;
            }
        }
    }
}

} // namespace ShopSchema
