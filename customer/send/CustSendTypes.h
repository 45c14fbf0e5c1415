#pragma once
// Types the exchange classes share with their callers.

#include "Calcite.h"

#include <QString>

#include <functional>

namespace Ado { class Connection; }

namespace CustSendLib {

// A progress label handed in by the caller: the exchange sets its caption
// and asks it to repaint.
class Label {
public:
    virtual ~Label() = default;
    virtual void setCaption(const QString& text) = 0;
    virtual void Refresh() {}
};

// Called at every step of a send, receive or download with the step's name
// ("customer begun", "CGLASBS", "shop committed", ...): for tests that stop
// a run at a chosen step, as a power cut would, by raising something other
// than Platform::ComError from it. The exchange never catches such a raise;
// a Platform::ComError raised inside a step is that step's own failure.
using StepProbe = std::function<void(const char* step)>;

// The add-in's own send and receive, made by name for a run when the
// add-in switch is on (see Calcite.h).
using ::Outside::CalciteC4;
using ::Outside::CalciteC5;
using ::Outside::kCalciteC4;
using ::Outside::kCalciteC5;

} // namespace CustSendLib
