// The statements other than SELECT and the table definitions.

#include "Translator.h"

namespace Ado::Dialect::Internal {

// Turns one parsed statement into the engine's own text, choosing a routine by its leading words.
// The cursor m_p moves over the tokens as words are accepted, so each routine must read its
// clauses in the order they are written. Names, expressions and nested queries come from shared
// helpers, and m_syntax supplies the wording that differs between engines. INSERT and UPDATE look
// up the table's columns in m_schema, and assign() fits each value to its column. Forms that
// cannot be translated end in fail().
QString Translator::statement()
{
    if (is("SELECT")) return query(true, false);
    if (is("EXPLAIN")) {   // the engine's plan of a query, for diagnosis
        ++m_p;
        if (accept("QUERY")) expect("PLAN");
        if (!is("SELECT")) fail(QStringLiteral("Expected SELECT after EXPLAIN"));
        return m_syntax.explain() + query(true, false);
    }
    if (is("INSERT")) return insertStatement();
    if (is("UPDATE")) return updateStatement();
    if (is("DELETE")) return deleteStatement();
    if (is("CREATE")) {
        // Looks ahead without consuming, since the routines chosen below start at CREATE. For
        // CREATE UNIQUE CLUSTERED INDEX, k goes from 1 to 3, where INDEX is found.
        int k = 1;
        if (is("UNIQUE", k)) ++k;
        if (is("CLUSTERED", k) || is("NONCLUSTERED", k)) ++k;
        if (is("TABLE", 1)) return createTable();
        if (is("VIEW", 1)) return createView();
        if (is("INDEX", k)) return createIndex();
        return generic();
    }
    if (is("DROP")) return dropStatement();
    if (is("ALTER") && is("TABLE", 1)) return alterTable();
    if (is("IF")) return ifExistsDrop();
    if (is("BEGIN")) { ++m_p; if (!accept("TRAN")) accept("TRANSACTION"); return QStringLiteral("BEGIN"); }
    if (is("COMMIT") || is("ROLLBACK")) {
        // Taken before the cursor moves, because cur() then gives the next token. The optional
        // word after it is dropped, so "commit tran" becomes COMMIT.
        const QString w = cur().text.toUpper();
        ++m_p;
        if (!accept("TRAN")) { if (!accept("TRANSACTION")) accept("WORK"); }
        return w;
    }
    if (is("EXEC") || is("EXECUTE") || isP("{"))
        fail(QStringLiteral("A stored procedure call goes through Ado::Command, not a statement text"));
    if (is("TRUNCATE")) {
        ++m_p;
        expect("TABLE");
        const QString name = tableName();
        return m_syntax.truncate(name);
    }
    return generic();
}

// Statements this layer has no rule for pass on token by token, with
// names and literals written for the engine.
QString Translator::generic()
{
    // Copying starts at the cursor, so a word already accepted is missing here; dropStatement()
    // therefore writes DROP itself in front.
    QStringList out;
    while (m_p < m_lim) {
        const Token& t = cur();
        switch (t.kind) {
        case Token::String: out << quote(t.text); break;
        case Token::QuotedName: out << nameOf(t); break;
        default: out << t.text; break;
        }
        ++m_p;
    }
    return out.join(u' ');
}

QString Translator::dropStatement()
{
    expect("DROP");
    if (accept("INDEX")) {
        QString ifExists;
        if (accept("IF")) { expect("EXISTS"); ifExists = QStringLiteral("IF EXISTS "); }
        const QStringList parts = chain();   // SQL Server names it table.index
        // Only the last part is kept: t.ix gives DROP INDEX ix.
        return QStringLiteral("DROP INDEX ") + ifExists + parts.last();
    }
    QString kind;
    if (accept("TABLE")) kind = QStringLiteral("TABLE");
    else if (accept("VIEW")) kind = QStringLiteral("VIEW");
    else return QStringLiteral("DROP ") + generic();
    QString ifExists;
    if (accept("IF")) { expect("EXISTS"); ifExists = QStringLiteral("IF EXISTS "); }
    // The whole list goes to the engine's syntax, which decides whether one statement may drop
    // several; SQLite's fails on more than one.
    QStringList names;
    do names << tableName(); while (acceptP(","));
    return m_syntax.dropTables(kind, ifExists, names, *this);
}

// if exists (select * from sysobjects where id = object_id('V') ...) drop view V
// if object_id('V') is not null drop table V
QString Translator::ifExistsDrop()
{
    expect("IF");
    QString object;
    // Returns the string of the first match in the token range, or an empty string, which the
    // EXISTS branch rejects.
    auto objectIdName = [&](int from, int to) {
        for (int k = from; k + 3 < to; ++k) {
            if (m_t[k].is("OBJECT_ID") && m_t[k + 1].isPunct("(") && m_t[k + 2].kind == Token::String)
                return m_t[k + 2].text;
            if (m_t[k].is("NAME") && m_t[k + 1].isPunct("=") && m_t[k + 2].kind == Token::String)
                return m_t[k + 2].text;
        }
        return QString();
    };
    if (accept("EXISTS")) {
        if (!isP("(")) fail(QStringLiteral("Expected '('"));
        // The subquery is only inspected, not translated, because the DROP ... IF EXISTS written
        // at the end makes the test itself. The cursor then jumps past the matching parenthesis.
        const int open = m_p, close = m_match[open];
        bool system = false;
        for (int k = open; k < close; ++k)
            if (m_t[k].is("SYSOBJECTS") || m_t[k].is("OBJECTS")) system = true;
        object = objectIdName(open, close);
        // Both signs are required. A test on an ordinary table asks about rows, and turning it
        // into IF EXISTS would change when the drop happens.
        if (!system || object.isEmpty())
            fail(QStringLiteral("Only the existence test of an object before dropping it is supported"));
        m_p = close + 1;
    } else if (is("OBJECT_ID") && isP("(", 1) && ahead(2).kind == Token::String && isP(")", 3)) {
        object = ahead(2).text;
        // Steps over four tokens: OBJECT_ID, the opening parenthesis, the string and the closing
        // parenthesis.
        m_p += 4;
        expect("IS");
        expect("NOT");
        expect("NULL");
    } else {
        fail(QStringLiteral("IF is supported only as an existence test before DROP"));
    }
    expect("DROP");
    QString kind;
    if (accept("VIEW")) kind = QStringLiteral("VIEW");
    else if (accept("TABLE")) kind = QStringLiteral("TABLE");
    else fail(QStringLiteral("Expected DROP VIEW or DROP TABLE"));
    const QString name = tableName();
    // Keeps what follows the last dot, so 'dbo.V' is compared as V. The names must agree because
    // the output tests only the object it drops.
    const QString objectName = object.section(u'.', -1);
    if (objectName.compare(name, Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("The existence test names another object than the one dropped"));
    return QStringLiteral("DROP %1 IF EXISTS %2").arg(kind, name);
}

QString Translator::insertStatement()
{
    expect("INSERT");
    accept("INTO");
    const QString name = tableName();
    const Table* table = m_schema.find(name);
    QStringList cols;
    QList<const Column*> colInfo;
    // A parenthesis here opens either a column list or a bracketed SELECT; the word after it
    // decides.
    if (isP("(") && !is("SELECT", 1)) {
        ++m_p;
        do {
            const QStringList parts = chain();
            cols << parts.last();
            colInfo << findColumn(table, parts.last());
        } while (acceptP(","));
        expectP(")");
    } else if (table) {
        // Without a column list, values belong to the table's columns by position.
        for (const Column& c : table->columns) colInfo << &c;
    }
    QString out = QStringLiteral("INSERT INTO ") + name;
    if (!cols.isEmpty()) out += QStringLiteral(" (") + cols.join(QLatin1String(", ")) + u')';
    if (accept("DEFAULT")) { expect("VALUES"); return out + QStringLiteral(" DEFAULT VALUES"); }
    if (accept("VALUES")) {
        QStringList rows;
        do {
            expectP("(");
            QStringList vals;
            int i = 0;
            do {
                const Expr v = plainLiteral() ? primary() : expr();
                vals << assign(v, i < colInfo.size() ? colInfo[i] : nullptr).sql;
                ++i;
            } while (acceptP(","));
            expectP(")");
            // Checked for each row: three columns with (1, 2) stop here, as i is 2. When colInfo
            // is empty there is nothing to count against, and the values pass without conversion.
            if (!colInfo.isEmpty() && i != colInfo.size())
                fail(QStringLiteral("The number of values does not match the columns of %1").arg(name));
            rows << u'(' + vals.join(QLatin1String(", ")) + u')';
        } while (acceptP(","));
        return out + QStringLiteral(" VALUES ") + rows.join(QLatin1String(", "));
    }
    if (isP("(") && is("SELECT", 1)) {
        const int open = m_p, close = m_match[open];
        // query() gets only the tokens between the parentheses, which are themselves left out of
        // the result.
        const QString q = region(open + 1, close, [&] { return query(false, false); });
        m_p = close + 1;
        return out + u' ' + q;
    }
    if (is("SELECT")) return out + u' ' + query(false, false);
    fail(QStringLiteral("Expected VALUES or SELECT"));
}

// A value that is one literal on its own (the usual value of an insert):
// it needs none of the operator levels above primary().
bool Translator::plainLiteral() const
{
    // In (5, 1 + 2) the 5 qualifies because a comma follows; the 1 does not, because + follows, so
    // it goes through expr().
    const Token& t = cur();
    const bool literal = t.kind == Token::String || t.kind == Token::Number || t.is("NULL");
    return literal && (isP(",", 1) || isP(")", 1));
}

QString Translator::updateStatement()
{
    expect("UPDATE");
    const QString name = tableName();
    skipHints();
    // Added before SET and WHERE are read, so the table is in scope for their expressions. The
    // next line relies on it being the last source.
    addSource(Source{QString(), name, m_schema.find(name)});
    const Table* table = m_scope->sources.last().table;
    expect("SET");
    QStringList sets;
    do {
        const QStringList parts = chain();
        expectP("=");
        // A qualifier is dropped, t.price becoming price, since SQLite accepts only a bare column
        // name here.
        const QString col = parts.last();
        // DEFAULT is a keyword with no value to convert. The continue still evaluates the loop's
        // condition, which consumes the comma.
        if (accept("DEFAULT")) { sets << col + QStringLiteral(" = DEFAULT"); continue; }
        sets << col + QStringLiteral(" = ") + assign(expr(), findColumn(table, col)).sql;
    } while (acceptP(","));
    if (is("FROM")) fail(QStringLiteral("UPDATE ... FROM is not supported"));
    QString out = QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + sets.join(QLatin1String(", "));
    if (accept("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
    return out;
}

QString Translator::deleteStatement()
{
    expect("DELETE");
    accept("FROM");
    const QString name = tableName();
    skipHints();
    // The optional first FROM is already consumed, so another one after the name marks the join
    // form, as in DELETE t FROM t JOIN u.
    if (is("FROM")) fail(QStringLiteral("DELETE ... FROM ... JOIN is not supported"));
    addSource(Source{QString(), name, m_schema.find(name)});
    QString out = QStringLiteral("DELETE FROM ") + name;
    if (accept("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
    return out;
}

// A value written into a column takes the column's type as SQL Server
// converts it.
Expr Translator::assign(const Expr& v, const Column* col) const
{
    // Without a known column there is no type to aim at, and NULL fits every type.
    if (!col || v.lit == Expr::NullLit) return v;
    const T t = typeOf(col->type);
    // Only a string literal is rewritten as a date; other expressions pass on as they are.
    if (t == T::Date && v.lit == Expr::Str) return dateLiteral(v);
    // Applies to text expressions as well as string literals; the flag asks for a whole number
    // when the column is an integer.
    if (isNum(t) && (v.lit == Expr::Str || v.type == T::Text)) return toNumber(v, t == T::Int);
    // A number literal such as 5 becomes '5' for a text column. Type and literal kind change with
    // the SQL, so the result describes itself as a string.
    if (t == T::Text && v.lit == Expr::Num) {
        Expr e = v;
        e.sql = quote(v.value());
        e.type = T::Text;
        e.lit = Expr::Str;
        return e;
    }
    return v;
}

} // namespace Ado::Dialect::Internal
