// A full query: selects joined by UNION, EXCEPT or INTERSECT, and its
// order.

#include "Translator.h"

#include <QSet>

namespace Ado::Dialect::Internal {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A full query: select cores joined by UNION/EXCEPT/INTERSECT, then
// ORDER BY. `top` marks the statement's own query (not a subquery).
QString Translator::query(bool top, bool view, Core* firstOut)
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
    if (accept("ORDER")) order = orderBy(first);

    // A column of a UNION may take Null from another of its selects.
    if (compound)
        for (OrderItem& o : order) o.e.notNull = false;

    // An aggregate without GROUP BY gives one row: an order is pointless
    // there, and PostgreSQL refuses one on a plain column.
    if (!compound && first.aggregate && !first.grouped) order.clear();

    const bool firstRow = (top || !first.top.isEmpty()) && !view && !compound && !first.distinct
        && !first.grouped && !first.aggregate;
    if (firstRow && !first.keys.isEmpty()) {
        if (order.size() <= kSearchedInARow) {
            for (const Expr& k : first.keys) {
                bool present = false;
                for (const OrderItem& o : order) {
                    ++m_work;
                    if (o.e.column && sameText(o.e.sql.section(u'.', -1), k.sql.section(u'.', -1))) present = true;
                }
                if (!present) order << OrderItem{k, QString(), -1};
            }
        } else {
            NameIndex<bool> ordered;   // the columns ordered by already, by name
            for (const OrderItem& o : order) {
                ++m_work;
                if (o.e.column) ordered.add(o.e.sql.section(u'.', -1), true);
            }
            for (const Expr& k : first.keys) {
                const QString name = k.sql.section(u'.', -1);
                if (ordered.first(name, sameText, m_work)) continue;
                order << OrderItem{k, QString(), -1};
                ordered.add(name, true);
            }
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

    QString sql;
    std::optional<QString> grouped;
    if (compound && onlyUnion && texts.contains(true)) grouped = unionGrouped(parts, first, texts);
    sql = grouped ? *grouped : parts.join(u' ');
    const bool wrap = m_syntax.ordersSetOutside() && (compound || first.distinct)
        && std::any_of(order.begin(), order.end(), [](const OrderItem& o) { return o.e.type == T::Text; });
    if (!order.isEmpty()) {
        QStringList items;
        for (const OrderItem& o : order) {
            if (wrap || grouped) {
                QString name = o.ref >= 0 ? first.items[o.ref].name : (o.e.column ? o.e.sql.section(u'.', -1) : QString());
                if (name.isEmpty()) fail(QStringLiteral("ORDER BY of a UNION or DISTINCT names a column that is not selected"));
                Expr byName = o.e;
                byName.sql = name;
                items << orderTerm(byName) + o.dir + nullOrder(o);
            } else if (o.ref >= 0 && m_syntax.ordersByExpression() && o.e.type == T::Text) {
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

// ORDER BY of a query whose first select is `first`: an item names a
// selected column by its position or its name, or is an expression on the
// first select's tables.
QList<Translator::OrderItem> Translator::orderBy(const Core& first)
{
    expect("BY");
    Scope* saved = m_scope;
    m_scope = first.scope.get();
    NameIndex<int> names;   // the selected items by name, built when a name is met
    bool named = false;
    QList<OrderItem> order;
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
                const QString name = nameOf(cur());
                if (first.items.size() <= kSearchedInARow) {
                    for (int k = 0; k < first.items.size(); ++k) {
                        ++m_work;
                        if (!first.items[k].star && sameText(first.items[k].name, name)) {
                            it.ref = k;
                            break;
                        }
                    }
                } else {
                    if (!named) {
                        for (int k = 0; k < first.items.size(); ++k) {
                            ++m_work;
                            if (!first.items[k].star) names.add(first.items[k].name, k);
                        }
                        named = true;
                    }
                    const int* k = names.first(name, sameText, m_work);
                    it.ref = k ? *k : -1;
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
    return order;
}

// Null sorts below every value, as on SQL Server: first ascending, last
// descending. Key columns hold no Null and keep a plain order, which an
// index serves.
QString Translator::nullOrder(const OrderItem& o) const
{
    if (o.e.notNull || o.e.lit != Expr::None) return {};
    return m_syntax.nullOrder(!o.dir.isEmpty());
}

QString Translator::orderTerm(const Expr& e) const
{
    if (e.type != T::Text) return e.sql;
    return m_syntax.textOrder(e);
}

} // namespace Ado::Dialect::Internal
