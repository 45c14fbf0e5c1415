// Values converted as SQL Server converts them: literals to dates and
// numbers, CONVERT and CAST.

#include "Functions.h"
#include "Translator.h"

namespace Ado::Dialect::Internal {

// The copy keeps its literal kind but takes the canonical text in both sql and raw and the type
// Date. Callers therefore treat it as a date from then on, and convert can cut its text at fixed
// positions.
Expr Translator::dateLiteral(const Expr& e) const
{
    const auto d = CanonicalDate(e.valueFor(LiteralUse::Date));
    if (!d) fail(QStringLiteral("'%1' is not a date").arg(e.raw));
    Expr out = e;
    out.sql = quote(*d);
    out.raw = *d;
    out.converted = LiteralUse::Date;
    out.type = T::Date;
    return out;
}

// With whole set, a text refused as a whole number is tried again as any number, so '1.5' against
// an integer stays 1.5 and is typed Dec by its point. Anything that is neither a text literal nor
// of type Text comes back unchanged, so between can pass its bounds without checking them.
Expr Translator::toNumber(const Expr& e, bool whole) const
{
    if (e.lit == Expr::Str) {
        auto n = CanonicalNumber(e.value(), whole);
        if (!n) n = CanonicalNumber(e.raw, false);
        if (!n) fail(QStringLiteral("'%1' is not a number").arg(e.raw));
        Expr out;
        out.sql = *n;
        out.raw = *n;
        out.lit = Expr::Num;
        out.type = n->contains(u'.') ? T::Dec : T::Int;
        return out;
    }
    if (e.type == T::Text) return make(QStringLiteral("shop_num(") + e.sql + u')', T::Dec, true);
    return e;
}

Expr Translator::convert(const TypeSpec& ts, const Expr& x, int style) const
{
    const QString& b = ts.base;
    if (textType(b)) {
        // A date takes this path even without a style. A text never does: its style is ignored and
        // only its length counts below.
        if (x.type == T::Date || (style >= 0 && x.type != T::Text)) {
            if (x.type != T::Date && x.type != T::Unknown) fail(QStringLiteral("CONVERT with a style needs a date"));
            const DateStyle* dateStyle = FindDateStyle(style);
            if (!dateStyle) fail(QStringLiteral("CONVERT style %1 is not supported").arg(style));
            QString s = m_syntax.formatDate(x.sql, *dateStyle);
            // MAX (-2) and a missing length (-1) leave the date whole; a length of 10 on a wider
            // style keeps the first 10 characters.
            if (ts.len > 0 && ts.len < dateStyle->width) s = QStringLiteral("substr(") + s + QStringLiteral(", 1, ") + QString::number(ts.len) + u')';
            return make(s, T::Text, true);
        }
        if (x.type == T::Text || x.lit == Expr::NullLit) {
            // A text takes the target's length: varchar and char count
            // Shift-JIS bytes, nvarchar and nchar characters; a character
            // that would be split is left out; char and nchar are filled
            // with blanks. CONVERT(VARCHAR, x) without a length is 30.
            const bool fixed = b == u"CHAR" || b == u"NCHAR";
            const bool bytes = b == u"CHAR" || b == u"VARCHAR";
            // Only these four types default to 30. MAX and the other text types stay at zero or
            // below, and the next line hands their value back uncut.
            const int len = ts.len == -1 && (fixed || b == u"VARCHAR" || b == u"NVARCHAR") ? 30 : ts.len;
            if (x.lit == Expr::NullLit || len <= 0) return x;
            // A literal is fitted here, so the engine has no call to make: 'abc' as NCHAR(5) is
            // written with two blanks after it.
            if (x.lit == Expr::Str) {
                Expr e = x;
                e.raw = FitText(x.value(), len, bytes, fixed);
                e.sql = quote(e.raw);
                return e;
            }
            // VARCHAR(20) gives shop_fit(x, 20, 1, 0) and NCHAR(5) gives shop_fit(x, 5, 0, 1):
            // length, bytes, padding.
            return make(QStringLiteral("shop_fit(") + x.sql + QStringLiteral(", ") + QString::number(len)
                            + (bytes ? QStringLiteral(", 1, ") : QStringLiteral(", 0, ")) + (fixed ? u'1' : u'0') + u')',
                        T::Text, true);
        }
        if (x.lit == Expr::Num) {
            Expr e = make(quote(x.value()), T::Text, true);
            e.lit = Expr::Str;
            e.raw = x.raw;
            return e;
        }
        return make(m_syntax.castToText(x.sql), T::Text, true);
    }
    if (dateType(b)) {
        if (x.type == T::Date) return x;
        // The NULL is typed as a date, so a text literal compared with it is read as a date too.
        if (x.lit == Expr::NullLit) return make(QStringLiteral("NULL"), T::Date, true);
        // The date is read during translation, which needs the value itself; a column or parameter
        // has none yet.
        if (x.lit != Expr::Str) fail(QStringLiteral("CONVERT to a date is supported for date literals only"));
        Expr e = dateLiteral(x);
        // DATE drops the time: 2024-03-05 14:30:00 becomes 2024-03-05 00:00:00. The sql is quoted
        // again to stay in step with raw.
        if (b == u"DATE") {
            e.raw = e.value().left(10) + QStringLiteral(" 00:00:00");
            e.sql = quote(e.raw);
        }
        return m_syntax.dateValue(e);
    }
    if (intType(b)) {
        if (x.lit == Expr::Str) return toNumber(x, true);
        if (x.type == T::Int || x.lit == Expr::Num) return x;
        if (x.type == T::Text) return make(m_syntax.textToWhole(x.sql), T::Int, true);
        return make(m_syntax.toWhole(x.sql), T::Int, true);
    }
    if (decType(b)) {
        int scale = ts.scale;
        // DECIMAL without a scale means scale 0, so it counts as whole, as in columnTypeOf;
        // DECIMAL(10,2) is Dec.
        if (b == u"NUMERIC" || b == u"DECIMAL") scale = std::max(ts.scale, 0);
        else if (b == u"MONEY" || b == u"SMALLMONEY") scale = 4;
        const T type = scale == 0 ? T::Int : T::Dec;
        // A whole number has no decimals to round, so it passes through and stays Int even for
        // DECIMAL(10,2).
        if (x.type == T::Int && scale >= 0) return make(x.sql, T::Int, x.atomic);
        return make(m_syntax.toDecimal(x, ts.prec, scale), type, true);
    }
    fail(QStringLiteral("CONVERT to %1 is not supported").arg(b));
}

} // namespace Ado::Dialect::Internal
