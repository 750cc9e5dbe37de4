// The message of a failed write.
#include "platform/ui/WriteFailure.h"

#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"

namespace ui {

void showWriteFailure(const db::Error& error, const QString& failureText)
{
    if (error.isBusy()) {
        beep();
        showWarning(DataBusyText);
        return;
    }
    if (failureText.isEmpty())
        return;
    beep();
    showError(failureText);
}

} // namespace ui
