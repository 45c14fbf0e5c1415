#include "Keys.h"

#include <cmath>

namespace Common::detail {

bool WholeNumberOfText(QStringView text, qint64& out)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // toLongLong takes a leading sign and digits only: no blanks inside, no
    // point, no grouping, no exponent.
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

bool WholeNumberOfDouble(double v, qint64& out)
{
    constexpr double limit = 9007199254740992.0; // 2^53
    if (!std::isfinite(v) || std::fabs(v) >= limit || std::trunc(v) != v)
        return false;
    out = static_cast<qint64>(v);
    return true;
}

} // namespace Common::detail
