#pragma once
// Private helpers of the reader: keys and status texts.

#include "Ado.h"
#include "ComError.h"
#include "Keys.h"

#include <QString>

#include <optional>

namespace CustLookupLib::detail {

// The key of a caller's decimal text; no key when the text is not a whole
// number.
Common::CustomerKey KeyOfText(const QString& key);

// Number " : " description per provider error with a line break each (the
// list is emptied); without provider errors the run-time error's line.
QString DBErrString(Ado::Errors& errors, const Platform::ComError& error);

} // namespace CustLookupLib::detail
