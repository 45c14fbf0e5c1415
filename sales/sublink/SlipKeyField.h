#pragma once
// The slip key a row holds (TH_UNIQ_KEY, TM_UNIQ_KEY), read for the next
// statement about the same slip. A value that is no whole number raises.

#include "Ado.h"
#include "ComError.h"
#include "Keys.h"

namespace SubLinkLib::detail {

inline Common::SlipKey SlipKeyOfField(const Ado::Field& field)
{
    const QString text = field.Text();
    const auto key = Common::SlipKey::fromText(text);
    if (!key)
        throw Platform::ComError(Platform::errTypeMismatch,
                                 QStringLiteral("Slip key \"%1\" is not a whole number.").arg(text),
                                 QStringLiteral("SubLinkLib"));
    return key;
}

} // namespace SubLinkLib::detail
