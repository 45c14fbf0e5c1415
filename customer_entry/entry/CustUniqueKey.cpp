#include "CustUniqueKey.h"

#include "Ado.h"
#include "Format.h"
#include "SqlValue.h"

namespace CustEntryLib {

namespace {

bool isShopCode(const QString& store)
{
    if (store.isEmpty())
        return false;
    for (QChar c : store)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

qint32 CustUniqueKey::SetStore(const QString& store) { return isShopCode(store) ? 0 : -1; }

qint64 CustUniqueKey::draw(const QString& store, const QString& column)
{
    if (!m_cn || !isShopCode(store))
        return 0;
    const QString where = QStringLiteral(" WHERE MANAGE_STORE_NO = ") + Ado::Sql::Text(store);
    const bool own = !m_cn->InTransaction();
    try {
        if (own)
            m_cn->BeginTrans();
        if (m_cn->Execute(QStringLiteral("UPDATE CMANAGE SET ") + column + QStringLiteral(" = ") + column +
                          QStringLiteral(" + 1") + where) == 0) {
            const qint64 seed = store.toLongLong() * 100000000LL + 1;
            m_cn->Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_NEW_UNIQUE_KEY, "
                                         "MANAGE_NEW_CUSTOMER_NO, MANAGE_TRANSE_FLG) VALUES (") +
                          Ado::Sql::Text(store) + QStringLiteral(", ") + Ado::Sql::Integer(seed) +
                          QStringLiteral(", ") + Ado::Sql::Integer(seed) + QStringLiteral(", 0)"));
            m_cn->Execute(QStringLiteral("UPDATE CMANAGE SET ") + column + QStringLiteral(" = ") + column +
                          QStringLiteral(" + 1") + where);
        }
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CMANAGE") + where);
        // The row holds the next number: the one drawn is the one before it.
        const qint64 next = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
        rs.Close();
        if (own)
            m_cn->CommitTrans();
        return next > 1 ? next - 1 : 0;
    } catch (const Platform::ComError&) {
        if (own && m_cn->InTransaction()) {
            try {
                m_cn->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
        return 0;
    }
}

qint32 CustUniqueKey::IssueUniqueKey(const QString& store)
{
    const qint64 key = draw(store, QStringLiteral("MANAGE_NEW_UNIQUE_KEY"));
    if (key <= 0)
        return -1;
    m_uniqueKey = Common::CustomerKey(key);
    return 0;
}

qint32 CustUniqueKey::IssueCustomerNo(const QString& store)
{
    const qint64 no = draw(store, QStringLiteral("MANAGE_NEW_CUSTOMER_NO"));
    if (no <= 0)
        return -1;
    m_customerNo = Common::Format(no, QStringLiteral("000000000000"));
    return 0;
}

qint32 CustUniqueKey::MakeCustNo(const QString& store, qint32 mode, const QDate& birthday, qint32 sex)
{
    if (!m_cn || !isShopCode(store) || !birthday.isValid() || birthday.year() < 1000 || (sex != 1 && sex != 2) ||
        (mode != 1 && mode != 2))
        return -1;
    const QString prefix = birthday.toString(QStringLiteral("yyyyMMdd")) + QString::number(sex);
    const QString where = QStringLiteral(" FROM CBASE WHERE CUBS_STORE_NO = ") + Ado::Sql::Text(store) +
                          QStringLiteral(" AND CUBS_CUSTOMER_NO");
    try {
        if (mode == 2 && m_customerNo.size() == 12 && m_customerNo.startsWith(prefix)) {
            Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT CUBS_UNIQUE_KEY") + where + QStringLiteral(" = ") +
                                            Ado::Sql::Text(m_customerNo));
            if (rs.Eof())
                return 0;
        }
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT MAX(CUBS_CUSTOMER_NO)") + where +
                                        QStringLiteral(" LIKE ") + Ado::Sql::Text(prefix + QStringLiteral("___")));
        const QString highest = rs.Eof() ? QString() : rs.Fields(0).Text().trimmed();
        bool numeric = false;
        const int serial = highest.size() == 12 ? highest.mid(9).toInt(&numeric) : 0;
        if (serial >= 999)
            return -1;
        m_customerNo = prefix + Common::Format(numeric ? serial + 1 : 1, QStringLiteral("000"));
        return 0;
    } catch (const Platform::ComError&) {
        m_cn->errors().Clear();
        return -1;
    }
}

} // namespace CustEntryLib
