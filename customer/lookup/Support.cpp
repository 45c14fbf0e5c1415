#include "Support.h"

#include "NumericText.h"

namespace CustLookupLib::detail {

Common::CustomerKey KeyOfText(const QString& key)
{
    // Numeric but not a whole number (a point, grouping, an exponent): no
    // customer has such a key.
    return Common::IsNumeric(key) ? Common::CustomerKey::fromText(key) : Common::CustomerKey();
}

QString DBErrString(Ado::Errors& errors, const Platform::ComError& error)
{
    if (errors.Count() > 0) {
        QString text;
        for (const Ado::Error& e : errors)
            text += QString::number(e.Number) + QStringLiteral(" : ") + e.Description + QStringLiteral("\r\n");
        errors.Clear();
        return text;
    }
    return QString::number(error.Number()) + QStringLiteral(" : ") + error.Description();
}

} // namespace CustLookupLib::detail
