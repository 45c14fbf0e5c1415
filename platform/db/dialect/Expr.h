#pragma once
// What the translator knows of a piece of a statement while it rewrites it:
// its engine text and its type, which decide SQL Server's meaning of the
// operators around it.

#include "DialectInternal.h"

#include <QString>

namespace Ado::Dialect::Internal {

enum class T { Unknown, Text, Int, Dec, Date, Bin, Null };

struct Expr {
    QString sql;
    T type = T::Unknown;
    enum Lit { None, Str, Num, Param, NullLit } lit = None;
    QString value;          // literal value (unquoted)
    bool column = false;    // a bare column reference
    bool atomic = true;     // can take a postfix (COLLATE) without parentheses
    bool notNull = false;   // a key column: never Null, so its order needs no Null rule
};

// A type as a statement names it: CONVERT(varchar(10), ...), a column's
// declaration.
struct TypeSpec {
    QString base;              // upper case
    int len = -1;              // -2 = MAX
    int prec = -1;
    int scale = -1;
};

T typeOf(ColumnType c);
inline bool isNum(T t) { return t == T::Int || t == T::Dec; }
inline bool texty(const Expr& e) { return e.type == T::Text; }

// A text literal for either engine: quotes doubled.
QString quote(const QString& v);

Expr make(const QString& sql, T type, bool atomic = false);
// `a op b` built on a's text in place: a long chain of operators then
// costs its length, not the square of it.
Expr joined(Expr&& a, QStringView op, const QString& b, T type);

// The families of SQL Server's type names.
bool textType(const QString& base);
bool dateType(const QString& base);
bool intType(const QString& base);
bool decType(const QString& base);

} // namespace Ado::Dialect::Internal
