/*
 * Runs the search statements and hands their results out as a count, a single hit or a
 * forward-only row reader. A list is read in two steps: ReadFirstPage gives the opening rows, then
 * ReadRest continues behind those already shown.
 */
#include "HitListRows.h"

#include "HitListH1.h"

namespace HitListLib {

HitRows::HitRows(Ado::Recordset rs) : m_rs(std::move(rs)) {}

bool HitRows::isOpen() const { return m_rs.State() != 0; }

// A closed set counts as ended; the open test comes first, so Eof is not asked of one.
bool HitRows::atEnd() const { return !isOpen() || m_rs.Eof(); }

// Reads the current row without moving, so call it only while atEnd is false.
HitRow HitRows::row() const
{
    HitRow r;
    r.customMei = m_rs.Fields(QStringLiteral("CUSTOM_MEI")).Text();
    r.sex = m_rs.Value(QStringLiteral("SEX")).toInt();
    r.homeTel = m_rs.Fields(QStringLiteral("HOME_TEL")).Text();
    r.birth = m_rs.Value(QStringLiteral("BIRTH_DT")).toDate();
    r.customerNo = m_rs.Fields(QStringLiteral("CUSTOMER_NO")).Text();
    r.storeNm = m_rs.Fields(QStringLiteral("STORE_NM")).Text();
    r.storeNo = m_rs.Fields(QStringLiteral("STORE_NO")).Text();
    r.inqNo = m_rs.Fields(QStringLiteral("INQ_NO")).Text();
    r.key = Common::CustomerKey::fromVariant(m_rs.Value(QStringLiteral("UNIQUE_KEY")));
    r.karuteNo = m_rs.Fields(QStringLiteral("KARUTE_NO")).Text();
    return r;
}

void HitRows::next() { m_rs.MoveNext(); }

void HitRows::close()
{
    if (isOpen()) m_rs.Close();
}

HitRows ReadFirstPage(Ado::Connection& cn, const QString& listSql, long count, int rows)
{
    const bool many = !FirstPage(listSql, count, rows).isEmpty();
    return HitRows(many ? FirstPageRows(cn, listSql, count, rows) : WholeList(cn, listSql));
}

// Runs the statement afresh and steps past the shown rows: with shown 50 it stands on the 51st, or
// at the end if fewer remain. orderedSql must keep the first page's order, or rows repeat or go
// missing.
HitRows ReadRest(Ado::Connection& cn, const QString& orderedSql, int shown)
{
    HitRows rest(cn.Query(orderedSql));
    for (int i = 0; i < shown && !rest.atEnd(); ++i) rest.next();
    return rest;
}

long ReadCount(Ado::Connection& cn, const QString& countSql)
{
    Ado::Recordset rs = cn.Query(countSql);
    return rs.Eof() ? 0 : long(rs.Fields(0).Value().toLongLong());
}

// Takes the first row in list order, even if several match; found stays false when none does.
OneHit ReadOneHit(Ado::Connection& cn, const QString& listSql)
{
    OneHit hit;
    Ado::Recordset rs = cn.Query(Ordered(listSql));
    if (rs.Eof()) return hit;
    hit.found = true;
    hit.key = Common::CustomerKey::fromVariant(rs.Value(QStringLiteral("UNIQUE_KEY")));
    hit.storeNo = rs.Fields(QStringLiteral("STORE_NO")).Text();
    rs.Close();
    return hit;
}

} // namespace HitListLib
