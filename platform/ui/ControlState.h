// A control's state set by a form's state routine only where it changes: a control told again
// what it already is still goes through its change handling (its text laid out and shaped anew,
// its cursor and undo history reset, its look and its accessibility told) for nothing the user
// can see. Each helper compares with what the control itself holds, never with a form's record of
// what it set, so a change made elsewhere (typed, set by another routine) is always put right.
#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

// Enables or disables `widget` itself, as QWidget::setEnabled does. The state compared is the
// widget's own setting, not whether it is enabled now: a widget inside a disabled group keeps its
// own setting for when the group is enabled again.
void setEnabled(QWidget* widget, bool enabled);

// Shows `text` in `box` as QLineEdit::setText does, unless it shows that text already as a fresh
// setting leaves it: nothing typed in it since (no undo or redo), not marked modified, the cursor
// at the end and nothing selected.
void showText(QLineEdit* box, const QString& text);

} // namespace ui
