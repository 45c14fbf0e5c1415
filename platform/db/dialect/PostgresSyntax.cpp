// PostgreSQL's words: text columns are "C" (binary) and compare through
// shop_norm, the collation key (PostgresSupport); a literal's key is
// computed here. Dates are timestamp(0); Null sorts highest unless told.

#include "EngineSyntax.h"
#include "Functions.h"

namespace Ado::Dialect::Internal {

namespace {

// The text a pattern key '%x%' or '%xy%' asks for anywhere (a one-character
// class such as [_] standing for its character), or empty when the pattern
// asks for anything else.
QString shortTextAnywhere(const QString& key)
{
    if (key.size() < 3 || !key.startsWith(u'%') || !key.endsWith(u'%')) return {};
    QString text;
    for (qsizetype i = 1; i < key.size() - 1; ++i) {
        const QChar c = key.at(i);
        if (c == u'[' && i + 2 < key.size() - 1 && key.at(i + 2) == u']') {
            text += key.at(i + 1);
            i += 2;
        } else if (c == u'%' || c == u'_' || c == u'[') {
            return {};
        } else {
            text += c;
        }
    }
    return text.size() <= 2 ? text : QString();
}

// Digits and the hyphen: characters that are their own collation key, that
// no other ASCII character has for its key, and that NFKC neither joins with
// a neighbour nor leaves where it finds them in a text holding other
// characters. An ASCII text's key is that text in upper case without its
// trailing blanks, so it holds such characters exactly where the text
// itself does.
bool ownKeyCharacters(const QString& text)
{
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'-') return false;
    return true;
}

class PostgresSyntax final : public EngineSyntax {
public:
    QString explain() const override { return QStringLiteral("EXPLAIN "); }
    QString truncate(const QString& table) const override { return QStringLiteral("TRUNCATE TABLE ") + table; }

    QString dropTables(const QString& kind, const QString& ifExists, const QStringList& names,
                       const Diagnostics&) const override
    {
        return QStringLiteral("DROP ") + kind + u' ' + ifExists + names.join(QLatin1String(", "));
    }

    QString addColumns(const QString& table, const QStringList& defs, const Diagnostics&) const override
    {
        QStringList adds = defs;
        for (QString& d : adds) d.prepend(QStringLiteral("ADD COLUMN "));
        return QStringLiteral("ALTER TABLE ") + table + u' ' + adds.join(QLatin1String(", "));
    }

    QString columnType(const TypeSpec& ts) const override
    {
        const QString& b = ts.base;
        if (textType(b)) {
            const bool sized = ts.len > 0 && b != u"TEXT" && b != u"NTEXT";
            return (sized ? QStringLiteral("varchar(%1)").arg(ts.len) : QStringLiteral("text")) + QStringLiteral(" COLLATE \"C\"");
        }
        if (dateType(b)) return QStringLiteral("timestamp(0)");
        if (b == u"BIGINT") return QStringLiteral("bigint");
        if (b == u"INT" || b == u"INTEGER") return QStringLiteral("integer");
        if (b == u"SMALLINT" || b == u"TINYINT" || b == u"BIT") return QStringLiteral("smallint");
        if (b == u"NUMERIC" || b == u"DECIMAL")
            return QStringLiteral("numeric(%1,%2)").arg(ts.prec > 0 ? ts.prec : 18).arg(std::max(ts.scale, 0));
        if (b == u"MONEY") return QStringLiteral("numeric(19,4)");
        if (b == u"SMALLMONEY") return QStringLiteral("numeric(10,4)");
        if (b == u"FLOAT") return QStringLiteral("double precision");
        if (b == u"REAL") return QStringLiteral("real");
        if (b == u"IMAGE" || b == u"VARBINARY" || b == u"BINARY") return QStringLiteral("bytea");
        return {};
    }

