// Rules of the workshop bookings: the arrival time in words, and the clearing of a company's
// old bookings.
#pragma once

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace jobs {

// A stored time text "hh:nn:ss" in words: "09 : 30am", "12 : 00noon", "12 : 30pm", "1 : 05pm",
// "12 midnight". Empty for an empty text or one without a number for its hour.
QString arrivalInWords(const QString& time);

// Deletes the bookings of company `coyCode` dated on or before `upTo`, all in one transaction;
// returns how many went. Throws db::Error when they cannot be deleted (none are then).
int clearBookings(db::Connection& connection, int coyCode, const QDate& upTo);

} // namespace jobs
