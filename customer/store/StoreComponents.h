#pragma once
// Internal: the outside components the customer object creates by name:
// the common services ("SysCommon.SysCommonC1", "SysCommon.SysCommonC2")
// and the add-in mirror of customer saves ("Beryl.BerylC2"). One that cannot
// be made raises, named, and the customer object is not made.

#include <memory>

namespace SysCommon { class SysCommonC1; }
namespace Outside { class BerylC2; }

namespace CustStoreLib::Components {

std::shared_ptr<SysCommon::SysCommonC1> NewSysCommon();
// True when system parameter 1090 reads 1; raises the reader's error when
// the parameters cannot be read.
bool AddinMirrorSwitch();
std::shared_ptr<::Outside::BerylC2> NewAddinMirror();

} // namespace CustStoreLib::Components
