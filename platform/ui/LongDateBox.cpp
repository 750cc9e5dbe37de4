// The long date box.
#include "platform/ui/LongDateBox.h"

#include <QDateEdit>
#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "platform/system/Clock.h"

namespace ui {

namespace {

// The box sizes itself on its earliest and latest dates, so a day or month with a longer name
// ("Wednesday", "September") was cut. It is made as wide as the longest date of a whole year
// (every day and month name with a two-digit day), as the box itself measures its text.
int widestDateWidth(const QDateEdit* edit)
{
    const QFontMetrics metrics(edit->font());
    const QLocale locale = edit->locale();
    const QString format = edit->displayFormat();
    int widest = 0;
    for (QDate day(2028, 1, 1); day.year() == 2028; day = day.addDays(1))
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(day, format) + u' '));
    QStyleOptionComboBox option;
    option.initFrom(edit);
    const QSize text(widest + 2, edit->sizeHint().height());
    return edit->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, edit).width();
}

} // namespace

QDateEdit* longDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDate(sys::today());
    setDateFormat(edit, QLocale().dateFormat(QLocale::LongFormat));
    return edit;
}

void setDateFormat(QDateEdit* edit, const QString& format)
{
    edit->setDisplayFormat(format);
    edit->setMinimumWidth(0);
    edit->setMinimumWidth(std::max(edit->sizeHint().width(), widestDateWidth(edit)));
}

} // namespace ui
