// The income statement on paper: each account's amount and the extra lines (unpaid sales,
// purchases to pay, depreciation, bad debts), the section totals right of them.
#pragma once

#include "finreports/Statements.h"
#include "platform/report/Document.h"

namespace finreports {

class TProfitLossDepReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const StatementPeriod& period);
};

} // namespace finreports
