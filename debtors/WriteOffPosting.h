// The one way a write-off is written: the WRITEOFF row and the invoice's written-off total
// (DEBTORS.WROFF) and, for a job write-off, the job card's (CLIJOBS.YTDWROFF, TOTALWROFF), in
// one write transaction. A routine that throws db::Error has written nothing.
//
// Limit. A write-off never takes more than the invoice still owes: the amount due of its
// receivable (invoicing/Receivables.h: AMOUNT + TOTDEBIT - AMTPAID - TOTCREDIT - WROFF), to
// which an edit adds back the row's own old amount, so an edited amount is counted once.
//
// Lock. A row that a finalised GST return counted (GSTCALC 1) is neither changed nor deleted;
// nothing dated inside a finalised return's period is added, changed or deleted
// (db::GstLockedError, platform/db/GstLock.h).
#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace debtors {

struct WriteOffEntry {
    int coyCode = 0;
    QString cliCode;
    QString invoiceNo;
    sys::Money amount;
    QDate date;
    QString narrative;
    QString jobNo;  // a job write-off: the invoice's job card; empty for a direct write-off
};

enum class WriteOffSave {
    Saved,
    NotPositive,      // an amount not above zero
    UnknownCustomer,  // no such customer of the company
    UnknownInvoice,   // the customer has no such invoice
    NotBilled,        // the invoice has no debtors row
    OverLimit,        // more than the invoice still owes
    Counted,          // counted by a GST return
    JobWriteOff,      // a job write-off, kept by the job write-offs screen
    Missing,          // the row is no longer on file
};

// The GST of a written-off amount: none with GST off, else the GST inside it (a written-off
// balance includes its GST, whether the company's prices do or not). The write-off that settles
// its invoice carries the invoice's remaining GST instead (debtors/SettlementGst.h).
sys::Money writeOffGst(db::Connection& connection, int coyCode, sys::Money amount);

// The most that may be written off the invoice now (for an edit, with `editedId`'s own amount
// counted back in); nothing when the invoice has no debtors row.
std::optional<sys::Money> writeOffLimit(db::Connection& connection, int coyCode, const QString& cliCode,
                                        const QString& invoiceNo, qint64 editedId = 0);

struct WriteOffPosted {
    WriteOffSave result = WriteOffSave::Saved;
    qint64 id = 0;  // the row written
};

WriteOffPosted addWriteOff(db::Connection& connection, const WriteOffEntry& entry);
// Saves an edit of row `id`: its old amount leaves the invoice (and job) it was on, the new one
// goes on the invoice (and job) it is on now. A job write-off is refused unless `job` is set.
WriteOffPosted saveWriteOff(db::Connection& connection, qint64 id, const WriteOffEntry& entry, bool job = false);

enum class WriteOffDeletion { Deleted, Missing, Counted };
// Deletes row `id`, taking exactly its amount off the invoice and, for a job write-off, the job.
WriteOffDeletion deleteWriteOff(db::Connection& connection, int coyCode, qint64 id);

} // namespace debtors
