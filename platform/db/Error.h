// The one error type of the data layer: a plain message that a form turns into its own text, and
// a kind that tells a form what happened without reading the message.
//
//     try { ... save ... }
//     catch (const db::Error& e) {
//         if (e.isBusy())   // another workstation holds the data: offer "try again"
//             ...
//         else if (e.kind() == db::ErrorKind::OutcomeUnknown)  // read the document again first
//             ...
//         else              // a real failure: show the form's failure message
//             ...
//     }
#pragma once

#include <stdexcept>

#include <QString>

namespace db {

enum class ErrorKind {
    Other,         // anything not below
    Busy,          // the database is locked by another connection past the busy time-out
    Exclusive,     // the table is held exclusively (a pack, an empty-table run) elsewhere
    Constraint,    // a unique index or another constraint refused the row
    Missing,       // a table, field, index tag or data folder that is not there
    Io,            // the file or server cannot be read or written (disk, permissions, network)
    BadParameter,  // a `:name` parameter misspelt or never bound, or a wrong count of values
    BadValue,      // a value that cannot be stored or read as its field's type ("12,50" as a number)
    ServerAway,    // the database server cannot be reached or does not answer (stopped, restarting,
                   // network down); a transaction under way was not saved; the next statement
                   // connects again
    OutcomeUnknown,  // a commit whose answer was lost with the server: it may or may not have been
                     // saved, so the data must be read again before the action is tried again
};

// What the data layer says of a database server that cannot be reached, and of a change the
// server did not confirm: the program's own words, which the screens show as they are (the
// driver's text is of no use to a user).
inline const QString ServerAwayMessage =
    QStringLiteral("The database server cannot be reached.  Please try again when it is back.");
inline const QString OutcomeUnknownMessage =
    QStringLiteral("The database server did not confirm the change: whether it was saved is not known.  "
                   "Check before you try again.");

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, ErrorKind kind = ErrorKind::Other)
        : std::runtime_error(message.toStdString()), kind_(kind)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    ErrorKind kind() const { return kind_; }
    // The data is held by someone else: the same action may succeed when tried again.
    bool isBusy() const { return kind_ == ErrorKind::Busy || kind_ == ErrorKind::Exclusive; }

private:
    ErrorKind kind_;
};

} // namespace db
