// What a supplier charge (CREDITORS, found by its key INVSUPCOY) still owes, and the one writer of
// what has been paid on it: the payables' counterpart of invoicing/Receivables.h. The charge's
// lines make its AMOUNT and its credit and debit notes its TOTCREDIT and TOTDEBIT
// (purchasing/Payables.h); the payment lines that pay it (payments and cash lines of the cash
// book) move its AMTPAID here, by their own change, inside their write transaction, so that the
// amount paid is always the sum of those lines (maintenance/StoredBalances.h derives it again).
//
//   owed     AMOUNT + TOTDEBIT: the charge and its debit notes
//   settled  AMTPAID + TOTCREDIT: payments and credit notes
//   due      owed less settled: what is still to pay, the "Total due" of the payment screens
//   aged     owed less credit notes: what an ageing counts at the due date (payments age by
//            their own dates)
//
// Use:
//     if (const auto b = purchasing::readChargeBalance(connection, "A77-ACME-1"))
//         dueBox->setText(b->due().text());
//     const QString refusal = purchasing::overpaymentRefusal(connection, key, amount);  // in the posting
//     if (refusal.isEmpty()) purchasing::moveChargePaid(connection, key, amount);
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QVariant>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

// The amount columns of one charge.
struct ChargeBalance {
    sys::Money amount;   // AMOUNT: GST and private share included
    sys::Money debits;   // TOTDEBIT
    sys::Money credits;  // TOTCREDIT
    sys::Money paid;     // AMTPAID

    sys::Money owed() const { return amount + debits; }
    sys::Money settled() const { return paid + credits; }
    sys::Money due() const { return owed() - settled(); }
    sys::Money aged() const { return owed() - credits; }
};

// The charge whose key is `chargeKey`; nothing when it is not on file.
std::optional<ChargeBalance> readChargeBalance(db::Connection& connection, const QString& chargeKey);
// A charge from the columns of a row at hand: `column` gives a column's value by name.
ChargeBalance chargeBalanceOf(const std::function<QVariant(const QString&)>& column);

// The balances over a CREDITORS row with the alias `row`, in SQL both engines run.
QString chargeOwedSql(const QString& row = QStringLiteral("C"));
QString chargeSettledSql(const QString& row = QStringLiteral("C"));
QString chargeDueSql(const QString& row = QStringLiteral("C"));
QString chargeAgedSql(const QString& row = QStringLiteral("C"));

// ---- Payments

// What paying `more` on the charge meets, read inside the payment's write transaction: nothing
// (an empty text) while the charge still owes at least that, or while nothing has been paid on it
// yet (a first payment may pay more than the invoice); otherwise the refusal, which names the
// payment that paid it. A charge not on file meets nothing here.
QString overpaymentRefusal(db::Connection& connection, const QString& chargeKey, sys::Money more);

// AMTPAID of the charge += `change` (a payment line added, changed or taken back); a charge that
// is not on file is left alone. Needs the caller's write transaction.
void moveChargePaid(db::Connection& connection, const QString& chargeKey, sys::Money change);

} // namespace purchasing
