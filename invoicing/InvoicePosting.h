// The one way an invoice is written. Every writer of invoices (the invoice form and its line
// editors, booking invoices, and the clones, recurring runs, quotes and orders turned into
// invoices, job billing and the counter) calls these routines. Each routine is one write
// transaction: the header, its lines, the stock the lines sell, the receivable row and the
// customer's and job card's totals change together or not at all. A routine that fails throws
// db::Error and has written nothing.
//
// GST lock. An invoice a finalised GST return counted, or dated inside a finalised return's
// period, keeps its amounts, date and zero-rating and is not deleted, and no invoice is made or
// dated inside such a period: the routines refuse with db::GstLockedError (its message says why),
// writing nothing. Its description, due date and contact still change.
//
// Totals. INVAMOUNT always includes GST and INVGST is the GST total; a line adds lineTotal()
// (its amount, plus its GST in a GST-exclusive company) and its GST, whatever its sign, and
// takes off exactly that when it is changed or removed.
//
// Receivable and ledgers. After every change of an invoice its receivable row (DEBTORS) takes
// the header's totals, and the customer ledger (CLILEDG: YTDBILLED, CURRDUE, CHARDATE) and, for
// a job invoice, the job card (TOTALBILL, CURRDUE, CHARDATE) move by the same difference, so
// they always carry the invoice's real total.
//
// Stock. A line whose STOCKNO names a company's stock item (by MATCODE, else by BARCODE) that is
// not flagged NONSTOCK sells its units: NOITEMS falls and ITEMSOLD rises, and for a package or
// combo (its SUBGROUP names the kind of its component rows) each component moves by its units
// in one package times the line's units. Changing or removing the line, or deleting the
// invoice, gives back exactly what the line took.
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Row;
}

namespace invoicing {

struct Receivable;

struct InvoiceRef {
    int coyCode = 0;
    QString cliCode;
    QString invoiceNo;
    QString linkKey() const;  // INVCLICOY
};

// ---- Stock sold on lines

// Moves `units` of the company's item `code` (MATCODE, else BARCODE) out of stock as a sale; a
// negative number gives stock back. Returns false, moving nothing, when no item has the code or
// the item is flagged NONSTOCK. Components that are not found are skipped.
bool moveSoldStock(db::Connection& connection, int coyCode, const QString& code, sys::Quantity units);

// ---- Lines

// Whether a receipt, credit note, write-off or refund is recorded against the invoice: such an
// invoice takes no new line and no change to a line's amounts, and is not deleted. The line
// routines below refuse those changes (db::ErrorKind::Constraint, writing nothing); the screens
// ask this before they offer them.
bool hasSettlement(db::Connection& connection, const InvoiceRef& invoice);

// The job card an invoice is for, found as the postings find it: through the invoice's job link
// (CLIJOBCOY), so that a job number longer than the invoice's copy of it is still found; nothing
// when the invoice is for no job card or its card is gone.
struct InvoiceJobCard {
    QString jobNo;        // JOBNO
    QString cliJobLink;   // CLIJOBLINK
    QString description;  // DESC of that card
};
std::optional<InvoiceJobCard> invoiceJobCard(db::Connection& connection, const InvoiceRef& invoice);
// The same for an invoice already read: `jobLink` and `orderNo` are its CLIJOBCOY and CLIJOBNO,
// so only the card is read.
std::optional<InvoiceJobCard> invoiceJobCard(db::Connection& connection, const InvoiceRef& invoice, const QString& jobLink,
                                             const QString& orderNo);

struct LineEntry {
    QString description;      // LINEDESC
    QString stockNo;          // STOCKNO: a stock code or bar code; empty for a free line
    sys::Quantity units;      // LINEUNITS
    QString unitText;         // LINEITEM
    sys::Money unitPrice;     // UNITCHAR
    sys::Money amount;        // LINEAMT (and NETAMT unless netAmount is set)
    sys::Percent discount;    // LINEDISC
    sys::Money gst;           // LINEGST
    std::optional<sys::Money> netAmount;  // NETAMT when it differs from LINEAMT (labour lines)
    QString detType;       // DETTYPE
    QString jobNo;         // CLIJOBNO of a job card's line
    QString jobLink;       // CLIJOBCOY of a job card's line
};

// The priced fields of a stored line (LINEDESC, STOCKNO, LINEUNITS, LINEITEM, UNITCHAR, LINEAMT,
// NETAMT, LINEDISC, LINEGST), which invoice lines and quick-quote lines share, as an entry to
// write again: the reading of setPricedLineFields.
LineEntry pricedLineFromRow(const db::Row& row);
// A stored invoice line (an INVDETAIL row) as an entry to write again: its priced fields, NETAMT
// and its line kind; not its job marks.
LineEntry lineEntryFromRow(const db::Row& row);

// Sets the priced fields of a line row: LINEDESC, STOCKNO, LINEUNITS, LINEITEM, UNITCHAR, LINEAMT,
// NETAMT, LINEDISC and LINEGST, which invoice lines and quick-quote lines share.
void setPricedLineFields(db::Row& row, const LineEntry& line);

struct LinePosting {
    int lineNo = 0;           // INVLINENUM of the line
    bool itemFound = false;   // the line's code names a stock item of the company
    bool stockMoved = false;  // ... and its stock moved (it is not flagged NONSTOCK)
    sys::Money invAmount;     // the header's totals afterwards
    sys::Money invGst;
};

// Appends a line numbered one above the invoice's last line, sells its stock, adds it to the
// header's totals (HASDETAILS := 1) and brings the receivable up to date. Refused for an invoice
// with a settlement (hasSettlement).
LinePosting addLine(db::Connection& connection, const InvoiceRef& invoice, const LineEntry& line);

// addLine for a screen that may be asked to post again: when the server did not confirm the
// line (db::ErrorKind::OutcomeUnknown), the invoice is read again, and a line on file under the
// number it was to take is reported as posted, so it is never added twice. When it is not on
// file it was not posted (db::ErrorKind::ServerAway); when the invoice cannot be read the
// outcome stays unknown.
LinePosting addLineOnce(db::Connection& connection, const InvoiceRef& invoice, const LineEntry& line);

// Rewrites line `lineNo` (its number, invoice and customer stay): the old line's stock is given
// back and the new one's taken, the header moves by the difference. With `descriptionOnly` (the
// invoice has payments) only LINEDESC changes: no stock, no totals; without it the change is
// refused for an invoice with a settlement.
LinePosting changeLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo,
                       const LineEntry& line, bool descriptionOnly = false);

