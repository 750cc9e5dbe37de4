// Date boxes as the office uses them, every one of the programs alike (the forms' base starts
// the watch, which sees every date box of every window, those made after their window opened
// too):
//
// - While the box has the focus it shows the date in the user's short format ("15/02/2027"),
//   so a date is typed as the user writes dates; at rest it shows its own format again (a long
//   date with the day's name), what was typed kept.
// - Up and Down step the section the cursor is in: the day over the end of a month, the month
//   over the end of a year, the year; never stopping at December or the 31st.
// - Alt+Down (or Alt+Up, or F4 where the window binds no F4 of its own) opens the calendar,
//   which every date box has.
// - Tab leaves the box for the next one, as it does any box; the arrow keys and typing move
//   within the date.
// - The box is as wide as the widest date of a year in its format, so no day's or month's name
//   and no year is cut.
#pragma once

class QDateTimeEdit;
class QString;

namespace ui {

// Starts the watch over every date box of the program (once; the forms' base calls it).
void watchDateBoxes();

// Makes `box` as wide as the widest date of a year shown in its format.
void fitDateBoxWidth(QDateTimeEdit* box);

// Opens the calendar of `box` as a click on its arrow does; false when the box is disabled or
// read-only.
bool openCalendar(QDateTimeEdit* box);

} // namespace ui
