// What keeps a form's screen in order: Tab that follows the screen, and parts that keep their
// place while hidden.
#pragma once

#include <initializer_list>

class QWidget;

namespace ui {

// Sets the tab order of `root`'s widgets to the order they stand on the screen, as its layouts
// place them: row by row, each row from the left, a group box or panel as a whole before what
// follows it; widgets outside the layouts keep their place after. A "..." look-up button beside
// a box is reached after the other boxes of its block of rows (its grid or form layout), never
// between a box and the next box typed into. Call it once the form is built (it may be called
// again after the layout changes).
void tabInScreenOrder(QWidget* root);

// Each of `widgets` keeps its place in its layout while hidden, so the rest of the form stays
// where it is (no box spreads into the gap, no button grows across it).
void keepPlaceWhenHidden(std::initializer_list<QWidget*> widgets);

} // namespace ui
