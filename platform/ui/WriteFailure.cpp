// The message of a failed write, and of a server that cannot be reached or does not answer.
#include "platform/ui/WriteFailure.h"

#include "platform/db/EndedWrites.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/NoAnswerPrompt.h"
#include "platform/ui/Dialogs.h"

namespace ui {

bool showServerTrouble(const db::Error& error)
{
    // A refusal of the GST lock is no failure: its message says why.
    if (dynamic_cast<const db::GstLockedError*>(&error)) {
        beep();
        showWarning(error.message());
        return true;
    }
    if (error.kind() != db::ErrorKind::ServerAway && error.kind() != db::ErrorKind::OutcomeUnknown)
        return false;
    beep();
    // The action saved something before the server went: whether it was saved is not known.
    const bool away = error.kind() == db::ErrorKind::ServerAway && !db::savedInUserAction();
    showError(away ? ServerAwayText : OutcomeUnknownText);
    return true;
}

void showWriteFailure(const db::Error& error, const QString& failureText)
{
    if (error.isBusy()) {
        beep();
        showWarning(DataBusyText);
        return;
    }
    if (showServerTrouble(error) || failureText.isEmpty())
        return;
    beep();
    showError(failureText);
}

void installNoAnswerPrompt(std::chrono::milliseconds after)
{
    db::setNoAnswerPrompt([] {
        return showError(NoAnswerText, Buttons::RetryCancel) == Answer::Retry ? db::NoAnswer::WaitOn : db::NoAnswer::End;
    }, after);
}

} // namespace ui
