// The invoice record (CBINVOICE header, INVDETAIL lines, DEBTORS receivable, CBINVCON contact)
// and the rules every writer of invoices shares: the keys that join the rows, the company's tax
// settings, the GST of an amount as the company charges it, the invoice number counter, the
// payment state of an invoice and its retained comment.
#pragma once

#include <optional>

#include <QString>

namespace db {
class Connection;
}

namespace invoicing {

// Texts of the payment state.
inline const QString kToPay = QStringLiteral("To pay:  ");
inline const QString kOverPaidBy = QStringLiteral("Over paid by :  ");
inline const QString kNothingPaid = QStringLiteral("Nothing paid");
inline const QString kPaid = QStringLiteral("Paid");
inline const QString kNoReceivable = QStringLiteral("Click 'Edit' and 'Save' to update");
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

// What the company control row (CBCNTRL) says about invoices.
struct TaxSettings {
    bool gstEnabled = false;  // GSTENABLED = 1
    bool inclusive = true;    // amounts include GST unless GSTEXCL = 1
    double rate = 0;          // GSTPERCENT; 0 when GST is off
    bool addTax = false;      // USETABLE1 = 1: "Stock prices exclude tax"
    bool autoCodes = false;   // USETABLE2 = 1: customer codes made automatically
};
TaxSettings readTaxSettings(db::Connection& connection, int coyCode);

// The GST of an amount as the company charges it: 0 with GST off, otherwise its tax content
// (GST-inclusive company) or its added tax (GST-exclusive company).
double gstOfAmount(double amount, const TaxSettings& tax);

// Money as the screens show it, rounded to cents: "0.00"
QString money(double amount);

// What a line adds to the invoice total (INVAMOUNT always includes GST): its amount in a
// GST-inclusive company, its amount plus its GST in a GST-exclusive one, whatever the sign.
double lineTotal(double lineAmount, double lineGst, const TaxSettings& tax);

// Takes the company's next invoice number: LASTINV + 1, written back at once in its own write
// transaction, so two workstations never take one number. A number taken is never given back.
// Throws db::Error when the counter cannot be read or written.
QString takeInvoiceNumber(db::Connection& connection, int coyCode);
// Whether the company already has an invoice numbered `invoiceNo`: one seek on the company's
// index of numbers, whatever the number of invoices.
bool invoiceNumberTaken(db::Connection& connection, int coyCode, const QString& invoiceNo);

// The balance rule of a receivable row: owed = AMOUNT + TOTDEBIT, settled = AMTPAID +
// TOTCREDIT + WROFF + REFUND.
struct Settlement {
    double amount = 0, totDebit = 0, amtPaid = 0, totCredit = 0, wrOff = 0, refund = 0;
};
struct PaymentState {
    QString text;
    bool fullyPaid = false;
    bool hasPayments = false;  // forbids deleting the invoice and adding or changing its lines
    bool hasReceivable = false;
};
PaymentState paymentState(const Settlement& settlement);
// What is still owed: owed less settled (negative when over paid).
double outstanding(const Settlement& settlement);
// The receivable row of an invoice of a customer (found by number among the customer's rows),
// or nothing when the invoice has none.
std::optional<Settlement> readSettlement(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo);
// The payment state of an invoice of a customer: from its receivable row (found by number
// among the customer's rows), or the "Click 'Edit' and 'Save' to update" state without one.
PaymentState paymentState(db::Connection& connection, int coyCode, const QString& cliCode,
                          const QString& invoiceNo);

// The retained comment of an invoice (or quick quote) in "InvComments.ini" of the data folder:
// section = number, key "Comment". An empty value counts as none.
QString retainedComment(const QString& dataFolder, const QString& number);
void retainComment(const QString& dataFolder, const QString& number, const QString& comment);
void forgetComment(const QString& dataFolder, const QString& number);

} // namespace invoicing
