#pragma once
// The row shapes the history loaders take: the keyed rows and tables of the
// customer reader.

#include "KeyedRow.h"

namespace CustStoreLib::Rows {

using Row = CustLookupLib::KeyedRow;
using Table = CustLookupLib::KeyedTable;

} // namespace CustStoreLib::Rows
