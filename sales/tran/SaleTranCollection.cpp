/*
 * Raises the slip collections' two errors: 9 for a bad position or key, 457 for a duplicate key.
 */
#include "SaleTranCollection.h"

namespace SaleTranLib::detail {

void RaiseBadIndex()
{
    throw Platform::ComError(9, Platform::SubscriptText(), QStringLiteral("SaleTranLib"));
}

void RaiseDuplicateKey()
{
    throw Platform::ComError(457, Platform::DuplicateKeyText(), QStringLiteral("SaleTranLib"));
}

} // namespace SaleTranLib::detail
