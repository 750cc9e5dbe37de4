// Grid columns of dates written out ("2 March 2026"), as the invoice lists and the customer
// operations hub show them, or in another picture a list asks for ("02 03 2026").
#pragma once

#include <QStyledItemDelegate>

namespace ui {

class LongDateDelegate : public QStyledItemDelegate {
public:
    explicit LongDateDelegate(QObject* parent = nullptr, const QString& format = QStringLiteral("d MMMM yyyy"))
        : QStyledItemDelegate(parent), format_(format)
    {
    }
    QString displayText(const QVariant& value, const QLocale& locale) const override;

private:
    QString format_;
};

// Shows the dates of `column` of `grid` written out.
void showLongDates(QAbstractItemView* grid, int column);
// Shows the dates of `column` of `grid` in the picture `format` (QDate's, e.g. "dd MM yyyy").
void showDates(QAbstractItemView* grid, int column, const QString& format);

} // namespace ui
