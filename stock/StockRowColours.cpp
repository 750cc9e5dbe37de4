// Row colours of the stock grids.
#include "stock/StockRowColours.h"

#include <QApplication>
#include <QPainter>

#include "platform/ui/DataGrid.h"
#include "stock/StockItems.h"

namespace stock {

namespace {

// Decides a stock row's background and text colour and paints grid cells with them. The two rule
// functions test a row's values in a fixed order and the first match wins, so the order of the
// tests is the rule. The delegate gathers its listed fields from the grid for each cell, hands
// them with the selection state to the rule it was given, and draws with the result.
bool discontinued(const QVariantMap& row)
{
    // A row map without MATACTIVE also reads as 0, so a grid using either rule must list that
    // field or its unselected rows turn yellow.
    return row.value(QStringLiteral("MATACTIVE")).toInt() == 0;
}

} // namespace

RowColours hubRowColours(const QVariantMap& row, bool selected)
{
    if (selected)
        return {kSelectedBlue, Qt::white};
    if (discontinued(row))
        return {kDiscontinuedYellow, Qt::black};
    const double minimum = row.value(QStringLiteral("ITEMWARN")).toDouble();
    // A minimum level settles the colour here: with ITEMWARN 5, 5 on hand gives red and 6 gives
    // money green, even for a package or combo item.
    if (minimum != 0) {
        if (needsReorder(row.value(QStringLiteral("NOITEMS")).toDouble(), minimum))
            return {kReorderRed, Qt::white};
        return {kMoneyGreen, Qt::black};
    }
    // Trimmed, so a SUBGROUP of blanks counts as no kind.
    const QString kind = row.value(QStringLiteral("SUBGROUP")).toString().trimmed();
    if (kind == kPackage)
        return {kGreenYellow, Qt::black};
    if (!kind.isEmpty())
        return {kKhaki, Qt::black};
    return {kMoneyGreen, Qt::black};
}

RowColours pickListRowColours(const QVariantMap& row, bool selected)
{
    if (discontinued(row))
        return {kDiscontinuedYellow, Qt::black};
    if (selected)
        return {kSelectedBlue, Qt::white};
    if (needsReorder(row.value(QStringLiteral("NOITEMS")).toDouble(), row.value(QStringLiteral("ITEMWARN")).toDouble()))
        return {kReorderRed, Qt::white};
    return {kMoneyGreen, Qt::black};
}

RowColourDelegate::RowColourDelegate(ui::DataGrid* grid, QStringList fields, Rule rule)
    : QStyledItemDelegate(grid)
    , grid_(grid)
    , fields_(std::move(fields))
    , rule_(std::move(rule))
{
}

void RowColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QVariantMap row;
    for (const QString& field : fields_)
        row.insert(field, grid_->value(index.row(), field));
    const RowColours colours = rule_(row, option.state.testFlag(QStyle::State_Selected));
    QStyleOptionViewItem styled = option;
    initStyleOption(&styled, index);
    // With the selected state left on, the style would draw its own highlight and text colour over
    // the rule's.
    styled.state &= ~QStyle::State_Selected;
    styled.backgroundBrush = colours.background;
    styled.palette.setColor(QPalette::Text, colours.text);
    styled.palette.setColor(QPalette::WindowText, colours.text);
    painter->fillRect(option.rect, colours.background);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &styled, painter, widget);
}

} // namespace stock
