/*
 * Holds the building blocks of translated text and keeps the record of how far each literal's
 * value shaped the translation. A LiteralUses makes itself current for its thread while it lives;
 * seen() and note() write to the current one and do nothing when there is none. Expr::valueFor()
 * reports through note(), and at() reads the result once the statement is done.
 */
#include "Expr.h"

namespace Ado::Dialect::Internal {

namespace {
thread_local LiteralUses* t_uses = nullptr;
}

// Remembers the object that was current before, so that recordings can nest. They must end in
// reverse order and on the same thread, or t_uses would be left pointing at a dead object.
LiteralUses::LiteralUses(qsizetype tokens) : m_uses(tokens, 0), m_outer(t_uses)
{
    t_uses = this;
}

LiteralUses::~LiteralUses()
{
    t_uses = m_outer;
}

void LiteralUses::seen(int token)
{
    if (!t_uses || token < 0 || token >= t_uses->m_uses.size()) return;
    quint8& u = t_uses->m_uses[token];
    if (u == 0) u = quint8(LiteralUse::Free) + 1;
}

// The first use replaces Free, and the same use again changes nothing. Two different uses, or a
// token never passed to seen(), end as Kept.
void LiteralUses::note(int token, LiteralUse use)
{
    if (!t_uses || token < 0 || token >= t_uses->m_uses.size()) return;
    quint8& u = t_uses->m_uses[token];
    const quint8 wanted = quint8(use) + 1;
    if (u == quint8(LiteralUse::Free) + 1) u = wanted;
    else if (u != wanted) u = quint8(LiteralUse::Kept) + 1;
}

LiteralUse LiteralUses::at(int token) const
{
    const quint8 u = token >= 0 && token < m_uses.size() ? m_uses.at(token) : 0;
    return u == 0 ? LiteralUse::Kept : LiteralUse(u - 1);
}

const QString& Expr::valueFor(LiteralUse use) const
{
    // A value already rewritten is rewritten again: that depends on it.
    LiteralUses::note(token, converted == LiteralUse::Free ? use : LiteralUse::Kept);
    return raw;
}

T typeOf(ColumnType c)
{
    switch (c) {
    case ColumnType::Text: return T::Text;
    case ColumnType::Integer: return T::Int;
    case ColumnType::Decimal: return T::Dec;
    case ColumnType::Date: return T::Date;
    case ColumnType::Binary: return T::Bin;
    }
    return T::Unknown;
}

QString quote(const QString& v)
{
    // The exact size is reserved first: O'Neil has 6 characters and one quote, so 6 + 2 + 1 = 9.
    QString s(v.size() + 2 + v.count(u'\''), Qt::Uninitialized);
    QChar* out = s.data();
    *out++ = u'\'';
    for (QChar c : v) {
        if (c == u'\'') *out++ = u'\'';
        *out++ = c;
    }
    *out = u'\'';
    return s;
}

Expr make(const QString& sql, T type, bool atomic)
{
    Expr e;
    e.sql = sql;
    e.type = type;
    e.atomic = atomic;
    return e;
}

Expr joined(Expr&& a, QStringView op, const QString& b, T type)
{
    Expr e;
    e.sql = std::move(a.sql);
    e.sql += op;
    e.sql += b;
    e.type = type;
    e.atomic = false;
    return e;
}

bool textType(const QString& b)
{
    return b == u"VARCHAR" || b == u"NVARCHAR" || b == u"CHAR" || b == u"NCHAR" || b == u"TEXT" || b == u"NTEXT"
        || b == u"SYSNAME";
}

bool dateType(const QString& b)
{
    return b == u"DATETIME" || b == u"SMALLDATETIME" || b == u"DATE" || b == u"DATETIME2";
}

bool intType(const QString& b)
{
    return b == u"INT" || b == u"INTEGER" || b == u"SMALLINT" || b == u"TINYINT" || b == u"BIGINT" || b == u"BIT";
}

bool decType(const QString& b)
{
    return b == u"NUMERIC" || b == u"DECIMAL" || b == u"MONEY" || b == u"SMALLMONEY" || b == u"FLOAT" || b == u"REAL";
}

} // namespace Ado::Dialect::Internal
