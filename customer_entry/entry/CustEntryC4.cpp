/*
 * Queries slips through m_cn, which points either at the connection held in m_own or at one the
 * caller keeps alive.
 */
#include "CustEntryC4.h"

#include "Ado.h"
#include "CustEntryRecords.h"
#include "OwnConnection.h"

namespace CustEntryLib {

// m_own is declared before m_cn, so get() already yields the new connection here.
CustEntryC4::CustEntryC4(const QString& connectionString, const QString& hochoBunrui)
    : m_own(Runtime::NewConnection(30, 0)), m_cn(m_own.get()), m_bunrui(hochoBunrui)
{
    m_own->Open(connectionString);
}

CustEntryC4::CustEntryC4(Ado::Connection* cn, const QString& hochoBunrui) : m_cn(cn), m_bunrui(hochoBunrui) {}

CustEntryC4::~CustEntryC4()
{
    if (m_own && m_own->State() == Ado::adStateOpen) {
        // An exception escaping a destructor would terminate the program.
        try {
            m_own->Close();
        } catch (...) {
        }
    }
}

void CustEntryC4::setObjConnect(Ado::Connection* cn)
{
    m_cn = cn;
    m_own.reset();
}

bool CustEntryC4::ExistHochoRetail(const QString& sInqKey) const
{
    if (sInqKey.isEmpty() || !m_cn)
        return false;
    return CustEntryRecords::HasHochoLine(*m_cn, sInqKey, m_bunrui);
}

} // namespace CustEntryLib
