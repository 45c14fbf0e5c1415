#include "BusinessKind.h"

#include "Keys.h"

namespace Common {

BusinessKind BusinessKind::fromText(const QString& code)
{
    BusinessKind k;
    k.m_text = code;
    qint64 v = 0;
    k.m_isNumber = detail::WholeNumberOfText(code, v);
    k.m_number = k.m_isNumber ? v : 0;
    return k;
}

BusinessKind BusinessKind::fromNumber(qint64 number)
{
    BusinessKind k;
    k.m_text = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    k.m_number = number;
    k.m_isNumber = true;
    return k;
}

bool BusinessKind::isOneOf(std::initializer_list<const char*> codes) const
{
    for (const char* c : codes)
        if (m_text == QLatin1String(c))
            return true;
    return false;
}

} // namespace Common
