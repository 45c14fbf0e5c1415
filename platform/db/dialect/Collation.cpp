// Texts compared, grouped and made distinct under the shop collation.

#include "Translator.h"

#include <QSet>

namespace Ado::Dialect::Internal {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The smaller of two indexes found, either possibly missing.
int earlier(int best, const int* found)
{
    return found && (best < 0 || *found < best) ? *found : best;
}

} // namespace

// GROUP BY a text groups by the collation: on PostgreSQL by its key. A
// grouped text in the select list then shows the smallest of the group's
// spellings (binary order), the same on both engines. Each selected item
// takes the first grouped text that names it: a column by its name (a
// qualified and an unqualified name of the same column meet, two names
// qualified differently do not), any other expression by its text.
QString Translator::groupTexts(const QList<Expr>& groupBy, QList<SelItem>& items) const
{
    const bool star = std::any_of(items.begin(), items.end(), [](const SelItem& i) { return i.star; });
    auto same = [](const QString& a, const QString& b) {
        if (sameText(a, b)) return true;
        if (a.contains(u'.') && b.contains(u'.')) return false;
        return sameText(a.section(u'.', -1), b.section(u'.', -1));
    };
    const bool few = groupBy.size() <= kSearchedInARow;
    QStringList out;
    QList<int> textGroups;
    NameIndex<int> byName, unqualified, qualifiedByLast;
    QHash<QString, int> byText;
    for (int k = 0; k < groupBy.size(); ++k) {
        const Expr& g = groupBy[k];
        const bool text = !star && g.type == T::Text && g.lit == Expr::None;
        if (!text) {
            out << g.sql;
            continue;
        }
        out << m_syntax.collated(g);
        textGroups << k;
        ++m_work;
        if (few) continue;
        if (!g.column) {
            if (!byText.contains(g.sql)) byText.insert(g.sql, k);
            continue;
        }
        byName.add(g.sql, k);
        if (g.sql.contains(u'.')) qualifiedByLast.add(g.sql.section(u'.', -1), k);
        else unqualified.add(g.sql, k);
    }
    if (textGroups.isEmpty()) return out.join(QLatin1String(", "));
    for (SelItem& it : items) {
        ++m_work;
        const QString& a = it.e.sql;
        int k = -1;
        if (few) {
            for (int t : textGroups) {
                ++m_work;
                const Expr& g = groupBy[t];
                if (g.column ? it.e.column && same(a, g.sql) : !it.e.column && a == g.sql) {
                    k = t;
                    break;
                }
            }
        } else if (!it.e.column) {
            k = byText.value(a, -1);
        } else if (a.contains(u'.')) {
            k = earlier(k, byName.first(a, sameText, m_work));
            k = earlier(k, unqualified.first(a.section(u'.', -1), sameText, m_work));
        } else {
            k = earlier(k, byName.first(a, sameText, m_work));
            k = earlier(k, qualifiedByLast.first(a, sameText, m_work));
        }
        if (k < 0) continue;
        it.e.sql = m_syntax.groupSpelling(it.e, groupBy[k].column);
        it.e.column = false;
        it.e.atomic = true;
    }
    return out.join(QLatin1String(", "));
}

// A UNION of texts removes duplicates under the collation: the rows of all
// its selects are grouped by every column, and a text column shows the
// smallest of the equal spellings (binary order), as grouping does
// elsewhere. Nothing when a column has no name of its own to group by.
std::optional<QString> Translator::unionGrouped(QStringList parts, const Core& first, const QList<bool>& texts) const
{
    QSet<QString> names;
    bool named = true;
    for (const SelItem& it : first.items) {
        if (it.star || it.name.isEmpty() || names.contains(it.name.toUpper())) named = false;
        names.insert(it.name.toUpper());
    }
    if (!named) return std::nullopt;
    QStringList select, group;
    for (int k = 0; k < first.items.size(); ++k) {
        const QString& n = first.items[k].name;
        if (!texts[k]) {
            select << n;
            group << n;
        } else {
            select << m_syntax.unionSpelling(n);
            group << m_syntax.unionKey(n);
        }
    }
    for (int k = 1; k < parts.size(); k += 2) parts[k] = QStringLiteral("UNION ALL");
    return QStringLiteral("SELECT ") + select.join(QLatin1String(", ")) + QStringLiteral(" FROM (") + parts.join(u' ')
        + QStringLiteral(") AS shop_u GROUP BY ") + group.join(QLatin1String(", "));
}

Expr Translator::compare(Expr a, QString op, Expr b) const
{
    if (op == u"!=") op = QStringLiteral("<>");
    else if (op == u"!<") op = QStringLiteral(">=");
    else if (op == u"!>") op = QStringLiteral("<=");
    if (a.type == T::Date && b.lit == Expr::Str) b = dateLiteral(b);
    else if (b.type == T::Date && a.lit == Expr::Str) a = dateLiteral(a);
    else if (isNum(a.type) && texty(b)) b = toNumber(b, a.type == T::Int);
    else if (isNum(b.type) && texty(a)) a = toNumber(a, b.type == T::Int);
    else if ((texty(a) && (texty(b) || b.lit == Expr::Param)) || (texty(b) && a.lit == Expr::Param)) {
        const bool ordering = op != u"=" && op != u"<>";
        return make(m_syntax.operand(a) + u' ' + op + u' ' + m_syntax.keyed(b) + (ordering ? m_syntax.keyOrder() : QString()),
                    T::Unknown);
    }
    return make(a.sql + u' ' + op + u' ' + b.sql, T::Unknown);
}

// A text IN (SELECT text ...) compares under the collation.
Expr Translator::inSubquery(const Expr& a, const QString& no)
{
    const int open = m_p, close = m_match[open];
    Core first;
    const QString q = region(open + 1, close, [&] { return query(false, false, &first); });
    m_p = close + 1;
    const bool text = texty(a) && !first.items.isEmpty() && first.items.first().e.type == T::Text;
    if (!text) return make(a.sql + u' ' + no + QStringLiteral("IN (") + q + u')', T::Unknown);
    return make(m_syntax.textInSubquery(a, no, q), T::Unknown);
}

Expr Translator::inList(Expr a, QList<Expr> items, const QString& no) const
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
        for (const Expr& e : items) out << m_syntax.operand(e);
        return make(m_syntax.keyed(a) + u' ' + no + QStringLiteral("IN (") + out.join(QLatin1String(", ")) + u')', T::Unknown);
    }
    for (const Expr& e : items) out << e.sql;
    return make(a.sql + u' ' + no + QStringLiteral("IN (") + out.join(QLatin1String(", ")) + u')', T::Unknown);
}

Expr Translator::between(Expr a, Expr lo, Expr hi, const QString& no) const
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
        return make(m_syntax.keyed(a) + m_syntax.keyOrder() + u' ' + no + QStringLiteral("BETWEEN ") + m_syntax.operand(lo)
                        + QStringLiteral(" AND ") + m_syntax.operand(hi),
                    T::Unknown);
    }
    return make(a.sql + u' ' + no + QStringLiteral("BETWEEN ") + lo.sql + QStringLiteral(" AND ") + hi.sql, T::Unknown);
}

} // namespace Ado::Dialect::Internal
