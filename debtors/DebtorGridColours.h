// The cell colours of the debtor grids: each column on its own colour with black text, the
// selected row in blue with window-coloured text; date columns may be written out.
#pragma once

#include <QColor>
#include <QList>

#include "platform/ui/LongDateDelegate.h"

namespace ui {
class DataGrid;
}

namespace debtors {

inline const QColor MoneyGreen(192, 220, 192);
inline const QColor CellYellow(255, 255, 0);
inline const QColor CellRed(255, 0, 0);
inline const QColor SkyBlue(166, 202, 240);
// The system highlight colour of a cell, read from the palette when painted.
inline const QColor HighlightCell;  // invalid: the palette's highlight

class ColumnColourDelegate : public ui::LongDateDelegate {
public:
    ColumnColourDelegate(ui::DataGrid* grid, const QColor& colour, bool longDate);

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor colour_;
    bool longDate_;
};

// Colours the grid's columns in order (and writes out the dates of the `longDates` columns).
void colourColumns(ui::DataGrid* grid, const QList<QColor>& colours, const QList<int>& longDates = {});

} // namespace debtors
