#pragma once
// Writes that belong together run in one transaction on the writer's
// connection: everything is kept when the work returns true, nothing when
// it returns false or raises (the error is raised again after the roll
// back, for the caller to report).
//
//   bool saved = Runtime::WriteInTransaction(cn, [&] {
//       return removeLines() && correctLines() && insertSlip();
//   });

#include "Ado.h"

#include <functional>

namespace Runtime {

bool WriteInTransaction(Ado::Connection& cn, const std::function<bool()>& work);

} // namespace Runtime
