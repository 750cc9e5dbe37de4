// Writes that an error ended: how many write transactions of this process an error has ended so
// far (each rolled back, or never begun, so nothing of it saved), counted as the error leaves
// them. The program's last line of defence (ui::Application) tells a failed save from a failed
// read by it.
//
// A user action (ui::Application opens one for each key or click it passes on, and tests may open
// one around what they drive): when the database server cannot be reached after the action saved
// something (a posting of several transactions stopped part way, or one whose answer came back
// just before the server stopped), the action is not "not saved": the data layer then says so as
// a change of unknown outcome (ErrorKind::OutcomeUnknown), to be looked up before it is tried
// again.
#pragma once

#include <QtGlobal>

namespace db {

quint64 writesEndedByErrors();

class UserAction {
public:
    UserAction();
    ~UserAction();
    UserAction(const UserAction&) = delete;
    UserAction& operator=(const UserAction&) = delete;

private:
    quint64 outerSavedBefore_;
    bool outerOpen_;
};

// Whether the user action under way (the innermost) has saved something so far; false outside
// every action.
bool savedInUserAction();

} // namespace db
