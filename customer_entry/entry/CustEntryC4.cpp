#include "CustEntryC4.h"

#include "CustEntryRecords.h"

namespace CustEntryLib {

bool CustEntryC4::ExistHochoRetail(const QString& sInqKey) const
{
    if (sInqKey.isEmpty() || !m_cn)
        return false;
    return CustEntryRecords::HasHochoLine(*m_cn, sInqKey, m_bunrui);
}

} // namespace CustEntryLib
