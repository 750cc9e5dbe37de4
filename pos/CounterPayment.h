// The posting of an invoice paid at the counter, in cash or by card: one customer receipt written
// by the receipt posting of the debtors (the receipt row, its cash-journal line, the invoice's
// amount paid, the customer's and the job card's totals, the customer's receipt counter), in one
// write transaction with the counter read and advanced inside it. A payment that throws db::Error
// has written nothing. What the invoice owes is read again inside that transaction: a payment
// above it, when another workstation paid (or credited) the invoice since the pay key was
// pressed, is refused.
//
//     const pos::PaymentPosted r = pos::postCounterPayment(connection, payment);
//     if (r.result != pos::PaymentResult::Posted) say(pos::paymentRefusalText(r.result));
#pragma once

#include <QDate>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace pos {

struct CounterPayment {
    int coyCode = 0;
    QString cliCode;        // the receivable's customer
    QString invoiceNo;      // its invoice number, a whole number
    QString jobNo;          // its job number; empty when it is for no job card
    QString incomeAccount;  // the company's default income account
    QDate payDate;
    sys::Money amount;
    bool cash = false;      // paid in cash ("CSH"), else by card ("EF")
    sys::Money dueWhenPressed;  // the invoice's amount due when the pay key was pressed
};

enum class PaymentResult { Posted, UnknownCustomer, UnknownInvoice, UnknownAccount, NoAmount, PaidElsewhere };

struct PaymentPosted {
    PaymentResult result = PaymentResult::Posted;
    QString ref;          // REF of the receipt (and SRCHCODE of its line)
    qint64 number = 0;    // the customer's receipt number it took
    QString paidElsewhere;  // with PaidElsewhere: what the invoice owes now and who paid it
};

PaymentPosted postCounterPayment(db::Connection& connection, const CounterPayment& payment);

// The checks of the posting short of the amount and of what is owed (the customer, the invoice
// and the income account), for the screen to ask before the tender takes any money.
PaymentResult checkCounterPayment(db::Connection& connection, const CounterPayment& payment);

// Why a payment was refused, for the screen to say.
QString paymentRefusalText(PaymentResult result);

// What a tender settles of an invoice: nothing unless it was accepted; a cash tender pays the
// amount due (the change is the customer's, and cash rounding's cents stay with the invoice's
// receipt); a card tender pays what the terminal approved.
sys::Money amountSettled(bool cash, bool accepted, sys::Money amountDue, sys::Money approved);

} // namespace pos
