// Grid columns of dates written out ("2 March 2026"), as the invoice lists and the customer
// operations hub show them.
#pragma once

#include <QStyledItemDelegate>

namespace ui {

class LongDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// Shows the dates of `column` of `grid` written out.
void showLongDates(QAbstractItemView* grid, int column);

} // namespace ui
