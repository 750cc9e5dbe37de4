// Date boxes as the office uses them: typed into and stepped with the arrow keys, whatever
// their display format. Every form applies this to its date boxes (ui::Form watches them).
//
// A long format that starts with the day's name ("dddd, d MMMM yyyy") shows the name while the
// box is at rest; while the box has the focus the name gives way, so the box opens on the day
// and digits typed go into it. Up and Down on the day step to the next or the prior day, over
// the end of a month as well. Tab leaves the box for the next one, as it does any box; the
// arrow keys and typing move within the date.
#pragma once

class QDateTimeEdit;
class QEvent;
class QString;

namespace ui {

// Handles `event` of the date box `box`; true when the event was dealt with in full.
bool handleDateBoxEvent(QDateTimeEdit* box, QEvent* event);

// `format` without the day's name ("dddd, d MMMM yyyy" gives "d MMMM yyyy"); `format` itself
// when it names no day.
QString formatWithoutDayName(const QString& format);

} // namespace ui
