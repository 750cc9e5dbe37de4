/*
 * Turns the dates of a grid column into a chosen written form at painting time, leaving the grid's
 * data as it is. A real date is used directly; text is tried as dd/MM/yyyy, then as ISO, so
 * "02/03/2026" and "2026-03-02 00:00:00" both show as "2 March 2026" in the default format. Other
 * values are shown unchanged. The grid owns each delegate, as a view does not take ownership of
 * one.
 */
#include "platform/ui/LongDateDelegate.h"

#include <QAbstractItemView>
#include <QDate>

namespace ui {

QString LongDateDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
    if (!date.isValid()) {
        // The grid hands over its short form (dd/MM/yyyy), or the stored ISO text.
        const QString text = value.toString().trimmed();
        date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            date = QDate::fromString(text.left(10), Qt::ISODate);
    }
    if (!date.isValid())
        return QStyledItemDelegate::displayText(value, locale);
    return locale.toString(date, format_);
}

void showLongDates(QAbstractItemView* grid, int column)
{
    grid->setItemDelegateForColumn(column, new LongDateDelegate(grid));
}

void showDates(QAbstractItemView* grid, int column, const QString& format)
{
    grid->setItemDelegateForColumn(column, new LongDateDelegate(grid, format));
}

} // namespace ui
