// Rules of the workshop bookings.
#include "jobs/BookingRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"

namespace jobs {

// Words a booking's arrival time and carries out the writes on QJBOOKING. saveBooking leaves a
// booking Open, and markBookingReminderSent turns it to Sent, alone or within
// noteBookingReminder's transaction. Changes to a single existing booking go by BOOKINGID, while
// clearBookings goes by company and date.
QString arrivalInWords(const QString& time)
{
    bool ok = false;
    // The hour needs two places: "09:30:00" gives 9, while "9:30" yields "9:", which is no number,
    // and so an empty result.
    const int hour = time.left(2).trimmed().toInt(&ok);
    if (!ok)
        return {};
    const int colon = time.indexOf(QLatin1Char(':'));
    const QString minutes = colon >= 0 ? time.mid(colon + 1, 2) : QStringLiteral("00");
    // Morning hours keep their two characters as stored, so "00:15:00" becomes "00 : 15am".
    if (hour < 12)
        return time.left(2) + QStringLiteral(" : ") + minutes + QStringLiteral("am");
    if (hour == 12)
        return QStringLiteral("12 : ") + minutes + (minutes == QLatin1String("00") ? QStringLiteral("noon") : QStringLiteral("pm"));
    if (hour == 24)
        return QStringLiteral("12 midnight");
    return QString::number(hour - 12) + QStringLiteral(" : ") + minutes + QStringLiteral("pm");
}

// No TYPE or status is asked for, so bookings other than the POS ones go too.
int clearBookings(db::Connection& connection, int coyCode, const QDate& upTo)
{
    db::Transaction transaction(connection);
    db::Query q(connection);
    q.setSql(QStringLiteral("DELETE FROM QJBOOKING WHERE COYCODE = :iCoyCode AND BOOKDATE <= :dtUpTo"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("dtUpTo"), upTo);
    q.execSql();
    const int deleted = q.rowsAffected();
    transaction.commit();
    return deleted;
}

qint64 saveBooking(db::Connection& connection, qint64 id, const BookingEntry& booking)
{
    // These fields are written for new and existing bookings alike. TABLESTAT goes back to Open on
    // each save, so an edit undoes a Sent mark; PARTYSIZE holds the reminder flag as 1 or 0.
    QVariantMap fields = {
        {QStringLiteral("COYCODE"), booking.coyCode},
        {QStringLiteral("SERVICE"), booking.service.trimmed()},
        {QStringLiteral("PARTY"), booking.party.trimmed()},
        {QStringLiteral("BOOKDATE"), booking.date},
        {QStringLiteral("NOTES"), booking.notes},
        {QStringLiteral("TABLESTAT"), QStringLiteral("Open")},
        {QStringLiteral("TYPE"), QStringLiteral("POS")},
        {QStringLiteral("PARTYSIZE"), booking.reminder ? 1 : 0},
        {QStringLiteral("REMDATE"), booking.reminder ? booking.reminderDate : sys::today().addDays(-730)},
        {QStringLiteral("REMTIME"), booking.reminder ? booking.reminderTime : QStringLiteral("00:00:00")},
        {QStringLiteral("ARRIVAL"), booking.arrival},
    };
    // An edit with a blank customer leaves CLICODE out of the update, so the stored code stays.
    if (!booking.customer.trimmed().isEmpty())
        fields.insert(QStringLiteral("CLICODE"), booking.customer.trimmed().toUpper());
    const QString table = QStringLiteral("QJBOOKING");
    db::Transaction transaction(connection);
    // Only a new booking gets ARRIVED "No"; an edit leaves that field as it is.
    if (id == 0) {
        QVariantMap row = fields;
        row.insert(QStringLiteral("ARRIVED"), QStringLiteral("No"));
        id = connection.insertNumbered(table, row);  // the booking's own number, handed out by the insert
    } else {
        connection.update(table, fields, QStringLiteral("BOOKINGID = ?"), {id});
    }
    transaction.commit();
    return id;
}

void deleteBooking(db::Connection& connection, qint64 id)
{
    connection.remove(QStringLiteral("QJBOOKING"), QStringLiteral("BOOKINGID = ?"), {id});
}

void setBookingJobCard(db::Connection& connection, qint64 id, const QString& jobCard)
{
    connection.update(QStringLiteral("QJBOOKING"), {{QStringLiteral("JOBCARD"), jobCard}}, QStringLiteral("BOOKINGID = ?"), {id});
}

void markBookingReminderSent(db::Connection& connection, qint64 id)
{
    connection.update(QStringLiteral("QJBOOKING"), {{QStringLiteral("TABLESTAT"), QStringLiteral("Sent")}},
                      QStringLiteral("BOOKINGID = ?"), {id});
}

void noteBookingReminder(db::Connection& connection, qint64 id, const QString& clientCoy, const QString& newAddress,
                         bool sent)
{
    // The address and the Sent mark are kept together or not at all; markBookingReminderSent opens
    // no transaction of its own and so runs inside this one.
    db::Transaction transaction(connection);
    if (!newAddress.isEmpty())
        connection.update(QStringLiteral("CLIWIP"), {{QStringLiteral("EMAILID"), newAddress}},
                          QStringLiteral("CLIENTCOY = ?"), {clientCoy});
    if (sent)
        markBookingReminderSent(connection, id);
    transaction.commit();
}

} // namespace jobs
