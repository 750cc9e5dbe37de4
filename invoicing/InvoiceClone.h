// "Clone" on the invoice form: the shown invoice copied, header and lines, to a new invoice of
// the same customer under the next number, billed today and due a month on, for work that is
// billed again in the same way.
#pragma once

#include <QDate>
#include <QString>

#include "invoicing/InvoicePosting.h"

namespace db {
class Connection;
}

namespace invoicing {

inline const QString kCloneCouponText = QStringLiteral("Credit notes may not be cloned.  Generate in Tillbrook.");
inline const QString kCloneNothingDueText =
    QStringLiteral("This invoice doesn't have an due amount.  Cannot be cloned.");
inline const QString kCloneJobBilledText =
    QStringLiteral("This invoice was built using job ledger billing. Cannot clone it!");
inline const QString kCloneConfirmText =
    QStringLiteral("This will clone the displayed invoice to another with new dates. Continue?");
inline const QString kCloneDoneText = QStringLiteral("Invoice cloned successfully. The new invoice is  ");
inline const QString kCloneHeaderFailedText = QStringLiteral("Could not clone invoice header.");
inline const QString kCloneLinesFailedText = QStringLiteral("Could not clone invoice detail lines.");

// The clone's due date: the month after the later of the shown due date's month and the
// billing month, on the shown due day (the month's last day when the month is shorter). It is
// always after `billed`, so a clone of an old invoice is never born overdue.
QDate cloneDueDate(const QDate& shownDue, const QDate& billed);

enum class CloneOutcome { Cloned, HeaderFailed, LinesFailed };

struct CloneResult {
    CloneOutcome outcome = CloneOutcome::HeaderFailed;
    QString invoiceNo;  // the new invoice's number when cloned
    QString error;      // the data layer's reason when not
};

// Writes the clone of `source` billed on `billed`, in one transaction: the next number (a
// number another invoice of the company already has is refused), the header with the shown
// invoice's description, order number, zero rating and totals, its lines under their own line
// numbers, the stock they sell, the receivable row and the customer's totals. Nothing is
// written, and the number is not used, when any of it fails.
CloneResult cloneInvoice(db::Connection& connection, const InvoiceRef& source, const QDate& billed);

} // namespace invoicing
