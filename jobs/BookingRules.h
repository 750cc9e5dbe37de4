// Rules of the workshop bookings: the arrival time in words, a booking's writes, and the clearing
// of a company's old bookings.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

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

// A booking as typed at the counter.
struct BookingEntry {
    int coyCode = 0;
    QString service;      // SERVICE
    QString party;        // PARTY: who booked
    QDate date;           // BOOKDATE
    QString notes;        // NOTES
    QString arrival;      // ARRIVAL, "hh:nn:ss"
    QString customer;     // CLICODE, upper-cased; empty: none (a new booking leaves it unset)
    bool reminder = false;
    QDate reminderDate;   // REMDATE and REMTIME, kept only with a reminder
    QString reminderTime;
};

// Stores a booking: a new booking (`id` 0), open and not yet arrived, or booking `id` rewritten
// (open again). A booking without a reminder keeps a reminder date two years back, which no
// reminder run reaches. Returns the booking's number (BOOKINGID). Throws db::Error, with nothing
// written.
qint64 saveBooking(db::Connection& connection, qint64 id, const BookingEntry& booking);

// Deletes booking `id`. Throws db::Error.
void deleteBooking(db::Connection& connection, qint64 id);

// Records the job card made for booking `id`. Throws db::Error.
void setBookingJobCard(db::Connection& connection, qint64 id, const QString& jobCard);

// Marks booking `id` as one whose reminder was sent. Throws db::Error.
void markBookingReminderSent(db::Connection& connection, qint64 id);

// Notes what came of the reminder of booking `id` to the customer whose link key is `clientCoy`:
// an address typed in the e-mail form (`newAddress`, not empty) is kept as the customer's e-mail
// address (CLIWIP), and the booking is marked sent when the reminder went (`sent`). Throws
// db::Error, with nothing written.
void noteBookingReminder(db::Connection& connection, qint64 id, const QString& clientCoy, const QString& newAddress,
                         bool sent);

} // namespace jobs
