// What a form says when a write fails: when another workstation holds the data (past the busy
// time-out, or a table opened exclusively for a pack), that the data is busy and to try again;
// otherwise the form's own failure message.
#pragma once

#include <QString>

namespace db {
class Error;
}

namespace ui {

inline const QString DataBusyText =
    QStringLiteral("The data is in use on another workstation.  Please wait a moment and try again.");

// Beeps and shows DataBusyText when `error` says the data was busy; otherwise beeps and shows
// `failureText`, or does nothing when it is empty (a form whose failures are silent still says
// when the data was busy).
void showWriteFailure(const db::Error& error, const QString& failureText);

} // namespace ui