    // An index on a text column is built on its collation key, which is
    // what the rewritten comparisons use (and a unique index then refuses
    // two texts the collation takes as equal).
    QString indexTerm(const QString& column, bool text, bool desc, bool key) const override
    {
        QString term = text ? QStringLiteral("shop_norm(") + column + u')' : column;
        if (desc) term += QStringLiteral(" DESC");
        return key ? term : term + nullOrder(desc);
    }

    // A text column is indexed by its key, an expression of the column: the
    // server reads a query from the index alone only when the columns that
    // the query's expressions name are in it, so the key's text columns are
    // included beside the clause's own.
    QString indexInclude(const QStringList& keyTerms, const QStringList& keyTexts, const QStringList& included) const override
    {
        QStringList extra = keyTexts;
        for (const QString& c : included)
            if (!extra.contains(c, Qt::CaseInsensitive)) extra << c;
        return u'(' + keyTerms.join(QLatin1String(", ")) + QStringLiteral(") INCLUDE (") + extra.join(QLatin1String(", "))
            + u')';
    }

    QString asText(const Expr& e) const override
    {
        if (e.type == T::Text || e.lit == Expr::Param) return e.sql;
        return QStringLiteral("CAST(") + e.sql + QStringLiteral(" AS text)");
    }
    QString keyed(const Expr& e) const override
    {
        if (e.lit == Expr::Str) return quote(TextKey(e.valueFor(LiteralUse::Key)));
        return QStringLiteral("shop_norm(") + asText(e) + u')';
    }
    QString operand(const Expr& e) const override { return keyed(e); }
    QString collated(const Expr& e) const override { return keyed(e); }
    QString keyOrder() const override { return QStringLiteral(" COLLATE \"C\""); }
    QString textOrder(const Expr& e) const override
    {
        return QStringLiteral("shop_norm(") + asText(e) + QStringLiteral(") COLLATE \"C\"");
    }
    QString nullOrder(bool desc) const override
    {
        return desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }

    QString groupSpelling(const Expr& item, bool byColumn) const override
    {
        if (byColumn) return QStringLiteral("min(") + item.sql + u')';
        const QString inner = item.atomic ? item.sql : u'(' + item.sql + u')';
        return QStringLiteral("min(") + inner + QStringLiteral(" COLLATE \"C\")");
    }
    QString unionSpelling(const QString& name) const override
    {
        return QStringLiteral("min(") + name + QStringLiteral(" COLLATE \"C\") AS ") + name;
    }
    QString unionKey(const QString& name) const override { return QStringLiteral("shop_norm(") + name + u')'; }
    bool ordersSetOutside() const override { return true; }
    bool ordersByExpression() const override { return true; }

    QString textInSubquery(const Expr& a, const QString& no, const QString& query) const override
    {
        return keyed(a) + u' ' + no + QStringLiteral("IN (SELECT shop_norm(shop_in.v) FROM (") + query
            + QStringLiteral(") AS shop_in(v))");
    }

    // A plain prefix is the range alone: the planner would take the range
    // and the LIKE beside it for two restrictions each as selective as the
    // prefix, think a thousandth of the matches there, and choose its plan
    // (a sort of every match, a join repeated per row) by that.
    QString prefixRange(const Expr& column, const QString& lo, const QString& hi, const QString& match, bool exact) const override
    {
        const QString key = QStringLiteral("shop_norm(") + column.sql + u')';
        return u'(' + key + QStringLiteral(" >= ") + lo + keyOrder() + QStringLiteral(" AND ") + key + QStringLiteral(" < ")
            + hi + keyOrder() + (exact ? QString() : QStringLiteral(" AND ") + match) + u')';
    }

