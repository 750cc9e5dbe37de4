// The income statement on paper.
#include "finreports/ProfitLossDepReport.h"

#include "finreports/StatementPage.h"
#include "platform/system/Clock.h"

namespace finreports {

// Works out the income statement for the period and places two of its columns: amounts end at 160
// mm, section totals at 194 mm.
report::Document TProfitLossDepReport::build(db::Connection& connection, const StatementPeriod& period)
{
    StatementLayout layout;
    layout.columnRight = {0, 160, 194, 0};
    return statementDocument(incomeStatement(connection, period), layout, sys::today());
}

} // namespace finreports
