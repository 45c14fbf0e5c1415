/*
 * Reads one customer of a store from CBASE into the members of ReceptionC2. PufGetCBASE runs the
 * statement built by SelectText on the connection in m_cn, which has to be set and open, and
 * reports the outcome as a number instead of raising.
 */
#include "ReceptionC2.h"

#include "Ado.h"
#include "ComError.h"
#include "Keys.h"
#include "SqlValue.h"

namespace ReceptionLib {

namespace {

// A small whole number of the row; raises when it does not fit 16 bits.
qint16 int16Of(const Ado::Field& f)
{
    // Null becomes 0, so the caller cannot tell it from a stored 0.
    if (f.IsNull())
        return 0;
    const qlonglong v = f.Value().toLongLong();
    // 32767 still passes, 32768 raises error 6. PufGetCBASE catches it, so one such value makes
    // the whole read return -1.
    if (v < -32768 || v > 32767)
        throw Platform::ComError(6, QStringLiteral("オーバーフローしました。"), QStringLiteral("ReceptionC2"));
    return qint16(v);
}

QString textOf(const Ado::Field& f) { return f.IsNull() ? QString() : f.Text(); }

} // namespace

QString ReceptionC2::SelectText(const QString& stStore, double doUnique)
{
    // The key arrives as a double and goes through CustomerKey, which turns it into the form the
    // statement compares with.
    return QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, ") +
           QStringLiteral("       CUBS_BIRTH_DT,    CUBS_HOME_TEL, CUBS_CONNECT_TEL, CUBS_CARRY_TEL, ") +
           QStringLiteral("       CUBS_CONNECT_KBN,   CUBS_CONNECT_CMT ") + QStringLiteral(" FROM  CBASE ") +
           QStringLiteral(" WHERE CUBS_STORE_NO = ") + Ado::Sql::Text(stStore) +
           QStringLiteral(" AND   CUBS_UNIQUE_KEY = ") + Ado::Sql::Key(Common::CustomerKey::fromDouble(doUnique));
}

long ReceptionC2::PufGetCBASE(const QString& stStore, double doUnique)
{
    try {
        Ado::Recordset rs = m_cn->Query(SelectText(stStore, doUnique));
        // No such customer: the members keep what an earlier read left in them.
        if (rs.Eof())
            return 1;
        m_customerNo = textOf(rs.Fields(QStringLiteral("CUBS_CUSTOMER_NO")));
        m_kanaMei = textOf(rs.Fields(QStringLiteral("CUBS_KANA_MEI")));
        m_customMei = textOf(rs.Fields(QStringLiteral("CUBS_CUSTOM_MEI")));
        // A failure here comes after the names were replaced, leaving a mix of new and former
        // values; use the members only after a result of 0.
        m_sex = int16Of(rs.Fields(QStringLiteral("CUBS_SEX")));
        m_birthDt = textOf(rs.Fields(QStringLiteral("CUBS_BIRTH_DT")));
        m_homeTel = textOf(rs.Fields(QStringLiteral("CUBS_HOME_TEL")));
        m_connectTel = textOf(rs.Fields(QStringLiteral("CUBS_CONNECT_TEL")));
        m_carryTel = textOf(rs.Fields(QStringLiteral("CUBS_CARRY_TEL")));
        m_connectKbn = int16Of(rs.Fields(QStringLiteral("CUBS_CONNECT_KBN")));
        m_connectCmt = textOf(rs.Fields(QStringLiteral("CUBS_CONNECT_CMT")));
        rs.Close();
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace ReceptionLib
