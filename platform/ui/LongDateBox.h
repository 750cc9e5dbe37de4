// The long date box of the reports' and ledgers' date ranges: a calendar drop-down showing the
// locale's long date, starting on today.
#pragma once

class QDateEdit;
class QWidget;

namespace ui {

QDateEdit* longDateEdit(QWidget* parent);

} // namespace ui
