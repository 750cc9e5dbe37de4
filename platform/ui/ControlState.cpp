// Control states set only where they change (see ControlState.h).
#include "platform/ui/ControlState.h"

#include <QLineEdit>
#include <QWidget>

namespace ui {

void setEnabled(QWidget* widget, bool enabled)
{
    // Qt keeps a widget's own setting as "force disabled"; whether it is enabled now also depends
    // on its parents.
    if (widget->testAttribute(Qt::WA_ForceDisabled) == !enabled)
        return;
    widget->setEnabled(enabled);
}

void showText(QLineEdit* box, const QString& text)
{
    if (box->text() == text && !box->isModified() && !box->isUndoAvailable() && !box->isRedoAvailable() &&
        !box->hasSelectedText() && box->cursorPosition() == text.size())
        return;
    box->setText(text);
}

} // namespace ui
