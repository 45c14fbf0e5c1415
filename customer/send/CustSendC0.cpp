/*
 * Works out the shop's exchange settings once, at construction, with each step refining the
 * defaults. The store code comes first because both queries search by it, and the customer kind
 * read from the store master decides whether a separate head office code is looked up.
 */
#include "CustSendC0.h"

#include "Ado.h"
#include "NumericText.h"
#include "Settings.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "Transfer.h"

namespace CustSendLib {

CustSendC0::CustSendC0(SysCommon::SysCommonC2& parms)
{
    try {
        m_storeCD = Platform::Settings::Common(QStringLiteral("TERMCD"));
        m_honbuCD = m_storeCD;
        // The order inside the condition matters: NAIYO is consulted only after GetSysParm has
        // returned 0.
        if (parms.GetSysParm(2020) == 0 && parms.NAIYO() == QLatin1String("0"))
            m_moveCmDel = false;
        Ado::Connection cn;
        Internal::OpenExchange(cn, QStringLiteral("DBPARMS"));
        {
            Ado::Recordset rs = cn.Query(QStringLiteral("select CUSTOM_KBN FROM MSTORE where STORE_CD = ") +
                                         Ado::Sql::Text(m_storeCD));
            if (!rs.Eof()) {
                const QString kbn = rs.Fields(0).Text();
                if (Common::IsNumeric(kbn))
                    m_customKBN = static_cast<int>(kbn.trimmed().toDouble());
            }
            rs.Close();
        }
        if (SharesRows()) {
            m_honbuCD = m_storeCD;
            Ado::Recordset rs = cn.Query(QStringLiteral("select MANAGE_HONBU_CD FROM CMANAGE where MANAGE_STORE_NO = ") +
                                         Ado::Sql::Text(m_storeCD));
            if (!rs.Eof()) {
                const QString cd = rs.Fields(0).Text();
                // A code that is not numeric or has under three characters is ignored, so the
                // shop's own code stays.
                if (Common::IsNumeric(cd) && cd.size() >= 3)
                    m_honbuCD = cd;
            }
            rs.Close();
        }
    } catch (const Platform::ComError&) {
        // The values reached so far stand.
    }
}

} // namespace CustSendLib
