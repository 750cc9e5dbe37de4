// Today's date and the time of day for the whole system. Everything that asks "what day is it"
// (job dates, bookings, reminders, ledgers, reports) asks here, so that tests can fix the day
// (a month end, a leap day, a minute before midnight) and run the same on any calendar day.
//
// Use: `sys::today()` and `sys::now()` in place of QDate::currentDate() and
// QDateTime::currentDateTime(). A test fixes the clock for its own scope:
//     sys::FixedClock clock(QDateTime(QDate(2024, 2, 29), QTime(23, 59)));
//     clock.advance(60);   // one minute later: 1 March
#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace sys {

QDateTime now();
QDate today();
QTime timeOfDay();

// The source of now() while it is installed (the machine's clock when none is).
using ClockSource = std::function<QDateTime()>;
void setClockSource(ClockSource source);

// A clock stopped at one moment for the life of the object; the previous source comes back
// when it goes.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& moment);
    explicit FixedClock(const QDate& day, const QTime& time = QTime(12, 0));
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(const QDateTime& moment) { moment_ = moment; }
    void advance(qint64 seconds) { moment_ = moment_.addSecs(seconds); }
    QDateTime moment() const { return moment_; }

private:
    QDateTime moment_;
    ClockSource previous_;
};

} // namespace sys