// Removes line `lineNo`: its stock back, its total off the header, the receivable up to date; a
// "Labour" line that "Update labour" made gives its labour rows back unbilled.
LinePosting deleteLine(db::Connection& connection, const InvoiceRef& invoice, int lineNo);

// ---- Header

struct HeaderEntry {
    QDate billingDate;     // INVDATE
    QDate dueDate;         // DUEDATE
    QString description;   // DESC
    QString orderNo;       // CLIJOBNO: the job number of a job invoice, else the customer's order no.
    bool jobInvoice = false;
    bool jobCosting = false;  // job costing installed: a job invoice gets CLIJOBCOY and ACCTNO
    QString itemId;        // ACCTNO of a new invoice that is not a job invoice
    bool zeroRated = false;
    // The invoice's contact person (CBINVCON): nullopt leaves it, empty text removes it.
    std::optional<QString> contact;
};

enum class HeaderSave { Saved, DuplicateNumber };

// Adding: refuses a number that an invoice of the company already has; otherwise inserts the
// header as made in the invoice form (STATUS "U", LINKCODE "0-0", no lines yet, totals 0).
// Editing: rewrites the header's entered fields (its totals stay as the lines made them).
// Either way the receivable row is created or brought up to date and the contact written, all
// in one transaction. `newReceivable`, when given, is set to the receivable row a new invoice was
// saved with (as committed, so its screen need not read it again) and left empty otherwise.
HeaderSave saveHeader(db::Connection& connection, const InvoiceRef& invoice, const HeaderEntry& entry,
                      bool adding, std::optional<Receivable>* newReceivable = nullptr);

// Writes the invoice's contact person (CBINVCON, at most one row per invoice number of the
// customer); an empty code removes the row.
void writeInvoiceContact(db::Connection& connection, const InvoiceRef& invoice, const QString& contactCode);

// Creates or brings up to date the receivable row of an invoice from its header (and with it
// the customer's and job card's totals). Creating the row of a job-billed invoice ("JC") bills
// the job's unbilled ledger rows up to the billing date into the job card's totals.
void postReceivable(db::Connection& connection, const InvoiceRef& invoice);

// ---- Whole invoices

struct NewInvoice {
    InvoiceRef ref;
    QString linkCode;      // LINKCODE (origin)
    QString status;        // STATUS
    QString orderNo;       // CLIJOBNO
    QString jobLink;       // CLIJOBCOY: non-empty for a job invoice
    QString acctNo;        // ACCTNO
    QDate billingDate;
    QDate dueDate;
    QString description;
    bool zeroRated = false;
    QList<LineEntry> lines;
    QList<int> lineNumbers;  // INVLINENUM of each line (a quote's own numbers); empty: 1, 2, 3 ...
    // The header's INVAMOUNT and INVGST as the writer worked them out; none: the lines' totals.
    std::optional<std::pair<sys::Money, sys::Money>> totals;
    bool moveStock = true;        // the lines sell their stock
    bool writeReceivable = true;  // the receivable row (and the customer's and job's totals)
    QDate entryDate;              // ENTRYDATE of the receivable; null: today
};

// Writes a whole invoice under a number already taken: header, lines, stock, receivable.
void createInvoice(db::Connection& connection, const NewInvoice& invoice);

enum class InvoiceDeletion { Deleted, NoInvoice, CreditCoupon, HasPayments, JobBilled };

// Removes the invoice with its lines, receivable row and job-ledger marks: the lines' stock is
// given back, the labour rows that "Update labour" billed onto it become unbilled again, and
// the customer's and job card's totals lose the invoice's total. Refused, changing nothing, for
// a credit coupon, an invoice with payments, refunds, credit notes or write-offs, and one made
// by job billing. The contact row stays.
InvoiceDeletion deleteInvoice(db::Connection& connection, const InvoiceRef& invoice);

// ---- Job labour

struct LabourPull {
    bool pulled = false;  // false: the job had no unbilled labour, nothing was written
    sys::Money amount;    // LINEAMT of the labour line
    sys::Money gst;
    int lineNo = 0;
};

// The unbilled labour charges of job `jobNo` (TSLEDGER, BILLED = 0) of the company.
sys::Money unbilledLabour(db::Connection& connection, int coyCode, const QString& jobNo);
// Whether job `jobNo` of the company has a labour row not yet billed (whatever the rows add up
// to); false in a folder without the labour ledger.
bool hasUnbilledLabour(db::Connection& connection, int coyCode, const QString& jobNo);

// Adds the job's unbilled labour to the invoice as one "Labour" line (DETTYPE "J") and marks
// those labour rows billed by this invoice, so that deleting the invoice can unbill them. An
// invoice a finalised GST return counted, or dated inside its period, is refused
// (db::GstLockedError) as its lines are.
LabourPull pullUnbilledLabour(db::Connection& connection, const InvoiceRef& invoice, const QString& jobNo);

} // namespace invoicing
