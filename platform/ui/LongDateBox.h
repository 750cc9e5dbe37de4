// The long date box of the reports' and ledgers' date ranges: a calendar drop-down showing the
// locale's long date, starting on today.
#pragma once

class QDateEdit;
class QString;
class QWidget;

namespace ui {

QDateEdit* longDateEdit(QWidget* parent);

// Shows the box's dates in `format`, the box as wide as the longest date of a year in it.
void setDateFormat(QDateEdit* edit, const QString& format);

} // namespace ui
