// Grid columns on colours of their own.
#include "platform/ui/ColumnColours.h"

#include <QApplication>
#include <QPalette>

#include "platform/ui/DataGrid.h"

namespace ui {

// Paints grid columns on a background of their own and can write their dates in long form.
// colourColumns installs one delegate per listed colour, and the grid then asks it for each cell's
// text and style.
ColumnColourDelegate::ColumnColourDelegate(DataGrid* grid, const QColor& colour, bool longDate)
    : LongDateDelegate(grid), colour_(colour), longDate_(longDate)
{
}

QString ColumnColourDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    if (longDate_) {
        // "dd mmmm yyyy": the day with two digits.
        const QString text = LongDateDelegate::displayText(value, locale);
        // "5 March 2024" has its blank at index 1 and becomes "05 March 2024"; "15 March 2024"
        // stays as it is.
        return text.size() > 1 && text.at(1) == QLatin1Char(' ') ? QLatin1Char('0') + text : text;
    }
    // Goes past LongDateDelegate on purpose, so other columns keep Qt's standard text.
    return QStyledItemDelegate::displayText(value, locale);
}

void ColumnColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base fills the option first; the colours set below would otherwise be overwritten.
    LongDateDelegate::initStyleOption(option, index);
    const QColor background = colour_.isValid() ? colour_ : QApplication::palette().color(QPalette::Highlight);
    option->backgroundBrush = background;
    option->palette.setColor(QPalette::Text, Qt::black);
    option->palette.setColor(QPalette::Highlight, SelectedRowColour);
    option->palette.setColor(QPalette::HighlightedText, QApplication::palette().color(QPalette::Window));
}

void colourColumns(DataGrid* grid, const QList<QColor>& colours, const QList<int>& longDates)
{
    // A colour's position is its column number; an invalid colour still installs a delegate, which
    // uses the palette's highlight.
    for (int column = 0; column < colours.size(); ++column)
        grid->setItemDelegateForColumn(column,
                                       new ColumnColourDelegate(grid, colours.at(column), longDates.contains(column)));
}

} // namespace ui
