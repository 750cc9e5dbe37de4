// The receivable of an invoice: its DEBTORS row, found by the invoice's link key (INVCLILNK, the
// invoice's INVCLICOY), and every balance the system reads from it. Invoicing writes the row and
// its AMOUNT; receipts (AMTPAID), credit and debit notes (TOTCREDIT, TOTDEBIT), write-offs
// (WROFF) and refunds (REFUND) keep the settlement columns. The balances are written here once,
// in C++ for one invoice and in SQL beside them for the lists that select by them.
//
//   owed         AMOUNT + TOTDEBIT: the invoice and its debit notes
//   settled      AMTPAID + TOTCREDIT + WROFF + REFUND
//   due          owed less receipts, credit notes and write-offs: the "Amount Due" of the receipt
//                forms, where refunds do not count
//   outstanding  owed less settled: the balance of the debtor views, the unpaid invoice picker,
//                the ageing and the overdue statements
//   aged         owed less write-offs, credit notes and refunds: what an ageing run counts at the
//                due date (receipts age by their own dates)
//
// Use:
//     if (const auto r = invoicing::readReceivable(connection, invoicing::invoiceLinkKey(no, code, coy)))
//         dueBox->setMoney(r->due());
//     q.add("AND " + invoicing::outstandingAboveZeroSql("D"));
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "platform/system/Money.h"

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

// The amount columns of one receivable row.
struct Receivable {
    sys::Money amount;     // AMOUNT: the invoice total, GST included
    sys::Money totDebit;   // TOTDEBIT: debit notes
    sys::Money amtPaid;    // AMTPAID: receipts
    sys::Money totCredit;  // TOTCREDIT: credit notes
    sys::Money wrOff;      // WROFF: written off
    sys::Money refund;     // REFUND: refunded to the customer

    sys::Money owed() const { return amount + totDebit; }
    sys::Money settled() const { return amtPaid + totCredit + wrOff + refund; }
    sys::Money due() const { return owed() - (amtPaid + totCredit + wrOff); }
    sys::Money outstanding() const { return owed() - settled(); }
    sys::Money aged() const { return owed() - (wrOff + totCredit + refund); }

    // A receipt, credit note, write-off or refund is recorded: the invoice is neither deleted
    // nor given new or changed lines.
    bool hasPayments() const { return !settled().isZero(); }
    // Receipts reach the invoice's amount: the customer operations hub takes no further
    // payment or write-off for it.
    bool paidInFull() const { return amtPaid >= amount; }
    // The whole invoice written off (the invoices view's "Written off").
    bool writtenOffInFull() const { return wrOff == amount; }
};

// The receivable row of an invoice by its link key; nothing when the invoice has none.
std::optional<Receivable> readReceivable(db::Connection& connection, const QString& invoiceLink);
std::optional<Receivable> readReceivable(db::Connection& connection, int coyCode, const QString& cliCode,
                                         const QString& invoiceNo);
// A receivable from the columns of a row at hand (a list's current row): `column` gives a
// column's value by name; a column it has not is 0.
Receivable receivableOf(const std::function<QVariant(const QString&)>& column);

// What the invoice form and the layouts show of an invoice's settlement.
struct PaymentState {
    QString text;
    bool fullyPaid = false;
    bool hasPayments = false;  // forbids deleting the invoice and adding or changing its lines
    bool hasReceivable = false;
};
// "To pay:  " or "Over paid by :  " and the outstanding balance while it is not zero; "Paid" when
// it is and something was owed; "Nothing paid" when nothing was; without a receivable row
// "Click 'Edit' and 'Save' to update".
PaymentState paymentState(const std::optional<Receivable>& receivable);
PaymentState paymentState(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo);

// The balances above over a receivable row with the alias `row`, in SQL both engines run.
QString owedSql(const QString& row = QStringLiteral("D"));
QString settledSql(const QString& row = QStringLiteral("D"));
QString dueSql(const QString& row = QStringLiteral("D"));
QString outstandingSql(const QString& row = QStringLiteral("D"));
QString agedSql(const QString& row = QStringLiteral("D"));
// Conditions on them, compared to the cent (the stored doubles carry binary noise).
QString outstandingNotZeroSql(const QString& row = QStringLiteral("D"));
QString outstandingAboveZeroSql(const QString& row = QStringLiteral("D"));
QString outstandingZeroSql(const QString& row = QStringLiteral("D"));
QString writtenOffInFullSql(const QString& row = QStringLiteral("D"));
QString notWrittenOffInFullSql(const QString& row = QStringLiteral("D"));

} // namespace invoicing
