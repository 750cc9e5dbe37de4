// What a form says when a write fails: when another workstation holds the data (past the busy
// time-out, or a table opened exclusively for a pack), that the data is busy and to try again;
// when the database server cannot be reached, or did not confirm a save, one plain message of
// its own; otherwise the form's own failure message.
#pragma once

#include <chrono>

#include <QString>

#include "platform/db/Error.h"

namespace ui {

inline const QString DataBusyText =
    QStringLiteral("The data is in use on another workstation.  Please wait a moment and try again.");
inline const QString ServerAwayText = db::ServerAwayMessage;
inline const QString OutcomeUnknownText = db::OutcomeUnknownMessage;
inline const QString NoAnswerText =
    QStringLiteral("The database server does not answer.  Retry to wait for it, or Cancel to end.");

// Beeps and shows DataBusyText when `error` says the data was busy; otherwise beeps and shows
// `failureText`, or does nothing when it is empty (a form whose failures are silent still says
// when the data was busy). A server that cannot be reached, or a save it did not confirm, is
// said as such (showServerTrouble).
void showWriteFailure(const db::Error& error, const QString& failureText);

// When `error` says the server cannot be reached (ServerAwayText) or did not confirm a save
// (OutcomeUnknownText), or is a refusal of the GST lock (db::GstLockedError, its own message):
// beeps, says so and returns true. False for any other error. A server that cannot be reached
// after the user's action saved something (db::UserAction) is said as a save not confirmed.
bool showServerTrouble(const db::Error& error);

// Asks the user, while the database server does not answer, whether to wait on or to end
// (NoAnswerText), each time it has been silent for `after`; the programs install it at start.
void installNoAnswerPrompt(std::chrono::milliseconds after = std::chrono::seconds(15));

} // namespace ui
