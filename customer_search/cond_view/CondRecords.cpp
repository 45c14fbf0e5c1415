#include "CondRecords.h"

#include "Conversions.h"
#include "NumericText.h"
#include "SqlValue.h"

#include <QStringList>

namespace CondViewLib {

namespace Sql = Ado::Sql;

namespace {

QString smallOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? Sql::Integer(Common::CInt(Common::CDbl(text))) : Sql::Null();
}

QString longOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? Sql::Integer(Common::CLng(Common::CDbl(text))) : Sql::Null();
}

CondItemRow itemOf(const Ado::Recordset& rs)
{
    const auto text = [&](const char* column) { return rs.Fields(QString::fromLatin1(column)).Text(); };
    return {text("NO"), text("ITEM_NO"), text("ITEM_NM"), text("ZOKUSEI"), text("HYOKBN")};
}

} // namespace

CondDefineRows CondDefineRows::All(Ado::Connection& cn)
{
    return CondDefineRows(cn.Query(QStringLiteral("Select * From CDEFINE Order by COND_ITEM_NO")));
}

CondDefineRows CondDefineRows::Chosen(Ado::Connection& cn)
{
    return CondDefineRows(cn.Query(QStringLiteral("SELECT * FROM CDEFINE WHERE COND_SET_FLG = 1")
                                   + QStringLiteral(" ORDER BY COND_ITEM_NO; ")));
}

bool CondDefineRows::next()
{
    if (m_started)
        m_rs.MoveNext();
    m_started = true;
    if (m_rs.Eof())
        return false;
    CondDefineRow r;
    r.No = Common::CInt(Common::Val(m_rs.Fields(QStringLiteral("COND_ITEM_NO")).Text()));
    r.SetFlg = m_rs.Fields(QStringLiteral("COND_SET_FLG")).Text();
    for (int s = 1; s <= 16; ++s) {
        r.CondFlg[size_t(s)] = m_rs.Fields(QStringLiteral("COND_FLG_") + QString::number(s)).Text();
        r.CondCond[size_t(s)] = m_rs.Fields(QStringLiteral("COND_COND_") + QString::number(s)).Text();
        r.CondCondStr[size_t(s)] = m_rs.Fields(QStringLiteral("COND_COND_STR") + QString::number(s)).Text();
    }
    m_row = r;
    return true;
}

void CondDefineRows::close()
{
    m_rs.Close();
}

void DeleteCondDefines(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("DELETE FROM CDEFINE"));
}

void InsertCondDefine(Ado::Connection& cn, const CondDefineRow& r)
{
    QStringList cols{QStringLiteral("COND_ITEM_NO"), QStringLiteral("COND_SET_FLG")};
    QStringList vals{Sql::Integer(r.No), smallOrNull(r.SetFlg)};
    for (int s = 1; s <= 16; ++s) {
        cols << QStringLiteral("COND_COND_%1").arg(s);
        vals << longOrNull(r.CondCond[size_t(s)]);
    }
    for (int s = 1; s <= 16; ++s) {
        cols << QStringLiteral("COND_FLG_%1").arg(s);
        vals << smallOrNull(r.CondFlg[size_t(s)]);
    }
    for (int s = 1; s <= 16; ++s) {
        cols << QStringLiteral("COND_COND_STR%1").arg(s);
        vals << Sql::TextOrNull(r.CondCondStr[size_t(s)]);
    }
    cn.Execute(QStringLiteral("INSERT INTO CDEFINE (") + cols.join(u',') + QStringLiteral(") VALUES (")
               + vals.join(u',') + u')');
}

std::optional<CondItemRow> ReadCondItem(Ado::Connection& cn, int no)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CCNDITEM WHERE NO = ") + Sql::Integer(no));
    if (rs.Eof())
        return std::nullopt;
    CondItemRow item = itemOf(rs);
    rs.Close();
    return item;
}

std::vector<CondItemRow> ReadCondItems(Ado::Connection& cn)
{
    std::vector<CondItemRow> items;
    for (Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CCNDITEM ORDER BY ITEM_NO")); !rs.Eof(); rs.MoveNext())
        items.push_back(itemOf(rs));
    return items;
}

} // namespace CondViewLib
