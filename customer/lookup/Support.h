#pragma once
// Private helpers of the reader: keys and status texts.

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <optional>

namespace CustLookupLib::detail {

// The key as the statements write it, or nothing when it is not a whole
// number.
std::optional<QString> RenderKey(const QString& key);

// Number " : " description per provider error with a line break each (the
// list is emptied); without provider errors the run-time error's line.
QString DBErrString(Ado::Errors& errors, const Platform::ComError& error);

} // namespace CustLookupLib::detail
