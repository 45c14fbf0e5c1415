// SQLite's words: text columns are declared COLLATE JACI (the shop
// collation, registered by PrepareSqlite), so a comparison only has to
// mark one side; dates are texts "yyyy-mm-dd hh:mm:ss"; numbers in text
// go through shop_num.

#include "EngineSyntax.h"
#include "Functions.h"

namespace Ado::Dialect::Internal {

namespace {

QString collate(const Expr& e)
{
    return (e.atomic ? e.sql : u'(' + e.sql + u')') + QStringLiteral(" COLLATE JACI");
}

class SqliteSyntax final : public EngineSyntax {
public:
    QString explain() const override { return QStringLiteral("EXPLAIN QUERY PLAN "); }
    QString truncate(const QString& table) const override { return QStringLiteral("DELETE FROM ") + table; }

    QString dropTables(const QString& kind, const QString& ifExists, const QStringList& names,
                       const Diagnostics& d) const override
    {
        if (names.size() > 1) d.fail(QStringLiteral("SQLite drops one table at a time"));
        return QStringLiteral("DROP ") + kind + u' ' + ifExists + names.join(QLatin1String(", "));
    }

    QString addColumns(const QString& table, const QStringList& defs, const Diagnostics& d) const override
    {
        if (defs.size() > 1) d.fail(QStringLiteral("SQLite adds one column at a time"));
        return QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + defs.first();
    }

    QString columnType(const TypeSpec& ts) const override
    {
        const QString& b = ts.base;
        if (textType(b)) {
            const bool sized = ts.len > 0 && b != u"TEXT" && b != u"NTEXT";
            return (sized ? QStringLiteral("VARCHAR(%1)").arg(ts.len) : QStringLiteral("TEXT")) + QStringLiteral(" COLLATE JACI");
        }
        if (dateType(b)) return QStringLiteral("DATETIME");
        if (b == u"BIGINT" || b == u"INT" || b == u"INTEGER" || b == u"SMALLINT" || b == u"TINYINT" || b == u"BIT")
            return QStringLiteral("INTEGER");
        if (b == u"NUMERIC" || b == u"DECIMAL") {
            const int p = ts.prec > 0 ? ts.prec : 18, s = std::max(ts.scale, 0);
            return s == 0 ? QStringLiteral("INTEGER") : QStringLiteral("NUMERIC(%1,%2)").arg(p).arg(s);
        }
        if (b == u"MONEY") return QStringLiteral("NUMERIC(19,4)");
        if (b == u"SMALLMONEY") return QStringLiteral("NUMERIC(10,4)");
        if (b == u"FLOAT" || b == u"REAL") return QStringLiteral("REAL");
        if (b == u"IMAGE" || b == u"VARBINARY" || b == u"BINARY") return QStringLiteral("BLOB");
        return {};
    }

    QString indexTerm(const QString& column, bool, bool desc, bool) const override
    {
        return desc ? column + QStringLiteral(" DESC") : column;
    }

    // SQLite knows no INCLUDE: the columns follow the key's, where a query
    // reads them from the index all the same.
    QString indexInclude(const QStringList& keyTerms, const QStringList&, const QStringList& included) const override
    {
        return u'(' + (keyTerms + included).join(QLatin1String(", ")) + u')';
    }

    QString asText(const Expr& e) const override { return e.sql; }
    QString keyed(const Expr& e) const override { return collate(e); }
    QString operand(const Expr& e) const override { return e.sql; }
    QString collated(const Expr& e) const override { return e.column ? e.sql : collate(e); }
    QString keyOrder() const override { return {}; }
    QString textOrder(const Expr& e) const override { return collate(e); }
    // SQLite sorts Null lowest already.
    QString nullOrder(bool) const override { return {}; }

    QString groupSpelling(const Expr& item, bool) const override
    {
        const QString inner = item.atomic ? item.sql : u'(' + item.sql + u')';
        return QStringLiteral("min(") + inner + QStringLiteral(" COLLATE BINARY)");
    }
    QString unionSpelling(const QString& name) const override
    {
        return QStringLiteral("min(") + name + QStringLiteral(" COLLATE BINARY) AS ") + name;
    }
    QString unionKey(const QString& name) const override { return name + QStringLiteral(" COLLATE JACI"); }
    bool ordersSetOutside() const override { return false; }
    bool ordersByExpression() const override { return false; }

    QString textInSubquery(const Expr& a, const QString& no, const QString& query) const override
    {
        return collated(a) + u' ' + no + QStringLiteral("IN (") + query + u')';
    }

    // A plain prefix is the range alone: like() would only say again, row
    // by row, what the range has said.
    QString prefixRange(const Expr& column, const QString& lo, const QString& hi, const QString& match, bool exact) const override
    {
        return u'(' + column.sql + QStringLiteral(" >= ") + lo + QStringLiteral(" AND ") + column.sql + QStringLiteral(" < ")
            + hi + (exact ? QString() : QStringLiteral(" AND ") + match) + u')';
    }

    // SQLite takes a comparison of a column for proof that the column is not
    // Null, never a function such as like(); every text is >= '' under the
    // collation.
    QString likeOnColumn(const Expr& column, const QString& match) const override
    {
        return u'(' + column.sql + QStringLiteral(" >= '' AND ") + match + u')';
    }

    // like() is replaced by the collation's own (PrepareSqlite).
    QString likeMatch(const Expr& a, const Expr& b, const Expr* esc, const QString& no, const Diagnostics&) const override
    {
        return a.sql + u' ' + no + QStringLiteral("LIKE ") + b.sql + (esc ? QStringLiteral(" ESCAPE ") + esc->sql : QString());
    }

    QString now() const override { return QStringLiteral("strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"); }

    // SQLite keeps a whole decimal value (300.0000 money) as an integer and
    // would divide it as one.
    QString decimalDivision(const Expr& a, const Expr& b) const override
    {
        return QStringLiteral("CAST(") + a.sql + QStringLiteral(" AS REAL) / ") + b.sql;
    }

    void checkOperator(const QString&, const Diagnostics&) const override {}

    QString formatDate(const QString& date, const DateStyle& style) const override
    {
        return QStringLiteral("strftime('") + QLatin1String(style.strftime) + QStringLiteral("', ") + date + u')';
    }
    QString castToText(const QString& value) const override { return QStringLiteral("CAST(") + value + QStringLiteral(" AS TEXT)"); }
    Expr dateValue(Expr literal) const override { return literal; }
    QString textToWhole(const QString& text) const override { return QStringLiteral("shop_num(") + text + QStringLiteral(", 0)"); }
    QString toWhole(const QString& number) const override { return QStringLiteral("CAST(") + number + QStringLiteral(" AS INTEGER)"); }
    QString toDecimal(const Expr& x, int, int scale) const override
    {
        return QStringLiteral("shop_num(") + x.sql + QStringLiteral(", ") + QString::number(scale) + u')';
    }

    const char* spelling(const Function& f) const override { return f.sqlite; }
};

} // namespace

const EngineSyntax& sqliteSyntax()
{
    static const SqliteSyntax s;
    return s;
}

} // namespace Ado::Dialect::Internal
