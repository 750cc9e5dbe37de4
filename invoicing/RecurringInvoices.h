// Recurring invoices (CBINVRECTR): the schedule arithmetic and the run that turns one due
// definition into the next invoice, a copy of the lines of the invoice it last made.
//
// A run writes its invoice number, the invoice (header, lines, stock, receivable) and the
// definition's move to its next date in one transaction: either all are on file or none is, so a
// failed run leaves its definition due and a run repeated after a failure never bills twice. A
// failed run's number is taken again on its own afterwards: every run uses up a number.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace invoicing {

inline const QString kRecurringNoneDue = QStringLiteral("No invoices due today.");
inline const QString kRecurringNoClient = QStringLiteral("Cannot find the client for this invoice.");
inline const QString kRecurringClientLabel = QStringLiteral("Recurring invoice for:  ");
inline const QString kRecurringNoTemplate =
    QStringLiteral("Could not find the last invoice.  You need to set this invoice up again.");
inline const QString kRecurringNoDetailsStart = QStringLiteral("Could not create new invoice details. Make sure  ");
inline const QString kRecurringNoDetailsEnd = QStringLiteral("has details.");
inline const QString kRecurringIncomplete =
    QStringLiteral("Could not complete invoice creation.  Check this invoice in Client Billing.");
inline const QString kRecurringFailed = QStringLiteral("Could not create new invoice.");
inline const QString kRecurringWhich = QStringLiteral("Recurring invoice \"%1\" of customer %2.");

// The one message of a run that made no invoice: that none was made, which definition
// (`description`, customer `customer`) and `why`.
QString recurringFailedText(const QString& description, const QString& customer, const QString& why);

// End rules (TYPE).
inline const QString kRecurringNoEnd = QStringLiteral("CONT");
inline const QString kRecurringStopDate = QStringLiteral("SDATE");
inline const QString kRecurringFixedNumber = QStringLiteral("FXNUM");

// One definition as the run and the set-up screens read it.
struct RecurringDefinition {
    qint64 id = 0;          // row identity
    QString tranCode;       // TRANCODE: the first template
    int coyNo = 0;          // COYNO
    QString lastInvNo;      // LASTINVNO: the invoice the next run copies
    QString clientCoy;      // CLIENTCOY
    QString who;            // WHO: customer code
    QString tranLink;       // TRANLINK: customer's purchase order
    QString descr;          // DESCR
    sys::Money amount;      // AMOUNT
    sys::Money gstAmt;      // GSTAMT
    bool active = false;    // TRACTIVE = 1
    QDate nextRun;          // NEXTRUN
    QDate runDate;          // RUNDATE: due-date base
    QDate finDate;          // FINDATE
    QString type;           // TYPE
    int numTrans = 0;       // NUMTRANS
    int transNo = 0;        // TRANSNO
    int runDay = 0;         // RUNDAY
    int runMonths = 0;      // RUNMTH
    int weekly = 0;         // WEEKLY
};

// The definition with row identity `id`; id 0 when there is none.
RecurringDefinition readRecurringDefinition(db::Connection& connection, qint64 id);

// The company's active definitions due on `today` (NEXTRUN on or before it), oldest run first.
QList<RecurringDefinition> dueRecurringDefinitions(db::Connection& connection, int coyCode, const QDate& today);

// The run date after `nextRun`: 7, 14 or 21 days on for a weekly schedule (`weekly` 1, 2, 3);
// otherwise day `runDay` of the month `runMonths` months on. A run day the month does not have
// (29 to 31) falls on the month's last day. A monthly schedule never saved (day or months 0)
// steps one month and keeps the day of `nextRun`.
QDate nextRecurringRun(const QDate& nextRun, int weekly, int runDay, int runMonths);

// The due date after `runDate`: one calendar month on with the same day, or the month's last
// day when the month is shorter (31 January gives 28 or 29 February).
QDate nextRecurringDue(const QDate& runDate);

// The due date of the invoice a run on `invoiceDate` makes: the definition's RUNDATE (the "next
// payment due date" its set-up shows; a month after NEXTRUN when it has none), moved on by whole
// months, keeping its day where the month has it, while it lies before the invoice's date: an
// invoice is never due before it is made.
QDate recurringInvoiceDue(const RecurringDefinition& definition, const QDate& invoiceDate);

// What a run on `invoiceDate` does to the schedule: the invoice count, the active flag and the
// dates, the next due date a month after the invoice's. A fixed-number definition of N invoices
// stops with the run that makes its N-th invoice.
struct RecurringAdvance {
    int transNo = 0;
    bool active = true;
    QDate nextRun;
    QDate runDate;
};
RecurringAdvance advanceRecurring(const RecurringDefinition& definition, const QDate& invoiceDate);

