// The roster call-up of key 4: the slip roster of the shop.
#include "SlipCustSeams.h"

namespace SlipCustCtl {

std::unique_ptr<SlipRosterCall> MakeSlipRosterCall() { return nullptr; }

} // namespace SlipCustCtl
