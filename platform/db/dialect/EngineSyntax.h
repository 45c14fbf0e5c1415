#pragma once
// Everything the two engines spell differently, behind one interface: the
// parser decides what a statement means, an EngineSyntax writes that
// meaning in its engine's words. SQLite carries the shop collation in its
// column declarations (COLLATE JACI) and its registered functions;
// PostgreSQL compares collation keys (shop_norm) in the binary "C" order.

#include "Expr.h"

#include <QStringList>

namespace Ado::Dialect::Internal {

struct Function;
struct DateStyle;

// Refuses the statement at the parser's current place.
class Diagnostics {
public:
    [[noreturn]] virtual void fail(const QString& what) const = 0;

protected:
    ~Diagnostics() = default;
};

class EngineSyntax {
public:
    virtual ~EngineSyntax() = default;
    static const EngineSyntax& of(Engine engine);

    // ---- statements
    // The prefix that asks the engine for its plan of a query.
    virtual QString explain() const = 0;
    virtual QString truncate(const QString& table) const = 0;
    virtual QString dropTables(const QString& kind, const QString& ifExists, const QStringList& names,
                               const Diagnostics& d) const = 0;
    // ALTER TABLE t ADD with the engine's column definitions.
    virtual QString addColumns(const QString& table, const QStringList& defs, const Diagnostics& d) const = 0;
    // The engine's type of a column declared with a SQL Server type; empty
    // for a type it has none for.
    virtual QString columnType(const TypeSpec& ts) const = 0;
    // A LIKE on a text column that does not serve a prefix range: where the
    // engine's planner cannot tell by itself that the match is never true
    // for a Null column (so that an outer join whose table the WHERE clause
    // matches this way may be read as an inner join, from either side), the
    // match says so in words it knows. The same truth value in every case.
    virtual QString likeOnColumn(const Expr&, const QString& match) const { return match; }
    // One column of CREATE INDEX, ordered as the rewritten selects order it
    // (a column of the table's primary key holds no Null: a plain order).
    virtual QString indexTerm(const QString& column, bool text, bool desc, bool key) const = 0;
    // The end of CREATE INDEX for the columns of an INCLUDE clause: included
    // are the columns a query may read from the index alone; keyTexts are
    // the text columns of the key (whose terms may be expressions of them).
    virtual QString indexInclude(const QStringList& keyTerms, const QStringList& keyTexts, const QStringList& included) const = 0;

    // ---- texts under the shop collation
    // A value where only a text will do.
    virtual QString asText(const Expr& e) const = 0;
    // A text as the collation compares it (always marked or keyed).
    virtual QString keyed(const Expr& e) const = 0;
    // The other side of a comparison whose one side is keyed().
    virtual QString operand(const Expr& e) const = 0;
    // As keyed(), but a column stands as it is where its declaration
    // already carries the collation.
    virtual QString collated(const Expr& e) const = 0;
    // What follows an ordering comparison (<, BETWEEN) of keyed texts.
    virtual QString keyOrder() const = 0;
    // An ORDER BY term of a text.
    virtual QString textOrder(const Expr& e) const = 0;
    // What follows an ORDER BY term so that Null sorts lowest.
    virtual QString nullOrder(bool desc) const = 0;
    // A grouped text shown as the smallest of its group's spellings;
    // byColumn when the group is a plain column.
    virtual QString groupSpelling(const Expr& item, bool byColumn) const = 0;
    // The columns of a UNION of texts grouped under the collation, by name.
    virtual QString unionSpelling(const QString& name) const = 0;
    virtual QString unionKey(const QString& name) const = 0;
    // Whether an ORDER BY of texts of a UNION or DISTINCT must be written
    // around it (the keys are not among its columns).
    virtual bool ordersSetOutside() const = 0;
    // Whether an ORDER BY naming a selected text orders by the text's
    // expression (the engine cannot take the key of an output name).
    virtual bool ordersByExpression() const = 0;
    // text IN (SELECT ...) under the collation.
    virtual QString textInSubquery(const Expr& a, const QString& no, const QString& query) const = 0;
    // Bounds a column to the range of keys [lo, hi) around `match`.
    // exact: the pattern is the prefix and one % after it, so that the
    // range alone holds exactly its matches (no key holds U+10FFFF, which
    // no text of the shop's code page does).
    virtual QString prefixRange(const Expr& column, const QString& lo, const QString& hi, const QString& match,
                                bool exact) const = 0;
    // a [NOT] LIKE b [ESCAPE esc] under the collation.
    virtual QString likeMatch(const Expr& a, const Expr& b, const Expr* esc, const QString& no,
                              const Diagnostics& d) const = 0;

    // ---- numbers and dates
    virtual QString now() const = 0;
    // a / b of decimals keeping the fraction; empty when '/' does.
    virtual QString decimalDivision(const Expr& a, const Expr& b) const = 0;
    // Refuses an operator the engine lacks.
    virtual void checkOperator(const QString& op, const Diagnostics& d) const = 0;
    virtual QString formatDate(const QString& date, const DateStyle& style) const = 0;
    virtual QString castToText(const QString& value) const = 0;
    // A date literal (canonical text) as a date value.
    virtual Expr dateValue(Expr literal) const = 0;
    // Numbers in text to whole numbers, and numbers cut to whole numbers.
    virtual QString textToWhole(const QString& text) const = 0;
    virtual QString toWhole(const QString& number) const = 0;
    // To a decimal of the scale (negative: floating point).
    virtual QString toDecimal(const Expr& x, int prec, int scale) const = 0;

    // ---- functions
    // The engine's spelling of a function of the table (Functions.h).
    virtual const char* spelling(const Function& f) const = 0;
};

// The two implementations.
const EngineSyntax& sqliteSyntax();
const EngineSyntax& postgresSyntax();

} // namespace Ado::Dialect::Internal
