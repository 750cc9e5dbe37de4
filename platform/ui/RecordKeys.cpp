// The shared function keys of a record form.
#include "platform/ui/RecordKeys.h"

#include <utility>

#include <QAbstractButton>

#include "platform/ui/Form.h"

namespace ui {

void bindRecordKeys(Form& form, const RecordKeyButtons& buttons)
{
    // A button left null is skipped below, so its key stays free for the form to use otherwise.
    const std::pair<int, QAbstractButton*> keys[] = {
        {Qt::Key_F2, buttons.add},         {Qt::Key_F3, buttons.edit},        {Qt::Key_F4, buttons.save},
        {Qt::Key_F5, buttons.cancel},      {Qt::Key_F6, buttons.remove},      {Qt::Key_F10, buttons.addLine},
        {Qt::Key_F11, buttons.editLine},   {Qt::Key_F12, buttons.deleteLine},
    };
    for (const auto& [key, button] : keys)
        if (button)
            form.setFunctionKeyButton(key, button);
}

// Nothing is remembered between calls, so the form calls this again whenever its mode or the
// record in view changes. While browsing an empty list, `allowed` is true but `recordInView`
// false, and the buttons are disabled.
void enableOnRecord(std::initializer_list<QAbstractButton*> buttons, bool allowed, bool recordInView)
{
    for (QAbstractButton* button : buttons)
        if (button)
            button->setEnabled(allowed && recordInView);
}

} // namespace ui
