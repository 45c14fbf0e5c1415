// SQL Server statement texts rewritten for SQLite or PostgreSQL.
//
// One pass of a small recursive-descent parser over the tokens. Expressions
// carry what is known of their type (from the schema, literals and
// functions), because SQL Server's meaning depends on it: '+' joins texts
// but adds numbers, a text literal compared with a date column is a date,
// one compared with a number column is a number, and text compares through
// the shop collation (a key that both engines compute the same way).
//
// Date columns: SQLite keeps them as text "yyyy-mm-dd hh:mm:ss", so every
// literal that meets one is rewritten to that form; PostgreSQL has real
// timestamps and receives the same canonical text.
// Text columns: SQLite declares them COLLATE JACI and its like() is
// replaced; PostgreSQL compares shop_norm(x), a key function created by
// PostgresSupport(), with literals turned into keys here.
// "First row" reads: a top-level select on tables (no grouping, no
// aggregate, no DISTINCT, no UNION) or any select with TOP gets the first
// table's key columns appended to its ORDER BY, so both engines return the
// rows in one order.

#include "DialectInternal.h"

#include <QSet>

#include <deque>
#include <optional>

namespace Ado::Dialect {

using namespace Internal;

namespace {

enum class T { Unknown, Text, Int, Dec, Date, Bin, Null };

struct Expr {
    QString sql;
    T type = T::Unknown;
    enum Lit { None, Str, Num, Param, NullLit } lit = None;
    QString value;          // literal value (unquoted)
    bool column = false;    // a bare column reference
    bool atomic = true;     // can take a postfix (COLLATE) without parentheses
    bool notNull = false;   // a key column: never Null, so its order needs no Null rule
};

struct Source {
    QString alias;
    QString name;
    const Table* table = nullptr;
};

struct Scope {
    Scope* parent = nullptr;
    QList<Source> sources;
    bool aggregate = false;
};

struct SelItem {
    Expr e;
    QString name;       // alias, or the column's name
    bool star = false;
};

struct Core {
    QString sql;
    QList<SelItem> items;
    bool distinct = false;
    QString top;
    bool grouped = false;
    bool aggregate = false;
    QList<Expr> keys;          // the first table's key columns
    QList<Expr> groupBy;       // as the engine receives them
    std::shared_ptr<Scope> scope;
};

struct TypeSpec {
    QString base;              // upper case
    int len = -1;              // -2 = MAX
    int prec = -1;
    int scale = -1;
};

T typeOf(ColumnType c)
{
    switch (c) {
    case ColumnType::Text: return T::Text;
    case ColumnType::Integer: return T::Int;
    case ColumnType::Decimal: return T::Dec;
    case ColumnType::Date: return T::Date;
    case ColumnType::Binary: return T::Bin;
    }
    return T::Unknown;
}

bool isNum(T t) { return t == T::Int || t == T::Dec; }

QString quote(const QString& v)
{
    QString s(v.size() + 2 + v.count(u'\''), Qt::Uninitialized);
    QChar* out = s.data();
    *out++ = u'\'';
    for (QChar c : v) {
        if (c == u'\'') *out++ = u'\'';
        *out++ = c;
    }
    *out = u'\'';
    return s;
}

bool simpleName(const QString& s)
{
    if (s.isEmpty() || !(s.at(0).isLetter() || s.at(0) == u'_')) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_')) return false;
    return true;
}

const QSet<QString>& reserved()
{
    static const QSet<QString> words = {
        QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("OUTER"),
        QStringLiteral("WITH"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"),
        QStringLiteral("AS"), QStringLiteral("SET"), QStringLiteral("VALUES"), QStringLiteral("SELECT"),
        QStringLiteral("INTO"), QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("IS"), QStringLiteral("IN"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("NULL"),
        QStringLiteral("OPTION"), QStringLiteral("FOR"), QStringLiteral("ESCAPE"), QStringLiteral("DROP"),
        QStringLiteral("CREATE"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT"),
    };
    return words;
}

// SQL Server functions with no rewrite here: sent on, they would fail or
// mean something else.
const QSet<QString>& unsupportedFunctions()
{
    static const QSet<QString> f = {
        QStringLiteral("DATEADD"), QStringLiteral("DATEDIFF"), QStringLiteral("DATEPART"),
        QStringLiteral("DATENAME"), QStringLiteral("STR"), QStringLiteral("STUFF"),
        QStringLiteral("REPLICATE"), QStringLiteral("SPACE"), QStringLiteral("PATINDEX"),
        QStringLiteral("ISNUMERIC"), QStringLiteral("ISDATE"), QStringLiteral("DATALENGTH"),
        QStringLiteral("NEWID"), QStringLiteral("SCOPE_IDENTITY"), QStringLiteral("IDENT_CURRENT"),
        QStringLiteral("OBJECT_ID"), QStringLiteral("CHAR"), QStringLiteral("NCHAR"),
        QStringLiteral("SUSER_SNAME"), QStringLiteral("HOST_NAME"), QStringLiteral("DB_NAME"),
        QStringLiteral("IIF"), QStringLiteral("FORMAT"), QStringLiteral("CONCAT"),
    };
    return f;
}

class Translator {
public:
    Translator(const QString& sql, Engine engine, const SchemaInfo& schema)
        : m_sql(sql), m_engine(engine), m_schema(schema), m_t(Lex(sql))
    {
        m_match.fill(-1, m_t.size());
        QList<int> stack;
        for (int i = 0; i < m_t.size(); ++i) {
            if (m_t[i].isPunct("(")) stack.append(i);
            else if (m_t[i].isPunct(")")) {
                if (stack.isEmpty()) failAt(QStringLiteral("Unbalanced ')'"), i);
                m_match[stack.takeLast()] = i;
                m_match[i] = -2;
            }
        }
        if (!stack.isEmpty()) failAt(QStringLiteral("Unbalanced '('"), stack.last());
        m_end.kind = Token::End;
    }

    QString run()
    {
        // One statement; a trailing ';' is dropped.
        int stop = m_t.size() - 1;
        for (int i = 0; i < m_t.size() - 1; ++i) {
            if (m_t[i].isPunct(";")) {
                for (int k = i + 1; k < m_t.size() - 1; ++k)
                    if (!m_t[k].isPunct(";")) failAt(QStringLiteral("Only one statement may be sent at a time"), k);
                stop = i;
                break;
            }
        }
        m_lim = stop;
        m_p = 0;
        Scope root;
        m_scope = &root;
        const QString out = statement();
        if (m_p < m_lim) failAt(QStringLiteral("Unexpected '%1'").arg(m_t[m_p].text), m_p);
        return out;
    }

private:
    const QString& m_sql;
    Engine m_engine;
    const SchemaInfo& m_schema;
    QList<Token> m_t;
    QList<int> m_match;
    Token m_end;
    int m_p = 0;
    int m_lim = 0;
    Scope* m_scope = nullptr;
    std::deque<Table> m_derived;
    int m_depth = 0;

    // Nesting (parentheses, function arguments, CASE, subqueries, signs,
    // NOT) is parsed by recursion; past this depth a statement is refused
    // before the stack runs out. Real statements stay far below it.
    static constexpr int kMaxDepth = 100;
    class Nest {
    public:
        explicit Nest(Translator& t) : m_t(t)
        {
            if (++m_t.m_depth > kMaxDepth) {
                --m_t.m_depth;
                m_t.fail(QStringLiteral("The statement nests deeper than %1 levels").arg(kMaxDepth));
            }
        }
        ~Nest() { --m_t.m_depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Translator& m_t;
    };

    bool pg() const { return m_engine == Engine::PostgreSQL; }

    const Token& cur() const { return m_p < m_lim ? m_t[m_p] : endToken(); }
    const Token& ahead(int k) const { return m_p + k < m_lim ? m_t[m_p + k] : endToken(); }
    const Token& endToken() const
    {
        const_cast<Token&>(m_end).pos = m_lim < m_t.size() ? m_t[m_lim].pos : m_sql.size();
        return m_end;
    }
    bool is(const char* w, int k = 0) const { return ahead(k).is(w); }
    bool isP(const char* p, int k = 0) const { return ahead(k).isPunct(p); }
    bool accept(const char* w)
    {
        if (!is(w)) return false;
        ++m_p;
        return true;
    }
    bool acceptP(const char* p)
    {
        if (!isP(p)) return false;
        ++m_p;
        return true;
    }
    void expect(const char* w)
    {
        if (!accept(w)) fail(QStringLiteral("Expected %1").arg(QLatin1String(w)));
    }
    void expectP(const char* p)
    {
        if (!acceptP(p)) fail(QStringLiteral("Expected '%1'").arg(QLatin1String(p)));
    }

    [[noreturn]] void failAt(const QString& what, int index) const
    {
        const int pos = index < m_t.size() ? m_t[index].pos : m_sql.size();
        throw Platform::ComError(Platform::errDatabase,
                                 QStringLiteral("%1 at position %2 of: %3").arg(what).arg(pos + 1).arg(m_sql),
                                 QStringLiteral("Ado.Dialect"));
    }
    [[noreturn]] void fail(const QString& what) const
    {
        if (m_p >= m_lim && what.startsWith(QLatin1String("Expected")))
            failAt(what + QStringLiteral(" before the end"), m_lim);
        failAt(what, std::min(m_p, m_lim));
    }

    // Runs f over tokens [from, to) and insists that it used them all.
    template <class F>
    auto region(int from, int to, F f)
    {
        const int savedP = m_p, savedLim = m_lim;
        m_p = from;
        m_lim = to;
        auto r = f();
        if (m_p < m_lim) failAt(QStringLiteral("Unexpected '%1'").arg(m_t[m_p].text), m_p);
        m_p = savedP;
        m_lim = savedLim;
        return r;
    }

    // ---- names ------------------------------------------------------------

    static QString nameOf(const Token& t)
    {
        if (t.kind == Token::QuotedName && !simpleName(t.text)) {
            QString s = t.text;
            s.replace(u'"', QLatin1String("\"\""));
            return u'"' + s + u'"';
        }
        return t.text;
    }

    bool atName() const
    {
        const Token& t = cur();
        return (t.kind == Token::Word && !reserved().contains(t.upper)) || t.kind == Token::QuotedName;
    }

    // a.b.c, with empty parts for "a..c".
    QStringList chain()
    {
        QStringList parts;
        if (!(cur().kind == Token::Word || cur().kind == Token::QuotedName)) fail(QStringLiteral("Expected a name"));
        parts << nameOf(cur());
        ++m_p;
        while (isP(".")) {
            if (isP("*", 1)) break;
            ++m_p;
            if (isP(".")) { parts << QString(); continue; }
            if (!(cur().kind == Token::Word || cur().kind == Token::QuotedName)) fail(QStringLiteral("Expected a name"));
            parts << nameOf(cur());
            ++m_p;
        }
        return parts;
    }

    // A table name: names of another database or schema ("MizarADD.Pelion.X",
    // "dbo.X") are the table X of this database.
    QString tableName()
    {
        const QStringList parts = chain();
        return parts.last();
    }

    QString alias()
    {
        if (accept("AS")) {
            if (cur().kind == Token::Word || cur().kind == Token::QuotedName || cur().kind == Token::String) {
                const QString a = cur().kind == Token::String ? cur().text : nameOf(cur());
                ++m_p;
                return a;
            }
            fail(QStringLiteral("Expected a name after AS"));
        }
        if (atName()) {
            const QString a = nameOf(cur());
            ++m_p;
            return a;
        }
        return {};
    }

    static QString lastPart(const QString& dotted)
    {
        const qsizetype dot = dotted.lastIndexOf(u'.');
        return dot < 0 ? dotted : dotted.mid(dot + 1);
    }

    static bool sameName(const QString& a, const QString& b)
    {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
            if (x == y) continue;
            if (x >= u'a' && x <= u'z') x -= 32;
            if (y >= u'a' && y <= u'z') y -= 32;
            if (x == y) continue;
            if (x < 0x80 && y < 0x80) return false;
            if (QChar(x).toCaseFolded() != QChar(y).toCaseFolded()) return false;
        }
        return true;
    }

    const Column* findColumn(const Table* t, const QString& name) const
    {
        if (!t) return nullptr;
        for (const Column& c : t->columns)
            if (sameName(c.name, name)) return &c;
        return nullptr;
    }

    const Column* resolve(const QStringList& parts, const Table** owner = nullptr) const
    {
        const QString& name = parts.last();
        if (parts.size() == 1) {
            for (const Scope* s = m_scope; s; s = s->parent)
                for (const Source& src : s->sources)
                    if (const Column* c = findColumn(src.table, name)) {
                        if (owner) *owner = src.table;
                        return c;
                    }
            return nullptr;
        }
        const QString& q = parts.at(parts.size() - 2);
        for (const Scope* s = m_scope; s; s = s->parent)
            for (const Source& src : s->sources) {
                const bool hit = src.alias.isEmpty() ? src.name.compare(q, Qt::CaseInsensitive) == 0
                                                     : src.alias.compare(q, Qt::CaseInsensitive) == 0;
                if (hit) {
                    if (owner) *owner = src.table;
                    return findColumn(src.table, name);
                }
            }
        return nullptr;
    }

    // ---- statements -------------------------------------------------------

    QString statement()
    {
        if (is("SELECT")) return query(true, false);
        if (is("EXPLAIN")) {   // the engine's plan of a query, for diagnosis
            ++m_p;
            if (accept("QUERY")) expect("PLAN");
            if (!is("SELECT")) fail(QStringLiteral("Expected SELECT after EXPLAIN"));
            return (pg() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + query(true, false);
        }
        if (is("INSERT")) return insertStatement();
        if (is("UPDATE")) return updateStatement();
        if (is("DELETE")) return deleteStatement();
        if (is("CREATE")) {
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
            return pg() ? QStringLiteral("TRUNCATE TABLE ") + name : QStringLiteral("DELETE FROM ") + name;
        }
        return generic();
    }

    // Statements this layer has no rule for pass on token by token, with
    // names and literals written for the engine.
    QString generic()
    {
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

    QString dropStatement()
    {
        expect("DROP");
        if (accept("INDEX")) {
            QString ifExists;
            if (accept("IF")) { expect("EXISTS"); ifExists = QStringLiteral("IF EXISTS "); }
            const QStringList parts = chain();   // SQL Server names it table.index
            return QStringLiteral("DROP INDEX ") + ifExists + parts.last();
        }
        QString kind;
        if (accept("TABLE")) kind = QStringLiteral("TABLE");
        else if (accept("VIEW")) kind = QStringLiteral("VIEW");
        else return QStringLiteral("DROP ") + generic();
        QString ifExists;
        if (accept("IF")) { expect("EXISTS"); ifExists = QStringLiteral("IF EXISTS "); }
        QStringList names;
        do names << tableName(); while (acceptP(","));
        if (names.size() > 1 && !pg()) fail(QStringLiteral("SQLite drops one table at a time"));
        return QStringLiteral("DROP ") + kind + u' ' + ifExists + names.join(QLatin1String(", "));
    }

    // if exists (select * from sysobjects where id = object_id('V') ...) drop view V
    // if object_id('V') is not null drop table V
    QString ifExistsDrop()
    {
        expect("IF");
        QString object;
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
            const int open = m_p, close = m_match[open];
            bool system = false;
            for (int k = open; k < close; ++k)
                if (m_t[k].is("SYSOBJECTS") || m_t[k].is("OBJECTS")) system = true;
            object = objectIdName(open, close);
            if (!system || object.isEmpty())
                fail(QStringLiteral("Only the existence test of an object before dropping it is supported"));
            m_p = close + 1;
        } else if (is("OBJECT_ID") && isP("(", 1) && ahead(2).kind == Token::String && isP(")", 3)) {
            object = ahead(2).text;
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
        const QString objectName = object.section(u'.', -1);
        if (objectName.compare(name, Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("The existence test names another object than the one dropped"));
        return QStringLiteral("DROP %1 IF EXISTS %2").arg(kind, name);
    }

    // ---- SELECT -----------------------------------------------------------

    struct Clauses {
        int from = -1, where = -1, group = -1, having = -1, end = -1;
    };

    Clauses findClauses(int start) const
    {
        Clauses c;
        for (int k = start; k < m_lim; ++k) {
            const Token& t = m_t[k];
            if (t.isPunct("(")) { k = m_match[k]; continue; }
            if (t.kind != Token::Word) continue;
            if (t.is("FROM") && c.from < 0 && c.where < 0) c.from = k;
            else if (t.is("WHERE") && c.where < 0) c.where = k;
            else if (t.is("GROUP") && c.group < 0) c.group = k;
            else if (t.is("HAVING") && c.having < 0) c.having = k;
            else if (t.is("ORDER") || t.is("UNION") || t.is("EXCEPT") || t.is("INTERSECT")) { c.end = k; break; }
            else if (t.is("INTO") && c.from < 0) failAt(QStringLiteral("SELECT ... INTO is not supported"), k);
            else if (t.is("FOR") || t.is("OPTION") || t.is("COMPUTE")) failAt(QStringLiteral("Unsupported clause %1").arg(t.text), k);
        }
        if (c.end < 0) c.end = m_lim;
        return c;
    }

    static int nextOf(const Clauses& c, int after)
    {
        int best = c.end;
        for (int v : {c.from, c.where, c.group, c.having})
            if (v > after && v < best) best = v;
        return best;
    }

    Core selectCore()
    {
        Core core;
        expect("SELECT");
        if (accept("DISTINCT")) core.distinct = true;
        else accept("ALL");
        if (accept("TOP")) {
            const bool paren = acceptP("(");
            if (cur().kind != Token::Number) fail(QStringLiteral("Expected a number after TOP"));
            core.top = cur().text;
            ++m_p;
            if (paren) expectP(")");
            if (is("PERCENT") || (is("WITH") && is("TIES", 1))) fail(QStringLiteral("TOP PERCENT and WITH TIES are not supported"));
        }
        const int listStart = m_p;
        const Clauses c = findClauses(listStart);
        core.scope = std::make_shared<Scope>();
        core.scope->parent = m_scope;
        Scope* saved = m_scope;
        m_scope = core.scope.get();

        QString from, where, group, having;
        if (c.from >= 0)
            from = region(c.from + 1, nextOf(c, c.from), [&] { return fromClause(); });
        core.items = region(listStart, nextOf(c, listStart - 1), [&] { return selectList(); });
        if (c.where >= 0)
            where = region(c.where + 1, nextOf(c, c.where), [&] { return expr().sql; });
        QList<Expr> groupBy;
        if (c.group >= 0) {
            core.grouped = true;
            groupBy = region(c.group + 1, nextOf(c, c.group), [&] {
                expect("BY");
                QList<Expr> g;
                do g << expr(); while (acceptP(","));
                return g;
            });
            group = groupTexts(groupBy, core.items);
            core.groupBy = groupBy;
        }
        if (c.having >= 0)
            having = region(c.having + 1, nextOf(c, c.having), [&] { return expr().sql; });
        m_p = c.end;
        core.aggregate = core.scope->aggregate;

        // DISTINCT over texts keeps one row per set of spellings that the
        // collation takes as equal: the rows are grouped by every selected
        // value instead, and groupTexts picks the spelling shown.
        bool distinctGrouped = false;
        if (core.distinct && c.group < 0 && c.having < 0 && !core.aggregate
            && std::none_of(core.items.begin(), core.items.end(), [](const SelItem& i) { return i.star; })
            && std::any_of(core.items.begin(), core.items.end(),
                           [](const SelItem& i) { return i.e.type == T::Text && i.e.lit == Expr::None; })) {
            QList<Expr> values;
            for (const SelItem& it : core.items)
                if (it.e.lit == Expr::None) values << it.e;
            group = groupTexts(values, core.items);
            distinctGrouped = true;
        }

        QStringList list;
        for (const SelItem& it : core.items) {
            if (it.star || it.name.isEmpty() || it.e.column) {
                const bool renamed = !it.star && it.e.column && !sameName(lastPart(it.e.sql), it.name);
                list << (renamed ? it.e.sql + QStringLiteral(" AS ") + it.name : it.e.sql);
            } else {
                list << it.e.sql + QStringLiteral(" AS ") + it.name;
            }
        }
        core.sql = QStringLiteral("SELECT ") + (core.distinct && !distinctGrouped ? QStringLiteral("DISTINCT ") : QString())
            + list.join(QLatin1String(", "));
        if (!from.isEmpty()) core.sql += QStringLiteral(" FROM ") + from;
        if (!where.isEmpty()) core.sql += QStringLiteral(" WHERE ") + where;
        if (!group.isEmpty()) core.sql += QStringLiteral(" GROUP BY ") + group;
        if (!having.isEmpty()) core.sql += QStringLiteral(" HAVING ") + having;

        for (const Source& s : core.scope->sources) {
            if (!s.table) continue;
            for (const QString& k : s.table->key) {
                Expr e;
                e.sql = (s.alias.isEmpty() ? s.name : s.alias) + u'.' + k;
                const Column* col = findColumn(s.table, k);
                e.type = col ? typeOf(col->type) : T::Unknown;
                e.column = true;
                e.notNull = true;
                core.keys << e;
            }
            break;
        }
        m_scope = saved;
        return core;
    }

    // GROUP BY a text groups by the collation: on PostgreSQL by its key. A
    // grouped text in the select list then shows the smallest of the group's
    // spellings (binary order), the same on both engines.
    QString groupTexts(const QList<Expr>& groupBy, QList<SelItem>& items) const
    {
        const bool star = std::any_of(items.begin(), items.end(), [](const SelItem& i) { return i.star; });
        auto same = [](const QString& a, const QString& b) {
            if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
            if (a.contains(u'.') && b.contains(u'.')) return false;
            return a.section(u'.', -1).compare(b.section(u'.', -1), Qt::CaseInsensitive) == 0;
        };
        QStringList out;
        for (const Expr& g : groupBy) {
            const bool text = !star && g.type == T::Text && g.lit == Expr::None;
            if (!text) {
                out << g.sql;
                continue;
            }
            if (pg()) out << QStringLiteral("shop_norm(") + asText(g) + u')';
            else out << (g.column ? g.sql : collate(g));
            for (SelItem& it : items) {
                const bool match = g.column ? it.e.column && same(it.e.sql, g.sql) : !it.e.column && it.e.sql == g.sql;
                if (!match) continue;
                const QString inner = it.e.atomic ? it.e.sql : u'(' + it.e.sql + u')';
                if (!pg()) it.e.sql = QStringLiteral("min(") + inner + QStringLiteral(" COLLATE BINARY)");
                else if (g.column) it.e.sql = QStringLiteral("min(") + it.e.sql + u')';
                else it.e.sql = QStringLiteral("min(") + inner + QStringLiteral(" COLLATE \"C\")");
                it.e.column = false;
                it.e.atomic = true;
            }
        }
        return out.join(QLatin1String(", "));
    }

    QList<SelItem> selectList()
    {
        QList<SelItem> items;
        do {
            SelItem it;
            if (isP("*")) {
                ++m_p;
                it.star = true;
                it.e.sql = QStringLiteral("*");
            } else if ((cur().kind == Token::Word || cur().kind == Token::QuotedName) && isP(".", 1) && isP("*", 2)) {
                it.star = true;
                it.e.sql = nameOf(cur()) + QStringLiteral(".*");
                m_p += 3;
            } else {
                it.e = expr();
                it.name = alias();
                if (it.name.isEmpty() && it.e.column) it.name = lastPart(it.e.sql);
            }
            items << it;
        } while (acceptP(","));
        return items;
    }

    QString fromClause()
    {
        QStringList parts;
        do parts << tableExpr(); while (acceptP(","));
        return parts.join(QLatin1String(", "));
    }

    QString tableExpr()
    {
        QString left = tablePrimary();
        for (;;) {
            QString kind;
            if (accept("JOIN")) kind = QStringLiteral("JOIN");
            else if (is("INNER") && is("JOIN", 1)) { m_p += 2; kind = QStringLiteral("INNER JOIN"); }
            else if (is("CROSS") && is("JOIN", 1)) { m_p += 2; kind = QStringLiteral("CROSS JOIN"); }
            else if (is("LEFT") || is("RIGHT") || is("FULL")) {
                kind = cur().text.toUpper();
                ++m_p;
                accept("OUTER");
                expect("JOIN");
                kind += QStringLiteral(" JOIN");
            } else {
                break;
            }
            const QString right = tablePrimary();
            if (kind == u"CROSS JOIN") { left += u' ' + kind + u' ' + right; continue; }
            expect("ON");
            left += u' ' + kind + u' ' + right + QStringLiteral(" ON ") + expr().sql;
        }
        return left;
    }

    void skipHints()
    {
        if (is("WITH") && isP("(", 1)) { m_p = m_match[m_p + 1] + 1; return; }
        if (isP("(") && (is("NOLOCK", 1) || is("READUNCOMMITTED", 1) || is("ROWLOCK", 1) || is("UPDLOCK", 1)
                         || is("HOLDLOCK", 1) || is("TABLOCK", 1) || is("NOWAIT", 1)))
            m_p = m_match[m_p] + 1;
    }

    QString tablePrimary()
    {
        const Nest nest(*this);
        if (isP("(")) {
            const int open = m_p, close = m_match[open];
            if (is("SELECT", 1)) {
                Core first;
                const QString q = region(open + 1, close, [&] { return query(false, false, &first); });
                m_p = close + 1;
                const QString a = alias();
                if (a.isEmpty()) fail(QStringLiteral("A derived table needs a name"));
                Table t;
                t.name = a;
                for (const SelItem& it : first.items) {
                    if (it.star || it.name.isEmpty()) continue;
                    Column c;
                    c.name = it.name;
                    switch (it.e.type) {
                    case T::Text: c.type = ColumnType::Text; break;
                    case T::Int: c.type = ColumnType::Integer; break;
                    case T::Dec: c.type = ColumnType::Decimal; break;
                    case T::Date: c.type = ColumnType::Date; break;
                    case T::Bin: c.type = ColumnType::Binary; break;
                    default: continue;
                    }
                    t.columns << c;
                }
                m_derived.push_back(t);
                m_scope->sources << Source{a, a, &m_derived.back()};
                return u'(' + q + QStringLiteral(") AS ") + a;
            }
            const QString inner = region(open + 1, close, [&] { return tableExpr(); });
            m_p = close + 1;
            return u'(' + inner + u')';
        }
        const QString name = tableName();
        static const QSet<QString> system = {QStringLiteral("SYSOBJECTS"), QStringLiteral("SYSCOLUMNS"),
                                             QStringLiteral("SYSINDEXES"), QStringLiteral("SYSUSERS")};
        if (system.contains(name.toUpper())) fail(QStringLiteral("SQL Server system tables are not available"));
        skipHints();
        const QString a = alias();
        skipHints();
        m_scope->sources << Source{a, name, m_schema.find(name)};
        return a.isEmpty() ? name : name + u' ' + a;
    }

    struct OrderItem {
        Expr e;
        QString dir;
        int ref = -1;      // select item it names (alias or position), or -1
    };

    // A full query: select cores joined by UNION/EXCEPT/INTERSECT, then
    // ORDER BY. `top` marks the statement's own query (not a subquery).
    QString query(bool top, bool view, Core* firstOut = nullptr)
    {
        const Nest nest(*this);
        Core first = selectCore();
        QStringList parts{first.sql};
        bool compound = false;
        bool onlyUnion = true;                          // every operator a plain UNION
        QList<bool> texts(first.items.size(), false);   // result columns that are text
        auto noteTexts = [&](const Core& c) {
            for (int k = 0; k < c.items.size() && k < texts.size(); ++k)
                if (c.items[k].e.type == T::Text) texts[k] = true;
        };
        noteTexts(first);
        while (is("UNION") || is("EXCEPT") || is("INTERSECT")) {
            QString op = cur().text.toUpper();
            ++m_p;
            if (accept("ALL")) op += QStringLiteral(" ALL");
            if (!is("SELECT")) fail(QStringLiteral("Expected SELECT after %1").arg(op));
            const Core next = selectCore();
            if (!next.top.isEmpty()) fail(QStringLiteral("TOP inside a UNION is not supported"));
            parts << op << next.sql;
            if (op != u"UNION") onlyUnion = false;
            noteTexts(next);
            compound = true;
        }
        if (compound && !first.top.isEmpty()) fail(QStringLiteral("TOP inside a UNION is not supported"));

        QList<OrderItem> order;
        if (accept("ORDER")) {
            expect("BY");
            Scope* saved = m_scope;
            m_scope = first.scope.get();
            do {
                OrderItem it;
                if (cur().kind == Token::Number && (isP(",", 1) || is("ASC", 1) || is("DESC", 1) || ahead(1).kind == Token::End)) {
                    it.ref = cur().text.toInt() - 1;
                    if (it.ref < 0 || it.ref >= first.items.size() || first.items[it.ref].star)
                        fail(QStringLiteral("ORDER BY position out of range"));
                    it.e = first.items[it.ref].e;
                    it.e.sql = cur().text;
                    ++m_p;
                } else {
                    if ((cur().kind == Token::Word || cur().kind == Token::QuotedName)
                        && (isP(",", 1) || is("ASC", 1) || is("DESC", 1) || ahead(1).kind == Token::End)) {
                        for (int k = 0; k < first.items.size(); ++k) {
                            const SelItem& s = first.items[k];
                            if (!s.star && s.name.compare(nameOf(cur()), Qt::CaseInsensitive) == 0) {
                                it.ref = k;
                                break;
                            }
                        }
                    }
                    if (it.ref >= 0) {
                        it.e = first.items[it.ref].e;
                        it.e.sql = nameOf(cur());
                        ++m_p;
                    } else {
                        it.e = expr();
                    }
                }
                if (accept("DESC")) it.dir = QStringLiteral(" DESC");
                else accept("ASC");
                order << it;
            } while (acceptP(","));
            m_scope = saved;
        }

        // A column of a UNION may take Null from another of its selects.
        if (compound)
            for (OrderItem& o : order) o.e.notNull = false;

        // An aggregate without GROUP BY gives one row: an order is pointless
        // there, and PostgreSQL refuses one on a plain column.
        if (!compound && first.aggregate && !first.grouped) order.clear();

        const bool firstRow = (top || !first.top.isEmpty()) && !view && !compound && !first.distinct
            && !first.grouped && !first.aggregate;
        if (firstRow) {
            for (const Expr& k : first.keys) {
                bool present = false;
                for (const OrderItem& o : order)
                    if (o.e.column && o.e.sql.section(u'.', -1).compare(k.sql.section(u'.', -1), Qt::CaseInsensitive) == 0)
                        present = true;
                if (!present) order << OrderItem{k, QString(), -1};
            }
        }

        // Grouped, distinct and union results come in the order of their
        // groups or columns when the statement gives none.
        if ((top || !first.top.isEmpty()) && !view && order.isEmpty()) {
            if (first.grouped && !compound) {
                for (const Expr& g : first.groupBy) order << OrderItem{g, QString(), -1};
            } else if (compound || first.distinct) {
                const bool named = std::all_of(first.items.begin(), first.items.end(),
                                               [](const SelItem& i) { return !i.star && !i.name.isEmpty(); });
                if (named)
                    for (int k = 0; k < first.items.size(); ++k) {
                        Expr e = first.items[k].e;
                        e.sql = first.items[k].name;
                        order << OrderItem{e, QString(), k};
                    }
            }
        }

        QString sql = parts.join(u' ');
        // A UNION of texts removes duplicates under the collation: the rows
        // of all its selects are grouped by every column, and a text column
        // shows the smallest of the equal spellings (binary order), as
        // grouping does elsewhere.
        bool unionGrouped = false;
        if (compound && onlyUnion && texts.contains(true)) {
            QSet<QString> names;
            bool named = true;
            for (const SelItem& it : first.items) {
                if (it.star || it.name.isEmpty() || names.contains(it.name.toUpper())) named = false;
                names.insert(it.name.toUpper());
            }
            if (named) {
                QStringList select, group;
                for (int k = 0; k < first.items.size(); ++k) {
                    const QString& n = first.items[k].name;
                    if (!texts[k]) {
                        select << n;
                        group << n;
                    } else if (pg()) {
                        select << QStringLiteral("min(") + n + QStringLiteral(" COLLATE \"C\") AS ") + n;
                        group << QStringLiteral("shop_norm(") + n + u')';
                    } else {
                        select << QStringLiteral("min(") + n + QStringLiteral(" COLLATE BINARY) AS ") + n;
                        group << n + QStringLiteral(" COLLATE JACI");
                    }
                }
                for (int k = 1; k < parts.size(); k += 2) parts[k] = QStringLiteral("UNION ALL");
                sql = QStringLiteral("SELECT ") + select.join(QLatin1String(", ")) + QStringLiteral(" FROM (")
                    + parts.join(u' ') + QStringLiteral(") AS shop_u GROUP BY ") + group.join(QLatin1String(", "));
                unionGrouped = true;
            }
        }
        const bool wrap = pg() && (compound || first.distinct)
            && std::any_of(order.begin(), order.end(), [](const OrderItem& o) { return o.e.type == T::Text; });
        if (!order.isEmpty()) {
            QStringList items;
            for (const OrderItem& o : order) {
                if (wrap || unionGrouped) {
                    QString name = o.ref >= 0 ? first.items[o.ref].name : (o.e.column ? o.e.sql.section(u'.', -1) : QString());
                    if (name.isEmpty()) fail(QStringLiteral("ORDER BY of a UNION or DISTINCT names a column that is not selected"));
                    Expr byName = o.e;
                    byName.sql = name;
                    items << orderTerm(byName) + o.dir + nullOrder(o);
                } else if (o.ref >= 0 && pg() && o.e.type == T::Text) {
                    items << orderTerm(first.items[o.ref].e) + o.dir + nullOrder(o);
                } else {
                    items << orderTerm(o.e) + o.dir + nullOrder(o);
                }
            }
            if (wrap) sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS shop_q");
            sql += QStringLiteral(" ORDER BY ") + items.join(QLatin1String(", "));
        }
        if (!first.top.isEmpty()) sql += QStringLiteral(" LIMIT ") + first.top;
        if (firstOut) *firstOut = first;
        return sql;
    }

    // Null sorts below every value, as on SQL Server: first ascending, last
    // descending. SQLite orders so already; PostgreSQL sorts Null highest.
    // Key columns hold no Null and keep a plain order, which an index serves.
    QString nullOrder(const OrderItem& o) const
    {
        if (!pg() || o.e.notNull || o.e.lit != Expr::None) return {};
        return o.dir.isEmpty() ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
    }

    QString orderTerm(const Expr& e) const
    {
        if (e.type != T::Text) return e.sql;
        if (pg()) return QStringLiteral("shop_norm(") + asText(e) + QStringLiteral(") COLLATE \"C\"");
        return collate(e);
    }

    // ---- INSERT / UPDATE / DELETE ---------------------------------------

    QString insertStatement()
    {
        expect("INSERT");
        accept("INTO");
        const QString name = tableName();
        const Table* table = m_schema.find(name);
        QStringList cols;
        QList<const Column*> colInfo;
        if (isP("(") && !is("SELECT", 1)) {
            ++m_p;
            do {
                const QStringList parts = chain();
                cols << parts.last();
                colInfo << findColumn(table, parts.last());
            } while (acceptP(","));
            expectP(")");
        } else if (table) {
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
                if (!colInfo.isEmpty() && i != colInfo.size())
                    fail(QStringLiteral("The number of values does not match the columns of %1").arg(name));
                rows << u'(' + vals.join(QLatin1String(", ")) + u')';
            } while (acceptP(","));
            return out + QStringLiteral(" VALUES ") + rows.join(QLatin1String(", "));
        }
        if (isP("(") && is("SELECT", 1)) {
            const int open = m_p, close = m_match[open];
            const QString q = region(open + 1, close, [&] { return query(false, false); });
            m_p = close + 1;
            return out + u' ' + q;
        }
        if (is("SELECT")) return out + u' ' + query(false, false);
        fail(QStringLiteral("Expected VALUES or SELECT"));
    }

    // A value that is one literal on its own (the usual value of an insert):
    // it needs none of the operator levels above primary().
    bool plainLiteral() const
    {
        const Token& t = cur();
        const bool literal = t.kind == Token::String || t.kind == Token::Number || t.is("NULL");
        return literal && (isP(",", 1) || isP(")", 1));
    }

    QString updateStatement()
    {
        expect("UPDATE");
        const QString name = tableName();
        skipHints();
        m_scope->sources << Source{QString(), name, m_schema.find(name)};
        const Table* table = m_scope->sources.last().table;
        expect("SET");
        QStringList sets;
        do {
            const QStringList parts = chain();
            expectP("=");
            const QString col = parts.last();
            if (accept("DEFAULT")) { sets << col + QStringLiteral(" = DEFAULT"); continue; }
            sets << col + QStringLiteral(" = ") + assign(expr(), findColumn(table, col)).sql;
        } while (acceptP(","));
        if (is("FROM")) fail(QStringLiteral("UPDATE ... FROM is not supported"));
        QString out = QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") + sets.join(QLatin1String(", "));
        if (accept("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
        return out;
    }

    QString deleteStatement()
    {
        expect("DELETE");
        accept("FROM");
        const QString name = tableName();
        skipHints();
        if (is("FROM")) fail(QStringLiteral("DELETE ... FROM ... JOIN is not supported"));
        m_scope->sources << Source{QString(), name, m_schema.find(name)};
        QString out = QStringLiteral("DELETE FROM ") + name;
        if (accept("WHERE")) out += QStringLiteral(" WHERE ") + expr().sql;
        return out;
    }

    // A value written into a column takes the column's type as SQL Server
    // converts it.
    Expr assign(const Expr& v, const Column* col) const
    {
        if (!col || v.lit == Expr::NullLit) return v;
        const T t = typeOf(col->type);
        if (t == T::Date && v.lit == Expr::Str) return dateLiteral(v);
        if (isNum(t) && (v.lit == Expr::Str || v.type == T::Text)) return toNumber(v, t == T::Int);
        if (t == T::Text && v.lit == Expr::Num) {
            Expr e = v;
            e.sql = quote(v.value);
            e.type = T::Text;
            e.lit = Expr::Str;
            return e;
        }
        return v;
    }

    // ---- CREATE ----------------------------------------------------------

    TypeSpec typeSpec()
    {
        TypeSpec ts;
        if (cur().kind != Token::Word && cur().kind != Token::QuotedName) fail(QStringLiteral("Expected a type"));
        ts.base = cur().text.toUpper();
        ++m_p;
        if (ts.base == u"DOUBLE" && accept("PRECISION")) ts.base = QStringLiteral("FLOAT");
        if (acceptP("(")) {
            if (accept("MAX")) ts.len = -2;
            else {
                if (cur().kind != Token::Number) fail(QStringLiteral("Expected a length"));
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

    static bool textType(const QString& b)
    {
        return b == u"VARCHAR" || b == u"NVARCHAR" || b == u"CHAR" || b == u"NCHAR" || b == u"TEXT"
            || b == u"NTEXT" || b == u"SYSNAME";
    }
    static bool dateType(const QString& b)
    {
        return b == u"DATETIME" || b == u"SMALLDATETIME" || b == u"DATE" || b == u"DATETIME2";
    }
    static bool intType(const QString& b)
    {
        return b == u"INT" || b == u"INTEGER" || b == u"SMALLINT" || b == u"TINYINT" || b == u"BIGINT" || b == u"BIT";
    }
    static bool decType(const QString& b)
    {
        return b == u"NUMERIC" || b == u"DECIMAL" || b == u"MONEY" || b == u"SMALLMONEY" || b == u"FLOAT" || b == u"REAL";
    }

    ColumnType columnTypeOf(const TypeSpec& ts) const
    {
        if (textType(ts.base)) return ColumnType::Text;
        if (dateType(ts.base)) return ColumnType::Date;
        if (intType(ts.base)) return ColumnType::Integer;
        if ((ts.base == u"NUMERIC" || ts.base == u"DECIMAL") && ts.scale <= 0) return ColumnType::Integer;
        if (decType(ts.base)) return ColumnType::Decimal;
        if (ts.base == u"IMAGE" || ts.base == u"VARBINARY" || ts.base == u"BINARY") return ColumnType::Binary;
        fail(QStringLiteral("Unsupported column type %1").arg(ts.base));
    }

    QString engineType(const TypeSpec& ts) const
    {
        const QString& b = ts.base;
        if (textType(b)) {
            const bool sized = ts.len > 0 && b != u"TEXT" && b != u"NTEXT";
            if (pg()) return (sized ? QStringLiteral("varchar(%1)").arg(ts.len) : QStringLiteral("text")) + QStringLiteral(" COLLATE \"C\"");
            return (sized ? QStringLiteral("VARCHAR(%1)").arg(ts.len) : QStringLiteral("TEXT")) + QStringLiteral(" COLLATE JACI");
        }
        if (dateType(b)) return pg() ? QStringLiteral("timestamp(0)") : QStringLiteral("DATETIME");
        if (b == u"BIGINT") return pg() ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
        if (b == u"INT" || b == u"INTEGER") return pg() ? QStringLiteral("integer") : QStringLiteral("INTEGER");
        if (b == u"SMALLINT" || b == u"TINYINT" || b == u"BIT") return pg() ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
        if (b == u"NUMERIC" || b == u"DECIMAL") {
            const int p = ts.prec > 0 ? ts.prec : 18, s = std::max(ts.scale, 0);
            if (pg()) return QStringLiteral("numeric(%1,%2)").arg(p).arg(s);
            return s == 0 ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC(%1,%2)").arg(p).arg(s);
        }
        if (b == u"MONEY") return pg() ? QStringLiteral("numeric(19,4)") : QStringLiteral("NUMERIC(19,4)");
        if (b == u"SMALLMONEY") return pg() ? QStringLiteral("numeric(10,4)") : QStringLiteral("NUMERIC(10,4)");
        if (b == u"FLOAT") return pg() ? QStringLiteral("double precision") : QStringLiteral("REAL");
        if (b == u"REAL") return pg() ? QStringLiteral("real") : QStringLiteral("REAL");
        if (b == u"IMAGE" || b == u"VARBINARY" || b == u"BINARY") return pg() ? QStringLiteral("bytea") : QStringLiteral("BLOB");
        fail(QStringLiteral("Unsupported column type %1").arg(b));
    }

    void skipStorage()
    {
        for (;;) {
            if (accept("ON") || accept("TEXTIMAGE_ON")) {
                if (cur().kind == Token::Word || cur().kind == Token::QuotedName) ++m_p;
                continue;
            }
            if (is("WITH") && isP("(", 1)) { m_p = m_match[m_p + 1] + 1; continue; }
            break;
        }
    }

    QString keyList()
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

    QString createTable()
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
                if (accept("CONSTRAINT")) def = QStringLiteral("CONSTRAINT ") + nameOf(cur()) + u' ', ++m_p;
                if (accept("PRIMARY")) {
                    expect("KEY");
                    if (!accept("CLUSTERED")) accept("NONCLUSTERED");
                    def += QStringLiteral("PRIMARY KEY ") + keyList();
                } else if (accept("UNIQUE")) {
                    if (!accept("CLUSTERED")) accept("NONCLUSTERED");
                    def += QStringLiteral("UNIQUE ") + keyList();
                } else {
                    fail(QStringLiteral("Only PRIMARY KEY and UNIQUE table constraints are supported"));
                }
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
    QString alterTable()
    {
        expect("ALTER");
        expect("TABLE");
        const QString name = tableName();
        if (!accept("ADD")) return QStringLiteral("ALTER TABLE ") + name + u' ' + generic();
        accept("COLUMN");
        Table local;
        QStringList defs;
        do defs << columnDef(local); while (acceptP(","));
        if (pg()) {
            for (QString& d : defs) d.prepend(QStringLiteral("ADD COLUMN "));
            return QStringLiteral("ALTER TABLE ") + name + u' ' + defs.join(QLatin1String(", "));
        }
        if (defs.size() > 1) fail(QStringLiteral("SQLite adds one column at a time"));
        return QStringLiteral("ALTER TABLE ") + name + QStringLiteral(" ADD COLUMN ") + defs.first();
    }

    QString columnDef(Table& local)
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
            if (accept("CONSTRAINT")) { ++m_p; continue; }
            if (accept("NOT")) { expect("NULL"); def += QStringLiteral(" NOT NULL"); continue; }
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
                const Expr v = assign(expr(), &local.columns.last());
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
            def += QStringLiteral(" CONSTRAINT %1%2 CHECK (%3(%4) <= %5)")
                       .arg(QLatin1String(lengthCheckPrefix), plainName,
                            national ? QStringLiteral("length") : QStringLiteral("shop_lenb"), col)
                       .arg(ts.len);
        }
        return def;
    }

    QString createView()
    {
        expect("CREATE");
        expect("VIEW");
        const QString name = tableName();
        QString cols;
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

    // On PostgreSQL an index on a text column is built on its collation key,
    // which is what the rewritten comparisons use (and a unique index then
    // refuses two texts that SQL Server's collation takes as equal).
    QString createIndex()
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
        QStringList cols;
        do {
            const QString c = chain().last();
            QString term = c;
            const Column* col = findColumn(table, c);
            if (pg() && col && col->type == ColumnType::Text) term = QStringLiteral("shop_norm(") + c + u')';
            // Null lowest, as the orders of the rewritten selects ask.
            const bool desc = accept("DESC");
            if (!desc) accept("ASC");
            if (desc) term += QStringLiteral(" DESC");
            if (pg()) term += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
            cols << term;
        } while (acceptP(","));
        expectP(")");
        skipStorage();
        return QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
            + index + QStringLiteral(" ON ") + name + QStringLiteral(" (") + cols.join(QLatin1String(", ")) + u')';
    }

    // ---- expressions ------------------------------------------------------

    static Expr make(const QString& sql, T type, bool atomic = false)
    {
        Expr e;
        e.sql = sql;
        e.type = type;
        e.atomic = atomic;
        return e;
    }

    // `a op b` built on a's text in place: a long chain of operators then
    // costs its length, not the square of it.
    static Expr joined(Expr&& a, QStringView op, const QString& b, T type)
    {
        Expr e;
        e.sql = std::move(a.sql);
        e.sql += op;
        e.sql += b;
        e.type = type;
        e.atomic = false;
        return e;
    }

    QString collate(const Expr& e) const
    {
        return (e.atomic ? e.sql : u'(' + e.sql + u')') + QStringLiteral(" COLLATE JACI");
    }

    QString asText(const Expr& e) const
    {
        if (!pg() || e.type == T::Text || e.lit == Expr::Param) return e.sql;
        return QStringLiteral("CAST(") + e.sql + QStringLiteral(" AS text)");
    }

    // The collation key of a text on PostgreSQL (a literal's key is computed here).
    QString norm(const Expr& e) const
    {
        if (e.lit == Expr::Str) return quote(TextKey(e.value));
        return QStringLiteral("shop_norm(") + asText(e) + u')';
    }

    Expr dateLiteral(const Expr& e) const
    {
        const auto d = CanonicalDate(e.value);
        if (!d) fail(QStringLiteral("'%1' is not a date").arg(e.value));
        Expr out = e;
        out.sql = quote(*d);
        out.value = *d;
        out.type = T::Date;
        return out;
    }

    Expr toNumber(const Expr& e, bool whole = false) const
    {
        if (e.lit == Expr::Str) {
            auto n = CanonicalNumber(e.value, whole);
            if (!n) n = CanonicalNumber(e.value, false);
            if (!n) fail(QStringLiteral("'%1' is not a number").arg(e.value));
            Expr out;
            out.sql = *n;
            out.value = *n;
            out.lit = Expr::Num;
            out.type = n->contains(u'.') ? T::Dec : T::Int;
            return out;
        }
        if (e.type == T::Text) return make(QStringLiteral("shop_num(") + e.sql + u')', T::Dec, true);
        return e;
    }

    static bool texty(const Expr& e) { return e.type == T::Text; }

    Expr compare(Expr a, QString op, Expr b) const
    {
        if (op == u"!=") op = QStringLiteral("<>");
        else if (op == u"!<") op = QStringLiteral(">=");
        else if (op == u"!>") op = QStringLiteral("<=");
        if (a.type == T::Date && b.lit == Expr::Str) b = dateLiteral(b);
        else if (b.type == T::Date && a.lit == Expr::Str) a = dateLiteral(a);
        else if (isNum(a.type) && texty(b)) b = toNumber(b, a.type == T::Int);
        else if (isNum(b.type) && texty(a)) a = toNumber(a, b.type == T::Int);
        else if ((texty(a) && (texty(b) || b.lit == Expr::Param)) || (texty(b) && a.lit == Expr::Param)) {
            if (pg()) {
                const bool ordering = op != u"=" && op != u"<>";
                return make(norm(a) + u' ' + op + u' ' + norm(b) + (ordering ? QStringLiteral(" COLLATE \"C\"") : QString()), T::Unknown);
            }
            return make(a.sql + u' ' + op + u' ' + collate(b), T::Unknown);
        }
        return make(a.sql + u' ' + op + u' ' + b.sql, T::Unknown);
    }

    Expr expr()
    {
        const Nest nest(*this);
        return orExpr();
    }

    Expr orExpr()
    {
        Expr a = andExpr();
        while (accept("OR")) {
            const Expr b = andExpr();
            a = joined(std::move(a), u" OR ", b.sql, T::Unknown);
        }
        return a;
    }

    Expr andExpr()
    {
        Expr a = notExpr();
        while (accept("AND")) {
            const Expr b = notExpr();
            a = joined(std::move(a), u" AND ", b.sql, T::Unknown);
        }
        return a;
    }

    Expr notExpr()
    {
        if (accept("NOT")) {
            const Nest nest(*this);
            return make(QStringLiteral("NOT ") + notExpr().sql, T::Unknown);
        }
        return predicate();
    }

    QString subquery()
    {
        const int open = m_p, close = m_match[open];
        const QString q = region(open + 1, close, [&] { return query(false, false); });
        m_p = close + 1;
        return u'(' + q + u')';
    }

    Expr predicate()
    {
        if (accept("EXISTS")) {
            if (!(isP("(") && is("SELECT", 1))) fail(QStringLiteral("Expected a subquery after EXISTS"));
            return make(QStringLiteral("EXISTS ") + subquery(), T::Unknown);
        }
        Expr a = additive();
        const Token& t = cur();
        if (t.kind == Token::Punct
            && (t.text == u"=" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" || t.text == u">"
                || t.text == u"<=" || t.text == u">=" || t.text == u"!<" || t.text == u"!>")) {
            const QString op = t.text;
            ++m_p;
            if (is("ALL") || is("ANY") || is("SOME")) fail(QStringLiteral("ALL/ANY comparisons are not supported"));
            const Expr b = additive();
            return compare(a, op, b);
        }
        bool negated = false;
        if (is("NOT") && (is("LIKE", 1) || is("IN", 1) || is("BETWEEN", 1))) { ++m_p; negated = true; }
        const QString no = negated ? QStringLiteral("NOT ") : QString();
        if (accept("LIKE")) {
            const Expr b = additive();
            Expr esc;
            const bool hasEscape = accept("ESCAPE");
            if (hasEscape) esc = primary();
            return like(a, b, hasEscape ? &esc : nullptr, no);
        }
        if (accept("IN")) {
            if (!isP("(")) fail(QStringLiteral("Expected '(' after IN"));
            if (is("SELECT", 1)) return inSubquery(a, no);
            ++m_p;
            QList<Expr> items;
            do items << additive(); while (acceptP(","));
            expectP(")");
            return inList(a, items, no);
        }
        if (accept("BETWEEN")) {
            Expr lo = additive();
            expect("AND");
            Expr hi = additive();
            return between(a, lo, hi, no);
        }
        if (accept("IS")) {
            const bool isNot = accept("NOT");
            expect("NULL");
            return make(a.sql + (isNot ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")), T::Unknown);
        }
        if (negated) fail(QStringLiteral("Expected LIKE, IN or BETWEEN after NOT"));
        return a;
    }

    // LIKE 'prefix%' on a text column also bounds the column to the range
    // of keys that start with the prefix's key, a superset of the matches
    // that an index on the column (its key, on PostgreSQL) can serve.
    Expr like(const Expr& a, const Expr& b, const Expr* esc, const QString& no) const
    {
        const Expr match = likeMatch(a, b, esc, no);
        if (!no.isEmpty() || esc || !a.column || a.type != T::Text || b.lit != Expr::Str) return match;
        const QString prefix = LikePrefixKey(b.value);
        if (prefix.isEmpty()) return match;
        const QString lo = quote(prefix), hi = quote(KeyAbove(prefix));
        const QString col = pg() ? QStringLiteral("shop_norm(") + a.sql + u')' : a.sql;
        const QString c = pg() ? QStringLiteral(" COLLATE \"C\"") : QString();
        return make(u'(' + col + QStringLiteral(" >= ") + lo + c + QStringLiteral(" AND ") + col + QStringLiteral(" < ") + hi
                        + c + QStringLiteral(" AND ") + match.sql + u')',
                    T::Unknown, true);
    }

    Expr likeMatch(const Expr& a, const Expr& b, const Expr* esc, const QString& no) const
    {
        if (!pg()) {
            return make(a.sql + u' ' + no + QStringLiteral("LIKE ") + b.sql
                            + (esc ? QStringLiteral(" ESCAPE ") + esc->sql : QString()),
                        T::Unknown);
        }
        if (b.lit == Expr::Str && b.value.contains(u'[')) {
            if (esc) fail(QStringLiteral("LIKE with both [...] and ESCAPE is not supported"));
            return make(norm(a) + u' ' + no + QStringLiteral("SIMILAR TO ") + quote(LikeToSimilar(TextKey(b.value))), T::Unknown);
        }
        QString escape = QStringLiteral("''");
        if (esc) {
            if (esc->lit != Expr::Str || esc->value.size() != 1) fail(QStringLiteral("ESCAPE takes one character"));
            escape = quote(TextKey(esc->value));
        }
        return make(norm(a) + u' ' + no + QStringLiteral("LIKE ") + norm(b) + QStringLiteral(" ESCAPE ") + escape, T::Unknown);
    }

    // A text IN (SELECT text ...) compares under the collation: on SQLite
    // by the collation of the left side, on PostgreSQL by the keys of both.
    Expr inSubquery(const Expr& a, const QString& no)
    {
        const int open = m_p, close = m_match[open];
        Core first;
        const QString q = region(open + 1, close, [&] { return query(false, false, &first); });
        m_p = close + 1;
        const bool text = texty(a) && !first.items.isEmpty() && first.items.first().e.type == T::Text;
        if (!text) return make(a.sql + u' ' + no + QStringLiteral("IN (") + q + u')', T::Unknown);
        if (!pg()) return make((a.column ? a.sql : collate(a)) + u' ' + no + QStringLiteral("IN (") + q + u')', T::Unknown);
        return make(norm(a) + u' ' + no + QStringLiteral("IN (SELECT shop_norm(shop_in.v) FROM (") + q
                        + QStringLiteral(") AS shop_in(v))"),
                    T::Unknown);
    }

    Expr inList(Expr a, QList<Expr> items, const QString& no) const
    {
        bool numeric = isNum(a.type);
        bool anyNumberLiteral = false;
        for (const Expr& e : items)
            if (isNum(e.type)) anyNumberLiteral = true;
        if (texty(a) && anyNumberLiteral) {
            a = toNumber(a);
            numeric = true;
        }
        QStringList out;
        bool text = texty(a);
        for (Expr& e : items) {
            if (a.type == T::Date && e.lit == Expr::Str) e = dateLiteral(e);
            else if (numeric && texty(e)) e = toNumber(e, a.type == T::Int);
            else if (!texty(e) && e.lit != Expr::Param && e.lit != Expr::NullLit) text = false;
        }
        if (text && !numeric) {
            for (const Expr& e : items) out << (pg() ? norm(e) : e.sql);
            const QString lhs = pg() ? norm(a) : collate(a);
            return make(lhs + u' ' + no + QStringLiteral("IN (") + out.join(QLatin1String(", ")) + u')', T::Unknown);
        }
        for (const Expr& e : items) out << e.sql;
        return make(a.sql + u' ' + no + QStringLiteral("IN (") + out.join(QLatin1String(", ")) + u')', T::Unknown);
    }

    Expr between(Expr a, Expr lo, Expr hi, const QString& no) const
    {
        if (a.type == T::Date) {
            if (lo.lit == Expr::Str) lo = dateLiteral(lo);
            if (hi.lit == Expr::Str) hi = dateLiteral(hi);
        } else if (isNum(a.type)) {
            lo = toNumber(lo, a.type == T::Int);
            hi = toNumber(hi, a.type == T::Int);
        } else if (texty(a) && (isNum(lo.type) || isNum(hi.type))) {
            a = toNumber(a);
            lo = toNumber(lo);
            hi = toNumber(hi);
        } else if (texty(a) && texty(lo) && texty(hi)) {
            if (pg())
                return make(norm(a) + QStringLiteral(" COLLATE \"C\" ") + no + QStringLiteral("BETWEEN ") + norm(lo)
                                + QStringLiteral(" AND ") + norm(hi),
                            T::Unknown);
            return make(collate(a) + u' ' + no + QStringLiteral("BETWEEN ") + lo.sql + QStringLiteral(" AND ") + hi.sql, T::Unknown);
        }
        return make(a.sql + u' ' + no + QStringLiteral("BETWEEN ") + lo.sql + QStringLiteral(" AND ") + hi.sql, T::Unknown);
    }

    Expr additive()
    {
        Expr a = multiplicative();
        for (;;) {
            const Token& t = cur();
            if (!(t.kind == Token::Punct && (t.text == u"+" || t.text == u"-" || t.text == u"&" || t.text == u"|" || t.text == u"^")))
                break;
            const QString op = t.text;
            ++m_p;
            const Expr b = multiplicative();
            a = arith(std::move(a), op, b);
        }
        return a;
    }

    Expr multiplicative()
    {
        Expr a = unary();
        for (;;) {
            const Token& t = cur();
            if (!(t.kind == Token::Punct && (t.text == u"*" || t.text == u"/" || t.text == u"%"))) break;
            const QString op = t.text;
            ++m_p;
            const Expr b = unary();
            a = arith(std::move(a), op, b);
        }
        return a;
    }

    // '+' joins two texts and adds otherwise, the text side converted to a
    // number as SQL Server does ('1' + 1 = 2). Null on either side is Null.
    Expr arith(Expr a, const QString& op, Expr b) const
    {
        if (a.lit == Expr::NullLit || b.lit == Expr::NullLit) {
            Expr n = make(QStringLiteral("NULL"), a.lit == Expr::NullLit ? b.type : a.type, true);
            n.lit = Expr::NullLit;
            return n;
        }
        if (op == u"^" && pg()) fail(QStringLiteral("Bitwise exclusive or is not supported"));
        if (op == u"+") {
            const bool unknownJoinsText = (a.type == T::Unknown && b.lit == Expr::Str && !CanonicalNumber(b.value, false))
                || (b.type == T::Unknown && a.lit == Expr::Str && !CanonicalNumber(a.value, false));
            if ((texty(a) && texty(b)) || unknownJoinsText)
                return joined(std::move(a), u" || ", b.sql, T::Text);
        }
        if (a.type == T::Date || b.type == T::Date) fail(QStringLiteral("Date arithmetic is not supported"));
        if (op != u"&" && op != u"|" && op != u"^") {
            if (texty(a) && (isNum(b.type) || b.type == T::Unknown)) a = toNumber(a);
            if (texty(b) && (isNum(a.type) || a.type == T::Unknown)) b = toNumber(b);
        }
        T type = T::Unknown;
        if (a.type == T::Int && b.type == T::Int) type = T::Int;
        else if (isNum(a.type) && isNum(b.type)) type = T::Dec;
        // SQLite keeps a whole decimal value (300.0000 money) as an integer
        // and would divide it as one; a decimal divides with its fraction.
        // Whole numbers alone still divide as whole numbers.
        if (op == u"/" && type == T::Dec && !pg())
            return make(QStringLiteral("CAST(") + a.sql + QStringLiteral(" AS REAL) / ") + b.sql, type);
        const QString spaced = u' ' + op + u' ';
        return joined(std::move(a), spaced, b.sql, type);
    }

    Expr unary()
    {
        if (isP("-") || isP("+") || isP("~")) {
            const QString op = cur().text;
            ++m_p;
            const Nest nest(*this);
            Expr e = unary();
            if (op == u"+") return e;
            if (e.lit == Expr::Num) {
                e.value = e.value.startsWith(u'-') ? e.value.mid(1) : u'-' + e.value;
                e.sql = e.value;
                return e;
            }
            e.sql = op + e.sql;
            e.lit = Expr::None;
            e.column = false;
            return e;
        }
        return primary();
    }

    Expr primary()
    {
        const Token t = cur();
        switch (t.kind) {
        case Token::Number: {
            ++m_p;
            Expr e;
            QString v = t.text;
            const bool dec = v.contains(u'.') || v.contains(u'e') || v.contains(u'E');
            if (!dec) {
                while (v.size() > 1 && v.startsWith(u'0')) v.remove(0, 1);   // 0315 is 315
            } else if (v.startsWith(u'.')) {
                v.prepend(u'0');
            }
            e.sql = v;
            e.value = v;
            e.lit = Expr::Num;
            e.type = dec ? T::Dec : T::Int;
            return e;
        }
        case Token::String: {
            ++m_p;
            Expr e;
            e.sql = quote(t.text);
            e.value = t.text;
            e.lit = Expr::Str;
            e.type = T::Text;
            return e;
        }
        case Token::Param: {
            ++m_p;
            Expr e;
            e.sql = QStringLiteral("?");
            e.lit = Expr::Param;
            return e;
        }
        case Token::Variable:
            fail(QStringLiteral("Variables are not supported"));
        case Token::Punct:
            if (t.text == u"(") {
                if (is("SELECT", 1)) {
                    const int open = m_p, close = m_match[open];
                    Core first;
                    const QString q = region(open + 1, close, [&] { return query(false, false, &first); });
                    m_p = close + 1;
                    const T type = first.items.isEmpty() ? T::Unknown : first.items.first().e.type;
                    return make(u'(' + q + u')', type, true);
                }
                ++m_p;
                Expr e = expr();
                expectP(")");
                e.sql = u'(' + e.sql + u')';
                e.atomic = true;
                e.column = false;
                return e;
            }
            fail(QStringLiteral("Unexpected '%1'").arg(t.text));
        case Token::Word:
        case Token::QuotedName:
            break;
        case Token::End:
            fail(QStringLiteral("Unexpected end of statement"));
        }
        if (t.kind == Token::Word) {
            if (t.is("NULL")) {
                ++m_p;
                Expr e = make(QStringLiteral("NULL"), T::Null, true);
                e.lit = Expr::NullLit;
                return e;
            }
            if (t.is("CASE")) return caseExpr();
            if (t.is("CURRENT_TIMESTAMP")) { ++m_p; return now(); }
            if (reserved().contains(t.upper) && !t.is("LEFT") && !t.is("RIGHT"))
                fail(QStringLiteral("Unexpected '%1'").arg(t.text));
            if (isP("(", 1)) return function();
        }
        const QStringList parts = chain();
        if (isP("(")) fail(QStringLiteral("Functions of another schema are not supported"));
        const Table* owner = nullptr;
        const Column* col = resolve(parts, &owner);
        Expr e;
        e.sql = parts.size() >= 3 ? parts.mid(parts.size() - 2).join(u'.') : parts.join(u'.');
        e.type = col ? typeOf(col->type) : T::Unknown;
        e.column = true;
        e.notNull = col && owner && owner->key.contains(col->name, Qt::CaseInsensitive);
        return e;
    }

    Expr now() const
    {
        return make(pg() ? QStringLiteral("LOCALTIMESTAMP(0)")
                         : QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"),
                    T::Date, true);
    }

    Expr caseExpr()
    {
        expect("CASE");
        std::optional<Expr> base;
        if (!is("WHEN")) base = expr();
        QString out = QStringLiteral("CASE");
        T type = T::Unknown;
        QList<Expr> results;
        while (accept("WHEN")) {
            Expr cond;
            if (base) cond = compare(*base, QStringLiteral("="), additive());
            else cond = expr();
            expect("THEN");
            const Expr r = expr();
            if (type == T::Unknown || type == T::Null) type = r.type;
            out += QStringLiteral(" WHEN ") + cond.sql + QStringLiteral(" THEN ") + r.sql;
        }
        if (accept("ELSE")) {
            const Expr r = expr();
            if (type == T::Unknown || type == T::Null) type = r.type;
            out += QStringLiteral(" ELSE ") + r.sql;
        }
        expect("END");
        return make(out + QStringLiteral(" END"), type, true);
    }

    QList<Expr> arguments()
    {
        QList<Expr> args;
        expectP("(");
        if (acceptP(")")) return args;
        do args << expr(); while (acceptP(","));
        expectP(")");
        return args;
    }

    void arity(const QString& name, const QList<Expr>& args, int min, int max) const
    {
        if (args.size() < min || args.size() > max)
            fail(QStringLiteral("%1 takes %2 arguments").arg(name).arg(min == max ? QString::number(min)
                                                                                    : QStringLiteral("%1 to %2").arg(min).arg(max)));
    }

    Expr function()
    {
        const QString name = cur().text;
        const QString f = cur().upper;
        ++m_p;
        if (unsupportedFunctions().contains(f)) fail(QStringLiteral("The function %1 is not supported").arg(name));

        if (f == u"CONVERT") {
            expectP("(");
            const TypeSpec ts = typeSpec();
            expectP(",");
            const Expr x = expr();
            int style = -1;
            if (acceptP(",")) {
                if (cur().kind != Token::Number) fail(QStringLiteral("Expected a style number"));
                style = cur().text.toInt();
                ++m_p;
            }
            expectP(")");
            return convert(ts, x, style);
        }
        if (f == u"CAST") {
            expectP("(");
            const Expr x = expr();
            expect("AS");
            const TypeSpec ts = typeSpec();
            expectP(")");
            return convert(ts, x, -1);
        }
        if (f == u"COUNT") {
            expectP("(");
            m_scope->aggregate = true;
            if (acceptP("*")) { expectP(")"); return make(QStringLiteral("COUNT(*)"), T::Int, true); }
            const bool distinct = accept("DISTINCT");
            const Expr x = expr();
            expectP(")");
            // Distinct texts are counted once per group of equal spellings.
            const QString arg = distinct && texty(x) ? (pg() ? norm(x) : collate(x)) : x.sql;
            return make(QStringLiteral("COUNT(") + (distinct ? QStringLiteral("DISTINCT ") : QString()) + arg + u')', T::Int, true);
        }
        if (f == u"SUM" || f == u"MAX" || f == u"MIN" || f == u"AVG") {
            expectP("(");
            m_scope->aggregate = true;
            const bool distinct = accept("DISTINCT");
            const Expr x = expr();
            expectP(")");
            T type = x.type;
            if (f == u"AVG" && type == T::Int) type = T::Dec;
            if ((f == u"SUM" || f == u"AVG") && texty(x)) fail(QStringLiteral("%1 of a text is not supported").arg(name));
            // The extremes of texts under the collation (see shop_min).
            if ((f == u"MAX" || f == u"MIN") && texty(x) && x.lit == Expr::None)
                return make((f == u"MAX" ? QStringLiteral("shop_max(") : QStringLiteral("shop_min(")) + x.sql + u')', T::Text, true);
            return make(f + u'(' + (distinct ? QStringLiteral("DISTINCT ") : QString()) + x.sql + u')', type, true);
        }

        const QList<Expr> a = arguments();
        if (f == u"ISNULL") {
            arity(name, a, 2, 2);
            Expr fallback = a[1];
            const T t = a[0].type;
            if (t == T::Date && fallback.lit == Expr::Str) fallback = dateLiteral(fallback);
            else if (isNum(t) && texty(fallback)) fallback = toNumber(fallback);
            else if (t == T::Text && fallback.lit == Expr::Num) fallback = make(quote(fallback.value), T::Text, true);
            else if (t == T::Text && isNum(fallback.type) && pg()) fallback = make(asText(fallback), T::Text, true);
            return make(QStringLiteral("COALESCE(") + a[0].sql + QStringLiteral(", ") + fallback.sql + u')',
                        t == T::Unknown || t == T::Null ? fallback.type : t, true);
        }
        if (f == u"COALESCE") {
            QStringList s;
            T type = T::Unknown;
            for (const Expr& x : a) {
                s << x.sql;
                if (type == T::Unknown || type == T::Null) type = x.type;
            }
            return make(QStringLiteral("COALESCE(") + s.join(QLatin1String(", ")) + u')', type, true);
        }
        if (f == u"LEN") {
            arity(name, a, 1, 1);
            return make(QStringLiteral("length(rtrim(") + asText(a[0]) + QStringLiteral(", ' '))"), T::Int, true);
        }
        if (f == u"LTRIM" || f == u"RTRIM" || f == u"UPPER" || f == u"LOWER") {
            arity(name, a, 1, 1);
            const QString tail = (f == u"LTRIM" || f == u"RTRIM") ? QStringLiteral(", ' ')") : QStringLiteral(")");
            return make(f.toLower() + u'(' + asText(a[0]) + tail, T::Text, true);
        }
        if (f == u"LEFT") {
            arity(name, a, 2, 2);
            return make(QStringLiteral("substr(") + asText(a[0]) + QStringLiteral(", 1, ") + a[1].sql + u')', T::Text, true);
        }
        if (f == u"RIGHT") {
            arity(name, a, 2, 2);
            if (pg()) return make(QStringLiteral("right(") + asText(a[0]) + QStringLiteral(", ") + a[1].sql + u')', T::Text, true);
            return make(QStringLiteral("shop_right(") + a[0].sql + QStringLiteral(", ") + a[1].sql + u')', T::Text, true);
        }
        if (f == u"SUBSTRING") {
            arity(name, a, 3, 3);
            return make(QStringLiteral("substr(") + asText(a[0]) + QStringLiteral(", ") + a[1].sql + QStringLiteral(", ")
                            + a[2].sql + u')',
                        T::Text, true);
        }
        if (f == u"REPLACE") {
            arity(name, a, 3, 3);
            return make(QStringLiteral("replace(") + asText(a[0]) + QStringLiteral(", ") + a[1].sql + QStringLiteral(", ")
                            + a[2].sql + u')',
                        T::Text, true);
        }
        if (f == u"CHARINDEX") {
            arity(name, a, 2, 2);
            if (pg()) return make(QStringLiteral("strpos(") + asText(a[1]) + QStringLiteral(", ") + a[0].sql + u')', T::Int, true);
            return make(QStringLiteral("instr(") + a[1].sql + QStringLiteral(", ") + a[0].sql + u')', T::Int, true);
        }
        if (f == u"GETDATE") {
            arity(name, a, 0, 0);
            return now();
        }
        if (f == u"YEAR" || f == u"MONTH" || f == u"DAY") {
            arity(name, a, 1, 1);
            if (a[0].type != T::Date) fail(QStringLiteral("%1 needs a date column").arg(name));
            if (pg()) return make(QStringLiteral("CAST(EXTRACT(") + f + QStringLiteral(" FROM ") + a[0].sql + QStringLiteral(") AS integer)"), T::Int, true);
            const QString fmt = f == u"YEAR" ? QStringLiteral("%Y") : f == u"MONTH" ? QStringLiteral("%m") : QStringLiteral("%d");
            return make(QStringLiteral("CAST(strftime('") + fmt + QStringLiteral("', ") + a[0].sql + QStringLiteral(") AS INTEGER)"), T::Int, true);
        }
        QStringList s;
        for (const Expr& x : a) s << x.sql;
        T type = T::Unknown;
        if ((f == u"ABS" || f == u"FLOOR" || f == u"CEILING" || f == u"ROUND") && !a.isEmpty()) type = a[0].type;
        return make(name + u'(' + s.join(QLatin1String(", ")) + u')', type, true);
    }

    Expr convert(const TypeSpec& ts, const Expr& x, int style) const
    {
        const QString& b = ts.base;
        if (textType(b)) {
            if (x.type == T::Date || (style >= 0 && x.type != T::Text)) {
                if (x.type != T::Date && x.type != T::Unknown) fail(QStringLiteral("CONVERT with a style needs a date"));
                QString sq, pq;
                int width = 10;
                switch (style) {
                case 111: sq = QStringLiteral("%Y/%m/%d"); pq = QStringLiteral("YYYY/MM/DD"); break;
                case 112: sq = QStringLiteral("%Y%m%d"); pq = QStringLiteral("YYYYMMDD"); width = 8; break;
                case 102: sq = QStringLiteral("%Y.%m.%d"); pq = QStringLiteral("YYYY.MM.DD"); break;
                case 23: sq = QStringLiteral("%Y-%m-%d"); pq = QStringLiteral("YYYY-MM-DD"); break;
                case 120: case 20: sq = QStringLiteral("%Y-%m-%d %H:%M:%S"); pq = QStringLiteral("YYYY-MM-DD HH24:MI:SS"); width = 19; break;
                case 108: case 8: sq = QStringLiteral("%H:%M:%S"); pq = QStringLiteral("HH24:MI:SS"); width = 8; break;
                default: fail(QStringLiteral("CONVERT style %1 is not supported").arg(style));
                }
                QString s = pg() ? QStringLiteral("to_char(") + x.sql + QStringLiteral(", '") + pq + QStringLiteral("')")
                                 : QStringLiteral("strftime('") + sq + QStringLiteral("', ") + x.sql + u')';
                if (ts.len > 0 && ts.len < width) s = QStringLiteral("substr(") + s + QStringLiteral(", 1, ") + QString::number(ts.len) + u')';
                return make(s, T::Text, true);
            }
            if (x.type == T::Text || x.lit == Expr::NullLit) {
                // A text takes the target's length: varchar and char count
                // Shift-JIS bytes, nvarchar and nchar characters; a character
                // that would be split is left out; char and nchar are filled
                // with blanks. CONVERT(VARCHAR, x) without a length is 30.
                const bool fixed = b == u"CHAR" || b == u"NCHAR";
                const bool bytes = b == u"CHAR" || b == u"VARCHAR";
                const int len = ts.len == -1 && (fixed || b == u"VARCHAR" || b == u"NVARCHAR") ? 30 : ts.len;
                if (x.lit == Expr::NullLit || len <= 0) return x;
                if (x.lit == Expr::Str) {
                    Expr e = x;
                    e.value = FitText(x.value, len, bytes, fixed);
                    e.sql = quote(e.value);
                    return e;
                }
                return make(QStringLiteral("shop_fit(") + x.sql + QStringLiteral(", ") + QString::number(len)
                                + (bytes ? QStringLiteral(", 1, ") : QStringLiteral(", 0, ")) + (fixed ? u'1' : u'0') + u')',
                            T::Text, true);
            }
            if (x.lit == Expr::Num) {
                Expr e = make(quote(x.value), T::Text, true);
                e.lit = Expr::Str;
                e.value = x.value;
                return e;
            }
            return make(QStringLiteral("CAST(") + x.sql + (pg() ? QStringLiteral(" AS text)") : QStringLiteral(" AS TEXT)")), T::Text, true);
        }
        if (dateType(b)) {
            if (x.type == T::Date) return x;
            if (x.lit == Expr::NullLit) return make(QStringLiteral("NULL"), T::Date, true);
            if (x.lit != Expr::Str) fail(QStringLiteral("CONVERT to a date is supported for date literals only"));
            Expr e = dateLiteral(x);
            if (b == u"DATE") {
                e.value = e.value.left(10) + QStringLiteral(" 00:00:00");
                e.sql = quote(e.value);
            }
            if (pg()) {
                e.sql = QStringLiteral("CAST(") + e.sql + QStringLiteral(" AS timestamp(0))");
                e.lit = Expr::None;
            }
            return e;
        }
        if (intType(b)) {
            if (x.lit == Expr::Str) return toNumber(x, true);
            if (x.type == T::Int || x.lit == Expr::Num) return x;
            if (x.type == T::Text)
                return make(pg() ? QStringLiteral("CAST(shop_num(") + x.sql + QStringLiteral(") AS bigint)")
                                 : QStringLiteral("shop_num(") + x.sql + QStringLiteral(", 0)"),
                            T::Int, true);
            return make(pg() ? QStringLiteral("CAST(trunc(") + x.sql + QStringLiteral(") AS bigint)")
                             : QStringLiteral("CAST(") + x.sql + QStringLiteral(" AS INTEGER)"),
                        T::Int, true);
        }
        if (decType(b)) {
            int scale = ts.scale;
            if (b == u"NUMERIC" || b == u"DECIMAL") scale = std::max(ts.scale, 0);
            else if (b == u"MONEY" || b == u"SMALLMONEY") scale = 4;
            const T type = scale == 0 ? T::Int : T::Dec;
            if (x.type == T::Int && scale >= 0) return make(x.sql, T::Int, x.atomic);
            if (pg()) {
                const QString target = scale < 0 ? QStringLiteral("double precision")
                                                 : QStringLiteral("numeric(%1,%2)").arg(ts.prec > 0 ? ts.prec : 18).arg(scale);
                const QString inner = texty(x) ? QStringLiteral("shop_num(") + x.sql + u')' : x.sql;
                return make(QStringLiteral("CAST(") + inner + QStringLiteral(" AS ") + target + u')', type, true);
            }
            return make(QStringLiteral("shop_num(") + x.sql + QStringLiteral(", ") + QString::number(scale) + u')', type, true);
        }
        fail(QStringLiteral("CONVERT to %1 is not supported").arg(b));
    }
};

} // namespace

namespace {

// The insert that a save sends by the hundred: one row of literals into a
// table named plainly. It is translated in one pass over the text, without
// the token list and the expression levels of the general path; a text with
// anything else (comments, expressions, names in brackets or of another
// database, a select) is left to the general path, which gives the same
// result. The rules per value are those of Translator::assign().
class PlainInsert {
public:
    PlainInsert(const QString& sql, const SchemaInfo& schema) : m_s(sql), m_schema(schema) {}

    std::optional<QString> run()
    {
        skip();
        if (!word("INSERT")) return {};
        skip();
        const qsizetype mark = m_i;
        if (!(word("INTO") && space())) m_i = mark;
        skip();
        const QStringView name = ident();
        if (name.isEmpty()) return {};
        skip();
        const Table* table = m_schema.find(name.toString());
        QList<QStringView> cols;
        QList<const Column*> colInfo;
        if (at() == u'(') {
            ++m_i;
            do {
                skip();
                const QStringView c = ident();
                if (c.isEmpty()) return {};
                cols << c;
                colInfo << findColumn(table, c);
                skip();
            } while (take(u','));
            if (!take(u')')) return {};
            skip();
        }
        // Without a column list the values go to the table's columns in order.
        const qsizetype columns = !cols.isEmpty() ? cols.size() : table ? table->columns.size() : 0;
        auto column = [&](int k) -> const Column* {
            if (k >= columns) return nullptr;
            return !cols.isEmpty() ? colInfo[k] : &table->columns[k];
        };
        if (!word("VALUES")) return {};
        skip();
        if (!take(u'(')) return {};
        QString out;
        out.reserve(m_s.size() + 64);
        out += QLatin1String("INSERT INTO ");
        out += name;
        if (!cols.isEmpty()) {
            out += QLatin1String(" (");
            for (qsizetype k = 0; k < cols.size(); ++k) {
                if (k) out += QLatin1String(", ");
                out += cols[k];
            }
            out += u')';
        }
        out += QLatin1String(" VALUES (");
        int n = 0;
        do {
            skip();
            if (n) out += QStringView(u", ");
            if (!value(column(n), out)) return {};
            ++n;
            skip();
        } while (take(u','));
        if (!take(u')')) return {};
        if (columns && n != columns) return {};
        skip();
        if (take(u';')) skip();
        if (m_i != m_s.size()) return {};
        out += u')';
        return out;
    }

private:
    QChar at(qsizetype k = 0) const { return m_i + k < m_s.size() ? m_s.at(m_i + k) : QChar(); }
    bool take(QChar c)
    {
        if (at() != c) return false;
        ++m_i;
        return true;
    }
    // Blanks only: a comment sends the text to the general path.
    void skip()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace()) ++m_i;
    }
    bool space() const { return at().isSpace(); }
    static bool wordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@'; }
    bool word(const char* w)
    {
        const qsizetype len = qsizetype(qstrlen(w));
        if (m_i + len > m_s.size()) return false;
        if (QStringView(m_s).mid(m_i, len).compare(QLatin1String(w, len), Qt::CaseInsensitive) != 0) return false;
        if (wordChar(at(len))) return false;
        m_i += len;
        return true;
    }
    static bool asciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    // A plain name: ASCII letters, digits and '_', not followed by '.' or '['.
    QStringView ident()
    {
        const qsizetype from = m_i;
        if (!asciiLetter(at()) || ((at() == u'N' || at() == u'n') && at(1) == u'\'')) return {};
        while (asciiLetter(at()) || (at() >= u'0' && at() <= u'9')) ++m_i;
        if (wordChar(at()) || at() == u'.' || at() == u'[' || at() == u'"') return {};
        const QStringView name = QStringView(m_s).mid(from, m_i - from);
        static const QStringList refused = {QStringLiteral("VALUES"), QStringLiteral("SELECT"),
                                            QStringLiteral("DEFAULT"), QStringLiteral("INTO")};
        // Names compare a character at a time, case folded: only names of
        // the same length can be equal, and most are not.
        for (const QString& r : refused)
            if (name.size() == r.size() && name.compare(r, Qt::CaseInsensitive) == 0) return {};
        return name;
    }
    static const Column* findColumn(const Table* t, QStringView name)
    {
        if (!t) return nullptr;
        for (const Column& c : t->columns)
            if (name.size() == c.name.size() && name.compare(c.name, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }

    // One literal, written for its column as assign() writes it.
    bool value(const Column* col, QString& out)
    {
        const T type = col ? typeOf(col->type) : T::Unknown;
        if ((at() == u'N' || at() == u'n') && at(1) != u'\'') {
            if (!word("NULL")) return false;
            out += QLatin1String("NULL");
            return true;
        }
        if (at() == u'N' || at() == u'n') ++m_i;
        if (at() == u'\'') {
            const qsizetype from = m_i;
            QString text;
            if (!stringLiteral(text, type == T::Date || isNum(type))) return false;
            if (type == T::Date) {
                const auto d = CanonicalDate(text);
                if (!d) return false;
                out += quote(*d);
            } else if (isNum(type)) {
                auto n = CanonicalNumber(text, type == T::Int);
                if (!n) n = CanonicalNumber(text, false);
                if (!n) return false;
                out += *n;
            } else {
                // Quoted again it is the literal as written.
                out += QStringView(m_s).mid(from, m_i - from);
            }
            return true;
        }
        bool negative = false;
        if (at() == u'-' || at() == u'+') {
            if (at(1) == at()) return false;   // a comment, or a sign of a sign
            negative = at() == u'-';
            ++m_i;
            skip();
        }
        if (!at().isDigit()) return false;
        const qsizetype from = m_i;
        while (at().isDigit()) ++m_i;
        bool dec = false;
        if (at() == u'.') {
            dec = true;
            ++m_i;
            while (at().isDigit()) ++m_i;
        }
        if ((at() == u'e' || at() == u'E')
            && (at(1).isDigit() || ((at(1) == u'+' || at(1) == u'-') && at(2).isDigit()))) {
            dec = true;
            m_i += 2;
            while (at().isDigit()) ++m_i;
        }
        if (wordChar(at()) || at() == u'.' || at() == u'\'') return false;
        QStringView digits = QStringView(m_s).mid(from, m_i - from);
        if (!dec)
            while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);   // 0315 is 315
        if (type == T::Text) {
            out += u'\'';
            if (negative) out += u'-';
            out += digits;
            out += u'\'';
        } else {
            if (negative) out += u'-';
            out += digits;
        }
        return true;
    }

    // Moves past a literal; its value goes to text only when wanted.
    bool stringLiteral(QString& text, bool wanted)
    {
        qsizetype k = m_i + 1;
        int doubled = 0;
        for (;;) {
            const qsizetype q = m_s.indexOf(u'\'', k);
            if (q < 0) return false;
            k = q;
            if (q + 1 < m_s.size() && m_s.at(q + 1) == u'\'') {
                ++doubled;
                k = q + 2;
                continue;
            }
            break;
        }
        if (!wanted) {
        } else if (doubled == 0) {
            text = m_s.mid(m_i + 1, k - m_i - 1);
        } else {
            text = QString(k - m_i - 1 - doubled, Qt::Uninitialized);
            QChar* o = text.data();
            for (qsizetype j = m_i + 1; j < k; ++j) {
                *o++ = m_s.at(j);
                if (m_s.at(j) == u'\'') ++j;
            }
        }
        m_i = k + 1;
        return true;
    }

    const QString& m_s;
    const SchemaInfo& m_schema;
    qsizetype m_i = 0;
};

} // namespace

namespace Internal {
std::optional<QString> TranslatePlainInsert(const QString& sql, const SchemaInfo& schema)
{
    return PlainInsert(sql, schema).run();
}

QString TranslateGeneral(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    Translator t(sql, engine, schema);
    return t.run();
}
} // namespace Internal

QString Translate(const QString& sql, Engine engine, const SchemaInfo& schema)
{
    if (auto plain = Internal::TranslatePlainInsert(sql, schema)) return *plain;
    return Internal::TranslateGeneral(sql, engine, schema);
}

} // namespace Ado::Dialect
