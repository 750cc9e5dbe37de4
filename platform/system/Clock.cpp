// Today's date and the time of day, from the machine or from a test's fixed clock.
#include "platform/system/Clock.h"

namespace sys {

namespace {

ClockSource& source()
{
    static ClockSource installed;
    return installed;
}

} // namespace

QDateTime now()
{
    const ClockSource& s = source();
    return s ? s() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime timeOfDay()
{
    return now().time();
}

void setClockSource(ClockSource newSource)
{
    source() = std::move(newSource);
}

FixedClock::FixedClock(const QDateTime& moment)
    : moment_(moment)
    , previous_(source())
{
    source() = [this] { return moment_; };
}

FixedClock::FixedClock(const QDate& day, const QTime& time)
    : FixedClock(QDateTime(day, time))
{
}

FixedClock::~FixedClock()
{
    source() = previous_;
}

} // namespace sys
