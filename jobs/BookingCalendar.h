// The month calendar of the workshop bookings: large day buttons that work with a mouse or a
// finger, month and year stepping, and the choice between the day's and the week's bookings.
#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QWidget>
#include "platform/system/Clock.h"

class QLabel;
class QPushButton;

namespace jobs {

class BookingCalendar : public QWidget {
public:
    enum class View { Day, Week };

    explicit BookingCalendar(QWidget* parent = nullptr);

    QDate selectedDate() const { return selected_; }
    void setSelectedDate(const QDate& date);
    View view() const { return view_; }
    void setView(View view);
    // The first and last day of what is listed: the day itself, or its week (Monday to Sunday).
    QDate firstListed() const;
    QDate lastListed() const;

    // Called after the selected day or the view changed.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    QPushButton* PrevYearBtn = nullptr;
    QPushButton* NextYearBtn = nullptr;
    QPushButton* PrevMonthBtn = nullptr;
    QPushButton* NextMonthBtn = nullptr;
    QPushButton* DayViewBtn = nullptr;
    QPushButton* WeekViewBtn = nullptr;
    QLabel* MonthLabel = nullptr;
    QList<QPushButton*> dayButtons;  // 6 weeks of 7 days, Monday first

private:
    void redraw();

    QDate selected_ = sys::today();
    View view_ = View::Day;
    std::function<void()> changed_;
};

} // namespace jobs
