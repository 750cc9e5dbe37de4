// The debtor ageing: what each customer of a company owes at an end date, split into four
// calendar-month buckets, written into the shared work table QORDEBT under a run key.
//
// Buckets. A receivable takes part when it was entered on or before the end date (one without an
// entry date: when it falls due by then) and ages by its due date (one not yet due is current);
// a receipt takes part when it was paid on or before the end date; so the buckets add up to
// what the customer owes at the end date. Receivables and receipts are the customer's by its link key (CLIENTCOY). The months back
// of a date are counted in calendar months from the end month: 0 "Current", 1 "30 days",
// 2 "60 days", 3 and more "90 Days +"; a date after the end month counts as 0. A receivable counts
// its aged balance (invoicing/Receivables.h: AMOUNT + TOTDEBIT - (WROFF + TOTCREDIT + REFUND)).
// What the customer paid up to the end date (and any invoice balance below nil) settles its
// oldest amounts first, whichever invoice it paid: no bucket is below nil while the customer
// owes, and a customer in credit shows the credit under "Current". A customer gets a row when
// the four buckets together are not zero.
//
// Run key: the company code, "-" and a random whole number, never a key that a row of the work
// table already carries, so concurrent runs (of any workstation, debtor or creditor) never mix.
// Every reader selects the rows of its key.
#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
class Table;
}

namespace debtors {

// One customer's line of an ageing run.
struct AgedDebtor {
    QString cliCode;
    QString clientDesc;  // code, a blank and the full name, trimmed
    sys::Money current;
    sys::Money mthOne;
    sys::Money mthTwo;
    sys::Money mthThree;
    sys::Money amountDue;
};

// The months back of `date` from the month of `endDate` (never below 0 for dates up to it).
int monthsBack(const QDate& date, const QDate& endDate);

// The company's customers who owe something at `endDate`, by customer code; computed by one
// grouped query over the receivables and receipts.
QList<AgedDebtor> ageDebtors(db::Connection& connection, int coyCode, const QDate& endDate);

// A run key of the company that no row of the work table carries. `draw` gives the random
// whole number (0 to 999 999) to scale; the system's random generator when not given.
QString newAgeingKey(db::Connection& connection, int coyCode, const std::function<int()>& draw = {});

// Ages the company at `endDate` into the work table under a new key, in one write transaction
// (the key is checked and the rows are written together); returns the key. The rows carry the
// customer code when `withCustomerCode` is set (the on-screen list), otherwise it stays empty.
QString runDebtorAgeing(db::Connection& connection, int coyCode, const QDate& endDate,
                        bool withCustomerCode = false);

// Replaces the rows of `runKey` with a new ageing at `endDate` (the on-screen list keeps its key
// while its date changes); returns the number of rows written.
int rerunDebtorAgeing(db::Connection& connection, int coyCode, const QDate& endDate, const QString& runKey,
                      bool withCustomerCode = true);

// Deletes the rows of one run.
void removeAgeingRun(db::Connection& connection, const QString& runKey);

// Empties the work table of every run when no one else has it open; otherwise leaves it as it
// is (the rows wait for a later emptying, and readers never see them). `ownOpen`, when given, is
// the caller's own open cursor on the table: it is closed for the attempt and opened again.
void emptyAgeingTable(db::Connection& connection, db::Table* ownOpen = nullptr);

} // namespace debtors
