// The creditor ageing: what the company still owes each supplier at an end date, split into the
// end month and one, two and three or more calendar months back.
//
// A charge counts when it falls due on or before the end date, at its amount with its debit
// notes added and its credit notes taken off, in the bucket of its due month. A payment to the
// supplier (a cash-journal line carrying the supplier's code) made on or before the end date
// counts against the bucket of its own month, whichever charge it settled. A refund the
// supplier paid back reverses a payment: its journal line (SRCHCODE = the refund's REF) raises
// what is owed in the bucket of its month, as the supplier control centre counts it. Days within
// a month play no part. A supplier is listed when its four buckets together are not zero. One
// grouped query does it all.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "platform/system/Money.h"

namespace db {
class Connection;
}

namespace purchasing {

struct AgedCreditor {
    QString suppCode;
    QString description;  // the code, a blank and the contact's full name, trimmed
    sys::Money current;
    sys::Money mthOne;
    sys::Money mthTwo;
    sys::Money mthThree;
    sys::Money amountDue;
};

// The company's suppliers owed something at `endDate`, by supplier code.
QList<AgedCreditor> ageCreditors(db::Connection& connection, int coyCode, const QDate& endDate);

} // namespace purchasing