enum class RecurringOutcome {
    Made,        // invoice written, definition moved on
    NoTemplate,  // the invoice to copy has no lines: nothing written
    Failed,      // a write failed or the definition is no longer due as shown: nothing written
};

struct RecurringRun {
    RecurringOutcome outcome = RecurringOutcome::Failed;
    QString invoiceNo;  // the number taken (used up also when nothing was written; none when the GST lock refused it)
    QString error;      // the data layer's reason of a failure
};

// Runs definition `id` once on `today`, in one transaction: takes the next invoice number,
// checks that the definition is still active with the NEXTRUN `shownNextRun` the user saw (so
// that two workstations running it at once bill it once), copies the lines of its LASTINVNO
// (their stock is sold as on any invoice line), writes the header with the definition's amount,
// GST, description and purchase order, billed today and due on recurringInvoiceDue(), its
// receivable row, and moves the definition on (RUNDATE a month after that due date). A run that
// fails writes nothing but a number used up; one refused because today lies in a finalised GST
// return's period takes no number. Throws nothing.
RecurringRun runRecurringInvoice(db::Connection& connection, int coyCode, qint64 id, const QDate& shownNextRun,
                                 const QDate& today);

// ---- Set-up

inline const QString kRecurringSaveFailed = QStringLiteral("Recurring invoice could not be saved.  Try again.");
inline const QString kRecurringBadClient = QStringLiteral("Customer code selected is not valid.  Please reselect.");
inline const QString kRecurringBadInvoice = QStringLiteral("Invoice number selected is not valid.  Please reselect.");
inline const QString kRecurringConfirmDelete = QStringLiteral("Confirm you wish to delete this recurring invoice?");
inline const QString kRecurringDeleteFailed =
    QStringLiteral("Could not delete the current record. Check it is not being used.");
inline const QString kRecurringNoneSetUp = QStringLiteral("No recurring invoices set up.  Click Add to create.");
inline const QString kRecurringClientNotFound = QStringLiteral("Customer code not found");
inline const QString kRecurringInvoiceNotFound = QStringLiteral("Invoice could not be found.");
inline const QString kRecurringSaveOrCancel = QStringLiteral("Save or cancel before exiting!");
inline const QString kRecurringCompleteSchedule = QStringLiteral("Must complete the schedule, or delete entry!");
inline const QString kRecurringBadSchedule = QStringLiteral("Must enter valid values to save!");

// What the set-up form writes of a definition.
struct RecurringEntry {
    QString cliCode;    // WHO (adding only)
    QString invoiceNo;  // LASTINVNO (and TRANCODE when adding)
    QString descr;
    sys::Money amount;
    sys::Money gst;
    QDate nextRun;
    QDate runDate;
    QString tranLink;
};

// Whether `invoiceNo` is an invoice of customer `cliCode`: a definition bills its customer with
// copies of one of his own invoices.
bool isCustomersInvoice(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo);

// Adds an active definition of customer `entry.cliCode` with no schedule yet; its identity.
// Throws db::Error, writing nothing, on failure, and when the invoice is not the customer's.
qint64 addRecurringDefinition(db::Connection& connection, int coyCode, const RecurringEntry& entry);
// Rewrites the entered fields of definition `id`; its customer and first template stay.
void changeRecurringDefinition(db::Connection& connection, qint64 id, const RecurringEntry& entry);
void deleteRecurringDefinition(db::Connection& connection, qint64 id);

// What the schedule form writes.
struct RecurringScheduleEntry {
    QString type;        // kRecurringNoEnd, kRecurringStopDate or kRecurringFixedNumber
    QDate finDate;       // stop date ("SDATE")
    int numTrans = 0;    // number of invoices ("FXNUM")
    int weekly = 0;      // 0 monthly, 1 to 3 weeks
    int runDay = 0;      // monthly only
    int runMonths = 0;   // monthly only
    bool active = true;
};
// Whether the schedule may be saved: day and months above 0, and the number for "FXNUM".
bool recurringScheduleValid(const RecurringScheduleEntry& entry);
// Writes the schedule of definition `id`; `restartCount` sets TRANSNO to 0 (a new schedule, or
// "Active " ticked), so a fixed-number definition runs its full number again.
void saveRecurringSchedule(db::Connection& connection, qint64 id, const RecurringScheduleEntry& entry,
                           bool restartCount);

} // namespace invoicing
