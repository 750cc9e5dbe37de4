// The long date box.
#include "platform/ui/LongDateBox.h"

#include <QDateEdit>
#include <QLocale>

#include "platform/system/Clock.h"
#include "platform/ui/DateBoxes.h"

namespace ui {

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
    // The format goes in before the width is fitted, because the width depends on it. Changing the
    // display format directly would leave the box at its old width.
    edit->setDisplayFormat(format);
    fitDateBoxWidth(edit);
}

} // namespace ui
