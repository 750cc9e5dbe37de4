// Grid columns each drawn on a colour of their own with black text, the selected row in blue with
// window-coloured text; date columns may be written out ("05 March 2026").
//
// Use:
//     ui::colourColumns(DBGrid1, {skyBlue, skyBlue, moneyGreen}, {1});   // the second column a date
#pragma once

#include <QColor>
#include <QList>

#include "platform/ui/LongDateDelegate.h"

namespace ui {

class DataGrid;

class ColumnColourDelegate : public LongDateDelegate {
public:
    // An invalid colour draws the column on the palette's highlight colour.
    ColumnColourDelegate(DataGrid* grid, const QColor& colour, bool longDate);

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor colour_;
    bool longDate_;
};

// Colours the grid's columns in order (and writes out the dates of the `longDates` columns).
void colourColumns(DataGrid* grid, const QList<QColor>& colours, const QList<int>& longDates = {});

} // namespace ui
