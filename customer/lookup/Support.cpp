#include "Support.h"

#include "NumericText.h"
#include "SqlValue.h"

namespace CustLookupLib::detail {

std::optional<QString> RenderKey(const QString& key)
{
    if (!Common::IsNumeric(key))
        return std::nullopt;
    try {
        return Ado::Sql::Key(key);
    } catch (const Platform::ComError&) {
        // Numeric but not a whole number (a point, grouping, an exponent):
        // no customer has such a key.
        return std::nullopt;
    }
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
