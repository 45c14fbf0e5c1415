#pragma once
// What the translator knows of a piece of a statement while it rewrites it:
// its engine text and its type, which decide SQL Server's meaning of the
// operators around it.

#include "DialectInternal.h"

#include <QString>
#include <QVector>

namespace Ado::Dialect::Internal {

enum class T { Unknown, Text, Int, Dec, Date, Bin, Null };

struct Expr {
    QString sql;
    T type = T::Unknown;
    enum Lit { None, Str, Num, Param, NullLit } lit = None;
    // The literal's value (unquoted). Read it through value() or
    // valueFor(), which record that the translation depends on it.
    QString raw;
    int token = -1;                       // the literal's token, -1 when it has none
    LiteralUse converted = LiteralUse::Free;   // how raw was derived from the token's value
    bool column = false;    // a bare column reference
    bool atomic = true;     // can take a postfix (COLLATE) without parentheses
    bool notNull = false;   // a key column: never Null, so its order needs no Null rule

    // The value, for a decision or a rewriting that depends on it: the
    // literal's value becomes part of what the translation is for.
    const QString& value() const { return valueFor(LiteralUse::Kept); }
    // The value, rewritten by `use` alone: another value would be
    // rewritten the same way with the rest of the text unchanged.
    const QString& valueFor(LiteralUse use) const;
};

// Records, while a statement is translated, what the translation made of
// each of its literals (see TranslateTracked).
class LiteralUses {
public:
    explicit LiteralUses(qsizetype tokens);
    ~LiteralUses();
    LiteralUses(const LiteralUses&) = delete;
    LiteralUses& operator=(const LiteralUses&) = delete;
    // The literal of token `token` is read as an expression's value.
    static void seen(int token);
    static void note(int token, LiteralUse use);
    LiteralUse at(int token) const;

private:
    QVector<quint8> m_uses;   // per token: 0 not seen as a value, else LiteralUse + 1
    LiteralUses* m_outer = nullptr;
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
