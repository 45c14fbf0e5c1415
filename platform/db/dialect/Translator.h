#pragma once
// The parser of the general path: one pass of recursive descent over the
// tokens. Expressions carry what is known of their type (from the schema,
// literals and functions), because SQL Server's meaning depends on it: '+'
// joins texts but adds numbers, a text literal compared with a date column
// is a date, one compared with a number column is a number, and text
// compares through the shop collation. What each engine writes for that
// meaning is EngineSyntax's; the parser holds no engine's words.
//
// Its parts, one file each: names and scopes (Names.cpp), statements
// (Statements.cpp), table definitions (Create.cpp), SELECT and its clauses
// (Select.cpp), ORDER BY and set operations (Query.cpp), expressions
// (Expressions.cpp), comparisons under the collation (Collation.cpp), LIKE
// (Like.cpp), conversions (Convert.cpp) and function calls
// (FunctionCalls.cpp).

#include "EngineSyntax.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <memory>
#include <optional>

namespace Ado::Dialect::Internal {

// Names looked up by a key that every spelling the comparison takes as
// the same name shares (ASCII letters folded, any other character one
// mark); the comparison itself then picks among the few that share it.
QString NameKey(const QString& name);

template <class V>
class NameIndex {
public:
    // Entries are kept in the order added.
    void add(const QString& name, V value) { m_byKey[NameKey(name)].append({name, value}); }
    bool isEmpty() const { return m_byKey.isEmpty(); }
    // The first entry whose name is the same as `name`; `steps` counts the
    // names compared.
    template <class Same>
    const V* first(const QString& name, Same same, qint64& steps) const
    {
        const auto it = m_byKey.constFind(NameKey(name));
        if (it == m_byKey.cend()) return nullptr;
        for (const auto& [stored, value] : *it) {
            ++steps;
            if (same(stored, name)) return &value;
        }
        return nullptr;
    }

private:
    QHash<QString, QList<std::pair<QString, V>>> m_byKey;
};

// Lists of names this short are searched in a row, longer ones through a
// NameIndex; a table's columns are searched in a row until the searches
// have cost kSearchBudget times its width.
inline constexpr qsizetype kSearchedInARow = 8;
inline constexpr qsizetype kSearchBudget = 4;

// Words that end an expression or a name: never an alias.
const QSet<QString>& ReservedWords();

struct Source {
    QString alias;
    QString name;
    const Table* table = nullptr;
};

// The tables of one SELECT (or of the statement), innermost first when
// names are looked up.
struct Scope {
    Scope* parent = nullptr;
    QList<Source> sources;
    bool aggregate = false;
    // Name look-ups of a scope of many tables: the sources by qualifier
    // (alias, or the table's name), the sources by the columns they hold.
    // Built as far as `indexed` sources and extended on demand.
    mutable qsizetype indexed = 0;
    mutable NameIndex<int> byQualifier;
    mutable NameIndex<int> byColumn;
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

class Translator final : public Diagnostics {
public:
    Translator(const QString& sql, Engine engine, const SchemaInfo& schema);
    QString run();
    // Name comparisons made so far: grows with the statement's length, not
    // its square (the limits test holds it to that).
    qint64 work() const { return m_work; }
    const QList<Token>& tokens() const { return m_t; }

    [[noreturn]] void fail(const QString& what) const override;

private:
    const QString& m_sql;
    const EngineSyntax& m_syntax;
    const SchemaInfo& m_schema;
    QList<Token> m_t;
    QList<int> m_match;
    Token m_end;
    int m_p = 0;
    int m_lim = 0;
    Scope* m_scope = nullptr;
    std::deque<Table> m_derived;
    int m_depth = 0;
    mutable qint64 m_work = 0;
    // A table's columns are searched in a row until the searches have cost
    // a few times its width; from then on through an index by name.
    struct ColumnLookup {
        qint64 searched = 0;
        std::optional<NameIndex<const Column*>> index;
    };
    mutable QHash<const Table*, ColumnLookup> m_columnLookups;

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

    // ---- tokens -----------------------------------------------------------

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
    [[noreturn]] void failAt(const QString& what, int index) const;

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

    // ---- names (Names.cpp) ------------------------------------------------

    static QString nameOf(const Token& t);
    bool atName() const;
    QStringList chain();
    QString tableName();
    QString alias();
    static QString lastPart(const QString& dotted);
    static bool sameName(const QString& a, const QString& b);
    const Column* findColumn(const Table* t, const QString& name) const;
    const Column* resolve(const QStringList& parts, const Table** owner = nullptr) const;
    void addSource(Source s);
    void indexScope(const Scope& s) const;

