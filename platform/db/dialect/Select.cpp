// One SELECT: its select list, FROM with joins and derived tables, WHERE,
// GROUP BY and HAVING.

#include "Translator.h"

#include <algorithm>

namespace Ado::Dialect::Internal {

// Turns the tokens of one SELECT into SQL text, along with its items, scope and key columns. The
// clauses are first located by token index, and each is then translated within its own range, FROM
// ahead of the select list so that the sources are in scope by then. Left joins are judged on the
// raw tokens beforehand, and the notes in m_unusedJoins and m_requiredJoins, keyed by the index of
// LEFT, steer the FROM translation. Derived tables lead back into query translation, with the
// cursor m_p and the current m_scope as shared state.
Translator::Clauses Translator::findClauses(int start) const
{
    Clauses c;
    for (int k = start; k < m_lim; ++k) {
        const Token& t = m_t[k];
        // Jumps to the closing parenthesis, so the FROM or WHERE of a subquery is not taken for
        // one of this SELECT.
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

// An absent clause is -1 and never passes v > after, as callers pass 0 or more. With FROM at 4,
// WHERE at 8 and the end at 12, nextOf(c, 4) gives 8 and nextOf(c, 8) gives 12.
int Translator::nextOf(const Clauses& c, int after)
{
    int best = c.end;
    for (int v : {c.from, c.where, c.group, c.having})
        if (v > after && v < best) best = v;
    return best;
}

// Leaves m_p at the word that ended the clauses (ORDER, UNION and the like) or at m_lim, so the
// caller goes on from there. TOP is handed back in core.top and is not part of core.sql.
Core Translator::selectCore()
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
    if (c.from >= 0) {
        // Must come before fromClause(), because tableExpr() looks the notes up as it reaches each
        // join.
        const QList<LeftJoin> joins = leftJoins(c);
        noteUnusedJoins(c, joins, listStart);
        if (c.where >= 0) noteRequiredJoins(c, joins);
    }
    core.scope = std::make_shared<Scope>();
    core.scope->parent = m_scope;
    Scope* saved = m_scope;
    m_scope = core.scope.get();

    QString from, where, group, having;
    if (c.from >= 0)
        from = region(c.from + 1, nextOf(c, c.from), [&] { return fromClause(); });
    // Starting from listStart - 1 lets a clause word standing right at listStart count as the end
    // of the list.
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
    // The ranges were not visited in text order, so the cursor is set explicitly.
    m_p = c.end;
    core.aggregate = core.scope->aggregate;

    // DISTINCT over texts keeps one row per set of spellings that the
    // collation takes as equal: the rows are grouped by every selected
    // value instead, and groupTexts picks the spelling shown.
    bool distinctGrouped = false;
    // A star hides which values are selected, so it keeps the plain DISTINCT, and so does a list
    // without any text value that is not a literal.
    if (core.distinct && c.group < 0 && c.having < 0 && !core.aggregate
        && std::none_of(core.items.begin(), core.items.end(), [](const SelItem& i) { return i.star; })
        && std::any_of(core.items.begin(), core.items.end(),
                       [](const SelItem& i) { return i.e.type == T::Text && i.e.lit == Expr::None; })) {
        QList<Expr> values;
        // A literal is the same in every row and cannot tell rows apart; SQLite would also read a
        // bare integer in GROUP BY as a column position.
        for (const SelItem& it : core.items)
            if (it.e.lit == Expr::None) values << it.e;
        group = groupTexts(values, core.items);
        distinctGrouped = true;
    }

    // Written only after groupTexts has had the items, since it settles which spelling is shown.
    QStringList list;
    for (const SelItem& it : core.items) {
        if (it.star || it.name.isEmpty() || it.e.column) {
            // A column gets AS only when its name differs from its own last part: o.Name named
            // Name stays o.Name, while o.Name named Label becomes o.Name AS Label.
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

    // Only the first source with a known table gives keys: for Orders o with the key Id that is
    // o.Id. A derived table has columns but no key set, so as the first source it yields none.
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

QList<SelItem> Translator::selectList()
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
            // A column without an alias goes by its last part; any other expression without one
            // stays nameless.
            if (it.name.isEmpty() && it.e.column) it.name = lastPart(it.e.sql);
        }
        items << it;
    } while (acceptP(","));
    return items;
}

QString Translator::fromClause()
{
    QStringList parts;
    do parts << tableExpr(); while (acceptP(","));
    return parts.join(QLatin1String(", "));
}

// Notes left joins that can be left out altogether. When the ON condition equates the joined
// table's single key column with a column from elsewhere, each row on the left meets at most one
// partner, so the join neither adds nor removes rows. If nothing else names the table, its values
// are not needed either. Whatever the token patterns do not recognise keeps its join.
void Translator::noteUnusedJoins(const Clauses& c, const QList<LeftJoin>& joins, int listStart)
{
    // Every '*' of the select list but COUNT(*)'s could stand for the
    // joined table's columns.
    const int listEnd = nextOf(c, listStart - 1);
    // A multiplication sign counts as a star here too, which merely keeps the joins.
    for (int k = listStart; k < listEnd; ++k)
        if (m_t[k].isPunct("*")
            && !(k >= 2 && m_t[k - 1].isPunct("(") && m_t[k - 2].is("COUNT") && k + 1 < listEnd && m_t[k + 1].isPunct(")")))
            return;
    const int end = nextOf(c, c.from);
    auto word = [&](int k) { return k < end && m_t[k].kind == Token::Word; };
    // A column reference "q.c" or "c" at k: the qualifier (upper case,
    // empty when none), the column, and the token after it.
    struct Ref {
        QString qualifier, column;
        int next = -1;
    };
    auto ref = [&](int k) -> std::optional<Ref> {
        if (!word(k)) return std::nullopt;
        if (k + 2 < end && m_t[k + 1].isPunct(".") && word(k + 2)) return Ref{m_t[k].upper, m_t[k + 2].upper, k + 3};
        return Ref{QString(), m_t[k].upper, k + 1};
    };
    for (const LeftJoin& join : joins) {
        const Table* table = join.table;
        // With a key of several columns, one equation would not limit the match to a single row.
        if (table->key.size() != 1) continue;
        const int left = join.left;
        const QString& name = join.name;
        int p = join.on + 1;
        const bool paren = p < end && m_t[p].isPunct("(");
        const auto a = ref(paren ? p + 1 : p);
        if (!a || a->next >= end || !m_t[a->next].isPunct("=")) continue;
        const auto b = ref(a->next + 1);
        if (!b) continue;
        int after = b->next;
        if (paren) {
            // The parenthesis must close right after the equation; with a further condition
            // inside, the join is kept.
            if (after >= end || !m_t[after].isPunct(")") || m_match[p] != after) continue;
            ++after;
        }
        // What may follow a join condition: another join, the end of the
        // FROM clause, a comma.
        if (after < end && !m_t[after].isPunct(",") && !m_t[after].is("LEFT") && !m_t[after].is("RIGHT")
            && !m_t[after].is("INNER") && !m_t[after].is("JOIN") && !m_t[after].is("CROSS") && !m_t[after].is("FULL"))
            continue;
        QSet<QString> columns;
        for (const Column& col : table->columns) columns.insert(col.name.toUpper());
        const QString key = table->key.first().toUpper();
        auto joined = [&](const Ref& r) { return r.qualifier.isEmpty() ? columns.contains(r.column) : r.qualifier == name; };
        // Exactly one side may belong to the joined table, and it must be the key. In LEFT JOIN
        // Cust c ON o.CustId = c.Id, mine is c.Id and other is o.CustId; two sides of the same
        // table, or none, fail the test below.
        const Ref& mine = joined(*a) ? *a : *b;
        const Ref& other = joined(*a) ? *b : *a;
        if (!joined(mine) || joined(other) || mine.column != key) continue;
        // Nothing else in the statement may name the table or a column it
        // holds without another table's name before it.
        bool named = false;
        // Runs over all tokens, not just this SELECT, so a use in ORDER BY or in an enclosing
        // query counts as well. Only the join's own tokens, from left up to after, are passed
        // over.
        for (int j = 0; j < m_t.size() && !named; ++j) {
            if (j >= left && j < after) continue;
            const Token& t = m_t[j];
            if (t.kind != Token::Word && t.kind != Token::QuotedName) continue;
            const QString u = t.kind == Token::Word ? t.upper : t.text.toUpper();
            const bool qualified = j > 0 && m_t[j - 1].isPunct(".");
            named = u == name || u == table->name.toUpper() || (!qualified && columns.contains(u));
        }
        if (!named) m_unusedJoins.insert(left, after);
    }
}

// True only if the condition in [from, to) cannot hold for a row in which the columns of name are
// NULL; false means not proven. An OR needs this of every part, an AND of just one: c.City = 'X'
// AND o.Qty > 1 rejects NULL for C, the same with OR does not.
bool Translator::rejectsNull(int from, int to, const QString& name) const
{
    // Strips parentheses only where they enclose the whole range; in (a) OR (b) the first one
    // closes too early and stays.
    while (from + 1 < to && m_t[from].isPunct("(") && m_match[from] == to - 1 && !m_t[from + 1].is("SELECT")) {
        ++from;
        --to;
    }
    if (from >= to) return false;
    // The parts at the top level between the words `sep`; none when the
    // range holds what the split cannot read (NOT, BETWEEN ... AND).
    auto split = [&](const char* sep) {
        QList<std::pair<int, int>> parts;
        int start = from;
        for (int k = from; k < to; ++k) {
            if (m_t[k].isPunct("(")) { k = m_match[k]; continue; }
            if (m_t[k].is("NOT") || m_t[k].is("BETWEEN") || m_t[k].is("CASE")) return QList<std::pair<int, int>>{};
            if (m_t[k].is(sep)) {
                parts.append({start, k});
                start = k + 1;
            }
        }
        parts.append({start, to});
        return parts;
    };
    // OR is split first because it binds more loosely than AND: a AND b OR c falls into a AND b,
    // and c.
    const auto ors = split("OR");
    if (ors.isEmpty()) return false;
    if (ors.size() > 1)
        return std::all_of(ors.begin(), ors.end(), [&](const auto& p) { return rejectsNull(p.first, p.second, name); });
    const auto ands = split("AND");
    if (ands.size() > 1)
        return std::any_of(ands.begin(), ands.end(), [&](const auto& p) { return rejectsNull(p.first, p.second, name); });
    // One comparison of the table's column with a literal.
    if (to - from != 5) return false;
    const Token& op = m_t[from + 3];
    const bool comparison = op.isPunct("=") || op.isPunct("<>") || op.isPunct("!=") || op.isPunct("<") || op.isPunct(">")
        || op.isPunct("<=") || op.isPunct(">=") || op.is("LIKE");
    const Token& value = m_t[from + 4];
    return m_t[from].kind == Token::Word && m_t[from].upper == name && m_t[from + 1].isPunct(".")
        && m_t[from + 2].kind == Token::Word && comparison && (value.kind == Token::String || value.kind == Token::Number);
}

// Collects the left joins outside parentheses whose table the schema knows. A derived table, a
// quoted table name or a hint before ON takes the join out of the list, and it is then translated
// as written.
QList<Translator::LeftJoin> Translator::leftJoins(const Clauses& c) const
{
    QList<LeftJoin> joins;
    const int end = nextOf(c, c.from);
    auto word = [&](int k) { return k < end && m_t[k].kind == Token::Word; };
    for (int k = c.from + 1; k < end; ++k) {
        if (m_t[k].isPunct("(")) { k = m_match[k]; continue; }
        if (!m_t[k].is("LEFT")) continue;
        int p = k + 1;
        if (p < end && m_t[p].is("OUTER")) ++p;
        if (p >= end || !m_t[p].is("JOIN") || !word(p + 1)) continue;
        const Table* table = m_schema.find(m_t[p + 1].text);
        if (!table) continue;
        QString name = m_t[p + 1].upper;
        p += 2;
        if (p < end && m_t[p].is("AS")) ++p;
        // An alias replaces the table name, since the columns are then qualified by it.
        if (word(p) && !m_t[p].is("ON")) name = m_t[p++].upper;
        if (p >= end || !m_t[p].is("ON")) continue;
        joins.append(LeftJoin{k, table, name, p});
        k = p;
    }
    return joins;
}

// A left join differs from an inner one only in the rows it fills with NULL. Where WHERE rejects
// those, tableExpr() can write JOIN with the same result, which leaves the database free to start
// from either table.
void Translator::noteRequiredJoins(const Clauses& c, const QList<LeftJoin>& joins)
{
    const int whereEnd = nextOf(c, c.where);
    for (const LeftJoin& join : joins)
        if (rejectsNull(c.where + 1, whereEnd, join.name)) m_requiredJoins.insert(join.left);
}

// Joins are read from left to right, the text in left growing with each one.
QString Translator::tableExpr()
{
    QString left = tablePrimary();
    for (;;) {
        // Jumps behind the dropped join and looks again, as the next one may be unused too. Its
        // table is never added to the scope.
        if (const auto unused = m_unusedJoins.constFind(m_p); unused != m_unusedJoins.cend()) {
            m_p = *unused;
            continue;
        }
        QString kind;
        if (accept("JOIN")) kind = QStringLiteral("JOIN");
        else if (is("INNER") && is("JOIN", 1)) { m_p += 2; kind = QStringLiteral("INNER JOIN"); }
        else if (is("CROSS") && is("JOIN", 1)) { m_p += 2; kind = QStringLiteral("CROSS JOIN"); }
        else if (is("LEFT") || is("RIGHT") || is("FULL")) {
            // Must be read before m_p moves on, because the notes are keyed by the index of LEFT.
            // RIGHT and FULL are never noted, so they keep their kind.
            const bool required = m_requiredJoins.contains(m_p);
            kind = cur().text.toUpper();
            ++m_p;
            accept("OUTER");
            expect("JOIN");
            kind = required ? QStringLiteral("JOIN") : kind + QStringLiteral(" JOIN");
        } else {
            break;
        }
        const QString right = tablePrimary();
        if (kind == u"CROSS JOIN") { left += u' ' + kind + u' ' + right; continue; }
        expect("ON");
        // The right-hand table has been added to the scope by now, so the condition can refer to
        // it.
        left += u' ' + kind + u' ' + right + QStringLiteral(" ON ") + expr().sql;
    }
    return left;
}

void Translator::skipHints()
{
    if (is("WITH") && isP("(", 1)) { m_p = m_match[m_p + 1] + 1; return; }
    // A parenthesis without WITH is taken for hints only if a known hint word comes first; any
    // other is left for the caller.
    if (isP("(") && (is("NOLOCK", 1) || is("READUNCOMMITTED", 1) || is("ROWLOCK", 1) || is("UPDLOCK", 1)
                     || is("HOLDLOCK", 1) || is("TABLOCK", 1) || is("NOWAIT", 1)))
        m_p = m_match[m_p] + 1;
}

// Reads a derived table, a join in parentheses or a plain table name, and adds each table to the
// current scope under its alias.
QString Translator::tablePrimary()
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
            // The outer query sees the derived table through the items of its SELECT: named ones
            // with a known type become columns.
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
                // This continues the for loop, so an item of any other type is left out of the
                // columns.
                default: continue;
                }
                t.columns << c;
            }
            m_derived.push_back(t);
            // The source points into m_derived, so that container must not move its elements as it
            // grows.
            addSource(Source{a, a, &m_derived.back()});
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
    // Hints may stand on either side of the alias, as in Orders WITH (NOLOCK) o and Orders o
    // (NOLOCK), hence the two calls.
    skipHints();
    const QString a = alias();
    skipHints();
    // For a table the schema does not know, find() gives null; the key loop in selectCore() passes
    // over such a source.
    addSource(Source{a, name, m_schema.find(name)});
    return a.isEmpty() ? name : name + u' ' + a;
}

} // namespace Ado::Dialect::Internal
