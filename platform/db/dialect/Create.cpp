// Table, view and index definitions, with the engine's types.

#include "Translator.h"

namespace Ado::Dialect::Internal {

// Reads a type at the cursor and leaves the cursor after it. The base is put in upper case because
// the checks on it, here and in convert, compare with upper-case names. A quoted name is accepted
// as well as a bare word.
TypeSpec Translator::typeSpec()
{
    TypeSpec ts;
    if (cur().kind != Token::Word && cur().kind != Token::QuotedName) fail(QStringLiteral("Expected a type"));
    ts.base = cur().text.toUpper();
    ++m_p;
    if (ts.base == u"DOUBLE" && accept("PRECISION")) ts.base = QStringLiteral("FLOAT");
    if (acceptP("(")) {
        // MAX is kept as -2, apart from the -1 that convert reads as no length given and turns
        // into 30.
        if (accept("MAX")) ts.len = -2;
        else {
            if (cur().kind != Token::Number) fail(QStringLiteral("Expected a length"));
            // The first number is stored as both length and precision, and the users of the type
            // pick the one they need: VARCHAR(20) is read by len, NUMERIC(10,2) by prec 10 and
            // scale 2.
            ts.len = ts.prec = cur().text.toInt();
            ++m_p;
            if (acceptP(",")) {
                if (cur().kind != Token::Number) fail(QStringLiteral("Expected a scale"));
                ts.scale = cur().text.toInt();
                ++m_p;
            }
        }
        expectP(")");
    }
    return ts;
}

// Gives the translator's own kind of the column, while engineType gives the text to write.
ColumnType Translator::columnTypeOf(const TypeSpec& ts) const
{
    if (textType(ts.base)) return ColumnType::Text;
    if (dateType(ts.base)) return ColumnType::Date;
    if (intType(ts.base)) return ColumnType::Integer;
    // This has to come before the decType test, which also accepts these two names: NUMERIC(8) is
    // an Integer column, NUMERIC(8,2) a Decimal one.
    if ((ts.base == u"NUMERIC" || ts.base == u"DECIMAL") && ts.scale <= 0) return ColumnType::Integer;
    if (decType(ts.base)) return ColumnType::Decimal;
    if (ts.base == u"IMAGE" || ts.base == u"VARBINARY" || ts.base == u"BINARY") return ColumnType::Binary;
    fail(QStringLiteral("Unsupported column type %1").arg(ts.base));
}

QString Translator::engineType(const TypeSpec& ts) const
{
    const QString type = m_syntax.columnType(ts);
    // An empty answer means the engine has no such type; failing here keeps a column from being
    // written without one.
    if (type.isEmpty()) fail(QStringLiteral("Unsupported column type %1").arg(ts.base));
    return type;
}

// Steps over filegroups and WITH (...) options, which are not written to the engine. It loops
// because several such clauses can follow each other, and it stops at the first token that is none
// of them, so the caller can go on with a comma, a bracket or the end.
void Translator::skipStorage()
{
    for (;;) {
        if (accept("ON") || accept("TEXTIMAGE_ON")) {
            if (cur().kind == Token::Word || cur().kind == Token::QuotedName) ++m_p;
            continue;
        }
        // WITH counts only when a bracket follows; the cursor then jumps past the matching closing
        // bracket without reading the options.
        if (is("WITH") && isP("(", 1)) { m_p = m_match[m_p + 1] + 1; continue; }
        break;
    }
}

// Reads the columns of a PRIMARY KEY or UNIQUE constraint. Only the last part of a qualified name
// is kept, and ASC is dropped as the default order: (t.a ASC, b DESC) becomes (a, b DESC).
QString Translator::keyList()
{
    expectP("(");
    QStringList cols;
    do {
        QString c = chain().last();
        if (accept("DESC")) c += QStringLiteral(" DESC");
        else accept("ASC");
        cols << c;
    } while (acceptP(","));
    expectP(")");
    return u'(' + cols.join(QLatin1String(", ")) + u')';
}

// Each element between commas is either a table constraint, known by its first word, or a column.
// The columns gather in local as columnDef reads them.
QString Translator::createTable()
{
    expect("CREATE");
    expect("TABLE");
    const QString name = tableName();
    Table local;
    local.name = name;
    expectP("(");
    QStringList defs;
    do {
        if (is("CONSTRAINT") || is("PRIMARY") || is("UNIQUE") || is("FOREIGN") || is("CHECK")) {
            QString def;
            // The comma operator keeps the step past the name inside the if, and it runs only
            // after the name has been read.
            if (accept("CONSTRAINT")) def = QStringLiteral("CONSTRAINT ") + nameOf(cur()) + u' ', ++m_p;
            if (accept("PRIMARY")) {
                expect("KEY");
                if (!accept("CLUSTERED")) accept("NONCLUSTERED");
                def += QStringLiteral("PRIMARY KEY ") + keyList();
            } else if (accept("UNIQUE")) {
                if (!accept("CLUSTERED")) accept("NONCLUSTERED");
                def += QStringLiteral("UNIQUE ") + keyList();
            } else {
                // FOREIGN KEY and CHECK stop the translation, so a table is not created with a
                // rule silently missing.
                fail(QStringLiteral("Only PRIMARY KEY and UNIQUE table constraints are supported"));
            }
            // A constraint can carry its own storage clause before the comma, apart from the one
            // after the whole table.
            skipStorage();
            defs << def;
            continue;
        }
        defs << columnDef(local);
    } while (acceptP(","));
    expectP(")");
    skipStorage();
    return QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") + defs.join(QLatin1String(", ")) + u')';
}

// ALTER TABLE t ADD c type [, c type ...]; other changes pass on.
QString Translator::alterTable()
{
    expect("ALTER");
    expect("TABLE");
    const QString name = tableName();
    // The table name is already consumed, so it is written out again here and generic() translates
    // only what follows it.
    if (!accept("ADD")) return QStringLiteral("ALTER TABLE ") + name + u' ' + generic();
    accept("COLUMN");
    Table local;
    QStringList defs;
    // Added columns go through the same columnDef as in CREATE TABLE, so they get the same types
    // and length checks; addColumns then puts the definitions together for the engine.
    do defs << columnDef(local); while (acceptP(","));
    return m_syntax.addColumns(name, defs, *this);
}

// Reads one column up to the first word it does not know and leaves that word to the caller. The
// column is added to local before its options are read, because DEFAULT needs its type.
QString Translator::columnDef(Table& local)
{
    const QString col = nameOf(cur());
    const QString plainName = cur().text;
    ++m_p;
    const TypeSpec ts = typeSpec();
    Column c;
    c.name = col;
    c.type = columnTypeOf(ts);
    local.columns << c;
    QString def = col + u' ' + engineType(ts);
    for (;;) {
        // Only the constraint's name is dropped; the constraint itself is read on the next turn of
        // the loop.
        if (accept("CONSTRAINT")) { ++m_p; continue; }
        if (accept("NOT")) { expect("NULL"); def += QStringLiteral(" NOT NULL"); continue; }
        // Allowing NULL is the default, so nothing is written.
        if (accept("NULL")) continue;
        if (accept("COLLATE")) { ++m_p; continue; }
        if (accept("PRIMARY")) {
            expect("KEY");
            if (!accept("CLUSTERED")) accept("NONCLUSTERED");
            def += QStringLiteral(" PRIMARY KEY");
            continue;
        }
        if (accept("UNIQUE")) { def += QStringLiteral(" UNIQUE"); continue; }
        if (accept("DEFAULT")) {
            // The value passes through assign with the column just added, so it is fitted to that
            // column as a stored value would be.
            const Expr v = assign(expr(), &local.columns.last());
            // A simple literal is written bare; any other expression gets brackets.
            def += QStringLiteral(" DEFAULT ") + (v.atomic && v.lit != Expr::None ? v.sql : u'(' + v.sql + u')');
            continue;
        }
        if (is("IDENTITY")) fail(QStringLiteral("IDENTITY columns are not supported"));
        break;
    }
    // The declared length holds on both engines as on SQL Server:
    // char and varchar in Shift-JIS bytes, nchar and nvarchar in
    // characters (see lengthCheckPrefix).
    if (textType(ts.base) && ts.base != u"TEXT" && ts.base != u"NTEXT" && ts.len > 0) {
        const bool national = ts.base == u"NVARCHAR" || ts.base == u"NCHAR";
        // VARCHAR(20) on column code gives CHECK (shop_lenb(code) <= 20), NVARCHAR(20) gives CHECK
        // (length(code) <= 20). The constraint name uses the name as read by the lexer, the check
        // uses the form from nameOf. MAX, TEXT and NTEXT get no check.
        def += QStringLiteral(" CONSTRAINT %1%2 CHECK (%3(%4) <= %5)")
                   .arg(QLatin1String(lengthCheckPrefix), plainName,
                        national ? QStringLiteral("length") : QStringLiteral("shop_lenb"), col)
                   .arg(ts.len);
    }
    return def;
}

QString Translator::createView()
{
    expect("CREATE");
    expect("VIEW");
    const QString name = tableName();
    QString cols;
    // The column list is optional; without it the view takes its names from the select.
    if (isP("(")) {
        ++m_p;
        QStringList c;
        do c << chain().last(); while (acceptP(","));
        expectP(")");
        cols = QStringLiteral(" (") + c.join(QLatin1String(", ")) + u')';
    }
    expect("AS");
    return QStringLiteral("CREATE VIEW ") + name + cols + QStringLiteral(" AS ") + query(false, true);
}

// An index on a text column follows the collation (see indexTerm).
QString Translator::createIndex()
{
    expect("CREATE");
    const bool unique = accept("UNIQUE");
    if (!accept("CLUSTERED")) accept("NONCLUSTERED");
    expect("INDEX");
    const QString index = nameOf(cur());
    ++m_p;
    expect("ON");
    const QString name = tableName();
    const Table* table = m_schema.find(name);
    expectP("(");
    QStringList cols, texts;
    do {
        const QString c = chain().last();
        // A column the schema does not know counts as neither text nor key, and its name goes to
        // indexTerm with both flags off.
        const Column* col = findColumn(table, c);
        const bool text = col && col->type == ColumnType::Text;
        const bool key = col && table->key.contains(col->name, Qt::CaseInsensitive);
        // Null lowest, as the orders of the rewritten selects ask; a key
        // column in their plain order.
        const bool desc = accept("DESC");
        if (!desc) accept("ASC");
        cols << m_syntax.indexTerm(c, text, desc, key);
        if (text) texts << c;
    } while (acceptP(","));
    expectP(")");
    QString terms = u'(' + cols.join(QLatin1String(", ")) + u')';
    if (accept("INCLUDE")) {
        expectP("(");
        QStringList included;
        do included << chain().last(); while (acceptP(","));
        expectP(")");
        // The included columns change the whole term list, so indexInclude receives the finished
        // key terms and the plain names of the text columns and its result replaces terms.
        terms = m_syntax.indexInclude(cols, texts, included);
    }
    // A filtered index holds the rows of its condition alone.
    QString filter;
    if (accept("WHERE")) {
        // The table has to be a source before expr() reads the condition, so that its column names
        // can be resolved with their types.
        addSource(Source{QString(), name, table});
        filter = QStringLiteral(" WHERE ") + expr().sql;
    }
    skipStorage();
    return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
        + index + QStringLiteral(" ON ") + name + u' ' + terms + filter;
}

} // namespace Ado::Dialect::Internal
