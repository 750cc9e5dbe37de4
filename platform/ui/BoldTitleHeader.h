// The title row of grids sorted from the database: clickable titles under a pointing hand, one of them
// drawn bold to show the column the list is sorted by.
#pragma once

#include <QHeaderView>

namespace ui {

class BoldTitleHeader : public QHeaderView {
public:
    explicit BoldTitleHeader(QWidget* parent = nullptr);

    void setBoldSection(int section);  // -1: no title bold
    int boldSection() const { return bold_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int bold_ = -1;
};

} // namespace ui
