// Draws the rows of a grid that a test picks out in fixed colours, whether selected or not, so
// such a row (a closed job card, say) never looks like the others.
#pragma once

#include <functional>

#include <QColor>
#include <QStyledItemDelegate>

namespace ui {

class DataGrid;

class MarkedRowDelegate : public QStyledItemDelegate {
public:
    MarkedRowDelegate(DataGrid* grid, std::function<bool(int row)> marked, const QColor& background,
                      const QColor& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<bool(int row)> marked_;
    QColor background_;
    QColor text_;
};

} // namespace ui
