/*
 * Builds a kind from text, kept as given, or from a number, which also supplies its text; both
 * basic factories set text, number and number flag together.
 */
#include "BusinessKind.h"

#include "Format.h"
#include "Keys.h"

namespace Common {

BusinessKind BusinessKind::fromText(const QString& code)
{
    BusinessKind k;
    k.m_text = code;
    qint64 v = 0;
    k.m_isNumber = detail::WholeNumberOfText(code, v);
    // The number is 0 for a non-number, whatever the failed parse left in v.
    k.m_number = k.m_isNumber ? v : 0;
    return k;
}

BusinessKind BusinessKind::fromNumber(qint64 number)
{
    BusinessKind k;
    k.m_text = FormatInteger(number, QStringLiteral("00"));
    k.m_number = number;
    k.m_isNumber = true;
    return k;
}

BusinessKind BusinessKind::fromDecimalText(const QString& text)
{
    const BusinessKind given = fromText(text);
    return given.isNumber() ? fromNumber(given.number()) : given;
}

bool BusinessKind::isOneOf(std::initializer_list<const char*> codes) const
{
    for (const char* c : codes)
        if (m_text == QLatin1String(c))
            return true;
    return false;
}

} // namespace Common
