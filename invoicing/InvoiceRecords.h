// The invoice record (CBINVOICE header, INVDETAIL lines, DEBTORS receivable, CBINVCON contact)
// and the rules every writer of invoices shares: the keys that join the rows, what a line adds
// to the invoice's total, the invoice number counter and the retained comment. The receivable's
// balances are in invoicing/Receivables.h.
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace company {
struct CompanySettings;
}
namespace db {
class Connection;
}

namespace invoicing {

// Texts of the invoice form's payment line (the payment state itself: invoicing/Receivables.h).
inline const QString kNoInvoice = QStringLiteral("No invoice.");
inline const QString kIncomplete = QStringLiteral("Invoice is incomplete.");

// Origin codes (LINKCODE) and states (STATUS) of an invoice.
inline const QString kMadeInInvoiceForm = QStringLiteral("0-0");
inline const QString kMadeByJobBilling = QStringLiteral("JC");
inline const QString kStatusEntered = QStringLiteral("U");
inline const QString kStatusCreditCoupon = QStringLiteral("C");

// Line kinds (DETTYPE).
inline const QString kJobLedgerLine = QStringLiteral("J");
inline const QString kStaffTimeLine = QStringLiteral("E");  // STOCKNO holds a staff code
inline const QString kPlantLine = QStringLiteral("P");      // STOCKNO holds a plant code

// Whether a line of kind `detType` sells stock by its STOCKNO: staff time and plant lines keep
// a staff or plant code there, which may happen to match a stock code.
inline bool linesSellStock(const QString& detType)
{
    const QString kind = detType.trimmed();
    return kind != kStaffTimeLine && kind != kPlantLine;
}

// Invoice link key (INVCLICOY, INVCLILNK): number + "-" + customer code + "-" + company;
// invoice 1042 of customer SMI01 in company 1 is "1042-SMI01-1".
QString invoiceLinkKey(const QString& invoiceNo, const QString& cliCode, int coyCode);
// Invoice contact key (INVCLIENT): number + "-" + customer code.
QString invoiceContactKey(const QString& invoiceNo, const QString& cliCode);

// What a line adds to the invoice total (INVAMOUNT always includes GST): its amount in a
// GST-inclusive company, its amount plus its GST in a GST-exclusive one, whatever the sign.
sys::Money lineTotal(sys::Money lineAmount, sys::Money lineGst, const company::CompanySettings& company);

// The date an invoice billed on `billed` falls due, whichever screen makes it (the invoice form,
// a quote's or an order's invoice, job billing, a booking's invoice): the 20th of the following
// month, so that billed on 15 December 2026 it is due on 20 January 2027.
QDate invoiceDueDate(const QDate& billed);

// Takes the company's next invoice number: LASTINV + 1, written back at once in its own write
// transaction, so two workstations never take one number. A number taken is given back only for
// a document the GST lock refused (giveBackInvoiceNumber). Throws db::Error when the counter
// cannot be read or written.
QString takeInvoiceNumber(db::Connection& connection, int coyCode);
// The number of a new invoice that was refused because its date lies in a finalised GST return's
// period: it goes back while LASTINV still holds it (no one took a number since), so a refused
// invoice leaves no gap; whether it did. Throws db::Error.
bool giveBackInvoiceNumber(db::Connection& connection, int coyCode, const QString& invoiceNo);
// The same inside the caller's write transaction, whose rollback gives the number back.
QString advanceInvoiceNumber(db::Connection& connection, int coyCode);
// Whether the company already has an invoice numbered `invoiceNo`: one seek on the company's
// index of numbers, whatever the number of invoices.
bool invoiceNumberTaken(db::Connection& connection, int coyCode, const QString& invoiceNo);

// The retained comment of an invoice (or quick quote) in "InvComments.ini" of the data folder:
// section = number, key "Comment". An empty value counts as none. Retaining and forgetting take
// the file's lock (ini::IniFile::edit) and throw ini::IniBusy or std::runtime_error on failure.
QString retainedComment(const QString& dataFolder, const QString& number);
void retainComment(const QString& dataFolder, const QString& number, const QString& comment);
void forgetComment(const QString& dataFolder, const QString& number);

} // namespace invoicing
