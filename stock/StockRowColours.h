// The colours of stock rows in the hub's grid and in the stock pick lists: reorder items red,
// discontinued items yellow, packages green-yellow, combo items khaki, the rest money green;
// and the grid delegate that paints a whole row in the colours its rule gives, selected or not.
#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QStyledItemDelegate>
#include <QVariantMap>

namespace ui {
class DataGrid;
}

namespace stock {

inline const QColor kMoneyGreen(192, 220, 192);
inline const QColor kGreenYellow(173, 255, 47);
inline const QColor kKhaki(240, 230, 140);
inline const QColor kReorderRed(255, 0, 0);
inline const QColor kDiscontinuedYellow(255, 255, 0);
inline const QColor kSelectedBlue(0, 0, 255);

struct RowColours {
    QColor background;
    QColor text;
};

// The hub's rule: the selected row blue with white text; a discontinued item yellow; an item
// with a minimum level money green above it, red with white text at or below it; otherwise by
// kind: a package green-yellow, any other kind khaki, none money green.
RowColours hubRowColours(const QVariantMap& row, bool selected);

// The pick lists' rule: a discontinued item yellow even when selected; the selected row blue
// with white text; an item at or below its minimum level red with white text; others money green.
RowColours pickListRowColours(const QVariantMap& row, bool selected);

// Paints every cell of a grid row in the colours that `rule` gives for the row's values.
class RowColourDelegate : public QStyledItemDelegate {
public:
    using Rule = std::function<RowColours(const QVariantMap& row, bool selected)>;
    // `fields` are the fields the rule reads.
    RowColourDelegate(ui::DataGrid* grid, QStringList fields, Rule rule);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ui::DataGrid* grid_;
    QStringList fields_;
    Rule rule_;
};

} // namespace stock
