#pragma once
// A customer's key in a statement that needs one. The database layer's
// renderer writes no key as Null; a statement that must name a customer
// refuses it instead, as key text that is not a whole number has always
// been refused.

#include "Keys.h"

#include <QString>

namespace CustUpdateLib {

// Ado::Sql::Key's literal; no key raises Platform::ComError (errTypeMismatch).
QString KeyLiteral(Common::CustomerKey key);

} // namespace CustUpdateLib
