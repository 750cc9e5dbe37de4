// The posting of an invoice paid at the counter, in cash or by card: one customer receipt written
// by the receipt posting of the debtors (the receipt row, its cash-journal line, the invoice's
// amount paid, the customer's and the job card's totals, the customer's receipt counter), in one
// write transaction with the counter read and advanced inside it. A payment that throws db::Error
// has written nothing. What the invoice owes is read again inside that transaction: a payment
// above it, when another workstation paid (or credited) the invoice since the pay key was
// pressed, is refused.
//
// Cash rounding. The receipt of a cash payment is the cash taken, the amount due rounded to ten
// cents, so that the day's cash receipts, the deposit and the bank agree to the cent. The cents
// rounded away settle the invoice in the same transaction as a customer note "Cash rounding": a
// credit note when the amount was rounded down, a debit note when it was rounded up. The receipt
// carries the GST inside the cash taken and the note the rest of the invoice's, so the invoice's
// receipts and notes add up to its GST (debtors/SettlementGst.h) and it owes nothing.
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
    sys::Money amount;      // the money taken: the cash (the amount due rounded), or what the terminal approved
    bool cash = false;      // paid in cash ("CSH"), else by card ("EF")
    sys::Money dueWhenPressed;  // the invoice's amount due when the pay key was pressed
    // What the cash rounding took off the amount due (cashRounding): positive when it was rounded
    // down, negative when up; settled by the "Cash rounding" note.
    sys::Money rounding;
};

inline const QString CashRoundingText = QStringLiteral("Cash rounding");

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

// What a tender takes for an invoice: nothing unless it was accepted; a cash tender the amount
// due rounded to ten cents (the change is the customer's); a card tender what the terminal
// approved.
sys::Money amountSettled(bool cash, bool accepted, sys::Money amountDue, sys::Money approved);
// The cents a cash tender rounds off `amountDue` (amount due less the cash it takes): 12.35 gives
// 0.05, 12.36 gives -0.04.
sys::Money cashRounding(sys::Money amountDue);

} // namespace pos
