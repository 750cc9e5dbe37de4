// The one way a customer credit or debit note is written: the CBNOTES row and the invoice's
// TOTCREDIT or TOTDEBIT (DEBTORS), together in one write transaction, so a total changes only
// when its note is written. A routine that throws db::Error has written nothing.
//
// An edit that turns a credit note into a debit note (or back) takes the old amount off the
// old kind's total and puts the new amount on the new kind's. A note that a finalised GST
// return counted (GSTCALC 1) is neither changed nor deleted, and nothing dated inside a finalised
// return's period is added, changed or deleted (db::GstLockedError). A credit note that settles
// its invoice carries the GST the invoice has left (debtors/SettlementGst.h).
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace debtors {

struct NoteEntry {
    int coyCode = 0;
    QString cliCode;
    QString invoiceNo;
    bool credit = true;  // "CR"; false: "DR"
    sys::Money amount;   // CRDRAMOUNT, GST included
    sys::Money tax;      // GSTAMT as entered
    QDate date;
    QString description;
};

enum class NoteSave { Saved, NotPositive, NotBilled, Counted, Missing };

struct NotePosted {
    NoteSave result = NoteSave::Saved;
    qint64 id = 0;
};

NotePosted addNote(db::Connection& connection, const NoteEntry& entry);
// Saves an edit of note `id` of the entry's invoice.
NotePosted saveNote(db::Connection& connection, qint64 id, const NoteEntry& entry);

enum class NoteDeletion { Deleted, Missing, Counted };
NoteDeletion deleteNote(db::Connection& connection, int coyCode, qint64 id);

} // namespace debtors
