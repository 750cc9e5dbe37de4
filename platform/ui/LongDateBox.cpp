// The long date box.
#include "platform/ui/LongDateBox.h"

#include <QDateEdit>
#include <QLocale>

#include "platform/system/Clock.h"

namespace ui {

QDateEdit* longDateEdit(QWidget* parent)
{
    auto* edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    edit->setDate(sys::today());
    return edit;
}

} // namespace ui