    // LIKE on the keys; a pattern with a [...] class becomes SIMILAR TO,
    // which knows classes. A pattern that asks only for one or two
    // characters anywhere ('%37%') is the search for them in the key: no
    // index of a text's parts serves so short a text (a trigram index
    // would hand over every entry it holds, each then checked again), and
    // strpos is what the LIKE itself does, so the planner reads the table
    // once.
    QString likeMatch(const Expr& a, const Expr& b, const Expr* esc, const QString& no, const Diagnostics& d) const override
    {
        if (b.lit == Expr::Str && !esc) {
            const QString text = shortTextAnywhere(TextKey(b.value()));
            // Digits in an ASCII text (a phone number's tail) are found in
            // the text itself, by the byte matching of LIKE: the key, whose
            // body works on the text several times over, is made only for a
            // text holding other characters. The same rows as the search in
            // the key, and the same Null for a Null.
            if (!text.isEmpty() && a.lit == Expr::None && ownKeyCharacters(text)) {
                const QString v = a.atomic ? asText(a) : u'(' + asText(a) + u')';
                const QString found = QStringLiteral("(%1 LIKE '%%2%' ESCAPE '' OR (octet_length(%1) <> char_length(%1) AND "
                                                     "strpos(shop_norm(%1), '%2') > 0))")
                                          .arg(v, text);
                return no.isEmpty() ? found : QStringLiteral("NOT ") + found;
            }
            if (!text.isEmpty())
                return QStringLiteral("strpos(") + keyed(a) + QStringLiteral(", ") + quote(text)
                    + (no.isEmpty() ? QStringLiteral(") > 0") : QStringLiteral(") = 0"));
        }
        if (b.lit == Expr::Str && b.value().contains(u'[')) {
            if (esc) d.fail(QStringLiteral("LIKE with both [...] and ESCAPE is not supported"));
            return keyed(a) + u' ' + no + QStringLiteral("SIMILAR TO ") + quote(LikeToSimilar(TextKey(b.value())));
        }
        QString escape = QStringLiteral("''");
        if (esc) {
            if (esc->lit != Expr::Str || esc->value().size() != 1) d.fail(QStringLiteral("ESCAPE takes one character"));
            escape = quote(TextKey(esc->value()));
        }
        return keyed(a) + u' ' + no + QStringLiteral("LIKE ") + keyed(b) + QStringLiteral(" ESCAPE ") + escape;
    }

    QString now() const override { return QStringLiteral("LOCALTIMESTAMP(0)"); }
    QString decimalDivision(const Expr&, const Expr&) const override { return {}; }

    void checkOperator(const QString& op, const Diagnostics& d) const override
    {
        if (op == u"^") d.fail(QStringLiteral("Bitwise exclusive or is not supported"));
    }

    QString formatDate(const QString& date, const DateStyle& style) const override
    {
        return QStringLiteral("to_char(") + date + QStringLiteral(", '") + QLatin1String(style.toChar) + QStringLiteral("')");
    }
    QString castToText(const QString& value) const override { return QStringLiteral("CAST(") + value + QStringLiteral(" AS text)"); }
    Expr dateValue(Expr literal) const override
    {
        literal.sql = QStringLiteral("CAST(") + literal.sql + QStringLiteral(" AS timestamp(0))");
        literal.lit = Expr::None;
        return literal;
    }
    QString textToWhole(const QString& text) const override
    {
        return QStringLiteral("CAST(shop_num(") + text + QStringLiteral(") AS bigint)");
    }
    QString toWhole(const QString& number) const override
    {
        return QStringLiteral("CAST(trunc(") + number + QStringLiteral(") AS bigint)");
    }
    QString toDecimal(const Expr& x, int prec, int scale) const override
    {
        const QString target = scale < 0 ? QStringLiteral("double precision")
                                         : QStringLiteral("numeric(%1,%2)").arg(prec > 0 ? prec : 18).arg(scale);
        const QString inner = texty(x) ? QStringLiteral("shop_num(") + x.sql + u')' : x.sql;
        return QStringLiteral("CAST(") + inner + QStringLiteral(" AS ") + target + u')';
    }

    const char* spelling(const Function& f) const override { return f.postgres; }
};

} // namespace

const EngineSyntax& postgresSyntax()
{
    static const PostgresSyntax s;
    return s;
}

} // namespace Ado::Dialect::Internal
