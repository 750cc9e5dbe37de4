// The cell colours of the debtor grids: each column on its own colour with black text, the
// selected row in blue with window-coloured text; date columns may be written out.
#pragma once

#include <QColor>

#include "platform/ui/ColumnColours.h"

namespace debtors {

inline const QColor MoneyGreen(192, 220, 192);
inline const QColor CellYellow(255, 255, 0);
inline const QColor CellRed(255, 0, 0);
inline const QColor SkyBlue(166, 202, 240);
// The system highlight colour of a cell, read from the palette when painted.
inline const QColor HighlightCell;  // invalid: the palette's highlight

using ui::colourColumns;

} // namespace debtors
