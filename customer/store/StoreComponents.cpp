#include "StoreComponents.h"

#include "Beryl.h"
#include "CreateNamed.h"
#include "StoreValues.h"
#include "SysCommon.h"
#include "SysParmError.h"

namespace CustStoreLib::Components {

using ::Outside::CreateNamed;

std::shared_ptr<SysCommon::SysCommonC1> NewSysCommon()
{
    return CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
}

bool AddinMirrorSwitch()
{
    const auto parms = CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    const int found = parms->GetSysParm(1090);
    // Parameters that cannot be read fail the making of the customer: taken
    // as "absent", the saves would quietly stop reaching the add-in's copy.
    if (found < 0)
        throw SysCommon::UnreadParameters(*parms);
    if (found != 0)
        return false;
    const QString value = parms->NAIYO();
    return Val::IsNum(value) && Val::Dbl(value) == 1;
}

std::shared_ptr<::Outside::BerylC2> NewAddinMirror()
{
    return CreateNamed<::Outside::BerylC2>(QStringLiteral("Beryl.BerylC2"));
}

} // namespace CustStoreLib::Components
