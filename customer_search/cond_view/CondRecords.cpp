/*
 * Reads and rewrites the CDEFINE condition rows and reads the CCNDITEM catalogue over a connection
 * passed in. CondDefineRows walks one row set in a mode fixed when it is made: by column name into
 * m_row, or by column position into m_placed. A rewrite runs DeleteCondDefines first, then Open,
 * Add for each item and Close. Slot arrays hold 17 elements so that slot n sits at index n; index
 * 0 stays unused.
 */
#include "CondRecords.h"

#include "Conversions.h"
#include "NumericText.h"
#include "SqlValue.h"

#include <QStringList>

namespace CondViewLib {

namespace Sql = Ado::Sql;

namespace {

// Empty text is tested first and becomes Null, as does text that is not numeric, so a blank slot
// is never stored as 0.
QVariant smallOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? QVariant(int(Common::CInt(Common::CDbl(text)))) : QVariant();
}

QVariant longOrNull(const QString& text)
{
    return !text.isEmpty() && Common::IsNumeric(text) ? QVariant(int(Common::CLng(Common::CDbl(text)))) : QVariant();
}

// Where the slot columns stand in a row of the table.
constexpr int kCondPlace = 2;
constexpr int kFlgPlace = 18;
constexpr int kStrPlace = 34;

CondItemRow itemOf(const Ado::Recordset& rs)
{
    const auto text = [&](const char* column) { return rs.Fields(QString::fromLatin1(column)).Text(); };
    return {text("NO"), text("ITEM_NO"), text("ITEM_NM"), text("ZOKUSEI"), text("HYOKBN")};
}

} // namespace

CondDefineRows CondDefineRows::All(Ado::Connection& cn)
{
    return CondDefineRows(cn.Query(QStringLiteral("Select * From CDEFINE Order by COND_ITEM_NO")), false);
}

CondDefineRows CondDefineRows::Chosen(Ado::Connection& cn)
{
    return CondDefineRows(cn.Query(QStringLiteral("SELECT * FROM CDEFINE WHERE COND_SET_FLG = 1")
                                   + QStringLiteral(" ORDER BY COND_ITEM_NO; ")),
                          true);
}

bool CondDefineRows::next()
{
    // A freshly queried row set already stands on its first row, so the first call must not move;
    // moving there would lose that row.
    if (m_started)
        m_rs.MoveNext();
    m_started = true;
    if (m_rs.Eof())
        return false;
    if (m_byPlace) {
        CondDefinePlaced p;
        p.No = m_rs.Value(QStringLiteral("COND_ITEM_NO"));
        // Slot 3, for example, is read from places 4, 20 and 36. The places hold only while SELECT
        // * returns the columns in this order, so a column inserted ahead of them would shift
        // every slot without an error.
        for (int s = 1; s <= 16; ++s) {
            p.Cond[size_t(s)] = m_rs.ValueAt(kCondPlace + s - 1);
            p.Flg[size_t(s)] = m_rs.ValueAt(kFlgPlace + s - 1);
            p.Str[size_t(s)] = m_rs.ValueAt(kStrPlace + s - 1);
        }
        m_placed = p;
        return true;
    }
    CondDefineRow r;
    r.No = Common::CInt(Common::Val(m_rs.Fields(QStringLiteral("COND_ITEM_NO")).Text()));
    r.SetFlg = m_rs.Fields(QStringLiteral("COND_SET_FLG")).Text();
    for (int s = 1; s <= 16; ++s) {
        r.CondFlg[size_t(s)] = m_rs.Fields(QStringLiteral("COND_FLG_") + QString::number(s)).Text();
        r.CondCond[size_t(s)] = m_rs.Fields(QStringLiteral("COND_COND_") + QString::number(s)).Text();
        // The text columns have no underscore before the slot number: COND_COND_STR3 beside
        // COND_COND_3.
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

CondDefineWriter CondDefineWriter::Open(Ado::Connection& cn)
{
    Ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM CDEFINE ORDER BY COND_ITEM_NO"), cn, Ado::adOpenDynamic, Ado::adLockOptimistic);
    return CondDefineWriter(std::move(rs));
}

void CondDefineWriter::Add(const CondDefineRow& r)
{
    // The fields set from here on belong to the new row, which is written only by the Update at
    // the end.
    m_rs.AddNew();
    m_rs.Fields(QStringLiteral("COND_ITEM_NO")) = QVariant(int(r.No));
    m_rs.Fields(QStringLiteral("COND_SET_FLG")) = smallOrNull(r.SetFlg);
    for (int s = 1; s <= 16; ++s) {
        m_rs.Fields(QStringLiteral("COND_FLG_%1").arg(s)) = smallOrNull(r.CondFlg[size_t(s)]);
        m_rs.Fields(QStringLiteral("COND_COND_%1").arg(s)) = longOrNull(r.CondCond[size_t(s)]);
        const QString& text = r.CondCondStr[size_t(s)];
        m_rs.Fields(QStringLiteral("COND_COND_STR%1").arg(s)) = text.isEmpty() ? QVariant() : QVariant(text);
    }
    m_rs.Update();
}

void CondDefineWriter::Close()
{
    // The state test lets Close be called again after the row set is closed.
    if (m_rs.State() == Ado::adStateOpen)
        m_rs.Close();
}

std::optional<CondItemRow> ReadCondItem(Ado::Connection& cn, int no)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM CCNDITEM WHERE NO = ") + Sql::Integer(no));
    // Only the first matching row is used.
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
