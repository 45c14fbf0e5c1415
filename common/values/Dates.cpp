#include "Dates.h"

#include <cmath>

namespace Common {

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

bool IsZeroDate(const QDate& date)
{
    return date == ZeroDate();
}

double ToSerial(const QDate& date)
{
    return static_cast<double>(ZeroDate().daysTo(date));
}

double ToSerial(const QDateTime& stamp)
{
    const double days = ToSerial(stamp.date());
    const double fraction = stamp.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction still counts forward from the day.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromSerial(double serial)
{
    // Serials of the years 100 and 9999.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0)
        return {};
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    const QDate date = ZeroDate().addDays(static_cast<qint64>(whole));
    const qint64 msecs = std::llround(fraction * 86400000.0);
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

} // namespace Common
