// Expressions by their levels of precedence.

#include "Translator.h"

namespace Ado::Dialect::Internal {

// The levels call each other from loosest to tightest: OR, AND, NOT, predicate, additive,
// multiplicative, unary, primary. A level returns its operand unchanged when none of its operators
// follows, so a lone column name comes back from here still marked as a column.
Expr Translator::expr()
{
    const Nest nest(*this);
    return orExpr();
}

// The operands come from andExpr(), which can hold an OR only inside parentheses, a subquery, CASE
// or a call. The text can therefore be joined without adding parentheses.
Expr Translator::orExpr()
{
    Expr a = andExpr();
    while (accept("OR")) {
        const Expr b = andExpr();
        a = joined(std::move(a), u" OR ", b.sql, T::Unknown);
    }
    return a;
}

Expr Translator::andExpr()
{
    Expr a = notExpr();
    while (accept("AND")) {
        const Expr b = notExpr();
        a = joined(std::move(a), u" AND ", b.sql, T::Unknown);
    }
    return a;
}

Expr Translator::notExpr()
{
    if (accept("NOT")) {
        const Nest nest(*this);
        return make(QStringLiteral("NOT ") + notExpr().sql, T::Unknown);
    }
    return predicate();
}

// Must be called with the current token on the opening parenthesis. The closing one comes from
// m_match, and the position is then set just after it.
QString Translator::subquery()
{
    const int open = m_p, close = m_match[open];
    const QString q = region(open + 1, close, [&] { return query(false, false); });
    m_p = close + 1;
    return u'(' + q + u')';
}

// Reads at most one comparison or test after the left operand. In a position where a plain value
// stands, the operand passes through with its type and literal intact, which callers such as
// arguments() and caseExpr() rely on.
Expr Translator::predicate()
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
    // NOT is consumed only when LIKE, IN or BETWEEN comes right after it. Otherwise it stays
    // unread for the caller.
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
        // inSubquery() is called with the parenthesis still unread, while the list below steps
        // over it here.
        if (is("SELECT", 1)) return inSubquery(a, no);
        ++m_p;
        QList<Expr> items;
        do items << additive(); while (acceptP(","));
        expectP(")");
        return inList(a, items, no);
    }
    if (accept("BETWEEN")) {
        // Both bounds are read with additive(), which stops at AND. In x BETWEEN 1 AND 5 AND y = 2
        // the first AND is taken here and the second is left for andExpr().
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

Expr Translator::additive()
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

Expr Translator::multiplicative()
{
    // Operands are read with unary(), one level tighter, so a + b * c reaches arith() as b * c
    // first and then as a plus that product.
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
Expr Translator::arith(Expr a, const QString& op, Expr b) const
{
    // Just the literal NULL is folded here; a column that may hold Null is left to the engine. The
    // result takes the other side's type and stays a Null literal, so a longer chain such as NULL
    // + a + b folds to NULL all the way.
    if (a.lit == Expr::NullLit || b.lit == Expr::NullLit) {
        Expr n = make(QStringLiteral("NULL"), a.lit == Expr::NullLit ? b.type : a.type, true);
        n.lit = Expr::NullLit;
        return n;
    }
    m_syntax.checkOperator(op, *this);
    if (op == u"+") {
        // A parameter or an unresolved column has no known type, so a string literal beside it
        // decides: one that CanonicalNumber() rejects makes '+' a join, otherwise it is an
        // addition. Reading the literal through value() records that the translation depends on
        // it.
        const bool unknownJoinsText = (a.type == T::Unknown && b.lit == Expr::Str && !CanonicalNumber(b.value(), false))
            || (b.type == T::Unknown && a.lit == Expr::Str && !CanonicalNumber(a.value(), false));
        if ((texty(a) && texty(b)) || unknownJoinsText)
            return joined(std::move(a), u" || ", b.sql, T::Text);
    }
    if (a.type == T::Date || b.type == T::Date) fail(QStringLiteral("Date arithmetic is not supported"));
    if (op != u"&" && op != u"|" && op != u"^") {
        // A text is converted when the other side is a number or of unknown type. Two texts are
        // left as they are, and the bit operators convert neither side.
        if (texty(a) && (isNum(b.type) || b.type == T::Unknown)) a = toNumber(a);
        if (texty(b) && (isNum(a.type) || a.type == T::Unknown)) b = toNumber(b);
    }
    T type = T::Unknown;
    // Int with Int stays Int, so 7 / 2 is a whole division. One Dec among two numbers makes the
    // result Dec, and 7.0 / 2 goes on to decimalDivision() below.
    if (a.type == T::Int && b.type == T::Int) type = T::Int;
    else if (isNum(a.type) && isNum(b.type)) type = T::Dec;
    // A decimal divides with its fraction; whole numbers alone still
    // divide as whole numbers.
    if (op == u"/" && type == T::Dec) {
        const QString division = m_syntax.decimalDivision(a, b);
        if (!division.isEmpty()) return make(division, type);
    }
    const QString spaced = u' ' + op + u' ';
    return joined(std::move(a), spaced, b.sql, type);
}

Expr Translator::unary()
{
    if (isP("-") || isP("+") || isP("~")) {
        const QString op = cur().text;
        ++m_p;
        const Nest nest(*this);
        Expr e = unary();
        if (op == u"+") return e;
        if (e.lit == Expr::Num) {
            // The sign is the token's place, not its value.
            e.raw = e.raw.startsWith(u'-') ? e.raw.mid(1) : u'-' + e.raw;
            e.sql = e.raw;
            return e;
        }
        e.sql = op + e.sql;
        // With an operator in front, the piece is no longer a literal or a bare column, so the
        // rewritings meant for those must not pick it up.
        e.lit = Expr::None;
        e.column = false;
        return e;
    }
    return primary();
}

Expr Translator::primary()
{
    const Token t = cur();
    switch (t.kind) {
    case Token::Number: {
        ++m_p;
        Expr e;
        QString v = t.text;
        const bool dec = v.contains(u'.') || v.contains(u'e') || v.contains(u'E');
        // The size check leaves one digit standing, so 000 becomes 0. A number with a point or an
        // exponent keeps its zeros, and .5 becomes 0.5.
        if (!dec) {
            while (v.size() > 1 && v.startsWith(u'0')) v.remove(0, 1);   // 0315 is 315
        } else if (v.startsWith(u'.')) {
            v.prepend(u'0');
        }
        e.sql = v;
        e.raw = v;
        e.token = m_p - 1;
        // The position has already moved on, so the literal's token is m_p - 1. seen() starts it
        // as Free, and it stays so until something reads its value through value() or valueFor().
        LiteralUses::seen(e.token);
        e.lit = Expr::Num;
        e.type = dec ? T::Dec : T::Int;
        return e;
    }
    case Token::String: {
        ++m_p;
        Expr e;
        e.sql = quote(t.text);
        e.raw = t.text;
        e.token = m_p - 1;
        LiteralUses::seen(e.token);
        e.lit = Expr::Str;
        e.type = T::Text;
        return e;
    }
    case Token::Param: {
        ++m_p;
        Expr e;
        // The type stays Unknown: a parameter's meaning is taken from what stands beside it, as in
        // arith().
        e.sql = QStringLiteral("?");
        e.lit = Expr::Param;
        return e;
    }
    case Token::Variable:
        fail(QStringLiteral("Variables are not supported"));
    case Token::Punct:
        if (t.text == u"(") {
            // A subquery used as a value takes the type of its first selected item, which query()
            // hands back in first. With no items the type is Unknown.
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
            // The parentheses are kept in the text, so COLLATE may follow directly. The literal
            // mark survives, so ('abc') is still treated as a string literal, but a column in
            // parentheses no longer counts as a bare column.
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
        // LEFT and RIGHT are reserved for joins but are also function names, so they pass. CASE,
        // NULL and CURRENT_TIMESTAMP had to be tested before this check, and a quoted name skips
        // it.
        if (ReservedWords().contains(t.upper) && !t.is("LEFT") && !t.is("RIGHT"))
            fail(QStringLiteral("Unexpected '%1'").arg(t.text));
        if (isP("(", 1)) return function();
    }
    const QStringList parts = chain();
    if (isP("(")) fail(QStringLiteral("Functions of another schema are not supported"));
    const Table* owner = nullptr;
    // A name that resolves to no column is not refused here; it goes on with type Unknown.
    const Column* col = resolve(parts, &owner);
    Expr e;
    // At most the last two parts are kept: dbo.Items.Name becomes Items.Name.
    e.sql = parts.size() >= 3 ? parts.mid(parts.size() - 2).join(u'.') : parts.join(u'.');
    e.type = col ? typeOf(col->type) : T::Unknown;
    e.column = true;
    e.notNull = col && owner && owner->key.contains(col->name, Qt::CaseInsensitive);
    return e;
}

Expr Translator::now() const
{
    return make(m_syntax.now(), T::Date, true);
}

// CASE x WHEN v is written as a CASE of conditions, with the base compared to each value through
// compare(), so that it gets the same treatment as a written x = v. The type is that of the first
// result that is neither Unknown nor Null: THEN NULL ELSE 5 gives Int.
Expr Translator::caseExpr()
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

} // namespace Ado::Dialect::Internal
