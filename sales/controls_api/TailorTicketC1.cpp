/*
 * Turns a ticket's business code from text into its number, storing it only once the checks have
 * passed.
 */
#include "TailorTicketC1.h"

#include "Conversions.h"

#include <cmath>

namespace SlipControlsApi {

void TailorTicketC1::setGyoumu(const QString& code)
{
    const double value = Common::CDbl(code);
    if (value != std::trunc(value))
        Common::RaiseTypeMismatch();
    m_gyoumu = Common::CLng(value);
}

} // namespace SlipControlsApi
