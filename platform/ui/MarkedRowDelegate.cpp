// Rows drawn in fixed colours whether selected or not.
#include "platform/ui/MarkedRowDelegate.h"

#include <QApplication>
#include <QPainter>

#include "platform/ui/DataGrid.h"

namespace ui {

MarkedRowDelegate::MarkedRowDelegate(DataGrid* grid, std::function<bool(int row)> marked,
                                     const QColor& background, const QColor& text)
    : QStyledItemDelegate(grid)
    , marked_(std::move(marked))
    , background_(background)
    , text_(text)
{
}

void MarkedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a test, or for a row it does not pick, the cell is drawn the usual way, selection
    // colours included.
    if (!marked_ || !marked_(index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem marked = option;
    initStyleOption(&marked, index);
    // With the selected state left on, the style would paint its highlight over the fixed colours.
    marked.state &= ~QStyle::State_Selected;
    marked.backgroundBrush = background_;
    // Set without a colour group, so the text colour holds whether the window is active, inactive
    // or disabled.
    marked.palette.setColor(QPalette::Text, text_);
    marked.palette.setColor(QPalette::WindowText, text_);
    // Fills the whole cell first, so that no part is left in the grid's own colour where the style
    // paints less than the full rectangle.
    painter->fillRect(option.rect, background_);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &marked, painter, widget);
}

} // namespace ui
