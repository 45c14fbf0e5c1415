#pragma once
// The one clock of the system. Stamps, ages, the business date and the year
// of a month-day date all read it, so that a test can fix "now".

#include <QDate>
#include <QDateTime>

namespace Common {

class Clock {
public:
    // The current local date and time, or the time a test set.
    static QDateTime Now();
    // The date part of Now().
    static QDate Today();
    // Fixes the clock at a moment until Reset(); the clock does not advance.
    static void Set(const QDateTime& moment);
    // Back to the system clock.
    static void Reset();
    static bool IsSet();
};

// Sets the clock for the life of a scope (tests).
class ClockOverride {
public:
    explicit ClockOverride(const QDateTime& moment) { Clock::Set(moment); }
    ~ClockOverride() { Clock::Reset(); }
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;
};

// Full years from birth to the given day, as ages are counted here: the
// day's year minus the birth year, one less while the day's month and day
// come before the birth's; so the year goes up on the birthday itself, and
// someone born on 29 February has the birthday on 1 March in common years.
// A birth after the day gives a negative age by the same rule; 0 for an
// invalid date.
int Age(const QDate& birth, const QDate& on);
// Age on Clock::Today().
int Age(const QDate& birth);

} // namespace Common
