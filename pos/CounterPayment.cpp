// Counter payments of invoices, posted as customer receipts.
#include "pos/CounterPayment.h"

#include "company/CompanySettings.h"
#include "debtors/ReceiptPosting.h"
#include "platform/db/Connection.h"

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

} // namespace

PaymentPosted postCounterPayment(db::Connection& connection, const CounterPayment& payment)
{
    const debtors::ReceiptEntry e = receiptOf(connection, payment);
    const debtors::ReceiptPosted posted = debtors::recordReceiptOnce(connection, e);
    PaymentPosted out;
    out.ref = posted.ref;
    out.number = posted.number;
    out.result = resultOf(posted.result);
    if (out.result == PaymentResult::PaidElsewhere)
        out.paidElsewhere = debtors::owedChangedText(e.invoiceNo, posted);
    return out;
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
    return cash ? amountDue : approved;
}

} // namespace pos
