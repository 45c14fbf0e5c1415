#pragma once
// Errors a recordset raises, for code that finds its rows by a statement
// and reports a missing one as the recordset's operation would have.

#include "ComError.h"

namespace Ado {

// The error of an operation that needs a current row (a field read or
// changed, a delete) while the recordset stands before the first row or
// after the last.
Platform::ComError NoCurrentRecordError();

} // namespace Ado
