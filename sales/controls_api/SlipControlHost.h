#pragma once
// What every slip control takes from the slip form that hosts it: the
// shared slip objects of the page shown (header item 1 of TranH is the
// header) and the form's function-key bar, whose KeyClick the control then
// hears itself (the key numbers it acts on are given by the host).
//
// A slip control never calls another one: it changes the shared slip and
// raises its events; the host decides what is enabled, recomputed and
// focused next. See platform/ui/WritingScreens.md, "A screen hosting
// controls".

#include "SaleTran.h"

#include <memory>

namespace Platform { class FuncKeyBar; }

namespace SlipControlsApi {

using TranHPtr = std::shared_ptr<SaleTranLib::SaleTranC1>;
using TranMPtr = std::shared_ptr<SaleTranLib::SaleTranC3>;
using NyukinPtr = std::shared_ptr<SaleTranLib::SaleTranC5>;

} // namespace SlipControlsApi
