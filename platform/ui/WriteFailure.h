// What a form says when a write fails: when another workstation holds the data (past the busy
// time-out, or a table opened exclusively for a pack), that the data is busy and to try again;
// when the database server cannot be reached, or did not confirm a save, one plain message of
// its own; otherwise the form's own failure message.
#pragma once

#include <chrono>

#include <QString>

namespace db {
class Error;
}

namespace ui {

inline const QString DataBusyText =
    QStringLiteral("The data is in use on another workstation.  Please wait a moment and try again.");
inline const QString ServerAwayText =
    QStringLiteral("The database server cannot be reached.  Please try again when it is back.");
inline const QString OutcomeUnknownText =
    QStringLiteral("The database server did not confirm the save.  It may or may not have been made: "
                   "check before you try again.");
inline const QString NoAnswerText =
    QStringLiteral("The database server does not answer.  Retry to wait for it, or Cancel to end.");

// Beeps and shows DataBusyText when `error` says the data was busy; otherwise beeps and shows
// `failureText`, or does nothing when it is empty (a form whose failures are silent still says
// when the data was busy). A server that cannot be reached, or a save it did not confirm, is
// said as such (showServerTrouble).
void showWriteFailure(const db::Error& error, const QString& failureText);

// When `error` says the server cannot be reached (ServerAwayText) or did not confirm a save
// (OutcomeUnknownText), or is a refusal of the GST lock (db::GstLockedError, its own message):
// beeps, says so and returns true. False for any other error.
bool showServerTrouble(const db::Error& error);

// Asks the user, while the database server does not answer, whether to wait on or to end
// (NoAnswerText), each time it has been silent for `after`; the programs install it at start.
void installNoAnswerPrompt(std::chrono::milliseconds after = std::chrono::seconds(15));

} // namespace ui
