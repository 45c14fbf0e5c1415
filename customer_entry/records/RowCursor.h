#pragma once
// Registration's rows handed over one at a time: the shared row cursor of
// the record libraries.

#include "Rows.h"

namespace CustEntryRecords {

using RowCursor = Records::Rows;

} // namespace CustEntryRecords
