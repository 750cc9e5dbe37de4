/*
 * Turns a form's button presses into mode changes and hook calls in a fixed order. Each operation
 * first tests the mode and does nothing in the wrong one. Most hooks may be left empty, but `save`
 * and `remove` are called untested and must be set. The mode is shared by reference, so it has to
 * outlive the flow.
 */
#include "platform/ui/RecordFlow.h"

#include <utility>

#include "platform/ui/Dialogs.h"

namespace ui {

RecordFlow::RecordFlow(RecordMode& mode, Hooks hooks)
    : mode_(mode)
    , hooks_(std::move(hooks))
{
}

void RecordFlow::add()
{
    if (!mode_.browsing() || (hooks_.mayAdd && !hooks_.mayAdd()))
        return;
    // The mode changes first, so startNew finds the entry boxes already enabled and the focus
    // moved.
    mode_.setMode(RecordMode::Add);
    if (hooks_.startNew)
        hooks_.startNew();
}

void RecordFlow::edit()
{
    if (!mode_.browsing() || (hooks_.mayEdit && !hooks_.mayEdit()))
        return;
    mode_.setMode(RecordMode::Edit);
    if (hooks_.startEdit)
        hooks_.startEdit();
}

bool RecordFlow::save()
{
    if (mode_.browsing())
        return false;
    if (hooks_.check && !hooks_.check())
        return false;
    // Taken before the mode returns to browsing, or reread could not tell an added record from an
    // edited one.
    const RecordMode::State from = mode_.state();
    const std::optional<QVariant> key = hooks_.save();
    // Not saved (refused or failed, and said): the record stays open as typed.
    if (!key)
        return false;
    mode_.setMode(RecordMode::Browse);
    if (hooks_.leave)
        hooks_.leave();
    if (hooks_.reread)
        hooks_.reread(*key, from);
    if (hooks_.show)
        hooks_.show();
    return true;
}

void RecordFlow::cancel()
{
    if (mode_.browsing())
        return;
    mode_.setMode(RecordMode::Browse);
    if (hooks_.leave)
        hooks_.leave();
    if (hooks_.show)
        hooks_.show();
}

bool RecordFlow::remove()
{
    if (!mode_.browsing() || (hooks_.mayDelete && !hooks_.mayDelete()))
        return false;
    if (!hooks_.deleteQuestion.isEmpty() && !askYesNo(hooks_.deleteQuestion))
        return false;
    if (!hooks_.remove())
        return false;
    if (hooks_.show)
        hooks_.show();
    return true;
}

} // namespace ui
