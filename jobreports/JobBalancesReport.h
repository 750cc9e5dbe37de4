// TCliJobBalancesReport: for every customer of the company and each of its job cards, what the
// job's labour, plant and materials ledgers have charged up to a date, what has been paid on the
// job's invoices dated up to it and written off up to it, and the balance still open; the
// grand totals at the end. A page of titles and zero totals prints when there is no customer.
#pragma once

#include <QDate>

#include "platform/report/Document.h"

namespace db {
class Connection;
}

namespace jobreports {

inline const QString BalancesKey = QStringLiteral("Balances");

struct BalancesChoice {
    int iCoyCode = 0;
    QDate to;
};

class TCliJobBalancesReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const BalancesChoice& choice);
};

} // namespace jobreports
