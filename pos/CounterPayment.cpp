// Counter payments of invoices, posted as customer receipts.
#include "pos/CounterPayment.h"

#include "company/CompanySettings.h"
#include "debtors/CustomerNotes.h"
#include "debtors/ReceiptPosting.h"
#include "debtors/SettlementGst.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "pos/Tender.h"

namespace pos {

namespace {

// Positions in the receipt forms' pay-method list.
constexpr int kCashMethod = 2;      // "CSH"
constexpr int kEftposMethod = 4;    // "EF"

debtors::ReceiptEntry receiptOf(db::Connection& connection, const CounterPayment& payment)
{
    const QString invoiceNo = payment.invoiceNo.trimmed();
    debtors::ReceiptEntry e;
    e.coyCode = payment.coyCode;
    e.payer = debtors::Payer::Customer;
    e.payerCode = payment.cliCode.trimmed();
    e.invoiceNo = invoiceNo;
    e.account = payment.incomeAccount.trimmed();
    e.narrative = QStringLiteral("Payment for Invoice ") + invoiceNo;
    e.lineDescription = QStringLiteral("Payment for invoice No. ") + invoiceNo;
    e.payDate = payment.payDate;
    e.amount = payment.amount;
    e.tax = company::companySettings(connection, payment.coyCode).gstInside(payment.amount);
    e.payMethod = payment.cash ? kCashMethod : kEftposMethod;
    e.jobNo = payment.jobNo.trimmed();
    e.rule = debtors::TaxRule::PaymentDialog;
    e.dueWhenShown = payment.dueWhenPressed;
    return e;
}

PaymentResult resultOf(debtors::ReceiptSave saved)
{
    switch (saved) {
    case debtors::ReceiptSave::Saved:
        return PaymentResult::Posted;
    case debtors::ReceiptSave::UnknownPayer:
        return PaymentResult::UnknownCustomer;
    case debtors::ReceiptSave::UnknownAccount:
        return PaymentResult::UnknownAccount;
    case debtors::ReceiptSave::NoAmount:
        return PaymentResult::NoAmount;
    case debtors::ReceiptSave::OwedChanged:
        return PaymentResult::PaidElsewhere;
    default:
        return PaymentResult::UnknownInvoice;
    }
}

PaymentPosted postedOf(const debtors::ReceiptEntry& e, const debtors::ReceiptPosted& posted)
{
    PaymentPosted out;
    out.ref = posted.ref;
    out.number = posted.number;
    out.result = resultOf(posted.result);
    if (out.result == PaymentResult::PaidElsewhere)
        out.paidElsewhere = debtors::owedChangedText(e.invoiceNo, posted);
    return out;
}

// The "Cash rounding" note of a payment with `tax`; false when the invoice has no receivable.
bool addRoundingNote(db::Connection& connection, const CounterPayment& payment, sys::Money tax)
{
    debtors::NoteEntry note;
    note.coyCode = payment.coyCode;
    note.cliCode = payment.cliCode.trimmed();
    note.invoiceNo = payment.invoiceNo.trimmed();
    note.credit = payment.rounding.isPositive();
    note.amount = payment.rounding.abs();
    note.tax = tax;
    note.date = payment.payDate;
    note.description = CashRoundingText;
    return debtors::addNote(connection, note).result == debtors::NoteSave::Saved;
}

// A cash payment with its rounding: the receipt of the cash and the rounding's note in one
// transaction. Rounded down, the receipt comes first and the credit note settles the invoice
// with the GST it has left; rounded up, the debit note comes first with the GST the cash carries
// beyond the invoice's, and the receipt settles the invoice.
PaymentPosted postWithRounding(db::Connection& connection, const CounterPayment& payment)
{
    debtors::ReceiptEntry e = receiptOf(connection, payment);
    const debtors::SettledInvoice invoice{payment.coyCode, payment.cliCode.trimmed(), payment.invoiceNo.trimmed()};
    const bool roundedDown = payment.rounding.isPositive();
    // The desk's amount due with the debit note: what the receipt is checked against.
    if (!roundedDown)
        e.dueWhenShown = payment.dueWhenPressed - payment.rounding;
    debtors::ReceiptPosted posted;
    PaymentPosted out;
    try {
        db::Transaction transaction(connection);
        const company::CompanySettings company = company::companySettings(connection, payment.coyCode);
        const auto noteTax = [&](sys::Money carried) { return company.gstEnabled ? carried : sys::Money(); };
        if (!roundedDown
            && !addRoundingNote(connection, payment, noteTax(e.tax - debtors::remainingInvoiceGst(connection, invoice)))) {
            out.result = PaymentResult::UnknownInvoice;
            return out;
        }
        if (!payment.amount.isZero()) {
            posted = debtors::recordReceipt(connection, e);
            if (posted.result != debtors::ReceiptSave::Saved) {
                // Nothing is written; what is owed is said without the debit note undone with it.
                if (!roundedDown)
                    posted.owedNow += payment.rounding;
                return postedOf(e, posted);
            }
        }
        if (roundedDown && !addRoundingNote(connection, payment, noteTax(debtors::remainingInvoiceGst(connection, invoice)))) {
            out.result = PaymentResult::UnknownInvoice;
            return out;
        }
        transaction.commit();
    } catch (const db::Error& err) {
        // A commit the server did not confirm was made when its receipt is on file.
        if (err.kind() != db::ErrorKind::OutcomeUnknown || posted.ref.isEmpty())
            throw;
        if (!debtors::receiptState(connection, payment.coyCode, posted.ref).exists)
            throw db::Error(QStringLiteral("The payment was not saved: the server did not confirm it and it is not on file."),
                            db::ErrorKind::ServerAway);
    }
    return postedOf(e, posted);
}

} // namespace

PaymentPosted postCounterPayment(db::Connection& connection, const CounterPayment& payment)
{
    if (payment.cash && !payment.rounding.isZero())
        return postWithRounding(connection, payment);
    const debtors::ReceiptEntry e = receiptOf(connection, payment);
    return postedOf(e, debtors::recordReceiptOnce(connection, e));
}

PaymentResult checkCounterPayment(db::Connection& connection, const CounterPayment& payment)
{
    const PaymentResult result = resultOf(debtors::checkReceipt(connection, receiptOf(connection, payment)));
    return result == PaymentResult::NoAmount ? PaymentResult::Posted : result;
}

QString paymentRefusalText(PaymentResult result)
{
    switch (result) {
    case PaymentResult::Posted:
        return {};
    case PaymentResult::UnknownCustomer:
        return QStringLiteral("The payment was not posted: the invoice's customer is no longer on file.");
    case PaymentResult::UnknownInvoice:
        return QStringLiteral("The payment was not posted: the invoice is no longer on file.");
    case PaymentResult::UnknownAccount:
        return QStringLiteral("The payment was not posted: the default income account of Company Control is not "
                              "a ledger account.");
    case PaymentResult::NoAmount:
        return QStringLiteral("The payment was not posted: there is no amount to post.");
    case PaymentResult::PaidElsewhere:
        return QStringLiteral("The payment was not posted: the invoice was paid on another workstation meanwhile.");
    }
    return {};
}

sys::Money amountSettled(bool cash, bool accepted, sys::Money amountDue, sys::Money approved)
{
    if (!accepted)
        return {};
    return cash ? RoundCashTotal(amountDue) : approved;
}

sys::Money cashRounding(sys::Money amountDue)
{
    return amountDue - RoundCashTotal(amountDue);
}

} // namespace pos
