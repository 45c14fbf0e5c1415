// Calls of SQL Server functions, written from the table of functions.

#include "Functions.h"
#include "Translator.h"

namespace Ado::Dialect::Internal {

// Starts on the opening parenthesis and ends after the closing one. Empty parentheses give an
// empty list, which GETDATE() needs.
QList<Expr> Translator::arguments()
{
    QList<Expr> args;
    expectP("(");
    if (acceptP(")")) return args;
    do args << expr(); while (acceptP(","));
    expectP(")");
    return args;
}

// Both limits are inclusive. Callers check here before they index into the list.
void Translator::arity(const QString& name, const QList<Expr>& args, int min, int max) const
{
    if (args.size() < min || args.size() > max)
        fail(QStringLiteral("%1 takes %2 arguments").arg(name).arg(min == max ? QString::number(min)
                                                                                : QStringLiteral("%1 to %2").arg(min).arg(max)));
}

// Called on the function's name with a parenthesis after it, as primary() has checked. Unsupported
// names are refused before their arguments are read. Functions whose arguments are not a plain
// list come next, since arguments() could not read a type, DISTINCT or *. The rest are read as a
// list and then rewritten or passed on.
Expr Translator::function()
{
    const QString name = cur().text;
    const QString f = cur().upper;
    ++m_p;
    const Function* known = FindFunction(f);
    if (known && known->kind == Function::Unsupported) fail(QStringLiteral("The function %1 is not supported").arg(name));

    if (f == u"CONVERT") {
        expectP("(");
        const TypeSpec ts = typeSpec();
        expectP(",");
        const Expr x = expr();
        // -1 stands for no style given; CAST passes the same value, so both forms end in
        // convert().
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
        // The mark is set on the scope that is current at the call, before the argument is read.
        m_scope->aggregate = true;
        if (acceptP("*")) { expectP(")"); return make(QStringLiteral("COUNT(*)"), T::Int, true); }
        const bool distinct = accept("DISTINCT");
        const Expr x = expr();
        expectP(")");
        // Distinct texts are counted once per group of equal spellings.
        const QString arg = distinct && texty(x) ? m_syntax.keyed(x) : x.sql;
        return make(QStringLiteral("COUNT(") + (distinct ? QStringLiteral("DISTINCT ") : QString()) + arg + u')', T::Int, true);
    }
    if (f == u"SUM" || f == u"MAX" || f == u"MIN" || f == u"AVG") {
        expectP("(");
        m_scope->aggregate = true;
        const bool distinct = accept("DISTINCT");
        const Expr x = expr();
        expectP(")");
        T type = x.type;
        // An average of whole numbers is typed as a decimal, so AVG(n) / 2 is divided by the
        // decimal rule in arith().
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
        // The result has the type of the first argument, so the fallback is converted to match it:
        // ISNULL(name, 0) on a text column gives COALESCE(name, '0'). The literal test must come
        // before the general number test, which would match it too and send it to asText() instead
        // of quoting it.
        Expr fallback = a[1];
        const T t = a[0].type;
        if (t == T::Date && fallback.lit == Expr::Str) fallback = dateLiteral(fallback);
        else if (isNum(t) && texty(fallback)) fallback = toNumber(fallback);
        else if (t == T::Text && fallback.lit == Expr::Num) fallback = make(quote(fallback.value()), T::Text, true);
        else if (t == T::Text && isNum(fallback.type)) fallback = make(m_syntax.asText(fallback), T::Text, true);
        return make(QStringLiteral("COALESCE(") + a[0].sql + QStringLiteral(", ") + fallback.sql + u')',
                    t == T::Unknown || t == T::Null ? fallback.type : t, true);
    }
    if (f == u"COALESCE") {
        // Unlike ISNULL, the arguments are not converted; the first known type becomes the type of
        // the call.
        QStringList s;
        T type = T::Unknown;
        for (const Expr& x : a) {
            s << x.sql;
            if (type == T::Unknown || type == T::Null) type = x.type;
        }
        return make(QStringLiteral("COALESCE(") + s.join(QLatin1String(", ")) + u')', type, true);
    }
    if (f == u"GETDATE") {
        arity(name, a, 0, 0);
        return now();
    }
    if (known && known->kind == Function::Rewritten) {
        // The count is checked before a[0] is read and before Render() picks arguments by number.
        // The rewritten functions in the table take at least one argument, so a[0] exists.
        arity(name, a, known->minArgs, known->maxArgs);
        if (known->needsDate && a[0].type != T::Date) fail(QStringLiteral("%1 needs a date column").arg(name));
        return make(Render(m_syntax.spelling(*known), a, m_syntax), known->result == Function::Int ? T::Int : T::Text, true);
    }
    // Passed on as written.
    QStringList s;
    for (const Expr& x : a) s << x.sql;
    // Names not in the table also arrive here and get type Unknown. The number of arguments is not
    // checked on this path, hence the test for an empty list.
    const T type = known && known->result == Function::FirstArgument && !a.isEmpty() ? a[0].type : T::Unknown;
    return make(name + u'(' + s.join(QLatin1String(", ")) + u')', type, true);
}

} // namespace Ado::Dialect::Internal
