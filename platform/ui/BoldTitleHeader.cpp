// The title row with one bold title.
#include "platform/ui/BoldTitleHeader.h"

#include <QPainter>

namespace ui {

// Draws the title whose logical index equals the stored one in bold and repaints whenever that
// index is set.
BoldTitleHeader::BoldTitleHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    // Otherwise selecting cells could embolden their titles too, and bold would no longer mark one
    // column.
    setHighlightSections(false);
    setCursor(Qt::PointingHandCursor);
}

void BoldTitleHeader::setBoldSection(int section)
{
    bold_ = section;
    // Titles are painted on the viewport.
    viewport()->update();
}

void BoldTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QFont titleFont = font();
    titleFont.setBold(logicalIndex == bold_);
    painter->setFont(titleFont);
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
}

} // namespace ui
