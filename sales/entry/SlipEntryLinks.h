#pragma once
// The slip program's own components behind the interfaces its forms use:
// the customer header of SlipCustCtl and the roster call-up of
// SlipRosterLib. The goods lines, checkout, payment lines, free items,
// sales category and voucher printer are the stand-ins until they are
// written (SlipStandIns.h).

#include "SlipEntryF1.h"

#include <memory>

namespace SlipControlsApi { class SlipRoster; }

namespace SlipEntryApp {

// What the program hosts: the customer header and the stand-ins.
SlipParts ProgramParts();
// The roster call-up of the start.
std::unique_ptr<SlipControlsApi::SlipRoster> ProgramRoster();

} // namespace SlipEntryApp
