#include "CustEntryC4.h"

#include "Ado.h"
#include "SqlValue.h"

namespace CustEntryLib {

QString CustEntryC4::Statement(const QString& sInqKey, const QString& hochoBunrui)
{
    // The slip number and the class are values: both go in as quoted text.
    return QStringLiteral("SELECT TM_BUNRUI_CD ") + QStringLiteral(" FROM RTRANM ") + QStringLiteral(" WHERE ") +
           QStringLiteral(" TM_INQ_NO=") + Ado::Sql::Text(sInqKey) + QStringLiteral(" ") +
           QStringLiteral(" AND TM_BUNRUI_CD=") + Ado::Sql::Text(hochoBunrui) + QStringLiteral(" ");
}

bool CustEntryC4::ExistHochoRetail(const QString& sInqKey) const
{
    if (sInqKey.isEmpty() || !m_cn)
        return false;
    Ado::Recordset rs = m_cn->Query(Statement(sInqKey, m_bunrui));
    return !rs.Eof();
}

} // namespace CustEntryLib
