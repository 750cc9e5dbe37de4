// The bookings calendar.
#include "jobs/BookingCalendar.h"
#include "platform/system/Clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobs {

// Shows one month as a grid of day buttons and lets the user pick a date and a day or week view.
// The arrows, year steps and day cells go through setSelectedDate(), the view buttons through
// setView(). Both store the new state, repaint with redraw() and then call changed_ if it is set.
// A listener can therefore read firstListed() and lastListed() for the new range.
BookingCalendar::BookingCalendar(QWidget* parent)
    : QWidget(parent)
{
    PrevYearBtn = new QPushButton(QStringLiteral("Prev. year"), this);
    NextYearBtn = new QPushButton(QStringLiteral("Next year"), this);
    PrevMonthBtn = new QPushButton(QStringLiteral("<"), this);
    NextMonthBtn = new QPushButton(QStringLiteral(">"), this);
    DayViewBtn = new QPushButton(QStringLiteral("Day"), this);
    WeekViewBtn = new QPushButton(QStringLiteral("Week"), this);
    DayViewBtn->setCheckable(true);
    WeekViewBtn->setCheckable(true);
    MonthLabel = new QLabel(this);
    MonthLabel->setAlignment(Qt::AlignCenter);
    MonthLabel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    for (QPushButton* b : {PrevYearBtn, NextYearBtn, PrevMonthBtn, NextMonthBtn, DayViewBtn, WeekViewBtn})
        b->setMinimumHeight(36);
    connect(PrevYearBtn, &QPushButton::clicked, this, [this] { setSelectedDate(selected_.addYears(-1)); });
    connect(NextYearBtn, &QPushButton::clicked, this, [this] { setSelectedDate(selected_.addYears(1)); });
    // addMonths() falls back to the last day of a shorter month: 31 March goes to 28 or 29
    // February, and stepping forward again gives that day in March, not the 31st.
    connect(PrevMonthBtn, &QPushButton::clicked, this, [this] { setSelectedDate(selected_.addMonths(-1)); });
    connect(NextMonthBtn, &QPushButton::clicked, this, [this] { setSelectedDate(selected_.addMonths(1)); });
    connect(DayViewBtn, &QPushButton::clicked, this, [this] { setView(View::Day); });
    connect(WeekViewBtn, &QPushButton::clicked, this, [this] { setView(View::Week); });

    // The month between its arrows, the year steps beside the views below: the calendar stays
    // narrow enough for the bookings form to fit a 1024 x 768 screen.
    for (QPushButton* b : {PrevMonthBtn, NextMonthBtn})
        b->setFixedWidth(44);
    auto* top = new QHBoxLayout;
    top->addWidget(PrevMonthBtn);
    top->addWidget(MonthLabel, 1);
    top->addWidget(NextMonthBtn);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QLocale locale;
    // QLocale numbers the days from 1 for Monday, so the columns run Monday to Sunday, as the date
    // arithmetic of the cells expects.
    for (int d = 0; d < 7; ++d) {
        auto* name = new QLabel(locale.dayName(d + 1, QLocale::ShortFormat), this);
        name->setAlignment(Qt::AlignCenter);
        grid->addWidget(name, 0, d);
    }
    // Six weeks hold any month: at most 6 leading days plus 31 make 37 cells, more than five rows
    // offer.
    for (int i = 0; i < 42; ++i) {
        auto* b = new QPushButton(this);
        b->setMinimumSize(40, 34);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The date is worked out at the click, since a cell's day changes with the month
            // shown. If the 1st is a Thursday (4), cell 3 is the 1st and cell 0 lies three days
            // earlier. Keep this in step with the start date in redraw().
            const QDate first(selected_.year(), selected_.month(), 1);
            setSelectedDate(first.addDays(i - (first.dayOfWeek() - 1)));
        });
        grid->addWidget(b, 1 + i / 7, i % 7);
        dayButtons.append(b);
    }
    auto* views = new QHBoxLayout;
    views->addWidget(PrevYearBtn);
    views->addWidget(DayViewBtn);
    views->addWidget(WeekViewBtn);
    views->addWidget(NextYearBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addLayout(views);
    redraw();
}

void BookingCalendar::setSelectedDate(const QDate& date)
{
    // Picking the selected day again does not notify the listener.
    if (!date.isValid() || date == selected_)
        return;
    selected_ = date;
    redraw();
    if (changed_)
        changed_();
}

void BookingCalendar::setView(View view)
{
    const bool changed = view != view_;
    view_ = view;
    // Repaints even when the view is unchanged: a click on the checked button has just unchecked
    // it, and redraw() checks it again.
    redraw();
    if (changed && changed_)
        changed_();
}

QDate BookingCalendar::firstListed() const
{
    // The week starts on Monday: a Wednesday (3) goes back two days.
    return view_ == View::Day ? selected_ : selected_.addDays(1 - selected_.dayOfWeek());
}

QDate BookingCalendar::lastListed() const
{
    // The end is inclusive: Monday plus 6 is Sunday.
    return view_ == View::Day ? selected_ : firstListed().addDays(6);
}

void BookingCalendar::redraw()
{
    MonthLabel->setText(QLocale().toString(selected_, QStringLiteral("MMMM yyyy")));
    DayViewBtn->setChecked(view_ == View::Day);
    WeekViewBtn->setChecked(view_ == View::Week);
    const QDate first(selected_.year(), selected_.month(), 1);
    const QDate start = first.addDays(1 - first.dayOfWeek());
    const QDate today = sys::today();
    for (int i = 0; i < dayButtons.size(); ++i) {
        const QDate day = start.addDays(i);
        QPushButton* b = dayButtons[i];
        b->setText(QString::number(day.day()));
        // Comparing the month number is enough, as 42 days reach only into the neighbouring
        // months.
        const bool inMonth = day.month() == selected_.month();
        const bool listed = day >= firstListed() && day <= lastListed();
        // Later entries override earlier ones, so the white text of the selected day replaces
        // black.
        QString style = QStringLiteral("color: %1;").arg(inMonth ? QStringLiteral("black") : QStringLiteral("gray"));
        if (day == selected_)
            style += QStringLiteral("background-color: rgb(0, 0, 255); color: white; font-weight: bold;");
        else if (listed)
            style += QStringLiteral("background-color: rgb(166, 202, 240);");
        // Appended separately, so today keeps its border when it is also selected or listed.
        if (day == today)
            style += QStringLiteral("border: 2px solid red;");
        b->setStyleSheet(style);
    }
}

} // namespace jobs
