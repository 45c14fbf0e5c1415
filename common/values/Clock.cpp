#include "Clock.h"

#include <mutex>

namespace Common {

namespace {
std::mutex clockMutex;
QDateTime fixedMoment; // invalid while the system clock is used
} // namespace

QDateTime Clock::Now()
{
    {
        std::lock_guard lock(clockMutex);
        if (fixedMoment.isValid())
            return fixedMoment;
    }
    return QDateTime::currentDateTime();
}

QDate Clock::Today()
{
    return Now().date();
}

void Clock::Set(const QDateTime& moment)
{
    std::lock_guard lock(clockMutex);
    fixedMoment = moment;
}

void Clock::Reset()
{
    std::lock_guard lock(clockMutex);
    fixedMoment = QDateTime();
}

bool Clock::IsSet()
{
    std::lock_guard lock(clockMutex);
    return fixedMoment.isValid();
}

int Age(const QDate& birth, const QDate& on)
{
    if (!birth.isValid() || !on.isValid())
        return 0;
    // The same rule for a birth date still to come: 2024/12/01 is -1 on
    // 2024/07/01, 2028/01/01 is -4.
    int years = on.year() - birth.year();
    // Compare month and day; a 29 February birthday is reached on 1 March
    // of a common year, because 28 February < (2, 29) in this comparison.
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return years;
}

int Age(const QDate& birth)
{
    return Age(birth, Clock::Today());
}

} // namespace Common
