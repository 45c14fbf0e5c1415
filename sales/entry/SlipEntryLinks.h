#pragma once
// The slip program's own components behind the interfaces its forms use:
// the customer header of SlipCustCtl, the sales category of SaleKindCtl,
// the goods lines of SlipGoodsCtl, the payment lines of SlipPayCtl, the
// free items of SlipFreeCtl, the checkout of SlipTotalCtl and the roster
// call-up of SlipRosterLib. The voucher printer is the stand-in until it is
// written (SlipStandIns.h).

#include "SlipEntryF1.h"

#include <memory>

namespace SlipControlsApi { class SlipRoster; }

namespace SlipEntryApp {

// What the program hosts: its own controls and the voucher stand-in.
SlipParts ProgramParts();
// The roster call-up of the start.
std::unique_ptr<SlipControlsApi::SlipRoster> ProgramRoster();

} // namespace SlipEntryApp