    // ---- statements (Statements.cpp) -------------------------------------

    QString statement();
    QString generic();
    QString dropStatement();
    QString ifExistsDrop();
    QString insertStatement();
    bool plainLiteral() const;
    QString updateStatement();
    QString deleteStatement();
    Expr assign(const Expr& v, const Column* col) const;

    // ---- table definitions (Create.cpp) ----------------------------------

    TypeSpec typeSpec();
    ColumnType columnTypeOf(const TypeSpec& ts) const;
    QString engineType(const TypeSpec& ts) const;
    void skipStorage();
    QString keyList();
    QString createTable();
    QString alterTable();
    QString columnDef(Table& local);
    QString createView();
    QString createIndex();

    // ---- SELECT (Select.cpp, Query.cpp) ----------------------------------

    struct Clauses {
        int from = -1, where = -1, group = -1, having = -1, end = -1;
    };
    struct OrderItem {
        Expr e;
        QString dir;
        int ref = -1;      // select item it names (alias or position), or -1
    };

    Clauses findClauses(int start) const;
    static int nextOf(const Clauses& c, int after);
    // A LEFT JOIN of a named table at the top level of a FROM clause: its
    // LEFT token, the table, the name the statement calls it by (upper
    // case) and its ON token.
    struct LeftJoin {
        int left;
        const Table* table;
        QString name;
        int on;
    };
    QList<LeftJoin> leftJoins(const Clauses& c) const;
    // LEFT JOINs of the FROM clause that cannot change the rows: the table
    // joined by its whole key (one column), no other part of the statement
    // naming it or any of its columns. Noted by the LEFT token, with the
    // token after the join, so that tableExpr leaves them out.
    void noteUnusedJoins(const Clauses& c, const QList<LeftJoin>& joins, int listStart);
    QHash<int, int> m_unusedJoins;
    // LEFT JOINs whose table the WHERE clause requires: a row of the first
    // table without one is dropped by the WHERE clause anyway, so the join
    // is an inner one (and the engine may start from the joined table).
    void noteRequiredJoins(const Clauses& c, const QList<LeftJoin>& joins);
    // Whether the condition of tokens [from, to) is false or unknown for a
    // row whose columns of the table named `name` are all Null.
    bool rejectsNull(int from, int to, const QString& name) const;
    QSet<int> m_requiredJoins;
    Core selectCore();
    QList<SelItem> selectList();
    QString fromClause();
    QString tableExpr();
    void skipHints();
    QString tablePrimary();
    QString query(bool top, bool view, Core* firstOut = nullptr);
    QList<OrderItem> orderBy(const Core& first);
    QString nullOrder(const OrderItem& o) const;
    QString orderTerm(const Expr& e) const;

    // ---- the collation (Collation.cpp) -----------------------------------

    QString groupTexts(const QList<Expr>& groupBy, QList<SelItem>& items) const;
    std::optional<QString> unionGrouped(QStringList parts, const Core& first, const QList<bool>& texts) const;
    Expr compare(Expr a, QString op, Expr b) const;
    Expr inSubquery(const Expr& a, const QString& no);
    Expr inList(Expr a, QList<Expr> items, const QString& no) const;
    Expr between(Expr a, Expr lo, Expr hi, const QString& no) const;

    // ---- LIKE (Like.cpp) -------------------------------------------------

    Expr like(const Expr& a, const Expr& b, const Expr* esc, const QString& no) const;

    // ---- expressions (Expressions.cpp) -----------------------------------

    Expr expr();
    Expr orExpr();
    Expr andExpr();
    Expr notExpr();
    QString subquery();
    Expr predicate();
    Expr additive();
    Expr multiplicative();
    Expr arith(Expr a, const QString& op, Expr b) const;
    Expr unary();
    Expr primary();
    Expr now() const;
    Expr caseExpr();

    // ---- conversions (Convert.cpp) ---------------------------------------

    Expr dateLiteral(const Expr& e) const;
    Expr toNumber(const Expr& e, bool whole = false) const;
    Expr convert(const TypeSpec& ts, const Expr& x, int style) const;

    // ---- function calls (FunctionCalls.cpp) ------------------------------

    QList<Expr> arguments();
    void arity(const QString& name, const QList<Expr>& args, int min, int max) const;
    Expr function();
};

} // namespace Ado::Dialect::Internal
