// The balance sheet on paper: single lines in an item column, subtotals right of it and the two
// grand totals rightmost; each asset's price and depreciation in an inner column.
#pragma once

#include "finreports/Statements.h"
#include "platform/report/Document.h"

namespace finreports {

// The caption of the statement's preview, by which a second run is refused.
inline const QString BalanceSheetCaption = QStringLiteral("Balance sheet");

class TBalanceSheetReport {
public:
    // Throws db::Error.
    static report::Document build(db::Connection& connection, const StatementPeriod& period);
};

} // namespace finreports
